#include <iostream>

#include "cli/activity.h"
#include "cli/commands.h"
#include "cli/program_arguments.h"
#include "cli/standard_streams.h"
#include "cli/terminal.h"

int main(int argc, char** argv) {
  modhost::cli::plainLineEndsWhenRedirected();
  modhost::cli::installOutOfMemoryEnding();
  std::vector<std::string> args = modhost::cli::programArguments(argc, argv);
  modhost::cli::Streams io{std::cout, std::cerr, std::cin, modhost::cli::standardInputIsTerminal()};
  int code = modhost::cli::runModhost(args, io);
  return modhost::cli::finishStandardStreams(code);
}
