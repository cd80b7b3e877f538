// The arithmetic every prime module and twiddle butterfly of radix 6, 7, 8, 11, 13 and 16 shares: values
// of W lanes (W transforms or columns side by side, one per lane), the odd-radix pair scheme, the real
// pair scheme of the half-spectrum kernels, the layouts of the work data and the constants.
//
// Every operation acts lane by lane and rounds on its own (the build compiles with contraction off), so a
// transform's result depends only on its inputs and the order of the operations below, never on its lane,
// on how many lanes ran beside it or on the width of the loads and stores around it. That is what makes
// the aligned and unaligned bodies, and the one-, two- and four-wide paths of a kernel, agree bit for bit.
//
// Odd radix N, h = (N - 1) / 2, c_r = cos 2 pi r/N, s_r = sin 2 pi r/N (r = 1 .. h), indices k m folded
// into 1 .. h with a sign on the sine. With s_m = x_m + x_(N-m), d_m = x_m - x_(N-m):
//   y_0 = (s_1 + .. + s_h) + x_0,  A_k = (c(k) s_1 + .. + c(hk) s_h) + x_0,
//   P_k = s(k) Im d_1 +- .. +- s(hk) Im d_h,  Q_k likewise on Re d (a negative sine is a subtraction),
//   forward y_k = (Re A_k + P_k, Im A_k - Q_k), y_(N-k) = (Re A_k - P_k, Im A_k + Q_k); the inverse swaps
//   the two. -i s d, formed in a register as the swapped d times (s, -s), and the forms with -s in every
//   lane round to the same values, since negation and the exchange of + and - are exact.
#ifndef WYQ_SIGNAL_TRANSFORM_DFT_BUTTERFLY_CORE_H
#define WYQ_SIGNAL_TRANSFORM_DFT_BUTTERFLY_CORE_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <type_traits>
#include <utility>

