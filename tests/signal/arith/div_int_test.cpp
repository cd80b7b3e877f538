// Integer division through the deliverable: two vectors (8u, 16s, 16u, 32s, 32s16s, 16sc), with a rounding
// mode, by a constant (8u, 16s, 16u, 16sc, 64s) and of a constant by a vector (16u), each element against
// the definition (signal/arith/div_reference.h) over scale factors around and beyond every span, random data
// with edge values, lengths 1 … 2·64+3 and longer at moving offsets with sentinel margins, in place and out
// of place; then the documented values, statuses in check order and agreement between builds.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "signal/arith/div_reference.h"
#include "support/buffers.h"
#include "support/compare.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "support/sweeps.h"
#include "wyq/wyqsignal.h"

using namespace wyq::test;
using divref::Mode;
using divref::divOrZero;
using divref::quotientTo;

namespace {

// 1031 is 1024 + 7, so it leaves a remainder of 7 for block sizes of 8, 16, 32 or 64 and exercises
// the tail after a long run of blocks.
std::vector<int> sweepLengths() {
  std::vector<int> v = tailLengths();
  v.push_back(1031);
  return v;
}
// Up to length 8 the full offset list is used; beyond that five offsets stand in for it, which
// limits how often sweepTwo repeats its long runs.
std::vector<int> sweepOffsets(int len) {
  if (len <= 8) return offsets();
  return {0, 2, 6, 17, 63};
}

template <class T>
std::vector<T> data(size_t n, uint64_t seed, double edges) {
  std::vector<T> v(n);
  fillRandom(v.data(), n, seed, edges);
  return v;
}
// Divisors that are often zero or small, so that ties and saturation occur.
template <class T>
std::vector<T> divisors(size_t n, uint64_t seed) {
  // The values come from one random stream and the replacements below from another, seeded with
  // seed ^ 0x5A5A. The same seed is meant to give the same divisors again, so a failing length and
  // scale factor can be rerun.
  std::vector<T> v = data<T>(n, seed, 0.2);
  Rng r(seed ^ 0x5A5A);
  for (auto& x : v) {
    // Of the eight draws, 0 gives a zero divisor, 1 to 3 give a divisor from 1 to 16, and 4 gives
    // one from -16 to -1 for signed types. The rest keep the random value, as does 4 for unsigned
    // types. The negation goes through int64_t so that it is done in signed arithmetic.
    const uint64_t k = r.below(8);
    if (k == 0) x = 0;
    else if (k < 4) x = static_cast<T>(r.below(16) + 1);
    else if (k == 4 && std::numeric_limits<T>::is_signed) x = static_cast<T>(-static_cast<int64_t>(r.below(16) + 1));
  }
  return v;
}

// Runs call(divisors, dividends, dst, len) -> status over every length and offset, out of place and in
// place (dividends as destination), against want(n, d) per element.
template <class TD, class TN, class TO, class Call, class Want>
void sweepTwo(Call call, Want want, uint64_t seed, bool inPlace) {
  for (int len : sweepLengths()) {
    const std::vector<TD> dv = divisors<TD>(len, seed + len);
    const std::vector<TN> nv = data<TN>(len, seed * 7 + len, 0.25);
    // Reference values and the expected status depend on the data alone, so they are formed once
    // per length and reused for each offset.
    std::vector<TO> ref(len);
    bool zero = false;
    for (int i = 0; i < len; ++i) {
      ref[i] = want(nv[i], dv[i]);
      zero |= dv[i] == TD(0);
    }
    // A single zero divisor turns the status of the whole call into the warning, and the results
    // of the other elements are still compared below.
    const StatusCode st = zero ? WarnDivByZero : StatusOk;
    for (int off : sweepOffsets(len)) {
      // The source offsets are derived from off but never equal it: the differences 4·off + 3 and
      // 2·off + 1 are odd, so they are no multiple of 64. With off 2 the divisors sit at 13 and
      // the dividends at 7, so the operands are misaligned against the destination.
      SentinelBuffer<TD> a(len, (off * 5 + 3) % 64);
      SentinelBuffer<TN> b(len, (off * 3 + 1) % 64);
      std::memcpy(a.data(), dv.data(), len * sizeof(TD));
      std::memcpy(b.data(), nv.data(), len * sizeof(TN));
      if (!inPlace) {
        SentinelBuffer<TO> d(len, off);
        ASSERT_EQ(call(a.data(), b.data(), d.data(), len), st) << "len " << len;
        ASSERT_TRUE(equalValues(d.data(), ref.data(), len)) << "len " << len << " offset " << off;
        ASSERT_TRUE(d.intact());
      } else {
        // Working in place needs dividend and result of one type. For 32s by 16s the branch is
        // discarded at compile time, since passing the same buffer as both would not compile.
        if constexpr (std::is_same_v<TN, TO>) {
          SentinelBuffer<TN> d(len, off);
          std::memcpy(d.data(), nv.data(), len * sizeof(TN));
          // The destination buffer is passed as dividends too; the adapters for the in-place
          // functions ignore the second argument and use only the third.
          ASSERT_EQ(call(a.data(), d.data(), d.data(), len), st);
          ASSERT_TRUE(equalValues(d.data(), ref.data(), len)) << "in place, len " << len << " offset " << off;
          ASSERT_TRUE(d.intact());
        }
      }
      // The source margins are checked as well, so a call that writes around its inputs fails even
      // when its results are right.
      ASSERT_TRUE(a.intact());
      ASSERT_TRUE(b.intact());
    }
  }
}

// lo and hi mark where results leave the useful range. For 8u, 1/255 · 2^15 = 128.5 still fits at
// -15, while at -16 it is 257 and saturates; 255/2^8 rounds to 1 at 8, while 255/2^9 = 0.498 gives
// 0 at 9. INT32_MIN is included because its negation does not fit in int32.
std::vector<int32_t> factorsAround(int32_t lo, int32_t hi) {
  return {INT32_MIN, lo - 40, lo - 2, lo - 1, lo, lo + 1, -9, -8, -7, -1, 0, 1, 2, hi - 1, hi, hi + 1, hi + 2, 70,
          INT32_MAX};
}

// A seed per scale factor; the factors span all of int32, so the sum is formed in 64 bits.
inline uint64_t seedFor(int64_t base, int32_t sf) { return static_cast<uint64_t>(base + sf); }

template <class T>
void checkRealDiv(int32_t lo, int32_t hi,
                  std::function<StatusCode(const T*, const T*, T*, int32_t, int32_t)> out,
                  std::function<StatusCode(const T*, T*, int32_t, int32_t)> in) {
  for (int32_t sf : factorsAround(lo, hi)) {
    SCOPED_TRACE(testing::Message() << "scale factor " << sf);
    auto want = [sf](T n, T d) { return divOrZero<T>(n, d, sf); };
    sweepTwo<T, T, T>([&](const T* a, const T* b, T* d, int32_t n) { return out(a, b, d, n, sf); }, want, seedFor(11, sf),
                      false);
    sweepTwo<T, T, T>([&](const T* a, const T* b, T* d, int32_t n) { return in(a, d, n, sf); }, want, seedFor(17, sf), true);
  }
}

TEST(DivInt, VectorsAgainstDefinition) {
  checkRealDiv<Wyq8u>(-15, 8, wyqsDiv_8u_Sfs, wyqsDiv_8u_ISfs);
  checkRealDiv<Wyq16s>(-30, 15, wyqsDiv_16s_Sfs, wyqsDiv_16s_ISfs);
  checkRealDiv<Wyq16u>(-31, 16, wyqsDiv_16u_Sfs, wyqsDiv_16u_ISfs);
  checkRealDiv<Wyq32s>(-62, 32, wyqsDiv_32s_Sfs, wyqsDiv_32s_ISfs);
  // The 32s dividend over a 16s divisor has no in-place run here. The seed is fixed at 5, so every
  // scale factor sees the same operands.
  for (int32_t sf : factorsAround(-29, 31)) {
    SCOPED_TRACE(testing::Message() << "32s16s, scale factor " << sf);
    sweepTwo<Wyq16s, Wyq32s, Wyq16s>(
        [&](const Wyq16s* a, const Wyq32s* b, Wyq16s* d, int32_t n) { return wyqsDiv_32s16s_Sfs(a, b, d, n, sf); },
        [&](Wyq32s n, Wyq16s d) { return divOrZero<Wyq16s>(n, d, sf); }, 5, false);
  }
}

template <class T>
void checkRound(int32_t lo, int32_t hi,
                std::function<StatusCode(const T*, const T*, T*, int32_t, RoundMode, int32_t)> out,
                std::function<StatusCode(const T*, T*, int32_t, RoundMode, int32_t)> in) {
  // The two arrays are matched by index, so a mode added to one needs its counterpart at the same
  // place in the other.
  const RoundMode modes[] = {RoundZero, RoundNear, RoundHalfAway};
  const Mode refModes[] = {Mode::Zero, Mode::Near, Mode::HalfAway};
  for (int m = 0; m < 3; ++m)
    for (int32_t sf : {INT32_MIN, lo - 1, lo, -9, -8, -7, -1, 0, 1, hi, hi + 1}) {
      SCOPED_TRACE(testing::Message() << "mode " << modes[m] << " scale factor " << sf);
      // The reference gets the mode explicitly here; checkRealDiv leaves it at the default, which
      // the worked values show to be nearest with ties to even.
      auto want = [&](T n, T d) { return divOrZero<T>(n, d, sf, refModes[m]); };
      sweepTwo<T, T, T>([&](const T* a, const T* b, T* d, int32_t n) { return out(a, b, d, n, modes[m], sf); }, want,
                        seedFor(3, sf), false);
      sweepTwo<T, T, T>([&](const T* a, const T* b, T* d, int32_t n) { return in(a, d, n, modes[m], sf); }, want, 9,
                        true);
    }
}

TEST(DivInt, RoundingModesAgainstDefinition) {
  checkRound<Wyq8u>(-15, 8, wyqsDiv_Round_8u_Sfs, wyqsDiv_Round_8u_ISfs);
  // The upper bound is 16 here but 15 in the plain division: -32768/1 at scale 16 is -0.5, which
  // becomes 0 for nearest even but -1 for half away from zero.
  checkRound<Wyq16s>(-30, 16, wyqsDiv_Round_16s_Sfs, wyqsDiv_Round_16s_ISfs);
  checkRound<Wyq16u>(-31, 16, wyqsDiv_Round_16u_Sfs, wyqsDiv_Round_16u_ISfs);
}

// Complex quotients from the exact numerators xa + yb, ya - xb over a^2 + b^2.
Wyq16sc complexRef(Wyq16sc x, Wyq16sc a, int32_t sf) {
  // Both parts at -32768 give 2^30 + 2^30 = 2^31, one more than int32 holds, hence the 64-bit
  // products here and in the numerators.
  const int64_t den = int64_t{a.re} * a.re + int64_t{a.im} * a.im;
  // A zero complex divisor gives zero in both parts, unlike the real divisions, where a non-zero
  // dividend over zero goes to the limit of its sign.
  if (den == 0) return {0, 0};
  return {quotientTo<Wyq16s>(int64_t{x.re} * a.re + int64_t{x.im} * a.im, den, sf),
          quotientTo<Wyq16s>(int64_t{x.im} * a.re - int64_t{x.re} * a.im, den, sf)};
}
bool operator==(Wyq16sc a, Wyq16sc b) { return a.re == b.re && a.im == b.im; }

TEST(DivInt, ComplexAgainstDefinition) {
  for (int32_t sf : {-100, -40, -33, -32, -17, -16, -1, 0, 1, 15, 16, 32, 33, 60}) {
    SCOPED_TRACE(testing::Message() << "scale factor " << sf);
    for (int len : {1, 2, 3, 4, 5, 7, 8, 9, 17, 33, 131}) {
      std::vector<Wyq16sc> a(len), x(len), want(len), got(len);
      // The complex vector is filled as 2·len interleaved real and imaginary values.
      fillRandom(reinterpret_cast<Wyq16s*>(a.data()), 2 * len, 100 + len, 0.3);
      fillRandom(reinterpret_cast<Wyq16s*>(x.data()), 2 * len, 200 + len, 0.3);
      Rng r(len);
      bool zero = false;
      for (int i = 0; i < len; ++i) {
        // About one divisor in six becomes zero and about one in six becomes small, with parts up
        // to 4 and 2. The second draw may replace the first and may itself be {0, 0}, so the zero
        // flag is taken from the final value.
        if (r.below(6) == 0) a[i] = {0, 0};
        if (r.below(6) == 0) a[i] = {static_cast<Wyq16s>(r.below(5)), static_cast<Wyq16s>(r.below(3))};
        zero |= a[i].re == 0 && a[i].im == 0;
        want[i] = complexRef(x[i], a[i], sf);
      }
      ASSERT_EQ(wyqsDiv_16sc_Sfs(a.data(), x.data(), got.data(), len, sf), zero ? WarnDivByZero : StatusOk);
      for (int i = 0; i < len; ++i) ASSERT_TRUE(got[i] == want[i]) << "len " << len << " index " << i;
      std::vector<Wyq16sc> io = x;
      ASSERT_EQ(wyqsDiv_16sc_ISfs(a.data(), io.data(), len, sf), zero ? WarnDivByZero : StatusOk);
      for (int i = 0; i < len; ++i) ASSERT_TRUE(io[i] == want[i]);
      // By a constant: the first non-zero divisor.
      Wyq16sc c = {3, -7};
      // The loop runs to the end, so c holds the last non-zero divisor of the vector, or {3, -7}
      // when there is none. It must not be zero, because a zero constant is answered with an error
      // status instead of results.
      for (int i = 0; i < len; ++i)
        if (a[i].re != 0 || a[i].im != 0) c = a[i];
      // The constant forms take the dividends first and the constant second, the reverse of the
      // vector forms.
      ASSERT_EQ(wyqsDivC_16sc_Sfs(x.data(), c, got.data(), len, sf), StatusOk);
      for (int i = 0; i < len; ++i) ASSERT_TRUE(got[i] == complexRef(x[i], c, sf)) << "constant, index " << i;
    }
  }
}

TEST(DivInt, ConstantsAgainstDefinition) {
  // The tag argument only carries the element type; its value is unused. That lets one generic
  // lambda serve the three real types with their different function signatures.
  auto run = [](auto tag, int32_t lo, int32_t hi, auto out, auto in) {
    using T = decltype(tag);
    for (int32_t sf : factorsAround(lo, hi))
      for (int64_t v : {1, 2, 3, 7, 14, 122, 255, 30000, 65535, -1, -3, -32768}) {
        // Constants that T cannot represent are skipped: 8u keeps 1 to 255, 16s drops 65535, and
        // 16u drops the negative ones. The comparison is made on the 64-bit value, before the
        // narrowing cast.
        if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) continue;
        SCOPED_TRACE(testing::Message() << "constant " << v << " scale factor " << sf);
        const T c = static_cast<T>(v);
        for (int len : {1, 7, 8, 9, 16, 31, 33, 131}) {
          // For negative constants the seed sum can be negative and wraps to a large unsigned
          // value, which is well defined and still distinct per constant and length.
          const std::vector<T> x = data<T>(len, 31 + len + v, 0.3);
          std::vector<T> want(len), got(len);
          for (int i = 0; i < len; ++i) want[i] = quotientTo<T>(x[i], c, sf);
          ASSERT_EQ(out(x.data(), c, got.data(), len, sf), StatusOk);
          ASSERT_TRUE(equalValues(got.data(), want.data(), len)) << "len " << len;
          // The in-place form overwrites its input, so got is reloaded with the dividends first;
          // the constant then comes as the first argument.
          got = x;
          ASSERT_EQ(in(c, got.data(), len, sf), StatusOk);
          ASSERT_TRUE(equalValues(got.data(), want.data(), len)) << "in place, len " << len;
        }
      }
  };
  run(Wyq8u{}, -15, 8, wyqsDivC_8u_Sfs, wyqsDivC_8u_ISfs);
  run(Wyq16s{}, -30, 15, wyqsDivC_16s_Sfs, wyqsDivC_16s_ISfs);
  run(Wyq16u{}, -31, 16, wyqsDivC_16u_Sfs, wyqsDivC_16u_ISfs);
  // 64s by a constant, including the magnitudes of 2^63.
  for (int32_t sf : {-200, -64, -63, -62, -31, -1, 0, 1, 2, 31, 62, 63, 64, 65, 200})
    for (int64_t v : {int64_t{1}, int64_t{-1}, int64_t{3}, int64_t{-7}, int64_t{1} << 40, INT64_MAX, INT64_MIN}) {
      std::vector<Wyq64s> x = data<Wyq64s>(37, 77 + sf, 0.3), want(37);
      // The expected values must be formed before the call, which replaces x. The constant
      // INT64_MIN has a magnitude of 2^63, which int64 cannot hold as a positive number.
      for (int i = 0; i < 37; ++i) want[i] = quotientTo<Wyq64s>(x[i], v, sf);
      ASSERT_EQ(wyqsDivC_64s_ISfs(v, x.data(), 37, sf), StatusOk);
      ASSERT_TRUE(equalValues(x.data(), want.data(), 37)) << "64s constant " << v << " scale factor " << sf;
    }
}

