// Image comparisons, range counts and fixed thresholds against OpenCV (one thread): cv::compare of two
// images and of an image and a cv::Scalar under CMP_LT, CMP_EQ and CMP_GE (8u, 16s, 32f), cv::inRange
// followed by cv::countNonZero (CountInRange), cv::threshold with THRESH_TRUNC (Threshold_GT),
// THRESH_TOZERO_INV (Threshold_GTVal with value 0) and THRESH_TOZERO (Threshold_LTVal with value 0, which
// keeps a value equal to the threshold where OpenCV zeroes it), all one-channel. The three-channel forms
// against a plain loop over the rows, compiled with the build's flags.
#include <cmath>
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

// The entry is looked up by a run-time string, so the compiler cannot compare this signature with
// the real one: argument order and types here have to match the library's declaration. The
// destination is an 8u mask whatever T is, with a step of its own.
template <class T>
using Cmp = StatusCode (*)(const T*, int32_t, const T*, int32_t, Wyq8u*, int32_t, Size2D, CmpOp);
template <class T>
using CmpC = StatusCode (*)(const T*, int32_t, T, Wyq8u*, int32_t, Size2D, CmpOp);
// The bounds come after the count pointer, lower one first; both are T, so swapping them would
// still compile.
template <class T>
using Count = StatusCode (*)(const T*, int32_t, Size2D, int32_t*, T, T);
template <class T>
using Clamp = StatusCode (*)(const T*, int32_t, T*, int32_t, Size2D, T);
// The threshold comes first and the replacement value second. Both have type T, so a swapped call
// compiles and merely gives other pixels.
template <class T>
using ClampVal = StatusCode (*)(const T*, int32_t, T*, int32_t, Size2D, T, T);
// Threshold and replacement are passed as pointers to three values, one per channel, again in that
// order.
template <class T>
using ValC3 = StatusCode (*)(const T*, int32_t, T*, int32_t, Size2D, const T*, const T*);
// Three constants, one per channel, but a mask of one byte per pixel: the three channel results
// are joined into one.
template <class T>
using CmpC3 = StatusCode (*)(const T*, int32_t, const T*, Wyq8u*, int32_t, Size2D, CmpOp);

// Serves as the constant of the CompareC cases and as the threshold of the one-channel Threshold
// cases. The integer level of 100 fits 8u as well as 16s, so neither type wraps it.
template <class T>
T level() {
  if constexpr (std::is_floating_point_v<T>) return T(0.25);
  else if constexpr (std::is_signed_v<T>) return T(100);
  else return T(100);
}

#ifdef WYQ_HAVE_OPENCV4

// Registers two cases per operator, image against image and image against constant. In each, the
// outer lambda prepares pointers, matrix headers and the scalar for one shape, and the closure it
// returns holds just the comparison call. t has to be the suffix that belongs to T, since it
// selects the entry called through Cmp<T> and CmpC<T>.
template <class T>
void compareCases(const char* t) {
  constexpr int px = sizeof(T);
  const int type = CV_MAKETYPE(cvDepth<T>(), 1);
  // Each row pairs the library's operator with OpenCV's code for the same relation. A pixel of 100
  // against the constant 100 tells them apart: LT gives 0, EQ and GE give 255.
  const struct {
    CmpOp op;
    int cv;
    const char* name;
  } ops[] = {{CmpLT, cv::CMP_LT, "LT"}, {CmpEQ, cv::CMP_EQ, "EQ"}, {CmpGE, cv::CMP_GE, "GE"}};
  for (const auto& o : ops) {
    const std::string two = std::string("Compare_") + t + "_C1R", cst = std::string("CompareC_") + t + "_C1R";
    const std::string twoName = "wyqi" + two, cstName = "wyqi" + cst;
    const auto fn = wyqFunction<Cmp<T>>(twoName.c_str());
    const auto fc = wyqFunction<CmpC<T>>(cstName.c_str());
    const CmpOp op = o.op;
    const int cvOp = o.cv;
    vsOpenCv(two + "_" + o.name, twoName.c_str(), px, [=](const ImageShape& s) {
      const T* a = reinterpret_cast<const T*>(src(0));
      const T* b = reinterpret_cast<const T*>(src(1));
      return [=] { fn(a, s.step(px), b, s.step(px), dst(), s.step(1), {s.width, s.height}, op); };
    }, [=](const ImageShape& s) {
      // d already has the size and 8u type that cv::compare produces, so OpenCV keeps the memory
      // it wraps and the mask lands in dst(). With another type OpenCV would allocate a new
      // matrix, and the check would not see its result.
      cv::Mat a = mat(s, type, px, src(0)), b = mat(s, type, px, src(1)), d = mat(s, CV_8U, 1, dst());
      return [=]() mutable { cv::compare(a, b, d, cvOp); };
    }, exactOn<T>());
    const T v = level<T>();
    vsOpenCv(cst + "_" + o.name, cstName.c_str(), px, [=](const ImageShape& s) {
      const T* a = reinterpret_cast<const T*>(src(0));
      return [=] { fc(a, s.step(px), v, dst(), s.step(1), {s.width, s.height}, op); };
    }, [=](const ImageShape& s) {
      cv::Mat a = mat(s, type, px, src(0)), d = mat(s, CV_8U, 1, dst());
      // Scalar stores doubles, which hold every 8u, 16s and 32f value exactly, so both sides
      // compare with the same number.
      const cv::Scalar sc(static_cast<double>(v));
      return [=]() mutable { cv::compare(a, sc, d, cvOp); };
    }, exactOn<T>());
  }
}

