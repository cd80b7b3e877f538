// Inpainting state: the size query and the initialisation (mask scan, box, morphology specs, maps, the
// neighbour table and the sorted fill list). Sizes are formed in 64 bits; anything that does not fit int32,
// and a box of 2^28 pixels or more (the fill keys carry the raster index in 28 bits), is ErrSizeOverflow.
#include <stdint.h>
#include <string.h>

#include "signal/math/scalar_math.h"
#include "vision/inpaint/inpaint.h"
#include "wyq/wyqimage.h"
#include "wyq/wyqsignal.h"

// Sizes an inpainting state and builds it in memory the caller supplies. The size query and both
// initialisers scan the mask, then run the same layout step, so the reported sizes cover what is
// written only if mask, region, radius, method and channel count agree between the two calls.
// Initialisation places the specs, table, list and maps behind the header and copies the header in
// last. That header holds absolute pointers into the block, so the block cannot be moved or copied
// elsewhere afterwards. An empty mask takes a short path that writes the header alone.
WYQ_DECLARE_ENTRY(wyqsSet_8u)
WYQ_DECLARE_ENTRY(wyqsSortAscend_64f_I)
WYQ_DECLARE_ENTRY(wyqiCopy_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiThreshold_GTVal_8u_C1R)
WYQ_DECLARE_ENTRY(wyqiMorphologyBorderGetSize_8u_C1R)
WYQ_DECLARE_ENTRY(wyqiMorphologyBorderInit_8u_C1R)

