// Column passes of the 32f pipeline, one channel (the three-channel pipeline passes 3 x width): output row
// y, column x from r_j = ppSrc[y + j][x], every operation in single precision, in these orders:
//   3 taps, k0 == k2: r1 k1 + (r0 + r2) k0; otherwise (r0 k0 + r1 k1) + r2 k2;
//   5 taps, k0 == k4 and k1 == k3: columns in full groups of four from column 0 take
//     (r1 + r3) k1 + (r2 k2 + (r0 + r4) k0), the columns after them (r2 k2 + (r1 + r3) k1) + (r0 + r4) k0;
//     otherwise the groups take (r2 k2 + r3 k3) + (r4 k4 + (r0 k0 + r1 k1)) and the rest the tap order;
//   any other size: columns in full groups of eight sum in tap order from r0 k0; the rest sum the even and
//     the odd taps apart from +0, add them, then the last tap of an odd size.
// The groups depend on the width alone (taps compared as floats: a NaN tap is never symmetric).
#include "vision/pipeline/pipeline.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace pipeline {
namespace {

inline float r(const Wyq32f* const* pp, int64_t j, int64_t x) { return ld<float>(bytes(pp[j]) + x * 4); }
inline uint8_t* dstRow(Wyq32f* pDst, int32_t dstStep, int32_t y) {
  return bytes(pDst) + static_cast<intptr_t>(y) * dstStep * 4;
}

using simd::VF;
constexpr int kL = simd::Lanes<VF>::kN;
WYQ_SIMD_INLINE VF vr(const uint8_t* s, int64_t x) { return simd::load<VF>(s + x * 4); }

}  // namespace

void ownFilterColumnPipeline_32f_C1R_3x3(const Wyq32f* const* ppSrc, Wyq32f* pDst, int32_t dstStep, int32_t width,
                                         int32_t height, const Wyq32f* k) {
  const bool sym = k[0] == k[2];
  const float k0 = k[0], k1 = k[1], k2 = k[2];
  for (int32_t y = 0; y < height; ++y) {
    // The row addresses in locals: the stores may alias anything, the pointer list included.
    const uint8_t *s0 = bytes(ppSrc[y]), *s1 = bytes(ppSrc[y + 1]), *s2 = bytes(ppSrc[y + 2]);
    uint8_t* d = dstRow(pDst, dstStep, y);
    int64_t x0 = 0;
    const VF v0 = simd::splat<VF>(k0), v1 = simd::splat<VF>(k1), v2 = simd::splat<VF>(k2);
    if (sym)
      for (; x0 + kL <= width; x0 += kL) simd::store(d + x0 * 4, vr(s1, x0) * v1 + (vr(s0, x0) + vr(s2, x0)) * v0);
    else
      for (; x0 + kL <= width; x0 += kL) simd::store(d + x0 * 4, (vr(s0, x0) * v0 + vr(s1, x0) * v1) + vr(s2, x0) * v2);
    if (sym)
      for (int64_t x = x0; x < width; ++x)
        st<float>(d + x * 4, ld<float>(s1 + x * 4) * k1 + (ld<float>(s0 + x * 4) + ld<float>(s2 + x * 4)) * k0);
    else
      for (int64_t x = x0; x < width; ++x)
        st<float>(d + x * 4,
                  (ld<float>(s0 + x * 4) * k0 + ld<float>(s1 + x * 4) * k1) + ld<float>(s2 + x * 4) * k2);
  }
}

