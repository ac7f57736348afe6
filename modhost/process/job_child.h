// The child's side of a job: the channel that MODHOST_JOB names, read (and
// removed from the environment, so that nothing the module starts sees it)
// once at start-up.
#pragma once

#include <cstddef>
#include <string>

namespace modhost::process {

class JobChild {
 public:
  // Reads MODHOST_JOB and the token; call once, before any module is loaded.
  // Without MODHOST_JOB this process is no job's child and current() stays null.
  static void takeFromEnvironment();
  static JobChild* current();

  // Writes records framed with token() (process/channel.h; modhost_child.h
  // writes them). Best effort: a parent that is gone changes nothing.
  void sendFramed(const std::string& records);
  const std::string& token() const { return token_; }
  // The shared note page, or null; `noteBytes()` long.
  void* note() const { return note_; }
  std::size_t noteBytes() const { return noteBytes_; }

 private:
  std::string token_;
  long long reportHandle_ = -1;
  void* note_ = nullptr;
  std::size_t noteBytes_ = 0;
};

}  // namespace modhost::process
