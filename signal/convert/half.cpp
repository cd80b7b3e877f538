// Conversions between the 16-bit floating type (IEEE binary16: sign bit 15, exponent bits 10-14 with bias 15,
// fraction bits 0-9) and single precision and 16-bit integers.
//
// The conversions work on bit patterns with integer arithmetic wherever the rounding is theirs to do; the
// one floating step whose rounding counts (a half-subnormal result, rounded by adding 0.5, whose unit in
// the last place is the subnormal step 2^-24) runs under a rounding field set for the call, and the
// caller's MXCSR rounding field and flush-to-zero bit are restored afterwards. Every other floating
// operation here is exact on normal operands, so denormals-are-zero and flush-to-zero change no result.
#include <stdint.h>

#include "frame/export.h"
#include "frame/fpenv.h"
#include "signal/elementwise.h"
#include "simd/simd.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

namespace {

// Exact value of a half as a single: normals rebias the exponent (15 -> 127), subnormals are
// fraction * 2^-24 (an exact product of normal numbers), infinities keep their sign, and a NaN keeps its
// sign and its fraction shifted left by 13 and comes out quiet (bit 22 set).
inline uint32_t halfToSingleBits(uint16_t h) {
  const uint32_t sign = static_cast<uint32_t>(h & 0x8000u) << 16;
  const uint32_t mag = h & 0x7FFFu;
  const uint32_t normal = (mag << 13) + (112u << 23);
  const uint32_t special = (mag << 13) | 0x7F800000u | ((mag & 0x3FFu) ? 0x00400000u : 0u);
  const uint32_t sub = bitsOf(static_cast<float>(static_cast<int32_t>(mag)) * 0x1p-24f);
  const uint32_t body = mag >= 0x7C00u ? special : (mag >= 0x0400u ? normal : sub);
  return sign | body;
}

// Single to half. Near: rounded to nearest, ties to even; magnitudes of 65520 and above (the midpoint
// between 65504 and the next step) give infinity, every NaN 0x7FFF with its sign. Toward zero: truncated;
// finite magnitudes of 65504 and above give 0x7BFF, infinity 0x7C00, a NaN 0x7E00 with fraction bits 13-21.
// Results below the smallest normal half (2^-14) are rounded by adding 0.5 under the rounding field the
// caller of the row set (nearest or toward zero): 0.5 + v lies in [0.5, 1), where a step is 2^-24.
template <bool Near>
inline uint16_t singleToHalf(float x) {
  const uint32_t u = bitsOf(x);
  const uint32_t sign = (u >> 16) & 0x8000u;
  const uint32_t a = u & 0x7FFFFFFFu;
  const uint32_t t = a - (112u << 23);
  const uint32_t normal = Near ? (t + 0xFFFu + ((t >> 13) & 1u)) >> 13 : t >> 13;
  const uint32_t sub = bitsOf(floatOf(a) + 0.5f) - 0x3F000000u;
  // Flat selects, largest class last, so that the loop stays branch-free.
  uint32_t r = a >= 0x38800000u ? normal : sub;
  if (Near) {
    r = a >= 0x477FF000u ? 0x7C00u : r;
    r = a > 0x7F800000u ? 0x7FFFu : r;
  } else {
    r = a >= 0x477FE000u ? 0x7BFFu : r;
    r = a == 0x7F800000u ? 0x7C00u : r;
    r = a > 0x7F800000u ? (0x7E00u | ((a >> 13) & 0x1FFu)) : r;
  }
  return static_cast<uint16_t>(sign | r);
}

// 16-bit integer to half: the single pattern of x (exact) keeps 11 significant bits (nearest with ties to
// even, or truncated) and is rebiased; 0 stays 0 and 32768 in magnitude becomes 0x7800.
template <bool Near>
inline uint16_t intToHalf(int16_t x) {
  const uint32_t p = bitsOf(static_cast<float>(x));
  const uint32_t a = p & 0x7FFFFFFFu;
  const uint32_t r = (Near ? (a + 0xFFFu + ((a >> 13) & 1u)) >> 13 : a >> 13) - (112u << 10);
  return static_cast<uint16_t>(((p >> 16) & 0x8000u) | (a ? r : 0u));
}

// Half times 2^-sf to a 16-bit integer, sf already limited to -40..17 (below -40 every non-zero value
// saturates just as at -40, above 17 every finite value is below one half just as at 17). The magnitude
// m * 2^k (m the 11-bit significand, k = max(E,1) - 25 - sf) is formed as an exact single, limited to 65536
// (which saturates either way) and rounded: Near by adding 1.5 * 2^23 under the nearest rounding field, so
// that the low bits of the sum are the rounded integer; otherwise truncated. NaN gives 0, infinities
// saturate by sign.
template <bool Near>
inline int16_t halfToInt(uint16_t h, int32_t sf) {
  const uint32_t e = (h >> 10) & 0x1Fu;
  const uint32_t m = (h & 0x3FFu) | (e ? 0x400u : 0u);
  const int32_t ep = e ? static_cast<int32_t>(e) : 1;
  const float scale = floatOf(static_cast<uint32_t>(ep - 25 - sf + 127) << 23);
  float v = static_cast<float>(static_cast<int32_t>(m)) * scale;
  v = v < 65536.0f ? v : 65536.0f;
  int32_t mag = Near ? static_cast<int32_t>(bitsOf(v + 0x1.8p23f) - 0x4B400000u) : static_cast<int32_t>(v);
  if (e == 31) mag = (h & 0x3FFu) ? 0 : 65536;
  const int32_t r = (h & 0x8000u) ? -mag : mag;
  return static_cast<int16_t>(r > 32767 ? 32767 : (r < -32768 ? -32768 : r));
}


// Vector forms of halfToSingleBits and singleToHalf (the same selects on 32-bit lanes). The compiler does
// not turn the scalar select chains into vector code, so they are written out. They run on 16-byte
// registers in every build: the vector half forms the rounding sum of every lane, so which elements a
// row leaves to the scalar half decides which floating-point flags it raises, and that split is then the
// same in every build.
constexpr int kBytes = 16;
using VU = simd::Vec<uint32_t, kBytes>;
using VS = simd::Vec<int32_t, kBytes>;
using VFl = simd::Vec<float, kBytes>;
using VH = simd::Vec<uint16_t, kBytes>;
constexpr int kLanes = kBytes / 4;

// Signed 32-bit comparisons (every operand below 2^31), as masks of the unsigned lanes.
inline VU gt(VU a, uint32_t b) { return simd::as<VU>(simd::as<VS>(a) > static_cast<int32_t>(b)); }

inline VU halfToSingleVec(VU h) {  // h: halves zero-extended in 32-bit lanes
  using simd::select;
  const VU sign = (h & 0x8000u) << 16;
  const VU mag = h & 0x7FFFu;
  const VU sh = mag << 13;
  const VU normal = sh + (112u << 23);
  const VU special = sh | 0x7F800000u | (gt(mag, 0x7C00u) & 0x00400000u);
  const VU sub = simd::as<VU>(simd::toFloat(simd::as<VS>(mag)) * 0x1p-24f);
  const VU body = select(gt(mag, 0x7BFFu), special, select(gt(mag, 0x3FFu), normal, sub));
  return sign | body;
}

template <bool Near>
inline VU singleToHalfVec(VU u) {  // result in the low 16 bits of each lane, upper bits clear
  using simd::select;
  const VU sign = (u >> 16) & 0x8000u;
  const VU a = u & 0x7FFFFFFFu;
  const VU t = a - (112u << 23);
  const VU normal = Near ? (t + 0xFFFu + ((t >> 13) & 1u)) >> 13 : t >> 13;
  const VU sub = simd::as<VU>(simd::as<VFl>(a) + 0.5f) - 0x3F000000u;
  VU r = select(gt(a, 0x387FFFFFu), normal, sub);
  const VU nan = gt(a, 0x7F800000u);
  if (Near) {
    r = select(gt(a, 0x477FEFFFu), simd::splat<VU>(0x7C00u), r);
    r = select(nan, simd::splat<VU>(0x7FFFu), r);
  } else {
    r = select(gt(a, 0x477FDFFFu), simd::splat<VU>(0x7BFFu), r);
    r = select(simd::as<VU>(a == 0x7F800000u), simd::splat<VU>(0x7C00u), r);
    r = select(nan, 0x7E00u | ((a >> 13) & 0x1FFu), r);
  }
  return r | sign;
}

// Two registers of 16-bit results held in 32-bit lanes, packed in order (sign-extended first, so that
// the signed saturating pack keeps every pattern).
inline VH pack16(VU lo, VU hi) {
  return simd::as<VH>(simd::packSat<int16_t>(simd::as<VS>(lo << 16) >> 16, simd::as<VS>(hi << 16) >> 16));
}

template <bool Near>
struct SingleToHalfBlock {
  void operator()(const Wyq32f* s, Wyq16f* d) const {
    simd::store(d, pack16(singleToHalfVec<Near>(simd::load<VU>(s)), singleToHalfVec<Near>(simd::load<VU>(s + kLanes))));
  }
};

}  // namespace

