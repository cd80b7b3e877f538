// Premultiplication of 8u and 16u images: every form over the region shapes against c * a / F rounded to
// nearest (an exact quotient), all 65536 pairs of 8u and sampled 16u pairs, the documented values, the alpha
// channel and plane of each form, the check order and the agreement of builds.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "alpha_sweep.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;
using namespace wyq::test::alpha;

namespace {

// Adding half the divisor before an integer division rounds to nearest: c = 1 and a = 127 give 509
// / 510 = 0, while a = 128 gives 511 / 510 = 1. A tie cannot occur because f is odd. The 64-bit
// parameters matter for 16u, where 2 * c * a reaches about 8.59e9 and would overflow 32 bits.
template <class T>
T premul(uint64_t c, uint64_t a) {
  const uint64_t f = sizeof(T) == 1 ? 255 : 65535;
  return static_cast<T>((2 * c * a + f) / (2 * f));
}

template <class T>
struct Entries;
// The slots of cR and cIR follow the order C1, C3, C4, AC4, which sweepAll matches with chans and
// with its L == 3 case. Reordering one without the other would call an entry with the wrong pixel
// size.
#define WYQ_T_ENTRIES(t)                                                                                            \
  template <>                                                                                                       \
  struct Entries<Wyq##t> {                                                                                          \
    static constexpr auto ac4 = wyqiAlphaPremul_##t##_AC4R;                                                         \
    static constexpr auto ac4i = wyqiAlphaPremul_##t##_AC4IR;                                                       \
    static constexpr auto ap4 = wyqiAlphaPremul_##t##_AP4R;                                                         \
    static constexpr auto ap4i = wyqiAlphaPremul_##t##_AP4IR;                                                       \
    static constexpr decltype(&wyqiAlphaPremulC_##t##_C1R) cR[4] = {                                               \
        wyqiAlphaPremulC_##t##_C1R, wyqiAlphaPremulC_##t##_C3R, wyqiAlphaPremulC_##t##_C4R,                         \
        wyqiAlphaPremulC_##t##_AC4R};                                                                               \
    static constexpr decltype(&wyqiAlphaPremulC_##t##_C1IR) cIR[4] = {                                             \
        wyqiAlphaPremulC_##t##_C1IR, wyqiAlphaPremulC_##t##_C3IR, wyqiAlphaPremulC_##t##_C4IR,                      \
        wyqiAlphaPremulC_##t##_AC4IR};                                                                              \
    static constexpr auto cap4 = wyqiAlphaPremulC_##t##_AP4R;                                                       \
    static constexpr auto cap4i = wyqiAlphaPremulC_##t##_AP4IR;                                                     \
  };
WYQ_T_ENTRIES(8u)
WYQ_T_ENTRIES(16u)

template <class T>
void sweepAll() {
  using E = Entries<T>;
  const auto shapes = images::regionShapes();
  Rng rng(108);
  for (size_t i = 0; i < shapes.size(); ++i) {
    const auto& s = shapes[i];
    // Shapes 0, 9, 18 and so on use alpha 0, and shapes 1, 10, 19 use full alpha. ~T(0) is
    // computed as int and equals -1, so the cast back to T is what yields 255 or 65535.
    const T k = i % 9 == 0 ? T(0) : i % 9 == 1 ? static_cast<T>(~T(0)) : static_cast<T>(rng.next());
    const uint64_t seed = 300 + 7 * i;
    const Model ac4 = [&](const Rows& A, const Rows&, const Rows& D, int w, int h) {
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          // The pixel is copied first because the in-place variant passes the same image as
          // source; the alpha must be read before any store could change it.
          T px[4];
          for (int c = 0; c < 4; ++c) px[c] = at<T>(A(0, y), 4 * x + c);
          for (int c = 0; c < 3; ++c) put<T>(D(0, y), 4 * x + c, premul<T>(px[c], px[3]));
          put<T>(D(0, y), 4 * x + 3, px[3]);
        }
    };
    // The in-place entry has no source argument, only the destination. The sweep is therefore
    // asked for two sources and the wrapped model reads the second, B, as the image that the
    // destination held before the call.
    for (bool in : {false, true})
      sweepOne({in ? "AC4IR" : "AC4R", 1, in ? 2 : 1, in, 4 * sizeof(T)}, s, seed,
               [&](uint8_t* const* a, int as, uint8_t* const*, int, uint8_t* const* d, int ds, Size2D r) {
                 return in ? E::ac4i((T*)d[0], ds, r) : E::ac4((const T*)a[0], as, (T*)d[0], ds, r);
               },
               in ? Model([&](const Rows&, const Rows& B, const Rows& D, int w, int h) { ac4(B, B, D, w, h); }) : ac4);
    const Model ap4 = [&](const Rows& A, const Rows&, const Rows& D, int w, int h) {
      // Colours are computed while plane 4 is still needed; the copy of plane 4 follows as a
      // separate pass, since premultiplication passes alpha through unchanged.
      for (int p = 0; p < 3; ++p)
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) put<T>(D(p, y), x, premul<T>(at<T>(A(p, y), x), at<T>(A(3, y), x)));
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) put<T>(D(3, y), x, at<T>(A(3, y), x));
    };
    for (bool in : {false, true})
      sweepOne({in ? "AP4IR" : "AP4R", 4, in ? 2 : 1, in, sizeof(T)}, s, seed,
               [&](uint8_t* const* a, int as, uint8_t* const*, int, uint8_t* const* d, int ds, Size2D r) {
                 return in ? E::ap4i(reinterpret_cast<T* const*>(d), ds, r)
                           : E::ap4(reinterpret_cast<const T* const*>(a), as, reinterpret_cast<T* const*>(d), ds, r);
               },
               in ? Model([&](const Rows&, const Rows& B, const Rows& D, int w, int h) { ap4(B, B, D, w, h); }) : ap4);
    const int chans[4] = {1, 3, 4, 4};
    for (int L = 0; L < 4; ++L) {
      const int ch = chans[L];
      // C4 multiplies channel 4 by k like the colours, whereas AC4 stores k itself there. This
      // differs from constant compositing, whose AC4 form leaves channel 4 unwritten.
      const Model cm = [&](const Rows& A, const Rows&, const Rows& D, int w, int h) {
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w * ch; ++x)
            put<T>(D(0, y), x, L == 3 && x % 4 == 3 ? k : premul<T>(at<T>(A(0, y), x), k));
      };
      for (bool in : {false, true})
        sweepOne({in ? "constant IR" : "constant R", 1, in ? 2 : 1, in, ch * sizeof(T)}, s, seed,
                 [&](uint8_t* const* a, int as, uint8_t* const*, int, uint8_t* const* d, int ds, Size2D r) {
                   // The constant comes first in the in-place signature but after the source in
                   // the other one, so the two calls cannot share an argument list.
                   return in ? E::cIR[L](k, (T*)d[0], ds, r) : E::cR[L]((const T*)a[0], as, k, (T*)d[0], ds, r);
                 },
                 in ? Model([&](const Rows&, const Rows& B, const Rows& D, int w, int h) { cm(B, B, D, w, h); }) : cm);
    }
    const Model cap4 = [&](const Rows& A, const Rows&, const Rows& D, int w, int h) {
      // Plane 4 of the destination is set to k whatever the source plane holds, the planar
      // counterpart of AC4.
      for (int p = 0; p < 4; ++p)
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) put<T>(D(p, y), x, p == 3 ? k : premul<T>(at<T>(A(p, y), x), k));
    };
    for (bool in : {false, true})
      sweepOne({in ? "constant AP4IR" : "constant AP4R", 4, in ? 2 : 1, in, sizeof(T)}, s, seed,
               [&](uint8_t* const* a, int as, uint8_t* const*, int, uint8_t* const* d, int ds, Size2D r) {
                 return in ? E::cap4i(k, reinterpret_cast<T* const*>(d), ds, r)
                           : E::cap4(reinterpret_cast<const T* const*>(a), as, k, reinterpret_cast<T* const*>(d), ds, r);
               },
               in ? Model([&](const Rows&, const Rows& B, const Rows& D, int w, int h) { cap4(B, B, D, w, h); }) : cap4);
    // Needed because a fatal failure inside sweepOne ends only that call, not this loop.
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(AlphaPremul, FormsOverShapes8u) { sweepAll<Wyq8u>(); }
TEST(AlphaPremul, FormsOverShapes16u) { sweepAll<Wyq16u>(); }

