// Lanczos-3 remap over 6x6 neighbourhoods, L(t) = sinc(t)·sinc(t/3) for |t| < 3. The 8u … 32f rows take
// interior points through the sampled window (0.01 steps, linear between entries, single precision,
// results in the caller's rounding mode) and every other point through the border function, which clamps
// the taps to the image and evaluates the window by formula in double (halves up). The 64f functions
// evaluate the formula for every point. Sums: weights in tap order, rows left to right, then the rows top
// to bottom.
#include "image/remap/remap.h"
#include "signal/math/scalar_math.h"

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
// double lanes): the 24 sines of a point, or of a group, go to wyqsSinMany at once (the bits of wyqsSinOne,
// several arguments a register), and each lane forms its weights with the scalar steps in the scalar
// order, so a point's weights have the same bits whichever way it is taken. A zero argument divides by 1
// (its sinc is 1 and that quotient is not used), so no lane raises a flag the single point would not.
template <class V>
inline void formulaWeights64(V u, V v, V wx[6], V wy[6]) {
  V t[12], arg[24], sine[24];
  for (int axis = 0; axis < 2; ++axis) {
    V d = axis ? v : u;
    for (int k = 0; k < 6; ++k, d = d + 1.0) {
      const int j = 6 * axis + k;
      t[j] = d, arg[2 * j] = 3.141592653589793 * d, arg[2 * j + 1] = 3.141592653589793 * (d / 3.0);
    }
  }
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
template <class A>
inline void formulaWeights(A u, A v, double wx[6], double wy[6]) {
  if constexpr (std::is_same<A, double>::value) {
    formulaWeights64(u, v, wx, wy);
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
    const W t0 = tableAt(T, i), t1 = tableAt(T, i + 1);
    w[k] = t0 + (s - floatLanes(i)) * (t1 - t0);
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

// The 6x6 sum through pixel offsets (in bytes) per column and row pointers stepped by rows.
template <class T>
inline void l3Sum(const uint8_t* p, int32_t srcStep, intptr_t pix, uint8_t* dst, int32_t channels,
                  const double wx[6], const double wy[6], const int32_t xo[6], const int32_t ys[6]) {
  for (int32_t c = 0; c < channels; ++c) {
    const uint8_t* q = p + c * sizeof(T);
    double v = 0;
    for (int r = 0; r < 6; ++r) {
      if (r > 0) q = advance(q, static_cast<intptr_t>(ys[r]) * srcStep);
      double row = wx[0] * static_cast<double>(ld<T>(q));
      for (int k = 1; k < 6; ++k) row = row + wx[k] * static_cast<double>(ld<T>(q + xo[k] * pix));
      v = r == 0 ? wy[0] * row : v + wy[r] * row;
    }
    st<T>(dst + c * sizeof(T), l3Result<T>(v));
  }
}

// The taps of a direct point (all six inside on both axes): columns 0 … 5 from the first, rows one apart.
constexpr int32_t kDirectCols[6] = {0, 1, 2, 3, 4, 5}, kDirectRows[6] = {5, 1, 1, 1, 1, 1};

// The border preparation: clamped taps around the integer parts, relative lists, the first tap's address.
template <class T, int E>
inline void l3Border(const void* src, int32_t step, double x, double y, MapOf<T> u, MapOf<T> v, const Bounds& b,
                     uint8_t* dst, int32_t channels) {
  int32_t X[6], Y[6];
  setIndexL3(x, b.xLast + 1, X);
  setIndexL3(y, b.yLast + 1, Y);
  int32_t xo[6], ys[6];
  xo[0] = 0;
  for (int k = 1; k < 6; ++k) xo[k] = X[k] - X[0], ys[k] = Y[k] - Y[k - 1];
  ys[0] = Y[5] - Y[0];
  ownpi_dInterPoint_L3_PixelB<T>(reinterpret_cast<const T*>(pixelAt<T, E>(src, step, X[0], Y[0])), step, E,
                                 reinterpret_cast<T*>(dst), channels, u, v, xo, ys);
}

template <class T, int Lay>
struct Lanczos : KindBase<T, Lay> {
  using M = float;
  // A NaN position is defined to store 0 (integer types) or a NaN (32f), reading nothing.
  static constexpr bool kNanStores = true;
  static void nanPoint(uint8_t* dst) {
    for (int c = 0; c < chansOf(Lay); ++c) st<T>(dst + c * sizeof(T), static_cast<T>(std::is_same<T, float>::value ? __builtin_nanf("") : 0));
  }
  static void inside(const void* src, int32_t step, float x, float y, const Bounds& b, uint8_t* dst) {
    constexpr int E = elemsOf(Lay), C = chansOf(Lay);
    const int32_t ix = static_cast<int32_t>(x + 1e-7f), iy = static_cast<int32_t>(y + 1e-7f);
    const float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
    if (ix >= 2 && iy >= 2 && ix < b.xLast - 2 && iy < b.yLast - 2) {
      float wx[6], wy[6];
      tableWeights(fx, wx);
      tableWeights(fy, wy);
      const uint8_t* p0 = pixelAt<T, E>(src, step, ix - 2, iy - 2);
      for (int c = 0; c < C; ++c) {
        const uint8_t* p = p0 + c * sizeof(T);
        float v = 0;
        for (int r = 0; r < 6; ++r, p = advance(p, step)) {
          float row = wx[0] * static_cast<float>(ld<T>(p));
          for (int k = 1; k < 6; ++k) row = row + wx[k] * static_cast<float>(ld<T>(p + k * E * sizeof(T)));
          v = r == 0 ? wy[0] * row : v + wy[r] * row;
        }
        st<T>(dst + c * sizeof(T), toElem<T>(v));
      }
      return;
    }
    l3Border<T, E>(src, step, static_cast<double>(ix), static_cast<double>(iy), -2.0f - fx, -2.0f - fy, b, dst, C);
  }
};

// The group weights: the table path lane by lane.
struct L3Weights {
  static void weights(GroupF f, GroupF (&w)[6]) { tableWeights(f, w); }
};
using L3Taps = InteriorTaps<6, L3Weights>;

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

template <int Lay>
struct L3Group64 {
  const uint8_t* tap0[kL64];
  uint8_t* dst[kL64];
  double u[kL64], v[kL64];
  int n = 0;
  // Appends a direct point; a full group is summed at once.
  void add(const void* src, int32_t step, const L3Tap64& p, uint8_t* out) {
    tap0[n] = pixelAt<double, elemsOf(Lay)>(src, step, p.xi - 2, p.yi - 2);
    dst[n] = out, u[n] = p.u, v[n] = p.v;
    if (++n == kL64) flush(step);
  }
  // Sums the points held (lanes past them repeat the last one: its own values, so no new flags).
  void flush(int32_t step) {
    if (n < 1 || n > kL64) return;
    for (int l = n; l < kL64; ++l) u[l] = u[n - 1], v[l] = v[n - 1];
    VL64 wx[6], wy[6];
    formulaWeights64(simd::load<VL64>(u), simd::load<VL64>(v), wx, wy);
    double lx[6][kL64], ly[6][kL64];
    for (int k = 0; k < 6; ++k) simd::store(lx[k], wx[k]), simd::store(ly[k], wy[k]);
    for (int l = 0; l < n; ++l) {
      const double px[6] = {lx[0][l], lx[1][l], lx[2][l], lx[3][l], lx[4][l], lx[5][l]};
      const double py[6] = {ly[0][l], ly[1][l], ly[2][l], ly[3][l], ly[4][l], ly[5][l]};
      l3Sum<double>(tap0[l], step, elemsOf(Lay) * 8, dst[l], chansOf(Lay), px, py, kDirectCols, kDirectRows);
    }
    n = 0;
  }
};

template <int Lay, bool Smooth>
void lanczos64(WYQ_REMAP_ARGS) {
  constexpr int E = elemsOf(Lay), C = chansOf(Lay);
  if (dstWidth < 1 || dstHeight < 1) return;
  const Bounds b{xMin, yMin, xMax, yMax, xLast, yLast};
  const Limits<double> l(b);
  L3Group64<Lay> group;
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
          l3Border<double, E>(pSrc, srcStep, x, y, p.u, p.v, b, dst, C);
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

template <class T>
void ownpi_dInterPoint_L3_PixelB(const T* pTap0, int32_t srcStep, int32_t pixelElems, T* pDst, int32_t channels,
                                 MapOf<T> u, MapOf<T> v, const int32_t xOffsets[6], const int32_t ySteps[6]) {
  double wx[6], wy[6];
  formulaWeights(u, v, wx, wy);
  const int32_t xo[6] = {0, xOffsets[1], xOffsets[2], xOffsets[3], xOffsets[4], xOffsets[5]};
  l3Sum<T>(reinterpret_cast<const uint8_t*>(pTap0), srcStep, static_cast<intptr_t>(pixelElems) * sizeof(T),
           reinterpret_cast<uint8_t*>(pDst), channels, wx, wy, xo, ySteps);
}

void ownpi_dInterPoint_L3_Pixel_64f(const double* src, int32_t srcStep, int32_t pixelElems, double* dst,
                                    int32_t channels, double u, double v) {
  double wx[6], wy[6];
  formulaWeights(u, v, wx, wy);
  l3Sum<double>(reinterpret_cast<const uint8_t*>(src), srcStep, static_cast<intptr_t>(pixelElems) * 8,
                reinterpret_cast<uint8_t*>(dst), channels, wx, wy, kDirectCols, kDirectRows);
}

template <class T, int L, bool Smooth>
void ownpi_dInterVectorClip_L3(WYQ_REMAP_ROW_ARGS(T, float)) {
  tapGroupRow<Lanczos<T, L>, Smooth, L3Taps>(pSrc, srcStep, pDst, pxMap, pyMap, width,
                                   Bounds{xMin, yMin, xMax, yMax, xLast, yLast});
}

template <class T, int L>
void ownpi_Remap_L3(WYQ_REMAP_ARGS) {
  if constexpr (std::is_same<T, double>::value)
    lanczos64<L, false>(pSrc, srcStep, pDst, dstStep, pxMap, xMapStep, pyMap, yMapStep, dstWidth, dstHeight, xMin,
                        yMin, xMax, yMax, xLast, yLast);
  else
    tapGroupImage<Lanczos<T, L>, false, L3Taps>(pSrc, srcStep, pDst, dstStep, pxMap, xMapStep, pyMap, yMapStep,
        dstWidth, dstHeight, xMin, yMin, xMax, yMax, xLast, yLast);
}
template <class T, int L>
void ownpi_RemapS_L3(WYQ_REMAP_ARGS) {
  if constexpr (std::is_same<T, double>::value)
    lanczos64<L, true>(pSrc, srcStep, pDst, dstStep, pxMap, xMapStep, pyMap, yMapStep, dstWidth, dstHeight, xMin,
                       yMin, xMax, yMax, xLast, yLast);
  else
    tapGroupImage<Lanczos<T, L>, true, L3Taps>(pSrc, srcStep, pDst, dstStep, pxMap, xMapStep, pyMap, yMapStep,
        dstWidth, dstHeight, xMin, yMin, xMax, yMax, xLast, yLast);
}

#define WYQ_REMAP_L3(T, L)                             \
  template void ownpi_Remap_L3<T, L>(WYQ_REMAP_ARGS);  \
  template void ownpi_RemapS_L3<T, L>(WYQ_REMAP_ARGS);
#define WYQ_REMAP_L3_ROWS(T, L)                                                          \
  template void ownpi_dInterVectorClip_L3<T, L, false>(WYQ_REMAP_ROW_ARGS(T, float));   \
  template void ownpi_dInterVectorClip_L3<T, L, true>(WYQ_REMAP_ROW_ARGS(T, float));
#define WYQ_REMAP_L3_TYPE(T)                                                                              \
  WYQ_REMAP_L3(T, kC1) WYQ_REMAP_L3(T, kC3) WYQ_REMAP_L3(T, kC4) WYQ_REMAP_L3(T, kAC4)                   \
  template void ownpi_dInterPoint_L3_PixelB<T>(const T*, int32_t, int32_t, T*, int32_t, MapOf<T>, MapOf<T>, \
                                               const int32_t[6], const int32_t[6]);
#define WYQ_REMAP_L3_ROW_TYPE(T) \
  WYQ_REMAP_L3_ROWS(T, kC1) WYQ_REMAP_L3_ROWS(T, kC3) WYQ_REMAP_L3_ROWS(T, kC4) WYQ_REMAP_L3_ROWS(T, kAC4)
WYQ_REMAP_L3_TYPE(uint8_t)
WYQ_REMAP_L3_TYPE(uint16_t)
WYQ_REMAP_L3_TYPE(int16_t)
WYQ_REMAP_L3_TYPE(float)
WYQ_REMAP_L3_TYPE(double)
WYQ_REMAP_L3_ROW_TYPE(uint8_t)
WYQ_REMAP_L3_ROW_TYPE(uint16_t)
WYQ_REMAP_L3_ROW_TYPE(int16_t)
WYQ_REMAP_L3_ROW_TYPE(float)
#undef WYQ_REMAP_L3_ROW_TYPE
#undef WYQ_REMAP_L3_TYPE
#undef WYQ_REMAP_L3_ROWS
#undef WYQ_REMAP_L3

}  // namespace remap
}  // namespace image
WYQ_NS_END
