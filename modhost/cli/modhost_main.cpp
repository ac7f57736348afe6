#include <new>

#include "cli/activity.h"
#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/help_text.h"
#ifndef _WIN32
#include "validate/validate_command.h"
#endif

namespace modhost::cli {

int runModhost(const std::vector<std::string>& args, Streams& io) {
  try {
    if (args.empty()) {
      io.err << kMainHelp;
      return kExitUsage;
    }
    const std::string& command = args[0];
    std::vector<std::string> rest(args.begin() + 1, args.end());
    if (command == "--help" || command == "-h" || command == "help") {
      if (rest.empty()) {
        io.out << kMainHelp;
        return kExitOk;
      }
      return runModhost({rest[0], "--help"}, io);
    }
    if (command == "info") return infoCommand(rest, io);
    if (command == "list") return listCommand(rest, io);
    if (command == "run") return runCommand(rest, io);
    if (command == "view") return viewCommand(rest, io);
    if (command == "validate") {
#ifdef _WIN32
      throw usageError(
          "this build of modhost has no validator (its checks run in POSIX child processes); "
          "validate the module with the native modhost");
#else
      return validate::runValidate(rest, io.out, io.err);
#endif
    }
    throw usageError(
        "unknown command \"" + command +
        "\"; the commands are info, list, run, validate and view (see `modhost --help`)");
  } catch (const CliError& error) {
    io.err << "modhost: " << error.what() << '\n';
    return error.code();
  } catch (const std::bad_alloc&) {
    // What failed has been unwound and freed, so the message can be made.
    io.err << outOfMemoryMessage();
    return kExitLoad;
  }
}

}  // namespace modhost::cli
