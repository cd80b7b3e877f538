// Colour to gray and gray to colour against references written from the definitions: exact integers for
// the 8u fixed-point form, the single-precision sum in its order for 16u, 16s and 32f (itself checked
// against a double evaluation), the double sum in its one association for 64f. The region sweep holds one
// reference for every column; all 2^24 colours for 8u in both layouts; the worked values; saturation for
// weights outside [0, 1]; the check order; the agreement of the builds.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "color/model/color_sweep.h"
#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "support/test_code.h"
#include "wyq/wyqcolor.h"

using namespace wyq::test;
using namespace wyq::test::color;

namespace {

const float kFixed[3] = {0.299f, 0.587f, 0.114f};

// trunc(c·32768 + 0.5) in double, low 16 bits as an unsigned word.
uint32_t word(float c) {
  const double v = double(c) * 32768.0 + 0.5;
  return uint32_t(int64_t(v)) & 0xFFFF;
}

struct Ref8u {
  uint32_t w[3];
  explicit Ref8u(const float* c) {
    if (!c) {
      w[0] = 9798, w[1] = 19235, w[2] = 3736;
    } else {
      for (int k = 0; k < 3; ++k) w[k] = word(c[k]);
    }
  }
  void operator()(const Wyq8u* p, Wyq8u* q) const {
    const uint64_t v = (uint64_t(p[0]) * w[0] + uint64_t(p[1]) * w[1] + uint64_t(p[2]) * w[2] + 16384) >> 15;
    *q = Wyq8u(v > 255 ? 255 : v);
  }
};

// 16u and 16s: the float sum of offset values, nearest (ties to even), saturated, offset removed.
template <class T>
struct Ref16 {
  float w[3];
  explicit Ref16(const float* c) { std::memcpy(w, c ? c : kFixed, sizeof w); }
  void operator()(const T* p, T* q) const {
    const float off = std::is_signed_v<T> ? 32768.0f : 0.0f;
    const float v = (float(p[0]) + off) * w[0] + (float(p[1]) + off) * w[1];
    const float s = v + (float(p[2]) + off) * w[2];
    double n = std::nearbyint(double(s));
    if (!(n > 0)) n = 0;
    if (n > 65535) n = 65535;
    *q = T(int32_t(n) - int32_t(off));
  }
};

struct Ref32f {
  float w[3];
  explicit Ref32f(const float* c) { std::memcpy(w, c ? c : kFixed, sizeof w); }
  void operator()(const float* p, float* q) const {
    const float a = p[0] * w[0], b = p[1] * w[1], c = p[2] * w[2];
    *q = (a + b) + c;
  }
};

struct Ref64f {
  double w[3];
  explicit Ref64f(const double* c) {
    const double fixed[3] = {double(0.299f), double(0.587f), double(0.114f)};
    std::memcpy(w, c ? c : fixed, sizeof w);
  }
  void operator()(const double* p, double* q) const {
    const double a = p[0] * w[0], b = p[1] * w[1], c = p[2] * w[2];
    *q = (a + b) + c;
  }
};

const float kWeights[][3] = {{0.299f, 0.587f, 0.114f}, {0.299f, 0.587f, 0.11398f}, {0.2f, 0.2f, 0.2f},
                             {1.0f, 0.0f, 0.0f},       {0.0f, 0.0f, 1.0f},         {1.0f, 1.0f, 1.0f},
                             {-0.5f, 0.7f, 0.8f},      {2.0f, 0.0f, 0.0f}};

#define WYQ_SWEEP_GRAY(T, L, CH, REF)                                                                      \
  do {                                                                                                     \
    sweep<Wyq##T, Wyq##T>("wyqiRGBToGray_" #T "_" #L, CH, 1, fillColor<Wyq##T>, REF(nullptr),             \
                          [](const Wyq##T* s, int32_t ss, Wyq##T* d, int32_t ds, Size2D r) {               \
                            return wyqiRGBToGray_##T##_##L(s, ss, d, ds, r);                               \
                          });                                                                              \
    for (const auto& w : kWeights) {                                                                       \
      sweep<Wyq##T, Wyq##T>("wyqiColorToGray_" #T "_" #L, CH, 1, fillColor<Wyq##T>, REF(w),               \
                            [&w](const Wyq##T* s, int32_t ss, Wyq##T* d, int32_t ds, Size2D r) {           \
                              return wyqiColorToGray_##T##_##L(s, ss, d, ds, r, w);                        \
                            });                                                                            \
      if (HasFatalFailure()) return;                                                                       \
    }                                                                                                      \
  } while (0)

TEST(ColorGray, RegionsEveryColumnOneForm) {
  WYQ_SWEEP_GRAY(8u, C3C1R, 3, Ref8u);
  WYQ_SWEEP_GRAY(8u, AC4C1R, 4, Ref8u);
  WYQ_SWEEP_GRAY(16u, C3C1R, 3, Ref16<Wyq16u>);
  WYQ_SWEEP_GRAY(16u, AC4C1R, 4, Ref16<Wyq16u>);
  WYQ_SWEEP_GRAY(16s, C3C1R, 3, Ref16<Wyq16s>);
  WYQ_SWEEP_GRAY(16s, AC4C1R, 4, Ref16<Wyq16s>);
  WYQ_SWEEP_GRAY(32f, C3C1R, 3, Ref32f);
  WYQ_SWEEP_GRAY(32f, AC4C1R, 4, Ref32f);
}

