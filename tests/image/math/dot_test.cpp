// Dot products of images and column dot products of row lists, against references written from the
// defined orders of the additions (every product and sum in double, or in the row type for the columns):
// every type and layout over the region shapes (negative steps included, a zero step ErrSize), the
// documented values, sums beyond 2^53 where the order shows, rows of the second source at every byte
// offset giving one result, the column formulas with 1 … 9 taps at aligned and unaligned destinations,
// the special taps, the check order and the agreement of builds. Where NaNs meet, the references keep the
// first operand's (quieted), as the instructions do, so the 32f forms' NaN bits are checked too.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/image_sweep.h"
#include "support/random.h"
#include "support/x86_nan.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;
using namespace wyq::test::images;

namespace {

template <class T>
T at(const uint8_t* row, size_t i) {
  T v;
  std::memcpy(&v, row + i * sizeof(T), sizeof(T));
  return v;
}

double mulX86(double p, double q) {
  return std::isnan(p) ? x86::quiet(p) : std::isnan(q) ? x86::quiet(q) : p * q;
}

// The defined order of the sums; rows[y] is logical row y. Each sum s + a b (s first, then a).
template <class T>
void reference(const std::vector<const uint8_t*>& ra, const std::vector<const uint8_t*>& rb, int w, int ch,
               int nOut, double* out) {
  auto p = [&](int y, size_t i) {
    return mulX86(static_cast<double>(at<T>(ra[y], i)), static_cast<double>(at<T>(rb[y], i)));
  };
  const int h = static_cast<int>(ra.size());
  if (ch > 1) {
    for (int k = 0; k < nOut; ++k) {
      double acc = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) acc = x86::add(acc, p(y, static_cast<size_t>(x) * ch + k));
      out[k] = acc;
    }
    return;
  }
  if constexpr (std::is_same_v<T, Wyq32f>) {
    double s0 = 0, s1 = 0;
    auto addTo = [](double& s, double v) { s = x86::add(s, v); };
    for (int y = 0; y < h; ++y) {
      int j = 0;
      for (; j + 4 <= w; j += 4) {
        addTo(s0, p(y, j));
        addTo(s1, p(y, j + 1));
        addTo(s0, p(y, j + 2));
        addTo(s1, p(y, j + 3));
      }
      if (w - j >= 2) {
        addTo(s0, p(y, j));
        addTo(s1, p(y, j + 1));
        j += 2;
      }
      if (j < w) addTo(s0, p(y, j));
    }
    out[0] = x86::add(s0, s1);
  } else {
    double t = 0;
    for (int y = 0; y < h; ++y) {
      int j = 0;
      if (sizeof(T) == 2 && w >= 8) {
        double q1[2] = {t, 0}, q2[2] = {0, 0}, q3[2] = {0, 0}, q4[2] = {0, 0};
        for (; j + 8 <= w; j += 8) {
          q1[0] += p(y, j), q1[1] += p(y, j + 1);
          q2[0] += p(y, j + 2), q2[1] += p(y, j + 3);
          q3[0] += p(y, j + 4), q3[1] += p(y, j + 5);
          q4[0] += p(y, j + 6), q4[1] += p(y, j + 7);
        }
        q1[0] += q2[0], q1[1] += q2[1];
        q3[0] += q4[0], q3[1] += q4[1];
        q1[0] += q3[0], q1[1] += q3[1];
        t = q1[0] + q1[1];
      } else if (sizeof(T) == 4 && w >= 8) {
        double q1[2] = {t, 0}, q2[2] = {0, 0};
        for (; j + 8 <= w; j += 8) {
          q1[0] += p(y, j), q1[1] += p(y, j + 1);
          q2[0] += p(y, j + 2), q2[1] += p(y, j + 3);
          q1[0] += p(y, j + 4), q1[1] += p(y, j + 5);
          q2[0] += p(y, j + 6), q2[1] += p(y, j + 7);
        }
        q1[0] += q2[0], q1[1] += q2[1];
        t = q1[0] + q1[1];
      }
      for (; j < w; ++j) t += p(y, j);
    }
    out[0] = t;
  }
}

