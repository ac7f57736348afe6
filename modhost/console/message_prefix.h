// The words that begin every line modhost writes to standard error, as its
// help says: "modhost COMMAND: " from the moment the dispatcher knows the
// command, "modhost: " before (an unknown command, no command at all).
#pragma once

#include <string>

namespace modhost::cli {

// Names the command whose messages follow.
void setMessageCommand(const std::string& command);

// "modhost run: ", or "modhost: " while no command is named. Made when the
// command is named, so that an out-of-memory message allocates nothing.
const char* messagePrefix();

}  // namespace modhost::cli
