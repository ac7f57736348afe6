// modhost under hostile input: damaged and misshapen modules, modules that
// end their process mid-run, outputs aimed at the files being read or at
// devices, and objects that would take more memory than there is. Each case
// ends with its message and exit code, and loses no file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>

#include "modhost_process.h"
#include "test_module_path.h"

namespace quorlex::test {
namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;  // ASan takes the signals, and needs its address space
#else
constexpr bool kSanitized = false;
#endif

// A fresh folder with a copy of the example object, a copy of the module
// and a FIFO: the files a case must leave as they are.
struct Scratch {
  std::string dir = scratchDirectory();
  std::string object = dir + "/object.lwo";
  std::string module = dir + "/module.so";
  std::string fifo = dir + "/fifo";
  std::string objectBytes = readFile(examplePath());
  std::string moduleBytes = readFile(modulePath());

  Scratch() {
    writeFile(object, objectBytes);
    writeFile(module, moduleBytes);
    if (mkfifo(fifo.c_str(), 0600) != 0) ADD_FAILURE() << "mkfifo " << fifo;
  }
  std::set<std::string> names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename());
    return names;
  }
  // A copy of the module with `bytes` written at `offset` and cut to `size`.
  std::string damagedModule(const std::string& name, std::size_t offset, const std::string& bytes,
                            std::size_t size = SIZE_MAX) {
    std::string copy = moduleBytes;
    copy.replace(offset, bytes.size(), bytes);
    if (size < copy.size()) copy.resize(size);
    writeFile(dir + "/" + name, copy);
    return dir + "/" + name;
  }
  // A file of `size` bytes that starts with `head` and is zeros after it,
  // without taking the disk space.
  std::string sparseFile(const std::string& name, const std::string& head, std::uint64_t size) {
    std::string path = dir + "/" + name;
    writeFile(path, head);
    fs::resize_file(path, size);
    return path;
  }
};

