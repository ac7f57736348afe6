// The mesh edit and the command context: what a host hands a selection
// server, and the conventions that every record of the interface keeps.
//
// Conventions for every record here:
// - Word n is the n-th pointer-sized member, counted from 0. Unnamed words
//   are the host's; the module MUST NOT read or call them.
// - Strings are 8-bit and NUL-terminated. Strings and info records that the
//   host returns are valid only during the call that returned them; the
//   module copies what it keeps.
// - Ids and vertex-map handles are opaque, pointer-sized and never null; the
//   module passes them back unchanged and compares map handles for identity.
// - Every operation is called on the host's thread, and only while the
//   host is inside an activation of one of the module's servers.
#pragma once

#include "quorlex/four_char_code.h"
#include "quorlex/language.h"
#include "quorlex/word_layout.h"

QUORLEX_BEGIN

typedef void* PointId;
typedef void* PolygonId;
typedef void* VertexMapHandle;
typedef void* EditState;

// Bit 0 of an info record's flags word: the element is selected. The other
// bits are the host's.
QUORLEX_CONSTANT(uint32_t, kSelectedFlag, 1);

// Arguments every mesh edit is begun with.
QUORLEX_CONSTANT(int, kEditBeginArg0, 0);
QUORLEX_CONSTANT(int, kEditBeginArg1, 0);
QUORLEX_CONSTANT(int, kEditBeginMode, 0x8002);
// Layer argument of every scan and of countPolygons: the foreground layer.
QUORLEX_CONSTANT(int, kForegroundLayer, 1);
// Second argument of countPolygons: count selected polygons only.
QUORLEX_CONSTANT(int, kSelectedOnly, 1);

// Looks up a host service by name; `use` is always 0. Returns the service's
// record, owned by the host and valid for the whole activation, or null.
typedef void* (*GlobalLookup)(const char* serviceName, int use);

typedef struct MeshEdit MeshEdit;

// Begins a mesh edit. Called with 0, 0, 0x8002. Returns the edit, owned by
// the host until `done` is called on it, or null when no edit can be begun.
typedef MeshEdit* (*EditBeginFunc)(int, int, int mode);

// Per-element records passed to scan callbacks and returned by getPointInfo.
// The host owns them; they are valid until the callback returns (or the next
// host call, for getPointInfo), so the module copies what it keeps.
typedef struct PolygonInfo {
  PolygonId id;                          // word 0
  HostWord reserved1;                    // word 1
  HostWord reserved2;                    // word 2
  HOST_LONG_ALIGNED uint32_t flags;      // word 3: bit 0 = selected
  HOST_LONG_ALIGNED int32_t pointCount;  // word 4: the polygon's corners
  const PointId* points;                 // word 5: pointCount ids, in order
} PolygonInfo;
#if QUORLEX_LONG_IS_WORD
CHECK_HOST_WORD(PolygonInfo, id, 0);
CHECK_HOST_WORD(PolygonInfo, flags, 3);
CHECK_HOST_WORD(PolygonInfo, pointCount, 4);
CHECK_HOST_WORD(PolygonInfo, points, 5);
CHECK_HOST_RECORD_WORDS(PolygonInfo, 6);
#else
// 64-bit Windows: flags and point count share word 3; the ids follow.
CHECK_HOST_OFFSET(PolygonInfo, id, 0);
CHECK_HOST_OFFSET(PolygonInfo, flags, 24);
CHECK_HOST_OFFSET(PolygonInfo, pointCount, 28);
CHECK_HOST_OFFSET(PolygonInfo, points, 32);
CHECK_HOST_RECORD_BYTES(PolygonInfo, 40);
#endif

typedef struct PointInfo {
  PointId id;                        // word 0
  HostWord reserved1;                // word 1
  HostWord reserved2;                // word 2
  HOST_LONG_ALIGNED uint32_t flags;  // word 3: bit 0 = selected
} PointInfo;
#if QUORLEX_LONG_IS_WORD
CHECK_HOST_WORD(PointInfo, id, 0);
CHECK_HOST_WORD(PointInfo, flags, 3);
CHECK_HOST_RECORD_WORDS(PointInfo, 4);
#else
// 64-bit Windows: the flags take the first half of word 3.
CHECK_HOST_OFFSET(PointInfo, id, 0);
CHECK_HOST_OFFSET(PointInfo, flags, 24);
CHECK_HOST_RECORD_BYTES(PointInfo, 32);
#endif

