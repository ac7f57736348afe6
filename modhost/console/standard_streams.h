// The end of every command: what it wrote to standard output and standard
// error must have reached them.
#pragma once

namespace modhost::cli {

// Flushes standard output and standard error. When a write to either
// failed (a full disk, a closed pipe), says so on standard error (when it
// still takes text) and turns a successful `code` into the usage code, the
// one for an output that cannot be written; another code is kept, since the
// command's own verdict comes first.
int finishStandardStreams(int code);

}  // namespace modhost::cli
