/*
 * Drives the About server and turns the host's call log back into typed panel calls. A run leaves
 * its outcome in the object and its calls in the host's log, which the query methods parse afresh
 * when asked. panelCalls keeps the panel operations and reads their printed arguments, and drawing
 * cuts that sequence at the host's own callback entries. runInActivation lets a test's function
 * take the server's place on the same host.
 */
#include "support/about_run.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>

namespace quorlex_test {

std::vector<std::uint8_t> logoSourceBytes() {
  std::ifstream in(QUORLEX_LOGO_PPM, std::ios::binary);
  std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), {});
  const std::string header = "P6\n100 200\n255\n";
  // 60000 is 100 x 200 pixels of three bytes. The size is compared first, so memcmp does not read
  // past the end of a short file; a file that did not open is empty and fails here too.
  if (file.size() != header.size() + 60000 ||
      std::memcmp(file.data(), header.data(), header.size()) != 0) {
    throw std::runtime_error("unexpected logo source " QUORLEX_LOGO_PPM);
  }
  return {file.begin() + static_cast<long>(header.size()), file.end()};
}

AboutRun::AboutRun(modhost::PanelSettings settings) : run_(quadStrip(1)) {
  panels().settings() = std::move(settings);
}

// Both branches set the state, so a run without services does not carry over into the next one on
// the same object.
int AboutRun::runAbout(int version, bool servicesGiven) {
  if (servicesGiven) {
    run_.settings().faults.missingGlobals.erase(quorlex::kPanelServicesName);
  } else {
    run_.settings().faults.missingGlobals.insert(quorlex::kPanelServicesName);
  }
  modhost::ActivationRequest request;
  request.version = version;
  outcome_ = run_.run(kAbout, request);
  return outcome_.result;
}

std::vector<std::string> AboutRun::lookups() {
  std::vector<std::string> names;
  for (const modhost::HostCall& call : run_.host().calls().of("globalLookup")) {
    std::string name = call.args.at(0);  // shown in quotes
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
      name = name.substr(1, name.size() - 2);
    names.push_back(name);
  }
  return names;
}

namespace {

bool isPanelOperation(const std::string& op) {
  static const std::set<std::string> kOperations = {
      "createPanel",  "destroyPanel",      "openPanel",         "handlePanelEvents",
      "closePanel",   "getPanelAttribute", "setPanelAttribute", "putPixelRGB",
      "fillRectRGB",  "measureText",       "printText",         "getDisplayInfo",
      "drawCallback", "keyCallback",       "hostClosesPanel"};
  return kOperations.count(op) != 0;
}

// The text of a quoted argument: \", \\ and \xNN undone.
std::string unquoted(const std::string& arg) {
  std::string text;
  // Leaves out the quotes at both ends. For \x41, i stands on the backslash, "41" is read as
  // hexadecimal 65, 'A', and i += 3 plus the loop's ++i lands behind the last digit.
  for (std::size_t i = 1; i + 1 < arg.size(); ++i) {
    if (arg[i] != '\\') {
      text += arg[i];
    } else if (arg[i + 1] == 'x') {
      text += static_cast<char>(std::stoi(arg.substr(i + 2, 2), nullptr, 16));
      i += 3;
    } else {
      text += arg[++i];
    }
  }
  return text;
}

bool readNumber(const std::string& text, std::int64_t& value) {
  if (text.empty()) return false;
  std::size_t end = 0;
  try {
    value = std::stoll(text, &end);
  } catch (const std::exception&) {
    return false;
  }
  // The whole text must be the number: "12" passes, "12 px" does not.
  return end == text.size();
}

}  // namespace

std::vector<PanelCall> panelCalls(const modhost::CallLog& log) {
  std::vector<PanelCall> calls;
  for (const modhost::HostCall& logged : log.calls()) {
    if (!isPanelOperation(logged.op)) continue;
    PanelCall call;
    call.operation = logged.op;
    // Arguments are told apart by their printed form, and other forms are dropped. Numbers keep
    // their order in `args`; a second quoted text would replace the first.
    for (const std::string& arg : logged.args) {
      std::int64_t value = 0;
      if (arg.starts_with("panel ")) {
        call.panel = std::stoi(arg.substr(6));
      } else if (arg.starts_with('"')) {
        call.text = unquoted(arg);
      } else if (readNumber(arg, value)) {
        call.args.push_back(value);
      }
    }
    readNumber(logged.result, call.result);
    calls.push_back(std::move(call));
  }
  return calls;
}

const modhost::Activation& AboutRun::runInActivation(
    std::function<void(quorlex::GlobalLookup)> body) {
  // The lambda captures nothing so that it can serve as an ActivateFunc, and reaches `body`
  // through this static. A body must therefore not call runInActivation itself: the inner call
  // would replace the running function and then clear it.
  static std::function<void(quorlex::GlobalLookup)> running;
  running = std::move(body);
  modhost::ServerInfo server =
      commandServer("inActivation", [](int, quorlex::GlobalLookup global, void*, void*) {
        running(global);
        return 0;
      });
  outcome_ = run_.host().activate(server);
  running = nullptr;
  return outcome_;
}

std::vector<PanelCall> AboutRun::drawing(int n) {
  std::vector<PanelCall> calls;
  int seen = -1;
  bool inside = false;
  for (const PanelCall& call : panelCalls()) {
    // The marker itself is left out. With n = 1, the first drawCallback makes `seen` 0, the second
    // makes it 1 and starts the collecting; an n beyond the last drawing gives an empty list.
    if (call.operation == "drawCallback") {
      ++seen;
      inside = seen == n;
      continue;
    }
    if (call.operation == "keyCallback" || call.operation == "hostClosesPanel") inside = false;
    if (inside) calls.push_back(call);
  }
  return calls;
}

int AboutRun::drawingCount() { return static_cast<int>(callsNamed("drawCallback").size()); }

std::vector<PanelCall> AboutRun::callsNamed(const std::string& operation) {
  return named(panelCalls(), operation);
}

std::vector<PanelCall> named(const std::vector<PanelCall>& calls, const std::string& operation) {
  std::vector<PanelCall> out;
  for (const PanelCall& call : calls) {
    if (call.operation == operation) out.push_back(call);
  }
  return out;
}

}  // namespace quorlex_test
