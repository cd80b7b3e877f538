// The warp spec queries and initialisations through the exported names: sizes stated as the record's
// size R plus the counted tables, the exported forms' own checks, the _L forms against the plain ones
// (tags and the refused family), blocks at odd addresses kept inside their reported size, and the
// builds' agreement on every size.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "support/crossbuild.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

// The pointer width selects the record size R below, so the same expectations serve both targets:
// a spec with 24 bytes of tables is 360 bytes on 64-bit and 320 on 32-bit.
constexpr bool kX64 = sizeof(void*) == 8;
// The record with its 8 bytes of alignment slack: natural layout, pointers of the arch's width.
constexpr int32_t kR = kX64 ? 336 : 296;
const double kId[2][3] = {{1, 0, 0}, {0, 1, 0}};
// Corners are pixel positions, so a 10 x 10 image ends at 9, not at 10.
const double kSq[4][2] = {{0, 0}, {9, 0}, {9, 9}, {0, 9}};

// The plain and _L queries get the same mapping and must report the same status and sizes. The
// "miss" row sends x to 0.5 * x + 100, that is 100 to 104.5 over a 10 pixel source, clear of the
// 10 pixel destination. It still expects both sizes along with the warning.
TEST(WarpSpecExported, SizesAsTables) {
  const double miss[2][3] = {{0.5, 0, 100}, {0, 1, 0}};
  const double shift[2][3] = {{1, 0, 3}, {0, 1, -2}};
  const double half[2][3] = {{0.5, 0, 0}, {0, 0.5, 0}};
  struct Case {
    const char* what;
    const double (*c)[3];
    int32_t interp, border, type;
    StatusCode st;
    int32_t spec, init;
  } cases[] = {
      {"miss", miss, WarpLinear, 7, Elem8u, WarnQuadOutside, kR + 24, 64},
      {"identity shift", shift, WarpLinear, 7, Elem8u, StatusOk, kR + 60, 64},
      // Scale 0.5 of a 10 x 10 source: rows 0..4 inside (5 entries: 8 * 4 + 24).
      {"half", half, WarpNearest, 7, Elem8u, StatusOk, kR + 56, 64},
      // The linear 16u fast path adds 8 * (32 + 32) + 184 + 64 for a 5 x 5 table rectangle.
      {"half fast", half, WarpLinear, 7, Elem16u, StatusOk, kR + 56 + 760, 64},
  };
  for (const Case& k : cases) {
    // Starting from -1 makes an output that was left unwritten fail the size comparisons, on the
    // warning row as well.
    int32_t spec = -1, init = -1;
    EXPECT_EQ(wyqiWarpAffineGetSize({10, 10}, {10, 10}, k.type, k.c, k.interp, WarpForward, k.border, &spec, &init),
              k.st)
        << k.what;
    EXPECT_EQ(spec, k.spec) << k.what;
    EXPECT_EQ(init, k.init) << k.what;
    // The _L form takes one more argument before its outputs; 12345 there must change neither the
    // status nor the sizes.
    intptr_t specL = -1, initL = -1;
    EXPECT_EQ(wyqiWarpAffineGetSize_L({10, 10}, {10, 10}, k.type, k.c, k.interp, WarpForward, k.border, 12345, &specL,
                                      &initL),
              k.st)
        << k.what;
    EXPECT_TRUE(specL == spec && initL == init) << k.what;
  }
  int32_t spec = -1, init = -1;
  // The square onto itself covers rows 0 to 9, so its ten entries take 8 * 9 + 24 = 96 bytes, by
  // the same rule that gives five rows 8 * 4 + 24.
  EXPECT_EQ(wyqiWarpQuadGetSize({10, 10}, kSq, {10, 10}, kSq, 0, Elem8u, WarpLinear, 7, &spec, &init), StatusOk);
  EXPECT_TRUE(spec == kR + 8 * 9 + 24 && init == 64);
}

