/*
 * Makes each grid with its host, and the loaded module, on first request and keeps them in
 * function-local statics, so later calls return the same ones.
 */
#include "grid_fixtures.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "grid_object.h"

namespace quorlex_bench {

GridFixture& gridFixture(std::size_t polygons) {
  static std::map<std::size_t, GridFixture> fixtures;
  // References to std::map entries stay valid as further sizes are added.
  GridFixture& fixture = fixtures[polygons];
  if (!fixture.object) {
    fixture.object = std::make_unique<modhost::Object>(makeGrid(polygons));
    fixture.host = std::make_unique<modhost::Host>(*fixture.object);
    fixture.host->calls().setEnabled(false);
    // The menu of several sets is answered with its last item, all sets.
    fixture.host->settings().menuPrompt = [](const modhost::MenuShown& menu) {
      return int(menu.items.size()) - 1;
    };
  }
  return fixture;
}

const modhost::LoadedModule& module() {
  static std::unique_ptr<modhost::LoadedModule> loaded = [] {
    std::string error;
    auto result = modhost::LoadedModule::load(QUORLEX_MODULE_PATH, error);
    if (!result) {
      std::fprintf(stderr, "bench: cannot load the module: %s\n", error.c_str());
      // Ending the program here lets callers take the reference without a check.
      std::exit(1);
    }
    return result;
  }();
  return *loaded;
}

}  // namespace quorlex_bench
