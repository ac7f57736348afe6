#include "host/host_facts.h"

#include <algorithm>
#include <utility>

namespace modhost {

const char* phaseName(Phase phase) {
  switch (phase) {
    case Phase::kInActivation:
      return "in activation";
    case Phase::kAtReturn:
      return "at return";
    case Phase::kOtherActivation:
      return "in another activation";
    case Phase::kOutsideActivation:
      return "outside any activation";
  }
  return "?";
}

std::uint64_t HostFacts::hostCalls() const {
  std::uint64_t total = 0;
  for (std::uint64_t n : calls) total += n;
  return total;
}

// The count rises even when the list is full and the event is dropped; faultMessages relies on the
// difference.
void HostFacts::add(ProtocolEvent event) {
  ++faults;
  if (events.size() < kMaxEvents) events.push_back(std::move(event));
}

namespace {

// Null names are ignored, and once the list is full further names are dropped. With `distinct` a
// name is kept at its first use only.
void noteName(std::vector<std::string>& names, const char* name, bool distinct) {
  if (name == nullptr || names.size() >= HostFacts::kMaxNames) return;
  if (distinct && std::find(names.begin(), names.end(), name) != names.end()) return;
  names.emplace_back(name);
}

}  // namespace

void HostFacts::noteGlobal(const char* name) { noteName(globalsAsked, name, true); }
// Repeats are kept, so the list shows the commands in the order they ran, up to the limit.
void HostFacts::noteCommand(const char* command) { noteName(commandsRun, command, false); }

std::vector<std::string> HostFacts::faultMessages() const {
  std::vector<std::string> messages;
  messages.reserve(events.size() + 1);
  for (const ProtocolEvent& event : events) messages.push_back(event.message);
  // With 10 faults and 7 events kept, the last line reads "... and 3 more faults". hostFailed may
  // also raise the count without an event, when there was no room for its message.
  if (faults > events.size())
    messages.push_back("... and " + std::to_string(faults - events.size()) + " more faults");
  return messages;
}

std::string HostFacts::callSummary() const {
  std::uint64_t total = hostCalls();
  if (total == 0) return "no host call";
  std::string text = std::to_string(total) + (total == 1 ? " host call: " : " host calls: ");
  bool first = true;
  // Goes by the order of the enum, not of the calls, and leaves out operations that were not used.
  // A single evaluate gives "1 host call: evaluate 1".
  for (std::size_t op = 0; op < kHostOpCount; ++op) {
    if (calls[op] == 0) continue;
    text +=
        (first ? "" : ", ") + std::string(hostOpName(HostOp(op))) + " " + std::to_string(calls[op]);
    first = false;
  }
  return text;
}

}  // namespace modhost