TEST(DivInt, ReverseConstant16u) {
  for (int v : {1, 2, 3, 100, 32767, 32768, 65535}) {
    SCOPED_TRACE(testing::Message() << "constant " << v);
    // Here the swept vector is the divisor and v the dividend, so the dividends sweepTwo supplies
    // are ignored. A zero element is expected to give 65535 with the warning status; other
    // quotients are at most v and cannot overflow.
    sweepTwo<Wyq16u, Wyq16u, Wyq16u>(
        [&](const Wyq16u* a, const Wyq16u*, Wyq16u* d, int32_t n) {
          return wyqsDivCRev_16u(a, static_cast<Wyq16u>(v), d, n);
        },
        [&](Wyq16u, Wyq16u x) { return x == 0 ? Wyq16u{65535} : quotientTo<Wyq16u>(v, x, 0); }, v, false);
  }
}

// The documented values, the mended ones included.
TEST(DivInt, WorkedValues) {
  // The output buffer is sized from want, so call may write no more elements than want lists.
  struct Case {
    const char* what;
    std::function<StatusCode(Wyq16s*)> call;
    std::vector<Wyq16s> want;
    StatusCode status;
  };
  // Divisors come first, so d16({3}, {7}, 0) computes 7/3. The returned lambda captures by copy,
  // because a and b are gone once d16 has returned.
  auto d16 = [](std::vector<Wyq16s> a, std::vector<Wyq16s> b, int32_t sf) {
    return [=](Wyq16s* out) { return wyqsDiv_16s_Sfs(a.data(), b.data(), out, static_cast<int32_t>(a.size()), sf); };
  };
  // Ties go to the even neighbour: 3/128 · 2^6 = 1.5 gives 2, and 5/128 · 2^6 = 2.5 also gives 2.
  // A zero divisor gives the limit of the dividend's sign, or 0 for 0/0, whatever the scale
  // factor.
  const std::vector<Case> cases = {
      {"7/3 sf 0", d16({3}, {7}, 0), {2}, StatusOk},
      {"7/3 sf 16", d16({3}, {7}, 16), {0}, StatusOk},
      {"7/3 sf -31", d16({3}, {7}, -31), {32767}, StatusOk},
      {"-7/3 sf -31", d16({3}, {-7}, -31), {-32768}, StatusOk},
      {"3/128 sf -6", d16({128}, {3}, -6), {2}, StatusOk},
      {"5/128 sf -6", d16({128}, {5}, -6), {2}, StatusOk},
      {"1/3 sf -6", d16({3}, {1}, -6), {21}, StatusOk},
      {"-32768/-1", d16({-1}, {-32768}, 0), {32767}, StatusOk},
      {"zero divisors", d16({0, 0, 0}, {5, -5, 0}, 0), {32767, -32768, 0}, WarnDivByZero},
      {"zero divisors below", d16({0, 0, 0}, {5, -5, 0}, -40), {32767, -32768, 0}, WarnDivByZero},
      {"zero divisors above", d16({0, 0, 0}, {5, -5, 0}, 40), {32767, -32768, 0}, WarnDivByZero},
      {"below, negative divisor", d16({-3, -3}, {4, -4}, -31), {-32768, 32767}, StatusOk},
      {"1/32767 sf -30", d16({32767, 32767}, {1, -1}, -30), {32767, -32768}, StatusOk},
      {"16s by 14", [](Wyq16s* o) { const Wyq16s s[] = {91, 175, 203, -91}; return wyqsDivC_16s_Sfs(s, 14, o, 4, 0); },
       {6, 12, 14, -6}, StatusOk},
      {"16s by -1 sf -16",
       [](Wyq16s* o) { const Wyq16s s[] = {-32768, 1}; return wyqsDivC_16s_Sfs(s, -1, o, 2, -16); },
       {32767, -32768}, StatusOk},
      {"16s by -3 sf -31",
       [](Wyq16s* o) { const Wyq16s s[] = {0, 5, -5}; return wyqsDivC_16s_Sfs(s, -3, o, 3, -31); },
       {0, -32768, 32767}, StatusOk},
      {"round 16s -7/2 and -5/2",
       [](Wyq16s* o) {
         const Wyq16s two[] = {2}, m7[] = {-7}, m5[] = {-5};
         // Modes 0, 1 and 2 are toward zero, nearest even and half away. The first three outputs
         // are -3.5 rounded to -3, -4, -4, and the last three are -2.5 rounded to -2, -2, -3.
         for (int m = 0; m < 3; ++m) {
           wyqsDiv_Round_16s_Sfs(two, m7, o + m, 1, m, 0);
           wyqsDiv_Round_16s_Sfs(two, m5, o + 3 + m, 1, m, 0);
         }
         return StatusOk;
       },
       {-3, -4, -4, -2, -2, -3}, StatusOk},
      {"round 16s -32768/1 sf 16",
       [](Wyq16s* o) {
         const Wyq16s a[] = {1}, b[] = {-32768};
         // The quotient is -32768 / 2^16 = -0.5, so only half away from zero leaves 0.
         for (int m = 0; m < 3; ++m) wyqsDiv_Round_16s_Sfs(a, b, o + m, 1, m, 16);
         return StatusOk;
       },
       {0, 0, -1}, StatusOk},
  };
  for (const Case& c : cases) {
    std::vector<Wyq16s> got(c.want.size());
    EXPECT_EQ(c.call(got.data()), c.status) << c.what;
    EXPECT_EQ(got, c.want) << c.what;
  }

  // 8u: mended ties of the constant forms and the spans.
  const Wyq8u s8[] = {91, 175, 203, 21, 7};
  Wyq8u o8[5];
  // The quotients are 6.5, 12.5, 14.5, 1.5 and 0.5, ties that must all land on the even neighbour.
  ASSERT_EQ(wyqsDivC_8u_Sfs(s8, 14, o8, 5, 0), StatusOk);
  EXPECT_EQ(std::vector<Wyq8u>(o8, o8 + 5), (std::vector<Wyq8u>{6, 12, 14, 2, 0}));
  // 91/224 · 2^4 = 6.5, a tie that appears only once the scale is applied; rounding 91/224 first
  // would lose it.
  ASSERT_EQ(wyqsDivC_8u_Sfs(s8, 224, o8, 1, -4), StatusOk);
  EXPECT_EQ(o8[0], 6);
  const Wyq8u e8[] = {0, 1, 200};
  ASSERT_EQ(wyqsDivC_8u_Sfs(e8, 3, o8, 3, -16), StatusOk);
  EXPECT_EQ(std::vector<Wyq8u>(o8, o8 + 3), (std::vector<Wyq8u>{0, 255, 255}));
  const Wyq8u one[] = {1}, d255[] = {255};
  // 1/255 · 2^15 = 128.50196 lies just above the tie and must round up to 129.
  ASSERT_EQ(wyqsDiv_8u_Sfs(d255, one, o8, 1, -15), StatusOk);
  EXPECT_EQ(o8[0], 129);
  const Wyq8u z[] = {0}, seven[] = {7};
  ASSERT_EQ(wyqsDiv_8u_Sfs(z, seven, o8, 1, 9), WarnDivByZero);
  EXPECT_EQ(o8[0], 255);
  // 16u: mended 91 / 14, the spans, and the reverse division.
  const Wyq16u s16[] = {91, 65535, 32768};
  Wyq16u o16[5];
  ASSERT_EQ(wyqsDivC_16u_Sfs(s16, 14, o16, 1, 0), StatusOk);
  EXPECT_EQ(o16[0], 6);
  const Wyq16u u1[] = {1, 1}, u65535[] = {65535, 65535}, u21[] = {2, 1};
  ASSERT_EQ(wyqsDiv_16u_Sfs(u65535, u21, o16, 2, -31), StatusOk);
  EXPECT_EQ(o16[0], 65535);  // 65537.00002
  EXPECT_EQ(o16[1], 32769);  // 32768.500008
  // Starting at s16 + 1, the dividends are 65535 and 32768. Divided by 2^16 they are 0.99998,
  // which gives 1, and exactly 0.5, which gives 0.
  ASSERT_EQ(wyqsDiv_16u_Sfs(u1, s16 + 1, o16, 2, 16), StatusOk);
  EXPECT_EQ(o16[0], 1);
  EXPECT_EQ(o16[1], 0);
  const Wyq16u rev[] = {0, 1, 3, 200, 7};
  // 100/200 = 0.5 goes to 0 and 100/7 = 14.29 to 14, while the single zero divisor gives 65535 and
  // sets the warning.
  ASSERT_EQ(wyqsDivCRev_16u(rev, 100, o16, 5), WarnDivByZero);
  EXPECT_EQ(std::vector<Wyq16u>(o16, o16 + 5), (std::vector<Wyq16u>{65535, 100, 33, 0, 14}));
  const Wyq16u rz[] = {0, 5}, rnz[] = {5, 6};
  ASSERT_EQ(wyqsDivCRev_16u(rz, 0, o16, 2), WarnDivByZero);
  // A zero constant is a valid dividend in the reverse division: the status depends on the vector
  // alone, and 0/5 and 0/6 are both 0.
  ASSERT_EQ(wyqsDivCRev_16u(rnz, 0, o16, 2), StatusOk);
  EXPECT_EQ(o16[0] | o16[1], 0);
  // 32s and 16sc spans.
  const Wyq32s z32[] = {0, 1}, m1[] = {-1, -1};
  Wyq32s o32[2];
  ASSERT_EQ(wyqsDiv_32s_Sfs(z32, m1, o32, 2, 33), WarnDivByZero);
  EXPECT_EQ(o32[0], INT32_MIN);
  EXPECT_EQ(o32[1], 0);
  const Wyq16sc cd[] = {{1, 1}, {-32768, -32768}, {0, 0}}, cx[] = {{1, -1}, {-32768, -32768}, {5, 5}};
  Wyq16sc oc[3];
  // (1 - i)/(1 + i) = -i, so the imaginary part saturates at -32768 while the real part stays
  // exactly 0. The second pair is a number divided by itself, 1 before scaling, and saturates at
  // 32767.
  ASSERT_EQ(wyqsDiv_16sc_Sfs(cd, cx, oc, 3, -33), WarnDivByZero);
  EXPECT_TRUE(oc[0] == (Wyq16sc{0, -32768}));
  EXPECT_TRUE(oc[1] == (Wyq16sc{32767, 0}));
  EXPECT_TRUE(oc[2] == (Wyq16sc{0, 0}));
  // Exact below the old saturation rule: numerator 1 over a large divisor.
  const Wyq16sc big[] = {{1, 30000}}, unit[] = {{1, 0}};
  // The imaginary part is -30000 · 9.54, about -286000, and saturates, while the real part of the
  // same element is still rounded normally.
  ASSERT_EQ(wyqsDiv_16sc_Sfs(big, unit, oc, 1, -33), StatusOk);
  EXPECT_TRUE(oc[0] == (Wyq16sc{10, -32768}));  // 2^33 / 900000001 = 9.54
  ASSERT_EQ(wyqsDivC_16sc_Sfs(unit, Wyq16sc{30000, 0}, oc, 1, -17), StatusOk);
  EXPECT_TRUE(oc[0] == (Wyq16sc{4, 0}));
  // 64s by zero.
  Wyq64s v64[] = {5, 0, -7};
  // The 64s form accepts a zero constant with a warning and writes limits by sign, whereas the
  // other constant forms checked in StatusOrder return ErrDivByZeroConst.
  ASSERT_EQ(wyqsDivC_64s_ISfs(0, v64, 3, 0), WarnDivByZero);
  EXPECT_EQ(v64[0], INT64_MAX);
  EXPECT_EQ(v64[1], 0);
  EXPECT_EQ(v64[2], INT64_MIN);
  Wyq64s mn[] = {INT64_MIN};
  // The quotient 2^63 is one above INT64_MAX and is clipped to it.
  ASSERT_EQ(wyqsDivC_64s_ISfs(-1, mn, 1, 0), StatusOk);
  EXPECT_EQ(mn[0], INT64_MAX);
}