TEST(ColorGray, Double) {
  const double fixed[3] = {0.29899999499320984, 0.5870000123977661, 0.11400000005960464};
  const double w2[3] = {0.25, 1.0 / 3, -0.125};
  for (const double* w : {static_cast<const double*>(nullptr), fixed, w2}) {
    sweep<Wyq64f, Wyq64f>("wyqiColorToGray_64f_C3C1R", 3, 1, fillColor<Wyq64f>, Ref64f(w),
                          [w](const Wyq64f* s, int32_t ss, Wyq64f* d, int32_t ds, Size2D r) {
                            return wyqiColorToGray_64f_C3C1R(s, ss, d, ds, r, w);
                          });
    sweep<Wyq64f, Wyq64f>("wyqiColorToGray_64f_AC4C1R", 4, 1, fillColor<Wyq64f>, Ref64f(w),
                          [w](const Wyq64f* s, int32_t ss, Wyq64f* d, int32_t ds, Size2D r) {
                            return wyqiColorToGray_64f_AC4C1R(s, ss, d, ds, r, w);
                          });
  }
}

// The single-precision reference against a double evaluation: three products and two sums of values in
// [-0.25, 1.25) with weights below 1 are within 4 units of 2^-24 of the exact sum.
TEST(ColorGray, FloatReferenceWithinDoubleBound) {
  Rng r(7);
  Ref32f ref(nullptr);
  for (int i = 0; i < 100000; ++i) {
    float p[3];
    for (float& v : p) v = float(r.unit() * 1.5 - 0.25);
    float got;
    ref(p, &got);
    const double exact = double(p[0]) * kFixed[0] + double(p[1]) * kFixed[1] + double(p[2]) * kFixed[2];
    ASSERT_NEAR(got, exact, 4 * 0x1p-24 * 1.25) << p[0] << " " << p[1] << " " << p[2];
  }
}

// One row of every width 1 … 131 (every tail of the widest register, twice over) at source and destination
// offsets, each layout, the fixed weights and weights with words of 2^15 and more (1.0, 2.0: the scalar
// form) and with saturation (1.0 for each channel); the bytes after the row keep their sentinel.
TEST(ColorGray, EveryRowLength8u) {
  Rng rng(41);
  std::vector<Wyq8u> src(131 * 4 + 16);
  for (Wyq8u& b : src) b = Wyq8u(rng.next());
  const float* weights[] = {nullptr, kWeights[0], kWeights[2], kWeights[3], kWeights[5], kWeights[7]};
  for (int ch : {3, 4})
    for (const float* w : weights) {
      const Ref8u ref(w);
      for (int so : {0, 1, 5})
        for (int dof : {0, 3})
          for (int n = 1; n <= 131; ++n) {
            std::vector<Wyq8u> dst(131 + 8, 0xA5);
            const Wyq8u* s = src.data() + so;
            const StatusCode st =
                ch == 3 ? (w ? wyqiColorToGray_8u_C3C1R(s, n * 3, dst.data() + dof, n, {n, 1}, w)
                             : wyqiRGBToGray_8u_C3C1R(s, n * 3, dst.data() + dof, n, {n, 1}))
                        : (w ? wyqiColorToGray_8u_AC4C1R(s, n * 4, dst.data() + dof, n, {n, 1}, w)
                             : wyqiRGBToGray_8u_AC4C1R(s, n * 4, dst.data() + dof, n, {n, 1}));
            ASSERT_EQ(st, StatusOk);
            for (int i = 0; i < int(dst.size()); ++i) {
              Wyq8u want = 0xA5;
              if (i >= dof && i < dof + n) ref(s + (i - dof) * ch, &want);
              ASSERT_EQ(dst[i], want) << "width " << n << " channels " << ch << " offsets " << so << "/" << dof
                                      << " byte " << i;
            }
          }
    }
}

// The 16u, 16s and 32f rows likewise (a register of pixels at a time, the rest pixel by pixel): every
// width 1 … 131, both layouts, the fixed weights and caller weights (saturating and negative among them),
// random values with the type's extremes among them (NaN, zeros and large values for 32f); each result's
// bits, and the element after the row.
template <class T, class Ref, class Fn3, class Fn4>
void everyRowLength(const char* name, Fn3 fn3, Fn4 fn4) {
  Rng rng(43);
  std::vector<T> src(131 * 4 + 16);
  if constexpr (std::is_same_v<T, float>) {
    const float edge[] = {std::nanf(""), 0.0f, -0.0f, 1e30f, -3e-38f};
    for (T& v : src) v = rng.unit() < 0.2 ? edge[rng.next() % 5] : float(rng.unit() * 4 - 1);
  } else {
    const T edge[] = {std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), 0};
    for (T& v : src) v = rng.unit() < 0.2 ? edge[rng.next() % 3] : T(rng.next());
  }
  const float* weights[] = {nullptr, kWeights[2], kWeights[5], kWeights[6]};
  for (int ch : {3, 4})
    for (const float* w : weights) {
      const Ref ref(w);
      for (int so : {0, 1, 3})
        for (int n = 1; n <= 131; ++n) {
          std::vector<T> dst(131 + 1, T(5));
          const T* s = src.data() + so;
          const int32_t ss = int32_t(n * ch * sizeof(T)), ds = int32_t(n * sizeof(T));
          ASSERT_EQ(ch == 3 ? fn3(s, ss, dst.data(), ds, {n, 1}, w) : fn4(s, ss, dst.data(), ds, {n, 1}, w), StatusOk);
          for (int i = 0; i <= n; ++i) {
            T want = T(5);
            if (i < n) ref(s + i * ch, &want);
            ASSERT_EQ(std::memcmp(&dst[i], &want, sizeof(T)), 0)
                << name << " width " << n << " channels " << ch << " offset " << so << " element " << i << ": "
                << double(dst[i]) << " vs " << double(want);
          }
        }
    }
}
#define WYQ_GRAY_LENGTHS(T, REF)                                                                          \
  everyRowLength<Wyq##T, REF>(                                                                            \
      #T,                                                                                                 \
      [](const Wyq##T* s, int32_t ss, Wyq##T* d, int32_t ds, Size2D r, const float* w) {                  \
        return w ? wyqiColorToGray_##T##_C3C1R(s, ss, d, ds, r, w) : wyqiRGBToGray_##T##_C3C1R(s, ss, d, ds, r); \
      },                                                                                                  \
      [](const Wyq##T* s, int32_t ss, Wyq##T* d, int32_t ds, Size2D r, const float* w) {                  \
        return w ? wyqiColorToGray_##T##_AC4C1R(s, ss, d, ds, r, w) : wyqiRGBToGray_##T##_AC4C1R(s, ss, d, ds, r); \
      })

