#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/help_text.h"
#ifndef _WIN32
#include "cli/windows_module.h"
#endif
#include "validate/validate_command.h"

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
#ifndef _WIN32
    if ((command == "list" || command == "run" || command == "validate") && !rest.empty() &&
        rest[0].rfind('-', 0) != 0)
      if (std::optional<int> bits = windowsImageBits(rest[0]); bits && *bits != 0)
        return runUnderWine(*bits, command, rest, io);
#endif
    if (command == "info") return infoCommand(rest, io);
    if (command == "list") return listCommand(rest, io);
    if (command == "run") return runCommand(rest, io);
    if (command == "view") return viewCommand(rest, io);
    if (command == "validate") return validate::runValidate(rest, io.out, io.err);
    throw usageError(
        "unknown command \"" + command +
        "\"; the commands are info, list, run, validate and view (see `modhost --help`)");
  } catch (const CliError& error) {
    io.err << "modhost: " << error.what() << '\n';
    return error.code();
  }
}

}  // namespace modhost::cli
