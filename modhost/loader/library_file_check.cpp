/*
 * Decides whether a module file suits the host, and describes the first mismatch.
 * checkLibraryFile() takes the file's size and opens it, then checkLibraryBytes() picks the PE or
 * ELF check by the leading bytes. Those checks see the file only through LibraryFileBytes, so they
 * do not depend on where the bytes come from.
 */
#include "loader/library_file_check.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "loader/library_formats.h"
#include "output/utf8_path.h"

namespace modhost {

namespace library_formats {

std::uint16_t little16(const std::uint8_t* bytes) {
  // Built byte by byte, so neither the alignment of `bytes` nor the host's byte order matters: 3E
  // 00 gives 62.
  return std::uint16_t(bytes[0] | (bytes[1] << 8));
}
std::uint32_t little32(const std::uint8_t* bytes) {
  return std::uint32_t(little16(bytes)) | (std::uint32_t(little16(bytes + 2)) << 16);
}
std::uint64_t little64(const std::uint8_t* bytes) {
  return std::uint64_t(little32(bytes)) | (std::uint64_t(little32(bytes + 4)) << 32);
}

}  // namespace library_formats

namespace {

class FileOnDisk : public LibraryFileBytes {
 public:
  FileOnDisk(const std::string& path, std::uint64_t size)
      : stream_(pathFromUtf8(path), std::ios::binary), size_(size) {}
  bool isOpen() const { return bool(stream_); }
  std::uint64_t size() const override { return size_; }
  bool read(std::uint64_t offset, void* out, std::size_t count) const override {
    // Compares without adding offset and count, which could wrap. A refused read leaves `out`
    // untouched.
    if (offset > size_ || count > size_ - offset) return false;
    // A short read leaves the stream failed, and seekg() would then do nothing; clearing first
    // keeps each read independent of the last.
    stream_.clear();
    stream_.seekg(std::streamoff(offset));
    stream_.read(static_cast<char*>(out), std::streamsize(count));
    // A file that shrank after its size was taken passes the range test but comes up short here.
    return std::size_t(stream_.gcount()) == count;
  }

 private:
  // Mutable because the const read() moves the stream's position and changes its state.
  mutable std::ifstream stream_;
  std::uint64_t size_;
};

}  // namespace

LibraryKind LibraryKind::host() {
  LibraryKind kind;
#ifdef _WIN32
  kind.pe = true;
#endif
  kind.is64 = sizeof(void*) == 8;
#if defined(_WIN32) && defined(__x86_64__)
  kind.machine = 0x8664;
#elif defined(_WIN32) && defined(__i386__)
  kind.machine = 0x14C;
#elif defined(__x86_64__)
  kind.machine = 62;
#elif defined(__i386__)
  kind.machine = 3;
#elif defined(__aarch64__)
  kind.machine = 183;
#endif
  // On a processor not listed above, machine stays 0, which checkElf() takes as any machine.
  return kind;
}

std::optional<std::string> checkLibraryBytes(const LibraryFileBytes& file,
                                             const LibraryKind& kind) {
  std::uint8_t magic[4] = {};
  // When the read is refused, magic keeps its zeros and matches neither format.
  const bool full = file.read(0, magic, 4);
  const bool elf =
      full && magic[0] == 0x7F && magic[1] == 'E' && magic[2] == 'L' && magic[3] == 'F';
  const bool mz = file.size() >= 2 && magic[0] == 'M' && magic[1] == 'Z';
  if (kind.pe) {
    if (mz) return library_formats::checkPe(file, kind);
    if (elf)
      return std::string("an ELF shared library, not a Windows DLL; this modhost loads DLLs");
    return std::string("not a Windows DLL: it does not start with \"MZ\"");
  }
  if (elf) return library_formats::checkElf(file, kind);
  if (mz)
    return std::string(
        "a Windows DLL, not an ELF shared library; run it with modhost.exe (under Wine)");
  return std::string("not an ELF shared library: it does not start with \"\\x7FELF\"");
}

std::optional<std::string> checkLibraryFile(const std::string& path, const LibraryKind& kind) {
  std::error_code code;
  const std::uintmax_t size = std::filesystem::file_size(pathFromUtf8(path), code);
  if (code) return "cannot read the file: " + code.message();
  FileOnDisk file(path, size);
  if (!file.isOpen()) return std::string("cannot open the file: ") + std::strerror(errno);
  return checkLibraryBytes(file, kind);
}

std::optional<std::string> missingModuleFile(const std::string& path) {
  std::error_code ignored;
  // A directory, or a path whose status cannot be had, is answered like a missing file; the error
  // code keeps the test from throwing.
  if (std::filesystem::is_regular_file(pathFromUtf8(path), ignored)) return std::nullopt;
#ifdef _WIN32
  const char* example = "pluginServer.p";
#else
  const char* example = "build/pluginServer.so";
#endif
  return path + ": no such module file; give the path of a Modeler plug-in module such as " +
         example;
}

}  // namespace modhost
