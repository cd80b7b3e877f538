// Constant-border copies against the geometry of the definition (the region at row T, column L of a W x H
// destination, the value everywhere else, AC4 channel 3 never written), every strip empty or not, for every
// type, layout and form; the in-place forms never touch the region; the check orders as tables; builds agree.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/crossbuild.h"
#include "support/image_sweep.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;
using namespace wyq::test::images;

namespace {

// The three forms of one type and layout, called with byte pointers and a value's bytes.
struct Forms {
  const char* name;
  int channels, written;  // channels per pixel, channels the border and body write
  StatusCode (*r)(const void*, int32_t, Size2D, void*, int32_t, Size2D, int32_t, int32_t, const void*);
  StatusCode (*rl)(const void*, intptr_t, Size2D_L, void*, intptr_t, Size2D_L, intptr_t, intptr_t, const void*);
  // Takes a pointer to the region inside the destination, not to the destination's first pixel,
  // and one step for both. The border above and to the left is therefore at lower addresses than
  // the pointer.
  StatusCode (*ir)(void*, intptr_t, Size2D_L, Size2D_L, intptr_t, intptr_t, const void*);
  size_t e;
};

// Adapters: the one-channel forms take the value itself, the others a pointer.
#define WYQ_BORDER_ARRAY(T, L, CH, WR)                                                                          \
  Forms {                                                                                                       \
    #T "_" #L, CH, WR,                                                                                          \
        [](const void* s, int32_t ss, Size2D sr, void* d, int32_t ds, Size2D dr, int32_t t, int32_t l,          \
           const void* v) {                                                                                     \
          return wyqiCopyConstBorder_##T##_##L##R(static_cast<const Wyq##T*>(s), ss, sr, static_cast<Wyq##T*>(d), \
                                                  ds, dr, t, l, static_cast<const Wyq##T*>(v));                  \
        },                                                                                                      \
        [](const void* s, intptr_t ss, Size2D_L sr, void* d, intptr_t ds, Size2D_L dr, intptr_t t, intptr_t l,  \
           const void* v) {                                                                                     \
          return wyqiCopyConstBorder_##T##_##L##R_L(static_cast<const Wyq##T*>(s), ss, sr,                      \
                                                    static_cast<Wyq##T*>(d), ds, dr, t, l,                      \
                                                    static_cast<const Wyq##T*>(v));                             \
        },                                                                                                      \
        [](void* d, intptr_t ds, Size2D_L sr, Size2D_L dr, intptr_t t, intptr_t l, const void* v) {            \
          return wyqiCopyConstBorder_##T##_##L##IR_L(static_cast<Wyq##T*>(d), ds, sr, dr, t, l,                 \
                                                     static_cast<const Wyq##T*>(v));                            \
        },                                                                                                      \
        sizeof(Wyq##T)                                                                                          \
  }
// The value arrives as raw bytes and is copied into a Wyq variable with memcpy, so the byte buffer
// needs no alignment for the type. The lambdas capture nothing, which lets them convert to the
// plain function pointers of Forms.
#define WYQ_BORDER_ONE(T)                                                                                       \
  Forms {                                                                                                       \
    #T "_C1", 1, 1,                                                                                             \
        [](const void* s, int32_t ss, Size2D sr, void* d, int32_t ds, Size2D dr, int32_t t, int32_t l,          \
           const void* v) {                                                                                     \
          Wyq##T x;                                                                                             \
          std::memcpy(&x, v, sizeof x);                                                                         \
          return wyqiCopyConstBorder_##T##_C1R(static_cast<const Wyq##T*>(s), ss, sr, static_cast<Wyq##T*>(d), ds, \
                                               dr, t, l, x);                                                    \
        },                                                                                                      \
        [](const void* s, intptr_t ss, Size2D_L sr, void* d, intptr_t ds, Size2D_L dr, intptr_t t, intptr_t l,  \
           const void* v) {                                                                                     \
          Wyq##T x;                                                                                             \
          std::memcpy(&x, v, sizeof x);                                                                         \
          return wyqiCopyConstBorder_##T##_C1R_L(static_cast<const Wyq##T*>(s), ss, sr, static_cast<Wyq##T*>(d), \
                                                 ds, dr, t, l, x);                                              \
        },                                                                                                      \
        [](void* d, intptr_t ds, Size2D_L sr, Size2D_L dr, intptr_t t, intptr_t l, const void* v) {            \
          Wyq##T x;                                                                                             \
          std::memcpy(&x, v, sizeof x);                                                                         \
          return wyqiCopyConstBorder_##T##_C1IR_L(static_cast<Wyq##T*>(d), ds, sr, dr, t, l, x);                \
        },                                                                                                      \
        sizeof(Wyq##T)                                                                                          \
  }
// Four entries for each type, in the order C1, C3, C4, AC4. ChecksInOrder picks its form by index,
// so a change of order here changes what it tests.
#define WYQ_BORDER_TYPE(T) \
  WYQ_BORDER_ONE(T), WYQ_BORDER_ARRAY(T, C3, 3, 3), WYQ_BORDER_ARRAY(T, C4, 4, 4), WYQ_BORDER_ARRAY(T, AC4, 4, 3)

const std::vector<Forms>& allForms() {
  static const std::vector<Forms> v = {WYQ_BORDER_TYPE(8u), WYQ_BORDER_TYPE(16s), WYQ_BORDER_TYPE(16u),
                                       WYQ_BORDER_TYPE(32s), WYQ_BORDER_TYPE(32f)};
  return v;
}

// Region size and the four strip widths, in pixels. The destination is left + w + right by top + h
// + bottom.
struct Geometry {
  int w, h, top, left, right, bottom;
};

// Every strip empty and not, short and long rows, narrow and wide borders.
std::vector<Geometry> geometries() {
  // Width and height are derived from the strips so that they vary without more loops. For t = 2,
  // l = 17, r = 19 the sum is 84, and 84 % 40 = 4 gives w = 5; heights run from 1 to 4.
  std::vector<Geometry> g;
  for (int t : {0, 2})
    for (int b : {0, 1})
      for (int l : {0, 1, 5, 17})
        for (int r : {0, 3, 19}) g.push_back({1 + (t * 7 + l * 3 + r) % 40, 1 + (l + b) % 4, t, l, r, b});
  // Here the strips follow from the width instead: w = 64 gets left 64 % 9 = 1 and right 320 % 23
  // = 21.
  for (int w : {1, 2, 7, 16, 33, 64, 131, 257}) g.push_back({w, 2, 1, w % 9, (w * 5) % 23, 1});
  // No border at all: the destination is exactly the region, so the first two forms reduce to a
  // plain copy.
  g.push_back({3, 3, 0, 0, 0, 0});
  return g;
}

// Form 0: R, 1: R_L, 2: IR_L.
void sweepForms(const Forms& f) {
  uint64_t seed = 31;
  for (int form = 0; form < 3; ++form)
    for (const Geometry& g : geometries()) {
      const int W = g.left + g.w + g.right, H = g.top + g.h + g.bottom;
      const size_t px = f.channels * f.e;
      const Steps steps = (g.w + g.left) % 2 ? Steps::Padded : Steps::Packed;
      // Built for the in-place form too, which ignores it; that keeps one loop body for all three
      // forms.
      SourceImage src(g.w * px, g.h, steps, g.w % 3 ? guardedAfter() : guardedBefore(), seed++);
      DestImage dst(W * px, H, steps, (g.w * 7 + g.left) % 64, seed++);
      // 16 bytes hold the largest pixel, four channels of four bytes. Smaller layouts read only
      // the first bytes.
      uint8_t value[16];
      fillRandom(value, sizeof value, seed++);
      for (int j = 0; j < H; ++j)
        for (int i = 0; i < W; ++i) {
          const bool body = j >= g.top && j < g.top + g.h && i >= g.left && i < g.left + g.w;
          if (body && form == 2) continue;  // the in-place region is neither read nor written
          // Body pixels are shifted back by the border, so destination (T, L) takes source (0, 0).
          // Outside the body every pixel starts again at the first byte of value.
          const uint8_t* from = body ? src.row(j - g.top) + (i - g.left) * px : value;
          // For AC4 this copies three of the four channels, in body and border alike. The fourth
          // keeps what want held before, so a form that writes it fails the comparison.
          std::memcpy(dst.want(j) + i * px, from, f.written * f.e);
        }
      StatusCode st;
      if (form == 0) {
        st = f.r(src.origin(), src.step(), {g.w, g.h}, dst.origin(), dst.step(), {W, H}, g.top, g.left, value);
      } else if (form == 1) {
        st = f.rl(src.origin(), src.step(), {g.w, g.h}, dst.origin(), dst.step(), {W, H}, g.top, g.left, value);
      } else {
        // The region starts at row T and column L of the destination, and the column counts whole
        // pixels of px bytes. The call must reach back from here by T rows and L pixels to find
        // the border's first pixel.
        uint8_t* region = dst.row(g.top) + g.left * px;
        st = f.ir(region, dst.step(), {g.w, g.h}, {W, H}, g.top, g.left, value);
      }
      ASSERT_EQ(st, StatusOk);
      // For form 2 the expected region is what the image held before the call, so a write inside
      // it shows up here as well.
      ASSERT_TRUE(dst.matches()) << f.name << " form " << form << ": w " << g.w << " h " << g.h << " T " << g.top
                                 << " L " << g.left << " R " << g.right << " B " << g.bottom;
      ASSERT_TRUE(src.unchanged());
    }
}

TEST(ImageConstBorder, EveryTypeLayoutFormAndGeometry) {
  // 20 table entries, 3 forms and 57 geometries make 3420 calls; a new geometry adds 60.
  for (const Forms& f : allForms()) sweepForms(f);
}

// Values are bit patterns: -0.0 and NaN payloads in 32f, 0xFFFF and -1 alike in 16u and 16s.
TEST(ImageConstBorder, ValueBits) {
  // In order: -0.0, a signalling NaN and a quiet NaN with its sign set. Arithmetic or a conversion
  // on the way could change the NaN bits, so they are written and read back with memcpy.
  const uint32_t bits[] = {0x80000000u, 0x7FA00001u, 0xFFC0BEEFu};
  for (uint32_t b : bits) {
    Wyq32f v, src = 1.0f, dst[9];
    std::memcpy(&v, &b, 4);
    ASSERT_EQ(wyqiCopyConstBorder_32f_C1R(&src, 4, {1, 1}, dst, 12, {3, 3}, 1, 1, v), StatusOk);
    for (int i = 0; i < 9; ++i) {
      uint32_t got;
      std::memcpy(&got, &dst[i], 4);
      // Index 4 is the centre of the 3 x 3 destination and holds the source pixel, 1.0f as
      // 0x3F800000. The other eight are border.
      ASSERT_EQ(got, i == 4 ? 0x3F800000u : b) << i;
    }
  }
  Wyq16u a[12], s16 = 7;
  Wyq16s c[12], t16 = 7;
  // One pixel at row 1, column 2 of a 4 x 3 image. Its strips and the pixel cover all 12 elements,
  // so the whole arrays can be compared below.
  ASSERT_EQ(wyqiCopyConstBorder_16u_C1R(&s16, 2, {1, 1}, a, 8, {4, 3}, 1, 2, 0xFFFF), StatusOk);
  ASSERT_EQ(wyqiCopyConstBorder_16s_C1R(&t16, 2, {1, 1}, c, 8, {4, 3}, 1, 2, -1), StatusOk);
  EXPECT_EQ(std::memcmp(a, c, sizeof a), 0);
}

TEST(ImageConstBorder, ChecksInOrder) {
  Wyq8u s[64] = {}, d[256];
  const Wyq8u v[4] = {1, 2, 3, 4};
  std::memset(d, 0x5A, sizeof d);
  const Forms& c3 = allForms()[1];  // 8u C3
  // Rows with two bad arguments fix the order of the checks: a null image before a zero step, a
  // step before a null value, a size before a null value. So the order is image pointers, steps,
  // sizes and offsets, then the value.
  struct Case {
    const char* what;
    const void* src;
    int32_t srcStep;
    Size2D sr;
    void* dst;
    int32_t dstStep;
    Size2D dr;
    // With left at INT32_MAX, left + width does not fit 32 bits. The row expects ErrSize, so the
    // fit must be tested without a sum that wraps to a small or negative number.
    int32_t top, left;
    const void* value;
    StatusCode want;
  } cases[] = {
      {"src null, step 0", nullptr, 0, {2, 2}, d, 16, {4, 4}, 1, 1, v, ErrNullPointer},
      {"dst null", s, 8, {2, 2}, nullptr, 16, {4, 4}, 1, 1, v, ErrNullPointer},
      {"srcStep 0", s, 0, {2, 2}, d, 16, {4, 4}, 1, 1, v, ErrStep},
      {"dstStep 0", s, 8, {2, 2}, d, 0, {4, 4}, 1, 1, v, ErrStep},
      {"dstStep -1, value null", s, 8, {2, 2}, d, -1, {4, 4}, 1, 1, nullptr, ErrStep},
      {"width 0", s, 8, {0, 2}, d, 16, {4, 4}, 1, 1, v, ErrSize},
      {"dst height 0", s, 8, {2, 2}, d, 16, {4, 0}, 0, 0, v, ErrSize},
      {"top -1", s, 8, {2, 2}, d, 16, {4, 4}, -1, 1, v, ErrSize},
      {"left -1", s, 8, {2, 2}, d, 16, {4, 4}, 1, -1, v, ErrSize},
      {"W = w + L - 1", s, 8, {2, 2}, d, 16, {2, 4}, 1, 1, v, ErrSize},
      {"H = h + T - 1", s, 8, {2, 2}, d, 16, {4, 2}, 1, 1, v, ErrSize},
      {"left at the limit", s, 8, {2, 2}, d, 16, {4, 4}, 1, INT32_MAX, v, ErrSize},
      {"value null", s, 8, {2, 2}, d, 16, {4, 4}, 1, 1, nullptr, ErrNullPointer},
      {"value null, width 0", s, 8, {0, 2}, d, 16, {4, 4}, 1, 1, nullptr, ErrSize},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c3.r(c.src, c.srcStep, c.sr, c.dst, c.dstStep, c.dr, c.top, c.left, c.value), c.want) << c.what;
    // The same rows serve the pointer-wide form. INT32_MAX does not overflow intptr_t in 64-bit
    // builds, but is still far beyond a width of 4, so the same code is expected; the overflow of
    // the wide type is tried in the in-place table.
    EXPECT_EQ(c3.rl(c.src, c.srcStep, {c.sr.width, c.sr.height}, c.dst, c.dstStep, {c.dr.width, c.dr.height},
                    c.top, c.left, c.value),
              c.want)
        << c.what << " (_L)";
  }
  // In place: the value array with the image pointer, then the step, then the sizes.
  struct InPlace {
    const char* what;
    // d + 20 leaves room before the region for one row of 16 bytes and one three-byte pixel, the
    // border that top = left = 1 describes, so the good arguments describe memory inside d.
    void* img;
    intptr_t step;
    Size2D_L sr, dr;
    intptr_t top, left;
    const void* value;
    StatusCode want;
  } ip[] = {
      {"image null", nullptr, 16, {2, 2}, {4, 4}, 1, 1, v, ErrNullPointer},
      {"value null, width 0", d + 20, 16, {0, 2}, {4, 4}, 1, 1, nullptr, ErrNullPointer},
      {"value null, step 0", d + 20, 0, {2, 2}, {4, 4}, 1, 1, nullptr, ErrNullPointer},
      {"step 0", d + 20, 0, {2, 2}, {4, 4}, 1, 1, v, ErrStep},
      {"width 0", d + 20, 16, {0, 2}, {4, 4}, 1, 1, v, ErrSize},
      {"H = h + T - 1", d + 20, 16, {2, 2}, {4, 2}, 1, 1, v, ErrSize},
      {"left at the limit", d + 20, 16, {2, 2}, {4, 4}, 1, INTPTR_MAX, v, ErrSize},
  };
  for (const InPlace& c : ip) EXPECT_EQ(c3.ir(c.img, c.step, c.sr, c.dr, c.top, c.left, c.value), c.want) << c.what;
  // Checked once after all the rows, because no call so far was expected to write anything.
  for (Wyq8u b : d) ASSERT_EQ(b, 0x5A) << "a refused call wrote";
  // In place with no border: nothing to write.
  EXPECT_EQ(c3.ir(d, 16, {2, 2}, {2, 2}, 0, 0, v), StatusOk);
  for (Wyq8u b : d) ASSERT_EQ(b, 0x5A);
}

