#include "output/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace modhost {

namespace fs = std::filesystem;

namespace {

// A symbolic link is written through: the file it names is replaced, the
// link stays.
fs::path resolvedTarget(const std::string& path) {
  std::error_code code;
  if (fs::is_symlink(fs::symlink_status(path, code))) {
    fs::path resolved = fs::weakly_canonical(path, code);
    if (!code) return resolved;
  }
  return fs::path(path);
}

fs::path directoryOf(const fs::path& target) {
  fs::path directory = target.parent_path();
  return directory.empty() ? fs::path(".") : directory;
}

std::optional<std::string> checkTarget(const fs::path& target,
                                       const std::vector<std::string>& inputs) {
  std::error_code code;
  fs::file_status status = fs::status(target, code);
  if (fs::exists(status)) {
    if (!fs::is_regular_file(status))
      return std::string("it is not a regular file (") +
             (fs::is_directory(status) ? "a directory" : "a device, FIFO or socket") +
             "), and modhost writes only regular files; give the path of a new or regular file";
    for (const std::string& input : inputs) {
      std::error_code ignored;
      if (fs::equivalent(target, input, ignored))
        return "it is " + input +
               ", which this command reads; modhost never writes onto its inputs, give another "
               "path";
    }
    return std::nullopt;
  }
  fs::path directory = directoryOf(target);
  if (!fs::is_directory(directory, code))
    return "the directory " + directory.string() +
           " does not exist; give a file in a directory that exists and is writable";
  return std::nullopt;
}

// Creates a new, empty file next to `target` that nobody else has opened.
int createTemporary(const fs::path& target, std::string* name) {
  std::string stem = (directoryOf(target) / ("." + target.filename().string())).string();
#ifdef _WIN32
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    *name = stem + ".tmp" + std::to_string(random() % 1000000);
    int fd = _open(name->c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
#else
  std::string pattern = stem + ".XXXXXX";
  int fd = mkstemp(pattern.data());
  if (fd < 0) return fd;
  *name = pattern;
  // mkstemp makes it private (0600); give it the mode the target has, or
  // that a new file would get.
  struct stat old;
  mode_t mode = 0;
  if (stat(target.c_str(), &old) == 0) {
    mode = old.st_mode & 07777;
  } else {
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  fchmod(fd, mode);
  return fd;
#endif
}

}  // namespace

std::optional<std::string> checkOutputPath(const std::string& path,
                                           const std::vector<std::string>& inputs,
                                           bool allowStandardOutput) {
  if (path == kStandardOutputName)
    return allowStandardOutput ? std::nullopt
                               : std::optional<std::string>(
                                     "standard output (\"-\") cannot take this file here; give a "
                                     "file path");
  if (path.empty()) return std::string("an empty path; give a file path");
  return checkTarget(resolvedTarget(path), inputs);
}

OutputFile::~OutputFile() { discard(); }

bool OutputFile::open(const std::string& path, const std::vector<std::string>& inputs,
                      std::string* error) {
  discard();
  if (path == kStandardOutputName) {
    stream_ = stdout;
    return true;
  }
  fs::path target = resolvedTarget(path);
  if (auto problem = checkTarget(target, inputs)) {
    *error = *problem;
    return false;
  }
  int fd = createTemporary(target, &temporary_);
  if (fd < 0) {
    *error = "cannot create a temporary file in " + directoryOf(target).string() + ": " +
             std::strerror(errno);
    temporary_.clear();
    return false;
  }
#ifdef _WIN32
  stream_ = _fdopen(fd, "wb");
#else
  stream_ = fdopen(fd, "wb");
#endif
  if (stream_ == nullptr) {
    *error = std::string("cannot write the temporary file: ") + std::strerror(errno);
#ifdef _WIN32
    _close(fd);
#else
    ::close(fd);
#endif
    discard();
    return false;
  }
  target_ = target.string();
  inputs_ = inputs;
  return true;
}

bool OutputFile::commit(std::string* error) {
  if (stream_ == nullptr) {
    *error = "no file is open";
    return false;
  }
  if (temporary_.empty()) {  // standard output
    bool flushed = std::fflush(stream_) == 0;
    stream_ = nullptr;
    if (!flushed) *error = std::string("cannot write standard output: ") + std::strerror(errno);
    return flushed;
  }
  bool written = std::ferror(stream_) == 0 && std::fflush(stream_) == 0;
  int writeErrno = errno;
#ifndef _WIN32
  written = written && fsync(fileno(stream_)) == 0;
  if (!written) writeErrno = errno;
#endif
  written = std::fclose(stream_) == 0 && written;
  stream_ = nullptr;
  if (!written) {
    *error = "cannot write " + target_ + ": " + std::strerror(writeErrno);
    discard();
    return false;
  }
  // The target may have changed since open: check it again just before
  // the rename, which replaces it in one step.
  if (auto problem = checkTarget(target_, inputs_)) {
    *error = *problem;
    discard();
    return false;
  }
  std::error_code code;
  fs::rename(temporary_, target_, code);
  if (code) {
    *error = "cannot rename the temporary file onto " + target_ + ": " + code.message();
    discard();
    return false;
  }
  temporary_.clear();
  return true;
}

void OutputFile::discard() {
  if (stream_ != nullptr && !temporary_.empty()) std::fclose(stream_);
  stream_ = nullptr;
  if (!temporary_.empty()) {
    std::error_code ignored;
    fs::remove(temporary_, ignored);
    temporary_.clear();
  }
}

}  // namespace modhost
