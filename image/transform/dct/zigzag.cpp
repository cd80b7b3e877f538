// Natural and zigzag order of an 8x8 block of 16-bit values: a gather through a table built from the
// path rule (along the anti-diagonals from (0, 0) to (7, 7), turning at the edges). Values are copied as
// bit patterns. Source and destination must not overlap.
#include "image/image.h"

WYQ_NS_BEGIN
namespace image {
namespace dct {

namespace {

struct Zigzag {
  int32_t inv[64];  // zigzag position -> natural index
  int32_t fwd[64];  // natural index -> zigzag position
};
constexpr Zigzag makeZigzag() {
  Zigzag z{};
  int i = 0;
  for (int d = 0; d < 15; ++d) {
    // Even anti-diagonals run up-right (row falling), odd ones down-left (row rising).
    const int lo = d < 8 ? 0 : d - 7, hi = d < 8 ? d : 7;
    for (int k = lo; k <= hi; ++k) {
      const int row = d % 2 ? k : d - k;
      z.inv[i++] = 8 * row + (d - row);
    }
  }
  for (int p = 0; p < 64; ++p) z.fwd[z.inv[p]] = p;
  return z;
}
constexpr Zigzag kZigzag = makeZigzag();

}  // namespace

}  // namespace dct
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::dct;

extern "C" StatusCode WYQ_FN(wyqiZigzagFwd8x8_16s_C1)(const Wyq16s* pSrc, Wyq16s* pDst) {
  if (!pSrc || !pDst) return ErrNullPointer;
  for (int i = 0; i < 64; ++i) pDst[i] = pSrc[kZigzag.inv[i]];
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiZigzagFwd8x8_16s_C1);
extern "C" StatusCode WYQ_FN(wyqiZigzagInv8x8_16s_C1)(const Wyq16s* pSrc, Wyq16s* pDst) {
  if (!pSrc || !pDst) return ErrNullPointer;
  for (int r = 0; r < 64; ++r) pDst[r] = pSrc[kZigzag.fwd[r]];
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiZigzagInv8x8_16s_C1);
