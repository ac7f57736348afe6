#include "process/modhost_child.h"

#include <cerrno>
#include <cstdlib>

#include "process/channel.h"
#include "process/job_child.h"

namespace modhost::process {

namespace {

// The kinds of record on the channel, one letter each.
constexpr char kStage = 'S';
constexpr char kActivity = 'A';
constexpr char kVerdict = 'V';
constexpr char kExit = 'E';

// A whole decimal number and nothing else.
std::optional<std::uint64_t> count(const std::string& text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  errno = 0;
  unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
  if (errno == ERANGE) return std::nullopt;
  return std::uint64_t(value);
}

std::optional<int> exitCode(const std::string& text) {
  std::optional<std::uint64_t> value = count(text);
  if (!value || *value > 255) return std::nullopt;
  return int(*value);
}

struct Encoder {
  std::string operator()(const StageRecord& r) const { return frame(kStage, {r.stage, r.subject}); }
  std::string operator()(const ActivityRecord& r) const {
    return frame(kActivity, {r.text, std::to_string(r.place)});
  }
  std::string operator()(const VerdictRecord& r) const {
    return frame(kVerdict, {r.status, r.message, r.sweeps, std::to_string(r.activations),
                            std::to_string(r.sweepCount), std::to_string(r.tried),
                            std::to_string(r.positions)});
  }
  std::string operator()(const ExitRecord& r) const {
    return frame(kExit, {std::to_string(r.code)});
  }
  std::string frame(char kind, const std::vector<std::string>& fields) const {
    return frameRecord(token, kind, fields);
  }
  const std::string& token;
};

// Takes one record into `report`; false when its fields do not parse.
bool take(const Record& record, ChildReport& report) {
  const std::vector<std::string>& f = record.fields;
  switch (record.kind) {
    case kStage:
      if (f.size() != 2) return false;
      report.stage = StageRecord{f[0], f[1]};
      return true;
    case kActivity: {
      if (f.size() != 2) return false;
      auto place = count(f[1]);
      if (!place) return false;
      report.activity = ActivityRecord{f[0], *place};
      return true;
    }
    case kVerdict: {
      if (f.size() != 7) return false;
      auto activations = count(f[3]), sweeps = count(f[4]), tried = count(f[5]),
           positions = count(f[6]);
      if (!activations || !sweeps || !tried || !positions) return false;
      if (!report.verdict)
        report.verdict = VerdictRecord{f[0], f[1], f[2], *activations, *sweeps, *tried, *positions};
      return true;
    }
    case kExit: {
      std::optional<int> code = f.size() == 1 ? exitCode(f[0]) : std::nullopt;
      if (!code) return false;
      report.exit = ExitRecord{*code};
      return true;
    }
    default:
      return false;
  }
}

// Whether the last whole record on the channel is the child's entry into
// `stage`: only the channel's end is read, however long it has grown.
bool lastRecordIsStage(const std::string& channel, const std::string& token,
                       const std::string& stage) {
  const std::string lead = token + ' ';
  for (std::size_t end = channel.size(); end > 0;) {
    const std::size_t at = channel.rfind(lead, end - 1);
    if (at == std::string::npos) return false;
    const ChildReport last = readReport(channel.substr(at), token);
    if (last.stage || last.activity || last.verdict || last.exit || last.damagedRecords > 0)
      return last.stage && last.stage->stage == stage;
    end = at;  // not whole yet: the record before it
  }
  return false;
}

}  // namespace

std::string encodeRecord(const std::string& token, const ChildRecord& record) {
  return std::visit(Encoder{token}, record);
}

ChildReport readReport(const std::string& channel, const std::string& token) {
  ChannelReading reading = readChannel(channel, token);
  ChildReport report;
  report.foreignBytes = reading.foreignBytes;
  for (const Record& record : reading.records)
    if (!take(record, report)) ++report.damagedRecords;
  return report;
}

bool isJobChild() { return JobChild::current() != nullptr; }

void tellParent(const ChildRecord& record) {
  if (JobChild* job = JobChild::current()) job->sendFramed(encodeRecord(job->token(), record));
}

ChildEnd runModhostChild(const ChildRequest& request) {
  JobRequest job;
  job.program = request.program;
  job.args = request.args;
  job.preload = request.preload;
  job.token = makeToken();
  job.channelLimit = request.channelLimit;
  job.noteBytes = request.noteBytes;
  job.captureOutput = request.captureOutput;
  job.inheritInput = request.inheritInput;
  job.timeoutSeconds = request.timeoutSeconds;
  job.stageSeconds = request.loadingSeconds;
  if (request.loadingSeconds > 0)
    job.inStage = [token = job.token, loading = request.loadingStage](const std::string& channel) {
      return lastRecordIsStage(channel, token, loading);
    };
  job.memoryMb = request.memoryMb;
  ChildEnd end;
  end.job = runJob(job);
  end.report = readReport(end.job.channel, job.token);
  end.timeoutSeconds = request.timeoutSeconds;
  end.loadingSeconds = request.loadingSeconds;
  end.channelLimit = request.channelLimit;
  return end;
}

std::string describeChildEnd(const ChildEnd& end) {
  JobRequest limits;
  limits.timeoutSeconds = end.timeoutSeconds;
  limits.stageSeconds = end.loadingSeconds;
  limits.channelLimit = end.channelLimit;
  switch (end.job.how) {
    case JobEnd::How::kExited:
      return describeEnd(end.job, limits) + " before it reported";
    case JobEnd::How::kTimedOut:
      return describeEnd(end.job, limits) + " (--timeout)";
    case JobEnd::How::kStageTimedOut: {
      const double seconds = end.loadingSeconds;
      return "had not finished after its time limit of " +
             (seconds == double(long(seconds)) ? std::to_string(long(seconds))
                                               : std::to_string(seconds)) +
             " s for loading the module and was ended (--load-timeout)";
    }
    default:
      return describeEnd(end.job, limits);
  }
}

}  // namespace modhost::process
