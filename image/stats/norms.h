// What the sums, means and norms of images share: the exact integer region kernel, the conversion of its
// 64-bit totals, the finishing rules of relative norms, and the internal three-channel sums and means of
// four-channel images.
//
// Integer totals. Every integer quantity (a sum of values, of magnitudes, of absolute differences or of
// their squares) is gathered exactly: 32-bit accumulators over row pieces short enough that none can wrap
// (Lane below), widened into 64-bit totals after each piece; 16-bit squares, which fill 32 bits alone, go
// into 64-bit accumulators directly. The exact total is rounded to double once, so the order in which
// accumulators and pieces are added never shows in a result.
#ifndef WYQ_IMAGE_STATS_NORMS_H
#define WYQ_IMAGE_STATS_NORMS_H

#include <stddef.h>
#include <stdint.h>

#include "image/image.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace stats {

// The smallest positive normal double: a single-precision reference norm below it counts as zero.
constexpr double kTinyRef = 2.2250738585072014e-308;
inline double infinity64() { return __builtin_bit_cast(double, uint64_t{0x7FF0000000000000}); }
inline double nan64() { return __builtin_bit_cast(double, uint64_t{0xFFF8000000000000}); }

// An unsigned 64-bit total as the nearest double (totals below 2^63 convert as signed values; the top
// half is halved with its lost bit kept as a sticky bit, so the one rounding is still to nearest).
inline double nearest(uint64_t v) {
  if (static_cast<int64_t>(v) >= 0) return static_cast<double>(static_cast<int64_t>(v));
  return 2.0 * static_cast<double>(static_cast<int64_t>((v >> 1) | (v & 1)));
}

template <class T>
inline const T* row(const T* p, intptr_t step, intptr_t y) {
  return rowAt(p, step, y);
}
template <class T>
inline T* row(T* p, intptr_t step, intptr_t y) {
  return rowAt(p, step, y);
}

// ---- the exact integer region kernel --------------------------------------------------------------------

// What is gathered per element value v (a magnitude or an absolute difference, 0 … 65535, or for Plain
// the signed element itself).
enum class Gather { Max, Sum, SumSq, Plain };

// Lane type and the longest row piece (pixels) whose per-channel total stays in the lane for values of
// at most `top`: 32-bit lanes for maxima, sums and 8-bit squares, 64-bit lanes for 16-bit squares (a
// single one may reach 2^32 - 131071), signed 32-bit lanes for sums of signed values (65536 values of
// magnitude 32768 or less stay within [-2^31, 2^31 - 65536]).
template <Gather G, uint32_t Top>
struct Lane {
  static constexpr bool kWide = G == Gather::SumSq && Top > 255;
  using T = std::conditional_t<kWide, uint64_t, std::conditional_t<G == Gather::Plain, int32_t, uint32_t>>;
  static constexpr uint64_t kQuantum = G == Gather::SumSq ? uint64_t{Top} * Top : Top;
  static constexpr size_t kPiece =
      kWide || G == Gather::Max ? (size_t{1} << 30)
      : G == Gather::Plain      ? 65536
                                : static_cast<size_t>((uint64_t{0xFFFFFFFF} / kQuantum) < (uint64_t{1} << 30)
                                                          ? (uint64_t{0xFFFFFFFF} / kQuantum)
                                                          : (uint64_t{1} << 30));
};

template <Gather G, class L>
inline void gather(L& q, uint32_t v) {
  if constexpr (G == Gather::Max) q = q > v ? q : v;
  else if constexpr (G == Gather::Sum) q += v;
  else q += static_cast<L>(v) * static_cast<L>(v);
}

// Element measures: |x| of one element (16s: -32768 gives 32768), |a - b| of two.
template <class T>
inline uint32_t magOf(T x) {
  const int32_t v = x;
  return static_cast<uint32_t>(v < 0 ? -v : v);
}
template <class T>
inline uint32_t absDiff(T a, T b) {
  const int32_t d = static_cast<int32_t>(a) - static_cast<int32_t>(b);
  return static_cast<uint32_t>(d < 0 ? -d : d);
}

