// YCoCg between interleaved colour pixels and three planes (Y, Co, Cg), integer additions and arithmetic
// shifts only; each output depends on its own pixel alone. One template per direction, over the source and
// destination types, the transform and the channel count:
// - plain:      Y = (R + 2G + B + 2) >> 2, Co = (R − B + 1) >> 1, Cg = (2G − R − B + 2) >> 2;
//               back B = Y − Co − Cg, G = Y + Cg, R = Y + Co − Cg;
// - reversible: Co = R − B, t = B + (Co >> 1), Cg = G − t, Y = t + (Cg >> 1);
//               back t = Y − (Cg >> 1), G = Cg + t, B = t − (Co >> 1), R = B + Co;
// - reversible modulo 65536 (16s planes from and to 16s pixels): the same steps, every one wrapped to 16
//   bits, shifts on the wrapped values; the pair returns every input exactly;
// - chroma plus 128 (8u planes, R, G, B order): the plain transform with Co and Cg offset by 128, 256
//   limited to 255.
// Results are computed exactly (64-bit sums where 32s planes meet) and saturated to the destination type:
// the plain forward to 16s planes saturates the two values 32768 to 32767; the backward transforms to 8u
// and to 16s saturate the exact sums rather than wrapping them first, so (Y, Co, Cg) = (32767, 1, 0) gives
// R = 255 and a 32s plane value 40000 gives 32767.
#include "color/model/frame.h"

WYQ_NS_BEGIN
namespace color {
namespace {

enum class Tf { Plain, Rev, RevWrap, Offset };

template <class D>
inline D sat(int64_t v) {
  constexpr int64_t lo = static_cast<D>(-1) < 0 ? -(int64_t(1) << (8 * sizeof(D) - 1)) : 0;
  constexpr int64_t hi = static_cast<D>(-1) < 0 ? (int64_t(1) << (8 * sizeof(D) - 1)) - 1
                                                : (int64_t(1) << (8 * sizeof(D))) - 1;
  return static_cast<D>(v < lo ? lo : v > hi ? hi : v);
}
inline int32_t wrap16(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }

template <Tf F>
inline void forwardPixel(int32_t r, int32_t g, int32_t b, int32_t& y, int32_t& co, int32_t& cg) {
  if constexpr (F == Tf::Plain || F == Tf::Offset) {
    y = (r + 2 * g + b + 2) >> 2;
    co = (r - b + 1) >> 1;
    cg = (2 * g - r - b + 2) >> 2;
    if constexpr (F == Tf::Offset) {
      co = co + 128 > 255 ? 255 : co + 128;
      cg = cg + 128 > 255 ? 255 : cg + 128;
    }
  } else if constexpr (F == Tf::Rev) {
    co = r - b;
    const int32_t t = b + (co >> 1);
    cg = g - t;
    y = t + (cg >> 1);
  } else {
    co = wrap16(r - b);
    const int32_t t = wrap16(b + (co >> 1));
    cg = wrap16(g - t);
    y = wrap16(t + (cg >> 1));
  }
}

template <Tf F>
inline void backwardPixel(int64_t y, int64_t co, int64_t cg, int64_t& r, int64_t& g, int64_t& b) {
  if constexpr (F == Tf::Plain) {
    b = y - co - cg;
    g = y + cg;
    r = y + co - cg;
  } else if constexpr (F == Tf::Offset) {
    r = y + co - cg;
    g = y + cg - 128;
    b = y - co - cg + 256;
  } else if constexpr (F == Tf::Rev) {
    const int64_t t = y - (cg >> 1);
    g = cg + t;
    b = t - (co >> 1);
    r = b + co;
  } else {
    const int32_t t = wrap16(static_cast<int32_t>(y - (cg >> 1)));
    g = wrap16(static_cast<int32_t>(cg + t));
    b = wrap16(static_cast<int32_t>(t - (co >> 1)));
    r = wrap16(static_cast<int32_t>(b + co));
  }
}

// Interleaved pixels of N channels (B, G, R, or R, G, B for the offset form) to three planes.
template <class S, class D, Tf F, int N, bool SizeCheck>
StatusCode toPlanes(const S* src, int32_t ss, D* const* dst, int32_t ds, Size2D roi) {
  if (!src || !dst) return ErrNullPointer;
  if (!dst[0] || !dst[1] || !dst[2]) return ErrNullPointer;
  if (SizeCheck && (roi.height < 1 || roi.width < 1)) return ErrSize;
  D* p0 = dst[0];
  D* p1 = dst[1];
  D* p2 = dst[2];
  for (int32_t y = 0; y < roi.height; ++y) {
    for (int32_t x = 0; x < roi.width; ++x) {
      const S* px = src + intptr_t(x) * N;
      const int32_t c0 = px[0], c1 = px[1], c2 = px[2];
      int32_t vy, vco, vcg;
      if constexpr (F == Tf::Offset)
        forwardPixel<F>(c0, c1, c2, vy, vco, vcg);
      else
        forwardPixel<F>(c2, c1, c0, vy, vco, vcg);
      p0[x] = sat<D>(vy);
      p1[x] = sat<D>(vco);
      p2[x] = sat<D>(vcg);
    }
    src = image::advance(src, ss);
    p0 = image::advance(p0, ds), p1 = image::advance(p1, ds), p2 = image::advance(p2, ds);
  }
  return StatusOk;
}

// Three planes to interleaved pixels of N channels; a fourth channel takes `alpha`.
template <class S, class D, Tf F, int N, bool SizeCheck>
StatusCode fromPlanes(const S* const* src, int32_t ss, D* dst, int32_t ds, Size2D roi, D alpha = D()) {
  if (!src || !dst) return ErrNullPointer;
  if (!src[0] || !src[1] || !src[2]) return ErrNullPointer;
  if (SizeCheck && (roi.height < 1 || roi.width < 1)) return ErrSize;
  const S* p0 = src[0];
  const S* p1 = src[1];
  const S* p2 = src[2];
  for (int32_t y = 0; y < roi.height; ++y) {
    for (int32_t x = 0; x < roi.width; ++x) {
      int64_t r, g, b;
      backwardPixel<F>(p0[x], p1[x], p2[x], r, g, b);
      D* px = dst + intptr_t(x) * N;
      if constexpr (F == Tf::Offset) {
        px[0] = sat<D>(r), px[1] = sat<D>(g), px[2] = sat<D>(b);
      } else {
        px[0] = sat<D>(b), px[1] = sat<D>(g), px[2] = sat<D>(r);
      }
      if constexpr (N == 4) px[3] = alpha;
    }
    dst = image::advance(dst, ds);
    p0 = image::advance(p0, ss), p1 = image::advance(p1, ss), p2 = image::advance(p2, ss);
  }
  return StatusOk;
}

}  // namespace
}  // namespace color
WYQ_NS_END

