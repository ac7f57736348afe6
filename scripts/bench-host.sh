#!/usr/bin/env bash
# The command line side by side, as a user runs it: `modhost info` against
# `assimp info` and against a minimal one-pass reader of the same fields
# (bench/floor_reader.cpp) on the same file, each `modhost run` command
# against `modhost info`, peak memory against the file's size, `modhost
# view` of large objects with the read, and the shapes of file whose counts
# once cost time growing with their square. Beside wall time, each figure
# has what holds on a loaded machine: CPU time, page faults (GNU time) and
# instructions (callgrind, one run; of `run`, the command with --in-process,
# since valgrind cannot follow run's child into its limits). Called by
# scripts/bench.sh after the build; writes build-bench/bench-host.txt.
#
#   scripts/bench-host.sh [BUILD_DIR]
#
# QUORLEX_BENCH_COUNT_UP_TO (default 10000000): the largest grid whose
# commands get instructions counted (callgrind takes about 40 times as long);
# QUORLEX_BENCH_GRIDS: only these grids (e.g. "10000000"), without the views
# and the hostile shapes.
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
run_ratio_target=1.3   # every run <= 1.3 x info, in wall time and in instructions ...
set_ratio_target=1.8   # ... but the selection-set command over every set, <= 1.8 x
run_memory_target=3    # peak memory <= 3 x the file, or the file + 16 MiB
run_memory_slack_mib=16
assimp_target=15       # info >= 15 x faster than assimp info
floor_target=1.3       # info <= 1.3 x the minimal one-pass reader (huge pages)
floor_faults_target=1.5  # and its page faults within 1.5 x the reader's
view_grid_target=1     # modhost view of 10^6 quads, read and drawn, <= 1 s
view_rings_target=2    # modhost view of 10^4 polygons of 1023 points <= 2 s ...
view_rings_cpu_target=3  # ... and <= 3 s of CPU
hostile_seconds_target=2
hostile_memory_target=10
count_up_to=${QUORLEX_BENCH_COUNT_UP_TO:-10000000}

servers=(KZ-R_SelectEveryOtherPoly_Odd KZ-R_SelectEveryOtherPoly_Even KZ-R_SelectPolygonsOfPoints
         KZ-R_SelectPointsOfPolygons KZ-R_SelectWithSurface KZ-R_SelectWithPart
         KZ-R_SelectWithSelectionSet)

# measure CMD...: "SECONDS PEAK_KB CPU_SECONDS PAGE_FAULTS FAILED" of the
# fastest of five runs (wall clock), with that run's largest resident set,
# CPU time (user + system) and page faults (minor + major); FAILED counts
# the runs that exited nonzero (a failed run is no figure: its row says so).
measure() {
  local best="" line start end failed=0
  for _ in 1 2 3 4 5; do
    start=$EPOCHREALTIME
    if ! /usr/bin/time -o "$objects/time.txt" -f "%M %U %S %R %F" "$@" >/dev/null 2>&1; then
      failed=$((failed + 1))
      continue
    fi
    end=$EPOCHREALTIME
    line=$(tail -1 "$objects/time.txt" | awk -v a="$start" -v b="$end" \
      '{ printf "%.3f %d %.2f %d\n", b - a, $1, $2 + $3, $4 + $5 }')
    if [[ -z $best ]] || awk -v a="${line%% *}" -v b="${best%% *}" 'BEGIN { exit !(a < b) }'; then
      best=$line
    fi
  done
  echo "${best:-0 0 0 0} $failed"
}
field() { echo "$1" | awk -v n="$2" '{ print $n }'; }

