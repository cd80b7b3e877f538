// Complex 16-bit, 32-bit and complex 32-bit multiplication, integer accumulated products and the integer
// results of floating and 64-bit multiplication by a constant, through the deliverable, against an exact
// reference: the exact result as a long double (every value here has at most 64 significant bits, so
// sums, products of two 32-bit values and their power-of-two scalings are exact), rounded to the nearest
// integer with ties to even and clamped. Scale factors around every class boundary, every tail length,
// moving offsets with sentinel margins, in place and out of place; then the documented values.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <math.h>
#include <cstring>
#include <limits>
#include <vector>

#include "support/buffers.h"
#include "support/compare.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "support/sweeps.h"
#include "wyq/wyqsignal.h"

using namespace wyq::test;

namespace {

// sat(RNE(e * 2^-sf)) into P; nanValue for a NaN e.
template <class P>
P scaled(long double e, int64_t sf, P nanValue = 0) {
  // NaN has to leave first: it fails both range comparisons below, so it would reach the integer
  // cast, which is undefined for it.
  if (std::isnan(e)) return nanValue;
  // sf is clamped before the minus sign because -INT32_MIN overflows. At the clamp a nonzero e is
  // already far outside P or far below one half, so the result does not change, and zero stays
  // zero. nearbyintl follows the current rounding mode, so ties go to even only under
  // FE_TONEAREST: 5 at sf 1 is 2.5 and gives 2, 3 at sf 1 is 1.5 and gives 2.
  const long double x = nearbyintl(ldexpl(e, -static_cast<int>(sf < -20000 ? -20000 : (sf > 20000 ? 20000 : sf))));
  // The bounds are tested on the long double, before the cast, because converting an out-of-range
  // value to an integer is undefined. Infinities from a large negative sf end here too.
  if (x >= static_cast<long double>(std::numeric_limits<P>::max())) return std::numeric_limits<P>::max();
  if (x <= static_cast<long double>(std::numeric_limits<P>::min())) return std::numeric_limits<P>::min();
  return static_cast<P>(x);
}

// H is the largest factor at which the callers' operation can still give a nonzero result, and -L
// lies where small values start to saturate on upscaling. With H = 31 and L = 15 the list holds
// -17 to -14 and 30 to 33, plus ordinary factors and both int32 extremes, where negating or adding
// to sf could overflow.
std::vector<int32_t> factorsAround(int32_t H, int32_t L) {
  return {INT32_MIN, -100, -(L + 2), -(L + 1), -L, -L + 1, -3, -1, 0, 1, 2, 3, 15, H - 1, H, H + 1, H + 2, 200,
          INT32_MAX};
}

// 1031 is 1024 + 7, so a long run over whole blocks of 8, 16, 32 or 64 elements still ends in a
// tail of 7.
std::vector<int> someLengths() {
  std::vector<int> v = tailLengths();
  v.push_back(1031);
  return v;
}

template <class T>
std::vector<T> randomOf(size_t n, uint64_t seed) {
  std::vector<T> v(n);
  using P = decltype(v[0].re);
  // The n complex elements are filled as 2 * n consecutive real parts, which relies on C being
  // just re and im of the same type without padding.
  fillRandom(reinterpret_cast<std::remove_reference_t<P>*>(v.data()), 2 * n, seed, 0.3);
  return v;
}

// Each component is summed in full and rounded once. For (1 + i)(1 + i) at sf 1 the imaginary part
// is (1 + 1) / 2 = 1; rounding the two products separately would turn each 0.5 into 0 and lose it.
template <class C>
C complexRef(C a, C b, int32_t sf) {
  using P = decltype(a.re);
  const long double ar = a.re, ai = a.im, br = b.re, bi = b.im;
  return C{scaled<P>(ar * br - ai * bi, sf), scaled<P>(ar * bi + ai * br, sf)};
}

// Copies the whole vector, so d needs room for v.size() elements. The sweeps also use it to
// restore a source that an in-place call has overwritten.
template <class C>
void put(C* d, const std::vector<C>& v) { std::memcpy(static_cast<void*>(d), v.data(), v.size() * sizeof(C)); }

// Vector and constant forms of one complex type over every scale factor class; the forwarding of a
// destination equal to a source is covered by passing dst = src2 and dst = src1 in turn.
template <class C, class FnVV, class FnVVI, class FnVC, class FnVCI>
void sweepComplex(const char* name, FnVV vv, FnVVI vvi, FnVC vc, FnVCI vci, int32_t H, int32_t L) {
  using P = decltype(C{}.re);
  const P lo = std::numeric_limits<P>::min(), hi = std::numeric_limits<P>::max();
  // The set mixes the largest magnitudes, a purely imaginary factor, one, zero and mixed signs.
  // {lo, lo} times itself gives an imaginary part of 2 * lo * lo, which is 2^31 for 16-bit parts
  // and so no longer fits a signed 32-bit intermediate. The negated value is hi, not lo, because
  // -lo does not fit P.
  const C constants[] = {{lo, lo}, {0, lo}, {1, 0}, {0, 0}, {hi, -hi}, {-3, 7}};
  for (int32_t sf : factorsAround(H, L))
    for (int len : someLengths()) {
      const size_t n = static_cast<size_t>(len);
      // The seeds are computed in unsigned arithmetic, so a negative sf wraps in a defined way,
      // and the different multipliers give a and b different seeds.
      const auto a = randomOf<C>(n, 100u * len + sf), b = randomOf<C>(n, 7u * len + sf);
      std::vector<C> want(n);
      for (size_t i = 0; i < n; ++i) want[i] = complexRef(a[i], b[i], sf);
      // The offset of d depends on sf, which may be negative or INT32_MAX. The unsigned cast
      // avoids signed overflow, and the mask keeps the offset in 0 to 63: len 1 with sf -1 gives
      // 12.
      SentinelBuffer<C> sa(n, (len * 5) % 64), sb(n, (len * 11 + 3) % 64), d(n, (len * 13 + static_cast<uint32_t>(sf)) & 63);
      put(sa.data(), a);
      put(sb.data(), b);
      ASSERT_EQ(vv(sa.data(), sb.data(), d.data(), len, sf), StatusOk);
      ASSERT_TRUE(equalValues(d.data(), want.data(), n)) << name << " len " << len << " sf " << sf;
      ASSERT_TRUE(d.intact()) << name;
      ASSERT_EQ(vv(sa.data(), sb.data(), sb.data(), len, sf), StatusOk);  // dst = src2
      ASSERT_TRUE(equalValues(sb.data(), want.data(), n)) << name << " dst=src2 len " << len << " sf " << sf;
      // The call above left products in sb, so the source is put back before it is read again. The
      // same holds for sa after the dst = src1 call.
      put(sb.data(), b);
      ASSERT_EQ(vv(sa.data(), sb.data(), sa.data(), len, sf), StatusOk);  // dst = src1
      ASSERT_TRUE(equalValues(sa.data(), want.data(), n)) << name << " dst=src1 len " << len << " sf " << sf;
      put(sa.data(), a);
      // The in-place form takes its second argument as source and destination. sb is not restored
      // afterwards because the constant forms below read only sa.
      ASSERT_EQ(vvi(sa.data(), sb.data(), len, sf), StatusOk);
      ASSERT_TRUE(equalValues(sb.data(), want.data(), n)) << name << "_I len " << len << " sf " << sf;
      ASSERT_TRUE(sa.intact() && sb.intact()) << name;
      // Only lengths of the form 4k + 1 and those from 100 up go on to the constants; 1031 is
      // always among them.
      if (len % 4 != 1 && len < 100) continue;  // constants over a subset of lengths
      for (const C& c : constants) {
        // want is reused for the constant products, so the vector comparisons must all be done by
        // this point.
        for (size_t i = 0; i < n; ++i) want[i] = complexRef(a[i], c, sf);
        d.rearm();
        ASSERT_EQ(vc(sa.data(), c, d.data(), len, sf), StatusOk);
        ASSERT_TRUE(equalValues(d.data(), want.data(), n)) << name << "C len " << len << " sf " << sf;
        ASSERT_TRUE(d.intact()) << name << "C";
        // The in-place constant form takes the constant first and overwrites sa, so sa is reloaded
        // from a before the next call and again before the next constant.
        ASSERT_EQ(vci(c, sa.data(), len, sf), StatusOk);
        ASSERT_TRUE(equalValues(sa.data(), want.data(), n)) << name << "C_I len " << len << " sf " << sf;
        put(sa.data(), a);
        ASSERT_EQ(vc(sa.data(), c, sa.data(), len, sf), StatusOk);  // src = dst
        ASSERT_TRUE(equalValues(sa.data(), want.data(), n)) << name << "C src=dst len " << len;
        put(sa.data(), a);
      }
    }
}

// A failed ASSERT inside sweepComplex returns only from that helper, so the second sweep still
// runs after a failure in the first.
TEST(MulScaled, ComplexIntegersMatchTheConvention) {
  // A 16-bit component reaches at most 2 * 2^30 = 2^31: sf 31 leaves 1, and sf 32 leaves one half,
  // which ties to 0. Upwards, 1 at sf -15 is 32768 and saturates, while -1 gives exactly -32768.
  sweepComplex<Wyq16sc>("Mul_16sc", wyqsMul_16sc_Sfs, wyqsMul_16sc_ISfs, wyqsMulC_16sc_Sfs, wyqsMulC_16sc_ISfs, 31, 15);
  // Here the largest component is 2 * 2^62 = 2^63, so sf 63 is the last factor with a nonzero
  // result.
  sweepComplex<Wyq32sc>("Mul_32sc", wyqsMul_32sc_Sfs, wyqsMul_32sc_ISfs, wyqsMulC_32sc_Sfs, wyqsMulC_32sc_ISfs, 63, 31);
}

TEST(MulScaled, Integers32MatchTheConvention) {
  const Wyq32s constants[] = {0, 1, -1, INT32_MIN, INT32_MAX, 12345};
  // A single product is at most 2^62, from INT32_MIN squared, so the upper limit is 62, one lower
  // than for the complex sum of two products.
  for (int32_t sf : factorsAround(62, 31))
    for (int len : someLengths()) {
      const size_t n = static_cast<size_t>(len);
      std::vector<Wyq32s> a(n), b(n), want(n);
      fillRandom(a.data(), n, 3u * len + sf, 0.3);
      fillRandom(b.data(), n, 5u * len + sf, 0.3);
      // The cast applies to a[i] before the multiplication; a plain int product would overflow.
      for (size_t i = 0; i < n; ++i) want[i] = scaled<Wyq32s>(static_cast<long double>(a[i]) * b[i], sf);
      SentinelBuffer<Wyq32s> sa(n, len % 64), sb(n, (len * 3 + 1) % 64), d(n, (len + static_cast<uint32_t>(sf)) & 63);
      put(sa.data(), a);
      put(sb.data(), b);
      ASSERT_EQ(wyqsMul_32s_Sfs(sa.data(), sb.data(), d.data(), len, sf), StatusOk);
      ASSERT_TRUE(equalValues(d.data(), want.data(), n)) << "Mul_32s len " << len << " sf " << sf;
      ASSERT_TRUE(d.intact());
      ASSERT_EQ(wyqsMul_32s_ISfs(sa.data(), sb.data(), len, sf), StatusOk);
      ASSERT_TRUE(equalValues(sb.data(), want.data(), n)) << "Mul_32s_I len " << len << " sf " << sf;
      ASSERT_TRUE(sb.intact());
      for (Wyq32s c : constants) {
        for (size_t i = 0; i < n; ++i) want[i] = scaled<Wyq32s>(static_cast<long double>(a[i]) * c, sf);
        d.rearm();
        ASSERT_EQ(wyqsMulC_32s_Sfs(sa.data(), c, d.data(), len, sf), StatusOk);
        ASSERT_TRUE(equalValues(d.data(), want.data(), n)) << "MulC_32s len " << len << " sf " << sf << " c " << c;
        ASSERT_TRUE(d.intact());
        // The constant form in place destroys sa, which every later constant needs, hence the
        // reload from a that follows.
        ASSERT_EQ(wyqsMulC_32s_ISfs(c, sa.data(), len, sf), StatusOk);
        ASSERT_TRUE(equalValues(sa.data(), want.data(), n)) << "MulC_32s_I len " << len << " sf " << sf;
        put(sa.data(), a);
      }
    }
}

// Accumulated products: S source parts, D accumulator.
template <class S, class D, class Fn>
void sweepAccumulate(const char* name, Fn fn, int32_t H, int32_t L) {
  for (int32_t sf : factorsAround(H, L))
    for (int len : someLengths()) {
      const size_t n = static_cast<size_t>(len);
      std::vector<S> a(n), b(n);
      std::vector<D> acc(n), want(n);
      fillRandom(a.data(), n, 11u * len + sf, 0.3);
      fillRandom(b.data(), n, 13u * len + sf, 0.3);
      fillRandom(acc.data(), n, 17u * len + sf, 0.3);
      // The old accumulator joins the product before scaling, and the sum is rounded once: 1 + 1 *
      // 1 at sf 1 gives 1, whereas two separately rounded halves would give 0.
      for (size_t i = 0; i < n; ++i)
        want[i] = scaled<D>(static_cast<long double>(acc[i]) + static_cast<long double>(a[i]) * b[i], sf);
      SentinelBuffer<S> sa(n, len % 64), sb(n, (len * 7) % 64);
      SentinelBuffer<D> sd(n, (len * 3 + static_cast<uint32_t>(sf)) & 63);
      put(sa.data(), a);
      put(sb.data(), b);
      // sd is input and output at once. It is built anew for every length and factor, so nothing
      // has to be restored after the call.
      put(sd.data(), acc);
      ASSERT_EQ(fn(sa.data(), sb.data(), sd.data(), len, sf), StatusOk);
      ASSERT_TRUE(equalValues(sd.data(), want.data(), n)) << name << " len " << len << " sf " << sf;
      ASSERT_TRUE(sd.intact()) << name;
    }
}

TEST(MulScaled, AccumulatedProductsMatchTheConvention) {
  // The accumulator moves the upper limit. 2^30 + 32767 at sf 31 is just over one half and gives
  // 1, where the bare product would tie to 0.
  sweepAccumulate<Wyq16s, Wyq16s>("AddProduct_16s", wyqsAddProduct_16s_Sfs, 31, 14);
  // With a 32-bit accumulator the sum reaches 2^30 + 2^31 - 1, about 0.75 at sf 32, so it still
  // rounds to 1 there and to 0 at 33.
  sweepAccumulate<Wyq16s, Wyq32s>("AddProduct_16s32s", wyqsAddProduct_16s32s_Sfs, 32, 30);
  // 2^62 + 2^31 - 1 at sf 63 lies just above one half, so 63 is the last factor that can give 1.
  sweepAccumulate<Wyq32s, Wyq32s>("AddProduct_32s", wyqsAddProduct_32s_Sfs, 63, 30);
}

template <class P>
struct Case {
  // acc is the accumulator before the call; the plain product rows leave it at 0 and do not read
  // it.
  P a, b, acc;
  int32_t sf;
  P want;
};

TEST(MulScaled, DocumentedValues) {
  const Wyq16s m = INT16_MIN;
  // With m = -32768, (m + mi)(m + mi) is 2^31 i, hence 1 at sf 31 and 0 at sf 32. For (m +
  // 32767i)(m + mi) the real part is 2^31 - 32768 and the imaginary part 32768, and both saturate
  // to 32767.
  struct C16 {
    Wyq16sc a, b;
    int32_t sf;
    Wyq16sc want;
  } const c16[] = {
      {{m, m}, {m, m}, 0, {0, 32767}},   {{m, m}, {m, m}, 31, {0, 1}},   {{m, m}, {m, m}, 32, {0, 0}},
      {{m, 32767}, {m, m}, 0, {32767, 32767}}, {{1, 1}, {1, 1}, 1, {0, 1}}, {{1, 1}, {1, 1}, 2, {0, 0}},
      {{3, 0}, {1, 0}, 1, {2, 0}},       {{1, -1}, {1, 0}, -15, {32767, m}}, {{0, -1}, {1, 0}, -16, {0, m}},
      {{m, 0}, {0, m}, 15, {0, 32767}},  {{m, 0}, {0, m}, 16, {0, 16384}}, {{1, 2}, {m, m}, -3, {32767, m}},
      {{1, 1}, {m, m}, -3, {0, m}},      {{m, m}, {m, m}, -1, {0, 32767}},
  };
  // Every row goes through the vector form and, with b passed by value, through the constant form;
  // both must give the same result.
  for (const auto& c : c16) {
    Wyq16sc d;
    ASSERT_EQ(wyqsMul_16sc_Sfs(&c.a, &c.b, &d, 1, c.sf), StatusOk);
    EXPECT_TRUE(d.re == c.want.re && d.im == c.want.im) << c.sf << ": " << d.re << ", " << d.im;
    ASSERT_EQ(wyqsMulC_16sc_Sfs(&c.a, c.b, &d, 1, c.sf), StatusOk);
    EXPECT_TRUE(d.re == c.want.re && d.im == c.want.im) << "C " << c.sf << ": " << d.re << ", " << d.im;
  }
  const Wyq32s M = INT32_MIN;
  // The square of M + Mi is 2^63 i, one more than a signed 64-bit integer can hold. It must still
  // give 2, 1 and 0 at sf 62, 63 and 64, and saturate to INT32_MAX at sf 0 and below.
  struct C32 {
    Wyq32sc a, b;
    int32_t sf;
    Wyq32sc want;
  } const c32[] = {
      {{M, M}, {M, M}, 0, {0, INT32_MAX}}, {{M, M}, {M, M}, 62, {0, 2}}, {{M, M}, {M, M}, 63, {0, 1}},
      {{M, M}, {M, M}, 64, {0, 0}},        {{M, M}, {M, M}, -32, {0, INT32_MAX}}, {{3, 0}, {1, 0}, 1, {2, 0}},
      {{-3, 0}, {1, 0}, 1, {-2, 0}},       {{INT32_MAX, 0}, {1073741823, 0}, 31, {1073741823, 0}},
      {{1, -1}, {1, 0}, -31, {INT32_MAX, M}}, {{0, 1}, {0, 1}, 0, {-1, 0}},
  };
  for (const auto& c : c32) {
    Wyq32sc d;
    ASSERT_EQ(wyqsMul_32sc_Sfs(&c.a, &c.b, &d, 1, c.sf), StatusOk);
    EXPECT_TRUE(d.re == c.want.re && d.im == c.want.im) << c.sf << ": " << d.re << ", " << d.im;
    ASSERT_EQ(wyqsMulC_32sc_Sfs(&c.a, c.b, &d, 1, c.sf), StatusOk);
    EXPECT_TRUE(d.re == c.want.re && d.im == c.want.im) << "C " << c.sf << ": " << d.re << ", " << d.im;
  }
  // 32s: exact rounding also where a double product would have tied (1073741822.5 + 2^-31 gives ...823).
  const Case<Wyq32s> r32[] = {{65536, 32768, 0, 0, INT32_MAX},       {-65536, 32768, 0, 0, M},
                              {M, -1, 0, 0, INT32_MAX},              {3, 1, 0, 1, 2},
                              {-5, 1, 0, 1, -2},                     {M, M, 0, 62, 1},
                              {M, -1073741824, 0, 62, 0},            {1, 1, 0, -31, INT32_MAX},
                              {INT32_MAX, 1073741823, 0, 31, 1073741823}};
  // INT32_MAX * 1073741823 needs 61 significant bits. A double keeps 53 and drops the final 1,
  // which is what lifts the scaled value above the tie.
  for (const auto& c : r32) {
    Wyq32s d;
    ASSERT_EQ(wyqsMul_32s_Sfs(&c.a, &c.b, &d, 1, c.sf), StatusOk);
    EXPECT_EQ(d, c.want) << c.a << " * " << c.b << " sf " << c.sf;
    ASSERT_EQ(wyqsMulC_32s_Sfs(&c.a, c.b, &d, 1, c.sf), StatusOk);
    EXPECT_EQ(d, c.want) << c.a << " * " << c.b << " sf " << c.sf;
  }
  // Accumulated: the old accumulator is scaled too.
  const Case<Wyq16s> a16[] = {{0, 0, 100, 1, 50}, {1, 1, 2, 1, 2},       {1, 1, 32767, 0, 32767},
                              {-1, 1, m, 0, m},   {m, m, 0, 31, 0},      {m, m, 1, 31, 1},
                              {1, 1, 0, -15, 32767}, {-1, 1, 0, -15, m}, {m, m, 5, 32, 0}};
  // m * m at sf 31 is exactly one half and goes to 0; an accumulator of 1 pushes it over the tie
  // to 1. The call updates acc in place, so each row works on a copy.
  for (const auto& c : a16) {
    Wyq16s acc = c.acc;
    ASSERT_EQ(wyqsAddProduct_16s_Sfs(&c.a, &c.b, &acc, 1, c.sf), StatusOk);
    EXPECT_EQ(acc, c.want) << c.acc << " + " << c.a << " * " << c.b << " sf " << c.sf;
  }
  const Wyq16s one = 1, two = 2;
  const Case<Wyq32s> a32[] = {{1, 1, 0, 32, 0}, {-1, 1, 0, 32, 0}, {1, 2, INT32_MAX, 32, 1}, {1, 1, INT32_MAX, 0, INT32_MAX}};
  for (const auto& c : a32) {
    // Case has one type for all its values, so the 16-bit sources are stored as 32-bit and
    // narrowed here; the rows use only -1, 1 and 2. In the third row 2 + INT32_MAX is 2^31 + 1,
    // just above half of 2^32, and gives 1.
    const Wyq16s x = static_cast<Wyq16s>(c.a), y = static_cast<Wyq16s>(c.b);
    Wyq32s acc = c.acc;
    ASSERT_EQ(wyqsAddProduct_16s32s_Sfs(&x, &y, &acc, 1, c.sf), StatusOk);
    EXPECT_EQ(acc, c.want);
  }
  (void)one, (void)two;
  const Case<Wyq32s> s32[] = {{2, 3, -6, -31, 0}, {2, 3, -5, -31, INT32_MAX}, {M, M, 0, 62, 1},
                              {M, M, INT32_MAX, 63, 1}, {M, M, 0, 63, 0}};
  // In the first row 2 * 3 - 6 cancels to 0 before the upscaling by 2^31. Saturating the two terms
  // separately would give INT32_MAX + INT32_MIN = -1. With -5 the sum is 1 and saturates.
  for (const auto& c : s32) {
    Wyq32s acc = c.acc;
    ASSERT_EQ(wyqsAddProduct_32s_Sfs(&c.a, &c.b, &acc, 1, c.sf), StatusOk);
    EXPECT_EQ(acc, c.want) << c.acc << " + " << c.a << " * " << c.b << " sf " << c.sf;
  }
}

TEST(MulScaled, ShortcutsAndStatuses) {
  // d starts with values that differ from v, so the copy must really write. The steps below build
  // on each other: v is halved in place, and d has to be all zeros before the error calls.
  Wyq32s v[3] = {3, 5, -7}, d[3] = {9, 9, 9};
  ASSERT_EQ(wyqsMulC_32s_Sfs(v, 1, d, 3, 0), StatusOk);  // copy
  EXPECT_TRUE(equalValues(d, v, 3));
  ASSERT_EQ(wyqsMulC_32s_Sfs(v, 0, d, 3, -100), StatusOk);  // zero whatever sf
  const Wyq32s z[3] = {0, 0, 0};
  EXPECT_TRUE(equalValues(d, z, 3));
  // 1.5 and 2.5 both go to 2 and -3.5 goes to -4, so a constant of 1 is a plain copy only at sf 0.
  ASSERT_EQ(wyqsMulC_32s_ISfs(1, v, 3, 1), StatusOk);  // 1 at sf 1 still rounds
  const Wyq32s halved[3] = {2, 2, -4};
  EXPECT_TRUE(equalValues(v, halved, 3));
  ASSERT_EQ(wyqsMul_32s_Sfs(v, v, d, 3, 63), StatusOk);
  EXPECT_TRUE(equalValues(d, z, 3));

  Wyq16sc c16[2] = {{1, 1}, {2, 3}};
  Wyq32sc c32[2] = {{1, 1}, {2, 3}};
  // Null pointers together with length 0 pin the order of the checks: the pointer error wins over
  // the size error.
  EXPECT_EQ(wyqsMul_16sc_Sfs(nullptr, nullptr, nullptr, 0, 0), ErrNullPointer);
  EXPECT_EQ(wyqsMul_16sc_Sfs(c16, nullptr, c16 + 1, 1, 0), ErrNullPointer);
  EXPECT_EQ(wyqsMul_16sc_Sfs(c16, c16, c16 + 1, 0, 0), ErrSize);
  EXPECT_EQ(wyqsMulC_16sc_Sfs(nullptr, Wyq16sc{1, 0}, c16, 1, 0), ErrNullPointer);
  EXPECT_EQ(wyqsMulC_16sc_ISfs(Wyq16sc{1, 0}, c16, -1, 0), ErrSize);
  EXPECT_EQ(wyqsMul_32sc_Sfs(c32, nullptr, nullptr, 1, 0), ErrNullPointer);
  EXPECT_EQ(wyqsMul_32sc_ISfs(c32, c32, 0, 0), ErrSize);
  EXPECT_EQ(wyqsMulC_32sc_Sfs(c32, Wyq32sc{1, 0}, nullptr, 1, 0), ErrNullPointer);
  EXPECT_EQ(wyqsMul_32s_ISfs(nullptr, v, 0, 0), ErrNullPointer);
  EXPECT_EQ(wyqsMulC_32s_ISfs(1, v, 0, 0), ErrSize);
  EXPECT_EQ(wyqsAddProduct_16s32s_Sfs(nullptr, nullptr, nullptr, 0, 0), ErrNullPointer);
  // sf 70 is beyond the limit where every result is zero, yet the length is still checked and
  // reported.
  EXPECT_EQ(wyqsAddProduct_32s_Sfs(v, v, d, 0, 70), ErrSize);
  EXPECT_TRUE(equalValues(d, z, 3));  // nothing written
  // Zero fill above the limit, whatever the sources hold.
  ASSERT_EQ(wyqsMul_16sc_Sfs(c16, c16, c16, 2, 32), StatusOk);
  EXPECT_TRUE(c16[0].re == 0 && c16[0].im == 0 && c16[1].re == 0 && c16[1].im == 0);
}

TEST(MulConstWide, Float32To16MatchesTheExactRounding) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  for (float val : {1.0f, -0.75f, 3.0e-3f, 2.5e7f, 0x1p125f})
    for (int32_t sf : {0, 1, 2, 7, -5, 126, 127, 200, -200, 240, 260, INT32_MIN, INT32_MAX})
      for (int len : someLengths()) {
        const size_t n = static_cast<size_t>(len);
        std::vector<Wyq32f> a(n);
        fillRandom(a.data(), n, 31u * len + sf, 0.2);
        a[0] = 0x1p124f;  // with 2^125 and sf 240: an exact 1024 beyond any clamp of the scale factor
        std::vector<Wyq16s> want(n), wantLow(n);
        for (size_t i = 0; i < n; ++i) {
          // Two floats have 24 significant bits each, so their product fits a long double exactly,
          // and its range covers 2^124 * 2^125 = 2^249, which overflows a float. At sf 240 that
          // leaves 2^9 = 512, so large factors cannot simply be treated as giving zero.
          const long double e = static_cast<long double>(a[i]) * val;
          // The two functions differ on NaN: the scaled one gives 32767, the Low one -32768.
          want[i] = scaled<Wyq16s>(e, sf, 32767);
          wantLow[i] = scaled<Wyq16s>(e, 0, -32768);
        }
        SentinelBuffer<Wyq32f> s(n, len % 64);
        SentinelBuffer<Wyq16s> d(n, (len * 5 + 1) % 64);
        put(s.data(), a);
        ASSERT_EQ(wyqsMulC_32f16s_Sfs(s.data(), val, d.data(), len, sf), StatusOk);
        ASSERT_TRUE(equalValues(d.data(), want.data(), n)) << "val " << val << " sf " << sf << " len " << len;
        ASSERT_TRUE(d.intact());
        // Low takes no scale factor, so it is compared once per length, at sf 0.
        if (sf != 0) continue;
        ASSERT_EQ(wyqsMulC_Low_32f16s(s.data(), val, d.data(), len), StatusOk);
        ASSERT_TRUE(equalValues(d.data(), wantLow.data(), n)) << "Low val " << val << " len " << len;
      }
  Wyq32f src[8] = {2.5f, 3.0f, 5.0f, 1.0e10f, -1.0e10f, nan, 3.0e9f, inf};
  Wyq16s d[8];
  ASSERT_EQ(wyqsMulC_32f16s_Sfs(src, 1.0f, d, 8, 1), StatusOk);
  // The sources are halved: 2.5 becomes 1.25 and gives 1, 3 becomes 1.5 and gives 2, 5 becomes 2.5
  // and gives 2. NaN lands on 32767 like the positive overflows.
  const Wyq16s sfs[8] = {1, 2, 2, 32767, -32768, 32767, 32767, 32767};
  EXPECT_TRUE(equalValues(d, sfs, 8));
  // The caller's rounding mode does not matter and comes back; Low follows it. 2^31 and above saturate
  // to 32767 (not the integer-indefinite -32768); NaN stays -32768.
  ASSERT_EQ(std::fesetround(FE_TOWARDZERO), 0);
  ASSERT_EQ(wyqsMulC_32f16s_Sfs(src, 1.0f, d, 8, 1), StatusOk);
  EXPECT_EQ(std::fegetround(), FE_TOWARDZERO);
  // The table from before still applies: following truncation, 1.5 would have given 1 instead of
  // 2.
  EXPECT_TRUE(equalValues(d, sfs, 8));
  ASSERT_EQ(wyqsMulC_Low_32f16s(src, 1.0f, d, 8), StatusOk);
  // The default mode must be back before the second Low call, since Low rounds in whatever mode is
  // current.
  std::fesetround(FE_TONEAREST);
  const Wyq16s lowZero[8] = {2, 3, 5, 32767, -32768, -32768, 32767, 32767};
  EXPECT_TRUE(equalValues(d, lowZero, 8));
  ASSERT_EQ(wyqsMulC_Low_32f16s(src, 1.0f, d, 8), StatusOk);
  const Wyq16s low[8] = {2, 3, 5, 32767, -32768, -32768, 32767, 32767};
  EXPECT_TRUE(equalValues(d, low, 8));
  EXPECT_EQ(wyqsMulC_32f16s_Sfs(nullptr, 1, d, 1, 0), ErrNullPointer);
  EXPECT_EQ(wyqsMulC_Low_32f16s(src, 1, d, 0), ErrSize);
}