WYQ_NS_BEGIN
namespace inpaint {
namespace {

// Radii from 2^15 on give S² above 2^32 and table sizes beyond int32 whatever the mask: refused before the
// truncation, which keeps every later product inside int64.
constexpr float kRadiusLimit = 32768.0f;

// Here count covers every non-zero mask byte whatever its distance, so it is an upper bound for
// the fill list, not its final length.
struct Scan {
  int64_t count;
  int32_t x, y, w, h;
};

Scan scanMask(const uint8_t* m, intptr_t step, int32_t W, int32_t H) {
  Scan s{0, -1, -1, 0, 0};
  int32_t x0 = W, x1 = -1, y0 = H, y1 = -1;
  for (int32_t y = 0; y < H; ++y) {
    const uint8_t* row = m + y * step;
    for (int32_t x = 0; x < W; ++x) {
      if (!row[x]) continue;
      ++s.count;
      if (x < x0) x0 = x;
      if (x > x1) x1 = x;
      if (y < y0) y0 = y;
      // Rows are visited in ascending order, so the latest hit is the maximum and needs no
      // comparison.
      y1 = y;
    }
  }
  // Inclusive limits become extents: a single masked pixel at (5, 7) gives x 5, y 7, w 1, h 1. An
  // empty mask keeps x and y at -1.
  if (s.count) s = Scan{s.count, x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  return s;
}

// Row steps are in bytes and rounded up to 64. The size query and init both take their figures
// from here, so a change to the order or size of a plane must be made in layout and in init's
// pointer chain together.
struct Layout {
  int32_t r, S;
  int32_t boxX, boxY, boxW, boxH;
  int32_t maskRowStep, distRowStep, gradRowStep, distGradRowStep;
  int32_t bandSpec, bandBuf, ringSpec, ringBuf;
  int64_t tableOffset;  // from the block start, before the 64-byte placement
  int64_t stateBytes, bufferBytes;
};

// The box, the row steps and the sizes for a mask scan (count > 0) and a checked radius.
StatusCode layout(const Scan& s, int32_t W, int32_t H, float radius, int32_t method, int32_t ch, Layout* L) {
  // The fraction is dropped for the square only: radius 2.7 gives r 2 and S 5, while the table
  // still tests offsets against 2.7.
  const int32_t r = static_cast<int32_t>(radius);
  // Example: a mask at x 10 of width 4 with r 3 in a wide region gives bx 6, ex 18 and bw 12. Near
  // an edge the margin is cut off, so the box can be narrower than S.
  const int64_t bx = s.x - int64_t{r} - 1 < 0 ? 0 : s.x - int64_t{r} - 1;
  const int64_t by = s.y - int64_t{r} - 1 < 0 ? 0 : s.y - int64_t{r} - 1;
  const int64_t ex = s.x + int64_t{s.w} + r + 1 > W ? W : s.x + int64_t{s.w} + r + 1;
  const int64_t ey = s.y + int64_t{s.h} + r + 1 > H ? H : s.y + int64_t{s.h} + r + 1;
  const int64_t bw = ex - bx, bh = ey - by;
  if (bw * bh >= (int64_t{1} << 28)) return ErrSizeOverflow;
  L->r = r;
  L->S = 2 * r + 1;
  L->boxX = static_cast<int32_t>(bx);
  L->boxY = static_cast<int32_t>(by);
  L->boxW = static_cast<int32_t>(bw);
  L->boxH = static_cast<int32_t>(bh);
  // A gradient pair is two 16-bit values, 4 bytes per channel, so the distance gradient can share
  // the float row step. A step too large for int32 is truncated in the casts below, but stateBytes
  // uses the 64-bit value and the final check refuses it.
  const int64_t mrs = align64(bw), drs = align64(4 * bw), grs = align64(4 * ch * bw), dgrs = method == 0 ? drs : 0;
  L->maskRowStep = static_cast<int32_t>(mrs);
  L->distRowStep = static_cast<int32_t>(drs);
  L->gradRowStep = static_cast<int32_t>(grs);
  L->distGradRowStep = static_cast<int32_t>(dgrs);
  int32_t bs = 0, bb = 0, rs = 0, rb = 0;
  const StatusCode st = WYQ_FN(wyqiMorphologyBorderGetSize_8u_C1R)({L->boxW, L->boxH}, {L->S, L->S}, &bs, &bb);
  if (st != StatusOk) return st == ErrSizeOverflow ? ErrSizeOverflow : st;
  const StatusCode st3 = WYQ_FN(wyqiMorphologyBorderGetSize_8u_C1R)({L->boxW, L->boxH}, {3, 3}, &rs, &rb);
  if (st3 != StatusOk) return st3;
  L->bandSpec = bs;
  L->bandBuf = bb;
  L->ringSpec = rs;
  L->ringBuf = rb;
  const int64_t S2 = int64_t{L->S} * L->S;
  L->tableOffset = align64(kHeaderBytes + align16(bs) + align16(rs));
  // The terms follow the order of the planes in the block; 2 * mrs is the mask map plus the work
  // map. The last 64 bytes pay for moving the table up to a 64-byte address, which costs at most
  // 63.
  L->stateBytes = L->tableOffset + align64(28 * S2) + align64(8 * s.count) + bh * (2 * mrs + drs + grs) + bh * dgrs + 64;
  // Scratch holds both morphology buffers and, behind them, the S² bytes of the square kernel.
  L->bufferBytes = int64_t{bb} + rb + S2;
  if (L->stateBytes > INT32_MAX || L->bufferBytes > INT32_MAX) return ErrSizeOverflow;
  return StatusOk;
}

inline bool badRadius(float radius) { return !(radius >= 1.0f); }  // NaN included

const uint8_t kCross[9] = {0, 1, 0, 1, 1, 1, 0, 1, 0};

StatusCode init(InpaintState** ppState, const float* pDistance, int32_t distanceStep, const uint8_t* pMask,
                int32_t maskStep, Size2D roi, float radius, int32_t method, uint8_t* pStateMemory, uint8_t* pBuffer,
                int32_t ch) {
  if (!pMask) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (maskStep < roi.width) return ErrStep;
  const Scan s = scanMask(pMask, maskStep, roi.width, roi.height);
  if (!pDistance || !ppState) return ErrNullPointer;
  if (int64_t{distanceStep} < 4 * int64_t{roi.width}) return ErrStep;
  if (distanceStep % 4) return ErrStepAlign;
  // Scratch may be null for an empty mask, since the query reports 0 bytes for it.
  if (!pStateMemory || (!pBuffer && s.count)) return ErrNullPointer;
  if (badRadius(radius) || (method != 0 && method != 1)) return ErrBadArgument;

  InpaintState h;
  memset(&h, 0, sizeof h);
  h.roiWidth = roi.width;
  h.roiHeight = roi.height;
  h.channels = ch;
  h.method = method;
  h.radius = radius;
  // The header keeps the call's parameters, while its count is 0 and its map pointers are null.
  if (!s.count) {
    memcpy(pStateMemory, &h, sizeof h);
    *ppState = reinterpret_cast<InpaintState*>(pStateMemory);
    return StatusOk;
  }
  if (radius >= kRadiusLimit) return ErrSizeOverflow;
  Layout L;
  const StatusCode ls = layout(s, roi.width, roi.height, radius, method, ch, &L);
  if (ls != StatusOk) return ls;

  const int32_t S = L.S, r = L.r;
  // The kernel sits beyond both scratch sizes because the init calls below receive the start of
  // pBuffer while the first one reads this square.
  uint8_t* square = pBuffer + L.bandBuf + L.ringBuf;
  WYQ_FN(wyqsSet_8u)(1, square, S * S);
  MorphSpec* band = reinterpret_cast<MorphSpec*>(pStateMemory + kHeaderBytes);
  MorphSpec* ring = reinterpret_cast<MorphSpec*>(pStateMemory + kHeaderBytes + align16(L.bandSpec));
  WYQ_FN(wyqiMorphologyBorderInit_8u_C1R)({L.boxW, L.boxH}, square, {S, S}, band, pBuffer);
  WYQ_FN(wyqiMorphologyBorderInit_8u_C1R)({L.boxW, L.boxH}, kCross, {3, 3}, ring, pBuffer);

  // Alignment is applied to the real address, not the offset: an address ending in 0x1010 moves up
  // to 0x1040.
  const uintptr_t at = reinterpret_cast<uintptr_t>(pStateMemory) + static_cast<uintptr_t>(L.tableOffset);
  uint8_t* table = reinterpret_cast<uint8_t*>((at + 63) & ~uintptr_t{63});
  uint64_t* list = reinterpret_cast<uint64_t*>(table + align64(28 * int64_t{S} * S));
  uint8_t* maskMap = reinterpret_cast<uint8_t*>(list) + align64(8 * s.count);
  const intptr_t bh = L.boxH;
  uint8_t* workMap = maskMap + bh * L.maskRowStep;
  float* dist = reinterpret_cast<float*>(workMap + bh * L.maskRowStep);
  int16_t* grad = reinterpret_cast<int16_t*>(reinterpret_cast<uint8_t*>(dist) + bh * L.distRowStep);
  // For method 1 no rows are reserved here, so this pointer must not be used.
  int16_t* dgrad = reinterpret_cast<int16_t*>(reinterpret_cast<uint8_t*>(grad) + bh * L.gradRowStep);

  const Size2D box{L.boxW, L.boxH};
  WYQ_FN(wyqiThreshold_GTVal_8u_C1R)(pMask + static_cast<intptr_t>(L.boxY) * maskStep + L.boxX, maskStep, maskMap,
                                     L.maskRowStep, box, 0, 255);
  WYQ_FN(wyqiCopy_32f_C1R)(reinterpret_cast<const float*>(reinterpret_cast<const uint8_t*>(pDistance) +
                                                          static_cast<intptr_t>(L.boxY) * distanceStep) + L.boxX,
                           distanceStep, dist, L.distRowStep, box);

  // Neighbour table: every offset of the square within the float radius, squared in single precision.
  const float r2 = radius * radius;
  int32_t n = 0;
  for (int32_t dy = -r; dy <= r; ++dy)
    for (int32_t dx = -r; dx <= r; ++dx) {
      // Fits int32 even at the largest admitted r: 2 * 32767² is 2147352578.
      const int32_t q = dx * dx + dy * dy;
      // The centre is left out, as its weight would divide by zero. Radius 1 keeps 4 neighbours;
      // radius 1.5 has r2 2.25 and also keeps the diagonals, 8 in all.
      if (q == 0 || !(static_cast<float>(q) <= r2)) continue;
      const float fq = static_cast<float>(q), rq = wyqsSqrtOneF(fq);
      Neighbour e;
      e.offX = -dx;
      e.offY = -dy;
      // With d the distance to the neighbour, method 0 weighs by 1 / d³ and method 1 by 1 / (d (d⁴
      // + 1)). For d = 2 that is 1/8 against 1/34.
      e.weight = method == 0 ? 1.0f / (fq * rq) : 1.0f / (rq * (fq * fq + 1.0f));
      // Formed in 64 bits: the offsets of a square taller or wider than the box belong to no interior pixel
      // and are never used; those of an interior pixel lie inside the maps.
      e.maskOffset = static_cast<int32_t>(dy * int64_t{L.maskRowStep} + dx);
      e.distanceOffset = static_cast<int32_t>(dy * int64_t{L.distRowStep / 4} + dx);
      // Counted in 16-bit elements, so with three channels one pixel sideways is 6 elements.
      e.gradientOffset = static_cast<int32_t>(dy * int64_t{L.gradRowStep / 2} + 2 * ch * dx);
      e.imageOffset = 0;
      memcpy(table + 28 * n, &e, sizeof e);
      ++n;
    }

  // Fill list: the masked pixels whose distance is above 0, in raster order, keyed by the distance as a
  // double with the raster index in the low 28 bits (a converted float has its 29 low bits zero, so the
  // index orders only equal distances). Pixels of the mask that the map leaves at 0 or below stay unfilled.
  int32_t listed = 0;
  for (int32_t y = 0; y < L.boxH; ++y) {
    const uint8_t* m = maskMap + y * intptr_t{L.maskRowStep};
    const float* d = reinterpret_cast<const float*>(reinterpret_cast<const uint8_t*>(dist) + y * intptr_t{L.distRowStep});
    for (int32_t x = 0; x < L.boxW; ++x) {
      // The negated comparison also drops NaN distances.
      if (!m[x] || !(d[x] > 0.0f)) continue;
      const double key = static_cast<double>(d[x]);
      uint64_t bits;
      memcpy(&bits, &key, 8);
      // The index counts box pixels, not region pixels: in a box 12 wide, pixel (5, 2) is 29, and
      // distance 1.0 gives the key 0x3FF000000000001D.
      bits = (bits & ~uint64_t{0x0FFFFFFF}) | static_cast<uint32_t>(y * L.boxW + x);
      list[listed++] = bits;
    }
  }
  StatusCode st = StatusOk;
  // The keys are still positive doubles, so an ordinary ascending sort puts the smallest distance
  // first and breaks ties in raster order.
  if (listed) st = WYQ_FN(wyqsSortAscend_64f_I)(reinterpret_cast<double*>(list), listed);

  h.maskMap = maskMap;
  h.workMap = workMap;
  h.gradient = grad;
  h.distGradient = dgrad;
  h.distance = dist;
  h.fillList = list;
  h.table = table;
  h.bandSpec = band;
  h.ringSpec = ring;
  h.boxW = h.boxW2 = L.boxW;
  h.boxH = h.boxH2 = L.boxH;
  // May be less than the room reserved: 10 masked pixels, 3 of them at distance 0, leave a count
  // of 7.
  h.count = listed;
  h.boxX = L.boxX;
  h.boxY = L.boxY;
  h.tableLen = n;
  h.maskRowStep = L.maskRowStep;
  h.distRowStep = L.distRowStep;
  h.gradRowStep = L.gradRowStep;
  h.distGradRowStep = L.distGradRowStep;
  memcpy(pStateMemory, &h, sizeof h);
  *ppState = reinterpret_cast<InpaintState*>(pStateMemory);
  return st;
}

}  // namespace
}  // namespace inpaint
WYQ_NS_END

using namespace wyq::WYQ_CODE::inpaint;

// The step is tested before the size, the reverse of init, so arguments wrong in both ways give
// ErrStep here and ErrSize there.
extern "C" StatusCode WYQ_FN(wyqiInpaintGetSize)(const Wyq8u* pMask, int32_t maskStep, Size2D roiSize, Wyq32f radius,
                                                 InpaintMethod method, int32_t channels, int32_t* pStateSize,
                                                 int32_t* pBufferSize) {
  if (!pMask) return ErrNullPointer;
  if (maskStep < roiSize.width) return ErrStep;
  if (roiSize.width < 1 || roiSize.height < 1) return ErrSize;
  const Scan s = scanMask(pMask, maskStep, roiSize.width, roiSize.height);
  if (!pStateSize || !pBufferSize) return ErrNullPointer;
  if (badRadius(radius) || (method != 0 && method != 1)) return ErrBadArgument;
  if (channels != 1 && channels != 3) return ErrChannelCode;
  if (!s.count) {
    *pStateSize = kEmptyStateBytes;
    *pBufferSize = 0;
    return StatusOk;
  }
  // Tested after the empty-mask return, so a huge radius is accepted when nothing is masked. It
  // must precede layout, which converts the radius to int32.
  if (radius >= kRadiusLimit) return ErrSizeOverflow;
  Layout L;
  const StatusCode st = layout(s, roiSize.width, roiSize.height, radius, method, channels, &L);
  if (st != StatusOk) return st;
  *pStateSize = static_cast<int32_t>(L.stateBytes);
  *pBufferSize = static_cast<int32_t>(L.bufferBytes);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiInpaintGetSize);

// Needs a block sized with channels 1; init receives no block size and cannot check it.
extern "C" StatusCode WYQ_FN(wyqiInpaintInit_8u_C1R)(InpaintState** ppState, const Wyq32f* pDistance, int32_t distanceStep,
                                                     const Wyq8u* pMask, int32_t maskStep, Size2D roiSize, Wyq32f radius,
                                                     InpaintMethod method, Wyq8u* pStateMemory, Wyq8u* pBuffer) {
  return init(ppState, pDistance, distanceStep, pMask, maskStep, roiSize, radius, method, pStateMemory, pBuffer, 1);
}
WYQ_CHECK_SIGNATURE(wyqiInpaintInit_8u_C1R);

// Needs a block sized with channels 3: for a box 12 wide a gradient row takes 192 bytes instead of
// 64.
extern "C" StatusCode WYQ_FN(wyqiInpaintInit_8u_C3R)(InpaintState** ppState, const Wyq32f* pDistance, int32_t distanceStep,
                                                     const Wyq8u* pMask, int32_t maskStep, Size2D roiSize, Wyq32f radius,
                                                     InpaintMethod method, Wyq8u* pStateMemory, Wyq8u* pBuffer) {
  return init(ppState, pDistance, distanceStep, pMask, maskStep, roiSize, radius, method, pStateMemory, pBuffer, 3);
}
WYQ_CHECK_SIGNATURE(wyqiInpaintInit_8u_C3R);
