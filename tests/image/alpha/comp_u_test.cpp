// Compositing of 8u and 16u images: every form and code against the model over the region shapes; all
// 65536 alpha pairs of 8u (and sampled 16u pairs) for the alpha rules; the documented values of each
// form; the check order; in-place forms against a separate destination; the code-9 conversion under
// rounding toward zero; agreement of builds.
#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <vector>

#include "alpha_model.h"
#include "alpha_sweep.h"
#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;
using namespace wyq::test::alpha;

namespace {

// The entries of one type, by form.
template <class T>
struct Entries;

// Each expansion specialises Entries for one pixel type by pasting its suffix into the entry
// names, so a missing entry fails at compile time. constR and constIR must stay in the order C1,
// C3, C4, AC4: sweepAll pairs index L with its channel counts and treats L == 3 as the form that
// leaves channel 4 alone. One function pointer type serves all four slots, since their signatures
// are the same.
#define WYQ_T_ENTRIES(t)                                                                                           \
  template <>                                                                                                      \
  struct Entries<Wyq##t> {                                                                                         \
    using T = Wyq##t;                                                                                              \
    static constexpr auto ac1 = wyqiAlphaComp_##t##_AC1R;                                                          \
    static constexpr auto ac4 = wyqiAlphaComp_##t##_AC4R;                                                          \
    static constexpr auto ac4i = wyqiAlphaComp_##t##_AC4IR;                                                        \
    static constexpr auto ap4 = wyqiAlphaComp_##t##_AP4R;                                                          \
    static constexpr auto ap4i = wyqiAlphaComp_##t##_AP4IR;                                                        \
    static constexpr decltype(&wyqiAlphaCompC_##t##_C1R) constR[4] = {                                             \
        wyqiAlphaCompC_##t##_C1R, wyqiAlphaCompC_##t##_C3R, wyqiAlphaCompC_##t##_C4R, wyqiAlphaCompC_##t##_AC4R};  \
    static constexpr decltype(&wyqiAlphaCompC_##t##_C1IR) constIR[4] = {                                           \
        wyqiAlphaCompC_##t##_C1IR, wyqiAlphaCompC_##t##_C3IR, wyqiAlphaCompC_##t##_C4IR,                           \
        wyqiAlphaCompC_##t##_AC4IR};                                                                               \
    static constexpr auto cap4 = wyqiAlphaCompC_##t##_AP4R;                                                        \
    static constexpr auto cap4i = wyqiAlphaCompC_##t##_AP4IR;                                                      \
    static constexpr const char* stem = #t;                                                                        \
  };
WYQ_T_ENTRIES(8u)
WYQ_T_ENTRIES(16u)

template <class T>
const T* const* cp(uint8_t* const* p) {
  // Only the type of the plane pointers changes here; the array and the addresses in it are those
  // the sweep handed over, and the steps go to the entry unchanged.
  return reinterpret_cast<const T* const*>(p);
}
template <class T>
T* const* mp(uint8_t* const* p) {
  return reinterpret_cast<T* const*>(p);
}

// Every form at every shape, the code cycling with the shape and random constant alphas (with the
// extremes now and then).
template <class T>
void sweepAll() {
  using E = Entries<T>;
  using M = UModel<T>;
  const auto shapes = images::regionShapes();
  // The fixed seed makes the constants repeat from run to run, so a failing shape can be run again
  // with the same alphas.
  Rng rng(70);
  const T full = static_cast<T>(M::F);
  for (size_t i = 0; i < shapes.size(); ++i) {
    const auto& s = shapes[i];
    const int code = static_cast<int>(i % 12);
    // Both draws happen before the overrides below, so each shape takes exactly two numbers from
    // the generator and changing an override does not shift the constants of later shapes.
    T ka = static_cast<T>(rng.next()), kb = static_cast<T>(rng.next());
    // The periods 7 and 11 share no factor with the 12 codes, so the extremes move from code to
    // code instead of sticking to one. Shape 0 gets full and 0 together with code 0; shape 7 gets
    // full with code 7; shape 11 gets 0 with code 11.
    if (i % 7 == 0) ka = full;
    if (i % 11 == 0) kb = 0;
    const uint64_t seed = 9000 + 17 * i;
    // Alphas from the images.
    const Model ac1 = [&](const Rows& A, const Rows& B, const Rows& D, int w, int h) {
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          put<T>(D(0, y), x, static_cast<T>(M::alpha(code, at<T>(A(0, y), x), at<T>(B(0, y), x))));
    };
    // The braces give the label, the plane count, the number of sources, whether the form is in
    // place, and the bytes of one pixel. AC1 has one channel, so a pixel is sizeof(T) bytes,
    // against 4 * sizeof(T) for the interleaved colour forms.
    sweepOne({"AC1R", 1, 2, false, sizeof(T)}, s, seed,
             [&](uint8_t* const* a, int as, uint8_t* const* b, int bs, uint8_t* const* d, int ds, Size2D r) {
               return E::ac1((const T*)a[0], as, (const T*)b[0], bs, (T*)d[0], ds, r, code);
             }, ac1);
    const Model ac4 = [&](const Rows& A, const Rows& B, const Rows& D, int w, int h) {
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          // Channel 4 holds the pixel's own alpha. Both alphas are loaded and the whole result is
          // built in r before anything is stored, so the model would stay right even with D lying
          // over one of its sources.
          const int64_t a = at<T>(A(0, y), 4 * x + 3), b = at<T>(B(0, y), 4 * x + 3);
          T r[4];
          for (int c = 0; c < 3; ++c)
            r[c] = static_cast<T>(M::colour(code, Form::Pixel, at<T>(A(0, y), 4 * x + c), a, at<T>(B(0, y), 4 * x + c), b));
          // The alpha rule takes no form argument: one rule covers the one-channel, interleaved
          // and planar entries, while the colour rule depends on the form.
          r[3] = static_cast<T>(M::alpha(code, a, b));
          for (int c = 0; c < 4; ++c) put<T>(D(0, y), 4 * x + c, r[c]);
        }
    };
    for (bool in : {false, true})
      sweepOne({in ? "AC4IR" : "AC4R", 1, 2, in, 4 * sizeof(T)}, s, seed,
               [&](uint8_t* const* a, int as, uint8_t* const* b, int bs, uint8_t* const* d, int ds, Size2D r) {
                 // The in-place entry has no b argument: its destination is the second source. The
                 // same model serves both variants because it reads that image as B.
                 return in ? E::ac4i((const T*)a[0], as, (T*)d[0], ds, r, code)
                           : E::ac4((const T*)a[0], as, (const T*)b[0], bs, (T*)d[0], ds, r, code);
               }, ac4);
    const Model ap4 = [&](const Rows& A, const Rows& B, const Rows& D, int w, int h) {
      // The colour planes come first because they need plane 4 of both sources; the loop after
      // this one writes plane 4 of D last, which keeps the alphas intact for an overlapping
      // destination.
      for (int p = 0; p < 3; ++p)
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x)
            put<T>(D(p, y), x, static_cast<T>(M::colour(code, Form::Plane, at<T>(A(p, y), x), at<T>(A(3, y), x),
                                                         at<T>(B(p, y), x), at<T>(B(3, y), x))));
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          put<T>(D(3, y), x, static_cast<T>(M::alpha(code, at<T>(A(3, y), x), at<T>(B(3, y), x))));
    };
    for (bool in : {false, true})
      sweepOne({in ? "AP4IR" : "AP4R", 4, 2, in, sizeof(T)}, s, seed,
               [&](uint8_t* const* a, int as, uint8_t* const* b, int bs, uint8_t* const* d, int ds, Size2D r) {
                 // The planar entries take arrays of four plane pointers, hence the casts through
                 // cp and mp; the interleaved ones take just the first pointer.
                 return in ? E::ap4i(cp<T>(a), as, mp<T>(d), ds, r, code)
                           : E::ap4(cp<T>(a), as, cp<T>(b), bs, mp<T>(d), ds, r, code);
               }, ap4);
    // Constant alphas: C1, C3, C4 every channel, AC4 channels 1 to 3.
    const int chans[4] = {1, 3, 4, 4};
    for (int L = 0; L < 4; ++L) {
      // A row is handled as w * ch separate values, since with constant alphas a value depends on
      // no other channel of its pixel.
      const int ch = chans[L];
      const Model cm = [&](const Rows& A, const Rows& B, const Rows& D, int w, int h) {
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w * ch; ++x) {
            // For AC4 the values at x = 3, 7, 11 and so on are skipped, so the model leaves in D
            // whatever was there. Writing them would demand a channel 4 that the entry does not
            // produce.
            if (L == 3 && x % 4 == 3) continue;
            // AC4 has a model form of its own because it does not share the code-9 conversion of
            // C1, C3 and C4; Code9UnderRoundTowardZero shows the two apart.
            put<T>(D(0, y), x, static_cast<T>(M::colour(code, L == 3 ? Form::ConstAC4 : Form::Const, at<T>(A(0, y), x),
                                                         ka, at<T>(B(0, y), x), kb)));
          }
      };
      for (bool in : {false, true})
        sweepOne({in ? "constant IR" : "constant R", 1, 2, in, ch * sizeof(T)}, s, seed,
                 [&](uint8_t* const* a, int as, uint8_t* const* b, int bs, uint8_t* const* d, int ds, Size2D r) {
                   return in ? E::constIR[L]((const T*)a[0], as, ka, (T*)d[0], ds, kb, r, code)
                             : E::constR[L]((const T*)a[0], as, ka, (const T*)b[0], bs, kb, (T*)d[0], ds, r, code);
                 }, cm);
    }
    const Model cap4 = [&](const Rows& A, const Rows& B, const Rows& D, int w, int h) {
      // The model stops at the third plane, so plane 4 of the destination is expected to keep its
      // contents.
      for (int p = 0; p < 3; ++p)
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x)
            put<T>(D(p, y), x, static_cast<T>(M::colour(code, Form::Const, at<T>(A(p, y), x), ka, at<T>(B(p, y), x), kb)));
    };
    // Four planes are requested although three are composited: the entries return ErrNullPointer
    // for a null fourth pointer, as checks() verifies.
    for (bool in : {false, true})
      sweepOne({in ? "constant AP4IR" : "constant AP4R", 4, 2, in, sizeof(T)}, s, seed,
               [&](uint8_t* const* a, int as, uint8_t* const* b, int bs, uint8_t* const* d, int ds, Size2D r) {
                 return in ? E::cap4i(cp<T>(a), as, ka, mp<T>(d), ds, kb, r, code)
                           : E::cap4(cp<T>(a), as, ka, cp<T>(b), bs, kb, mp<T>(d), ds, r, code);
               }, cap4);
    // A fatal assertion in a helper returns from that helper only. Without this test the loop
    // would go on through the remaining shapes and bury the first failure under later ones.
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(AlphaCompU, FormsOverShapes8u) { sweepAll<Wyq8u>(); }
TEST(AlphaCompU, FormsOverShapes16u) { sweepAll<Wyq16u>(); }

