// modhost's name and version, as `modhost --version` prints them.
#pragma once

namespace modhost::cli {

extern const char* const kProgramVersion;  // "1.0.0", the project's version

}  // namespace modhost::cli
