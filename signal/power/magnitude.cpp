// Magnitudes sqrt(re^2 + im^2) and power spectra re^2 + im^2 of complex data, given as two arrays of parts
// or as interleaved elements.
//
// Floating magnitudes: the correctly rounded root of the sum formed in the element precision (each square
// and the sum rounded; 16-bit parts: the exact sum rounded to float), so one rule holds for every element;
// a sum that overflows gives +inf. Integer magnitudes: min(RNE(sqrt(s) * 2^-sf), max) of the exact sum
// (32sc: the sum formed in double); zeros above sf 16 (16-bit) or 32 (32sc), every non-zero element
// saturating below -14 or -30.
//
// Power spectra: floating sums in the element precision (16-bit: exact, rounded to float); 16-bit integer
// results min(floor(s / 2^sf), 32767) for sf >= 0 (truncated, not rounded) and min(s 2^-sf, 32767) for
// -14 <= sf < 0; below -14 every non-zero element gives 32767.
#include "signal/arith/arith_rows.h"
#include "signal/elementwise.h"
#include "signal/power/entries.h"
#include "signal/power/int_root.h"
#include "signal/power/lanes.h"
#include "signal/power/power.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

namespace {

using power::Interleaved;
using power::TwoArrays;

// The exact sum of squares of 16-bit parts, at most 2^31.
template <class Src>
inline uint32_t sum16(const Src& s, size_t i) {
  const int32_t re = s.reOf(i), im = s.imOf(i);
  return static_cast<uint32_t>(re * re) + static_cast<uint32_t>(im * im);
}

using power::magnitudeOf;

template <class T, class C>
inline void magnitudeInterleaved(const C* src, T* dst, size_t n) {
  power::stagedBlocks<T>(
      n, [&](T* re, T* im, size_t i, size_t count) { power::splitParts(src + i, re, im, count); },
      [&](T* re, T* im, size_t i, size_t count) {
        power::laneZip(re, im, dst + i, count, [](auto a, auto b) { return magnitudeOf(a, b); });
      });
}

template <class Src>
inline void magnitude16s32f(const Src& s, Wyq32f* dst, size_t n) {
  power::stagedBlocks<Wyq32f>(
      n,
      [&](Wyq32f* x, Wyq32f*, size_t i, size_t count) {
        for (size_t j = 0; j < count; ++j) x[j] = static_cast<Wyq32f>(sum16(s, i + j));
      },
      [&](Wyq32f* x, Wyq32f*, size_t i, size_t count) {
        power::laneMap(x, dst + i, count, [](auto v) { return simd::sqrtOf(v); });
      });
}

template <class Src>
inline void magnitude16s(const Src& s, Wyq16s* dst, size_t n, int32_t sf) {
  if (sf > 16) {
    zeroFill(dst, n);
  } else if (sf < -14) {
    for (size_t i = 0; i < n; ++i) dst[i] = sum16(s, i) != 0 ? Wyq16s(32767) : Wyq16s(0);
  } else {
    const auto env = power::roundToNearest();
    power::rootRow(
        n, sf, 32767.0, [&](size_t i) { return static_cast<double>(sum16(s, i)); },
        [&](size_t i, double r) { dst[i] = static_cast<Wyq16s>(static_cast<int32_t>(r)); });
  }
}

void magnitude32sc(const Wyq32sc* src, Wyq32s* dst, size_t n, int32_t sf) {
  if (sf > 32) {
    zeroFill(dst, n);
  } else if (sf < -30) {
    for (size_t i = 0; i < n; ++i) dst[i] = (src[i].re | src[i].im) != 0 ? INT32_MAX : 0;
  } else {
    const auto env = power::roundToNearest();
    power::rootRow(
        n, sf, 2147483647.0,
        [&](size_t i) {
          const double re = src[i].re, im = src[i].im;
          return re * re + im * im;
        },
        [&](size_t i, double r) { dst[i] = static_cast<int32_t>(r); });
  }
}

template <class Src>
inline void power16s32f(const Src& s, Wyq32f* dst, size_t n) {
  for (size_t i = 0; i < n; ++i) dst[i] = static_cast<Wyq32f>(sum16(s, i));
}

template <class Src>
inline void power16s(const Src& s, Wyq16s* dst, size_t n, int32_t sf) {
  if (sf >= 32) {
    zeroFill(dst, n);
  } else if (sf >= 0) {
    for (size_t i = 0; i < n; ++i) {
      const uint32_t q = sum16(s, i) >> sf;
      dst[i] = static_cast<Wyq16s>(q < 32767u ? q : 32767u);
    }
  } else if (sf >= -14) {
    const int k = -sf;
    for (size_t i = 0; i < n; ++i) {
      const uint32_t v = sum16(s, i), c = v < 32767u ? v : 32767u, q = c << k;
      dst[i] = static_cast<Wyq16s>(q < 32767u ? q : 32767u);
    }
  } else {
    for (size_t i = 0; i < n; ++i) dst[i] = sum16(s, i) != 0 ? Wyq16s(32767) : Wyq16s(0);
  }
}

// The destination never overlaps a source (different element types, or not an in-place form).
template <class T, class Src>
inline void powerFloat(const Src& s, T* dst, size_t n) {
#pragma GCC ivdep
  for (size_t i = 0; i < n; ++i) {
    const T re = s.reOf(i), im = s.imOf(i);
    dst[i] = re * re + im * im;
  }
}

}  // namespace