// Every 8u pair through the planar row (colour plane by alpha plane), sampled 16u pairs through the
// interleaved form; the documented values.
TEST(AlphaPremul, AllPairs) {
  std::vector<Wyq8u> c(65536), a(65536), d(65536);
  // i enumerates the pairs with the colour in the high byte and the alpha in the low one, so the
  // result for (c, a) sits at c * 256 + a.
  for (int i = 0; i < 65536; ++i) c[i] = static_cast<Wyq8u>(i >> 8), a[i] = static_cast<Wyq8u>(i);
  const Wyq8u* s[4] = {c.data(), c.data(), c.data(), a.data()};
  // All three colour outputs are the same buffer, which works because their sources are identical
  // too and each pass stores the same values. The alpha output is the alpha source itself, so that
  // plane is copied onto itself.
  Wyq8u* o[4] = {d.data(), d.data(), d.data(), a.data()};
  ASSERT_EQ(wyqiAlphaPremul_8u_AP4R(s, 256, o, 256, {256, 256}), StatusOk);
  for (int i = 0; i < 65536; ++i) ASSERT_EQ(d[i], premul<Wyq8u>(c[i], a[i])) << i;
  // Checks the reference function on its own, so that an error shared by it and the entry would
  // not go unnoticed at this value.
  EXPECT_EQ(premul<Wyq8u>(1, 127), 0);
  // 127 / 255 = 0.498 goes down to 0 and 128 / 255 = 0.502 up to 1, the two alphas on either side
  // of one half for colour 1.
  EXPECT_EQ(d[1 * 256 + 127], 0);
  EXPECT_EQ(d[1 * 256 + 128], 1);
  EXPECT_EQ(d[255 * 256 + 128], 128);

  const int n = 1 << 18;
  std::vector<Wyq16u> px(4 * n), out(4 * n);
  fillRandom(px.data(), px.size(), 9, 0.02);
  const Wyq16u doc[][2] = {{1, 32767}, {1, 32768}, {65535, 32768}, {12345, 65535}, {0, 65535}, {65535, 65535}};
  // Only channel 1 and the alpha of the first six pixels are replaced; channels 2 and 3 stay
  // random and are still compared with premul in the loop below.
  for (int i = 0; i < 6; ++i) px[4 * i] = doc[i][0], px[4 * i + 3] = doc[i][1];
  ASSERT_EQ(wyqiAlphaPremul_16u_AC4R(px.data(), 0, out.data(), 0, {n, 1}), StatusOk);
  for (int i = 0; i < n; ++i) {
    for (int ch = 0; ch < 3; ++ch) ASSERT_EQ(out[4 * i + ch], premul<Wyq16u>(px[4 * i + ch], px[4 * i + 3])) << i;
    ASSERT_EQ(out[4 * i + 3], px[4 * i + 3]);
  }
  // In the order of doc: 32767 / 65535 is just under one half, 32768 / 65535 just over, full
  // colour returns the alpha, and full alpha returns the colour.
  const Wyq16u want[] = {0, 1, 32768, 12345, 0, 65535};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(out[4 * i], want[i]) << i;
}

