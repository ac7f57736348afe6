#!/usr/bin/env bash
# The main job: build the module and modhost, then show each command at work
# on the shipped example object, draw its selections, and render the About
# panel to about.png.
#
#   scripts/demo.sh             the Linux module and modhost (about a minute)
#   scripts/demo.sh --windows   the Windows modules too (several minutes more)
set -euo pipefail
# The physical path, so that a path with blanks or through a link still
# names the same tree (and build/) to CMake.
cd "$(cd "$(dirname "$0")/.." && pwd -P)"

windows=0
case ${1:-} in
  --windows) windows=1 ;;
  "") ;;
  *) echo "demo: unknown option \"$1\"; give --windows or nothing" >&2; exit 2 ;;
esac

started=$SECONDS
say() { printf 'demo: [%3ds] %s\n' $((SECONDS - started)) "$*"; }

if ((windows)); then
  say "checking the Debian packages, the Windows cross compilers included (apt-get runs if one is missing)"
  bash scripts/install-deps.sh
else
  say "checking the Debian packages the build needs (apt-get runs if one is missing)"
  bash scripts/install-deps.sh --native
fi
say "configuring the default build in build/"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
cmake --preset default >"$log" 2>&1 || { cat "$log"; exit 1; }

# build WHAT TARGET...: the build's own progress, one line per tenth, the
# details in the log.
build() {
  local what=$1 step=-1 percent last=0 line
  shift
  say "building $what"
  while IFS= read -r line; do
    printf '%s\n' "$line" >>"$log"
    [[ $line =~ ^\[\ *([0-9]+)%\]\ (.*) ]] || continue
    percent=${BASH_REMATCH[1]}
    # Each target counts from 0 again.
    ((percent >= last)) || step=-1
    last=$percent
    if ((percent / 10 > step)); then
      step=$((percent / 10))
      say "  $percent% ${BASH_REMATCH[2]##*/}"
    fi
  done < <(if cmake --build --preset default -j "$(nproc)" --target "$@" 2>&1; then
    echo "exit 0"
  else
    echo "exit 1"
  fi)
  if [[ $(tail -n 1 "$log") != "exit 0" ]]; then
    say "building $what failed:" >&2
    tail -n 40 "$log" >&2
    exit 1
  fi
}
build "the module and modhost" pluginServer modhost
if ((windows)); then
  build "the 32-bit and 64-bit Windows modules and their packages (a few minutes)" \
    quorlex_win32 quorlex_win64
  for bits in 32 64; do
    say "packaging the ${bits}-bit Windows module"
    cmake --build "build/win$bits" --target package >>"$log" 2>&1 ||
      { tail -n 40 "$log" >&2; exit 1; }
  done
fi
say "built; the commands follow"

# A command line as it could be typed: words that the shell would split or
# expand are shown in single quotes.
shown_line() {
  local word line=""
  for word in "$@"; do
    [[ $word =~ ^[A-Za-z0-9_./:,=+-]+$ ]] || word="'${word//\'/\'\\\'\'}'"
    line+=" $word"
  done
  echo "\$${line}"
}

module=build/pluginServer.so
object=examples/tower.lwo
modhost() {
  echo
  shown_line modhost "$@"
  build/modhost "$@"
}
# A run with the picture of the selection before and after it.
views=build/views
rm -rf "$views" && mkdir -p "$views"
shown=0
run_viewed() {
  shown=$((shown + 1))
  local picture
  picture=$(printf '%s/%02d-%s.png' "$views" "$shown" "$1")
  shift
  modhost run "$module" "$@" --view "$picture"
}

modhost list "$module"
modhost info "$object"
modhost info "$object" --list polygons

run_viewed Odd KZ-R_SelectEveryOtherPoly_Odd "$object" --select-polygons 0-11
run_viewed Even KZ-R_SelectEveryOtherPoly_Even "$object"
run_viewed PointsOfTheRoof KZ-R_SelectPolygonsOfPoints "$object" --select-polygons part:Roof
run_viewed PolygonsOfPoint0 KZ-R_SelectPointsOfPolygons "$object" --select-points 0
run_viewed SameSurfaceAsPolygon0 KZ-R_SelectWithSurface "$object" --select-polygons 0
run_viewed SamePartAsTheConcrete KZ-R_SelectWithPart "$object" --select-polygons surface:Concrete
run_viewed SetFront KZ-R_SelectWithSelectionSet "$object" --select-points 1 --menu-choice Front
run_viewed SetAll KZ-R_SelectWithSelectionSet "$object" --select-points 1 \
  --menu-choice "< All Sets >"
modhost view "$object" --select-points set:Front --png "$views/09-view-SetFront.png"
modhost run "$module" KZ-R_AboutQuorlex --keys enter --png build/about.png

echo
say "done"
echo "The About panel is in build/about.png."
echo "The selection before and after each command is in $views/ (one PNG each):"
ls "$views"
if ((windows)); then
  echo "The Windows packages:"
  ls build/win32/Quorlex-*.zip build/win64/Quorlex-*.zip
fi