// 64s: products of at most 64 significant bits are exact long doubles; the reference rounds them in the
// current mode like the functions.
TEST(MulConstWide, Int64MatchesTheExactRounding) {
  const int modes[] = {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO};
  for (int mode : modes)
    for (int64_t val : {int64_t{3}, int64_t{-7}, int64_t{1} << 22, int64_t{-8388607}})
      for (int32_t sf : {0, 1, 2, 5, 30, 63, 64, 100, -1, -20, -64, INT32_MIN, INT32_MAX}) {
        const int len = 67;
        std::vector<Wyq64s> a(len), want(len), got;
        Rng r(static_cast<uint64_t>(val) * 977 + sf + mode);
        // The shift of 24 to 43 leaves at most 40 bits of a 64-bit word, and the constants have at
        // most 23, so a product stays within 63 bits. Every third element is negated, which makes
        // the directed modes differ by sign.
        for (int i = 0; i < len; ++i) a[i] = static_cast<int64_t>(r.next() >> (24 + i % 20)) * (i % 3 == 0 ? -1 : 1);
        ASSERT_EQ(std::fesetround(mode), 0);
        for (int i = 0; i < len; ++i) {
          // The clamp to 200 allows the negation of INT32_MIN and keeps tiny values nonzero. That
          // matters in the directed modes: a positive product at sf INT32_MAX must still round up
          // to 1 under FE_UPWARD.
          const long double x = nearbyintl(
              ldexpl(static_cast<long double>(a[i]) * val, static_cast<int>(sf < -200 ? -200 : (sf > 200 ? 200 : sf)) * -1));
          // 2^63 is exact as a long double, so the comparison catches just the values that the
          // cast cannot take.
          want[i] = x >= 0x1p63L ? INT64_MAX : (x <= -0x1p63L ? INT64_MIN : static_cast<int64_t>(x));
        }
        got = a;
        ASSERT_EQ(wyqsMulC_64s_ISfs(val, got.data(), len, sf), StatusOk);
        std::vector<Wyq64s> gotF = a;
        // All four constants are below 2^53 in magnitude, so the conversion to double is exact and
        // both functions share one reference.
        ASSERT_EQ(wyqsMulC_64f64s_ISfs(static_cast<double>(val), gotF.data(), len, sf), StatusOk);
        // The mode is read before the reset to check that the functions left it unchanged. The
        // reset comes before the comparisons, so a mismatch there returns with the default mode in
        // force.
        const int now = std::fegetround();
        std::fesetround(FE_TONEAREST);
        ASSERT_EQ(now, mode);
        ASSERT_TRUE(equalValues(got.data(), want.data(), len)) << "val " << val << " sf " << sf << " mode " << mode;
        ASSERT_TRUE(equalValues(gotF.data(), want.data(), len)) << "64f val " << val << " sf " << sf << " mode " << mode;
      }
  // These products can need up to 126 bits, more than the long double reference holds, so the
  // results are written out by hand. They assume ties to even: 1 * 3 at sf 1 is 1.5 and gives 2, 3
  // * 3 is 4.5 and gives 4.
  struct {
    int64_t x, val;
    int32_t sf;
    int64_t want;
  } const cases[] = {{1, 3, 1, 2},
                     {3, 3, 1, 4},
                     {-1, 3, 1, -2},
                     {4, int64_t{1} << 62, 0, INT64_MAX},
                     {-4, int64_t{1} << 62, 0, INT64_MIN},
                     {-2, int64_t{1} << 62, 0, INT64_MIN},
                     {INT64_MAX, INT64_MAX, 63, INT64_MAX - 1},  // 2^63 - 2 + 2^-63
                     {INT64_MAX, INT64_MAX, 64, (int64_t{1} << 62) - 1},  // (2^63-1)^2 / 2^64 = 2^62 - 1 + 2^-64
                     {INT64_MIN, INT64_MIN, 126, 1},
                     {INT64_MIN, INT64_MIN, 127, 0},  // exactly one half: to even
                     {INT64_MIN, INT64_MAX, 126, -1},
                     {0, INT64_MIN, -1000, 0}};
  for (const auto& c : cases) {
    int64_t x = c.x;
    ASSERT_EQ(wyqsMulC_64s_ISfs(c.val, &x, 1, c.sf), StatusOk);
    EXPECT_EQ(x, c.want) << c.x << " * " << c.val << " sf " << c.sf;
  }
  int64_t v[4] = {3, 5, 0, -9};
  ASSERT_EQ(wyqsMulC_64f64s_ISfs(0.5, v, 4, 0), StatusOk);
  // 1.5 and 2.5 give 2 and -4.5 gives -4, all ties to even.
  EXPECT_TRUE(v[0] == 2 && v[1] == 2 && v[2] == 0 && v[3] == -4);
  int64_t w[3] = {7, 0, -1};
  ASSERT_EQ(wyqsMulC_64f64s_ISfs(std::numeric_limits<double>::quiet_NaN(), w, 3, 0), StatusOk);
  EXPECT_TRUE(w[0] == INT64_MIN && w[1] == INT64_MIN && w[2] == INT64_MIN);
  int64_t u[3] = {7, 0, -1};
  ASSERT_EQ(wyqsMulC_64f64s_ISfs(-std::numeric_limits<double>::infinity(), u, 3, 0), StatusOk);
  // 0 times infinity is NaN and so gives INT64_MIN, as in the NaN case above; -1 times -infinity
  // is +infinity and saturates upwards.
  EXPECT_TRUE(u[0] == INT64_MIN && u[1] == INT64_MIN && u[2] == INT64_MAX);
  int64_t t[2] = {3, -3};
  // 2^-1074 and the upscaling by 2^1074 cancel, so the inputs come back unchanged. 2^1074 itself
  // is beyond the range of a double, so the factor cannot be applied as one double multiplier.
  ASSERT_EQ(wyqsMulC_64f64s_ISfs(0x1p-1074, t, 2, -1074), StatusOk);  // the subnormal constant is exact
  EXPECT_TRUE(t[0] == 3 && t[1] == -3);
  EXPECT_EQ(wyqsMulC_64s_ISfs(1, nullptr, 0, 0), ErrNullPointer);
  EXPECT_EQ(wyqsMulC_64f64s_ISfs(1, t, 0, 0), ErrSize);
}

