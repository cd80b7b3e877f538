// Image copies of every layout and element type against references written from the definitions (element
// x of row y per channel), over every region shape of the sweep; argument checks in order; the platform-width
// forms and the managed copy; agreement of every image build.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "support/crossbuild.h"
#include "support/image_sweep.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;
using namespace wyq::test::images;

namespace {

template <class T>
using CopyFn = StatusCode (*)(const T*, int32_t, T*, int32_t, Size2D);

// One copy form in all five element types.
struct Form {
  std::string name;  // layout suffix
  int inStride, outStride;  // elements per pixel step in source and destination
  bool srcChannel, dstChannel;  // the pointer addresses a chosen channel of the first pixel
  std::vector<std::pair<int, int>> pairs;  // (destination element, source element) within a pixel step
  // One pointer per element type, all described by the same strides and pairs, because those count
  // elements and not bytes.
  CopyFn<Wyq8u> f8u;
  CopyFn<Wyq16s> f16s;
  CopyFn<Wyq16u> f16u;
  CopyFn<Wyq32s> f32s;
  CopyFn<Wyq32f> f32f;
};

// The pairs come last and go through __VA_ARGS__, since braces do not shield commas in a macro
// argument: {{0, 0}, {1, 1}} arrives as several arguments.
#define WYQ_FORM(L, IN, OUT, SC, DC, ...)                                                          \
  Form {                                                                                           \
    #L, IN, OUT, SC, DC, __VA_ARGS__, wyqiCopy_8u_##L, wyqiCopy_16s_##L, wyqiCopy_16u_##L, \
        wyqiCopy_32s_##L, wyqiCopy_32f_##L                                                         \
  }

// The pairs are the whole definition of a layout. AC4R has no pair for element 3, so the sweep
// expects that element of the destination to keep its old value.
const std::vector<Form>& forms() {
  static const std::vector<Form> v = {
      WYQ_FORM(C1R, 1, 1, false, false, {{0, 0}}),
      WYQ_FORM(C3R, 3, 3, false, false, {{0, 0}, {1, 1}, {2, 2}}),
      WYQ_FORM(C4R, 4, 4, false, false, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}),
      WYQ_FORM(AC4R, 4, 4, false, false, {{0, 0}, {1, 1}, {2, 2}}),
      WYQ_FORM(AC4C3R, 4, 3, false, false, {{0, 0}, {1, 1}, {2, 2}}),
      WYQ_FORM(C3AC4R, 3, 4, false, false, {{0, 0}, {1, 1}, {2, 2}}),
      WYQ_FORM(C1C3R, 1, 3, false, true, {{0, 0}}),
      WYQ_FORM(C1C4R, 1, 4, false, true, {{0, 0}}),
      WYQ_FORM(C3C1R, 3, 1, true, false, {{0, 0}}),
      WYQ_FORM(C4C1R, 4, 1, true, false, {{0, 0}}),
      WYQ_FORM(C3CR, 3, 3, true, true, {{0, 0}}),
      WYQ_FORM(C4CR, 4, 4, true, true, {{0, 0}}),
  };
  return v;
}

// The image of a layout: whole pixels, so that a chosen-channel pointer lies inside the row.
size_t rowBytesOf(int width, int stride, size_t e) { return static_cast<size_t>(width) * stride * e; }

