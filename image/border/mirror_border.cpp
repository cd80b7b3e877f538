// Mirror-border copies: destination pixel (i, j) takes source pixel (m(i − L, W), m(j − T, H)), where m
// reflects about the edges without repeating the edge pixel: m(x, 1) = 0, and for n >= 2, with period
// 2n − 2 and k = |x| mod (2n − 2), m(x, n) = k when k < n, else 2n − 2 − k.
//
// Two paths give the same pixels. Borders smaller than the image on every side (the forms without _L):
// each row is its left border reversed from pixels 1 … L, the source row, and its right border reversed
// from pixels W − R − 1 … W − 2. Otherwise, and always for _L: rows and columns walk the source with a
// reflecting cursor started at the phase of the first pixel (one division per axis and call), borders of
// any width. Rows are written from the first to the last; in place the region is read and never written.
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
      for (uint64_t j = 0; j < g.dstH; ++j) {
        const uint64_t r = j < T ? T - j : j < T + H ? j - T : H - 2 - (j - T - H);
        const uint8_t* s = srow(r);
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
