// Reversal of element order, into another vector or in place. Elements move whole as bit patterns (complex
// elements keep their {re, im} order); one kernel template per form serves every element size.
//
// Out of place: vectors are read from the end of the source and stored reversed from the start of the
// destination; the last partial vector is one more full vector reversed from the start of the source into
// the end of the destination, overlapping what is already written with the same values. In place: one
// vector from each end, both loaded before either is stored, until fewer than two vectors remain between
// them; a remainder of one to two vectors is reversed by an overlapping pair (the overlapping stores write
// equal values), and what is left below a vector by exchanging single elements.
#include "signal/movement/rows.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

namespace {

using namespace rows;
using R = Reg<uint8_t>;
using R16 = simd::Vec<uint8_t, 16>;

template <size_t E>
struct Element {
  uint8_t b[E];
};

template <size_t E>
inline void flipScalar(const uint8_t* s, uint8_t* d, size_t bytes) {
  for (size_t i = 0; i < bytes; i += E) st(d + i, ld<Element<E>>(s + bytes - E - i));
}

// Exchanges elements pairwise from both ends of [p, p + bytes).
template <size_t E>
inline void exchangeScalar(uint8_t* p, size_t bytes) {
  if (bytes < 2 * E) return;
  for (uint8_t *lo = p, *hi = p + bytes - E; lo < hi; lo += E, hi -= E) {
    const auto a = ld<Element<E>>(lo), b = ld<Element<E>>(hi);
    st(lo, b);
    st(hi, a);
  }
}

template <size_t E>
inline void flipRow(const uint8_t* s, uint8_t* d, size_t bytes) {
  using simd::load;
  using simd::reverse;
  using simd::store;
  if (bytes >= W) {
    size_t i = 0;
    for (; i + 2 * W <= bytes; i += 2 * W) {
      const R a = load<R>(s + bytes - i - W), b = load<R>(s + bytes - i - 2 * W);
      store(d + i, reverse<E>(a));
      store(d + i + W, reverse<E>(b));
    }
    if (i + W <= bytes) {
      store(d + i, reverse<E>(load<R>(s + bytes - i - W)));
      i += W;
    }
    if (i < bytes) store(d + bytes - W, reverse<E>(load<R>(s)));
    return;
  }
  if (W > 16 && bytes >= 16) {  // one 16-byte pair below the register width
    const R16 a = load<R16>(s + bytes - 16), b = load<R16>(s);
    store(d, reverse<E>(a));
    store(d + bytes - 16, reverse<E>(b));
    return;
  }
  flipScalar<E>(s, d, bytes);
}

template <size_t E>
inline void flipInPlace(uint8_t* p, size_t bytes) {
  using simd::load;
  using simd::reverse;
  using simd::store;
  size_t i = 0, j = bytes;  // [i, j) is still to be reversed
  for (; j - i >= 2 * W; i += W, j -= W) {
    const R a = load<R>(p + i), b = load<R>(p + j - W);
    store(p + i, reverse<E>(b));
    store(p + j - W, reverse<E>(a));
  }
  if (j - i >= W) {
    const R a = load<R>(p + i), b = load<R>(p + j - W);
    store(p + i, reverse<E>(b));
    store(p + j - W, reverse<E>(a));
    return;
  }
  if (W > 16 && j - i >= 16) {
    const R16 a = load<R16>(p + i), b = load<R16>(p + j - 16);
    store(p + i, reverse<E>(b));
    store(p + j - 16, reverse<E>(a));
    return;
  }
  exchangeScalar<E>(p + i, j - i);
}

template <class T>
inline void flipKernel(const T* src, T* dst, int32_t len) {
  flipRow<sizeof(T)>(reinterpret_cast<const uint8_t*>(src), reinterpret_cast<uint8_t*>(dst),
                     static_cast<size_t>(len) * sizeof(T));
}
template <class T>
inline void flipInPlaceKernel(T* srcDst, int32_t len) {
  flipInPlace<sizeof(T)>(reinterpret_cast<uint8_t*>(srcDst), static_cast<size_t>(len) * sizeof(T));
}

template <class T>
inline StatusCode flipInPlaceEntry(T* srcDst, int32_t len) {
  if (!srcDst) return ErrNullPointer;
  if (len < 1 || !addressable(len, sizeof(T))) return ErrSize;
  flipInPlaceKernel(srcDst, len);
  return StatusOk;
}

// A source equal to the destination gives the in-place result (and status).
template <class T>
inline StatusCode flipEntry(const T* src, T* dst, int32_t len) {
  if (src == dst) return flipInPlaceEntry(dst, len);
  if (!src || !dst) return ErrNullPointer;
  if (len < 1 || !addressable(len, sizeof(T))) return ErrSize;
  flipKernel(src, dst, len);
  return StatusOk;
}

}  // namespace

WYQ_NS_END

using namespace wyq::WYQ_CODE;

#define WYQ_FLIP_ENTRIES(T)                                                                       \
  extern "C" StatusCode WYQ_FN(wyqsFlip_##T)(const Wyq##T* src, Wyq##T* dst, int32_t len) {      \
    return flipEntry(src, dst, len);                                                             \
  }                                                                                              \
  WYQ_CHECK_SIGNATURE(wyqsFlip_##T);                                                             \
  extern "C" StatusCode WYQ_FN(wyqsFlip_##T##_I)(Wyq##T* srcDst, int32_t len) {                  \
    return flipInPlaceEntry(srcDst, len);                                                        \
  }                                                                                              \
  WYQ_CHECK_SIGNATURE(wyqsFlip_##T##_I);

WYQ_FLIP_ENTRIES(8u)
WYQ_FLIP_ENTRIES(16u)
WYQ_FLIP_ENTRIES(32f)
WYQ_FLIP_ENTRIES(64f)
WYQ_FLIP_ENTRIES(32fc)
WYQ_FLIP_ENTRIES(64fc)
