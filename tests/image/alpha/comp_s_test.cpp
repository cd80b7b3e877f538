// Compositing of 16s, 32f, 32s and 32u images: every form and code against the model over the region
// shapes (signed data over the whole range, so negative alphas reach the wrap and saturation rules), the
// documented values with their wrap and saturation cases, the extremes (the 16s code-6 sum past 32 bits, the
// 32s alpha-only Xor past the 64-bit range), a NaN alpha copied bit for bit, the check order and the
// agreement of builds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

#include "alpha_model.h"
#include "alpha_sweep.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;
using namespace wyq::test::alpha;

namespace {

// Per type: the entries and a uniform face of its model.
template <class T>
struct Type;

// Pastes the type suffix into five entry names, so the templates below can call X::ac1, X::ac4 and
// so on for any of the types. The parameter lists differ: ac4i has no second source, and c1i takes
// the second alpha after the destination and its step.
#define WYQ_T_ENTRIES(t)                                     \
  static constexpr auto ac1 = wyqiAlphaComp_##t##_AC1R;      \
  static constexpr auto ac4 = wyqiAlphaComp_##t##_AC4R;      \
  static constexpr auto ac4i = wyqiAlphaComp_##t##_AC4IR;    \
  static constexpr auto c1 = wyqiAlphaCompC_##t##_C1R;       \
  static constexpr auto c1i = wyqiAlphaCompC_##t##_C1IR;

template <>
struct Type<Wyq16s> {
  WYQ_T_ENTRIES(16s)
  static Wyq16s alphaOnly(int op, Wyq16s a, Wyq16s b) { return S16Model::alphaOnly(op, a, b); }
  // The three colours are weighted with the alphas in channel 3. The result's alpha comes from
  // pixelAlpha and not alphaOnly, because the two can differ by one: for code 0 with alphas 1818
  // and 32001 the documented values are 32044 here and 32043 for the alpha-only form.
  static void pixel(int code, const Wyq16s* A, const Wyq16s* B, Wyq16s* D) {
    for (int c = 0; c < 3; ++c) D[c] = S16Model::colour(code, false, A[c], A[3], B[c], B[3]);
    D[3] = S16Model::pixelAlpha(code, A[3], B[3]);
  }
  // The parameters come as colours first and then alphas, while colour() takes each colour with
  // its alpha. The flag is true for constant alphas and false for alphas read from the pixel.
  static Wyq16s constant(int code, Wyq16s A, Wyq16s B, Wyq16s a, Wyq16s b) { return S16Model::colour(code, true, A, a, B, b); }
  static void fill(Wyq16s* p, size_t n, uint64_t seed) { fillRandom(p, n, seed, 0.05); }
};
template <>
struct Type<Wyq32f> {
  WYQ_T_ENTRIES(32f)
  static Wyq32f alphaOnly(int op, Wyq32f a, Wyq32f b) { return F32Model::alphaOnly(op, a, b); }
  // For floats the pixel's alpha follows the alpha-only rule, and colour() takes no flag, so the
  // pixel and constant forms share one colour rule.
  static void pixel(int code, const Wyq32f* A, const Wyq32f* B, Wyq32f* D) {
    for (int c = 0; c < 3; ++c) D[c] = F32Model::colour(code, A[c], A[3], B[c], B[3]);
    D[3] = F32Model::alphaOnly(code, A[3], B[3]);
  }
  static Wyq32f constant(int code, Wyq32f A, Wyq32f B, Wyq32f a, Wyq32f b) { return F32Model::colour(code, A, a, B, b); }
  // Values in -1.5 .. 1.5 with zeros, ones and halves among them (no NaNs: which operand's payload a NaN
  // result carries is the compiler's choice).
  static void fill(Wyq32f* p, size_t n, uint64_t seed) {
    // About one value in eight comes from the table, where 1.0 stands twice and is therefore drawn
    // twice as often as each other entry.
    Rng r(seed);
    const float special[] = {0.0f, 1.0f, 0.5f, -0.0f, 1.0f, 0.25f};
    for (size_t i = 0; i < n; ++i)
      p[i] = r.below(8) == 0 ? special[r.below(6)] : static_cast<float>(r.unit() * 3.0 - 1.5);
  }
};
template <>
struct Type<Wyq32s> {
  WYQ_T_ENTRIES(32s)
  static Wyq32s alphaOnly(int op, Wyq32s a, Wyq32s b) { return S32Model::alphaOnly(op, a, b); }
  // The 32s model computes the four channels in one call, unlike the other types, whose colours
  // and alpha are worked out separately.
  static void pixel(int code, const Wyq32s* A, const Wyq32s* B, Wyq32s* D) { S32Model::pixel(code, A, B, D); }
  static Wyq32s constant(int code, Wyq32s A, Wyq32s B, Wyq32s a, Wyq32s b) { return S32Model::common(code, true, A, a, B, b); }
  static void fill(Wyq32s* p, size_t n, uint64_t seed) { fillRandom(p, n, seed, 0.05); }
};
template <>
struct Type<Wyq32u> {
  WYQ_T_ENTRIES(32u)
  static Wyq32u alphaOnly(int op, Wyq32u a, Wyq32u b) { return U32Model::alphaOnly(op, a, b); }
  static void pixel(int code, const Wyq32u* A, const Wyq32u* B, Wyq32u* D) {
    for (int c = 0; c < 3; ++c) D[c] = U32Model::colour(code, false, A[c], A[3], B[c], B[3]);
    D[3] = U32Model::pixelAlpha(code, A[3], B[3]);
  }
  static Wyq32u constant(int code, Wyq32u A, Wyq32u B, Wyq32u a, Wyq32u b) { return U32Model::colour(code, true, A, a, B, b); }
  static void fill(Wyq32u* p, size_t n, uint64_t seed) { fillRandom(p, n, seed, 0.05); }
};

// For each shape, runs five forms against models built from Type<T>: alpha-only, interleaved and
// constant-alpha, the last two also in place. The models and the calls capture the same code and
// constants, so they cannot drift apart.
template <class T>
void sweepAll() {
  using X = Type<T>;
  const auto shapes = images::regionShapes();
  for (size_t i = 0; i < shapes.size(); ++i) {
    const auto& s = shapes[i];
    // One code per shape, cycling through the twelve: shape 14 runs code 2, for example. Which
    // code meets which shape thus depends on the order of the shape list.
    const int code = static_cast<int>(i % 12);
    T ks[2];
    // ks[0] is the constant alpha of the first source and ks[1] that of the second; in place, the
    // second source is the destination.
    X::fill(ks, 2, 40 + i);
    const uint64_t seed = 5000 + 13 * i;
    const Model ac1 = [&](const Rows& A, const Rows& B, const Rows& D, int w, int h) {
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) put<T>(D(0, y), x, X::alphaOnly(code, at<T>(A(0, y), x), at<T>(B(0, y), x)));
    };
    // Both pixels are copied out before anything is written. In place B and D are the same rows,
    // and the alpha in channel 3 is needed for each colour.
    const Model ac4 = [&](const Rows& A, const Rows& B, const Rows& D, int w, int h) {
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          T a[4], b[4], d[4];
          for (int c = 0; c < 4; ++c) a[c] = at<T>(A(0, y), 4 * x + c), b[c] = at<T>(B(0, y), 4 * x + c);
          X::pixel(code, a, b, d);
          for (int c = 0; c < 4; ++c) put<T>(D(0, y), 4 * x + c, d[c]);
        }
    };
    const Model c1 = [&](const Rows& A, const Rows& B, const Rows& D, int w, int h) {
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) put<T>(D(0, y), x, X::constant(code, at<T>(A(0, y), x), at<T>(B(0, y), x), ks[0], ks[1]));
    };
    // 32f rows hold values of a test range (no NaNs); the integer types take the harness's random bytes.
    Fill fill = nullptr;
    // This is an ordinary if, so its body is compiled for each T. With fill left null, sweepOne
    // keeps its random bytes and checks the sources with unchanged(); with a fill it compares them
    // with a snapshot.
    if (std::is_same_v<T, Wyq32f>)
      fill = [](uint8_t* row, size_t bytes, uint64_t sd) {
        // The values are made in an aligned vector and copied as bytes, so the row itself need not
        // be aligned for T.
        std::vector<T> v(bytes / sizeof(T));
        X::fill(v.data(), v.size(), sd);
        std::memcpy(row, v.data(), bytes);
      };
    sweepOne({"AC1R", 1, 2, false, sizeof(T)}, s, seed,
             [&](uint8_t* const* a, int as, uint8_t* const* b, int bs, uint8_t* const* d, int ds, Size2D r) {
               return X::ac1((const T*)a[0], as, (const T*)b[0], bs, (T*)d[0], ds, r, code);
             }, ac1, fill);
    for (bool in : {false, true}) {
      sweepOne({in ? "AC4IR" : "AC4R", 1, 2, in, 4 * sizeof(T)}, s, seed,
               [&](uint8_t* const* a, int as, uint8_t* const* b, int bs, uint8_t* const* d, int ds, Size2D r) {
                 // In place b[0] equals d[0], so the entry gets that image once, as destination
                 // and second source.
                 return in ? X::ac4i((const T*)a[0], as, (T*)d[0], ds, r, code)
                           : X::ac4((const T*)a[0], as, (const T*)b[0], bs, (T*)d[0], ds, r, code);
               }, ac4, fill);
      sweepOne({in ? "C1IR" : "C1R", 1, 2, in, sizeof(T)}, s, seed,
               [&](uint8_t* const* a, int as, uint8_t* const* b, int bs, uint8_t* const* d, int ds, Size2D r) {
                 // The in-place entry takes ks[1] after the destination's step, the other one
                 // after the second source's step. In both it weights the second source.
                 return in ? X::c1i((const T*)a[0], as, ks[0], (T*)d[0], ds, ks[1], r, code)
                           : X::c1((const T*)a[0], as, ks[0], (const T*)b[0], bs, ks[1], (T*)d[0], ds, r, code);
               }, c1, fill);
    }
    // Tested after the shape's five sweeps, so a failing shape can report several forms before the
    // run stops.
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(AlphaCompS, FormsOverShapes16s) { sweepAll<Wyq16s>(); }
TEST(AlphaCompS, FormsOverShapes32f) { sweepAll<Wyq32f>(); }
TEST(AlphaCompS, FormsOverShapes32s) { sweepAll<Wyq32s>(); }
TEST(AlphaCompS, FormsOverShapes32u) { sweepAll<Wyq32u>(); }