TEST(ColorGray, EveryRowLength16and32f) {
  WYQ_GRAY_LENGTHS(16u, Ref16<Wyq16u>);
  WYQ_GRAY_LENGTHS(16s, Ref16<Wyq16s>);
  WYQ_GRAY_LENGTHS(32f, Ref32f);
}

// 16u and 16s rows with the source flush against a guard page after its end and before its start, every
// width 1 … 67 and a few past 128 (every remainder of the widest build's sixteen-pixel steps, three times
// over), in each rounding mode: the products, sums and the final rounding all follow the mode, so the
// reference runs under it too. The weights include those at the magnitude 8192 up to which a sum cannot
// pass the 32-bit conversion's range, and beyond it: sums past 2^31, infinite and NaN ones, which must
// still saturate (or give 0 for a NaN) as the limits say.
template <class T>
void guardedRowsEveryMode(const char* name) {
  struct Mode { int fe; uint32_t csr; const char* name; };
  const Mode modes[] = {{FE_TONEAREST, kDefaultCsr, "to nearest"}, {FE_DOWNWARD, kDefaultCsr | 0x2000, "downward"},
                        {FE_UPWARD, kDefaultCsr | 0x4000, "upward"}, {FE_TOWARDZERO, kTowardZeroCsr, "toward zero"}};
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const float atBound[3] = {8192.0f, -8192.0f, 8192.0f}, pastBound[3] = {std::nextafter(8192.0f, inf), 0.5f, -0.25f},
              huge[3] = {3e5f, -1e5f, 3e5f}, infinite[3] = {0.25f, inf, 0.25f}, notANumber[3] = {0.5f, 0.25f, nan};
  const float* weights[] = {nullptr, kWeights[6], kWeights[7], atBound, pastBound, huge, infinite, notANumber};
  std::vector<int> widths;
  for (int w = 1; w <= 67; ++w) widths.push_back(w);
  for (int w : {127, 128, 129, 130}) widths.push_back(w);
  uint64_t seed = 3;
  for (int ch : {3, 4})
    for (const float* wt : weights)
      for (const Mode& m : modes) {
        const Ref16<T> ref(wt);
        const auto pixel = [&](const T* p, T* q) {
          std::fesetround(m.fe);
          ref(p, q);
          std::fesetround(FE_TONEAREST);
        };
        const auto call = [&](const T* s, int32_t ss, T* d, int32_t ds, Size2D r) {
          if constexpr (std::is_same_v<T, Wyq16u>)
            return ch == 3 ? wyqiColorToGray_16u_C3C1R(s, ss, d, ds, r, wt ? wt : kFixed)
                           : wyqiColorToGray_16u_AC4C1R(s, ss, d, ds, r, wt ? wt : kFixed);
          else
            return ch == 3 ? wyqiColorToGray_16s_C3C1R(s, ss, d, ds, r, wt ? wt : kFixed)
                           : wyqiColorToGray_16s_AC4C1R(s, ss, d, ds, r, wt ? wt : kFixed);
        };
        for (int w : widths)
          for (int guard : {1, 2}) {
            const Region g{w, 2, 0, (w * 3) % 16, 0, w % 3, 1, 1, guard};
            ASSERT_TRUE((runRegion<T, T>(g, ch, 1, fillColor<T>, pixel, call, seed += 17, m.csr)))
                << name << " channels " << ch << " " << m.name << " " << g;
          }
      }
}

TEST(ColorGray, GuardedRows16EveryMode) {
  guardedRowsEveryMode<Wyq16u>("16u");
  if (HasFatalFailure()) return;
  guardedRowsEveryMode<Wyq16s>("16s");
}

