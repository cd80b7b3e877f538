// The 3x3 Laplacian's rows between the first and the last in one sweep of the source (laplace3_rows.h).
#include "vision/filter/laplace3_rows.h"

#if defined(WYQ_LAPLACE3_ONE_PASS)
#include "simd/first_nan_add.h"
#include "vision/filter/fixed_common.h"

WYQ_NS_BEGIN
namespace fixed {

// The driver's instantiations are the filter source's (fixed_32f.cpp), its code and its place unchanged.
extern template void rowPass<Lap3, float, float>(const float*, int64_t, float* const*, int32_t, int32_t, uint32_t, float,
                                                 float*, int64_t);
extern template void convolve<float, float, float>(const float*, int64_t, float*, int64_t, int32_t, int32_t,
                                                   RowFn<float, float>, ColFn<float, float>, int32_t, float, uint32_t,
                                                   float, float*, float*, int64_t, int64_t);

namespace {

// Rows 1 .. h - 2 of the 3x3 Laplacian in one sweep of the source: out = (t + t) - 8 e(x), t = A(y - 1) +
// A(y + 1), A(x) = e(x - 1) + e(x + 1), columns -1 and w as the row pass's fill makes them (a side in
// memory, else the edge column, the one beside it or the value). Where both operands of a sum are NaN the
// first one's payload survives, so every sum takes the driver's operands in the driver's order: t the upper
// row's A first (every body of the column pass); A the left neighbour first, except in the row pass's
// half-register step, which on rows of more than 10 runs once at inner output n q (n lanes, q the whole
// registers of the w - 2 inner outputs) when the rest r = (w - 2) - n q is at least n / 2, and takes the
// right neighbour first for its n / 2 outputs. Steps in elements; w > 10, h >= 3.
void middleRows(const float* src, int64_t ss, float* dst, int64_t ds, int32_t w, int32_t h, uint32_t border,
                float value) {
  using V = simd::VF;
  using M = simd::Lanes<V>::Mask;
  using MT = std::remove_reference_t<decltype(M{}[0])>;
  constexpr int n = simd::Lanes<V>::kN;
  const uint32_t kind = border & 15u;
  auto outside = [&](const float* row, bool left) {
    if (border & (left ? 0x40u : 0x80u)) return left ? row[-1] : row[w];
    if (kind == pipeline::kRepl) return left ? row[0] : row[w - 1];
    if (kind == pipeline::kMirr) return left ? row[1] : row[w - 2];
    return value;
  };
  const int32_t inner = w - 2, body = inner / n * n, rest = inner - body, last = w - 1 - n;
  // The tail register covers columns last .. w - 2; its lanes in the half-register step take the right
  // neighbour first.
  M swap{};
  for (int j = 0; j < n; ++j) {
    const int32_t i = last + j - 1;  // inner output index
    swap[j] = static_cast<MT>(rest >= n / 2 && i >= body && i < body + n / 2 ? -1 : 0);
  }
  const V eight = simd::splat<V>(8.0f);
  for (int32_t y = 1; y < h - 1; ++y) {
    const float* up = src + (y - 1) * ss;
    const float* mid = up + ss;
    const float* dn = mid + ss;
    float* o = dst + y * ds;
    auto edge = [&](int32_t x, float upL, float upR, float dnL, float dnR) {
      const float t = simd::addKeepingFirstNaN(simd::addKeepingFirstNaN(upL, upR), simd::addKeepingFirstNaN(dnL, dnR));
      o[x] = (t + t) - 8.0f * mid[x];
    };
    edge(0, outside(up, true), up[1], outside(dn, true), dn[1]);
    for (int32_t x = 1; x <= body; x += n) {
      const V au = simd::addKeepingFirstNaN(simd::load<V>(up + x - 1), simd::load<V>(up + x + 1));
      const V ad = simd::addKeepingFirstNaN(simd::load<V>(dn + x - 1), simd::load<V>(dn + x + 1));
      const V t = simd::addKeepingFirstNaN(au, ad);
      simd::store(o + x, (t + t) - eight * simd::load<V>(mid + x));
    }
    if (rest) {
      const V ul = simd::load<V>(up + last - 1), ur = simd::load<V>(up + last + 1);
      const V dl = simd::load<V>(dn + last - 1), dr = simd::load<V>(dn + last + 1);
      const V au = simd::select(swap, simd::addKeepingFirstNaN(ur, ul), simd::addKeepingFirstNaN(ul, ur));
      const V ad = simd::select(swap, simd::addKeepingFirstNaN(dr, dl), simd::addKeepingFirstNaN(dl, dr));
      const V t = simd::addKeepingFirstNaN(au, ad);
      simd::store(o + last, (t + t) - eight * simd::load<V>(mid + last));
    }
    edge(w - 1, up[w - 2], outside(up, false), dn[w - 2], outside(dn, false));
  }
}

}  // namespace

bool laplace3OnePass(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roi, uint32_t border,
                     Wyq32f value, Wyq8u* buffer) {
  const int64_t ss = srcStep / 4, ds = dstStep / 4, w = roi.width, h = roi.height;
  // The source bytes read: rows and columns of the region, and those beside it that the border word names
  // as in memory.
  const int64_t r0 = (border & BorderTopInMem) ? -1 : 0, r1 = (border & BorderBottomInMem) ? h : h - 1;
  const int64_t c0 = (border & 0x40u) ? -1 : 0, c1 = (border & 0x80u) ? w + 1 : w;
  const uintptr_t s0 = reinterpret_cast<uintptr_t>(src) + static_cast<uintptr_t>(4 * (r0 * ss + c0));
  const uintptr_t s1 = reinterpret_cast<uintptr_t>(src) + static_cast<uintptr_t>(4 * (r1 * ss + c1));
  const uintptr_t d0 = reinterpret_cast<uintptr_t>(dst), d1 = d0 + static_cast<uintptr_t>(4 * ((h - 1) * ds + w));
  if (w <= 10 || h < 3 || (d0 < s1 && s0 < d1)) return false;
  // The first and the last row by the driver, as one-row regions with the other side in memory (the same
  // passes on the same width), on the buffer as the filter lays it out.
  int64_t stages = 0;
  stageSizes(roi, 3, RowQ::F32, ColQ::F32, &stages);
  float* strip = alignPtr<float>(buffer, 16);
  float* slots = alignPtr<float>(buffer + stages, 32);
  const int64_t half = up(w, 4);
  for (const int64_t y : {int64_t{0}, h - 1})
    convolve<float, float, float>(src + y * ss, ss, dst + y * ds, ds, roi.width, 1, rowPass<Lap3, float, float>, colLap3, 3,
                                  2.0f * value, border | (y ? BorderTopInMem : BorderBottomInMem), value, strip, slots,
                                  2 * half, half);
  middleRows(src, ss, dst, ds, roi.width, roi.height, border, value);
  return true;
}

}  // namespace fixed
WYQ_NS_END

#endif
