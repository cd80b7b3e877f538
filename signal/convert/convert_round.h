// Floating-point to integer conversions with a rounding mode and a scale factor: the MXCSR scope and the one
// row template that the single- and double-precision families share.
//
// Every element gives sat(round(x * 2^-scaleFactor)) for the exact product, whatever the scale factor and
// whatever the caller's rounding field, flush-to-zero or denormals-are-zero. Only NaN has no such value; the
// families name what a NaN gives (per type and mode, by the sign bit of the source).
//
// A row runs in two passes. The main pass scales (an exact power-of-two product), rounds (cvtps2dq /
// cvtpd2dq under rounding to nearest, the truncating forms for toward zero, 0.5 with y's sign added under
// truncation and then truncated for half away) and narrows with the saturating packs. A NaN or a value past
// the 32-bit range comes out of the conversion as the integer indefinite 0x80000000 and raises the
// invalid-operation flag; only then does the correction pass walk the row again and rewrite those elements
// from their sources. Rows free of such values are read once.
#ifndef WYQ_SIGNAL_CONVERT_ROUND_H
#define WYQ_SIGNAL_CONVERT_ROUND_H

#include <stdint.h>
#include <string.h>

#include <type_traits>

#include "frame/export.h"
#include "frame/fpenv.h"
#include "signal/elementwise.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace cvtround {

enum class Rnd { Near, Zero, Away };

// The dispatch of the 8-, 16- and 32-bit conversions: 1 nearest, 0 toward zero, every other code half away.
inline Rnd rndOf(int32_t mode) { return mode == 1 ? Rnd::Near : (mode == 0 ? Rnd::Zero : Rnd::Away); }

// The MXCSR of one conversion: every exception masked (so a NaN never traps, whatever the caller unmasked),
// flush-to-zero and denormals-are-zero off, the invalid flag clear so that the main pass can report a special
// element, and the rounding field the pass needs (kKeepRounding: the caller's, for the truncating forms,
// which ignore it). The register is loaded only when that word differs from the caller's. On exit every
// control bit and the invalid flag are the caller's again; other flags the conversion raised (inexact,
// denormal) stay raised.
constexpr uint32_t kKeepRounding = 0xFFFFFFFFu;

class MxcsrScope {
 public:
  explicit MxcsrScope(uint32_t rc) : saved_(fpenv::readMxcsr()) {
    const uint32_t field = rc == kKeepRounding ? (saved_ & fpenv::kMxcsrRounding) : rc;
    const uint32_t word = (saved_ & ~(0xE041u | fpenv::kMxcsrRounding)) | 0x1F80u | field;
    if (word != saved_) fpenv::loadMxcsr(word);
  }
  ~MxcsrScope() {
    const uint32_t now = fpenv::readMxcsr();
    if ((now ^ saved_) & ~0x3Eu) fpenv::loadMxcsr(saved_ | (now & 0x3Eu));
  }
  MxcsrScope(const MxcsrScope&) = delete;
  MxcsrScope& operator=(const MxcsrScope&) = delete;
  bool invalidRaised() const { return (fpenv::readMxcsr() & 1u) != 0; }

 private:
  uint32_t saved_;
};

// --- vector width ----------------------------------------------------------------------------------------
// One register of int32 results per conversion step: the integer width (8 lanes in the AVX2 builds, 4 in
// the others; the AVX builds' 256-bit float registers would need their results split for the 128-bit
// packs). Doubles fill two registers of that width per step. A block is four registers of results.

using VI = simd::Vec<int32_t, simd::kIntBytes>;
using VFs = simd::Vec<float, simd::kIntBytes>;
using VDs = simd::Vec<double, simd::kIntBytes>;
constexpr int kLanes = simd::kIntBytes / 4;

// y + 0.5 with y's sign, for the half-away mode (truncated by the rounding field and then by the
// conversion). The 256-bit blend reads y's sign bit in one instruction; 128-bit registers OR it in.
template <class V>
inline V plusHalfAway(V y) {
  if constexpr (sizeof(V) == 32) return y + simd::selectBySign(y, simd::splat<V>(-0.5), simd::splat<V>(0.5));
  else return y + simd::orSign(simd::splat<V>(0.5), y);
}
template <Rnd R>
inline VI roundPs(VFs y) {
  if (R == Rnd::Near) return simd::toInt32(y);
  if (R == Rnd::Zero) return simd::truncToInt32(y);
  return simd::truncToInt32(plusHalfAway(y));
}
template <Rnd R>
inline VI roundPd(VDs lo, VDs hi) {
  if (R == Rnd::Near) return simd::toInt32(lo, hi);
  if (R == Rnd::Zero) return simd::truncToInt32(lo, hi);
  return simd::truncToInt32(plusHalfAway(lo), plusHalfAway(hi));
}

