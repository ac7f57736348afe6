// Loads the object that a command works on.
#pragma once

#include <ostream>
#include <string>

#include "object/object.h"

namespace modhost::cli {

// Reads an LWO2 file; throws a load error (exit code 3) naming the file and
// what is wrong with it. Faults the reader tolerated go to `warnings`, one
// line each.
// `format` receives the format the reader found ("LWO2").
Object loadObjectFile(const std::string& path, std::ostream& warnings,
                      std::string* format = nullptr);

// The object `run` works on when none is given: one empty layer, number 1.
Object emptyObject();

}  // namespace modhost::cli
