// Complex exponent of 32fc elements, dst[i] = e^x (cos y + i sin y) for src[i] = x + iy.
//
// Both kernels take sin y and cos y from one reduction of |y| by the nearest multiple of pi (found in
// single precision, the remainder formed in double against pi in two parts) and one odd polynomial in
// double on |u| <= pi/2, the cosine as the sine of the remainder less pi/2 with the signs put back by
// exclusive or.
//
//   HA (A24)       e^x in double: 2^(j/1024) T0 times a cubic whose constant term is 1/T0, so that the
//                  table value needs no further scaling; the products in double, each part rounded once to
//                  single.
//   LA (A21, A11)  e^x in single: 2^(j/128) as {H, L} and r + r^2/2, the scale 2^M built in the exponent
//                  field; cos y and sin y rounded to single and the products formed in single.
//
// Lanes with |x| > 87.33654022216797 (infinities and NaN included), |y| > 10000 or y NaN are exceptional
// in both kernels: they get cexp::cexpfScalar of the element (a signalling NaN made quiet first), and one
// whose parts are finite and non-zero and whose result has an infinite part reports WarnOverflow. (HA
// shares the limit although its double e^x stays finite to 709.78: an element with 88.72 < x < 708.4
// would otherwise narrow to an infinite part without the report.) Environment: x87 masks; MXCSR with every
// exception masked, rounding to nearest, no FZ or DAZ, its flags cleared on return.
#include <stdint.h>

#include "simd/even_odd_halves.h"
#include "simd/simd.h"
#include "vecmath/cfunc/exp_rare.h"
#include "vecmath/cfunc/exp_tables.h"
#include "vecmath/dispatch.h"
#include "vecmath/harness.h"
#include "vecmath/trig/sin_cos_double.h"

