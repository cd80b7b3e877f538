// The plain Sobel filters: the magnitude of the Sobel gradient vector for every type pair, mask, norm and
// border kind (equal to the gradient function's magnitude, which gradient_test checks against its
// reference), the worked 8u16s values, their own checks in order, the gradient function's codes passed on,
// mirror refused, and the query's checks before its size.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/buffers.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

// Checks the plain Sobel filters against the library's own gradient function and against values
// worked by hand. The helper runs both functions over one random frame with the same work buffer
// and compares their rows byte by byte, so even a float result has to match in its last bit. The
// buffer query comes before both calls because its size makes the buffer they share. The remaining
// tests pass arguments with several faults at once, to see which check answers first.
template <class S, class D>
void agrees(StatusCode (*plain)(const S*, int32_t, D*, int32_t, Size2D, MaskCode, NormFlag, BorderWord, S, Wyq8u*),
            StatusCode (*grad)(const S*, int32_t, D*, int32_t, D*, int32_t, D*, int32_t, Wyq32f*, int32_t, Size2D,
                               MaskCode, NormFlag, BorderWord, S, Wyq8u*),
            ElemType st, ElemType dt) {
  const int W = 23, H = 12;
  std::vector<S> src(W * H);
  fillRandom(src.data(), src.size(), 3);
  for (MaskCode mask : {33, 55})
    for (NormFlag norm : {NormL1, NormL2})
      for (BorderWord border : {0x01, 0x06, 0x56, 0xA1}) {
        int32_t size = 0;
        ASSERT_EQ(wyqiFilterSobelGetBufferSize({W, H}, mask, norm, st, dt, 1, &size), StatusOk);
        GuardedBuffer<Wyq8u> buf(size, Guard::After);
        SentinelImage<D> got(W, H), want(W, H);
        // The frame has two rows and columns of margin, what a 5x5 mask reads where a side bit promises memory.
        const S* roi = src.data() + 2 * W + 2;
        // The region is the frame less its margins, 19 x 8 out of 23 x 12, while the steps stay
        // those of the whole frame.
        const Size2D r{W - 4, H - 4};
        ASSERT_EQ(plain(roi, W * sizeof(S), got.data(), got.step(), r, mask, norm, border, S(7), buf.data()), StatusOk);
        // The other three outputs are null with step 0, so the gradient function writes the
        // magnitude alone. Source, border and the constant S(7) must equal those of the call
        // above, or the rows could differ for a reason other than the filter.
        ASSERT_EQ(grad(roi, W * sizeof(S), nullptr, 0, nullptr, 0, want.data(), want.step(), nullptr, 0, r, mask, norm,
                       border, S(7), buf.data()),
                  StatusOk);
        ASSERT_TRUE(got.intact());
        for (int y = 0; y < r.height; ++y)
          ASSERT_EQ(memcmp(got.row(y), want.row(y), r.width * sizeof(D)), 0) << mask << " " << norm << " " << border;
      }
}

TEST(FilterSobel, MagnitudeOfTheGradient) {
  agrees(wyqiFilterSobel_8u16s_C1R, wyqiGradientVectorSobel_8u16s_C1R, Elem8u, Elem16s);
  agrees(wyqiFilterSobel_16s32f_C1R, wyqiGradientVectorSobel_16s32f_C1R, Elem16s, Elem32f);
  agrees(wyqiFilterSobel_16u32f_C1R, wyqiGradientVectorSobel_16u32f_C1R, Elem16u, Elem32f);
  agrees(wyqiFilterSobel_32f_C1R, wyqiGradientVectorSobel_32f_C1R, Elem32f, Elem32f);
}

