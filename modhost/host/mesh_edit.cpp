// The mesh edit: scans, info, tags, vertex maps and selection over the
// foreground layer. Selection changes are held by the edit and applied by
// done with error 0; any other error discards them.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "host/host_entry.h"

namespace modhost {

namespace {

using quorlex::MeshEdit;
using quorlex::PointInfo;
using quorlex::PolygonInfo;

// The scans and the select calls return this when they refuse. countPolygons and getVertexMapValue
// return 0 instead, and the calls that yield a pointer or handle return null, so a refusal there
// is told from an ordinary empty answer by the recorded fault.
constexpr int kHostError = -1;  // returned for calls the host refuses

using Args = std::vector<std::string>;

std::string num(long long value) { return std::to_string(value); }

// The mesh edit's calls, named as faults and counters name them.
constexpr EntryPoint kDoneCall = entryOf(HostOp::kDone, kMeshEditRecord);
constexpr EntryPoint kCountPolygonsCall = entryOf(HostOp::kCountPolygons, kMeshEditRecord);
constexpr EntryPoint kScanPointsCall = entryOf(HostOp::kScanPoints, kMeshEditRecord);
constexpr EntryPoint kScanPolygonsCall = entryOf(HostOp::kScanPolygons, kMeshEditRecord);
constexpr EntryPoint kGetPointInfoCall = entryOf(HostOp::kGetPointInfo, kMeshEditRecord);
constexpr EntryPoint kSelectVertexMapCall = entryOf(HostOp::kSelectVertexMap, kMeshEditRecord);
constexpr EntryPoint kGetVertexMapValueCall = entryOf(HostOp::kGetVertexMapValue, kMeshEditRecord);
constexpr EntryPoint kGetPolygonTagCall = entryOf(HostOp::kGetPolygonTag, kMeshEditRecord);
constexpr EntryPoint kSelectPointCall = entryOf(HostOp::kSelectPoint, kMeshEditRecord);
constexpr EntryPoint kSelectPolygonCall = entryOf(HostOp::kSelectPolygon, kMeshEditRecord);
constexpr EntryPoint kBeginEditCall = entryOf(HostOp::kBeginEdit, kEditBeginRecord);

constexpr HandedOutName kTagName{"the tag string", "byte", 1, true};

// openSession's search for an edit that is not the open one: a fault.
[[gnu::noinline, gnu::cold]] EditSession* closedSession(EnteredCall& call,
                                                        quorlex::EditState state) {
  const std::string op = call.point().op;
  std::uint64_t activation = 0, number = 0;
  if (!RecordToken::read(state, TokenKind::kEdit, activation, number)) {
    call.fault(op + " called with a state that is no edit of this host");
    return nullptr;
  }
  if (activation != call.host.activation) {
    call.fault(op + " called on edit " + num(long(number)) + " of activation " +
                   num(long(activation)) + " inside activation " + num(long(call.host.activation)) +
                   "; an edit may be used only inside the activation that began it",
               activation);
    return nullptr;
  }
  call.fault(op + " called on edit " + num(long(number)) + " after its done");
  return nullptr;
}

// The edit behind `state` if it is open, else a fault naming the call.
// Inline: every per-element call of a well-behaved module asks for the open
// edit.
inline EditSession* openSession(EnteredCall& call, quorlex::EditState state) {
  HostState& host = call.host;
  if (host.openEdit != nullptr && state == host.openEdit->token) return host.openEdit;
  return closedSession(call, state);
}

[[gnu::noinline, gnu::cold]] void wrongLayer(EnteredCall& call, int layer) {
  call.fault(std::string(call.point().op) + " called with layer " + num(layer) +
             "; only the foreground layer (1) is served");
}

// "OP given polygon 9, which is no polygon of the foreground layer".
[[gnu::noinline, gnu::cold]] void noSuchElement(EnteredCall& call, const void* id, bool point) {
  call.fault(std::string(call.point().op) + " given " +
             (point ? describePoint(id) : describePolygon(id)) + ", which is no " +
             (point ? "point" : "polygon") + " of the foreground layer");
}

bool checkLayer(EnteredCall& call, int layer) {
  if (layer == quorlex::kForegroundLayer) return true;
  wrongLayer(call, layer);
  return false;
}

void done(quorlex::EditState state, int error, int flags) {
  auto args = [&] { return Args{num(error), num(flags)}; };
  enterHost(kDoneCall, state, args, [&](EnteredCall& call) {
    HostState* host = &call.host;
    EditSession* edit = openSession(call, state);
    if (edit == nullptr) return;
    if (error == 0) {
      Layer& layer = *edit->layer;
      for (std::uint32_t i : edit->pointsChanged)
        layer.setPointSelected(i, edit->pointChange[i] != 0);
      for (std::uint32_t i : edit->polygonsChanged)
        layer.setPolygonSelected(i, edit->polygonChange[i] != 0);
      host->facts.selectionsChanged += edit->pointsChanged.size() + edit->polygonsChanged.size();
    }
    edit->open = false;
    host->openEdit = nullptr;
    host->facts.editErrors.push_back(error);
  });
}

int countPolygons(quorlex::EditState state, int layer, int selectedOnly) {
  auto args = [&] { return Args{num(layer), num(selectedOnly)}; };
  return enterHost(kCountPolygonsCall, state, 0, args, [&](EnteredCall& call) {
    EditSession* edit = openSession(call, state);
    if (edit == nullptr || !checkLayer(call, layer)) return 0;
    std::size_t count =
        selectedOnly != 0 ? edit->layer->selectedPolygons() : edit->layer->polygonCount();
    call.result([&] { return num(long(count)); });
    return int(count);
  });
}

// How many elements a scan of `size` may deliver before the injected scan
// fault stops it.
std::size_t scanBudget(const HostState& host, std::size_t size) {
  // The limit runs over all scans counted in the facts, not over each scan. With scanErrorAfter 10
  // and 8 elements already delivered, a scan of 5 gets a budget of 2, and the next one gets 0.
  const auto& after = host.settings.faults.scanErrorAfter;
  if (!after.has_value()) return size;
  const std::uint64_t delivered = host.facts.scanElements;
  // Both numbers are unsigned, so the comparison keeps the difference from wrapping to a huge
  // budget once the limit is passed.
  std::uint64_t left = *after > delivered ? *after - delivered : 0;
  return left < size ? std::size_t(left) : size;
}

// The result of a scan that delivered `delivered` of `size` elements and
// whose callback last returned `result`.
int scanEnd(HostState& host, std::size_t delivered, std::size_t size, int result) {
  // Adding to scanElements here is what lets scanBudget see the elements of earlier scans.
  HostFacts& facts = host.facts;
  ++facts.scans;
  facts.scanElements += delivered;
  // A short scan whose callback returned 0 can only have been stopped by the budget. With a budget
  // of 2 for 5 elements, a callback that returns nonzero on the second keeps its own result, and
  // no injected fault is counted. An empty scan compares 0 with 0 and succeeds, even when the
  // limit is used up.
  if (result == 0 && delivered < size) {
    ++facts.scanFaultsHit;
    result = host.settings.faults.scanError;
  }
  // Tested after the replacement above, so that injected errors count as failed scans too.
  if (result != 0) ++facts.scansFailed;
  return result;
}

// Delivers the elements of one scan: `fill` writes element i into `info`
// before each callback. Stops at the first nonzero callback result or where
// the injected scan fault says.
template <typename Info, typename Callback, typename Fill>
int deliver(EnteredCall& call, Info& info, std::size_t size, Callback callback, void* userData,
            Fill fill) {
  // One info record serves the whole scan and is overwritten for each element, so a callback must
  // copy what it wants to keep.
  HostState& host = call.host;
  const std::size_t budget = scanBudget(host, size);
  int result = 0;
  std::size_t i = 0;
  while (i < budget) {
    fill(info, i);
    // Advanced before the callback, so an element whose callback stops the scan still counts as
    // delivered. If the callback fails on the first element, i is 1.
    ++i;
    result = callback(userData, &info);
    if (result != 0) break;
  }
  result = scanEnd(host, i, size, result);
  call.result([&] { return num(result); });
  return result;
}

int scanPoints(quorlex::EditState state, quorlex::PointScanFunc callback, void* userData,
               int layer) {
  auto args = [&] { return Args{num(layer)}; };
  return enterHost(kScanPointsCall, state, kHostError, args, [&](EnteredCall& call) {
    EditSession* edit = openSession(call, state);
    if (edit == nullptr || !checkLayer(call, layer)) return kHostError;
    const std::uint8_t* selected = edit->layer->pointSelection().data();
    edit->pointInfoRoom.handOutAgain(call.point().op);
    return deliver(call, edit->pointInfo, edit->layer->pointCount(), callback, userData,
                   [selected](PointInfo& info, std::size_t i) {
                     info.id = Ids::point(i);
                     info.flags = selected[i] != 0 ? quorlex::kSelectedFlag : 0;
                   });
  });
}

int scanPolygons(quorlex::EditState state, quorlex::PolygonScanFunc callback, void* userData,
                 int layer) {
  auto args = [&] { return Args{num(layer)}; };
  return enterHost(kScanPolygonsCall, state, kHostError, args, [&](EnteredCall& call) {
    EditSession* edit = openSession(call, state);
    if (edit == nullptr || !checkLayer(call, layer)) return kHostError;
    const Layer& target = *edit->layer;
    const std::uint8_t* selected = target.polygonSelection().data();
    const std::uint32_t* vertices = target.vertices().data();
    const std::uint32_t* starts = target.polygonStarts().data();
    HandedOutRoom& idRoom = edit->pointIdRoom;
    const char* op = call.point().op;
    edit->polygonInfoRoom.handOutAgain(op);
    return deliver(call, edit->polygonInfo, target.polygonCount(), callback, userData,
                   [=, &idRoom](PolygonInfo& info, std::size_t i) {
                     const std::uint32_t first = starts[i];
                     const std::uint32_t count = starts[i + 1] - first;
                     quorlex::PointId* ids = idRoom.placeArray<quorlex::PointId>(count, op);
                     for (std::uint32_t k = 0; k < count; ++k)
                       ids[k] = Ids::point(vertices[first + k]);
                     info.id = Ids::polygon(i);
                     info.flags = selected[i] != 0 ? quorlex::kSelectedFlag : 0;
                     info.pointCount = std::int32_t(count);
                     info.points = ids;
                   });
  });
}

const PointInfo* getPointInfo(quorlex::EditState state, quorlex::PointId point) {
  auto args = [&] { return Args{describePoint(point)}; };
  const PointInfo* none = nullptr;
  return enterHost(
      kGetPointInfoCall, state, none, args, [&](EnteredCall& call) -> const PointInfo* {
        EditSession* edit = openSession(call, state);
        if (edit == nullptr) return nullptr;
        std::size_t index = 0;
        if (!Ids::pointIndex(point, index) || index >= edit->layer->pointCount()) {
          noSuchElement(call, point, true);
          return nullptr;
        }
        edit->pointInfoRoom.handOutAgain(call.point().op);
        edit->pointInfo.id = point;
        edit->pointInfo.flags = edit->layer->pointSelected(index) ? quorlex::kSelectedFlag : 0;
        return &edit->pointInfo;
      });
}

// Fills in the view of map `index` on its first selection in the edit: its
// values in the edit's layer and, for a dense map, its table of entries by
// point.
[[gnu::noinline]] void prepareView(EditSession& edit, const Object& object, std::size_t index) {
  MapView& view = edit.maps[index];
  view.values = Object::mapValuesIn(*edit.layer, index);
  const int dimension = std::max(object.vertexMaps[index].dimension, 0);
  if (view.values != nullptr && PointEntryTable::worthwhile(view.values->entries(), edit.points)) {
    view.table = &edit.entryTables.emplace_back(*view.values, edit.points);
    if (dimension == 0) view.members = view.table->bits();
  }
  view.dimension = dimension;  // made
}

[[gnu::noinline, gnu::cold]] void noSuchMap(EnteredCall& call, const void* handle) {
  call.fault(std::string(call.point().op) + " given " + describeMap(handle) +
             ", which is no vertex-map handle of this host");
}

[[gnu::noinline, gnu::cold]] void noMapNamed(EnteredCall& call) {
  call.fault(std::string(call.point().op) + " given neither a handle nor a name");
}

[[gnu::noinline]] quorlex::VertexMapHandle selectVertexMapWhole(quorlex::EditState state,
                                                                quorlex::VertexMapHandle handle,
                                                                std::uint32_t type,
                                                                const char* name) {
  auto args = [&] { return Args{describeMap(handle), describeCode(type), describeString(name)}; };
  quorlex::VertexMapHandle none = nullptr;
  return enterHost(kSelectVertexMapCall, state, none, args,
                   [&](EnteredCall& call) -> quorlex::VertexMapHandle {
                     HostState& host = call.host;
                     EditSession* edit = openSession(call, state);
                     if (edit == nullptr) return nullptr;
                     edit->currentMap = nullptr;
                     if (edit->maps.size() != host.object.vertexMaps.size())
                       edit->maps.resize(host.object.vertexMaps.size());
                     std::size_t index = 0;
                     if (handle != nullptr) {
                       if (!Ids::mapIndex(handle, index) || index >= edit->maps.size()) {
                         noSuchMap(call, handle);
                         return nullptr;
                       }
                     } else if (name == nullptr) {
                       noMapNamed(call);
                       return nullptr;
                     } else if (auto found = host.vertexMapIndex.find(host.object, type, name)) {
                       index = *found;
                     } else {
                       call.result([] { return std::string("null"); });
                       return nullptr;
                     }
                     MapView& view = edit->maps[index];
                     if (!view.made()) prepareView(*edit, host.object, index);
                     edit->currentMap = &view;
                     call.result([&] { return describeMap(Ids::map(index)); });
                     return Ids::map(index);
                   });
}

quorlex::VertexMapHandle selectVertexMap(quorlex::EditState state, quorlex::VertexMapHandle handle,
                                         std::uint32_t type, const char* name) {
  // A map already selected in this edit, by its handle or by the name just
  // handed out.
  auto fast = [&](HostState& host, quorlex::VertexMapHandle& result) {
    EditSession* edit = host.openEdit;
    if (edit == nullptr || state != edit->token) return false;
    std::size_t index = 0;
    if (handle != nullptr) {
      if (!Ids::mapIndex(handle, index)) return false;
    } else if (auto last = host.vertexMapIndex.lastNamed(type, name)) {
      index = *last;
    } else {
      return false;
    }
    if (index >= edit->maps.size() || !edit->maps[index].made()) return false;
    edit->currentMap = &edit->maps[index];
    result = Ids::map(index);
    return true;
  };
  return enterHost<quorlex::VertexMapHandle>(
      kSelectVertexMapCall, fast, [&] { return selectVertexMapWhole(state, handle, type, name); });
}

[[gnu::noinline]] int getVertexMapValueWhole(quorlex::EditState state, quorlex::PointId point,
                                             float* value) {
  auto args = [&] { return Args{describePoint(point)}; };
  return enterHost(kGetVertexMapValueCall, state, 0, args, [&](EnteredCall& call) {
    EditSession* edit = openSession(call, state);
    if (edit == nullptr) return 0;
    std::size_t index = 0;
    if (!Ids::pointIndex(point, index) || index >= edit->points) {
      noSuchElement(call, point, true);
      return 0;
    }
    int has = 0;
    MapView* view = edit->currentMap;
    if (view != nullptr && view->members != nullptr) {
      has = view->isMember(index) ? 1 : 0;
    } else if (view != nullptr && view->values != nullptr) {
      const auto at = std::uint32_t(index);
      std::size_t hint = view->hint;
      std::size_t entry =
          view->table != nullptr ? view->table->entryOf(at) : view->values->entryOf(at, hint);
      view->hint = std::uint32_t(hint);
      if (entry != VertexMapValues::kNoEntry) {
        has = 1;
        // The caller gives room for one float.
        if (value != nullptr && view->dimension > 0) *value = *view->values->valueOf(entry);
      }
    }
    call.result([&] { return num(has); });
    return has;
  });
}

int getVertexMapValue(quorlex::EditState state, quorlex::PointId point, float* value) {
  // A known point of the open edit, in no map or in a selection set.
  auto fast = [&](HostState& host, int& has) {
    EditSession* edit = host.openEdit;
    std::size_t index = 0;
    if (edit == nullptr || state != edit->token || !Ids::pointIndex(point, index) ||
        index >= edit->points)
      return false;
    const MapView* view = edit->currentMap;
    if (view != nullptr && view->members != nullptr) {
      has = view->isMember(index) ? 1 : 0;
      return true;
    }
    // No map, or one with no values here: in none. A value, or a sparse
    // map's search, goes the whole way.
    if (view != nullptr && view->values != nullptr) return false;
    has = 0;
    return true;
  };
  return enterHost<int>(kGetVertexMapValueCall, fast,
                        [&] { return getVertexMapValueWhole(state, point, value); });
}

const char* getPolygonTag(quorlex::EditState state, quorlex::PolygonId polygon,
                          std::uint32_t type) {
  auto args = [&] { return Args{describePolygon(polygon), describeCode(type)}; };
  const char* none = nullptr;
  return enterHost(kGetPolygonTagCall, state, none, args, [&](EnteredCall& call) -> const char* {
    EditSession* edit = openSession(call, state);
    if (edit == nullptr) return nullptr;
    std::size_t index = 0;
    if (!Ids::polygonIndex(polygon, index) || index >= edit->layer->polygonCount()) {
      noSuchElement(call, polygon, false);
      return nullptr;
    }
    if (!edit->tagCached || edit->tagType != type) {
      edit->tagColumn = std::as_const(*edit->layer).tagColumn(type);
      edit->tagType = type;
      edit->tagCached = true;
    }
    const PolygonTagColumn* column = edit->tagColumn;
    const std::string* tag = column != nullptr ? column->tagOf(index) : nullptr;
    call.result(
        [&] { return tag != nullptr ? describeString(tag->c_str()) : std::string("null"); });
    return tag != nullptr ? handOutString(call.host, *tag, kTagName, call.point().op) : nullptr;
  });
}

// Shared by selectPoint and selectPolygon.
template <bool IsPoint>
int select(quorlex::EditState state, void* id, int selected) {
  constexpr const EntryPoint& point = IsPoint ? kSelectPointCall : kSelectPolygonCall;
  auto args = [&] {
    return Args{IsPoint ? describePoint(id) : describePolygon(id), num(selected)};
  };
  return enterHost(point, state, kHostError, args, [&](EnteredCall& call) {
    HostState* host = &call.host;
    EditSession* edit = openSession(call, state);
    if (edit == nullptr) return kHostError;
    std::size_t index = 0;
    std::size_t count = IsPoint ? edit->layer->pointCount() : edit->layer->polygonCount();
    bool known = IsPoint ? Ids::pointIndex(id, index) : Ids::polygonIndex(id, index);
    if (!known || index >= count) {
      noSuchElement(call, id, IsPoint);
      return kHostError;
    }
    const std::uint64_t selectCalls = ++host->facts.selectCalls;
    const auto& failAt = host->settings.faults.failSelectCall;
    if (failAt.has_value() && selectCalls == *failAt) {
      ++host->facts.selectFaultsHit;
      call.result([&] { return num(host->settings.faults.selectError); });
      return host->settings.faults.selectError;
    }
    FlatArray<std::int8_t>& changes = IsPoint ? edit->pointChange : edit->polygonChange;
    if (changes.size() < count) changes.resize(count, -1);
    if (changes[index] < 0)
      (IsPoint ? edit->pointsChanged : edit->polygonsChanged).push_back(std::uint32_t(index));
    changes[index] = selected != 0 ? 1 : 0;
    call.result([] { return std::string("0"); });
    return 0;
  });
}

}  // namespace

quorlex::MeshEdit* beginEdit(int arg0, int arg1, int mode) {
  auto args = [&] {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", unsigned(mode));
    return Args{num(arg0), num(arg1), text};
  };
  MeshEdit* none = nullptr;
  return enterHost(kBeginEditCall, nullptr, none, args, [&](EnteredCall& call) -> MeshEdit* {
    HostState* host = &call.host;
    if (arg0 != quorlex::kEditBeginArg0 || arg1 != quorlex::kEditBeginArg1 ||
        mode != quorlex::kEditBeginMode) {
      call.fault(std::string(call.point().op) + " called with " + num(arg0) + ", " + num(arg1) +
                 ", " + num(mode) + "; expected 0, 0, 0x8002");
    }
    if (host->openEdit != nullptr) {
      call.fault(std::string(call.point().op) + " called while edit " +
                 num(long(host->openEdit->number)) + " is still open");
      ++host->facts.editsRefused;
      call.result([] { return std::string("null"); });
      return nullptr;
    }
    if (host->settings.faults.noEdit) {
      ++host->facts.editsRefused;
      call.result([] { return std::string("null"); });
      return nullptr;
    }
    auto edit = std::make_unique<EditSession>(host->settings.guard);
    edit->number = host->edits.size() + 1;
    edit->token = RecordToken::make(TokenKind::kEdit, host->activation, edit->number);
    edit->layer = &host->foreground();
    edit->points = edit->layer->pointCount();
    MeshEdit& record = edit->record;
    record.state = edit->token;
    record.done = done;
    record.countPolygons = countPolygons;
    record.scanPoints = scanPoints;
    record.scanPolygons = scanPolygons;
    record.getPointInfo = getPointInfo;
    record.selectVertexMap = selectVertexMap;
    record.getVertexMapValue = getVertexMapValue;
    record.getPolygonTag = getPolygonTag;
    record.selectPoint = select<true>;
    record.selectPolygon = select<false>;
    installTraps(record);
    installTraps(edit->pointInfo);
    installTraps(edit->polygonInfo);
    host->openEdit = edit.get();
    host->edits.push_back(std::move(edit));
    ++host->facts.editsBegun;
    call.result([&] { return "edit " + num(long(host->openEdit->number)); });
    return &host->openEdit->record;
  });
}

}  // namespace modhost
