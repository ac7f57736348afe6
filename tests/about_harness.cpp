/*
 * Loads the module with dlopen, finds the About server in its descriptor and activates it against
 * a PanelService that records the calls. The global lookup is a plain function with no user
 * pointer, so a file-level pointer leads it to the running harness. The query methods then filter
 * the recorded calls.
 */
#include "about_harness.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "module/module_descriptor.h"

namespace modhost::testing {

namespace {

// Set only around activate. The lookup dereferences it untested, and only one harness can run at a
// time.
AboutHarness* activeHarness = nullptr;

}  // namespace

std::vector<std::uint8_t> logoSourceBytes() {
  std::ifstream in(QUORLEX_LOGO_PPM, std::ios::binary);
  std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), {});
  const std::string header = "P6\n100 200\n255\n";
  // The header takes 15 bytes and the pixels 100 * 200 * 3 = 60000. The size is tested first, so
  // memcmp never reads past a short file.
  if (file.size() != header.size() + 60000 ||
      std::memcmp(file.data(), header.data(), header.size()) != 0) {
    throw std::runtime_error("unexpected logo source " QUORLEX_LOGO_PPM);
  }
  return {file.begin() + static_cast<long>(header.size()), file.end()};
}

AboutHarness::AboutHarness(PanelSettings settings) : service_(std::move(settings)) {
  module_ = dlopen(QUORLEX_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
  if (module_ == nullptr) throw std::runtime_error(dlerror());
}

AboutHarness::~AboutHarness() {
  if (module_ != nullptr) dlclose(module_);
}

const void* AboutHarness::moduleSymbol() const {
  // The descriptor's own address serves as the address inside the module.
  return dlsym(module_, quorlex::kDescriptorSymbol);
}

void* AboutHarness::lookup(const char* name, int use) {
  AboutHarness& self = *activeHarness;
  // Recorded before the answer is decided, so refused names are listed too.
  self.lookups_.push_back(name);
  if (use != 0 || std::strcmp(name, quorlex::kPanelServicesName) != 0 || !self.servicesGiven_) {
    return nullptr;
  }
  return self.service_.record();
}

int AboutHarness::runAbout(int version, bool servicesGiven) {
  auto* descriptor =
      static_cast<const quorlex::ModDescriptor*>(dlsym(module_, quorlex::kDescriptorSymbol));
  if (descriptor == nullptr) throw std::runtime_error("no descriptor");
  const quorlex::ServerEntry* about = nullptr;
  for (const quorlex::ServerEntry* e = descriptor->servers; e->serverName != nullptr; ++e) {
    if (std::strcmp(e->serverName, "KZ-R_AboutQuorlex") == 0) about = e;
  }
  if (about == nullptr) throw std::runtime_error("no About server");
  servicesGiven_ = servicesGiven;
  activeHarness = this;
  int result = about->activate(version, &AboutHarness::lookup, nullptr, nullptr);
  activeHarness = nullptr;
  service_.checkAllDestroyed();
  return result;
}

std::vector<PanelCall> AboutHarness::drawing(int n) const {
  std::vector<PanelCall> calls;
  // Starts at -1 so that the first drawCallback becomes drawing 0.
  int seen = -1;
  bool inside = false;
  for (const PanelCall& call : service_.calls()) {
    if (call.operation == "drawCallback") {
      ++seen;
      inside = seen == n;
      continue;
    }
    // A key or close event ends the drawing; later calls belong to none until the next
    // drawCallback.
    if (call.operation == "keyCallback" || call.operation == "hostClosesPanel") inside = false;
    if (inside) calls.push_back(call);
  }
  return calls;
}

int AboutHarness::drawingCount() const {
  return static_cast<int>(callsNamed("drawCallback").size());
}

std::vector<PanelCall> AboutHarness::callsNamed(const std::string& operation) const {
  std::vector<PanelCall> calls;
  for (const PanelCall& call : service_.calls()) {
    if (call.operation == operation) calls.push_back(call);
  }
  return calls;
}

}  // namespace modhost::testing
