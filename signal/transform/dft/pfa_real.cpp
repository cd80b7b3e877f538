// The real prime-factor engine of odd lengths: every intermediate result is the half-spectrum
// X(0), Re X(1), Im X(1), .., Re X(h), Im X(h) of a real sub-sequence, so no complex array is formed.
// Forward (decimation in time): modules on gathered samples, then one merging butterfly per stage from
// the innermost to stage 0; inverse (decimation in frequency): the same stages in the other order,
// splitting, and modules that scatter the samples.
//
// Levels whose block N_d L_d exceeds the depth limit recurse one sub-transform at a time; the others are
// swept breadth-first, two buffers alternating. One body of pair sums serves the stages of radix 3, 5 and
// the generic odd radices and the modules of 3, 5, 7 and the generic odd lengths (17 to 89 in double, 17 to
// 47 in single; those sum over root tables, 3, 5 and 7 over constants, compiled once for each of them);
// radices 7, 11, 13 and the 11- and 13-point modules take the written-out kernels.
#include "signal/transform/dft/butterfly_core.h"
#include "signal/transform/dft/dft.h"
#include "signal/transform/dft/dft_access.h"
#include "signal/transform/dft/prime_modules.h"

WYQ_NS_BEGIN
namespace dft {

namespace {

// Constants of the written-out lengths: cosines c_k and negated sines s_k = -sin(2 pi k/P).
template <class T>
struct RK;
template <>
struct RK<double> {
  static constexpr double k3 = -0.8660254037844386;
  static constexpr double c5[3] = {0, 0.30901699437494745, -0.8090169943749473};
  static constexpr double s5[3] = {0, -0.9510565162951535, -0.5877852522924732};
  static constexpr double c7[4] = {0, 0.6234898018587336, -0.22252093395631434, -0.900968867902419};
  static constexpr double s7[4] = {0, -0.7818314824680298, -0.9749279121818236, -0.43388373911755823};
};
template <>
struct RK<float> {
  static constexpr float k3 = -0.866025388f;
  static constexpr float c5[3] = {0, 0.309017003f, -0.809017003f};
  static constexpr float s5[3] = {0, -0.95105654f, -0.587785244f};
  static constexpr float c7[4] = {0, 0.623489797f, -0.222520933f, -0.90096885f};
  static constexpr float s7[4] = {0, -0.781831503f, -0.974927902f, -0.433883727f};
};

template <class T>
struct RC {
  T re, im;
};
// Bin f >= 1 of a half-spectrum.
template <class T>
inline RC<T> bin(const T* y, int32_t f) {
  return {y[2 * f - 1], y[2 * f]};
}
template <class T>
inline void put(T* y, int32_t f, RC<T> v) {
  y[2 * f - 1] = v.re, y[2 * f] = v.im;
}

constexpr int kMaxRadix = 150;

using core::Z;
// Bins or modules side by side: a 16-byte register of each part.
template <class T>
constexpr int kLanesOf = sizeof(T) == 8 ? 2 : 4;

// The odd N-point real DFT pair sums: for r = 1 .. H, A_r = y0 + sum_m Re(w^(rm)) sig_m and
// B_r = sum_m Im(w^(rm)) del_m over the roots of N (written-out constants for N = 3, 5, 7); V a real or
// complex value type. NC, when not 0, is N known at compile time: the same sums in the same order, with
// the loops unrolled and the constants folded.
template <class T, class V, int NC = 0>
struct OddSums {
  int32_t N_;
  const T* roots;  // N roots (re, im), for N not written out
  constexpr int32_t n() const { return NC ? NC : N_; }
  T re(int32_t e) const {
    const int32_t N = n();
    if (N == 3) return T(-0.5);
    if (N == 5) return RK<T>::c5[e <= 2 ? e : 5 - e];
    if (N == 7) return RK<T>::c7[e <= 3 ? e : 7 - e];
    return roots[2 * e];
  }
  T im(int32_t e) const {
    const int32_t N = n();
    if (N == 3) return e == 1 ? RK<T>::k3 : -RK<T>::k3;
    if (N == 5) return e <= 2 ? RK<T>::s5[e] : -RK<T>::s5[5 - e];
    if (N == 7) return e <= 3 ? RK<T>::s7[e] : -RK<T>::s7[7 - e];
    return roots[2 * e + 1];
  }
  // The sums of output r, in the order m = 1 .. H; the root index walks by r with one fold.
  void run(int32_t r, const V& y0, const V* sig, const V* del, V& A, V& B) const {
    const int32_t N = n(), H = (N - 1) / 2;
    int32_t e = r;
    A = y0 + re(e) * sig[1];
    B = im(e) * del[1];
    for (int32_t m = 2; m <= H; ++m) {
      e += r;
      if (e >= N) e -= N;
      A = A + re(e) * sig[m];
      B = B + im(e) * del[m];
    }
  }
};

// Real values with the operators OddSums needs.
template <class T>
struct RV {
  T v;
};
template <class T>
inline RV<T> operator+(RV<T> a, RV<T> b) {
  return {a.v + b.v};
}
template <class T>
inline RV<T> operator-(RV<T> a, RV<T> b) {
  return {a.v - b.v};
}
template <class T>
inline RV<T> operator*(T k, RV<T> a) {
  return {mulu(k, a.v)};
}

template <class T>
struct Engine {
  static constexpr int kLanes = kLanesOf<T>;
  // The stages on the pair sums take bins a whole register of the build at a time (32 bytes where it has
  // them), then 16 bytes, then one.
  static constexpr int kWide = simd::kFloatBytes / static_cast<int>(sizeof(T));
  const DftSpec<T>* h;
  const DftStage* st;
  int32_t sL;
  const int32_t* offs;
  bool oneBin;  // the generic sums one module and one bin at a time (the register paths' reference)

