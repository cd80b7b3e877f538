// Remap through coordinate maps: every type, layout and kind, plain and smooth, against the reference of
// remap_ref.h bit for bit over a table of points around several rectangles and over rotation-and-scale
// maps; the documented values; the entry's checks in order, the downgrade and the clip; reads against
// guard pages, sentinel destinations, unaligned rows; sources past 2^24 pixels; agreement of the builds.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "image/remap/remap_ref.h"
#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;
using namespace wyq::test::remap;

namespace {

constexpr int kSmooth = RemapSmoothEdge;

template <class T>
using RemapFnT = StatusCode (*)(const T*, Size2D, int32_t, Rect2D, const MapT<T>*, int32_t, const MapT<T>*, int32_t,
                                T*, int32_t, Size2D, int32_t);

template <class T>
RemapFnT<T> remapOf(int layout);
#define WYQ_REMAP_OF(T, W)                                                                             \
  template <>                                                                                          \
  RemapFnT<T> remapOf<T>(int layout) {                                                                 \
    const RemapFnT<T> f[4] = {wyqiRemap_##W##_C1R, wyqiRemap_##W##_C3R, wyqiRemap_##W##_C4R, wyqiRemap_##W##_AC4R}; \
    return f[layout];                                                                                  \
  }
WYQ_REMAP_OF(uint8_t, 8u)
WYQ_REMAP_OF(uint16_t, 16u)
WYQ_REMAP_OF(int16_t, 16s)
WYQ_REMAP_OF(float, 32f)
WYQ_REMAP_OF(double, 64f)
#undef WYQ_REMAP_OF

constexpr int kElems[4] = {1, 3, 4, 4}, kChans[4] = {1, 3, 4, 3};
const int kKinds[5] = {kNearest, kLinear, kCubic, kCatmullRom, kLanczos};

// The window table the Lanczos rows sample, formed as the library's generator forms it: L(i/100) as a
// product of two double sincs rounded to float, the zeros at 1 and 2 as −0 (the kernel tests hold the
// library's table within 1e-7 of the exact window).
const float* lanczosTable() {
  static float t[304];
  static bool done = false;
  if (!done) {
    auto sinc = [](double x) { return x == 0 ? 1.0 : std::sin(M_PI * x) / (M_PI * x); };
    for (int i = 0; i < 304; ++i) {
      const double x = i / 100.0;
      t[i] = i >= 300 ? 0.0f : i > 0 && i % 100 == 0 ? -0.0f : float(sinc(x) * sinc(x / 3));
    }
    done = true;
  }
  return t;
}

// The kind the entry runs on a source of w x h pixels.
int downgraded(int kind, int w, int h) {
  if (w < 6 || h < 6) {
    if (kind == kLanczos) kind = kCubic;
    if (w < 4 || h < 4) {
      if (kind == kCubic || kind == kCatmullRom) kind = kLinear;
      if (w == 1 || h == 1) kind = kNearest;
    }
  }
  return kind;
}

// Random bytes, then `rows` rows of `count` elements `step` bytes apart from byte `offset` (rows may start
// at any byte; float values stay finite).
template <class T>
void fillSource(std::vector<uint8_t>& buf, uint64_t seed, int offset, int count, int rows, int step) {
  fillRandom(buf.data(), buf.size(), seed);
  std::vector<T> v(count);
  for (int r = 0; r < rows; ++r) {
    if constexpr (std::is_floating_point_v<T>)
      fillUniform(v.data(), count, seed + r, T(-100), T(300));
    else
      fillRandom(v.data(), count, seed + r);
    std::memcpy(buf.data() + offset + size_t(r) * step, v.data(), count * sizeof(T));
  }
}

// One call through the library and through the reference on the same random destination; compares every
// byte of the destination rows (AC4 alpha and skipped pixels included). Maps are given as per-point
// vectors of dw x dh; rows of the source, maps and destination start at the byte offsets given.
template <class T>
::testing::AssertionResult runCase(int layout, int interp, int sw, int sh, Rect2D roi, int dw, int dh,
                                   const std::vector<MapT<T>>& xs, const std::vector<MapT<T>>& ys, uint64_t seed,
                                   int offset = 0) {
  using M = MapT<T>;
  const int E = kElems[layout], C = kChans[layout];
  const int srcStep = sw * E * sizeof(T) + 5, dstStep = dw * E * sizeof(T) + 3, mapStep = dw * sizeof(M) + 1;
  std::vector<uint8_t> src(size_t(srcStep) * sh + 64), xm(size_t(mapStep) * dh + 64), ym(xm.size());
  std::vector<uint8_t> dst(size_t(dstStep) * dh + 64), want;
  fillSource<T>(src, seed, offset, sw * E, sh, srcStep);
  fillSource<T>(dst, seed + 100, offset, dw * E, dh, dstStep);
  for (int r = 0; r < dh; ++r) {
    std::memcpy(xm.data() + offset + size_t(r) * mapStep, &xs[size_t(r) * dw], dw * sizeof(M));
    std::memcpy(ym.data() + offset + size_t(r) * mapStep, &ys[size_t(r) * dw], dw * sizeof(M));
  }
  want = dst;
  const StatusCode st = remapOf<T>(layout)(
      reinterpret_cast<const T*>(src.data() + offset), {sw, sh}, srcStep, roi,
      reinterpret_cast<const M*>(xm.data() + offset), mapStep, reinterpret_cast<const M*>(ym.data() + offset), mapStep,
      reinterpret_cast<T*>(dst.data() + offset), dstStep, {dw, dh}, interp);
  if (st != StatusOk) return ::testing::AssertionFailure() << "status " << st;
  const Box b{roi.x, roi.y, roi.x + std::min(roi.width, sw - roi.x) - 1, roi.y + std::min(roi.height, sh - roi.y) - 1,
              sw - 1, sh - 1};
  const Src<T> s{src.data() + offset, srcStep, E};
  const int kind = downgraded(interp & 0x7FFFFFFF, sw, sh);
  for (int r = 0; r < dh; ++r)
    for (int j = 0; j < dw; ++j) {
      T px[4];
      uint8_t* at = want.data() + offset + size_t(r) * dstStep + size_t(j) * E * sizeof(T);
      std::memcpy(px, at, C * sizeof(T));
      refPoint<T>(kind, (interp & kSmooth) != 0, s, lanczosTable(), xs[size_t(r) * dw + j], ys[size_t(r) * dw + j], b, px, C);
      std::memcpy(at, px, C * sizeof(T));
    }
  // The 64f Lanczos weights take the library's sine, which may differ from the C library's in the last
  // bit: those values agree within 1e-13 relative, every other byte exactly.
  if (std::is_same_v<T, double> && kind == kLanczos) {
    for (size_t e = 0; e < size_t(dw) * E * dh; ++e) {
      const size_t i = offset + (e / (dw * E)) * dstStep + (e % (dw * E)) * 8;
      double g, w;
      std::memcpy(&g, &dst[i], 8), std::memcpy(&w, &want[i], 8);
      if (!(std::fabs(g - w) <= 1e-13 * std::max(1.0, std::fabs(w))) && std::memcmp(&g, &w, 8) != 0)
        return ::testing::AssertionFailure() << "element at byte " << i << ": " << g << " want " << w;
      std::memcpy(&dst[i], &w, 8);
    }
  }
  for (size_t i = 0; i < dst.size(); ++i)
    if (dst[i] != want[i]) {
      const size_t o = i - offset, r = o / dstStep, j = (o % dstStep) / (E * sizeof(T));
      return ::testing::AssertionFailure()
             << "byte " << i << " (row " << r << ", pixel " << j << ", x " << double(xs[std::min(r * dw + j, xs.size() - 1)])
             << ", y " << double(ys[std::min(r * dw + j, ys.size() - 1)]) << "): " << int(dst[i]) << " want "
             << int(want[i]);
    }
  return ::testing::AssertionSuccess();
}

// Points around a rectangle: integral, halves, the band at 0.25, 0.5, 1 and 1.25 outside each side, the
// bounds and 0.01 beyond, −0.0, the largest float below 0.5, just below integers, infinities, NaN, far out.
template <class M>
std::vector<M> axisPoints(int lo, int hi, int last) {
  std::vector<M> v = {M(lo), M(hi), M(lo) - M(0.25), M(lo) - M(0.5), M(lo) - M(1), M(lo) - M(1.25), M(hi) + M(0.25),
                      M(hi) + M(0.5), M(hi) + M(1), M(hi) + M(1.25), M(lo) - M(0.01), M(hi) + M(0.01), M(lo) + M(0.5),
                      M(hi) - M(0.5), M(-0.0), M(0.49999997f), M(2.5), M(4.99999995), M(1) - M(6e-8), M(last),
                      M(last) - M(0.3), M(INFINITY), M(-INFINITY), M(NAN), M(1e30), M(-1e30), M(3.75)};
  return v;
}

const Rect2D kRects[] = {{0, 0, 13, 11}, {2, 3, 6, 5}, {0, 2, 5, 5}, {8, 0, 5, 6}, {3, 6, 50, 50},
                         {0, 0, 1, 11}, {12, 0, 1, 11}, {0, 0, 13, 1}};

template <class T>
void sweepType() {
  using M = MapT<T>;
  Rng rng(sizeof(T) * 7 + std::is_signed_v<T>);
  for (int layout = 0; layout < 4; ++layout)
    for (int kind : kKinds)
      for (int smooth = 0; smooth < 2; ++smooth) {
        const int interp = kind | (smooth ? kSmooth : 0);
        for (const Rect2D& roi : kRects) {
          const int x1 = roi.x + std::min(roi.width, 13 - roi.x) - 1, y1 = roi.y + std::min(roi.height, 11 - roi.y) - 1;
          const std::vector<M> px = axisPoints<M>(roi.x, x1, 12), py = axisPoints<M>(roi.y, y1, 10);
          const int n = static_cast<int>(px.size());
          std::vector<M> xs, ys;
          for (int r = 0; r < n; ++r)
            for (int j = 0; j < n; ++j) xs.push_back(px[j]), ys.push_back(py[r]);
          EXPECT_TRUE(runCase<T>(layout, interp, 13, 11, roi, n, n, xs, ys, rng.next()))
              << "layout " << layout << " interp " << std::hex << interp << std::dec << " roi " << roi.x << ","
              << roi.y << "," << roi.width << "," << roi.height;
        }
        // A rotation by a random angle and scale about the centre, destinations of several widths.
        for (int dw : {1, 7, 33, 67}) {
          const double a = rng.unit() * 6.283, sc = 0.6 + rng.unit();
          const int dh = 3;
          std::vector<M> xs, ys;
          for (int r = 0; r < dh; ++r)
            for (int j = 0; j < dw; ++j) {
              const double u = (j - dw / 2.0) * 13.0 / dw, v = (r - 1) * 3.0;
              xs.push_back(M(6 + sc * (std::cos(a) * u - std::sin(a) * v)));
              ys.push_back(M(5 + sc * (std::sin(a) * u + std::cos(a) * v)));
            }
          const Rect2D& roi = kRects[rng.below(std::size(kRects))];
          EXPECT_TRUE(runCase<T>(layout, interp, 13, 11, roi, dw, dh, xs, ys, rng.next(), int(rng.below(7))))
              << "layout " << layout << " interp " << std::hex << interp << std::dec << " width " << dw;
        }
      }
}

TEST(Remap, EveryKindAgainstTheReference8u) { sweepType<uint8_t>(); }
TEST(Remap, EveryKindAgainstTheReference16u) { sweepType<uint16_t>(); }
TEST(Remap, EveryKindAgainstTheReference16s) { sweepType<int16_t>(); }
TEST(Remap, EveryKindAgainstTheReference32f) { sweepType<float>(); }
TEST(Remap, EveryKindAgainstTheReference64f) { sweepType<double>(); }

// Small sources run the downgraded kinds against the same reference, plain and smooth.
// Runs of points all inside the rectangle (the case the row kernels take many points at a time), every
// destination width 1 ... 70, on rectangles from the origin and inset, with an outside point and a NaN at
// varying places, points on xMax, yMax and on integers among them; every layout, plain and smooth.
template <class T>
void insideRuns() {
  using M = MapT<T>;
  Rng rng(sizeof(T) + 40);
  for (int layout = 0; layout < 4; ++layout)
    for (int kind : {int(RemapLinear), int(RemapNearest), int(RemapCubic), int(RemapCubicCR), int(RemapLanczos)})
      for (int smooth = 0; smooth < 2; ++smooth)
        for (const Rect2D roi : {Rect2D{0, 0, 13, 11}, Rect2D{2, 1, 9, 8}, Rect2D{3, 3, 6, 4}})
          for (int dw = 1; dw <= 70; dw += dw < 20 ? 1 : 5) {
            const int dh = 2;
            std::vector<M> xs, ys;
            for (int i = 0; i < dw * dh; ++i) {
              const int pick = int(rng.below(8));
              M x = M(roi.x + rng.unit() * (roi.width - 1)), y = M(roi.y + rng.unit() * (roi.height - 1));
              if (pick == 0) x = M(roi.x + roi.width - 1);
              if (pick == 1) y = M(roi.y + roi.height - 1);
              if (pick == 2) x = M(int(x)), y = M(int(y));
              xs.push_back(x), ys.push_back(y);
            }
            xs[rng.below(xs.size())] = M(-3);
            ys[rng.below(ys.size())] = M(NAN);
            EXPECT_TRUE(runCase<T>(layout, kind | (smooth ? kSmooth : 0), 13, 11, roi, dw, dh, xs, ys, rng.next(),
                                   int(rng.below(5))))
                << "layout " << layout << " kind " << kind << " smooth " << smooth << " width " << dw;
          }
}
TEST(Remap, RunsOfInsidePoints) {
  insideRuns<uint8_t>();
  insideRuns<uint16_t>();
  insideRuns<int16_t>();
  insideRuns<float>();
  insideRuns<double>();
}

TEST(Remap, SmallSourcesRunTheSimplerKinds) {
  Rng rng(5);
  for (Size2D sz : {Size2D{5, 100}, Size2D{3, 100}, Size2D{5, 5}, Size2D{4, 3}, Size2D{1, 50}, Size2D{2, 2}, Size2D{50, 1}})
    for (int kind : kKinds)
      for (int smooth = 0; smooth < 2; ++smooth) {
        std::vector<float> xs, ys;
        for (int i = 0; i < 40; ++i) {
          xs.push_back(float(rng.unit() * (sz.width + 1) - 1));
          ys.push_back(float(rng.unit() * (sz.height + 1) - 1));
        }
        EXPECT_TRUE(runCase<uint8_t>(1, kind | (smooth ? kSmooth : 0), sz.width, sz.height, {0, 0, sz.width, sz.height},
                                     40, 1, xs, ys, rng.next()))
            << sz.width << "x" << sz.height << " kind " << kind << " smooth " << smooth;
      }
}

}  // namespace

namespace {

// One C1 point over a w x h source given row-major, the destination starting at d.
template <class T>
T onePoint(const std::vector<T>& src, int w, int h, MapT<T> x, MapT<T> y, int interp, T d,
           Rect2D roi = {0, 0, 0, 0}) {
  if (roi.width == 0) roi = {0, 0, w, h};
  T out = d;
  EXPECT_EQ(remapOf<T>(0)(src.data(), {w, h}, int(w * sizeof(T)), roi, &x, 4, &y, 4, &out, 4, {1, 1}, interp), StatusOk);
  return out;
}

// Rows of the given pattern repeated over h rows.
template <class T>
std::vector<T> rowsOf(std::vector<T> row, int h) {
  std::vector<T> v;
  for (int r = 0; r < h; ++r) v.insert(v.end(), row.begin(), row.end());
  return v;
}

TEST(Remap, DocumentedValues) {
  // Linear ties: the smooth rows interpolate in float and round to even; the plain 8u fixed point truncates.
  const std::vector<uint8_t> t01 = rowsOf<uint8_t>({0, 1, 0, 0}, 4), t12 = rowsOf<uint8_t>({1, 2, 0, 0}, 4);
  EXPECT_EQ(onePoint<uint8_t>(t01, 4, 4, 0.5f, 1, RemapLinear | kSmooth, 9), 0);
  EXPECT_EQ(onePoint<uint8_t>(t12, 4, 4, 0.5f, 1, RemapLinear | kSmooth, 9), 2);
  // 0 and 255 on both rows: 127.5 at the centre.
  const std::vector<uint8_t> half = {0, 255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(onePoint<uint8_t>(half, 4, 4, 0.5f, 0.5f, RemapLinear | kSmooth, 9), 128);
  EXPECT_EQ(onePoint<uint8_t>(half, 4, 4, 0.5f, 0.5f, RemapLinear, 9), 127);
  // A two-column source: x = 1 (the last column) returns that column exactly.
  EXPECT_EQ(onePoint<uint8_t>({10, 200, 10, 200}, 2, 2, 1.0f, 0.0f, RemapLinear, 9), 200);

  // The band: s = 100 at the rectangle's edge, d = 20.
  const std::vector<uint8_t> flat(100, 100);
  const Rect2D inner{3, 3, 4, 4};
  for (int kind : kKinds) {
    EXPECT_EQ(onePoint<uint8_t>(flat, 10, 10, 2.75f, 4.6f, kind | kSmooth, 20, inner), 80) << kind;
    EXPECT_EQ(onePoint<uint8_t>(flat, 10, 10, 2.5f, 2.5f, kind | kSmooth, 20, inner), 40) << kind;
    EXPECT_EQ(onePoint<uint8_t>(flat, 10, 10, 2.0f, 4.6f, kind | kSmooth, 20, inner), 20) << kind;
    EXPECT_EQ(onePoint<uint8_t>(flat, 10, 10, 1.99f, 4.6f, kind | kSmooth, 20, inner), 20) << kind;
    EXPECT_EQ(onePoint<uint8_t>(flat, 10, 10, 6.75f, 4.6f, kind | kSmooth, 20, inner), 40) << kind;
    EXPECT_EQ(onePoint<uint8_t>(flat, 10, 10, 2.75f, 4.6f, kind, 20, inner), 20) << kind;
    EXPECT_EQ(onePoint<uint8_t>(std::vector<uint8_t>(100, 10), 10, 10, 2.5f, 4.0f, kind | kSmooth, 11, inner), 10);
    EXPECT_EQ(onePoint<uint8_t>(std::vector<uint8_t>(100, 11), 10, 10, 2.5f, 4.0f, kind | kSmooth, 12, inner), 12);
    EXPECT_EQ(onePoint<float>(std::vector<float>(100, 1e30f), 10, 10, 2.0f, 4.0f, kind | kSmooth, 1.0f, inner), 0.0f);
  }

  // Nearest picks.
  const std::vector<uint8_t> ramp = rowsOf<uint8_t>({0, 1, 2, 3, 4, 5, 6, 7}, 2);
  EXPECT_EQ(onePoint<uint8_t>(ramp, 8, 2, 2.5f, 0, RemapNearest, 99), 3);
  EXPECT_EQ(onePoint<uint8_t>(ramp, 8, 2, 2.4999998f, 0, RemapNearest, 99), 2);
  EXPECT_EQ(onePoint<uint8_t>(ramp, 8, 2, 0.49999997f, 0, RemapNearest, 99), 1);
  EXPECT_EQ(onePoint<uint8_t>(ramp, 8, 2, -0.0f, 0, RemapNearest, 99), 0);
  EXPECT_EQ(onePoint<uint8_t>(ramp, 8, 2, NAN, 0, RemapNearest, 99), 99);
  EXPECT_EQ(onePoint<uint8_t>(ramp, 8, 2, 2.7f, 0.5f, RemapNearest, 99), 3);
  EXPECT_EQ(onePoint<double>(rowsOf<double>({0, 1, 2, 3}, 2), 4, 2, 0.49999999999999994, 0, RemapNearest, 9), 1);

  // Cubic: 100·x² at x = 0.5 gives 25; overshoots saturate (16u, 16s) or stay (32f).
  std::vector<uint16_t> sq;
  for (int i = 0; i < 6; ++i) sq.push_back(uint16_t(100 * i * i));
  EXPECT_EQ(onePoint<uint16_t>(rowsOf(sq, 6), 6, 6, 0.5f, 2, RemapCubic, 9), 25);
  EXPECT_EQ(onePoint<uint16_t>(rowsOf<uint16_t>({0, 65535, 65535, 0}, 4), 4, 4, 1.5f, 1, RemapCubic, 9), 65535);
  EXPECT_EQ(onePoint<uint16_t>(rowsOf<uint16_t>({65535, 0, 0, 65535}, 4), 4, 4, 1.5f, 1, RemapCubic, 9), 0);
  EXPECT_EQ(onePoint<int16_t>(rowsOf<int16_t>({-32768, 32767, 32767, -32768}, 4), 4, 4, 1.5f, 1, RemapCubic, 9), 32767);
  EXPECT_EQ(onePoint<uint8_t>(rowsOf<uint8_t>({0, 255, 255, 0}, 4), 4, 4, 1.5f, 1, RemapCubic | kSmooth, 9), 255);
  EXPECT_FLOAT_EQ(onePoint<float>(rowsOf<float>({0, 65535, 65535, 0}, 4), 4, 4, 1.5f, 1, RemapCubic | kSmooth, 9),
                  73726.875f);

  // Catmull-Rom overshoot (x fraction 0.5 on the interior path) and a border point.
  EXPECT_EQ(onePoint<uint8_t>(rowsOf<uint8_t>({0, 0, 255, 255, 255, 0}, 6), 6, 6, 2.5f, 2, RemapCubicCR, 9), 255);
  EXPECT_EQ(onePoint<uint8_t>(rowsOf<uint8_t>({0, 255, 0, 0, 0, 0}, 6), 6, 6, 2.5f, 2, RemapCubicCR, 9), 0);
  EXPECT_EQ(onePoint<uint8_t>(rowsOf<uint8_t>({7, 9, 11, 13, 15, 17}, 6), 6, 6, 0.0f, 0, RemapCubicCR, 1), 7);
  EXPECT_EQ(onePoint<int16_t>(rowsOf<int16_t>({-7, -9, -11, -13, -15, -17}, 6), 6, 6, 5.0f, 5, RemapCubicCR, 1), -17);

  // Lanczos-3 on the table path: 255 at column 5 of row 5 of zeros.
  std::vector<uint8_t> spot(144, 0);
  std::vector<int16_t> spot16(144, 0);
  spot[5 * 12 + 5] = 255, spot16[5 * 12 + 4] = 255;
  EXPECT_EQ(onePoint<uint8_t>(spot, 12, 12, 5.5f, 5, RemapLanczos, 9), 156);
  EXPECT_EQ(onePoint<uint8_t>(spot, 12, 12, 5.25f, 5, RemapLanczos, 9), 228);
  EXPECT_EQ(onePoint<uint8_t>(spot, 12, 12, 6.5f, 5, RemapLanczos, 9), 0);
  EXPECT_EQ(onePoint<int16_t>(spot16, 12, 12, 5.5f, 5, RemapLanczos, 9), -35);
  // The border path: column 0 holds 100, x = 0.5: taps 0, 1, 2 read column 0, half the weight.
  std::vector<uint8_t> edge(144, 0);
  for (int r = 0; r < 12; ++r) edge[r * 12] = 100;
  EXPECT_EQ(onePoint<uint8_t>(edge, 12, 12, 0.5f, 6, RemapLanczos, 9), 50);
  // A NaN position stores 0 (integer types) or a NaN (32f) in the Lanczos rows.
  EXPECT_EQ(onePoint<uint8_t>(spot, 12, 12, NAN, 5, RemapLanczos, 9), 0);
  EXPECT_TRUE(std::isnan(onePoint<float>(std::vector<float>(144, 1.0f), 12, 12, 5, NAN, RemapLanczos, 9)));
  EXPECT_EQ(onePoint<double>(std::vector<double>(144, 1.0), 12, 12, NAN, 5, RemapLanczos, 9), 9);
  EXPECT_EQ(onePoint<uint8_t>(spot, 12, 12, NAN, 5, RemapCubicCR, 9), 9);
}

// Interior results round in the caller's mode; the border functions keep their halves-up rule.
TEST(Remap, RoundingFollowsTheCallersMode) {
  const std::vector<uint8_t> t01 = rowsOf<uint8_t>({0, 1, 0, 0}, 4);
  const std::vector<uint8_t> edge = rowsOf<uint8_t>({0, 4, 4, 0, 0, 0}, 6);
  const int mode = std::fegetround();
  std::fesetround(FE_UPWARD);
  const uint8_t up = onePoint<uint8_t>(t01, 4, 4, 0.5f, 1, RemapLinear | kSmooth, 9);
  const uint8_t crBorder = onePoint<uint8_t>(edge, 6, 6, 0.5f, 0, RemapCubicCR, 9);
  std::fesetround(FE_DOWNWARD);
  const uint8_t down = onePoint<uint8_t>(t01, 4, 4, 0.5f, 1, RemapLinear | kSmooth, 9);
  const uint8_t crBorderDown = onePoint<uint8_t>(edge, 6, 6, 0.5f, 0, RemapCubicCR, 9);
  std::fesetround(mode);
  EXPECT_EQ(up, 1);
  EXPECT_EQ(down, 0);
  EXPECT_EQ(crBorder, crBorderDown);  // trunc(v + 0.5): no mode
}

TEST(Remap, ChecksInOrder) {
  uint8_t src[64] = {}, dst[16] = {};
  float m[16] = {};
  const Size2D s{8, 8}, d{4, 4};
  const Rect2D r{0, 0, 8, 8};
  struct Case {
    const char* what;
    StatusCode got, want;
  } cases[] = {
      {"null map, all wrong", wyqiRemap_8u_C1R(src, {0, 0}, 0, {-1, 0, 0, 0}, nullptr, 0, m, 0, dst, 0, {0, 0}, 3), ErrNullPointer},
      {"null src", wyqiRemap_8u_C1R(nullptr, s, 8, r, m, 16, m, 16, dst, 4, d, 1), ErrNullPointer},
      {"null dst", wyqiRemap_8u_C1R(src, s, 8, r, m, 16, m, 16, nullptr, 4, d, 1), ErrNullPointer},
      {"size before code", wyqiRemap_8u_C1R(src, {0, 8}, 8, r, m, 16, m, 16, dst, 4, d, 3), ErrSize},
      {"roi x -1", wyqiRemap_8u_C1R(src, s, 8, {-1, 0, 8, 8}, m, 16, m, 16, dst, 4, d, 1), ErrSize},
      {"roi height 0", wyqiRemap_8u_C1R(src, s, 8, {0, 0, 8, 0}, m, 16, m, 16, dst, 4, d, 1), ErrSize},
      {"dst width 0", wyqiRemap_8u_C1R(src, s, 8, r, m, 16, m, 16, dst, 4, {0, 4}, 1), ErrSize},
      {"code 5 before zero step", wyqiRemap_8u_C1R(src, s, 0, r, m, 16, m, 16, dst, 4, d, 5), ErrInterpolation},
      {"zero src step", wyqiRemap_8u_C1R(src, s, 0, r, m, 16, m, 16, dst, 4, d, 1), ErrStep},
      {"zero map step", wyqiRemap_8u_C1R(src, s, 8, r, m, 16, m, 0, dst, 4, d, 1), ErrStep},
      {"step before outside", wyqiRemap_8u_C1R(src, s, 8, {8, 0, 1, 1}, m, 16, m, 16, dst, 0, d, 1), ErrStep},
      {"roi x = width", wyqiRemap_8u_C1R(src, s, 8, {8, 0, 1, 1}, m, 16, m, 16, dst, 4, d, 1), WarnSrcRoiOutside},
      {"roi y = height", wyqiRemap_8u_C1R(src, s, 8, {0, 8, 1, 1}, m, 16, m, 16, dst, 4, d, 1), WarnSrcRoiOutside},
  };
  for (const Case& k : cases) EXPECT_EQ(k.got, k.want) << k.what;
  for (int32_t code : {int32_t(0x80000001), 1, 2, 4, 6, 16, int32_t(0x80000006), int32_t(0x80000010)})
    EXPECT_EQ(wyqiRemap_8u_C1R(src, s, 8, r, m, 16, m, 16, dst, 4, d, code), StatusOk) << code;
  for (int32_t code : {int32_t(0x80000000), 0, 3, 5, 8, 0x11, 0x40000002, 32, 0x7FFFFFFF})
    EXPECT_EQ(wyqiRemap_8u_C1R(src, s, 8, r, m, 16, m, 16, dst, 4, d, code), ErrInterpolation) << code;
  // The warning leaves the destination untouched.
  uint8_t keep[16];
  std::memset(keep, 0x5A, 16);
  float inside[16] = {};
  EXPECT_EQ(wyqiRemap_8u_C1R(src, s, 8, {8, 0, 1, 1}, inside, 16, inside, 16, keep, 4, d, 1), WarnSrcRoiOutside);
  for (uint8_t v : keep) EXPECT_EQ(v, 0x5A);
}

// The downgrade by the image's size: each call equals the simpler kind's call on the same data.
TEST(Remap, DowngradeFollowsTheImageSize) {
  struct Case {
    int w, h, interp, runs;
  } cases[] = {{5, 100, RemapLanczos, RemapCubic},      {3, 100, RemapLanczos, RemapLinear},
               {5, 5, RemapCubicCR, RemapCubicCR},      {4, 3, RemapCubic, RemapLinear},
               {1, 50, RemapCubicCR, RemapNearest},     {1, 50, RemapLanczos | kSmooth, RemapNearest | kSmooth},
               {100, 100, RemapLanczos, RemapLanczos}};
  Rng rng(11);
  for (const Case& c : cases) {
    std::vector<uint8_t> src(size_t(c.w) * c.h);
    fillRandom(src.data(), src.size(), rng.next());
    std::vector<float> xs(64), ys(64);
    for (int i = 0; i < 64; ++i) xs[i] = float(rng.unit() * (c.w + 1) - 1), ys[i] = float(rng.unit() * (c.h + 1) - 1);
    // A 2 x 2 rectangle in the 100 x 100 image keeps Lanczos: points around it.
    const Rect2D roi = c.w == 100 ? Rect2D{40, 40, 2, 2} : Rect2D{0, 0, c.w, c.h};
    if (c.w == 100)
      for (int i = 0; i < 64; ++i) xs[i] = 40 + float(rng.unit()), ys[i] = 40 + float(rng.unit());
    std::vector<uint8_t> a(64, 7), b(64, 7);
    EXPECT_EQ(wyqiRemap_8u_C1R(src.data(), {c.w, c.h}, c.w, roi, xs.data(), 256, ys.data(), 256, a.data(), 64, {64, 1}, c.interp), StatusOk);
    // The expected kind through the reference.
    const Src<uint8_t> s{src.data(), c.w, 1};
    const Box bx{roi.x, roi.y, roi.x + roi.width - 1, roi.y + roi.height - 1, c.w - 1, c.h - 1};
    for (int i = 0; i < 64; ++i)
      refPoint<uint8_t>(c.runs & 0xFF, (c.runs & kSmooth) != 0, s, lanczosTable(), xs[i], ys[i], bx, &b[i], 1);
    EXPECT_EQ(a, b) << c.w << "x" << c.h << " " << c.interp;
  }
  // The clip: 100 x 100, rectangle (90, 0, 50, 10): 99.0 inside, 99.01 outside.
  std::vector<uint8_t> src(10000, 1);
  float xs[2] = {99.0f, 99.01f}, ys[2] = {5, 5};
  uint8_t out[2] = {9, 9};
  EXPECT_EQ(wyqiRemap_8u_C1R(src.data(), {100, 100}, 100, {90, 0, 50, 10}, xs, 8, ys, 8, out, 2, {2, 1}, RemapNearest), StatusOk);
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[1], 9);
}

// Reads stay inside the image: sources against a no-access page on either side, points on and just
// inside every edge, every kind and layout (every type), plain and smooth; nine columns, and two
// (the points placed for nine then fall inside only on the first two columns, where a row's tap pair is
// the whole row: a group that reads a run of bytes past the pair must not pass the last row's end).
template <class T>
void guardedKinds() {
  using M = MapT<T>;
  const int h = 7;
  for (const int w : {9, 2})
  for (int layout = 0; layout < 4; ++layout) {
    const int E = kElems[layout], rowBytes = w * E * sizeof(T);
    std::vector<M> xs, ys;
    for (float x : {0.0f, 0.01f, 0.5f, 1.0f, 7.99f, 8.0f, 4.0f, -0.99f, 8.99f, -0.5f, 0.99f})
      for (float y : {0.0f, 0.01f, 0.5f, 5.99f, 6.0f, 3.0f, -0.99f, 6.99f, -0.5f, 0.99f}) xs.push_back(x), ys.push_back(y);
    // A run of points all inside on the corners and edges, taken many at a time; then one on the first and
    // last points whose neighbourhood lies inside (Catmull-Rom 1 … last − 2 + 0.99, Lanczos 2 … last − 3 +
    // 0.99), with an edge point among every eight.
    for (int k = 0; k < 24; ++k) {
      const float cx[] = {0.0f, 8.0f, 7.5f, 0.5f, 8.0f, 0.0f}, cy[] = {0.0f, 6.0f, 6.0f, 0.0f, 0.0f, 6.0f};
      xs.push_back(cx[k % 6]), ys.push_back(cy[(k / 6 + k) % 6]);
    }
    for (int k = 0; k < 40; ++k) {
      const float cx[] = {1.0f, 6.99f, 2.0f, 5.99f, 1.0f}, cy[] = {1.0f, 4.99f, 2.0f, 3.99f, 4.99f};
      xs.push_back(k % 8 == 5 ? 0.0f : cx[k % 5]), ys.push_back(cy[(k / 5 + k) % 5]);
    }
    // Runs of points on column 0 and on row 0, inside the rectangles one column or row wide there.
    for (int k = 0; k < 17; ++k) xs.push_back(0.0f), ys.push_back(0.375f * k);
    for (int k = 0; k < 17; ++k) xs.push_back(0.5f * k), ys.push_back(0.0f);
    const int n = int(xs.size());
    for (Guard g : {Guard::After, Guard::Before}) {
      GuardedImage<T> src(w * E, h, rowBytes, g);
      for (int r = 0; r < h; ++r) fillRandom(reinterpret_cast<uint8_t*>(src.row(r)), rowBytes, r + 1);
      // The whole image, and rectangles one column or row wide at either edge (the shared linear rows pair
      // such a column with the one before it at weight 0, which must not be read at column 0).
      for (Rect2D roi : {Rect2D{0, 0, w, h}, Rect2D{0, 0, 1, h}, Rect2D{0, 0, w, 1}, Rect2D{w - 1, 0, 1, h},
                         Rect2D{0, h - 1, w, 1}})
        for (int kind : kKinds)
          for (int smooth = 0; smooth < 2; ++smooth) {
            SentinelImage<T> dst(n * E, 1, 16, 3);
            ASSERT_EQ(remapOf<T>(layout)(src.data(), {w, h}, rowBytes, roi, xs.data(), n * int(sizeof(M)), ys.data(),
                                         n * int(sizeof(M)),
                                         dst.data(), dst.step(), {n, 1}, kind | (smooth ? kSmooth : 0)),
                      StatusOk);
            EXPECT_TRUE(dst.intact());
          }
    }
  }
}
// Sources whose rows pass half the largest cache the core reports, where the linear rows of
// multi-channel pixels fetch the source rows of the points ahead: 16u and 32f three- and four-channel
// linear rotations over a 1024-pixel-wide source (points outside it, on its edges, NaN and infinities
// among them; rows longer and shorter than the distance ahead), against the reference.
template <class T>
void linearPastTheCache(int32_t cache, uint64_t seed) {
  using M = MapT<T>;
  const int sw = 1024;
  Rng rng(seed);
  for (int layout : {1, 2, 3}) {
    const int sh = static_cast<int>(cache / (2 * sw * kElems[layout] * int64_t(sizeof(T)))) + 8;
    for (int dw : {20, 67}) {
      const int dh = 3;
      const double a = 0.5 + rng.unit(), sc = 1.5 + rng.unit();
      std::vector<M> xs, ys;
      for (int r = 0; r < dh; ++r)
        for (int j = 0; j < dw; ++j) {
          const double u = (j - dw / 2.0) * sw / dw, v = (r - 1) * 100.0;
          xs.push_back(M(sw / 2 + sc * (std::cos(a) * u - std::sin(a) * v)));
          ys.push_back(M(sh / 2 + sc * (std::sin(a) * u + std::cos(a) * v)));
        }
      xs[5] = M(NAN), ys[7] = M(INFINITY), xs[9] = M(sw - 1), ys[9] = M(sh - 1), xs[11] = M(0), ys[11] = M(-0.0);
      EXPECT_TRUE(runCase<T>(layout, kLinear, sw, sh, Rect2D{0, 0, sw, sh}, dw, dh, xs, ys, rng.next()))
          << "layout " << layout << " width " << dw;
    }
  }
}

TEST(Remap, LinearRowsOverSourcesPastTheCache) {
  const auto query = reinterpret_cast<int32_t (*)(int32_t*)>(dlsym(RTLD_DEFAULT, "wyqGetMaxCacheSizeB"));
  int32_t cache = 0;
  if (!query || query(&cache) != 0 || cache <= 0 || cache > (64 << 20)) GTEST_SKIP() << "cache size " << cache;
  linearPastTheCache<float>(cache, 31);
  linearPastTheCache<uint16_t>(cache, 32);
}

TEST(Remap, ReadsStayInsideTheImage) {
  guardedKinds<uint8_t>();
  guardedKinds<uint16_t>();
  guardedKinds<int16_t>();
  guardedKinds<float>();
  guardedKinds<double>();
}

// Sources wider or higher than 2^24 pixels: the last column 16777219 rounds to 16777220 in float, past
// the image. The bounds are converted inward, so that point is refused by the plain kinds and the last
// accepted float, 16777218, reads its own column (row) and the last one, against a guard page.
TEST(Remap, SourcesPast2To24Pixels) {
  const int big = (1 << 24) + 4;
  for (bool wide : {true, false}) {
    const int w = wide ? big : 2, h = wide ? 2 : big;
    GuardedImage<uint8_t> src(w, h, w, Guard::After);
    std::memset(src.data(), 0, size_t(w) * h);
    src.row(h - 1)[w - 1] = 200;
    src.row(h - 1)[w - 2] = 100;
    src.row(h - 2)[w - 1] = 50;
    const float past = 16777220.0f, edge = 16777218.0f;
    float xs[2] = {wide ? past : 1.0f, wide ? edge : 1.0f}, ys[2] = {wide ? 1.0f : past, wide ? 1.0f : edge};
    for (int kind : {int(RemapNearest), int(RemapLinear), RemapLinear | kSmooth, RemapNearest | kSmooth}) {
      uint8_t out[2] = {9, 9};
      ASSERT_EQ(wyqiRemap_8u_C1R(src.data(), {w, h}, w, {0, 0, w, h}, xs, 8, ys, 8, out, 2, {2, 1}, kind), StatusOk);
      if (!(kind & kSmooth)) EXPECT_EQ(out[0], 9) << kind;
      EXPECT_EQ(out[1], wide ? 100 : 50) << kind;
    }
  }
}

// Between 2^23 and 2^24 x + 0.5 rounds an odd x up: a run of points on the last column, odd, of a source
// 2^23 + 2 wide keeps to that column (against a guard page), however many points go at a time.
TEST(Remap, NearestHoldsTheLastColumnInRuns) {
  const int w = (1 << 23) + 2, h = 2;
  GuardedImage<uint8_t> src(w, h, w, Guard::After);
  std::memset(src.data(), 0, size_t(w) * h);
  src.row(1)[w - 1] = 77;
  std::vector<float> xs(19, float(w - 1)), ys(19, 1.0f);
  std::vector<uint8_t> out(19, 9);
  ASSERT_EQ(wyqiRemap_8u_C1R(src.data(), {w, h}, w, {0, 0, w, h}, xs.data(), 19 * 4, ys.data(), 19 * 4, out.data(), 19,
                             {19, 1}, RemapNearest),
            StatusOk);
  EXPECT_EQ(out, std::vector<uint8_t>(19, 77));
}

TEST(Remap, BuildsAgree) {
  Rng rng(3);
  std::vector<uint16_t> src(13 * 11 * 4);
  fillRandom(src.data(), src.size(), 9);
  std::vector<float> xs(67 * 3), ys(67 * 3);
  for (size_t i = 0; i < xs.size(); ++i) xs[i] = float(rng.unit() * 15 - 1), ys[i] = float(rng.unit() * 13 - 1);
  for (int kind : kKinds)
    for (int smooth = 0; smooth < 2; ++smooth)
      EXPECT_TRUE(buildsAgree("wyqimage", "wyqiRemap_16u_AC4R", 67 * 3 * 4,
                              [&](decltype(&wyqiRemap_16u_AC4R) f, Wyq16u* out) {
                                return f(src.data(), {13, 11}, 13 * 8, {1, 1, 10, 8}, xs.data(), 67 * 4, ys.data(),
                                         67 * 4, out, 67 * 8, {67, 3}, kind | (smooth ? kSmooth : 0));
                              }))
          << kind << " " << smooth;
  std::vector<double> sd(13 * 11 * 3), xd(xs.begin(), xs.end()), yd(ys.begin(), ys.end());
  fillUniform(sd.data(), sd.size(), 4, -10.0, 10.0);
  for (int kind : kKinds)
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqiRemap_64f_C3R", 67 * 3 * 3, [&](decltype(&wyqiRemap_64f_C3R) f, Wyq64f* out) {
      return f(sd.data(), {13, 11}, 13 * 24, {0, 0, 13, 11}, xd.data(), 67 * 8, yd.data(), 67 * 8, out, 67 * 24,
               {67, 3}, kind | kSmooth);
    }));
}

}  // namespace
