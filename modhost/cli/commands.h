// The commands of modhost. Each takes the arguments after its name and
// returns the exit code; errors are thrown as CliError.
#pragma once

#include <iostream>
#include <string>
#include <vector>

namespace modhost::cli {

struct Streams {
  std::ostream& out;
  std::ostream& err;
  std::istream& in;
  bool inIsTerminal = false;  // whether `in` can be prompted on
};

int infoCommand(const std::vector<std::string>& args, Streams& io);
int listCommand(const std::vector<std::string>& args, Streams& io);
int runCommand(const std::vector<std::string>& args, Streams& io);
int viewCommand(const std::vector<std::string>& args, Streams& io);

// The whole command line, argv[1] on; prints errors on io.err.
int runModhost(const std::vector<std::string>& args, Streams& io);

}  // namespace modhost::cli
