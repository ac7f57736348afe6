// FontRenderer in a build without FreeType: no font opens, so text measures
// 0 and draws nothing, and the panel service's fontError() says why.
#include "panel/font_renderer.h"
#include "panel/panel_features.h"

namespace modhost {

struct FontRenderer::Library {};

std::unique_ptr<FontRenderer> FontRenderer::open(const std::string&, int, std::string* error) {
  *error = kNoPanelTextMessage;
  return nullptr;
}

FontRenderer::FontRenderer(std::unique_ptr<Library> library, int lineHeight, int ascender)
    : library_(std::move(library)), lineHeight_(lineHeight), ascender_(ascender) {}

FontRenderer::~FontRenderer() = default;

int FontRenderer::measure(const char*) const { return 0; }

void FontRenderer::draw(Framebuffer&, const char*, int, int, Rgb) const {}

}  // namespace modhost
