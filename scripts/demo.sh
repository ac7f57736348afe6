#!/usr/bin/env bash
# The main job: build the module and modhost, then show each command at work
# on the shipped example object, and render the About panel to about.png.
set -euo pipefail
# The physical path, so that a path with blanks or through a link still
# names the same tree (and build/) to CMake.
cd "$(cd "$(dirname "$0")/.." && pwd -P)"

echo "demo: checking the Debian packages the build needs (apt-get runs if one is missing)"
bash scripts/install-deps.sh
echo "demo: configuring the default build in build/"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
cmake --preset default >"$log" 2>&1 || { cat "$log"; exit 1; }
# The build's own progress, one line per tenth, the details in the log.
echo "demo: building the module, modhost and the tests (a few minutes the first time)"
step=-1
while IFS= read -r line; do
  printf '%s\n' "$line" >>"$log"
  if [[ $line =~ ^\[\ *([0-9]+)%\] ]] && ((BASH_REMATCH[1] / 10 > step)); then
    step=$((BASH_REMATCH[1] / 10))
    echo "demo: build ${BASH_REMATCH[1]}%"
  fi
done < <(if cmake --build --preset default -j "$(nproc)" 2>&1; then echo "exit 0"; else echo "exit 1"; fi)
if [[ $(tail -n 1 "$log") != "exit 0" ]]; then
  echo "demo: the build failed:" >&2
  tail -n 40 "$log" >&2
  exit 1
fi
echo "demo: built"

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
run() {
  echo
  shown_line modhost run "$module" "$@"
  build/modhost run "$module" "$@"
}
# The same, with the picture of the selection before and after it.
views=build/views
rm -rf "$views" && mkdir -p "$views"
shown=0
run_viewed() {
  shown=$((shown + 1))
  local picture
  picture=$(printf '%s/%02d-%s.png' "$views" "$shown" "${1#KZ-R_}")
  run "$@" --view "$picture"
}

shown_line modhost list "$module"
build/modhost list "$module"
echo
shown_line modhost info "$object"
build/modhost info "$object"

run_viewed KZ-R_SelectEveryOtherPoly_Odd "$object" --select-polygons 0-11
run_viewed KZ-R_SelectEveryOtherPoly_Even "$object"
run_viewed KZ-R_SelectPolygonsOfPoints "$object" --select-polygons 13
run_viewed KZ-R_SelectPointsOfPolygons "$object" --select-points 0
run_viewed KZ-R_SelectWithSurface "$object" --select-polygons 0
run_viewed KZ-R_SelectWithPart "$object" --select-polygons 0
run_viewed KZ-R_SelectWithSelectionSet "$object" --select-points 1 --menu-choice Front
run_viewed KZ-R_SelectWithSelectionSet "$object" --select-points 1 --menu-choice "< All Sets >"
run KZ-R_AboutQuorlex --keys enter --png build/about.png

echo
echo "The About panel is in build/about.png."
echo "The selection before and after each command is in $views/ (one PNG each):"
ls "$views"