namespace {

// Output rows y .. y + R - 1 over the grouped columns: a source row's vector is loaded once and goes
// into every output row of the block whose window holds it, output row o taking source row i as its term
// j = i - o in tap order, so each output is the one-row value. The taps are held in registers (the
// stores may alias the caller's taps, which would otherwise be reloaded and broadcast at every step).
// N = K, or n when K is 0.
template <int K, int R>
void tapRow(const uint8_t* const* s, uint8_t* const* d, int64_t grouped, const VF* k, int32_t n) {
  const int32_t N = K ? K : n;
  for (int64_t x0 = 0; x0 < grouped; x0 += kL) {
    VF a[R];
    for (int o = 0; o < R; ++o) a[o] = simd::zero<VF>();  // every output sets it at its tap 0
#pragma GCC unroll 16
    for (int32_t i = 0; i < N + R - 1; ++i) {
      const VF v = vr(s[i], x0);
#pragma GCC unroll 8
      for (int o = 0; o < R; ++o) {
        const int32_t j = i - o;
        if (j < 0 || j >= N) continue;
        a[o] = j == 0 ? v * k[0] : a[o] + v * k[j];
      }
    }
    for (int o = 0; o < R; ++o) simd::store(d[o] + x0 * 4, a[o]);
  }
}

// The columns after the groups: the even and the odd taps apart from +0, then the last tap of an odd size.
inline void evenOddTail(const uint8_t* const* s, uint8_t* d, int64_t from, int32_t width, const float* k, int32_t n) {
  for (int64_t x = from; x < width; ++x) {
    float even = 0.0f, odd = 0.0f;
    for (int32_t m = 0; m < n / 2; ++m) {
      even = even + ld<float>(s[2 * m] + x * 4) * k[2 * m];
      odd = odd + ld<float>(s[2 * m + 1] + x * 4) * k[2 * m + 1];
    }
    float q = even + odd;
    if (n & 1) q = q + ld<float>(s[n - 1] + x * 4) * k[n - 1];
    st<float>(d + x * 4, q);
  }
}

// kColRows output rows at a time, then the last ones singly. n <= 64.
constexpr int kColRows = 4;
template <int K>
void tapRows(const Wyq32f* const* ppSrc, Wyq32f* pDst, int32_t dstStep, int32_t width, int32_t height,
             const Wyq32f* taps, int32_t n) {
  constexpr int R = kColRows;
  const int64_t grouped = static_cast<int64_t>(width) / 8 * 8;
  VF k[64];
  float kf[64];
  for (int32_t j = 0; j < n; ++j) k[j] = simd::splat<VF>(taps[j]), kf[j] = taps[j];
  const uint8_t* s[64 + R - 1];
  uint8_t* d[R];
  // The row addresses are read before a block's stores: the stores may alias anything, the pointer list
  // included.
  auto rows = [&](auto r, int32_t y) {
    constexpr int kR = decltype(r)::value;
    for (int32_t i = 0; i < n + kR - 1; ++i) s[i] = bytes(ppSrc[y + i]);
    for (int o = 0; o < kR; ++o) d[o] = dstRow(pDst, dstStep, y + o);
    tapRow<K, kR>(s, d, grouped, k, n);
    for (int o = 0; o < kR; ++o) evenOddTail(s + o, d[o], grouped, width, kf, n);
  };
  int32_t y = 0;
  for (; y + R <= height; y += R) rows(std::integral_constant<int, R>{}, y);
  // The last rows singly: a block of three ran at 0.97 of that in the SSE4.2 build at 11 taps.
  for (; y < height; ++y) rows(std::integral_constant<int, 1>{}, y);
}

// R output rows of the 5-tap pass from source rows s[0 .. R + 3]: a source row's vector loaded once for
// the R outputs whose windows hold it, each output in its row's order (the row addresses and the taps
// read before the block's stores, as tapRows).
template <int R>
void fiveTapRows(const uint8_t* const* s, uint8_t* const* d, int32_t width, const float (&k)[5], bool sym) {
  const int64_t grouped = static_cast<int64_t>(width) / 4 * 4;
  const VF c0 = simd::splat<VF>(k[0]), c1 = simd::splat<VF>(k[1]), c2 = simd::splat<VF>(k[2]),
           c3 = simd::splat<VF>(k[3]), c4 = simd::splat<VF>(k[4]);
  int64_t x0 = 0;
  auto block = [&](auto form) {
    for (; x0 + kL <= grouped; x0 += kL) {
      VF v[R + 4];
      for (int i = 0; i < R + 4; ++i) v[i] = vr(s[i], x0);
      for (int o = 0; o < R; ++o) simd::store(d[o] + x0 * 4, form(v[o], v[o + 1], v[o + 2], v[o + 3], v[o + 4]));
    }
  };
  if (sym)
    block([&](VF r0, VF r1, VF r2, VF r3, VF r4) { return (r1 + r3) * c1 + (r2 * c2 + (r0 + r4) * c0); });
  else
    block([&](VF r0, VF r1, VF r2, VF r3, VF r4) { return (r2 * c2 + r3 * c3) + (r4 * c4 + (r0 * c0 + r1 * c1)); });
  for (int o = 0; o < R; ++o)
    for (int64_t x = x0; x < width; ++x) {
      const float r0 = ld<float>(s[o] + x * 4), r1 = ld<float>(s[o + 1] + x * 4), r2 = ld<float>(s[o + 2] + x * 4),
                  r3 = ld<float>(s[o + 3] + x * 4), r4 = ld<float>(s[o + 4] + x * 4);
      float q;
      if (sym)
        q = x < grouped ? (r1 + r3) * k[1] + (r2 * k[2] + (r0 + r4) * k[0])
                        : (r2 * k[2] + (r1 + r3) * k[1]) + (r0 + r4) * k[0];
      else
        q = x < grouped ? (r2 * k[2] + r3 * k[3]) + (r4 * k[4] + (r0 * k[0] + r1 * k[1]))
                        : (((r0 * k[0] + r1 * k[1]) + r2 * k[2]) + r3 * k[3]) + r4 * k[4];
      st<float>(d[o] + x * 4, q);
    }
}

}  // namespace

