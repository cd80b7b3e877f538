// Conversions between Cartesian and polar forms.
//
// Cartesian to polar: the magnitude of the type, then (whatever it returned) the phase into dstPhase; the
// magnitude's status when it is not StatusOk, else the phase's. Where the arguments are valid and the
// destinations apart from each other and the sources, both come from one pass over the parts (the same
// element rules, so the same results). So a null dstMagn gives ErrNullPointer and
// dstPhase is still written (only the caller's own buffer). The 16sc form returns a failing magnitude's
// status without the phase.
//
// Polar to Cartesian, single precision: re = m cos(theta), im = m sin(theta) with an own sine:
//   n = theta / pi rounded (current mode), r = theta - n pi with pi in five float parts subtracted in order,
//   sin r = r + r^3 (s1 + s2 r^2 + s3 r^4 + s4 r^6), negated for odd n;
//   cosine: k = theta / pi truncated, h = k + 1/2 with the sign of theta, r' = |theta - h pi| (the same five
//   parts), cos theta = the sine polynomial at r', negated for odd n.
// Phases beyond about 2^31 pi are outside the reduction (no result is promised there).
//
// Double precision: the vector-math sine and cosine (A50) into the destinations, then the magnitude's
// products in place; the interleaved form through two 64-element buffers. 16 bits: blocks of 128 phases
// scaled by 2^-phaseScaleFactor in float, the float sine and cosine (A21), both times the magnitudes scaled
// by 2^-magnScaleFactor, converted to nearest even with saturation and interleaved.
#include "signal/power/lanes.h"
#include "signal/power/power.h"
#include "wyq/wyqsignal.h"
#include "wyq/wyqvecmath.h"

WYQ_NS_BEGIN

namespace {

using power::bitsF;

template <class V>
inline V minusPi(V x, V n) {
  using simd::splat;
  x = x - n * splat<V>(bitsF(0x40490000));
  x = x - n * splat<V>(bitsF(0x3a7da000));
  x = x - n * splat<V>(bitsF(0x34222000));
  x = x - n * splat<V>(bitsF(0x2cb40000));
  return x - n * splat<V>(bitsF(0x284234c4));
}

template <class V>
inline V sinPoly(V r) {
  using simd::splat;
  const V z = r * r;
  const V p = splat<V>(bitsF(0xbe2aaaaa)) +
              z * (splat<V>(bitsF(0x3c08880a)) + z * (splat<V>(bitsF(0xb94fd5b1)) + z * splat<V>(bitsF(0x36307fa3))));
  return r + (z * r) * p;
}

template <class V>
inline void sinCos(V th, V& s, V& c) {
  using simd::splat;
  using I = typename simd::Lanes<V>::Mask;
  const V scaled = th * splat<V>(bitsF(0x3ea2f983));
  const I n = simd::toInt32(scaled);
  const V nf = simd::toFloat(n);
  const I odd = (n & 1) << 31;
  s = simd::as<V>(simd::as<I>(sinPoly(minusPi(th, nf))) ^ odd);
  const V k = simd::toFloat(simd::truncToInt32(scaled));
  const V h = k + simd::orSign(splat<V>(0.5f), th);
  c = simd::as<V>(simd::as<I>(sinPoly(simd::absBits(minusPi(th, h)))) ^ odd);
}

// store(i, count, re, im) takes each register's results: whole registers, then the last partial one.
template <class Store>
inline void polarRow(const Wyq32f* magn, const Wyq32f* phase, size_t n, Store store) {
  using V = power::FReg<Wyq32f>;
  constexpr size_t N = simd::Lanes<V>::kN;
  size_t i = 0;
  for (; i + N <= n; i += N) {
    const V m = simd::load<V>(magn + i);
    V s, c;
    sinCos(simd::load<V>(phase + i), s, c);
    store(i, static_cast<int>(N), m * c, m * s);
  }
  if (i < n) {
    const int r = static_cast<int>(n - i);
    const V m = simd::loadPartial<V>(magn + i, r);
    V s, c;
    sinCos(simd::loadPartial<V>(phase + i, r), s, c);
    store(i, r, m * c, m * s);
  }
}

}  // namespace

WYQ_NS_END

using namespace wyq::WYQ_CODE;

// The entries the Cartesian-to-polar forms compose (defined with their families).
WYQ_DECLARE_ENTRY(wyqsMagnitude_32f)
WYQ_DECLARE_ENTRY(wyqsMagnitude_32fc)
WYQ_DECLARE_ENTRY(wyqsMagnitude_64f)
WYQ_DECLARE_ENTRY(wyqsMagnitude_64fc)
WYQ_DECLARE_ENTRY(wyqsMagnitude_16sc_Sfs)
WYQ_DECLARE_ENTRY(wyqsPhase_32f)
WYQ_DECLARE_ENTRY(wyqsPhase_32fc)
WYQ_DECLARE_ENTRY(wyqsPhase_64f)
WYQ_DECLARE_ENTRY(wyqsPhase_64fc)
WYQ_DECLARE_ENTRY(wyqsPhase_16sc_Sfs)
// The entries the polar-to-Cartesian forms compose.
WYQ_DECLARE_ENTRY(wyqsSinCos_64f_A50)
WYQ_DECLARE_ENTRY(wyqsSinCos_32f_A21)
WYQ_DECLARE_ENTRY(wyqsMul_64f_I)
WYQ_DECLARE_ENTRY(wyqsRealToCplx_64f)
WYQ_DECLARE_ENTRY(wyqsRealToCplx_16s)
WYQ_DECLARE_ENTRY(wyqsConvert_32f16s_Sfs)

