// Wrap-border copies of 32-bit one-channel images: destination element (i, j) takes source element
// ((i − L) mod W, (j − T) mod H), floored remainders. No division is made: the order of the copies makes
// every element a copy reads final before it is read. In a row, the left border next to the region takes
// its last columns (or, wider than the region, the whole row and then, moving away from it, the element W
// columns to the right); the right border takes the element W columns to its left. Bottom rows copy the row
// H above them, top rows the row H below them, both whole (corners included). Runs whose source lies W
// elements away are copied W elements at a time, so that no copy overlaps its source.
#include "image/border/border.h"

WYQ_NS_BEGIN
namespace image {
namespace border {
namespace {

struct Wrap {
  static constexpr Alias kAlias = Alias::AfterChecks;

  // Elements 0 … n − 1 from d on, in increasing order, each from the element `period` before it.
  template <int P>
  static void periodicRight(uint8_t* d, uint64_t n, uint64_t period) {
    for (uint64_t done = 0; done < n;) {
      const uint64_t k = n - done < period ? n - done : period;
      geometry::copyShort(d - period * P + done * P, d + done * P, k * P);
      done += k;
    }
  }
  // Elements end − 1, end − 2, … end − n (counted in pixels below `end`), each from the one period after it.
  template <int P>
  static void periodicLeft(uint8_t* end, uint64_t n, uint64_t period) {
    for (uint64_t done = 0; done < n;) {
      const uint64_t k = n - done < period ? n - done : period;
      uint8_t* to = end - (done + k) * P;
      geometry::copyShort(to + period * P, to, k * P);
      done += k;
    }
  }

  template <int P, bool Alpha, bool Long>
  static void run(const uint8_t* src, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, const BorderGeometry& g,
                  bool inPlace) {
    const uint64_t W = g.srcW, H = g.srcH, L = g.left, T = g.top;
    const uint64_t R = g.dstW - L - W, B = g.dstH - T - H;
    auto drow = [&](uint64_t j) { return rowAt(dst, dstStep, static_cast<intptr_t>(j)); };
    for (uint64_t r = 0; r < H; ++r) {
      uint8_t* region = drow(T + r) + L * P;
      if (inPlace) {
        periodicLeft<P>(region, L, W);
      } else {
        const uint8_t* s = rowAt(src, srcStep, static_cast<intptr_t>(r));
        if (L < W) {
          geometry::copyShort(s + (W - L) * P, region - L * P, L * P);
        } else if (L > 0) {
          geometry::copyShort(s, region - W * P, W * P);
          periodicLeft<P>(region - W * P, L - W, W);
        }
        copyLine(s, region, W * P);
      }
      periodicRight<P>(region + W * P, R, W);
    }
    for (uint64_t k = 0; k < B; ++k) copyLine(drow(T + k), drow(T + H + k), g.dstW * P);
    for (uint64_t k = 0; k < T; ++k) copyLine(drow(T + H - 1 - k), drow(T - 1 - k), g.dstW * P);
  }
};

}  // namespace
}  // namespace border
}  // namespace image
WYQ_NS_END

using wyq::WYQ_CODE::image::border::Wrap;

WYQ_BORDER_ENTRIES(CopyWrapBorder, Wrap, 32s, C1, 1, false)
WYQ_BORDER_SAME(CopyWrapBorder, 32f, 32s, C1)
