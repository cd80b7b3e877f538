// Floating, mixed-type and 64-bit addition and subtraction through the deliverable: IEEE results element
// by element at every tail length and offset, in place, the zero-constant copies that keep bits, the
// statuses, and the 65-bit sums of the 64-bit forms against their documented values and (where the
// compiler has 128-bit integers) an exact reference.
#include <gtest/gtest.h>

#include <cmath>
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

// The operand order differs between the forms. With first argument 5 and second 2, Sub gives 2 - 5
// = -3, because the vector form subtracts its first source from its second, while SubC gives 5 - 2
// = 3 and SubCRev gives 2 - 5 = -3.
enum class Op { Add, Sub, SubC, SubCRev };

// Reference result for one element, with x and y in the order the tested function takes them. Sub
// and SubCRev share an expression, but y is a vector element in one and the constant in the other.
template <class T>
T ieee(Op op, T x, T y) {
  volatile T vx = x, vy = y;  // one rounded operation, nothing fused or reordered
  switch (op) {
    case Op::Add: return vx + vy;
    case Op::Sub: return vy - vx;
    case Op::SubC: return vx - vy;
    case Op::SubCRev: return vy - vx;
  }
  // Not reached for the four operations; it gives the function a return value after the switch.
  return 0;
}

// Runs the out-of-place form and then the in-place form against one expected vector. This works
// because the in-place form keeps its second operand in the destination, so filling that with b
// repeats the same calculation.
template <class T>
void sweepF(Op op, StatusCode (*fn)(const T*, const T*, T*, int32_t), StatusCode (*fnI)(const T*, T*, int32_t)) {
  for (int len : lengths()) {
    const size_t n = static_cast<size_t>(len);
    // Seeds 3 * len and 5 * len + 1 differ at every length, so the operands come from separate
    // sequences and a swapped subtraction can be noticed.
    const auto a = randomVector<T>(n, 3u * len, 0.2), b = randomVector<T>(n, 5u * len + 1, 0.2);
    std::vector<T> want(n);
    for (size_t i = 0; i < n; ++i) want[i] = ieee(op, a[i], b[i]);
    // The offset changes with the length, 4 for length 1 and back to 0 for length 16, so the sweep
    // covers many placements of the destination.
    SentinelBuffer<T> d(n, (len * 4) % 64);
    ASSERT_EQ(fn(a.data(), b.data(), d.data(), len), StatusOk);
    ASSERT_TRUE(equalValues(d.data(), want.data(), n)) << "len " << len;
    ASSERT_TRUE(d.intact());
    SentinelBuffer<T> sd(n, (len * 8 + 4) % 64);
    std::memcpy(sd.data(), b.data(), n * sizeof(T));
    ASSERT_EQ(fnI(a.data(), sd.data(), len), StatusOk);
    ASSERT_TRUE(equalValues(sd.data(), want.data(), n)) << "in place, len " << len;
    ASSERT_TRUE(sd.intact());
  }
}

// Tests a constant against a vector. A zero constant, which includes -0.0 since -0.0 == 0, is
// expected to copy the source for AddC and SubC, while SubCRev still has to compute 0 - x.
template <class T>
void sweepFC(Op op, StatusCode (*fn)(const T*, T, T*, int32_t), StatusCode (*fnI)(T, T*, int32_t)) {
  for (T c : {T(1.5), T(-0.0), T(3e5), std::numeric_limits<T>::infinity()})
    for (int len : tailLengths()) {
      const size_t n = static_cast<size_t>(len);
      const auto a = randomVector<T>(n, 7u * len, 0.2);
      std::vector<T> want(n);
      for (size_t i = 0; i < n; ++i) want[i] = (op != Op::SubCRev && c == 0) ? a[i] : ieee(op, a[i], c);
      SentinelBuffer<T> d(n, (len * 4) % 64);
      ASSERT_EQ(fn(a.data(), c, d.data(), len), StatusOk);
      // The condition groups as (reversed or nonzero) before the ?:, so the stricter bit
      // comparison applies to the copying case alone; elsewhere the results are compared as
      // values.
      ASSERT_TRUE(op == Op::SubCRev || c != 0 ? equalValues(d.data(), want.data(), n)
                                             : equalBits(d.data(), want.data(), n))
          << "len " << len << " c " << c;
      ASSERT_TRUE(d.intact());
      // The in-place call continues from the result already in d, not from a, so the expectation
      // advances too: adding 1.5 to 2 gives 3.5 and then 5. For SubCRev with infinity this second
      // pass ends in inf - inf, so equalValues has to match NaN with NaN.
      ASSERT_EQ(fnI(c, d.data(), len), StatusOk);
      for (size_t i = 0; i < n; ++i) want[i] = (op != Op::SubCRev && c == 0) ? want[i] : ieee(op, want[i], c);
      ASSERT_TRUE(equalValues(d.data(), want.data(), n)) << "in place, len " << len;
    }
}