using Call = std::function<StatusCode(const uint8_t*, int, const uint8_t*, int, Size2D, double*)>;
struct Case {
  std::string name;
  int size, ch, nOut;
  Call call;
  std::function<void(const std::vector<const uint8_t*>&, const std::vector<const uint8_t*>&, int, double*)> ref;
  std::function<void(uint8_t*, size_t, uint64_t)> fill;
};

template <class T>
void fillOf(uint8_t* p, size_t bytes, uint64_t seed) {
  // Random bits, but 32f values of a moderate range, where products and sums stay finite and rounding
  // within the sums shows.
  if constexpr (std::is_same_v<T, Wyq32f>) {
    Rng r(seed);
    for (size_t i = 0; i + 4 <= bytes; i += 4) {
      const float v = static_cast<float>(std::ldexp(r.unit() - 0.5, static_cast<int>(r.below(60)) - 30));
      std::memcpy(p + i, &v, 4);
    }
  } else {
    fillRandom(p, bytes, seed);
  }
}

#define WYQ_T_DOT(t, L, CH, NOUT)                                                                             \
  Case {                                                                                                      \
    "wyqiDotProd_" #t "64f_" #L "R", sizeof(Wyq##t), CH, NOUT,                                                 \
        [](const uint8_t* a, int as, const uint8_t* b, int bs, Size2D r, double* dp) {                        \
          return wyqiDotProd_##t##64f_##L##R(reinterpret_cast<const Wyq##t*>(a), as,                          \
                                             reinterpret_cast<const Wyq##t*>(b), bs, r, dp);                  \
        },                                                                                                    \
        [](const std::vector<const uint8_t*>& ra, const std::vector<const uint8_t*>& rb, int w, double* out) { \
          reference<Wyq##t>(ra, rb, w, CH, NOUT, out);                                                         \
        },                                                                                                    \
        fillOf<Wyq##t>                                                                                        \
  }
#define WYQ_T_DOT_TYPE(t) WYQ_T_DOT(t, C1, 1, 1), WYQ_T_DOT(t, C3, 3, 3), WYQ_T_DOT(t, C4, 4, 4), WYQ_T_DOT(t, AC4, 4, 3)

const std::vector<Case>& cases() {
  static const std::vector<Case> v = {WYQ_T_DOT_TYPE(8u),  WYQ_T_DOT_TYPE(16u), WYQ_T_DOT_TYPE(16s),
                                      WYQ_T_DOT_TYPE(32u), WYQ_T_DOT_TYPE(32s), WYQ_T_DOT_TYPE(32f)};
  return v;
}

bool sameBits(const double* a, const double* b, int n) { return std::memcmp(a, b, n * sizeof(double)) == 0; }

// 32f values of which one in eight is a NaN (either sign, quiet or signalling, any payload), one in sixteen an
// infinity and one in sixteen a zero of either sign: NaN sums meet NaN products, products of a NaN pair,
// inf - inf and 0 inf, so that which NaN a sum keeps shows.
void fillNaNs(uint8_t* p, size_t bytes, uint64_t seed) {
  Rng r(seed * 7 + 1);
  for (size_t i = 0; i + 4 <= bytes; i += 4) {
    const uint64_t k = r.below(16);
    float v = static_cast<float>(std::ldexp(r.unit() - 0.5, static_cast<int>(r.below(20)) - 10));
    const uint32_t sign = static_cast<uint32_t>(r.below(2)) << 31;
    if (k < 2) {
      // k 0 signalling (quiet bit clear, payload nonzero), 1 quiet.
      const uint32_t payload = static_cast<uint32_t>(r.next()) & (k == 0 ? 0x3FFFFFu : 0x7FFFFFu);
      const uint32_t bits = sign | 0x7F800000u | payload | (k == 0 ? 1u : 0x400000u);
      std::memcpy(&v, &bits, 4);
    } else if (k == 2) {
      v = sign ? -INFINITY : INFINITY;
    } else if (k == 3) {
      v = sign ? -0.0f : 0.0f;
    }
    std::memcpy(p + i, &v, 4);
  }
}

