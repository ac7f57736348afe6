#include "command_job/command_job.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "command_job/child_output.h"
#include "command_job/crash_report.h"
#include "command_line/exit_codes.h"
#include "process/image_text.h"
#include "process/job_child.h"
#include "process/modhost_child.h"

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

// The last call as the child noted it, read without trusting its pointers.
std::string lastCallOf(const std::string& page, std::uint64_t& calls) {
  LastCallNote note;
  if (page.size() < sizeof note) return "";
  std::memcpy(static_cast<void*>(&note), page.data(), sizeof note);
  calls = note.calls;
  if (note.length > sizeof note.text) note.length = sizeof note.text;
  std::string name;
  if (!note.described && note.op != nullptr) {
    name = process::imageText(reinterpret_cast<std::uintptr_t>(note.op) - note.imageBase);
    note.op = name.empty() ? nullptr : name.c_str();
    if (note.op == nullptr) return calls > 0 ? "(not legible: the note was overwritten)" : "";
  }
  return note.describe();
}

}  // namespace

int runCommandInJob(const std::string& command, const std::vector<std::string>& args, Streams& io,
                    const CommandJob& settings) {
  process::ChildRequest request;
  request.args = {command};
  request.args.insert(request.args.end(), args.begin(), args.end());
  request.channelLimit = kChannelLimit;
  request.noteBytes = sizeof(LastCallNote);
  request.inheritInput = settings.interactive;
  request.timeoutSeconds = settings.timeoutSeconds;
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
    io.err << "modhost: note: the process that ran the module wrote to its own standard output "
              "or error:\n"
           << job.output;
    if (job.output.back() != '\n') io.err << '\n';
  }
  if (job.how == process::JobEnd::How::kNotStarted) {
    io.err << "modhost: the process that runs the module " << process::describeChildEnd(end)
           << "; run with --in-process to use this one\n";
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
  facts.lastCall = lastCallOf(job.note, facts.calls);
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
}

void enterActivation(const std::string& what) { enterModuleStage(ModuleStage::kActivation, what); }

}  // namespace modhost::cli
