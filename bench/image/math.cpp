// Elementwise image math and dot products against OpenCV (one thread): cv::absdiff with zero (absolute
// value), cv::multiply(a, a) (square), cv::sqrt, cv::exp, cv::log, Mat::dot, and Mat::convertTo with a
// double factor into the same type (multiplication by a double constant, rounding to nearest). Column dot
// products against the plain loop of their formula (three and four rows). The factor's rows are compared on
// pixels 0 ... 255 and say how far apart the sides are: OpenCV scales in single precision, where wyq's
// product is the double one (at 0.7, 3 of the 256 bytes differ by 1). Absolute value, square, root and the
// integer dot products agree to the bit; the 32f dot product on pixels, where both sides' sums are exact
// (each row says how far apart its own data's sums are); exponent and logarithm within their accuracies.
#include <cmath>
#include <string>
#include <type_traits>

#include "bench_support.h"
#include "image/image_bench.h"
#include "wyq/wyqimage.h"

namespace wyq::bench {

namespace {

#ifdef WYQ_HAVE_OPENCV4

template <class T>
using Unary = StatusCode (*)(const T*, int32_t, T*, int32_t, Size2D);
template <class T>
using UnaryScaled = StatusCode (*)(const T*, int32_t, T*, int32_t, Size2D, int32_t);

// One C1 elementwise case: fn over the region against cvOp(a, d).
template <class T, class CvOp>
void unary(const std::string& name, CvOp cvOp, const Verify& verify) {
  constexpr int px = sizeof(T);
  const std::string wyqName = "wyqi" + name;
  const int type = CV_MAKETYPE(cvDepth<T>(), 1);
  auto cv = [=](const ImageShape& s) {
    cv::Mat a = mat(s, type, px, src(0)), d = mat(s, type, px, dst());
    return [=]() mutable { cvOp(a, d); };
  };
  if constexpr (std::is_floating_point_v<T>) {
    const auto fn = wyqFunction<Unary<T>>(wyqName.c_str());
    vsOpenCv(name, wyqName.c_str(), px, [=](const ImageShape& s) {
      const T* a = reinterpret_cast<const T*>(src(0));
      T* d = reinterpret_cast<T*>(dst());
      return [=] { fn(a, s.step(px), d, s.step(px), {s.width, s.height}); };
    }, cv, verify);
  } else {
    const auto fn = wyqFunction<UnaryScaled<T>>(wyqName.c_str());
    vsOpenCv(name, wyqName.c_str(), px, [=](const ImageShape& s) {
      const T* a = reinterpret_cast<const T*>(src(0));
      T* d = reinterpret_cast<T*>(dst());
      return [=] { fn(a, s.step(px), d, s.step(px), {s.width, s.height}, 0); };
    }, cv, verify);
  }
}

template <class T>
void dot(const std::string& name, const Verify& verify) {
  constexpr int px = sizeof(T);
  const std::string wyqName = "wyqi" + name;
  using Fn = StatusCode (*)(const T*, int32_t, const T*, int32_t, Size2D, Wyq64f*);
  const auto fn = wyqFunction<Fn>(wyqName.c_str());
  const int type = CV_MAKETYPE(cvDepth<T>(), 1);
  vsOpenCv(name, wyqName.c_str(), px, [=](const ImageShape& s) {
    const T* a = reinterpret_cast<const T*>(src(0));
    const T* b = reinterpret_cast<const T*>(src(1));
    // Both sides' products in the first destination (not a local), where the check and, for the 32f one,
    // each row compare them.
    Wyq64f* r = reinterpret_cast<Wyq64f*>(dst());
    return [=] { fn(a, s.step(px), b, s.step(px), {s.width, s.height}, r); };
  }, [=](const ImageShape& s) {
    cv::Mat a = mat(s, type, px, src(0)), b = mat(s, type, px, src(1));
    double* r = reinterpret_cast<double*>(dst());
    return [=] { *r = a.dot(b); };
  }, verify);
}

template <class T>
void mulC64f(const std::string& name) {
  constexpr int px = sizeof(T);
  const std::string wyqName = "wyqi" + name;
  using Fn = StatusCode (*)(const T*, int32_t, const Wyq64f*, T*, int32_t, Size2D, AlgHint, RoundMode);
  const auto fn = wyqFunction<Fn>(wyqName.c_str());
  const int type = CV_MAKETYPE(cvDepth<T>(), 1);
  static const Wyq64f c = 0.7;
  vsOpenCv(name, wyqName.c_str(), px, [=](const ImageShape& s) {
    const T* a = reinterpret_cast<const T*>(src(0));
    T* d = reinterpret_cast<T*>(dst());
    return [=] { fn(a, s.step(px), &c, d, s.step(px), {s.width, s.height}, 0, RoundNear); };
  }, [=](const ImageShape& s) {
    cv::Mat a = mat(s, type, px, src(0)), d = mat(s, type, px, dst());
    return [=]() mutable { a.convertTo(d, -1, c); };
  }, pixelsApart<T>(1));
}

// The 32f exponent and logarithm are wyq's 21-bit vector functions (within 2^-21 of the result) against
// OpenCV's, which against double e^x and ln x on this data are within 16 units in the last place (exponent)
// and 2e-6 (logarithm). Exponent check data uniform over [-16, 16]: results normal, below 2^24, where
// 2^-21 of them (4.3) and 16 units in the last place make 21. Logarithm check data positive, 2^-24 to 2^24:
// |ln x| < 16.7, 2^-21 of it 8e-6, with OpenCV's 2e-6 1e-5.
void fillExponents(uint8_t* p, size_t bytes, int slot, bool) {
  fillXorshift<Wyq32f>(p, bytes, slot,
                       [](uint64_t x) { return static_cast<Wyq32f>(static_cast<double>(x >> 40) * 0x1p-19 - 16); });
}
void fillPositive(uint8_t* p, size_t bytes, int slot, bool) {
  fillXorshift<Wyq32f>(p, bytes, slot, [](uint64_t x) {
    return std::ldexp(1 + static_cast<Wyq32f>(x >> 41) * 0x1p-23f, static_cast<int>((x >> 8) % 49) - 24);
  });
}

void registerMathCases() {
  const cv::Scalar zero(0);
  unary<Wyq16s>("Abs_16s_C1R", [zero](const cv::Mat& a, cv::Mat& d) { cv::absdiff(a, zero, d); }, exactOn<Wyq16s>());
  unary<Wyq32f>("Abs_32f_C1R", [zero](const cv::Mat& a, cv::Mat& d) { cv::absdiff(a, zero, d); }, exactOn<Wyq32f>());
  unary<Wyq8u>("Sqr_8u_C1RSfs", [](const cv::Mat& a, cv::Mat& d) { cv::multiply(a, a, d); }, exactOn<Wyq8u>());
  unary<Wyq16s>("Sqr_16s_C1RSfs", [](const cv::Mat& a, cv::Mat& d) { cv::multiply(a, a, d); }, exactOn<Wyq16s>());
  unary<Wyq32f>("Sqr_32f_C1R", [](const cv::Mat& a, cv::Mat& d) { cv::multiply(a, a, d); }, exactOn<Wyq32f>());
  unary<Wyq32f>("Sqrt_32f_C1R", [](const cv::Mat& a, cv::Mat& d) { cv::sqrt(a, d); }, exactOn<Wyq32f>());
  unary<Wyq32f>("Exp_32f_C1R", [](const cv::Mat& a, cv::Mat& d) { cv::exp(a, d); },
                withFill(differentOn<Wyq32f>(21), &fillExponents));
  unary<Wyq32f>("Ln_32f_C1R", [](const cv::Mat& a, cv::Mat& d) { cv::log(a, d); },
                withFill(differentOn<Wyq32f>(1e-5), &fillPositive));
  dot<Wyq8u>("DotProd_8u64f_C1R", exactOn<Wyq8u>());
  dot<Wyq16u>("DotProd_16u64f_C1R", exactOn<Wyq16u>());
  dot<Wyq16s>("DotProd_16s64f_C1R", exactOn<Wyq16s>());
  // On pixels the products are integers below 2^16 and the sum of the check's 703 below 2^26: exact in double
  // and in single-precision partial sums of fewer than 256 products, and both sides agree to the bit there
  // (no difference allowed). The rows' data make inexact sums, each side's in its own order: each row says
  // how far apart.
  dot<Wyq32f>("DotProd_32f64f_C1R", onEachRow(pixelsApart<double, Wyq32f>(0), &resultsBytes<1>));
  mulC64f<Wyq8u>("MulC64f_8u_C1R");
  mulC64f<Wyq16s>("MulC64f_16s_C1R");
  mulC64f<Wyq32f>("MulC64f_32f_C1R");
}

#else

void registerMathCases() { skip("image math", "OpenCV (pkg-config opencv4) was not found at configure time"); }

#endif

// The column forms as a user would loop them: (r0 t0 + r1 t1) + r2 t2, and r3 t3 added to that.
template <class T>
void columnDot(const std::string& type) {
  using Fn = StatusCode (*)(const T* const*, const T*, int32_t, T*, int32_t);
  static const T t[4] = {T(0.25), T(-1.5), T(0.75), T(3.0)};
  const std::string wyqName = "wyqiDotProdCol_" + type + "_L2";
  elementwiseVsLoop<T, T, T, T>(
      "DotProdCol_" + type + "_L2_3", wyqName.c_str(),
      [](Fn f, const T* a, const T* b, const T* c, T* d, int32_t n) {
        const T* rows[3] = {a, b, c};
        f(rows, t, 3, d, n);
      },
      [](T a, T b, T c) { return (a * t[0] + b * t[1]) + c * t[2]; }, exactOn<T>());
  elementwiseVsLoop<T, T, T, T, T>(
      "DotProdCol_" + type + "_L2_4", wyqName.c_str(),
      [](Fn f, const T* a, const T* b, const T* c, const T* e, T* d, int32_t n) {
        const T* rows[4] = {a, b, c, e};
        f(rows, t, 4, d, n);
      },
      [](T a, T b, T c, T e) { return e * t[3] + ((a * t[0] + b * t[1]) + c * t[2]); }, exactOn<T>());
}

void registerColumnCases() {
  columnDot<Wyq32f>("32f");
  columnDot<Wyq64f>("64f");
}

const CaseSource kMathCases(registerMathCases);
const CaseSource kColumnCases(registerColumnCases);

}  // namespace

}  // namespace wyq::bench
