// Norms of 8u, 16s and 16u images against exact references: every entry over the region shapes (steps below
// 1 are ErrStep), the block and strip limits of the totals, the largest magnitudes and differences, zero
// references, the argument-check orders and the agreement of builds.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "norm_ref.h"
#include "support/crossbuild.h"
#include "support/image_sweep.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;
using namespace wyq::test::images;
using namespace wyq::test::norms;

namespace {

enum class N { Inf, L1, L2 };
enum class F { Norm, Diff, Rel };
// The element type, which decides the value size, the sign and, for L2, the form of the reference.
enum class E { U8, S16, U16 };

using Call = std::function<StatusCode(const uint8_t*, int, const uint8_t*, int, Size2D, double*)>;
// One entry under test. The fields drive reference(), and call adapts the typed function to byte
// pointers; these entries take no hint.
struct Case {
  std::string name;
  E e;
  int ch;
  N n;
  F f;
  Call call;
  // Bytes of one channel value, used for row lengths and offsets.
  int size() const { return e == E::U8 ? 1 : 2; }
};

// Widens to 32 bits with the sign the type calls for: the bits 0x8000 read as -32768 for S16 and
// 32768 for U16.
int32_t valueAt(E e, const uint8_t* row, size_t i) {
  switch (e) {
    case E::U8: return row[i];
    case E::S16: return elem<int16_t>(row, i);
    default: return elem<uint16_t>(row, i);
  }
}

// Per channel over columns [x0, x1) of every row: the maximum, total or total of squares of |a| (kind 0),
// |a - b| (1) or |b| (2).
struct Quantity {
  uint64_t max[4] = {};
  // Wide exact totals, so the reference rounds once, in nearest(), and not while adding.
  U128 sum[4];
};
// Collects the maximum and the sum in one integer pass, with no rounding; sum holds squares for L2
// and magnitudes otherwise. kind 0 leaves rb unread.
Quantity measure(const Case& c, const std::vector<const uint8_t*>& ra, const std::vector<const uint8_t*>& rb, int x0,
                 int x1, int kind) {
  Quantity q;
  for (size_t y = 0; y < ra.size(); ++y)
    for (int x = x0; x < x1; ++x)
      for (int k = 0; k < c.ch; ++k) {
        const size_t i = static_cast<size_t>(x) * c.ch + k;
        // 64-bit operands keep the difference from wrapping: -32768 - 32767 is -65535, which 16
        // bits cannot hold.
        const int64_t a = valueAt(c.e, ra[y], i), b = kind ? valueAt(c.e, rb[y], i) : 0;
        const uint64_t v = static_cast<uint64_t>(std::llabs(kind == 0 ? a : kind == 1 ? a - b : b));
        q.max[k] = std::max(q.max[k], v);
        // The largest square, 65535 * 65535, fits 64 bits easily.
        q.sum[k].add(c.n == N::L2 ? v * v : v);
      }
  return q;
}

// The finished norm of one image (kind 0) or of the difference (1), per channel; 8u L2 wider than 32768
// columns combines strips of 32768 by their squared roots.
void finished(const Case& c, const std::vector<const uint8_t*>& ra, const std::vector<const uint8_t*>& rb, int w,
              int kind, double* out) {
  // Columns are cut into strips over the full height: w = 32769 gives one of 32768 columns and one
  // of a single column. At exactly 32768 there is no split.
  if (c.n == N::L2 && c.e == E::U8 && w > 32768) {
    double t[4] = {};
    for (int x = 0; x < w; x += 32768) {
      const Quantity q = measure(c, ra, rb, x, std::min(w, x + 32768), kind);
      for (int k = 0; k < c.ch; ++k) {
        // Rooting and squaring again is not a no-op in double: a total of 2 comes back as slightly
        // more than 2. Adding the totals directly would miss the expected last bits.
        const double r = std::sqrt(q.sum[k].nearest());
        t[k] += r * r;
      }
    }
    for (int k = 0; k < c.ch; ++k) out[k] = std::sqrt(t[k]);
    return;
  }
  const Quantity q = measure(c, ra, rb, 0, w, kind);
  for (int k = 0; k < c.ch; ++k)
    out[k] = c.n == N::Inf ? static_cast<double>(q.max[k])
             : c.n == N::L1 ? q.sum[k].nearest()
                            : std::sqrt(q.sum[k].nearest());
}

StatusCode reference(const Case& c, const std::vector<const uint8_t*>& ra, const std::vector<const uint8_t*>& rb,
                     int w, double* out) {
  // The wanted status and values for one case; as with the entries, just the first ch results are
  // written.
  if (c.f != F::Rel) {
    finished(c, ra, rb, w, c.f == F::Norm ? 0 : 1, out);
    return StatusOk;
  }
  bool zero = false;
  // L2 on 8u and 16s with several channels divides finished norms, so 8u strips count here as
  // well. The remaining cases divide the exact totals or maxima, and C1 of 8u is therefore never
  // split for a relative norm.
  if (c.n == N::L2 && c.ch > 1 && c.e != E::U16) {
    // The quotient of the two rooted norms.
    double den[4], num[4];
    // The reference image goes in first, because kind 0 measures the first list.
    finished(c, rb, rb, w, 0, den);
    finished(c, ra, rb, w, 1, num);
    for (int k = 0; k < c.ch; ++k) zero |= relIntRef(num[k], den[k], false, &out[k]);
  } else {
    const Quantity d = measure(c, ra, rb, 0, w, 1), r = measure(c, ra, rb, 0, w, 2);
    for (int k = 0; k < c.ch; ++k) {
      const double num = c.n == N::Inf ? static_cast<double>(d.max[k]) : d.sum[k].nearest();
      const double den = c.n == N::Inf ? static_cast<double>(r.max[k]) : r.sum[k].nearest();
      // The flag marks squares that have not been rooted. |= keeps evaluating after the first
      // zero, so each channel gets its value.
      zero |= relIntRef(num, den, c.n == N::L2, &out[k]);
    }
  }
  return zero ? WarnDivByZero : StatusOk;
}

// The adapter accepts a second image and drops it, so single norms share the Call type. t builds
// both the function name and the Wyq pixel type.
#define WYQ_T_NORM1(t, T, n, L, CH)                                                                  \
  Case{"wyqiNorm_" #n "_" #t "_" #L "R", T, CH, N::n, F::Norm,                                      \
       [](const uint8_t* a, int as, const uint8_t*, int, Size2D r, double* v) {                      \
         return wyqiNorm_##n##_##t##_##L##R(reinterpret_cast<const Wyq##t*>(a), as, r, v);           \
       }}
// Serves Diff and Rel alike, since their signatures agree: kind goes into the name and fm picks
// the enumerator of F.
#define WYQ_T_NORM2(kind, fm, t, T, n, L, CH)                                                        \
  Case{"wyqi" #kind "_" #n "_" #t "_" #L "R", T, CH, N::n, F::fm,                                   \
       [](const uint8_t* a, int as, const uint8_t* b, int bs, Size2D r, double* v) {                 \
         return wyqi##kind##_##n##_##t##_##L##R(reinterpret_cast<const Wyq##t*>(a), as,              \
                                                reinterpret_cast<const Wyq##t*>(b), bs, r, v);       \
       }}
#define WYQ_T_NORM_L(t, T, n, L, CH) \
  WYQ_T_NORM1(t, T, n, L, CH), WYQ_T_NORM2(NormDiff, Diff, t, T, n, L, CH), WYQ_T_NORM2(NormRel, Rel, t, T, n, L, CH)
#define WYQ_T_NORM_N(t, T, n) WYQ_T_NORM_L(t, T, n, C1, 1), WYQ_T_NORM_L(t, T, n, C3, 3), WYQ_T_NORM_L(t, T, n, C4, 4)
// 27 cases for a type: three norms, three layouts and three forms. cases() holds 81.
#define WYQ_T_NORM_T(t, T) WYQ_T_NORM_N(t, T, Inf), WYQ_T_NORM_N(t, T, L1), WYQ_T_NORM_N(t, T, L2)

const std::vector<Case>& cases() {
  static const std::vector<Case> v = {WYQ_T_NORM_T(8u, E::U8), WYQ_T_NORM_T(16s, E::S16), WYQ_T_NORM_T(16u, E::U16)};
  return v;
}

// An image pair of w x h pixels, packed rows, filled by fa and fb (element index -> value bits).
struct Pair {
  // ra and rb point into a and b, so the buffers must not be resized after construction, and a
  // copied Pair would still point into the original's buffers.
  std::vector<uint8_t> a, b;
  std::vector<const uint8_t*> ra, rb;
  int step;
  Pair(const Case& c, int w, int h, const std::function<int32_t(size_t)>& fa, const std::function<int32_t(size_t)>& fb) {
    step = w * c.ch * c.size();
    a.resize(static_cast<size_t>(step) * h);
    b.resize(a.size());
    const size_t n = a.size() / c.size();
    for (size_t i = 0; i < n; ++i) {
      const int32_t va = fa(i), vb = fb(i);
      // Copies the low bytes of the 32-bit value, which on a little-endian machine are its low
      // bits: -32768 is stored as 0x8000 and 65535 as 0xFFFF.
      std::memcpy(&a[i * c.size()], &va, c.size());
      std::memcpy(&b[i * c.size()], &vb, c.size());
    }
    for (int y = 0; y < h; ++y) ra.push_back(&a[static_cast<size_t>(y) * step]), rb.push_back(&b[static_cast<size_t>(y) * step]);
  }
};

// Calls the entry and the reference on the same pixels and compares status and all four doubles,
// so the -1 entries past the channels must be left in place.
void expectCase(const Case& c, const Pair& p, int w, int h) {
  double got[4] = {-1, -1, -1, -1}, want[4] = {-1, -1, -1, -1};
  const StatusCode st = c.call(p.a.data(), p.step, p.b.data(), p.step, {w, h}, got);
  const StatusCode ws = reference(c, p.ra, p.rb, w, want);
  EXPECT_EQ(st, ws) << c.name << " " << w << "x" << h;
  EXPECT_TRUE(sameBits(got, want, 4)) << c.name << " " << w << "x" << h << ": " << show(got, c.ch) << " vs "
                                      << show(want, c.ch);
}

TEST(ImageNormInt, EveryShape) {
  const auto shapes = regionShapes();
  for (size_t ci = 0; ci < cases().size(); ++ci) {
    const Case& c = cases()[ci];
    SCOPED_TRACE(c.name);
    for (size_t si = 0; si < shapes.size(); ++si) {
      const Shape& s = shapes[si];
      const size_t rowBytes = static_cast<size_t>(s.width) * c.ch * c.size();
      SourceImage a(rowBytes, s.height, s.src, s.srcPlace, 7 * si + ci);
      SourceImage b(rowBytes, s.height, s.dst, atOffset(s.dstOffset), 7 * si + ci + 3);
      // Every fifth shape makes a channel of the second image zero, so that relative norms meet it.
      if (si % 5 == 1 && s.dst != Steps::Zero)
        for (int y = 0; y < s.height; ++y)
          for (int x = 0; x < s.width; ++x) std::memset(b.row(y) + (static_cast<size_t>(x) * c.ch + si % c.ch) * c.size(), 0, c.size());
      double got[4] = {-1, -1, -1, -1}, want[4] = {-1, -1, -1, -1};
      const StatusCode st = c.call(a.origin(), a.step(), b.origin(), b.step(), {s.width, s.height}, got);
      // The second step counts for Diff and Rel alone, since the Norm adapters never pass it on.
      const bool badStep = a.step() < 1 || (c.f != F::Norm && b.step() < 1);
      if (badStep) {
        ASSERT_EQ(st, ErrStep) << s;
        // want still holds -1 here, so this checks that a rejected call writes nothing.
        ASSERT_TRUE(sameBits(got, want, 4));
        continue;
      }
      std::vector<const uint8_t*> ra, rb;
      for (int y = 0; y < s.height; ++y) ra.push_back(a.row(y)), rb.push_back(b.row(y));
      const StatusCode ws = reference(c, ra, rb, s.width, want);
      ASSERT_EQ(st, ws) << s;
      ASSERT_TRUE(sameBits(got, want, 4)) << s << ": " << show(got, c.ch) << " vs " << show(want, c.ch);
      // The source must not be modified by a norm.
      ASSERT_TRUE(a.unchanged());
    }
  }
}

// An unknown name records a failure and returns an empty static Case, so the reference stays
// valid; calling its empty call throws.
const Case& byName(const std::string& n) {
  for (const Case& c : cases())
    if (c.name == n) return c;
  static Case none;
  ADD_FAILURE() << n;
  return none;
}

// Largest values at the block and strip limits of the totals.
TEST(ImageNormInt, LimitsOfTheTotals) {
  // Makes a fill function that gives the same value at each element index.
  auto full = [](int32_t v) { return [v](size_t) { return v; }; };
  struct Lim {
    const char* prefix;  // every case whose name starts so
    int w, h;
    int32_t a, b;
  } const limits[] = {
      {"_L2_8u_C1R", 6605, 5, 255, 0},     // 33025 pixels, 65025 * 33025 < 2^31
      {"_L2_8u_C1R", 182, 182, 255, 1},    // one pixel more than a block of 181 rows
      {"_L2_8u_", 32768, 2, 255, 0},       // the kernel once
      {"_L2_8u_", 32769, 2, 255, 3},       // a strip of 32768 and one of 1
      {"_L2_8u_C1R", 65537, 1, 200, 7},    // two strips and one column
      {"_L1_16u_", 65536, 2, 65535, 0},    // one block of 2^32 - 65536
      {"_L1_16u_", 131073, 1, 65535, 0},   // two blocks and one pixel
      {"_L1_16u_C1R", 40000, 1, 65535, 0}, // a piece above 2^31 counts in full
      {"_16s_", 37, 3, -32768, 32767},     // magnitude 32768, difference 65535
      {"_16s_", 37, 3, 32767, -32768},
      {"_L1_16s_C4R", 131072, 1, -32768, 0},  // 2^32 per channel, beyond a 32-bit lane
      {"_L2_16u_", 1024, 64, 65535, 0},
      {"_Inf_8u_", 33, 2, 255, 0},
  };
  for (const Lim& l : limits)
    for (const Case& c : cases()) {
      // The text may match anywhere in the name. "_L2_8u_C1R" thus selects the single, difference
      // and relative entries, and "_16s_" all 27 cases of that type.
      if (c.name.find(l.prefix) == std::string::npos) continue;
      SCOPED_TRACE(c.name + " " + std::to_string(l.w) + "x" + std::to_string(l.h));
      Pair p(c, l.w, l.h, full(l.a), full(l.b));
      expectCase(c, p, l.w, l.h);
    }
  // The documented values themselves.
  {
    const Case& c = byName("wyqiNorm_L2_8u_C1R");
    Pair p(c, 6605, 5, full(255), full(0));
    double v = 0;
    ASSERT_EQ(c.call(p.a.data(), p.step, p.b.data(), p.step, {6605, 5}, &v), StatusOk);
    // 65025 * 33025 = 2147450625 is exact in double, so just the root rounds.
    EXPECT_EQ(v, std::sqrt(65025.0 * 33025.0));
  }
  {
    const Case& c = byName("wyqiNormDiff_L1_16u_C1R");
    Pair p(c, 65536, 1, full(65535), full(0));
    double v = 0;
    ASSERT_EQ(c.call(p.a.data(), p.step, p.b.data(), p.step, {65536, 1}, &v), StatusOk);
    // 65536 * 65535, which is 65536 short of 2^32.
    EXPECT_EQ(v, 4294901760.0);
  }
  {
    const Case& c = byName("wyqiNorm_L1_16s_C4R");
    Pair p(c, 131071, 1, full(-32768), full(0));
    double v[4];
    // A single norm needs no second image, so null and step 0 are passed; the adapter ignores
    // them.
    ASSERT_EQ(c.call(p.a.data(), p.step, nullptr, 0, {131071, 1}, v), StatusOk);
    // 131071 * 32768, one pixel short of 2^32 in each channel.
    for (double x : v) EXPECT_EQ(x, 4294934528.0);
  }
  {
    // The magnitude 32768 does not fit a signed 16-bit value, so an absolute value taken in 16
    // bits would stay negative. Its square is 2^30, with the root 32768.
    const Wyq16s m = -32768;
    double v = 0;
    ASSERT_EQ(wyqiNorm_Inf_16s_C1R(&m, 2, {1, 1}, &v), StatusOk);
    EXPECT_EQ(v, 32768.0);
    ASSERT_EQ(wyqiNorm_L2_16s_C1R(&m, 2, {1, 1}, &v), StatusOk);
    EXPECT_EQ(v, 32768.0);
    const Wyq16s px[4] = {-32768, 0, 5, 32767}, qx[4] = {32767, 0, 5, -32768};
    double d[4];
    ASSERT_EQ(wyqiNormDiff_Inf_16s_C4R(px, 8, qx, 8, {1, 1}, d), StatusOk);
    // 32767 + 32768, the largest difference the type allows, met with either sign in channels 0
    // and 3.
    EXPECT_EQ(d[0], 65535.0);
    EXPECT_EQ(d[1], 0.0);
    EXPECT_EQ(d[3], 65535.0);
  }
}

// A zero reference: +inf where the difference is not zero, the NaN 0xFFF8000000000000 where it is, and
// WarnDivByZero; the other channels keep their quotients.
TEST(ImageNormInt, ZeroReference) {
  const Wyq8u a[8] = {3, 0, 9, 1, 4, 0, 0, 2}, z[8] = {0, 0, 1, 0, 0, 0, 0, 0};
  double v[4];
  // Channel by channel: differences 3 + 4 = 7 over 0, 0 over 0, |9 - 1| + 0 = 8 over 1, and 1 + 2
  // = 3 over 0. The third keeps its quotient although its neighbours raise the warning.
  ASSERT_EQ(wyqiNormRel_L1_8u_C4R(a, 8, z, 8, {2, 1}, v), WarnDivByZero);
  EXPECT_EQ(bits(v[0]), bits(inf64()));
  EXPECT_EQ(bits(v[1]), 0xFFF8000000000000ull);
  EXPECT_EQ(v[2], 8.0);
  EXPECT_EQ(bits(v[3]), bits(inf64()));
  // The same zero image on both sides gives 0 over 0 and thus the NaN, compared by bits because
  // NaN equals nothing.
  ASSERT_EQ(wyqiNormRel_Inf_16u_C1R(reinterpret_cast<const Wyq16u*>(z), 2, reinterpret_cast<const Wyq16u*>(z), 2,
                                    {1, 1}, v),
            WarnDivByZero);
  EXPECT_EQ(bits(v[0]), 0xFFF8000000000000ull);
  ASSERT_EQ(wyqiNormRel_L2_16s_C3R(reinterpret_cast<const Wyq16s*>(a), 6, reinterpret_cast<const Wyq16s*>(z), 6,
                                   {1, 1}, v),
            WarnDivByZero);
  EXPECT_EQ(bits(v[0]), bits(inf64()));
}

// Check orders: null pointers, then size, then steps; 16u steps before the size; wyqiNorm_L1_16u_* the
// step before anything, then the sum's checks.
TEST(ImageNormInt, CheckOrder) {
  const Wyq8u a8[4] = {};
  const Wyq16u a16[4] = {};
  // Sentinels: none of the failing calls below may write a result.
  double v[4] = {7, 7, 7, 7};
  EXPECT_EQ(wyqiNorm_L1_8u_C1R(nullptr, 0, {0, 0}, v), ErrNullPointer);
  EXPECT_EQ(wyqiNorm_L1_8u_C1R(a8, 1, {1, 1}, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiNormDiff_L2_8u_C1R(a8, 1, nullptr, 1, {1, 1}, v), ErrNullPointer);
  // Width 0 and step 0 together: for 8u the size is reported first.
  EXPECT_EQ(wyqiNorm_Inf_8u_C3R(a8, 0, {0, 1}, v), ErrSize);
  EXPECT_EQ(wyqiNormRel_L1_16s_C1R(reinterpret_cast<const Wyq16s*>(a16), 2, reinterpret_cast<const Wyq16s*>(a16), 0, {1, 1}, v), ErrStep);
  EXPECT_EQ(wyqiNormDiff_Inf_16s_C4R(reinterpret_cast<const Wyq16s*>(a16), -8, reinterpret_cast<const Wyq16s*>(a16), 8, {1, 1}, v), ErrStep);
  // The same two mistakes on 16u give the step error instead.
  EXPECT_EQ(wyqiNorm_Inf_16u_C1R(a16, 0, {0, 0}, v), ErrStep);
  EXPECT_EQ(wyqiNormDiff_L2_16u_C3R(a16, 6, a16, 0, {1, 0}, v), ErrStep);
  // For this 16u entry a null pointer still goes before the bad step and the empty size.
  EXPECT_EQ(wyqiNormRel_L1_16u_C4R(nullptr, 0, a16, 0, {0, 0}, v), ErrNullPointer);
  EXPECT_EQ(wyqiNorm_L2_16u_C1R(a16, 2, {1, 0}, v), ErrSize);
  // wyqiNorm_L1_16u_* reports the step even when the image is null; with a usable step, as in the
  // next call, the null pointer is found.
  EXPECT_EQ(wyqiNorm_L1_16u_C1R(nullptr, 0, {1, 1}, v), ErrStep);
  EXPECT_EQ(wyqiNorm_L1_16u_C3R(nullptr, 6, {1, 1}, v), ErrNullPointer);
  // A null result is reported before the empty size; with a valid result pointer the next call
  // reaches the size check.
  EXPECT_EQ(wyqiNorm_L1_16u_C4R(a16, 8, {0, 1}, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiNorm_L1_16u_C4R(a16, 8, {0, 1}, v), ErrSize);
  for (double x : v) EXPECT_EQ(x, 7.0);
}

TEST(ImageNormInt, BuildsAgree) {
  const int w = 75, h = 3;
  // The 900 values of 16 bits cover the largest call, and the 8u and 16u calls read the same
  // random bytes as their own types.
  std::vector<Wyq16s> a(static_cast<size_t>(w) * 4 * h), b(a.size());
  fillRandom(a.data(), a.size(), 5);
  fillRandom(b.data(), b.size(), 6);
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiNormRel_L2_16s_C3R", 3,
                          [&](decltype(&wyqiNormRel_L2_16s_C3R) f, double* out) {
                            return f(a.data(), w * 6, b.data(), w * 6, {w, h}, out);
                          }));
  // A step of 300 bytes for 75 pixels of four bytes, so this call uses half of the buffer.
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiNorm_L2_8u_C4R", 4, [&](decltype(&wyqiNorm_L2_8u_C4R) f, double* out) {
    return f(reinterpret_cast<const Wyq8u*>(a.data()), w * 4, {w, h}, out);
  }));
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiNormRel_L1_16u_C1R", 1, [&](decltype(&wyqiNormRel_L1_16u_C1R) f, double* out) {
    return f(reinterpret_cast<const Wyq16u*>(a.data()), w * 2, reinterpret_cast<const Wyq16u*>(b.data()), w * 2, {w, h}, out);
  }));
}

}  // namespace