TEST(ImageConstBorder, BuildsAgree) {
  const int w = 37, h = 3, W = 61, H = 7;
  // 16 bytes per pixel is the most any type and layout needs, so one buffer serves all
  // combinations.
  std::vector<Wyq8u> src(w * 16 * h);
  fillRandom(src.data(), src.size(), 4);
  // Passed as untyped bytes: each form reads as many as its own pixel needs. As 32f the first two
  // elements are NaN patterns, as 8u the first four bytes are 0xFF.
  const Wyq32s v[4] = {-1, 0x7F800001, 3, 4};
  // C1 is not in the list because its functions take the value itself, not a pointer, and so do
  // not fit the Fn type below.
  for (const char* t : {"8u", "16s", "16u", "32s", "32f"})
    for (const char* l : {"C3", "C4", "AC4"}) {
      // Both sizes are read off the names: the first character of the type gives 1, 2 or 4 bytes,
      // and the layout gives 4 channels for AC4, otherwise its digit.
      const int e = t[0] == '8' ? 1 : t[0] == '1' ? 2 : 4, ch = l[0] == 'A' ? 4 : l[1] - '0';
      using Fn = StatusCode (*)(const Wyq8u*, int32_t, Size2D, Wyq8u*, int32_t, Size2D, int32_t, int32_t, const void*);
      const std::string name = std::string("wyqiCopyConstBorder_") + t + "_" + l + "R";
      // Top 2 and left 5 leave 61 - 42 = 19 columns on the right and 7 - 5 = 2 rows below, so no
      // strip is empty.
      EXPECT_TRUE(buildsAgree("wyqimage", name.c_str(), static_cast<size_t>(W) * ch * e * H, [&](Fn fn, Wyq8u* out) {
        return fn(src.data(), w * ch * e, {w, h}, out, W * ch * e, {W, H}, 2, 5, v);
      }));
    }
}

}  // namespace
