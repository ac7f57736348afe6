// The module held at arm's length: whatever a module file or a module does
// (a loader-crashing file, a crash in start-up, an abort in shut-down, a
// loop, a stop, a flood of the report channel, a process left behind), modhost
// reports the stage with its exit code, ends by no signal, stays small, and
// leaves no process behind.
#include <elf.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <sstream>
#include <thread>

#include "modhost_process.h"
#include "test_module_path.h"

namespace quorlex::test {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;  // ASan takes the signals and has a large resident size
#else
constexpr bool kSanitized = false;
#endif

// Whether `pid` is gone (or a zombie that no one will keep): tried for a while,
// since the process that inherits an orphan reaps it in its own time.
bool processGone(pid_t pid) {
  for (int tries = 0; tries < 200; ++tries) {
    if (kill(pid, 0) != 0 && errno == ESRCH) return true;
    std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    std::size_t close = stat.rfind(')');
    if (close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z')
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

struct Case {
  const char* name;
  std::vector<std::string> args;
  int exitCode;
  std::vector<std::string> messages;  // on standard error, in this order
  std::string crashHow;               // the signal's words, left out in a sanitizer build
};

TEST(ModuleIsolation, EveryStageEndsWithItsReportAndExitCode) {
  const std::string object = examplePath();
  const std::vector<Case> cases = {
      {"a crash in start-up, from list",
       {"list", testModulePath("startup_crash")},
       3,
       {"modhost list: crash: the start-up of the module ", "startup_crash"},
       "was killed by signal 11 (Segmentation fault)"},
      {"a crash in start-up, from run",
       {"run", testModulePath("startup_crash"), "Test_NeverRun", object},
       3,
       {"modhost run: crash: the start-up of the module "},
       "was killed by signal 11"},
      {"an abort in shut-down, from list: named in list's words, no activation or host call",
       {"list", testModulePath("shutdown_abort")},
       1,
       {"modhost list: crash: the shut-down of the module ", "shutdown_abort",
        ", after its server table was read; the list of its servers is not reported\n",
        "rerun with --in-process"},
       "was killed by signal 6 (Aborted)"},
      {"an abort in shut-down",
       {"run", testModulePath("shutdown_abort"), "Test_ReturnAtOnce", object},
       1,
       {"modhost run: crash: the shut-down of the module ", "after the activation",
        "rerun with --in-process"},
       "was killed by signal 6 (Aborted)"},
      {"a server that loops",
       {"run", testModulePath("loop"), "Test_LoopForEver", object, "--timeout", "1"},
       1,
       {"modhost run: crash: the activation of Test_LoopForEver (MeshDataEdit, version 4)",
        "was still running after its time limit of 1 s and was ended (--timeout)"},
       ""},
      {"a server that stops its own process",
       {"run", testModulePath("stop_itself"), "Test_StopItself", object, "--timeout", "60"},
       1,
       {"modhost run: crash: the activation of Test_StopItself", "stopped itself (signal 19"},
       ""},
      {"a server that floods the report channel",
       {"run", testModulePath("flood"), "Test_Flood", object},
       1,
       {"modhost run: crash: the activation of Test_Flood",
        "wrote more than 1 MiB to modhost's report channel"},
       ""},
      {"the same, --json: a crash is one JSON object on standard output",
       {"run", testModulePath("flood"), "Test_Flood", object, "--json"},
       1,
       {"modhost run: crash: the activation of Test_Flood"},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto started = std::chrono::steady_clock::now();
    ProcessResult run = runModhost(c.args, "");
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    std::size_t at = 0;
    for (const std::string& message : c.messages) {
      std::size_t found = run.err.find(message, at);
      EXPECT_NE(found, std::string::npos) << "\"" << message << "\" in order in:\n" << run.err;
      if (found != std::string::npos) at = found + message.size();
    }
    if (c.args[0] == "list") {
      EXPECT_EQ(run.err.find("activation"), std::string::npos) << run.err;
      EXPECT_EQ(run.err.find("host call"), std::string::npos) << run.err;
    }
    if (!kSanitized && !c.crashHow.empty()) {
      EXPECT_NE(run.err.find(c.crashHow), std::string::npos) << run.err;
    }
    if (!kSanitized) {
      EXPECT_EQ(run.err.rfind("modhost " + c.args[0] + ": ", 0), 0u) << run.err;
      // The flood's gigabyte stayed in the child: modhost read at most its limit.
      EXPECT_LT(run.maxResidentKb, 200 * 1024) << "KiB";
    }
    EXPECT_LT(seconds, 60) << "a time limit that did not hold";
    if (std::find(c.args.begin(), c.args.end(), "--json") != c.args.end()) {
      EXPECT_NE(run.out.find("{\"crash\":{\"stage\":\"activation\""), std::string::npos) << run.out;
      EXPECT_NE(run.out.find("\"exitCode\":1}"), std::string::npos) << run.out;
    } else {
      EXPECT_EQ(run.out, "");
    }
  }
}

// What the module prints on its own standard output or error is never
// modhost's report: modhost's standard output holds only what modhost wrote,
// the module's text goes to standard error after it, and a process that
// prints a report and exits 0 has not finished the command.
TEST(ModuleIsolation, WhatAModulePrintsIsNeverModhostsReport) {
  const std::string module = testModulePath("prints_report"), object = examplePath();
  const std::string forged = "Result:   0\nFaults:   none\n";
  const std::string itsOwn =
      "modhost run: note: the process that ran the module wrote to its own standard output or "
      "error:\n" +
      forged + forged;
  ProcessResult selected = runModhost({"run", module, "Test_PrintAndSelect", object, "--json"});
  EXPECT_EQ(selected.exitCode, 0) << selected.err;
  EXPECT_EQ(selected.out.find("Faults:"), std::string::npos) << selected.out;
  EXPECT_EQ(selected.out.rfind("{\"server\":\"Test_PrintAndSelect\"", 0), 0u) << selected.out;
  EXPECT_EQ(selected.err, itsOwn);

  ProcessResult exited = runModhost({"run", module, "Test_PrintAndExit", object});
  EXPECT_EQ(exited.exitCode, 1) << exited.err;
  EXPECT_EQ(exited.out, "");
  EXPECT_EQ(exited.err.rfind(itsOwn + "modhost run: crash: the activation of Test_PrintAndExit", 0),
            0u)
      << exited.err;
  EXPECT_NE(exited.err.find("exited with code 0 before it reported; the selection is not reported"),
            std::string::npos)
      << exited.err;
}

// The processes whose command line names `path`.
std::vector<pid_t> processesNaming(const std::string& path) {
  std::vector<pid_t> found;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string command = readFile(entry.path().string() + "/cmdline");
    if (command.find(path) != std::string::npos && pid_t(std::stol(name)) != getpid())
      found.push_back(pid_t(std::stol(name)));
  }
  return found;
}

// A copy of the test module NAME at a path of its own: the processes that
// name it are the ones this test started, whatever their pid inside the
// job's PID namespace.
std::string moduleCopy(const std::string& name, const std::string& tag) {
  const std::string copy = scratchDirectory() + "/" + name + "-" + tag + ".so";
  writeFile(copy, readFile(testModulePath(name)));
  return copy;
}

// Whether every process that names `path` is gone, tried for `seconds`.
bool allGone(const std::string& path, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    bool gone = true;
    for (pid_t pid : processesNaming(path)) gone = gone && processGone(pid);
    if (gone || std::chrono::steady_clock::now() > until) return gone;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void endAll(const std::string& path) {
  for (pid_t pid : processesNaming(path)) kill(pid, SIGKILL);
}

// modhost's note that its jobs run without namespaces here, or "".
std::string namespaceRefusal() {
  ProcessResult run = runModhost({"list", testModulePath("sound")});
  const std::size_t at = run.err.find("without a PID namespace");
  return at == std::string::npos ? "" : run.err.substr(at, run.err.find('\n', at) - at);
}

// A module whose loading never ends (the system loader runs its initialiser,
// which sleeps) meets the limit of loading, not the far later --timeout:
// in run, list and each check of the validator.
TEST(ModuleIsolation, ALoadingThatNeverEndsMeetsItsOwnLimit) {
  const std::string module = testModulePath("hangs_loading");
  const std::string ended =
      "had not finished after its time limit of 1 s for loading the module and was ended "
      "(--load-timeout)";
  const struct {
    std::vector<std::string> args;
    int exitCode;
    std::string message;  // on standard error, or for validate on standard output
  } cases[] = {
      {{"run", module, "Fixture_SelectAll", examplePath()},
       3,
       "modhost run: crash: the process loading the module " + module + " "},
      {{"list", module}, 3, "modhost list: crash: the process loading the module " + module + " "},
      {{"validate", module, "--only", "startup-shutdown"}, 1, "timed out startup-shutdown"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--load-timeout", "1"});
    const auto started = std::chrono::steady_clock::now();
    ProcessResult run = runModhost(args);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
    const std::string& shown = c.args[0] == "validate" ? run.out : run.err;
    EXPECT_NE(shown.find(c.message), std::string::npos) << shown;
    EXPECT_NE(shown.find(ended), std::string::npos) << shown;
    EXPECT_LT(seconds, 60) << "--timeout (300 s) ended it, not --load-timeout";
  }
}

TEST(ModuleIsolation, NothingAModuleStartsOutlivesTheCommand) {
  for (const char* command : {"run", "validate"}) {
    SCOPED_TRACE(command);
    const std::string module = moduleCopy("grandchild", command);
    const std::string pidFile = scratchDirectory() + "/grandchild.pid";
    Launch launch;
    launch.environment = {"QUORLEX_TEST_PID_FILE=" + pidFile};
    std::vector<std::string> args{command, module, "Test_LeaveGrandchild"};
    if (args[0] == "validate") args = {command, module, "--level", "1"};
    ProcessResult run = runModhost(args, launch);
    EXPECT_EQ(run.signal, 0);
    if (args[0] == "run") {
      EXPECT_EQ(run.exitCode, 0) << run.err;
    }
    ASSERT_FALSE(readFile(pidFile).empty()) << "the fixture left no pid: " << run.err;
    EXPECT_TRUE(allGone(module, 0)) << "a process of " << module << " outlived modhost";
    endAll(module);
  }
}

// A process that escapes its job (no parent-death signal, a session of its
// own, two forks, deaf to hang-ups, interrupts and termination) is ended with
// the job whichever way modhost goes: told to stop, interrupted or hung up on
// (before modhost ends, by that signal), or killed.
TEST(ModuleIsolation, AnEscapedProcessEndsWithModhost) {
  const std::string refusal = namespaceRefusal();
  // What modhost leaves unreaped comes here.
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGKILL}) {
    SCOPED_TRACE(strsignal(signal));
    if (signal == SIGKILL && !refusal.empty()) {
      std::cout << "quorlex-skipped: after SIGKILL: " << refusal << "\n";
      continue;
    }
    const std::string module = moduleCopy("escaper", std::to_string(signal));
    const std::string pidFile = scratchDirectory() + "/escaper.pid";
    Launch launch;
    launch.environment = {"QUORLEX_TEST_PID_FILE=" + pidFile};
    launch.signal = signal;
    launch.signalAfterSeconds = kSanitized ? 4 : 2;
    ProcessResult run = runModhost({"run", module, "Test_Escape", examplePath()}, launch);
    EXPECT_EQ(run.signal, signal) << run.exitCode << run.err;
    ASSERT_FALSE(readFile(pidFile).empty()) << "the fixture had not escaped yet: " << run.err;
    EXPECT_TRUE(allGone(module, signal == SIGKILL ? 5 : 0))
        << "a process of " << module << " outlived modhost";
    if (signal != SIGKILL) {
      EXPECT_EQ(zombieChildren(), std::vector<std::string>{}) << "left unreaped by modhost";
    }
    endAll(module);
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
  }
  prctl(PR_SET_CHILD_SUBREAPER, 0);
}

// modhost where the system refuses new PID and user namespaces (a user
// namespace of the test's own, its limits of both set to 0): one note says
// so, once for the whole validation; told to stop or hung up on, modhost
// still ends what an escaped process of its job left, by the subreaper.
TEST(ModuleIsolation, WhereNamespacesAreRefusedANoteSaysSoAndSignalsStillEndEverything) {
  auto refused = [](const std::vector<std::string>& args, Launch launch) {
    launch.program = "/usr/bin/unshare";
    std::vector<std::string> line{
        "-Ur", "sh", "-c",
        "echo 0 >/proc/sys/user/max_pid_namespaces && "
        "echo 0 >/proc/sys/user/max_user_namespaces && exec \"$0\" \"$@\"",
        modhostPath()};
    line.insert(line.end(), args.begin(), args.end());
    return runModhost(line, launch);
  };
  const std::string note =
      "modhost validate: note: the module ran without a PID namespace of its own (";
  ProcessResult validate = refused({"validate", testModulePath("sound"), "--level", "1"}, {});
  if (validate.err.find("unshare: ") != std::string::npos)
    GTEST_SKIP() << "no user namespace for the test: " << validate.err;
  EXPECT_EQ(validate.exitCode, 0) << validate.out << validate.err;
  const std::size_t at = validate.err.find(note);
  ASSERT_NE(at, std::string::npos) << validate.err;
  EXPECT_EQ(validate.err.find(note, at + 1), std::string::npos) << "said more than once";
  EXPECT_NE(validate.err.find("refused (No space left on device)"), std::string::npos)
      << validate.err;
  for (int signal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    const std::string module = moduleCopy("escaper", "refused-" + std::to_string(signal));
    const std::string pidFile = scratchDirectory() + "/escaper.pid";
    Launch launch;
    launch.environment = {"QUORLEX_TEST_PID_FILE=" + pidFile};
    launch.signal = signal;
    launch.signalAfterSeconds = kSanitized ? 4 : 2;
    ProcessResult run = refused({"run", module, "Test_Escape", examplePath()}, launch);
    EXPECT_EQ(run.signal, signal) << run.exitCode << run.err;
    ASSERT_FALSE(readFile(pidFile).empty()) << "the fixture had not escaped yet: " << run.err;
    EXPECT_TRUE(allGone(module, 0)) << "a process of " << module << " outlived modhost";
    endAll(module);
  }
}

// The module runs as the user who started modhost, in its job's namespaces
// too: it reads the module and the object, and what it writes is that
// user's (as root, the test starts modhost as another user, who needs a user
// namespace for the job).
TEST(ModuleIsolation, WhatAModuleWritesIsItsUsers) {
  const bool root = geteuid() == 0;
  const uid_t user = root ? 65534 : geteuid();
  const gid_t group = root ? 65534 : getegid();
  const std::string directory = scratchDirectory();
  ASSERT_EQ(chmod(directory.c_str(), 0777), 0);
  const std::string pidFile = directory + "/grandchild.pid";
  Launch launch;
  if (root) launch.user = int(user);
  launch.environment = {"QUORLEX_TEST_PID_FILE=" + pidFile};
  ProcessResult run = runModhost(
      {"run", testModulePath("grandchild"), "Test_LeaveGrandchild", examplePath()}, launch);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  struct stat file {};
  ASSERT_EQ(stat(pidFile.c_str(), &file), 0) << "the module wrote no file: " << run.err;
  EXPECT_EQ(file.st_uid, user);
  EXPECT_EQ(file.st_gid, group);
}

// A module that sends SIGKILL to its parent, in start-up and in its server,
// reaches no process of modhost's: the command ends as the module's work
// deserves, never killed.
TEST(ModuleIsolation, AModuleCannotKillModhost) {
  if (const std::string refusal = namespaceRefusal(); !refusal.empty()) GTEST_SKIP() << refusal;
  ProcessResult run =
      runModhost({"run", testModulePath("kills_parent"), "Fixture_SelectAll", examplePath()});
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("Faults:   none"), std::string::npos) << run.out;
  ProcessResult validate = runModhost({"validate", testModulePath("kills_parent"), "--level", "1"});
  EXPECT_EQ(validate.signal, 0);
  EXPECT_EQ(validate.exitCode, 0) << validate.out << validate.err;
  EXPECT_NE(validate.out.find("SUCCESS"), std::string::npos) << validate.out;
}

// modhost killed, or told to stop, while its child loops: the child goes too.
TEST(ModuleIsolation, TheChildEndsWhenModhostIsKilledOrStopped) {
  for (int signal : {SIGKILL, SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(signal));
    const std::string module = scratchDirectory() + "/loop-" + std::to_string(signal) + ".so";
    writeFile(module, readFile(testModulePath("loop")));
    Launch launch;
    launch.signal = signal;
    launch.signalAfterSeconds = 1;
    ProcessResult run = runModhost({"run", module, "Test_LoopForEver"}, launch);
    EXPECT_TRUE(run.signal != 0 || run.exitCode != 0) << run.err;
    bool gone = false;
    for (int tries = 0; tries < 200 && !gone; ++tries) {
      gone = true;
      for (pid_t pid : processesNaming(module)) gone = gone && processGone(pid);
      if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(gone) << "a process running " << module << " outlived modhost";
    for (pid_t pid : processesNaming(module)) kill(pid, SIGKILL);
  }
}

// Root could raise its own address-space limit again; the check's process
// cannot, so --memory holds for a module run as root too.
TEST(ModuleIsolation, AModuleCannotLiftItsMemoryLimit) {
  if (kSanitized) GTEST_SKIP() << "a sanitizer build takes no address-space limit";
  ProcessResult run = runModhost(
      {"validate", testModulePath("raise_limit"), "--only", "null-local", "--memory", "1024"});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("SUCCESS"), std::string::npos) << run.out;
}

// Some CI runners start their jobs with SIGCHLD ignored, which the kernel
// takes as "reap my children for me": modhost must still see its children end.
TEST(ModuleIsolation, ACallerThatIgnoresSigchldChangesNothing) {
  Launch launch;
  launch.ignoreChildSignals = true;
  ProcessResult run = runModhost(
      {"run", modulePath(), "KZ-R_SelectWithSurface", examplePath(), "--select-polygons", "0"},
      launch);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("Polygons: 1 selected -> "), std::string::npos) << run.out;
  ProcessResult validate = runModhost({"validate", modulePath(), "--level", "1"}, launch);
  EXPECT_EQ(validate.exitCode, 0) << validate.out << validate.err;
  EXPECT_NE(validate.out.find("SUCCESS"), std::string::npos) << validate.out;
  EXPECT_EQ(validate.out.find("timed out  "), std::string::npos) << validate.out;
}

// The validator's checks run as jobs too: a check whose module floods its
// channel is crashed, with the limit named, and the validator stays small.
TEST(ModuleIsolation, AFloodingCheckIsAFailureNotAGrowingValidator) {
  ProcessResult run =
      runModhost({"validate", testModulePath("flood"), "--only", "null-local", "--timeout", "60"});
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_NE(run.out.find("wrote more than 16 MiB to modhost's report channel"), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("FAILURE"), std::string::npos) << run.out;
  if (!kSanitized) {
    EXPECT_LT(run.maxResidentKb, 300 * 1024) << "KiB";
  }
}

// Module files that pass the checks made before the system loader maps them
// but damage what the loader reads next: dynamic entries pointing far outside
// the file, and (for the 32-bit loader, which loops on it) a note claiming
// 2 GiB. Each is a message and exit code 3, never a signal or a hang.
// The 64-bit loader reads past such a note: the module may load as it is.
constexpr const char* kNoteCase = "a note claiming 2 GiB";

template <typename Ehdr, typename Phdr, typename Dyn>
std::vector<std::pair<std::string, std::string>> damagedLibraries(const std::string& bytes) {
  std::vector<std::pair<std::string, std::string>> damaged;
  Ehdr header;
  std::memcpy(&header, bytes.data(), sizeof header);
  for (int i = 0; i < header.e_phnum; ++i) {
    Phdr segment;
    std::memcpy(&segment, bytes.data() + header.e_phoff + i * header.e_phentsize, sizeof segment);
    if (segment.p_type == PT_NOTE) {
      std::string copy = bytes;
      std::uint32_t huge = 0x7fffffff;
      std::memcpy(copy.data() + segment.p_offset, &huge, sizeof huge);
      damaged.emplace_back(kNoteCase, copy);
    }
    if (segment.p_type != PT_DYNAMIC) continue;
    const struct {
      decltype(Dyn{}.d_tag) tag;
      const char* name;
    } targets[] = {{DT_STRTAB, "DT_STRTAB"},     {DT_SYMTAB, "DT_SYMTAB"},
                   {DT_GNU_HASH, "DT_GNU_HASH"}, {DT_HASH, "DT_HASH"},
                   {DT_RELA, "DT_RELA"},         {DT_REL, "DT_REL"},
                   {DT_JMPREL, "DT_JMPREL"},     {DT_INIT_ARRAY, "DT_INIT_ARRAY"},
                   {DT_VERSYM, "DT_VERSYM"},     {DT_RELASZ, "DT_RELASZ"}};
    for (const auto& target : targets) {
      for (std::size_t at = segment.p_offset;
           at + sizeof(Dyn) <= segment.p_offset + segment.p_filesz; at += sizeof(Dyn)) {
        Dyn entry;
        std::memcpy(&entry, bytes.data() + at, sizeof entry);
        if (entry.d_tag == DT_NULL) break;
        if (entry.d_tag != target.tag) continue;
        std::string copy = bytes;
        entry.d_un.d_val = decltype(entry.d_un.d_val)(0x7ff00000);
        std::memcpy(copy.data() + at, &entry, sizeof entry);
        damaged.emplace_back(std::string(target.name) + " far outside the file", copy);
      }
    }
  }
  return damaged;
}

TEST(ModuleIsolation, LibrariesThatCrashTheSystemLoaderAreReportedAsLoadErrors) {
  const std::string bytes = readFile(modulePath());
  ASSERT_GT(bytes.size(), 64u);
  auto damaged = bytes[EI_CLASS] == ELFCLASS64
                     ? damagedLibraries<Elf64_Ehdr, Elf64_Phdr, Elf64_Dyn>(bytes)
                     : damagedLibraries<Elf32_Ehdr, Elf32_Phdr, Elf32_Dyn>(bytes);
  ASSERT_GE(damaged.size(), 4u);
  const std::string directory = scratchDirectory();
  for (std::size_t i = 0; i < damaged.size(); ++i) {
    SCOPED_TRACE(damaged[i].first);
    const std::string path = directory + "/damaged" + std::to_string(i) + ".so";
    writeFile(path, damaged[i].second);
    ProcessResult run = runModhost({"list", path, "--timeout", "10"});
    EXPECT_EQ(run.signal, 0);
    if (damaged[i].first == kNoteCase && run.exitCode == 0) continue;
    EXPECT_EQ(run.exitCode, 3) << run.err;
#ifndef __SANITIZE_ADDRESS__
    // (A sanitizer in the child reports the loader's fault first.)
    EXPECT_EQ(run.err.rfind("modhost list: ", 0), 0u) << run.err;
#endif
    EXPECT_TRUE(run.err.find(path + ": not a loadable module") != std::string::npos ||
                run.err.find("modhost list: crash: the process loading the module " + path) !=
                    std::string::npos ||
                run.err.find("modhost list: crash: the start-up of the module " + path) !=
                    std::string::npos)
        << run.err;
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
}  // namespace quorlex::test