WYQ_NS_BEGIN
namespace vm {
namespace {

using namespace simd;

using U = Vec<uint32_t, sizeof(VF)>;
using I = Vec<int32_t, sizeof(VF)>;
using Q = QOf<VD>;

// Both floats of the {H, L} rows at the row indices bits & 127 (one 8-byte load per lane and a transpose, in
// place of a gather per field; the gather instruction is slow on some processors and missing below AVX2).
// The lanes pass through memory to scalar loads, the mask taken there: one store and a load per lane in place
// of the vector mask and an extraction per lane, whose transfers out of the vector unit compete with the
// formula's own operations (the barrier keeps the compiler from turning the reloads back into extractions).
// In 32-byte registers the rows of lanes 0, 1, 4, 5 go to a and those of 2, 3, 6, 7 to b, so that each
// field is one shuffle within the 16-byte halves.
template <class V>
inline void pairRows(const uint32_t (*table)[2], Vec<uint32_t, sizeof(V)> bits, V& H, V& Lo) {
  using P = Vec<double, sizeof(V)>;  // rows of two floats
  constexpr int kN = Lanes<V>::kN;
  alignas(32) uint32_t j[kN];
  store(j, bits);
  memoryBarrier();
  P a, b;
  if constexpr (kN == 8) {
    constexpr int kA[4] = {0, 1, 4, 5}, kB[4] = {2, 3, 6, 7};
    for (int i = 0; i < 4; ++i) {
      __builtin_memcpy(&a[i], table[j[kA[i]] & 127u], 8);
      __builtin_memcpy(&b[i], table[j[kB[i]] & 127u], 8);
    }
    const V af = as<V>(a), bf = as<V>(b);
    H = __builtin_shufflevector(af, bf, 0, 2, 8, 10, 4, 6, 12, 14);
    Lo = __builtin_shufflevector(af, bf, 1, 3, 9, 11, 5, 7, 13, 15);
  } else {
    for (int i = 0; i < 2; ++i) {
      __builtin_memcpy(&a[i], table[j[i] & 127u], 8);
      __builtin_memcpy(&b[i], table[j[i + 2] & 127u], 8);
    }
    const V af = as<V>(a), bf = as<V>(b);
    H = __builtin_shufflevector(af, bf, 0, 2, 4, 6);
    Lo = __builtin_shufflevector(af, bf, 1, 3, 5, 7);
  }
}

// P(u) = u + u^3 (s1 + s2 u^2 + s3 u^4 + s4 u^6) ~ sin u on |u| <= pi/2, in this order.
inline VD sinPoly(VD u) {
  const VD u2 = u * u;
  return u + (u2 * (((0x1.5dbdf0e4c7deep-19 * u2 + -0x1.9f6ffeea73463p-13) * u2 + 0x1.110ed3804ca96p-7) * u2 +
                    -0x1.55554bc836587p-3)) * u;
}

// The reduction of sin and cos of the widened |y| lanes v, with wd the widened shifted sum 1.5 2^23 + N of the
// nearest multiple N of pi to |y| (0 <= N < 2^22 wherever the lane is kept: |y| <= 10000). Both widenings are
// exact, so n = wd - 1.5 2^23 is N itself. r and t are the polynomials' arguments.
struct SinCosArgs {
  VD r, t;
};
WYQ_SIMD_INLINE SinCosArgs sinCosArgs(VD v, VD wd) {
  const VD n = wd - 0x1.8p23;
  SinCosArgs h;
  h.r = (v - n * 0x1.921fb54440000p+1) - n * 0x1.68c234c4c6629p-38;
  h.t = h.r - xorBits(splat<VD>(0x1.921fb54442d18p+0), signOf(h.r));
  return h;
}
// sin v and cos v up to the sign (-1)^n, which the caller puts on the single results (rounding to nearest
// and the products by e^x are symmetric in the sign, so a sign flipped before or after them is the same
// bits; no NaN reaches here). cos v = (-1)^n sin(pi/2 - r) = -sign(r) (-1)^n P(r - copysign(pi/2, r));
// r = +0 gives 1.
WYQ_SIMD_INLINE void sinCosHalf(const SinCosArgs& h, VD& s, VD& c) {
  s = sinPoly(h.r);
  c = xorBits(sinPoly(h.t), signOf(h.r) ^ 0x8000000000000000u);
}

template <bool High>
struct CExp {
  using T = Wyq32fc;
  using V = VF;
  static constexpr int kN = Lanes<V>::kN;
  static constexpr int kBlock = 4 < kN ? kN : 4;
  static constexpr int kInputs = 1;
  static constexpr bool kAlignedHead = false;
  static constexpr T kFiller = {0.5f, 0.5f};