  explicit Engine(const DftSpec<T>* s, bool one = false)
      : h(s), st(s->stages), sL(s->lastStage), offs(s->template at<int32_t>(s->blockOffsets)), oneBin(one) {}

  const T* roots(int32_t k) const { return h->template at<T>(st[k].rootTable); }
  const T* twid(int32_t k) const { return h->template at<T>(st[k].twiddles); }

  // ---- modules -------------------------------------------------------------------------------------

  // Forward: G blocks of count modules of P samples (src[O[b] + j S + m count S]) to half-spectra at
  // out + (b count + j) P; the inverse takes the half-spectra back to the samples.
  template <bool Inv>
  void mod(const T* in, int32_t S, T* out, int32_t G, const int32_t* O) const {
    const int32_t P = st[sL].subLen, count = st[sL].factor;
    if (P == 11 || P == 13) {
      if (Inv) (P == 11 ? rInv11 : rInv13)(in, S, out, count, G, O);
      else (P == 11 ? rFwd11 : rFwd13)(in, S, out, count, G, O);
      return;
    }
    if (oneBin) return modOdd<Inv, 0, 1>(in, S, out, G, O);
    if (P == 3) return modOdd<Inv, 3>(in, S, out, G, O);
    if (P == 5) return modOdd<Inv, 5>(in, S, out, G, O);
    if (P == 7) return modOdd<Inv, 7>(in, S, out, G, O);
    modOdd<Inv, 0>(in, S, out, G, O);
  }
  // Modules of odd length P (NC: P at compile time, or 0), a register of modules at a time (Lanes 1: one).
  template <bool Inv, int NC, int Lanes = kLanes>
  void modOdd(const T* in, int32_t S, T* out, int32_t G, const int32_t* O) const {
    const int32_t P = NC ? NC : st[sL].subLen, count = st[sL].factor;
    for (int32_t blk = 0; blk < G; ++blk) {
      int32_t j = 0;
      if constexpr (Lanes > 1)
        for (; j + kLanes <= count; j += kLanes) modLanes<Inv, kLanes, NC>(in, S, out, P, count, blk, j, O[blk]);
      for (; j < count; ++j) modLanes<Inv, 1, NC>(in, S, out, P, count, blk, j, O[blk]);
    }
  }
  // The sample side of block blk starts at offset o.
  template <bool Inv, int Wl, int NC>
  void modLanes(const T* in, int32_t S, T* out, int32_t P, int32_t count, int32_t blk, int32_t j, int32_t o) const {
    if constexpr (Inv) modInvLanes<Wl, NC>(in, S, out + o, P, count, blk, j);
    else modFwdLanes<Wl, NC>(in + o, S, out, P, count, blk, j);
  }
  // Modules j .. j + Wl - 1 of block blk side by side, one per lane.
  template <int Wl, int NC>
  void modFwdLanes(const T* src, int32_t S, T* out, int32_t P, int32_t count, int32_t blk, int32_t j) const {
    using V = core::V<T, Wl>;
    const OddSums<T, V, NC> K{P, roots(sL + 1)};
    const int32_t H = (K.n() - 1) / 2;
    const int64_t step = int64_t{count} * S;
    core::Scratch<V, kMaxRadix / 2 + 1> a, b;
    V x0;
    for (int l = 0; l < Wl; ++l) x0.v[l] = src[(j + l) * int64_t{S}];
    V acc = x0;
    for (int32_t m = 1; m <= H; ++m) {
      V u, v;
      for (int l = 0; l < Wl; ++l) {
        const T* x = src + (j + l) * int64_t{S};
        u.v[l] = x[m * step], v.v[l] = x[(P - m) * step];
      }
      a[m] = u + v, b[m] = u - v;
      acc = acc + a[m];
    }
    T* y = out + (int64_t{blk} * count + j) * P;
    for (int l = 0; l < Wl; ++l) y[l * P] = acc.v[l];
    for (int32_t f = 1; f <= H; ++f) {
      V A, B;
      K.run(f, x0, a, b, A, B);
      for (int l = 0; l < Wl; ++l) y[l * P + 2 * f - 1] = A.v[l], y[l * P + 2 * f] = B.v[l];
    }
  }
  template <int Wl, int NC>
  void modInvLanes(const T* in, int32_t S, T* dst, int32_t P, int32_t count, int32_t blk, int32_t j) const {
    using V = core::V<T, Wl>;
    const OddSums<T, V, NC> K{P, roots(sL + 1)};
    const int32_t H = (K.n() - 1) / 2;
    const int64_t step = int64_t{count} * S;
    core::Scratch<V, kMaxRadix / 2 + 1> u, v;
    const T* y = in + (int64_t{blk} * count + j) * P;
    V x0;
    for (int l = 0; l < Wl; ++l) x0.v[l] = y[l * P];
    V acc = x0;
    for (int32_t k = 1; k <= H; ++k) {
      V re, im;
      for (int l = 0; l < Wl; ++l) re.v[l] = y[l * P + 2 * k - 1], im.v[l] = y[l * P + 2 * k];
      u[k] = re + re, v[k] = im + im;
      acc = acc + u[k];
    }
    for (int l = 0; l < Wl; ++l) dst[(j + l) * int64_t{S}] = acc.v[l];
    for (int32_t m = 1; m <= H; ++m) {
      V A, B;
      K.run(m, x0, u, v, A, B);
      const V p = A + B, q = A - B;
      for (int l = 0; l < Wl; ++l) {
        T* x = dst + (j + l) * int64_t{S};
        x[m * step] = p.v[l], x[(P - m) * step] = q.v[l];
      }
    }
  }

