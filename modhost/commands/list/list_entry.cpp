// The entry of `modhost list` in the command table.
#include "command_line/exit_codes.h"
#include "command_line/shared_options.h"
#include "commands/list/list_command.h"

namespace modhost::cli {

CommandDoc listEntry() {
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
      timeoutOption("time limit of that child process (default {default}; 0: none)"),
      loadTimeoutOption(),
  };
  doc.exitCodes = {{kExitOk, "listed"},
                   kUsageExit,
                   {kExitLoad,
                    "the module cannot be loaded, or its loading or start-up crashed, hung past "
                    "--timeout or stopped (the report names the stage)"}};
  doc.run = runList;
  doc.windowsModuleTime = "timeout";
  return doc;
}

}  // namespace modhost::cli
