// The build a test executable belongs to ("j8", "r6", ...), for tests through the deliverables: their
// sources are compiled once per word size and linked into every build's executable, so the code is read
// at run time from the executable's own main (tests/support/test_main.cpp). Kernel tests, compiled per
// build, see WYQ_TEST_CODE as a literal instead.
#ifndef WYQ_TESTS_SUPPORT_TEST_CODE_H
#define WYQ_TESTS_SUPPORT_TEST_CODE_H

namespace wyq {
namespace test {
const char* testCode();
// Whether the process carries the sanitizer run-time, so that the library it tests is instrumented (the
// tests themselves are compiled alike in every tree of a word size: they cannot ask the compiler).
bool librarySanitized();
}  // namespace test
}  // namespace wyq

#ifndef WYQ_TEST_CODE
#define WYQ_TEST_CODE (::wyq::test::testCode())
#endif

#endif
