// Transform queries and warp initialisation. The queries per call against OpenCV: the rotation about a
// centre (wyqiGetRotateShift then wyqiGetRotateTransform) against cv::getRotationMatrix2D_ (its Matx form,
// which allocates nothing), the rectangle-onto-parallelogram transform against cv::getAffineTransform of
// three of its corners, and the rectangle-onto-quadrangle perspective transform against
// cv::getPerspectiveTransform of its four corners. A query case's size is the bytes of the coefficients.
//
// The initialisations have no rival (OpenCV prepares nothing): each is registered beside one linear 8u C1
// warp of the same destination (1920 x 1080 or 64 x 64, a rotation by 30 degrees about the centre, the
// constant border), so the ratio column reads as the warp's time over the initialisation's. A case's size
// is the destination's pixels.
#include <cmath>
#include <cstring>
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

// The source rectangle and the quadrangles the queries map it onto: a parallelogram (a rotation with a
// shear) and a general convex quadrangle.
constexpr Rect2D kRect{3, 2, 640, 480};
const double kParallelogram[4][2] = {{10, 20}, {600, 130}, {650, 560}, {60, 450}};
const double kQuadrangle[4][2] = {{10, 20}, {600, 80}, {640, 560}, {30, 430}};

#ifdef WYQ_HAVE_OPENCV4

// The start-up check of a query: both sides' coefficients in the first destination slot (the timed runs keep
// wyq's in a buffer of the case's and the rival's in its own matrix, as a caller would).
double* checkResults(size_t bytes) {
  return forCheck(bytes) ? reinterpret_cast<double*>(dst()) : nullptr;
}
double* resultsAt(size_t bytes, double* timed) {
  double* o = checkResults(bytes);
  return o ? o : timed;
}
// Both sides compute the same real coefficients by other sequences of double roundings (OpenCV's by an LU
// solve of the corners' system, wyq's in closed form): allowed 16 units in the last place of the largest
// coefficient, which is below 2^9 for the rotation (its shifts, one unit 2^-44) and below 2^5 for the others
// (one unit 2^-48; the perspective map's over its last coefficient).
Verify queryCheck(double largest) { return differentOn<double>(16 * largest * 0x1p-53); }
// A perspective transform is defined up to a factor: wyq's composes the rectangle's unit square with the
// square-onto-quadrangle map and leaves the last coefficient where that puts it, OpenCV's sets it to 1. The
// check compares the maps, each side's nine coefficients over its own last one.
void toUnitScale(double* c) {
  const double s = c[8];
  for (int i = 0; i < 9; ++i) c[i] /= s;
}

