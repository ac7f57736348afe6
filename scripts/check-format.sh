#!/usr/bin/env bash
# Fails when a C or C++ source is not formatted as .clang-format says; prints the
# files. `scripts/check-format.sh --fix` formats them in place.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.c' '*.cpp' '*.h')
if [[ "${1:-}" == "--fix" ]]; then
  clang-format -i "${files[@]}"
  exit 0
fi
# One clang-format over every file; each file it finds unformatted is named
# in its messages ("FILE:LINE:COL: error: code should be clang-formatted").
mapfile -t bad < <(clang-format --dry-run -Werror "${files[@]}" 2>&1 >/dev/null |
  sed -nE 's/^(.+):[0-9]+:[0-9]+: error: .*clang-format.*/\1/p' | sort -u)
if [[ ${#bad[@]} -eq 0 ]] && ! clang-format --dry-run -Werror "${files[@]}" >/dev/null 2>&1; then
  echo "format: clang-format failed:" >&2
  clang-format --dry-run -Werror "${files[@]}" 2>&1 >/dev/null | head -20 >&2
  exit 1
fi
if [[ ${#bad[@]} -gt 0 ]]; then
  printf 'not formatted (run scripts/check-format.sh --fix):\n' >&2
  printf '  %s\n' "${bad[@]}" >&2
  exit 1
fi
echo "format: ${#files[@]} files formatted"
