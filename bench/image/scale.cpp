// Scaling with constants and full-range scaling against OpenCV's Mat::convertTo(type, alpha, beta), one
// thread: 8u to 32f, 16s to 8u, 32f to 8u and 32f to 16s with a factor and an addend (fast path), 8u to 16u
// with alpha 257 and 16u to 8u with alpha 1/257.
#include <string>
#include <type_traits>

#include "bench_support.h"
#include "image/image_bench.h"
#include "wyq/wyqimage.h"

namespace wyq::bench {

namespace {

#ifdef WYQ_HAVE_OPENCV4

constexpr int widest(int a, int b) { return a > b ? a : b; }

template <class S, class D>
void scaleC(const std::string& name, double m, double a) {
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
      });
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
    }, cv);
  } else {
    using Fn = StatusCode (*)(const S*, int32_t, D*, int32_t, Size2D, AlgHint);
    const auto fn = wyqFunction<Fn>(wyqName.c_str());
    vsOpenCv(name, wyqName.c_str(), px, [=](const ImageShape& s) {
      const S* p = reinterpret_cast<const S*>(src(0));
      D* d = reinterpret_cast<D*>(dst());
      return [=] { fn(p, s.step(sizeof(S)), d, s.step(sizeof(D)), {s.width, s.height}, HintFast); };
    }, cv);
  }
}

void registerScaleCases() {
  scaleC<Wyq8u, Wyq32f>("ScaleC_8u32f_C1R", 1.0 / 255.0, -0.5);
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
