// Measures and draws 8-bit text with a TrueType font through FreeType.
// Bytes are taken as Latin-1 code points.
#pragma once

#include <memory>
#include <string>

#include "panel/framebuffer.h"

namespace modhost {

// The font that modhost carries in itself (DejaVu Sans), as a font path.
inline constexpr const char* kEmbeddedFontPath = "";
inline constexpr const char* kDefaultFontPath = kEmbeddedFontPath;
inline constexpr int kDefaultFontPixelSize = 13;

class FontRenderer {
 public:
  // The font at `path` (kEmbeddedFontPath: the one in the program) set to
  // `pixelSize`, or null with the reason in `error`.
  static std::unique_ptr<FontRenderer> open(const std::string& path, int pixelSize,
                                            std::string* error);
  ~FontRenderer();
  FontRenderer(const FontRenderer&) = delete;
  FontRenderer& operator=(const FontRenderer&) = delete;

  // The font's distance from one baseline to the next, in whole pixels.
  int lineHeight() const { return lineHeight_; }
  // Advance width of the text in whole pixels, as draw() places it.
  int measure(const char* text) const;
  // Draws the text from x on, with `top` the top of its line.
  void draw(Framebuffer& target, const char* text, int x, int top, Rgb colour) const;

 private:
  struct Library;
  FontRenderer(std::unique_ptr<Library> library, int lineHeight, int ascender);

  std::unique_ptr<Library> library_;
  int lineHeight_;
  int ascender_;
};

}  // namespace modhost
