// Exact integer quotients: R(n * 2^-sf / d) saturated, with R toward zero, to nearest with ties to even
// or to nearest with ties away from zero, for every integer division of the library.
//
// Two engines give the same values:
//   - quotientMag: 64-bit integer arithmetic on magnitudes (n up to 2^63), every scale factor. The floor
//     and the remainder decide the rounding, so no precision question arises.
//   - quotientLanes: single-precision lanes for the 8- and 16-bit rows, on the signed values themselves.
//     N = n * 2^k and D = d * 2^s (k = -sf or s = sf, whichever is positive) are exact floats, and
//     x = N / D lies at least 1/(2D) from every half-integer it is not equal to (2N - (2j+1)D is a
//     non-zero integer), and at least 1/D from every integer it is not equal to. fl(x) differs from x
//     by at most ulp(x) <= |x| 2^-23 = |N| / (D 2^23) in any rounding mode, half that to nearest. So
//     while |N| < 2^23, fl(x) in round-to-nearest sits on the same side of every half-integer as x and
//     equals one only when x does (then exactly: k + 1/2 has 24 bits at most), so converting it to
//     nearest-even gives RNE(x); in any mode it sits on the same side of every integer, so truncating it
//     gives trunc(x). Half away from zero adds one step away from zero to trunc(fl(x)) where the
//     remainder fl(x) - trunc(fl(x)) (exact) reaches 1/2; with |N| < 2^22 that holds in any mode. The
//     nearest rows therefore run their lanes under round-to-nearest: they set that field for the call
//     when the caller's differs and put only the field back. lanesExact() tells the rows which scale
//     factors qualify; the others go through quotientMag.
#ifndef WYQ_SIGNAL_DIV_EXACT_H
#define WYQ_SIGNAL_DIV_EXACT_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <limits>
#include <type_traits>

#include "frame/export.h"
#include "frame/fpenv.h"
#include "simd/simd.h"
#include "wyq/wyqtypes.h"

WYQ_NS_BEGIN

