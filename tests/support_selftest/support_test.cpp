// The harness catches what it exists to catch: a kernel that writes or reads one element past its region,
// a float that differs in the last bit or the sign of zero, and two builds of a library that disagree.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <limits>
#include <string>

#include "support/buffers.h"
#include "support/compare.h"
#include "support/crossbuild.h"
#include "wyq/wyqtypes.h"

using namespace wyq::test;

namespace {

testing::AssertionResult HasSubstr(const std::string& text, const std::string& part) {
  if (text.find(part) != std::string::npos) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "'" << part << "' not in: " << text;
}

// Fixture kernels. `extra` is how many elements past n they touch (0: correct, 1: the off-by-one fault);
// `from` where they start (-1: one element early). Not inlined, and the reads are volatile, so that every
// access happens as written.
template <class T>
__attribute__((noinline)) void addOne(T* p, int n, int extra, int from = 0) {
  for (int i = from; i < n + extra; ++i) p[i] = static_cast<T>(p[i] + 1);  // changes every byte it touches
}

template <class T>
__attribute__((noinline)) void addOneImage(T* p, int step, int width, int height, int extra) {
  for (int y = 0; y < height; ++y) addOne(reinterpret_cast<T*>(reinterpret_cast<char*>(p) + y * step), width,
                                          extra);
}

volatile long g_sink;

template <class T>
__attribute__((noinline)) void sum(const T* p, int n, int extra, int from = 0) {
  long s = 0;
  for (int i = from; i < n + extra; ++i) s += static_cast<const volatile T*>(p)[i];
  g_sink = s;
}

TEST(SentinelBuffer, CatchesAWriteOneElementOutside) {
  struct Case {
    int len, offset, extra, from;
    const char* reported;  // empty: the buffer stays intact
  } const cases[] = {
      {1, 0, 0, 0, ""},
      {131, 63, 0, 0, ""},
      {1, 0, 1, 0, "byte 0 after the region's end"},
      {64, 1, 1, 0, "byte 0 after the region's end"},
      {131, 63, 1, 0, "byte 0 after the region's end"},
      {16, 5, 0, -1, "byte -1, before the region"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "len " << c.len << " offset " << c.offset);
    SentinelBuffer<Wyq8u> buf(c.len, c.offset);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(buf.data()) % 64, static_cast<uintptr_t>(c.offset));
    addOne(buf.data(), c.len, c.extra, c.from);
    const auto r = buf.intact();
    if (*c.reported) {
      EXPECT_FALSE(r);
      EXPECT_TRUE(HasSubstr(r.message(), c.reported));
      buf.rearm();
      EXPECT_TRUE(buf.intact());
    } else {
      EXPECT_TRUE(r);
    }
  }
}

TEST(SentinelImage, CatchesAWriteIntoTheStepGap) {
  for (int height : {1, 3}) {
    SentinelImage<Wyq16s> img(7, height, 10, 3);
    ASSERT_EQ(img.step(), 7 * 2 + 10);
    addOneImage(img.data(), img.step(), 7, height, 0);
    EXPECT_TRUE(img.intact());
    addOneImage(img.data(), img.step(), 7, height, 1);
    const auto r = img.intact();
    EXPECT_FALSE(r);
    // Each row's overrun lands in the gap just past the row (the last row's, past the region's end).
    if (height > 1) {
      EXPECT_TRUE(HasSubstr(r.message(), "row 1, byte 14 (row is 14 bytes)"));
    }
    EXPECT_TRUE(HasSubstr(r.message(), "byte 0 after the region's end"));
  }
}

// A read or write one element outside a region against a guard page faults; inside it does not.
TEST(GuardedBuffer, OverrunFaults) {
  for (int len : {1, 13, 1024}) {
    SCOPED_TRACE(len);
    GuardedBuffer<Wyq32f> after(len, Guard::After);
    GuardedBuffer<Wyq32f> before(len, Guard::Before);
    sum(after.data(), len, 0);
    sum(before.data(), len, 0);
    addOne(after.data(), len, 0);
    // The children restore the default action, so that a sanitizer's handler does not turn the fault
    // into an ordinary exit.
    EXPECT_EXIT((std::signal(SIGSEGV, SIG_DFL), sum(after.data(), len, 1)), testing::KilledBySignal(SIGSEGV),
                "");
    EXPECT_EXIT((std::signal(SIGSEGV, SIG_DFL), sum(before.data(), len, 0, -1)),
                testing::KilledBySignal(SIGSEGV), "");
    EXPECT_EXIT((std::signal(SIGSEGV, SIG_DFL), addOne(after.data(), len, 1)), testing::KilledBySignal(SIGSEGV),
                "");
  }
  GuardedImage<Wyq8u> img(5, 3, 64, Guard::After);
  EXPECT_EXIT((std::signal(SIGSEGV, SIG_DFL), sum(img.row(2), 5, 1)), testing::KilledBySignal(SIGSEGV), "");
}

