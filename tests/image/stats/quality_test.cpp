// Quality index: every member against a double-precision evaluation of the formula (the index is computed
// in single precision, so within a relative tolerance), identical, constant and one-sided constant images,
// the alpha channel never read, buffers at every 64-byte offset giving one result, the buffer-size query
// with its documented sizes and its overflow, the check order and the agreement of builds.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

using Call = std::function<StatusCode(const void*, int, const void*, int, Size2D, Wyq32f*, Wyq8u*)>;
// Call takes void pointers so that one loop can drive every element type and layout. px counts the
// elements stored for a pixel and ch the results written: AC4 has px 4 and ch 3, its fourth
// element being the alpha.
struct Case {
  std::string name;
  ElemType type;
  ChanLayout layout;
  int size;   // element bytes
  int px;     // elements a pixel
  int ch;     // results
  Call call;
};

// The lambda captures nothing and only casts the pointers back to T. Steps stay in bytes, and the
// stringized name serves as the failure trace.
#define WYQ_T_Q(n, T, ty, L, lay, PX, CH)                                                                     \
  Case{"wyqiQualityIndex_" #n "_" #L "R", ty, lay, sizeof(T), PX, CH,                                         \
       [](const void* a, int as, const void* b, int bs, Size2D r, Wyq32f* q, Wyq8u* buf) {                    \
         return wyqiQualityIndex_##n##_##L##R(static_cast<const T*>(a), as, static_cast<const T*>(b), bs, r, q, buf); \
       }}
#define WYQ_T_QT(n, T, ty) \
  WYQ_T_Q(n, T, ty, C1, LayoutC1, 1, 1), WYQ_T_Q(n, T, ty, C3, LayoutC3, 3, 3), WYQ_T_Q(n, T, ty, AC4, LayoutAC4, 4, 3)

const std::vector<Case>& cases() {
  static const std::vector<Case> v = {WYQ_T_QT(8u32f, Wyq8u, Elem8u), WYQ_T_QT(16u32f, Wyq16u, Elem16u),
                                      WYQ_T_QT(32f, Wyq32f, Elem32f)};
  return v;
}

// A packed image of w x h pixels with element values from f(pixel, channel).
struct Img {
  std::vector<uint8_t> bytes;
  int step;
  // Calls f once for each element in memory order, alpha included, so a generator drawing from an
  // Rng gives the same image on each run. Integer types truncate the value, and f must stay within
  // their range because an out-of-range conversion is undefined.
  Img(const Case& c, int w, int h, const std::function<double(size_t, int)>& f) {
    step = w * c.px * c.size;
    bytes.resize(static_cast<size_t>(step) * h);
    for (size_t p = 0; p < static_cast<size_t>(w) * h; ++p)
      for (int k = 0; k < c.px; ++k) {
        const double v = f(p, k);
        // Byte offset of an element in a packed image: pixel 2, channel 1 of 16u AC4 lies at (2 *
        // 4 + 1) * 2 = 18.
        uint8_t* d = &bytes[(p * c.px + k) * c.size];
        if (c.type == Elem8u) *d = static_cast<uint8_t>(v);
        else if (c.type == Elem16u) {
          const uint16_t u = static_cast<uint16_t>(v);
          std::memcpy(d, &u, 2);
        } else {
          const float x = static_cast<float>(v);
          std::memcpy(d, &x, 4);
        }
      }
  }
  double at(const Case& c, size_t p, int k) const {
    const uint8_t* s = &bytes[(p * c.px + k) * c.size];
    if (c.type == Elem8u) return *s;
    if (c.type == Elem16u) {
      uint16_t u;
      std::memcpy(&u, s, 2);
      return u;
    }
    float x;
    std::memcpy(&x, s, 4);
    return x;
  }
};

// Means first, then the sums of deviations. The divisor that would turn the sums into variances
// and covariance cancels, so it is left out. For {1, 3} against {2, 6} the means are 2 and 4, sxy
// = 4, sxx = 2, syy = 8, and the result is 128 / (10 * 20) = 0.64.
double qualityRef(const Case& c, const Img& a, const Img& b, size_t n, int k) {
  double m1 = 0, m2 = 0;
  for (size_t p = 0; p < n; ++p) m1 += a.at(c, p, k), m2 += b.at(c, p, k);
  m1 /= n, m2 /= n;
  double sxy = 0, sxx = 0, syy = 0;
  for (size_t p = 0; p < n; ++p) {
    const double x = a.at(c, p, k) - m1, y = b.at(c, p, k) - m2;
    sxy += x * y, sxx += x * x, syy += y * y;
  }
  return 4 * sxy * m1 * m2 / ((sxx + syy) * (m1 * m1 + m2 * m2));
}