// 32f images whose source spans more than 8 MiB, which go in pieces of a row: every element against the
// reference, for widths within one piece, just past one and over many, rows walked downward and upward,
// the source's last (or first) row against a guard page, the destination's row gaps left as they were.
TEST(ColorGray, LargeImages32f) {
  const int32_t h = 700, stepPixels = 1100;
  const float edge[] = {std::nanf(""), 0.0f, -0.0f, 1e30f, -3e-38f};
  for (int ch : {3, 4})
    for (bool upward : {false, true}) {
      const size_t rowElements = size_t(stepPixels) * ch + 3;
      const size_t count = rowElements * (h - 1) + size_t(stepPixels) * ch;
      GuardedBuffer<float> src(count, upward ? Guard::Before : Guard::After);
      Rng rng(uint64_t(ch) * 2 + upward);
      for (size_t i = 0; i < count; ++i)
        src[i] = rng.unit() < 0.05 ? edge[rng.next() % 5] : float(rng.unit() * 4 - 1);
      const int32_t ss = int32_t(rowElements * sizeof(float)), ds = int32_t((stepPixels + 1) * sizeof(float));
      for (int32_t w : {1, 61, 129, 1037, stepPixels})
        for (const float* wt : {static_cast<const float*>(nullptr), kWeights[6]}) {
          std::vector<float> dst(size_t(stepPixels + 1) * h, 7.0f);
          // Upward: the first row given is the image's last, and both steps are negative.
          const float* s0 = src.data() + (upward ? rowElements * (h - 1) : 0);
          float* d0 = dst.data() + (upward ? size_t(stepPixels + 1) * (h - 1) : 0);
          const int32_t sa = upward ? -ss : ss, da = upward ? -ds : ds;
          const StatusCode st = ch == 3 ? (wt ? wyqiColorToGray_32f_C3C1R(s0, sa, d0, da, {w, h}, wt)
                                              : wyqiRGBToGray_32f_C3C1R(s0, sa, d0, da, {w, h}))
                                        : (wt ? wyqiColorToGray_32f_AC4C1R(s0, sa, d0, da, {w, h}, wt)
                                              : wyqiRGBToGray_32f_AC4C1R(s0, sa, d0, da, {w, h}));
          ASSERT_EQ(st, StatusOk);
          const Ref32f ref(wt);
          for (int32_t y = 0; y < h; ++y) {
            const float* sr = s0 + (upward ? -1 : 1) * ptrdiff_t(rowElements) * y;
            const float* dr = d0 + (upward ? -1 : 1) * ptrdiff_t(stepPixels + 1) * y;
            for (int32_t i = 0; i <= stepPixels; ++i) {
              float want = 7.0f;
              if (i < w) ref(sr + size_t(i) * ch, &want);
              ASSERT_EQ(std::memcmp(&dr[i], &want, sizeof want), 0)
                  << "channels " << ch << " width " << w << (upward ? " upward" : "") << " row " << y << " element "
                  << i << ": " << dr[i] << " vs " << want;
            }
          }
        }
    }
}

// 16u and 16s images whose source spans more than 8 MiB, which go in pieces of 128 pixels a row (the
// 64-bit SSE4.1 and AVX builds): every element against the reference for widths within one piece, at and
// just past one and over many (with weights that bound the sum and weights that do not), and two pieces
// with every rest to three eight-pixel steps and one (the fixed weights); rows walked downward and upward,
// the source's last (or first) row against a guard page, the destination's row gaps left as they were.
template <class T>
void largeImages16() {
  const int32_t h = 1300, stepPixels = 1100;
  const float pastBound[3] = {std::nextafter(8192.0f, 1e9f), 0.5f, -0.25f};
  const std::vector<int32_t> widths = {1, 61, 127, 128, 129, 255, 1037, stepPixels};
  std::vector<int32_t> tails;  // two pieces and every rest to three eight-pixel steps and one
  for (int32_t t = 1; t <= 25; ++t) tails.push_back(256 + t);
  for (int ch : {3, 4})
    for (bool upward : {false, true}) {
      const size_t rowElements = size_t(stepPixels) * ch + 3;
      const size_t count = rowElements * (h - 1) + size_t(stepPixels) * ch;
      GuardedBuffer<T> src(count, upward ? Guard::Before : Guard::After);
      Rng rng(uint64_t(ch) * 2 + upward);
      for (size_t i = 0; i < count; ++i) src[i] = T(rng.next());
      const int32_t ss = int32_t(rowElements * sizeof(T)), ds = int32_t((stepPixels + 1) * sizeof(T));
      for (const float* wt : {static_cast<const float*>(nullptr), kWeights[6], pastBound}) {
        // Every pixel's reference once, row by row in the image's order.
        const Ref16<T> ref(wt);
        std::vector<T> want(size_t(stepPixels) * h);
        for (int32_t y = 0; y < h; ++y)
          for (int32_t i = 0; i < stepPixels; ++i) ref(src.data() + rowElements * y + size_t(i) * ch, &want[size_t(stepPixels) * y + i]);
        for (int32_t w : wt ? widths : tails) {
          std::vector<T> dst(size_t(stepPixels + 1) * h, T(7));
          // Upward: the first row given is the image's last, and both steps are negative.
          const T* s0 = src.data() + (upward ? rowElements * (h - 1) : 0);
          T* d0 = dst.data() + (upward ? size_t(stepPixels + 1) * (h - 1) : 0);
          const int32_t sa = upward ? -ss : ss, da = upward ? -ds : ds;
          StatusCode st;
          if constexpr (std::is_same_v<T, Wyq16u>)
            st = ch == 3 ? (wt ? wyqiColorToGray_16u_C3C1R(s0, sa, d0, da, {w, h}, wt) : wyqiRGBToGray_16u_C3C1R(s0, sa, d0, da, {w, h}))
                         : (wt ? wyqiColorToGray_16u_AC4C1R(s0, sa, d0, da, {w, h}, wt) : wyqiRGBToGray_16u_AC4C1R(s0, sa, d0, da, {w, h}));
          else
            st = ch == 3 ? (wt ? wyqiColorToGray_16s_C3C1R(s0, sa, d0, da, {w, h}, wt) : wyqiRGBToGray_16s_C3C1R(s0, sa, d0, da, {w, h}))
                         : (wt ? wyqiColorToGray_16s_AC4C1R(s0, sa, d0, da, {w, h}, wt) : wyqiRGBToGray_16s_AC4C1R(s0, sa, d0, da, {w, h}));
          ASSERT_EQ(st, StatusOk);
          const std::vector<T> untouched(size_t(stepPixels + 1), T(7));
          for (int32_t y = 0; y < h; ++y) {
            const T* dr = dst.data() + size_t(stepPixels + 1) * y;  // image row y, wherever the walk began
            const T* wr = want.data() + size_t(stepPixels) * y;
            if (std::memcmp(dr, wr, size_t(w) * sizeof(T)) == 0 &&
                std::memcmp(dr + w, untouched.data(), size_t(stepPixels + 1 - w) * sizeof(T)) == 0)
              continue;
            int32_t i = 0;
            while (dr[i] == (i < w ? wr[i] : T(7))) ++i;
            FAIL() << "channels " << ch << " width " << w << (upward ? " upward" : "") << " row " << y << " element " << i
                   << (wt ? (wt == pastBound ? " unbounded weights" : " weights") : "") << ": " << dr[i] << " vs "
                   << (i < w ? wr[i] : T(7));
          }
        }
      }
    }
}

