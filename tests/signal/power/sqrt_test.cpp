// Square roots through the deliverable. Real floating forms: the correctly rounded root of every element
// (long double oracle), default NaNs and the warning for elements below zero, the environment rules of
// each entry. Complex floating forms: against csqrtl over the whole exponent range (32fc within 1 unit in
// the last place, 64fc within 3), the special values, the scaled elements whose squares would leave the
// range, and one result per element wherever it lies. Integer forms: every value of the 8- and 16-bit
// types at every scale factor against the exact half-to-even root; 16sc against its definition.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <limits>
#include <vector>

#include "signal/power/power_reference.h"
#include "support/crossbuild.h"
#include "support/row_sweep.h"
#include "wyq/wyqsignal.h"

using namespace wyq::test;
using namespace wyq::test::rows;
namespace pw = wyq::test::power;

namespace {

// The oracle for one element. NaNs and values below zero are settled on the bits, so that the sign
// and payload of a NaN are defined as well; -0 is not below zero and goes to the square root,
// which returns -0.
template <class T>
T realRoot(T x) {
  using U = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;
  U u;
  std::memcpy(&u, &x, sizeof u);
  if (std::isnan(x)) {
    // Setting the top mantissa bit turns a signalling NaN into a quiet one and keeps its sign and
    // payload.
    u |= U{1} << (sizeof(T) == 4 ? 22 : 51);  // made quiet
  } else if (x < 0) {
    u = sizeof(T) == 4 ? U(0xFFC00000u) : U(0xFFF8000000000000ull);
  } else {
    // Single precision through long double (64 bits are enough to round twice safely); double precision
    // by the IEEE square root itself.
    if constexpr (sizeof(T) == 4) return static_cast<T>(std::sqrt(static_cast<long double>(x)));
    else return std::sqrt(x);
  }
  std::memcpy(&x, &u, sizeof u);
  return x;
}

// Calls f and turns the expected status into StatusOk (anything else into ErrSize) for the row sweeps.
template <class T, class F>
StatusCode expectStatus(const T* src, int n, F f) {
  bool below = false;
  // -0 and NaN both compare false here, so neither asks for the warning.
  for (int i = 0; i < n; ++i) below |= src[i] < 0;
  const StatusCode s = f();
  // A missing warning and an unwanted one both come back as ErrSize, so a wrong status fails in
  // either direction.
  return s == (below ? WarnSqrtNegative : StatusOk) ? StatusOk : ErrSize;
}

template <class T, class Call, class CallI>
void realRoots(Call call, CallI callI) {
  auto ref = [](const T* s, T* w, int n) {
    for (int i = 0; i < n; ++i) w[i] = realRoot(s[i]);
  };
  auto out = [&](const T* s, T* d, int n) { return expectStatus(s, n, [&] { return call(s, d, n); }); };
  auto in = [&](T* sd, int n) {
    std::vector<T> copy(sd, sd + n);
    return expectStatus(copy.data(), n, [&] { return callI(sd, n); });
  };
  sweepRow<T, 1, T, 1>(randomFill<T>(0.2), out, ref);
  sweepRow<T, 1, T, 1>(bitsFill<T>(), out, ref, Shape::Light);
  sweepInPlace<T>(randomFill<T>(0.2), in, ref);
}

TEST(SqrtFloat, RealRootsAreCorrectlyRoundedEverywhere) {
  realRoots<Wyq32f>(wyqsSqrt_32f, wyqsSqrt_32f_I);
  realRoots<Wyq64f>(wyqsSqrt_64f, wyqsSqrt_64f_I);
}

TEST(SqrtFloat, DocumentedRealValues) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float in[] = {4, -1, -0.0f, nan};
  float out[4];
  EXPECT_EQ(wyqsSqrt_32f(in, out, 4), WarnSqrtNegative);
  EXPECT_EQ(out[0], 2.0f);
  uint32_t bits;
  std::memcpy(&bits, &out[1], 4);
  // Compared as bits, because a NaN equals nothing; the wanted one has its sign bit set.
  EXPECT_EQ(bits, 0xFFC00000u);
  EXPECT_TRUE(std::signbit(out[2]) && out[2] == 0);
  EXPECT_TRUE(std::isnan(out[3]));
  EXPECT_EQ(wyqsSqrt_32f(in + 2, out, 2), StatusOk);  // -0 and NaN do not count as below zero
  // Sixteen ordinary values from a 16-byte boundary: correctly rounded like every other element.
  alignas(64) float v[16], r[16];
  for (int i = 0; i < 16; ++i) v[i] = 2.0f + 0.37f * i;
  ASSERT_EQ(wyqsSqrt_32f(v, r, 16), StatusOk);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(r[i], std::sqrt(v[i]));
  const double d[] = {std::numeric_limits<double>::infinity(), -4};
  double e[2];
  EXPECT_EQ(wyqsSqrt_64f(d, e, 2), WarnSqrtNegative);
  EXPECT_EQ(e[0], d[0]);
  uint64_t b64;
  std::memcpy(&b64, &e[1], 8);
  EXPECT_EQ(b64, 0xFFF8000000000000ull);
}

