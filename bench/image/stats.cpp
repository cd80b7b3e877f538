// Image sums, means and norms against OpenCV (one thread): cv::norm of one image, of two and relative
// (NORM_INF, NORM_L1, NORM_L2) on 8u, 16s, 16u and 32f C1 and C3, cv::sum and cv::mean. The quality index
// and the sums of absolute differences (a 4 x 4 template) against plain loops compiled for the build.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "bench_support.h"
#include "image/image_bench.h"
#include "image/result_checks.h"
#include "wyq/wyqimage.h"

namespace wyq::bench {

namespace {

#ifdef WYQ_HAVE_OPENCV4

// Where both sides put a case's results (a double per channel), so that the start-up check compares them
// (resultCheck<T, 3>).
double* out() { return reinterpret_cast<double*>(dst()); }

// OpenCV's norm of a C3 image is one over all its channels, wyq's one per channel: the wyq side's three
// become one the same way (the largest, the sum, the root of the sum of squares). A relative norm's ratio
// of the channels' totals is not made of the channels' ratios, so for the C3 relative norms the check's
// sides (forCheck) put the channels' own ratios in out(), OpenCV's from each channel on its own, with the
// tolerance of the C1 case; their rows time OpenCV's ratio of the totals beside wyq's three.
double combined(int cvNorm, const Wyq64f* r) {
  return cvNorm == cv::NORM_INF ? std::max({r[0], r[1], r[2]})
         : cvNorm == cv::NORM_L1 ? r[0] + r[1] + r[2]
                                 : std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
}

// The hint argument where the entry has one (32f L1 and L2), HintFast.
template <class T, int Ch>
void norms(const std::string& t, const std::string& n, int cvNorm, const std::map<std::string, double>& different) {
  constexpr int px = sizeof(T) * Ch;
  const std::string L = Ch == 1 ? "C1R" : "C3R";
  const int type = CV_MAKETYPE(cvDepth<T>(), Ch);
  const bool hinted = std::is_same_v<T, Wyq32f> && n != "Inf";
  for (int form = 0; form < 3; ++form) {
    const std::string kind = form == 0 ? "Norm" : form == 1 ? "NormDiff" : "NormRel";
    const std::string name = kind + "_" + n + "_" + t + "_" + L;
    const std::string wyqName = "wyqi" + name;
    const bool perChannel = Ch == 3 && form == 2;
    const std::string c1 = kind + "_" + n + "_" + t + "_C1R";
    const Verify verify = resultCheck<T, 3>(different, perChannel && !different.count(name) ? c1 : name);
    auto cv = [=](const ImageShape& s) {
      cv::Mat a = mat(s, type, px, src(0)), b = mat(s, type, px, src(1));
      const bool check = perChannel && forCheck(s);
      return [=] {
        if (check) {
          for (int c = 0; c < 3; ++c) {
            cv::Mat ac, bc;
            cv::extractChannel(a, ac, c);
            cv::extractChannel(b, bc, c);
            out()[c] = cv::norm(ac, bc, cvNorm | cv::NORM_RELATIVE);
          }
          return;
        }
        out()[0] = form == 0 ? cv::norm(a, cvNorm)
                   : form == 1 ? cv::norm(a, b, cvNorm)
                               : cv::norm(a, b, cvNorm | cv::NORM_RELATIVE);
      };
    };
    // The wyq side's results, in out() (C1) or combined there (C3; the relative ones kept apart, but at the
    // check).
    auto result = [=](auto call, bool check) {
      if (Ch == 1) {
        call(out());
      } else {
        Wyq64f r[3];
        call(r);
        if (form != 2) out()[0] = combined(cvNorm, r);
        else if (check) std::copy_n(r, 3, out());
        else benchmark::DoNotOptimize(r);
      }
    };
    if (form == 0) {
      if (hinted) {
        const auto fn = wyqFunction<StatusCode (*)(const T*, int32_t, Size2D, Wyq64f*, AlgHint)>(wyqName.c_str());
        vsOpenCv(name, wyqName.c_str(), px, [=](const ImageShape& s) {
          const bool check = forCheck(s);
          return [=] {
            result([&](Wyq64f* r) {
              fn(reinterpret_cast<const T*>(src(0)), s.step(px), {s.width, s.height}, r, HintFast);
            }, check);
          };
        }, cv, verify, imageSizes(px));
      } else {
        const auto fn = wyqFunction<StatusCode (*)(const T*, int32_t, Size2D, Wyq64f*)>(wyqName.c_str());
        vsOpenCv(name, wyqName.c_str(), px, [=](const ImageShape& s) {
          const bool check = forCheck(s);
          return [=] {
            result([&](Wyq64f* r) { fn(reinterpret_cast<const T*>(src(0)), s.step(px), {s.width, s.height}, r); },
                   check);
          };
        }, cv, verify, imageSizes(px));
      }
    } else if (hinted) {
      const auto fn =
          wyqFunction<StatusCode (*)(const T*, int32_t, const T*, int32_t, Size2D, Wyq64f*, AlgHint)>(wyqName.c_str());
      vsOpenCv(name, wyqName.c_str(), px, [=](const ImageShape& s) {
        const bool check = forCheck(s);
        return [=] {
          result([&](Wyq64f* r) {
            fn(reinterpret_cast<const T*>(src(0)), s.step(px), reinterpret_cast<const T*>(src(1)), s.step(px),
               {s.width, s.height}, r, HintFast);
          }, check);
        };
      }, cv, verify, imageSizes(px));
    } else {
      const auto fn = wyqFunction<StatusCode (*)(const T*, int32_t, const T*, int32_t, Size2D, Wyq64f*)>(wyqName.c_str());
      vsOpenCv(name, wyqName.c_str(), px, [=](const ImageShape& s) {
        const bool check = forCheck(s);
        return [=] {
          result([&](Wyq64f* r) {
            fn(reinterpret_cast<const T*>(src(0)), s.step(px), reinterpret_cast<const T*>(src(1)), s.step(px),
               {s.width, s.height}, r);
          }, check);
        };
      }, cv, verify, imageSizes(px));
    }
  }
}

template <class T, int Ch>
void sums(const std::string& t, const std::map<std::string, double>& different) {
  constexpr int px = sizeof(T) * Ch;
  const std::string L = Ch == 1 ? "C1R" : "C3R";
  const int type = CV_MAKETYPE(cvDepth<T>(), Ch);
  for (bool mean : {false, true}) {
    const std::string name = std::string(mean ? "Mean_" : "Sum_") + t + "_" + L;
    const std::string wyqName = "wyqi" + name;
    const Verify verify = resultCheck<T, 3>(different, name);
    auto cv = [=](const ImageShape& s) {
      cv::Mat a = mat(s, type, px, src(0));
      return [=] {
        const cv::Scalar r = mean ? cv::mean(a) : cv::sum(a);
        std::copy_n(r.val, Ch, out());
      };
    };
    if constexpr (std::is_same_v<T, Wyq32f>) {
      const auto fn = wyqFunction<StatusCode (*)(const T*, int32_t, Size2D, Wyq64f*, AlgHint)>(wyqName.c_str());
      vsOpenCv(name, wyqName.c_str(), px, [=](const ImageShape& s) {
        return [=] { fn(reinterpret_cast<const T*>(src(0)), s.step(px), {s.width, s.height}, out(), HintFast); };
      }, cv, verify);
    } else {
      const auto fn = wyqFunction<StatusCode (*)(const T*, int32_t, Size2D, Wyq64f*)>(wyqName.c_str());
      vsOpenCv(name, wyqName.c_str(), px, [=](const ImageShape& s) {
        return [=] { fn(reinterpret_cast<const T*>(src(0)), s.step(px), {s.width, s.height}, out()); };
      }, cv, verify);
    }
  }
}

template <class T>
void normsOfType(const std::string& t, const std::map<std::string, double>& different) {
  for (auto [n, c] : {std::pair<const char*, int>{"Inf", cv::NORM_INF}, {"L1", cv::NORM_L1}, {"L2", cv::NORM_L2}}) {
    norms<T, 1>(t, n, c, different);
    norms<T, 3>(t, n, c, different);
  }
  sums<T, 1>(t, different);
  sums<T, 3>(t, different);
}

#endif

// The quality index as a plain single-precision loop: means, then the mean-free sums.
__attribute__((noinline)) float qualityLoop(const float* a, const float* b, int w, int h, int step) {
  double sa = 0, sb = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) sa += a[y * step + x], sb += b[y * step + x];
  const float ma = static_cast<float>(sa / (double(w) * h)), mb = static_cast<float>(sb / (double(w) * h));
  float sxy = 0, sxx = 0, syy = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float p = a[y * step + x] - ma, q = b[y * step + x] - mb;
      sxy += p * q, sxx += p * p, syy += q * q;
    }
  return 4 * sxy * ma * mb / ((sxx + syy) * (ma * ma + mb * mb));
}

