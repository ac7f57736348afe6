// The generated grids, made once per size, each with a host over it.
#pragma once

#include <cstddef>
#include <memory>

#include "host/host.h"
#include "loader/loaded_module.h"
#include "object/object.h"

namespace quorlex_bench {

struct GridFixture {
  std::unique_ptr<modhost::Object> object;
  std::unique_ptr<modhost::Host> host;  // call log off, menus answered "< All Sets >"
};

GridFixture& gridFixture(std::size_t polygons);
// The built module, loaded once.
const modhost::LoadedModule& module();

}  // namespace quorlex_bench