TEST(SqrtFloat, EnvironmentRules) {
  const float neg[] = {4, -1, 9, -16, 2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41};
  float out[17];
  // 32f masks every exception for the call: unmasked invalid does not trap, and the control bits (DAZ and
  // FTZ among them) come back.
  for (uint32_t word : {0x0000u, 0x0040u | 0x8000u, kMxcsrDefault, kMxcsrTowardZero | 0x40u})
    EXPECT_TRUE(keepsMxcsr(word, [&] { EXPECT_EQ(wyqsSqrt_32f(neg, out, 17), WarnSqrtNegative); }));
  // 64f: the invalid flag is put back, nothing else changes (denormals-are-zero stays set).
  const double dn[] = {4, -1, 9, 2, 3};
  double dout[5];
  const uint32_t saved = _mm_getcsr();
  _mm_setcsr(kMxcsrDefault | 0x40);
  const StatusCode s = wyqsSqrt_64f(dn, dout, 5);
  // The register is read straight after the call and restored before the assertions, so they run
  // in the usual environment.
  const uint32_t after = _mm_getcsr();
  _mm_setcsr(saved);
  EXPECT_EQ(s, WarnSqrtNegative);
  // The mask keeps the invalid flag, bit 0, and the control bits from 6 up, and drops the other
  // five flags: the inexact roots of 2 and 3 may raise the precision flag, while the invalid
  // operation of -1 must leave no trace.
  EXPECT_EQ(after & 0xFFC1u, (kMxcsrDefault | 0x40) & 0xFFC1u) << std::hex << after;
  // With no negative element (and exact roots, as the precision exception is unmasked too), unmasked
  // exceptions stay unmasked and nothing traps.
  const double pos[] = {4, 9, 0.25, 16, 1};
  for (uint32_t word : {0x0000u, 0x0040u | 0x8000u})
    EXPECT_TRUE(keepsMxcsr(word, [&] { EXPECT_EQ(wyqsSqrt_64f(pos, dout, 5), StatusOk); }));
}

// Random finite parts over the whole exponent range (subnormals, tiny and huge values, zeros).
template <class T>
void wideFill(T* p, size_t n, uint64_t seed) {
  Rng r(seed);
  // For float this is -125 - 24 = -149, and with a mantissa from 0.5 to 1 the lowest draws fall
  // around the smallest subnormal, 2^-149. The highest exponent drawn is kMax - 1, so nothing
  // overflows.
  constexpr int kMin = std::numeric_limits<T>::min_exponent - std::numeric_limits<T>::digits;
  constexpr int kMax = std::numeric_limits<T>::max_exponent;
  for (size_t i = 0; i < n; ++i) {
    const uint64_t k = r.below(16);
    T v;
    if (k == 0) v = 0;
    else v = std::ldexp(static_cast<T>(0.5 + 0.5 * r.unit()), kMin + static_cast<int>(r.below(kMax - kMin)));
    // Three draws in sixteen come from the lowest forty exponents, for float -149 to -110, which
    // lie on both sides of the smallest normal number, 2^-126.
    if (k < 3) v = std::ldexp(static_cast<T>(0.5 + 0.5 * r.unit()), kMin + static_cast<int>(r.below(40)));
    p[i] = (r.next() & 1) ? -v : v;
  }
}