template <class F, class U>
F bits(U u) {
  F f;
  std::memcpy(&f, &u, sizeof f);
  return f;
}

TEST(Compare, FloatRules) {
  const float nan = bits<float>(0x7FC00000u), nanPayload = bits<float>(0xFFC12345u);
  const float one = 1.0f, oneUp = bits<float>(0x3F800001u), dmin = std::numeric_limits<float>::denorm_min();
  struct Case {
    float got, want;
    bool values, ulps1, bits;
  } const cases[] = {
      {nan, nanPayload, true, true, false},  // any NaN matches any NaN, unless bits are asked
      {nan, nan, true, true, true},
      {nan, one, false, false, false},
      {0.0f, -0.0f, false, true, false},     // the sign of zero counts, one ulp
      {oneUp, one, false, true, false},
      {dmin, -dmin, false, false, false},    // three ulps across zero
      {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::max(), false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.got << " vs " << c.want);
    EXPECT_EQ(static_cast<bool>(equalValues(&c.got, &c.want, 1)), c.values);
    EXPECT_EQ(static_cast<bool>(withinUlps(&c.got, &c.want, 1, 1)), c.ulps1);
    EXPECT_EQ(static_cast<bool>(equalBits(&c.got, &c.want, 1)), c.bits);
  }
  EXPECT_EQ(ulpDistance(dmin, -dmin), 3u);
  EXPECT_EQ(ulpDistance(-1.0, bits<double>(0xBFF0000000000003ull)), 3u);
}

TEST(Compare, NamesTheFirstDifference) {
  const float got[] = {1, 2, 3.0000002f, 4, 5.5f};
  const float want[] = {1, 2, 3, 4, 5};
  const auto r = withinUlps(got, want, 5, 1);
  EXPECT_TRUE(HasSubstr(r.message(), "1 of 5 elements differ; first at index 4: got 5.5 [0x40b00000], "
                                     "expected 5 [0x40a00000]"));
  const Wyq16s img[2][4] = {{1, 2, 0, 0}, {3, -4, 0, 0}};
  const Wyq16s ref[2][2] = {{1, 2}, {3, 4}};
  EXPECT_TRUE(HasSubstr(equalValues(&img[0][0], 8, &ref[0][0], 4, 2, 2).message(),
                        "first at (x 1, row 1): got -4 [0xfffc], expected 4 [0x0004]"));
}

// The builds of one library differ in their version record's build code and agree in its domain word.
TEST(BuildsAgree, ReportsAPlantedDifference) {
  struct Lib {
    const char* stem;
    const char* query;
  } const libs[] = {{"wyqsignal", "wyqsGetLibVersion"}, {"wyqimage", "wyqiGetLibVersion"},
                    {"wyqstring", "wyqchGetLibVersion"}};
  const Lib* lib = nullptr;
  std::string error;
  for (const Lib& l : libs)
    if (runnableBuilds(l.stem, &error).size() >= 2) lib = &l;
  if (!lib) GTEST_SKIP() << "no library of this tree has two builds this processor runs";

  using Query = const VersionRecord* (*)();
  const auto code = buildsAgree(lib->stem, lib->query, 4, [](Query q, char* out) {
    std::memcpy(out, q()->targetCode, 4);
  });
  EXPECT_FALSE(code);
  EXPECT_TRUE(HasSubstr(code.message(), "first at index 1"));
  EXPECT_TRUE(HasSubstr(code.message(), std::string(lib->stem) + "_"));

  const auto status = buildsAgree(lib->stem, lib->query, 1, [](Query q, char* out) {
    *out = 0;
    return q()->targetCode[1];
  });
  EXPECT_FALSE(status);
  EXPECT_TRUE(HasSubstr(status.message(), "returns"));

  EXPECT_TRUE(buildsAgree(lib->stem, lib->query, 8, [](Query q, char* out) {
    std::strncpy(out, q()->libraryName, 5);  // "wyqSP", "wyqIP", ...: the domain word
  }));
  EXPECT_TRUE(HasSubstr(buildsAgree(lib->stem, "wyqNoSuchName", 1, [](Query, char*) {}).message(),
                        "does not export wyqNoSuchName"));
}

}  // namespace
