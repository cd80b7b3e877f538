// Canny edges from caller-computed derivative images (int16 or float dx, dy) into an 8-bit edge image.
//
// Work buffer (sizes from the query; only the layout below is assumed), W = width + 2, H = height + 2:
//   map   at the first 32-byte boundary: W·H bytes, one per pixel with a zero frame; 0x80 marks a pixel
//         that survived suppression. The frame keeps the hysteresis walk inside the image.
//   ring  12 bytes past the next 32-byte boundary: four rows of W magnitudes (int32 or float); column x
//         is element x + 1, elements 0 and W - 1 stay 0 so the neighbours outside the image count 0.
//         Image row y lives in slot (y + 1) mod 4; magnitudes run two rows ahead of suppression.
//   stack right after the ring: (row, column) pairs, uint16 while width and height are below 0xFFFD,
//         int32 from there. A pixel is pushed only when its edge byte turns 255, so it holds at most
//         width·height pairs, which the query's W·H pairs cover.
// Every pixel follows one set of rules (no per-column exceptions): the magnitude, the low test of its
// form, the sector from two single-precision products, the neighbour tests and the strong test.
#include <stdint.h>
#include <string.h>

#include "frame/export.h"
#include "wyq/wyqvision.h"

WYQ_NS_BEGIN
namespace canny {
namespace {

// The low test of a form: Above stores a magnitude only when it exceeds low; AtLeast also keeps one
// equal to it (the plain float form).
enum class Low { Above, AtLeast };

inline uint32_t bitsOf(float v) {
  uint32_t u;
  memcpy(&u, &v, 4);
  return u;
}
inline float absOf(float v) {
  const uint32_t u = bitsOf(v) & 0x7FFFFFFFu;
  memcpy(&v, &u, 4);
  return v;
}
inline bool negative(int16_t v) { return v < 0; }
inline bool negative(float v) { return (bitsOf(v) >> 31) != 0; }
inline float absAsFloat(int16_t v) { return static_cast<float>(v < 0 ? -static_cast<int32_t>(v) : v); }
inline float absAsFloat(float v) { return absOf(v); }

// One magnitude row: the magnitudes of w pixels, each passed through the low test.
void magnitudes(const int16_t* dx, const int16_t* dy, int32_t* mag, int64_t w, bool l2, int32_t low, Low) {
  if (!l2) {
    for (int64_t x = 0; x < w; ++x) {
      const int32_t a = dx[x] < 0 ? -int32_t(dx[x]) : dx[x], b = dy[x] < 0 ? -int32_t(dy[x]) : dy[x];
      const int32_t s = a + b > 65535 ? 65535 : a + b;
      mag[x] = s > low ? s : 0;
    }
  } else {
    // -32768 raised to -32767 keeps dx² + dy² below 2^31.
    for (int64_t x = 0; x < w; ++x) {
      const int32_t a = dx[x] < -32767 ? -32767 : dx[x], b = dy[x] < -32767 ? -32767 : dy[x];
      const int32_t s = a * a + b * b;
      mag[x] = s > low ? s : 0;
    }
  }
}
void magnitudes(const float* dx, const float* dy, float* mag, int64_t w, bool l2, float low, Low rule) {
  for (int64_t x = 0; x < w; ++x) {
    const float s = l2 ? dx[x] * dx[x] + dy[x] * dy[x] : absOf(dx[x]) + absOf(dy[x]);
    // Written so that a NaN magnitude is stored by AtLeast (not below low) and dropped by Above.
    if (rule == Low::AtLeast)
      mag[x] = s < low ? 0.0f : s;
    else
      mag[x] = low < s ? s : 0.0f;
  }
}

template <class S>
struct Stack {
  S* base;
  int64_t count;  // stored values, two per pair
  void push(int64_t r, int64_t c) {
    base[count] = static_cast<S>(r);
    base[count + 1] = static_cast<S>(c);
    count += 2;
  }
};

// Suppression of one row y: mark survivors in the map, emit strong ones (edge 255 and a push).
template <class T, class M, class S>
void suppress(const T* dx, const T* dy, const M* cur, const M* up, const M* dn, uint8_t* map, uint8_t* edges,
              int64_t w, int64_t y, M high, Stack<S>& stack) {
  const float tan67 = 2.4142137f, tan22 = 0.41421357f;  // 0x401A827A, 0x3ED413CD
  for (int64_t x = 0; x < w; ++x) {
    const M m = cur[x];
    if (!(m > M(0))) continue;  // a zero (or NaN) magnitude never beats a neighbour
    const float ax = absAsFloat(dx[x]), ay = absAsFloat(dy[x]);
    bool keep;
    if (ax * tan67 < ay)
      keep = m > up[x] && m >= dn[x];
    else if (ay < ax * tan22)
      keep = m > cur[x - 1] && m >= cur[x + 1];
    else if (negative(dx[x]) == negative(dy[x]))
      keep = m > up[x - 1] && m > dn[x + 1];
    else
      keep = m > up[x + 1] && m > dn[x - 1];
    if (!keep) continue;
    map[x] = 0x80;
    if (m > high) {
      edges[x] = 255;
      stack.push(y, x);
    }
  }
}

template <class S>
void hysteresis(Stack<S>& stack, const uint8_t* map, int64_t W, uint8_t* edges, int64_t edgesStep) {
  while (stack.count > 0) {
    stack.count -= 2;
    const int64_t r = static_cast<int64_t>(stack.base[stack.count]), c = static_cast<int64_t>(stack.base[stack.count + 1]);
    for (int64_t dr = -1; dr <= 1; ++dr)
      for (int64_t dc = -1; dc <= 1; ++dc) {
        if (dr == 0 && dc == 0) continue;
        const int64_t rr = r + dr, cc = c + dc;
        if (!(map[(rr + 1) * W + cc + 1] & 0x80)) continue;  // frame bytes are 0: never outside
        uint8_t* e = edges + rr * edgesStep + cc;
        if (*e) continue;
        *e = 255;
        stack.push(rr, cc);
      }
  }
}

inline uint8_t* alignUp(uint8_t* p, uintptr_t a) {
  return p + ((a - reinterpret_cast<uintptr_t>(p) % a) % a);
}

template <class T, class M, class S>
void detect(const T* dx, int64_t dxStep, const T* dy, int64_t dyStep, uint8_t* edges, int64_t edgesStep, int64_t w,
            int64_t h, bool l2, M low, M high, Low rule, uint8_t* buffer) {
  const int64_t W = w + 2, H = h + 2;
  uint8_t* map = alignUp(buffer, 32);
  M* ring = reinterpret_cast<M*>(alignUp(map + W * H, 32) + 12);
  Stack<S> stack{reinterpret_cast<S*>(ring + 4 * W), 0};
  memset(map, 0, static_cast<size_t>(W * H));
  memset(ring, 0, static_cast<size_t>(16 * W + 32));
  auto slot = [&](int64_t y) { return ring + ((y + 1) & 3) * W + 1; };
  auto rowOf = [](const T* base, int64_t step, int64_t y) {
    return reinterpret_cast<const T*>(reinterpret_cast<const uint8_t*>(base) + step * y);
  };
  auto mags = [&](int64_t y) { magnitudes(rowOf(dx, dxStep, y), rowOf(dy, dyStep, y), slot(y), w, l2, low, rule); };
  auto supp = [&](int64_t y) {
    suppress<T, M, S>(rowOf(dx, dxStep, y), rowOf(dy, dyStep, y), slot(y), slot(y - 1), slot(y + 1), map + (y + 1) * W + 1,
                      edges + y * edgesStep, w, y, high, stack);
  };
  mags(0);
  if (h >= 2) mags(1);
  for (int64_t y = 0; y + 2 < h; ++y) {
    mags(y + 2);
    supp(y);
  }
  memset(slot(h) - 1, 0, static_cast<size_t>(W) * sizeof(M));  // the zero row below the image
  for (int64_t y = h >= 2 ? h - 2 : 0; y < h; ++y) supp(y);
  hysteresis(stack, map, W, edges, edgesStep);
}

// Buffer bytes for (w, h): the map, four ring rows, the stack in its form and 128 bytes of slack for the
// two alignments, the 12-byte offset and the 32 bytes cleared past the ring. False when it overflows.
bool bufferSize(int64_t w, int64_t h, int64_t* size) {
  const bool wide = w >= 0xFFFD || h >= 0xFFFD;
  int64_t perRow, rows, bytes;
  if (__builtin_add_overflow(w, 2, &perRow)) return false;
  if (__builtin_mul_overflow(h, wide ? 9 : 5, &rows) || __builtin_add_overflow(rows, wide ? 18 : 10, &rows)) return false;
  if (__builtin_mul_overflow(perRow, rows, &bytes)) return false;
  if (__builtin_add_overflow(bytes, 16 * w + 160, &bytes)) return false;
  *size = bytes;
  return true;
}

// Truncation toward zero with saturation: 2^31 or more (an L2 square, say) admits no magnitude.
inline int32_t toInt(float v) { return v >= 2147483648.0f ? INT32_MAX : static_cast<int32_t>(v); }

template <class T>
StatusCode canny(const T* dx, int64_t dxStep, const T* dy, int64_t dyStep, uint8_t* edges, int64_t edgesStep, int64_t w,
                 int64_t h, float low, float high, int32_t norm, bool hasNorm, Low rule, uint8_t* buffer) {
  if (!dx || !dy || !edges || !buffer) return ErrNullPointer;
  if (w < 1 || h < 1) return ErrSize;
  if (sizeof(intptr_t) == 8 && hasNorm && (w >= INT32_MAX || h >= INT32_MAX)) return ErrSizeOverflow;
  const int64_t e = sizeof(T);
  if (dxStep < w * e || dyStep < w * e || edgesStep < w) return ErrStep;
  if (dxStep % e != 0 || dyStep % e != 0) return ErrStepAlign;
  if (low < 0.0f || low > high) return ErrBadArgument;
  if (hasNorm && norm != NormL1 && norm != NormL2) return ErrNorm;
  for (int64_t y = 0; y < h; ++y) memset(edges + y * edgesStep, 0, static_cast<size_t>(w));
  if (low != low || high != high) return StatusOk;  // NaN thresholds admit nothing
  const bool l2 = hasNorm && norm == NormL2;
  if (l2) low *= low, high *= high;
  const bool wide = w >= 0xFFFD || h >= 0xFFFD;
  if constexpr (sizeof(T) == 2) {
    const int32_t lo = toInt(low), hi = toInt(high);
    if (wide)
      detect<T, int32_t, int32_t>(dx, dxStep, dy, dyStep, edges, edgesStep, w, h, l2, lo, hi, rule, buffer);
    else
      detect<T, int32_t, uint16_t>(dx, dxStep, dy, dyStep, edges, edgesStep, w, h, l2, lo, hi, rule, buffer);
  } else {
    if (wide)
      detect<T, float, int32_t>(dx, dxStep, dy, dyStep, edges, edgesStep, w, h, l2, low, high, rule, buffer);
    else
      detect<T, float, uint16_t>(dx, dxStep, dy, dyStep, edges, edgesStep, w, h, l2, low, high, rule, buffer);
  }
  return StatusOk;
}

}  // namespace
}  // namespace canny
WYQ_NS_END