template <class C, class T>
C csqrtRef(C z) {
  const std::complex<long double> w = std::sqrt(std::complex<long double>(z.re, z.im));
  // The imaginary part takes the sign bit of im, which respects -0: (-4, -0) has the root (0, -2).
  // The parts are narrowed only here, after the whole root was taken in long double.
  return C{static_cast<T>(w.real()), std::signbit(z.im) ? static_cast<T>(-std::fabs(w.imag())) : static_cast<T>(std::fabs(w.imag()))};
}

template <class C, class T, class Call, class CallI>
void complexRoots(Call call, CallI callI, uint64_t ulps) {
  for (int len : lengths()) {
    for (int off : {0, 4, 8, 24, 44, 63}) {
      std::vector<C> src(len), want(len);
      wideFill(reinterpret_cast<T*>(src.data()), 2 * static_cast<size_t>(len), 31u * len + off);
      for (int i = 0; i < len; ++i) want[i] = csqrtRef<C, T>(src[i]);
      SentinelBuffer<C> d(len, off), io(len, (off + 24) % 64);
      ASSERT_EQ(call(src.data(), d.data(), len), StatusOk);
      ASSERT_TRUE(withinUlps(d.data(), want.data(), len, ulps)) << "len " << len << " offset " << off;
      ASSERT_TRUE(d.intact());
      std::memcpy(static_cast<void*>(io.data()), src.data(), len * sizeof(C));
      ASSERT_EQ(callI(io.data(), len), StatusOk);
      // The in-place form is held to the very bits of the form above, at another offset, and not
      // to the tolerance of the oracle: the few units allowed there must not vary with position or
      // aliasing.
      ASSERT_TRUE(equalBits(io.data(), d.data(), len)) << "in place, len " << len;
      ASSERT_TRUE(io.intact());
    }
  }
}

TEST(SqrtFloat, ComplexRootsAcrossTheExponentRange) {
  complexRoots<Wyq32fc, Wyq32f>(wyqsSqrt_32fc, wyqsSqrt_32fc_I, 1);
  complexRoots<Wyq64fc, Wyq64f>(wyqsSqrt_64fc, wyqsSqrt_64fc_I, 3);
}

template <class C>
void expectRoot(C z, C want, uint64_t ulps) {
  for (int len : {1, 3, 8, 17}) {
    std::vector<C> src(len, C{4, 3}), dst(len);  // the neighbours' roots (2.1213, 0.7071) stay ordinary
    // The value under test lands at index 0, 1, 4 or 8, with ordinary elements on both sides
    // except in the row of one.
    src[len / 2] = z;
    // Both arms are compiled for either type, hence the casts; the size of a part picks the one
    // that runs.
    ASSERT_EQ((sizeof(z.re) == 4 ? wyqsSqrt_32fc(reinterpret_cast<Wyq32fc*>(src.data()), reinterpret_cast<Wyq32fc*>(dst.data()), len)
                                 : wyqsSqrt_64fc(reinterpret_cast<Wyq64fc*>(src.data()), reinterpret_cast<Wyq64fc*>(dst.data()), len)),
              StatusOk);
    EXPECT_TRUE(withinUlps(&dst[len / 2], &want, 1, ulps)) << "(" << z.re << ", " << z.im << ") in " << len;
    // The first and the last neighbour have equal sources and must agree to the bit, wherever the
    // special element lies between them. In the row of one the element is compared with itself.
    EXPECT_TRUE(withinUlps(&dst[0], len / 2 ? &dst[len - 1] : &dst[0], 1, 0));
  }
}

