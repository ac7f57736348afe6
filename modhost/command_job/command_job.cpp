#include "command_job/command_job.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "command_job/crash_report.h"
#include "command_line/exit_codes.h"
#include "process/channel.h"
#include "process/image_text.h"
#include "process/job.h"
#include "process/job_child.h"

namespace modhost::cli {

namespace {

constexpr char kStageRecord = 'S';
constexpr char kEndRecord = 'E';
// The child sends a few records; far more than that is a module writing to
// the channel.
constexpr std::size_t kChannelLimit = 1u << 20;

void sendStage(ModuleStage stage, const std::string& what) {
  if (process::JobChild* job = process::JobChild::current())
    job->send(kStageRecord, {stageName(stage), what});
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

std::string howItEnded(const process::JobEnd& end, const process::JobRequest& request) {
  if (end.how == process::JobEnd::How::kExited)
    return "ended its process with exit code " + std::to_string(end.code) +
           " before it could report";
  std::string how = process::describeEnd(end, request);
  if (end.how == process::JobEnd::How::kTimedOut) how += " (--timeout)";
  return how;
}

}  // namespace

int runCommandInJob(const std::string& command, const std::vector<std::string>& args, Streams& io,
                    const CommandJob& settings) {
  process::JobRequest request;
  request.args = {command};
  request.args.insert(request.args.end(), args.begin(), args.end());
  request.token = process::makeToken();
  request.channelLimit = kChannelLimit;
  request.noteBytes = sizeof(LastCallNote);
  request.inheritInput = settings.interactive;
  request.timeoutSeconds = settings.timeoutSeconds;
  io.out.flush();
  io.err.flush();
  std::fflush(nullptr);
  process::JobEnd end = process::runJob(request);
  if (end.how == process::JobEnd::How::kNotStarted) {
    io.err << "modhost: cannot start the process that runs the module: " << end.error
           << "; run with --in-process to use this one\n";
    return kExitLoad;
  }
  CrashFacts facts;
  std::optional<int> reported;
  for (const process::Record& record : process::readChannel(end.channel, request.token).records) {
    if (record.kind == kStageRecord && record.fields.size() == 2) {
      facts.stage = stageNamed(record.fields[0]);
      facts.what = record.fields[1];
    } else if (record.kind == kEndRecord && record.fields.size() == 1) {
      reported = std::atoi(record.fields[0].c_str());
    }
  }
  if (end.how == process::JobEnd::How::kExited && reported && *reported == end.code)
    return end.code >= kExitOk && end.code <= kExitLoad ? end.code : kExitLoad;
  facts.how = howItEnded(end, request);
  facts.lastCall = lastCallOf(end.note, facts.calls);
  io.out.flush();
  io.err << crashReport(facts);
  if (settings.json) io.out << crashJson(facts);
  return crashExitCode(facts);
}

void startJobChild() {
  if (process::JobChild::current() != nullptr) observeModuleStages(sendStage);
}

void endJobChild(int code) {
  if (process::JobChild* job = process::JobChild::current())
    job->send(kEndRecord, {std::to_string(code)});
}

void noteCallsForParent(CallLog& log) {
  process::JobChild* job = process::JobChild::current();
  if (job == nullptr || job->note() == nullptr || job->noteBytes() < sizeof(LastCallNote)) return;
  auto* note = new (job->note()) LastCallNote{};
  note->imageBase = process::imageBase();
  log.setNote(note);
}

void enterActivation(const std::string& what) { enterModuleStage(ModuleStage::kActivation, what); }

}  // namespace modhost::cli
