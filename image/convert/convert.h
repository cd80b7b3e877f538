// Image depth conversions: the argument checks of the family, the row shapes every conversion runs on and
// the element rules they take.
//
// Shapes: a run (C1, C3 and C4 rows are one run of width x channels elements; a contiguous image is one
// run of all its rows), and four-channel rows whose channel 3 is neither read nor written (AC4). A shape
// takes the element rule as a functor, or a row kernel of the signal conversions for the pairs that run
// on them. Element counts are 64-bit; kernels that take 32-bit counts get pieces of at most 2^30.
#ifndef WYQ_IMAGE_CONVERT_CONVERT_H
#define WYQ_IMAGE_CONVERT_CONVERT_H

#include <stddef.h>
#include <stdint.h>

#include <limits>
#include <type_traits>

#include "image/image.h"
#include "signal/elementwise.h"
#include "signal/movement/movement.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace cvt {

// ---- checks ----------------------------------------------------------------------------------------------

// Pointers, then sizes (V2: steps used unchanged, zero and negative ones included).
inline StatusCode checkV2(const void* src, const void* dst, Size2D roi) {
  return checkRegion(src && dst, roi.width, roi.height);
}
// V2, then steps below 1.
inline StatusCode checkV1(const void* src, int32_t srcStep, const void* dst, int32_t dstStep, Size2D roi) {
  if (StatusCode st = checkV2(src, dst, roi)) return st;
  if (srcStep < 1 || dstStep < 1) return ErrStep;
  return StatusOk;
}
// The channel wrappers: a width below 1 first, before any pointer, then V1 on the one-channel form.
inline StatusCode checkV3(const void* src, int32_t srcStep, const void* dst, int32_t dstStep, Size2D roi) {
  if (roi.width < 1) return ErrSize;
  return checkV1(src, srcStep, dst, dstStep, roi);
}
enum class Check { V1, V2, V3 };
template <Check C>
inline StatusCode check(const void* src, int32_t srcStep, const void* dst, int32_t dstStep, Size2D roi) {
  if (C == Check::V1) return checkV1(src, srcStep, dst, dstStep, roi);
  if (C == Check::V2) return checkV2(src, dst, roi);
  return checkV3(src, srcStep, dst, dstStep, roi);
}

// ---- walking the rows ------------------------------------------------------------------------------------

// row(s, d, n) over `height` rows of n elements each; one call of n x height elements when both steps
// equal the packed row lengths (and `merge`).
template <class S, class D, class Row>
inline void eachRow(const S* src, intptr_t srcStep, D* dst, intptr_t dstStep, uint64_t n, uint64_t height,
                    bool merge, Row row) {
  if (merge && contiguous(n * sizeof(S), srcStep) && contiguous(n * sizeof(D), dstStep) &&
      runFits(n * sizeof(S) > n * sizeof(D) ? n * sizeof(S) : n * sizeof(D), height)) {
    row(src, dst, n * height);
    return;
  }
  for (uint64_t y = 0; y < height; ++y)
    row(rowAt(src, srcStep, static_cast<intptr_t>(y)), rowAt(dst, dstStep, static_cast<intptr_t>(y)), n);
}

// f(s, d, len) over n elements in pieces that a 32-bit count holds.
constexpr uint64_t kPieceElems = uint64_t{1} << 30;
template <class S, class D, class F>
inline void inPieces(const S* src, D* dst, uint64_t n, F f) {
  for (uint64_t i = 0; i < n; i += kPieceElems) {
    const uint64_t m = n - i < kPieceElems ? n - i : kPieceElems;
    f(src + i, dst + i, static_cast<int32_t>(m));
  }
}

// Whether the element rule F has a vector half for sources S: f.block(s, d) converts F::kBlock<S> elements,
// wherever f.blockFits() (the rule's parameters inside the vector half's range).
template <class F, class S, class = void>
struct HasBlock : std::false_type {};
template <class F, class S>
struct HasBlock<F, S, std::enable_if_t<(F::template kBlock<S> > 0)>> : std::true_type {};

// One row of the element rule: through its vector half where it has one and the rows share no byte (a
// source the destination overlaps is read strictly element after element, as the plain loop reads it).
template <class S, class D, class F>
inline void ruleRow(const S* src, D* dst, int32_t n, const F& f) {
  if constexpr (HasBlock<F, S>::value) {
    if (f.blockFits() && !rowsOverlap(src, dst, n)) {
      blockRow<F::template kBlock<S>, 0>(src, dst, n, [&](const S* s, D* d) { f.block(s, d); }, f);
      return;
    }
  }
  mapRow(src, dst, n, f);
}

