// A module whose servers end the process in the middle of an activation,
// after one host call: by a null write, by abort() and by exit(3). Built
// for Linux and, in the Windows build, as a DLL for modhost.exe.
#include <cstdlib>

#include "test_module.h"

namespace {

using namespace quorlex;

MeshEdit* beginAndCount(int version, void* local) {
  if (version != kMeshDataEditVersion || local == nullptr) return nullptr;
  MeshEdit* edit =
      reinterpret_cast<EditBeginFunc>(local)(kEditBeginArg0, kEditBeginArg1, kEditBeginMode);
  if (edit != nullptr) edit->countPolygons(edit->state, 1, 0);
  return edit;
}

int writeThroughNull(int version, GlobalLookup, void* local, void*) {
  if (beginAndCount(version, local) == nullptr) return kActivateNoLocal;
  *static_cast<volatile int*>(nullptr) = 1;
  return kActivateOk;
}

int callAbort(int version, GlobalLookup, void* local, void*) {
  if (beginAndCount(version, local) == nullptr) return kActivateNoLocal;
  std::abort();
}

int callExit(int version, GlobalLookup, void* local, void*) {
  if (beginAndCount(version, local) == nullptr) return kActivateNoLocal;
  std::exit(3);
}

std::uintptr_t startModule() { return 0; }
void shutDownModule() {}

const ServerEntry kServers[] = {
    {kMeshDataEditClass, "Test_WriteThroughNull", writeThroughNull, test_module::kNoTags},
    {kMeshDataEditClass, "Test_Abort", callAbort, test_module::kNoTags},
    {kMeshDataEditClass, "Test_ExitThree", callExit, test_module::kNoTags},
    {nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

TEST_MODULE_DESCRIPTOR(quorlex::ModDescriptor, quorlex::kModuleSyncCode, startModule,
                       shutDownModule, kServers)
