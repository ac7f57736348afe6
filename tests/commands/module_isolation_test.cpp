// The module held at arm's length: whatever a module file or a module does
// (a loader-crashing file, a crash in start-up, an abort in shut-down, a
// loop, a stop, a flood of the report channel, a process left behind), modhost
// reports the stage with its exit code, ends by no signal, stays small, and
// leaves no process behind.
#include <elf.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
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
       {"modhost: crash: the start-up of the module ", "startup_crash"},
       "was killed by signal 11 (Segmentation fault)"},
      {"a crash in start-up, from run",
       {"run", testModulePath("startup_crash"), "Test_NeverRun", object},
       3,
       {"modhost: crash: the start-up of the module "},
       "was killed by signal 11"},
      {"an abort in shut-down, from list: named in list's words, no activation or host call",
       {"list", testModulePath("shutdown_abort")},
       1,
       {"modhost: crash: the shut-down of the module ", "shutdown_abort",
        ", after its server table was read; the list of its servers is not reported\n",
        "rerun with --in-process"},
       "was killed by signal 6 (Aborted)"},
      {"an abort in shut-down",
       {"run", testModulePath("shutdown_abort"), "Test_ReturnAtOnce", object},
       1,
       {"modhost: crash: the shut-down of the module ", "after the activation",
        "rerun with --in-process"},
       "was killed by signal 6 (Aborted)"},
      {"a server that loops",
       {"run", testModulePath("loop"), "Test_LoopForEver", object, "--timeout", "1"},
       1,
       {"modhost: crash: the activation of Test_LoopForEver (MeshDataEdit, version 4)",
        "was still running after its time limit of 1 s and was ended (--timeout)"},
       ""},
      {"a server that stops its own process",
       {"run", testModulePath("stop_itself"), "Test_StopItself", object, "--timeout", "60"},
       1,
       {"modhost: crash: the activation of Test_StopItself", "stopped itself (signal 19"},
       ""},
      {"a server that floods the report channel",
       {"run", testModulePath("flood"), "Test_Flood", object},
       1,
       {"modhost: crash: the activation of Test_Flood",
        "wrote more than 1 MiB to modhost's report channel"},
       ""},
      {"the same, --json: a crash is one JSON object on standard output",
       {"run", testModulePath("flood"), "Test_Flood", object, "--json"},
       1,
       {"modhost: crash: the activation of Test_Flood"},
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
      EXPECT_EQ(run.err.rfind("modhost: ", 0), 0u) << run.err;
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
      "modhost: note: the process that ran the module wrote to its own standard output or "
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
  EXPECT_EQ(exited.err.rfind(itsOwn + "modhost: crash: the activation of Test_PrintAndExit", 0), 0u)
      << exited.err;
  EXPECT_NE(exited.err.find("exited with code 0 before it reported; the selection is not reported"),
            std::string::npos)
      << exited.err;
}

TEST(ModuleIsolation, NothingAModuleStartsOutlivesTheCommand) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"run", testModulePath("grandchild"), "Test_LeaveGrandchild"},
        std::vector<std::string>{"validate", testModulePath("grandchild"), "--level", "1"}}) {
    SCOPED_TRACE(args[0]);
    const std::string pidFile = scratchDirectory() + "/grandchild.pid";
    Launch launch;
    launch.environment = {"QUORLEX_TEST_PID_FILE=" + pidFile};
    ProcessResult run = runModhost(args, launch);
    EXPECT_EQ(run.signal, 0);
    if (args[0] == "run") {
      EXPECT_EQ(run.exitCode, 0) << run.err;
    }
    std::string pidText = readFile(pidFile);
    ASSERT_FALSE(pidText.empty()) << "the fixture left no pid: " << run.err;
    std::istringstream pids(pidText);
    for (long pid = 0; pids >> pid;) {
      EXPECT_TRUE(processGone(pid_t(pid))) << "process " << pid << " outlived modhost";
      if (!processGone(pid_t(pid))) kill(pid_t(pid), SIGKILL);
    }
  }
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
    EXPECT_EQ(run.err.rfind("modhost: ", 0), 0u) << run.err;
#endif
    EXPECT_TRUE(run.err.find(path + ": not a loadable module") != std::string::npos ||
                run.err.find("modhost: crash: the process loading the module " + path) !=
                    std::string::npos ||
                run.err.find("modhost: crash: the start-up of the module " + path) !=
                    std::string::npos)
        << run.err;
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
}  // namespace quorlex::test
