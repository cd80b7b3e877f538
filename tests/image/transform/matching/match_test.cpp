// Template matching: every shape, normalisation and type of both families against a reference from the
// definitions in long double (within a bound from the transform's error), the plan seen through the
// buffer size and through outputs across tile seams, exact cases, the direct method's rules, the argument
// checks and the size overflow, guarded operands and builds agreeing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

typedef long double LD;

struct Img {
  int W, H;
  std::vector<LD> v;
  LD at(int x, int y) const { return x < 0 || y < 0 || x >= W || y >= H ? 0.0L : v[static_cast<size_t>(y) * W + x]; }
};

struct Geo {
  int outW, outH, ox, oy;
};
Geo geometry(int shape, int W, int H, int w, int h) {
  if (shape == ShapeFull) return {W + w - 1, H + h - 1, w - 1, h - 1};
  if (shape == ShapeValid) return {W - w + 1, H - h + 1, 0, 0};
  return {W, H, w / 2, h / 2};
}

// The definitions: corr, E, sum of the window, |T|, m; thresholds 2^-23 and 2^-46 (times N off the valid
// shape); zero denominators give 0 (the distance: dist * 2^23).
std::vector<LD> reference(bool distance, int alg, const Img& S, const Img& T, int scaleFactor) {
  const int shape = alg & 0xFF0000, norm = alg & 0xFF00;
  const Geo g = geometry(shape, S.W, S.H, T.W, T.H);
  const LD N = static_cast<LD>(T.W) * T.H;
  LD tt = 0, ts = 0;
  for (LD t : T.v) tt += t * t, ts += t;
  // The factor 2^scaleFactor as a float: 0 below 2^-149, +inf above 2^127.
  const LD nT = std::sqrt(tt), m = ts / N, s = static_cast<float>(std::ldexp(1.0L, scaleFactor));
  const LD e23 = std::ldexp(1.0L, -23), e46 = std::ldexp(1.0L, -46);
  std::vector<LD> out(static_cast<size_t>(g.outW) * g.outH);
  for (int y = 0; y < g.outH; ++y)
    for (int x = 0; x < g.outW; ++x) {
      LD c = 0, e = 0, sw = 0, cm = 0;
      for (int k = 0; k < T.H; ++k)
        for (int j = 0; j < T.W; ++j) {
          const LD a = S.at(x - g.ox + j, y - g.oy + k), t = T.at(j, k);
          c += a * t, e += a * a, sw += a, cm += a * (t - m);
        }
      LD r;
      if (distance) {
        const LD d = e - 2 * c + tt;
        if (norm == NormNone) {
          r = d;
        } else {
          const LD den = std::sqrt(e >= e23 ? e : 0) * s * (nT > e23 ? nT : e23);
          r = den == 0 ? d / e23 : d / den;
        }
      } else if (norm == NormNone) {
        r = c;
      } else if (norm == NormScaled) {
        const LD den = std::sqrt(e >= e23 ? e : 0) * s * (nT > e23 ? nT : e23);
        r = den == 0 ? 0 : c / den;
      } else {
        const LD G = s * s * std::max(e46, tt - N * m * m);
        const LD epsN = shape == ShapeValid ? e46 : e46 * N;
        LD V = e - sw * sw / N;
        if (V < epsN * G) V = 0;
        const LD den = std::sqrt(V * G);
        r = den == 0 ? 0 : cm / den;
      }
      out[static_cast<size_t>(y) * g.outW + x] = r;
    }
  return out;
}

template <class T>
Img toImg(const std::vector<T>& v, int W, int H) {
  Img m{W, H, {}};
  for (T x : v) m.v.push_back(static_cast<LD>(x));
  return m;
}

template <class T>
std::vector<T> data(int n, uint64_t seed, int range) {
  std::vector<T> v(static_cast<size_t>(n));
  uint64_t x = seed * 0x9E3779B97F4A7C15ull + 1;
  for (T& e : v) {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    e = static_cast<T>(x % static_cast<uint64_t>(range));
    if (sizeof(T) == 4 && static_cast<T>(0.5) != 0) e = static_cast<T>((x % 100000) / 100000.0);
  }
  return v;
}

template <class F>
F pick(bool distance, F cc, F sd) {
  return distance ? sd : cc;
}

using Fn32f = decltype(&wyqiCrossCorrNorm_32f_C1R);
using Fn16u = decltype(&wyqiCrossCorrNorm_16u32f_C1R);
using Fn8u32f = decltype(&wyqiCrossCorrNorm_8u32f_C1R);
using Fn8u = decltype(&wyqiCrossCorrNorm_8u_C1RSfs);
using Query = decltype(&wyqiCrossCorrNormGetBufferSize);

