// Scaled products of 8u and 16u elements: each element read as a fraction of full scale (255, 65535) and
// the product of two such fractions stored on the same scale, floor(a * b / (2^k - 1)) for k = 8, 16,
// computed without division as (t + (t >> k) + 1) >> k with t = a * b. That equals the floor for every
// product of two elements (t <= (2^k - 1)^2; the sum stays below 2^(2k), within 2k-bit arithmetic),
// never exceeds the maximum and gives a for a x maximum; 0 x b is 0.
//
// MulScale multiplies two images, MulCScale an image by one constant per channel (the arithmetic frame's
// pattern; C3 and C4 with equal constants run the one-channel row over width x channels elements). AC4
// computes whole pixels and puts the destination's alpha back through a mask.
#include "image/logic/logic.h"

WYQ_NS_BEGIN
namespace image {
namespace logic {
namespace {

using V16 = simd::Vec<uint16_t, static_cast<int>(kRegBytes)>;

// Bytes: the even and odd bytes of each 16-bit lane as separate products (each below 2^16, as is
// t + (t >> 8) + 1 <= 65280), the quotients put back in their bytes.
inline VB scaled8(VB x, VB y) {
  const V16 a = simd::as<V16>(x), b = simd::as<V16>(y), lo = simd::splat<V16>(0x00FF);
  const V16 te = (a & lo) * (b & lo), to = (a >> 8) * (b >> 8);
  const V16 re = te + (te >> 8) + 1, ro = to + (to >> 8) + 1;
  return simd::as<VB>((ro & simd::splat<V16>(0xFF00)) | (re >> 8));
}
// 16-bit lanes: with t = hi * 2^16 + lo, (t + hi + 1) >> 16 is hi + 1 exactly where lo + hi >= 65535 (and
// hi otherwise), which the saturating sum shows: min(lo + hi, 65535) - 65534, saturated at 0, is that 1.
inline VB scaled16(VB x, VB y) {
  const V16 a = simd::as<V16>(x), b = simd::as<V16>(y);
  const V16 hi = simd::mulHighUnsigned(a, b), lo = a * b;
  return simd::as<VB>(hi + simd::subSat(simd::addSat(lo, hi), simd::splat<V16>(65534)));
}
template <class T>
inline VB scaled(VB x, VB y) {
  if constexpr (sizeof(T) == 1) return scaled8(x, y);
  else return scaled16(x, y);
}

struct MulScale {
  template <class T, Lay L>
  static StatusCode two(const T* a, int32_t as, const T* b, int32_t bs, T* d, int32_t ds, Size2D r) {
    // The three- and four-channel forms are the one-channel form over width x channels elements, which
    // checks the size before anything else.
    if ((L == Lay::C3 || L == Lay::C4) && (r.width < 1 || r.height < 1)) return ErrSize;
    if (StatusCode st = checkArgs(a && b && d, r, as, bs, ds)) return st;
    twoImageRows<T, L == Lay::AC4>(a, as, b, bs, d, ds, static_cast<uint64_t>(r.width) * kChannels<L>, r.height,
                                   [](VB x, VB y) { return scaled<T>(x, y); });
    return StatusOk;
  }
  template <class T, Lay L>
  static StatusCode constant(const T* a, int32_t as, const T* c, T* d, int32_t ds, Size2D r) {
    if (StatusCode st = checkArgs(a && c && d, r, as, ds)) return st;
    constantImage<T, L>(a, as, c, d, ds, r, [](VB x, VB y) { return scaled<T>(x, y); });
    return StatusOk;
  }
};

}  // namespace
}  // namespace logic
}  // namespace image
WYQ_NS_END

WYQ_ILOGIC_TWO_LAYOUTS(wyqiMulScale_8u, Wyq8u, wyq_ilogic::MulScale::two)
WYQ_ILOGIC_TWO_LAYOUTS(wyqiMulScale_16u, Wyq16u, wyq_ilogic::MulScale::two)
WYQ_ILOGIC_CONST_LAYOUTS(wyqiMulCScale_8u, Wyq8u, Wyq8u, wyq_ilogic::MulScale::constant)
WYQ_ILOGIC_CONST_LAYOUTS(wyqiMulCScale_16u, Wyq16u, Wyq16u, wyq_ilogic::MulScale::constant)
