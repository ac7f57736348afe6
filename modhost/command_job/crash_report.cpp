#include "command_job/crash_report.h"

#include <sstream>

#include "command_line/exit_codes.h"
#include "console/json_writer.h"
#include "console/message_prefix.h"

namespace modhost::cli {

namespace {

bool afterActivation(const CrashFacts& facts) {
  return facts.stage == ModuleStage::kActivation || facts.stage == ModuleStage::kShutdown;
}

}  // namespace

std::string crashReport(const CrashFacts& facts) {
  const std::string crash = std::string(messagePrefix()) + "crash: ";
  std::string text = crash;
  if (!facts.stage) {
    text += "modhost's process " + facts.how + " before it reached the module\n";
  } else {
    switch (*facts.stage) {
      case ModuleStage::kLoading:
        text += "the process loading the module " + facts.what + " (the system loader, or the " +
                "module's initialisers) " + facts.how + "\n";
        break;
      case ModuleStage::kStartup:
        text += "the start-up of the module " + facts.what + " " + facts.how + "\n";
        break;
      case ModuleStage::kActivation:
        text += "the activation of " + facts.what + " " + facts.how + "; " + facts.command.lost +
                " is not reported\n";
        break;
      case ModuleStage::kShutdown:
        text += "the shut-down of the module " + facts.what + " " + facts.how + ", after " +
                facts.command.work + "; " + facts.command.lost + " is not reported\n";
        break;
    }
  }
  if (!facts.guardHit.empty()) text += crash + facts.guardHit + "\n";
  if (afterActivation(facts) && facts.command.hostCalls) {
    if (facts.lastCall.empty())
      text += crash + "the module made no host call before it\n";
    else
      text += crash + "last host call (" + std::to_string(facts.calls) +
              (facts.calls == 1 ? " call" : " calls") + " made): " + facts.lastCall + "\n";
  }
  text += crash + "rerun with --in-process under a debugger to see where\n";
  return text;
}

std::string crashJson(const CrashFacts& facts) {
  std::ostringstream out;
  JsonWriter json(out);
  json.beginObject();
  json.key("crash").beginObject();
  json.key("stage");
  if (facts.stage)
    json.value(std::string(stageName(*facts.stage)));
  else
    json.null();
  json.member("what", facts.what);
  json.member("how", facts.how);
  json.key("lastCall");
  if (facts.lastCall.empty())
    json.null();
  else
    json.value(facts.lastCall);
  json.member("calls", std::size_t(facts.calls));
  json.key("guardedRecord");
  if (facts.guardHit.empty())
    json.null();
  else
    json.value(facts.guardHit);
  json.endObject();
  json.member("exitCode", std::size_t(crashExitCode(facts)));
  json.endObject();
  return out.str();
}

int crashExitCode(const CrashFacts& facts) {
  return afterActivation(facts) ? kExitModuleFault : kExitLoad;
}

}  // namespace modhost::cli