// Every code over the same pixels: a row of 4 * 131 values per form, against the model.
template <class T>
void everyCode() {
  using E = Entries<T>;
  using M = UModel<T>;
  // 131 is prime, so a row of pixels leaves a remainder for any smaller block size and the end of
  // the row is exercised along with its body.
  const int w = 131;
  std::vector<T> a(4 * w), b(4 * w), d(4 * w);
  fillRandom(a.data(), a.size(), 1);
  fillRandom(b.data(), b.size(), 2);
  for (int code = 0; code < 12; ++code) {
    // A step of 0 is harmless with a height of 1, because no second row is ever reached. The other
    // one-row calls rely on the same thing.
    ASSERT_EQ(E::ac4(a.data(), 0, b.data(), 0, d.data(), 0, {w, 1}, code), StatusOk);
    for (int x = 0; x < w; ++x) {
      for (int c = 0; c < 3; ++c)
        ASSERT_EQ(d[4 * x + c], M::colour(code, Form::Pixel, a[4 * x + c], a[4 * x + 3], b[4 * x + c], b[4 * x + 3]))
            << code << " " << x;
      ASSERT_EQ(d[4 * x + 3], M::alpha(code, a[4 * x + 3], b[4 * x + 3])) << code;
    }
    // The C1 form sees the interleaved row as 524 separate values, alphas included. a[7] and b[9]
    // merely supply two random constants, passed to the entry and to the model alike.
    ASSERT_EQ(E::constR[0](a.data(), 0, a[7], b.data(), 0, b[9], d.data(), 0, {4 * w, 1}, code), StatusOk);
    for (int x = 0; x < 4 * w; ++x) ASSERT_EQ(d[x], M::colour(code, Form::Const, a[x], a[7], b[x], b[9])) << code;
  }
}
TEST(AlphaCompU, EveryCode8u) { everyCode<Wyq8u>(); }
TEST(AlphaCompU, EveryCode16u) { everyCode<Wyq16u>(); }

