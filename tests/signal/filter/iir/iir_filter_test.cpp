// IIR filtering with double-precision coefficients, every sample type, against a long-double transposed
// direct form II (one filter of order N, or a cascade of sections) with the coefficients divided by a0:
// whole signals and the same signals in blocks of random lengths, in place, every tail length with
// sentinels, preset delay lines, and the checks in their order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <xmmintrin.h>

#include "signal/filter/iir/iir_reference.h"
#include "support/buffers.h"

using namespace wyq::test;
using namespace wyq::test::iir;

namespace {

template <class T>
struct Made {
  std::vector<Wyq8u> mem;
  IirState* st = nullptr;
};

// A state of the sample type's arbitrary-order (bq false) or cascade kind.
template <class T>
Made<T> make(const std::vector<typename Traits<T>::Tap>& taps, int count, bool bq,
             const typename Traits<T>::Tap* dly = nullptr) {
  const Api<T>& a = api<T>();
  Made<T> m;
  int32_t size = 0;
  EXPECT_EQ((bq ? a.bqSize : a.arSize)(count, &size), StatusOk);
  m.mem.assign(size, 0xEE);
  EXPECT_EQ((bq ? a.bqInit : a.arInit)(&m.st, taps.data(), count, dly, m.mem.data()), StatusOk);
  return m;
}

template <class T>
std::vector<typename Traits<T>::Tap> tapsFor(int count, bool bq, uint64_t seed) {
  using Tap = typename Traits<T>::Tap;
  return bq ? bqTaps<Tap>(count, seed) : arTaps<Tap>(count, seed);
}

// Whether got matches the reference output y (long double): within a relative 1e-10 of the signal's
// scale for doubles, one rounding of a slightly different double for floats, one unit for integers. The
// 32fc filters rebuild their delay line from the float results, so theirs carry an error of the float's
// precision from block to block.
template <class T>
::testing::AssertionResult near(const T* got, const std::vector<typename Traits<T>::R>& y, size_t n, int sf) {
  using P = typename Traits<T>::Part;
  LD scale = 1;
  for (size_t i = 0; i < n; ++i) scale = std::max({scale, std::fabs(re(y[i])), std::fabs(im(y[i]))});
  for (size_t i = 0; i < n; ++i) {
    const LD parts[2][2] = {{partRe(got[i]), re(y[i])}, {partIm(got[i]), im(y[i])}};
    for (const auto& p : parts) {
      const LD want = expectPart<P>(p[1], sf);
      LD tol;
      if constexpr (std::is_integral_v<P>) tol = 1;
      else if constexpr (std::is_same_v<T, Wyq32fc>) tol = std::fabs(want) * 0x1p-23L + scale * 0x1p-21L;
      else if constexpr (std::is_same_v<P, float>) tol = std::fabs(want) * 0x1p-23L + scale * 1e-12L;
      else tol = scale * 1e-10L;
      if (!(std::fabs(p[0] - want) <= tol))
        return ::testing::AssertionFailure() << "sample " << i << ": " << static_cast<double>(p[0]) << ", want "
                                             << static_cast<double>(want);
    }
  }
  return ::testing::AssertionSuccess();
}

template <class T>
std::vector<typename Traits<T>::R> reference(RefFilter<typename Traits<T>::R>& f, const std::vector<T>& x) {
  std::vector<typename Traits<T>::R> y(x.size());
  for (size_t i = 0; i < x.size(); ++i) y[i] = f.step(Traits<T>::in(x[i]));
  return y;
}

template <class T>
class IirFilter : public ::testing::Test {};
using SampleTypes = ::testing::Types<Wyq64f, Wyq64fc, Wyq32f, Wyq32fc, Wyq32s, Wyq32sc, Wyq16s, Wyq16sc>;
TYPED_TEST_SUITE(IirFilter, SampleTypes);

struct Shape {
  bool bq;
  int count;
};
// Orders around the one-sample / block switch (a block longer than 4N takes the block path) and the
// small-order forms; cascades of one to five sections (the 32s cascades are another file's).
const Shape kShapes[] = {{false, 1}, {false, 2}, {false, 3}, {false, 5}, {false, 8}, {false, 13},
                         {true, 1},  {true, 2},  {true, 3},  {true, 5}};

bool skipShape(bool isInt32Real, const Shape& s) { return isInt32Real && s.bq; }

// 2500 samples (blocks of 1024, 1024, 452) in one call, in random pieces (1, short, 1023, 1025, ...),
// and in place: each against the reference; the delay line left equals the reference's.
TYPED_TEST(IirFilter, MatchesReferenceWholeAndInPieces) {
  using T = TypeParam;
  using R = typename Traits<T>::R;
  const Api<T>& a = api<T>();
  const int sf = Traits<T>::kInt ? 2 : 0;
  for (const Shape& s : kShapes) {
    if (skipShape(std::is_same_v<T, Wyq32s>, s)) continue;
    SCOPED_TRACE(::testing::Message() << (s.bq ? "sections " : "order ") << s.count);
    const auto taps = tapsFor<T>(s.count, s.bq, 7 + s.count + 100 * s.bq);
    const size_t n = 2500;
    const std::vector<T> x = signal<T>(n, 11 + s.count);
    RefFilter<R> ref(taps, s.count, s.bq);
    const std::vector<R> y = reference(ref, x);

    Made<T> one = make<T>(taps, s.count, s.bq);
    std::vector<T> out(n);
    ASSERT_EQ(a.run(x.data(), out.data(), n, one.st, sf), StatusOk);
    EXPECT_TRUE(near(out.data(), y, n, sf));

    Made<T> pieces = make<T>(taps, s.count, s.bq);
    std::vector<T> out2(n);
    Rng g(s.count * 3 + 1);
    const size_t fixed[] = {1, 2, 3, 13, 1023, 1025};
    for (size_t pos = 0, k = 0; pos < n; ++k) {
      size_t len = k < 6 ? fixed[k] : 1 + g.below(300);
      len = std::min(len, n - pos);
      ASSERT_EQ(a.run(x.data() + pos, out2.data() + pos, len, pieces.st, sf), StatusOk);
      pos += len;
    }
    EXPECT_TRUE(near(out2.data(), y, n, sf));

    Made<T> inPlace = make<T>(taps, s.count, s.bq);
    std::vector<T> io = x;
    ASSERT_EQ(a.runI(io.data(), n, inPlace.st, sf), StatusOk);
    EXPECT_EQ(std::memcmp(io.data(), out.data(), n * sizeof(T)), 0) << "in place differs";

    // Delay lines: the state's after the call against the reference's.
    const std::vector<R> want = ref.delay();
    std::vector<typename Traits<T>::Tap> d(want.size()), dIn(want.size());
    ASSERT_EQ(a.get(one.st, d.data()), StatusOk);
    ASSERT_EQ(a.get(inPlace.st, dIn.data()), StatusOk);
    EXPECT_EQ(std::memcmp(d.data(), dIn.data(), d.size() * sizeof(d[0])), 0);
    LD scale = 1;
    for (const R& v : want) scale = std::max({scale, std::fabs(re(v)), std::fabs(im(v))});
    for (size_t i = 0; i < want.size(); ++i) {
      const R got = tapOf<R>(d[i]);
      EXPECT_LE(std::abs(got - want[i]), scale * (std::is_same_v<T, Wyq32fc> ? 0x1p-20L : 1e-10L)) << "delay " << i;
    }
  }
}

// Every tail length 1 .. 2*64+3 at several alignments: the destination's margins keep their sentinels.
TYPED_TEST(IirFilter, TailLengthsKeepMargins) {
  using T = TypeParam;
  using R = typename Traits<T>::R;
  const Api<T>& a = api<T>();
  for (const Shape s : {Shape{false, 3}, Shape{true, 2}}) {
    if (skipShape(std::is_same_v<T, Wyq32s>, s)) continue;
    const auto taps = tapsFor<T>(s.count, s.bq, 5);
    const std::vector<T> x = signal<T>(131, 3);
    for (size_t len = 1; len <= 131; ++len) {
      SCOPED_TRACE(::testing::Message() << (s.bq ? "sections " : "order ") << s.count << " len " << len);
      Made<T> m = make<T>(taps, s.count, s.bq);
      SentinelBuffer<T> src(len, (len * 8) % 64), dst(len, (len * 4 + 4) % 64);
      std::copy(x.begin(), x.begin() + len, src.data());
      ASSERT_EQ(a.run(src.data(), dst.data(), static_cast<int32_t>(len), m.st, 1), StatusOk);
      EXPECT_TRUE(dst.intact());
      EXPECT_TRUE(src.intact());
      RefFilter<R> ref(taps, s.count, s.bq);
      const std::vector<R> y = reference(ref, std::vector<T>(x.begin(), x.begin() + len));
      EXPECT_TRUE(near(dst.data(), y, len, Traits<T>::kInt ? 1 : 0));
    }
  }
}

// A delay line set before filtering is the reference's starting delay line; reading gives back what was
// set, a null line clears it, and a state of another kind is refused.
TYPED_TEST(IirFilter, DelayLines) {
  using T = TypeParam;
  using R = typename Traits<T>::R;
  using Tap = typename Traits<T>::Tap;
  const Api<T>& a = api<T>();
  for (const Shape s : {Shape{false, 4}, Shape{true, 3}}) {
    if (skipShape(std::is_same_v<T, Wyq32s>, s)) continue;
    const auto taps = tapsFor<T>(s.count, s.bq, 9);
    const int len = s.bq ? 2 * s.count : s.count;
    std::vector<Tap> d0(len);
    Rng g(4);
    std::vector<R> dr(len);
    for (int i = 0; i < len; ++i) {
      if constexpr (Traits<T>::kComplex) d0[i] = Wyq64fc{g.unit() - 0.5, g.unit() - 0.5};
      else d0[i] = g.unit() - 0.5;
      dr[i] = tapOf<R>(d0[i]);
    }
    // Integer samples see the delay line in their own units.
    if (Traits<T>::kInt)
      for (int i = 0; i < len; ++i) {
        if constexpr (Traits<T>::kComplex) d0[i].re *= 500, d0[i].im *= 500;
        else d0[i] *= 500;
        dr[i] = tapOf<R>(d0[i]);
      }
    for (int viaInit = 0; viaInit < 2; ++viaInit) {
      Made<T> m = make<T>(taps, s.count, s.bq, viaInit ? d0.data() : nullptr);
      if (!viaInit) ASSERT_EQ(a.set(m.st, d0.data()), StatusOk);
      std::vector<Tap> back(len);
      ASSERT_EQ(a.get(m.st, back.data()), StatusOk);
      EXPECT_EQ(std::memcmp(back.data(), d0.data(), len * sizeof(Tap)), 0);
      const std::vector<T> x = signal<T>(300, 8);
      std::vector<T> out(300);
      ASSERT_EQ(a.run(x.data(), out.data(), 300, m.st, 0), StatusOk);
      RefFilter<R> ref(taps, s.count, s.bq);
      ref.setDelay(dr);
      EXPECT_TRUE(near(out.data(), reference(ref, x), 300, 0));
      ASSERT_EQ(a.set(m.st, nullptr), StatusOk);
      ASSERT_EQ(a.get(m.st, back.data()), StatusOk);
      for (const Tap& v : back) EXPECT_EQ(std::abs(tapOf<R>(v)), 0);
    }
  }
}

// Checks in order: null pointers, then the length (the delay line is left as it was), then the kind.
TYPED_TEST(IirFilter, ChecksInOrder) {
  using T = TypeParam;
  using Tap = typename Traits<T>::Tap;
  const Api<T>& a = api<T>();
  const auto taps = tapsFor<T>(2, false, 1);
  Made<T> m = make<T>(taps, 2, false);
  std::vector<T> x = signal<T>(8, 1), y(8);
  EXPECT_EQ(a.run(x.data(), y.data(), 8, nullptr, 0), ErrNullPointer);
  EXPECT_EQ(a.run(nullptr, y.data(), 0, m.st, 0), ErrNullPointer);
  EXPECT_EQ(a.run(x.data(), nullptr, 8, m.st, 0), ErrNullPointer);
  EXPECT_EQ(a.runI(nullptr, 8, m.st, 0), ErrNullPointer);
  const Tap d[2] = {Tap{}, Tap{}};
  std::vector<Tap> before(2), after(2);
  ASSERT_EQ(a.set(m.st, d), StatusOk);
  ASSERT_EQ(a.run(x.data(), y.data(), 3, m.st, 0), StatusOk);
  ASSERT_EQ(a.get(m.st, before.data()), StatusOk);
  EXPECT_EQ(a.run(x.data(), y.data(), 0, m.st, 0), ErrSize);
  EXPECT_EQ(a.runI(x.data(), -1, m.st, 0), ErrSize);
  ASSERT_EQ(a.get(m.st, after.data()), StatusOk);
  EXPECT_EQ(std::memcmp(before.data(), after.data(), sizeof(Tap) * 2), 0);
  // A state of a kind of another sample type, for filtering and for the delay-line pair.
  std::vector<Wyq8u> other(40000);
  IirState* st = nullptr;
  const std::vector<Wyq64f> rt = arTaps<Wyq64f>(2, 3);
  const std::vector<Wyq64fc> ct = arTaps<Wyq64fc>(2, 3);
  if constexpr (std::is_same_v<T, Wyq32f>) ASSERT_EQ(wyqsIIRInit64f_16s(&st, rt.data(), 2, nullptr, other.data()), StatusOk);
  else if constexpr (Traits<T>::kComplex) ASSERT_EQ(wyqsIIRInit_64fc(&st, ct.data(), 2, nullptr, other.data()), StatusOk);
  else ASSERT_EQ(wyqsIIRInit64f_32f(&st, rt.data(), 2, nullptr, other.data()), StatusOk);
  if (std::is_same_v<T, Wyq64fc>) ASSERT_EQ(wyqsIIRInit64fc_32fc(&st, ct.data(), 2, nullptr, other.data()), StatusOk);
  const std::vector<T> keep = y;
  EXPECT_EQ(a.run(x.data(), y.data(), 8, st, 0), ErrSpecMismatch);
  EXPECT_EQ(std::memcmp(keep.data(), y.data(), 8 * sizeof(T)), 0);
  EXPECT_EQ(a.get(st, after.data()), ErrSpecMismatch);
  EXPECT_EQ(a.set(st, nullptr), ErrSpecMismatch);
  EXPECT_EQ(a.get(nullptr, after.data()), ErrNullPointer);
  EXPECT_EQ(a.get(m.st, nullptr), ErrNullPointer);
  EXPECT_EQ(a.set(nullptr, d), ErrNullPointer);
}

// ---- scale factors, saturation, rounding ------------------------------------------------------------------

// y = g x through an order-1 filter and a one-section cascade, one sample (one-sample step) and 40
// samples (block path), for every scale-factor class.
struct ScaleCase {
  int32_t sf;
  double g;
  int32_t x;
  int32_t want16, want32;
};
const ScaleCase kScaleCases[] = {
    {0, 0.5, 5, 2, 2},           {0, 0.5, 7, 4, 4},     {0, 0.5, -5, -2, -2},   {1, 1, 10, 5, 5},
    {1, 1, 6, 3, 3},             {2, 1, 10, 2, 2},      {2, 1, 14, 4, 4},       {-2, 1, 3, 12, 12},
    {0, 1e6, 30000, 32767, 2147483647},                 {0, 1e6, -30000, -32768, -2147483647 - 1},
    {0, 7e4, 30000, 32767, 2100000000},                 {30, 1e6, 30000, 28, 28},
    {1022, 1, 30000, 0, 0},      {1023, 1, 30000, 0, 0}, {1100, 1, 30000, 0, 0}, {INT32_MAX, 1, 30000, 0, 0},
    {-1022, 1, 1, 32767, 2147483647},                    {-1100, 1, 1, 32767, 2147483647},
    {-1100, 1, -1, -32768, -2147483647 - 1},             {-1100, 1, 0, 0, 0},
    {INT32_MIN, 1, 2, 32767, 2147483647},                {INT32_MIN, 1, 0, 0, 0},
};

template <class T>
void scaleCases(bool bq) {
  const Api<T>& a = api<T>();
  for (const ScaleCase& c : kScaleCases) {
    SCOPED_TRACE(::testing::Message() << "sf " << c.sf << " g " << c.g << " x " << c.x << (bq ? " cascade" : ""));
    const std::vector<Wyq64f> taps = bq ? std::vector<Wyq64f>{c.g, 0, 0, 1, 0, 0} : std::vector<Wyq64f>{c.g, 0, 1, 0};
    const int32_t want = sizeof(T) == 2 ? c.want16 : c.want32;
    for (const int32_t len : {1, 40}) {
      Made<T> m = make<T>(taps, 1, bq);
      std::vector<T> x(len, static_cast<T>(c.x)), y(len);
      ASSERT_EQ(a.run(x.data(), y.data(), len, m.st, c.sf), StatusOk);
      for (const T& v : y) EXPECT_EQ(v, want);
    }
  }
}

TEST(IirScale, RealIntegerTypes) {
  scaleCases<Wyq16s>(false);
  scaleCases<Wyq16s>(true);
  scaleCases<Wyq32s>(false);
}

// Each part of a complex integer result is converted like its real type, saturation included.
TEST(IirScale, ComplexIntegerTypes) {
  for (const bool bq : {false, true}) {
    const Api<Wyq16sc>& a = api<Wyq16sc>();
    const Wyq64fc g{0.5, 0}, z{0, 0}, one{1, 0};
    const std::vector<Wyq64fc> taps = bq ? std::vector<Wyq64fc>{g, z, z, one, z, z} : std::vector<Wyq64fc>{g, z, one, z};
    Made<Wyq16sc> m = make<Wyq16sc>(taps, 1, bq);
    std::vector<Wyq16sc> x(40, Wyq16sc{5, 7}), y(40);
    ASSERT_EQ(a.run(x.data(), y.data(), 40, m.st, 0), StatusOk);
    for (const Wyq16sc& v : y) EXPECT_TRUE(v.re == 2 && v.im == 4);
    const Api<Wyq32sc>& b = api<Wyq32sc>();
    const Wyq64fc big{1e4, 1e4};
    const std::vector<Wyq64fc> t2 = bq ? std::vector<Wyq64fc>{big, z, z, one, z, z} : std::vector<Wyq64fc>{big, z, one, z};
    Made<Wyq32sc> m2 = make<Wyq32sc>(t2, 1, bq);
    std::vector<Wyq32sc> x2(40, Wyq32sc{300000, 0}), y2(40);
    ASSERT_EQ(b.run(x2.data(), y2.data(), 40, m2.st, -1), StatusOk);
    for (const Wyq32sc& v : y2) EXPECT_TRUE(v.re == 2147483647 && v.im == 2147483647);
  }
}

// Integer results are rounded in the caller's rounding mode, which the call leaves as it was.
TEST(IirScale, CallersRoundingMode) {
  const unsigned saved = _mm_getcsr();
  struct Mode {
    unsigned bits;
    int16_t pos, neg;
  } modes[] = {{0x0000, 2, -2}, {0x2000, 2, -3}, {0x4000, 3, -2}, {0x6000, 2, -2}};
  for (const Mode& md : modes)
    for (const bool bq : {false, true}) {
      const std::vector<Wyq64f> taps = bq ? std::vector<Wyq64f>{0.5, 0, 0, 1, 0, 0} : std::vector<Wyq64f>{0.5, 0, 1, 0};
      Made<Wyq16s> m = make<Wyq16s>(taps, 1, bq);
      std::vector<Wyq16s> x(30), y(30);
      for (int i = 0; i < 30; ++i) x[i] = i % 2 ? -5 : 5;
      _mm_setcsr((saved & ~0x6000u) | md.bits);
      const StatusCode st = wyqsIIR64f_16s_Sfs(x.data(), y.data(), 30, m.st, 0);
      const unsigned after = _mm_getcsr();
      _mm_setcsr(saved);
      ASSERT_EQ(st, StatusOk);
      EXPECT_EQ(after & 0x6000u, md.bits);
      for (int i = 0; i < 30; ++i) EXPECT_EQ(y[i], i % 2 ? md.neg : md.pos) << "mode " << md.bits << " i " << i;
    }
}

// A 32f result beyond the single range is infinite; the filter runs on in double.
TEST(IirScale, FloatOverflowIsInfinite) {
  const std::vector<Wyq64f> taps{1e300, 0, 1, 0};
  Made<Wyq32f> m = make<Wyq32f>(taps, 1, false);
  std::vector<Wyq32f> x(20, 1.0f), y(20);
  ASSERT_EQ(wyqsIIR64f_32f(x.data(), y.data(), 20, m.st), StatusOk);
  for (float v : y) EXPECT_TRUE(std::isinf(v) && v > 0);
}

}  // namespace
