// The Lanczos-3 helpers and the 64f whole-image body, shared by the rows of every type (lanczos.cpp) and the
// 64f functions of the four-lane builds (lanczos_64f.cpp: the body with its groups' inline sines and sums in
// lanes, compiled apart so that the other rows' compiled code stays what it is without them beside it).
// The helpers have internal linkage: each source compiles its own copy.
#ifndef WYQ_IMAGE_REMAP_LANCZOS_H
#define WYQ_IMAGE_REMAP_LANCZOS_H

#include "image/remap/remap.h"
#include "signal/math/scalar_math.h"
#include "signal/math/sin_lanes.h"

WYQ_NS_BEGIN
namespace image {
namespace resize {
extern const float tblL3[304];  // L(k/100), k = 0 … 299, then zeros
}
namespace remap {
namespace {

inline double sincPi(double t) {
  const double a = 3.141592653589793 * t;
  return a == 0 ? 1.0 : wyqsSinOne(a) / a;
}

// Six weights from the first tap's distance u (tap k at u + k, stepped in A's precision), normalised.
template <class A>
inline void formulaWeights(A u, double w[6]) {
  A t = u;
  double sum = 0;
  for (int k = 0; k < 6; ++k, t = t + A(1)) {
    w[k] = (t > A(-3) && t < A(3)) ? sincPi(static_cast<double>(t)) * sincPi(static_cast<double>(t / A(3))) : 0.0;
    sum = k == 0 ? w[0] : sum + w[k];
  }
  for (int k = 0; k < 6; ++k) w[k] = w[k] / sum;
}
// m ? a : b for one double (m a bool) or per lane (m a comparison of double lanes).
inline double pickIf(bool m, double a, double b) { return m ? a : b; }
template <class M, class V, class = std::enable_if_t<!std::is_arithmetic<M>::value>>
inline V pickIf(M m, V a, V b) {
  return reinterpret_cast<V>((reinterpret_cast<M>(a) & m) | (reinterpret_cast<M>(b) & ~m));
}

// Both axes' weights from double distances, for one point (V = double) or one point a lane (V a vector of
// double lanes): the 24 sines of a point, or of a group, go to wyqsSinMany at once or (Inline) through the
// lane core inline (the bits of wyqsSinOne, several arguments a register either way), and each lane forms
// its weights with the scalar steps in the scalar order, so a point's weights have the same bits whichever
// way it is taken. A zero argument divides by 1 (its sinc is 1 and that quotient is not used), so no lane
// raises a flag the single point would not.
template <class V, bool Inline = false>
inline void formulaWeights64(V u, V v, V wx[6], V wy[6]) {
  V t[12], arg[24], sine[24];
  for (int axis = 0; axis < 2; ++axis) {
    V d = axis ? v : u;
    for (int k = 0; k < 6; ++k, d = d + 1.0) {
      const int j = 6 * axis + k;
      t[j] = d, arg[2 * j] = 3.141592653589793 * d, arg[2 * j + 1] = 3.141592653589793 * (d / 3.0);
    }
  }
  bool inlined = false;
  if constexpr (Inline) {
    // With every lane in the lane core's range (as in nearly every group) the core runs inline, four
    // registers at a time, so that four independent chains overlap.
    inlined = true;
    for (int k = 0; k < 24; ++k) inlined = inlined && sin_lanes::sinCoreInRange(arg[k]);
    if (inlined)
      for (int k = 0; k < 24; k += 4) sin_lanes::sinLanesK<4>(arg + k, sine + k);
  }
  if (!inlined)
    wyqsSinMany(reinterpret_cast<const double*>(arg), reinterpret_cast<double*>(sine),
                static_cast<int64_t>(sizeof arg / 8));
  const V one = V{} + 1.0, none = V{};
  for (int axis = 0; axis < 2; ++axis) {
    V* w = axis ? wy : wx;
    V sum = none;
    for (int k = 0; k < 6; ++k) {
      const int j = 6 * axis + k;
      const V a = arg[2 * j], b = arg[2 * j + 1];
      const auto za = a == 0.0, zb = b == 0.0;
      const V sa = pickIf(za, one, sine[2 * j] / pickIf(za, one, a));
      const V sb = pickIf(zb, one, sine[2 * j + 1] / pickIf(zb, one, b));
      w[k] = pickIf((t[j] > -3.0) & (t[j] < 3.0), sa * sb, none);
      sum = k == 0 ? w[0] : sum + w[k];
    }
    for (int k = 0; k < 6; ++k) w[k] = w[k] / sum;
  }
}
// Whether the single-precision distances' weights (the border points of 8u … 32f) take both axes at once
// in two double lanes (formulaWeightsXY): the 64-bit builds from SSE4.1 on; the others keep the scalar
// steps of formulaWeights(u, w).
constexpr bool kL3PairLanes = sizeof(void*) == 8 && simd::kHasLaneInserts;

// Both axes' weights of single-precision distances u, v: tap k of x in lane 0 and of y in lane 1 of one
// register of two doubles, each lane the scalar steps in their order (t stepped in float, sinc(t) and
// sinc(t / 3) from π·t, the product inside (−3, 3), the sum in tap order, the quotients), the 24 sines
// through the lane core inline (wyqsSinOne's bits) four registers at a time, so that their chains overlap
// where one sine after another waited for the last. A zero argument (sinc 1) enters the core as 1 and its
// quotient is not used; a register outside the core's range takes wyqsSinOne lane by lane.
inline void formulaWeightsXY(float u, float v, double wx[6], double wy[6]) {
  using V2 = simd::Vec<double, 16>;
  V2 t[6], arg[12], sine[12];
  const V2 one = V2{} + 1.0, none = V2{};
  float tx = u, ty = v;
  for (int k = 0; k < 6; ++k, tx = tx + 1.0f, ty = ty + 1.0f) {
    t[k] = V2{static_cast<double>(tx), static_cast<double>(ty)};
    arg[2 * k] = 3.141592653589793 * t[k];
    arg[2 * k + 1] = 3.141592653589793 * V2{static_cast<double>(tx / 3.0f), static_cast<double>(ty / 3.0f)};
  }
  V2 in[12];
  bool inRange = true;
  for (int k = 0; k < 12; ++k) {
    in[k] = pickIf(arg[k] == 0.0, one, arg[k]);
    inRange = inRange && sin_lanes::sinCoreInRange(in[k]);
  }
  if (inRange) {
    for (int k = 0; k < 12; k += 4) sin_lanes::sinLanesK<4>(in + k, sine + k);
  } else {
    for (int k = 0; k < 12; ++k) sine[k] = V2{wyqsSinOne(in[k][0]), wyqsSinOne(in[k][1])};
  }
  V2 w[6], sum = none;
  for (int k = 0; k < 6; ++k) {
    const V2 a = arg[2 * k], b = arg[2 * k + 1];
    const auto za = a == 0.0, zb = b == 0.0;
    const V2 sa = pickIf(za, one, sine[2 * k] / pickIf(za, one, a));
    const V2 sb = pickIf(zb, one, sine[2 * k + 1] / pickIf(zb, one, b));
    w[k] = pickIf((t[k] > -3.0) & (t[k] < 3.0), sa * sb, none);
    sum = k == 0 ? w[0] : sum + w[k];
  }
  for (int k = 0; k < 6; ++k) {
    const V2 q = w[k] / sum;
    wx[k] = q[0], wy[k] = q[1];
  }
}

template <class A>
inline void formulaWeights(A u, A v, double wx[6], double wy[6]) {
  if constexpr (std::is_same<A, double>::value) {
    formulaWeights64(u, v, wx, wy);
  } else if constexpr (kL3PairLanes) {
    formulaWeightsXY(u, v, wx, wy);
  } else {
    formulaWeights(u, wx);
    formulaWeights(v, wy);
  }
}

// The table path's lane operations, for one point (float) or a group (vectors of float lanes; only the
// builds with the group bodies instantiate those).
template <class W>
inline auto truncLanes(W s) {
  if constexpr (std::is_same<W, float>::value) return static_cast<int32_t>(s);
  else return simd::truncToInt32(s);
}
template <class I>
inline auto floatLanes(I i) {
  if constexpr (std::is_same<I, int32_t>::value) return static_cast<float>(i);
  else return simd::toFloat(i);
}
template <class I>
inline auto tableAt(const float* t, I i) {
  if constexpr (std::is_same<I, int32_t>::value) return t[i];
  else return simd::gather(t, i);
}

// Whether the table path's groups read each lane's two entries by one load: vectors of float lanes in the
// 64-bit builds without the gather instruction.
template <class W>
constexpr bool kTablePairLoads = !std::is_same<W, float>::value && !simd::kHasGather && sizeof(void*) == 8;

// Table weights at fraction f: distance (−f − 2) + k, table index trunc(100·min(|a|, 3)) (0 … 300: the
// table holds a zero past its last sample), linear between entries, divided by their sum in tap order.
template <class W>
inline void tableWeights(W f, W* w) {
  const float* T = resize::tblL3;
  const W zero{}, three = zero + 3.0f;
  W sum = zero;
  for (int k = 0; k < 6; ++k) {
    const W a = (-f - 2.0f) + static_cast<float>(k);
    W d = a < zero ? -a : a;
    d = d < three ? d : three;
    const W s = d * 100.0f;
    const auto i = truncLanes(s);
    if constexpr (kTablePairLoads<W>) {
      // Each lane's entries i and i + 1 (i <= 300: both inside the table) as one eight-byte load, the pairs
      // split by shuffles, in place of two lane-by-lane lookups: the same values.
      using I = std::remove_const_t<decltype(i)>;
      I q[2];
      simd::gatherRunBytes32<2>(T, i * simd::splat<I>(4), q);
      const W t0 = reinterpret_cast<W>(q[0]), t1 = reinterpret_cast<W>(q[1]);
      w[k] = t0 + (s - floatLanes(i)) * (t1 - t0);
    } else {
      const W t0 = tableAt(T, i), t1 = tableAt(T, i + 1);
      w[k] = t0 + (s - floatLanes(i)) * (t1 - t0);
    }
    sum = k == 0 ? w[0] : sum + w[k];
  }
  for (int k = 0; k < 6; ++k) w[k] = w[k] / sum;
}

template <class T>
inline T l3Result(double v) {
  if constexpr (std::is_same<T, double>::value) {
    return v;
  } else if constexpr (std::is_same<T, float>::value) {
    return (v < 0 ? -v : v) < 0x1p-126 ? 0.0f : static_cast<float>(v);  // a NaN stays a NaN
  } else {
    constexpr double lo = std::is_signed<T>::value ? -32768.0 : 0.0;
    constexpr double hi = std::is_signed<T>::value ? 32767.0 : std::is_same<T, uint8_t>::value ? 255.0 : 65535.0;
    if (v > hi) return static_cast<T>(hi);
    if (v < lo) return static_cast<T>(lo);
    if (v != v) return 0;
    const double t = v + 0.5;
    int32_t i = static_cast<int32_t>(t);
    if (static_cast<double>(i) > t) --i;  // floor: halves up for either sign
    return static_cast<T>(i);
  }
}

// The 6x6 sum through pixel offsets (in bytes) per column and row pointers stepped by rows; Ordered puts
// the operands of the additions in the order of the 64f groups' lanes (see L3Group64) where two NaN taps
// meet.
template <class T, bool Ordered = false>
inline void l3Sum(const uint8_t* p, int32_t srcStep, intptr_t pix, uint8_t* dst, int32_t channels,
                  const double wx[6], const double wy[6], const int32_t xo[6], const int32_t ys[6]) {
  for (int32_t c = 0; c < channels; ++c) {
    const uint8_t* q = p + c * sizeof(T);
    double v = 0;
    for (int r = 0; r < 6; ++r) {
      if (r > 0) q = advance(q, static_cast<intptr_t>(ys[r]) * srcStep);
      double row = wx[0] * static_cast<double>(ld<T>(q));
      if constexpr (Ordered) {
        for (int k = 1; k < 6; ++k)
          row = simd::addKeepingFirstNaN(wx[k] * static_cast<double>(ld<T>(q + xo[k] * pix)), row);
        v = r == 0 ? wy[0] * row : simd::addKeepingFirstNaN(v, wy[r] * row);
      } else {
        for (int k = 1; k < 6; ++k) row = row + wx[k] * static_cast<double>(ld<T>(q + xo[k] * pix));
        v = r == 0 ? wy[0] * row : v + wy[r] * row;
      }
    }
    st<T>(dst + c * sizeof(T), l3Result<T>(v));
  }
}

// The taps of a direct point (all six inside on both axes): columns 0 … 5 from the first, rows one apart.
constexpr int32_t kDirectCols[6] = {0, 1, 2, 3, 4, 5}, kDirectRows[6] = {5, 1, 1, 1, 1, 1};

// The border preparation: clamped taps around the integer parts, relative lists, the first tap's address.
template <class T, int E, bool Ordered = false>
inline void l3Border(const void* src, int32_t step, double x, double y, MapOf<T> u, MapOf<T> v, const Bounds& b,
                     uint8_t* dst, int32_t channels) {
  int32_t X[6], Y[6];
  setIndexL3(x, b.xLast + 1, X);
  setIndexL3(y, b.yLast + 1, Y);
  int32_t xo[6], ys[6];
  xo[0] = 0;
  for (int k = 1; k < 6; ++k) xo[k] = X[k] - X[0], ys[k] = Y[k] - Y[k - 1];
  ys[0] = Y[5] - Y[0];
  if constexpr (Ordered) {
    // ownpi_dInterPoint_L3_PixelB's steps, the sum Ordered.
    double wx[6], wy[6];
    formulaWeights(u, v, wx, wy);
    l3Sum<T, true>(pixelAt<T, E>(src, step, X[0], Y[0]), step, E * sizeof(T), dst, channels, wx, wy, xo, ys);
  } else {
    ownpi_dInterPoint_L3_PixelB<T>(reinterpret_cast<const T*>(pixelAt<T, E>(src, step, X[0], Y[0])), step, E,
                                   reinterpret_cast<T*>(dst), channels, u, v, xo, ys);
  }
}

// 64f: accepted points (NaN never) at xi = trunc(x + 1e-7), u = (xi − 2) − x; the direct form when all six
// taps lie inside the image on both axes, the clamped form otherwise (the same sum either way).
struct L3Tap64 {
  int32_t xi, yi;
  double u, v;
};
inline L3Tap64 l3Tap64(double x, double y) {
  const int32_t xi = static_cast<int32_t>(x + 1e-7), yi = static_cast<int32_t>(y + 1e-7);
  return {xi, yi, (static_cast<double>(xi) - 2.0) - x, (static_cast<double>(yi) - 2.0) - y};
}
inline bool l3Direct(const L3Tap64& p, const Bounds& b) {
  return p.xi >= 2 && p.xi <= b.xLast - 3 && p.yi >= 2 && p.yi <= b.yLast - 3;
}

// Direct points are taken a register of doubles at a time, one a lane, for their weights (the divisions
// and the sines in registers); each point's sum is then the single point's.
using VL64 = simd::VD;
constexpr int kL64 = simd::Lanes<VL64>::kN;

// The taps 4 and 5 of a row of six: out[k] holds, in lane l, the double at p[l] + 32 + 8k.
template <class W>
inline void tapPair64(const uint8_t* const (&p)[2], W (&out)[2]) {
  using H = simd::Vec<double, 16>;
  static_assert(sizeof(W) == 16, "two double lanes");
  const H a = simd::load<H>(p[0] + 32), b = simd::load<H>(p[1] + 32);
  out[0] = __builtin_shufflevector(a, b, 0, 2), out[1] = __builtin_shufflevector(a, b, 1, 3);
}
template <class W>
inline void tapPair64(const uint8_t* const (&p)[4], W (&out)[2]) {
  using H = simd::Vec<double, 16>;
  static_assert(sizeof(W) == 32, "four double lanes");
  const H a0 = simd::load<H>(p[0] + 32), a1 = simd::load<H>(p[1] + 32), a2 = simd::load<H>(p[2] + 32),
          a3 = simd::load<H>(p[3] + 32);
  const W lo = __builtin_shufflevector(a0, a2, 0, 1, 2, 3), hi = __builtin_shufflevector(a1, a3, 0, 1, 2, 3);
  out[0] = __builtin_shufflevector(lo, hi, 0, 4, 2, 6), out[1] = __builtin_shufflevector(lo, hi, 1, 5, 3, 7);
}

// Fast (lanczos_64f.cpp, the plain one-element rows of the builds of kLanczos64Groups): the weights' sines
// through the lane core inline, and the points summed in lanes, each lane the point's operations in its
// order with the operands first that those builds' point loop put first where two NaN taps meet (the
// tap's product before the row's sum so far, the rows' sum so far before the next weighted row), their
// taps' lines asked for when the point joins the group; the border points sum in that order too.
template <int Lay, bool Fast = false>
struct L3Group64 {
  const uint8_t* tap0[kL64];
  uint8_t* dst[kL64];
  double u[kL64], v[kL64];
  int n = 0;
  // Appends a direct point; a full group is summed at once.
  void add(const void* src, int32_t step, const L3Tap64& p, uint8_t* out) {
    tap0[n] = pixelAt<double, elemsOf(Lay)>(src, step, p.xi - 2, p.yi - 2);
    dst[n] = out, u[n] = p.u, v[n] = p.v;
    if constexpr (Fast && Lay == kC1) {
      const uint8_t* q = tap0[n];
      for (int r = 0; r < 6; ++r, q = advance(q, step)) __builtin_prefetch(q), __builtin_prefetch(q + 40);
    }
    if (++n == kL64) flush(step);
  }
  // Sums the points held (lanes past them repeat the last one: its own values, so no new flags).
  void flush(int32_t step) {
    if (n < 1 || n > kL64) return;
    for (int l = n; l < kL64; ++l) u[l] = u[n - 1], v[l] = v[n - 1];
    VL64 wx[6], wy[6];
    formulaWeights64<VL64, Fast>(simd::load<VL64>(u), simd::load<VL64>(v), wx, wy);
    if constexpr (Fast && Lay == kC1) {
      sumC1(step, wx, wy);
      n = 0;
      return;
    }
    double lx[6][kL64], ly[6][kL64];
    for (int k = 0; k < 6; ++k) simd::store(lx[k], wx[k]), simd::store(ly[k], wy[k]);
    for (int l = 0; l < n; ++l) {
      const double px[6] = {lx[0][l], lx[1][l], lx[2][l], lx[3][l], lx[4][l], lx[5][l]};
      const double py[6] = {ly[0][l], ly[1][l], ly[2][l], ly[3][l], ly[4][l], ly[5][l]};
      l3Sum<double>(tap0[l], step, elemsOf(Lay) * 8, dst[l], chansOf(Lay), px, py, kDirectCols, kDirectRows);
    }
    n = 0;
  }
  // The C1 sums of the group (lanes past n on the last point, not stored).
  void sumC1(int32_t step, const VL64 (&wx)[6], const VL64 (&wy)[6]) {
    const uint8_t* p[kL64];
    for (int l = 0; l < kL64; ++l) p[l] = tap0[l < n ? l : n - 1];
    VL64 v{};
    for (int r = 0; r < 6; ++r) {
      VL64 t[4], t45[2];
      tapRows64(p, t);
      tapPair64(p, t45);
      VL64 row = wx[0] * t[0];
      for (int k = 1; k < 4; ++k) row = simd::addKeepingFirstNaN(wx[k] * t[k], row);
      for (int k = 4; k < 6; ++k) row = simd::addKeepingFirstNaN(wx[k] * t45[k - 4], row);
      v = r == 0 ? wy[0] * row : simd::addKeepingFirstNaN(v, wy[r] * row);
      for (int l = 0; l < kL64; ++l) p[l] = advance(p[l], step);
    }
    for (int l = 0; l < n; ++l) st<double>(dst[l], v[l]);
  }
};

template <int Lay, bool Smooth, bool Fast = false>
void lanczos64(WYQ_REMAP_ARGS) {
  constexpr int E = elemsOf(Lay), C = chansOf(Lay);
  if (dstWidth < 1 || dstHeight < 1) return;
  const Bounds b{xMin, yMin, xMax, yMax, xLast, yLast};
  const Limits<double> l(b);
  L3Group64<Lay, Fast> group;
  for (int32_t r = 0; r < dstHeight; ++r) {
    uint8_t* dst = rowAt(static_cast<uint8_t*>(pDst), dstStep, r);
    const uint8_t* xm = rowAt(static_cast<const uint8_t*>(pxMap), xMapStep, r);
    const uint8_t* ym = rowAt(static_cast<const uint8_t*>(pyMap), yMapStep, r);
    for (int32_t j = 0; j < dstWidth; ++j, dst += E * 8) {
      const double x = ld<double>(xm + static_cast<intptr_t>(j) * 8), y = ld<double>(ym + static_cast<intptr_t>(j) * 8);
      if (l.inside(x, y)) {
        const L3Tap64 p = l3Tap64(x, y);
        if (l3Direct(p, b))
          group.add(pSrc, srcStep, p, dst);
        else
          l3Border<double, E, Fast>(pSrc, srcStep, x, y, p.u, p.v, b, dst, C);
      } else if (Smooth && l.inBand(x, y)) {  // NaN positions count as outside here
        // This band blends as b·p + a·q: b = (1 − dx)(1 − dy) in a corner, else 1 − d; a = 1 − b or d.
        const BandPoint<double> p = bandPoint(x, y, l, b);
        double a, bw;
        if (p.ox && p.oy) {
          bw = (1.0 - p.dx) * (1.0 - p.dy), a = 1.0 - bw;
        } else {
          a = p.ox ? p.dx : p.dy, bw = 1.0 - a;
        }
        const uint8_t* s = pixelAt<double, E>(pSrc, srcStep, p.cx, p.cy);
        for (int c = 0; c < C; ++c) st<double>(dst + c * 8, bw * ld<double>(s + c * 8) + a * ld<double>(dst + c * 8));
      }
    }
  }
  group.flush(srcStep);
}

}  // namespace
}  // namespace remap
}  // namespace image
WYQ_NS_END

#endif
