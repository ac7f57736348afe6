#include "commands/info/element_list.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "text/display_text.h"

namespace modhost::cli {

namespace {

constexpr const char* kNone = "-";

// The most columns a name takes in a line: ordinary names fit, and one long
// name cannot widen every row of a million (--json has it whole).
constexpr std::size_t kNameColumns = 40;

// A name as a line shows it: quoted and cut, or whole for JSON.
std::string shownName(const std::string& name, bool quoted) {
  return quoted ? quotedForColumns(name, kNameColumns) : displayUtf8(name);
}

void pad(std::string& line, const std::string& cell, std::size_t width, bool right) {
  const std::size_t shown = displayColumns(cell);
  std::size_t fill = width > shown ? width - shown : 0;
  if (right) line.append(fill, ' ');
  line += cell;
  if (!right) line.append(fill, ' ');
}

std::string numberText(float value) {
  char text[32];
  std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
  return std::string(text, written.ptr);
}

// One tag column's strings as shown, by string index; kNoTag is kNone.
struct TagNames {
  TagNames(const Layer& layer, FourCC type, bool quoted) : column(layer.tagColumn(type)) {
    if (column == nullptr) return;
    for (const std::string& name : column->strings) shown.push_back(shownName(name, quoted));
  }
  const std::string* of(std::size_t polygon) const {
    if (column == nullptr || polygon >= column->tagOfPolygon.size()) return nullptr;
    std::int32_t tag = column->tagOfPolygon[polygon];
    return tag == PolygonTagColumn::kNoTag ? nullptr : &shown[std::size_t(tag)];
  }
  std::size_t widest() const {
    std::size_t width = 1;
    for (const std::string& name : shown) width = std::max(width, displayColumns(name));
    return width;
  }
  const PolygonTagColumn* column;
  std::vector<std::string> shown;
};

// The selection sets of the layer, for a walk over its points in order.
class SetWalk {
 public:
  SetWalk(const Object& object, const Layer& layer, bool quoted) {
    for (std::size_t m = 0; m < object.vertexMaps.size() && m < layer.maps.size(); ++m)
      if (object.vertexMaps[m].type == kPick && !layer.maps[m].empty())
        sets_.push_back({&layer.maps[m], shownName(object.vertexMaps[m].name, quoted)});
  }
  // The sets holding `point`, which must not be below the last one asked.
  template <typename Each>
  void forEachSetOf(std::uint32_t point, Each each) {
    for (Set& set : sets_)
      if (set.values->entryOf(point, set.hint) != VertexMapValues::kNoEntry) each(set.name);
  }

 private:
  struct Set {
    const VertexMapValues* values;
    std::string name;
    std::size_t hint = 0;
  };
  std::vector<Set> sets_;
};

// Lines go out in blocks: a million of them one at a time cost more than
// the listing.
class LineBuffer {
 public:
  explicit LineBuffer(std::ostream& out) : out_(out) {}
  ~LineBuffer() { flush(); }
  void add(std::string& line) {
    text_ += line;
    text_ += '\n';
    line.clear();
    if (text_.size() > (1u << 16)) flush();
  }
  void flush() {
    out_.write(text_.data(), std::streamsize(text_.size()));
    text_.clear();
  }