# instructions CMD...: the instructions one run executes, counted by
# callgrind ("-" when valgrind is missing or the run failed under it).
instructions() {
  local file=$objects/callgrind.out
  rm -f "$file"
  if command -v valgrind >/dev/null &&
    valgrind --tool=callgrind --callgrind-out-file="$file" "$@" >/dev/null 2>&1; then
    awk '/^summary:/ { print $2 }' "$file"
  else
    echo "-"
  fi
}
millions() { [[ $1 == - ]] && echo "-" || awk -v n="$1" 'BEGIN { printf "%.1f", n / 1e6 }'; }
ratio_of() { [[ $1 == - || $2 == - ]] && echo "-" || awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
within() { [[ $1 == - ]] && echo 1 || awk -v r="$1" -v t="$2" 'BEGIN { print (r <= t) }'; }

verdict() { awk -v ok="$1" 'BEGIN { print (ok ? "PASS" : "MISS") }'; }
calc() { awk "BEGIN { printf \"$1\", $2 }"; }

size_of() { stat -c %s "$1"; }

# memory_ok PEAK_KB BYTES: 1 when the peak is within 3 x the file or the
# file + 16 MiB.
memory_ok() {
  awk -v m="$1" -v n="$2" -v x=$run_memory_target -v s=$run_memory_slack_mib \
    'BEGIN { print (m * 1024 <= x * n || m * 1024 <= n + s * 1048576) }'
}

# row LABEL MEASURE INSTRUCTIONS BYTES INFO_SECONDS INFO_INSTRUCTIONS [VERDICT]
row() {
  local m=$2 instr=$3 bytes=$4
  printf '%-30s %7s %6s %7s %6s %6s %6s %9s %6s  %s\n' "$1" "$(field "$m" 1)" "$(field "$m" 3)" \
    "$(field "$m" 4)" "$(calc %.0f "$(field "$m" 2)/1024")" \
    "$(calc %.2f "$(field "$m" 2)*1024/$bytes")" "$(calc %.2f "$(field "$m" 1)/$5")" \
    "$(millions "$instr")" "$(ratio_of "$instr" "$6")" "${7:-}"
}

# The grids of 10^5, 10^6 and 10^7 polygons, each run with half the
# elements selected: info against the floor and assimp, every command
# against info, in wall time and instructions.
grid_section() {
  local polygons=$1 file=$objects/grid-$1.lwo
  [[ -f $file ]] || "$make_object" grid "$polygons" "$file"
  local bytes mb points count=1
  bytes=$(size_of "$file")
  mb=$(calc "%.1f" "$bytes / 1e6")
  ((polygons <= count_up_to)) || count=0
  points=$("$modhost" info "$file" --json | sed -n 's/.*"points":\([0-9]*\).*/\1/p' | head -1)
  echo "### Grid of $polygons quads ($mb MB, $points points; half the points and polygons selected)"
  echo
  local info info_s info_i
  info=$(measure "$modhost" info "$file")
  info_s=$(field "$info" 1)
  info_i=-
  ((count)) && info_i=$(instructions "$modhost" info "$file")
  printf '%-30s %7s %6s %7s %6s %6s %6s %9s %6s  %s\n' "command" "wall s" "CPU s" "faults" \
    "MiB" "x file" "x info" "M instr" "x info" "verdict"
  row "modhost info" "$info" "$info_i" "$bytes" "$info_s" "$info_i"
  local floor floor_i floor_ratio floor_iratio floor_faults
  if [[ -x $floor_reader ]]; then
    floor=$(measure "$floor_reader" "$file")
    floor_i=-
    ((count)) && floor_i=$(instructions "$floor_reader" "$file")
    row "one-pass reader (the floor)" "$floor" "$floor_i" "$bytes" "$info_s" "$info_i"
    floor_ratio=$(calc %.2f "$info_s/$(field "$floor" 1)")
    floor_iratio=$(ratio_of "$info_i" "$floor_i")
    floor_faults=$(calc %.2f "$(field "$info" 4)/$(field "$floor" 4)")
  fi
  if ((polygons < 10000000)) && command -v assimp >/dev/null; then
    local assimp
    assimp=$(measure assimp info "$file")
    row "assimp info" "$assimp" - "$bytes" "$info_s" "$info_i"
  fi
  local misses=0 server run run_i ratio iratio target ok
  local half_points=$((points / 2 - 1)) half_polygons=$((polygons / 2 - 1))
  for server in "${servers[@]}"; do
    local words=(run "$module" "$server" "$file" --select-points "0-$half_points"
      --select-polygons "0-$half_polygons" --menu-choice "< All Sets >")
    run=$(measure "$modhost" "${words[@]}")
    run_i=-
    ((count)) && run_i=$(instructions "$modhost" "${words[@]}" --in-process)
    ratio=$(calc %.2f "$(field "$run" 1)/$info_s")
    iratio=$(ratio_of "$run_i" "$info_i")
    target=$run_ratio_target
    [[ $server == KZ-R_SelectWithSelectionSet ]] && target=$set_ratio_target
    ok=$(awk -v r="$ratio" -v t="$target" 'BEGIN { print (r <= t) }')
    local wall_v mem_v instr_v
    wall_v=$(verdict "$ok")
    mem_v=$(verdict "$(memory_ok "$(field "$run" 2)" "$bytes")")
    instr_v="not counted"
    [[ $iratio != - ]] && instr_v=$(verdict "$(within "$iratio" "$target")")
    if (($(field "$run" 5) > 0)); then
      wall_v="FAILED ($(field "$run" 5) of 5 runs)" mem_v=-
    fi
    [[ $wall_v == PASS && $mem_v == PASS && $instr_v != MISS ]] || misses=$((misses + 1))
    row "run ${server#KZ-R_}" "$run" "$run_i" "$bytes" "$info_s" "$info_i" \
      "wall $wall_v, instr $instr_v, memory $mem_v (<= $target x)"
  done
  if ((polygons < 10000000)); then
    # Listing and choosing by name: figures only, against info.
    local listed label
    for label in "info --list polygons" "info --list points" "info --list polygons --json" \
      "info --list points --json"; do
      # shellcheck disable=SC2086  # the label is the command's words
      listed=$(measure "$modhost" $label "$file")
      row "$label" "$listed" - "$bytes" "$info_s" "$info_i"
    done
    listed=$(measure "$modhost" run "$module" KZ-R_SelectWithSurface "$file" \
      --select-polygons "surface:Surface 3,part:Part 2")
    row "run SelectWithSurface by name" "$listed" - "$bytes" "$info_s" "$info_i"
  fi
  echo
  echo "targets: each run <= $run_ratio_target x info (the selection-set command over every set" \
    "<= $set_ratio_target x) in wall time and in instructions, peak <= $run_memory_target x the" \
    "file or the file + $run_memory_slack_mib MiB: $misses of ${#servers[@]} miss"
  if [[ -n ${floor:-} ]]; then
    local floor_ok
    floor_ok=$(awk -v r="$floor_ratio" -v t=$floor_target -v f="$floor_faults" \
      -v ft=$floor_faults_target 'BEGIN { print (r <= t && f <= ft) }')
    echo "target: info <= $floor_target x the one-pass reader (wall; instructions $floor_iratio x)," \
      "page faults <= $floor_faults_target x: $floor_ratio x, faults $floor_faults x" \
      "$(verdict "$floor_ok")"
  fi
  if [[ -n ${assimp:-} ]]; then
    local speedup
    speedup=$(calc %.1f "$(field "$assimp" 1)/$info_s")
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
  printf '%-16s %6s %7s %6s %7s %6s  %-22s %s\n' "object" "MB" "wall s" "CPU s" "faults" "MiB" \
    "target" "verdict"
  local name file count select target result ok shown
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
    ok=$(awk -v s="$(field "$result" 1)" -v t="$target" 'BEGIN { print (s <= t) }')
    shown="<= $target s"
    if [[ $name == rings-* ]]; then
      shown="$shown, <= $view_rings_cpu_target s CPU"
      ok=$(awk -v o="$ok" -v c="$(field "$result" 3)" -v t=$view_rings_cpu_target \
        'BEGIN { print (o && c <= t) }')
    fi
    printf '%-16s %6s %7s %6s %7s %6s  %-22s %s\n' "$name" "$(calc %.1f "$(size_of "$file")/1e6")" \
      "$(field "$result" 1)" "$(field "$result" 3)" "$(field "$result" 4)" \
      "$(calc %.0f "$(field "$result" 2)/1024")" "$shown" "$(verdict "$ok")"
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
    ok=$(awk -v a="$(field "$info" 1)" -v b="$(field "$run" 1)" -v c="$(field "$info" 2)" \
      -v d="$(field "$run" 2)" -v n="$bytes" \
      -v s=$hostile_seconds_target -v m=$hostile_memory_target \
      'BEGIN { print (a <= s && b <= s && c * 1024 <= m * n && d * 1024 <= m * n) }')
    printf '%-16s %7s %8s %9s %7s %8s %9s %7s  %s\n' "$shape" "$(calc %.1f "$bytes/1e6")" \
      "$(field "$info" 1)" "$(calc %.0f "$(field "$info" 2)/1024")" \
      "$(calc %.2f "$(field "$info" 2)*1024/$bytes")" "$(field "$run" 1)" \
      "$(calc %.0f "$(field "$run" 2)/1024")" "$(calc %.2f "$(field "$run" 2)*1024/$bytes")" \
      "$(verdict "$ok")"
  done
  echo
}

{
  echo "## The command line, side by side"
  echo
  echo "Wall seconds of the fastest of 5 runs, with that run's CPU seconds, page faults"
  echo "(minor + major) and peak resident set (MiB; x file: peak / file size); x info:"
  echo "against modhost info on the same file. M instr: millions of instructions of one run"
  echo "(callgrind; run with --in-process). Load average as it began: $(cut -d' ' -f1-3 /proc/loadavg)."
  echo
  for polygons in ${QUORLEX_BENCH_GRIDS:-100000 1000000 10000000}; do
    grid_section "$polygons"
  done
  [[ -n ${QUORLEX_BENCH_GRIDS:-} ]] || {
    view_section
    hostile_section
  }
  echo "Load average as it ended: $(cut -d' ' -f1-3 /proc/loadavg)."
} | tee "$report"
echo "bench: the command-line figures are in $report"
