#!/usr/bin/env bash
# Holds docs/architecture.md to the code: the page's table of which folder
# uses which must be exactly the #include lines' (every arrow the code has and
# none it lacks), and the uses must have no cycle, so that every folder sits
# below those that use it. A folder inside another is a folder of its own:
# the one around it may use it, but no folder's code uses a folder above it.
#
#   check_layers.sh SOURCE_DIR
set -euo pipefail
cd "$1"

fail() {
  echo "check_layers: $*" >&2
  exit 1
}

# The folder an include names, as the table writes it: modhost's folders by
# their path below modhost/ ("commands/validate/kit"), the module's and the
# tools' with plugin/ and tools/ before it, the shared records as interface.
# Nothing for an include of no folder of the tree.
folder_of() { # SOURCE_FOLDER INCLUDED_PATH
  local dir=${2%/*}
  if [[ $dir == quorlex ]]; then
    echo interface
  elif [[ $1 == plugin/* ]]; then
    [[ -d plugin/$dir ]] && echo "plugin/$dir"
  elif [[ -d modhost/$dir ]]; then
    echo "$dir"
  elif [[ -d tools/$dir ]]; then
    echo "tools/$dir"
  fi
  return 0
}

# "FOLDER -> USED..." for each folder of plugin/, modhost/ and tools/ that
# holds sources (folders nest: each counts its own files only).
from_code() {
  local dir name used
  while read -r dir; do
    name=${dir#modhost/}
    used=$({ grep -hoE '^#include "[^"]+/[^"/]+"' "$dir"/*.cpp "$dir"/*.h 2>/dev/null || true; } |
      sed -E 's/^#include "//; s/"$//' | sort -u |
      while read -r path; do folder_of "$dir" "$path"; done |
      { grep -vx "$name" || true; } | sort -u | tr '\n' ' ')
    echo "$name -> ${used% }"
  done < <(find plugin modhost tools -type f \( -name '*.cpp' -o -name '*.h' \) -printf '%h\n' | sort -u) |
    sed 's/ -> $/ ->/' | sort
}

# The same lines from the page: the code block after the line "uses (...)".
from_page() {
  awk '/^uses \(folder -> the folders its code includes\)/ { table = 1; next }
       table && /^```/ { if (inside) exit; inside = 1; next }
       inside' docs/architecture.md | sed -E 's/ +/ /g; s/^ //; s/ $//' |
    while read -r name arrow used; do
      echo "$name -> $(tr ' ' '\n' <<<"$used" | { grep -v '^$' || true; } | sort | tr '\n' ' ')"
    done | sed 's/ $//; s/ -> $/ ->/' | sort
}

code=$(from_code)
page=$(from_page)
[[ -n $page ]] || fail "docs/architecture.md has no table of uses"
if [[ $code != "$page" ]]; then
  echo "the code (<) and docs/architecture.md (>) differ:" >&2
  diff <(echo "$code") <(echo "$page") >&2 || true
  fail "docs/architecture.md's table of uses is not the code's"
fi

# No cycle: tsort names the folders of one if there is any.
pairs=$(while read -r name arrow used; do
  for u in $used; do echo "$name $u"; done
done <<<"$code")
if ! tsort <<<"$pairs" >/dev/null 2>"${TMPDIR:-/tmp}/check_layers.$$"; then
  cat "${TMPDIR:-/tmp}/check_layers.$$" >&2
  rm -f "${TMPDIR:-/tmp}/check_layers.$$"
  fail "the folders' uses have a cycle"
fi
rm -f "${TMPDIR:-/tmp}/check_layers.$$"
echo "check_layers: $(wc -l <<<"$code") folders, their uses as the page has them, no cycle"