  // ---- butterflies ---------------------------------------------------------------------------------

  // Stage k over G blocks: the forward merge takes N rows of length L into one half-spectrum of
  // length N L, the inverse splits it again. Bin 0 (real) goes alone, the others Wl to a pass.
  template <bool Inv>
  void fact(int32_t k, const T* in, T* out, int32_t G) const {
    const int32_t N = st[k].factor;
    if (N == 7 || N == 11 || N == 13) {
      const int32_t L = st[k].subLen;
      const T* w = twid(k);
      if (Inv) (N == 7 ? rInv7 : N == 11 ? rInv11f : rInv13f)(in, out, L, G, w);
      else (N == 7 ? rFwd7 : N == 11 ? rFwd11f : rFwd13f)(in, out, L, G, w);
      return;
    }
    // Radices 3 and 5 are most stages of the lengths the modules leave; the generic body runs the rest.
    if (oneBin) return factOdd<Inv, 0, 1>(k, in, out, G);
    if (N == 3) return factOdd<Inv, 3>(k, in, out, G);
    if (N == 5) return factOdd<Inv, 5>(k, in, out, G);
    factOdd<Inv, 0>(k, in, out, G);
  }
  // A stage of odd radix N (NC: N at compile time, or 0) on the root table, bins c and L - c together,
  // a register of bins at a time (Lanes 1: one).
  template <bool Inv, int NC, int Lanes = kWide>
  void factOdd(int32_t k, const T* in, T* out, int32_t G) const {
    const int32_t N = NC ? NC : st[k].factor, L = st[k].subLen;
    const T* w = twid(k);
    const TwMap map = TwMap::of<T>(N, L, true);
    const OddSums<T, RV<T>, NC> Kr{N, roots(k)};
    const int32_t hl = (L - 1) / 2;
    for (int32_t blk = 0; blk < G; ++blk) {
      const T* I = in + int64_t{blk} * N * L;
      T* O = out + int64_t{blk} * N * L;
      if constexpr (Inv) zeroInv(I, O, L, Kr);
      else zeroFwd(I, O, L, Kr);
      int32_t c = 1;
      if constexpr (Lanes > kLanes)
        for (; c + kWide - 1 <= hl; c += kWide) binsAt<Inv, kWide, NC>(I, O, N, L, c, w, map, roots(k));
      if constexpr (Lanes > 1)
        for (; c + kLanes - 1 <= hl; c += kLanes) binsAt<Inv, kLanes, NC>(I, O, N, L, c, w, map, roots(k));
      for (; c <= hl; ++c) binsAt<Inv, 1, NC>(I, O, N, L, c, w, map, roots(k));
    }
  }
  template <bool Inv, int Wl, int NC>
  void binsAt(const T* I, T* O, int32_t N, int32_t L, int32_t c, const T* w, const TwMap& map,
              const T* rt) const {
    if constexpr (Inv) binsInv<Wl, NC>(I, O, N, L, c, w, map, rt);
    else binsFwd<Wl, NC>(I, O, N, L, c, w, map, rt);
  }
  template <int NC>
  static void zeroFwd(const T* R, T* Y, int32_t L, const OddSums<T, RV<T>, NC>& Kr) {
    const int32_t N = Kr.n(), H = (N - 1) / 2;
    RV<T> s[kMaxRadix / 2 + 1], d[kMaxRadix / 2 + 1];
    const RV<T> a0{R[0]};
    RV<T> acc = a0;
    for (int32_t m = 1; m <= H; ++m) {
      const T u = R[int64_t{m} * L], v = R[int64_t{N - m} * L];
      s[m] = {u + v}, d[m] = {u - v};
      acc = acc + s[m];
    }
    Y[0] = acc.v;
    for (int32_t r = 1; r <= H; ++r) {
      RV<T> A, B;
      Kr.run(r, a0, s, d, A, B);
      put(Y, r * L, RC<T>{A.v, B.v});
    }
  }
  template <int NC>
  static void zeroInv(const T* Y, T* R, int32_t L, const OddSums<T, RV<T>, NC>& Kr) {
    const int32_t N = Kr.n(), H = (N - 1) / 2;
    RV<T> u[kMaxRadix / 2 + 1], v[kMaxRadix / 2 + 1];
    const RV<T> y0{Y[0]};
    RV<T> acc = y0;
    for (int32_t m = 1; m <= H; ++m) {
      const RC<T> z = bin(Y, m * L);
      u[m] = {z.re + z.re}, v[m] = {z.im + z.im};
      acc = acc + u[m];
    }
    R[0] = acc.v;
    for (int32_t r = 1; r <= H; ++r) {
      RV<T> e, f;
      Kr.run(r, y0, u, v, e, f);
      R[int64_t{r} * L] = e.v + f.v;
      R[int64_t{N - r} * L] = e.v - f.v;
    }
  }

