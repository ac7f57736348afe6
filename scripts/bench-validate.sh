#!/usr/bin/env bash
# Times `modhost validate --level 4` of the module on objects of growing
# size: the example tower, a 3,492-polygon fixture and generated grids of
# 10^4, 3*10^4 and 10^5 polygons (10% selected), and prints each time with
# its target. Uses the optimised build of the `bench` preset.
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
  targets+=("$([[ $polygons == 100000 ]] && echo 60 || echo -)")
done

echo "modhost validate --level 4, the whole run (wall clock), on $(nproc) processors"
printf '  %-52s %10s %10s %8s  %s\n' object polygons seconds target verdict
for i in "${!objects[@]}"; do
  object=${objects[i]}
  # The foreground layer is the first; its polygons are what the checks sweep.
  polygons=$("$out/modhost" info "$object" --json | sed -n 's/[^{]*{[^{]*{[^}]*"polygons":{"FACE":\([0-9]*\).*/\1/p')
  start=$(date +%s%N)
  verdict=$("$out/modhost" validate "$out/pluginServer.so" "$object" --level 4 "$@" | tail -1) || true
  end=$(date +%s%N)
  seconds=$(awk -v ns=$((end - start)) 'BEGIN { printf "%.2f", ns / 1e9 }')
  target=${targets[i]}
  [[ $target == - ]] && target="" || target="<= $target s"
  printf '  %-52s %10s %10s %8s  %s\n' "$object" "${polygons:-?}" "$seconds" "$target" "$verdict"
done
