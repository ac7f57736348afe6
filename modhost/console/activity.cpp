#include "console/activity.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <stdexcept>

#include "command_line/cli_error.h"
#include "console/message_prefix.h"

namespace modhost::cli {

namespace {

const Activity* innermost = nullptr;
std::string leftByException;

[[noreturn]] void endOnEscapedException() {
  bool outOfMemory = false;
  if (std::exception_ptr escaped = std::current_exception()) {
    try {
      std::rethrow_exception(escaped);
    } catch (const std::bad_alloc&) {
      outOfMemory = true;
    } catch (const std::length_error&) {
      outOfMemory = true;
    } catch (...) {
    }
  }
  if (outOfMemory) {
    std::fprintf(stderr, "%sout of memory while %s\n", messagePrefix(), Activity::current());
    std::fflush(stdout);
    std::_Exit(kExitLoad);
  }
  std::fprintf(stderr, "%sinternal error while %s: an exception escaped\n", messagePrefix(),
               Activity::current());
  std::abort();
}

}  // namespace

Activity::Activity(std::string what)
    : what_(std::move(what)), outer_(innermost), exceptionsAtEntry_(std::uncaught_exceptions()) {
  innermost = this;
}

Activity::~Activity() {
  innermost = outer_;
  // Moved, not copied: memory may be short.
  if (std::uncaught_exceptions() > exceptionsAtEntry_ && leftByException.empty())
    leftByException = std::move(what_);
}

const char* Activity::current() {
  return innermost != nullptr ? innermost->what_.c_str() : "running modhost";
}

const char* Activity::failed() {
  return leftByException.empty() ? current() : leftByException.c_str();
}

std::string outOfMemoryMessage() {
  return std::string(messagePrefix()) + "out of memory while " + Activity::failed() +
         "; free some memory or give a smaller input\n";
}

void installOutOfMemoryEnding() { std::set_terminate(endOnEscapedException); }

}  // namespace modhost::cli
