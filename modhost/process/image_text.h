// Texts of this program's image found by their place in it: how a job's
// child names a string constant (an operation's name) in its note page, so
// that the parent, the same program at another address, can read it back
// without trusting a pointer from another process.
#pragma once

#include <cstdint>
#include <string>

namespace modhost::process {

// Where this program's image starts in this process.
std::uintptr_t imageBase();

// The text (at most `limit` bytes, up to its NUL) at `offset` from the image's
// base, when that lies inside a readable part of the image; "" otherwise.
std::string imageText(std::uintptr_t offset, std::size_t limit = 256);

}  // namespace modhost::process
