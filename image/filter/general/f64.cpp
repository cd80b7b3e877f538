// The double-precision filter: the body shared by wyqiFilter_64f_C1R and the bordered 64f row driver, with
// its addition orders. Every product and every addition is rounded on its own (no fused multiply-add in
// any build), so every build gives the same bits; an output's order depends on the kernel shape alone,
// never on its column, the region's width, the data's alignment or the work buffer.
//
// p(r, c) is the product of neighbourhood element S(x + c, y + r) with its tap.
//   kw = 1 (column filter): ((u0 + u1) + u2) + … from the top row down, u_r = p(r, 0).
//   kh = 1 (row filter), t_k = p(0, k): 2: t0 + t1; 3: (t0 + t2) + t1; 4, 8, 12: group sums
//     G_g = (t4g + t4g+1) + (t4g+2 + t4g+3) added in order; 5 … 15 odd: H = (t0 + t2) + t1 and the pairs
//     P_k = t2k-1 + t2k as (H + (P2 + P3)) + … ; every other width: s = t0, then while eight products
//     remain after t0 four two-lane sums over t1 … t8G, folded ((W1 + W2) + (W3 + W4)) and across lanes,
//     then the rest one at a time.
//   otherwise (bands): a left band of the first kw columns (2 … 6, or a multiple of four) summed from
//     p(0, 0) in raster order, and a right band of 3, 5 or 6 columns continuing the sum row by row (the
//     three-column groups as c, c + 2, c + 1); a 3 x 3 kernel starts from +0.0.
// The sums of the band path and of the column filter live in the destination row, which must not overlap
// the neighbourhood.
#include "image/filter/general/f64_3x3.h"
#include "image/filter/general/general.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace general {
namespace {

using D = LooseT<double>;
inline const D* rowOf(const uint8_t* origin, intptr_t step, intptr_t r) {
  return reinterpret_cast<const D*>(rowAt(origin, step, r));
}
inline D* dstRow(uint8_t* dst, intptr_t step, intptr_t y) { return reinterpret_cast<D*>(rowAt(dst, step, y)); }

// Up to four products of one neighbourhood row added to the running sums in the order given: d[x] =
// (((d[x] + t0 * S(x + c0)) + t1 * S(x + c1)) + …), each product and addition rounded on its own.
template <int N>
inline void addTaps(D* __restrict d, const D* __restrict s, int32_t w, const double* t, const int32_t* c) {
  for (int32_t x = 0; x < w; ++x) {
    double a = d[x];
    for (int i = 0; i < N; ++i) a = a + t[i] * s[x + c[i]];
    d[x] = a;
  }
}
inline void addRun(D* d, const D* s, int32_t w, const double* t, const int32_t* c, int n) {
  for (; n >= 4; n -= 4, t += 4, c += 4) addTaps<4>(d, s, w, t, c);
  switch (n) {
    case 1: addTaps<1>(d, s, w, t, c); break;
    case 2: addTaps<2>(d, s, w, t, c); break;
    case 3: addTaps<3>(d, s, w, t, c); break;
    default: break;
  }
}

void bands(const uint8_t* origin, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, int32_t w, int32_t h,
           const double* kLast, int32_t kw, int32_t kh) {
  const int32_t q = kw / 4, m = kw % 4;
  int32_t left = kw, right = 0;
  if (kw >= 7) {
    if (m == 1) left = 4 * (q - 1), right = 5;
    else if (m == 2) left = 4 * (q - 1), right = 6;
    else if (m == 3) left = 4 * q, right = 3;
  }
  auto tap = [&](int32_t r, int32_t c) { return kLast[-(static_cast<intptr_t>(r) * kw + c)]; };
  const bool zeroStart = kw == 3 && kh == 3;
  // Each row's products in the order they join the sum, as runs of (tap, column).
  constexpr int kRun = 32;
  double t[kRun];
  int32_t c[kRun];
  for (int32_t y = 0; y < h; ++y) {
    D* d = dstRow(dst, dstStep, y);
    const D* s0 = rowOf(origin, srcStep, y);
    const double t00 = tap(0, 0);
    if (zeroStart) {
      for (int32_t x = 0; x < w; ++x) d[x] = 0.0 + t00 * s0[x];
    } else {
      for (int32_t x = 0; x < w; ++x) d[x] = t00 * s0[x];
    }
    for (int32_t r = 0; r < kh; ++r) {
      const D* s = rowOf(origin, srcStep, static_cast<intptr_t>(y) + r);
      int n = 0;
      auto flush = [&] {
        addRun(d, s, w, t, c, n);
        n = 0;
      };
      auto push = [&](int32_t col) {
        t[n] = tap(r, col), c[n] = col;
        if (++n == kRun) flush();
      };
      for (int32_t col = r == 0 ? 1 : 0; col < left; ++col) push(col);
      flush();
    }
    if (right == 0) continue;
    for (int32_t r = 0; r < kh; ++r) {
      const D* s = rowOf(origin, srcStep, static_cast<intptr_t>(y) + r);
      int n = 0;
      auto push = [&](int32_t col) { t[n] = tap(r, col), c[n] = col, ++n; };
      if (right == 5) {
        for (int32_t col = kw - 5; col < kw; ++col) push(col);
      } else {
        // Groups of three columns join as c, c + 2, c + 1.
        for (int32_t col = kw - right; col < kw; col += 3) push(col), push(col + 2), push(col + 1);
      }
      addRun(d, s, w, t, c, n);
    }
  }
}

// One output of the row filter from its kw products.
inline double rowSum(const double* t, int32_t kw) {
  auto H = [&] { return (t[0] + t[2]) + t[1]; };
  auto P = [&](int k) { return t[2 * k - 1] + t[2 * k]; };
  switch (kw) {
    case 1: return t[0];
    case 2: return t[0] + t[1];
    case 3: return H();
    case 4:
    case 8:
    case 12: {
      double s = (t[0] + t[1]) + (t[2] + t[3]);
      for (int g = 1; g < kw / 4; ++g) s = s + ((t[4 * g] + t[4 * g + 1]) + (t[4 * g + 2] + t[4 * g + 3]));
      return s;
    }
    case 5: return H() + P(2);
    case 7: return H() + (P(2) + P(3));
    case 9: return (H() + (P(2) + P(3))) + P(4);
    case 11: return (H() + (P(2) + P(3))) + (P(4) + P(5));
    case 13: return ((H() + (P(2) + P(3))) + (P(4) + P(5))) + P(6);
    case 15: return ((H() + (P(2) + P(3))) + (P(4) + P(5))) + (P(6) + P(7));
    default: break;
  }
  double s = t[0];
  int32_t k = 1;
  if (kw - 1 >= 8) {
    double a0 = s, a1 = 0.0, b0 = 0.0, b1 = 0.0, c0 = 0.0, c1 = 0.0, e0 = 0.0, e1 = 0.0;
    const int32_t groups = (kw - 1) / 8;
    for (int32_t g = 0; g < groups; ++g, k += 8) {
      a0 = a0 + t[k], a1 = a1 + t[k + 1], b0 = b0 + t[k + 2], b1 = b1 + t[k + 3];
      c0 = c0 + t[k + 4], c1 = c1 + t[k + 5], e0 = e0 + t[k + 6], e1 = e1 + t[k + 7];
    }
    s = ((a0 + b0) + (c0 + e0)) + ((a1 + b1) + (c1 + e1));
  }
  for (; k < kw; ++k) s = s + t[k];
  return s;
}

void rows(const uint8_t* origin, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, int32_t w, int32_t h,
          const double* kLast, int32_t kw) {
  constexpr int32_t kTaps = 64;
  double taps[kTaps], t[kTaps];
  const int32_t kept = kw < kTaps ? kw : kTaps;
  for (int32_t k = 0; k < kept; ++k) taps[k] = kLast[-k];
  for (int32_t y = 0; y < h; ++y) {
    const D* s = rowOf(origin, srcStep, y);
    D* d = dstRow(dst, dstStep, y);
    if (kw <= kTaps) {
      for (int32_t x = 0; x < w; ++x) {
        for (int32_t k = 0; k < kw; ++k) t[k] = s[x + k] * taps[k];
        d[x] = rowSum(t, kw);
      }
      continue;
    }
    // Wide kernels: the same order, products formed as they are needed.
    for (int32_t x = 0; x < w; ++x) {
      auto p = [&](int32_t k) { return s[x + k] * kLast[-k]; };
      double acc = p(0);
      int32_t k = 1;
      double a0 = acc, a1 = 0.0, b0 = 0.0, b1 = 0.0, c0 = 0.0, c1 = 0.0, e0 = 0.0, e1 = 0.0;
      const int32_t groups = (kw - 1) / 8;
      for (int32_t g = 0; g < groups; ++g, k += 8) {
        a0 = a0 + p(k), a1 = a1 + p(k + 1), b0 = b0 + p(k + 2), b1 = b1 + p(k + 3);
        c0 = c0 + p(k + 4), c1 = c1 + p(k + 5), e0 = e0 + p(k + 6), e1 = e1 + p(k + 7);
      }
      acc = ((a0 + b0) + (c0 + e0)) + ((a1 + b1) + (c1 + e1));
      for (; k < kw; ++k) acc = acc + p(k);
      d[x] = acc;
    }
  }
}

// The column filter. Wide regions of three or more rows keep the taps as lane pairs in the work buffer
// (aligned inside it) and, when the region is at least the size of the largest cache counted as
// width x height x 16 bytes, store with cache-bypassing stores and a fence at the end.
void columns(const uint8_t* origin, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, int32_t w, int32_t h,
             const double* kLast, int32_t kh, uint8_t* work) {
  using simd::VD;
  constexpr int kLanes = sizeof(VD) / sizeof(double);
  const double* taps = kLast;  // taps[-r]
  intptr_t tapStep = -1;
  bool stream = false;
  if (kh >= 3 && w >= 16 && work) {
    double* copy = reinterpret_cast<double*>((reinterpret_cast<uintptr_t>(work) + 15) & ~uintptr_t{15});
    for (int32_t r = 0; r < kh; ++r) copy[2 * r] = copy[2 * r + 1] = kLast[-r];
    taps = copy;
    tapStep = 2;
    int32_t cache = 0;
    stream = wyqGetMaxCacheSizeB(&cache) == 0 && cache > 0 &&
             static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * 16 >= static_cast<uint64_t>(cache);
  }
  constexpr int32_t kChunk = 256;
  alignas(64) double acc[kChunk];
  for (int32_t y = 0; y < h; ++y) {
    D* d = dstRow(dst, dstStep, y);
    for (int32_t x0 = 0; x0 < w; x0 += kChunk) {
      const int32_t n = w - x0 < kChunk ? w - x0 : kChunk;
      const D* s = rowOf(origin, srcStep, y) + x0;
      const double u0 = taps[0];
      for (int32_t x = 0; x < n; ++x) acc[x] = s[x] * u0;
      for (int32_t r = 1; r < kh; ++r) {
        const D* sr = rowOf(origin, srcStep, static_cast<intptr_t>(y) + r) + x0;
        const double u = taps[r * tapStep];
        for (int32_t x = 0; x < n; ++x) acc[x] = acc[x] + sr[x] * u;
      }
      D* out = d + x0;
      int32_t x = 0;
      if (stream && (reinterpret_cast<uintptr_t>(out) & 7) == 0) {
        for (; x < n && (reinterpret_cast<uintptr_t>(out + x) & (sizeof(VD) - 1)) != 0; ++x) out[x] = acc[x];
        for (; x + kLanes <= n; x += kLanes) simd::streamStore(out + x, simd::load<VD>(acc + x));
      }
      for (; x < n; ++x) out[x] = acc[x];
    }
  }
  if (stream) simd::streamFence();
}

}  // namespace

