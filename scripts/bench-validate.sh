#!/usr/bin/env bash
# Times `modhost validate --level 4` of the module on objects of growing
# size: the example tower, a 3,492-polygon fixture and generated grids of
# 10^4, 3*10^4, 10^5 and 10^6 polygons (10% selected), and prints each time
# (wall clock, and the CPU time of the validator and its check processes),
# the largest resident set of any one of its processes against the file's
# size, and the load average before and after, with its targets: wall <= 8 s
# at 10^5 polygons and <= 60 s at 10^6, no process above 5 x the file.
# Uses the optimised build of the `bench` preset.
#
#   scripts/bench-validate.sh [extra validate options, e.g. -j 4]
set -euo pipefail
cd "$(dirname "$0")/.."

out=build-bench
if [[ ${QUORLEX_BENCH_BUILT:-} != 1 ]]; then
  cmake --preset bench >/dev/null
  cmake --build --preset bench -j "$(nproc)" --target modhost pluginServer quorlex_write_grid
fi
shim=$(find "$out" -name 'libmodhost_failmalloc.so' -print -quit)
[[ -n $shim ]] || echo "bench-validate: no allocator shim built; the allocation checks are skipped" >&2

objects=(examples/tower.lwo tests/fixtures/lwo/blender-import-lwo_ngon3.lwo)
targets=(2 10)
for polygons in 10000 30000 100000 1000000; do
  grid="$out/validate-grid-$polygons.lwo"
  [[ -f $grid ]] || "$out/bench/quorlex_write_grid" "$polygons" "$grid" 10
  objects+=("$grid")
  case $polygons in 100000) targets+=(8) ;; 1000000) targets+=(60) ;; *) targets+=(-) ;; esac
done
memory_target=5  # no process above 5 x the file (checked at 10^5 polygons and more)
# The cores the checks may use: those of -j N among the options, else all.
cores=$(nproc)
args=("$@")
for i in "${!args[@]}"; do
  [[ ${args[i]} == -j && -n ${args[i + 1]:-} ]] && cores=${args[i + 1]}
  [[ ${args[i]} == -j?* ]] && cores=${args[i]#-j}
done

echo "modhost validate --level 4, the whole run, on $cores of $(nproc) processors;" \
  "spread: wall / (CPU / $cores); peak: the largest resident set of any one process"
printf '  %-42s %9s %7s %8s %6s %6s %6s %7s  %-24s %s\n' object polygons "wall s" "CPU s" spread \
  "MiB" "x file" load target verdict
times=$(mktemp)
for i in "${!objects[@]}"; do
  object=${objects[i]}
  # The foreground layer is the first; its polygons are what the checks sweep.
  polygons=$("$out/modhost" info "$object" --json | sed -n 's/[^{]*{[^{]*{[^}]*"polygons":{"FACE":\([0-9]*\).*/\1/p')
  load=$(cut -d' ' -f1 /proc/loadavg)
  verdict=$(/usr/bin/time -o "$times" -f "%e %U %S %M" \
    "$out/modhost" validate "$out/pluginServer.so" "$object" --level 4 "$@" | tail -1) || true
  read -r wall user system peak <"$times"
  bytes=$(stat -c %s "$object")
  cpu=$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.2f", u + s }')
  spread=$(awk -v w="$wall" -v c="$cpu" -v n="$cores" 'BEGIN { printf "%.2f", (c > 0 ? w / (c / n) : 0) }')
  times_file=$(awk -v m="$peak" -v n="$bytes" 'BEGIN { printf "%.2f", m * 1024 / n }')
  target=${targets[i]} shown=""
  if [[ $target != - ]]; then
    shown="<= $target s"
    ok=$(awk -v w="$wall" -v t="$target" 'BEGIN { print (w <= t) }')
    if ((polygons >= 100000)); then
      shown="$shown, <= $memory_target x file"
      ok=$(awk -v o="$ok" -v x="$times_file" -v t=$memory_target 'BEGIN { print (o && x <= t) }')
    fi
    verdict="$verdict; $([[ $ok == 1 ]] && echo PASS || echo MISS)"
  fi
  printf '  %-42s %9s %7s %8s %6s %6s %6s %7s  %-24s %s\n' "$object" "${polygons:-?}" "$wall" \
    "$cpu" "$spread" "$((peak / 1024))" "$times_file" "$load-$(cut -d' ' -f1 /proc/loadavg)" \
    "$shown" "$verdict"
done
rm -f "$times"