template <class T>
void sweepForm(const Form& f, CopyFn<T> fn) {
  const size_t e = sizeof(T);
  uint64_t seed = 1;
  for (const Shape& s : regionShapes()) {
    const int strideMax = f.inStride > f.outStride ? f.inStride : f.outStride;
    // Picks the chosen channel from the width, so the sweep visits several. The result is below
    // the stride of the side that has the channel, which keeps the pointer in the first pixel:
    // C4C1R at width 7 takes 7 % 4 = 3, C1C3R at width 5 takes 5 % 3 = 2. Other forms use 0.
    const int channel = (f.srcChannel || f.dstChannel) ? s.width % strideMax % (f.srcChannel ? f.inStride : f.outStride) : 0;
    SourceImage src(rowBytesOf(s.width, f.inStride, e), s.height, s.src, s.srcPlace, seed++);
    DestImage dst(rowBytesOf(s.width, f.outStride, e), s.height, s.dst, s.dstOffset, seed++);
    // Each side is shifted only if its own pointer addresses a channel; in C3C1R the destination
    // starts at its first element.
    const size_t sOff = f.srcChannel ? channel * e : 0, dOff = f.dstChannel ? channel * e : 0;
    // Expected image, element by element. For C3C1R in 8u with channel 2, pixel 4 comes from
    // source byte 2 + 4 * 3 = 14 and goes to destination byte 4. Elements that no pair names are
    // left as want held them.
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x)
        for (auto [o, i] : f.pairs)
          std::memcpy(dst.want(y) + dOff + (static_cast<size_t>(x) * f.outStride + o) * e,
                      src.row(y) + sOff + (static_cast<size_t>(x) * f.inStride + i) * e, e);
    ASSERT_EQ(fn(reinterpret_cast<const T*>(src.origin() + sOff), src.step(),
                 reinterpret_cast<T*>(dst.origin() + dOff), dst.step(), {s.width, s.height}),
              StatusOk)
        << f.name << " " << s;
    ASSERT_TRUE(dst.matches()) << f.name << " e" << e << " channel " << channel << " " << s;
    ASSERT_TRUE(src.unchanged()) << f.name << " " << s;
  }
}

TEST(ImageCopy, EveryLayoutTypeAndShape) {
  for (const Form& f : forms()) {
    sweepForm<Wyq8u>(f, f.f8u);
    sweepForm<Wyq16s>(f, f.f16s);
    sweepForm<Wyq16u>(f, f.f16u);
    sweepForm<Wyq32s>(f, f.f32s);
    sweepForm<Wyq32f>(f, f.f32f);
  }
}

// Pointers before sizes; nothing written on failure.
TEST(ImageCopy, ArgumentChecksInOrder) {
  Wyq8u s[64] = {}, d[64];
  for (const Form& f : forms()) {
    // The row with a null source and an empty region fixes the order of the two checks. The
    // negative sizes must be refused before they can turn into huge unsigned counts.
    struct Case {
      const void* src;
      void* dst;
      Size2D roi;
      StatusCode want;
    } cases[] = {{nullptr, d, {1, 1}, ErrNullPointer}, {s, nullptr, {1, 1}, ErrNullPointer},
                 {nullptr, d, {0, 0}, ErrNullPointer}, {s, d, {0, 1}, ErrSize},
                 {s, d, {1, 0}, ErrSize},              {s, d, {-5, 1}, ErrSize},
                 {s, d, {1, INT32_MIN}, ErrSize}};
    for (const Case& c : cases) {
      // Refilled for each row, so the loop below sees the effect of these two calls alone.
      std::memset(d, 0x5A, sizeof d);
      EXPECT_EQ(f.f8u(static_cast<const Wyq8u*>(c.src), 16, static_cast<Wyq8u*>(c.dst), 16, c.roi), c.want)
          << f.name;
      EXPECT_EQ(f.f32f(static_cast<const Wyq32f*>(c.src), 16, static_cast<Wyq32f*>(c.dst), 16, c.roi), c.want)
          << f.name;
      for (Wyq8u b : d) ASSERT_EQ(b, 0x5A) << f.name << ": a refused call wrote";
    }
  }
}