void ownFilterColumnPipeline_32f_C1R_5x5(const Wyq32f* const* ppSrc, Wyq32f* pDst, int32_t dstStep, int32_t width,
                                         int32_t height, const Wyq32f* k) {
  // kColRows output rows at a time, then the last ones singly: the whole separable filter 1.35-1.4 times
  // as fast on 1080p three-channel rows as with one output row at a time (which loaded every source row
  // five times), 1.05-1.2 on the other sizes, in both builds.
  const float kf[5] = {k[0], k[1], k[2], k[3], k[4]};
  const bool sym = kf[0] == kf[4] && kf[1] == kf[3];
  const uint8_t* s[kColRows + 4];
  uint8_t* d[kColRows];
  auto rows = [&](auto r, int32_t y) {
    constexpr int kR = decltype(r)::value;
    for (int i = 0; i < kR + 4; ++i) s[i] = bytes(ppSrc[y + i]);
    for (int o = 0; o < kR; ++o) d[o] = dstRow(pDst, dstStep, y + o);
    fiveTapRows<kR>(s, d, width, kf, sym);
  };
  int32_t y = 0;
  for (; y + kColRows <= height; y += kColRows) rows(std::integral_constant<int, kColRows>{}, y);
  for (; y < height; ++y) rows(std::integral_constant<int, 1>{}, y);
}

void ownFilterColumnPipeline_32f_C1R_X(const Wyq32f* const* ppSrc, Wyq32f* pDst, int32_t dstStep, int32_t width,
                                       int32_t height, const Wyq32f* k, int32_t n) {
  if (n <= 64) {  // the common sizes with their taps unrolled
    if (n == 7) tapRows<7>(ppSrc, pDst, dstStep, width, height, k, 7);
    else if (n == 9) tapRows<9>(ppSrc, pDst, dstStep, width, height, k, 9);
    else if (n == 11) tapRows<11>(ppSrc, pDst, dstStep, width, height, k, 11);
    else tapRows<0>(ppSrc, pDst, dstStep, width, height, k, n);
    return;
  }
  const int64_t grouped = static_cast<int64_t>(width) / 8 * 8;
  for (int32_t y = 0; y < height; ++y) {
    const Wyq32f* const* p = ppSrc + y;
    uint8_t* d = dstRow(pDst, dstStep, y);
    int64_t x0 = 0;
    for (; x0 + kL <= grouped; x0 += kL) {
      VF q = vr(bytes(p[0]), x0) * simd::splat<VF>(k[0]);
      for (int32_t j = 1; j < n; ++j) q = q + vr(bytes(p[j]), x0) * simd::splat<VF>(k[j]);
      simd::store(d + x0 * 4, q);
    }
    for (int64_t x = x0; x < width; ++x) {
      float q;
      if (x < grouped) {
        q = r(p, 0, x) * k[0];
        for (int32_t j = 1; j < n; ++j) q = q + r(p, j, x) * k[j];
      } else {
        float even = 0.0f, odd = 0.0f;
        for (int32_t m = 0; m < n / 2; ++m) {
          even = even + r(p, 2 * m, x) * k[2 * m];
          odd = odd + r(p, 2 * m + 1, x) * k[2 * m + 1];
        }
        q = even + odd;
        if (n & 1) q = q + r(p, n - 1, x) * k[n - 1];
      }
      st<float>(d + x * 4, q);
    }
  }
}

}  // namespace pipeline
WYQ_NS_END
