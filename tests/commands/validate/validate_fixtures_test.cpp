// The validator on fixture modules that each break one rule: exactly the
// check for that rule fails (or crashes, for the modules that crash), every
// other one passes or is skipped, and the validator itself lives on to give
// the verdict. And our own module passes everything at the highest level.
// Built twice more by tests/win32, for the fixtures and the module as DLLs:
// the native modhost then hands each of them to modhost.exe under Wine.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "modhost_process.h"
#include "test_module_path.h"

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

// `options` are words apart, none of which holds a blank.
Validation validate(const std::string& module, const std::string& options = "") {
  std::vector<std::string> args{"validate", module};
  // A generous time limit unless the test sets its own.
  if (options.find("--timeout") == std::string::npos) args.insert(args.end(), {"--timeout", "60"});
  std::istringstream optionWords(options);
  for (std::string word; optionWords >> word;) args.push_back(word);
  quorlex::test::ProcessResult run = quorlex::test::runModhost(args);
  Validation result;
  result.exitCode = run.exitCode;
  result.output = run.out;
  // "  STATUS   ID   TIME  description", the status maybe "timed out"
  std::istringstream lines(result.output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("  timed out ", 0) == 0) line.replace(2, 9, "timed-out");
    std::istringstream words(line);
    std::string status, id;
    if (line.rfind("  ", 0) != 0 || !(words >> status >> id)) continue;
    if (status == "timed-out") status = "timed out";
    if (status == "passed" || status == "failed" || status == "skipped" || status == "crashed" ||
        status == "timed out")
      result.status[id] = status;
  }
  return result;
}

std::string fixture(const std::string& name) { return quorlex::test::testModulePath(name); }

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

// Each fault is caught by its check whether the sweeps try every position,
// the default 256 or only 4 of them.
constexpr const char* kSweeps[] = {"", "--sweep 4", "--exhaustive"};

class FixtureModule : public testing::TestWithParam<std::tuple<FaultCase, const char*>> {};

TEST_P(FixtureModule, ExactlyItsCheckFails) {
  const FaultCase& c = std::get<0>(GetParam());
  Validation run = validate(fixture(c.fixture), std::get<1>(GetParam()));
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
    // A write through null is named as its platform names it (AddressSanitizer
    // takes the signal itself).
#if defined(QUORLEX_WINDOWS_BITS)
    const char* how = "process was ended by Windows exception 0xC0000005 (access violation)";
#elif !defined(__SANITIZE_ADDRESS__)
    const char* how = "process was killed by signal 11 (Segmentation fault)";
#else
    const char* how = "";
#endif
    if (std::string(c.fixture) == "null_local_crash") {
      EXPECT_NE(run.output.find(how), std::string::npos) << run.output;
    }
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
    testing::Combine(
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
            // Reads past a tag string, a point list and a PolygonInfo, and
            // before a point list: found with the records against
            // inaccessible memory (AddressSanitizer, which builds the
            // fixtures too, finds all but the first itself, in every check).
            FaultCase{"reads_past_tag", "guarded-records", "crashed"},
#ifndef __SANITIZE_ADDRESS__
            FaultCase{"reads_past_point_list", "guarded-records", "crashed"},
            FaultCase{"reads_before_point_list", "guarded-records", "crashed"},
            FaultCase{"reads_past_polygon_info", "guarded-records", "crashed"},
#endif
// Forged verdicts on every descriptor, and a server name holding an
// old report separator, do not turn the version fault into a pass.
#ifndef QUORLEX_WINDOWS_BITS
            FaultCase{"forged_report", "wrong-version", "failed"},
#endif
            FaultCase{"separator_name", "wrong-version", "failed"},
#ifndef QUORLEX_WINDOWS_BITS
            // The 32-bit descriptor layout in a 64-bit module: named as such,
            // and nothing else read from it (on 64-bit Windows it is the C
            // layout; the forged report and the fork are POSIX faults). At
            // 4-byte words that layout is the host's own, so there the same
            // module is sound.
            FaultCase{"packed_descriptor", "descriptor-layout",
                      sizeof(void*) == 8 ? "failed" : "passed"},
#endif
            // Without the shim (sanitizer builds) no allocation fails.
            FaultCase{"allocation_crash", "allocation-sweep", kHaveShim ? "crashed" : "skipped"}),
        testing::ValuesIn(kSweeps)),
    [](const testing::TestParamInfo<std::tuple<FaultCase, const char*>>& info) {
      std::string sweep = std::get<1>(info.param);
      std::string name = std::get<0>(info.param).fixture;
      if (sweep == "--sweep 4") name += "_sweep4";
      if (sweep == "--exhaustive") name += "_exhaustive";
      return name;
    });