// Asks for height 1 although callers use images of several rows: the tests count on the size
// depending on the width alone.
int32_t sizeOf(const Case& c, int w) {
  int32_t s = -1;
  EXPECT_EQ(wyqiQualityIndexGetBufferSize(c.type, c.layout, {w, 1}, &s), StatusOk);
  return s;
}

double top(const Case& c) { return c.type == Elem8u ? 255 : c.type == Elem16u ? 65535 : 1000; }

TEST(ImageQualityIndex, AgainstTheFormula) {
  const int widths[] = {1, 2, 3, 7, 15, 16, 17, 31, 33, 64, 100, 131};
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    for (int w : widths)
      for (int h : {1, 2, 5}) {
        // A single pixel equals its own mean, so both deviation sums are zero and the formula is 0
        // / 0. Images of two pixels are skipped too.
        if (w * h < 3) continue;
        // h stays below 7, so each image size gets its own seed and a failure can be repeated for
        // that size alone.
        Rng r(w * 7 + h);
        const double t = top(c);
        Img a(c, w, h, [&](size_t, int) { return std::floor(r.unit() * t); });
        // Mostly a scaled copy of a plus noise, which keeps the two images correlated and the
        // index clearly away from 0. The fmod keeps the sum below t, so it fits the element type.
        Img b(c, w, h, [&](size_t p, int k) { return std::floor(std::fmod(a.at(c, p, k) * 0.7 + r.unit() * t * 0.3, t)); });
        // The buffer against a sentinel right after the reported size, at an odd offset.
        SentinelBuffer<Wyq8u> buf(static_cast<size_t>(sizeOf(c, w)), 13);
        // The index lies within -1 to 1, so a result left unwritten at -7 fails the comparison
        // below.
        Wyq32f q[3] = {-7, -7, -7};
        const StatusCode st = c.call(a.bytes.data(), a.step, b.bytes.data(), b.step, {w, h}, q, buf.data());
        ASSERT_TRUE(buf.intact()) << w << "x" << h;
        bool anyBad = false;
        for (int k = 0; k < c.ch; ++k) {
          const double want = qualityRef(c, a, b, static_cast<size_t>(w) * h, k);
          // A NaN channel is not compared here but must be matched by the status: one such channel
          // is enough for ErrQualityDenominator, and without any the call must return StatusOk.
          if (std::isnan(q[k])) {
            anyBad = true;
            continue;
          }
          EXPECT_NEAR(q[k], want, 2e-3 + 1e-4 * std::fabs(want)) << w << "x" << h << " channel " << k;
        }
        EXPECT_EQ(st, anyBad ? ErrQualityDenominator : StatusOk);
      }
  }
}

