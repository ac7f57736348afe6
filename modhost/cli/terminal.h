// Whether standard input is a terminal that the user can answer prompts on.
#pragma once

namespace modhost::cli {

bool standardInputIsTerminal();

}  // namespace modhost::cli
