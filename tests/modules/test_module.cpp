#include "test_module.h"

#include <cstdlib>

namespace test_module {

using namespace quorlex;

namespace {

int selectCallback(void* userData, const PolygonInfo* polygon) {
  auto* run = static_cast<Run*>(userData);
  ++run->visited;
  if ((polygon->flags & kSelectedFlag) != 0) return 0;
  return run->edit->selectPolygon(run->edit->state, polygon->id, 1);
}

}  // namespace

MeshEdit* beginEdit(void* local) {
  auto* context = static_cast<ModelerCommandContext*>(local);
  return context->beginEdit(kEditBeginArg0, kEditBeginArg1, kEditBeginMode);
}

int openEdit(int version, void* local, MeshEdit*& edit) {
  if (version != kCommandSequenceVersion) return kActivateBadVersion;
  if (local == nullptr) return kActivateNoLocal;
  edit = beginEdit(local);
  return edit != nullptr ? kActivateOk : kActivateNoLocal;
}

Run* newRun(MeshEdit* edit) {
  auto* run = static_cast<Run*>(std::malloc(sizeof(Run)));
  if (run == nullptr) {
    edit->done(edit->state, 0, 0);
    return nullptr;
  }
  run->edit = edit;
  run->visited = 0;
  return run;
}

int selectEveryPolygon(Run* run) {
  return run->edit->scanPolygons(run->edit->state, selectCallback, run, kForegroundLayer);
}

int selectAllAndFinish(MeshEdit* edit) {
  Run* run = newRun(edit);
  if (run == nullptr) return kActivateOk;
  edit->done(edit->state, selectEveryPolygon(run), 0);
  std::free(run);
  return kActivateOk;
}

int selectAll(void* local) {
  if (local == nullptr) return kActivateNoLocal;
  MeshEdit* edit = beginEdit(local);
  return edit != nullptr ? selectAllAndFinish(edit) : kActivateNoLocal;
}

int activateSelectAll(int version, GlobalLookup, void* local, void*) {
  if (version != kCommandSequenceVersion) return kActivateBadVersion;
  return selectAll(local);
}

std::uintptr_t startModule() { return kStartupResult; }

void shutDownModule() {}

}  // namespace test_module