// Each case over every region shape, its sources filled by `fill` (the case's own when null), against its
// reference bit for bit.
void everyShape(const std::function<bool(const Case&)>& which, void (*fill)(uint8_t*, size_t, uint64_t)) {
  const auto shapes = regionShapes();
  for (size_t ci = 0; ci < cases().size(); ++ci) {
    const Case& c = cases()[ci];
    if (!which(c)) continue;
    SCOPED_TRACE(c.name);
    const auto fillRow = fill ? std::function<void(uint8_t*, size_t, uint64_t)>(fill) : c.fill;
    for (size_t si = 0; si < shapes.size(); ++si) {
      const Shape& s = shapes[si];
      const size_t rowBytes = static_cast<size_t>(s.width) * c.ch * c.size;
      SourceImage a(rowBytes, s.height, s.src, s.srcPlace, 10 * si + ci);
      // The second source at the destination's offset and step kind.
      SourceImage b(rowBytes, s.height, s.dst, atOffset(s.dstOffset), 10 * si + ci + 5);
      for (int y = 0; y < (s.src == Steps::Zero ? 1 : s.height); ++y) fillRow(a.row(y), rowBytes, si * 31 + y);
      for (int y = 0; y < (s.dst == Steps::Zero ? 1 : s.height); ++y) fillRow(b.row(y), rowBytes, si * 37 + y + 1);
      double got[4] = {-1, -1, -1, -1}, want[4] = {-1, -1, -1, -1};
      const StatusCode st = c.call(a.origin(), a.step(), b.origin(), b.step(), {s.width, s.height}, got);
      if (s.src == Steps::Zero || s.dst == Steps::Zero) {
        ASSERT_EQ(st, ErrSize) << s;
        ASSERT_TRUE(sameBits(got, want, 4)) << s;
        continue;
      }
      ASSERT_EQ(st, StatusOk) << s;
      std::vector<const uint8_t*> ra, rb;
      for (int y = 0; y < s.height; ++y) ra.push_back(a.row(y)), rb.push_back(b.row(y));
      c.ref(ra, rb, s.width, want);
      ASSERT_TRUE(sameBits(got, want, 4)) << s << ": " << got[0] << " " << got[1] << " " << got[2] << " vs "
                                          << want[0] << " " << want[1] << " " << want[2];
    }
  }
}

TEST(ImageDotProd, EveryShapeInTheDefinedOrder) {
  everyShape([](const Case&) { return true; }, nullptr);
}

// The 32f forms where NaNs meet: the NaN of the written order's first operand, in every build.
TEST(ImageDotProd, NaNsOfTheWrittenOrder) {
  everyShape([](const Case& c) { return c.name.find("_32f") != std::string::npos; }, fillNaNs);
  // One element a NaN in both sources (payloads and signs of their own), the others finite: the product's
  // first operand's NaN, at every element of rows of 1 … 9 pixels.
  for (const Case& c : cases()) {
    if (c.name.find("_32f") == std::string::npos) continue;
    SCOPED_TRACE(c.name);
    for (int w = 1; w <= 9; ++w)
      for (int j = 0; j < w * c.ch; ++j) {
        const size_t bytes = static_cast<size_t>(w) * c.ch * 4;
        std::vector<uint8_t> a(bytes), b(bytes);
        c.fill(a.data(), bytes, 2 * j + 1);
        c.fill(b.data(), bytes, 2 * j + 2);
        const uint32_t na = 0x7FC12345u + 977u * static_cast<uint32_t>(j), nb = 0xFFA54321u;
        std::memcpy(&a[4 * j], &na, 4);
        std::memcpy(&b[4 * j], &nb, 4);
        double got[4] = {-1, -1, -1, -1}, want[4] = {-1, -1, -1, -1};
        ASSERT_EQ(c.call(a.data(), static_cast<int>(bytes), b.data(), static_cast<int>(bytes), {w, 1}, got), StatusOk);
        c.ref({a.data()}, {b.data()}, w, want);
        ASSERT_TRUE(sameBits(got, want, 4)) << w << " pixels, element " << j;
      }
  }
}

