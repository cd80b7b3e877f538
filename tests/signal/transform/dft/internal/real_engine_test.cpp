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
#include "support/buffers.h"
#include "support/random.h"

using namespace wyq::WYQ_CODE::dft;
using wyq::test::Guard;
using wyq::test::GuardedArena;
using wyq::test::guardNote;

namespace {

struct Plan {
  std::vector<Wyq8u> spec, work;
  const void* header = nullptr;
  Wyq8u* buffer = nullptr;
};

// The real spec of n, or false where n takes another path than the prime-factor engine.
template <class T>
bool makePlan(int32_t n, Plan* p) {
  int32_t s = 0, i = 0, w = 0;
  if (dftGetSize<T>(true, n, FftNoScale, 0, &s, &i, &w) != StatusOk) return false;
  p->spec.assign(s, 0), p->work.assign(w + 64, 0);
  std::vector<Wyq8u> init(i + 64);
  const int32_t tag = sizeof(T) == 8 ? TagDFT_R_64f : TagDFT_R_32f;
  if (dftInit<T>(true, tag, n, FftNoScale, 0, p->spec.data(), init.data()) != StatusOk) return false;
  const auto* h = reinterpret_cast<const DftSpec<T>*>(alignUp64(p->spec.data()));
  p->header = h;
  p->buffer = alignUp64(p->work.data());
  return h->len == n && h->primeFact != 0;
}

template <class T>
void check(int32_t n, const Plan& p, bool inv, bool inPlace, Guard side) {
  guardNote("real engine N %d inv %d in place %d", n, inv, inPlace);
  const auto* h = static_cast<const DftSpec<T>*>(p.header);
  wyq::test::Rng rng(static_cast<uint64_t>(n) * 4 + inv * 2 + inPlace);
  std::vector<T> x(n);
  for (auto& v : x) v = static_cast<T>(2 * rng.unit() - 1);
  GuardedArena in, a, b;
  const T* src = in.place(x, side);
  T* want = a.room<T>(n, side);
  T* got = b.room<T>(n, side);
  if (inv) rPrimeFactOneBin<T, true>(h, src, want, p.buffer);
  else rPrimeFactOneBin<T, false>(h, src, want, p.buffer);
  if (inPlace) {
    std::memcpy(got, src, n * sizeof(T));
    if (inv) rPrimeFactInv<T>(h, got, got, p.buffer);
    else rPrimeFactFwd<T>(h, got, got, p.buffer);
  } else {
    if (inv) rPrimeFactInv<T>(h, src, got, p.buffer);
    else rPrimeFactFwd<T>(h, src, got, p.buffer);
  }
  for (int32_t i = 0; i < n; ++i)
    ASSERT_EQ(0, std::memcmp(&want[i], &got[i], sizeof(T)))
        << "N " << n << " inv " << inv << " in place " << inPlace << " value " << i;
}

template <class T>
void checkLength(int32_t n) {
  Plan p;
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
