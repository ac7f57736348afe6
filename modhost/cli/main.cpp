#include <iostream>

#include "cli/activity.h"
#include "cli/commands.h"
#include "cli/standard_streams.h"
#include "cli/terminal.h"

int main(int argc, char** argv) {
  modhost::cli::plainLineEndsWhenRedirected();
  modhost::cli::installOutOfMemoryEnding();
  std::vector<std::string> args(argv + 1, argv + argc);
  modhost::cli::Streams io{std::cout, std::cerr, std::cin, modhost::cli::standardInputIsTerminal()};
  int code = modhost::cli::runModhost(args, io);
  return modhost::cli::finishStandardStreams(code);
}