// --- scaled source values --------------------------------------------------------------------------------
// A source policy loads kLanes elements, forms their scaled values and converts them to int32 by the mode;
// y() gives the scaled value of one element in double precision for the correction pass (every product is
// exact there, and it equals the vector product wherever that is finite).

// Single precision with the scale 2^-sf, -126 <= sf <= 126 (a normal float); Scaled false: sf = 0.
template <bool Scaled>
struct Float32 {
  using S = float;
  float s;
  double sd;
  template <Rnd R>
  VI cvt(const float* p) const {
    const VFs x = simd::load<VFs>(p);
    return Scaled ? roundPs<R>(x * s) : roundPs<R>(x);
  }
  double y(float x) const { return Scaled ? static_cast<double>(x) * sd : static_cast<double>(x); }
};

// Double precision times 2^-sf as Muls exact products: 0 (sf = 0), 1 (|sf| <= 1022, s1 = 2^-sf) or 2
// (s1 * s2 = 2^-sf, each factor normal, sf clamped to -1200..1200). Two factors keep every product exact
// until it is too large for the 32-bit range or too small to round to anything but 0.
template <int Muls>
struct Float64 {
  using S = double;
  double s1, s2;
  VDs scale(VDs x) const {
    if (Muls >= 1) x = x * s1;
    if (Muls >= 2) x = x * s2;
    return x;
  }
  template <Rnd R>
  VI cvt(const double* p) const {
    return roundPd<R>(scale(simd::load<VDs>(p)), scale(simd::load<VDs>(p + kLanes / 2)));
  }
  double y(double x) const {
    if (Muls >= 1) x *= s1;
    if (Muls >= 2) x *= s2;
    return x;
  }
};

// Single precision with a scale beyond the float range, applied in double precision (sf clamped to
// -200..200, far enough that every nonzero float saturates or every float rounds to 0 before the clamp).
struct Float32Wide {
  using S = float;
  double s;
  template <Rnd R>
  VI cvt(const float* p) const {
    VDs lo, hi;
    simd::widen(simd::load<VFs>(p), lo, hi);
    return roundPd<R>(lo * s, hi * s);
  }
  double y(float x) const { return static_cast<double>(x) * s; }
};

inline float pow2f(int32_t e) { return floatOf(static_cast<uint32_t>(127 + e) << 23); }        // -126..127
inline double pow2d(int32_t e) { return doubleOf(static_cast<uint64_t>(1023 + e) << 52); }     // -1022..1023

// --- narrowing stores ------------------------------------------------------------------------------------
// 4 * kLanes results from four vectors of int32, saturated to the destination type, in order.

template <class P, class V>
inline void put(P* d, V v) { simd::store(d, v); }
inline void store4(int32_t* d, const VI (&q)[4]) {
  for (int k = 0; k < 4; ++k) put(d + kLanes * k, q[k]);
}
template <class T>
inline void store4(T* d, const VI (&q)[4]) {
  if constexpr (sizeof(T) == 2) {
    put(d, simd::packSat<T>(q[0], q[1]));
    put(d + 2 * kLanes, simd::packSat<T>(q[2], q[3]));
  } else {
    put(d, simd::packSat4<T>(q[0], q[1], q[2], q[3]));
  }
}

template <class T>
struct Bounds;
template <> struct Bounds<int8_t> { static constexpr int8_t lo = -128, hi = 127; };
template <> struct Bounds<uint8_t> { static constexpr uint8_t lo = 0, hi = 255; };
template <> struct Bounds<int16_t> { static constexpr int16_t lo = -32768, hi = 32767; };
template <> struct Bounds<uint16_t> { static constexpr uint16_t lo = 0, hi = 65535; };
template <> struct Bounds<int32_t> { static constexpr int32_t lo = INT32_MIN, hi = INT32_MAX; };

// What a NaN source gives, by its sign bit.
template <class T>
struct NanValues {
  T pos, neg;
};

template <class S>
inline bool signSet(S x) {
  unsigned char b[sizeof(S)];
  memcpy(b, &x, sizeof(S));
  return (b[sizeof(S) - 1] & 0x80) != 0;
}

// --- the row ---------------------------------------------------------------------------------------------

constexpr int kBlock = 4 * kLanes;