struct Result {
  std::vector<float> f;
  std::vector<Wyq8u> b;
  StatusCode st;
};

// One call through the guarded memory of the test: source and template against guard pages with tight
// steps, the destination in a sentinel image, the buffer of exactly the queried size at an offset.
template <class T>
Result call(bool distance, int alg, const std::vector<T>& src, int W, int H, const std::vector<T>& tpl, int w, int h,
         bool out8u, int scaleFactor, int offset = 0) {
  const Geo g = geometry(alg & 0xFF0000, W, H, w, h);
  int32_t size = -1;
  Query q = pick(distance, wyqiCrossCorrNormGetBufferSize, wyqiSqrDistanceNormGetBufferSize);
  EXPECT_EQ(q({W, H}, {w, h}, alg, &size), StatusOk);
  GuardedImage<T> s(W, H, W * sizeof(T), Guard::After), t(w, h, w * sizeof(T), Guard::After);
  for (int y = 0; y < H; ++y) std::memcpy(s.row(y), &src[static_cast<size_t>(y) * W], W * sizeof(T));
  for (int y = 0; y < h; ++y) std::memcpy(t.row(y), &tpl[static_cast<size_t>(y) * w], w * sizeof(T));
  // Offset 0: exactly the queried bytes, ending at a guard page; otherwise at that offset from 64 bytes.
  GuardedBuffer<Wyq8u> guarded(static_cast<size_t>(size), Guard::After);
  std::vector<Wyq8u> buf(offset ? static_cast<size_t>(size) + 128 : 0);
  Wyq8u* b = offset ? buf.data() + ((64 - reinterpret_cast<uintptr_t>(buf.data()) % 64) % 64) + offset
                    : guarded.data();
  Result r;
  if (out8u) {
    SentinelImage<Wyq8u> d(g.outW, g.outH, 5);
    r.st = pick(distance, wyqiCrossCorrNorm_8u_C1RSfs, wyqiSqrDistanceNorm_8u_C1RSfs)(
        reinterpret_cast<const Wyq8u*>(s.data()), s.step(), {W, H}, reinterpret_cast<const Wyq8u*>(t.data()),
        t.step(), {w, h}, d.data(), static_cast<int32_t>(d.step()), scaleFactor, alg, b);
    EXPECT_TRUE(d.intact());
    for (int y = 0; y < g.outH; ++y)
      for (int x = 0; x < g.outW; ++x) r.b.push_back(d.data()[y * d.step() + x]);
  } else {
    SentinelImage<Wyq32f> d(g.outW, g.outH, 12);
    const int32_t ds = static_cast<int32_t>(d.step());
    if constexpr (sizeof(T) == 4)
      r.st = pick(distance, wyqiCrossCorrNorm_32f_C1R, wyqiSqrDistanceNorm_32f_C1R)(s.data(), s.step(), {W, H},
                                                                                   t.data(), t.step(), {w, h},
                                                                                   d.data(), ds, alg, b);
    else if constexpr (sizeof(T) == 2)
      r.st = pick(distance, wyqiCrossCorrNorm_16u32f_C1R, wyqiSqrDistanceNorm_16u32f_C1R)(
          s.data(), s.step(), {W, H}, t.data(), t.step(), {w, h}, d.data(), ds, alg, b);
    else
      r.st = pick(distance, wyqiCrossCorrNorm_8u32f_C1R, wyqiSqrDistanceNorm_8u32f_C1R)(
          s.data(), s.step(), {W, H}, t.data(), t.step(), {w, h}, d.data(), ds, alg, b);
    EXPECT_TRUE(d.intact());
    for (int y = 0; y < g.outH; ++y)
      for (int x = 0; x < g.outW; ++x)
        r.f.push_back(reinterpret_cast<const float*>(reinterpret_cast<const uint8_t*>(d.data()) + y * ds)[x]);
  }
  return r;
}

