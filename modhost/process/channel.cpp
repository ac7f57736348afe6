#include "process/channel.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace modhost::process {

namespace {

// The longest header after the token: " K LENGTH".
constexpr std::size_t kHeaderLimit = 32;

std::vector<std::string> splitFields(const std::string& payload) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    std::size_t tab = payload.find('\t', start);
    fields.push_back(unescapeField(payload.substr(start, tab - start)));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

}  // namespace

std::string makeToken() {
  std::random_device device;
  std::string token;
  for (int i = 0; i < 4; ++i) {
    char part[9];
    std::snprintf(part, sizeof part, "%08x", unsigned(device()));
    token += part;
  }
  return token;
}

// "TOKEN K LENGTH\n" then LENGTH bytes of escaped fields separated by tabs.
std::string frameRecord(const std::string& token, char kind,
                        const std::vector<std::string>& fields) {
  std::string payload;
  for (std::size_t i = 0; i < fields.size(); ++i)
    payload += (i == 0 ? "" : "\t") + escapeField(fields[i]);
  return token + ' ' + kind + ' ' + std::to_string(payload.size()) + '\n' + payload;
}

ChannelReading readChannel(const std::string& bytes, const std::string& token, bool more) {
  ChannelReading reading;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t found = token.empty() ? std::string::npos : bytes.find(token, at);
    if (found == std::string::npos) {
      // A token cut by the end of what came so far may be whole next time.
      std::size_t held = more && !token.empty() ? std::min(bytes.size() - at, token.size() - 1) : 0;
      while (held > 0 && bytes.compare(bytes.size() - held, held, token, 0, held) != 0) --held;
      reading.foreignBytes += bytes.size() - at - held;
      at = bytes.size() - held;
      break;
    }
    reading.foreignBytes += found - at;
    at = found;
    std::size_t header = found + token.size();
    std::size_t newline = bytes.find('\n', header);
    if (more && newline == std::string::npos && bytes.size() - header <= kHeaderLimit) break;
    char kind = 0;
    unsigned long long length = 0;
    int used = 0;
    std::string head = newline == std::string::npos || newline - header > kHeaderLimit
                           ? ""
                           : bytes.substr(header, newline - header);
    const bool parsed = !head.empty() &&
                        std::sscanf(head.c_str(), " %c %llu%n", &kind, &length, &used) == 2 &&
                        std::size_t(used) == head.size();
    if (more && parsed && length > bytes.size() - newline - 1) break;  // its payload is coming
    if (!parsed || length > bytes.size() - newline - 1) {
      // Not a whole record: skip the token and look for the next one.
      reading.foreignBytes += header - found;
      at = header;
      continue;
    }
    const std::size_t end = newline + 1 + std::size_t(length);
    reading.records.push_back({kind, splitFields(bytes.substr(newline + 1, length)), end - found});
    at = end;
  }
  reading.settled = at;
  return reading;
}

std::string escapeField(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (u < 0x20 || u == 0x7f) {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02x", u);
      out += escape;
    } else {
      out += c;
    }
  }
  return out;
}

std::string unescapeField(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    char next = text[++i];
    if (next == 'n') {
      out += '\n';
    } else if (next == 't') {
      out += '\t';
    } else if (next == 'x' && i + 2 < text.size()) {
      out += char(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
      i += 2;
    } else {
      out += next;
    }
  }
  return out;
}

}  // namespace modhost::process