// The calls run while the array is being initialised and the loop only compares the stored codes,
// so one variable can serve as both outputs. Rows with two bad arguments pin the order of the
// checks: border 999 with a null output must give ErrNullPointer, and with valid outputs
// ErrBorder.
TEST(WarpSpecExported, ExportedChecks) {
  int32_t s32;
  intptr_t sL;
  struct Case {
    const char* what;
    StatusCode got, want;
  } cases[] = {
      {"outputs before border", wyqiWarpAffineGetSize({10, 10}, {10, 10}, Elem8u, kId, 1, 0, 999, nullptr, &s32),
       ErrNullPointer},
      {"border", wyqiWarpAffineGetSize({10, 10}, {10, 10}, Elem8u, kId, 1, 0, 999, &s32, &s32), ErrBorder},
      {"interpolation", wyqiWarpAffineGetSize({10, 10}, {10, 10}, Elem8u, kId, 3, 0, 7, &s32, &s32), ErrInterpolation},
      {"direction 2", wyqiWarpAffineGetSize({10, 10}, {10, 10}, Elem8u, kId, 1, 2, 7, &s32, &s32), ErrDirection},
      {"width 33554432", wyqiWarpAffineGetSize({10, 10}, {33554432, 10}, Elem8u, kId, 1, 0, 7, &s32, &s32),
       ErrSizeOverflow},
      {"_L width 33554432", wyqiWarpAffineGetSize_L({10, 10}, {33554432, 10}, Elem8u, kId, 1, 0, 7, 0, &sL, &sL),
       ErrSizeOverflow},
      {"source 1", wyqiWarpAffineGetSize({1, 10}, {10, 10}, Elem8u, kId, 1, 0, 7, &s32, &s32), ErrSize},
      {"quad outputs", wyqiWarpQuadGetSize({10, 10}, kSq, {10, 10}, kSq, 0, Elem8u, 2, 999, nullptr, &s32),
       ErrNullPointer},
      {"buffer null", wyqiWarpGetBufferSize(nullptr, {1, 1}, &s32), ErrNullPointer},
  };
  for (const Case& k : cases) EXPECT_EQ(k.got, k.want) << k.what;
}

