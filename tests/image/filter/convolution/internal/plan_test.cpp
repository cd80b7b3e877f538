// Path choice, operand roles, destination, FFT plane and tile sizes of the convolution planning.
#include <gtest/gtest.h>

#include "image/filter/convolution/convolution.h"

using namespace wyq::WYQ_CODE::image::filter::convolution;

namespace {

constexpr AlgType kValid = ShapeValid;

struct PlanCase {
  Size2D a, b;
  ElemType type;
  AlgType alg;
  bool swapped;
  int32_t dw, dh, path, fw, fh, tw, th;  // FFT fields 0 where the path sets none
};

TEST(ConvPlan, PathsAndPlanes) {
  const PlanCase cases[] = {
      // destination area above the 8u limit and a kernel of 121 pixels: tiled, doubled once below order 8
      {{300, 200}, {11, 11}, Elem8u, AlgAuto, false, 310, 210, PathFullFFT, 64, 64, 54, 54},
      {{11, 11}, {300, 200}, Elem8u, AlgAuto, true, 310, 210, PathFullFFT, 64, 64, 54, 54},
      {{300, 200}, {10, 12}, Elem8u, AlgAuto, false, 309, 211, PathFullDirect, 0, 0, 0, 0},  // 120 pixels
      {{300, 200}, {11, 11}, Elem8u, AlgDirect, false, 310, 210, PathFullDirect, 0, 0, 0, 0},
      // the wider source is the image operand, heights play no part
      {{10, 10}, {12, 12}, Elem32f, AlgAuto, true, 21, 21, PathFullDirect, 0, 0, 0, 0},
      {{10, 10}, {12, 12}, Elem32f, AlgFFT, true, 21, 21, PathFullFFT, 32, 32, 21, 21},  // one pass
      {{1, 5}, {3, 2}, Elem16s, AlgAuto, true, 3, 6, PathFullDirect, 0, 0, 0, 0},
      {{4, 1}, {4, 9}, Elem16s, AlgAuto, false, 7, 9, PathFullDirect, 0, 0, 0, 0},  // equal widths: first
      // full-area limits (kernel 11 x 11): direct at the limit, FFT one pixel column above it
      {{58, 62}, {11, 11}, Elem8u, AlgAuto, false, 68, 72, PathFullDirect, 0, 0, 0, 0},
      {{59, 62}, {11, 11}, Elem8u, AlgAuto, false, 69, 72, PathFullFFT, 64, 64, 54, 54},
      {{46, 69}, {11, 11}, Elem16s, AlgAuto, false, 56, 79, PathFullDirect, 0, 0, 0, 0},
      {{47, 69}, {11, 11}, Elem16s, AlgAuto, false, 57, 79, PathFullFFT, 64, 64, 54, 54},
      {{30, 64}, {11, 11}, Elem32f, AlgAuto, false, 40, 74, PathFullDirect, 0, 0, 0, 0},
      {{31, 64}, {11, 11}, Elem32f, AlgAuto, false, 41, 74, PathFullFFT, 64, 64, 54, 54},
      // valid shape: the second source is the image when the first is narrower or lower
      {{30, 30}, {15, 15}, Elem32f, kValid, false, 16, 16, PathValidFFT, 32, 32, 18, 18},
      {{15, 15}, {30, 30}, Elem32f, kValid, true, 16, 16, PathValidFFT, 32, 32, 18, 18},
      {{20, 20}, {15, 15}, Elem32f, kValid, false, 6, 6, PathValidLast, 0, 0, 0, 0},
      {{20, 20}, {15, 15}, Elem32f, kValid | AlgDirect, false, 6, 6, PathValidFirst, 0, 0, 0, 0},
      {{20, 20}, {14, 16}, Elem32f, kValid, false, 7, 5, PathValidFirst, 0, 0, 0, 0},  // 224 pixels
      {{20, 20}, {3, 3}, Elem32f, kValid | AlgFFT, false, 18, 18, PathValidFFT, 16, 16, 14, 14},
      {{29, 29}, {19, 19}, Elem8u, kValid, false, 11, 11, PathValidFFT, 64, 64, 46, 46},
      {{28, 28}, {19, 19}, Elem8u, kValid, false, 10, 10, PathValidLast, 0, 0, 0, 0},
      {{28, 28}, {20, 20}, Elem16s, kValid, false, 9, 9, PathValidLast, 0, 0, 0, 0},
      {{32, 32}, {20, 20}, Elem16s, kValid, false, 13, 13, PathValidFFT, 64, 64, 45, 45},
      {{4, 4}, {4, 4}, Elem8u, kValid, false, 1, 1, PathValidFirst, 0, 0, 0, 0},
      // a kernel one pixel wide: P(2) = 2, doubled once where the destination is wider than 2
      {{10, 40}, {1, 20}, Elem32f, kValid | AlgFFT, false, 10, 21, PathValidFFT, 4, 64, 4, 45},
      {{2, 40}, {1, 20}, Elem32f, kValid | AlgFFT, false, 2, 21, PathValidFFT, 2, 64, 2, 45},
      // orders of 8 or more are never doubled
      {{1000, 300}, {128, 128}, Elem32f, AlgFFT, false, 1127, 427, PathFullFFT, 256, 256, 129, 129},
  };
  for (const PlanCase& t : cases) {
    const AlgType alg = t.alg;
    const ElemType type = t.type;
    ConvContext c;
    bool swapped = !t.swapped;
    int32_t total = 0;
    SCOPED_TRACE(testing::Message() << t.a.width << "x" << t.a.height << " " << t.b.width << "x" << t.b.height
                                    << " type " << type << " alg " << alg);
    ASSERT_EQ(convPlan(t.a, t.b, type, 1, alg, &c, &swapped, &total), StatusOk);
    EXPECT_EQ(swapped, t.swapped);
    const Size2D img = t.swapped ? t.b : t.a, ker = t.swapped ? t.a : t.b;
    EXPECT_EQ(c.imageWidth, img.width);
    EXPECT_EQ(c.imageHeight, img.height);
    EXPECT_EQ(c.kernelWidth, ker.width);
    EXPECT_EQ(c.kernelHeight, ker.height);
    EXPECT_EQ(c.dstWidth, t.dw);
    EXPECT_EQ(c.dstHeight, t.dh);
    EXPECT_EQ(c.path, t.path);
    EXPECT_EQ(c.fftWidth, t.fw);
    EXPECT_EQ(c.fftHeight, t.fh);
    EXPECT_EQ(c.tileWidth, t.tw);
    EXPECT_EQ(c.tileHeight, t.th);
    if (t.fw) {
      EXPECT_EQ(1 << c.fftOrderX, t.fw);
      EXPECT_EQ(1 << c.fftOrderY, t.fh);
    }
    EXPECT_EQ(total, c.fftSpecSize + c.fftInitSize + c.fftWorkSize + c.auxSize + 64);
  }
}

TEST(ConvPlan, AccumulatorWidth) {
  ConvContext c;
  bool swapped;
  int32_t total;
  // 255 * 255 * 33025 < 2^31 <= 255 * 255 * 33026
  ASSERT_EQ(convPlan({300, 300}, {181, 181}, Elem8u, 3, AlgDirect, &c, &swapped, &total), StatusOk);
  EXPECT_EQ(c.accBytes, 4);
  EXPECT_EQ(c.auxSize, (4 * 3 * 480 + 63) / 64 * 64);
  ASSERT_EQ(convPlan({300, 300}, {182, 182}, Elem8u, 3, AlgDirect, &c, &swapped, &total), StatusOk);
  EXPECT_EQ(c.accBytes, 8);
  EXPECT_EQ(c.auxSize, (8 * 3 * 481 + 63) / 64 * 64);
  ASSERT_EQ(convPlan({300, 300}, {182, 182}, Elem16s, 3, AlgDirect, &c, &swapped, &total), StatusOk);
  EXPECT_EQ(c.accBytes, 4);  // single-precision accumulators
}

}  // namespace
