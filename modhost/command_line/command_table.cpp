#include "command_line/command_table.h"

#include <algorithm>
#include <stdexcept>

#include "command_line/exit_codes.h"

namespace modhost::cli {

namespace {

#ifdef MODHOST_VIEWS
constexpr bool kViews = true;
#else
constexpr bool kViews = false;
#endif

const ExitCodeDoc kUsage{kExitUsage,
                         "usage error: the command line is wrong, or a file it names, standard "
                         "output or standard error cannot be written"};

// What a LIST of --select-points and --select-polygons may hold, after the
// option's own first line.
const char* const kListText =
    R"(LIST: comma-separated items, each a 0-based index, a range such as 7-9,
all, or a name in the layer: for polygons surface:NAME or part:NAME, for
points set:NAME (a selection set), surface:NAME or part:NAME (the points of
those polygons); such as 0-9,surface:Glass. In a NAME, \, stands for a comma
and \\ for a backslash. A name that no element of the layer has is an error
that offers the nearest one.)";

OptionDoc selectPoints(const std::string& purpose) {
  return valued("select-points", "LIST", purpose);
}

OptionDoc selectPolygons(const std::string& purpose, const std::string& rest) {
  return valued("select-polygons", "LIST", purpose + "\n\n" + kListText + rest);
}

CommandDoc infoCommandDoc() {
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
sets. A - stands for none. With --json:

  {"file": ..., "format": "LWO2", "layers": [{"number": N,
   "name": ..., "polygons": [{"index": N, "type": "FACE",
   "points": N, "selected": true|false,
   "surface": ... or null, "part": ... or null}, ...]}]}

with, for points, "points": [{"index": N, "selected": true|false,
"position": [X, Y, Z], "sets": [...]}, ...] in each layer.)"),
      valued("layer", "N", "only the layer of this number, as the counts show it"),
      selectPoints("the points to show selected, in the layer of --layer (default: the first)"),
      selectPolygons("the polygons to show selected, in the same layer",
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
                   kUsage,
                   {kExitLoad,
                    "the file cannot be read as LWO2 (the message names the chunk, its offset "
                    "and what is wrong)"}};
  return doc;
}

CommandDoc listCommandDoc() {
  CommandDoc doc;
  doc.name = "list";
  doc.summary = "a module's servers with their class, names and selection kind";
  doc.arguments = {{"MODULE", Completion::kModule}};
  doc.description =
      R"(Loads the plug-in module MODULE (e.g. build/pluginServer.so), checks its
descriptor, calls its start-up, and prints its servers in table order with
class, server name, user name, button name and selection kind, and what
start-up returned.)";
  doc.options = {
      flag("json",
           R"(print one JSON object:

  {"module": ..., "startup": N, "servers": [{"class": ...,
   "name": ..., "userName": ..., "buttonName": ...,
   "selection": ... or null, "tags": [{"code": N, "text": ...}]}]})"),
      flag("names", "print only the server names, one a line (for scripts)"),
      flag("in-process",
           "load the module in modhost's own process, for a debugger; by default a child "
           "process loads it, so that a crash or hang of the loader or the module's start-up is "
           "reported"),
      valued("timeout", "SEC", "time limit of that child process (default 300; 0: none)"),
  };
  doc.exitCodes = {{kExitOk, "listed"},
                   kUsage,
                   {kExitLoad,
                    "the module cannot be loaded, or its loading or start-up crashed, hung past "
                    "--timeout or stopped (the report names the stage)"}};
  return doc;
}

