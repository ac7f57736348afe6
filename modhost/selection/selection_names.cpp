#include "selection/selection_names.h"

#include "command_line/suggestion.h"
#include "text/display_text.h"

namespace modhost::cli {

namespace {

constexpr std::size_t kNamesShown = 8;

struct Kind {
  const char* word;  // before the colon: "surface"
  const char* what;  // in messages: "surface", "selection set"
  FourCC code;       // kSurf, kPart or kPick
};

constexpr Kind kSurfaceKind{"surface", "surface", kSurf};
constexpr Kind kPartKind{"part", "part", kPart};
constexpr Kind kSetKind{"set", "selection set", kPick};

// A name as typed matches the bytes in the file or their UTF-8 display, so
// that a Latin-1 name can be typed on a UTF-8 terminal.
bool sameName(const std::string& stored, const std::string& typed) {
  return stored == typed || displayUtf8(stored) == typed;
}

// The names of `kind` that some element of `layer` carries, in the order
// the layer holds them, once each.
std::vector<std::string> namesIn(const Object& object, const Layer& layer, const Kind& kind) {
  std::vector<std::string> names;
  auto add = [&names](const std::string& name) {
    for (const std::string& known : names)
      if (known == name) return;
    names.push_back(name);
  };
  if (kind.code == kPick) {
    for (std::size_t m = 0; m < object.vertexMaps.size() && m < layer.maps.size(); ++m)
      if (object.vertexMaps[m].type == kPick && !layer.maps[m].empty())
        add(object.vertexMaps[m].name);
    return names;
  }
  const PolygonTagColumn* column = layer.tagColumn(kind.code);
  if (column == nullptr) return names;
  std::vector<bool> used(column->strings.size(), false);
  for (std::int32_t tag : column->tagOfPolygon)
    if (tag != PolygonTagColumn::kNoTag) used[std::size_t(tag)] = true;
  for (std::size_t s = 0; s < column->strings.size(); ++s)
    if (used[s]) add(column->strings[s]);
  return names;
}

// Marks the polygons of `layer` tagged `name`; false when there is none.
bool markPolygons(const Layer& layer, FourCC type, const std::string& name,
                  const std::function<void(std::size_t)>& mark) {
  const PolygonTagColumn* column = layer.tagColumn(type);
  if (column == nullptr) return false;
  std::vector<bool> matches(column->strings.size());
  for (std::size_t s = 0; s < column->strings.size(); ++s)
    matches[s] = sameName(column->strings[s], name);
  bool any = false;
  for (std::size_t i = 0; i < column->tagOfPolygon.size() && i < layer.polygonCount(); ++i) {
    std::int32_t tag = column->tagOfPolygon[i];
    if (tag != PolygonTagColumn::kNoTag && matches[std::size_t(tag)]) {
      mark(i);
      any = true;
    }
  }
  return any;
}

bool markSetPoints(const Object& object, const Layer& layer, const std::string& name,
                   std::span<std::uint8_t> chosen) {
  bool any = false;
  for (std::size_t m = 0; m < object.vertexMaps.size() && m < layer.maps.size(); ++m) {
    if (object.vertexMaps[m].type != kPick || !sameName(object.vertexMaps[m].name, name)) continue;
    for (std::uint32_t point : layer.maps[m].points())
      if (point < chosen.size()) {
        chosen[point] = 1;
        any = true;
      }
  }
  return any;
}

std::string quotedList(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size() && i < kNamesShown; ++i)
    text += (i == 0 ? "" : ", ") + quotedForDisplay(names[i]);
  if (names.size() > kNamesShown)
    text += " and " + std::to_string(names.size() - kNamesShown) + " more";
  return text;
}

// What to say when no element of the layer carries the name: the nearest of
// the layer's names, else the layer that has it or a name near it.
std::string unknownName(const Object& object, const Layer& layer, const Kind& kind,
                        const std::string& elements, const std::string& name) {
  std::vector<std::string> names = namesIn(object, layer, kind);
  std::vector<std::string> shown;
  for (const std::string& known : names) shown.push_back(displayUtf8(known));
  std::string message = "no " + elements + " of layer " + std::to_string(layer.number) +
                        " has the " + kind.what + " " + quotedForDisplay(name);
  std::optional<std::string> near = closestMatch(name, shown);
  if (near) message += " (did you mean " + quotedForDisplay(*near) + "?)";
  for (const Layer& other : object.layers) {
    if (&other == &layer) continue;
    std::vector<std::string> there;
    for (const std::string& known : namesIn(object, other, kind)) {
      if (sameName(known, name))
        return message + "; layer " + std::to_string(other.number) + " has it (--layer " +
               std::to_string(other.number) + ")";
      there.push_back(displayUtf8(known));
    }
    if (std::optional<std::string> elsewhere = closestMatch(name, there); elsewhere && !near)
      return message + "; layer " + std::to_string(other.number) + " has " +
             quotedForDisplay(*elsewhere) + " (--layer " + std::to_string(other.number) + ")";
  }
  if (names.empty()) return message + "; the layer has no " + kind.what + "s";
  return message + "; its " + kind.what + "s are " + quotedList(names) + " (see `modhost info`)";
}

std::string unknownKind(const std::string& word, const std::vector<const Kind*>& kinds,
                        const std::string& elements) {
  std::vector<std::string> words;
  std::string accepted;
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    words.emplace_back(kinds[i]->word);
    accepted += std::string(i == 0                  ? ""
                            : i + 1 == kinds.size() ? " or "
                                                    : ", ") +
                kinds[i]->word + ":NAME";
  }
  return "\"" + word + ":\" names nothing" + didYouMean(word, words) + "; " + elements +
         " are chosen by " + accepted;
}

const Kind* findKind(const std::string& word, const std::vector<const Kind*>& kinds) {
  for (const Kind* kind : kinds)
    if (word == kind->word) return kind;
  return nullptr;
}

}  // namespace

NamedItemResolver polygonNames(const Object& object, const Layer& layer) {
  return [&object, &layer](const std::string& word, const std::string& name,
                           std::span<std::uint8_t> chosen) -> std::optional<std::string> {
    static const std::vector<const Kind*> kinds = {&kSurfaceKind, &kPartKind};
    const Kind* kind = findKind(word, kinds);
    if (kind == nullptr) return unknownKind(word, kinds, "polygons");
    if (!markPolygons(layer, kind->code, name, [chosen](std::size_t i) { chosen[i] = 1; }))
      return unknownName(object, layer, *kind, "polygon", name);
    return std::nullopt;
  };
}

NamedItemResolver pointNames(const Object& object, const Layer& layer) {
  return [&object, &layer](const std::string& word, const std::string& name,
                           std::span<std::uint8_t> chosen) -> std::optional<std::string> {
    static const std::vector<const Kind*> kinds = {&kSetKind, &kSurfaceKind, &kPartKind};
    const Kind* kind = findKind(word, kinds);
    if (kind == nullptr) return unknownKind(word, kinds, "points");
    if (kind->code == kPick) {
      if (!markSetPoints(object, layer, name, chosen))
        return unknownName(object, layer, *kind, "point", name);
      return std::nullopt;
    }
    auto markPoints = [&](std::size_t polygon) {
      for (std::uint32_t point : layer.polygonPoints(polygon))
        if (point < chosen.size()) chosen[point] = 1;
    };
    if (!markPolygons(layer, kind->code, name, markPoints))
      return unknownName(object, layer, *kind, "polygon", name);
    return std::nullopt;
  };
}

}  // namespace modhost::cli
