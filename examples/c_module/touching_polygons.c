// A Modeler module in C with one command, "Example_SelectTouchingPolygons":
// it adds to the polygon selection every polygon that shares a point with a
// selected one. docs/writing-a-module.md walks through it.
//
// The activation: check the version and the local record, begin one edit,
// scan the polygons twice (first to collect the points of the selected
// polygons, then to select each polygon that touches one of them), end the
// edit with done, return. Any failure (a scan, a select call, memory) ends
// the edit with an error, so that the host keeps the selection as it was.
#include <stdint.h>
#include <stdlib.h>

#include "quorlex/mesh_records.h"
#include "quorlex/module_descriptor.h"

#if defined(_WIN32)
#define EXPORTED __declspec(dllexport)
#else
#define EXPORTED __attribute__((visibility("default")))
#endif

// The error that ends a scan when memory runs out; any nonzero value does.
enum { kOutOfMemory = 1 };

// The points of the selected polygons, sorted by id once collected. Ids are
// opaque: the module only compares them.
typedef struct PointSet {
  PointId* ids;
  size_t count;
  size_t capacity;
} PointSet;

// What both scans' callbacks are given: the edit and the set.
typedef struct Scan {
  MeshEdit* edit;
  PointSet points;
} Scan;

static int addPoint(PointSet* set, PointId id) {
  if (set->count == set->capacity) {
    size_t capacity = set->capacity == 0 ? 64 : 2 * set->capacity;
    PointId* grown = realloc(set->ids, capacity * sizeof *grown);
    if (grown == NULL) return kOutOfMemory;  // set->ids is still ours to free
    set->ids = grown;
    set->capacity = capacity;
  }
  set->ids[set->count++] = id;
  return 0;
}

static int compareIds(const void* left, const void* right) {
  uintptr_t a = (uintptr_t)(*(const PointId*)left);
  uintptr_t b = (uintptr_t)(*(const PointId*)right);
  return (a > b) - (a < b);
}

// First scan: the points of every selected polygon. The info record and its
// points array are the host's and valid only during this call, so the ids
// are copied.
static int collectPoints(void* userData, const PolygonInfo* polygon) {
  Scan* scan = userData;
  if ((polygon->flags & kSelectedFlag) == 0) return 0;
  for (int32_t i = 0; i < polygon->pointCount; ++i) {
    int error = addPoint(&scan->points, polygon->points[i]);
    if (error != 0) return error;  // ends the scan with this error
  }
  return 0;
}

// Second scan: select each unselected polygon with a point in the set. A
// select call's error ends the scan.
static int selectTouching(void* userData, const PolygonInfo* polygon) {
  Scan* scan = userData;
  if ((polygon->flags & kSelectedFlag) != 0) return 0;
  for (int32_t i = 0; i < polygon->pointCount; ++i)
    if (bsearch(&polygon->points[i], scan->points.ids, scan->points.count, sizeof(PointId),
                compareIds) != NULL)
      return scan->edit->selectPolygon(scan->edit->state, polygon->id, 1);
  return 0;
}

static int activateSelectTouching(int version, GlobalLookup global, void* local, void* serverData) {
  (void)global;
  (void)serverData;
  if (version != kCommandSequenceVersion) return kActivateBadVersion;
  ModelerCommandContext* context = local;
  if (context == NULL) return kActivateNoLocal;
  MeshEdit* edit = context->beginEdit(kEditBeginArg0, kEditBeginArg1, kEditBeginMode);
  if (edit == NULL) return kActivateNoLocal;

  Scan scan = {edit, {NULL, 0, 0}};
  int error = edit->scanPolygons(edit->state, collectPoints, &scan, kForegroundLayer);
  if (error == 0 && scan.points.count > 0) {
    qsort(scan.points.ids, scan.points.count, sizeof(PointId), compareIds);
    error = edit->scanPolygons(edit->state, selectTouching, &scan, kForegroundLayer);
  }
  // Exactly once per edit: error 0 applies the selections made, any other
  // value discards them all.
  edit->done(edit->state, error, 0);
  free(scan.points.ids);
  return kActivateOk;
}

static const ServerTag kTouchingTags[] = {
    {"Example: Select Touching Polygons", kTagUserName},
    {"Sel Touching", kTagButtonName},
    {"spol", kTagSelectionKind},
    {NULL, kTagEnd},
};

static const ServerEntry kServers[] = {
    {kCommandSequenceClass, "Example_SelectTouchingPolygons", activateSelectTouching,
     kTouchingTags},
    {NULL, NULL, NULL, NULL},
};

// Nothing to set up or release: the module keeps no state between
// activations.
static uintptr_t startModule(void) { return kStartupResult; }
static void shutDownModule(void) {}

// The one symbol the module exports.
EXPORTED extern const ModDescriptor _mod_descrip;
const ModDescriptor _mod_descrip = {
    kModuleSyncCode, kDescriptorVersion, kPlatformCode, startModule, shutDownModule, kServers,
};