// All 65536 pairs of 8u alphas, every code; k and k + 6 give the same bytes.
TEST(AlphaCompU, AllAlphaPairs8u) {
  std::vector<Wyq8u> a(65536), b(65536), d(65536), d6(65536);
  // The high byte of i becomes the first alpha and the low byte the second, so each pair occurs
  // exactly once: i = 4660 gives a = 18 and b = 52. The second cast drops the high bits on
  // purpose.
  for (int i = 0; i < 65536; ++i) a[i] = static_cast<Wyq8u>(i >> 8), b[i] = static_cast<Wyq8u>(i);
  // Only codes 0 to 5 are compared with the model; codes 6 to 11 are covered through the equality
  // of d6 with d.
  for (int op = 0; op < 6; ++op) {
    ASSERT_EQ(wyqiAlphaComp_8u_AC1R(a.data(), 256, b.data(), 256, d.data(), 256, {256, 256}, op), StatusOk);
    ASSERT_EQ(wyqiAlphaComp_8u_AC1R(a.data(), 256, b.data(), 256, d6.data(), 256, {256, 256}, op + 6), StatusOk);
    for (int i = 0; i < 65536; ++i) ASSERT_EQ(d[i], UModel<Wyq8u>::alpha(op, a[i], b[i])) << op << " " << i;
    ASSERT_EQ(d, d6) << op;
  }
}

