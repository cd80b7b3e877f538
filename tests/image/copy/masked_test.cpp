// Masked copies and fills against the definition (a pixel is written when its mask byte is not zero; AC4
// forms write channels 0 to 2), mask bytes 1, 127 and 255 selecting and 0 not, all-zero masks writing
// nothing, over every region shape with the mask at its own step; argument checks; build agreement.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "support/crossbuild.h"
#include "support/image_sweep.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;
using namespace wyq::test::images;

namespace {

template <class T>
using MaskCopyFn = StatusCode (*)(const T*, int32_t, T*, int32_t, Size2D, const Wyq8u*, int32_t);
// The entry points of one element type, so that a single sweep can serve them all. The copies
// share a signature and sit in an array indexed by form, while the single-channel fill takes its
// value directly and the others take a pointer to channel values, so the fills need separate
// members.
template <class T>
struct MaskedFns {
  MaskCopyFn<T> copy[4];  // C1MR, C3MR, C4MR, AC4MR
  StatusCode (*set1)(T, T*, int32_t, Size2D, const Wyq8u*, int32_t);
  StatusCode (*set3)(const T*, T*, int32_t, Size2D, const Wyq8u*, int32_t);
  StatusCode (*set4)(const T*, T*, int32_t, Size2D, const Wyq8u*, int32_t);
  StatusCode (*setA)(const T*, T*, int32_t, Size2D, const Wyq8u*, int32_t);
};
// Token pasting builds both the type and the function names: 8u gives Wyq8u and wyqiCopy_8u_C1MR.
// The initializers must stay in the member order of MaskedFns.
#define WYQ_MASKED_FNS(T)                                                                            \
  MaskedFns<Wyq##T> {                                                                                \
    {wyqiCopy_##T##_C1MR, wyqiCopy_##T##_C3MR, wyqiCopy_##T##_C4MR, wyqiCopy_##T##_AC4MR},           \
        wyqiSet_##T##_C1MR, wyqiSet_##T##_C3MR, wyqiSet_##T##_C4MR, wyqiSet_##T##_AC4MR              \
  }

// Both arrays are indexed by form, in the order of MaskedFns::copy. The last form steps over 4
// channels but writes 3, so its fourth channel must survive.
const int kStride[4] = {1, 3, 4, 4}, kWritten[4] = {1, 3, 4, 3};
const char* const kNames[4] = {"C1MR", "C3MR", "C4MR", "AC4MR"};

// Mask bytes: half zero, the rest 1, 127, 255 or any other non-zero value; some masks all zero or all 255.
void fillMask(SourceImage& m, const Shape& s, uint64_t seed) {
  Rng r(seed);
  // The width picks the kind of mask: multiples of 7 give all zero, other multiples of 11 all 255,
  // the rest mixed. Width 77 is all zero because 7 is tested first.
  const int kind = s.width % 7 == 0 ? 0 : s.width % 11 == 0 ? 1 : 2;
  // With a zero step the rows share the same storage, so filling row 0 is enough.
  for (int y = 0; y < (s.src == Steps::Zero ? 1 : s.height); ++y)
    for (int x = 0; x < s.width; ++x) {
      // Draws 0 to 3 of 8 give a zero byte, 4 to 6 the fixed values, and 7 a random value from 1
      // to 255, never zero.
      const uint64_t k = r.below(8);
      const Wyq8u v = k < 4 ? 0 : k == 4 ? 1 : k == 5 ? 127 : k == 6 ? 255 : static_cast<Wyq8u>(r.below(255) + 1);
      m.row(y)[x] = kind == 0 ? 0 : kind == 1 ? 255 : v;
    }
}

// Runs the four forms over the region shapes, once as a copy and once as a fill, building the
// expected image pixel by pixel from the mask. A failed ASSERT leaves only this function, so the
// sweeps of other types still run.
template <class T>
void sweepMasked(const MaskedFns<T>& f) {
  const size_t e = sizeof(T);
  uint64_t seed = 5;
  for (int form = 0; form < 4; ++form) {
    const size_t px = kStride[form] * e;
    for (const Shape& s : regionShapes()) {
      for (bool fill : {false, true}) {
        SourceImage src(s.width * px, s.height, s.src, s.srcPlace, seed++);
        // The mask gets an offset derived from the width, apart from the source's placement: width
        // 30 gives 90 % 64 = 26.
        SourceImage mask(s.width, s.height, s.src, atOffset((s.width * 3) % 64), seed++);
        fillMask(mask, s, seed++);
        DestImage dst(s.width * px, s.height, s.dst, s.dstOffset, seed++);
        T v[4];
        fillRandom(reinterpret_cast<Wyq8u*>(v), sizeof v, seed++);
        // Pixels and channels skipped here keep their initial expected bytes, so a stray write
        // shows up too. For 16-bit AC4 and x = 5, bytes 40 to 45 are replaced and 46 and 47 stay.
        // Copying bytes instead of assigning T avoids any alignment demand and keeps float bit
        // patterns exact.
        for (int y = 0; y < s.height; ++y)
          for (int x = 0; x < s.width; ++x)
            if (mask.row(y)[x])
              for (int c = 0; c < kWritten[form]; ++c)
                std::memcpy(dst.want(y) + x * px + c * e, fill ? static_cast<const void*>(&v[c]) : src.row(y) + x * px + c * e,
                            e);
        T* d = reinterpret_cast<T*>(dst.origin());
        const Size2D roi{s.width, s.height};
        StatusCode st;
        if (!fill) st = f.copy[form](reinterpret_cast<const T*>(src.origin()), src.step(), d, dst.step(), roi,
                                     mask.origin(), mask.step());
        else if (form == 0) st = f.set1(v[0], d, dst.step(), roi, mask.origin(), mask.step());
        else if (form == 1) st = f.set3(v, d, dst.step(), roi, mask.origin(), mask.step());
        else if (form == 2) st = f.set4(v, d, dst.step(), roi, mask.origin(), mask.step());
        else st = f.setA(v, d, dst.step(), roi, mask.origin(), mask.step());
        ASSERT_EQ(st, StatusOk);
        ASSERT_TRUE(dst.matches()) << (fill ? "wyqiSet " : "wyqiCopy ") << kNames[form] << " e" << e << " " << s;
        // The calls must not write to their input either.
        ASSERT_TRUE(src.unchanged());
      }
    }
  }
}

TEST(ImageMasked, EveryFormTypeAndShape) {
  sweepMasked(WYQ_MASKED_FNS(8u));
  sweepMasked(WYQ_MASKED_FNS(16s));
  sweepMasked(WYQ_MASKED_FNS(16u));
  sweepMasked(WYQ_MASKED_FNS(32s));
  sweepMasked(WYQ_MASKED_FNS(32f));
}

// An all-zero mask writes nothing at all: the calls succeed on a read-only destination (a write, even of
// a byte's own value, would fault).
TEST(ImageMasked, AllZeroMaskWritesNothing) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE)), bytes = 16 * page;
  void* m = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(m, MAP_FAILED);
  auto* dst = static_cast<Wyq8u*>(m);
  fillRandom(dst, bytes, 1);
  // The pages are filled while still writable and only then made read-only; the other order would
  // fault in fillRandom.
  ASSERT_EQ(mprotect(m, bytes, PROT_READ), 0);
  std::vector<Wyq8u> src(bytes), mask(bytes / 4, 0);
  const Wyq32s v[4] = {1, 2, 3, 4};
  // The largest case takes 3 * 4016 = 12048 bytes, which fits the 16 pages even with the small
  // destination offsets used below.
  const int w = 251, h = 3;  // 32-bit C4 rows of 4016 bytes
  const auto f = WYQ_MASKED_FNS(32s);
  for (int form = 0; form < 4; ++form) {
    const int step = w * kStride[form] * 4;
    EXPECT_EQ(f.copy[form](reinterpret_cast<const Wyq32s*>(src.data()), step,
                                             reinterpret_cast<Wyq32s*>(dst), step, {w, h}, mask.data(), w),
              StatusOk);
    // The odd offset puts the destination off any wider alignment, so code that first writes its
    // way up to an aligned address would fault as well.
    EXPECT_EQ(wyqiCopy_8u_C3MR(src.data(), w * 3, dst + 1, w * 3, {w, h}, mask.data(), w), StatusOk);
    EXPECT_EQ(wyqiSet_32s_C4MR(v, reinterpret_cast<Wyq32s*>(dst), w * 16, {w, h}, mask.data(), w), StatusOk);
    EXPECT_EQ(wyqiSet_16s_AC4MR(reinterpret_cast<const Wyq16s*>(v), reinterpret_cast<Wyq16s*>(dst + 2), w * 8,
                                {w, h}, mask.data(), w),
              StatusOk);
  }
  munmap(m, bytes);
}

