// The prime-factor engine's wide work layout of the 256-bit builds (double quad blocks, float octet
// blocks) against the narrower blocks on the same spec, bit for bit: plans whose innermost module fills a
// register's lanes (4, 8 or 16 points in double, 8 or 16 in float) over radix 3, 4 and 5 stages, radix 7
// and 13 stages inside the plan and on top, and generic odd ones (the generic top stage unblocks its
// results), lengths beside them that keep the narrower blocks (a radix-11 stage, a shorter module), the
// long ones whose modules run first, both directions, out of place and in place, source and destination
// flush against a guard page on either side. Builds with narrower registers run their blocks both times.
// Those plans' radix 2 to 5 stages read twiddle records laid out for the wide register: the stages over
// them against the same stages over the narrower records holding the same values, NaN payloads included.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

#include "signal/transform/dft/dft.h"
#include "signal/transform/dft/internal/made_spec.h"
#include "signal/transform/dft/pfa_complex.h"
#include "support/buffers.h"
#include "support/compare.h"
#include "support/random.h"

using namespace wyq::WYQ_CODE::dft;
using wyq::test::Guard;
using wyq::test::GuardedArena;
using wyq::test::guardNote;
using wyq::test::Made;
using wyq::test::make;

namespace {

template <class T, bool Inv>
void check(int32_t n) {
  Made<T> m;
  ASSERT_TRUE(make<T>(n, &m)) << n;
  ASSERT_TRUE(m.h->primeFact) << "n " << n << " does not take the prime-factor plan";
  Wyq8u* buf = m.buf();
  std::vector<T> x(2 * static_cast<size_t>(n));
  wyq::test::Rng rng(uint64_t(n) * 29 + Inv);
  for (auto& v : x) v = static_cast<T>(2 * rng.unit() - 1);
  GuardedArena src(x.size() * sizeof(T) + 64), dst(x.size() * sizeof(T) + 64);
  std::vector<T> want(x.size());
  cPrimeFact<T, Inv>(m.h, x.data(), want.data(), buf, false);
  const char* what = sizeof(T) == 8 ? (Inv ? " double inverse" : " double forward")
                                    : (Inv ? " float inverse" : " float forward");
  for (Guard side : {Guard::After, Guard::Before}) {
    guardNote("wide layout n %d,%s", n, what);
    const char* where = side == Guard::After ? ", guard after" : ", guard before";
    const T* s = src.place(x, side);
    T* d = dst.room<T>(x.size(), side);
    cPrimeFact<T, Inv>(m.h, s, d, buf, true);
    ASSERT_TRUE(wyq::test::equalBits(d, want.data(), want.size())) << "n " << n << what << where;
    T* io = src.place(x, side);
    cPrimeFact<T, Inv>(m.h, io, io, buf, true);
    ASSERT_TRUE(wyq::test::equalBits(io, want.data(), want.size())) << "n " << n << what << " in place" << where;
  }
}

TEST(DftWideLayout, EqualsTheNarrowerBlocks) {
  const int32_t lengths[] = {60,   100,  120,  152,  180,  208,  240,   272,   308,   340,   356,   360,   364,
                             408,  448,  720,  768,  1000, 1232, 1456, 1500,  1536,  3072,  6144,  7168,  12288, 13312,
                             14336, 24576, 28672, 40000, 100000};
  for (int32_t n : lengths) {
    check<double, false>(n);
    check<double, true>(n);
    check<float, false>(n);
    check<float, true>(n);
    if (HasFatalFailure()) return;
  }
}

// Uniform values in [-1, 1); with specials one value in five special: NaNs of either sign and payload,
// infinities, signed zeros, huge and tiny values (where two NaNs meet, the operand order decides which
// survives, so these find a path that orders an addition otherwise).
template <class T>
void fillValues(std::vector<T>& x, wyq::test::Rng& rng, bool specials) {
  const T big = sizeof(T) == 8 ? T(1e300) : T(1e37), tiny = sizeof(T) == 8 ? T(1e-300) : T(1e-37);
  for (auto& v : x) {
    v = static_cast<T>(2 * rng.unit() - 1);
    if (!specials || rng.unit() >= 0.2) continue;
    const int k = static_cast<int>(rng.unit() * 8);
    const T nan = std::numeric_limits<T>::quiet_NaN();
    // A quiet NaN of random sign and payload.
    using U = std::conditional_t<sizeof(T) == 8, uint64_t, uint32_t>;
    U bits;
    std::memcpy(&bits, &nan, sizeof bits);
    bits |= static_cast<U>(rng.unit() * 4294967295.0) >> (sizeof(T) == 8 ? 0 : 10);
    if (rng.unit() < 0.5) bits |= U{1} << (8 * sizeof(T) - 1);
    T payload;
    std::memcpy(&payload, &bits, sizeof bits);
    const T pick[8] = {nan, -nan, payload, std::numeric_limits<T>::infinity(),
                       -std::numeric_limits<T>::infinity(), T(-0.0), big * v, tiny * v};
    v = pick[k];
  }
}

// Stages of radix r over sub-length l and count groups, blocked work data of B columns: from the wide
// records (TwMap with wideTw) against the narrow ones, the same twiddle value of each column and branch in
// both tables (any values: the test is of where the stage reads them), data (uniform, or with specials as
// fillValues makes them) and both tables flush against a no-access page on either side, out of place and
// in place.
template <class T, bool Inv, int B>
void checkRecords(int32_t r, int32_t l, int32_t count, bool specials) {
  const TwMap narrow = TwMap::of<T>(r, l, false), wide = TwMap::of<T>(r, l, false, true);
  ASSERT_EQ(wide.w, 2 * narrow.w) << "radix " << r << " sub-length " << l;
  const size_t tableLen = static_cast<size_t>(2 * int64_t{r} * l);
  std::vector<T> tn(tableLen), tw(tableLen), x(static_cast<size_t>(2 * int64_t{r} * l * count));
  wyq::test::Rng rng(uint64_t(r) * 1009 + l * 31 + count * 7 + B + Inv + 2 * specials);
  for (int32_t c = 0; c < l; ++c)
    for (int32_t q = 1; q < r; ++q) {
      const T re = static_cast<T>(2 * rng.unit() - 1), im = static_cast<T>(2 * rng.unit() - 1);
      tn[narrow.re(c, q)] = re, tn[narrow.re(c, q) + narrow.imOff] = im;
      tw[wide.re(c, q)] = re, tw[wide.re(c, q) + wide.imOff] = im;
    }
  fillValues(x, rng, specials);
  GuardedArena src, dst, tables;
  std::vector<T> want(x.size());
  pfa::groups<T, Inv, B>(r, l, count, x.data(), want.data(), tn.data(), nullptr);
  for (Guard side : {Guard::After, Guard::Before}) {
    guardNote("wide records radix %d sub-length %d, %d groups, blocks of %d%s", r, l, count, B, Inv ? ", inverse" : "");
    const char* where = side == Guard::After ? ", guard after" : ", guard before";
    const T* t = tables.place(tw, side);
    const T* s = src.place(x, side);
    T* d = dst.room<T>(x.size(), side);
    pfa::groups<T, Inv, B, true>(r, l, count, s, d, t, nullptr);
    ASSERT_TRUE(wyq::test::equalBits(d, want.data(), want.size()))
        << "radix " << r << " sub-length " << l << " groups " << count << " blocks of " << B << where;
    T* io = src.place(x, side);
    pfa::groups<T, Inv, B, true>(r, l, count, io, io, t, nullptr);
    ASSERT_TRUE(wyq::test::equalBits(io, want.data(), want.size()))
        << "radix " << r << " sub-length " << l << " groups " << count << " blocks of " << B << " in place" << where;
  }
}

template <class T>
void checkRecordsEvery() {
  constexpr int W = pfa::kW<T>;
  for (int32_t r : {2, 3, 4, 5})
    for (int32_t l : {2 * W, 4 * W, 6 * W, 10 * W, 16 * W})
      for (int32_t count : {1, 2, 3})
        for (bool specials : {false, true}) {
          // The narrower blocks (the engine's layout where the caller asks for it, and the split sources')
          // and the wide one.
          checkRecords<T, false, W>(r, l, count, specials);
          checkRecords<T, true, W>(r, l, count, specials);
          checkRecords<T, false, 2 * W>(r, l, count, specials);
          checkRecords<T, true, 2 * W>(r, l, count, specials);
          if (::testing::Test::HasFatalFailure()) return;
        }
}

TEST(DftWideLayout, WideRecordsEqualTheNarrowOnes) {
  if (!kWideTables) GTEST_SKIP() << "not the x86-64 AVX2 build: every plan keeps the narrow records";
  checkRecordsEvery<double>();
  if (HasFatalFailure()) return;
  checkRecordsEvery<float>();
}

// The short plans that run their kernels directly (two radix-3 or radix-5 stages over 4-point modules: 36,
// 60, 100 points; in double over 2-point modules too: 50 points) against the stage walk on the same spec,
// bit for bit, NaN payloads included: in both
// work layouts, both directions, out of place and in place, on uniform data and on data of which one value
// in five is special (NaNs of either sign and payload, infinities, signed zeros, huge and tiny values),
// source and destination flush against a guard page on either side. Lengths beside them whose plans are of
// another shape (one stage, three, a radix-7 or radix-11 stage, an odd module) take the walk both times.
template <class T, bool Inv>
void checkDirect(int32_t n, bool wide, bool specials) {
  Made<T> m;
  ASSERT_TRUE(make<T>(n, &m)) << n;
  ASSERT_TRUE(m.h->primeFact) << "n " << n << " does not take the prime-factor plan";
  Wyq8u* buf = m.buf();
  std::vector<T> x(2 * static_cast<size_t>(n));
  wyq::test::Rng rng(uint64_t(n) * 31 + Inv + 2 * wide + 4 * specials);
  fillValues(x, rng, specials);
  GuardedArena src(x.size() * sizeof(T) + 64), dst(x.size() * sizeof(T) + 64);
  std::vector<T> want(x.size());
  cPrimeFact<T, Inv>(m.h, x.data(), want.data(), buf, wide, false);
  const char* what = sizeof(T) == 8 ? (Inv ? " double inverse" : " double forward")
                                    : (Inv ? " float inverse" : " float forward");
  const char* layout = wide ? ", wide layout" : ", narrower blocks";
  for (Guard side : {Guard::After, Guard::Before}) {
    guardNote("direct plan n %d,%s%s", n, what, layout);
    const char* where = side == Guard::After ? ", guard after" : ", guard before";
    const T* s = src.place(x, side);
    T* d = dst.room<T>(x.size(), side);
    cPrimeFact<T, Inv>(m.h, s, d, buf, wide, true);
    ASSERT_TRUE(wyq::test::equalBits(d, want.data(), want.size())) << "n " << n << what << layout << where;
    T* io = src.place(x, side);
    cPrimeFact<T, Inv>(m.h, io, io, buf, wide, true);
    ASSERT_TRUE(wyq::test::equalBits(io, want.data(), want.size()))
        << "n " << n << what << layout << " in place" << where;
  }
}

TEST(DftDirectPlans, EqualTheStageWalk) {
  const int32_t lengths[] = {36, 60, 100, 24, 44, 52, 84, 140, 180, 300, 30, 50, 90, 150};
  for (int32_t n : lengths)
    for (bool wide : {true, false})
      for (bool specials : {false, true}) {
        checkDirect<double, false>(n, wide, specials);
        checkDirect<double, true>(n, wide, specials);
        checkDirect<float, false>(n, wide, specials);
        checkDirect<float, true>(n, wide, specials);
        if (HasFatalFailure()) return;
      }
}

}  // namespace