  // ---- twiddled bins, Wl bins c .. c + Wl - 1 side by side (one per lane) -------------------------

  template <int Wl>
  static Z<T, Wl> bins(const T* y, int32_t f, int32_t step) {
    Z<T, Wl> z;
    for (int l = 0; l < Wl; ++l) z.re.v[l] = y[2 * (f + l * step) - 1], z.im.v[l] = y[2 * (f + l * step)];
    return z;
  }
  template <int Wl>
  static void putBins(T* y, int32_t f, int32_t step, const Z<T, Wl>& z) {
    for (int l = 0; l < Wl; ++l) y[2 * (f + l * step) - 1] = z.re.v[l], y[2 * (f + l * step)] = z.im.v[l];
  }
  // The twiddles w(c + l, n). Odd sub-lengths (every stage of an odd plan) keep one record a column.
  template <int Wl>
  [[gnu::always_inline]] static Z<T, Wl> twBins(const T* w, const TwMap& map, int32_t c, int32_t n) {
    if (map.kind == TwMap::kColumn) {
      const T* p = w + map.re(c, n);
      const int64_t rec = 2 * int64_t{map.nq};
      return core::zOf<T, Wl>([&](int l) { return p[l * rec]; }, [&](int l) { return p[l * rec + 1]; });
    }
    return core::zOf<T, Wl>([&](int l) { return w[map.re(c + l, n)]; },
                            [&](int l) { return w[map.re(c + l, n) + 1]; });
  }
  template <int Wl, int NC>
  void binsFwd(const T* R, T* Y, int32_t Nr, int32_t L, int32_t c, const T* w, const TwMap& map,
               const T* rt) const {
    const OddSums<T, Z<T, Wl>, NC> K{Nr, rt};
    const int32_t N = K.n(), H = (N - 1) / 2;
    core::Scratch<Z<T, Wl>, kMaxRadix / 2 + 1> s, d;
    core::Scratch<Z<T, Wl>, kMaxRadix> y;
    y[0] = bins<Wl>(R, c, 1);
    for (int32_t n = 1; n < N; ++n)
      y[n] = core::twiddle<false>(bins<Wl>(R + int64_t{n} * L, c, 1), twBins<Wl>(w, map, c, n));
    Z<T, Wl> acc = y[0];
    for (int32_t m = 1; m <= H; ++m) {
      s[m] = y[m] + y[N - m], d[m] = y[m] - y[N - m];
      acc = acc + s[m];
    }
    putBins<Wl>(Y, c, 1, acc);
    for (int32_t r = 1; r <= H; ++r) {
      Z<T, Wl> A, B;
      K.run(r, y[0], s, d, A, B);
      // Y(rL + c) = A + iB, Y(rL - c) = conj(A - iB).
      putBins<Wl>(Y, r * L + c, 1, Z<T, Wl>{A.re - B.im, A.im + B.re});
      putBins<Wl>(Y, r * L - c, -1, Z<T, Wl>{A.re + B.im, B.re - A.im});
    }
  }
  template <int Wl, int NC>
  void binsInv(const T* Y, T* R, int32_t Nr, int32_t L, int32_t c, const T* w, const TwMap& map,
               const T* rt) const {
    const OddSums<T, Z<T, Wl>, NC> K{Nr, rt};
    const int32_t N = K.n(), H = (N - 1) / 2;
    core::Scratch<Z<T, Wl>, kMaxRadix / 2 + 1> s, d;
    const Z<T, Wl> z0 = bins<Wl>(Y, c, 1);
    Z<T, Wl> acc = z0;
    for (int32_t m = 1; m <= H; ++m) {
      const Z<T, Wl> a = bins<Wl>(Y, m * L + c, 1), b = bins<Wl>(Y, m * L - c, -1);
      Z<T, Wl> bc;
      bc.re = b.re;
      for (int l = 0; l < Wl; ++l) bc.im.v[l] = -b.im.v[l];
      s[m] = a + bc, d[m] = a - bc;
      acc = acc + s[m];
    }
    putBins<Wl>(R, c, 1, acc);
    for (int32_t r = 1; r <= H; ++r) {
      Z<T, Wl> A, B;
      K.run(r, z0, s, d, A, B);
      // z_r = A - iB, z_(N-r) = A + iB, each times the conjugate twiddle of its row.
      const Z<T, Wl> zr{A.re + B.im, A.im - B.re}, zn{A.re - B.im, A.im + B.re};
      putBins<Wl>(R + int64_t{r} * L, c, 1, core::twiddle<true>(zr, twBins<Wl>(w, map, c, r)));
      putBins<Wl>(R + int64_t{N - r} * L, c, 1, core::twiddle<true>(zn, twBins<Wl>(w, map, c, N - r)));
    }
  }

