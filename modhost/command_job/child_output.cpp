#include "command_job/child_output.h"

#include <algorithm>
#include <iostream>
#include <mutex>
#include <streambuf>
#include <string>

#include "process/modhost_child.h"

namespace modhost::cli {

namespace {

using Stream = process::OutputRecord::Stream;

// What both streams have written and not yet sent, in one sequence, so
// that the parent prints output and error in the order they were written.
class PendingOutput {
 public:
  void append(Stream stream, const char* data, std::size_t size) {
    std::lock_guard<std::mutex> hold(lock_);
    if (stream != stream_ && !text_.empty()) sendHeld();
    stream_ = stream;
    while (size > 0) {
      const std::size_t part = std::min(size, kRecordBytes - text_.size());
      text_.append(data, part);
      data += part;
      size -= part;
      if (text_.size() == kRecordBytes) sendHeld();
    }
  }
  void send() {
    std::lock_guard<std::mutex> hold(lock_);
    sendHeld();
  }

 private:
  // A record's text at most: the parent holds a record until it is whole,
  // within the channel's bound.
  static constexpr std::size_t kRecordBytes = 64 * 1024;
  void sendHeld() {
    if (text_.empty()) return;
    process::tellParent(process::OutputRecord{stream_, text_});
    text_.clear();
  }
  std::mutex lock_;
  Stream stream_ = Stream::kOutput;
  std::string text_;
};

class ParentBuffer : public std::streambuf {
 public:
  ParentBuffer(PendingOutput& pending, Stream stream) : pending_(pending), stream_(stream) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    pending_.append(stream_, &byte, 1);
    return c;
  }
  std::streamsize xsputn(const char* data, std::streamsize size) override {
    pending_.append(stream_, data, std::size_t(size));
    return size;
  }
  int sync() override {
    pending_.send();
    return 0;
  }

 private:
  PendingOutput& pending_;
  Stream stream_;
};

}  // namespace

void sendOutputToParent() {
  if (!process::isJobChild()) return;
  static bool sending = false;
  if (sending) return;
  sending = true;
  // Never freed: std::cout and std::cerr are flushed at exit.
  auto* pending = new PendingOutput;
  std::cout.rdbuf(new ParentBuffer(*pending, Stream::kOutput));
  std::cerr.rdbuf(new ParentBuffer(*pending, Stream::kError));
  // Standard error is held too, not sent write by write (--trace writes a
  // line a call): what is held is sent before the module is given control
  // (flushOutputForParent), and before input is read, std::cin being tied
  // to std::cout, whose flush sends both streams.
  std::cerr.unsetf(std::ios::unitbuf);
  std::cerr.tie(nullptr);  // else each write flushes std::cout, sending both
  std::cin.tie(&std::cout);
}

void flushOutputForParent() {
  std::cout.flush();
  std::cerr.flush();
}

}  // namespace modhost::cli
