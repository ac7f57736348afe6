// `modhost run MODULE SERVER [OBJECT]`: one activation on the object's
// foreground layer, with the starting selection and the menu answers given.
#include "commands/run/run_command.h"

#include <memory>

#include "command_job/command_job.h"
#include "command_line/cli_error.h"
#include "commands/run/menu_answers.h"
#include "commands/run/run_options.h"
#include "commands/run/run_outcome.h"
#include "commands/run/run_page.h"
#include "commands/run/run_view.h"
#include "console/activity.h"
#include "console/message_prefix.h"
#include "inputs/module_input.h"
#include "inputs/object_input.h"
#include "output/output_file.h"
#include "panel/panel_features.h"
#include "process/job_child.h"
#include "selection/layer_choice.h"

namespace modhost::cli {

namespace {

// The files the run reads, which no output may replace.
std::vector<std::string> inputFiles(const RunOptions& options) {
  std::vector<std::string> inputs = {options.modulePath};
  if (options.objectPath) inputs.push_back(*options.objectPath);
  return inputs;
}

// The drawing of the panel drawn last, as a PNG file; the error otherwise.
std::optional<std::string> savePanelImage(Host& host, const std::string& path,
                                          const std::vector<std::string>& inputs) {
  const PanelState* panel = host.panels().lastDrawnPanel();
  if (panel == nullptr)
    return "--png " + path +
           ": the server drew no panel, so there is no image to write; use --png with "
           "a server that opens a panel, such as KZ-R_AboutQuorlex";
  std::string error;
  if (!PanelService::savePng(*panel, path, &error, inputs)) return "--png " + path + ": " + error;
  return std::nullopt;
}

// The server, its class and version and the object, as a crash report names
// the activation.
std::string describeActivation(const RunOutcome& outcome) {
  return outcome.server + " (" + outcome.serverClass + ", version " +
         std::to_string(outcome.version) + (outcome.local ? "" : ", no local record") + ") on " +
         (outcome.objectPath ? *outcome.objectPath : "the empty object") + ", layer " +
         std::to_string(outcome.layerNumber);
}

// The activation and everything reported after it.
int activateAndReport(Host& host, std::unique_ptr<LoadedModule>& module, const ServerInfo& server,
                      const RunOptions& options, const std::optional<RunView>& view,
                      const std::optional<RunPage>& page, RunOutcome& outcome, Streams& report) {
  Activity running("running " + outcome.server);
  enterActivation(describeActivation(outcome));
  MenuAnswers answers(options.menuChoices, report.inIsTerminal, report.in, report.err);
  host.settings().menuPrompt = [&answers](const MenuShown& menu) { return answers.answer(menu); };
  ActivationRequest request;
  request.version = outcome.version;
  request.local = options.noLocal ? LocalRecord::kNull : LocalRecord::kForClass;
  outcome.activation = host.activate(server, request);
  // The module is shut down before the report, so that a call it makes from
  // there, outside any activation, is reported with the rest.
  module.reset();
  outcome.activation.facts = host.facts();
  outcome.activation.editErrors = host.facts().editErrors;
  outcome.activation.faults = host.facts().faultMessages();

  if (options.trace)
    for (const HostCall& call : host.calls().calls()) report.err << call.toString() << '\n';
  auto reportFaults = [&] {
    for (const std::string& fault : outcome.activation.faults)
      report.err << messagePrefix() << "fault: " << fault << '\n';
  };
  if (answers.error()) {
    // The menu was closed without a choice, which changes nothing, and no
    // outcome is reported: the run stops as a usage error.
    reportFaults();
    throw usageError(*answers.error() + "; the object was left unchanged");
  }
  if (answers.unused() > 0)
    report.err << messagePrefix() << "warning: " << answers.unused() << " --menu-choice "
               << (answers.unused() == 1 ? "answer" : "answers")
               << " left over: the server deployed fewer menus\n";

  if (host.panels().keysLeft() > 0)
    report.err << messagePrefix() << "warning: " << host.panels().keysLeft() << " --keys "
               << (host.panels().keysLeft() == 1 ? "key" : "keys")
               << " left over: no open panel took them\n";

  // A panel without its text is no picture of the panel: an error, not a
  // note (the module's fault, if any, decides the exit code).
  if (host.panels().lastDrawnPanel() != nullptr && !host.panels().fontError().empty()) {
    reportFaults();
    throw CliError(outcome.activation.faulted() ? kExitModuleFault : kExitLoad,
                   "the panel's text cannot be drawn: " + host.panels().fontError());
  }
  outcome.after = selectionOf(host.foregroundLayer());
  if (options.png) {
    if (auto error = savePanelImage(host, *options.png, inputFiles(options))) {
      // The module's fault comes first, and decides the exit code.
      reportFaults();
      throw CliError(outcome.activation.faulted() ? kExitModuleFault : kExitUsage, *error);
    }
  }
  outcome.png = options.png;
  if (view) {
    try {
      view->finish(host.foregroundLayer(), outcome);
    } catch (const CliError& error) {
      reportFaults();
      throw CliError(outcome.activation.faulted() ? kExitModuleFault : error.code(), error.what());
    }
  }
  outcome.view = options.view;
  if (page) {
    try {
      page->finish(host.foregroundLayer(), outcome);
    } catch (const CliError& error) {
      reportFaults();
      throw CliError(outcome.activation.faulted() ? kExitModuleFault : error.code(), error.what());
    }
  }
  outcome.html = options.html;
  if (options.json)
    printRunJson(report.out, outcome);
  else
    printRunPlain(report.out, outcome);
  return outcome.activation.faulted() ? kExitModuleFault : kExitOk;
}

}  // namespace

int runRun(const CommandLine& line, Streams& io) {
  RunOptions options = readRunOptions(line);
  if (!options.inProcess && process::JobChild::current() == nullptr)
    return runCommandInJob(
        "run", line.words, io,
        {options.timeoutSeconds, true, options.json, options.loadingSeconds, CommandStages{}});
  if (line.has("png") && !kPngAvailable) throw usageError(std::string("--png: ") + kNoPngMessage);
  std::vector<OutputRequest> outputs;
  if (options.png) outputs.push_back({"--png", *options.png});
  if (options.view) outputs.push_back({"--view", *options.view});
  if (options.html) outputs.push_back({"--html", *options.html});
  if (auto problem = checkOutputs(outputs, inputFiles(options))) throw usageError(*problem);

  std::unique_ptr<LoadedModule> module = loadModule(options.modulePath);
  const ServerInfo& server = findServer(*module, options.serverName);
  Object object = options.objectPath ? loadObjectFile(*options.objectPath, io.err) : emptyObject();
  std::size_t layerIndex = chooseLayer(object, options.objectPath, options.layerNumber);
  Layer& layer = object.layers[layerIndex];
  applySelection(object, layer, options.selectPoints, options.selectPolygons);

  RunOutcome outcome;
  outcome.server = server.name;
  outcome.serverClass = server.serverClass;
  outcome.version = options.version.value_or(server.classVersion());
  outcome.local = !options.noLocal;
  outcome.objectPath = options.objectPath;
  outcome.layerNumber = layer.number;
  outcome.layerName = layer.name;
  outcome.before = SavedSelection::of(layer);
  std::optional<RunView> view;
  if (options.view) view.emplace(layer, *options.view, inputFiles(options));
  std::optional<RunPage> page;
  if (options.html) page.emplace(object, layer, *options.html, inputFiles(options));

  Host host(object);
  // The log costs far more than the calls it records: kept only for --trace.
  host.calls().setEnabled(options.trace);
  host.settings().foregroundLayer = layerIndex;
  host.settings().guard = options.guard;
  host.panels().setKeys(options.keys);
  noteCallsForParent(host.calls());
  return activateAndReport(host, module, server, options, view, page, outcome, io);
}

}  // namespace modhost::cli
