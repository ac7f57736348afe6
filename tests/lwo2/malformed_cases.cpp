/*
 * Builds small LWO2 files in memory and pairs each with the chunk, offset and message text that
 * the reader's error is expected to carry. A case starts from a fresh LwoFile, often from
 * cubeLayer or cubeWithFaces, adds the bad part, and keeps that part's position as the expected
 * offset. Several cases put a valid entry before the bad one, so that the index in the message is
 * tested too. malformedCases runs the four groups over one vector, so the order of the cases is
 * fixed.
 */
#include "malformed_cases.h"

namespace lwo_bytes {
namespace {

// The values follow the field order of MalformedCase. Name, chunk and message are all strings, so
// a swap would still compile. The bytes are taken during this call, so the file must be finished
// first. Keep names unique: they also become file names, and a second file of the same name would
// overwrite the first.
MalformedCase fault(std::string name, LwoFile file, std::string chunk, std::size_t offset,
                    std::string message) {
  return {std::move(name), file.bytes(), std::move(chunk), offset, std::move(message)};
}

void addContainerCases(std::vector<MalformedCase>& cases) {
  {
    LwoFile file = cubeLayer();
    std::size_t at = file.chunkHeader("POLS", 100);
    // The type takes 4 bytes and the count and three indices 2 each, which gives the 12 bytes of
    // the message against the 100 declared.
    file.raw(Body().id("FACE").u2(3).u2(0).u2(1).u2(2).bytes());
    cases.push_back(fault("truncated-chunk", file, "POLS", at,
                          "chunk length 100 runs past the end of the file: only 12 bytes"));
  }
  {
    LwoFile file = cubeLayer();
    // 0xFFFFFFF0 is 4294967280, so adding it to a position in 32 bits would wrap round to a small
    // number and seem to fit.
    std::size_t at = file.chunkHeader("SURF", 0xFFFFFFF0u);
    file.raw(Body().s0("Red").bytes());
    cases.push_back(fault("huge-chunk-length", file, "SURF", at, "chunk length 4294967280"));
  }
  {
    LwoFile file = cubeLayer();
    // Measured before the stray bytes go in, so it points at the first of them. Three bytes cannot
    // hold a four-letter id, so the expected chunk name is empty.
    std::size_t at = file.bytes().size();
    file.raw({'P', 'O', 'L'});
    cases.push_back(fault("truncated-chunk-header", file, "", at, "3 bytes after the last chunk"));
  }
  {
    LwoFile file = cubeLayer();
    // The form type alone takes four bytes, so a length of 2 cannot cover it.
    file.formLength(2);
    cases.push_back(fault("form-length-too-short", file, "FORM", 0, "too short to hold its type"));
  }
}

void addGeometryCases(std::vector<MalformedCase>& cases) {
  {
    LwoFile file;
    // Two u2 and two f4 make 12 bytes, so the pivot lacks its third coordinate.
    std::size_t at = file.chunk("LAYR", Body().u2(0).u2(0).f4(0).f4(0));
    cases.push_back(fault("layer-too-short", file, "LAYR", at, "this one has 12"));
  }
  {
    LwoFile file;
    std::size_t at = file.chunk("LAYR", Body().u2(0).u2(0).vec(0, 0, 0).u1('a').u1('b'));
    cases.push_back(fault("layer-name-without-nul", file, "LAYR", at, "no terminating NUL"));
  }
  {
    LwoFile file;
    file.chunk("LAYR", layerBody(0, ""));
    // One point takes 12 bytes, and the extra one makes 13.
    std::size_t at = file.chunk("PNTS", pointsBody({{0, 0, 0}}).u1(0));
    cases.push_back(
        fault("points-odd-length", file, "PNTS", at, "length 13 is not a multiple of 12"));
  }
  {
    LwoFile file = cubeLayer();
    // Four vertices need at least 8 bytes of indices, but two u2 leave only 4.
    std::size_t at = file.chunk("POLS", Body().id("FACE").u2(4).u2(0).u2(1));
    cases.push_back(fault("vertex-count-past-chunk", file, "POLS", at,
                          "polygon 0 of this FACE chunk declares 4 vertices, but only 4 bytes"));
  }
  {
    LwoFile file = cubeLayer();
    // Polygon 0 is whole. Polygon 1 has 0x03FF, the largest count the low ten bits can hold, with
    // a single index behind it.
    std::size_t at = file.chunk("POLS", Body().id("FACE").u2(3).u2(0).u2(1).u2(2).u2(0x03FF).u2(0));
    cases.push_back(fault("huge-vertex-count", file, "POLS", at,
                          "polygon 1 of this FACE chunk declares 1023 vertices"));
  }
  {
    LwoFile file = cubeLayer();
    // A first byte of 0xFF announces the four-byte index form, but only two bytes are left. The
    // six bytes after the count would be enough for three short indices, so a check of the count
    // against the length passes and only decoding vertex 2 finds the cut.
    std::size_t at = file.chunk("POLS", Body().id("FACE").u2(3).u2(0).u2(1).u1(0xFF).u1(0));
    cases.push_back(fault("long-vx-cut", file, "POLS", at, "vertex 2 runs past the chunk end"));
  }
  {
    LwoFile file = cubeLayer();
    // Indices start at 0, so with 8 points 7 is the last valid one and 8 the first bad one.
    std::size_t at = file.chunk("POLS", polygonsBody("FACE", {{0, 1, 2}, {0, 1, 8}}));
    cases.push_back(fault("vertex-out-of-range", file, "POLS", at,
                          "polygon 1 of this FACE chunk: vertex 2 is point 8, but the layer's last "
                          "PNTS has 8 points"));
  }
  {
    LwoFile file = cubeLayer();
    // 0xFFFFFF is 16777215, the largest index that the 24 bits of the long form can hold.
    std::size_t at = file.chunk("POLS", Body().id("PTCH").u2(1).vx(0xFFFFFF, true));
    cases.push_back(fault("long-vertex-out-of-range", file, "POLS", at, "is point 16777215"));
  }
  {
    LwoFile file = cubeLayer();
    // Polygons without vertices still count, so the bad one is polygon 2, and its point 9 is
    // vertex 1.
    std::size_t at = file.chunk("POLS", polygonsBody("FACE", {{}, {}, {0, 9}}));
    cases.push_back(fault("zero-vertex-polygons-then-bad-vertex", file, "POLS", at,
                          "polygon 2 of this FACE chunk: vertex 1 is point 9"));
  }
  {
    LwoFile file;
    file.chunk("LAYR", layerBody(0, ""));
    std::size_t at = file.chunk("POLS", polygonsBody("FACE", {{0, 1, 2}}));
    cases.push_back(fault("polygons-before-points", file, "POLS", at, "no PNTS before this POLS"));
  }
  {
    LwoFile file = cubeLayer();
    // The new layer has no points of its own, and those of the cube's layer must not serve for it.
    file.chunk("LAYR", layerBody(1, "Empty"));
    std::size_t at = file.chunk("POLS", polygonsBody("FACE", {{0, 1, 2}}));
    cases.push_back(fault("points-of-another-layer", file, "POLS", at, "no PNTS before this POLS"));
  }
  {
    LwoFile file = cubeLayer();
    // The second PNTS replaces the first as the one indices refer to: point 5 would fit the cube's
    // 8 points but not these 3.
    file.chunk("PNTS", pointsBody({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
    std::size_t at = file.chunk("POLS", polygonsBody("FACE", {{0, 1, 2}, {0, 1, 5}}));
    cases.push_back(fault("vertex-past-latest-points", file, "POLS", at,
                          "is point 5, but the layer's last PNTS has 3 points"));
  }
}

void addTagCases(std::vector<MalformedCase>& cases) {
  {
    LwoFile file;
    // Tag 0 is complete with its NUL, so the error has to name tag 1.
    std::size_t at = file.chunk("TAGS", tagsBody({"Red"}).u1('B').u1('l').u1('u'));
    cases.push_back(fault("tags-without-nul", file, "TAGS", at, "tag 1 has no terminating NUL"));
  }
  {
    LwoFile file = cubeLayer();
    std::size_t at = file.chunk("PTAG", polygonTagsBody("SURF", {{0, 0}}));
    cases.push_back(fault("ptag-before-pols", file, "PTAG", at, "SURF tags before any POLS"));
  }
  {
    LwoFile file = cubeWithFaces();
    // Polygon 5 is the last of the six and passes, so the error falls on entry 1.
    std::size_t at = file.chunk("PTAG", polygonTagsBody("SURF", {{5, 0}, {6, 0}}));
    cases.push_back(fault("ptag-polygon-out-of-range", file, "PTAG", at,
                          "entry 1 tags polygon 6, but the last POLS has 6 polygons"));
  }
  {
    LwoFile file = cubeWithFaces();
    std::size_t at = file.chunk("PTAG", Body().id("PART").vx(0xFFFFFF, true).u2(0));
    cases.push_back(fault("ptag-huge-polygon-index", file, "PTAG", at, "tags polygon 16777215"));
  }
  {
    LwoFile file = cubeWithFaces();
    // Polygon 1 exists if the six faces count as well, but PTAG indices refer to the latest POLS
    // alone, which has one polygon.
    file.chunk("POLS", polygonsBody("PTCH", {{0, 1, 2, 3}}));
    std::size_t at = file.chunk("PTAG", polygonTagsBody("SURF", {{0, 0}, {1, 0}}));
    cases.push_back(fault("ptag-index-counts-in-last-pols", file, "PTAG", at,
                          "entry 1 tags polygon 1, but the last POLS has 1 polygons"));
  }
  // The three types share one rule: the tag is an index into TAGS. With two strings, tag 1 in
  // entry 0 is the last valid one and tag 2 in entry 1 is past the end. The type goes into the
  // case name to keep the names distinct.
  for (const char* type : {"SURF", "PART", "COLR"}) {
    LwoFile file = cubeWithFaces();
    std::size_t at = file.chunk("PTAG", polygonTagsBody(type, {{0, 1}, {1, 2}}));
    cases.push_back(
        fault(std::string("tag-out-of-range-") + type, file, "PTAG", at,
              std::string("entry 1: ") + type + " tag 2 is past the end of TAGS (2 strings)"));
  }
  {
    LwoFile file;
    file.chunk("LAYR", layerBody(0, ""));
    file.chunk("PNTS", pointsBody(cubePoints()));
    file.chunk("POLS", polygonsBody("FACE", {{0, 1, 2}}));
    std::size_t at = file.chunk("PTAG", polygonTagsBody("SURF", {{0, 0}}));
    cases.push_back(
        fault("ptag-without-tags", file, "PTAG", at, "past the end of TAGS (0 strings)"));
  }
  {
    LwoFile file = cubeWithFaces();
    // Entry 0 is whole. The single byte after it starts an entry that needs at least four, two for
    // the polygon and two for the tag.
    std::size_t at = file.chunk("PTAG", polygonTagsBody("SURF", {{0, 0}}).u1(0));
    cases.push_back(
        fault("ptag-partial-entry", file, "PTAG", at, "entry 1 runs past the chunk end"));
  }
}

void addMapCases(std::vector<MalformedCase>& cases) {
  {
    LwoFile file = cubeLayer();
    std::size_t at = file.chunk("VMAP", vertexMapBody("WGHT", 1, "Weight", {{7, {1}}, {8, {1}}}));
    cases.push_back(fault("vmap-point-out-of-range", file, "VMAP", at,
                          "WGHT map \"Weight\": entry 1 is for point 8, but the layer's last PNTS "
                          "has 8 points"));
  }
  {
    LwoFile file;
    file.chunk("LAYR", layerBody(0, ""));
    std::size_t at = file.chunk("VMAP", vertexMapBody("PICK", 0, "Set", {{0, {}}}));
    cases.push_back(
        fault("vmap-before-points", file, "VMAP", at, "PICK map \"Set\" comes before any PNTS"));
  }
  {
    LwoFile file = cubeLayer();
    // An entry of dimension 2 takes 10 bytes, a short index and two floats. Entry 1 has 6.
    std::size_t at = file.chunk("VMAP", vertexMapBody("TXUV", 2, "UV", {{0, {1, 2}}}).vx(1).f4(1));
    cases.push_back(fault("vmap-entry-cut", file, "VMAP", at, "entry 1 runs past the chunk end"));
  }
  {
    LwoFile file = cubeLayer();
    // Dimension 65535 asks for 262140 bytes of values in one entry, while four are there.
    std::size_t at = file.chunk("VMAP", Body().id("XXXX").u2(0xFFFF).s0("Wide").vx(0).f4(1));
    cases.push_back(
        fault("vmap-huge-dimension", file, "VMAP", at, "entry 0 runs past the chunk end"));
  }
  {
    LwoFile file = cubeLayer();
    std::size_t at = file.chunk("VMAP", Body().id("PICK").u2(0).u1('S').u1('e'));
    cases.push_back(
        fault("vmap-name-without-nul", file, "VMAP", at, "the map name has no terminating NUL"));
  }
  {
    LwoFile file = cubeLayer();
    // Map declarations belong to the whole object, so a second layer may not give the same type
    // and name another dimension. That layer gets its own points, so that the dimension is the
    // only thing wrong.
    file.chunk("VMAP", vertexMapBody("TXUV", 2, "UV", {{0, {0, 0}}}));
    file.chunk("LAYR", layerBody(1, "Second"));
    file.chunk("PNTS", pointsBody(cubePoints()));
    std::size_t at = file.chunk("VMAP", vertexMapBody("TXUV", 3, "UV", {{0, {0, 0, 0}}}));
    cases.push_back(
        fault("vmap-dimension-changed", file, "VMAP", at,
              "TXUV map \"UV\" has dimension 3 here but 2 where it was first declared"));
  }
  {
    LwoFile file = cubeWithFaces();
    // A VMAD entry holds the point first, then the polygon, then the values. Here point 0 is valid
    // and polygon 6 is one past the last; the next case turns this round with point 8 and polygon
    // 0.
    std::size_t at = file.chunk("VMAD", Body().id("TXUV").u2(2).s0("UV").vx(0).vx(6).f4(0).f4(0));
    cases.push_back(fault("vmad-polygon-out-of-range", file, "VMAD", at,
                          "entry 0 is for polygon 6, but the layer has 6 polygons"));
  }
  {
    LwoFile file = cubeWithFaces();
    std::size_t at = file.chunk("VMAD", Body().id("TXUV").u2(2).s0("UV").vx(8).vx(0).f4(0).f4(0));
    cases.push_back(fault("vmad-point-out-of-range", file, "VMAD", at, "entry 0 is for point 8"));
  }
  {
    LwoFile file = cubeLayer();
    std::size_t at = file.chunk("VMAD", Body().id("TXUV").u2(2).s0("UV").vx(0).vx(0).f4(0).f4(0));
    cases.push_back(fault("vmad-before-polygons", file, "VMAD", at, "comes before any POLS"));
  }
  {
    LwoFile file = cubeWithFaces();
    // The point and the polygon are valid, but the second of the two floats is absent.
    std::size_t at = file.chunk("VMAD", Body().id("TXUV").u2(2).s0("UV").vx(0).vx(0).f4(0));
    cases.push_back(fault("vmad-entry-cut", file, "VMAD", at, "entry 0 runs past the chunk end"));
  }
}

}  // namespace

std::vector<MalformedCase> malformedCases() {
  std::vector<MalformedCase> cases;
  addContainerCases(cases);
  addGeometryCases(cases);
  addTagCases(cases);
  addMapCases(cases);
  return cases;
}

}  // namespace lwo_bytes
