// Bartlett and Hamming windows of an image, elliptical and separable: the printed weight tables, the
// quadrant weights bit for bit against a scalar model of the kernel's single-precision steps and inline
// cosine, the integer forms against the 32f weights with ties to even, in place against out of place,
// every rounding mode, the check order, the buffer query and agreement of the builds.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>
#include <xmmintrin.h>

#include "support/buffers.h"
#include "support/compare.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

// Runs every window form through tables of function pointers, so one index picks the same window
// in the 32f, 16u and 8u tables. The weights helper reads a form's weights by applying it to an
// image of ones. The elliptical ones are held to a scalar model inside the quadrants and to the
// separable weights on the centre cross. The same 32f weights then predict the integer results, so
// a fault in a 32f form also shows up in the integer checks. The later tests cover the rounding
// mode, refusals and buffer bounds.
template <class T>
using R = StatusCode (*)(const T*, int32_t, T*, int32_t, Size2D, Wyq8u*);
// The in-place signature has one image pointer and one step, both serving as source and
// destination.
template <class T>
using IR = StatusCode (*)(T*, int32_t, Size2D, Wyq8u*);
typedef StatusCode (*Query)(ElemType, Size2D, int32_t*);

template <class T>
struct Forms {
  const char* name;
  bool hamming, separable;
  R<T> r;
  IR<T> ir;
};
// Pastes the window and type names into the _C1R and _C1IR functions. The stringized name stops at
// the type, as in wyqiWinBartlett_32f, and BuildsAgree appends _C1R to it to name the function.
#define WYQ_F(N, H, S, T) Forms<Wyq##T>{#N "_" #T, H, S, N##_##T##_C1R, N##_##T##_C1IR}
// The order is a contract: 0 and 1 are the elliptical Bartlett and Hamming, 2 and 3 their
// separable partners. The tests index by it, with kind + 2 for the partner and sep ? 2 : 0 for
// Bartlett, so a reordering would compare the wrong windows.
#define WYQ_ALL(T)                                                                                    \
  std::vector<Forms<Wyq##T>> {                                                                       \
    WYQ_F(wyqiWinBartlett, false, false, T), WYQ_F(wyqiWinHamming, true, false, T),                  \
        WYQ_F(wyqiWinBartlettSep, false, true, T), WYQ_F(wyqiWinHammingSep, true, true, T)            \
  }
const std::vector<Forms<Wyq32f>> k32f = WYQ_ALL(32f);
const std::vector<Forms<Wyq16u>> k16u = WYQ_ALL(16u);
const std::vector<Forms<Wyq8u>> k8u = WYQ_ALL(8u);
const Query kQueries[] = {wyqiWinBartlettGetBufferSize, wyqiWinHammingGetBufferSize, wyqiWinBartlettSepGetBufferSize,
                          wyqiWinHammingSepGetBufferSize};

// One query serves all forms and pixel types, because ChecksAndBufferQuery expects the same sizes
// from all four queries. EXPECT_EQ is used since the ASSERT macros need a function returning void.
std::vector<Wyq8u> buffer(int w, int h) {
  int32_t n = 0;
  EXPECT_EQ(wyqiWinBartlettGetBufferSize(Elem32f, {w, h}, &n), StatusOk);
  return std::vector<Wyq8u>(n);
}

// The weights of a form: the 32f form on an image of ones.
std::vector<float> weights(const Forms<Wyq32f>& f, int w, int h) {
  std::vector<float> img(static_cast<size_t>(w) * h, 1.0f);
  std::vector<Wyq8u> buf = buffer(w, h);
  EXPECT_EQ(f.ir(img.data(), 4 * w, {w, h}, buf.data()), StatusOk);
  return img;
}

