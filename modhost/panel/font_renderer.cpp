/*
 * Turns Latin-1 text into a width or into blended pixels on a Framebuffer, with FreeType supplying
 * the glyphs. open() prepares the library, the face and the pixel size once, then measure() and
 * draw() walk the string byte by byte and take each glyph from glyphOf(). Glyphs are cached on
 * first use, even from these const methods, so two threads must not share a renderer without a
 * lock. Positions stay in FreeType's 26.6 fixed point, 64 units to a pixel, until roundedPixels()
 * makes them whole.
 */
#include "panel/font_renderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cstddef>
#include <vector>

namespace modhost {

// panel_font.cpp, made by the build from DejaVuSans.ttf (cmake/EmbedFile.cmake).
extern const unsigned char kPanelFont[];
extern const std::size_t kPanelFont_SIZE;

namespace {

// One Latin-1 character as FreeType loads it, kept so that text is not
// loaded (and hinted and rendered) anew for every call: the About panel
// measures and draws its lines on every drawing.
struct Glyph {
  // Means that a load was tried, even if it failed.
  bool loaded = false;
  bool present = false;  // FreeType could load it
  FT_Pos advance = 0;
  int left = 0;  // bitmap_left, bitmap_top
  int top = 0;
  unsigned rows = 0;
  unsigned width = 0;
  std::vector<unsigned char> coverage;  // rows * width, row by row
};

}  // namespace

struct FontRenderer::Library {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // Kept apart from the rendered glyphs because an entry filled here has no bitmap and would draw
  // nothing.
  std::array<Glyph, 256> measured;  // loaded without rendering
  std::array<Glyph, 256> rendered;
  ~Library() {
    // The face goes first: FT_Done_FreeType also destroys the library's faces, which would leave
    // this pointer dangling. The null checks let a half-finished open() clean up.
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
  }
};

namespace {

// Hinted advances are whole pixels, so measuring and drawing agree.
constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT;

// Rounds 26.6 to the nearest pixel: 95 gives 127 >> 6 = 1, and 96 gives 128 >> 6 = 2.
long roundedPixels(FT_Pos value) { return (value + 32) >> 6; }

// The first call for a character decides what its entry holds, so each cache must be used with the
// same flags throughout.
const Glyph& glyphOf(FT_Face face, std::array<Glyph, 256>& cache, unsigned char code,
                     FT_Int32 flags) {
  Glyph& glyph = cache[code];
  if (glyph.loaded) return glyph;
  // Set before the load, so a character that fails is not tried again on every call.
  glyph.loaded = true;
  if (FT_Load_Char(face, code, flags) != 0) return glyph;
  // The face has one slot, which the next load overwrites, so everything needed is copied out.
  FT_GlyphSlot slot = face->glyph;
  glyph.present = true;
  glyph.advance = slot->advance.x;
  glyph.left = slot->bitmap_left;
  glyph.top = slot->bitmap_top;
  if ((flags & FT_LOAD_RENDER) != 0) {
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.rows = bitmap.rows;
    glyph.width = bitmap.width;
    glyph.coverage.resize(std::size_t(bitmap.rows) * bitmap.width);
    for (unsigned row = 0; row < bitmap.rows; ++row) {
      // Pitch is the signed byte step between rows, and may exceed the width. With width 5 and
      // pitch 8, row 2 is read from byte 16 and stored packed from byte 10.
      const unsigned char* line = bitmap.buffer + static_cast<long>(row) * bitmap.pitch;
      for (unsigned column = 0; column < bitmap.width; ++column)
        glyph.coverage[std::size_t(row) * bitmap.width + column] = line[column];
    }
  }
  return glyph;
}

}  // namespace

std::unique_ptr<FontRenderer> FontRenderer::open(const std::string& path, int pixelSize,
                                                 std::string* error) {
  auto library = std::make_unique<Library>();
  if (FT_Init_FreeType(&library->library) != 0) {
    *error = "FreeType cannot be initialised";
    return nullptr;
  }
  const std::string name = path.empty() ? "DejaVu Sans (built into modhost)" : path;
  // FT_New_Memory_Face does not copy the font data, so the array must outlive the face, as a
  // static one does.
  FT_Error failed = path.empty() ? FT_New_Memory_Face(library->library, kPanelFont,
                                                      FT_Long(kPanelFont_SIZE), 0, &library->face)
                                 : FT_New_Face(library->library, path.c_str(), 0, &library->face);
  if (failed != 0) {
    *error = "cannot load the font " + name;
    return nullptr;
  }
  // Zero and negative sizes are refused before the cast, which would turn a negative one into a
  // huge unsigned size. The 0 passed as width means the same as the height.
  if (pixelSize <= 0 ||
      FT_Set_Pixel_Sizes(library->face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
    *error = "cannot set the font " + name + " to " + std::to_string(pixelSize) + " pixels";
    return nullptr;
  }
  // These metrics describe the size just set, so they can be read only after that call succeeds.
  const FT_Size_Metrics& metrics = library->face->size->metrics;
  int lineHeight = static_cast<int>(roundedPixels(metrics.height));
  int ascender = static_cast<int>(roundedPixels(metrics.ascender));
  return std::unique_ptr<FontRenderer>(new FontRenderer(std::move(library), lineHeight, ascender));
}

FontRenderer::FontRenderer(std::unique_ptr<Library> library, int lineHeight, int ascender)
    : library_(std::move(library)), lineHeight_(lineHeight), ascender_(ascender) {}

// Defined here because unique_ptr can delete Library only where the type is complete.
FontRenderer::~FontRenderer() = default;

int FontRenderer::measure(const char* text) const {
  FT_Pos advance = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    const Glyph& glyph =
        glyphOf(library_->face, library_->measured, static_cast<unsigned char>(*c), kLoadFlags);
    if (glyph.present) advance += glyph.advance;
  }
  // Rounded once, after the sum, so that fractions would not add up to an error per glyph.
  return static_cast<int>(roundedPixels(advance));
}

void FontRenderer::draw(Framebuffer& target, const char* text, int x, int top, Rgb colour) const {
  FT_Pos pen = static_cast<FT_Pos>(x) * 64;
  int baseline = top + ascender_;
  for (const char* c = text; *c != '\0'; ++c) {
    const Glyph& glyph = glyphOf(library_->face, library_->rendered, static_cast<unsigned char>(*c),
                                 kLoadFlags | FT_LOAD_RENDER);
    if (!glyph.present) continue;
    int left = static_cast<int>(roundedPixels(pen)) + glyph.left;
    // Rows count downwards but glyph.top counts up from the baseline. With top 20, ascender 12 and
    // glyph.top 9, the baseline is 32 and the first row is 23.
    int glyphTop = baseline - glyph.top;
    for (unsigned row = 0; row < glyph.rows; ++row) {
      const unsigned char* line = glyph.coverage.data() + std::size_t(row) * glyph.width;
      for (unsigned column = 0; column < glyph.width; ++column) {
        target.blendPixel(left + static_cast<int>(column), glyphTop + static_cast<int>(row), colour,
                          line[column]);
      }
    }
    pen += glyph.advance;
  }
}

}  // namespace modhost
