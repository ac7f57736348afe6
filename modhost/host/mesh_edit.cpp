// The mesh edit: scans, info, tags, vertex maps and selection over the
// foreground layer. Selection changes are held by the edit and applied by
// done with error 0; any other error discards them.
#include <cstring>
#include <string>
#include <utility>

#include "host/host_state.h"

namespace modhost {

namespace {

using quorlex::MeshEdit;
using quorlex::PointInfo;
using quorlex::PolygonInfo;

constexpr int kHostError = -1;  // returned for calls the host refuses

std::string num(long long value) { return std::to_string(value); }

// The edit behind `state` if it is open, else a fault naming `op`.
EditSession* openSession(quorlex::EditState state, const char* op) {
  HostState* host = HostState::active;
  if (host == nullptr) return nullptr;
  for (const auto& edit : host->edits) {
    if (edit.get() != state) continue;
    if (edit->open) return edit.get();
    host->fault(std::string(op) + " called on edit " + num(long(edit->number)) +
                " after its done");
    return nullptr;
  }
  host->fault(std::string(op) + " called with a state that is no edit of this host");
  return nullptr;
}

bool checkLayer(int layer, const char* op) {
  if (layer == quorlex::kForegroundLayer) return true;
  HostState::active->fault(std::string(op) + " called with layer " + num(layer) +
                           "; only the foreground layer (1) is served");
  return false;
}

void done(quorlex::EditState state, int error, int flags) {
  HostState* host = HostState::active;
  if (host == nullptr) return;
  host->calls.add("done", {num(error), num(flags)});
  EditSession* edit = openSession(state, "done");
  if (edit == nullptr) return;
  if (error == 0) {
    for (std::size_t i = 0; i < edit->pointChange.size(); ++i)
      if (edit->pointChange[i] >= 0) edit->layer->points[i].selected = edit->pointChange[i] != 0;
    for (std::size_t i = 0; i < edit->polygonChange.size(); ++i)
      if (edit->polygonChange[i] >= 0)
        edit->layer->polygons[i].selected = edit->polygonChange[i] != 0;
  }
  edit->open = false;
  host->openEdit = nullptr;
  host->editErrors.push_back(error);
}

int countPolygons(quorlex::EditState state, int layer, int selectedOnly) {
  HostState* host = HostState::active;
  if (host == nullptr) return 0;
  std::size_t index = host->calls.add("countPolygons", {num(layer), num(selectedOnly)});
  EditSession* edit = openSession(state, "countPolygons");
  if (edit == nullptr || !checkLayer(layer, "countPolygons")) return 0;
  std::size_t count =
      selectedOnly != 0 ? edit->layer->selectedPolygons() : edit->layer->polygons.size();
  host->calls.setResult(index, num(long(count)));
  return int(count);
}

// True when the injected scan fault stops the scan before the next element.
bool scanFaultDue(HostState& host) {
  const auto& after = host.settings.faults.scanErrorAfter;
  return after.has_value() && host.scanElements >= *after;
}

int scanPoints(quorlex::EditState state, quorlex::PointScanFunc callback, void* userData,
               int layer) {
  HostState* host = HostState::active;
  if (host == nullptr) return kHostError;
  std::size_t index = host->calls.add("scanPoints", {num(layer)});
  EditSession* edit = openSession(state, "scanPoints");
  if (edit == nullptr || !checkLayer(layer, "scanPoints")) return kHostError;
  int result = 0;
  PointInfo& info = edit->pointInfo;
  const std::vector<Point>& points = edit->layer->points;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (scanFaultDue(*host)) {
      result = host->settings.faults.scanError;
      break;
    }
    ++host->scanElements;
    info.id = Ids::point(i);
    info.flags = points[i].selected ? quorlex::kSelectedFlag : 0;
    result = callback(userData, &info);
    if (result != 0) break;
  }
  host->calls.setResult(index, num(result));
  return result;
}

int scanPolygons(quorlex::EditState state, quorlex::PolygonScanFunc callback, void* userData,
                 int layer) {
  HostState* host = HostState::active;
  if (host == nullptr) return kHostError;
  std::size_t index = host->calls.add("scanPolygons", {num(layer)});
  EditSession* edit = openSession(state, "scanPolygons");
  if (edit == nullptr || !checkLayer(layer, "scanPolygons")) return kHostError;
  int result = 0;
  PolygonInfo& info = edit->polygonInfo;
  const std::vector<Polygon>& polygons = edit->layer->polygons;
  for (std::size_t i = 0; i < polygons.size(); ++i) {
    if (scanFaultDue(*host)) {
      result = host->settings.faults.scanError;
      break;
    }
    ++host->scanElements;
    info.id = Ids::polygon(i);
    info.flags = polygons[i].selected ? quorlex::kSelectedFlag : 0;
    info.pointCount = std::int32_t(polygons[i].points.size());
    info.points = edit->ids->pointIds.data() + edit->ids->firstPoint[i];
    result = callback(userData, &info);
    if (result != 0) break;
  }
  host->calls.setResult(index, num(result));
  return result;
}

const PointInfo* getPointInfo(quorlex::EditState state, quorlex::PointId point) {
  HostState* host = HostState::active;
  if (host == nullptr) return nullptr;
  host->calls.add("getPointInfo", {describePoint(point)});
  EditSession* edit = openSession(state, "getPointInfo");
  if (edit == nullptr) return nullptr;
  std::size_t index = 0;
  if (!Ids::pointIndex(point, index) || index >= edit->layer->points.size()) {
    host->fault("getPointInfo given " + describePoint(point) +
                ", which is no point of the foreground layer");
    return nullptr;
  }
  edit->pointInfo.id = point;
  edit->pointInfo.flags = edit->layer->points[index].selected ? quorlex::kSelectedFlag : 0;
  return &edit->pointInfo;
}

quorlex::VertexMapHandle selectVertexMap(quorlex::EditState state,
                                         quorlex::VertexMapHandle handle, std::uint32_t type,
                                         const char* name) {
  HostState* host = HostState::active;
  if (host == nullptr) return nullptr;
  std::size_t call = host->calls.add(
      "selectVertexMap", {describeMap(handle), fourCCText(type), describeString(name)});
  EditSession* edit = openSession(state, "selectVertexMap");
  if (edit == nullptr) return nullptr;
  edit->currentMap.reset();
  std::size_t index = 0;
  if (handle != nullptr) {
    if (!Ids::mapIndex(handle, index) || index >= host->object.vertexMaps.size()) {
      host->fault("selectVertexMap given " + describeMap(handle) +
                  ", which is no vertex-map handle of this host");
      return nullptr;
    }
  } else if (name == nullptr) {
    host->fault("selectVertexMap given neither a handle nor a name");
    return nullptr;
  } else if (auto found = host->object.findVertexMap(type, name)) {
    index = *found;
  } else {
    host->calls.setResult(call, "null");
    return nullptr;
  }
  edit->currentMap = index;
  host->calls.setResult(call, describeMap(Ids::map(index)));
  return Ids::map(index);
}

int getVertexMapValue(quorlex::EditState state, quorlex::PointId point, float* value) {
  HostState* host = HostState::active;
  if (host == nullptr) return 0;
  std::size_t call = host->calls.add("getVertexMapValue", {describePoint(point)});
  EditSession* edit = openSession(state, "getVertexMapValue");
  if (edit == nullptr) return 0;
  std::size_t index = 0;
  if (!Ids::pointIndex(point, index) || index >= edit->layer->points.size()) {
    host->fault("getVertexMapValue given " + describePoint(point) +
                ", which is no point of the foreground layer");
    return 0;
  }
  int has = 0;
  if (edit->currentMap && *edit->currentMap < edit->layer->maps.size()) {
    const VertexMapValues& values = edit->layer->maps[*edit->currentMap];
    if (values.has(index)) {
      has = 1;
      int dimension = host->object.vertexMaps[*edit->currentMap].dimension;
      // The caller gives room for one float.
      if (value != nullptr && dimension > 0)
        *value = values.values[std::size_t(values.entryOfPoint[index]) * std::size_t(dimension)];
    }
  }
  host->calls.setResult(call, num(has));
  return has;
}

const char* getPolygonTag(quorlex::EditState state, quorlex::PolygonId polygon,
                          std::uint32_t type) {
  HostState* host = HostState::active;
  if (host == nullptr) return nullptr;
  std::size_t call = host->calls.add("getPolygonTag", {describePolygon(polygon), fourCCText(type)});
  EditSession* edit = openSession(state, "getPolygonTag");
  if (edit == nullptr) return nullptr;
  std::size_t index = 0;
  if (!Ids::polygonIndex(polygon, index) || index >= edit->layer->polygons.size()) {
    host->fault("getPolygonTag given " + describePolygon(polygon) +
                ", which is no polygon of the foreground layer");
    return nullptr;
  }
  const PolygonTagColumn* column = std::as_const(*edit->layer).tagColumn(type);
  const std::string* tag = column != nullptr ? column->tagOf(index) : nullptr;
  host->calls.setResult(call, tag != nullptr ? describeString(tag->c_str()) : "null");
  return tag != nullptr ? tag->c_str() : nullptr;
}

// Shared by selectPoint and selectPolygon.
template <bool IsPoint>
int select(quorlex::EditState state, void* id, int selected) {
  constexpr const char* op = IsPoint ? "selectPoint" : "selectPolygon";
  HostState* host = HostState::active;
  if (host == nullptr) return kHostError;
  std::size_t call = host->calls.add(op, {IsPoint ? describePoint(id) : describePolygon(id),
                                          num(selected)});
  EditSession* edit = openSession(state, op);
  if (edit == nullptr) return kHostError;
  std::size_t index = 0;
  std::size_t count = IsPoint ? edit->layer->points.size() : edit->layer->polygons.size();
  bool known = IsPoint ? Ids::pointIndex(id, index) : Ids::polygonIndex(id, index);
  if (!known || index >= count) {
    host->fault(std::string(op) + " given " + (IsPoint ? describePoint(id) : describePolygon(id)) +
                ", which is no " + (IsPoint ? "point" : "polygon") + " of the foreground layer");
    return kHostError;
  }
  ++host->selectCalls;
  const auto& failAt = host->settings.faults.failSelectCall;
  if (failAt.has_value() && host->selectCalls == *failAt) {
    host->calls.setResult(call, num(host->settings.faults.selectError));
    return host->settings.faults.selectError;
  }
  std::vector<std::int8_t>& changes = IsPoint ? edit->pointChange : edit->polygonChange;
  if (changes.size() < count) changes.resize(count, -1);
  changes[index] = selected != 0 ? 1 : 0;
  host->calls.setResult(call, "0");
  return 0;
}

}  // namespace

