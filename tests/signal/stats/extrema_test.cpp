// Extrema with and without positions against a scan written from the definition (the first element, then
// every later one that is strictly better; the position is that of the first element holding the result),
// at every tail length and byte offset, on full-range data and on data with many ties; the magnitude
// saturations at the type extremes, the worked cases, NaN data against a guard page, status codes and
// build agreement.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "support/sweeps.h"
#include "wyq/wyqsignal.h"

namespace {
using namespace wyq::test;

// What is compared: the element itself, or its absolute value limited to the largest value of the
// type.
enum class Key { Plain, Magnitude };

// The result has type T, so the magnitude that a signed integer type can't hold, that of its
// minimum, is replaced by the type's maximum.
template <class T>
T keyOf(T x, Key k) {
  if (k == Key::Plain) return x;
  if constexpr (std::is_same_v<T, Wyq16s>) {
    // std::abs works on int here and gives 32768 for -32768, which doesn't fit 16 bits; hence the
    // separate case.
    return x == -32768 ? Wyq16s(32767) : static_cast<Wyq16s>(std::abs(x));
  } else if constexpr (std::is_same_v<T, Wyq32s>) {
    // Negating INT32_MIN as a signed number is undefined, so the negation is done unsigned: -5
    // gives 5, and INT32_MIN gives 0x80000000, which the next line maps to INT32_MAX.
    const uint32_t u = x < 0 ? 0u - static_cast<uint32_t>(x) : static_cast<uint32_t>(x);
    return u == 0x80000000u ? INT32_MAX : static_cast<Wyq32s>(u);
  } else if constexpr (std::is_floating_point_v<T>) {
    // fabs also turns -0 into +0, which matters because checkSingle compares results byte by byte.
    return std::fabs(x);
  } else {
    return x;
  }
}

// The reference scan: value and first position.
template <class T>
void scan(const T* p, int n, Key k, bool largest, T& v, int& at) {
  // The first element is read unconditionally, so n must be at least 1.
  v = keyOf(p[0], k);
  at = 0;
  for (int i = 1; i < n; ++i) {
    const T x = keyOf(p[i], k);
    // The strict comparison keeps the earlier position on a tie: for {3, 9, 9} the largest is 9 at
    // position 1. It also means that v holds the key, not the raw element, so a magnitude scan
    // returns the absolute value.
    if (largest ? x > v : x < v) v = x, at = i;
  }
}

// Two patterns: full-range random values, and a few small values (many ties, so the first-position rule
// decides; floats are whole numbers, so no -0 meets +0).
template <class T>
void fillCase(T* p, int n, int pattern, uint64_t seed) {
  // The values are made in a vector, which has the alignment of T, and then copied as bytes to p,
  // which may lie at any offset.
  std::vector<T> v(n);
  if (pattern == 0) {
    fillRandom(v.data(), n, seed);
  } else if constexpr (std::is_signed_v<T> || std::is_floating_point_v<T>) {
    // For the floating types floor then makes ties out of fractions: 1.2 and 1.9 both become 1,
    // and -0.5 becomes -1.
    fillUniform(v.data(), n, seed, T(-3), T(3));
    if constexpr (std::is_floating_point_v<T>)
      for (T& x : v) x = std::floor(x);
  } else {
    // Unsigned types need a range that starts at 0, as T(-3) would wrap to 253 for 8 bits.
    fillUniform(v.data(), n, seed, T(0), T(5));
  }
  std::memcpy(p, v.data(), n * sizeof(T));
}

// The value-only form: source, length, result.
template <class T>
using Single = StatusCode (*)(const T*, int32_t, T*);
// The form that also reports the position, as a zero-based int32_t index.
template <class T>
using SingleAt = StatusCode (*)(const T*, int32_t, T*, int32_t*);

// Runs one extreme through its value-only form and, where there is one, its indexed form, and
// holds both to the same scan. indexed may be null.
template <class T>
void checkSingle(Single<T> plain, SingleAt<T> indexed, Key k, bool largest, const char* name) {
  SCOPED_TRACE(name);
  for (int pattern = 0; pattern < 2; ++pattern)
    for (int len : lengths())
      for (int off : offsets()) {
        // Above kTailMax only offset 0 and the offsets that leave 3 modulo 8 are run, so long
        // arrays are still seen both aligned and misaligned.
        if (len > kTailMax && off % 8 != 3 && off != 0) continue;
        SentinelBuffer<T> src(len, off);
        // The seed depends only on length, offset and pattern, so the length and offset in a
        // failure message are enough to rebuild the data of either pattern.
        fillCase(src.data(), len, pattern, 100 * len + off + pattern);
        T want;
        int wantAt;
        scan(src.data(), len, k, largest, want, wantAt);
        T got{};
        ASSERT_EQ(plain(src.data(), len, &got), StatusOk);
        // memcmp is stricter than ==: a magnitude returned as -0 would fail against the +0 of
        // keyOf.
        ASSERT_EQ(std::memcmp(&got, &want, sizeof(T)), 0) << "len " << len << " off " << off;
        if (!indexed) continue;
        // Both outputs are reset, so a result left by the value-only call, or a position that was
        // not written, can't pass the checks below.
        int32_t at = -1;
        got = T{};
        ASSERT_EQ(indexed(src.data(), len, &got, &at), StatusOk);
        ASSERT_EQ(std::memcmp(&got, &want, sizeof(T)), 0) << "len " << len << " off " << off;
        ASSERT_EQ(at, wantAt) << "len " << len << " off " << off;
        EXPECT_TRUE(src.intact());
      }
}

template <class T>
using Both = StatusCode (*)(const T*, int32_t, T*, T*);
// The order of the outputs is minimum, its position, maximum, its position.
template <class T>
using BothAt = StatusCode (*)(const T*, int32_t, T*, int32_t*, T*, int32_t*);

// One call must give what two separate scans give, one for each end. On constant data, such as
// length 1, both positions are therefore 0.
template <class T>
void checkBoth(Both<T> plain, BothAt<T> indexed, const char* name) {
  SCOPED_TRACE(name);
  for (int pattern = 0; pattern < 2; ++pattern)
    for (int len : lengths())
      for (int off : offsets()) {
        if (len > kTailMax && off % 8 != 3 && off != 0) continue;
        SentinelBuffer<T> src(len, off);
        fillCase(src.data(), len, pattern, 7 * len + off + pattern);
        T lo, hi;
        int loAt, hiAt;
        scan(src.data(), len, Key::Plain, false, lo, loAt);
        scan(src.data(), len, Key::Plain, true, hi, hiAt);
        T gl{}, gh{};
        ASSERT_EQ(plain(src.data(), len, &gl, &gh), StatusOk);
        // Values are compared with ==, so either zero is accepted where +0 and -0 tie; the
        // positions below still have to be those of the first one.
        ASSERT_TRUE(gl == lo && gh == hi) << "len " << len << " off " << off;
        int32_t la = -1, ha = -1;
        gl = gh = T{};
        ASSERT_EQ(indexed(src.data(), len, &gl, &la, &gh, &ha), StatusOk);
        ASSERT_TRUE(gl == lo && gh == hi) << "len " << len << " off " << off;
        ASSERT_EQ(la, loAt) << "len " << len << " off " << off;
        ASSERT_EQ(ha, hiAt) << "len " << len << " off " << off;
      }
}

TEST(Extrema, SingleExtremesEveryLengthAndOffset) {
  checkSingle<Wyq16s>(wyqsMax_16s, wyqsMaxIndx_16s, Key::Plain, true, "Max_16s");
  checkSingle<Wyq32s>(wyqsMax_32s, wyqsMaxIndx_32s, Key::Plain, true, "Max_32s");
  checkSingle<Wyq32f>(wyqsMax_32f, wyqsMaxIndx_32f, Key::Plain, true, "Max_32f");
  checkSingle<Wyq64f>(wyqsMax_64f, wyqsMaxIndx_64f, Key::Plain, true, "Max_64f");
  checkSingle<Wyq16s>(wyqsMin_16s, wyqsMinIndx_16s, Key::Plain, false, "Min_16s");
  checkSingle<Wyq32s>(wyqsMin_32s, wyqsMinIndx_32s, Key::Plain, false, "Min_32s");
  checkSingle<Wyq32f>(wyqsMin_32f, wyqsMinIndx_32f, Key::Plain, false, "Min_32f");
  checkSingle<Wyq64f>(wyqsMin_64f, wyqsMinIndx_64f, Key::Plain, false, "Min_64f");
  checkSingle<Wyq16s>(wyqsMaxAbs_16s, wyqsMaxAbsIndx_16s, Key::Magnitude, true, "MaxAbs_16s");
  checkSingle<Wyq32s>(wyqsMaxAbs_32s, wyqsMaxAbsIndx_32s, Key::Magnitude, true, "MaxAbs_32s");
  // The floating magnitude functions are run without an indexed partner; the null pointer makes
  // checkSingle stop after the value check.
  checkSingle<Wyq32f>(wyqsMaxAbs_32f, nullptr, Key::Magnitude, true, "MaxAbs_32f");
  checkSingle<Wyq64f>(wyqsMaxAbs_64f, nullptr, Key::Magnitude, true, "MaxAbs_64f");
  checkSingle<Wyq16s>(wyqsMinAbs_16s, wyqsMinAbsIndx_16s, Key::Magnitude, false, "MinAbs_16s");
  checkSingle<Wyq32s>(wyqsMinAbs_32s, wyqsMinAbsIndx_32s, Key::Magnitude, false, "MinAbs_32s");
  checkSingle<Wyq32f>(wyqsMinAbs_32f, nullptr, Key::Magnitude, false, "MinAbs_32f");
  checkSingle<Wyq64f>(wyqsMinAbs_64f, nullptr, Key::Magnitude, false, "MinAbs_64f");
}

TEST(Extrema, BothExtremesEveryLengthAndOffset) {
  // The unsigned types are covered here and not in the single-extreme test; with full-range data a
  // kernel that compared them as signed would order the upper half of the range below zero.
  checkBoth<Wyq8u>(wyqsMinMax_8u, wyqsMinMaxIndx_8u, "8u");
  checkBoth<Wyq16s>(wyqsMinMax_16s, wyqsMinMaxIndx_16s, "16s");
  checkBoth<Wyq16u>(wyqsMinMax_16u, wyqsMinMaxIndx_16u, "16u");
  checkBoth<Wyq32s>(wyqsMinMax_32s, wyqsMinMaxIndx_32s, "32s");
  checkBoth<Wyq32u>(wyqsMinMax_32u, wyqsMinMaxIndx_32u, "32u");
  checkBoth<Wyq32f>(wyqsMinMax_32f, wyqsMinMaxIndx_32f, "32f");
  checkBoth<Wyq64f>(wyqsMinMax_64f, wyqsMinMaxIndx_64f, "64f");
}

// The extreme twice, around the path thresholds of the short forms and in a long array: the first wins.
TEST(Extrema, FirstPositionOfRepeatedExtreme) {
  // For each length first is smaller than second: 31 gives 0, 1, 10 and 29 against 30. The last
  // choice puts the two extremes side by side at the end of the array.
  for (int len : {31, 32, 33, 34, 5000})
    for (int first : {0, 1, len / 3, len - 2}) {
      const int second = len - 1;
      std::vector<Wyq16s> h(len, 3);
      std::vector<Wyq32f> f(len, 3.f);
      std::vector<Wyq64f> d(len, 3.0);
      h[first] = h[second] = 9;
      f[first] = f[second] = 9.f;
      d[first] = d[second] = 9.0;
      Wyq16s hv;
      Wyq32f fv;
      Wyq64f dv;
      int32_t hi = -1, fi = -1, di = -1;
      ASSERT_EQ(wyqsMaxIndx_16s(h.data(), len, &hv, &hi), StatusOk);
      ASSERT_EQ(wyqsMaxIndx_32f(f.data(), len, &fv, &fi), StatusOk);
      // Unaligned doubles take the one-pass path of the original; the result is the same.
      std::vector<uint8_t> raw(len * 8 + 4);
      // A start four bytes into the storage is what makes the doubles misaligned, and the four
      // extra bytes in the size leave room for it.
      std::memcpy(raw.data() + 4, d.data(), len * 8);
      ASSERT_EQ(wyqsMaxIndx_64f(reinterpret_cast<Wyq64f*>(raw.data() + 4), len, &dv, &di), StatusOk);
      EXPECT_EQ(hi, first) << len;
      EXPECT_EQ(fi, first) << len;
      EXPECT_EQ(di, first) << len;
    }
  // The two maxima lie 4400 elements apart. Code that scans a long array in pieces has to compare
  // strictly between pieces too, or the later 77 would replace the one at 100.
  std::vector<Wyq16s> v(5000, 0);
  v[100] = v[4500] = 77;
  Wyq16s m;
  int32_t at;
  ASSERT_EQ(wyqsMaxIndx_16s(v.data(), 5000, &m, &at), StatusOk);
  EXPECT_EQ(m, 77);
  EXPECT_EQ(at, 100);
}

TEST(Extrema, MagnitudeRulesAtTypeExtremes) {
  // One row: the input, the expected largest and smallest magnitude and the first position of
  // each.
  struct H {
    std::vector<Wyq16s> v;
    Wyq16s maxAbs, minAbs;
    int maxAt, minAt;
  };
  // The saturated magnitude decides ties: -32768 and 32767 both count as 32767, so position 0 wins
  // in either order. In {-32768, 5} the largest is at 0 and the smallest, 5, at 1; {5, -5} is a
  // tie at 0.
  for (const H& c : std::vector<H>{{{-32768}, 32767, 32767, 0, 0},
                                   {{-32768, 32767}, 32767, 32767, 0, 0},
                                   {{32767, -32768}, 32767, 32767, 0, 0},
                                   {{-32768, 5}, 32767, 5, 0, 1},
                                   {{5, -5}, 5, 5, 0, 0}}) {
    Wyq16s a, b;
    int32_t ai, bi;
    ASSERT_EQ(wyqsMaxAbsIndx_16s(c.v.data(), c.v.size(), &a, &ai), StatusOk);
    ASSERT_EQ(wyqsMinAbsIndx_16s(c.v.data(), c.v.size(), &b, &bi), StatusOk);
    EXPECT_EQ(a, c.maxAbs);
    EXPECT_EQ(b, c.minAbs);
    EXPECT_EQ(ai, c.maxAt);
    EXPECT_EQ(bi, c.minAt);
  }
  // The 32-bit rows carry a position for the largest magnitude only.
  struct W {
    std::vector<Wyq32s> v;
    Wyq32s maxAbs, minAbs;
    int maxAt;
  };
  // The last row shows that saturation comes before comparison: with the true magnitude 2^31,
  // INT32_MIN would beat INT32_MAX and the position would be 1, not 0.
  for (const W& c : std::vector<W>{{{INT32_MIN, 7}, INT32_MAX, 7, 0},
                                   {{INT32_MIN, INT32_MIN}, INT32_MAX, INT32_MAX, 0},
                                   {{INT32_MIN, -5}, INT32_MAX, 5, 0},
                                   {{INT32_MIN, INT32_MAX}, INT32_MAX, INT32_MAX, 0},
                                   {{INT32_MAX, INT32_MIN}, INT32_MAX, INT32_MAX, 0}}) {
    Wyq32s a, b;
    int32_t ai;
    ASSERT_EQ(wyqsMaxAbs_32s(c.v.data(), c.v.size(), &a), StatusOk);
    ASSERT_EQ(wyqsMinAbs_32s(c.v.data(), c.v.size(), &b), StatusOk);
    EXPECT_EQ(a, c.maxAbs);
    EXPECT_EQ(b, c.minAbs);
    ASSERT_EQ(wyqsMaxAbsIndx_32s(c.v.data(), c.v.size(), &a, &ai), StatusOk);
    EXPECT_EQ(ai, c.maxAt);
  }
  // A single -0 must come back as +0, so the absolute value has to be applied even when there is
  // no second element to compare with.
  const Wyq32f f[2] = {-3.5f, 2.0f}, z = -0.0f;
  Wyq32f r;
  ASSERT_EQ(wyqsMaxAbs_32f(&z, 1, &r), StatusOk);
  EXPECT_EQ(std::signbit(r), false);
  ASSERT_EQ(wyqsMaxAbs_32f(f, 2, &r), StatusOk);
  EXPECT_EQ(r, 3.5f);
  // Read as signed, 4294967295 would be -1 and the two results would change places.
  const Wyq32u u[2] = {4294967295u, 1};
  Wyq32u ul, uh;
  ASSERT_EQ(wyqsMinMax_32u(u, 2, &ul, &uh), StatusOk);
  EXPECT_EQ(ul, 1u);
  EXPECT_EQ(uh, 4294967295u);
  // The zeros compare equal, so the first one is both minimum and maximum and each position is 0.
  const Wyq32f zeros[2] = {0.0f, -0.0f};
  Wyq32f zl, zh;
  int32_t zli, zhi;
  ASSERT_EQ(wyqsMinMaxIndx_32f(zeros, 2, &zl, &zli, &zh, &zhi), StatusOk);
  EXPECT_TRUE(zl == 0 && zh == 0 && zli == 0 && zhi == 0);
}

// NaN data at every position: the calls end, read only the array (a guard page follows it) and report
// the first element or a non-NaN value.
TEST(Extrema, NaNDataStaysInside) {
  // 67 is 64 + 3, so the NaN also visits the elements left over after steps of 4, 8 or 16.
  const int len = 67;
  GuardedBuffer<Wyq32f> f(len, Guard::After);
  GuardedBuffer<Wyq64f> d(len, Guard::After);
  // Every ordered comparison with a NaN is false. At position 0 it is also the value a scan starts
  // from, which then no later element can beat; elsewhere a plain scan just passes over it.
  for (int at = 0; at < len; ++at) {
    for (int i = 0; i < len; ++i) f[i] = static_cast<float>(i % 5), d[i] = i % 7;
    f[at] = std::numeric_limits<float>::quiet_NaN();
    // The double NaN is negated so that its sign bit differs from that of the float one.
    d[at] = -std::numeric_limits<double>::quiet_NaN();
    Wyq32f fv, fl;
    Wyq64f dv, dl;
    int32_t fi, di, a, b;
    ASSERT_EQ(wyqsMaxIndx_32f(f.data(), len, &fv, &fi), StatusOk);
    ASSERT_EQ(wyqsMinIndx_64f(d.data(), len, &dv, &di), StatusOk);
    ASSERT_EQ(wyqsMinMaxIndx_32f(f.data(), len, &fl, &a, &fv, &b), StatusOk);
    ASSERT_EQ(wyqsMinMaxIndx_64f(d.data(), len, &dl, &a, &dv, &b), StatusOk);
    // Whatever a NaN does to the comparisons, a reported position has to be a valid index, 0 to
    // 66.
    EXPECT_TRUE(fi >= 0 && fi < len && di >= 0 && di < len && a >= 0 && a < len && b >= 0 && b < len);
  }
}

TEST(Extrema, StatusCodesInCheckOrder) {
  const Wyq16s s[2] = {1, 2};
  Wyq16s v = 55, w = 66;
  int32_t i = 44, j = 33;
  // Null pointer and zero length together: the pointer check comes first.
  EXPECT_EQ(wyqsMax_16s(nullptr, 0, &v), ErrNullPointer);
  EXPECT_EQ(wyqsMax_16s(s, 2, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsMax_16s(s, 0, &v), ErrSize);
  EXPECT_EQ(wyqsMaxIndx_16s(s, 2, nullptr, &i), ErrNullPointer);
  EXPECT_EQ(wyqsMaxIndx_16s(s, -1, &v, &i), ErrSize);
  EXPECT_EQ(wyqsMinMax_16s(s, 2, &v, nullptr), ErrNullPointer);
  // The combined form rejects a null position, unlike the single form in the last call of this
  // test.
  EXPECT_EQ(wyqsMinMaxIndx_16s(s, 2, &v, &i, &w, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsMinMaxIndx_16s(s, 0, &v, &i, &w, &j), ErrSize);
  // The odd starting values show that none of the failed calls above stored anything.
  EXPECT_TRUE(v == 55 && w == 66 && i == 44 && j == 33) << "an error wrote a result";
  // A null position is allowed here: the call succeeds and still writes the value, 2.
  EXPECT_EQ(wyqsMaxIndx_16s(s, 2, &v, nullptr), StatusOk);
  EXPECT_EQ(v, 2);
}

TEST(Extrema, BuildsAgree) {
  // 4099 is 4096 + 3, so a tail remains after steps of 4 to 4096 elements.
  const int n = 4099;
  const auto h = randomVector<Wyq16s>(n, 1);
  const auto f = randomVector<Wyq32f>(n, 2);
  const auto d = randomVector<Wyq64f>(n, 3);
  const auto u = randomVector<Wyq32u>(n, 4);
  // Position and value are packed into one output array so that both are compared between builds:
  // the function writes the position straight into o[0] and the 16-bit value is widened into o[1].
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsMaxAbsIndx_16s", 2, [&](decltype(&wyqsMaxAbsIndx_16s) fn, Wyq32s* o) {
    Wyq16s v;
    const StatusCode s = fn(h.data(), n, &v, o);
    o[1] = v;
    return s;
  }));
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsMinMaxIndx_32f", 4, [&](decltype(&wyqsMinMaxIndx_32f) fn, Wyq32f* o) {
    int32_t a, b;
    const StatusCode s = fn(f.data(), n, &o[0], &a, &o[1], &b);
    // Positions below 4099 convert to float exactly, as float holds every whole number up to 2^24.
    o[2] = static_cast<float>(a), o[3] = static_cast<float>(b);
    return s;
  }));
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsMinIndx_64f", 2, [&](decltype(&wyqsMinIndx_64f) fn, Wyq64f* o) {
    int32_t a;
    const StatusCode s = fn(d.data(), n, &o[0], &a);
    o[1] = a;
    return s;
  }));
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsMinMaxIndx_32u", 4, [&](decltype(&wyqsMinMaxIndx_32u) fn, Wyq32u* o) {
    int32_t a, b;
    const StatusCode s = fn(u.data(), n, &o[0], &a, &o[1], &b);
    // The positions are not negative after a successful call, so storing them as unsigned keeps
    // their value.
    o[2] = a, o[3] = b;
    return s;
  }));
}

}  // namespace
