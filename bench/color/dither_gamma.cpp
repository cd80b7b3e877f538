// Bit reduction, gamma correction and tone mapping, one thread, at the 64 x 64 region and the whole
// 1920 x 1080 image (a case's size is the bytes of the source):
//   bit reduction to 16 levels without dithering, with the ordered 4x4 matrix and with Floyd-Steinberg
//   error diffusion (no noise), each against a plain loop of the same single-precision arithmetic, and with
//   Jarvis-Judice-Ninke and Stucki diffusion against the scalar loop of theirs (checked to the bit);
//   gamma forward 8u against cv::LUT with the same table, 16u against a plain table loop, 32f over
//   [0, 64] against a plain powf loop of the curve and against cv::pow of the normalised values (the power
//   alone, so a lower bound of what the curve costs there);
//   tone mapping (maximum and mean forms) against a plain two-pass loop, and against cv::minMaxLoc or
//   cv::mean followed by convertTo.
// The loops of bit reduction, the table rivals of gamma and the plain tone maps compute wyq's bytes, checked
// at start-up. The others compute another result, and their rows say how far apart the sides are on the
// check: powf's curve by up to 3.8e-6 over [0, 64] (one unit of the last place at 32 ... 64; the check
// allows 8e-6), cv::pow's power, taken through the rest of the curve, by up to 1.14e-5 (the check allows
// 2.3e-5), and convertTo, which rounds where the tone maps truncate, by 1.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <memory>
#include <vector>

#include "bench_support.h"
#include "checked_image.h"
#include "image/image_bench.h"
#include "wyq/wyqcolor.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/core.hpp>
#endif

