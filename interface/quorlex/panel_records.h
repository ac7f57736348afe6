// The "LWPanelServices" global: panels, their attributes and callbacks, and
// the drawing operations. Same word conventions as mesh_records.h; every
// panel handle is the host's, valid from createPanel until destroyPanel.
#pragma once

#include "quorlex/language.h"
#include "quorlex/word_layout.h"

QUORLEX_BEGIN

QUORLEX_TEXT(kPanelServicesName, "LWPanelServices");

typedef void* PanelHandle;

// Attribute codes of getPanelAttribute / setPanelAttribute.
enum QUORLEX_ENUM(PanelAttribute, int) {
  kPanelX = 0,          // int32* : x on the display
  kPanelY = 1,          // int32* : y on the display
  kPanelWidth = 2,      // int32* : width in pixels
  kPanelHeight = 3,     // int32* : height in pixels
  kPanelDrawFunc = 7,   // PanelDrawFunc
  kPanelUserData = 12,  // void*, passed back to both callbacks
  kPanelKeyFunc = 13,   // PanelKeyFunc
};

// Flags of openPanel and the mode of handlePanelEvents used by the module;
// what a host makes of them is its own.
QUORLEX_CONSTANT(int, kPanelOpenFlags, 16);
QUORLEX_CONSTANT(int, kPanelEventMode, 3);

// Colour codes of printText; a host draws any other code as it sees fit.
QUORLEX_CONSTANT(int, kTextBlack, 4139);
QUORLEX_CONSTANT(int, kTextYellow, 4146);

// Called whenever the panel is drawn, and only from inside handlePanelEvents.
typedef void (*PanelDrawFunc)(PanelHandle panel, void* userData, int drawMode);
// Called for each key pressed in the panel; the low 16 bits of `key` hold
// the key code (kKeyCodeMask), the bits above are the host's.
typedef void (*PanelKeyFunc)(PanelHandle panel, void* userData, int key);
QUORLEX_CONSTANT(int, kKeyCodeMask, 0xFFFF);
QUORLEX_CONSTANT(int, kEnterKey, 13);

// The display, as getDisplayInfo returns it: owned by the host, read at once
// and not kept. A record of 32-bit integers.
typedef struct DisplayInfo {
  int32_t displayWidth;   // int 0: in pixels
  int32_t displayHeight;  // int 1: in pixels
  int32_t reserved2[4];   // ints 2 to 5
  int32_t lineHeight;     // int 6: height of one text line
} DisplayInfo;
CHECK_HOST_OFFSET(DisplayInfo, displayWidth, 0);
CHECK_HOST_OFFSET(DisplayInfo, displayHeight, 4);
CHECK_HOST_OFFSET(DisplayInfo, lineHeight, 24);
CHECK_HOST_RECORD_BYTES(DisplayInfo, 28);

// Drawing operations; all but getDisplayInfo take the panel first and MUST
// be called only from inside that panel's draw callback (measureText and
// getDisplayInfo may be called whenever the panel exists).
typedef struct PanelDrawOps {
  HostWord reserved0;
  void (*putPixelRGB)(PanelHandle, int red, int green, int blue, int x, int y);  // word 1
  HostWord reserved2;
  HostWord reserved3;
  void (*fillRectRGB)(PanelHandle, int red, int green, int blue, int x, int y, int width,
                      int height);  // word 4
  HostWord reserved5;
  int (*measureText)(PanelHandle, const char* text);  // word 6: width in pixels as drawn
  // word 7: y is the top of the text's line.
  void (*printText)(PanelHandle, const char* text, int colour, int x, int y);
  const DisplayInfo* (*getDisplayInfo)(void);  // word 8: never null
} PanelDrawOps;
CHECK_HOST_WORD(PanelDrawOps, putPixelRGB, 1);
CHECK_HOST_WORD(PanelDrawOps, fillRectRGB, 4);
CHECK_HOST_WORD(PanelDrawOps, measureText, 6);
CHECK_HOST_WORD(PanelDrawOps, printText, 7);
CHECK_HOST_WORD(PanelDrawOps, getDisplayInfo, 8);
CHECK_HOST_RECORD_WORDS(PanelDrawOps, 9);

typedef struct PanelServices PanelServices;
struct PanelServices {
  // word 0: a new, closed panel titled `title`, or null. The host owns the
  // title copy; `self` is this record.
  PanelHandle (*createPanel)(const char* title, PanelServices* self);
  void (*destroyPanel)(PanelHandle);  // word 1: MUST be called once per panel
  // word 2: shows the panel. The result is the host's; the module does not
  // read it.
  int (*openPanel)(PanelHandle, int flags);
  // word 3: runs the panel's callbacks; returns once the panel is closed. The
  // result is the host's; the module does not read it. MUST NOT be called
  // from inside the panel's own callbacks.
  int (*handlePanelEvents)(PanelHandle, int mode);
  HostWord reserved4;
  // word 5: closes the panel, so that handlePanelEvents returns.
  void (*closePanel)(PanelHandle);
  // word 6: stores the attribute's current value (codes 0 to 3) at `value`:
  // the size as the host now reports it, not necessarily the size set.
  void (*getPanelAttribute)(PanelHandle, int attribute, void* value);
  // word 7: codes 0 to 3 pass a pointer to an int32; 7, 12 and 13 the
  // function or pointer itself.
  void (*setPanelAttribute)(PanelHandle, int attribute, void* value);
  HostWord reserved8;
  HostWord reserved9;
  PanelDrawOps* drawOps;  // word 10: data member, the host's; read anew at each use
};
CHECK_HOST_WORD(PanelServices, createPanel, 0);
CHECK_HOST_WORD(PanelServices, destroyPanel, 1);
CHECK_HOST_WORD(PanelServices, openPanel, 2);
CHECK_HOST_WORD(PanelServices, handlePanelEvents, 3);
CHECK_HOST_WORD(PanelServices, closePanel, 5);
CHECK_HOST_WORD(PanelServices, getPanelAttribute, 6);
CHECK_HOST_WORD(PanelServices, setPanelAttribute, 7);
CHECK_HOST_WORD(PanelServices, drawOps, 10);
CHECK_HOST_RECORD_WORDS(PanelServices, 11);

QUORLEX_END
