// The bilateral filters and the adaptive Wiener filter, one thread, at the 64 x 64 region, 640 x 480 and
// the whole 1920 x 1080 image (a case's size is the bytes of the source image; the whole-image region is narrowed by the window's reach so that every neighbourhood lies
// in memory, border bits 0xF0 for the bilateral forms).
// The Wiener filter has no counterpart in OpenCV, so every rival is a plain loop of the definition compiled
// with the build's flags (the bilateral forms also meet cv::bilateralFilter, see borderCase and squareCase):
//   bilateral with border, 8u and 32f, one and three channels, radii 1 … 4: the weighted mean over the
//   disc, the spatial weight from a table, the range weight from a table of L1 distances (8u) or exp (32f);
//   square-kernel bilateral, 8u, 32f and 64f, one and three channels (L1; three also L2) and three planes,
//   kernels 3, 5, 7 (packed pixels also 9): the weighted mean over the square window;
//   Wiener 8u and 32f, one channel, 3 x 3 and 5 x 5 masks: the window sums of values and squares summed in
//   place for every pixel, then the gain.
// The loops are checked at start-up on pixel data (loopCheck): 32f rounds differently from wyq at places
// (exp, the order of the sums), the rest agrees to the bit.
#include <cmath>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "bench_support.h"
#include "image/image_bench.h"
#include "wyq/wyqimage.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/imgproc.hpp>
#endif