void filter64f(const uint8_t* origin, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, int32_t width,
               int32_t height, const double* kLast, int32_t kw, int32_t kh, uint8_t* work) {
  if (kw == 1) columns(origin, srcStep, dst, dstStep, width, height, kLast, kh, work);
  else if (kh == 1) rows(origin, srcStep, dst, dstStep, width, height, kLast, kw);
#if defined(WYQ_F64_BAND3_ROWS)
  else {
    // 3 x 3 rows in registers where the destination shares no byte with the windows; a row with a NaN
    // output again by the band path (its bits, payloads included), through its one call.
    const bool fast = kw == 3 && kh == 3 &&
                      windowsApart(origin, srcStep, (static_cast<uint64_t>(width) + 2) * 8,
                                   static_cast<uint64_t>(height) + 2, dst, dstStep, static_cast<uint64_t>(width) * 8,
                                   static_cast<uint64_t>(height));
    int32_t left = height, n = height;
    for (;;) {
      if (fast) {
        for (; left > 0 && band3Row(origin, srcStep, dst, width, kLast); --left)
          origin = rowAt(origin, srcStep, 1), dst = rowAt(dst, dstStep, 1);
        if (left == 0) return;
        n = 1;
      }
      bands(origin, srcStep, dst, dstStep, width, n, kLast, kw, kh);
      if (!fast || --left == 0) return;
      origin = rowAt(origin, srcStep, 1), dst = rowAt(dst, dstStep, 1);
    }
  }
#else
  else bands(origin, srcStep, dst, dstStep, width, height, kLast, kw, kh);
#endif
}

