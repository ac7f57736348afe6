// `modhost validate`: runs the checks on a module and prints the verdict.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace modhost::validate {

// The arguments after "validate". Returns the exit code (cli/exit_codes.h):
// 0 SUCCESS, 1 FAILURE, 2 usage error, 3 the object cannot be read.
int runValidate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace modhost::validate
