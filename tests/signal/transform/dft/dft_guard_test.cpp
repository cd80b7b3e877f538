// The DFT family on the caller's memory only: every array a transform is given (source, destination, the
// spec block, the initialisation and work buffers, each of exactly its queried size) placed flush against
// a no-access page, in one run ending at the page and in one starting right after one; out of place and
// in place (where the form allows it, whose result must equal the out-of-place bits); every kind and
// real layout for each length 1 .. 2100 and a fixed draw of longer lengths up to 2^17; the analytic
// signal over the real and complex DFTs. A read or write outside an array ends the run with SIGSEGV.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/buffers.h"
#include "support/random.h"
#include "wyq/wyqsignal.h"

using namespace wyq::test;

namespace {

const char* sideName(Guard g) { return g == Guard::After ? "ending at the page" : "starting after the page"; }

// Lengths 1 .. 2100, then a fixed draw of longer ones up to 2^17 (a draw per kind, so that together the
// kinds meet a few hundred).
std::vector<int> lengths(uint64_t seed) {
  std::vector<int> v;
  for (int n = 1; n <= 2100; ++n) v.push_back(n);
  Rng r(seed);
  for (int k = 0; k < 32; ++k) v.push_back(2101 + static_cast<int>(r.below((1 << 17) - 2100)));
  return v;
}

constexpr int32_t kFlags[4] = {FftNoScale, FftScaleFwd, FftScaleInv, FftScaleSqrt};

using SizeFn = StatusCode (*)(int32_t, int32_t, AlgHint, int32_t*, int32_t*, int32_t*);
using InitFn = StatusCode (*)(int32_t, int32_t, AlgHint, Wyq8u*, Wyq8u*);

// The arrays of one side: each in a mapping of its own, flush against its guard page.
struct Placement {
  explicit Placement(Guard g) : side(g) {}
  Guard side;
  GuardedArena spec, init, work, in[2], out[2];
  // The spec of kind `kind`, length n, built in the spec and init arrays; work of the queried size.
  bool build(const char* kind, SizeFn size, InitFn initFn, int n, int32_t flag, Wyq8u** specMem, Wyq8u** workBuf) {
    guardNote("%s N %d, arrays %s", kind, n, sideName(side));
    int32_t s = 0, i = 0, w = 0;
    EXPECT_EQ(size(n, flag, HintNone, &s, &i, &w), StatusOk) << n;
    *specMem = spec.room<Wyq8u>(s, side);
    *workBuf = w ? work.room<Wyq8u>(w, side) : nullptr;
    Wyq8u* ib = i ? init.room<Wyq8u>(i, side) : nullptr;
    const StatusCode st = initFn(n, flag, HintNone, *specMem, ib);
    EXPECT_EQ(st, StatusOk) << n;
    return st == StatusOk;
  }
};

template <class T>
struct Api;
#define WYQ_DFT_GUARD_API(T, t)                                                                                \
  template <>                                                                                                 \
  struct Api<T> {                                                                                             \
    using Cx = T##c;                                                                                          \
    using SpecC = DFTSpec_C_##t##c;                                                                           \
    using SpecS = DFTSpec_C_##t;                                                                              \
    using SpecR = DFTSpec_R_##t;                                                                              \
    static constexpr const char *nameC = "C_" #t "c", *nameS = "C_" #t, *nameR = "R_" #t;                    \
    static constexpr SizeFn sizeC = wyqsDFTGetSize_C_##t##c, sizeS = wyqsDFTGetSize_C_##t,                    \
                            sizeR = wyqsDFTGetSize_R_##t;                                                     \
    static constexpr InitFn initC = wyqsDFTInit_C_##t##c, initS = wyqsDFTInit_C_##t, initR = wyqsDFTInit_R_##t; \
    static constexpr StatusCode (*c[2])(const Cx*, Cx*, const SpecC*, Wyq8u*) = {wyqsDFTFwd_CToC_##t##c,      \
                                                                                 wyqsDFTInv_CToC_##t##c};     \
    static constexpr StatusCode (*s[2])(const T*, const T*, T*, T*, const SpecS*, Wyq8u*) = {                \
        wyqsDFTFwd_CToC_##t, wyqsDFTInv_CToC_##t};                                                            \
    static constexpr StatusCode (*fwdR[3])(const T*, T*, const SpecR*, Wyq8u*) = {                           \
        wyqsDFTFwd_RToPerm_##t, wyqsDFTFwd_RToPack_##t, wyqsDFTFwd_RToCCS_##t};                               \
    static constexpr StatusCode (*invR[3])(const T*, T*, const SpecR*, Wyq8u*) = {                           \
        wyqsDFTInv_PermToR_##t, wyqsDFTInv_PackToR_##t, wyqsDFTInv_CCSToR_##t};                               \
  };
WYQ_DFT_GUARD_API(Wyq32f, 32f)
WYQ_DFT_GUARD_API(Wyq64f, 64f)
#undef WYQ_DFT_GUARD_API

template <class T>
bool sameBits(const T* a, const T* b, size_t count) {
  return std::memcmp(a, b, count * sizeof(T)) == 0;
}

// Interleaved complex: forward and inverse, out of place and in place.
template <class T>
void sweepComplex(Placement& p, int n) {
  using A = Api<T>;
  using Cx = typename A::Cx;
  Wyq8u *spec, *work;
  ASSERT_TRUE(p.build(A::nameC, A::sizeC, A::initC, n, kFlags[n % 4], &spec, &work));
  Cx* src = p.in[0].room<Cx>(n, p.side);
  Cx* dst = p.out[0].room<Cx>(n, p.side);
  fillUniform(&src->re, 2 * size_t(n), n, T(-1), T(1));
  std::vector<Cx> want(n);
  for (int inv = 0; inv < 2; ++inv) {
    const auto* sp = reinterpret_cast<const typename A::SpecC*>(spec);
    ASSERT_EQ(A::c[inv](src, dst, sp, work), StatusOk) << n;
    want.assign(dst, dst + n);
    std::memcpy(dst, src, n * sizeof(Cx));
    ASSERT_EQ(A::c[inv](dst, dst, sp, work), StatusOk) << n;
    ASSERT_TRUE(sameBits(dst, want.data(), n)) << "in place, N " << n << " inv " << inv;
  }
}

// Split complex: four arrays, each against its own page.
template <class T>
void sweepSplit(Placement& p, int n) {
  using A = Api<T>;
  Wyq8u *spec, *work;
  ASSERT_TRUE(p.build(A::nameS, A::sizeS, A::initS, n, kFlags[(n + 1) % 4], &spec, &work));
  T *re = p.in[0].room<T>(n, p.side), *im = p.in[1].room<T>(n, p.side);
  T *dr = p.out[0].room<T>(n, p.side), *di = p.out[1].room<T>(n, p.side);
  fillUniform(re, n, n, T(-1), T(1));
  fillUniform(im, n, n + 1, T(-1), T(1));
  std::vector<T> wr(n), wi(n);
  for (int inv = 0; inv < 2; ++inv) {
    const auto* sp = reinterpret_cast<const typename A::SpecS*>(spec);
    ASSERT_EQ(A::s[inv](re, im, dr, di, sp, work), StatusOk) << n;
    wr.assign(dr, dr + n), wi.assign(di, di + n);
    std::memcpy(dr, re, n * sizeof(T)), std::memcpy(di, im, n * sizeof(T));
    ASSERT_EQ(A::s[inv](dr, di, dr, di, sp, work), StatusOk) << n;
    ASSERT_TRUE(sameBits(dr, wr.data(), n) && sameBits(di, wi.data(), n)) << "in place, N " << n << " inv " << inv;
  }
}

// Real: the three forward layouts, then each inverse of the forward result; both out of place and in
// place (the in-place array holds the longer of the two, N + 2 values for CCS).
template <class T>
void sweepReal(Placement& p, int n) {
  using A = Api<T>;
  Wyq8u *spec, *work;
  ASSERT_TRUE(p.build(A::nameR, A::sizeR, A::initR, n, kFlags[(n + 2) % 4], &spec, &work));
  const auto* sp = reinterpret_cast<const typename A::SpecR*>(spec);
  T* src = p.in[0].room<T>(n, p.side);
  fillUniform(src, n, n, T(-1), T(1));
  std::vector<T> want, res;
  for (int lay = 0; lay < 3; ++lay) {
    const size_t len = lay == 2 ? 2 * size_t(n / 2) + 2 : n;
    guardNote("%s N %d layout %d forward, arrays %s", A::nameR, n, lay, sideName(p.side));
    T* dst = p.out[0].room<T>(len, p.side);
    ASSERT_EQ(A::fwdR[lay](src, dst, sp, work), StatusOk) << n;
    want.assign(dst, dst + len);
    std::memcpy(dst, src, n * sizeof(T));
    ASSERT_EQ(A::fwdR[lay](dst, dst, sp, work), StatusOk) << n;
    ASSERT_TRUE(sameBits(dst, want.data(), len)) << "forward in place, N " << n << " layout " << lay;
    guardNote("%s N %d layout %d inverse, arrays %s", A::nameR, n, lay, sideName(p.side));
    const T* spectrum = p.in[1].place(want.data(), len, p.side);
    T* out = p.out[1].room<T>(n, p.side);
    ASSERT_EQ(A::invR[lay](spectrum, out, sp, work), StatusOk) << n;
    res.assign(out, out + n);
    T* both = p.out[0].place(want.data(), len, p.side);
    ASSERT_EQ(A::invR[lay](both, both, sp, work), StatusOk) << n;
    ASSERT_TRUE(sameBits(both, res.data(), n)) << "inverse in place, N " << n << " layout " << lay;
  }
}

template <class Sweep>
void everyLength(uint64_t seed, Sweep sweep) {
  Placement sides[2] = {Placement(Guard::After), Placement(Guard::Before)};
  for (int n : lengths(seed))
    for (Placement& p : sides) {
      sweep(p, n);
      if (::testing::Test::HasFailure()) return;
    }
}

TEST(DftGuard, Complex32) { everyLength(1, [](Placement& p, int n) { sweepComplex<Wyq32f>(p, n); }); }
TEST(DftGuard, Complex64) { everyLength(2, [](Placement& p, int n) { sweepComplex<Wyq64f>(p, n); }); }
TEST(DftGuard, Split32) { everyLength(3, [](Placement& p, int n) { sweepSplit<Wyq32f>(p, n); }); }
TEST(DftGuard, Split64) { everyLength(4, [](Placement& p, int n) { sweepSplit<Wyq64f>(p, n); }); }
TEST(DftGuard, Real32) { everyLength(5, [](Placement& p, int n) { sweepReal<Wyq32f>(p, n); }); }
TEST(DftGuard, Real64) { everyLength(6, [](Placement& p, int n) { sweepReal<Wyq64f>(p, n); }); }

// The analytic signal: the spec and its buffer, the N real samples and the N complex results, each
// against a page.
TEST(DftGuard, Hilbert) {
  everyLength(7, [](Placement& p, int n) {
    guardNote("Hilbert N %d, arrays %s", n, sideName(p.side));
    int32_t s = 0, b = 0;
    ASSERT_EQ(wyqsHilbertGetSize_32f32fc(n, HintNone, &s, &b), StatusOk) << n;
    auto* spec = reinterpret_cast<HilbertSpec*>(p.spec.room<Wyq8u>(s, p.side));
    Wyq8u* buf = p.work.room<Wyq8u>(b, p.side);
    ASSERT_EQ(wyqsHilbertInit_32f32fc(n, HintNone, spec, buf), StatusOk) << n;
    float* src = p.in[0].room<float>(n, p.side);
    fillUniform(src, n, n, -1.0f, 1.0f);
    ASSERT_EQ(wyqsHilbert_32f32fc(src, p.out[0].room<Wyq32fc>(n, p.side), spec, buf), StatusOk) << n;
  });
}

}  // namespace
