#include "commands/run/run_page.h"

#include <filesystem>

#include "command_line/cli_error.h"
#include "text/display_text.h"

namespace modhost::cli {

namespace {

std::string counted(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string selectionText(const SelectionFlags& selection) {
  return counted(countSelected(selection.points), "point", "points") + ", " +
         counted(countSelected(selection.polygons), "polygon", "polygons") + " selected";
}

}  // namespace

RunPage::RunPage(const Object& object, const Layer& layer, std::string path,
                 std::vector<std::string> inputs)
    : object_(object),
      path_(std::move(path)),
      inputs_(std::move(inputs)),
      before_(html::currentSelection(layer, "before", "")) {}

void RunPage::finish(const Layer& layer, const RunOutcome& outcome) const {
  html::PageText text;
  text.title = outcome.server;
  // The file's name only, so that the page is the same wherever it runs.
  if (outcome.objectPath)
    text.title += " on " + std::filesystem::path(*outcome.objectPath).filename().string();
  text.title += ", layer " + std::to_string(outcome.layerNumber);
  if (!outcome.layerName.empty()) text.title += " " + quotedForDisplay(outcome.layerName);
  for (const MenuShown& menu : outcome.activation.menus)
    text.title += ", menu: " + (menu.choice >= 0 && std::size_t(menu.choice) < menu.items.size()
                                    ? quotedForDisplay(menu.items[std::size_t(menu.choice)])
                                    : std::string("no choice"));
  text.detail = "Result " + std::to_string(outcome.activation.result) +
                ". Before: " + selectionText(outcome.before.flags()) +
                "; after: " + selectionText(outcome.after) + ".";
  html::PageState before = before_;
  before.label = "Before: " + selectionText(outcome.before.flags());
  html::PageState after =
      html::currentSelection(layer, "after", "After: " + selectionText(outcome.after));
  std::string error;
  if (!html::writePage(object_, layer, text, {before, after}, path_, inputs_, &error))
    throw usageError("--html " + path_ + ": " + error);
}

}  // namespace modhost::cli
