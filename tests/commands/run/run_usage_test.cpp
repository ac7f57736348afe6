// `modhost run` refusing what it cannot do: usage errors (exit code 2) and
// what cannot be loaded (exit code 3). Each message names what is wrong.
#include <gtest/gtest.h>

#include "modhost_process.h"

namespace quorlex::test {
namespace {

struct Case {
  std::vector<std::string> args;  // after "run MODULE"
  int exitCode;
  std::string inMessage;
};

void expectRefused(const Case& c, const std::string& module) {
  std::vector<std::string> args = {"run", module};
  args.insert(args.end(), c.args.begin(), c.args.end());
  ProcessResult run = runModhost(args);
  std::string line = c.args.empty() ? "(none)" : c.args.back();
  EXPECT_EQ(run.exitCode, c.exitCode) << line << ": " << run.err;
  EXPECT_EQ(run.out, "") << line;
  EXPECT_EQ(run.err.rfind("modhost run: ", 0), 0u) << run.err;
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
  EXPECT_NE(run.err.find(c.inMessage), std::string::npos) << line << ": " << run.err;
}

TEST(RunUsage, WrongCommandLinesExitWithTwo) {
  const std::string object = examplePath();
  const std::string surface = "KZ-R_SelectWithSurface";
  const std::vector<Case> cases = {
      {{}, 2, "too few arguments; usage: modhost run MODULE SERVER [OBJECT]"},
      {{surface, object, "extra"}, 2, "\"extra\" is one too many"},
      {{"KZ-R_NoSuchServer", object},
       2,
       "has no server \"KZ-R_NoSuchServer\"; its servers are KZ-R_AboutQuorlex, "},
      {{surface, object, "--select-polygons", "3-1"}, 2, "--select-polygons: the range \"3-1\""},
      {{surface, object, "--select-polygons", "14"}, 2, "the last polygon is 13"},
      {{surface, object, "--select-points", "16"}, 2, "--select-points: point 16"},
      {{surface, object, "--select-points", "one"}, 2, "\"one\" in the point list"},
      {{surface, object, "--layer", "3"}, 2, "has no layer of that number; its layers are 1, 2"},
      {{surface, object, "--layer", "two"},
       2,
       "--layer takes a layer number from 0 to 65535, not \"two\""},
      {{surface, "--layer", "2"}, 2, "--layer needs an OBJECT"},
      {{surface, object, "--server-version", "3.0"},
       2,
       "--server-version takes a server version from 0 to 2147483647, not \"3.0\""},
      {{surface, object, "--version"}, 2, "--version needs a value"},
      {{surface, object, "--no-local=yes"}, 2, "--no-local takes no value"},
      {{surface, object, "--json", "--json"}, 2, "--json is given twice"},
      {{surface, object, "--selectpoints", "1"},
       2,
       "unknown option \"--selectpoints\" (did you mean \"--select-points\"?); see `modhost run "
       "--help`"},
      {{surface, object, "--tarce"}, 2, "(did you mean \"--trace\"?)"},
      {{surface, object, "-x"}, 2, "unknown option \"-x\""},
      {{surface, object, "--png", "out.png"},
       2,
       "--png out.png: the server drew no panel, so there is no image to write"},
      {{surface, object, "--keys", "enter,,esc"}, 2, "--keys: \"\" is no key"},
      {{"KZ-R_AboutQuorlex", "--png", "/nonexistent-dir/about.png"},
       2,
       "--png /nonexistent-dir/about.png: "},
      {{"KZ-R_SelectWithSelectionSet", object, "--select-points", "1", "--menu-choice", "Side"},
       2,
       "menu choice \"Side\" is no item of the menu (0 \"Base\", 1 \"Front\", 2 \"< All Sets >\")"},
      {{"KZ-R_SelectWithSelectionSet", object, "--select-points", "1", "--menu-choice", "3"},
       2,
       "menu choice 3 is past the last item; pass an index from 0 to 2"},
  };
  for (const Case& c : cases) expectRefused(c, modulePath());
}

TEST(RunUsage, WhatCannotBeLoadedExitsWithThree) {
  std::string directory = scratchDirectory();
  writeFile(directory + "/bad.lwo", std::string("FORM\0\0\0\x04LWOB", 12));
  writeFile(directory + "/empty.lwo", "");
  const std::vector<Case> objectCases = {
      {{"KZ-R_SelectWithSurface", directory + "/missing.lwo"}, 3, "missing.lwo"},
      {{"KZ-R_SelectWithSurface", directory + "/bad.lwo"}, 3, "LWOB"},
      {{"KZ-R_SelectWithSurface", directory + "/empty.lwo"}, 3, "empty.lwo"},
  };
  for (const Case& c : objectCases) expectRefused(c, modulePath());
  writeFile(directory + "/module.so", "text");
  expectRefused({{"KZ-R_SelectWithSurface", examplePath()}, 3, "module.so: "},
                directory + "/module.so");
  expectRefused({{"KZ-R_SelectWithSurface"}, 3, "missing.so"}, directory + "/missing.so");
}

TEST(RunUsage, ModuleErrorsComeBeforeObjectErrors) {
  // With both wrong, the module is named first: it is loaded first.
  std::string directory = scratchDirectory();
  expectRefused({{"KZ-R_SelectWithSurface", directory + "/missing.lwo"}, 3, "missing.so"},
                directory + "/missing.so");
}

}  // namespace
}  // namespace quorlex::test
