// Resizing against libyuv: the linear resize (8u C1 and C4) against ScalePlane and ARGBScale with
// kFilterBilinear at half, two thirds and twice the size; the super-sampling resize (8u C1 and C4) against
// the same with kFilterBox at 1/2, 2/3, 1/3, 4/5 and 3/4 of the size, and against a plain loop of its own
// arithmetic (the same bits); the two-plane 4:2:0 super-sampling
// against NV12Scale with kFilterBox (which filters the chroma plane bilinearly) at 1/2, 2/3 and 3/4; the
// one-channel resizes on the three planes of 4:2:0 against I420Scale, box at those scales and bilinear at
// the linear ones. Sources
// of 64 x 64, 640 x 480 and 1920 x 1080 with packed rows, one tile for the whole destination; a case's size is the
// source's bytes (4:2:0: both planes).
//
// libyuv samples at other positions and rounds its own way (its bilinear filter in 8-bit fractions, its box
// filter over whole source pixels at fractional ratios), so the results differ: each case is checked at
// start-up on a 48 x 24 source and allowed the largest difference found there (kLinearScales ...).
#include <cmath>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "bench_support.h"
#include "image/image_bench.h"
#include "wyq/wyqimage.h"

#ifdef WYQ_HAVE_LIBYUV
#include <libyuv.h>
#endif

