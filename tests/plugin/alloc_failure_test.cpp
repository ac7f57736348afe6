// Allocation failure in PointerList and in the module's commands, with the
// allocator shim failing chosen allocations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "failmalloc/fail_malloc.h"
#include "quorlex/panel_records.h"
#include "quorlex/scene_records.h"
#include "select/pointer_list.h"
#include "support/module_run.h"

namespace quorlex_test {
namespace {

using Indices = std::vector<std::uint32_t>;
using quorlex::PointerList;

// Arms the shim for the duration of a scope.
struct FailingAllocations {
  FailingAllocations(std::uint64_t n, bool persistent, std::uintptr_t start = 0,
                     std::uintptr_t end = 0) {
    failMallocSetRange(start, end);
    failMallocArm(n, persistent ? 1 : 0);
  }
  ~FailingAllocations() { failMallocDisarm(); }
};

TEST(PointerListAllocation, FailedGrowthChangesNothing) {
  PointerList list;
  for (std::uintptr_t i = 1; i <= 10; ++i) list.append(reinterpret_cast<void*>(i));
  void* const* before = list.items();
  {
    FailingAllocations failing(1, false);
    EXPECT_FALSE(list.append(reinterpret_cast<void*>(11)));
  }
  EXPECT_EQ(list.count(), 10u);
  EXPECT_EQ(list.capacity(), 10u);
  EXPECT_EQ(list.items(), before);
  {
    FailingAllocations failing(1, false);
    EXPECT_EQ(list.setCapacity(30), PointerList::kGrowFailed);
  }
  EXPECT_EQ(list.capacity(), 10u);
  EXPECT_TRUE(list.append(reinterpret_cast<void*>(11)));
  EXPECT_EQ(list.capacity(), 20u);
}

TEST(PointerListAllocation, ClearWithoutArrayStaysUsable) {
  PointerList list;
  list.append(reinterpret_cast<void*>(1));
  {
    FailingAllocations failing(1, false);
    list.clear();
  }
  EXPECT_EQ(list.capacity(), 0u);
  EXPECT_EQ(list.items(), nullptr);
  EXPECT_EQ(list.find(nullptr), 0u);
  EXPECT_TRUE(list.append(reinterpret_cast<void*>(2)));
  EXPECT_EQ(list.capacity(), 10u);
  EXPECT_EQ(list.count(), 1u);
}

TEST(PointerListAllocation, DuplicateStringReturnsNull) {
  FailingAllocations failing(1, false);
  EXPECT_EQ(quorlex::duplicateString("name"), nullptr);
}

// Fails the n-th allocation the module makes during one activation.
modhost::Activation runFailing(ModuleRun& run, const char* server, std::uint64_t n, bool persistent,
                               std::uint64_t* made = nullptr) {
  const modhost::ModuleLibrary& library = moduleUnderTest().library();
  FailingAllocations failing(n, persistent, library.imageStart(), library.imageEnd());
  modhost::Activation outcome = run.run(server);
  if (made != nullptr) *made = failMallocCount();
  return outcome;
}

// 12 selected polygons with distinct surface names, each with an unselected
// twin: the list must grow past ten names.
modhost::Object twelveSurfaces() {
  modhost::ObjectBuilder b;
  b.layer(0, "Twelve");
  b.point(0, 0, 0);
  b.point(1, 0, 0);
  b.point(1, 1, 0);
  for (int copy = 0; copy < 2; ++copy)
    for (int i = 0; i < 12; ++i)
      b.polygon({0, 1, 2}).surface("S" + std::to_string(i)).select(copy == 0);
  return b.build();
}

TEST(ModuleAllocation, SurfaceNamesSweep) {
  std::uint64_t made = 0;
  {
    ModuleRun run(twelveSurfaces());
    runFailing(run, kWithSurface, 0, false, &made);
    EXPECT_EQ(run.selectedPolygons().size(), 24u);
  }
  // The lists hold fresh arrays between runs; anything beyond is a leak.
  const std::int64_t baseline = failMallocLiveBlocks();
  ASSERT_GT(made, 12u);  // twelve copies, a growth and the fresh arrays
  for (std::uint64_t n = 1; n <= made; ++n) {
    for (bool persistent : {false, true}) {
      ModuleRun run(twelveSurfaces());
      modhost::Activation outcome = runFailing(run, kWithSurface, n, persistent);
      EXPECT_EQ(outcome.result, 0);
      EXPECT_TRUE(outcome.faults.empty());
      EXPECT_EQ(outcome.editErrors, std::vector<int>{0});
      // Whatever was gathered selects its twins; nothing else changes.
      std::size_t selected = run.selectedPolygons().size();
      EXPECT_GE(selected, 12u);
      EXPECT_LE(selected, 24u);
      if (!persistent && n <= 12) {
        EXPECT_GE(selected, 23u) << n;  // one name lost at most
      }
      EXPECT_LE(failMallocLiveBlocks(), baseline) << "blocks leaked by run " << n;
    }
  }
}

TEST(ModuleAllocation, SelectionSetListsStayMatched) {
  // 12 sets, point 0 in all of them, point k (1..12) in set k-1 only.
  auto build = [] {
    modhost::ObjectBuilder b;
    b.layer(0, "Sets");
    for (int i = 0; i <= 12; ++i) b.point(float(i), 0, 0);
    for (std::uint32_t s = 0; s < 12; ++s) b.selectionSet("Set" + std::to_string(s), {0, s + 1});
    modhost::Object object = b.build();
    object.layers[0].setPointSelected(0, true);
    return object;
  };
  std::uint64_t made = 0;
  {
    ModuleRun run(build());
    run.settings().menuChoices = {12};
    runFailing(run, kWithSelectionSet, 0, false, &made);
    EXPECT_EQ(run.selectedPoints().size(), 13u);
  }
  const std::int64_t baseline = failMallocLiveBlocks();
  ASSERT_GT(made, 12u);
  for (std::uint64_t n = 1; n <= made; ++n) {
    ModuleRun run(build());
    // Answer "< All Sets >", wherever the menu puts it.
    run.settings().menuPrompt = [](const modhost::MenuShown& menu) {
      return int(menu.items.size()) - 1;
    };
    modhost::Activation outcome = runFailing(run, kWithSelectionSet, n, false);
    EXPECT_EQ(outcome.result, 0);
    EXPECT_TRUE(outcome.faults.empty());
    EXPECT_LE(failMallocLiveBlocks(), baseline) << "blocks leaked by run " << n;
    if (outcome.menus.empty()) continue;
    // Every item but the last names a set, and choosing all selects exactly
    // the points of the sets listed.
    const std::vector<std::string>& items = outcome.menus[0].items;
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.back(), "< All Sets >") << n;
    Indices expected{0};
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
      ASSERT_EQ(items[i].rfind("Set", 0), 0u) << n;
      expected.push_back(std::uint32_t(std::stoul(items[i].substr(3))) + 1);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(run.selectedPoints(), expected) << n;
  }
}

// Memory runs out while the menu is up: every allocation of the module
// from then on fails. The set chosen must still be the one that is used.
TEST(ModuleAllocation, ChosenSetSurvivesMemoryRunningOutAtTheMenu) {
  const modhost::ModuleLibrary& library = moduleUnderTest().library();
  modhost::ObjectBuilder cube = cubeBuilder();
  ModuleRun run(cube.build());
  run.layer().setPointSelected(1, true);  // NegZ only
  run.layer().setPointSelected(4, true);  // Top and NegZ
  std::uint64_t failed = 0;
  run.settings().menuPrompt = [&](const modhost::MenuShown& menu) {
    EXPECT_EQ(menu.items, (std::vector<std::string>{"NegZ", "Top", "< All Sets >"}));
    failMallocSetRange(library.imageStart(), library.imageEnd());
    failMallocArm(1, 1);
    return 0;
  };
  modhost::Activation outcome = run.run(kWithSelectionSet);
  failed = failMallocFailures();
  failMallocDisarm();
  EXPECT_EQ(outcome.result, 0);
  EXPECT_TRUE(outcome.faults.empty());
  EXPECT_EQ(outcome.editErrors, std::vector<int>{0});
  ASSERT_EQ(outcome.menus.size(), 1u);
  EXPECT_EQ(run.selectedPoints(), (Indices{0, 1, 4, 5}));
  EXPECT_GT(failed, 0u);  // the clean-up's fresh arrays at least were refused
  // The lists, left without arrays, grow again on the next run.
  run.layer().selectAllPoints(false);
  run.layer().setPointSelected(2, true);  // Diagonal only
  run.run(kWithSelectionSet);
  EXPECT_EQ(run.selectedPoints(), (Indices{0, 2, 6}));
}

// The host's own allocation fails inside a call of the module's: the call
// is a fault that names it and gets its refusal back, and nothing unwinds
// into the caller's frames; the activation goes on.
struct HostRecords {
  quorlex::GlobalLookup global;
  quorlex::ModelerCommandContext* context;
  quorlex::SceneObjects* scene;
  quorlex::ContextMenuServices* menus;
  quorlex::PanelServices* panels;
};

struct HostAllocationCase {
  const char* op;
  std::intptr_t refusal;
  std::intptr_t (*call)(const HostRecords& records);
};

void PrintTo(const HostAllocationCase& c, std::ostream* os) { *os << c.op; }

template <typename T>
std::intptr_t word(T value) {
  return reinterpret_cast<std::intptr_t>(value);
}

const HostAllocationCase kHostAllocationCases[] = {
    {"globalLookup", 0,
     [](const HostRecords& r) { return word(r.global(quorlex::kSceneObjectsName, 0)); }},
    {"beginEdit", 0,
     [](const HostRecords& r) {
       return word(r.context->beginEdit(quorlex::kEditBeginArg0, quorlex::kEditBeginArg1,
                                        quorlex::kEditBeginMode));
     }},
    {"evaluate", 1,
     [](const HostRecords& r) {
       return std::intptr_t(r.context->evaluate(r.context->hostData, "SEL_POINT CLEAR"));
     }},
    {"countVertexMaps", 0,
     [](const HostRecords& r) {
       return std::intptr_t(r.scene->countVertexMaps(quorlex::kSelectionSetMap));
     }},
    {"createMenu", 0,
     [](const HostRecords& r) {
       static quorlex::MenuDesc desc{};
       desc.itemCount = [](void*) { return 1; };
       desc.itemName = [](void*, int) { return "item"; };
       return word(r.menus->createMenu(&desc, nullptr));
     }},
    {"createPanel", 0,
     [](const HostRecords& r) { return word(r.panels->createPanel("Panel", r.panels)); }},
};

class HostAllocation : public ::testing::TestWithParam<HostAllocationCase> {};

TEST_P(HostAllocation, FailureIsAFaultAndTheCallsRefusal) {
  static const HostAllocationCase* current;
  static std::intptr_t result;
  current = &GetParam();
  result = -7;
  ModuleRun run(cubeBuilder().build());
  modhost::ServerInfo server = commandServer("hostAllocation", [](int, quorlex::GlobalLookup global,
                                                                  void* local, void*) {
    HostRecords records{
        global, static_cast<quorlex::ModelerCommandContext*>(local),
        static_cast<quorlex::SceneObjects*>(global(quorlex::kSceneObjectsName, 0)),
        static_cast<quorlex::ContextMenuServices*>(global(quorlex::kContextMenuServicesName, 0)),
        static_cast<quorlex::PanelServices*>(global(quorlex::kPanelServicesName, 0))};
    failMallocSetRange(0, 0);
    failMallocArm(1, 0);  // the next allocation of anyone fails
    result = current->call(records);
    failMallocDisarm();
    // The host serves the next call as ever.
    return records.scene->countVertexMaps(quorlex::kSelectionSetMap) == 3 ? 0 : 5;
  });
  modhost::Activation outcome = run.host().activate(server);
  EXPECT_EQ(outcome.result, 0);
  EXPECT_EQ(result, GetParam().refusal);
  ASSERT_EQ(outcome.facts.events.size(), 1u) << outcome.faults.front();
  const modhost::ProtocolEvent& event = outcome.facts.events[0];
  EXPECT_EQ(event.call, GetParam().op);
  EXPECT_EQ(event.phase, modhost::Phase::kInActivation);
  EXPECT_EQ(event.message, std::string(GetParam().op) +
                               " could not be served: the host failed (out of memory); the call "
                               "was refused");
}

INSTANTIATE_TEST_SUITE_P(Calls, HostAllocation, ::testing::ValuesIn(kHostAllocationCases),
                         [](const auto& info) { return std::string(info.param.op); });

}  // namespace
}  // namespace quorlex_test