// Bit patterns move unchanged: 32f signalling NaNs and -0, 16u and 16s alike.
TEST(ImageCopy, ValuesMoveAsBitPatterns) {
  // Two signalling NaNs, a negative quiet NaN with a payload, and -0. Moving them as numbers could
  // set the quiet bit, so the test compares bytes.
  const uint32_t bits[4] = {0x7F800001u, 0xFFC12345u, 0x80000000u, 0x7FBFFFFFu};
  Wyq32f src[4 * 5], dst[4 * 5];
  for (int i = 0; i < 20; ++i) std::memcpy(&src[i], &bits[i % 4], 4);
  for (const Form& f : forms()) {
    // The buffers hold four-element pixels, so only forms with stride 4 on both sides fit. For
    // C4CR the pointer stays at element 0, and its one pair checks just that channel.
    if (f.inStride != 4 || f.outStride != 4) continue;
    std::memset(dst, 0, sizeof dst);
    ASSERT_EQ(f.f32f(src, 80, dst, 80, {5, 1}), StatusOk);
    for (int x = 0; x < 5; ++x)
      for (auto [o, i] : f.pairs) ASSERT_EQ(std::memcmp(&dst[4 * x + o], &src[4 * x + i], 4), 0) << f.name;
  }
  Wyq16u u[7] = {0xFFFF, 0x8000, 1, 0, 0x7FFF, 0x1234, 0xFEDC}, a[7], b[7];
  ASSERT_EQ(wyqiCopy_16u_C1R(u, 14, a, 14, {7, 1}), StatusOk);
  ASSERT_EQ(wyqiCopy_16s_C1R(reinterpret_cast<const Wyq16s*>(u), 14, reinterpret_cast<Wyq16s*>(b), 14, {7, 1}),
            StatusOk);
  EXPECT_EQ(std::memcmp(a, u, sizeof u), 0);
  EXPECT_EQ(std::memcmp(b, u, sizeof u), 0);
}

// A copy of an image onto itself (same pointer, same step) leaves it unchanged, in every form whose source
// and destination have one layout.
TEST(ImageCopy, OntoItselfLeavesTheImage) {
  for (const Form& f : forms()) {
    // The strides must agree: otherwise pixel x would be written at another place than it was read
    // from and spoil pixels still to come.
    if (f.inStride != f.outStride) continue;
    for (int w : {1, 17, 131}) {
      // Room for four-byte elements plus 8 bytes of padding; the padding is part of the comparison
      // below.
      const int step = w * f.inStride * 4 + 8;
      std::vector<Wyq8u> img(static_cast<size_t>(step) * 3), before;
      fillRandom(img.data(), img.size(), w);
      before = img;
      ASSERT_EQ(f.f32f(reinterpret_cast<Wyq32f*>(img.data()), step, reinterpret_cast<Wyq32f*>(img.data()), step, {w, 3}),
                StatusOk);
      // The same memory taken as 8u: w * 4 pixels of one byte per element cover exactly the bytes
      // of w pixels in 32f.
      ASSERT_EQ(f.f8u(img.data(), step, img.data(), step, {w * 4, 3}), StatusOk);
      ASSERT_EQ(img, before) << f.name << " width " << w;
    }
  }
}

// The platform-width forms copy as the plain ones, row by row.
template <class T>
using CopyLFn = StatusCode (*)(const T*, intptr_t, T*, intptr_t, Size2D_L);

// A single stride, since these forms have one layout on both sides. alpha marks the form whose
// fourth element is left alone.
struct FormL {
  std::string name;
  int stride;
  bool alpha;
  CopyLFn<Wyq8u> f8u;
  CopyLFn<Wyq16s> f16s;
  CopyLFn<Wyq16u> f16u;
  CopyLFn<Wyq32s> f32s;
  CopyLFn<Wyq32f> f32f;
};
#define WYQ_FORM_L(L, S, A) \
  FormL { #L, S, A, wyqiCopy_8u_##L, wyqiCopy_16s_##L, wyqiCopy_16u_##L, wyqiCopy_32s_##L, wyqiCopy_32f_##L }

template <class T>
void sweepFormL(const FormL& f, CopyLFn<T> fn) {
  const size_t e = sizeof(T);
  uint64_t seed = 3;
  for (const Shape& s : regionShapes()) {
    SourceImage src(rowBytesOf(s.width, f.stride, e), s.height, s.src, s.srcPlace, seed++);
    DestImage dst(rowBytesOf(s.width, f.stride, e), s.height, s.dst, s.dstOffset, seed++);
    // With alpha set only three elements per pixel are expected to change, though the stride is
    // still 4.
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x)
        for (int c = 0; c < (f.alpha ? 3 : f.stride); ++c)
          std::memcpy(dst.want(y) + (static_cast<size_t>(x) * f.stride + c) * e,
                      src.row(y) + (static_cast<size_t>(x) * f.stride + c) * e, e);
    ASSERT_EQ(fn(reinterpret_cast<const T*>(src.origin()), src.step(), reinterpret_cast<T*>(dst.origin()),
                 dst.step(), {s.width, s.height}),
              StatusOk);
    ASSERT_TRUE(dst.matches()) << f.name << " e" << e << " " << s;
  }
}