// One documented case: the form (alpha-only, interleaved, constant), the code, colours and alphas, and
// the expected colour and alpha (alpha-only: the alpha; constant: the colour).
enum Where { OnlyAlpha, Pixel, Constant };
// Fields a form does not use are filled with 0 in the tables and not checked: A, B and colour for
// OnlyAlpha, alpha for Constant.
template <class T>
struct Doc {
  Where where;
  int code;
  T A, a, B, b;
  T colour, alpha;
};

// Runs each case as a single pixel, which is why the steps can be 0. Expected values are compared
// exactly, for floats too, so a result off by one unit in the last place fails.
template <class T>
void documented(const std::vector<Doc<T>>& docs) {
  using X = Type<T>;
  for (const Doc<T>& v : docs) {
    T r[4];
    if (v.where == OnlyAlpha) {
      ASSERT_EQ(X::ac1(&v.a, 0, &v.b, 0, r, 0, {1, 1}, v.code), StatusOk);
      EXPECT_EQ(r[0], v.alpha) << "alpha-only code " << v.code << " a " << v.a << " b " << v.b;
    } else if (v.where == Pixel) {
      // The colour is repeated in three channels, and the first and third results are compared,
      // which covers both ends of the colour group.
      const T A[4] = {v.A, v.A, v.A, v.a}, B[4] = {v.B, v.B, v.B, v.b};
      ASSERT_EQ(X::ac4(A, 0, B, 0, r, 0, {1, 1}, v.code), StatusOk);
      EXPECT_EQ(r[0], v.colour) << "pixel code " << v.code << " A " << v.A << " a " << v.a;
      EXPECT_EQ(r[2], v.colour);
      EXPECT_EQ(r[3], v.alpha) << "pixel alpha code " << v.code << " a " << v.a << " b " << v.b;
    } else {
      ASSERT_EQ(X::c1(&v.A, 0, v.a, &v.B, 0, v.b, r, 0, {1, 1}, v.code), StatusOk);
      EXPECT_EQ(r[0], v.colour) << "constant code " << v.code << " A " << v.A;
    }
  }
}

