// Alpha compositing of signed and unsigned 32-bit images: exact 64-bit integer products where a rule
// divides an integer product by the full scale, double precision (every operation rounded in order, a
// product of three factors left to right, no fused multiply-add) elsewhere, with multiplications by K1
// and K2, the doubles nearest to 1/M and 1/M^2, in place of divisions.
//
// 32s: M = 2^31 - 1; colours and alphas are signed and unchecked, so M - a reaches 2^32 - 1. D(P), the
//   rounding division of a product P by M, works on t = P + 2^30 (exact for an integer product; for a
//   double product the double sum rounded to a 64-bit integer): (t + (t >> 31)) >> 31 for P >= 0, the
//   floor of (t - 1) / M below. Stores: N rounds and gives -2^31 outside the 32-bit range, W keeps the low
//   32 bits of the 64-bit rounding, S saturates, "mod 2^32" keeps the low bits of an exact result.
// 32u: M = 2^32 - 1. D(P) = floor((P + 2^31) / M), exact, through (t + 1 + (t >> 32)) >> 32 with
//   t = P + 2^31 (a remainder of 2^31 - 1 rounds up). U converts through x - 2^31 in double; R rounds;
//   Sat limits R to M; SatU gives M where R reaches M, else U.
#include "image/alpha/comp_scalar.h"

WYQ_NS_BEGIN
namespace image {
namespace alpha {
namespace {

// ---- 32s -----------------------------------------------------------------------------------------------

struct Rules32s {
  static constexpr double kM = 2147483647.0;
  static double k1() { return simd::doubleOf(0x3E00000000200000ull); }  // 2^-31 + 2^-62
  static double k2() { return simd::doubleOf(0x3C10000000400000ull); }  // 2^-62 + 2^-92
  static constexpr int64_t kMi = 2147483647;

  // floor((t - 1) / M) for any int64 t, without overflow at the ends of the range.
  static int64_t floorDivM(int64_t t) {
    if (t >= 1) return (t - 1) / kMi;
    const uint64_t u = uint64_t{1} - static_cast<uint64_t>(t);  // 1 - t, 1 to 2^63 + 1
    return -static_cast<int64_t>((u + (kMi - 1)) / kMi);
  }
  // The division of t = P + 2^30 by the sign of P.
  static int64_t divT(int64_t t, bool nonNegative) {
    if (nonNegative) {
      const uint64_t u = static_cast<uint64_t>(t);  // t >= 2^30, so no sign to propagate
      return static_cast<int64_t>((u + (u >> 31)) >> 31);
    }
    return floorDivM(t);
  }
  // D of an exact integer product.
  static int64_t Dexact(int64_t p) { return divT(p + (int64_t{1} << 30), p >= 0); }
  // D of a double product: 2^30 + P rounded once, then to the nearest integer.
  static int64_t Ddouble(double p) { return divT(rintToInt64Sat(0x1p30 + p), p >= 0); }

