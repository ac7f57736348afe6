// The "ContextMenuServices" and "Scene Objects 4" globals: pop-up menus, and
// the count and names of an object's vertex maps. Same word conventions as
// mesh_records.h.
#pragma once

#include "quorlex/language.h"
#include "quorlex/panel_records.h"
#include "quorlex/word_layout.h"

QUORLEX_BEGIN

QUORLEX_TEXT(kContextMenuServicesName, "ContextMenuServices");
QUORLEX_TEXT(kSceneObjectsName, "Scene Objects 4");

typedef void* MenuHandle;

// Words 0 and 1 of every MenuDesc the module fills. They are fixed: the
// module passes these two values on every menu, as it always has; what a
// host makes of them is its own (modhost logs them and uses neither).
QUORLEX_CONSTANT(int32_t, kMenuFirstSetting, 18);
QUORLEX_CONSTANT(int32_t, kMenuSecondSetting, 200);

// Describes a pop-up menu. The host may call the two callbacks from
// createMenu until destroyMenu returns, with `userData` as given to
// createMenu and, for itemName, an index from 0 to itemCount() - 1 only.
typedef struct MenuDesc {
  HOST_LONG_ALIGNED int32_t firstSetting;   // word 0: kMenuFirstSetting
  HOST_LONG_ALIGNED int32_t secondSetting;  // word 1: kMenuSecondSetting
  int (*itemCount)(void* userData);         // word 2: the number of items
  // word 3: the text of item `index`. The module owns it and the host only
  // reads it; it stays valid at least until destroyMenu has returned.
  const char* (*itemName)(void* userData, int index);
} MenuDesc;
#if QUORLEX_LONG_IS_WORD
CHECK_HOST_WORD(MenuDesc, firstSetting, 0);
CHECK_HOST_WORD(MenuDesc, secondSetting, 1);
CHECK_HOST_WORD(MenuDesc, itemCount, 2);
CHECK_HOST_WORD(MenuDesc, itemName, 3);
CHECK_HOST_RECORD_WORDS(MenuDesc, 4);
#else
// 64-bit Windows: the two settings share word 0; the callbacks follow.
CHECK_HOST_OFFSET(MenuDesc, firstSetting, 0);
CHECK_HOST_OFFSET(MenuDesc, secondSetting, 4);
CHECK_HOST_OFFSET(MenuDesc, itemCount, 8);
CHECK_HOST_OFFSET(MenuDesc, itemName, 16);
CHECK_HOST_RECORD_BYTES(MenuDesc, 24);
#endif

typedef struct ContextMenuServices {
  // word 0: a menu over `desc`; the record is read during the call only, so
  // it may live on the caller's stack.
  MenuHandle (*createMenu)(const MenuDesc* desc, void* userData);
  // word 1: shows the menu on `panel`; returns the 0-based index of the
  // chosen item, or -1 when the menu was closed without a choice.
  int (*deployMenu)(MenuHandle, PanelHandle panel, int item);
  void (*destroyMenu)(MenuHandle);  // word 2: MUST be called once per menu
} ContextMenuServices;
CHECK_HOST_WORD(ContextMenuServices, createMenu, 0);
CHECK_HOST_WORD(ContextMenuServices, deployMenu, 1);
CHECK_HOST_WORD(ContextMenuServices, destroyMenu, 2);
CHECK_HOST_RECORD_WORDS(ContextMenuServices, 3);

typedef struct SceneObjects {
  HostWord reserved0[6];
  // word 6: number of vertex maps of `type` in the object being edited.
  int (*countVertexMaps)(uint32_t type);
  // word 7: the name of map `index` (0 to count - 1) of `type`, owned by
  // the host; null for an index out of range.
  const char* (*vertexMapName)(uint32_t type, int index);
} SceneObjects;
CHECK_HOST_WORD(SceneObjects, countVertexMaps, 6);
CHECK_HOST_WORD(SceneObjects, vertexMapName, 7);
CHECK_HOST_RECORD_WORDS(SceneObjects, 8);

QUORLEX_END
