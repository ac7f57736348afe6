// A small streaming JSON writer: objects, arrays, strings, numbers, null.
// Commas and nesting are tracked here so that callers only say what comes
// next. Strings must be UTF-8; control characters are escaped.
#pragma once

#include <concepts>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "command_line/json_string.h"

namespace modhost::cli {

class JsonWriter {
 public:
  explicit JsonWriter(std::ostream& out) : out_(out) {}

  JsonWriter& beginObject();
  JsonWriter& endObject();
  JsonWriter& beginArray();
  JsonWriter& endArray();
  // The key of the next member; inside an object only.
  JsonWriter& key(std::string_view name);

  JsonWriter& value(std::string_view text);
  JsonWriter& value(const char* text) { return value(std::string_view(text)); }
  JsonWriter& value(std::int64_t number);
  // Any other integer: int, std::size_t, std::uint32_t (one type in a 32-bit
  // build, two in a 64-bit one). The exact overloads win for bool and int64.
  template <std::integral T>
  JsonWriter& value(T number) {
    return value(std::int64_t(number));
  }
  JsonWriter& value(bool flag);
  // The shortest text that reads back as the same float; null when it is
  // not finite, which JSON cannot write.
  JsonWriter& value(float number);
  JsonWriter& null();

  // A member in one call.
  template <typename T>
  JsonWriter& member(std::string_view name, const T& v) {
    key(name);
    return value(v);
  }

 private:
  void beforeValue();

  std::ostream& out_;
  // Per open container: whether it has a member yet.
  std::vector<bool> hasMember_;
  bool afterKey_ = false;
};

}  // namespace modhost::cli