void f64Driver(const uint8_t* src, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, int32_t w, int32_t h,
               const void* spec, uint8_t* work) {
  const SpecHeader* s = static_cast<const SpecHeader*>(spec);
  const Window g(s->kernelWidth, s->kernelHeight);
  const uint8_t* origin = advance(rowAt(src, srcStep, -g.ay), -static_cast<intptr_t>(g.ax) * 8);
  const double* kLast = static_cast<const double*>(s->kernel64f) + (static_cast<intptr_t>(g.kw) * g.kh - 1);
  filter64f(origin, srcStep, dst, dstStep, w, h, kLast, g.kw, g.kh, work);
}

}  // namespace general
}  // namespace filter
}  // namespace image
WYQ_NS_END

using namespace ::wyq::WYQ_CODE::image;

extern "C" StatusCode WYQ_FN(wyqiFilter_64f_C1R)(const Wyq64f* pSrc, int32_t srcStep, Wyq64f* pDst, int32_t dstStep,
                                                 Size2D dstRoiSize, const Wyq64f* pKernel, Size2D kernelSize,
                                                 Point2D anchor, Wyq8u* pBuffer) {
  if (!pSrc || !pDst || !pKernel) return ErrNullPointer;
  const int32_t w = dstRoiSize.width, h = dstRoiSize.height, kw = kernelSize.width, kh = kernelSize.height;
  if (w < 1 || h < 1 || kw < 1 || kh < 1) return ErrSize;
  if (static_cast<int64_t>(srcStep) < (static_cast<int64_t>(w) + kw - 1) * 8) return ErrStep;
  if (static_cast<int64_t>(dstStep) < static_cast<int64_t>(w) * 8) return ErrStep;
  if (!pBuffer) return ErrNullPointer;
  // The neighbourhood's top-left element: anchor.x - (kw - 1) columns and anchor.y - (kh - 1) rows away.
  const uint8_t* origin =
      advance(rowAt(reinterpret_cast<const uint8_t*>(pSrc), srcStep,
                    static_cast<intptr_t>(static_cast<int64_t>(anchor.y) - (kh - 1))),
              static_cast<intptr_t>((static_cast<int64_t>(anchor.x) - (kw - 1)) * 8));
  filter::general::filter64f(origin, srcStep, reinterpret_cast<uint8_t*>(pDst), dstStep, w, h,
                             pKernel + (static_cast<intptr_t>(kw) * kh - 1), kw, kh, pBuffer);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiFilter_64f_C1R);