void queryCases() {
  const auto rotT = wyqFunction<decltype(&wyqiGetRotateTransform)>("wyqiGetRotateTransform");
  const auto rotS = wyqFunction<decltype(&wyqiGetRotateShift)>("wyqiGetRotateShift");
  const auto affine = wyqFunction<decltype(&wyqiGetAffineTransform)>("wyqiGetAffineTransform");
  const auto persp = wyqFunction<decltype(&wyqiGetPerspectiveTransform)>("wyqiGetPerspectiveTransform");
  auto out = std::make_shared<std::vector<double>>(16);
  if (rotT && rotS)
    registerPair(
        "GetRotateTransform_Shift", "opencv",
        [=](size_t bytes) {
          double* o = resultsAt(bytes, out->data());
          return [=] {
            double xs, ys;
            rotS(959.5, 539.5, 30.0, &xs, &ys);
            rotT(30.0, xs, ys, reinterpret_cast<double(*)[3]>(o));
          };
        },
        [=](size_t bytes) {
          double* o = checkResults(bytes);
          return [=] {
            const cv::Matx23d m = cv::getRotationMatrix2D_(cv::Point2f(959.5f, 539.5f), 30.0, 1.0);
            benchmark::DoNotOptimize(m);
            if (o) std::memcpy(o, m.val, sizeof m.val);
          };
        },
        queryCheck(0x1p9), Sizes{48});
  // OpenCV's points are the corners (x0, y0), (x1, y0), (x1, y1) (and (x0, y1)) of the rectangle.
  auto corners = [](cv::Point2f* s, cv::Point2f* d, const double q[4][2]) {
    const float x0 = kRect.x, y0 = kRect.y, x1 = kRect.x + kRect.width - 1, y1 = kRect.y + kRect.height - 1;
    s[0] = {x0, y0}, s[1] = {x1, y0}, s[2] = {x1, y1}, s[3] = {x0, y1};
    for (int i = 0; i < 4; ++i) d[i] = {static_cast<float>(q[i][0]), static_cast<float>(q[i][1])};
  };
  if (affine)
    registerPair(
        "GetAffineTransform", "opencv",
        [=](size_t bytes) {
          double* o = resultsAt(bytes, out->data());
          return [=] { affine(kRect, kParallelogram, reinterpret_cast<double(*)[3]>(o)); };
        },
        [=](size_t bytes) {
          auto pts = std::make_shared<std::vector<cv::Point2f>>(8);
          corners(pts->data(), pts->data() + 4, kParallelogram);
          double* o = checkResults(bytes);
          return [=] {
            cv::Mat m = cv::getAffineTransform(pts->data(), pts->data() + 4);
            benchmark::DoNotOptimize(m.data);
            if (o) std::memcpy(o, m.data, 6 * sizeof(double));
          };
        },
        queryCheck(0x1p5), Sizes{48});
  if (persp)
    registerPair(
        "GetPerspectiveTransform", "opencv",
        [=](size_t bytes) {
          double* o = resultsAt(bytes, out->data());
          const bool checked = checkResults(bytes);
          return [=] {
            persp(kRect, kQuadrangle, reinterpret_cast<double(*)[3]>(o));
            if (checked) toUnitScale(o);
          };
        },
        [=](size_t bytes) {
          auto pts = std::make_shared<std::vector<cv::Point2f>>(8);
          corners(pts->data(), pts->data() + 4, kQuadrangle);
          double* o = checkResults(bytes);
          return [=] {
            cv::Mat m = cv::getPerspectiveTransform(pts->data(), pts->data() + 4);
            benchmark::DoNotOptimize(m.data);
            if (o) std::memcpy(o, m.data, 9 * sizeof(double)), toUnitScale(o);
          };
        },
        queryCheck(0x1p5), Sizes{72});
}

#else

void queryCases() { skip("transform queries", "OpenCV (pkg-config opencv4) was not found at configure time"); }

#endif

// Destination-to-source coefficients of the rotation by 30 degrees about the centre of a w x h image.
void rotation(int w, int h, double c[2][3]) {
  const double a = 30 * M_PI / 180, cs = std::cos(a), sn = std::sin(a), cx = (w - 1) / 2.0, cy = (h - 1) / 2.0;
  c[0][0] = cs, c[0][1] = -sn, c[0][2] = cx - cs * cx + sn * cy;
  c[1][0] = sn, c[1][1] = cs, c[1][2] = cy - sn * cx - cs * cy;
}
Size2D shapeOfPixels(size_t pixels) { return pixels == size_t{64} * 64 ? Size2D{64, 64} : Size2D{1920, 1080}; }

// The quadrangle warps take a constant border only with every side bit set.
constexpr BorderWord kQuadBorder = static_cast<BorderWord>(0xF0 | BorderConst);

struct Block {
  std::vector<uint8_t> spec, init, buf;
};

