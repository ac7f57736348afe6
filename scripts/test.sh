#!/usr/bin/env bash
# Runs every check as a named stage: dependencies, formatting, the default,
# sanitizer and 32-bit (i386, sanitized) builds with their tests (the default
# tests include the Windows module's under Wine), the validator on each build
# and a bounded fuzzing run.
# Warnings are errors. A failing stage does not stop the independent ones; a
# stage that needs one which has not passed is skipped. On every path (success,
# failure, error, interrupt) the run ends with a table of the stages and their
# times, the line "N passed, N failed" over the ctest runs, and last SUCCESS or
# FAILURE; the exit code is 0 only with SUCCESS.
#
# To add a check, add one line at the bottom:
#   stage "name" [--needs "earlier stage"]... command [args...]
set -uo pipefail
cd "$(dirname "$0")/.."

jobs=${QUORLEX_JOBS:-$(nproc)}  # QUORLEX_JOBS limits the parallel jobs on a shared machine
logs=$(mktemp -d)
stage_names=()
stage_results=()
stage_seconds=()
running="" running_since=0

record() { # NAME RESULT SECONDS
  stage_names+=("$1")
  stage_results+=("$2")
  stage_seconds+=("$3")
}

result_of() { # NAME: the recorded result of a stage, empty if it has not run
  local i
  for i in "${!stage_names[@]}"; do
    [[ ${stage_names[i]} == "$1" ]] && echo "${stage_results[i]}" && return
  done
}

# stage NAME [--needs STAGE]... COMMAND...: runs COMMAND (a program or a function
# of this script, with errexit on) and records whether it passed; its output is
# shown and kept for the closing count.
stage() {
  local name=$1 need
  shift
  while [[ ${1-} == --needs ]]; do
    need=$2
    shift 2
    if [[ $(result_of "$need") != passed ]]; then
      echo "== $name: skipped, \"$need\" has not passed"
      record "$name" skipped 0
      return
    fi
  done
  echo "== $name"
  running=$name running_since=$SECONDS
  (
    set -euo pipefail
    "$@"
  ) 2>&1 | tee "$logs/${#stage_names[@]}.log"
  local status=${PIPESTATUS[0]}
  running=""
  record "$name" "$( ((status == 0)) && echo passed || echo FAILED)" $((SECONDS - running_since))
}

# Ends the run here when NAME has not passed (nothing after it can run).
stop_unless_passed() {
  [[ $(result_of "$1") == passed ]] || exit 1
}

summary() {
  local status=$? i failures=0 passed=0 failed=0 f total
  trap - EXIT INT TERM
  if [[ -n $running ]]; then
    record "$running" interrupted $((SECONDS - running_since))
  fi
  echo
  echo "== summary"
  for i in "${!stage_names[@]}"; do
    printf '  %-22s %3dm%02ds  %s\n' "${stage_names[i]}" $((stage_seconds[i] / 60)) \
      $((stage_seconds[i] % 60)) "${stage_results[i]}"
    [[ ${stage_results[i]} == passed ]] || failures=$((failures + 1))
  done
  ((status == 0)) || echo "  the run stopped early (exit status $status)"
  # ctest ends each run with "NN% tests passed, F tests failed out of T".
  while read -r f total; do
    failed=$((failed + f))
    passed=$((passed + total - f))
  done < <(cat "$logs"/*.log 2>/dev/null |
    sed -nE 's/^[0-9]+% tests passed, ([0-9]+) tests? failed out of ([0-9]+)$/\1 \2/p')
  rm -rf "$logs"
  echo "${passed} passed, ${failed} failed"
  if ((status == 0 && failures == 0)); then
    echo SUCCESS
    exit 0
  fi
  echo FAILURE
  exit $((status == 0 ? 1 : status))
}
trap summary EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

build() { # PRESET
  cmake --preset "$1" -DQUORLEX_WERROR=ON
  cmake --build --preset "$1" -j "$jobs"
}
validate_default() { ./build/modhost validate build/pluginServer.so --level 4; }
validate_asan() {
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ./build-asan/modhost validate build-asan/pluginServer.so --level 4
}
validate_linux32() {
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ./build-linux32/modhost validate build-linux32/pluginServer.so --level 4
}

# The Windows modules of the default build (build/win32, build/win64), through
# the native modhost, which runs modhost.exe under Wine, in a prefix of their own.
validate_windows() { # BITS
  local prefix status=0
  prefix=$(mktemp -d)
  WINEPREFIX=$prefix WINEARCH=win$1 ./build/modhost validate "build/win$1/pluginServer.p" --level 4 ||
    status=$?
  WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
  rm -rf "$prefix"
  return $status
}

stage "install deps" bash scripts/install-deps.sh
stop_unless_passed "install deps"
stage "formatting" bash scripts/check-format.sh
stage "default build" build default
stage "default tests" --needs "default build" ctest --preset default -j "$jobs"
stage "asan build" build asan
stage "asan tests" --needs "asan build" ctest --preset asan -j "$jobs"
stage "validator" --needs "default build" validate_default
stage "validator asan" --needs "asan build" validate_asan
stage "validator win32" --needs "default build" validate_windows 32
stage "validator win64" --needs "default build" validate_windows 64
stage "debian package" --needs "default build" bash scripts/package-deb.sh
# The same at 4-byte words: i386 with both sanitizers.
stage "linux32 build" build linux32
stage "linux32 tests" --needs "linux32 build" ctest --preset linux32 -j "$jobs"
stage "validator linux32" --needs "linux32 build" validate_linux32
# A bounded fuzzing run of the LWO2 reader on top of the corpus replay that
# ctest does; inputs that crash it are kept in its corpus.
stage "fuzz 90 s" bash scripts/fuzz-lwo2.sh 90