void ownwyqsCnvrt_16f32f(const Wyq16f* src, Wyq32f* dst, int32_t len) {
  blockRow<2 * kLanes, 0>(src, dst, len, [](const Wyq16f* s, Wyq32f* d) {
    const VH h = simd::load<VH>(s);
    simd::store(d, halfToSingleVec(simd::widenLo<VU>(h)));
    simd::store(d + kLanes, halfToSingleVec(simd::widenHi<VU>(h)));
  }, [](uint16_t h) { return floatOf(halfToSingleBits(h)); });
}

// Runs under the rounding field that flag names (set by ownwyqsCnvrt_32f16f).
void ownwyqsCnvrt_32f16f_Asm(const Wyq32f* src, Wyq16f* dst, int32_t len, int32_t flag) {
  if (flag)
    blockRow<2 * kLanes, 0>(src, dst, len, SingleToHalfBlock<true>(), [](float x) { return singleToHalf<true>(x); });
  else
    blockRow<2 * kLanes, 0>(src, dst, len, SingleToHalfBlock<false>(), [](float x) { return singleToHalf<false>(x); });
}

void ownwyqsCnvrt_32f16f(const Wyq32f* src, Wyq16f* dst, int32_t len, RoundMode rndMode) {
  const int32_t flag = rndMode == RoundNear ? 1 : 0;
  // Rounding field (nearest or toward zero) and flush-to-zero off for the subnormal rounding; the whole
  // word comes back when either differed.
  const FpEnvGuard env = FpEnvGuard::roundingFlushOff(flag ? 0u : 0x6000u);
  ownwyqsCnvrt_32f16f_Asm(src, dst, len, flag);
}

