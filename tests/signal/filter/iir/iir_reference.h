// Long-double references of the double-coefficient IIR filters, stable test filters, and a table of the
// exported functions of every sample type.
#ifndef WYQ_TESTS_SIGNAL_FILTER_IIR_IIR_REFERENCE_H
#define WYQ_TESTS_SIGNAL_FILTER_IIR_IIR_REFERENCE_H

#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

#include "support/random.h"
#include "wyq/wyqsignal.h"

namespace wyq::test::iir {

using LD = long double;
using CLD = std::complex<long double>;

// ---- sample types ---------------------------------------------------------------------------------------

template <class T>
struct Traits;
// Traits<T> inherits these choices for each sample type. P is the type of one part, so Wyq16sc
// passes Wyq16s and gets R = CLD and Tap = Wyq64fc. Taps are double precision whatever the sample
// type.
template <class P, bool C>
struct TraitsOf {
  using Part = P;
  static constexpr bool kComplex = C;
  // Looks at the part, not the whole sample, so the complex integer types count as integers too.
  static constexpr bool kInt = std::is_integral_v<P>;
  using R = std::conditional_t<C, CLD, LD>;  // the reference's value type
  using Tap = std::conditional_t<C, Wyq64fc, Wyq64f>;
};
template <>
struct Traits<Wyq64f> : TraitsOf<double, false> {
  // Widens one sample to the reference's type. Nothing is lost, since long double represents every
  // double.
  static LD in(Wyq64f x) { return x; }
};
template <>
struct Traits<Wyq32f> : TraitsOf<float, false> {
  static LD in(Wyq32f x) { return x; }
};
template <>
struct Traits<Wyq32s> : TraitsOf<Wyq32s, false> {
  static LD in(Wyq32s x) { return x; }
};
template <>
struct Traits<Wyq16s> : TraitsOf<Wyq16s, false> {
  static LD in(Wyq16s x) { return x; }
};
template <>
struct Traits<Wyq64fc> : TraitsOf<double, true> {
  // The complex samples are plain re/im structs, so the long-double value is built part by part.
  static CLD in(Wyq64fc x) { return CLD(x.re, x.im); }
};
template <>
struct Traits<Wyq32fc> : TraitsOf<float, true> {
  static CLD in(Wyq32fc x) { return CLD(x.re, x.im); }
};
template <>
struct Traits<Wyq32sc> : TraitsOf<Wyq32s, true> {
  static CLD in(Wyq32sc x) { return CLD(x.re, x.im); }
};
template <>
struct Traits<Wyq16sc> : TraitsOf<Wyq16s, true> {
  static CLD in(Wyq16sc x) { return CLD(x.re, x.im); }
};

// The re and im overloads let code written for either R read both parts. A real value has
// imaginary part 0, so comparing imaginary parts holds trivially for real types.
inline LD re(LD v) { return v; }
inline LD re(CLD v) { return v.real(); }
inline LD im(LD) { return 0; }
inline LD im(CLD v) { return v.imag(); }
// Builds a sample from its two parts; a real type drops i. The casts truncate towards zero and do
// not saturate, so for integer types the caller must pass values already rounded and in range, as
// signal does.
template <class T>
T partsOf(LD r, LD i) {
  // This must be if constexpr: t.re would not compile for a plain number type, and the discarded
  // branch is not instantiated.
  if constexpr (Traits<T>::kComplex) {
    T t;
    t.re = static_cast<typename Traits<T>::Part>(r);
    t.im = static_cast<typename Traits<T>::Part>(i);
    return t;
  } else {
    return static_cast<T>(r);
  }
}
// With partIm, the inverse of partsOf: takes a sample apart so that each part can be compared on
// its own.
template <class T>
LD partRe(T t) {
  if constexpr (Traits<T>::kComplex) return t.re;
  else return t;
}
template <class T>
LD partIm(T t) {
  if constexpr (Traits<T>::kComplex) return t.im;
  else return 0;
}

// Random samples: values in [-1, 1) for floating types, +-amp for integer types.
template <class T>
std::vector<T> signal(size_t n, uint64_t seed, LD amp = 3000) {
  Rng g(seed);
  std::vector<T> v(n);
  for (T& t : v) {
    // Both draws happen for real types too, so the generator advances by two values per sample
    // whatever T is.
    LD r = 2 * g.unit() - 1, i = 2 * g.unit() - 1;
    // Rounding comes before the cast in partsOf, which would otherwise truncate. With amp 3000, r
    // = 0.5 becomes 1500 and r = -1 becomes -3000. Floating types ignore amp.
    if (Traits<T>::kInt) r = std::nearbyint(r * amp), i = std::nearbyint(i * amp);
    t = partsOf<T>(r, i);
  }
  return v;
}

// ---- filters --------------------------------------------------------------------------------------------

// Taps of a stable filter in the caller's order (b0..bN, a0..aN, or b0 b1 b2 a0 a1 a2 per section), all
// multiplied by a non-unit a0 so that the normalisation shows. Poles lie within radius 0.6.
template <class Tap>
std::vector<Tap> arTaps(int order, uint64_t seed) {
  Rng g(seed);
  using C = std::complex<double>;
  // a holds the denominator as a polynomial, starting as the constant 1 with degree 0. Each call
  // of mulRoot multiplies it by one factor (1 - r z^-1).
  std::vector<C> a(order + 1, C(0));
  a[0] = 1;
  int deg = 0;
  auto mulRoot = [&](C r) {
    // Runs downwards so that a[i - 1] is still the old coefficient when it is used. Roots 0.5 and
    // then 0.25 turn {1, 0, 0} into {1, -0.5, 0} and then {1, -0.75, 0.125}.
    for (int i = deg + 1; i >= 1; --i) a[i] -= r * a[i - 1];
    ++deg;
  };
  constexpr bool kC = std::is_same_v<Tap, Wyq64fc>;
  while (deg < order) {
    // The radius lies between 0.2 and 0.6, inside the unit circle, which keeps the filter stable.
    const double rad = 0.2 + 0.4 * g.unit(), ang = 6.283185307179586 * g.unit();
    if (kC) {
      mulRoot(std::polar(rad, ang));
    } else if (order - deg >= 2) {
      // Real taps need poles in conjugate pairs, so that the imaginary parts cancel up to
      // rounding. An odd order ends with a single real pole of either sign: order 3 gives one pair
      // and one real pole.
      mulRoot(std::polar(rad, ang));
      mulRoot(std::polar(rad, -ang));
    } else {
      mulRoot(C(rad * (g.unit() < 0.5 ? -1 : 1), 0));
    }
  }
  // k is at least 1.25, so never 1. It scales the b and a taps alike, which leaves the normalised
  // filter unchanged.
  const double k = 1.25 + g.unit();
  // order + 1 values of b, then order + 1 of a, which puts a0 at index order + 1.
  std::vector<Tap> t(2 * order + 2);
  for (int m = 0; m <= order; ++m) {
    const C b(2 * g.unit() - 1, kC ? 2 * g.unit() - 1 : 0);
    if constexpr (kC) {
      t[m] = Wyq64fc{k * b.real(), k * b.imag()};
      t[order + 1 + m] = Wyq64fc{k * a[m].real(), k * a[m].imag()};
    } else {
      t[m] = k * b.real();
      // Taking the real part drops only the rounding residue left by the conjugate pairs.
      t[order + 1 + m] = k * a[m].real();
    }
  }
  return t;
}
template <class Tap>
std::vector<Tap> bqTaps(int sections, uint64_t seed) {
  std::vector<Tap> t;
  for (int s = 0; s < sections; ++s) {
    // Each section gets its own seed: seed 3 gives 393, 394, 395 and so on. An order-2 filter has
    // six taps in the order a section needs.
    const std::vector<Tap> one = arTaps<Tap>(2, seed * 131 + s);
    t.insert(t.end(), one.begin(), one.end());
  }
  return t;
}

template <class R, class Tap>
R tapOf(const Tap& t) {
  // The complex tap struct has no conversion to std::complex, so it goes through CLD; a real tap
  // converts directly.
  if constexpr (std::is_same_v<Tap, Wyq64fc>) return R(CLD(t.re, t.im));
  else return R(t);
}

// The transposed direct form II of one filter, in long double, with its coefficients divided by a0.
template <class R>
struct Tdf2 {
  // d has one entry more than the filter has delays. The last, dN, stays 0, so the update of
  // d(N-1) in step needs no special case.
  std::vector<R> b, a, d;  // b'0..b'N, a'0..a'N (a'0 = 1), d0..dN
  template <class Tap>
  Tdf2(const Tap* taps, int order) : b(order + 1), a(order + 1), d(order + 1, R(0)) {
    // a0 is not checked for zero; the taps must have a non-zero one.
    const R a0 = tapOf<R>(taps[order + 1]);
    for (int m = 0; m <= order; ++m) b[m] = tapOf<R>(taps[m]) / a0, a[m] = tapOf<R>(taps[order + 1 + m]) / a0;
  }
  R step(R x) {
    const int n = static_cast<int>(b.size()) - 1;
    const R y = b[0] * x + d[0];
    // Runs upwards so that d[i + 1] is still the previous sample's value. With b' = {1, 0.5}, a' =
    // {1, -0.5} and input 1, 0: y = 1 and d0 = 0.5 + 0.5 = 1, then y = 1 and d0 = 0.5.
    for (int i = 0; i < n; ++i) d[i] = b[i + 1] * x - a[i + 1] * y + d[i + 1];
    return y;
  }
};

// A whole filter: one Tdf2 of order N, or a cascade of order-2 sections.
template <class R>
struct RefFilter {
  std::vector<Tdf2<R>> parts;
  template <class Tap>
  RefFilter(const std::vector<Tap>& taps, int count, bool bq) {
    // count is the number of sections for a cascade and the order otherwise. Each section takes
    // six taps and becomes a Tdf2 of order 2.
    if (bq)
      for (int s = 0; s < count; ++s) parts.emplace_back(taps.data() + 6 * s, 2);
    else
      parts.emplace_back(taps.data(), count);
  }
  R step(R x) {
    // Each section's output is the next one's input, so the sections must stay in the caller's
    // order for the delays to match.
    for (auto& p : parts) x = p.step(x);
    return x;
  }
  // The delay line in the library's order (d0..dN-1, or d0 d1 per section).
  std::vector<R> delay() const {
    std::vector<R> v;
    // Leaves out each part's last entry, the constant 0. Three sections give 6 values, one filter
    // of order N gives N.
    for (auto& p : parts) v.insert(v.end(), p.d.begin(), p.d.end() - 1);
    return v;
  }
  // Takes the layout that delay returns. The length is not checked: v needs at least as many
  // values as delay would give.
  void setDelay(const std::vector<R>& v) {
    size_t k = 0;
    for (auto& p : parts)
      for (size_t i = 0; i + 1 < p.d.size(); ++i) p.d[i] = v[k++];
  }
};

// y 2^-sf rounded to nearest even and saturated to the integer type, a NaN giving the upper limit.
template <class P>
LD expectPart(LD y, int sf) {
  if constexpr (std::is_integral_v<P>) {
    const LD lo = std::numeric_limits<P>::min(), hi = std::numeric_limits<P>::max();
    // A positive sf scales down and a negative one up: y = 20 with sf = 3 gives 2.5, which ends as
    // 2.
    LD v = std::ldexp(y, -sf);
    // Written as a negation because every comparison with a NaN is false; v > hi would let a NaN
    // through to the rounding.
    if (!(v <= hi)) return hi;
    if (v < lo) return lo;
    // nearbyint follows the current rounding mode, so nearest even relies on the default mode
    // being set.
    return std::nearbyint(v);
  } else {
    // Goes through double first, so a float result is rounded twice. sf has no effect on floating
    // types.
    return static_cast<P>(static_cast<double>(y));
  }
}

// ---- the exported functions of a sample type ------------------------------------------------------------

template <class T>
struct Api {
  using Tap = typename Traits<T>::Tap;
  using Size = StatusCode (*)(int32_t, int32_t*);
  using Init = StatusCode (*)(IirState**, const Tap*, int32_t, const Tap*, Wyq8u*);
  using Run = StatusCode (*)(const T*, T*, int32_t, IirState*, int32_t);
  using RunI = StatusCode (*)(T*, int32_t, IirState*, int32_t);
  using GetDly = StatusCode (*)(const IirState*, Tap*);
  using SetDly = StatusCode (*)(IirState*, const Tap*);
  // The tables below fill these fields by position. The ar and bq members of a pair have the same
  // type, so swapping them would still compile.
  Size arSize, bqSize;
  Init arInit, bqInit;
  // The last argument is the scale factor. It is in the signature for all types so that one
  // templated test can call any of them.
  Run run;
  RunI runI;
  GetDly get;
  SetDly set;
  int32_t arTag, bqTag;
  // Defined only by the specialisations below; another sample type would have no definition to
  // link to.
  static const Api& get_();
};

template <class T>
const Api<T>& api() {
  return Api<T>::get_();
}

// A state in an owned buffer (rounded up to 32 inside it) of the size the query reports.
struct StateBuf {
  // Must outlive st, which points into it. Copying the struct copies the pointer too, so the
  // copy's st would still refer to the original's buffer.
  std::vector<Wyq8u> mem;
  IirState* st = nullptr;
};

// The lambdas capture nothing, so they convert to plain function pointers. Here they drop the
// scale factor, which the floating-point functions do not take.
template <>
inline const Api<Wyq64f>& Api<Wyq64f>::get_() {
  static const Api a{wyqsIIRGetStateSize_64f, wyqsIIRGetStateSize_BiQuad_64f, wyqsIIRInit_64f, wyqsIIRInit_BiQuad_64f,
                     [](const Wyq64f* s, Wyq64f* d, int32_t n, IirState* st, int32_t) { return wyqsIIR_64f(s, d, n, st); },
                     [](Wyq64f* s, int32_t n, IirState* st, int32_t) { return wyqsIIR_64f_I(s, n, st); },
                     wyqsIIRGetDlyLine_64f, wyqsIIRSetDlyLine_64f, TagIIR_64f, TagIIRBiQuad_64f};
  return a;
}
template <>
inline const Api<Wyq64fc>& Api<Wyq64fc>::get_() {
  static const Api a{wyqsIIRGetStateSize_64fc, wyqsIIRGetStateSize_BiQuad_64fc, wyqsIIRInit_64fc, wyqsIIRInit_BiQuad_64fc,
                     [](const Wyq64fc* s, Wyq64fc* d, int32_t n, IirState* st, int32_t) { return wyqsIIR_64fc(s, d, n, st); },
                     [](Wyq64fc* s, int32_t n, IirState* st, int32_t) { return wyqsIIR_64fc_I(s, n, st); },
                     wyqsIIRGetDlyLine_64fc, wyqsIIRSetDlyLine_64fc, TagIIR_64fc, TagIIRBiQuad_64fc};
  return a;
}
// Samples are single precision, but taps and delay lines are passed as Wyq64f, following Traits.
template <>
inline const Api<Wyq32f>& Api<Wyq32f>::get_() {
  static const Api a{wyqsIIRGetStateSize64f_32f, wyqsIIRGetStateSize64f_BiQuad_32f, wyqsIIRInit64f_32f, wyqsIIRInit64f_BiQuad_32f,
                     [](const Wyq32f* s, Wyq32f* d, int32_t n, IirState* st, int32_t) { return wyqsIIR64f_32f(s, d, n, st); },
                     [](Wyq32f* s, int32_t n, IirState* st, int32_t) { return wyqsIIR64f_32f_I(s, n, st); },
                     wyqsIIRGetDlyLine64f_32f, wyqsIIRSetDlyLine64f_32f, TagIIR64f_32f, TagIIR64fBiQuad_32f};
  return a;
}
template <>
inline const Api<Wyq32fc>& Api<Wyq32fc>::get_() {
  static const Api a{wyqsIIRGetStateSize64fc_32fc, wyqsIIRGetStateSize64fc_BiQuad_32fc, wyqsIIRInit64fc_32fc, wyqsIIRInit64fc_BiQuad_32fc,
                     [](const Wyq32fc* s, Wyq32fc* d, int32_t n, IirState* st, int32_t) { return wyqsIIR64fc_32fc(s, d, n, st); },
                     [](Wyq32fc* s, int32_t n, IirState* st, int32_t) { return wyqsIIR64fc_32fc_I(s, n, st); },
                     wyqsIIRGetDlyLine64fc_32fc, wyqsIIRSetDlyLine64fc_32fc, TagIIR64fc_32fc, TagIIR64fcBiQuad_32fc};
  return a;
}
// For the integer types the lambdas pass the scale factor on to the Sfs functions.
template <>
inline const Api<Wyq32s>& Api<Wyq32s>::get_() {
  static const Api a{wyqsIIRGetStateSize64f_32s, wyqsIIRGetStateSize64f_BiQuad_32s, wyqsIIRInit64f_32s, wyqsIIRInit64f_BiQuad_32s,
                     [](const Wyq32s* s, Wyq32s* d, int32_t n, IirState* st, int32_t f) { return wyqsIIR64f_32s_Sfs(s, d, n, st, f); },
                     [](Wyq32s* s, int32_t n, IirState* st, int32_t f) { return wyqsIIR64f_32s_ISfs(s, n, st, f); },
                     wyqsIIRGetDlyLine64f_32s, wyqsIIRSetDlyLine64f_32s, TagIIR64f_32s, TagIIR64fBiQuad_32s};
  return a;
}
template <>
inline const Api<Wyq32sc>& Api<Wyq32sc>::get_() {
  static const Api a{wyqsIIRGetStateSize64fc_32sc, wyqsIIRGetStateSize64fc_BiQuad_32sc, wyqsIIRInit64fc_32sc, wyqsIIRInit64fc_BiQuad_32sc,
                     [](const Wyq32sc* s, Wyq32sc* d, int32_t n, IirState* st, int32_t f) { return wyqsIIR64fc_32sc_Sfs(s, d, n, st, f); },
                     [](Wyq32sc* s, int32_t n, IirState* st, int32_t f) { return wyqsIIR64fc_32sc_ISfs(s, n, st, f); },
                     wyqsIIRGetDlyLine64fc_32sc, wyqsIIRSetDlyLine64fc_32sc, TagIIR64fc_32sc, TagIIR64fcBiQuad_32sc};
  return a;
}
template <>
inline const Api<Wyq16s>& Api<Wyq16s>::get_() {
  static const Api a{wyqsIIRGetStateSize64f_16s, wyqsIIRGetStateSize64f_BiQuad_16s, wyqsIIRInit64f_16s, wyqsIIRInit64f_BiQuad_16s,
                     [](const Wyq16s* s, Wyq16s* d, int32_t n, IirState* st, int32_t f) { return wyqsIIR64f_16s_Sfs(s, d, n, st, f); },
                     [](Wyq16s* s, int32_t n, IirState* st, int32_t f) { return wyqsIIR64f_16s_ISfs(s, n, st, f); },
                     wyqsIIRGetDlyLine64f_16s, wyqsIIRSetDlyLine64f_16s, TagIIR64f_16s, TagIIR64fBiQuad_16s};
  return a;
}
// Integer samples with Wyq64fc taps: the scale factor is passed on here as well.
template <>
inline const Api<Wyq16sc>& Api<Wyq16sc>::get_() {
  static const Api a{wyqsIIRGetStateSize64fc_16sc, wyqsIIRGetStateSize64fc_BiQuad_16sc, wyqsIIRInit64fc_16sc, wyqsIIRInit64fc_BiQuad_16sc,
                     [](const Wyq16sc* s, Wyq16sc* d, int32_t n, IirState* st, int32_t f) { return wyqsIIR64fc_16sc_Sfs(s, d, n, st, f); },
                     [](Wyq16sc* s, int32_t n, IirState* st, int32_t f) { return wyqsIIR64fc_16sc_ISfs(s, n, st, f); },
                     wyqsIIRGetDlyLine64fc_16sc, wyqsIIRSetDlyLine64fc_16sc, TagIIR64fc_16sc, TagIIR64fcBiQuad_16sc};
  return a;
}

}  // namespace wyq::test::iir

#endif
