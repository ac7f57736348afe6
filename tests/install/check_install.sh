#!/usr/bin/env bash
# Installs the build into a fresh prefix (with a blank in its path) and uses
# it as a user would: the installed modhost finds the installed module's
# servers and its allocator shim beside it, the manual page renders without
# warnings, and the bash completion completes commands, options and files
# and never runs the module to complete a server name.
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
  <(awk '/^ Permission is hereby/ { on = 1 } on && /^$/ { exit } on' "$copyright" | licence_words) >/dev/null ||
  fail "the licence in the copyright file is not the text of LICENSE"

# Nothing of the machine that built it is in what is installed: neither the
# source tree nor the build tree (debug information aside, which packages
# strip).
source_tree=$source_dir
build_tree=$(cd "$build" && pwd)
for file in bin/modhost lib/quorlex/pluginServer.so lib/quorlex/libmodhost_failmalloc.so; do
  strip -o "$2/stripped" "$prefix/$file"
  if grep -aqF -e "$source_tree" -e "$build_tree" "$2/stripped"; then
    fail "$file holds a path of the build machine: $(strings "$2/stripped" | grep -F -e "$source_tree" -e "$build_tree" | head -3)"
  fi
done
rm -f "$2/stripped"

modhost="$prefix/bin/modhost"
module="$prefix/lib/quorlex/pluginServer.so"
"$modhost" --version | grep -qx 'modhost (Quorlex) [0-9.]*' || fail "--version printed no version"
[[ $("$modhost" list "$module" --names | wc -l) -eq 8 ]] || fail "the installed module has not 8 servers"

# The shim the validator preloads is the installed one, found from bin/;
# the reproduce line, run as it is printed, preloads it too.
report=$("$modhost" validate "$module" --only allocation-sweep --json 2>/dev/null)
grep -q '"status": "passed"' <<<"$report" || fail "allocation-sweep did not pass: $report"
grep -qF '"reproduce": "'"'$modhost'"' validate' <<<"$report" ||
  fail "the reproduce line does not name the installed modhost: $report"
reproduce=$(sed -n 's/.*"reproduce": "\([^"]*\)".*/\1/p' <<<"$report")
rerun=$(eval "$reproduce") || fail "the reproduce line failed: $reproduce"
grep -q '^  passed *allocation-sweep' <<<"$rerun" || fail "the reproduce line checked nothing: $rerun"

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
# Server names are never completed: that would run the module's code. A
# stand-in for modhost that leaves a mark shows that nothing was run.
expect_completion "" "$modhost" run "$module" KZ-R_SelectWith
spy="$2/modhost-spy"
printf '#!/bin/sh\ntouch "%s.ran"\n' "$spy" >"$spy" && chmod +x "$spy" && rm -f "$spy.ran"
expect_completion "" "$spy" run "$module" K
expect_completion "" "$spy" list "$module" --names ""
[[ ! -e "$spy.ran" ]] || fail "completing a server name ran modhost on the module"
expect_completion "$module" "$modhost" list "$prefix/lib/quorlex/plug"
expect_completion "allocation-sweep" "$modhost" validate "$module" --only alloc
expect_completion "" "$modhost" run "$module" --layer ""
echo "check_install: the installed modhost, its module, shim, manual and completion work"
