// Radial undistortion against a toward-zero reference of both groupings (this file is compiled with
// -frounding-math, the reference runs under fesetround), zero coefficients reproducing the source,
// markers outside the valid range, the buffer at any alignment ending at a guard page, the caller's
// rounding mode neither changing a result nor staying changed, the size query and the checks in order.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cfenv>
#include <cstring>
#include <random>
#include <type_traits>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "wyq/wyqvision.h"

namespace wyq::test {
namespace {

struct Camera {
  float fx, fy, cx, cy, k1, k2;
};

// The one- and three-channel functions of an element type share this signature, so one pointer
// type serves both. The last parameter is the optional work buffer, and null selects the
// unbuffered kernels.
template <class T>
using Fn = StatusCode (*)(const T*, int32_t, T*, int32_t, Size2D, Wyq32f, Wyq32f, Wyq32f, Wyq32f, Wyq32f, Wyq32f, Wyq8u*);

template <class T, int C>
Fn<T> fn() {
  if constexpr (std::is_same_v<T, Wyq8u>) return C == 1 ? wyqiUndistortRadial_8u_C1R : wyqiUndistortRadial_8u_C3R;
  if constexpr (std::is_same_v<T, Wyq16u>) return C == 1 ? wyqiUndistortRadial_16u_C1R : wyqiUndistortRadial_16u_C3R;
  if constexpr (std::is_same_v<T, Wyq32f>) return C == 1 ? wyqiUndistortRadial_32f_C1R : wyqiUndistortRadial_32f_C3R;
}

// The definition: constants in round-to-nearest, every per-pixel step toward zero; `buffered` selects the
// buffered kernels' grouping. Writes only the valid pixels of `dst` (w*C by h, packed).
template <class T, int C>
__attribute__((noinline)) void reference(const std::vector<T>& src, int w, int h, const Camera& c, bool buffered,
                                         std::vector<T>& dst) {
  // The mode is saved here and put back on the last line, with no return in between, so the
  // caller's own arithmetic and comparisons keep their rounding.
  const int saved = std::fegetround();
  std::fesetround(FE_TONEAREST);
  // The volatile reads force the squares to be computed at run time, after the switch to
  // round-to-nearest. Squaring also drops the sign of the focal lengths: -44 and 44 both give
  // 1936.
  volatile float vfx = c.fx, vfy = c.fy;
  const float fx2 = vfx * vfx, fy2 = vfy * vfy;
  const float a = 1.0f / fx2, b = 1.0f / fy2, k2x2 = c.k2 + c.k2;
  const float wm1 = static_cast<float>(w - 1), hm1 = static_cast<float>(h - 1);
  std::fesetround(FE_TOWARDZERO);
  constexpr bool flt = std::is_same_v<T, float>;
  for (int y = 0; y < h; ++y) {
    const float fy = static_cast<float>(y), dy = fy - c.cy;
    // The groupings are equal in exact arithmetic but truncate differently. Buffered float uses (d
    // * d) * k on both axes, buffered integer uses it for x only, and the unbuffered form is (k *
    // d) * d on both. Changing one breaks the bitwise match for that kernel alone.
    const float yy = (buffered && flt) ? (dy * dy) * b : (b * dy) * dy;
    // M is the y half of the cross term 2 * k2 * xx * yy. Both values depend on the row only, so
    // they are computed once outside the x loop.
    const float Y = (c.k2 * yy + c.k1) * yy, M = k2x2 * yy;
    for (int x = 0; x < w; ++x) {
      const float fx = static_cast<float>(x), dx = fx - c.cx;
      const float xx = buffered ? (dx * dx) * a : (a * dx) * dx;
      const float X = (c.k2 * xx + c.k1) * xx;
      const float D = (buffered && flt) ? (xx * M) + (X + Y) : X + ((M * xx) + Y);
      const float sx = dx * D + fx, sy = dy * D + fy;
      // The test is written as a negation so that a NaN position fails it and is skipped. The
      // strict upper bounds keep the right and lower neighbours inside the image: for w = 5 a
      // position of 3.9 reads columns 3 and 4, while 4.0 is skipped. It also has to come before
      // the casts to int, which huge positions would overflow.
      if (!(sx >= 0 && sy >= 0 && sx < wm1 && sy < hm1)) continue;
      // The position is not negative here, so truncation equals floor and u and v lie in [0, 1).
      const int ix = static_cast<int>(sx), iy = static_cast<int>(sy);
      const float u = sx - static_cast<float>(ix), v = sy - static_cast<float>(iy);
      const float w00 = (1 - u) * (1 - v), w10 = u * (1 - v), w01 = (1 - u) * v, w11 = u * v;
      for (int ch = 0; ch < C; ++ch) {
        // The source is packed, so C elements further on is the next pixel and w * C further on is
        // the same pixel one row down.
        const size_t p = (static_cast<size_t>(iy) * w + ix) * C + ch;
        const float s00 = src[p], s10 = src[p + C], s01 = src[p + w * C], s11 = src[p + w * C + C];
        T& out = dst[(static_cast<size_t>(y) * w + x) * C + ch];
        // Float sums the upper pair and then the lower pair, integers sum the left column and then
        // the right, and under truncation the order shows in the last bits. Integers add 0.5 and
        // cut off: 76.5 becomes 77, 76.4 becomes 76.
        if constexpr (flt)
          out = (s00 * w00 + s10 * w10) + (s01 * w01 + s11 * w11);
        else
          out = static_cast<T>(static_cast<int>((s00 * w00 + s01 * w01) + (s10 * w10 + s11 * w11) + 0.5f));
      }
    }
  }
  std::fesetround(saved);
}

template <class T>
T marker() {
  // The same value fills the destination and the expected image, so a pixel the reference skips
  // must come back unwritten.
  return std::is_same_v<T, float> ? T(-7.5f) : T(77);
}

template <class T>
std::vector<T> randomImage(int w, int h, int C, unsigned seed) {
  // The generator is seeded on each call, so equal arguments give the same image within a run.
  // Expected values are derived from the image itself and no stored results depend on the
  // sequence.
  std::mt19937 rng(seed);
  std::vector<T> v(static_cast<size_t>(w) * h * C);
  for (auto& e : v) {
    if constexpr (std::is_same_v<T, float>)
      e = std::uniform_real_distribution<float>(-100.0f, 100.0f)(rng);
    else
      e = static_cast<T>(rng() % (std::is_same_v<T, Wyq8u> ? 256u : 65536u));
  }
  return v;
}

// One call against the reference: a GuardedImage source (last byte readable), a marked SentinelImage
// destination, the buffer (if any) at `off` past a 32-byte boundary.
template <class T, int C>
::testing::AssertionResult check(const std::vector<T>& img, int w, int h, const Camera& c, bool buffered, size_t off) {
  const int row = w * C * int(sizeof(T));
  // The extra step is whole elements, since 16u and 32f reject a step that is not a multiple of
  // the element size. For three channels of 16u at w = 5 the row is 30 bytes, and off = 2 makes
  // the step 34.
  GuardedImage<T> src(w * C, h, row + int(sizeof(T)) * int(off % 3), Guard::After);
  for (int y = 0; y < h; ++y) std::memcpy(src.row(y), &img[static_cast<size_t>(y) * w * C], row);
  SentinelImage<T> dst(w * C, h, sizeof(T) * (off % 4), off % 64);
  // The reference writes only valid pixels, so the expected image has to start out full of
  // markers.
  std::vector<T> want(img.size(), marker<T>());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w * C; ++x) dst.row(y)[x] = marker<T>();
  int32_t size = 0;
  wyqiUndistortGetSize({w, h}, &size);
  std::vector<Wyq8u> raw(size + 64);
  // Rounding up to a 32-byte boundary uses at most 31 bytes and the offset at most 31 more, so the
  // 64 spare bytes cover both and the full reported size remains behind the pointer.
  Wyq8u* buf = reinterpret_cast<Wyq8u*>((reinterpret_cast<uintptr_t>(raw.data()) + 31) & ~uintptr_t(31)) + off % 32;
  const StatusCode st = fn<T, C>()(src.data(), src.step(), dst.data(), dst.step(), {w, h}, c.fx, c.fy, c.cx, c.cy, c.k1, c.k2,
                                   buffered ? buf : nullptr);
  if (st != StatusOk) return ::testing::AssertionFailure() << "status " << st;
  if (auto ok = dst.intact(); !ok) return ok;
  reference<T, C>(img, w, h, c, buffered, want);
  // Bytes are compared, so floats must agree to the last bit. The unary plus in the message makes
  // 8u values print as numbers instead of characters.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w * C; ++x)
      if (std::memcmp(&dst.row(y)[x], &want[static_cast<size_t>(y) * w * C + x], sizeof(T)) != 0)
        return ::testing::AssertionFailure() << "w " << w << " h " << h << " buffer " << buffered << " element " << x << ","
                                             << y << " got " << +dst.row(y)[x] << " want "
                                             << +want[static_cast<size_t>(y) * w * C + x];
  return ::testing::AssertionSuccess();
}

// The first entry is also used by index in later tests, so reordering the list changes what they
// cover.
const Camera kCameras[] = {
    {61.0f, 57.5f, 30.3f, 2.1f, -0.31f, 0.12f},   // barrel, centre near the top
    {40.0f, -44.0f, 12.0f, 1.5f, 0.9f, 0.4f},     // strong pincushion: the corners fall outside
    {1e-3f, 3.0f, 5.0f, 1.0f, 1e-9f, 0.0f},       // a tiny focal length: huge normalised distances
};

template <class T, int C>
void sweep() {
  // The counter is carried across all cameras, sizes and buffer settings, so paddings and
  // alignments keep changing from one check to the next.
  size_t off = 0;
  // Every width to three float registers and one more (the positions run in lanes), then wider ones.
  std::vector<int> widths;
  for (int w = 1; w <= 25; ++w) widths.push_back(w);
  for (int w : {33, 64, 131}) widths.push_back(w);
  // A width or height of 1 has no valid pixel, because the position would have to be at least 0
  // and below 0. Those sizes check that nothing at all is written.
  for (const Camera& c : kCameras)
    for (int w : widths)
      for (int h : {1, 2, 5}) {
        // The seed depends on the size only, so every camera and both buffer settings see the same
        // image at a given size.
        const auto img = randomImage<T>(w, h, C, unsigned(w * 31 + h));
        for (bool buffered : {false, true}) EXPECT_TRUE((check<T, C>(img, w, h, c, buffered, off++)));
      }
  // Sizes where the sampling reaches the last readable element.
  const auto big = randomImage<T>(129, 23, C, 5);
  for (bool buffered : {false, true}) EXPECT_TRUE((check<T, C>(big, 129, 23, {90.0f, 80.0f, 64.0f, 11.0f, -0.2f, 0.05f}, buffered, 7)));
}

TEST(UndistortRadial, MatchesTowardZeroReference) {
  sweep<Wyq8u, 1>();
  sweep<Wyq8u, 3>();
  sweep<Wyq16u, 1>();
  sweep<Wyq16u, 3>();
  sweep<Wyq32f, 1>();
  sweep<Wyq32f, 3>();
}

// Zero coefficients: every pixel but the last row and column is the source pixel; those keep the marker.
template <class T, int C>
void identity(int w, int h) {
  const auto img = randomImage<T>(w, h, C, 11);
  for (bool buffered : {false, true}) {
    std::vector<T> d(img.size(), marker<T>());
    std::vector<Wyq8u> buf(static_cast<size_t>(w) * 24 + 64);
    const int row = w * C * int(sizeof(T));
    // With k1 and k2 zero the position is exactly the pixel's own, so u and v are 0, the first
    // weight is 1 and the focal lengths and centre do not matter.
    const StatusCode st = fn<T, C>()(img.data(), row, d.data(), row, {w, h}, 210.0f, 190.0f, 13.7f, 2.2f, 0.0f, 0.0f,
                                      buffered ? buf.data() + 3 : nullptr);
    ASSERT_EQ(st, StatusOk);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w * C; ++x) {
        const size_t i = static_cast<size_t>(y) * w * C + x;
        // x counts elements, so x / C is the pixel column. For w = 9 and three channels, elements
        // 0 to 23 are inside and 24 to 26 belong to the last column, which has no right neighbour
        // to sample.
        const bool inside = y < h - 1 && x / C < w - 1;
        ASSERT_EQ(d[i], inside ? img[i] : marker<T>()) << x << "," << y << " buffer " << buffered;
      }
  }
}

