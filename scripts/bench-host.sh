#!/usr/bin/env bash
# The command line side by side, as a user runs it: `modhost info` against
# `assimp info` on the same file, each `modhost run` command against
# `modhost info`, peak memory against the file's size, and the shapes of
# file whose counts once cost time growing with their square. Called by
# scripts/bench.sh after the build; writes build-bench/bench-host.txt.
#
#   scripts/bench-host.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."

out=${1:-build-bench}
modhost=$out/modhost
module=$out/pluginServer.so
make_object=$out/bench/make_bench_object
objects=$out/bench-objects
report=$out/bench-host.txt
mkdir -p "$objects"

# Targets, as in docs/benchmarks.md.
run_ratio_target=1.5   # every run <= 1.5 x info
run_memory_target=3    # peak memory <= 3 x the file
assimp_target=15       # info >= 15 x faster than assimp info
hostile_seconds_target=2
hostile_memory_target=10

servers=(KZ-R_SelectEveryOtherPoly_Odd KZ-R_SelectEveryOtherPoly_Even KZ-R_SelectPolygonsOfPoints
         KZ-R_SelectPointsOfPolygons KZ-R_SelectWithSurface KZ-R_SelectWithPart
         KZ-R_SelectWithSelectionSet)

# measure CMD...: "SECONDS PEAK_KB" of the fastest of five runs (wall clock)
# and the largest resident set of that run.
measure() {
  local best="" line start end
  for _ in 1 2 3 4 5; do
    start=$EPOCHREALTIME
    /usr/bin/time -o "$objects/time.txt" -f "%M" "$@" >/dev/null 2>&1 || true
    end=$EPOCHREALTIME
    line=$(awk -v a="$start" -v b="$end" -v m="$(tail -1 "$objects/time.txt")" \
      'BEGIN { printf "%.3f %d\n", b - a, m }')
    if [[ -z $best ]] || awk -v a="${line% *}" -v b="${best% *}" 'BEGIN { exit !(a < b) }'; then
      best=$line
    fi
  done
  echo "$best"
}

verdict() { awk -v ok="$1" 'BEGIN { print (ok ? "PASS" : "MISS") }'; }
calc() { awk "BEGIN { printf \"$1\", $2 }"; }

size_of() { stat -c %s "$1"; }

