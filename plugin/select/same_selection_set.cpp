// Select With Same Selection Set: add every point that shares a selection
// set (a "PICK" vertex map) with a selected point. When the selected points
// lie in several sets, a pop-up menu picks one of them or all.
#include <cstdlib>

#include "quorlex/mesh_records.h"
#include "quorlex/panel_records.h"
#include "quorlex/scene_records.h"
#include "select/pointer_list.h"
#include "select/selection_lists.h"
#include "select/selection_servers.h"

namespace quorlex {

namespace {

constexpr const char* kMenuTitle = "Selection Sets";
constexpr const char* kAllSetsItem = "< All Sets >";
constexpr int kNoChoice = -1;

// Fetched anew by every activation, read by collectSets.
const SceneObjects* sceneObjects = nullptr;
std::int32_t selectionSetCount = 0;

// A host that passes no GlobalLookup is taken as one that offers no
// globals: without "Scene Objects 4" no set is found, so the command scans,
// selects nothing and ends its edit with 0; without the menu globals it acts
// as if the menu were closed without a choice.
void* lookUp(GlobalLookup global, const char* name) {
  return global != nullptr ? global(name, 0) : nullptr;
}

// Room is made in both lists before either is appended to, so that a handle
// is stored only together with its name.
void gatherSet(VertexMapHandle handle, const char* name) {
  char* copy = duplicateString(name);
  if (copy == nullptr) return;
  if (!selectionSetMaps.makeRoomForOne() || !selectionSetNames.makeRoomForOne()) {
    std::free(copy);
    return;
  }
  selectionSetMaps.append(handle);
  selectionSetNames.append(copy);
}

// First scan: gathers each set that holds a selected point, once, in the
// order of discovery. Never stops the scan.
int collectSets(void* userData, const PointInfo* point) {
  const MeshEdit* edit = static_cast<const MeshEdit*>(userData);
  if ((point->flags & kSelectedFlag) == 0) return 0;
  for (std::int32_t i = 0; i < selectionSetCount; ++i) {
    const char* name = sceneObjects->vertexMapName(kSelectionSetMap, i);
    if (name == nullptr) continue;
    VertexMapHandle handle = edit->selectVertexMap(edit->state, nullptr, kSelectionSetMap, name);
    float scratch = 0.0f;
    if (edit->getVertexMapValue(edit->state, point->id, &scratch) != 0 &&
        selectionSetMaps.find(handle) == selectionSetMaps.count()) {
      gatherSet(handle, name);
    }
  }
  return 0;
}

// Second scan: selects each unselected point that lies in a gathered set.
int selectBySets(void* userData, const PointInfo* point) {
  const MeshEdit* edit = static_cast<const MeshEdit*>(userData);
  if (selectionSetMaps.count() == 0 || (point->flags & kSelectedFlag) != 0) return 0;
  for (std::uint32_t i = 0; i < selectionSetMaps.count(); ++i) {
    edit->selectVertexMap(edit->state, selectionSetMaps.item(i), 0, nullptr);
    float scratch = 0.0f;
    if (edit->getVertexMapValue(edit->state, point->id, &scratch) != 0)
      return edit->selectPoint(edit->state, point->id, 1);
  }
  return 0;
}

int countMenuItems(void*) { return int(selectionSetNames.count()) + 1; }

const char* menuItemName(void*, int index) {
  if (index >= 0 && std::uint32_t(index) < selectionSetNames.count())
    return static_cast<const char*>(selectionSetNames.item(std::uint32_t(index)));
  // The last item is "< All Sets >". An index outside the menu, which no
  // host should ask for, gets the empty text rather than a read beyond the
  // list.
  return index == countMenuItems(nullptr) - 1 ? kAllSetsItem : "";
}

// Shows the menu of the gathered sets. Returns the chosen item's index, or
// kNoChoice when the menu was closed without a choice or could not be shown.
int chooseSet(GlobalLookup global) {
  auto* menus = static_cast<const ContextMenuServices*>(lookUp(global, kContextMenuServicesName));
  auto* panels = static_cast<PanelServices*>(lookUp(global, kPanelServicesName));
  if (menus == nullptr || panels == nullptr) return kNoChoice;
  MenuDesc desc{};
  desc.firstSetting = kMenuFirstSetting;
  desc.secondSetting = kMenuSecondSetting;
  desc.itemCount = countMenuItems;
  desc.itemName = menuItemName;
  // No panel to carry the menu: no menu is made and the run goes on as if
  // it had been closed without a choice, the selection left as it was.
  PanelHandle panel = panels->createPanel(kMenuTitle, panels);
  if (panel == nullptr) return kNoChoice;
  int choice = kNoChoice;
  // No menu: nothing is deployed or destroyed, the panel is still destroyed
  // and again the run goes on as after no choice.
  MenuHandle menu = menus->createMenu(&desc, nullptr);
  if (menu != nullptr) {
    choice = menus->deployMenu(menu, panel, 0);
    menus->destroyMenu(menu);
  }
  panels->destroyPanel(panel);
  if (choice < 0 || choice > int(selectionSetNames.count())) return kNoChoice;
  return choice;
}

void emptySetLists() {
  selectionSetMaps.clear();
  selectionSetNames.clearAndFree();
}

}  // namespace

int activateSelectWithSelectionSet(int version, GlobalLookup global, void* local, void*) {
  if (version != kCommandSequenceVersion) return kActivateBadVersion;
  if (local == nullptr) return kActivateNoLocal;
  const ModelerCommandContext* context = static_cast<const ModelerCommandContext*>(local);
  sceneObjects = static_cast<const SceneObjects*>(lookUp(global, kSceneObjectsName));
  selectionSetCount = sceneObjects != nullptr ? sceneObjects->countVertexMaps(kSelectionSetMap) : 0;
  MeshEdit* edit = context->beginEdit(kEditBeginArg0, kEditBeginArg1, kEditBeginMode);
  if (edit == nullptr) return kActivateNoLocal;
  selectionSetMaps.clear();
  int result = edit->scanPoints(edit->state, collectSets, edit, kForegroundLayer);
  if (result == 0 && selectionSetMaps.count() > 1) {
    int choice = chooseSet(global);
    if (choice == kNoChoice) {
      edit->done(edit->state, 0, 0);
      emptySetLists();
      return kActivateOk;
    }
    if (std::uint32_t(choice) != selectionSetNames.count()) {
      // The chosen handle stays in the list's own array: emptying the list
      // and appending it again could fail to allocate and lose the choice.
      selectionSetMaps.keepOnly(std::uint32_t(choice));
    }
  }
  if (result == 0) result = edit->scanPoints(edit->state, selectBySets, edit, kForegroundLayer);
  edit->done(edit->state, result, 0);
  emptySetLists();
  return kActivateOk;
}

}  // namespace quorlex
