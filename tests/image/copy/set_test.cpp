// Image fills of every layout and element type against the definition (channel k of every pixel of the
// region receives value[k]; AC4 leaves channel 3, CR forms every channel but the chosen one), over every
// region shape; bit patterns of the values; argument checks; agreement of every image build.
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

// Holds the six entry points of one element type. The array forms take their values through a
// pointer and the others take one by value, so callSet hides the two signatures from the tests.
template <class T>
struct SetFns {
  StatusCode (*c1)(T, T*, int32_t, Size2D);
  StatusCode (*c3)(const T*, T*, int32_t, Size2D);
  StatusCode (*c4)(const T*, T*, int32_t, Size2D);
  StatusCode (*ac4)(const T*, T*, int32_t, Size2D);
  StatusCode (*c3c)(T, T*, int32_t, Size2D);
  StatusCode (*c4c)(T, T*, int32_t, Size2D);
};
// The initialiser is positional, so the functions must keep the field order of SetFns. Swapping
// C3R and C4R would still compile, since their types are equal.
#define WYQ_SET_FNS(T) \
  SetFns<Wyq##T> { wyqiSet_##T##_C1R, wyqiSet_##T##_C3R, wyqiSet_##T##_C4R, wyqiSet_##T##_AC4R, wyqiSet_##T##_C3CR, wyqiSet_##T##_C4CR }

// The forms as (pixel stride, channels written, chosen-channel pointer).
struct SetForm {
  const char* name;
  int stride, written;
  bool channel;
};
// The row number is the form index that callSet switches on, so the two must change together.
const SetForm kForms[] = {{"C1R", 1, 1, false}, {"C3R", 3, 3, false}, {"C4R", 4, 4, false},
                          {"AC4R", 4, 3, false}, {"C3CR", 3, 1, true}, {"C4CR", 4, 1, true}};

// Forms 0, 4 and 5 read v[0] here, before the library is entered, so v may be null only for the
// array forms 1 to 3.
template <class T>
StatusCode callSet(const SetFns<T>& f, int form, const T* v, T* dst, int step, Size2D roi) {
  switch (form) {
    case 0: return f.c1(v[0], dst, step, roi);
    case 1: return f.c3(v, dst, step, roi);
    case 2: return f.c4(v, dst, step, roi);
    case 3: return f.ac4(v, dst, step, roi);
    case 4: return f.c3c(v[0], dst, step, roi);
    default: return f.c4c(v[0], dst, step, roi);
  }
}

template <class T>
void sweepSet(const SetFns<T>& f) {
  const size_t e = sizeof(T);
  uint64_t seed = 11;
  for (int form = 0; form < 6; ++form) {
    const SetForm& sf = kForms[form];
    for (const Shape& s : regionShapes()) {
      T v[4];
      fillRandom(reinterpret_cast<Wyq8u*>(v), sizeof v, seed);  // any bit pattern, NaNs included
      // The width picks the channel, which varies it without a further loop: width 5 gives channel
      // 2 for C3CR and channel 1 for C4CR.
      const int channel = sf.channel ? s.width % sf.stride : 0;
      DestImage dst(static_cast<size_t>(s.width) * sf.stride * e, s.height, s.dst, s.dstOffset, seed++);
      // Only elements the form writes are put into the expected image. Copying bytes keeps the
      // exact bit pattern of a NaN.
      for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
          for (int c = 0; c < sf.written; ++c)
            std::memcpy(dst.want(y) + (static_cast<size_t>(x) * sf.stride + c + channel) * e, &v[c], e);
      // A channel form gets a pointer already moved to the chosen channel of the first pixel.
      ASSERT_EQ(callSet(f, form, v, reinterpret_cast<T*>(dst.origin() + channel * e), dst.step(),
                        {s.width, s.height}),
                StatusOk);
      ASSERT_TRUE(dst.matches()) << sf.name << " e" << e << " channel " << channel << " " << s;
    }
  }
}

TEST(ImageSet, EveryLayoutTypeAndShape) {
  sweepSet(WYQ_SET_FNS(8u));
  sweepSet(WYQ_SET_FNS(16s));
  sweepSet(WYQ_SET_FNS(16u));
  sweepSet(WYQ_SET_FNS(32s));
  sweepSet(WYQ_SET_FNS(32f));
}

