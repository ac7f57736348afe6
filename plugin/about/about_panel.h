// The About panel: the logo at the top left and, beside it, a column of
// centred text lines with markup tags, drawn by the module itself in the
// panel's draw callback. Enter closes it.
#pragma once

#include <cstdint>

#include "about/logo_image.h"
#include "quorlex/panel_records.h"

namespace quorlex {

class AboutPanel {
 public:
  // Creates the logo and the host panel titled "About <titleWord>", lays it
  // out for `lines` (a null-terminated list that the panel does not own),
  // and shows it: returns only once the panel has been closed. When the
  // logo or the host panel cannot be made, nothing is shown.
  AboutPanel(PanelServices* services, const char* titleWord, const char* const* lines);
  ~AboutPanel();
  AboutPanel(const AboutPanel&) = delete;
  AboutPanel& operator=(const AboutPanel&) = delete;

  // Centres the panel on the display, opens it and handles its events until
  // it is closed.
  void openCentred();

  // The draw callback; the user data is the AboutPanel.
  static void drawAboutContents(PanelHandle, void* userData, int);
  // The key callback: Enter (13 in the low 16 bits) closes the panel.
  static void closeOnEnter(PanelHandle, void* userData, int key);
  // One engraved divider: a dark grey, a black and a light grey line.
  static void drawDivider(PanelHandle panel, const PanelDrawOps* ops, int x, int y, int width,
                          int thickness);

  PanelServices* services;   // not owned
  PanelHandle panel;         // 0 until createPanel has returned
  std::int32_t textTop;      // y of the top of the first text line
  const char* const* lines;  // not owned
  LogoImage* logo;           // owned

 private:
  void layOut(int lineHeight);
  int readAttribute(int attribute);
  void setIntAttribute(int attribute, std::int32_t value);
};

}  // namespace quorlex
