// IIR filtering with single-precision coefficients: the size queries and initialisations, every kind
// (real and complex, arbitrary order and cascades, direct form I, 16-bit data) against a long-double
// transposed direct form II with the coefficients divided by a0, signals cut into calls, in place, delay
// lines, the 16-bit conversion in every rounding mode, the channel-array forms and the checks.
#include <gtest/gtest.h>

#include <cfenv>
#include <cstring>
#include <string>
#include <xmmintrin.h>

#include "signal/filter/iir/iir_reference.h"
#include "support/test_code.h"

using namespace wyq::test;
using namespace wyq::test::iir;

namespace {

// Tells the size formulas below whether to add the extra bytes that the AVX2 build reserves for
// low orders.
bool avx2Build() {
  const std::string code = WYQ_TEST_CODE;
  return code == "j8" || code == "r8";
}

// ---- size queries ---------------------------------------------------------------------------------------

using SizeFn = StatusCode (*)(int32_t, int32_t*);
// Pairs a size query with its expected value in closed form. The formula works in 64 bits so that
// SizeQueries can also evaluate it for counts whose size does not fit the query's 32-bit result.
struct SizeRow {
  SizeFn fn;
  int64_t (*bytes)(int64_t);
  const char* name;
};
// Clears the low four bits, rounding down to a multiple of 16. The formulas add 15 beforehand,
// which turns this into rounding up: f16(8 n + 19) is 8 n + 4 rounded up, so n = 2 gives 20, then
// 32.
int64_t f16(int64_t v) { return v & ~int64_t{15}; }
// The same for multiples of 32, where the formulas include 31 in the argument: f32(16 n + 39) is
// 16 n + 8 rounded up.
int64_t f32(int64_t v) { return v & ~int64_t{31}; }
const SizeRow kSizes[] = {
    {wyqsIIRGetStateSize_32f,
     [](int64_t n) {
       // The AVX2 addition stops after order 8, so the size is not monotone there: order 8 takes
       // 5096 + 1360 = 6456 bytes, order 9 just 5128. A buffer sized for a higher order may
       // therefore be too small for a lower one.
       return f16(8 * n + 19) + f16(4 * n + 19) + 32 * n + 4712 + (avx2Build() && n <= 8 ? 112 * n + 464 : 0);
     },
     "32f"},
    {wyqsIIRGetStateSize32f_16s, [](int64_t n) { return f16(8 * n + 19) + f16(4 * n + 19) + 32 * n + 8808; },
     "32f_16s"},
    {wyqsIIRGetStateSize_BiQuad_32f, [](int64_t m) { return f16(20 * m + 15) + f16(8 * m + 15) + 288 * m + 4672; },
     "BiQuad_32f"},
    {wyqsIIRGetStateSize32f_BiQuad_16s, [](int64_t m) { return f16(20 * m + 15) + f16(8 * m + 15) + 160 * m + 8744; },
     "32f_BiQuad_16s"},
    {wyqsIIRGetStateSize_BiQuad_DF1_32f, [](int64_t m) { return f16(20 * m + 15) + 144 * m + 512; }, "DF1_32f"},
    {wyqsIIRGetStateSize_32fc,
     [](int64_t n) {
       // The complex kind has the same cut after order 8, while the 16-bit kinds, real and
       // complex, have no such term in any build.
       return f32(16 * n + 39) + f32(8 * n + 39) + 128 * n + 9456 + (avx2Build() && n <= 8 ? 448 * n + 1856 : 0);
     },
     "32fc"},
    {wyqsIIRGetStateSize32fc_16sc, [](int64_t n) { return f32(16 * n + 39) + f32(8 * n + 39) + 128 * n + 17648; },
     "32fc_16sc"},
    {wyqsIIRGetStateSize_BiQuad_32fc, [](int64_t m) { return f32(40 * m + 31) + f32(16 * m + 31) + 1184 * m + 9152; },
     "BiQuad_32fc"},
    {wyqsIIRGetStateSize32fc_BiQuad_16sc,
     [](int64_t m) { return f32(40 * m + 31) + f32(16 * m + 31) + 1184 * m + 17344; }, "32fc_BiQuad_16sc"},
};

TEST(Iir32State, SizeQueries) {
  int32_t two = 0;
  ASSERT_EQ(wyqsIIRGetStateSize_32f(2, &two), StatusOk);
  // A literal check that does not go through the table: for order 2 the parts are 32 + 16 + 64 +
  // 4712 = 4824, and the AVX2 addition is 112 * 2 + 464 = 688.
  EXPECT_EQ(two, avx2Build() ? 4824 + 688 : 4824);
  for (const SizeRow& r : kSizes) {
    SCOPED_TRACE(r.name);
    // 8 and 9 straddle the AVX2 cut; the odd counts and 4097 exercise the rounding terms.
    for (const int32_t n : {1, 2, 3, 8, 9, 40, 4097}) {
      int32_t size = -1;
      ASSERT_EQ(r.fn(n, &size), StatusOk) << n;
      EXPECT_EQ(size, r.bytes(n)) << n;
    }
    int32_t size = 77;
    // Both arguments are wrong here, which pins the order of the checks: the null pointer is
    // reported before the count.
    EXPECT_EQ(r.fn(0, nullptr), ErrNullPointer);
    EXPECT_EQ(r.fn(0, &size), ErrFilterOrder);
    EXPECT_EQ(r.fn(-3, &size), ErrFilterOrder);
    // Sizes are formed in 64 bits: a count whose size passes 2^31 - 1 bytes is refused, the largest that
    // fits is reported.
    int64_t lo = 1, hi = INT32_MAX;
    // Bisection with the invariant that the size for lo fits in 31 bits and the size for hi does
    // not. It ends with the two adjacent, so lo is the largest accepted count and hi the smallest
    // refused one. The dip after order 8 does no harm, since the limit lies at counts in the
    // millions.
    while (hi - lo > 1) {
      const int64_t mid = (lo + hi) / 2;
      (r.bytes(mid) <= INT32_MAX ? lo : hi) = mid;
    }
    EXPECT_EQ(r.fn(static_cast<int32_t>(hi), &size), ErrFilterOrder);
    // A refused query must leave the output alone, so the 77 set before the failing calls is still
    // there.
    EXPECT_EQ(size, 77);
    ASSERT_EQ(r.fn(static_cast<int32_t>(lo), &size), StatusOk);
    EXPECT_EQ(size, r.bytes(lo));
  }
}

// ---- kinds ----------------------------------------------------------------------------------------------

enum Form { kAr, kBq, kDf1 };

// Taps of a stable filter (iir_reference.h) rounded to single precision.
std::vector<float> realTaps(int count, Form f, uint64_t seed) {
  const auto d = f == kAr ? arTaps<Wyq64f>(count, seed) : bqTaps<Wyq64f>(count, seed);
  return std::vector<float>(d.begin(), d.end());
}
std::vector<Wyq32fc> cplxTaps(int count, Form f, uint64_t seed) {
  const auto d = f == kAr ? arTaps<Wyq64fc>(count, seed) : bqTaps<Wyq64fc>(count, seed);
  std::vector<Wyq32fc> t(d.size());
  for (size_t i = 0; i < d.size(); ++i) t[i] = Wyq32fc{static_cast<float>(d[i].re), static_cast<float>(d[i].im)};
  return t;
}
// The same taps for the reference, exactly.
std::vector<Wyq64f> wide(const std::vector<float>& t) { return std::vector<Wyq64f>(t.begin(), t.end()); }
// Float to double loses nothing, so the reference works from the very coefficients the library
// receives and rounding of the taps does not enter the comparison.
std::vector<Wyq64fc> wide(const std::vector<Wyq32fc>& t) {
  std::vector<Wyq64fc> w(t.size());
  for (size_t i = 0; i < t.size(); ++i) w[i] = Wyq64fc{t[i].re, t[i].im};
  return w;
}

// A direct-form-I reference: per section x(n-2) x(n-1) y(n-2) y(n-1).
struct Df1Ref {
  std::vector<LD> c, h;  // b0 b1 b2 a1 a2 per section (divided by a0)
  Df1Ref(const std::vector<float>& t, int m) : h(4 * m, 0) {
    for (int s = 0; s < m; ++s) {
      // Held as long double so that the divisions below are done in that precision. Sections are
      // stored as b0 b1 b2 a0 a1 a2, hence index 3 for a0 and its absence from the list of copied
      // taps.
      const LD a0 = t[6 * s + 3];
      for (int k : {0, 1, 2, 4, 5}) c.push_back(t[6 * s + k] / a0);
    }
  }
  // Runs one sample through the cascade: the output of a section is the input of the next, and
  // with zero sections x would come back unchanged.
  LD step(LD x) {
    for (size_t s = 0; s < h.size() / 4; ++s) {
      const LD* q = &c[5 * s];
      LD* p = &h[4 * s];
      const LD y = q[0] * x + q[1] * p[1] + q[2] * p[0] - q[3] * p[3] - q[4] * p[2];
      // The order matters: the older value takes over the newer one before that is overwritten.
      // Storing x in p[1] first would put the current input in both places.
      p[0] = p[1], p[1] = x, p[2] = p[3], p[3] = y;
      x = y;
    }
    return x;
  }
};

// The exported functions of one kind, type-erased over its sample type T and its state type.
template <class T, class St, class Tap>
struct Kind {
  const char* name;
  Form form;
  StatusCode (*size)(int32_t, int32_t*);
  StatusCode (*init)(St**, const Tap*, int32_t, const Tap*, Wyq8u*);
  // The last argument is the scale factor. Floating-point kinds have none, so their table entries
  // wrap the export in a lambda that drops it, and checkKind can call all kinds alike.
  StatusCode (*run)(const T*, T*, int32_t, St*, int32_t);
  StatusCode (*runI)(T*, int32_t, St*, int32_t);
  StatusCode (*get)(const St*, Tap*);
  StatusCode (*set)(St*, const Tap*);
};

// Keeps a state together with the buffer it lies in. Moving an Owned keeps st valid because a
// moved vector hands over its storage; a copy would have st pointing into the buffer of the
// original.
template <class St>
struct Owned {
  std::vector<Wyq8u> mem;
  St* st = nullptr;
};
template <class T, class St, class Tap>
Owned<St> make(const Kind<T, St, Tap>& k, const std::vector<Tap>& taps, int count, const Tap* dly = nullptr,
               size_t misalign = 0) {
  Owned<St> o;
  int32_t size = 0;
  // EXPECT rather than ASSERT, because a function that returns a value cannot use the ASSERT
  // macros.
  EXPECT_EQ(k.size(count, &size), StatusOk);
  // The non-zero fill exposes an initialisation that relies on cleared memory. With misalign the
  // buffer still has exactly size bytes after the offset, so the queried size has to include the
  // room lost to aligning the state.
  o.mem.assign(size + misalign, 0xEE);
  EXPECT_EQ(k.init(&o.st, taps.data(), count, dly, o.mem.data() + misalign), StatusOk);
  return o;
}

using K32f = Kind<Wyq32f, IirState32f, Wyq32f>;
using K32fc = Kind<Wyq32fc, IirState32fc, Wyq32fc>;
using K16s = Kind<Wyq16s, IirState32f, Wyq32f>;
using K16sc = Kind<Wyq16sc, IirState32fc, Wyq32fc>;

// Tests further down pick entries by index: 0 is the arbitrary order, 1 the cascade, 2 direct form
// I. New kinds belong at the end.
const K32f k32f[] = {
    {"32f", kAr, wyqsIIRGetStateSize_32f, wyqsIIRInit_32f,
     [](const Wyq32f* s, Wyq32f* d, int32_t n, IirState32f* st, int32_t) { return wyqsIIR_32f(s, d, n, st); },
     [](Wyq32f* s, int32_t n, IirState32f* st, int32_t) { return wyqsIIR_32f_I(s, n, st); }, wyqsIIRGetDlyLine_32f,
     wyqsIIRSetDlyLine_32f},
    {"BiQuad_32f", kBq, wyqsIIRGetStateSize_BiQuad_32f, wyqsIIRInit_BiQuad_32f,
     [](const Wyq32f* s, Wyq32f* d, int32_t n, IirState32f* st, int32_t) { return wyqsIIR_32f(s, d, n, st); },
     [](Wyq32f* s, int32_t n, IirState32f* st, int32_t) { return wyqsIIR_32f_I(s, n, st); }, wyqsIIRGetDlyLine_32f,
     wyqsIIRSetDlyLine_32f},
    {"DF1_32f", kDf1, wyqsIIRGetStateSize_BiQuad_DF1_32f, wyqsIIRInit_BiQuad_DF1_32f,
     [](const Wyq32f* s, Wyq32f* d, int32_t n, IirState32f* st, int32_t) { return wyqsIIR_32f(s, d, n, st); },
     [](Wyq32f* s, int32_t n, IirState32f* st, int32_t) { return wyqsIIR_32f_I(s, n, st); }, wyqsIIRGetDlyLine_32f,
     wyqsIIRSetDlyLine_32f},
};
const K32fc k32fc[] = {
    {"32fc", kAr, wyqsIIRGetStateSize_32fc, wyqsIIRInit_32fc,
     [](const Wyq32fc* s, Wyq32fc* d, int32_t n, IirState32fc* st, int32_t) { return wyqsIIR_32fc(s, d, n, st); },
     [](Wyq32fc* s, int32_t n, IirState32fc* st, int32_t) { return wyqsIIR_32fc_I(s, n, st); },
     wyqsIIRGetDlyLine_32fc, wyqsIIRSetDlyLine_32fc},
    {"BiQuad_32fc", kBq, wyqsIIRGetStateSize_BiQuad_32fc, wyqsIIRInit_BiQuad_32fc,
     [](const Wyq32fc* s, Wyq32fc* d, int32_t n, IirState32fc* st, int32_t) { return wyqsIIR_32fc(s, d, n, st); },
     [](Wyq32fc* s, int32_t n, IirState32fc* st, int32_t) { return wyqsIIR_32fc_I(s, n, st); },
     wyqsIIRGetDlyLine_32fc, wyqsIIRSetDlyLine_32fc},
};
// These exports already have the signatures of Kind, scale factor included, so they need no
// wrapper. They share the state type of the 32f kinds, which means a mix-up compiles and has to be
// refused at run time.
const K16s k16s[] = {
    {"32f_16s", kAr, wyqsIIRGetStateSize32f_16s, wyqsIIRInit32f_16s, wyqsIIR32f_16s_Sfs, wyqsIIR32f_16s_ISfs,
     wyqsIIRGetDlyLine32f_16s, wyqsIIRSetDlyLine32f_16s},
    {"32f_BiQuad_16s", kBq, wyqsIIRGetStateSize32f_BiQuad_16s, wyqsIIRInit32f_BiQuad_16s, wyqsIIR32f_16s_Sfs,
     wyqsIIR32f_16s_ISfs, wyqsIIRGetDlyLine32f_16s, wyqsIIRSetDlyLine32f_16s},
};
const K16sc k16sc[] = {
    {"32fc_16sc", kAr, wyqsIIRGetStateSize32fc_16sc, wyqsIIRInit32fc_16sc, wyqsIIR32fc_16sc_Sfs, wyqsIIR32fc_16sc_ISfs,
     wyqsIIRGetDlyLine32fc_16sc, wyqsIIRSetDlyLine32fc_16sc},
    {"32fc_BiQuad_16sc", kBq, wyqsIIRGetStateSize32fc_BiQuad_16sc, wyqsIIRInit32fc_BiQuad_16sc, wyqsIIR32fc_16sc_Sfs,
     wyqsIIR32fc_16sc_ISfs, wyqsIIRGetDlyLine32fc_16sc, wyqsIIRSetDlyLine32fc_16sc},
};

template <class Tap>
std::vector<Tap> tapsOf(Form f, int count, uint64_t seed) {
  // The branches return different vector types, so the choice has to be made at compile time; a
  // plain if would not compile.
  if constexpr (std::is_same_v<Tap, Wyq32f>) return realTaps(count, f, seed);
  else return cplxTaps(count, f, seed);
}

// The reference of a kind: a long-double filter of the same taps, and its delay line in the kind's order.
template <class R, class Tap>
struct Ref {
  Form form;
  RefFilter<R> tdf2;
  std::vector<Df1Ref> df1;
  // For direct form I, tdf2 is built with a count of 1 and left idle, as step and delay go to df1
  // instead. df1 is a vector so that it can stay empty for the other forms, Df1Ref having no
  // default constructor.
  Ref(Form f, const std::vector<Tap>& taps, int count) : form(f), tdf2(wide(taps), f == kDf1 ? 1 : count, f != kAr) {
    if constexpr (std::is_same_v<Tap, Wyq32f>)
      if (f == kDf1) df1.emplace_back(taps, count);
  }
  R step(R x) {
    if constexpr (std::is_same_v<R, LD>)
      if (form == kDf1) return df1[0].step(x);
    return tdf2.step(x);
  }
  // The layout has to match what the library's Get and Set exchange for that form, since checkKind
  // passes it to init and compares it with Get's result.
  std::vector<R> delay() const {
    if constexpr (std::is_same_v<R, LD>)
      if (form == kDf1) return df1[0].h;
    return tdf2.delay();
  }
};

// got within tol of the reference values (each part).
template <class T, class R>
::testing::AssertionResult close(const T* got, const std::vector<R>& want, size_t n, LD tol, int sf = 0,
                                 bool toInt = false) {
  for (size_t i = 0; i < n; ++i) {
    const LD g[2] = {partRe(got[i]), partIm(got[i])};
    LD w[2] = {re(want[i]), im(want[i])};
    // For 16-bit samples the reference is first converted with the scale factor, so both sides are
    // compared as output integers.
    if (toInt)
      for (LD& v : w) v = expectPart<Wyq16s>(v, sf);
    // Written as a negated <= so that a NaN on either side fails; with > it would pass unnoticed.
    for (int p = 0; p < 2; ++p)
      if (!(std::fabs(g[p] - w[p]) <= tol))
        return ::testing::AssertionFailure() << "value " << i << "." << p << ": " << static_cast<double>(g[p])
                                             << ", want " << static_cast<double>(w[p]);
  }
  return ::testing::AssertionSuccess();
}

// Every kind over one long signal cut into calls of random lengths (blocks, single samples, lengths
// around 4 times the order), out of place and in place, from a preset delay line, against the reference;
// the delay line after; Set with a vector and with null.
template <class T, class St, class Tap>
void checkKind(const Kind<T, St, Tap>& k, int count, uint64_t seed) {
  using R = typename Traits<Tap>::R;
  constexpr bool kInt = Traits<T>::kInt;
  SCOPED_TRACE(::testing::Message() << k.name << " count " << count);
  const std::vector<Tap> taps = tapsOf<Tap>(k.form, count, seed);
  // One value per order for the arbitrary form, two per section for a cascade and four per section
  // for direct form I: five sections give 10 and 20 values.
  const int dlyLen = k.form == kAr ? count : (k.form == kBq ? 2 * count : 4 * count);
  Ref<R, Tap> ref(k.form, taps, count);
  // A preset delay line: the reference's state after a short prefix.
  const std::vector<T> pre = signal<T>(7, seed + 1, 2000);
  // Running a few samples gives delay values that a real signal can produce, and none of the
  // prefix is fed to the library.
  for (const T& v : pre) ref.step(Traits<T>::in(v));
  const std::vector<R> d0 = ref.delay();
  std::vector<Tap> dly(dlyLen);
  // Init takes the delay line in single precision, so the long-double values are rounded here.
  for (int i = 0; i < dlyLen; ++i) dly[i] = partsOf<Tap>(re(d0[i]), im(d0[i]));
  // The reference continues from the rounded values, as the state holds them.
  if constexpr (std::is_same_v<R, LD>) {
    // Without this step the reference would go on from its unrounded values and start out slightly
    // apart from the library.
    if (k.form == kDf1)
      for (int i = 0; i < dlyLen; ++i) ref.df1[0].h[i] = dly[i];
    else
      ref.tdf2.setDelay(std::vector<R>(dly.begin(), dly.end()));
  } else {
    std::vector<R> r(dlyLen);
    for (int i = 0; i < dlyLen; ++i) r[i] = R(dly[i].re, dly[i].im);
    ref.tdf2.setDelay(r);
  }
  // Derives a scale factor of -1, 0 or 1 from the seed: 39 gives -1, 31 gives 0 and 41 gives 1.
  const int sf = kInt ? static_cast<int>(seed % 3) - 1 : 0;
  const std::vector<T> x = signal<T>(2600, seed + 2, 3000);
  std::vector<R> want(x.size());
  LD scale = 1;
  for (size_t i = 0; i < x.size(); ++i) {
    want[i] = ref.step(Traits<T>::in(x[i]));
    // Tracks the largest output part. Starting from 1 keeps the tolerance from vanishing for a
    // very quiet result.
    scale = std::max({scale, std::fabs(re(want[i])), std::fabs(im(want[i]))});
  }
  // Integers may land one step apart when the reference lies near a rounding boundary. Floats get
  // an error relative to the peak, so a peak of 3000 allows 0.09 at any sample, even a small one.
  const LD tol = kInt ? 1 : scale * 3e-5L;

  // State a starts seed % 32 bytes into its allocation and b at the beginning, so the comparison
  // of their outputs also shows that the buffer's alignment does not change results.
  Owned<St> a = make(k, taps, count, dly.data(), seed % 32), b = make(k, taps, count, dly.data());
  std::vector<T> out(x.size() + 2), inPlace = x;
  const T sentinel = partsOf<T>(77, -77);
  out.back() = sentinel;
  Rng g(seed);
  for (size_t pos = 0; pos < x.size();) {
    // Lengths just at and above 4 * count, and around 1024, aim at places where an implementation
    // may change its path. The minimum below trims the last piece to what is left of the signal.
    const size_t pick[] = {1, 2, static_cast<size_t>(4 * count), static_cast<size_t>(4 * count + 1), 1024, 1500,
                           static_cast<size_t>(1 + g.below(300))};
    const size_t n = std::min(x.size() - pos, pick[g.below(7)]);
    ASSERT_EQ(k.run(x.data() + pos, out.data() + pos, static_cast<int32_t>(n), a.st, sf), StatusOk);
    // b gets the same cuts as a but works on its own copy of the signal, so both states advance in
    // step.
    ASSERT_EQ(k.runI(inPlace.data() + pos, static_cast<int32_t>(n), b.st, sf), StatusOk);
    pos += n;
  }
  EXPECT_TRUE(close(out.data(), want, x.size(), tol, sf, kInt));
  // The two ways of calling must agree bit for bit; the tolerance applies just to the long-double
  // reference.
  EXPECT_EQ(std::memcmp(out.data(), inPlace.data(), x.size() * sizeof(T)), 0);
  EXPECT_EQ(std::memcmp(&out.back(), &sentinel, sizeof(T)), 0);

  // The delay line after is the reference's, unscaled whatever the scale factor.
  std::vector<Tap> got(dlyLen + 1, partsOf<Tap>(55, 55));
  ASSERT_EQ(k.get(a.st, got.data()), StatusOk);
  EXPECT_TRUE(close(got.data(), ref.delay(), dlyLen, scale * 3e-5L));
  // got has one element more than the delay line, and its 55 must survive, or Get wrote past the
  // end.
  EXPECT_EQ(partRe(got[dlyLen]), 55);
  // Set with null starts from silence: an impulse then gives the impulse response, the same as a fresh
  // state's.
  ASSERT_EQ(k.set(a.st, nullptr), StatusOk);
  // Created without a delay line, which has to mean the same as setting null on a used state.
  Owned<St> fresh = make(k, taps, count);
  std::vector<T> imp(40, partsOf<T>(0, 0)), r1(40), r2(40);
  imp[0] = partsOf<T>(kInt ? 1000 : 1, kInt ? -500 : 0.5);
  // Scale factor 0 here, whatever sf was, since both responses are compared with each other and
  // not with the reference.
  ASSERT_EQ(k.run(imp.data(), r1.data(), 40, a.st, 0), StatusOk);
  ASSERT_EQ(k.run(imp.data(), r2.data(), 40, fresh.st, 0), StatusOk);
  EXPECT_EQ(std::memcmp(r1.data(), r2.data(), sizeof(T) * 40), 0);
  // Set with a vector, then Get returns it.
  ASSERT_EQ(k.set(a.st, dly.data()), StatusOk);
  ASSERT_EQ(k.get(a.st, got.data()), StatusOk);
  // Set followed by Get must return the identical bits, so the state may not keep the delay line
  // in a form that loses precision.
  EXPECT_EQ(std::memcmp(got.data(), dly.data(), dlyLen * sizeof(Tap)), 0);
}

TEST(Iir32Filter, RealKindsAgainstReference) {
  // The count also goes into the seed, so each count of a kind has its own taps, signal, cuts and
  // misalignment.
  for (const K32f& k : k32f)
    for (const int count : k.form == kAr ? std::vector<int>{1, 2, 3, 8, 13} : std::vector<int>{1, 2, 5})
      checkKind(k, count, 10 + count);
}
TEST(Iir32Filter, ComplexKindsAgainstReference) {
  for (const K32fc& k : k32fc)
    for (const int count : k.form == kAr ? std::vector<int>{1, 4, 8, 11} : std::vector<int>{1, 3})
      checkKind(k, count, 20 + count);
}
TEST(Iir32Filter, SixteenBitKindsAgainstReference) {
  // Seeds 31, 34 and 39 give scale factors 0, 0 and -1; the complex kinds below get 1, 0 and 0
  // from 41, 43 and 46. Changing the counts changes which factors are covered.
  for (const K16s& k : k16s)
    for (const int count : {1, 4, 9}) checkKind(k, count, 30 + count);
  for (const K16sc& k : k16sc)
    for (const int count : {1, 3, 6}) checkKind(k, count, 40 + count);
}

// ---- initialisation rules -------------------------------------------------------------------------------

TEST(Iir32State, InitChecksAndTaps) {
  // Shared by all the initialisations here. The largest need is one complex 16-bit section: 64 +
  // 32 + 1184 + 17344 = 18624 bytes.
  std::vector<Wyq8u> mem(20000);
  IirState32f* st = nullptr;
  IirState32fc* cst = nullptr;
  std::vector<float> t = {1, 0.5f, 2, 0.25f};  // order 1
  EXPECT_EQ(wyqsIIRInit_32f(&st, nullptr, 1, nullptr, mem.data()), ErrNullPointer);
  EXPECT_EQ(wyqsIIRInit_32f(nullptr, t.data(), 1, nullptr, mem.data()), ErrNullPointer);
  EXPECT_EQ(wyqsIIRInit_32f(&st, t.data(), 1, nullptr, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsIIRInit_32f(&st, t.data(), 0, nullptr, mem.data()), ErrFilterOrder);
  // The count has to be refused before any tap is read, as t holds four floats.
  EXPECT_EQ(wyqsIIRInit_BiQuad_DF1_32f(&st, t.data(), INT32_MAX, nullptr, mem.data()), ErrFilterOrder);
  // The state lies at the buffer rounded up to 32 bytes.
  Wyq8u* base = mem.data() + (32 - reinterpret_cast<uintptr_t>(mem.data()) % 32) % 32;
  // base is a multiple of 32, so base + 32 is used as it is, while offsets 1 and 31 (base + 33 and
  // base + 63) both round up to base + 64.
  for (size_t off : {0, 1, 31}) {
    ASSERT_EQ(wyqsIIRInit_32f(&st, t.data(), 1, nullptr, base + 32 + off), StatusOk);
    EXPECT_EQ(reinterpret_cast<Wyq8u*>(st), base + (off ? 64 : 32));
  }
  // a0 of +0 and -0 is refused; a NaN a0 is not.
  for (float a0 : {0.0f, -0.0f}) {
    // An order-1 filter is stored as b0 b1 a0 a1, so index 2 is a0.
    t[2] = a0;
    EXPECT_EQ(wyqsIIRInit_32f(&st, t.data(), 1, nullptr, mem.data()), ErrDivByZeroConst);
    EXPECT_EQ(wyqsIIRInit32f_16s(&st, t.data(), 1, nullptr, mem.data()), ErrDivByZeroConst);
  }
  t[2] = std::nanf("");
  EXPECT_EQ(wyqsIIRInit_32f(&st, t.data(), 1, nullptr, mem.data()), StatusOk);
  // Cascades: b0 = 0 or a0 = 0 in any section is refused.
  std::vector<float> bq = {1, 0.5f, 0.25f, 2, 0.1f, 0.2f, 1, 0, 0, 1, 0, 0};
  for (int kase = 0; kase < 2; ++kase) {
    std::vector<float> b = bq;
    // Index 6 is b0 and index 9 is a0 of the second section. The first section stays valid, so a
    // check that stopped after it would miss both.
    b[6 + 3 * kase] = 0;  // b0, then a0 of section 1
    EXPECT_EQ(wyqsIIRInit_BiQuad_32f(&st, b.data(), 2, nullptr, mem.data()), ErrDivByZeroConst);
    EXPECT_EQ(wyqsIIRInit_BiQuad_DF1_32f(&st, b.data(), 2, nullptr, mem.data()), ErrDivByZeroConst);
    EXPECT_EQ(wyqsIIRInit32f_BiQuad_16s(&st, b.data(), 2, nullptr, mem.data()), ErrDivByZeroConst);
  }
  // Complex: a0 = (0, 0) refused, a0 = (0, 1) divides by i (b0 = i then copies the input exactly).
  std::vector<Wyq32fc> c = {{0, 1}, {0, 0}, {0, 0}, {0, 0}};
  EXPECT_EQ(wyqsIIRInit_32fc(&cst, c.data(), 1, nullptr, mem.data()), ErrDivByZeroConst);
  EXPECT_EQ(wyqsIIRInit32fc_16sc(&cst, c.data(), 1, nullptr, mem.data()), ErrDivByZeroConst);
  // With b0 = a0 = i the normalised b0 is 1, and the remaining taps are zero.
  c[2] = {0, 1};
  ASSERT_EQ(wyqsIIRInit_32fc(&cst, c.data(), 1, nullptr, mem.data()), StatusOk);
  const std::vector<Wyq32fc> x = signal<Wyq32fc>(50, 3);
  std::vector<Wyq32fc> y(50);
  ASSERT_EQ(wyqsIIR_32fc(x.data(), y.data(), 50, cst), StatusOk);
  EXPECT_EQ(std::memcmp(x.data(), y.data(), sizeof(Wyq32fc) * 50), 0);
  std::vector<Wyq32fc> cb = {{1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}};
  EXPECT_EQ(wyqsIIRInit_BiQuad_32fc(&cst, cb.data(), 1, nullptr, mem.data()), ErrDivByZeroConst);
  // Swaps the fault: a0 becomes valid and b0 zero, so the refusal now has to come from the b0
  // check.
  cb[3] = {1, 0}, cb[0] = {0, 0};
  EXPECT_EQ(wyqsIIRInit32fc_BiQuad_16sc(&cst, cb.data(), 1, nullptr, mem.data()), ErrDivByZeroConst);
}

// ---- the filtering checks --------------------------------------------------------------------------------

TEST(Iir32Filter, ChecksInOrderWriteNothing) {
  const std::vector<float> t = {1, 0.5f, 1, -0.5f};
  const std::vector<Wyq32fc> c = {{1, 0}, {0.5f, 0}, {1, 0}, {-0.5f, 0}};
  // r and r16 have the same C++ type, as do cx and c16. Handing one to the other's function
  // compiles, so the mismatch has to be found from what the state holds.
  Owned<IirState32f> r = make(k32f[0], t, 1), r16 = make(k16s[0], t, 1);
  Owned<IirState32fc> cx = make(k32fc[0], c, 1), c16 = make(k16sc[0], c, 1);
  std::vector<float> xf(8, 1), yf(8, 9);
  std::vector<Wyq32fc> xc(8, Wyq32fc{1, 1}), yc(8, Wyq32fc{9, 9});
  std::vector<Wyq16s> xs(8, 1), ys(8, 9);
  std::vector<Wyq16sc> xsc(8, Wyq16sc{1, 1}), ysc(8, Wyq16sc{9, 9});
  // Null state and zero length together: the pointer is reported first.
  EXPECT_EQ(wyqsIIR_32f(xf.data(), yf.data(), 0, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsIIR_32f(nullptr, yf.data(), 8, r.st), ErrNullPointer);
  EXPECT_EQ(wyqsIIR_32f(xf.data(), nullptr, 8, r.st), ErrNullPointer);
  EXPECT_EQ(wyqsIIR_32f_I(nullptr, 8, r.st), ErrNullPointer);
  EXPECT_EQ(wyqsIIR_32f(xf.data(), yf.data(), 0, r.st), ErrSize);
  // The cast passes a complex state where a real one is expected, which has to be recognised
  // without filtering.
  EXPECT_EQ(wyqsIIR_32f(xf.data(), yf.data(), 8, reinterpret_cast<IirState32f*>(cx.st)), ErrSpecMismatch);
  EXPECT_EQ(wyqsIIR_32f(xf.data(), yf.data(), 8, r16.st), ErrSpecMismatch);
  EXPECT_EQ(wyqsIIR_32fc(xc.data(), yc.data(), -1, cx.st), ErrSize);
  EXPECT_EQ(wyqsIIR_32fc(xc.data(), yc.data(), 8, c16.st), ErrSpecMismatch);
  EXPECT_EQ(wyqsIIR_32fc_I(xc.data(), 8, reinterpret_cast<IirState32fc*>(r.st)), ErrSpecMismatch);
  EXPECT_EQ(wyqsIIR32f_16s_Sfs(xs.data(), ys.data(), 8, r.st, 0), ErrSpecMismatch);
  EXPECT_EQ(wyqsIIR32f_16s_ISfs(xs.data(), 0, r16.st, 0), ErrSize);
  EXPECT_EQ(wyqsIIR32fc_16sc_Sfs(xsc.data(), ysc.data(), 8, cx.st, 0), ErrSpecMismatch);
  EXPECT_EQ(wyqsIIR32fc_16sc_Sfs(xsc.data(), nullptr, 8, c16.st, 0), ErrNullPointer);
  // The outputs were filled with 9 beforehand, so a refused call that had already written samples
  // would show here.
  for (float v : yf) EXPECT_EQ(v, 9);
  for (auto v : yc) EXPECT_EQ(v.re, 9);
  for (auto v : ys) EXPECT_EQ(v, 9);
  for (auto v : ysc) EXPECT_EQ(v.re, 9);
  // Delay-line functions refuse each other's kinds.
  float d[4];
  Wyq32fc dc[4];
  EXPECT_EQ(wyqsIIRGetDlyLine_32f(nullptr, d), ErrNullPointer);
  EXPECT_EQ(wyqsIIRGetDlyLine_32f(r.st, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsIIRGetDlyLine_32f(r16.st, d), ErrSpecMismatch);
  EXPECT_EQ(wyqsIIRSetDlyLine_32f(reinterpret_cast<IirState32f*>(cx.st), d), ErrSpecMismatch);
  EXPECT_EQ(wyqsIIRGetDlyLine_32fc(reinterpret_cast<IirState32fc*>(r.st), dc), ErrSpecMismatch);
  EXPECT_EQ(wyqsIIRSetDlyLine_32fc(nullptr, dc), ErrNullPointer);
  EXPECT_EQ(wyqsIIRGetDlyLine32f_16s(r.st, d), ErrSpecMismatch);
  EXPECT_EQ(wyqsIIRSetDlyLine32f_16s(nullptr, d), ErrNullPointer);
  EXPECT_EQ(wyqsIIRGetDlyLine32fc_16sc(cx.st, dc), ErrSpecMismatch);
  EXPECT_EQ(wyqsIIRSetDlyLine32fc_16sc(reinterpret_cast<IirState32fc*>(r16.st), dc), ErrSpecMismatch);
}

// ---- the 16-bit conversion -------------------------------------------------------------------------------

// An identity filter (b0 = 1) shows the conversion alone: y 2^-sf rounded in the caller's mode,
// saturated, for scale factors well outside -127..126 too.
TEST(Iir32Filter, SixteenBitConversion) {
  const std::vector<float> id = {1, 0, 1, 0};
  // The small odd values tell the modes apart: with sf = 1, 3 and 5 become 1.5 and 2.5, which give
  // 2 and 2 to nearest, 1 and 2 downward, 2 and 3 upward. The negative ones separate downward from
  // toward zero. The large ones saturate once scaled up.
  const std::vector<Wyq16s> x = {3, 5, -3, -5, 7, 20000, -20000, 32767, -32768, 1, -1, 0};
  // Each row names one mode twice: for std::fesetround, which governs the expected value, and for
  // the SSE control register, which is what is set around the library call.
  const int modes[][2] = {{FE_TONEAREST, _MM_ROUND_NEAREST}, {FE_DOWNWARD, _MM_ROUND_DOWN},
                          {FE_UPWARD, _MM_ROUND_UP}, {FE_TOWARDZERO, _MM_ROUND_TOWARD_ZERO}};
  const unsigned saved = _MM_GET_ROUNDING_MODE();
  for (const auto& m : modes)
    for (const int sf : {0, 1, 2, -1, -20, 126, 127, 200, -127, -128, -300, INT32_MAX, INT32_MIN}) {
      SCOPED_TRACE(::testing::Message() << "mode " << m[1] << " sf " << sf);
      // Built before the mode is changed, so the initialisation runs in the usual rounding mode.
      Owned<IirState32f> s = make(k16s[0], id, 1);
      std::vector<Wyq16s> y(x.size());
      _MM_SET_ROUNDING_MODE(m[1]);
      const StatusCode r = wyqsIIR32f_16s_Sfs(x.data(), y.data(), static_cast<int32_t>(x.size()), s.st, sf);
      // Restored before the ASSERT, which returns from the test on failure and would otherwise
      // leave the changed mode to later tests.
      _MM_SET_ROUNDING_MODE(saved);
      ASSERT_EQ(r, StatusOk);
      std::fesetround(m[0]);
      for (size_t i = 0; i < x.size(); ++i) {
        // The clamp keeps the exponent negatable, which INT32_MIN is not. 1000 is ample: scaled
        // up, any non-zero sample is far past saturation; scaled down, it stays a tiny non-zero
        // value that upward rounding still takes to 1.
        const LD v = std::ldexp(static_cast<LD>(x[i]), -std::clamp(sf, -1000, 1000));
        const LD want = v > 32767 ? 32767 : v < -32768 ? -32768 : std::nearbyint(v);
        EXPECT_EQ(y[i], want) << x[i];
      }
      // The EXPECT above does not leave the loop, so this is reached after failures too.
      std::fesetround(FE_TONEAREST);
    }
  // The complex kind converts each part the same way.
  const std::vector<Wyq32fc> cid = {{1, 0}, {0, 0}, {1, 0}, {0, 0}};
  Owned<IirState32fc> c = make(k16sc[0], cid, 1);
  std::vector<Wyq16sc> cx = {{3, 5}, {-20000, 20000}}, cy(2);
  ASSERT_EQ(wyqsIIR32fc_16sc_Sfs(cx.data(), cy.data(), 2, c.st, -1), StatusOk);
  // A factor of -1 doubles: 3 and 5 give 6 and 10, while -40000 and 40000 saturate.
  EXPECT_EQ(cy[0].re, 6); EXPECT_EQ(cy[0].im, 10); EXPECT_EQ(cy[1].re, -32768); EXPECT_EQ(cy[1].im, 32767);
  ASSERT_EQ(wyqsIIR32fc_16sc_ISfs(cx.data(), 2, c.st, 1), StatusOk);
  // A factor of 1 halves: 1.5 and 2.5 are ties that both go to the even 2. The state's earlier
  // call has no influence, as the delayed taps are zero.
  EXPECT_EQ(cx[0].re, 2); EXPECT_EQ(cx[0].im, 2); EXPECT_EQ(cx[1].re, -10000);
}

// ---- several channels -------------------------------------------------------------------------------------

TEST(Iir32Filter, ChannelArrays) {
  for (const K32f& k : {k32f[1], k32f[2]}) {
    SCOPED_TRACE(k.name);
    // Unequal section counts make the channels of a pair run cascades of different length, and
    // three channels leave one without a partner.
    const int sections[] = {1, 3, 2};
    std::vector<Owned<IirState32f>> a, b, solo;
    std::vector<std::vector<float>> x, y(3, std::vector<float>(300)), z, w(3, std::vector<float>(300));
    for (int c = 0; c < 3; ++c) {
      const std::vector<float> t = realTaps(sections[c], kBq, 50 + c);
      a.push_back(make(k, t, sections[c]));
      b.push_back(make(k, t, sections[c]));
      solo.push_back(make(k, t, sections[c]));
      x.push_back(signal<float>(300, 60 + c));
    }
    // Copied once x is complete and before the pointers below are taken; the in-place calls
    // overwrite z while x stays the source of the others.
    z = x;
    std::vector<const float*> src = {x[0].data(), x[1].data(), x[2].data()};
    std::vector<float*> dst = {y[0].data(), y[1].data(), y[2].data()}, io = {z[0].data(), z[1].data(), z[2].data()};
    std::vector<IirState32f*> sa = {a[0].st, a[1].st, a[2].st}, sb = {b[0].st, b[1].st, b[2].st};
    for (int32_t len : {1, 2, 97, 200}) {
      // Start of each piece, the sum of the lengths before it: 0, 1, 3 and 100, so the four pieces
      // cover the 300 samples without a gap. Changing a length means changing these too.
      const int32_t off = len == 1 ? 0 : len == 2 ? 1 : len == 97 ? 3 : 100;
      std::vector<const float*> s2 = src;
      std::vector<float*> d2 = dst, i2 = io;
      for (int c = 0; c < 3; ++c) s2[c] += off, d2[c] += off, i2[c] += off;
      ASSERT_EQ(wyqsIIR_32f_P(s2.data(), d2.data(), len, 3, sa.data()), StatusOk);
      ASSERT_EQ(wyqsIIR_32f_IP(i2.data(), len, 3, sb.data()), StatusOk);
      for (int c = 0; c < 3; ++c)
        ASSERT_EQ(wyqsIIR_32f(x[c].data() + off, w[c].data() + off, len, solo[c].st), StatusOk);
    }
    for (int c = 0; c < 3; ++c) {
      // Channels run together may round differently from a channel run alone, hence a tolerance
      // that is absolute near zero and relative for large values. The two array forms must match
      // exactly.
      for (int i = 0; i < 300; ++i) EXPECT_NEAR(y[c][i], w[c][i], 1e-5 * (1 + std::fabs(w[c][i]))) << c << " " << i;
      EXPECT_EQ(std::memcmp(y[c].data(), z[c].data(), 300 * sizeof(float)), 0);
    }
  }
}

TEST(Iir32Filter, ChannelArrayChecks) {
  const std::vector<float> t = realTaps(1, kBq, 5);
  Owned<IirState32f> q0 = make(k32f[1], t, 1), q1 = make(k32f[1], t, 1), q2 = make(k32f[1], t, 1);
  Owned<IirState32f> df = make(k32f[2], t, 1), ar = make(k32f[0], realTaps(2, kAr, 5), 2);
  std::vector<float> x(16, 1), y0(16, 9), y1(16, 9), y2(16, 9);
  const float* src[] = {x.data(), x.data(), nullptr};
  float* dst[] = {y0.data(), y1.data(), y2.data()};
  IirState32f* st[] = {q0.st, q1.st, q2.st};
  EXPECT_EQ(wyqsIIR_32f_P(nullptr, dst, 16, 3, st), ErrNullPointer);
  // src already ends in a null pointer, so this and the next check also show that length and
  // channel count are judged before the third channel's pointer.
  EXPECT_EQ(wyqsIIR_32f_P(src, dst, 0, 3, st), ErrSize);
  EXPECT_EQ(wyqsIIR_32f_P(src, dst, 16, 0, st), ErrChannels);
  IirState32f* wrong[] = {ar.st, q1.st};
  // Both channels have valid pointers here, so the arbitrary-order state is the one thing left to
  // refuse.
  EXPECT_EQ(wyqsIIR_32f_P(src, dst, 16, 2, wrong), ErrSpecMismatch);
  IirState32f* null0[] = {nullptr, q1.st};
  EXPECT_EQ(wyqsIIR_32f_P(src, dst, 16, 2, null0), ErrNullPointer);
  EXPECT_EQ(y0[0], 9);
  // A null third source: the first pair is filtered, then the call fails.
  EXPECT_EQ(wyqsIIR_32f_P(src, dst, 16, 3, st), ErrNullPointer);
  // Failure is not all or nothing: channels 0 and 1 have been written and their states advanced,
  // while the third output is untouched.
  EXPECT_NE(y0[0], 9); EXPECT_NE(y1[0], 9); EXPECT_EQ(y2[0], 9);
  // A direct-form-I state among cascades is a mismatch for its pair.
  src[2] = x.data();
  IirState32f* mixed[] = {q0.st, q1.st, df.st};
  // Assigning the same length keeps the vector's storage, so the pointer held in dst[2] stays
  // valid.
  y2.assign(16, 9);
  EXPECT_EQ(wyqsIIR_32f_P(src, dst, 16, 3, mixed), ErrSpecMismatch);
  EXPECT_EQ(y2[0], 9);
  // One channel runs alone.
  IirState32f* one[] = {df.st};
  // The direct-form-I state refused above among cascades is accepted by itself, so what counts is
  // a mixture within the call and not the form.
  EXPECT_EQ(wyqsIIR_32f_P(src, dst, 16, 1, one), StatusOk);
}

// The 32f recurrence is defined operation by operation (y = b0 x + d0, then d_k = (b_(k+1) x - a_(k+1) y)
// + d_(k+1), the last delay a trailing zero), so the filter must give its bits exactly: orders 1 to 21 (the
// orders the filter runs with a fixed count and the general loop after them), every length 1 .. 131 from a
// preset delay line, out of place and in place, and the delay line after.
TEST(Iir32Filter, RecurrenceBitForBit) {
  Rng g(77);
  for (int order = 1; order <= 21; ++order) {
    SCOPED_TRACE(order);
    std::vector<float> taps(2 * order + 2);
    // Small taps, within 0.2 of zero, keep the feedback weak.
    for (float& t : taps) t = static_cast<float>(g.unit() - 0.5) * 0.4f;
    // The layout is b0 .. b_order, then a0 at order + 1 and a1 onward from order + 2.
    taps[0] = 0.75f, taps[order + 1] = 1;  // a0 = 1: the taps are stored as given
    std::vector<float> dly(order);
    for (float& v : dly) v = static_cast<float>(g.unit() - 0.5);
    int32_t bytes = 0;
    ASSERT_EQ(wyqsIIRGetStateSize_32f(order, &bytes), StatusOk);
    // Allocated once per order and initialised again for each length, so each run starts from dly
    // and not from the state the last one left.
    std::vector<Wyq8u> mem(bytes), memI(bytes);
    for (int len = 1; len <= 131; ++len) {
      std::vector<float> x(len);
      for (float& v : x) v = static_cast<float>(g.unit() - 0.5) * 50;
      std::vector<float> d(dly), want(len);
      // The extra zero lets the last delay use the same formula as the others. It is read as
      // d[order] and not written, since the loop below stops before it.
      d.push_back(0.0f);
      for (int i = 0; i < len; ++i) {
        const float y = taps[0] * x[i] + d[0];
        // Going upward, d[k + 1] still holds the previous sample's value when it is read. The
        // brackets fix the order of the additions, which matters because float addition is not
        // associative; regrouping or fusing the operations would change the last bits.
        for (int k = 0; k < order; ++k) d[k] = (taps[1 + k] * x[i] - taps[order + 2 + k] * y) + d[k + 1];
        want[i] = y;
      }
      IirState32f *st = nullptr, *stI = nullptr;
      ASSERT_EQ(wyqsIIRInit_32f(&st, taps.data(), order, dly.data(), mem.data()), StatusOk);
      ASSERT_EQ(wyqsIIRInit_32f(&stI, taps.data(), order, dly.data(), memI.data()), StatusOk);
      std::vector<float> got(len), inPlace(x), after(order);
      ASSERT_EQ(wyqsIIR_32f(x.data(), got.data(), len, st), StatusOk);
      // In place here means the same pointer as source and destination of wyqsIIR_32f, not the
      // separate _I function that checkKind covers.
      ASSERT_EQ(wyqsIIR_32f(inPlace.data(), inPlace.data(), len, stI), StatusOk);
      ASSERT_EQ(std::memcmp(got.data(), want.data(), len * sizeof(float)), 0) << "len " << len;
      ASSERT_EQ(std::memcmp(inPlace.data(), want.data(), len * sizeof(float)), 0) << "len " << len;
      ASSERT_EQ(wyqsIIRGetDlyLine_32f(st, after.data()), StatusOk);
      // Compares order values and leaves out the trailing zero, which belongs to the reference
      // alone.
      ASSERT_EQ(std::memcmp(after.data(), d.data(), order * sizeof(float)), 0) << "len " << len;
    }
  }
}

// Complex taps are normalised by rho = conj(a0) / |a0|^2 in double, each product rounded on its own before
// the difference, then rounded to float. This b0 (found by search) lies where a fused product-difference
// would round to the next float; an impulse reads the normalised b0 back as the first output.
TEST(Iir32Filter, ComplexNormalisationRoundsEachProduct) {
  const Wyq32fc taps[4] = {{0x1.12d4ep-4f, -0x1.2c725p-2f}, {0, 0}, {0.7f, -0.3f}, {0, 0}};
  // rr and ri are the parts of rho: s is 1 / |a0|^2, and the minus sign in ri is the conjugate.
  const double ar = taps[2].re, ai = taps[2].im, s = 1.0 / (ar * ar + ai * ai), rr = ar * s, ri = -ai * s;
  // volatile forces both products to be stored as doubles, so the compiler cannot fuse one of them
  // into the subtraction below, which is the real part of b0 * rho.
  volatile double p = double(taps[0].re) * rr, q = double(taps[0].im) * ri;
  const float want = static_cast<float>(p - q);
  int32_t bytes = 0;
  ASSERT_EQ(wyqsIIRGetStateSize_32fc(1, &bytes), StatusOk);
  std::vector<Wyq8u> mem(bytes);
  IirState32fc* st = nullptr;
  ASSERT_EQ(wyqsIIRInit_32fc(&st, taps, 1, nullptr, mem.data()), StatusOk);
  // The input is the real unit impulse and the delay line starts at zero, so y[0] is the
  // normalised b0 with no further rounding.
  const Wyq32fc x[2] = {{1, 0}, {0, 0}};
  Wyq32fc y[2];
  ASSERT_EQ(wyqsIIR_32fc(x, y, 2, st), StatusOk);
  EXPECT_EQ(std::memcmp(&y[0].re, &want, sizeof want), 0) << y[0].re << " " << want;
}

}  // namespace
