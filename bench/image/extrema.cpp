// Image extrema and moments against OpenCV (one thread): cv::minMaxLoc of 8u, 16u and 32f one-channel
// images without locations (wyqiMinMax) and with them (wyqiMinIndx and wyqiMaxIndx), cv::max and cv::min
// in place (the every-element forms), cv::moments of 8u and 32f images; block extrema against a plain loop
// over the blocks compiled with the build's flags.
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "bench_support.h"
#include "image/image_bench.h"
#include "image/result_checks.h"
#include "wyq/wyqimage.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/imgproc.hpp>
#endif

namespace wyq::bench {

namespace {

template <class T>
using MinMaxFn = StatusCode (*)(const T*, int32_t, Size2D, T*, T*);
template <class T>
using IndxFn = StatusCode (*)(const T*, int32_t, Size2D, T*, int32_t*, int32_t*);
template <class T>
using EveryFn = StatusCode (*)(const T*, int32_t, T*, int32_t, Size2D);
template <class T>
using MomentsFn = StatusCode (*)(const T*, int32_t, Size2D, MomentState*);
template <class T>
using BlockFn = StatusCode (*)(const T*, int32_t, Size2D, T*, int32_t, T*, int32_t, Size2D, T*, T*);

// The plain loop over 16 × 16 blocks: both maps and both globals.
template <class T>
void blockLoop(const T* s, size_t step, int w, int h, T* lo, T* hi, size_t mapStep, T& glo, T& ghi) {
  glo = ghi = s[0];
  for (int by = 0, j = 0; by < h; by += 16, ++j)
    for (int bx = 0, i = 0; bx < w; bx += 16, ++i) {
      const T* p = reinterpret_cast<const T*>(reinterpret_cast<const uint8_t*>(s) + by * step) + bx;
      T l = p[0], u = p[0];
      const int bh = h - by < 16 ? h - by : 16, bw = w - bx < 16 ? w - bx : 16;
      for (int y = 0; y < bh; ++y) {
        const T* r = reinterpret_cast<const T*>(reinterpret_cast<const uint8_t*>(p) + y * step);
        for (int x = 0; x < bw; ++x) {
          l = r[x] < l ? r[x] : l;
          u = r[x] > u ? r[x] : u;
        }
      }
      reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(lo) + j * mapStep)[i] = l;
      reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(hi) + j * mapStep)[i] = u;
      glo = l < glo ? l : glo;
      ghi = u > ghi ? u : ghi;
    }
}

template <class T>
void blockCase(const char* t) {
  const std::string name = std::string("BlockMinMax_") + t + "_C1R", wyqName = "wyqi" + name;
  const auto fn = wyqFunction<BlockFn<T>>(wyqName.c_str());
  if (!fn) return;
  const int px = sizeof(T);
  constexpr size_t kMapStep = 128 * sizeof(T);
  // Both maps compared, and at the check's image (forCheck) both globals, which the rows keep to themselves,
  // in the third destination.
  const auto globals = [](T lo, T hi) {
    T* g = reinterpret_cast<T*>(dst(2));
    g[0] = lo, g[1] = hi;
  };
  registerPair(
      name, "loop",
      [=](size_t bytes) {
        const ImageShape s = shapeOf(bytes, px);
        const bool check = forCheck(s);
        return [=] {
          T gl, gh;
          fn(reinterpret_cast<const T*>(src(0)), s.step(px), {s.width, s.height}, reinterpret_cast<T*>(dst(0)),
             kMapStep, reinterpret_cast<T*>(dst(1)), kMapStep, {16, 16}, &gl, &gh);
          benchmark::DoNotOptimize(gl);
          if (check) globals(gl, gh);
        };
      },
      [=](size_t bytes) {
        const ImageShape s = shapeOf(bytes, px);
        const bool check = forCheck(s);
        return [=] {
          T gl, gh;
          blockLoop(reinterpret_cast<const T*>(src(0)), s.step(px), s.width, s.height, reinterpret_cast<T*>(dst(0)),
                    reinterpret_cast<T*>(dst(1)), kMapStep, gl, gh);
          benchmark::DoNotOptimize(gl);
          if (check) globals(gl, gh);
        };
      },
      exactOn<T>(), imageSizes(px));
}

