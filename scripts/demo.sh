#!/usr/bin/env bash
# The main job: build the module and modhost, then show each command at work
# on the shipped example object, draw its selections, and render the About
# panel to about.png.
#
#   scripts/demo.sh             the Linux module and modhost (about a minute)
#   scripts/demo.sh --windows   the same, then the Windows modules, modhost.exe
#                               and their zips (a quarter of an hour more on a
#                               fresh tree)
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
said=$SECONDS
say() {
  printf 'demo: [%3ds] %s\n' $((SECONDS - started)) "$*"
  said=$SECONDS
}

say "checking the Debian packages the build needs (apt-get runs if one is missing)"
bash scripts/install-deps.sh --native
say "configuring the default build in build/"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
cmake --preset default >"$log" 2>&1 || { cat "$log"; exit 1; }

# The seconds without a line of progress after which the build says that it
# is still at work, and what it did last.
quiet_limit=30

# build WHAT COMMAND...: runs the build COMMAND, showing its own progress, one
# line per tenth, each step of an inner tree (configure, build) as it starts,
# and a line when it has been quiet for quiet_limit seconds; the details in
# the log.
build() {
  local what=$1 step=-1 percent last=0 line="" pending="" latest="" status
  shift
  say "building $what"
  while true; do
    if IFS= read -r -t "$quiet_limit" line; then
      line=$pending$line pending=""
    else
      status=$?
      # Over 128: the time ran out, and `line` holds what came of a line.
      if ((status <= 128)); then break; fi
      pending+=$line
      say "  still building $what${latest:+ (last: $latest)}"
      continue
    fi
    printf '%s\n' "$line" >>"$log"
    [[ $line =~ ^\[\ *([0-9]+)%\]\ (.*) ]] || continue
    percent=${BASH_REMATCH[1]}
    latest=${BASH_REMATCH[2]##*/}
    if [[ $line =~ Performing\ (configure|build)\ step\ for\ \'([^\']+)\' ]]; then
      say "  ${BASH_REMATCH[1]} step of ${BASH_REMATCH[2]}"
    fi
    # Each target counts from 0 again.
    ((percent >= last)) || step=-1
    last=$percent
    if ((percent / 10 > step)); then
      step=$((percent / 10))
      say "  $percent% $latest"
    elif ((SECONDS - said >= quiet_limit)); then
      say "  still building $what (last: $latest)"
    fi
  done < <(if "$@" 2>&1; then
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
build "the module and modhost" \
  cmake --build --preset default -j "$(nproc)" --target pluginServer modhost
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
if ((windows)); then say "the Linux part is done"; else say "done"; fi
echo "The About panel is in build/about.png."
echo "The selection before and after each command is in $views/ (one PNG each):"
ls "$views"
((windows)) || exit 0

# The Windows part: each width's tree (module, modhost.exe and their
# checks) is built in build/win32 and build/win64 from the default build,
# then packed.
echo
say "the Windows part: the 32-bit and 64-bit modules and modhost.exe, built in"
say "build/win32 and build/win64 (a quarter of an hour on a fresh tree), then packed"
say "step 1 of 4: checking the Debian packages, the Windows cross compilers and Wine included"
bash scripts/install-deps.sh
say "step 2 of 4: the 32-bit tree"
build "the 32-bit Windows module and modhost.exe" \
  cmake --build --preset default -j "$(nproc)" --target quorlex_win32
say "step 3 of 4: the 64-bit tree"
build "the 64-bit Windows module and modhost.exe" \
  cmake --build --preset default -j "$(nproc)" --target quorlex_win64
say "step 4 of 4: packing the zips"
for bits in 32 64; do
  build "the ${bits}-bit zips" cmake --build "build/win$bits" --target package modhost_package
done
say "done"
echo "The Windows packages:"
ls build/win32/*.zip build/win64/*.zip
