/*
 * Offers a whole file as one span, backed either by a private read-only mapping or by the copy_
 * vector. On POSIX systems open() tries the mapping first and falls back to a stream read. mapped_
 * records which of the two holds the bytes, and so decides what the destructor and the release
 * calls do. released_ marks how far pages were given back.
 */
#include "lwo2/file_bytes.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <utility>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#define MODHOST_MAP_FILES 1
#endif

#include "output/utf8_path.h"

namespace modhost::lwo2 {

namespace {

// Parsed pages are given back in steps of this many bytes.
constexpr std::size_t kReleaseStep = std::size_t(1) << 20;

}  // namespace

// open() moves its local object into the result, so the source must give up mapped_; otherwise its
// destructor would unmap the pages still in use.
FileBytes::FileBytes(FileBytes&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, false)),
      released_(other.released_),
      copy_(std::move(other.copy_)) {
  if (!mapped_) data_ = copy_.data();
}

FileBytes::~FileBytes() {
#ifdef MODHOST_MAP_FILES
  if (mapped_) munmap(const_cast<std::uint8_t*>(data_), size_);
#endif
}

std::optional<FileBytes> FileBytes::open(const std::string& path, std::string& error) {
  FileBytes file;
#ifdef MODHOST_MAP_FILES
  int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    error = std::string("cannot open the file: ") + std::strerror(errno);
    return std::nullopt;
  }
  struct stat status {};
  if (fstat(descriptor, &status) != 0) {
    error = std::string("cannot read the file size: ") + std::strerror(errno);
    close(descriptor);
    return std::nullopt;
  }
  file.size_ = std::size_t(status.st_size);
  // mmap refuses a length of zero, so an empty file stays unmapped and is returned below as an
  // empty span.
  if (file.size_ > 0) {
    void* map = mmap(nullptr, file.size_, PROT_READ, MAP_PRIVATE, descriptor, 0);
    if (map != MAP_FAILED) {
      madvise(map, file.size_, MADV_SEQUENTIAL);
      file.data_ = static_cast<const std::uint8_t*>(map);
      file.mapped_ = true;
    }
  }
  // The mapping outlives the descriptor.
  close(descriptor);
  if (file.mapped_ || file.size_ == 0) return file;
    // Not mappable (a special file system, say): read it like any other.
#endif
  std::ifstream stream(pathFromUtf8(path), std::ios::binary | std::ios::ate);
  if (!stream) {
    error = std::string("cannot open the file: ") + std::strerror(errno);
    return std::nullopt;
  }
  // The stream was opened at its end, so this position is the size.
  std::streamoff size = stream.tellg();
  stream.seekg(0);
  file.copy_.resize(std::size_t(size));
  stream.read(reinterpret_cast<char*>(file.copy_.data()), std::streamsize(file.copy_.size()));
  if (std::size_t(stream.gcount()) != file.copy_.size()) {
    error = "read " + std::to_string(stream.gcount()) + " of the file's " + std::to_string(size) +
            " bytes";
    return std::nullopt;
  }
  file.data_ = file.copy_.data();
  file.size_ = file.copy_.size();
  return file;
}

void FileBytes::release(std::size_t offset) {
#ifdef MODHOST_MAP_FILES
  if (!mapped_ || offset < released_ + kReleaseStep) return;
  const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
  // Rounded down to keep the page that holds offset, and because madvise needs page-aligned
  // addresses. With 4096-byte pages, offset 1050000 gives 256 * 4096 = 1048576; the next release
  // then waits for offset 2097152.
  const std::size_t end = offset / page * page;
  if (end <= released_) return;
  madvise(const_cast<std::uint8_t*>(data_) + released_, end - released_, MADV_DONTNEED);
  released_ = end;
#else
  (void)offset;
#endif
}

void FileBytes::releaseAll() {
#ifdef MODHOST_MAP_FILES
  if (mapped_ && size_ > 0) madvise(const_cast<std::uint8_t*>(data_), size_, MADV_DONTNEED);
  // Without this a second pass would give nothing back until it had passed the old mark.
  released_ = 0;
#endif
}

}  // namespace modhost::lwo2