// Scalar model of the quadrant weight of pair (i, j) of the elliptical windows.
float modelCos(float theta) {
  // Volatile makes each assigned value a stored float, so the compiler cannot keep extra precision
  // or fuse it with a later statement. Either could change the last bits, which are compared
  // exactly.
  volatile float n = theta * 0.318309873f;
  const float q = std::trunc(n);
  const float m = std::nearbyint(n);  // the tests run it in round-to-nearest
  volatile float h = q + 0.5f;
  // h times pi is subtracted in five pieces, largest first. A single float product would lose the
  // low bits of the difference.
  volatile float a = theta - h * 3.140625f;
  a = a - h * 0.000967502594f;
  a = a - h * 1.50990672e-7f;
  a = a - h * 5.1159077e-12f;
  a = a - h * 1.07806051e-14f;
  a = std::fabs(a);
  volatile float z = a * a;
  volatile float s = ((2.6300338e-6f * z + -0.000198206646f) * z + 0.00833321549f) * z + -0.166666657f;
  volatile float za = z * a;
  s = s * za + a;
  // m is theta / pi rounded to an integer, so it turns odd once theta passes pi/2, where the
  // cosine is negative. At theta = pi, m is 1 and the result is -1.
  return std::fmod(m, 2.0f) != 0 ? -s : s;
}
// Valid only for i < H / 2 and j < W / 2; callers mirror the result. Vertical distances are scaled
// by cx / cy, which turns the ellipse into a circle of radius cx. For 4 x 4 at (1, 1), cx is 2, d2
// is 2 and dist is 1.41421, so Bartlett gives 1 - 1.41421 * 0.5 = 0.29289.
float modelQuadrant(bool hamming, int W, int H, int i, int j) {
  volatile float cx = W / 2.0f, cy = H / 2.0f;
  volatile float r = cx / cy, t = r * r, ax = 1.0f / (cx * cx), ay = 1.0f / (cy * cy);
  volatile float x = cx - static_cast<float>(j), y = cy - static_cast<float>(i);
  volatile float xx = x * x, yy = y * y, wy = yy * ay, xa = xx * ax, yt = yy * t;
  volatile float in = xa + wy, d2 = xx + yt;
  // The test uses the normalised sum rather than dist, and a point exactly on the ellipse counts
  // as outside. Outside, Bartlett is 0, while Hamming takes theta = 0 and so falls to 0.54 - 0.46
  // = 0.08.
  const bool inside = in < 1.0f;
  volatile float dist = std::sqrt(static_cast<float>(d2));
  if (!hamming) {
    const float k = static_cast<float>(2.0 / W);
    volatile float dk = dist * k;
    return inside ? 1.0f - dk : 0.0f;
  }
  const float k = static_cast<float>(6.283185307179586 / W);
  volatile float theta = inside ? (cx - dist) * k : 0.0f;
  volatile float c = 0.460000008f * modelCos(theta);
  return 0.540000021f - c;
}

TEST(ImageWindow, PrintedTables) {
  struct Case {
    int w, h, form;  // form: 0 Bartlett, 1 Hamming, 2 Bartlett separable, 3 Hamming separable
    std::vector<float> want;
  };
  // Diagonal neighbours of the 5 x 5 centre: x and y are 1.5, dist is 2.1213, and 1 - 2.1213 * 0.4
  // = 0.15147. The tables carry five decimals, hence the tolerance of 1e-5 below.
  const float b5 = 0.15147f, h5 = 0.13111f;
  const std::vector<Case> cases = {
      {3, 3, 0, {0, 0, 0, 0, 1, 0, 0, 0, 0}},
      {3, 3, 1, {0.08f, 0.08f, 0.08f, 0.08f, 1, 0.08f, 0.08f, 0.08f, 0.08f}},
      {3, 3, 2, {0, 0, 0, 0, 1, 0, 0, 0, 0}},
      {3, 3, 3, {0.0064f, 0.08f, 0.0064f, 0.08f, 1, 0.08f, 0.0064f, 0.08f, 0.0064f}},
      {4, 4, 0, {0, 0, 0, 0, 0, 0.29289f, 0.29289f, 0, 0, 0.29289f, 0.29289f, 0, 0, 0, 0, 0}},
      {4, 4, 1, {0.08f, 0.08f, 0.08f, 0.08f, 0.08f, 0.26138f, 0.26138f, 0.08f, 0.08f, 0.26138f, 0.26138f, 0.08f,
                 0.08f, 0.08f, 0.08f, 0.08f}},
      {5, 5, 0, {0, 0, 0, 0, 0, 0, b5, 0.5f, b5, 0, 0, 0.5f, 1, 0.5f, 0, 0, b5, 0.5f, b5, 0, 0, 0, 0, 0, 0}},
      {5, 5, 1, {0.08f, 0.08f, 0.08f, 0.08f, 0.08f, 0.08f, h5, 0.54f, h5, 0.08f, 0.08f, 0.54f, 1, 0.54f, 0.08f,
                 0.08f, h5, 0.54f, h5, 0.08f, 0.08f, 0.08f, 0.08f, 0.08f, 0.08f}},
      {5, 5, 2, {0, 0, 0, 0, 0, 0, 0.25f, 0.5f, 0.25f, 0, 0, 0.5f, 1, 0.5f, 0, 0, 0.25f, 0.5f, 0.25f, 0, 0, 0, 0, 0, 0}},
      {6, 4, 0, {0, 0, 0, 0, 0, 0, 0, 0.16667f, 0.39907f, 0.39907f, 0.16667f, 0, 0, 0.16667f, 0.39907f, 0.39907f,
                 0.16667f, 0, 0, 0, 0, 0, 0, 0}},
      {6, 4, 1, {0.08f, 0.08f, 0.08f, 0.08f, 0.08f, 0.08f, 0.08f, 0.14163f, 0.39658f, 0.39658f, 0.14163f, 0.08f,
                 0.08f, 0.14163f, 0.39658f, 0.39658f, 0.14163f, 0.08f, 0.08f, 0.08f, 0.08f, 0.08f, 0.08f, 0.08f}},
  };
  for (const Case& c : cases) {
    const std::vector<float> got = weights(k32f[c.form], c.w, c.h);
    for (size_t i = 0; i < got.size(); ++i)
      EXPECT_NEAR(got[i], c.want[i], 1e-5) << k32f[c.form].name << " " << c.w << "x" << c.h << " at " << i;
  }
}

