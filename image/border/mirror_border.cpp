// Mirror-border copies: destination pixel (i, j) takes source pixel (m(i − L, W), m(j − T, H)), where m
// reflects about the edges without repeating the edge pixel: m(x, 1) = 0, and for n >= 2, with period
// 2n − 2 and k = |x| mod (2n − 2), m(x, n) = k when k < n, else 2n − 2 − k.
//
// Two paths give the same pixels. Borders smaller than the image on every side (the forms without _L):
// each row is its left border reversed from pixels 1 … L, the source row, and its right border reversed
// from pixels W − R − 1 … W − 2 (for pixels of 1, 2 and 4 bytes, borders under 16 bytes and images
// apart, the row's first and last 16 bytes as one shuffle each around the copy). Otherwise, and always
// for _L: rows and columns walk the source with a reflecting cursor started at the phase of the first
// pixel (one division per axis and call), borders of any width. Rows are written from the first to the
// last; in place the region is read and never written.
#include "image/border/border.h"

WYQ_NS_BEGIN
namespace image {
namespace border {
namespace {

// A position along n pixels that moves one pixel at a time and reflects at 0 and n − 1.
struct Bounce {
  int64_t at, dir, n;
  // Positioned at m(−before, n), moving towards increasing x.
  Bounce(uint64_t before, uint64_t size) : at(0), dir(1), n(static_cast<int64_t>(size)) {
    if (n < 2) return;
    const int64_t k = static_cast<int64_t>(before % static_cast<uint64_t>(2 * n - 2));
    if (k < n) at = k, dir = k == 0 ? 1 : -1;
    else at = 2 * n - 2 - k, dir = 1;
  }
  void next() {
    if (n < 2) return;
    at += dir;
    if (at > n - 1) at = n - 2, dir = -1;
    else if (at < 0) at = 1, dir = 1;
  }
};

struct MirrorBorder {
  static constexpr Alias kAlias = Alias::BeforeChecks;

  // The source row of destination row j on the direct path (borders smaller than the image).
  static uint64_t directRow(uint64_t j, uint64_t T, uint64_t H) {
    return j < T ? T - j : j < T + H ? j - T : H - 2 - (j - T - H);
  }

  // The direct path for pixels of 1, 2 or 4 bytes, borders of fewer than 16 bytes on either side, source
  // rows of 16 bytes or more, and images that share no byte: a row's first 16 bytes are one shuffle of
  // the source row's first 16 (byte b from pixel |b/P − L|), its last 16 one shuffle of the source row's
  // last 16, and the copy between them also covers what they leave. The three overlap by the same values.
  template <int P>
  static void shortBorders(const uint8_t* src, intptr_t srcStep, uint8_t* dst, intptr_t dstStep,
                           const BorderGeometry& g) {
    typedef simd::Vec<uint8_t, 16> V16;
    const uint64_t W = g.srcW, H = g.srcH, L = g.left, T = g.top, R = g.dstW - L - W;
    // Left: output pixel i < 16/P takes pixel |i − L|. Right: the last 16/P output pixels are region
    // pixels x = W + R − 16/P + i; x < W takes x, else 2W − 2 − x; loaded from pixel W − 16/P on.
    constexpr int kPer = 16 / P;
    uint8_t left[16], right[16];
    for (int b = 0; b < 16; ++b) {
      const int i = b / P, e = b % P, l = static_cast<int>(L), r = static_cast<int>(R);
      left[b] = static_cast<uint8_t>((i < l ? l - i : i - l) * P + e);
      const int x = r - kPer + i;  // relative to W
      right[b] = static_cast<uint8_t>((x < 0 ? x : -2 - x) * P + 16 + e);
    }
    const V16 lt = simd::load<V16>(left), rt = simd::load<V16>(right);
    const uint64_t rowBytes = g.dstW * P, lp = L * P, wp = W * P;
    for (uint64_t j = 0; j < g.dstH; ++j) {
      const uint8_t* s = rowAt(src, srcStep, static_cast<intptr_t>(directRow(j, T, H)));
      uint8_t* d = rowAt(dst, dstStep, static_cast<intptr_t>(j));
      const V16 head = simd::lookupBytes(simd::load<V16>(s), lt);
      const V16 tail = simd::lookupBytes(simd::load<V16>(s + wp - 16), rt);
      simd::store(d, head);
      copyLine(s + 16 - lp, d + 16, wp + lp - 16);
      simd::store(d + rowBytes - 16, tail);
    }
  }

