// The 3x3 chamfer distance transform to single precision: every zero pixel 0, every other pixel the
// least chain of orthogonal (a) and diagonal (b) steps to a zero pixel, through one forward pass (rows
// down, each left to right) and one backward pass (rows up, each right to left), FLT_MAX where no zero
// pixel reaches.
//
// The results are fixed to the bit by the order of the float additions:
// - forward rows settle columns 1 .. W - 2 as three single pixels, then groups of four while four
//   remain, then single pixels; in a group the value L carried from the pixel before it receives one to
//   four orthogonal steps in one addition (the multiples a, a + a, (a + a) + a, ((a + a) + a) + a), and a
//   zero pixel earlier in the group reaches the later ones through a pattern table built by repeated
//   addition;
// - with a > b (and both sides at least 2) the last row is recomputed with the two-column move 2b through
//   the row above, which the passes would otherwise miss;
// - with b >= 2a the diagonal never wins and is left out.
// Every forward result is clamped to FLT_MAX, so a cost of 2^103 or more cannot leave +Inf in an
// unreached pixel. Taking a minimum before adding one cost gives the value of adding first (rounding is
// monotonic), so a = b needs no form of its own.
#include <stdint.h>
#include <string.h>

#include "frame/export.h"
#include "wyq/wyqvision.h"

