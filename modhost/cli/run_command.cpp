// `modhost run MODULE SERVER [OBJECT]`: one activation on the object's
// foreground layer, with the starting selection and the menu answers given.
#include <memory>

#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/help_text.h"
#include "cli/key_list.h"
#include "cli/layer_choice.h"
#include "cli/menu_answers.h"
#include "cli/module_input.h"
#include "cli/object_input.h"
#include "cli/run_options.h"
#include "cli/run_outcome.h"
#include "cli/run_view.h"
#include "panel/panel_features.h"

namespace modhost::cli {

namespace {

// The drawing of the panel drawn last, as a PNG file.
void savePanelImage(Host& host, const std::string& path) {
  const PanelState* panel = host.panels().lastDrawnPanel();
  if (panel == nullptr)
    throw usageError("--png " + path +
                     ": the server drew no panel, so there is no image to write; use --png with "
                     "a server that opens a panel, such as KZ-R_AboutQuorlex");
  std::string error;
  if (!PanelService::savePng(*panel, path, &error))
    throw usageError("--png " + path + ": " + error +
                     "; give a file in a directory that exists and is writable");
}

}  // namespace

int runCommand(const std::vector<std::string>& args, Streams& io) {
  const CommandDoc& doc = commandDoc("run");
  CommandLine line = parseCommandLine(args, doc);
  if (line.help) {
    io.out << commandHelp(doc);
    return kExitOk;
  }
  for (const std::string& notice : line.notices) io.err << "modhost: note: " << notice << '\n';
  RunOptions options = readRunOptions(line);
  if (line.has("png") && !kPngAvailable) throw usageError(std::string("--png: ") + kNoPngMessage);
  std::vector<int> keys;
  if (options.keys) {
    KeyListResult list = parseKeyList(*options.keys);
    if (list.error) throw usageError("--keys: " + *list.error);
    keys = std::move(list.keys);
  }

  std::unique_ptr<LoadedModule> module = loadModule(options.modulePath);
  const ServerInfo& server = findServer(*module, options.serverName);
  Object object = options.objectPath ? loadObjectFile(*options.objectPath, io.err) : emptyObject();
  std::size_t layerIndex = chooseLayer(object, options.objectPath, options.layerNumber);
  Layer& layer = object.layers[layerIndex];
  applySelection(layer, options.selectPoints, options.selectPolygons);

  RunOutcome outcome;
  outcome.server = server.name;
  outcome.serverClass = server.serverClass;
  outcome.version = options.version.value_or(server.classVersion());
  outcome.local = !options.noLocal;
  outcome.objectPath = options.objectPath;
  outcome.layerNumber = layer.number;
  outcome.layerName = layer.name;
  outcome.before = selectionOf(layer);
  std::optional<RunView> view;
  if (options.view) {
    std::vector<std::string> inputs = {options.modulePath};
    if (options.objectPath) inputs.push_back(*options.objectPath);
    view.emplace(layer, *options.view, std::move(inputs));
  }

  Host host(object);
  // The log costs far more than the calls it records: kept only for --trace.
  host.calls().setEnabled(options.trace);
  host.settings().foregroundLayer = layerIndex;
  host.panels().setKeys(keys);
  MenuAnswers answers(options.menuChoices, io.inIsTerminal, io.in, io.err);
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
    for (const HostCall& call : host.calls().calls()) io.err << call.toString() << '\n';
  if (answers.error()) {
    // The menu was closed without a choice, which changes nothing, and no
    // outcome is reported: the run stops as a usage error.
    for (const std::string& fault : outcome.activation.faults)
      io.err << "modhost: fault: " << fault << '\n';
    throw usageError(*answers.error() + "; the object was left unchanged");
  }
  if (answers.unused() > 0)
    io.err << "modhost: warning: " << answers.unused() << " --menu-choice "
           << (answers.unused() == 1 ? "answer" : "answers")
           << " left over: the server deployed fewer menus\n";

  if (host.panels().keysLeft() > 0)
    io.err << "modhost: warning: " << host.panels().keysLeft() << " --keys "
           << (host.panels().keysLeft() == 1 ? "key" : "keys")
           << " left over: no open panel took them\n";

  if (host.panels().lastDrawnPanel() != nullptr && !kPanelTextAvailable)
    io.err << "modhost: note: " << kNoPanelTextMessage << '\n';
  outcome.after = selectionOf(host.foregroundLayer());
  if (options.png) savePanelImage(host, *options.png);
  outcome.png = options.png;
  if (view) view->finish(host.foregroundLayer(), outcome);
  outcome.view = options.view;
  if (options.json)
    printRunJson(io.out, outcome);
  else
    printRunPlain(io.out, outcome);
  return outcome.activation.faulted() ? kExitModuleFault : kExitOk;
}

}  // namespace modhost::cli
