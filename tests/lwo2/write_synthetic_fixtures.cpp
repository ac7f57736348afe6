// Writes the synthetic LWO2 fixtures (synthetic_fixtures.h) below the given
// folder, tests/fixtures/lwo for the committed ones (the target
// regenerate_lwo_fixtures).
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "synthetic_fixtures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder(argv[1]);
  for (const lwo_fixtures::SyntheticFixture& fixture : lwo_fixtures::syntheticFixtures()) {
    const std::filesystem::path path = folder / fixture.file;
    std::filesystem::create_directories(path.parent_path());
    const std::vector<std::uint8_t> bytes = fixture.bytes();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out.flush()) {
      std::fprintf(stderr, "%s: cannot write %s\n", argv[0], path.string().c_str());
      return 1;
    }
  }
  return 0;
}
