// Every file modhost writes (run --png and --view, view --png, validate
// --junit) is checked before any work, against a table of hostile targets:
// the inputs under their names and others, devices, FIFOs, directories,
// links, a planted temporary, two outputs of one run on one file. Each case
// ends with its message and exit code and leaves every file as it was; the
// writes that may happen replace an old file and write through a link.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>

#include "modhost_process.h"

namespace quorlex::test {
namespace {

namespace fs = std::filesystem;

// A folder with copies of the object and the module, a FIFO, a directory,
// and a victim file that a link may point at.
struct Scratch {
  std::string dir = scratchDirectory();
  std::string object = dir + "/object.lwo";
  std::string module = dir + "/module.so";
  std::string fifo = dir + "/fifo";
  std::string folder = dir + "/folder";
  std::string victim = dir + "/victim";
  Scratch() {
    writeFile(object, readFile(examplePath()));
    writeFile(module, readFile(modulePath()));
    writeFile(victim, "not to be touched");
    fs::create_directory(folder);
    if (mkfifo(fifo.c_str(), 0600) != 0) ADD_FAILURE() << "mkfifo " << fifo;
  }
  std::string path(const std::string& name) const { return dir + "/" + name; }
  // Every entry of the folder: its kind and, for a regular file, its bytes,
  // for a link, where it points.
  std::map<std::string, std::string> contents() const {
    std::map<std::string, std::string> all;
    for (const auto& entry : fs::directory_iterator(dir)) {
      std::string name = entry.path().filename();
      fs::file_status status = fs::symlink_status(entry.path());
      all[name] = fs::is_symlink(status) ? "link to " + fs::read_symlink(entry.path()).string()
                  : fs::is_regular_file(status) ? "file " + readFile(entry.path())
                                                : "other";
    }
    return all;
  }
};

// How one output option is given: the command line that writes `target`.
struct Writer {
  const char* name;
  std::function<std::vector<std::string>(const Scratch&, const std::string&)> args;
};

const std::string kAbout = "KZ-R_AboutQuorlex";

std::vector<Writer> writers() {
  return {
      {"run --png",
       [](const Scratch& s, const std::string& target) {
         return std::vector<std::string>{"run", s.module, kAbout, s.object, "--png", target};
       }},
      {"run --view",
       [](const Scratch& s, const std::string& target) {
         return std::vector<std::string>{"run",    s.module, "KZ-R_SelectWithSurface",
                                         s.object, "--view", target};
       }},
      {"view --png",
       [](const Scratch& s, const std::string& target) {
         return std::vector<std::string>{"view", s.object, "--png", target, "--size", "200x200"};
       }},
      {"validate --junit",
       [](const Scratch& s, const std::string& target) {
         return std::vector<std::string>{"validate",  s.module,  s.object, "--only",
                                         "sync-code", "--junit", target};
       }},
  };
}

struct Target {
  const char* name;
  std::function<std::string(Scratch&)> make;  // the path to give
  std::string message;                        // on standard error
  bool needsModule = false;                   // only for commands that read the module
};

TEST(OutputGuard, NoOutputLandsOnAnInputADeviceOrAnotherOutput) {
  const std::vector<Target> targets = {
      {"the object", [](Scratch& s) { return s.object; }, "object.lwo, which this command reads"},
      {"the object under another name (a hard link)",
       [](Scratch& s) {
         fs::create_hard_link(s.object, s.path("alias"));
         return s.path("alias");
       },
       "object.lwo, which this command reads"},
      {"a symbolic link to the object",
       [](Scratch& s) {
         fs::create_symlink(s.object, s.path("link"));
         return s.path("link");
       },
       "object.lwo, which this command reads"},
      {"the module", [](Scratch& s) { return s.module; }, "module.so, which this command reads",
       true},
      {"a device", [](Scratch&) { return std::string("/dev/null"); },
       "/dev/null: it is not a regular file"},
      {"a FIFO", [](Scratch& s) { return s.fifo; }, "fifo: it is not a regular file"},
      {"a directory", [](Scratch& s) { return s.folder; },
       "it is not a regular file (a directory)"},
      {"a link to a FIFO",
       [](Scratch& s) {
         fs::create_symlink(s.fifo, s.path("link"));
         return s.path("link");
       },
       "it is not a regular file"},
      {"a loop of links",
       [](Scratch& s) {
         fs::create_symlink(s.path("b"), s.path("a"));
         fs::create_symlink(s.path("a"), s.path("b"));
         return s.path("a");
       },
       "symbolic links (a loop?)"},
      {"a file in a directory that does not exist",
       [](Scratch& s) { return s.path("nowhere/out"); }, "nowhere does not exist"},
      {"an empty path", [](Scratch&) { return std::string(); }, ""},
      {"standard output", [](Scratch&) { return std::string("-"); },
       "standard output (\"-\") cannot take this file"},
  };
  for (const Writer& writer : writers()) {
    for (const Target& target : targets) {
      const bool readsModule = writer.name != std::string("view --png");
      if (target.needsModule && !readsModule) continue;
      SCOPED_TRACE(std::string(writer.name) + " onto " + target.name);
      Scratch scratch;
      std::string path = target.make(scratch);
      const auto before = scratch.contents();
      ProcessResult run = runModhost(writer.args(scratch, path));
      EXPECT_EQ(run.exitCode, 2) << run.err;
      EXPECT_NE(run.err.find(target.message), std::string::npos) << run.err;
      // Refused before any work: no check ran, no report was printed.
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(scratch.contents(), before);
      EXPECT_TRUE(fs::is_character_file("/dev/null"));
    }
  }
}

TEST(OutputGuard, AnUnwritableDirectoryIsFoundBeforeAnyWork) {
  // /proc takes no new file, whoever asks (root writes into any directory
  // of an ordinary file system).
  for (const Writer& writer : writers()) {
    SCOPED_TRACE(writer.name);
    Scratch scratch;
    ProcessResult run = runModhost(writer.args(scratch, "/proc/modhost-output"));
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find("no file can be created in /proc"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

TEST(OutputGuard, WritesReplaceTheOldFileThroughLinksAndLeaveForeignTemporaries) {
  for (const Writer& writer : writers()) {
    SCOPED_TRACE(writer.name);
    Scratch scratch;
    // An old file, twice over (a second run in a CI job); a name that an
    // earlier modhost took for its temporary, planted as a link to the
    // victim, and another as a file.
    writeFile(scratch.path("out"), "old");
    fs::create_symlink(scratch.victim, scratch.path("out.tmp"));
    writeFile(scratch.path(".out.tmp"), "someone's");
    for (int time = 0; time < 2; ++time) {
      ProcessResult run = runModhost(writer.args(scratch, scratch.path("out")));
      ASSERT_EQ(run.exitCode, 0) << run.err;
      EXPECT_NE(readFile(scratch.path("out")), "old");
    }
    EXPECT_EQ(readFile(scratch.victim), "not to be touched");
    EXPECT_EQ(readFile(scratch.path(".out.tmp")), "someone's");
    EXPECT_TRUE(fs::is_symlink(scratch.path("out.tmp")));

    // A link, dangling or not, is written through: the file it names is
    // written, the link stays.
    fs::create_symlink("made-through-link", scratch.path("dangling"));
    fs::create_symlink(scratch.path("out"), scratch.path("link"));
    fs::resize_file(scratch.path("out"), 0);
    for (const char* link : {"dangling", "link"}) {
      ProcessResult run = runModhost(writer.args(scratch, scratch.path(link)));
      ASSERT_EQ(run.exitCode, 0) << link << ": " << run.err;
      EXPECT_TRUE(fs::is_symlink(scratch.path(link))) << link;
    }
    EXPECT_GT(fs::file_size(scratch.path("made-through-link")), 0u);
    EXPECT_GT(fs::file_size(scratch.path("out")), 0u);
    // Nothing left behind but what was made on purpose.
    const auto contents = scratch.contents();
    EXPECT_EQ(contents.size(), 11u) << ::testing::PrintToString(contents);
  }
}

// Another user's file in a directory where anyone may make files (so the
// rename would go through): modhost refuses it before any work, as cp would.
// Run as root, the test is root's file and modhost runs as nobody; run as
// another user, it is that user's own file without write permission.
TEST(OutputGuard, AFileThisUserMayNotWriteIsLeftAlone) {
  const bool root = geteuid() == 0;
  const int nobody = 65534;
  struct Case {
    const char* name;
    fs::perms mode;
    bool onlyAsRoot;  // an owner may write 0644
  };
  const Case cases[] = {{"a read-only file", fs::perms(0444), false},
                        {"a file only its owner may write", fs::perms(0644), true}};
  for (const Writer& writer : writers()) {
    for (const Case& c : cases) {
      if (c.onlyAsRoot && !root) continue;
      SCOPED_TRACE(std::string(writer.name) + " onto " + c.name);
      Scratch scratch;
      fs::permissions(scratch.dir, fs::perms(0777));
      const std::string target = scratch.path("theirs.png");
      writeFile(target, "not theirs to replace");
      fs::permissions(target, c.mode);
      struct stat before {};
      ASSERT_EQ(stat(target.c_str(), &before), 0);
      const auto contents = scratch.contents();
      Launch launch;
      if (root) launch.user = nobody;
      ProcessResult run = runModhost(writer.args(scratch, target), launch);
      EXPECT_EQ(run.exitCode, 2) << run.err;
      EXPECT_NE(run.err.find(target + ": it is a file this user may not write (Permission denied)"),
                std::string::npos)
          << run.err;
      EXPECT_EQ(run.out, "");
      struct stat after {};
      ASSERT_EQ(stat(target.c_str(), &after), 0);
      EXPECT_EQ(after.st_ino, before.st_ino) << "replaced by a rename";
      EXPECT_EQ(after.st_mode, before.st_mode);
      EXPECT_EQ(scratch.contents(), contents);
    }
  }
}

// A write that the system refuses part way (here a file size limit, as a
// full disk would) says the system's reason, and leaves the old file.
// The limit holds for modhost's standard error too (a file here), so the
// target is in a short folder of its own, for a message well within it, and
// every output is larger than it: the JUnit report of all level-1 checks.
TEST(OutputGuard, AFailedWriteSaysTheSystemsReason) {
  constexpr std::uint64_t kLimit = 600;
  for (const Writer& writer : writers()) {
    SCOPED_TRACE(writer.name);
    Scratch scratch;
    std::string folder = (fs::temp_directory_path() / "qg-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string target = folder + "/out";
    writeFile(target, "old");
    std::vector<std::string> args = writer.args(scratch, target);
    if (args[0] == "validate")
      args = {"validate", scratch.module, "--level", "1", "--junit", target};
    // In modhost's own process: a job's shared page would meet the limit first.
    if (args[0] != "view") args.push_back("--in-process");
    Launch launch;
    launch.fileSizeLimit = kLimit;
    ProcessResult run = runModhost(args, launch);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.err.find("cannot write " + target + ": " + std::strerror(EFBIG) + "\n"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(readFile(target), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
        << "a temporary left beside the target";
    fs::remove_all(folder);
  }
}

TEST(OutputGuard, TwoOutputsOfOneRunAreNeverOneFile) {
  Scratch scratch;
  fs::create_symlink(scratch.path("x.png"), scratch.path("link.png"));
  writeFile(scratch.path("y.png"), "old");
  fs::create_hard_link(scratch.path("y.png"), scratch.path("y-alias.png"));
  const std::vector<std::pair<std::string, std::string>> pairs = {
      {"x.png", "x.png"},            // one name, not there yet
      {"link.png", "x.png"},         // a link to the other, dangling
      {"folder/../x.png", "x.png"},  // another spelling
      {"y.png", "y-alias.png"},      // an existing file under two names
  };
  for (const auto& [png, view] : pairs) {
    SCOPED_TRACE(png + " and " + view);
    const auto before = scratch.contents();
    ProcessResult run = runModhost({"run", scratch.module, kAbout, scratch.object, "--png",
                                    scratch.path(png), "--view", scratch.path(view)});
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find("it is the file that --png writes too"), std::string::npos) << run.err;
    EXPECT_EQ(scratch.contents(), before);
  }
}

// A full standard output (or error) fails the command with exit code 2.
TEST(StandardStreams, AFullStandardOutputIsAnErrorOfEveryCommand) {
  const std::string object = examplePath(), module = modulePath();
  const std::vector<std::vector<std::string>> commands = {
      {"info", object, "--json"},
      {"list", module},
      {"list", module, "--names"},
      {"run", module, "KZ-R_SelectWithSurface", object, "--json"},
      {"run", module, "KZ-R_SelectWithSurface", object, "--in-process"},
      {"validate", module, "--only", "sync-code"},
      {"validate", module, "--only", "sync-code", "--json"},  // the verdict line on stderr
      {"--help"},
  };
  Launch full;
  full.outputTo = "/dev/full";
  for (const std::vector<std::string>& args : commands) {
    SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args.back() : ""));
    ProcessResult run = runModhost(args, full);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    const std::string prefix = args[0] == "--help" ? "modhost: " : "modhost " + args[0] + ": ";
    EXPECT_NE(run.err.find(prefix + "cannot write standard output: "), std::string::npos)
        << run.err;
  }
  // A full standard error is an error too, though it cannot be told.
  Launch fullErrors;
  fullErrors.outputTo = "/dev/null";
  fullErrors.errorsTo = "/dev/full";
  EXPECT_EQ(runModhost({"validate", module, "--only", "sync-code", "--json"}, fullErrors).exitCode,
            2);
}

// A reader that goes away (`| head -c 10`) is a failed write of modhost's,
// reported as such: never a signal that ends modhost, never a crash of the
// module, whose process does not write to modhost's standard output at all.
TEST(StandardStreams, AClosedPipeIsAFailedWriteNotACrash) {
  const std::string grid = std::string(QUORLEX_LWO_FIXTURES) + "/synthetic/vx4_grid.lwo";
  const std::string object = examplePath(), module = modulePath();
  struct Case {
    const char* name;
    std::vector<std::string> args;
    long readBeforeClosing;  // 0: the pipe is closed before modhost starts
  };
  const std::vector<Case> cases = {
      // Far more than a pipe holds: the reader leaves while modhost writes.
      {"run --json on a large object",
       {"run", module, "KZ-R_SelectPointsOfPolygons", grid, "--select-polygons", "0-65535",
        "--json"},
       10},
      {"run --json on a large object, --in-process",
       {"run", module, "KZ-R_SelectPointsOfPolygons", grid, "--select-polygons", "0-65535",
        "--json", "--in-process"},
       10},
      {"info --list polygons", {"info", grid, "--list", "polygons"}, 10},
      {"info --list polygons --json", {"info", grid, "--list", "polygons", "--json"}, 10},
      {"info", {"info", object}, 0},
      {"list", {"list", module}, 0},
      {"list --names", {"list", module, "--names"}, 0},
      {"list --json", {"list", module, "--json"}, 0},
      {"run", {"run", module, "KZ-R_SelectWithSurface", object}, 0},
      {"run --in-process", {"run", module, "KZ-R_SelectWithSurface", object, "--in-process"}, 0},
      {"validate", {"validate", module, "--only", "sync-code"}, 0},
      {"view", {"view", object, "--png", scratchDirectory() + "/view.png"}, 0},
      {"--help", {"--help"}, 0},
      {"run --help", {"run", "--help"}, 0},
      {"--version", {"--version"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Launch launch;
    launch.closeOutputAfter = c.readBeforeClosing;
    ProcessResult run = runModhost(c.args, launch);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    const std::string prefix =
        c.args[0].rfind("--", 0) == 0 ? "modhost: " : "modhost " + c.args[0] + ": ";
    EXPECT_EQ(run.err, prefix + "cannot write standard output: " + std::string(strerror(EPIPE)) +
                           " (is the disk full, or the reader gone?)\n");
    EXPECT_EQ(run.out.size(), std::size_t(c.readBeforeClosing));
  }
}

}  // namespace
}  // namespace quorlex::test

namespace quorlex::test {
namespace {

// A JUnit report says it is UTF-8: a file name in another encoding (Latin-1
// "é", one byte) is no UTF-8 and goes in as U+FFFD.
TEST(OutputGuard, AJunitReportIsUtf8WhateverTheFileNames) {
  const std::string dir = scratchDirectory();
  const std::string module = dir + "/modul\xE9.so", report = dir + "/report.xml";
  fs::create_symlink(modulePath(), module);
  ProcessResult run = runModhost({"validate", module, "--only", "sync-code", "--junit", report});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string xml = readFile(report);
  EXPECT_NE(xml.find("modul\xEF\xBF\xBD.so"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("modul\xE9"), std::string::npos) << xml;
}

}  // namespace
}  // namespace quorlex::test