namespace {
// Whether the byte ranges of n elements at a and b are apart.
template <class T>
bool apart(const T* a, const T* b, size_t n) {
  const uintptr_t x = reinterpret_cast<uintptr_t>(a), y = reinterpret_cast<uintptr_t>(b), bytes = n * sizeof(T);
  return x + bytes <= y || y + bytes <= x;
}
// Whether one pass may give both outputs: valid arguments (the two entries' statuses are then StatusOk)
// and destinations apart from each other and from the sources (the composition's magnitudes are written
// before its phases read the parts).
template <class T>
bool onePass(const T* re, const T* im, const T* magn, const T* phase, int32_t len) {
  if (!re || !im || !magn || !phase || len < 1) return false;
  const size_t n = static_cast<size_t>(len);
  return apart(magn, phase, n) && apart(magn, re, n) && apart(magn, im, n) && apart(phase, re, n) &&
         apart(phase, im, n);
}
}  // namespace

extern "C" StatusCode WYQ_FN(wyqsCartToPolar_32f)(const Wyq32f* srcRe, const Wyq32f* srcIm, Wyq32f* dstMagn,
                                                  Wyq32f* dstPhase, int32_t len) {
  if (onePass(srcRe, srcIm, dstMagn, dstPhase, len)) {
    ownsCartToPolar_32f(srcRe, srcIm, dstMagn, dstPhase, static_cast<size_t>(len));
    return StatusOk;
  }
  const StatusCode m = WYQ_FN(wyqsMagnitude_32f)(srcRe, srcIm, dstMagn, len);
  const StatusCode p = WYQ_FN(wyqsPhase_32f)(srcRe, srcIm, dstPhase, len);
  return m != StatusOk ? m : p;
}
WYQ_CHECK_SIGNATURE(wyqsCartToPolar_32f);
extern "C" StatusCode WYQ_FN(wyqsCartToPolar_32fc)(const Wyq32fc* src, Wyq32f* dstMagn, Wyq32f* dstPhase, int32_t len) {
  const StatusCode m = WYQ_FN(wyqsMagnitude_32fc)(src, dstMagn, len);
  const StatusCode p = WYQ_FN(wyqsPhase_32fc)(src, dstPhase, len);
  return m != StatusOk ? m : p;
}
WYQ_CHECK_SIGNATURE(wyqsCartToPolar_32fc);
extern "C" StatusCode WYQ_FN(wyqsCartToPolar_64f)(const Wyq64f* srcRe, const Wyq64f* srcIm, Wyq64f* dstMagn,
                                                  Wyq64f* dstPhase, int32_t len) {
  if (onePass(srcRe, srcIm, dstMagn, dstPhase, len)) {
    ownsCartToPolar_64f(srcRe, srcIm, dstMagn, dstPhase, static_cast<size_t>(len));
    return StatusOk;
  }
  const StatusCode m = WYQ_FN(wyqsMagnitude_64f)(srcRe, srcIm, dstMagn, len);
  const StatusCode p = WYQ_FN(wyqsPhase_64f)(srcRe, srcIm, dstPhase, len);
  return m != StatusOk ? m : p;
}
WYQ_CHECK_SIGNATURE(wyqsCartToPolar_64f);
extern "C" StatusCode WYQ_FN(wyqsCartToPolar_64fc)(const Wyq64fc* src, Wyq64f* dstMagn, Wyq64f* dstPhase, int32_t len) {
  const StatusCode m = WYQ_FN(wyqsMagnitude_64fc)(src, dstMagn, len);
  const StatusCode p = WYQ_FN(wyqsPhase_64fc)(src, dstPhase, len);
  return m != StatusOk ? m : p;
}
WYQ_CHECK_SIGNATURE(wyqsCartToPolar_64fc);
extern "C" StatusCode WYQ_FN(wyqsCartToPolar_16sc_Sfs)(const Wyq16sc* src, Wyq16s* dstMagn, Wyq16s* dstPhase, int32_t len,
                                                       int32_t magnScaleFactor, int32_t phaseScaleFactor) {
  const StatusCode m = WYQ_FN(wyqsMagnitude_16sc_Sfs)(src, dstMagn, len, magnScaleFactor);
  if (m != StatusOk) return m;
  return WYQ_FN(wyqsPhase_16sc_Sfs)(src, dstPhase, len, phaseScaleFactor);
}
WYQ_CHECK_SIGNATURE(wyqsCartToPolar_16sc_Sfs);

