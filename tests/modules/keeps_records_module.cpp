// A server that keeps the host's records past its activation and calls
// through them in the next activation and after the last, at shut-down.
#include "kept_records.h"
#include "test_module.h"

namespace {

using namespace quorlex;

int activate(int version, GlobalLookup global, void* local, void*) {
  MeshEdit* edit = nullptr;
  if (int refusal = test_module::openEdit(version, local, edit); refusal != kActivateOk)
    return refusal;
  test_module::useKeptRecords();  // those of an earlier activation, in this one
  test_module::keepRecords(edit, global);
  return test_module::selectAllAndFinish(edit);
}

void shutDownModule() { test_module::useKeptRecords(); }

constexpr auto kServers = test_module::serverTable(activate);

}  // namespace

TEST_MODULE_DESCRIPTOR(quorlex::ModDescriptor, quorlex::kModuleSyncCode, test_module::startModule,
                       shutDownModule, kServers.data())
