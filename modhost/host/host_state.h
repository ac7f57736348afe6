// The host's inner state, shared by the service implementations. Not part
// of the host's public interface.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/host_facts.h"
#include "host/vertex_map_index.h"
#include "panel/panel_service.h"
#include "quorlex/mesh_records.h"
#include "quorlex/panel_records.h"
#include "quorlex/scene_records.h"
#include "records/handed_out.h"
#include "records/record_token.h"

namespace modhost {

// Opaque ids handed to the module: never 0, and points, polygons and map
// handles never share a value, so that one passed for the other is caught.
struct Ids {
  static quorlex::PointId point(std::size_t index) { return fromValue(4 * index + 4); }
  static quorlex::PolygonId polygon(std::size_t index) { return fromValue(4 * index + 5); }
  static quorlex::VertexMapHandle map(std::size_t index) { return fromValue(4 * index + 6); }
  // The index behind an id of that kind, or false.
  static bool pointIndex(const void* id, std::size_t& index) { return decode(id, 0, index); }
  static bool polygonIndex(const void* id, std::size_t& index) { return decode(id, 1, index); }
  static bool mapIndex(const void* id, std::size_t& index) { return decode(id, 2, index); }

 private:
  static void* fromValue(std::size_t value) { return reinterpret_cast<void*>(value); }
  static bool decode(const void* id, std::size_t kind, std::size_t& index) {
    auto value = reinterpret_cast<std::uintptr_t>(id);
    if (value < 4 || value % 4 != kind) return false;
    index = value / 4 - 1;
    return true;
  }
};

// One vertex map as the edit's value calls read it: its values in the
// edit's layer (null: none there), the table of a dense map (null: a sparse
// one, searched from `hint`, where the last look-up ended, so that a walk
// over the points in order finds each entry in a step), its dimension; and
// for a dense map of no dimension (a selection set), whose calls ask only
// whether a point is in it, the table's bit per point of the layer.
struct MapView {
  const VertexMapValues* values = nullptr;
  const PointEntryTable* table = nullptr;
  const std::uint64_t* members = nullptr;
  std::uint32_t hint = 0;  // a hint only: one cut short costs a search
  std::int32_t dimension = kUnmade;

  // The dimension of a view not yet filled in (32 bytes a view).
  static constexpr std::int32_t kUnmade = -1;
  bool made() const { return dimension != kUnmade; }

  bool isMember(std::size_t point) const { return (members[point >> 6] >> (point & 63) & 1) != 0; }
};

struct EditSession {
  explicit EditSession(RecordGuard guard);

  quorlex::MeshEdit record{};
  std::size_t number = 0;              // 1 for the activation's first edit
  quorlex::EditState token = nullptr;  // the state handed to the module (record_token.h)
  bool open = true;
  Layer* layer = nullptr;
  // The records it hands out, each in a room of its own: the info records,
  // and the point ids of the polygon delivered last, which its PolygonInfo
  // points to until the next one.
  HandedOutRoom pointInfoRoom, polygonInfoRoom, pointIdRoom;
  quorlex::PointInfo& pointInfo;
  quorlex::PolygonInfo& polygonInfo;
  // getPolygonTag's column of the type asked last.
  bool tagCached = false;
  FourCC tagType = 0;
  const PolygonTagColumn* tagColumn = nullptr;
  // Selection changes held until done: -1 none, else the new state; and
  // the elements changed, once each, so that done touches only those.
  // Flat arrays: a command that changes a million elements fills them in
  // huge pages (object/array_allocator.h).
  FlatArray<std::int8_t> pointChange;
  FlatArray<std::int8_t> polygonChange;
  FlatArray<std::uint32_t> pointsChanged;
  FlatArray<std::uint32_t> polygonsChanged;
  // The layer's point count, fixed while the edit is open: the bound of
  // every point id the edit is given.
  std::size_t points = 0;
  // Per vertex map, what its value calls read, made when the map is first
  // selected in this edit; `currentMap` is the one selected last (null:
  // none, or the last selection failed).
  std::vector<MapView> maps;
  MapView* currentMap = nullptr;
  // The tables of the dense maps, which their views point to (a deque: a
  // table never moves once made).
  std::deque<PointEntryTable> entryTables;
};

struct MenuState {
  quorlex::MenuHandle token = nullptr;  // the handle handed to the module
  quorlex::MenuDesc desc{};
  void* userData = nullptr;
  bool destroyed = false;
};

struct HostState {
  explicit HostState(Object& object);

  Object& object;
  HostSettings settings;
  CallLog calls;

  // The host records handed to the module.
  quorlex::ModelerCommandContext commandContext{};
  quorlex::SceneObjects sceneObjects{};
  quorlex::ContextMenuServices menuServices{};
  quorlex::PanelServices panelServices{};  // its drawOps point to panelDrawOps
  quorlex::PanelDrawOps panelDrawOps{};
  // The panels behind "LWPanelServices"; kept across activations so that
  // the last drawing can still be saved.
  PanelService panels;

