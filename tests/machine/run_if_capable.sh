#!/usr/bin/env bash
# Runs a test that needs what not every machine can do, as the machine
# probe found it (probe.sh, written by the test machine.Probe):
#
#   run_if_capable.sh CAPABILITIES_FILE CAPABILITY COMMAND [ARGS...]
#
# yes: runs COMMAND as the test. no (the kernel cannot): prints the reason
# and exits 77, which ctest reports as skipped. missing (a package, or a
# broken program): says what is missing and fails.
set -euo pipefail
file=$1 capability=$2
shift 2
line=$(grep -m1 "^$capability " "$file" 2>/dev/null) || {
  echo "run_if_capable: $file says nothing of \"$capability\" (did machine.Probe run?)" >&2
  exit 1
}
answer=${line#"$capability "}
case $answer in
  yes) exec "$@" ;;
  no\ *)
    echo "quorlex-skipped: needs $capability: ${answer#no }"
    exit 77
    ;;
  *)
    echo "run_if_capable: needs $capability: ${answer#missing }" >&2
    exit 1
    ;;
esac