TEST(SqrtFloat, ComplexSpecialAndScaledValues) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  expectRoot<Wyq32fc>({-4, 0}, {0, 2}, 0);
  expectRoot<Wyq32fc>({-4, -0.0f}, {0, -2}, 0);
  expectRoot<Wyq32fc>({0, 0}, {0, 0}, 0);
  expectRoot<Wyq32fc>({inf, 0}, {inf, 0}, 0);
  // The wanted value is written out and not taken from csqrtRef, as C's csqrt gives (inf, inf) for
  // this input and not a NaN imaginary part.
  expectRoot<Wyq32fc>({1, inf}, {inf, nan}, 0);
  expectRoot<Wyq32fc>({nan, 1}, {nan, nan}, 0);
  expectRoot<Wyq32fc>({1e20f, 0}, {1e10f, 0}, 1);          // a^2 beyond the float range
  expectRoot<Wyq32fc>({1e-23f, 0}, {3.16227766e-12f, 0}, 1);  // (a/2)^2 below it
  // The modulus itself, about 4.24e38, is beyond the float range, though both parts of the root
  // are ordinary numbers.
  expectRoot<Wyq32fc>({3e38f, -3e38f}, csqrtRef<Wyq32fc, float>({3e38f, -3e38f}), 1);
  const double dinf = std::numeric_limits<double>::infinity();
  expectRoot<Wyq64fc>({-4, -0.0}, {0, -2}, 0);
  expectRoot<Wyq64fc>({dinf, 0}, {dinf, 0}, 0);
  expectRoot<Wyq64fc>({1e300, 0}, {1e150, 0}, 1);
  expectRoot<Wyq64fc>({1e-320, 0}, csqrtRef<Wyq64fc, double>({1e-320, 0}), 1);
  expectRoot<Wyq64fc>({1e-155, 0}, csqrtRef<Wyq64fc, double>({1e-155, 0}), 1);
  expectRoot<Wyq64fc>({1e-155, 1e-160}, csqrtRef<Wyq64fc, double>({1e-155, 1e-160}), 2);
  expectRoot<Wyq64fc>({1.5e308, -1e-300}, csqrtRef<Wyq64fc, double>({1.5e308, -1e-300}), 2);
  // In |z| + re the two terms cancel to zero here. The real part of the root is im / (2 * 2^500),
  // which is 2^-601, beside an imaginary part of 2^500.
  expectRoot<Wyq64fc>({-0x1p1000, 0x1p-100}, csqrtRef<Wyq64fc, double>({-0x1p1000, 0x1p-100}), 2);
  // Four tiny elements together: every one its own division.
  const Wyq64fc four[4] = {{1e-155, 0}, {1e-155, 0}, {1e-155, 0}, {1e-155, 0}};
  Wyq64fc r[4];
  ASSERT_EQ(wyqsSqrt_64fc(four, r, 4), StatusOk);
  for (const Wyq64fc& x : r) {
    EXPECT_NEAR(x.re, 3.1622776601683794e-78, 1e-92);
    EXPECT_EQ(x.im, 0.0);
  }
}

// Every element gives the bits it gives alone, at every position and offset (special values included).
template <class C, class Call>
void samePerPosition(Call call) {
  using T = decltype(C{}.re);
  const int n = kTailMax;
  std::vector<C> src(n);
  fillRandom(reinterpret_cast<T*>(src.data()), 2 * static_cast<size_t>(n), 77, 0.2);
  std::vector<C> single(n);
  // The references are the library's own results for single elements: this test asks for sameness
  // only, and accuracy is left to the comparisons with the oracle above.
  for (int i = 0; i < n; ++i) call(&src[i], &single[i], 1);
  for (int off = 0; off < 64; ++off) {
    for (int start : {0, 1, 3, 7}) {
      SentinelBuffer<C> d(n - start, off);
      call(src.data() + start, d.data(), n - start);
      ASSERT_TRUE(equalBits(d.data(), single.data() + start, n - start)) << "offset " << off << " start " << start;
    }
  }
}

TEST(SqrtFloat, ComplexRootsDoNotDependOnPosition) {
  samePerPosition<Wyq32fc>(wyqsSqrt_32fc);
  samePerPosition<Wyq64fc>(wyqsSqrt_64fc);
}

