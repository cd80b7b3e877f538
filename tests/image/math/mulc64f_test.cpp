// Multiplication by double constants: every type, layout and form against the definition (the double
// product, saturated, rounded by the mode; 32f rounded once to single), every region shape and step kind,
// large 8u images of every constant and mode, the modes on ties, near-ties and products just below an
// integer, the caller's rounding mode changed, the unread word, the documented values, the check order and
// the agreement of builds.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "support/crossbuild.h"
#include "support/image_sweep.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;
using namespace wyq::test::images;

namespace {

template <class T>
T expected(T x, double c, int mode) {
  const double p = static_cast<double>(x) * c;
  if constexpr (std::is_same_v<T, Wyq32f>) {
    return static_cast<float>(p);
  } else {
    if (std::isnan(p)) return 0;
    const double lo = std::numeric_limits<T>::min(), hi = std::numeric_limits<T>::max();
    const double v = p < lo ? lo : p > hi ? hi : p;
    const double r = mode == 0 ? std::trunc(v) : mode == 1 ? std::nearbyint(v) : std::round(v);
    return static_cast<T>(r);
  }
}

using Call = std::function<StatusCode(const uint8_t*, int, const double*, uint8_t*, int, Size2D, int, int)>;
struct Case {
  std::string name;
  int size, ch;
  bool inPlace;
  Call call;
  std::function<void(const uint8_t*, const double*, uint8_t*, int, int)> ref;  // one row of pixels
};

template <class T, int N>
void refRow(const uint8_t* a, const double* c, uint8_t* d, int pixels, int mode) {
  for (int i = 0; i < pixels * N; ++i) {
    T x;
    std::memcpy(&x, a + i * sizeof(T), sizeof(T));
    const T r = expected(x, c[i % N], mode);
    std::memcpy(d + i * sizeof(T), &r, sizeof(T));
  }
}

#define WYQ_T_MC(t, L, N)                                                                                      \
  Case{"wyqiMulC64f_" #t "_" #L "R", sizeof(Wyq##t), N, false,                                                  \
       [](const uint8_t* a, int as, const double* c, uint8_t* d, int ds, Size2D r, int hint, int mode) {        \
         return wyqiMulC64f_##t##_##L##R(reinterpret_cast<const Wyq##t*>(a), as, c, reinterpret_cast<Wyq##t*>(d), \
                                         ds, r, hint, mode);                                                    \
       },                                                                                                       \
       refRow<Wyq##t, N>},                                                                                      \
      Case {                                                                                                    \
    "wyqiMulC64f_" #t "_" #L "IR", sizeof(Wyq##t), N, true,                                                     \
        [](const uint8_t*, int, const double* c, uint8_t* d, int ds, Size2D r, int hint, int mode) {            \
          return wyqiMulC64f_##t##_##L##IR(reinterpret_cast<Wyq##t*>(d), ds, c, r, hint, mode);                 \
        },                                                                                                      \
        refRow<Wyq##t, N>                                                                                       \
  }
#define WYQ_T_MC_TYPE(t) WYQ_T_MC(t, C1, 1), WYQ_T_MC(t, C3, 3), WYQ_T_MC(t, C4, 4)

const std::vector<Case>& cases() {
  static const std::vector<Case> v = {WYQ_T_MC_TYPE(8u), WYQ_T_MC_TYPE(16u), WYQ_T_MC_TYPE(16s),
                                      WYQ_T_MC_TYPE(32f)};
  return v;
}

// Constants: fractions that make ties and near-ties, negatives, large and tiny values, an exact 1 and 0,
// the infinities (0 times infinity is a NaN product) and a NaN.
constexpr double kInf = std::numeric_limits<double>::infinity();
const double kConsts[] = {0.5,  0.25, -0.5, 1.0,        0.0,   -1.0,        0.4999999999, 0.9999999999,
                          1.0000000001, 2.5, -3.75, 1e6, -1e6, 1e-9, 0.1, 255.0 / 256, 3.0000000001, -0.0,
                          kInf, -kInf, std::numeric_limits<double>::quiet_NaN()};
const int kModes[] = {0, 1, 2, 7, -1, 0x10};

// One call of case c over shape s with constants k and a mode, against the definition; everyByte first
// writes every byte value into each source row (8u).
void checkShape(const Case& c, const Shape& s, const double* k, int mode, uint64_t seed, bool everyByte) {
  const size_t rowBytes = static_cast<size_t>(s.width) * c.ch * c.size;
  SourceImage src(rowBytes, s.height, s.src, s.srcPlace, seed);
  DestImage dst(rowBytes, s.height, s.dst, s.dstOffset, seed + 1);
  for (int y = 0; everyByte && y < s.height; ++y) {
    uint8_t* r = c.inPlace ? dst.row(y) : src.row(y);
    for (size_t i = 0; i < 256 && i < rowBytes; ++i) r[(i * 7 + y) % rowBytes] = static_cast<uint8_t>(i);
  }
  std::vector<uint8_t> in(rowBytes);
  for (int y = 0; y < s.height; ++y) {
    const uint8_t* from = c.inPlace ? dst.row(y) : src.row(y);
    in.assign(from, from + rowBytes);
    c.ref(in.data(), k, dst.want(y), s.width, mode);
  }
  const int hint = static_cast<int>(seed);
  const StatusCode st = c.inPlace
      ? c.call(nullptr, 0, k, dst.origin(), dst.step(), {s.width, s.height}, hint, mode)
      : c.call(src.origin(), src.step(), k, dst.origin(), dst.step(), {s.width, s.height}, hint, mode);
  ASSERT_EQ(st, StatusOk) << s;
  ASSERT_TRUE(dst.matches()) << s << " mode " << mode << " constants " << k[0] << " " << k[1] << " " << k[2] << " "
                             << k[3];
  if (!c.inPlace && !everyByte) ASSERT_TRUE(src.unchanged()) << s;
}

TEST(ImageMulC64f, EveryShapeAgainstTheDefinition) {
  const auto shapes = regionShapes(false);
  for (size_t ci = 0; ci < cases().size(); ++ci) {
    const Case& c = cases()[ci];
    SCOPED_TRACE(c.name);
    for (size_t si = 0; si < shapes.size(); ++si) {
      double k[4];
      for (int j = 0; j < 4; ++j) k[j] = kConsts[(si * 3 + j * 5 + ci) % (sizeof(kConsts) / sizeof(kConsts[0]))];
      const int mode = kModes[(si + ci) % (sizeof(kModes) / sizeof(kModes[0]))];
      checkShape(c, shapes[si], k, mode, 100 * ci + si, false);
      if (HasFatalFailure()) return;
    }
  }
}

// 8u images of 8192 samples and more go through maps of the rule: C1, C3 and C4, R and IR, every constant
// above and 0.7 (whose double products hit ties at x = 5 (mod 10)), modes 0, 1 and 2 (and the others, as 2),
// on rows holding every byte value, against the definition; rows with a tail past the last whole register,
// padded and packed steps, the source against a guard page on either side.
TEST(ImageMulC64f, LargeByteImagesEveryConstantAndMode) {
  std::vector<double> consts(std::begin(kConsts), std::end(kConsts));
  consts.push_back(0.7);
  consts.push_back(1.0 / 3);
  const Shape shapes[] = {{257, 33, Steps::Packed, Steps::Packed, guardedAfter(), 0},
                          {131, 67, Steps::Padded, Steps::Padded, guardedBefore(), 7}};
  for (size_t ci = 0; ci < 6; ++ci) {  // the 8u cases
    const Case& c = cases()[ci];
    SCOPED_TRACE(c.name);
    for (const Shape& s : shapes)
      for (size_t k = 0; k < consts.size(); ++k)
        for (int mode : {0, 1, 2, 7}) {
          double kc[4];
          for (int j = 0; j < 4; ++j) kc[j] = consts[(k + (j == 1 ? 0 : 3 * j)) % consts.size()];
          checkShape(c, s, kc, mode, 1000 * ci + 10 * k + mode, true);
          if (HasFatalFailure()) return;
        }
  }
}

struct Rounding {
  int x;
  double c;
  int mode, want;
};

// Ties go by the mode; products just off a tie or just below an integer are rounded as the double they are,
// not moved onto the tie or the integer by a rounding to single precision first.
TEST(ImageMulC64f, RoundingOfTheDoubleProduct) {
  const Rounding cases[] = {
      {5, 0.5, 1, 2},           {5, 0.5, 2, 3},          {5, 0.5, 0, 2},           {7, 0.5, 1, 4},
      {7, 0.5, 2, 4},           {7, 0.5, 0, 3},          {5, 0.5, 7, 3},           {5, 0.4999999999, 1, 2},
      {5, 0.4999999999, 2, 2},  {3, 0.9999999999, 0, 2}, {3, 0.9999999999, 1, 3},  {5, 0.5000000001, 1, 3},
      {1, 254.9999999999, 0, 254}, {255, 1.0000000001, 0, 255}, {3, 0.8333333333333334, 2, 3},
  };
  for (const Rounding& r : cases) {
    const Wyq8u x = static_cast<Wyq8u>(r.x);
    Wyq8u d = 0;
    ASSERT_EQ(wyqiMulC64f_8u_C1R(&x, 1, &r.c, &d, 1, {1, 1}, 0, r.mode), StatusOk);
    EXPECT_EQ(d, r.want) << r.x << " * " << r.c << " mode " << r.mode;
  }
  const Wyq16s n[] = {-5, -7, 5};
  const double half = 0.5;
  Wyq16s d[3];
  const Wyq16s want[3][3] = {{-2, -3, 2}, {-2, -4, 2}, {-3, -4, 3}};  // modes 0, 1, 2
  for (int mode = 0; mode < 3; ++mode) {
    ASSERT_EQ(wyqiMulC64f_16s_C1R(n, 6, &half, d, 6, {3, 1}, 0, mode), StatusOk);
    EXPECT_EQ(0, std::memcmp(d, want[mode], sizeof d)) << mode;
  }
  // Saturation before rounding, every mode; negative constants into 16u give 0.
  const Wyq16s pm[] = {1, -1};
  const double big = 1e6, minus = -1.0;
  const Wyq16u u[] = {1, 65535, 0};
  Wyq16u du[3] = {9, 9, 9};
  for (int mode : {0, 1, 2}) {
    ASSERT_EQ(wyqiMulC64f_16s_C1R(pm, 4, &big, d, 4, {2, 1}, 0, mode), StatusOk);
    EXPECT_EQ(d[0], 32767);
    EXPECT_EQ(d[1], -32768);
    ASSERT_EQ(wyqiMulC64f_16u_C1R(u, 6, &minus, du, 6, {3, 1}, 0, mode), StatusOk);
    EXPECT_EQ(du[0] | du[1] | du[2], 0);
  }
}

// 16-bit rows whose products reach the int32 range's ends: constants up to 32767 in magnitude leave the
// products unclamped before the conversion (|p| < 2^31), larger ones clamp them; both saturate as the
// definition says, in every mode, at every position of a 40-element row.
TEST(ImageMulC64f, ProductsNearTheInt32Range) {
  const double consts[] = {32767.0, -32767.0, 32767.5, -32768.0, 65535.0, 0.7, -0.7, 1e-300};
  std::vector<Wyq16s> s(40), ds(40);
  std::vector<Wyq16u> u(40), du(40);
  for (int i = 0; i < 40; ++i) {
    s[i] = static_cast<Wyq16s>(i % 4 == 0 ? -32768 : i % 4 == 1 ? 32767 : (i * 977) % 65536 - 32768);
    u[i] = static_cast<Wyq16u>(i % 3 == 0 ? 65535 : (i * 1223) % 65536);
  }
  for (double c : consts)
    for (int mode : {0, 1, 2}) {
      ASSERT_EQ(wyqiMulC64f_16s_C1R(s.data(), 80, &c, ds.data(), 80, {40, 1}, 0, mode), StatusOk);
      ASSERT_EQ(wyqiMulC64f_16u_C1R(u.data(), 80, &c, du.data(), 80, {40, 1}, 0, mode), StatusOk);
      for (int i = 0; i < 40; ++i) {
        ASSERT_EQ(ds[i], expected(s[i], c, mode)) << s[i] << " * " << c << " mode " << mode;
        ASSERT_EQ(du[i], expected(u[i], c, mode)) << u[i] << " * " << c << " mode " << mode;
      }
    }
}

// The integer results do not depend on the caller's rounding mode; 32f rounds once to single precision.
TEST(ImageMulC64f, CallerRoundingModeAndSinglePrecision) {
  std::vector<Wyq16s> a(200), d0(200), d1(200);
  for (int i = 0; i < 200; ++i) a[i] = static_cast<Wyq16s>(i * 37 - 3700);
  const double c = 0.4999999999;
  for (int mode : {0, 1, 2}) {
    ASSERT_EQ(wyqiMulC64f_16s_C1R(a.data(), 400, &c, d0.data(), 400, {200, 1}, 0, mode), StatusOk);
    for (int fm : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
      ASSERT_EQ(std::fesetround(fm), 0);
      const StatusCode st = wyqiMulC64f_16s_C1R(a.data(), 400, &c, d1.data(), 400, {200, 1}, 0, mode);
      std::fesetround(FE_TONEAREST);
      ASSERT_EQ(st, StatusOk);
      EXPECT_EQ(d0, d1) << mode << " " << fm;
    }
  }
  std::vector<Wyq32f> f(100), g(100);
  for (int i = 0; i < 100; ++i) f[i] = 1.0f + i * 0.37f;
  const double tenth = 0.1;
  ASSERT_EQ(wyqiMulC64f_32f_C1R(f.data(), 400, &tenth, g.data(), 400, {100, 1}, 0, 1), StatusOk);
  int differs = 0;
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(g[i], static_cast<float>(static_cast<double>(f[i]) * 0.1)) << f[i];
    differs += g[i] != f[i] * 0.1f;
  }
  EXPECT_GT(differs, 0);  // the double product is what is rounded, not a single-precision one
}

