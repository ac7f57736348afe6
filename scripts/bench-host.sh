#!/usr/bin/env bash
# The command line side by side, as a user runs it: `modhost info` against
# `assimp info` and against a minimal one-pass reader of the same fields
# (bench/floor_reader.cpp) on the same file, each `modhost run` command
# against `modhost info`, peak memory against the file's size, `modhost
# view` of large objects with the read, and the shapes of file whose counts
# once cost time growing with their square. Called by scripts/bench.sh after
# the build; writes build-bench/bench-host.txt.
#
#   scripts/bench-host.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."

out=${1:-build-bench}
modhost=$out/modhost
module=$out/pluginServer.so
make_object=$out/bench/make_bench_object
floor_reader=$out/bench/quorlex_floor_reader
objects=$out/bench-objects
report=$out/bench-host.txt
mkdir -p "$objects"

# Targets, as in docs/benchmarks.md.
run_ratio_target=1.5   # every run <= 1.5 x info ...
set_ratio_target=2.5   # ... but the selection-set command over every set, <= 2.5 x
run_memory_target=3    # peak memory <= 3 x the file
assimp_target=15       # info >= 15 x faster than assimp info
floor_target=1.3       # info <= 1.3 x the minimal one-pass reader
view_grid_target=1     # modhost view of 10^6 quads, read and drawn, <= 1 s
view_rings_target=2    # modhost view of 10^4 polygons of 1023 points <= 2 s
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

# The grids at 10^5 and 10^6 polygons, each run with half the elements
# selected; with "info-only", the reading alone (info, the floor, assimp).
grid_section() {
  local polygons=$1 only=${2:-} file=$objects/grid-$1.lwo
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
  # Not at 10^7: assimp holds about twelve times the file.
  if [[ $only != info-only ]] && command -v assimp >/dev/null; then
    assimp=$(measure assimp info "$file")
    printf '%-32s %8s %9s %8s %8s\n' "assimp info" "${assimp% *}" \
      "$(calc %.0f "${assimp#* }/1024")" "$(calc %.2f "${assimp#* }*1024/$bytes")" \
      "$(calc %.2f "${assimp% *}/$info_s")"
  fi
  local floor floor_ratio
  if [[ -x $floor_reader ]]; then
    floor=$(measure "$floor_reader" "$file")
    floor_ratio=$(calc %.2f "$info_s/${floor% *}")
    printf '%-32s %8s %9s %8s %8s\n' "one-pass reader (the floor)" "${floor% *}" \
      "$(calc %.0f "${floor#* }/1024")" "$(calc %.2f "${floor#* }*1024/$bytes")" \
      "$(calc %.2f "${floor% *}/$info_s")"
  fi
  if [[ $only == info-only ]]; then
    echo
    [[ -n ${floor:-} ]] && echo "target: info <= $floor_target x the one-pass reader: $floor_ratio x" \
      "$(verdict "$(awk -v r="$floor_ratio" -v t=$floor_target 'BEGIN { print (r <= t) }')")"
    echo
    return
  fi
  local misses=0 server run run_s run_kb ratio memory ok target
  local half_points=$((points / 2 - 1)) half_polygons=$((polygons / 2 - 1))
  for server in "${servers[@]}"; do
    run=$(measure "$modhost" run "$module" "$server" "$file" --select-points "0-$half_points" \
      --select-polygons "0-$half_polygons" --menu-choice "< All Sets >")
    run_s=${run% *} run_kb=${run#* }
    ratio=$(calc %.2f "$run_s/$info_s")
    memory=$(calc %.2f "$run_kb*1024/$bytes")
    target=$run_ratio_target
    [[ $server == KZ-R_SelectWithSelectionSet ]] && target=$set_ratio_target
    ok=$(awk -v r="$ratio" -v m="$memory" -v rt="$target" -v mt=$run_memory_target \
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
  echo "targets: run <= $run_ratio_target x info (the selection-set command over every set" \
    "<= $set_ratio_target x) and <= $run_memory_target x the file: $misses miss(es)"
  [[ -n ${floor:-} ]] && echo "target: info <= $floor_target x the one-pass reader: $floor_ratio x" \
    "$(verdict "$(awk -v r="$floor_ratio" -v t=$floor_target 'BEGIN { print (r <= t) }')")"
  if [[ -n ${assimp:-} ]]; then
    local speedup
    speedup=$(calc %.1f "${assimp% *}/$info_s")
    echo "info is $speedup x faster than assimp info (target >= $assimp_target):" \
      "$(verdict "$(awk -v s="$speedup" -v t=$assimp_target 'BEGIN { print (s >= t) }')")"
  fi
  echo
}

# `modhost view` as a user runs it, the file read and the four views drawn
# and written at 1600 x 1200: the 10^6 grid with half its polygons selected,
# and 10^4 polygons of 1023 points (make_bench_object rings), half selected.
view_section() {
  echo "### modhost view at 1600x1200, whole process (read, draw, PNG written)"
  echo
  printf '%-28s %7s %8s %9s %8s  %s\n' "object" "MB" "seconds" "peak MiB" "target" "verdict"
  local name file count select target result ok
  for name in grid-1000000 rings-10000; do
    file=$objects/$name.lwo count=${name#*-}
    if [[ $name == rings-* ]]; then
      [[ -f $file ]] || "$make_object" rings "$count" "$file"
      target=$view_rings_target
    else
      [[ -f $file ]] || "$make_object" grid "$count" "$file"
      target=$view_grid_target
    fi
    select="0-$((count / 2 - 1))"
    result=$(measure "$modhost" view "$file" --png "$objects/$name-view.png" --select-polygons "$select")
    ok=$(awk -v s="${result% *}" -v t="$target" 'BEGIN { print (s <= t) }')
    printf '%-28s %7s %8s %9s %8s  %s\n' "$name" "$(calc %.1f "$(size_of "$file")/1e6")" \
      "${result% *}" "$(calc %.0f "${result#* }/1024")" "<= $target s" "$(verdict "$ok")"
  done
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
  grid_section 10000000 info-only
  view_section
  hostile_section
} | tee "$report"
echo "bench: the command-line figures are in $report"