// Complex constants alternate re and im over the parts.
template <class C, class T>
void sweepFCC(Op op, StatusCode (*fn)(const C*, C, C*, int32_t), StatusCode (*fnI)(C, C*, int32_t)) {
  // One part is zero and the other is not, which exposes a routine that mixes up the parts or
  // treats the constant as zero: adding it to (1, 2) must give (1, -0.5).
  const C c{T(0.0), T(-2.5)};
  for (int len : tailLengths()) {
    const size_t n = static_cast<size_t>(len);
    const auto a = randomVector<C>(n, 11u * len, 0.2);
    std::vector<C> want(n);
    for (size_t i = 0; i < n; ++i) want[i] = C{ieee(op, a[i].re, c.re), ieee(op, a[i].im, c.im)};
    SentinelBuffer<C> d(n, (len * 8) % 64);
    ASSERT_EQ(fn(a.data(), c, d.data(), len), StatusOk);
    ASSERT_TRUE(equalValues(d.data(), want.data(), n)) << "len " << len;
    ASSERT_TRUE(d.intact());
    // The source is reloaded before the in-place call, so want still holds; sweepFC instead
    // applies the constant a second time.
    std::memcpy(d.data(), a.data(), n * sizeof(C));
    ASSERT_EQ(fnI(c, d.data(), len), StatusOk);
    ASSERT_TRUE(equalValues(d.data(), want.data(), n)) << "in place, len " << len;
  }
}

// The complex sweeps name the part type as a second template argument because the reference works
// on re and im separately.
TEST(ArithFloat, VectorAndConstantFormsAreOneIeeeOperation) {
  sweepF<Wyq32f>(Op::Add, wyqsAdd_32f, wyqsAdd_32f_I);
  sweepF<Wyq32f>(Op::Sub, wyqsSub_32f, wyqsSub_32f_I);
  sweepF<Wyq64f>(Op::Add, wyqsAdd_64f, wyqsAdd_64f_I);
  sweepF<Wyq64f>(Op::Sub, wyqsSub_64f, wyqsSub_64f_I);
  sweepFC<Wyq32f>(Op::Add, wyqsAddC_32f, wyqsAddC_32f_I);
  sweepFC<Wyq32f>(Op::SubC, wyqsSubC_32f, wyqsSubC_32f_I);
  sweepFC<Wyq32f>(Op::SubCRev, wyqsSubCRev_32f, wyqsSubCRev_32f_I);
  sweepFC<Wyq64f>(Op::Add, wyqsAddC_64f, wyqsAddC_64f_I);
  sweepFC<Wyq64f>(Op::SubC, wyqsSubC_64f, wyqsSubC_64f_I);
  sweepFC<Wyq64f>(Op::SubCRev, wyqsSubCRev_64f, wyqsSubCRev_64f_I);
  sweepFCC<Wyq32fc, Wyq32f>(Op::Add, wyqsAddC_32fc, wyqsAddC_32fc_I);
  sweepFCC<Wyq32fc, Wyq32f>(Op::SubC, wyqsSubC_32fc, wyqsSubC_32fc_I);
  sweepFCC<Wyq32fc, Wyq32f>(Op::SubCRev, wyqsSubCRev_32fc, wyqsSubCRev_32fc_I);
  sweepFCC<Wyq64fc, Wyq64f>(Op::Add, wyqsAddC_64fc, wyqsAddC_64fc_I);
  sweepFCC<Wyq64fc, Wyq64f>(Op::SubC, wyqsSubC_64fc, wyqsSubC_64fc_I);
  sweepFCC<Wyq64fc, Wyq64f>(Op::SubCRev, wyqsSubCRev_64fc, wyqsSubCRev_64fc_I);
}

