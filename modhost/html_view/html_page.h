// The interactive page of a layer (`modhost view --html`, `run --html`): one
// self-contained HTML file, needing no server and no network, that shows
// the layer in 3D with three.js (inlined, with its licence), the four views
// of Modeler as presets, the selection of each state given (one for
// `view`; before and after for `run`) in the pictures' yellow, and what a
// click picks: the polygon's index, type, surface and part, its nearest
// point's sets, and whether each was selected in each state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "object/object.h"

namespace modhost::html {

// Whether this build carries three.js (Debian's libjs-three, found when it
// was configured); without it there is no page to write.
bool pagesInThisBuild();
extern const char* const kNoPagesMessage;

// One selection of the layer, as a state the page can show.
struct PageState {
  std::string name;                    // "before", "after"; shown on the state's button
  std::string label;                   // what was selected, beside the button
  std::vector<std::uint8_t> points;    // 1 or 0 per point
  std::vector<std::uint8_t> polygons;  // 1 or 0 per polygon
};

// The layer's selection as it is now.
PageState currentSelection(const Layer& layer, std::string name, std::string label);

struct PageText {
  std::string title;   // the page's title and heading
  std::string detail;  // the line under it
};

// Writes the page of `layer` of `object` with `states` (the last shown
// first) to `path` through the output guard (output/output_file.h), which
// checks it against `inputs` again; false with the reason in `error`.
bool writePage(const Object& object, const Layer& layer, const PageText& text,
               const std::vector<PageState>& states, const std::string& path,
               const std::vector<std::string>& inputs, std::string* error);

}  // namespace modhost::html