// One pair at every position of vectors of several lengths (head, blocks, tail, length 1).
TEST(DivInt, SameElementEverywhere) {
  // Each pair is {divisor, dividend}. At scale 0 it includes the ties 91/14 = 6.5 and 5/2 = 2.5, a
  // zero divisor, and -32768/-1, which overflows.
  const Wyq16s pairs[][2] = {{3, 7}, {14, 91}, {-1, -32768}, {0, -5}, {32767, 1}, {2, 5}, {-2, 5}, {128, 3}};
  for (int32_t sf : {-8, -7, -1, 0, 1, 15}) {
    for (const auto& p : pairs) {
      const Wyq16s want = divOrZero<Wyq16s>(p[1], p[0], sf);
      for (int len : {1, 3, 8, 15, 16, 17, 40}) {
        std::vector<Wyq16s> a(len, 1), b(len, 1), d(len);
        for (int pos = 0; pos < len; ++pos) {
          // Both vectors are reset to ones, so that only position pos carries the pair and the one
          // from the previous round is gone.
          a.assign(len, 1), b.assign(len, 1);
          a[pos] = p[0], b[pos] = p[1];
          wyqsDiv_16s_Sfs(a.data(), b.data(), d.data(), len, sf);
          ASSERT_EQ(d[pos], want) << p[1] << " / " << p[0] << " sf " << sf << " at " << pos << " of " << len;
        }
      }
    }
  }
}

