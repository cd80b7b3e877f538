// Forward and quadrangle bilinear warps of nearly degenerate quadrangles (an xy coefficient a rounding
// residue away from a parallel case): the inverse positions of covered pixels can land far outside the
// source, so every type, layout and kind runs with the source against a no-access page at either end, and
// must return without reading past it. Pixels outside the destination region stay as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "support/buffers.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

template <class T>
using FwdFn = StatusCode (*)(const T*, Size2D, int32_t, Rect2D, T*, int32_t, Rect2D, const double[2][4], int32_t,
                             Wyq8u*);
template <class T>
using QuadFn = StatusCode (*)(const T*, Size2D, int32_t, Rect2D, const double[4][2], T*, int32_t, Rect2D,
                              const double[4][2], int32_t, Wyq8u*);
template <class T>
struct Fns;
#define WYQ_FNS_OF(T, W)                                                                                  \
  template <>                                                                                             \
  struct Fns<T> {                                                                                         \
    static constexpr FwdFn<T> kFwd[3] = {wyqiWarpBilinear_##W##_C1R, wyqiWarpBilinear_##W##_C3R,          \
                                         wyqiWarpBilinear_##W##_C4R};                                     \
    static constexpr QuadFn<T> kQuad[3] = {wyqiWarpBilinearQuad_##W##_C1R, wyqiWarpBilinearQuad_##W##_C3R, \
                                           wyqiWarpBilinearQuad_##W##_C4R};                               \
  };
WYQ_FNS_OF(uint8_t, 8u)
WYQ_FNS_OF(uint16_t, 16u)
WYQ_FNS_OF(float, 32f)
#undef WYQ_FNS_OF

// Source size, source region, destination region, coefficients. The first is the reported call's (x's xy
// term 1.3158e-17 in place of 0, as printed); the others are full-precision maps whose forward positions went
// outside for some type, layout and kind (one xy term or linear term a residue, or both).
struct Case {
  Size2D size;
  Rect2D srcRoi, dstRoi;
  double c[2][4];
};
const Case kCases[] = {
    {{31, 19}, {1, 0, 31, 19}, {8, 8, 149, 58},
     {{1.3158e-17, 3.21732, 0, 4.65891}, {0.0135892, -0.167124, 2.59053, 12.5989}}},
    {{18, 34}, {1, 6, 20, 14}, {7, 3, 143, 35},
     {{0, 2.0202326399557897, 1.45134006719014e-15, 73.639049007515965},
      {1.0896694274537615e-10, 2.4480950804386143, -0.6415533880347617, -19.021312692000492}}},
    {{15, 19}, {3, 6, 14, 5}, {5, 10, 74, 75},
     {{0, -2.4037159301378663, 0.1717091806134512, 56.304003859643316},
      {1.1359881158001765e-11, 3.5270788299302156, 1.2432174349900444, -16.880297693393388}}},
    {{43, 32}, {11, 1, 39, 21}, {12, 12, 85, 30},
     {{0, 3.2311147444821513, 1.7031575959953871e-15, 11.639455948782285},
      {-2.3802928930505565e-17, -0.45454506993086197, 1.8322599428229642, 4.3880020257631642}}},
    {{10, 35}, {0, 0, 10, 19}, {3, 6, 62, 9},
     {{1.544180875215421e-19, 3.0875334789347475, -2.3074002460400331e-09, 11.75097984122916},
      {0, 3.9831753542387016, -3.8888592448328563, -21.800127078260061}}},
};

template <class T>
void runAll() {
  for (const Case& k : kCases) {
    const Size2D size = k.size;
    const Rect2D srcRoi = k.srcRoi, dstRoi = k.dstRoi;
    const auto& c = k.c;
    const int DW = dstRoi.x + dstRoi.width + 2, DH = dstRoi.y + dstRoi.height + 2;
    const double x0 = srcRoi.x, y0 = srcRoi.y;
    const double x1 = std::min(srcRoi.x + srcRoi.width, size.width) - 1;
    const double y1 = std::min(srcRoi.y + srcRoi.height, size.height) - 1;
    const double sq[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    double dq[4][2];
    for (int i = 0; i < 4; ++i)
      for (int r = 0; r < 2; ++r)
        dq[i][r] = c[r][0] * sq[i][0] * sq[i][1] + c[r][1] * sq[i][0] + c[r][2] * sq[i][1] + c[r][3];
    for (int layout = 0; layout < 3; ++layout) {
      const int E = layout == 0 ? 1 : layout == 1 ? 3 : 4;
      const int step = size.width * E * int(sizeof(T)), dstStep = DW * E * int(sizeof(T));
      for (const int32_t kind : {1, 2, 4})
        for (const Guard side : {Guard::After, Guard::Before})
          for (const bool quad : {false, true}) {
            const std::string what = std::string(quad ? "quad" : "forward") + " case " +
                                     std::to_string(&k - kCases) + " layout " + std::to_string(layout) + " kind " +
                                     std::to_string(kind) + (side == Guard::After ? " after" : " before");
            GuardedImage<T> src(size.width * E, size.height, step, side);
            for (int y = 0; y < size.height; ++y)
              for (int x = 0; x < size.width * E; ++x) src.row(y)[x] = T((x * 7 + y * 13) & 0xFF);
            int32_t bytes = 0;
            ASSERT_EQ(quad ? wyqiWarpBilinearQuadGetBufferSize(size, srcRoi, sq, dstRoi, dq, kind, &bytes)
                           : wyqiWarpBilinearGetBufferSize(size, srcRoi, dstRoi, 0, c, kind, &bytes),
                      StatusOk)
                << what;
            GuardedBuffer<uint8_t> buf(bytes, Guard::After);
            std::vector<T> dst(size_t(DW) * DH * E, T(77));
            const StatusCode st =
                quad ? Fns<T>::kQuad[layout](src.data(), size, step, srcRoi, sq, dst.data(), dstStep, dstRoi, dq,
                                             kind, buf.data())
                     : Fns<T>::kFwd[layout](src.data(), size, step, srcRoi, dst.data(), dstStep, dstRoi, c, kind,
                                            buf.data());
            EXPECT_EQ(st, StatusOk) << what;
            for (int Y = 0; Y < DH; ++Y)
              for (int X = 0; X < DW; ++X)
                if (X < dstRoi.x || Y < dstRoi.y || X >= dstRoi.x + dstRoi.width || Y >= dstRoi.y + dstRoi.height)
                  for (int ch = 0; ch < E; ++ch) ASSERT_EQ(dst[(size_t(Y) * DW + X) * E + ch], T(77)) << what;
          }
    }
  }
}

TEST(WarpBilinearDegenerate, FarInversePositionsStayInsideTheSource8u) { runAll<uint8_t>(); }
TEST(WarpBilinearDegenerate, FarInversePositionsStayInsideTheSource16u) { runAll<uint16_t>(); }
TEST(WarpBilinearDegenerate, FarInversePositionsStayInsideTheSource32f) { runAll<float>(); }

}  // namespace