TEST(ArithFloat, ComplexVectorsAndZeroConstants) {
  const Wyq32fc a[2] = {{1, 2}, {-0.0f, 3}}, b[2] = {{3, 5}, {0.0f, -3}};
  Wyq32fc d[2];
  // Second minus first again: (3 - 1, 5 - 2) = (2, 3).
  ASSERT_EQ(wyqsSub_32fc(a, b, d, 2), StatusOk);
  EXPECT_EQ(d[0].re, 2);
  EXPECT_EQ(d[0].im, 3);
  // With a null source and length 0 the two forms disagree on purpose of this check: the complex
  // form reports the length first, the real form below the pointer.
  EXPECT_EQ(wyqsAdd_32fc(nullptr, b, d, 0), ErrSize);
  EXPECT_EQ(wyqsAdd_32f(nullptr, &b[0].re, &d[0].re, 0), ErrNullPointer);
  const Wyq64fc x[1] = {{1, -1}};
  Wyq64fc y[1] = {{0.5, 0.25}};
  ASSERT_EQ(wyqsAdd_64fc_I(x, y, 1), StatusOk);
  EXPECT_EQ(y[0].re, 1.5);
  EXPECT_EQ(y[0].im, -0.75);
  // A zero complex constant still computes: -0 + 0 is +0.
  ASSERT_EQ(wyqsAddC_32fc(a, Wyq32fc{0, 0}, d, 2), StatusOk);
  EXPECT_FALSE(std::signbit(d[1].re));
  // A real zero constant copies the bits: -0 and a signalling NaN survive.
  uint32_t snan = 0x7F800001u;
  // The NaN goes in through memcpy because passing it as a float value could quiet it and change
  // its bits before the call.
  Wyq32f s[2], o[2];
  std::memcpy(&s[0], &snan, 4);
  s[1] = -0.0f;
  ASSERT_EQ(wyqsAddC_32f(s, 0.0f, o, 2), StatusOk);
  // A value comparison would not do here, since NaN differs from itself and -0 equals +0.
  EXPECT_TRUE(equalBits(o, s, 2));
  // The reversed form computes 0 - (-0) = +0, so a zero constant must not be treated as a copy
  // here.
  ASSERT_EQ(wyqsSubCRev_32f(&s[1], 0.0f, o, 1), StatusOk);
  EXPECT_FALSE(std::signbit(o[0]));
}

// The references work in a wider integer type and clamp only where the destination can overflow.
TEST(ArithMixed, WidenedAndUnsignedSums) {
  for (int len : tailLengths()) {
    const size_t n = static_cast<size_t>(len);
    const auto a16 = randomVector<Wyq16s>(n, len, 0.3), b16 = randomVector<Wyq16s>(n, len + 99, 0.3);
    const auto a8 = randomVector<Wyq8u>(n, len, 0.3), b8 = randomVector<Wyq8u>(n, len + 5, 0.3);
    const auto au = randomVector<Wyq16u>(n, len, 0.3), bu = randomVector<Wyq16u>(n, len + 7, 0.3);
    const auto a32 = randomVector<Wyq32u>(n, len, 0.3), b32 = randomVector<Wyq32u>(n, len + 9, 0.3);
    auto acc = randomVector<Wyq32s>(n, len + 13, 0.3);
    std::vector<Wyq32f> f(n);
    std::vector<Wyq16u> u(n);
    std::vector<Wyq32u> w(n);
    ASSERT_EQ(wyqsAdd_16s32f(a16.data(), b16.data(), f.data(), len), StatusOk);
    // The integer sum stays within 65536 in magnitude, which a float holds exactly, so exact
    // equality is right.
    for (size_t i = 0; i < n; ++i) ASSERT_EQ(f[i], static_cast<float>(a16[i] + b16[i]));
    ASSERT_EQ(wyqsSub_16s32f(a16.data(), b16.data(), f.data(), len), StatusOk);
    for (size_t i = 0; i < n; ++i) ASSERT_EQ(f[i], static_cast<float>(b16[i] - a16[i]));
    ASSERT_EQ(wyqsAdd_8u16u(a8.data(), b8.data(), u.data(), len), StatusOk);
    // No clamp is needed: 255 + 255 = 510 fits in 16 bits.
    for (size_t i = 0; i < n; ++i) ASSERT_EQ(u[i], a8[i] + b8[i]);
    ASSERT_EQ(wyqsAdd_16u(au.data(), bu.data(), u.data(), len), StatusOk);
    // The sum is formed as int before clamping, so 65000 + 1000 gives 65535 instead of wrapping.
    for (size_t i = 0; i < n; ++i) ASSERT_EQ(u[i], std::min(au[i] + bu[i], 65535));
    ASSERT_EQ(wyqsAdd_32u(a32.data(), b32.data(), w.data(), len), StatusOk);
    for (size_t i = 0; i < n; ++i) ASSERT_EQ(w[i], std::min<uint64_t>(uint64_t{a32[i]} + b32[i], 0xFFFFFFFFu));
    // The in-place call overwrites acc, so the old values are kept for the reference, which adds
    // in 64 bits and clamps to the 32-bit range.
    const auto before = acc;
    ASSERT_EQ(wyqsAdd_16s32s_I(a16.data(), acc.data(), len), StatusOk);
    for (size_t i = 0; i < n; ++i)
      ASSERT_EQ(acc[i], std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, int64_t{before[i]} + a16[i])));
  }
  EXPECT_EQ(wyqsAdd_32u_I(nullptr, nullptr, 1), ErrNullPointer);
}

