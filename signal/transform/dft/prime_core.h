// The schemes of the complex prime modules of even length (6, 8, 16) and the loop nest every complex
// prime module runs. The odd lengths take the pair scheme of butterfly_core.h.
//
// Each scheme is one straight-line sequence on W lanes; the inverse is the same sequence with every -i
// exchanged for +i (which makes it, bit for bit, the conjugate of the forward result on conjugated input).
#ifndef WYQ_SIGNAL_TRANSFORM_DFT_PRIME_CORE_H
#define WYQ_SIGNAL_TRANSFORM_DFT_PRIME_CORE_H

#include <string.h>

#include <type_traits>

#include "signal/transform/dft/butterfly_core.h"
#include "simd/gather_run.h"

WYQ_NS_BEGIN
namespace dft {
namespace core {

// The odd lengths 7, 11, 13.
template <class T, int N, bool Inv>
struct OddScheme {
  template <int W>
  __attribute__((always_inline)) static inline void run(const Z<T, W>* x, Z<T, W>* y) {
    oddDft<T, N, Inv, W>(x, y);
  }
};

// 6 points: two 3-point DFTs, over (x0, x2, x4) and (x3, x5, x1), and a radix-2 combination with no
// twiddles (the 2 x 3 prime-factor split). c = -1/2, s = sin 2 pi/3.
template <class T, bool Inv>
struct Scheme6 {
  template <int W>
  __attribute__((always_inline)) static inline void run(const Z<T, W>* x, Z<T, W>* y) {
    constexpr T c = Trig3<T>::c, s = Trig3<T>::s;
    const Z<T, W> sa = x[2] + x[4];
    const Z<T, W> a0 = x[0] + sa;
    const Z<T, W> ta = c * sa + x[0];
    const Z<T, W> wa = s * rotI<Inv>(x[2] - x[4]);
    const Z<T, W> a1 = ta + wa, a2 = ta - wa;
    const Z<T, W> sb = x[1] + x[5];
    const Z<T, W> b0 = x[3] + sb;
    const Z<T, W> tb = c * sb + x[3];
    const Z<T, W> wb = s * rotI<Inv>(x[5] - x[1]);
    const Z<T, W> b1 = tb + wb, b2 = tb - wb;
    y[0] = a0 + b0;
    y[3] = a0 - b0;
    y[4] = a1 + b1;
    y[1] = a1 - b1;
    y[2] = a2 + b2;
    y[5] = a2 - b2;
  }
};

// 8 points, radix 2 then 4. Post-scaled (PreScale false): the odd quarter's rotations by W^1 and W^3 are
// formed as sums and then multiplied by h, R1 = h (U - i W), R3 = h (U + i W). Pre-scaled: the
// differences b1 and b3 are multiplied by h first.
template <class T, bool Inv, bool PreScale>
struct Scheme8 {
  // The double modules' 1/sqrt 2 is 0x3FE6A09E667F3BCC, one unit in the last place below the nearest
  // double; the float one is the nearest float.
  static constexpr T h = sizeof(T) == 8 ? static_cast<T>(0.70710678118654746) : static_cast<T>(0.70710678118654752440f);
  template <int W>
  __attribute__((always_inline)) static inline void run(const Z<T, W>* x, Z<T, W>* y) {
    Z<T, W> a[4], b[4];
    for (int j = 0; j < 4; ++j) {
      a[j] = x[j] + x[j + 4];
      b[j] = x[j] - x[j + 4];
    }
    const Z<T, W> e0 = a[0] + a[2], e1 = a[0] - a[2], f0 = a[1] + a[3], f1 = a[1] - a[3];
    y[0] = e0 + f0;
    y[4] = e0 - f0;
    const Z<T, W> rf1 = rotI<Inv>(f1);
    y[2] = e1 + rf1;
    y[6] = e1 - rf1;
    const Z<T, W> rb2 = rotI<Inv>(b[2]);
    const Z<T, W> p = b[0] + rb2, q = b[0] - rb2;
    Z<T, W> r1, r3;
    if constexpr (PreScale) {
      const Z<T, W> b1 = h * b[1], b3 = h * b[3];
      const Z<T, W> u = b1 - b3, w = rotI<Inv>(b1 + b3);
      r1 = u + w;
      r3 = u - w;
    } else {
      const Z<T, W> u = b[1] - b[3], w = rotI<Inv>(b[1] + b[3]);
      r1 = h * (u + w);
      r3 = h * (u - w);
    }
    y[1] = p + r1;
    y[5] = p - r1;
    y[3] = q - r3;
    y[7] = q + r3;
  }
};

// The vector twiddles of the split-form 8- and 16-point float modules: cos and -sin of 2 pi q l/16,
// lanes l = 0 .. 3 (q = 1, 2, 3; q = 2 is also the 8-point factor W8^l), the nearest floats, zeros +0.
struct Tw16f {
  static constexpr float c1 = 0.92387953251128675613f, s1 = 0.38268343236508977173f, r2 = 0.70710678118654752440f;
  static constexpr float re[4][4] = {{1, 1, 1, 1}, {1, c1, r2, s1}, {1, r2, 0, -r2}, {1, s1, -r2, -c1}};
  static constexpr float im[4][4] = {{0, 0, 0, 0}, {0, -s1, -r2, -c1}, {0, -r2, -1, -r2}, {0, -c1, -r2, s1}};
};

// The 4-point DFT of (u0, u1, u2, u3) as the split-form modules form it: a = u0 + u2, b = u0 - u2,
// g = u1 + u3, d = u1 - u3; (a + g, b - i d, a - g, b + i d) (inverse +i for -i).
template <bool Inv, class T, int W>
__attribute__((always_inline)) inline void dft4Split(const Z<T, W>& u0, const Z<T, W>& u1, const Z<T, W>& u2, const Z<T, W>& u3, Z<T, W>* out) {
  const Z<T, W> a = u0 + u2, b = u0 - u2, g = u1 + u3, d = rotI<Inv>(u1 - u3);
  out[0] = a + g;
  out[1] = b + d;
  out[2] = a - g;
  out[3] = b - d;
}

// 8 points in split form (one transform, float): 4-point DFTs of the even and the odd inputs, the odd
// ones times W8^l lane by lane (lane 0 by (1, 0) too), then E_l +- W^l O_l.
template <bool Inv>
struct Scheme8Split {
  template <int W>
  __attribute__((always_inline)) static inline void run(const Z<float, W>* x, Z<float, W>* y) {
    Z<float, W> e[4], o[4];
    dft4Split<Inv>(x[0], x[2], x[4], x[6], e);
    dft4Split<Inv>(x[1], x[3], x[5], x[7], o);
    for (int l = 0; l < 4; ++l) {
      const Z<float, W> t = twiddleConst<Inv>(o[l], Tw16f::re[2][l], Tw16f::im[2][l]);
      y[l] = e[l] + t;
      y[l + 4] = e[l] - t;
    }
  }
};

// 16 points in split form (float): Y_q = DFT4(x_q, x_(q+4), x_(q+8), x_(q+12)), Y_q(l) times
// W16^(q l) for q = 1 .. 3, then E = Y0 + Y2, F = Y0 - Y2, G = Y1 + Y3, H = Y1 - Y3 lane by lane:
// X(l) = E + G, X(8 + l) = E - G, X(4 + l) = F - i H, X(12 + l) = F + i H.
template <bool Inv>
struct Scheme16Split {
  template <int W>
  __attribute__((always_inline)) static inline void run(const Z<float, W>* x, Z<float, W>* y) {
    Z<float, W> t[4][4];
    for (int q = 0; q < 4; ++q) dft4Split<Inv>(x[q], x[q + 4], x[q + 8], x[q + 12], t[q]);
    for (int q = 1; q < 4; ++q)
      for (int l = 0; l < 4; ++l) t[q][l] = twiddleConst<Inv>(t[q][l], Tw16f::re[q][l], Tw16f::im[q][l]);
    for (int l = 0; l < 4; ++l) {
      const Z<float, W> e = t[0][l] + t[2][l], f = t[0][l] - t[2][l];
      const Z<float, W> g = t[1][l] + t[3][l], hh = rotI<Inv>(t[1][l] - t[3][l]);
      y[l] = e + g;
      y[l + 8] = e - g;
      y[l + 4] = f + hh;
      y[l + 12] = f - hh;
    }
  }
};

// 16 points, 4 x 4 (double): pair sums of x(q), x(q+8) and of x(q+4), x(q+12) per column q, the even
// outputs from them, the odd ones from the differences rotated by odd multiples of pi/8 (cs = cos pi/8,
// sn = sin pi/8) and of pi/4 (c), each product rounded on its own. Zd is Z (parts apart) or ZP (parts
// packed); both round alike.
template <bool Inv>
struct Scheme16 {
  template <class Zd>
  __attribute__((always_inline)) static inline void on(const Zd* x, Zd* y) {
    constexpr double c = 0.7071067811865476, cs = 0.9238795325112867, sn = 0.3826834323650898;
    Zd a[4], b[4], g[4], e[4], p[4], m[4];
    for (int q = 0; q < 4; ++q) {
      a[q] = x[q] + x[q + 8];
      b[q] = x[q] - x[q + 8];
      g[q] = x[q + 4] + x[q + 12];
      e[q] = x[q + 12] - x[q + 4];
      p[q] = a[q] + g[q];
      m[q] = a[q] - g[q];
    }
    const Zd p02 = p[0] + p[2], p13 = p[1] + p[3], d02 = p[0] - p[2], r13 = rotI<Inv>(p[1] - p[3]);
    y[0] = p02 + p13;
    y[8] = p02 - p13;
    y[4] = d02 + r13;
    y[12] = d02 - r13;
    const Zd gg = c * m[1] - c * m[3], hh = c * m[1] + c * m[3];
    const Zd u = m[0] + gg, v = rotI<Inv>(m[2] + hh), u2 = m[0] - gg, v2 = rotI<Inv>(m[2] - hh);
    y[2] = u + v;
    y[14] = u - v;
    y[6] = u2 - v2;
    y[10] = u2 + v2;
    const Zd k = c * b[2] + c * e[2], l = c * e[2] - c * b[2];
    const Zd y1 = cs * b[1] + sn * e[1], z1 = cs * e[1] - sn * b[1];
    const Zd y3 = sn * b[3] + cs * e[3], z3 = sn * e[3] - cs * b[3];
    const Zd pp = b[0] + k, pm = b[0] - k, rp = e[0] + l, rm = e[0] - l;
    const Zd sa = y1 + y3, sb = y3 - y1, sd = z1 + z3, se = z1 - z3;
    // i z is the negation of -i z (forward); the inverse exchanges the two.
    const Zd i1 = rotI<!Inv>(rp + sd), i7 = rotI<!Inv>(sd - rp), i5 = rotI<!Inv>(rm + sb), i3 = rotI<!Inv>(sb - rm);
    const Zd s1 = pp + sa, s7 = pp - sa, s5 = pm + se, s3 = pm - se;
    y[1] = s1 + i1;
    y[15] = s1 - i1;
    y[7] = s7 + i7;
    y[9] = s7 - i7;
    y[5] = s5 + i5;
    y[11] = s5 - i5;
    y[3] = s3 + i3;
    y[13] = s3 - i3;
  }
};

// Sources of the complex modules: interleaved complex, or split arrays. lanes<W>(at, off) gives lane l
// the element at[l] + off.
template <class T>
struct SrcInterleaved {
  const T* p;
  inline void pair(ptrdiff_t e, T* two) const { memcpy(two, p + 2 * e, 2 * sizeof(T)); }
  template <int W>
  __attribute__((always_inline)) Z<T, W> lanes(const ptrdiff_t* at, ptrdiff_t off) const {
    return gatherAt<T, W>(p, [&](int l) { return at[l] + off; });
  }
};
template <class T>
struct SrcSplit {
  const T* re;
  const T* im;
  inline void pair(ptrdiff_t e, T* two) const {
    two[0] = re[e];
    two[1] = im[e];
  }
  template <int W>
  __attribute__((always_inline)) Z<T, W> lanes(const ptrdiff_t* at, ptrdiff_t off) const {
    return zOf<T, W>([&](int l) { return re[at[l] + off]; }, [&](int l) { return im[at[l] + off]; });
  }
};

// Outputs m and m + 1 of four double lanes (real parts r, r1, imaginary i, i1) as each lane's half blocks
// at o[l] + at and o[l] + im: lanes 0 and 2 in the halves of the even unpacking, 1 and 3 in the odd one
// (no shuffle crosses the 128-bit halves).
template <class V>
__attribute__((always_inline)) inline void putHalves4(double* const* o, ptrdiff_t at, ptrdiff_t im, const V& r,
                                                      const V& r1, const V& i, const V& i1) {
  auto put = [](double* to, const auto& v) { memcpy(to, &v, sizeof v); };
  const auto re02 = __builtin_shufflevector(r, r1, 0, 4, 2, 6), re13 = __builtin_shufflevector(r, r1, 1, 5, 3, 7);
  const auto im02 = __builtin_shufflevector(i, i1, 0, 4, 2, 6), im13 = __builtin_shufflevector(i, i1, 1, 5, 3, 7);
  put(o[0] + at, __builtin_shufflevector(re02, re02, 0, 1));
  put(o[0] + im, __builtin_shufflevector(im02, im02, 0, 1));
  put(o[1] + at, __builtin_shufflevector(re13, re13, 0, 1));
  put(o[1] + im, __builtin_shufflevector(im13, im13, 0, 1));
  put(o[2] + at, __builtin_shufflevector(re02, re02, 2, 3));
  put(o[2] + im, __builtin_shufflevector(im02, im02, 2, 3));
  put(o[3] + at, __builtin_shufflevector(re13, re13, 2, 3));
  put(o[3] + im, __builtin_shufflevector(im13, im13, 2, 3));
}

// One pass of a module kernel: W transforms side by side, lane l the one whose first input is element
// at[l] (input k sl elements on) and whose outputs start at to(l); through Lone where UseLone holds,
// else through Scheme (the two are one where they are the same).
template <class T, int N, int OutB, class Scheme, class Lone, int W, bool UseLone, class Src, class To>
__attribute__((always_inline)) inline void modulePass(const Src& src, ptrdiff_t sl, const ptrdiff_t* at, const To& to) {
  Scratch<Z<T, W>, N> x, y;
  for (int k = 0; k < N; ++k) x[k] = src.template lanes<W>(at, k * sl);
  if constexpr (UseLone) Lone::template run<W>(x, y);
  else Scheme::template run<W>(x, y);
  if constexpr (OutB == 1) {
    // Lane l's output m is element m from to(l) (lanes' outputs N elements apart, or anywhere).
    for (int m = 0; m < N; ++m) scatterAt<T, W>(to(0), [&](int l) { return (to(l) - to(0)) / 2 + m; }, y[m]);
  } else if constexpr (sizeof(T) == 8 && (OutB == 2 || (OutB == 4 && N % 4 == 0)) && W >= 2 && Lanes<T, W>::vec) {
    // Pair blocks (re m, re m+1, im m, im m+1) of each lane (double, N even): the parts of outputs m
    // and m + 1 interleaved lane by lane, each 16-byte half one lane's half block. Quad blocks (re m ..
    // m+3, im m .. m+3) take the same halves, each at its place in the lane's block.
    T* o[W];
    for (int l = 0; l < W; ++l) o[l] = to(l);
    auto put = [](T* at, const auto& v) { memcpy(at, &v, sizeof v); };
    for (int m = 0; m < N; m += 2) {
      // Lane l's real parts of m, m + 1 from o[l] + at on, its imaginary parts OutB further.
      const ptrdiff_t at = reIdx<OutB>(m), im = at + OutB;
      const auto &r = y[m].re.v, &r1 = y[m + 1].re.v, &i = y[m].im.v, &i1 = y[m + 1].im.v;
      if constexpr (W == 2) {
        put(o[0] + at, __builtin_shufflevector(r, r1, 0, 2));
        put(o[0] + im, __builtin_shufflevector(i, i1, 0, 2));
        put(o[1] + at, __builtin_shufflevector(r, r1, 1, 3));
        put(o[1] + im, __builtin_shufflevector(i, i1, 1, 3));
      } else {
        static_assert(W == 4, "two or four double lanes");
        putHalves4(o, at, im, r, r1, i, i1);
      }
    }
  } else if constexpr (sizeof(T) == 4 && (OutB == 4 || (OutB == 8 && N % 8 == 0)) && (W == 4 || W == 8) &&
                       Lanes<T, W>::vec) {
    // Quad blocks (four real parts, four imaginary parts) of each lane (float, N a multiple of 4):
    // the parts of outputs m .. m + 3 transposed 4 x 4 within each 128-bit half, so that half h of
    // register k holds lane k + 4 h's block. Octet blocks (eight and eight) take the same quads, each
    // at its place in the lane's block.
    using VW = typename Lanes<T, W>::type;
    auto put4 = [&](int m, auto part, VW* o) {
      VW r[4];
      for (int k = 0; k < 4; ++k) r[k] = part(y[m + k]);
      if constexpr (W == 4) {
        for (int k = 0; k < 4; ++k) o[k] = r[k];
        simd::transposeLanes(o[0], o[1], o[2], o[3]);
      } else {
        simd::transposeInHalves(r, o);
      }
    };
    for (int m = 0; m < N; m += 4) {
      VW re[4], im[4];
      put4(m, [](const Z<T, W>& z) { return z.re.v; }, re);
      put4(m, [](const Z<T, W>& z) { return z.im.v; }, im);
      for (int k = 0; k < 4; ++k)
        for (int h = 0; h < W / 4; ++h) {
          T* q = to(k + 4 * h) + reIdx<OutB>(m);
          const Half<T, 4> a = h ? __builtin_shufflevector(re[k], re[k], 4, 5, 6, 7) : __builtin_shufflevector(re[k], re[k], 0, 1, 2, 3);
          const Half<T, 4> b = h ? __builtin_shufflevector(im[k], im[k], 4, 5, 6, 7) : __builtin_shufflevector(im[k], im[k], 0, 1, 2, 3);
          memcpy(q, &a, sizeof a);
          memcpy(q + OutB, &b, sizeof b);
        }
    }
  } else {
    for (int l = 0; l < W; ++l) {
      T* o = to(l);
      for (int m = 0; m < N; ++m) {
        const ptrdiff_t r = reIdx<OutB>(m);
        o[r] = y[m].re.v[l];
        o[r + OutB] = y[m].im.v[l];
      }
    }
  }
}

// The loop nest of every complex prime module: for each offset entry i and each of its len transforms j,
// the N inputs src[offsets[i] + j stride + k stride len] go through the scheme and transform i len + j
// of dst receives the outputs in layout OutB. Pair transforms run Pair lanes wide through Scheme, one
// per lane, the rest alone through Lone. Where Lone is Scheme, lanes round alike whatever ran beside
// them, so the transforms are taken Pair at a time across the entries too, then the last few in passes
// of partly used lanes (16 points, Pair 4 and 8) or half as many at a time, and a last one alone; where
// a kernel defines its own Lone, the pairs are those of one entry, j and j + 1, and a last odd transform
// of each entry is the lone one; both schemes act lane by lane, so the paired transforms of all entries
// fill registers of them (then half registers, then one), and so do the lone ones through Lone: a
// transform's bits depend only on its place in its entry. Nothing is read from the destination.
template <class T, int N, int OutB, int Pair, class Scheme, class Lone, class Src>
__attribute__((always_inline)) inline void runModule(const Src& src, int32_t stride, T* dst, int32_t len, int32_t count, const int32_t* offsets) {
  if (count < 1 || len < 1) return;
  constexpr bool kAcross = std::is_same_v<Scheme, Lone>;
  const ptrdiff_t st = stride, sl = static_cast<ptrdiff_t>(stride) * len;
  T* out = dst;
  auto pass = [&](auto lanes, const ptrdiff_t* at, auto lone, const auto& to) __attribute__((always_inline)) {
    modulePass<T, N, OutB, Scheme, Lone, decltype(lanes)::value, decltype(lone)::value>(src, sl, at, to);
  };
  using One = std::integral_constant<int, 1>;
  using Wide = std::integral_constant<int, Pair>;
  if constexpr (kAcross && Pair > 1) {
    // Transforms i len + j in order; (i, j) is the next one's place.
    int32_t i = 0, j = 0;
    const int64_t total = int64_t{count} * len;
    int64_t t = 0;
    auto run = [&](auto lanes) {
      constexpr int W = decltype(lanes)::value;
      for (; t + W <= total; t += W) {
        ptrdiff_t at[W];
        for (int l = 0; l < W; ++l) {
          at[l] = offsets[i] + j * st;
          if (++j == len) j = 0, ++i;
        }
        // Transforms t .. t + W - 1: their outputs follow on.
        pass(lanes, at, std::false_type{}, [&](int l) { return out + 2 * N * l; });
        out += 2 * N * W;
      }
    };
    run(Wide{});
    // The 16-point modules' last few transforms in passes of partly used lanes: Pair - 1 of them in Pair
    // lanes, else passes of Pair / 2 while they fill, then 2 .. Pair / 2 - 1 left in one more, a last
    // one alone (five of eight in one pass of eight ran 0.96-0.98 of a pass of four and a lone one: the
    // gathers of the extra lanes cost more). Lanes past a pass's last transform repeat it, so they read
    // only its inputs and store its outputs (the same bits) over its own. The shorter modules keep the
    // passes of Pair / 2 and lone ones: the extra pass widths for all of them grew the float modules'
    // code by a sixth.
    auto last = [&](auto lanes, int used) {
      constexpr int W = decltype(lanes)::value;
      ptrdiff_t at[W] = {};
      T* to[W] = {};
      for (int l = 0; l < W; ++l) {
        if (l < used) {
          at[l] = offsets[i] + j * st;
          to[l] = out + 2 * N * l;
          if (++j == len) j = 0, ++i;
        } else {
          at[l] = at[used - 1];
          to[l] = to[used - 1];
        }
      }
      pass(lanes, at, std::false_type{}, [&](int l) { return to[l]; });
      out += 2 * N * used;
      t += used;
    };
    using Half = std::integral_constant<int, Pair / 2>;
    if constexpr (Pair >= 4) {
      if (N == 16 && total - t == Pair - 1) return last(Wide{}, Pair - 1);
      run(Half{});
      if (N == 16 && total - t >= 2) last(Half{}, static_cast<int>(total - t));
    }
    run(One{});
  } else {
    static_assert(Pair == 2, "transforms paired two by two");
    constexpr int kMax = simd::kFloatBytes / static_cast<int>(sizeof(T));
    // The transforms j0 <= j < j0 + per of every entry, W at a time while W are left, for each width in
    // turn; (i, j) is the next one's place.
    auto walk = [&](auto lone, int32_t j0, int32_t per) {
      if (per < 1) return;
      int32_t i = 0, j = j0;
      const int64_t total = int64_t{count} * per;
      int64_t t = 0;
      auto run = [&](auto lanes) {
        constexpr int W = decltype(lanes)::value;
        for (; t + W <= total; t += W) {
          ptrdiff_t at[W], oe[W];
          for (int l = 0; l < W; ++l) {
            at[l] = offsets[i] + j * st;
            oe[l] = (static_cast<ptrdiff_t>(i) * len + j) * N;
            if (++j == j0 + per) j = j0, ++i;
          }
          pass(lanes, at, lone, [&](int l) { return dst + 2 * oe[l]; });
        }
      };
      if constexpr (kMax >= 8) run(std::integral_constant<int, kMax>{});
      if constexpr (kMax >= 4) run(std::integral_constant<int, kMax / 2>{});
      run(Wide{});
      run(One{});
    };
    const int32_t paired = len - (len & 1);
    walk(std::false_type{}, 0, paired);
    walk(std::true_type{}, paired, len - paired);
  }
}

// The modules of a whole transform in the order of their first inputs (ModuleOrder), in runs of the
// transforms that share their place j among the len of their entry (the digit of the plan's level L,
// which weighs run = f(0) .. f(L-1) in t): an odd len's last j through Lone, as the ordinary loop takes
// it, the rest through Scheme; within a run Wide a pass while Wide are left, then half as many down to
// one. Both schemes act lane by lane, so the lanes a transform shares do not change its bits.
template <class T, int N, int OutB, int Wide, class Scheme, class Lone, class Src, class Order>
void runModuleOrdered(const Src& src, int64_t total, int64_t sl, T* dst, const Order& order) {
  typename Order::Cursor place{order};
  const int32_t L = order.levels - 1, len = order.factor[L];
  int64_t run = 1;
  for (int32_t l = 0; l < L; ++l) run *= order.factor[l];
  for (int64_t t = 0; t < total;) {
    const int64_t end = t + run;
    const bool lone = !std::is_same_v<Scheme, Lone> && (len & 1) && (t / run) % len == len - 1;
    auto pass = [&](auto lanes) {
      constexpr int W = decltype(lanes)::value;
      for (; t + W <= end; t += W) {
        ptrdiff_t at[W];
        T* to[W];
        for (int l = 0; l < W; ++l) at[l] = t + l, to[l] = dst + 2 * N * place.next();
        auto out = [&](int l) { return to[l]; };
        if (lone) modulePass<T, N, OutB, Scheme, Lone, W, true>(src, sl, at, out);
        else modulePass<T, N, OutB, Scheme, Lone, W, false>(src, sl, at, out);
      }
    };
    pass(std::integral_constant<int, Wide>{});
    if constexpr (Wide >= 8) pass(std::integral_constant<int, 4>{});
    if constexpr (Wide >= 4) pass(std::integral_constant<int, 2>{});
    if constexpr (Wide >= 2) pass(std::integral_constant<int, 1>{});
  }
}

// f(std::integral_constant<int, N>{}) for a written module length N (6, 7, 8, 11, 13, else 16).
template <class F>
inline void byModuleLength(int32_t N, const F& f) {
  switch (N) {
    case 6: return f(std::integral_constant<int, 6>{});
    case 7: return f(std::integral_constant<int, 7>{});
    case 8: return f(std::integral_constant<int, 8>{});
    case 11: return f(std::integral_constant<int, 11>{});
    case 13: return f(std::integral_constant<int, 13>{});
    default: return f(std::integral_constant<int, 16>{});
  }
}

}  // namespace core
}  // namespace dft
WYQ_NS_END

#endif