TEST(UndistortRadial, ZeroCoefficientsCopyAllButTheLastRowAndColumn) {
  identity<Wyq8u, 1>(37, 6);
  identity<Wyq8u, 3>(9, 4);
  identity<Wyq16u, 1>(20, 3);
  identity<Wyq16u, 3>(5, 5);
  identity<Wyq32f, 1>(17, 4);
  identity<Wyq32f, 3>(6, 3);
}

// All four samples at the type's maximum never give more than the maximum.
TEST(UndistortRadial, MaximalSamplesStayInRange) {
  const int w = 40, h = 12;
  // Weights truncated toward zero add up to no more than 1, so the sum stays at or below the
  // maximum and adding 0.5 before the cut cannot lift it further: 65535.5 still gives 65535. Each
  // output pixel is thus the initial 0 or the maximum.
  std::vector<Wyq8u> s8(w * h, 255), d8(w * h, 0);
  std::vector<Wyq16u> s16(w * h, 65535), d16(w * h, 0);
  ASSERT_EQ(wyqiUndistortRadial_8u_C1R(s8.data(), w, d8.data(), w, {w, h}, 50, 45, 19.3f, 5.7f, -0.17f, 0.03f, nullptr), StatusOk);
  ASSERT_EQ(wyqiUndistortRadial_16u_C1R(s16.data(), 2 * w, d16.data(), 2 * w, {w, h}, 50, 45, 19.3f, 5.7f, -0.17f, 0.03f, nullptr),
            StatusOk);
  for (int i = 0; i < w * h; ++i) {
    ASSERT_TRUE(d8[i] == 0 || d8[i] == 255) << i;
    ASSERT_TRUE(d16[i] == 0 || d16[i] == 65535) << i;
  }
  // Pixel (1, 1) must have been written. Without this, an output left entirely at zero would pass
  // the loop above.
  EXPECT_EQ(d8[w + 1], 255);
  EXPECT_EQ(d16[w + 1], 65535);
}

