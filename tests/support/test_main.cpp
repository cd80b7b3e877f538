// Test main: a test executable belongs to one build (WYQ_TEST_CODE); when the processor cannot run that
// build's instruction set it exits with the skip code, so the build is reported as skipped, never passed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "support/cpu.h"
#include "support/test_code.h"

const char* wyq::test::testCode() { return WYQ_TEST_CODE; }

int main(int argc, char** argv) {
  const char* code = WYQ_TEST_CODE;
  if (!wyq::test::processorRuns(code)) {
    std::printf("processor cannot run build %s: skipped\n", code);
    return 77;
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
