// The complex exponent (wyqsExp_32fc_A21/A24/A11, wyqsExp_64fc_A50/A53/A26): accuracy of each part against
// libquadmath's cexpq over random and hard arguments, the special-value tables of the element routines
// through every entry, the worked values with their statuses, the environment each variant keeps or
// sets (the x87 caller words and directed x87 rounding included), argument checks, sweeps of lengths,
// offsets and aliasing over blocks mixing fast and exceptional elements, identical slots, builds agreeing.
#include <gtest/gtest.h>
#include <quadmath.h>

#include <cmath>
#include <cstdio>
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

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const float kInfF = std::numeric_limits<float>::infinity();

// The error of one part in units of its own last place (the subnormal spacing below the normal range).
// An infinite exact value must be matched exactly; a finite one beyond the type's range counts as
// infinite for the type.
template <class R>
double partErr(R got, Q exact) {
  if (isnanq(exact)) return std::isnan(got) ? 0 : std::numeric_limits<double>::infinity();
  const Q big = static_cast<Q>(std::numeric_limits<R>::max());
  if (!finiteq(exact) || qabs(exact) > big * (1 + ldexpq(1, -60))) {
    // beyond the range: the rounded value is +-inf unless it rounds down to the largest finite value
    if (std::isinf(got) && (got > 0) == (exact > 0)) return 0;
  }
  return ulpErr<R>(got, exact);
}

// ---- accuracy ----------------------------------------------------------------------------------------

template <class C>
std::vector<C> accuracyInputs(uint64_t seed) {
  using R = typename RealOf<C>::R;
  const bool dbl = sizeof(R) == 8;
  Rng r(seed);
  std::vector<C> v;
  auto add = [&](double x, double y) { v.push_back(C{static_cast<R>(x), static_cast<R>(y)}); };
  auto uni = [&](double lo, double hi) { return lo + (hi - lo) * r.unit(); };
  for (int i = 0; i < 3000; ++i) add(uni(-20, 20), uni(-20, 20));
  for (int i = 0; i < 1000; ++i) add(uni(dbl ? -700 : -86, dbl ? 700 : 86), randomPart<R>(r, -30, 9));
  const double edgeX[] = {709.5, -709.5, 708.3, -708.3, 88.5, -88.5, 87.3, -87.3, 103.5, -103.9, 512, -512, 2048, -2048};
  for (double e : edgeX)
    for (int i = 0; i < 40; ++i) add(e + uni(-1, 1), uni(-4, 4));
  // imaginary parts either side of the reduction bounds, huge and tiny ones
  const double edgeY[] = {65536.00349206588, 10000, 511.9, 512, 1e5, 1e7, 1e15, 1e300};
  for (double e : edgeY)
    for (int i = 0; i < 40; ++i) add(uni(-3, 3), (i & 1 ? -1 : 1) * (dbl ? e * (1 + uni(-1e-6, 1e-6)) : e + uni(-2, 2)));
  for (int i = 0; i < 200; ++i) {
    add(uni(-3, 3), std::ldexp(1 + r.unit(), dbl ? 500 : 123) * (i & 1 ? -1 : 1));
    add(uni(-3, 3), std::ldexp(1 + r.unit(), dbl ? -500 : -125));
    add(std::ldexp(1 + r.unit(), dbl ? -500 : -126), uni(-3, 3));
    add(uni(-3, 3), std::numeric_limits<R>::denorm_min() * static_cast<R>(1 + r.below(1000)));
    add(std::numeric_limits<R>::denorm_min() * 3, uni(-7, 7));
  }
  return v;
}

struct Level {
  const char* name;
  double bound;  // ulp of each part
};

