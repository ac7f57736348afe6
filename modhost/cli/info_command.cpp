// `modhost info OBJECT`: what the object holds, layer by layer.
#include <algorithm>

#include "cli/cli_error.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/display_text.h"
#include "cli/help_text.h"
#include "cli/json_writer.h"
#include "cli/object_input.h"
#include "cli/object_summary.h"

namespace modhost::cli {

namespace {

std::string listCounts(const std::vector<NamedCount>& counts, const char* unit, bool quote) {
  std::string text;
  for (const auto& [name, count] : counts) {
    if (!text.empty()) text += ", ";
    text +=
        (quote ? quotedForDisplay(name) : displayUtf8(name)) + " " + std::to_string(count) + unit;
  }
  return text;
}

void printTagCounts(std::ostream& out, const char* label, const std::vector<NamedCount>& counts,
                    std::size_t untagged, const char* without) {
  std::string text = listCounts(counts, "", true);
  if (untagged > 0 && !counts.empty())
    text += (text.empty() ? "" : ", ") + std::to_string(untagged) + " polygon" +
            (untagged == 1 ? "" : "s") + " without " + without;
  out << label << (text.empty() ? "none" : text) << '\n';
}

void printPlain(std::ostream& out, const std::string& path, const std::string& format,
                const std::vector<LayerSummary>& layers) {
  out << "File:   " << path << '\n';
  out << "Format: " << format << '\n';
  out << "Layers: " << layers.size() << '\n';
  for (const LayerSummary& layer : layers) {
    out << "\nLayer " << layer.number;
    if (!layer.name.empty()) out << ' ' << quotedForDisplay(layer.name);
    if (layer.parent) out << " (parent " << *layer.parent << ')';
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
      out << (i == 0 ? "" : "                  ") << displayUtf8(map.type) << ' '
          << quotedForDisplay(map.name) << " (dimension " << map.dimension << ", " << map.entries
          << (map.entries == 1 ? " entry" : " entries") << ")\n";
    }
    std::string sets = listCounts(layer.selectionSets, " points", true);
    out << "  Selection sets: " << (sets.empty() ? "none" : sets) << '\n';
  }
}

// Two byte strings can show as one name (Latin-1 and UTF-8 of the same
// letters); their counts are summed so that no key repeats.
void writeCounts(JsonWriter& json, const std::vector<NamedCount>& counts) {
  std::vector<NamedCount> shown;
  for (const auto& [name, count] : counts) {
    std::string display = displayUtf8(name);
    auto same = std::find_if(shown.begin(), shown.end(),
                             [&](const NamedCount& entry) { return entry.first == display; });
    if (same != shown.end())
      same->second += count;
    else
      shown.emplace_back(display, count);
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
    json.member("points", layer.points);
    json.key("polygons");
    writeCounts(json, layer.polygonTypes);
    json.key("surfaces");
    writeCounts(json, layer.surfaces);
    json.key("parts");
    writeCounts(json, layer.parts);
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

}  // namespace

int infoCommand(const std::vector<std::string>& args, Streams& io) {
  const CommandDoc& doc = commandDoc("info");
  CommandLine line = parseCommandLine(args, doc);
  if (line.help) {
    io.out << commandHelp(doc);
    return kExitOk;
  }
  requirePositionals(line, 1, 1, "info", doc.synopsis());
  const std::string& path = line.positionals[0];
  std::string format;
  Object object = loadObjectFile(path, io.err, &format);
  std::vector<LayerSummary> layers = summarize(object);
  if (line.has("json"))
    printJson(io.out, path, format, layers);
  else
    printPlain(io.out, path, format, layers);
  return kExitOk;
}

}  // namespace modhost::cli