// Float results within the transform's error: relative to the magnitudes the sums are made of.
template <class T>
void checkAgainstReference(bool distance, int alg, int W, int H, int w, int h, int range, uint64_t seed) {
  const std::vector<T> src = data<T>(W * H, seed, range), tpl = data<T>(w * h, seed + 7, range);
  const Img S = toImg(src, W, H), Tm = toImg(tpl, w, h);
  const std::vector<LD> want = reference(distance, alg, S, Tm, 0);
  const Result got = call(distance, alg, src, W, H, tpl, w, h, false, 0);
  ASSERT_EQ(got.st, StatusOk);
  LD mS = 0, mT = 0;
  for (LD v : S.v) mS = std::max(mS, std::fabs(v));
  for (LD v : Tm.v) mT = std::max(mT, std::fabs(v));
  const int norm = alg & 0xFF00;
  // The correlation's error: a few units of 2^-24 times log2 of the transform size times N * max|S| * max|T|.
  const LD corrErr = 64 * std::ldexp(1.0L, -24) * static_cast<LD>(w * h) * mS * mT * 2;
  for (size_t i = 0; i < want.size(); ++i) {
    LD tol;
    if (norm == NormNone) tol = distance ? 3 * corrErr : corrErr;
    else tol = distance ? 1e-2L * (1 + std::fabs(want[i])) : 2e-3L;
    ASSERT_NEAR(static_cast<double>(got.f[i]), static_cast<double>(want[i]), static_cast<double>(tol))
        << (distance ? "distance" : "correlation") << " alg " << std::hex << alg << std::dec << " " << W << "x" << H
        << " with " << w << "x" << h << " at " << i;
  }
}

const int kShapes[] = {ShapeFull, ShapeValid, ShapeSame};

TEST(TemplateMatching, EveryShapeNormalisationAndTypeAgainstTheDefinitions) {
  struct Size {
    int W, H, w, h;
  };
  // One block (the Full window forms), tile seams in both directions, a template as large as the source.
  const Size sizes[] = {{10, 10, 5, 5}, {70, 40, 9, 5}, {12, 9, 12, 9}, {33, 6, 1, 1}};
  uint64_t seed = 1;
  for (bool distance : {false, true})
    for (int shape : kShapes)
      for (int norm : {0, 0x100, 0x200}) {
        if (distance && norm == NormLevel) continue;
        const int alg = shape | norm | AlgFFT;
        for (const Size& z : sizes) {
          if (norm == NormLevel && z.w * z.h == 1) continue;  // V = 0: covered by the exact cases
          checkAgainstReference<Wyq32f>(distance, alg, z.W, z.H, z.w, z.h, 0, seed++);
          checkAgainstReference<Wyq16u>(distance, alg, z.W, z.H, z.w, z.h, 65536, seed++);
          checkAgainstReference<Wyq8u>(distance, alg, z.W, z.H, z.w, z.h, 256, seed++);
        }
      }
}

// 8u results: the normalised forms through the denominator's 2^scaleFactor, NormNone through the
// conversion's scale factor; rounding to nearest, saturation. The data keep the values off .5 by more
// than the transform error, otherwise a one-unit difference is allowed.
TEST(TemplateMatching, EightBitResultsRoundAndSaturate) {
  const int W = 40, H = 30, w = 6, h = 4;
  const std::vector<Wyq8u> src = data<Wyq8u>(W * H, 3, 256), tpl = data<Wyq8u>(w * h, 4, 256);
  const Img S = toImg(src, W, H), T = toImg(tpl, w, h);
  struct Case {
    bool distance;
    int alg, sf;
  };
  const Case cases[] = {{false, NormNone, 0},           {false, NormNone, 8},           {false, NormNone, 14},
                        {false, NormScaled, -7},        {false, NormLevel | AlgFFT, -7}, {true, NormNone, 10},
                        {true, NormScaled | ShapeValid, -6}, {false, NormScaled | ShapeSame, -200}};
  for (const Case& c : cases) {
    const std::vector<LD> want = reference(c.distance, c.alg, S, T, c.sf);
    const Result got = call(c.distance, c.alg, src, W, H, tpl, w, h, true, c.sf);
    ASSERT_EQ(got.st, StatusOk);
    for (size_t i = 0; i < want.size(); ++i) {
      LD v = (c.alg & 0xFF00) == NormNone ? want[i] * std::ldexp(1.0L, -c.sf) : want[i];
      v = v < 0 ? 0 : v > 255 ? 255 : v;
      const LD near = std::nearbyint(v);
      const bool clear = std::fabs(std::fabs(v - std::floor(v)) - 0.5L) > 0.01L;
      if (clear)
        ASSERT_EQ(got.b[i], static_cast<int>(near)) << "alg " << c.alg << " sf " << c.sf << " at " << i << " " << (double)v;
      else
        ASSERT_NEAR(got.b[i], static_cast<double>(v), 1.0) << "alg " << c.alg << " at " << i;
    }
  }
}

