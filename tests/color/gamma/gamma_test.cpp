// Gamma correction: the 8u tables against the curve's rule exhaustively, the 16u tables against the rule
// plus its listed exceptions (entries within 0.002 of a half-integer holding the other neighbour), the
// worked values; every 32f form against a reference of its own variant (t in single or double precision,
// the power from a double-precision pow, compared within the powers' accuracy; the linear segment exact);
// in place equal to out of place; AC4 alpha untouched; rows of 128 and 129 pixels; the 8u and 16u rows at
// every length and offset against a guard page; the checks and their order; the agreement of the builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <set>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqcolor.h"

using namespace wyq::test;

namespace {

long double ruleValue(long double x, long double M, bool forward) {
  const long double t = x / M;
  if (forward) return t < 0.018L ? 4.5L * x : M * (1.099L * std::pow(t, 0.45L) - 0.099L);
  return t < 0.0812L ? x / 4.5L : M * std::pow((t + 0.099L) / 1.099L, 1.0L / 0.45L);
}
long double nearestEven(long double v) {
  const long double f = std::floor(v), r = v - f;
  if (r > 0.5L) return f + 1;
  if (r < 0.5L) return f;
  return std::fmod(f, 2.0L) == 0 ? f : f + 1;
}

// One table through the C3R form: entry x at every x.
template <class T, class Fn>
std::vector<T> tableThrough(Fn fn, int count) {
  std::vector<T> in(size_t(count) + 2), out(in.size());
  for (int i = 0; i < count; ++i) in[i] = T(i);
  const int px = (count + 2) / 3;
  EXPECT_EQ(fn(in.data(), int32_t(in.size() * sizeof(T)), out.data(), int32_t(out.size() * sizeof(T)), Size2D{px, 1}),
            StatusOk);
  out.resize(size_t(count));
  return out;
}

TEST(Gamma, EightBitTablesFollowTheRule) {
  const auto fwd = tableThrough<Wyq8u>(wyqiGammaFwd_8u_C3R, 256), inv = tableThrough<Wyq8u>(wyqiGammaInv_8u_C3R, 256);
  for (int x = 0; x < 256; ++x) {
    EXPECT_EQ(fwd[x], nearestEven(ruleValue(x, 255, true))) << x;
    EXPECT_EQ(inv[x], nearestEven(ruleValue(x, 255, false))) << x;
  }
  const int head[8] = {0, 4, 9, 14, 18, 23, 27, 30};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(fwd[i], head[i]);
  EXPECT_EQ(fwd[254], 255);
  EXPECT_EQ(inv[20], 4);
  EXPECT_EQ(inv[21], 5);
}

TEST(Gamma, SixteenBitTablesFollowTheRuleAndItsExceptions) {
  const std::set<int> fwdUp = {4082,  8373,  10107, 12477, 14350, 17474, 17901, 19021, 19177, 22041, 22333, 22912, 23992,
                               24230, 25329, 27287, 27653, 28590, 28950, 29074, 30182, 31224, 31329, 31418, 31591, 34280,
                               34729, 35397, 35944, 37738, 39709, 39992, 40667, 40695, 41849, 42023, 42490, 42541, 43146,
                               43191, 45398, 46245, 47337, 49179, 49525, 49636, 50947, 51505, 54072, 55660, 56443, 57052,
                               57371, 58387, 59122, 59386, 60433, 61295, 61412, 61752, 62506, 63269, 63396, 64101};
  const std::set<int> fwdDown = {7069,  9978,  12631, 17811, 18629, 19403, 19432, 19542, 20603, 21001, 21585,
                                 23574, 23731, 23942, 24626, 26021, 28160, 29293, 29773, 31861, 32079, 32760,
                                 33488, 33830, 35780, 36418, 39282, 39815, 40256, 41240, 41898, 42699, 44212,
                                 44522, 44935, 45628, 48219, 49236, 50903, 52956, 53972, 56177, 56762, 57418,
                                 57497, 57908, 60404, 60613, 60644, 62095, 62319, 62717, 64103, 64379, 64941};
  const std::set<int> invUp = {12009, 24057, 26755, 27752, 33809, 35549, 41479, 41505, 41735, 43200, 44608, 47499,
                               48273, 48974, 50747, 51400, 51928, 52873, 53088, 54361, 55639, 56317, 58506, 58571,
                               58684, 58877, 59596, 59777, 60172, 60197, 60508, 62602, 63622, 64001, 64588, 65196};
  const std::set<int> invDown = {39136, 40325, 46241, 46309, 48942, 50357, 51567, 51684, 53862,
                                 54157, 55477, 56362, 57459, 60055, 61515, 62002, 63138, 63795};
  const auto fwd = tableThrough<Wyq16u>(wyqiGammaFwd_16u_C3R, 65536);
  const auto inv = tableThrough<Wyq16u>(wyqiGammaInv_16u_C3R, 65536);
  for (int x = 0; x < 65536; ++x) {
    const long double f = nearestEven(ruleValue(x, 65535, true)), i = nearestEven(ruleValue(x, 65535, false));
    ASSERT_EQ(fwd[x], f + (fwdUp.count(x) ? 1 : 0) - (fwdDown.count(x) ? 1 : 0)) << x;
    ASSERT_EQ(inv[x], i + (invUp.count(x) ? 1 : 0) - (invDown.count(x) ? 1 : 0)) << x;
  }
  EXPECT_EQ(fwd[1179], 5306);
  EXPECT_EQ(fwd[1180], 5326);
  EXPECT_EQ(inv[5321], 1182);
  EXPECT_EQ(inv[5322], 1179);
  EXPECT_EQ(fwd[65535], 65535);
  EXPECT_EQ(inv[65535], 65535);
}

// Every integer layout maps through the same table: AC4 with alpha kept (in place too), the planes.
TEST(Gamma, IntegerLayoutsAgree) {
  const int w = 129, h = 3;
  std::vector<Wyq16u> src(size_t(w) * 4 * h);
  fillRandom<Wyq16u>(src.data(), src.size(), 5);
  struct Form {
    decltype(&wyqiGammaFwd_16u_C3R) c3r, ac4r;
    decltype(&wyqiGammaFwd_16u_C3IR) c3ir, ac4ir;
    decltype(&wyqiGammaFwd_16u_P3R) p3r;
    decltype(&wyqiGammaFwd_16u_IP3R) ip3r;
  } forms[] = {{wyqiGammaFwd_16u_C3R, wyqiGammaFwd_16u_AC4R, wyqiGammaFwd_16u_C3IR, wyqiGammaFwd_16u_AC4IR,
                wyqiGammaFwd_16u_P3R, wyqiGammaFwd_16u_IP3R},
               {wyqiGammaInv_16u_C3R, wyqiGammaInv_16u_AC4R, wyqiGammaInv_16u_C3IR, wyqiGammaInv_16u_AC4IR,
                wyqiGammaInv_16u_P3R, wyqiGammaInv_16u_IP3R}};
  for (const Form& f : forms) {
    const auto table = tableThrough<Wyq16u>(f.c3r, 65536);
    const int step = w * 8 + 6;  // an odd element count per row: rows at any byte step
    std::vector<uint8_t> s(size_t(step) * h), d(s.size(), 0xEE), ip(s.size());
    for (int y = 0; y < h; ++y) std::memcpy(&s[size_t(y) * step], &src[size_t(y) * w * 4], size_t(w) * 8);
    ASSERT_EQ(f.ac4r(reinterpret_cast<Wyq16u*>(s.data()), step, reinterpret_cast<Wyq16u*>(d.data()), step, {w, h}), StatusOk);
    ip = s;
    ASSERT_EQ(f.ac4ir(reinterpret_cast<Wyq16u*>(ip.data()), step, {w, h}), StatusOk);
    for (int y = 0; y < h; ++y)
      for (int i = 0; i < w * 4; ++i) {
        Wyq16u a, b, c;
        std::memcpy(&a, &s[size_t(y) * step + 2 * i], 2);
        std::memcpy(&b, &d[size_t(y) * step + 2 * i], 2);
        std::memcpy(&c, &ip[size_t(y) * step + 2 * i], 2);
        ASSERT_EQ(b, i % 4 == 3 ? 0xEEEE : table[a]) << y << " " << i;
        ASSERT_EQ(c, i % 4 == 3 ? a : table[a]) << y << " " << i;
      }
    // Planes: each plane alike, in place equal.
    std::vector<Wyq16u> p[3], q[3];
    for (int k = 0; k < 3; ++k) {
      p[k].assign(src.begin() + k * w * h, src.begin() + (k + 1) * w * h);
      q[k].assign(p[k].size(), 0);
    }
    const Wyq16u* ps[3] = {p[0].data(), p[1].data(), p[2].data()};
    Wyq16u* qs[3] = {q[0].data(), q[1].data(), q[2].data()};
    ASSERT_EQ(f.p3r(ps, w * 2, qs, w * 2, {w, h}), StatusOk);
    Wyq16u* pm[3] = {p[0].data(), p[1].data(), p[2].data()};
    ASSERT_EQ(f.ip3r(pm, w * 2, {w, h}), StatusOk);
    for (int k = 0; k < 3; ++k)
      for (int i = 0; i < w * h; ++i) {
        ASSERT_EQ(q[k][i], table[src[size_t(k) * w * h + i]]);
        ASSERT_EQ(p[k][i], q[k][i]);
      }
  }
}

// Rows of consecutive values (C3 and P3) run a register at a time with a value-by-value tail, the 8u rows of
// the builds without byte inserts a word of eight at a time: every row length up to three 32-byte registers
// of values and one more, every start offset in 32 bytes (16u: every even one) after a guard page and
// flush against one after the end, two rows at an odd step, out of place and in place, each value its
// table entry (the table taken one pixel at a time, below a register and a word).
template <class T, class Form>
void rowsAtEveryLengthAndOffset(const Form (&forms)[2]) {
  constexpr int kE = int(sizeof(T)), kCount = kE == 1 ? 256 : 65536;
  GuardedArena sa(1024), da(1024);
  for (const Form& f : forms) {
    std::vector<T> table(kCount);
    for (int x = 0; x < kCount; ++x) {
      const T in[3] = {T(x), T(x), T(x)};
      T out[3] = {};
      ASSERT_EQ(f.c3r(in, 3 * kE, out, 3 * kE, {1, 1}), StatusOk);
      table[x] = out[0];
    }
    for (int planar = 0; planar < 2; ++planar)
      for (int px = 1; (planar ? px : 3 * px) <= 3 * 32 / kE + 3; ++px)
        for (int off = 0; off <= 32; off += kE) {
          // off 32: flush against the guard after the end; else the guard before, the rows off bytes in.
          const Guard side = off == 32 ? Guard::After : Guard::Before;
          const int at = off == 32 ? 0 : off / kE, n = planar ? px : 3 * px, step = n + 5, h = 2;
          const size_t count = size_t(at) + step + n;
          std::vector<T> in(count);
          fillRandom<T>(in.data(), in.size(), uint32_t(px * 64 + off));
          guardNote("%d-byte values, planar %d px %d off %d", kE, planar, px, off);
          T* s = sa.place(in.data(), in.size(), side) + at;
          T* d = da.room<T>(count, side) + at;
          std::fill(d - at, d - at + count, T(0xEE));
          std::vector<T> other(size_t(step) * h, 7), otherOut(other.size());
          const T* sp[3] = {s, other.data(), other.data()};
          T* dp[3] = {d, otherOut.data(), otherOut.data()};
          if (planar) ASSERT_EQ(f.p3r(sp, step * kE, dp, step * kE, {px, h}), StatusOk);
          else ASSERT_EQ(f.c3r(s, step * kE, d, step * kE, {px, h}), StatusOk);
          for (int y = 0; y < h; ++y)
            for (int i = 0; i < step && y * step + i < step + n; ++i) {
              const size_t k = size_t(at) + y * step + i;
              ASSERT_EQ(d[k - at], i < n ? table[in[k]] : T(0xEE)) << planar << " " << px << " " << off << " " << y << " " << i;
            }
          // In place over the source.
          T* ip[3] = {s, otherOut.data(), otherOut.data()};
          if (planar) ASSERT_EQ(f.ip3r(ip, step * kE, {px, h}), StatusOk);
          else ASSERT_EQ(f.c3ir(s, step * kE, {px, h}), StatusOk);
          for (int y = 0; y < h; ++y)
            for (int i = 0; i < step && y * step + i < step + n; ++i) {
              const size_t k = size_t(at) + y * step + i;
              ASSERT_EQ(s[k - at], i < n ? table[in[k]] : in[k]) << planar << " " << px << " " << off << " " << y << " " << i;
            }
        }
  }
}

#define WYQ_T_GAMMA_FORMS(TY)                                                                                   \
  {wyqiGammaFwd_##TY##_C3R, wyqiGammaFwd_##TY##_C3IR, wyqiGammaFwd_##TY##_P3R, wyqiGammaFwd_##TY##_IP3R},       \
  {                                                                                                           \
    wyqiGammaInv_##TY##_C3R, wyqiGammaInv_##TY##_C3IR, wyqiGammaInv_##TY##_P3R, wyqiGammaInv_##TY##_IP3R       \
  }
template <class T>
struct GammaForm {
  StatusCode (*c3r)(const T*, int32_t, T*, int32_t, Size2D);
  StatusCode (*c3ir)(T*, int32_t, Size2D);
  StatusCode (*p3r)(const T* const[3], int32_t, T* const[3], int32_t, Size2D);
  StatusCode (*ip3r)(T* const[3], int32_t, Size2D);
};

TEST(Gamma, IntegerRowsAtEveryLengthAndOffset) {
  const GammaForm<Wyq8u> bytes[2] = {WYQ_T_GAMMA_FORMS(8u)};
  rowsAtEveryLengthAndOffset<Wyq8u>(bytes);
  const GammaForm<Wyq16u> words[2] = {WYQ_T_GAMMA_FORMS(16u)};
  rowsAtEveryLengthAndOffset<Wyq16u>(words);
}

// ---- 32f ---------------------------------------------------------------------------------------------------

enum class TPrec { Single, Double, DoubleTest };

// The reference of one form: the power from double-precision pow of the form's base (the library's powers
// are within an ulp or two of it), everything else in the form's own precision and order.
struct Ref32f {
  bool forward;
  TPrec prec;
  bool rowPass;
  float operator()(float x, float lo, float hi, bool& onPower) const {
    const float range = hi - lo;
    const bool zero = rowPass && lo == 0.0f;
    const float d = zero ? x : x - lo;
    float base;
    bool lin;
    if (forward) {
      if (prec == TPrec::Single) base = d * (1.0f / range), lin = base < 0.018f;
      else if (prec == TPrec::Double) base = float(double(d) * (1.0 / double(range))), lin = base < 0.018f;
      else {
        const double t = double(d) * (1.0 / double(range));
        base = float(t), lin = t < double(0.018f);
      }
    } else if (prec == TPrec::Single) {
      const float t = d * (1.0f / range);
      base = (t + 0.099f) * 0.9099181f, lin = t < 0.0812f;
    } else {
      const double t = double(d) * (1.0 / double(range));
      base = float((t + double(0.099f)) * double(0.9099181f)), lin = t < double(0.0812f);
    }
    onPower = !lin;
    float r;
    if (lin) r = forward ? d * 4.5f : d * 0.22222222f;
    else {
      const float p = float(std::pow(double(base), forward ? double(0.45f) : double(2.2222223f)));
      r = forward ? ((p * 1.099f) - 0.099f) * range : p * range;
    }
    return zero ? r : r + lo;
  }
};

using F32C3 = decltype(&wyqiGammaFwd_32f_C3R);
using F32C3I = decltype(&wyqiGammaFwd_32f_C3IR);
using F32P3 = decltype(&wyqiGammaFwd_32f_P3R);
using F32IP3 = decltype(&wyqiGammaFwd_32f_IP3R);

struct Forms32f {
  const char* name;
  F32C3 c3r, ac4r;
  F32C3I c3ir, ac4ir;
  F32P3 p3r;
  F32IP3 ip3r;
  Ref32f c3, ac4, ac4i, p3;
};
const Forms32f kForms32f[] = {
    {"Fwd", wyqiGammaFwd_32f_C3R, wyqiGammaFwd_32f_AC4R, wyqiGammaFwd_32f_C3IR, wyqiGammaFwd_32f_AC4IR,
     wyqiGammaFwd_32f_P3R, wyqiGammaFwd_32f_IP3R, {true, TPrec::Single, false}, {true, TPrec::Single, false},
     {true, TPrec::DoubleTest, false}, {true, TPrec::Double, false}},
    {"Inv", wyqiGammaInv_32f_C3R, wyqiGammaInv_32f_AC4R, wyqiGammaInv_32f_C3IR, wyqiGammaInv_32f_AC4IR,
     wyqiGammaInv_32f_P3R, wyqiGammaInv_32f_IP3R, {false, TPrec::Single, true}, {false, TPrec::DoubleTest, false},
     {false, TPrec::DoubleTest, false}, {false, TPrec::DoubleTest, true}},
};

// Results on the power segment within a few units of the result's last place plus the rounding the
// range multiplication spreads; the linear segment, infinities and NaN exactly (NaN as any NaN).
void expectClose(float got, float want, bool onPower, float range, const char* what, int i) {
  if (!onPower || !std::isfinite(want)) {
    if (std::isnan(want)) EXPECT_TRUE(std::isnan(got)) << what << " " << i;
    else EXPECT_EQ(got, want) << what << " " << i;
    return;
  }
  const float tol = 4.0f * std::numeric_limits<float>::epsilon() * (std::fabs(want) + std::fabs(range));
  EXPECT_NEAR(got, want, tol) << what << " " << i;
}

TEST(Gamma, FloatFormsAgainstTheirVariants) {
  const int w = 129, h = 2, n = w * 4 * h;
  const float ranges[][2] = {{0.0f, 1.0f}, {0.0f, 255.0f}, {10.0f, 20.0f}, {-3.0f, 2.5f}};
  for (const Forms32f& f : kForms32f)
    for (const auto& rg : ranges) {
      const float lo = rg[0], hi = rg[1];
      std::vector<float> src(n);
      fillUniform<float>(src.data(), src.size(), 11, lo - 0.1f * (hi - lo), hi + 0.1f * (hi - lo));
      for (int i = 0; i < 12; ++i) src[i * 7] = lo + (hi - lo) * (i % 2 ? 0.018f : 0.0812f) * (1.0f + (i - 6) * 1e-6f);
      src[5] = lo, src[6] = hi, src[9] = std::numeric_limits<float>::quiet_NaN();
      // C3 over the first 3w values of each row, AC4 over the whole pixels, planes over w values each.
      std::vector<float> d(n, 7.0f), ip = src;
      ASSERT_EQ(f.ac4r(src.data(), w * 16, d.data(), w * 16, {w, h}, lo, hi), StatusOk);
      ASSERT_EQ(f.ac4ir(ip.data(), w * 16, {w, h}, lo, hi), StatusOk);
      for (int i = 0; i < n; ++i) {
        bool pw;
        if (i % 4 == 3) {
          EXPECT_EQ(d[i], 7.0f);
          EXPECT_EQ(ip[i], src[i]);
          continue;
        }
        const float a = f.ac4(src[i], lo, hi, pw);
        expectClose(d[i], a, pw, hi - lo, "AC4R", i);
        const float ai = f.ac4i(src[i], lo, hi, pw);
        expectClose(ip[i], ai, pw, hi - lo, "AC4IR", i);
      }
      std::vector<float> c(size_t(w) * 3 * h), ci(src.begin(), src.begin() + w * 3 * h);
      ASSERT_EQ(f.c3r(src.data(), w * 12, c.data(), w * 12, {w, h}, lo, hi), StatusOk);
      ASSERT_EQ(f.c3ir(ci.data(), w * 12, {w, h}, lo, hi), StatusOk);
      for (int i = 0; i < w * 3 * h; ++i) {
        bool pw;
        const float want = f.c3(src[i], lo, hi, pw);
        expectClose(c[i], want, pw, hi - lo, "C3R", i);
        ASSERT_EQ(std::memcmp(&c[i], &ci[i], 4), 0) << "in place " << i;
      }
      std::vector<float> pl[3], pq[3];
      for (int k = 0; k < 3; ++k) pl[k].assign(src.begin() + k * w * h, src.begin() + (k + 1) * w * h), pq[k].resize(w * h);
      const float* ps[3] = {pl[0].data(), pl[1].data(), pl[2].data()};
      float* qs[3] = {pq[0].data(), pq[1].data(), pq[2].data()};
      ASSERT_EQ(f.p3r(ps, w * 4, qs, w * 4, {w, h}, lo, hi), StatusOk);
      float* pm[3] = {pl[0].data(), pl[1].data(), pl[2].data()};
      ASSERT_EQ(f.ip3r(pm, w * 4, {w, h}, lo, hi), StatusOk);
      for (int k = 0; k < 3; ++k)
        for (int i = 0; i < w * h; ++i) {
          bool pw;
          const float want = f.p3(src[size_t(k) * w * h + i], lo, hi, pw);
          expectClose(pq[k][i], want, pw, hi - lo, "P3R", i);
          ASSERT_EQ(std::memcmp(&pq[k][i], &pl[k][i], 4), 0) << "in place " << i;
        }
      // A row of 129 pixels equals the same pixels cut at 128 (blocks of 384 values).
      std::vector<float> a(size_t(w) * 4, 7.0f), b(a.size(), 7.0f);
      ASSERT_EQ(f.ac4r(src.data(), 4, a.data(), 4, {w, 1}, lo, hi), StatusOk);
      ASSERT_EQ(f.ac4r(src.data(), 4, b.data(), 4, {128, 1}, lo, hi), StatusOk);
      ASSERT_EQ(f.ac4r(src.data() + 512, 4, b.data() + 512, 4, {1, 1}, lo, hi), StatusOk);
      EXPECT_EQ(0, std::memcmp(a.data(), b.data(), a.size() * 4));
    }
}

// The forward 32f curve in the forms on the scalar power (C3, C3I, P3, IP3) at the edges of its branches:
// dense runs of bases around the linear segment's end (0.018), every binade end from 2^-8 to 4 (2^-7 and 2
// bound the power's table, whose entries change at each 1/64 of a binade), entry ends inside a binade,
// ±0, ±infinity and NaN. Rows of every length 1 … 40 pixels and 131 (past a block of 384 values), source
// and destination flush against a guard page on either side, against the double-precision curve.
TEST(Gamma, ForwardFloatNearTheBranchEdges) {
  std::vector<float> edges = {0.018f, 1.0f + 1.0f / 64, 1.5f, 0.75f + 1.0f / 128, 0.3f};
  for (int e = -8; e <= 2; ++e) edges.push_back(std::ldexp(1.0f, e));
  std::vector<float> bases;
  for (float e : edges) {
    float lo = e, hi = e;
    bases.push_back(e);
    for (int k = 0; k < 40; ++k) bases.push_back(lo = std::nextafter(lo, 0.0f));
    for (int k = 0; k < 40; ++k) bases.push_back(hi = std::nextafter(hi, 8.0f));
  }
  const float inf = std::numeric_limits<float>::infinity();
  for (float v : {0.0f, -0.0f, inf, -inf, std::numeric_limits<float>::quiet_NaN(), -0.5f, 7.5f}) bases.push_back(v);
  const struct { float lo, hi; } ranges[] = {{0.0f, 1.0f}, {0.0f, 64.0f}, {-2.0f, 3.0f}};
  const Ref32f c3{true, TPrec::Single, false}, p3{true, TPrec::Double, false};
  GuardedArena sa(2048), da(2048);
  size_t next = 0;
  for (const auto& rg : ranges)
    for (int px = 1; px <= 41; ++px) {
      const int w = px == 41 ? 131 : px, n = 3 * w;
      std::vector<float> in(n);
      for (float& v : in) {
        const float t = bases[next++ % bases.size()];
        v = std::isfinite(t) && t != 0.0f ? rg.lo + t * (rg.hi - rg.lo) : t;
      }
      for (Guard side : {Guard::After, Guard::Before})
        for (int form = 0; form < 4; ++form) {
          guardNote("range %g %g width %d form %d", rg.lo, rg.hi, w, form);
          float* s = sa.place(in, side);
          float* d = form % 2 ? s : da.room<float>(n, side);
          const float* sp[3] = {s, s + w, s + 2 * w};
          float* dp[3] = {d, d + w, d + 2 * w};
          if (form == 0) ASSERT_EQ(wyqiGammaFwd_32f_C3R(s, 12 * w, d, 12 * w, {w, 1}, rg.lo, rg.hi), StatusOk);
          if (form == 1) ASSERT_EQ(wyqiGammaFwd_32f_C3IR(s, 12 * w, {w, 1}, rg.lo, rg.hi), StatusOk);
          if (form == 2) ASSERT_EQ(wyqiGammaFwd_32f_P3R(sp, 4 * w, dp, 4 * w, {w, 1}, rg.lo, rg.hi), StatusOk);
          if (form == 3) ASSERT_EQ(wyqiGammaFwd_32f_IP3R(dp, 4 * w, {w, 1}, rg.lo, rg.hi), StatusOk);
          for (int i = 0; i < n; ++i) {
            bool pw;
            const float want = (form < 2 ? c3 : p3)(in[i], rg.lo, rg.hi, pw);
            expectClose(d[i], want, pw, rg.hi - rg.lo, form < 2 ? "C3" : "P3", i);
          }
        }
    }
}

TEST(Gamma, WorkedValues) {
  const float in[] = {0.0f, 0.01f, 0.0179f, 0.018f, 0.5f, 1.0f, 2.0f, -0.5f, 0.0f};
  const float want[] = {0.0f, 0.044999998f, 0.08055f, 0.0812479f, 0.7055151f, 1.0f, 1.4022782f, -2.25f, 0.0f};
  float out[9];
  ASSERT_EQ(wyqiGammaFwd_32f_C3R(in, 36, out, 36, {3, 1}, 0.0f, 1.0f), StatusOk);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(out[i], want[i], 2e-7f * (1 + std::fabs(want[i]))) << i;
  EXPECT_EQ(out[1], 0.044999998f);
  EXPECT_EQ(out[5], 1.0f);
  const float in2[3] = {128.0f, 255.0f, 0.0f};
  ASSERT_EQ(wyqiGammaFwd_32f_C3R(in2, 12, out, 12, {1, 1}, 0.0f, 255.0f), StatusOk);
  EXPECT_NEAR(out[0], 180.268f, 1e-3f);
  EXPECT_EQ(out[1], 255.0f);
  const float in3[3] = {10.0f, 20.0f, 15.0f};
  ASSERT_EQ(wyqiGammaFwd_32f_C3R(in3, 12, out, 12, {1, 1}, 10.0f, 20.0f), StatusOk);
  EXPECT_EQ(out[0], 10.0f);
  EXPECT_EQ(out[1], 20.0f);
  // vMin maps to vMin in every form.
  ASSERT_EQ(wyqiGammaInv_32f_C3R(in3, 12, out, 12, {1, 1}, 10.0f, 20.0f), StatusOk);
  EXPECT_EQ(out[0], 10.0f);
  // Integer worked values.
  Wyq8u v8[6] = {1, 3, 5, 255, 20, 21};
  ASSERT_EQ(wyqiGammaFwd_8u_C3IR(v8, 3, {1, 1}), StatusOk);
  EXPECT_EQ(v8[0], 4);
  EXPECT_EQ(v8[1], 14);
  EXPECT_EQ(v8[2], 23);
  ASSERT_EQ(wyqiGammaInv_8u_C3IR(v8 + 3, 3, {1, 1}), StatusOk);
  EXPECT_EQ(v8[3], 255);
  EXPECT_EQ(v8[4], 4);
  EXPECT_EQ(v8[5], 5);
}

TEST(Gamma, ChecksInOrder) {
  float f[12] = {};
  Wyq8u b[12] = {};
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(wyqiGammaFwd_32f_C3R(nullptr, 0, nullptr, 0, {0, 0}, 1.0f, 1.0f), ErrGammaRange);
  EXPECT_EQ(wyqiGammaFwd_32f_C3R(nullptr, 0, nullptr, 0, {0, 0}, 2.0f, 1.0f), ErrGammaRange);
  EXPECT_EQ(wyqiGammaFwd_32f_C3R(f, 12, f, 12, {1, 1}, nan, 1.0f), ErrGammaRange);  // NaN no longer passes
  EXPECT_EQ(wyqiGammaInv_32f_AC4IR(f, 16, {1, 1}, 0.0f, nan), ErrGammaRange);
  EXPECT_EQ(wyqiGammaFwd_32f_C3R(nullptr, 12, f, 12, {1, 1}, 0.0f, 1.0f), ErrNullPointer);
  EXPECT_EQ(wyqiGammaFwd_32f_C3R(f, 12, f, 12, {0, 1}, 0.0f, 1.0f), ErrSize);
  EXPECT_EQ(wyqiGammaFwd_32f_C3R(f, 12, f, 0, {1, 1}, 0.0f, 1.0f), ErrStep);
  EXPECT_EQ(wyqiGammaFwd_8u_C3R(b, 3, nullptr, 3, {0, 1}), ErrNullPointer);
  EXPECT_EQ(wyqiGammaFwd_8u_C3R(b, 0, b, 3, {0, 1}), ErrSize);
  EXPECT_EQ(wyqiGammaFwd_8u_C3R(b, 3, b, 0, {1, 1}), ErrStep);
  EXPECT_EQ(wyqiGammaFwd_8u_C3IR(b, -3, {1, 1}), ErrStep);
  Wyq16u p0[3], p1[3], p2[3];
  const Wyq16u* s[3] = {p0, p1, p2};
  Wyq16u* d[3] = {p0, p1, nullptr};
  EXPECT_EQ(wyqiGammaInv_16u_P3R(s, 2, d, 2, {1, 1}), ErrNullPointer);
  EXPECT_EQ(wyqiGammaInv_16u_P3R(nullptr, 2, d, 2, {1, 1}), ErrNullPointer);
  EXPECT_EQ(wyqiGammaInv_16u_IP3R(nullptr, 2, {1, 1}), ErrNullPointer);
  float* fp[3] = {f, f + 4, nullptr};
  EXPECT_EQ(wyqiGammaFwd_32f_IP3R(fp, 4, {1, 1}, 0.0f, 1.0f), ErrNullPointer);
  EXPECT_EQ(wyqiGammaFwd_32f_IP3R(fp, 4, {1, 1}, 1.0f, 0.0f), ErrGammaRange);
  for (float v : f) EXPECT_EQ(v, 0.0f);
}

TEST(Gamma, BuildsAgree) {
  const int w = 67, h = 3;
  std::vector<float> src(size_t(w) * 4 * h);
  fillUniform<float>(src.data(), src.size(), 3, -0.2f, 1.3f);
  for (const Forms32f& f : kForms32f) {
    const std::string ac4 = std::string("wyqiGamma") + f.name + "_32f_AC4R", c3 = std::string("wyqiGamma") + f.name + "_32f_C3R";
    EXPECT_TRUE(buildsAgree("wyqcolor", ac4.c_str(), src.size(), [&](F32C3 fn, Wyq32f* out) {
      return fn(src.data(), w * 16, out, w * 16, {w, h}, 0.0f, 1.0f);
    }));
    EXPECT_TRUE(buildsAgree("wyqcolor", c3.c_str(), size_t(w) * 3 * h, [&](F32C3 fn, Wyq32f* out) {
      return fn(src.data(), w * 12, out, w * 12, {w, h}, -0.1f, 1.0f);
    }));
    const std::string p3 = std::string("wyqiGamma") + f.name + "_32f_P3R";
    EXPECT_TRUE(buildsAgree("wyqcolor", p3.c_str(), size_t(w) * 3, [&](F32P3 fn, Wyq32f* out) {
      const float* s3[3] = {src.data(), src.data() + w, src.data() + 2 * w};
      float* d3[3] = {out, out + w, out + 2 * w};
      return fn(s3, w * 4, d3, w * 4, {w, 1}, 0.0f, 2.0f);
    }));
  }
  std::vector<Wyq16u> s16(size_t(w) * 4 * h);
  fillRandom<Wyq16u>(s16.data(), s16.size(), 4);
  EXPECT_TRUE(buildsAgree("wyqcolor", "wyqiGammaInv_16u_AC4R", s16.size(),
                          [&](decltype(&wyqiGammaInv_16u_AC4R) fn, Wyq16u* out) {
                            return fn(s16.data(), w * 8, out, w * 8, {w, h});
                          }));
}

}  // namespace
