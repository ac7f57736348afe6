// `modhost view OBJECT`: the layer's four views with the selection given,
// as a PNG file.
#include "commands/view/view_command.h"

#include <filesystem>

#include "command_line/cli_error.h"
#include "html_view/html_page.h"
#include "inputs/object_input.h"
#include "output/output_file.h"
#include "selection/layer_choice.h"
#include "text/display_text.h"
#include "view_output/view_output.h"

namespace modhost::cli {

int runView(const CommandLine& line, Streams& io) {
  const std::optional<std::string> png = line.value("png");
  const std::optional<std::string> html = line.value("html");
  // Worded as the parser words a required option left out.
  if (!png && !html)
    throw usageError(
        std::string(html::pagesInThisBuild() ? "--png FILE or --html FILE" : "--png FILE") +
        " is required; usage: modhost view OBJECT [options] (see `modhost view "
        "--help`)");
  const auto [width, height] = line.pair("size");
  std::optional<int> layerNumber;
  if (std::optional<long long> number = line.numberIfGiven("layer")) layerNumber = int(*number);
  std::unique_ptr<view::ViewDrawing> drawing;
  if (png) drawing = openViewDrawing("--png");
  std::optional<std::string> objectPath = line.positionals[0];
  std::vector<OutputRequest> outputs;
  if (png) outputs.push_back({"--png", *png});
  if (html) outputs.push_back({"--html", *html});
  if (auto problem = checkOutputs(outputs, {*objectPath})) throw usageError(*problem);

  Object object = loadObjectFile(*objectPath, io.err);
  Layer& layer = object.layers[chooseLayer(object, objectPath, layerNumber)];
  applySelection(object, layer, line.indexList("select-points"), line.indexList("select-polygons"));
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
  std::string selected = std::to_string(layer.selectedPoints()) + " of " +
                         std::to_string(layer.pointCount()) + " points and " +
                         std::to_string(layer.selectedPolygons()) + " of " +
                         std::to_string(layer.polygonCount()) + " polygons selected";
  if (png) {
    Framebuffer image =
        drawing->captionedViews(view::LayerSource(layer), int(width), int(height), caption, style);
    writeViewPng(image, *png, "--png", {*objectPath});
    io.out << "Wrote the four views of layer " << layer.number << " of " << *objectPath << " ("
           << selected << ") to " << *png << '\n';
  }
  if (html) {
    std::string error;
    if (!html::writePage(object, layer, {caption.title, caption.detail},
                         {html::currentSelection(layer, "selected", caption.detail)}, *html,
                         {*objectPath}, &error))
      throw usageError("--html " + *html + ": " + error);
    io.out << "Wrote the interactive page of layer " << layer.number << " of " << *objectPath
           << " (" << selected << ") to " << *html << '\n';
  }
  return kExitOk;
}

}  // namespace modhost::cli
