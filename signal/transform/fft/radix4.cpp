// Radix-4 decimation-in-time FFT on power-of-two lengths, interleaved and split complex, both directions.
//
// The first stage reads the caller's data (in natural order through the bit-reversal table, or already
// bit-reversed) and writes the work array W in the lane-split layout; every later pass runs in place in W
// on 16-byte vectors of L = 2 doubles or 4 floats; the last pass reads W and writes the caller's output.
// The vector width is fixed by the layout, not by the build, and no pass fuses a multiply with an add, so
// every build computes the same roundings. Sums are associated as written below:
//   butterfly of a pass c -> 4c: T1 = x(2c) f1, T2 = x(c) f2, T3 = x(3c) f3, s02 = x0 + T2, d02 = x0 - T2,
//   s13 = T1 + T3, d13 = T1 - T3; out0 = s02 + s13, out2c = s02 - s13, outc = d02 + rot d13,
//   out3c = d02 - rot d13, where rot is -i (forward) or +i (inverse) and the inverse conjugates f.
// The sub-transform at offset c holds the inputs of index 2 mod 4 (hence the double angle), the one at
// offset 2c those of index 1 mod 4: that is the order bit reversal leaves them in.
#include "signal/transform/fft/fft.h"
#include "signal/transform/dft/ordered_ops.h"
#include "signal/transform/fft/fft_complex.h"
#include "simd/simd.h"

#include <type_traits>

