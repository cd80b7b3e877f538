// Nearest and linear affine warps against OpenCV (one thread): cv::warpAffine with WARP_INVERSE_MAP and
// INTER_NEAREST or INTER_LINEAR (OpenCV interpolates in fixed point: speed only), BORDER_CONSTANT,
// BORDER_REPLICATE and BORDER_TRANSPARENT, on 8u C1, C3, C4, 16u C1, 16s C1, 32f C1, C3 and 64f C1.
// Maps: a rotation by 30 degrees about the centre (the general path), a scale by 0.75 (the shift/scale
// path of linear 16u, 16s and 32f) and an integer shift (the whole-pixel shift). Cubic (B = 0, C = 0.75
// against INTER_CUBIC) on 8u C1, C3, 16u C1 and 32f C1, constant and replicate borders: the rotation and a
// magnification by 1.5 (the cubic shift/scale path). Destinations of 1920 x 1080
// and 64 x 64, each the same size as its source, warped as one tile. A case's size is the source's bytes.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "image/image_bench.h"
#include "wyq/wyqimage.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/imgproc.hpp>
#endif

namespace wyq::bench {

namespace {

#ifdef WYQ_HAVE_OPENCV4

template <class T>
constexpr ElemType elemOf() {
  return std::is_same_v<T, Wyq8u> ? Elem8u : std::is_same_v<T, Wyq16u> ? Elem16u : std::is_same_v<T, Wyq16s> ? Elem16s
         : std::is_same_v<T, Wyq32f> ? Elem32f : Elem64f;
}

struct Map {
  const char* name;
  int kind;  // 0 rotation, 1 scale, 2 shift
};
constexpr Map kMaps[] = {{"rot30", 0}, {"scale075", 1}, {"shift", 2}};
constexpr Map kCubicMaps[] = {{"rot30", 0}, {"scale15", 3}};
struct Border {
  const char* name;
  int word, cv;
};
constexpr Border kBorders[] = {{"const", BorderConst, cv::BORDER_CONSTANT},
                               {"repl", BorderRepl, cv::BORDER_REPLICATE},
                               {"transp", BorderTransp, cv::BORDER_TRANSPARENT}};

// Destination-to-source coefficients of a map for a w x h image.
void coeffsOf(int kind, int w, int h, double c[2][3]) {
  if (kind == 0) {
    const double a = 30 * M_PI / 180, cs = std::cos(a), sn = std::sin(a), cx = (w - 1) / 2.0, cy = (h - 1) / 2.0;
    c[0][0] = cs, c[0][1] = -sn, c[0][2] = cx - cs * cx + sn * cy;
    c[1][0] = sn, c[1][1] = cs, c[1][2] = cy - sn * cx - cs * cy;
  } else if (kind == 1) {
    c[0][0] = 0.75, c[0][1] = 0, c[0][2] = 0.5, c[1][0] = 0, c[1][1] = 0.75, c[1][2] = 0.5;
  } else if (kind == 3) {
    c[0][0] = 1 / 1.5, c[0][1] = 0, c[0][2] = 0.25, c[1][0] = 0, c[1][1] = 1 / 1.5, c[1][2] = 0.25;
  } else {
    c[0][0] = 1, c[0][1] = 0, c[0][2] = 7, c[1][0] = 0, c[1][1] = 1, c[1][2] = 5;
  }
}

struct Prepared {
  std::vector<uint8_t> spec, buf, init;
};

template <class T>
void warpCases(const std::string& interp, const std::string& t, int ch) {
  const int px = ch * static_cast<int>(sizeof(T)), type = CV_MAKETYPE(cvDepth<T>(), ch);
  const bool nearest = interp == "Nearest", cubic = interp == "Cubic";
  const std::string name = "wyqiWarpAffine" + interp + "_" + t + "_C" + std::to_string(ch) + "R";
  if (!wyqSymbol(name.c_str())) return;
  using Fn = StatusCode (*)(const T*, int32_t, T*, int32_t, Point2D, Size2D, const WarpSpec*, Wyq8u*);
  const auto fn = wyqFunction<Fn>(name.c_str());
  const auto getSize = wyqFunction<decltype(&wyqiWarpAffineGetSize)>("wyqiWarpAffineGetSize");
  const auto bufSize = wyqFunction<decltype(&wyqiWarpGetBufferSize)>("wyqiWarpGetBufferSize");
  const auto init = wyqFunction<decltype(&wyqiWarpAffineLinearInit)>(nearest ? "wyqiWarpAffineNearestInit"
                                                                              : "wyqiWarpAffineLinearInit");
  const auto cubicInit = wyqFunction<decltype(&wyqiWarpAffineCubicInit)>("wyqiWarpAffineCubicInit");
  if (!fn || !getSize || !bufSize || !init || !cubicInit) return;
  cv::setNumThreads(1);
  const std::vector<Map> maps = cubic ? std::vector<Map>(std::begin(kCubicMaps), std::end(kCubicMaps))
                                      : std::vector<Map>(std::begin(kMaps), std::end(kMaps));
  for (const Map& m : maps)
    for (const Border& b : kBorders) {
      if (cubic && b.word == BorderTransp) continue;
      auto shape = [=](size_t bytes) { return bytes == size_t{64} * 64 * px ? Size2D{64, 64} : Size2D{1920, 1080}; };
      pair(
          "WarpAffine" + interp + "_" + t + "_C" + std::to_string(ch) + "R_" + m.name + "_" + b.name, "opencv",
          [=](size_t bytes) {
            const Size2D s = shape(bytes);
            double c[2][3];
            coeffsOf(m.kind, s.width, s.height, c);
            auto p = std::make_shared<Prepared>();
            const double value[4] = {1, 2, 3, 4};
            int32_t specSize = 0, initSize = 0, bs = 0;
            const int32_t mode = nearest ? WarpNearest : cubic ? WarpCubic : WarpLinear;
            getSize(s, s, elemOf<T>(), c, WarpInterp(mode), WarpBackward, b.word, &specSize, &initSize);
            p->spec.resize(specSize);
            p->init.resize(initSize + 64);
            auto* sp = reinterpret_cast<WarpSpec*>(p->spec.data());
            if (cubic)
              cubicInit(s, s, elemOf<T>(), c, WarpBackward, ch, 0, 0.75, b.word, value, 0, sp, p->init.data());
            else
              init(s, s, elemOf<T>(), c, WarpBackward, ch, b.word, value, 0, sp);
            bufSize(sp, s, &bs);
            p->buf.resize(bs > 0 ? bs : 64);
            const T* a = reinterpret_cast<const T*>(src());
            T* o = reinterpret_cast<T*>(dst());
            return [=] { fn(a, s.width * px, o, s.width * px, {0, 0}, s, sp, p->buf.data()); };
          },
          [=](size_t bytes) {
            const Size2D s = shape(bytes);
            double c[2][3];
            coeffsOf(m.kind, s.width, s.height, c);
            cv::Mat a(s.height, s.width, type, src(), static_cast<size_t>(s.width) * px);
            cv::Mat o(s.height, s.width, type, dst(), static_cast<size_t>(s.width) * px);
            const cv::Mat M = (cv::Mat_<double>(2, 3) << c[0][0], c[0][1], c[0][2], c[1][0], c[1][1], c[1][2]);
            const int flags =
                (nearest ? cv::INTER_NEAREST : cubic ? cv::INTER_CUBIC : cv::INTER_LINEAR) | cv::WARP_INVERSE_MAP;
            const cv::Scalar value(1, 2, 3, 4);
            const int border = b.cv;
            return [=]() mutable { cv::warpAffine(a, o, M, o.size(), flags, border, value); };
          },
          {size_t{64} * 64 * px, size_t{1920} * 1080 * px});
    }
}

void registerWarpCases() {
  for (const char* interp : {"Nearest", "Linear"}) {
    warpCases<Wyq8u>(interp, "8u", 1);
    warpCases<Wyq8u>(interp, "8u", 3);
    warpCases<Wyq8u>(interp, "8u", 4);
    warpCases<Wyq16u>(interp, "16u", 1);
    warpCases<Wyq16s>(interp, "16s", 1);
    warpCases<Wyq32f>(interp, "32f", 1);
    warpCases<Wyq32f>(interp, "32f", 3);
    warpCases<Wyq64f>(interp, "64f", 1);
  }
  warpCases<Wyq8u>("Cubic", "8u", 1);
  warpCases<Wyq8u>("Cubic", "8u", 3);
  warpCases<Wyq16u>("Cubic", "16u", 1);
  warpCases<Wyq32f>("Cubic", "32f", 1);
}

#else

void registerWarpCases() { skip("WarpAffine", "OpenCV"); }

#endif

}  // namespace

const CaseSource kWarpCases(registerWarpCases);

}  // namespace wyq::bench