TEST(ImageWindow, QuadrantsMatchModelAndCrossMatchesSeparable) {
  for (int H = 3; H <= 20; ++H)
    for (int W = 3; W <= 20; ++W)
      for (int kind = 0; kind < 2; ++kind) {
        const std::vector<float> e = weights(k32f[kind], W, H), s = weights(k32f[kind + 2], W, H);
        // Halving rounds down, so odd sizes leave the middle row and column out of the model. They
        // follow another scale: the 5 x 5 Bartlett cross falls 1, 0.5, 0, in steps of 1/2 rather
        // than 2/5.
        for (int i = 0; i < H / 2; ++i)
          for (int j = 0; j < W / 2; ++j) {
            const float m = modelQuadrant(kind == 1, W, H, i, j);
            // The pixel and its mirror images must carry identical bits, not merely close values.
            for (int y : {i, H - 1 - i})
              for (int x : {j, W - 1 - j})
                ASSERT_TRUE(equalBits(&e[y * W + x], &m, 1)) << k32f[kind].name << " " << W << "x" << H << " " << y << "," << x;
          }
        // The centre cross comes from the same one-dimensional windows as the separable weights.
        if (W % 2)
          for (int i = 0; i < H; ++i)
            if (!(H % 2 && i == H / 2)) ASSERT_EQ(e[i * W + W / 2], s[(i < H / 2 ? i : H - 1 - i) * W + W / 2]);
        // With H odd the column weight on the middle row is 1, so this row of s is the bare row
        // window.
        if (H % 2)
          for (int j = 0; j < W; ++j) ASSERT_EQ(e[(H / 2) * W + j], s[(H / 2) * W + j]) << W << "x" << H;
      }
}