TEST(AlphaCompU, SampledAlphaPairs16u) {
  // The full set of 16u pairs would be 2^32 for each code, so 2^18 = 262144 pairs stand in for it.
  // The two sources use different seeds, otherwise just equal alphas would meet.
  const int n = 1 << 18;
  std::vector<Wyq16u> a(n), b(n), d(n);
  fillRandom(a.data(), n, 5, 0.02);
  fillRandom(b.data(), n, 6, 0.02);
  for (int op = 0; op < 12; ++op) {
    ASSERT_EQ(wyqiAlphaComp_16u_AC1R(a.data(), 0, b.data(), 0, d.data(), 0, {n, 1}, op), StatusOk);
    for (int i = 0; i < n; ++i) ASSERT_EQ(d[i], UModel<Wyq16u>::alpha(op, a[i], b[i])) << op << " " << i;
  }
}

// The documented values: one pixel (colour in channel 1, alpha in channel 4) through the interleaved,
// planar and constant forms.
struct Doc {
  int code;
  uint32_t cA, aA, cB, aB;
  // -1 works as the marker because no unsigned result is negative. The fields are int so that they
  // hold both -1 and 65535.
  int pixel, plane, constant;  // expected colour per form, -1 where not stated
  int alpha;                   // expected alpha, -1 where not stated
};

template <class T>
void documented(const std::vector<Doc>& docs) {
  using E = Entries<T>;
  for (const Doc& v : docs) {
    // The colour is repeated in channels 1 to 3, but only the first is compared; the sweeps cover
    // the others. The T() conversions assume that the table's values fit the type.
    T A[4] = {T(v.cA), T(v.cA), T(v.cA), T(v.aA)}, B[4] = {T(v.cB), T(v.cB), T(v.cB), T(v.aB)}, D[4];
    ASSERT_EQ(E::ac4(A, 0, B, 0, D, 0, {1, 1}, v.code), StatusOk);
    if (v.pixel >= 0) EXPECT_EQ(D[0], v.pixel) << "pixel code " << v.code << " cA " << v.cA;
    if (v.alpha >= 0) EXPECT_EQ(D[3], v.alpha) << "alpha code " << v.code << " cA " << v.cA;
    T pa[4] = {T(v.cA), T(v.cA), T(v.cA), T(v.aA)}, pb[4] = {T(v.cB), T(v.cB), T(v.cB), T(v.aB)}, pd[4];
    // With a 1 x 1 region each plane is a single element, so four neighbouring elements of pa can
    // act as four planes, and the step of 0 is never applied.
    const T* sa[4] = {pa, pa + 1, pa + 2, pa + 3};
    const T* sb[4] = {pb, pb + 1, pb + 2, pb + 3};
    T* sd[4] = {pd, pd + 1, pd + 2, pd + 3};
    ASSERT_EQ(E::ap4(sa, 0, sb, 0, sd, 0, {1, 1}, v.code), StatusOk);
    if (v.plane >= 0) EXPECT_EQ(pd[0], v.plane) << "plane code " << v.code << " cA " << v.cA;
    if (v.alpha >= 0) EXPECT_EQ(pd[3], v.alpha) << "plane alpha code " << v.code;
    T c;
    // Here the alphas go in by value rather than from an image, so the one-channel entry is enough
    // and the alpha column of the table has nothing to check.
    ASSERT_EQ(E::constR[0](&A[0], 0, T(v.aA), &B[0], 0, T(v.aB), &c, 0, {1, 1}, v.code), StatusOk);
    if (v.constant >= 0) EXPECT_EQ(c, v.constant) << "constant code " << v.code << " cA " << v.cA;
  }
}

