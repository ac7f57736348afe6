// `modhost info OBJECT`: what the object holds, layer by layer.
#include "commands/info/info_command.h"

#include <algorithm>
#include <unordered_map>

#include "command_line/cli_error.h"
#include "command_line/command_line.h"
#include "command_line/suggestion.h"
#include "commands/info/element_list.h"
#include "commands/info/object_summary.h"
#include "console/json_writer.h"
#include "inputs/object_input.h"
#include "selection/layer_choice.h"
#include "text/display_text.h"

namespace modhost::cli {

namespace {

// "1 point", "4 points"; an empty unit gives the bare number.
std::string counted(std::size_t count, const std::string& unit) {
  if (unit.empty()) return std::to_string(count);
  return std::to_string(count) + " " + unit + (count == 1 ? "" : "s");
}

// Names in quotes, or (`quote` false) codes such as polygon types.
std::string listCounts(const std::vector<NamedCount>& counts, const std::string& unit, bool quote) {
  std::string text;
  for (const auto& [name, count] : counts) {
    if (!text.empty()) text += ", ";
    text += (quote ? quotedForDisplay(name) : codeForDisplay(name)) + " " + counted(count, unit);
  }
  return text;
}

void printTagCounts(std::ostream& out, const char* label, const std::vector<NamedCount>& counts,
                    std::size_t untagged, const char* without) {
  std::string text = listCounts(counts, "", true);
  if (untagged > 0 && !counts.empty())
    text += (text.empty() ? "" : ", ") + counted(untagged, "polygon") + " without " + without;
  out << label << (text.empty() ? "none" : text) << '\n';
}

void printPlain(std::ostream& out, const std::string& path, const std::string& format,
                const std::vector<LayerSummary>& layers) {
  out << "File:   " << path << '\n';
  out << "Format: " << format << '\n';
  std::size_t hidden = std::count_if(layers.begin(), layers.end(),
                                     [](const LayerSummary& layer) { return layer.hidden; });
  out << "Layers: " << layers.size();
  if (hidden > 0) out << " (" << hidden << " hidden)";
  out << '\n';
  for (const LayerSummary& layer : layers) {
    out << "\nLayer " << layer.number;
    if (!layer.name.empty()) out << ' ' << quotedForDisplay(layer.name);
    std::vector<std::string> remarks;
    if (layer.parent) remarks.push_back("parent " + std::to_string(*layer.parent));
    if (layer.hidden) remarks.push_back("hidden");
    for (std::size_t i = 0; i < remarks.size(); ++i)
      out << (i == 0 ? " (" : ", ") << remarks[i] << (i + 1 == remarks.size() ? ")" : "");
    out << '\n';
    out << "  Points:         " << layer.points << '\n';
    out << "  Polygons:       " << layer.polygons;
    if (!layer.polygonTypes.empty())
      out << " (" << listCounts(layer.polygonTypes, "", false) << ')';
    out << '\n';
    printTagCounts(out, "  Surfaces:       ", layer.surfaces, layer.withoutSurface, "a surface");
    printTagCounts(out, "  Parts:          ", layer.parts, layer.withoutPart, "a part");
    out << "  Vertex maps:    ";
    if (layer.vertexMaps.empty()) out << "none\n";
    for (std::size_t i = 0; i < layer.vertexMaps.size(); ++i) {
      const VertexMapSummary& map = layer.vertexMaps[i];
      out << (i == 0 ? "" : "                  ") << codeForDisplay(map.type) << ' '
          << quotedForDisplay(map.name) << " (dimension " << map.dimension << ", " << map.entries
          << (map.entries == 1 ? " entry" : " entries") << ")\n";
    }
    // Written as it goes: the list may be as long as the file.
    out << "  Selection sets: ";
    if (layer.selectionSets.empty()) out << "none";
    for (std::size_t i = 0; i < layer.selectionSets.size(); ++i) {
      const auto& [name, count] = layer.selectionSets[i];
      out << (i == 0 ? "" : ", ") << quotedForDisplay(name) << ' ' << counted(count, "point");
    }
    out << '\n';
  }
}

// Two byte strings can show as one name (Latin-1 and UTF-8 of the same
// letters); their counts are summed so that no key repeats.
// Hashed: an object may hold hundreds of thousands of sets.
template <typename Name>
void writeCounts(JsonWriter& json, const std::vector<std::pair<Name, std::size_t>>& counts) {
  std::vector<NamedCount> shown;
  shown.reserve(counts.size());
  std::unordered_map<std::string, std::size_t> shownAt;
  for (const auto& [name, count] : counts) {
    std::string display = displayUtf8(name);
    auto [at, added] = shownAt.emplace(display, shown.size());
    if (added)
      shown.emplace_back(std::move(display), count);
    else
      shown[at->second].second += count;
  }
  json.beginObject();
  for (const auto& [name, count] : shown) json.member(name, count);
  json.endObject();
}

void printJson(std::ostream& out, const std::string& path, const std::string& format,
               const std::vector<LayerSummary>& layers) {
  JsonWriter json(out);
  json.beginObject();
  json.member("file", displayUtf8(path));
  json.member("format", format);
  json.key("layers").beginArray();
  for (const LayerSummary& layer : layers) {
    json.beginObject();
    json.member("number", layer.number);
    json.member("name", displayUtf8(layer.name));
    json.key("parent");
    if (layer.parent)
      json.value(*layer.parent);
    else
      json.null();
    json.member("hidden", layer.hidden);
    json.member("points", layer.points);
    json.member("polygonCount", layer.polygons);
    json.key("polygons");
    writeCounts(json, layer.polygonTypes);
    json.key("surfaces");
    writeCounts(json, layer.surfaces);
    json.member("withoutSurface", layer.withoutSurface);
    json.key("parts");
    writeCounts(json, layer.parts);
    json.member("withoutPart", layer.withoutPart);
    json.key("vertexMaps").beginArray();
    for (const VertexMapSummary& map : layer.vertexMaps) {
      json.beginObject();
      json.member("type", displayUtf8(map.type));
      json.member("name", displayUtf8(map.name));
      json.member("dimension", map.dimension);
      json.member("entries", map.entries);
      json.endObject();
    }
    json.endArray();
    json.key("selectionSets");
    writeCounts(json, layer.selectionSets);
    json.endObject();
  }
  json.endArray();
  json.endObject();
}

ElementKind listOption(const std::string& text) {
  if (text == "polygons") return ElementKind::kPolygons;
  if (text == "points") return ElementKind::kPoints;
  throw usageError("--list \"" + text + "\" lists nothing" +
                   didYouMean(text, {"polygons", "points"}) + "; give polygons or points");
}

void printListing(std::ostream& out, const std::string& path, const std::string& format,
                  const Object& object, const std::vector<const Layer*>& layers, ElementKind kind,
                  bool asJson) {
  const char* elements = kind == ElementKind::kPolygons ? "polygons" : "points";
  if (asJson) {
    JsonWriter json(out);
    json.beginObject();
    json.member("file", displayUtf8(path));
    json.member("format", format);
    json.key("layers").beginArray();
    for (const Layer* layer : layers) {
      json.beginObject();
      json.member("number", layer->number);
      json.member("name", displayUtf8(layer->name));
      json.key(elements);
      writeElementList(json, object, *layer, kind);
      json.endObject();
    }
    json.endArray();
    json.endObject();
    return;
  }
  out << "File:   " << path << '\n';
  out << "Format: " << format << '\n';
  for (const Layer* layer : layers) {
    std::size_t count =
        kind == ElementKind::kPolygons ? layer->polygonCount() : layer->pointCount();
    out << "\nLayer " << layer->number;
    if (!layer->name.empty()) out << ' ' << quotedForDisplay(layer->name);
    const char* one = kind == ElementKind::kPolygons ? "polygon" : "point";
    out << ", " << count << ' ' << (count == 1 ? one : elements) << '\n';
    printElementList(out, object, *layer, kind);
  }
}

}  // namespace

int runInfo(const CommandLine& line, Streams& io) {
  const std::string& path = line.positionals[0];
  std::optional<ElementKind> list;
  if (line.has("list")) list = listOption(*line.value("list"));
  std::optional<int> layerNumber;
  if (std::optional<long long> number = line.numberIfGiven("layer")) layerNumber = int(*number);
  std::string format;
  Object object = loadObjectFile(path, io.err, &format);
  std::optional<std::string> objectPath = path;
  if (layerNumber || line.has("select-points") || line.has("select-polygons")) {
    Layer& chosen = object.layers[chooseLayer(object, objectPath, layerNumber)];
    applySelection(object, chosen, line.indexList("select-points"),
                   line.indexList("select-polygons"));
  }
  std::vector<const Layer*> shown;
  for (const Layer& layer : object.layers)
    if (!layerNumber || layer.number == *layerNumber) shown.push_back(&layer);
  if (list) {
    printListing(io.out, path, format, object, shown, *list, line.has("json"));
    return kExitOk;
  }
  std::vector<LayerSummary> layers = summarize(object);
  if (layerNumber)
    std::erase_if(layers, [&](const LayerSummary& layer) { return layer.number != *layerNumber; });
  if (line.has("json"))
    printJson(io.out, path, format, layers);
  else
    printPlain(io.out, path, format, layers);
  return kExitOk;
}

}  // namespace modhost::cli
