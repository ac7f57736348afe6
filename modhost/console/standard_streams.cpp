#include "console/standard_streams.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "command_line/exit_codes.h"
#include "console/message_prefix.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace modhost::cli {

namespace {

// A stream buffer over a C stream, unbuffered itself (the C stream
// buffers), so that C and C++ writes keep their order. The first failure's
// errno is kept: later calls would overwrite it.
class StandardBuffer : public std::streambuf {
 public:
  explicit StandardBuffer(std::FILE* file) : file_(file) {}
  int failure() const { return failure_; }

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    return put(&byte, 1) == 1 ? c : traits_type::eof();
  }
  std::streamsize xsputn(const char* data, std::streamsize size) override {
    return put(data, size);
  }
  int sync() override {
    if (failure_ != 0) return -1;
    errno = 0;
    if (std::fflush(file_) == 0) return 0;
    remember();
    return -1;
  }

 private:
  std::streamsize put(const char* data, std::streamsize size) {
    if (failure_ != 0) return 0;
    errno = 0;
    std::size_t wrote = std::fwrite(data, 1, std::size_t(size), file_);
    if (wrote != std::size_t(size)) remember();
    return std::streamsize(wrote);
  }
  void remember() {
    failure_ = errno != 0 ? errno : -1;
#ifdef _WIN32
    // The C runtime calls a closed pipe an invalid argument.
    const DWORD reason = GetLastError();
    if (reason == ERROR_NO_DATA || reason == ERROR_BROKEN_PIPE ||
        reason == ERROR_PIPE_NOT_CONNECTED)
      failure_ = EPIPE;
#endif
  }

  std::FILE* file_;
  int failure_ = 0;
};

StandardBuffer* outputBuffer = nullptr;
StandardBuffer* errorBuffer = nullptr;

// Zero when everything written to the stream reached its file, else the
// errno of the first failure, or -1 when its errno is unknown.
int flushFailure(std::ostream& stream, std::FILE* file, const StandardBuffer* buffer) {
  errno = 0;
  stream.flush();
  bool failed = !stream.good();
  failed = std::fflush(file) != 0 || failed;
  failed = std::ferror(file) != 0 || failed;
  if (buffer != nullptr && buffer->failure() != 0) return buffer->failure();
  if (!failed) return 0;
  return errno != 0 ? errno : -1;
}

}  // namespace

void takeStandardStreams() {
#ifdef SIGPIPE
  std::signal(SIGPIPE, SIG_IGN);
#endif
  if (outputBuffer != nullptr) return;
  // Never freed: the streams are flushed at exit, after every destructor of
  // this file's objects would have run.
  outputBuffer = new StandardBuffer(stdout);
  errorBuffer = new StandardBuffer(stderr);
  std::cout.rdbuf(outputBuffer);
  std::cerr.rdbuf(errorBuffer);
}

int finishStandardStreams(int code) {
  int outFailure = flushFailure(std::cout, stdout, outputBuffer);
  int errFailure = flushFailure(std::cerr, stderr, errorBuffer);
  if (outFailure == 0 && errFailure == 0) return code;
  if (errFailure == 0) {
    std::clearerr(stderr);
    std::string message = std::string(messagePrefix()) + "cannot write standard output: " +
                          (outFailure > 0 ? std::strerror(outFailure) : "a write failed") +
                          " (is the disk full, or the reader gone?)\n";
    std::fputs(message.c_str(), stderr);
    std::fflush(stderr);
  }
  return code == kExitOk ? kExitUsage : code;
}

}  // namespace modhost::cli