namespace wyq::bench {
namespace {

template <class T>
using BorderFn = StatusCode (*)(const T*, int32_t, T*, int32_t, Size2D, int32_t, const T*, const Wyq8u*, Wyq8u*);
using BorderSize = StatusCode (*)(int32_t, Size2D, int32_t, ElemType, int32_t, int32_t, int32_t*, int32_t*);
using BorderInit = StatusCode (*)(int32_t, Size2D, int32_t, ElemType, int32_t, int32_t, Wyq32f, Wyq32f, Wyq8u*);
using SquareInit = StatusCode (*)(int32_t, Size2D, int32_t, ElemType, int32_t, int32_t, Wyq64f, Wyq64f, Wyq8u*);
template <class T>
using WienerFn = StatusCode (*)(const T*, int32_t, T*, int32_t, Size2D, Size2D, Point2D, Wyq32f*, Wyq8u*);
using WienerSize = StatusCode (*)(Size2D, Size2D, int32_t, int32_t*);

constexpr int32_t kGauss = 100, kL1 = 2, kInMemory = 0xF0;
// σv² suits each type's source values (8u bytes of 63 … 66, 32f values of about 0.75 … 48.6, 64f values
// of 2^−12 … 2^37, where 1e22 keeps every weight above the cut-off); σs² = 4.
template <class T>
constexpr float kValSq = sizeof(T) == 1 ? 400.0f : sizeof(T) == 4 ? 100.0f : 1e22f;
constexpr float kPosSq = 4.0f;

// The region a case filters: the shape, moved r pixels into the image and narrowed by 2r when whole.
struct Region {
  Size2D roi;
  size_t offset;  // bytes from the buffer start to the region's first pixel
  int32_t step;
};
Region regionOf(const ImageShape& s, int pixelBytes, int r) {
  const int32_t step = s.step(pixelBytes);
  const Size2D roi = s.width == 64 ? Size2D{64, 64} : Size2D{s.width - 2 * r, s.height - 2 * r};
  return {roi, static_cast<size_t>(r) * step + static_cast<size_t>(r) * pixelBytes, step};
}

// The plain bilateral loop: a disc of radius r (border form) or the square window of half-width r, in
// float (double for 64f). Three channels measure the distance by the L1 norm or, with L2, the root of the
// summed squares; Planar reads and writes each channel in a plane of its own (slots 0, 1, 2).
template <class T, int C, bool Disc, bool L2 = false, bool Planar = false>
auto plainBilateral(int r) {
  return [=](size_t bytes) {
    using A = std::conditional_t<sizeof(T) == 8, double, float>;
    constexpr int e = (Planar ? 1 : C) * static_cast<int>(sizeof(T));  // bytes from pixel to pixel
    const Region g = regionOf(shapeOf(bytes, e), e, r);
    const A cv = A(-1) / (A(2) * kValSq<T>), cs = A(-1) / (A(2) * kPosSq);
    auto taps = std::make_shared<std::vector<int>>();  // byte offsets of the window's pixels
    auto spatial = std::make_shared<std::vector<A>>();
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx)
        if (!Disc || dx * dx + dy * dy <= r * r) {
          taps->push_back(dy * g.step + dx * e);
          spatial->push_back(std::exp(static_cast<A>(dx * dx + dy * dy) * cs));
        }
    // 8u: the range weight of every distance key (|d| summed, or d² summed with L2).
    const int keys = L2 ? 3 * 255 * 255 + 1 : 256 * C;
    auto range = std::make_shared<std::vector<float>>(sizeof(T) == 1 ? keys : 0);
    for (int i = 0; i < static_cast<int>(range->size()); ++i)
      (*range)[i] = std::exp(static_cast<float>(L2 ? i : i * i) * static_cast<float>(cv));
    return [=] {
      const int n = static_cast<int>(taps->size());
      const int* __restrict off = taps->data();
      const A* __restrict sp = spatial->data();
      const float* __restrict rt = range->data();
      const uint8_t* in[C];
      uint8_t* to[C];
      for (int i = 0; i < C; ++i) {
        in[i] = Planar ? src(i) : src() + i * sizeof(T);
        to[i] = Planar ? dst(i) : dst() + i * sizeof(T);
      }
      auto at = [](const uint8_t* p) { return *reinterpret_cast<const T*>(p); };
      for (int y = 0; y < g.roi.height; ++y) {
        const size_t row = g.offset + static_cast<size_t>(y) * g.step;
        for (int x = 0; x < g.roi.width; ++x) {
          const size_t o = row + static_cast<size_t>(x) * e;
          A sw = 0, acc[C] = {};
          for (int k = 0; k < n; ++k) {
            A w;
            if constexpr (sizeof(T) == 1) {
              int d = 0;
              for (int i = 0; i < C; ++i) {
                const int v = at(in[i] + o + off[k]), c = at(in[i] + o);
                d += L2 ? (v - c) * (v - c) : v > c ? v - c : c - v;
              }
              w = rt[d];
            } else {
              A d = 0;
              for (int i = 0; i < C; ++i) {
                const A di = at(in[i] + o + off[k]) - at(in[i] + o);
                d += L2 ? di * di : std::fabs(di);
              }
              w = std::exp(cv * (L2 ? d : d * d));
            }
            w *= sp[k];
            sw += w;
            for (int i = 0; i < C; ++i) acc[i] += static_cast<A>(at(in[i] + o + off[k])) * w;
          }
          for (int i = 0; i < C; ++i) {
            const A m = acc[i] / sw;
            T* out = reinterpret_cast<T*>(to[i] + static_cast<size_t>(y) * g.step + static_cast<size_t>(x) * e);
            if constexpr (sizeof(T) == 1) *out = static_cast<T>(m + 0.5f >= 255.0f ? 255 : static_cast<int>(m + 0.5f));
            else *out = static_cast<T>(m);
          }
        }
      }
    };
  };
}

// The loops' check on pixels 0 ... 255 (each row also says how far apart the sides are on its own data).
// 8u, 64f and the Wiener filter agree to the bit there. 32f: a mean is sum(w v) / sum(w) over up to n taps,
// each side's weights from its own exp and its sums in its own order; two orders of n single-precision sums
// lie within 2 n x 2^-24 of each other relative to the sums, which moves a mean of values within 0 ... 255 by
// at most that times 255.
template <class T, int E>
Verify loopCheck(double tolerance) {
  return onEachRow(pixelsApart<T>(tolerance), &outputSpan<E>);
}
// The bilateral loops' tolerance for a window of half-width (or radius) r: 2 n x 2^-24 x 255 for 32f.
template <class T>
double bilateralApart(int r) {
  const double n = (2 * r + 1) * (2 * r + 1);
  return sizeof(T) == 4 ? 2 * n * 0x1p-24 * 255 : 0;
}

constexpr ElemType elemOf(size_t bytes) { return bytes == 1 ? Elem8u : bytes == 4 ? Elem32f : Elem64f; }

// The wyq side of a packed case: the spec for the region (`size` and `init` of the form, `reach` its
// radius or kernel size as the form takes it) made once per size, then the call on the region.
template <class T, int C, class Size, class Init>
auto bilateralSide(BorderFn<T> fn, Size size, Init init, int r, int32_t reach, int32_t method) {
  constexpr int e = C * static_cast<int>(sizeof(T));
  return [=](size_t bytes) {
    const Region g = regionOf(shapeOf(bytes, e), e, r);
    int32_t specBytes = 0, bufBytes = 0;
    size(kGauss, g.roi, reach, elemOf(sizeof(T)), C, method, &specBytes, &bufBytes);
    auto spec = std::make_shared<std::vector<Wyq8u>>(static_cast<size_t>(specBytes) + 64);
    auto buf = std::make_shared<std::vector<Wyq8u>>(static_cast<size_t>(bufBytes) + 64);
    init(kGauss, g.roi, reach, elemOf(sizeof(T)), C, method, kValSq<T>, kPosSq, spec->data());
    return [=] {
      fn(reinterpret_cast<const T*>(src() + g.offset), g.step, reinterpret_cast<T*>(dst()), g.step, g.roi,
         kInMemory, nullptr, spec->data(), buf->data());
    };
  };
}

template <class T, int C>
void borderCase(const char* fnName) {
  const auto fn = wyqFunction<BorderFn<T>>(fnName);
  const auto size = wyqFunction<BorderSize>("wyqiFilterBilateralBorderGetBufferSize");
  const auto init = wyqFunction<BorderInit>("wyqiFilterBilateralBorderInit");
  if (!fn || !size || !init) return;
  constexpr int e = C * static_cast<int>(sizeof(T));
  for (int r : {1, 2, 3, 4}) {
    const std::string name = std::string(fnName + 4) + "/r" + std::to_string(r);
    const auto wyq = bilateralSide<T, C>(fn, size, init, r, r, kL1);
    registerPair(name, "loop", wyq, plainBilateral<T, C, true>(r), loopCheck<T, e>(bilateralApart<T>(r)),
                 imageSizes(e));
#ifdef WYQ_HAVE_OPENCV4
    // cv::bilateralFilter with d = 2r + 1 weighs the same disc by the same Gaussians of the squared
    // distance and (8u) of the L1 colour distance from tables; its float weights and rounding put some
    // outputs 1 apart. Diameters 5 and 9; 32f takes its colour weight by interpolation, so 8u only.
    if constexpr (sizeof(T) == 1) {
      if (r == 2 || r == 4) {
        cv::setNumThreads(1);
        registerPair(
            name, "opencv", wyq,
            [=](size_t bytes) {
              const Region g = regionOf(shapeOf(bytes, e), e, r);
              // The region and its reach, as wyq reads them (the 64 x 64 region sits in a wider buffer).
              cv::Mat around(g.roi.height + 2 * r, g.roi.width + 2 * r, CV_MAKETYPE(CV_8U, C), src(),
                             static_cast<size_t>(g.step));
              cv::Mat a = around(cv::Rect(r, r, g.roi.width, g.roi.height));
              cv::Mat o(g.roi.height, g.roi.width, CV_MAKETYPE(CV_8U, C), dst(), static_cast<size_t>(g.step));
              return [=]() mutable {
                cv::bilateralFilter(a, o, 2 * r + 1, std::sqrt(kValSq<T>), std::sqrt(kPosSq), cv::BORDER_REPLICATE);
              };
            },
            differentOn<Wyq8u>(1), imageSizes(e));
      }
    }
#endif
  }
}

constexpr int32_t kL2 = 4;

// The square-kernel form, packed pixels, the L1 norm or (three channels) the L2 norm.
template <class T, int C, bool L2 = false>
void squareCase(const char* fnName) {
  const auto fn = wyqFunction<BorderFn<T>>(fnName);
  const auto size = wyqFunction<BorderSize>("wyqiFilterBilateralGetBufferSize");
  const auto init = wyqFunction<SquareInit>("wyqiFilterBilateralInit");
  if (!fn || !size || !init) return;
  constexpr int e = C * static_cast<int>(sizeof(T));
  const int32_t method = L2 ? kL2 : kL1;
  for (int k : {3, 5, 7, 9}) {
    const int r = k / 2;
    const std::string name = std::string(fnName + 4) + (L2 ? "/L2" : "") + "/k" + std::to_string(k);
    const auto wyq = bilateralSide<T, C>(fn, size, init, r, k, method);
    registerPair(name, "loop", wyq, plainBilateral<T, C, false, L2>(r), loopCheck<T, e>(bilateralApart<T>(r)),
                 imageSizes(e));
#ifdef WYQ_HAVE_OPENCV4
    // cv::bilateralFilter on the same region (its border copy reads the image around it) with d = k,
    // σ of colour and space the roots of σv² and σs²: it weighs by the same Gaussians of the L1 colour
    // distance and the squared distance, but over the disc of radius k / 2 inside the square (5, 13, 29
    // and 49 of the 9, 25, 49 and 81 taps), and for 32f takes the colour weight from a table by
    // interpolation instead of exp, so each row says how far apart the sides are (on the check's pixels
    // 0 ... 255 they differ by up to 11 in 8u and 6.0 in 32f, at k3; the check allows 16 and 8). It has no
    // L2 norm and no 64f form.
    if constexpr (!L2 && sizeof(T) != 8) {
      cv::setNumThreads(1);
      registerPair(
          name, "opencv", wyq,
          [=](size_t bytes) {
            const Region g = regionOf(shapeOf(bytes, e), e, r);
            const int type = CV_MAKETYPE(sizeof(T) == 1 ? CV_8U : CV_32F, C);
            // The region and its reach, as the loops read them (the 64 x 64 region sits in a wider buffer).
            cv::Mat around(g.roi.height + 2 * r, g.roi.width + 2 * r, type, src(), static_cast<size_t>(g.step));
            cv::Mat a = around(cv::Rect(r, r, g.roi.width, g.roi.height));
            cv::Mat o(g.roi.height, g.roi.width, type, dst(), static_cast<size_t>(g.step));
            return [=]() mutable {
              cv::bilateralFilter(a, o, k, std::sqrt(kValSq<T>), std::sqrt(kPosSq), cv::BORDER_REPLICATE);
            };
          },
          pixelsApartEachRow<T>(sizeof(T) == 1 ? 16 : 8, e), imageSizes(e));
    }
#endif
  }
}

// The square-kernel form on three planes (source slots 0, 1, 2), the L1 norm; a case's size is one plane.
template <class T>
using PlanarFn = StatusCode (*)(const T* const[3], const int32_t[3], T* const[3], const int32_t[3], Size2D, int32_t,
                                const T*, const Wyq8u*, Wyq8u*);
template <class T>
void planarCase(const char* fnName) {
  const auto fn = wyqFunction<PlanarFn<T>>(fnName);
  const auto size = wyqFunction<BorderSize>("wyqiFilterBilateralGetBufferSize");
  const auto init = wyqFunction<SquareInit>("wyqiFilterBilateralInit");
  if (!fn || !size || !init) return;
  constexpr int e = static_cast<int>(sizeof(T));
  const ElemType type = elemOf(sizeof(T));
  for (int k : {3, 5, 7}) {
    const int r = k / 2;
    registerPair(
        std::string(fnName + 4) + "/k" + std::to_string(k), "loop",
        [=](size_t bytes) {
          const Region g = regionOf(shapeOf(bytes, e), e, r);
          int32_t specBytes = 0, bufBytes = 0;
          size(kGauss, g.roi, k, type, 3, kL1, &specBytes, &bufBytes);
          auto spec = std::make_shared<std::vector<Wyq8u>>(static_cast<size_t>(specBytes) + 64);
          auto buf = std::make_shared<std::vector<Wyq8u>>(static_cast<size_t>(bufBytes) + 64);
          init(kGauss, g.roi, k, type, 3, kL1, kValSq<T>, kPosSq, spec->data());
          return [=] {
            const T* s3[3];
            T* d3[3];
            for (int i = 0; i < 3; ++i) {
              s3[i] = reinterpret_cast<const T*>(src(i) + g.offset);
              d3[i] = reinterpret_cast<T*>(dst(i));
            }
            const int32_t st[3] = {g.step, g.step, g.step};
            fn(s3, st, d3, st, g.roi, kInMemory, nullptr, spec->data(), buf->data());
          };
        },
        plainBilateral<T, 3, false, false, true>(r), loopCheck<T, e>(bilateralApart<T>(r)), imageSizes(e));
  }
}

// The plain Wiener loop, anchor at the mask centre: window sums in place, the variance in sum units raised
// to the noise level T = ν·R²·A (R the type's range, or the neighbourhood's for 32f), then the gain.
template <class T>
auto plainWiener(int m, float nu) {
  return [=](size_t bytes) {
    constexpr int e = static_cast<int>(sizeof(T));
    const Region g = regionOf(shapeOf(bytes, e), e, m);
    return [=] {
      const int a = m / 2;
      const float area = static_cast<float>(m * m), inv = 1.0f / area;
      float R2 = 65025.0f;
      if constexpr (sizeof(T) == 4) {
        float lo = 3.4028235e38f, hi = -lo;
        for (int y = -a; y < g.roi.height + m - 1 - a; ++y) {
          const T* p = reinterpret_cast<const T*>(src() + g.offset + static_cast<intptr_t>(y) * g.step);
          for (int x = -a; x < g.roi.width + m - 1 - a; ++x) lo = p[x] < lo ? p[x] : lo, hi = p[x] > hi ? p[x] : hi;
        }
        R2 = (hi - lo) * (hi - lo);
      }
      const float T_ = nu * R2 * area;
      for (int y = 0; y < g.roi.height; ++y) {
        const uint8_t* row = src() + g.offset + static_cast<size_t>(y) * g.step;
        T* out = reinterpret_cast<T*>(dst() + static_cast<size_t>(y) * g.step);
        for (int x = 0; x < g.roi.width; ++x) {
          float s = 0.0f, q = 0.0f;
          for (int dy = -a; dy < m - a; ++dy) {
            const T* p = reinterpret_cast<const T*>(row + static_cast<intptr_t>(dy) * g.step) + x;
            for (int dx = -a; dx < m - a; ++dx) {
              const float v = static_cast<float>(p[dx]);
              s += v;
              q += v * v;
            }
          }
          const float mu = s * inv, d = q - s * s * inv, v = d > T_ ? d : T_;
          const float c = static_cast<float>(reinterpret_cast<const T*>(row)[x]);
          const float o = mu + (c - mu) * ((v - T_) / v);
          if constexpr (sizeof(T) == 1) out[x] = static_cast<T>(o <= 0.0f ? 0 : o >= 255.0f ? 255 : static_cast<int>(std::rint(o)));
          else out[x] = o;
        }
      }
    };
  };
}

template <class T>
void wienerCase(const char* fnName) {
  const auto fn = wyqFunction<WienerFn<T>>(fnName);
  const auto size = wyqFunction<WienerSize>("wyqiFilterWienerGetBufferSize");
  if (!fn || !size) return;
  constexpr int e = static_cast<int>(sizeof(T));
  constexpr float kNoise = 0.01f;
  for (int m : {3, 5}) {
    registerPair(
        std::string(fnName + 4) + "/" + std::to_string(m) + "x" + std::to_string(m), "loop",
        [=](size_t bytes) {
          const Region g = regionOf(shapeOf(bytes, e), e, m);
          int32_t n = 0;
          size(g.roi, {m, m}, 1, &n);
          auto buf = std::make_shared<std::vector<Wyq8u>>(static_cast<size_t>(n) + 64);
          return [=] {
            float noise = kNoise;
            fn(reinterpret_cast<const T*>(src() + g.offset), g.step, reinterpret_cast<T*>(dst()), g.step, g.roi,
               {m, m}, {m / 2, m / 2}, &noise, buf->data());
          };
        },
        plainWiener<T>(m, kNoise), loopCheck<T, e>(0), imageSizes(e));
  }
}

void registerBilateralWienerCases() {
  borderCase<Wyq8u, 1>("wyqiFilterBilateralBorder_8u_C1R");
  borderCase<Wyq8u, 3>("wyqiFilterBilateralBorder_8u_C3R");
  borderCase<Wyq32f, 1>("wyqiFilterBilateralBorder_32f_C1R");
  borderCase<Wyq32f, 3>("wyqiFilterBilateralBorder_32f_C3R");
  squareCase<Wyq8u, 1>("wyqiFilterBilateral_8u_C1R");
  squareCase<Wyq8u, 3>("wyqiFilterBilateral_8u_C3R");
  squareCase<Wyq32f, 1>("wyqiFilterBilateral_32f_C1R");
  squareCase<Wyq32f, 3>("wyqiFilterBilateral_32f_C3R");
  squareCase<Wyq64f, 1>("wyqiFilterBilateral_64f_C1R");
  squareCase<Wyq64f, 3>("wyqiFilterBilateral_64f_C3R");
  squareCase<Wyq8u, 3, true>("wyqiFilterBilateral_8u_C3R");
  squareCase<Wyq32f, 3, true>("wyqiFilterBilateral_32f_C3R");
  planarCase<Wyq8u>("wyqiFilterBilateral_8u_P3R");
  planarCase<Wyq32f>("wyqiFilterBilateral_32f_P3R");
  planarCase<Wyq64f>("wyqiFilterBilateral_64f_P3R");
  wienerCase<Wyq8u>("wyqiFilterWiener_8u_C1R");
  wienerCase<Wyq32f>("wyqiFilterWiener_32f_C1R");
}
const CaseSource kBilateralWienerCases(registerBilateralWienerCases);

}  // namespace
}  // namespace wyq::bench
