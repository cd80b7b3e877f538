// The block filters of the arbitrary-order and cascade kinds, for every sample type.
//
// A signal runs in blocks of at most 1024 samples, each finished (delay line included) before the next.
// A block of n samples with n <= 4N (4 times the sections of a cascade) runs the one-sample step; a longer
// one runs the feed-forward sums w over the whole block, the first N outputs by the one-sample step, the
// recursion over the rest of the block from the look-ahead tables, and then rebuilds the delay line from
// the block's last N inputs and outputs. Up to rounding (the orders of summation differ) both paths give
// the same outputs and delay line. Outputs of a sample type other than 64f/64fc are kept as doubles in
// the second work area until they are converted, so the recursion and the delay line never see a rounded
// or saturated value.
#ifndef WYQ_SIGNAL_FILTER_IIR_IIR_FILTER_H
#define WYQ_SIGNAL_FILTER_IIR_IIR_FILTER_H

#include <type_traits>

#include "signal/filter/iir/iir.h"
#include "simd/first_nan_add.h"

WYQ_NS_BEGIN
namespace iir {

// ---- kernels ------------------------------------------------------------------------------------------

// w[k] = sum over m = order..0 of b'm u(k + order - m), k = 0..len-1, summed from the oldest input on;
// b'm is read from a replicated table (pairs of doubles, or four-double complex entries). The loop over
// the taps is the outer one, so every w[k] is the same sum and the inner loop runs over the block.
template <class V, class U>
void feedForward(U u, V* w, int32_t len, const double* rep, int32_t order) {
  constexpr int kStep = 2 * kNorm<V>;
  const V bN = coefAt<V>(rep + kStep * static_cast<int64_t>(order));
  for (int32_t k = 0; k < len; ++k) w[k] = bN * u(k);
  for (int32_t m = order - 1; m >= 0; --m) {
    const V b = coefAt<V>(rep + kStep * static_cast<int64_t>(m));
    const int32_t off = order - m;
    for (int32_t k = 0; k < len; ++k) w[k] = w[k] + b * u(k + off);
  }
}

// The same sums for double samples read in place, a few registers of outputs at a time with the taps
// inner: each w[k] still starts from b'N u(k) and adds the taps from the oldest input on, but stays in a
// register until its last tap instead of being stored and reloaded once a tap. The operands keep the
// order the tap-outer loops had (the input first in a product, the product first in a sum), so that where
// two NaNs meet the same one survives. Out of line: inlined, it moves the register allocation of the
// caller's other loops, and with it which NaN their commutative operations keep.
__attribute__((noinline)) inline void feedForwardReal(const double* u, double* w, int32_t len, const double* rep,
                                                      int32_t order) {
  using VD = simd::VD;
  using simd::addKeepingFirstNaN;
  using simd::mulKeepingFirstNaN;
  constexpr int kL = simd::Lanes<VD>::kN;
  constexpr int kR = 4;
  auto tap = [&](int32_t m) { return rep[2 * static_cast<int64_t>(m)]; };
  const double bN = tap(order);
  int32_t k = 0;
  for (; k + kR * kL <= len; k += kR * kL) {
    VD acc[kR];
    for (int r = 0; r < kR; ++r) acc[r] = mulKeepingFirstNaN(simd::load<VD>(u + k + r * kL), simd::splat<VD>(bN));
    for (int32_t m = order - 1; m >= 0; --m) {
      const VD b = simd::splat<VD>(tap(m));
      const double* q = u + k + (order - m);
      for (int r = 0; r < kR; ++r)
        acc[r] = addKeepingFirstNaN(mulKeepingFirstNaN(simd::load<VD>(q + r * kL), b), acc[r]);
    }
    for (int r = 0; r < kR; ++r) simd::store(w + k + r * kL, acc[r]);
  }
  // The rest a register, then a double, at a time: R is VD or double.
  auto sums = [&](auto zero, int32_t k0) {
    using R = decltype(zero);
    auto in = [&](int32_t i) {
      if constexpr (std::is_same_v<R, double>) return u[i];
      else return simd::load<R>(u + i);
    };
    auto coef = [&](double c) {
      if constexpr (std::is_same_v<R, double>) return c;
      else return simd::splat<R>(c);
    };
    R acc = mulKeepingFirstNaN(in(k0), coef(bN));
    for (int32_t m = order - 1; m >= 0; --m)
      acc = addKeepingFirstNaN(mulKeepingFirstNaN(in(k0 + order - m), coef(tap(m))), acc);
    return acc;
  };
  for (; k + kL <= len; k += kL) simd::store(w + k, sums(VD{}, k));
  for (; k < len; ++k) w[k] = sums(0.0, k);
}

// Real recursion y[order + k] = w[k] + sum over m of c_m y[order + k - m], four outputs per step from
// the look-ahead rows F[j][0..3] (la, four doubles a row) and the impulse-response terms h1..h3 = F[0][0..2];
// the last len mod 4 outputs one at a time. The four column sums of a step form one vector, accumulated
// in four chains (the rows by their index modulo 4) so that long orders do not wait on one addition after
// another.
using V4 = simd::Vec<double, 32>;

// Four doubles as two 16-byte halves, for the 16-byte builds: there the compiler keeps a four-double
// vector that a loop updates on the stack (a store and a reload at every update, on the recursion's
// chain); the halves stay in registers. Each lane sees the same operations as in V4.
struct V4Halves {
  using V2 = simd::Vec<double, 16>;
  V2 lo, hi;
  V4Halves operator+(V4Halves o) const { return {lo + o.lo, hi + o.hi}; }
  V4Halves operator*(double s) const { return {lo * s, hi * s}; }
  V4Halves& operator+=(V4Halves o) { return *this = *this + o; }
  double operator[](int i) const { return i < 2 ? lo[i] : hi[i - 2]; }
};
using Sums4 = std::conditional_t<simd::kFloatBytes >= 32, V4, V4Halves>;
template <class S = Sums4>
inline S loadSums4(const double* r) {
  if constexpr (std::is_same_v<S, V4>) {
    return simd::load<V4>(r);
  } else {
    return {simd::load<V4Halves::V2>(r), simd::load<V4Halves::V2>(r + 2)};
  }
}

inline void finishGroup(double* p, Sums4 f, const double* w, double h1, double h2, double h3) {
  const double w0 = w[0], w1 = w[1], w2 = w[2], w3 = w[3];
  p[0] = f[0] + w0;
  p[1] = f[1] + (w1 + h1 * w0);
  p[2] = f[2] + ((h1 * w1 + h2 * w0) + w2);
  p[3] = f[3] + ((h2 * w1 + h3 * w0) + (h1 * w2 + w3));
}

// Orders 1 and 2 (every cascade section) keep the preceding outputs in registers from step to step and
// form each output in scalar arithmetic: the chain from one step to the next is then one product and two
// sums long.
template <int kOrder>
inline void recurseSmall(const double* w, double* y, int32_t len, const double* la) {
  const double k00 = la[0], k01 = la[1], k02 = la[2], k03 = la[3];
  const double k10 = kOrder > 1 ? la[4] : 0.0, k11 = kOrder > 1 ? la[5] : 0.0;
  const double k12 = kOrder > 1 ? la[6] : 0.0, k13 = kOrder > 1 ? la[7] : 0.0;
  const double h1 = la[0], h2 = la[1], h3 = la[2];
  double y1 = y[kOrder - 1], y2 = kOrder > 1 ? y[0] : 0.0;  // y[n-1], y[n-2]
  double* p = y + kOrder;
  int32_t k = 0;
  for (; k + 4 <= len; k += 4, p += 4) {
    const double w0 = w[k], w1 = w[k + 1], w2 = w[k + 2], w3 = w[k + 3];
    const double g1 = w1 + h1 * w0, g2 = (h1 * w1 + h2 * w0) + w2, g3 = (h2 * w1 + h3 * w0) + (h1 * w2 + w3);
    double f0 = k00 * y1, f1 = k01 * y1, f2 = k02 * y1, f3 = k03 * y1;
    if (kOrder > 1) f0 = k10 * y2 + f0, f1 = k11 * y2 + f1, f2 = k12 * y2 + f2, f3 = k13 * y2 + f3;
    p[0] = f0 + w0, p[1] = f1 + g1, p[2] = f2 + g2, p[3] = f3 + g3;
    y1 = p[3], y2 = p[2];
  }
  for (; k < len; ++k, ++p) {
    p[0] = (kOrder > 1 ? k10 * y2 + k00 * y1 : k00 * y1) + w[k];
    y2 = y1, y1 = p[0];
  }
}

inline void recurseReal(const double* w, double* y, int32_t len, const double* la, int32_t order) {
  if (order == 1) return recurseSmall<1>(w, y, len, la);
  if (order == 2) return recurseSmall<2>(w, y, len, la);
  const double h1 = la[0], h2 = la[1], h3 = la[2];
  int32_t k = 0;
  for (; k + 4 <= len; k += 4) {
    double* p = y + order + k;
    Sums4 fa{}, fb{}, fc{}, fd{};
    int32_t j = order - 1;
    for (; j >= 3; j -= 4) {
      const double* r = la + 4 * static_cast<int64_t>(j);
      fa += loadSums4(r) * p[-1 - j];
      fb += loadSums4(r - 4) * p[-j];
      fc += loadSums4(r - 8) * p[1 - j];
      fd += loadSums4(r - 12) * p[2 - j];
    }
    for (; j >= 0; --j) fa += loadSums4(la + 4 * static_cast<int64_t>(j)) * p[-1 - j];
    finishGroup(p, (fa + fb) + (fc + fd), w + k, h1, h2, h3);
  }
  for (; k < len; ++k) {
    double* p = y + order + k;
    double f = 0;
    for (int32_t j = order - 1; j >= 0; --j) f += la[4 * static_cast<int64_t>(j)] * p[-1 - j];
    p[0] = f + w[k];
  }
}

// Complex recursion, two outputs per step: A = sum alpha_(j+1) y[p-1-j], B = sum beta_j y[p-1-j] (rows of
// 16 doubles: alpha at 0, beta at 4); y[p] = A + w0, y[p+1] = (B + w1) + alpha_1 w0.
inline void recurseComplex(const Cx* w, Cx* y, int32_t len, const double* la, int32_t order) {
  const Cx a1 = coefAt<Cx>(la);
  int32_t k = 0;
  for (; k + 2 <= len; k += 2) {
    Cx* p = y + order + k;
    Cx a{0, 0}, b{0, 0};
    for (int32_t j = order - 1; j >= 0; --j) {
      const double* row = la + 16 * static_cast<int64_t>(j);
      const Cx v = p[-1 - j];
      a = a + coefAt<Cx>(row) * v;
      b = b + coefAt<Cx>(row + 4) * v;
    }
    p[0] = a + w[k];
    p[1] = (b + w[k + 1]) + a1 * w[k];
  }
  if (k < len) {
    Cx* p = y + order + k;
    Cx a{0, 0};
    for (int32_t j = order - 1; j >= 0; --j) a = a + coefAt<Cx>(la + 16 * static_cast<int64_t>(j)) * p[-1 - j];
    p[0] = a + w[k];
  }
}

inline void recurse(const double* w, double* y, int32_t len, const double* la, int32_t order) {
  recurseReal(w, y, len, la, order);
}
inline void recurse(const Cx* w, Cx* y, int32_t len, const double* la, int32_t order) {
  recurseComplex(w, y, len, la, order);
}

// ---- output conversion of a block ----------------------------------------------------------------------

// out[i] = the sample type's result of y[i], i = 0..n-1. The real integer types with one exact multiplier
// convert a register of doubles at a time by the same steps as Out<T>::put (scale, the upper limit taken
// first so that a NaN gives it, the lower limit, rounding in the caller's mode), so the results are the
// same bits.
template <class T, class V>
void convertBlock(const V* y, T* out, int32_t n, const Scale& scale) {
  int32_t i = 0;
  if constexpr (std::is_same_v<T, Wyq16s> || std::is_same_v<T, Wyq32s>) {
    if (scale.one) {
      using VD = simd::VD;
      constexpr int kL = simd::Lanes<VD>::kN;
      const double hiV = std::is_same_v<T, Wyq16s> ? 32767.0 : 2147483647.0;
      const double loV = std::is_same_v<T, Wyq16s> ? -32768.0 : -2147483648.0;
      const VD m = simd::splat<VD>(scale.m), hi = simd::splat<VD>(hiV), lo = simd::splat<VD>(loV);
      auto clamp = [&](VD v) {
        v *= m;
        v = v <= hi ? v : hi;
        return v < lo ? lo : v;
      };
      for (; i + 2 * kL <= n; i += 2 * kL) {
        const auto r = simd::toInt32(clamp(simd::load<VD>(y + i)), clamp(simd::load<VD>(y + i + kL)));
        for (int l = 0; l < 2 * kL; ++l) out[i + l] = static_cast<T>(r[l]);
      }
    }
  }
  for (; i < n; ++i) out[i] = Sample<T>::out(y[i], scale);
}

// ---- arbitrary order ----------------------------------------------------------------------------------

// Whether a sample type's outputs are the double values themselves (then the destination holds them).
template <class T>
constexpr bool kDoubleOut = std::is_same_v<T, double> || std::is_same_v<T, Wyq64fc>;

template <class T, bool kTapsInner>
void filterAr(const T* src, T* dst, int32_t len, IirState* st, int32_t sf) {
  using S = Sample<T>;
  using V = typename S::V;
  constexpr int kN = kNorm<V>;
  const Scale scale(sf);
  const int32_t order = st->dlyLen;
  const double* norm = st->pNormTaps;
  auto b = [&](int32_t m) { return coefAt<V>(norm + kN * static_cast<int64_t>(m)); };
  auto a = [&](int32_t m) { return coefAt<V>(norm + kN * (static_cast<int64_t>(order) + m)); };
  V* d = reinterpret_cast<V*>(st->pDelay);
  const V b0 = b(0);
  auto step = [&](V x) {
    const V y = b0 * x + d[0];
    for (int32_t i = 0; i < order; ++i) d[i] = (b(i + 1) * x - a(i + 1) * y) + d[i + 1];
    return y;
  };
  for (int32_t pos = 0; pos < len;) {
    const int32_t n = len - pos < kBlock ? len - pos : kBlock;
    const T* x = src + pos;
    T* out = dst + pos;
    pos += n;
    if (n <= 4 * static_cast<int64_t>(order)) {
      for (int32_t i = 0; i < n; ++i) out[i] = S::out(step(S::in(x[i])), scale);
      continue;
    }
    V* w = reinterpret_cast<V*>(st->pWork1);
    V* y = kDoubleOut<T> ? reinterpret_cast<V*>(out) : reinterpret_cast<V*>(st->pWork2);
    const int32_t m = n - order;
    // At order 1 the tap-outer form is two short passes, measured no slower.
    if constexpr (kTapsInner && std::is_same_v<T, double>) {
      if (order >= 2) feedForwardReal(x, w, m, st->pTapsRep, order);
      else feedForward<V>([&](int32_t k) { return x[k]; }, w, m, st->pTapsRep, order);
    } else {
      feedForward<V>([&](int32_t k) { return S::in(x[k]); }, w, m, st->pTapsRep, order);
    }
    // The block's last inputs, kept behind the sums for the delay line (the outputs may overwrite them).
    V* xt = w + m;
    for (int32_t i = 0; i < order; ++i) xt[i] = S::in(x[m + i]);
    for (int32_t i = 0; i < order; ++i) {
      const V v = step(S::in(x[i]));
      y[i] = v;
      if constexpr (!kDoubleOut<T>) out[i] = S::out(v, scale);
    }
    recurse(w, y, m, st->pLookAhead, order);
    if constexpr (!kDoubleOut<T>) convertBlock(y + order, out + order, m, scale);
    // d_i = sum over k = i+1..N of b'k x[n+i-k] - a'k y[n+i-k], oldest terms first. The 32fc entries take
    // their outputs as the floats written.
    for (int32_t i = 0; i < order; ++i) {
      V sx{}, sy{};
      for (int32_t k = order; k > i; --k) {
        const int32_t t = n + i - k;
        V yv = y[t];
        if constexpr (std::is_same_v<T, Wyq32fc>) yv = S::in(out[t]);
        sx = sx + b(k) * xt[t - m];
        sy = sy + a(k) * yv;
      }
      d[i] = sx - sy;
    }
  }
}

// ---- biquad cascades ----------------------------------------------------------------------------------

template <class V>
struct Section;
// b'0 b'1 b'2 c1 c2 from the one-sample record b'0 b'0 b'1 b'2 c1 c2.
template <>
struct Section<double> {
  double b0, b1, b2, c1, c2;
  Section(const IirState* st, int32_t s) {
    const double* p = st->pOneStep + 6 * static_cast<int64_t>(s);
    b0 = p[1], b1 = p[2], b2 = p[3], c1 = p[4], c2 = p[5];
  }
  double step(double x, double* d) const {
    const double y = b0 * x + d[0];
    d[0] = b1 * x + (c1 * y + d[1]);
    d[1] = b2 * x + c2 * y;
    return y;
  }
  const double* la(const IirState* st, int32_t s) const { return st->pLookAhead + 20 * static_cast<int64_t>(s); }
};
template <>
struct Section<Cx> {
  Cx b0, b1, b2, c1, c2;
  Section(const IirState* st, int32_t s) {
    const double* p = st->pOneStep + 20 * static_cast<int64_t>(s);
    b0 = coefAt<Cx>(p), b1 = coefAt<Cx>(p + 4), b2 = coefAt<Cx>(p + 8), c1 = coefAt<Cx>(p + 12),
    c2 = coefAt<Cx>(p + 16);
  }
  // The delay value joins the first product before the second is taken.
  Cx step(Cx u, Cx* d) const {
    const Cx v{(mulu(b0.re, u.re) + d[0].re) - mulu(b0.im, u.im), (mulu(b0.im, u.re) + d[0].im) + mulu(b0.re, u.im)};
    d[0] = c1 * v + (d[1] + b1 * u);
    d[1] = c2 * v + b2 * u;
    return v;
  }
  const double* la(const IirState* st, int32_t s) const { return st->pLookAhead + 32 * static_cast<int64_t>(s); }
};

template <class T>
void filterBq(const T* src, T* dst, int32_t len, IirState* st, int32_t sf) {
  using S = Sample<T>;
  using V = typename S::V;
  const Scale scale(sf);
  const int32_t nb = st->numBq;
  V* dly = reinterpret_cast<V*>(st->pDelay);
  for (int32_t pos = 0; pos < len;) {
    const int32_t n = len - pos < kBlock ? len - pos : kBlock;
    const T* x = src + pos;
    T* out = dst + pos;
    pos += n;
    if (n <= 4 * static_cast<int64_t>(nb)) {
      for (int32_t i = 0; i < n; ++i) {
        V u = S::in(x[i]);
        for (int32_t s = 0; s < nb; ++s) u = Section<V>(st, s).step(u, dly + 2 * s);
        out[i] = S::out(u, scale);
      }
      continue;
    }
    V* w = reinterpret_cast<V*>(st->pWork1);
    V* y = kDoubleOut<T> ? reinterpret_cast<V*>(out) : reinterpret_cast<V*>(st->pWork2);
    for (int32_t s = 0; s < nb; ++s) {
      const Section<V> q(st, s);
      V* d = dly + 2 * s;
      // w[k] = (b2 u[k] + b1 u[k+1]) + b0 u[k+2]: the oldest input first; u is the source converted for
      // section 0, the previous section's outputs after it.
      auto ff = [&](auto u) {
        for (int32_t k = 0; k < n - 2; ++k) w[k] = (q.b2 * u(k) + q.b1 * u(k + 1)) + q.b0 * u(k + 2);
      };
      auto fromSrc = [&](int32_t k) { return S::in(x[k]); };
      auto fromY = [&](int32_t k) { return y[k]; };
      V u0, u1, ul, ul2;
      if (s == 0) ff(fromSrc), u0 = fromSrc(0), u1 = fromSrc(1), ul = fromSrc(n - 1), ul2 = fromSrc(n - 2);
      else ff(fromY), u0 = y[0], u1 = y[1], ul = y[n - 1], ul2 = y[n - 2];
      const V y0 = q.b0 * u0 + d[0];
      const V y1 = ((q.b0 * u1 + q.b1 * u0) + q.c1 * y0) + d[1];
      V d0 = q.b1 * ul + q.b2 * ul2, d1 = q.b2 * ul;
      y[0] = y0, y[1] = y1;
      recurse(w, y, n - 2, q.la(st, s), 2);
      d[0] = d0 + (q.c2 * y[n - 2] + q.c1 * y[n - 1]);
      d[1] = d1 + q.c2 * y[n - 1];
    }
    if constexpr (!kDoubleOut<T>) convertBlock(y, out, n, scale);
  }
}

}  // namespace iir
WYQ_NS_END

#endif