TEST(ColorGray, LargeImages16) {
  largeImages16<Wyq16u>();
  if (HasFatalFailure()) return;
  largeImages16<Wyq16s>();
}

// Which NaN survives where two meet in one pixel (two channels, or a channel and its weight) is each
// path's operand order, kept as the AVX2 build has it: in whole blocks of eight, each product with the
// channel first and green's product first in the first sum; in the rest of a row, four pixels with the
// channel first and red's product first, then each pixel alone with the weight first (red's product
// first right after the four, green's elsewhere). Rows of 29 pixels (three blocks, four, one) and 3.
float firstNaN(float a, float b, bool add) {
  if (std::isnan(a) || std::isnan(b)) {
    uint32_t u;
    std::memcpy(&u, std::isnan(a) ? &a : &b, 4);
    u |= 0x400000u;
    float q;
    std::memcpy(&q, &u, 4);
    return q;
  }
  return add ? a + b : a * b;
}
float nanWith(uint32_t payload, bool negative) {
  const uint32_t u = (negative ? 0xFF800000u : 0x7F800000u) | payload;
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}
TEST(ColorGray, TwoNaNsInOnePixel32f) {
  if (std::string(WYQ_TEST_CODE) != "j8") GTEST_SKIP() << "the NaN orders checked are the AVX2 build's";
  if (librarySanitized()) GTEST_SKIP() << "instrumented code chooses NaNs otherwise";
  // Pixels with two NaNs (quiet and signalling, both signs), the weights plain or with a NaN.
  const float a = nanWith(0x400077, false), b = nanWith(0x000003, true), c = nanWith(0x400099, false);
  const float pixels[][3] = {{a, b, 0.5f}, {b, a, 0.25f}, {a, 0.5f, b}, {0.75f, a, b}, {b, 0.5f, a}, {0.5f, b, a}};
  const float plain[3] = {0.299f, 0.587f, 0.114f}, nanGreen[3] = {0.3f, c, 0.1f}, nanRed[3] = {c, 0.6f, 0.1f};
  const float* const weights[] = {plain, nanGreen, nanRed};
  enum Path { Block, Four, AfterFour, Alone };
  const auto want = [](const float* p, const float* w, Path path) {
    const bool channelFirst = path == Block || path == Four, redFirst = path == Four || path == AfterFour;
    const auto mul = [&](int k) { return channelFirst ? firstNaN(p[k], w[k], false) : firstNaN(w[k], p[k], false); };
    const float r = mul(0), g = mul(1), rg = redFirst ? firstNaN(r, g, true) : firstNaN(g, r, true);
    return firstNaN(rg, mul(2), true);
  };
  for (int32_t n : {29, 3})
    for (int k = 0; k < 3; ++k)
      for (size_t shift = 0; shift < 6; ++shift) {
        const float* w = weights[k];
        std::vector<float> src(size_t(n) * 3);
        for (int32_t i = 0; i < n; ++i) std::memcpy(&src[size_t(i) * 3], pixels[(size_t(i) + shift) % 6], 12);
        std::vector<float> dst(static_cast<size_t>(n));
        ASSERT_EQ(wyqiColorToGray_32f_C3C1R(src.data(), n * 12, dst.data(), n * 4, {n, 1}, w), StatusOk);
        for (int32_t i = 0; i < n; ++i) {
          const Path path = n == 3 ? Alone : i < 24 ? Block : i < 28 ? Four : AfterFour;
          const float e = want(&src[size_t(i) * 3], w, path);
          uint32_t gu, eu;
          std::memcpy(&gu, &dst[size_t(i)], 4);
          std::memcpy(&eu, &e, 4);
          ASSERT_EQ(gu, eu) << "width " << n << " pixel " << i << " shift " << shift << " weights " << k;
        }
      }
}

