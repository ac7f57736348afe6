// A module that keeps the host's records past its server's activation and
// calls through them at shut-down, after every activation has returned.
#include "kept_records.h"
#include "test_module.h"

namespace {

using namespace quorlex;

int activate(int version, GlobalLookup global, void* local, void*) {
  MeshEdit* edit = nullptr;
  if (int refusal = test_module::openEdit(version, local, edit); refusal != kActivateOk)
    return refusal;
  test_module::keepRecords(edit, global);
  return test_module::selectAllAndFinish(edit);
}

void shutDownModule() { test_module::useKeptRecords(); }

constexpr auto kServers = test_module::serverTable(activate);

}  // namespace

TEST_MODULE_DESCRIPTOR(quorlex::ModDescriptor, quorlex::kModuleSyncCode, test_module::startModule,
                       shutDownModule, kServers.data())
