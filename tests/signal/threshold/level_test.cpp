// Thresholds to a level, real data: every form and type against the rule tables at every tail length and
// offset, over levels that take in 0, -0, negative values, NaN and the type extremes; the worked values;
// the status codes in check order; the in-place 32s greater-than on a read-only page; build agreement.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <limits>

#include "support/crossbuild.h"
#include "signal/threshold/threshold_reference.h"
#include "wyq/wyqsignal.h"

namespace {
using namespace wyq::test;
using namespace wyq::test::thr;

// The rules as the tables state them; floats with ordered comparisons.
template <class T>
T refLT(T x, T l) { return x > l ? x : l; }
// NaN fails an ordered comparison, so here and in refLT a NaN element becomes the level, and a NaN
// level replaces every element. Equal zeros also take the level's sign: refLT(-0, +0) is +0.
template <class T>
T refGT(T x, T l) { return x < l ? x : l; }
template <class T>
T refGTAbs(T x, T l) {
  if constexpr (std::is_floating_point_v<T>) {
    // 0 - l and not -l, so that level 0 has the lower bound +0. At level -0, x = -7 gives v = -7,
    // which is not above nl = +0, so the result is +0; x = -5 at level 2 gives -2.
    const T v = x < l ? x : l, nl = T(0) - l;
    return v > nl ? v : nl;
  } else {
    return static_cast<T>(std::max<int64_t>(std::min<int64_t>(x, l), -int64_t(l)));
  }
}
template <class T>
T refLTAbs(T x, T l) {
  if constexpr (std::is_floating_point_v<T>) {
    // A NaN x gives the level here and then gets its own sign bit below: -NaN at level 0 ends as
    // -0.
    const T a = std::fabs(x), m = a > l ? a : l;
    return std::signbit(x) ? -std::fabs(m) : m;  // the sign bit OR-ed in: a negative m stays negative
  } else {
    // Zero counts as positive, so 0 at level 100 becomes 100.
    if (x >= 0) return x > l ? x : l;
    // Comparing on the negative side avoids negating x, as 32768 does not fit in 16 bits: -32768
    // is below -100 and stays, while -5 becomes -100.
    return int64_t(x) < -int64_t(l) ? x : static_cast<T>(-int64_t(l));
  }
}

template <class T>
std::vector<T> levelsOf() {
  // Negative levels, and NaN for floats, are here for the sided forms; magnitudes drops the
  // negative ones.
  if constexpr (std::is_floating_point_v<T>)
    return {T(1.5), T(0), T(-0.0), T(-2.25), T(NAN), T(INFINITY), std::numeric_limits<T>::max(),
            std::numeric_limits<T>::denorm_min()};
  else
    return {T(100), T(0), T(-7), std::numeric_limits<T>::max(), std::numeric_limits<T>::min(), T(1)};
}

// Less-than and greater-than run on the same fill and level, each out of place and in place, so
// elements equal to the level meet both rules.
template <class T, class F, class FI>
void sided(F lt, FI ltI, F gt, FI gtI) {
  for (T l : levelsOf<T>()) {
    SCOPED_TRACE(::testing::Message() << "level " << +l);
    checkRule<T>(nearLevel(l), [&](const T* s, T* d, int n) { return lt(s, d, n, l); },
                 [&](T* p, int n) { return ltI(p, n, l); }, [&](T x) { return refLT(x, l); });
    checkRule<T>(nearLevel(l), [&](const T* s, T* d, int n) { return gt(s, d, n, l); },
                 [&](T* p, int n) { return gtI(p, n, l); }, [&](T x) { return refGT(x, l); });
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(ThresholdLevel, SidedFormsEveryTailAndLevel) {
  sided<Wyq16s>(wyqsThreshold_LT_16s, wyqsThreshold_LT_16s_I, wyqsThreshold_GT_16s, wyqsThreshold_GT_16s_I);
  sided<Wyq32s>(wyqsThreshold_LT_32s, wyqsThreshold_LT_32s_I, wyqsThreshold_GT_32s, wyqsThreshold_GT_32s_I);
  sided<Wyq32f>(wyqsThreshold_LT_32f, wyqsThreshold_LT_32f_I, wyqsThreshold_GT_32f, wyqsThreshold_GT_32f_I);
  sided<Wyq64f>(wyqsThreshold_LT_64f, wyqsThreshold_LT_64f_I, wyqsThreshold_GT_64f, wyqsThreshold_GT_64f_I);
}

// The relation functions run the same rules as the named forms (full sweep at one level).
template <class T, class F, class FI>
void relation(F fn, FI fnI, T l) {
  // The relation is passed as an argument and the reference picks the matching rule by it, so a
  // swap of the two would fail on elements away from the level.
  for (CmpOp op : {CmpLT, CmpGT}) {
    checkRule<T>(nearLevel(l), [&](const T* s, T* d, int n) { return fn(s, d, n, l, op); },
                 [&](T* p, int n) { return fnI(p, n, l, op); },
                 [&](T x) { return op == CmpGT ? refGT(x, l) : refLT(x, l); }, rows::Shape::Full);
  }
}

TEST(ThresholdLevel, RelationFormsFullSweep) {
  relation<Wyq16s>(wyqsThreshold_16s, wyqsThreshold_16s_I, -300);
  relation<Wyq32f>(wyqsThreshold_32f, wyqsThreshold_32f_I, 0.75f);
  relation<Wyq64f>(wyqsThreshold_64f, wyqsThreshold_64f_I, -1e10);
}

template <class T, class F, class FI>
void magnitudes(F gt, FI gtI, F lt, FI ltI) {
  for (T l : levelsOf<T>()) {
    // The magnitude forms reject a negative level with ErrThresholdNegative. The comparison is
    // false for -0 and NaN, so both stay in the sweep.
    if (T(0) > l) continue;
    SCOPED_TRACE(::testing::Message() << "level " << +l);
    checkRule<T>(nearLevel(l), [&](const T* s, T* d, int n) { return gt(s, d, n, l); },
                 [&](T* p, int n) { return gtI(p, n, l); }, [&](T x) { return refGTAbs(x, l); });
    checkRule<T>(nearLevel(l), [&](const T* s, T* d, int n) { return lt(s, d, n, l); },
                 [&](T* p, int n) { return ltI(p, n, l); }, [&](T x) { return refLTAbs(x, l); });
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(ThresholdLevel, MagnitudeFormsEveryTailAndLevel) {
  magnitudes<Wyq16s>(wyqsThreshold_GTAbs_16s, wyqsThreshold_GTAbs_16s_I, wyqsThreshold_LTAbs_16s,
                     wyqsThreshold_LTAbs_16s_I);
  magnitudes<Wyq32s>(wyqsThreshold_GTAbs_32s, wyqsThreshold_GTAbs_32s_I, wyqsThreshold_LTAbs_32s,
                     wyqsThreshold_LTAbs_32s_I);
  magnitudes<Wyq32f>(wyqsThreshold_GTAbs_32f, wyqsThreshold_GTAbs_32f_I, wyqsThreshold_LTAbs_32f,
                     wyqsThreshold_LTAbs_32f_I);
  magnitudes<Wyq64f>(wyqsThreshold_GTAbs_64f, wyqsThreshold_GTAbs_64f_I, wyqsThreshold_LTAbs_64f,
                     wyqsThreshold_LTAbs_64f_I);
}

// The documented element values, each placed at every position of a 37-element row.
template <class T, class F>
void expectAt(F fn, T level, T x, T want, const char* what) {
  std::vector<T> src(37, level), dst(37);
  for (int pos = 0; pos < 37; ++pos) {
    // The row is refilled with zeros each time, so x sits alone at pos; just that position is
    // compared afterwards.
    src.assign(37, T(0));
    src[pos] = x;
    ASSERT_EQ(fn(src.data(), dst.data(), 37, level), StatusOk);
    // Bytes are compared because several cases expect a particular zero, as less-than at +0
    // turning -0 into +0.
    ASSERT_EQ(std::memcmp(&dst[pos], &want, sizeof(T)), 0) << what << " at " << pos << ": got " << +dst[pos];
  }
}

TEST(ThresholdLevel, WorkedValues) {
  const float nan = NAN;
  expectAt<Wyq32f>(wyqsThreshold_LT_32f, 1.0f, nan, 1.0f, "LT NaN");
  expectAt<Wyq32f>(wyqsThreshold_LT_32f, 1.0f, 0.5f, 1.0f, "LT 0.5");
  expectAt<Wyq32f>(wyqsThreshold_LT_32f, 1.0f, 2.0f, 2.0f, "LT 2");
  expectAt<Wyq32f>(wyqsThreshold_LT_32f, 0.0f, -0.0f, 0.0f, "LT -0 at +0");
  expectAt<Wyq64f>(wyqsThreshold_GT_64f, 1.0, NAN, 1.0, "GT NaN");
  // A clamp that took |x| in 16 bits would overflow here, since 32768 does not fit; comparing with
  // -100 gives -100.
  expectAt<Wyq16s>(wyqsThreshold_GTAbs_16s, 100, -32768, -100, "GTAbs min");
  expectAt<Wyq16s>(wyqsThreshold_GTAbs_16s, 100, -50, -50, "GTAbs -50");
  expectAt<Wyq16s>(wyqsThreshold_GTAbs_16s, 100, 200, 100, "GTAbs 200");
  expectAt<Wyq16s>(wyqsThreshold_LTAbs_16s, 100, 0, 100, "LTAbs 0");
  expectAt<Wyq16s>(wyqsThreshold_LTAbs_16s, 100, -5, -100, "LTAbs -5");
  expectAt<Wyq16s>(wyqsThreshold_LTAbs_16s, 100, -32768, -32768, "LTAbs min");
  expectAt<Wyq32s>(wyqsThreshold_LTAbs_32s, 10, INT32_MIN, INT32_MIN, "LTAbs 32s min");
  expectAt<Wyq32s>(wyqsThreshold_LTAbs_32s, 10, -3, -10, "LTAbs 32s -3");
  expectAt<Wyq32s>(wyqsThreshold_LTAbs_32s, 0, -3, -3, "LTAbs 32s level 0");
  expectAt<Wyq32f>(wyqsThreshold_LTAbs_32f, 2.0f, 0.0f, 2.0f, "LTAbs +0");
  expectAt<Wyq32f>(wyqsThreshold_LTAbs_32f, 2.0f, -0.0f, -2.0f, "LTAbs -0");
  expectAt<Wyq32f>(wyqsThreshold_LTAbs_32f, 2.0f, -1.5f, -2.0f, "LTAbs -1.5");
  expectAt<Wyq32f>(wyqsThreshold_LTAbs_32f, 2.0f, 3.0f, 3.0f, "LTAbs 3");
  expectAt<Wyq32f>(wyqsThreshold_LTAbs_32f, 0.0f, -1.5f, -1.5f, "LTAbs level 0");
  expectAt<Wyq32f>(wyqsThreshold_LTAbs_32f, 0.0f, -nan, -0.0f, "LTAbs level 0 negative NaN");
  expectAt<Wyq32f>(wyqsThreshold_LTAbs_32f, -0.0f, 5.0f, 5.0f, "LTAbs level -0");
  expectAt<Wyq32f>(wyqsThreshold_GTAbs_32f, 0.0f, nan, 0.0f, "GTAbs level 0 NaN");
  expectAt<Wyq32f>(wyqsThreshold_GTAbs_32f, -0.0f, -7.0f, 0.0f, "GTAbs level -0");
  expectAt<Wyq32f>(wyqsThreshold_GTAbs_32f, 2.0f, nan, 2.0f, "GTAbs NaN");
  expectAt<Wyq32f>(wyqsThreshold_GTAbs_32f, 2.0f, -5.0f, -2.0f, "GTAbs -5");
  Wyq16s s[2] = {150, -7}, d[2];
  ASSERT_EQ(wyqsThreshold_16s(s, d, 2, 100, CmpGT), StatusOk);
  EXPECT_EQ(d[0], 100);
  EXPECT_EQ(d[1], -7);
}

TEST(ThresholdLevel, StatusCodesInCheckOrder) {
  Wyq16s a[4] = {};
  Wyq32f f[4] = {};
  // 1 is neither relation. The following calls show the order: null beats size, and size beats the
  // relation, even with all wrong at once.
  EXPECT_EQ(wyqsThreshold_16s(a, a, 4, 0, 1), ErrBadArgument);
  EXPECT_EQ(wyqsThreshold_16s(nullptr, a, 0, 0, 1), ErrNullPointer);
  EXPECT_EQ(wyqsThreshold_16s(a, nullptr, 4, 0, CmpLT), ErrNullPointer);
  EXPECT_EQ(wyqsThreshold_16s(a, a, 0, 0, 1), ErrSize);
  EXPECT_EQ(wyqsThreshold_32f_I(f, 4, 0, 3), ErrBadArgument);
  EXPECT_EQ(wyqsThreshold_64f_I(nullptr, 4, 0, CmpLT), ErrNullPointer);
  EXPECT_EQ(wyqsThreshold_LT_32s(nullptr, nullptr, -1, 0), ErrNullPointer);
  EXPECT_EQ(wyqsThreshold_GT_32s_I(reinterpret_cast<Wyq32s*>(a), -1, 0), ErrSize);
  // This call and the next show size checked before the level, since length 0 with level -1
  // reports ErrSize.
  EXPECT_EQ(wyqsThreshold_LTAbs_16s(a, a, 4, -1), ErrThresholdNegative);
  EXPECT_EQ(wyqsThreshold_LTAbs_16s(a, a, 0, -1), ErrSize);
  EXPECT_EQ(wyqsThreshold_GTAbs_32f(f, f, 4, -1e-30f), ErrThresholdNegative);
  EXPECT_EQ(wyqsThreshold_GTAbs_32f(f, f, 4, -0.0f), StatusOk);
  // The four 16-bit values are read as one double. The call may overwrite them, which does not
  // matter below, where a only serves a status check.
  EXPECT_EQ(wyqsThreshold_GTAbs_64f_I(reinterpret_cast<Wyq64f*>(a), 1, NAN), StatusOk);
  EXPECT_EQ(wyqsThreshold_LT_16s(a, a, 4, -5), StatusOk);  // a negative level is fine for LT and GT
  // Level 0 in the 16-bit magnitude form copies; its in-place twin leaves the row alone.
  Wyq16s src[3] = {-32768, 0, 5}, dst[3] = {1, 1, 1};
  // -32768 has to come through unchanged: no element's magnitude is below 0.
  EXPECT_EQ(wyqsThreshold_LTAbs_16s(src, dst, 3, 0), StatusOk);
  EXPECT_EQ(std::memcmp(src, dst, sizeof src), 0);
  EXPECT_EQ(wyqsThreshold_LTAbs_16s_I(src, 3, 0), StatusOk);
  EXPECT_EQ(src[0], -32768);
}

// Nothing above the level: the in-place 32s greater-than never writes, so a read-only row is fine.
TEST(ThresholdLevel, InPlace32sGreaterThanWritesOnlyWhatChanges) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  void* m = mmap(nullptr, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(m, MAP_FAILED);
  Wyq32s* p = static_cast<Wyq32s*>(m);
  const int n = static_cast<int>(page / sizeof(Wyq32s));
  // The values lie between -500 and 499, so the largest can only equal the level 499 and nothing
  // exceeds it.
  for (int i = 0; i < n; ++i) p[i] = (i * 7919) % 1000 - 500;
  // From here any store to the page raises a fault and ends the test program, so even writing back
  // an equal value would be caught.
  ASSERT_EQ(mprotect(m, page, PROT_READ), 0);
  // The offsets move the start off the page boundary, while the row still ends at the last element
  // of the page.
  for (int off : {0, 1, 3, 7}) EXPECT_EQ(wyqsThreshold_GT_32s_I(p + off, n - off, 499), StatusOk);
  // Write access has to return before the next line stores 1000.
  ASSERT_EQ(mprotect(m, page, PROT_READ | PROT_WRITE), 0);
  p[n - 1] = 1000;  // the last element alone exceeds
  EXPECT_EQ(wyqsThreshold_GT_32s_I(p, n, 499), StatusOk);
  EXPECT_EQ(p[n - 1], 499);
  munmap(m, page);
}

TEST(ThresholdLevel, BuildsAgree) {
  const int n = 1029;
  std::vector<Wyq32f> f(n);
  std::vector<Wyq16s> s(n);
  nearLevel<Wyq32f>(0.5f)(f.data(), n, 3);
  nearLevel<Wyq16s>(-40)(s.data(), n, 4);
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsThreshold_LTAbs_32f", n,
      [&](decltype(&wyqsThreshold_LTAbs_32f) fn, Wyq32f* o) { return fn(f.data(), o, n, 0.5f); }));
  // The fill around -40 and the level 40 put elements on both sides of the lower bound -40, and
  // the fill's negated level hits the upper bound 40.
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsThreshold_GTAbs_16s", n,
      [&](decltype(&wyqsThreshold_GTAbs_16s) fn, Wyq16s* o) { return fn(s.data(), o, n, 40); }));
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsThreshold_64f", n / 2,
      [&](decltype(&wyqsThreshold_64f) fn, Wyq64f* o) {
        // The floats are widened to double inside the callback, so each call builds the same input
        // from the first 514 elements of f.
        std::vector<Wyq64f> d(f.begin(), f.begin() + n / 2);
        return fn(d.data(), o, n / 2, 0.25, CmpGT);
      }));
}

}  // namespace