// The offsets are 1, 8 and 15, so the specs start at both odd and even distances from the vector's
// storage. One spec is built by the plain form and one by the _L form, from identical arguments,
// before the buffer queries are tried across the two families.
TEST(WarpSpecExported, InitialisationsAndFamilies) {
  const double m[2][3] = {{0.8, 0.1, 1}, {-0.2, 0.9, 2}};
  for (int32_t interp : {WarpNearest, WarpLinear, WarpCubic})
    for (size_t offset = 1; offset < 16; offset += 7) {
      int32_t spec = 0, init = 0;
      // The query must receive the same sizes, type, matrix and interpolation as the
      // initialisation that follows, because the block is allocated from its answer.
      ASSERT_EQ(wyqiWarpAffineGetSize({20, 15}, {17, 13}, Elem32f, m, interp, WarpForward, 7, &spec, &init), StatusOk);
      // 32 guard bytes of 0x5A follow the reported size, so a write past the end shows up as a
      // changed byte instead of corrupting the heap.
      std::vector<uint8_t> a(spec + offset + 32, 0x5A), b(spec + offset + 32, 0x5A), buf(init);
      WarpSpec* pa = reinterpret_cast<WarpSpec*>(a.data() + offset);
      WarpSpec* pb = reinterpret_cast<WarpSpec*>(b.data() + offset);
      StatusCode sa, sb;
      if (interp == WarpNearest) {
        sa = wyqiWarpAffineNearestInit({20, 15}, {17, 13}, Elem32f, m, WarpForward, 1, 7, nullptr, 0, pa);
        sb = wyqiWarpAffineNearestInit_L({20, 15}, {17, 13}, Elem32f, m, WarpForward, 1, 7, nullptr, 0, pb);
      } else if (interp == WarpLinear) {
        sa = wyqiWarpAffineLinearInit({20, 15}, {17, 13}, Elem32f, m, WarpForward, 1, 7, nullptr, 0, pa);
        sb = wyqiWarpAffineLinearInit_L({20, 15}, {17, 13}, Elem32f, m, WarpForward, 1, 7, nullptr, 0, pb);
      } else {
        sa = wyqiWarpAffineCubicInit({20, 15}, {17, 13}, Elem32f, m, WarpForward, 1, 0.5, 0.25, 7, nullptr, 0, pa,
                                     buf.data());
        sb = wyqiWarpAffineCubicInit_L({20, 15}, {17, 13}, Elem32f, m, WarpForward, 1, 0.5, 0.25, 7, nullptr, 0, pb,
                                       buf.data());
      }
      ASSERT_EQ(sa, StatusOk);
      ASSERT_EQ(sb, StatusOk);
      // The scan starts at offset + spec, the first byte beyond what the query reported for a
      // block placed at this offset.
      for (size_t i = offset + spec; i < a.size(); ++i) ASSERT_TRUE(a[i] == 0x5A && b[i] == 0x5A) << interp;
      int32_t bs = 0;
      intptr_t bl = 0;
      EXPECT_EQ(wyqiWarpGetBufferSize(pa, {17, 13}, &bs), StatusOk);
      EXPECT_EQ(wyqiWarpGetBufferSize_L(pb, {17, 13}, &bl), StatusOk);
      EXPECT_EQ(bs, bl);
      // One column more than the 17 the spec was made for is a warning, not an error.
      EXPECT_EQ(wyqiWarpGetBufferSize(pa, {18, 13}, &bs), WarnCropped);
      // A spec belongs to the family that initialised it: the plain query refuses the _L spec
      // here, and the _L query refuses the plain one below.
      EXPECT_EQ(wyqiWarpGetBufferSize(pb, {17, 13}, &bs), ErrSpecMismatch);
      EXPECT_EQ(wyqiWarpGetBufferSize_L(pa, {17, 13}, &bl), ErrSpecMismatch);
    }
  // A perspective quadrangle spec: its own buffer formula, refused by the _L query.
  const double trap[4][2] = {{0, 0}, {9, 0}, {7, 9}, {2, 9}};
  // The top edge runs from 0 to 9 and the bottom edge from 2 to 7, so the sides are not parallel
  // and no affine matrix fits this quadrangle.
  int32_t spec = 0, init = 0;
  ASSERT_EQ(wyqiWarpQuadGetSize({10, 10}, kSq, {10, 10}, trap, 1, Elem8u, WarpLinear, 7, &spec, &init), StatusOk);
  // The block is placed 5 bytes into storage of exactly spec + 5 bytes, so the initialisation has
  // to find its alignment within the reported size.
  std::vector<uint8_t> q(spec + 5);
  WarpSpec* pq = reinterpret_cast<WarpSpec*>(q.data() + 5);
  ASSERT_EQ(wyqiWarpQuadLinearInit({10, 10}, kSq, {10, 10}, trap, 1, Elem8u, 1, 7, nullptr, 0, pq), StatusOk);
  int32_t bs = 0;
  intptr_t bl = 0;
  EXPECT_EQ(wyqiWarpGetBufferSize(pq, {5, 3}, &bs), StatusOk);
  EXPECT_EQ(bs, 16 * 64 + 128);
  EXPECT_EQ(wyqiWarpGetBufferSize_L(pq, {5, 3}, &bl), ErrSpecMismatch);
  // The cubic quadrangle initialisation stays inside the size its query reports.
  ASSERT_EQ(wyqiWarpQuadGetSize({10, 10}, kSq, {10, 10}, trap, 1, Elem8u, WarpCubic, 7, &spec, &init), StatusOk);
  // The extra byte keeps cubicBuf.data() on real storage even when the query reports an
  // initialisation buffer of 0 bytes.
  std::vector<uint8_t> qc(spec + 5 + 32, 0x5A), cubicBuf(init + 1);
  ASSERT_EQ(wyqiWarpQuadCubicInit({10, 10}, kSq, {10, 10}, trap, 1, Elem8u, 1, 0.5, 0.25, 7, nullptr, 0,
                                  reinterpret_cast<WarpSpec*>(qc.data() + 5), cubicBuf.data()),
            StatusOk);
  for (size_t i = 5 + spec; i < qc.size(); ++i) ASSERT_EQ(qc[i], 0x5A) << i;
}

