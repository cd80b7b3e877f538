// The complex square roots (wyqsSqrt_32fc_A21/A24/A11, wyqsSqrt_64fc_A50/A53/A26): each part against
// libquadmath's csqrtq over random elements of many magnitudes and the hard set (huge, tiny, subnormal and
// largest parts, parts near the axes and the fast paths' range limits), the special values of the 64fc
// kernel on the words and of the 32fc scalar routine, worked values to the bit, statuses, the masks-only
// environment with every x87 caller word, length, offset and aliasing sweeps, identical slots and the
// agreement of the builds.
#include <gtest/gtest.h>
#include <quadmath.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "support/crossbuild.h"
#include "vecmath/complex/complex_check.h"
#include "vecmath/fp_state.h"
#include "wyq/wyqvecmath.h"

using namespace wyq::test;
using namespace wyq::test::vm;

namespace {

template <class C>
using One = StatusCode (*)(const C*, C*, int32_t);

// Slot order of each type: the LA/HA/EP suffixes as the tables hold them.
const One<Wyq32fc> kSingle[3] = {wyqsSqrt_32fc_A21, wyqsSqrt_32fc_A24, wyqsSqrt_32fc_A11};
const One<Wyq64fc> kDouble[3] = {wyqsSqrt_64fc_A50, wyqsSqrt_64fc_A53, wyqsSqrt_64fc_A26};

template <class R>
R pow2(int e) {
  return std::ldexp(R(1), e);
}

// Random elements: both parts over the whole exponent range, over a moderate one, one part far below the
// other (near the axes), both parts close (near the diagonal), and every pair of the hard parts.
template <class C>
std::vector<C> accuracyInputs(uint64_t seed) {
  using R = typename RealOf<C>::R;
  using Lim = std::numeric_limits<R>;
  const int lo = Lim::min_exponent - Lim::digits, hi = Lim::max_exponent - 1;
  Rng r(seed);
  std::vector<C> v;
  for (int i = 0; i < 4000; ++i) v.push_back(C{randomPart<R>(r, lo, hi), randomPart<R>(r, lo, hi)});
  for (int i = 0; i < 4000; ++i) v.push_back(C{randomPart<R>(r, -12, 12), randomPart<R>(r, -12, 12)});
  for (int i = 0; i < 1000; ++i) {
    const int e = static_cast<int>(r.below(static_cast<uint64_t>(hi - lo - 40))) + lo + 40;
    const R a = randomPart<R>(r, e, e), b = randomPart<R>(r, e - 40, e - 20);
    v.push_back(C{a, b});
    v.push_back(C{b, a});
    v.push_back(C{a, a * R(1 + r.unit() * 0x1p-10)});
  }
  std::vector<R> hard = {R(0), R(1), R(3), Lim::max(), Lim::min(), Lim::denorm_min(), Lim::denorm_min() * 5,
                         Lim::min() * R(0.75), std::nextafter(Lim::min(), R(1))};
  for (int e : {500, -500, 125, -125, 123, -126, 126, 127, -127})
    if (e <= hi && e > lo) hard.push_back(pow2<R>(e)), hard.push_back(pow2<R>(e) * R(1.9));
  hard.push_back(std::nextafter(pow2<R>(hi), R(0)));
  for (R a : hard)
    for (R b : hard)
      for (int s = 0; s < 4; ++s) v.push_back(C{s & 1 ? -a : a, s & 2 ? -b : b});
  return v;
}

__complex128 cq(double re, double im) {
  __complex128 z;
  __real__ z = re;
  __imag__ z = im;
  return z;
}

// Every part within `bound` units of its own last place (subnormal spacing below the normal range).
template <class C>
void checkAccuracy(const char* what, One<C> fn, double bound) {
  SCOPED_TRACE(what);
  const std::vector<C> in = accuracyInputs<C>(0x5a7 + sizeof(C));
  std::vector<C> out(in.size());
  ASSERT_EQ(fn(in.data(), out.data(), static_cast<int32_t>(in.size())), StatusOk);
  double worst = 0;
  int bad = 0;
  for (size_t i = 0; i < in.size(); ++i) {
    const __complex128 ref = csqrtq(cq(in[i].re, in[i].im));
    const double er = ulpErr(out[i].re, crealq(ref)), ei = ulpErr(out[i].im, cimagq(ref));
    worst = std::max(worst, std::max(er, ei));
    const bool signsOk = !std::signbit(out[i].re) && std::signbit(out[i].im) == std::signbit(in[i].im);
    if ((er > bound || ei > bound || !signsOk) && ++bad <= 5)
      ADD_FAILURE() << std::hexfloat << "(" << in[i].re << ", " << in[i].im << ") gave (" << out[i].re << ", "
                    << out[i].im << "), want (" << static_cast<double>(crealq(ref)) << ", "
                    << static_cast<double>(cimagq(ref)) << "): " << std::defaultfloat << er << ", " << ei << " ulp";
  }
  ::testing::Test::RecordProperty(std::string(what) + "_worst_ulp", std::to_string(worst));
}

TEST(VmComplexSqrt, PartsWithinTheirBounds) {
  checkAccuracy<Wyq32fc>("32fc LA", wyqsSqrt_32fc_A21, 3.0);
  checkAccuracy<Wyq32fc>("32fc HA", wyqsSqrt_32fc_A24, 0.53);
  checkAccuracy<Wyq64fc>("64fc", wyqsSqrt_64fc_A53, 1.0);
}

// ---- worked values and special values -------------------------------------------------------------------

const double kInf = std::numeric_limits<double>::infinity();
const double kMax = std::numeric_limits<double>::max();
const double kTiny = std::numeric_limits<double>::denorm_min();

struct Worked {
  double x, y, re, im;
};

// Exact results of the 64fc kernel, to the bit (sign of zero included).
const Worked kWorked64[] = {
    {0.0, 0.0, 0.0, 0.0},
    {-0.0, 0.0, 0.0, 0.0},
    {0.0, -0.0, 0.0, -0.0},
    {-0.0, -0.0, 0.0, -0.0},
    {-4.0, 0.0, 0.0, 2.0},
    {-4.0, -0.0, 0.0, -2.0},
    {4.0, -0.0, 2.0, -0.0},
    {3.0, 4.0, 2.0, 1.0},
    {-3.0, 4.0, 1.0, 2.0},
    {-3.0, -4.0, 1.0, -2.0},
    {kMax, kMax, 1.4730945569055652e154, 6.1017574412827024e153},
    {-kMax, kMax, 6.1017574412827024e153, 1.4730945569055652e154},
    {kTiny, 0.0, 2.2227587494850775e-162, 0.0},
    {0.0, kTiny, 1.5717277847026288e-162, 1.5717277847026288e-162},
    {5.0, -7e-300, 2.23606797749979, -1.5652475842498528e-300},
    {1.0, kTiny, 1.0, 0.0},  // the exact imaginary part lies just below half the smallest subnormal
    {4.0, kTiny, 2.0, 0.0},
    {3.0, 0x1p-1022, 1.7320508075688772, 6.42323495587966e-309},  // rounded once into the subnormals
};

bool sameBits(double a, double b) { return std::memcmp(&a, &b, 8) == 0; }
bool sameBits(float a, float b) { return std::memcmp(&a, &b, 4) == 0; }

TEST(VmComplexSqrt, WorkedValuesOfTheDoubleKernel) {
  for (const Worked& w : kWorked64)
    for (One<Wyq64fc> fn : kDouble) {
      const Wyq64fc z{w.x, w.y};
      Wyq64fc out;
      ASSERT_EQ(fn(&z, &out, 1), StatusOk);
      EXPECT_TRUE(sameBits(out.re, w.re) && sameBits(out.im, w.im))
          << std::hexfloat << "(" << w.x << ", " << w.y << ") gave (" << out.re << ", " << out.im << ")";
    }
}

// 32fc: the bits where both kernels must give them (zeros and their signs, results of the scalar routine
// that are exact), else within the LA bound of the exact value with the right signs.
TEST(VmComplexSqrt, WorkedValuesOfTheSingleKernels) {
  struct Row {
    float x, y, re, im;  // re, im: the exact bits, or NaN where the value is checked against csqrtq
  };
  const float big = 1.9f * 0x1p126f, q = std::numeric_limits<float>::quiet_NaN(), inf = kInf;
  const Row rows[] = {
      {0.0f, 0.0f, 0.0f, 0.0f},   {-0.0f, 0.0f, 0.0f, 0.0f},   {0.0f, -0.0f, 0.0f, -0.0f},
      {-0.0f, -0.0f, 0.0f, -0.0f}, {-4.0f, 0.0f, 0.0f, q},       {-4.0f, -0.0f, 0.0f, q},
      {4.0f, -0.0f, q, -0.0f},     {3.0f, 4.0f, q, q},           {-3.0f, 4.0f, q, q},
      {-3.0f, -4.0f, q, q},        {big, big, q, q},             {1e-40f, 0.0f, q, 0.0f},
      {4.0f, 0x1p-140f, 2.0f, 0x1p-142f},  // a subnormal part, stored as it is
      {-inf, 1.0f, 0.0f, inf},     {1.0f, inf, inf, inf},        {inf, -2.0f, inf, -0.0f},
      {-inf, -0.0f, 0.0f, -inf},
  };
  for (const Row& r : rows)
    for (One<Wyq32fc> fn : kSingle) {
      const Wyq32fc z{r.x, r.y};
      Wyq32fc out;
      ASSERT_EQ(fn(&z, &out, 1), StatusOk);
      const __complex128 ref = csqrtq(cq(r.x, r.y));
      const bool re = std::isnan(r.re) ? ulpErr(out.re, crealq(ref)) <= 3 && !std::signbit(out.re) : sameBits(out.re, r.re);
      const bool im = std::isnan(r.im) ? ulpErr(out.im, cimagq(ref)) <= 3 && std::signbit(out.im) == std::signbit(r.y)
                                       : sameBits(out.im, r.im);
      EXPECT_TRUE(re && im) << "(" << r.x << ", " << r.y << ") gave (" << out.re << ", " << out.im << ")";
    }
  // (NaN, 1) and (1, NaN) give NaN in both parts
  for (const Wyq32fc& n : {Wyq32fc{q, 1.0f}, Wyq32fc{1.0f, q}})
    for (One<Wyq32fc> fn : kSingle) {
      Wyq32fc out;
      ASSERT_EQ(fn(&n, &out, 1), StatusOk);
      EXPECT_TRUE(std::isnan(out.re) && std::isnan(out.im));
    }
}

// The 64fc special values, on the words: an infinite y wins, an infinite x gives its infinity and a zero
// (a NaN y kept as it is), one NaN part gives that NaN quiet in both parts, the imaginary one with the
// sign of y.
TEST(VmComplexSqrt, SpecialValuesOfTheDoubleKernel) {
  const uint64_t qnan = 0x7FF8000000000000ull, snanPay = 0x7FF0000000001234ull, negPay = 0xFFF8000000000abcull;
  auto d = [](uint64_t b) {
    double v;
    std::memcpy(&v, &b, 8);
    return v;
  };
  struct Row {
    double x, y, re, im;
  };
  const double nan = d(qnan), snan = d(snanPay), qsnan = d(snanPay | 0x0008000000000000ull), neg = d(negPay);
  const Row rows[] = {
      {kInf, 1.0, kInf, 0.0},
      {kInf, -1.0, kInf, -0.0},
      {-kInf, -1.0, 0.0, -kInf},
      {-kInf, 0.0, 0.0, kInf},
      {-kInf, -0.0, 0.0, -kInf},
      {1.0, kInf, kInf, kInf},
      {nan, kInf, kInf, kInf},
      {-kInf, kInf, kInf, kInf},
      {kInf, -kInf, kInf, -kInf},
      {neg, -kInf, kInf, -kInf},
      {-kInf, nan, nan, kInf},
      {-kInf, neg, neg, kInf},  // the NaN y unchanged, no sign on the infinity
      {kInf, nan, kInf, nan},
      {kInf, neg, kInf, neg},
      {kInf, snan, kInf, snan},
      {nan, 1.0, nan, nan},
      {nan, -1.0, nan, -nan},
      {1.0, nan, nan, nan},
      {-2.0, neg, neg, neg},
      {snan, 0.0, qsnan, qsnan},
      {-snan, -3.0, -qsnan, -qsnan},  // x's sign bit: the two copies exchanged, then y's sign
      {neg, nan, neg, neg},           // x's NaN when both are NaN
      {0.0, snan, qsnan, qsnan},
  };
  for (const Row& r : rows)
    for (One<Wyq64fc> fn : kDouble) {
      const Wyq64fc z{r.x, r.y};
      Wyq64fc out;
      ASSERT_EQ(fn(&z, &out, 1), StatusOk);
      EXPECT_TRUE(sameBits(out.re, r.re) && sameBits(out.im, r.im))
          << std::hexfloat << "(" << r.x << ", " << r.y << ") gave (" << out.re << ", " << out.im << ")";
    }
}

// 32fc: every pair of edge parts gives what the x87 routine gives on the widened element, narrowed (both
// kernels send every infinite, NaN, zero or subnormal part there), NaNs compared as NaN; A21 and A11 agree
// bit for bit on every element, and so do the three 64fc suffixes.
TEST(VmComplexSqrt, EdgePairsAndSlots) {
  const std::vector<Wyq32fc> zf = edgeComplex<Wyq32fc>();
  const std::vector<Wyq64fc> z = edgeComplex<Wyq64fc>();
  const int32_t nf = static_cast<int32_t>(zf.size()), n = static_cast<int32_t>(z.size());
  std::vector<Wyq32fc> la(nf), ha(nf), ep(nf);
  ASSERT_EQ(wyqsSqrt_32fc_A21(zf.data(), la.data(), nf), StatusOk);
  ASSERT_EQ(wyqsSqrt_32fc_A24(zf.data(), ha.data(), nf), StatusOk);
  ASSERT_EQ(wyqsSqrt_32fc_A11(zf.data(), ep.data(), nf), StatusOk);
  EXPECT_EQ(std::memcmp(la.data(), ep.data(), nf * sizeof(Wyq32fc)), 0);
  // The scalar routine's elements: LA takes a part that is not zero and not strictly between 2^-126 and
  // 2^127, HA a part that is not normal or is +-2^-126.
  auto rareLA = [](float a) { return a != 0 && !(a > 0x1p-126f && a < 0x1p127f); };
  auto rareHA = [](float a) { return !(a > 0x1p-126f && a <= std::numeric_limits<float>::max()); };
  for (int i = 0; i < nf; ++i) {
    const Wyq32fc& e = zf[i];
    const float ae = std::fabs(e.re), ai = std::fabs(e.im);
    const __complex128 ref = csqrtq(cq(e.re, e.im));
    const Wyq32fc want{static_cast<float>(static_cast<double>(crealq(ref))),
                       static_cast<float>(static_cast<double>(cimagq(ref)))};
    const Wyq32fc* got[2] = {&la[i], &ha[i]};
    const bool rare[2] = {rareLA(ae) || rareLA(ai) || std::isnan(ae) || std::isnan(ai), rareHA(ae) || rareHA(ai)};
    // With a NaN part the oracle leaves the sign of an infinite part free (csqrt(-inf + i NaN)); the
    // routine gives +inf there.
    const bool nanIn = std::isnan(e.re) || std::isnan(e.im);
    auto same = [nanIn](float got, float w) {
      if (std::isnan(w)) return std::isnan(got);
      if (nanIn && std::isinf(w)) return std::isinf(got);
      return sameBits(got, w);
    };
    for (int k = 0; k < 2; ++k) {
      if (!rare[k]) continue;
      const bool ok = same(got[k]->re, want.re) && same(got[k]->im, want.im);
      EXPECT_TRUE(ok) << (k ? "HA" : "LA") << " (" << e.re << ", " << e.im << ") gave (" << got[k]->re << ", "
                      << got[k]->im << ")";
    }
  }
  std::vector<Wyq64fc> a(n), b(n);
  ASSERT_EQ(kDouble[0](z.data(), a.data(), n), StatusOk);
  for (int s = 1; s < 3; ++s) {
    ASSERT_EQ(kDouble[s](z.data(), b.data(), n), StatusOk);
    EXPECT_EQ(std::memcmp(a.data(), b.data(), n * sizeof(Wyq64fc)), 0) << "slot " << s;
  }
}

// An element's result does not depend on the elements beside it: elements at the limits of the kernels'
// fast blocks (parts just inside and outside the magnitude ranges, parts 28 to 31 binades apart for 32fc
// and 58 to 71 for 64fc), each in a run of its own copies and in the same run with one element (a zero or
// NaN part) that sends the whole block through the general lanes, agree bit for bit under every SSE
// rounding mode (the caller's mode governs the arithmetic; a part that should have been left out of a sum
// shows only under directed rounding).
template <class C>
void expectBlockIndependent(One<C> fn, const std::vector<C>& elements) {
  using R = typename RealOf<C>::R;
  const C mates[] = {{R(0), R(0)}, {std::numeric_limits<R>::quiet_NaN(), R(1)}};
  constexpr int kRun = 64;
  const CallerState modes[] = {{"nearest", 0x1F80, 0x037F},
                               {"down", 0x3F80, 0x037F},
                               {"up", 0x5F80, 0x037F},
                               {"toward zero", 0x7F80, 0x037F}};
  for (const CallerState& mode : modes)
    for (const C& e : elements) {
      std::vector<C> alone(kRun, e), ref(kRun), got(kRun);
      underState(mode, [&] { fn(alone.data(), ref.data(), kRun); });
      for (const C& m : mates) {
        std::vector<C> run(kRun, e);
        run[3] = m;
        underState(mode, [&] { fn(run.data(), got.data(), kRun); });
        for (int i = 0; i < kRun; ++i)
          if (i != 3 && std::memcmp(&got[i], &ref[0], sizeof(C)) != 0) {
            ADD_FAILURE() << mode.what << std::hexfloat << ": (" << e.re << ", " << e.im << ") beside (" << m.re
                          << ", " << m.im << ") at " << i << " gave (" << got[i].re << ", " << got[i].im
                          << "), alone (" << ref[0].re << ", " << ref[0].im << ")";
            break;
          }
      }
    }
}

template <class C>
std::vector<C> blockLimitElements(std::initializer_list<int> bases, std::initializer_list<int> gaps,
                                  std::initializer_list<C> extra) {
  using R = typename RealOf<C>::R;
  std::vector<C> v(extra);
  // 4 2^e with e even has an exact root: there a small part that ought to be left out would change a
  // directed rounding of the result.
  for (int e : bases)
    for (int g : gaps)
      for (R m : {R(1.5), R(4)}) {
        const R big = std::ldexp(m, e), small = std::ldexp(R(1.25), e - g);
        v.push_back(C{big, small});
        v.push_back(C{-small, big});
        v.push_back(C{-big, -small});
      }
  return v;
}

TEST(VmComplexSqrt, ResultsIndependentOfTheBlock) {
  const float f126 = std::nextafter(0x1p-126f, 1.0f), f127 = std::nextafter(0x1p127f, 0.0f);
  const std::vector<Wyq32fc> zf = blockLimitElements<Wyq32fc>(
      {-90, 0, 96}, {28, 29, 30, 31},
      {{f126, 1}, {0x1p-126f, 1}, {1, f126}, {f127, 0x1p120f}, {f127, f127}, {0x1p127f, 1}, {3, 4}});
  for (One<Wyq32fc> fn : {wyqsSqrt_32fc_A21, wyqsSqrt_32fc_A24}) expectBlockIndependent(fn, zf);
  const double d500 = std::nextafter(0x1p500, 0.0);
  const std::vector<Wyq64fc> z = blockLimitElements<Wyq64fc>(
      {-440, 0, 440}, {58, 59, 60, 61, 70, 71},
      {{0x1p-500, 1}, {std::nextafter(0x1p-500, 0.0), 1}, {1, std::nextafter(0x1p-500, 0.0)}, {d500, 0x1p499},
       {0x1p500, 0x1p499}, {0x1p-500, 0x1p-500}, {3, 4}});
  expectBlockIndependent(wyqsSqrt_64fc_A53, z);
}

// ---- frame ------------------------------------------------------------------------------------------------

TEST(VmComplexSqrt, ArgumentChecksInOrder) {
  Wyq32fc a{1, 1}, d;
  Wyq64fc za{1, 1}, zd;
  for (int s = 0; s < 3; ++s) {
    EXPECT_EQ(kSingle[s](nullptr, nullptr, 0), ErrSize);
    EXPECT_EQ(kSingle[s](nullptr, nullptr, -1), ErrSize);
    EXPECT_EQ(kSingle[s](nullptr, &d, 1), ErrNullPointer);
    EXPECT_EQ(kSingle[s](&a, nullptr, 1), ErrNullPointer);
    EXPECT_EQ(kDouble[s](nullptr, nullptr, 0), ErrSize);
    EXPECT_EQ(kDouble[s](nullptr, nullptr, -7), ErrSize);
    EXPECT_EQ(kDouble[s](nullptr, &zd, 1), ErrNullPointer);
    EXPECT_EQ(kDouble[s](&za, nullptr, 1), ErrNullPointer);
  }
}

// A pool that mixes fast-path elements with each kernel's rare ones (zero, subnormal, 2^-126, huge,
// infinite and NaN parts) in every block position.
template <class C>
std::vector<C> mixedPool(uint64_t seed) {
  std::vector<C> pool = randomComplex<C>(80, seed, 20);
  const std::vector<C> edges = edgeComplex<C>();
  for (size_t i = 0; i < edges.size(); i += 7) pool.push_back(edges[i]);
  return pool;
}

// Masks-only MXCSR (results as under the default state for every caller state that keeps rounding to
// nearest without FZ and DAZ, the caller's MXCSR back, flags 0-4 cleared) and an x87 word fixed for the
// call: the caller's word comes back with its flags clear whatever it was, 0x037F, 0x027F or directed.
TEST(VmComplexSqrt, MasksOnlyEnvironment) {
  const std::vector<Wyq32fc> pf = mixedPool<Wyq32fc>(0xe1);
  const std::vector<Wyq64fc> pd = mixedPool<Wyq64fc>(0xe2);
  const size_t nf = pf.size(), nd = pd.size();
  const CallerState extra[] = {{"x87 0x027F", 0x1F80, 0x027F},
                               {"x87 round down", 0x1F80, 0x077F},
                               {"x87 toward zero, flags", 0x1FBF, 0x0F7F}};
  for (One<Wyq32fc> fn : {wyqsSqrt_32fc_A21, wyqsSqrt_32fc_A24}) {
    expectEnvironmentIndependent<Wyq32fc>(
        nf, [&](Wyq32fc* d) { return fn(pf.data(), d, static_cast<int32_t>(nf)); }, MxRule::MasksOnly);
    std::vector<Wyq32fc> ref(nf), got(nf);
    fn(pf.data(), ref.data(), static_cast<int32_t>(nf));
    for (const CallerState& s : extra) {
      SCOPED_TRACE(s.what);
      const AfterCall a = underState(s, [&] { fn(pf.data(), got.data(), static_cast<int32_t>(nf)); });
      EXPECT_TRUE(stateRestored(s, a, MxRule::MasksOnly));
      EXPECT_EQ(std::memcmp(got.data(), ref.data(), nf * sizeof(Wyq32fc)), 0);
    }
  }
  expectEnvironmentIndependent<Wyq64fc>(
      nd, [&](Wyq64fc* d) { return wyqsSqrt_64fc_A50(pd.data(), d, static_cast<int32_t>(nd)); }, MxRule::MasksOnly);
  std::vector<Wyq64fc> ref(nd), got(nd);
  wyqsSqrt_64fc_A50(pd.data(), ref.data(), static_cast<int32_t>(nd));
  for (const CallerState& s : extra) {
    SCOPED_TRACE(s.what);
    const AfterCall a = underState(s, [&] { wyqsSqrt_64fc_A50(pd.data(), got.data(), static_cast<int32_t>(nd)); });
    EXPECT_TRUE(stateRestored(s, a, MxRule::MasksOnly));
    EXPECT_EQ(std::memcmp(got.data(), ref.data(), nd * sizeof(Wyq64fc)), 0);
  }
}

TEST(VmComplexSqrt, LengthsOffsetsAliasingAndBuilds) {
  const std::vector<Wyq32fc> pf = mixedPool<Wyq32fc>(0x71);
  const std::vector<Wyq64fc> pd = mixedPool<Wyq64fc>(0x72);
  for (int s = 0; s < 2; ++s) {
    SCOPED_TRACE(s);
    sweepOne<Wyq32fc, Wyq32fc>(kSingle[s], pf);
    checkInPlace<Wyq32fc, Wyq32fc>(kSingle[s], pf);
  }
  sweepOne<Wyq64fc, Wyq64fc>(kDouble[1], pd);
  checkInPlace<Wyq64fc, Wyq64fc>(kDouble[2], pd);
  const std::vector<Wyq32fc> ef = accuracyInputs<Wyq32fc>(0x73);
  const std::vector<Wyq64fc> ed = accuracyInputs<Wyq64fc>(0x74);
  for (const char* name : {"wyqsSqrt_32fc_A21", "wyqsSqrt_32fc_A24"})
    EXPECT_TRUE(buildsAgree("wyqvecmath", name, ef.size(), [&](One<Wyq32fc> fn, Wyq32fc* d) {
      return fn(ef.data(), d, static_cast<int32_t>(ef.size()));
    }));
  EXPECT_TRUE(buildsAgree("wyqvecmath", "wyqsSqrt_64fc_A53", ed.size(), [&](One<Wyq64fc> fn, Wyq64fc* d) {
    return fn(ed.data(), d, static_cast<int32_t>(ed.size()));
  }));
}

}  // namespace
