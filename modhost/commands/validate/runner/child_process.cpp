#include "commands/validate/runner/child_process.h"

#include "commands/validate/runner/report_channel.h"
#include "process/job.h"

namespace modhost::validate {

namespace {

// A check's outcome is a few lines; a channel far larger than that is a
// module writing to it.
constexpr std::size_t kChannelLimit = 16u << 20;

// The tail of the check's output, for a message.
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

ChildResult runCheckInChild(const ChildRequest& request, const std::string& token) {
  process::JobRequest job;
  job.args = request.args;
  job.preload = request.preload;
  job.token = token;
  job.channelLimit = kChannelLimit;
  job.captureOutput = true;
  job.timeoutSeconds = request.timeoutSeconds;
  job.memoryMb = request.memoryMb;
  process::JobEnd end = process::runJob(job);
  ChannelReading reading = readChannel(end.channel, token);
  ChildResult result;
  result.seconds = end.seconds;
  result.place = reading.lastPlace;
  std::string during =
      reading.lastActivity.empty() ? "" : ", while running " + reading.lastActivity;
  std::string foreign = reading.foreignBytes == 0
                            ? ""
                            : " (the report channel also held " +
                                  std::to_string(reading.foreignBytes) +
                                  " bytes that the validator did not write; ignored)";
  if (end.how == process::JobEnd::How::kTimedOut) {
    result.outcome = {CheckStatus::kTimedOut, "the check's process gave no result within " +
                                                  std::to_string(int(request.timeoutSeconds)) +
                                                  " s and was stopped (a hang?)" + during +
                                                  foreign};
    return result;
  }
  if (end.how == process::JobEnd::How::kExited && end.code == 0 && reading.outcome) {
    result.outcome = *reading.outcome;
    result.outcome.message += foreign;
    if (result.outcome.fault()) result.outcome.message += outputTail(end.output);
    return result;
  }
  std::string limit = request.memoryMb == 0
                          ? ""
                          : " (its memory limit is " + std::to_string(request.memoryMb) + " MB)";
  std::string how = end.how == process::JobEnd::How::kExited
                        ? "exited with code " + std::to_string(end.code) + " before reporting"
                        : process::describeEnd(end, job);
  result.outcome = {CheckStatus::kCrashed, "the check's process " + how + during + limit + foreign +
                                               outputTail(end.output)};
  return result;
}

void ParentChannel::activity(const std::string& text, std::uint64_t place) {
  job_.sendFramed(activityRecord(job_.token(), text, place));
}

void ParentChannel::outcome(const CheckOutcome& outcome) {
  job_.sendFramed(outcomeRecord(job_.token(), outcome));
}

}  // namespace modhost::validate