  // ---- forward driver ------------------------------------------------------------------------------

  // Breadth-first from the module stage through stages sL .. d: the module writes A, the stages
  // alternate, stage d writes last (to dst).
  void sweepFwd(const T* src, T* A, T* B, T* dst, int32_t d) const {
    mod<false>(src, st[sL].groups, A, st[sL].localGroups, offs);
    T* bufs[2] = {A, B};
    int cur = 0;
    for (int32_t i = sL; i >= d; --i) {
      T* o = i == d ? dst : bufs[1 - cur];
      fact<false>(i, bufs[cur], o, st[i].localGroups);
      cur = 1 - cur;
    }
  }
  void stepFwd(const T* src, T* dst, int32_t d, T* scratch) const {
    const int32_t N = st[d].factor, L = st[d].subLen, S = st[d].groups;
    const int64_t len = int64_t{N} * L;
    if (len <= Limits<T>::depthLimit && d < sL) {
      sweepFwd(src, (sL - d) % 2 ? dst : scratch, (sL - d) % 2 ? scratch : dst, dst, d);
    } else if (d == sL) {
      mod<false>(src, S, scratch, 1, offs);
      fact<false>(d, scratch, dst, 1);
    } else {
      for (int32_t i = 0; i < N; ++i) stepFwd(src + int64_t{i} * S, scratch + int64_t{i} * L, d + 1, scratch + len);
      fact<false>(d, scratch, dst, 1);
    }
  }
  void fwd(const T* src, T* dst, T* work) const {
    const int32_t N0 = st[0].factor, L0 = st[0].subLen;
    const int64_t len = int64_t{N0} * L0;
    if (len <= Limits<T>::depthLimit && sL > 0) {
      if (sL % 2 == 0) sweepFwd(src, work, dst, dst, 0);
      else if (src != dst) sweepFwd(src, dst, work, dst, 0);
      else sweepFwd(src, work + len, work, dst, 0);
    } else if (sL == 0) {
      mod<false>(src, st[0].groups, work, 1, offs);
      fact<false>(0, work, dst, 1);
    } else {
      for (int32_t i = 0; i < N0; ++i) stepFwd(src + int64_t{i} * st[0].groups, work + int64_t{i} * L0, 1, work + len);
      fact<false>(0, work, dst, 1);
    }
  }