namespace wyq::bench {

namespace {

#ifdef WYQ_HAVE_LIBYUV

// A scale and the difference each layout's rival is allowed: the largest found by the check (48 x 24
// sources of every byte value), rounded up. Where the ratio is whole the sides agree or differ by a
// rounding; elsewhere libyuv's sample positions (bilinear) or whole-pixel boxes move results further.
struct Scale {
  const char* name;
  int num, den;
  double tolC1, tolC4;  // 4:2:0: tolC1 for both planes
};
constexpr Scale kLinearScales[] = {{"half", 1, 2, 1, 1}, {"twothirds", 2, 3, 1, 4}, {"twice", 2, 1, 1, 96}};
constexpr Scale kBoxScales[] = {{"half", 1, 2, 1, 1},
                                {"twothirds", 2, 3, 32, 32},
                                {"third", 1, 3, 1, 192},
                                {"fourfifths", 4, 5, 64, 64},
                                {"threequarters", 3, 4, 1, 40}};
constexpr Scale kNv12Scales[] = {{"half", 1, 2, 1, 0}, {"twothirds", 2, 3, 40, 0}, {"threequarters", 3, 4, 32, 0}};

// The source of a case of `bytes` (px bytes a pixel; 4:2:0: 3/2), and its destination at the scale.
constexpr Size2D kCheckSource{48, 24};
Size2D sourceOf(size_t bytes, size_t pixelBytesTimes2) {
  if (forCheck(bytes)) return kCheckSource;
  if (bytes == size_t{64} * 64 * pixelBytesTimes2 / 2) return {64, 64};
  return bytes == size_t{640} * 480 * pixelBytesTimes2 / 2 ? Size2D{640, 480} : Size2D{1920, 1080};
}
Size2D scaled(Size2D s, const Scale& sc) { return {s.width * sc.num / sc.den, s.height * sc.num / sc.den}; }
Sizes sourceBytes(size_t pixelBytesTimes2) {
  return {size_t{64} * 64 * pixelBytesTimes2 / 2, size_t{640} * 480 * pixelBytesTimes2 / 2,
          size_t{1920} * 1080 * pixelBytesTimes2 / 2};
}

struct Prepared {
  std::vector<uint8_t> spec, init, buf;
};

// wyq's linear or super-sampling resize of 8u with ch channels: whether the build has it, and a maker of
// the callable that resizes the packed image at a to o, source s to destination d (spec and work buffer
// made here, outside the timing).
auto planeResize(bool super, int ch) {
  const std::string name = std::string("wyqiResize") + (super ? "Super" : "Linear") + "_8u_C" + std::to_string(ch) + "R";
  using SuperFn = StatusCode (*)(const Wyq8u*, int32_t, Wyq8u*, int32_t, Point2D, Size2D, const ResizeSpec*, Wyq8u*);
  using LinearFn = StatusCode (*)(const Wyq8u*, int32_t, Wyq8u*, int32_t, Point2D, Size2D, BorderWord, const Wyq8u*,
                                  const ResizeSpec*, Wyq8u*);
  const auto sfn = super ? wyqFunction<SuperFn>(name.c_str()) : nullptr;
  const auto lfn = super ? nullptr : wyqFunction<LinearFn>(name.c_str());
  const auto getSize = wyqFunction<decltype(&wyqiResizeGetSize_8u)>("wyqiResizeGetSize_8u");
  const auto bufSize = wyqFunction<decltype(&wyqiResizeGetBufferSize_8u)>("wyqiResizeGetBufferSize_8u");
  const auto init = wyqFunction<decltype(&wyqiResizeLinearInit_8u)>(super ? "wyqiResizeSuperInit_8u"
                                                                           : "wyqiResizeLinearInit_8u");
  const bool ok = (sfn || lfn) && getSize && bufSize && init;
  return std::make_pair(ok, [=](Size2D s, Size2D d, const Wyq8u* a, Wyq8u* o) {
    auto p = std::make_shared<Prepared>();
    int32_t specSize = 0, initSize = 0, b = 0;
    getSize(s, d, super ? ResizeSuper : ResizeLinear, 0, &specSize, &initSize);
    p->spec.resize(specSize);
    auto* sp = reinterpret_cast<ResizeSpec*>(p->spec.data());
    init(s, d, sp);
    bufSize(sp, d, ch, &b);
    p->buf.resize(b > 0 ? b : 64);
    return [=] {
      if (super)
        sfn(a, s.width * ch, o, d.width * ch, {0, 0}, d, sp, p->buf.data());
      else
        lfn(a, s.width * ch, o, d.width * ch, {0, 0}, d, BorderRepl, nullptr, sp, p->buf.data());
    };
  });
}

// The same as a case's wyq side: the source of `bytes` to its size at the scale.
auto wyqResize(bool super, int ch, const Scale& sc) {
  const auto r = planeResize(super, ch);
  const auto make = r.second;
  return std::make_pair(r.first, [=](size_t bytes) {
    const Size2D s = sourceOf(bytes, 2 * ch);
    return make(s, scaled(s, sc), src(), dst());
  });
}

// The super-sampling arithmetic as a plain loop, the second rival of the box cases (libyuv computes other
// means): per axis the period tables of the area rule (each destination position's source positions in
// its period and their overlaps, the leftovers of the running subtraction below 1e-7 made zeros), the rows
// of each destination row added into float sums by their weights, then each pixel's column products added
// (one channel: even and odd taps apart, four taps left to right; four channels left to right), scaled by
// the ratio of both axes (3:1 across: the vertical ratio over 3) and converted to the nearest.
struct AreaAxis {
  int h, n, t;
  std::vector<int> index;
  std::vector<float> weight;
};
AreaAxis areaAxis(int src, int dst) {
  const int g = std::gcd(src, dst);
  AreaAxis a{src / g, dst / g, 0, {}, {}};
  a.t = a.h / a.n + (a.h % a.n == 0 ? 0 : a.h % a.n == 1 ? 1 : 2);
  a.index.assign(static_cast<size_t>(a.n) * a.t, 0);
  a.weight.assign(static_cast<size_t>(a.n) * a.t, 0.0f);
  if (a.h == a.n) {
    a.weight[0] = 1.0f;
    return a;
  }
  const double r = static_cast<double>(a.h) / a.n;
  auto w = [](double v) { return v <= 1e-7 ? 0.0f : static_cast<float>(v); };
  double c = 1.0;
  for (int k = 0; k < a.n; ++k) {
    int* ix = &a.index[static_cast<size_t>(k) * a.t];
    float* wt = &a.weight[static_cast<size_t>(k) * a.t];
    const int first = static_cast<int>(k * r);
    ix[0] = first;
    wt[0] = w(c);
    double rest = r - c;
    int m = 1;
    for (; m < a.t - 1 && rest >= 1.0; ++m, rest -= 1.0) ix[m] = first + m, wt[m] = 1.0f;
    if (k == a.n - 1 && first + m >= a.h) {
      ix[m] = a.h - 1;
      continue;
    }
    ix[m] = first + m;
    wt[m] = w(rest);
    if (m < a.t - 1) ix[m + 1] = first + m;
    c = 1.0 - rest;
  }
  return a;
}

template <int C>
auto plainSuper(Size2D s, Size2D d) {
  auto ax = std::make_shared<AreaAxis>(areaAxis(s.width, d.width));
  auto ay = std::make_shared<AreaAxis>(areaAxis(s.height, d.height));
  const float v = static_cast<float>(ay->n) / static_cast<float>(ay->h);
  const float scale = ax->h == 3 && ax->n == 1 ? v / 3.0f : static_cast<float>(ax->n) / static_cast<float>(ax->h) * v;
  auto acc = std::make_shared<std::vector<float>>(static_cast<size_t>(s.width) * C);
  const uint8_t* a = src();
  uint8_t* o = dst();
  return [=] {
    float* __restrict sum = acc->data();
    const size_t n = static_cast<size_t>(s.width) * C;
    for (int y = 0; y < d.height; ++y) {
      for (size_t j = 0; j < n; ++j) sum[j] = 0.0f;
      const int py = y / ay->n * ay->h, ky = y % ay->n * ay->t;
      for (int k = 0; k < ay->t; ++k) {
        const float w = ay->weight[ky + k];
        if (w == 0.0f) continue;
        const uint8_t* __restrict r = a + static_cast<size_t>(py + ay->index[ky + k]) * n;
        if (w == 1.0f) {
          for (size_t j = 0; j < n; ++j) sum[j] = sum[j] + static_cast<float>(r[j]);
        } else {
          for (size_t j = 0; j < n; ++j) sum[j] = static_cast<float>(r[j]) * w + sum[j];
        }
      }
      uint8_t* out = o + static_cast<size_t>(y) * d.width * C;
      for (int x = 0; x < d.width; ++x) {
        const int px = x / ax->n * ax->h, kx = x % ax->n * ax->t, t = ax->t;
        for (int c = 0; c < C; ++c) {
          auto p = [&](int k) { return sum[(px + ax->index[kx + k]) * C + c] * ax->weight[kx + k]; };
          float q;
          if (C == 1 && t == 4) {
            q = ((p(0) + p(1)) + p(2)) + p(3);
          } else if (C == 1) {
            float e = 0.0f, od = 0.0f;
            for (int k = 0; k + 1 < t; k += 2) e = e + p(k), od = od + p(k + 1);
            q = e + od;
            if (t & 1) q = q + p(t - 1);
          } else {
            q = 0.0f;
            for (int k = 0; k < t; ++k) q = q + p(k);
          }
          const long r = std::lrint(q * scale);
          out[x * C + c] = static_cast<uint8_t>(r < 0 ? 0 : r > 255 ? 255 : r);
        }
      }
    }
  };
}

// The one-plane rows also say how far apart the sides are on each row's own data: the destination is the
// source's bytes or fewer, or four times them at twice the size.
Verify scaledOnEachRow(Verify v, const Scale& sc) { return onEachRow(v, sc.num > sc.den ? &fourTimes : nullptr); }

void planeCases(bool super, int ch) {
  const libyuv::FilterMode mode = super ? libyuv::kFilterBox : libyuv::kFilterBilinear;
  const Scale* scales = super ? kBoxScales : kLinearScales;
  const int n = super ? 5 : 3;
  for (int i = 0; i < n; ++i) {
    const Scale sc = scales[i];
    const auto side = wyqResize(super, ch, sc);
    if (!side.first) return;
    registerPair(
        std::string("Resize") + (super ? "Super" : "Linear") + "_8u_C" + std::to_string(ch) + "R_" + sc.name,
        ch == 1 ? "libyuv_ScalePlane" : "libyuv_ARGBScale", side.second,
        [=](size_t bytes) {
          const Size2D s = sourceOf(bytes, 2 * ch), d = scaled(s, sc);
          const uint8_t* a = src();
          uint8_t* o = dst();
          return [=] {
            if (ch == 1)
              libyuv::ScalePlane(a, s.width, s.width, s.height, o, d.width, d.width, d.height, mode);
            else
              libyuv::ARGBScale(a, 4 * s.width, s.width, s.height, o, 4 * d.width, d.width, d.height, mode);
          };
        },
        scaledOnEachRow(differentOn<Wyq8u>(ch == 1 ? sc.tolC1 : sc.tolC4), sc), sourceBytes(2 * ch));
    if (super)
      registerPair(
          std::string("ResizeSuper_8u_C") + std::to_string(ch) + "R_" + sc.name, "loop", side.second,
          [=](size_t bytes) {
            const Size2D s = sourceOf(bytes, 2 * ch), d = scaled(s, sc);
            return ch == 1 ? std::function<void()>(plainSuper<1>(s, d)) : std::function<void()>(plainSuper<4>(s, d));
          },
          exactOn<Wyq8u>(), sourceBytes(2 * ch));
  }
}

// The two-plane 4:2:0 super-sampling: the Y plane in the first source slot, the interleaved UV plane (half
// the width and height in pixel pairs) in the second.
void nv12Cases() {
  const auto getSize = wyqFunction<decltype(&wyqiResizeYUV420GetSize)>("wyqiResizeYUV420GetSize");
  const auto bufSize = wyqFunction<decltype(&wyqiResizeYUV420GetBufferSize)>("wyqiResizeYUV420GetBufferSize");
  const auto init = wyqFunction<decltype(&wyqiResizeYUV420SuperInit)>("wyqiResizeYUV420SuperInit");
  const auto fn = wyqFunction<decltype(&wyqiResizeYUV420Super_8u_P2R)>("wyqiResizeYUV420Super_8u_P2R");
  if (!getSize || !bufSize || !init || !fn) return;
  for (const Scale& sc : kNv12Scales) {
    registerPair(
        std::string("ResizeYUV420Super_8u_P2R_") + sc.name, "libyuv_NV12Scale",
        [=](size_t bytes) {
          const Size2D s = sourceOf(bytes, 3), d = scaled(s, sc);
          auto p = std::make_shared<Prepared>();
          int32_t specSize = 0, initSize = 0, b = 0;
          getSize(s, d, ResizeSuper, 0, &specSize, &initSize);
          p->spec.resize(specSize);
          auto* sp = reinterpret_cast<ResizeYUV420Spec*>(p->spec.data());
          init(s, d, sp);
          bufSize(sp, d, &b);
          p->buf.resize(b > 0 ? b : 64);
          const uint8_t *y = src(0), *uv = src(1);
          uint8_t *oy = dst(0), *ouv = dst(1);
          return [=] { fn(y, s.width, uv, s.width, oy, d.width, ouv, d.width, {0, 0}, d, sp, p->buf.data()); };
        },
        [=](size_t bytes) {
          const Size2D s = sourceOf(bytes, 3), d = scaled(s, sc);
          const uint8_t *y = src(0), *uv = src(1);
          uint8_t *oy = dst(0), *ouv = dst(1);
          return [=] {
            libyuv::NV12Scale(y, s.width, uv, s.width, s.width, s.height, oy, d.width, ouv, d.width, d.width, d.height,
                              libyuv::kFilterBox);
          };
        },
        differentOn<Wyq8u>(sc.tolC1), sourceBytes(3));
  }
}

// The three-plane 4:2:0 resizes: the one-channel super-sampling or linear resize on each plane (Y, then
// the two chroma planes of half the width and height, each plane its own spec), against I420Scale with
// kFilterBox or kFilterBilinear. The planes in source slots 0, 1 and 2.
void i420Cases(bool super) {
  const auto resize = planeResize(super, 1);
  if (!resize.first) return;
  const auto make = resize.second;
  const Scale* scales = super ? kNv12Scales : kLinearScales;
  for (int i = 0; i < 3; ++i) {
    const Scale sc = scales[i];
    registerPair(
        std::string("Resize") + (super ? "Super" : "Linear") + "_8u_I420_" + sc.name,
        "libyuv_I420Scale",
        [=](size_t bytes) {
          const Size2D s = sourceOf(bytes, 3), d = scaled(s, sc);
          std::vector<std::function<void()>> planes;
          for (int k = 0; k < 3; ++k) {
            const Size2D ps = k == 0 ? s : Size2D{s.width / 2, s.height / 2};
            const Size2D pd = k == 0 ? d : Size2D{d.width / 2, d.height / 2};
            planes.push_back(make(ps, pd, src(k), dst(k)));
          }
          return [planes] {
            for (const auto& f : planes) f();
          };
        },
        [=](size_t bytes) {
          const Size2D s = sourceOf(bytes, 3), d = scaled(s, sc);
          const uint8_t *y = src(0), *u = src(1), *v = src(2);
          uint8_t *oy = dst(0), *ou = dst(1), *ov = dst(2);
          const int sh = s.width / 2, dh = d.width / 2;
          return [=] {
            libyuv::I420Scale(y, s.width, u, sh, v, sh, s.width, s.height, oy, d.width, ou, dh, ov, dh, d.width,
                              d.height, super ? libyuv::kFilterBox : libyuv::kFilterBilinear);
          };
        },
        differentOn<Wyq8u>(sc.tolC1), sourceBytes(3));
  }
}

void registerLibyuvResizeCases() {
  for (bool super : {false, true}) {
    planeCases(super, 1);
    planeCases(super, 4);
    i420Cases(super);
  }
  nv12Cases();
}

#else

void registerLibyuvResizeCases() { skip("Resize against libyuv", "libyuv was not found at configure time"); }

#endif

}  // namespace

const CaseSource kLibyuvResizeCases(registerLibyuvResizeCases);

}  // namespace wyq::bench
