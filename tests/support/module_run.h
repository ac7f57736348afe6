// Runs the real module's servers through the host, the way Modeler does.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/host.h"
#include "loader/loaded_module.h"
#include "object/object.h"
#include "object/object_builder.h"
#include "quorlex/mesh_records.h"
#include "quorlex/module_descriptor.h"
#include "quorlex/server_names.h"

namespace quorlex_test {

// The built pluginServer module, loaded once for the test program.
const modhost::LoadedModule& moduleUnderTest();
const modhost::ServerInfo& serverNamed(const std::string& name);

// One object and a host over it.
class ModuleRun {
 public:
  explicit ModuleRun(modhost::Object object);

  modhost::Activation run(const std::string& server,
                          const modhost::ActivationRequest& request = {});

  modhost::Host& host() { return *host_; }
  modhost::HostSettings& settings() { return host_->settings(); }
  const modhost::CallLog& calls() { return host_->calls(); }
  modhost::Layer& layer() { return host_->foregroundLayer(); }
  std::vector<std::uint32_t> selectedPoints();
  std::vector<std::uint32_t> selectedPolygons();
  // The indices in the log's calls of `op`, read from their first argument.
  std::vector<std::uint32_t> indicesOf(const std::string& op);

 private:
  std::unique_ptr<modhost::Object> object_;
  std::unique_ptr<modhost::Host> host_;
};

// A "CommandSequence" server written by a test, to drive the host with
// behaviour that the real module does not have.
modhost::ServerInfo commandServer(const char* name, quorlex::ActivateFunc activate);
// Begins the mesh edit of a "CommandSequence" activation the way the module
// does (quorlex::kEditBeginArg0, kEditBeginArg1, kEditBeginMode).
quorlex::MeshEdit* beginCommandEdit(void* local);

// A row of `count` quads over 2 * (count + 1) points; the listed polygons
// selected.
modhost::Object quadStrip(std::uint32_t count, std::vector<std::uint32_t> selected = {});
// The shared cube (object/cube.h) in layer 0: 8 points, 6 quads, with
// surfaces, parts and three selection sets "Top" {4,5,6,7}, "NegZ"
// {0,1,4,5}, "Diagonal" {0,2,6}.
modhost::ObjectBuilder cubeBuilder();

// The servers under test, named for what they do.
inline constexpr const char* kOdd = quorlex::kEveryOtherPolyOddServer;
inline constexpr const char* kEven = quorlex::kEveryOtherPolyEvenServer;
inline constexpr const char* kPointsOfPolygons = quorlex::kPolygonsOfPointsServer;
inline constexpr const char* kPolygonsOfPoints = quorlex::kPointsOfPolygonsServer;
inline constexpr const char* kWithSurface = quorlex::kWithSurfaceServer;
inline constexpr const char* kWithPart = quorlex::kWithPartServer;
inline constexpr const char* kWithSelectionSet = quorlex::kWithSelectionSetServer;
inline constexpr const char* kAbout = quorlex::kAboutServer;

}  // namespace quorlex_test
