// Replicate-border copies: every destination pixel outside the region takes the region's nearest edge
// pixel, (clamp(x − L, 0, W − 1), clamp(y − T, 0, H − 1)). A region row is completed by its left and right
// fills around the copied row; border rows are whole-row copies of a completed row, so a row is always
// complete before it is copied (which lets the in-place forms extend a region inside its own image).
// Write orders, which differ only where rows overlap in memory:
//   8u C1 copying: rows strictly top to bottom, each built from a source row; the destination is never read.
//   other copying forms: region rows, then bottom rows from the last, then top rows from the first.
//   in place, C1/C3/C4 without _L: region rows, then top rows, then bottom rows.
//   in place, AC4 and the _L forms: the first region row, the top rows, the other region rows, the bottom.
// AC4 never writes channel 3 of a destination pixel.
#include "image/border/border.h"

WYQ_NS_BEGIN
namespace image {
namespace border {
namespace {

struct Replicate {
  static constexpr Alias kAlias = Alias::BeforeChecks;

  template <int P, bool Alpha, bool Long>
  static void run(const uint8_t* src, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, const BorderGeometry& g,
                  bool inPlace) {
    using namespace geometry;
    const uint64_t right = g.dstW - g.left - g.srcW, bottom = g.dstH - g.top - g.srcH;
    auto drow = [&](uint64_t j) { return rowAt(dst, dstStep, static_cast<intptr_t>(j)); };
    auto srow = [&](uint64_t r) { return rowAt(src, srcStep, static_cast<intptr_t>(r)); };
    // Destination row j completed from source row r.
    auto complete = [&](uint64_t j, uint64_t r, bool centre) {
      const uint8_t* s = srow(r);
      uint8_t* d = drow(j);
      repeatPixel<P, Alpha>(s, d, g.left);
      if (centre) {
        if (Alpha) copyRowAC4(s, d + g.left * P, g.srcW, P / 4);
        else copyLine(s, d + g.left * P, g.srcW * P);
      }
      repeatPixel<P, Alpha>(s + (g.srcW - 1) * P, d + (g.left + g.srcW) * P, right);
    };
    auto copyRow = [&](uint64_t to, uint64_t from) {
      if (Alpha) copyRowAC4(drow(from), drow(to), g.dstW, P / 4);
      else copyLine(drow(from), drow(to), g.dstW * P);
    };
    const uint64_t first = g.top, last = g.top + g.srcH - 1;
    if (!inPlace && P == 1 && !Alpha) {
      for (uint64_t j = 0; j < g.dstH; ++j)
        complete(j, j < first ? 0 : j > last ? g.srcH - 1 : j - first, true);
    } else if (!inPlace) {
      for (uint64_t r = 0; r < g.srcH; ++r) complete(first + r, r, true);
      for (uint64_t k = 0; k < bottom; ++k) copyRow(last + 1 + k, last);
      for (uint64_t j = 0; j < g.top; ++j) copyRow(j, first);
    } else if (!Alpha && !Long) {
      for (uint64_t r = 0; r < g.srcH; ++r) complete(first + r, r, false);
      for (uint64_t j = 0; j < g.top; ++j) copyRow(j, first);
      for (uint64_t k = 0; k < bottom; ++k) copyRow(last + 1 + k, last);
    } else {
      complete(first, 0, false);
      for (uint64_t j = 0; j < g.top; ++j) copyRow(j, first);
      for (uint64_t r = 1; r < g.srcH; ++r) complete(first + r, r, false);
      for (uint64_t k = 0; k < bottom; ++k) copyRow(last + 1 + k, last);
    }
  }
};

}  // namespace
}  // namespace border
}  // namespace image
WYQ_NS_END

using wyq::WYQ_CODE::image::border::Replicate;

#define WYQ_REPLICATE_TYPE(T)                                        \
  WYQ_BORDER_ENTRIES(CopyReplicateBorder, Replicate, T, C1, 1, false) \
  WYQ_BORDER_ENTRIES(CopyReplicateBorder, Replicate, T, C3, 3, false) \
  WYQ_BORDER_ENTRIES(CopyReplicateBorder, Replicate, T, C4, 4, false) \
  WYQ_BORDER_ENTRIES(CopyReplicateBorder, Replicate, T, AC4, 4, true)
#define WYQ_REPLICATE_SAME(T, TO)                   \
  WYQ_BORDER_SAME(CopyReplicateBorder, T, TO, C1)   \
  WYQ_BORDER_SAME(CopyReplicateBorder, T, TO, C3)   \
  WYQ_BORDER_SAME(CopyReplicateBorder, T, TO, C4)   \
  WYQ_BORDER_SAME(CopyReplicateBorder, T, TO, AC4)

WYQ_REPLICATE_TYPE(8u)
WYQ_REPLICATE_TYPE(16s)
WYQ_REPLICATE_TYPE(32s)
WYQ_REPLICATE_SAME(16u, 16s)
WYQ_REPLICATE_SAME(32f, 32s)