// Every conversion that raises the invalid flag gives the integer indefinite 0x80000000, so `seen` notes
// the lanes holding it: reading MXCSR waits for every conversion before it to finish, which would cost a
// short row more than its conversions; it is read only where a lane came out as 0x80000000 (a special
// element, or a value that rounds to -2^31 exactly). With SSE4.1 `seen` is the lanes' minimum (one
// instruction a register; 0x80000000 is the least int32), else the OR of their comparisons with it. Rows
// of kLongRow elements or more skip the lanes' test (Track false) and read MXCSR once: there the read
// costs less than the test.
constexpr int32_t kLongRow = 256;
inline VI noteIndefinite(VI seen, VI q) {
#if defined(__SSE4_1__)
  return simd::minOf(seen, q);
#else
  return seen | (q == simd::splat<VI>(INT32_MIN));
#endif
}
inline bool anyIndefinite(VI seen) {
#if defined(__SSE4_1__)
  // A lane is -2^31 exactly when it is negative and one less is not; all-ones is made in a register, where
  // a splat of -2^31 kept for the next row would be spilled and realign the rows' stack frame.
  const auto u = simd::as<simd::VU32>(seen);  // unsigned: -2^31 - 1 wraps
  return simd::signBits(simd::as<VI>(u & ~(u + simd::splat<simd::VU32>(0xFFFFFFFFu)))) != 0;
#else
  return simd::signBits(seen) != 0;
#endif
}
template <Rnd R, bool Track, class P, class T>
inline void block(const P& p, const typename P::S* s, T* d, VI& seen) {
  VI q[4];
  for (int k = 0; k < 4; ++k) q[k] = p.template cvt<R>(s + kLanes * k);
  if constexpr (Track) {
#if defined(__SSE4_1__)
    seen = noteIndefinite(seen, simd::minOf(simd::minOf(q[0], q[1]), simd::minOf(q[2], q[3])));
#else
    for (int k = 0; k < 4; ++k) seen = noteIndefinite(seen, q[k]);
#endif
  }
  store4(d, q);
}

// The last n < kBlock elements of a row through the same block as the others, staged in zero-padded local
// copies, so every element of a row takes one path. Kept out of line: the staging buffers would make every
// row pay for a realigned stack frame.
template <Rnd R, class P, class T>
__attribute__((noinline)) bool convertTail(const P& p, const typename P::S* src, T* dst, int32_t n) {
  typename P::S s[kBlock] = {};
  T d[kBlock];
  VI seen{};
  for (int32_t k = 0; k < n; ++k) s[k] = src[k];
  block<R, true>(p, s, d, seen);
  for (int32_t k = 0; k < n; ++k) dst[k] = d[k];
  return anyIndefinite(seen);
}

// Correction of a row that raised the invalid flag: NaN by the sign of its source, and every scaled value at
// or above 2^31 - 1 (which saturates in every mode) to MAX. Scaled values below -2^31 already came out as
// MIN, and every other element was converted exactly.
template <class P, class T>
__attribute__((noinline)) void correctRow(const P& p, const typename P::S* src, T* dst, int32_t len,
                                          NanValues<T> nan) {
  for (int32_t k = 0; k < len; ++k) {
    const typename P::S x = src[k];
    const double y = p.y(x);
    if (y != y)
      dst[k] = signSet(x) ? nan.neg : nan.pos;
    else if (y >= 2147483647.0)
      dst[k] = Bounds<T>::hi;
  }
}

// convertRow's rows of kLongRow elements or more, out of line so that the short rows' loop stays as compact
// as it is.
template <Rnd R, class P, class T>
__attribute__((noinline)) bool convertLongRow(const P& p, const typename P::S* src, T* dst, int32_t len,
                                              const MxcsrScope& env, NanValues<T> nan) {
  int32_t i = 0;
  VI unused{};
  for (; i + kBlock <= len; i += kBlock) block<R, false>(p, src + i, dst + i, unused);
  if (i < len) convertTail<R>(p, src + i, dst + i, len - i);
  if (!env.invalidRaised()) return false;
  correctRow(p, src, dst, len, nan);
  return true;
}

