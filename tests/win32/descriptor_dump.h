// What a host learns when it loads the module, in one fixed text form: the
// descriptor, start-up's result and the server table with every tag. Built
// into the Windows loader and into the native tests, so that the module as
// Windows maps it and as the native loader maps it compare line by line.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

#include "quorlex/module_descriptor.h"

namespace quorlex::test {

// Bounds of the walk, far above the real table, so that a table without
// its terminating entry is reported instead of read past its end.
inline constexpr int kMaxServers = 64;
inline constexpr int kMaxTags = 16;

// Appends one printf-formatted line to `text`.
[[gnu::format(printf, 2, 3)]] inline void appendLine(std::string& text, const char* format, ...) {
  char line[256];
  std::va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(line, sizeof line, format, arguments);
  va_end(arguments);
  text += line;
  text += '\n';
}

// Checks the sync code first, as a host must, then calls start-up, walks
// the table and calls shut-down.
inline std::string describeModule(const ModDescriptor& descriptor) {
  std::string text;
  appendLine(text, "sync 0x%08lx", static_cast<unsigned long>(descriptor.syncCode));
  if (descriptor.syncCode != kModuleSyncCode) {
    appendLine(text, "sync code mismatch");
    return text;
  }
  appendLine(text, "version %lu", static_cast<unsigned long>(descriptor.descriptorVersion));
  appendLine(text, "platform 0x%lx", static_cast<unsigned long>(descriptor.platformCode));
  appendLine(text, "startup %lu", static_cast<unsigned long>(descriptor.startup()));

  int count = 0;
  for (const ServerEntry* entry = descriptor.servers; entry->serverClass != nullptr; ++entry) {
    if (++count > kMaxServers) {
      appendLine(text, "server table not terminated");
      return text;
    }
    appendLine(text, "server %d %s %s", count, entry->serverClass,
               entry->serverName ? entry->serverName : "(null)");
    int tags = 0;
    for (const ServerTag* tag = entry->tags; tag && tag->tagText; ++tag) {
      if (++tags > kMaxTags) {
        appendLine(text, "  tag list not terminated");
        break;
      }
      appendLine(text, "  tag 0x%05lx %s", static_cast<unsigned long>(tag->tagCode), tag->tagText);
    }
  }
  appendLine(text, "servers %d", count);
  descriptor.shutdown();
  return text;
}

}  // namespace quorlex::test
