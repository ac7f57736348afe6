// The validator on fixture modules that each break one rule: exactly the
// check for that rule fails (or crashes, for the modules that crash), every
// other one passes or is skipped, and the validator itself lives on to give
// the verdict. And our own module passes everything at the highest level.
// Built twice more by tests/win32, for the fixtures and the module as DLLs:
// the native modhost then hands each of them to modhost.exe under Wine.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#ifdef QUORLEX_WINDOWS_BITS
#include "wine_prefix.h"
#endif

namespace {

struct Validation {
  int exitCode = -1;
  std::string output;
  std::map<std::string, std::string> status;  // check id -> passed, failed, ...

  std::string lastLine() const {
    std::string text = output;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text.substr(text.rfind('\n') + 1);
  }
};

std::string shellQuote(const std::string& word) { return "'" + word + "'"; }

Validation validate(const std::string& module, const std::string& options = "") {
  std::string command =
      shellQuote(QUORLEX_MODHOST) + " validate " + shellQuote(module) + " --timeout 60 " + options;
  Validation result;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
    result.output.append(buffer, got);
  int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // "  STATUS   ID   description"
  std::istringstream lines(result.output);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string status, id;
    if (line.rfind("  ", 0) != 0 || !(words >> status >> id)) continue;
    if (status == "passed" || status == "failed" || status == "skipped" || status == "crashed")
      result.status[id] = status;
  }
  return result;
}

#ifndef QUORLEX_FIXTURE_SUFFIX
#define QUORLEX_FIXTURE_SUFFIX ".so"
#endif

std::string fixture(const std::string& name) {
  return std::string(QUORLEX_FIXTURE_DIR) + "/" + name + QUORLEX_FIXTURE_SUFFIX;
}

#ifdef QUORLEX_WINDOWS_BITS
// One Wine prefix for the whole program, in the environment that every
// modhost run inherits.
class WineEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    prefix_ = std::make_unique<quorlex::test::WinePrefix>(QUORLEX_WINE, QUORLEX_WINDOWS_BITS);
    prefix_->exportEnvironment();
  }
  void TearDown() override { prefix_.reset(); }

 private:
  std::unique_ptr<quorlex::test::WinePrefix> prefix_;
};
const auto* const kWine = testing::AddGlobalTestEnvironment(new WineEnvironment);
#endif

constexpr bool kHaveShim =
#ifdef QUORLEX_HAVE_FAILMALLOC
    true;
#else
    false;
#endif

struct FaultCase {
  const char* fixture;
  const char* check;   // the one check that must not pass
  const char* status;  // how it ends
};

std::ostream& operator<<(std::ostream& out, const FaultCase& c) { return out << c.fixture; }

class FixtureModule : public testing::TestWithParam<FaultCase> {};

TEST_P(FixtureModule, ExactlyItsCheckFails) {
  const FaultCase& c = GetParam();
  Validation run = validate(fixture(c.fixture));
  ASSERT_FALSE(run.status.empty()) << run.output;
  EXPECT_EQ(run.status[c.check], c.status) << run.output;
  for (const auto& [id, status] : run.status) {
    if (id == c.check) continue;
    EXPECT_TRUE(status == "passed" || status == "skipped") << id << " " << status << "\n"
                                                           << run.output;
  }
  bool fails = std::string(c.status) == "failed" || std::string(c.status) == "crashed";
  EXPECT_EQ(run.lastLine(), fails ? "FAILURE" : "SUCCESS") << run.output;
  EXPECT_EQ(run.exitCode, fails ? 1 : 0);
  if (std::string(c.status) == "crashed") {
    // The crash is pinned on the activation that was running.
    EXPECT_NE(run.output.find("while running Fixture_SelectAll on the object as given"),
              std::string::npos)
        << run.output;
  }
  if (fails) {
    // The report names the command that runs the check alone.
    EXPECT_NE(run.output.find(std::string("--only ") + c.check + " --in-process"),
              std::string::npos)
        << run.output;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FixtureModule,
    testing::Values(
        FaultCase{"no_descriptor", "descriptor-exported", "failed"},
        FaultCase{"wrong_sync_code", "sync-code", "failed"},
        FaultCase{"unterminated_table", "server-table", "failed"},
        FaultCase{"unterminated_tags", "tag-lists", "failed"},
        FaultCase{"ignores_version", "wrong-version", "failed"},
        FaultCase{"null_local_crash", "null-local", "crashed"},
        FaultCase{"edit_left_open", "edit-protocol", "failed"},
        FaultCase{"done_twice", "edit-protocol", "failed"},
        FaultCase{"selection_after_failed_scan", "failed-command-keeps-selection", "failed"},
        FaultCase{"leaks", "heap-leaks", "failed"},
        // An edit kept and used in the next activation; the host's records
        // used from shut-down, after every activation returned.
        FaultCase{"keeps_records", "edit-protocol", "failed"},
        FaultCase{"calls_from_shutdown", "records-in-their-activation", "failed"},
        // Without the shim (sanitizer builds) no allocation fails.
        FaultCase{"allocation_crash", "allocation-sweep", kHaveShim ? "crashed" : "skipped"}),
    [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.fixture); });