 private:
  std::ostream& out_;
  std::string text_;
};

std::size_t digits(std::size_t value) { return std::to_string(value).size(); }

void printPolygons(std::ostream& out, const Layer& layer) {
  TagNames surfaces(layer, kSurf, true), parts(layer, kPart, true);
  std::size_t mostPoints = 0;
  for (std::size_t i = 0; i < layer.polygonCount(); ++i)
    mostPoints = std::max(mostPoints, layer.polygonPoints(i).size());
  const std::size_t indexWidth = std::max<std::size_t>(5, digits(layer.polygonCount()));
  const std::size_t pointsWidth = std::max<std::size_t>(6, digits(mostPoints));
  const std::size_t surfaceWidth = std::max<std::size_t>(7, surfaces.widest());
  LineBuffer lines(out);
  std::string line;
  auto row = [&](const std::string& index, const std::string& type, const std::string& points,
                 const std::string& selected, const std::string& surface, const std::string& part) {
    line += "  ";
    pad(line, index, indexWidth, true);
    line += "  ";
    pad(line, type, 4, false);
    line += "  ";
    pad(line, points, pointsWidth, true);
    line += "  ";
    pad(line, selected, 8, false);
    line += "  ";
    pad(line, surface, surfaceWidth, false);
    line += "  ";
    line += part;
    lines.add(line);
  };
  row("index", "type", "points", "selected", "surface", "part");
  for (std::size_t i = 0; i < layer.polygonCount(); ++i) {
    const std::string* surface = surfaces.of(i);
    const std::string* part = parts.of(i);
    row(std::to_string(i), codeForDisplay(fourCCText(layer.polygonType(i))),
        std::to_string(layer.polygonPoints(i).size()), layer.polygonSelected(i) ? "yes" : "no",
        surface ? *surface : kNone, part ? *part : kNone);
  }
}

void printPoints(std::ostream& out, const Object& object, const Layer& layer) {
  SetWalk sets(object, layer, true);
  const std::size_t indexWidth = std::max<std::size_t>(5, digits(layer.pointCount()));
  constexpr std::size_t kNumberWidth = 12;
  LineBuffer lines(out);
  std::string line;
  auto row = [&](const std::string& index, const std::string& selected,
                 const std::array<std::string, 3>& position, const std::string& setNames) {
    line += "  ";
    pad(line, index, indexWidth, true);
    line += "  ";
    pad(line, selected, 8, false);
    for (const std::string& coordinate : position) {
      line += "  ";
      pad(line, coordinate, kNumberWidth, true);
    }
    line += "  ";
    line += setNames;
    lines.add(line);
  };
  row("index", "selected", {"x", "y", "z"}, "sets");
  std::string setNames;
  for (std::size_t i = 0; i < layer.pointCount(); ++i) {
    setNames.clear();
    sets.forEachSetOf(std::uint32_t(i), [&setNames](const std::string& name) {
      setNames += (setNames.empty() ? "" : ", ") + name;
    });
    const Position& p = layer.position(i);
    row(std::to_string(i), layer.pointSelected(i) ? "yes" : "no",
        {numberText(p[0]), numberText(p[1]), numberText(p[2])},
        setNames.empty() ? kNone : setNames);
  }
}

void writeTag(JsonWriter& json, const char* key, const std::string* name) {
  json.key(key);
  if (name)
    json.value(*name);
  else
    json.null();
}

}  // namespace

void printElementList(std::ostream& out, const Object& object, const Layer& layer,
                      ElementKind kind) {
  if (kind == ElementKind::kPolygons)
    printPolygons(out, layer);
  else
    printPoints(out, object, layer);
}

void writeElementList(JsonWriter& json, const Object& object, const Layer& layer,
                      ElementKind kind) {
  json.beginArray();
  if (kind == ElementKind::kPolygons) {
    TagNames surfaces(layer, kSurf, false), parts(layer, kPart, false);
    for (std::size_t i = 0; i < layer.polygonCount(); ++i) {
      json.beginObject();
      json.member("index", i);
      json.member("type", displayUtf8(fourCCText(layer.polygonType(i))));
      json.member("points", layer.polygonPoints(i).size());
      json.member("selected", layer.polygonSelected(i));
      writeTag(json, "surface", surfaces.of(i));
      writeTag(json, "part", parts.of(i));
      json.endObject();
    }
  } else {
    SetWalk sets(object, layer, false);
    for (std::size_t i = 0; i < layer.pointCount(); ++i) {
      json.beginObject();
      json.member("index", i);
      json.member("selected", layer.pointSelected(i));
      json.key("position").beginArray();
      for (float coordinate : layer.position(i)) json.value(coordinate);
      json.endArray();
      json.key("sets").beginArray();
      sets.forEachSetOf(std::uint32_t(i), [&json](const std::string& name) { json.value(name); });
      json.endArray();
      json.endObject();
    }
  }
  json.endArray();
}

}  // namespace modhost::cli
