#!/usr/bin/env bash
# Instructions per host call of the selection-set command over every set
# ("Sel With Sel Set", "< All Sets >") on the 10^6-quad grid with half its
# points selected: callgrind counts each call of selectVertexMap,
# getVertexMapValue and vertexMapName with what it executes inside, the
# host's entry included. Target: <= 40 instructions a call on average.
# Counts do not depend on the machine's load. Called by scripts/bench.sh;
# writes build-bench/bench-host-calls.txt.
#
#   scripts/bench-host-calls.sh [BUILD_DIR] [POLYGONS]
set -euo pipefail
cd "$(dirname "$0")/.."

out=${1:-build-bench}
polygons=${2:-1000000}
target=40
objects=$out/bench-objects
file=$objects/grid-$polygons.lwo
mkdir -p "$objects"
[[ -f $file ]] || "$out/bench/make_bench_object" grid "$polygons" "$file"
if ! command -v valgrind >/dev/null; then
  echo "bench-host-calls: valgrind is missing; no counts" >&2
  exit 0
fi
points=$("$out/modhost" info "$file" --json | sed -n 's/.*"points":\([0-9]*\).*/\1/p' | head -1)
counts=$objects/callgrind-host-calls.out
# In process: valgrind cannot follow run's child into its limits.
valgrind --tool=callgrind --callgrind-out-file="$counts" "$out/modhost" run "$out/pluginServer.so" \
  KZ-R_SelectWithSelectionSet "$file" --select-points "0-$((points / 2 - 1))" \
  --select-polygons "0-$((polygons / 2 - 1))" --menu-choice "< All Sets >" --in-process \
  >/dev/null 2>&1
{
  echo "Host calls of the selection-set command over every set, grid of $polygons quads, half the"
  echo "points selected (callgrind, modhost run --in-process; instructions inside each call)"
  echo
  printf '  %-20s %12s %16s %10s\n' call calls instructions "a call"
  awk -f bench/callgrind_calls.awk "$counts" |
    awk -F'\t' -v target=$target '
      $1 ~ /^modhost::\(anonymous namespace\)::(selectVertexMap|getVertexMapValue|vertexMapName)\(/ {
        name = $1; sub(/^modhost::\(anonymous namespace\)::/, "", name); sub(/\(.*/, "", name)
        printf "  %-20s %12d %16d %10.1f\n", name, $2, $3, $3 / $2; calls += $2; cost += $3
      }
      END {
        if (calls == 0) { print "  no host calls found in the counts"; exit }

        printf "  %-20s %12d %16d %10.1f\n\n", "all three", calls, cost, cost / calls
        printf "target: <= %d instructions a call on average: %.1f %s\n", target, cost / calls,
          (cost / calls <= target ? "PASS" : "MISS")
      }'
  awk '/^summary:/ { printf "the whole command: %.1f million instructions\n", $2 / 1e6 }' "$counts"
} | tee "$out/bench-host-calls.txt"