TEST(ImageQualityIndex, DocumentedCases) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    const int w = 23, h = 4;
    std::vector<Wyq8u> buf(static_cast<size_t>(sizeOf(c, w)));
    Wyq32f q[3];
    // Identical non-constant images: close to 1.
    Img a(c, w, h, [](size_t p, int k) { return 10 + (p * 7 + k * 3) % 50; });
    // With the same image twice, sxy = sxx = syy and the means are equal, so the formula reduces
    // to 4 / (2 * 2) = 1.
    ASSERT_EQ(c.call(a.bytes.data(), a.step, a.bytes.data(), a.step, {w, h}, q, buf.data()), StatusOk);
    for (int k = 0; k < c.ch; ++k) EXPECT_NEAR(q[k], 1.0f, 1e-5f);
    // Constant in both (equal or not) and all zero: the NaN, ErrQualityDenominator.
    Img k5(c, w, h, [](size_t, int) { return 5; }), k9(c, w, h, [](size_t, int) { return 9; }),
        z(c, w, h, [](size_t, int) { return 0; });
    // The first image is always k5, giving the pairs 5/5, 5/9 and 5/0. Both deviation sums are
    // zero in each, so the denominator vanishes whatever the means are.
    for (const Img* p : {&k5, &k9, &z}) {
      ASSERT_EQ(c.call(k5.bytes.data(), k5.step, p->bytes.data(), p->step, {w, h}, q, buf.data()), ErrQualityDenominator);
      uint32_t bitsQ;
      std::memcpy(&bitsQ, &q[0], 4);
      // Compared as bits because a NaN never equals itself and its sign would otherwise go
      // unnoticed.
      EXPECT_EQ(bitsQ, 0xFFC00000u);
    }
    // One image constant: 0.
    ASSERT_EQ(c.call(a.bytes.data(), a.step, k9.bytes.data(), k9.step, {w, h}, q, buf.data()), StatusOk);
    // Exact equality holds: every deviation of the constant image is 0, so the numerator is 0
    // while the denominator is not.
    for (int k = 0; k < c.ch; ++k) EXPECT_EQ(q[k], 0.0f);
    if (c.ch == 1) continue;
    // Channel 1 constant in both: NaN there only.
    Img m(c, w, h, [&](size_t p, int k) { return k == 1 ? 4.0 : a.at(c, p, k); });
    Img m2(c, w, h, [&](size_t p, int k) { return k == 1 ? 8.0 : 3 + a.at(c, p, k) / 2; });
    ASSERT_EQ(c.call(m.bytes.data(), m.step, m2.bytes.data(), m2.step, {w, h}, q, buf.data()), ErrQualityDenominator);
    EXPECT_TRUE(std::isnan(q[1]));
    // Halving the contrast and shifting the mean puts the index near 0.7, so 0.5 leaves room for
    // the truncation in integer types.
    EXPECT_GT(q[0], 0.5f);
    EXPECT_GT(q[2], 0.5f);
    // AC4: the alpha values never count.
    if (c.layout == LayoutAC4) {
      Img alpha(c, w, h, [&](size_t p, int k) { return k == 3 ? (p % 2 ? top(c) - 1 : 0) : m2.at(c, p, k); });
      Wyq32f q2[3];
      ASSERT_EQ(c.call(m.bytes.data(), m.step, alpha.bytes.data(), alpha.step, {w, h}, q2, buf.data()),
                ErrQualityDenominator);
      // memcmp over the three floats, since channel 1 is NaN in both results and would fail an
      // ordinary comparison.
      EXPECT_EQ(std::memcmp(q, q2, 12), 0);
    }
  }
}

// Buffers at every offset from a 64-byte boundary: one result.
TEST(ImageQualityIndex, BufferAtAnyAddress) {
  for (const Case& c : cases()) {
    const int w = 37, h = 3;
    Rng r(4);
    Img a(c, w, h, [&](size_t, int) { return std::floor(r.unit() * 200); });
    Img b(c, w, h, [&](size_t, int) { return std::floor(r.unit() * 200); });
    Wyq32f first[3] = {};
    for (int off = 0; off < 64; ++off) {
      SentinelBuffer<Wyq8u> buf(static_cast<size_t>(sizeOf(c, w)), off);
      Wyq32f q[3] = {};
      ASSERT_EQ(c.call(a.bytes.data(), a.step, b.bytes.data(), b.step, {w, h}, q, buf.data()), StatusOk);
      ASSERT_TRUE(buf.intact());
      // Offset 0 supplies the reference; the other 63 offsets must reproduce it bit for bit.
      if (off == 0) std::memcpy(first, q, sizeof q);
      EXPECT_EQ(std::memcmp(q, first, 4 * c.ch), 0) << c.name << " offset " << off;
    }
  }
}