namespace wyq::bench {
namespace {

template <class T>
using Reduce = StatusCode (*)(const T*, int32_t, Wyq8u*, int32_t, Size2D, int32_t, int32_t, int32_t, Wyq8u*);
using ReduceSize = StatusCode (*)(ChanLayout, Size2D, int32_t, int32_t, int32_t*);
template <class T>
using GammaInt = StatusCode (*)(const T*, int32_t, T*, int32_t, Size2D);
using Gamma32f = StatusCode (*)(const Wyq32f*, int32_t, Wyq32f*, int32_t, Size2D, Wyq32f, Wyq32f);
using ToneMap = StatusCode (*)(const Wyq32f*, int32_t, Wyq8u*, int32_t, Size2D);

constexpr int32_t kLevels = 16;

// The 8-bit output of level k of m: floor((2·k·255 + m) / 2m), every level.
struct LevelTable {
  uint8_t v[256];
  explicit LevelTable(int32_t m) {
    for (int32_t k = 0; k <= m; ++k) v[k] = static_cast<uint8_t>((2 * k * 255 + m) / (2 * m));
  }
};

// ---- bit reduction -------------------------------------------------------------------------------------

void reduceCases() {
  const auto reduce = wyqFunction<Reduce<Wyq8u>>("wyqiReduceBits_8u_C1R");
  const auto size = wyqFunction<ReduceSize>("wyqiReduceBitsGetBufferSize");
  if (!reduce || !size) return;
  auto wyqSide = [=](int32_t type) {
    return [=](size_t bytes) {
      const ImageShape s = shapeOf(bytes, 1);
      int32_t n = 0;
      size(LayoutC1, {s.width, s.height}, 0, type, &n);
      auto buf = std::make_shared<std::vector<Wyq8u>>(static_cast<size_t>(n) + 64);
      return [=] { reduce(src(), s.step(1), dst(), s.step(1), {s.width, s.height}, 0, type, kLevels, buf->data()); };
    };
  };
  const int32_t m = kLevels - 1;

  registerPair(
      "ReduceBits_8u_C1R/none", "loop", wyqSide(0),
      [=](size_t bytes) {
        const ImageShape s = shapeOf(bytes, 1);
        return [=] {
          const LevelTable out(m);
          const float lm = static_cast<float>(m), g = 1.0f / lm, h = 0.5f / lm;
          for (int y = 0; y < s.height; ++y) {
            const uint8_t* __restrict p = src() + static_cast<size_t>(y) * s.step(1);
            uint8_t* __restrict q = dst() + static_cast<size_t>(y) * s.step(1);
            for (int x = 0; x < s.width; ++x) {
              const float v = static_cast<float>(p[x]) * (1.0f / 255.0f);
              int32_t k = static_cast<int32_t>(v * lm);
              k = k > m ? m : k;
              k += v - static_cast<float>(k) * g > h && k < m;
              q[x] = out.v[k];
            }
          }
        };
      },
      exactOn<Wyq8u>(), imageSizes(1));

  registerPair(
      "ReduceBits_8u_C1R/bayer", "loop", wyqSide(4),
      [=](size_t bytes) {
        const ImageShape s = shapeOf(bytes, 1);
        return [=] {
          static constexpr uint8_t kIndex[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
          const LevelTable out(m);
          const float step = (65280.0f / static_cast<float>(m)) * 0.00390625f, inv = static_cast<float>(m) / 255.0f;
          float t[4][4];
          for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) t[r][c] = static_cast<float>(kIndex[r][c]) / 15.0f * step;
          for (int y = 0; y < s.height; ++y) {
            const uint8_t* __restrict p = src() + static_cast<size_t>(y) * s.step(1);
            uint8_t* __restrict q = dst() + static_cast<size_t>(y) * s.step(1);
            const float* row = t[y & 3];
            for (int x = 0; x < s.width; ++x) {
              const float v = static_cast<float>(p[x]);
              int32_t k = static_cast<int32_t>(v * inv);
              k = k > m ? m : k;
              k += row[x & 3] < v - static_cast<float>(k) * step && k < m;
              q[x] = out.v[k];
            }
          }
        };
      },
      exactOn<Wyq8u>(), imageSizes(1));

  registerPair(
      "ReduceBits_8u_C1R/floyd-steinberg", "loop", wyqSide(1),
      [=](size_t bytes) {
        const ImageShape s = shapeOf(bytes, 1);
        auto rows = std::make_shared<std::vector<float>>(2 * static_cast<size_t>(s.width) + 4);
        return [=] {
          const LevelTable out(m);
          const float step = (65280.0f / static_cast<float>(m)) * 0.00390625f, inv = static_cast<float>(m) / 255.0f;
          const float t = 0.5f * step;
          std::memset(rows->data(), 0, rows->size() * sizeof(float));
          float* prev = rows->data() + 1;
          float* cur = rows->data() + s.width + 3;
          for (int y = 0; y < s.height; ++y) {
            const uint8_t* p = src() + static_cast<size_t>(y) * s.step(1);
            uint8_t* q = dst() + static_cast<size_t>(y) * s.step(1);
            for (int x = 0; x < s.width; ++x) {
              const float e = ((3.0f * prev[x + 1] + prev[x - 1]) + 5.0f * prev[x]) + 7.0f * cur[x - 1];
              const float v = static_cast<float>(p[x]) + e * 0.0625f;
              if (v >= 255.0f) {
                q[x] = 255;
                cur[x] = 0.0f;
              } else if (!(v >= 0.0f)) {
                q[x] = 0;
                cur[x] = 0.0f;
              } else {
                int32_t k = static_cast<int32_t>(v * inv);
                float L = static_cast<float>(k) * step;
                if (t < v - L) {
                  L += step;
                  ++k;
                }
                cur[x] = v - L;
                q[x] = out.v[k > m ? m : k];
              }
            }
            std::swap(prev, cur);
          }
        };
      },
      exactOn<Wyq8u>(), imageSizes(1));
}

// Jarvis-Judice-Ninke (2) and Stucki (3) error diffusion without noise against the scalar loop of the same
// single-precision arithmetic: each value pulls the errors of columns x - 2 ... x + 2 of the two rows
// above and of x - 2, x - 1 of its own row, summed in one fixed order; three error rows with two zero
// guards on either side, rotated after every row; outputs the level itself, truncated.
void diffusionCases() {
  const auto reduce = wyqFunction<Reduce<Wyq8u>>("wyqiReduceBits_8u_C1R");
  const auto size = wyqFunction<ReduceSize>("wyqiReduceBitsGetBufferSize");
  if (!reduce || !size) return;
  const int32_t m = kLevels - 1;
  for (int32_t type : {2, 3}) {
    checkedPair(
        std::string("ReduceBits_8u_C1R/") + (type == 2 ? "jarvis-judice-ninke" : "stucki"), "loop", 1,
        [=](const ImageShape& s) {
          int32_t n = 0;
          size(LayoutC1, {s.width, s.height}, 0, type, &n);
          auto buf = std::make_shared<std::vector<Wyq8u>>(static_cast<size_t>(n) + 64);
          return [=] { reduce(src(), s.step(1), dst(), s.step(1), {s.width, s.height}, 0, type, kLevels, buf->data()); };
        },
        [=](const ImageShape& s) {
          auto rows = std::make_shared<std::vector<float>>(3 * static_cast<size_t>(s.width) + 12);
          return [=] {
            static constexpr float kJjn[3][5] = {{1, 3, 5, 3, 1}, {3, 5, 7, 5, 3}, {5, 7, 0, 0, 0}};
            static constexpr float kStucki[3][5] = {{1, 2, 4, 2, 1}, {2, 4, 8, 4, 2}, {4, 8, 0, 0, 0}};
            const auto& w = type == 2 ? kJjn : kStucki;
            const float r = type == 2 ? 1.0f / 48.0f : 1.0f / 42.0f;
            const float step = (65280.0f / static_cast<float>(m)) * 0.00390625f, inv = static_cast<float>(m) / 255.0f;
            const float t = 0.5f * step;
            std::memset(rows->data(), 0, rows->size() * sizeof(float));
            float* a = rows->data() + 2;
            float* b = rows->data() + s.width + 6;
            float* c = rows->data() + 2 * s.width + 10;
            for (int y = 0; y < s.height; ++y) {
              const uint8_t* p = src() + static_cast<size_t>(y) * s.step(1);
              uint8_t* q = dst() + static_cast<size_t>(y) * s.step(1);
              for (int x = 0; x < s.width; ++x) {
                float l[4];
                for (int k = 0; k < 4; ++k) l[k] = w[0][k] * a[x - 2 + k] + w[1][k] * b[x - 2 + k];
                l[0] = w[2][0] * c[x - 2] + l[0];
                l[1] = w[2][1] * c[x - 1] + l[1];
                float e = (l[1] + l[3]) + (l[0] + l[2]);
                e = e + a[x + 2];
                e = e + w[1][4] * b[x + 2];
                const float v = static_cast<float>(p[x]) + e * r;
                if (v >= 255.0f) {
                  q[x] = 255;
                  c[x] = 0.0f;
                } else if (v < 0.0f) {
                  q[x] = 0;
                  c[x] = 0.0f;
                } else {
                  float L = static_cast<float>(static_cast<int32_t>(v * inv)) * step;
                  if (t < v - L) L += step;
                  c[x] = v - L;
                  q[x] = static_cast<uint8_t>(L);
                }
              }
              float* old = a;
              a = b, b = c, c = old;
            }
          };
        },
        exactOn<Wyq8u>());
  }
}

// ---- gamma ---------------------------------------------------------------------------------------------

// The forward table of T, read back from the function itself over a ramp of every value.
template <class T>
std::shared_ptr<std::vector<T>> forwardTable(GammaInt<T> fn) {
  const size_t n = size_t{1} << (8 * sizeof(T));
  const size_t pixels = (n + 2) / 3;
  std::vector<T> ramp(3 * pixels);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<T>(i);
  auto table = std::make_shared<std::vector<T>>(3 * pixels);
  fn(ramp.data(), static_cast<int32_t>(ramp.size() * sizeof(T)), table->data(),
     static_cast<int32_t>(ramp.size() * sizeof(T)), {static_cast<int32_t>(pixels), 1});
  table->resize(n);
  return table;
}

template <class T>
auto wyqGammaInt(GammaInt<T> fn) {
  return [=](size_t bytes) {
    const int e = 3 * static_cast<int>(sizeof(T));
    const ImageShape s = shapeOf(bytes, e);
    return [=] {
      fn(reinterpret_cast<const T*>(src()), s.step(e), reinterpret_cast<T*>(dst()), s.step(e), {s.width, s.height});
    };
  };
}

// The 32f check source of the gamma rows: every element within [lo, 64), the curve's range [0, 64] (the
// shared check fill's magnitudes up to 2^24 and negative values lie outside it).
template <int Lo>
void fillGammaRange(uint8_t* p, size_t bytes, int slot, bool) {
  fillXorshift<float>(p, bytes, slot, [](uint64_t x) {
    return static_cast<float>(Lo) + static_cast<float>(x >> 40) * ((64.0f - static_cast<float>(Lo)) / 16777216.0f);
  });
}

#ifdef WYQ_HAVE_OPENCV4
// cv::pow's row computes the power t^0.45 of the normalised value alone: the check takes its output through
// the rest of the curve, (p·1.099 − 0.099)·64 in double, so that the sides compare as the curve's values
// (and the check's sources stay on the power segment, t ≥ 0.018: from 2 of 64 up), over the check image.
Apart powerCurveApart(const uint8_t* wyq, const uint8_t* rival, size_t bytes) {
  const size_t image = std::min(bytes, bytesOf(kCheck, 12));
  std::vector<uint8_t> curve(rival, rival + image);
  for (size_t i = 0; i + 4 <= image; i += 4) {
    float p;
    std::memcpy(&p, &curve[i], 4);
    p = static_cast<float>((static_cast<double>(p) * 1.099 - 0.099) * 64.0);
    std::memcpy(&curve[i], &p, 4);
  }
  return maxDifference<float>(wyq, curve.data(), image);
}
#endif

// The 32f gamma check: sources on the whole curve, or with `diff` (the power alone) on its power segment.
Verify gammaCheck(double tolerance, Diff diff) {
  Verify v = withFill(differentOn<Wyq32f>(tolerance), diff ? &fillGammaRange<2> : &fillGammaRange<0>);
  if (diff) v.diff = diff;
  return v;
}

void gammaCases() {
  if (const auto g8 = wyqFunction<GammaInt<Wyq8u>>("wyqiGammaFwd_8u_C3R")) {
    vsOpenCv("GammaFwd_8u_C3R", "wyqiGammaFwd_8u_C3R", 3,
             [=](const ImageShape& s) {
               return [=] { g8(src(), s.step(3), dst(), s.step(3), {s.width, s.height}); };
             },
             WYQ_CV([=](const ImageShape& s) {
               // The callable keeps the table the matrix header points into.
               auto table = forwardTable(g8);
               cv::Mat lut(1, 256, CV_8UC1, table->data());
               cv::Mat a = mat(s, CV_8UC3, 3, src()), b = mat(s, CV_8UC3, 3, dst());
               return [=, table = std::move(table)]() mutable { cv::LUT(a, lut, b); };
             }),
             exactOn<Wyq8u>());
  }
  if (const auto g16 = wyqFunction<GammaInt<Wyq16u>>("wyqiGammaFwd_16u_C3R")) {
    const auto table = forwardTable(g16);
    registerPair(
        "GammaFwd_16u_C3R", "loop", wyqGammaInt(g16),
        [=](size_t bytes) {
          const ImageShape s = shapeOf(bytes, 6);
          return [=] {
            const uint16_t* __restrict t = table->data();
            for (int y = 0; y < s.height; ++y) {
              const uint16_t* __restrict p = reinterpret_cast<const uint16_t*>(src() + static_cast<size_t>(y) * s.step(6));
              uint16_t* __restrict q = reinterpret_cast<uint16_t*>(dst() + static_cast<size_t>(y) * s.step(6));
              for (int x = 0; x < 3 * s.width; ++x) q[x] = t[p[x]];
            }
          };
        },
        exactOn<Wyq16u>(), imageSizes(6));
  }
  if (const auto g32 = wyqFunction<Gamma32f>("wyqiGammaFwd_32f_C3R")) {
    // The source bytes read as floats lie in about 0.75 … 48.6: inside [0, 64], on the power segment.
    constexpr float kMin = 0.0f, kMax = 64.0f;
    auto wyqSide = [=](size_t bytes) {
      const ImageShape s = shapeOf(bytes, 12);
      return [=] {
        g32(reinterpret_cast<const Wyq32f*>(src()), s.step(12), reinterpret_cast<Wyq32f*>(dst()), s.step(12),
            {s.width, s.height}, kMin, kMax);
      };
    };
    registerPair(
        "GammaFwd_32f_C3R", "powf", wyqSide,
        [=](size_t bytes) {
          const ImageShape s = shapeOf(bytes, 12);
          return [=] {
            const float range = kMax - kMin, inv = 1.0f / range;
            for (int y = 0; y < s.height; ++y) {
              const float* __restrict p = reinterpret_cast<const float*>(src() + static_cast<size_t>(y) * s.step(12));
              float* __restrict q = reinterpret_cast<float*>(dst() + static_cast<size_t>(y) * s.step(12));
              for (int x = 0; x < 3 * s.width; ++x) {
                const float d = p[x] - kMin, t = d * inv;
                q[x] = t < 0.018f ? d * 4.5f + kMin : (std::pow(t, 0.45f) * 1.099f - 0.099f) * range + kMin;
              }
            }
          };
        },
        gammaCheck(8e-6, nullptr), imageSizes(12));
#ifdef WYQ_HAVE_OPENCV4
    registerPair(
        "GammaFwd_32f_C3R", "opencv-pow", wyqSide,
        [=](size_t bytes) {
          const ImageShape s = shapeOf(bytes, 12);
          cv::Mat a = mat(s, CV_32FC3, 12, src()), b = mat(s, CV_32FC3, 12, dst());
          cv::Mat t(s.height, s.width, CV_32FC3);
          return [=]() mutable {
            a.convertTo(t, CV_32F, 1.0 / (kMax - kMin), -kMin / (kMax - kMin));
            cv::pow(t, 0.45, b);
          };
        },
        gammaCheck(2.3e-5, &powerCurveApart), imageSizes(12));
#else
    skip("GammaFwd_32f_C3R", "OpenCV (pkg-config opencv4) was not found at configure time");
#endif
  }
}

// ---- tone mapping --------------------------------------------------------------------------------------

// The mapping pass both plain forms share: v = x·c truncated, 0 below 0, 255 at or above 255.
void mapPass(const ImageShape& s, float c) {
  for (int y = 0; y < s.height; ++y) {
    const float* __restrict p = reinterpret_cast<const float*>(src() + static_cast<size_t>(y) * s.step(4));
    uint8_t* __restrict q = dst() + static_cast<size_t>(y) * s.step(1);
    for (int x = 0; x < s.width; ++x) {
      const float v = p[x] * c;
      q[x] = !(v >= 0.0f) ? 0 : v >= 255.0f ? 255 : static_cast<uint8_t>(static_cast<int32_t>(v));
    }
  }
}

// The tone maps' check source: positive reals within [0, 1000) (the shared fill's signed values would
// take the mean near 0 and the scale past every bound).
void fillTone(uint8_t* p, size_t bytes, int slot, bool) {
  fillXorshift<float>(p, bytes, slot, [](uint64_t x) { return static_cast<float>(x >> 40) * (1000.0f / 16777216.0f); });
}
Verify toneCheck(Verify v) {
  return withFill(v, &fillTone);
}
#ifdef WYQ_HAVE_OPENCV4
// Against OpenCV, whose maximum and mean run over the whole image in their own order (the check's image is
// a few hundred pixels): each row also says how far apart the sides are on its own data.
Verify toneVsOpenCv() {
  return onEachRow(toneCheck(differentOn<Wyq8u>(1)), &outputSpan<4, 1>);  // 8u outputs in the 32f source's shape
}
#endif

void toneCases() {
  auto wyqSide = [](ToneMap fn) {
    return [=](size_t bytes) {
      const ImageShape s = shapeOf(bytes, 4);
      return [=] { fn(reinterpret_cast<const Wyq32f*>(src()), s.step(4), dst(), s.step(1), {s.width, s.height}); };
    };
  };
  if (const auto linear = wyqFunction<ToneMap>("wyqiToneMapLinear_32f8u_C1R")) {
    registerPair(
        "ToneMapLinear_32f8u_C1R", "loop", wyqSide(linear),
        [=](size_t bytes) {
          const ImageShape s = shapeOf(bytes, 4);
          return [=] {
            float mx = -3.4028235e38f;
            for (int y = 0; y < s.height; ++y) {
              const float* __restrict p = reinterpret_cast<const float*>(src() + static_cast<size_t>(y) * s.step(4));
              for (int x = 0; x < s.width; ++x) mx = p[x] > mx ? p[x] : mx;
            }
            mapPass(s, 255.0f / mx);
          };
        },
        toneCheck(exactOn<Wyq8u>()), imageSizes(4));
#ifdef WYQ_HAVE_OPENCV4
    registerPair(
        "ToneMapLinear_32f8u_C1R", "opencv", wyqSide(linear),
        [=](size_t bytes) {
          const ImageShape s = shapeOf(bytes, 4);
          cv::setNumThreads(1);
          cv::Mat a = mat(s, CV_32FC1, 4, src()), b = mat(s, CV_8UC1, 1, dst());
          return [=]() mutable {
            double lo = 0, hi = 0;
            cv::minMaxLoc(a, &lo, &hi);
            a.convertTo(b, CV_8U, 255.0 / hi);
          };
        },
        toneVsOpenCv(), imageSizes(4));
#else
    skip("ToneMapLinear_32f8u_C1R", "OpenCV (pkg-config opencv4) was not found at configure time");
#endif
  }
  if (const auto mean = wyqFunction<ToneMap>("wyqiToneMapMean_32f8u_C1R")) {
    registerPair(
        "ToneMapMean_32f8u_C1R", "loop", wyqSide(mean),
        [=](size_t bytes) {
          const ImageShape s = shapeOf(bytes, 4);
          return [=] {
            double sum = 0.0;
            for (int y = 0; y < s.height; ++y) {
              const float* __restrict p = reinterpret_cast<const float*>(src() + static_cast<size_t>(y) * s.step(4));
              for (int x = 0; x < s.width; ++x) sum += static_cast<double>(p[x]);
            }
            const double m = sum / (static_cast<double>(s.width) * s.height);
            mapPass(s, static_cast<float>(255.0 / (m + m)));
          };
        },
        toneCheck(exactOn<Wyq8u>()), imageSizes(4));
#ifdef WYQ_HAVE_OPENCV4
    registerPair(
        "ToneMapMean_32f8u_C1R", "opencv", wyqSide(mean),
        [=](size_t bytes) {
          const ImageShape s = shapeOf(bytes, 4);
          cv::setNumThreads(1);
          cv::Mat a = mat(s, CV_32FC1, 4, src()), b = mat(s, CV_8UC1, 1, dst());
          return [=]() mutable { a.convertTo(b, CV_8U, 255.0 / (2.0 * cv::mean(a)[0])); };
        },
        toneVsOpenCv(), imageSizes(4));
#else
    skip("ToneMapMean_32f8u_C1R", "OpenCV (pkg-config opencv4) was not found at configure time");
#endif
  }
}

void registerDitherGammaCases() {
  reduceCases();
  diffusionCases();
  gammaCases();
  toneCases();
}
const CaseSource kDitherGammaCases(registerDitherGammaCases);

}  // namespace
}  // namespace wyq::bench