TEST(TemplateMatching, ExactCases) {
  // A 1 x 1 template with ShapeSame: S * T(0, 0) exactly.
  {
    const std::vector<Wyq32f> src = data<Wyq32f>(37 * 5, 9, 0), tpl = {0.375f};
    const Result r = call(false, ShapeSame, src, 37, 5, tpl, 1, 1, false, 0);
    for (size_t i = 0; i < src.size(); ++i) ASSERT_NEAR(r.f[i], src[i] * 0.375f, 1e-6) << i;
  }
  // ShapeSame with a 4 x 4 template of one non-zero pixel at (2, 2): output (x, y) is S(x, y).
  {
    const int W = 23, H = 19;
    std::vector<Wyq32f> src(W * H), tpl(16, 0.0f);
    for (int i = 0; i < W * H; ++i) src[i] = static_cast<float>(i % 61);
    tpl[2 * 4 + 2] = 1.0f;
    const Result r = call(false, ShapeSame, src, W, H, tpl, 4, 4, false, 0);
    for (int i = 0; i < W * H; ++i) ASSERT_NEAR(r.f[i], src[i], 1e-3) << i;
  }
  // A window of zeros: the correlation forms give 0; the scaled distance ||T||^2 * 2^23 (255 in 8u).
  {
    const int W = 20, H = 12, w = 3, h = 2;
    std::vector<Wyq8u> src(W * H, 0), tpl = {1, 2, 3, 4, 5, 6};
    for (int alg : {NormScaled | ShapeValid, NormLevel | ShapeValid | AlgFFT, NormLevel | ShapeValid}) {
      const Result r = call(false, alg, src, W, H, tpl, w, h, false, 0);
      for (float v : r.f) ASSERT_EQ(v, 0.0f) << alg;
    }
    const Result d = call(true, NormScaled | ShapeValid, src, W, H, tpl, w, h, false, 0);
    for (float v : d.f) ASSERT_NEAR(v, 91.0 * 8388608.0, 91.0 * 8388608.0 * 1e-5);
    const Result d8 = call(true, NormScaled | ShapeValid, src, W, H, tpl, w, h, true, 0);
    for (Wyq8u v : d8.b) ASSERT_EQ(v, 255);
  }
  // A zero template: correlations 0; the scaled distance sqrt(E') * 2^23 where E' > 0.
  {
    const int W = 16, H = 8, w = 3, h = 3;
    const std::vector<Wyq8u> src = data<Wyq8u>(W * H, 11, 200);
    const std::vector<Wyq8u> tpl(9, 0);
    for (int alg : {0, 0x100, 0x200 | AlgFFT}) {
      const Result r = call(false, alg | ShapeValid, src, W, H, tpl, w, h, false, 0);
      for (float v : r.f) ASSERT_NEAR(v, 0.0f, 1e-6) << alg;
    }
    const Img S = toImg(src, W, H);
    const Result d = call(true, NormScaled | ShapeValid, src, W, H, tpl, w, h, false, 0);
    for (int y = 0; y + h <= H; ++y)
      for (int x = 0; x + w <= W; ++x) {
        LD e = 0;
        for (int k = 0; k < h; ++k)
          for (int j = 0; j < w; ++j) e += S.at(x + j, y + k) * S.at(x + j, y + k);
        const LD want = e == 0 ? 0 : std::sqrt(e) * 8388608.0L;
        ASSERT_NEAR(d.f[y * (W - w + 1) + x], static_cast<double>(want), static_cast<double>(want * 1e-5L));
      }
  }
  // A constant template with NormLevel: 0 up to rounding, on both methods.
  {
    const int W = 30, H = 10;
    const std::vector<Wyq32f> src = data<Wyq32f>(W * H, 12, 0), tpl(5 * 3, 0.25f);
    for (int alg : {NormLevel | ShapeValid, NormLevel | ShapeValid | AlgFFT, NormLevel | ShapeFull}) {
      const Result r = call(false, alg, src, W, H, tpl, 5, 3, false, 0);
      // The direct method's numerator keeps its float rounding and d is clamped to 2^-11.5, so its
      // results are small rather than tiny.
      const double tol = (alg & AlgFFT) || (alg & 0xFF0000) != ShapeValid ? 1e-3 : 1e-2;
      for (float v : r.f) ASSERT_NEAR(v, 0.0f, tol) << alg;
    }
  }
}

// The total the plan implies: the FFT query's sizes, the work area raised for the running rows, the
// denominator image, the two work images and 64 bytes of alignment slack.
int64_t planned(int ox, int oy, int64_t tw, int64_t th, int rowsPer, bool den) {
  int32_t spec, init, work;
  EXPECT_EQ(wyqiFFTGetSize_R_32f(ox, oy, 2, HintNone, &spec, &init, &work), StatusOk);
  auto r64 = [](int64_t n) { return (n + 63) & ~int64_t{63}; };
  const int64_t wk = std::max<int64_t>(work, rowsPer * tw);
  return spec + init + wk + (den ? r64(4 * tw * th) : 0) + 2 * r64(4 << (ox + oy)) + 64;
}