TEST(ImageMulC64f, ChecksAndSteps) {
  Wyq8u a[8] = {1, 2, 3, 4, 5, 6, 7, 8}, d[8] = {};
  const double c4[4] = {1, 2, 3, 4};
  EXPECT_EQ(wyqiMulC64f_8u_C1R(a, 1, nullptr, d, 1, {1, 1}, 0, 0), ErrNullPointer);
  EXPECT_EQ(wyqiMulC64f_8u_C1R(nullptr, 1, c4, d, 1, {0, 1}, 0, 0), ErrNullPointer);
  EXPECT_EQ(wyqiMulC64f_8u_C3IR(nullptr, 1, c4, {1, 1}, 0, 0), ErrNullPointer);
  EXPECT_EQ(wyqiMulC64f_8u_C1R(a, 1, c4, d, 1, {0, 1}, 0, 0), ErrSize);
  EXPECT_EQ(wyqiMulC64f_8u_C4R(a, 0, c4, d, 0, {1, 0}, 0, 0), ErrSize);
  for (Wyq8u v : d) EXPECT_EQ(v, 0);
  // A zero step is used as passed: every row reads and writes the one row; the fourth channel uses the
  // fourth constant.
  ASSERT_EQ(wyqiMulC64f_8u_C4R(a, 0, c4, d, 0, {2, 3}, 0, 0), StatusOk);
  const Wyq8u want[8] = {1, 4, 9, 16, 5, 12, 21, 32};
  EXPECT_EQ(0, std::memcmp(d, want, 8));
}