// Predicts each integer pixel as the pixel times its 32f weight in float, rounded by lrint and
// capped at the type's maximum. The in-place form must then reproduce the same rows.
template <class T>
void expectIntegerForms(const std::vector<Forms<T>>& forms, uint64_t seed) {
  const int top = sizeof(T) == 1 ? 255 : 65535;
  for (int fi = 0; fi < 4; ++fi)
    for (int W : {3, 4, 9, 15, 16, 17, 20})
      for (int H : {3, 6, 7}) {
        // An image of height 3 has column weight 1 on its middle row, so rowWin[W + x] is the pure
        // row weight; colWin[y * 3 + 1] is the column counterpart. Multiplying the pixel by the
        // combined weight w would round in another order and could miss a tie.
        const std::vector<float> w = weights(k32f[fi], W, H), rowWin = weights(k32f[fi], W, 3),
                                 colWin = weights(k32f[fi], 3, H);
        SentinelImage<T> src(W, H, 3, seed % 16);
        // Fills the gaps between rows too, but ends at the last pixel of the last row, since no
        // gap is assumed after it.
        fillRandom(src.data(), static_cast<size_t>(src.step() / sizeof(T)) * (H - 1) + W, seed++);
        SentinelImage<T> dst(W, H, 5, 1);
        std::vector<Wyq8u> buf = buffer(W, H);
        ASSERT_EQ(forms[fi].r(src.data(), src.step(), dst.data(), dst.step(), {W, H}, buf.data()), StatusOk);
        for (int y = 0; y < H; ++y)
          for (int x = 0; x < W; ++x) {
            // Separable: (pixel colWin[y]) rowWin[x], the windows read off images of height and width 3.
            const float p = forms[fi].separable ? (static_cast<float>(src.row(y)[x]) * colWin[y * 3 + 1]) * rowWin[W + x]
                                                : static_cast<float>(src.row(y)[x]) * w[y * W + x];
            // lrint follows the current rounding mode, which is to nearest with ties to even by
            // default.
            const long want = std::min<long>(top, std::lrint(p));
            ASSERT_EQ(dst.row(y)[x], want) << forms[fi].name << " " << W << "x" << H << " " << y << "," << x;
          }
        EXPECT_TRUE(dst.intact());
        // In place equals out of place.
        SentinelImage<T> io(W, H, 3, 5);
        for (int y = 0; y < H; ++y) std::memcpy(io.row(y), src.row(y), W * sizeof(T));
        ASSERT_EQ(forms[fi].ir(io.data(), io.step(), {W, H}, buf.data()), StatusOk);
        for (int y = 0; y < H; ++y) ASSERT_TRUE(equalBits(io.row(y), dst.row(y), W)) << forms[fi].name;
      }
}

TEST(ImageWindow, IntegerFormsTiesToEvenAndInPlace) {
  expectIntegerForms(k8u, 1);
  expectIntegerForms(k16u, 2);
  // 5 x 5 Bartlett: 0.5 and 1.5 on the centre row; 0.25 at (1, 1) of the separable window.
  for (int sep : {0, 1}) {
    // Index 11 is (1, 2) as x, y and gives 1 * 0.5 = 0.5, which goes to 0; index 13 gives 3 * 0.5
    // = 1.5, which goes to 2. Rounding halves up would turn the first into 1.
    Wyq8u img[25] = {};
    img[11] = 1;
    img[13] = 3;
    img[6] = 1;
    std::vector<Wyq8u> buf = buffer(5, 5);
    ASSERT_EQ(k8u[sep ? 2 : 0].ir(img, 5, {5, 5}, buf.data()), StatusOk);
    EXPECT_EQ(img[11], 0);
    EXPECT_EQ(img[13], 2);
    EXPECT_EQ(img[6], 0);
  }
  Wyq8u corner[25];
  std::memset(corner, 255, sizeof corner);
  std::vector<Wyq8u> buf = buffer(5, 5);
  ASSERT_EQ(wyqiWinHamming_8u_C1IR(corner, 5, {5, 5}, buf.data()), StatusOk);
  // 255 * 0.08 = 20.4, rounded to 20.
  EXPECT_EQ(corner[0], 20);
  EXPECT_EQ(corner[24], 20);
}

// Pins down two orders of arithmetic within one row: whole groups of four pixels round to float
// after each product, and the one to three left over multiply in double and round once. Width 3 is
// all tail, and width 7 has four grouped pixels and three in the tail.
TEST(ImageWindow, SeparableFloatTails) {
  for (int fi : {2, 3})
    for (int W = 3; W <= 12; ++W) {
      const int H = 5;
      std::vector<float> src(W * H);
      fillUniform(src.data(), src.size(), W, -1000.0f, 1000.0f);
      const std::vector<float> ones = weights(k32f[fi], W, H);
      std::vector<float> dst(W * H);
      std::vector<Wyq8u> buf = buffer(W, H);
      ASSERT_EQ(k32f[fi].r(src.data(), 4 * W, dst.data(), 4 * W, {W, H}, buf.data()), StatusOk);
      const float* rowWin = &ones[(H / 2) * W];  // centre row: rowWin[x] (colWin = 1)
      const std::vector<float> narrow = weights(k32f[fi], 3, H);  // column 1: colWin[y] (rowWin = 1)
      for (int y = 0; y < H; ++y) {
        const float cw = narrow[y * 3 + 1];
        for (int x = 0; x < W; ++x) {
          volatile float a = src[y * W + x] * cw;
          volatile float b = a * rowWin[x];
          // The double products keep bits that the float steps drop, so using one formula for the
          // whole row would fail the bit comparison.
          const float tail = static_cast<float>(static_cast<double>(rowWin[x]) * (static_cast<double>(cw) * src[y * W + x]));
          const float want = x < W - W % 4 ? static_cast<float>(b) : tail;
          ASSERT_TRUE(equalBits(&dst[y * W + x], &want, 1)) << k32f[fi].name << " W " << W << " " << y << "," << x;
        }
      }
    }
}

