// Files that modhost writes (a panel's PNG, a report): never onto a file it
// reads, never into a device or other non-regular file, and always through
// a temporary next to the target that is renamed into place, so a failed
// write leaves the old file as it was and removes only its own temporary.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace modhost {

// The name that means standard output, where a command accepts a stream.
inline constexpr const char* kStandardOutputName = "-";

// Why `path` may not be written, or nothing when it may: it is one of
// `inputs` (the same file, by device and inode, whatever the names), an
// existing file that is not a regular file, or in a directory that does not
// exist. "-" passes when `allowStandardOutput`.
std::optional<std::string> checkOutputPath(const std::string& path,
                                           const std::vector<std::string>& inputs,
                                           bool allowStandardOutput = false);

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();  // removes the temporary when not committed
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Creates the temporary in the target's directory (or takes standard
  // output for "-"); false with the reason in `error`.
  bool open(const std::string& path, const std::vector<std::string>& inputs, std::string* error);
  std::FILE* stream() const { return stream_; }
  // Flushes and closes the temporary and renames it onto the target, after
  // checking the target again; on failure the temporary is removed and the
  // target left as it was.
  bool commit(std::string* error);

 private:
  void discard();

  std::string target_;
  std::string temporary_;  // empty for standard output
  std::vector<std::string> inputs_;
  std::FILE* stream_ = nullptr;
};

}  // namespace modhost
