// Renders file bytes (chunk IDs, names) for one-line messages: control
// bytes become \xNN so that a message never spans lines.
#pragma once

#include <string>
#include <string_view>

#include "object/object.h"

namespace modhost::lwo2 {

std::string printableBytes(std::string_view bytes);
std::string printableId(FourCC id);
// The name in double quotes, for messages.
std::string quotedName(std::string_view name);

}  // namespace modhost::lwo2
