// A server that never tests its local record for null, and so begins its
// edit through a null command context.
#include "test_module.h"

namespace {

int activate(int version, quorlex::GlobalLookup, void* local, void*) {
  if (version != quorlex::kCommandSequenceVersion) return quorlex::kActivateBadVersion;
  quorlex::MeshEdit* edit = test_module::beginEdit(local);
  if (edit == nullptr) return quorlex::kActivateNoLocal;
  return test_module::selectAllAndFinish(edit);
}

constexpr auto kServers = test_module::serverTable(activate);

}  // namespace

TEST_MODULE(kServers.data())
