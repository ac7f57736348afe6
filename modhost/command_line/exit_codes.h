// The exit codes of every modhost command, `validate` included.
#pragma once

namespace modhost {

enum ExitCode : int {
  kExitOk = 0,           // run: no fault of the module; validate: every check passed
  kExitModuleFault = 1,  // run: the module faulted (a protocol fault or a trap);
                         // validate: a check failed
  kExitUsage = 2,        // the command line is wrong
  kExitLoad = 3,         // the object or the module cannot be loaded
};

}  // namespace modhost
