// Colour-key selection and keyed compositing: every form over the region shapes (pixels equal to the key,
// partly equal and not at all), the documented cases, the single-precision rule of the keyed compositing,
// the checks (steps below 1 for the selection, the key pointer, codes above 5) and the agreement of builds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "alpha_model.h"
#include "alpha_sweep.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;
using namespace wyq::test::alpha;

namespace {

// Rows of random values where some pixels equal the key wholly and some in part.
template <class T>
void plantKeys(uint8_t* row, size_t bytes, int ch, const T* key, uint64_t seed) {
  // The buffer is filled at random first and the key is then written over some pixels, so
  // untouched channels keep their random values. The choices come from the same seed, which makes
  // a row reproducible from its arguments.
  fillRandom(row, bytes, seed);
  Rng r(seed);
  for (size_t x = 0; x < bytes / (ch * sizeof(T)); ++x) {
    // With k = 0 the pixel becomes the key; with k = 1 each channel takes the key's value on a
    // coin toss, so a partial match is likely but a full match or none can occur; 2 and 3 leave
    // the pixel random.
    const uint64_t k = r.below(4);
    for (int c = 0; c < ch; ++c)
      if (k == 0 || (k == 1 && r.below(2))) put<T>(row, ch * x + c, key[c]);
  }
}

template <class T, int Ch>
void sweepKey(StatusCode (*fn)(const T*, int32_t, const T*, int32_t, T*, int32_t, Size2D, const T*)) {
  const auto shapes = images::regionShapes(true);
  for (size_t i = 0; i < shapes.size(); ++i) {
    // A copy, because the step kinds are changed below. sweepOne asserts StatusOk, while these
    // entries answer ErrStep to a step below 1.
    auto s = shapes[i];
    // Steps must be positive here: zero and negative kinds become padded ones.
    if (s.src == images::Steps::Zero || s.src == images::Steps::Negative) s.src = images::Steps::Padded;
    if (s.dst == images::Steps::Zero || s.dst == images::Steps::Negative) s.dst = images::Steps::Padded;
    // The key has four entries whatever Ch is; the model and the entries with fewer channels use
    // the leading ones. Each shape draws a new key.
    T key[4];
    fillRandom(key, 4, 60 + i);
    // The fill plants the key in both images, so the second source holds keyed pixels too. The
    // result must still depend on comparing the first source alone.
    const Fill fill = [&](uint8_t* row, size_t bytes, uint64_t sd) { plantKeys<T>(row, bytes, Ch, key, sd); };
    for (int in = 0; in < 3; ++in) {  // separate destination, destination = second source, = first source
      // In the last case the destination (the sweep's in-place image) is the first source and the sweep's
      // first source the second.
      const Model m = [&](const Rows& A, const Rows& B, const Rows& D, int w, int h) {
        // For in == 2 the sweep hands its in-place image to the model as B, while the function
        // receives that image as its first source. Swapping the names here keeps the selection
        // rule below the same for the three cases.
        const Rows& first = in == 2 ? B : A;
        const Rows& second = in == 2 ? A : B;
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            // A single differing channel is enough to keep the first source's pixel; with Ch = 4
            // the fourth channel counts like the others.
            bool keyed = true;
            for (int c = 0; c < Ch; ++c) keyed = keyed && at<T>(first(0, y), Ch * x + c) == key[c];
            // The pixel is gathered in full before it is written, since in the in-place cases D
            // refers to the same rows as one of the sources.
            T px[4];
            for (int c = 0; c < Ch; ++c) px[c] = at<T>(keyed ? second(0, y) : first(0, y), Ch * x + c);
            for (int c = 0; c < Ch; ++c) put<T>(D(0, y), Ch * x + c, px[c]);
          }
      };
      sweepOne({"colour key", 1, 2, in != 0, Ch * sizeof(T)}, s, 700 + i,
               [&](uint8_t* const* a, int as, uint8_t* const* b, int bs, uint8_t* const* d, int ds, Size2D r) {
                 // The in-place image d is both first source and destination, and the sweep's own
                 // source a is passed second, matching the swap in the model.
                 if (in == 2) return fn((const T*)d[0], ds, (const T*)a[0], as, (T*)d[0], ds, r, key);
                 // This call serves two cases: for in == 1 sweepOne has already made b[0] equal to
                 // d[0], so nothing else has to change.
                 return fn((const T*)a[0], as, (const T*)b[0], bs, (T*)d[0], ds, r, key);
               },
               m, fill);
      // An ASSERT inside sweepOne leaves that function and not this one, so the failure has to be
      // looked for here to stop the remaining shapes.
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

TEST(CompColorKey, FormsOverShapes) {
  sweepKey<Wyq8u, 3>(wyqiCompColorKey_8u_C3R);
  sweepKey<Wyq8u, 4>(wyqiCompColorKey_8u_C4R);
  sweepKey<Wyq16u, 3>(wyqiCompColorKey_16u_C3R);
  sweepKey<Wyq16u, 4>(wyqiCompColorKey_16u_C4R);
  sweepKey<Wyq16s, 3>(wyqiCompColorKey_16s_C3R);
  sweepKey<Wyq16s, 4>(wyqiCompColorKey_16s_C4R);
  // The one-channel entries take the key by value. A lambda without captures converts to the
  // pointer type sweepKey expects and passes on the first key entry.
  sweepKey<Wyq8u, 1>([](const Wyq8u* a, int32_t as, const Wyq8u* b, int32_t bs, Wyq8u* d, int32_t ds, Size2D r,
                        const Wyq8u* k) { return wyqiCompColorKey_8u_C1R(a, as, b, bs, d, ds, r, k[0]); });
  sweepKey<Wyq16u, 1>([](const Wyq16u* a, int32_t as, const Wyq16u* b, int32_t bs, Wyq16u* d, int32_t ds, Size2D r,
                         const Wyq16u* k) { return wyqiCompColorKey_16u_C1R(a, as, b, bs, d, ds, r, k[0]); });
  sweepKey<Wyq16s, 1>([](const Wyq16s* a, int32_t as, const Wyq16s* b, int32_t bs, Wyq16s* d, int32_t ds, Size2D r,
                         const Wyq16s* k) { return wyqiCompColorKey_16s_C1R(a, as, b, bs, d, ds, r, k[0]); });
}

TEST(CompColorKey, DocumentedCases) {
  // Pixel 0 equals the key and takes 7, 7, 7 from b; pixels 1 and 2 each differ in one channel and
  // stay as they are in a.
  const Wyq8u key3[3] = {0, 0, 255};
  Wyq8u a[9] = {0, 0, 255, 0, 1, 255, 1, 0, 255}, b[9] = {7, 7, 7, 8, 8, 8, 9, 9, 9}, d[9];
  ASSERT_EQ(wyqiCompColorKey_8u_C3R(a, 9, b, 9, d, 9, {3, 1}, key3), StatusOk);
  const Wyq8u want3[9] = {7, 7, 7, 0, 1, 255, 1, 0, 255};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(d[i], want3[i]) << i;
  // Pixel 0 has the key's colour but a fourth value of 5 instead of 4, so it is kept; pixel 1
  // matches in all four and becomes 8s.
  const Wyq8u key4[4] = {1, 2, 3, 4};
  Wyq8u a4[8] = {1, 2, 3, 5, 1, 2, 3, 4}, b4[8] = {9, 9, 9, 9, 8, 8, 8, 8}, d4[8];
  ASSERT_EQ(wyqiCompColorKey_8u_C4R(a4, 8, b4, 8, d4, 8, {2, 1}, key4), StatusOk);
  EXPECT_EQ(d4[3], 5);
  EXPECT_EQ(d4[4], 8);
  // A negative key: positions 0 and 2 hold -1 and take 5 and 7 from t, while 0 and 32767 stay. The
  // steps are in bytes, so four 16-bit values make 8.
  Wyq16s s[4] = {-1, 0, -1, 32767}, t[4] = {5, 6, 7, 8}, u[4];
  ASSERT_EQ(wyqiCompColorKey_16s_C1R(s, 8, t, 8, u, 8, {4, 1}, -1), StatusOk);
  EXPECT_EQ(u[0], 5);
  EXPECT_EQ(u[1], 0);
  EXPECT_EQ(u[2], 7);
  EXPECT_EQ(u[3], 32767);
}

TEST(CompColorKey, Checks) {
  Wyq8u a[4] = {}, b[4] = {}, d[4] = {9, 9, 9, 9};
  const Wyq8u key[4] = {};
  EXPECT_EQ(wyqiCompColorKey_8u_C1R(a, 0, b, 4, d, 4, {1, 1}, 0), ErrStep);
  EXPECT_EQ(wyqiCompColorKey_8u_C1R(a, 4, b, -4, d, 4, {1, 1}, 0), ErrStep);
  EXPECT_EQ(wyqiCompColorKey_8u_C3R(a, 4, b, 4, d, 0, {1, 1}, key), ErrStep);
  // Size and steps are both bad here and the size is reported; the next call adds null pointers,
  // which are reported before either.
  EXPECT_EQ(wyqiCompColorKey_8u_C1R(a, 0, b, 0, d, 0, {0, 1}, 0), ErrSize);
  EXPECT_EQ(wyqiCompColorKey_16u_C4R(nullptr, 0, nullptr, 0, nullptr, 0, {0, 1}, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiCompColorKey_16s_C3R((const Wyq16s*)a, 8, (const Wyq16s*)b, 8, (Wyq16s*)d, 8, {1, 1}, nullptr),
            ErrNullPointer);
  EXPECT_EQ(wyqiCompColorKey_8u_C4R(a, 4, nullptr, 4, d, 4, {1, 1}, key), ErrNullPointer);
  EXPECT_EQ(d[0], 9);
  // The keyed compositing: a null key is refused with the other pointers; steps are not checked; codes
  // above 5 (premultiplied ones included) fail after the size.
  EXPECT_EQ(wyqiAlphaCompColorKey_8u_AC4R(a, 0, 1, b, 0, 2, d, 0, {1, 1}, nullptr, AlphaOver), ErrNullPointer);
  EXPECT_EQ(wyqiAlphaCompColorKey_8u_AC4R(a, 0, 1, b, 0, 2, nullptr, 0, {1, 1}, key, AlphaOver), ErrNullPointer);
  EXPECT_EQ(wyqiAlphaCompColorKey_8u_AC4R(a, 0, 1, b, 0, 2, d, 0, {0, 1}, key, 6), ErrSize);
  for (int code : {6, 11, 12, -1}) EXPECT_EQ(wyqiAlphaCompColorKey_8u_AC4R(a, 0, 1, b, 0, 2, d, 0, {1, 1}, key, code), ErrAlphaOp);
  EXPECT_EQ(d[0], 9);
  // A negative step and zero steps are accepted here, in contrast to the selection entries above.
  EXPECT_EQ(wyqiAlphaCompColorKey_8u_AC4R(a, 0, 1, b, -7, 2, d, 0, {1, 1}, key, AlphaPlus), StatusOk);
}

// The keyed compositing against its single-precision rule, every code, over rows with keyed pixels;
// channel 4 of the destination never written.
uint8_t keyedModel(int code, float A, float B, float a, float b) {
  // The factors are given as bit patterns, so they are exact floats. c1 scales sums carrying one
  // alpha factor, c2 products carrying two. The grouping of the operations is part of the rule: a
  // regrouped expression can round differently and change a result by one.
  const float c1 = fbits(0x3B808081u), c2 = fbits(0x37810182u);
  auto R = [](float v) { return static_cast<int>(std::nearbyint(v)); };
  switch (code) {
    case 0: { const float k = b * ((255.0f - a) * c1); const float p = A * a, q = B * k; return static_cast<uint8_t>(R((p + q) * c1)); }
    case 1: { const float k = (a * c2) * b; return static_cast<uint8_t>(R(A * k)); }
    case 2: { const float k = (a * c2) * (255.0f - b); return static_cast<uint8_t>(R(A * k)); }
    case 3: { const float kA = a * b, kB = (255.0f - a) * b; const float p = A * kA, q = B * kB; return static_cast<uint8_t>(R((p + q) * c2)); }
    case 4: { const float kA = (255.0f - b) * a, kB = b * (255.0f - a); const float p = A * kA, q = B * kB; return static_cast<uint8_t>(R((p + q) * c2)); }
    // Code 5 adds both weighted colours without reducing either, so it needs a clamp: colours and
    // alphas of 255 give 510, stored as 255.
    default: { const float p = A * a, q = B * b; const int r = R((p + q) * c1); return static_cast<uint8_t>(r > 255 ? 255 : r); }
  }
}

TEST(AlphaCompColorKey, RuleAndKeys) {
  const int w = 131;
  std::vector<Wyq8u> a(4 * w), b(4 * w), d(4 * w);
  fillRandom(a.data(), a.size(), 41);
  fillRandom(b.data(), b.size(), 42);
  // The key is pixel 0 of the first source, so that pixel is keyed as well as those planted below.
  const Wyq8u key[4] = {a[0], a[1], a[2], a[3]};
  for (int x = 5; x < w; x += 7) std::memcpy(&a[4 * x], key, 4);        // keyed pixels
  for (int x = 6; x < w; x += 9) std::memcpy(&a[4 * x], key, 3);        // colour matches, alpha not
  // The cast wraps a key alpha of 255 to 0, so the alpha differs from the key's in any case. Pixel
  // 33 is in both series; being written here last, it ends as a near miss.
  for (int x = 6; x < w; x += 9) a[4 * x + 3] = static_cast<Wyq8u>(key[3] + 1);
  const Wyq8u alphas[][2] = {{47, 218}, {255, 0}, {0, 255}, {128, 77}};
  for (int code = 0; code < 6; ++code)
    for (const auto& al : alphas) {
      // Refilling before each call keeps results of an earlier code from passing for new ones, and
      // gives the fourth channel a known value to be found intact.
      std::fill(d.begin(), d.end(), Wyq8u(0xA5));
      ASSERT_EQ(wyqiAlphaCompColorKey_8u_AC4R(a.data(), 0, al[0], b.data(), 0, al[1], d.data(), 0, {w, 1}, key, code),
                StatusOk);
      for (int x = 0; x < w; ++x) {
        const bool keyed = std::memcmp(&a[4 * x], key, 4) == 0;
        for (int c = 0; c < 3; ++c) {
          // A keyed pixel takes b's colour as it is, without weighting by either alpha.
          const Wyq8u want = keyed ? b[4 * x + c] : keyedModel(code, a[4 * x + c], b[4 * x + c], al[0], al[1]);
          ASSERT_EQ(d[4 * x + c], want) << code << " " << x << " " << c;
        }
        ASSERT_EQ(d[4 * x + 3], 0xA5);
      }
    }
  // The documented values: code 0, alphas 47 and 218, 205 and 219 give 191 (exactly 190.49998); code 5
  // saturates.
  Wyq8u A[4] = {205, 205, 205, 1}, B[4] = {219, 219, 219, 2}, D[4] = {0, 0, 0, 0xEE};
  const Wyq8u other[4] = {0, 0, 0, 0};
  // Traced: 205 * 47 = 9635; 218 * 208 / 255 is about 177.82, times 219 about 38942.5; the sum
  // over 255 is just under 190.5. Exact arithmetic would round to 190, so 191 checks the
  // single-precision steps.
  ASSERT_EQ(wyqiAlphaCompColorKey_8u_AC4R(A, 0, 47, B, 0, 218, D, 0, {1, 1}, other, AlphaOver), StatusOk);
  EXPECT_EQ(D[0], 191);
  EXPECT_EQ(D[3], 0xEE);
  Wyq8u F[4] = {255, 255, 255, 255};
  ASSERT_EQ(wyqiAlphaCompColorKey_8u_AC4R(F, 0, 255, F, 0, 255, D, 0, {1, 1}, other, AlphaPlus), StatusOk);
  EXPECT_EQ(D[1], 255);
}

TEST(CompColorKey, BuildsAgree) {
  const int w = 53;
  std::vector<Wyq8u> a(4 * w), b(4 * w);
  fillRandom(a.data(), a.size(), 51);
  fillRandom(b.data(), b.size(), 52);
  // The key is pixel 1 of a, and pixels 3, 8, 13 and so on are set to it, so both outcomes of the
  // selection occur in the row.
  const Wyq8u key[4] = {a[4], a[5], a[6], a[7]};
  for (int x = 3; x < w; x += 5) std::memcpy(&a[4 * x], key, 4);
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiCompColorKey_8u_C4R", 4 * w, [&](decltype(&wyqiCompColorKey_8u_C4R) f, Wyq8u* d) {
    return f(a.data(), 4 * w, b.data(), 4 * w, d, 4 * w, {w, 1}, key);
  }));
  // The same rows and key go through the keyed compositing for each of its six codes; zero steps
  // do here because there is one row.
  for (int code = 0; code < 6; ++code)
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqiAlphaCompColorKey_8u_AC4R", 4 * w,
                            [&](decltype(&wyqiAlphaCompColorKey_8u_AC4R) f, Wyq8u* d) {
                              return f(a.data(), 0, 90, b.data(), 0, 170, d, 0, {w, 1}, key, code);
                            }));
}

}  // namespace