TEST(ImageQualityIndex, BufferSize) {
  // The expected sizes fit 64 bytes plus, for each started block of 16 pixels, 128 per result, and
  // with three results another 48 for 8u or 96 for 16u. AC4 8u at width 17 takes two blocks: 64 +
  // 2 * (384 + 48) = 928. The last entry is 64 + 4473924 * 480 = 2147483584, and one more block
  // would exceed 2147483647.
  struct {
    ElemType t;
    ChanLayout l;
    int w;
    int32_t want;
  } const sizes[] = {{Elem8u, LayoutC1, 1, 192},    {Elem16u, LayoutC1, 16, 192},  {Elem32f, LayoutC1, 17, 320},
                     {Elem8u, LayoutC3, 16, 496},   {Elem16u, LayoutC3, 1, 544},   {Elem32f, LayoutC3, 16, 448},
                     {Elem8u, LayoutAC4, 17, 928},  {Elem16u, LayoutC3, 71582784, 2147483584}};
  for (const auto& s : sizes) {
    int32_t v = -1;
    ASSERT_EQ(wyqiQualityIndexGetBufferSize(s.t, s.l, {s.w, 3}, &v), StatusOk);
    EXPECT_EQ(v, s.want) << s.w;
  }
  int32_t v = -1;
  // One width further the count passes the int32 range: refused, never wrapped.
  EXPECT_EQ(wyqiQualityIndexGetBufferSize(Elem16u, LayoutC3, {71582785, 1}, &v), ErrSizeOverflow);
  EXPECT_EQ(wyqiQualityIndexGetBufferSize(Elem8u, LayoutC1, {2147483647, 1}, &v), ErrSizeOverflow);
  EXPECT_EQ(v, -1);
  EXPECT_EQ(wyqiQualityIndexGetBufferSize(Elem8u, LayoutC1, {1, 1}, nullptr), ErrNullPointer);
  // Several arguments are wrong at once here, so the code returned shows which check runs first:
  // size before data type, and data type before channel layout.
  EXPECT_EQ(wyqiQualityIndexGetBufferSize(Elem16s, LayoutC4, {0, 1}, &v), ErrSize);
  EXPECT_EQ(wyqiQualityIndexGetBufferSize(Elem16s, LayoutC4, {1, 1}, &v), ErrDataType);
  EXPECT_EQ(wyqiQualityIndexGetBufferSize(Elem16s, LayoutC1, {1, 1}, &v), ErrDataType);
  EXPECT_EQ(wyqiQualityIndexGetBufferSize(Elem8u, LayoutC4, {1, 1}, &v), ErrChannelCode);
  EXPECT_EQ(v, -1);
}

TEST(ImageQualityIndex, CheckOrder) {
  const Wyq8u a[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  Wyq8u buf[512];
  Wyq32f q[3] = {-7, -7, -7};
  EXPECT_EQ(wyqiQualityIndex_8u32f_C1R(a, 8, a, 8, {8, 1}, q, nullptr), ErrNullPointer);
  // The zero size and steps are invalid as well, so this pins the pointer check ahead of them; the
  // {0, 1} call below does the same for size ahead of step.
  EXPECT_EQ(wyqiQualityIndex_8u32f_C3R(nullptr, 0, a, 0, {0, 0}, q, buf), ErrNullPointer);
  EXPECT_EQ(wyqiQualityIndex_8u32f_AC4R(a, 8, a, 8, {1, 1}, nullptr, buf), ErrNullPointer);
  EXPECT_EQ(wyqiQualityIndex_8u32f_C1R(a, 0, a, 0, {0, 1}, q, buf), ErrSize);
  EXPECT_EQ(wyqiQualityIndex_8u32f_C1R(a, 8, a, 0, {8, 1}, q, buf), ErrStep);
  EXPECT_EQ(wyqiQualityIndex_32f_C3R(reinterpret_cast<const Wyq32f*>(a), -12, reinterpret_cast<const Wyq32f*>(a), 12, {1, 1}, q, buf), ErrStep);
  // A refused call must leave the results untouched.
  for (float x : q) EXPECT_EQ(x, -7.0f);
}

TEST(ImageQualityIndex, BuildsAgree) {
  const int w = 45, h = 3;
  std::vector<Wyq16u> a(static_cast<size_t>(w) * 4 * h), b(a.size());
  Rng r(8);
  // b is at most about 30000 + 9000, so the sum fits 16 bits without wrapping.
  for (size_t i = 0; i < a.size(); ++i) a[i] = static_cast<Wyq16u>(r.below(60000)), b[i] = static_cast<Wyq16u>(a[i] / 2 + r.below(9000));
  std::vector<Wyq8u> buf(4096);
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiQualityIndex_16u32f_AC4R", 3,
                          [&](decltype(&wyqiQualityIndex_16u32f_AC4R) f, Wyq32f* out) {
                            // The step is 4 elements of 2 bytes for each pixel. The + 5 hands over
                            // an unaligned buffer, and 4096 bytes leave ample room for it at this
                            // width.
                            return f(a.data(), w * 8, b.data(), w * 8, {w, h}, out, buf.data() + 5);
                          }));
  // The floats reuse all the 16u values, but the one-channel call reads just the first 45 * 3 of
  // them.
  std::vector<Wyq32f> fa(a.begin(), a.end()), fb(b.begin(), b.end());
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiQualityIndex_32f_C1R", 1, [&](decltype(&wyqiQualityIndex_32f_C1R) f, Wyq32f* out) {
    return f(fa.data(), w * 4, fb.data(), w * 4, {w, h}, out, buf.data() + 1);
  }));
}

}  // namespace
