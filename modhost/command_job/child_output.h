// The child's side of its output: in a job's child, std::cout and std::cerr
// write into output records for the parent (process/modhost_child.h), which
// prints them; the child's own standard output and error are not modhost's,
// so no failed write there can end the child or be taken for the module's.
#pragma once

namespace modhost::cli {

// From now on, what this process writes to std::cout and std::cerr goes to
// the parent, in the order written; in a job's child only.
void sendOutputToParent();
// Sends what is held; before the module runs, so that no crash of its
// loses what came before.
void flushOutputForParent();

}  // namespace modhost::cli