CommandDoc runCommandDoc() {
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
      valued("layer", "N",
             "the foreground layer, by its number in the file (as `modhost info` shows it); "
             "default: the first"),
      selectPoints("the points selected before the run"),
      selectPolygons("the polygons selected before the run", " The rest start unselected."),
      valued("menu-choice", "ANSWER",
             "the answer to a pop-up menu: an item index, an item's text (such as a set name or "
             "\"< All Sets >\"), or none for a menu closed without a choice. Give it once per "
             "menu, in the order the menus come.")
          .repeat(),
      valued("server-version", "N",
             "the version to activate the server with; default the one the server's class "
             "expects: 4 for \"MeshDataEdit\", 3 for \"CommandSequence\""),
      valued("version", "N", "").oldSpellingOf("server-version"),
      flag("no-local", "activate with a null local record"),
      valued("keys", "LIST",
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
      flag("in-process",
           "touch the module in modhost's own process, for a debugger; by default a child "
           "process loads it, starts it, runs the activation and shuts it down, so that a crash, "
           "hang or abort at any of these is reported with its stage"),
      valued("timeout", "SEC",
             "time limit of the child process that runs the module (default 300; 0: none); past "
             "it the child and all it started are ended and the stage it was in is reported"),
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
               std::string(kViews ? R"(   "view": FILE,               (with --view only)
)"
                                  : "") +
               R"(   "edits": [{"error": N}],    (one per edit ended)
   "faults": [...]}            (empty: no fault))"),
  };
  if (!kViews)
    std::erase_if(doc.options, [](const OptionDoc& option) { return option.name == "view"; });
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
  return doc;
}

CommandDoc validateCommandDoc() {
  CommandDoc doc;
  doc.name = "validate";
  doc.summary = "run the validator's checks on a module; ends with SUCCESS or FAILURE";
  doc.arguments = {{"MODULE", Completion::kModule}, {"OBJECT", Completion::kObject, true}};
  doc.description =
      R"(Runs a registry of checks on a Modeler plug-in module: its face (descriptor,
server table, tags), the opening steps of every activation, the edit protocol
of every server on the object, host-fault sweeps, an allocation-failure sweep
and leaks. Without OBJECT a built-in cube with surfaces, parts and selection
sets is used. Each check runs in a child process with a time limit, so that a
crash or hang is reported with the check's id and a command that reproduces
it (quoted for a POSIX shell; by the Windows modhost, for cmd.exe); several run at once (-j), each with a memory limit too, and the report
gives each one's time. The last line is SUCCESS or FAILURE; a run in which
nothing was checked (every check skipped) is a FAILURE, with the reason. A
fault sweep (the k-th scan element, select call or allocation failing) tries
256 of its positions by default:
the first 32, the last 32 and the rest spread by the seed; the report says
how many of how many each check tried.)";
  doc.options = {
      valued("level", "N", "run the checks of level 1 to N (default: all, 4)")
          .number(1, 4, "a level"),
      valued("only", "ID,...", "run only these checks, whatever their level")
          .completing(Completion::kCheck),
      flag("in-process", "run every check in this process (for a debugger)"),
      valued("seed", "S", "seed of the random selections and sweep positions (default 1)")
          .number(0, 4294967295ll, "a seed"),
      valued("sweep", "N", "positions tried per fault sweep (default 256)")
          .number(1, 1ll << 40, "a number of positions per fault sweep"),
      flag("exhaustive", "every position of every fault sweep (slow on large objects)"),
      valued("timeout", "SEC", "time limit of one check's process (default 300)")
          .number(1, 86400, "a number of seconds"),
      valued("run-timeout", "SEC",
             "time limit of the whole validation (default 3600): checks still running then are "
             "ended and those not started are not run, each reported as timed out")
          .number(1, 7 * 86400, "a number of seconds"),
      valued("memory", "MB",
             "address-space limit of one check's process (default 4096; 0: none, the default "
             "in a sanitizer build)")
          .number(0, 1ll << 30, "a number of megabytes (0: no limit)"),
      valued("jobs", "N",
             "run N checks at once, each in its own process (default: one per "
             "processor)")
          .shortly("-j")
          .number(1, 1024, "a number of checks to run at once"),
      valued("skip", "ID,...", "leave these checks out").completing(Completion::kCheck),
      valued("junit", "FILE", "also write a JUnit XML report (one testcase a check) to FILE")
          .completing(Completion::kFile),
      flag("json",
           "print one JSON object on standard output (the verdict line goes to standard error)"),
      flag("list",
           "list the checks with their level and description (up to --level; as JSON with "
           "--json)"),
      // Internal: how the validator starts the process of one check; refused
      // outside a job's child (process/job_child.h).
      valued("child-check", "ID", "").hide(),
      valued("share", "I/N", "").hide(),
  };
  doc.exitCodes = {{kExitOk, "SUCCESS"},
                   {kExitModuleFault, "FAILURE"},
                   kUsage,
                   {kExitLoad, "the object cannot be read"}};
  return doc;
}