TEST(TemplateMatching, PlanThroughTheBufferSize) {
  struct Case {
    bool distance;
    int W, H, w, h, alg;
    int ox, oy, tw, th, rowsPer;
    bool den;
  };
  const Case cases[] = {
      {false, 10, 10, 5, 5, ShapeFull | NormScaled, 4, 4, 14, 14, 8, true},     // 16 x 16, one tile
      {false, 100, 100, 100, 100, ShapeValid | NormLevel, 7, 7, 29, 29, 16, true},  // 128, not 256
      {true, 100, 100, 100, 100, ShapeValid | NormNone, 8, 8, 157, 157, 8, true},   // the distance: 256
      {false, 300, 200, 20, 10, ShapeFull | NormNone, 7, 6, 109, 55, 0, false},
      {false, 300, 200, 20, 10, ShapeValid | NormLevel, 7, 6, 109, 55, 16, true},
      {false, 100, 100, 40, 40, ShapeFull | NormScaled, 7, 7, 89, 89, 8, true},
  };
  for (const Case& c : cases) {
    int32_t size = -1;
    Query q = pick(c.distance, wyqiCrossCorrNormGetBufferSize, wyqiSqrDistanceNormGetBufferSize);
    ASSERT_EQ(q({c.W, c.H}, {c.w, c.h}, c.alg, &size), StatusOk);
    EXPECT_EQ(size, planned(c.ox, c.oy, c.tw, c.th, c.rowsPer, c.den)) << c.W << "x" << c.H << " " << c.w;
    // Bits 24-31 and the algorithm field change nothing.
    int32_t other = -1;
    ASSERT_EQ(q({c.W, c.H}, {c.w, c.h}, c.alg | AlgFFT | 0x7F000000, &other), StatusOk);
    EXPECT_EQ(other, size);
  }
}

// Tiles across seams: 300 x 200 with 20 x 10 (three tiles per row in four rows; valid 281 x 191) and
// 100 x 100 with 40 x 40 full (tiles 89 and 50), against the reference.
TEST(TemplateMatching, TileSeams) {
  checkAgainstReference<Wyq8u>(false, ShapeFull | NormScaled, 300, 200, 20, 10, 256, 31);
  checkAgainstReference<Wyq8u>(true, ShapeValid | NormNone, 300, 200, 20, 10, 256, 32);
  checkAgainstReference<Wyq32f>(false, ShapeFull | NormLevel, 100, 100, 40, 40, 0, 33);
}

// The direct method: taken for NormLevel, the valid shape and narrow outputs unless AlgFFT; its 8u form
// rounds half up and tests eps alone.
TEST(TemplateMatching, DirectMethod) {
  // Perfect and inverted matches with scale factor -7: 128 and 0.
  {
    const int W = 12, H = 9, w = 5, h = 4;
    std::vector<Wyq8u> src = data<Wyq8u>(W * H, 40, 256), tpl(w * h), inv(w * h);
    for (int k = 0; k < h; ++k)
      for (int j = 0; j < w; ++j) {
        tpl[k * w + j] = src[(k + 2) * W + j + 3];
        inv[k * w + j] = static_cast<Wyq8u>(255 - tpl[k * w + j]);
      }
    const Result r = call(false, NormLevel | ShapeValid, src, W, H, tpl, w, h, true, -7);
    EXPECT_EQ(r.b[2 * (W - w + 1) + 3], 128);
    const Result ri = call(false, NormLevel | ShapeValid, src, W, H, inv, w, h, true, -7);
    EXPECT_EQ(ri.b[2 * (W - w + 1) + 3], 0);
  }
  // Both methods agree within rounding on both sides of the selection rule, and w * h = 32511 of 255s
  // keeps the integer sums exact (a constant window: every result 0).
  struct Case {
    int W, H, w, h;
  };
  const Case cases[] = {{5, 4, 5, 3}, {30, 5, 4, 3}, {31, 6, 4, 3}, {60, 5, 17, 3}, {63, 5, 11, 2}, {54, 4, 10, 3}};
  uint64_t seed = 50;
  for (const Case& c : cases) {
    const std::vector<Wyq8u> src = data<Wyq8u>(c.W * c.H, seed++, 256), tpl = data<Wyq8u>(c.w * c.h, seed++, 256);
    const Result d = call(false, NormLevel | ShapeValid, src, c.W, c.H, tpl, c.w, c.h, false, 0);
    const Result f = call(false, NormLevel | ShapeValid | AlgFFT, src, c.W, c.H, tpl, c.w, c.h, false, 0);
    for (size_t i = 0; i < d.f.size(); ++i) ASSERT_NEAR(d.f[i], f.f[i], 1e-3) << c.W << " " << i;
  }
  {
    const int w = 3251, h = 10, W = w + 2, H = h + 1;
    const std::vector<Wyq8u> src(W * H, 255);
    const std::vector<Wyq8u> tpl = data<Wyq8u>(w * h, 77, 256);
    const Result r = call(false, NormLevel | ShapeValid, src, W, H, tpl, w, h, false, 0);
    for (float v : r.f) ASSERT_NEAR(v, 0.0f, 1e-3);
  }
}