quorlex::MeshEdit* beginEdit(int arg0, int arg1, int mode) {
  HostState* host = HostState::active;
  if (host == nullptr) return nullptr;
  std::size_t call = host->calls.add("beginEdit", {num(arg0), num(arg1), "0x" + [mode] {
    char text[16];
    std::snprintf(text, sizeof text, "%X", unsigned(mode));
    return std::string(text);
  }()});
  if (arg0 != quorlex::kEditBeginArg0 || arg1 != quorlex::kEditBeginArg1 ||
      mode != quorlex::kEditBeginMode) {
    host->fault("beginEdit called with " + num(arg0) + ", " + num(arg1) + ", " + num(mode) +
                "; expected 0, 0, 0x8002");
  }
  if (host->openEdit != nullptr) {
    host->fault("beginEdit called while edit " + num(long(host->openEdit->number)) +
                " is still open");
    host->calls.setResult(call, "null");
    return nullptr;
  }
  if (host->settings.faults.noEdit) {
    host->calls.setResult(call, "null");
    return nullptr;
  }
  auto edit = std::make_unique<EditSession>();
  edit->number = host->edits.size() + 1;
  edit->layer = &host->foreground();
  edit->ids = &host->idsOf(host->settings.foregroundLayer);
  MeshEdit& record = edit->record;
  record.state = edit.get();
  record.done = done;
  record.countPolygons = countPolygons;
  record.scanPoints = scanPoints;
  record.scanPolygons = scanPolygons;
  record.getPointInfo = getPointInfo;
  record.selectVertexMap = selectVertexMap;
  record.getVertexMapValue = getVertexMapValue;
  record.getPolygonTag = getPolygonTag;
  record.selectPoint = select<true>;
  record.selectPolygon = [](quorlex::EditState state, quorlex::PolygonId id, int selected) {
    return select<false>(state, id, selected);
  };
  installTraps(record);
  installTraps(edit->pointInfo);
  installTraps(edit->polygonInfo);
  host->openEdit = edit.get();
  host->edits.push_back(std::move(edit));
  host->calls.setResult(call, "edit " + num(long(host->openEdit->number)));
  return &host->openEdit->record;
}

}  // namespace modhost
