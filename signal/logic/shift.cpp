// Shifts of every element by one count: left shifts of 8u, 16u, 16s and 32s (bit patterns, no saturation),
// logical right shifts of 8u and 16u, arithmetic right shifts of 16s and 32s.
//
// A count of 0 copies (or leaves the vector alone in place); a count of the element width W or more
// zero-fills, except for the signed right shifts, which then fill with the sign exactly as a shift by
// W-1 does. Negative counts are ErrShift, tested after the pointers and the length; the shortcuts report
// the status of the copy and zero functions, so the order of codes is the same on every path.
#include <stdint.h>

#include <type_traits>

#include "frame/export.h"
#include "signal/logic/bitwise.h"
#include "signal/elementwise.h"
#include "simd/simd.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

namespace {

// Left shifts move the pattern in the unsigned type; right shifts are logical for unsigned elements and
// arithmetic for signed ones (the type's own >>).
template <class T>
inline void shiftLeft(const T* src, T* dst, int32_t len, int s) {
  using U = typename std::make_unsigned<T>::type;
  mapRow(src, dst, len, [s](T x) { return static_cast<T>(static_cast<U>(static_cast<U>(x) << s)); });
}
template <class T>
inline void shiftRight(const T* src, T* dst, int32_t len, int s) {
  mapRow(src, dst, len, [s](T x) { return static_cast<T>(x >> s); });
}

// Bytes: there is no byte shift instruction, so 16-bit lanes are shifted and every byte is then masked
// with 255 shifted the same way, which clears the bits that crossed from the neighbouring byte.
// Registers of the integer width, then one 16-byte register, then bytes.
template <bool Left, int Bytes>
inline void shiftByteRegs(const Wyq8u* src, Wyq8u* dst, int32_t len, int s, int32_t& i) {
  using V = simd::Vec<uint16_t, Bytes>;
  const V mask = simd::as<V>(simd::splat<simd::Vec<uint8_t, Bytes>>(static_cast<uint8_t>(Left ? (0xFF << s) & 0xFF : 0xFF >> s)));
  for (; i + Bytes <= len; i += Bytes) {
    const V v = simd::load<V>(src + i);
    simd::store(dst + i, (Left ? v << s : v >> s) & mask);
  }
}
template <bool Left>
inline void shiftBytes(const Wyq8u* src, Wyq8u* dst, int32_t len, int s) {
  int32_t i = 0;
  if constexpr (simd::kIntBytes > 16) shiftByteRegs<Left, simd::kIntBytes>(src, dst, len, s, i);
  shiftByteRegs<Left, 16>(src, dst, len, s, i);
  for (; i < len; ++i) dst[i] = static_cast<Wyq8u>(Left ? src[i] << s : src[i] >> s);
}
inline void shiftLeft(const Wyq8u* src, Wyq8u* dst, int32_t len, int s) { shiftBytes<true>(src, dst, len, s); }
inline void shiftRight(const Wyq8u* src, Wyq8u* dst, int32_t len, int s) { shiftBytes<false>(src, dst, len, s); }

}  // namespace

// Kernels: valid pointers, len >= 1, 1 <= shift <= W-1 (the signed right shifts also W-1 for the fill).
#define WYQ_SHIFT_KERNELS(Dir, fn, T)                                                                    \
  void ownps_##Dir##ShiftC_##T(const Wyq##T* s, int32_t sh, Wyq##T* d, int32_t n) { fn(s, d, n, sh); }  \
  void ownps_##Dir##ShiftC_##T##_I(int32_t sh, Wyq##T* sd, int32_t n) { fn(sd, sd, n, sh); }
WYQ_SHIFT_KERNELS(L, shiftLeft, 8u)
WYQ_SHIFT_KERNELS(L, shiftLeft, 16u)
WYQ_SHIFT_KERNELS(L, shiftLeft, 32s)
WYQ_SHIFT_KERNELS(R, shiftRight, 8u)
WYQ_SHIFT_KERNELS(R, shiftRight, 16u)
WYQ_SHIFT_KERNELS(R, shiftRight, 16s)
WYQ_SHIFT_KERNELS(R, shiftRight, 32s)

// Sign fill of the signed right shifts for counts of W or more, in ascending order and safe for
// overlapping rows: each element is read just before its result is stored.
template <class T>
void ownsSignFill(const T* src, T* dst, int32_t len) {
  if (src == dst || !rowsOverlap(src, dst, len))
    shiftRight(src, dst, len, 8 * sizeof(T) - 1);
  else
    serialRow(src, dst, len, [](T x) { return static_cast<T>(x < 0 ? -1 : 0); });
}
template void ownsSignFill<Wyq16s>(const Wyq16s*, Wyq16s*, int32_t);
template void ownsSignFill<Wyq32s>(const Wyq32s*, Wyq32s*, int32_t);

