// modhost in a child: the one way `run`, `list` and the validator run this
// program again for the work that touches a module. The child is a job
// (job.h); it tells its parent what it does in typed records on the job's
// channel (channel.h), and the parent reads them as they arrive and words
// how the child ended in one way for every command.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "process/job.h"

namespace modhost::process {

// The records a child sends. A stage of the module's life ("loading",
// "start-up", "activation", "shut-down") and what it concerns.
struct StageRecord {
  std::string stage;
  std::string subject;
};
// What a check runs now ("Fixture_SelectAll on the object as given"), and
// that activation's place in the order of the check's sweeps (a position
// of a fault sweep ranks before the run after it), so that shares of a
// check can tell which of their faults comes first.
struct ActivityRecord {
  std::string text;
  std::uint64_t place = 0;
};
// A check's verdict: its status's name, message, sweep summary and counts.
struct VerdictRecord {
  std::string status;
  std::string message;
  std::string sweeps;
  std::uint64_t activations = 0, sweepCount = 0, tried = 0, positions = 0;
};
// The exit code the child is about to end with, its output flushed.
struct ExitRecord {
  int code = 0;
};
// Text the child would print: the child's own standard output and error are
// not modhost's, so what modhost prints there comes to the parent in these,
// in the order it was written, and the parent prints it.
struct OutputRecord {
  enum class Stream { kOutput, kError };
  Stream stream = Stream::kOutput;
  std::string text;
};
using ChildRecord =
    std::variant<StageRecord, ActivityRecord, VerdictRecord, ExitRecord, OutputRecord>;

// One record framed with `token`, as it goes on the channel.
std::string encodeRecord(const std::string& token, const ChildRecord& record);

// What the parent read: the last of each kind (the first verdict), whole
// records only. A record of a known kind with fields that do not parse is
// damaged and counted, never half taken.
struct ChildReport {
  std::optional<StageRecord> stage;
  std::optional<ActivityRecord> activity;
  std::optional<VerdictRecord> verdict;
  std::optional<ExitRecord> exit;
  std::string printed;  // the output records' text, its last 64 KiB, when no one took them
  std::size_t damagedRecords = 0;
  std::size_t foreignBytes = 0;  // bytes outside any record of the token
};
ChildReport readReport(const std::string& channel, const std::string& token);

using OutputTaker = std::function<void(const OutputRecord&)>;

// The parent's reading of a channel as it arrives: each whole record at
// the front taken (output handed to `takeOutput` at once, or kept in
// `printed`) and removed from the channel. Only output goes uncounted:
// false once more than `limit` bytes of other records, foreign bytes and
// an unfinished record have come, which is a flood.
class ReportReader {
 public:
  ReportReader(std::string token, std::size_t limit, OutputTaker takeOutput);
  bool take(std::string& channel, bool ended);
  const ChildReport& report() const { return report_; }
  // Whether the last record taken, output aside, was the entry into `stage`.
  bool lastEntered(const std::string& stage) const {
    return lastWasStage_ && report_.stage && report_.stage->stage == stage;
  }

 private:
  std::string token_;
  std::size_t limit_;
  OutputTaker takeOutput_;
  ChildReport report_;
  std::size_t counted_ = 0;
  bool lastWasStage_ = false;
};

// The child's side: sends `record` to the parent when this process is a
// job's child (JobChild::takeFromEnvironment), else does nothing.
void tellParent(const ChildRecord& record);
bool isJobChild();

struct ChildRequest {
  std::vector<std::string> args;  // after the program: "run", MODULE, ...
  std::string program;            // "": this program
  std::string preload;            // a library the child preloads, or ""
  double timeoutSeconds = 0;      // 0: none
  // A limit of its own for loading the module: each time the child enters
  // `loadingStage` it may stay in it this long, not the whole timeout.
  double loadingSeconds = 0;  // 0: none
  std::string loadingStage;
  std::uint64_t memoryMb = 0;  // 0: no limit
  std::size_t channelLimit = 16u << 20;
  std::size_t noteBytes = 0;   // a page the child notes in (JobChild::note()); 0: none
  bool captureOutput = false;  // else the child writes to this one's standard output and error
  bool inheritInput = false;   // else its standard input is empty
  OutputTaker takeOutput;      // the child's output records as they come; unset: kept in printed
};

struct ChildEnd {
  JobEnd job;  // how the process ended, its note page and captured output
  ChildReport report;
  double timeoutSeconds = 0;  // the limits it ran with, as the description names them
  double loadingSeconds = 0;
  std::size_t channelLimit = 0;
};

ChildEnd runModhostChild(const ChildRequest& request);

// How the child ended, to follow its subject ("the check's process ", "the
// activation of Sel_All "): "exited with code 3 before it reported", "was
// killed by signal 11 (Segmentation fault)", "was still running after its
// time limit of 1 s and was ended (--timeout)", "stopped itself (...) and
// was ended", "wrote more than 1 MiB to modhost's report channel (...) and
// was ended", "could not be started: ...". A child that reported its own
// end is not described here: it finished.
std::string describeChildEnd(const ChildEnd& end);

}  // namespace modhost::process