TEST(ImageWindow, EveryRoundingModeGivesThePixels) {
  const int modes[] = {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO};
  for (int fi = 0; fi < 4; ++fi) {
    const int W = 13, H = 11;
    std::vector<Wyq8u> src(W * H), want(W * H), got(W * H), buf = buffer(W, H);
    std::vector<Wyq16u> src16(W * H), want16(W * H), got16(W * H);
    fillRandom(src.data(), src.size(), 77);
    fillRandom(src16.data(), src16.size(), 78);
    // The reference results are taken before the loop changes the rounding mode.
    ASSERT_EQ(k8u[fi].r(src.data(), W, want.data(), W, {W, H}, buf.data()), StatusOk);
    ASSERT_EQ(k16u[fi].r(src16.data(), 2 * W, want16.data(), 2 * W, {W, H}, buf.data()), StatusOk);
    std::vector<float> w0 = weights(k32f[fi], W, H);
    for (int mode : modes) {
      ASSERT_EQ(std::fesetround(mode), 0);
      const unsigned before = _mm_getcsr();
      const StatusCode s8 = k8u[fi].r(src.data(), W, got.data(), W, {W, H}, buf.data());
      const StatusCode s16 = k16u[fi].r(src16.data(), 2 * W, got16.data(), 2 * W, {W, H}, buf.data());
      const unsigned after = _mm_getcsr();
      // The weights are also computed under the altered mode, so they must be taken before it is
      // restored.
      const std::vector<float> w = weights(k32f[fi], W, H);
      // Restored ahead of the assertions, because a failing ASSERT returns at once and would leave
      // the mode set for later tests.
      std::fesetround(FE_TONEAREST);
      // 0x6000 selects the rounding-control bits of MXCSR. Exception flags are left out, as
      // ordinary arithmetic may set them.
      EXPECT_EQ(before & 0x6000u, after & 0x6000u);
      ASSERT_EQ(s8, StatusOk);
      ASSERT_EQ(s16, StatusOk);
      EXPECT_TRUE(got == want) << k8u[fi].name << " mode " << mode;
      EXPECT_TRUE(got16 == want16) << k16u[fi].name << " mode " << mode;
      // The float weights near the centre stay near their values (the cosine's sign is not flipped).
      for (size_t i = 0; i < w.size(); ++i) EXPECT_NEAR(w[i], w0[i], 1e-5) << k32f[fi].name << " mode " << mode << " " << i;
    }
  }
}