// The exported cubic quadrangle initialisation carries the caller's B and C: the square onto itself is the
// identity, so at integer positions B = 0, C = 0.5 reproduces the source and B = 1, C = 0 applies the
// B-spline's 1/6, 4/6, 1/6 on each axis (the source padded by 2 pixels, every side in memory).
TEST(WarpSpecExported, QuadCubicInitTakesTheCallersBAndC) {
  // Eight pixels span positions 0 to 7, and using the same corners on both sides makes the mapping
  // the identity.
  const double sq[4][2] = {{0, 0}, {7, 0}, {7, 7}, {0, 7}};
  const int P = 12;  // 8 x 8 region at (2, 2) of a 12 x 12 source
  std::vector<float> src(P * P);
  for (int i = 0; i < P * P; ++i) src[i] = float((i * 37) % 101);
  // The region starts at element 2 * 12 + 2 = 26, which leaves two pixels of real data on each
  // side for the cubic kernel to read.
  const float* roi = src.data() + 2 * P + 2;
  const double cases[2][2] = {{0, 0.5}, {1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "B " << c[0] << " C " << c[1]);
    int32_t spec = 0, init = 0;
    ASSERT_EQ(wyqiWarpQuadGetSize({8, 8}, sq, {8, 8}, sq, 1, Elem32f, WarpCubic, BorderAllInMem, &spec, &init),
              StatusOk);
    std::vector<uint8_t> block(spec), initBuf(init + 1);
    WarpSpec* p = reinterpret_cast<WarpSpec*>(block.data());
    ASSERT_EQ(wyqiWarpQuadCubicInit({8, 8}, sq, {8, 8}, sq, 1, Elem32f, 1, c[0], c[1], BorderAllInMem, nullptr, 0, p,
                                    initBuf.data()),
              StatusOk);
    int32_t bytes = 0;
    ASSERT_EQ(wyqiWarpGetBufferSize(p, {8, 8}, &bytes), StatusOk);
    std::vector<uint8_t> buf(bytes + 64);
    // The expected values are never negative, so a pixel left at -1 fails the comparison.
    std::vector<float> dst(64, -1.0f);
    // Steps are in bytes: 12 floats make 48 for the source and 8 floats make 32 for the
    // destination.
    ASSERT_EQ(wyqiWarpPerspectiveCubic_32f_C1R(roi, P * 4, dst.data(), 32, {0, 0}, {8, 8}, p, buf.data()), StatusOk);
    // Cubic weights at distances -1, 0 and 1. C drops out at integer positions, and the kernel is
    // zero at distance 2, so three taps are enough: B = 1 gives 1/6, 2/3, 1/6 and B = 0 gives 0,
    // 1, 0.
    const double w[3] = {c[0] / 6, 1 - c[0] / 3, c[0] / 6};
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        double want = 0;
        // i steps over rows and j over columns, both centred on the pixel; at (0, 0) the first
        // read is roi[-13], still inside the padded source.
        for (int i = 0; i < 3; ++i)
          for (int j = 0; j < 3; ++j) want += w[i] * w[j] * roi[(y + i - 1) * P + x + j - 1];
        ASSERT_NEAR(dst[y * 8 + x], want, 1e-3) << x << "," << y;
      }
  }
}

// The lambda makes the same call through whichever function pointer it is handed and stores the
// spec size in out[0] and the initialisation size in out[1], hence the count of 2.
TEST(WarpSpecExported, BuildsAgree) {
  const double m[2][3] = {{0.37, 0, 1.5}, {0, 0.8, -2}};
  for (int32_t interp : {WarpNearest, WarpLinear, WarpCubic})
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqiWarpAffineGetSize", 2,
                            [&](decltype(&wyqiWarpAffineGetSize) f, int32_t* out) {
                              return f({300, 200}, {123, 77}, Elem16u, m, interp, WarpBackward, 6, &out[0], &out[1]);
                            }));
  const double trap[4][2] = {{0, 0}, {90, 3}, {70, 90}, {2, 80}};
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiWarpQuadGetSize", 2,
                          [&](decltype(&wyqiWarpQuadGetSize) f, int32_t* out) {
                            return f({100, 100}, kSq, {100, 100}, trap, 1, Elem8u, WarpCubic, 7, &out[0], &out[1]);
                          }));
}

}  // namespace
