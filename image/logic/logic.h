// What the bitwise, shift and scaled-product families of images share: their own argument check (pointers,
// then every step, then the size: unlike the arithmetic frame, a step below 1 is ErrStep and is tested
// before the size), the fills and copies their short cuts run, and one register row over bytes.
//
// Rows are bytes: every operation here is elementwise on lanes that never straddle a pixel, so a row of
// width x channels elements is one run of bytes, cut into pieces below 2^30 bytes, each a whole number of
// pattern periods. A register of the row meets register k of a periodic pattern (per-channel constants,
// counts or masks, R registers long, R * register bytes a whole number of pixels); every row starts at
// phase 0. The last bytes of a row that fill no whole register are computed in a register copied from and
// back to the row, so nothing outside the row is read or written.
#ifndef WYQ_IMAGE_LOGIC_LOGIC_H
#define WYQ_IMAGE_LOGIC_LOGIC_H

#include <stddef.h>
#include <stdint.h>

#include "image/arith/arith.h"
#include "image/image.h"
#include "simd/simd.h"

extern "C" decltype(wyqiSet_32f_C1R) WYQ_FN(wyqiSet_32f_C1R);
extern "C" decltype(wyqiSet_32f_C3R) WYQ_FN(wyqiSet_32f_C3R);
extern "C" decltype(wyqiSet_32f_C4R) WYQ_FN(wyqiSet_32f_C4R);
extern "C" decltype(wyqiSet_32f_AC4R) WYQ_FN(wyqiSet_32f_AC4R);
extern "C" decltype(wyqiCopy_8u_AC4R) WYQ_FN(wyqiCopy_8u_AC4R);
extern "C" decltype(wyqiCopy_16s_AC4R) WYQ_FN(wyqiCopy_16s_AC4R);
extern "C" decltype(wyqiCopy_32f_C1R) WYQ_FN(wyqiCopy_32f_C1R);
extern "C" decltype(wyqiCopy_32f_AC4R) WYQ_FN(wyqiCopy_32f_AC4R);
extern "C" decltype(wyqiCopy_8u_C3R) WYQ_FN(wyqiCopy_8u_C3R);
extern "C" decltype(wyqiCopy_8u_C4R) WYQ_FN(wyqiCopy_8u_C4R);
extern "C" decltype(wyqiCopy_16s_C3R) WYQ_FN(wyqiCopy_16s_C3R);
extern "C" decltype(wyqiCopy_16s_C4R) WYQ_FN(wyqiCopy_16s_C4R);
extern "C" decltype(wyqiCopy_32f_C3R) WYQ_FN(wyqiCopy_32f_C3R);
extern "C" decltype(wyqiCopy_32f_C4R) WYQ_FN(wyqiCopy_32f_C4R);