// Runs under a MxcsrScope set up by the caller for mode R, with the invalid flag clear. Returns whether the
// row raised the invalid flag (its special elements are then corrected and the flag is still raised).
// Always inline (the long rows' call made it too large for the inliner's taste), so that a short row costs
// its blocks and little more.
template <Rnd R, class P, class T>
inline __attribute__((always_inline)) bool convertRow(const P& p, const typename P::S* src, T* dst, int32_t len,
                                                      const MxcsrScope& env, NanValues<T> nan) {
  if (len >= kLongRow) return convertLongRow<R>(p, src, dst, len, env, nan);
  int32_t i = 0;
  VI seen{};
  for (; i + kBlock <= len; i += kBlock) block<R, true>(p, src + i, dst + i, seen);
  // Reduced before the tail's call, so that no register is live across it (a 32-byte spill would realign
  // the stack frame of every row).
  bool special = anyIndefinite(seen);
  if (i < len) special = convertTail<R>(p, src + i, dst + i, len - i) || special;
  if (!special || !env.invalidRaised()) return false;
  correctRow(p, src, dst, len, nan);
  return true;
}

inline uint32_t rcFor(Rnd r) { return r == Rnd::Near ? 0u : (r == Rnd::Away ? 0x6000u : kKeepRounding); }

// Rows under one scope for mode r: rows(convert) hands each row to convert(s, d, n). A row that raised the
// invalid flag has been corrected; the flag is cleared again so that the next row is judged alone. The
// scope gives every row the state a scope of its own would (control bits, the invalid flag on return).
template <class P, class T, class Rows>
inline void convertRowsIn(Rnd r, const P& p, NanValues<T> nan, Rows rows) {
  using S = typename P::S;
  const MxcsrScope env(rcFor(r));
  const auto under = [&](auto mode) {
    rows([&](const S* s, T* d, int32_t n) __attribute__((always_inline)) {
      if (convertRow<decltype(mode)::value>(p, s, d, n, env, nan)) fpenv::loadMxcsr(fpenv::readMxcsr() & ~1u);
    });
  };
  switch (r) {
    case Rnd::Near: under(std::integral_constant<Rnd, Rnd::Near>{}); break;
    case Rnd::Zero: under(std::integral_constant<Rnd, Rnd::Zero>{}); break;
    case Rnd::Away: under(std::integral_constant<Rnd, Rnd::Away>{}); break;
  }
}

template <class P, class T>
inline void convertRowIn(Rnd r, const P& p, const typename P::S* src, T* dst, int32_t len, NanValues<T> nan) {
  convertRowsIn(r, p, nan, [&](auto convert) { convert(src, dst, len); });
}

// Single precision: the scale picks the source policy; rows as for convertRowsIn.
template <class T, class Rows>
inline void convert32fRows(Rnd r, int32_t sf, NanValues<T> nan, Rows rows) {
  if (sf == 0) {
    convertRowsIn(r, Float32<false>{1.0f, 1.0}, nan, rows);
  } else if (sf >= -126 && sf <= 126) {
    const float s = pow2f(-sf);
    convertRowsIn(r, Float32<true>{s, static_cast<double>(s)}, nan, rows);
  } else {
    const int32_t c = sf < -200 ? -200 : (sf > 200 ? 200 : sf);
    convertRowsIn(r, Float32Wide{pow2d(-c)}, nan, rows);
  }
}
template <class T>
inline void convert32f(const float* src, T* dst, int32_t len, Rnd r, int32_t sf, NanValues<T> nan) {
  convert32fRows(r, sf, nan, [&](auto convert) { convert(src, dst, len); });
}

// What a NaN single-precision source gives by mode: nearest and toward zero 0 (sign clear) and MIN (sign
// set), so 0 for 8u and 16u; half away MAX for 8s, 8u and 16s, 0 for 16u, and MAX or MIN by the sign for 32s.
template <class T>
constexpr NanValues<T> nanOf32f(Rnd r) {
  if (r != Rnd::Away) return {0, Bounds<T>::lo};
  if (sizeof(T) == 4) return {Bounds<T>::hi, Bounds<T>::lo};
  if (sizeof(T) == 2 && static_cast<T>(-1) > 0) return {0, 0};  // 16u
  return {Bounds<T>::hi, Bounds<T>::hi};
}

// Double precision.
template <class T>
inline void convert64f(const double* src, T* dst, int32_t len, Rnd r, int32_t sf, NanValues<T> nan) {
  if (sf == 0) {
    convertRowIn(r, Float64<0>{1.0, 1.0}, src, dst, len, nan);
  } else if (sf >= -1022 && sf <= 1022) {
    convertRowIn(r, Float64<1>{pow2d(-sf), 1.0}, src, dst, len, nan);
  } else {
    const int32_t c = sf < -1200 ? -1200 : (sf > 1200 ? 1200 : sf);
    const int32_t a = c / 2;
    convertRowIn(r, Float64<2>{pow2d(-a), pow2d(a - c)}, src, dst, len, nan);
  }
}

}  // namespace cvtround
WYQ_NS_END

#endif
