// Select With Same Surface / Same Part: add every polygon whose tag string
// of one type equals that of some selected polygon.
#include <cstdlib>

#include "quorlex/mesh_records.h"
#include "select/pointer_list.h"
#include "select/selection_lists.h"
#include "select/selection_servers.h"

namespace quorlex {

namespace {

// Binds the pair of callbacks to one tag type and the list it gathers into.
template <std::uint32_t TagType, PointerList& names>
struct SameTag {
  // First scan: gathers a copy of each distinct tag string of the selected
  // polygons. Never stops the scan.
  static int collectTags(void* userData, const PolygonInfo* polygon) {
    const MeshEdit* edit = static_cast<const MeshEdit*>(userData);
    if ((polygon->flags & kSelectedFlag) == 0) return 0;
    const char* tag = edit->getPolygonTag(edit->state, polygon->id, TagType);
    if (tag == nullptr || names.findString(tag) != names.count()) return 0;
    char* copy = duplicateString(tag);
    if (copy != nullptr && !names.append(copy)) std::free(copy);
    return 0;
  }

  // Second scan: selects each unselected polygon whose tag was gathered.
  static int selectByTags(void* userData, const PolygonInfo* polygon) {
    const MeshEdit* edit = static_cast<const MeshEdit*>(userData);
    if ((polygon->flags & kSelectedFlag) != 0 || names.count() == 0) return 0;
    const char* tag = edit->getPolygonTag(edit->state, polygon->id, TagType);
    if (tag == nullptr || names.findString(tag) == names.count()) return 0;
    return edit->selectPolygon(edit->state, polygon->id, 1);
  }

  static int activate(int version, void* local) {
    if (version != kCommandSequenceVersion) return kActivateBadVersion;
    if (local == nullptr) return kActivateNoLocal;
    const ModelerCommandContext* context = static_cast<const ModelerCommandContext*>(local);
    MeshEdit* edit = context->beginEdit(kEditBeginArg0, kEditBeginArg1, kEditBeginMode);
    if (edit == nullptr) return kActivateNoLocal;
    names.clearAndFree();
    int result = edit->scanPolygons(edit->state, collectTags, edit, kForegroundLayer);
    if (result == 0) result = edit->scanPolygons(edit->state, selectByTags, edit, kForegroundLayer);
    edit->done(edit->state, result, 0);
    names.clearAndFree();
    return kActivateOk;
  }
};

}  // namespace

int activateSelectWithSurface(int version, GlobalLookup, void* local, void*) {
  return SameTag<kSurfaceTag, surfaceNames>::activate(version, local);
}

int activateSelectWithPart(int version, GlobalLookup, void* local, void*) {
  return SameTag<kPartTag, partNames>::activate(version, local);
}

}  // namespace quorlex