template <class C>
double maxError(One<C> fn, const std::vector<C>& in, double bound, const char* what) {
  using R = typename RealOf<C>::R;
  std::vector<C> out(in.size());
  const StatusCode st = fn(in.data(), out.data(), static_cast<int32_t>(in.size()));
  EXPECT_TRUE(st == 0 || st == 12) << what;
  double worst = 0;
  int bad = 0;
  for (size_t i = 0; i < in.size(); ++i) {
    const __complex128 ref = cexpq(cq(in[i].re, in[i].im));
    const double er = partErr<R>(out[i].re, crealq(ref)), ei = partErr<R>(out[i].im, cimagq(ref));
    const double e = er > ei ? er : ei;
    if (e > worst) worst = e;
    if (e > bound && ++bad <= 5)
      ADD_FAILURE() << what << " (" << in[i].re << ", " << in[i].im << ") gave (" << out[i].re << ", " << out[i].im
                    << "), want (" << static_cast<double>(crealq(ref)) << ", " << static_cast<double>(cimagq(ref))
                    << "): " << er << ", " << ei << " ulp";
  }
  return worst;
}

TEST(VmComplexExp, PartsWithinTheirBounds) {
  const std::vector<Wyq64fc> z = accuracyInputs<Wyq64fc>(0xe64);
  const std::vector<Wyq32fc> zf = accuracyInputs<Wyq32fc>(0xe32);
  const double hi64 = maxError<Wyq64fc>(wyqsExp_64fc_A53, z, 0.52, "64fc A53");
  const double lo64 = maxError<Wyq64fc>(wyqsExp_64fc_A50, z, 2.5, "64fc A50");
  const double hi32 = maxError<Wyq32fc>(wyqsExp_32fc_A24, zf, 0.6, "32fc A24");
  const double lo32 = maxError<Wyq32fc>(wyqsExp_32fc_A21, zf, 4.0, "32fc A21");
  std::printf("max ulp: 64fc A53 %.3f, A50 %.3f; 32fc A24 %.3f, A21 %.3f\n", hi64, lo64, hi32, lo32);
}

}  // namespace

