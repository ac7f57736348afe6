#!/usr/bin/env bash
# What the child process that holds the module costs: `list` and `run` as
# users run them (the module in a child) against the same with --in-process,
# on the example object. Prints the median wall time of 21 runs of each
# and the difference, the extra process's cost per command.
#
#   scripts/bench-process.sh [BUILD_DIR]   (default build-bench; needs modhost
#                                            and pluginServer.so there)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-bench}
modhost=$dir/modhost module=$dir/pluginServer.so object=examples/tower.lwo

median_ms() { # COMMAND...: the median wall time of 21 runs, in ms
  local times=() i start
  "$@" >/dev/null 2>&1 || true # warm-up
  for i in $(seq 21); do
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || true
    times+=($((($(date +%s%N) - start) / 1000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n 11p | awk '{printf "%.2f", $1 / 1000}'
}

echo "bench: the module's child process, median wall of 21 runs (target: a few ms per command)"
printf '  %-44s %10s %12s %8s\n' command "child ms" "in-process" "extra"
for command in "list $module" "run $module KZ-R_SelectWithSurface $object --select-polygons 0"; do
  # shellcheck disable=SC2086
  child=$(median_ms "$modhost" $command)
  # shellcheck disable=SC2086
  here=$(median_ms "$modhost" $command --in-process)
  printf '  %-44s %10s %12s %8s\n' "${command%% *} (tower.lwo)" "$child" "$here" \
    "$(awk -v a="$child" -v b="$here" 'BEGIN { printf "%+.2f", a - b }')"
done