TEST(UndistortRadial, NegativeFocalLengthsEqualPositive) {
  const int w = 31, h = 9;
  const auto img = randomImage<Wyq8u>(w, h, 1, 3);
  // Both outputs start from the same fill, so pixels that are not written compare equal as well.
  std::vector<Wyq8u> a(w * h, 1), b(w * h, 1);
  ASSERT_EQ(wyqiUndistortRadial_8u_C1R(img.data(), w, a.data(), w, {w, h}, 40, 35, 15, 4, 0.3f, 0.1f, nullptr), StatusOk);
  ASSERT_EQ(wyqiUndistortRadial_8u_C1R(img.data(), w, b.data(), w, {w, h}, -40, -35, 15, 4, 0.3f, 0.1f, nullptr), StatusOk);
  EXPECT_EQ(a, b);
}

// The buffer at every offset 0..31, exactly the reported size, its last byte before a guard page.
TEST(UndistortRadial, BufferOfReportedSizeAtAnyOffset) {
  const int h = 6;
  // By the sizes in the GetSize test, widths 1 and 4 need the same 128 bytes and width 5 is the
  // first to need 224, so both sides of that jump are covered.
  for (int w : {1, 4, 5, 29}) {
    const auto img = randomImage<float>(w, h, 3, 9);
    int32_t size = 0;
    ASSERT_EQ(wyqiUndistortGetSize({w, h}, &size), StatusOk);
    std::vector<float> want(img.size(), 0);
    // The reference does not depend on the buffer's place, so one result per width serves all 32
    // calls.
    reference<float, 3>(img, w, h, kCameras[0], true, want);
    for (size_t off = 0; off < 32; ++off) {
      GuardedBuffer<Wyq8u> buf(size + off, Guard::After);
      std::vector<float> d(img.size(), 0);
      ASSERT_EQ(wyqiUndistortRadial_32f_C3R(img.data(), 12 * w, d.data(), 12 * w, {w, h}, kCameras[0].fx, kCameras[0].fy,
                                            kCameras[0].cx, kCameras[0].cy, kCameras[0].k1, kCameras[0].k2, buf.data() + off),
                StatusOk);
      ASSERT_EQ(std::memcmp(d.data(), want.data(), d.size() * 4), 0) << w << " offset " << off;
    }
  }
}

