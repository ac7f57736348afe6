/*
 * Holds the help texts as constant strings, one for the program and one for each of four commands.
 * The header has to be included here: its extern declarations give these constants external
 * linkage, while a const pointer at namespace scope would otherwise be private to this file and
 * users elsewhere would not link. The texts are raw literals, so line breaks, indentation and
 * quotes reach the user just as they stand. A closing parenthesis directly followed by a double
 * quote would end a literal early, so keep the two apart when editing the JSON samples.
 */
#include "cli/help_text.h"

namespace modhost::cli {

// The text begins right after the opening parenthesis and ends with a line break, so it prints
// without a blank line on top and needs no newline added. Some facts here are repeated in the
// command texts: the usage lines, the exit codes and the counting of indices from 0. Change them
// together. Code 1 concerns commands that run module code, so the texts for info, list and view
// leave it out, and validate refers to its own help for its codes.
const char* const kMainHelp =
    R"(modhost: a headless Modeler host. It loads LightWave objects (LWO2) and
Modeler plug-in modules, runs a module's servers on an object the way
Modeler does, and prints what changed.

Usage:
  modhost info OBJECT [--json]
  modhost list MODULE [--json]
  modhost run MODULE SERVER [OBJECT] [options]
  modhost validate MODULE [OBJECT] [options]
  modhost view OBJECT --png FILE [options]
  modhost COMMAND --help
  modhost --help

Commands:
  info   what an object holds: per layer the points, the polygons by type,
         surfaces, parts, vertex maps and selection sets
  list   a module's servers with their class, names and selection kind
  run    activate one server once on an object and report the outcome
  validate  run the validator's checks on a module; ends with SUCCESS or
         FAILURE (see `modhost validate --help` for its exit codes)
  view   draw a layer's selection in the four views of Modeler as a PNG

Indices of points and polygons are 0-based positions in the foreground
layer, in file order. With --json each command prints one JSON object on
standard output. Errors go to standard error, one line each beginning
"modhost: ", naming what is wrong and how to put it right.

Exit codes:
  0  the command ran; for run, the activation returned without a fault of
     the module, whatever its result
  1  the module faulted (a protocol fault or a trap)
  2  usage error: the command line is wrong
  3  the object or the module cannot be loaded
)";

// The rule on names applies to a name as a whole: displayUtf8 keeps it if all of it is valid UTF-8
// and otherwise reads each byte as Latin-1. In the JSON sample, N and NAME are placeholders and
// the three dots mean omitted values, so the sample is not itself valid JSON. Names serve as keys
// for surfaces, parts and selection sets. Two byte strings that show as the same name share one
// key with their counts added.
const char* const kInfoHelp = R"(Usage: modhost info OBJECT [--json]

Reads the LWO2 object file OBJECT and prints, per layer: its number, name and
parent; the point count; the polygon count by type (FACE, PTCH, SUBD, CURV,
BONE, ...); the surfaces and the parts with their polygon counts; the vertex
maps with type, dimension and entry count; and the selection sets (PICK maps)
with their point counts. Names are shown as UTF-8 where they are valid UTF-8
and as Latin-1 otherwise.

Options:
  --json   print one JSON object:
           {"file": ..., "format": "LWO2", "layers": [{"number": N,
            "name": ..., "parent": N or null, "points": N,
            "polygons": {"FACE": N, ...}, "surfaces": {"NAME": N, ...},
            "parts": {"NAME": N, ...}, "vertexMaps": [{"type": "TXUV",
            "name": ..., "dimension": N, "entries": N}, ...],
            "selectionSets": {"NAME": N, ...}}, ...]}
  --help   show this text

Exit codes: 0 read; 2 usage error; 3 the file cannot be read as LWO2 (the
message names the chunk, its offset and what is wrong).
)";

// Listing is not a passive read of the file: as the text says, the module's start-up is called, so
// its code runs and its return value becomes part of the output. The servers keep the order of the
// module's table, which is why the JSON form holds them in an array and not under their names. A
// selection kind may be null, so readers of the JSON have to allow for that.
const char* const kListHelp = R"(Usage: modhost list MODULE [--json]

Loads the plug-in module MODULE (e.g. build/pluginServer.so), checks its
descriptor, calls its start-up, and prints its servers in table order with
class, server name, user name, button name and selection kind, and what
start-up returned.

Options:
  --json   print one JSON object:
           {"module": ..., "startup": N, "servers": [{"class": ...,
            "name": ..., "userName": ..., "buttonName": ...,
            "selection": ... or null, "tags": [{"code": N, "text": ...}]}]}
  --help   show this text

