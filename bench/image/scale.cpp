// Scaling with constants and full-range scaling against OpenCV's Mat::convertTo(type, alpha, beta), one
// thread: 8u to 32f, 16s to 8u, 32f to 8u and 32f to 16s with a factor and an addend (fast path), 8u to 16u
// with alpha 257 and 16u to 8u with alpha 1/257. Every row is checked before timing (scaleCheck).
#include <cmath>
#include <string>
#include <type_traits>

#include "bench_support.h"
#include "image/image_bench.h"
#include "wyq/wyqimage.h"

namespace wyq::bench {

namespace {

#ifdef WYQ_HAVE_OPENCV4

constexpr int widest(int a, int b) { return a > b ? a : b; }

// OpenCV converts a scaled value through a 32-bit int, which from 2^31 in magnitude becomes INT_MIN (then
// saturated to the destination's minimum, where wyq saturates to the limit of the value's sign): the 32f
// sources are the general check data with magnitudes above 2^20 scaled by 2^-8, so that the scaled values
// (factors up to 1000) stay inside the int's range.
void fillScaled32f(uint8_t* p, size_t bytes, int slot, bool nonZero) {
  fillCheck<Wyq32f>(p, bytes, slot, nonZero);
  Wyq32f* v = reinterpret_cast<Wyq32f*>(p);
  for (size_t i = 0; i < bytes / sizeof(Wyq32f); ++i)
    if (std::fabs(v[i]) > 0x1p20f) v[i] = std::ldexp(v[i], -8);
}

template <class S, class D>
Verify scaleCheck(double tolerance) {
  const Verify v = tolerance > 0 ? differentOn<D, S>(tolerance) : exactOn<S>();
  return std::is_same_v<S, Wyq32f> ? withFill(v, &fillScaled32f) : v;
}

template <class S, class D>
void scaleC(const std::string& name, double m, double a, double tolerance = 0) {
  constexpr int px = widest(sizeof(S), sizeof(D));
  const std::string wyqName = "wyqi" + name;
  using Fn = StatusCode (*)(const S*, int32_t, Wyq64f, Wyq64f, D*, int32_t, Size2D, AlgHint);
  const auto fn = wyqFunction<Fn>(wyqName.c_str());
  vsOpenCv(
      name, wyqName.c_str(), px,
      [=](const ImageShape& s) {
        const S* p = reinterpret_cast<const S*>(src(0));
        D* d = reinterpret_cast<D*>(dst());
        return [=] { fn(p, s.step(sizeof(S)), m, a, d, s.step(sizeof(D)), {s.width, s.height}, HintFast); };
      },
      [=](const ImageShape& s) {
        cv::Mat x = mat(s, cvDepth<S>(), sizeof(S), src(0)), y = mat(s, cvDepth<D>(), sizeof(D), dst());
        return [=]() mutable { x.convertTo(y, cvDepth<D>(), m, a); };
      },
      scaleCheck<S, D>(tolerance));
}

template <class S, class D>
void scaleRange(const std::string& name, double alpha) {
  constexpr int px = widest(sizeof(S), sizeof(D));
  const std::string wyqName = "wyqi" + name;
  auto cv = [=](const ImageShape& s) {
    cv::Mat x = mat(s, cvDepth<S>(), sizeof(S), src(0)), y = mat(s, cvDepth<D>(), sizeof(D), dst());
    return [=]() mutable { x.convertTo(y, cvDepth<D>(), alpha); };
  };
  if constexpr (std::is_same_v<S, Wyq8u>) {
    using Fn = StatusCode (*)(const S*, int32_t, D*, int32_t, Size2D);
    const auto fn = wyqFunction<Fn>(wyqName.c_str());
    vsOpenCv(name, wyqName.c_str(), px, [=](const ImageShape& s) {
      const S* p = reinterpret_cast<const S*>(src(0));
      D* d = reinterpret_cast<D*>(dst());
      return [=] { fn(p, s.step(sizeof(S)), d, s.step(sizeof(D)), {s.width, s.height}); };
    }, cv, exactOn<S>());
  } else {
    using Fn = StatusCode (*)(const S*, int32_t, D*, int32_t, Size2D, AlgHint);
    const auto fn = wyqFunction<Fn>(wyqName.c_str());
    vsOpenCv(name, wyqName.c_str(), px, [=](const ImageShape& s) {
      const S* p = reinterpret_cast<const S*>(src(0));
      D* d = reinterpret_cast<D*>(dst());
      return [=] { fn(p, s.step(sizeof(S)), d, s.step(sizeof(D)), {s.width, s.height}, HintFast); };
    }, cv, exactOn<S>());
  }
}

void registerScaleCases() {
  // The FMA builds fuse x m + a into one rounding, as OpenCV's AVX2 code does; elsewhere the two sides round
  // the product and the sum each their own way: one unit in the last place of results within +-1/2 apart.
  // The integer results agree in every build.
  scaleC<Wyq8u, Wyq32f>("ScaleC_8u32f_C1R", 1.0 / 255.0, -0.5, 0x1p-24);
  scaleC<Wyq16s, Wyq8u>("ScaleC_16s8u_C1R", 0.37, 20.0);
  scaleC<Wyq32f, Wyq8u>("ScaleC_32f8u_C1R", 255.0, 0.5);
  scaleC<Wyq32f, Wyq16s>("ScaleC_32f16s_C1R", 1000.0, -3.0);
  scaleRange<Wyq8u, Wyq16u>("Scale_8u16u_C1R", 257.0);
  scaleRange<Wyq16u, Wyq8u>("Scale_16u8u_C1R", 1.0 / 257.0);
}

#else

void registerScaleCases() {
  for (const char* n : {"ScaleC_8u32f_C1R", "ScaleC_16s8u_C1R", "ScaleC_32f8u_C1R", "ScaleC_32f16s_C1R",
                        "Scale_8u16u_C1R", "Scale_16u8u_C1R"})
    skip(n, "OpenCV (pkg-config opencv4) was not found at configure time");
}

#endif

const CaseSource kScaleCases(registerScaleCases);

}  // namespace

}  // namespace wyq::bench