TEST(AlphaCompU, DocumentedValues8u) {
  // The first row is a near tie: (133 * 166 * 255 + 216 * 179 * 89) / 65025 = 139.49998, where the
  // interleaved form gives 140 and the other two 139. In the second row, at 181.49998, the
  // constant form is the one that goes up. The columns therefore cannot be merged or replaced by
  // exactly rounded values.
  documented<Wyq8u>({
      {0, 133, 166, 216, 179, 140, 139, 139, 228},
      {0, 183, 132, 244, 188, 181, 181, 182, 223},
      {0, 216, 211, 41, 208, 185, 185, 185, 247},
      {3, 159, 1, 233, 143, 130, 130, 130, 143},
      {4, 21, 26, 247, 149, 130, 130, 130, -1},
      {0, 77, 255, 12, 99, 77, 77, 77, 255},
      {0, 77, 0, 12, 99, -1, -1, -1, 99},
      {11, 200, 9, 100, 9, 255, 255, 255, -1},
      {6, 200, 100, 255, 255, 255, 255, 255, -1},
      {5, 255, 255, 255, 255, 255, 255, 255, 255},
      {4, 10, 255, 20, 255, 0, 0, 0, 0},
  });
  // The 64 sums s = (65025 (2n + 1) + 1) / 2, n even from 128 to 254, where s K2 rounds to n + 1/2 and
  // the tie goes to n (exact rounding gives n + 1): Atop with aA = 1, so s = (cA + 254 cB) aB, for every
  // such s with a divisor aB that leaves a reachable cA + 254 cB.
  int met = 0;
  for (int n = 128; n <= 254; n += 2) {
    // 65025 (2n + 1) is odd, so adding 1 makes the division exact and s lies half a unit above the
    // tie. For n = 128, s = 8355713, and s / 65025 is barely over 128.5.
    const int64_t s = (65025LL * (2 * n + 1) + 1) / 2;
    for (int64_t aB = 255; aB >= 1; --aB) {
      // The bound 254 * 255 + 253 = 65023 is the largest cA + 254 cB that the split below can
      // produce, with cA at most 253 and cB at most 255. Some n have no usable divisor: n = 254
      // gives s = 16548863, which needs aB = 255, and 255 does not divide it.
      if (s % aB != 0 || s / aB > 254 * 255 + 253) continue;
      const int64_t q = s / aB;
      // The split inverts q = cA + 254 cB: the remainder is cA and the quotient cB. Channels 2 and
      // 3 stay zero because only D[0] is compared.
      Wyq8u A[4] = {Wyq8u(q % 254), 0, 0, 1}, B[4] = {Wyq8u(q / 254), 0, 0, Wyq8u(aB)}, D[4];
      ASSERT_EQ(wyqiAlphaComp_8u_AC4R(A, 0, B, 0, D, 0, {1, 1}, AlphaAtop), StatusOk);
      EXPECT_EQ(D[0], n) << s;
      ++met;
      // One divisor per n is enough, since s alone decides the expected value.
      break;
    }
  }
  // Guards against an empty pass: if the search met no divisor at all, the loop would check
  // nothing and still succeed.
  EXPECT_GT(met, 0);
}

TEST(AlphaCompU, DocumentedValues16u) {
  // Rows with code 7 bracket one half: 1 * 32767 / 65535 gives 0 and 1 * 32768 / 65535 gives 1.
  // For codes 4 and 10 the exact a + b - 2ab / 65535 is 32753.4994 while the stated alpha is
  // 32754, so exact rounding is no substitute for these numbers.
  documented<Wyq16u>({
      {0, 34474, 32216, 62605, 39041, 35909, 35908, -1, 52065},
      {1, 19670, 42687, 0, 58283, 11394, 11394, -1, -1},
      {1, 58410, 54351, 0, 47743, 35290, 35290, 35291, -1},
      {4, 0, 33260, 0, 33699, -1, -1, -1, 32754},
      {10, 0, 33260, 0, 33699, -1, -1, -1, 32754},
      {7, 65535, 0, 0, 32768, 32768, 32768, 32768, -1},
      {7, 1, 0, 0, 32767, 0, 0, 0, -1},
      {7, 1, 0, 0, 32768, 1, 1, 1, -1},
      {11, 40000, 0, 30000, 0, 65535, 65535, 65535, -1},
      {5, 65535, 65535, 65535, 65535, 65535, 65535, 65535, 65535},
      {0, 12345, 65535, 999, 4321, 12345, 12345, 12345, 65535},
      {1, 12345, 65535, 999, 65535, 12345, 12345, 12345, 65535},
  });
}