WYQ_NS_BEGIN
namespace distance {
namespace {

constexpr float kFar = 3.40282347e38f;  // FLT_MAX, 0x7F7FFFFF

inline float mn(float x, float y) { return y < x ? y : x; }
inline float clampFar(float v) { return mn(v, kFar); }

struct FloatMap {
  const uint8_t* src;
  intptr_t ss;
  uint8_t* dst;
  intptr_t ds;
  intptr_t W, H;
  bool zero(intptr_t x, intptr_t y) const { return src[y * ss + x] == 0; }
  float* row(intptr_t y) const { return reinterpret_cast<float*>(dst + y * ds); }
};

struct Costs {
  float a, b;
  float m[4];         // one to four orthogonal steps, summed in order
  float pat[16][4];   // by the zero mask of a group of four (bit k: pixel k is zero)
};

Costs costsOf(float a, float b) {
  Costs c;
  c.a = a;
  c.b = b;
  c.m[0] = a;
  c.m[1] = a + a;
  c.m[2] = c.m[1] + a;
  c.m[3] = c.m[2] + a;
  for (int p = 0; p < 16; ++p) {
    bool seen = false;
    float v = kFar;
    for (int k = 0; k < 4; ++k) {
      if (p & (1 << k)) {
        v = 0;
        seen = true;
      } else if (seen) {
        v = v + a;
      } else {
        v = kFar;
      }
      c.pat[p][k] = v;
    }
  }
  return c;
}

// One forward row y >= 1 over columns [x0, x1) after column x0 - 1 is set: singles, groups of four,
// singles. single(x) gives a pixel's candidates other than the left one; group(x, i) those of lane i
// other than the carried value and the pattern entry.
template <class Single, class Group>
void forwardRun(const FloatMap& m, const Costs& c, intptr_t y, intptr_t x0, intptr_t x1, Single single, Group group) {
  float* d = m.row(y);
  const uint8_t* s = m.src + y * m.ss;
  intptr_t x = x0;
  auto one = [&](intptr_t q) { d[q] = s[q] == 0 ? 0.0f : clampFar(mn(d[q - 1] + c.a, single(q))); };
  for (intptr_t k = 0; k < 3 && x < x1; ++k, ++x) one(x);
  for (; x1 - x >= 4; x += 4) {
    const float L = d[x - 1];
    const int M = (s[x] == 0) | (s[x + 1] == 0) << 1 | (s[x + 2] == 0) << 2 | (s[x + 3] == 0) << 3;
    float lane[4];
    for (int i = 0; i < 4; ++i) lane[i] = clampFar(mn(mn(L + c.m[i], group(x + i)), c.pat[M][i]));
    for (int i = 0; i < 4; ++i) d[x + i] = lane[i];
  }
  for (; x < x1; ++x) one(x);
}

void chamfer3Float(const FloatMap& m, float a, float b) {
  const intptr_t W = m.W, H = m.H;
  const Costs c = costsOf(a, b);
  auto first = [&](intptr_t x, intptr_t y) { return m.zero(x, y) ? 0.0f : kFar; };
  if (W == 1) {
    // A column: vertical steps only.
    m.row(0)[0] = first(0, 0);
    for (intptr_t y = 1; y < H; ++y) m.row(y)[0] = m.zero(0, y) ? 0.0f : clampFar(m.row(y - 1)[0] + a);
    for (intptr_t y = H - 2; y >= 0; --y) {
      float& v = m.row(y)[0];
      if (v > a) v = mn(v, m.row(y + 1)[0] + a);
    }
    return;
  }
  // Row 0 runs left to right with the orthogonal step alone.
  float* r0 = m.row(0);
  r0[0] = first(0, 0);
  for (intptr_t x = 1; x < W; ++x) r0[x] = m.zero(x, 0) ? 0.0f : clampFar(r0[x - 1] + a);
  if (!(b < a + a)) {
    // Four neighbours.
    for (intptr_t y = 1; y < H; ++y) {
      const float* u = m.row(y - 1);
      float* d = m.row(y);
      d[0] = m.zero(0, y) ? 0.0f : clampFar(u[0] + a);
      forwardRun(m, c, y, 1, W, [&](intptr_t x) { return u[x] + a; }, [&](intptr_t x) { return u[x] + a; });
    }
    float* last = m.row(H - 1);
    for (intptr_t x = W - 2; x >= 0; --x)
      if (last[x] > a) last[x] = mn(last[x], last[x + 1] + a);
    for (intptr_t y = H - 2; y >= 0; --y) {
      float* d = m.row(y);
      const float* w = m.row(y + 1);
      if (d[W - 1] > a) d[W - 1] = mn(d[W - 1], w[W - 1] + a);
      for (intptr_t x = W - 2; x >= 0; --x)
        if (d[x] > a) d[x] = mn(d[x], mn(d[x + 1], w[x]) + a);
    }
    return;
  }
  // Eight neighbours.
  const bool S = a > b && H >= 2;
  const float t = S ? b : a, t2 = t + t;
  const intptr_t kernelRows = H - 1 - (S ? 1 : 0);
  for (intptr_t y = 1; y <= kernelRows; ++y) {
    const float* u = m.row(y - 1);
    float* d = m.row(y);
    d[0] = m.zero(0, y) ? 0.0f : clampFar(mn(u[0] + a, u[1] + b));
    forwardRun(
        m, c, y, 1, W - 1, [&](intptr_t x) { return mn(mn(u[x] + a, u[x - 1] + b), u[x + 1] + b); },
        [&](intptr_t x) { return mn(u[x] + a, mn(u[x - 1], u[x + 1]) + b); });
    d[W - 1] = m.zero(W - 1, y) ? 0.0f : clampFar(mn(mn(d[W - 2] + a, u[W - 1] + a), u[W - 2] + b));
  }
  float* last = m.row(H - 1);
  if (H >= 2) {
    // The last row again, with the move of two columns at 2t.
    const intptr_t y = H - 1;
    const float* u = m.row(y - 1);
    for (intptr_t x = 0; x < W; ++x) {
      if (m.zero(x, y)) {
        last[x] = 0;
        continue;
      }
      float v;
      if (x == 0) {
        v = mn(clampFar(u[0] + a), u[1] + b);
      } else {
        v = x >= 2 ? mn(clampFar(last[x - 2] + t2), last[x - 1] + a) : clampFar(last[x - 1] + a);
        v = mn(mn(v, u[x - 1] + b), u[x] + a);
        if (x + 1 < W) v = mn(v, u[x + 1] + b);
      }
      last[x] = clampFar(v);
    }
  }
  for (intptr_t x = W - 2; x >= 0; --x)
    if (last[x] > t) {
      float v = mn(last[x], last[x + 1] + a);
      if (S && x <= W - 3) v = mn(v, last[x + 2] + t2);
      last[x] = v;
    }
  for (intptr_t y = H - 2; y >= 0; --y) {
    float* d = m.row(y);
    const float* w = m.row(y + 1);
    d[W - 1] = mn(mn(d[W - 1], w[W - 1] + a), w[W - 2] + b);
    for (intptr_t x = W - 2; x >= 1; --x)
      d[x] = mn(mn(mn(mn(d[x], d[x + 1] + a), w[x] + a), w[x - 1] + b), w[x + 1] + b);
    d[0] = mn(mn(mn(d[0], d[1] + a), w[0] + a), w[1] + b);
  }
}

// A cost is refused unless it is above 0 (a NaN is not).
inline bool costOk(float v) { return v > 0; }

StatusCode check(const uint8_t* pSrc, int32_t srcStep, const float* pDst, int32_t dstStep, Size2D roi,
                 const float* pMetrics, int n) {
  if (!pSrc || !pDst || !pMetrics) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (srcStep < roi.width || static_cast<int64_t>(dstStep) < 4 * static_cast<int64_t>(roi.width)) return ErrStep;
  if (dstStep % 4) return ErrStepAlign;
  for (int i = 0; i < n; ++i)
    if (!costOk(pMetrics[i])) return ErrCoefficients;
  return StatusOk;
}

StatusCode transform3(const uint8_t* pSrc, int32_t srcStep, float* pDst, int32_t dstStep, Size2D roi,
                      const float* pMetrics) {
  const StatusCode st = check(pSrc, srcStep, pDst, dstStep, roi, pMetrics, 2);
  if (st != StatusOk) return st;
  const FloatMap m{pSrc, srcStep, reinterpret_cast<uint8_t*>(pDst), dstStep, roi.width, roi.height};
  chamfer3Float(m, pMetrics[0], pMetrics[1]);
  return StatusOk;
}

}  // namespace
}  // namespace distance
WYQ_NS_END

extern "C" StatusCode WYQ_FN(wyqiDistanceTransform_3x3_8u32f_C1R)(const Wyq8u* pSrc, int32_t srcStep, Wyq32f* pDst,
                                                                  int32_t dstStep, Size2D roiSize,
                                                                  const Wyq32f* pMetrics) {
  return ::wyq::WYQ_CODE::distance::transform3(pSrc, srcStep, pDst, dstStep, roiSize, pMetrics);
}
WYQ_CHECK_SIGNATURE(wyqiDistanceTransform_3x3_8u32f_C1R);