using namespace wyq::WYQ_CODE;

extern "C" StatusCode WYQ_FN(wyqiCannyGetSize)(Size2D roiSize, int32_t* pBufferSize) {
  if (!pBufferSize) return ErrNullPointer;
  if (roiSize.width < 1 || roiSize.height < 1) return ErrSize;
  int64_t size;
  if (!canny::bufferSize(roiSize.width, roiSize.height, &size) || size > INT32_MAX) return ErrSizeOverflow;
  *pBufferSize = static_cast<int32_t>(size);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiCannyGetSize);

extern "C" StatusCode WYQ_FN(wyqiCannyGetSize_L)(Size2D_L roiSize, intptr_t* pBufferSize) {
  if (!pBufferSize) return ErrNullPointer;
  if (roiSize.width < 1 || roiSize.height < 1) return ErrSize;
  if (sizeof(intptr_t) == 8 && (roiSize.width >= INT32_MAX || roiSize.height >= INT32_MAX)) return ErrSizeOverflow;
  int64_t size;
  if (!canny::bufferSize(roiSize.width, roiSize.height, &size) || size > INTPTR_MAX) return ErrSizeOverflow;
  *pBufferSize = static_cast<intptr_t>(size);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiCannyGetSize_L);

extern "C" StatusCode WYQ_FN(wyqiCanny_16s8u_C1R)(const Wyq16s* pSrcDx, int32_t srcDxStep, const Wyq16s* pSrcDy,
                                                  int32_t srcDyStep, Wyq8u* pDstEdges, int32_t dstEdgeStep, Size2D roiSize,
                                                  Wyq32f lowThreshold, Wyq32f highThreshold, Wyq8u* pBuffer) {
  return canny::canny(pSrcDx, srcDxStep, pSrcDy, srcDyStep, pDstEdges, dstEdgeStep, roiSize.width, roiSize.height,
                      lowThreshold, highThreshold, NormL1, false, canny::Low::Above, pBuffer);
}
WYQ_CHECK_SIGNATURE(wyqiCanny_16s8u_C1R);

