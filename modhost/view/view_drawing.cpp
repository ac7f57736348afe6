/*
 * Paints the four views of a layer into one cairo image, copies its pixels to a Framebuffer and
 * letters that with the two fonts. Both view pictures go through drawViews: fourViews at the full
 * size, captionedViews at a height less the caption band. The view bodies are painted on several
 * threads straight into the image's memory, so cairo is flushed before and told of the change
 * after. beforeAfter paints no view and only sets two finished pictures under a caption.
 */
#include "view/view_drawing.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "view/view_layout.h"
#include "view/view_palette.h"
#include "view/viewport_painter.h"

namespace modhost::view {

namespace {

constexpr int kLabelPixelSize = 15;
constexpr int kCaptionPixelSize = 20;

// Cairo gives the stride in bytes and may pad a row, so rows are stepped by stride / 4 words, not
// by width. A word 0x003A3A3A becomes the grey (58, 58, 58): the casts keep the low byte of each
// shift.
Framebuffer framebufferOf(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  int width = cairo_image_surface_get_width(surface);
  int height = cairo_image_surface_get_height(surface);
  int stride = cairo_image_surface_get_stride(surface) / 4;
  const auto* data = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface));
  Framebuffer image(width, height, {});
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint32_t pixel = data[std::size_t(y) * stride + x];
      image.setPixel(x, y,
                     {std::uint8_t(pixel >> 16), std::uint8_t(pixel >> 8), std::uint8_t(pixel)});
    }
  return image;
}

// Runs job(0) to job(count - 1) on up to `threads` threads; the first
// exception a job throws is thrown here once all have ended.
template <typename Job>
void inParallel(std::size_t count, std::size_t threads, const Job& job) {
  // Threads draw the next index from this counter, so each job runs once and a slow one holds up
  // only its own thread. A job that throws does not stop the others.
  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::mutex failureLock;
  auto work = [&] {
    for (std::size_t i = next++; i < count; i = next++) {
      try {
        job(i);
      } catch (...) {
        std::lock_guard<std::mutex> lock(failureLock);
        if (!failure) failure = std::current_exception();
      }
    }
  };
  {
    // The jthreads join where this block ends, so `failure` can be read below without the lock,
    // and what `work` refers to outlives them.
    std::vector<std::jthread> workers;
    threads = std::min(threads, count);
    // The calling thread works too, so 4 threads means 3 started here. With no jobs `threads` is
    // 0, and 0 - 1 would wrap to a huge reserve.
    workers.reserve(threads > 0 ? threads - 1 : 0);
    for (std::size_t t = 1; t < threads; ++t) workers.emplace_back(work);
    work();
  }
  if (failure) std::rethrow_exception(failure);
}

// The four views are prepared at once, then painted at once. A large view
// is painted in kBands bands of rows, all bands shared among the threads:
// its picture differs from that in one band by a level at a few pixels, and
// it is the same on every machine.
constexpr std::size_t kBands = 16;

void paintViews(cairo_surface_t* surface, const LayerSource& layer,
                const std::array<ViewportPlace, 4>& places, const ViewStyle& style) {
  // hardware_concurrency() may return 0 when the count is unknown.
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  std::array<std::unique_ptr<ViewportPainting>, 4> views;
  // Each job writes only its own slot of `views`, so no lock is needed. All four must be ready
  // before the bands are listed, since large() decides how many a view gets.
  inParallel(views.size(), cores, [&](std::size_t i) {
    views[i] = std::make_unique<ViewportPainting>(places[i].kind, layer, places[i].body,
                                                  places[i].framed, style);
  });
  std::vector<std::pair<std::size_t, std::size_t>> jobs;  // (view, band)
  std::array<std::size_t, 4> bands{};
  for (std::size_t v = 0; v < views.size(); ++v) {
    bands[v] = views[v]->large() ? kBands : 1;
    for (std::size_t band = 0; band < bands[v]; ++band) jobs.emplace_back(v, band);
  }
  inParallel(jobs.size(), cores, [&](std::size_t job) {
    const auto [v, band] = jobs[job];
    const Rect body = views[v]->viewport();
    // One band's bottom is the next one's top by the same formula, so no row is missed or painted
    // twice. A body 570 rows high splits at 35, 71 and so on, and the last band ends at 570.
    int top = body.y + int(std::size_t(body.height) * band / bands[v]);
    int bottom = body.y + int(std::size_t(body.height) * (band + 1) / bands[v]);
    views[v]->paintRows(surface, top, bottom);
  });
}

void copyInto(Framebuffer& target, const Framebuffer& source, int left, int top) {
  for (int y = 0; y < source.height(); ++y)
    for (int x = 0; x < source.width(); ++x) target.setPixel(left + x, top + y, source.pixel(x, y));
}

}  // namespace