TEST(ImageMasked, ArgumentChecksInOrder) {
  Wyq16s s[64] = {}, d[64];
  // The first mask byte selects the pixel, so a 1 x 1 call that got past its checks would have
  // something to write.
  Wyq8u m[64] = {1};
  const Wyq16s v[4] = {1, 2, 3, 4};
  std::memset(d, 0x5A, sizeof d);
  const auto f = WYQ_MASKED_FNS(16s);
  for (int form = 0; form < 4; ++form) {
    EXPECT_EQ(f.copy[form](nullptr, 8, d, 8, {1, 1}, m, 8), ErrNullPointer);
    EXPECT_EQ(f.copy[form](s, 8, nullptr, 8, {1, 1}, m, 8), ErrNullPointer);
    // Both the mask pointer and the size are bad here; the pointer error must win. The fill calls
    // below with size {0, 0} test the same order.
    EXPECT_EQ(f.copy[form](s, 8, d, 8, {0, 0}, nullptr, 8), ErrNullPointer);
    EXPECT_EQ(f.copy[form](s, 8, d, 8, {0, 1}, m, 8), ErrSize);
    EXPECT_EQ(f.copy[form](s, 8, d, 8, {1, 0}, m, 8), ErrSize);
  }
  EXPECT_EQ(f.set1(1, nullptr, 8, {1, 1}, m, 8), ErrNullPointer);
  EXPECT_EQ(f.set1(1, d, 8, {0, 0}, nullptr, 8), ErrNullPointer);
  EXPECT_EQ(f.set1(1, d, 8, {-1, 1}, m, 8), ErrSize);
  EXPECT_EQ(f.set3(nullptr, d, 8, {0, 0}, m, 8), ErrNullPointer);
  EXPECT_EQ(f.set4(v, d, 8, {0, 0}, nullptr, 8), ErrNullPointer);
  EXPECT_EQ(f.setA(v, d, 8, {1, 0}, m, 8), ErrSize);
  // Two bytes of 0x5A make one 16-bit element, so this shows that no rejected call wrote to d.
  for (int i = 0; i < 64; ++i) ASSERT_EQ(d[i], 0x5A5A);
}

