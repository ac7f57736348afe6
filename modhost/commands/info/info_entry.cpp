// The entry of `modhost info` in the command table.
#include "command_line/exit_codes.h"
#include "command_line/shared_options.h"
#include "commands/info/info_command.h"

namespace modhost::cli {

CommandDoc infoEntry() {
  CommandDoc doc;
  doc.name = "info";
  doc.summary =
      "what an object holds: per layer the points, the polygons by type, surfaces, parts, "
      "vertex maps and selection sets";
  doc.arguments = {{"OBJECT", Completion::kObject}};
  doc.description =
      R"(Reads the LWO2 object file OBJECT and prints, per layer: its number, name and
parent, and whether it is hidden; the point count; the polygon count by type
(FACE, PTCH, SUBD, CURV, BONE, ...); the surfaces and the parts with their
polygon counts; the vertex maps with type, dimension and entry count; and the
selection sets (PICK maps) with their point counts. With --list it lists
every polygon or every point instead, with its tags and whether it is
selected. Names are shown as UTF-8 where they are valid UTF-8 and as Latin-1
otherwise.)";
  doc.options = {
      valued("list", "KIND",
             R"(instead of the counts, list every element of each layer, one a
line under a heading: KIND polygons gives each polygon's index, type, point
count, whether it is selected, its surface and its part; KIND points gives
each point's index, whether it is selected, its position and its selection
sets. A - stands for none. A name wider than 40 columns, its quotes
included, is cut and marked with ... after its closing quote ("A long
na"...); --json gives it whole. With --json:

  {"file": ..., "format": "LWO2", "layers": [{"number": N,
   "name": ..., "polygons": [{"index": N, "type": "FACE",
   "points": N, "selected": true|false,
   "surface": ... or null, "part": ... or null}, ...]}]}

with, for points, "points": [{"index": N, "selected": true|false,
"position": [X, Y, Z], "sets": [...]}, ...] in each layer.)"),
      layerOption("only the layer of this number, as the counts show it"),
      selectPointsOption(
          "the points to show selected, in the layer of --layer (default: the first)"),
      selectPolygonsOption("the polygons to show selected, in the same layer",
                           " Try a LIST with --list before giving it to run."),
      flag("json",
           R"(print one JSON object:

  {"file": ..., "format": "LWO2", "layers": [{"number": N,
   "name": ..., "parent": N or null, "hidden": true|false,
   "points": N, "polygonCount": N, "polygons": {"FACE": N, ...},
   "surfaces": {"NAME": N, ...}, "withoutSurface": N,
   "parts": {"NAME": N, ...}, "withoutPart": N,
   "vertexMaps": [{"type": "TXUV", "name": ..., "dimension": N,
                   "entries": N}, ...],
   "selectionSets": {"NAME": N, ...}}, ...]})"),
  };
  doc.exitCodes = {{kExitOk, "the object was read"},
                   kUsageExit,
                   {kExitLoad,
                    "the file cannot be read as LWO2 (the message names the chunk, its offset "
                    "and what is wrong)"}};
  doc.run = runInfo;
  return doc;
}

}  // namespace modhost::cli
