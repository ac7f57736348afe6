#!/usr/bin/env bash
# The path of a machine that cannot run what a test needs, tried on one that
# can: the probe told to answer "no", ctest reporting the test as skipped
# with its reason, and a missing package still a failure.
#
#   skipped_path_test.sh CMAKE CTEST SCRATCH
set -euo pipefail
cmake=$1 ctest=$2 scratch=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$scratch"
mkdir -p "$scratch/project"
fail() {
  echo "skipped_path_test: $*" >&2
  exit 1
}

# The probe: every capability refused, each with its reason.
answers=$(QUORLEX_MACHINE_CANNOT="i386,wine32 wine64 chromium" bash "$here/probe.sh")
for capability in i386 wine32 wine64 chromium; do
  grep -qE "^$capability no .*QUORLEX_MACHINE_CANNOT names it" <<<"$answers" ||
    fail "the probe did not refuse $capability: $answers"
done

# ctest itself: a test that would fail if it ran is skipped, the run passes,
# and the reason is in the test's output.
cat >"$scratch/project/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(skipped_path NONE)
enable_testing()
include($here/capabilities.cmake)
quorlex_add_capable_test(wine32 NAME needs_wine32 COMMAND false)
CMAKE
"$cmake" -S "$scratch/project" -B "$scratch/build" >/dev/null
out=$(cd "$scratch/build" && QUORLEX_MACHINE_CANNOT=wine32 "$ctest" 2>&1) ||
  fail "ctest failed on a skipped test: $out"
grep -qE 'needs_wine32 .*\*\*\*Skipped' <<<"$out" || fail "not reported as skipped: $out"
grep -q 'quorlex-skipped: needs wine32: QUORLEX_MACHINE_CANNOT names it' \
  "$scratch/build/Testing/Temporary/LastTest.log" || fail "the skipped test's output has no reason"

# What is missing fails, naming it; what is there runs the test as it is.
printf 'wine64 missing Wine'"'"'s 64-bit loader is not installed\ni386 yes\n' >"$scratch/capabilities"
if err=$(bash "$here/run_if_capable.sh" "$scratch/capabilities" wine64 true 2>&1); then
  fail "a missing package passed"
fi
grep -q "not installed" <<<"$err" || fail "a missing package without its name: $err"
status=0
bash "$here/run_if_capable.sh" "$scratch/capabilities" i386 sh -c 'exit 3' || status=$?
((status == 3)) || fail "a capable test's exit code $status, not its own 3"
rm -rf "$scratch"
echo "skipped_path_test: passed"
