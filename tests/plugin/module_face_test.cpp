// The module's face read the way a host with its own declarations would:
// raw pointer-sized words at fixed positions, not the shared structs.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/module_run.h"

namespace quorlex_test {
namespace {

// Fields are addressed in pointer-sized slots, so a 32-bit field still takes a whole slot: with
// 8-byte pointers, word 1 starts at byte 8.
constexpr std::size_t kWord = sizeof(void*);

// Reads only the first four bytes of the slot, whatever the rest holds. Copying with memcpy avoids
// reading the record through an unrelated type.
std::uint32_t word32(const void* record, std::size_t word) {
  std::uint32_t value = 0;
  std::memcpy(&value, static_cast<const char*>(record) + word * kWord, sizeof value);
  return value;
}

const void* wordPtr(const void* record, std::size_t word) {
  const void* value = nullptr;
  std::memcpy(&value, static_cast<const char*>(record) + word * kWord, sizeof value);
  return value;
}

// Holds copies of the strings, with tags in table order as (code, text). Comparing the vectors
// therefore checks the order of the tags as well as their content.
struct RawServer {
  std::string serverClass, name;
  std::vector<std::pair<std::uint32_t, std::string>> tags;
};

// The published table spelt out, not taken from the interface's constants, so
// that a change to a published name or code fails here ("Abourt" included).
const std::vector<RawServer> kExpectedTable = {
    {"CommandSequence",
     "KZ-R_AboutQuorlex",
     {{0x409, "KZ-R  Abourt Quorlex"}, {0x10409, "About Quorlex"}}},
    {"MeshDataEdit",
     "KZ-R_SelectEveryOtherPoly_Odd",
     {{0x409, "KZ-R  Select Every Other Polygon (Odd)"},
      {0x10409, "Select/Poly (Odd)"},
      {0x50000, "pol"}}},
    {"MeshDataEdit",
     "KZ-R_SelectEveryOtherPoly_Even",
     {{0x409, "KZ-R  Select Every Other Polygon (Even)"},
      {0x10409, "Select/Poly (Even)"},
      {0x50000, "pol"}}},
    {"CommandSequence",
     "KZ-R_SelectPolygonsOfPoints",
     {{0x409, "KZ-R  Select Points of Polygon"},
      {0x10409, "Select Points/Poly"},
      {0x50000, "spol"}}},
    {"CommandSequence",
     "KZ-R_SelectPointsOfPolygons",
     {{0x409, "KZ-R  Select Polygons of Points"},
      {0x10409, "Select Poly/Points"},
      {0x50000, "spnt"}}},
    {"CommandSequence",
     "KZ-R_SelectWithSurface",
     {{0x409, "KZ-R  Select With Same Surface"}, {0x10409, "Sel With Surf"}, {0x50000, "spol"}}},
    {"CommandSequence",
     "KZ-R_SelectWithPart",
     {{0x409, "KZ-R  Select With Same Part"}, {0x10409, "Sel With Part"}, {0x50000, "spol"}}},
    {"CommandSequence",
     "KZ-R_SelectWithSelectionSet",
     {{0x409, "KZ-R  Select With Same Selection Set"},
      {0x10409, "Sel With Sel Set"},
      {0x50000, "spnt"}}},
};

TEST(ModuleFace, DescriptorAndTableByRawWords) {
  const void* descriptor = dlsym(RTLD_DEFAULT, "_mod_descrip");
  if (descriptor == nullptr) {
    // The module has to be loaded first, because RTLD_NOLOAD yields a handle only for a library
    // that is already in the process.
    moduleUnderTest();  // loaded RTLD_LOCAL: look it up in the module itself
    void* handle = dlopen(QUORLEX_MODULE_PATH, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    descriptor = dlsym(handle, "_mod_descrip");
    // Gives back just the reference that the dlopen above added; the descriptor is used after
    // this, so the module must stay loaded through its own loader.
    dlclose(handle);
  }
  ASSERT_NE(descriptor, nullptr);
  EXPECT_EQ(word32(descriptor, 0), 0x04121994u);
  EXPECT_EQ(word32(descriptor, 1), 3u);
  EXPECT_EQ(word32(descriptor, 2), 0x300u);
  // wordPtr returns a pointer to const, which reinterpret_cast may not strip, hence the const_cast
  // first.
  auto startup = reinterpret_cast<std::uintptr_t (*)()>(const_cast<void*>(wordPtr(descriptor, 3)));
  auto shutdown = reinterpret_cast<void (*)()>(const_cast<void*>(wordPtr(descriptor, 4)));
  // Startup must give the same result when repeated, and the single shutdown below does not have
  // to match the number of startups.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(startup(), 4u);
  shutdown();

  const char* table = static_cast<const char*>(wordPtr(descriptor, 5));
  std::vector<RawServer> read;
  for (std::size_t entry = 0;; ++entry) {
    // Eight servers fill entries 0 to 7 and the end entry is number 8. Reaching 9 means the end is
    // missing, and the assert leaves the test before reading further.
    ASSERT_LT(entry, 9u) << "no all-null end entry";
    // A row is four words: class, name, a pointer checked only for being non-null, and the tag
    // list.
    const char* row = table + entry * 4 * kWord;
    if (wordPtr(row, 0) == nullptr) {
      for (std::size_t w = 1; w < 4; ++w) EXPECT_EQ(wordPtr(row, w), nullptr);
      break;
    }
    RawServer server{
        static_cast<const char*>(wordPtr(row, 0)), static_cast<const char*>(wordPtr(row, 1)), {}};
    EXPECT_NE(wordPtr(row, 2), nullptr);
    const char* tags = static_cast<const char*>(wordPtr(row, 3));
    for (std::size_t t = 0;; ++t) {
      // The longest expected list has three tags, so its end entry is at index 3 at the latest.
      ASSERT_LT(t, 4u) << "tag list of " << server.name << " has no end";
      const char* tag = tags + t * 2 * kWord;
      if (wordPtr(tag, 0) == nullptr) {
        EXPECT_EQ(word32(tag, 1), 0u);
        break;
      }
      // In memory the text comes before the code; the pair is stored the other way round, code
      // first, to match kExpectedTable.
      server.tags.emplace_back(word32(tag, 1), static_cast<const char*>(wordPtr(tag, 0)));
    }
    read.push_back(server);
  }
  // Must be an ASSERT: the loop below indexes both tables with the same i.
  ASSERT_EQ(read.size(), kExpectedTable.size());
  for (std::size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(read[i].serverClass, kExpectedTable[i].serverClass) << i;
    EXPECT_EQ(read[i].name, kExpectedTable[i].name) << i;
    EXPECT_EQ(read[i].tags, kExpectedTable[i].tags) << read[i].name;
  }
}

// Checks that the shared loader arrives at the same names, in the same order, as the raw reading
// above.
TEST(ModuleFace, LoaderSeesTheSameTable) {
  const auto& servers = moduleUnderTest().servers();
  ASSERT_EQ(servers.size(), kExpectedTable.size());
  for (std::size_t i = 0; i < servers.size(); ++i)
    EXPECT_EQ(servers[i].name, kExpectedTable[i].name);
  EXPECT_EQ(moduleUnderTest().startupResult(), 4u);
}

// Has nm list the symbols the module defines in its dynamic table, so any extra exported symbol
// fails the comparison.
TEST(ModuleFace, ExportsOnlyTheDescriptor) {
  std::string command = std::string("nm -D --defined-only '") + QUORLEX_MODULE_PATH + "'";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::vector<std::string> symbols;
  char line[512];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    std::string text(line);
    // Keeps what follows the last space, without the newline. For "00 D ab\n" the last space is at
    // 4 and the last kept character at 6, so 6 - 4 = 2 characters are taken from position 5.
    symbols.push_back(
        text.substr(text.rfind(' ') + 1, text.find_last_not_of("\n") - text.rfind(' ')));
  }
  // pclose waits for the command and returns its status, so a failing nm is reported as such and
  // not as a wrong symbol list.
  ASSERT_EQ(pclose(pipe), 0) << command;
  EXPECT_EQ(symbols, std::vector<std::string>{"_mod_descrip"});
}

}  // namespace
}  // namespace quorlex_test