std::unique_ptr<ViewDrawing> ViewDrawing::open(std::string* error) {
  std::unique_ptr<FontRenderer> labels =
      FontRenderer::open(kDefaultFontPath, kLabelPixelSize, error);
  if (!labels) return nullptr;
  std::unique_ptr<FontRenderer> captions =
      FontRenderer::open(kDefaultFontPath, kCaptionPixelSize, error);
  if (!captions) return nullptr;
  // The constructor is private, which std::make_unique could not call.
  return std::unique_ptr<ViewDrawing>(new ViewDrawing(std::move(labels), std::move(captions)));
}

ViewDrawing::ViewDrawing(std::unique_ptr<FontRenderer> labels,
                         std::unique_ptr<FontRenderer> captions)
    : labels_(std::move(labels)), captions_(std::move(captions)) {}

ViewDrawing::~ViewDrawing() = default;

Framebuffer ViewDrawing::fourViews(const LayerSource& layer, int width, int height,
                                   const ViewStyle& style) const {
  return drawViews(layer, std::clamp(width, kMinViewSide, kMaxViewSide),
                   std::clamp(height, kMinViewSide, kMaxViewSide), style);
}

// Takes the size as given: captionedViews may ask for a height below kMinViewSide, as 200 - 64 =
// 136, which clamping here would make too tall for its picture.
Framebuffer ViewDrawing::drawViews(const LayerSource& layer, int width, int height,
                                   const ViewStyle& style) const {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  {
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, kBackdrop.red / 255.0, kBackdrop.green / 255.0,
                         kBackdrop.blue / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
  }
  std::array<ViewportPlace, 4> places = fourViewLayout(width, height);
  // Settles the backdrop in memory before the painters write to the pixels directly.
  cairo_surface_flush(surface);
  // An exception from any painting thread arrives here, and the surface is a plain C handle that
  // must be released by hand.
  try {
    paintViews(surface, layer, places, style);
  } catch (...) {
    cairo_surface_destroy(surface);
    throw;
  }
  cairo_surface_mark_dirty(surface);
  Framebuffer image = framebufferOf(surface);
  cairo_surface_destroy(surface);

  // Titles come after the conversion because the fonts draw on a Framebuffer. The bars cover no
  // part of a view, as each body starts kTitleHeight below its viewport's top.
  for (const ViewportPlace& place : places) {
    const Rect& viewport = place.whole;
    image.fillRect(viewport.x, viewport.y, viewport.width, kTitleHeight, kTitleBar);
    std::string name(viewName(place.kind));
    int top = viewport.y + (kTitleHeight - labels_->lineHeight()) / 2;
    labels_->draw(image, name.c_str(), viewport.x + 8, top, kTitleText);
  }
  return image;
}

Framebuffer ViewDrawing::captionedViews(const LayerSource& layer, int width, int height,
                                        const ViewCaption& caption, const ViewStyle& style) const {
  width = std::clamp(width, kMinViewSide, kMaxViewSide);
  height = std::clamp(height, kMinViewSide, kMaxViewSide);
  Framebuffer views = drawViews(layer, width, height - kCaptionBandHeight, style);
  Framebuffer image(width, height, kBackdrop);
  int line = captions_->lineHeight();
  // Centres two lines, 4 pixels apart, in the band: with lines of 24 pixels, (64 - 48 - 4) / 2 =
  // 6.
  int top = (kCaptionBandHeight - 2 * line - 4) / 2;
  captions_->draw(image, caption.title.c_str(), 2 * kGap, top, kTitleText);
  captions_->draw(image, caption.detail.c_str(), 2 * kGap, top + line + 4, kTitleText);
  copyInto(image, views, 0, kCaptionBandHeight);
  return image;
}

Framebuffer ViewDrawing::beforeAfter(const Framebuffer& before, const Framebuffer& after,
                                     const BeforeAfterCaption& caption) const {
  int line = captions_->lineHeight();
  int headerHeight = 3 * kGap + 2 * line + 8;
  int width = before.width() + after.width() + 3 * kGap;
  int height = headerHeight + std::max(before.height(), after.height()) + kGap;
  Framebuffer image(width, height, kBackdrop);
  int titleTop = 2 * kGap;
  captions_->draw(image, caption.title.c_str(), 2 * kGap, titleTop, kTitleText);
  int headTop = titleTop + line + 4;
  // `top` is counted up from the bottom edge using the height of `before`, and equals headerHeight
  // when both pictures are equally high. With lines of 24 and sides of 900, the height is 68 + 900
  // + 4 = 972 and `top` is 972 - 4 - 900 = 68.
  PairPlace place = pairLayout(height, before.width(), before.height());
  captions_->draw(image, caption.before.c_str(), 2 * kGap, headTop, kTitleText);
  captions_->draw(image, caption.after.c_str(), place.afterX + kGap, headTop, kTitleText);
  copyInto(image, before, place.beforeX, place.top);
  copyInto(image, after, place.afterX, place.top);
  return image;
}

}  // namespace modhost::view