  // ---- inverse driver ------------------------------------------------------------------------------

  // Breadth-first through stages d .. sL (stage d reads src and writes U, the later ones alternate),
  // then the module stage from the last output into dst.
  void sweepInv(const T* src, T* U, T* V, T* dst, int32_t d) const {
    T* bufs[2] = {U, V};
    const T* in = src;
    int cur = 0;
    for (int32_t i = d; i <= sL; ++i) {
      fact<true>(i, in, bufs[cur], st[i].localGroups);
      in = bufs[cur];
      cur = 1 - cur;
    }
    mod<true>(in, st[sL].groups, dst, st[sL].localGroups, offs);
  }
  void stepInv(T* src, T* dst, int32_t d, T* scratch) const {
    const int32_t N = st[d].factor, L = st[d].subLen, S = st[d].groups;
    const int64_t len = int64_t{N} * L;
    if (len <= Limits<T>::depthLimit && d < sL) {
      sweepInv(src, scratch, src, dst, d);
      return;
    }
    fact<true>(d, src, scratch, 1);
    if (d == sL) {
      mod<true>(scratch, S, dst, 1, offs);
    } else {
      for (int32_t i = 0; i < N; ++i) stepInv(scratch + int64_t{i} * L, dst + int64_t{i} * S, d + 1, scratch + len);
    }
  }
  void inv(const T* src, T* dst, T* work) const {
    const int32_t N0 = st[0].factor, L0 = st[0].subLen;
    const int64_t len = int64_t{N0} * L0;
    if (len <= Limits<T>::depthLimit && sL > 0) {
      if (sL % 2 == 0) sweepInv(src, work, dst, dst, 0);
      else if (src != dst) sweepInv(src, dst, work, dst, 0);
      else sweepInv(src, work + len, work, dst, 0);
      return;
    }
    fact<true>(0, src, work, 1);
    if (sL == 0) {
      mod<true>(work, st[0].groups, dst, 1, offs);
    } else {
      for (int32_t i = 0; i < N0; ++i) stepInv(work + int64_t{i} * L0, dst + int64_t{i} * st[0].groups, 1, work + len);
    }
  }

