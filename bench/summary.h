// The summary tables, with targets as PASS/MISS figures, and the plot's data.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "results.h"

namespace quorlex_bench {

void printSummary(const Results& results, const std::vector<std::string>& lwo2Files,
                  std::ostream& out);

// Writes `stem`.dat (ns per element against polygons, per command and
// selection) and `stem`.gp, a gnuplot script that draws `stem`.png.
bool writePlot(const Results& results, const std::string& stem);

}  // namespace quorlex_bench
