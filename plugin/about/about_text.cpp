/*
 * Holds the lines the About panel shows and sorts entries into tags and text; AboutPanel walks the
 * list twice, to measure and to draw, up to the null.
 */
#include "about/about_text.h"

namespace quorlex {

// Order matters: a colour tag holds until the next one, so only "Quorlex" is drawn yellow. The
// size counts the null and must match the header.
const char* const AboutText[18] = {
    "<YELLOW>",
    "Quorlex",
    "<VTAB>",
    "<BLACK>",
    "Modeling Selection Tools for Lightwave 3D",
    "<HDIV>",
    "Jan 31 2002",
    "Copyright (C) 2002 KZ-R. All rights reserved.",
    "<HDIV>",
    "www.kz-r.example",
    "quorlex@kz-r.example",
    "<HDIV>",
    "AboutQuorlex,",
    "SelectEveryOtherPoly_Odd, SelectEveryOtherPoly_Even,",
    "SelectPolygonsOfPoints, SelectPointsOfPolygons,",
    // "Conected" and "Selected..." are the published text, misspelt; kept as shown.
    "SelectConectedWithSurface, SelectConnectedWithPart,",
    "SelectedConnectedWithSelectionSet",
    nullptr,
};

namespace {

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringCase(const char* entry, const char* tag) {
  for (; *entry != '\0' && *tag != '\0'; ++entry, ++tag) {
    if (lowerAscii(*entry) != lowerAscii(*tag)) return false;
  }
  // Both strings must end together: "<BLACK" stops before the tag does, so it is a text line.
  return *entry == '\0' && *tag == '\0';
}

}  // namespace

AboutEntry classifyAboutEntry(const char* entry) {
  if (equalsIgnoringCase(entry, "<HDIV>")) return AboutEntry::kDivider;
  if (equalsIgnoringCase(entry, "<VTAB>")) return AboutEntry::kEmptyLine;
  if (equalsIgnoringCase(entry, "<YELLOW>")) return AboutEntry::kYellow;
  if (equalsIgnoringCase(entry, "<BLACK>")) return AboutEntry::kBlack;
  return AboutEntry::kTextLine;
}

}  // namespace quorlex