// modhost run reports calls that come after the activation returned (from
// the module's shut-down) as faults naming the call and the record, and
// exits 1: no abort for the panel call, no silence for the mesh call.
TEST(Run, CallsAfterTheActivationAreFaults) {
  std::string command = shellQuote(QUORLEX_MODHOST) + " run " +
                        shellQuote(fixture("calls_from_shutdown")) + " Fixture_SelectAll --json";
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char buffer[4096];
  while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, got);
  int status = pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 1) << output;
  for (const char* fault :
       {"selectPolygon of MeshEdit called outside any activation (the record "
        "was handed out by activation 1",
        "globalLookup of GlobalLookup called outside any activation",
        "getDisplayInfo of \\\"LWPanelServices\\\" called outside any activation"})
    EXPECT_NE(output.find(fault), std::string::npos) << fault << "\n" << output;
}

TEST(Validator, SoundFixturePassesEverything) {
  Validation run = validate(fixture("sound"), "--level 4");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.lastLine(), "SUCCESS");
  for (const auto& [id, status] : run.status)
    EXPECT_TRUE(status == "passed" || (id == "menu-answers" && status == "skipped") ||
                (!kHaveShim && id == "allocation-sweep" && status == "skipped"))
        << id << " " << status << "\n"
        << run.output;
}

TEST(Validator, OurModulePassesEverythingAtTheHighestLevel) {
  Validation run = validate(QUORLEX_MODULE_PATH, "--level 4");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.lastLine(), "SUCCESS");
  EXPECT_GE(run.status.size(), 19u) << run.output;
  for (const auto& [id, status] : run.status) {
    bool allocationCheck = id == "allocation-sweep" || id == "heap-leaks";
    if (kHaveShim || !allocationCheck) {
      EXPECT_EQ(status, "passed") << id << "\n" << run.output;
    }
  }
  if (!kHaveShim) {
    EXPECT_NE(run.output.find("this build has no allocator shim"), std::string::npos) << run.output;
  }
}

TEST(Validator, HangIsStoppedAtTheTimeLimit) {
  Validation run = validate(fixture("hangs"), "--only edit-protocol,object-unchanged --timeout 1");
  EXPECT_EQ(run.status["edit-protocol"], "crashed") << run.output;
  EXPECT_NE(run.output.find("no result within 1 s"), std::string::npos) << run.output;
  EXPECT_EQ(run.lastLine(), "FAILURE");
  EXPECT_EQ(run.exitCode, 1);
}

TEST(Validator, ChecksBuildingOnAFailedOneAreSkipped) {
  Validation run = validate(fixture("edit_left_open"));
  EXPECT_EQ(run.status["edit-protocol"], "failed");
  EXPECT_EQ(run.status["scan-fault-sweep"], "skipped");
  EXPECT_NE(run.output.find("it builds on edit-protocol, which failed"), std::string::npos)
      << run.output;
  // Alone, the sweep runs and finds the edit left open at every fault.
  Validation alone = validate(fixture("edit_left_open"), "--only scan-fault-sweep");
  EXPECT_EQ(alone.status["scan-fault-sweep"], "failed") << alone.output;
}

TEST(Validator, LevelsAndJson) {
  Validation basic = validate(QUORLEX_MODULE_PATH, "--level 1");
  EXPECT_EQ(basic.status.count("wrong-version"), 1u);
  EXPECT_EQ(basic.status.count("edit-protocol"), 0u);
  Validation json = validate(fixture("done_twice"), "--json --only edit-protocol");
  EXPECT_EQ(json.exitCode, 1);
  EXPECT_NE(json.output.find("\"id\": \"edit-protocol\""), std::string::npos) << json.output;
  EXPECT_NE(json.output.find("\"status\": \"failed\""), std::string::npos);
  EXPECT_NE(json.output.find("\"verdict\": \"FAILURE\""), std::string::npos);
  EXPECT_EQ(json.output.back(), '\n');
  EXPECT_EQ(json.output.find("done called on edit 1 after its done") != std::string::npos, true)
      << json.output;
}

TEST(Validator, UsageErrors) {
  EXPECT_EQ(validate(QUORLEX_MODULE_PATH, "--only no-such-check").exitCode, 2);
  EXPECT_EQ(validate(QUORLEX_MODULE_PATH, "--level 9").exitCode, 2);
  EXPECT_EQ(validate(QUORLEX_MODULE_PATH, "/nonexistent/object.lwo").exitCode, 3);
}

}  // namespace