TEST(AlphaCompS, DocumentedValues16s) {
  using D = Doc<Wyq16s>;
  // Wrap: code 2 with alphas 32767 and -32768 weighs by 32767 + 32768 = 65535, which is -1 in 16
  // bits. Saturation: code 5 with 30000 and 10000 gives 40000, stored as 32767. Rounding: for
  // alphas 1818 and 32001 the exact union is about 32043.4997, so the expected 32043 and 32044 fix
  // the order of rounding in each form.
  documented<Wyq16s>({
      D{OnlyAlpha, 2, 0, 32767, 0, -32768, 0, -1},
      D{Pixel, 1, 32767, -32768, 0, -32768, -32767, -32767},
      D{Constant, 0, -32768, -32768, 0, 5, -32767, 0},
      D{Constant, 6, 30000, 0, 30000, 9, 32767, 0},
      D{Constant, 6, -30000, 0, -30000, 9, -32768, 0},
      D{Pixel, 5, -32768, 32767, -32768, 32767, -32768, 32767},
      D{Pixel, 7, -1, 100, 0, 16384, 0, 50},
      D{OnlyAlpha, 0, 0, 1818, 0, 32001, 0, 32043},
      D{Pixel, 6, 0, 1818, 0, 32001, 0, 32043},
      D{Pixel, 0, 0, 1818, 0, 32001, 0, 32044},
      D{OnlyAlpha, 1, 0, 29220, 0, 20790, 0, 18540},
      D{Pixel, 7, 0, 29220, 0, 20790, 0, 18540},
      D{Pixel, 1, 0, 29220, 0, 20790, 0, 18539},
      D{OnlyAlpha, 4, 0, 26771, 0, 11472, 0, 19497},
      D{Pixel, 4, 0, 26771, 0, 11472, 0, 19498},
      D{Pixel, 10, 0, 26771, 0, 11472, 0, 19498},
      D{OnlyAlpha, 5, 0, 30000, 0, 10000, 0, 32767},
      D{OnlyAlpha, 5, 0, -30000, 0, -10000, 0, -32768},
      D{OnlyAlpha, 9, 0, 5, 0, -77, 0, -77},
      // -32768 * 65535 inside the division leaves 32 bits; computed exactly it gives -32768.
      D{Pixel, 6, 0, -32768, -32768, 0, -32768, -32768},
      D{Constant, 6, 0, -32768, -32768, 0, -32768, 0},
  });
  // Code 0 with a = 32767 and code 1 with a = b = 32767 return every colour.
  std::vector<Wyq16s> A(4 * 65536), B(4 * 65536), R(4 * 65536), c(65536), cr(65536);
  // i - 32768 runs through all 16-bit values. The second source's colours and alphas are other
  // spreads that must leave no trace in the result, as the first alpha is full.
  for (int i = 0; i < 65536; ++i) {
    for (int k = 0; k < 3; ++k) A[4 * i + k] = static_cast<Wyq16s>(i - 32768), B[4 * i + k] = static_cast<Wyq16s>(i * 7);
    A[4 * i + 3] = 32767;
    B[4 * i + 3] = static_cast<Wyq16s>(i * 3);
    c[i] = static_cast<Wyq16s>(i - 32768);
  }
  // Code 0 has to come first: it uses the varied second alphas, which are overwritten with 32767
  // for code 1.
  for (int code : {0, 1}) {
    if (code == 1)
      for (int i = 0; i < 65536; ++i) B[4 * i + 3] = 32767;
    ASSERT_EQ(wyqiAlphaComp_16s_AC4R(A.data(), 0, B.data(), 0, R.data(), 0, {65536, 1}, code), StatusOk);
    for (int i = 0; i < 65536; ++i) ASSERT_EQ(R[4 * i], A[4 * i]) << code << " " << i;
    // The same row serves as both sources. For code 0 the second alpha, 123, must not matter; code
    // 1 needs it at 32767 to return the colour.
    ASSERT_EQ(wyqiAlphaCompC_16s_C1R(c.data(), 0, 32767, c.data(), 0, code == 0 ? 123 : 32767, cr.data(), 0, {65536, 1}, code), StatusOk);
    ASSERT_EQ(cr, c) << code;
  }
}

