#include "panel/font_renderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace modhost {

struct FontRenderer::Library {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~Library() {
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
  }
};

namespace {

// Hinted advances are whole pixels, so measuring and drawing agree.
constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT;

long roundedPixels(FT_Pos value) { return (value + 32) >> 6; }

}  // namespace

std::unique_ptr<FontRenderer> FontRenderer::open(const std::string& path, int pixelSize,
                                                 std::string* error) {
  auto library = std::make_unique<Library>();
  if (FT_Init_FreeType(&library->library) != 0) {
    *error = "FreeType cannot be initialised";
    return nullptr;
  }
  if (FT_New_Face(library->library, path.c_str(), 0, &library->face) != 0) {
    *error = "cannot load the font " + path;
    return nullptr;
  }
  if (pixelSize <= 0 ||
      FT_Set_Pixel_Sizes(library->face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
    *error = "cannot set the font " + path + " to " + std::to_string(pixelSize) + " pixels";
    return nullptr;
  }
  const FT_Size_Metrics& metrics = library->face->size->metrics;
  int lineHeight = static_cast<int>(roundedPixels(metrics.height));
  int ascender = static_cast<int>(roundedPixels(metrics.ascender));
  return std::unique_ptr<FontRenderer>(new FontRenderer(std::move(library), lineHeight, ascender));
}

FontRenderer::FontRenderer(std::unique_ptr<Library> library, int lineHeight, int ascender)
    : library_(std::move(library)), lineHeight_(lineHeight), ascender_(ascender) {}

FontRenderer::~FontRenderer() = default;

int FontRenderer::measure(const char* text) const {
  FT_Face face = library_->face;
  FT_Pos advance = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    if (FT_Load_Char(face, static_cast<unsigned char>(*c), kLoadFlags) != 0) continue;
    advance += face->glyph->advance.x;
  }
  return static_cast<int>(roundedPixels(advance));
}

void FontRenderer::draw(Framebuffer& target, const char* text, int x, int top, Rgb colour) const {
  FT_Face face = library_->face;
  FT_Pos pen = static_cast<FT_Pos>(x) * 64;
  int baseline = top + ascender_;
  for (const char* c = text; *c != '\0'; ++c) {
    if (FT_Load_Char(face, static_cast<unsigned char>(*c), kLoadFlags | FT_LOAD_RENDER) != 0) {
      continue;
    }
    FT_GlyphSlot glyph = face->glyph;
    const FT_Bitmap& bitmap = glyph->bitmap;
    int left = static_cast<int>(roundedPixels(pen)) + glyph->bitmap_left;
    int glyphTop = baseline - glyph->bitmap_top;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
      const unsigned char* line = bitmap.buffer + static_cast<long>(row) * bitmap.pitch;
      for (unsigned column = 0; column < bitmap.width; ++column) {
        target.blendPixel(left + static_cast<int>(column), glyphTop + static_cast<int>(row), colour,
                          line[column]);
      }
    }
    pen += glyph->advance.x;
  }
}

}  // namespace modhost
