// The example object shipped in examples/tower.lwo: a three-storey tower
// with a flag on its roof, in two layers, with several surfaces and parts
// that cut across each other and selection sets that overlap.
#pragma once

#include "lwo2_writer/lwo2_writer.h"
#include "object/object.h"

namespace quorlex::examples {

modhost::Object buildTowerObject();
// The surface colours the file gives.
modhost::lwo2::WriteOptions towerWriteOptions();

}  // namespace quorlex::examples