// A scalar model of the direct method: float sums (32f) or exact integer sums (8u) in the method's orders,
// the normalisation in long double; the 8u form rounds half up and clears where eps > v.
template <class T, class D>
std::vector<D> directModel(const std::vector<T>& S, int W, int H, const std::vector<T>& Tp, int w, int h, float scale) {
  typedef typename std::conditional<sizeof(T) == 4, float, int64_t>::type A;
  auto sq = [](T a) { return static_cast<A>(static_cast<A>(a) * static_cast<A>(a)); };
  const int n = W - w + 1, outH = H - h + 1;
  A ts = 0, tq = 0;
  for (int i = 0; i < w * h; ++i) ts = ts + static_cast<A>(Tp[i]), tq = tq + sq(Tp[i]);
  const double c = 1.0 / (static_cast<double>(w) * h);
  const float m = static_cast<float>(static_cast<double>(ts) * c);
  double var = static_cast<double>(tq) - static_cast<double>(ts) * static_cast<double>(ts) * c;
  float d = static_cast<float>(std::sqrt(var > 0 ? var : 0.0));
  const float eps = 1.1920928955078125e-07f, invN = 1.0f / static_cast<float>(w * h);
  if (d * d < eps) d = static_cast<float>(std::sqrt(static_cast<double>(eps)));
  std::vector<A> sw(n, 0), qw(n, 0);
  auto at = [&](int x, int y) { return S[static_cast<size_t>(y) * W + x]; };
  auto direct = [&](int x) {
    A a = 0, q = 0;
    for (int k = 0; k < h; ++k)
      for (int j = 0; j < w; ++j) a = a + static_cast<A>(at(x + j, k)), q = q + sq(at(x + j, k));
    sw[x] = a, qw[x] = q;
  };
  for (int x = 0; x < (n < 8 ? n : 4); ++x) direct(x);
  if (n >= 8) {
    for (int x = 4; x < n; ++x) {
      A a = 0, q = 0;
      for (int k = 0; k < h; ++k)
        a = a + (static_cast<A>(at(x - 1 + w, k)) - static_cast<A>(at(x - 1, k))),
        q = q + (sq(at(x - 1 + w, k)) - sq(at(x - 1, k)));
      sw[x] = a, qw[x] = q;
    }
    for (int x = 4; x < n; ++x) sw[x] = sw[x - 1] + sw[x], qw[x] = qw[x - 1] + qw[x];
  }
  std::vector<D> out;
  for (int y = 0; y < outH; ++y) {
    if (y > 0)
      for (int j = 0; j < w; ++j)
        for (int x = 0; x < n; ++x) {
          const T a = at(x + j, y - 1 + h), b = at(x + j, y - 1);
          sw[x] = sw[x] + (static_cast<A>(a) - static_cast<A>(b));
          qw[x] = qw[x] + (sq(a) - sq(b));
        }
    for (int x = 0; x < n; ++x) {
      A cw = 0;
      for (int k = 0; k < h; ++k)
        for (int j = 0; j < w; ++j) cw = cw + static_cast<A>(static_cast<A>(at(x + j, y + k)) * static_cast<A>(Tp[k * w + j]));
      const LD C = static_cast<float>(cw), Sv = static_cast<float>(sw[x]), Q = static_cast<float>(qw[x]);
      const float v = static_cast<float>(Q - Sv * Sv * invN), num = static_cast<float>(C - Sv * m);
      if constexpr (sizeof(D) == 4) {
        out.push_back(eps * d > v ? 0.0f
                                  : static_cast<float>(num / (static_cast<LD>(static_cast<float>(std::sqrt(static_cast<double>(v)))) * d)));
      } else {
        if (eps > v) {
          out.push_back(0);
          continue;
        }
        const float rs = static_cast<float>(std::sqrt(static_cast<double>(v))) * scale;
        const float a = static_cast<float>(num / (static_cast<LD>(rs) * d));
        out.push_back(a < 0 ? 0 : a > 255 ? 255 : static_cast<D>(static_cast<int>(static_cast<double>(a) + 0.5)));
      }
    }
  }
  return out;
}

