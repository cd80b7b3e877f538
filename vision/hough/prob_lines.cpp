// Probabilistic Hough line segments.
//
// Spec (no tag, no pointers): float dρ, float dθ, int32 option, then for angle i = 0 .. NA the pair
// float(cos θi / dρ), float(sin θi / dρ) (products in double), θ accumulated in single precision. A pixel
// (x, y) votes at cell c + trunc(cos'·x + sin'·y) of each angle's row (single precision).
//
// Order: a multiply-with-carry generator (multiplier 4164903690, state and carry 0xFFFFFFFF at the start of
// every call) picks j = s mod u from the u points left; the list shrinks by moving its last point into
// the hole. Walks use 16.16 positions along the minor axis, formed in 64 bits so that images beyond
// 32767 rows or columns walk correctly.
//
// Buffer: the (NA + 1) x NR accumulator, a byte mask per pixel and the (x, y) list of the non-zero pixels;
// any alignment (cells are moved with memcpy).
#include <stdint.h>
#include <string.h>

#include "frame/export.h"
#include "signal/math/scalar_math.h"
#include "simd/simd.h"
#include "wyq/wyqvision.h"

WYQ_NS_BEGIN
namespace houghprob {
namespace {

constexpr double kPi = 3.14159;

struct Steps {
  int64_t NR, NA, c;
};

// NR and NA of a size and steps: ErrBadArgument for steps that leave no ρ cell or are not positive,
// ErrSizeOverflow for counts beyond int32.
StatusCode stepsOf(Size2D roi, float drho, float dtheta, Steps* s) {
  if (!(drho > 0.0f) || !(dtheta > 0.0f)) return ErrBadArgument;
  const float r = static_cast<float>(2 * (int64_t(roi.width) + roi.height) + 1) / drho;
  const double a = kPi / static_cast<double>(dtheta);
  if (!(r >= 1.0f)) return ErrBadArgument;
  if (!(r < 2147483648.0f) || !(a < 2147483647.0)) return ErrSizeOverflow;
  s->NR = static_cast<int64_t>(r);
  s->NA = static_cast<int64_t>(a);
  s->c = (s->NR - 1) / 2;
  return StatusOk;
}

struct SpecView {
  const uint8_t* p;
  float drho() const { return ld(0); }
  float dtheta() const { return ld(4); }
  float cosAt(int64_t i) const { return ld(12 + 8 * i); }
  float sinAt(int64_t i) const { return ld(16 + 8 * i); }
  float ld(int64_t off) const {
    float v;
    memcpy(&v, p + off, 4);
    return v;
  }
};

struct Acc {
  uint8_t* base;
  int64_t NR;
  void add(int64_t i, int64_t cell, int32_t d);
  int32_t at(int64_t i, int64_t cell) const {
    if (cell < 0 || cell >= NR) return 0;
    int32_t v;
    memcpy(&v, base + 4 * (i * NR + cell), 4);
    return v;
  }
};

// Angles are taken kBlock at a time: their cells for one pixel computed in lanes first, then the votes
// cast, so that the accumulator's scattered reads and writes are not spread between the arithmetic.
constexpr int kBlock = 256;

// The cells of angles i0 .. i0 + n - 1 (n <= kBlock) for the pixel at (fx, fy), less c, into out: in every
// lane the single-precision expression of a vote, trunc(cos' x + sin' y). A sum beyond int32 converts
// to INT32_MIN in the lanes, where the 64-bit conversion gives another value beyond every row; either
// way c plus it lies outside 0 .. NR - 1 (c and NR are below 2^31), and the cell is passed over. True when
// every cell lies inside its row (-c <= out[j] <= NR - 1 - c), so that the votes need no check.
bool cellsOf(const SpecView& spec, int64_t i0, int n, float fx, float fy, int64_t c, int64_t NR, int32_t* out) {
  using simd::VF;
  using simd::VI;
  constexpr int kN = simd::Lanes<VF>::kN;
  const int32_t lo = static_cast<int32_t>(-c), hi = static_cast<int32_t>(NR - 1 - c);
  const VF vx = simd::splat<VF>(fx), vy = simd::splat<VF>(fy);
  VI outside{};
  int j = 0;
  for (; j + kN <= n; j += kN) {
    VF cs, sn;
    simd::deinterleave(reinterpret_cast<const float*>(spec.p + 12 + 8 * (i0 + j)), cs, sn);
    const VI t = simd::truncToInt32(cs * vx + sn * vy);
    outside |= (t < lo) | (t > hi);
    simd::store(out + j, t);
  }
  bool inside = true;
  for (int k = 0; k < simd::Lanes<VI>::kN; ++k) inside &= outside[k] == 0;
  for (; j < n; ++j) {
    const float v = spec.cosAt(i0 + j) * fx + spec.sinAt(i0 + j) * fy;
    out[j] = v > -2147483648.0f && v < 2147483648.0f ? static_cast<int32_t>(v) : INT32_MIN;
    inside &= out[j] >= lo && out[j] <= hi;
  }
  return inside;
}

// The accumulator cell at q plus d; its new count.
inline int32_t bump(uint8_t* q, int32_t d) {
  int32_t v;
  memcpy(&v, q, 4);
  v += d;
  memcpy(q, &v, 4);
  return v;
}

void Acc::add(int64_t i, int64_t cell, int32_t d) {
  if (cell < 0 || cell >= NR) return;  // outside every row only with a spec of other steps
  bump(base + 4 * (i * NR + cell), d);
}

StatusCode search(const uint8_t* src, int32_t srcStep, Size2D roi, int32_t threshold, int32_t lineLength, int32_t lineGap,
                  Point2D* lines, int32_t maxLines, int32_t* lineCount, uint8_t* buffer, const HoughProbSpec* specPtr) {
  if (!src || !lines || !lineCount || !buffer || !specPtr) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (threshold < 1 || lineLength < 0 || lineGap < 0) return ErrBadArgument;
  const SpecView spec{reinterpret_cast<const uint8_t*>(specPtr)};
  Steps st;
  const StatusCode s0 = stepsOf(roi, spec.drho(), spec.dtheta(), &st);
  if (s0 != StatusOk) return s0;
  *lineCount = 0;
  const int64_t W = roi.width, H = roi.height, NA = st.NA, c = st.c;
  Acc acc{buffer, st.NR};
  uint8_t* mask = buffer + 4 * st.NR * (NA + 1);
  uint8_t* list = mask + W * H;
  memset(buffer, 0, static_cast<size_t>(4 * st.NR * (NA + 1)));
  int64_t u = 0;
  for (int64_t y = 0; y < H; ++y) {
    const uint8_t* row = src + y * srcStep;
    for (int64_t x = 0; x < W; ++x) {
      mask[y * W + x] = row[x] ? 1 : 0;
      if (!row[x]) continue;
      const int32_t pt[2] = {static_cast<int32_t>(x), static_cast<int32_t>(y)};
      memcpy(list + 8 * u, pt, 8);
      ++u;
    }
  }
  int32_t cells[kBlock];
  uint32_t s = 0xFFFFFFFFu, k = 0xFFFFFFFFu;
  int32_t count = 0;
  for (; u > 0; --u) {
    const uint64_t t = 4164903690ull * s + k;
    s = static_cast<uint32_t>(t), k = static_cast<uint32_t>(t >> 32);
    const int64_t j = s % static_cast<uint64_t>(u);
    int32_t pt[2];
    memcpy(pt, list + 8 * j, 8);
    memcpy(list + 8 * j, list + 8 * (u - 1), 8);
    const int64_t sx = pt[0], sy = pt[1];
    if (!mask[sy * W + sx]) continue;
    int32_t best = threshold - 1;
    int64_t bestAngle = 0;
    for (int64_t i0 = 0; i0 <= NA; i0 += kBlock) {
      const int n = static_cast<int>(NA + 1 - i0 < kBlock ? NA + 1 - i0 : kBlock);
      if (cellsOf(spec, i0, n, static_cast<float>(sx), static_cast<float>(sy), c, st.NR, cells)) {
        uint8_t* q = acc.base + 4 * (i0 * st.NR + c);  // cell c of angle i0's row
        for (int j = 0; j < n; ++j, q += 4 * st.NR) {
          const int32_t v = bump(q + 4 * int64_t(cells[j]), 1);
          if (v > best) best = v, bestAngle = i0 + j;
        }
        continue;
      }
      for (int j = 0; j < n; ++j) {
        const int64_t i = i0 + j, cell = c + cells[j];
        acc.add(i, cell, 1);
        const int32_t v = acc.at(i, cell);
        if (v > best) best = v, bestAngle = i;
      }
    }
    if (best < threshold) continue;
    const float cs = spec.cosAt(bestAngle), ms = -spec.sinAt(bestAngle);
    const float acs = cs < 0 ? -cs : cs, ams = ms < 0 ? -ms : ms;
    const bool xMajor = ams > acs;
    int64_t stepX, stepY, X0, Y0;
    if (xMajor) {
      stepX = ms > 0 ? 1 : -1;
      stepY = static_cast<int64_t>(cs * 65536.0f / ams);
      X0 = sx, Y0 = sy * 65536 + 32768;
    } else {
      stepY = cs > 0 ? 1 : -1;
      stepX = static_cast<int64_t>(ms * 65536.0f / acs);
      X0 = sx * 65536 + 32768, Y0 = sy;
    }
    auto pixel = [&](int64_t X, int64_t Y, int64_t* x, int64_t* y) {
      *x = xMajor ? X : X >> 16;
      *y = xMajor ? Y >> 16 : Y;
    };
    int64_t ex[2] = {sx, sx}, ey[2] = {sy, sy};
    for (int d = 0; d < 2; ++d) {
      const int64_t dx = d ? -stepX : stepX, dy = d ? -stepY : stepY;
      int64_t X = X0, Y = Y0, gap = 0;
      for (;;) {
        int64_t x, y;
        pixel(X, Y, &x, &y);
        if (x < 0 || y < 0 || x >= W || y >= H) break;
        if (mask[y * W + x]) {
          ex[d] = x, ey[d] = y, gap = 0;
        } else if (++gap > lineGap) {
          break;
        }
        X += dx, Y += dy;
      }
    }
    const int64_t spanX = ex[1] > ex[0] ? ex[1] - ex[0] : ex[0] - ex[1];
    const int64_t spanY = ey[1] > ey[0] ? ey[1] - ey[0] : ey[0] - ey[1];
    const bool good = spanX >= lineLength || spanY >= lineLength;
    for (int d = 0; d < 2; ++d) {
      const int64_t dx = d ? -stepX : stepX, dy = d ? -stepY : stepY;
      int64_t X = X0, Y = Y0;
      for (;;) {
        int64_t x, y;
        pixel(X, Y, &x, &y);
        uint8_t& m = mask[y * W + x];
        if (m) {
          if (good)
            for (int64_t i0 = 0; i0 <= NA; i0 += kBlock) {
              const int n = static_cast<int>(NA + 1 - i0 < kBlock ? NA + 1 - i0 : kBlock);
              if (cellsOf(spec, i0, n, static_cast<float>(x), static_cast<float>(y), c, st.NR, cells)) {
                uint8_t* q = acc.base + 4 * (i0 * st.NR + c);
                for (int j = 0; j < n; ++j, q += 4 * st.NR) bump(q + 4 * int64_t(cells[j]), -1);
              } else {
                for (int j = 0; j < n; ++j) acc.add(i0 + j, c + cells[j], -1);
              }
            }
          m = 0;
        }
        if (x == ex[d] && y == ey[d]) break;
        X += dx, Y += dy;
      }
    }
    if (!good) continue;
    if (count >= maxLines) return WarnDstFull;
    lines[2 * count] = Point2D{static_cast<int32_t>(ex[0]), static_cast<int32_t>(ey[0])};
    lines[2 * count + 1] = Point2D{static_cast<int32_t>(ex[1]), static_cast<int32_t>(ey[1])};
    *lineCount = ++count;
  }
  return StatusOk;
}

}  // namespace
}  // namespace houghprob
WYQ_NS_END

