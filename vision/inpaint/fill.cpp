// Inpainting apply: copy the source, build the gradients around the mask, then fill the listed pixels in
// the order of the fill list, each from its known neighbours within the radius.
//
// Precision: the weights and sums are single precision in the order written below (neighbours in table
// order: rows of the square top to bottom, columns left to right); the distance-weighted result is formed
// in double from those sums. An interior pixel (its whole square inside the box) reads the table's weights
// and offsets; a border pixel clips the square to the box and computes its weights directly. Both take the
// neighbours with dx² + dy² <= radius², the float radius squared in single precision.
#include <stdint.h>
#include <string.h>

#include "signal/math/scalar_math.h"
#include "vision/inpaint/inpaint.h"
#include "wyq/wyqimage.h"
#include "wyq/wyqsignal.h"

WYQ_DECLARE_ENTRY(wyqsZero_8u)
WYQ_DECLARE_ENTRY(wyqiCopy_8u_C1R)
WYQ_DECLARE_ENTRY(wyqiCopy_8u_C3R)
WYQ_DECLARE_ENTRY(wyqiSub_8u_C1RSfs)
WYQ_DECLARE_ENTRY(wyqiDilateBorder_8u_C1R)

WYQ_NS_BEGIN
namespace inpaint {
namespace {

inline float fabsF(float v) { return v < 0.0f ? -v : v; }

// Everything one pixel's estimate reads.
template <int CH>
struct Ctx {
  const InpaintState* h;
  int32_t r;
  float r2;
  const Neighbour* table;
  uint8_t* dst;  // the destination box
  intptr_t dstStep;
  const uint8_t* flags;  // pending flags (work map)
  const float* dist;
  const int16_t* grad;
  const int16_t* dgrad;

