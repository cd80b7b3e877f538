// Long arrays whose clean blocks run straight to the destination while some block in the middle holds a
// special element: every element's result equals that element computed alone, the run resumes after the
// block (no element skipped, stored twice or taken from a neighbour), and the reports come in index order.
// Reciprocals, logarithms (one-plus included) and the float exponentials, whose kernels share these loops;
// the float natural logarithms' pipelined runs against a scalar form of their formula.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "support/buffers.h"
#include "support/random.h"
#include "vecmath/dispatch.h"
#include "vecmath/elementary_check.h"
#include "vecmath/recorder.h"

using namespace wyq::WYQ_CODE;
using namespace wyq::test;
using namespace wyq::test::vm;

namespace {

constexpr kvm::ErrorSink kQuiet{[](void*, const kvm::ErrorReport&) {}, nullptr};

// Runs k over x from each start offset 0 .. 3 of one array (the aligned-head kernels split differently),
// out of place and in place, and compares each result bit for bit with k on that element alone.
template <class T>
void checkAgainstAlone(SinkUnary<T> k, const char* name, const std::vector<T>& x) {
  for (int off = 0; off < 4; ++off) {
    for (bool inPlace : {false, true}) {
      std::vector<T> src(off + x.size()), out(off + x.size());
      std::copy(x.begin(), x.end(), src.begin() + off);
      T* d = inPlace ? src.data() + off : out.data() + off;
      k(kQuiet, src.data() + off, d, static_cast<int32_t>(x.size()));
      for (size_t i = 0; i < x.size(); ++i) {
        T alone;
        k(kQuiet, &x[i], &alone, 1);
        EXPECT_EQ(std::memcmp(&alone, &d[i], sizeof(T)), 0)
            << name << " element " << i << " offset " << off << (inPlace ? " in place" : "");
      }
    }
  }
}

// 70 elements: ordinary ones varying so that a misplaced result shows, specials at 17 and 41 (inside
// blocks of 4, 8 and 16 with clean blocks before, between and after them).
template <class T>
std::vector<T> withMiddleSpecials(T base, T a, T b) {
  std::vector<T> x(70);
  for (int i = 0; i < 70; ++i) x[i] = base + static_cast<T>(i) / 64;
  x[17] = a;
  x[41] = b;
  return x;
}

TEST(VmDirectRuns, MiddleBlocksWithSpecialsBetweenCleanRuns) {
  constexpr float kNaNf = std::numeric_limits<float>::quiet_NaN();
  const SinkUnary<float> inv32[] = {own_wyqs_sInv_R2LAynn, own_wyqs_sInv_R2HAynn, own_wyqs_sInv_R2EPnnn};
  const SinkUnary<double> inv64[] = {own_wyqs_dInv_R2LAynn, own_wyqs_dInv_R2HAynn, own_wyqs_dInv_R2EPnnn};
  const SinkUnary<float> log32[] = {own_wyqs_sLog10_R4LAynn, own_wyqs_sLog10_R4HAynn, own_wyqs_sLog10_R2EPnnn};
  const SinkUnary<double> log64[] = {own_wyqs_dLn_R2HAynn, own_wyqs_dLn_R2EPnnn, own_wyqs_dLog10_R2HAynn};
  for (auto k : inv32) {
    const auto x = withMiddleSpecials<float>(-3.0f, 0.0f, 3e38f);
    checkAgainstAlone<float>(k, "Inv 32f", x);
    checkReports<float>(k, "Inv 32f", x, {{17, 18}});
    checkAgainstAlone<float>(k, "Inv 32f", withMiddleSpecials<float>(0.5f, kNaNf, 1e-40f));
  }
  for (auto k : inv64) {
    const auto x = withMiddleSpecials<double>(-3.0, 1e-310, -0.0);
    checkAgainstAlone<double>(k, "Inv 64f", x);
    checkReports<double>(k, "Inv 64f", x, {{41, 18}});
  }
  for (auto k : log32) {
    const auto x = withMiddleSpecials<float>(0.5f, 0.0f, -1.0f);
    checkAgainstAlone<float>(k, "Log10 32f", x);
    checkReports<float>(k, "Log10 32f", x, {{17, 18}, {41, 19}});
  }
  for (auto k : log64) {
    const auto x = withMiddleSpecials<double>(0.5, -1.0, 0.0);
    checkAgainstAlone<double>(k, "Ln, Log10 64f", x);
    checkReports<double>(k, "Ln, Log10 64f", x, {{17, 19}, {41, 18}});
    checkAgainstAlone<double>(k, "Ln, Log10 64f", withMiddleSpecials<double>(3.0, 1e-310, 1e300));
  }
}

TEST(VmDirectRuns, ExponentialAndOnePlusBlocksAroundSpecials) {
  constexpr float kNaNf = std::numeric_limits<float>::quiet_NaN();
  const SinkUnary<float> exp32[] = {own_wyqs_sExp_R2HAynn, own_wyqs_sExp_R2LAynn};
  for (auto k : exp32) {
    // 100 overflows, -100 has a subnormal result; 88 and -87.5 take the per-element routine unreported.
    const auto x = withMiddleSpecials<float>(-3.0f, 100.0f, -100.0f);
    checkAgainstAlone<float>(k, "Exp 32f", x);
    checkReports<float>(k, "Exp 32f", x, {{17, 12}, {41, 17}});
    checkAgainstAlone<float>(k, "Exp 32f", withMiddleSpecials<float>(80.0f, kNaNf, 88.0f));
    checkAgainstAlone<float>(k, "Exp 32f", withMiddleSpecials<float>(-86.0f, -87.5f, -0.0f));
  }
  // ln(1 + x): -1 is a singularity (18), -2 outside the domain (19); 2^120 and +inf take the per-element
  // routine unreported.
  const auto x = withMiddleSpecials<float>(-0.5f, -1.0f, -2.0f);
  checkAgainstAlone<float>(own_wyqs_sLog1p_R4HAynn, "Log1p 32f HA", x);
  checkReports<float>(own_wyqs_sLog1p_R4HAynn, "Log1p 32f HA", x, {{17, 18}, {41, 19}});
  checkAgainstAlone<float>(own_wyqs_sLog1p_R4HAynn, "Log1p 32f HA",
                           withMiddleSpecials<float>(3e-5f, 0x1p120f, std::numeric_limits<float>::infinity()));
}

// The float natural logarithm of a positive normal x as defined, one lane in scalar single precision: i =
// bits(x) - bits(2/3), k = i >> 23, f = m - 1 for m with the bits (i AND 0x007FFFFF) + bits(2/3); Horner
// from the top coefficient down to c2, then t f f; (f + t) + k ln 2 (LA, EP) or ((f + t) + k L_lo) +
// k L_hi (HA).
struct LnDef {
  SinkUnary<float> kernel;
  const char* name;
  std::vector<uint32_t> c;  // c2 .. the top coefficient, bit patterns
  bool twoPartLn2;
};

float lnByDefinition(const LnDef& d, float x) {
  uint32_t b;
  std::memcpy(&b, &x, 4);
  const int32_t i = static_cast<int32_t>(b - 0x3F2AAAABu);
  const float k = static_cast<float>(i >> 23);
  const float f = f32((static_cast<uint32_t>(i) & 0x007FFFFFu) + 0x3F2AAAABu) - 1.0f;
  float t = f32(d.c.back());
  for (size_t j = d.c.size() - 1; j-- > 0;) t = t * f + f32(d.c[j]);
  t = t * f;
  t = t * f;
  return d.twoPartLn2 ? ((f + t) + k * f32(0x35BFBE8E)) + k * f32(0x3F317200) : (f + t) + k * f32(0x3F317218);
}

const LnDef kLnDefs[] = {
    {own_wyqs_sLn_R4LAynn, "Ln 32f LA",
     {0xBF000000, 0x3EAAAEE7, 0xBE80061D, 0x3E4AFB81, 0xBE289358, 0x3E2DB86B, 0xBE1B6A22}, false},
    {own_wyqs_sLn_R4EPnnn, "Ln 32f EP", {0xBF000000, 0x3EAA7160, 0xBE88E8FE, 0x3E612933}, false},
    {own_wyqs_sLn_R4HAynn, "Ln 32f HA",
     {0xBF000000, 0x3EAAAA83, 0xBE7FFF78, 0x3E4CE814, 0xBE2ACEE6, 0x3E0F6B8C, 0xBDF9889E, 0x3E0F335D, 0xBE0402C8},
     true},
};

// The other elements as the rare-lane routine defines them: +inf and NaNs x x, -inf and negative numbers
// the default NaN (WarnDomain), zeros -inf (WarnSingularity), positive subnormals ln x in double rounded
// once (for the values used here the C library's double logarithm rounds to the same float).
StatusCode lnRareByDefinition(float x, float* r) {
  uint32_t b;
  std::memcpy(&b, &x, 4);
  if (b == 0xFF800000u || (b > 0x80000000u && b < 0xFF800000u)) {
    *r = f32(0xFFC00000u);
    return WarnDomain;
  }
  if ((b & 0x7F800000u) == 0x7F800000u) {
    *r = x * x;
    return StatusOk;
  }
  if ((b & 0x7FFFFFFFu) == 0) {
    *r = -std::numeric_limits<float>::infinity();
    return WarnSingularity;
  }
  *r = static_cast<float>(std::log(static_cast<double>(x)));
  return StatusOk;
}

// Expects k(x) element by element as defined, and the status of the last special's code.
void expectLn(const LnDef& d, const std::vector<float>& x, const float* got, StatusCode st, const char* where) {
  StatusCode want = StatusOk;
  for (size_t i = 0; i < x.size(); ++i) {
    float r;
    uint32_t b;
    std::memcpy(&b, &x[i], 4);
    if (b - 0x00800000u < 0x7F000000u) {
      r = lnByDefinition(d, x[i]);
    } else {
      const StatusCode c = lnRareByDefinition(x[i], &r);
      if (c != StatusOk) want = c;
    }
    ASSERT_EQ(std::memcmp(&r, &got[i], 4), 0) << d.name << " element " << i << " of " << x.size() << " " << where;
  }
  ASSERT_EQ(st, want) << d.name << " " << where;
}

// Every length up to four blocks of the widest group and a tail, each array flush against a guard page at
// either end (so every head split), out of place and in place; then one array of that length with a
// special element at each place in turn, and with two in neighbouring groups, from source offsets 0 .. 15
// elements, the destination in sentinels.
TEST(VmDirectRuns, FloatLnPipelinedRunsAsDefined) {
  constexpr int kMax = 4 * 32 + 5;
  const float kSpecials[] = {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), 1e-40f,
                             std::numeric_limits<float>::infinity(), -0.0f, f32(0xFF800000)};
  Rng rng(11);
  std::vector<float> base(kMax);
  for (float& v : base) v = std::ldexp(static_cast<float>(1 + rng.unit()), static_cast<int>(rng.below(250)) - 125);
  GuardedArena arena(kMax * sizeof(float));
  for (const LnDef& d : kLnDefs) {
    for (int len = 1; len <= kMax; ++len) {
      const std::vector<float> x(base.begin(), base.begin() + len);
      for (Guard side : {Guard::After, Guard::Before}) {
        for (bool inPlace : {false, true}) {
          float* s = arena.place(x, side);
          float* o = inPlace ? s : arena.room<float>(len, side == Guard::After ? Guard::Before : Guard::After);
          guardNote("%s len %d", d.name, len);
          const StatusCode st = d.kernel(kQuiet, s, o, len);
          expectLn(d, x, o, st, inPlace ? "in place, guarded" : "guarded");
        }
      }
    }
    const std::vector<float> x(base.begin(), base.end());
    for (int p = 0; p < kMax; ++p)
      for (int off = 0; off < 16; ++off) {
        std::vector<float> y = x;
        y[p] = kSpecials[(p + off) % 7];
        if (off % 4 == 1) y[(p + 37) % kMax] = kSpecials[(p + 3) % 7];
        SentinelBuffer<float> src(kMax, off * 4), dst(kMax, (off * 12 + 8) % 64);
        std::memcpy(src.data(), y.data(), sizeof(float) * kMax);
        float* o = off % 2 ? src.data() : dst.data();
        const StatusCode st = d.kernel(kQuiet, src.data(), o, kMax);
        expectLn(d, y, o, st, off % 2 ? "in place" : "out of place");
        ASSERT_TRUE(src.intact());
        ASSERT_TRUE(dst.intact());
      }
  }
}

}  // namespace