template <class T, class Call, class CallI>
void integerRoots(Call call, CallI callI) {
  using L = std::numeric_limits<T>;
  std::vector<T> all;
  // The counter is wider than T: a T would wrap at its maximum and the loop would never end.
  for (int64_t v = L::min(); v <= L::max(); ++v) all.push_back(static_cast<T>(v));
  const int n = static_cast<int>(all.size());
  std::vector<T> got(n);
  for (int sf : pw::scaleFactors()) {
    // The row holds the whole range of T, so a signed type must warn and an unsigned one must not,
    // whatever sf is.
    const StatusCode want = L::min() < 0 ? WarnSqrtNegative : StatusOk;
    ASSERT_EQ(call(all.data(), got.data(), n, sf), want);
    for (int i = 0; i < n; ++i) {
      const T x = all[i];
      // Zero and negative values give 0. They are sorted out first because the cast to uint64_t
      // would turn a negative into a huge number.
      const T w = x <= 0 ? T(0) : static_cast<T>(pw::rootScaled(static_cast<uint64_t>(x), sf, L::max()));
      ASSERT_EQ(got[i], w) << "x " << +x << " sf " << sf;
    }
    std::vector<T> io = all;
    ASSERT_EQ(callI(io.data(), n, sf), want);
    ASSERT_EQ(io, got) << "in place, sf " << sf;
  }
}

TEST(SqrtInt, EveryValueAtEveryScaleFactor) {
  integerRoots<Wyq8u>(wyqsSqrt_8u_Sfs, wyqsSqrt_8u_ISfs);
  integerRoots<Wyq16u>(wyqsSqrt_16u_Sfs, wyqsSqrt_16u_ISfs);
  integerRoots<Wyq16s>(wyqsSqrt_16s_Sfs, wyqsSqrt_16s_ISfs);
}

TEST(SqrtInt, ShortRowsAtEveryTail) {
  for (int sf : {-8, -3, 0, 1, 4}) {
    auto ref = [sf](const Wyq8u* s, Wyq8u* w, int n) {
      for (int i = 0; i < n; ++i) w[i] = static_cast<Wyq8u>(pw::rootScaled(s[i], sf, 255));
    };
    sweepRow<Wyq8u, 1, Wyq8u, 1>(randomFill<Wyq8u>(), [&](const Wyq8u* s, Wyq8u* d, int n) { return wyqsSqrt_8u_Sfs(s, d, n, sf); },
                                 ref);
    auto ref16 = [sf](const Wyq16s* s, Wyq16s* w, int n) {
      for (int i = 0; i < n; ++i) w[i] = s[i] <= 0 ? 0 : static_cast<Wyq16s>(pw::rootScaled(s[i], sf, 32767));
    };
    auto call16 = [&](const Wyq16s* s, Wyq16s* d, int n) {
      // A random signed row may or may not hold a negative value, so the wanted status is worked
      // out from the row itself.
      return expectStatus(s, n, [&] { return wyqsSqrt_16s_Sfs(s, d, n, sf); });
    };
    sweepRow<Wyq16s, 1, Wyq16s, 1>(randomFill<Wyq16s>(), call16, ref16, Shape::Light);
  }
}

TEST(SqrtInt, WideSourcesWithTies) {
  std::vector<Wyq32s> v;
  for (Wyq32s x : edgeValues<Wyq32s>()) v.push_back(x);
  const auto r = randomVector<Wyq32s>(3000, 9);
  v.insert(v.end(), r.begin(), r.end());
  // h takes 1, 4, 13 and so on up to 29524, odd and even in turn, so there are ties that go up and
  // ties that go down.
  for (int64_t h = 1; h < 46341; h = h * 3 + 1)
    for (int sf = 1; sf <= 16; ++sf) {
      const int64_t mid = (2 * h + 1) << (sf - 1);  // twice the root of a tie
      // Left out are sources beyond 32 bits and odd values of mid, whose quarter square is no
      // integer. mid stays below 2^31, so its square fits int64_t.
      if (mid * mid / 4 > INT32_MAX || (mid * mid) % 4) continue;
      // With h = 1 and sf = 2, mid is 6 and the source 9: at scale factor 1 its root is 1.5, a tie
      // that goes to 2, while 8 goes to 1. With h = 4 the source is 81, and 4.5 goes down to 4
      // while 82 goes to 5.
      for (int64_t d : {-1, 0, 1}) v.push_back(static_cast<Wyq32s>(mid * mid / 4 + d));
    }
  const int n = static_cast<int>(v.size());
  std::vector<Wyq16s> got(n);
  for (int sf : pw::scaleFactors()) {
    ASSERT_EQ(wyqsSqrt_32s16s_Sfs(v.data(), got.data(), n, sf), WarnSqrtNegative);
    for (int i = 0; i < n; ++i) {
      const Wyq16s w = v[i] <= 0 ? 0 : static_cast<Wyq16s>(pw::rootScaled(static_cast<uint64_t>(v[i]), sf, 32767));
      ASSERT_EQ(got[i], w) << "x " << v[i] << " sf " << sf;
    }
  }
}

