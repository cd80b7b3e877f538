// Integer addition, subtraction, reverse subtraction and multiplication with a scale factor, through the
// deliverable: every exported form against the reference of the convention, over every class boundary of
// its type, lengths 1 … 2·64+3 and a few large ones at shifting offsets, with sentinel margins, out of place
// and in place; then the documented edge values, the shortcuts' statuses and cross-build agreement.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "signal/arith/arith_reference.h"
#include "support/buffers.h"
#include "support/compare.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "support/sweeps.h"
#include "wyq/wyqsignal.h"

using namespace wyq::test;
using namespace wyq::test::arith;

namespace {

// Maps an element type to the integer parts that are computed independently. A real type is its
// own single part; the complex types are specialised below to two, so loops over size * n handle
// both layouts.
template <class T>
struct PartOf {
  using type = T;
  static constexpr int n = 1;
};
// Code that casts a Wyq16sc pointer to Wyq16s relies on re and im lying next to each other without
// padding, re at even part indexes and im at odd ones.
template <>
struct PartOf<Wyq16sc> {
  using type = Wyq16s;
  static constexpr int n = 2;
};
template <>
struct PartOf<Wyq32sc> {
  using type = Wyq32s;
  static constexpr int n = 2;
};

// Exact results: x is the part of the first vector (or the vector element of a constant form), y the part
// of the second vector (or the constant's part).
enum class Op { Add, Sub, SubC, SubCRev, Mul };
// Operands arrive widened to int64, so nothing wraps: two 32s minima sum to -2^32 and the largest
// 16u product is 4294836225. Sub is the second vector minus the first, so 3 and 10 give 7, while
// SubC is element minus constant.
inline int64_t exact(Op op, int64_t x, int64_t y) {
  switch (op) {
    case Op::Add: return x + y;
    case Op::Sub: return y - x;
    case Op::SubC: return x - y;
    case Op::SubCRev: return y - x;
    case Op::Mul: return x * y;
  }
  // Every enumerator returns inside the switch, so only a value outside the enum gets here.
  return 0;
}

// The added lengths leave 1, 7 and 3 elements over a multiple of 64, so long runs also end in an
// incomplete block.
std::vector<int> sweepLengths() {
  std::vector<int> v = tailLengths();
  for (int n : {257, 1031, 4099}) v.push_back(n);
  return v;
}

// Fills n elements as n * PartOf<T>::n separate parts, so the two halves of a complex element get
// their own values. The seed is the only varying source of randomness, which makes a failure
// repeatable from its printed length and scale factor.
template <class T>
std::vector<T> randomParts(size_t n, uint64_t seed) {
  using P = typename PartOf<T>::type;
  std::vector<T> v(n);
  fillRandom(reinterpret_cast<P*>(v.data()), n * PartOf<T>::n, seed, 0.25);
  return v;
}

// Copies src.size() elements, so dst must have room for at least that many.
template <class T>
void copyInto(T* dst, const std::vector<T>& src) { std::memcpy(dst, src.data(), src.size() * sizeof(T)); }

// Builds the reference for a vector form part by part. Both vectors must have the same size, since
// only a's size bounds the loop.
template <class T>
std::vector<T> expectedVV(Op op, const std::vector<T>& a, const std::vector<T>& b, int32_t sf) {
  using P = typename PartOf<T>::type;
  std::vector<T> r(a.size());
  const P* pa = reinterpret_cast<const P*>(a.data());
  const P* pb = reinterpret_cast<const P*>(b.data());
  P* pr = reinterpret_cast<P*>(r.data());
  // The narrowing cast loses nothing because scaledTo has already clamped to P. For 8u, 200 + 100
  // = 300 becomes 150 at scale factor 1 and 255 at 0.
  for (size_t i = 0; i < a.size() * PartOf<T>::n; ++i) pr[i] = static_cast<P>(scaledTo<P>(exact(op, pa[i], pb[i]), sf));
  return r;
}

// Same as expectedVV with one constant for the second operand. The constant is taken by value, so
// its parts can be read through a pointer to the local copy.
template <class T>
std::vector<T> expectedVC(Op op, const std::vector<T>& a, T c, int32_t sf) {
  using P = typename PartOf<T>::type;
  std::vector<T> r(a.size());
  const P* pa = reinterpret_cast<const P*>(a.data());
  const P* pc = reinterpret_cast<const P*>(&c);
  P* pr = reinterpret_cast<P*>(r.data());
  for (size_t i = 0; i < a.size() * PartOf<T>::n; ++i)
    pr[i] = static_cast<P>(scaledTo<P>(exact(op, pa[i], pc[i % PartOf<T>::n]), sf));
  // The index i % n above pairs even parts with the constant's re and odd parts with its im; for
  // real types it is always 0.
  return r;
}

template <class T>
using FnVV = StatusCode (*)(const T*, const T*, T*, int32_t, int32_t);
// In the in-place vector form the second operand is also the destination, so a subtraction leaves
// srcDst - src there.
template <class T>
using FnVVI = StatusCode (*)(const T*, T*, int32_t, int32_t);
template <class T>
using FnVC = StatusCode (*)(const T*, T, T*, int32_t, int32_t);
// Here the constant comes first and the vector is both source and destination.
template <class T>
using FnVCI = StatusCode (*)(T, T*, int32_t, int32_t);

// A destination offset that moves with the length and the scale factor (which spans all of int32).
inline size_t offsetFor(int len, int64_t k, int32_t sf) { return static_cast<size_t>((len * k + sf) & 63); }

// Every scale factor around the limits, every tail length, offsets moving with the length.
template <class T>
void sweepVV(const char* name, Op op, FnVV<T> fn, FnVVI<T> fnI, int32_t H, int32_t L) {
  // A failed ASSERT leaves only this helper, not the calling test, so the remaining sweeps of the
  // test still run.
  for (int32_t sf : scaleFactorsAround(H, L))
    for (int len : sweepLengths()) {
      const size_t n = static_cast<size_t>(len);
      // The cast wraps negative scale factors modulo 2^32, which is well defined. The extra 7 in
      // the next seed keeps the two operands from being the same data.
      const auto a = randomParts<T>(n, 1000u * len + static_cast<uint32_t>(sf));
      const auto b = randomParts<T>(n, 7 + 1000u * len + static_cast<uint32_t>(sf));
      const auto want = expectedVV(op, a, b, sf);
      // The three offsets grow at different rates, so the relative placement of sources and
      // destination changes with the length. Masking with 63 keeps offsetFor in 0 to 63 even for
      // negative sums: length 1 at scale factor -40 gives 13 - 40 = -27, hence 37.
      SentinelBuffer<T> sa(n, (len * 5) % 64), sb(n, (len * 11 + 3) % 64), d(n, offsetFor(len, 13, sf));
      copyInto(sa.data(), a);
      copyInto(sb.data(), b);
      ASSERT_EQ(fn(sa.data(), sb.data(), d.data(), len, sf), StatusOk) << name << " len " << len << " sf " << sf;
      ASSERT_TRUE(equalValues(d.data(), want.data(), n)) << name << " len " << len << " sf " << sf;
      ASSERT_TRUE(d.intact()) << name << " len " << len << " sf " << sf;
      // A null fnI skips the in-place check. It must come after the out-of-place one because it
      // overwrites sb, and its result is right only if the first call left both sources unchanged.
      if (fnI) {
        ASSERT_EQ(fnI(sa.data(), sb.data(), len, sf), StatusOk);
        ASSERT_TRUE(equalValues(sb.data(), want.data(), n)) << name << "_I len " << len << " sf " << sf;
        ASSERT_TRUE(sb.intact() && sa.intact()) << name << "_I len " << len << " sf " << sf;
        // Compared with the original vector, so a write to the first source by either call shows
        // up.
        ASSERT_TRUE(equalValues(sa.data(), a.data(), n)) << name << "_I changed its source";
      }
    }
}

// Constants at the ends of the part's range, near zero and in between, for use in sweepVC.
template <class T>
std::vector<T> constantsOf() {
  using P = typename PartOf<T>::type;
  const P lo = std::numeric_limits<P>::min(), hi = std::numeric_limits<P>::max();
  // lo + 1 == 1 holds only for unsigned types, which get 2 where signed ones get -1. For 8u the
  // list is 0, 1, 2, 255, 0, 85, 5.
  const P vals[] = {0, 1, static_cast<P>(lo + 1 == 1 ? 2 : -1), hi, lo, static_cast<P>(hi / 3), static_cast<P>(5)};
  std::vector<T> r;
  for (size_t i = 0; i < sizeof vals / sizeof vals[0]; ++i) {
    T c;
    P* pc = reinterpret_cast<P*>(&c);
    // The second part is taken three slots further on, wrapping at seven, so the parts differ for
    // signed types: for 16sc, i = 0 gives {0, 32767} and i = 4 gives {-32768, 0}.
    for (int k = 0; k < PartOf<T>::n; ++k) pc[k] = vals[(i + 3 * k) % (sizeof vals / sizeof vals[0])];
    r.push_back(c);
  }
  // The rotation never pairs zero with zero for the signed complex types, so that constant is
  // added separately; with scale factor 0 it leaves the elements unchanged.
  if (PartOf<T>::n == 2) {  // both parts zero too
    T z;
    std::memset(&z, 0, sizeof z);
    r.push_back(z);
  }
  return r;
}

// The constant counterpart of sweepVV. Here fnI is called without a null test, so a caller must
// pass both forms.
template <class T>
void sweepVC(const char* name, Op op, FnVC<T> fn, FnVCI<T> fnI, int32_t H, int32_t L) {
  // A shorter list than in sweepVV, because each length runs for 18 scale factors and seven
  // constants, or eight for complex types.
  const std::vector<int> lens = {1, 2, 3, 7, 8, 15, 16, 17, 31, 32, 33, 63, 64, 65, 127, 128, 131, 1031};
  for (const T& c : constantsOf<T>())
    for (int32_t sf : scaleFactorsAround(H, L))
      for (int len : lens) {
        const size_t n = static_cast<size_t>(len);
        // The seed leaves out the constant, so all constants meet the same elements at a given
        // length and scale factor.
        const auto a = randomParts<T>(n, 31u * len + static_cast<uint32_t>(sf));
        const auto want = expectedVC(op, a, c, sf);
        SentinelBuffer<T> sa(n, (len * 7 + 1) % 64), d(n, offsetFor(len, 3, sf));
        copyInto(sa.data(), a);
        ASSERT_EQ(fn(sa.data(), c, d.data(), len, sf), StatusOk) << name << " len " << len << " sf " << sf;
        ASSERT_TRUE(equalValues(d.data(), want.data(), n)) << name << " len " << len << " sf " << sf;
        ASSERT_TRUE(d.intact()) << name;
        // Runs last because it replaces sa, which until then holds the source.
        ASSERT_EQ(fnI(c, sa.data(), len, sf), StatusOk);
        ASSERT_TRUE(equalValues(sa.data(), want.data(), n)) << name << "_I len " << len << " sf " << sf;
        ASSERT_TRUE(sa.intact()) << name << "_I";
      }
}

// The first number is the last scale factor at which some result is still nonzero. For 8u sums,
// 510 / 512 rounds to 1 but 510 / 1024 rounds to 0, hence 9; a difference reaches only 255, hence
// 8. The second marks where upscaling begins to saturate even the result 1: for 8u, 2^7 = 128 fits
// and 2^8 does not.
TEST(ArithScaled, VectorFormsMatchTheConvention) {
  sweepVV<Wyq8u>("Add_8u", Op::Add, wyqsAdd_8u_Sfs, wyqsAdd_8u_ISfs, 9, 7);
  sweepVV<Wyq8u>("Sub_8u", Op::Sub, wyqsSub_8u_Sfs, wyqsSub_8u_ISfs, 8, 7);
  sweepVV<Wyq16s>("Add_16s", Op::Add, wyqsAdd_16s_Sfs, wyqsAdd_16s_ISfs, 16, 15);
  sweepVV<Wyq16s>("Sub_16s", Op::Sub, wyqsSub_16s_Sfs, wyqsSub_16s_ISfs, 16, 15);
  sweepVV<Wyq16u>("Add_16u", Op::Add, wyqsAdd_16u_Sfs, wyqsAdd_16u_ISfs, 17, 15);
  sweepVV<Wyq16u>("Sub_16u", Op::Sub, wyqsSub_16u_Sfs, wyqsSub_16u_ISfs, 16, 15);
  sweepVV<Wyq32s>("Add_32s", Op::Add, wyqsAdd_32s_Sfs, wyqsAdd_32s_ISfs, 32, 30);
  sweepVV<Wyq32s>("Sub_32s", Op::Sub, wyqsSub_32s_Sfs, wyqsSub_32s_ISfs, 32, 30);
  sweepVV<Wyq16sc>("Add_16sc", Op::Add, wyqsAdd_16sc_Sfs, wyqsAdd_16sc_ISfs, 16, 15);
  sweepVV<Wyq16sc>("Sub_16sc", Op::Sub, wyqsSub_16sc_Sfs, wyqsSub_16sc_ISfs, 16, 15);
  sweepVV<Wyq32sc>("Add_32sc", Op::Add, wyqsAdd_32sc_Sfs, wyqsAdd_32sc_ISfs, 32, 30);
  sweepVV<Wyq32sc>("Sub_32sc", Op::Sub, wyqsSub_32sc_Sfs, wyqsSub_32sc_ISfs, 32, 30);
  // Products are twice as wide, so the upper limit moves: 65025 / 2^16 still rounds to 1. For 16s
  // the largest product is exactly 2^30, and half of one at scale factor 31 is a tie that goes to
  // 0.
  sweepVV<Wyq8u>("Mul_8u", Op::Mul, wyqsMul_8u_Sfs, wyqsMul_8u_ISfs, 16, 7);
  sweepVV<Wyq16s>("Mul_16s", Op::Mul, wyqsMul_16s_Sfs, wyqsMul_16s_ISfs, 30, 15);
  sweepVV<Wyq16u>("Mul_16u", Op::Mul, wyqsMul_16u_Sfs, wyqsMul_16u_ISfs, 32, 15);
}

// Each form uses the limits of its vector counterpart. SubC and SubCRev share them because their
// exact results differ only in sign.
TEST(ArithScaled, ConstantFormsMatchTheConvention) {
  sweepVC<Wyq8u>("AddC_8u", Op::Add, wyqsAddC_8u_Sfs, wyqsAddC_8u_ISfs, 9, 7);
  sweepVC<Wyq8u>("SubC_8u", Op::SubC, wyqsSubC_8u_Sfs, wyqsSubC_8u_ISfs, 8, 7);
  sweepVC<Wyq8u>("SubCRev_8u", Op::SubCRev, wyqsSubCRev_8u_Sfs, wyqsSubCRev_8u_ISfs, 8, 7);
  sweepVC<Wyq16s>("AddC_16s", Op::Add, wyqsAddC_16s_Sfs, wyqsAddC_16s_ISfs, 16, 15);
  sweepVC<Wyq16s>("SubC_16s", Op::SubC, wyqsSubC_16s_Sfs, wyqsSubC_16s_ISfs, 16, 15);
  sweepVC<Wyq16s>("SubCRev_16s", Op::SubCRev, wyqsSubCRev_16s_Sfs, wyqsSubCRev_16s_ISfs, 16, 15);
  sweepVC<Wyq16u>("AddC_16u", Op::Add, wyqsAddC_16u_Sfs, wyqsAddC_16u_ISfs, 17, 15);
  sweepVC<Wyq16u>("SubC_16u", Op::SubC, wyqsSubC_16u_Sfs, wyqsSubC_16u_ISfs, 16, 15);
  sweepVC<Wyq16u>("SubCRev_16u", Op::SubCRev, wyqsSubCRev_16u_Sfs, wyqsSubCRev_16u_ISfs, 16, 15);
  sweepVC<Wyq32s>("AddC_32s", Op::Add, wyqsAddC_32s_Sfs, wyqsAddC_32s_ISfs, 32, 30);
  sweepVC<Wyq32s>("SubC_32s", Op::SubC, wyqsSubC_32s_Sfs, wyqsSubC_32s_ISfs, 32, 30);
  sweepVC<Wyq32s>("SubCRev_32s", Op::SubCRev, wyqsSubCRev_32s_Sfs, wyqsSubCRev_32s_ISfs, 32, 30);
  sweepVC<Wyq16sc>("AddC_16sc", Op::Add, wyqsAddC_16sc_Sfs, wyqsAddC_16sc_ISfs, 16, 15);
  sweepVC<Wyq16sc>("SubC_16sc", Op::SubC, wyqsSubC_16sc_Sfs, wyqsSubC_16sc_ISfs, 16, 15);
  sweepVC<Wyq16sc>("SubCRev_16sc", Op::SubCRev, wyqsSubCRev_16sc_Sfs, wyqsSubCRev_16sc_ISfs, 16, 15);
  sweepVC<Wyq32sc>("AddC_32sc", Op::Add, wyqsAddC_32sc_Sfs, wyqsAddC_32sc_ISfs, 32, 30);
  sweepVC<Wyq32sc>("SubC_32sc", Op::SubC, wyqsSubC_32sc_Sfs, wyqsSubC_32sc_ISfs, 32, 30);
  sweepVC<Wyq32sc>("SubCRev_32sc", Op::SubCRev, wyqsSubCRev_32sc_Sfs, wyqsSubCRev_32sc_ISfs, 32, 30);
  sweepVC<Wyq8u>("MulC_8u", Op::Mul, wyqsMulC_8u_Sfs, wyqsMulC_8u_ISfs, 16, 7);
  sweepVC<Wyq16s>("MulC_16s", Op::Mul, wyqsMulC_16s_Sfs, wyqsMulC_16s_ISfs, 30, 15);
  sweepVC<Wyq16u>("MulC_16u", Op::Mul, wyqsMulC_16u_Sfs, wyqsMulC_16u_ISfs, 32, 15);
}

// Mixed-type products: the reference with the destination's range.
TEST(ArithScaled, MixedProductsMatchTheConvention) {
  // For 16u by 16s the extreme product -2147450880 over 2^31 still rounds to -1, and over 2^32 to
  // 0. At -14 a product of 1 becomes 16384 and fits 16s; at -15 it saturates.
  for (int32_t sf : scaleFactorsAround(31, 14))
    for (int len : {1, 5, 8, 15, 16, 17, 33, 131, 1031}) {
      const size_t n = static_cast<size_t>(len);
      std::vector<Wyq16u> a(n);
      std::vector<Wyq16s> b(n), d(n), want(n);
      std::vector<Wyq32s> d32(n), want32(n);
      fillRandom(a.data(), n, 3u * len, 0.25);
      fillRandom(b.data(), n, 5u * len + 1, 0.25);
      std::vector<Wyq16s> a16(n);
      fillRandom(a16.data(), n, 9u * len + 2, 0.25);
      for (size_t i = 0; i < n; ++i) {
        // The two products differ in the clamp: this one uses the 16s range, the next the 32s
        // range.
        want[i] = static_cast<Wyq16s>(scaledTo<Wyq16s>(int64_t{a[i]} * b[i], sf));
        want32[i] = static_cast<Wyq32s>(scaledTo<Wyq32s>(int64_t{a16[i]} * b[i], sf));
      }
      ASSERT_EQ(wyqsMul_16u16s_Sfs(a.data(), b.data(), d.data(), len, sf), StatusOk);
      ASSERT_TRUE(equalValues(d.data(), want.data(), n)) << "16u16s len " << len << " sf " << sf;
      ASSERT_EQ(wyqsMul_16s32s_Sfs(a16.data(), b.data(), d32.data(), len, sf), StatusOk);
      ASSERT_TRUE(equalValues(d32.data(), want32.data(), n)) << "16s32s len " << len << " sf " << sf;
    }
  // This form takes no scale factor and needs no clamp, since 255 * 255 = 65025 fits 16 bits.
  const Wyq8u x[] = {255, 0, 17}, y[] = {255, 9, 3};
  Wyq16u p[3];
  ASSERT_EQ(wyqsMul_8u16u(x, y, p, 3), StatusOk);
  EXPECT_EQ(p[0], 65025);
  EXPECT_EQ(p[2], 51);
  // 4097 squared is 16785409, halfway between two floats, and goes to the even one, 16785408.
  // 32767 squared is 1073676289, where floats are 64 apart, so it drops by one; the middle product
  // is exact.
  const Wyq16s f1[] = {4097, -32768, 32767}, f2[] = {4097, 32767, 32767};
  Wyq32f pf[3];
  ASSERT_EQ(wyqsMul_16s32f(f1, f2, pf, 3), StatusOk);
  EXPECT_EQ(pf[0], 16785408.0f);
  EXPECT_EQ(pf[1], -1073709056.0f);
  EXPECT_EQ(pf[2], 1073676288.0f);
}

// Exact ties, and their neighbours, at every positive scale factor and both quotient parities: sums
// e = (2q + 1) * 2^(sf - 1) + {-1, 0, 1} split into two in-range operands, through the vector forms.
template <class T>
void checkTies(const char* name, FnVV<T> add, FnVV<T> sub, int32_t H) {
  using P = typename PartOf<T>::type;
  const int64_t lo = std::numeric_limits<P>::min(), hi = std::numeric_limits<P>::max();
  // Seeded from H alone, so every run draws the same operands.
  Rng rng(static_cast<uint64_t>(H) * 977);
  const int n = 64 * PartOf<T>::n;  // parts
  for (int32_t sf = 1; sf <= H; ++sf) {
    std::vector<P> a(n), b(n), sa(n), sb(n);
    for (int i = 0; i < n; ++i) {
      // Half of 2^sf. An odd multiple of it divided by 2^sf is q + 1/2, a tie.
      const int64_t unit = int64_t{1} << (sf - 1);
      const int64_t span = 2 * hi / unit + 1;
      // The bound given to below is at least 1, even when unit exceeds the whole range. For 8u at
      // scale factor 9, unit is 256 and e starts as 256 or 768; the latter is out of reach and the
      // operands are clamped.
      int64_t e = (2 * static_cast<int64_t>(rng.below(static_cast<uint64_t>(span / 2 + 1))) + 1) * unit;
      if (lo < 0 && rng.below(2)) e = -e;
      // Moves e to one below the tie, onto it, or one above it.
      e += static_cast<int64_t>(rng.below(3)) - 1;
      // a + b = e and b - a = e with both operands in range (clamped where e is out of reach).
      const int64_t x = std::max(lo, std::min(hi, e - hi)), y = std::max(lo, std::min(hi, e - x));
      // For 8u and e = 257 this gives 2 + 255; for 16s and e = -40001 it gives -32768 + -7233.
      a[i] = static_cast<P>(x), b[i] = static_cast<P>(y);
      // For 16s and e = 40001, s0 is 7233 and s1 is -32768, so their difference is e again. For
      // unsigned types a negative difference never arises here.
      const int64_t s0 = std::max(lo, std::min(hi, e + lo)), s1 = std::max(lo, std::min(hi, s0 - e));
      sb[i] = static_cast<P>(s0), sa[i] = static_cast<P>(s1);  // sb - sa = e where reachable
    }
    std::vector<P> d(n), want(n), dsub(n), wsub(n);
    for (int i = 0; i < n; ++i) {
      // Computed from the stored operands and not from e, so the expected value stays right for
      // pairs that had to be clamped.
      want[i] = static_cast<P>(scaledTo<P>(int64_t{a[i]} + b[i], sf));
      wsub[i] = static_cast<P>(scaledTo<P>(int64_t{sb[i]} - sa[i], sf));
    }
    // Back from parts to elements: 128 parts of a complex type are 64 elements.
    const int len = n / PartOf<T>::n;
    ASSERT_EQ(add(reinterpret_cast<const T*>(a.data()), reinterpret_cast<const T*>(b.data()),
                  reinterpret_cast<T*>(d.data()), len, sf), StatusOk);
    ASSERT_TRUE(equalValues(d.data(), want.data(), n)) << name << " add sf " << sf;
    // sa goes first because the subtraction is second minus first.
    ASSERT_EQ(sub(reinterpret_cast<const T*>(sa.data()), reinterpret_cast<const T*>(sb.data()),
                  reinterpret_cast<T*>(dsub.data()), len, sf), StatusOk);
    ASSERT_TRUE(equalValues(dsub.data(), wsub.data(), n)) << name << " sub sf " << sf;
  }
}

// The limits are those of the sums, so every scale factor that can still give a nonzero sum is
// covered.
TEST(ArithScaled, TiesAtEveryScaleFactor) {
  checkTies<Wyq8u>("8u", wyqsAdd_8u_Sfs, wyqsSub_8u_Sfs, 9);
  checkTies<Wyq16s>("16s", wyqsAdd_16s_Sfs, wyqsSub_16s_Sfs, 16);
  checkTies<Wyq16u>("16u", wyqsAdd_16u_Sfs, wyqsSub_16u_Sfs, 17);
  checkTies<Wyq32s>("32s", wyqsAdd_32s_Sfs, wyqsSub_32s_Sfs, 32);
  checkTies<Wyq16sc>("16sc", wyqsAdd_16sc_Sfs, wyqsSub_16sc_Sfs, 16);
  checkTies<Wyq32sc>("32sc", wyqsAdd_32sc_Sfs, wyqsSub_32sc_Sfs, 32);
}

// Every pair of 8u operands at every scale factor that rounds (every tie, every product past 16 bits with
// its rounding bias), through the vector body and, as a constant of the pair's second operand, the constant
// form; one row of 65536 elements per call.
TEST(ArithScaled, Mul8uEveryPairAtEveryRoundingScale) {
  std::vector<Wyq8u> a(65536), b(65536), d(65536);
  // The low byte of the index is a and the high byte is b: index 515 is the pair 3, 2. Each run of
  // 256 elements thus holds all values of a against one fixed b.
  for (size_t i = 0; i < a.size(); ++i) a[i] = static_cast<Wyq8u>(i & 255), b[i] = static_cast<Wyq8u>(i >> 8);
  // 17 is one past the last scale factor with a nonzero result: 65025 / 2^17 is just under one
  // half.
  for (int32_t sf = 1; sf <= 17; ++sf) {
    const auto want = expectedVV(Op::Mul, a, b, sf);
    ASSERT_EQ(wyqsMul_8u_Sfs(a.data(), b.data(), d.data(), 65536, sf), StatusOk);
    ASSERT_TRUE(equalValues(d.data(), want.data(), d.size())) << "sf " << sf;
    // The first 256 elements of a are 0 to 255, so the results for constant c must equal row c of
    // the full table.
    for (int c = 0; c < 256; ++c) {
      ASSERT_EQ(wyqsMulC_8u_Sfs(a.data(), static_cast<Wyq8u>(c), d.data(), 256, sf), StatusOk);
      ASSERT_TRUE(equalValues(d.data(), want.data() + 256 * c, 256)) << "constant " << c << " sf " << sf;
    }
  }
}

// Documented values at the class boundaries (ties, saturation after rounding, bounds).
TEST(ArithScaled, EdgeValues) {
  struct Row16 {
    Wyq16s a, b;
    int32_t sf;
    Wyq16s add, sub;  // src1 + src2, src2 - src1
  };
  // 6 / 4 = 1.5 and 10 / 4 = 2.5 both give 2, which shows the even rule. Rounding comes before the
  // clamp: 65535 / 2 = 32767.5 rounds to 32768 and is then cut to 32767.
  const Row16 rows16[] = {
      {1, 0, 1, 0, -1 /* -0.5 to 0? */}, {3, 0, 1, 2, -2}, {-1, 0, 1, 0, 0}, {-3, 0, 1, -2, 2},
      {6, 0, 2, 2, -2}, {10, 0, 2, 2, -2}, {-32768, 32767, 1, 0, 32767}, {-32768, 32767, 0, -1, 32767},
      {32767, -32768, 0, -1, -32768}, {-32768, -32768, 16, -1, 0}, {1, 0, -15, 32767, -32768},
      {-1, 0, -15, -32768, 32767}, {1, 0, -16, 32767, -32768}, {0, 0, -16, 0, 0}};
  for (const Row16& r : rows16) {
    Wyq16s d = 0;
    ASSERT_EQ(wyqsAdd_16s_Sfs(&r.a, &r.b, &d, 1, r.sf), StatusOk);
    EXPECT_EQ(d, r.add) << r.a << " + " << r.b << " sf " << r.sf;
    ASSERT_EQ(wyqsSub_16s_Sfs(&r.a, &r.b, &d, 1, r.sf), StatusOk);
    // -1 / 2 = -0.5 rounds to the even 0.
    EXPECT_EQ(d, r.sf == 1 && r.a == 1 && r.b == 0 ? 0 : r.sub) << r.b << " - " << r.a << " sf " << r.sf;
  }
  // 8u: 255 + 255 at 9 gives 1; a difference of 255 at 8 gives 1; ties of the halving class.
  const Wyq8u m = 255, z = 0, one = 1, two = 2, three = 3;
  Wyq8u d8 = 0;
  wyqsAdd_8u_Sfs(&m, &m, &d8, 1, 9); EXPECT_EQ(d8, 1);
  wyqsSub_8u_Sfs(&z, &m, &d8, 1, 8); EXPECT_EQ(d8, 1);
  wyqsAdd_8u_Sfs(&one, &two, &d8, 1, 1); EXPECT_EQ(d8, 2);
  wyqsAdd_8u_Sfs(&two, &three, &d8, 1, 1); EXPECT_EQ(d8, 2);
  // The sum 510 must not be clamped before it is halved; 127 or 128 here would mean it was.
  wyqsAdd_8u_Sfs(&m, &m, &d8, 1, 1); EXPECT_EQ(d8, 255);
  wyqsAddC_8u_Sfs(&z, 1, &d8, 1, -8); EXPECT_EQ(d8, 255);
  wyqsAddC_8u_Sfs(&z, 0, &d8, 1, -8); EXPECT_EQ(d8, 0);
  const Wyq8u hundred = 100;
  wyqsSubCRev_8u_Sfs(&hundred, 200, &d8, 1, 1); EXPECT_EQ(d8, 50);
  // 200 - 100 = 100 times 4 is 400, past the 8u range.
  wyqsSubCRev_8u_Sfs(&hundred, 200, &d8, 1, -2); EXPECT_EQ(d8, 255);
  // 32s.
  const Wyq32s mn = INT32_MIN, mx = INT32_MAX, z32 = 0, o32 = 1, m32 = -1;
  Wyq32s d32 = 0;
  wyqsAdd_32s_Sfs(&mn, &mn, &d32, 1, 32); EXPECT_EQ(d32, -1);
  wyqsAdd_32s_Sfs(&o32, &z32, &d32, 1, -30); EXPECT_EQ(d32, 1073741824);
  wyqsAdd_32s_Sfs(&o32, &z32, &d32, 1, -31); EXPECT_EQ(d32, INT32_MAX);
  // -1 * 2^31 is exactly the minimum, whereas +1 in the previous call exceeds the maximum by one.
  wyqsAdd_32s_Sfs(&m32, &z32, &d32, 1, -31); EXPECT_EQ(d32, INT32_MIN);
  // The difference is 2^32 - 1, so half of it is 2147483647.5, which rounds to 2^31 and clamps.
  // With the operands swapped, the rounded value -2^31 fits exactly.
  wyqsSub_32s_Sfs(&mn, &mx, &d32, 1, 1); EXPECT_EQ(d32, INT32_MAX);
  wyqsSub_32s_Sfs(&mx, &mn, &d32, 1, 1); EXPECT_EQ(d32, INT32_MIN);
  wyqsSubC_32s_Sfs(&mx, INT32_MIN, &d32, 1, 1); EXPECT_EQ(d32, INT32_MAX);
  const Wyq32s one32 = 1;
  // 1 + 2^31 halved is 1073741824.5, a tie that goes down to the even value.
  wyqsSubC_32s_Sfs(&one32, INT32_MIN, &d32, 1, 1); EXPECT_EQ(d32, 1073741824);
  // Complex parts are independent: {1, -1} - ... at sf 1.
  const Wyq16sc s{3, -3};
  Wyq16sc dc{};
  // (3 - 1) / 2 = 1 and (-3 + 1) / 2 = -1.
  wyqsSubC_16sc_Sfs(&s, Wyq16sc{1, -1}, &dc, 1, 1);
  EXPECT_EQ(dc.re, 1);
  EXPECT_EQ(dc.im, -1);
  const Wyq16sc sat{32767, 5};
  // Only re saturates; im must still come out as 5 - 1 = 4.
  wyqsAddC_16sc_Sfs(&sat, Wyq16sc{1, -1}, &dc, 1, 0);
  EXPECT_EQ(dc.re, 32767);
  EXPECT_EQ(dc.im, 4);
  // Products.
  const Wyq16s a16 = -32768;
  Wyq16s p16 = 0;
  wyqsMul_16s_Sfs(&a16, &a16, &p16, 1, 30); EXPECT_EQ(p16, 1);
  wyqsMul_16s_Sfs(&a16, &a16, &p16, 1, 1); EXPECT_EQ(p16, 32767);
  const Wyq16u u = 65535;
  Wyq16u p16u = 0;
  // The product is 65534 * 65536 + 1, so the quotient lies just above 65534. At 31 it is slightly
  // below 2 and rounds up.
  wyqsMul_16u_Sfs(&u, &u, &p16u, 1, 16); EXPECT_EQ(p16u, 65534);
  wyqsMul_16u_Sfs(&u, &u, &p16u, 1, 32); EXPECT_EQ(p16u, 1);
  wyqsMul_16u_Sfs(&u, &u, &p16u, 1, 31); EXPECT_EQ(p16u, 2);
}

// Statuses: pointers before the length (the complex vector forms test the length first), the shortcuts'
// copies and fills, and lengths whose doubled part count passes 2^31 accepted by the complex forms.
TEST(ArithScaled, StatusesAndShortcuts) {
  Wyq8u b8[4] = {1, 2, 3, 4};
  Wyq16s b16[4] = {1, 2, 3, 4};
  Wyq16sc c16[2] = {};
  // Both arguments are bad in this call, so the status tells which test comes first.
  EXPECT_EQ(wyqsAdd_8u_Sfs(nullptr, b8, b8, 0, 0), ErrNullPointer);
  EXPECT_EQ(wyqsAdd_8u_Sfs(b8, b8, b8, 0, 0), ErrSize);
  EXPECT_EQ(wyqsAdd_16s_Sfs(nullptr, b16, b16, 0, 0), ErrNullPointer);
  EXPECT_EQ(wyqsAdd_16sc_Sfs(nullptr, c16, c16, 0, 0), ErrSize);
  EXPECT_EQ(wyqsAdd_16sc_Sfs(nullptr, c16, c16, 1, 0), ErrNullPointer);
  EXPECT_EQ(wyqsSubCRev_8u_Sfs(nullptr, 0, b8, 1, 0), ErrNullPointer);
  EXPECT_EQ(wyqsAddC_16u_Sfs(nullptr, 0, nullptr, 1, 0), ErrNullPointer);
  EXPECT_EQ(wyqsMulC_16u_Sfs(b16 ? reinterpret_cast<Wyq16u*>(b16) : nullptr, 0, nullptr, 1, 0), ErrNullPointer);
  EXPECT_EQ(wyqsMulC_16u_Sfs(reinterpret_cast<Wyq16u*>(b16), 0, reinterpret_cast<Wyq16u*>(b16), 0, 0), ErrSize);
  // A zero constant without scaling copies bit for bit; in place it writes nothing.
  const Wyq16s src[5] = {-32768, -1, 0, 1, 32767};
  Wyq16s dst[5] = {};
  EXPECT_EQ(wyqsAddC_16s_Sfs(src, 0, dst, 5, 0), StatusOk);
  EXPECT_EQ(std::memcmp(src, dst, sizeof src), 0);
  EXPECT_EQ(wyqsSubC_16s_ISfs(0, dst, 5, 0), StatusOk);
  EXPECT_EQ(std::memcmp(src, dst, sizeof src), 0);
  // SubCRev of unsigned types with a zero constant zero-fills at every scale factor.
  for (int32_t sf : {-20, -8, 0, 1, 5}) {
    Wyq8u v[3] = {0, 1, 255};
    // With a zero constant the exact result is 0 or negative, and the unsigned clamp turns it into
    // 0 whatever the scale.
    EXPECT_EQ(wyqsSubCRev_8u_ISfs(0, v, 3, sf), StatusOk);
    EXPECT_EQ(v[0] | v[1] | v[2], 0);
  }
  // Above the zero limit the destination is cleared; nothing around it is touched.
  SentinelBuffer<Wyq32s> z(9, 3);
  // A nonzero prefill, so the zeros checked below must have been written by the call.
  for (size_t i = 0; i < 9; ++i) z[i] = 77;
  const Wyq32s ones[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
  // 33 is one past the limit for 32s sums: even the extreme -2^32 gives -0.5, which rounds to 0.
  EXPECT_EQ(wyqsAdd_32s_Sfs(ones, ones, z.data(), 9, 33), StatusOk);
  for (size_t i = 0; i < 9; ++i) EXPECT_EQ(z[i], 0);
  EXPECT_TRUE(z.intact());
}

// All signal builds of this word size give the same bytes, for a sample of every family.
TEST(ArithScaled, BuildsAgree) {
  const int len = 1031;
  const auto a8 = randomParts<Wyq8u>(len, 1), b8 = randomParts<Wyq8u>(len, 2);
  const auto a16 = randomParts<Wyq16s>(len, 3), b16 = randomParts<Wyq16s>(len, 4);
  const auto a32 = randomParts<Wyq32s>(len, 5), b32 = randomParts<Wyq32s>(len, 6);
  const auto c16 = randomParts<Wyq16sc>(len, 7);
  // Covers strong and mild upscaling, no scaling, halving and a larger rounding shift; at -9 any
  // nonzero 8u sum saturates.
  for (int32_t sf : {-9, -1, 0, 1, 3}) {
    // The lambda receives the function to call and the output buffer; decltype only supplies the
    // signature. The inputs are const and captured by reference, so each call reads the same data.
    EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsAdd_8u_Sfs", len, [&](decltype(&wyqsAdd_8u_Sfs) f, Wyq8u* o) {
      return f(a8.data(), b8.data(), o, len, sf);
    }));
    EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsSub_16s_Sfs", len, [&](decltype(&wyqsSub_16s_Sfs) f, Wyq16s* o) {
      return f(a16.data(), b16.data(), o, len, sf);
    }));
    EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsAdd_32s_Sfs", len, [&](decltype(&wyqsAdd_32s_Sfs) f, Wyq32s* o) {
      return f(a32.data(), b32.data(), o, len, sf);
    }));
    EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsAddC_16sc_Sfs", len,
                            [&](decltype(&wyqsAddC_16sc_Sfs) f, Wyq16sc* o) {
                              // The parts differ in sign and size, so a mix-up between them
                              // changes the result. At scale factor 0 any im above 767 saturates.
                              return f(c16.data(), Wyq16sc{-7, 32000}, o, len, sf);
                            }));
    EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsMul_16s_Sfs", len, [&](decltype(&wyqsMul_16s_Sfs) f, Wyq16s* o) {
      return f(a16.data(), b16.data(), o, len, sf);
    }));
  }
}

}  // namespace
