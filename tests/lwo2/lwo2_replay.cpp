// Replays files through the LWO2 reader as the fuzzer runs its inputs
// (fuzz_input.h): each must read or fail cleanly, and what it reads must
// satisfy the object's invariants. Arguments are files or directories
// (searched recursively).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_input.h"

namespace {

struct Tally {
  std::size_t read = 0;
  std::size_t refused = 0;
  std::size_t broken = 0;
};

void replay(const std::filesystem::path& path, Tally& tally) {
  std::ifstream stream(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(stream)),
                                  std::istreambuf_iterator<char>());
  lwo_bytes::FuzzOutcome outcome = lwo_bytes::readFuzzInput(bytes);
  if (!outcome.broken.empty()) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), outcome.broken.c_str());
    ++tally.broken;
  }
  ++(outcome.read ? tally.read : tally.refused);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE_OR_DIRECTORY...\n", argv[0]);
    return 2;
  }
  Tally tally;
  for (int i = 1; i < argc; ++i) {
    std::filesystem::path root(argv[i]);
    if (!std::filesystem::exists(root)) {
      std::fprintf(stderr, "%s: no such file or directory\n", argv[i]);
      return 2;
    }
    if (!std::filesystem::is_directory(root)) {
      replay(root, tally);
      continue;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
      if (entry.is_regular_file()) replay(entry.path(), tally);
  }
  std::printf("replayed %zu files: %zu read, %zu refused, %zu broke an invariant\n",
              tally.read + tally.refused, tally.read, tally.refused, tally.broken);
  if (tally.read + tally.refused == 0) return 1;
  return tally.broken == 0 ? 0 : 1;
}