TEST(AlphaPremul, ConstantAlphaChannel) {
  Wyq8u px[8] = {10, 20, 30, 40, 250, 251, 252, 253}, d[8];
  // An alpha of 0 clears channel 4 as well, because C4 multiplies it like any colour.
  ASSERT_EQ(wyqiAlphaPremulC_8u_C4R(px, 8, 0, d, 8, {2, 1}), StatusOk);
  for (Wyq8u v : d) EXPECT_EQ(v, 0);
  ASSERT_EQ(wyqiAlphaPremulC_8u_AC4R(px, 8, 200, d, 8, {2, 1}), StatusOk);
  EXPECT_EQ(d[3], 200);
  EXPECT_EQ(d[7], 200);
  // 250 * 200 / 255 = 196.08, so the expected value is 196.
  EXPECT_EQ(d[4], premul<Wyq8u>(250, 200));
  ASSERT_EQ(wyqiAlphaPremulC_8u_AC4R(px, 8, 0, d, 8, {2, 1}), StatusOk);
  EXPECT_EQ(d[3], 0);
  EXPECT_EQ(d[6], 0);
}

// Null pointers (planes in order, plane 4 included) before sizes; nothing written on failure; a negative
// step walks the rows upward.
TEST(AlphaPremul, Checks) {
  Wyq8u p[4][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {200, 100, 50, 0}};
  Wyq8u q[4][4];
  // 0x33 marks every byte of the destination, so a later change reveals a write by a call that
  // should have failed.
  std::memset(q, 0x33, sizeof q);
  for (int which = 0; which < 2; ++which)
    for (int plane = 0; plane < 4; ++plane) {
      const Wyq8u* s[4] = {p[0], p[1], p[2], p[3]};
      Wyq8u* d[4] = {q[0], q[1], q[2], q[3]};
      if (which == 0) s[plane] = nullptr;
      else d[plane] = nullptr;
      EXPECT_EQ(wyqiAlphaPremul_8u_AP4R(s, 4, d, 4, {0, 1}), ErrNullPointer);
      EXPECT_EQ(wyqiAlphaPremulC_8u_AP4R(s, 4, 9, d, 4, {1, 1}), ErrNullPointer);
      // The in-place form never sees s, so with which == 0 it is a valid call: it succeeds and
      // overwrites the planes of q.
      EXPECT_EQ(wyqiAlphaPremulC_8u_AP4IR(9, d, 4, {1, 1}), which == 1 ? ErrNullPointer : StatusOk);
    }
  const Wyq8u* s[4] = {p[0], p[1], p[2], p[3]};
  Wyq8u* d[4] = {q[0], q[1], q[2], q[3]};
  // The marker must be restored here, since the successful in-place calls above have changed q and
  // the final loop would otherwise fail.
  std::memset(q, 0x33, sizeof q);
  // Here the pointer array itself is null, not one of its entries, and it has to be caught before
  // any plane pointer is read from it.
  EXPECT_EQ(wyqiAlphaPremul_8u_AP4R(nullptr, 4, d, 4, {1, 1}), ErrNullPointer);
  EXPECT_EQ(wyqiAlphaPremul_8u_AP4R(s, 4, nullptr, 4, {1, 1}), ErrNullPointer);
  EXPECT_EQ(wyqiAlphaPremul_16u_AP4IR(nullptr, 4, {1, 1}), ErrNullPointer);
  EXPECT_EQ(wyqiAlphaPremul_8u_AP4R(s, 4, d, 4, {0, 1}), ErrSize);
  EXPECT_EQ(wyqiAlphaPremul_8u_AC4R(p[0], 4, q[0], 4, {1, 0}), ErrSize);
  EXPECT_EQ(wyqiAlphaPremul_8u_AC4IR(nullptr, 4, {1, 1}), ErrNullPointer);
  // The size is zero too, yet the null pointer is the error expected.
  EXPECT_EQ(wyqiAlphaPremulC_16u_C3R(nullptr, 4, 1, nullptr, 4, {0, 0}), ErrNullPointer);
  EXPECT_EQ(wyqiAlphaPremulC_16u_C1IR(1, nullptr, 4, {1, 1}), ErrNullPointer);
  // A negative width is rejected in the same way as a zero one.
  EXPECT_EQ(wyqiAlphaPremulC_8u_C4IR(1, q[0], 4, {-1, 1}), ErrSize);
  for (auto& row : q)
    for (Wyq8u v : row) EXPECT_EQ(v, 0x33);
  // Rows of p upward from its last row: planes 1 to 3 of row y are p[2 - y].
  Wyq8u img[3][4] = {{10, 10, 10, 0}, {20, 20, 20, 128}, {30, 30, 30, 255}}, out[3][4];
  // Both images start at their last row with a step of -4, so the three rows are visited as 2, 1,
  // 0 and the layout is preserved. Row 1 gives 20 * 128 / 255 = 10.04, hence 10; row 0 has alpha 0
  // and row 2 full alpha.
  ASSERT_EQ(wyqiAlphaPremul_8u_AC4R(img[2], -4, out[2], -4, {1, 3}), StatusOk);
  EXPECT_EQ(out[0][0], 0);
  EXPECT_EQ(out[1][1], 10);
  EXPECT_EQ(out[2][2], 30);
}

TEST(AlphaPremul, BuildsAgree) {
  // 71 is prime, so no block size between 2 and 70 divides the row evenly and the builds are
  // compared on their row ends too.
  const int w = 71;
  std::vector<Wyq8u> a(4 * w);
  std::vector<Wyq16u> a16(4 * w);
  fillRandom(a.data(), a.size(), 31);
  fillRandom(a16.data(), a16.size(), 32);
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiAlphaPremul_8u_AC4R", 4 * w, [&](decltype(&wyqiAlphaPremul_8u_AC4R) f, Wyq8u* d) {
    return f(a.data(), 0, d, 0, {w, 1});
  }));
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiAlphaPremulC_16u_C3R", 4 * w, [&](decltype(&wyqiAlphaPremulC_16u_C3R) f, Wyq16u* d) {
    return f(a16.data(), 0, 40000, d, 0, {w, 1});
  }));
}

}  // namespace
