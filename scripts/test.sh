#!/usr/bin/env bash
# Runs every check as a named stage: dependencies, formatting, the default,
# sanitizer and 32-bit (i386, sanitized) builds with their tests (the default
# tests include the Windows module's under Wine), the validator on each build
# and a bounded fuzzing run.
# Warnings are errors. A failing stage does not stop the independent ones; a
# stage that needs one which has not passed is skipped, and counts as failed.
# What this machine can run is probed once (tests/machine/probe.sh): a stage
# that needs what its kernel cannot do (32-bit programs, 32-bit or 64-bit
# Windows programs under Wine) is skipped with the reason, and so are such
# tests inside ctest; a missing package is still a failure. On every path
# (success, failure, error, interrupt) the run ends with a table of the
# stages and their times, the skipped tests with their reasons, the line
# "N passed, N failed, N skipped" over the tests that ran, and last SUCCESS
# or FAILURE; the exit code is 0 only with SUCCESS, when every stage this
# machine can run passed.
#
# To add a check, add one line at the bottom:
#   stage "name" [--needs "earlier stage"]... [--can CAPABILITY]... command [args...]
set -uo pipefail
cd "$(dirname "$0")/.."

jobs=${QUORLEX_JOBS:-$(nproc)}  # QUORLEX_JOBS limits the parallel jobs on a shared machine
logs=$(mktemp -d)
stage_names=()
stage_results=()
stage_seconds=()
stage_reasons=()
running="" running_since=0

record() { # NAME RESULT SECONDS [REASON]
  stage_names+=("$1")
  stage_results+=("$2")
  stage_seconds+=("$3")
  stage_reasons+=("${4-}")
}

result_of() { # NAME: the recorded result of a stage, empty if it has not run
  local i
  for i in "${!stage_names[@]}"; do
    [[ ${stage_names[i]} == "$1" ]] && echo "${stage_results[i]}" && return
  done
}

# What this machine can run ("i386 yes", "wine32 no REASON", ...), probed
# by the stage "machine probe".
capabilities=$logs/capabilities
cannot() { # CAPABILITY: the reason this machine cannot, or nothing
  sed -n "s/^$1 no //p" "$capabilities" 2>/dev/null
}

