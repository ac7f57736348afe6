// "did you mean ...?": the known word closest to a misspelt one.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace modhost::cli {

// Edits (insert, delete, replace, swap two neighbours) from a to b, letters
// compared without regard to case.
std::size_t editDistance(const std::string& a, const std::string& b);

// The candidate nearest to `word`, when it is near enough to be what was
// meant: at most one edit in a short word, two in a longer one, or a third
// of the letters in a long name. Ties go to the first candidate.
std::optional<std::string> closestMatch(const std::string& word,
                                        const std::vector<std::string>& candidates);

// " (did you mean \"list\"?)" or "".
std::string didYouMean(const std::string& word, const std::vector<std::string>& candidates);

}  // namespace modhost::cli
