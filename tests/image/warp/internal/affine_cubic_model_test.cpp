// The general cubic warp against a per-pixel model written from its definition: for each destination
// pixel the model looks up which of the spec's tables holds it (the right-angle record, the inside and
// band spans), forms its source point as the rows do (row terms from the call's first row, the point
// from the first pixel of the row's run), and applies that pixel's rule: the in-memory, inside, band
// (constant) or clamped (replicate, transparent) taps, the two-rounding split, the flushed powers, the
// weights from the nine coefficient values, the blend in its fixed order and the store. Bit for bit for
// every type and layout over one table of border words, (B, C) pairs, maps and source sizes; where the
// model's base index is the plain floor its value is also held to the kernel summed in long double.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "image/warp/internal/cubic_fn.h"
#include "support/random.h"

namespace {

using namespace cubic_test;
using wyq::test::Rng;

template <class T>
constexpr bool kF = std::is_floating_point_v<T>;

long double K(long double d, long double B, long double C) {
  d = std::fabs(d);
  if (d < 1) return ((12 - 9 * B - 6 * C) * d * d * d + (-18 + 12 * B + 6 * C) * d * d + (6 - 2 * B)) / 6;
  if (d < 2) return ((-B - 6 * C) * d * d * d + (6 * B + 30 * C) * d * d - (12 * B + 48 * C) * d + (8 * B + 24 * C)) / 6;
  return 0;
}

// An image with a one-pixel ring (read by the in-memory sides), pixels random over the type's range
// (reals in -100 .. 300).
template <class T, int C>
struct Src {
  int w, h;
  std::vector<T> px;
  Src(int w_, int h_, uint64_t seed) : w(w_), h(h_), px(size_t(w + 2) * (h + 2) * C) {
    Rng r(seed);
    for (T& v : px) v = kF<T> ? T(r.unit() * 400 - 100) : T(r.next());
  }
  intptr_t step() const { return intptr_t(w + 2) * C * sizeof(T); }
  const T* at(int x, int y) const { return &px[(size_t(y + 1) * (w + 2) + x + 1) * C]; }
};

template <class T>
using A = std::conditional_t<sizeof(T) == 8, double, float>;

// The split: r = s rounded to an integer; k = r when s - r is 0, else s - 0.5 rounded (both to nearest,
// in every mode of the caller); not a number or outside int32: -2^31.
int32_t split(double s) {
  const int mode = std::fegetround();
  std::fesetround(FE_TONEAREST);  // a position, whatever the caller's mode
  const double r = std::nearbyint(s);
  const double k = s - r == 0 ? r : std::nearbyint(s - 0.5);
  std::fesetround(mode);
  return k >= -2147483648.0 && k <= 2147483647.0 ? int32_t(k) : INT32_MIN;
}

template <class T>
struct Weights {
  A<T> m[4][4];
  explicit Weights(double B, double C) {
    const double v[9] = {0.16666666666666666 * B,       (0.5 * B) + C,        C + ((0.5 * B) + C),
                         (-0.16666666666666666 * B) - C, (-0.3333333333333333 * B) + 1, ((B - 3) + B) + C,
                         ((-1.5 * B) + 2) - C,          (((2.5 * B) - 3) + C) + C,     C};
    A<T> a[9];
    for (int i = 0; i < 9; ++i) a[i] = A<T>(v[i]);
    const A<T> t[4][4] = {{a[0], a[4], a[0], 0}, {-a[1], 0, a[1], 0}, {a[2], a[5], -a[7], -a[8]}, {a[3], a[6], -a[6], -a[3]}};
    std::memcpy(m, t, sizeof m);
    // The entries as numbers only: a compiler that knew how they relate could subtract products where
    // the definition adds negated ones (another rounding in the directed modes).
    __asm__ __volatile__("" : : "r"(m) : "memory");
  }
  void at(A<T> t, A<T> w[4]) const {
    const bool d = sizeof(A<T>) == 8;
    const A<T> f0 = d ? A<T>(1e-32) : A<T>(1e-16f), f1 = d ? A<T>(1e-16) : A<T>(1e-8f);
    const A<T> f2 = d ? A<T>(2.1544e-11) : A<T>(4.6416e-6f);
    if (!(std::fabs(t) > f0)) t = 0;
    const A<T> t2 = std::fabs(t) > f1 ? t * t : A<T>(0), t3 = std::fabs(t) > f2 ? (t * t) * t : A<T>(0);
    for (int j = 0; j < 4; ++j) w[j] = ((m[0][j] + m[1][j] * t) + m[2][j] * t2) + m[3][j] * t3;
  }
};

template <class T>
T storeOf(A<T> r) {
  if constexpr (kF<T>) {
    return T(r);
  } else {
    const int32_t i = r >= -2147483648.f && r < 2147483648.f ? int32_t(std::nearbyint(r)) : INT32_MIN;
    const int32_t lo = std::is_signed_v<T> ? -32768 : 0, hi = sizeof(T) == 1 ? 255 : lo < 0 ? 32767 : 65535;
    return T(i < lo ? lo : i > hi ? hi : i);
  }
}

template <class T>
T borderOf(double v) {
  if constexpr (kF<T>) {
    return T(v);
  } else {
    const double lo = std::is_signed_v<T> ? -32768 : 0, hi = sizeof(T) == 1 ? 255 : lo < 0 ? 32767 : 65535;
    return T(std::nearbyint(v < lo ? lo : v > hi ? hi : v));
  }
}

enum class Rule { Direct, Inside, Band, Clamped };

struct Case {
  int word;
  double B, C;
  const double* map;
  int sw, sh;
};

// The model's pixel at source point (xs, ys); kernelOk tells whether the base index was the plain floor
// (then ref holds the long-double kernel sum over the same samples).
template <class T, int C>
void modelPixel(const Src<T, C>& src, const Weights<T>& W, Rule rule, int minX, int minY, int maxX, int maxY,
                double xs, double ys, const T* border, const Case& cs, T* d, long double* ref, bool* kernelOk) {
  if (rule == Rule::Clamped) {
    xs = xs > 0x1p30 ? 0x1p30 : xs < -0x1p30 ? -0x1p30 : xs;
    ys = ys > 0x1p30 ? 0x1p30 : ys < -0x1p30 ? -0x1p30 : ys;
  }
  int64_t kx = split(xs), ky = split(ys);
  *kernelOk = true;
  if (rule == Rule::Direct || rule == Rule::Inside) {
    const int64_t k0 = kx, k1 = ky;
    kx = kx < minX + 1 ? minX + 1 : kx, kx = kx > maxX - 2 ? maxX - 2 : kx;
    ky = ky < minY + 1 ? minY + 1 : ky, ky = ky > maxY - 2 ? maxY - 2 : ky;
    *kernelOk = k0 == kx && k1 == ky;
  }
  A<T> wx[4], wy[4];
  W.at(A<T>(xs - double(kx)), wx);
  W.at(A<T>(ys - double(ky)), wy);
  if (!(std::isfinite(xs) && std::isfinite(ys))) *kernelOk = false;
  const T* s[4][4];
  for (int r = 0; r < 4; ++r)
    for (int j = 0; j < 4; ++j) {
      int64_t cx = kx - 1 + j, cy = ky - 1 + r;
      if (rule == Rule::Band) {
        s[r][j] = cx < 0 || cx > maxX || cy < 0 || cy > maxY ? border : src.at(int(cx), int(cy));
      } else {
        if (rule == Rule::Clamped) {
          cx = cx < minX ? minX : cx > maxX ? maxX : cx;
          cy = cy < minY ? minY : cy > maxY ? maxY : cy;
        }
        s[r][j] = src.at(int(cx), int(cy));
      }
    }
  for (int k = 0; k < C; ++k) {
    A<T> h[4];
    long double e = 0;
    for (int r = 0; r < 4; ++r) {
      h[r] = ((A<T>(s[r][0][k]) * wx[0] + A<T>(s[r][1][k]) * wx[1]) + A<T>(s[r][2][k]) * wx[2]) +
             A<T>(s[r][3][k]) * wx[3];
      for (int j = 0; j < 4; ++j)
        e += (long double)s[r][j][k] * K(xs - double(kx - 1 + j), cs.B, cs.C) * K(ys - double(ky - 1 + r), cs.B, cs.C);
    }
    d[k] = storeOf<T>(((h[0] * wy[0] + h[1] * wy[1]) + h[2] * wy[2]) + h[3] * wy[3]);
    ref[k] = e;
  }
}

const WarpRowSpan* spanOf(const WarpRowSpan* t, int first, int last, int y) {
  return t && y >= first && y <= last ? &t[y - first] : nullptr;
}
bool inSpan(const WarpRowSpan* s, int x, int a, int b) {
  return s && x >= s->xFirst && x <= s->xLast && x >= a && x <= b;
}

// The model of one tile (tx, ty, tw, th) of the destination dst (pre-filled by the caller).
template <class T, int C>
void model(const WarpSpec* s, const Src<T, C>& src, const Case& cs, int tx, int ty, int tw, int th, std::vector<T>& dst,
           int dw, int* kernelMisses) {
  const int word = s->borderType, kind = word & 0xF, sides = word & 0xF0, xl = tx + tw - 1, yl = ty + th - 1;
  T border[C];
  for (int k = 0; k < C; ++k) border[k] = borderOf<T>(s->borderValue[k]);
  auto out = [&](int x, int y) { return &dst[(size_t(y) * dw + x) * C]; };
  if (s->rightAngle) {
    const WarpRightAngle& ra = *s->rightAngle;
    for (int y = ty; y <= yl; ++y)
      for (int x = tx; x <= xl; ++x) {
        const bool covered = x >= ra.dstX0 && x <= ra.dstX1 && y >= ra.dstY0 && y <= ra.dstY1;
        if (covered) {
          std::memcpy(out(x, y), src.at(x - ra.shiftX, y - ra.shiftY), sizeof(T) * C);
        } else if (kind == 6 && sides == 0) {
          std::memcpy(out(x, y), border, sizeof border);
        } else if (kind == 1 && sides == 0) {
          const int cx = std::min(std::max(x - ra.shiftX, 0), src.w - 1), cy = std::min(std::max(y - ra.shiftY, 0), src.h - 1);
          std::memcpy(out(x, y), src.at(cx, cy), sizeof(T) * C);
        }
      }
    return;
  }
  const Weights<T> W(s->cubicB, s->cubicC);
  const bool mem = sides == 0xF0;
  const int minX = mem || (kind == 7 && (word & 0x40)) ? -1 : 0, minY = mem || (kind == 7 && (word & 0x10)) ? -1 : 0;
  const int maxX = mem || (word & 0x80) ? src.w : src.w - 1, maxY = mem || (word & 0x20) ? src.h : src.h - 1;
  const bool insideOk = maxX - minX >= 3 && maxY - minY >= 3;
  // The call's first row: the tile's for the replicate rows, else the first row its table holds.
  int first = ty;
  if (mem) first = std::max(s->innerRowFirst, ty);
  else if (kind != 1) first = std::max(s->edgeRowFirst, ty);
  if (kind == 6)
    for (int y = ty; y <= yl; ++y)
      for (int x = tx; x <= xl; ++x) std::memcpy(out(x, y), border, sizeof border);
  const double* c = s->inverseCoeffs;
  double rx = c[1] * first + c[2], ry = c[4] * first + c[5];
  for (int y = first; y <= yl; ++y) {
    if (sizeof(T) == 8) rx = c[1] * y + c[2], ry = c[4] * y + c[5];
    const WarpRowSpan* in = spanOf(s->innerSpans, s->innerRowFirst, s->innerRowLast, y);
    const WarpRowSpan* band = spanOf(s->edgeSpans, s->edgeRowFirst, s->edgeRowLast, y);
    // The run: the written pixels of the row, its point from the first of them.
    int a = tx, b = xl;
    const WarpRowSpan* run = mem ? in : kind == 1 ? nullptr : band;
    if (kind != 1) {
      if (!run) a = 1, b = 0;
      else a = std::max(run->xFirst, tx), b = std::min(run->xLast, xl);
    }
    double xs = c[0] * a + rx, ys = c[3] * a + ry;
    for (int x = a; x <= b; ++x, xs += c[0], ys += c[3]) {
      Rule rule;
      if (mem) rule = Rule::Direct;
      else if (insideOk && inSpan(in, x, a, b)) rule = Rule::Inside;
      else rule = kind == 6 ? Rule::Band : Rule::Clamped;
      T* d = out(x, y);
      long double ref[C];
      bool kernelOk;
      modelPixel<T, C>(src, W, rule, minX, minY, maxX, maxY, xs, ys, border, cs, d, ref, &kernelOk);
      if (!kernelOk) continue;
      for (int k = 0; k < C; ++k) {
        const long double lo = kF<T> ? -1e300L : std::is_signed_v<T> ? -32768 : 0;
        const long double hi = kF<T> ? 1e300L : sizeof(T) == 1 ? 255 : lo < 0 ? 32767 : 65535;
        const long double e = ref[k] < lo ? lo : ref[k] > hi ? hi : ref[k], got = (long double)d[k];
        const long double tol = kF<T> ? 1e-5L * std::max(1.0L, std::fabs(e)) * 300 : 1;
        if (std::fabs(got - e) > tol) ++*kernelMisses;
      }
    }
    rx += c[1], ry += c[4];
  }
}

// Inverse maps (destination to source), each scaled to the source by the test.
struct Map {
  const char* name;
  int kind;  // 0 integer shift, 1 rotation 30, 2 scale 0.5, 3 scale 3, 4 shear, 5 outside
};
const Map kMaps[] = {{"shift", 0}, {"rot30", 1}, {"scale0.5", 2}, {"scale3", 3}, {"shear", 4}, {"outside", 5}};

void coeffsOf(int kind, int sw, int sh, double c[6], int* dir) {
  const double cx = (sw - 1) / 2.0, cy = (sh - 1) / 2.0;
  *dir = WarpBackward;
  switch (kind) {
    case 0: c[0] = 1, c[1] = 0, c[2] = -3, c[3] = 0, c[4] = 1, c[5] = 2; break;
    case 1: {
      const double cs = 0.8660254037844387, sn = 0.5;
      c[0] = cs, c[1] = -sn, c[2] = cx - cs * (cx + 3) + sn * (cy + 2);
      c[3] = sn, c[4] = cs, c[5] = cy - sn * (cx + 3) - cs * (cy + 2);
      break;
    }
    case 2: c[0] = 2, c[1] = 0, c[2] = -1.5, c[3] = 0, c[4] = 2, c[5] = -1.25; break;
    case 3: c[0] = 1.0 / 3, c[1] = 0, c[2] = -0.75, c[3] = 0, c[4] = 1.0 / 3, c[5] = -0.5; break;
    case 4:  // forward shear whose determinant is 1e-9: inverse coefficients near 1e9
      c[0] = 1, c[1] = 1 - 1e-9, c[2] = 2, c[3] = 1, c[4] = 1, c[5] = 1, *dir = WarpForward;
      break;
    default: c[0] = 1.1, c[1] = 0, c[2] = sw + 40.5, c[3] = 0, c[4] = 0.9, c[5] = -(sh + 30.25); break;
  }
}

template <class T, int C>
void modelSweep() {
  const int words[] = {0xF0, 0xF6, 0x01, 0x81, 0x06, 0x86, 0x07, 0x47, 0xF7};
  const double bcs[][2] = {{0, 0.5}, {1, 0}, {1.0 / 3, 1.0 / 3}, {0, 0}, {-0.5, 2}};
  const int sizes[][2] = {{2, 2}, {3, 3}, {4, 4}, {7, 5}, {64, 48}};
  const double value[4] = {37.4, 200.6, -5, 70000};
  auto fn = CubicFn<T, C>::f;
  int kernelMisses = 0, cases = 0, rightAngle = 0;
  for (const auto& sz : sizes) {
    const Src<T, C> src(sz[0], sz[1], 7 + sz[0] * 3 + C + sizeof(T));
    const int dw = std::min(sz[0] + 9, 32), dh = std::min(sz[1] + 7, 26);
    for (const Map& m : kMaps)
      for (const auto& bc : bcs)
        for (int word : words) {
          double c[6];
          int dir;
          coeffsOf(m.kind, sz[0], sz[1], c, &dir);
          int64_t specBytes = 0, initBytes = 0;
          if (wp::owniWarpAffineGetSize_L(sz[0], sz[1], dw, dh, typeCode<T>(), c, WarpCubic, dir, word, &specBytes,
                                          &initBytes) < 0)
            continue;
          std::vector<uint8_t> block(specBytes), init(initBytes + 64);
          const StatusCode ist = wp::owniWarpAffineInit_L(WarpCubic, sz[0], sz[1], dw, dh, typeCode<T>(), c, dir, C,
                                                          bc[0], bc[1], word, value, 0, wp::kTagWarp, block.data(),
                                                          init.data());
          if (ist < 0) continue;
          WarpSpec* s = wp::specIn(block.data());
          s->simpleSpec = nullptr;  // the general rows only
          if (s->initStatus != 0) continue;
          rightAngle += s->rightAngle != nullptr;
          const Case cs{word, bc[0], bc[1], c, sz[0], sz[1]};
          struct Tile {
            int x, y, w, h;
          };
          for (const Tile& t : {Tile{0, 0, dw, dh}, Tile{3, 2, dw - 5, dh - 3}}) {
            std::vector<T> got(size_t(dw) * dh * C), want;
            for (size_t i = 0; i < got.size(); ++i) got[i] = T(i % 61);
            want = got;
            const StatusCode st = fn(src.at(0, 0), src.step(), &got[(size_t(t.y) * dw + t.x) * C],
                                     intptr_t(dw) * C * sizeof(T), t.x, t.y, t.w, t.h, s, init.data());
            ASSERT_GE(st, 0) << m.name << " word " << word;
            model<T, C>(s, src, cs, t.x, t.y, t.w, t.h, want, dw, &kernelMisses);
            ++cases;
            size_t i = 0;
            while (i < got.size() && std::memcmp(&got[i], &want[i], sizeof(T)) == 0) ++i;
            ASSERT_EQ(i, got.size()) << m.name << " B=" << bc[0] << " C=" << bc[1] << " word 0x" << std::hex << word
                                     << std::dec << " source " << sz[0] << "x" << sz[1] << " tile " << t.x << ","
                                     << t.y << " pixel " << (i / C) % dw << "," << (i / C) / dw << " channel " << i % C
                                     << ": " << double(got[i]) << " vs model " << double(want[i]);
          }
        }
  }
  EXPECT_EQ(kernelMisses, 0);
  EXPECT_GT(rightAngle, 0);
  EXPECT_GT(cases, 0);
}

TEST(WarpCubicModel, EveryTypeAndLayout) {
  modelSweep<Wyq8u, 1>();
  modelSweep<Wyq8u, 3>();
  modelSweep<Wyq8u, 4>();
  modelSweep<Wyq16u, 1>();
  modelSweep<Wyq16u, 3>();
  modelSweep<Wyq16u, 4>();
  modelSweep<Wyq16s, 1>();
  modelSweep<Wyq16s, 3>();
  modelSweep<Wyq16s, 4>();
  modelSweep<Wyq32f, 1>();
  modelSweep<Wyq32f, 3>();
  modelSweep<Wyq32f, 4>();
  modelSweep<Wyq64f, 1>();
  modelSweep<Wyq64f, 3>();
  modelSweep<Wyq64f, 4>();
}

// Long rows of 32f three channels (the inside runs go four and eight pixels a register in the x86-64
// SSE4.2 and AVX2 builds): destinations 13 to 141 pixels wide under a slight rotation and the 30 degree
// one with scale 0.9, the constant, replicate and transparent rows with and without side bits and the
// in-memory word, every rounding mode, sources holding NaNs of random payloads and infinities. Bit for
// bit against the model where it gives a number, a NaN where it gives one (which of two NaNs a sum keeps
// is each compiler's operand order).
TEST(WarpCubicModel, LongRows32fC3) {
  const int words[] = {0x06, 0x01, 0x07, 0xF0, 0x47, 0x86, 0x21};
  const double value[4] = {37.4, -5, 1e30, 0};
  Rng rng(95);
  int cases = 0, kernelMisses = 0;
  for (int dw : {13, 37, 64, 101, 141})
    for (int map = 0; map < 2; ++map) {
      const int sw = dw + 3, sh = 11, dh = 9;
      Src<Wyq32f, 3> src(sw, sh, 11 + dw);
      for (Wyq32f& v : src.px) {
        const uint64_t r = rng.next();
        if (r % 23 == 0) {
          const uint32_t bits = 0x7F800001u | (uint32_t(r >> 20) & 0x807FFFFEu);
          std::memcpy(&v, &bits, 4);
        } else if (r % 29 == 0) {
          v = (r >> 40) % 2 ? INFINITY : -INFINITY;
        }
      }
      const double a = map ? 0.5235987755982988 : 0.05, sc = map ? 0.9 : 1.02;
      const double cs = std::cos(a) / sc, sn = std::sin(a) / sc;
      const double cx = (sw - 1) / 2.0, cy = (sh - 1) / 2.0;
      const double c[6] = {cs, -sn, cx - cs * cx + sn * cy, sn, cs, cy - sn * cx - cs * cy};
      for (int word : words)
        for (int mode : {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO}) {
          int64_t specBytes = 0, initBytes = 0;
          ASSERT_GE(wp::owniWarpAffineGetSize_L(sw, sh, dw, dh, Elem32f, c, WarpCubic, WarpBackward, word, &specBytes,
                                                &initBytes), 0);
          std::vector<uint8_t> block(specBytes), init(initBytes + 64);
          ASSERT_GE(wp::owniWarpAffineInit_L(WarpCubic, sw, sh, dw, dh, Elem32f, c, WarpBackward, 3, 0, 0.75, word,
                                             value, 0, wp::kTagWarp, block.data(), init.data()),
                    0);
          WarpSpec* s = wp::specIn(block.data());
          if (s->initStatus != 0) continue;
          const Case cs3{word, 0, 0.75, c, sw, sh};
          std::vector<Wyq32f> got(size_t(dw) * dh * 3), want;
          for (size_t i = 0; i < got.size(); ++i) got[i] = Wyq32f(i % 61);
          want = got;
          const int saved = std::fegetround();
          std::fesetround(mode);
          const StatusCode st = CubicFn<Wyq32f, 3>::f(src.at(0, 0), src.step(), got.data(), intptr_t(dw) * 12, 0, 0,
                                                      dw, dh, s, init.data());
          model<Wyq32f, 3>(s, src, cs3, 0, 0, dw, dh, want, dw, &kernelMisses);
          std::fesetround(saved);
          ASSERT_GE(st, 0);
          ++cases;
          for (size_t i = 0; i < got.size(); ++i) {
            // The in-memory rows' pixels formed their weights from the table's known entries, some as
            // subtractions, which round otherwise in the directed modes: those are held to the model in
            // round to nearest only.
            if (mode != FE_TONEAREST && (word & 0xF0) == 0xF0) break;
            uint32_t g, e;
            std::memcpy(&g, &got[i], 4), std::memcpy(&e, &want[i], 4);
            ASSERT_TRUE(std::isnan(want[i]) ? std::isnan(got[i]) : g == e)
                << "width " << dw << " map " << map << " word 0x" << std::hex << word << std::dec << " mode " << mode
                << " pixel " << (i / 3) % dw << "," << (i / 3) / dw << " channel " << i % 3 << ": " << got[i]
                << " vs model " << want[i];
          }
        }
    }
  EXPECT_GT(cases, 100);
}

}  // namespace
