// Writes the malformed cases as files NAME.lwo into the given directory,
// for the replay and as fuzzing seeds.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "malformed_cases.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
    return 2;
  }
  std::filesystem::path dir(argv[1]);
  std::filesystem::create_directories(dir);
  for (const lwo_bytes::MalformedCase& malformed : lwo_bytes::malformedCases()) {
    std::ofstream out(dir / (malformed.name + ".lwo"), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(malformed.bytes.data()),
              std::streamsize(malformed.bytes.size()));
    if (!out) {
      std::fprintf(stderr, "%s: cannot write %s\n", argv[0], malformed.name.c_str());
      return 1;
    }
  }
  return 0;
}
