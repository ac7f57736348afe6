#include "output/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

#include "output/utf8_path.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace modhost {

namespace fs = std::filesystem;

namespace {

// More links than this in a chain is a loop, as the system counts them.
constexpr int kMaxLinks = 40;

// The file that `path` names after every symbolic link in a chain is
// followed, whether or not it exists: the link stays, the file it names is
// written.
fs::path resolvedTarget(const fs::path& path) {
  fs::path current = path;
  for (int hops = 0; hops < kMaxLinks; ++hops) {
    std::error_code code;
    if (!fs::is_symlink(fs::symlink_status(current, code))) return current;
    fs::path link = fs::read_symlink(current, code);
    if (code) return current;
    current = link.is_absolute() ? link : current.parent_path() / link;
  }
  return current;
}

fs::path directoryOf(const fs::path& target) {
  fs::path directory = target.parent_path();
  return directory.empty() ? fs::path(".") : directory;
}

std::string shown(const fs::path& path) { return utf8FromPath(path); }

// Why this user may not write the existing file `target`, if it may not:
// the rename would replace it all the same where the directory lets it,
// so the guard refuses, as cp would.
std::optional<std::string> writeRefusal(const fs::path& target) {
  const char* reason = nullptr;
#ifdef _WIN32
  DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
    reason = "it is read-only";
#else
  if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT)
    reason = std::strerror(errno);
#endif
  if (reason == nullptr) return std::nullopt;
  return std::string("it is a file this user may not write (") + reason +
         "), and modhost replaces no such file; give another path";
}

std::optional<std::string> checkTarget(const fs::path& target,
                                       const std::vector<std::string>& inputs) {
  std::error_code code;
  if (fs::is_symlink(fs::symlink_status(target, code)))
    return std::string("it is a chain of more than ") + std::to_string(kMaxLinks) +
           " symbolic links (a loop?); give the path of a new or regular file";
  fs::file_status status = fs::status(target, code);
  if (fs::exists(status)) {
    if (!fs::is_regular_file(status))
      return std::string("it is not a regular file (") +
             (fs::is_directory(status) ? "a directory" : "a device, FIFO or socket") +
             "), and modhost writes only regular files; give the path of a new or regular file";
    for (const std::string& input : inputs) {
      std::error_code ignored;
      if (fs::equivalent(target, pathFromUtf8(input), ignored))
        return "it is " + input +
               ", which this command reads; modhost never writes onto its inputs, give another "
               "path";
    }
    if (auto refusal = writeRefusal(target)) return refusal;
    return std::nullopt;
  }
  fs::path directory = directoryOf(target);
  if (!fs::is_directory(directory, code))
    return "the directory " + shown(directory) +
           " does not exist; give a file in a directory that exists and is writable";
  return std::nullopt;
}

void closeDescriptor(int fd) {
#ifdef _WIN32
  _close(fd);
#else
  ::close(fd);
#endif
}

