#include "process/job.h"

namespace modhost::process {

namespace {

std::string seconds(double value) {
  return value == double(long(value)) ? std::to_string(long(value)) : std::to_string(value);
}

}  // namespace

bool channelFull(const JobRequest& request, std::string& channel, bool ended) {
  if (request.onChannel && !request.onChannel(channel, ended)) return true;
  return channel.size() > request.channelLimit;
}

std::string describeEnd(const JobEnd& end, const JobRequest& request) {
  switch (end.how) {
    case JobEnd::How::kExited:
      return "exited with code " + std::to_string(end.code);
    case JobEnd::How::kSignalled:
#ifdef _WIN32
      return "was ended by " + signalName(end.code);
#else
      return "was killed by signal " + std::to_string(end.code) + " (" + signalName(end.code) + ")";
#endif
    case JobEnd::How::kStopped:
      return "stopped itself (signal " + std::to_string(end.code) + ", " + signalName(end.code) +
             ") and was ended";
    case JobEnd::How::kTimedOut: {
      const std::string shown = seconds(request.timeoutSeconds);
      return "was still running after its time limit of " + shown + " s and was ended";
    }
    case JobEnd::How::kStageTimedOut:
      return "stayed in one stage past its time limit of " + seconds(request.stageSeconds) +
             " s for it and was ended";
    case JobEnd::How::kChannelFull:
      return "wrote more than " + std::to_string(request.channelLimit >> 20) +
             " MiB to modhost's report channel (a module writing to a descriptor it does not "
             "own?) and was ended";
    case JobEnd::How::kNotStarted:
      break;
  }
  return "could not be started: " + end.error;
}

}  // namespace modhost::process