// All 2^24 colours in one 4096 × 4096 image, each layout; the fixed weights by both names and the weights
// whose words are 9798, 19235, 3735.
TEST(ColorGray, AllColours8u) {
  EXPECT_EQ(word(0.299f), 9798u);
  EXPECT_EQ(word(0.587f), 19235u);
  EXPECT_EQ(word(0.114f), 3736u);
  EXPECT_EQ(word(0.11398f), 3735u);
  const int n = 4096;
  for (int ch : {3, 4}) {
    std::vector<Wyq8u> src(size_t(n) * n * ch, 77), dst(size_t(n) * n);
    for (uint32_t c = 0; c < (1u << 24); ++c) {
      src[size_t(c) * ch] = Wyq8u(c >> 16), src[size_t(c) * ch + 1] = Wyq8u(c >> 8), src[size_t(c) * ch + 2] = Wyq8u(c);
    }
    for (const float* w : {static_cast<const float*>(nullptr), kWeights[0], kWeights[1]}) {
      StatusCode st;
      if (ch == 3)
        st = w ? wyqiColorToGray_8u_C3C1R(src.data(), n * 3, dst.data(), n, {n, n}, w)
               : wyqiRGBToGray_8u_C3C1R(src.data(), n * 3, dst.data(), n, {n, n});
      else
        st = w ? wyqiColorToGray_8u_AC4C1R(src.data(), n * 4, dst.data(), n, {n, n}, w)
               : wyqiRGBToGray_8u_AC4C1R(src.data(), n * 4, dst.data(), n, {n, n});
      ASSERT_EQ(st, StatusOk);
      const Ref8u ref(w);
      for (uint32_t c = 0; c < (1u << 24); ++c) {
        Wyq8u want;
        ref(&src[size_t(c) * ch], &want);
        ASSERT_EQ(dst[c], want) << "colour " << std::hex << c << " channels " << ch;
      }
    }
  }
}

// Worked values. (0, 5, 5) gives 4 in every column (a form that truncates each product gives 3).
TEST(ColorGray, WorkedValues) {
  {
    const Wyq8u px[] = {0, 5, 5, 255, 255, 255, 1, 1, 1, 0, 5, 5, 0, 5, 5, 0, 5, 5, 0, 5, 5, 0, 5, 5, 0, 5, 5};
    Wyq8u out[9];
    ASSERT_EQ(wyqiRGBToGray_8u_C3C1R(px, 27, out, 9, {9, 1}), StatusOk);
    const Wyq8u want[9] = {4, 255, 1, 4, 4, 4, 4, 4, 4};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(out[i], want[i]) << i;
  }
  {
    const float w[3] = {0.2f, 0.2f, 0.2f};
    const Wyq16s px[] = {0, 0, 0, 100, 100, 100};
    Wyq16s out[2];
    ASSERT_EQ(wyqiColorToGray_16s_C3C1R(px, 12, out, 4, {2, 1}, w), StatusOk);
    EXPECT_EQ(out[0], -13107);
    EXPECT_EQ(out[1], -13047);
    const Wyq16s ext[] = {32767, 32767, 32767, -32768, -32768, -32768};
    ASSERT_EQ(wyqiRGBToGray_16s_C3C1R(ext, 12, out, 4, {2, 1}), StatusOk);
    EXPECT_EQ(out[0], 32767);
    EXPECT_EQ(out[1], -32768);
  }
  {
    const Wyq16u px[] = {65535, 65535, 65535};
    Wyq16u out[1];
    ASSERT_EQ(wyqiRGBToGray_16u_C3C1R(px, 6, out, 2, {1, 1}), StatusOk);
    EXPECT_EQ(out[0], 65535);
  }
  {
    const float px[] = {NAN, 0, 0};
    float out[1];
    ASSERT_EQ(wyqiRGBToGray_32f_C3C1R(px, 12, out, 4, {1, 1}), StatusOk);
    EXPECT_TRUE(std::isnan(out[0]));
  }
}

// Weights outside [0, 1] saturate to the destination range.
TEST(ColorGray, OutOfRangeWeightsSaturate) {
  const float big[3] = {1.0f, 1.0f, 1.0f}, neg[3] = {-1.0f, 0.0f, 0.0f}, two[3] = {2.0f, 0.0f, 0.0f};
  const Wyq8u p8[] = {200, 200, 200};
  Wyq8u o8;
  ASSERT_EQ(wyqiColorToGray_8u_C3C1R(p8, 3, &o8, 1, {1, 1}, big), StatusOk);
  EXPECT_EQ(o8, 255);
  const Wyq16u p16[] = {40000, 0, 0};
  Wyq16u o16;
  ASSERT_EQ(wyqiColorToGray_16u_C3C1R(p16, 6, &o16, 2, {1, 1}, two), StatusOk);
  EXPECT_EQ(o16, 65535);
  ASSERT_EQ(wyqiColorToGray_16u_C3C1R(p16, 6, &o16, 2, {1, 1}, neg), StatusOk);
  EXPECT_EQ(o16, 0);
  const Wyq16s ps[] = {30000, 0, 0};
  Wyq16s os;
  ASSERT_EQ(wyqiColorToGray_16s_C3C1R(ps, 6, &os, 2, {1, 1}, two), StatusOk);
  EXPECT_EQ(os, 32767);
  ASSERT_EQ(wyqiColorToGray_16s_C3C1R(ps, 6, &os, 2, {1, 1}, neg), StatusOk);
  EXPECT_EQ(os, -32768);
}

template <class T>
void fillBits(T* p, size_t n, uint64_t seed) {
  Rng r(seed);
  for (size_t i = 0; i < n; ++i) {
    const uint64_t v = r.next();
    std::memcpy(&p[i], &v, sizeof(T));
  }
}