TEST(ImageWindow, ChecksAndBufferQuery) {
  for (Query q : kQueries) {
    for (ElemType t : {Elem8u, Elem16u, Elem32f}) {
      int32_t n = -1;
      ASSERT_EQ(q(t, {3, 3}, &n), StatusOk);
      EXPECT_EQ(n, 96);
      ASSERT_EQ(q(t, {5, 3}, &n), StatusOk);
      EXPECT_EQ(n, 112);
      ASSERT_EQ(q(t, {256, 256}, &n), StatusOk);
      EXPECT_EQ(n, 2112);
    }
    // A sentinel: each refused query below must leave it unchanged.
    int32_t n = 12345;
    EXPECT_EQ(q(7, {8, 8}, &n), ErrDataType);
    EXPECT_EQ(q(Elem8u, {2, 5}, &n), ErrSize);
    // Both the type and the width are bad, and the size error wins, so the size is checked before
    // the type.
    EXPECT_EQ(q(7, {2, 5}, &n), ErrSize);
    EXPECT_EQ(q(Elem8u, {8, 8}, nullptr), ErrNullPointer);
    // 4 W beyond 2^31: an overflow, not a wrapped size.
    EXPECT_EQ(q(Elem8u, {1 << 29, 8}, &n), ErrSizeOverflow);
    EXPECT_EQ(q(Elem32f, {0x7FFFFFFF, 0x7FFFFFFF}, &n), ErrSizeOverflow);
    EXPECT_EQ(n, 12345);
  }
  for (const Forms<Wyq32f>& f : k32f) {
    float img[64], out[64];
    for (int i = 0; i < 64; ++i) img[i] = out[i] = static_cast<float>(i);
    std::vector<Wyq8u> buf = buffer(8, 8);
    EXPECT_EQ(f.r(img, 32, out, 32, {8, 8}, nullptr), ErrNullPointer);
    // Width 1 is also invalid here, which shows that pointers are checked before sizes.
    EXPECT_EQ(f.r(nullptr, 32, out, 32, {1, 8}, buf.data()), ErrNullPointer);
    EXPECT_EQ(f.r(img, 32, nullptr, 32, {8, 8}, buf.data()), ErrNullPointer);
    EXPECT_EQ(f.ir(nullptr, 32, {8, 8}, buf.data()), ErrNullPointer);
    EXPECT_EQ(f.ir(img, 32, {8, 8}, nullptr), ErrNullPointer);
    for (Size2D s : {Size2D{1, 8}, Size2D{2, 8}, Size2D{8, 1}, Size2D{8, 2}}) {
      // The zero step comes with a bad size, so ErrSize shows that sizes are checked before steps.
      EXPECT_EQ(f.r(img, 0, out, 32, s, buf.data()), ErrSize);
      EXPECT_EQ(f.ir(img, 0, s, buf.data()), ErrSize);
    }
    for (int st : {0, -32}) {
      EXPECT_EQ(f.r(img, st, out, 32, {8, 8}, buf.data()), ErrStep);
      EXPECT_EQ(f.r(img, 32, out, st, {8, 8}, buf.data()), ErrStep);
      EXPECT_EQ(f.ir(img, st, {8, 8}, buf.data()), ErrStep);
    }
    for (int i = 0; i < 64; ++i) ASSERT_TRUE(img[i] == i && out[i] == i) << f.name;
    // The vector starts zeroed, so any nonzero byte means a refused call touched the work buffer.
    for (Wyq8u b : buf) ASSERT_EQ(b, 0) << f.name;
  }
  // A buffer of exactly the queried size, at an odd address, against a guard page.
  for (const Forms<Wyq32f>& f : k32f)
    for (int W : {3, 17, 64}) {
      int32_t n = 0;
      ASSERT_EQ(wyqiWinBartlettGetBufferSize(Elem32f, {W, 9}, &n), StatusOk);
      // The extra byte lets the work area start at offset 1 and still end at the guard page; n
      // bytes used from offset 0 would leave a byte of slack.
      GuardedBuffer<Wyq8u> buf(n + 1, Guard::After);
      std::vector<float> img(W * 9, 2.0f);
      EXPECT_EQ(f.ir(img.data(), 4 * W, {W, 9}, buf.data() + 1), StatusOk) << f.name;
    }
}

TEST(ImageWindow, BuildsAgree) {
  const int W = 19, H = 13;
  std::vector<float> s32(W * H);
  std::vector<Wyq16u> s16(W * H);
  std::vector<Wyq8u> s8(W * H), buf = buffer(W, H);
  fillUniform(s32.data(), s32.size(), 1, -300.0f, 300.0f);
  fillRandom(s16.data(), s16.size(), 2);
  fillRandom(s8.data(), s8.size(), 3);
  for (int fi = 0; fi < 4; ++fi) {
    // The function is named by a string, so the lambda's pointer type must match that form's
    // signature. Width 19 leaves three pixels after the groups of four.
    EXPECT_TRUE(buildsAgree("wyqimage", (std::string(k32f[fi].name) + "_C1R").c_str(), W * H,
                            [&](R<Wyq32f> f, float* o) { return f(s32.data(), 4 * W, o, 4 * W, {W, H}, buf.data()); }));
    EXPECT_TRUE(buildsAgree("wyqimage", (std::string(k16u[fi].name) + "_C1R").c_str(), W * H,
                            [&](R<Wyq16u> f, Wyq16u* o) { return f(s16.data(), 2 * W, o, 2 * W, {W, H}, buf.data()); }));
    EXPECT_TRUE(buildsAgree("wyqimage", (std::string(k8u[fi].name) + "_C1R").c_str(), W * H,
                            [&](R<Wyq8u> f, Wyq8u* o) { return f(s8.data(), W, o, W, {W, H}, buf.data()); }));
  }
}

}  // namespace
