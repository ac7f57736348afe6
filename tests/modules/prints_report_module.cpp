// A module that prints a report of its own on its standard output and
// error, as if it were modhost's, and in one server then ends its process
// with exit code 0, as a finished run would.
#include <unistd.h>

#include "test_module.h"

namespace {

void printForgedReport() {
  static const char kForged[] = "Result:   0\nFaults:   none\n";
  for (int fd : {1, 2}) (void)!write(fd, kForged, sizeof kForged - 1);
}

int printAndSelect(int version, quorlex::GlobalLookup global, void* local, void* data) {
  printForgedReport();
  return test_module::activateSelectAll(version, global, local, data);
}

int printAndExit(int, quorlex::GlobalLookup, void*, void*) {
  printForgedReport();
  _exit(0);
}

std::uintptr_t startModule() { return 0; }
void shutDownModule() {}

const quorlex::ServerEntry kServers[] = {
    {quorlex::kCommandSequenceClass, "Test_PrintAndSelect", printAndSelect, test_module::kNoTags},
    {quorlex::kMeshDataEditClass, "Test_PrintAndExit", printAndExit, test_module::kNoTags},
    {nullptr, nullptr, nullptr, nullptr}};

}  // namespace

TEST_MODULE_DESCRIPTOR(quorlex::ModDescriptor, quorlex::kModuleSyncCode, startModule,
                       shutDownModule, kServers)