// 64-bit sums: documented values.
TEST(Arith64, DocumentedValues) {
  const Wyq64s MX = INT64_MAX, MN = INT64_MIN;
  // Expected result r of (a + b) / 2^sf, rounded to nearest even and saturated; a negative sf
  // multiplies instead.
  struct Row {
    Wyq64s a, b;
    int32_t sf;
    Wyq64s r;
  };
  // MX + MX at scale 1 gives MX only if the 65th bit of the sum survives until the shift. Ties
  // show the even rule: 6 / 4 = 1.5 gives 2 and 10 / 4 = 2.5 gives 2 as well. Scaling up
  // saturates: 2^62 at scale -1 would be 2^63 and gives MX.
  const Row rows[] = {{MX, 1, 0, MX},          {MN, -1, 0, MN},      {MX, MN, 0, -1},       {MX, MX, 1, MX},
                      {MN, MN, 1, MN},          {1, 0, 1, 0},         {3, 0, 1, 2},          {6, 0, 2, 2},
                      {4, 2, 2, 2},             {10, 0, 2, 2},        {-6, 0, 2, -2},        {7, 0, 2, 2},
                      {MX, MX, 63, 2},          {MN, MN, 63, -2},     {MX >> 1, 0, -1, MX - 1},
                      {(MX >> 1) + 1, 0, -1, MX}, {1, 0, -62, int64_t{1} << 62}, {-1, 0, -62, -(int64_t{1} << 62)},
                      {1, 0, -63, MX},          {-1, 0, -63, MN},     {0, 0, -63, 0},
                      // The sum 2^64 - 2 rounds to 1 at 2^64; from 2^65 on every sum rounds to 0.
                      {MX, MX, 64, 1},          {MN, MN, 64, -1},     {MX, MX, 65, 0},       {MN, MN, 65, 0}};
  for (const Row& r : rows) {
    Wyq64s d = 12345;
    ASSERT_EQ(wyqsAdd_64s_Sfs(&r.a, &r.b, &d, 1, r.sf), StatusOk);
    EXPECT_EQ(d, r.r) << r.a << " + " << r.b << " sf " << r.sf;
  }
  // Divided by 4 these are 1.25, 1.5, 1.75 and 2.5 with their negatives. The value 2.5 separates
  // nearest even (2) from half away (3), and 1.5 separates both from truncation (1).
  const Wyq64s e[8] = {5, 6, 7, 10, -5, -6, -7, -10};
  const Wyq64s zero[8] = {1, 1, 1, 2, -1, -1, -1, -2}, near[8] = {1, 2, 2, 2, -1, -2, -2, -2},
               away[8] = {1, 2, 2, 3, -1, -2, -2, -3};
  Wyq64s d[8];
  ASSERT_EQ(wyqsAddC_64s_Sfs(e, 0, d, 8, 2, RoundZero), StatusOk);
  EXPECT_TRUE(equalValues(d, zero, 8));
  ASSERT_EQ(wyqsAddC_64s_Sfs(e, 0, d, 8, 2, RoundNear), StatusOk);
  EXPECT_TRUE(equalValues(d, near, 8));
  ASSERT_EQ(wyqsAddC_64s_Sfs(e, 0, d, 8, 2, RoundHalfAway), StatusOk);
  EXPECT_TRUE(equalValues(d, away, 8));
  // Modes outside the three round to nearest even, at every scale factor (here 1 and 2).
  ASSERT_EQ(wyqsAddC_64s_Sfs(e, 0, d, 8, 2, 7), StatusOk);
  EXPECT_TRUE(equalValues(d, near, 8));
  // MN + MN is -2^64, so scale 65 leaves exactly -0.5: half away gives -1, and nearest even below
  // gives 0.
  ASSERT_EQ(wyqsAddC_64s_Sfs(&MN, MN, d, 1, 65, RoundHalfAway), StatusOk);
  EXPECT_EQ(d[0], -1);
  ASSERT_EQ(wyqsAddC_64s_Sfs(&MN, MN, d, 1, 65, RoundNear), StatusOk);
  EXPECT_EQ(d[0], 0);
  // m4 is 2^61 - 1, so times 4 it is 2^63 - 4 = MX - 3 and just fits. Adding 1 before scaling
  // makes 2^63, which saturates to MX.
  const Wyq64s m4 = MX >> 2;
  ASSERT_EQ(wyqsAddC_64s_Sfs(&m4, 0, d, 1, -2, RoundNear), StatusOk);
  EXPECT_EQ(d[0], MX - 3);
  ASSERT_EQ(wyqsAddC_64s_Sfs(&m4, 1, d, 1, -2, RoundNear), StatusOk);
  EXPECT_EQ(d[0], MX);
  const Wyq64u UM = UINT64_MAX, h63 = uint64_t{1} << 63;
  Wyq64u du = 0;
  struct RowU {
    Wyq64u a, v;
    int32_t sf;
    RoundMode m;
    Wyq64u r;
  };
  // UM + UM is 2^65 - 2, just under 1 at scale 65, so truncation gives 0 and nearest gives 1; at
  // scale 66 it is just under a half and gives 0. UM + h63 + 1 is 1.5 * 2^64, a tie that goes to
  // the even 2. Mode 9 again behaves as nearest even.
  const RowU urows[] = {{UM, 1, 0, RoundNear, UM},    {UM, UM, 1, RoundNear, UM},   {UM, UM, 65, RoundZero, 0},
                        {UM, UM, 65, RoundNear, 1},   {UM, UM, 66, RoundNear, 0},   {h63, 0, -1, RoundNear, UM},
                        {UM, 1, -1, RoundNear, UM},   {h63, 0, 64, RoundNear, 0},   {UM, h63 + 1, 64, RoundNear, 2},
                        {1, 0, -63, RoundNear, h63},  {1, 0, -64, RoundNear, UM},   {0, 0, -64, RoundNear, 0},
                        {3, 0, 1, 9, 2},              {5, 0, 1, 9, 2},              {3, 0, 40, 9, 0}};
  for (const RowU& r : urows) {
    ASSERT_EQ(wyqsAddC_64u_Sfs(&r.a, r.v, &du, 1, r.sf, r.m), StatusOk);
    EXPECT_EQ(du, r.r) << r.a << " + " << r.v << " sf " << r.sf << " mode " << r.m;
  }
  EXPECT_EQ(wyqsAdd_64s_Sfs(&MX, &MX, d, 0, 0), ErrSize);
  EXPECT_EQ(wyqsAddC_64u_Sfs(nullptr, 0, &du, 1, 0, RoundNear), ErrNullPointer);
}

