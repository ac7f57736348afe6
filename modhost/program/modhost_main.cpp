// The dispatcher: finds the command in the table, parses its line by the
// entry (--help, options, arguments), hands a Windows module to modhost.exe
// under Wine where the entry says so, and runs the handler; every refusal
// is printed as "modhost COMMAND: ...".
#include "program/modhost_main.h"

#include <new>
#include <stdexcept>

#include "command_line/cli_error.h"
#include "command_line/command_line.h"
#include "command_line/command_table.h"
#include "command_line/help_text.h"
#include "command_line/suggestion.h"
#include "command_line/version.h"
#include "console/activity.h"
#include "console/message_prefix.h"
#include "process/job_child.h"
#ifndef _WIN32
#include "wine/windows_module.h"
#endif

namespace modhost::cli {

namespace {

std::string commandNames() {
  std::vector<std::string> shown;
  for (const CommandDoc& command : programDoc().commands)
    if (command.shown()) shown.push_back(command.name);
  std::string names;
  for (std::size_t i = 0; i < shown.size(); ++i)
    names += (i == 0 ? "" : i + 1 == shown.size() ? " and " : ", ") + shown[i];
  return names;
}

[[noreturn]] void unknownCommand(const std::string& command) {
  std::vector<std::string> candidates;
  for (const CommandDoc& doc : programDoc().commands)
    if (doc.shown()) candidates.push_back(doc.name);
  if (command.size() > 1 && command[0] == '-') {
    for (const OptionDoc& option : programDoc().options) candidates.push_back("--" + option.name);
    throw usageError("unknown option \"" + command + "\"" + didYouMean(command, candidates) +
                     "; modhost takes --help, --version or a command: " + commandNames() +
                     " (see `modhost --help`)");
  }
  throw usageError("unknown command \"" + command + "\"" + didYouMean(command, candidates) +
                   "; the commands are " + commandNames() + " (see `modhost --help`)");
}

// One command: its line parsed, its module perhaps handed to Wine, its
// handler run.
int runCommand(const CommandDoc& command, const std::vector<std::string>& args, Streams& io) {
  if (!command.shown()) throw usageError(command.unavailable);
  CommandLine line = parseCommandLine(args, command);
  if (line.help) {
    io.out << commandHelp(command);
    return kExitOk;
  }
#ifndef _WIN32
  if (!command.windowsModuleTime.empty() && !line.positionals.empty())
    if (std::optional<int> bits = windowsImageBits(line.positionals[0]); bits && *bits != 0) {
      for (std::size_t i = 0; i < line.positionals.size() && i < command.arguments.size(); ++i)
        if (command.arguments[i].completes == Completion::kModule ||
            command.arguments[i].completes == Completion::kObject ||
            command.arguments[i].completes == Completion::kFile)
          checkPathForWindows(command.arguments[i].name, line.positionals[i]);
      return runUnderWine(*bits, command.name, args, double(line.number(command.windowsModuleTime)),
                          io);
    }
#endif
  // Said once: by modhost.exe for a Windows module, else by the process the
  // user started, not again by its children.
  if (process::JobChild::current() == nullptr)
    for (const std::string& notice : line.notices)
      io.err << messagePrefix() << "note: " << notice << '\n';
  return command.run(line, io);
}

}  // namespace

int runModhost(const std::vector<std::string>& args, Streams& io) {
  try {
    if (args.empty()) {
      io.err << mainHelp(programDoc());
      return kExitUsage;
    }
    const std::string& command = args[0];
    std::vector<std::string> rest(args.begin() + 1, args.end());
    if (command == "--help" || command == "-h" || command == "help") {
      if (rest.empty()) {
        io.out << mainHelp(programDoc());
        return kExitOk;
      }
      return runModhost({rest[0], "--help"}, io);
    }
    if (command == "--version" || command == "-V") {
      io.out << programDoc().name << " (Quorlex) " << kProgramVersion << '\n';
      return kExitOk;
    }
    const CommandDoc* entry = findCommand(programDoc(), command);
    if (entry == nullptr) unknownCommand(command);
    setMessageCommand(entry->name);
    try {
      return runCommand(*entry, rest, io);
    } catch (const CliError& error) {
      io.err << messagePrefix() << error.what() << '\n';
      return error.code();
    }
  } catch (const CliError& error) {
    io.err << messagePrefix() << error.what() << '\n';
    return error.code();
  } catch (const std::bad_alloc&) {
    // What failed has been unwound and freed, so the message can be made.
    io.err << outOfMemoryMessage();
    return kExitLoad;
  } catch (const std::length_error&) {  // an array larger than the process can hold
    io.err << outOfMemoryMessage();
    return kExitLoad;
  } catch (const std::exception& error) {  // none is expected: still one of the table's codes
    io.err << messagePrefix() << "internal error while " << Activity::failed() << ": "
           << error.what() << '\n';
    return kExitLoad;
  }
}

}  // namespace modhost::cli
