// Edge smoothing of the bilinear warps: along every edge of the warped quadrangle (clipped to the
// destination rectangle) that is neither horizontal nor vertical, the pixel just outside the edge is blended
// with the pixel just inside it, weighted by their distances from the crossing.
#include "image/warp/bilinear.h"
#include "image/warp/warp.h"
#include "image/warp/warp_proc.h"
#include "signal/math/scalar_math.h"

WYQ_NS_BEGIN
namespace image {
namespace warp {
namespace {

inline int32_t toInt(double v) { return static_cast<int32_t>(v); }  // integral values within the rectangle

}  // namespace

void ownpi_SmoothBorder(void* pDst, int32_t dstStep, int32_t dataCode, const double q[4][2], int32_t x0, int32_t y0,
                        int32_t x1, int32_t y1, int32_t orientation) {
  double v[kClipCap][2], w[kClipCap][2];
  for (int k = 0; k < 4; ++k) v[k][0] = q[k][0], v[k][1] = q[k][1];
  int32_t n = 4;
  ownpi_ClipPolygon(v, w, &n, x0, y0, x1, y1);
  if (n < 3) return;
  for (int32_t a = 0; a < n; ++a) {
    const int32_t b = a + 1 == n ? 0 : a + 1;
    const double xi = v[a][0], yi = v[a][1], dx = v[b][0] - xi, dy = v[b][1] - yi;
    if (dx == 0 || dy == 0) continue;
    if ((dy < 0 ? -dy : dy) > (dx < 0 ? -dx : dx)) {
      const double lo = yi < v[b][1] ? yi : v[b][1], hi = yi < v[b][1] ? v[b][1] : yi;
      const bool innerFloor = (orientation == 1 && dy > 0) || (orientation == 0 && dy <= 0);
      const double slope = dx / dy;
      for (int32_t r = toInt(wyqsCeilOne(lo)), e = toInt(wyqsFloorOne(hi)); r <= e; ++r) {
        const double x = (r - yi) * slope + xi;
        const double f = wyqsFloorOne(x), c = wyqsCeilOne(x);
        if (f == x || f < 0) continue;
        const double in = innerFloor ? f : c, out = innerFloor ? c : f;
        ownpi_SmoothPel(pDst, dstStep, dataCode, toInt(out), r, toInt(in), r, x < out ? out - x : x - out,
                        x < in ? in - x : x - in);
      }
    } else {
      const double lo = xi < v[b][0] ? xi : v[b][0], hi = xi < v[b][0] ? v[b][0] : xi;
      const bool innerCeil = (orientation == 1 && dx > 0) || (orientation == 0 && dx <= 0);
      const double slope = dy / dx;
      for (int32_t c = toInt(wyqsCeilOne(lo)), e = toInt(wyqsFloorOne(hi)); c <= e; ++c) {
        const double y = (c - xi) * slope + yi;
        const double f = wyqsFloorOne(y), cl = wyqsCeilOne(y);
        if (f == y || f < 0) continue;
        const double in = innerCeil ? cl : f, out = innerCeil ? f : cl;
        ownpi_SmoothPel(pDst, dstStep, dataCode, c, toInt(out), c, toInt(in), y < out ? out - y : y - out,
                        y < in ? in - y : y - in);
      }
    }
  }
}

}  // namespace warp
}  // namespace image
WYQ_NS_END