  // The written-out kernels of this precision.
  static void rFwd11(const T* s, int32_t S, T* o, int32_t c, int32_t g, const int32_t* O);
  static void rFwd13(const T* s, int32_t S, T* o, int32_t c, int32_t g, const int32_t* O);
  static void rInv11(const T* s, int32_t S, T* o, int32_t c, int32_t g, const int32_t* O);
  static void rInv13(const T* s, int32_t S, T* o, int32_t c, int32_t g, const int32_t* O);
  static void rFwd7(const T* i, T* o, int32_t L, int32_t g, const T* w);
  static void rFwd11f(const T* i, T* o, int32_t L, int32_t g, const T* w);
  static void rFwd13f(const T* i, T* o, int32_t L, int32_t g, const T* w);
  static void rInv7(const T* i, T* o, int32_t L, int32_t g, const T* w);
  static void rInv11f(const T* i, T* o, int32_t L, int32_t g, const T* w);
  static void rInv13f(const T* i, T* o, int32_t L, int32_t g, const T* w);
};

#define WYQ_PFA_REAL(T, t)                                                                                    \
  template <>                                                                                                 \
  void Engine<T>::rFwd11(const T* s, int32_t S, T* o, int32_t c, int32_t g, const int32_t* O) {               \
    ownsrDftFwd_Prime11_##t(s, S, o, c, g, O);                                                                \
  }                                                                                                           \
  template <>                                                                                                 \
  void Engine<T>::rFwd13(const T* s, int32_t S, T* o, int32_t c, int32_t g, const int32_t* O) {               \
    ownsrDftFwd_Prime13_##t(s, S, o, c, g, O);                                                                \
  }                                                                                                           \
  template <>                                                                                                 \
  void Engine<T>::rInv11(const T* s, int32_t S, T* o, int32_t c, int32_t g, const int32_t* O) {               \
    ownsrDftInv_Prime11_##t(s, S, o, c, g, O);                                                                \
  }                                                                                                           \
  template <>                                                                                                 \
  void Engine<T>::rInv13(const T* s, int32_t S, T* o, int32_t c, int32_t g, const int32_t* O) {               \
    ownsrDftInv_Prime13_##t(s, S, o, c, g, O);                                                                \
  }                                                                                                           \
  template <>                                                                                                 \
  void Engine<T>::rFwd7(const T* i, T* o, int32_t L, int32_t g, const T* w) {                                 \
    ownsrDftFwd_Fact7_##t(i, o, L, g, w);                                                                     \
  }                                                                                                           \
  template <>                                                                                                 \
  void Engine<T>::rFwd11f(const T* i, T* o, int32_t L, int32_t g, const T* w) {                               \
    ownsrDftFwd_Fact11_##t(i, o, L, g, w);                                                                    \
  }                                                                                                           \
  template <>                                                                                                 \
  void Engine<T>::rFwd13f(const T* i, T* o, int32_t L, int32_t g, const T* w) {                               \
    ownsrDftFwd_Fact13_##t(i, o, L, g, w);                                                                    \
  }                                                                                                           \
  template <>                                                                                                 \
  void Engine<T>::rInv7(const T* i, T* o, int32_t L, int32_t g, const T* w) {                                 \
    ownsrDftInv_Fact7_##t(i, o, L, g, w);                                                                     \
  }                                                                                                           \
  template <>                                                                                                 \
  void Engine<T>::rInv11f(const T* i, T* o, int32_t L, int32_t g, const T* w) {                               \
    ownsrDftInv_Fact11_##t(i, o, L, g, w);                                                                    \
  }                                                                                                           \
  template <>                                                                                                 \
  void Engine<T>::rInv13f(const T* i, T* o, int32_t L, int32_t g, const T* w) {                               \
    ownsrDftInv_Fact13_##t(i, o, L, g, w);                                                                    \
  }
WYQ_PFA_REAL(double, 64f)
WYQ_PFA_REAL(float, 32f)
#undef WYQ_PFA_REAL

}  // namespace

template <class T>
void rPrimeFactFwd(const DftSpec<T>* h, const T* src, T* dst, Wyq8u* buffer) {
  Engine<T>(h).fwd(src, dst, reinterpret_cast<T*>(buffer));
}
template <class T>
void rPrimeFactInv(const DftSpec<T>* h, const T* src, T* dst, Wyq8u* buffer) {
  Engine<T>(h).inv(src, dst, reinterpret_cast<T*>(buffer));
}
template <class T, bool Inv>
void rPrimeFactOneBin(const DftSpec<T>* h, const T* src, T* dst, Wyq8u* buffer) {
  const Engine<T> e(h, true);
  if (Inv) e.inv(src, dst, reinterpret_cast<T*>(buffer));
  else e.fwd(src, dst, reinterpret_cast<T*>(buffer));
}

template void rPrimeFactFwd<float>(const DftSpec<float>*, const float*, float*, Wyq8u*);
template void rPrimeFactFwd<double>(const DftSpec<double>*, const double*, double*, Wyq8u*);
template void rPrimeFactInv<float>(const DftSpec<float>*, const float*, float*, Wyq8u*);
template void rPrimeFactInv<double>(const DftSpec<double>*, const double*, double*, Wyq8u*);
template void rPrimeFactOneBin<float, false>(const DftSpec<float>*, const float*, float*, Wyq8u*);
template void rPrimeFactOneBin<float, true>(const DftSpec<float>*, const float*, float*, Wyq8u*);
template void rPrimeFactOneBin<double, false>(const DftSpec<double>*, const double*, double*, Wyq8u*);
template void rPrimeFactOneBin<double, true>(const DftSpec<double>*, const double*, double*, Wyq8u*);

}  // namespace dft
WYQ_NS_END