TEST(TemplateMatching, DirectMethodBitForBit) {
  struct Case {
    int W, H, w, h;
  };
  // outWidth 1, 27, 28 (w <= 10), 44 (W <= 44 with a wide template), 64 (w <= 10), 5 (no running sums).
  const Case cases[] = {{9, 6, 9, 3}, {33, 5, 7, 3}, {37, 4, 10, 2}, {44, 3, 1, 2}, {70, 4, 7, 3}, {8, 5, 4, 4}};
  uint64_t seed = 200;
  for (const Case& c : cases) {
    const std::vector<Wyq32f> f = data<Wyq32f>(c.W * c.H, seed++, 0), ft = data<Wyq32f>(c.w * c.h, seed++, 0);
    const Result r = call(false, NormLevel | ShapeValid, f, c.W, c.H, ft, c.w, c.h, false, 0);
    const std::vector<float> want = directModel<Wyq32f, float>(f, c.W, c.H, ft, c.w, c.h, 1.0f);
    ASSERT_EQ(std::memcmp(r.f.data(), want.data(), 4 * want.size()), 0) << "32f " << c.W;
    const std::vector<Wyq8u> b = data<Wyq8u>(c.W * c.H, seed++, 256), bt = data<Wyq8u>(c.w * c.h, seed++, 256);
    const Result r8 = call(false, NormLevel | ShapeValid, b, c.W, c.H, bt, c.w, c.h, false, 0);
    const std::vector<float> want8 = directModel<Wyq8u, float>(b, c.W, c.H, bt, c.w, c.h, 1.0f);
    ASSERT_EQ(std::memcmp(r8.f.data(), want8.data(), 4 * want8.size()), 0) << "8u32f " << c.W;
    for (int sf : {-8, -7, 0}) {
      const Result rb = call(false, NormLevel | ShapeValid, b, c.W, c.H, bt, c.w, c.h, true, sf);
      const std::vector<Wyq8u> wantb = directModel<Wyq8u, Wyq8u>(b, c.W, c.H, bt, c.w, c.h, std::ldexp(1.0f, sf));
      ASSERT_EQ(rb.b, wantb) << "8u " << c.W << " sf " << sf;
    }
  }
}

