// Conversions between Cartesian and polar forms.
//
// Cartesian to polar: the magnitude of the type, then (whatever it returned) the phase into dstPhase; the
// magnitude's status when it is not StatusOk, else the phase's. So a null dstMagn gives ErrNullPointer and
// dstPhase is still written (only the caller's own buffer). The 16sc form returns a failing magnitude's
// status without the phase.
//
// Polar to Cartesian, single precision: re = m cos(theta), im = m sin(theta) with an own sine:
//   n = theta / pi rounded (current mode), r = theta - n pi with pi in five float parts subtracted in order,
//   sin r = r + r^3 (s1 + s2 r^2 + s3 r^4 + s4 r^6), negated for odd n;
//   cosine: k = theta / pi truncated, h = k + 1/2 with the sign of theta, r' = |theta - h pi| (the same five
//   parts), cos theta = the sine polynomial at r', negated for odd n.
// Phases beyond about 2^31 pi are outside the reduction (no result is promised there).
#include "signal/power/lanes.h"
#include "signal/power/power.h"
#include "wyq/wyqsignal.h"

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
#define WYQ_DECLARE_ENTRY(name) extern "C" decltype(::name) WYQ_FN(name);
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
#undef WYQ_DECLARE_ENTRY

extern "C" StatusCode WYQ_FN(wyqsCartToPolar_32f)(const Wyq32f* srcRe, const Wyq32f* srcIm, Wyq32f* dstMagn,
                                                  Wyq32f* dstPhase, int32_t len) {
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
