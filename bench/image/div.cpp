// Image division against OpenCV (one thread): cv::divide of two images and of an image by a cv::Scalar, 8u,
// 16u, 16s and 32f, one and three channels, scale factor 0 (OpenCV rounds its quotients to nearest, ties to
// even, as wyq does, but stores 0 for a zero divisor: the check's divisors are never zero); the 16u addition,
// subtraction and multiplication are in arith.cpp. Division with a rounding mode against a plain loop
// compiled for the build (single-precision quotient truncated, zero divisors saturating, as wyq's).
#include <string>
#include <type_traits>

#include "bench_support.h"
#include "image/image_bench.h"
#include "wyq/wyqimage.h"

namespace wyq::bench {

namespace {

#ifdef WYQ_HAVE_OPENCV4

// wyqiDiv_<t>_C<ch>R[Sfs] against cv::divide(second, first).
template <class T>
void images(const std::string& t, int ch) {
  constexpr bool kFloat = std::is_floating_point_v<T>;
  const int px = ch * static_cast<int>(sizeof(T)), type = CV_MAKETYPE(cvDepth<T>(), ch);
  const std::string name = "Div_" + t + "_C" + std::to_string(ch) + (kFloat ? "R" : "RSfs");
  const std::string wyqName = "wyqi" + name;
  using Fn = std::conditional_t<kFloat, StatusCode (*)(const T*, int32_t, const T*, int32_t, T*, int32_t, Size2D),
                                StatusCode (*)(const T*, int32_t, const T*, int32_t, T*, int32_t, Size2D, int32_t)>;
  const Fn fn = wyqFunction<Fn>(wyqName.c_str());
  vsOpenCv(
      name, wyqName.c_str(), px,
      [=](const ImageShape& s) {
        const T* a = reinterpret_cast<const T*>(src(0));
        const T* b = reinterpret_cast<const T*>(src(1));
        T* d = reinterpret_cast<T*>(dst());
        return [=] {
          if constexpr (kFloat)
            fn(a, s.step(px), b, s.step(px), d, s.step(px), {s.width, s.height});
          else
            fn(a, s.step(px), b, s.step(px), d, s.step(px), {s.width, s.height}, 0);
        };
      },
      [=](const ImageShape& s) {
        cv::Mat a = mat(s, type, px, src(0)), b = mat(s, type, px, src(1)), d = mat(s, type, px, dst());
        return [=]() mutable { cv::divide(b, a, d); };
      },
      exactOn<T>(0));
}

// wyqiDivC_<t>_C<ch>R[Sfs] against cv::divide(image, scalar).
// The 32f forms multiply by the correctly rounded reciprocal of the constant where OpenCV rounds the quotient
// itself: one unit in the last place apart at most, which for the check data's |x| < 2^25 over 3 or more
// (quotients below 2^24) is at most 1.
template <class T>
Verify constantCheck() {
  if constexpr (std::is_floating_point_v<T>) return differentOn<T>(1);
  else return exactOn<T>();
}

template <class T>
void constants(const std::string& t, int ch) {
  constexpr bool kFloat = std::is_floating_point_v<T>;
  const int px = ch * static_cast<int>(sizeof(T)), type = CV_MAKETYPE(cvDepth<T>(), ch);
  const std::string name = "DivC_" + t + "_C" + std::to_string(ch) + (kFloat ? "R" : "RSfs");
  const std::string wyqName = "wyqi" + name;
  const T values[3] = {T(3), T(7), T(14)};
  const cv::Scalar scalar(3, 7, 14);
  auto cvCase = [=](const ImageShape& s) {
    cv::Mat a = mat(s, type, px, src(0)), d = mat(s, type, px, dst());
    return [=]() mutable { cv::divide(a, ch == 1 ? cv::Scalar(3) : scalar, d); };
  };
  auto wyqCase = [=](auto fn) {
    return [=](const ImageShape& s) {
      const T* a = reinterpret_cast<const T*>(src(0));
      T* d = reinterpret_cast<T*>(dst());
      return [=] {
        if constexpr (kFloat) fn(a, s.step(px), values, d, s.step(px), {s.width, s.height});
        else fn(a, s.step(px), values, d, s.step(px), {s.width, s.height}, 0);
      };
    };
  };
  if (ch == 1) {
    // The one-channel forms take the constant by value.
    using Fn = std::conditional_t<kFloat, StatusCode (*)(const T*, int32_t, T, T*, int32_t, Size2D),
                                  StatusCode (*)(const T*, int32_t, T, T*, int32_t, Size2D, int32_t)>;
    const Fn fn = wyqFunction<Fn>(wyqName.c_str());
    vsOpenCv(name, wyqName.c_str(), px, wyqCase([fn](const T* a, int as, const T* v, T* d, int ds, Size2D r, auto... sf) {
      return fn(a, as, v[0], d, ds, r, sf...);
    }), cvCase, constantCheck<T>());
  } else {
    using Fn = std::conditional_t<kFloat, StatusCode (*)(const T*, int32_t, const T*, T*, int32_t, Size2D),
                                  StatusCode (*)(const T*, int32_t, const T*, T*, int32_t, Size2D, int32_t)>;
    vsOpenCv(name, wyqName.c_str(), px, wyqCase(wyqFunction<Fn>(wyqName.c_str())), cvCase, constantCheck<T>());
  }
}

#endif

// wyqiDiv_Round_<t>_C1RSfs toward zero against the plain loop a user writes for it.
template <class T>
void roundVsLoop(const std::string& t) {
  const std::string name = "Div_Round_" + t + "_C1RSfs";
  const std::string wyqName = "wyqi" + name;
  using Fn = StatusCode (*)(const T*, int32_t, const T*, int32_t, T*, int32_t, Size2D, RoundMode, int32_t);
  const Fn fn = wyqFunction<Fn>(wyqName.c_str());
  if (!fn) return;
  constexpr int px = sizeof(T);
  registerPair(
      name, "loop",
      [=](size_t n) {
        const ImageShape s = shapeOf(n, px);
        return [=] {
          fn(reinterpret_cast<const T*>(src(0)), s.step(px), reinterpret_cast<const T*>(src(1)), s.step(px),
             reinterpret_cast<T*>(dst()), s.step(px), {s.width, s.height}, RoundZero, 0);
        };
      },
      [=](size_t n) {
        const ImageShape s = shapeOf(n, px);
        return [=] {
          constexpr float lo = std::is_signed_v<T> ? -32768.0f : 0.0f, hi = std::is_signed_v<T> ? 32767.0f : sizeof(T) == 1 ? 255.0f : 65535.0f;
          for (int y = 0; y < s.height; ++y) {
            const T* __restrict a = reinterpret_cast<const T*>(src(0) + static_cast<size_t>(y) * s.step(px));
            const T* __restrict b = reinterpret_cast<const T*>(src(1) + static_cast<size_t>(y) * s.step(px));
            T* __restrict d = reinterpret_cast<T*>(dst() + static_cast<size_t>(y) * s.step(px));
            for (int x = 0; x < s.width; ++x) {
              const float q = a[x] == 0 ? (b[x] > 0 ? hi : b[x] < 0 ? lo : 0.0f) : static_cast<float>(b[x]) / static_cast<float>(a[x]);
              d[x] = static_cast<T>(static_cast<int>(q < lo ? lo : q > hi ? hi : q));
            }
          }
        };
      },
      exactOn<T>(), imageSizes(px));
}

void registerDivCases() {
#ifdef WYQ_HAVE_OPENCV4
  for (int ch : {1, 3}) {
    images<Wyq8u>("8u", ch);
    images<Wyq16u>("16u", ch);
    images<Wyq16s>("16s", ch);
    images<Wyq32f>("32f", ch);
    constants<Wyq8u>("8u", ch);
    constants<Wyq16u>("16u", ch);
    constants<Wyq16s>("16s", ch);
    constants<Wyq32f>("32f", ch);
  }
#else
  skip("image division", "OpenCV (pkg-config opencv4) was not found at configure time");
#endif
  roundVsLoop<Wyq8u>("8u");
  roundVsLoop<Wyq16u>("16u");
  roundVsLoop<Wyq16s>("16s");
}

const CaseSource kDivCases(registerDivCases);

}  // namespace

}  // namespace wyq::bench
