// Compiles every host record declaration in the 32-bit Windows build, so
// that their word-position checks hold there (4-byte words) whichever module
// sources happen to include them.
#include "host/mesh_records.h"
#include "host/panel_records.h"
#include "host/scene_records.h"
#include "host/word_layout.h"
#include "module/module_descriptor.h"

static_assert(quorlex::kWordSize == 4, "the Windows test programs are 32-bit");
