#!/usr/bin/env bash
# Builds the benchmarks (the `bench` preset: optimised, no sanitizers), runs
# them, prints the summary tables and draws the plot of cost against size.
#
#   scripts/bench.sh [Google Benchmark flags, e.g. --benchmark_filter=command/]
#
# LWO2 files are read from $QUORLEX_LWO_FIXTURES (a directory of .lwo files
# and synthetic/), default tests/fixtures/lwo, besides the generated grids.
# Everything is written to build-bench/: bench-summary.txt, bench-raw.txt
# (every benchmark's own line), bench-commands.png (and its .dat and .gp),
# bench-host.txt (the command line side by side, scripts/bench-host.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
# The command-line comparison runs Debian's assimp tool and GNU time.
for tool in assimp:assimp-utils /usr/bin/time:time; do
  if ! command -v "${tool%%:*}" >/dev/null; then
    as_root=(); [[ $(id -u) -eq 0 ]] || as_root=(sudo)
    ${as_root[@]+"${as_root[@]}"} apt-get install -y -q "${tool#*:}" ||
      echo "bench: cannot install ${tool#*:}; its figures are left out" >&2
  fi
done
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc)"

out=build-bench
fixtures=${QUORLEX_LWO_FIXTURES:-tests/fixtures/lwo}
args=(--out="$out")
[ -d "$fixtures" ] && args+=(--fixtures="$fixtures")

"$out/bench/quorlex_bench" "${args[@]}" "$@"
# The command line side by side: modhost against assimp, runs against info.
bash scripts/bench-host.sh "$out"
# Instructions per host call of the selection-set command (target: <= 40).
echo
bash scripts/bench-host-calls.sh "$out"

# The four views at 1600x1200, drawn in process (targets: 10^6 quads in 2 s,
# 10^4 polygons of 1023 points in 2 s).
echo
echo "bench: four views at 1600x1200, drawing alone, median of 5 (pictures in $out/bench-view-*.png)"
"$out/bench/quorlex_view_bench" "$out" | tee "$out/bench-views.txt" || true

# The --html page of 10^6 polygons opened and turned in headless Chromium.
echo
bash bench/html_page_bench.sh "$out" | tee "$out/bench-html.txt" || true

# modhost validate --level 4 on objects of 14 to 10^6 polygons (targets: the
# tower 2 s, the 3,492-polygon fixture 10 s, 10^5 polygons 8 s, 10^6 60 s,
# no process above 5 x the file).
echo
QUORLEX_BENCH_BUILT=1 bash scripts/bench-validate.sh | tee "$out/bench-validate.txt" || true

if command -v gnuplot >/dev/null; then
  gnuplot "$out/bench-commands.gp" && echo "bench: plot written to $out/bench-commands.png"
else
  echo "bench: gnuplot not found; the plot's data is in $out/bench-commands.dat" >&2
fi

# What the child process that holds the module costs per command.
echo
bash scripts/bench-process.sh "$out" | tee "$out/bench-process.txt"