TEST(AlphaCompS, DocumentedValues32f) {
  using D = Doc<Wyq32f>;
  // First case traced: the colour is 0.1 * 0.1 + 0.1 * 0.2 * 0.9 = 0.028 and the alpha 0.1 + 0.2 *
  // 0.9 = 0.28. Floats are not clamped: code 5 gives 1.25, and code 2 with a second alpha of 2
  // gives a negative weight, hence -0.375.
  documented<Wyq32f>({
      D{Pixel, 0, 0.1f, 0.1f, 0.1f, 0.2f, 0.0280000027f, 0.280000001f},
      D{OnlyAlpha, 0, 0, 0.1f, 0, 0.4f, 0, 0.460000008f},
      D{OnlyAlpha, 6, 0, 0.1f, 0, 0.4f, 0, 0.460000008f},
      D{OnlyAlpha, 5, 0, 0.75f, 0, 0.5f, 0, 1.25f},
      D{Pixel, 11, 0.75f, 0.5f, 0.75f, 0.5f, 1.5f, 1.0f},
      D{Pixel, 2, 0.75f, 0.5f, 0.25f, 2.0f, -0.375f, -0.5f},
      D{Pixel, 1, 0.3f, 1.0f, 0.9f, 1.0f, 0.3f, 1.0f},
      D{Pixel, 8, 0.3f, 0.7f, 0.9f, 0.0f, 0.3f, 0.7f},
  });
  // Shows that the two literals are different floats, so the first case above can tell them apart.
  EXPECT_NE(0.0280000027f, 0.0280000009f);
  // Atop copies the second alpha bit for bit, a signalling NaN's payload included.
  const uint32_t nanBits = 0x7F800123u;
  Wyq32f nan, a[4] = {1, 1, 1, 0.5f}, b[4], d[4], one = 0.5f;
  // The pattern is moved in and out with memcpy and compared as an integer, since a NaN is unequal
  // even to itself and a float comparison could not show its payload.
  std::memcpy(&nan, &nanBits, 4);
  b[0] = b[1] = b[2] = 0.25f;
  b[3] = nan;
  for (int code : {3, 9}) {
    ASSERT_EQ(wyqiAlphaComp_32f_AC4R(a, 0, b, 0, d, 0, {1, 1}, code), StatusOk);
    uint32_t got;
    std::memcpy(&got, &d[3], 4);
    EXPECT_EQ(got, nanBits) << code;
    ASSERT_EQ(wyqiAlphaComp_32f_AC1R(&one, 0, &nan, 0, d, 0, {1, 1}, code), StatusOk);
    std::memcpy(&got, &d[0], 4);
    EXPECT_EQ(got, nanBits) << code;
  }
}

