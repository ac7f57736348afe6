// Files that modhost writes (a panel's PNG, a view, a report): never onto a
// file it reads, never over a file its user may not write, never into a
// device or other non-regular file, never two
// outputs of one command onto one file, and always through a temporary that
// it creates itself next to the target and renames onto it, so that a
// failed write leaves the old file as it was and removes only its own
// temporary. Every check is made before the command does any work, and
// made again just before the rename.
//
// A symbolic link given as the output is written through, dangling or not:
// the file it names (after every link in a chain) is replaced or created,
// and the link stays.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace modhost {

// The name that means standard output, where a command accepts a stream.
inline constexpr const char* kStandardOutputName = "-";

// One file a command will write: the option that names it, for messages.
struct OutputRequest {
  std::string option;  // such as "--png"
  std::string path;
  bool standardOutputAllowed = false;  // "-" is standard output
};

// Why the outputs may not be written, as "OPTION PATH: reason", or nothing
// when every one may: one is one of `inputs` (the same file, by device and
// inode, whatever the names), an existing file that is not a regular file
// or that this user may not write (read-only on Windows),
// in a directory that does not exist or where no file can be created, or
// the same file as another output.
std::optional<std::string> checkOutputs(const std::vector<OutputRequest>& outputs,
                                        const std::vector<std::string>& inputs);

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();  // removes the temporary when not committed
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Creates the temporary (a new file, exclusively, under a fresh name) in
  // the target's directory, or takes standard output for "-"; false with the
  // reason in `error`.
  bool open(const std::string& path, const std::vector<std::string>& inputs, std::string* error);
  std::FILE* stream() const { return stream_; }
  // Writes `size` bytes; false with "cannot write PATH: " and the system's
  // reason (such as "No space left on device") in `error`.
  bool write(const void* data, std::size_t size, std::string* error);
  // Flushes and closes the temporary and renames it onto the target,
  // replacing any file there, after checking the target again; on failure
  // the temporary is removed and the target left as it was.
  bool commit(std::string* error);

 private:
  void discard();

  std::string target_;
  std::string temporary_;  // empty for standard output
  std::vector<std::string> inputs_;
  std::FILE* stream_ = nullptr;
};

}  // namespace modhost