// Fills large enough for the cache-bypass rule give the bytes of small ones, the row gaps untouched.
TEST(ImageSet, LargeRegions) {
  const int w = 1601, h = 1201;
  // The byte comparison below tells -0.0f from 0.0f, so a fill that loses the sign bit fails.
  const Wyq32f v[3] = {-0.0f, 1.5f, -3.25f};
  for (bool packed : {true, false}) {
    const int step = w * 12 + (packed ? 0 : 20);
    std::vector<Wyq8u> img(static_cast<size_t>(step) * h, 0x77);
    ASSERT_EQ(wyqiSet_32f_C3R(v, reinterpret_cast<Wyq32f*>(img.data()), step, {w, h}), StatusOk);
    for (int y = 0; y < h; ++y) {
      const Wyq8u* r = &img[static_cast<size_t>(y) * step];
      // Sampling every 97th pixel stops at x = 1552, so the last pixel, 1600, is checked on its
      // own below.
      for (int x = 0; x < w; x += 97) ASSERT_EQ(std::memcmp(r + 12 * x, v, 12), 0) << x << "," << y;
      ASSERT_EQ(std::memcmp(r + 12 * (w - 1), v, 12), 0);
      if (!packed) ASSERT_EQ(r[12 * w], 0x77);
    }
    std::vector<Wyq16u> img16(static_cast<size_t>(w) * h * 4);
    ASSERT_EQ(wyqiSet_16u_C1R(0xFFFF, img16.data(), w * 8, {w * 4, h}), StatusOk);
    for (Wyq16u x : img16) ASSERT_EQ(x, 0xFFFF);
  }
}

TEST(ImageSet, ArgumentChecksInOrder) {
  Wyq8u d[64];
  const Wyq8u v[4] = {1, 2, 3, 4};
  std::memset(d, 0x5A, sizeof d);
  const auto f = WYQ_SET_FNS(8u);
  for (int form = 0; form < 6; ++form) {
    const bool array = form >= 1 && form <= 3;
    // The region is empty too, so this also fixes the order: the null pointer is reported before
    // the size.
    EXPECT_EQ(callSet(f, form, v, static_cast<Wyq8u*>(nullptr), 16, {0, 0}), ErrNullPointer);
    EXPECT_EQ(callSet(f, form, v, d, 16, {0, 1}), ErrSize);
    EXPECT_EQ(callSet(f, form, v, d, 16, {1, -1}), ErrSize);
    if (array) {
      EXPECT_EQ(callSet(f, form, static_cast<const Wyq8u*>(nullptr), d, 16, {0, 0}), ErrNullPointer);
    }
  }
  // None of the rejected calls may have written a byte.
  for (Wyq8u b : d) ASSERT_EQ(b, 0x5A);
}

TEST(ImageSet, BuildsAgree) {
  const int w = 67, h = 3;
  const Wyq32f v[4] = {1.0f, -0.0f, 3.0f, 4.0f};
  using Arr = StatusCode (*)(const Wyq32f*, Wyq32f*, int32_t, Size2D);
  using One = StatusCode (*)(Wyq32f, Wyq32f*, int32_t, Size2D);
  for (const char* l : {"C3R", "C4R", "AC4R"}) {
    // The second character tells the strides apart: '3' in C3R gives 3, while '4' in C4R and 'C'
    // in AC4R both give 4.
    const int stride = l[1] == '3' ? 3 : 4;
    EXPECT_TRUE(buildsAgree("wyqimage", (std::string("wyqiSet_32f_") + l).c_str(), size_t(w) * stride * h,
                            [&](Arr fn, Wyq32f* out) { return fn(v, out, w * stride * 4, {w, h}); }));
  }
  for (const char* l : {"C1R", "C3CR", "C4CR"}) {
    const int stride = l[1] == '1' ? 1 : l[1] == '3' ? 3 : 4;
    // The channel forms start one element in, so they fill channel 1; C1R starts at the first
    // element.
    EXPECT_TRUE(buildsAgree("wyqimage", (std::string("wyqiSet_32f_") + l).c_str(), size_t(w) * stride * h,
                            [&](One fn, Wyq32f* out) { return fn(-2.5f, out + (stride > 1), w * stride * 4, {w, h}); }));
  }
}

}  // namespace
