#include "support/module_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "object/cube.h"

namespace quorlex_test {

// The static holds the module until the program ends. A failed load aborts the whole program; an
// exception would leave the static unset, and the next call would try the load again.
const modhost::LoadedModule& moduleUnderTest() {
  static std::unique_ptr<modhost::LoadedModule> module = [] {
    std::string error;
    auto loaded = modhost::LoadedModule::load(QUORLEX_MODULE_PATH, error);
    if (!loaded) {
      std::fprintf(stderr, "cannot load the module under test: %s\n", error.c_str());
      std::abort();
    }
    return loaded;
  }();
  return *module;
}

const modhost::ServerInfo& serverNamed(const std::string& name) {
  const modhost::ServerInfo* server = moduleUnderTest().server(name);
  if (server == nullptr) throw std::runtime_error("the module has no server " + name);
  return *server;
}

modhost::ServerInfo commandServer(const char* name, quorlex::ActivateFunc activate) {
  return {quorlex::kCommandSequenceClass, name, activate, {}};
}

quorlex::MeshEdit* beginCommandEdit(void* local) {
  // The cast is unchecked: `local` must come from a "CommandSequence" activation.
  return static_cast<quorlex::ModelerCommandContext*>(local)->beginEdit(
      quorlex::kEditBeginArg0, quorlex::kEditBeginArg1, quorlex::kEditBeginMode);
}

// The host is built over the object, so the order of the members matters: object_ is built first
// and destroyed last.
ModuleRun::ModuleRun(modhost::Object object)
    : object_(std::make_unique<modhost::Object>(std::move(object))),
      host_(std::make_unique<modhost::Host>(*object_)) {}

modhost::Activation ModuleRun::run(const std::string& server,
                                   const modhost::ActivationRequest& request) {
  return host_->activate(serverNamed(server), request);
}

std::vector<std::uint32_t> ModuleRun::selectedPoints() {
  std::vector<std::uint32_t> selected;
  for (std::uint32_t i = 0; i < layer().pointCount(); ++i)
    if (layer().pointSelected(i)) selected.push_back(i);
  return selected;
}

std::vector<std::uint32_t> ModuleRun::selectedPolygons() {
  std::vector<std::uint32_t> selected;
  for (std::uint32_t i = 0; i < layer().polygonCount(); ++i)
    if (layer().polygonSelected(i)) selected.push_back(i);
  return selected;
}

std::vector<std::uint32_t> ModuleRun::indicesOf(const std::string& op) {
  std::vector<std::uint32_t> indices;
  for (const modhost::HostCall& call : calls().of(op)) {
    const std::string& id = call.args.at(0);
    // Reads the number behind the first blank; without a blank, find gives npos, npos + 1 wraps to
    // 0 and the whole text is read.
    indices.push_back(std::uint32_t(std::stoul(id.substr(id.find(' ') + 1))));
  }
  return indices;
}

modhost::Object quadStrip(std::uint32_t count, std::vector<std::uint32_t> selected) {
  modhost::ObjectBuilder builder;
  builder.layer(0, "Strip");
  for (std::uint32_t i = 0; i <= count; ++i) {
    builder.point(float(i), 0, 0);
    builder.point(float(i), 1, 0);
  }
  // Points go in pairs, 2i at height 0 and 2i + 1 at height 1, so quad 1 is {2, 4, 5, 3} and
  // shares points 2 and 3 with quad 0.
  for (std::uint32_t i = 0; i < count; ++i)
    builder.polygon({2 * i, 2 * i + 2, 2 * i + 3, 2 * i + 1});
  modhost::Object object = builder.build();
  for (std::uint32_t polygon : selected) object.layers[0].setPolygonSelected(polygon, true);
  return object;
}

modhost::ObjectBuilder cubeBuilder() {
  modhost::ObjectBuilder b;
  b.layer(0, "Cube");
  modhost::addCube(b);
  return b;
}

}  // namespace quorlex_test
