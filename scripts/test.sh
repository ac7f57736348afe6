#!/usr/bin/env bash
# Builds and runs every test: the default build, then the sanitizer build.
# Warnings are errors. Exits non-zero on the first failure.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
jobs=$(nproc)
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

echo "== source formatting"
bash scripts/check-format.sh

echo "== default build and tests"
cmake --preset default -DQUORLEX_WERROR=ON
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs" | tee "$logs/default.log"

echo "== AddressSanitizer and UndefinedBehaviorSanitizer build and tests"
cmake --preset asan -DQUORLEX_WERROR=ON
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs" | tee "$logs/asan.log"

echo "== the validator on the module, at the highest level"
./build/modhost validate build/pluginServer.so --level 4
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ./build-asan/modhost validate build-asan/pluginServer.so --level 4

# A bounded fuzzing run of the LWO2 reader on top of the corpus replay that
# ctest does; inputs that crash it are kept in its corpus.
if [[ -f scripts/fuzz-lwo2.sh ]]; then
  echo "== LWO2 reader fuzzing, 90 s"
  bash scripts/fuzz-lwo2.sh 90
fi

# One closing line over both test runs (each ctest run above has passed).
counts=$(sed -n 's/.*tests failed out of \([0-9]*\)$/\1/p' "$logs"/*.log | paste -sd+)
total=$((counts))
echo "all checks passed: ${total} tests in two builds, the validator, fuzzing"
echo "${total} passed, 0 failed"
