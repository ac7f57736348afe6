// The vertex-map calls with the call log off, as runs, benchmarks and the
// validator make them: a map selected once in an edit is served at once
// afterwards, yet every answer and every fault is the one the log-on host
// gives, and every call is counted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quorlex/mesh_records.h"
#include "quorlex/scene_records.h"
#include "support/module_run.h"

namespace quorlex_test {
namespace {

using quorlex::MeshEdit;

constexpr std::uint32_t kStripQuads = 100;  // 202 points: each map below gets a table
constexpr std::uint32_t kStripPoints = 2 * (kStripQuads + 1);

// A strip with the sets "Even" (every even point) and "Low" (points below
// 100), and a weight map "W" of one float on every third point.
modhost::Object mappedStrip() {
  modhost::Object object = quadStrip(kStripQuads);
  modhost::Layer& layer = object.layers[0];
  const std::size_t even = object.declareVertexMap(modhost::kPick, "Even", 0);
  const std::size_t low = object.declareVertexMap(modhost::kPick, "Low", 0);
  const std::size_t weight = object.declareVertexMap(modhost::fourCC("WGHT"), "W", 1);
  for (std::uint32_t p = 0; p < kStripPoints; ++p) {
    if (p % 2 == 0) object.mapValues(layer, even).set(p, nullptr, 0);
    if (p < 100) object.mapValues(layer, low).set(p, nullptr, 0);
    const float value = float(p) / 4;
    if (p % 3 == 0) object.mapValues(layer, weight).set(p, &value, 1);
  }
  return object;
}

void* pointId(std::uint32_t index) {
  return reinterpret_cast<void*>(std::uintptr_t(4 * index + 4));
}

const quorlex::SceneObjects* sceneObjects(quorlex::GlobalLookup global) {
  return static_cast<const quorlex::SceneObjects*>(global(quorlex::kSceneObjectsName, 0));
}

// What the well-behaved server below read: per point, its membership of
// "Even" and "Low" through names and handles, and its weight.
struct Reading {
  std::vector<int> even, low, weighted;
  std::vector<float> weights;
};
Reading reading;

// Names each set as the selection-set command does (vertexMapName, then
// selectVertexMap by that very name), then walks the points by handle.
int readMaps(int, quorlex::GlobalLookup global, void* local, void*) {
  const quorlex::SceneObjects* scene = sceneObjects(global);
  MeshEdit* edit = beginCommandEdit(local);
  float scratch = 0;
  void* handles[2] = {};
  for (std::uint32_t p = 0; p < kStripPoints; ++p) {
    for (int i = 0; i < 2; ++i) {
      const char* name = scene->vertexMapName(quorlex::kSelectionSetMap, i);
      handles[i] = edit->selectVertexMap(edit->state, nullptr, quorlex::kSelectionSetMap, name);
      (i == 0 ? reading.even : reading.low)
          .push_back(edit->getVertexMapValue(edit->state, pointId(p), &scratch));
    }
  }
  for (std::uint32_t p = 0; p < kStripPoints; ++p) {
    edit->selectVertexMap(edit->state, handles[1], 0, nullptr);
    reading.low[p] += 2 * edit->getVertexMapValue(edit->state, pointId(p), &scratch);
  }
  edit->selectVertexMap(edit->state, nullptr, modhost::fourCC("WGHT"), "W");
  for (std::uint32_t p = 0; p < kStripPoints; ++p) {
    float weight = -1;
    reading.weighted.push_back(edit->getVertexMapValue(edit->state, pointId(p), &weight));
    reading.weights.push_back(weight);
  }
  edit->done(edit->state, 0, 0);
  return 0;
}

TEST(VertexMapCalls, AnswerAndCountAsWithTheLogOn) {
  modhost::Activation outcomes[2];
  Reading readings[2];
  for (bool logOn : {true, false}) {
    ModuleRun run(mappedStrip());
    run.host().calls().setEnabled(logOn);
    reading = {};
    outcomes[logOn] = run.host().activate(commandServer("readMaps", readMaps));
    readings[logOn] = reading;
    ASSERT_TRUE(outcomes[logOn].faults.empty()) << outcomes[logOn].faults.front();
  }
  const Reading& off = readings[false];
  for (std::uint32_t p = 0; p < kStripPoints; ++p) {
    EXPECT_EQ(off.even[p], p % 2 == 0 ? 1 : 0) << p;
    EXPECT_EQ(off.low[p], p < 100 ? 3 : 0) << p;  // by name, then again by handle
    EXPECT_EQ(off.weighted[p], p % 3 == 0 ? 1 : 0) << p;
    EXPECT_EQ(off.weights[p], p % 3 == 0 ? float(p) / 4 : -1.0f) << p;
  }
  EXPECT_EQ(off.even, readings[true].even);
  EXPECT_EQ(off.low, readings[true].low);
  EXPECT_EQ(off.weights, readings[true].weights);
  for (modhost::HostOp op : {modhost::HostOp::kVertexMapName, modhost::HostOp::kSelectVertexMap,
                             modhost::HostOp::kGetVertexMapValue})
    EXPECT_EQ(outcomes[false].facts.callsOf(op), outcomes[true].facts.callsOf(op))
        << modhost::hostOpName(op);
  EXPECT_EQ(outcomes[false].facts.callsOf(modhost::HostOp::kGetVertexMapValue), 4u * kStripPoints);
}

// Each misbehaviour comes after the map was selected and read once, when
// the calls are served at once: the fault is still found and named.
struct MapFault {
  const char* name;
  quorlex::ActivateFunc activate;
  const char* expectedFault;  // a part of the fault message
};

void PrintTo(const MapFault& c, std::ostream* os) { *os << c.name; }

// Selects "Even" by name and reads point 0: the map's view is made.
MeshEdit* editWithMapRead(void* local, quorlex::GlobalLookup global, void** handle = nullptr) {
  MeshEdit* edit = beginCommandEdit(local);
  const char* name = sceneObjects(global)->vertexMapName(quorlex::kSelectionSetMap, 0);
  void* selected = edit->selectVertexMap(edit->state, nullptr, quorlex::kSelectionSetMap, name);
  float scratch = 0;
  edit->getVertexMapValue(edit->state, pointId(0), &scratch);
  if (handle != nullptr) *handle = selected;
  return edit;
}

const MapFault kMapFaults[] = {
    {"PointBeyondTheLayer",
     [](int, quorlex::GlobalLookup global, void* local, void*) {
       MeshEdit* edit = editWithMapRead(local, global);
       float scratch = 0;
       edit->getVertexMapValue(edit->state, pointId(kStripPoints), &scratch);
       edit->done(edit->state, 0, 0);
       return 0;
     },
     "which is no point of the foreground layer"},
    {"PolygonIdForAPoint",
     [](int, quorlex::GlobalLookup global, void* local, void*) {
       MeshEdit* edit = editWithMapRead(local, global);
       float scratch = 0;
       edit->getVertexMapValue(edit->state, reinterpret_cast<void*>(4 * 1 + 5), &scratch);
       edit->done(edit->state, 0, 0);
       return 0;
     },
     "which is no point of the foreground layer"},
    {"HandleBeyondTheMaps",
     [](int, quorlex::GlobalLookup global, void* local, void*) {
       MeshEdit* edit = editWithMapRead(local, global);
       edit->selectVertexMap(edit->state, reinterpret_cast<void*>(4 * 3 + 6), 0, nullptr);
       edit->done(edit->state, 0, 0);
       return 0;
     },
     "which is no vertex-map handle of this host"},
    {"PointIdForAHandle",
     [](int, quorlex::GlobalLookup global, void* local, void*) {
       MeshEdit* edit = editWithMapRead(local, global);
       edit->selectVertexMap(edit->state, pointId(0), 0, nullptr);
       edit->done(edit->state, 0, 0);
       return 0;
     },
     "which is no vertex-map handle of this host"},
    {"HandleAfterDone",
     [](int, quorlex::GlobalLookup global, void* local, void*) {
       void* handle = nullptr;
       MeshEdit* edit = editWithMapRead(local, global, &handle);
       edit->done(edit->state, 0, 0);
       edit->selectVertexMap(edit->state, handle, 0, nullptr);
       return 0;
     },
     "selectVertexMap called on edit 1 after its done"},
    {"ValueAfterDone",
     [](int, quorlex::GlobalLookup global, void* local, void*) {
       MeshEdit* edit = editWithMapRead(local, global);
       edit->done(edit->state, 0, 0);
       float scratch = 0;
       edit->getVertexMapValue(edit->state, pointId(0), &scratch);
       return 0;
     },
     "getVertexMapValue called on edit 1 after its done"},
    {"NameBeyondTheSets",
     [](int, quorlex::GlobalLookup global, void* local, void*) {
       MeshEdit* edit = editWithMapRead(local, global);
       sceneObjects(global)->vertexMapName(quorlex::kSelectionSetMap, 2);
       edit->done(edit->state, 0, 0);
       return 0;
     },
     "asked for PICK map 2, but there are only 2"},
};

class VertexMapFaults : public ::testing::TestWithParam<MapFault> {};

TEST_P(VertexMapFaults, AreFoundWithTheLogOffAsWithItOn) {
  for (bool logOn : {true, false}) {
    ModuleRun run(mappedStrip());
    run.host().calls().setEnabled(logOn);
    modhost::Activation outcome =
        run.host().activate(commandServer(GetParam().name, GetParam().activate));
    ASSERT_EQ(outcome.faults.size(), 1u) << "log " << (logOn ? "on" : "off");
    EXPECT_NE(outcome.faults.front().find(GetParam().expectedFault), std::string::npos)
        << outcome.faults.front();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, VertexMapFaults, ::testing::ValuesIn(kMapFaults),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorlex_test
