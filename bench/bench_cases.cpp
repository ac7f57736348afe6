/*
 * Supplies the table of selection commands to be timed and composes the result names.
 * registerCommandBenchmarks walks the table and registers a command name and a floor name for
 * every grid size and percentage; the two differ in their first part alone, as in
 * command/WithPart/1000/50% beside floor/WithPart/1000/50%.
 */
#include "bench_cases.h"

#include "quorlex/server_names.h"

namespace quorlex_bench {

const std::vector<CommandCase>& commandCases() {
  // Built on the first call and kept for the program's life, so callers may hold references to its
  // entries.
  static const std::vector<CommandCase> cases = {
      {"EveryOther_Odd", quorlex::kEveryOtherPolyOddServer, FloorScans::kPolygonsOnce, false},
      {"EveryOther_Even", quorlex::kEveryOtherPolyEvenServer, FloorScans::kPolygonsOnce, false},
      {"PolygonsOfPoints", quorlex::kPolygonsOfPointsServer, FloorScans::kPolygonsOnce, false},
      {"PointsOfPolygons", quorlex::kPointsOfPolygonsServer, FloorScans::kPolygonsOnce, false},
      {"WithSurface", quorlex::kWithSurfaceServer, FloorScans::kPolygonsTwice, false},
      {"WithPart", quorlex::kWithPartServer, FloorScans::kPolygonsTwice, false},
      {"WithSelectionSet", quorlex::kWithSelectionSetServer, FloorScans::kPointsTwice, true},
  };
  return cases;
}

std::string commandName(const CommandCase& command, std::size_t polygons, int percent) {
  return "command/" + command.label + "/" + std::to_string(polygons) + "/" +
         std::to_string(percent) + "%";
}

std::string floorName(const CommandCase& command, std::size_t polygons, int percent) {
  return "floor/" + command.label + "/" + std::to_string(polygons) + "/" + std::to_string(percent) +
         "%";
}

std::string streamName(bool points, std::size_t polygons) {
  // The leading std::string makes each + a string concatenation; two bare literals could not be
  // added.
  return std::string("stream/") + (points ? "points/" : "polygons/") + std::to_string(polygons);
}

std::string lwo2Name(const std::string& reader, const std::string& file) {
  return "lwo2/" + reader + "/" + file;
}

}  // namespace quorlex_bench