void ownsMagnitude_32f(const Wyq32f* re, const Wyq32f* im, Wyq32f* dst, int32_t len) {
  power::laneZip(re, im, dst, static_cast<size_t>(len), [](auto a, auto b) { return magnitudeOf(a, b); });
}
void ownsMagnitude_64f(const Wyq64f* re, const Wyq64f* im, Wyq64f* dst, int32_t len) {
  power::laneZip(re, im, dst, static_cast<size_t>(len), [](auto a, auto b) { return magnitudeOf(a, b); });
}
void ownsMagnitude_32fc(const Wyq32fc* src, Wyq32f* dst, int32_t len) {
  magnitudeInterleaved<Wyq32f>(src, dst, static_cast<size_t>(len));
}
void ownsMagnitude_16s_Sfs(const Wyq16s* re, const Wyq16s* im, Wyq16s* dst, int32_t len, int32_t sf) {
  magnitude16s(TwoArrays<Wyq16s>{re, im}, dst, static_cast<size_t>(len), sf);
}
void ownsMagnitude_16sc_Sfs(const Wyq16sc* src, Wyq16s* dst, int32_t len, int32_t sf) {
  magnitude16s(Interleaved<Wyq16sc>{src}, dst, static_cast<size_t>(len), sf);
}

WYQ_NS_END

using namespace wyq::WYQ_CODE;
using power::Interleaved;
using power::TwoArrays;

WYQ_POWER_PARTS(wyqsMagnitude_32f, Wyq32f, Wyq32f, (ownsMagnitude_32f(srcRe, srcIm, dst, len), StatusOk))
WYQ_POWER_PARTS(wyqsMagnitude_64f, Wyq64f, Wyq64f, (ownsMagnitude_64f(srcRe, srcIm, dst, len), StatusOk))
WYQ_POWER_ELEMS(wyqsMagnitude_32fc, Wyq32fc, Wyq32f, (ownsMagnitude_32fc(src, dst, len), StatusOk))
WYQ_POWER_PARTS(wyqsMagnitude_16s32f, Wyq16s, Wyq32f, (magnitude16s32f(TwoArrays<Wyq16s>{srcRe, srcIm}, dst, n), StatusOk))
WYQ_POWER_ELEMS(wyqsMagnitude_16sc32f, Wyq16sc, Wyq32f, (magnitude16s32f(Interleaved<Wyq16sc>{src}, dst, n), StatusOk))
WYQ_POWER_PARTS_SFS(wyqsMagnitude_16s_Sfs, Wyq16s, Wyq16s,
                    (ownsMagnitude_16s_Sfs(srcRe, srcIm, dst, len, scaleFactor), StatusOk))
WYQ_POWER_ELEMS_SFS(wyqsMagnitude_16sc_Sfs, Wyq16sc, Wyq16s, (ownsMagnitude_16sc_Sfs(src, dst, len, scaleFactor), StatusOk))
WYQ_POWER_ELEMS_SFS(wyqsMagnitude_32sc_Sfs, Wyq32sc, Wyq32s, (magnitude32sc(src, dst, n, scaleFactor), StatusOk))

WYQ_POWER_PARTS(wyqsPowerSpectr_32f, Wyq32f, Wyq32f, (powerFloat(TwoArrays<Wyq32f>{srcRe, srcIm}, dst, n), StatusOk))
WYQ_POWER_PARTS(wyqsPowerSpectr_64f, Wyq64f, Wyq64f, (powerFloat(TwoArrays<Wyq64f>{srcRe, srcIm}, dst, n), StatusOk))
WYQ_POWER_ELEMS(wyqsPowerSpectr_32fc, Wyq32fc, Wyq32f, (powerFloat(Interleaved<Wyq32fc>{src}, dst, n), StatusOk))
WYQ_POWER_ELEMS(wyqsPowerSpectr_64fc, Wyq64fc, Wyq64f, (powerFloat(Interleaved<Wyq64fc>{src}, dst, n), StatusOk))
WYQ_POWER_PARTS(wyqsPowerSpectr_16s32f, Wyq16s, Wyq32f, (power16s32f(TwoArrays<Wyq16s>{srcRe, srcIm}, dst, n), StatusOk))
WYQ_POWER_ELEMS(wyqsPowerSpectr_16sc32f, Wyq16sc, Wyq32f, (power16s32f(Interleaved<Wyq16sc>{src}, dst, n), StatusOk))
WYQ_POWER_PARTS_SFS(wyqsPowerSpectr_16s_Sfs, Wyq16s, Wyq16s,
                    (power16s(TwoArrays<Wyq16s>{srcRe, srcIm}, dst, n, scaleFactor), StatusOk))
WYQ_POWER_ELEMS_SFS(wyqsPowerSpectr_16sc_Sfs, Wyq16sc, Wyq16s,
                    (power16s(Interleaved<Wyq16sc>{src}, dst, n, scaleFactor), StatusOk))