TEST(SqrtInt, DocumentedValues) {
  auto one8 = [](Wyq8u x, int sf) {
    Wyq8u d = 0;
    EXPECT_EQ(wyqsSqrt_8u_Sfs(&x, &d, 1, sf), StatusOk);
    return +d;
  };
  EXPECT_EQ(one8(255, 0), 16);
  EXPECT_EQ(one8(2, 0), 1);
  EXPECT_EQ(one8(255, -7), 255);
  // sqrt(3) * 128 is 221.70.
  EXPECT_EQ(one8(3, -7), 222);
  // 15 / 2 is 7.5, a tie that goes to the even 8; the next line has 7.48 and goes down.
  EXPECT_EQ(one8(225, 1), 8);
  EXPECT_EQ(one8(224, 1), 7);
  // 8 / 16 is exactly one half and goes to the even 0, while sqrt(65) / 16 is 0.504 and goes to 1.
  EXPECT_EQ(one8(64, 4), 0);
  EXPECT_EQ(one8(65, 4), 1);
  EXPECT_EQ(one8(255, 5), 0);
  auto one16u = [](Wyq16u x, int sf) {
    Wyq16u d = 0;
    EXPECT_EQ(wyqsSqrt_16u_Sfs(&x, &d, 1, sf), StatusOk);
    return d;
  };
  EXPECT_EQ(one16u(65535, 0), 256);
  EXPECT_EQ(one16u(65535, 8), 1);
  EXPECT_EQ(one16u(65535, 9), 0);
  // 256 * sqrt(65535) is 65535.499998, just under the tie, so this is a rounded result and not
  // saturation; the source 1 at sf -16 is 65536 and does saturate.
  EXPECT_EQ(one16u(65535, -8), 65535);
  EXPECT_EQ(one16u(1, -15), 32768);
  EXPECT_EQ(one16u(1, -16), 65535);
  const Wyq16s s[] = {-5, 0, 4, 32767};
  Wyq16s d[4];
  EXPECT_EQ(wyqsSqrt_16s_Sfs(s, d, 4, 0), WarnSqrtNegative);
  EXPECT_EQ(d[0], 0);
  EXPECT_EQ(d[2], 2);
  EXPECT_EQ(d[3], 181);
  const Wyq16s one = 1;
  EXPECT_EQ(wyqsSqrt_16s_Sfs(&one, d, 1, -14), StatusOk);
  EXPECT_EQ(d[0], 16384);
  EXPECT_EQ(wyqsSqrt_16s_Sfs(&one, d, 1, -15), StatusOk);
  EXPECT_EQ(d[0], 32767);
  auto one32 = [](Wyq32s x, int sf, StatusCode st = StatusOk) {
    Wyq16s r = -1;
    EXPECT_EQ(wyqsSqrt_32s16s_Sfs(&x, &r, 1, sf), st);
    return r;
  };
  EXPECT_EQ(one32(2147483647, 0), 32767);
  // The root is 2^15 and its half 16384: the limit of 32767 applies after the scaling, not to the
  // root.
  EXPECT_EQ(one32(1073741824, 1), 16384);
  EXPECT_EQ(one32(16, 1), 2);
  EXPECT_EQ(one32(36, 2), 2);
  EXPECT_EQ(one32(-1, 17, WarnSqrtNegative), 0);
}