extern "C" StatusCode WYQ_FN(wyqiCanny_32f8u_C1R)(const Wyq32f* pSrcDx, int32_t srcDxStep, const Wyq32f* pSrcDy,
                                                  int32_t srcDyStep, Wyq8u* pDstEdges, int32_t dstEdgeStep, Size2D roiSize,
                                                  Wyq32f lowThreshold, Wyq32f highThreshold, Wyq8u* pBuffer) {
  return canny::canny(pSrcDx, srcDxStep, pSrcDy, srcDyStep, pDstEdges, dstEdgeStep, roiSize.width, roiSize.height,
                      lowThreshold, highThreshold, NormL1, false, canny::Low::AtLeast, pBuffer);
}
WYQ_CHECK_SIGNATURE(wyqiCanny_32f8u_C1R);

extern "C" StatusCode WYQ_FN(wyqiCanny_16s8u_C1R_L)(const Wyq16s* pSrcDx, intptr_t srcDxStep, const Wyq16s* pSrcDy,
                                                    intptr_t srcDyStep, Wyq8u* pDstEdges, intptr_t dstEdgeStep,
                                                    Size2D_L roiSize, Wyq32f lowThreshold, Wyq32f highThreshold,
                                                    NormFlag norm, Wyq8u* pBuffer) {
  return canny::canny(pSrcDx, srcDxStep, pSrcDy, srcDyStep, pDstEdges, dstEdgeStep, roiSize.width, roiSize.height,
                      lowThreshold, highThreshold, norm, true, canny::Low::Above, pBuffer);
}
WYQ_CHECK_SIGNATURE(wyqiCanny_16s8u_C1R_L);

extern "C" StatusCode WYQ_FN(wyqiCanny_32f8u_C1R_L)(const Wyq32f* pSrcDx, intptr_t srcDxStep, const Wyq32f* pSrcDy,
                                                    intptr_t srcDyStep, Wyq8u* pDstEdges, intptr_t dstEdgeStep,
                                                    Size2D_L roiSize, Wyq32f lowThreshold, Wyq32f highThreshold,
                                                    NormFlag norm, Wyq8u* pBuffer) {
  return canny::canny(pSrcDx, srcDxStep, pSrcDy, srcDyStep, pDstEdges, dstEdgeStep, roiSize.width, roiSize.height,
                      lowThreshold, highThreshold, norm, true, canny::Low::Above, pBuffer);
}
WYQ_CHECK_SIGNATURE(wyqiCanny_32f8u_C1R_L);
