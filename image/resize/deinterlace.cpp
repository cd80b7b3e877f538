// Deinterlacing of an 8-bit frame: even rows pass unchanged, each odd row o is rebuilt by the vertical
// filter 1, -4, 7, 8, 7, -4, 1 over rows o - 3 … o + 3 (sum 16, half up), held between its two even
// neighbours where the odd field's detail |d| = |8·E(o) - 4·E(o - 2) - 4·E(o + 2)| is below the threshold.
// Rows outside the frame stand for the nearest row of the same parity (-2 → 0, -1 → 1, H → H - 2,
// H + 1 → H - 1, H + 2 → H - 2), which gives the first, pre-last and last rows their reduced rules.
// Every intermediate lies within ±6200 and |d| <= 2040, so any threshold above 2040 limits every pixel.
#include "image/image.h"
#include "wyq/wyqsignal.h"

extern "C" decltype(wyqsCopy_8u) WYQ_FN(wyqsCopy_8u);

WYQ_NS_BEGIN
namespace image {
namespace deinterlace {
namespace {

// One odd row from the seven rows o - 3 … o + 3 (already substituted at the frame's edges).
void oddRow(const uint8_t* const* r, uint8_t* dst, uint32_t threshold, int32_t width) {
  for (int32_t x = 0; x < width; ++x) {
    const int32_t a = r[2][x], c = r[4][x];
    const int32_t d = 8 * r[3][x] - 4 * r[1][x] - 4 * r[5][x];
    int32_t v = (r[0][x] + 7 * a + 7 * c + r[6][x] + d + 8) >> 4;
    if (static_cast<uint32_t>(d < 0 ? -d : d) < threshold) {
      const int32_t lo = a < c ? a : c, hi = a < c ? c : a;
      v = v < lo ? lo : v > hi ? hi : v;
    }
    dst[x] = static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
  }
}

}  // namespace
}  // namespace deinterlace
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::deinterlace;

extern "C" StatusCode WYQ_FN(wyqiDeinterlaceFilterCAVT_8u_C1R)(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst,
                                                               int32_t dstStep, uint16_t threshold,
                                                               Size2D roiSize) {
  if (!pSrc || !pDst) return ErrNullPointer;
  const int32_t W = roiSize.width, H = roiSize.height;
  if (W < 1 || (H & 1) || H < 8) return ErrSize;
  auto row = [&](int32_t k) {
    // The nearest row of the same parity inside the frame.
    if (k < 0) k += 2;
    if (k > H - 1) k -= 2;
    if (k > H - 1) k -= 2;
    return pSrc + static_cast<intptr_t>(k) * srcStep;
  };
  for (int32_t k = 0; k < H; ++k) {
    uint8_t* d = pDst + static_cast<intptr_t>(k) * dstStep;
    if ((k & 1) == 0) {
      WYQ_FN(wyqsCopy_8u)(row(k), d, W);
    } else {
      const uint8_t* r[7];
      for (int n = 0; n < 7; ++n) r[n] = row(k - 3 + n);
      oddRow(r, d, threshold, W);
    }
  }
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiDeinterlaceFilterCAVT_8u_C1R);
