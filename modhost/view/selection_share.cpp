#include "view/selection_share.h"

#include <algorithm>
#include <cmath>

namespace modhost::view {

namespace {

// A box at least a pixel wide and high about its centre.
ScreenBox thickened(ScreenBox box) {
  auto widen = [](float& low, float& high) {
    if (high - low >= 1) return;
    float centre = (low + high) / 2;
    low = centre - 0.5f, high = centre + 0.5f;
  };
  widen(box.minX, box.maxX);
  widen(box.minY, box.maxY);
  return box;
}

// std::floor of a value known to be in the range of int, without the call
// that std::floor costs where the processor has no rounding instruction:
// the share asks it millions of times.
int floorOf(float value) {
  int truncated = int(value);
  return truncated - (value < float(truncated));
}

// The thresholds of a 4 x 4 ordered dither: a share f of an even area is
// shown in f of its pixels, spread evenly.
float ditherThreshold(int x, int y) {
  static constexpr int kOrder[4][4] = {
      {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  return (float(kOrder[y & 3][x & 3]) + 0.5f) / 16;
}

}  // namespace

// The side of a tile of markNear(), in pixels.
constexpr int kTile = 16;

SelectionShare::SelectionShare(Rect area)
    : area_(area),
      selected_(std::size_t(std::max(area.width, 0)) * std::max(area.height, 0)),
      unselected_(selected_.size()),
      tilesAcross_((std::max(area.width, 0) + kTile - 1) / kTile),
      tilesDown_((std::max(area.height, 0) + kTile - 1) / kTile),
      nearTiles_(std::size_t(tilesAcross_) * tilesDown_) {}

void SelectionShare::markNear(ScreenPoint centre, float reach) {
  Pixels pixels{};
  if (!pixelsOf({centre.x - reach, centre.y - reach, centre.x + reach, centre.y + reach}, &pixels))
    return;
  for (int ty = (pixels.y0 - area_.y) / kTile; ty <= (pixels.y1 - area_.y) / kTile; ++ty)
    for (int tx = (pixels.x0 - area_.x) / kTile; tx <= (pixels.x1 - area_.x) / kTile; ++tx)
      nearTiles_[std::size_t(ty) * tilesAcross_ + tx] = 1;
}

bool SelectionShare::near(const ScreenBox& box) const {
  const float x = (box.minX + box.maxX) / 2 - float(area_.x);
  const float y = (box.minY + box.maxY) / 2 - float(area_.y);
  // Also false for NaN; within the area, a truncation is the floor.
  if (!(x >= 0 && y >= 0 && x < float(area_.width) && y < float(area_.height))) return false;
  return nearTiles_[std::size_t(int(y) / kTile) * tilesAcross_ + std::size_t(int(x) / kTile)];
}

bool SelectionShare::pixelsOf(const ScreenBox& box, Pixels* pixels) const {
  // Also false for NaN, and before a far position is made an int.
  if (!(box.maxX >= float(area_.x) && box.minX < float(area_.x + area_.width) &&
        box.maxY >= float(area_.y) && box.minY < float(area_.y + area_.height)))
    return false;
  // Clamped first, so that a far side fits an int.
  const float left = float(area_.x), top = float(area_.y);
  const float right = float(area_.x + area_.width), bottom = float(area_.y + area_.height);
  pixels->x0 = floorOf(std::max(left, box.minX));
  pixels->x1 = std::min(area_.x + area_.width - 1, floorOf(std::min(right, box.maxX)));
  pixels->y0 = floorOf(std::max(top, box.minY));
  pixels->y1 = std::min(area_.y + area_.height - 1, floorOf(std::min(bottom, box.maxY)));
  return pixels->x0 <= pixels->x1 && pixels->y0 <= pixels->y1;
}

void SelectionShare::cover(const ScreenBox& polygon, bool selected) {
  const ScreenBox box = thickened(polygon);
  Pixels pixels{};
  if (!pixelsOf(box, &pixels)) return;
  std::vector<float>& cover = selected ? selected_ : unselected_;
  for (int y = pixels.y0; y <= pixels.y1; ++y) {
    float high = std::min(box.maxY, float(y + 1)) - std::max(box.minY, float(y));
    if (high <= 0) continue;
    for (int x = pixels.x0; x <= pixels.x1; ++x) {
      float wide = std::min(box.maxX, float(x + 1)) - std::max(box.minX, float(x));
      if (wide > 0)
        cover[std::size_t(y - area_.y) * area_.width + std::size_t(x - area_.x)] += wide * high;
    }
  }
}

bool SelectionShare::squareAbout(const ScreenBox& box, int reach, Pixels* pixels) const {
  const float cx = std::floor((box.minX + box.maxX) / 2);
  const float cy = std::floor((box.minY + box.maxY) / 2);
  return pixelsOf({cx - float(reach), cy - float(reach), cx + float(reach), cy + float(reach)},
                  pixels);
}

bool SelectionShare::alone(const ScreenBox& polygon, int reach, bool selected) const {
  const ScreenBox box = thickened(polygon);
  Pixels square{};
  if (!squareAbout(box, reach, &square)) return true;
  const std::vector<float>& cover = selected ? selected_ : unselected_;
  double all = 0, own = 0;
  for (int y = square.y0; y <= square.y1; ++y) {
    float high = std::min(box.maxY, float(y + 1)) - std::max(box.minY, float(y));
    for (int x = square.x0; x <= square.x1; ++x) {
      all += cover[std::size_t(y - area_.y) * area_.width + std::size_t(x - area_.x)];
      float wide = std::min(box.maxX, float(x + 1)) - std::max(box.minX, float(x));
      if (high > 0 && wide > 0) own += wide * high;
    }
  }
  return all <= own * 1.001 + 1e-3;
}

void SelectionShare::settle() {
  shown_.assign(selected_.size(), Shown::kAsDrawn);
  for (int y = 0; y < area_.height; ++y)
    for (int x = 0; x < area_.width; ++x) {
      const std::size_t i = std::size_t(y) * area_.width + x;
      const float plain = unselected_[i], chosen = selected_[i];
      if (plain <= 0) continue;
      const float share = chosen / (chosen + plain);
      shown_[i] =
          share > ditherThreshold(area_.x + x, area_.y + y) ? Shown::kSelected : Shown::kUnselected;
    }
  std::vector<float>().swap(selected_);
  std::vector<float>().swap(unselected_);
}

void SelectionShare::showUnselected(const ScreenBox& polygon, int reach) {
  Pixels square{};
  if (!squareAbout(thickened(polygon), reach, &square)) return;
  for (int y = square.y0; y <= square.y1; ++y)
    for (int x = square.x0; x <= square.x1; ++x)
      shown_[std::size_t(y - area_.y) * area_.width + std::size_t(x - area_.x)] =
          Shown::kUnselected;
}

void SelectionShare::keep(const ScreenBox& polygon, bool selected) {
  const ScreenBox box = thickened(polygon);
  Pixels pixels{};
  if (!pixelsOf(box, &pixels)) return;
  for (int y = pixels.y0; y <= pixels.y1; ++y)
    for (int x = pixels.x0; x <= pixels.x1; ++x) {
      Shown shown = at(x, y);
      if (selected ? shown != Shown::kUnselected : shown == Shown::kUnselected) return;
    }
  const float cx = (box.minX + box.maxX) / 2, cy = (box.minY + box.maxY) / 2;
  const int x = std::clamp(int(std::floor(cx)), pixels.x0, pixels.x1);
  const int y = std::clamp(int(std::floor(cy)), pixels.y0, pixels.y1);
  shown_[std::size_t(y - area_.y) * area_.width + std::size_t(x - area_.x)] =
      selected ? Shown::kSelected : Shown::kUnselected;
}

SelectionShare::Shown SelectionShare::at(int x, int y) const {
  if (shown_.empty() || x < area_.x || y < area_.y || x >= area_.x + area_.width ||
      y >= area_.y + area_.height)
    return Shown::kAsDrawn;
  return shown_[std::size_t(y - area_.y) * area_.width + std::size_t(x - area_.x)];
}

}  // namespace modhost::view
