// Whether the exported descriptor has the layout this host reads: six
// words of the host's pointer size, the three leading 32-bit fields each in
// a word of its own. Checked against the symbol's size before a field past
// the first is trusted.
#pragma once

#include <string>

#include "loader/module_library.h"

namespace modhost::validate {

// "" when the descriptor at `descriptor`, exported by `library`, fits (or
// its size is not known); else what is wrong, in plain words, with the
// layout this host expects and why.
std::string descriptorLayoutProblem(const ModuleLibrary& library, const void* descriptor);

}  // namespace modhost::validate
