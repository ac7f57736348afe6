// Standard output and error: the one place where modhost's text reaches
// them, and the end of every command, where what was written must have
// reached them.
#pragma once

namespace modhost::cli {

// To call first in main: std::cout and std::cerr write through buffers that
// keep the system's reason for the first write that failed, and a closed
// pipe is a failed write (EPIPE), never a signal that ends modhost.
void takeStandardStreams();

// Flushes standard output and standard error. When a write to either
// failed (a full disk, a closed pipe), says so on standard error (when it
// still takes text) and turns a successful `code` into the usage code, the
// one for an output that cannot be written; another code is kept, since the
// command's own verdict comes first.
int finishStandardStreams(int code);

}  // namespace modhost::cli