#ifdef WYQ_HAVE_OPENCV4

// Where both sides put the extrema and their locations at the check's image (forCheck), as doubles (OpenCV's
// type for them), so that the check compares them: the values, then the first minimum's and the first
// maximum's x and y. The rows keep them to themselves.
double* out() { return reinterpret_cast<double*>(dst()); }

template <class T>
void minMaxCases(const char* t) {
  const int px = sizeof(T), type = cvDepth<T>();
  const std::string mm = std::string("wyqiMinMax_") + t + "_C1R";
  const auto fn = wyqFunction<MinMaxFn<T>>(mm.c_str());
  vsOpenCv(std::string("MinMax_") + t + "_C1R", mm.c_str(), px, [=](const ImageShape& s) {
    const bool check = forCheck(s);
    return [=] {
      T lo, hi;
      fn(reinterpret_cast<const T*>(src(0)), s.step(px), {s.width, s.height}, &lo, &hi);
      benchmark::DoNotOptimize(lo);
      if (check) out()[0] = lo, out()[1] = hi;
    };
  }, [=](const ImageShape& s) {
    const cv::Mat a = mat(s, type, px, src(0));
    const bool check = forCheck(s);
    return [=] {
      double lo, hi;
      cv::minMaxLoc(a, &lo, &hi);
      benchmark::DoNotOptimize(lo);
      if (check) out()[0] = lo, out()[1] = hi;
    };
  }, exactOn<T>());
  const std::string mi = std::string("wyqiMinIndx_") + t + "_C1R", ma = std::string("wyqiMaxIndx_") + t + "_C1R";
  const auto fmin = wyqFunction<IndxFn<T>>(mi.c_str());
  const auto fmax = wyqFunction<IndxFn<T>>(ma.c_str());
  vsOpenCv(std::string("MinIndx+MaxIndx_") + t + "_C1R", mi.c_str(), px, [=](const ImageShape& s) {
    const bool check = forCheck(s);
    return [=] {
      T lo, hi;
      int32_t x[2], y[2];
      fmin(reinterpret_cast<const T*>(src(0)), s.step(px), {s.width, s.height}, &lo, x, y);
      fmax(reinterpret_cast<const T*>(src(0)), s.step(px), {s.width, s.height}, &hi, x + 1, y + 1);
      benchmark::DoNotOptimize(x[1]);
      if (check) {
        double* r = out();
        r[0] = lo, r[1] = hi, r[2] = x[0], r[3] = y[0], r[4] = x[1], r[5] = y[1];
      }
    };
  }, [=](const ImageShape& s) {
    const cv::Mat a = mat(s, type, px, src(0));
    const bool check = forCheck(s);
    return [=] {
      double lo, hi;
      cv::Point pl, ph;
      cv::minMaxLoc(a, &lo, &hi, &pl, &ph);
      benchmark::DoNotOptimize(ph);
      if (check) {
        double* r = out();
        r[0] = lo, r[1] = hi, r[2] = pl.x, r[3] = pl.y, r[4] = ph.x, r[5] = ph.y;
      }
    };
  }, exactOn<T>());
}

template <class T>
void everyCases(const char* t) {
  const int px = sizeof(T), type = cvDepth<T>();
  // In place: the destination starts from check data of its own on both sides.
  Verify everyCheck = exactOn<T>();
  everyCheck.destination = &fillCheck<T>;
  for (int max = 0; max < 2; ++max) {
    const std::string name = std::string(max ? "MaxEvery_" : "MinEvery_") + t + "_C1IR";
    const std::string wyqName = "wyqi" + name;
    const auto fn = wyqFunction<EveryFn<T>>(wyqName.c_str());
    vsOpenCv(name, wyqName.c_str(), px, [=](const ImageShape& s) {
      return [=] {
        fn(reinterpret_cast<const T*>(src(0)), s.step(px), reinterpret_cast<T*>(dst()), s.step(px), {s.width, s.height});
      };
    }, [=](const ImageShape& s) {
      cv::Mat a = mat(s, type, px, src(0)), d = mat(s, type, px, dst());
      return [=]() mutable {
        if (max) cv::max(a, d, d);
        else cv::min(a, d, d);
      };
    }, everyCheck);
  }
}

