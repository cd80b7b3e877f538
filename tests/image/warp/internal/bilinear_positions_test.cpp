// The bilinear warps' position runs: the vector pass against the scalar pass, bit for bit, for both maps
// (forward, and on through the quadrangle coefficients), the four inverse cases and both root signs, every
// run length 1 … 131 and every rounding mode with and without flush-to-zero. The runs cross P² − Q = 0
// (the clamped root), P = 0 (infinite and NaN quotients) and positions whose float conversion is a tie.
// The same for the backward warp's row positions.
#include <gtest/gtest.h>

#include <xmmintrin.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "image/warp/bilinear.h"

namespace {

namespace wp = wyq::WYQ_CODE::image::warp;

struct Run {
  const char* name;
  double p, pA, q, qA, r, rA, slope, shift;
};

template <bool kMap>
void runsAgree(uint32_t mxcsr) {
  // P from −3 through 0: P² − Q changes sign inside the run; P hits 0 exactly at k = 48 in "through zero".
  const Run runs[] = {{"root sign change", -3.0, 0.0625, 2.25, 0.01, 1.5, -0.03125, 0.75, 10.0},
                      {"through zero", -1.5, 0.03125, 0.0, 0.0, 7.0, 0.25, -1.25, 0.5},
                      {"float ties", 1.0 + 0x1p-24, 0x1p-23, 3.0, 0x1p-22, 2.0 + 0x1p-23, 0x1p-21, 1.0, 0.0},
                      {"wide", 1e6, -12345.678, -4e11, 3.1e7, -2e5, 777.125, 1e-3, -64.0}};
  const double b[8] = {0.015625, 30.5, -2.25, 4.0, -0.5, 1.75, 60.0, -3.0};
  const uint32_t saved = _mm_getcsr();
  for (const Run& run : runs)
    for (int32_t inverseCase = 0; inverseCase <= 3; ++inverseCase)
      for (int32_t rootSign = 0; rootSign <= 1; ++rootSign)
        for (int32_t count = 1; count <= 2 * 64 + 3; ++count) {
          std::vector<float> got(2 * count + 1, 1.5f), want(2 * count + 1, 1.5f);
          _mm_setcsr((saved & ~0xE040u) | mxcsr);
          wp::warpRun<kMap>(got.data(), count, run.r, run.rA, run.q, run.qA, run.p, run.pA, run.slope, run.shift,
                            inverseCase, rootSign, b);
          wp::warpRunScalar<kMap>(want.data(), count, 0, run.r, run.rA, run.q, run.qA, run.p, run.pA, run.slope,
                                  run.shift, inverseCase, rootSign, b);
          _mm_setcsr(saved);
          ASSERT_EQ(std::memcmp(got.data(), want.data(), got.size() * sizeof(float)), 0)
              << run.name << " map " << kMap << " case " << inverseCase << " root sign " << rootSign << " count "
              << count << " MXCSR " << std::hex << mxcsr;
        }
}

TEST(BilinearPositions, VectorEqualsScalar) {
  // Round to nearest (the vector pass), down, up, toward zero; then nearest with flush-to-zero and with
  // denormals-are-zero (the scalar pass in those states, so the same bits trivially, but the gate is tested).
  for (uint32_t mxcsr : {0x0000u, 0x2000u, 0x4000u, 0x6000u, 0x8000u, 0x0040u}) {
    runsAgree<false>(mxcsr);
    runsAgree<true>(mxcsr);
  }
}

TEST(BilinearPositions, BackwardRowsVectorEqualScalar) {
  struct Row {
    double s0, a;
  } rows[] = {{-3.25, 0.0625}, {1.0 + 0x1p-24, 0x1p-23}, {1919.7, -1.0000001}, {1e-300, 1e-310}, {5e8, 0.3}};
  const uint32_t saved = _mm_getcsr();
  for (uint32_t mxcsr : {0x0000u, 0x2000u, 0x4000u, 0x6000u, 0x8000u, 0x0040u})
    for (const Row& r : rows)
      for (int32_t n = 1; n <= 2 * 64 + 3; ++n) {
        std::vector<float> got(n + 1, 1.5f), want(n + 1, 1.5f);
        _mm_setcsr((saved & ~0xE040u) | mxcsr);
        wp::rowPositions(r.s0, r.a, n, got.data());
        wp::rowPositionsScalar(r.s0, r.a, n, want.data());
        _mm_setcsr(saved);
        ASSERT_EQ(std::memcmp(got.data(), want.data(), got.size() * sizeof(float)), 0)
            << "s0 " << r.s0 << " a " << r.a << " n " << n << " MXCSR " << std::hex << mxcsr;
      }
}

}  // namespace