  // A group's formula in two halves: begin takes the reductions and e^x, end the sine polynomials and the
  // products. The pipelined runs put the next group's begin before this one's end; the operations and their
  // order within each lane are the same either way.
  struct Begun {
    SinCosArgs lo, hi;
    // The sign bits of the single sine and cosine: (-1)^n, the parity of N being the last significand bit of
    // w, and the sine's the sign of y besides.
    U sinSign, cosSign;
    VD El, Eh;  // HA: e^x of the low and the high lanes
    V E;        // LA: e^x
  };
  WYQ_SIMD_INLINE static Begun begin(V x, V y) {
    Begun b;
    // The multiple of pi in single precision (the nearest integer to |y|/pi in the low bits of w); the rest
    // in double from y and w widened.
    // In 32-byte registers |y| is widened once rather than y widened and each half's sign cleared, and the
    // sign of y is y ^ |y| (the widening is exact, so the bits are the same); in 16-byte ones that order
    // measured slower and the halves' signs are cleared.
    const V ay = absBits(y);
    const V w = ay * 0x1.45f306p-2f + 0x1.8p23f;
    VD wl, wh, vl, vh;
    widen(w, wl, wh);
    constexpr bool kWide = sizeof(V) == 32;
    if constexpr (kWide) {
      widen(ay, vl, vh);
    } else {
      widen(y, vl, vh);
      vl = absBits(vl);
      vh = absBits(vh);
    }
    b.lo = sinCosArgs(vl, wl);
    b.hi = sinCosArgs(vh, wh);
    b.cosSign = as<U>(w) << 31;
    b.sinSign = b.cosSign ^ (kWide ? as<U>(y) ^ as<U>(ay) : as<U>(y) & 0x80000000u);
    if (High) {
      VD xl, xh;
      widen(x, xl, xh);
      auto e = [](VD xd) {
        const VD wd = xd * 0x1.71547652b82fep+10 + 0x1.8p52;  // 1024/ln 2
        const Q Nq = as<Q>(wd) - as<Q>(splat<VD>(0x1.8p52));
        const VD nd = wd - 0x1.8p52;
        const Q j = Nq & 1023u;
        const VD r = (xd - nd * 0x1.62e42fec00000p-11) - nd * 0x1.d1cf79abc9e3bp-42;
        VD Tj;  // lane by lane: see pairRows
        for (int i = 0; i < Lanes<VD>::kN; ++i) __builtin_memcpy(&Tj[i], &kCexpT1024[j[i]], 8);
        const VD E = Tj * (((r + 0x1.8000002503ecdp+1) * r + 0x1.7fffffe3ca7b0p+2) * r + 0x1.7fffffe3ca7afp+2);
        return as<VD>(as<Q>(E) + ((Nq - j) << 42));  // + M 2^52, N = 1024 M + j
      };
      b.El = e(xl);
      b.Eh = e(xh);
    } else {
      const V wx = (x * 0x1.715476p+7f) + 0x1.8p23f;  // 128/ln 2
      const U bits = as<U>(wx);
      // The row j = (bits - 0x4B400000) & 127 = bits & 127 (the constant's low seven bits are zero), taken in
      // pairRows.
      const V nx = wx - 0x1.8p23f;
      const V r = (x - nx * 0x1.63p-8f) - nx * -0x1.bd0106p-20f;
      const V p = r + (r * r) * 0.5f;
      V H, Lo;
      pairRows(kCexpHL128, bits, H, Lo);
      const V E1 = H + (Lo + H * p);
      const V scale = as<V>(((bits + 0x3F80u) << 16) & 0x7F800000u);  // 2^M, M = floor(N/128)
      b.E = E1 * scale;
    }
    return b;
  }
  WYQ_SIMD_INLINE static void end(const Begun& b, V& re, V& im) {
    VD sinL, cosL, sinH, cosH;
    sinCosHalf(b.lo, sinL, cosL);
    sinCosHalf(b.hi, sinH, cosH);
    if (High) {
      re = narrow(b.El * cosL, b.Eh * cosH);
      im = narrow(b.El * sinL, b.Eh * sinH);
    } else {
      re = b.E * narrow(cosL, cosH);
      im = b.E * narrow(sinL, sinH);
    }
    re = as<V>(as<U>(re) ^ b.cosSign);
    im = as<V>(as<U>(im) ^ b.sinSign);
  }
  WYQ_SIMD_INLINE static void lanes(V x, V y, V& re, V& im) { end(begin(x, y), re, im); }

  // The exceptional lanes, from the inputs alone.
  static uint32_t rareBits(V x, V y) {
    return signBits(~(absBits(y) <= 10000.0f) | (as<I>(absBits(x)) > 0x42AEAC4F));
  }

  static uint32_t computeMasked(const T* a, const T*, T* out) {
    uint32_t m = 0;
    for (int g = 0; g < kBlock / kN; ++g) {
      V x, y, re, im;
      deinterleave(&a[g * kN].re, x, y);
      lanes(x, y, re, im);
      m |= rareBits(x, y) << (g * kN);
      interleaveStore(&out[g * kN].re, re, im);
    }
    return m;
  }