// Under every entry rounding mode the same values come out and the caller's MXCSR is back.
TEST(UndistortRadial, CallerRoundingModeNeitherMattersNorChanges) {
  const int w = 23, h = 7;
  const auto img8 = randomImage<Wyq8u>(w, h, 1, 21);
  const auto imgf = randomImage<float>(w, h, 1, 22);
  std::vector<Wyq8u> want8(w * h, 0);
  std::vector<float> wantf(w * h, 0);
  // The 8u call runs without a buffer and the float call with one, so both kinds of kernel are
  // entered under each mode.
  reference<Wyq8u, 1>(img8, w, h, kCameras[0], false, want8);
  reference<float, 1>(imgf, w, h, kCameras[0], true, wantf);
  const unsigned saved = _mm_getcsr();
  // These are the four settings of the MXCSR rounding field, bits 13 and 14: nearest, down, up and
  // toward zero.
  for (unsigned rc : {0x0000u, 0x2000u, 0x4000u, 0x6000u}) {
    std::vector<Wyq8u> d8(w * h, 0);
    std::vector<float> df(w * h, 0);
    std::vector<Wyq8u> buf(w * 24 + 32);
    // Only the rounding field is replaced. From the usual 0x1F80, an rc of 0x4000 gives 0x5F80.
    const unsigned entry = (saved & ~0x6000u) | rc;
    _mm_setcsr(entry);
    const StatusCode s8 = wyqiUndistortRadial_8u_C1R(img8.data(), w, d8.data(), w, {w, h}, kCameras[0].fx, kCameras[0].fy,
                                                     kCameras[0].cx, kCameras[0].cy, kCameras[0].k1, kCameras[0].k2, nullptr);
    const unsigned after8 = _mm_getcsr();
    const StatusCode sf = wyqiUndistortRadial_32f_C1R(imgf.data(), 4 * w, df.data(), 4 * w, {w, h}, kCameras[0].fx,
                                                      kCameras[0].fy, kCameras[0].cx, kCameras[0].cy, kCameras[0].k1,
                                                      kCameras[0].k2, buf.data());
    const unsigned afterf = _mm_getcsr();
    // The register is restored before any assertion, since a failing ASSERT returns at once and
    // would otherwise leave the mode changed for later tests.
    _mm_setcsr(saved);
    ASSERT_EQ(s8, StatusOk);
    ASSERT_EQ(sf, StatusOk);
    // The mask drops the six lowest bits, the sticky exception flags, which ordinary arithmetic
    // may set. Rounding, exception masks and the denormal settings must be as they were on entry.
    EXPECT_EQ(after8 & 0xFFC0u, entry & 0xFFC0u) << std::hex << rc;
    EXPECT_EQ(afterf & 0xFFC0u, entry & 0xFFC0u) << std::hex << rc;
    EXPECT_EQ(d8, want8) << std::hex << rc;
    EXPECT_EQ(std::memcmp(df.data(), wantf.data(), df.size() * 4), 0) << std::hex << rc;
  }
}