TEST(AlphaCompS, DocumentedValues32s) {
  using D = Doc<Wyq32s>;
  const int32_t M = INT32_MAX, L = INT32_MIN;
  // Near one half: 2^30 - 1 over 2^31 - 1 lies just below it and gives 0, while 2^30 lies just
  // above and gives 1; the negative cases mirror this. In the code 11 case the colours saturate at
  // the minimum while the alphas add to 2.
  documented<Wyq32s>({
      D{Pixel, 0, L, M, 5, 77, L, M},
      D{Pixel, 0, M, M, 5, 77, M, M},
      D{Pixel, 0, -12345, M, 5, 77, -12345, M},
      D{Pixel, 0, 3, 0, 123456, M, 123456, M},
      D{Pixel, 6, 0, 0, -7, 99, -7, 99},
      D{Pixel, 7, L, 5, 9, M, L, 5},
      D{Pixel, 7, -99, 5, 9, M, -99, 5},
      D{Pixel, 1, L, M, 9, M, L, M},
      D{Pixel, 1, M, L, 0, L, L, L},
      D{Pixel, 3, 0, 0, L, L, -2147483647, L},
      D{Pixel, 9, M, 0, M, M, M, M},
      D{Pixel, 5, M, M, M, M, M, M},
      D{Pixel, 11, L, 1, L, 1, L, 2},
      D{Constant, 1, M, L, 0, L, L, 0},
      D{Constant, 9, M, 0, M, M, M, 0},
      // The rounding division's worked values, through the alpha-only In.
      D{OnlyAlpha, 1, 0, 1, 0, (1 << 30) - 1, 0, 0},
      D{OnlyAlpha, 1, 0, 1, 0, 1 << 30, 0, 1},
      D{OnlyAlpha, 1, 0, -1, 0, (1 << 30) - 1, 0, 0},
      D{OnlyAlpha, 1, 0, -1, 0, 1 << 30, 0, -1},
      D{OnlyAlpha, 1, 0, M, 0, M, 0, M},
      D{OnlyAlpha, 3, 0, 5, 0, L, 0, L},
      // The alpha-only Xor: with both alphas -2^31 the double sum passes -2^63; it is saturated
      // before the conversion, and the quotient, far outside 32 bits, is stored as -2^31.
      D{OnlyAlpha, 4, 0, L, 0, L, 0, L},
      D{OnlyAlpha, 10, 0, L, 0, -1500000000, 0, L},
  });
}

