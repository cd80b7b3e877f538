// Image arithmetic against OpenCV (one thread): cv::add, cv::subtract and cv::multiply of two images and
// of an image and a cv::Scalar, 8u, 16u, 16s and 32f, one, three and four channels, at scale factor 0 where both
// compute the same values; cv::multiply with scale 2^-8 beside scale factor 8 (OpenCV rounds the scaled
// product through floating point, which at 2^-8 holds every 8u product exactly and rounds its halves to even,
// as the scale factor does). Every row is checked to the bit first, but the 16u product (arithCheck).
#include <string>

#include "bench_support.h"
#include "image/image_bench.h"
#include "wyq/wyqimage.h"

namespace wyq::bench {

namespace {

#ifdef WYQ_HAVE_OPENCV4

template <class T>
using TwoScaled = StatusCode (*)(const T*, int32_t, const T*, int32_t, T*, int32_t, Size2D, int32_t);
template <class T>
using Two = StatusCode (*)(const T*, int32_t, const T*, int32_t, T*, int32_t, Size2D);
template <class T>
using ConstScaled = StatusCode (*)(const T*, int32_t, const T*, T*, int32_t, Size2D, int32_t);
template <class T>
using Const = StatusCode (*)(const T*, int32_t, const T*, T*, int32_t, Size2D);
template <class T>
using ConstC1Scaled = StatusCode (*)(const T*, int32_t, T, T*, int32_t, Size2D, int32_t);
template <class T>
using ConstC1 = StatusCode (*)(const T*, int32_t, T, T*, int32_t, Size2D);

// cv(a, b, d) or cv(a, scalar, d) for the operation; Sub is second minus first.
enum class Kind { Add, Sub, Mul };
inline void cvTwo(Kind k, const cv::Mat& a, const cv::Mat& b, cv::Mat& d, double scale) {
  if (k == Kind::Add) cv::add(a, b, d);
  else if (k == Kind::Sub) cv::subtract(b, a, d);
  else cv::multiply(a, b, d, scale);
}
inline void cvConst(Kind k, const cv::Mat& a, const cv::Scalar& c, cv::Mat& d) {
  if (k == Kind::Add) cv::add(a, c, d);
  else if (k == Kind::Sub) cv::subtract(a, c, d);
  else cv::multiply(a, c, d);
}

// Both sides saturate the same exact sums, differences and products, but for the 16u product: OpenCV's
// scalar tail forms it in a signed 32-bit int, which wraps above 2^31 (65535 * 65535 gives 1 there where the
// saturated product is 65535), so those elements may lie anywhere in the type's range apart.
template <class T>
Verify arithCheck(Kind k) {
  if (std::is_same_v<T, Wyq16u> && k == Kind::Mul) return differentOn<Wyq16u>(65535);
  return exactOn<T>();
}

template <class T>
void twoImages(Kind k, const std::string& name, int ch, int sf) {
  const int px = ch * static_cast<int>(sizeof(T)), type = CV_MAKETYPE(cvDepth<T>(), ch);
  const std::string wyqName = "wyqi" + name;
  const std::string label = name + (sf ? "_sf" + std::to_string(sf) : std::string());
  const double scale = 1.0 / static_cast<double>(1 << sf);
  auto cv = [=](const ImageShape& s) {
    cv::Mat a = mat(s, type, px, src(0)), b = mat(s, type, px, src(1)), d = mat(s, type, px, dst());
    return [=]() mutable { cvTwo(k, a, b, d, scale); };
  };
  if constexpr (std::is_floating_point_v<T>) {
    const auto fn = wyqFunction<Two<T>>(wyqName.c_str());
    vsOpenCv(label, wyqName.c_str(), px, [=](const ImageShape& s) {
      const T* a = reinterpret_cast<const T*>(src(0));
      const T* b = reinterpret_cast<const T*>(src(1));
      T* d = reinterpret_cast<T*>(dst());
      return [=] { fn(a, s.step(px), b, s.step(px), d, s.step(px), {s.width, s.height}); };
    }, cv, arithCheck<T>(k));
  } else {
    const auto fn = wyqFunction<TwoScaled<T>>(wyqName.c_str());
    vsOpenCv(label, wyqName.c_str(), px, [=](const ImageShape& s) {
      const T* a = reinterpret_cast<const T*>(src(0));
      const T* b = reinterpret_cast<const T*>(src(1));
      T* d = reinterpret_cast<T*>(dst());
      return [=] { fn(a, s.step(px), b, s.step(px), d, s.step(px), {s.width, s.height}, sf); };
    }, cv, arithCheck<T>(k));
  }
}

template <class T>
void constant(Kind k, const std::string& name, int ch) {
  const int px = ch * static_cast<int>(sizeof(T)), type = CV_MAKETYPE(cvDepth<T>(), ch);
  const std::string wyqName = "wyqi" + name;
  const T values[4] = {T(3), T(5), T(7), T(2)};
  const cv::Scalar scalar(3, 5, 7, 2);
  auto cv = [=](const ImageShape& s) {
    cv::Mat a = mat(s, type, px, src(0)), d = mat(s, type, px, dst());
    return [=]() mutable { cvConst(k, a, scalar, d); };
  };
  auto region = [px](const ImageShape& s, auto body) {
    return body(reinterpret_cast<const T*>(src(0)), reinterpret_cast<T*>(dst()), s.step(px), Size2D{s.width, s.height});
  };
  if (ch == 1) {
    if constexpr (std::is_floating_point_v<T>) {
      const auto fn = wyqFunction<ConstC1<T>>(wyqName.c_str());
      vsOpenCv(name, wyqName.c_str(), px, [=](const ImageShape& s) {
        return region(s, [=](const T* a, T* d, int step, Size2D r) { return [=] { fn(a, step, values[0], d, step, r); }; });
      }, cv, exactOn<T>());
    } else {
      const auto fn = wyqFunction<ConstC1Scaled<T>>(wyqName.c_str());
      vsOpenCv(name, wyqName.c_str(), px, [=](const ImageShape& s) {
        return region(s, [=](const T* a, T* d, int step, Size2D r) { return [=] { fn(a, step, values[0], d, step, r, 0); }; });
      }, cv, exactOn<T>());
    }
  } else if constexpr (std::is_floating_point_v<T>) {
    const auto fn = wyqFunction<Const<T>>(wyqName.c_str());
    vsOpenCv(name, wyqName.c_str(), px, [=](const ImageShape& s) {
      return region(s, [=](const T* a, T* d, int step, Size2D r) { return [=] { fn(a, step, values, d, step, r); }; });
    }, cv, exactOn<T>());
  } else {
    const auto fn = wyqFunction<ConstScaled<T>>(wyqName.c_str());
    vsOpenCv(name, wyqName.c_str(), px, [=](const ImageShape& s) {
      return region(s, [=](const T* a, T* d, int step, Size2D r) { return [=] { fn(a, step, values, d, step, r, 0); }; });
    }, cv, exactOn<T>());
  }
}

template <class T>
void everyLayout(const char* t, const char* sc) {
  const struct {
    Kind k;
    const char* op;
  } ops[] = {{Kind::Add, "Add"}, {Kind::Sub, "Sub"}, {Kind::Mul, "Mul"}};
  for (const auto& o : ops)
    for (int ch : {1, 3, 4}) {
      const std::string lay = "_C" + std::to_string(ch) + "R" + sc;
      twoImages<T>(o.k, std::string(o.op) + "_" + t + lay, ch, 0);
      constant<T>(o.k, std::string(o.op) + "C_" + t + lay, ch);
    }
}

void registerArithCases() {
  everyLayout<Wyq8u>("8u", "Sfs");
  everyLayout<Wyq16s>("16s", "Sfs");
  everyLayout<Wyq16u>("16u", "Sfs");
  everyLayout<Wyq32f>("32f", "");
  twoImages<Wyq8u>(Kind::Mul, "Mul_8u_C1RSfs", 1, 8);
  twoImages<Wyq8u>(Kind::Mul, "Mul_8u_C3RSfs", 3, 8);
}

#else

void registerArithCases() { skip("image arithmetic", "OpenCV (pkg-config opencv4) was not found at configure time"); }

#endif

const CaseSource kArithCases(registerArithCases);

}  // namespace

}  // namespace wyq::bench
