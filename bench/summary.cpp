/*
 * Turns the collected results into a text report of tables and into a data file with a gnuplot
 * script. Each table rebuilds the benchmark names from command, size and percentage, or from a
 * file name, and fetches the figures through find(), which gives null for whatever has no usable
 * time. Tables with a target judge each complete row and add to one count of misses, printed last;
 * incomplete rows are left out or marked and do not count. The plot's script addresses the data
 * file by column number, so both must go through commands and percentages in the same order.
 */
#include "summary.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "bench_cases.h"
#include "grid_object.h"

namespace quorlex_bench {

namespace {

// The tables' headings and notes spell these limits out as text, so a change here has to be made
// there too.
constexpr double kFloorTarget = 2.0;
constexpr double kGrowthLow = 9.0;
constexpr double kGrowthHigh = 11.0;
constexpr double kBandwidthTarget = 4.0;

// Null when the benchmark is absent, ended in an error or stored no time. What is returned
// therefore has a time above zero, and callers divide by it without a check. The pointer leads
// into the map and holds as long as the entry does.
const Result* find(const Results& results, const std::string& name) {
  auto found = results.find(name);
  if (found == results.end() || !found->second.error.empty() || found->second.nsPerIteration <= 0)
    return nullptr;
  return &found->second;
}

// A missing counter reads as 0 and gives 0 here instead of a division by zero. 2,500,000 ns over
// 1,000,000 elements is 2.5.
double perElement(const Result& result) {
  double elements = result.counter("elements");
  return elements > 0 ? result.nsPerIteration / elements : 0.0;
}

const char* verdict(bool pass) { return pass ? "PASS" : "MISS"; }

// The attribute has the compiler check the arguments against the format, which it cannot do for a
// plain variadic function.
std::string line(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string line(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  // Longer text is cut to 511 characters and still terminated.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

// Takes the first "model name" entry, as there is one per logical CPU. Where the file cannot be
// opened, the first getline fails and the model stays "unknown CPU".
std::string machine() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string text;
  std::string model = "unknown CPU";
  while (std::getline(cpuinfo, text)) {
    if (text.rfind("model name", 0) == 0) {
      // Skips the colon and the space after it.
      model = text.substr(text.find(':') + 2);
      break;
    }
  }
  return model + ", " + std::to_string(std::thread::hardware_concurrency()) + " logical CPUs";
}

// One row per command, size and selected percentage. A row needs both the command and its floor,
// since the verdict is the quotient of the two.
void commandTable(const Results& results, std::ostream& out, int& misses) {
  out << "## Selection commands through the host (one activation)\n\n"
      << "ns per element: per polygon, per point for WithSelectionSet. floor: the same scans\n"
      << "with a callback that only reads the selection flag. Target: ratio <= 2.\n\n";
  out << "calls/elem: the module's host calls per element in one activation; ns/call: the\n"
      << "command's cost beyond its floor per host call.\n\n";
  out << line("%-18s %9s %5s %10s %10s %7s  %-4s %10s %8s\n", "command", "polygons", "sel%",
              "ns/elem", "floor", "ratio", "<=2x", "calls/elem", "ns/call");
  for (const CommandCase& command : commandCases()) {
    for (std::size_t polygons : kSizes) {
      for (int percent : kPercents) {
        const Result* cmd = find(results, commandName(command, polygons, percent));
        const Result* floor = find(results, floorName(command, polygons, percent));
        if (cmd == nullptr || floor == nullptr) {
          out << line("%-18s %9zu %5d %s\n", command.label.c_str(), polygons, percent,
                      "(not measured)");
          continue;
        }
        // Compares whole activations: 3 ms against a floor of 2 ms is 1.5 and passes, 5 ms is 2.5
        // and misses.
        double ratio = cmd->nsPerIteration / floor->nsPerIteration;
        bool pass = ratio <= kFloorTarget;
        misses += pass ? 0 : 1;
        double calls = cmd->counter("host_calls");
        double elements = cmd->counter("elements");
        // No elements gives 0 and so "-" below, which also means the division by calls is reached
        // only when there are calls. For 1,000,000 elements, 3,000,000 calls, 8 ms and a floor of
        // 2 ms, the row shows 3.00 calls per element and 2.00 ns per call.
        double perElementCalls = elements > 0 ? calls / elements : 0;
        // Per call only where calls make the cost; "-" where the few calls
        // are lost among the per-element work of count, scans and done.
        std::string perCall =
            perElementCalls >= 0.25
                ? line("%.2f", (cmd->nsPerIteration - floor->nsPerIteration) / calls)
                : "-";
        out << line("%-18s %9zu %5d %10.2f %10.2f %7.2f  %-4s %10.2f %8s\n", command.label.c_str(),
                    polygons, percent, perElement(*cmd), perElement(*floor), ratio, verdict(pass),
                    perElementCalls, perCall.c_str());
      }
    }
  }
  out << "\n";
}

// Works only from the sizes 100,000 and 1,000,000, so both must have been measured; a row lacking
// any of its four results is dropped without a note.
void growthTable(const Results& results, std::ostream& out, int& misses) {
  out << "## Growth: cost at 10^6 polygons / cost at 10^5 (linear = 10; target 9..11)\n\n";
  for (bool points : {false, true}) {
    const Result* small = find(results, streamName(points, 100000));
    const Result* large = find(results, streamName(points, 1000000));
    if (small != nullptr && large != nullptr)
      out << line("The memory stream of the %s array grows %.2f: at 10^5 it is held in cache.\n",
                  points ? "point" : "polygon", large->nsPerIteration / small->nsPerIteration);
  }
  out << "\n";
  out << line("%-18s %5s %9s %9s  %s\n", "command", "sel%", "command", "floor", "9..11");
  for (const CommandCase& command : commandCases()) {
    for (int percent : kPercents) {
      const Result* small = find(results, commandName(command, 100000, percent));
      const Result* large = find(results, commandName(command, 1000000, percent));
      const Result* floorSmall = find(results, floorName(command, 100000, percent));
      const Result* floorLarge = find(results, floorName(command, 1000000, percent));
      if (small == nullptr || large == nullptr || floorSmall == nullptr || floorLarge == nullptr)
        continue;
      // Total times are divided, not times per element, so tenfold work should give about 10. From
      // 0.40 ms to 4.20 ms is 10.5 and passes; growth below 9 misses just as growth above 11 does.
      double growth = large->nsPerIteration / small->nsPerIteration;
      // Shown beside the command's growth for comparison and not judged.
      double floorGrowth = floorLarge->nsPerIteration / floorSmall->nsPerIteration;
      bool pass = growth >= kGrowthLow && growth <= kGrowthHigh;
      misses += pass ? 0 : 1;
      out << line("%-18s %5d %9.2f %9.2f  %s\n", command.label.c_str(), percent, growth,
                  floorGrowth, verdict(pass));
    }
  }
  out << "\n";
}

void pairTable(const Results& results, std::ostream& out) {
  // Relies on WithSelectionSet being the last of the command cases; a case added after it would
  // fill this table with the wrong command.
  const CommandCase& sets = commandCases().back();
  out << "## WithSelectionSet: cost per (selected point, set) pair\n\n"
      << "The command makes three host calls for each pair in its first scan\n"
      << "(vertexMapName, selectVertexMap, getVertexMapValue). The figure is the whole\n"
      << "activation over the pairs: at 1 % the second scan dominates, where each unselected\n"
      << "point is tried against the gathered sets in turn (two host calls a try) until one\n"
      << "holds it.\n\n";
  out << line("%9s %5s %12s %12s %12s\n", "polygons", "sel%", "pairs", "ns/pair", "ms total");
  for (std::size_t polygons : kSizes) {
    for (int percent : kPercents) {
      // With nothing selected there are no pairs to divide by.
      if (percent == 0) continue;
      const Result* cmd = find(results, commandName(sets, polygons, percent));
      if (cmd == nullptr) continue;
      // Each selected point counts once for every set: with 4 sets, 1,000 selected points would
      // make 4,000 pairs.
      double pairs = cmd->counter("selected_points") * kSelectionSets;
      out << line("%9zu %5d %12.0f %12.2f %12.3f\n", polygons, percent, pairs,
                  pairs > 0 ? cmd->nsPerIteration / pairs : 0.0, cmd->nsPerIteration / 1e6);
    }
  }
  out << "\n";
}

void bandwidthTable(const Results& results, std::ostream& out, int& misses) {
  // The first command case stands for the polygon scans and the last for the point scans, so their
  // order matters here as well.
  const CommandCase& polygonScan = commandCases().front();
  const CommandCase& pointScan = commandCases().back();
  out << "## Bare scan against memory bandwidth (target: scan <= 4x the stream)\n\n"
      << "stream: the bytes of the layer's polygon (point) array read once. scan: one\n"
      << "host scan with a callback that only reads the selection flag.\n\n";
  out << line("%-8s %9s %12s %12s %10s %7s  %s\n", "array", "polygons", "stream ns/el",
              "scan ns/el", "stream GB/s", "ratio", "<=4x");
  for (bool points : {false, true}) {
    for (std::size_t polygons : kSizes) {
      const Result* stream = find(results, streamName(points, polygons));
      // The floor at 0 % serves as the bare scan.
      const Result* scan = find(results, floorName(points ? pointScan : polygonScan, polygons, 0));
      if (stream == nullptr || scan == nullptr) continue;
      double streamNs = perElement(*stream);
      double scanNs = perElement(*scan) / (points ? 2.0 : 1.0);  // the point floor scans twice
      // Bytes per nanosecond equal GB/s, both being scaled by 10^9: 12,000,000 bytes in 1,000,000
      // ns is 12 GB/s.
      double bytes = stream->counter("bytes");
      // A point floor of 6 ns per element is 3 ns per scan; against a stream of 1 ns the ratio is
      // 3 and passes.
      double ratio = scanNs / streamNs;
      bool pass = ratio <= kBandwidthTarget;
      misses += pass ? 0 : 1;
      out << line("%-8s %9zu %12.3f %12.3f %10.1f %7.2f  %s\n", points ? "points" : "polygons",
                  polygons, streamNs, scanNs, bytes / stream->nsPerIteration, ratio, verdict(pass));
    }
  }
  out << "\n";
}

void aboutTable(const Results& results, std::ostream& out) {
  out << "## The About panel through the host\n\n";
  const Result* about = find(results, kAboutName);
  if (about == nullptr) {
    out << "(not measured)\n\n";
    return;
  }
  double draws = about->counter("draws");
  double calls = about->counter("panel_calls");
  // The last figure spreads the whole activation over the panel calls, so it includes time spent
  // outside them.
  out << line(
      "one activation (open, %.0f drawing, Enter, close): %.1f us; %.0f panel calls, of\n"
      "them %.0f putPixelRGB and %.0f printText: %.1f ns per panel call\n\n",
      draws, about->nsPerIteration / 1e3, calls, about->counter("pixel_calls"),
      about->counter("text_calls"), calls > 0 ? about->nsPerIteration / calls : 0.0);
}

// A file has one of three outcomes: no host result gives a bare note, no assimp result gives the
// host's figures and the reason, and only a file with both is judged and can count as a miss.
void lwo2Table(const Results& results, const std::vector<std::string>& files, std::ostream& out,
               int& misses) {
  out << "## LWO2 reading: modhost against assimp (aiImportFile, no post-processing)\n\n"
      << "speed: modhost's rate / assimp's (target >= 1). memory: modhost's peak heap growth /\n"
      << "assimp's while one read is held (target <= 1).\n\n";
  out << line("%-40s %9s %8s | %8s %9s %8s | %8s %9s %8s | %6s %6s  %s\n", "file", "KB", "polygons",
              "MB/s", "Mpoly/s", "B/poly", "MB/s", "Mpoly/s", "B/poly", "speed", "memory", "both");
  out << line("%-40s %9s %8s | %-26s | %-26s |\n", "", "", "", "modhost", "assimp");
  for (const std::string& path : files) {
    std::string file = std::filesystem::path(path).filename().string();
    const Result* ours = find(results, lwo2Name("modhost", file));
    const Result* theirs = find(results, lwo2Name("assimp", file));
    if (ours == nullptr) {
      out << line("%-40s (modhost could not read it)\n", file.c_str());
      continue;
    }
    double bytes = ours->counter("bytes");
    double polygons = ours->counter("polygons");
    // Bytes per ns times 1000 is MB/s in units of 10^6: 5,000,000 bytes in 10,000,000 ns is 500
    // MB/s. The KB column, in contrast, divides by 1024.
    double mbps = bytes / ours->nsPerIteration * 1e3;
    double mpps = polygons / ours->nsPerIteration * 1e3;
    double perPolygon = polygons > 0 ? ours->counter("peak_bytes") / polygons : 0;
    if (theirs == nullptr) {
      // Looks in the map directly, because find() hides the entries that carry an error, and the
      // error text is what is wanted here.
      auto failed = results.find(lwo2Name("assimp", file));
      std::string why = failed != results.end() ? failed->second.error : "not run";
      out << line("%-40s %9.1f %8.0f | %8.1f %9.2f %8.0f | assimp failed: %s\n", file.c_str(),
                  bytes / 1024, polygons, mbps, mpps, perPolygon, why.c_str());
      continue;
    }
    double theirMbps = bytes / theirs->nsPerIteration * 1e3;
    // Uses the host's polygon count for both readers, so the two B/poly columns share one divisor.
    double theirPerPolygon = polygons > 0 ? theirs->counter("peak_bytes") / polygons : 0;
    // Both read the same file, so the ratio of rates is the inverse ratio of times: 20 ms for
    // assimp against 10 ms for the host is a speed of 2.
    double speed = theirs->nsPerIteration / ours->nsPerIteration;
    // Here the host is on top, so smaller is better: 30 MB against 40 MB is 0.75. A row passes
    // only if speed and memory both do.
    double memory = ours->counter("peak_bytes") / theirs->counter("peak_bytes");
    bool pass = speed >= 1.0 && memory <= 1.0;
    misses += pass ? 0 : 1;
    out << line("%-40s %9.1f %8.0f | %8.1f %9.2f %8.0f | %8.1f %9.2f %8.0f | %6.2f %6.2f  %s\n",
                file.c_str(), bytes / 1024, polygons, mbps, mpps, perPolygon, theirMbps,
                polygons / theirs->nsPerIteration * 1e3, theirPerPolygon, speed, memory,
                verdict(pass));
  }
  out << "\n";
}

}  // namespace

void printSummary(const Results& results, const std::vector<std::string>& lwo2Files,
                  std::ostream& out) {
  out << "# Quorlex benchmarks\n\nMachine: " << machine() << "\n\n";
  int misses = 0;
  commandTable(results, out, misses);
  growthTable(results, out, misses);
  pairTable(results, out);
  bandwidthTable(results, out, misses);
  aboutTable(results, out);
  lwo2Table(results, lwo2Files, out, misses);
  out << "Targets missed: " << misses << "\n";
}

// Writes the data to stem.dat and the script to stem.gp; running the script in gnuplot makes
// stem.png. The script repeats the stem as given, so with a relative one gnuplot has to be started
// from the directory it is relative to.
bool writePlot(const Results& results, const std::string& stem) {
  std::ofstream data(stem + ".dat");
  // The leading # makes gnuplot take the row of column names as a comment.
  data << "# polygons";
  for (const CommandCase& command : commandCases())
    for (int percent : kPercents) data << " " << command.label << "@" << percent << "%";
  data << "\n";
  for (std::size_t polygons : kSizes) {
    data << polygons;
    for (const CommandCase& command : commandCases()) {
      for (int percent : kPercents) {
        // A missing result still fills its place, as NaN: gnuplot leaves the point out, and the
        // columns after it keep their numbers.
        const Result* cmd = find(results, commandName(command, polygons, percent));
        data << " " << (cmd != nullptr ? std::to_string(perElement(*cmd)) : "NaN");
      }
    }
    data << "\n";
  }
  std::ofstream script(stem + ".gp");
  std::string name = std::filesystem::path(stem).filename().string();
  // Readable without the page: what was measured, on what, in which unit,
  // and one legend naming each server and what its time is counted per.
  script << "set terminal pngcairo size 1500,720 noenhanced font ',10'\n"
         << "set output '" << stem << ".png'\n"
         << "set multiplot layout 1," << kPercents.size()
         << " title 'Quorlex selection commands run by modhost on a grid of quads: time per "
            "element, against the object size (lower is better; both axes logarithmic)'\n"
         << "set logscale x\nset logscale y\nset grid\n"
         << "set xlabel 'polygons in the object'\n"
         << "set ylabel 'nanoseconds per element (point or polygon, see legend)'\n"
         << "set xrange [500:2000000]\nset yrange [1:2000]\n"
         << "set xtics ('1 000' 1000, '10 000' 10000, '100 000' 100000, '1 000 000' 1000000)\n"
         << "set bmargin 11\n";
  // One panel per percentage, each drawing every command's line from the same data file.
  for (std::size_t p = 0; p < kPercents.size(); ++p) {
    // One legend, under all three panels; the margins keep the panels alike.
    if (p == 0)
      script << "set key at screen 0.5,0.02 center bottom vertical maxrows 4 width 3 box "
                "font ',10'\n";
    else
      script << "unset key\n";
    script << "set title '" << kPercents[p]
           << "% of the elements selected before the command'\nplot ";
    for (std::size_t c = 0; c < commandCases().size(); ++c) {
      const CommandCase& command = commandCases()[c];
      // Column 1 is the size, then come all percentages of the first command, then those of the
      // next. With three percentages, command 1 at percentage 2 is column 2 + 1 * 3 + 2 = 7.
      std::size_t column = 2 + c * kPercents.size() + p;
      script << (c != 0 ? ", " : "") << "'" << stem << ".dat' using 1:" << column
             << " with linespoints title '" << command.server << " (per "
             << (command.perPoint ? "point" : "polygon") << ")'";
    }
    script << "\n";
  }
  script << "unset multiplot\n";
  // A stream that failed to open or to write stays failed, so one check at the end covers the
  // steps before it.
  return bool(data) && bool(script);
}

}  // namespace quorlex_bench