#if defined(__SIZEOF_INT128__)
// Exact reference: the 65-bit sum in a 128-bit integer, divided by 2^sf with its remainder.
__int128 roundedRef(__int128 s, int sf, RoundMode m) {
  // Scaling up. The shift is capped at 70 because a nonzero integer times 2^70 is already outside
  // both 64-bit ranges, so a larger shift cannot change the clamped result.
  if (sf <= 0) {
    if (s == 0) return 0;
    const int n = -sf > 70 ? 70 : -sf;
    const __int128 lim = static_cast<__int128>(1) << (126 - n);
    const __int128 big = static_cast<__int128>(1) << 100;  // beyond every destination range
    return s >= lim ? big : (s <= -lim ? -big : s * (static_cast<__int128>(1) << n));
  }
  const __int128 d = static_cast<__int128>(1) << sf;
  __int128 q = s / d, r = s % d;
  // Division truncates toward zero, so a negative remainder is moved up to make q the floor. For s
  // = -3 and sf = 1, q = -1 and r = -1 become q = -2 and r = 1.
  if (r < 0) q -= 1, r += d;
  bool up;
  // From the floor, up means adding one. For -1.5 the floor is -2: truncation goes up to -1, half
  // away stays at -2 because s is negative, and nearest even stays because -2 is even.
  if (m == RoundZero) up = s < 0 && r != 0;
  else if (m == RoundHalfAway) up = 2 * r > d || (2 * r == d && s >= 0);
  else up = 2 * r > d || (2 * r == d && (q & 1));
  return q + (up ? 1 : 0);
}

