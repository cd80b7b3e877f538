// Image sums, means and norms against OpenCV (one thread): cv::norm of one image, of two and relative
// (NORM_INF, NORM_L1, NORM_L2) on 8u, 16s, 16u and 32f C1 and C3, cv::sum and cv::mean. The quality index
// and the sums of absolute differences (a 4 x 4 template) against plain loops compiled for the build.
#include <cmath>
#include <string>
#include <type_traits>

#include "bench_support.h"
#include "image/image_bench.h"
#include "wyq/wyqimage.h"

namespace wyq::bench {

namespace {

#ifdef WYQ_HAVE_OPENCV4

// The hint argument where the entry has one (32f L1 and L2), HintFast.
template <class T, int Ch>
void norms(const std::string& t, const std::string& n, int cvNorm) {
  constexpr int px = sizeof(T) * Ch;
  const std::string L = Ch == 1 ? "C1R" : "C3R";
  const int type = CV_MAKETYPE(cvDepth<T>(), Ch);
  const bool hinted = std::is_same_v<T, Wyq32f> && n != "Inf";
  for (int form = 0; form < 3; ++form) {
    const std::string kind = form == 0 ? "Norm" : form == 1 ? "NormDiff" : "NormRel";
    const std::string name = kind + "_" + n + "_" + t + "_" + L;
    const std::string wyqName = "wyqi" + name;
    auto cv = [=](const ImageShape& s) {
      cv::Mat a = mat(s, type, px, src(0)), b = mat(s, type, px, src(1));
      return [=] {
        benchmark::DoNotOptimize(form == 0 ? cv::norm(a, cvNorm)
                                 : form == 1 ? cv::norm(a, b, cvNorm)
                                             : cv::norm(a, b, cvNorm | cv::NORM_RELATIVE));
      };
    };
    if (form == 0) {
      if (hinted) {
        const auto fn = wyqFunction<StatusCode (*)(const T*, int32_t, Size2D, Wyq64f*, AlgHint)>(wyqName.c_str());
        vsOpenCv(name, wyqName.c_str(), px, [=](const ImageShape& s) {
          return [=] {
            Wyq64f r[3];
            fn(reinterpret_cast<const T*>(src(0)), s.step(px), {s.width, s.height}, r, HintFast);
            benchmark::DoNotOptimize(r);
          };
        }, cv, Verify{}, imageSizes(px));
      } else {
        const auto fn = wyqFunction<StatusCode (*)(const T*, int32_t, Size2D, Wyq64f*)>(wyqName.c_str());
        vsOpenCv(name, wyqName.c_str(), px, [=](const ImageShape& s) {
          return [=] {
            Wyq64f r[3];
            fn(reinterpret_cast<const T*>(src(0)), s.step(px), {s.width, s.height}, r);
            benchmark::DoNotOptimize(r);
          };
        }, cv, Verify{}, imageSizes(px));
      }
    } else if (hinted) {
      const auto fn =
          wyqFunction<StatusCode (*)(const T*, int32_t, const T*, int32_t, Size2D, Wyq64f*, AlgHint)>(wyqName.c_str());
      vsOpenCv(name, wyqName.c_str(), px, [=](const ImageShape& s) {
        return [=] {
          Wyq64f r[3];
          fn(reinterpret_cast<const T*>(src(0)), s.step(px), reinterpret_cast<const T*>(src(1)), s.step(px),
             {s.width, s.height}, r, HintFast);
          benchmark::DoNotOptimize(r);
        };
      }, cv, Verify{}, imageSizes(px));
    } else {
      const auto fn = wyqFunction<StatusCode (*)(const T*, int32_t, const T*, int32_t, Size2D, Wyq64f*)>(wyqName.c_str());
      vsOpenCv(name, wyqName.c_str(), px, [=](const ImageShape& s) {
        return [=] {
          Wyq64f r[3];
          fn(reinterpret_cast<const T*>(src(0)), s.step(px), reinterpret_cast<const T*>(src(1)), s.step(px),
             {s.width, s.height}, r);
          benchmark::DoNotOptimize(r);
        };
      }, cv, Verify{}, imageSizes(px));
    }
  }
}

template <class T, int Ch>
void sums(const std::string& t) {
  constexpr int px = sizeof(T) * Ch;
  const std::string L = Ch == 1 ? "C1R" : "C3R";
  const int type = CV_MAKETYPE(cvDepth<T>(), Ch);
  for (bool mean : {false, true}) {
    const std::string name = std::string(mean ? "Mean_" : "Sum_") + t + "_" + L;
    const std::string wyqName = "wyqi" + name;
    auto cv = [=](const ImageShape& s) {
      cv::Mat a = mat(s, type, px, src(0));
      return [=] { benchmark::DoNotOptimize(mean ? cv::mean(a) : cv::sum(a)); };
    };
    if constexpr (std::is_same_v<T, Wyq32f>) {
      const auto fn = wyqFunction<StatusCode (*)(const T*, int32_t, Size2D, Wyq64f*, AlgHint)>(wyqName.c_str());
      vsOpenCv(name, wyqName.c_str(), px, [=](const ImageShape& s) {
        return [=] {
          Wyq64f r[3];
          fn(reinterpret_cast<const T*>(src(0)), s.step(px), {s.width, s.height}, r, HintFast);
          benchmark::DoNotOptimize(r);
        };
      }, cv);
    } else {
      const auto fn = wyqFunction<StatusCode (*)(const T*, int32_t, Size2D, Wyq64f*)>(wyqName.c_str());
      vsOpenCv(name, wyqName.c_str(), px, [=](const ImageShape& s) {
        return [=] {
          Wyq64f r[3];
          fn(reinterpret_cast<const T*>(src(0)), s.step(px), {s.width, s.height}, r);
          benchmark::DoNotOptimize(r);
        };
      }, cv);
    }
  }
}

template <class T>
void normsOfType(const std::string& t) {
  for (auto [n, c] : {std::pair<const char*, int>{"Inf", cv::NORM_INF}, {"L1", cv::NORM_L1}, {"L2", cv::NORM_L2}}) {
    norms<T, 1>(t, n, c);
    norms<T, 3>(t, n, c);
  }
  sums<T, 1>(t);
  sums<T, 3>(t);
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
  if (const auto q = wyqFunction<decltype(&wyqiQualityIndex_32f_C1R)>("wyqiQualityIndex_32f_C1R")) {
    pair(
        "QualityIndex_32f_C1R", "loop",
        [=](size_t bytes) {
          const ImageShape s = shapeOf(bytes, 4);
          return [=] {
            Wyq32f r;
            q(reinterpret_cast<const Wyq32f*>(src(0)), s.step(4), reinterpret_cast<const Wyq32f*>(src(1)), s.step(4),
              {s.width, s.height}, &r, dst());
            benchmark::DoNotOptimize(r);
          };
        },
        [=](size_t bytes) {
          const ImageShape s = shapeOf(bytes, 4);
          return [=] {
            benchmark::DoNotOptimize(qualityLoop(reinterpret_cast<const float*>(src(0)),
                                                 reinterpret_cast<const float*>(src(1)), s.width, s.height, s.step(4) / 4));
          };
        },
        imageSizes(4));
  }
  if (const auto sad = wyqFunction<decltype(&wyqiSAD_8u32s_C1RSfs)>("wyqiSAD_8u32s_C1RSfs")) {
    pair(
        "SAD_8u32s_C1RSfs_4x4", "loop",
        [=](size_t bytes) {
          const ImageShape s = shapeOf(bytes, 1);
          return [=] {
            sad(src(0), s.step(1), {s.width, s.height}, src(1), 4, {4, 4}, reinterpret_cast<Wyq32s*>(dst()),
                s.step(4), ShapeValid, 0);
          };
        },
        [=](size_t bytes) {
          const ImageShape s = shapeOf(bytes, 1);
          return [=] { sadLoop(src(0), s.step(1), s.width, s.height, src(1), reinterpret_cast<int32_t*>(dst()), s.step(4)); };
        },
        imageSizes(1));
  }
}

void registerStatsCases() {
#ifdef WYQ_HAVE_OPENCV4
  normsOfType<Wyq8u>("8u");
  normsOfType<Wyq16s>("16s");
  normsOfType<Wyq16u>("16u");
  normsOfType<Wyq32f>("32f");
#else
  skip("image statistics", "OpenCV (pkg-config opencv4) was not found at configure time");
#endif
  loops();
}

}  // namespace

const CaseSource kStatsCases(registerStatsCases);

}  // namespace wyq::bench
