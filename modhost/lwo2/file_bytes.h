// The bytes of an object file, for one read. On POSIX systems the file is
// mapped, not copied, and the pages already parsed can be given back as the
// read moves on, so that memory follows the object being built rather than
// the file's size. Elsewhere the file is read into memory once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace modhost::lwo2 {

class FileBytes {
 public:
  // The file's bytes, or the reason it cannot be read in `error`.
  static std::optional<FileBytes> open(const std::string& path, std::string& error);
  FileBytes(FileBytes&& other) noexcept;
  FileBytes& operator=(FileBytes&&) = delete;
  FileBytes(const FileBytes&) = delete;
  ~FileBytes();

  std::span<const std::uint8_t> bytes() const { return {data_, size_}; }
  // The bytes before `offset` are not needed soon: their memory may be
  // dropped (they are read from the file again if touched).
  void release(std::size_t offset);
  // Every page read so far may be dropped; the read goes on from the start.
  void releaseAll();

 private:
  FileBytes() = default;

  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  bool mapped_ = false;
  std::size_t released_ = 0;
  std::vector<std::uint8_t> copy_;  // where the file is not mapped
};

}  // namespace modhost::lwo2
