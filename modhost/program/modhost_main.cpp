#include "program/modhost_main.h"

#include <new>
#include <stdexcept>

#include "command_line/cli_error.h"
#include "command_line/command_table.h"
#include "command_line/help_text.h"
#include "command_line/suggestion.h"
#include "command_line/version.h"
#include "commands/info/info_command.h"
#include "commands/list/list_command.h"
#include "commands/run/run_command.h"
#include "commands/view/view_command.h"
#include "console/activity.h"
#ifndef _WIN32
#include "wine/windows_module.h"
#endif
#include "commands/validate/validate_command.h"

namespace modhost::cli {

namespace {

std::string commandNames() {
  const std::vector<CommandDoc>& commands = programDoc().commands;
  std::string names;
  for (std::size_t i = 0; i < commands.size(); ++i)
    names += (i == 0 ? "" : i + 1 == commands.size() ? " and " : ", ") + commands[i].name;
  return names;
}

[[noreturn]] void unknownCommand(const std::string& command) {
  std::vector<std::string> candidates;
  for (const CommandDoc& doc : programDoc().commands) candidates.push_back(doc.name);
  if (command.size() > 1 && command[0] == '-') {
    for (const OptionDoc& option : programDoc().options) candidates.push_back("--" + option.name);
    throw usageError("unknown option \"" + command + "\"" + didYouMean(command, candidates) +
                     "; modhost takes --help, --version or a command: " + commandNames() +
                     " (see `modhost --help`)");
  }
  throw usageError("unknown command \"" + command + "\"" + didYouMean(command, candidates) +
                   "; the commands are " + commandNames() + " (see `modhost --help`)");
}

}  // namespace

int runModhost(const std::vector<std::string>& args, Streams& io) {
  try {
    if (args.empty()) {
      io.err << mainHelp();
      return kExitUsage;
    }
    const std::string& command = args[0];
    std::vector<std::string> rest(args.begin() + 1, args.end());
    if (command == "--help" || command == "-h" || command == "help") {
      if (rest.empty()) {
        io.out << mainHelp();
        return kExitOk;
      }
      return runModhost({rest[0], "--help"}, io);
    }
    if (command == "--version" || command == "-V") {
      io.out << programDoc().name << " (Quorlex) " << kProgramVersion << '\n';
      return kExitOk;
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
    if (command == "view") {
      if (!viewsInThisBuild()) throw usageError(std::string("view: ") + kNoViewsMessage);
      return viewCommand(rest, io);
    }
    if (command == "validate") return validate::runValidate(rest, io.out, io.err);
    unknownCommand(command);
  } catch (const CliError& error) {
    io.err << "modhost: " << error.what() << '\n';
    return error.code();
  } catch (const std::bad_alloc&) {
    // What failed has been unwound and freed, so the message can be made.
    io.err << outOfMemoryMessage();
    return kExitLoad;
  } catch (const std::length_error&) {  // an array larger than the process can hold
    io.err << outOfMemoryMessage();
    return kExitLoad;
  } catch (const std::exception& error) {  // none is expected: still one of the table's codes
    io.err << "modhost: internal error while " << Activity::failed() << ": " << error.what()
           << '\n';
    return kExitLoad;
  }
}

}  // namespace modhost::cli
