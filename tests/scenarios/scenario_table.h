// The shared table of `modhost run` scenarios (scenarios.json): what each
// runs and what it must give. The native suite runs them with build/modhost
// on the native module, the Wine suite with modhost.exe on the Windows
// module, so that both modules are held to the same cases.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace quorlex::test {

struct Scenario {
  std::string name;
  nlohmann::json entry;  // the table's entry, checked by loadScenarios
};

// Reads and checks the table; throws std::runtime_error naming the entry
// and the key at fault (an unknown key is a fault: it would be ignored).
std::vector<Scenario> loadScenarios(const std::string& tablePath);

// The arguments of modhost for one scenario: `run MODULE SERVER [OBJECT]
// [options] --json`, the object's path under `sourceDir`.
std::vector<std::string> runArguments(const Scenario& scenario, const std::string& modulePath,
                                      const std::string& sourceDir);

// Checks a run's exit code and its --json output against the scenario,
// through gtest's EXPECTs; `errors` is shown with any failure.
void expectOutcome(const Scenario& scenario, int exitCode, const std::string& output,
                   const std::string& errors);

// "0-4,10-14" or a JSON list, as ascending indices.
std::vector<long> indicesOf(const nlohmann::json& value);

void PrintTo(const Scenario& scenario, std::ostream* out);

// For INSTANTIATE_TEST_SUITE_P: the scenario's name.
std::string scenarioName(const ::testing::TestParamInfo<Scenario>& info);

}  // namespace quorlex::test
