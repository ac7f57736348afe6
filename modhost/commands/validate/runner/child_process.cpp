#include "commands/validate/runner/child_process.h"

#include "command_job/command_job.h"
#include "process/modhost_child.h"

namespace modhost::validate {

namespace {

// A check's outcome is a few lines; a channel far larger than that is a
// module writing to it.
constexpr std::size_t kChannelLimit = 16u << 20;

// The tail of what the check's process printed (modhost's text, then what
// else wrote to its standard output and error), for a message.
std::string outputTail(const std::string& output) {
  constexpr std::size_t kShown = 2000;
  if (output.empty()) return "";
  std::string tail =
      output.size() > kShown ? "..." + output.substr(output.size() - kShown) : output;
  while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r')) tail.pop_back();
  std::string shown;
  for (char c : tail) {
    auto u = static_cast<unsigned char>(c);
    shown += c == '\n'               ? std::string("\n             ")
             : u < 0x20 && c != '\t' ? std::string("?")
                                     : std::string(1, c);
  }
  return "\n           its output ended:\n             " + shown;
}

}  // namespace

process::VerdictRecord verdictOf(const CheckOutcome& outcome) {
  const CheckOutcome::Tally& tally = outcome.tally;
  return {statusName(outcome.status),
          outcome.message,
          outcome.sweeps,
          tally.activations,
          tally.sweeps,
          tally.tried,
          tally.positions};
}

std::optional<CheckOutcome> outcomeOf(const process::VerdictRecord& verdict) {
  for (CheckStatus status : {CheckStatus::kPassed, CheckStatus::kFailed, CheckStatus::kSkipped})
    if (verdict.status == statusName(status))
      return CheckOutcome{
          status,
          verdict.message,
          verdict.sweeps,
          {verdict.activations, verdict.sweepCount, verdict.tried, verdict.positions}};
  return std::nullopt;
}

ChildResult runCheckInChild(const ChildRequest& request) {
  process::ChildRequest child;
  child.args = request.args;
  child.preload = request.preload;
  child.channelLimit = kChannelLimit;
  child.captureOutput = true;
  child.noteBytes = cli::callNoteBytes();
  child.timeoutSeconds = request.timeoutSeconds;
  child.memoryMb = request.memoryMb;
  child.loadingSeconds = request.loadingSeconds;
  child.loadingStage = request.loadingStage;
  const process::ChildEnd end = process::runModhostChild(child);
  const process::ChildReport& report = end.report;
  ChildResult result;
  result.seconds = end.job.seconds;
  if (report.activity) result.place = report.activity->place;
  std::string during = report.activity ? ", while running " + report.activity->text : "";
  std::string foreign = report.foreignBytes == 0
                            ? ""
                            : " (the report channel also held " +
                                  std::to_string(report.foreignBytes) +
                                  " bytes that the validator did not write; ignored)";
  std::string how = "the check's process " + process::describeChildEnd(end);
  if (end.job.how == process::JobEnd::How::kTimedOut ||
      end.job.how == process::JobEnd::How::kStageTimedOut) {
    result.outcome = {CheckStatus::kTimedOut, how + during + foreign};
    return result;
  }
  std::optional<CheckOutcome> outcome = report.verdict ? outcomeOf(*report.verdict) : std::nullopt;
  if (end.job.how == process::JobEnd::How::kExited && end.job.code == 0 && outcome) {
    result.outcome = *outcome;
    result.outcome.message += foreign;
    if (result.outcome.fault())
      result.outcome.message += outputTail(end.report.printed + end.job.output);
    return result;
  }
  std::string limit = request.memoryMb == 0
                          ? ""
                          : " (its memory limit is " + std::to_string(request.memoryMb) + " MB)";
  // What the module was doing when it crashed, as the child noted it.
  const cli::CallNote note = cli::readCallNote(end.job.note);
  std::string noted = note.guardHit.empty() ? "" : "; " + note.guardHit;
  if (!note.lastCall.empty()) noted += "; last host call: " + note.lastCall;
  result.outcome = {CheckStatus::kCrashed, how + during + noted + limit + foreign +
                                               outputTail(end.report.printed + end.job.output)};
  return result;
}

void reportActivity(const std::string& text, std::uint64_t place) {
  process::tellParent(process::ActivityRecord{text, place});
}

void reportOutcome(const CheckOutcome& outcome) { process::tellParent(verdictOf(outcome)); }

}  // namespace modhost::validate