TEST(UndistortRadial, GetSize) {
  struct {
    Size2D roi;
    bool null;
    StatusCode st;
    // The sizes fit 24 bytes per pixel, with the width rounded up to a multiple of 4, plus 32:
    // width 5 gives 8 * 24 + 32 = 224. Width 89478481 rounds up to 89478484 and would need
    // 2147483648, one more than int32_t holds.
    int32_t size;
  } cases[] = {{{1, 1}, false, StatusOk, 128},          {{4, 9}, false, StatusOk, 128},
               {{5, 1}, false, StatusOk, 224},          {{0, 0}, true, ErrNullPointer, -1},
               {{0, 1}, false, ErrSize, -1},            {{1, 0}, false, ErrSize, -1},
               {{89478480, 1}, false, StatusOk, 2147483552},  // the widest that fits
               {{89478481, 1}, false, ErrSizeOverflow, -1},        {{INT32_MAX, 1}, false, ErrSizeOverflow, -1}};
  for (auto& c : cases) {
    // The size starts at -1, so a failing query must also leave the output untouched.
    int32_t size = -1;
    EXPECT_EQ(wyqiUndistortGetSize(c.roi, c.null ? nullptr : &size), c.st) << c.roi.width;
    EXPECT_EQ(size, c.size) << c.roi.width;
  }
}