  template <int P, bool Alpha, bool Long>
  static void run(const uint8_t* src, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, const BorderGeometry& g,
                  bool inPlace) {
    using namespace geometry;
    const uint64_t W = g.srcW, H = g.srcH, L = g.left, T = g.top;
    const uint64_t R = g.dstW - L - W, B = g.dstH - T - H;
    auto srow = [&](uint64_t r) { return rowAt(src, srcStep, static_cast<intptr_t>(r)); };
    auto drow = [&](uint64_t j) { return rowAt(dst, dstStep, static_cast<intptr_t>(j)); };
    auto centre = [&](const uint8_t* s, uint8_t* d, uint64_t j) {
      if (!inPlace || j < T || j >= T + H) copyLine(s, d + L * P, W * P);
    };
    if (!Long && L < W && R < W && T < H && B < H) {
      if constexpr (P == 1 || P == 2 || P == 4) {
        if (!inPlace && L * P < 16 && R * P < 16 && W * P >= 16 &&
            apart(src, srcStep, W * P, dst, dstStep, g.dstW * P, g.dstH)) {
          shortBorders<P>(src, srcStep, dst, dstStep, g);
          return;
        }
      }
      for (uint64_t j = 0; j < g.dstH; ++j) {
        const uint8_t* s = srow(directRow(j, T, H));
        uint8_t* d = drow(j);
        reverseRow<P, false>(s + P, d, L);
        centre(s, d, j);
        reverseRow<P, false>(s + (W - R - 1) * P, d + (L + W) * P, R);
      }
      return;
    }
    Bounce row(T, H);
    for (uint64_t j = 0; j < g.dstH; ++j, row.next()) {
      const uint8_t* s = srow(static_cast<uint64_t>(row.at));
      uint8_t* d = drow(j);
      Bounce col(L, W);
      for (uint64_t i = 0; i < L; ++i, col.next()) movePixel<P, false>(d + i * P, s + col.at * P);
      centre(s, d, j);
      // The walk continued past pixel W − 1, moving right: its first step reflects to W − 2.
      Bounce rcol(0, W);
      rcol.at = W > 1 ? static_cast<int64_t>(W) - 1 : 0;
      for (uint64_t i = 0; i < R; ++i) {
        rcol.next();
        movePixel<P, false>(d + (L + W + i) * P, s + rcol.at * P);
      }
    }
  }
};

}  // namespace
}  // namespace border
}  // namespace image
WYQ_NS_END

using wyq::WYQ_CODE::image::border::MirrorBorder;

#define WYQ_MIRROR_BORDER_TYPE(T)                                         \
  WYQ_BORDER_ENTRIES(CopyMirrorBorder, MirrorBorder, T, C1, 1, false)     \
  WYQ_BORDER_ENTRIES(CopyMirrorBorder, MirrorBorder, T, C3, 3, false)     \
  WYQ_BORDER_ENTRIES(CopyMirrorBorder, MirrorBorder, T, C4, 4, false)
#define WYQ_MIRROR_BORDER_SAME(T, TO)            \
  WYQ_BORDER_SAME(CopyMirrorBorder, T, TO, C1)   \
  WYQ_BORDER_SAME(CopyMirrorBorder, T, TO, C3)   \
  WYQ_BORDER_SAME(CopyMirrorBorder, T, TO, C4)

WYQ_MIRROR_BORDER_TYPE(8u)
WYQ_MIRROR_BORDER_TYPE(16u)
WYQ_MIRROR_BORDER_TYPE(32s)
WYQ_MIRROR_BORDER_SAME(16s, 16u)
WYQ_MIRROR_BORDER_SAME(32f, 32s)
