#!/usr/bin/env bash
# The main job: build the module and modhost, then show each command at work
# on the shipped example object, and render the About panel to about.png.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" >/dev/null

module=build/pluginServer.so
object=examples/tower.lwo
run() {
  echo
  echo "\$ modhost run $*"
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

echo "\$ modhost list $module"
build/modhost list "$module"
echo
echo "\$ modhost info $object"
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