  // Per activation.
  bool inActivation = false;
  bool returning = false;        // finishing an activation that has returned
  std::uint64_t activation = 0;  // the running or last activation, numbered process-wide
  HostFacts facts;               // of that activation, and of the calls that came after it
  std::vector<MenuShown> menusShown;
  std::vector<PanelShown> panelsOpened;  // filled when a panel is opened
  std::vector<std::unique_ptr<EditSession>> edits;
  EditSession* openEdit = nullptr;
  std::vector<std::unique_ptr<MenuState>> menus;
  VertexMapIndex vertexMapIndex;
  // The guarded copies of the object's strings handed out, by string.
  std::map<const char*, std::unique_ptr<HandedOutRoom>> handedOutStrings;

  Layer& foreground();
  // Records a protocol fault of the module in `call` of `record`; the phase
  // follows from where the host is.
  void fault(const char* call, const char* record, std::string message,
             std::uint64_t handedOutBy = 0);
  void resetActivation();
  // Checks what must hold when an activation returns; records faults.
  void finishActivation();

  // The host whose activation is running; services reach their state here.
  static HostState* active;
  // The host that ran the last activation, while it lives: a call that
  // comes while none runs is reported to it.
  static HostState* last;
  static std::uint64_t activationsRun;  // process-wide, for numbering them

  ~HostState();
};

// Makes `host` the running one (HostState::active) for its lifetime, and
// puts back the one before on every way out.
class ActiveHost {
 public:
  explicit ActiveHost(HostState* host) : previous_(HostState::active) { HostState::active = host; }
  ~ActiveHost() { HostState::active = previous_; }
  ActiveHost(const ActiveHost&) = delete;
  ActiveHost& operator=(const ActiveHost&) = delete;

 private:
  HostState* previous_;
};

// A call of `record`'s `call` while no activation runs: a fault, reported
// to the host that ran the last activation, or, when that host is gone, to
// the process's own record of stray calls. Returns nothing the caller uses.
void outsideActivation(const char* call, const char* record, std::uint64_t handedOutBy = 0);

// `text` as handed to the module by `op`: itself, or with the host's
// records guarded a copy of its own against the guard, made once.
// `text` is one of the object's own strings, unchanged while it runs.
const char* handOutString(HostState& host, const char* text, std::size_t size,
                          const HandedOutName& name, const char* op);
inline const char* handOutString(HostState& host, const std::string& text,
                                 const HandedOutName& name, const char* op) {
  return handOutString(host, text.c_str(), text.size(), name, op);
}

// The names of the host's records, as faults and traps name them: the one
// table of them (arrays, so that a trap's template can be given one).
inline constexpr char kMeshEditRecord[] = "MeshEdit";
inline constexpr char kCommandContextRecord[] = "ModelerCommandContext";
inline constexpr char kEditBeginRecord[] = "EditBeginFunc";
inline constexpr char kGlobalRecord[] = "GlobalLookup";
inline constexpr char kSceneObjectsRecord[] = "\"Scene Objects 4\"";
inline constexpr char kMenuRecord[] = "\"ContextMenuServices\"";
inline constexpr char kPanelRecord[] = "\"LWPanelServices\"";
inline constexpr char kDrawOpsRecord[] = "PanelDrawOps";
inline constexpr char kPolygonInfoRecord[] = "PolygonInfo";
inline constexpr char kPointInfoRecord[] = "PointInfo";

// The panel call that the faults of a panel left alive name.
inline constexpr char kDestroyPanelOp[] = "destroyPanel";

// Fill the words a record leaves null with traps that report the record and
// the word as a fault of the module.
void installTraps(quorlex::MeshEdit& record);
void installTraps(quorlex::ModelerCommandContext& record);
void installTraps(quorlex::SceneObjects& record);
void installTraps(quorlex::ContextMenuServices& record);
void installTraps(quorlex::PanelServices& record);
void installTraps(quorlex::PanelDrawOps& record);
void installTraps(quorlex::PolygonInfo& record);
void installTraps(quorlex::PointInfo& record);

// Service entry points, one file each.
void* lookupGlobal(const char* name, int use);
quorlex::MeshEdit* beginEdit(int arg0, int arg1, int mode);
void setUpCommandContext(HostState& state);
void setUpSceneObjects(HostState& state);
void setUpContextMenus(HostState& state);
void setUpPanels(HostState& state);

// "point 3", "polygon 7", "map 2", or the raw value for an unknown id.
std::string describePoint(const void* id);
std::string describePolygon(const void* id);
std::string describeMap(const void* id);
// Shown by the one rule of text/display_text.h: a string in double quotes
// (or null), a four-character code as its characters, "SURF".
std::string describeString(const char* text);
std::string describeCode(std::uint32_t code);

}  // namespace modhost