TEST(ImageCopy, PlatformWidthForms) {
  const FormL fl[] = {WYQ_FORM_L(C1R_L, 1, false), WYQ_FORM_L(C3R_L, 3, false), WYQ_FORM_L(C4R_L, 4, false),
                      WYQ_FORM_L(AC4R_L, 4, true)};
  for (const FormL& f : fl) {
    sweepFormL<Wyq8u>(f, f.f8u);
    sweepFormL<Wyq16s>(f, f.f16s);
    sweepFormL<Wyq16u>(f, f.f16u);
    sweepFormL<Wyq32s>(f, f.f32s);
    sweepFormL<Wyq32f>(f, f.f32f);
    Wyq8u b[4] = {};
    // Null pointer and empty region together: the pointer is reported, as in the plain forms.
    EXPECT_EQ(f.f8u(nullptr, 4, b, 4, {0, 0}), ErrNullPointer);
    EXPECT_EQ(f.f8u(b, 4, nullptr, 4, {1, 1}), ErrNullPointer);
    EXPECT_EQ(f.f8u(b, 4, b + 1, 4, {1, 0}), ErrSize);
    EXPECT_EQ(f.f8u(b, 4, b + 1, 4, {-1, 1}), ErrSize);
  }
}

// Rows of exactly 2^30 bytes and of 2^30 + 1 (two pieces), where the address space and memory allow.
TEST(ImageCopy, PlatformWidthRowsOfAGibibyte) {
  if (sizeof(void*) < 8) GTEST_SKIP() << "x86-64 only";
  const size_t n = (size_t{1} << 30) + 1;
  std::vector<Wyq8u> src, dst;
  try {
    // Allocation failure leads to a skip, not a failure. The 64 spare bytes give the check past
    // the row a byte to read for both widths.
    src.resize(n + 64);
    dst.assign(n + 64, 0x11);
  } catch (const std::bad_alloc&) {
    GTEST_SKIP() << "not enough memory";
  }
  // Marks the source sparsely, which is much quicker than filling a gibibyte. The odd distance
  // moves the marks through different positions within power-of-two blocks.
  for (size_t i = 0; i < src.size(); i += 4093) src[i] = static_cast<Wyq8u>(i * 7 + 1);
  // Index n - 2 = 2^30 - 1 is the last byte of the shorter row and n - 1 = 2^30 the extra byte of
  // the longer one. At the shorter width 0xB2 must not arrive, so an overrun by one byte is seen
  // against 0x11.
  src[n - 2] = 0xA1;
  src[n - 1] = 0xB2;
  for (intptr_t width : {intptr_t{1} << 30, (intptr_t{1} << 30) + 1}) {
    // Without this the second width would find the bytes of the first already in place and could
    // pass without copying them.
    std::fill(dst.begin(), dst.end(), 0x11);
    ASSERT_EQ(wyqiCopy_8u_C1R_L(src.data(), 0, dst.data(), 0, Size2D_L{width, 1}), StatusOk);
    EXPECT_EQ(std::memcmp(src.data(), dst.data(), static_cast<size_t>(width)), 0) << width;
    EXPECT_EQ(dst[static_cast<size_t>(width)], 0x11) << "one byte past the row";
  }
}