// The definition of the 16sc root, written out (caller's rounding mode at the conversions).
Wyq16sc root16sc(Wyq16sc z, int sf) {
  auto sat = [](long long v) { return static_cast<Wyq16s>(v < -32768 ? -32768 : v > 32767 ? 32767 : v); };
  const double re = z.re, im = z.im;
  // The largest part a root can have is sqrt((46341 + 32768) / 2), about 198.9; divided by 2^9 it
  // is 0.39 and rounds to 0, while at sf 8 it still gives 1.
  if (sf > 8) return {0, 0};
  if (sf == 0) {
    long long n = static_cast<long long>(z.re) * z.re + static_cast<long long>(z.im) * z.im;
    // Only (-32768, -32768) reaches 2^31, which is taken as 2^31 - 1; the sum is formed in long
    // long so that it does not overflow first.
    if (n > INT32_MAX) n = INT32_MAX;
    const long long m = static_cast<long long>(pw::rootScaled(static_cast<uint64_t>(n), 0, INT32_MAX));
    // u and v are (m + re) / 2 and (m - re) / 2 with halves rounded up. (3, 4) has m = 5, u = 4
    // and v = 1, so its root is (2, 1). m is never below |re|, so neither is negative.
    const long long u = (z.re + m + 1) >> 1, v = (m - z.re + 1) >> 1;
    const long long r = std::lrint(std::sqrt(static_cast<float>(u))), i = std::lrint(std::sqrt(static_cast<float>(v)));
    return {sat(r), sat(z.im < 0 ? -i : i)};
  }
  const double az = std::sqrt(re * re + im * im);
  if (sf >= -23) {
    // c holds the one half under the root and the squared scale: (3, 4) at sf 1 has c = 1/8, hence
    // sqrt(8 / 8) = 1 and sqrt(2 / 8) = 0.5, which goes to 0. At sf -23 the largest part is about
    // 1.67e9, which still fits a 32-bit long.
    const double c = std::ldexp(1.0, -2 * sf - 1);
    const long long r = std::lrint(std::sqrt((az + re) * c)), i = std::lrint(std::sqrt((az - re) * c));
    return {sat(r), sat(z.im < 0 ? -i : i)};
  }
  const double c = std::ldexp(1.0, 47);  // every non-zero part saturates from -24 on
  // t is the larger part. The smaller one follows from the product of the two, which is |im| / 2
  // before scaling, and so avoids the cancellation in |z| - |re|. For z = 0 the divisor c gives 0,
  // where 0 / 0 would be NaN.
  const double t = std::sqrt((az + std::fabs(re)) * c), v = std::fabs(im) * c / (t == 0 ? c : t);
  // For a negative re the larger part is the imaginary one: (-4, 0) gives (0, 32767).
  double pr = re < 0 ? v : t, pi = re < 0 ? t : v;
  if (im < 0) pi = -pi;
  return {sat(std::llrint(std::fmin(pr, 2147483647.0))), sat(std::llrint(std::fmax(std::fmin(pi, 2147483647.0), -2147483648.0)))};
}

