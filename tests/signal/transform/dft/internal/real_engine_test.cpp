// The real prime-factor engine of odd lengths, its register paths (radix-3 and -5 stages and modules of 3,
// 5 and 7 with their constants folded, bins a whole register at a time) against the same engine running
// its generic sums one module and one bin at a time, bit for bit: every odd length up to 1400 that has
// a plan (every count of bins a register leaves over, stages of radix 3, 5 and the generic odd ones,
// modules of every written and generic length) and long ones whose levels recurse, both precisions and
// directions, out of place and in place, each array flush against a guard page on either side.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "signal/transform/dft/dft.h"
#include "signal/transform/dft/internal/made_spec.h"
#include "support/buffers.h"
#include "support/random.h"

using namespace wyq::WYQ_CODE::dft;
using wyq::test::Guard;
using wyq::test::GuardedArena;
using wyq::test::guardNote;

namespace {

// The real spec of n, or false where n takes another path than the prime-factor engine.
template <class T>
bool makePlan(int32_t n, wyq::test::Made<T>* p) {
  return wyq::test::make<T>(n, p, true) && p->h->len == n && p->h->primeFact != 0;
}

template <class T>
void check(int32_t n, wyq::test::Made<T>& p, bool inv, bool inPlace, Guard side) {
  guardNote("real engine N %d inv %d in place %d", n, inv, inPlace);
  const DftSpec<T>* h = p.h;
  Wyq8u* const buffer = p.buf();
  wyq::test::Rng rng(static_cast<uint64_t>(n) * 4 + inv * 2 + inPlace);
  std::vector<T> x(n);
  for (auto& v : x) v = static_cast<T>(2 * rng.unit() - 1);
  GuardedArena in, a, b;
  const T* src = in.place(x, side);
  T* want = a.room<T>(n, side);
  T* got = b.room<T>(n, side);
  if (inv) rPrimeFactOneBin<T, true>(h, src, want, buffer);
  else rPrimeFactOneBin<T, false>(h, src, want, buffer);
  if (inPlace) {
    std::memcpy(got, src, n * sizeof(T));
    if (inv) rPrimeFactInv<T>(h, got, got, buffer);
    else rPrimeFactFwd<T>(h, got, got, buffer);
  } else {
    if (inv) rPrimeFactInv<T>(h, src, got, buffer);
    else rPrimeFactFwd<T>(h, src, got, buffer);
  }
  for (int32_t i = 0; i < n; ++i)
    ASSERT_EQ(0, std::memcmp(&want[i], &got[i], sizeof(T)))
        << "N " << n << " inv " << inv << " in place " << inPlace << " value " << i;
}

template <class T>
void checkLength(int32_t n) {
  wyq::test::Made<T> p;
  if (!makePlan<T>(n, &p)) return;
  for (bool inv : {false, true})
    for (bool inPlace : {false, true})
      for (Guard side : {Guard::After, Guard::Before}) check<T>(n, p, inv, inPlace, side);
}

TEST(DftRealEngine, RegisterPathsEqualOneBinAtATime) {
  std::vector<int32_t> lengths;
  for (int32_t n = 9; n <= 1400; n += 2) lengths.push_back(n);
  // Levels above the depth limit recurse a sub-transform at a time.
  for (int32_t n : {4095, 6561, 15625, 45045}) lengths.push_back(n);
  for (int32_t n : lengths) {
    checkLength<double>(n);
    checkLength<float>(n);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