using namespace wyq::WYQ_CODE::color;

#define WYQ_YCOCG_FWD(NAME, S, D, F, N, CHECK)                                                                  \
  extern "C" StatusCode WYQ_FN(NAME)(const S* s, int32_t ss, D* const d[3], int32_t ds, Size2D r) {           \
    return toPlanes<S, D, Tf::F, N, CHECK>(s, ss, d, ds, r);                                                  \
  }                                                                                                           \
  WYQ_CHECK_SIGNATURE(NAME);
#define WYQ_YCOCG_BWD3(NAME, S, D, F, CHECK)                                                                    \
  extern "C" StatusCode WYQ_FN(NAME)(const S* const s[3], int32_t ss, D* d, int32_t ds, Size2D r) {           \
    return fromPlanes<S, D, Tf::F, 3, CHECK>(s, ss, d, ds, r);                                                \
  }                                                                                                           \
  WYQ_CHECK_SIGNATURE(NAME);
#define WYQ_YCOCG_BWD4(NAME, S, D, F, CHECK)                                                                    \
  extern "C" StatusCode WYQ_FN(NAME)(const S* const s[3], int32_t ss, D* d, int32_t ds, Size2D r, D a) {      \
    return fromPlanes<S, D, Tf::F, 4, CHECK>(s, ss, d, ds, r, a);                                             \
  }                                                                                                           \
  WYQ_CHECK_SIGNATURE(NAME);