// The library counts in one pass, while the OpenCV side builds a mask and then counts its nonzero
// bytes, so the rival's time covers both steps.
template <class T>
void countCase(const char* t) {
  constexpr int px = sizeof(T);
  const int type = CV_MAKETYPE(cvDepth<T>(), 1);
  const std::string name = std::string("CountInRange_") + t + "_C1R", wyqName = "wyqi" + name;
  const auto fn = wyqFunction<Count<T>>(wyqName.c_str());
  // inRange includes both ends: for 8u, pixels of 40 and 200 are counted, 39 and 201 are not.
  const T lo = std::is_floating_point_v<T> ? T(-0.5) : T(40), hi = std::is_floating_point_v<T> ? T(0.5) : T(200);
  // At the check's image (forCheck) both sides' counts go to the first destination, where the check compares
  // them, and the rival's mask to a buffer of its own (in a destination it would be compared with bytes wyq
  // does not write); the rows keep the mask in the destination and the counts to themselves.
  auto count = [] { return reinterpret_cast<int32_t*>(dst()); };
  vsOpenCv(name, wyqName.c_str(), px, [=](const ImageShape& s) {
    const T* a = reinterpret_cast<const T*>(src(0));
    const bool check = forCheck(s);
    return [=] {
      int32_t c = 0;
      fn(a, s.step(px), {s.width, s.height}, &c, lo, hi);
      // c is otherwise unused outside the check, so this keeps the compiler from treating the
      // result as dead.
      benchmark::DoNotOptimize(c);
      if (check) *count() = c;
    };
  }, [=](const ImageShape& s) {
    const bool check = forCheck(s);
    // The matrix header does not own this buffer. The closure names mask in its body so that the
    // shared pointer is captured; without that the vector would be freed when this setup lambda
    // returns, leaving m pointing at released memory. Outside the check the vector is empty and m
    // wraps dst().
    auto mask = std::make_shared<std::vector<uint8_t>>(check ? bytesOf(s, 1) : 0);
    cv::Mat a = mat(s, type, px, src(0)), m = mat(s, CV_8U, 1, check ? mask->data() : dst());
    return [=]() mutable {
      cv::inRange(a, cv::Scalar(static_cast<double>(lo)), cv::Scalar(static_cast<double>(hi)), m);
      const int n = cv::countNonZero(m);
      benchmark::DoNotOptimize(n);
      if (check) *count() = n;
      (void)mask;
    };
  }, exactOn<T>());
}

template <class T>
void thresholdCases(const char* t) {
  constexpr int px = sizeof(T);
  const int type = CV_MAKETYPE(cvDepth<T>(), 1);
  const T th = level<T>();
  const std::string gt = std::string("Threshold_GT_") + t + "_C1R";
  const auto fgt = wyqFunction<Clamp<T>>(("wyqi" + gt).c_str());
  vsOpenCv(gt, ("wyqi" + gt).c_str(), px, [=](const ImageShape& s) {
    const T* a = reinterpret_cast<const T*>(src(0));
    T* d = reinterpret_cast<T*>(dst());
    return [=] { fgt(a, s.step(px), d, s.step(px), {s.width, s.height}, th); };
  }, [=](const ImageShape& s) {
    cv::Mat a = mat(s, type, px, src(0)), d = mat(s, type, px, dst());
    // THRESH_TRUNC replaces values above th with th and keeps the rest, so at 100 a pixel of 130
    // becomes 100 and one of 70 stays. The maximum value argument, 0 here, is not used by this
    // mode.
    return [=]() mutable { cv::threshold(a, d, static_cast<double>(th), 0, cv::THRESH_TRUNC); };
  }, exactOn<T>());
  // THRESH_TOZERO zeroes a value equal to the threshold, which Threshold_LTVal keeps: such elements lie the
  // threshold's magnitude apart, every other one agrees.
  for (bool above : {true, false}) {
    const std::string name = std::string(above ? "Threshold_GTVal_" : "Threshold_LTVal_") + t + "_C1R";
    const auto fn = wyqFunction<ClampVal<T>>(("wyqi" + name).c_str());
    // TOZERO_INV zeroes what is above the threshold and TOZERO what is not. At 100, the first
    // turns 101 into 0 and keeps 100, as GTVal does; the second keeps 101 but turns 100 into 0,
    // where LTVal leaves 100. Hence the exact check for one and a tolerance of th for the other.
    const int kind = above ? cv::THRESH_TOZERO_INV : cv::THRESH_TOZERO;
    vsOpenCv(name, ("wyqi" + name).c_str(), px, [=](const ImageShape& s) {
      const T* a = reinterpret_cast<const T*>(src(0));
      T* d = reinterpret_cast<T*>(dst());
      return [=] { fn(a, s.step(px), d, s.step(px), {s.width, s.height}, th, T(0)); };
    }, [=](const ImageShape& s) {
      cv::Mat a = mat(s, type, px, src(0)), d = mat(s, type, px, dst());
      return [=]() mutable { cv::threshold(a, d, static_cast<double>(th), 0, kind); };
    }, above ? exactOn<T>() : differentOn<T>(std::fabs(static_cast<double>(th))));
  }
}

