#include "command_line/version.h"

namespace modhost::cli {

const char* const kProgramVersion = MODHOST_VERSION;

}  // namespace modhost::cli