TEST(ImageDotProd, DocumentedValues) {
  const Wyq8u full[4] = {255, 255, 255, 255};
  double r[4] = {};
  ASSERT_EQ(wyqiDotProd_8u64f_C1R(full, 2, full, 2, {2, 2}, r), StatusOk);
  EXPECT_EQ(r[0], 260100.0);
  const Wyq32f a[4] = {0x1p30f, 1, -0x1p30f, 1}, b[4] = {0x1p30f, 1, 0x1p30f, 1};
  ASSERT_EQ(wyqiDotProd_32f64f_C1R(a, 16, b, 16, {4, 1}, r), StatusOk);
  EXPECT_EQ(r[0], 2.0);
  Wyq32f a3[12] = {}, b3[12] = {};
  for (int i = 0; i < 4; ++i) a3[3 * i + 1] = a[i], b3[3 * i + 1] = b[i];
  ASSERT_EQ(wyqiDotProd_32f64f_C3R(a3, 48, b3, 48, {4, 1}, r), StatusOk);
  EXPECT_EQ(r[0], 0.0);
  EXPECT_EQ(r[1], 1.0);
  // Width 3: (p0 + p2) + p1, with p0 = 2^60, p1 = 1, p2 = -2^60.
  ASSERT_EQ(wyqiDotProd_32f64f_C1R(a, 12, b, 12, {3, 1}, r), StatusOk);
  EXPECT_EQ(r[0], 1.0);
  // AC4: alpha, NaN included, has no effect.
  Wyq32f p[8] = {1, 2, 3, NAN, 4, 5, 6, INFINITY}, q[8] = {1, 1, 1, 7, 2, 2, 2, NAN};
  ASSERT_EQ(wyqiDotProd_32f64f_AC4R(p, 32, q, 32, {2, 1}, r), StatusOk);
  EXPECT_EQ(r[0], 9.0);
  EXPECT_EQ(r[1], 12.0);
  EXPECT_EQ(r[2], 15.0);
  // 32u elements are unsigned.
  const Wyq32u u[1] = {4294967295u};
  ASSERT_EQ(wyqiDotProd_32u64f_C1R(u, 4, u, 4, {1, 1}, r), StatusOk);
  EXPECT_EQ(r[0], 4294967295.0 * 4294967295.0);
  // A negative step: rows at descending addresses, row 0 first.
  const Wyq16s rows[2][2] = {{3, 4}, {1, 2}};
  ASSERT_EQ(wyqiDotProd_16s64f_C1R(&rows[1][0], -4, &rows[1][0], -4, {2, 2}, r), StatusOk);
  EXPECT_EQ(r[0], 30.0);
}

