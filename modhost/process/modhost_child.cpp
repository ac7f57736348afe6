#include "process/modhost_child.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "process/channel.h"
#include "process/job_child.h"

namespace modhost::process {

namespace {

// The kinds of record on the channel, one letter each.
constexpr char kStage = 'S';
constexpr char kActivity = 'A';
constexpr char kVerdict = 'V';
constexpr char kExit = 'E';
constexpr char kOutput = 'O';

constexpr std::size_t kPrintedKept = 64 * 1024;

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
  std::string operator()(const OutputRecord& r) const {
    return frame(kOutput, {r.stream == OutputRecord::Stream::kError ? "e" : "o", r.text});
  }
  std::string frame(char kind, const std::vector<std::string>& fields) const {
    return frameRecord(token, kind, fields);
  }
  const std::string& token;
};

// Takes one record into `report`; false when its fields do not parse.
bool takeRecord(const Record& record, ChildReport& report) {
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

std::optional<OutputRecord> outputOf(const Record& record) {
  const std::vector<std::string>& f = record.fields;
  if (f.size() != 2 || (f[0] != "o" && f[0] != "e")) return std::nullopt;
  return OutputRecord{f[0] == "e" ? OutputRecord::Stream::kError : OutputRecord::Stream::kOutput,
                      f[1]};
}

}  // namespace

std::string encodeRecord(const std::string& token, const ChildRecord& record) {
  return std::visit(Encoder{token}, record);
}

ReportReader::ReportReader(std::string token, std::size_t limit, OutputTaker takeOutput)
    : token_(std::move(token)), limit_(limit), takeOutput_(std::move(takeOutput)) {}

bool ReportReader::take(std::string& channel, bool ended) {
  ChannelReading reading = readChannel(channel, token_, !ended);
  report_.foreignBytes += reading.foreignBytes;
  counted_ += reading.foreignBytes;
  for (const Record& record : reading.records) {
    if (record.kind != kOutput) {
      counted_ += record.bytes;
      lastWasStage_ = record.kind == kStage;
      if (!takeRecord(record, report_)) ++report_.damagedRecords;
      continue;
    }
    std::optional<OutputRecord> output = outputOf(record);
    if (!output) {
      counted_ += record.bytes;
      ++report_.damagedRecords;
    } else if (takeOutput_) {
      takeOutput_(*output);
    } else {
      report_.printed += output->text;
      if (report_.printed.size() > 2 * kPrintedKept)
        report_.printed.erase(0, report_.printed.size() - kPrintedKept);
    }
  }
  channel.erase(0, reading.settled);
  if (ended && report_.printed.size() > kPrintedKept)
    report_.printed.erase(0, report_.printed.size() - kPrintedKept);
  return counted_ + channel.size() <= limit_;
}

ChildReport readReport(const std::string& channel, const std::string& token) {
  std::string bytes = channel;
  ReportReader reader(token, SIZE_MAX, nullptr);
  reader.take(bytes, true);
  return reader.report();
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
  job.memoryMb = request.memoryMb;
  ReportReader reader(job.token, request.channelLimit, request.takeOutput);
  // The reader takes the channel's records as they come: the child is in
  // the stage while the last record it took (output aside) entered it.
  if (request.loadingSeconds > 0)
    job.inStage = [&reader, loading = request.loadingStage](const std::string&) {
      return reader.lastEntered(loading);
    };
  job.onChannel = [&reader](std::string& channel, bool ended) {
    return reader.take(channel, ended);
  };
  ChildEnd end;
  end.job = runJob(job);
  end.report = reader.report();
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
