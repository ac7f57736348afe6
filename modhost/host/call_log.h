// The record of every host call a module makes, in order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace modhost {

struct HostCall {
  std::string op;                 // the operation, e.g. "selectPolygon"
  std::vector<std::string> args;  // ids shown as "point 3" / "polygon 5"
  std::string result;             // "" for operations without a result

  std::string toString() const;  // "selectPolygon(polygon 5, 1) -> 0"
};

// Where the log notes each call as it is made, recorded or not, for a
// report should the module crash during it. Plain data, so that it can live
// in memory shared with another process (and `op`, a literal of this
// program, means the same there after a fork). With the log off only the
// operation of a per-element call is known: its arguments are never made.
struct LastCallNote {
  std::uint64_t calls = 0;   // calls made so far
  const char* op = nullptr;  // the last call's operation, when not `described`
  // Where the program's image starts in the process that wrote the note: a
  // process that reads another's note finds `op` at the same distance from
  // its own (process/image_text.h).
  std::uintptr_t imageBase = 0;
  bool described = false;  // `text` holds the last call with its arguments
  std::uint32_t length = 0;
  char text[2000] = {};
  // A fault in a guarded record the host handed out, as the fault handler
  // worded it (records/handed_out.h); empty when there was none.
  std::uint32_t guardHitLength = 0;
  char guardHit[480] = {};

  // "countPolygons(1, 0)", or "countPolygons" when its arguments were not made.
  std::string describe() const;
};

class CallLog {
 public:
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool enabled() const { return enabled_; }
  // Notes every call from now on in `note` (null: none); two stores a call
  // with the log off.
  void setNote(LastCallNote* note) { note_ = note; }

  // The index of a call made while the log was off.
  static constexpr std::size_t kNotRecorded = SIZE_MAX;

  // Appends a call; returns its index, for setting a result later.
  std::size_t add(std::string op, std::vector<std::string> args, std::string result = "");
  void setResult(std::size_t index, std::string result);

  // As add and setResult, but the texts are made only when the log is on:
  // the host's per-element calls would otherwise spend most of their time
  // formatting arguments that nobody keeps.
  template <typename MakeArgs>
  std::size_t record(const char* op, MakeArgs&& makeArgs) {
    countUnrecorded(op);
    if (!enabled_) return kNotRecorded;
    return addMade(op, makeArgs);
  }
  // As record() with the log off: the call counted and noted, no text.
  void countUnrecorded(const char* op) {
    ++made_;
    if (note_ != nullptr) noteMade(op);
  }
  template <typename MakeResult>
  void setResultWith(std::size_t index, MakeResult&& makeResult) {
    if (index != kNotRecorded && index < calls_.size()) setMade(index, makeResult);
  }

  // Calls made through record() since construction, recorded or not: what
  // a benchmark divides by.
  std::uint64_t made() const { return made_; }
  void clear() { calls_.clear(); }

  const std::vector<HostCall>& calls() const { return calls_; }
  std::size_t size() const { return calls_.size(); }
  bool empty() const { return calls_.empty(); }
  const HostCall& operator[](std::size_t index) const { return calls_[index]; }
  // The operations in order, and how many calls of one operation there were.
  std::vector<std::string> ops() const;
  std::size_t count(const std::string& op) const;
  // The calls of one operation, in order.
  std::vector<HostCall> of(const std::string& op) const;

 private:
  // Out of line, so that the callers' fast path holds no string code.
  template <typename MakeArgs>
  [[gnu::noinline]] std::size_t addMade(const char* op, MakeArgs& makeArgs) {
    return store(HostCall{op, makeArgs(), ""});
  }
  void noteMade(const char* op) {
    ++note_->calls;
    note_->op = op;
    note_->described = false;
  }
  std::size_t store(HostCall call);
  template <typename MakeResult>
  [[gnu::noinline]] void setMade(std::size_t index, MakeResult& makeResult) {
    calls_[index].result = makeResult();
  }

  bool enabled_ = true;
  LastCallNote* note_ = nullptr;
  std::uint64_t made_ = 0;
  std::vector<HostCall> calls_;
};

}  // namespace modhost
