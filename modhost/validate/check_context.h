// What every check works with: the module (loaded on first use), the object
// and the selection scenarios made from it, and one way to run a server.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/host.h"
#include "loader/loaded_module.h"
#include "object/object.h"

namespace modhost::validate {

// The object with one choice of selection.
struct Scenario {
  std::string name;  // "as given", "random 1", ...
  Object object;
};

// One activation and what surrounded it.
struct ServerRun {
  Activation activation;
  Object before;
  Object after;
  std::vector<HostCall> calls;
  std::uint64_t scanElements = 0;  // elements the scans delivered
  std::uint64_t selectCalls = 0;   // select calls the host counted
  std::size_t foregroundLayer = 0;

  std::size_t count(const std::string& op) const;
  // True when a scan returned nonzero: the command failed.
  bool scanFailed() const;
  bool beganEdit() const { return count("beginEdit") > 0; }
  // Host calls other than the activation's own entry and return.
  std::size_t hostCalls() const;
  // "activate(...), beginEdit(...) -> null, ..." for messages; at most `limit` calls.
  std::string callSummary(std::size_t limit = 8) const;
  std::string faultSummary() const;  // the faults joined by "; ", or "none"
};

using Configure = std::function<void(HostSettings&)>;

class CheckContext {
 public:
  CheckContext(std::string modulePath, Object object, std::uint32_t seed);
  ~CheckContext();

  const std::string& modulePath() const { return modulePath_; }
  std::uint32_t seed() const { return seed_; }
  const Object& object() const { return object_; }
  // The object as given, then variants with selections drawn from the seed
  // and one with nothing selected.
  const std::vector<Scenario>& scenarios() const { return scenarios_; }

  // The module, loaded on first use; null with `error` set when it does
  // not load.
  const LoadedModule* module(std::string& error);
  // The module when it loads and its image in memory can be located (what
  // the allocator shim needs to count its allocations); otherwise null with
  // `why` saying which of the two failed.
  const LoadedModule* moduleWithImage(std::string& why);
  // Shuts the module down and unloads it; module() loads it again.
  void unloadModule();

  // Runs `server` once on a copy of `scenario`'s object. Menus get the last
  // item unless `configure` says otherwise.
  ServerRun run(const ServerInfo& server, const Scenario& scenario, const Configure& configure = {},
                const ActivationRequest& request = {});
  // Activations run so far.
  std::size_t runs() const { return runs_; }
  // Told what each activation is about to run, when it differs from the
  // one before: a check's process passes it on, so that a crash names it.
  void onActivation(std::function<void(const std::string&)> listener) {
    listener_ = std::move(listener);
  }
  // The fault the next activations run with, for that report ("" for none).
  void setFault(std::string fault) { fault_ = std::move(fault); }

 private:
  std::size_t runs_ = 0;
  std::function<void(const std::string&)> listener_;
  std::string lastActivity_;
  std::string fault_;
  std::string modulePath_;
  Object object_;
  std::uint32_t seed_;
  std::vector<Scenario> scenarios_;
  std::unique_ptr<LoadedModule> module_;
  std::string loadError_;
  bool loadTried_ = false;
};

// "server NAME on OBJECT-SCENARIO" for messages.
std::string where(const ServerInfo& server, const Scenario& scenario);

}  // namespace modhost::validate