TEST(AlphaCompS, DocumentedValues32u) {
  using D = Doc<Wyq32u>;
  const uint32_t M = 0xFFFFFFFFu;
  // Here the step comes earlier than for 32s: 0x7FFFFFFF over 0xFFFFFFFF is slightly below one
  // half and yet gives 1, while 0x7FFFFFFE gives 0. A plain round-to-nearest division would fail
  // the second case.
  documented<Wyq32u>({
      D{OnlyAlpha, 1, 0, 1, 0, 0x7FFFFFFE, 0, 0},
      D{OnlyAlpha, 1, 0, 1, 0, 0x7FFFFFFF, 0, 1},
      D{OnlyAlpha, 7, 0, M, 0, M, 0, M},
      D{OnlyAlpha, 0, 0, 0, 0, M, 0, M},
      D{OnlyAlpha, 4, 0, M, 0, 0, 0, M},
      D{OnlyAlpha, 4, 0, 3000000000u, 0, 0, 0, 3000000000u},
      D{Pixel, 1, 123456789, M, 5, M, 123456789, M},
      D{Pixel, 7, 123456789, M, 5, M, 123456789, M},
      D{Pixel, 5, M, M, 0, 0, M, M},
      D{Pixel, 5, M, M, M, M, M, M},
      D{Pixel, 6, M, 0, M, M, M, M},
      D{Pixel, 6, 0, 0, 987654321, 5, 987654321, 5},
      D{Constant, 0, 4000000000u, M, 5, 77, 4000000000u, 0},
      D{Constant, 0, 4000000000u, 0, 5, M, 5, 0},
      D{Constant, 0, M, 3000000000u, 0, 77, 3000000000u, 0},
  });
}

