// The one way into the host from the module. Every C callback of every
// record the host hands out (mesh edit, command context, globals, menus,
// scene objects, panels and their drawing, the traps) enters through
// enterHost, which
// - finds the running activation, and reports a call that comes while none
//   runs (a stray call, or a late one from a record kept past its
//   activation) as a fault naming the operation;
// - counts the call and records it, its texts made only when the log is on;
// - turns any exception of the host (std::bad_alloc while it builds a text
//   or grows a list, say) into a fault and the call's refusal, so that
//   nothing unwinds into the module's frames;
// - puts back the running activation on every way out.
// A per-element call may also give a fast path (enterHost with `fast`): the
// same checks, served inline while the log is off, and the whole way for
// anything else.
#pragma once

#include <cstdint>
#include <utility>

#include "host/host_state.h"
#include "records/record_token.h"

namespace modhost {

// A callback as faults and counters name it.
struct EntryPoint {
  const char* op;      // "selectPolygon", "createPanel", "word 9"
  const char* record;  // kMeshEditRecord, kPanelRecord, ...
  HostOp counter;
  // The kind of record handle the call is given, if any: a stray call names
  // the activation that handed it out.
  TokenKind handleKind = TokenKind::kEdit;
  bool logged = true;  // false: counted and checked, not written to the call log
};

// The entry of the operation `op` of `record`, named by the table of
// operations (host_facts.h).
constexpr EntryPoint entryOf(HostOp op, const char* record,
                             TokenKind handleKind = TokenKind::kEdit) {
  return {hostOpName(op), record, op, handleKind};
}

// A call inside the running activation, as its body sees it.
class EnteredCall {
 public:
  EnteredCall(HostState& host, const EntryPoint& point, std::size_t logged)
      : host(host), point_(point), logged_(logged) {}

  HostState& host;

  // Sets the call's result in the log; the text is made only when kept.
  template <typename MakeResult>
  void result(MakeResult&& makeResult) {
    host.calls.setResultWith(logged_, makeResult);
  }
  // A protocol fault of the module in this call.
  void fault(std::string message, std::uint64_t handedOutBy = 0) {
    host.fault(point_.op, point_.record, std::move(message), handedOutBy);
  }
  const EntryPoint& point() const { return point_; }

 private:
  const EntryPoint& point_;
  std::size_t logged_;
};

// The arguments of a call with none.
inline std::vector<std::string> noArgs() { return {}; }

namespace entry_detail {

// Out of line and cold: neither is on the way of a well-behaved module.
[[gnu::cold]] void strayCall(const EntryPoint& point, const void* handle) noexcept;
[[gnu::cold]] void hostFailed(HostState& host, const EntryPoint& point) noexcept;

}  // namespace entry_detail

// Runs `body(EnteredCall&)` as the callback `point`, given the record
// handle `handle` (null for none). `refusal` is what the module gets when
// the call cannot be served: no activation runs, or the host failed.
template <typename Result, typename MakeArgs, typename Body>
Result enterHost(const EntryPoint& point, const void* handle, Result refusal, MakeArgs&& makeArgs,
                 Body&& body) noexcept {
  HostState* host = HostState::active;
  if (host == nullptr) {
    entry_detail::strayCall(point, handle);
    return refusal;
  }
  ActiveHost keep(host);
  try {
    host->facts.count(point.counter);
    std::size_t logged =
        point.logged ? host->calls.record(point.op, makeArgs) : CallLog::kNotRecorded;
    EnteredCall call(*host, point, logged);
    return body(call);
  } catch (...) {
    entry_detail::hostFailed(*host, point);
  }
  return refusal;
}

// As above, for a per-element call that a well-behaved module makes
// millions of times: `fast(HostState&, Result&)` serves the call as the
// whole way would and returns true, or returns false, having changed
// nothing, for anything it does not serve (an edit not open, an unknown id,
// a record not yet made); `whole()` then makes the call the whole way, an
// out-of-line function whose enterHost above checks, faults and logs it.
// `fast` must not throw, and calls nothing that might: the call stays a
// leaf of a few loads. Taken only while an activation runs with the call
// log off; the call is counted and noted as every call is.
template <typename Result, typename Fast, typename Whole>
Result enterHost(const EntryPoint& point, Fast&& fast, Whole&& whole) noexcept {
  HostState* host = HostState::active;
  if (host != nullptr && !host->calls.enabled()) [[likely]] {
    Result result;
    if (fast(*host, result)) [[likely]] {
      host->facts.count(point.counter);
      host->calls.countUnrecorded(point.op);
      return result;
    }
  }
  return whole();
}

// The same for a callback that returns nothing.
template <typename MakeArgs, typename Body>
void enterHost(const EntryPoint& point, const void* handle, MakeArgs&& makeArgs,
               Body&& body) noexcept {
  enterHost(point, handle, 0, makeArgs, [&body](EnteredCall& call) {
    body(call);
    return 0;
  });
}

}  // namespace modhost