TEST(Arith64, RandomSumsMatchTheExactReference) {
  Rng rng(64);
  // About a quarter of the draws are meant to come from the edge values, so sums at the limits
  // turn up often among the random ones.
  const auto pick = [&]() -> int64_t {
    const int64_t edges[] = {INT64_MAX, INT64_MIN, 0, 1, -1, INT64_MAX - 1, INT64_MIN + 1, int64_t{1} << 62};
    return rng.below(4) == 0 ? edges[rng.below(8)] : static_cast<int64_t>(rng.next());
  };
  for (int32_t sf : {-70, -64, -63, -62, -20, -1, 0, 1, 2, 3, 31, 62, 63, 64, 65, 66, 100}) {
    for (RoundMode m : {RoundZero, RoundNear, RoundHalfAway}) {
      // 67 leaves three elements over after blocks of 2, 4... up to 64 have been filled, so the
      // tail is covered too.
      const int n = 67;
      std::vector<int64_t> a(n), b(n), d(n), dc(n);
      for (int i = 0; i < n; ++i) a[i] = pick(), b[i] = pick();
      const int64_t v = pick();
      ASSERT_EQ(wyqsAdd_64s_Sfs(a.data(), b.data(), d.data(), n, sf), StatusOk);
      ASSERT_EQ(wyqsAddC_64s_Sfs(a.data(), v, dc.data(), n, sf, m), StatusOk);
      // Conversion to unsigned keeps the value modulo 2^64, so the same draws serve the unsigned
      // form: -1 becomes 2^64 - 1.
      std::vector<uint64_t> ua(a.begin(), a.end()), du(n);
      ASSERT_EQ(wyqsAddC_64u_Sfs(ua.data(), static_cast<uint64_t>(v), du.data(), n, sf, m), StatusOk);
      for (int i = 0; i < n; ++i) {
        const auto sat = [](__int128 x, __int128 lo, __int128 hi) { return x < lo ? lo : (x > hi ? hi : x); };
        // Widening before the addition keeps the sum exact; INT64_MAX + INT64_MAX would overflow
        // in 64 bits.
        const __int128 s1 = static_cast<__int128>(a[i]) + b[i], s2 = static_cast<__int128>(a[i]) + v;
        const __int128 s3 = static_cast<__int128>(ua[i]) + static_cast<uint64_t>(v);
        // The vector form takes no rounding mode, so it is held to nearest even whatever m is.
        ASSERT_EQ(d[i], static_cast<int64_t>(sat(roundedRef(s1, sf, RoundNear), INT64_MIN, INT64_MAX)))
            << a[i] << " + " << b[i] << " sf " << sf;
        ASSERT_EQ(dc[i], static_cast<int64_t>(sat(roundedRef(s2, sf, m), INT64_MIN, INT64_MAX)))
            << a[i] << " + " << v << " sf " << sf << " mode " << m;
        ASSERT_EQ(du[i], static_cast<uint64_t>(sat(roundedRef(s3, sf, m), 0, static_cast<__int128>(UINT64_MAX))))
            << ua[i] << " + " << static_cast<uint64_t>(v) << " sf " << sf << " mode " << m;
      }
    }
  }
}
#endif

TEST(ArithFloat, BuildsAgree) {
  const int len = 1031;
  const auto a = randomVector<Wyq32f>(len, 1, 0.1), b = randomVector<Wyq32f>(len, 2, 0.1);
  const auto a64 = randomVector<Wyq64s>(len, 3, 0.2);
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsAdd_32f", len,
                          [&](decltype(&wyqsAdd_32f) f, Wyq32f* o) { return f(a.data(), b.data(), o, len); }));
  // The 1031 floats are read as 515 re, im pairs, which uses 1030 of them.
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsSubCRev_32fc", len / 2, [&](decltype(&wyqsSubCRev_32fc) f, Wyq32fc* o) {
    return f(reinterpret_cast<const Wyq32fc*>(a.data()), Wyq32fc{1.5f, -2}, o, len / 2);
  }));
  // The constant INT64_MAX - 5 pushes the sum past 64 bits for any element above 5, so the builds
  // must also agree on carries and saturation.
  for (int32_t sf : {-3, 0, 1, 40, 64})
    EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsAddC_64s_Sfs", len, [&](decltype(&wyqsAddC_64s_Sfs) f, Wyq64s* o) {
      return f(a64.data(), INT64_MAX - 5, o, len, sf, RoundHalfAway);
    }));
}

}  // namespace