void ownwyqsCnvrt_16s16f(const Wyq16s* src, Wyq16f* dst, int32_t len, int32_t flag) {
  if (flag)
    mapRow(src, dst, len, [](int16_t x) { return intToHalf<true>(x); });
  else
    mapRow(src, dst, len, [](int16_t x) { return intToHalf<false>(x); });
}

// flag 1: nearest (the caller has set the nearest rounding field); 0: toward zero by truncation.
void ownwyqsCnvrt_16f16s_Asm(const Wyq16f* src, Wyq16s* dst, int32_t len, int32_t flag, int32_t sf) {
  if (flag)
    mapRow(src, dst, len, [sf](uint16_t h) { return halfToInt<true>(h, sf); });
  else
    mapRow(src, dst, len, [sf](uint16_t h) { return halfToInt<false>(h, sf); });
}

void ownwyqsCnvrt_16f16s_Sfs(const Wyq16f* src, Wyq16s* dst, int32_t len, RoundMode rndMode,
                             int32_t scaleFactor) {
  const int32_t sf = scaleFactor < -40 ? -40 : (scaleFactor > 17 ? 17 : scaleFactor);
  if (rndMode == RoundNear) {
    // Nearest rounding field; the whole word comes back when it was another.
    const FpEnvGuard env = FpEnvGuard::rounding(0u);
    ownwyqsCnvrt_16f16s_Asm(src, dst, len, 1, sf);
  } else {
    ownwyqsCnvrt_16f16s_Asm(src, dst, len, 0, sf);
  }
}

WYQ_NS_END

extern "C" StatusCode WYQ_FN(wyqsConvert_16f32f)(const Wyq16f* src, Wyq32f* dst, int len) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  wyq::WYQ_CODE::ownwyqsCnvrt_16f32f(src, dst, len);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsConvert_16f32f);

extern "C" StatusCode WYQ_FN(wyqsConvert_32f16f)(const Wyq32f* src, Wyq16f* dst, int len, RoundMode rndMode) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  if (rndMode == RoundHalfAway) return ErrRoundMode;
  wyq::WYQ_CODE::ownwyqsCnvrt_32f16f(src, dst, len, rndMode);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsConvert_32f16f);

extern "C" StatusCode WYQ_FN(wyqsConvert_16s16f)(const Wyq16s* src, Wyq16f* dst, int len, RoundMode rndMode) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  if (rndMode == RoundHalfAway) return ErrRoundMode;
  wyq::WYQ_CODE::ownwyqsCnvrt_16s16f(src, dst, len, rndMode == RoundNear ? 1 : 0);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsConvert_16s16f);

extern "C" StatusCode WYQ_FN(wyqsConvert_16f16s_Sfs)(const Wyq16f* src, Wyq16s* dst, int len, RoundMode rndMode,
                                                     int scaleFactor) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  if (rndMode == RoundHalfAway) return ErrRoundMode;
  wyq::WYQ_CODE::ownwyqsCnvrt_16f16s_Sfs(src, dst, len, rndMode, scaleFactor);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsConvert_16f16s_Sfs);
