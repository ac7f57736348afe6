// The host's per-activation index of vertex maps answers as a walk of the
// object's maps would, duplicates of a type and name included.
#include "host/vertex_map_index.h"

#include <gtest/gtest.h>

namespace {

using modhost::fourCC;
using modhost::kPick;
using modhost::Object;
using modhost::VertexMapDecl;
using modhost::VertexMapIndex;

// Maps 0..4: PICK "A", WGHT "w", PICK "B", PICK "A" again (a duplicate an
// object built by hand may hold), TXUV "uv".
Object mixedMaps() {
  Object object;
  object.vertexMaps = {VertexMapDecl{kPick, "A", 0}, VertexMapDecl{fourCC("WGHT"), "w", 1},
                       VertexMapDecl{kPick, "B", 0}, VertexMapDecl{kPick, "A", 0},
                       VertexMapDecl{fourCC("TXUV"), "uv", 2}};
  return object;
}

// The map whose name nameOf gave.
std::size_t mapNamed(const Object& object, const char* name) {
  for (std::size_t i = 0; i < object.vertexMaps.size(); ++i)
    if (object.vertexMaps[i].name.c_str() == name) return i;
  return SIZE_MAX;
}

TEST(VertexMapIndex, CountsAndNamesTheMapsOfEachType) {
  Object object = mixedMaps();
  VertexMapIndex index;
  EXPECT_EQ(index.count(object, kPick), 3);
  EXPECT_EQ(index.count(object, fourCC("WGHT")), 1);
  EXPECT_EQ(index.count(object, fourCC("MORF")), 0);
  const struct {
    modhost::FourCC type;
    int nth;
    std::size_t map;  // SIZE_MAX: none
  } cases[] = {{kPick, 0, 0},          {kPick, 1, 2},         {kPick, 2, 3},
               {kPick, 3, SIZE_MAX},   {kPick, -1, SIZE_MAX}, {fourCC("MORF"), 0, SIZE_MAX},
               {fourCC("TXUV"), 0, 4}, {kPick, 1, 2}};
  for (const auto& c : cases) {
    const char* name = index.nameOf(object, c.type, c.nth);
    EXPECT_EQ(name == nullptr ? SIZE_MAX : mapNamed(object, name), c.map) << c.nth;
    // The fast path answers the same for the type asked last, or not at all.
    const char* atOnce = nullptr;
    if (index.nameAtOnce(c.type, c.nth, atOnce))
      EXPECT_EQ(atOnce, name) << c.nth;
    else
      EXPECT_EQ(name, nullptr) << c.nth;
  }
  // Another type than the one asked last is left to nameOf.
  const char* atOnce = nullptr;
  EXPECT_FALSE(index.nameAtOnce(fourCC("WGHT"), 0, atOnce));
}

TEST(VertexMapIndex, FindsByNameAsTheObjectDoes) {
  Object object = mixedMaps();
  VertexMapIndex index;
  for (int n = 0; n < 3; ++n) {
    const char* handedOut = index.nameOf(object, kPick, n);
    // The very string handed out, and an equal one elsewhere.
    EXPECT_EQ(index.find(object, kPick, handedOut), object.findVertexMap(kPick, handedOut)) << n;
    std::string copy = handedOut;
    EXPECT_EQ(index.find(object, kPick, copy.c_str()), object.findVertexMap(kPick, copy)) << n;
  }
  // The duplicate "A" (map 3) is found as the first "A".
  EXPECT_EQ(index.lastNamed(kPick, index.nameOf(object, kPick, 2)), 0u);
  // The name handed out, asked for with another type.
  const char* b = index.nameOf(object, kPick, 1);
  EXPECT_EQ(index.lastNamed(fourCC("WGHT"), b), std::nullopt);
  EXPECT_EQ(index.find(object, fourCC("WGHT"), b), std::nullopt);
  EXPECT_EQ(index.find(object, kPick, "none"), std::nullopt);
}

TEST(VertexMapIndex, SeesMapsDeclaredBeforeAReset) {
  Object object = mixedMaps();
  VertexMapIndex index;
  EXPECT_EQ(index.count(object, kPick), 3);
  const char* before = index.nameOf(object, kPick, 0);
  object.declareVertexMap(kPick, "C", 0);
  index.reset();
  // Nothing handed out before the reset is taken for the last name.
  EXPECT_EQ(index.lastNamed(kPick, before), std::nullopt);
  EXPECT_EQ(index.count(object, kPick), 4);
  const char* c = index.nameOf(object, kPick, 3);
  EXPECT_EQ(mapNamed(object, c), 5u);
  EXPECT_EQ(index.find(object, kPick, c), 5u);
}

}  // namespace
