// Two-thirds powers dst[i] = src[i]^(2/3) = cbrt(src[i])^2, of the magnitude (the sign is ignored).
//
// x = m 2^(3q + r - B) with B = 1023 (double) or 126 (float, whose exponent is taken minus 1: 126 is a
// multiple of 3 where 127 is not), so x^(2/3) = (2^r m)^(2/3) 2^(2q - 2B/3); q = (E * 0x1556) >> 14.
//   32f LA, EP  2^(2r/3) times a polynomial in m - 1 (degree 7) or m (degree 3), single precision
//   32f HA      the grid point c_j of m's 32nd of [1, 2), t = (m - c_j)/c_j, (2^r c_j)^(2/3) in two parts
//               and a quadratic in t
//   64f         the same grid: degree 3 (EP), 6 (LA) with one table value, 7 with two parts (HA)
// Nothing overflows or underflows and nothing reports. Zeros give +0, infinities +inf, NaNs their quiet
// form (x * x); subnormals go through x 2^99 and the grid with a series of degree 4 (float) or 8 (double).
#include <stdint.h>

#include "simd/simd.h"
#include "vecmath/dispatch.h"
#include "vecmath/harness.h"
#include "vecmath/pow/cbrt.h"

WYQ_NS_BEGIN
namespace vm {
namespace {

using namespace simd;
using namespace cbrt;

enum class Level { LA, HA, EP };

// The grid reduction of a positive normal double lane: t = (m - c_j)/c_j through the exact (-m) - (-c_j),
// and the row 32 r + j and the scale 2^(2q - 682).
template <class V>
WYQ_SIMD_INLINE V reduceDouble(V x, Vec<int64_t, sizeof(V)>& row, V& scale) {
  using Q = typename Lanes<V>::U;
  using I = Vec<int64_t, sizeof(V)>;
  const Q b = as<Q>(x);
  const Q E = (b >> 52) & 0x7FFu;
  const Q q = (E * 5462u) >> 14;
  const Q j = (b >> 47) & 31u;
  row = as<I>((E - q * 3u) * 32u + j);
  scale = as<V>(((q << 21) + 0x15500000u) << 32);
  const V negm = as<V>((b & 0x000FFFFFFFFFFFFFu) | 0xBFF0000000000000u);
  const V negc = as<V>((b & 0x000FC00000000000u) | 0xBFF0400000000000u);
  return gather(kCbrtRecip, as<I>(j)) * (negm - negc);
}

// A subnormal or special element. v * v for zeros, infinities and NaNs; a subnormal through w = |v| 2^99,
// the grid with the reciprocals 1/c_j, the binomial series of (1 + u)^(2/3) and 2^-66 folded into the scale.
template <class T>
T pow2o3Rare(T v) {
  constexpr bool kF = sizeof(T) == 4;
  using U = std::conditional_t<kF, uint32_t, uint64_t>;
  const U b = bitsOf(v);
  const U mag = b & (kF ? U(0x7FFFFFFFu) : U(0x7FFFFFFFFFFFFFFFu));
  if (mag == 0 || mag >= (kF ? U(0x7F800000u) : U(0x7FF0000000000000u))) return v * v;
  const T w = __builtin_bit_cast(T, mag) * T(0x1p99);
  const U wb = bitsOf(w);
  constexpr int kMant = kF ? 23 : 52;
  const int E = static_cast<int>(wb >> kMant) - (kF ? 1 : 0);
  const int q = E / 3, r = E - 3 * q;
  const int j = static_cast<int>((wb >> (kMant - 5)) & 31);
  const T m = kF ? T(floatOf(static_cast<uint32_t>((wb & 0x007FFFFFu) | 0x3F800000u)))
                 : T(doubleOf((wb & 0x000FFFFFFFFFFFFFu) | 0x3FF0000000000000u));
  const T c = T(1) + T(2 * j + 1) / T(64);
  const T u = unfused(m - c) * (kF ? T(kThirdsInvF[j]) : T(kThirdsInvD[j]));
  const T scale = kF ? T(floatOf(static_cast<uint32_t>(2 * (q - 33) - 84 + 127) << 23))
                     : T(doubleOf(static_cast<uint64_t>(2 * (q - 33) - 682 + 1023) << 52));
  T P;
  if constexpr (kF) {
    P = ((-0.028806584f * u + 0.049382716f) * u - 0.11111111f) * u + 0.6666667f;  // -7/243 ... 2/3 rounded
  } else {
    // The binomial series of (1 + u)^(2/3): -494/59049, 208/19683, -91/6561, 14/729, -7/243, 4/81, -1/9, 2/3.
    static constexpr double c8[8] = {-0.008365933377364562, 0.010567494792460498, -0.013869836915104405,
                                     0.019204389574759947,  -0.02880658436213992, 0.04938271604938271,
                                     -0.1111111111111111,   0.6666666666666666};
    P = horner(u, c8);
  }
  const T A = (kF ? T(kPow2o3F[32 * r + j][0]) : T(kPow2o3D[32 * r + j][0])) * scale;
  const T B = (kF ? T(kPow2o3F[32 * r + j][1]) : T(kPow2o3D[32 * r + j][1])) * scale;
  return A + unfused(B + unfused(unfused(u * P) * A));
}

template <Level L>
struct Pow2o3Single {
  using T = float;
  static constexpr bool kRegisterCopy = true;
  static constexpr int kBlock = 16;
  static constexpr bool kAlignedHead = true;
  static constexpr float kFiller = 0.75f;
  template <class V>
  static V fast(V x) {
    using U = typename Lanes<V>::U;
    using I = typename Lanes<V>::Mask;
    const U b = as<U>(x);
    const U E1 = (((b >> 23) & 0xFFu) - 1u) & 0xFFu;
    const U q = (E1 * 5462u) >> 14, r = E1 - q * 3u;
    const V S = as<V>((q << 24) + 0x15800000u);
    const V m = mantissaOf(x);
    if constexpr (L == Level::HA) {
      const I j = as<I>((b >> 18) & 31u);
      const V d = as<V>((b & 0x007FFFFFu) | 0xBF800000u) - as<V>((b & 0x007E0000u) | 0xBF820000u);
      const V t = gather(kThirdsRecipF, j) * d;
      const V Q = (0.049392115f * t - 0.11111695f) * t + 0.6666667f;  // 0x3D4A4F63, 0xBDE39149, 0x3F2AAAAB
      const I row = as<I>(r * 32u) + j;
      const V Th = gather(&kPow2o3F[0][0], row * 2) * S, Tl = gather(&kPow2o3F[0][0], row * 2 + 1) * S;
      return Th + (Tl + Q * (t * Th));
    } else {
      const V T3 = select(r == 0u, splat<V>(1.0f), select(r == 1u, splat<V>(1.587401032447815f), splat<V>(2.5198421478271484f)));
      V P;
      if constexpr (L == Level::LA) {
        static constexpr float c[8] = {
            0.001006745034828782f,    // 0x3A83F4C2
            -0.0053575546480715275f,  // 0xBBAF8E6D
            0.014051021076738834f,    // 0x3C663641
            -0.02685905434191227f,    // 0xBCDC0785
            0.048960138112306595f,    // 0x3D488A6D
            -0.11106497794389725f,    // 0xBDE37609
            0.666664719581604f,       // 0x3F2AAA8A
            1.0f,
        };
        P = horner(m - 1.0f, c);
      } else {
        static constexpr float c[4] = {
            0.020969580858945847f,  // 0x3CABC866
            -0.16102907061576843f,  // 0xBE24E4CE
            0.92372727394104f,      // 0x3F6C7964
            0.21638375520706177f,   // 0x3E5D93B4
        };
        P = horner(m, c);
      }
      return (T3 * S) * P;
    }
  }
  template <class V>
  static auto special(V x, V) {
    return ~normalLanes(x);
  }
  static int32_t rare(const float* x, float* slot) {
    *slot = pow2o3Rare(ld<float>(x));
    return 0;
  }
};

template <Level L>
struct Pow2o3Double {
  using T = double;
  static constexpr bool kRegisterCopy = true;
  static constexpr int kBlock = 4;
  static constexpr bool kAlignedHead = true;
  static constexpr double kFiller = 0.75;
  template <class V>
  static V fast(V x) {
    Vec<int64_t, sizeof(V)> row;
    V S;
    const V t = reduceDouble(x, row, S);
    if constexpr (L == Level::HA) {
      static constexpr double c[7] = {
          0.010572274330113525,   // 0x3F85A6EAA3EFFAF7
          -0.013873768944592883,  // 0xBF8C69D9BF1D426F
          0.01920438846475599,    // 0x3F93AA50B1954E55
          -0.028806583804519968,  // 0xBF9D7F791D664B46
          0.049382716049477096,   // 0x3FA948B0FCD71F02
          -0.11111111111113359,   // 0xBFBC71C71C71CD70
          0.6666666666666666,     // 0x3FE5555555555555
      };
      V HL[2];  // the power's two parts: one load per lane instead of two gathers
      gatherRowPair(&kPow2o3D[0][0], row * 2, HL);
      const V Th = HL[0] * S, Tl = HL[1] * S;
      return Th + (Tl + horner(t, c) * (t * Th));
    } else {
      static constexpr double la[6] = {
          -0.01387505158019738,    // 0xBF8C6A85E62359AB
          0.019208238753083626,    // 0x3F93AB53150873BC
          -0.028806583394654414,   // 0xBF9D7F79165BAFAF
          0.049382715723719196,    // 0x3FA948B0FA0AC59D
          -0.11111111111116091,    // 0xBFBC71C71C71D521
          0.6666666666666666,      // 0x3FE5555555555555
      };
      static constexpr double ep[3] = {0.04938271604938271, -0.1111111111111111, 0.6666666666666666};
      const V A = gather(&kPow2o3D[0][0], row * 2) * S;
      return A + (L == Level::LA ? horner(t, la) : horner(t, ep)) * (t * A);
    }
  }
  template <class V>
  static auto special(V x, V) {
    const V a = absBits(x);
    return ~((a >= splat<V>(0x1p-1022)) & (a <= splat<V>(0x1.fffffffffffffp+1023)));
  }
  static int32_t rare(const double* x, double* slot) {
    *slot = pow2o3Rare(ld<double>(x));
    return 0;
  }
};

template <class F>
StatusCode pow2o3(const ErrorSink& sink, const char* name, const typename F::T* s, typename F::T* d, int32_t n) {
  return runMaskedUnary<LaneKernel<F>>(sink, name, s, d, n);
}

}  // namespace
}  // namespace vm