TEST(ImageDotProd, Checks) {
  const Wyq16u a[4] = {1, 2, 3, 4};
  double r[4] = {7, 7, 7, 7};
  EXPECT_EQ(wyqiDotProd_16u64f_C1R(nullptr, 2, a, 2, {1, 1}, r), ErrNullPointer);
  EXPECT_EQ(wyqiDotProd_16u64f_C1R(a, 2, a, 2, {1, 1}, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiDotProd_16u64f_C3R(a, 2, nullptr, 2, {0, 0}, r), ErrNullPointer);
  EXPECT_EQ(wyqiDotProd_16u64f_C1R(a, 0, a, 2, {1, 1}, r), ErrSize);
  EXPECT_EQ(wyqiDotProd_16u64f_C1R(a, 2, a, 0, {1, 1}, r), ErrSize);
  EXPECT_EQ(wyqiDotProd_16u64f_C4R(a, 8, a, 8, {0, 1}, r), ErrSize);
  EXPECT_EQ(wyqiDotProd_16u64f_AC4R(a, 8, a, 8, {1, 0}, r), ErrSize);
  for (double v : r) EXPECT_EQ(v, 7.0);
}

// Sums past 2^53, where the order of the additions shows: 16-bit C1 and C3 images of large products over
// enough rows, compared with the defined order. In the 16s image one product in sixteen is negative, so the
// magnitudes (which decide where the exact sums stop) pass 2^53 some rows before the sum does.
template <class T>
void sumsBeyondExactRange(int w, int h, bool mixedSigns) {
  // Magnitudes just below the type's largest, of the sign of its extreme (65535 or -32768).
  const int top = std::numeric_limits<T>::min() < 0 ? -32768 : 65535, dir = top < 0 ? -1 : 1;
  std::vector<T> a(static_cast<size_t>(w) * h), b(a.size());
  Rng r(9);
  for (size_t i = 0; i < a.size(); ++i) {
    a[i] = static_cast<T>(top - dir * static_cast<int>(r.below(97)));
    b[i] = static_cast<T>(top - dir * static_cast<int>(r.below(89)));
    if (mixedSigns && r.below(16) == 0) b[i] = static_cast<T>(-b[i] - 1);
  }
  std::vector<const uint8_t*> ra, rb;
  for (int y = 0; y < h; ++y)
    ra.push_back(reinterpret_cast<const uint8_t*>(&a[static_cast<size_t>(y) * w])),
        rb.push_back(reinterpret_cast<const uint8_t*>(&b[static_cast<size_t>(y) * w]));
  const int step = static_cast<int>(sizeof(T)) * w;
  double got[3], want[3];
  if constexpr (std::is_same_v<T, Wyq16u>) {
    ASSERT_EQ(wyqiDotProd_16u64f_C1R(a.data(), step, b.data(), step, {w, h}, got), StatusOk);
  } else {
    ASSERT_EQ(wyqiDotProd_16s64f_C1R(a.data(), step, b.data(), step, {w, h}, got), StatusOk);
  }
  reference<T>(ra, rb, w, 1, 1, want);
  EXPECT_TRUE(sameBits(got, want, 1)) << got[0] << " " << want[0];
  // The exact sum differs from the ordered one here, so the test sees the order.
  int64_t exact = 0;  // below 2^54
  for (size_t i = 0; i < a.size(); ++i) exact += static_cast<int64_t>(a[i]) * b[i];
  EXPECT_GT(exact, int64_t{1} << 53);
  EXPECT_NE(static_cast<double>(exact), got[0]);
  if constexpr (std::is_same_v<T, Wyq16u>) {
    ASSERT_EQ(wyqiDotProd_16u64f_C3R(a.data(), step, b.data(), step, {w / 3, h}, got), StatusOk);
    reference<T>(ra, rb, w / 3, 3, 3, want);
    EXPECT_TRUE(sameBits(got, want, 3));
  }
}

TEST(ImageDotProd, SumsBeyondExactRange) {
  sumsBeyondExactRange<Wyq16u>(1024, 2300, false);
  sumsBeyondExactRange<Wyq16s>(4096, 2600, true);
}

// Products at the top of their type, whose vector sums are the first to leave a lane: a pair of
// (-32768)^2 makes 2^31, and long 8u rows of 255 * 255 and 16u rows of 65535 * 65535 fill 32-bit lanes.
// Every such sum is exact.
TEST(ImageDotProd, LargestProductsExact) {
  struct {
    int w, h;
  } const shapes[] = {{1, 1}, {37, 3}, {64, 64}, {1 << 20, 2}};
  for (const auto& sh : shapes) {
    SCOPED_TRACE(sh.w);
    const size_t n = static_cast<size_t>(sh.w) * sh.h;
    const std::vector<Wyq16s> s(n, -32768);
    const std::vector<Wyq8u> u(n, 255);
    const std::vector<Wyq16u> v(n, 65535);
    double r = -1;
    ASSERT_EQ(wyqiDotProd_16s64f_C1R(s.data(), 2 * sh.w, s.data(), 2 * sh.w, {sh.w, sh.h}, &r), StatusOk);
    EXPECT_EQ(r, static_cast<double>(n) * 0x1p30);
    ASSERT_EQ(wyqiDotProd_8u64f_C1R(u.data(), sh.w, u.data(), sh.w, {sh.w, sh.h}, &r), StatusOk);
    EXPECT_EQ(r, static_cast<double>(n) * 65025.0);
    ASSERT_EQ(wyqiDotProd_16u64f_C1R(v.data(), 2 * sh.w, v.data(), 2 * sh.w, {sh.w, sh.h}, &r), StatusOk);
    EXPECT_EQ(r, static_cast<double>(n) * 4294836225.0);
  }
}

// The second source's rows at byte offsets 0 … 15 give one result (32u, 32s and the other C1 forms).
TEST(ImageDotProd, ResultIndependentOfAddresses) {
  const int w = 37, h = 3;
  for (const Case& c : cases()) {
    if (c.ch != 1) continue;
    SCOPED_TRACE(c.name);
    const size_t rowBytes = static_cast<size_t>(w) * c.size;
    std::vector<uint8_t> a(rowBytes * h), b(rowBytes * h + 16);
    c.fill(a.data(), a.size(), 3);
    std::vector<uint8_t> vals(rowBytes * h);
    c.fill(vals.data(), vals.size(), 4);
    double first = 0;
    for (int off = 0; off < 16; ++off) {
      std::memcpy(b.data() + off, vals.data(), vals.size());
      double r = -1;
      ASSERT_EQ(c.call(a.data(), static_cast<int>(rowBytes), b.data() + off, static_cast<int>(rowBytes), {w, h}, &r),
                StatusOk);
      if (off == 0) first = r;
      EXPECT_TRUE(sameBits(&r, &first, 1)) << "offset " << off;
    }
  }
}

// ---- column dot products ------------------------------------------------------------------------------

template <class T>
void columnRef(const std::vector<const T*>& rows, const std::vector<T>& taps, T* d, int w) {
  const int n = static_cast<int>(taps.size());
  for (int x = 0; x < w; ++x) {
    T v;
    int k;
    if (n < 3) {
      const T t0 = taps[0];
      if (t0 == T(1)) std::memcpy(&v, &rows[0][x], sizeof(T));
      else if (t0 == T(0)) v = T(0);
      else v = rows[0][x] * t0;
      k = 1;
    } else {
      v = (rows[0][x] * taps[0] + rows[1][x] * taps[1]) + rows[2][x] * taps[2];
      for (k = 3; k + 2 < n; k += 3) {
        const T g = (rows[k][x] * taps[k] + rows[k + 1][x] * taps[k + 1]) + rows[k + 2][x] * taps[k + 2];
        v = g + v;
      }
    }
    for (; k < n; ++k) {
      const T prod = rows[k][x] * taps[k];
      v = prod + v;
    }
    std::memcpy(&d[x], &v, sizeof(T));
  }
}

template <class T, class F>
void columnSweep(F fn) {
  // Widths of every vector tail, and rows long enough to span several of the kernel's blocks.
  std::vector<int> widths;
  for (int w = 1; w <= 131; w += (w < 20 ? 1 : 7)) widths.push_back(w);
  for (int w : {1024, 1025, 2100, 3075}) widths.push_back(w);
  for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 13}) {
    for (int w : widths) {
      std::vector<std::vector<T>> store(n, std::vector<T>(w));
      std::vector<const T*> rows(n);
      std::vector<T> taps(n);
      for (int k = 0; k < n; ++k) {
        for (int x = 0; x < w; ++x) store[k][x] = static_cast<T>(std::ldexp(static_cast<double>((k * 131 + x * 7) % 97) - 48.3, (x + k) % 40 - 20));
        rows[k] = store[k].data();
        taps[k] = static_cast<T>(0.37 * (k + 1) - 1.1);
      }
      if (n <= 2 && w % 3 == 0) taps[0] = w % 2 ? T(1) : T(0);  // the shortcuts
      std::vector<T> want(w);
      columnRef(rows, taps, want.data(), w);
      // Destination at every byte offset 0 … 7: one result whatever its alignment.
      for (int off = 0; off < 8; ++off) {
        SentinelBuffer<uint8_t> buf(w * sizeof(T) + 8);
        T* d = reinterpret_cast<T*>(buf.data() + off);
        ASSERT_EQ(fn(rows.data(), taps.data(), n, d, w), StatusOk);
        ASSERT_EQ(0, std::memcmp(d, want.data(), w * sizeof(T))) << "taps " << n << " width " << w << " offset " << off;
        ASSERT_TRUE(buf.intact());
      }
    }
  }
}

