#include "bench_cases.h"

namespace quorlex_bench {

const std::vector<CommandCase>& commandCases() {
  static const std::vector<CommandCase> cases = {
      {"EveryOther_Odd", "KZ-R_SelectEveryOtherPoly_Odd", FloorScans::kPolygonsOnce, false},
      {"EveryOther_Even", "KZ-R_SelectEveryOtherPoly_Even", FloorScans::kPolygonsOnce, false},
      {"PolygonsOfPoints", "KZ-R_SelectPolygonsOfPoints", FloorScans::kPolygonsOnce, false},
      {"PointsOfPolygons", "KZ-R_SelectPointsOfPolygons", FloorScans::kPolygonsOnce, false},
      {"WithSurface", "KZ-R_SelectWithSurface", FloorScans::kPolygonsTwice, false},
      {"WithPart", "KZ-R_SelectWithPart", FloorScans::kPolygonsTwice, false},
      {"WithSelectionSet", "KZ-R_SelectWithSelectionSet", FloorScans::kPointsTwice, true},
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
  return std::string("stream/") + (points ? "points/" : "polygons/") + std::to_string(polygons);
}

std::string lwo2Name(const std::string& reader, const std::string& file) {
  return "lwo2/" + reader + "/" + file;
}

}  // namespace quorlex_bench
