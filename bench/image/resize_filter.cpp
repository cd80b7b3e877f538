// The prepared 8-bit resize filter (three-lobe Lanczos), fixed-ratio decimation and deinterlacing.
//
// The resize filter's enlargements (960 x 540 and 1280 x 720 to 1920 x 1080, 64 x 64 to 128 x 128) against
// cv::resize INTER_LANCZOS4 (one thread; eight taps against six, another kernel), and its reductions
// (1920 x 1080 to 960 x 540, to 1280 x 720 and by 7:6; 64 x 64 to 32 x 32 and by 7:6) against a plain
// separable loop compiled for the build: per axis the three-lobe taps of each output formed here in units
// of 1/512 (stretched by the ratio, rounded without the library's tap correction), the columns filtered
// into a row first, both passes (sum + 256) >> 9 with replicated edges. Sources have packed rows; a case's
// size is the source's bytes.
//
// Decimation of rows and columns (every fraction) and deinterlacing against plain loops of their
// definitions (the fraction's weight table, (sum + 128) >> 8; the seven-row vertical filter held between
// the even neighbours) over the region 8 pixels narrower and lower than the shape, 4 pixels in, so every
// neighbour the decimation reads lies in memory. These agree with wyq to the bit, checked at start-up.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "image/image_bench.h"
#include "wyq/wyqimage.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/imgproc.hpp>
#endif