Exit codes: 0 listed; 2 usage error; 3 the module cannot be loaded.
)";

// The notes in parentheses at the right of the JSON sample explain it and are not output. The
// "png" and "view" members depend on their options, so a reader must accept a result without them.
// Answers to menus are matched by order, not by title: with two menus, the first --menu-choice
// goes to the first one shown. LIST has the syntax of parseIndexList, so 0,3,7-9 selects the five
// elements 0, 3, 7, 8 and 9. In --keys, 13 and 0x1B are the ASCII codes for enter and escape.
const char* const kRunHelp = R"(Usage: modhost run MODULE SERVER [OBJECT] [options]

Loads the module and the LWO2 object, sets the starting selection of the
foreground layer, activates SERVER once the way Modeler does, and prints the
outcome: the server and its result, the selected points and polygons before
and after with how many were added and removed, the menus shown with their
answers, the panels opened, the edits ended and the module's faults. Without
OBJECT the server runs on an empty object of one layer.

Options:
  --layer N              the foreground layer, by its number in the file
                         (as `modhost info` shows it); default: the first
  --select-points LIST   the points selected before the run
  --select-polygons LIST the polygons selected before the run
                         LIST: 0-based indices and ranges such as 0,3,7-9,
                         or all; the rest start unselected
  --menu-choice ANSWER   the answer to a pop-up menu: an item index, an item's
                         text (such as a set name or "< All Sets >"), or none
                         for a menu closed without a choice. Give it once per
                         menu, in the order the menus come.
  --version N            the version to activate with; default the one the
                         server's class expects: 4 for "MeshDataEdit", 3 for
                         "CommandSequence"
  --no-local             activate with a null local record
  --keys LIST            the keys pressed in an open panel, in order: key
                         codes (13, 0x1B), single characters, or enter,
                         escape, space, tab, backspace, comma-separated.
                         When they run out the panel is closed.
  --png FILE             write the drawing of the panel drawn last as a PNG
                         image (an error when the server draws no panel)
  --view FILE            write the selection before and after the run as a
                         PNG: the four views of each side by side, under
                         the server and the counts
  --trace                print every host call, one line each, on standard
                         error
  --json                 print one JSON object:
                         {"server": ..., "class": ..., "version": N,
                          "local": true|false, "object": ... or null,
                          "layer": N, "result": N,
                          "before": {"points": [...], "polygons": [...]},
                          "after": {"points": [...], "polygons": [...]},
                          "menus": [{"title": ..., "items": [...],
                                     "choice": N}],   (-1: no choice)
                          "panels": [{"title": ..., "x": N, "y": N,
                                      "width": N, "height": N}],
                          "png": FILE,                (with --png only)
                          "view": FILE,               (with --view only)
                          "edits": [{"error": N}],    (one per edit ended)
                          "faults": [...]}            (empty: no fault)
  --help                 show this text

When the server deploys a menu that no --menu-choice answers, modhost asks
on the terminal; when standard input is not a terminal it stops with an
error (exit code 2) and the object is left unchanged.

Exit codes: 0 the activation returned without a fault of the module,
whatever its result; 1 the module faulted (a protocol fault or a trap);
2 usage error; 3 the object or the module cannot be loaded.
)";

// The usage line also stands in kMainHelp and in kViewSynopsis in the header, so a change to the
// arguments has to reach all three. The LIST syntax is the one described for run, but leaving the
// option out means something else: here the file's own selection is shown. A picture that cannot
// be written counts as a usage error, code 2, while code 3 is kept for an object that cannot be
// read.
const char* const kViewHelp = R"(Usage: modhost view OBJECT --png FILE [options]

Reads the LWO2 object, sets the selection of the layer and draws the layer
as Modeler lays out its viewports: Top, Perspective, Front and Right in a
2 x 2 grid, each framing the whole layer. Polygons are drawn as wireframe in
greys; the selected polygons are filled and outlined in yellow and the
selected points are yellow dots, so that yellow means selected. Polygons
smaller than a pixel or two are drawn as density, and a selected one always
shows.

Options:
  --png FILE             the PNG file to write (required)
  --size WxH             the picture's size in pixels; default 1600x1200
  --layer N              the layer, by its number in the file (as `modhost
                         info` shows it); default: the first
  --select-points LIST   the points to show selected
  --select-polygons LIST the polygons to show selected
                         LIST: 0-based indices and ranges such as 0,3,7-9,
                         or all; without the option the file's own
                         selection is shown (none, for LWO2)
  --help                 show this text

Exit codes: 0 written; 2 usage error (also when FILE cannot be written);
3 the object cannot be read.
)";

}  // namespace modhost::cli
