// Alpha compositing and premultiplication against plain loops with the same formulas, compiled with the
// build's flags (no peer library has these rules): alpha-only Over of 8u and 16u, constant-alpha Over of
// 8u and 16u, the constant premultiplication of 8u; cv::multiply with scale 1/255 beside the 8u
// premultiplication (the same rounded quotient). Every row is checked to the bit before timing.
#include <string>

#include "bench_support.h"
#include "image/image_bench.h"
#include "wyq/wyqimage.h"

namespace wyq::bench {

namespace {

template <class T>
using Two = StatusCode (*)(const T*, int32_t, const T*, int32_t, T*, int32_t, Size2D, AlphaOp);
template <class T>
using TwoC = StatusCode (*)(const T*, int32_t, T, const T*, int32_t, T, T*, int32_t, Size2D, AlphaOp);
template <class T>
using PremulC = StatusCode (*)(const T*, int32_t, T, T*, int32_t, Size2D);

// The plain-loop rival of an elementwise row operation over every row of the shape.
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

template <class T>
constexpr uint32_t kFull = sizeof(T) == 1 ? 255 : 65535;
template <class T>
constexpr int kShift = sizeof(T) == 1 ? 8 : 16;
template <class T>
inline uint32_t div(uint32_t x) {
  const uint32_t t = x + (kFull<T> + 1) / 2;
  return (t + (t >> kShift<T>)) >> kShift<T>;
}

// Alpha-only Over: a + D((F - a) b).
template <class T>
void overAlphaCase(const char* t) {
  const std::string name = std::string("AlphaComp_") + t + "_AC1R Over", wyqName = std::string("wyqiAlphaComp_") + t + "_AC1R";
  const auto fn = wyqFunction<Two<T>>(wyqName.c_str());
  const int px = sizeof(T);
  vsLoop<T>(name, wyqName.c_str(), 1, true, [=](const ImageShape& s) {
    const T* a = reinterpret_cast<const T*>(src(0));
    const T* b = reinterpret_cast<const T*>(src(1));
    T* d = reinterpret_cast<T*>(dst());
    const int step = s.step(px);
    const Size2D r{s.width, s.height};
    return [=] { fn(a, step, b, step, d, step, r, AlphaOver); };
  }, [](T a, T b) { return static_cast<T>(a + div<T>((kFull<T> - a) * uint32_t{b})); });
}

// Constant-alpha Over: R((A a + B P) K1) with P = ((F - a) K1) b formed once.
template <class T>
void overConstCase(const char* t, float k1) {
  const std::string name = std::string("AlphaCompC_") + t + "_C1R Over", wyqName = std::string("wyqiAlphaCompC_") + t + "_C1R";
  const auto fn = wyqFunction<TwoC<T>>(wyqName.c_str());
  const int px = sizeof(T);
  const T ka = static_cast<T>(kFull<T> / 3), kb = static_cast<T>(kFull<T> / 5 * 4);
  const float fa = static_cast<float>(ka), p = (static_cast<float>(kFull<T> - ka) * k1) * static_cast<float>(kb);
  vsLoop<T>(name, wyqName.c_str(), 1, true, [=](const ImageShape& s) {
    const T* a = reinterpret_cast<const T*>(src(0));
    const T* b = reinterpret_cast<const T*>(src(1));
    T* d = reinterpret_cast<T*>(dst());
    const int step = s.step(px);
    const Size2D r{s.width, s.height};
    return [=] { fn(a, step, ka, b, step, kb, d, step, r, AlphaOver); };
  }, [=](T A, T B) {
    return static_cast<T>(static_cast<int32_t>(__builtin_rintf((static_cast<float>(A) * fa + static_cast<float>(B) * p) * k1)));
  });
}

void premulCases() {
  const Wyq8u k = 173;
  const auto fn = wyqFunction<PremulC<Wyq8u>>("wyqiAlphaPremulC_8u_C1R");
  auto wyq = [=](const ImageShape& s) {
    const Wyq8u* a = src(0);
    Wyq8u* d = dst();
    const int step = s.step(1);
    const Size2D r{s.width, s.height};
    return [=] { fn(a, step, k, d, step, r); };
  };
  vsLoop<Wyq8u>("AlphaPremulC_8u_C1R", "wyqiAlphaPremulC_8u_C1R", 1, false, wyq,
                [=](Wyq8u c, Wyq8u) { return static_cast<Wyq8u>(div<Wyq8u>(uint32_t{c} * k)); });
  vsOpenCv("AlphaPremulC_8u_C1R", "wyqiAlphaPremulC_8u_C1R", 1, wyq, WYQ_CV([=](const ImageShape& s) {
    cv::Mat a = mat(s, kCv8u, 1, src(0)), d = mat(s, kCv8u, 1, dst());
    return [=]() mutable { cv::multiply(a, cv::Scalar(k), d, 1.0 / 255); };
  }), exactOn<Wyq8u>());
}

void registerAlphaCases() {
  overAlphaCase<Wyq8u>("8u");
  overAlphaCase<Wyq16u>("16u");
  overConstCase<Wyq8u>("8u", __builtin_bit_cast(float, 0x3B808081u));
  overConstCase<Wyq16u>("16u", 0x1.0001p-16f);
  premulCases();
}

const CaseSource kAlphaCases(registerAlphaCases);

}  // namespace

}  // namespace wyq::bench
