// The comparisons that the validator's checks rest on: a difference of any
// kind is found and named, and the allowances (command strings, partial
// work) allow no more than they say.
#include "commands/validate/kit/object_compare.h"

#include <gtest/gtest.h>

#include "commands/validate/kit/builtin_object.h"
#include "object/object_builder.h"

namespace {

using modhost::Object;
using modhost::validate::builtinObject;
using modhost::validate::geometryDifference;
using modhost::validate::outsideOf;
using modhost::validate::selectionDifference;
using modhost::validate::withCommandStrings;

TEST(GeometryDifference, FindsEveryKindOfChange) {
  const Object base = builtinObject();
  EXPECT_EQ(geometryDifference(base, base), "");
  struct Case {
    const char* expected;
    void (*change)(Object&);
  };
  const Case cases[] = {
      {"layer 0: point 3 moved",
       [](Object& o) {
         modhost::Position p = o.layers[0].position(3);
         p[1] += 1e-6f;
         o.layers[0].setPosition(3, p);
       }},
      {"layer 0: polygon 2 changed", [](Object& o) { o.layers[0].polygonPoints(2)[0] = 7; }},
      {"layer 0: polygon 2 changed",
       [](Object& o) { o.layers[0].setPolygonType(2, modhost::kPart); }},
      {"layer 0: 7 polygons became 6", [](Object& o) { o.layers[0].truncatePolygons(6); }},
      {"layer 0: 9 points became 10", [](Object& o) { o.layers[0].addPoint({}); }},
      {"layer 0: the SURF tags changed",
       [](Object& o) { o.layers[0].tagColumn(modhost::kSurf).set(0, "Blue"); }},
      {"layer 0: the values of vertex map \"Top\" changed",
       [](Object& o) {
         o.mapValues(o.layers[0], *o.findVertexMap(modhost::kPick, "Top")).set(9, nullptr, 0);
       }},
      {"vertex maps were declared or removed",
       [](Object& o) { o.declareVertexMap(modhost::kPick, "New", 0); }},
      {"layer 0: its number, name, flags, parent or pivot changed",
       [](Object& o) { o.layers[0].pivot[2] = 1; }},
  };
  for (const Case& c : cases) {
    Object changed = base;
    c.change(changed);
    EXPECT_EQ(geometryDifference(base, changed), c.expected);
  }
  // Selection flags are not geometry.
  Object selected = base;
  selected.layers[0].setPointSelected(5, true);
  selected.layers[0].setPolygonSelected(0, true);
  EXPECT_EQ(geometryDifference(base, selected), "");
  EXPECT_EQ(selectionDifference(base, selected), "layer 0: point 5 became selected");
}

TEST(WithCommandStrings, ClearsOnlyWhatTheHostRan) {
  const Object base = builtinObject();
  Object points = withCommandStrings(base, {"SEL_POINT CLEAR"}, 0);
  EXPECT_EQ(points.layers[0].selectedPoints(), 0u);
  EXPECT_EQ(points.layers[0].selectedPolygons(), base.layers[0].selectedPolygons());
  Object polygons = withCommandStrings(base, {"SEL_POLYGON CLEAR"}, 0);
  EXPECT_EQ(polygons.layers[0].selectedPolygons(), 0u);
  EXPECT_EQ(polygons.layers[0].selectedPoints(), base.layers[0].selectedPoints());
  // Compared without the copy, the same.
  EXPECT_EQ(selectionDifference(base, {"SEL_POINT CLEAR"}, 0, points), "");
  EXPECT_NE(selectionDifference(base, {"SEL_POINT CLEAR"}, 0, base), "");
  EXPECT_EQ(selectionDifference(base, {"SEL_POINT CLEAR"}, 1, base), "");
  // A command string this host does not know changes nothing.
  Object other = withCommandStrings(base, {"SEL_POINT INVERT"}, 0);
  EXPECT_EQ(selectionDifference(base, other), "");
}

TEST(OutsideOf, AllowsEachElementEitherStateOnly) {
  const Object initial = builtinObject();
  Object full = initial;
  full.layers[0].selectAllPolygons(true);
  full.layers[0].setPointSelected(0, false);
  // Part of the work: polygon 0 selected, the rest as it was.
  Object part = initial;
  part.layers[0].setPolygonSelected(0, true);
  const modhost::validate::Selection fullSelection = modhost::validate::Selection::of(full);
  EXPECT_EQ(outsideOf(initial, fullSelection, part), "");
  EXPECT_EQ(outsideOf(initial, fullSelection, full), "");
  // Point 1 is selected neither at the start nor by a complete run.
  Object wrong = part;
  wrong.layers[0].setPointSelected(1, true);
  EXPECT_EQ(outsideOf(initial, fullSelection, wrong),
            "layer 0: point 1 is selected, which neither the object nor a complete run has");
  // A selection kept apart from its object puts back exactly its flags.
  Object restored = initial;
  fullSelection.applyTo(restored);
  EXPECT_EQ(selectionDifference(full, restored), "");
  EXPECT_NE(selectionDifference(initial, restored), "");
}

}  // namespace