std::string bigEndian32(std::uint32_t value) {
  return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

struct Case {
  const char* name;
  std::function<std::vector<std::string>(Scratch&)> args;
  int exitCode;
  std::vector<std::string> messages;  // on standard error, in this order
  std::uint64_t addressSpace = 0;     // RLIMIT_AS for the run; 0: none
};

TEST(HostileInput, EachCaseEndsWithItsMessageAndExitCodeAndLosesNoFile) {
  const std::string about = "KZ-R_AboutQuorlex", surface = "KZ-R_SelectWithSurface";
  const std::string otherClass(1, sizeof(void*) == 8 ? '\1' : '\2');
  const std::string segv = kSanitized ? "" : "was killed by signal 11 (Segmentation fault)";
  const std::vector<Case> cases = {
      {"truncated library",
       [](Scratch& s) {
         return std::vector<std::string>{
             "list", s.damagedModule("cut.so", 0, "", s.moduleBytes.size() / 2)};
       },
       3,
       {"cut.so: not a loadable module (", "(is it truncated?)"}},
      {"library of the other word size",
       [&](Scratch& s) {
         return std::vector<std::string>{"list", s.damagedModule("class.so", 4, otherClass)};
       },
       3,
       {"-bit ELF library; this modhost is "}},
      {"library for another machine",
       [](Scratch& s) {
         return std::vector<std::string>{"list", s.damagedModule("riscv.so", 18, {'\xF3', '\0'})};
       },
       3,
       {"an ELF library for RISC-V; this modhost runs on "}},
      {"executable, not a library",
       [](Scratch& s) {
         return std::vector<std::string>{"list", s.damagedModule("exec.so", 16, {'\2', '\0'})};
       },
       3,
       {"an ELF executable, not a shared library"}},
      {"descriptor of 4 bytes",
       [](Scratch&) {
         return std::vector<std::string>{"list", testModulePath("short_descriptor")};
       },
       3,
       {"_mod_descrip is 4 bytes long, shorter than the "}},
      {"descriptor that is a function",
       [&](Scratch& s) {
         return std::vector<std::string>{"run", testModulePath("function_descriptor"), surface,
                                         s.object};
       },
       3,
       {"_mod_descrip is a function, not the module descriptor"}},
      {"module that writes through null during run",
       [](Scratch& s) {
         return std::vector<std::string>{"run", testModulePath("crash"), "Test_WriteThroughNull",
                                         s.object};
       },
       1,
       {"modhost run: crash: the activation of Test_WriteThroughNull (MeshDataEdit, version 4) on ",
        segv, "modhost run: crash: last host call (3 calls made): countPolygons"}},
      {"module that writes through null during a traced run (the arguments too)",
       [](Scratch& s) {
         return std::vector<std::string>{"run", testModulePath("crash"), "Test_WriteThroughNull",
                                         s.object, "--trace"};
       },
       1,
       {"the activation of Test_WriteThroughNull", segv,
        "last host call (3 calls made): countPolygons(1, 0)\n"}},
      {"module that aborts during run",
       [](Scratch& s) {
         return std::vector<std::string>{"run", testModulePath("crash"), "Test_Abort", s.object};
       },
       1,
       {"the activation of Test_Abort", "was killed by signal 6 (Aborted)", "countPolygons"}},
      {"module that exits with 3 during run",
       [](Scratch& s) {
         return std::vector<std::string>{"run", testModulePath("crash"), "Test_ExitThree",
                                         s.object};
       },
       1,
       {"the activation of Test_ExitThree", "exited with code 3 before it reported"}},
      {"--png onto the object",
       [&](Scratch& s) {
         return std::vector<std::string>{"run", modulePath(), about, s.object, "--png", s.object};
       },
       2,
       {"object.lwo: it is ", "object.lwo, which this command reads"}},
      {"--png onto the object under another name (a hard link)",
       [&](Scratch& s) {
         fs::create_hard_link(s.object, s.dir + "/alias.lwo");
         return std::vector<std::string>{"run",    modulePath(), about,
                                         s.object, "--png",      s.dir + "/alias.lwo"};
       },
       2,
       {"alias.lwo: it is ", "object.lwo, which this command reads"}},
      {"--png onto the module",
       [&](Scratch& s) {
         return std::vector<std::string>{"run", s.module, about, "--png", s.module};
       },
       2,
       {"module.so: it is ", "module.so, which this command reads"}},
      {"--png onto a device",
       [&](Scratch&) {
         return std::vector<std::string>{"run", modulePath(), about, "--png", "/dev/null"};
       },
       2,
       {"--png /dev/null: it is not a regular file"}},
      {"--png onto a FIFO",
       [&](Scratch& s) {
         return std::vector<std::string>{"run", modulePath(), about, "--png", s.fifo};
       },
       2,
       {"fifo: it is not a regular file"}},
      {"a module fault, then an image that cannot be written",
       [](Scratch& s) {
         return std::vector<std::string>{"run", testModulePath("edit_left_open"),
                                         "Fixture_SelectAll", "--png", s.dir + "/out.png"};
       },
       1,
       {"modhost run: fault: ", "out.png: the server drew no panel"}},
  };
  std::vector<Case> all = cases;
  if (!kSanitized) {
    // 2 GiB of zeros is refused from its header, with little memory; an
    // object whose points need more memory than the limit ends as a message.
    all.push_back({"2 GiB of zeros",
                   [&](Scratch& s) {
                     return std::vector<std::string>{"run", modulePath(), surface,
                                                     s.sparseFile("zeros.lwo", "", 2ull << 30)};
                   },
                   3,
                   {"zeros.lwo: FORM chunk at offset 0: not an IFF file"},
                   256ull << 20});
    const std::uint64_t pointBytes = 960ull << 20;  // 80 Mi points
    all.push_back({"object larger than the memory",
                   [&](Scratch& s) {
                     std::string head = "FORM" + bigEndian32(std::uint32_t(pointBytes + 12)) +
                                        "LWO2PNTS" + bigEndian32(std::uint32_t(pointBytes));
                     return std::vector<std::string>{
                         "run", modulePath(), surface,
                         s.sparseFile("huge.lwo", head, head.size() + pointBytes)};
                   },
                   3,
                   {"modhost run: out of memory while reading the object ", "huge.lwo"},
                   512ull << 20});
  }

  for (const Case& c : all) {
    SCOPED_TRACE(c.name);
    Scratch scratch;
    std::vector<std::string> args = c.args(scratch);
    const std::set<std::string> before = scratch.names();
    ProcessResult run = runModhost(args, "", c.addressSpace);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    std::size_t at = 0;
    for (const std::string& message : c.messages) {
      std::size_t found = run.err.find(message, at);
      EXPECT_NE(found, std::string::npos) << "\"" << message << "\" in order in:\n" << run.err;
      if (found != std::string::npos) at = found + message.size();
    }
    // (A sanitizer's report of the crash may come first.)
    if (!kSanitized) {
      // Refusals, faults, crashes and running out of memory alike name the
      // command.
      EXPECT_EQ(run.err.rfind("modhost " + args[0] + ": ", 0), 0u) << run.err;
    }
    // Nothing lost, nothing left behind.
    EXPECT_EQ(readFile(scratch.object), scratch.objectBytes);
    EXPECT_EQ(readFile(scratch.module), scratch.moduleBytes);
    EXPECT_TRUE(fs::is_fifo(scratch.fifo));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_EQ(scratch.names(), before);
  }
}

// A Windows module goes to modhost.exe under Wine, which cannot open a path
// with a character that Windows allows in no name, though the file is here:
// the message says so, for the module and for the object, before Wine runs.
TEST(HostileInput, APathWindowsCannotHoldIsNamedAsSuch) {
  // The head of a 32-bit PE image: all that sends a module to Wine.
  std::string image(64, '\0');
  image[0] = 'M', image[1] = 'Z', image[0x3c] = 64;
  image += std::string("PE\0\0\x4c\x01", 6) + std::string(200, '\0');
  const std::string dir = scratchDirectory();
  const std::string module = dir + "/module.dll";
  writeFile(module, image);
  for (const std::string character : {"\"", "*", "?", "\\", "|", "<", ">", ":"}) {
    SCOPED_TRACE(character);
    const std::string odd = dir + "/a" + character + "b";
    writeFile(odd + ".dll", image);
    writeFile(odd + ".lwo", readFile(examplePath()));
    const std::string message = ": a Windows path cannot hold \"" + character + "\"";
    ProcessResult list = runModhost({"list", odd + ".dll"});
    EXPECT_EQ(list.exitCode, 3) << list.err;
    EXPECT_NE(list.err.find("MODULE " + odd + ".dll" + message), std::string::npos) << list.err;
    ProcessResult run = runModhost({"run", module, "KZ-R_SelectWithSurface", odd + ".lwo"});
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_NE(run.err.find("OBJECT " + odd + ".lwo" + message), std::string::npos) << run.err;
  }
  // A control character is shown by the one rule.
  writeFile(dir + "/tab\tmodule.dll", image);
  ProcessResult tab = runModhost({"validate", dir + "/tab\tmodule.dll"});
  EXPECT_EQ(tab.exitCode, 3) << tab.err;
  EXPECT_NE(tab.err.find("tab\\x09module.dll: a Windows path cannot hold \"\\x09\""),
            std::string::npos)
      << tab.err;
}

}  // namespace
}  // namespace quorlex::test