StatusCode own_wyqs_sPow2o3_R2LAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::pow2o3<vm::Pow2o3Single<vm::Level::LA>>(k, "Pow2o3 32f LA", s, d, n);
}
StatusCode own_wyqs_sPow2o3_R2HAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::pow2o3<vm::Pow2o3Single<vm::Level::HA>>(k, "Pow2o3 32f HA", s, d, n);
}
StatusCode own_wyqs_sPow2o3_R2EPnnn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::pow2o3<vm::Pow2o3Single<vm::Level::EP>>(k, "Pow2o3 32f EP", s, d, n);
}
StatusCode own_wyqs_dPow2o3_R2LAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::pow2o3<vm::Pow2o3Double<vm::Level::LA>>(k, "Pow2o3 64f LA", s, d, n);
}
StatusCode own_wyqs_dPow2o3_R2HAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::pow2o3<vm::Pow2o3Double<vm::Level::HA>>(k, "Pow2o3 64f HA", s, d, n);
}
StatusCode own_wyqs_dPow2o3_R2EPnnn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::pow2o3<vm::Pow2o3Double<vm::Level::EP>>(k, "Pow2o3 64f EP", s, d, n);
}

WYQ_NS_END

WYQ_VM_EXPORT(sPow2o3)
WYQ_VM_EXPORT(dPow2o3)