WYQ_NS_BEGIN
namespace image {
namespace logic {

using arith::kChannels;
using arith::Lay;

// Null pointers, then each step in argument order (below 1: ErrStep), then the size; the first failure
// decides.
template <class... Steps>
inline StatusCode checkArgs(bool pointersOk, Size2D r, Steps... steps) {
  if (!pointersOk) return ErrNullPointer;
  if (((steps < 1) || ...)) return ErrStep;
  if (r.width < 1 || r.height < 1) return ErrSize;
  return StatusOk;
}

// Bytes of one register of the row kernels.
using VB = simd::VU8;
constexpr size_t kRegBytes = sizeof(VB);

// Row pieces: a multiple of every pattern span (3 x 2 x 4 registers of 32 bytes at most) below 2^30.
constexpr uint64_t kPieceBytes = (uint64_t{1} << 30) / 768 * 768;

// What the second operand of a register row is: nothing, a second row, or a pattern of R registers.
enum class Second { None, Row, Pattern };

// d = f(k, a, b, old) register by register over n bytes, k the register's phase (0 … R-1) in the pattern
// and b the second row's register or pattern register k; old is the destination's register where ReadsDst
// (the alpha-keeping rows), else zero. The main loop takes U pattern periods a step. Every register is read
// before it is stored, so d may be a or b.
template <int R, int U, Second S, bool ReadsDst, class F>
inline void registerRow(const uint8_t* a, const uint8_t* b, uint8_t* d, size_t n, F f) {
  constexpr size_t B = kRegBytes, Step = B * R * U;
  auto one = [&](int k, const uint8_t* pa, const uint8_t* pb, uint8_t* pd) {
    const VB va = simd::load<VB>(pa);
    VB vb{}, vo{};
    if constexpr (S == Second::Row) vb = simd::load<VB>(pb);
    if constexpr (S == Second::Pattern) vb = simd::load<VB>(b + static_cast<size_t>(k) * B);
    if constexpr (ReadsDst) vo = simd::load<VB>(pd);
    simd::store(pd, f(k, va, vb, vo));
  };
  size_t i = 0;
  for (; i + Step <= n; i += Step)
    for (int u = 0; u < U; ++u)
      for (int k = 0; k < R; ++k) {
        const size_t off = i + (static_cast<size_t>(u) * R + k) * B;
        one(k, a + off, S == Second::Row ? b + off : b, d + off);
      }
  int k = 0;
  for (; i + B <= n; i += B, k = k + 1 == R ? 0 : k + 1) one(k, a + i, S == Second::Row ? b + i : b, d + i);
  if (i < n) {
    const size_t m = n - i;
    alignas(64) uint8_t ta[B] = {}, tb[B] = {}, td[B] = {};
    __builtin_memcpy(ta, a + i, m);
    if constexpr (S == Second::Row) __builtin_memcpy(tb, b + i, m);
    if constexpr (ReadsDst) __builtin_memcpy(td, d + i, m);
    one(k, ta, tb, td);
    __builtin_memcpy(d + i, td, m);
  }
}

// Rows of images that do not stay in the caches between calls (source and destination bytes at least the
// largest cache, not in place): registerRow's operations with a one-register pattern (R = 1, nothing read
// from the destination), the registers from d's first register-aligned byte on stored past the caches and
// the bytes before it and after the last whole register by registerRow. The body starts a whole number of
// elements of `elem` bytes in (not at all where d is not element-aligned), so every lane holds the same
// element as before: the same results. A streamFence() after the region.
template <Second S, class F>
inline void streamedRow(const uint8_t* a, const uint8_t* b, uint8_t* d, size_t n, size_t elem, F f) {
  const size_t head = simd::streamHead<kRegBytes>(d, elem, n / elem) * elem;  // n: whole elements
  const size_t end = head + (n - head) / kRegBytes * kRegBytes;
  if (head) registerRow<1, 1, S, false>(a, b, d, head, f);
  for (size_t i = head; i < end; i += kRegBytes) {
    VB vb{};
    if constexpr (S == Second::Row) vb = simd::load<VB>(b + i);
    if constexpr (S == Second::Pattern) vb = simd::load<VB>(b);
    simd::streamStore(d + i, f(0, simd::load<VB>(a + i), vb, VB{}));
  }
  if (end < n) registerRow<1, 1, S, false>(a + end, S == Second::Row ? b + end : b, d + end, n - end, f);
}

// row(a, b, d, bytes) over every row of `rowBytes` bytes, in pieces; with FixedB, b is the same (a pattern
// or nothing) for every row and piece.
template <bool FixedB, class Row>
inline void eachRow(const void* a, int32_t as, const void* b, int32_t bs, void* d, int32_t ds, uint64_t rowBytes,
                    int32_t rows, Row row) {
  // Rows contiguous in every operand run as one (a pattern's value at a byte depends only on its element's
  // channel, and every row holds whole pixels, so the run sees the rows' values).
  if (rows > 1 && contiguous(rowBytes, as) && contiguous(rowBytes, ds) && (FixedB || !b || contiguous(rowBytes, bs)) &&
      runFits(rowBytes, static_cast<uint64_t>(rows))) {
    rowBytes *= static_cast<uint64_t>(rows);
    rows = 1;
  }
  for (int32_t y = 0; y < rows; ++y) {
    const uint8_t* ra = rowAt(static_cast<const uint8_t*>(a), as, y);
    const uint8_t* rb = FixedB ? static_cast<const uint8_t*>(b) : rowAt(static_cast<const uint8_t*>(b), bs, y);
    uint8_t* rd = rowAt(static_cast<uint8_t*>(d), ds, y);
    for (uint64_t off = 0; off < rowBytes; off += kPieceBytes) {
      const size_t n = static_cast<size_t>(rowBytes - off < kPieceBytes ? rowBytes - off : kPieceBytes);
      row(ra + off, FixedB || !rb ? rb : rb + off, rd + off, n);
    }
  }
}

// Byte masks repeating per pixel of `channels` elements of `elemBytes` bytes: FF over the elements of
// channel k.
template <size_t Bytes>
struct ByteMask {
  alignas(64) uint8_t m[Bytes];
};
template <size_t Bytes>
inline ByteMask<Bytes> channelMask(int elemBytes, int channels, int k) {
  ByteMask<Bytes> r{};
  for (size_t j = 0; j < Bytes; ++j) r.m[j] = (static_cast<int>(j) / elemBytes) % channels == k ? 0xFF : 0;
  return r;
}

// FF over the alpha element of every four-element pixel of T.
template <class T>
inline VB alphaMask() {
  return simd::load<VB>(channelMask<kRegBytes>(sizeof(T), 4, 3).m);
}

// Whether the first n values are equal.
template <class T>
inline bool allEqual(const T* v, int n) {
  for (int k = 1; k < n; ++k)
    if (v[k] != v[0]) return false;
  return true;
}

// d = f(a, b) over rows of `elems` elements of two images (in place b = d); with Alpha (AC4) each
// register's alpha elements are the destination's own. Past the caches (streamedRow) where the images
// exceed them.
template <class T, bool Alpha, class F>
inline void twoImageRows(const T* a, int32_t as, const T* b, int32_t bs, T* d, int32_t ds, uint64_t elems, int32_t h,
                         F f) {
  const VB am = alphaMask<T>();
  const bool past =
      !Alpha && streamsPast(Stream::Decide, a, b, d, 3 * elems * sizeof(T) * static_cast<uint64_t>(h));
  auto g = [am, f](int, VB x, VB y, VB o) {
    if constexpr (Alpha) return (f(x, y) & ~am) | (o & am);
    else return f(x, y);
  };
  eachRow<false>(a, as, b, bs, d, ds, elems * sizeof(T), h,
                 [g, past](const uint8_t* ra, const uint8_t* rb, uint8_t* rd, size_t n) {
                   if (past) streamedRow<Second::Row>(ra, rb, rd, n, sizeof(T), g);
                   else registerRow<1, Alpha ? 2 : 4, Second::Row, Alpha>(ra, rb, rd, n, g);
                 });
  if (past) simd::streamFence();
}

// d = f(a, value of the element's channel) over rows of `elems` elements, on the arithmetic frame's
// pattern of the values (C1: one; AC4: three, the pattern's alpha entry 0 and its result replaced by the
// destination's alpha).
template <class T, Lay L, class F>
inline void constantRows(const T* a, int32_t as, const T* v, T* d, int32_t ds, uint64_t elems, int32_t h, F f) {
  constexpr int N = kChannels<L>;
  constexpr bool Alpha = L == Lay::AC4;
  const T v4[4] = {v[0], N > 1 ? v[1] : v[0], N > 1 ? v[2] : v[0], L == Lay::C4 ? v[3] : L == Lay::C1 ? v[0] : T(0)};
  const arith::Pattern<T, N> pat(v4);
  constexpr int R = static_cast<int>(sizeof(pat.v) / kRegBytes);
  const VB am = alphaMask<T>();
  eachRow<true>(a, as, pat.v, 0, d, ds, elems * sizeof(T), h, [am, f](const uint8_t* ra, const uint8_t* pv, uint8_t* rd, size_t n) {
    registerRow<R, 1, Second::Pattern, Alpha>(ra, pv, rd, n, [am, f](int, VB x, VB c, VB o) {
      if constexpr (Alpha) return (f(x, c) & ~am) | (o & am);
      else return f(x, c);
    });
  });
}

// An image and per-channel values c, checked: C3 and C4 with all values equal run the one-channel row over
// width x channels elements (formed in 64 bits), AC4 never folds.
template <class T, Lay L, class F>
inline void constantImage(const T* a, int32_t as, const T* c, T* d, int32_t ds, Size2D r, F f) {
  const uint64_t elems = static_cast<uint64_t>(r.width) * kChannels<L>;
  if ((L == Lay::C3 || L == Lay::C4) && allEqual(c, kChannels<L>))
    constantRows<T, Lay::C1>(a, as, c, d, ds, elems, r.height, f);
  else
    constantRows<T, L>(a, as, c, d, ds, elems, r.height, f);
}

// ---- the fills and copies of the short cuts, by element size (8u; 16u as 16s; 32s as 32f) ----------------

template <class T>
using CopyAs = std::conditional_t<sizeof(T) == 1, Wyq8u, std::conditional_t<sizeof(T) == 2, Wyq16s, Wyq32f>>;

// Every element of the layout's channels (AC4: channels 0 to 2) set to 0.
template <Lay L, class T>
inline StatusCode zeroFill(T* d, int32_t ds, Size2D r) {
  using C = CopyAs<T>;
  C* p = reinterpret_cast<C*>(d);
  const C z[4] = {};
  if constexpr (sizeof(T) == 1) {
    if constexpr (L == Lay::C1) return WYQ_FN(wyqiSet_8u_C1R)(0, p, ds, r);
    if constexpr (L == Lay::C3) return WYQ_FN(wyqiSet_8u_C3R)(z, p, ds, r);
    if constexpr (L == Lay::C4) return WYQ_FN(wyqiSet_8u_C4R)(z, p, ds, r);
    if constexpr (L == Lay::AC4) return WYQ_FN(wyqiSet_8u_AC4R)(z, p, ds, r);
  } else if constexpr (sizeof(T) == 2) {
    if constexpr (L == Lay::C1) return WYQ_FN(wyqiSet_16s_C1R)(0, p, ds, r);
    if constexpr (L == Lay::C3) return WYQ_FN(wyqiSet_16s_C3R)(z, p, ds, r);
    if constexpr (L == Lay::C4) return WYQ_FN(wyqiSet_16s_C4R)(z, p, ds, r);
    if constexpr (L == Lay::AC4) return WYQ_FN(wyqiSet_16s_AC4R)(z, p, ds, r);
  } else {
    if constexpr (L == Lay::C1) return WYQ_FN(wyqiSet_32f_C1R)(0.0f, p, ds, r);
    if constexpr (L == Lay::C3) return WYQ_FN(wyqiSet_32f_C3R)(z, p, ds, r);
    if constexpr (L == Lay::C4) return WYQ_FN(wyqiSet_32f_C4R)(z, p, ds, r);
    if constexpr (L == Lay::AC4) return WYQ_FN(wyqiSet_32f_AC4R)(z, p, ds, r);
  }
}

// The layout's channels (AC4: channels 0 to 2) copied as bit patterns.
template <Lay L, class T>
inline StatusCode copyImage(const T* a, int32_t as, T* d, int32_t ds, Size2D r) {
  using C = CopyAs<T>;
  const C* s = reinterpret_cast<const C*>(a);
  C* p = reinterpret_cast<C*>(d);
  if constexpr (sizeof(T) == 1) {
    if constexpr (L == Lay::C1) return WYQ_FN(wyqiCopy_8u_C1R)(s, as, p, ds, r);
    if constexpr (L == Lay::C3) return WYQ_FN(wyqiCopy_8u_C3R)(s, as, p, ds, r);
    if constexpr (L == Lay::C4) return WYQ_FN(wyqiCopy_8u_C4R)(s, as, p, ds, r);
    if constexpr (L == Lay::AC4) return WYQ_FN(wyqiCopy_8u_AC4R)(s, as, p, ds, r);
  } else if constexpr (sizeof(T) == 2) {
    if constexpr (L == Lay::C1) return WYQ_FN(wyqiCopy_16s_C1R)(s, as, p, ds, r);
    if constexpr (L == Lay::C3) return WYQ_FN(wyqiCopy_16s_C3R)(s, as, p, ds, r);
    if constexpr (L == Lay::C4) return WYQ_FN(wyqiCopy_16s_C4R)(s, as, p, ds, r);
    if constexpr (L == Lay::AC4) return WYQ_FN(wyqiCopy_16s_AC4R)(s, as, p, ds, r);
  } else {
    if constexpr (L == Lay::C1) return WYQ_FN(wyqiCopy_32f_C1R)(s, as, p, ds, r);
    if constexpr (L == Lay::C3) return WYQ_FN(wyqiCopy_32f_C3R)(s, as, p, ds, r);
    if constexpr (L == Lay::C4) return WYQ_FN(wyqiCopy_32f_C4R)(s, as, p, ds, r);
    if constexpr (L == Lay::AC4) return WYQ_FN(wyqiCopy_32f_AC4R)(s, as, p, ds, r);
  }
}

}  // namespace logic
}  // namespace image
WYQ_NS_END

