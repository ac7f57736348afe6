#!/usr/bin/env bash
# Times `modhost validate --level 4` of the module on objects of growing
# size: the example tower, a 3,492-polygon fixture and generated grids of
# 10^4, 3*10^4 and 10^5 polygons (10% selected), and prints each time (wall
# clock, and the CPU time of the validator and its check processes) with its
# targets: at 10^5 polygons, wall <= 15 s and <= 1.5 x (CPU time / cores).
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
for polygons in 10000 30000 100000; do
  grid="$out/validate-grid-$polygons.lwo"
  [[ -f $grid ]] || "$out/bench/quorlex_write_grid" "$polygons" "$grid" 10
  objects+=("$grid")
  targets+=("$([[ $polygons == 100000 ]] && echo 15 || echo -)")
done
# The cores the checks may use: those of -j N among the options, else all.
cores=$(nproc)
args=("$@")
for i in "${!args[@]}"; do
  [[ ${args[i]} == -j && -n ${args[i + 1]:-} ]] && cores=${args[i + 1]}
  [[ ${args[i]} == -j?* ]] && cores=${args[i]#-j}
done
spread_target=1.5

echo "modhost validate --level 4, the whole run, on $cores of $(nproc) processors;" \
  "spread: wall / (CPU / $cores)"
printf '  %-52s %9s %8s %8s %7s %16s  %s\n' object polygons "wall s" "CPU s" spread target verdict
times=$(mktemp)
for i in "${!objects[@]}"; do
  object=${objects[i]}
  # The foreground layer is the first; its polygons are what the checks sweep.
  polygons=$("$out/modhost" info "$object" --json | sed -n 's/[^{]*{[^{]*{[^}]*"polygons":{"FACE":\([0-9]*\).*/\1/p')
  verdict=$(/usr/bin/time -o "$times" -f "%e %U %S" \
    "$out/modhost" validate "$out/pluginServer.so" "$object" --level 4 "$@" | tail -1) || true
  read -r wall user system <"$times"
  cpu=$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.2f", u + s }')
  spread=$(awk -v w="$wall" -v c="$cpu" -v n="$cores" 'BEGIN { printf "%.2f", (c > 0 ? w / (c / n) : 0) }')
  target=${targets[i]} shown=""
  if [[ $target != - ]]; then
    shown="<= $target s"
    ok=$(awk -v w="$wall" -v t="$target" 'BEGIN { print (w <= t) }')
    if [[ $i == $((${#objects[@]} - 1)) ]]; then
      shown="$shown, <= $spread_target x"
      ok=$(awk -v w="$wall" -v t="$target" -v s="$spread" -v st=$spread_target \
        'BEGIN { print (w <= t && s <= st) }')
    fi
    verdict="$verdict; $([[ $ok == 1 ]] && echo PASS || echo MISS)"
  fi
  printf '  %-52s %9s %8s %8s %7s %16s  %s\n' "$object" "${polygons:-?}" "$wall" "$cpu" "$spread" \
    "$shown" "$verdict"
done
rm -f "$times"