namespace divx {

enum class Rnd { Zero, Near, HalfAway };

constexpr uint64_t kHuge = ~uint64_t{0};

// Whether a quotient with floor t and a fraction below (c < 0), at (c == 0) or above (c > 0) one half
// rounds up.
template <Rnd R>
inline bool roundsUp(uint64_t t, int c) {
  if constexpr (R == Rnd::Zero) {
    return false;
  } else if constexpr (R == Rnd::Near) {
    return c > 0 || (c == 0 && (t & 1) != 0);
  } else {
    return c >= 0;
  }
}

inline int halfCompare(uint64_t r, uint64_t d) {  // r < d <= 2^63, so 2r does not wrap
  const uint64_t r2 = r << 1;
  return r2 > d ? 1 : (r2 < d ? -1 : 0);
}

inline void floorDiv(uint64_t n, uint64_t d, uint64_t* t, uint64_t* r) {
  if (((n | d) >> 32) == 0) {
    const uint32_t a = static_cast<uint32_t>(n), b = static_cast<uint32_t>(d);
    *t = a / b;
    *r = a % b;
  } else {
    *t = n / d;
    *r = n % d;
  }
}

// R(n * 2^-sf / d) for 1 <= d <= 2^63 and n <= 2^63; kHuge for any value of 2^64 - 1 or more.
template <Rnd R>
inline uint64_t quotientMag(uint64_t n, uint64_t d, int32_t sf) {
  if (n == 0) return 0;
  uint64_t t, r;
  int c;
  if (sf >= 0) {
    floorDiv(n, d, &t, &r);
    if (sf == 0) {
      c = halfCompare(r, d);
    } else if (sf > 64) {
      return 0;  // n / d <= 2^63: the quotient is at most 1/4
    } else {
      // floor(n / (d 2^s)) = floor(t / 2^s); the fraction is (low + r / d) / 2^s.
      const uint64_t low = sf == 64 ? t : t & ((uint64_t{1} << sf) - 1);
      const uint64_t half = uint64_t{1} << (sf - 1);
      t = sf == 64 ? 0 : t >> sf;
      c = low > half ? 1 : (low < half ? -1 : (r != 0 ? 1 : 0));
    }
  } else {
    const uint64_t k = static_cast<uint64_t>(-static_cast<int64_t>(sf));
    if (k < static_cast<uint64_t>(__builtin_clzll(n))) {
      floorDiv(n << k, d, &t, &r);
    } else {
      // One quotient bit per step; t reaches 2^63 within 127 steps, since n >= 1 and d <= 2^63.
      floorDiv(n, d, &t, &r);
      for (uint64_t s = 0; s < k; ++s) {
        if (t >> 63) return kHuge;
        r <<= 1;
        t <<= 1;
        if (r >= d) r -= d, t |= 1;
      }
    }
    c = halfCompare(r, d);
  }
  if (roundsUp<R>(t, c)) {
    if (t == kHuge) return kHuge;
    ++t;
  }
  return t;
}

inline uint64_t magOf(int64_t v) {
  return v < 0 ? uint64_t{0} - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
}

// The stored value of n * 2^-sf / d for d != 0.
template <class TO, Rnd R>
inline TO quotientOf(int64_t n, int64_t d, int32_t sf) {
  using L = std::numeric_limits<TO>;
  const uint64_t m = quotientMag<R>(magOf(n), magOf(d), sf);
  if ((n < 0) == (d < 0) || m == 0) return m > static_cast<uint64_t>(L::max()) ? L::max() : static_cast<TO>(m);
  if constexpr (L::is_signed) {
    const uint64_t lim = uint64_t{0} - static_cast<uint64_t>(static_cast<int64_t>(L::min()));
    return m >= lim ? L::min() : static_cast<TO>(-static_cast<int64_t>(m));
  } else {
    return 0;
  }
}

// The value a zero divisor gives: saturation by the sign of the dividend, 0 for a zero dividend.
template <class TO>
inline TO zeroDivisorValue(int64_t n) {
  using L = std::numeric_limits<TO>;
  return n > 0 ? L::max() : (n < 0 ? L::min() : TO(0));
}

// Entry answers outside a kernel's span, without dividing. Above: 0 for a non-zero divisor. Below:
// saturation by the sign of the quotient (a zero divisor counting as positive), 0 for a zero dividend.
// Both keep the zero-divisor value; returns the indicator.
template <class TD, class TN, class TO>
inline int32_t outsideSpan(const TD* div, const TN* num, TO* dst, int32_t len, bool above) {
  using L = std::numeric_limits<TO>;
  int32_t zero = 0;
  for (int32_t i = 0; i < len; ++i) {
    const int64_t n = num[i], v = div[i];
    zero |= v == 0;
    if (above)
      dst[i] = v == 0 ? zeroDivisorValue<TO>(n) : TO(0);
    else
      dst[i] = n == 0 ? TO(0) : (((n < 0) != (v < 0)) ? L::min() : L::max());
  }
  return zero;
}

// Whether quotientLanes<R> is exact for dividends up to nMax in magnitude at scale factor sf.
template <Rnd R>
inline bool lanesExact(int32_t sf, uint64_t nMax) {
  constexpr uint64_t kLimit = uint64_t{1} << (R == Rnd::HalfAway ? 22 : 23);
  if (sf >= 0) return sf <= 30 && nMax < kLimit;
  if (sf < -22) return false;
  return (nMax << -sf) < kLimit;
}

// ---- single-precision lanes ----
// Int32 lanes at the build's integer width, and float lanes of the same width to convert them to.
using VI = simd::VS32;
using VF = simd::Vec<float, sizeof(VI)>;

// R(n / (d * scale)) for int32 lanes with d != 0, inside the bounds of lanesExact (scale = 2^sf for
// sf >= 0; the dividend lanes carry 2^-sf otherwise). Near needs round-to-nearest in MXCSR.
template <Rnd R>
inline VI quotientLanes(VI n, VI d, VF scale) {
  const VF q = simd::toFloat(n) / (simd::toFloat(d) * scale);
  if constexpr (R == Rnd::Near) {
    return simd::toInt32(q);
  } else if constexpr (R == Rnd::Zero) {
    return simd::truncToInt32(q);
  } else {
    // q is finite (so the comparison raises nothing); the step is +-1 by the sign of q.
    const VI t = simd::truncToInt32(q);
    const VI away = simd::absBits(q - simd::toFloat(t)) >= 0.5f;
    return t + (away & ((simd::as<VI>(q) >> 31) | 1));
  }
}

// Groups of kCount elements as kVecs int32 lane registers: loads widen, stores saturate to the type. 8u
// groups are 16 elements at every width, 16-bit ones two registers.
// zeroLanes(n): lanes that store as the zero-divisor value of n (0, or the bound by the sign of n).
template <class T>
struct Group {
  static constexpr size_t kLanes = simd::Lanes<VI>::kN;
  static constexpr int kVecs = sizeof(T) == 1 ? static_cast<int>(16 / kLanes) : 2;
  static constexpr size_t kCount = kVecs * kLanes;
  using P = simd::Pack<VI, kVecs>;
  static VI zeroLanes(VI n) {
    if constexpr (std::is_same_v<T, Wyq16u>) return ~(n == 0) & 0x7FFFFFFF;
    // n << 8 (8u: 0 or at least 256) and n << 16 (16s: its sign, at least 2^16 in magnitude) saturate.
    else return simd::as<VI>(simd::as<simd::VU32>(n) << (8 * sizeof(T)));
  }
  static void load(const T* p, P& v) { simd::loadWiden<T>(p, v); }
  // Quotient lanes of unsigned types, and their zero-divisor lanes, are never negative.
  static void store(T* p, const P& v) { simd::storeNarrowSat<T, std::is_unsigned_v<T>>(p, v); }
};

// Operand sources of a row: a vector, or one value in every element.
template <class T>
struct VecSrc {
  const T* p;
  template <class P>
  void lanes(size_t i, P& v) const { Group<T>::load(p + i, v); }
  int64_t at(size_t i) const { return p[i]; }
};
template <class T>
struct ConstSrc {
  int64_t c;
  VI v;
  explicit ConstSrc(int64_t value) : c(value), v(simd::splat<VI>(static_cast<int32_t>(value))) {}
  template <class P>
  void lanes(size_t, P& out) const {
    for (auto& r : out.v) r = v;
  }
  int64_t at(size_t) const { return c; }
};

// The lane loop of two 16-bit vectors at scale factor 0, to nearest, under round-to-nearest: the groups of
// divRow's 16-bit loop (one 16-bit register each), with the same quotient per lane at fewer steps.
// Signed: each 16-bit lane with a zero half below it is the int32 lane v * 2^16, without a sign
// extension; the scaled pair converts exactly (|v * 2^16| <= 2^31) and its IEEE quotient is
// fl(n / d) itself. A zero divisor's lane gets 1 in its lower half instead (the divisor 1), so it divides
// n * 2^16 by 1: exact, and it converts to a value that the signed pack saturates by n's sign (0 for 0),
// the zero-divisor value. Unsigned: each lane with a zero half above it is the int32 lane v itself,
// and the quotient fl(n / d) the one the group loop forms; a zero divisor's lane divides by 1 instead
// (d - mask) and takes min(n, 2^14 - 1) in its upper half: 0 for n = 0, else a value from 2^16 to below
// 2^30 (so its rounding to single stays below 2^31) that the unsigned pack saturates to 65535, the
// zero-divisor value, and no lane divides by zero (no flag raised). Returns the elements done (whole
// groups only) and ORs zero divisors into *zero.
template <class T>
inline size_t divLanes16Near(const T* num, const T* div, T* dst, size_t len, int* zero) {
  using V16 = simd::Vec<int16_t, sizeof(VI)>;
  constexpr size_t kN = simd::Lanes<V16>::kN;
  const V16 none{};
  V16 zeros{};
  size_t i = 0;
  for (; i + kN <= len; i += kN) {
    const V16 n = simd::load<V16>(reinterpret_cast<const int16_t*>(num) + i);
    const V16 d = simd::load<V16>(reinterpret_cast<const int16_t*>(div) + i);
    const V16 zd = d == 0;
    zeros |= zd;
    if constexpr (std::is_signed_v<T>) {
      const V16 one = zd & 1;
      const VF qLo = simd::toFloat(simd::as<VI>(simd::interleaveLo(none, n))) /
                     simd::toFloat(simd::as<VI>(simd::interleaveLo(one, d)));
      const VF qHi = simd::toFloat(simd::as<VI>(simd::interleaveHi(none, n))) /
                     simd::toFloat(simd::as<VI>(simd::interleaveHi(one, d)));
      simd::store(dst + i, simd::packSatBlocks<int16_t>(simd::toInt32(qLo), simd::toInt32(qHi)));
    } else {
      using U16 = simd::Vec<uint16_t, sizeof(VI)>;
      const V16 dz = d - zd, top = zd & simd::as<V16>(simd::minOf(simd::as<U16>(n), simd::splat<U16>(0x3FFF)));
      const VF qLo = simd::toFloat(simd::as<VI>(simd::interleaveLo(n, top))) /
                     simd::toFloat(simd::as<VI>(simd::interleaveLo(dz, none)));
      const VF qHi = simd::toFloat(simd::as<VI>(simd::interleaveHi(n, top))) /
                     simd::toFloat(simd::as<VI>(simd::interleaveHi(dz, none)));
      simd::store(dst + i, simd::as<U16>(simd::packSatBlocks<uint16_t>(simd::toInt32(qLo), simd::toInt32(qHi))));
    }
  }
  *zero |= simd::byteSignBits(zeros) != 0;
  return i;
}

// Who sets MXCSR's rounding field for the lanes of a nearest row: the row itself (for its call), or its
// caller, who holds it at nearest around many rows.
enum class RowState { Own, Caller };

// dst[i] = R(n[i] * 2^-sf / d[i]) saturated, zero divisors as zeroDivisorValue; returns the indicator.
// The lanes run only where lanesExact holds for the operand types; every other element, and the tail,
// goes through quotientOf, which gives the same values.
template <Rnd R, class TN, class TD, class TO, class NS, class DS>
inline int32_t divRow(NS ns, DS ds, TO* dst, size_t len, int32_t sf, RowState state = RowState::Own) {
  static_assert(std::is_signed_v<TO> || (std::is_unsigned_v<TN> && std::is_unsigned_v<TD>),
                "unsigned results from unsigned operands, so their lanes are never negative");
  using LN = std::numeric_limits<TN>;
  const uint64_t nMax = magOf(LN::min()) > static_cast<uint64_t>(LN::max()) ? magOf(LN::min())
                                                                            : static_cast<uint64_t>(LN::max());
  size_t i = 0;
  int zero = 0;
  if (len >= 16 && lanesExact<R>(sf, nMax)) {
    const int k = sf < 0 ? -sf : 0;
    float scalef = 1.0f;
    for (int32_t s = 0; s < sf; ++s) scalef *= 2.0f;
    const VF scale = simd::splat<VF>(scalef);
    const FpEnvGuard rounding =
        R == Rnd::Near && state == RowState::Own ? FpEnvGuard::roundingMerged(0) : FpEnvGuard::untouched();
    using G = Group<TO>;
    if constexpr (R == Rnd::Near && (std::is_same_v<TO, Wyq16s> || std::is_same_v<TO, Wyq16u>) &&
                  std::is_same_v<NS, VecSrc<TO>> && std::is_same_v<DS, VecSrc<TO>>) {
      static_assert(G::kCount == simd::Lanes<simd::Vec<int16_t, sizeof(VI)>>::kN, "the same groups");
      if (sf == 0) i = divLanes16Near(ns.p, ds.p, dst, len, &zero);
    }
    // The zero-divisor lanes gather in unsigned lanes: GCC reads an OR of comparison results as a select.
    simd::VU32 zeros{};
    for (; i + G::kCount <= len; i += G::kCount) {
      typename G::P n, d, q;
      ns.lanes(i, n);
      ds.lanes(i, d);
      for (int v = 0; v < G::kVecs; ++v) {
        const VI zd = d.v[v] == 0;
        zeros |= simd::as<simd::VU32>(zd);
        // A zero divisor divides by 1; its lane takes the zero-divisor value. N = n * 2^k (k <= 22, exact).
        const VI N = simd::as<VI>(simd::as<simd::VU32>(n.v[v]) << k);
        q.v[v] = simd::select(zd, G::zeroLanes(n.v[v]), quotientLanes<R>(N, d.v[v] - zd, scale));
      }
      G::store(dst + i, q);
    }
    zero |= simd::byteSignBits(zeros) != 0;
  }
  for (; i < len; ++i) {
    const int64_t n = ns.at(i), d = ds.at(i);
    if (d == 0) {
      zero = 1;
      dst[i] = zeroDivisorValue<TO>(n);
    } else {
      dst[i] = quotientOf<TO, R>(n, d, sf);
    }
  }
  return zero != 0 ? 1 : 0;
}

}  // namespace divx

WYQ_NS_END

#endif