  static int32_t N(double x) { return simd::toInt32(x); }
  static int32_t Nint(int64_t x) { return x < INT32_MIN || x > INT32_MAX ? INT32_MIN : static_cast<int32_t>(x); }
  static int32_t W(double x) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(rintToInt64Sat(x)))); }
  static int32_t S(double x) {
    const double r = rintD(x);
    return r >= 2147483647.0 ? INT32_MAX : r <= -2147483648.0 ? INT32_MIN : static_cast<int32_t>(r);
  }
  static int32_t Sint(int64_t x) { return x > INT32_MAX ? INT32_MAX : x < INT32_MIN ? INT32_MIN : static_cast<int32_t>(x); }
  static int32_t low(int64_t x) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(x))); }
  static double f(int64_t x) { return static_cast<double>(x); }

  template <int Op>
  static int32_t alphaOnly(int32_t a32, int32_t b32) {
    const int64_t a = a32, b = b32;
    if constexpr (Op == kOver) return low(a + Dexact((kMi - a) * b));
    else if constexpr (Op == kIn) return low(Dexact(a * b));
    else if constexpr (Op == kOut) return low(Dexact(a * (kMi - b)));
    else if constexpr (Op == kAtop) return b32;
    else if constexpr (Op == kXor) {
      // The bias meets the first product before the second is added; the sum is saturated to the 64-bit
      // range before it is converted (negative alphas can carry it past 2^63).
      const double pa = (kM - f(b)) * f(a), pb = (kM - f(a)) * f(b);
      const int64_t t = rintToInt64Sat((0x1p30 + pa) + pb);
      return Nint(divT(t, pa + pb >= 0));
    } else {
      return Sint(a + b);
    }
  }

  // Codes 5 to 11 of the colour rules, shared by the interleaved and constant forms.
  template <int Code>
  static int32_t colourCommon(int64_t A, int64_t a, int64_t B, int64_t b) {
    const double k1 = Rules32s::k1();
    if constexpr (Code == 5) return S((f(A) * f(a) + f(B) * f(b)) * k1);
    else if constexpr (Code == 6) return Sint(A + Dexact(B * (kMi - a)));
    else if constexpr (Code == 7) return low(Dexact(A * b));
    else if constexpr (Code == 8) return low(Dexact(A * (kMi - b)));
    else if constexpr (Code == 9) return S((f(A) * f(b) + f(B) * (kM - f(a))) * k1);
    else if constexpr (Code == 10) return S((f(A) * (kM - f(b)) + f(B) * (kM - f(a))) * k1);
    else return Sint(A + B);
  }

  template <int Code>
  static int32_t colourPixel(int64_t A, int64_t a, int64_t B, int64_t b) {
    const double k1 = Rules32s::k1(), k2 = Rules32s::k2();
    const double na = kM - f(a), nb = kM - f(b);
    if constexpr (Code == 0) return N((f(A) * f(a) + ((f(B) * k1) * na) * f(b)) * k1);
    else if constexpr (Code == 1) return N(((f(A) * k2) * f(a)) * f(b));
    else if constexpr (Code == 2) return N(((f(A) * k2) * f(a)) * nb);
    else if constexpr (Code == 3) return W(((f(A) * f(a) + f(B) * na) * f(b)) * k2);
    else if constexpr (Code == 4) return N((f(A) * (nb * f(a)) + f(B) * (na * f(b))) * k2);
    else return colourCommon<Code>(A, a, B, b);
  }

  template <int Code>
  static int32_t pixelAlpha(int64_t a, int64_t b) {
    const double na = kM - f(a), nb = kM - f(b);
    if constexpr (Code == 0) return Nint(a + Ddouble(na * f(b)));
    else if constexpr (Code == 1) return Nint(Ddouble(f(a) * f(b)));
    else if constexpr (Code == 2) return Nint(Ddouble(nb * f(a)));
    else if constexpr (Code == 4 || Code == 10) return N((nb * f(a) + na * f(b)) * k1());
    else return alphaOnly<Code % 6>(static_cast<int32_t>(a), static_cast<int32_t>(b));
  }

  template <int Code>
  static void pixel(const int32_t* A, const int32_t* B, int32_t* D) {
    const int64_t a = A[3], b = B[3];
    int32_t r[4];
    for (int c = 0; c < 3; ++c) r[c] = colourPixel<Code>(A[c], a, B[c], b);
    r[3] = pixelAlpha<Code>(a, b);
    for (int c = 0; c < 4; ++c) D[c] = r[c];
  }

  struct Terms {
    int64_t a, b;
    double over, in, out, ab, nab, wA, wB;
  };
  static Terms terms(int32_t alphaA, int32_t alphaB) {
    Terms k;
    k.a = alphaA;
    k.b = alphaB;
    const double a = f(k.a), b = f(k.b), na = kM - a, nb = kM - b;
    k.over = (na * k1()) * b;
    k.in = (a * k2()) * b;
    k.out = (a * k2()) * nb;
    k.ab = a * b;
    k.nab = na * b;
    k.wA = nb * a;
    k.wB = na * b;
    return k;
  }
  template <int Code>
  static int32_t constant(int32_t A, int32_t B, const Terms& k) {
    if constexpr (Code == 0) return N((f(A) * f(k.a) + f(B) * k.over) * k1());
    else if constexpr (Code == 1) return N(f(A) * k.in);
    else if constexpr (Code == 2) return N(f(A) * k.out);
    else if constexpr (Code == 3) return W((f(A) * k.ab + f(B) * k.nab) * k2());
    else if constexpr (Code == 4) return N((f(A) * k.wA + f(B) * k.wB) * k2());
    else return colourCommon<Code>(A, k.a, B, k.b);
  }
};

// ---- 32u -----------------------------------------------------------------------------------------------

struct Rules32u {
  static constexpr double kM = 4294967295.0;
  static constexpr uint32_t kMu = 0xFFFFFFFFu;
  static double k1() { return simd::doubleOf(0x3DF0000000100000ull); }  // 2^-32 + 2^-64
  static double k2() { return simd::doubleOf(0x3BF0000000200000ull); }  // 2^-64 + 2^-95