TEST(ImageDotProdCol, GroupsOfThreeAtEveryAddress) {
  columnSweep<Wyq32f>(wyqiDotProdCol_32f_L2);
  columnSweep<Wyq64f>(wyqiDotProdCol_64f_L2);
}

// A destination that is also one of the rows after the first group: each step over the whole row stores
// before the next reads, so that row is read as the sums so far (every product and sum in the row type).
TEST(ImageDotProdCol, DestinationIsALaterRow) {
  using T = Wyq32f;
  for (int n : {4, 5, 7, 8}) {
    SCOPED_TRACE(n);
    const int w = 1500;
    std::vector<std::vector<T>> store(n, std::vector<T>(w));
    std::vector<T> taps(n);
    for (int k = 0; k < n; ++k) {
      for (int x = 0; x < w; ++x) store[k][x] = static_cast<T>(((k * 37 + x * 11) % 101) - 50.5) / 7.0f;
      taps[k] = static_cast<T>(0.3 * k - 0.9);
    }
    const int alias = n - 1;  // the last row, a single step after the groups
    std::vector<T> want(w);
    for (int x = 0; x < w; ++x) {
      T v = (store[0][x] * taps[0] + store[1][x] * taps[1]) + store[2][x] * taps[2];
      int k = 3;
      for (; k + 2 < n; k += 3) {
        const T g = (store[k][x] * taps[k] + store[k + 1][x] * taps[k + 1]) + store[k + 2][x] * taps[k + 2];
        v = g + v;
      }
      for (; k < n; ++k) {
        const T r = k == alias ? v : store[k][x];
        v = r * taps[k] + v;
      }
      want[x] = v;
    }
    std::vector<const T*> rows(n);
    for (int k = 0; k < n; ++k) rows[k] = store[k].data();
    ASSERT_EQ(wyqiDotProdCol_32f_L2(rows.data(), taps.data(), n, store[alias].data(), w), StatusOk);
    EXPECT_EQ(0, std::memcmp(store[alias].data(), want.data(), w * sizeof(T)));
  }
}

