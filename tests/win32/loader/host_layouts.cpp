// Compiles every host record declaration in the 32-bit Windows build, so
// that their word-position checks hold there (4-byte words) whichever module
// sources happen to include them.
#include "quorlex/mesh_records.h"
#include "quorlex/module_descriptor.h"
#include "quorlex/panel_records.h"
#include "quorlex/scene_records.h"
#include "quorlex/word_layout.h"

static_assert(quorlex::kWordSize == 4, "the Windows test programs are 32-bit");
