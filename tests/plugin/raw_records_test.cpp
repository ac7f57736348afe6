// The module driven by a host built from raw words at the documented
// positions, with no use of the shared declarations, so that a wrong word
// number in those declarations cannot hide itself.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/module_run.h"

namespace quorlex_test {
namespace {

// Positions are counted in pointer-sized words, so the same word numbers hold for 32-bit and
// 64-bit builds.
constexpr std::size_t kWord = sizeof(void*);
using Word = void*;

// The stubs below log here in call order, and the tests compare the whole list, so an extra,
// missing or reordered call fails.
std::vector<std::string> rawCalls;

void setWord(Word* record, std::size_t word, void* value) { record[word] = value; }
template <typename F>
void* fn(F* function) {
  return reinterpret_cast<void*>(function);
}

// Every unnamed word: a call through it is recorded as a failure.
template <std::size_t W>
std::intptr_t unexpectedWord() {
  // The word number goes into the log, so a failed comparison shows which wrong position was
  // called.
  rawCalls.push_back("unexpected word " + std::to_string(W));
  return 0;
}
template <std::size_t... W>
void fillUnexpected(Word* record, std::index_sequence<W...>) {
  ((record[W] = fn(&unexpectedWord<W>)), ...);
}

// A polygon info: id at word 0, flags at word 3, point count at word 4,
// point ids at word 5.
Word polygonInfo[6];
// The ids are plain numbers made into pointers, 256, 260, 264 and 268 in the log; the stubs print
// them and never read through them.
Word pointIds[4] = {reinterpret_cast<Word>(0x100), reinterpret_cast<Word>(0x104),
                    reinterpret_cast<Word>(0x108), reinterpret_cast<Word>(0x10C)};
Word edit[32];
Word context[6];
// Just the addresses of these two matter: the stubs compare them with what they are handed, to
// prove that words 0 of edit and context were passed on.
char editState;
char hostData;

void makePolygonInfo(std::uintptr_t id, std::uint32_t flags) {
  std::memset(polygonInfo, 0, sizeof polygonInfo);
  polygonInfo[0] = reinterpret_cast<Word>(id);
  // The flags and the count are 32-bit values in pointer-sized words, so they are copied in by
  // bytes; the memset above leaves the rest of the word zero.
  std::memcpy(reinterpret_cast<char*>(polygonInfo) + 3 * kWord, &flags, sizeof flags);
  std::int32_t count = 4;
  std::memcpy(reinterpret_cast<char*>(polygonInfo) + 4 * kWord, &count, sizeof count);
  polygonInfo[5] = pointIds;
}

void done(void* state, int error, int zero) {
  rawCalls.push_back("done " + std::to_string(error) + " " + std::to_string(zero) +
                     (state == &editState ? "" : " wrong state"));
}
int countPolygons(void* state, int layer, int selected) {
  rawCalls.push_back("count " + std::to_string(layer) + " " + std::to_string(selected) +
                     (state == &editState ? "" : " wrong state"));
  return 2;
}
using PolygonCallback = int (*)(void*, const void*);
// The user data must be the edit record itself, since the servers' callbacks reach the select
// functions through it.
int scanPolygons(void* state, PolygonCallback callback, void* userData, int layer) {
  rawCalls.push_back("scanPolygons " + std::to_string(layer) +
                     (userData == edit ? "" : " wrong user data") +
                     (state == &editState ? "" : " wrong state"));
  for (std::uintptr_t id : {0x201u, 0x205u}) {
    // Both polygons share one info record, overwritten before each callback, so a callback cannot
    // keep the pointer for later.
    makePolygonInfo(id, 1);
    // A nonzero result from the callback stops the scan and becomes the scan's own result.
    if (int result = callback(userData, polygonInfo)) return result;
  }
  return 0;
}
int selectPolygon(void*, void* id, int selected) {
  rawCalls.push_back("selectPolygon " + std::to_string(reinterpret_cast<std::uintptr_t>(id)) + " " +
                     std::to_string(selected));
  return 0;
}
int selectPoint(void*, void* id, int selected) {
  rawCalls.push_back("selectPoint " + std::to_string(reinterpret_cast<std::uintptr_t>(id)) + " " +
                     std::to_string(selected));
  return 0;
}
void* beginEdit(int a, int b, int mode) {
  rawCalls.push_back("begin " + std::to_string(a) + " " + std::to_string(b) + " " +
                     std::to_string(mode));
  return edit;
}
int evaluate(void* data, const char* command) {
  rawCalls.push_back(std::string("evaluate ") + command + (data == &hostData ? "" : " wrong data"));
  return 0;
}

void buildRecords() {
  rawCalls.clear();
  // The fill has to come first: it covers all 32 words, and the lines after it put the real
  // entries back over their positions.
  fillUnexpected(edit, std::make_index_sequence<32>{});
  setWord(edit, 0, &editState);
  setWord(edit, 2, fn(&done));
  setWord(edit, 4, fn(&countPolygons));
  setWord(edit, 6, fn(&scanPolygons));
  setWord(edit, 30, fn(&selectPoint));
  setWord(edit, 31, fn(&selectPolygon));
  fillUnexpected(context, std::make_index_sequence<6>{});
  setWord(context, 0, &hostData);
  setWord(context, 4, fn(&beginEdit));
  setWord(context, 5, fn(&evaluate));
}

TEST(RawRecords, MeshDataEditServerUsesTheDocumentedWords) {
  buildRecords();
  // This server takes the begin-edit function itself as its local record, while the one in the
  // next test takes a context record that holds that function at word 4.
  int result = serverNamed(kOdd).activate(4, nullptr, fn(&beginEdit), nullptr);
  EXPECT_EQ(result, 0);
  // 513 and 517 are the ids 0x201 and 0x205 of the scan; the first of the two polygons is
  // deselected and the second selected.
  EXPECT_EQ(rawCalls,
            (std::vector<std::string>{"begin 0 0 32770", "count 1 1", "scanPolygons 1",
                                      "selectPolygon 513 0", "selectPolygon 517 1", "done 0 0"}));
}

TEST(RawRecords, CommandSequenceServerUsesTheDocumentedWords) {
  buildRecords();
  int result = serverNamed(kPointsOfPolygons).activate(3, nullptr, context, nullptr);
  EXPECT_EQ(result, 0);
  // The clear command must come before the edit begins, and the points are then selected inside
  // the edit.
  std::vector<std::string> expected = {"evaluate SEL_POINT CLEAR", "begin 0 0 32770",
                                       "scanPolygons 1"};
  // Both polygons list the same four points, so the select calls for 0x100 to 0x10C are expected
  // twice over.
  for (int polygon = 0; polygon < 2; ++polygon)
    for (int point : {256, 260, 264, 268})
      expected.push_back("selectPoint " + std::to_string(point) + " 1");
  expected.push_back("done 0 0");
  EXPECT_EQ(rawCalls, expected);
}

}  // namespace
}  // namespace quorlex_test