TEST(SqrtInt, ComplexFollowsItsDefinition) {
  auto fill = [](Wyq16sc* p, size_t n, uint64_t seed) {
    fillRandom(p, n, seed, 0.2);
    if (n > 2) p[n / 2] = {-32768, -32768}, p[0] = {0, 0};
  };
  // The list straddles the branches of root16sc: -24 and -23, then -1, 0 and 1, then 8 and 9.
  for (int sf : {-600, -30, -24, -23, -13, -1, 0, 1, 2, 8, 9, 40}) {
    auto ref = [sf](const Wyq16sc* s, Wyq16sc* w, int n) {
      for (int i = 0; i < n; ++i) w[i] = root16sc(s[i], sf);
    };
    sweepRow<Wyq16sc, 1, Wyq16sc, 1>(fill, [&](const Wyq16sc* s, Wyq16sc* d, int n) { return wyqsSqrt_16sc_Sfs(s, d, n, sf); },
                                     ref, Shape::Light);
    sweepInPlace<Wyq16sc>(fill, [&](Wyq16sc* sd, int n) { return wyqsSqrt_16sc_ISfs(sd, n, sf); }, ref, Shape::Light);
  }
  struct Case {
    Wyq16sc z;
    int sf;
    Wyq16sc want;
  };
  for (const Case& c : {Case{{3, 4}, 0, {2, 1}}, Case{{-4, 0}, 0, {0, 2}}, Case{{-4, -1}, 0, {0, -2}}, Case{{0, 2}, 0, {1, 1}},
                        Case{{-32768, -32768}, 0, {82, -199}}, Case{{0, 0}, 0, {0, 0}}, Case{{3, 4}, 1, {1, 0}},
                        Case{{3, 4}, -1, {4, 2}}, Case{{3, 4}, 9, {0, 0}}, Case{{3, 4}, -24, {32767, 32767}},
                        Case{{4, 0}, -24, {32767, 0}}, Case{{-4, 0}, -24, {0, 32767}}, Case{{4, -1}, -24, {32767, -32768}},
                        Case{{0, 0}, -24, {0, 0}}}) {
    Wyq16sc d{};
    ASSERT_EQ(wyqsSqrt_16sc_Sfs(&c.z, &d, 1, c.sf), StatusOk);
    EXPECT_EQ(d.re, c.want.re) << "(" << c.z.re << ", " << c.z.im << ") sf " << c.sf;
    EXPECT_EQ(d.im, c.want.im) << "(" << c.z.re << ", " << c.z.im << ") sf " << c.sf;
  }
  // The conversions follow the caller's rounding mode: (3, 4) at sf 1 has the parts 1 and 0.5.
  const Wyq16sc z{3, 4};
  Wyq16sc d{};
  const uint32_t saved = _mm_getcsr();
  // In the default mode 0.5 goes to the even 0, as the table above has it; toward +inf it becomes
  // 1, while the exact 1 stays. The mode is put back before the assertions.
  _mm_setcsr(kMxcsrDefault | 0x4000);  // toward +inf
  wyqsSqrt_16sc_Sfs(&z, &d, 1, 1);
  _mm_setcsr(saved);
  EXPECT_EQ(d.re, 1);
  EXPECT_EQ(d.im, 1);
}

TEST(Sqrt, ChecksPointersBeforeTheLength) {
  Wyq16s s = 4;
  Wyq32f f = 4;
  EXPECT_EQ(wyqsSqrt_32f(nullptr, &f, 0), ErrNullPointer);
  EXPECT_EQ(wyqsSqrt_32f_I(&f, 0), ErrSize);
  // Pointers and length are both wrong here and the pointer wins; the line before has a valid
  // pointer, and only then is the length reported.
  EXPECT_EQ(wyqsSqrt_64fc(nullptr, nullptr, -3), ErrNullPointer);
  EXPECT_EQ(wyqsSqrt_16s_Sfs(&s, nullptr, 1, 0), ErrNullPointer);
  EXPECT_EQ(wyqsSqrt_32s16s_Sfs(nullptr, &s, 1, 0), ErrNullPointer);
  // The cast only provides a non-null address; with length 0 nothing may be written, and the last
  // line checks that f is still 4.
  EXPECT_EQ(wyqsSqrt_16sc_ISfs(reinterpret_cast<Wyq16sc*>(&f), 0, 0), ErrSize);
  EXPECT_EQ(s, 4);
  EXPECT_EQ(f, 4.0f);
}

TEST(Sqrt, BuildsAgree) {
  // 999 is odd, so the row leaves a remainder for vectors of 2, 4, 8 or 16 elements and the ends
  // of rows are compared too.
  const int n = 999;
  const auto a = randomVector<Wyq32fc>(n, 15, 0.1);
  const auto b = randomVector<Wyq64fc>(n, 16, 0.1);
  const auto c = randomVector<Wyq32s>(n, 17);
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsSqrt_32fc", n, [&](decltype(&wyqsSqrt_32fc) f, Wyq32fc* out) { return f(a.data(), out, n); }));
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsSqrt_64fc", n, [&](decltype(&wyqsSqrt_64fc) f, Wyq64fc* out) { return f(b.data(), out, n); }));
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsSqrt_32s16s_Sfs", n,
                          [&](decltype(&wyqsSqrt_32s16s_Sfs) f, Wyq16s* out) { return f(c.data(), out, n, -3); }));
}

}  // namespace