TEST(ImageMulC64f, BuildsAgree) {
  const int w = 131, h = 3;
  const size_t n = static_cast<size_t>(w) * 4 * h;
  std::vector<Wyq8u> a8(n);
  std::vector<Wyq16s> a16(n);
  std::vector<Wyq32f> a32(n);
  fillRandom(a8.data(), n, 1);
  fillRandom(a16.data(), n, 2);
  fillRandom(a32.data(), n, 3, 0.1);
  const double c[4] = {0.5, -1.25, 0.4999999999, 3.3};
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiMulC64f_8u_C1R", n, [&](decltype(&wyqiMulC64f_8u_C1R) f, Wyq8u* d) {
    return f(a8.data(), w * 4, c, d, w * 4, {w * 4, h}, 0, 1);
  }));
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiMulC64f_16s_C4R", n, [&](decltype(&wyqiMulC64f_16s_C4R) f, Wyq16s* d) {
    return f(a16.data(), w * 8, c, d, w * 8, {w, h}, 0, 2);
  }));
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiMulC64f_32f_C3R", n, [&](decltype(&wyqiMulC64f_32f_C3R) f, Wyq32f* d) {
    return f(a32.data(), w * 12, c, d, w * 12, {w, h}, 0, 0);
  }));
}

}  // namespace
