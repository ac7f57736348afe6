// Compares two objects: everything but the selection (positions, polygons,
// tags, vertex maps, layers), or the selection alone. Each returns "" when
// they agree, else the first difference in words.
#pragma once

#include <string>
#include <vector>

#include "object/object.h"

namespace modhost::validate {

// The selection flags of every layer of an object, without the rest of it:
// what the scenarios of one object, and the results a check keeps, differ
// in (a fiftieth of a large object).
struct Selection {
  std::vector<std::vector<std::uint8_t>> points, polygons;  // by layer, 1 or 0 per element

  static Selection of(const Object& object);
  // Sets `object`'s flags to these; an object of the same layers and counts.
  void applyTo(Object& object) const;
};

std::string geometryDifference(const Object& before, const Object& after);
std::string selectionDifference(const Object& expected, const Object& actual);
// As selectionDifference(withCommandStrings(before, ...), actual), without
// the copy.
std::string selectionDifference(const Object& before, const std::vector<std::string>& commandsRun,
                                std::size_t foregroundLayer, const Object& actual);

// `before` with the effect of the command strings that the host carried
// out for the module (HostFacts::commandsRun): the only selection change a
// failed command may leave.
Object withCommandStrings(const Object& before, const std::vector<std::string>& commandsRun,
                          std::size_t foregroundLayer);

// Per element of every layer, whether `actual` holds the state of `initial`
// or of `full` (the selection a complete run left): a command run short by
// a failure may have done part of its work, but nothing that the whole
// command would not do.
std::string outsideOf(const Object& initial, const Selection& full, const Object& actual);

}  // namespace modhost::validate