  const uint8_t* flagAt(int32_t x, int32_t y) const { return flags + y * intptr_t{h->maskRowStep} + x; }
  float T(int32_t x, int32_t y) const {
    return reinterpret_cast<const float*>(reinterpret_cast<const uint8_t*>(dist) + y * intptr_t{h->distRowStep})[x];
  }
  const int16_t* G(int32_t x, int32_t y) const {
    return reinterpret_cast<const int16_t*>(reinterpret_cast<const uint8_t*>(grad) + y * intptr_t{h->gradRowStep}) +
           2 * CH * x;
  }
  const uint8_t* V(int32_t x, int32_t y) const { return dst + y * dstStep + CH * x; }
};

// Calls f(qx, qy, dx, dy, weight, interior) for every known neighbour q of p = (x, y), dx = x - qx,
// dy = y - qy, in table order; weight is the table's (interior pixels only).
template <int CH, class F>
inline void forNeighbours(const Ctx<CH>& c, int32_t x, int32_t y, bool interior, F&& f) {
  if (interior) {
    const uint8_t* pf = c.flagAt(x, y);
    for (int32_t i = 0; i < c.h->tableLen; ++i) {
      const Neighbour& e = c.table[i];
      if (pf[e.maskOffset]) continue;
      f(x - e.offX, y - e.offY, e.offX, e.offY, e.weight);
    }
    return;
  }
  const int32_t y0 = y - c.r < 0 ? 0 : y - c.r, y1 = y + c.r > c.h->boxH - 1 ? c.h->boxH - 1 : y + c.r;
  const int32_t x0 = x - c.r < 0 ? 0 : x - c.r, x1 = x + c.r > c.h->boxW - 1 ? c.h->boxW - 1 : x + c.r;
  for (int32_t k = y0; k <= y1; ++k) {
    const uint8_t* fr = c.flagAt(0, k);
    for (int32_t l = x0; l <= x1; ++l) {
      if (fr[l]) continue;
      const int32_t dx = x - l, dy = y - k, n = dx * dx + dy * dy;
      if (n == 0 || !(static_cast<float>(n) <= c.r2)) continue;
      f(l, k, dx, dy, 0.0f);
    }
  }
}

// The known 4-neighbours (above, left, right, below) of a pixel whose weights summed below 1e-4.
// Interior: W gains 255 per known neighbour and I becomes 255 times their sum; border: W gains 1 and I
// the value per known neighbour inside the box.
template <int CH>
inline void fallback(const Ctx<CH>& c, int32_t x, int32_t y, bool interior, float* W, float* I, int32_t onlyChannel) {
  const int32_t nx[4] = {x, x - 1, x + 1, x}, ny[4] = {y - 1, y, y, y + 1};
  const int32_t cFirst = onlyChannel < 0 ? 0 : onlyChannel, cLast = onlyChannel < 0 ? CH : onlyChannel + 1;
  if (interior) {
    int32_t flagSum = 0, sum[CH] = {};
    for (int k = 0; k < 4; ++k) {
      const uint8_t u = *c.flagAt(nx[k], ny[k]);
      flagSum += u;
      for (int32_t ch = cFirst; ch < cLast; ++ch) sum[ch] += c.V(nx[k], ny[k])[ch] & static_cast<uint8_t>(~u);
    }
    *W += static_cast<float>(1020 - flagSum);
    for (int32_t ch = cFirst; ch < cLast; ++ch) I[ch] = static_cast<float>(255 * sum[ch]);
    return;
  }
  for (int k = 0; k < 4; ++k) {
    if (nx[k] < 0 || ny[k] < 0 || nx[k] >= c.h->boxW || ny[k] >= c.h->boxH || *c.flagAt(nx[k], ny[k])) continue;
    *W += 1.0f;
    for (int32_t ch = cFirst; ch < cLast; ++ch) I[ch] += static_cast<float>(c.V(nx[k], ny[k])[ch]);
  }
}

template <int CH>
void estimateDistance(const Ctx<CH>& c, int32_t x, int32_t y, bool interior, uint8_t* out) {
  float W = 1e-30f, I[CH] = {}, Sh[CH] = {}, Sv[CH] = {};
  const int16_t* dg = reinterpret_cast<const int16_t*>(reinterpret_cast<const uint8_t*>(c.dgrad) +
                                                       y * intptr_t{c.h->distGradRowStep}) + 2 * x;
  const int32_t Th = dg[0], Tv = dg[1];
  const float Tp = c.T(x, y);
  forNeighbours(c, x, y, interior, [&](int32_t qx, int32_t qy, int32_t dx, int32_t dy, float weight) {
    float dir = static_cast<float>(dx * Th + dy * Tv);
    if (fabsF(dir) < 2.5e-25f) dir = 2.5e-25f;
    const float lev = (1.0f / 4096.0f) / (fabsF(c.T(qx, qy) - Tp) + 1.0f);
    float w;
    if (interior) {
      w = fabsF(lev * weight * dir);
    } else {
      const float n = static_cast<float>(dx * dx + dy * dy);
      w = fabsF(lev / (wyqsSqrtOneF(n) * n) * dir);
    }
    W += w;
    const uint8_t* v = c.V(qx, qy);
    const int16_t* g = c.G(qx, qy);
    for (int32_t ch = 0; ch < CH; ++ch) {
      I[ch] += static_cast<float>(v[ch]) * w;
      Sh[ch] -= static_cast<float>(g[2 * ch] * dx) * w;
      Sv[ch] -= static_cast<float>(g[2 * ch + 1] * dy) * w;
    }
  });
  if (W < 1e-4f) {
    fallback(c, x, y, interior, &W, I, -1);
    for (int32_t ch = 0; ch < CH; ++ch) Sh[ch] = Sv[ch] = 0.0f;
  }
  for (int32_t ch = 0; ch < CH; ++ch) {
    const double sh = Sh[ch], sv = Sv[ch];
    const double rt = static_cast<float>(wyqsSqrtOne(sh * sh + sv * sv));
    const double v = (sh + sv) / (rt + 1e-20) + 0.5 + static_cast<double>(I[ch]) / static_cast<double>(W);
    // v lies within -1.5 .. 257; truncation toward zero, then the clamp.
    const int32_t t = static_cast<int32_t>(v);
    out[ch] = static_cast<uint8_t>(t < 0 ? 0 : t > 255 ? 255 : t);
  }
}

template <int CH>
void estimateIsophote(const Ctx<CH>& c, int32_t x, int32_t y, bool interior, uint8_t* out) {
  float W[CH], I[CH] = {};
  for (int32_t ch = 0; ch < CH; ++ch) W[ch] = 1e-30f;
  forNeighbours(c, x, y, interior, [&](int32_t qx, int32_t qy, int32_t dx, int32_t dy, float weight) {
    const uint8_t* v = c.V(qx, qy);
    const int16_t* g = c.G(qx, qy);
    const int64_t n = int64_t{dx} * dx + int64_t{dy} * dy;
    for (int32_t ch = 0; ch < CH; ++ch) {
      const int32_t gh = g[2 * ch], gv = g[2 * ch + 1];
      int32_t cc = dx * -gv + dy * gh;
      cc = cc < 0 ? -cc : cc;
      const int64_t m = int64_t{gh} * gh + int64_t{gv} * gv;
      float w;
      if (interior) {
        const float f = cc == 0 ? 1e-6f : static_cast<float>(cc) / wyqsSqrtOneF(static_cast<float>(m));
        w = weight * f;
      } else {
        const float f = cc == 0 ? 1e-6f : static_cast<float>(cc) / wyqsSqrtOneF(static_cast<float>(m * n));
        w = f / static_cast<float>(n * n + 1);
      }
      W[ch] += w;
      I[ch] += static_cast<float>(v[ch]) * w;
    }
  });
  for (int32_t ch = 0; ch < CH; ++ch) {
    if (W[ch] < 1e-4f) fallback(c, x, y, interior, &W[ch], I, ch);
    // A weighted mean of 8-bit values: within 0 .. 255.5 before the truncation.
    const int32_t t = static_cast<int32_t>(I[ch] / W[ch] + 0.5f);
    out[ch] = static_cast<uint8_t>(t > 255 ? 255 : t);
  }
}

template <int CH>
StatusCode apply(const uint8_t* pSrc, int32_t srcStep, uint8_t* pDst, int32_t dstStep, Size2D roi, InpaintState* pState,
                 uint8_t* pBuffer) {
  if (!pSrc || !pDst || !pState) return ErrNullPointer;
  InpaintState h;
  memcpy(&h, pState, sizeof h);
  if (roi.width < 1 || roi.height < 1 || roi.width != h.roiWidth || roi.height != h.roiHeight) return ErrSize;
  if (int64_t{srcStep} < int64_t{CH} * roi.width || int64_t{dstStep} < int64_t{CH} * roi.width) return ErrStep;
  if (h.channels != CH) return ErrChannelCode;
  if (!pBuffer && h.count) return ErrNullPointer;

  const StatusCode cs = CH == 1 ? WYQ_FN(wyqiCopy_8u_C1R)(pSrc, srcStep, pDst, dstStep, roi)
                                : WYQ_FN(wyqiCopy_8u_C3R)(pSrc, srcStep, pDst, dstStep, roi);
  if (h.count < 1) return cs;

  Neighbour* table = static_cast<Neighbour*>(h.table);
  for (int32_t i = 0; i < h.tableLen; ++i)  // narrowed: only interior pixels use it, and they lie inside the image
    table[i].imageOffset = static_cast<int32_t>(-int64_t{table[i].offY} * dstStep - int64_t{CH} * table[i].offX);

  const Size2D box{h.boxW, h.boxH};
  const intptr_t bh = h.boxH;
  WYQ_FN(wyqsZero_8u)(reinterpret_cast<uint8_t*>(h.gradient), static_cast<int32_t>((h.gradRowStep + h.distGradRowStep) * bh));
  const bool absolute = h.method == 1;
  const uint8_t* srcBox = pSrc + h.boxY * intptr_t{srcStep} + CH * intptr_t{h.boxX};
  uint8_t* dstBox = pDst + h.boxY * intptr_t{dstStep} + CH * intptr_t{h.boxX};
  const Box b{h.boxW, h.boxH};

  // Band: the known pixels within r columns and rows of a masked one.
  WYQ_FN(wyqiDilateBorder_8u_C1R)(h.maskMap, h.maskRowStep, h.workMap, h.maskRowStep, box, BorderRepl, 0, h.bandSpec, pBuffer);
  WYQ_FN(wyqiSub_8u_C1RSfs)(h.maskMap, h.maskRowStep, h.workMap, h.maskRowStep, h.workMap, h.maskRowStep, box, 0);
  gradientSelected(srcBox, srcStep, h.gradient, h.gradRowStep, h.workMap, h.maskRowStep, b, CH, absolute);
  // Ring: the known 4-neighbours of masked pixels, whose differences must leave the masked ones out.
  WYQ_FN(wyqiDilateBorder_8u_C1R)(h.maskMap, h.maskRowStep, h.workMap, h.maskRowStep, box, BorderRepl, 0, h.ringSpec, pBuffer);
  WYQ_FN(wyqiSub_8u_C1RSfs)(h.maskMap, h.maskRowStep, h.workMap, h.maskRowStep, h.workMap, h.maskRowStep, box, 0);
  gradientRing(srcBox, srcStep, h.gradient, h.gradRowStep, h.workMap, h.maskRowStep, h.maskMap, h.maskRowStep, b, CH,
               absolute);
  if (h.method == 0)
    distanceGradient(h.distance, h.distRowStep, h.distGradient, h.distGradRowStep, h.maskMap, h.maskRowStep, b);
  const StatusCode st = WYQ_FN(wyqiCopy_8u_C1R)(h.maskMap, h.maskRowStep, h.workMap, h.maskRowStep, box);

  const Ctx<CH> c{&h, static_cast<int32_t>(h.radius), h.radius * h.radius, table, dstBox, dstStep, h.workMap,
                  h.distance, h.gradient, h.distGradient};
  const uint32_t bw = static_cast<uint32_t>(h.boxW);
  for (int32_t i = 0; i < h.count; ++i) {
    const uint32_t index = static_cast<uint32_t>(h.fillList[i]) & 0x0FFFFFFFu;
    const int32_t y = static_cast<int32_t>(index / bw), x = static_cast<int32_t>(index % bw);
    const bool interior = x - c.r >= 0 && x + c.r < h.boxW && y - c.r >= 0 && y + c.r < h.boxH;
    uint8_t* out = dstBox + y * intptr_t{dstStep} + CH * x;
    if (h.method == 0) estimateDistance(c, x, y, interior, out);
    else estimateIsophote(c, x, y, interior, out);
    gradientPoint(dstBox, dstStep, h.gradient, h.gradRowStep, h.workMap, h.maskRowStep, b, CH, absolute, y, x);
  }
  return st;
}

}  // namespace
}  // namespace inpaint
WYQ_NS_END

using namespace wyq::WYQ_CODE::inpaint;

extern "C" StatusCode WYQ_FN(wyqiInpaint_8u_C1R)(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep,
                                                 Size2D roiSize, InpaintState* pState, Wyq8u* pBuffer) {
  return apply<1>(pSrc, srcStep, pDst, dstStep, roiSize, pState, pBuffer);
}
WYQ_CHECK_SIGNATURE(wyqiInpaint_8u_C1R);

extern "C" StatusCode WYQ_FN(wyqiInpaint_8u_C3R)(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep,
                                                 Size2D roiSize, InpaintState* pState, Wyq8u* pBuffer) {
  return apply<3>(pSrc, srcStep, pDst, dstStep, roiSize, pState, pBuffer);
}
WYQ_CHECK_SIGNATURE(wyqiInpaint_8u_C3R);
