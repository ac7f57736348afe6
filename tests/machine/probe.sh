#!/usr/bin/env bash
# Says what this machine can run, one line a capability:
#
#   i386 yes                      32-bit Linux programs (a tiny -m32 program built and run)
#   wine32 no REASON              32-bit Windows programs under Wine (Wine's 32-bit loader)
#   wine64 missing REASON         64-bit Windows programs under Wine (Wine's 64-bit loader)
#   chromium yes                  headless Chromium with WebGL (software, SwiftShader), for
#                                 the pages of --html ($QUORLEX_CHROMIUM, else on PATH)
#
# "no" is what the kernel cannot do (Exec format error: a kernel without
# IA-32 emulation), and tests that need it are skipped; "missing" is a
# package that is not installed or a program that is broken, and tests that
# need it fail (scripts/install-deps.sh installs what is missing).
#
#   probe.sh [--write FILE] [CAPABILITY...]    all four when none is named
#
# QUORLEX_MACHINE_CANNOT="i386 wine32" (spaces or commas) makes it answer "no"
# for those on a machine that can, so that the skipped path can be tried.
# Each run is bounded in time and leaves nothing behind.
set -uo pipefail

output=/dev/stdout
if [[ ${1-} == --write ]]; then
  output=$2
  shift 2
fi
capabilities=("$@")
((${#capabilities[@]})) || capabilities=(i386 wine32 wine64 chromium)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

denied() {
  local names=${QUORLEX_MACHINE_CANNOT-}
  [[ " ${names//,/ } " == *" $1 "* ]]
}
denial="QUORLEX_MACHINE_CANNOT names it (as on a kernel that runs 64-bit programs only)"

# The class of an ELF file: 32, 64, or nothing.
elf_bits() {
  local ident
  ident=$(od -An -tx1 -N5 "$1" 2>/dev/null | tr -d ' \n')
  case $ident in
    7f454c4601) echo 32 ;;
    7f454c4602) echo 64 ;;
  esac
}

# Runs PROGRAM [ARGS] for at most 10 s; prints "yes", or "no REASON" when the
# kernel refuses its format, or "missing REASON" when it ran and failed.
# bash's own exec, which reports ENOEXEC as such (execvp would hand the file
# to /bin/sh instead).
try_run() {
  local what=$1 out status
  shift
  out=$(timeout -k 2 10 bash -c 'exec "$@"' probe "$@" 2>&1 </dev/null)
  status=$?
  out=$(head -n 1 <<<"$out" | head -c 300 | sed 's/^probe: line [0-9]*: //')
  if ((status == 0)); then
    echo yes
  elif [[ $status == 126 && $out == *"Exec format error"* ]]; then
    echo "no this machine cannot run $what: $out"
  elif ((status == 124 || status == 137)); then
    echo "no $what did not finish within 10 s (${1##*/} hangs: an emulator of this kind cannot run them)"
  else
    echo "missing $what: ${1##*/} ended with status $status: $out"
  fi
}

probe_i386() {
  denied i386 && { echo "no $denial"; return; }
  local cc=${CC:-cc}
  if ! printf 'int main(void) { return 0; }\n' |
    timeout 60 "$cc" -m32 -x c - -o "$work/probe32" 2>"$work/cc.log"; then
    echo "missing $cc -m32 cannot build a 32-bit program ($(head -c 200 "$work/cc.log" | tr '\n' ' ')): install gcc-multilib (scripts/install-deps.sh)"
    return
  fi
  try_run "32-bit (i386) programs" "$work/probe32"
}

# Wine's loader of BITS, found as modhost finds it: beside the `wine` on PATH
# (its links followed) or in ../lib/wine, where that `wine` is a script.
wine_loader() {
  local bits=$1 name wine dir candidate
  name=$([[ $bits == 64 ]] && echo wine64 || echo wine)
  wine=$(command -v wine || command -v "$name") || return 1
  dir=$(dirname "$(readlink -f "$wine")")
  for candidate in "$dir/$name" "$dir/../lib/wine/$name" "$(command -v "$name")"; do
    [[ -x $candidate && $(elf_bits "$candidate") == "$bits" ]] && {
      readlink -f "$candidate"
      return
    }
  done
  return 1
}

probe_wine() {
  local bits=$1 loader
  denied "wine$bits" && { echo "no $denial"; return; }
  if ((bits == 32)) && denied i386; then
    echo "no Wine's 32-bit loader is a 32-bit program, and $denial"
    return
  fi
  if ! loader=$(wine_loader "$bits"); then
    echo "missing Wine's $bits-bit loader is not installed: install wine and $([[ $bits == 64 ]] && echo wine64 || echo wine32:i386) (scripts/install-deps.sh)"
    return
  fi
  try_run "$bits-bit Windows programs under Wine (its loader $loader)" "$loader" --version
}

# Chromium as tests/browser/page_driver.py starts it, on a page that says
# whether it has WebGL. Not installed is missing; one that cannot start here
# (no sandbox, no shared memory, no WebGL) is "no", and its tests are skipped.
probe_chromium() {
  denied chromium && { echo "no QUORLEX_MACHINE_CANNOT names it (as on a machine where Chromium cannot start)"; return; }
  local chromium=${QUORLEX_CHROMIUM-} out status
  [[ -n $chromium ]] || chromium=$(command -v chromium || command -v chromium-browser) || {
    echo "missing Chromium is not installed: install chromium (scripts/install-deps.sh)"
    return
  }
  local flags=(--headless --disable-gpu --disable-quic --no-first-run
    --disable-background-networking --disable-component-update --disable-sync
    --use-angle=swiftshader --enable-unsafe-swiftshader --user-data-dir="$work/chromium")
  [[ $(id -u) -eq 0 ]] && flags+=(--no-sandbox)
  local page="<p id=gl></p><script>document.getElementById('gl').textContent ="
  page+=" document.createElement('canvas').getContext('webgl') ? 'webgl' : 'none'</script>"
  printf '%s\n' "$page" >"$work/webgl.html"
  out=$(timeout -k 2 30 "$chromium" "${flags[@]}" --dump-dom "file://$work/webgl.html" 2>"$work/chromium.log" </dev/null)
  status=$?
  if [[ $out == *'<p id="gl">webgl</p>'* ]]; then
    echo yes
  elif ((status == 124 || status == 137)); then
    echo "no Chromium ($chromium) did not open a page within 30 s"
  elif ((status == 0)); then
    echo "no Chromium ($chromium) opens pages but has no WebGL here, not even SwiftShader's"
  else
    echo "no Chromium ($chromium) cannot start here (status $status): $(grep -m1 -iE 'error|fatal' "$work/chromium.log" | head -c 300)"
  fi
}

lines=""
for capability in "${capabilities[@]}"; do
  case $capability in
    i386) lines+="i386 $(probe_i386)"$'\n' ;;
    wine32) lines+="wine32 $(probe_wine 32)"$'\n' ;;
    wine64) lines+="wine64 $(probe_wine 64)"$'\n' ;;
    chromium) lines+="chromium $(probe_chromium)"$'\n' ;;
    *)
      echo "probe: unknown capability \"$capability\"; give i386, wine32, wine64 or chromium" >&2
      exit 2
      ;;
  esac
done
if [[ $output == /dev/stdout ]]; then
  printf '%s' "$lines"
else
  # Whole or not at all: tests that read it may start at any time.
  printf '%s' "$lines" >"$output.$$" && mv -f "$output.$$" "$output"
fi