// Codes outside 0 to 11 after the pointer and size checks; nothing written.
template <class T>
void checks() {
  using X = Type<T>;
  // Eight values hold two interleaved pixels, the widest call below; the one-channel forms use the
  // first two.
  T a[8] = {}, b[8] = {}, d[8];
  for (int code : {12, -1}) {
    // The pattern is set before the five refused calls and looked for in every byte after them, so
    // a partial write by one of them would show.
    std::memset(d, 0x5A, sizeof d);
    EXPECT_EQ(X::ac1(a, 0, b, 0, d, 0, {2, 1}, code), ErrAlphaOp);
    EXPECT_EQ(X::ac4(a, 0, b, 0, d, 0, {2, 1}, code), ErrAlphaOp);
    EXPECT_EQ(X::ac4i(a, 0, d, 0, {2, 1}, code), ErrAlphaOp);
    EXPECT_EQ(X::c1(a, 0, T(1), b, 0, T(1), d, 0, {2, 1}, code), ErrAlphaOp);
    EXPECT_EQ(X::c1i(a, 0, T(1), d, 0, T(1), {2, 1}, code), ErrAlphaOp);
    for (size_t i = 0; i < sizeof d; ++i) EXPECT_EQ(reinterpret_cast<uint8_t*>(d)[i], 0x5A);
    // The code is still invalid here, so ErrSize shows that the size is checked before it. The
    // case with a null source, zero width and bad code shows the pointers come before both.
    EXPECT_EQ(X::ac1(a, 0, b, 0, d, 0, {0, 1}, code), ErrSize);
    EXPECT_EQ(X::c1(a, 0, T(1), b, 0, T(1), d, 0, {1, -3}, code), ErrSize);
    EXPECT_EQ(X::ac4(a, 0, nullptr, 0, d, 0, {0, 1}, code), ErrNullPointer);
    EXPECT_EQ(X::ac1(nullptr, 0, b, 0, d, 0, {1, 1}, 0), ErrNullPointer);
    EXPECT_EQ(X::c1i(a, 0, T(1), nullptr, 0, T(1), {1, 1}, 0), ErrNullPointer);
  }
}
TEST(AlphaCompS, Checks) {
  checks<Wyq16s>();
  checks<Wyq32f>();
  checks<Wyq32s>();
  checks<Wyq32u>();
}

TEST(AlphaCompS, BuildsAgree) {
  const int w = 37;
  std::vector<Wyq32s> a(4 * w), b(4 * w);
  std::vector<Wyq16s> a16(4 * w), b16(4 * w);
  fillRandom(a.data(), a.size(), 21, 0.1);
  fillRandom(b.data(), b.size(), 22, 0.1);
  fillRandom(a16.data(), a16.size(), 23, 0.1);
  fillRandom(b16.data(), b16.size(), 24, 0.1);
  for (int code = 0; code < 12; ++code) {
    // The third argument counts elements of the output buffer: w pixels of four channels here, and
    // 4 * w single values in the one-channel calls.
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqiAlphaComp_32s_AC4R", 4 * w, [&](decltype(&wyqiAlphaComp_32s_AC4R) f, Wyq32s* d) {
      return f(a.data(), 0, b.data(), 0, d, 0, {w, 1}, code);
    }));
    // The signed data is read as unsigned, which the language allows for the corresponding type.
    // Values that were negative become large alphas.
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqiAlphaComp_32u_AC1R", 4 * w, [&](decltype(&wyqiAlphaComp_32u_AC1R) f, Wyq32u* d) {
      return f(reinterpret_cast<const Wyq32u*>(a.data()), 0, reinterpret_cast<const Wyq32u*>(b.data()), 0, d, 0, {4 * w, 1}, code);
    }));
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqiAlphaComp_16s_AC4R", 4 * w, [&](decltype(&wyqiAlphaComp_16s_AC4R) f, Wyq16s* d) {
      return f(a16.data(), 0, b16.data(), 0, d, 0, {w, 1}, code);
    }));
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqiAlphaCompC_32f_C1R", 4 * w, [&](decltype(&wyqiAlphaCompC_32f_C1R) f, Wyq32f* d) {
      // The inputs are rebuilt on each call from fixed seeds, so every build is given identical
      // rows; Type's fill keeps NaNs out of them.
      std::vector<Wyq32f> x(4 * w), y(4 * w);
      Type<Wyq32f>::fill(x.data(), x.size(), 25);
      Type<Wyq32f>::fill(y.data(), y.size(), 26);
      return f(x.data(), 0, 0.3f, y.data(), 0, 0.8f, d, 0, {4 * w, 1}, code);
    }));
  }
}

}  // namespace
