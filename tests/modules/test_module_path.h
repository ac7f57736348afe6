// Where a test finds the test module NAME (tests/modules): in the folder
// QUORLEX_TEST_MODULES with the suffix QUORLEX_TEST_MODULE_SUFFIX (".so"
// unless the build gives another), both passed in by the build.
#pragma once

#include <string>

#ifndef QUORLEX_TEST_MODULE_SUFFIX
#define QUORLEX_TEST_MODULE_SUFFIX ".so"
#endif

namespace quorlex::test {

inline std::string testModulePath(const std::string& name) {
  return std::string(QUORLEX_TEST_MODULES) + "/" + name + QUORLEX_TEST_MODULE_SUFFIX;
}

}  // namespace quorlex::test