// The spatial moments of orders up to 3 and the central ones of orders 2 and 3, in cv::Moments' order.
constexpr int kMoments = 17;
constexpr int kOrders[kMoments][2] = {{0, 0}, {1, 0}, {0, 1}, {2, 0}, {1, 1}, {0, 2}, {3, 0}, {2, 1}, {1, 2},
                                      {0, 3}, {2, 0}, {1, 1}, {0, 2}, {3, 0}, {2, 1}, {1, 2}, {0, 3}};

// At the check's image (forCheck) wyq's state lies in memory of its own and both sides put their moments in
// the first destination, cv::Moments' order; the rows time the scans alone. Pixels 0 ... 255 (as floats for
// 32f): the spatial sums are exact integers below 2^32 (m30 of 37 x 19 pixels), the central ones the same
// combinations of them with cancellation, rounded in each side's own order: 8 units in the last place of
// 2^32 (2^-17) are allowed.
template <class T>
void momentCase(const char* t) {
  const int px = sizeof(T), type = cvDepth<T>();
  const std::string wyqName = std::string("wyqiMoments64f_") + t + "_C1R";
  const auto fn = wyqFunction<MomentsFn<T>>(wyqName.c_str());
  const auto init = wyqFunction<decltype(&wyqiMomentInit_64f)>("wyqiMomentInit_64f");
  const auto spatial = wyqFunction<decltype(&wyqiGetSpatialMoment_64f)>("wyqiGetSpatialMoment_64f");
  const auto central = wyqFunction<decltype(&wyqiGetCentralMoment_64f)>("wyqiGetCentralMoment_64f");
  if (!init || !spatial || !central) return;
  const Verify verify = pixelsApart<double, T>(0x1p-17);
  vsOpenCv(std::string("Moments64f_") + t + "_C1R", wyqName.c_str(), px, [=](const ImageShape& s) {
    const bool check = forCheck(s);
    auto own = std::make_shared<std::vector<uint8_t>>(check ? 400 : 0);
    MomentState* st = reinterpret_cast<MomentState*>(check ? own->data() : dst(3));
    init(st, 0);
    return [=] {
      fn(reinterpret_cast<const T*>(src(0)), s.step(px), {s.width, s.height}, st);
      (void)own;
      if (check)
        for (int i = 0; i < kMoments; ++i) {
          double* m = reinterpret_cast<double*>(dst()) + i;
          if (i < 10) spatial(st, kOrders[i][0], kOrders[i][1], 0, {0, 0}, m);
          else central(st, kOrders[i][0], kOrders[i][1], 0, m);
        }
    };
  }, [=](const ImageShape& s) {
    const cv::Mat a = mat(s, type, px, src(0));
    const bool check = forCheck(s);
    return [=] {
      cv::Moments m = cv::moments(a, false);
      benchmark::DoNotOptimize(m);
      if (check) std::memcpy(dst(), &m.m00, kMoments * sizeof(double));
    };
  }, verify);
}

void registerExtremaCases() {
  minMaxCases<Wyq8u>("8u");
  minMaxCases<Wyq16u>("16u");
  minMaxCases<Wyq32f>("32f");
  everyCases<Wyq8u>("8u");
  everyCases<Wyq16u>("16u");
  everyCases<Wyq32f>("32f");
  momentCase<Wyq8u>("8u");
  momentCase<Wyq32f>("32f");
  blockCase<Wyq8u>("8u");
  blockCase<Wyq16s>("16s");
  blockCase<Wyq16u>("16u");
  blockCase<Wyq32f>("32f");
}

#else

void registerExtremaCases() {
  blockCase<Wyq8u>("8u");
  blockCase<Wyq16s>("16s");
  blockCase<Wyq16u>("16u");
  blockCase<Wyq32f>("32f");
  skip("image extrema", "OpenCV (pkg-config opencv4) was not found at configure time");
}

#endif

}  // namespace

const CaseSource kExtremaCases(registerExtremaCases);

}  // namespace wyq::bench
