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

TEST(VertexMapIndex, CountsAndNumbersTheMapsOfEachType) {
  Object object = mixedMaps();
  VertexMapIndex index;
  EXPECT_EQ(index.count(object, kPick), 3);
  EXPECT_EQ(index.count(object, fourCC("WGHT")), 1);
  EXPECT_EQ(index.count(object, fourCC("MORF")), 0);
  EXPECT_EQ(index.nth(object, kPick, 0), 0u);
  EXPECT_EQ(index.nth(object, kPick, 1), 2u);
  EXPECT_EQ(index.nth(object, kPick, 2), 3u);
  EXPECT_EQ(index.nth(object, kPick, 3), std::nullopt);
  EXPECT_EQ(index.nth(object, kPick, -1), std::nullopt);
  EXPECT_EQ(index.nth(object, fourCC("MORF"), 0), std::nullopt);
}

TEST(VertexMapIndex, FindsByNameAsTheObjectDoes) {
  Object object = mixedMaps();
  VertexMapIndex index;
  for (int n = 0; n < 3; ++n) {
    std::size_t map = *index.nth(object, kPick, n);
    const char* handedOut = object.vertexMaps[map].name.c_str();
    // The very string handed out, and an equal one elsewhere.
    EXPECT_EQ(index.find(object, kPick, handedOut), object.findVertexMap(kPick, handedOut)) << n;
    std::string copy = object.vertexMaps[map].name;
    EXPECT_EQ(index.find(object, kPick, copy.c_str()), object.findVertexMap(kPick, copy)) << n;
  }
  // The duplicate "A" (map 3) is found as the first "A".
  index.nth(object, kPick, 2);
  EXPECT_EQ(index.find(object, kPick, object.vertexMaps[3].name.c_str()), 0u);
  // The name handed out, asked for with another type.
  index.nth(object, kPick, 1);
  EXPECT_EQ(index.find(object, fourCC("WGHT"), object.vertexMaps[2].name.c_str()), std::nullopt);
  EXPECT_EQ(index.find(object, kPick, "none"), std::nullopt);
}

TEST(VertexMapIndex, SeesMapsDeclaredBeforeAReset) {
  Object object = mixedMaps();
  VertexMapIndex index;
  EXPECT_EQ(index.count(object, kPick), 3);
  object.declareVertexMap(kPick, "C", 0);
  index.reset();
  EXPECT_EQ(index.count(object, kPick), 4);
  EXPECT_EQ(index.nth(object, kPick, 3), 5u);
  EXPECT_EQ(index.find(object, kPick, object.vertexMaps[5].name.c_str()), 5u);
}

}  // namespace