WYQ_NS_BEGIN
namespace fft {

namespace {

// 1 / 1.4142135623730951 rounded: one unit below the nearest double of sqrt(2)/2.
constexpr double kH8 = 0.7071067811865475;

// The eight-point transform of x[0..7] (natural order) as two four-point transforms and the W8 factors;
// T is a scalar or a vector of lanes each holding its own transform, h the constant kH8 of that type.
template <bool Inv, class T>
inline void b8(const Cx<T>* x, Cx<T>* y, T h) {
  Cx<T> a[4], b[4];
  b4<Inv, false>(x[0], x[2], x[4], x[6], a, 1);
  b4<Inv, false>(x[1], x[3], x[5], x[7], b, 1);
  const T mh = -h;
  Cx<T> e[4];
  e[0] = b[0];
  if constexpr (!Inv) {
    e[1] = {mul(b[1].re + b[1].im, h), mul(b[1].im - b[1].re, h)};
    e[2] = {b[2].im, -b[2].re};
    e[3] = {mul(b[3].re - b[3].im, mh), mul(b[3].im + b[3].re, mh)};
  } else {
    e[1] = {mul(b[1].re - b[1].im, h), mul(b[1].im + b[1].re, h)};
    e[2] = {-b[2].im, b[2].re};
    e[3] = {mul(b[3].re + b[3].im, mh), mul(b[3].im - b[3].re, mh)};
  }
  for (int k = 0; k < 4; ++k) {
    y[k] = a[k] + e[k];
    y[k + 4] = a[k] - e[k];
  }
}

template <class T>
struct Lay {
  using V = simd::Vec<T, 16>;
  static constexpr int L = 16 / sizeof(T);
  // The build's float register: P lane groups side by side (P = 2 where registers are 32 bytes). Its low
  // half holds a group at some address and its high half another group at a distance the pass chooses, so
  // a pass runs the 16-byte form's lane operations on P butterflies at once: the same roundings.
  using W = simd::Vec<T, simd::kFloatBytes>;
  static constexpr int P = simd::kFloatBytes / 16;
  // Element e of a lane-split array (any e).
  static void put(T* w, int64_t e, Cx<T> v) {
    T* g = w + 2 * (e - e % L);
    g[e % L] = v.re;
    g[L + e % L] = v.im;
  }
};

// Lane transposes within each 16-byte block: the 2 x 2 one of double rows (a, b) and the 4 x 4 one of
// float rows (a, b, c, d), transposeLanes of each block (bits move only). Written with the compiler's
// shuffle since the layer's in-block unpacks are integer ones, which need AVX2 at 32 bytes; these give
// the in-lane UNPCK/SHUFPS forms at either width.
template <class X>
inline void transposeBlocks(X& a, X& b) {
  if constexpr (sizeof(X) == 32) {
    const X x = __builtin_shufflevector(a, b, 0, 4, 2, 6), y = __builtin_shufflevector(a, b, 1, 5, 3, 7);
    a = x, b = y;
  } else {
    simd::transposeLanes(a, b);
  }
}
template <class X>
inline void transposeBlocks(X& a, X& b, X& c, X& d) {
  if constexpr (sizeof(X) == 32) {
    const X t0 = __builtin_shufflevector(a, b, 0, 8, 1, 9, 4, 12, 5, 13);
    const X t1 = __builtin_shufflevector(a, b, 2, 10, 3, 11, 6, 14, 7, 15);
    const X t2 = __builtin_shufflevector(c, d, 0, 8, 1, 9, 4, 12, 5, 13);
    const X t3 = __builtin_shufflevector(c, d, 2, 10, 3, 11, 6, 14, 7, 15);
    a = __builtin_shufflevector(t0, t2, 0, 1, 8, 9, 4, 5, 12, 13);
    b = __builtin_shufflevector(t0, t2, 2, 3, 10, 11, 6, 7, 14, 15);
    c = __builtin_shufflevector(t1, t3, 0, 1, 8, 9, 4, 5, 12, 13);
    d = __builtin_shufflevector(t1, t3, 2, 3, 10, 11, 6, 7, 14, 15);
  } else {
    simd::transposeLanes(a, b, c, d);
  }
}
// The parts of the interleaved complex values in a, b (a's first), block by block: in each 16-byte
// block of re and im the values of a's block, then those of b's.
template <class X>
inline void deinterleaveBlocks(X a, X b, X& re, X& im) {
  if constexpr (sizeof(X) == 32 && sizeof(a[0]) == 4) {
    re = __builtin_shufflevector(a, b, 0, 2, 8, 10, 4, 6, 12, 14);
    im = __builtin_shufflevector(a, b, 1, 3, 9, 11, 5, 7, 13, 15);
  } else if constexpr (sizeof(a[0]) == 4) {
    re = __builtin_shufflevector(a, b, 0, 2, 4, 6);
    im = __builtin_shufflevector(a, b, 1, 3, 5, 7);
  } else {
    transposeBlocks(a, b);
    re = a, im = b;
  }
}

// The 4 x 4 transpose of double rows a, b, c, d across the whole 32-byte register (bits move only): row
// l afterwards holds lane l of each input row.
template <class X>
inline void transposeWide(X& a, X& b, X& c, X& d) {
  const X t0 = __builtin_shufflevector(a, b, 0, 4, 2, 6), t1 = __builtin_shufflevector(a, b, 1, 5, 3, 7);
  const X t2 = __builtin_shufflevector(c, d, 0, 4, 2, 6), t3 = __builtin_shufflevector(c, d, 1, 5, 3, 7);
  a = __builtin_shufflevector(t0, t2, 0, 1, 4, 5);
  b = __builtin_shufflevector(t1, t3, 0, 1, 4, 5);
  c = __builtin_shufflevector(t0, t2, 2, 3, 6, 7);
  d = __builtin_shufflevector(t1, t3, 2, 3, 6, 7);
}

// Inputs of the first stage: interleaved or split arrays.
template <class T>
struct InInter {
  const T* p;
  // Elements j .. j + L - 1 as a complex of vectors.
  Cx<typename Lay<T>::V> vec(int64_t j) const {
    typename Lay<T>::V re, im;
    simd::deinterleave(p + 2 * j, re, im);
    return {re, im};
  }
  // Elements j .. j + L - 1 in the low 16-byte block of each part and j2 .. j2 + L - 1 in the high one.
  template <class X>
  Cx<X> pair(int64_t j, int64_t j2) const {
    constexpr int L = Lay<T>::L;
    const X a = simd::loadHalves<X>(p + 2 * j, p + 2 * j2), b = simd::loadHalves<X>(p + 2 * j + L, p + 2 * j2 + L);
    Cx<X> r;
    deinterleaveBlocks(a, b, r.re, r.im);
    return r;
  }
  // Double in 32-byte registers: elements j .. j + 3 from two whole loads, in the lanes' order kWideOrder.
  static constexpr int kWideOrder[4] = {0, 2, 1, 3};
  template <class X>
  Cx<X> wide(int64_t j) const {
    const X a = simd::load<X>(p + 2 * j), b = simd::load<X>(p + 2 * j + 4);
    return {__builtin_shufflevector(a, b, 0, 4, 2, 6), __builtin_shufflevector(a, b, 1, 5, 3, 7)};
  }
};
template <class T>
struct InSplit {
  const T* re;
  const T* im;
  Cx<typename Lay<T>::V> vec(int64_t j) const {
    return {simd::load<typename Lay<T>::V>(re + j), simd::load<typename Lay<T>::V>(im + j)};
  }
  template <class X>
  Cx<X> pair(int64_t j, int64_t j2) const {
    return {simd::loadHalves<X>(re + j, re + j2), simd::loadHalves<X>(im + j, im + j2)};
  }
  static constexpr int kWideOrder[4] = {0, 1, 2, 3};
  template <class X>
  Cx<X> wide(int64_t j) const {
    return {simd::load<X>(re + j), simd::load<X>(im + j)};
  }
};

// Outputs of a pass: a register of parts holds L elements from element e on and, in a 32-byte register,
// L more from element e + de on. The interleaved output is only written with de = L (the two groups
// adjacent, so the register's lanes are elements e .. e + 2L - 1 in order).
template <class T>
struct OutInter {
  T* p;
  template <class X>
  void operator()(int64_t e, int64_t, X re, X im) const {
    simd::interleaveStore(p + 2 * e, re, im);
  }
};
// The interleaved output times a table of complex factors f (interleaved, element e at f + 2e): each
// product (fr xr - fi xi, fi xr + fr xi), every product rounded, as the plain complex multiplication
// computes it.
template <class T>
struct OutInterTimes {
  T* p;
  const T* f;
  template <class X>
  void operator()(int64_t e, int64_t, X re, X im) const {
    X fr, fi;
    simd::deinterleave(f + 2 * e, fr, fi);
    X a = fr * re, b = fi * im, c = fi * re, d = fr * im;
    simd::unfused(a, b, c, d);
    simd::interleaveStore(p + 2 * e, a - b, c + d);
  }
};
template <class T>
struct OutLanes {
  T* p;
  template <class X>
  void operator()(int64_t e, int64_t de, X re, X im) const {
    storeParts(p + 2 * e, 2 * de, re, im);
  }
};
template <class T>
struct OutSplit {
  T* re;
  T* im;
  template <class X>
  void operator()(int64_t e, int64_t de, X r, X i) const {
    storePair(re + e, de, r);
    storePair(im + e, de, i);
  }
};

// Loads of a quarter's parts: the 16-byte groups at p and d values further on (loadParts), or one wide
// group (2L values of each part from p on, the real parts first).
template <class X, class T>
struct PairLoad {
  int64_t d;
  WYQ_SIMD_INLINE void operator()(const T* p, X& re, X& im) const { loadParts(p, d, re, im); }
};
template <class X, class T>
struct WideLoad {
  WYQ_SIMD_INLINE void operator()(const T* p, X& re, X& im) const {
    re = simd::load<X>(p);
    im = simd::load<X>(p + sizeof(X) / sizeof(T));
  }
};
// The wide lane-split layout of the kernels in 32-byte registers: groups of 2L elements (4 doubles or 8
// floats), their real parts then their imaginary parts, so that every part of a pass is one whole load or
// store.
template <class T>
struct OutWide {
  T* p;
  template <class X>
  void operator()(int64_t e, int64_t, X re, X im) const {
    simd::store(p + 2 * e, re);
    simd::store(p + 2 * e + sizeof(X) / sizeof(T), im);
  }
};

// The output functors are taken by value: a copy held in registers cannot alias the stores, which would
// otherwise reload its pointer after every store.
// One twiddled radix-4 butterfly of L positions from lane-split quarters: T2 = a f2 is joined with x0,
// T1 = b f1 with T3 = x3 f3 (f holds the parts of f1, f2, f3), and out(e0 + q st) receives output q. In a
// 32-byte register X the second butterfly's quarters are where ld finds them and its outputs de elements
// further on.
template <bool Inv, class X, class T, class Out, class Ld>
WYQ_SIMD_INLINE void butterfly4q(Ld ld, const T* p0, const T* a, const T* b, const T* p3, const X* f, Out out,
                                 int64_t e0, int64_t st, int64_t de) {
  X x0r, x0i, x1r, x1i, x2r, x2i, x3r, x3i;
  ld(p0, x0r, x0i);
  ld(b, x1r, x1i);
  ld(a, x2r, x2i);
  ld(p3, x3r, x3i);
  Cx<X> y[4];
  butterflyR4<Inv>(Cx<X>{x0r, x0i}, Cx<X>{x1r, x1i}, Cx<X>{x2r, x2i}, Cx<X>{x3r, x3i}, f, y);
  out(e0, de, y[0].re, y[0].im);
  out(e0 + 2 * st, de, y[2].re, y[2].im);
  out(e0 + st, de, y[1].re, y[1].im);
  out(e0 + 3 * st, de, y[3].re, y[3].im);
}
// butterfly4q on quarters in 16-byte groups, the second butterfly's d values further on.
template <bool Inv, class X, class T, class Out>
WYQ_SIMD_INLINE void butterfly4f(const T* p0, const T* a, const T* b, const T* p3, const X* f, Out out, int64_t e0,
                                 int64_t st, int64_t d = 0, int64_t de = 0) {
  butterfly4q<Inv, X>(PairLoad<X, T>{d}, p0, a, b, p3, f, out, e0, st, de);
}

// The parts of record r's factors f1, f2, f3 (the second butterfly's record dr values further on).
template <class X, class T>
WYQ_SIMD_INLINE void loadRecord(const T* r, int64_t dr, X* f) {
  constexpr int L = Lay<T>::L;
  for (int i = 0; i < 6; ++i) f[i] = loadPair<X>(r + i * L, dr);
}

// butterfly4f with the factors read from record r.
template <bool Inv, class X, class T, class Out>
WYQ_SIMD_INLINE void butterfly4(const T* p0, const T* a, const T* b, const T* p3, const T* r, Out out, int64_t e0,
                       int64_t st, int64_t d = 0, int64_t dr = 0, int64_t de = 0) {
  X f[6];
  loadRecord(r, dr, f);
  butterfly4f<Inv, X>(p0, a, b, p3, f, out, e0, st, d, de);
}

// Twiddled radix-4 pass c -> 4c over the groups of W[begin, end), reading section tw (6c values). Wide
// registers pair the positions k and k + L of a group (c >= 2L), or, for c = L, the groups g and g + 4c,
// which share the record (the range then holds an even number of groups). Where the range holds several
// groups it is walked position by position across the groups, so that each record is read once and its
// factors stay in registers: every butterfly is the same, only their order changes. Wide: W is in the
// wide layout (c >= 2L), positions k .. k + 2L - 1 are one group.
template <bool Inv, bool Wide, class T, class Out>
inline void pass4(T* w, int64_t begin, int64_t end, int64_t c, const T* tw, Out out) {
  using X = typename Lay<T>::W;
  constexpr int L = Lay<T>::L, P = Lay<T>::P;
  using Ld = std::conditional_t<Wide, WideLoad<X, T>, PairLoad<X, T>>;
  Ld ld{};
  if constexpr (!Wide) ld.d = 2 * L;
  if (Wide || P == 1 || c >= 2 * L) {
    if (end - begin > 4 * c && end - begin <= 2048) {
      for (int64_t k = 0; k < c; k += P * L) {
        X f[6];
        loadRecord(tw + 6 * k, 6 * L, f);
        for (int64_t g = begin; g < end; g += 4 * c) {
          const T* p0 = w + 2 * (g + k);
          butterfly4q<Inv, X>(ld, p0, p0 + 2 * c, p0 + 4 * c, p0 + 6 * c, f, out, g + k, c, L);
        }
      }
      return;
    }
    for (int64_t g = begin; g < end; g += 4 * c) {
      for (int64_t k = 0; k < c; k += P * L) {
        // Bit-reversed quarters: the one at offset c takes the double angle, the one at 2c the single.
        const T* p0 = w + 2 * (g + k);
        X f[6];
        loadRecord(tw + 6 * k, 6 * L, f);
        butterfly4q<Inv, X>(ld, p0, p0 + 2 * c, p0 + 4 * c, p0 + 6 * c, f, out, g + k, c, L);
      }
    }
  } else {
    X f[6];
    loadRecord(tw, 0, f);
    for (int64_t g = begin; g < end; g += 8 * c) {
      const T* p0 = w + 2 * g;
      butterfly4f<Inv, X>(p0, p0 + 2 * c, p0 + 4 * c, p0 + 6 * c, f, out, g, c, 8 * c, 4 * c);
    }
  }
}

// Loads of a float quarter whose register pairs two groups with the real parts of both at p and their
// imaginary parts dIm values further on (the layout firstPairs writes).
template <class X, class T>
struct PairedLoad {
  int64_t dIm;
  WYQ_SIMD_INLINE void operator()(const T* p, X& re, X& im) const {
    re = simd::load<X>(p);
    im = simd::load<X>(p + dIm);
  }
};

// The float pass c = L (4) of the wide kernels: its quarters are half a wide group, so each register
// pairs a group g with the group pd elements further on (every group of a pass c = L shares the record),
// the quarters read by ld; it writes the wide layout, where outputs q and q + 1 of a group are adjacent
// runs of L elements, joined by one block shuffle per part. The groups g are those of [begin, end) below
// each run of pd elements that follows another; a group's reads and writes stay in it and its partner.
template <bool Inv, class T, class Ld>
inline void pass4ToWide(T* w, int64_t begin, int64_t end, const T* tw, Ld ld, int64_t pd) {
  using X = typename Lay<T>::W;
  constexpr int L = Lay<T>::L;
  static_assert(sizeof(X) == 32 && L == 4, "the float pass c = L in 32-byte registers");
  constexpr int64_t c = L;
  X f[6];
  loadRecord(tw, 0, f);
  for (int64_t base = begin; base < end; base += 2 * pd) {
    for (int64_t g = base; g < base + pd; g += 4 * c) {
      T* p0 = w + 2 * g;
      X r[8];
      auto keep = [&r](int64_t q, int64_t, X re, X im) { r[2 * q] = re, r[2 * q + 1] = im; };
      butterfly4q<Inv, X>(ld, p0, p0 + 2 * c, p0 + 4 * c, p0 + 6 * c, f, keep, 0, 1, 0);
      for (int q = 0; q < 4; q += 2) {
        T* lo = w + 2 * (g + q * c);
        T* hi = w + 2 * (g + pd + q * c);
        for (int part = 0; part < 2; ++part) {
          const X a = r[2 * q + part], b = r[2 * q + 2 + part];
          simd::store(lo + part * 2 * L, X(__builtin_shufflevector(a, b, 0, 1, 2, 3, 8, 9, 10, 11)));
          simd::store(hi + part * 2 * L, X(__builtin_shufflevector(a, b, 4, 5, 6, 7, 12, 13, 14, 15)));
        }
      }
    }
  }
}

// Final radix-2 pass of a float transform of odd order: k and k + n/2 with the factors of section tw.
template <bool Inv, bool Wide, class T, class Out>
inline void pass2(T* w, int64_t n, const T* tw, Out out) {
  using X = typename Lay<T>::W;
  constexpr int L = Lay<T>::L, P = Lay<T>::P;
  using Ld = std::conditional_t<Wide, WideLoad<X, T>, PairLoad<X, T>>;
  Ld ld{};
  if constexpr (!Wide) ld.d = 2 * L;
  const int64_t half = n / 2;
  for (int64_t k = 0; k < half; k += P * L) {
    const X fr = loadPair<X>(tw + 2 * k, 2 * L), fi = loadPair<X>(tw + 2 * k + L, 2 * L);
    T* p0 = w + 2 * k;
    T* p1 = w + 2 * (k + half);
    X x0r, x0i, x1r, x1i;
    ld(p0, x0r, x0i);
    ld(p1, x1r, x1i);
    X tr, ti;
    twiddle<Inv>(x1r, x1i, fr, fi, tr, ti);
    out(k, L, x0r + tr, x0i + ti);
    out(k + half, L, x0r - tr, x0i - ti);
  }
}

inline int log2Of(int64_t n) { return 63 - __builtin_clzll(static_cast<unsigned long long>(n)); }

// The first stage through the bit-reversal table: radix-4 butterflies (double of even order, float of any
// order) or radix-8 butterflies (double of odd order) into W elements [4m, 4m + 4) or [8m, 8m + 8).
// Lane l of a step takes input j + l, j = bitRev[m] / 2 a multiple of L: the butterfly m + rev(l) q / L
// (radix-4, rev reversing log2 L bits, q = n/4) or m + l n/16 (radix-8); transposes give each its outputs.
// Q steps run side by side (Q = 2 in 32-byte registers): the low block of each register carries step m,
// the high block step m + h, h = steps / 2, whose inputs are the L elements after step m's (adding h
// sets the bit that reversal moves to weight L), so each register's inputs are one 32-byte run, and
// whose outputs land 8 h (radix-8: 16 h) values further on.
template <bool Inv, int Q, class T, class In>
void firstSteps(In in, T* w, int64_t n, const int32_t* bitRev, bool radix8) {
  using X = simd::Vec<T, 16 * Q>;
  constexpr int L = Lay<T>::L;
  if (!radix8) {
    const int64_t q = n / 4, step = q / L, h = step / Q;
    for (int64_t m = 0; m < h; ++m) {
      const int64_t j = bitRev[m] / 2, j2 = bitRev[m + (Q - 1) * h] / 2;
      Cx<X> y[4];
      b4<Inv, false>(in.template pair<X>(j, j2), in.template pair<X>(j + q, j2 + q),
                     in.template pair<X>(j + 2 * q, j2 + 2 * q), in.template pair<X>(j + 3 * q, j2 + 3 * q), y, 1);
      if constexpr (L == 4) {
        transposeBlocks(y[0].re, y[1].re, y[2].re, y[3].re);
        transposeBlocks(y[0].im, y[1].im, y[2].im, y[3].im);
        constexpr int kRev2[4] = {0, 2, 1, 3};
        for (int l = 0; l < 4; ++l) {
          T* g = w + 8 * (m + kRev2[l] * step);
          storePair(g, 8 * h, y[l].re);
          storePair(g + 4, 8 * h, y[l].im);
        }
      } else {
        transposeBlocks(y[0].re, y[1].re);
        transposeBlocks(y[0].im, y[1].im);
        transposeBlocks(y[2].re, y[3].re);
        transposeBlocks(y[2].im, y[3].im);
        for (int l = 0; l < 2; ++l) {
          T* g = w + 8 * (m + l * step);
          storePair(g, 8 * h, y[l].re);
          storePair(g + 2, 8 * h, y[l].im);
          storePair(g + 4, 8 * h, y[2 + l].re);
          storePair(g + 6, 8 * h, y[2 + l].im);
        }
      }
    }
  } else if constexpr (L == 2) {  // the radix-8 stage is a double stage
    const int64_t e = n / 8, step = e / 2, h = step / Q;
    const X k8 = simd::splat<X>(static_cast<T>(kH8));
    for (int64_t m = 0; m < h; ++m) {
      const int64_t j = bitRev[2 * m] / 2, j2 = bitRev[2 * (m + (Q - 1) * h)] / 2;
      Cx<X> x[8], y[8];
      for (int t = 0; t < 8; ++t) x[t] = in.template pair<X>(j + t * e, j2 + t * e);
      b8<Inv>(x, y, k8);
      for (int g = 0; g < 4; ++g) {
        transposeBlocks(y[2 * g].re, y[2 * g + 1].re);
        transposeBlocks(y[2 * g].im, y[2 * g + 1].im);
      }
      for (int l = 0; l < 2; ++l) {
        T* g = w + 16 * (m + l * step);
        for (int k = 0; k < 4; ++k) {
          storePair(g + 4 * k, 16 * h, l == 0 ? y[2 * k].re : y[2 * k + 1].re);
          storePair(g + 4 * k + 2, 16 * h, l == 0 ? y[2 * k].im : y[2 * k + 1].im);
        }
      }
    }
  }
}
// The double first stage of the wide kernels (n >= 64): step m runs the butterflies m, m + h, m + 2h and
// m + 3h, h a quarter of the butterfly count, whose first inputs are j + 0, 2, 1, 3 (j from the table at
// m, radix-8 at 2m: reversal moves the bit of h to weight 2 and that of 2h to weight 1), so each register
// of a quarter is two whole loads; a 4 x 4 transpose gives each butterfly its outputs, which fill one wide
// group (radix-8: two).
template <bool Inv, class T, class In>
void firstWide(In in, T* w, int64_t n, const int32_t* bitRev, bool radix8) {
  using X = simd::Vec<T, 32>;
  static_assert(sizeof(T) == 8, "the double stage");
  auto first = [bitRev](int64_t i) { return static_cast<int64_t>(static_cast<uint32_t>(bitRev[i]) >> 1); };
  if (!radix8) {
    const int64_t q = n / 4, h = n / 16;
    // The butterfly of first input j + i, less m.
    const int64_t off[4] = {0, 2 * h, h, 3 * h};
    for (int64_t m = 0; m < h; ++m) {
      const int64_t j = first(m);
      Cx<X> y[4];
      b4<Inv, false>(in.template wide<X>(j), in.template wide<X>(j + q), in.template wide<X>(j + 2 * q),
                     in.template wide<X>(j + 3 * q), y, 1);
      transposeWide(y[0].re, y[1].re, y[2].re, y[3].re);
      transposeWide(y[0].im, y[1].im, y[2].im, y[3].im);
      for (int l = 0; l < 4; ++l) {
        T* g = w + 8 * (m + off[In::kWideOrder[l]]);
        simd::store(g, y[l].re);
        simd::store(g + 4, y[l].im);
      }
    }
  } else {
    const int64_t e = n / 8, h = n / 32;
    const int64_t off[4] = {0, 2 * h, h, 3 * h};
    const X k8 = simd::splat<X>(static_cast<T>(kH8));
    for (int64_t m = 0; m < h; ++m) {
      const int64_t j = first(2 * m);
      Cx<X> x[8], y[8];
      for (int t = 0; t < 8; ++t) x[t] = in.template wide<X>(j + t * e);
      b8<Inv>(x, y, k8);
      for (int u = 0; u < 8; u += 4) {
        transposeWide(y[u].re, y[u + 1].re, y[u + 2].re, y[u + 3].re);
        transposeWide(y[u].im, y[u + 1].im, y[u + 2].im, y[u + 3].im);
      }
      for (int l = 0; l < 4; ++l) {
        T* g = w + 16 * (m + off[In::kWideOrder[l]]);
        simd::store(g, y[l].re);
        simd::store(g + 4, y[l].im);
        simd::store(g + 8, y[4 + l].re);
        simd::store(g + 12, y[4 + l].im);
      }
    }
  }
}

// The float first stage of the wide kernels on interleaved input, 64 <= n <= 4096 (the pass c = L pairs each
// group with one n / 4 elements on, which must lie in the same cache block). Step m reads elements
// j .. j + 7 (j from the table at m) by two whole loads; the in-block shuffle that parts them leaves the
// inputs j + 0, 1, 4, 5 in the low blocks and j + 2, 3, 6, 7 in the high ones, that is the butterflies
// m + off[l] and, one step (n / 16) further, m + off[l] + step. After the in-block transposes register l
// holds both butterflies' outputs: its real parts go where the first butterfly's group is, its imaginary
// parts where the second's is.
template <bool Inv, class T>
void firstPairs(InInter<T> in, T* w, int64_t n, const int32_t* bitRev) {
  using X = simd::Vec<T, 32>;
  static_assert(sizeof(T) == 4, "the float stage");
  const int64_t q = n / 4, step = n / 16, h = n / 32;
  const int64_t off[4] = {0, 2 * step, h, h + 2 * step};
  auto load = [&in](int64_t j) {
    Cx<X> r;
    deinterleaveBlocks(simd::load<X>(in.p + 2 * j), simd::load<X>(in.p + 2 * j + 8), r.re, r.im);
    return r;
  };
  for (int64_t m = 0; m < h; ++m) {
    const int64_t j = static_cast<int64_t>(static_cast<uint32_t>(bitRev[m]) >> 1);
    Cx<X> y[4];
    b4<Inv, false>(load(j), load(j + q), load(j + 2 * q), load(j + 3 * q), y, 1);
    transposeBlocks(y[0].re, y[1].re, y[2].re, y[3].re);
    transposeBlocks(y[0].im, y[1].im, y[2].im, y[3].im);
    for (int l = 0; l < 4; ++l) {
      const int64_t b = m + off[l];
      simd::store(w + 8 * b, y[l].re);
      simd::store(w + 8 * (b + step), y[l].im);
    }
  }
}

// Two steps at a time where the registers have 32 bytes and the step count is even (every n but float
// n = 16, which has one step). Wide: the double stage writes the wide layout (n >= 64); the float stage
// keeps the 16-byte groups, which its pass c = L reads.
template <bool Inv, bool Wide = false, class T, class In>
void firstNorm(In in, T* w, int64_t n, const int32_t* bitRev, bool radix8) {
  constexpr int P = Lay<T>::P;
  const int64_t steps = radix8 ? n / 16 : n / (4 * Lay<T>::L);
  if constexpr (Wide && sizeof(T) == 8) firstWide<Inv>(in, w, n, bitRev, radix8);
  else if (P == 2 && steps % 2 == 0) firstSteps<Inv, P>(in, w, n, bitRev, radix8);
  else firstSteps<Inv, 1>(in, w, n, bitRev, radix8);
}

// The first stage on bit-reversed data, elements [begin, end): radix-4 or radix-8 butterflies on
// consecutive elements, or (float) the fused 16-point stage that also runs the pass c = 4 with the first
// section of tw. Each step reads its elements before it writes them (W may be the input), and carries L
// butterflies in the lanes of 16-byte registers: lane transposes turn element groups into butterfly inputs
// and the outputs back into W's groups.
template <bool Inv, class T, class In>
void firstPlain(In in, T* w, int64_t begin, int64_t end, int kind, const T* tw) {
  using V = typename Lay<T>::V;
  auto put = [w](int64_t e, Cx<V> v) {
    simd::store(w + 2 * e, v.re);
    simd::store(w + 2 * e + Lay<T>::L, v.im);
  };
  auto tr = [](auto& a, auto& b) {
    simd::transposeLanes(a.re, b.re);
    simd::transposeLanes(a.im, b.im);
  };
  if constexpr (sizeof(T) == 8) {
    if (kind == 4) {
      // Lane 0 the butterfly of elements b .. b + 3, lane 1 that of b + 4 .. b + 7.
      for (int64_t b = begin; b < end; b += 8) {
        Cx<V> v[4], y[4];
        for (int i = 0; i < 4; ++i) v[i] = in.vec(b + 2 * i);
        tr(v[0], v[2]);  // inputs 0 and 1
        tr(v[1], v[3]);  // inputs 2 and 3
        b4<Inv, false>(v[0], v[1], v[2], v[3], y, 1);
        tr(y[0], y[1]);
        tr(y[2], y[3]);
        put(b, y[0]), put(b + 2, y[2]), put(b + 4, y[1]), put(b + 6, y[3]);
      }
    } else {
      // Lane 0 the butterfly of elements b .. b + 7, lane 1 that of b + 8 .. b + 15; input t of the
      // butterfly is its element kFrom[t].
      static constexpr int kFrom[8] = {0, 4, 2, 6, 1, 5, 3, 7};
      const V h = simd::splat<V>(static_cast<T>(kH8));
      for (int64_t b = begin; b < end; b += 16) {
        Cx<V> x[8], y[8];
        for (int i = 0; i < 4; ++i) {
          Cx<V> lo = in.vec(b + 2 * i), hi = in.vec(b + 8 + 2 * i);
          tr(lo, hi);
          x[kFrom[2 * i]] = lo, x[kFrom[2 * i + 1]] = hi;
        }
        b8<Inv>(x, y, h);
        for (int g = 0; g < 4; ++g) {
          tr(y[2 * g], y[2 * g + 1]);
          put(b + 2 * g, y[2 * g]), put(b + 8 + 2 * g, y[2 * g + 1]);
        }
      }
    }
  } else {
    // Lane u the butterfly of elements b + 4u .. b + 4u + 3.
    auto tr4 = [](Cx<V>* a) {
      simd::transposeLanes(a[0].re, a[1].re, a[2].re, a[3].re);
      simd::transposeLanes(a[0].im, a[1].im, a[2].im, a[3].im);
    };
    // Two 16-point blocks per step: the pass c = 4 may pair their groups.
    for (int64_t b = begin; b < end; b += 32) {
      for (int64_t s = b; s < b + 32; s += 16) {
        Cx<V> v[4], y[4];
        for (int u = 0; u < 4; ++u) v[u] = in.vec(s + 4 * u);
        tr4(v);
        b4<Inv, false>(v[0], v[2], v[1], v[3], y, 1);
        tr4(y);
        for (int u = 0; u < 4; ++u) put(s + 4 * u, y[u]);
      }
      pass4<Inv, false>(w, b, b + 32, 4, tw, OutLanes<T>{w});
    }
  }
}

// The output of radix4NormSplitOut, whose last pass is lastPassSplit (x86-64 builds of 16-byte registers).
template <class T>
struct OutSplitLast {
  T* p;
};
template <class Out>
constexpr bool kSplitLast = false;
#if defined(__x86_64__) && !defined(__AVX__)
template <>
constexpr bool kSplitLast<OutSplitLast<float>> = true;

// The last radix-4 pass (c = n/4) of a forward float transform of even order, as pass4 runs it, its
// outputs in the lane-split layout at dst. Every sum keeps the operand order of the interleaving last
// pass's compiled code (the order written in butterflyR4), since where both operands of an x86 sum hold
// NaNs the first one's payload wins.
template <bool Inv>
void lastPassSplit(const float* w, int64_t n, const float* tw, float* dst) {
  static_assert(!Inv, "the forward transform");
  using X = Lay<float>::V;
  constexpr int64_t L = Lay<float>::L;
  using dft::addFirst;
  const int64_t c = n / 4;
  for (int64_t k = 0; k < c; k += L) {
    X f[6];
    loadRecord(tw + 6 * k, 0, f);
    const float* p0 = w + 2 * k;
    // Bit-reversed quarters: the one at offset c takes the double angle, the one at 2c the single.
    const float* q[4] = {p0, p0 + 4 * c, p0 + 2 * c, p0 + 6 * c};
    X xr[4], xi[4];
    for (int i = 0; i < 4; ++i) xr[i] = simd::load<X>(q[i]), xi[i] = simd::load<X>(q[i] + L);
    X tr[4], ti[4];
    for (int i = 1; i < 4; ++i) {
      const X fr = f[2 * i - 2], fi = f[2 * i - 1];
      tr[i] = xr[i] * fr - xi[i] * fi, ti[i] = addFirst(xi[i] * fr, xr[i] * fi);
    }
    const X s02r = addFirst(xr[0], tr[2]), s02i = addFirst(xi[0], ti[2]), d02r = xr[0] - tr[2],
            d02i = xi[0] - ti[2];
    const X s13r = addFirst(tr[1], tr[3]), s13i = addFirst(ti[1], ti[3]), d13r = tr[1] - tr[3],
            d13i = ti[1] - ti[3];
    const X yr[4] = {addFirst(s02r, s13r), addFirst(d02r, d13i), s02r - s13r, d02r - d13i};
    const X yi[4] = {addFirst(s02i, s13i), d02i - d13r, s02i - s13i, addFirst(d02i, d13r)};
    for (int i = 0; i < 4; ++i) {
      float* o = dst + 2 * (k + i * c);
      simd::store(o, yr[i]);
      simd::store(o + L, yi[i]);
    }
  }
}
#else
template <bool Inv>
void lastPassSplit(const float*, int64_t, const float*, float*) {}
#endif

// The passes after the first stage, with the cache-blocked schedule: sub-length c0 after the first stage,
// first(begin, end) runs the first stage on a block when blockFirst is set (plain forms), out writes the
// last pass. Wide: W is in the wide layout (32-byte registers; float from the pass after c = L on), and
// paired says the float first stage was firstPairs (the pass c = L then reads its paired groups).
template <bool Inv, bool Wide = false, class T, class First, class Out>
void passes(T* w, int64_t n, int64_t c0, const T* tw, bool blockFirst, const First& first, const Out& out,
            bool paired = false) {
  const bool r2 = sizeof(T) == 4 && (log2Of(n) & 1);
  // The radix-4 pass that writes the output (none when the radix-2 pass ends the transform).
  const int64_t lastC = r2 ? 0 : n / 4;
  const int64_t block = sizeof(T) == 8 ? 1024 : 2048;
  using Self = std::conditional_t<Wide, OutWide<T>, OutLanes<T>>;
  const Self self{w};
  // A pass that is not the last.
  auto inner = [w, self, n, paired](int64_t b, int64_t e, int64_t cc, const T* tt) {
    if constexpr (Wide && sizeof(T) == 4) {
      using X = typename Lay<T>::W;
      if (cc == Lay<T>::L) {
        if (paired) pass4ToWide<Inv>(w, b, e, tt, PairedLoad<X, T>{n / 2}, n / 4);
        else pass4ToWide<Inv>(w, b, e, tt, PairLoad<X, T>{8 * Lay<T>::L}, 4 * Lay<T>::L);
        return;
      }
    }
    pass4<Inv, Wide>(w, b, e, cc, tt, self);
  };
  int64_t c = c0;
  const T* t = tw;
  if (n > block) {
    const T* tb = tw;
    int64_t cb = c0;
    for (int64_t b = 0; b < n; b += block) {
      if (blockFirst) first(b, b + block);
      tb = tw;
      for (cb = c0; 4 * cb <= 1024; cb *= 4) {
        inner(b, b + block, cb, tb);
        tb += 6 * cb;
      }
    }
    c = cb;
    t = tb;
  } else if (blockFirst) {
    first(0, n);
  }
  for (; 4 * c <= n; c *= 4) {
    if (c == lastC) {
      if constexpr (kSplitLast<Out>) lastPassSplit<Inv>(w, n, t, out.p);
      else pass4<Inv, Wide>(w, 0, n, c, t, out);
      return;
    }
    inner(0, n, c, t);
    t += 6 * c;
  }
  if constexpr (!kSplitLast<Out>) pass2<Inv, Wide>(w, n, t, out);
}

inline bool aligned16(const void* p) { return (reinterpret_cast<uintptr_t>(p) & 15) == 0; }

// Input of a divided transform's sub-transform e: element j is input element 4j + e, interleaved or split.
template <class T>
struct InQuarter {
  const T* re;
  const T* im;
  int64_t step;  // 2 for interleaved input (re and im 1 apart), 1 for planes
  int e;
  Cx<typename Lay<T>::V> vec(int64_t j) const {
    T r[Lay<T>::L], i[Lay<T>::L];
    for (int l = 0; l < Lay<T>::L; ++l) r[l] = re[step * (4 * (j + l) + e)], i[l] = im[step * (4 * (j + l) + e)];
    return {simd::load<typename Lay<T>::V>(r), simd::load<typename Lay<T>::V>(i)};
  }
  template <class X>
  Cx<X> pair(int64_t j, int64_t j2) const {
    if constexpr (sizeof(X) == 16) return vec(j);
    const Cx<typename Lay<T>::V> lo = vec(j), hi = vec(j2);
    T r[2 * Lay<T>::L], i[2 * Lay<T>::L];
    simd::store(r, lo.re), simd::store(r + Lay<T>::L, hi.re), simd::store(i, lo.im), simd::store(i + Lay<T>::L, hi.im);
    return {simd::load<X>(r), simd::load<X>(i)};
  }
};

// The natural-order kernels keep W in the wide layout where the registers have 32 bytes (float: from the
// pass after c = L on).
template <class T>
constexpr bool kWide = Lay<T>::P == 2;

// Element e of a lane-split array.
template <class T>
inline Cx<T> getLane(const T* w, int64_t e) {
  constexpr int L = Lay<T>::L;
  const T* g = w + 2 * (e - e % L);
  return {g[e % L], g[L + e % L]};
}

// The constant radix-2 pass of the split double core of odd order: over every run of 8 values,
// T = W[8g + 4 + k] c_k, then W[8g + k] + T and W[8g + k] - T; c = (1, 0), (h, -h), (0, -1), (-h, -h), the
// inverse with the conjugate product.
template <bool Inv>
void constRadix2(double* w, int64_t total) {
  static constexpr double kRe[4] = {1, kH8, 0, -kH8}, kIm[4] = {0, -kH8, -1, -kH8};
  for (int64_t g = 0; g < total; g += 8)
    for (int k = 0; k < 4; ++k) {
      const Cx<double> a = getLane(w, g + k), x = getLane(w, g + 4 + k);
      const Cx<double> t = Inv ? Cx<double>{mul(x.re, kRe[k]) + mul(x.im, kIm[k]), mul(x.im, kRe[k]) - mul(x.re, kIm[k])}
                               : Cx<double>{mul(x.re, kRe[k]) - mul(x.im, kIm[k]), mul(x.im, kRe[k]) + mul(x.re, kIm[k])};
      Lay<double>::put(w, g + k, a + t);
      Lay<double>::put(w, g + 4 + k, a - t);
    }
}

// The two sub-transforms of a divided transform (e = 0, 1 from input elements 4j + e) into W, then
// their passes; the last pass writes dst in the lane-split layout. Both first stages run before any
// output is written, so dst may be the input when W is not.
template <bool Inv, class T>
void coreOf(const T* re, const T* im, int64_t step, T* w, T* dst, int64_t n, const T* twd, const int32_t* bitRev,
            bool radix8, bool constPass) {
  for (int e = 0; e < 2; ++e) firstNorm<Inv>(InQuarter<T>{re, im, step, e}, w + 2 * e * n, n, bitRev, radix8);
  if constexpr (sizeof(T) == 8) {
    if (constPass) constRadix2<Inv>(w, 2 * n);
  }
  const int64_t c0 = radix8 || constPass ? 8 : 4;
  for (int e = 0; e < 2; ++e)
    passes<Inv>(w + 2 * e * n, n, c0, twd, false, [](int64_t, int64_t) {}, OutLanes<T>{dst + 2 * e * n});
}

// The last pass of a divided transform over count columns: quarter q of column k at src[q stride + k]
// (lane-split), factors f1, f2, f3 of the column's record; output index q stride + k.
template <bool Inv, class T, class Out>
void lastPassOf(const T* src, int64_t stride, int64_t count, const T* tw, Out out) {
  constexpr int L = Lay<T>::L;
  using X = typename Lay<T>::W;
  constexpr int P = Lay<T>::P;
  int64_t k = 0;
  // Natural quarters: the one at offset stride takes the single angle, the one at 2 stride the double.
  for (; k + P * L <= count; k += P * L, tw += 6 * P * L) {
    const T* p0 = src + 2 * k;
    butterfly4<Inv, X>(p0, p0 + 4 * stride, p0 + 2 * stride, p0 + 6 * stride, tw, out, k, stride, 2 * L, 6 * L, L);
  }
  for (; k < count; k += L, tw += 6 * L) {
    const T* p0 = src + 2 * k;
    butterfly4<Inv, typename Lay<T>::V>(p0, p0 + 4 * stride, p0 + 2 * stride, p0 + 6 * stride, tw, out, k, stride);
  }
}

}  // namespace

template <class T, bool Inv>
void coreMT(const T* src, T* dst, int32_t n, const T* twd, const int32_t* bitRev, T* work) {
  T* w = (src != dst && aligned16(dst)) ? dst : work;
  coreOf<Inv>(src, src + 1, 2, w, dst, n, twd, bitRev, sizeof(T) == 8 && (log2Of(n) & 1), false);
}

template <class T, bool Inv>
void coreMTSplit(const T* srcRe, const T* srcIm, T* dst, int32_t n, const T* twd, const int32_t* bitRev) {
  coreOf<Inv>(srcRe, srcIm, 1, dst, dst, n, twd, bitRev, false, sizeof(T) == 8 && (log2Of(n) & 1));
}

template <class T, bool Inv>
void fact4Last(const T* src, T* dst, int32_t stride, int32_t count, const T* tw) {
  lastPassOf<Inv>(src, stride, count, tw, OutInter<T>{dst});
}

template <class T, bool Inv>
void fact4LastSplit(const T* src, T* dstRe, T* dstIm, int32_t stride, int32_t count, const T* tw) {
  lastPassOf<Inv>(src, stride, count, tw, OutSplit<T>{dstRe, dstIm});
}

// The natural-order transform through the work array w, its last pass writing through out.
template <class T, bool Inv, class Out>
void radix4NormTo(const T* src, T* w, int32_t n, const T* twd, const int32_t* bitRev, Out out) {
  const bool r8 = sizeof(T) == 8 && (log2Of(n) & 1);
  if constexpr (kWide<T> && sizeof(T) == 4) {
    if (n <= 4096) {
      firstPairs<Inv>(InInter<T>{src}, w, n, bitRev);
      passes<Inv, true>(w, n, 4, twd, false, [](int64_t, int64_t) {}, out, true);
      return;
    }
  }
  firstNorm<Inv, kWide<T>>(InInter<T>{src}, w, n, bitRev, r8);
  passes<Inv, kWide<T>>(w, n, r8 ? 8 : 4, twd, false, [](int64_t, int64_t) {}, out);
}

template <class T, bool Inv>
void radix4Norm(const T* src, T* dst, int32_t n, const T* twd, const int32_t* bitRev, T* work) {
  radix4NormTo<T, Inv>(src, (src != dst && aligned16(dst)) ? dst : work, n, twd, bitRev, OutInter<T>{dst});
}

template <class T>
void radix4NormTimes(const T* src, T* dst, int32_t n, const T* twd, const int32_t* bitRev, T* work,
                     const T* factors) {
  radix4NormTo<T, false>(src, (src != dst && aligned16(dst)) ? dst : work, n, twd, bitRev,
                         OutInterTimes<T>{dst, factors});
}

#if defined(__x86_64__) && !defined(__AVX__)
void radix4NormSplitOut(const float* src, float* dst, int32_t n, const float* twd, const int32_t* bitRev,
                        float* work) {
  radix4NormTo<float, false>(src, (src != dst && aligned16(dst)) ? dst : work, n, twd, bitRev,
                             OutSplitLast<float>{dst});
}
#endif

template <class T, bool Inv>
void radix4Plain(T* data, int32_t n, const T* twd, T* work, int32_t outMode) {
  T* w = aligned16(data) ? data : work;
  const int kind = sizeof(T) == 4 ? 16 : ((log2Of(n) & 1) ? 8 : 4);
  const T* tw = kind == 16 ? twd + 24 : twd;
  auto first = [&](int64_t b, int64_t e) { firstPlain<Inv>(InInter<T>{data}, w, b, e, kind, twd); };
  const int64_t c0 = kind;
  if (outMode == 1) passes<Inv>(w, n, c0, tw, true, first, OutInter<T>{data});
  else passes<Inv>(w, n, c0, tw, true, first, OutLanes<T>{data});
}

template <class T, bool Inv>
void radix4NormSplit(const T* srcRe, const T* srcIm, T* dstRe, T* dstIm, int32_t n, const T* twd,
                     const int32_t* bitRev, T* work) {
  const bool r8 = sizeof(T) == 8 && (log2Of(n) & 1);
  firstNorm<Inv, kWide<T>>(InSplit<T>{srcRe, srcIm}, work, n, bitRev, r8);
  passes<Inv, kWide<T>>(work, n, r8 ? 8 : 4, twd, false, [](int64_t, int64_t) {}, OutSplit<T>{dstRe, dstIm});
}

template <class T, bool Inv>
void radix4PlainSplit(T* re, T* im, int32_t n, const T* twd, T* work) {
  const int kind = sizeof(T) == 4 ? 16 : ((log2Of(n) & 1) ? 8 : 4);
  const T* tw = kind == 16 ? twd + 24 : twd;
  auto first = [&](int64_t b, int64_t e) { firstPlain<Inv>(InSplit<T>{re, im}, work, b, e, kind, twd); };
  passes<Inv>(work, n, kind, tw, true, first, OutSplit<T>{re, im});
}

#define WYQ_RADIX4(T, Inv)                                                                                 \
  template void radix4Norm<T, Inv>(const T*, T*, int32_t, const T*, const int32_t*, T*);                  \
  template void radix4Plain<T, Inv>(T*, int32_t, const T*, T*, int32_t);                                   \
  template void radix4NormSplit<T, Inv>(const T*, const T*, T*, T*, int32_t, const T*, const int32_t*, T*); \
  template void radix4PlainSplit<T, Inv>(T*, T*, int32_t, const T*, T*);                                  \
  template void coreMT<T, Inv>(const T*, T*, int32_t, const T*, const int32_t*, T*);                       \
  template void coreMTSplit<T, Inv>(const T*, const T*, T*, int32_t, const T*, const int32_t*);            \
  template void fact4Last<T, Inv>(const T*, T*, int32_t, int32_t, const T*);                               \
  template void fact4LastSplit<T, Inv>(const T*, T*, T*, int32_t, int32_t, const T*);
WYQ_RADIX4(double, false)
WYQ_RADIX4(double, true)
WYQ_RADIX4(float, false)
WYQ_RADIX4(float, true)
#undef WYQ_RADIX4
template void radix4NormTimes<double>(const double*, double*, int32_t, const double*, const int32_t*, double*,
                                      const double*);
template void radix4NormTimes<float>(const float*, float*, int32_t, const float*, const int32_t*, float*,
                                     const float*);

}  // namespace fft
WYQ_NS_END