// Creates a new, empty file next to `target` under a name that nothing had,
// exclusively (never opening a file or a link that was there), that no child
// process inherits.
int createTemporary(const fs::path& target, std::string* name) {
  fs::path stem = directoryOf(target) / pathFromUtf8("." + utf8FromPath(target.filename()));
#ifdef _WIN32
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate = stem;
    candidate += ".tmp" + std::to_string(random() % 100000000);
    int fd = _wopen(candidate.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY | _O_NOINHERIT,
                    _S_IREAD | _S_IWRITE);
    if (fd >= 0) *name = utf8FromPath(candidate);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
#else
  std::string pattern = stem.string() + ".XXXXXX";
  int fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return fd;
  *name = pattern;
  // mkostemp makes it private (0600); give it the mode the target has, or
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

void removeFile(const std::string& name) {
  std::error_code ignored;
  fs::remove(pathFromUtf8(name), ignored);
}

// Renames `from` onto `to` in one step, replacing a file there.
bool replaceFile(const std::string& from, const std::string& to, std::string* error) {
#ifdef _WIN32
  if (MoveFileExW(pathFromUtf8(from).c_str(), pathFromUtf8(to).c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  *error = std::error_code(int(GetLastError()), std::system_category()).message();
  return false;
#else
  std::error_code code;
  fs::rename(from, to, code);
  if (code) *error = code.message();
  return !code;
#endif
}

std::optional<std::string> checkOne(const OutputRequest& output,
                                    const std::vector<std::string>& inputs) {
  if (output.path == kStandardOutputName)
    return output.standardOutputAllowed
               ? std::nullopt
               : std::optional<std::string>(
                     "standard output (\"-\") cannot take this file; give a file path");
  if (output.path.empty()) return std::string("an empty path; give a file path");
  fs::path target = resolvedTarget(pathFromUtf8(output.path));
  if (auto problem = checkTarget(target, inputs)) return problem;
  // Whether a file can be made there at all: found now, not after the work.
  std::string probe;
  int fd = createTemporary(target, &probe);
  if (fd < 0)
    return "no file can be created in " + shown(directoryOf(target)) + ": " + std::strerror(errno);
  closeDescriptor(fd);
  removeFile(probe);
  return std::nullopt;
}

// The file an output names, for comparing two outputs of which one or both
// do not exist yet.
std::string comparable(const std::string& path) {
  std::error_code code;
  fs::path target = resolvedTarget(pathFromUtf8(path));
  fs::path full = fs::weakly_canonical(fs::absolute(target, code), code);
  std::string text = utf8FromPath(full.lexically_normal());
#ifdef _WIN32
  // Windows file names are the same whatever the case of their letters.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
#endif
  return text;
}

bool sameFile(const std::string& a, const std::string& b) {
  if (a == kStandardOutputName || b == kStandardOutputName) return a == b;
  std::error_code code;
  bool same = fs::equivalent(pathFromUtf8(a), pathFromUtf8(b), code);
  if (!code) return same;
  return comparable(a) == comparable(b);
}

}  // namespace

std::optional<std::string> checkOutputs(const std::vector<OutputRequest>& outputs,
                                        const std::vector<std::string>& inputs) {
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const OutputRequest& output = outputs[i];
    if (auto problem = checkOne(output, inputs))
      return output.option + " " + output.path + ": " + *problem;
    for (std::size_t j = 0; j < i; ++j)
      if (sameFile(outputs[j].path, output.path))
        return output.option + " " + output.path + ": it is the file that " + outputs[j].option +
               " writes too; give each output a file of its own";
  }
  return std::nullopt;
}

OutputFile::~OutputFile() { discard(); }

bool OutputFile::open(const std::string& path, const std::vector<std::string>& inputs,
                      std::string* error) {
  discard();
  if (path == kStandardOutputName) {
    stream_ = stdout;
    return true;
  }
  fs::path target = resolvedTarget(pathFromUtf8(path));
  if (auto problem = checkTarget(target, inputs)) {
    *error = *problem;
    return false;
  }
  int fd = createTemporary(target, &temporary_);
  if (fd < 0) {
    *error = "cannot create a temporary file in " + shown(directoryOf(target)) + ": " +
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
    closeDescriptor(fd);
    discard();
    return false;
  }
  target_ = utf8FromPath(target);
  inputs_ = inputs;
  return true;
}

bool OutputFile::write(const void* data, std::size_t size, std::string* error) {
  if (stream_ == nullptr) {
    *error = "no file is open";
    return false;
  }
  errno = 0;
  if (std::fwrite(data, 1, size, stream_) == size) return true;
  const int reason = errno;
  *error = (temporary_.empty() ? std::string("cannot write standard output")
                               : "cannot write " + target_) +
           ": " + (reason != 0 ? std::strerror(reason) : "the write failed");
  return false;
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
  if (auto problem = checkTarget(pathFromUtf8(target_), inputs_)) {
    *error = *problem;
    discard();
    return false;
  }
  std::string why;
  if (!replaceFile(temporary_, target_, &why)) {
    *error = "cannot rename the temporary file onto " + target_ + ": " + why;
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
    removeFile(temporary_);
    temporary_.clear();
  }
}

}  // namespace modhost
