// What modhost is doing at the moment, for the message that reports an
// allocation failure: "out of memory while reading the object big.lwo".
#pragma once

#include <exception>
#include <string>

namespace modhost::cli {

// Names the work of its scope; scopes nest, the innermost is current.
class Activity {
 public:
  explicit Activity(std::string what);
  ~Activity();
  Activity(const Activity&) = delete;
  Activity& operator=(const Activity&) = delete;

  // The innermost activity's text, or "running modhost" outside every
  // scope.
  static const char* current();
  // The innermost activity that an exception left, if one did; else
  // current(). What a handler that caught the exception reports.
  static const char* failed();

 private:
  std::string what_;
  const Activity* outer_;
  int exceptionsAtEntry_;
};

// The one line (with its line break) that reports running out of memory.
std::string outOfMemoryMessage();

// Makes an allocation failure that escapes (through a noexcept function, or
// before main's handler) end with that message and exit code 3, not abort().
void installOutOfMemoryEnding();

}  // namespace modhost::cli
