#include "commands/run/menu_answers.h"
#include "commands/run/run_outcome.h"
#include "console/json_writer.h"
#include "text/display_text.h"

namespace modhost::cli {

namespace {

constexpr std::size_t kMaxRanges = 12;

void printChange(std::ostream& out, const char* label, std::span<const std::uint8_t> before,
                 std::span<const std::uint8_t> after) {
  const std::size_t was = countSelected(before), now = countSelected(after);
  const std::size_t added = countOnlyIn(after, before);  // and so now - added were kept
  out << label << was << " selected -> " << now << " (+" << added << " -" << was - (now - added)
      << ")";
  if (now > 0) out << ", now " << compactRanges(after, kMaxRanges);
  out << '\n';
}

void writeIndices(JsonWriter& json, std::span<const std::uint8_t> flags) {
  json.beginArray();
  for (std::size_t index = 0; index < flags.size(); ++index)
    if (flags[index] != 0) json.value(index);
  json.endArray();
}

void writeSelection(JsonWriter& json, const SelectionFlags& selection) {
  json.beginObject();
  json.key("points");
  writeIndices(json, selection.points);
  json.key("polygons");
  writeIndices(json, selection.polygons);
  json.endObject();
}

}  // namespace

void printRunPlain(std::ostream& out, const RunOutcome& outcome) {
  const Activation& activation = outcome.activation;
  out << "Server:   " << lineForDisplay(outcome.server) << " ("
      << lineForDisplay(outcome.serverClass) << ", version " << outcome.version
      << (outcome.local ? "" : ", no local record") << ")\n";
  out << "Object:   "
      << (outcome.objectPath ? *outcome.objectPath : "an empty object (no OBJECT given)")
      << ", layer " << outcome.layerNumber;
  if (!outcome.layerName.empty()) out << ' ' << quotedForDisplay(outcome.layerName);
  out << '\n';
  out << "Result:   " << activation.result << '\n';
  printChange(out, "Points:   ", outcome.before.points, outcome.after.points);
  printChange(out, "Polygons: ", outcome.before.polygons, outcome.after.polygons);
  for (const MenuShown& menu : activation.menus) {
    out << "Menu:     " << (menu.title.empty() ? "(no title)" : quotedForDisplay(menu.title))
        << ": " << describeMenuItems(menu.items) << " -> ";
    if (menu.choice >= 0 && std::size_t(menu.choice) < menu.items.size())
      out << menu.choice << ' ' << quotedForDisplay(menu.items[std::size_t(menu.choice)]) << '\n';
    else
      out << (menu.choice == -1 ? "none" : std::to_string(menu.choice)) << '\n';
  }
  for (const PanelShown& panel : activation.panels)
    out << "Panel:    " << quotedForDisplay(panel.title) << " at " << panel.x << ',' << panel.y
        << ", " << panel.width << 'x' << panel.height << '\n';
  if (outcome.png) out << "Image:    " << *outcome.png << '\n';
  if (outcome.view) out << "View:     " << *outcome.view << '\n';
  if (outcome.html) out << "Page:     " << *outcome.html << '\n';
  out << "Edits:    ";
  if (activation.editErrors.empty()) {
    out << "none\n";
  } else {
    out << activation.editErrors.size() << ", ended with ";
    for (std::size_t i = 0; i < activation.editErrors.size(); ++i)
      out << (i > 0 ? ", " : "") << activation.editErrors[i];
    out << '\n';
  }
  if (activation.faults.empty()) out << "Faults:   none\n";
  for (const std::string& fault : activation.faults) out << "Fault:    " << fault << '\n';
}

void printRunJson(std::ostream& out, const RunOutcome& outcome) {
  const Activation& activation = outcome.activation;
  JsonWriter json(out);
  json.beginObject();
  json.member("server", displayUtf8(outcome.server));
  json.member("class", displayUtf8(outcome.serverClass));
  json.member("version", outcome.version);
  json.member("local", outcome.local);
  json.key("object");
  if (outcome.objectPath)
    json.value(*outcome.objectPath);
  else
    json.null();
  json.member("layer", outcome.layerNumber);
  json.member("result", activation.result);
  json.key("before");
  writeSelection(json, outcome.before.flags());
  json.key("after");
  writeSelection(json, outcome.after);
  json.key("menus").beginArray();
  for (const MenuShown& menu : activation.menus) {
    json.beginObject();
    json.member("title", displayUtf8(menu.title));
    json.key("items").beginArray();
    for (const std::string& item : menu.items) json.value(displayUtf8(item));
    json.endArray();
    json.member("choice", menu.choice);
    json.endObject();
  }
  json.endArray();
  json.key("panels").beginArray();
  for (const PanelShown& panel : activation.panels) {
    json.beginObject();
    json.member("title", displayUtf8(panel.title));
    json.member("x", panel.x).member("y", panel.y);
    json.member("width", panel.width).member("height", panel.height);
    json.endObject();
  }
  json.endArray();
  if (outcome.png) json.member("png", displayUtf8(*outcome.png));
  if (outcome.view) json.member("view", displayUtf8(*outcome.view));
  if (outcome.html) json.member("html", displayUtf8(*outcome.html));
  json.key("edits").beginArray();
  for (int error : activation.editErrors) json.beginObject().member("error", error).endObject();
  json.endArray();
  json.key("faults").beginArray();
  for (const std::string& fault : activation.faults) json.value(displayUtf8(fault));
  json.endArray();
  json.endObject();
}

}  // namespace modhost::cli
