#!/usr/bin/env bash
# Installs the build into a fresh prefix (with a blank in its path) and uses
# it as a user would: the installed modhost finds the installed module's
# servers and its allocator shim beside it, the manual page renders without
# warnings, and the bash completion completes commands, options and the
# module's server names.
# Usage: check_install.sh BUILD_DIR SCRATCH_DIR
set -euo pipefail
build=$1
prefix="$2/installed prefix"
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "check_install: $*" >&2; exit 1; }
for file in bin/modhost lib/quorlex/pluginServer.so lib/quorlex/libmodhost_failmalloc.so \
  share/man/man1/modhost.1 share/bash-completion/completions/modhost share/doc/quorlex/copyright; do
  [[ -f "$prefix/$file" ]] || fail "the install lacks $file"
done

# The licence travels in Debian's machine-readable copyright format, its
# text the one of LICENSE, word for word.
copyright="$prefix/share/doc/quorlex/copyright"
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"
grep -qx 'License: Expat' "$copyright" || fail "the copyright file names no MIT (Expat) licence"
licence_words() { tr -s ' \n.' '\n' | grep -v '^$'; }
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
diff <(sed -n '/^Permission is hereby/,$p' "$source_dir/LICENSE" | licence_words) \
  <(sed -n '/^ Permission is hereby/,$p' "$copyright" | licence_words) >/dev/null ||
  fail "the licence in the copyright file is not the text of LICENSE"

modhost="$prefix/bin/modhost"
module="$prefix/lib/quorlex/pluginServer.so"
"$modhost" --version | grep -qx 'modhost (Quorlex) [0-9.]*' || fail "--version printed no version"
[[ $("$modhost" list "$module" --names | wc -l) -eq 8 ]] || fail "the installed module has not 8 servers"

# The shim the validator preloads is the installed one, found from bin/.
report=$("$modhost" validate "$module" --only allocation-sweep --json 2>/dev/null)
grep -q '"status": "passed"' <<<"$report" || fail "allocation-sweep did not pass: $report"
grep -qF "LD_PRELOAD=$(printf '%q' "$prefix/lib/quorlex/libmodhost_failmalloc.so")" <<<"$report" ||
  grep -qF "LD_PRELOAD='$prefix/lib/quorlex/libmodhost_failmalloc.so'" <<<"$report" ||
  fail "the validator did not preload the installed shim: $report"

# groff's warnings, as `man` would show them.
warnings=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z "$prefix/share/man/man1/modhost.1" 2>&1)
[[ -z $warnings ]] || fail "the manual page has warnings: $warnings"
LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$prefix/share/man/man1/modhost.1" 2>/dev/null |
  grep -q -- '--server-version' || fail "the manual page lacks run's --server-version"

# complete LINE...: what Tab offers for the last word of the line.
complete_line() {
  bash -c '
    source "$1"; shift
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
    _modhost
    printf "%s\n" "${COMPREPLY[@]}" | sort' _ "$prefix/share/bash-completion/completions/modhost" "$@"
}
expect_completion() { # EXPECTED LINE...
  local expected=$1; shift
  local got
  got=$(complete_line "$@" | paste -sd' ')
  [[ $got == "$expected" ]] || fail "completing '$*' gave '$got', not '$expected'"
}
expect_completion "validate view" "$modhost" v
expect_completion "--select-points --select-polygons" "$modhost" run "$module" X --sel
expect_completion "--server-version" "$modhost" run --serv
expect_completion "KZ-R_SelectWithPart KZ-R_SelectWithSelectionSet KZ-R_SelectWithSurface" \
  "$modhost" run "$module" KZ-R_SelectWith
expect_completion "KZ-R_AboutQuorlex" "$modhost" run --layer 2 "$module" KZ-R_A
expect_completion "$module" "$modhost" list "$prefix/lib/quorlex/plug"
expect_completion "allocation-sweep" "$modhost" validate "$module" --only alloc
expect_completion "" "$modhost" run "$module" --layer ""
echo "check_install: the installed modhost, its module, shim, manual and completion work"
