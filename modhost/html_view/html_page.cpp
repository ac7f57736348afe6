#include "html_view/html_page.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "html_view/page_assets.h"
#include "output/output_file.h"

namespace modhost::html {

bool pagesInThisBuild() { return kThreeScript_SIZE > 0; }
const char* const kNoPagesMessage =
    "this modhost was built without three.js (Debian's package libjs-three, "
    "/usr/share/javascript/three/three.min.js), which the page carries: install it "
    "(scripts/install-deps.sh) and build modhost again";

PageState currentSelection(const Layer& layer, std::string name, std::string label) {
  PageState state{std::move(name), std::move(label), {}, {}};
  state.points.assign(layer.pointSelection().begin(), layer.pointSelection().end());
  state.polygons.assign(layer.polygonSelection().begin(), layer.polygonSelection().end());
  return state;
}

namespace {

// Text inside HTML and inside a JSON string alike: every character that
// could end the element or the string escaped, UTF-8 kept.
std::string escapedHtml(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// A JSON string that may sit in a <script> element: '<', '>' and '&' as
// \u escapes, so that no "</script>" can end it.
std::string jsonString(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7F || c == '<' || c == '>' || c == '&') {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string jsonList(const std::vector<std::string>& items) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + jsonString(items[i]);
  return out + "]";
}

class PageWriter {
 public:
  explicit PageWriter(OutputFile& file) : file_(file) {}

  void text(std::string_view text) {
    if (ok_ && !file_.write(text.data(), text.size(), &error_)) ok_ = false;
  }

  // A block of bytes as base64 in a <script> element the page decodes.
  void block(const std::string& name, const void* data, std::size_t size) {
    text("<script type=\"application/octet-stream\" id=\"data-" + name + "\">");
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::string out;
    constexpr std::size_t kChunk = 3 * 16384;
    for (std::size_t at = 0; at < size; at += kChunk) {
      std::size_t end = std::min(size, at + kChunk);
      out.clear();
      for (std::size_t i = at; i < end; i += 3) {
        unsigned value = unsigned(bytes[i]) << 16;
        if (i + 1 < end) value |= unsigned(bytes[i + 1]) << 8;
        if (i + 2 < end) value |= bytes[i + 2];
        out += kDigits[(value >> 18) & 63];
        out += kDigits[(value >> 12) & 63];
        out += i + 1 < end ? kDigits[(value >> 6) & 63] : '=';
        out += i + 2 < end ? kDigits[value & 63] : '=';
      }
      text(out);
    }
    text("</script>\n");
  }
  template <typename T>
  void block(const std::string& name, std::span<const T> values) {
    block(name, values.data(), values.size_bytes());
  }

  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }

 private:
  OutputFile& file_;
  bool ok_ = true;
  std::string error_;
};

// The tags of `type` on every polygon as indices into `names` (-1: none).
std::vector<std::int32_t> tagIndices(const Layer& layer, FourCC type,
                                     std::vector<std::string>& names) {
  std::vector<std::int32_t> indices(layer.polygonCount(), PolygonTagColumn::kNoTag);
  if (const PolygonTagColumn* column = layer.tagColumn(type)) {
    names = column->strings;
    std::copy_n(column->tagOfPolygon.begin(), std::min(column->tagOfPolygon.size(), indices.size()),
                indices.begin());
  }
  return indices;
}

}  // namespace

bool writePage(const Object& object, const Layer& layer, const PageText& text,
               const std::vector<PageState>& states, const std::string& path,
               const std::vector<std::string>& inputs, std::string* error) {
  if (!pagesInThisBuild()) {
    *error = kNoPagesMessage;
    return false;
  }
  OutputFile file;
  if (!file.open(path, inputs, error)) return false;
  PageWriter page(file);

  // The layer's columns, as the page reads them.
  std::vector<std::uint16_t> counts(layer.polygonCount());
  std::vector<std::uint8_t> typeIndex(layer.polygonCount());
  std::vector<std::string> typeNames;
  std::span<const std::uint32_t> starts = layer.polygonStarts();
  for (std::size_t p = 0; p < layer.polygonCount(); ++p) {
    // LWO2 polygons hold at most 1023 points.
    counts[p] = std::uint16_t(std::min<std::size_t>(starts[p + 1] - starts[p], 0xFFFF));
    std::string type = fourCCText(layer.polygonType(p));
    auto known = std::find(typeNames.begin(), typeNames.end(), type);
    if (known == typeNames.end() && typeNames.size() < 255)
      known = typeNames.insert(typeNames.end(), type);
    typeIndex[p] = std::uint8_t(known - typeNames.begin());
  }
  std::vector<std::string> surfaceNames, partNames;
  std::vector<std::int32_t> surfaces = tagIndices(layer, kSurf, surfaceNames);
  std::vector<std::int32_t> parts = tagIndices(layer, kPart, partNames);
  std::string sets = "[";
  std::vector<std::uint32_t> setPoints;
  for (std::size_t m = 0; m < object.vertexMaps.size(); ++m) {
    if (object.vertexMaps[m].type != kPick) continue;
    const VertexMapValues* values = Object::mapValuesIn(layer, m);
    if (values == nullptr || values->empty()) continue;
    sets += (sets.size() > 1 ? "," : "") + std::string("{\"name\":") +
            jsonString(object.vertexMaps[m].name) +
            ",\"first\":" + std::to_string(setPoints.size()) +
            ",\"count\":" + std::to_string(values->points().size()) + "}";
    setPoints.insert(setPoints.end(), values->points().begin(), values->points().end());
  }
  sets += "]";

  page.text("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
            escapedHtml(text.title) + "</title>\n<style>\n");
  page.text(asset(kPageStyle, kPageStyle_SIZE));
  page.text("</style>\n</head>\n<body>\n<header><h1 id=\"title\">" + escapedHtml(text.title) +
            "</h1><p id=\"detail\">" + escapedHtml(text.detail) + "</p></header>\n<nav>");
  page.text("<div class=\"group\"><span>View</span>");
  for (const char* view : {"top", "perspective", "front", "right"}) {
    std::string name = view;
    name[0] = char(name[0] - 'a' + 'A');
    page.text("<button data-view=\"" + std::string(view) + "\">" + name + "</button>");
  }
  page.text("</div>");
  if (states.size() > 1) {
    page.text("<div class=\"group\"><span>Selection</span>");
    for (std::size_t k = 0; k < states.size(); ++k)
      page.text("<button data-state=\"" + std::to_string(k) + "\" title=\"" +
                escapedHtml(states[k].label) + "\">" + escapedHtml(states[k].name) + "</button>");
    page.text("</div>");
  }
  page.text(
      "<span>Drag to turn, wheel to zoom, right-drag to move; click to pick.</span></nav>\n"
      "<main><canvas id=\"canvas\"></canvas><pre id=\"picked\">Click a polygon or a point to see "
      "its index, surface, part and sets.</pre></main>\n");

  // three.js inlined, its licence with it.
  page.text(
      "<script>\n/* three.js r111 and its OrbitControls, from Debian's package libjs-three.\n");
  page.text(asset(kThreeCopyright, kThreeCopyright_SIZE));
  page.text("*/\n");
  page.text(asset(kThreeScript, kThreeScript_SIZE));
  page.text("\n</script>\n<script>\n");
  page.text(asset(kOrbitControlsScript, kOrbitControlsScript_SIZE));
  page.text("\n</script>\n");

  std::string stateList = "[";
  for (std::size_t k = 0; k < states.size(); ++k)
    stateList += std::string(k ? "," : "") + "{\"name\":" + jsonString(states[k].name) +
                 ",\"label\":" + jsonString(states[k].label) + "}";
  stateList += "]";
  page.text("<script type=\"application/json\" id=\"scene\">{\"types\":" + jsonList(typeNames) +
            ",\"surfaces\":" + jsonList(surfaceNames) + ",\"parts\":" + jsonList(partNames) +
            ",\"sets\":" + sets + ",\"states\":" + stateList + "}</script>\n");
  page.block("positions", layer.positions().data(), layer.positions().size_bytes());
  page.block("counts", std::span<const std::uint16_t>(counts));
  page.block("vertices", layer.vertices());
  page.block("types", std::span<const std::uint8_t>(typeIndex));
  page.block("surfaces", std::span<const std::int32_t>(surfaces));
  page.block("parts", std::span<const std::int32_t>(parts));
  page.block("set-points", std::span<const std::uint32_t>(setPoints));
  for (std::size_t k = 0; k < states.size(); ++k) {
    page.block("points-" + std::to_string(k), std::span<const std::uint8_t>(states[k].points));
    page.block("polygons-" + std::to_string(k), std::span<const std::uint8_t>(states[k].polygons));
  }
  page.text("<script>\n");
  page.text(asset(kPageScript, kPageScript_SIZE));
  page.text("</script>\n</body>\n</html>\n");
  if (!page.ok()) {
    *error = page.error();
    return false;
  }
  return file.commit(error);
}

}  // namespace modhost::html
