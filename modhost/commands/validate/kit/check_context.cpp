#include "commands/validate/kit/check_context.h"

#include <random>

#include "command_job/command_job.h"
#include "commands/validate/kit/descriptor_layout.h"

namespace modhost::validate {

namespace {

// The same draws from the seed, in the same order, as when every scenario
// was a whole copy of the object.
std::vector<Scenario> makeScenarios(const Object& object, std::uint32_t seed) {
  std::vector<Scenario> scenarios;
  scenarios.push_back({"the object as given", Selection::of(object)});
  std::mt19937 random(seed);
  for (int variant = 1; variant <= 2; ++variant) {
    Scenario scenario{
        "random selection " + std::to_string(variant) + " (seed " + std::to_string(seed) + ")", {}};
    for (const Layer& layer : object.layers) {
      std::vector<std::uint8_t>& points =
          scenario.selection.points.emplace_back(layer.pointCount());
      for (std::uint8_t& flag : points) flag = random() % 2 == 0 ? 1 : 0;
      std::vector<std::uint8_t>& polygons =
          scenario.selection.polygons.emplace_back(layer.polygonCount());
      for (std::uint8_t& flag : polygons) flag = random() % 2 == 0 ? 1 : 0;
    }
    scenarios.push_back(std::move(scenario));
  }
  Scenario none{"nothing selected", {}};
  for (const Layer& layer : object.layers) {
    none.selection.points.emplace_back(layer.pointCount(), 0);
    none.selection.polygons.emplace_back(layer.polygonCount(), 0);
  }
  scenarios.push_back(std::move(none));
  return scenarios;
}

}  // namespace

std::string ServerRun::faultSummary() const {
  if (activation.faults.empty()) return "none";
  std::string text;
  for (const std::string& fault : activation.faults) text += (text.empty() ? "" : "; ") + fault;
  return text;
}

CheckContext::CheckContext(std::string modulePath, Object object, std::uint32_t seed)
    : modulePath_(std::move(modulePath)),
      object_(std::make_shared<Object>(std::move(object))),
      seed_(seed),
      scenarios_(makeScenarios(*object_, seed)) {
  current_ = &scenarios_.front();
}

CheckContext::~CheckContext() = default;

const LoadedModule* CheckContext::module(std::string& error) {
  if (!module_ && !loadTried_) {
    loadTried_ = true;
    // A descriptor of another layout would be read past its end.
    ModuleLibrary library;
    const void* descriptor =
        library.open(modulePath_) ? library.symbol(quorlex::kDescriptorSymbol) : nullptr;
    if (descriptor != nullptr && !descriptorLayoutProblem(library, descriptor).empty())
      loadError_ = "the descriptor's layout is not this host's (see descriptor-layout)";
    else
      module_ = LoadedModule::load(modulePath_, loadError_);
  }
  error = loadError_;
  return module_.get();
}

const LoadedModule* CheckContext::moduleWithImage(std::string& why) {
  std::string error;
  const LoadedModule* loaded = module(error);
  if (loaded == nullptr) {
    why = "the module does not load: " + error;
    return nullptr;
  }
  if (loaded->library().imageStart() == loaded->library().imageEnd()) {
    why = "the module's image cannot be located";
    return nullptr;
  }
  return loaded;
}

void CheckContext::unloadModule() {
  working_.clear();
  module_.reset();
  loadTried_ = false;
  loadError_.clear();
}

ServerRun CheckContext::run(const ServerInfo& server, const Scenario& scenario,
                            const Configure& configure, const ActivationRequest& request) {
  ++runs_;
  if (sweeps_.inPosition()) ++positionRuns_;
  if (listener_) {
    std::string activity = where(server, scenario);
    if (request.version) activity += ", version " + std::to_string(*request.version);
    if (request.local == LocalRecord::kNull) activity += ", null local record";
    if (!fault_.empty()) activity += ", with " + fault_;
    if (activity != lastActivity_ || sweeps_.place() != lastPlace_)
      listener_(activity, sweeps_.place());
    lastActivity_ = std::move(activity);
    lastPlace_ = sweeps_.place();
  }
  ServerRun outcome;
  outcome.scenario = &scenario;
  outcome.beforeObject = beforeObjectOf(scenario);
  const Object& before = *outcome.beforeObject;
  std::shared_ptr<Object> working;
  for (const std::shared_ptr<Object>& free : working_)
    if (free.use_count() == 1) {
      working = free;
      break;
    }
  if (working) {
    for (std::size_t l = 0; l < before.layers.size(); ++l)
      working->layers[l].copySelection(before.layers[l]);
  } else {
    working = std::make_shared<Object>(before);
    working_.push_back(working);
  }
  Object& object = *working;
  Host host(object);
  host.calls().setEnabled(false);
  cli::noteCallsForParent(host.calls());
  host.settings().menuPrompt = [](const MenuShown& menu) { return int(menu.items.size()) - 1; };
  if (configure) configure(host.settings());
  outcome.foregroundLayer = host.settings().foregroundLayer;
  outcome.activation = host.activate(server, request);
  outcome.afterObject = working;
  return outcome;
}

std::shared_ptr<const Object> CheckContext::beforeObjectOf(const Scenario& scenario) {
  if (current_ == &scenario) return object_;
  if (object_.use_count() > 1) {
    // A run of another scenario still holds the object: this one gets a
    // copy of its own.
    auto copy = std::make_shared<Object>(*object_);
    scenario.selection.applyTo(*copy);
    return copy;
  }
  scenario.selection.applyTo(*object_);
  current_ = &scenario;
  return object_;
}

CheckOutcome::Tally CheckContext::tally() const {
  return {runs_ - positionRuns_ + sweeps_.tried(), sweeps_.sweeps(), sweeps_.tried(),
          sweeps_.positions()};
}

std::string CheckContext::sweepSummary() const { return sweepSummaryOf(tally(), sweepPlan_); }

CheckOutcome runCheck(const Check& check, CheckContext& context) {
  if (check.shareable) {
    context.sweeps().beginPlan();
    check.run(context);
    context.sweeps().endPlan();
  }
  CheckOutcome outcome = check.run(context);
  outcome.tally = context.tally();
  if (outcome.ok() && outcome.message.empty() && outcome.tally.activations > 0)
    outcome.message = std::to_string(outcome.tally.activations) + " activations";
  outcome.sweeps = context.sweepSummary();
  return outcome;
}

std::string sweepSummaryOf(const CheckOutcome::Tally& tally, const SweepPlan& plan) {
  if (tally.sweeps == 0) return "";
  std::string text = std::to_string(tally.sweeps) +
                     (tally.sweeps == 1 ? " fault sweep" : " fault sweeps") + " tried " +
                     std::to_string(tally.tried) + " of " + std::to_string(tally.positions) +
                     " positions";
  if (plan.exhaustive()) return text + " (exhaustive)";
  return text + " (at most " + std::to_string(*plan.points) + " each, seed " +
         std::to_string(plan.seed) + ")";
}

std::string where(const ServerInfo& server, const Scenario& scenario) {
  return server.name + " on " + scenario.name;
}

}  // namespace modhost::validate
