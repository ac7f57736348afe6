// The entry of `modhost view` in the command table.
#include "command_line/exit_codes.h"
#include "command_line/shared_options.h"
#include "commands/view/view_command.h"
#include "html_view/html_page.h"
#include "view/view_drawing.h"

namespace modhost::cli {

CommandDoc viewEntry() {
  CommandDoc doc;
  doc.name = "view";
  doc.summary =
      "draw a layer's selection in the four views of Modeler as a PNG, or as a 3D page in HTML";
  doc.arguments = {{"OBJECT", Completion::kObject}};
  doc.description =
      R"(Reads the LWO2 object, sets the selection of the layer and draws the layer
as Modeler lays out its viewports: Top, Perspective, Front and Right in a
2 x 2 grid, each framing the whole layer. Polygons are drawn as wireframe in
greys; the selected polygons are filled and outlined in yellow and the
selected points are yellow dots, so that yellow means selected. Polygons
smaller than a pixel or two are drawn as density, and a selected one always
shows; where small selected and unselected polygons share pixels, the share of
yellow pixels is the share selected there.)";
  if (html::pagesInThisBuild())
    doc.description += R"( With --html the same selection goes into one HTML page to open in
a browser: the layer in 3D with the four views as buttons, and what a click
picks.)";
  doc.options = {
      // Without pages, --png is the one output, so required as it always was.
      html::pagesInThisBuild()
          ? valued("png", "FILE", "the PNG file to write (this, --html or both)")
                .completing(Completion::kFile)
          : valued("png", "FILE", "the PNG file to write (required)")
                .completing(Completion::kFile)
                .require(),
      html::pagesInThisBuild()
          ? valued("html", "FILE",
                   "write an interactive page of the layer as one HTML file that needs no "
                   "server and no network: the layer in 3D, turned and zoomed with the mouse, "
                   "the four views as presets, the selection in yellow, and the index, surface, "
                   "part and sets of what a click picks")
                .completing(Completion::kFile)
          : valued("html", "FILE", "").absentBecause(html::kNoPagesMessage),
      sizeOption("size", "the picture's size in pixels; default {default}", view::kMinViewSide,
                 view::kMaxViewSide, "a width and a height in pixels")
          .byDefault(std::to_string(view::kDefaultViewWidth) + "x" +
                     std::to_string(view::kDefaultViewHeight)),
      flag("shade",
           "fill the unselected polygons with a grey for each surface, so that polygons of one "
           "surface look alike"),
      layerOption("the layer, by its number in the file (as `modhost info` shows it); default: the "
                  "first"),
      selectPointsOption("the points to show selected"),
      selectPolygonsOption(
          "the polygons to show selected",
          " Without the option the file's own selection is shown (none, for LWO2)."),
  };
  if (html::pagesInThisBuild()) doc.notes = "Give --png FILE, --html FILE or both.";
  doc.exitCodes = {{kExitOk, "written"},
                   {kExitUsage, "usage error (also when FILE cannot be written)"},
                   {kExitLoad, "the object cannot be read"}};
  doc.run = runView;
  if (!viewsInThisBuild()) doc.unavailable = kNoViewsMessage;
  return doc;
}

}  // namespace modhost::cli