CommandDoc viewCommandDoc() {
  CommandDoc doc;
  doc.name = "view";
  doc.summary = "draw a layer's selection in the four views of Modeler as a PNG";
  doc.arguments = {{"OBJECT", Completion::kObject}};
  doc.required = "--png FILE";
  doc.description =
      R"(Reads the LWO2 object, sets the selection of the layer and draws the layer
as Modeler lays out its viewports: Top, Perspective, Front and Right in a
2 x 2 grid, each framing the whole layer. Polygons are drawn as wireframe in
greys; the selected polygons are filled and outlined in yellow and the
selected points are yellow dots, so that yellow means selected. Polygons
smaller than a pixel or two are drawn as density, and a selected one always
shows.)";
  doc.options = {
      valued("png", "FILE", "the PNG file to write (required)").completing(Completion::kFile),
      valued("size", "WxH", "the picture's size in pixels; default 1600x1200"),
      flag("shade",
           "fill the unselected polygons with a grey for each surface, so that polygons of one "
           "surface look alike"),
      valued("layer", "N",
             "the layer, by its number in the file (as `modhost info` shows it); default: the "
             "first"),
      selectPoints("the points to show selected"),
      selectPolygons("the polygons to show selected",
                     " Without the option the file's own selection is shown (none, for LWO2)."),
  };
  doc.exitCodes = {{kExitOk, "written"},
                   {kExitUsage, "usage error (also when FILE cannot be written)"},
                   {kExitLoad, "the object cannot be read"}};
  return doc;
}

ProgramDoc makeProgramDoc() {
  ProgramDoc doc;
  doc.name = "modhost";
  doc.summary = "a headless Modeler host for LightWave 3D plug-in modules";
  doc.description =
      R"(modhost: a headless Modeler host. It loads LightWave objects (LWO2) and
Modeler plug-in modules, runs a module's servers on an object the way
Modeler does, and prints what changed.)";
  doc.options = {
      flag("help", "print this help; `modhost COMMAND --help` prints one command's help"),
      flag("version", "print modhost's name and version").shortly("-V")};
  doc.notes =
      R"(Indices of points and polygons are 0-based positions in the foreground
layer, in file order. With --json each command prints one JSON object on
standard output. Errors go to standard error, one line each beginning
"modhost: ", naming what is wrong and how to put it right.)";
  doc.exitCodes = {
      {kExitOk,
       "the command ran; for run, the activation returned without a fault of the module, "
       "whatever its result"},
      {kExitModuleFault,
       "the module faulted (a protocol fault or a trap), or crashed during run (the report "
       "names the signal, the server and the last host call); for validate, FAILURE"},
      kUsage,
      {kExitLoad,
       "the object or the module cannot be loaded (damaged, or not for this host), or memory "
       "ran out (the message says while doing what)"}};
  doc.commands = {infoCommandDoc(), listCommandDoc(), runCommandDoc(), validateCommandDoc()};
  if (kViews) doc.commands.push_back(viewCommandDoc());
  doc.examples = {
      {"modhost info examples/tower.lwo",
       "what the object holds: per layer its points, polygons, surfaces, parts and selection "
       "sets"},
      {"modhost info examples/tower.lwo --list polygons",
       "every polygon of every layer with its type, surface and part"},
      {"modhost list build/pluginServer.so", "the module's servers and their names"},
      {"modhost run build/pluginServer.so \"Sel With Surf\" examples/tower.lwo "
       "--select-polygons 0",
       "selects polygon 0, runs the server of that button and prints what it added"},
      {"modhost run build/pluginServer.so KZ-R_SelectWithSelectionSet examples/tower.lwo "
       "--select-points set:Front --menu-choice Front --view sets.png",
       "starts from the points of the set Front, answers the server's menu and draws the "
       "selection before and after"},
      {"modhost view examples/tower.lwo --select-polygons surface:Glass --png glass.png",
       "draws the polygons of the surface Glass in the four views"},
      {"modhost validate build/pluginServer.so --level 2",
       "the validator's checks of levels 1 and 2 on a built-in cube"},
  };
  // A build without views shows no example that draws one.
  if (!kViews)
    std::erase_if(doc.examples, [](const auto& example) {
      return example.first.find("view") != std::string::npos;
    });
  doc.environment = {
      {"MODHOST_EXE",
       "the Windows modhost.exe that runs a Windows module (a PE file given to list, run or "
       "validate) under Wine; it must be a program of the module's width. By default "
       "modhost.exe beside modhost or in its win32/ or win64/ folder, nowhere else."},
      {"WINEPREFIX", "the Wine prefix that modhost.exe runs in, as for any Wine program"},
      {"MODHOST_FAILMALLOC",
       "the allocator shim that the validator preloads for its allocation checks; by default "
       "the one beside modhost or in its ../lib/quorlex/ (libmodhost_failmalloc.so), nowhere "
       "else"}};
  return doc;
}

}  // namespace

