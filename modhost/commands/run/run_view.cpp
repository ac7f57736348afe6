#include "commands/run/run_view.h"

#include <filesystem>

#include "text/display_text.h"
#include "view/view_layout.h"
#include "view_output/view_output.h"

namespace modhost::cli {

namespace {

std::string counted(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string selectionText(const char* when, const SelectionFlags& selection) {
  return std::string(when) + ": " + counted(countSelected(selection.points), "point", "points") +
         ", " + counted(countSelected(selection.polygons), "polygon", "polygons") + " selected";
}

}  // namespace

RunView::RunView(const Layer& layer, std::string path, std::vector<std::string> inputs)
    : drawing_(openViewDrawing("--view")), path_(std::move(path)), inputs_(std::move(inputs)) {
  before_ =
      drawing_->fourViews(view::LayerSource(layer), view::kPairSideWidth, view::kPairSideHeight);
}

void RunView::finish(const Layer& layer, const RunOutcome& outcome) const {
  Framebuffer after =
      drawing_->fourViews(view::LayerSource(layer), view::kPairSideWidth, view::kPairSideHeight);
  view::BeforeAfterCaption caption;
  caption.title = outcome.server;
  // The file's name only, so that the picture is the same wherever it runs.
  if (outcome.objectPath)
    caption.title += " on " + std::filesystem::path(*outcome.objectPath).filename().string();
  caption.title += ", layer " + std::to_string(outcome.layerNumber);
  if (!outcome.layerName.empty()) caption.title += " " + quotedForDisplay(outcome.layerName);
  // Runs of one server that differ only in the menu's answer look alike.
  for (const MenuShown& menu : outcome.activation.menus)
    caption.title += ", menu: " + (menu.choice >= 0 && std::size_t(menu.choice) < menu.items.size()
                                       ? quotedForDisplay(menu.items[std::size_t(menu.choice)])
                                       : std::string("no choice"));
  caption.before = selectionText("Before", outcome.before.flags());
  caption.after = selectionText("After", outcome.after);
  writeViewPng(drawing_->beforeAfter(before_, after, caption), path_, "--view", inputs_);
}

}  // namespace modhost::cli
