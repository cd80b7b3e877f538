// The chirp-z plan's filter product taken in the nested FFT's last pass against the plain sequence (the
// chirp product, zeros to M, the forward M-point DFT, the filter product as its own pass, the inverse, the
// chirp product), bit for bit: lengths whose convolution lengths are the powers of two of the radix-4 range
// and the first beyond it in both precisions, the table lengths between them, odd and even, forward out of
// place and in place, inverse; source and destination flush against a guard page on either side.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "signal/transform/dft/dft_access.h"
#include "signal/transform/dft/internal/made_spec.h"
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

// The plain sequence on the spec's own chirp, filter and nested spec.
template <class T>
std::vector<Cplx<T>> plain(const DftSpec<T>* h, const Cplx<T>* x, int32_t n, bool inv, Wyq8u* work) {
  const int32_t M = h->convLen;
  const Cplx<T>* chirp = h->template at<Cplx<T>>(h->chirpTable);
  const Cplx<T>* filt = h->template at<Cplx<T>>(h->chirpFilter);
  const DftSpec<T>* c = h->template at<DftSpec<T>>(h->convSpec);
  std::vector<Cplx<T>> w(M, Cplx<T>{T(0), T(0)});
  Wyq8u* nw = c->workSize > 0 ? work : nullptr;
  for (int32_t j = 0; j < n; ++j) w[j] = twiddle<false>(x[j], chirp[j]);
  EXPECT_EQ((complexTransform<T, false>(c, w.data(), w.data(), nw)), StatusOk);
  for (int32_t j = 0; j < M; ++j) w[j] = twiddle<false>(w[j], filt[j]);
  EXPECT_EQ((complexTransform<T, true>(c, w.data(), w.data(), nw)), StatusOk);
  std::vector<Cplx<T>> y(n);
  for (int32_t j = 0; j < n; ++j) y[j] = twiddle<false>(w[j], chirp[j]);
  if (inv)
    for (int32_t k = 1, j = n - 1; k < j; ++k, --j) std::swap(y[k], y[j]);
  return y;
}

template <class T>
::testing::AssertionResult sameBits(const Cplx<T>* got, const std::vector<Cplx<T>>& want, int32_t n) {
  return wyq::test::equalBits(reinterpret_cast<const T*>(got), reinterpret_cast<const T*>(want.data()), 2 * size_t(n));
}

template <class T>
void check(int32_t n) {
  if (n <= Limits<T>::maxDirect) return;  // the direct sum
  Made<T> m;
  ASSERT_TRUE(make<T>(n, &m)) << n;
  ASSERT_GT(m.h->convLen, 0) << "n " << n << " does not take the chirp-z plan";
  std::vector<Cplx<T>> x(n);
  wyq::test::Rng rng(uint64_t(n) * 31 + sizeof(T));
  for (auto& v : x) v = Cplx<T>{T(rng.unit() * 2 - 1), T(rng.unit() * 2 - 1)};
  GuardedArena src(x.size() * sizeof(Cplx<T>) + 64), dst(x.size() * sizeof(Cplx<T>) + 64);
  for (bool inv : {false, true}) {
    const std::vector<Cplx<T>> want = plain(m.h, x.data(), n, inv, m.buf());
    for (Guard side : {Guard::After, Guard::Before}) {
      guardNote("chirp-z %zu-byte n %d", sizeof(T), n);
      const char* where = side == Guard::After ? ", guard after" : ", guard before";
      const Cplx<T>* s = src.place(x, side);
      Cplx<T>* d = dst.room<Cplx<T>>(n, side);
      const StatusCode st = inv ? complexTransform<T, true>(m.h, s, d, m.buf())
                                : complexTransform<T, false>(m.h, s, d, m.buf());
      ASSERT_EQ(st, StatusOk);
      ASSERT_TRUE(sameBits(d, want, n)) << (inv ? "inverse" : "forward") << " " << sizeof(T) << "-byte n " << n << where;
      Cplx<T>* io = src.place(x, side);
      ASSERT_EQ((inv ? complexTransform<T, true>(m.h, io, io, m.buf()) : complexTransform<T, false>(m.h, io, io, m.buf())),
                StatusOk);
      ASSERT_TRUE(sameBits(io, want, n)) << (inv ? "inverse" : "forward") << " in place " << sizeof(T) << "-byte n " << n << where;
    }
  }
}

TEST(ChirpConv, FusedFilterProductEqualsThePlainSequence) {
  // M = 128 (single only) .. 2^17 at its powers of two, table lengths between them (144, 200, 1600, 6400),
  // and M = 2^18 (the large transform: the plain pass in both).
  for (int32_t n : {61, 101, 127, 211, 251, 421, 509, 1021, 2039, 4093, 4099, 8191, 8209, 16381, 16411, 32749,
                    32771, 65521, 65537, 71, 97, 797, 3191}) {
    check<double>(n);
    check<float>(n);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
