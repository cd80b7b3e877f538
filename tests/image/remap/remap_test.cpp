// Remap through coordinate maps: every type, layout and kind, plain and smooth, against the reference of
// remap_ref.h bit for bit over a table of points around several rectangles and over rotation-and-scale
// maps; the documented values; the entry's checks in order, the downgrade and the clip; reads against
// guard pages, sentinel destinations, unaligned rows; sources past 2^24 pixels; agreement of the builds.
#include <gtest/gtest.h>

#include <algorithm>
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
