// What this build of the panel services can do. The Windows host is built
// without FreeType and libpng: its panels draw no text, and it saves and
// reads no PNG files; these say so.
#pragma once

namespace modhost {

#ifdef MODHOST_PANEL_DRAWING
inline constexpr bool kPanelTextAvailable = true;
inline constexpr bool kPngAvailable = true;
#else
inline constexpr bool kPanelTextAvailable = false;
inline constexpr bool kPngAvailable = false;
#endif

inline constexpr const char* kNoPanelTextMessage =
    "this build of modhost draws no panel text (it was built without FreeType)";
inline constexpr const char* kNoPngMessage =
    "this build of modhost has no PNG support (it was built without libpng)";

}  // namespace modhost
