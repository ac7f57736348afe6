#include "command_job/command_job.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "command_job/child_output.h"
#include "command_job/crash_report.h"
#include "command_line/exit_codes.h"
#include "console/message_prefix.h"
#include "process/image_text.h"
#include "process/job_child.h"
#include "process/modhost_child.h"
#include "records/handed_out.h"

namespace modhost::cli {

namespace {

// The child sends a few records; far more than that is a module writing to
// the channel.
constexpr std::size_t kChannelLimit = 1u << 20;

void sendStage(ModuleStage stage, const std::string& what) {
  flushOutputForParent();
  process::tellParent(process::StageRecord{stageName(stage), what});
}

std::optional<ModuleStage> stageNamed(const std::string& name) {
  for (ModuleStage stage : {ModuleStage::kLoading, ModuleStage::kStartup, ModuleStage::kActivation,
                            ModuleStage::kShutdown})
    if (name == stageName(stage)) return stage;
  return std::nullopt;
}

}  // namespace

CallNote readCallNote(const std::string& page) {
  CallNote read;
  LastCallNote note;
  if (page.size() < sizeof note) return read;
  std::memcpy(static_cast<void*>(&note), page.data(), sizeof note);
  read.calls = note.calls;
  if (note.guardHitLength > sizeof note.guardHit) note.guardHitLength = sizeof note.guardHit;
  read.guardHit.assign(note.guardHit, note.guardHitLength);
  if (note.length > sizeof note.text) note.length = sizeof note.text;
  std::string name;
  if (!note.described && note.op != nullptr) {
    name = process::imageText(reinterpret_cast<std::uintptr_t>(note.op) - note.imageBase);
    note.op = name.empty() ? nullptr : name.c_str();
    if (note.op == nullptr) {
      if (read.calls > 0) read.lastCall = "(not legible: the note was overwritten)";
      read.withArguments = true;  // nothing to add to that
      return read;
    }
  }
  read.lastCall = note.describe();
  read.withArguments = note.described;
  return read;
}

std::size_t callNoteBytes() { return sizeof(LastCallNote); }

int runCommandInJob(const std::string& command, const std::vector<std::string>& args, Streams& io,
                    const CommandJob& settings) {
  process::ChildRequest request;
  request.args = {command};
  request.args.insert(request.args.end(), args.begin(), args.end());
  request.channelLimit = kChannelLimit;
  request.noteBytes = callNoteBytes();
  request.inheritInput = settings.interactive;
  request.timeoutSeconds = settings.timeoutSeconds;
  request.loadingSeconds = settings.loadingSeconds;
  request.loadingStage = stageName(ModuleStage::kLoading);
  request.captureOutput = true;
  // Printed here as it comes: a prompt before its answer is read, a long
  // report without being held whole. A failed write leaves the stream
  // failed, for the end of the command to report; the child runs on.
  request.takeOutput = [&io](const process::OutputRecord& output) {
    std::ostream& stream = output.stream == process::OutputRecord::Stream::kError ? io.err : io.out;
    stream << output.text;
    stream.flush();
  };
  io.out.flush();
  io.err.flush();
  std::fflush(nullptr);
  const process::ChildEnd end = process::runModhostChild(request);
  const process::JobEnd& job = end.job;
  if (!job.output.empty()) {
    // Not modhost's words, and said so: the module (or a library in its
    // process) wrote to the descriptors it was given.
    io.out.flush();
    io.err << messagePrefix()
           << "note: the process that ran the module wrote to its own standard output "
              "or error:\n"
           << job.output;
    if (job.output.back() != '\n') io.err << '\n';
  }
  if (job.how == process::JobEnd::How::kNotStarted) {
    io.err << messagePrefix() << "the process that runs the module "
           << process::describeChildEnd(end) << "; run with --in-process to use this one\n";
    return kExitLoad;
  }
  if (job.how == process::JobEnd::How::kExited && end.report.exit &&
      end.report.exit->code == job.code)
    return job.code >= kExitOk && job.code <= kExitLoad ? job.code : kExitLoad;
  CrashFacts facts;
  facts.command = settings.stages;
  if (end.report.stage) {
    facts.stage = stageNamed(end.report.stage->stage);
    facts.what = end.report.stage->subject;
  }
  facts.how = process::describeChildEnd(end);
  CallNote note = readCallNote(job.note);
  facts.lastCall = note.lastCall;
  if (!note.withArguments && !note.lastCall.empty())
    facts.lastCall += " (with --trace its arguments are recorded too)";
  facts.calls = note.calls;
  facts.guardHit = note.guardHit;
  io.out.flush();
  io.err << crashReport(facts);
  if (settings.json) io.out << crashJson(facts);
  return crashExitCode(facts);
}

void startJobChild() {
  if (!process::isJobChild()) return;
  observeModuleStages(sendStage);
  sendOutputToParent();
}

void endJobChild(int code) { process::tellParent(process::ExitRecord{code}); }

void noteCallsForParent(CallLog& log) {
  process::JobChild* job = process::JobChild::current();
  if (job == nullptr || job->note() == nullptr || job->noteBytes() < sizeof(LastCallNote)) return;
  auto* note = new (job->note()) LastCallNote{};
  note->imageBase = process::imageBase();
  log.setNote(note);
  reportGuardHitsIn(note->guardHit, sizeof note->guardHit, &note->guardHitLength);
}

void enterActivation(const std::string& what) { enterModuleStage(ModuleStage::kActivation, what); }

}  // namespace modhost::cli
