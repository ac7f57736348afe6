#include "support/about_run.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace quorlex_test {

std::vector<std::uint8_t> logoSourceBytes() {
  std::ifstream in(QUORLEX_LOGO_PPM, std::ios::binary);
  std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), {});
  const std::string header = "P6\n100 200\n255\n";
  if (file.size() != header.size() + 60000 ||
      std::memcmp(file.data(), header.data(), header.size()) != 0) {
    throw std::runtime_error("unexpected logo source " QUORLEX_LOGO_PPM);
  }
  return {file.begin() + static_cast<long>(header.size()), file.end()};
}

AboutRun::AboutRun(modhost::PanelSettings settings) : run_(quadStrip(1)) {
  panels().settings() = std::move(settings);
}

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

std::vector<modhost::PanelCall> AboutRun::drawing(int n) {
  std::vector<modhost::PanelCall> calls;
  int seen = -1;
  bool inside = false;
  for (const modhost::PanelCall& call : run_.host().panels().calls()) {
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

std::vector<modhost::PanelCall> AboutRun::callsNamed(const std::string& operation) {
  return named(run_.host().panels().calls(), operation);
}

std::vector<modhost::PanelCall> named(const std::vector<modhost::PanelCall>& calls,
                                      const std::string& operation) {
  std::vector<modhost::PanelCall> out;
  for (const modhost::PanelCall& call : calls) {
    if (call.operation == operation) out.push_back(call);
  }
  return out;
}

}  // namespace quorlex_test
