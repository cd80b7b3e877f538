// Conversions between signed 64-bit integers and double precision.
//
// 64s -> 64f rounds once, under the rounding control of the x87 control word (to nearest with ties to even
// in the default environment). The value is formed as hi * 2^32 + lo from the two 32-bit halves: both
// terms are exact doubles, so their one SSE addition, run with the MXCSR rounding field set to the x87
// field, is the single rounding.
//
// 64f -> 64s times 2^-scaleFactor: RoundHalfAway half away from zero, RoundNear nearest with ties to even,
// every other code toward zero. Magnitudes of 2^63 and more and the infinities saturate by sign; a NaN gives
// MAX or MIN by its sign bit, except half away, where every NaN gives MIN. The product by the power of two
// is exact wherever it decides the result (two factors beyond the double exponent range), so every mode
// rounds the exact value, whatever the caller's rounding fields.
#include <stdint.h>

#include "frame/export.h"
#include "frame/fpenv.h"
#include "signal/convert/convert_round.h"
#include "simd/simd.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

namespace {

// Registers of the integer width: 64-bit integer lanes (unsigned, so that the bit arithmetic wraps) and
// the doubles beside them.
using VQ = simd::Vec<uint64_t, simd::kIntBytes>;
using VL = simd::Vec<int64_t, simd::kIntBytes>;
using VDb = simd::Vec<double, simd::kIntBytes>;
constexpr int kN = simd::kIntBytes / 8;

using cvtround::Rnd;

// Double to 64-bit integer in vector registers. The magnitude a = |x * 2^-sf| (exact) is split exactly as
// hi * 2^32 + f, hi by a truncating conversion of a * 2^-32 and f = a - hi * 2^32 by subtraction; f is
// rounded by adding 2^52 under the MXCSR rounding field (nearest for nearest, toward zero for the other
// modes; half away adds 0.5 first, which under truncation keeps floor(f + 0.5)) and read from the bits of
// the sum. The sign is applied last. a >= 2^63 and the infinities saturate by sign; a NaN takes the
// family's value by its sign bit.
struct Scale64 {
  double s1, s2;
  int64_t nanPos, nanNeg;
};

template <int Muls>
inline VDb scaled(const double* src, const Scale64& k) {
  VDb p = simd::load<VDb>(src);
  if (Muls >= 1) p = p * k.s1;
  if (Muls >= 2) p = p * k.s2;
  return p;
}

// The bits of a double register as 64-bit integer lanes, and back.
inline VQ bits(VDb a) { return simd::as<VQ>(a); }
inline VDb fromBits(VQ a) { return simd::as<VDb>(a); }

// Every magnitude: a = hi * 2^32 + f exactly (hi < 2^31 while a < 2^63), f rounded through the 2^52 offset
// (a carry into bit 32 is kept by the 64-bit addition).
template <Rnd R>
inline VQ wideBlock(VDb p, VDb a, VQ sign, const Scale64& k) {
  // Truncated high halves (a < 2^63) as 64-bit lanes, and their value times 2^32 as doubles.
  const simd::Vec<int32_t, 16> h = simd::truncToInt32Low(a * 0x1p-32);
  const VDb back = simd::toDoubleLow<VDb>(h) * 0x1p32;
  const VQ hi = simd::extendLow<VQ>(simd::as<simd::Vec<uint32_t, 16>>(h)) << 32;
  VDb f = a - back;
  if (R == Rnd::Away) f = f + 0.5;
  const VQ lo = bits(f + 0x1p52) - 0x4330000000000000u;
  VQ r = ((hi + lo) ^ sign) - sign;
  r = simd::select(a < 0x1p63, r, sign ^ static_cast<uint64_t>(INT64_MAX));  // else 2^63 and more, inf, NaN
  const VQ nan = simd::select(sign, simd::splat<VQ>(static_cast<uint64_t>(k.nanNeg)), simd::splat<VQ>(static_cast<uint64_t>(k.nanPos)));
  return simd::select(p != p, nan, r);
}

// Magnitudes below 2^52 round directly through the offset; a block with any other element takes wideBlock.
template <Rnd R, int Muls>
inline void block64(const double* src, int64_t* dst, const Scale64& k) {
  const VDb p = scaled<Muls>(src, k);
  const VQ sign = simd::as<VQ>(simd::negativeMask(bits(p)));
  const VDb a = fromBits(bits(p) & static_cast<uint64_t>(INT64_MAX));
  if (simd::signBits(a < 0x1p52) != simd::allLanes(kN)) {  // a lane of 2^52 or more, or a NaN
    simd::store(dst, wideBlock<R>(p, a, sign, k));
    return;
  }
  const VDb t = (R == Rnd::Away ? a + 0.5 : a) + 0x1p52;
  const VQ m = bits(t) - 0x4330000000000000u;
  simd::store(dst, (m ^ sign) - sign);
}

// In the 64-bit builds without 256-bit integer registers, two lanes lose to the scalar 64-bit conversion;
// that converts each element, and the integer indefinite (NaN, 2^63 and more, or a legitimate MIN) is
// resolved from the scaled value.
constexpr bool kScalarRow = sizeof(void*) == 8 && kN == 2;

template <Rnd R, int Muls>
void convertRow64(const double* src, int64_t* dst, int32_t len, const Scale64& k) {
  if constexpr (kScalarRow) {
#if defined(__x86_64__)
    for (int32_t i = 0; i < len; ++i) {
      double p = src[i];
      if (Muls >= 1) p = p * k.s1;
      if (Muls >= 2) p = p * k.s2;
      int64_t r;
      if (R == Rnd::Near) {
        r = simd::toInt64(p);
      } else if (R == Rnd::Zero) {
        r = simd::truncToInt64(p);
      } else {
        const double h = simd::doubleOf((simd::bitsOf(p) & 0x8000000000000000ull) | simd::bitsOf(0.5));
        r = simd::truncToInt64(p + h);
      }
      if (r == INT64_MIN) {
        if (p != p)
          r = simd::bitsOf(p) >> 63 ? k.nanNeg : k.nanPos;
        else if (p > 0)
          r = INT64_MAX;
      }
      dst[i] = r;
    }
#endif
  } else {
    int32_t i = 0;
    for (; i + 2 * kN <= len; i += 2 * kN) {
      block64<R, Muls>(src + i, dst + i, k);
      block64<R, Muls>(src + i + kN, dst + i + kN, k);
    }
    for (; i + kN <= len; i += kN) block64<R, Muls>(src + i, dst + i, k);
    if (i < len) {
      double s[kN] = {};
      int64_t d[kN];
      for (int32_t j = 0; j < len - i; ++j) s[j] = src[i + j];
      block64<R, Muls>(s, d, k);
      for (int32_t j = 0; j < len - i; ++j) dst[i + j] = d[j];
    }
  }
}

template <int Muls>
void convert64f64sIn(Rnd r, const double* src, int64_t* dst, int32_t len, const Scale64& k) {
  cvtround::MxcsrScope env(r == Rnd::Near ? 0u : 0x6000u);
  if (r == Rnd::Near)
    convertRow64<Rnd::Near, Muls>(src, dst, len, k);
  else if (r == Rnd::Zero)
    convertRow64<Rnd::Zero, Muls>(src, dst, len, k);
  else
    convertRow64<Rnd::Away, Muls>(src, dst, len, k);
}

void convert64f64s(Rnd r, const double* src, int64_t* dst, int32_t len, int32_t sf, int64_t nanPos,
                   int64_t nanNeg) {
  if (sf == 0) {
    convert64f64sIn<0>(r, src, dst, len, Scale64{1.0, 1.0, nanPos, nanNeg});
  } else if (sf >= -1022 && sf <= 1022) {
    convert64f64sIn<1>(r, src, dst, len, Scale64{cvtround::pow2d(-sf), 1.0, nanPos, nanNeg});
  } else {
    const int32_t c = sf < -1200 ? -1200 : (sf > 1200 ? 1200 : sf), a = c / 2;
    convert64f64sIn<2>(r, src, dst, len, Scale64{cvtround::pow2d(-a), cvtround::pow2d(a - c), nanPos, nanNeg});
  }
}

}  // namespace