#include "frame/export.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace dft {
namespace core {

// W lanes of one part (real or imaginary). Every product passes the layer's ordering barrier: GCC 12's
// vectoriser otherwise fuses a product with the alternating subtraction and addition of a complex product
// or of a packed (re + p, im - q) pair into one fused multiply-add-subtract, even without contraction,
// and the AVX2 build would round differently from the others.
template <class T, int Bytes>
struct VecOf {
  typedef T type __attribute__((vector_size(Bytes)));
};
// Two floats are a half register on x86-64 (the 32-bit target would keep them in MMX registers).
template <class T, int W>
struct Lanes {
  static constexpr bool vec = sizeof(T) * W == 16 || (sizeof(T) * W == 32 && simd::kFloatBytes == 32) ||
                              (sizeof(void*) == 8 && sizeof(T) == 4 && W == 2);
  using type = std::conditional_t<vec, typename VecOf<T, sizeof(T) * W>::type, T[W]>;
};
// Sixteen-byte groups (two doubles, four floats) are one vector register, so the pair- and quad-blocked
// paths run on whole registers; 32-byte groups one where the build has 256-bit float registers (the
// eight-lane float modules, the two-block radix-5 steps); two floats a half one; other widths are lane
// arrays.
template <class T, int W>
struct V {
  typename Lanes<T, W>::type v{};  // zeroed, so filling it lane by lane reads no indeterminate value
};
template <class T, int W>
__attribute__((always_inline)) inline V<T, W> operator+(const V<T, W>& a, const V<T, W>& b) {
  V<T, W> r;
  if constexpr (Lanes<T, W>::vec)
    r.v = a.v + b.v;
  else
    for (int l = 0; l < W; ++l) r.v[l] = a.v[l] + b.v[l];
  return r;
}
template <class T, int W>
__attribute__((always_inline)) inline V<T, W> operator-(const V<T, W>& a, const V<T, W>& b) {
  V<T, W> r;
  if constexpr (Lanes<T, W>::vec)
    r.v = a.v - b.v;
  else
    for (int l = 0; l < W; ++l) r.v[l] = a.v[l] - b.v[l];
  return r;
}
template <class T, int W>
__attribute__((always_inline)) inline V<T, W> operator*(T c, const V<T, W>& a) {
  V<T, W> r;
  if constexpr (Lanes<T, W>::vec)
    r.v = simd::unfused(c * a.v);
  else
    for (int l = 0; l < W; ++l) r.v[l] = simd::unfused(c * a.v[l]);
  return r;
}
template <class T, int W>
__attribute__((always_inline)) inline V<T, W> operator*(const V<T, W>& a, const V<T, W>& b) {
  V<T, W> r;
  if constexpr (Lanes<T, W>::vec)
    r.v = simd::unfused(a.v * b.v);
  else
    for (int l = 0; l < W; ++l) r.v[l] = simd::unfused(a.v[l] * b.v[l]);
  return r;
}

// A value from W lanes held in an array (GCC 12 takes a vector filled lane by lane for one that may be
// read uninitialised).
template <class T, int W>
__attribute__((always_inline)) inline V<T, W> fromLanes(const T* lanes) {
  V<T, W> r;
  memcpy(&r.v, lanes, sizeof(T) * W);
  return r;
}

// Scratch of N values left uninitialised (the values' members zero themselves, which for the long
// arrays of the generic radices would cost more than the transform); every slot is written before it is
// read.
template <class X, int N>
struct Scratch {
  union {
    X a[N];
  };
  Scratch() {}
  X& operator[](ptrdiff_t i) { return a[i]; }
  const X& operator[](ptrdiff_t i) const { return a[i]; }
  operator X*() { return a; }
  operator const X*() const { return a; }
};

// W complex values, parts apart.
template <class T, int W>
struct Z {
  V<T, W> re, im;
};
template <class T, int W>
__attribute__((always_inline)) inline Z<T, W> operator+(const Z<T, W>& a, const Z<T, W>& b) {
  return {a.re + b.re, a.im + b.im};
}
template <class T, int W>
__attribute__((always_inline)) inline Z<T, W> operator-(const Z<T, W>& a, const Z<T, W>& b) {
  return {a.re - b.re, a.im - b.im};
}
template <class T, int W>
__attribute__((always_inline)) inline Z<T, W> operator*(T c, const Z<T, W>& a) {
  return {c * a.re, c * a.im};
}
// W complex values whose lane l is (re(l), im(l)), each part built at once from its lanes in registers:
// GCC 12 takes a vector filled lane by lane for one that may be read uninitialised, and a fill through
// memory (fromLanes) stalls the wide load on the narrow stores (measured up to a third slower on the
// interleaved steps).
template <class T, int W, class Re, class Im, size_t... L>
__attribute__((always_inline)) inline Z<T, W> zOf(const Re& re, const Im& im, std::index_sequence<L...>) {
  return {V<T, W>{{re(static_cast<int>(L))...}}, V<T, W>{{im(static_cast<int>(L))...}}};
}
template <class T, int W, class Re, class Im>
__attribute__((always_inline)) inline Z<T, W> zOf(const Re& re, const Im& im) {
  return zOf<T, W>(re, im, std::make_index_sequence<W>{});
}

// -i z and +i z: an exchange of the parts and one negation, exact.
template <class T, int W>
__attribute__((always_inline)) inline Z<T, W> mulNegI(const Z<T, W>& a) {
  Z<T, W> r;
  if constexpr (Lanes<T, W>::vec) {
    r.re.v = a.im.v;
    r.im.v = -a.re.v;
  } else {
    for (int l = 0; l < W; ++l) {
      r.re.v[l] = a.im.v[l];
      r.im.v[l] = -a.re.v[l];
    }
  }
  return r;
}
template <class T, int W>
__attribute__((always_inline)) inline Z<T, W> mulPosI(const Z<T, W>& a) {
  Z<T, W> r;
  if constexpr (Lanes<T, W>::vec) {
    r.re.v = -a.im.v;
    r.im.v = a.re.v;
  } else {
    for (int l = 0; l < W; ++l) {
      r.re.v[l] = -a.im.v[l];
      r.im.v[l] = a.re.v[l];
    }
  }
  return r;
}
// -i z forward, +i z inverse.
template <bool Inv, class T, int W>
__attribute__((always_inline)) inline Z<T, W> rotI(const Z<T, W>& a) {
  if constexpr (Inv)
    return mulPosI(a);
  else
    return mulNegI(a);
}

// One complex value packed part beside part, (re, im) in one vector (a 128-bit register for double): a
// complex sum or a product by a real constant is one operation on both parts, and -i z and +i z an
// exchange of the lanes and one negation. Every lane rounds exactly as the matching part of Z does.
template <class T>
struct ZP {
  typename VecOf<T, 2 * sizeof(T)>::type v;
};
template <class T>
__attribute__((always_inline)) inline ZP<T> operator+(const ZP<T>& a, const ZP<T>& b) {
  return {a.v + b.v};
}
template <class T>
__attribute__((always_inline)) inline ZP<T> operator-(const ZP<T>& a, const ZP<T>& b) {
  return {a.v - b.v};
}
template <class T>
__attribute__((always_inline)) inline ZP<T> operator*(T c, const ZP<T>& a) {
  return {simd::unfused(c * a.v)};
}
// -i z = (im, -re) forward, +i z = (-im, re) inverse (lanes 2 and 3 pick from -z).
template <bool Inv, class T>
__attribute__((always_inline)) inline ZP<T> rotI(const ZP<T>& a) {
  const auto n = -a.v;
  if constexpr (Inv)
    return {__builtin_shufflevector(a.v, n, 3, 0)};
  else
    return {__builtin_shufflevector(a.v, n, 1, 2)};
}

// x times the twiddle w (forward) or its conjugate (inverse): forward (wr xr - wi xi, wr xi + wi xr),
// inverse (wr xr + wi xi, wr xi - wi xr).
template <bool Inv, class T, int W>
__attribute__((always_inline)) inline Z<T, W> twiddle(const Z<T, W>& x, const Z<T, W>& w) {
  if constexpr (Inv)
    return {w.re * x.re + w.im * x.im, w.re * x.im - w.im * x.re};
  else
    return {w.re * x.re - w.im * x.im, w.re * x.im + w.im * x.re};
}

// x times the twiddle (re, im) of compile-time constants in every lane, each product the one with the
// signed constant. Where im = -re (the (c, -c) roots), GCC 12 otherwise forms x im as the negation of the
// x re it already has: the same bits to nearest and toward zero, not upward or downward, and only where
// the constants are in view (a loop it leaves rolled reads them as loaded values). The imaginary part
// then passes the barrier; every other twiddle keeps the folds that cost nothing (1 x, -1 x).
template <bool Inv, class T, int W>
__attribute__((always_inline)) inline Z<T, W> twiddleConst(const Z<T, W>& x, T re, T im) {
  Z<T, W> w = zOf<T, W>([&](int) { return re; }, [&](int) { return im; });
  if (im == -re) {
    if constexpr (Lanes<T, W>::vec)
      w.im.v = simd::unfused(w.im.v);
    else
      for (int l = 0; l < W; ++l) w.im.v[l] = simd::unfused(w.im.v[l]);
  }
  return twiddle<Inv>(x, w);
}

// Constants of the odd radices: c[r] = cos 2 pi r/N, s[r] = sin 2 pi r/N, r = 1 .. h (index 0 unused).
// Double: the cosine and sine, each the nearest double, of the double angle (2 pi r) / N (pi the nearest
// double; the product first, the quotient last), so some lie a few units in the last place from the
// exact value. Float: the nearest float of the exact value.
template <class T, int N>
struct Trig;
template <>
struct Trig<double, 7> {
  static constexpr double c[4] = {0, 0.6234898018587336, -0.22252093395631434, -0.900968867902419};
  static constexpr double s[4] = {0, 0.7818314824680298, 0.9749279121818236, 0.43388373911755823};
};
template <>
struct Trig<double, 11> {
  static constexpr double c[6] = {0, 0.8412535328311812, 0.41541501300188644, -0.142314838273285,
                                  -0.654860733945285, -0.9594929736144974};
  static constexpr double s[6] = {0, 0.5406408174555976, 0.9096319953545183, 0.9898214418809328,
                                  0.7557495743542583, 0.28173255684142967};
};
template <>
struct Trig<double, 13> {
  static constexpr double c[7] = {0, 0.8854560256532099, 0.5680647467311559, 0.120536680255323,
                                  -0.35460488704253545, -0.7485107481711012, -0.970941817426052};
  static constexpr double s[7] = {0, 0.4647231720437685, 0.8229838658936564, 0.992708874098054,
                                  0.9350162426854148, 0.6631226582407952, 0.23931566428755768};
};
template <>
struct Trig<float, 7> {
  static constexpr float c[4] = {0, 0.6234898018587335305f, -0.2225209339563144043f, -0.9009688679024191262f};
  static constexpr float s[4] = {0, 0.7818314824680298087f, 0.9749279121818236070f, 0.4338837391175581205f};
};
template <>
struct Trig<float, 11> {
  static constexpr float c[6] = {0, 0.8412535328311811689f, 0.4154150130018864255f, -0.1423148382732851404f,
                                 -0.6548607339452850641f, -0.9594929736144973899f};
  static constexpr float s[6] = {0, 0.5406408174555975821f, 0.9096319953545183714f, 0.9898214418809327324f,
                                 0.7557495743542582838f, 0.2817325568414296977f};
};
template <>
struct Trig<float, 13> {
  static constexpr float c[7] = {0, 0.8854560256532098959f, 0.5680647467311558025f, 0.1205366802553230533f,
                                 -0.3546048870425356260f, -0.7485107481711010986f, -0.9709418174260520272f};
  static constexpr float s[7] = {0, 0.4647231720437685457f, 0.8229838658936563946f, 0.9927088740980539928f,
                                 0.9350162426854148234f, 0.6631226582407952024f, 0.2393156642875577671f};
};
// The radix-3 pair of the 6-point modules: the nearest values of cos 2 pi/3 and sin 2 pi/3.
template <class T>
struct Trig3 {
  static constexpr T c = static_cast<T>(-0.5);
  static constexpr T s = sizeof(T) == 8 ? static_cast<T>(0.8660254037844386) : static_cast<T>(0.8660254037844386468f);
};

// Folding of the index k m (mod N) into 1 .. h, with the sign the sine takes there.
template <int N>
constexpr int foldIdx(int km) {
  const int t = km % N;
  return t <= (N - 1) / 2 ? t : N - t;
}
template <int N>
constexpr bool foldNeg(int km) {
  return km % N > (N - 1) / 2;
}

// The odd-radix DFT of the N values x (already twiddled): the pair scheme above, into y. y may not be x.
// One part of the results at a time: the real parts need only Re s_m, Im d_m and Re x_0, the imaginary
// parts Im s_m, Re d_m and Im x_0, 2h + 1 values each (15 registers at 13 points) where both parts at
// once keep 4h + 2 live and spill. Each value still takes the operations above in their order.
template <class T, int N, bool Inv, int W>
__attribute__((always_inline)) inline void oddDft(const Z<T, W>* x, Z<T, W>* y) {
  constexpr int h = (N - 1) / 2;
  using C = Trig<T, N>;
  auto part = [&](auto isRe) __attribute__((always_inline)) {
    constexpr bool kRe = decltype(isRe)::value;
    // This part of z, and the other part.
    auto mine = [](const Z<T, W>& z) __attribute__((always_inline)) -> const V<T, W>& { return kRe ? z.re : z.im; };
    auto other = [](const Z<T, W>& z) __attribute__((always_inline)) -> const V<T, W>& { return kRe ? z.im : z.re; };
    V<T, W> s[h + 1], d[h + 1];
#pragma GCC unroll 8
    for (int m = 1; m <= h; ++m) {
      s[m] = mine(x[m]) + mine(x[N - m]);
      d[m] = other(x[m]) - other(x[N - m]);
    }
    V<T, W> acc = s[1];
#pragma GCC unroll 8
    for (int m = 2; m <= h; ++m) acc = acc + s[m];
    (kRe ? y[0].re : y[0].im) = acc + mine(x[0]);
    // a[k]: this part of A_k, from the sums; then P_k (real parts) or Q_k (imaginary parts) from the
    // differences, each set of sums with the h + 1 values it reads.
    V<T, W> a[h + 1];
#pragma GCC unroll 8
    for (int k = 1; k <= h; ++k) {
      a[k] = C::c[foldIdx<N>(k)] * s[1];
#pragma GCC unroll 8
      for (int m = 2; m <= h; ++m) a[k] = a[k] + C::c[foldIdx<N>(k * m)] * s[m];
      a[k] = a[k] + mine(x[0]);
    }
#pragma GCC unroll 8
    for (int k = 1; k <= h; ++k) {
      V<T, W> p = C::s[foldIdx<N>(k)] * d[1];
#pragma GCC unroll 8
      for (int m = 2; m <= h; ++m) {
        const int km = k * m;
        const T sv = C::s[foldIdx<N>(km)];
        p = foldNeg<N>(km) ? p - sv * d[m] : p + sv * d[m];
      }
      // Forward y_k = (Re A + P, Im A - Q), y_(N-k) = (Re A - P, Im A + Q); the inverse swaps them.
      const V<T, W> first = kRe ? a[k] + p : a[k] - p, second = kRe ? a[k] - p : a[k] + p;
      (kRe ? y[k].re : y[k].im) = Inv ? second : first;
      (kRe ? y[N - k].re : y[N - k].im) = Inv ? first : second;
    }
  };
  part(std::true_type{});
  part(std::false_type{});
}

// The real N-point DFT of the N real values a: X(0), Re X(1), Im X(1), .., Re X(h), Im X(h) into out.
// Pairs A_m = a_m + a_(N-m), B_m = a_m - a_(N-m); Re X(k) = (c(k) A_1 + ..) + a_0, Im X(k) = -(s(k) B_1 + ..).
template <class T, int N, int W>
__attribute__((always_inline)) inline void realFwd(const V<T, W>* a, V<T, W>* out) {
  constexpr int h = (N - 1) / 2;
  using C = Trig<T, N>;
  V<T, W> sa[h + 1], sb[h + 1];
#pragma GCC unroll 8
  for (int m = 1; m <= h; ++m) {
    sa[m] = a[m] + a[N - m];
    sb[m] = a[m] - a[N - m];
  }
  V<T, W> acc = sa[1];
#pragma GCC unroll 8
  for (int m = 2; m <= h; ++m) acc = acc + sa[m];
  out[0] = acc + a[0];
#pragma GCC unroll 8
  for (int k = 1; k <= h; ++k) {
    V<T, W> re = C::c[foldIdx<N>(k)] * sa[1];
    V<T, W> im = C::s[foldIdx<N>(k)] * sb[1];
#pragma GCC unroll 8
    for (int m = 2; m <= h; ++m) {
      const int km = k * m;
      re = re + C::c[foldIdx<N>(km)] * sa[m];
      im = foldNeg<N>(km) ? im - C::s[foldIdx<N>(km)] * sb[m] : im + C::s[foldIdx<N>(km)] * sb[m];
    }
    out[2 * k - 1] = re + a[0];
    V<T, W> neg;
    for (int l = 0; l < W; ++l) neg.v[l] = -im.v[l];
    out[2 * k] = neg;
  }
}

// The unscaled real inverse of a half-spectrum in (X(0), Re X(1), Im X(1), ..): the N samples
// x_n = X(0) + 2 Re sum_k X(k) e^(+2 pi i k n/N) into x. R_k = 2 Re X(k), T_k = 2 Im X(k);
// U_n = (c(n) R_1 + ..) + X(0), S_n = s(n) T_1 + ..; x_n = U_n - S_n, x_(N-n) = U_n + S_n.
template <class T, int N, int W>
__attribute__((always_inline)) inline void realInv(const V<T, W>* in, V<T, W>* x) {
  constexpr int h = (N - 1) / 2;
  using C = Trig<T, N>;
  V<T, W> r[h + 1], t[h + 1];
#pragma GCC unroll 8
  for (int k = 1; k <= h; ++k) {
    r[k] = in[2 * k - 1] + in[2 * k - 1];
    t[k] = in[2 * k] + in[2 * k];
  }
  V<T, W> acc = r[1];
#pragma GCC unroll 8
  for (int k = 2; k <= h; ++k) acc = acc + r[k];
  x[0] = acc + in[0];
#pragma GCC unroll 8
  for (int n = 1; n <= h; ++n) {
    V<T, W> u = C::c[foldIdx<N>(n)] * r[1];
    V<T, W> sn = C::s[foldIdx<N>(n)] * t[1];
#pragma GCC unroll 8
    for (int k = 2; k <= h; ++k) {
      const int nk = n * k;
      u = u + C::c[foldIdx<N>(nk)] * r[k];
      sn = foldNeg<N>(nk) ? sn - C::s[foldIdx<N>(nk)] * t[k] : sn + C::s[foldIdx<N>(nk)] * t[k];
    }
    u = u + in[0];
    x[n] = u - sn;
    x[N - n] = u + sn;
  }
}

// Work-data layouts, by block width B: 1 interleaved (re, im), 2 pair-blocked (two real parts, then the
// two imaginary parts; double), 4 quad-blocked (four and four; float). Element e's real part is double
// or float reIdx<B>(e) of the array, its imaginary part B further on.
template <int B>
constexpr ptrdiff_t reIdx(ptrdiff_t e) {
  return 2 * B * (e / B) + e % B;
}

// Two B-lane halves joined into one 2 B-lane register and split again, in registers (a join through
// memory would stall the wide load on the two narrow stores).
template <class T, int B>
using Half = typename VecOf<T, sizeof(T) * B>::type;
template <class T, int B>
__attribute__((always_inline)) inline auto join(Half<T, B> a, Half<T, B> b) {
  if constexpr (B == 2) return __builtin_shufflevector(a, b, 0, 1, 2, 3);
  else return __builtin_shufflevector(a, b, 0, 1, 2, 3, 4, 5, 6, 7);
}
template <class T, int B, class Wide>
__attribute__((always_inline)) inline void split(Wide v, T* lo, T* hi) {
  Half<T, B> a, b;
  if constexpr (B == 2) a = __builtin_shufflevector(v, v, 0, 1), b = __builtin_shufflevector(v, v, 2, 3);
  else a = __builtin_shufflevector(v, v, 0, 1, 2, 3), b = __builtin_shufflevector(v, v, 4, 5, 6, 7);
  memcpy(lo, &a, sizeof a);
  memcpy(hi, &b, sizeof b);
}
template <class T, int B>
__attribute__((always_inline)) inline Half<T, B> half(const T* p) {
  Half<T, B> h;
  memcpy(&h, p, sizeof h);
  return h;
}

// Interleaved complex values (p[2 at(l)], p[2 at(l) + 1]), one a lane, and the way back. Where a (re, im)
// pair is a vector of its own (double; float on x86-64, not on the 32-bit target, where two floats would
// be an MMX register) and W pairs fill whole registers, the pairs move whole and two shuffles per part
// sort them; other widths go value by value. Pure data movement: the lanes hold the same values either
// way.
template <class T, int W>
constexpr bool kWholePairs = Lanes<T, W>::vec && Lanes<T, 2>::vec &&
                             (W == 16 / static_cast<int>(sizeof(T)) || W == 32 / static_cast<int>(sizeof(T)));
template <class T, int W, class At>
__attribute__((always_inline)) inline Z<T, W> gatherAt(const T* p, const At& at) {
  if constexpr (kWholePairs<T, W>) {
    using P = typename VecOf<T, 2 * sizeof(T)>::type;
    P v[W];
    for (int l = 0; l < W; ++l) memcpy(&v[l], p + 2 * static_cast<ptrdiff_t>(at(l)), sizeof(P));
    Z<T, W> z;
    if constexpr (W == 2) {
      z.re.v = __builtin_shufflevector(v[0], v[1], 0, 2);
      z.im.v = __builtin_shufflevector(v[0], v[1], 1, 3);
    } else if constexpr (sizeof(T) == 8) {
      // (a, c) and (b, d) joined, then in-lane unpacking: no shuffle crosses the 128-bit halves.
      const auto ac = __builtin_shufflevector(v[0], v[2], 0, 1, 2, 3);
      const auto bd = __builtin_shufflevector(v[1], v[3], 0, 1, 2, 3);
      z.re.v = __builtin_shufflevector(ac, bd, 0, 4, 2, 6);
      z.im.v = __builtin_shufflevector(ac, bd, 1, 5, 3, 7);
    } else if constexpr (W == 8) {
      // Pairs 0, 1, 4, 5 in a and 2, 3, 6, 7 in b, so that each part is one in-lane selection.
      const auto a = join<T, 4>(__builtin_shufflevector(v[0], v[1], 0, 1, 2, 3), __builtin_shufflevector(v[4], v[5], 0, 1, 2, 3));
      const auto b = join<T, 4>(__builtin_shufflevector(v[2], v[3], 0, 1, 2, 3), __builtin_shufflevector(v[6], v[7], 0, 1, 2, 3));
      z.re.v = __builtin_shufflevector(a, b, 0, 2, 8, 10, 4, 6, 12, 14);
      z.im.v = __builtin_shufflevector(a, b, 1, 3, 9, 11, 5, 7, 13, 15);
    } else {
      const auto lo = __builtin_shufflevector(v[0], v[1], 0, 1, 2, 3);
      const auto hi = __builtin_shufflevector(v[2], v[3], 0, 1, 2, 3);
      z.re.v = __builtin_shufflevector(lo, hi, 0, 2, 4, 6);
      z.im.v = __builtin_shufflevector(lo, hi, 1, 3, 5, 7);
    }
    return z;
  } else {
    return zOf<T, W>([&](int l) { return p[2 * static_cast<ptrdiff_t>(at(l))]; },
                     [&](int l) { return p[2 * static_cast<ptrdiff_t>(at(l)) + 1]; });
  }
}
template <class T, int W, class At>
__attribute__((always_inline)) inline void scatterAt(T* p, const At& at, const Z<T, W>& z) {
  auto put = [&](int l, const auto& two) { memcpy(p + 2 * static_cast<ptrdiff_t>(at(l)), &two, sizeof two); };
  if constexpr (kWholePairs<T, W> && W == 2) {
    put(0, __builtin_shufflevector(z.re.v, z.im.v, 0, 2));
    put(1, __builtin_shufflevector(z.re.v, z.im.v, 1, 3));
  } else if constexpr (kWholePairs<T, W> && sizeof(T) == 8) {
    const auto ac = __builtin_shufflevector(z.re.v, z.im.v, 0, 4, 2, 6);  // (re0, im0, re2, im2)
    const auto bd = __builtin_shufflevector(z.re.v, z.im.v, 1, 5, 3, 7);
    put(0, __builtin_shufflevector(ac, ac, 0, 1));
    put(1, __builtin_shufflevector(bd, bd, 0, 1));
    put(2, __builtin_shufflevector(ac, ac, 2, 3));
    put(3, __builtin_shufflevector(bd, bd, 2, 3));
  } else if constexpr (kWholePairs<T, W> && W == 8) {
    // In-lane unpacking: a holds pairs 0, 1 | 4, 5, b pairs 2, 3 | 6, 7.
    const auto a = __builtin_shufflevector(z.re.v, z.im.v, 0, 8, 1, 9, 4, 12, 5, 13);
    const auto b = __builtin_shufflevector(z.re.v, z.im.v, 2, 10, 3, 11, 6, 14, 7, 15);
    put(0, __builtin_shufflevector(a, a, 0, 1));
    put(1, __builtin_shufflevector(a, a, 2, 3));
    put(4, __builtin_shufflevector(a, a, 4, 5));
    put(5, __builtin_shufflevector(a, a, 6, 7));
    put(2, __builtin_shufflevector(b, b, 0, 1));
    put(3, __builtin_shufflevector(b, b, 2, 3));
    put(6, __builtin_shufflevector(b, b, 4, 5));
    put(7, __builtin_shufflevector(b, b, 6, 7));
  } else if constexpr (kWholePairs<T, W>) {
    const auto a = __builtin_shufflevector(z.re.v, z.im.v, 0, 4, 1, 5);
    const auto b = __builtin_shufflevector(z.re.v, z.im.v, 2, 6, 3, 7);
    put(0, __builtin_shufflevector(a, a, 0, 1));
    put(1, __builtin_shufflevector(a, a, 2, 3));
    put(2, __builtin_shufflevector(b, b, 0, 1));
    put(3, __builtin_shufflevector(b, b, 2, 3));
  } else {
    for (int l = 0; l < W; ++l) {
      p[2 * static_cast<ptrdiff_t>(at(l))] = z.re.v[l];
      p[2 * static_cast<ptrdiff_t>(at(l)) + 1] = z.im.v[l];
    }
  }
}

// Load and store W consecutive elements e .. e + W - 1 of an array in layout B (W a multiple of B, or
// W = 1; e a multiple of B when W >= B): one block (W = B) or two (W = 2 B) as whole registers,
// interleaved values through gatherAt, anything else value by value.
template <int B, class T, int W>
__attribute__((always_inline)) inline Z<T, W> load(const T* p, ptrdiff_t e) {
  if constexpr (B > 1 && W == 2 * B && Lanes<T, W>::vec) {
    // Two blocks: parts at 2 e, 2 e + B and 2 e + 2 B, 2 e + 3 B.
    Z<T, W> z;
    const T* q = p + 2 * e;
    z.re.v = join<T, B>(half<T, B>(q), half<T, B>(q + 2 * B));
    z.im.v = join<T, B>(half<T, B>(q + B), half<T, B>(q + 3 * B));
    return z;
  } else if constexpr (B == W && W > 1) {
    Z<T, W> z;
    memcpy(&z.re.v, p + 2 * e, sizeof(T) * W);
    memcpy(&z.im.v, p + 2 * e + W, sizeof(T) * W);
    return z;
  } else if constexpr (B == 1 && sizeof(T) == 4 && kWholePairs<T, W>) {
    // Four or eight float values in two whole registers, parted by one selection per part.
    typename Lanes<T, W>::type a, b;
    memcpy(&a, p + 2 * e, sizeof a);
    memcpy(&b, p + 2 * e + W, sizeof b);
    Z<T, W> z;
    if constexpr (W == 4) {
      z.re.v = __builtin_shufflevector(a, b, 0, 2, 4, 6);
      z.im.v = __builtin_shufflevector(a, b, 1, 3, 5, 7);
    } else {
      z.re.v = __builtin_shufflevector(a, b, 0, 2, 4, 6, 8, 10, 12, 14);
      z.im.v = __builtin_shufflevector(a, b, 1, 3, 5, 7, 9, 11, 13, 15);
    }
    return z;
  } else if constexpr (B == 1) {
    return gatherAt<T, W>(p, [&](int l) { return e + l; });
  } else {
    return zOf<T, W>([&](int l) { return p[reIdx<B>(e + l)]; }, [&](int l) { return p[reIdx<B>(e + l) + B]; });
  }
}
template <int B, class T, int W>
__attribute__((always_inline)) inline void store(T* p, ptrdiff_t e, const Z<T, W>& z) {
  if constexpr (B > 1 && W == 2 * B && Lanes<T, W>::vec) {
    T* q = p + 2 * e;
    if constexpr (B == 2) {
      // Double: each block's parts gathered into one 32-byte store (two half-selections; with the
      // two-block radix-5 steps, 1000, 30030 and 100000 points ran 1.02-1.06 against four 16-byte
      // stores of the halves).
      const typename Lanes<T, W>::type a = __builtin_shufflevector(z.re.v, z.im.v, 0, 1, 4, 5),
                                       b = __builtin_shufflevector(z.re.v, z.im.v, 2, 3, 6, 7);
      memcpy(q, &a, sizeof a);
      memcpy(q + 2 * B, &b, sizeof b);
      return;
    }
    split<T, B>(z.re.v, q, q + 2 * B);
    split<T, B>(z.im.v, q + B, q + 3 * B);
  } else if constexpr (B == W && W > 1) {
    memcpy(p + 2 * e, &z.re.v, sizeof(T) * W);
    memcpy(p + 2 * e + W, &z.im.v, sizeof(T) * W);
  } else if constexpr (B == 1 && sizeof(T) == 4 && kWholePairs<T, W>) {
    // W consecutive values: the parts interleaved into two whole registers.
    typename Lanes<T, W>::type a, b;
    if constexpr (W == 4) {
      a = __builtin_shufflevector(z.re.v, z.im.v, 0, 4, 1, 5);
      b = __builtin_shufflevector(z.re.v, z.im.v, 2, 6, 3, 7);
    } else {
      a = __builtin_shufflevector(z.re.v, z.im.v, 0, 8, 1, 9, 2, 10, 3, 11);
      b = __builtin_shufflevector(z.re.v, z.im.v, 4, 12, 5, 13, 6, 14, 7, 15);
    }
    memcpy(p + 2 * e, &a, sizeof a);
    memcpy(p + 2 * e + W, &b, sizeof b);
  } else if constexpr (B == 1 && sizeof(T) == 8 && W == 4 && kWholePairs<T, W>) {
    // Four consecutive double values: in-lane unpacking, then the 128-bit halves exchanged, two whole
    // 32-byte stores.
    using VW = typename Lanes<T, W>::type;
    const VW lo = __builtin_shufflevector(z.re.v, z.im.v, 0, 4, 2, 6), hi = __builtin_shufflevector(z.re.v, z.im.v, 1, 5, 3, 7);
    const VW a = __builtin_shufflevector(lo, hi, 0, 1, 4, 5), b = __builtin_shufflevector(lo, hi, 2, 3, 6, 7);
    memcpy(p + 2 * e, &a, sizeof a);
    memcpy(p + 2 * e + 4, &b, sizeof b);
  } else if constexpr (B == 1) {
    scatterAt<T, W>(p, [&](int l) { return e + l; }, z);
  } else {
    for (int l = 0; l < W; ++l) {
      const ptrdiff_t i = reIdx<B>(e + l);
      p[i] = z.re.v[l];
      p[i + B] = z.im.v[l];
    }
  }
}

// Twiddle record of one leg for W butterflies: the W real parts then the W imaginary parts (Apart: one
// pair block of double or quad block of float, W = B; or, W = 2 B, two such blocks, the second `next`
// values on), or (re, im) per butterfly.
template <class T, int W, bool Apart, int B = W>
__attribute__((always_inline)) inline Z<T, W> twRec(const T* rec, ptrdiff_t next = 0) {
  if constexpr (Apart && W == 2 * B && Lanes<T, W>::vec) {
    Z<T, W> w;
    w.re.v = join<T, B>(half<T, B>(rec), half<T, B>(rec + next));
    w.im.v = join<T, B>(half<T, B>(rec + B), half<T, B>(rec + next + B));
    return w;
  } else if constexpr (Apart && W > 1 && Lanes<T, W>::vec) {
    Z<T, W> w;
    memcpy(&w.re.v, rec, sizeof(T) * W);
    memcpy(&w.im.v, rec + W, sizeof(T) * W);
    return w;
  } else if constexpr (!Apart) {
    return gatherAt<T, W>(rec, [](int l) { return l; });
  } else {
    Z<T, W> w;
    for (int l = 0; l < W; ++l) {
      w.re.v[l] = rec[l];
      w.im.v[l] = rec[W + l];
    }
    return w;
  }
}

// W butterflies j .. j + W - 1 of a group at src (layout DataB, by default InB; rows L elements
// apart): legs 1 .. N-1 times their records (none when Tw is false), then the N-point DFT, into y. Leg
// k's record lies at tw + 2 W (k - 1); for two record blocks of InB columns (W = 2 InB) the first
// block's at tw + 2 InB (k - 1) and the second block's 2 InB (N - 1) values after it, as the block
// tables hold them. Every leg is read before the caller writes anything, so the caller may store over
// src.
template <class T, int N, bool Inv, int W, int InB, bool Tw, bool Apart, int DataB = InB>
__attribute__((always_inline)) inline void butterflyCols(const T* src, ptrdiff_t L, ptrdiff_t j, const T* tw, Z<T, W>* y) {
  Z<T, W> x[N];
  x[0] = load<DataB, T, W>(src, j);
#pragma GCC unroll 16
  for (int m = 1; m < N; ++m) {
    x[m] = load<DataB, T, W>(src, m * L + j);
    if constexpr (Tw && InB > 1 && W == 2 * InB)
      x[m] = twiddle<Inv>(x[m], twRec<T, W, true, InB>(tw + 2 * InB * (m - 1), 2 * InB * (N - 1)));
    else if constexpr (Tw)
      x[m] = twiddle<Inv>(x[m], twRec<T, W, Apart>(tw + 2 * W * (m - 1)));
  }
  oddDft<T, N, Inv, W>(x, y);
}

// Columns j .. j + W - 1 of interleaved work data whose records come in blocks of Group columns: block
// b holds, leg by leg, the Group complex twiddles (re, im) of its columns, 2 Group (N - 1) values; lane
// l reads block l / Group at position l % Group. Group 1 is the column-by-column table of the double
// odd-len steps, Group 2 the pair records of the float steps. Lane l computes exactly what
// butterflyCols computes for column j + l alone.
template <class T, int N, bool Inv, int W, int Group>
__attribute__((always_inline)) inline void butterflyColsByBlock(const T* src, ptrdiff_t L, ptrdiff_t j, const T* tw,
                                                                Z<T, W>* y) {
  Z<T, W> x[N];
  x[0] = load<1, T, W>(src, j);
#pragma GCC unroll 16
  for (int m = 1; m < N; ++m) {
    // Record of lane l: complex value Group (N - 1) (l / Group) + Group (m - 1) + l % Group of tw.
    const Z<T, W> w = gatherAt<T, W>(tw + 2 * Group * (m - 1), [](int l) {
      return Group * (N - 1) * (l / Group) + l % Group;
    });
    x[m] = twiddle<Inv>(load<1, T, W>(src, m * L + j), w);
  }
  oddDft<T, N, Inv, W>(x, y);
}

// The columns j .. L - 1 (an even count, j = 0 or 1) of a float step whose records come in pairs (re,
// im, re, im per leg), the pair record of columns c, c + 1 at tw + skip + 4 (N - 1) (c / 2): eight
// columns at a time with 256-bit registers, then four, then two. put(c, y) stores the results of
// columns c .. c + W - 1 (y an array of N Z<float, W>). The table pointer is formed only where columns
// are computed (a len of 1 passes none).
template <int N, bool Inv, class Put>
__attribute__((always_inline)) inline void pairRecordColumns(const float* src, ptrdiff_t L, ptrdiff_t j, const float* tw,
                                                             ptrdiff_t skip, const Put& put) {
  auto run = [&](auto width) {
    constexpr int W = decltype(width)::value;
    for (; j + W <= L; j += W) {
      Z<float, W> y[N];
      butterflyColsByBlock<float, N, Inv, W, 2>(src, L, j, tw + skip + 4 * (N - 1) * (j / 2), y);
      put(j, y);
    }
  };
  if constexpr (simd::kFloatBytes == 32) run(std::integral_constant<int, 8>{});
  run(std::integral_constant<int, 4>{});
  run(std::integral_constant<int, 2>{});
}

// The columns of one group of a double step (rows L elements apart): an odd L's column 0 alone and
// untwiddled, then its columns 1 .. L - 1 from interleaved data with records of N - 1 complex values per
// column; an even L's columns from pair-blocked data with N - 1 blocks of 4 doubles per column pair.
// Four columns a pass with 256-bit registers (two pair blocks when L is even), then two. put(j, y)
// stores the results of columns j .. j + W - 1 (y an array of N Z<double, W>).
template <int N, bool Inv, class Put>
__attribute__((always_inline)) inline void doubleColumns(const double* src, ptrdiff_t L, const double* tw,
                                                         const Put& put) {
  auto run = [&](auto odd, auto lanes, ptrdiff_t j) {
    constexpr int W = decltype(lanes)::value;
    for (; j + W <= L; j += W) {
      Z<double, W> y[N];
      if constexpr (decltype(odd)::value)
        butterflyColsByBlock<double, N, Inv, W, 1>(src, L, j, tw + 2 * (N - 1) * j, y);
      else
        butterflyCols<double, N, Inv, W, 2, true, true>(src, L, j, tw + 4 * (N - 1) * (j / 2), y);
      put(j, y);
    }
    return j;
  };
  auto walk = [&](auto odd, ptrdiff_t j) {
    if constexpr (simd::kFloatBytes == 32) j = run(odd, std::integral_constant<int, 4>{}, j);
    run(odd, std::integral_constant<int, 2>{}, j);
  };
  if (L & 1) {
    Z<double, 1> y[N];
    butterflyCols<double, N, Inv, 1, 1, false, true>(src, L, 0, nullptr, y);
    put(0, y);
    walk(std::true_type{}, 1);
  } else {
    walk(std::false_type{}, 0);
  }
}

// The columns of one group of a double step with L a multiple of 4 from quad-blocked data (256-bit
// registers): four columns a pass, their records the pair blocks of columns j, j + 1 and j + 2, j + 3
// (as doubleColumns reads them). put(j, y) as there.
template <int N, bool Inv, class Put>
__attribute__((always_inline)) inline void doubleQuadColumns(const double* src, ptrdiff_t L, const double* tw,
                                                             const Put& put) {
  for (ptrdiff_t j = 0; j + 4 <= L; j += 4) {
    Z<double, 4> y[N];
    butterflyCols<double, N, Inv, 4, 2, true, true, 4>(src, L, j, tw + 4 * (N - 1) * (j / 2), y);
    put(j, y);
  }
}

// The columns of one group of a float step with L a multiple of 4: quad-blocked data (DataB 4, or the
// octet blocks of the engine's wide layout, L then a multiple of 8), N - 1 quad blocks of 8 floats per
// quad of columns; eight columns a pass with 256-bit registers (two quad blocks), then four. put(j, y)
// as for doubleColumns.
template <int N, bool Inv, int DataB = 4, class Put>
__attribute__((always_inline)) inline void quadColumns(const float* src, ptrdiff_t L, const float* tw, const Put& put) {
  auto run = [&](auto lanes, ptrdiff_t j) {
    constexpr int W = decltype(lanes)::value;
    for (; j + W <= L; j += W) {
      Z<float, W> y[N];
      butterflyCols<float, N, Inv, W, 4, true, true, DataB>(src, L, j, tw + 8 * (N - 1) * (j / 4), y);
      put(j, y);
    }
    return j;
  };
  ptrdiff_t j = 0;
  if constexpr (simd::kFloatBytes == 32) j = run(std::integral_constant<int, 8>{}, j);
  run(std::integral_constant<int, 4>{}, j);
}

// Lanes W of Z<T, W> (the values a column walk hands to its put).
template <class Zp>
struct LanesOfZ;
template <class T, int W>
struct LanesOfZ<Z<T, W>> {
  static constexpr int value = W;
};
template <class Zp>
constexpr int lanesOf = LanesOfZ<std::remove_cv_t<std::remove_reference_t<Zp>>>::value;

}  // namespace core
}  // namespace dft
WYQ_NS_END

#endif
