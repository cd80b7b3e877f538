// Test main: a test executable belongs to one build (its testCode()); when the processor cannot run that
// build's instruction set it exits with the skip code, so the build is reported as skipped, never passed.
// Compiled once per tree, with no build's instruction-set flags.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "support/cpu.h"
#include "support/test_code.h"

bool wyq::test::librarySanitized() { return dlsym(RTLD_DEFAULT, "__asan_init") != nullptr; }

int main(int argc, char** argv) {
  const char* code = wyq::test::testCode();
  if (!wyq::test::processorRuns(code)) {
    std::printf("processor cannot run build %s: skipped\n", code);
    return 77;
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
