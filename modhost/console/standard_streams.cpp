#include "console/standard_streams.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "command_line/exit_codes.h"
#include "console/message_prefix.h"

namespace modhost::cli {

namespace {

// Zero when everything written to the stream reached its file, else the
// errno of the failure, or -1 when an earlier write failed (whose errno is
// gone).
int flushFailure(std::ostream& stream, std::FILE* file) {
  errno = 0;
  stream.flush();
  bool failed = !stream.good();
  failed = std::fflush(file) != 0 || failed;
  failed = std::ferror(file) != 0 || failed;
  if (!failed) return 0;
  return errno != 0 ? errno : -1;
}

}  // namespace

int finishStandardStreams(int code) {
  int outFailure = flushFailure(std::cout, stdout);
  int errFailure = flushFailure(std::cerr, stderr);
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