// Two images: a and b (b unused where Two is false). Kind: 0 the measure of a, 1 of a - b, 2 of a - b into
// d and of b into r. Results per channel of P-element pixels: 64-bit totals (maxima for Max; for Plain the
// signed total's bits).
template <class T, int P, Gather G, int Kind>
void exactRegion(const T* a, intptr_t as, const T* b, intptr_t bs, size_t w, size_t h, uint64_t* d, uint64_t* r) {
  constexpr uint32_t kTop = G == Gather::Plain ? 32768 : Kind >= 1 ? (sizeof(T) == 1 ? 255 : 65535)
                                                       : (sizeof(T) == 1 ? 255 : std::is_signed_v<T> ? 32768 : 65535);
  using Ln = Lane<G, kTop>;
  using Q = typename Ln::T;
  for (int c = 0; c < P; ++c) d[c] = 0, r[c] = 0;
  int64_t sd[P] = {};
  for (size_t y = 0; y < h; ++y) {
    const T* ra = row(a, as, static_cast<intptr_t>(y));
    const T* rb = Kind ? row(b, bs, static_cast<intptr_t>(y)) : nullptr;
    if constexpr (std::is_same_v<T, uint8_t> && P == 1 && G == Gather::Sum && Kind == 0) {
      // Byte sums of 8-byte groups (at most 2040 each) into 64-bit lanes: no piece limit.
      using VB = simd::Vec<uint8_t, simd::kIntBytes>;
      using VQ = simd::Vec<uint64_t, simd::kIntBytes>;
      VQ acc = {};
      size_t i = 0;
      for (; i + sizeof(VB) <= w; i += sizeof(VB)) acc += simd::sumAbsDiff8(simd::load<VB>(ra + i), VB{});
      uint64_t t = 0;
      for (size_t l = 0; l < sizeof(VQ) / 8; ++l) t += acc[l];
      for (; i < w; ++i) t += ra[i];
      d[0] += t;
      continue;
    }
    for (size_t x0 = 0; x0 < w; x0 += Ln::kPiece) {
      const size_t n = w - x0 < Ln::kPiece ? w - x0 : Ln::kPiece;
      const T* pa = ra + x0 * P;
      const T* pb = Kind ? rb + x0 * P : nullptr;
      // One accumulator per channel (and quantity) over the piece: plain reductions the compiler
      // vectorises.
      Q qd[P] = {}, qr[P] = {};
      for (size_t x = 0; x < n; ++x)
        for (int c = 0; c < P; ++c) {
          const size_t k = x * P + c;
          if constexpr (G == Gather::Plain) {
            qd[c] += pa[k];
          } else if constexpr (Kind == 0) {
            gather<G>(qd[c], magOf(pa[k]));
          } else {
            gather<G>(qd[c], absDiff(pa[k], pb[k]));
            if constexpr (Kind == 2) gather<G>(qr[c], magOf(pb[k]));
          }
        }
      for (int c = 0; c < P; ++c) {
        if constexpr (G == Gather::Max) {
          d[c] = d[c] > qd[c] ? d[c] : qd[c];
          r[c] = r[c] > qr[c] ? r[c] : qr[c];
        } else if constexpr (G == Gather::Plain) {
          sd[c] += qd[c];
        } else {
          d[c] += qd[c];
          r[c] += qr[c];
        }
      }
    }
  }
  if constexpr (G == Gather::Plain)
    for (int c = 0; c < P; ++c) d[c] = static_cast<uint64_t>(sd[c]);
}

// ---- relative norms --------------------------------------------------------------------------------------

// The integer rule: num / den (or the root of it), or for a zero den +inf (num not 0) or the NaN.
// Returns whether the zero branch was taken.
bool relInt(double num, double den, bool root, double* out);
// The single-precision rule: den below the smallest normal double (or NaN) is zero; then +inf where num
// reaches that threshold or is NaN, else the NaN.
bool relFloat(double num, double den, bool root, double* out);

// ---- internal sums and means of the first three channels of four-channel images ---------------------------

StatusCode sum8uAC4(const Wyq8u* src, int32_t srcStep, Size2D roi, Wyq64f sum[3]);
StatusCode sum16uAC4(const Wyq16u* src, int32_t srcStep, Size2D roi, Wyq64f sum[3]);
StatusCode sum32fAC4(const Wyq32f* src, int32_t srcStep, Size2D roi, Wyq64f sum[3], AlgHint hint);
StatusCode mean8uAC4(const Wyq8u* src, int32_t srcStep, Size2D roi, Wyq64f mean[3]);
StatusCode mean16uAC4(const Wyq16u* src, int32_t srcStep, Size2D roi, Wyq64f mean[3]);
StatusCode mean32fAC4(const Wyq32f* src, int32_t srcStep, Size2D roi, Wyq64f mean[3], AlgHint hint);

}  // namespace stats
}  // namespace image
WYQ_NS_END

#endif
