// The entry of `modhost run` in the command table.
#include "command_line/exit_codes.h"
#include "command_line/shared_options.h"
#include "commands/run/run_command.h"
#include "html_view/html_page.h"

namespace modhost::cli {

CommandDoc runEntry() {
  CommandDoc doc;
  doc.name = "run";
  doc.summary = "activate one server once on an object and report the outcome";
  doc.arguments = {{"MODULE", Completion::kModule},
                   {"SERVER", Completion::kServer},
                   {"OBJECT", Completion::kObject, true}};
  doc.description =
      R"(Loads the module and the LWO2 object, sets the starting selection of the
foreground layer, activates SERVER once the way Modeler does, and prints the
outcome: the server and its result, the selected points and polygons before
and after with how many were added and removed, the menus shown with their
answers, the panels opened, the edits ended and the module's faults. Without
OBJECT the server runs on an empty object of one layer, and says so.

SERVER is a server's name, in any case (KZ-R_SelectWithSurface,
kz-r_selectwithsurface), or its button name as Modeler shows it ("Sel With
Surf").)";
  doc.options = {
      layerOption("the foreground layer, by its number in the file (as `modhost info` shows it); "
                  "default: the first"),
      selectPointsOption("the points selected before the run"),
      selectPolygonsOption("the polygons selected before the run", " The rest start unselected."),
      valued("menu-choice", "ANSWER",
             "the answer to a pop-up menu: an item index, an item's text (such as a set name or "
             "\"< All Sets >\"), or none for a menu closed without a choice. Give it once per "
             "menu, in the order the menus come.")
          .repeat(),
      whole("server-version", "N",
            "the version to activate the server with; default the one the server's class "
            "expects: 4 for \"MeshDataEdit\", 3 for \"CommandSequence\"",
            0, 2147483647, "a server version"),
      whole("version", "N", "", 0, 2147483647, "a server version").oldSpellingOf("server-version"),
      flag("no-local", "activate with a null local record"),
      valued("guard-records", "SIDE",
             "place every info record, list and string handed to the module against "
             "inaccessible memory: with end, its last byte is followed by it, with start, its "
             "first byte follows it; a read or write past that side then crashes the activation, "
             "and the crash report names the record, the item touched and the operation that "
             "handed it out (as the validator's check guarded-records does)"),
      keyList("keys",
              "the keys pressed in an open panel, in order: key codes (13, 0x1B), single "
              "characters, or enter, escape, space, tab, backspace, comma-separated. When they run "
              "out the panel is closed."),
      valued("png", "FILE",
             "write the drawing of the panel drawn last as a PNG image (an error when the server "
             "draws no panel). FILE must be a new or regular file, neither the module nor the "
             "object; it is written through a temporary file in its folder and renamed into "
             "place, so an old FILE stays as it was when writing fails")
          .completing(Completion::kFile),
      valued("view", "FILE",
             "write the selection before and after the run as a PNG: the four views of each "
             "side by side, under the server and the counts")
          .completing(Completion::kFile),
      html::pagesInThisBuild()
          ? valued("html", "FILE",
                   "write the selection before and after the run as one interactive HTML page "
                   "that needs no server and no network: the layer in 3D, turned and zoomed with "
                   "the mouse, the four views as presets, before and after at a click, and what "
                   "a click picks: its index, surface, part and sets, and whether the command "
                   "changed it")
                .completing(Completion::kFile)
          : valued("html", "FILE", "").absentBecause(html::kNoPagesMessage),
      flag("in-process",
           "touch the module in modhost's own process, for a debugger; by default a child "
           "process loads it, starts it, runs the activation and shuts it down, so that a crash, "
           "hang or abort at any of these is reported with its stage"),
      timeoutOption(
          "time limit of the child process that runs the module (default {default}; 0: none); "
          "past it the child and all it started are ended and the stage it was in is reported"),
      loadTimeoutOption(),
      flag("trace",
           R"(print every host call on standard error, one line each, as
OPERATION(ARGUMENTS) -> RESULT. Ids read point 3, polygon 5, map 2 or edit 1;
strings are in double quotes, with \" and \\ for a quote and a backslash in
them; four-character codes (tag and vertex-map types) are their four
characters, such as SURF or PICK. Any other byte outside printable ASCII (but
for UTF-8 text in strings) is written \xNN, so the trace is plain text:

  activate(KZ-R_SelectWithSurface, 3, local)
  beginEdit(0, 0, 0x8002) -> edit 1
  getPolygonTag(polygon 0, SURF) -> "Brick")"),
      flag("json",
           R"(print one JSON object:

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
)" +
               std::string(viewsInThisBuild() ? R"(   "view": FILE,               (with --view only)
)"
                                              : "") +
               std::string(html::pagesInThisBuild()
                               ? R"(   "html": FILE,               (with --html only)
)"
                               : "") +
               R"(   "edits": [{"error": N}],    (one per edit ended)
   "faults": [...]}            (empty: no fault))"),
  };
  if (!viewsInThisBuild())
    for (OptionDoc& option : doc.options)
      if (option.name == "view") option = option.absentBecause(kNoViewsMessage);
  doc.notes =
      R"(When the server deploys a menu that no --menu-choice answers, modhost asks
on the terminal; when standard input is not a terminal it stops with an error
(exit code 2) and the object is left unchanged.)";
  doc.exitCodes = {
      {kExitOk, "the activation returned without a fault of the module, whatever its result"},
      {kExitModuleFault,
       "the module faulted (a protocol fault or a trap), or its activation or shut-down "
       "crashed, hung past --timeout, stopped itself or flooded modhost's channel: how its "
       "process ended (the signal, an abort, an exit), the stage, the server and the last host "
       "call are reported; a fault comes before any error writing an output file"},
      {kExitUsage,
       "usage error: the command line is wrong, or an output file may not be written (one of "
       "the files read, a device, FIFO or directory, another output's file), or standard "
       "output or error cannot be written"},
      {kExitLoad,
       "the object or the module cannot be loaded (not a module for this host, a damaged "
       "file, a descriptor that is no data record of the right size), the module's loading "
       "or start-up crashed or hung, a drawn panel's text cannot be drawn (no font), or memory "
       "ran out (the message says while doing what)"}};
  doc.run = runRun;
  doc.windowsModuleTime = "timeout";
  return doc;
}

}  // namespace modhost::cli
