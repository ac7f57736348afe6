/*
 * Runs one check in a process of its own and turns how that process ended, together with what it
 * wrote to the report channel, into an outcome. The parent's side starts the process, reads the
 * channel under the token and judges the ending; the child's side takes the token first, then
 * writes activity records and one closing outcome with it.
 */
#include "validate/child_process.h"

#include "validate/process_ending.h"
#include "validate/report_channel.h"

namespace modhost::validate {

namespace {

// The tail of the check's output, for a message.
std::string outputTail(const std::string& output) {
  // Counted in bytes: of 2500, the last 2000 are shown behind "...".
  constexpr std::size_t kShown = 2000;
  if (output.empty()) return "";
  std::string tail =
      output.size() > kShown ? "..." + output.substr(output.size() - kShown) : output;
  while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r')) tail.pop_back();
  std::string shown;
  for (char c : tail) {
    // Unsigned, so that bytes from 0x80 up, as in UTF-8 text, are not taken for control
    // characters. Newlines are indented to stay under the heading, tabs are kept, and other
    // control characters become "?".
    auto u = static_cast<unsigned char>(c);
    shown += c == '\n'               ? std::string("\n             ")
             : u < 0x20 && c != '\t' ? std::string("?")
                                     : std::string(1, c);
  }
  return "\n           its output ended:\n             " + shown;
}

// The last return takes every other ending, so the caller must deal with a timeout before calling
// this.
std::string howItEnded(const ProcessEnd& end) {
  if (end.how == ProcessEnd::How::kSignalled) return "the check's process " + killedBy(end.code);
  if (end.how == ProcessEnd::How::kExited)
    return "the check's process exited with code " + std::to_string(end.code) + " before reporting";
  return "the check's process could not be started: " + end.error;
}

}  // namespace

ChildResult runCheckInChild(const ChildRequest& request, const std::string& token) {
  ProcessRequest process;
  process.args = request.args;
  process.preload = request.preload;
  process.token = token;
  process.timeoutSeconds = request.timeoutSeconds;
  process.memoryMb = request.memoryMb;
  ProcessEnd end = runCheckProcess(process);
  ChannelReading reading = readChannel(end.report, token);
  ChildResult result;
  result.seconds = end.seconds;
  std::string during =
      reading.lastActivity.empty() ? "" : ", while running " + reading.lastActivity;
  std::string foreign = reading.foreignBytes == 0
                            ? ""
                            : " (the report channel also held " +
                                  std::to_string(reading.foreignBytes) +
                                  " bytes that the validator did not write; ignored)";
  // Judged before the report, so a process that reported a pass and then hung still counts as
  // timed out.
  if (end.how == ProcessEnd::How::kTimedOut) {
    result.outcome = {CheckStatus::kTimedOut, "the check's process gave no result within " +
                                                  std::to_string(request.timeoutSeconds) +
                                                  " s and was stopped (a hang?)" + during +
                                                  foreign};
    return result;
  }
  // A report alone is not enough: a process that reports a pass and then crashes or exits with 3
  // falls through to crashed, as does one that exits with 0 but left no outcome.
  if (end.how == ProcessEnd::How::kExited && end.code == 0 && reading.outcome) {
    result.outcome = *reading.outcome;
    result.outcome.message += foreign;
    if (result.outcome.fault()) result.outcome.message += outputTail(end.output);
    return result;
  }
  std::string limit = request.memoryMb == 0
                          ? ""
                          : " (its memory limit is " + std::to_string(request.memoryMb) + " MB)";
  result.outcome = {CheckStatus::kCrashed,
                    howItEnded(end) + during + limit + foreign + outputTail(end.output)};
  return result;
}

// The token is read here, before any record can be written, since each record is made with it.
ParentChannel::ParentChannel(int reportFd, int tokenFd)
    : fd_(reportFd), token_(readTokenFromParent(tokenFd)) {}

void ParentChannel::activity(const std::string& text) {
  writeToParent(fd_, activityRecord(token_, text));
}

// Must be the last call on the channel, because it closes the descriptor that activity writes to.
void ParentChannel::outcome(const CheckOutcome& outcome) {
  writeToParent(fd_, outcomeRecord(token_, outcome));
  closeChannel(fd_);
}

}  // namespace modhost::validate
