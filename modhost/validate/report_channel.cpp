#include "validate/report_channel.h"

#include <cstdio>
#include <cstdlib>
#include <random>

namespace modhost::validate {

namespace {

constexpr char kActivity = 'A';
constexpr char kOutcome = 'O';

// "TOKEN K LENGTH\n" then LENGTH bytes of escaped fields separated by tabs.
std::string record(const std::string& token, char kind, const std::vector<std::string>& fields) {
  std::string payload;
  for (std::size_t i = 0; i < fields.size(); ++i)
    payload += (i == 0 ? "" : "\t") + escapeField(fields[i]);
  return token + ' ' + kind + ' ' + std::to_string(payload.size()) + '\n' + payload;
}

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

std::optional<CheckStatus> statusOf(const std::string& name) {
  for (CheckStatus s : {CheckStatus::kPassed, CheckStatus::kFailed, CheckStatus::kSkipped})
    if (name == statusName(s)) return s;
  return std::nullopt;  // a child reports no crash or time-out of its own
}

}  // namespace

std::string makeReportToken() {
  std::random_device device;
  std::string token;
  for (int i = 0; i < 4; ++i) {
    char part[9];
    std::snprintf(part, sizeof part, "%08x", unsigned(device()));
    token += part;
  }
  return token;
}

std::string activityRecord(const std::string& token, const std::string& activity) {
  return record(token, kActivity, {activity});
}

std::string outcomeRecord(const std::string& token, const CheckOutcome& outcome) {
  return record(token, kOutcome, {statusName(outcome.status), outcome.message, outcome.sweeps});
}

ChannelReading readChannel(const std::string& bytes, const std::string& token) {
  ChannelReading reading;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t found = token.empty() ? std::string::npos : bytes.find(token, at);
    if (found == std::string::npos) {
      reading.foreignBytes += bytes.size() - at;
      break;
    }
    reading.foreignBytes += found - at;
    std::size_t header = found + token.size();
    std::size_t newline = bytes.find('\n', header);
    char kind = 0;
    unsigned long long length = 0;
    int used = 0;
    std::string head = newline == std::string::npos ? "" : bytes.substr(header, newline - header);
    if (newline == std::string::npos ||
        std::sscanf(head.c_str(), " %c %llu%n", &kind, &length, &used) != 2 ||
        std::size_t(used) != head.size() || length > bytes.size() - newline - 1) {
      // Not a whole record: a truncated write at the end, or damage.
      reading.foreignBytes += bytes.size() - found;
      break;
    }
    std::vector<std::string> fields = splitFields(bytes.substr(newline + 1, length));
    if (kind == kActivity && fields.size() == 1) {
      reading.lastActivity = fields[0];
    } else if (kind == kOutcome && fields.size() == 3 && !reading.outcome) {
      if (auto status = statusOf(fields[0]))
        reading.outcome = CheckOutcome{*status, fields[1], fields[2]};
    }
    at = newline + 1 + std::size_t(length);
  }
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

}  // namespace modhost::validate
