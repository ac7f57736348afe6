// Every line modhost writes to standard error begins as its help says:
// "modhost COMMAND: ", or "modhost: " when there is no command. A table of
// each command run into each kind of message: a refusal, a load error, a
// module's fault, a crash of the module's process, a warning, a failed write
// of standard output.
#include <gtest/gtest.h>

#include <sstream>

#include "modhost_process.h"
#include "test_module_path.h"

namespace quorlex::test {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;  // the sanitizer's own report of a crash comes first
#else
constexpr bool kSanitized = false;
#endif

struct Case {
  std::string name;
  std::vector<std::string> args;
  int exitCode;
  std::string prefix;   // what every line of standard error begins with
  std::string message;  // a part of one of the lines
  bool crashes = false;
  std::string outputTo = {};  // standard output's file; "": captured
};

TEST(MessagePrefix, EveryLineOfEveryCommandBeginsWithTheCommand) {
  const std::string object = examplePath();
  const std::vector<Case> cases = {
      {"no command", {"bogus"}, 2, "modhost: ", "unknown command \"bogus\""},
      {"info, an object that does not exist",
       {"info", "no-such-object.lwo"},
       3,
       "modhost info: ",
       "cannot open the file"},
      {"info, standard output full",
       {"info", object},
       2,
       "modhost info: ",
       "cannot write standard output",
       false,
       "/dev/full"},
      {"list, a module whose start-up crashes",
       {"list", testModulePath("startup_crash")},
       3,
       "modhost list: ",
       "crash: the start-up of the module ",
       true},
      {"run, a server that is not in the module",
       {"run", modulePath(), "NoSuchServer", object},
       2,
       "modhost run: ",
       "has no server \"NoSuchServer\""},
      {"run, a module's fault, then a panel image that cannot be written",
       {"run", testModulePath("done_twice"), "Fixture_SelectAll", "--png",
        scratchDirectory() + "/panel.png"},
       1,
       "modhost run: ",
       "fault: done called on edit 1 after its done"},
      {"run, a module that aborts",
       {"run", testModulePath("crash"), "Test_Abort", object},
       1,
       "modhost run: ",
       "crash: rerun with --in-process",
       true},
      {"run, a menu answer left over",
       {"run", modulePath(), "KZ-R_SelectWithSurface", object, "--menu-choice", "0"},
       0,
       "modhost run: ",
       "warning: 1 --menu-choice answer left over"},
      {"validate, a check that does not exist",
       {"validate", modulePath(), "--only", "bogus"},
       2,
       "modhost validate: ",
       "there is no check \"bogus\""},
      {"view, without its required --png",
       {"view", object},
       2,
       "modhost view: ",
       "--png FILE or --html FILE is required"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Launch launch;
    launch.outputTo = c.outputTo;
    ProcessResult run = runModhost(c.args, launch);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    std::istringstream lines(run.err);
    std::size_t count = 0;
    for (std::string line; std::getline(lines, line);) {
      if (kSanitized && c.crashes && line.rfind("modhost", 0) != 0) continue;
      ++count;
      EXPECT_EQ(line.rfind(c.prefix, 0), 0u) << "line " << count << ": " << line;
    }
    EXPECT_GT(count, 0u);
  }
}

}  // namespace
}  // namespace quorlex::test