// Scan callbacks get the scan's user data and one element's info record;
// they return 0 to go on, or a nonzero error that ends the scan.
typedef int (*PointScanFunc)(void* userData, const PointInfo* point);
typedef int (*PolygonScanFunc)(void* userData, const PolygonInfo* polygon);

// One open mesh edit. Every operation takes `state` first and MUST be
// called only between the edit's begin and its `done`.
struct MeshEdit {
  EditState state;  // word 0
  HostWord reserved1;
  // word 2: ends the edit. error 0 keeps the selection changes; nonzero
  // discards them. MUST be called exactly once per edit.
  void (*done)(EditState, int error, int flags);
  HostWord reserved3;
  // word 4: number of polygons in `layer`; selectedOnly 1 counts the
  // selected ones only.
  int (*countPolygons)(EditState, int layer, int selectedOnly);
  // words 5, 6: call `callback` once per element of `layer` in object order
  // before returning. Returns 0 when complete, or the first nonzero callback
  // result (or a host error).
  int (*scanPoints)(EditState, PointScanFunc callback, void* userData, int layer);
  int (*scanPolygons)(EditState, PolygonScanFunc callback, void* userData, int layer);
  // word 7: the info of a point, valid until the next host call; never null
  // for a point of a scanned polygon.
  const PointInfo* (*getPointInfo)(EditState, PointId point);
  HostWord reserved8[27 - 8];
  // word 27: makes a vertex map current, either by handle (handle, 0, null)
  // or by type and name (null, type, name). Returns the map's handle: the
  // same handle for the same map within one edit.
  VertexMapHandle (*selectVertexMap)(EditState, VertexMapHandle handle, uint32_t type,
                                     const char* name);
  // word 28: nonzero when the point has a value in the current map; the
  // value (room for one float is given) is written to `value`.
  int (*getVertexMapValue)(EditState, PointId point, float* value);
  // word 29: the polygon's tag string of `type`, or null when it has none.
  const char* (*getPolygonTag)(EditState, PolygonId polygon, uint32_t type);
  // words 30, 31: set the selection state; return 0 or an error.
  int (*selectPoint)(EditState, PointId point, int selected);
  int (*selectPolygon)(EditState, PolygonId polygon, int selected);
};
CHECK_HOST_WORD(MeshEdit, state, 0);
CHECK_HOST_WORD(MeshEdit, done, 2);
CHECK_HOST_WORD(MeshEdit, countPolygons, 4);
CHECK_HOST_WORD(MeshEdit, scanPoints, 5);
CHECK_HOST_WORD(MeshEdit, scanPolygons, 6);
CHECK_HOST_WORD(MeshEdit, getPointInfo, 7);
CHECK_HOST_WORD(MeshEdit, selectVertexMap, 27);
CHECK_HOST_WORD(MeshEdit, getVertexMapValue, 28);
CHECK_HOST_WORD(MeshEdit, getPolygonTag, 29);
CHECK_HOST_WORD(MeshEdit, selectPoint, 30);
CHECK_HOST_WORD(MeshEdit, selectPolygon, 31);
CHECK_HOST_RECORD_WORDS(MeshEdit, 32);

// The local record of "CommandSequence" servers.
typedef struct ModelerCommandContext {
  void* hostData;  // word 0: passed back to evaluate
  HostWord reserved1;
  HostWord reserved2;
  HostWord reserved3;
  EditBeginFunc beginEdit;  // word 4
  // word 5: runs a Modeler command string at once, outside any edit; its
  // effect is in place when the next edit begins. Returns 0 or an error.
  int (*evaluate)(void* hostData, const char* command);
} ModelerCommandContext;
CHECK_HOST_WORD(ModelerCommandContext, hostData, 0);
CHECK_HOST_WORD(ModelerCommandContext, beginEdit, 4);
CHECK_HOST_WORD(ModelerCommandContext, evaluate, 5);
CHECK_HOST_RECORD_WORDS(ModelerCommandContext, 6);

QUORLEX_END