// Rows of n elements (n <= 2^30) by the element rule where no row shares a byte with any source row: the
// vector half straight, with no test per row (with `merge`, a contiguous image is left to eachRow's one
// run). Returns false (nothing done) where the rule has no vector half or the byte spans of the two images
// meet. Steps of any sign and zero: the spans are those of the rows the steps reach.
template <class S, class D, class F>
inline bool ruleRowsApart(const S* src, intptr_t srcStep, D* dst, intptr_t dstStep, uint64_t n, uint64_t h,
                          bool merge, const F& f) {
  if constexpr (HasBlock<F, S>::value) {
    if (!f.blockFits() || n > kPieceElems) return false;
    if (merge && contiguous(n * sizeof(S), srcStep) && contiguous(n * sizeof(D), dstStep)) return false;
    const auto span = [h](const void* p, intptr_t step, uint64_t rowBytes, uintptr_t& lo, uintptr_t& hi) {
      const uintptr_t a = reinterpret_cast<uintptr_t>(p);
      const uintptr_t last = a + static_cast<uintptr_t>(step) * static_cast<uintptr_t>(h - 1);
      lo = step < 0 ? last : a;
      hi = (step < 0 ? a : last) + static_cast<uintptr_t>(rowBytes);
    };
    uintptr_t sl, sh, dl, dh;
    span(src, srcStep, n * sizeof(S), sl, sh);
    span(dst, dstStep, n * sizeof(D), dl, dh);
    if (sl < dh && dl < sh) return false;
    const int32_t m = static_cast<int32_t>(n);
    for (uint64_t y = 0; y < h; ++y)
      blockRow<F::template kBlock<S>, 0>(rowAt(src, srcStep, static_cast<intptr_t>(y)),
                                         rowAt(dst, dstStep, static_cast<intptr_t>(y)), m,
                                         [&](const S* s, D* d) { f.block(s, d); }, f);
    return true;
  } else {
    (void)src, (void)srcStep, (void)dst, (void)dstStep, (void)n, (void)h, (void)merge, (void)f;
    return false;
  }
}

// A run converted by the element rule; with nt, through a staging block that the byte copy streams out
// (its cache-bypassing stores end with a store fence).
template <class S, class D, class F>
inline void mapRun(const S* src, D* dst, uint64_t n, const F& f, bool nt) {
  if (!nt) {
    inPieces(src, dst, n, [&](const S* s, D* d, int32_t m) { ruleRow(s, d, m, f); });
    return;
  }
  constexpr uint64_t kStage = 4096 / sizeof(D);
  alignas(64) D stage[kStage];
  for (uint64_t i = 0; i < n; i += kStage) {
    const uint64_t m = n - i < kStage ? n - i : kStage;
    ruleRow(src + i, stage, static_cast<int32_t>(m), f);
    copyBytes(stage, dst + i, static_cast<size_t>(m * sizeof(D)), 0);
  }
}

// Channels 0 to 2 of `pixels` four-channel pixels by the element rule; channel 3 is never touched.
template <class S, class D, class F>
inline void mapRowAC4(const S* src, D* dst, uint64_t pixels, const F& f) {
  for (uint64_t p = 0; p < pixels; ++p) {
    dst[4 * p] = f(src[4 * p]);
    dst[4 * p + 1] = f(src[4 * p + 1]);
    dst[4 * p + 2] = f(src[4 * p + 2]);
  }
}

// AC4 rows through a kernel of runs: channels 0 to 2 of up to kGather pixels gathered into a local run,
// converted there by run(s, d, len) and scattered back, so neither source nor destination alpha is read.
template <class S, class D, class Run>
inline void gatherRowAC4(const S* src, D* dst, uint64_t pixels, Run run) {
  constexpr uint64_t kGather = 256;
  S in[3 * kGather];
  D out[3 * kGather];
  for (uint64_t p = 0; p < pixels; p += kGather) {
    const uint64_t m = pixels - p < kGather ? pixels - p : kGather;
    for (uint64_t k = 0; k < m; ++k)
      for (int c = 0; c < 3; ++c) in[3 * k + c] = src[4 * (p + k) + c];
    run(in, out, static_cast<int32_t>(3 * m));
    for (uint64_t k = 0; k < m; ++k)
      for (int c = 0; c < 3; ++c) dst[4 * (p + k) + c] = out[3 * k + c];
  }
}

// Pairs on a signal conversion kernel(s, d, len) of 32-bit counts: V2, then one call per row or, with
// `merge`, per contiguous image.
template <class S, class D, class K>
inline StatusCode signalForm(const S* src, int32_t srcStep, D* dst, int32_t dstStep, Size2D roi, bool merge,
                             K kernel) {
  if (StatusCode st = checkV2(src, dst, roi)) return st;
  eachRow(src, srcStep, dst, dstStep, static_cast<uint64_t>(roi.width), static_cast<uint64_t>(roi.height), merge,
          [&](const S* s, D* d, uint64_t m) { inPieces(s, d, m, kernel); });
  return StatusOk;
}

// ---- element rules ---------------------------------------------------------------------------------------

