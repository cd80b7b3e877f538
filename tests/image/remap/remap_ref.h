// Reference remap, one point at a time, in plain scalar code from the definitions of each kind: the
// inside test against the integer bounds, the one-pixel band and its blend, and per kind the arithmetic
// the definition fixes (8u fixed point, single or double precision by type, taps left to right, rows
// before the vertical pass, rows top to bottom, weight sums in tap order). Default rounding mode.
#ifndef WYQ_TESTS_IMAGE_REMAP_REF_H
#define WYQ_TESTS_IMAGE_REMAP_REF_H

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace wyq::test::remap {

// Coordinates, fractions and many of the weights take this type, so a double image is computed in
// double and the other types in float.
template <class T>
using MapT = std::conditional_t<std::is_same_v<T, double>, double, float>;

// Inclusive bounds: xMin to yMax is the rectangle clipped to the image, xLast and yLast the
// image's last column and row. For 13 x 11 pixels and rectangle (3, 6, 50, 50), xMax is 12 and
// yMax is 10. Most kinds limit their taps by xLast and yLast, so they may read outside the
// rectangle.
struct Box {
  int xMin, yMin, xMax, yMax, xLast, yLast;
};

// A source image seen as elements: E per pixel, rows `step` bytes apart.
template <class T>
struct Src {
  const uint8_t* base;
  long step;
  int E;
  // Copies the bytes because rows may start at any address, aligned for T or not. There is no
  // bounds check: callers must pass a column and row inside the image.
  T at(long c, long r, int ch) const {
    T v;
    std::memcpy(&v, base + r * step + (c * E + ch) * long(sizeof(T)), sizeof v);
    return v;
  }
};

template <class T>
constexpr double loOf() {
  return std::is_signed_v<T> ? -32768.0 : 0.0;
}
template <class T>
constexpr double hiOf() {
  return std::is_signed_v<T> ? 32767.0 : sizeof(T) == 1 ? 255.0 : 65535.0;
}

// Rounded to nearest (ties to even) and saturated; floats stored as computed.
template <class T, class W>
T interior(W v) {
  if constexpr (std::is_floating_point_v<T>) {
    return static_cast<T>(v);
  } else {
    // nearbyint follows the current rounding mode, so 0.5 becomes 0 by default and 1 under
    // FE_UPWARD. Clamping comes before the cast, since converting an out-of-range double to an
    // integer is undefined.
    const double r = std::nearbyint(static_cast<double>(v));
    return static_cast<T>(r < loOf<T>() ? loOf<T>() : r > hiOf<T>() ? hiOf<T>() : r);
  }
}
// Border functions: halves up (floor(v + 0.5)), 32f below the smallest normal as +0, NaN to 0.
template <class T>
T border(double v) {
  if constexpr (std::is_same_v<T, double>) {
    return v;
  } else if constexpr (std::is_same_v<T, float>) {
    // A NaN fails this comparison and stays a NaN; turning NaN into 0 applies to the integer types
    // below.
    return std::fabs(v) < 0x1p-126 ? 0.0f : static_cast<float>(v);
  } else {
    // Tested first, because a NaN would pass both range checks and reach the cast.
    if (std::isnan(v)) return 0;
    if (v > hiOf<T>()) return static_cast<T>(hiOf<T>());
    if (v < loOf<T>()) return static_cast<T>(loOf<T>());
    // Ties do not depend on the rounding mode: 2.5 gives 3, where interior() gives 2 by default.
    return static_cast<T>(std::floor(v + 0.5));
  }
}

// ---- kinds -------------------------------------------------------------------------------------------------

enum Kind { kNearest = 1, kLinear = 2, kCubic = 4, kCatmullRom = 6, kLanczos = 16 };

inline int clampi(long v, long lo, long hi) { return static_cast<int>(v < lo ? lo : v > hi ? hi : v); }

template <class T>
void nearest(const Src<T>& s, MapT<T> x, MapT<T> y, const Box& b, T* out, int C) {
  using M = MapT<T>;
  // The sum is rounded in M, so 0.49999997f + 0.5f becomes 1 and picks column 1. The same rounding
  // can step past the rectangle: from 2^23 up, an odd last column plus 0.5 rounds to the next even
  // number, and the min brings it back.
  const int c = std::min(static_cast<int>(x + M(0.5)), b.xMax), r = std::min(static_cast<int>(y + M(0.5)), b.yMax);
  for (int ch = 0; ch < C; ++ch) out[ch] = s.at(c, r, ch);
}

// Bilinear as three interpolations (taps paired at the image's last column).
template <class T>
void lerp(const Src<T>& s, MapT<T> x, MapT<T> y, const Box& b, T* out, int C) {
  using M = MapT<T>;
  // Stopping one short of the last column keeps ix + 1 readable. With xLast 12 and x = 12, ix is
  // 11 and fx is 1, which selects column 12. The image needs at least two columns and two rows.
  const int ix = std::min(static_cast<int>(x), b.xLast - 1), iy = std::min(static_cast<int>(y), b.yLast - 1);
  const M fx = x - M(ix), fy = y - M(iy);
  for (int ch = 0; ch < C; ++ch) {
    const M p00 = s.at(ix, iy, ch), p01 = s.at(ix + 1, iy, ch), p10 = s.at(ix, iy + 1, ch),
            p11 = s.at(ix + 1, iy + 1, ch);
    const M top = p00 + fx * (p01 - p00);
    const M bottom = p10 + fx * (p11 - p10);
    out[ch] = interior<T>(top + fy * (bottom - top));
  }
}

// The plain 8u, 16u, 32f bilinear: taps paired at the rectangle's last column (column 0 of a one-column
// rectangle at 0 read twice), 8u in Q14, the others as a sum of weighted samples.
template <class T>
void sharedLinear(const Src<T>& s, float x, float y, const Box& b, T* out, int C) {
  int ix = static_cast<int>(x), iy = static_cast<int>(y);
  // At the rectangle's last column the pair moves back by one and fx becomes 1. In a one-column
  // rectangle at 0 this makes ix -1, so the left tap is raised to column 0 below while the right
  // tap, ix + 1, is column 0 already.
  if (ix == b.xMax) --ix;
  if (iy == b.yMax) --iy;
  const float fx = x - float(ix), fy = y - float(iy);
  const int c0 = std::max(ix, 0), r0 = std::max(iy, 0);
  for (int ch = 0; ch < C; ++ch) {
    const auto p00 = s.at(c0, r0, ch), p01 = s.at(ix + 1, r0, ch), p10 = s.at(c0, iy + 1, ch),
               p11 = s.at(ix + 1, iy + 1, ch);
    if constexpr (std::is_same_v<T, uint8_t>) {
      // Weights have 14 fraction bits. The horizontal pass drops 8 and leaves 6, the vertical pass
      // brings them to 20, and the last shift removes them. The result is nearly truncated: 0 and
      // 255 at the centre give 127, where lerp() gives 128.
      const int wx = static_cast<int>(std::nearbyint(fx * 16384.0f)), wy = static_cast<int>(std::nearbyint(fy * 16384.0f));
      const int t = (p00 * (16384 - wx) + p01 * wx) >> 8, u = (p10 * (16384 - wx) + p11 * wx) >> 8;
      out[ch] = static_cast<uint8_t>((t * (16384 - wy) + u * wy + 33) >> 20);
    } else {
      const float v = (float(p00) * (1 - fx) + float(p01) * fx) * (1 - fy) + (float(p10) * (1 - fx) + float(p11) * fx) * fy;
      out[ch] = interior<T>(v);
    }
  }
}

// The 4x4 sum of weighted taps from (c0, r0) with column and row index lists.
template <class T, class W>
W sum4(const Src<T>& s, const int* cols, const int* rows, const W* wx, const W* wy, int ch) {
  W v = 0;
  for (int r = 0; r < 4; ++r) {
    W row = wx[0] * W(s.at(cols[0], rows[r], ch));
    for (int k = 1; k < 4; ++k) row = row + wx[k] * W(s.at(cols[k], rows[r], ch));
    // The first product is assigned, not added to 0, so a negative zero keeps its sign. The order
    // of additions is part of the result, because the comparison is bit for bit.
    v = r == 0 ? wy[0] * row : v + wy[r] * row;
  }
  return v;
}

inline int16_t q14(double v) { return static_cast<int16_t>(std::floor(16384.0L * v + 0.5L)); }

template <class T>
void cubicShared(const Src<T>& s, float x, float y, const Box& b, T* out, int C) {
  // Picks the first of four taps, normally one left of the point, held so that all four stay in
  // the image. With last = 9, p = 8.5 gives 6 (taps 6 to 9) and p = 0.5 gives 0. It needs last to
  // be at least 3.
  auto first = [](float p, int last) {
    const int t = std::min(static_cast<int>(p), last - 2);
    return t > 0 ? t - 1 : t;
  };
  const int sx = first(x, b.xLast), sy = first(y, b.yLast);
  const int cols[4] = {sx, sx + 1, sx + 2, sx + 3}, rows[4] = {sy, sy + 1, sy + 2, sy + 3};
  if constexpr (std::is_same_v<T, uint8_t>) {
    auto wts = [](float t, int* w) {
      // The distance from the first tap, 0 to 3, is quantised to steps of 1/512, hence the limit
      // of 1536.
      const int k = std::clamp(static_cast<int>(std::nearbyint(t * 512.0f)), 0, 1536);
      // Lagrange weights for nodes 0 to 3; the last two taps reuse l0 and l1 on the mirrored
      // distance 3 - u. Midway, u = 1.5 gives -0.0625 and 0.5625, in Q14 -1024 and 9216, and the
      // four weights sum to 16384.
      auto l0 = [](long double u) { return static_cast<double>((u - 1) * (u - 2) * (u - 3) / -6); };
      auto l1 = [](long double u) { return static_cast<double>(u * (u - 2) * (u - 3) / 2); };
      w[0] = q14(l0(k / 512.0L)), w[1] = q14(l1(k / 512.0L)), w[2] = q14(l1((1536 - k) / 512.0L)),
      w[3] = q14(l0((1536 - k) / 512.0L));
    };
    int wx[4], wy[4];
    wts(x - float(sx), wx);
    wts(y - float(sy), wy);
    for (int ch = 0; ch < C; ++ch) {
      // Starts at half of 2^20, so the final shift rounds to nearest. Negative weights can push
      // the sum outside 0 to 255, hence the clamp after it.
      int v = 1 << 19;
      for (int r = 0; r < 4; ++r) {
        int row = 0;
        for (int k = 0; k < 4; ++k) row += wx[k] * s.at(cols[k], rows[r], ch);
        v += wy[r] * (row >> 8);
      }
      out[ch] = static_cast<uint8_t>(std::clamp(v >> 20, 0, 255));
    }
  } else {
    auto wts = [](float t, float* w) {
      // One row per tap, holding the coefficients of 1, t, t² and t³. Here t is measured from the
      // second tap, so near the image's edges it runs from -1 to 2.
      const float c[4][4] = {{0, -1.0f / 3, 0.5f, -1.0f / 6}, {1, -0.5f, -1, 0.5f}, {0, 1, 0.5f, -0.5f}, {0, -1.0f / 6, 0, 1.0f / 6}};
      const float t2 = t * t, t3 = t2 * t;
      for (int i = 0; i < 4; ++i) w[i] = ((c[i][0] + c[i][1] * t) + c[i][2] * t2) + c[i][3] * t3;
    };
    float wx[4], wy[4];
    wts((x - float(sx)) - 1, wx);
    wts((y - float(sy)) - 1, wy);
    for (int ch = 0; ch < C; ++ch) out[ch] = static_cast<T>(sum4(s, cols, rows, wx, wy, ch));
  }
}

// The same cubic as the coefficient table in cubicShared(), but factored differently. The last
// bits can differ, so the two forms are not interchangeable.
template <class W>
void lagrange(W t, W* w) {
  const W c6 = W(1.0 / 6), c3 = W(1.0 / 3), t2 = t * t;
  w[0] = (W(0.5) - c6 * t) * t2 - c3 * t;
  w[1] = (W(0.5) * t - 1) * (t2 - 1);
  w[2] = (W(0.5) * t) * (t - t2) + t;
  w[3] = (t2 - 1) * (c6 * t);
}

template <class T>
void cubicLagrange(const Src<T>& s, MapT<T> x, MapT<T> y, const Box& b, T* out, int C) {
  using M = MapT<T>;
  // Near an edge the four taps stop moving and t leaves 0 to 1. For x = 0.5 the taps are 0 to 3
  // and t is -0.5, with weights 0.3125, 0.9375, -0.3125 and 0.0625; samples 0, 100, 400, 900 then
  // give 25.
  const int i0 = clampi(long(std::floor(x)) - 1, 0, b.xLast - 3), j0 = clampi(long(std::floor(y)) - 1, 0, b.yLast - 3);
  M wx[4], wy[4];
  lagrange((x - M(i0)) - 1, wx);
  lagrange((y - M(j0)) - 1, wy);
  const int cols[4] = {i0, i0 + 1, i0 + 2, i0 + 3}, rows[4] = {j0, j0 + 1, j0 + 2, j0 + 3};
  for (int ch = 0; ch < C; ++ch) out[ch] = interior<T>(sum4(s, cols, rows, wx, wy, ch));
}

template <class T>
void catmullRom(const Src<T>& s, MapT<T> x, MapT<T> y, const Box& b, T* out, int C) {
  using M = MapT<T>;
  // The small addend makes a point just below an integer use that integer as its base, which
  // leaves a slightly negative fraction.
  const int ix = static_cast<int>(x + M(1e-7)), iy = static_cast<int>(y + M(1e-7));
  const M fx = x - M(ix), fy = y - M(iy);
  // All four taps must lie in the image on both axes. Then weights and sums use M and interior()
  // rounds; otherwise the point goes through the double path below, which rounds with border().
  if (ix >= 1 && ix <= b.xLast - 2 && iy >= 1 && iy <= b.yLast - 2) {
    auto wts = [](M f, M* w) {
      const M h = M(0.5) * f, g = f - 1;
      w[0] = -(g * (g * h)), w[1] = h * (M(3) * (f * f) - M(5) * f) + 1, w[2] = h * ((M(4) * f - M(3) * (f * f)) + 1),
      w[3] = (g * h) * f;
    };
    M wx[4], wy[4];
    wts(fx, wx), wts(fy, wy);
    const int cols[4] = {ix - 1, ix, ix + 1, ix + 2}, rows[4] = {iy - 1, iy, iy + 1, iy + 2};
    for (int ch = 0; ch < C; ++ch) out[ch] = interior<T>(sum4(s, cols, rows, wx, wy, ch));
    return;
  }
  auto wts = [](double f, double* w) {
    const double f2 = f * f, f3 = f2 * f;
    w[0] = (-0.5 * f3 + f2) - 0.5 * f, w[1] = (1.5 * f3 - 2.5 * f2) + 1, w[2] = (-1.5 * f3 + 2 * f2) + 0.5 * f,
    w[3] = 0.5 * f3 - 0.5 * f2;
  };
  double wx[4], wy[4];
  wts(fx, wx), wts(fy, wy);
  int cols[4], rows[4];
  // Taps beyond the image repeat its edge: ix = 0 reads columns 0, 0, 1, 2.
  for (int k = 0; k < 4; ++k) cols[k] = clampi(ix - 1 + k, 0, b.xLast), rows[k] = clampi(iy - 1 + k, 0, b.yLast);
  for (int ch = 0; ch < C; ++ch) out[ch] = border<T>(sum4(s, cols, rows, wx, wy, ch));
}

// Lanczos-3 by formula, L(t) = sinc(t)·sinc(t/3) on (−3, 3); the tap distances stepped in A's precision.
template <class A>
void lanczosFormula(A u, double* w) {
  auto sinc = [](double t) { return t == 0 ? 1.0 : std::sin(3.141592653589793 * t) / (3.141592653589793 * t); };
  A t = u;
  double sum = 0;
  for (int k = 0; k < 6; ++k, t = t + A(1)) {
    w[k] = (t > A(-3) && t < A(3)) ? sinc(double(t)) * sinc(double(t / A(3))) : 0.0;
    sum = k == 0 ? w[0] : sum + w[k];
  }
  // The six sampled weights do not sum exactly to 1, so they are normalised to keep a flat image
  // flat.
  for (int k = 0; k < 6; ++k) w[k] /= sum;
}

template <class T, class W>
W sum6(const Src<T>& s, const int* cols, const int* rows, const W* wx, const W* wy, int ch) {
  W v = 0;
  for (int r = 0; r < 6; ++r) {
    W row = wx[0] * W(s.at(cols[0], rows[r], ch));
    for (int k = 1; k < 6; ++k) row = row + wx[k] * W(s.at(cols[k], rows[r], ch));
    v = r == 0 ? wy[0] * row : v + wy[r] * row;
  }
  return v;
}

template <class T>
void lanczos(const Src<T>& s, const float* tbl, MapT<T> x, MapT<T> y, const Box& b, T* out, int C) {
  if constexpr (std::is_same_v<T, double>) {
    const int xi = static_cast<int>(x + 1e-7), yi = static_cast<int>(y + 1e-7);
    double wx[6], wy[6];
    // The argument is the signed distance from the point to its first tap: x = 5.25 gives -2.25,
    // and the steps run on to 2.75.
    lanczosFormula((xi - 2.0) - x, wx), lanczosFormula((yi - 2.0) - y, wy);
    int cols[6], rows[6];
    for (int k = 0; k < 6; ++k) cols[k] = clampi(xi - 2 + k, 0, b.xLast), rows[k] = clampi(yi - 2 + k, 0, b.yLast);
    for (int ch = 0; ch < C; ++ch) out[ch] = sum6(s, cols, rows, wx, wy, ch);
  } else {
    // Must precede the casts to int, which are undefined for a NaN. refPoint() lets such points
    // through on purpose.
    if (std::isnan(x) || std::isnan(y)) {
      for (int ch = 0; ch < C; ++ch) out[ch] = std::is_same_v<T, float> ? T(NAN) : T(0);
      return;
    }
    const int ix = static_cast<int>(x + 1e-7f), iy = static_cast<int>(y + 1e-7f);
    const float fx = x - float(ix), fy = y - float(iy);
    // Taps run from ix - 2 to ix + 3, hence the strict upper bound: with xLast 11, ix may be 2 to
    // 8.
    if (ix >= 2 && iy >= 2 && ix < b.xLast - 2 && iy < b.yLast - 2) {
      auto wts = [tbl](float f, float* w) {
        float sum = 0;
        for (int k = 0; k < 6; ++k) {
          // The table has 100 entries per unit of distance and is interpolated linearly. The cap
          // at 3 limits i to 300, and since tbl[i + 1] is read too, the table needs at least 302
          // entries.
          const float a = (-f - 2) + float(k), d = std::min(std::fabs(a), 3.0f), sc = d * 100;
          const int i = static_cast<int>(sc);
          w[k] = tbl[i] + (sc - float(i)) * (tbl[i + 1] - tbl[i]);
          sum = k == 0 ? w[0] : sum + w[k];
        }
        for (int k = 0; k < 6; ++k) w[k] /= sum;
      };
      float wx[6], wy[6];
      wts(fx, wx), wts(fy, wy);
      int cols[6], rows[6];
      for (int k = 0; k < 6; ++k) cols[k] = ix - 2 + k, rows[k] = iy - 2 + k;
      for (int ch = 0; ch < C; ++ch) out[ch] = interior<T>(sum6(s, cols, rows, wx, wy, ch));
      return;
    }
    double wx[6], wy[6];
    lanczosFormula(-2.0f - fx, wx), lanczosFormula(-2.0f - fy, wy);
    int cols[6], rows[6];
    for (int k = 0; k < 6; ++k) cols[k] = clampi(ix - 2 + k, 0, b.xLast), rows[k] = clampi(iy - 2 + k, 0, b.yLast);
    for (int ch = 0; ch < C; ++ch) out[ch] = border<T>(sum6(s, cols, rows, wx, wy, ch));
  }
}

// One destination pixel: `kind` after the entry's downgrade, plain or smooth; `d` holds the present value
// (C written channels of E).
template <class T>
void refPoint(int kind, bool smooth, const Src<T>& s, const float* tbl, MapT<T> x, MapT<T> y, const Box& b, T* d,
              int C) {
  using M = MapT<T>;
  // A NaN fails every comparison in the inside test, so this flag is what sends it to lanczos().
  // For the other kinds, and for double, the pixel is left alone.
  const bool nanStores = kind == kLanczos && !std::is_same_v<T, double> && (std::isnan(x) || std::isnan(y));
  const bool in = x >= M(b.xMin) && x <= M(b.xMax) && y >= M(b.yMin) && y <= M(b.yMax);
  if (in || nanStores) {
    constexpr bool shared = std::is_same_v<T, uint8_t> || std::is_same_v<T, uint16_t> || std::is_same_v<T, float>;
    switch (kind) {
      case kNearest: return nearest(s, x, y, b, d, C);
      case kLinear:
        if constexpr (shared)
          if (!smooth) return sharedLinear(s, x, y, b, d, C);
        return lerp(s, x, y, b, d, C);
      case kCubic:
        // 16u is missing here although it shares the plain linear form: its cubic goes through
        // cubicLagrange(), plain or smooth.
        if constexpr (std::is_same_v<T, uint8_t> || std::is_same_v<T, float>)
          if (!smooth) return cubicShared(s, x, y, b, d, C);
        return cubicLagrange(s, x, y, b, d, C);
      case kCatmullRom: return catmullRom(s, x, y, b, d, C);
      default: return lanczos(s, tbl, x, y, b, d, C);
    }
  }
  if (!smooth) return;
  // Written as a negated conjunction so that a NaN coordinate also returns. A distance of exactly
  // 1 still counts as in the band.
  if (!(x >= M(b.xMin) - 1 && x <= M(b.xMax) + 1 && y >= M(b.yMin) - 1 && y <= M(b.yMax) + 1)) return;
  bool ox = false, oy = false;
  M dx = 0, dy = 0;
  int cx, cy;
  if (x < M(b.xMin)) cx = b.xMin, dx = M(b.xMin) - x, ox = true;
  else if (x > M(b.xMax)) cx = b.xMax, dx = x - M(b.xMax), ox = true;
  else cx = static_cast<int>(x);
  if (y < M(b.yMin)) cy = b.yMin, dy = M(b.yMin) - y, oy = true;
  else if (y > M(b.yMax)) cy = b.yMax, dy = y - M(b.yMax), oy = true;
  else cy = static_cast<int>(y);
  if (kind == kLanczos && std::is_same_v<T, double>) {
    // This form weights both values separately, so at distance 1 a finite source drops out and the
    // old value returns exactly.
    const M bw = ox && oy ? (1 - dx) * (1 - dy) : 1 - (ox ? dx : dy), a = ox && oy ? 1 - bw : (ox ? dx : dy);
    for (int ch = 0; ch < C; ++ch) d[ch] = static_cast<T>(bw * M(s.at(cx, cy, ch)) + a * M(d[ch]));
    return;
  }
  // f is the share of the old value. With source 100 and old value 20, 0.25 outside one side gives
  // 80; 0.5 outside both gives f = 0.75 and 40. In 32f at f = 1, source 1e30 over 1 stores 0,
  // because the 1 is lost in dv - sv.
  const M f = ox && oy ? 1 - (1 - dx) * (1 - dy) : ox ? dx : dy;
  for (int ch = 0; ch < C; ++ch) {
    const M sv = s.at(cx, cy, ch), dv = d[ch];
    d[ch] = interior<T>(sv + (dv - sv) * f);
  }
}

}  // namespace wyq::test::remap

#endif