TEST(UndistortRadial, ChecksInOrder) {
  std::vector<Wyq16u> s(64, 5), d(64, 9);
  struct {
    bool nullSrc, nullDst;
    int ss, ds;
    Size2D roi;
    float fx, fy;
    // A row of eight 16u values takes 16 bytes. The pair 17 and 15 shows that both steps are
    // checked for length before either is checked for alignment, and the zero focal lengths in
    // those rows show that the argument check comes last.
    StatusCode want;
  } cases[] = {{true, false, 0, 0, {0, 0}, 0, 0, ErrNullPointer},  {false, true, 0, 0, {0, 0}, 0, 0, ErrNullPointer},
               {false, false, 0, 0, {0, 2}, 0, 0, ErrSize},        {false, false, 0, 0, {8, 0}, 0, 0, ErrSize},
               {false, false, 15, 16, {8, 2}, 0, 0, ErrStep},      {false, false, 17, 15, {8, 2}, 0, 0, ErrStep},
               {false, false, 17, 16, {8, 2}, 0, 0, ErrStepAlign}, {false, false, 16, 17, {8, 2}, 0, 0, ErrStepAlign},
               {false, false, 16, 16, {8, 2}, -0.0f, 0, ErrBadArgument}, {false, false, 16, 16, {8, 2}, 1, 0, ErrBadArgument}};
  for (auto& c : cases) {
    EXPECT_EQ(wyqiUndistortRadial_16u_C1R(c.nullSrc ? nullptr : s.data(), c.ss, c.nullDst ? nullptr : d.data(), c.ds, c.roi, c.fx,
                                          c.fy, 0, 0, 0.5f, 0, nullptr),
              c.want);
    for (Wyq16u v : d) ASSERT_EQ(v, 9);
  }
  // 8u takes any step at or above the row; a NaN focal length is not zero (nothing valid, nothing written).
  std::vector<Wyq8u> s8(64, 5), d8(64, 9);
  EXPECT_EQ(wyqiUndistortRadial_8u_C1R(s8.data(), 9, d8.data(), 11, {8, 2}, 4, 4, 0, 0, 0, 0, nullptr), StatusOk);
  EXPECT_EQ(wyqiUndistortRadial_8u_C1R(s8.data(), 7, d8.data(), 11, {8, 2}, 4, 4, 0, 0, 0, 0, nullptr), ErrStep);
  // Two pixels of three floats take 24 bytes, so 26 is long enough and fails only for not being a
  // multiple of 4.
  EXPECT_EQ(wyqiUndistortRadial_32f_C3R(reinterpret_cast<const float*>(s.data()), 24, reinterpret_cast<float*>(d.data()), 26,
                                        {2, 2}, 1, 1, 0, 0, 0, 0, nullptr),
            ErrStepAlign);
  std::vector<float> sf(16, 1.0f), df(16, -1.0f);
  // The NaN spreads into every x position, and each range comparison with it is false, so the
  // destination keeps its fill while the call still succeeds.
  EXPECT_EQ(wyqiUndistortRadial_32f_C1R(sf.data(), 16, df.data(), 16, {4, 4}, std::nanf(""), 1, 0, 0, 0.1f, 0, nullptr), StatusOk);
  for (float v : df) EXPECT_EQ(v, -1.0f);
}

TEST(UndistortRadial, BuildsAgree) {
  const int w = 45, h = 9;
  const auto img8 = randomImage<Wyq8u>(w, h, 3, 31);
  const auto imgf = randomImage<float>(w, h, 1, 32);
  std::vector<Wyq8u> buf(w * 24 + 32);
  // Buffered and unbuffered calls may differ in their last bits, so the builds are compared
  // separately for each setting.
  for (bool buffered : {false, true}) {
    EXPECT_TRUE(buildsAgree("wyqvision", "wyqiUndistortRadial_8u_C3R", static_cast<size_t>(w) * h * 3,
                            [&](Fn<Wyq8u> f, Wyq8u* out) {
                              return f(img8.data(), 3 * w, out, 3 * w, {w, h}, 60, 55, 21.5f, 4.2f, -0.25f, 0.07f,
                                       buffered ? buf.data() : nullptr);
                            }));
    EXPECT_TRUE(buildsAgree("wyqvision", "wyqiUndistortRadial_32f_C1R", static_cast<size_t>(w) * h,
                            [&](Fn<Wyq32f> f, Wyq32f* out) {
                              return f(imgf.data(), 4 * w, out, 4 * w, {w, h}, 60, 55, 21.5f, 4.2f, -0.25f, 0.07f,
                                       buffered ? buf.data() : nullptr);
                            }));
  }
}

}  // namespace
}  // namespace wyq::test
