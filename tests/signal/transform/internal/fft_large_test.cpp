// The large transform's tables and the divided transform below the exported entries: the sizes of every
// row of the large plans' table, workSize after initialisation equal to the query's, the first record of
// every step table, the place of the inner level's step table; the divided transform (two core calls and
// the last pass) against a long-double reference of length 4n in every form and direction, its round trip,
// the last pass cut into column ranges, the impulses, unaligned and in-place uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "signal/transform/fft/fft.h"
#include "signal/transform/internal/fft_entries.h"
#include "signal/transform/fft_reference.h"
#include "support/compare.h"
#include "support/random.h"
#include "wyq/wyqsignal.h"


using namespace wyq::WYQ_CODE;
using namespace wyq::WYQ_CODE::fft;
using namespace wyq::test;

namespace {

struct SizeRow {
  bool dbl;
  int order;
  std::vector<int> levels;
  int leaf;
  int64_t bitRev, work;
};
const SizeRow kSizeRows[] = {
    {true, 17, {17}, 11, 131136, 32768},      {true, 18, {18}, 12, 2112, 65536},
    {true, 20, {20}, 14, 5184, 262144},       {true, 21, {21}, 13, 9280, 131072},
    {true, 24, {24}, 16, 66624, 1048576},     {true, 25, {25, 17}, 11, 132160, 131072},
    {true, 27, {27, 19}, 13, 525376, 131072}, {false, 18, {18}, 14, 262208, 131072},
    {false, 19, {19}, 15, 4672, 262144},      {false, 20, {20}, 14, 5184, 131072},
    {false, 25, {25}, 17, 36928, 1048576},    {false, 26, {26, 18}, 14, 69696, 131072},
    {false, 28, {28, 20}, 14, 266304, 131072},
};

// Table bytes: the step tables (2^(L-1) complex values per level), the leaf's radix-4 table plus 64 bytes,
// the bit-reversal table.
TEST(FftLargeTables, Sizes) {
  for (const SizeRow& r : kSizeRows) {
    const int64_t es = r.dbl ? 16 : 8;
    int64_t want = (es << r.leaf) + 64 + r.bitRev;
    for (int L : r.levels) want += es << (L - 1);
    int64_t spec = 0, work = 0;
    if (r.dbl) largeSizes<double>(r.order, &spec, &work);
    else largeSizes<float>(r.order, &spec, &work);
    EXPECT_EQ(spec, want) << (r.dbl ? "double " : "float ") << r.order;
    EXPECT_EQ(work, r.work) << (r.dbl ? "double " : "float ") << r.order;
  }
}

// Initialisation through this build's entry: workSize equals the query's, each step table starts with
// T1 = T2 = T3 = (1, -0), and with two levels the inner step table lies 2^(L1 - 1) es bytes below the
// outer one. The orders above 25 (double) and 24 (float) need hundreds of MiB to GiB and run only in the
// long run.
template <class T>
void checkInit(const SizeRow& r) {
  using Size = StatusCode (*)(int32_t, FftFlag, AlgHint, int32_t*, int32_t*, int32_t*);
  using Init = StatusCode (*)(void**, int32_t, FftFlag, AlgHint, Wyq8u*, Wyq8u*);
  const Size size = sizeof(T) == 8 ? &WYQ_FN(wyqsFFTGetSize_C_64fc) : &WYQ_FN(wyqsFFTGetSize_C_32fc);
  const Init init = sizeof(T) == 8 ? reinterpret_cast<Init>(&WYQ_FN(wyqsFFTInit_C_64fc))
                                   : reinterpret_cast<Init>(&WYQ_FN(wyqsFFTInit_C_32fc));
  int32_t s, i, w;
  ASSERT_EQ(size(r.order, FftNoScale, HintNone, &s, &i, &w), StatusOk);
  EXPECT_EQ(w, r.work + 64);
  std::vector<Wyq8u> spec(s), ib(i);
  void* p = nullptr;
  ASSERT_EQ(init(&p, r.order, FftNoScale, HintNone, spec.data(), ib.data()), StatusOk);
  const FftHeader<T>* h = static_cast<const FftHeader<T>*>(p);
  EXPECT_EQ(h->workSize + 64, w);
  constexpr int V = 16 / sizeof(T);
  for (size_t d = 0; d < 3; ++d) {
    if (d >= r.levels.size()) {
      EXPECT_EQ(h->stepTwdTab[d], nullptr);
      continue;
    }
    const T* t = h->stepTwdTab[d];
    for (int m = 0; m < 3; ++m) {
      EXPECT_EQ(t[2 * V * m], T(1)) << "depth " << d << " T" << m + 1;
      EXPECT_EQ(t[2 * V * m + V], T(0));
      EXPECT_TRUE(std::signbit(t[2 * V * m + V])) << "depth " << d << " T" << m + 1 << ": -0.0";
    }
  }
  if (r.levels.size() == 2) {
    const int64_t dist = reinterpret_cast<const char*>(h->stepTwdTab[0]) - reinterpret_cast<const char*>(h->stepTwdTab[1]);
    EXPECT_EQ(dist, int64_t{2 * static_cast<int64_t>(sizeof(T))} << (r.levels[1] - 1));
  }
  // The last table ends inside the queried block.
  EXPECT_LE(reinterpret_cast<const Wyq8u*>(h->stepTwdTab[0]) + (int64_t{2 * static_cast<int64_t>(sizeof(T))} << (r.order - 1)),
            spec.data() + s);
}

TEST(FftLargeTables, InitMatchesQuery) {
  const bool all = std::getenv("WYQ_FFT_LARGE_MAX_ORDER") != nullptr;
  for (const SizeRow& r : kSizeRows) {
    if (!all && r.order > (r.dbl ? 25 : 24)) continue;
    SCOPED_TRACE((r.dbl ? "double " : "float ") + std::to_string(r.order));
    if (r.dbl) checkInit<double>(r);
    else checkInit<float>(r);
  }
}

// ---- divided transform ---------------------------------------------------------------------------------

using LC = std::complex<long double>;

// The tables of a divided transform of length 4n in caller memory: the core's radix-4 and bit-reversal
// tables of length n, and the last-pass section (the stage of length 4n): the last section of the
// radix-4 table of length 4n where that table has it, else from the definition.
template <class T>
struct Divided {
  int64_t n;
  std::vector<T> base, twd, twd4, lastOwn;
  std::vector<int32_t> bitRev;
  const T* last = nullptr;
  explicit Divided(int64_t n_) : n(n_) {
    const int order = log2i(n), order4 = order + 2;
    base.resize((size_t{1} << order4) / 4 + 64);
    const T* b;
    int bo;
    if (order4 <= 10) {
      b = sizeof(T) == 8 ? reinterpret_cast<const T*>(kFixTwiddle64f) : reinterpret_cast<const T*>(kFixTwiddle32f);
      bo = 10;
    } else {
      initTabTwdBase(order4, alignedIn(base));
      b = alignedIn(base);
      bo = order4;
    }
    twd.resize(2 * n + 64);
    initTabTwdL1(order, b, bo, alignedIn(twd));
    bitRev.resize(n / 4 + 64);
    initTabBitRevNorm(order, alignedIn(bitRev));
    const bool inTable = sizeof(T) == 8 || order4 % 2 == 0;
    if (inTable) {
      twd4.resize(8 * n + 64);
      initTabTwdL1(order4, b, bo, alignedIn(twd4));
      // The table of length 4n is the one of length n (stages of 1.5 L values up to L = n, of the
      // parity of the order) followed by the stage of length 4n.
      int64_t off = 0;
      for (int64_t L = order % 2 ? 32 : 16; L <= n; L *= 4) off += 3 * L / 2;
      last = alignedIn(twd4) + off;
    } else {
      lastOwn.resize(6 * n + 64);
      T* p = alignedIn(lastOwn);
      constexpr int V = 16 / sizeof(T);
      const long double pi = 3.141592653589793238462643383279502884L;
      for (int64_t k = 0; k < n; k += V)
        for (int m = 1; m <= 3; ++m) {
          for (int l = 0; l < V; ++l) *p++ = static_cast<T>(cosl(2 * pi * m * (k + l) / (4 * n)));
          for (int l = 0; l < V; ++l) *p++ = static_cast<T>(-sinl(2 * pi * m * (k + l) / (4 * n)));
        }
      last = alignedIn(lastOwn);
    }
  }
  const T* twdP() const { return reinterpret_cast<const T*>((reinterpret_cast<uintptr_t>(twd.data()) + 63) & ~uintptr_t{63}); }
  const int32_t* brP() const {
    return reinterpret_cast<const int32_t*>((reinterpret_cast<uintptr_t>(bitRev.data()) + 63) & ~uintptr_t{63});
  }
  static int log2i(int64_t v) {
    int r = 0;
    while ((int64_t{1} << r) < v) ++r;
    return r;
  }
  template <class E>
  static E* alignedIn(std::vector<E>& v) {
    return reinterpret_cast<E*>((reinterpret_cast<uintptr_t>(v.data()) + 63) & ~uintptr_t{63});
  }
};

// A 16-byte aligned array of m T values starting off bytes past a 64-byte boundary.
template <class T>
struct Arr {
  std::vector<unsigned char> mem;
  T* p;
  Arr(size_t m, size_t off) : mem(m * sizeof(T) + 128) {
    p = reinterpret_cast<T*>((reinterpret_cast<uintptr_t>(mem.data()) + 63) / 64 * 64 + off);
  }
};

// The whole divided transform of x (4n interleaved values) into y, in the interleaved form (core input
// from x, sub-transform array A, last pass in `ranges` pieces) or the plane form.
template <class T, bool Inv>
void divided(const Divided<T>& t, const T* x, T* A, T* y, int ranges, T* work) {
  const int64_t n = t.n;
  coreMT<T, Inv>(x, A, static_cast<int32_t>(n), t.twdP(), t.brP(), work);
  coreMT<T, Inv>(x + 4, A + 4 * n, static_cast<int32_t>(n), t.twdP(), t.brP(), work);
  // Column k0 reads record k0 / V of 6 V values.
  const int64_t cnt = n / ranges;
  for (int64_t k0 = 0; k0 < n; k0 += cnt)
    fact4Last<T, Inv>(A + 2 * k0, y + 2 * k0, static_cast<int32_t>(n), static_cast<int32_t>(cnt), t.last + 6 * k0);
}
template <class T>
::testing::AssertionResult closeTo(const std::vector<LC>& got, const std::vector<LC>& want, long double scale) {
  long double norm = 0, maxErr = 0;
  for (const LC& v : want) norm += std::norm(v);
  const long double b = wyq::test::fft::bound<T>(want.size(), sqrtl(norm)) * scale;
  size_t at = 0;
  for (size_t i = 0; i < got.size(); ++i) {
    const long double e = std::abs(got[i] - want[i] * scale);
    if (!(e <= maxErr)) maxErr = e, at = i;
  }
  if (maxErr <= b) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "max error " << static_cast<double>(maxErr) << " at " << at << ", bound "
                                       << static_cast<double>(b);
}

template <class T>
class FftDivided : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(FftDivided, Precisions);

// Both forms, both directions, against the reference of length 4n; the last pass in 1, 2, 4 and n/V
// ranges gives the same bits; forward then inverse returns 4n x.
TYPED_TEST(FftDivided, MatchesReference) {
  using T = TypeParam;
  constexpr int V = 16 / sizeof(T);
  const std::vector<int64_t> lengths = sizeof(T) == 8 ? std::vector<int64_t>{64, 128, 1024, 2048, 4096}
                                                      : std::vector<int64_t>{32, 64, 2048, 4096, 8192};
  for (int64_t n : lengths) {
    SCOPED_TRACE("n " + std::to_string(n));
    const Divided<T> t(n);
    const size_t N = 4 * n;
    // Input aligned to the element only.
    Arr<T> x(2 * N + 2, sizeof(T)), A(2 * N, 0), y(2 * N, 0), work(4 * n, 0), back(2 * N, 0);
    fillUniform(x.p, 2 * N, 40 + n, T(-1), T(1));
    std::vector<LC> xl(N);
    for (size_t i = 0; i < N; ++i) xl[i] = LC(x.p[2 * i], x.p[2 * i + 1]);
    for (int inv = 0; inv < 2; ++inv) {
      const std::vector<LC> want = wyq::test::fft::dft(xl, inv ? 1 : -1);
      auto run = [&](T* yy, int ranges) {
        if (inv) divided<T, true>(t, x.p, A.p, yy, ranges, work.p);
        else divided<T, false>(t, x.p, A.p, yy, ranges, work.p);
      };
      run(y.p, 1);
      std::vector<LC> got(N);
      for (size_t i = 0; i < N; ++i) got[i] = LC(y.p[2 * i], y.p[2 * i + 1]);
      EXPECT_TRUE(closeTo<T>(got, want, 1)) << (inv ? "inverse" : "forward") << " interleaved";
      const std::vector<T> first(y.p, y.p + 2 * N);
      for (int ranges : {2, 4, static_cast<int>(n / V)}) {
        run(y.p, ranges);
        EXPECT_TRUE(equalBits(y.p, first.data(), 2 * N)) << ranges << " ranges";
      }
      // Plane form: the core from planes, the last pass into planes.
      Arr<T> xr(N, 0), xi(N, 0), yr(N, sizeof(T)), yi(N, 0);
      for (size_t i = 0; i < N; ++i) xr.p[i] = x.p[2 * i], xi.p[i] = x.p[2 * i + 1];
      auto core = inv ? coreMTSplit<T, true> : coreMTSplit<T, false>;
      auto lastS = inv ? fact4LastSplit<T, true> : fact4LastSplit<T, false>;
      core(xr.p, xi.p, A.p, static_cast<int32_t>(n), t.twdP(), t.brP());
      core(xr.p + 2, xi.p + 2, A.p + 4 * n, static_cast<int32_t>(n), t.twdP(), t.brP());
      lastS(A.p, yr.p, yi.p, static_cast<int32_t>(n), static_cast<int32_t>(n), t.last);
      for (size_t i = 0; i < N; ++i) got[i] = LC(yr.p[i], yi.p[i]);
      EXPECT_TRUE(closeTo<T>(got, want, 1)) << (inv ? "inverse" : "forward") << " planes";
    }
    // Forward then inverse: 4n x.
    divided<T, false>(t, x.p, A.p, y.p, 1, work.p);
    divided<T, true>(t, y.p, A.p, back.p, 4, work.p);
    std::vector<LC> got(N);
    for (size_t i = 0; i < N; ++i) got[i] = LC(back.p[2 * i], back.p[2 * i + 1]);
    EXPECT_TRUE(closeTo<T>(got, xl, static_cast<long double>(N))) << "round trip";
  }
}

// Impulses: element 0 gives ones in the first sub-transform and zeros in the second, element 1 the
// reverse, elements 2 and 3 zeros in both.
TYPED_TEST(FftDivided, Impulses) {
  using T = TypeParam;
  constexpr int V = 16 / sizeof(T);
  const int64_t n = 64;
  const Divided<T> t(n);
  for (int at = 0; at < 4; ++at) {
    Arr<T> x(8 * n, 0), dst(4 * n, 0), work(4 * n, 0);
    std::fill(x.p, x.p + 8 * n, T(0));
    x.p[2 * at] = 1;
    coreMT<T, false>(x.p, dst.p, static_cast<int32_t>(n), t.twdP(), t.brP(), work.p);
    for (int e = 0; e < 2; ++e)
      for (int64_t k = 0; k < n; ++k) {
        // Lane-split: group of V values, V real parts, then V imaginary parts.
        const int64_t i = e * n + k, g = 2 * (i - i % V);
        EXPECT_EQ(dst.p[g + i % V], at == e ? T(1) : T(0)) << "impulse " << at << " sub " << e << " k " << k;
        EXPECT_EQ(dst.p[g + V + i % V], T(0));
      }
  }
}

// The interleaved core with its destination off 16-byte alignment, in place, and with an aligned
// destination (which leaves the work buffer alone); inputs aligned to the element only; the interleaved
// last pass in place and into an unaligned destination.
TYPED_TEST(FftDivided, PlacementAndAlignment) {
  using T = TypeParam;
  const int64_t n = sizeof(T) == 8 ? 128 : 64;
  const Divided<T> t(n);
  const int32_t* br = t.brP();
  Arr<T> x(8 * n + 2, 0), xu(8 * n + 2, sizeof(T)), d(4 * n, 0), du(4 * n, sizeof(T)), work(4 * n, 0);
  fillUniform(x.p, 8 * n, 5, T(-1), T(1));
  std::memcpy(xu.p, x.p, 8 * n * sizeof(T));
  const std::vector<T> keep(x.p, x.p + 8 * n);
  std::fill(work.p, work.p + 4 * n, T(7));
  coreMT<T, false>(x.p, d.p, static_cast<int32_t>(n), t.twdP(), br, work.p);
  const std::vector<T> want(d.p, d.p + 4 * n);
  EXPECT_TRUE(equalBits(x.p, keep.data(), 8 * n)) << "input unchanged";
  EXPECT_TRUE(std::all_of(work.p, work.p + 4 * n, [](T v) { return v == T(7); })) << "work buffer untouched";
  coreMT<T, false>(x.p, du.p, static_cast<int32_t>(n), t.twdP(), br, work.p);
  EXPECT_TRUE(equalBits(du.p, want.data(), 4 * n)) << "unaligned destination";
  coreMT<T, false>(xu.p, d.p, static_cast<int32_t>(n), t.twdP(), br, work.p);
  EXPECT_TRUE(equalBits(d.p, want.data(), 4 * n)) << "unaligned input";
  // In place: the input array is the destination (the computation goes through the work buffer).
  Arr<T> io(8 * n, 0);
  std::memcpy(io.p, x.p, 8 * n * sizeof(T));
  coreMT<T, false>(io.p, io.p, static_cast<int32_t>(n), t.twdP(), br, work.p);
  EXPECT_TRUE(equalBits(io.p, want.data(), 4 * n)) << "in place";
  // Last pass in place and to an unaligned destination, over a full sub-transform array.
  Arr<T> A(8 * n, 0), y(8 * n, 0), yu(8 * n, sizeof(T));
  coreMT<T, true>(x.p, A.p, static_cast<int32_t>(n), t.twdP(), br, work.p);
  coreMT<T, true>(x.p + 4, A.p + 4 * n, static_cast<int32_t>(n), t.twdP(), br, work.p);
  fact4Last<T, true>(A.p, y.p, static_cast<int32_t>(n), static_cast<int32_t>(n), t.last);
  fact4Last<T, true>(A.p, yu.p, static_cast<int32_t>(n), static_cast<int32_t>(n), t.last);
  EXPECT_TRUE(equalBits(yu.p, y.p, 8 * n)) << "last pass, unaligned destination";
  fact4Last<T, true>(A.p, A.p, static_cast<int32_t>(n), static_cast<int32_t>(n), t.last);
  EXPECT_TRUE(equalBits(A.p, y.p, 8 * n)) << "last pass in place";
}

}  // namespace
