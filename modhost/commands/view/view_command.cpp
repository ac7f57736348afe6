// `modhost view OBJECT`: the layer's four views with the selection given,
// as a PNG file.
#include "commands/view/view_command.h"

#include <filesystem>

#include "command_line/cli_error.h"
#include "command_line/command_line.h"
#include "command_line/help_text.h"
#include "inputs/object_input.h"
#include "output/output_file.h"
#include "selection/layer_choice.h"
#include "text/display_text.h"
#include "view_output/view_output.h"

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
  if (auto problem = checkOutputs({{"--png", *png}}, {*objectPath})) throw usageError(*problem);

  Object object = loadObjectFile(*objectPath, io.err);
  Layer& layer = object.layers[chooseLayer(object, objectPath, layerNumber)];
  applySelection(object, layer, line.value("select-points"), line.value("select-polygons"));
  view::ViewStyle style;
  style.shadeSurfaces = line.has("shade");
  view::ViewCaption caption;
  // The file's name only, so that the picture is the same wherever it runs.
  caption.title = std::filesystem::path(*objectPath).filename().string() + ", layer " +
                  std::to_string(layer.number);
  if (!layer.name.empty()) caption.title += " " + quotedForDisplay(layer.name);
  caption.detail = "Selected: " + std::to_string(layer.selectedPoints()) + " of " +
                   std::to_string(layer.pointCount()) + " points, " +
                   std::to_string(layer.selectedPolygons()) + " of " +
                   std::to_string(layer.polygonCount()) + " polygons";
  std::string chosen;
  for (const char* option : {"select-points", "select-polygons"})
    if (std::optional<std::string> list = line.value(option))
      chosen += (chosen.empty() ? "" : " ") + std::string("--") + option + " " + *list;
  if (!chosen.empty()) caption.detail += " (" + chosen + ")";
  Framebuffer image =
      drawing->captionedViews(view::LayerSource(layer), size.width, size.height, caption, style);
  writeViewPng(image, *png, "--png", {*objectPath});
  io.out << "Wrote the four views of layer " << layer.number << " of " << *objectPath << " ("
         << layer.selectedPoints() << " of " << layer.pointCount() << " points and "
         << layer.selectedPolygons() << " of " << layer.polygonCount() << " polygons selected) to "
         << *png << '\n';
  return kExitOk;
}

}  // namespace modhost::cli
