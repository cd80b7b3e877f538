// Mirrors about the horizontal axis (rows in reverse order), the vertical axis (pixels of every row in
// reverse order), both, and for the copying one-channel forms the two diagonals. Pixels move as bit
// patterns: one body per pixel size and alpha rule, 16s running 16u and 32f running 32s. AC4 forms move
// channels 0 to 2 only: copying forms never write channel 3, in-place forms leave it at its position.
#include "image/copy/copy.h"
#include "image/geometry/geometry.h"
#include "signal/movement/movement.h"

WYQ_NS_BEGIN
namespace image {
namespace geometry {
namespace {

// Cache bypass, by the image rule (image/image.h) on source and destination bytes together: past a fixed
// size and reaching the largest cache. Below the cache the stores stay cached, where the next call's reads
// find them (a 1080p 32f vertical flip with bypassing stores had run 0.37 times as fast as the cached copy
// in repeated calls, the 640 x 480 32f reversal 0.79, AVX2 build).
// Vertical flips' row copies: one- and three-channel pixels past 2 MiB of region (never 8u C3).
constexpr StreamRule kRowsRule{0x400000, 0, 0, false};
// Four-channel rows: source and destination past 512 KiB.
constexpr StreamRule kRowsC4Rule{0x80000, 0, 0, false};
// One-channel reversals: height · (srcStep + dstStep) past 1 MiB.
constexpr StreamRule kReversalRule{0x100000, 0, 0, false};

template <int P, int Ch>
size_t rowStreaming(uint64_t w, uint64_t h) {
  const uint64_t both = 2 * w * h * P;
  if (P == 3) return kNoStreaming;
  return streams(Stream::Decide, Ch == 4 ? kRowsC4Rule : kRowsRule, both, 0) ? 0 : kNoStreaming;
}

// Cache bypass of the reversing row copies of codes 1 and 2. Four-channel rows follow the rule of their
// vertical flip. One-channel rows stream when source, its step, the end of the first destination row
// written and the destination step are all multiples of 16 and height · (srcStep + dstStep), formed in 64
// bits, meets the reversal rule. The other layouts never stream.
template <int P, int Ch, bool Alpha>
bool reversalStreaming(const uint8_t* s, intptr_t ss, const uint8_t* firstEnd, intptr_t ds, uint64_t w,
                       uint64_t h) {
  if constexpr (Alpha || !kVectorReversal<P, Alpha>) {
    return false;
  } else if constexpr (Ch == 4) {
    return rowStreaming<P, Ch>(w, h) != kNoStreaming;
  } else {
    const uintptr_t bits = reinterpret_cast<uintptr_t>(s) | static_cast<uintptr_t>(ss) |
                           reinterpret_cast<uintptr_t>(firstEnd) | static_cast<uintptr_t>(ds);
    const int64_t span = static_cast<int64_t>(h) * (static_cast<int64_t>(ss) + ds);
    return bits % 16 == 0 && span > 0 && streams(Stream::Decide, kReversalRule, static_cast<uint64_t>(span), 0);
  }
}

// Codes 1 and 2 for pixels a register reverses, rows of at least one register, images that share no
// byte and no cache bypass: the row kernel's result with the per-row work cut to the pointer steps (on
// 64-pixel regions of 4-byte pixels the kernel's setup and tail tests per row cost as much as its
// registers). Destination register j of a row is the source register ending j registers before the row's
// end, reversed; a last partial register is the one ending at the row's end (storing again bytes of the
// register before it, with their values).
template <int P>
void reverseRowsApart(const uint8_t* s, intptr_t ss, uint8_t* d, intptr_t ds, uint64_t bytes, uint64_t h) {
  using V = simd::VU8;
  constexpr uint64_t R = sizeof(V);
  const uint64_t whole = bytes / R * R;
  const bool partial = whole != bytes;
  for (uint64_t i = 0; i < h; ++i, s = advance(s, ss), d = advance(d, ds)) {
    const uint8_t* end = s + bytes;
    for (uint64_t j = 0; j < whole; j += R) simd::store(d + j, simd::reverse<P>(simd::load<V>(end - j - R)));
    if (partial) simd::store(d + bytes - R, simd::reverse<P>(simd::load<V>(s)));
  }
}

template <int P, int Ch, bool Alpha>
void mirrorCopy(const uint8_t* s, intptr_t ss, uint8_t* d, intptr_t ds, uint64_t w, uint64_t h, int flip) {
  if (flip == 0) {
    const size_t stream = !Alpha ? rowStreaming<P, Ch>(w, h) : kNoStreaming;
    for (uint64_t i = 0; i < h; ++i) {
      const uint8_t* sr = rowAt(s, ss, static_cast<intptr_t>(i));
      uint8_t* dr = rowAt(d, ds, static_cast<intptr_t>(h - 1 - i));
      if (Alpha) copyRowAC4(sr, dr, w, P / 4);
      else copyShort(sr, dr, w * P, stream);
    }
    return;
  }
  const intptr_t first = flip == 1 ? 0 : static_cast<intptr_t>(h - 1);
  const bool stream = reversalStreaming<P, Ch, Alpha>(s, ss, rowAt(d, ds, first) + w * P, ds, w, h);
  if constexpr (kVectorReversal<P, Alpha>) {
    if (!stream && w * P >= sizeof(simd::VU8) && apart(s, ss, w * P, d, ds, w * P, h)) {
      // The negated step in modular arithmetic (ds may be the most negative step of the word).
      const intptr_t down = static_cast<intptr_t>(0 - static_cast<uintptr_t>(ds));
      reverseRowsApart<P>(s, ss, rowAt(d, ds, first), flip == 1 ? ds : down, w * P, h);
      return;
    }
  }
  for (uint64_t i = 0; i < h; ++i)
    reverseRow<P, Alpha>(rowAt(s, ss, static_cast<intptr_t>(i)),
                         rowAt(d, ds, static_cast<intptr_t>(flip == 1 ? i : h - 1 - i)), w, stream);
  if (stream) simd::streamFence();
}

template <int P, bool Alpha>
void mirrorInPlace(uint8_t* p, intptr_t step, uint64_t w, uint64_t h, int flip) {
  auto row = [&](uint64_t i) { return rowAt(p, step, static_cast<intptr_t>(i)); };
  if (flip == 0) {
    for (uint64_t i = 0; i < h / 2; ++i) swapRuns<P, Alpha>(row(i), row(h - 1 - i), w);
  } else if (flip == 1) {
    for (uint64_t i = 0; i < h; ++i) swapReversed<P, Alpha>(row(i), row(i) + w * P, w / 2);
  } else {
    for (uint64_t i = 0; i < h / 2; ++i) swapReversed<P, Alpha>(row(i), row(h - 1 - i) + w * P, w);
    if (h % 2) swapReversed<P, Alpha>(row(h / 2), row(h / 2) + w * P, w / 2);
  }
}

template <int P, bool Alpha>
StatusCode mirrorIR(void* srcDst, intptr_t step, Size2D roi, int flip) {
  if (StatusCode st = checkRegion(srcDst != nullptr, roi.width, roi.height)) return st;
  if (flip < 0 || flip > 2) return ErrMirrorAxis;
  mirrorInPlace<P, Alpha>(static_cast<uint8_t*>(srcDst), step, static_cast<uint64_t>(roi.width),
                          static_cast<uint64_t>(roi.height), flip);
  return StatusOk;
}

// Whether one of the four corner elements of q lies within a row of p (a row spanning from its first
// element to the first byte of its last), addresses compared as unsigned. Overlaps that put no corner of
// either region inside a row of the other go unseen; the callers test both ways round.
bool cornersOverlap(uintptr_t p, intptr_t pStep, intptr_t pCols, intptr_t pRows, uintptr_t q, intptr_t qStep,
                    intptr_t qCols, intptr_t qRows, uintptr_t e) {
  if (pRows <= 0) return false;
  const uintptr_t span = static_cast<uintptr_t>(pCols - 1) * e;
  const uintptr_t qLast = q + static_cast<uintptr_t>(qRows - 1) * static_cast<uintptr_t>(qStep);
  const uintptr_t corners[4] = {q, q + static_cast<uintptr_t>(qCols - 1) * e, qLast,
                                qLast + static_cast<uintptr_t>(qCols - 1) * e};
  const uintptr_t stepU = static_cast<uintptr_t>(pStep);
  for (uintptr_t a : corners) {
    if (a < p) continue;
    // The row whose start is the nearest at or below a; rows further down start further away.
    const uintptr_t i = (a - p) / stepU;
    if (i < static_cast<uintptr_t>(pRows) && a - p - i * stepU <= span) return true;
  }
  return false;
}

// The diagonals: roiSize is the destination; the source is its transpose (H pixels wide, W rows high).
template <int P>
StatusCode mirrorDiagonal(const void* src, intptr_t srcStep, void* dst, intptr_t dstStep, Size2D roi, int flip) {
  if (!src || !dst) return ErrNullPointer;
  if (srcStep <= 0 || dstStep <= 0 || srcStep % P || dstStep % P) return ErrStep;
  if (roi.height <= 0 || roi.width <= 0) return ErrSize;
  const auto s = reinterpret_cast<uintptr_t>(src), d = reinterpret_cast<uintptr_t>(dst);
  if (cornersOverlap(s, srcStep, roi.height, roi.width, d, dstStep, roi.width, roi.height, P) ||
      cornersOverlap(d, dstStep, roi.width, roi.height, s, srcStep, roi.height, roi.width, P))
    return ErrMode;
  const uint64_t w = static_cast<uint64_t>(roi.width), h = static_cast<uint64_t>(roi.height);
  auto* out = static_cast<uint8_t*>(dst);
  if (flip == 3) {
    transposeRegion<P>(static_cast<const uint8_t*>(src), srcStep, out, dstStep, P, h, w);
  } else {
    // dst(W − 1 − i, H − 1 − j) = src(j, i): the destination walked from its last pixel backwards.
    uint8_t* last = rowAt(out, dstStep, roi.height - 1) + (w - 1) * P;
    transposeRegion<P>(static_cast<const uint8_t*>(src), srcStep, last, -dstStep, -P, h, w);
  }
  return StatusOk;
}

template <int P, int Ch, bool Alpha>
StatusCode mirrorR(const void* src, intptr_t srcStep, void* dst, intptr_t dstStep, Size2D roi, int flip) {
  if (Ch == 1 && (flip == 3 || flip == 4)) return mirrorDiagonal<P>(src, srcStep, dst, dstStep, roi, flip);
  if (src == dst && srcStep == dstStep) return mirrorIR<P, Alpha>(dst, dstStep, roi, flip);
  if (StatusCode st = checkRegion(src && dst, roi.width, roi.height)) return st;
  if (flip < 0 || flip > 2) return ErrMirrorAxis;
  mirrorCopy<P, Ch, Alpha>(static_cast<const uint8_t*>(src), srcStep, static_cast<uint8_t*>(dst), dstStep,
                           static_cast<uint64_t>(roi.width), static_cast<uint64_t>(roi.height), flip);
  return StatusOk;
}

}  // namespace
}  // namespace geometry
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::geometry;

#define WYQ_MIRROR(T, L, CH, ALPHA)                                                                            \
  extern "C" StatusCode WYQ_FN(wyqiMirror_##T##_##L##R)(const Wyq##T* src, int32_t srcStep, Wyq##T* dst,      \
                                                        int32_t dstStep, Size2D roiSize, FlipCode flip) {     \
    return mirrorR<sizeof(Wyq##T) * CH, (ALPHA ? 4 : CH), ALPHA>(src, srcStep, dst, dstStep, roiSize, flip);  \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqiMirror_##T##_##L##R);                                                                \
  extern "C" StatusCode WYQ_FN(wyqiMirror_##T##_##L##IR)(Wyq##T* srcDst, int32_t srcDstStep, Size2D roiSize,  \
                                                         FlipCode flip) {                                      \
    return mirrorIR<sizeof(Wyq##T) * CH, ALPHA>(srcDst, srcDstStep, roiSize, flip);                           \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqiMirror_##T##_##L##IR);
#define WYQ_MIRROR_TYPE(T)           \
  WYQ_MIRROR(T, C1, 1, false)        \
  WYQ_MIRROR(T, C3, 3, false)        \
  WYQ_MIRROR(T, C4, 4, false)        \
  WYQ_MIRROR(T, AC4, 4, true)
#define WYQ_MIRROR_SAME(T, TO, L)                                             \
  WYQ_IMAGE_FORWARD(wyqiMirror_##T##_##L##R, wyqiMirror_##TO##_##L##R);       \
  WYQ_IMAGE_FORWARD(wyqiMirror_##T##_##L##IR, wyqiMirror_##TO##_##L##IR);
#define WYQ_MIRROR_SAME_TYPE(T, TO) \
  WYQ_MIRROR_SAME(T, TO, C1)        \
  WYQ_MIRROR_SAME(T, TO, C3)        \
  WYQ_MIRROR_SAME(T, TO, C4)        \
  WYQ_MIRROR_SAME(T, TO, AC4)

WYQ_MIRROR_TYPE(8u)
WYQ_MIRROR_TYPE(16u)
WYQ_MIRROR_TYPE(32s)
WYQ_MIRROR_SAME_TYPE(16s, 16u)
WYQ_MIRROR_SAME_TYPE(32f, 32s)
