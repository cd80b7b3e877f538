// Work-buffer size of image convolution: the documented sizes, the check order and which failures write 0,
// and sizes past 2^31 - 1 refused rather than wrapped.
#include <gtest/gtest.h>

#include <cstdint>

#include "wyq/wyqimage.h"

namespace {

int64_t up64(int64_t n) { return (n + 63) / 64 * 64; }

// The three 2-D real FFT regions for orders ox, oy, each rounded up to 64.
int64_t fftRegions(int32_t ox, int32_t oy) {
  int32_t s = 0, i = 0, w = 0;
  EXPECT_EQ(wyqiFFTGetSize_R_32f(ox, oy, 2, HintNone, &s, &i, &w), StatusOk);
  return up64(s) + up64(i) + up64(w);
}

// The general filter's spec plus buffer for a one-channel call.
int64_t filterRegions(Size2D k, Size2D roi, ElemType t) {
  int32_t s = 0, b = 0;
  EXPECT_EQ(wyqiFilterBorderGetSize(k, roi, t, Elem32f, 1, &s, &b), StatusOk);
  return int64_t{s} + b;
}

int32_t sizeOf(Size2D a, Size2D b, int32_t type, int32_t ch, AlgType alg) {
  int32_t n = -1;
  EXPECT_EQ(wyqiConvGetBufferSize(a, b, type, ch, alg, &n), StatusOk);
  int32_t m = -1;  // the operands swapped give the same plan
  EXPECT_EQ(wyqiConvGetBufferSize(b, a, type, ch, alg, &m), StatusOk);
  EXPECT_EQ(m, n);
  return n;
}

TEST(ImageConvBufferSize, SizesByPath) {
  struct Case {
    Size2D a, b;
    int32_t type, ch;
    AlgType alg;
    int64_t want;
  } cases[] = {
      {{10, 10}, {12, 12}, Elem32f, 1, AlgAuto, 64},  // full direct: the destination holds the sums
      {{10, 10}, {12, 12}, Elem8u, 1, AlgAuto, 128 + 64},
      {{10, 10}, {12, 12}, Elem8u, 3, AlgAuto, 256 + 64},
      {{10, 10}, {12, 12}, Elem16s, 4, AlgAuto, up64(16 * 21) + 64},
      {{10, 10}, {12, 12}, Elem32f, 1, AlgFFT, fftRegions(5, 5) + 8 * 32 * 32 + 64},
      {{300, 200}, {11, 11}, Elem8u, 1, AlgAuto, fftRegions(6, 6) + 8 * 64 * 64 + 64},
      {{300, 200}, {11, 11}, Elem8u, 4, AlgAuto, fftRegions(6, 6) + 8 * 4 * 64 * 64 + 64},
      {{30, 30}, {15, 15}, Elem32f, 1, ShapeValid, fftRegions(5, 5) + 8192 + 64},
      {{30, 30}, {15, 15}, Elem32f, 3, ShapeValid | AlgFFT, fftRegions(5, 5) + 3 * 8192 + 64},
      {{10, 40}, {1, 20}, Elem32f, 1, ShapeValid | AlgFFT, fftRegions(2, 6) + 8 * 4 * 64 + 64},
      // valid direct, one channel: the 8u integer filter; the general filter for 16s and 32f
      {{10, 10}, {3, 3}, Elem8u, 1, ShapeValid, 4 * (8 + 36) + 64},
      {{10, 10}, {3, 3}, Elem16s, 1, ShapeValid, filterRegions({3, 3}, {8, 8}, Elem16s) + 64 + 12 + 64},
      {{10, 10}, {3, 3}, Elem32f, 1, ShapeValid, filterRegions({3, 3}, {8, 8}, Elem32f) + 64 + 12 + 64},
      // large kernel, small output
      {{28, 28}, {19, 19}, Elem8u, 1, ShapeValid, 64 + 64},
      {{28, 28}, {20, 20}, Elem16s, 1, ShapeValid, 64 + 64},
      {{20, 20}, {15, 15}, Elem32f, 1, ShapeValid, 64 * 6 + filterRegions({15, 15}, {6, 6}, Elem32f) + 60 + 64},
      {{28, 28}, {19, 19}, Elem8u, 3, ShapeValid, up64(12 * 10) + 64},  // sized as the row-kernel route
      {{20, 20}, {15, 15}, Elem32f, 4, ShapeValid, 64},
      {{10, 10}, {3, 3}, Elem16s, 3, ShapeValid, up64(12 * 8) + 64},
      {{5, 5}, {5, 5}, Elem32f, 3, ShapeValid | AlgDirect, 64},  // equal sizes: one position
      // 8u kernels past 33,025 pixels keep their exact sums in 64 bits
      {{300, 300}, {182, 182}, Elem8u, 1, AlgDirect, up64(8 * 481) + 64},
      {{300, 300}, {181, 181}, Elem8u, 1, AlgDirect, up64(4 * 480) + 64},
      // bytes 1 and 3 of the word are not read
      {{300, 200}, {11, 11}, Elem8u, 1, 0x01000100, fftRegions(6, 6) + 8 * 64 * 64 + 64},
  };
  for (const Case& t : cases)
    EXPECT_EQ(sizeOf(t.a, t.b, t.type, t.ch, t.alg), t.want)
        << t.a.width << "x" << t.a.height << " " << t.b.width << "x" << t.b.height << " type " << t.type << " ch "
        << t.ch << " alg " << t.alg;
}

TEST(ImageConvBufferSize, Refusals) {
  EXPECT_EQ(wyqiConvGetBufferSize({1, 1}, {1, 1}, Elem8u, 1, AlgAuto, nullptr), ErrNullPointer);
  struct Case {
    Size2D a, b;
    int32_t type, ch;
    AlgType alg;
    StatusCode want;
    int32_t written;  // -7: left untouched
  } cases[] = {
      {{0, 1}, {1, 1}, Elem8u, 1, AlgAuto, ErrSize, -7},
      {{1, 0}, {1, 1}, Elem8u, 1, AlgAuto, ErrSize, -7},
      {{1, 1}, {-1, 1}, Elem8u, 1, AlgAuto, ErrSize, -7},
      {{1, 1}, {1, 0}, 5, 2, 3, ErrSize, -7},  // sizes before everything else
      {{1, 1}, {1, 1}, 5, 2, 3 | 0x20000, ErrAlgorithm, -7},  // algorithm byte before channels and shape
      {{1, 1}, {1, 1}, 5, 2, ShapeValid, ErrChannels, -7},
      {{1, 1}, {1, 1}, 5, 1, 0x20000, ErrAlgorithm, 0},  // shape before type
      {{1, 1}, {1, 1}, 5, 1, AlgAuto, ErrDataType, 0},
      {{1, 1}, {1, 1}, 19, 4, AlgAuto, ErrDataType, 0},
      {{5, 3}, {3, 5}, Elem8u, 1, ShapeValid, ErrSize, 0},
      {{3, 5}, {5, 3}, Elem32f, 4, ShapeValid, ErrSize, 0},
  };
  for (const Case& t : cases) {
    int32_t n = -7;
    EXPECT_EQ(wyqiConvGetBufferSize(t.a, t.b, t.type, t.ch, t.alg, &n), t.want)
        << t.a.width << "x" << t.a.height << " " << t.b.width << "x" << t.b.height << " alg " << t.alg;
    EXPECT_EQ(n, t.written);
  }
}

TEST(ImageConvBufferSize, OversizedPlans) {
  int32_t fftStatus, s, i, w;
  fftStatus = wyqiFFTGetSize_R_32f(31, 1, 2, HintNone, &s, &i, &w);
  ASSERT_LT(fftStatus, 0);
  int32_t fs = 0, fb = 0;
  const StatusCode filterStatus = wyqiFilterBorderGetSize({30000, 30000}, {30001, 30001}, Elem32f, Elem32f, 1, &fs, &fb);
  ASSERT_LT(filterStatus, 0);
  struct Case {
    Size2D a, b;
    int32_t type, ch;
    AlgType alg;
    StatusCode want;
  } cases[] = {
      // one pass over a 16384 x 8192 plane of four channels: 2^32 bytes of planes
      {{8000, 4000}, {2200, 2200}, Elem32f, 4, AlgAuto, ErrSizeOverflow},
      {{8000, 4000}, {2200, 2200}, Elem8u, 1, AlgAuto, StatusOk},  // 2^30 bytes: still fits
      // a full-shape destination wider than 2^31 - 1
      {{0x7FFFFFFF, 1}, {2, 1}, Elem32f, 1, AlgDirect, ErrSizeOverflow},
      // the row accumulator of a four-channel destination 2^27 wide
      {{1 << 27, 1}, {1, 1}, Elem16s, 4, AlgDirect, ErrSizeOverflow},
      {{(1 << 27) - 16, 1}, {1, 1}, Elem16s, 4, AlgDirect, StatusOk},
      // a plane past order 30: the FFT size query's status
      {{1 << 30, 1}, {1 << 30, 1}, Elem32f, 1, AlgFFT, fftStatus},
      // the general filter's size query failing: its status
      {{60000, 60000}, {30000, 30000}, Elem32f, 1, ShapeValid | AlgDirect, filterStatus},
  };
  for (const Case& t : cases) {
    int32_t n = -7;
    EXPECT_EQ(wyqiConvGetBufferSize(t.a, t.b, t.type, t.ch, t.alg, &n), t.want)
        << t.a.width << "x" << t.a.height << " " << t.b.width << "x" << t.b.height << " ch " << t.ch;
    if (t.want != StatusOk) EXPECT_EQ(n, 0);
    else EXPECT_GT(n, 0);
  }
}

}  // namespace
