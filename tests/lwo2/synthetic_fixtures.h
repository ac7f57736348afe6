// The synthetic LWO2 fixtures (tests/fixtures/lwo/synthetic/), made here and
// nowhere else: each object is built in code and written by the LWO2 writer
// (tools/lwo2_writer), its surfaces coloured red, green, blue in the order
// of first use. The target regenerate_lwo_fixtures rewrites the files from
// these (write_synthetic_fixtures), and a test holds the committed files to
// them byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lwo_fixtures {

struct SyntheticFixture {
  std::string file;  // below tests/fixtures/lwo/: "synthetic/cube_sets.lwo"
  std::vector<std::uint8_t> (*bytes)();
};

const std::vector<SyntheticFixture>& syntheticFixtures();

}  // namespace lwo_fixtures
