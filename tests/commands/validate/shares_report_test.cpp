// The long checks run in shares over -j's processes, yet the report is the
// one a single process gives: the same verdict, messages, failing position
// and counts at -j 1, -j 4 and one process per processor, in the text and
// the JSON report; and its reproduce line meets that very failure.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "modhost_process.h"
#include "test_module_path.h"

namespace quorlex::test {
namespace {

std::string fixture(const std::string& name) { return testModulePath(name); }

constexpr bool kHaveShim =
#ifdef QUORLEX_HAVE_FAILMALLOC
    true;
#else
    false;
#endif

// The report without what may differ from one run to the next: the
// checks' times (in JSON, and in the text's column after the id, blank
// under a second) and what a crashed process printed last (under a
// sanitizer, a report full of addresses).
std::string comparable(const std::string& report) {
  const std::regex seconds(R"("seconds": [0-9.]+)"), column(R"(^(  \S.{41} )[ 0-9.s]{7}  )"),
      jsonTail(R"(\\n {11}its output ended:(\\.|[^"\\])*)");
  std::string text = std::regex_replace(report, seconds, "\"seconds\": -");
  text = std::regex_replace(text, jsonTail, "");
  std::istringstream lines(text);
  std::string kept;
  bool inTail = false;
  for (std::string line; std::getline(lines, line);) {
    inTail = line.rfind("           its output ended:", 0) == 0 ||
             (inTail && line.rfind("             ", 0) == 0);
    if (!inTail) kept += std::regex_replace(line, column, "$1-        ") + "\n";
  }
  return kept;
}

// "" when the reports are the same, else the first line that differs.
std::string firstDifference(const std::string& a, const std::string& b) {
  if (a == b) return "";
  std::size_t line = 1, at = 0;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()) && a[i] == b[i]; ++i)
    if (a[i] == '\n') ++line, at = i + 1;
  auto lineAt = [&](const std::string& text) { return text.substr(at, text.find('\n', at) - at); };
  return "line " + std::to_string(line) + ": \"" + lineAt(a) + "\" against \"" + lineAt(b) + "\"";
}

ProcessResult validate(const std::string& module, std::vector<std::string> options) {
  std::vector<std::string> args = {"validate", module, "--timeout", "60"};
  args.insert(args.end(), options.begin(), options.end());
  return runModhost(args);
}

// The words of a reproduce line after the program, as a POSIX shell reads
// them (the validator quotes with single quotes only).
std::vector<std::string> shellWords(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false, quoted = false;
  for (char c : line) {
    if (c == '\'') {
      quoted = !quoted;
      inWord = true;
    } else if (c == ' ' && !quoted) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return std::vector<std::string>(words.begin() + 1, words.end());
}

// The lines under `check`'s line in a text report, up to the next check's.
std::string detailOf(const std::string& report, const std::string& check) {
  std::size_t at = report.find(" " + check + " ");
  if (at == std::string::npos) return "";
  at = report.find('\n', at) + 1;
  std::string detail;
  for (std::size_t end; (end = report.find('\n', at)) != std::string::npos; at = end + 1) {
    std::string line = report.substr(at, end - at);
    if (line.rfind("            ", 0) != 0) break;
    detail += line.substr(12) + "\n";
  }
  return detail;
}

struct Case {
  std::string name;
  std::string module;
  std::string check;     // one whose sweeps are shared out
  std::string expected;  // in its lines at every -j
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

class SharesReport : public testing::TestWithParam<Case> {};

TEST_P(SharesReport, IsTheSameAtEveryJobCount) {
  const Case& c = GetParam();
  for (bool json : {false, true}) {
    std::vector<std::string> format;
    if (json) format.push_back("--json");
    std::vector<std::string> single = {"-j", "1"};
    single.insert(single.end(), format.begin(), format.end());
    ProcessResult one = validate(c.module, single);
    ASSERT_TRUE(one.exitCode == 0 || one.exitCode == 1) << one.out << one.err;
    if (!json) {
      EXPECT_NE(detailOf(one.out, c.check).find(c.expected), std::string::npos) << one.out;
    }
    // -j 4, and the default: one process per processor.
    for (std::vector<std::string> jobs :
         {std::vector<std::string>{"-j", "4"}, std::vector<std::string>{}}) {
      const std::string which = jobs.empty() ? "the default -j" : "-j 4";
      jobs.insert(jobs.end(), format.begin(), format.end());
      ProcessResult shared = validate(c.module, jobs);
      EXPECT_EQ(shared.exitCode, one.exitCode) << which << ": " << shared.err;
      EXPECT_EQ(firstDifference(comparable(shared.out), comparable(one.out)), "")
          << which << (json ? ", JSON" : "");
      EXPECT_EQ(shared.err, one.err) << which;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modules, SharesReport,
    testing::Values(
        // Every share but one meets the failure later than the first
        // position it fails at.
        Case{"SelectionAfterFailedScan", fixture("selection_after_failed_scan"),
             "failed-command-keeps-selection",
             "1 fault sweep tried 2 of 7 positions (at most 256 each, seed 1)\n"
             "expected Fixture_SelectAll on the object as given with the scan failing "
             "at element 1, a failed command"},
        // The crash at element 3 is met by the fourth share, the later ones
        // by others, and a crash reports no count.
        Case{"LateScanFailureCrash", fixture("late_scan_failure_crash"), "scan-fault-sweep",
             "while running Fixture_SelectAll on the object as given, with the scan failing at "
             "element 3"},
        // The module keeps lists between activations, so that the count of
        // its allocations depends on the faulted runs before.
        Case{"OurModule", modulePath(), "allocation-sweep",
             kHaveShim ? "68 fault sweeps tried 130 of 130 positions (at most 256 each, seed 1)"
                       : "this build has no allocator shim"}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(ReproduceLine, MeetsTheFailureReportedAtAnyJobCount) {
  const std::string module = fixture("selection_after_failed_scan");
  const std::string check = "failed-command-keeps-selection";
  ProcessResult report = validate(module, {"-j", "4", "--only", check, "--sweep", "5"});
  ASSERT_EQ(report.exitCode, 1) << report.out;
  std::string detail = detailOf(report.out, check);
  std::size_t reproduce = detail.find("reproduce: ");
  ASSERT_NE(reproduce, std::string::npos) << report.out;
  std::string line = detail.substr(reproduce + 11);
  line.pop_back();
  EXPECT_NE(line.find(" --seed 1 "), std::string::npos) << line;
  EXPECT_NE(line.find(" --sweep 5 "), std::string::npos) << line;
  ProcessResult again = runModhost(shellWords(line));
  EXPECT_EQ(again.exitCode, 1) << again.out << again.err;
  // The same position fails, with the same counts, in the one process.
  EXPECT_EQ(detailOf(again.out, check), detail) << again.out;
}

}  // namespace
}  // namespace quorlex::test