# The grids at 10^5 and 10^6 polygons, each run with half the elements selected.
grid_section() {
  local polygons=$1 file=$objects/grid-$1.lwo
  [[ -f $file ]] || "$make_object" grid "$polygons" "$file"
  local bytes mb points
  bytes=$(size_of "$file")
  mb=$(calc "%.1f" "$bytes / 1e6")
  points=$("$modhost" info "$file" --json | sed -n 's/.*"points":\([0-9]*\).*/\1/p' | head -1)
  echo "### Grid of $polygons quads ($mb MB, $points points; half the points and polygons selected)"
  echo
  local info assimp
  info=$(measure "$modhost" info "$file")
  local info_s=${info% *} info_kb=${info#* }
  printf '%-32s %8s %9s %8s %8s\n' "command" "seconds" "peak MiB" "x file" "x info"
  printf '%-32s %8s %9s %8s %8s\n' "modhost info" "$info_s" "$(calc %.0f "$info_kb/1024")" \
    "$(calc %.2f "$info_kb*1024/$bytes")" "1.00"
  if command -v assimp >/dev/null; then
    assimp=$(measure assimp info "$file")
    printf '%-32s %8s %9s %8s %8s\n' "assimp info" "${assimp% *}" \
      "$(calc %.0f "${assimp#* }/1024")" "$(calc %.2f "${assimp#* }*1024/$bytes")" \
      "$(calc %.2f "${assimp% *}/$info_s")"
  fi
  local misses=0 server run run_s run_kb ratio memory ok
  local half_points=$((points / 2 - 1)) half_polygons=$((polygons / 2 - 1))
  for server in "${servers[@]}"; do
    run=$(measure "$modhost" run "$module" "$server" "$file" --select-points "0-$half_points" \
      --select-polygons "0-$half_polygons" --menu-choice "< All Sets >")
    run_s=${run% *} run_kb=${run#* }
    ratio=$(calc %.2f "$run_s/$info_s")
    memory=$(calc %.2f "$run_kb*1024/$bytes")
    ok=$(awk -v r="$ratio" -v m="$memory" -v rt=$run_ratio_target -v mt=$run_memory_target \
      'BEGIN { print (r <= rt && m <= mt) }')
    [[ $ok == 1 ]] || misses=$((misses + 1))
    printf '%-32s %8s %9s %8s %8s  %s\n' "run ${server#KZ-R_}" "$run_s" \
      "$(calc %.0f "$run_kb/1024")" "$memory" "$ratio" "$(verdict "$ok")"
  done
  # Listing and choosing by name: figures only, against info.
  local listed label
  for label in "info --list polygons" "info --list points" "info --list polygons --json" \
    "info --list points --json"; do
    # shellcheck disable=SC2086  # the label is the command's words
    listed=$(measure "$modhost" $label "$file")
    printf '%-32s %8s %9s %8s %8s\n' "$label" "${listed% *}" "$(calc %.0f "${listed#* }/1024")" \
      "$(calc %.2f "${listed#* }*1024/$bytes")" "$(calc %.2f "${listed% *}/$info_s")"
  done
  listed=$(measure "$modhost" run "$module" KZ-R_SelectWithSurface "$file" \
    --select-polygons "surface:Surface 3,part:Part 2")
  printf '%-32s %8s %9s %8s %8s\n' "run SelectWithSurface by name" "${listed% *}" \
    "$(calc %.0f "${listed#* }/1024")" "$(calc %.2f "${listed#* }*1024/$bytes")" \
    "$(calc %.2f "${listed% *}/$info_s")"
  echo
  echo "targets: run <= $run_ratio_target x info and <= $run_memory_target x the file: $misses miss(es)"
  if [[ -n ${assimp:-} ]]; then
    local speedup
    speedup=$(calc %.1f "${assimp% *}/$info_s")
    echo "info is $speedup x faster than assimp info (target >= $assimp_target):" \
      "$(verdict "$(awk -v s="$speedup" -v t=$assimp_target 'BEGIN { print (s >= t) }')")"
  fi
  echo
}

# Each shape at about 15 MB: `modhost info`, and the selection-set command
# (every set, from point 0), with time and memory against targets.
hostile_section() {
  echo "### Hostile shapes (about 15 MB each): info, and the selection-set command on point 0"
  echo
  printf '%-16s %7s %8s %9s %7s %8s %9s %7s  %s\n' "shape" "MB" "info s" "peak MiB" "x file" \
    "run s" "peak MiB" "x file" "<=${hostile_seconds_target}s, <=${hostile_memory_target}x"
  local shape file bytes info run ok
  for shape in chunk-types surfaces map-types set-names empty-polygons; do
    file=$objects/$shape.lwo
    [[ -f $file ]] || "$make_object" "$shape" 15000000 "$file"
    bytes=$(size_of "$file")
    info=$(measure "$modhost" info "$file")
    run=$(measure "$modhost" run "$module" KZ-R_SelectWithSelectionSet "$file" --select-points 0 \
      --menu-choice "< All Sets >")
    ok=$(awk -v a="${info% *}" -v b="${run% *}" -v c="${info#* }" -v d="${run#* }" -v n="$bytes" \
      -v s=$hostile_seconds_target -v m=$hostile_memory_target \
      'BEGIN { print (a <= s && b <= s && c * 1024 <= m * n && d * 1024 <= m * n) }')
    printf '%-16s %7s %8s %9s %7s %8s %9s %7s  %s\n' "$shape" "$(calc %.1f "$bytes/1e6")" \
      "${info% *}" "$(calc %.0f "${info#* }/1024")" "$(calc %.2f "${info#* }*1024/$bytes")" \
      "${run% *}" "$(calc %.0f "${run#* }/1024")" "$(calc %.2f "${run#* }*1024/$bytes")" \
      "$(verdict "$ok")"
  done
  echo
}

{
  echo "## The command line, side by side"
  echo
  echo "Seconds of the fastest of 5 runs; peak: its maximum resident set; x file: peak /"
  echo "file size; x info: seconds / those of modhost info on the same file."
  echo
  grid_section 100000
  grid_section 1000000
  hostile_section
} | tee "$report"
echo "bench: the command-line figures are in $report"