// Bit 0 of the managed copy's flags chooses the stores; the bytes are those of the plain copy.
TEST(ImageCopy, ManagedCopyAnyFlags) {
  uint64_t seed = 9;
  // Bit 0 is set in 1, 3 and -1 and clear in 0, 2 and 0x100, so both settings are tried with other
  // bits on.
  for (int32_t flags : {0, 1, 2, 3, -1, 0x100}) {
    for (const Shape& s : regionShapes()) {
      if (s.width < 60 && s.width % 7) continue;  // the managed copy's wide paths start at 64 bytes
      // Each unit of shape width becomes five one-byte pixels, so a width of 60 gives a row of 300
      // bytes.
      SourceImage src(s.width * 5, s.height, s.src, s.srcPlace, seed++);
      DestImage dst(s.width * 5, s.height, s.dst, s.dstOffset, seed++);
      for (int y = 0; y < s.height; ++y) std::memcpy(dst.want(y), src.row(y), s.width * 5);
      ASSERT_EQ(wyqiCopyManaged_8u_C1R(src.origin(), src.step(), dst.origin(), dst.step(), {s.width * 5, s.height},
                                       flags),
                StatusOk);
      ASSERT_TRUE(dst.matches()) << "flags " << flags << " " << s;
    }
  }
  Wyq8u b[4];
  EXPECT_EQ(wyqiCopyManaged_8u_C1R(nullptr, 1, b, 1, {0, 1}, 1), ErrNullPointer);
  EXPECT_EQ(wyqiCopyManaged_8u_C1R(b, 1, b, 1, {1, 0}, 1), ErrSize);
}

// Large copies (past the cache-bypass thresholds) give the bytes of small ones.
TEST(ImageCopy, LargeRegions) {
  const int w = 1500, h = 700;  // 4.2 MB C4 rows, merged and not
  for (bool packed : {true, false}) {
    // Packed rows follow each other without a gap and can be taken as one run; the 64 extra bytes
    // force a copy row by row.
    const int step = w * 4 + (packed ? 0 : 64);
    std::vector<Wyq8u> src(static_cast<size_t>(step) * h), dst(src.size(), 0xEE);
    fillRandom(src.data(), src.size(), 77);
    ASSERT_EQ(wyqiCopy_8u_C4R(src.data(), step, dst.data(), step, {w, h}), StatusOk);
    for (int y = 0; y < h; ++y) {
      // Compared row by row because the source padding is random while the destination padding
      // must still hold 0xEE.
      ASSERT_EQ(std::memcmp(&src[static_cast<size_t>(y) * step], &dst[static_cast<size_t>(y) * step], w * 4), 0);
      if (!packed) ASSERT_EQ(dst[static_cast<size_t>(y) * step + w * 4], 0xEE);
    }
  }
}

TEST(ImageCopy, BuildsAgree) {
  const int w = 67, h = 3;
  // 16 bytes per pixel cover four channels of four bytes, the largest source any form reads.
  std::vector<Wyq8u> src(static_cast<size_t>(w) * 16 * h);
  fillRandom(src.data(), src.size(), 21);
  for (const Form& f : forms()) {
    // One type stands for each element size: 8u, 16s and 32f. The name is pasted from the size and
    // the layout, for example wyqiCopy_16s_AC4C3R.
    for (size_t e : {1, 2, 4}) {
      const std::string name = "wyqiCopy_" + std::string(e == 1 ? "8u" : e == 2 ? "16s" : "32f") + "_" + f.name;
      const int srcStep = static_cast<int>(w * f.inStride * e), dstStep = static_cast<int>(w * f.outStride * e);
      // The output is counted and passed as bytes for every element type, so one pointer type
      // serves all names; the steps computed above are in bytes already.
      EXPECT_TRUE(buildsAgree("wyqimage", name.c_str(), static_cast<size_t>(dstStep) * h,
                              [&](CopyFn<Wyq8u> fn, Wyq8u* out) {
                                // Chosen-channel forms get channel 1, one element into the first
                                // pixel. Their stride is at least 3, so the last pixel's element
                                // still lies inside the row.
                                return fn(src.data() + (f.srcChannel ? e : 0), srcStep, out + (f.dstChannel ? e : 0),
                                          dstStep, {w, h});
                              }));
    }
  }
}

}  // namespace
