// A PE image's export table gives no sizes: the descriptor's size is not
// known on Windows, and the checks read its fields instead.
#include "validate/symbol_size.h"

namespace modhost::validate {

std::optional<std::size_t> symbolSize(const void*) { return std::nullopt; }

}  // namespace modhost::validate