TEST(ImageMasked, BuildsAgree) {
  const int w = 131, h = 3;
  std::vector<Wyq8u> src(w * 16 * h), mask(w * h);
  fillRandom(src.data(), src.size(), 3);
  // About a third of the bytes are cleared by a scrambled index; the others take the low byte of
  // i, so index 256 is zero in either case.
  for (size_t i = 0; i < mask.size(); ++i) mask[i] = (i * 2654435761u >> 7) % 3 == 0 ? 0 : static_cast<Wyq8u>(i);
  const Wyq32f v[4] = {1.0f, -0.0f, 3.0f, 4.0f};
  for (int form = 0; form < 4; ++form)
    for (const char* t : {"8u", "16s", "32s", "32f"}) {
      // The first character of the type name gives the element size: 8 means 1 byte, 1 means 2,
      // anything else 4. Another type name needs this checked again.
      const int e = t[0] == '8' ? 1 : t[0] == '1' ? 2 : 4, step = w * kStride[form] * e;
      const std::string name = std::string("wyqiCopy_") + t + "_" + kNames[form];
      EXPECT_TRUE(buildsAgree("wyqimage", name.c_str(), static_cast<size_t>(step) * h,
                              [&](MaskCopyFn<Wyq8u> fn, Wyq8u* out) {
                                return fn(src.data(), step, out, step, {w, h}, mask.data(), w);
                              }));
      // The single-channel fill takes its value by value, which does not fit the pointer parameter
      // of SetFn.
      if (form == 0) continue;
      using SetFn = StatusCode (*)(const void*, Wyq8u*, int32_t, Size2D, const Wyq8u*, int32_t);
      EXPECT_TRUE(buildsAgree("wyqimage", (std::string("wyqiSet_") + t + "_" + kNames[form]).c_str(),
                              static_cast<size_t>(step) * h, [&](SetFn fn, Wyq8u* out) {
                                return fn(v, out, step, {w, h}, mask.data(), w);
                              }));
    }
}

}  // namespace