// Codes 12 and -1 after valid pointers and sizes, a zero width before them, null pointers before both;
// nothing written on failure. Plane 4 pointers count in the constant planar form, which never uses them.
template <class T>
void checks() {
  using E = Entries<T>;
  T a[8] = {1, 2, 3, 4, 5, 6, 7, 8}, b[8] = {8, 7, 6, 5, 4, 3, 2, 1}, d[8];
  // 12 is the first value past the valid codes, -1 the first below them, and 0x7FFFFFFF the
  // largest int, which would expose a range test that adds to the code and overflows.
  for (int code : {12, -1, 0x7FFFFFFF}) {
    std::fill(d, d + 8, T(99));
    EXPECT_EQ(E::ac1(a, 8, b, 8, d, 8, {2, 1}, code), ErrAlphaOp);
    EXPECT_EQ(E::ac4(a, 8, b, 8, d, 8, {2, 1}, code), ErrAlphaOp);
    EXPECT_EQ(E::ac4i(a, 8, d, 8, {2, 1}, code), ErrAlphaOp);
    for (int L = 0; L < 4; ++L) {
      EXPECT_EQ(E::constR[L](a, 8, 1, b, 8, 2, d, 8, {1, 1}, code), ErrAlphaOp);
      EXPECT_EQ(E::constIR[L](a, 8, 1, d, 8, 2, {1, 1}, code), ErrAlphaOp);
    }
    // The fill value 99 must survive all the rejected calls above, which shows that the code is
    // tested before the first write.
    for (T v : d) EXPECT_EQ(v, T(99));
    EXPECT_EQ(E::ac1(a, 8, b, 8, d, 8, {0, 1}, code), ErrSize);
    EXPECT_EQ(E::ac4(a, 8, b, 8, d, 8, {1, 0}, code), ErrSize);
    EXPECT_EQ(E::constR[0](a, 8, 1, b, 8, 2, d, 8, {0, 0}, code), ErrSize);
    // Three faults at once, a null source, a zero width and a bad code: the null pointer has to be
    // the one reported.
    EXPECT_EQ(E::ac4(a, 8, nullptr, 8, d, 8, {0, 1}, code), ErrNullPointer);
    EXPECT_EQ(E::constR[2](nullptr, 8, 1, b, 8, 2, d, 8, {1, 1}, code), ErrNullPointer);
    EXPECT_EQ(E::constIR[1](a, 8, 1, nullptr, 8, 2, {1, 1}, code), ErrNullPointer);
  }
  // Sources and destinations share the same zeroed planes, which is fine because these calls are
  // judged by their status alone.
  T p[4][2] = {};
  const T* sa[4] = {p[0], p[1], p[2], p[3]};
  const T* sb[4] = {p[0], p[1], p[2], p[3]};
  T* sd[4] = {p[0], p[1], p[2], p[3]};
  EXPECT_EQ(E::ap4(sa, 2, sb, 2, sd, 2, {1, 1}, 12), ErrAlphaOp);
  EXPECT_EQ(E::cap4(sa, 2, 1, sb, 2, 1, sd, 2, {1, 1}, -1), ErrAlphaOp);
  EXPECT_EQ(E::ap4(sa, 2, sb, 2, sd, 2, {0, 1}, 12), ErrSize);
  EXPECT_EQ(E::ap4(sa, 2, nullptr, 2, sd, 2, {1, 1}, 0), ErrNullPointer);
  EXPECT_EQ(E::ap4i(sa, 2, nullptr, 2, {1, 1}, 0), ErrNullPointer);
  for (int which = 0; which < 3; ++which)
    for (int plane = 0; plane < 4; ++plane) {
      const T* na[4] = {p[0], p[1], p[2], p[3]};
      const T* nb[4] = {p[0], p[1], p[2], p[3]};
      T* nd[4] = {p[0], p[1], p[2], p[3]};
      if (which == 0) na[plane] = nullptr;
      if (which == 1) nb[plane] = nullptr;
      if (which == 2) nd[plane] = nullptr;
      // Width 0 and code 12 are passed as well, so this also pins the null test of every plane
      // ahead of the other two checks.
      EXPECT_EQ(E::ap4(na, 2, nb, 2, nd, 2, {0, 1}, 12), ErrNullPointer) << which << plane;
      EXPECT_EQ(E::cap4(na, 2, 1, nb, 2, 1, nd, 2, {1, 1}, 0), ErrNullPointer) << which << plane;
      // cap4i takes no second source array, so nulling a plane of nb (which == 1) cannot affect it
      // and the call succeeds.
      EXPECT_EQ(E::cap4i(na, 2, 1, nd, 2, 1, {1, 1}, 0), which == 1 ? StatusOk : ErrNullPointer);
    }
}
TEST(AlphaCompU, Checks8u) { checks<Wyq8u>(); }
TEST(AlphaCompU, Checks16u) { checks<Wyq16u>(); }

