// The streams a command reads and writes: the program's own, or a test's.
#pragma once

#include <iostream>

namespace modhost::cli {

struct Streams {
  std::ostream& out;
  std::ostream& err;
  std::istream& in;
  bool inIsTerminal = false;  // whether `in` can be prompted on
};

}  // namespace modhost::cli