WYQ_NS_END

namespace k = wyq::WYQ_CODE;

// Shifts whose counts of W or more zero-fill: out of place and in place.
#define WYQ_SHIFT_ZEROING_ENTRIES(Dir, T, W)                                                                \
  extern "C" StatusCode WYQ_FN(wyqs##Dir##ShiftC_##T)(const Wyq##T* pSrc, int val, Wyq##T* pDst, int len) { \
    if (val == 0) return k::logicShortcutCopy(pSrc, pDst, len);                                             \
    if (val > W - 1) return pSrc ? k::logicShortcutZero(pDst, len) : ErrNullPointer;                        \
    if (!pSrc || !pDst) return ErrNullPointer;                                                              \
    if (len < 1) return ErrSize;                                                                            \
    if (val < 0) return ErrShift;                                                                           \
    k::ownps_##Dir##ShiftC_##T(pSrc, val, pDst, len);                                                       \
    return StatusOk;                                                                                        \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(wyqs##Dir##ShiftC_##T);                                                               \
  extern "C" StatusCode WYQ_FN(wyqs##Dir##ShiftC_##T##_I)(int val, Wyq##T* pSrcDst, int len) {              \
    if (val > W - 1) return k::logicShortcutZero(pSrcDst, len);                                             \
    if (!pSrcDst) return ErrNullPointer;                                                                    \
    if (len < 1) return ErrSize;                                                                            \
    if (val < 0) return ErrShift;                                                                           \
    if (val != 0) k::ownps_##Dir##ShiftC_##T##_I(val, pSrcDst, len);                                        \
    return StatusOk;                                                                                        \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(wyqs##Dir##ShiftC_##T##_I)

WYQ_SHIFT_ZEROING_ENTRIES(L, 8u, 8);
WYQ_SHIFT_ZEROING_ENTRIES(L, 16u, 16);
WYQ_SHIFT_ZEROING_ENTRIES(L, 32s, 32);
WYQ_SHIFT_ZEROING_ENTRIES(R, 8u, 8);
WYQ_SHIFT_ZEROING_ENTRIES(R, 16u, 16);

// Signed right shifts: counts of W or more fill with the sign.
#define WYQ_SHIFT_SIGNED_ENTRIES(T, W)                                                                     \
  extern "C" StatusCode WYQ_FN(wyqsRShiftC_##T)(const Wyq##T* pSrc, int val, Wyq##T* pDst, int len) {      \
    if (val == 0) return k::logicShortcutCopy(pSrc, pDst, len);                                            \
    if (!pSrc || !pDst) return ErrNullPointer;                                                             \
    if (len < 1) return ErrSize;                                                                           \
    if (val < 0) return ErrShift;                                                                          \
    if (val <= W - 1)                                                                                      \
      k::ownps_RShiftC_##T(pSrc, val, pDst, len);                                                          \
    else                                                                                                   \
      k::ownsSignFill(pSrc, pDst, len);                                                                    \
    return StatusOk;                                                                                       \
  }                                                                                                        \
  WYQ_CHECK_SIGNATURE(wyqsRShiftC_##T);                                                                    \
  extern "C" StatusCode WYQ_FN(wyqsRShiftC_##T##_I)(int val, Wyq##T* pSrcDst, int len) {                   \
    if (!pSrcDst) return ErrNullPointer;                                                                   \
    if (len < 1) return ErrSize;                                                                           \
    if (val < 0) return ErrShift;                                                                          \
    if (val != 0) k::ownps_RShiftC_##T##_I(val <= W - 1 ? val : W - 1, pSrcDst, len);                      \
    return StatusOk;                                                                                       \
  }                                                                                                        \
  WYQ_CHECK_SIGNATURE(wyqsRShiftC_##T##_I)

WYQ_SHIFT_SIGNED_ENTRIES(16s, 16);
WYQ_SHIFT_SIGNED_ENTRIES(32s, 32);

// A 16s left shift is the 16-bit pattern shift of 16u, checks and shortcuts included.
extern "C" StatusCode WYQ_FN(wyqsLShiftC_16s)(const Wyq16s* pSrc, int val, Wyq16s* pDst, int len) {
  return WYQ_FN(wyqsLShiftC_16u)(reinterpret_cast<const Wyq16u*>(pSrc), val, reinterpret_cast<Wyq16u*>(pDst), len);
}
WYQ_CHECK_SIGNATURE(wyqsLShiftC_16s);
extern "C" StatusCode WYQ_FN(wyqsLShiftC_16s_I)(int val, Wyq16s* pSrcDst, int len) {
  return WYQ_FN(wyqsLShiftC_16u_I)(val, reinterpret_cast<Wyq16u*>(pSrcDst), len);
}
WYQ_CHECK_SIGNATURE(wyqsLShiftC_16s_I);