void ownsConvert_64s64f_R4(const Wyq64s* src, Wyq64f* dst, int32_t len) {
  const uint32_t rc = static_cast<uint32_t>(fpenv::readX87Control() & 0x0C00) << 3;
  cvtround::MxcsrScope env(rc);
  int32_t i = 0;
  for (; i + kN <= len; i += kN) simd::store(dst + i, simd::toDouble(simd::load<VL>(src + i)));
  if (i < len) {
    int64_t s[kN] = {};
    double d[kN];
    for (int32_t j = 0; j < len - i; ++j) s[j] = src[i + j];
    simd::store(d, simd::toDouble(simd::load<VL>(s)));
    for (int32_t j = 0; j < len - i; ++j) dst[i + j] = d[j];
  }
}

// nearest 1: to nearest with ties to even; 0: toward zero.
void ownsConvert_64f64s_Sfs_R4(const Wyq64f* src, Wyq64s* dst, int32_t len, int32_t nearest, int32_t scaleFactor) {
  convert64f64s(nearest ? Rnd::Near : Rnd::Zero, src, dst, len, scaleFactor, INT64_MAX, INT64_MIN);
}

void ownsConvertFin_64f64s_Sfs(const Wyq64f* src, Wyq64s* dst, int32_t len, int32_t scaleFactor) {
  convert64f64s(Rnd::Away, src, dst, len, scaleFactor, INT64_MIN, INT64_MIN);
}

WYQ_NS_END

namespace k = wyq::WYQ_CODE;

extern "C" StatusCode WYQ_FN(wyqsConvert_64s64f)(const Wyq64s* src, Wyq64f* dst, int len) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  k::ownsConvert_64s64f_R4(src, dst, len);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsConvert_64s64f);

extern "C" StatusCode WYQ_FN(wyqsConvert_64f64s_Sfs)(const Wyq64f* src, Wyq64s* dst, int len, RoundMode rndMode,
                                                     int scaleFactor) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  if (rndMode == RoundHalfAway)
    k::ownsConvertFin_64f64s_Sfs(src, dst, len, scaleFactor);
  else
    k::ownsConvert_64f64s_Sfs_R4(src, dst, len, rndMode == RoundNear, scaleFactor);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsConvert_64f64s_Sfs);
