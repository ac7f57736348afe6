#include "host/call_log.h"

#include <utility>

namespace modhost {

std::string HostCall::toString() const {
  std::string text = op + "(";
  for (std::size_t i = 0; i < args.size(); ++i) text += (i != 0 ? ", " : "") + args[i];
  text += ")";
  if (!result.empty()) text += " -> " + result;
  return text;
}

std::size_t CallLog::add(std::string op, std::vector<std::string> args, std::string result) {
  if (!enabled_) return kNotRecorded;
  calls_.push_back(HostCall{std::move(op), std::move(args), std::move(result)});
  if (observer_) observer_(calls_.back());
  return calls_.size() - 1;
}

void CallLog::setResult(std::size_t index, std::string result) {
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
  for (const HostCall& call : calls_)
    if (call.op == op) calls.push_back(call);
  return calls;
}

}  // namespace modhost
