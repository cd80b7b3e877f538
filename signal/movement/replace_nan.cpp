// Replacement of NaN elements, in place, by the exact bits of a given value.
//
// An element is a NaN when its bits with the sign cleared exceed those of +infinity (0x7F800000, or
// 0x7FF0000000000000 for 64f): quiet and signalling NaNs of either sign, never an infinity. The test is on
// integer lanes, so it raises no floating-point exception and ignores the denormal and flush settings.
// Blocks are rewritten whole: a lane that is not a NaN is stored back with its own bits.
#include "signal/movement/rows.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

namespace {

using namespace rows;

template <class U>
struct NanRow {
  static constexpr U kSign = U(1) << (8 * sizeof(U) - 1);
  static constexpr U kInf = sizeof(U) == 4 ? U(0x7F800000u) : U(0x7FF0000000000000ull);
  using R = Reg<U>;
  uint8_t* p;
  U value;
  R fill;
  NanRow(uint8_t* row, U v) : p(row), value(v), fill(simd::splat<R>(v)) {}
  void one(size_t i) {
    if ((ld<U>(p + i * sizeof(U)) & ~kSign) > kInf) st<U>(p + i * sizeof(U), value);
  }
  static constexpr size_t B = 2 * W / sizeof(U);
  // All-ones in the lanes of x that are NaNs. 32-bit magnitudes compare as signed words (both sides are
  // below 2^31). 64-bit magnitudes: inf - magnitude is negative exactly for a NaN (both below 2^63, so
  // the 64-bit difference does not wrap); its sign is spread over the lane from the high word.
  static typename simd::Lanes<R>::Mask nanLanes(R x) {
    using M = typename simd::Lanes<R>::Mask;
    if constexpr (sizeof(U) == 4) {
      return simd::as<M>(x & ~kSign) > static_cast<int32_t>(kInf);
    } else {
      return simd::negativeMask(simd::as<M>(simd::splat<R>(kInf) - (x & ~kSign)));
    }
  }
  template <bool Stream>
  void block(size_t i) {
    uint8_t* q = p + i * sizeof(U);
    const R a = simd::load<R>(q), b = simd::load<R>(q + W);
    simd::store(q, simd::select(nanLanes(a), fill, a));
    simd::store(q + W, simd::select(nanLanes(b), fill, b));
  }
};

template <class U, class F>
inline StatusCode replaceEntry(F* srcDst, int32_t len, F value) {
  if (!srcDst) return ErrNullPointer;
  if (len < 1 || !addressable(len, sizeof(U))) return ErrSize;
  U bits;
  __builtin_memcpy(&bits, &value, sizeof bits);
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