namespace wyq::bench {

namespace {

inline uint8_t settle(int32_t v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

// ---- the resize filter ------------------------------------------------------------------------------------

struct Shape {
  const char* name;
  Size2D src, dst;
  Size2D checkSrc, checkDst;  // the start-up check's sizes, at about the same ratio
};
constexpr Shape kEnlarge[] = {{"540to1080", {960, 540}, {1920, 1080}, {28, 14}, {56, 28}},
                              {"720to1080", {1280, 720}, {1920, 1080}, {28, 14}, {42, 21}},
                              {"64to128", {64, 64}, {128, 128}, {28, 14}, {56, 28}}};
constexpr Shape kReduce[] = {{"1080to540", {1920, 1080}, {960, 540}, {56, 28}, {28, 14}},
                             {"1080to720", {1920, 1080}, {1280, 720}, {54, 27}, {36, 18}},
                             {"1080by7to6", {1920, 1080}, {1645, 925}, {56, 28}, {48, 24}},
                             {"64to32", {64, 64}, {32, 32}, {56, 28}, {28, 14}},
                             {"64by7to6", {64, 64}, {54, 54}, {56, 28}, {48, 24}}};

struct Sized {
  Size2D s, d;
};
Sized sizesOf(const Shape& sh, size_t bytes) {
  return forCheck(bytes) ? Sized{sh.checkSrc, sh.checkDst} : Sized{sh.src, sh.dst};
}

// wyq's side: the spec built once for the case's sizes.
auto resizeFilterSide(const Shape& sh) {
  const auto getSize = wyqFunction<decltype(&wyqiResizeFilterGetSize_8u_C1R)>("wyqiResizeFilterGetSize_8u_C1R");
  const auto init = wyqFunction<decltype(&wyqiResizeFilterInit_8u_C1R)>("wyqiResizeFilterInit_8u_C1R");
  const auto fn = wyqFunction<decltype(&wyqiResizeFilter_8u_C1R)>("wyqiResizeFilter_8u_C1R");
  return std::make_pair(getSize && init && fn, [=](size_t bytes) {
    const Sized z = sizesOf(sh, bytes);
    int32_t size = 0;
    getSize(z.s, z.d, FilterLanczos3, &size);
    auto spec = std::make_shared<std::vector<uint8_t>>(size_t(size));
    auto* sp = reinterpret_cast<ResizeFilterSpec*>(spec->data());
    init(sp, z.s, z.d, FilterLanczos3);
    const Wyq8u* a = src();
    Wyq8u* o = dst();
    return [=] {
      (void)spec;  // holds the spec block while the case lives
      fn(a, z.s.width, z.s, o, z.d.width, z.d, sp);
    };
  });
}

// The three-lobe taps of an axis of S to D samples: output i centred at (i + 1/2) S / D - 1/2, the window
// stretched by S / D when reducing, each output's taps in units of 1/512 (summing to 512 but for rounding).
struct Axis {
  int n = 0;                 // taps an output
  std::vector<int32_t> at;   // n source indices an output, held inside 0 ... S - 1
  std::vector<int32_t> w;    // n weights an output
};
Axis axisOf(int S, int D) {
  const double r = std::max(1.0, double(S) / D), support = 3 * r;
  Axis a;
  a.n = int(std::ceil(2 * support)) + 1;
  a.at.resize(size_t(a.n) * D), a.w.resize(size_t(a.n) * D);
  auto L = [](double t) {
    const double pi = 3.14159265358979323846;
    if (t == 0) return 1.0;
    if (std::fabs(t) >= 3) return 0.0;
    return 3 * std::sin(pi * t) * std::sin(pi * t / 3) / (pi * pi * t * t);
  };
  for (int i = 0; i < D; ++i) {
    const double c = (i + 0.5) * S / D - 0.5;
    const int first = int(std::floor(c - support)) + 1;
    double sum = 0, v[64];
    for (int k = 0; k < a.n; ++k) sum += v[k] = L((first + k - c) / r);
    for (int k = 0; k < a.n; ++k) {
      const int j = first + k;
      a.at[size_t(i) * a.n + k] = j < 0 ? 0 : j > S - 1 ? S - 1 : j;
      a.w[size_t(i) * a.n + k] = int32_t(std::lround(512 * v[k] / sum));
    }
  }
  return a;
}

struct Plain {
  Axis x, y;
  std::vector<uint8_t> row;
};

void reduceCase(const Shape& sh) {
  const auto side = resizeFilterSide(sh);
  if (!side.first) return;
  const size_t bytes = size_t(sh.src.width) * sh.src.height;
  registerPair(
      std::string("ResizeFilter_8u_C1R_") + sh.name, "loop", side.second,
      [=](size_t b) {
        const Sized z = sizesOf(sh, b);
        auto p = std::make_shared<Plain>();
        p->x = axisOf(z.s.width, z.d.width), p->y = axisOf(z.s.height, z.d.height);
        p->row.resize(size_t(z.s.width));
        const uint8_t* a = src();
        uint8_t* o = dst();
        return [=] {
          const int nx = p->x.n, ny = p->y.n, W = z.s.width;
          uint8_t* __restrict t = p->row.data();
          for (int i = 0; i < z.d.height; ++i) {
            const int32_t* ry = &p->y.at[size_t(i) * ny];
            const int32_t* wy = &p->y.w[size_t(i) * ny];
            for (int x = 0; x < W; ++x) {
              int32_t sum = 0;
              for (int k = 0; k < ny; ++k) sum += wy[k] * a[size_t(ry[k]) * W + x];
              t[x] = settle((sum + 256) >> 9);
            }
            uint8_t* __restrict d = o + size_t(i) * z.d.width;
            for (int j = 0; j < z.d.width; ++j) {
              const int32_t* rx = &p->x.at[size_t(j) * nx];
              const int32_t* wx = &p->x.w[size_t(j) * nx];
              int32_t sum = 0;
              for (int k = 0; k < nx; ++k) sum += wx[k] * t[rx[k]];
              d[j] = settle((sum + 256) >> 9);
            }
          }
        };
      },
      // The taps' rounding (no correction here) and their positions in double precision move results by up
      // to 3 units on the check's noise at whole ratios and 6 at 7:6.
      differentOn<Wyq8u>(6), {bytes});
}

#ifdef WYQ_HAVE_OPENCV4
void enlargeCase(const Shape& sh) {
  const auto side = resizeFilterSide(sh);
  if (!side.first) return;
  cv::setNumThreads(1);
  const size_t bytes = size_t(sh.src.width) * sh.src.height;
  registerPair(
      std::string("ResizeFilter_8u_C1R_") + sh.name, "opencv", side.second,
      [=](size_t b) {
        const Sized z = sizesOf(sh, b);
        cv::Mat a(z.s.height, z.s.width, CV_8UC1, src()), o(z.d.height, z.d.width, CV_8UC1, dst());
        return [=]() mutable { cv::resize(a, o, o.size(), 0, 0, cv::INTER_LANCZOS4); };
      },
      // Eight taps against six: on the check's noise up to 35 apart.
      differentOn<Wyq8u>(40), {bytes});
}
#endif

// ---- decimation and deinterlacing --------------------------------------------------------------------------

struct Phase {
  int first, count;
  int w[10];
};
struct Fraction {
  const char* name;
  int code, num, den;
  Phase phase[7];
};
// The weight table of the fractions (each phase's taps sum to 256).
const Fraction kFractions[] = {
    {"1_2", Decim1_2, 1, 2, {{-4, 10, {2, -6, -15, 33, 114, 114, 33, -15, -6, 2}}}},
    {"3_5", Decim3_5, 3, 5,
     {{-4, 9, {1, -2, -18, 49, 151, 92, -10, -9, 2}},
      {-2, 9, {2, -9, -10, 92, 151, 49, -18, -2, 1}},
      {0, 8, {1, -16, 13, 130, 130, 13, -16, 1}}}},
    {"2_3", Decim2_3, 2, 3, {{-3, 8, {2, -18, 27, 163, 102, -16, -5, 1}}, {-2, 8, {1, -5, -16, 102, 163, 27, -18, 2}}}},
    {"7_10", Decim7_10, 7, 10,
     {{-3, 8, {3, -17, 25, 171, 94, -20, -1, 1}},
      {-2, 8, {1, -5, -15, 119, 160, 7, -13, 2}},
      {0, 7, {2, -21, 46, 180, 70, -22, 1}},
      {1, 8, {2, -9, -6, 141, 141, -6, -9, 2}},
      {3, 7, {1, -22, 70, 180, 46, -21, 2}},
      {4, 8, {2, -13, 7, 160, 119, -15, -5, 1}},
      {5, 8, {1, -1, -20, 94, 171, 25, -17, 3}}}},
    {"3_4", Decim3_4, 3, 4,
     {{-3, 7, {2, -15, 22, 187, 81, -23, 2}},
      {-2, 8, {1, -4, -14, 145, 145, -14, -4, 1}},
      {0, 7, {2, -23, 81, 187, 22, -15, 2}}}},
};

// Decimation of the inset region's rows (or columns), the destination packed at the shape's step.
void decimateCase(const Fraction& f, bool rows) {
  const char* wyqName = rows ? "wyqiDecimateFilterRow_8u_C1R" : "wyqiDecimateFilterColumn_8u_C1R";
  const auto fn = wyqFunction<decltype(&wyqiDecimateFilterRow_8u_C1R)>(wyqName);
  if (!fn) return;
  const Fraction* fp = &f;
  vsRival(
      std::string(wyqName + 4) + "_" + f.name, "loop", 1,
      [=](const ImageShape& s) {
        const uint8_t* a = src() + 4 * size_t(s.step(1)) + 4;
        uint8_t* o = dst();
        return [=] { fn(a, s.step(1), {s.width - 8, s.height - 8}, o, s.step(1), fp->code); };
      },
      [=](const ImageShape& s) {
        const uint8_t* a = src() + 4 * size_t(s.step(1)) + 4;
        uint8_t* o = dst();
        const int st = s.step(1), w = s.width - 8, h = s.height - 8;
        return [=] {
          const Fraction& F = *fp;
          if (rows) {
            const int periods = w / F.den;
            for (int y = 0; y < h; ++y) {
              const uint8_t* r = a + size_t(y) * st;
              uint8_t* d = o + size_t(y) * st;
              for (int p = 0; p < periods; ++p)
                for (int k = 0; k < F.num; ++k) {
                  const Phase& ph = F.phase[k];
                  const uint8_t* q = r + p * F.den + ph.first;
                  int32_t sum = 0;
                  for (int i = 0; i < ph.count; ++i) sum += ph.w[i] * q[i];
                  d[p * F.num + k] = settle((sum + 128) >> 8);
                }
            }
          } else {
            const int periods = h / F.den;
            for (int p = 0; p < periods; ++p)
              for (int k = 0; k < F.num; ++k) {
                const Phase& ph = F.phase[k];
                const uint8_t* q = a + (ptrdiff_t(p) * F.den + ph.first) * st;
                uint8_t* __restrict d = o + size_t(p * F.num + k) * st;
                for (int x = 0; x < w; ++x) {
                  int32_t sum = 0;
                  for (int i = 0; i < ph.count; ++i) sum += ph.w[i] * q[ptrdiff_t(i) * st + x];
                  d[x] = settle((sum + 128) >> 8);
                }
              }
          }
        };
      },
      exactOn<Wyq8u>());
}

// Deinterlacing of the inset region (an even height) with the threshold 100: even rows copied, odd rows
// the filter 1, -4, 7, 8, 7, -4, 1 over the seven rows around (the nearest row of the same parity outside
// the frame), half up, held between the even neighbours where the odd field's detail is below 100.
void deinterlaceCase() {
  const auto fn = wyqFunction<decltype(&wyqiDeinterlaceFilterCAVT_8u_C1R)>("wyqiDeinterlaceFilterCAVT_8u_C1R");
  if (!fn) return;
  constexpr uint16_t kThreshold = 100;
  const auto region = [](const ImageShape& s) { return Size2D{s.width - 8, (s.height - 8) & ~1}; };
  vsRival(
      "DeinterlaceFilterCAVT_8u_C1R", "loop", 1,
      [=](const ImageShape& s) {
        const uint8_t* a = src() + 4 * size_t(s.step(1)) + 4;
        uint8_t* o = dst();
        return [=] { fn(a, s.step(1), o, s.step(1), kThreshold, region(s)); };
      },
      [=](const ImageShape& s) {
        const uint8_t* a = src() + 4 * size_t(s.step(1)) + 4;
        uint8_t* o = dst();
        const int st = s.step(1);
        const Size2D r = region(s);
        return [=] {
          const int W = r.width, H = r.height;
          auto row = [&](int k) {
            if (k < 0) k += 2;
            while (k > H - 1) k -= 2;
            return a + size_t(k) * st;
          };
          for (int k = 0; k < H; ++k) {
            uint8_t* __restrict d = o + size_t(k) * st;
            if ((k & 1) == 0) {
              std::memcpy(d, row(k), size_t(W));
              continue;
            }
            const uint8_t* q[7];
            for (int n = 0; n < 7; ++n) q[n] = row(k - 3 + n);
            for (int x = 0; x < W; ++x) {
              const int32_t e = q[2][x], c = q[4][x];
              const int32_t dd = 8 * q[3][x] - 4 * q[1][x] - 4 * q[5][x];
              int32_t v = (q[0][x] + 7 * e + 7 * c + q[6][x] + dd + 8) >> 4;
              if ((dd < 0 ? -dd : dd) < kThreshold) v = std::clamp(v, std::min(e, c), std::max(e, c));
              d[x] = settle(v);
            }
          }
        };
      },
      exactOn<Wyq8u>());
}

void registerResizeFilterCases() {
  for (const Shape& sh : kReduce) reduceCase(sh);
#ifdef WYQ_HAVE_OPENCV4
  for (const Shape& sh : kEnlarge) enlargeCase(sh);
#else
  skip("ResizeFilter enlargements", "OpenCV (pkg-config opencv4) was not found at configure time");
#endif
  for (const Fraction& f : kFractions) {
    decimateCase(f, true);
    decimateCase(f, false);
  }
  deinterlaceCase();
}

}  // namespace

const CaseSource kResizeFilterCases(registerResizeFilterCases);

}  // namespace wyq::bench
