// The sixteen rounding functions (wyqsCeil_32f ... wyqsModf_64f): worked values at ties, zeros,
// subnormals, huge values and NaNs; agreement with the C library's rounding on every length and offset;
// the caller's rounding direction for Rint and NearbyInt only.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "support/buffers.h"
#include "support/compare.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "support/sweeps.h"
#include "vecmath/vm_check.h"
#include "wyq/wyqvecmath.h"

using namespace wyq::test;

namespace {

template <class T>
using One = StatusCode (*)(const T*, T*, int32_t);
// The integral parts go to the second argument and the fractions to the third.
template <class T>
using Split = StatusCode (*)(const T*, T*, T*, int32_t);

enum class F { Ceil, Floor, Trunc, Round, Rint, NearbyInt, Frac };

// The reference: the C library's functions (Rint and NearbyInt in the default direction), and Frac as
// x - trunc(x) with the sign of x.
template <class T>
T reference(F f, T x) {
  // Round takes ties away from zero (2.5 gives 3), whereas nearbyint in the default direction
  // takes them to even (2.5 gives 2). Rint and NearbyInt share a case because in C they differ
  // only in raising the inexact flag, not in the value.
  switch (f) {
    case F::Ceil:
      return std::ceil(x);
    case F::Floor:
      return std::floor(x);
    case F::Trunc:
      return std::trunc(x);
    case F::Round:
      return std::round(x);
    case F::Rint:
    case F::NearbyInt:
      return std::nearbyint(x);
    case F::Frac:
      if (std::isnan(x)) return x;
      // An infinity needs its own answer, because inf - trunc(inf) is inf - inf, a NaN. The
      // expected fraction is a zero with the sign of x.
      if (std::isinf(x)) return std::copysign(T(0), x);
      // The sign has to be copied for whole numbers: -2 - (-2) is +0, but the fraction of -2 is
      // expected to be -0.
      return std::copysign(x - std::trunc(x), x);
  }
  // No enumerator gets here; the return only gives the function a value on every path.
  return x;
}

// One row per function under test. Besides holding the expected control bits, mx tells
// CallerEnvironment which rule to apply, so a function with its own direction must have a nonzero
// value here.
template <class T>
struct Fun {
  const char* name;
  One<T> fn;
  F f;
  uint32_t mx;  // MXCSR bits 6-15 while running; 0 for the caller's
};
// The values differ in the two rounding-control bits: 0x1F80 is to nearest, and adding 0x2000
// gives down, 0x4000 up and 0x6000 toward zero. MXCSR has no mode for ties away from zero, so
// Round runs to nearest and must get its ties by other means.
const Fun<Wyq32f> kFuns32[] = {
    {"wyqsCeil_32f", wyqsCeil_32f, F::Ceil, 0x5F80},    {"wyqsFloor_32f", wyqsFloor_32f, F::Floor, 0x3F80},
    {"wyqsTrunc_32f", wyqsTrunc_32f, F::Trunc, 0x7F80}, {"wyqsRound_32f", wyqsRound_32f, F::Round, 0x1F80},
    {"wyqsRint_32f", wyqsRint_32f, F::Rint, 0},         {"wyqsNearbyInt_32f", wyqsNearbyInt_32f, F::NearbyInt, 0},
    {"wyqsFrac_32f", wyqsFrac_32f, F::Frac, 0x1F80}};
const Fun<Wyq64f> kFuns64[] = {
    {"wyqsCeil_64f", wyqsCeil_64f, F::Ceil, 0x5F80},    {"wyqsFloor_64f", wyqsFloor_64f, F::Floor, 0x3F80},
    {"wyqsTrunc_64f", wyqsTrunc_64f, F::Trunc, 0x7F80}, {"wyqsRound_64f", wyqsRound_64f, F::Round, 0x1F80},
    {"wyqsRint_64f", wyqsRint_64f, F::Rint, 0},         {"wyqsNearbyInt_64f", wyqsNearbyInt_64f, F::NearbyInt, 0},
    {"wyqsFrac_64f", wyqsFrac_64f, F::Frac, 0x1F80}};

// Values that probe the formulas: ties, the largest fractions, the shifter boundaries, zeros,
// subnormals, huge values, infinities and NaNs.
template <class T>
std::vector<T> probeValues() {
  using L = std::numeric_limits<T>;
  // This is 2^23 for float and 2^52 for double, the point from which every representable value is
  // a whole number. Just below it the spacing is 0.5, so m - 0.5 is the largest value that still
  // has a fraction.
  const T m = sizeof(T) == 4 ? T(8388608) : T(4503599627370496.0);
  // The neighbour of 0.5 catches a Round built as floor(x + 0.5): in float 0.49999997 + 0.5 rounds
  // to 1, so such a formula returns 1 instead of 0. Some entries coincide, as m - 0.5 and the
  // neighbour of m do, which does no harm.
  std::vector<T> v = {0.5,
                      -0.5,
                      1.5,
                      -1.5,
                      2.5,
                      -2.5,
                      2.7,
                      -2.7,
                      -0.3,
                      0.3,
                      1,
                      -1,
                      0,
                      -T(0),
                      std::nextafter(T(0.5), T(0)),
                      -std::nextafter(T(0.5), T(0)),
                      m,
                      -m,
                      m - T(0.5),
                      -(m - T(0.5)),
                      m / 2 + T(0.5),
                      m / 2 - T(0.5),
                      m * 2,
                      m + 1,
                      -(m + 1),
                      std::nextafter(m, T(0)),
                      L::denorm_min(),
                      -L::denorm_min(),
                      L::min(),
                      -L::min(),
                      L::max(),
                      -L::max(),
                      L::infinity(),
                      -L::infinity(),
                      T(3e30),
                      T(-3e30),
                      T(1e-30),
                      T(123456.789),
                      T(-98765.4321)};
  for (T x : edgeValues<T>()) v.push_back(x);
  return v;
}

// A fatal assertion leaves only this helper, so after a failure the calling test still goes on to
// the next function.
template <class T>
void checkAgainstReference(const Fun<T>& fn) {
  SCOPED_TRACE(fn.name);
  const std::vector<T> probes = probeValues<T>();
  for (int len : tailLengths())
    for (int off = 0; off < 64; off += static_cast<int>(sizeof(T)) * 3)
      for (bool inPlace : inPlaceModes()) {
        // Offsets step by three elements, which keeps every element aligned while the start moves
        // through a 64-byte line. The destination is shifted by a further 24, a multiple of both
        // element sizes, so source and destination never share an alignment.
        SentinelBuffer<T> s(len, off), d(len, (off + 24) % 64);
        // The seed depends on length and offset alone, so a failing pair can be rerun with the
        // same data.
        Rng r(len * 131 + off);
        for (int i = 0; i < len; ++i) {
          // Probes mixed with random small values, so blocks with and without large or special elements.
          s[i] = r.below(4) == 0 ? probes[r.below(probes.size())]
                                 : static_cast<T>((r.unit() - 0.5) * std::ldexp(1.0, static_cast<int>(r.below(30))));
        }
        // The expected values must be computed before the call, because in place the call
        // overwrites its own source.
        std::vector<T> want(len);
        for (int i = 0; i < len; ++i) want[i] = reference(fn.f, s[i]);
        T* dst = inPlace ? s.data() : d.data();
        ASSERT_EQ(fn.fn(s.data(), dst, len), StatusOk);
        // The same value and the same sign of zero; NaNs as NaNs.
        ASSERT_TRUE(equalValues(dst, want.data(), len)) << "len " << len << " off " << off;
        ASSERT_TRUE(s.intact());
        ASSERT_TRUE(d.intact());
      }
}

TEST(VmRounding, AgreesWithTheReferenceOnEveryLengthAndOffset) {
  for (const auto& f : kFuns32) checkAgainstReference(f);
  for (const auto& f : kFuns64) checkAgainstReference(f);
}

template <class T>
void checkModf(Split<T> fn, const char* name) {
  SCOPED_TRACE(name);
  const std::vector<T> probes = probeValues<T>();
  for (int len : tailLengths())
    for (int off = 0; off < 64; off += 12) {
      // Source, integral parts and fractions each start at a different offset within the line, so
      // a kernel cannot rely on one alignment holding for all three.
      SentinelBuffer<T> s(len, off), di(len, (off + 8) % 64), df(len, (off + 40) % 64);
      Rng r(len + off * 1000);
      for (int i = 0; i < len; ++i)
        s[i] = r.below(3) == 0 ? probes[r.below(probes.size())] : static_cast<T>((r.unit() - 0.5) * 1000);
      std::vector<T> wi(len), wf(len);
      for (int i = 0; i < len; ++i) {
        // A NaN goes to both outputs. An infinity keeps its value as the integral part and has a
        // zero of its own sign as the fraction; modf is not called for it, so wi is set
        // separately. A finite -2.5 splits into -2 and -0.5.
        if (std::isnan(s[i])) {
          wi[i] = wf[i] = s[i];
        } else {
          wf[i] = std::isinf(s[i]) ? std::copysign(T(0), s[i]) : std::modf(s[i], &wi[i]);
          if (std::isinf(s[i])) wi[i] = s[i];
        }
      }
      ASSERT_EQ(fn(s.data(), di.data(), df.data(), len), StatusOk);
      ASSERT_TRUE(equalValues(di.data(), wi.data(), len)) << "len " << len;
      ASSERT_TRUE(equalValues(df.data(), wf.data(), len)) << "len " << len;
      ASSERT_TRUE(s.intact() && di.intact() && df.intact());
    }
}

TEST(VmRounding, ModfAgreesWithTheReference) {
  checkModf<Wyq32f>(wyqsModf_32f, "wyqsModf_32f");
  checkModf<Wyq64f>(wyqsModf_64f, "wyqsModf_64f");
}

// The worked values, bit for bit (signs of zero included).
TEST(VmRounding, WorkedValues) {
  const float dmin = std::numeric_limits<float>::denorm_min(), inf = std::numeric_limits<float>::infinity();
  // The Frac rows expect 2.7f - 2.0f and not 0.7f. The subtraction is exact, so it yields the true
  // fraction of the float nearest 2.7, about 0.70000005, which is a different float from 0.7f.
  const struct {
    One<Wyq32f> fn;
    float x, want;
  } rows[] = {
      {wyqsCeil_32f, 0.5f, 1.0f},        {wyqsCeil_32f, -0.5f, -0.0f},
      {wyqsCeil_32f, -1.5f, -1.0f},      {wyqsCeil_32f, dmin, 1.0f},
      {wyqsCeil_32f, -dmin, -0.0f},      {wyqsFloor_32f, 0.5f, 0.0f},
      {wyqsFloor_32f, -0.5f, -1.0f},     {wyqsFloor_32f, -2.5f, -3.0f},
      {wyqsFloor_32f, dmin, 0.0f},       {wyqsFloor_32f, -0.0f, -0.0f},
      {wyqsTrunc_32f, 2.7f, 2.0f},       {wyqsTrunc_32f, -2.7f, -2.0f},
      {wyqsTrunc_32f, -0.3f, -0.0f},     {wyqsRound_32f, 0.5f, 1.0f},
      {wyqsRound_32f, -0.5f, -1.0f},     {wyqsRound_32f, 1.5f, 2.0f},
      {wyqsRound_32f, 2.5f, 3.0f},       {wyqsRound_32f, 0.49999997f, 0.0f},
      {wyqsRound_32f, -0.3f, -0.0f},     {wyqsRound_32f, 8388607.5f, 8388608.0f},
      {wyqsRint_32f, 0.5f, 0.0f},        {wyqsRint_32f, 1.5f, 2.0f},
      {wyqsRint_32f, 2.5f, 2.0f},        {wyqsNearbyInt_32f, -2.5f, -2.0f},
      {wyqsFrac_32f, 2.7f, 2.7f - 2.0f}, {wyqsFrac_32f, -2.7f, -(2.7f - 2.0f)},
      {wyqsFrac_32f, 8388608.0f, 0.0f},  {wyqsFrac_32f, -inf, -0.0f},
      {wyqsFrac_32f, inf, 0.0f},         {wyqsCeil_32f, -inf, -inf},
      {wyqsRound_32f, inf, inf},         {wyqsFloor_32f, 3e30f, 3e30f},
  };
  for (const auto& r : rows) {
    float d = 99.0f;
    for (int len : {1, 8, 13}) {  // alone, in a vector block, in a block's tail
      std::vector<float> s(len, r.x), out(len);
      ASSERT_EQ(r.fn(s.data(), out.data(), len), StatusOk);
      d = out[len - 1];
      // The comparison is by bits because == treats -0 and +0 as equal, and several rows exist
      // only to fix the sign of a zero.
      EXPECT_TRUE(equalBits(&d, &r.want, 1)) << r.x << " len " << len;
    }
  }
  // 2^52 - 0.5 is the largest double with a fraction. It is a tie, so it moves away from zero to
  // 2^52, which is exactly representable.
  const double rd[] = {4503599627370495.5, -4503599627370495.5};
  double od[2];
  ASSERT_EQ(wyqsRound_64f(rd, od, 2), StatusOk);
  EXPECT_EQ(od[0], 4503599627370496.0);
  EXPECT_EQ(od[1], -4503599627370496.0);
  const double md[] = {-2.5, 3e30, -std::numeric_limits<double>::infinity()};
  double mi[3], mf[3];
  ASSERT_EQ(wyqsModf_64f(md, mi, mf, 3), StatusOk);
  EXPECT_EQ(mi[0], -2.0);
  EXPECT_EQ(mf[0], -0.5);
  EXPECT_EQ(mi[1], 3e30);
  // An equality test alone would accept a zero of either sign, so signbit is checked as well:
  // positive for the huge 3e30, negative for minus infinity.
  EXPECT_TRUE(mf[1] == 0 && !std::signbit(mf[1]));
  EXPECT_EQ(mi[2], md[2]);
  EXPECT_TRUE(mf[2] == 0 && std::signbit(mf[2]));
}

// A signalling NaN comes out quiet with its sign and payload; every function, both types.
TEST(VmRounding, SignallingNaNsComeOutQuiet) {
  // Both patterns have the quiet bit clear and a nonzero payload; with an empty payload they would
  // be infinities. The expected result sets that bit alone, so 0xFFA00005 becomes 0xFFE00005.
  const uint32_t sn32[] = {0x7F800001u, 0xFFA00005u};
  const uint64_t sn64[] = {0x7FF0000000000001ull, 0xFFF4000000000007ull};
  for (const auto& f : kFuns32)
    for (uint32_t b : sn32) {
      float x, d;  // built in memory: a float return value would pass the x87 stack on ia32 and go quiet
      std::memcpy(&x, &b, 4);
      ASSERT_EQ(f.fn(&x, &d, 1), StatusOk);
      uint32_t u;
      std::memcpy(&u, &d, 4);
      EXPECT_EQ(u, b | 0x00400000u) << f.name;
    }
  for (const auto& f : kFuns64)
    for (uint64_t b : sn64) {
      double x, d;
      std::memcpy(&x, &b, 8);
      ASSERT_EQ(f.fn(&x, &d, 1), StatusOk);
      uint64_t u;
      std::memcpy(&u, &d, 8);
      EXPECT_EQ(u, b | 0x0008000000000000ull) << f.name;
    }
  // Modf has two outputs and is not in the tables, so it is checked on its own: the quieted NaN
  // must appear in both.
  const uint32_t sn = 0xFFA00005u;
  float x, i, fr;
  std::memcpy(&x, &sn, 4);
  ASSERT_EQ(wyqsModf_32f(&x, &i, &fr, 1), StatusOk);
  uint32_t ui, uf;
  std::memcpy(&ui, &i, 4);
  std::memcpy(&uf, &fr, 4);
  EXPECT_EQ(ui, 0xFFE00005u);
  EXPECT_EQ(uf, 0xFFE00005u);
}

// Rint and NearbyInt follow the caller's direction; the others their own whatever the caller set, and
// the caller's state comes back.
TEST(VmRounding, CallerEnvironment) {
  const int n = 77;
  std::vector<Wyq32f> a(n);
  std::vector<Wyq64f> b(n);
  const auto p32 = probeValues<Wyq32f>();
  const auto p64 = probeValues<Wyq64f>();
  // The double array walks its probes in steps of seven, so at most positions the two arrays hold
  // different kinds of value.
  for (int i = 0; i < n; ++i) a[i] = p32[i % p32.size()], b[i] = p64[(i * 7) % p64.size()];
  // A nonzero mx is the control value expected while the function runs. Rint and NearbyInt have
  // none to expect, since their direction is the caller's, and so use the other rule.
  for (const auto& f : kFuns32)
    if (f.mx) {
      vm::expectEnvironmentIndependent<Wyq32f>(
          n, [&](Wyq32f* d) { return f.fn(a.data(), d, n); }, vm::MxRule::Fixed, f.mx);
    } else {
      vm::expectEnvironmentIndependent<Wyq32f>(
          n, [&](Wyq32f* d) { return f.fn(a.data(), d, n); }, vm::MxRule::MasksOnly);
    }
  for (const auto& f : kFuns64)
    if (f.mx) {
      vm::expectEnvironmentIndependent<Wyq64f>(
          n, [&](Wyq64f* d) { return f.fn(b.data(), d, n); }, vm::MxRule::Fixed, f.mx);
    } else {
      vm::expectEnvironmentIndependent<Wyq64f>(
          n, [&](Wyq64f* d) { return f.fn(b.data(), d, n); }, vm::MxRule::MasksOnly);
    }
  // Under the caller's upward and toward-zero directions Rint and NearbyInt give Ceil and Trunc.
  const struct {
    // Each row pairs a caller's control word with the functions that round the same way whatever
    // the caller has set.
    uint32_t mx;
    One<Wyq32f> same32;
    One<Wyq64f> same64;
  } dirs[] = {{0x5F80, wyqsCeil_32f, wyqsCeil_64f}, {0x7F80, wyqsTrunc_32f, wyqsTrunc_64f}};
  for (const auto& dir : dirs)
    for (int which = 0; which < 2; ++which) {
      std::vector<Wyq32f> got(n), want(n);
      std::vector<Wyq64f> got64(n), want64(n);
      const vm::CallerState st{"directed", dir.mx, vm::kX87Default};
      // Only the functions under test run in the directed state. The expected values are computed
      // after it, which is sound because Ceil and Trunc bring their own direction.
      const vm::AfterCall after = vm::underState(st, [&] {
        (which ? wyqsNearbyInt_32f : wyqsRint_32f)(a.data(), got.data(), n);
        (which ? wyqsNearbyInt_64f : wyqsRint_64f)(b.data(), got64.data(), n);
      });
      // The low six bits of MXCSR are sticky exception flags, which a call may change. All the
      // other bits, the direction among them, must be as the caller left them.
      EXPECT_EQ(after.mx & ~0x3Fu, dir.mx);
      dir.same32(a.data(), want.data(), n);
      dir.same64(b.data(), want64.data(), n);
      EXPECT_TRUE(equalValues(got.data(), want.data(), n)) << std::hex << dir.mx;
      EXPECT_TRUE(equalValues(got64.data(), want64.data(), n)) << std::hex << dir.mx;
    }
}

// A call leaves the x87 exception flags clear even where the caller raised one, in every caller MXCSR
// (the entries whose rounding needs no change of MXCSR among them).
TEST(VmRounding, X87FlagsClearedAfterTheCall) {
  const int n = 19;
  std::vector<Wyq32f> a(n), d(n);
  std::vector<Wyq64f> b(n), d64(n);
  // The inputs run from -2.7 to 2.7 in steps of 0.3, so apart from the zero in the middle every
  // element has a fraction to round away.
  for (int i = 0; i < n; ++i) a[i] = 0.3f * static_cast<float>(i - 9), b[i] = 0.3 * (i - 9);
  for (const vm::CallerState& st : vm::kCallerStates) {
    SCOPED_TRACE(st.what);
    for (const auto& f : kFuns32) {
      const vm::AfterCall after = vm::underState(st, [&] {
        // The flag is raised inside the lambda, directly before the call, so it is already set
        // when the function is entered. Raised any earlier, it might be gone by then and the check
        // would prove nothing.
        vm::raiseX87Precision();
        f.fn(a.data(), d.data(), n);
      });
      // The low six bits of the x87 status word are its exception flags; the remaining bits are
      // not looked at.
      EXPECT_EQ(after.sw & 0x3F, 0) << f.name;
    }
    for (const auto& f : kFuns64) {
      const vm::AfterCall after = vm::underState(st, [&] {
        vm::raiseX87Precision();
        f.fn(b.data(), d64.data(), n);
      });
      EXPECT_EQ(after.sw & 0x3F, 0) << f.name;
    }
  }
}

TEST(VmRounding, ArgumentTestsInOrder) {
  float f = 1.5f, g = 0, h = 0;
  for (const auto& fn : kFuns32) {
    // This call breaks both rules at once, so the code it returns shows that the size is tested
    // before the pointers. The next two calls have a valid size and one null pointer each.
    EXPECT_EQ(fn.fn(nullptr, nullptr, 0), ErrSize) << fn.name;
    EXPECT_EQ(fn.fn(nullptr, &g, 1), ErrNullPointer) << fn.name;
    EXPECT_EQ(fn.fn(&f, nullptr, 1), ErrNullPointer) << fn.name;
  }
  EXPECT_EQ(wyqsModf_32f(nullptr, nullptr, nullptr, 0), ErrSize);
  EXPECT_EQ(wyqsModf_32f(&f, &g, nullptr, 1), ErrNullPointer);
  // A negative length is a size error just as zero is.
  EXPECT_EQ(wyqsModf_64f(nullptr, nullptr, nullptr, -1), ErrSize);
  // The Modf call with a null third pointer was given g as a valid destination. Had it stored the
  // integral part of 1.5 before testing all its pointers, g would now be 1.
  EXPECT_EQ(g, 0.0f);
  EXPECT_EQ(h, 0.0f);
}

TEST(VmRounding, BuildsAgree) {
  // 1031 is 128 * 8 + 7, so vector blocks of any width leave a tail to compare as well.
  const int n = 1031;
  std::vector<Wyq32f> a(n);
  std::vector<Wyq64f> b(n);
  const auto p32 = probeValues<Wyq32f>();
  const auto p64 = probeValues<Wyq64f>();
  Rng r(5);
  for (int i = 0; i < n; ++i) {
    // About one element in three is a probe value and the rest are ordinary numbers, so special
    // elements turn up beside ordinary ones.
    a[i] = r.below(3) ? static_cast<float>((r.unit() - 0.5) * 1e4) : p32[r.below(p32.size())];
    b[i] = r.below(3) ? (r.unit() - 0.5) * 1e12 : p64[r.below(p64.size())];
  }
  for (const auto& f : kFuns32)
    EXPECT_TRUE(buildsAgree("wyqvecmath", f.name, n, [&](One<Wyq32f> fn, Wyq32f* d) { return fn(a.data(), d, n); }));
  for (const auto& f : kFuns64)
    EXPECT_TRUE(buildsAgree("wyqvecmath", f.name, n, [&](One<Wyq64f> fn, Wyq64f* d) { return fn(b.data(), d, n); }));
  // The callback hands over a single destination, while Modf writes two arrays. This call compares
  // the fractions and sends the integral parts to a scratch vector; the 64f call below does the
  // opposite.
  EXPECT_TRUE(buildsAgree("wyqvecmath", "wyqsModf_32f", n, [&](Split<Wyq32f> fn, Wyq32f* d) {
    std::vector<Wyq32f> other(n);
    return fn(a.data(), other.data(), d, n);
  }));
  EXPECT_TRUE(buildsAgree("wyqvecmath", "wyqsModf_64f", n, [&](Split<Wyq64f> fn, Wyq64f* d) {
    std::vector<Wyq64f> other(n);
    return fn(b.data(), d, other.data(), n);
  }));
}

}  // namespace