#endif

// Three-channel forms against the loop a user writes.
void loopCases() {
  {
    const char* wyqName = "wyqiCompareC_8u_C3R";
    const auto fn = wyqFunction<CmpC3<Wyq8u>>(wyqName);
    if (fn) {
      // The closures capture this array by value, so the pointer given to fn refers to the
      // closure's own copy and stays valid after this block ends. A pixel (39, 127, 199) gives
      // 255; (40, 127, 199) gives 0, because one failing channel clears the mask.
      const Wyq8u v[3] = {40, 128, 200};
      registerPair("CompareC_8u_C3R_LT", "loop", [=](size_t bytes) {
        const ImageShape s = shapeOf(bytes, 3);
        return [=] { fn(src(0), s.step(3), v, dst(), s.step(1), {s.width, s.height}, CmpLT); };
      }, [=](size_t bytes) {
        const ImageShape s = shapeOf(bytes, 3);
        return [=] {
          for (int y = 0; y < s.height; ++y) {
            const Wyq8u* a = src(0) + static_cast<size_t>(y) * s.step(3);
            Wyq8u* d = dst() + static_cast<size_t>(y) * s.step(1);
            for (int x = 0; x < s.width; ++x)
              d[x] = a[3 * x] < v[0] && a[3 * x + 1] < v[1] && a[3 * x + 2] < v[2] ? 255 : 0;
          }
        };
      }, exactOn<Wyq8u>(), imageSizes(3));
    }
  }
  {
    const char* wyqName = "wyqiThreshold_GTVal_32f_C3R";
    const auto fn = wyqFunction<ValC3<Wyq32f>>(wyqName);
    if (fn) {
      const Wyq32f t[3] = {0.25f, 0.5f, -0.5f}, v[3] = {1.0f, 2.0f, 3.0f};
      registerPair("Threshold_GTVal_32f_C3R", "loop", [=](size_t bytes) {
        // 12 is the bytes of a pixel, three 32f channels. It has to agree with the steps below and
        // with imageSizes(12), so that both sides walk the same rows.
        const ImageShape s = shapeOf(bytes, 12);
        return [=] {
          fn(reinterpret_cast<const Wyq32f*>(src(0)), s.step(12), reinterpret_cast<Wyq32f*>(dst()), s.step(12),
             {s.width, s.height}, t, v);
        };
      }, [=](size_t bytes) {
        const ImageShape s = shapeOf(bytes, 12);
        return [=] {
          for (int y = 0; y < s.height; ++y) {
            const Wyq32f* a = reinterpret_cast<const Wyq32f*>(src(0) + static_cast<size_t>(y) * s.step(12));
            Wyq32f* d = reinterpret_cast<Wyq32f*>(dst() + static_cast<size_t>(y) * s.step(12));
            // x runs over interleaved values, so x % 3 is the channel. The comparison is strict:
            // (0.3, 0.5, 0) becomes (1, 0.5, 3), the middle value equalling its threshold and
            // staying. A NaN compares false and is copied through.
            for (int x = 0; x < 3 * s.width; ++x) d[x] = t[x % 3] < a[x] ? v[x % 3] : a[x];
          }
        };
      }, exactOn<Wyq32f>(), imageSizes(12));
    }
  }
}

// Each call repeats its type as a suffix, and the two have to agree. The three-channel cases are
// registered outside the conditional because their rival is a plain loop, so a build without
// OpenCV still runs them.
void registerCompareCases() {
#ifdef WYQ_HAVE_OPENCV4
  compareCases<Wyq8u>("8u");
  compareCases<Wyq16s>("16s");
  compareCases<Wyq32f>("32f");
  countCase<Wyq8u>("8u");
  countCase<Wyq32f>("32f");
  thresholdCases<Wyq8u>("8u");
  thresholdCases<Wyq16s>("16s");
  thresholdCases<Wyq32f>("32f");
#else
  skip("image comparisons and thresholds", "OpenCV (pkg-config opencv4) was not found at configure time");
#endif
  loopCases();
}

const CaseSource kCompareCases(registerCompareCases);

}  // namespace

}  // namespace wyq::bench