// The value itself in the wider type: zero or sign extension, exact conversion to floating point, and for
// 32-bit integers to single precision the one rounding of the current rounding field.
//
// The vector half (8- and 16-bit sources to single or double precision) extends the sources to int32 lanes
// and converts them, exactly: every such value has at most 16 bits. Single precision: four registers of
// int32 lanes per block; double precision: four groups of four, each one register of doubles (or two in
// the 16-byte builds, the second from the group's upper pair).
template <class D>
struct Widen {
  template <class S>
  D operator()(S x) const { return static_cast<D>(x); }

  static constexpr bool kFloating = std::is_same<D, float>::value || std::is_same<D, double>::value;
  template <class S>
  static constexpr int kBlock =
      !kFloating || sizeof(S) > 2 ? 0 : (std::is_same<D, float>::value ? static_cast<int>(simd::kIntBytes) : 16);
  static constexpr bool blockFits() { return true; }
  template <class S>
  void block(const S* s, D* d) const {
    if constexpr (std::is_same<D, float>::value) {
      using I = simd::Vec<int32_t, simd::kIntBytes>;
      constexpr int n = static_cast<int>(simd::kIntBytes / 4);
      simd::Pack<I, 4> x;
      simd::loadWiden<S>(s, x);
      for (int k = 0; k < 4; ++k) simd::store(d + n * k, simd::toFloat(x.v[k]));
    } else {
      using I4 = simd::Vec<int32_t, 16>;
      using L2 = simd::Vec<int64_t, 16>;
      using W = simd::Vec<double, simd::kFloatBytes>;
      for (int k = 0; k < 4; ++k) {
        const I4 x = simd::loadWiden<I4, S>(s + 4 * k);
        simd::store(d + 4 * k, simd::toDoubleLow<W>(x));
        if constexpr (sizeof(W) == 16) {
          const L2 pairs = simd::as<L2>(x);
          simd::store(d + 4 * k + 2, simd::toDoubleLow<W>(simd::as<I4>(simd::interleaveHi(pairs, pairs))));
        }
      }
    }
  }
};
// Unsigned 32-bit to single precision rounded once: exact in double precision first.
struct Unsigned32f {
  float operator()(uint32_t x) const { return static_cast<float>(static_cast<double>(x)); }
};
// The signed type that holds every value of S: 32 bits but for unsigned 32-bit sources (the narrower the
// lanes, the more a vector body converts at once).
template <class S>
using WideOf = std::conditional_t<std::is_same<S, uint32_t>::value, int64_t, int32_t>;

// Saturation to [lo, hi] of the destination type.
//
// The vector half (bytes at the full range of D from 16-bit or int32 lanes) fills one register of bytes per
// block: two registers of 16-bit lanes through the saturating byte pack, unsigned ones first held at 255
// (x - sat(x - 255)) so that no lane reads as negative; four registers of int32 lanes through the two
// saturating packs, whose int16 step keeps every lane's side of the byte range.
template <class D, int64_t Lo, int64_t Hi>
struct Saturate {
  template <class S>
  D operator()(S x) const {
    using W = WideOf<S>;
    const W v = static_cast<W>(x);
    const W lo = Lo < std::numeric_limits<W>::min() ? std::numeric_limits<W>::min() : static_cast<W>(Lo);
    const W hi = Hi > std::numeric_limits<W>::max() ? std::numeric_limits<W>::max() : static_cast<W>(Hi);
    return static_cast<D>(v < lo ? lo : (v > hi ? hi : v));
  }

  template <class S>
  static constexpr bool kToBytes = sizeof(D) == 1 && Lo == std::numeric_limits<D>::min() &&
                                   Hi == std::numeric_limits<D>::max() &&
                                   (sizeof(S) == 2 || std::is_same<S, int32_t>::value) &&
                                   (sizeof(S) == 4 || std::is_same<D, uint8_t>::value);
  template <class S>
  static constexpr int kBlock = kToBytes<S> ? static_cast<int>(simd::kIntBytes) : 0;
  static constexpr bool blockFits() { return true; }

  template <class S>
  void block(const S* s, D* d) const {
    using V = simd::Vec<S, simd::kIntBytes>;
    constexpr int n = static_cast<int>(simd::kIntBytes / sizeof(S));
    if constexpr (sizeof(S) == 4) {
      simd::store(d, simd::packSat4<D>(simd::load<V>(s), simd::load<V>(s + n), simd::load<V>(s + 2 * n),
                                       simd::load<V>(s + 3 * n)));
    } else {
      using I = simd::Vec<int16_t, simd::kIntBytes>;
      V a = simd::load<V>(s), b = simd::load<V>(s + n);
      if constexpr (std::is_unsigned<S>::value) {
        const V top = simd::splat<V>(static_cast<S>(255));
        a = a - simd::subSat(a, top);
        b = b - simd::subSat(b, top);
      }
      simd::store(d, simd::packSat<D>(simd::as<I>(a), simd::as<I>(b)));
    }
  }
};
template <class D>
using SaturateTo = Saturate<D, static_cast<int64_t>(std::numeric_limits<D>::min()),
                            static_cast<int64_t>(std::numeric_limits<D>::max())>;

}  // namespace cvt
}  // namespace image
WYQ_NS_END

#endif