  static uint32_t D(uint64_t p) {
    const uint64_t t = p + (uint64_t{1} << 31);
    return static_cast<uint32_t>((t + 1 + (t >> 32)) >> 32);
  }
  static uint64_t mul(uint32_t x, uint32_t y) { return uint64_t{x} * y; }
  static uint32_t minM(uint64_t x) { return x > kMu ? kMu : static_cast<uint32_t>(x); }
  // An integral double from 0 to 2^32 - 1 as uint32, exactly.
  static uint32_t exact(double r) { return static_cast<uint32_t>(simd::toInt32(r - 0x1p31)) + 0x80000000u; }
  static uint32_t U(double x) { return static_cast<uint32_t>(simd::toInt32(x - 0x1p31)) + 0x80000000u; }
  static uint32_t R(double x) { return exact(rintD(x)); }
  static uint32_t Sat(double x) {
    const double r = rintD(x);
    return r >= kM ? kMu : exact(r);
  }
  static uint32_t SatU(double x) { return rintD(x) >= kM ? kMu : U(x); }
  static double f(uint32_t x) { return static_cast<double>(x); }

  template <int Op>
  static uint32_t alphaOnly(uint32_t a, uint32_t b) {
    if constexpr (Op == kOver) return a + D(mul(kMu - a, b));
    else if constexpr (Op == kIn) return D(mul(a, b));
    else if constexpr (Op == kOut) return D(mul(a, kMu - b));
    else if constexpr (Op == kAtop) return b;
    else if constexpr (Op == kXor) return R((f(a) * (kM - f(b)) + (kM - f(a)) * f(b)) * k1());
    else return minM(uint64_t{a} + b);
  }

  template <int Code>
  static uint32_t colourCommon(uint32_t A, uint32_t a, uint32_t B, uint32_t b) {
    if constexpr (Code == 5) return Sat((f(A) * f(a) + f(B) * f(b)) * k1());
    else if constexpr (Code == 6) return minM(uint64_t{A} + D(mul(kMu - a, B)));
    else if constexpr (Code == 7) return D(mul(A, b));
    else if constexpr (Code == 8) return D(mul(A, kMu - b));
    else if constexpr (Code == 9) return Sat((f(A) * f(b) + f(B) * (kM - f(a))) * k1());
    else if constexpr (Code == 10) return SatU((f(A) * (kM - f(b)) + f(B) * (kM - f(a))) * k1());
    else return minM(uint64_t{A} + B);
  }

  template <int Code>
  static uint32_t colourPixel(uint32_t A, uint32_t a, uint32_t B, uint32_t b) {
    const double na = kM - f(a), nb = kM - f(b);
    if constexpr (Code == 0) return U((f(A) * f(a) + ((f(B) * k1()) * na) * f(b)) * k1());
    else if constexpr (Code == 1) return U(((f(A) * k2()) * f(a)) * f(b));
    else if constexpr (Code == 2) return U(((f(A) * k2()) * f(a)) * nb);
    else if constexpr (Code == 3) return U(((f(A) * f(a) + f(B) * na) * f(b)) * k2());
    else if constexpr (Code == 4) return U((f(A) * (f(a) * nb) + f(B) * (na * f(b))) * k2());
    else return colourCommon<Code>(A, a, B, b);
  }

  template <int Code>
  static void pixel(const uint32_t* A, const uint32_t* B, uint32_t* D) {
    const uint32_t a = A[3], b = B[3];
    uint32_t r[4];
    for (int c = 0; c < 3; ++c) r[c] = colourPixel<Code>(A[c], a, B[c], b);
    if constexpr (Code % 6 == kXor) r[3] = U((f(a) * (kM - f(b)) + (kM - f(a)) * f(b)) * k1());
    else r[3] = alphaOnly<Code % 6>(a, b);
    for (int c = 0; c < 4; ++c) D[c] = r[c];
  }

  struct Terms {
    uint32_t a, b;
    double over, in, out, ab, nab, wA, wB;
  };
  static Terms terms(uint32_t a, uint32_t b) {
    Terms k;
    k.a = a;
    k.b = b;
    const double na = kM - f(a), nb = kM - f(b);
    k.over = (na * k1()) * f(b);
    k.in = (f(a) * k2()) * f(b);
    k.out = (f(a) * k2()) * nb;
    k.ab = f(a) * f(b);
    k.nab = na * f(b);
    k.wA = nb * f(a);
    k.wB = na * f(b);
    return k;
  }
  template <int Code>
  static uint32_t constant(uint32_t A, uint32_t B, const Terms& k) {
    if constexpr (Code == 0) return U((f(A) * f(k.a) + f(B) * k.over) * k1());
    else if constexpr (Code == 1) return U(f(A) * k.in);
    else if constexpr (Code == 2) return U(f(A) * k.out);
    else if constexpr (Code == 3) return U((f(A) * k.ab + f(B) * k.nab) * k2());
    else if constexpr (Code == 4) return U((f(A) * k.wA + f(B) * k.wB) * k2());
    else return colourCommon<Code>(A, k.a, B, k.b);
  }
};

}  // namespace
}  // namespace alpha
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image;
using namespace wyq::WYQ_CODE::image::alpha;

WYQ_ALPHA_S_ENTRIES(32s, Rules32s)
WYQ_ALPHA_S_ENTRIES(32u, Rules32u)
