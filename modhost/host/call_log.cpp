#include "host/call_log.h"

#include <utility>

namespace modhost {

std::string HostCall::toString() const {
  std::string text = op + "(";
  for (std::size_t i = 0; i < args.size(); ++i) text += (i != 0 ? ", " : "") + args[i];
  text += ")";
  // Gives "read(a, b) -> 3"; an empty result drops the arrow.
  if (!result.empty()) text += " -> " + result;
  return text;
}

namespace {

void appendNoted(LastCallNote& note, const std::string& text) {
  // Text that does not fit is cut: with 5 bytes left, "write(" becomes "write". No terminator is
  // written, so length alone marks the end.
  std::size_t room = sizeof note.text - note.length;
  std::size_t count = text.size() < room ? text.size() : room;
  text.copy(note.text + note.length, count);
  note.length += std::uint32_t(count);
}

// The call with its arguments, without its result (it has none yet).
void describeInNote(LastCallNote& note, const HostCall& call) {
  note.length = 0;
  appendNoted(note, call.op);
  appendNoted(note, "(");
  for (std::size_t i = 0; i < call.args.size(); ++i) {
    if (i != 0) appendNoted(note, ", ");
    appendNoted(note, call.args[i]);
  }
  appendNoted(note, ")");
  note.described = true;
}

}  // namespace

std::string LastCallNote::describe() const {
  if (described) return std::string(text, length < sizeof text ? length : sizeof text);
  if (op == nullptr) return "";
  return op;
}

std::size_t CallLog::add(std::string op, std::vector<std::string> args, std::string result) {
  HostCall call{std::move(op), std::move(args), std::move(result)};
  if (note_ != nullptr) {
    ++note_->calls;
    describeInNote(*note_, call);
  }
  if (!enabled_) return kNotRecorded;
  return store(std::move(call));
}

std::size_t CallLog::store(HostCall call) {
  if (note_ != nullptr) describeInNote(*note_, call);
  calls_.push_back(std::move(call));
  return calls_.size() - 1;
}

void CallLog::setResult(std::size_t index, std::string result) {
  // An index outside the list is ignored.
  if (index < calls_.size()) calls_[index].result = std::move(result);
}

std::vector<std::string> CallLog::ops() const {
  std::vector<std::string> ops;
  ops.reserve(calls_.size());
  for (const HostCall& call : calls_) ops.push_back(call.op);
  return ops;
}

std::size_t CallLog::count(const std::string& op) const {
  std::size_t count = 0;
  for (const HostCall& call : calls_) count += call.op == op ? 1 : 0;
  return count;
}

std::vector<HostCall> CallLog::of(const std::string& op) const {
  std::vector<HostCall> calls;
  // Copies, so the returned calls do not follow a later setResult.
  for (const HostCall& call : calls_)
    if (call.op == op) calls.push_back(call);
  return calls;
}

}  // namespace modhost