using namespace wyq::WYQ_CODE;

extern "C" StatusCode WYQ_FN(wyqiHoughProbLineGetSize_8u_C1R)(Size2D roiSize, PolarPoint delta, int32_t* pSpecSize,
                                                              int32_t* pBufSize) {
  if (!pSpecSize || !pBufSize) return ErrNullPointer;
  if (roiSize.width < 1 || roiSize.height < 1) return ErrSize;
  houghprob::Steps st;
  const StatusCode s = houghprob::stepsOf(roiSize, delta.rho, delta.theta, &st);
  if (s != StatusOk) return s;
  const int64_t buf = 9 * int64_t(roiSize.width) * roiSize.height + 4 * st.NR * (st.NA + 1);
  const int64_t spec = 8 * st.NA + 24;
  if (buf > INT32_MAX || spec > INT32_MAX) return ErrSizeOverflow;
  *pBufSize = static_cast<int32_t>(buf);
  *pSpecSize = static_cast<int32_t>(spec);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiHoughProbLineGetSize_8u_C1R);

extern "C" StatusCode WYQ_FN(wyqiHoughProbLineInit_8u32f_C1R)(Size2D roiSize, PolarPoint delta, int32_t option,
                                                              HoughProbSpec* pSpec) {
  if (roiSize.width < 1 || roiSize.height < 1) return ErrSize;
  houghprob::Steps st;
  const StatusCode s = houghprob::stepsOf(roiSize, delta.rho, delta.theta, &st);
  if (s != StatusOk) return s;
  if (!pSpec) return ErrNullPointer;
  if (8 * st.NA + 24 > INT32_MAX) return ErrSizeOverflow;
  uint8_t* p = reinterpret_cast<uint8_t*>(pSpec);
  memcpy(p, &delta.rho, 4);
  memcpy(p + 4, &delta.theta, 4);
  memcpy(p + 8, &option, 4);
  const double inv = static_cast<double>(1.0f / delta.rho);
  float theta = 0.0f;
  for (int64_t i = 0; i <= st.NA; ++i, theta = theta + delta.theta) {
    const float pair[2] = {static_cast<float>(wyqsCosOne(static_cast<double>(theta)) * inv),
                           static_cast<float>(wyqsSinOne(static_cast<double>(theta)) * inv)};
    memcpy(p + 12 + 8 * i, pair, 8);
  }
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiHoughProbLineInit_8u32f_C1R);

extern "C" StatusCode WYQ_FN(wyqiHoughProbLine_8u32f_C1R)(const Wyq8u* pSrc, int32_t srcStep, Size2D roiSize,
                                                          int32_t threshold, int32_t lineLength, int32_t lineGap,
                                                          Point2D* pLine, int32_t maxLineCount, int32_t* pLineCount,
                                                          Wyq8u* pBuffer, const HoughProbSpec* pSpec) {
  return houghprob::search(pSrc, srcStep, roiSize, threshold, lineLength, lineGap, pLine, maxLineCount, pLineCount, pBuffer,
                           pSpec);
}
WYQ_CHECK_SIGNATURE(wyqiHoughProbLine_8u32f_C1R);
