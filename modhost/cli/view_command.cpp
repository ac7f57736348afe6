// `modhost view OBJECT`: the layer's four views with the selection given,
// as a PNG file.
#include "cli/cli_error.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/help_text.h"
#include "cli/layer_choice.h"
#include "cli/object_input.h"
#include "cli/view_output.h"

namespace modhost::cli {

int viewCommand(const std::vector<std::string>& args, Streams& io) {
  const CommandDoc& doc = commandDoc("view");
  CommandLine line = parseCommandLine(args, doc);
  if (line.help) {
    io.out << commandHelp(doc);
    return kExitOk;
  }
  requirePositionals(line, 1, 1, "view", doc.synopsis());
  std::optional<std::string> png = line.value("png");
  if (!png)
    throw usageError("view needs --png FILE, the picture to write; usage: " + doc.synopsis());
  ViewSize size = line.has("size") ? parseViewSize(*line.value("size")) : ViewSize{};
  std::optional<int> layerNumber = layerOption(line);
  std::unique_ptr<view::ViewDrawing> drawing = openViewDrawing("--png");
  std::optional<std::string> objectPath = line.positionals[0];
  checkViewPath(*png, "--png", {*objectPath});

  Object object = loadObjectFile(*objectPath, io.err);
  Layer& layer = object.layers[chooseLayer(object, objectPath, layerNumber)];
  applySelection(object, layer, line.value("select-points"), line.value("select-polygons"));
  view::ViewStyle style;
  style.shadeSurfaces = line.has("shade");
  Framebuffer image = drawing->fourViews(view::LayerSource(layer), size.width, size.height, style);
  writeViewPng(image, *png, "--png", {*objectPath});
  io.out << "Wrote the four views of layer " << layer.number << " of " << *objectPath << " ("
         << layer.selectedPoints() << " of " << layer.pointCount() << " points and "
         << layer.selectedPolygons() << " of " << layer.polygonCount() << " polygons selected) to "
         << *png << '\n';
  return kExitOk;
}

}  // namespace modhost::cli
