#!/usr/bin/env bash
# The interactive page at 10^6 polygons: `modhost view --html` on a grid of
# 10^6 quads with 10 % selected, then the page opened in headless Chromium
# (software WebGL, tests/browser/page_driver.py): how long it takes to open
# (navigation to the first frame drawn) and to turn (a frame of a turn of the
# camera, drawn and read back), and a click to what the page says it picked.
# Figures printed, nothing asserted.
#
#   bench/html_page_bench.sh [BUILD_DIR]   default build-bench (scripts/bench.sh)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build-bench}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bench/quorlex_write_grid" 1000000 "$work/grid.lwo"
start=$(date +%s%N)
"$build/modhost" view "$work/grid.lwo" --select-polygons 0-99999 --html "$work/grid.html" >/dev/null
written_ms=$((($(date +%s%N) - start) / 1000000))
size_mb=$(($(stat -c %s "$work/grid.html") / 1048576))
report=$(python3 "$here/../tests/browser/page_driver.py" "$work/grid.html" --timeout 600 \
  --size 1600x1000 frame turn:4 click:500000 view:top turn:4 click:500000)
python3 - "$report" "$written_ms" "$size_mb" <<'PY'
import json, sys
report, written, size = json.loads(sys.argv[1]), sys.argv[2], sys.argv[3]
steps = [step["result"] for step in report["steps"]]
frame, perspective, top = steps[0], steps[1], steps[4]
print("html page, %d polygons (10 %% selected), 1600x1000, headless Chromium, SwiftShader:"
      % report["polygons"])
print("  modhost view --html     %6s ms  (%s MiB)" % (written, size))
print("  open (to first frame)   %6d ms" % report["openMs"])
print("  a whole frame, edges too %5.0f ms" % frame["ms"])
print("  turn, perspective       %6.0f ms a frame" % perspective["msPerFrame"])
print("  turn, top               %6.0f ms a frame" % top["msPerFrame"])
for name, click in (("a face", steps[2]), ("edge-on (top)", steps[5])):
    print("  click to what it picked %6d ms, its test on the CPU %d ms: %s"
          % (click["ms"], click["pickMs"], name))
PY