extern "C" StatusCode WYQ_FN(wyqsPolarToCart_32f)(const Wyq32f* srcMagn, const Wyq32f* srcPhase, Wyq32f* dstRe,
                                                  Wyq32f* dstIm, int32_t len) {
  if (!srcMagn || !srcPhase || !dstRe || !dstIm) return ErrNullPointer;
  if (len < 1) return ErrSize;
  polarRow(srcMagn, srcPhase, static_cast<size_t>(len), [&](size_t i, int r, auto re, auto im) {
    if (r == static_cast<int>(simd::Lanes<decltype(re)>::kN)) {
      simd::store(dstRe + i, re);
      simd::store(dstIm + i, im);
    } else {
      simd::storePartial(dstRe + i, re, r);
      simd::storePartial(dstIm + i, im, r);
    }
  });
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsPolarToCart_32f);
extern "C" StatusCode WYQ_FN(wyqsPolarToCart_32fc)(const Wyq32f* srcMagn, const Wyq32f* srcPhase, Wyq32fc* dst,
                                                   int32_t len) {
  if (!srcMagn || !srcPhase || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  polarRow(srcMagn, srcPhase, static_cast<size_t>(len), [&](size_t i, int r, auto re, auto im) {
    for (int j = 0; j < r; ++j) dst[i + j] = Wyq32fc{re[j], im[j]};
  });
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsPolarToCart_32fc);

extern "C" StatusCode WYQ_FN(wyqsPolarToCart_64f)(const Wyq64f* srcMagn, const Wyq64f* srcPhase, Wyq64f* dstRe,
                                                  Wyq64f* dstIm, int32_t len) {
  if (!srcMagn || !srcPhase || !dstRe || !dstIm) return ErrNullPointer;
  if (len < 1) return ErrSize;
  WYQ_FN(wyqsSinCos_64f_A50)(srcPhase, dstIm, dstRe, len);
  WYQ_FN(wyqsMul_64f_I)(srcMagn, dstRe, len);
  WYQ_FN(wyqsMul_64f_I)(srcMagn, dstIm, len);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsPolarToCart_64f);
extern "C" StatusCode WYQ_FN(wyqsPolarToCart_64fc)(const Wyq64f* srcMagn, const Wyq64f* srcPhase, Wyq64fc* dst,
                                                   int32_t len) {
  if (!srcMagn || !srcPhase || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  alignas(64) Wyq64f c[64], s[64];
  for (int32_t at = 0; at < len; at += 64) {
    const int32_t n = len - at < 64 ? len - at : 64;
    WYQ_FN(wyqsSinCos_64f_A50)(srcPhase + at, s, c, n);
    WYQ_FN(wyqsMul_64f_I)(srcMagn + at, c, n);
    WYQ_FN(wyqsMul_64f_I)(srcMagn + at, s, n);
    WYQ_FN(wyqsRealToCplx_64f)(c, s, dst + at, n);
  }
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsPolarToCart_64fc);

namespace {
// 2^-sf as a float for any int sf: exact where a float holds it, 0 below the subnormals, +inf above.
inline float powerOfTwoMinus(int32_t sf) {
  const int64_t e = -static_cast<int64_t>(sf);
  if (e > 127) return __builtin_inff();
  if (e < -150) return 0.0f;
  // 2^e as a double (normal for every e here), rounded once to float.
  uint64_t bits = static_cast<uint64_t>(e + 1023) << 52;
  double d;
  __builtin_memcpy(&d, &bits, sizeof d);
  return static_cast<float>(d);
}
}  // namespace

extern "C" StatusCode WYQ_FN(wyqsPolarToCart_16sc_Sfs)(const Wyq16s* srcMagn, const Wyq16s* srcPhase, Wyq16sc* dst,
                                                       int32_t len, int32_t magnScaleFactor, int32_t phaseScaleFactor) {
  if (!srcMagn || !srcPhase || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  const float mf = powerOfTwoMinus(magnScaleFactor), pf = powerOfTwoMinus(phaseScaleFactor);
  alignas(64) Wyq32f s[128], c[128];
  alignas(64) Wyq16s re[128], im[128];
  for (int32_t at = 0; at < len; at += 128) {
    const int32_t n = len - at < 128 ? len - at : 128;
    for (int32_t j = 0; j < n; ++j) s[j] = static_cast<float>(srcPhase[at + j]) * pf;
    WYQ_FN(wyqsSinCos_32f_A21)(s, s, c, n);
    for (int32_t j = 0; j < n; ++j) {
      const float m = static_cast<float>(srcMagn[at + j]) * mf;
      c[j] = c[j] * m;
      s[j] = s[j] * m;
    }
    WYQ_FN(wyqsConvert_32f16s_Sfs)(c, re, n, RoundNear, 0);
    WYQ_FN(wyqsConvert_32f16s_Sfs)(s, im, n, RoundNear, 0);
    WYQ_FN(wyqsRealToCplx_16s)(re, im, dst + at, n);
  }
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsPolarToCart_16sc_Sfs);
