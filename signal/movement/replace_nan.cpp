// Replacement of NaN elements, in place, by the exact bits of a given value.
//
// An element is a NaN when its bits with the sign cleared exceed those of +infinity (0x7F800000, or
// 0x7FF0000000000000 for 64f): quiet and signalling NaNs of either sign, never an infinity. The test is on
// integer lanes, so it raises no floating-point exception and ignores the denormal and flush settings.
// Blocks are rewritten whole: a lane that is not a NaN is stored back with its own bits.
#include "signal/movement/lanes.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

namespace {

using namespace lanes;

template <class U>
struct NanRow {
  static constexpr U kSign = U(1) << (8 * sizeof(U) - 1);
  static constexpr U kInf = sizeof(U) == 4 ? U(0x7F800000u) : U(0x7FF0000000000000ull);
  uint8_t* p;
  U value;
#if defined(WYQ_LANES_VECTOR)
  V fill;
  NanRow(uint8_t* row, U v) : p(row), value(v), fill(sizeof(U) == 4 ? splat32(static_cast<uint32_t>(v)) : splat64(v)) {}
#else
  NanRow(uint8_t* row, U v) : p(row), value(v) {}
#endif
  void one(size_t i) {
    if ((ld<U>(p + i * sizeof(U)) & ~kSign) > kInf) st<U>(p + i * sizeof(U), value);
  }
#if defined(WYQ_LANES_VECTOR)
  static constexpr size_t B = 2 * W / sizeof(U);
  // All-ones in the lanes of x that are NaNs. 32-bit magnitudes compare as signed words (both sides are
  // below 2^31). 64-bit magnitudes: inf - magnitude is negative exactly for a NaN (both below 2^63, so
  // the 64-bit difference does not wrap); its sign is spread over the lane from the high word.
  static V nanLanes(V x) {
#if defined(__AVX2__)
    if (sizeof(U) == 4)
      return _mm256_cmpgt_epi32(_mm256_and_si256(x, splat32(0x7FFFFFFFu)), splat32(0x7F800000u));
    const V diff = _mm256_sub_epi64(splat64(kInf), _mm256_and_si256(x, splat64(~uint64_t(kSign))));
    return _mm256_shuffle_epi32(_mm256_srai_epi32(diff, 31), 0xF5);
#else
    if (sizeof(U) == 4) return _mm_cmpgt_epi32(_mm_and_si128(x, splat32(0x7FFFFFFFu)), splat32(0x7F800000u));
    const V diff = _mm_sub_epi64(splat64(kInf), _mm_and_si128(x, splat64(~uint64_t(kSign))));
    return _mm_shuffle_epi32(_mm_srai_epi32(diff, 31), 0xF5);
#endif
  }
  template <bool Stream>
  void block(size_t i) {
    uint8_t* q = p + i * sizeof(U);
    const V a = loadu(q), b = loadu(q + W);
    const V ma = nanLanes(a), mb = nanLanes(b);
    storeu(q, vor(vand(ma, fill), vandnot(ma, a)));
    storeu(q + W, vor(vand(mb, fill), vandnot(mb, b)));
  }
#else
  static constexpr size_t B = 1;
  template <bool Stream>
  void block(size_t i) { one(i); }
#endif
};

template <class U, class F>
inline StatusCode replaceEntry(F* srcDst, int32_t len, F value) {
  if (!srcDst) return ErrNullPointer;
  if (len < 1 || !addressable(len, sizeof(U))) return ErrSize;
  U bits;
  memcpy(&bits, &value, sizeof bits);
  NanRow<U> k(reinterpret_cast<uint8_t*>(srcDst), bits);
  runRow(k, srcDst, sizeof(U), static_cast<size_t>(len));
  return StatusOk;
}

}  // namespace

WYQ_NS_END

using namespace wyq::WYQ_CODE;

extern "C" StatusCode WYQ_FN(wyqsReplaceNAN_32f_I)(Wyq32f* srcDst, int32_t len, Wyq32f value) {
  return replaceEntry<uint32_t>(srcDst, len, value);
}
WYQ_CHECK_SIGNATURE(wyqsReplaceNAN_32f_I);
extern "C" StatusCode WYQ_FN(wyqsReplaceNAN_64f_I)(Wyq64f* srcDst, int32_t len, Wyq64f value) {
  return replaceEntry<uint64_t>(srcDst, len, value);
}
WYQ_CHECK_SIGNATURE(wyqsReplaceNAN_64f_I);