// Calls with several faults at once show which check wins: null pointer, then size, then rounding
// mode or zero constant. An out-of-range scale factor such as 40 does not change that order.
TEST(DivInt, StatusOrder) {
  Wyq16s a[2] = {1, 2}, d[2];
  EXPECT_EQ(wyqsDiv_16s_Sfs(nullptr, a, d, 0, 0), ErrNullPointer);
  EXPECT_EQ(wyqsDiv_16s_Sfs(a, a, d, 0, 0), ErrSize);
  EXPECT_EQ(wyqsDiv_16s_ISfs(a, nullptr, 2, 0), ErrNullPointer);
  EXPECT_EQ(wyqsDivC_16s_Sfs(nullptr, 0, d, 0, 0), ErrNullPointer);
  EXPECT_EQ(wyqsDivC_16s_Sfs(a, 0, d, 0, 0), ErrSize);
  EXPECT_EQ(wyqsDivC_16s_Sfs(a, 0, d, 2, 0), ErrDivByZeroConst);
  Wyq16u u[2] = {1, 2}, ud[2];
  EXPECT_EQ(wyqsDivC_16u_Sfs(nullptr, 0, ud, 2, 40), ErrNullPointer);
  EXPECT_EQ(wyqsDivC_16u_Sfs(u, 0, ud, 0, 40), ErrSize);
  EXPECT_EQ(wyqsDivC_16u_Sfs(u, 0, ud, 2, -40), ErrDivByZeroConst);
  EXPECT_EQ(wyqsDivC_8u_ISfs(0, nullptr, 2, 0), ErrNullPointer);
  // Two 16s values form one complex element, so length 1 is the longest these buffers allow.
  EXPECT_EQ(wyqsDivC_16sc_Sfs(reinterpret_cast<Wyq16sc*>(a), Wyq16sc{0, 0}, reinterpret_cast<Wyq16sc*>(d), 0, 0), ErrSize);
  EXPECT_EQ(wyqsDivC_16sc_Sfs(reinterpret_cast<Wyq16sc*>(a), Wyq16sc{0, 0}, reinterpret_cast<Wyq16sc*>(d), 1, 0),
            ErrDivByZeroConst);
  EXPECT_EQ(wyqsDivC_64s_ISfs(0, nullptr, 1, 0), ErrNullPointer);
  // 0x11 has the low four bits of the valid mode 1, so an implementation that masks the mode
  // instead of comparing it would be caught.
  for (RoundMode m : {3, -1, 0x11}) EXPECT_EQ(wyqsDiv_Round_16s_Sfs(a, a, d, 2, m, 0), ErrRoundMode);
  EXPECT_EQ(wyqsDiv_Round_16s_Sfs(a, a, nullptr, 2, 3, 0), ErrNullPointer);
  EXPECT_EQ(wyqsDiv_Round_16s_Sfs(a, a, d, 0, 3, 0), ErrSize);
  EXPECT_EQ(wyqsDiv_Round_8u_ISfs(nullptr, reinterpret_cast<Wyq8u*>(d), 1, 3, 0), ErrNullPointer);
  EXPECT_EQ(wyqsDivCRev_16u_I(1, nullptr, 1), ErrNullPointer);
  EXPECT_EQ(wyqsDiv_16sc_Sfs(reinterpret_cast<Wyq16sc*>(a), nullptr, reinterpret_cast<Wyq16sc*>(d), 1, 0),
            ErrNullPointer);
}