TEST(FilterSobel, WorkedValues) {
  // (1 2 3; 4 5 6; 7 8 9): L1 32, L2 25.
  const Wyq8u win[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  Wyq8u buf[64];
  Wyq16s m = 0;
  // Across, (3 - 1) + 2(6 - 4) + (9 - 7) = 8; down, (7 + 16 + 9) - (1 + 4 + 3) = 24. L1 gives 8 +
  // 24 = 32 and L2 gives sqrt(640) = 25.3, stored as 25. Border 0xF0 marks all four sides as
  // memory, so the centre pixel reads its real neighbours.
  EXPECT_EQ(wyqiFilterSobel_8u16s_C1R(win + 4, 3, &m, 2, {1, 1}, 33, NormL1, 0xF0, 0, buf), StatusOk);
  EXPECT_EQ(m, 32);
  EXPECT_EQ(wyqiFilterSobel_8u16s_C1R(win + 4, 3, &m, 2, {1, 1}, 33, NormL2, 0xF0, 0, buf), StatusOk);
  EXPECT_EQ(m, 25);
}

TEST(FilterSobel, Checks) {
  Wyq32f src[64] = {}, dst[64];
  Wyq8u buf[1024];
  struct Case {
    bool nullSrc, nullDst, nullBuf;
    Size2D roi;
    int srcStep, dstStep;
    MaskCode mask;
    NormFlag norm;
    BorderWord border;
    StatusCode want;
  };
  // The early rows keep the later faults in place, so the code returned shows which check ran
  // first. Step 18 fails as no multiple of a float's 4 bytes. Border -15 ends in the bits 0xF1, so
  // it is the bits above the low byte that get it refused. Step -16 is a multiple of 4, passes the
  // alignment check and fails as a step.
  const Case cases[] = {
      {false, false, true, {0, 4}, 3, 3, 44, 1, 0x300, ErrNullPointer},
      {false, true, false, {0, 4}, 3, 3, 44, 1, 0x300, ErrNullPointer},
      {false, false, false, {0, 4}, 3, 3, 44, 1, 0x300, ErrSize},
      {false, false, false, {4, 4}, 18, 16, 44, 1, 0x300, ErrStepAlign},
      {false, false, false, {4, 4}, 16, 16, 44, 1, 0x300, ErrMaskSize},
      {false, false, false, {4, 4}, 16, 16, 33, 1, 0x300, ErrBadArgument},
      {false, false, false, {4, 4}, 16, 16, 33, 2, 0x300, ErrBorder},
      {false, false, false, {4, 4}, 16, 16, 33, 2, 0x03, ErrBorder},
      {false, false, false, {4, 4}, 16, 16, 33, 2, -15, ErrBorder},
      {false, false, false, {4, 4}, -16, 16, 33, 2, 0x01, ErrStep},
      {false, false, false, {4, 4}, 16, 0, 33, 2, 0x01, ErrStep},
      {false, false, false, {4, 4}, 16, 16, 55, 4, 0x16, StatusOk},
  };
  for (const Case& c : cases)
    EXPECT_EQ(wyqiFilterSobel_32f_C1R(c.nullSrc ? nullptr : src, c.srcStep, c.nullDst ? nullptr : dst, c.dstStep, c.roi,
                                      c.mask, c.norm, c.border, 0, c.nullBuf ? nullptr : buf),
              c.want)
        << c.border;
  Wyq8u s8[16] = {};
  Wyq16s d16[16];
  // Alignment goes by each image's own sample: 3 is a fine step for the 8u source but not for the
  // 16s destination, where 2 passes.
  EXPECT_EQ(wyqiFilterSobel_8u16s_C1R(s8, 3, d16, 3, {1, 1}, 33, 2, 1, 0, buf), ErrStepAlign);
  EXPECT_EQ(wyqiFilterSobel_8u16s_C1R(s8, 3, d16, 2, {1, 1}, 33, 2, 1, 0, buf), StatusOk);
}

TEST(FilterSobel, BufferSize) {
  int32_t n = -1, g = -2;
  // The null size pointer stays in place through the first six calls, so mask, norm, type pair and
  // channel count are all seen to be checked before it. The region's size comes last, after the
  // pointer.
  EXPECT_EQ(wyqiFilterSobelGetBufferSize({0, 0}, 44, 2, Elem8u, Elem16s, 1, nullptr), ErrMaskSize);
  EXPECT_EQ(wyqiFilterSobelGetBufferSize({5, 5}, 33, 1, Elem8u, Elem16s, 1, nullptr), ErrBadArgument);
  EXPECT_EQ(wyqiFilterSobelGetBufferSize({5, 5}, 33, 2, Elem8u, Elem32f, 1, nullptr), ErrDataType);
  EXPECT_EQ(wyqiFilterSobelGetBufferSize({5, 5}, 33, 2, Elem32f, Elem16s, 1, nullptr), ErrDataType);
  EXPECT_EQ(wyqiFilterSobelGetBufferSize({5, 5}, 33, 2, Elem16u, Elem32f, 3, nullptr), ErrChannels);
  EXPECT_EQ(wyqiFilterSobelGetBufferSize({5, 5}, 33, 2, Elem16u, Elem32f, 1, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiFilterSobelGetBufferSize({0, 5}, 33, 2, Elem16u, Elem32f, 1, &n), ErrSize);
  // The two queries must agree because a caller may size one buffer for either function. The
  // different starting values, -1 and -2, keep the comparison from passing if neither is written.
  EXPECT_EQ(wyqiFilterSobelGetBufferSize({640, 480}, 55, 4, Elem16s, Elem32f, 1, &n), StatusOk);
  EXPECT_EQ(wyqiGradientVectorGetBufferSize({640, 480}, 55, Elem16s, 1, &g), StatusOk);
  EXPECT_EQ(n, g);
}

}  // namespace
