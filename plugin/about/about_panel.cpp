#include "about/about_panel.h"

#include <cstdio>

#include "about/about_text.h"

namespace quorlex {

namespace {

constexpr int kTopMargin = 10;
constexpr int kLogoLeft = 3;
constexpr int kLogoTop = 3;

template <typename Function>
void* functionWord(Function function) {
  return reinterpret_cast<void*>(function);
}

}  // namespace

AboutPanel::AboutPanel(PanelServices* services_, const char* titleWord, const char* const* lines_)
    : services(services_), panel(nullptr), textTop(0), lines(lines_), logo(LogoImage::create()) {
  if (logo == nullptr) return;

  char title[256];
  std::snprintf(title, sizeof title, "About %s", titleWord);
  // No panel: nothing is laid out or shown, no attribute is set and the
  // destructor destroys no panel; the activation still returns 0.
  panel = services->createPanel(title, services);
  if (panel == nullptr) return;

  layOut(services->drawOps->getDisplayInfo()->lineHeight);
  openCentred();
}

AboutPanel::~AboutPanel() {
  if (panel != nullptr) services->destroyPanel(panel);
  LogoImage::destroy(logo);
}

// Sizes the panel to the widest line and the height of the text block, the
// block centred against the logo when it is shorter, and installs the
// callbacks.
void AboutPanel::layOut(int lineHeight) {
  int widest = 0;
  int total = 0;
  for (const char* const* entry = lines; *entry != nullptr; ++entry) {
    switch (classifyAboutEntry(*entry)) {
      case AboutEntry::kDivider:
        total += lineHeight + 5;
        break;
      case AboutEntry::kEmptyLine:
        total += lineHeight;
        break;
      case AboutEntry::kYellow:
      case AboutEntry::kBlack:
        break;
      case AboutEntry::kTextLine: {
        int width = services->drawOps->measureText(panel, *entry);
        if (width > widest) widest = width;
        total += lineHeight;
        break;
      }
    }
  }

  textTop = kTopMargin;
  int contentHeight = total;
  if (total + kTopMargin < logo->height) {
    textTop = (logo->height - total - 4) / 2;
    contentHeight = logo->height;
  }

  setIntAttribute(kPanelWidth, widest + logo->width + 20);
  setIntAttribute(kPanelHeight, contentHeight + 45);
  services->setPanelAttribute(panel, kPanelUserData, this);
  services->setPanelAttribute(panel, kPanelDrawFunc, functionWord(&drawAboutContents));
  services->setPanelAttribute(panel, kPanelKeyFunc, functionWord(&closeOnEnter));
}

void AboutPanel::openCentred() {
  const DisplayInfo* display = services->drawOps->getDisplayInfo();
  int displayWidth = display->displayWidth;
  int displayHeight = display->displayHeight;
  // The size as the host reports it, which may differ from the one set.
  int width = readAttribute(kPanelWidth);
  int height = readAttribute(kPanelHeight);
  int x = displayWidth / 2 - width / 2;
  int y = displayHeight / 2 - height / 2;

  setIntAttribute(kPanelX, x);
  setIntAttribute(kPanelY, y);
  services->openPanel(panel, kPanelOpenFlags);
  // Placed once more now that the panel is open.
  setIntAttribute(kPanelX, x);
  setIntAttribute(kPanelY, y);
  services->handlePanelEvents(panel, kPanelEventMode);
}

void AboutPanel::drawAboutContents(PanelHandle, void* userData, int) {
  auto* self = static_cast<AboutPanel*>(userData);
  PanelServices* services = self->services;
  PanelHandle panel = self->panel;
  int lineHeight = services->drawOps->getDisplayInfo()->lineHeight;

  self->logo->draw(panel, services->drawOps, kLogoLeft, kLogoTop);

  int panelWidth = self->readAttribute(kPanelWidth);
  int textLeft = self->logo->width + 10;
  int columnWidth = panelWidth - self->logo->width - 20;

  // Colour tags act only on the lines after them within one drawing.
  int colour = kTextBlack;
  int y = self->textTop;
  for (const char* const* entry = self->lines; *entry != nullptr; ++entry) {
    switch (classifyAboutEntry(*entry)) {
      case AboutEntry::kDivider:
        drawDivider(panel, services->drawOps, textLeft + 10, y + 8, columnWidth - 20, 1);
        y += lineHeight + 5;
        break;
      case AboutEntry::kEmptyLine:
        y += lineHeight;
        break;
      case AboutEntry::kYellow:
        colour = kTextYellow;
        break;
      case AboutEntry::kBlack:
        colour = kTextBlack;
        break;
      case AboutEntry::kTextLine: {
        int textWidth = services->drawOps->measureText(panel, *entry);
        int x = columnWidth / 2 - textWidth / 2 + textLeft;
        services->drawOps->printText(panel, *entry, colour, x, y);
        y += lineHeight;
        break;
      }
    }
  }
}

void AboutPanel::closeOnEnter(PanelHandle, void* userData, int key) {
  auto* self = static_cast<AboutPanel*>(userData);
  if ((key & kKeyCodeMask) == kEnterKey) self->services->closePanel(self->panel);
}

void AboutPanel::drawDivider(PanelHandle panel, const PanelDrawOps* ops, int x, int y, int width,
                             int thickness) {
  int h = thickness / 3;
  if (h < 1) h = 1;
  // A panel narrower than the margins makes the widths negative; the host
  // is given empty lines instead.
  int outer = width > 0 ? width : 0;
  int inner = width > 2 ? width - 2 : 0;
  ops->fillRectRGB(panel, 100, 100, 100, x + 1, y - 1, inner, h);
  ops->fillRectRGB(panel, 0, 0, 0, x, y, outer, h);
  ops->fillRectRGB(panel, 200, 200, 200, x + 1, y + 1, inner, h);
}

int AboutPanel::readAttribute(int attribute) {
  std::int32_t value = 0;
  services->getPanelAttribute(panel, attribute, &value);
  return value;
}

void AboutPanel::setIntAttribute(int attribute, std::int32_t value) {
  services->setPanelAttribute(panel, attribute, &value);
}

}  // namespace quorlex
