// What absolute differences, accumulators and motion history share: one row engine for elementwise
// operations (a vector body, a scalar tail), the two store forms, and the kernel drivers the entries and
// the kernel tests call.
//
// Store forms. The cache-bypassing form peels single elements until the destination is 16-byte aligned,
// writes 16-byte vectors with non-temporal stores and ends the call with a store fence; the other form
// writes registers of the build's width at any address. Every lane's value is the same IEEE operation in
// either form, so the bytes written never depend on the choice.
#ifndef WYQ_VISION_ACCUM_ACCUM_H
#define WYQ_VISION_ACCUM_ACCUM_H

#include <stddef.h>
#include <stdint.h>

#include <type_traits>

#include "frame/export.h"
#include "image/image.h"
#include "simd/simd.h"
#include "wyq/wyqvision.h"

WYQ_NS_BEGIN
namespace accum {

// Rows through the image frame's addressing.
using image::rowAt;

// The entries' choice: bypass the cache when F * width * height (in 64 bits) reaches the largest data
// cache, through the image frame's decision.
inline bool bypass(image::Stream mode, int64_t f, Size2D roi) {
  const uint64_t bytes = static_cast<uint64_t>(f) * static_cast<uint64_t>(roi.width) * static_cast<uint64_t>(roi.height);
  return image::streams(mode, image::StreamRule{0, 0, 0, false}, bytes, 0);
}

// Whether an operation's rows run four registers a step (Op::kUnroll, false where it has none): the
// unmasked accumulators of 8u and 16u sources gain from it (their widening and conversion leave the loop's
// own instructions a large share), and so do the integer absolute differences in cache; the masked
// accumulators lose. (The in-place 32f forms of the x86-64 SSE4.2 and AVX2 builds but the unmasked sum
// and the masked weighted update run blocks of their own, inplace32f.cpp; the other 32f forms keep one
// register a step.)
template <class Op, class = void>
struct UnrollOf {
  static constexpr bool value = false;
};
template <class Op>
struct UnrollOf<Op, std::void_t<decltype(Op::kUnroll)>> {
  static constexpr bool value = Op::kUnroll;
};
// Whether an operation has a 16-element step of its own (op.template block16<V>(dst, w) writes the row's
// whole steps of 16 from x = 0 and returns the first element left); false where it has none.
template <class Op, class = void>
struct Block16Of {
  static constexpr bool value = false;
};
template <class Op>
struct Block16Of<Op, std::void_t<decltype(Op::kBlock16)>> {
  static constexpr bool value = Op::kBlock16;
};

// A row's whole registers from element x, four a step where the operation unrolls, then one a step;
// returns the first element left. Each register is stored before the next is read.
template <bool Stream, class D, int B, class Op>
WYQ_SIMD_INLINE int32_t runRegisters(Op& op, D* dst, int32_t x, int32_t w) {
  using V = simd::Vec<D, B>;
  constexpr int N = B / static_cast<int>(sizeof(D));
  auto put = [&](int32_t at) {
    if constexpr (Stream) simd::streamStore(dst + at, op.template vec<V>(at));
    else simd::store(dst + at, op.template vec<V>(at));
  };
  if constexpr (UnrollOf<Op>::value)
    for (; x + 4 * N <= w; x += 4 * N) {
      put(x);
      put(x + N);
      put(x + 2 * N);
      put(x + 3 * N);
    }
  for (; x + N <= w; x += N) put(x);
  return x;
}

// One row: op.template vec<V>(x) gives the lanes of elements x …, op.one(x) writes element x itself.
template <class D, int B, class Op>
WYQ_SIMD_INLINE void runRow(Op& op, D* dst, int32_t w, bool nt) {
  int32_t x = 0;
  if (nt) {
    if (reinterpret_cast<uintptr_t>(dst) % sizeof(D) != 0) nt = false;
    while (nt && x < w && (reinterpret_cast<uintptr_t>(dst + x) & (B - 1)) != 0) op.one(x++);
  }
  if (nt) {
    x = runRegisters<true, D, B>(op, dst, x, w);
  } else {
    if constexpr (Block16Of<Op>::value)
      x = op.template block16<simd::Vec<D, B>>(dst, w);
    x = runRegisters<false, D, B>(op, dst, x, w);
  }
  for (; x < w; ++x) op.one(x);
}

// The rows of a region: op.setRow(y) points the operation at row y and returns the destination row.
// Bypassing stores take the operation's own register width, peeled to its boundary, and its unrolling
// (in the AVX2 build 32-byte stores measured 2-20 % faster than 16-byte ones: 8u differences of 18.7 MB,
// 16u differences and masked 8u products and weighted updates at 3840 x 2160, 32f differences the same;
// four 8u differences a step 10-40 % faster than one, whose loop ran at the front end's rate).
template <class D, class Op>
inline void runRegion(Op& op, Size2D roi, bool nt) {
  constexpr int kWide = Op::kBytes;
  for (int32_t y = 0; y < roi.height; ++y) {
    D* dst = op.setRow(y);
    // Two calls with the store form a constant, not one with it a run-time value: so compiled, the
    // engine's float operands keep the order that decides which NaN payload a 32f result carries (one
    // call changed it, and the in-place kernels, which follow that order, no longer matched).
    if (nt) runRow<D, kWide>(op, dst, roi.width, true);
    else runRow<D, kWide>(op, dst, roi.width, false);
  }
  if (nt) simd::streamFence();
}

// N elements of S at p as float lanes (8u and 16u exactly, through 32-bit integer lanes). Integer sources
// and masks need integer registers as wide as the float ones: an operation that reads them runs at the
// narrower of the two widths (kMixedBytes).
constexpr int kMixedBytes = simd::kIntBytes < simd::kFloatBytes ? simd::kIntBytes : simd::kFloatBytes;
template <class V, class S>
WYQ_SIMD_INLINE V floatsOf(const S* p) {
  if constexpr (sizeof(S) == 4) {
    return simd::load<V>(p);
  } else {
    using VI = simd::Vec<int32_t, sizeof(V)>;
    return __builtin_convertvector(simd::loadWiden<VI, S>(p), V);
  }
}
// All bits set in the lanes whose mask byte is not 0.
template <class V>
WYQ_SIMD_INLINE auto selectedOf(const uint8_t* m) {
  using VI = simd::Vec<int32_t, sizeof(V)>;
  return simd::loadWiden<VI, uint8_t>(m) != 0;
}

// Regions whose images move (read and written) more than 2 MiB and at most half the largest data cache:
// past the second-level cache, their streams come from the last level, where fetching each line
// kNearAhead bytes on measured faster than the hardware's stream detection alone (the absolute
// differences and the unmasked 32f in-place blocks; their figures are at their rules).
constexpr int kNearAhead = 1024;
inline bool nearStreams(uint64_t moved) {
  return moved > (uint64_t{2} << 20) &&
         !image::streams(image::Stream::Decide, image::StreamRule{0, 0, 1, true}, moved, 0);
}

// ---- kernel drivers (the entries check; these run) -------------------------------------------------------

enum class AccOp { Add, Square, Product, Weighted };

// The accumulator operations over a region: s1 (and s2 for Product) of `srcBytes` bytes per element
// (1: 8u, 2: 16u, 4: 32f), an optional mask, the accumulator read from `in` and written to `out` (the same
// image for the in-place forms; Weighted with in = src2 and s1 = src1 is the two-source blend).
void accumulateRegion(AccOp op, int srcBytes, const void* s1, int32_t s1Step, const void* s2, int32_t s2Step,
                      const uint8_t* mask, int32_t maskStep, const float* in, int32_t inStep, float* out,
                      int32_t outStep, Size2D roi, float alpha, bool nt);

#if defined(__x86_64__) && defined(__AVX2__)
// The masked 16u sums of the x86-64 AVX2 build over a region (the in-place form); false, nothing written,
// where the source's or the mask's bytes meet the accumulator's.
bool maskedAdd16u(const uint16_t* s, int32_t sStep, const uint8_t* m, int32_t mStep, float* acc, int32_t accStep,
                  Size2D roi);
#endif

#if defined(__x86_64__) && ((defined(__SSE4_1__) && !defined(__AVX__)) || defined(__AVX2__))
// Whether inPlace32f fetches its streams ahead: as its rule decides, or (for tests) always or never.
enum class Ahead { Decide, Never, Always };
// The in-place 32f squares, products and weighted updates of the x86-64 SSE4.2 and AVX2 builds, and under
// a mask (not null) their sums, squares and products, over a region (rows as the caller gives them), with
// the engine's bytes; false, nothing written, where the operation does not take this path (another
// operation; unmasked products of the SSE4.2 build in regions that are not fetched ahead).
bool inPlace32f(AccOp op, const float* s1, int32_t s1Step, const float* s2, int32_t s2Step, const uint8_t* mask,
                int32_t maskStep, float* acc, int32_t accStep, Size2D roi, float alpha, Ahead ahead);
// The masked in-place sums, squares and products of 8u and 16u sources (srcBytes 1 or 2), 64 pixels a
// block decided by its mask bytes, with the engine's bytes; false, nothing written, where a source's or the
// mask's bytes meet the accumulator's or the operation is another.
bool maskedBlocks(AccOp op, int srcBytes, const void* s1, int32_t s1Step, const void* s2, int32_t s2Step,
                  const uint8_t* mask, int32_t maskStep, float* acc, int32_t accStep, Size2D roi);
#if defined(__AVX2__)
// The in-place 32f products of the AVX2 build, under a mask (not null) or not, in regions that inPlace32f's
// rule fetches ahead (or always, or never, as `ahead` says), with the engine's bytes, the streams fetched
// 2 KiB ahead: false, nothing written, where the region is not fetched ahead.
bool productsAhead32f(const float* s1, int32_t s1Step, const float* s2, int32_t s2Step, const uint8_t* mask,
                      int32_t maskStep, float* acc, int32_t accStep, Size2D roi, Ahead ahead);
#endif
// The unmasked in-place products of 16u sources (srcBytes 2) and, in the SSE4.2 build, of 8u ones (1) in
// large regions, the engine's bytes, their streams fetched ahead: false, nothing written, where the region
// is not fetched ahead (by the rule, or never), a source's bytes meet the accumulator's, or the build or
// source type does not take this path.
bool productsAhead(int srcBytes, const void* s1, int32_t s1Step, const void* s2, int32_t s2Step, float* acc,
                   int32_t accStep, Size2D roi, Ahead ahead);
// The masked in-place sums, squares and products of 16u sources in the same blocks, their streams fetched
// ahead: false, nothing written, where the region is not fetched ahead (by the rule, or never) or the
// operation is another.
bool maskedAhead16u(AccOp op, const uint16_t* s1, int32_t s1Step, const uint16_t* s2, int32_t s2Step,
                    const uint8_t* mask, int32_t maskStep, float* acc, int32_t accStep, Size2D roi, Ahead ahead);
// The unmasked in-place sums and weighted updates of 8u and 16u sources (srcBytes 1 or 2) in the same
// blocks, the engine's bytes, their streams fetched ahead where the region moves more than 1 MiB (or
// always, or never, as `ahead` says): false, nothing written, where the source's bytes meet the
// accumulator's, the operation is another, or (by the rule, in the SSE4.2 build) a sum's region moves more.
bool unmaskedBlocks(AccOp op, int srcBytes, const void* s, int32_t sStep, float* acc, int32_t accStep, Size2D roi,
                    float alpha, Ahead ahead);
#endif

// |a - b| over a region of `elemBytes` elements (1, 2, 4); b null: against the constant (its bits in c).
void absDiffRegion(int elemBytes, const void* a, int32_t aStep, const void* b, int32_t bStep, void* dst,
                   int32_t dstStep, Size2D roi, uint32_t c, bool nt);

}  // namespace accum
WYQ_NS_END

#endif