namespace {

// ---- worked values ------------------------------------------------------------------------------------------

// Each row through every entry of the type that it names: exact parts (NaN: any NaN) or, where `ref`,
// each part against cexpq within the level's bound; and the status.
struct Worked {
  double x, y;
  double re, im;
  bool ref;  // finite parts: compare with cexpq instead of re, im
  StatusCode st;
};

const Worked k64[] = {
    {710, 1, 0, 0, true, 12},  // re finite (about 1.207e308), im beyond the range: +inf
    {710, 0.5, 0, 0, true, 12},    // the real part overflows, the imaginary one stays finite
    {2048, 1, kInf, kInf, false, 12},
    {1000, 0, kInf, 0, false, 0},
    {710, 0, kInf, 0, false, 0},
    {709, 1, 0, 0, true, 0},
    {-720, 0.5, 0, 0, true, 0},  // subnormal parts
    {0, 0, 1, 0, false, 0},
    {-0.0, -0.0, 1, -0.0, false, 0},
    {1.5, 0, 0, 0, true, 0},
    {-3, -0.0, 0, -0.0, true, 0},
    {2, 1e-300, 0, 0, true, 0},
    {1, kInf, kNaN, kNaN, false, 0},
    {-kInf, -kInf, 0, -0.0, false, 0},
    {kInf, kNaN, kInf, kNaN, false, 0},
    {kNaN, 1, kNaN, kNaN, false, 0},
    {1, kNaN, kNaN, kNaN, false, 0},
    {0.5, 65536, 0, 0, true, 0},
    {0.5, -65537, 0, 0, true, 0},
    {-0.5, 1e300, 0, 0, true, 0},
    {0.25, 0x1p1023, 0, 0, true, 0},
    {511.999, 3, 0, 0, true, 0},
    {512, 3, 0, 0, true, 0},
    {1, 511.9, 0, 0, true, 0},
    {1, -512, 0, 0, true, 0},
};

const Worked k32[] = {
    {87.3, 0.5, 0, 0, true, 0},
    {87.34, 0.5, 0, 0, true, 0},  // exceptional lane, finite result
    {90, 0.5, kInf, kInf, false, 12},
    {89, 0.5, 0, 0, true, 12},  // the imaginary part finite, about 2.15e38
    {89, 0, kInf, 0, false, 0},
    {-104, 0.5, 0, 0, true, 0},
    {1000, 1, kInf, kInf, false, 12},
    {-1000, 1, 0, 0, false, 0},
    {0, kInf, kNaN, kNaN, false, 0},
    {-kInf, -kInf, 0, -0.0, false, 0},
    {kNaN, 1, kNaN, kNaN, false, 0},
    {1, kInf, kNaN, kNaN, false, 0},
    {0, 0, 1, 0, false, 0},
    {2, -0.0, 0, -0.0, true, 0},
    {0.5, 10000, 0, 0, true, 0},
    {0.5, 10000.001, 0, 0, true, 0},
    {0.5, -3e38, 0, 0, true, 0},
};

template <class C>
void checkWorked(const Worked& w, One<C> fn, double bound, const char* what) {
  using R = typename RealOf<C>::R;
  const C z{static_cast<R>(w.x), static_cast<R>(w.y)};
  C out{};
  EXPECT_EQ(fn(&z, &out, 1), w.st) << what << " (" << w.x << ", " << w.y << ")";
  const __complex128 e = cexpq(cq(z.re, z.im));
  // a part beyond the type's range must be the infinity of its sign (partErr)
  const bool ok = w.ref ? partErr<R>(out.re, crealq(e)) <= bound && partErr<R>(out.im, cimagq(e)) <= bound
                        : sameValue(out.re, static_cast<R>(w.re)) && sameValue(out.im, static_cast<R>(w.im));
  EXPECT_TRUE(ok) << what << " (" << w.x << ", " << w.y << ") gave (" << out.re << ", " << out.im << ")";
}

TEST(VmComplexExp, WorkedValuesAndStatuses) {
  for (const Worked& w : k64) {
    checkWorked<Wyq64fc>(w, wyqsExp_64fc_A53, 0.52, "A53");
    checkWorked<Wyq64fc>(w, wyqsExp_64fc_A50, 2.5, "A50");
    checkWorked<Wyq64fc>(w, wyqsExp_64fc_A26, 2.5, "A26");
  }
  for (const Worked& w : k32) {
    checkWorked<Wyq32fc>(w, wyqsExp_32fc_A24, 0.6, "A24");
    checkWorked<Wyq32fc>(w, wyqsExp_32fc_A21, 4.0, "A21");
    checkWorked<Wyq32fc>(w, wyqsExp_32fc_A11, 4.0, "A11");
  }
}

// The sign of each part against the reference's in every quadrant of y, and e^x +-0 i for y = +-0, through
// rows long enough for the runs of whole groups (each case at every position of a group, as the cases
// cycle through a row whose length is prime to the case count).
TEST(VmComplexExp, SignsOfEachQuadrantAndOfZeroImaginaryParts) {
  const double pi = 3.14159265358979323846;
  std::vector<double> ys = {0.0, -0.0, 1e-30, -1e-30, 3.0, -3.0, 100.0, -100.0, 9999.5, -9999.5};
  for (int k = 1; k <= 7; ++k)
    for (double d : {-1e-3, 1e-3}) ys.push_back(k * pi / 2 + d), ys.push_back(-(k * pi / 2 + d));
  const double xs[] = {-3.0, 0.0, 2.5};
  auto check = [&](auto fn, auto tag, const char* what) {
    using C = decltype(tag);
    using R = decltype(C{}.re);
    std::vector<C> in;
    for (int i = 0; i < 6 * 64 + 7; ++i) {
      const size_t c = static_cast<size_t>(i) % (ys.size() * 3);
      in.push_back(C{static_cast<R>(xs[c / ys.size()]), static_cast<R>(ys[c % ys.size()])});
    }
    std::vector<C> out(in.size());
    ASSERT_EQ(fn(in.data(), out.data(), static_cast<int32_t>(in.size())), 0) << what;
    int bad = 0;
    for (size_t i = 0; i < in.size(); ++i) {
      const __complex128 e = cexpq(cq(in[i].re, in[i].im));
      const bool ok = std::signbit(out[i].re) == (signbitq(crealq(e)) != 0) &&
                      std::signbit(out[i].im) == (signbitq(cimagq(e)) != 0);
      if (!ok && ++bad <= 5)
        ADD_FAILURE() << what << " at " << i << ": (" << in[i].re << ", " << in[i].im << ") gave (" << out[i].re
                      << ", " << out[i].im << ")";
    }
  };
  check(wyqsExp_32fc_A21, Wyq32fc{}, "A21");
  check(wyqsExp_32fc_A24, Wyq32fc{}, "A24");
  check(wyqsExp_32fc_A11, Wyq32fc{}, "A11");
  check(wyqsExp_64fc_A50, Wyq64fc{}, "A50");
  check(wyqsExp_64fc_A53, Wyq64fc{}, "A53");
}

// ---- frame --------------------------------------------------------------------------------------------------

TEST(VmComplexExp, ArgumentChecksInOrder) {
  Wyq32fc a{1, 1}, d;
  Wyq64fc za{1, 1}, zd;
  for (One<Wyq32fc> f : {wyqsExp_32fc_A21, wyqsExp_32fc_A24, wyqsExp_32fc_A11}) {
    EXPECT_EQ(f(nullptr, nullptr, 0), ErrSize);
    EXPECT_EQ(f(&a, &d, -1), ErrSize);
    EXPECT_EQ(f(nullptr, &d, 1), ErrNullPointer);
    EXPECT_EQ(f(&a, nullptr, 1), ErrNullPointer);
  }
  for (One<Wyq64fc> f : {wyqsExp_64fc_A50, wyqsExp_64fc_A53, wyqsExp_64fc_A26}) {
    EXPECT_EQ(f(nullptr, nullptr, 0), ErrSize);
    EXPECT_EQ(f(nullptr, &zd, 1), ErrNullPointer);
    EXPECT_EQ(f(&za, nullptr, 1), ErrNullPointer);
  }
}

// Fast, exceptional and non-reporting special elements mixed in every block: the pool of the sweeps.
template <class C>
std::vector<C> mixedPool(uint64_t seed) {
  using R = typename RealOf<C>::R;
  const bool dbl = sizeof(R) == 8;
  std::vector<C> v = randomComplex<C>(61, seed, 5);
  const double xs[] = {dbl ? 708.9 : 87.5, dbl ? -730.0 : -95.0, dbl ? 600.0 : 80.0, 0.0, -0.0, kNaN, kInf, -kInf};
  const double ys[] = {0.75, dbl ? 1e6 : 12000.0, -0.0, kInf, kNaN, dbl ? 1e300 : -3e38, 2.0, 1e-30};
  for (double x : xs)
    for (double y : ys) {
      const C c{static_cast<R>(x), static_cast<R>(y)};
      if (x == kInf && std::isfinite(y) && y != 0) continue;  // (inf, finite non-zero) has infinite parts, not armed
      v.push_back(c);
    }
  v.push_back(C{static_cast<R>(dbl ? 1000.0 : 100.0), R(0)});
  return v;
}

TEST(VmComplexExp, EnvironmentOfEachVariant) {
  const std::vector<Wyq64fc> z = mixedPool<Wyq64fc>(0xe1);
  const std::vector<Wyq32fc> zf = mixedPool<Wyq32fc>(0xe2);
  const size_t n = z.size(), nf = zf.size();
  // x87 masks with MXCSR fixed to nearest: results independent of every caller state, the x87 word
  // (precision and rounding included: the extended fix-up sets its own) restored.
  expectEnvironmentIndependent<Wyq64fc>(n, [&](Wyq64fc* d) { return wyqsExp_64fc_A50(z.data(), d, static_cast<int32_t>(n)); });
  expectEnvironmentIndependent<Wyq32fc>(nf, [&](Wyq32fc* d) { return wyqsExp_32fc_A21(zf.data(), d, static_cast<int32_t>(nf)); });
  expectEnvironmentIndependent<Wyq32fc>(nf, [&](Wyq32fc* d) { return wyqsExp_32fc_A24(zf.data(), d, static_cast<int32_t>(nf)); });
  // x87 extended with MXCSR masks only.
  expectEnvironmentIndependent<Wyq64fc>(
      n, [&](Wyq64fc* d) { return wyqsExp_64fc_A53(z.data(), d, static_cast<int32_t>(n)); }, MxRule::MasksOnly);
  // Directed x87 rounding and reduced precision of the caller: the fix-up lanes do not follow them.
  std::vector<Wyq64fc> ref(n), got(n);
  ASSERT_EQ(wyqsExp_64fc_A50(z.data(), ref.data(), static_cast<int32_t>(n)), StatusOk);
  const CallerState words[] = {{"x87 0x027F", 0x1F80, 0x027F}, {"x87 down", 0x1F80, 0x077F},
                               {"x87 up", 0x1F80, 0x0B7F},     {"x87 toward zero", 0x1F80, 0x0F7F}};
  for (const CallerState& s : words) {
    SCOPED_TRACE(s.what);
    const AfterCall a = underState(s, [&] { wyqsExp_64fc_A50(z.data(), got.data(), static_cast<int32_t>(n)); });
    EXPECT_EQ(std::memcmp(got.data(), ref.data(), n * sizeof(Wyq64fc)), 0);
    EXPECT_TRUE(stateRestored(s, a, MxRule::Fixed));
  }
}

// ---- sweeps, slots and builds --------------------------------------------------------------------------------

TEST(VmComplexExp, LengthsOffsetsAliasingSlotsAndBuilds) {
  const std::vector<Wyq64fc> pool = mixedPool<Wyq64fc>(0x51);
  const std::vector<Wyq32fc> poolf = mixedPool<Wyq32fc>(0x52);
  for (One<Wyq64fc> f : {wyqsExp_64fc_A50, wyqsExp_64fc_A53}) {
    sweepOne<Wyq64fc, Wyq64fc>(f, pool);
    checkInPlace<Wyq64fc, Wyq64fc>(f, pool);
  }
  for (One<Wyq32fc> f : {wyqsExp_32fc_A21, wyqsExp_32fc_A24}) {
    sweepOne<Wyq32fc, Wyq32fc>(f, poolf);
    checkInPlace<Wyq32fc, Wyq32fc>(f, poolf);
  }
  const std::vector<Wyq64fc> edges = edgeComplex<Wyq64fc>();
  const std::vector<Wyq32fc> edgesf = edgeComplex<Wyq32fc>();
  const int32_t n = static_cast<int32_t>(edges.size()), nf = static_cast<int32_t>(edgesf.size());
  std::vector<Wyq64fc> a(n), b(n);
  EXPECT_EQ(wyqsExp_64fc_A50(edges.data(), a.data(), n), wyqsExp_64fc_A26(edges.data(), b.data(), n));
  EXPECT_EQ(std::memcmp(a.data(), b.data(), n * sizeof(Wyq64fc)), 0);
  std::vector<Wyq32fc> c(nf), d(nf);
  EXPECT_EQ(wyqsExp_32fc_A21(edgesf.data(), c.data(), nf), wyqsExp_32fc_A11(edgesf.data(), d.data(), nf));
  EXPECT_EQ(std::memcmp(c.data(), d.data(), nf * sizeof(Wyq32fc)), 0);
  for (const char* name : {"wyqsExp_64fc_A50", "wyqsExp_64fc_A53"})
    EXPECT_TRUE(buildsAgree("wyqvecmath", name, edges.size(),
                            [&](One<Wyq64fc> fn, Wyq64fc* o) { return fn(edges.data(), o, n); }));
  for (const char* name : {"wyqsExp_32fc_A21", "wyqsExp_32fc_A24"})
    EXPECT_TRUE(buildsAgree("wyqvecmath", name, edgesf.size(),
                            [&](One<Wyq32fc> fn, Wyq32fc* o) { return fn(edgesf.data(), o, nf); }));
  const std::vector<Wyq64fc> acc = accuracyInputs<Wyq64fc>(0xb64);
  const std::vector<Wyq32fc> accf = accuracyInputs<Wyq32fc>(0xb32);
  EXPECT_TRUE(buildsAgree("wyqvecmath", "wyqsExp_64fc_A50", acc.size(), [&](One<Wyq64fc> fn, Wyq64fc* o) {
    return fn(acc.data(), o, static_cast<int32_t>(acc.size()));
  }));
  EXPECT_TRUE(buildsAgree("wyqvecmath", "wyqsExp_32fc_A24", accf.size(), [&](One<Wyq32fc> fn, Wyq32fc* o) {
    return fn(accf.data(), o, static_cast<int32_t>(accf.size()));
  }));
}

}  // namespace