// ---- the entry generator ----------------------------------------------------------------------------------
// The exported forms of the three families, each running the body given last (a template-id: the macros
// take it as the variadic argument, commas and all). The in-place forms run the not-in-place one with the
// source-destination as second source (two images) or source, and as destination.
namespace wyq_ilogic = ::wyq::WYQ_CODE::image::logic;

#define WYQ_ILOGIC_TWO(NAME, T, ...)                                                                          \
  extern "C" StatusCode WYQ_FN(NAME##R)(const T* src1, int32_t src1Step, const T* src2, int32_t src2Step, T* dst, \
                                        int32_t dstStep, Size2D roiSize) {                                    \
    return __VA_ARGS__(src1, src1Step, src2, src2Step, dst, dstStep, roiSize);                                \
  }                                                                                                           \
  WYQ_CHECK_SIGNATURE(NAME##R);                                                                               \
  extern "C" StatusCode WYQ_FN(NAME##IR)(const T* src, int32_t srcStep, T* srcDst, int32_t srcDstStep,          \
                                         Size2D roiSize) {                                                    \
    return WYQ_FN(NAME##R)(src, srcStep, srcDst, srcDstStep, srcDst, srcDstStep, roiSize);                     \
  }                                                                                                           \
  WYQ_CHECK_SIGNATURE(NAME##IR);

// VALUE is the value parameter (`T value` or `const T value[N]`) and VP the pointer to the values.
#define WYQ_ILOGIC_CONST(NAME, T, VALUE, VP, ...)                                                             \
  extern "C" StatusCode WYQ_FN(NAME##R)(const T* src, int32_t srcStep, VALUE, T* dst, int32_t dstStep,         \
                                        Size2D roiSize) {                                                     \
    return __VA_ARGS__(src, srcStep, VP, dst, dstStep, roiSize);                                              \
  }                                                                                                           \
  WYQ_CHECK_SIGNATURE(NAME##R);                                                                               \
  extern "C" StatusCode WYQ_FN(NAME##IR)(VALUE, T* srcDst, int32_t srcDstStep, Size2D roiSize) {               \
    return WYQ_FN(NAME##R)(srcDst, srcDstStep, value, srcDst, srcDstStep, roiSize);                           \
  }                                                                                                           \
  WYQ_CHECK_SIGNATURE(NAME##IR);

// The constant forms of every layout: C1 by value, C3 and AC4 three values, C4 four.
#define WYQ_ILOGIC_CONST_LAYOUTS(NAME, T, V, BODY)                                                  \
  WYQ_ILOGIC_CONST(NAME##_C1, T, V value, &value, BODY<T, wyq_ilogic::Lay::C1>)                     \
  WYQ_ILOGIC_CONST(NAME##_C3, T, const V value[3], value, BODY<T, wyq_ilogic::Lay::C3>)             \
  WYQ_ILOGIC_CONST(NAME##_C4, T, const V value[4], value, BODY<T, wyq_ilogic::Lay::C4>)             \
  WYQ_ILOGIC_CONST(NAME##_AC4, T, const V value[3], value, BODY<T, wyq_ilogic::Lay::AC4>)
#define WYQ_ILOGIC_TWO_LAYOUTS(NAME, T, BODY)                  \
  WYQ_ILOGIC_TWO(NAME##_C1, T, BODY<T, wyq_ilogic::Lay::C1>)   \
  WYQ_ILOGIC_TWO(NAME##_C3, T, BODY<T, wyq_ilogic::Lay::C3>)   \
  WYQ_ILOGIC_TWO(NAME##_C4, T, BODY<T, wyq_ilogic::Lay::C4>)   \
  WYQ_ILOGIC_TWO(NAME##_AC4, T, BODY<T, wyq_ilogic::Lay::AC4>)

#endif