TEST(ImageDotProdCol, DocumentedValues) {
  alignas(16) uint8_t store[64];
  const Wyq32f r0[1] = {0x1p24f}, r1[1] = {1}, r2[1] = {-0x1p24f}, r3[1] = {1};
  const Wyq32f* rows[4] = {r0, r1, r2, r3};
  const Wyq32f ones[4] = {1, 1, 1, 1};
  for (int off : {0, 1, 2, 4}) {
    Wyq32f* d = reinterpret_cast<Wyq32f*>(store + off);
    ASSERT_EQ(wyqiDotProdCol_32f_L2(rows, ones, 3, d, 1), StatusOk);
    Wyq32f v;
    std::memcpy(&v, d, 4);
    EXPECT_EQ(v, 0.0f) << off;
    ASSERT_EQ(wyqiDotProdCol_32f_L2(rows, ones, 4, d, 1), StatusOk);
    std::memcpy(&v, d, 4);
    EXPECT_EQ(v, 1.0f) << off;
  }
  // One tap of 0.0 over NaN and infinities: +0.0; three taps of 0.0 with a NaN in row 0: NaN.
  const Wyq32f odd[3] = {NAN, INFINITY, -INFINITY}, zeros3[3] = {0, 0, 0};
  const Wyq32f* oneRow[1] = {odd};
  const Wyq32f negZero = -0.0f;
  Wyq32f d[3];
  ASSERT_EQ(wyqiDotProdCol_32f_L2(oneRow, &negZero, 1, d, 3), StatusOk);
  for (Wyq32f v : d) EXPECT_TRUE(v == 0.0f && !std::signbit(v));
  const Wyq32f* three[3] = {odd, r1, r1};
  ASSERT_EQ(wyqiDotProdCol_32f_L2(three, zeros3, 3, d, 1), StatusOk);
  EXPECT_TRUE(std::isnan(d[0]));
  // One tap of 1.0: a bit-for-bit copy, signalling NaN included.
  const uint64_t snan = 0x7FF0000000000001ull;
  Wyq64f row64[2];
  std::memcpy(&row64[0], &snan, 8);
  row64[1] = -2.5;
  const Wyq64f* list64[1] = {row64};
  const Wyq64f one = 1.0;
  Wyq64f d64[2];
  ASSERT_EQ(wyqiDotProdCol_64f_L2(list64, &one, 1, d64, 2), StatusOk);
  EXPECT_EQ(0, std::memcmp(d64, row64, sizeof d64));
}