bool viewsInThisBuild() { return kViews; }
const char* const kNoViewsMessage =
    "this build of modhost draws no views, so it has neither `view` nor `run --view` (Cairo, "
    "which draws them, is not built for Windows); the Linux modhost has both";

OptionDoc flag(const std::string& name, const std::string& help) {
  OptionDoc option;
  option.name = name;
  option.help = help;
  return option;
}

OptionDoc valued(const std::string& name, const std::string& value, const std::string& help) {
  OptionDoc option = flag(name, help);
  option.value = value;
  return option;
}

OptionDoc OptionDoc::repeat() const {
  OptionDoc copy = *this;
  copy.repeatable = true;
  return copy;
}

OptionDoc OptionDoc::hide() const {
  OptionDoc copy = *this;
  copy.hidden = true;
  return copy;
}

OptionDoc OptionDoc::oldSpellingOf(const std::string& option) const {
  OptionDoc copy = hide();
  copy.aliasOf = option;
  return copy;
}

OptionDoc OptionDoc::completing(Completion kind) const {
  OptionDoc copy = *this;
  copy.completes = kind;
  return copy;
}

OptionDoc OptionDoc::number(long long least, long long most, const std::string& meaning) const {
  OptionDoc copy = *this;
  copy.range = Range{least, most, meaning};
  return copy;
}

OptionDoc OptionDoc::shortly(const std::string& name) const {
  OptionDoc copy = *this;
  copy.shortName = name;
  return copy;
}

std::string OptionDoc::label() const {
  return (shortName.empty() ? "" : shortName + ", ") + "--" + name +
         (value.empty() ? "" : " " + value);
}

std::string CommandDoc::synopsis() const {
  std::string text = "modhost " + name;
  for (const ArgumentDoc& argument : arguments)
    text += argument.optional ? " [" + argument.name + "]" : " " + argument.name;
  if (!required.empty()) text += " " + required;
  if (!options.empty()) text += " [options]";
  return text;
}

const OptionDoc* CommandDoc::option(const std::string& wanted) const {
  for (const OptionDoc& candidate : options)
    if (candidate.name == wanted) return &candidate;
  return nullptr;
}

const ProgramDoc& programDoc() {
  static const ProgramDoc doc = makeProgramDoc();
  return doc;
}

const CommandDoc* findCommand(const std::string& name) {
  for (const CommandDoc& command : programDoc().commands)
    if (command.name == name) return &command;
  return nullptr;
}

const CommandDoc& commandDoc(const std::string& name) {
  if (const CommandDoc* command = findCommand(name)) return *command;
  throw std::logic_error("no command \"" + name + "\" in the command table");
}

}  // namespace modhost::cli