// The loop's sums run in another order than wyq's lanes: twice the largest difference the check finds, and
// each row says the difference on its own data.
Verify qualityApart() {
  return onEachRow(differentOn<Wyq32f>(4.5e-7), [](size_t) { return sizeof(Wyq32f); });
}

// The direct sum of absolute differences of a 4 x 4 8u template.
__attribute__((noinline)) void sadLoop(const uint8_t* s, int ss, int sw, int sh, const uint8_t* t, int32_t* d, int ds) {
  const int dw = sw - 3, dh = sh - 3;
  for (int y = 0; y < dh; ++y)
    for (int x = 0; x < dw; ++x) {
      uint32_t acc = 0;
      for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
          const int v = s[(y + j) * ss + x + i] - t[4 * j + i];
          acc += static_cast<uint32_t>(v < 0 ? -v : v);
        }
      d[y * (ds / 4) + x] = static_cast<int32_t>(acc);
    }
}

void loops() {
  const auto q = wyqFunction<decltype(&wyqiQualityIndex_32f_C1R)>("wyqiQualityIndex_32f_C1R");
  const auto qs = wyqFunction<decltype(&wyqiQualityIndexGetBufferSize)>("wyqiQualityIndexGetBufferSize");
  if (q && qs) {
    // The result in the first destination on both sides; wyq's work buffer its own (in a destination it
    // would be compared with the loop's untouched bytes).
    vsRival(
        "QualityIndex_32f_C1R", "loop", 4,
        [=](const ImageShape& s) {
          int32_t bytes = 0;
          qs(Elem32f, LayoutC1, {s.width, s.height}, &bytes);
          auto work = std::make_shared<std::vector<Wyq8u>>(static_cast<size_t>(bytes));
          return [=] {
            q(reinterpret_cast<const Wyq32f*>(src(0)), s.step(4), reinterpret_cast<const Wyq32f*>(src(1)), s.step(4),
              {s.width, s.height}, reinterpret_cast<Wyq32f*>(dst()), work->data());
          };
        },
        [=](const ImageShape& s) {
          return [=] {
            *reinterpret_cast<float*>(dst()) = qualityLoop(reinterpret_cast<const float*>(src(0)),
                                                           reinterpret_cast<const float*>(src(1)), s.width, s.height,
                                                           s.step(4) / 4);
          };
        },
        qualityApart());
  }
  if (const auto sad = wyqFunction<decltype(&wyqiSAD_8u32s_C1RSfs)>("wyqiSAD_8u32s_C1RSfs")) {
    vsRival(
        "SAD_8u32s_C1RSfs_4x4", "loop", 1,
        [=](const ImageShape& s) {
          return [=] {
            sad(src(0), s.step(1), {s.width, s.height}, src(1), 4, {4, 4}, reinterpret_cast<Wyq32s*>(dst()),
                s.step(4), ShapeValid, 0);
          };
        },
        [=](const ImageShape& s) {
          return [=] { sadLoop(src(0), s.step(1), s.width, s.height, src(1), reinterpret_cast<int32_t*>(dst()), s.step(4)); };
        },
        exactOn<Wyq8u>());
  }
}

