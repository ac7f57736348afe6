// What every check works with: the module (loaded on first use), the object
// and the selection scenarios made from it, and one way to run a server.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commands/validate/kit/check.h"
#include "commands/validate/kit/object_compare.h"
#include "commands/validate/kit/sweep_ledger.h"
#include "commands/validate/kit/sweep_points.h"
#include "host/host.h"
#include "loader/loaded_module.h"
#include "object/object.h"

namespace modhost::validate {

// The object with one choice of selection: only the selection is kept,
// the object being the context's.
struct Scenario {
  std::string name;  // "as given", "random 1", ...
  Selection selection;
};

// One activation and what surrounded it. Everything about the module's
// calls comes from the host's facts; the call log stays off.
struct ServerRun {
  Activation activation;
  const Scenario* scenario = nullptr;  // kept by the context
  // The object with the scenario's selection, as the run began, shared
  // with the runs of the same scenario.
  std::shared_ptr<const Object> beforeObject;
  // The object as the run left it; the context reuses it for a next run
  // once no ServerRun holds it.
  std::shared_ptr<const Object> afterObject;
  const Object& after() const { return *afterObject; }
  std::size_t foregroundLayer = 0;

  const Object& before() const { return *beforeObject; }
  // For a run kept only for its activation (facts, menus, result) while
  // others are made: the context may then reuse the objects it held, so that
  // a check holds one working copy of a large object, not two.
  void releaseObjects() {
    beforeObject.reset();
    afterObject.reset();
  }
  const HostFacts& facts() const { return activation.facts; }
  std::uint64_t count(HostOp op) const { return facts().callsOf(op); }
  // True when a scan returned nonzero: the command failed.
  bool scanFailed() const { return facts().scanFailed(); }
  bool beganEdit() const { return count(HostOp::kBeginEdit) > 0; }
  std::uint64_t hostCalls() const { return facts().hostCalls(); }
  // "3 host calls: globalLookup 1, beginEdit 1, ..." for messages.
  std::string callSummary() const { return facts().callSummary(); }
  std::string faultSummary() const;  // the faults joined by "; ", or "none"
};

using Configure = std::function<void(HostSettings&)>;

class CheckContext {
 public:
  CheckContext(std::string modulePath, Object object, std::uint32_t seed);
  ~CheckContext();

  const std::string& modulePath() const { return modulePath_; }
  std::uint32_t seed() const { return seed_; }
  // The object as given, then variants with selections drawn from the seed
  // and one with nothing selected. Each scenario's object is made for its
  // runs and shared by them while any holds it: a large object is not held
  // once per scenario.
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
  // Told what each activation is about to run and its place in the seed's
  // order (SweepLedger), when either differs from the one before: a check's
  // process passes them on, so that a crash names the activation and the
  // shares of a check can tell which fault came first.
  using ActivityListener = std::function<void(const std::string& activity, std::uint64_t place)>;
  void onActivation(ActivityListener listener) { listener_ = std::move(listener); }
  // The fault the next activations run with, for that report ("" for none).
  void setFault(std::string fault) { fault_ = std::move(fault); }

  // How many positions each fault sweep tries, and the sweeps of this check
  // in the seed's order.
  const SweepPlan& sweepPlan() const { return sweepPlan_; }
  void setSweepPlan(const SweepPlan& plan) { sweepPlan_ = plan; }
  SweepLedger& sweeps() { return sweeps_; }
  // "fault sweeps tried 256 of 3492 positions", or "" when none ran.
  std::string sweepSummary() const;
  // The sweeps' positions and the activations, as numbers, for the whole
  // check whatever share of it this process runs: the activations outside
  // sweep positions and one for each position counted.
  CheckOutcome::Tally tally() const;

  // This process's share of a check's sweep positions: the i-th of every
  // `count` (0 of 1: all of them).
  struct Share {
    std::uint64_t index = 0, count = 1;
  };
  void setShare(Share share) { share_ = share; }
  const Share& share() const { return share_; }

 private:
  std::size_t runs_ = 0, positionRuns_ = 0;
  SweepPlan sweepPlan_;
  SweepLedger sweeps_;
  Share share_;
  ActivityListener listener_;
  std::string lastActivity_;
  std::uint64_t lastPlace_ = 0;
  std::string fault_;
  std::string modulePath_;
  // The object, with the selection of the scenario `current_`: each
  // scenario's runs begin on it, and while none holds it, it takes the
  // next scenario's selection in place.
  std::shared_ptr<Object> object_;
  std::uint32_t seed_;
  const Scenario* current_ = nullptr;
  std::vector<Scenario> scenarios_;
  std::shared_ptr<const Object> beforeObjectOf(const Scenario& scenario);
  // The objects runs are made on: one that no ServerRun holds is reused,
  // its selection put back, since a fresh copy of a large object costs
  // more than the run itself (its pages are new each time).
  std::vector<std::shared_ptr<Object>> working_;
  std::unique_ptr<LoadedModule> module_;
  std::string loadError_;
  bool loadTried_ = false;
};

// Runs `check` (a shareable one after its plan pass) and gives its outcome
// with the sweeps' summary and tally, and for a pass without a note of its
// own, "N activations".
CheckOutcome runCheck(const Check& check, CheckContext& context);

// "8 fault sweeps tried 44 of 44 positions (at most 256 each, seed 1)", or
// "" when none ran.
std::string sweepSummaryOf(const CheckOutcome::Tally& tally, const SweepPlan& plan);

// "server NAME on OBJECT-SCENARIO" for messages.
std::string where(const ServerInfo& server, const Scenario& scenario);

}  // namespace modhost::validate
