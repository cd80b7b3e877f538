// What the inverse error-function kernels share (ErfInv, ErfcInv, CdfNormInv).
//
// The central method: z = min(x, 2 - x) for erfcinv (x = 2p for cdfnorminv, q = 1 - |x| for erfinv) picks
// one row of an interval table from its exponent and leading fraction bits, a polynomial in the offset w
// of z from the interval centre gives F = erfcinv(z)/(z - 1), and the result is (x - 1) F. The row and
// w come from integer operations on the bit pattern; no logarithm, root or division is evaluated there.
// The far tails below the tables (x < 2^-53, p < 2^-54 in double precision; every single-precision p
// below 2^-25) go to the scalar routines dErfcInv_Tail and dCdfNormInv_Tail.
#ifndef WYQ_VECMATH_ERF_ERFINV_COMMON_H
#define WYQ_VECMATH_ERF_ERFINV_COMMON_H

#include <stdint.h>

#include "simd/simd.h"
#include "vecmath/harness.h"

WYQ_NS_BEGIN
namespace vm {
namespace erfinv {

#include "vecmath/erf/cdfnorminv_tables.h"
#include "vecmath/erf/erfcinv_tables.h"

enum class Level { LA, HA, EP };

using simd::Lanes;

// The value with the low bits of its pattern cleared: head27 for doubles (26 significant bits, so the
// product of two heads is exact), head12 for floats (12 significant bits).
template <class V>
inline V headOf(V v) {
  using U = typename Lanes<V>::U;
  using E = typename Lanes<U>::T;
  constexpr E kMask = sizeof(E) == 8 ? static_cast<E>(0xFFFFFFFFF8000000ull) : static_cast<E>(0xFFFFF000u);
  return reinterpret_cast<V>(reinterpret_cast<U>(v) & kMask);
}

template <class V>
inline typename Lanes<V>::U bitsOf(V v) {
  return reinterpret_cast<typename Lanes<V>::U>(v);
}
template <class V, class U>
inline V valueOf(U u) {
  return reinterpret_cast<V>(u);
}

// ---- double rows: the layout of one table -------------------------------------------------------------------

// Row index (a signed lane) of z in (0, 1] for the quarter-binade tables (0xFFB - (hi(z) >> 18)) and the
// sixteenth-binade ones (0x3FEF - (hi(z) >> 16)); w its offset from the row centre in units of the binade.
template <Level L, class V>
inline void rowOfDouble(V z, typename Lanes<V>::Mask& row, V& w) {
  using M = typename Lanes<V>::Mask;
  const auto b = bitsOf(z);
  if constexpr (L == Level::EP) {
    row = 0x3FEF - reinterpret_cast<M>(b >> 48);
    w = valueOf<V>((b & 0x0000FFFFFFFFFFFFull) | 0x3FF0000000000000ull) - 1.03125;
  } else {
    row = 0xFFB - reinterpret_cast<M>(b >> 50);
    w = valueOf<V>((b & 0x0003FFFFFFFFFFFFull) | 0x3FF0000000000000ull) - 1.125;
  }
}

// The same for floats: eighths (0x3FF - (bits >> 20)) or sixteenths (0x7FF - (bits >> 19)) of a binade;
// Base is 0x3FF / 0x7FF for the tables with rows for [1, 2) (ErfcInv, ErfInv), 8 / 16 less without.
template <Level L, int Base, class V>
inline void rowOfFloat(V z, typename Lanes<V>::Mask& row, V& w) {
  using M = typename Lanes<V>::Mask;
  const auto b = bitsOf(z);
  if constexpr (L == Level::EP) {
    row = Base - reinterpret_cast<M>(b >> 19);
    w = valueOf<V>((b & 0x0007FFFFu) | 0x3F800000u) - 1.03125f;
  } else {
    row = Base - reinterpret_cast<M>(b >> 20);
    w = valueOf<V>((b & 0x000FFFFFu) | 0x3F800000u) - 1.0625f;
  }
}

// Coefficient i of each lane's row of a table of rows of N values.
template <int N, class T, class M>
inline auto coefOf(const T* table, M row, int i) {
  return simd::gather(table + i, row * N);
}

// Horner's rule from c[Hi] down to c[Lo]: P = c[Hi]; P = P w + c[i].
template <int N, int Hi, int Lo, class T, class V, class M>
inline V horner(const T* table, M row, V w) {
  V p = coefOf<N>(table, row, Hi);
  for (int i = Hi - 1; i >= Lo; --i) p = p * w + coefOf<N>(table, row, i);
  return p;
}

// y = u F(w) for the (x - 1) form of ErfcInv and CdfNormInv, at each level of the double tables; x is the
// argument of erfcinv (2p for cdfnorminv), u = x - 1.
template <Level L, class V, class M>
inline V centralDouble(const double* table, M row, V w, V x, V u) {
  if constexpr (L == Level::LA) {
    return u * horner<12, 11, 0>(table, row, w);
  } else if constexpr (L == Level::EP) {
    return u * horner<4, 3, 0>(table, row, w);
  } else {
    const V h = headOf(u);
    const V l = x - (1.0 + h);
    const V P = horner<17, 14, 0>(table, row, w);
    const V wh = headOf(w), wl = w - wh;
    const V c15 = coefOf<17>(table, row, 15), c16 = coefOf<17>(table, row, 16);
    const V a = c16 * wh;
    const V S = c15 + a;
    const V Sh = headOf(S);
    const V Sl = c16 * wl + (a + (c15 - Sh));
    return h * Sh + (Sh * l + u * (P + Sl));
  }
}

// The same for floats (rows of 8, 4 and 2 values).
template <Level L, class V, class M>
inline V centralFloat(const float* table, M row, V w, V x, V u) {
  if constexpr (L == Level::LA) {
    return u * horner<4, 3, 0>(table, row, w);
  } else if constexpr (L == Level::EP) {
    return u * (coefOf<2>(table, row, 0) + coefOf<2>(table, row, 1) * w);
  } else {
    const V h = headOf(u);
    const V l = x - (1.0f + h);
    const V P = horner<8, 5, 0>(table, row, w);
    const V wh = headOf(w), wl = w - wh;
    const V c6 = coefOf<8>(table, row, 6), c7 = coefOf<8>(table, row, 7);
    const V A = c7 * wh, Bw = c7 * wl;
    const V S = ((Bw + P) + A) + c6;
    const V Sh = headOf(S);
    const V Sl = (Bw + P) + (A + (c6 - Sh));
    return ((l * Sh) + (u * Sl)) + h * Sh;
  }
}

// ---- the central range of ErfcInv (Cdf false) and CdfNormInv (Cdf true) ------------------------------------

// Double lanes: x = p (2p), u = x - 1, z = min(x, 2 - x) (the test on p < 0.5, respectively x < 1), and
// y = u F(z). Lanes outside the central range (2^-53 <= x < 2, respectively 2^-54 <= p < 1) read row 0,
// and their results are replaced; x = 1 (p = 0.5) reads row 0 at w = 0, so y = +-0 from u = +0.
template <Level L, bool Cdf, class V>
inline V centralErfcDouble(const double* table, V p) {
  using M = typename Lanes<V>::Mask;
  const V x = Cdf ? p + p : p;
  const V u = x - 1.0;
  const M below = Cdf ? (p < 0.5) : (x < 1.0);
  const V z = simd::select(below, x, 2.0 - x);
  M row;
  V w;
  rowOfDouble<L>(z, row, w);
  const M one = Cdf ? (p == 0.5) : (x == 1.0);
  const M central = Cdf ? ((p >= 0x1p-54) & (p < 1.0)) : ((x >= 0x1p-53) & (x < 2.0));
  row = row & (central & ~one);
  w = simd::select(one, simd::zero<V>(), w);
  return centralDouble<L>(table, row, w, x, u);
}
template <bool Cdf, class V>
inline typename Lanes<V>::Mask outsideDouble(V p) {
  return Cdf ? ~((p >= 0x1p-54) & (p < 1.0)) : ~((p >= 0x1p-53) & (p < 2.0));
}

// Float lanes: central when 2^-24 < x < 2 (ErfcInv) or 2^-25 <= p < 1 (CdfNormInv), as signed patterns.
// The ErfcInv tables keep zero rows for [1, 2): x = 1 reads the last of them and gives +0; CdfNormInv's
// p = 0.5 reads row 0 at w = 0.
template <bool Cdf, class V>
inline typename Lanes<V>::Mask centralFloatMask(V p) {
  using M = typename Lanes<V>::Mask;
  const M b = reinterpret_cast<M>(p);
  return Cdf ? ((b >= 0x33000000) & (b < 0x3F800000)) : ((b > 0x33800000) & (b < 0x40000000));
}
template <Level L, bool Cdf, class V>
inline V centralErfcFloat(const float* table, V p) {
  using M = typename Lanes<V>::Mask;
  const V x = Cdf ? p + p : p;
  const V u = x - 1.0f;
  const M bp = reinterpret_cast<M>(p);
  const M below = Cdf ? (bp < 0x3F000000) : (bp < 0x3F800000);
  const V z = simd::select(below, x, 2.0f - x);
  constexpr int kBase = (L == Level::EP ? 0x7FF : 0x3FF) - (Cdf ? (L == Level::EP ? 16 : 8) : 0);
  M row;
  V w;
  rowOfFloat<L, kBase>(z, row, w);
  const M central = centralFloatMask<Cdf>(p);
  if constexpr (Cdf) {
    const M one = p == 0.5f;
    row = row & (central & ~one);
    w = simd::select(one, simd::zero<V>(), w);
  } else {
    row = row & central;
  }
  return centralFloat<L>(table, row, w, x, u);
}

// ---- the far tails (scalar, double) ---------------------------------------------------------------------------

// erfcinv(x) for 2^-1074 <= x < e^-16 (about 1.1253517e-7); within one unit in the last place.
double dErfcInv_Tail(double x);
// cdfnorminv(p) for 2^-1074 <= p < e^-16 / 2; within two units in the last place. Negative.
double dCdfNormInv_Tail(double p);

// ---- scalar helpers of the special lanes ----------------------------------------------------------------------

inline double infD() { return __builtin_inf(); }
inline float infF() { return __builtin_inff(); }
inline double defaultNaND() { return simd::doubleOf(0xFFF8000000000000ull); }
inline float defaultNaNF() { return simd::floatOf(0xFFC00000u); }
// x x, kept from the optimiser: a NaN comes back quiet with its payload and sign.
template <class T>
inline T quieted(T x) {
  x = simd::unfused(x);
  return x * x;
}

// A float widened to double from its bit pattern, exact whatever the caller's denormals-are-zero mode
// (the conversion instruction would read a subnormal as zero under it). For finite floats.
inline double widenExact(float x) {
  const uint32_t b = simd::bitsOf(x);
  if ((b & 0x7F800000u) != 0) return static_cast<double>(x);
  const double m = static_cast<double>(static_cast<int32_t>(b & 0x007FFFFFu)) * 0x1p-149;
  return (b >> 31) ? -m : m;
}

// The per-element fallback of the double ErfcInv (Cdf false) and CdfNormInv (Cdf true) kernels, for an
// element outside the central range: from its upper word and a sticky bit of its lower word. The far tail
// (0 < x < 2^-53, respectively 0 < p < 2^-54), the poles (18), NaN (quiet, no code) and the domain (19).
template <bool Cdf>
inline int32_t doubleSpecial(const double* px, double* slot) {
  const uint64_t b = simd::bitsOf(*px);
  const uint32_t hx = static_cast<uint32_t>(b >> 32);
  const uint32_t s = static_cast<uint32_t>(b) != 0 ? 1u : 0u;
  const uint32_t q = hx | s;
  constexpr uint32_t kOpen = Cdf ? 0x3FEFFFFFu : 0x3FFFFFFFu;  // 0 < v < 1, respectively 0 < v < 2
  constexpr uint32_t kPole = Cdf ? 0x3FF00000u : 0x40000000u;  // p = 1, respectively x = 2
  if (q - 1u < kOpen) {
    *slot = Cdf ? dCdfNormInv_Tail(*px) : dErfcInv_Tail(*px);
    return 0;
  }
  const uint32_t a = (hx & 0x7FFFFFFFu) | s;
  if (a == 0) {
    *slot = Cdf ? -infD() : infD();
    return StatusCode(WarnSingularity);
  }
  if (q == kPole) {
    *slot = Cdf ? infD() : -infD();
    return StatusCode(WarnSingularity);
  }
  if (a > 0x7FF00000u) {
    *slot = quieted(*px);
    return 0;
  }
  *slot = defaultNaND();
  return StatusCode(WarnDomain);
}

// ---- the kernels of ErfcInv (Cdf false) and CdfNormInv (Cdf true) -----------------------------------------

template <Level L, bool Cdf>
constexpr const double* doubleTableOf() {
  if constexpr (Cdf) {
    return L == Level::HA ? &dCdfNormInv_HA_Table[0][0] : L == Level::LA ? &dCdfNormInv_LA_Table[0][0] : &dCdfNormInv_EP_Table[0][0];
  } else {
    return L == Level::HA ? &dErfcInv_HA_Table[0][0] : L == Level::LA ? &dErfcInv_LA_Table[0][0] : &dErfcInv_EP_Table[0][0];
  }
}
template <Level L, bool Cdf>
constexpr const float* floatTableOf() {
  if constexpr (Cdf) {
    return L == Level::HA ? &sCdfNormInv_HA_Table[0][0] : L == Level::LA ? &sCdfNormInv_LA_Table[0][0] : &sCdfNormInv_EP_Table[0][0];
  } else {
    return L == Level::HA ? &sErfcInv_HA_Table[0][0] : L == Level::LA ? &sErfcInv_LA_Table[0][0] : &sErfcInv_EP_Table[0][0];
  }
}

// The double kernels' formula (LaneKernel): the central range in blocks of four, every other lane through
// the per-element rules.
template <Level L, bool Cdf>
struct InverseDouble {
  using T = double;
  static constexpr int kBlock = 4;
  static constexpr bool kAlignedHead = false;
  static constexpr double kFiller = 0.75;
  template <class V>
  static V fast(V x) {
    return centralErfcDouble<L, Cdf>(doubleTableOf<L, Cdf>(), x);
  }
  template <class V>
  static auto special(V x, V) {
    return outsideDouble<Cdf>(x);
  }
  static int32_t rare(const double* x, double* slot) { return doubleSpecial<Cdf>(x, slot); }
};

// The float kernels' formula: blocks of eight, the lanes outside the central range through Rare.
template <Level L, bool Cdf, int32_t (*Rare)(const float*, float*)>
struct InverseFloat {
  using T = float;
  static constexpr int kBlock = 8;
  static constexpr bool kAlignedHead = !Cdf;
  static constexpr float kFiller = 0.75f;
  template <class V>
  static V fast(V x) {
    return centralErfcFloat<L, Cdf>(floatTableOf<L, Cdf>(), x);
  }
  template <class V>
  static auto special(V x, V) {
    return ~centralFloatMask<Cdf>(x);
  }
  static int32_t rare(const float* x, float* slot) { return Rare(x, slot); }
};

}  // namespace erfinv
}  // namespace vm
WYQ_NS_END

#endif
