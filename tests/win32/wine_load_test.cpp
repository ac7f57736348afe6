// The Windows module loaded by a real Windows loader (Wine) shows a host the
// same descriptor, start-up result, servers and tags as the native module.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "descriptor_dump.h"
#include "wine_prefix.h"

namespace quorlex::test {
namespace {

std::string describeNativeModule() {
  void* handle = dlopen(QUORLEX_NATIVE_MODULE, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return std::string("dlopen failed: ") + dlerror();
  const auto* descriptor = static_cast<const ModDescriptor*>(dlsym(handle, kDescriptorSymbol));
  std::string text = descriptor ? describeModule(*descriptor) : "no _mod_descrip\n";
  dlclose(handle);
  return text;
}

int countLinesStartingWith(const std::string& text, const std::string& start) {
  std::istringstream lines(text);
  int count = 0;
  for (std::string line; std::getline(lines, line);) count += line.rfind(start, 0) == 0;
  return count;
}

class WindowsModuleUnderWine : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    wine_ = std::make_unique<WinePrefix>(QUORLEX_WINE, QUORLEX_WINDOWS_BITS);
  }
  static void TearDownTestSuite() { wine_.reset(); }

  static std::unique_ptr<WinePrefix> wine_;
};

std::unique_ptr<WinePrefix> WindowsModuleUnderWine::wine_;

TEST_F(WindowsModuleUnderWine, ShowsTheSameDescriptorAndServersAsTheNativeModule) {
  const ProgramRun run = wine_->run(QUORLEX_WIN32_LOADER, {QUORLEX_WIN32_MODULE});
  ASSERT_EQ(run.exitCode, 0) << "the loader failed; its output:\n" << run.output;

  const std::string native = describeNativeModule();
  EXPECT_EQ(run.output, native);
  // Both sides read a whole table, not a rejected or empty one.
  EXPECT_EQ(countLinesStartingWith(run.output, "server "), 8) << run.output;
  EXPECT_EQ(countLinesStartingWith(run.output, "sync code mismatch"), 0);
}

TEST_F(WindowsModuleUnderWine, LoaderReportsAModuleThatIsNotThere) {
  const ProgramRun run =
      wine_->run(QUORLEX_WIN32_LOADER, {std::string(QUORLEX_WIN32_MODULE) + ".missing"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.output, "");
}

}  // namespace
}  // namespace quorlex::test
