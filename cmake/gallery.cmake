cmake_minimum_required(VERSION 3.25)
# The gallery of the eight commands: for each, what it does, its button and
# server name, and a real run of it on the example object by modhost: the
# report it printed, the picture of the selection before and after
# (run --view) and the interactive page of the run (run --html), all in
# one folder with an index.html that links them. Runs as a script:
#
#   cmake -DMODHOST=modhost -DMODULE=pluginServer.so -DOBJECT=examples/tower.lwo
#         -DOUTPUT=build/gallery -P gallery.cmake
foreach(var MODHOST MODULE OBJECT OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "gallery.cmake needs -D${var}=...")
  endif()
endforeach()
file(REMOVE_RECURSE "${OUTPUT}")
file(MAKE_DIRECTORY "${OUTPUT}")
get_filename_component(object_dir "${OBJECT}" DIRECTORY)
get_filename_component(object_name "${OBJECT}" NAME)

# name|button|server|what it does|options of the run, comma-separated
set(commands
  "about|About Quorlex|KZ-R_AboutQuorlex|Shows the About panel, which Enter closes. The picture is the panel as modhost drew it, and the selection stays as it was.|--keys,enter"
  "odd|Select/Poly (Odd)|KZ-R_SelectEveryOtherPoly_Odd|Of the selected polygons (or all, when none is), keeps the 2nd, 4th, and so on.|--select-polygons,0-11"
  "even|Select/Poly (Even)|KZ-R_SelectEveryOtherPoly_Even|The same, keeping the 1st, 3rd, and so on: here with no polygon selected, so of all of them.|"
  "points-of-polygons|Select Points/Poly|KZ-R_SelectPolygonsOfPoints|Replaces the point selection by the points of the selected polygons (here the roof's).|--select-polygons,part:Roof"
  "polygons-of-points|Select Poly/Points|KZ-R_SelectPointsOfPolygons|Replaces the polygon selection by the polygons that touch a selected point (here point 0).|--select-points,0"
  "with-surface|Sel With Surf|KZ-R_SelectWithSurface|Adds every polygon that shares a surface with a selected polygon (here polygon 0, of the surface Brick).|--select-polygons,0"
  "with-part|Sel With Part|KZ-R_SelectWithPart|Adds every polygon that shares a part with a selected polygon (here the Concrete polygons).|--select-polygons,surface:Concrete"
  "with-set|Sel With Sel Set|KZ-R_SelectWithSelectionSet|Adds every point that shares a selection set with a selected point, a pop-up menu picking the set when there are several (here point 1, answered Front).|--select-points,1,--menu-choice,Front")

function(escape_html variable text)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  string(REPLACE "\"" "&quot;" text "${text}")
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()

set(sections "")
set(number 0)
foreach(entry IN LISTS commands)
  math(EXPR number "${number} + 1")
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 name)
  list(GET fields 1 button)
  list(GET fields 2 server)
  list(GET fields 3 sentence)
  # An entry without options ends in its "|", which no list keeps.
  set(options "")
  list(LENGTH fields field_count)
  if(field_count GREATER 4)
    list(GET fields 4 options)
    string(REPLACE "," ";" options "${options}")
  endif()
  set(stem "0${number}-${name}")
  set(outputs --view "${OUTPUT}/${stem}.png" --html "${OUTPUT}/${stem}.html")
  if(server STREQUAL "KZ-R_AboutQuorlex")
    set(outputs --png "${OUTPUT}/${stem}.png" --html "${OUTPUT}/${stem}.html")
  endif()
  # From the object's folder, so that the report names the file only.
  execute_process(
    COMMAND "${MODHOST}" run "${MODULE}" ${server} ${object_name} ${options} ${outputs}
    WORKING_DIRECTORY "${object_dir}"
    OUTPUT_VARIABLE report ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gallery: modhost run ${server} failed (${status}): ${errors}")
  endif()
  # The report's lines naming the files hold this build's paths: not shown.
  string(REGEX REPLACE "(Image|View|Page): +[^\n]*\n" "" report "${report}")
  set(shown_options "")
  foreach(option IN LISTS options)
    if(option MATCHES " ")
      set(option "\"${option}\"")
    endif()
    string(APPEND shown_options " ${option}")
  endforeach()
  escape_html(sentence "${sentence}")
  escape_html(report "${report}")
  escape_html(command_line "modhost run pluginServer ${server} ${object_name}${shown_options}")
  set(picture_text "The selection before (left) and after (right), in the four views")
  if(server STREQUAL "KZ-R_AboutQuorlex")
    set(picture_text "The About panel")
  endif()
  string(APPEND sections "<section id=\"${name}\">
<h2>${button} <code>${server}</code></h2>
<p>${sentence}</p>
<pre>$ ${command_line}
${report}</pre>
<p><a href=\"${stem}.html\">Open the run in 3D</a>: turn and zoom it with the mouse, the four views and the selection before and after at a click, and what a click picks.</p>
<a href=\"${stem}.png\"><img src=\"${stem}.png\" alt=\"${picture_text}\"></a>
<p class=\"caption\">${picture_text}, as modhost drew it.</p>
</section>
")
endforeach()

file(WRITE "${OUTPUT}/index.html" "<!DOCTYPE html>
<html lang=\"en\">
<head>
<meta charset=\"utf-8\">
<title>Quorlex: the eight commands at work</title>
<style>
body { margin: 0 auto; max-width: 1240px; padding: 12px 20px; background: #3a3a3a; color: #e8e8e8;
  font: 15px \"DejaVu Sans\", sans-serif; }
a { color: #ffde00; }
h2 { font-size: 18px; font-weight: normal; border-top: 1px solid #6c6c6c; padding-top: 14px; }
code, pre { font-family: \"DejaVu Sans Mono\", monospace; }
pre { background: #545454; padding: 8px; overflow: auto; font-size: 13px; }
img { max-width: 100%; border: 1px solid #6c6c6c; }
.caption { color: #c8c8c8; font-size: 13px; }
nav a { margin-right: 12px; }
</style>
</head>
<body>
<h1>Quorlex: the eight commands at work</h1>
<p>Each command ran once on the example object, ${object_name}, through modhost, which
printed the report shown and drew the pictures; selected polygons and points are yellow.
The 3D pages need no server and no network: open them in any browser with WebGL.</p>
<nav><a href=\"#about\">About</a><a href=\"#odd\">Odd</a><a href=\"#even\">Even</a>
<a href=\"#points-of-polygons\">Points/Poly</a><a href=\"#polygons-of-points\">Poly/Points</a>
<a href=\"#with-surface\">Surface</a><a href=\"#with-part\">Part</a><a href=\"#with-set\">Sel Set</a></nav>
${sections}</body>
</html>
")