  // Whole groups with no exceptional lane (tested from the inputs first) are computed in registers and
  // stored straight to the destination, the lanes as computeMasked computes them, in runs that overlap
  // consecutive groups: the reductions and e^x of one group go before the polynomials of the group before
  // it, so that the two long chains run side by side instead of one filling the scheduler with operations
  // waiting on its own results. (In 32-byte builds the buffered path's 64-byte block copy also reads back
  // in 16-byte pieces what was just stored in 32, which cannot be forwarded.)
  static constexpr bool kDirect = true;
  static constexpr bool kPipelined = true;
  struct Started {
    Begun b[kBlock / kN];
  };
  //
  // These runs take a register's parts in the order evenOddInHalves leaves them (in 32-byte registers
  // elements 0 1 4 5 2 3 6 7) and store them back through its inverse: the formula is lane by lane, so the
  // order is free, and two whole loads and two in-lane shuffles replace the half loads and inserts of
  // deinterleave (and the stores' lane-crossing moves), on the vector unit that bounds the loop.
  WYQ_SIMD_INLINE static void loadParts(const T* a, V& x, V& y) {
    const float* p = &a->re;
    evenOddInHalves(load<V>(p), load<V>(p + kN), x, y);
  }
  WYQ_SIMD_INLINE static void storeParts(T* d, V re, V im) {
    float* p = &d->re;
    V lo, hi;
    mergeEvenOddInHalves(re, im, lo, hi);
    store(p, lo);
    store(p + kN, hi);
  }
  WYQ_SIMD_INLINE static bool passes(const T* a) {
    uint32_t m = 0;
    for (int g = 0; g < kBlock / kN; ++g) {
      V x, y;
      loadParts(a + g * kN, x, y);
      m |= rareBits(x, y);
    }
    return m == 0;
  }
  WYQ_SIMD_INLINE static int64_t pipelinedRun(const T* a, T* d, int64_t i, int64_t len) {
    return pipelineGroups<kBlock>(
        i, len, [a](int64_t at) __attribute__((always_inline)) { return passes(a + at); },
        [a](int64_t at) __attribute__((always_inline)) {
          Started s;
          for (int g = 0; g < kBlock / kN; ++g) {
            V x, y;
            loadParts(a + at + g * kN, x, y);
            s.b[g] = begin(x, y);
          }
          return s;
        },
        [d](const Started& s, int64_t at) __attribute__((always_inline)) {
          for (int g = 0; g < kBlock / kN; ++g) {
            V re, im;
            end(s.b[g], re, im);
            storeParts(d + at + g * kN, re, im);
          }
        });
  }

  static int32_t rare(const T* a, const T*, T* slot) {
    // x * 1 and y * 1 quiet a signalling NaN before the classification.
    const float x = unfused(a->re) * unfused(1.0f), y = unfused(a->im) * unfused(1.0f);
    *slot = cexp::cexpfScalar(x, y);
    auto ordinary = [](float v) {
      uint32_t b;
      __builtin_memcpy(&b, &v, 4);
      b &= 0x7FFFFFFFu;
      return b != 0 && b < 0x7F800000u;
    };
    auto infinite = [](float v) {
      uint32_t b;
      __builtin_memcpy(&b, &v, 4);
      return (b & 0x7FFFFFFFu) == 0x7F800000u;
    };
    const bool armed = ordinary(x) && ordinary(y);
    return armed && (infinite(slot->re) || infinite(slot->im)) ? static_cast<int32_t>(WarnOverflow) : 0;
  }
};

}  // namespace
}  // namespace vm

StatusCode own_wyqs_cExp_R2LAynn(const vm::ErrorSink& k, const Wyq32fc* s, Wyq32fc* d, int32_t n) {
  return vm::runMaskedUnary<vm::CExp<false>, vm::EnvStandard>(k, "Exp 32fc LA", s, d, n);
}
StatusCode own_wyqs_cExp_R2HAynn(const vm::ErrorSink& k, const Wyq32fc* s, Wyq32fc* d, int32_t n) {
  return vm::runMaskedUnary<vm::CExp<true>, vm::EnvStandard>(k, "Exp 32fc HA", s, d, n);
}

WYQ_NS_END

WYQ_VM_EXPORT(cExp)