TEST(MulScaled, BuildsAgree) {
  const int len = 500;
  const auto a = randomOf<Wyq16sc>(len, 5), b = randomOf<Wyq16sc>(len, 6);
  const auto a32 = randomOf<Wyq32sc>(len, 7), b32 = randomOf<Wyq32sc>(len, 8);
  // The inputs stay fixed while f and the output o come from the helper, so differences can only
  // stem from the function passed in. The factors include 31, the last with nonzero results, and
  // -16, where any nonzero component saturates.
  for (int32_t sf : {-16, -3, 0, 1, 17, 31})
    EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsMul_16sc_Sfs", len, [&](decltype(&wyqsMul_16sc_Sfs) f, Wyq16sc* o) {
      return f(a.data(), b.data(), o, len, sf);
    }));
  // The same idea for 32-bit parts, with 63 and -32 as the outer factors and the first element of
  // b32 as the constant.
  for (int32_t sf : {-32, -1, 0, 1, 40, 63})
    EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsMulC_32sc_Sfs", len, [&](decltype(&wyqsMulC_32sc_Sfs) f, Wyq32sc* o) {
      return f(a32.data(), b32[0], o, len, sf);
    }));
  std::vector<Wyq32f> fs(len);
  fillRandom(fs.data(), len, 9, 0.1);
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsMulC_32f16s_Sfs", len, [&](decltype(&wyqsMulC_32f16s_Sfs) f, Wyq16s* o) {
    return f(fs.data(), 1e-3f, o, len, -5);
  }));
}

}  // namespace