// Constant AC4 keeps channel 4, C4 composites it; the constant planar form never writes plane 4.
TEST(AlphaCompU, ConstantAlphaChannel) {
  Wyq8u a[8] = {10, 20, 30, 40, 50, 60, 70, 80}, b[8] = {1, 2, 3, 4, 5, 6, 7, 8}, d[8];
  std::fill(d, d + 8, 77);
  // Plus on premultiplied colours is a plain sum, independent of the constants 200 and 100: 10 + 1
  // = 11 in channel 1. C4 below treats channel 4 alike, giving 40 + 4 = 44 and 80 + 8 = 88.
  ASSERT_EQ(wyqiAlphaCompC_8u_AC4R(a, 8, 200, b, 8, 100, d, 8, {2, 1}, AlphaPlusPremul), StatusOk);
  EXPECT_EQ(d[3], 77);
  EXPECT_EQ(d[7], 77);
  EXPECT_EQ(d[0], 11);
  ASSERT_EQ(wyqiAlphaCompC_8u_C4R(a, 8, 200, b, 8, 100, d, 8, {2, 1}, AlphaPlusPremul), StatusOk);
  EXPECT_EQ(d[3], 44);
  EXPECT_EQ(d[7], 88);
  Wyq8u p[4][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {50, 50, 50}};
  Wyq8u q[4][3] = {{9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}};
  const Wyq8u* sa[4] = {p[0], p[1], p[2], p[3]};
  Wyq8u* sd[4] = {q[0], q[1], q[2], q[3]};
  // With a first alpha of 255 and a second of 0, Over reproduces the first source, so planes 1 to
  // 3 of q take the values of p. Plane 4 keeps its 9 even though p holds 50 there.
  ASSERT_EQ(wyqiAlphaCompC_8u_AP4IR(sa, 3, 255, sd, 3, 0, {3, 1}, AlphaOver), StatusOk);
  EXPECT_EQ(q[0][2], 3);
  EXPECT_EQ(q[2][0], 7);
  EXPECT_EQ(q[3][0], 9);
}

// Constant-alpha in and out (plain and premultiplied) never read the second source: one element before a
// guard page serves as that source for a whole row, and the result equals that of a real second source.
template <class T>
void secondUnread() {
  using E = Entries<T>;
  const int w = 67;
  std::vector<T> a(4 * w), b(4 * w), want(4 * w), got(4 * w);
  fillRandom(a.data(), a.size(), 3);
  fillRandom(b.data(), b.size(), 4);
  // The single element ends at the guard page, so reading a second one faults at once instead of
  // returning stray data.
  GuardedBuffer<T> lone(1, Guard::After);
  for (int code : {1, 2, 7, 8})
    for (int L = 0; L < 4; ++L) {
      const int n = L == 0 ? 4 * w : w;  // C1 over the whole row, the others over w pixels
      // Both outputs start as copies of a, so the values a call does not write, such as channel 4
      // under AC4, are equal in the whole-vector comparison.
      want = a;
      got = a;
      ASSERT_EQ(E::constR[L](a.data(), 0, 201, b.data(), 0, 77, want.data(), 0, {n, 1}, code), StatusOk);
      ASSERT_EQ(E::constR[L](a.data(), 0, 201, lone.data(), 0, 77, got.data(), 0, {n, 1}, code), StatusOk);
      ASSERT_EQ(got, want) << code << " " << L;
    }
}
TEST(AlphaCompU, ConstantInOutSecondUnread) {
  secondUnread<Wyq8u>();
  secondUnread<Wyq16u>();
  Wyq16s a[64], d[64];
  fillRandom(a, 64, 8);
  GuardedBuffer<Wyq16s> lone(1, Guard::After);
  // For 16s only the status and the absence of a fault are checked; the values are not compared
  // here.
  for (int code : {1, 2, 7, 8}) EXPECT_EQ(wyqiAlphaCompC_16s_C1R(a, 0, 300, lone.data(), 0, 20000, d, 0, {64, 1}, code), StatusOk);
}