void registerStatsCases() {
#ifdef WYQ_HAVE_OPENCV4
  // The cases whose results differ, with twice the largest difference the check finds (the same in every
  // build): 32f sums and norms, wyq's single-precision partial sums (HintFast) of values up to 2^24 in
  // magnitude; relative norms, OpenCV's reference norm plus DBL_EPSILON; the 16u mean, OpenCV's mean of
  // its sum.
  normsOfType<Wyq8u>("8u", {{"NormRel_L2_8u_C1R", 2.2e-16}});
  normsOfType<Wyq16s>("16s", {});
  normsOfType<Wyq16u>("16u", {{"Mean_16u_C1R", 7.3e-12}});
  normsOfType<Wyq32f>("32f", {{"Norm_L1_32f_C1R", 25}, {"NormDiff_L1_32f_C1R", 180}, {"NormRel_L1_32f_C1R", 6.9e-8},
                              {"Norm_L1_32f_C3R", 214}, {"NormDiff_L1_32f_C3R", 214}, {"Norm_L2_32f_C1R", 2.4},
                              {"NormDiff_L2_32f_C1R", 16}, {"NormRel_L2_32f_C1R", 4.6e-8}, {"Norm_L2_32f_C3R", 0.63},
                              {"NormDiff_L2_32f_C3R", 2.8}, {"Sum_32f_C1R", 7.2}, {"Mean_32f_C1R", 0.0103},
                              {"Sum_32f_C3R", 12.6}, {"Mean_32f_C3R", 0.018},
                              // The channels' own ratios, below 2, of sums of a channel's 703 values in single
                              // precision (HintFast): each within 704 units of 2^-24 relative, the L2 norms'
                              // roots half that, against OpenCV's double sums.
                              {"NormRel_L1_32f_C3R", 2 * 2 * 704 * 0x1p-24},
                              {"NormRel_L2_32f_C3R", 2 * 2 * 353 * 0x1p-24}});
#else
  skip("image statistics", "OpenCV (pkg-config opencv4) was not found at configure time");
#endif
  loops();
}

}  // namespace

const CaseSource kStatsCases(registerStatsCases);

}  // namespace wyq::bench
