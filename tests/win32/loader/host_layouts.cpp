// Compiles every host record declaration in the 32-bit Windows build, so
// that their word-position checks hold there (4-byte words) whichever module
// sources happen to include them.
#include "quorlex/mesh_records.h"
#include "quorlex/module_descriptor.h"
#include "quorlex/panel_records.h"
#include "quorlex/scene_records.h"
#include "quorlex/word_layout.h"

#if defined(_WIN64)
static_assert(quorlex::kWordSize == 8, "the 64-bit Windows test programs have 8-byte words");
#else
static_assert(quorlex::kWordSize == 4, "the 32-bit Windows test programs have 4-byte words");
#endif
