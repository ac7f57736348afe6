// modhost's command table: the program's own texts and the entries of its
// commands, each with its options and its handler.
#include "command_line/command_table.h"

#include <algorithm>

#include "command_line/exit_codes.h"
#include "command_line/shared_options.h"
#include "commands/info/info_command.h"
#include "commands/list/list_command.h"
#include "commands/run/run_command.h"
#include "commands/validate/validate_command.h"
#include "commands/view/view_command.h"
#include "html_view/html_page.h"

namespace modhost::cli {

namespace {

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
standard output. Errors go to standard error, one line each beginning with
the command, "modhost COMMAND: " ("modhost: " when there is none), naming
what is wrong and how to put it right.)";
  doc.exitCodes = {
      {kExitOk,
       "the command ran; for run, the activation returned without a fault of the module, "
       "whatever its result"},
      {kExitModuleFault,
       "the module faulted (a protocol fault or a trap), or crashed during run (the report "
       "names the signal, the server and the last host call); for validate, FAILURE"},
      kUsageExit,
      {kExitLoad,
       "the object or the module cannot be loaded (damaged, or not for this host), or memory "
       "ran out (the message says while doing what)"}};
  // The commands, each with its options and handler, in the order the help
  // lists them (view last: a build without views refuses it).
  doc.commands = {infoEntry(), listEntry(), runEntry(), validate::validateEntry(), viewEntry()};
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
      {"modhost run build/pluginServer.so \"Sel With Surf\" examples/tower.lwo "
       "--select-polygons 0 --html surf.html",
       "the same run as a page to open in a browser: the tower in 3D, before and after, and "
       "what a click picks"},
      {"modhost validate build/pluginServer.so --level 2",
       "the validator's checks of levels 1 and 2 on a built-in cube"},
  };
  // A build without views, or without pages, shows no example that makes one.
  if (!viewsInThisBuild())
    std::erase_if(doc.examples, [](const auto& example) {
      return example.first.find("view") != std::string::npos;
    });
  if (!html::pagesInThisBuild())
    std::erase_if(doc.examples, [](const auto& example) {
      return example.first.find("--html") != std::string::npos;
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

const ProgramDoc& programDoc() {
  static const ProgramDoc doc = makeProgramDoc();
  return doc;
}

}  // namespace modhost::cli