WYQ_YCOCG_FWD(wyqiBGRToYCoCg_8u16s_C3P3R, Wyq8u, Wyq16s, Plain, 3, true)
WYQ_YCOCG_FWD(wyqiBGRToYCoCg_8u16s_C4P3R, Wyq8u, Wyq16s, Plain, 4, true)
WYQ_YCOCG_FWD(wyqiBGRToYCoCg_Rev_8u16s_C3P3R, Wyq8u, Wyq16s, Rev, 3, true)
WYQ_YCOCG_FWD(wyqiBGRToYCoCg_Rev_8u16s_C4P3R, Wyq8u, Wyq16s, Rev, 4, true)
WYQ_YCOCG_FWD(wyqiSBGRToYCoCg_16s_C3P3R, Wyq16s, Wyq16s, Plain, 3, true)
WYQ_YCOCG_FWD(wyqiSBGRToYCoCg_16s_C4P3R, Wyq16s, Wyq16s, Plain, 4, true)
WYQ_YCOCG_FWD(wyqiSBGRToYCoCg_16s32s_C3P3R, Wyq16s, Wyq32s, Plain, 3, true)
WYQ_YCOCG_FWD(wyqiSBGRToYCoCg_16s32s_C4P3R, Wyq16s, Wyq32s, Plain, 4, false)
WYQ_YCOCG_FWD(wyqiSBGRToYCoCg_Rev_16s_C3P3R, Wyq16s, Wyq16s, RevWrap, 3, false)
WYQ_YCOCG_FWD(wyqiSBGRToYCoCg_Rev_16s_C4P3R, Wyq16s, Wyq16s, RevWrap, 4, false)
WYQ_YCOCG_FWD(wyqiSBGRToYCoCg_Rev_16s32s_C3P3R, Wyq16s, Wyq32s, Rev, 3, true)
WYQ_YCOCG_FWD(wyqiSBGRToYCoCg_Rev_16s32s_C4P3R, Wyq16s, Wyq32s, Rev, 4, false)
WYQ_YCOCG_FWD(wyqiRGBToYCoCg_8u_C3P3R, Wyq8u, Wyq8u, Offset, 3, true)

WYQ_YCOCG_BWD3(wyqiYCoCgToBGR_16s8u_P3C3R, Wyq16s, Wyq8u, Plain, false)
WYQ_YCOCG_BWD4(wyqiYCoCgToBGR_16s8u_P3C4R, Wyq16s, Wyq8u, Plain, false)
WYQ_YCOCG_BWD3(wyqiYCoCgToBGR_Rev_16s8u_P3C3R, Wyq16s, Wyq8u, Rev, false)
WYQ_YCOCG_BWD4(wyqiYCoCgToBGR_Rev_16s8u_P3C4R, Wyq16s, Wyq8u, Rev, false)
WYQ_YCOCG_BWD3(wyqiYCoCgToSBGR_16s_P3C3R, Wyq16s, Wyq16s, Plain, false)
WYQ_YCOCG_BWD4(wyqiYCoCgToSBGR_16s_P3C4R, Wyq16s, Wyq16s, Plain, true)
WYQ_YCOCG_BWD3(wyqiYCoCgToSBGR_32s16s_P3C3R, Wyq32s, Wyq16s, Plain, true)
WYQ_YCOCG_BWD4(wyqiYCoCgToSBGR_32s16s_P3C4R, Wyq32s, Wyq16s, Plain, true)
WYQ_YCOCG_BWD3(wyqiYCoCgToSBGR_Rev_16s_P3C3R, Wyq16s, Wyq16s, RevWrap, false)
WYQ_YCOCG_BWD4(wyqiYCoCgToSBGR_Rev_16s_P3C4R, Wyq16s, Wyq16s, RevWrap, false)
WYQ_YCOCG_BWD3(wyqiYCoCgToSBGR_Rev_32s16s_P3C3R, Wyq32s, Wyq16s, Rev, false)
WYQ_YCOCG_BWD4(wyqiYCoCgToSBGR_Rev_32s16s_P3C4R, Wyq32s, Wyq16s, Rev, false)
WYQ_YCOCG_BWD3(wyqiYCoCgToRGB_8u_P3C3R, Wyq8u, Wyq8u, Offset, false)
