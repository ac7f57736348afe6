// The host's floor for a selection command: a server of the same class
// that begins an edit, makes the same scans as the command with a callback
// that only reads the selection flag, and ends the edit. What a command
// costs beyond this is its own work and the host calls it makes.
#pragma once

#include "loader/loaded_module.h"

namespace quorlex_bench {

enum class FloorScans {
  kPolygonsOnce,   // Every Other Polygon, Points of Polygons, Polygons of Points
  kPolygonsTwice,  // Same Surface, Same Part
  kPointsTwice,    // Same Selection Set
};

// `serverClass` is "MeshDataEdit" or "CommandSequence", as the command's.
modhost::ServerInfo floorServer(FloorScans scans, const std::string& serverClass);

// Selected elements seen by floor scans since the start; keeps the reads.
unsigned long floorSelectedSeen();

}  // namespace quorlex_bench