// modhost run reports calls that come after the activation returned (from
// the module's shut-down) as faults naming the call and the record, and
// exits 1: no abort for the panel call, no silence for the mesh call.
TEST(Run, CallsAfterTheActivationAreFaults) {
  quorlex::test::ProcessResult run = quorlex::test::runModhost(
      {"run", fixture("calls_from_shutdown"), "Fixture_SelectAll", "--json"});
  const std::string& output = run.out;
  EXPECT_EQ(run.signal, 0) << run.err;
  EXPECT_EQ(run.exitCode, 1) << output << run.err;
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
  EXPECT_EQ(run.status["guarded-records"], "passed") << run.output;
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

// The words of a PolygonInfo: six, but five on 64-bit Windows, where C's
// rules lay it out with 4-byte longs (docs/windows-module.md).
#if defined(QUORLEX_WINDOWS_BITS) && QUORLEX_WINDOWS_BITS == 64
constexpr const char* kPolygonInfoWords = "5 words";
#else
constexpr const char* kPolygonInfoWords = "6 words";
#endif

// The crash of a read past a guarded record names the pass, the record, the
// item read and the operation that handed it out, and the last host call.
TEST(Validator, AReadPastAGuardedRecordIsNamed) {
  struct Case {
    const char* fixture;
    const char* options;
    std::string named;
  };
  for (const Case& c : {
           Case{"reads_past_point_list", "",
                "with every record guarded past its end; the module touched item 4 of "
                "PolygonInfo.points (4 items), past its end, handed out by scanPolygons; last "
                "host call: scanPolygons"},
           Case{"reads_before_point_list", "--only guarded-records",
                "with every record guarded before its start; the module touched item -1 of "
                "PolygonInfo.points (4 items), before its start, handed out by scanPolygons"},
           Case{"reads_past_polygon_info", "--only guarded-records",
                std::string("the module touched word 6 of PolygonInfo (") + kPolygonInfoWords +
                    "), past its end, handed out by scanPolygons"},
           Case{"reads_past_tag", "--only guarded-records",
                "the module touched byte 6 of the tag string \"Green\" (6 bytes), past its end, "
                "handed out by getPolygonTag; last host call: getPolygonTag"},
       }) {
    Validation run = validate(fixture(c.fixture), c.options);
    EXPECT_EQ(run.status["guarded-records"], "crashed") << c.fixture << "\n" << run.output;
    EXPECT_NE(run.output.find(c.named), std::string::npos) << c.fixture << "\n" << run.output;
  }
}

TEST(Validator, HangIsStoppedAtTheTimeLimit) {
  Validation run = validate(fixture("hangs"), "--only edit-protocol,object-unchanged --timeout 1");
  EXPECT_EQ(run.status["edit-protocol"], "timed out") << run.output;
  EXPECT_EQ(run.status["object-unchanged"], "timed out") << run.output;
  EXPECT_NE(run.output.find(
                "the check's process was still running after its time limit of 1 s and was ended "
                "(--timeout), while running Fixture_SelectAll"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(run.lastLine(), "FAILURE");
  EXPECT_EQ(run.exitCode, 1);
}

// The check's process ends, its grandchild holds the report pipe open for
// two minutes: the check is over when its process is, and the grandchild
// is ended with its process group.
#ifndef QUORLEX_WINDOWS_BITS
TEST(Validator, AGrandchildHoldingThePipeIsNoHang) {
  Validation run = validate(fixture("forks"), "--only edit-protocol --timeout 30");
  EXPECT_EQ(run.status["edit-protocol"], "passed") << run.output;
  EXPECT_EQ(run.lastLine(), "SUCCESS");
}
#endif

TEST(Validator, NothingCheckedIsAFailure) {
  // The module does not load, so the one check asked for is skipped.
  Validation run = validate(fixture("no_descriptor"), "--only startup-shutdown");
  EXPECT_EQ(run.status["startup-shutdown"], "skipped") << run.output;
  EXPECT_NE(run.output.find("nothing was checked: every check was skipped"), std::string::npos)
      << run.output;
  EXPECT_EQ(run.lastLine(), "FAILURE");
  EXPECT_EQ(run.exitCode, 1);
}

// Wine does not hold a job object's memory limit, so the Windows builds
// set it but cannot be tested on it here.
#ifndef QUORLEX_WINDOWS_BITS
TEST(Validator, AMemoryLimitEndsTheCheckAndSaysSo) {
  Validation run = validate(QUORLEX_MODULE_PATH, "--only edit-protocol --memory 4");
  EXPECT_EQ(run.status["edit-protocol"], "crashed") << run.output;
  EXPECT_NE(run.output.find("its memory limit is 4 MB"), std::string::npos) << run.output;
  EXPECT_EQ(run.lastLine(), "FAILURE");
}
#endif

TEST(Validator, ForCi) {
  // --skip leaves checks out; --junit writes one testcase a check, with the
  // failure's message and reproducing command.
  std::string junit = testing::TempDir() + "validate-junit.xml";
  std::remove(junit.c_str());
  Validation run =
      validate(fixture("done_twice"), "--level 2 --skip object-unchanged -j 1 --junit " + junit);
  EXPECT_EQ(run.status.count("object-unchanged"), 0u) << run.output;
  EXPECT_EQ(run.status["edit-protocol"], "failed") << run.output;
  EXPECT_EQ(run.exitCode, 1);
  FILE* file = std::fopen(junit.c_str(), "r");
  ASSERT_NE(file, nullptr);
  std::string xml;
  char buffer[4096];
  while (std::size_t got = std::fread(buffer, 1, sizeof buffer, file)) xml.append(buffer, got);
  std::fclose(file);
  std::size_t testcases = 0;
  for (std::size_t at = xml.find("<testcase "); at != std::string::npos;
       at = xml.find("<testcase ", at + 1))
    ++testcases;
  EXPECT_EQ(testcases, run.status.size()) << xml;
  std::size_t failing = xml.find("name=\"edit-protocol\"");
  ASSERT_NE(failing, std::string::npos) << xml;
  std::size_t failure = xml.find("<failure message=\"expected", failing);
  EXPECT_LT(failure, xml.find("</testcase>", failing)) << xml;
  EXPECT_NE(xml.find("reproduce: ", failure), std::string::npos) << xml;
  EXPECT_NE(xml.find("<skipped message=\"it builds on edit-protocol"), std::string::npos) << xml;

  // --list honours --level and --json.
  Validation list = validate(QUORLEX_MODULE_PATH, "--list --level 1 --json");
  EXPECT_EQ(list.exitCode, 0);
  EXPECT_EQ(list.output.front(), '[') << list.output;
  EXPECT_NE(list.output.find("{\"id\": \"wrong-version\", \"level\": 1"), std::string::npos)
      << list.output;
  EXPECT_EQ(list.output.find("edit-protocol"), std::string::npos) << list.output;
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
  EXPECT_EQ(validate(QUORLEX_MODULE_PATH, "--skip no-such-check").exitCode, 2);
  EXPECT_EQ(validate(QUORLEX_MODULE_PATH, "--sweep 0").exitCode, 2);
  EXPECT_EQ(validate(QUORLEX_MODULE_PATH, "-j 0").exitCode, 2);
  EXPECT_EQ(validate(QUORLEX_MODULE_PATH, "/nonexistent/object.lwo").exitCode, 3);
}

}  // namespace