TEST(ImageDotProdCol, Checks) {
  const Wyq32f r[2] = {1, 2};
  const Wyq32f* rows[3] = {r, nullptr, r};
  const Wyq32f taps[3] = {1, 2, 3};
  Wyq32f d[2] = {7, 7};
  EXPECT_EQ(wyqiDotProdCol_32f_L2(nullptr, taps, 1, d, 2), ErrNullPointer);
  EXPECT_EQ(wyqiDotProdCol_32f_L2(rows, nullptr, 1, d, 2), ErrNullPointer);
  EXPECT_EQ(wyqiDotProdCol_32f_L2(rows, taps, 1, nullptr, 2), ErrNullPointer);
  EXPECT_EQ(wyqiDotProdCol_32f_L2(rows, taps, 0, d, 0), ErrSize);
  EXPECT_EQ(wyqiDotProdCol_32f_L2(rows, taps, 0, d, 2), ErrSize);
  EXPECT_EQ(wyqiDotProdCol_32f_L2(rows, taps, 2, d, 2), ErrNullPointer);
  EXPECT_EQ(d[0], 7.0f);
  // A null pointer after the first n is not looked at.
  ASSERT_EQ(wyqiDotProdCol_32f_L2(rows, taps, 1, d, 2), StatusOk);
  EXPECT_EQ(d[1], 2.0f);
}

TEST(ImageDotProd, BuildsAgree) {
  const int w = 131, h = 3;
  const size_t n = static_cast<size_t>(w) * 4 * h;
  std::vector<Wyq32s> a(n), b(n);
  std::vector<Wyq32f> f(n), g(n);
  fillRandom(a.data(), n, 1);
  fillRandom(b.data(), n, 2);
  fillOf<Wyq32f>(reinterpret_cast<uint8_t*>(f.data()), n * 4, 3);
  fillOf<Wyq32f>(reinterpret_cast<uint8_t*>(g.data()), n * 4, 4);
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiDotProd_32s64f_C1R", 1, [&](decltype(&wyqiDotProd_32s64f_C1R) fn, Wyq64f* d) {
    return fn(a.data(), w * 16, b.data(), w * 16, {w * 4, h}, d);
  }));
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiDotProd_32f64f_C4R", 4, [&](decltype(&wyqiDotProd_32f64f_C4R) fn, Wyq64f* d) {
    return fn(f.data(), w * 16, g.data(), w * 16, {w, h}, d);
  }));
  std::vector<const Wyq32f*> rows;
  for (int k = 0; k < 7; ++k) rows.push_back(f.data() + k * w);
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiDotProdCol_32f_L2", w, [&](decltype(&wyqiDotProdCol_32f_L2) fn, Wyq32f* d) {
    return fn(rows.data(), g.data(), 7, d, w);
  }));
}

}  // namespace