void initCases() {
  const auto getSize = wyqFunction<decltype(&wyqiWarpAffineGetSize)>("wyqiWarpAffineGetSize");
  const auto bufSize = wyqFunction<decltype(&wyqiWarpGetBufferSize)>("wyqiWarpGetBufferSize");
  const auto nearest = wyqFunction<decltype(&wyqiWarpAffineNearestInit)>("wyqiWarpAffineNearestInit");
  const auto linear = wyqFunction<decltype(&wyqiWarpAffineLinearInit)>("wyqiWarpAffineLinearInit");
  const auto cubic = wyqFunction<decltype(&wyqiWarpAffineCubicInit)>("wyqiWarpAffineCubicInit");
  const auto quadSize = wyqFunction<decltype(&wyqiWarpQuadGetSize)>("wyqiWarpQuadGetSize");
  const auto quadLinear = wyqFunction<decltype(&wyqiWarpQuadLinearInit)>("wyqiWarpQuadLinearInit");
  const auto warp = wyqFunction<decltype(&wyqiWarpAffineLinear_8u_C1R)>("wyqiWarpAffineLinear_8u_C1R");
  if (!getSize || !bufSize || !nearest || !linear || !cubic || !quadSize || !quadLinear || !warp) return;
  const double value[4] = {1, 2, 3, 4};
  // The warp every initialisation is set beside.
  auto oneWarp = [=](size_t pixels) {
    const Size2D s = shapeOfPixels(pixels);
    double c[2][3];
    rotation(s.width, s.height, c);
    auto b = std::make_shared<Block>();
    int32_t specSize = 0, initSize = 0, bs = 0;
    getSize(s, s, Elem8u, c, WarpLinear, WarpBackward, BorderConst, &specSize, &initSize);
    b->spec.resize(specSize);
    auto* sp = reinterpret_cast<WarpSpec*>(b->spec.data());
    linear(s, s, Elem8u, c, WarpBackward, 1, BorderConst, value, 0, sp);
    bufSize(sp, s, &bs);
    b->buf.resize(bs > 0 ? bs : 64);
    const Wyq8u* a = src();
    Wyq8u* o = dst();
    return [=] { warp(a, s.width, o, s.width, {0, 0}, s, sp, b->buf.data()); };
  };
  struct Init {
    const char* name;
    WarpInterp interp;
    ElemType type;
    bool quad;
  };
  const Init inits[] = {{"WarpAffineNearestInit_8u", WarpNearest, Elem8u, false},
                        {"WarpAffineLinearInit_8u", WarpLinear, Elem8u, false},
                        {"WarpAffineLinearInit_32f", WarpLinear, Elem32f, false},
                        {"WarpAffineCubicInit_32f", WarpCubic, Elem32f, false},
                        {"WarpQuadLinearInit_8u", WarpLinear, Elem8u, true}};
  // Unchecked: the other side is a warp, a different function timed as the initialisation's yardstick; the
  // spec one writes and the image the other writes have nothing to compare.
  for (const Init& in : inits) {
    pair(
        in.name, "warp_linear_8u",
        [=](size_t pixels) {
          const Size2D s = shapeOfPixels(pixels);
          double c[2][3];
          rotation(s.width, s.height, c);
          const double sq[4][2] = {{0, 0}, {s.width - 1.0, 0}, {s.width - 1.0, s.height - 1.0}, {0, s.height - 1.0}};
          const double q[4][2] = {{3, 2}, {s.width - 5.0, 6}, {s.width - 1.0, s.height - 9.0}, {1, s.height - 3.0}};
          auto b = std::make_shared<Block>();
          int32_t specSize = 0, initSize = 0;
          const StatusCode sizeStatus =
              in.quad ? quadSize(s, sq, s, q, 1, in.type, in.interp, kQuadBorder, &specSize, &initSize)
                      : getSize(s, s, in.type, c, in.interp, WarpBackward, BorderConst, &specSize, &initSize);
          if (sizeStatus != StatusOk) skip(in.name, "size query status " + std::to_string(sizeStatus));
          b->spec.resize(specSize);
          b->init.resize(initSize > 0 ? initSize : 64);
          auto* sp = reinterpret_cast<WarpSpec*>(b->spec.data());
          const Init i = in;
          auto run = [=] {
            if (i.quad) return quadLinear(s, sq, s, q, 1, i.type, 1, kQuadBorder, value, 0, sp);
            if (i.interp == WarpNearest) return nearest(s, s, i.type, c, WarpBackward, 1, BorderConst, value, 0, sp);
            if (i.interp == WarpLinear) return linear(s, s, i.type, c, WarpBackward, 1, BorderConst, value, 0, sp);
            return cubic(s, s, i.type, c, WarpBackward, 1, 0.0, 0.5, BorderConst, value, 0, sp, b->init.data());
          };
          const StatusCode st = run();
          if (st != StatusOk) skip(i.name, "status " + std::to_string(st));
          return [=] { run(); };
        },
        oneWarp, {size_t{64} * 64, size_t{1920} * 1080});
  }
}

void registerWarpQueryCases() {
  queryCases();
  initCases();
}
const CaseSource kWarpQueryCases(registerWarpQueryCases);

}  // namespace

}  // namespace wyq::bench