TEST(TemplateMatching, ArgumentChecksInOrder) {
  std::vector<Wyq32f> img(64, 1.0f), out(256);
  std::vector<Wyq8u> buf(1 << 16);
  const Size2D s8 = {8, 8}, t4 = {4, 4};
  auto cc = [&](const Wyq32f* a, Size2D sa, const Wyq32f* t, Size2D st, Wyq32f* d, int step, int alg, Wyq8u* b) {
    return wyqiCrossCorrNorm_32f_C1R(a, step, sa, t, step, st, d, step, alg, b);
  };
  EXPECT_EQ(cc(nullptr, s8, img.data(), t4, out.data(), 32, 0, nullptr), ErrNullPointer);
  EXPECT_EQ(cc(img.data(), s8, nullptr, t4, out.data(), 32, 3, buf.data()), ErrNullPointer);
  EXPECT_EQ(cc(img.data(), {3, 8}, img.data(), t4, out.data(), 0, 3, nullptr), ErrSize);
  EXPECT_EQ(cc(img.data(), s8, img.data(), {4, 9}, out.data(), 0, 3, nullptr), ErrSize);
  EXPECT_EQ(cc(img.data(), s8, img.data(), {0, 4}, out.data(), 0, 3, nullptr), ErrSize);
  EXPECT_EQ(cc(img.data(), s8, img.data(), t4, out.data(), 0, 3, nullptr), ErrStep);
  EXPECT_EQ(cc(img.data(), s8, img.data(), t4, out.data(), 32, 3, nullptr), ErrNullPointer);
  for (int alg : {3, 0x300, 0x30000, 0x1FF, 0x10300})
    EXPECT_EQ(cc(img.data(), s8, img.data(), t4, out.data(), 32, alg, buf.data()), ErrAlgorithm) << alg;
  EXPECT_EQ(wyqiSqrDistanceNorm_32f_C1R(img.data(), 32, s8, img.data(), 32, t4, out.data(), 32, NormLevel,
                                        buf.data()),
            ErrAlgorithm);
  int32_t size = 7;
  EXPECT_EQ(wyqiCrossCorrNormGetBufferSize(s8, t4, 0, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiCrossCorrNormGetBufferSize({3, 8}, t4, 3, &size), ErrSize);
  EXPECT_EQ(wyqiCrossCorrNormGetBufferSize(s8, t4, 0x300, &size), ErrAlgorithm);
  EXPECT_EQ(wyqiSqrDistanceNormGetBufferSize(s8, t4, NormLevel, &size), ErrAlgorithm);
  EXPECT_EQ(size, 7);
  // Bits 24-31 are ignored by the processing functions too.
  std::vector<Wyq32f> a(64), b(64);
  EXPECT_EQ(cc(img.data(), s8, img.data(), t4, a.data(), 32, NormScaled | ShapeValid | 0x55000000, buf.data()), StatusOk);
  EXPECT_EQ(cc(img.data(), s8, img.data(), t4, b.data(), 32, NormScaled | ShapeValid, buf.data()), StatusOk);
  EXPECT_EQ(std::memcmp(a.data(), b.data(), sizeof(float) * 25), 0);
}

// Templates whose plan passes 2^31 - 1 bytes: ErrSizeOverflow with 0 written from both queries, and from
// the processing functions before anything is written (a one-byte buffer stands for the caller's).
TEST(TemplateMatching, SizeOverflow) {
  struct Case {
    Size2D src, tpl;
  };
  const Case cases[] = {{{16384, 16384}, {8193, 8193}}, {{20000, 9000}, {9000, 9000}}, {{16386, 4100}, {8193, 4100}}};
  for (const Case& c : cases) {
    for (Query q : {wyqiCrossCorrNormGetBufferSize, wyqiSqrDistanceNormGetBufferSize}) {
      int32_t size = 5;
      EXPECT_EQ(q(c.src, c.tpl, ShapeValid | NormScaled, &size), ErrSizeOverflow);
      EXPECT_EQ(size, 0);
    }
    Wyq8u one[1] = {0x5A};
    Wyq32f dst[1] = {1.5f};
    const Wyq32f* p = reinterpret_cast<const Wyq32f*>(16);  // never read: the check comes first
    EXPECT_EQ(wyqiCrossCorrNorm_32f_C1R(p, 1 << 30, c.src, p, 1 << 30, c.tpl, dst, 4, ShapeValid, one),
              ErrSizeOverflow);
    EXPECT_EQ(wyqiSqrDistanceNorm_32f_C1R(p, 1 << 30, c.src, p, 1 << 30, c.tpl, dst, 4, ShapeValid, one),
              ErrSizeOverflow);
    EXPECT_EQ(one[0], 0x5A);
    EXPECT_EQ(dst[0], 1.5f);
  }
}

TEST(TemplateMatching, BufferOffsetsGiveOneResult) {
  const int W = 45, H = 21, w = 7, h = 5;
  const std::vector<Wyq8u> src = data<Wyq8u>(W * H, 90, 256), tpl = data<Wyq8u>(w * h, 91, 256);
  const Result first = call(false, NormLevel | ShapeFull, src, W, H, tpl, w, h, false, 0, 0);
  for (int off = 1; off < 64; off += 3) {
    const Result r = call(false, NormLevel | ShapeFull, src, W, H, tpl, w, h, false, 0, off);
    ASSERT_EQ(std::memcmp(r.f.data(), first.f.data(), 4 * r.f.size()), 0) << off;
  }
}

TEST(TemplateMatching, BuildsAgree) {
  const int W = 50, H = 33, w = 9, h = 6;
  const std::vector<Wyq32f> src = data<Wyq32f>(W * H, 70, 0), tpl = data<Wyq32f>(w * h, 71, 0);
  const std::vector<Wyq8u> s8 = data<Wyq8u>(W * H, 72, 256), t8 = data<Wyq8u>(w * h, 73, 256);
  std::vector<Wyq8u> buf(1 << 20);
  for (int alg : {ShapeFull | NormLevel, ShapeValid | NormLevel, ShapeSame | NormScaled, ShapeValid | NormNone}) {
    const Geo g = geometry(alg & 0xFF0000, W, H, w, h);
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqiCrossCorrNorm_32f_C1R", g.outW * g.outH, [&](Fn32f fn, float* out) {
      return fn(src.data(), 4 * W, {W, H}, tpl.data(), 4 * w, {w, h}, out, 4 * g.outW, alg, buf.data());
    }));
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqiCrossCorrNorm_8u_C1RSfs", g.outW * g.outH, [&](Fn8u fn, Wyq8u* out) {
      return fn(s8.data(), W, {W, H}, t8.data(), w, {w, h}, out, g.outW, -6, alg, buf.data());
    }));
    if ((alg & 0xFF00) != NormLevel)
      EXPECT_TRUE(buildsAgree("wyqimage", "wyqiSqrDistanceNorm_8u32f_C1R", g.outW * g.outH,
                              [&](Fn8u32f fn, float* out) {
                                return fn(s8.data(), W, {W, H}, t8.data(), w, {w, h}, out, 4 * g.outW, alg,
                                          buf.data());
                              }));
  }
}

}  // namespace