TEST(ColorGray, GrayToColour) {
#define WYQ_SPREAD_CASE(T, A)                                                                                \
  sweep<Wyq##T, Wyq##T>(                                                                                   \
      "wyqiGrayToRGB_" #T "_C1C3R", 1, 3, fillBits<Wyq##T>,                                                \
      [](const Wyq##T* p, Wyq##T* q) { std::memcpy(q, p, sizeof *p), std::memcpy(q + 1, p, sizeof *p),       \
                                                            std::memcpy(q + 2, p, sizeof *p); },           \
      [](const Wyq##T* s, int32_t ss, Wyq##T* d, int32_t ds, Size2D r) { return wyqiGrayToRGB_##T##_C1C3R(s, ss, d, ds, r); }); \
  sweep<Wyq##T, Wyq##T>(                                                                                   \
      "wyqiGrayToRGB_" #T "_C1C4R", 1, 4, fillBits<Wyq##T>,                                                \
      [](const Wyq##T* p, Wyq##T* q) { std::memcpy(q, p, sizeof *p), std::memcpy(q + 1, p, sizeof *p),       \
                                                            std::memcpy(q + 2, p, sizeof *p), q[3] = A; }, \
      [](const Wyq##T* s, int32_t ss, Wyq##T* d, int32_t ds, Size2D r) { return wyqiGrayToRGB_##T##_C1C4R(s, ss, d, ds, r, A); }); \
  sweepLengths<Wyq##T, Wyq##T>(                                                                            \
      "wyqiGrayToRGB_" #T "_C1C3R", 1, 3, fillBits<Wyq##T>,                                                \
      [](const Wyq##T* p, Wyq##T* q) { std::memcpy(q, p, sizeof *p), std::memcpy(q + 1, p, sizeof *p),       \
                                                            std::memcpy(q + 2, p, sizeof *p); },           \
      [](const Wyq##T* s, int32_t ss, Wyq##T* d, int32_t ds, Size2D r) { return wyqiGrayToRGB_##T##_C1C3R(s, ss, d, ds, r); }); \
  sweepLengths<Wyq##T, Wyq##T>(                                                                            \
      "wyqiGrayToRGB_" #T "_C1C4R", 1, 4, fillBits<Wyq##T>,                                                \
      [](const Wyq##T* p, Wyq##T* q) { std::memcpy(q, p, sizeof *p), std::memcpy(q + 1, p, sizeof *p),       \
                                                            std::memcpy(q + 2, p, sizeof *p), q[3] = A; }, \
      [](const Wyq##T* s, int32_t ss, Wyq##T* d, int32_t ds, Size2D r) { return wyqiGrayToRGB_##T##_C1C4R(s, ss, d, ds, r, A); })
  WYQ_SPREAD_CASE(8u, 200);
  WYQ_SPREAD_CASE(16u, 4321);
  WYQ_SPREAD_CASE(32f, 0.5f);
#undef WYQ_SPREAD_CASE
}

// Pointers before sizes, width before height, nothing written on failure; steps are not checked, and a
// null weights pointer is no error.
TEST(ColorGray, Checks) {
  Wyq8u src[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, dst[4] = {9, 9, 9, 9};
  EXPECT_EQ(wyqiRGBToGray_8u_C3C1R(nullptr, 3, dst, 1, {0, 0}), ErrNullPointer);
  EXPECT_EQ(wyqiRGBToGray_8u_C3C1R(src, 3, nullptr, 1, {0, 1}), ErrNullPointer);
  EXPECT_EQ(wyqiRGBToGray_8u_C3C1R(src, 3, dst, 1, {0, 1}), ErrSize);
  EXPECT_EQ(wyqiRGBToGray_8u_C3C1R(src, 3, dst, 1, {1, 0}), ErrSize);
  EXPECT_EQ(wyqiColorToGray_64f_C3C1R(nullptr, 24, nullptr, 8, {1, 1}, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiGrayToRGB_8u_C1C4R(src, 1, dst, 4, {1, -1}, 0), ErrSize);
  EXPECT_EQ(wyqiGrayToRGB_16u_C1C3R(nullptr, 2, nullptr, 6, {-1, 1}), ErrNullPointer);
  for (Wyq8u v : dst) EXPECT_EQ(v, 9);
  EXPECT_EQ(wyqiColorToGray_8u_AC4C1R(src, -4, dst, 0, {1, 1}, nullptr), StatusOk);
}

// Row distances of the frame: 16-bit steps lose their low bit, 32f steps their two low bits, toward minus
// infinity (a 16u step of 7 bytes advances 6).
TEST(ColorGray, StepRemainders) {
  Wyq16u src[8] = {100, 200, 300, 1000, 2000, 3000, 0, 0};
  Wyq16u dst[8] = {};
  // Second source row at 6 bytes: pixel (1000, 2000, 3000); destination step 3 → 2 bytes.
  ASSERT_EQ(wyqiRGBToGray_16u_C3C1R(src, 7, dst, 3, {1, 2}), StatusOk);
  Wyq16u want0, want1;
  Ref16<Wyq16u> ref(nullptr);
  ref(src, &want0);
  ref(src + 3, &want1);
  EXPECT_EQ(dst[0], want0);
  EXPECT_EQ(dst[1], want1);
  float fs[12] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1, 1, 1};
  float fd[4] = {};
  // A source step of -13 bytes advances -16: the second row starts 4 floats before the first.
  ASSERT_EQ(wyqiRGBToGray_32f_C3C1R(fs + 4, -13, fd, 7, {1, 2}), StatusOk);
  float w0, w1;
  Ref32f rf(nullptr);
  rf(fs + 4, &w0);
  rf(fs, &w1);
  EXPECT_EQ(fd[0], w0);
  EXPECT_EQ(fd[1], w1);
}

TEST(ColorGray, BuildsAgree) {
  const int w = 37, h = 3;
  auto s8 = randomVector<Wyq8u>(w * h * 4, 3);
  auto s16 = randomVector<Wyq16u>(w * h * 4, 4);
  std::vector<Wyq32f> sf(w * h * 4), s64(0);
  fillColor(sf.data(), sf.size(), 5);
  std::vector<Wyq64f> sd(w * h * 4);
  fillColor(sd.data(), sd.size(), 6);
  const float* cw = kWeights[6];
#define WYQ_AGREE(NAME, T, SRC, CH, ...)                                                                     \
  EXPECT_TRUE(buildsAgree("wyqcolor", #NAME, size_t(w) * h, [&](decltype(&NAME) f, T* out) {                 \
    return f(reinterpret_cast<const T*>(SRC.data()), w * CH * int(sizeof(T)), out, w * int(sizeof(T)), {w, h} __VA_ARGS__); \
  }))
  WYQ_AGREE(wyqiRGBToGray_8u_C3C1R, Wyq8u, s8, 3);
  WYQ_AGREE(wyqiRGBToGray_8u_AC4C1R, Wyq8u, s8, 4);
  WYQ_AGREE(wyqiColorToGray_8u_C3C1R, Wyq8u, s8, 3, , cw);
  WYQ_AGREE(wyqiColorToGray_8u_AC4C1R, Wyq8u, s8, 4, , cw);
  WYQ_AGREE(wyqiRGBToGray_16u_C3C1R, Wyq16u, s16, 3);
  WYQ_AGREE(wyqiRGBToGray_16u_AC4C1R, Wyq16u, s16, 4);
  WYQ_AGREE(wyqiColorToGray_16u_C3C1R, Wyq16u, s16, 3, , cw);
  WYQ_AGREE(wyqiColorToGray_16u_AC4C1R, Wyq16u, s16, 4, , cw);
  WYQ_AGREE(wyqiRGBToGray_16s_C3C1R, Wyq16s, s16, 3);
  WYQ_AGREE(wyqiRGBToGray_16s_AC4C1R, Wyq16s, s16, 4);
  WYQ_AGREE(wyqiColorToGray_16s_C3C1R, Wyq16s, s16, 3, , cw);
  WYQ_AGREE(wyqiColorToGray_16s_AC4C1R, Wyq16s, s16, 4, , cw);
  WYQ_AGREE(wyqiRGBToGray_32f_C3C1R, Wyq32f, sf, 3);
  WYQ_AGREE(wyqiRGBToGray_32f_AC4C1R, Wyq32f, sf, 4);
  WYQ_AGREE(wyqiColorToGray_32f_C3C1R, Wyq32f, sf, 3, , cw);
  WYQ_AGREE(wyqiColorToGray_32f_AC4C1R, Wyq32f, sf, 4, , cw);
  WYQ_AGREE(wyqiColorToGray_64f_C3C1R, Wyq64f, sd, 3, , nullptr);
  WYQ_AGREE(wyqiColorToGray_64f_AC4C1R, Wyq64f, sd, 4, , nullptr);
#undef WYQ_AGREE
  EXPECT_TRUE(buildsAgree("wyqcolor", "wyqiGrayToRGB_8u_C1C4R", size_t(w) * h * 4, [&](decltype(&wyqiGrayToRGB_8u_C1C4R) f, Wyq8u* out) {
    return f(s8.data(), w, out, w * 4, {w, h}, 7);
  }));
  EXPECT_TRUE(buildsAgree("wyqcolor", "wyqiGrayToRGB_8u_C1C3R", size_t(w) * h * 3, [&](decltype(&wyqiGrayToRGB_8u_C1C3R) f, Wyq8u* out) {
    return f(s8.data(), w, out, w * 3, {w, h});
  }));
  EXPECT_TRUE(buildsAgree("wyqcolor", "wyqiGrayToRGB_16u_C1C4R", size_t(w) * h * 4, [&](decltype(&wyqiGrayToRGB_16u_C1C4R) f, Wyq16u* out) {
    return f(s16.data(), w * 2, out, w * 8, {w, h}, 7);
  }));
  EXPECT_TRUE(buildsAgree("wyqcolor", "wyqiGrayToRGB_16u_C1C3R", size_t(w) * h * 3, [&](decltype(&wyqiGrayToRGB_16u_C1C3R) f, Wyq16u* out) {
    return f(s16.data(), w * 2, out, w * 6, {w, h});
  }));
  EXPECT_TRUE(buildsAgree("wyqcolor", "wyqiGrayToRGB_32f_C1C4R", size_t(w) * h * 4, [&](decltype(&wyqiGrayToRGB_32f_C1C4R) f, Wyq32f* out) {
    return f(sf.data(), w * 4, out, w * 16, {w, h}, 0.25f);
  }));
  EXPECT_TRUE(buildsAgree("wyqcolor", "wyqiGrayToRGB_32f_C1C3R", size_t(w) * h * 3, [&](decltype(&wyqiGrayToRGB_32f_C1C3R) f, Wyq32f* out) {
    return f(sf.data(), w * 4, out, w * 12, {w, h});
  }));
}

}  // namespace
