// Image bitwise logic against OpenCV (one thread): cv::bitwise_and, cv::bitwise_or and cv::bitwise_xor of
// two images and of an image and a cv::Scalar, cv::bitwise_not, on 8u images of one, three and four
// channels and on 16u and 32s images seen as bytes. Shifts and scaled products against a plain loop over
// the rows, compiled with the build's flags; cv::multiply with scale 1/255 beside MulScale for information
// (it rounds to nearest where MulScale truncates, so the row says how far apart). Every other row is checked
// to the bit before timing.
#include <string>

#include "bench_support.h"
#include "image/image_bench.h"
#include "wyq/wyqimage.h"

namespace wyq::bench {

namespace {

template <class T>
using Two = StatusCode (*)(const T*, int32_t, const T*, int32_t, T*, int32_t, Size2D);
template <class T>
using ConstC1 = StatusCode (*)(const T*, int32_t, T, T*, int32_t, Size2D);
template <class T>
using Const = StatusCode (*)(const T*, int32_t, const T*, T*, int32_t, Size2D);
using Not = StatusCode (*)(const Wyq8u*, int32_t, Wyq8u*, int32_t, Size2D);
template <class T>
using ShiftC1 = StatusCode (*)(const T*, int32_t, Wyq32u, T*, int32_t, Size2D);
template <class T>
using Shift = StatusCode (*)(const T*, int32_t, const Wyq32u*, T*, int32_t, Size2D);

// The wyq side of a case on shape s: body(a, b, d, step, size).
template <class T, class Body>
auto onShape(const ImageShape& s, int px, Body body) {
  return body(reinterpret_cast<const T*>(src(0)), reinterpret_cast<const T*>(src(1)), reinterpret_cast<T*>(dst()),
              s.step(px), Size2D{s.width, s.height});
}

// The plain-loop rival of an elementwise row operation: loop() over every row (ch elements of T a pixel).
template <class T, class Wyq, class Op>
void vsLoop(const std::string& name, const char* wyqName, int ch, bool twoSources, Wyq wyq, Op op) {
  if (!wyqSymbol(wyqName)) return;
  const int px = ch * static_cast<int>(sizeof(T));
  registerPair(
      name, "loop", [=](size_t bytes) { return wyq(shapeOf(bytes, px)); },
      [=](size_t bytes) {
        const ImageShape s = shapeOf(bytes, px);
        const size_t n = static_cast<size_t>(s.width) * ch, step = static_cast<size_t>(s.step(px));
        return [=] {
          for (int y = 0; y < s.height; ++y) {
            const T* a = reinterpret_cast<const T*>(src(0) + y * step);
            const T* b = reinterpret_cast<const T*>(src(1) + y * step);
            T* d = reinterpret_cast<T*>(dst() + y * step);
            if (twoSources) loop([=](T x, T z) { return op(x, z); }, n, d, a, b);
            else loop([=](T x) { return op(x, T(0)); }, n, d, a);
          }
        };
      },
      exactOn<T>(), imageSizes(px));
}

#ifdef WYQ_HAVE_OPENCV4

enum class Kind { And, Or, Xor };
inline void cvTwo(Kind k, const cv::Mat& a, const cv::Mat& b, cv::Mat& d) {
  if (k == Kind::And) cv::bitwise_and(a, b, d);
  else if (k == Kind::Or) cv::bitwise_or(a, b, d);
  else cv::bitwise_xor(a, b, d);
}

// Op_<t>_C<ch>R and OpC_<t>_C<ch>R; OpenCV sees 16u and 32s rows as bytes of 2 or 4 times the channels (its
// bitwise operations work per byte), its scalar as the constant's bytes per channel.
template <class T>
void logicCases(Kind k, const char* op, const char* t, int ch) {
  const int px = ch * static_cast<int>(sizeof(T));
  const int type = sizeof(T) == 1 ? CV_MAKETYPE(CV_8U, ch) : sizeof(T) == 2 ? CV_MAKETYPE(CV_16U, ch) : CV_MAKETYPE(CV_32S, ch);
  const std::string lay = "_C" + std::to_string(ch) + "R";
  const std::string two = std::string(op) + "_" + t + lay, cst = std::string(op) + "C_" + t + lay;
  const std::string twoName = "wyqi" + two, cstName = "wyqi" + cst;
  const auto fn = wyqFunction<Two<T>>(twoName.c_str());
  vsOpenCv(two, twoName.c_str(), px, [=](const ImageShape& s) {
    return onShape<T>(s, px, [=](const T* a, const T* b, T* d, int step, Size2D r) { return [=] { fn(a, step, b, step, d, step, r); }; });
  }, [=](const ImageShape& s) {
    cv::Mat a = mat(s, type, px, src(0)), b = mat(s, type, px, src(1)), d = mat(s, type, px, dst());
    return [=]() mutable { cvTwo(k, a, b, d); };
  }, exactOn<T>());
  const T values[4] = {T(0x3C), T(0x5A), T(0x0F), T(0x71)};
  const cv::Scalar scalar(0x3C, 0x5A, 0x0F, 0x71);
  auto cvScalar = [=](const ImageShape& s) {
    cv::Mat a = mat(s, type, px, src(0)), d = mat(s, type, px, dst());
    return [=]() mutable {
      if (k == Kind::And) cv::bitwise_and(a, scalar, d);
      else if (k == Kind::Or) cv::bitwise_or(a, scalar, d);
      else cv::bitwise_xor(a, scalar, d);
    };
  };
  if (ch == 1) {
    const auto fc = wyqFunction<ConstC1<T>>(cstName.c_str());
    vsOpenCv(cst, cstName.c_str(), px, [=](const ImageShape& s) {
      return onShape<T>(s, px, [=](const T* a, const T*, T* d, int step, Size2D r) { return [=] { fc(a, step, values[0], d, step, r); }; });
    }, cvScalar, exactOn<T>());
  } else {
    const auto fc = wyqFunction<Const<T>>(cstName.c_str());
    vsOpenCv(cst, cstName.c_str(), px, [=](const ImageShape& s) {
      return onShape<T>(s, px, [=](const T* a, const T*, T* d, int step, Size2D r) { return [=] { fc(a, step, values, d, step, r); }; });
    }, cvScalar, exactOn<T>());
  }
}

void notCase(int ch) {
  const std::string name = "Not_8u_C" + std::to_string(ch) + "R", wyqName = "wyqi" + name;
  const auto fn = wyqFunction<Not>(wyqName.c_str());
  vsOpenCv(name, wyqName.c_str(), ch, [=](const ImageShape& s) {
    return onShape<Wyq8u>(s, ch, [=](const Wyq8u* a, const Wyq8u*, Wyq8u* d, int step, Size2D r) { return [=] { fn(a, step, d, step, r); }; });
  }, [=](const ImageShape& s) {
    cv::Mat a = mat(s, CV_MAKETYPE(CV_8U, ch), ch, src(0)), d = mat(s, CV_MAKETYPE(CV_8U, ch), ch, dst());
    return [=]() mutable { cv::bitwise_not(a, d); };
  }, exactOn<Wyq8u>());
}

void mulScaleVsOpenCv(int ch) {
  const std::string name = "MulScale_8u_C" + std::to_string(ch) + "R", wyqName = "wyqi" + name;
  const auto fn = wyqFunction<Two<Wyq8u>>(wyqName.c_str());
  vsOpenCv(name, wyqName.c_str(), ch, [=](const ImageShape& s) {
    return onShape<Wyq8u>(s, ch, [=](const Wyq8u* a, const Wyq8u* b, Wyq8u* d, int step, Size2D r) { return [=] { fn(a, step, b, step, d, step, r); }; });
  }, [=](const ImageShape& s) {
    cv::Mat a = mat(s, CV_MAKETYPE(CV_8U, ch), ch, src(0)), b = mat(s, CV_MAKETYPE(CV_8U, ch), ch, src(1)),
            d = mat(s, CV_MAKETYPE(CV_8U, ch), ch, dst());
    return [=]() mutable { cv::multiply(a, b, d, 1.0 / 255); };
  }, differentOn<Wyq8u>(1));  // the same quotient a b / 255, rounded to nearest against truncated: at most 1
}

#endif

// The loop rivals: x << n, x >> n at a count the compiler does not know, (x * y) / max as a user writes it
// (the same values as MulScale: a truncating division by the maximum).
template <class T, bool Left>
void shiftCase(const char* t, int ch, Wyq32u count) {
  const std::string name = std::string(Left ? "LShiftC_" : "RShiftC_") + t + "_C" + std::to_string(ch) + "R";
  const std::string wyqName = "wyqi" + name;
  const int px = ch * static_cast<int>(sizeof(T));
  volatile Wyq32u opaque = count;
  const Wyq32u n = opaque;
  const Wyq32u counts[4] = {n, n, n, n};
  auto wyq = [=](const ImageShape& s) {
    if (ch == 1) {
      const auto fn = wyqFunction<ShiftC1<T>>(wyqName.c_str());
      return std::function<void()>(onShape<T>(s, px, [=](const T* a, const T*, T* d, int step, Size2D r) {
        return [=] { fn(a, step, n, d, step, r); };
      }));
    }
    const auto fn = wyqFunction<Shift<T>>(wyqName.c_str());
    return std::function<void()>(onShape<T>(s, px, [=](const T* a, const T*, T* d, int step, Size2D r) {
      return [=] { fn(a, step, counts, d, step, r); };
    }));
  };
  vsLoop<T>(name, wyqName.c_str(), ch, false, wyq, [n](T x, T) {
    return Left ? static_cast<T>(x << n) : static_cast<T>(x >> n);
  });
}

template <class T>
void mulScaleLoop(const char* t, int ch) {
  const std::string name = std::string("MulScale_") + t + "_C" + std::to_string(ch) + "R", wyqName = "wyqi" + name;
  const int px = ch * static_cast<int>(sizeof(T));
  const auto fn = wyqFunction<Two<T>>(wyqName.c_str());
  constexpr uint32_t max = sizeof(T) == 1 ? 255 : 65535;
  vsLoop<T>(name, wyqName.c_str(), ch, true, [=](const ImageShape& s) {
    return onShape<T>(s, px, [=](const T* a, const T* b, T* d, int step, Size2D r) { return [=] { fn(a, step, b, step, d, step, r); }; });
  }, [](T x, T y) { return static_cast<T>(uint32_t{x} * y / max); });
}

void registerLogicCases() {
#ifdef WYQ_HAVE_OPENCV4
  const struct {
    Kind k;
    const char* op;
  } ops[] = {{Kind::And, "And"}, {Kind::Or, "Or"}, {Kind::Xor, "Xor"}};
  for (const auto& o : ops) {
    for (int ch : {1, 3, 4}) logicCases<Wyq8u>(o.k, o.op, "8u", ch);
    logicCases<Wyq16u>(o.k, o.op, "16u", 1);
    logicCases<Wyq32s>(o.k, o.op, "32s", 1);
  }
  for (int ch : {1, 3, 4}) notCase(ch);
  for (int ch : {1, 4}) mulScaleVsOpenCv(ch);
#else
  skip("image logic", "OpenCV (pkg-config opencv4) was not found at configure time");
#endif
  for (int ch : {1, 3}) {
    shiftCase<Wyq8u, true>("8u", ch, 3);
    shiftCase<Wyq16u, false>("16u", ch, 5);
    shiftCase<Wyq16s, false>("16s", ch, 5);
    shiftCase<Wyq32s, true>("32s", ch, 7);
  }
  for (int ch : {1, 4}) {
    mulScaleLoop<Wyq8u>("8u", ch);
    mulScaleLoop<Wyq16u>("16u", ch);
  }
}

const CaseSource kLogicCases(registerLogicCases);

}  // namespace

}  // namespace wyq::bench
