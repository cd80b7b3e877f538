// Forward and quadrangle bilinear warps of nearly degenerate quadrangles (an xy coefficient a rounding
// residue away from a parallel case): the inverse positions of covered pixels can land far outside the
// source, so every type, layout and kind runs with the source against a no-access page at either end, and
// must return without reading past it. Pixels outside the destination region stay as they were.
#include <gtest/gtest.h>

#include <cstdint>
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

// The first the reported map (x's xy term 1.3158e-17 in place of 0); the others move the residue's sign or
// put it on the y map.
const double kMaps[][2][4] = {
    {{1.3158e-17, 3.21732, 0, 4.65891}, {0.0135892, -0.167124, 2.59053, 12.5989}},
    {{-1.3158e-17, 3.21732, 0, 4.65891}, {0.0135892, -0.167124, 2.59053, 12.5989}},
    {{0.0135892, 2.59053, -0.167124, 12.5989}, {1.3158e-17, 0, 3.21732, 4.65891}},
    {{0.0135892, 2.59053, -0.167124, 12.5989}, {-2.7e-17, 0, 3.21732, 4.65891}},
};

template <class T>
void runAll() {
  const Size2D size = {31, 19};
  const Rect2D srcRoi = {1, 0, 31, 19}, dstRoi = {8, 8, 149, 58};
  const int DW = 160, DH = 70;
  const double x0 = 1, y0 = 0, x1 = 30, y1 = 18;
  const double sq[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  for (const auto& c : kMaps) {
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
            const std::string what = std::string(quad ? "quad" : "forward") + " map " +
                                     std::to_string(&c - kMaps) + " layout " + std::to_string(layout) + " kind " +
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