// The code-9 rule of the interleaved and constant one- to four-channel forms converts v - 2^31 in double:
// under rounding toward zero a fraction rounds up there, while the planar and constant AC4 forms truncate.
TEST(AlphaCompU, Code9UnderRoundTowardZero) {
  // cA = 100, aB = 100, cB = 50, aA = 0: v = (100 * 100 + 50 * 255) / 255 = 89.2..
  Wyq8u A[4] = {100, 100, 100, 0}, B[4] = {50, 50, 50, 100}, D[4], C[4], E[4];
  ASSERT_EQ(std::fesetround(FE_TOWARDZERO), 0);
  // The statuses are stored and asserted only after the rounding mode is restored. An ASSERT in
  // between would return early and leave later tests running under rounding toward zero.
  const StatusCode s1 = wyqiAlphaComp_8u_AC4R(A, 0, B, 0, D, 0, {1, 1}, AlphaAtopPremul);
  const StatusCode s2 = wyqiAlphaCompC_8u_C3R(A, 0, 0, B, 0, 100, C, 0, {1, 1}, AlphaAtopPremul);
  const StatusCode s3 = wyqiAlphaCompC_8u_AC4R(A, 0, 0, B, 0, 100, E, 0, {1, 1}, AlphaAtopPremul);
  Wyq16u A16[4] = {1000, 1000, 1000, 0}, B16[4] = {500, 500, 500, 1000}, D16[4];
  const StatusCode s4 = wyqiAlphaComp_16u_AC4R(A16, 0, B16, 0, D16, 0, {1, 1}, AlphaAtopPremul);
  std::fesetround(FE_TONEAREST);
  ASSERT_EQ(s1 | s2 | s3 | s4, StatusOk);
  // v = 89.2157 becomes v - 2^31 = -2147483558.78, which rounding toward zero turns into
  // -2147483558; adding 2^31 back gives 90. Plain truncation of v gives the 89 expected from AC4.
  EXPECT_EQ(D[0], 90);
  EXPECT_EQ(C[0], 90);
  EXPECT_EQ(E[0], 89);
  // (1000 * 1000 + 500 * 65535) / 65535 = 515.25...
  EXPECT_EQ(D16[0], 516);
}

// Builds agree on a row of every code.
TEST(AlphaCompU, BuildsAgree) {
  const int w = 67;
  std::vector<Wyq8u> a(4 * w), b(4 * w);
  std::vector<Wyq16u> a16(4 * w), b16(4 * w);
  fillRandom(a.data(), a.size(), 11);
  fillRandom(b.data(), b.size(), 12);
  fillRandom(a16.data(), a16.size(), 13);
  fillRandom(b16.data(), b16.size(), 14);
  for (int code = 0; code < 12; ++code) {
    // The count is the number of values the entry writes, channels times width: 268 here and 201
    // for the C3 call. The lambda fixes all arguments except the function and its output, so each
    // build runs on identical input.
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqiAlphaComp_8u_AC4R", 4 * w, [&](decltype(&wyqiAlphaComp_8u_AC4R) f, Wyq8u* d) {
      return f(a.data(), 0, b.data(), 0, d, 0, {w, 1}, code);
    }));
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqiAlphaCompC_8u_C4R", 4 * w, [&](decltype(&wyqiAlphaCompC_8u_C4R) f, Wyq8u* d) {
      return f(a.data(), 0, 77, b.data(), 0, 201, d, 0, {w, 1}, code);
    }));
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqiAlphaComp_16u_AC4R", 4 * w, [&](decltype(&wyqiAlphaComp_16u_AC4R) f, Wyq16u* d) {
      return f(a16.data(), 0, b16.data(), 0, d, 0, {w, 1}, code);
    }));
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqiAlphaCompC_16u_C3R", 3 * w, [&](decltype(&wyqiAlphaCompC_16u_C3R) f, Wyq16u* d) {
      return f(a16.data(), 0, 7777, b16.data(), 0, 60000, d, 0, {w, 1}, code);
    }));
  }
}

}  // namespace
