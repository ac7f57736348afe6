// `modhost view OBJECT`: the layer's four views with the selection given,
// as a PNG file.
#include <charconv>

#include "cli/cli_error.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/help_text.h"
#include "cli/layer_choice.h"
#include "cli/object_input.h"
#include "cli/view_output.h"
#include "output/output_file.h"

namespace modhost::cli {

namespace {

int layerNumberOption(const std::string& text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    throw usageError(
        "--layer \"" + text +
        "\" is not a whole number; give the layer's number as `modhost info` shows it");
  return value;
}

}  // namespace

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
  std::optional<int> layerNumber;
  if (line.has("layer")) layerNumber = layerNumberOption(*line.value("layer"));
  std::unique_ptr<view::ViewDrawing> drawing = openViewDrawing("--png");
  std::optional<std::string> objectPath = line.positionals[0];
  if (auto problem = checkOutputs({{"--png", *png}}, {*objectPath})) throw usageError(*problem);

  Object object = loadObjectFile(*objectPath, io.err);
  Layer& layer = object.layers[chooseLayer(object, objectPath, layerNumber)];
  applySelection(layer, line.value("select-points"), line.value("select-polygons"));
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