# stage NAME [--needs STAGE]... [--can CAPABILITY]... COMMAND...: runs COMMAND
# (a program or a function of this script, with errexit on) and records
# whether it passed; its output is shown and kept for the closing count.
stage() {
  local name=$1 need reason
  shift
  while [[ ${1-} == --needs || ${1-} == --can ]]; do
    need=$2
    if [[ $1 == --can ]]; then
      shift 2
      reason=$(cannot "$need")
      if [[ -n $reason ]]; then
        echo "== $name: skipped, $reason"
        record "$name" "skipped, cannot" 0 "$reason"
        return
      fi
      continue
    fi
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
  local status=$? i failures=0 passed=0 failed=0 skipped=0 result
  trap - EXIT INT TERM
  if [[ -n $running ]]; then
    record "$running" interrupted $((SECONDS - running_since))
  fi
  echo
  echo "== summary"
  for i in "${!stage_names[@]}"; do
    result=${stage_results[i]}
    [[ $result == "skipped, cannot" ]] && result="skipped: ${stage_reasons[i]}"
    printf '  %-22s %3dm%02ds  %s\n' "${stage_names[i]}" $((stage_seconds[i] / 60)) \
      $((stage_seconds[i] % 60)) "$result"
    [[ ${stage_results[i]} == passed || ${stage_results[i]} == "skipped, cannot" ]] ||
      failures=$((failures + 1))
  done
  ((status == 0)) || echo "  the run stopped early (exit status $status)"
  # Each test that ran has its line in ctest's output ("12/40 Test #7: name
  # ....   Passed", "***Failed", "***Skipped", ...), so that an interrupted
  # run still counts what ran.
  local outcomes
  outcomes=$(cat "$logs"/*.log 2>/dev/null |
    sed -nE 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: [^ ]+ \.* *(\*\*\*)?([A-Za-z]+).*/\2/p')
  passed=$(grep -cx Passed <<<"$outcomes")
  skipped=$(grep -cx Skipped <<<"$outcomes")
  failed=$(grep -cvxE 'Passed|Skipped' <<<"$outcomes")
  [[ -n $outcomes ]] || failed=0
  if ((skipped)); then
    echo "  skipped tests, with their reasons:"
    sed -n 's/^skipped-test: /    /p' "$logs"/*.log 2>/dev/null | sort -u
  fi
  rm -rf "$logs"
  echo "${passed} passed, ${failed} failed, ${skipped} skipped"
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
# The i386 build, traced: it must run no 32-bit program, so that it builds on
# a kernel that runs 64-bit programs only.
build_foreign() { # PRESET
  local trace=$logs/$1.execs dir=build-$1 program file
  is_elf32() { [[ $(od -An -tx1 -N5 "$1" 2>/dev/null | tr -d ' \n') == 7f454c4601 ]]; }
  cmake --preset "$1" -DQUORLEX_WERROR=ON
  strace -f -qq -e trace=execve -e signal=none -o "$trace" cmake --build --preset "$1" -j "$jobs"
  # Every program started, by its path; a relative one (run in a folder of
  # the build) by each file of the build whose path ends so.
  for program in $(grep -oE 'execve\("[^"]+"' "$trace" | sed 's/^execve("//; s/"$//' | sort -u); do
    if [[ $program == /* ]]; then
      files=$program
    else
      files=$(find "$dir" -path "*/$(sed -E 's#^(\.\.?/)+##' <<<"$program")" -type f)
    fi
    for file in $files; do
      if is_elf32 "$file"; then
        echo "the $1 build ran the 32-bit program $file, which a 64-bit-only kernel cannot" >&2
        return 1
      fi
    done
  done
  echo "the $1 build ran no 32-bit program"
}
# ctest on PRESET; then each test it skipped, with the reason it printed.
tests() { # PRESET
  local status=0 dir=build
  [[ $1 == default ]] || dir=build-$1
  ctest --preset "$1" -j "$jobs" || status=$?
  # A capability's skip says "quorlex-skipped: REASON"; GoogleTest's own
  # (GTEST_SKIP) puts its reason on the line after "FILE:LINE: Skipped".
  awk -v preset="$1" '/^[0-9]+\/[0-9]+ Test: / { name = $3; reason = 0; next }
       reason { print "skipped-test: " preset " " name ": " $0; reason = 0 }
       /^quorlex-skipped: / { sub(/^quorlex-skipped: /, ""); print "skipped-test: " preset " " name ": " $0 }
       /: Skipped$/ { reason = 1 }' \
    "$dir/Testing/Temporary/LastTest.log" 2>/dev/null || true
  return $status
}
probe() {
  bash tests/machine/probe.sh --write "$capabilities"
  sed 's/^/  /' "$capabilities"
  ! grep -q '^[a-z0-9]* missing' "$capabilities" || {
    echo "probe: a package is missing (scripts/install-deps.sh installs it)" >&2
    return 1
  }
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
# A missing package fails this stage, and the stages that need it then run
# and fail with their own messages.
stage "machine probe" probe
stage "formatting" bash scripts/check-format.sh
stage "default build" build default
stage "default tests" --needs "default build" tests default
stage "asan build" build asan
stage "asan tests" --needs "asan build" tests asan
stage "validator" --needs "default build" validate_default
stage "validator asan" --needs "asan build" validate_asan
stage "validator win32" --needs "default build" --can wine32 validate_windows 32
stage "validator win64" --needs "default build" --can wine64 validate_windows 64
stage "debian package" --needs "default build" bash scripts/package-deb.sh
# The same at 4-byte words: i386 with both sanitizers. Built on every
# machine (it runs none of its own programs); run where the kernel can.
stage "linux32 build" build_foreign linux32
stage "linux32 module face" --needs "default build" --needs "linux32 build" \
  build/tests/loader/foreign_module_check i386 build-linux32/pluginServer.so
stage "linux32 tests" --needs "linux32 build" --can i386 tests linux32
stage "validator linux32" --needs "linux32 build" --can i386 validate_linux32
# A bounded fuzzing run of the LWO2 reader on top of the corpus replay that
# ctest does; inputs that crash it are kept in its corpus.
stage "fuzz 90 s" bash scripts/fuzz-lwo2.sh 90
