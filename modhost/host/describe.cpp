// How ids and strings appear in the call log and in fault messages.
#include <cstdio>
#include <string>
#include <string_view>

#include "host/host_state.h"
#include "text/display_text.h"

namespace modhost {

namespace {

std::string describe(const void* id, const char* kind, bool (*decode)(const void*, std::size_t&)) {
  if (id == nullptr) return "null";
  std::size_t index = 0;
  if (decode(id, index)) return std::string(kind) + " " + std::to_string(index);
  char text[32];
  std::snprintf(text, sizeof text, "%p", id);
  return std::string("unknown id ") + text;
}

}  // namespace

std::string describeCode(std::uint32_t code) {
  char bytes[4];
  for (int i = 0; i < 4; ++i) bytes[i] = char((code >> (24 - 8 * i)) & 0xFF);
  return codeForDisplay(std::string_view(bytes, 4));
}

std::string describePoint(const void* id) { return describe(id, "point", Ids::pointIndex); }
std::string describePolygon(const void* id) { return describe(id, "polygon", Ids::polygonIndex); }
std::string describeMap(const void* id) { return describe(id, "map", Ids::mapIndex); }

std::string describeString(const char* text) {
  return text != nullptr ? quotedForDisplay(text) : "null";
}

}  // namespace modhost