// Toward zero and nearest set the rounding field for the call: a caller running toward zero keeps its
// field and flags; half away works under any caller mode.
TEST(DivInt, RoundingFieldRestored) {
  // MXCSR holds the SSE rounding field in bits 13 and 14 (0x6000) and six sticky exception flags
  // in bits 0 to 5 (0x3F).
  const unsigned saved = _mm_getcsr();
  const Wyq16u a[] = {2, 3, 7, 9, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53, 59}, b[] = {7, 5, 1000, 65535, 12, 5, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  Wyq16u d[17], want[17];
  for (unsigned rc : {0x0000u, 0x2000u, 0x4000u, 0x6000u}) {
    // The mask clears the rounding field and the flags before rc is set, so any flag a call leaves
    // behind shows up in the comparison with before. The values of rc stand for nearest, down, up
    // and toward zero.
    _mm_setcsr((saved & ~0x603Fu) | rc);
    const unsigned before = _mm_getcsr();
    ASSERT_EQ(wyqsDiv_Round_16u_Sfs(a, b, d, 17, RoundNear, 0), StatusOk);
    // Under the directed modes the whole register must come back unchanged, flags included. A
    // caller already in nearest mode is held only to the rounding field, so flags raised by the
    // call are accepted there.
    if (rc != 0) EXPECT_EQ(_mm_getcsr(), before) << "rounding " << rc;
    EXPECT_EQ(_mm_getcsr() & 0x6000u, rc);
    ASSERT_EQ(wyqsDiv_Round_16u_Sfs(a, b, d, 17, RoundHalfAway, -3), StatusOk);
    for (int i = 0; i < 17; ++i) want[i] = quotientTo<Wyq16u>(b[i], a[i], -3, Mode::HalfAway);
    EXPECT_TRUE(equalValues(d, want, 17)) << "rounding " << rc;
    ASSERT_EQ(wyqsDiv_16s_Sfs(reinterpret_cast<const Wyq16s*>(a), reinterpret_cast<const Wyq16s*>(b),
                              reinterpret_cast<Wyq16s*>(d), 17, 1),
              StatusOk);
    // The same bits are read as signed, so 65535 is taken as -1, and the result is cast back to
    // unsigned for the comparison with d.
    for (int i = 0; i < 17; ++i) want[i] = static_cast<Wyq16u>(quotientTo<Wyq16s>(static_cast<Wyq16s>(b[i]), static_cast<Wyq16s>(a[i]), 1));
    EXPECT_TRUE(equalValues(d, want, 17)) << "caller rounding " << rc;
  }
  // The register belongs to the thread, so without this later tests on it would run with rounding
  // toward zero, the last mode set.
  _mm_setcsr(saved);
}

TEST(DivInt, BuildsAgree) {
  const int n = 1031;
  const std::vector<Wyq16s> a = divisors<Wyq16s>(n, 1), b = data<Wyq16s>(n, 2, 0.2);
  const std::vector<Wyq8u> a8 = divisors<Wyq8u>(n, 3), b8 = data<Wyq8u>(n, 4, 0.2);
  const std::vector<Wyq32s> b32 = data<Wyq32s>(n, 5, 0.2);
  for (int32_t sf : {-20, -3, 0, 2}) {
    // The name selects the function and decltype gives the pointer its type, so both must refer to
    // the same function. The lambda is handed the function to call and an output for n elements,
    // while the inputs are shared.
    EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsDiv_16s_Sfs", n, [&](decltype(&wyqsDiv_16s_Sfs) f, Wyq16s* o) {
      return f(a.data(), b.data(), o, n, sf);
    }));
    EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsDiv_8u_Sfs", n, [&](decltype(&wyqsDiv_8u_Sfs) f, Wyq8u* o) {
      return f(a8.data(), b8.data(), o, n, sf);
    }));
    EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsDiv_32s16s_Sfs", n, [&](decltype(&wyqsDiv_32s16s_Sfs) f, Wyq16s* o) {
      return f(a.data(), b32.data(), o, n, sf);
    }));
    EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsDiv_Round_16u_Sfs", n, [&](decltype(&wyqsDiv_Round_16u_Sfs) f, Wyq16u* o) {
      // The 16s vectors are reused as 16u through a cast, so negative values serve as large
      // operands: -1 is read as 65535.
      return f(reinterpret_cast<const Wyq16u*>(a.data()), reinterpret_cast<const Wyq16u*>(b.data()), o, n, RoundHalfAway, sf);
    }));
    EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsDivC_16u_Sfs", n, [&](decltype(&wyqsDivC_16u_Sfs) f, Wyq16u* o) {
      return f(reinterpret_cast<const Wyq16u*>(b.data()), 14, o, n, sf);
    }));
  }
}

}  // namespace
