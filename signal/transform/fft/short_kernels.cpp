// Complete FFTs of 1 to 32 points: complex (interleaved and split arrays) and real (Perm layout), forward
// and inverse, plain and scaled. Each kernel reads all its inputs before it writes, so dst may be src.
//
// Complex: 4 points are one butterfly B4 (p = a0 + a2, q = a0 - a2, u = a1 + a3, v = -i (a1 - a3); outputs
// p + u, q + v, p - u, q - v); 8 points a radix-2 step and B4 with the W8 factors either applied before
// the final sums (pre-scaled form: h b1, h b3) or after them (post-scaled form: (P1 - i P1) h); 16 and 32
// points a radix-4 first pass (decimation in frequency) with twiddles W^(j r), then B4 or the 8-point form
// per column. Twiddles are multiplications v (c, c) + swap(v) (s, -s) (inverse: the conjugate); W^0 is
// skipped and W^(N/4) is the exchange of parts with a sign. Scaled twins multiply the outputs as the last
// operation, except the 4-point split kernels and the 16-point interleaved float kernels, which scale the
// butterfly's intermediate values p, q, u and v.
//
// Real: N values split into s = x[n] + x[n + N/2] (even bins, a real transform of half the length) and
// d = x[n] - x[n + N/2] (odd bins: z_n = (d_n - i d_(n+N/4)) W_N^n, then a complex N/4-point transform);
// the inverse is the transpose, doubling by addition and merging 2 h into sqrt 2.
#include "signal/transform/fft/fft.h"
#include "signal/transform/fft/fft_complex.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace fft {

namespace {

// cos and sin of m pi / 16, m = 0 .. 31, from the first-octant values. The double sin(pi/16) is one unit
// in the last place below the nearest double, 0.19509032201612825.
template <class T>
struct Trig {
  static constexpr T h = sizeof(T) == 8 ? static_cast<T>(0.7071067811865476) : static_cast<T>(0.70710677f);
  static constexpr T q1[9] = {
      1,
      static_cast<T>(sizeof(T) == 8 ? 0.9807852804032304 : 0.98078525f),
      static_cast<T>(sizeof(T) == 8 ? 0.9238795325112867 : 0.9238795f),
      static_cast<T>(sizeof(T) == 8 ? 0.8314696123025452 : 0.8314696f),
      h,
      static_cast<T>(sizeof(T) == 8 ? 0.5555702330196022 : 0.55557024f),
      static_cast<T>(sizeof(T) == 8 ? 0.3826834323650898 : 0.38268343f),
      static_cast<T>(sizeof(T) == 8 ? 0.19509032201612825 : 0.19509032f),
      0};
  static T cosOf(int m) {
    m &= 31;
    if (m <= 8) return q1[m];
    if (m <= 16) return -q1[16 - m];
    if (m <= 24) return -q1[m - 16];
    return q1[32 - m];
  }
  static T sinOf(int m) { return cosOf(m - 8); }
};

// v W_N^m (inverse: v W_N^-m).
// (T a scalar, or a register of independent lanes of E: the factors in every lane, bit for bit.)
template <bool Inv, int N, class T, class E = T>
inline Cx<T> mulW(Cx<T> v, int m) {
  m %= N;
  if (m == 0) return v;
  if (4 * m == N) return rot<Inv>(v);
  const int e = m * (32 / N);
  T c, s, ms;
  if constexpr (std::is_same_v<T, E>) {
    c = Trig<T>::cosOf(e), s = Trig<T>::sinOf(e), ms = -s;
  } else {
    c = simd::splat<T>(Trig<E>::cosOf(e)), s = simd::splat<T>(Trig<E>::sinOf(e));
    ms = simd::splat<T>(-Trig<E>::sinOf(e));
  }
  if constexpr (!Inv) return {mul(v.re, c) + mul(v.im, s), mul(v.im, c) + mul(v.re, ms)};
  else return {mul(v.re, c) - mul(v.im, s), mul(v.im, c) - mul(v.re, ms)};
}

// 8 points, z[0..7] to Z[0..7] at stride st (T a scalar, or a register of independent lanes of E).
template <bool Inv, bool Post, class T, class E = T>
inline void dft8(const Cx<T>* z, int zs, Cx<T>* Z, int st) {
  Cx<T> a[4], b[4], e[4];
  for (int n = 0; n < 4; ++n) a[n] = z[n * zs] + z[(n + 4) * zs], b[n] = z[n * zs] - z[(n + 4) * zs];
  b4<Inv, false>(a[0], a[1], a[2], a[3], e, 1);
  Z[0] = e[0], Z[2 * st] = e[1], Z[4 * st] = e[2], Z[6 * st] = e[3];
  const T h = T{} + Trig<E>::h;  // in every lane of a register
  if constexpr (!Post) {
    const Cx<T> P = b[1] * h, Q = b[3] * h, U = P - Q, V = P + Q;
    const Cx<T> A = b[0] + U, B = b[2] + V, C = b[0] - U, D = b[2] - V;
    Z[st] = addRot<Inv>(A, B);
    Z[7 * st] = subRot<Inv>(A, B);
    Z[3 * st] = subRot<Inv>(C, D);
    Z[5 * st] = addRot<Inv>(C, D);
  } else {
    const Cx<T> P0 = addRot<Inv>(b[0], b[2]), Q0 = subRot<Inv>(b[0], b[2]);
    const Cx<T> P1 = addRot<Inv>(b[1], b[3]), Q1 = subRot<Inv>(b[1], b[3]);
    const Cx<T> R = addRot<Inv>(P1, P1) * h, S = subRot<Inv>(Q1, Q1) * (-h);
    Z[st] = P0 + R, Z[5 * st] = P0 - R, Z[3 * st] = Q0 + S, Z[7 * st] = Q0 - S;
  }
}

// The complex transform of N = 2^Order points, x to y (separate arrays). ScaleMid: B4-intermediate scaling
// (4-point split kernels, 16-point float interleaved kernels); otherwise a scaled kernel scales outputs.
// (T a scalar, or a register of independent lanes of E.)
template <class T, int Order, bool Inv, bool Post8, bool ScaleMid, class E = T>
inline void cfft(const Cx<T>* x, Cx<T>* y, T s) {
  constexpr int N = 1 << Order;
  if constexpr (N == 1) {
    y[0] = x[0];
  } else if constexpr (N == 2) {
    y[0] = x[0] + x[1], y[1] = x[0] - x[1];
  } else if constexpr (N == 4) {
    b4<Inv, ScaleMid>(x[0], x[1], x[2], x[3], y, 1, s);
  } else if constexpr (N == 8) {
    dft8<Inv, Post8, T, E>(x, 1, y, 1);
  } else {
    constexpr int M = N / 4;
    Cx<T> u[M][4];
    for (int j = 0; j < M; ++j) {
      b4<Inv, false>(x[j], x[j + M], x[j + 2 * M], x[j + 3 * M], u[j], 1);
      for (int r = 1; r < 4; ++r) u[j][r] = mulW<Inv, N, T, E>(u[j][r], j * r);
    }
    for (int r = 0; r < 4; ++r) {
      if constexpr (M == 4) b4<Inv, ScaleMid>(u[0][r], u[1][r], u[2][r], u[3][r], y + r, 4, s);
      else dft8<Inv, Post8, T, E>(&u[0][r], 4, y + r, 4);
    }
  }
}

// The interleaved 32-point transform of cfft (order 5, no intermediate scaling) in registers of four
// lanes W: the first pass runs columns j = 4 i .. 4 i + 3 side by side (lane l column 4 i + l), the
// twiddled values are transposed so that lane r holds row r, and the 8-point transforms of the four rows
// run side by side, lane r giving the outputs r + 4 k. Every lane computes the scalar kernel's operations
// in its order; the twiddle rule's skip (j = 0) and exchange (j r = 8) replace the product in lane 0.
template <class T, bool Inv, bool Scaled>
void cfft32(const T* src, T* dst, T s) {
  using W = simd::Vec<T, 4 * sizeof(T)>;
  using Tr = Trig<T>;
  Cx<W> rows[8];
#pragma GCC unroll 2
  for (int i = 0; i < 2; ++i) {
    Cx<W> a[4], u[4];
    for (int k = 0; k < 4; ++k) simd::deinterleave(src + 2 * (4 * i + 8 * k), a[k].re, a[k].im);
    b4<Inv, false>(a[0], a[1], a[2], a[3], u, 1);
#pragma GCC unroll 3
    for (int r = 1; r < 4; ++r) {
      const int j = 4 * i;
      // The factors are kept opaque to the compiler, as the scalar rule's table values are: a known
      // negative factor would let it turn x + y (-s) into x - y s, which flips the sign of a NaN.
      const W c = simd::unfused(W{Tr::cosOf(j * r), Tr::cosOf((j + 1) * r), Tr::cosOf((j + 2) * r),
                                  Tr::cosOf((j + 3) * r)});
      const W sn = simd::unfused(W{Tr::sinOf(j * r), Tr::sinOf((j + 1) * r), Tr::sinOf((j + 2) * r),
                                   Tr::sinOf((j + 3) * r)});
      const W ms = simd::unfused(-sn);
      const Cx<W> v = u[r];
      Cx<W> t;
      if constexpr (!Inv) t = {mul(v.re, c) + mul(v.im, sn), mul(v.im, c) + mul(v.re, ms)};
      else t = {mul(v.re, c) - mul(v.im, sn), mul(v.im, c) - mul(v.re, ms)};
      if (j == 0 || j * r == 8) {
        const Cx<W> keep = j == 0 ? v : rot<Inv>(v);
        t.re = __builtin_shufflevector(t.re, keep.re, 4, 1, 2, 3);
        t.im = __builtin_shufflevector(t.im, keep.im, 4, 1, 2, 3);
      }
      u[r] = t;
    }
    // 4 x 4 transposes of both parts: rows[4 i + l] lane r = u[r] lane l.
    auto tr = [&](W Cx<W>::*part) {
      const W p0 = __builtin_shufflevector(u[0].*part, u[1].*part, 0, 4, 1, 5);
      const W p1 = __builtin_shufflevector(u[2].*part, u[3].*part, 0, 4, 1, 5);
      const W p2 = __builtin_shufflevector(u[0].*part, u[1].*part, 2, 6, 3, 7);
      const W p3 = __builtin_shufflevector(u[2].*part, u[3].*part, 2, 6, 3, 7);
      rows[4 * i].*part = __builtin_shufflevector(p0, p1, 0, 1, 4, 5);
      rows[4 * i + 1].*part = __builtin_shufflevector(p0, p1, 2, 3, 6, 7);
      rows[4 * i + 2].*part = __builtin_shufflevector(p2, p3, 0, 1, 4, 5);
      rows[4 * i + 3].*part = __builtin_shufflevector(p2, p3, 2, 3, 6, 7);
    };
    tr(&Cx<W>::re);
    tr(&Cx<W>::im);
  }
  Cx<W> z[8];
  dft8<Inv, false, W, T>(rows, 1, z, 1);
  for (int k = 0; k < 8; ++k) {
    if constexpr (Scaled) z[k] = z[k] * (W{} + s);
    simd::interleaveStore(dst + 8 * k, z[k].re, z[k].im);
  }
}

template <class T, int Order, bool Inv, bool Scaled, bool Split>
void complexKernel(const T* sr, const T* si, T* dr, T* di, T s) {
  // Where the build's registers hold four values of T, the interleaved 32-point kernel runs in them.
  if constexpr (Order == 5 && !Split && simd::kFloatBytes >= 4 * static_cast<int>(sizeof(T))) {
    cfft32<T, Inv, Scaled>(sr, dr, s);
    return;
  }
  constexpr int N = 1 << Order;
  constexpr bool f32 = sizeof(T) == 4;
  constexpr bool mid = Scaled && ((Split && Order == 2) || (!Split && f32 && Order == 4));
  constexpr bool post8 = f32 && (Order == 3 || (Split && Order == 5));
  Cx<T> x[N], y[N];
  for (int n = 0; n < N; ++n) x[n] = Split ? Cx<T>{sr[n], si[n]} : Cx<T>{sr[2 * n], sr[2 * n + 1]};
  cfft<T, Order, Inv, post8, mid>(x, y, s);
  if constexpr (Scaled && !mid)
    for (int n = 0; n < N; ++n) y[n] = y[n] * s;
  for (int n = 0; n < N; ++n) {
    if constexpr (Split) dr[n] = y[n].re, di[n] = y[n].im;
    else dr[2 * n] = y[n].re, dr[2 * n + 1] = y[n].im;
  }
}

template <class T, int Order, bool Inv>
void cPlain(const T* src, T* dst) {
  complexKernel<T, Order, Inv, false, false>(src, nullptr, dst, nullptr, 1);
}
template <class T, int Order, bool Inv>
void cScaled(const T* src, T* dst, T s) {
  complexKernel<T, Order, Inv, true, false>(src, nullptr, dst, nullptr, s);
}
template <class T, int Order, bool Inv>
void sPlain(const T* sr, const T* si, T* dr, T* di) {
  complexKernel<T, Order, Inv, false, true>(sr, si, dr, di, 1);
}
template <class T, int Order, bool Inv>
void sScaled(const T* sr, const T* si, T* dr, T* di, T s) {
  complexKernel<T, Order, Inv, true, true>(sr, si, dr, di, s);
}

}  // namespace

// cPlain of 8, 16 and 32 points on kLanes<T> transforms side by side (see fft.h): the same operations in
// every lane, so each lane gives the bits of cPlain on its own transform (finite data; at 32 points
// cPlain runs cfft32, whose lanes compute these operations).
template <class T, int Order, bool Inv>
void cLanes(const T* x, T* y) {
  using V = simd::Vec<T, simd::kFloatBytes>;
  static_assert(sizeof(V) == sizeof(T) * kLanes<T> && Order >= 3 && Order <= 5, "8, 16 or 32 points");
  constexpr int N = 1 << Order;
  Cx<V> a[N], b[N];
  __builtin_memcpy(a, x, sizeof a);
  cfft<V, Order, Inv, sizeof(T) == 4 && Order == 3, false, T>(a, b, V{});
  __builtin_memcpy(y, b, sizeof b);
}
template void cLanes<float, 3, false>(const float*, float*);
template void cLanes<float, 3, true>(const float*, float*);
template void cLanes<float, 4, false>(const float*, float*);
template void cLanes<float, 4, true>(const float*, float*);
template void cLanes<float, 5, false>(const float*, float*);
template void cLanes<float, 5, true>(const float*, float*);
template void cLanes<double, 3, false>(const double*, double*);
template void cLanes<double, 3, true>(const double*, double*);
template void cLanes<double, 4, false>(const double*, double*);
template void cLanes<double, 4, true>(const double*, double*);

namespace {

// ---- real kernels ------------------------------------------------------------------------------------------

// Forward: x[0..N-1] to R[0..N/2], I[0..N/2] (I[0], I[N/2] unused). Scaled: the first-stage values s, d.
template <class T, int N, bool Scaled>
inline void realFwd(const T* x, T* R, T* I, T sc) {
  if constexpr (N == 1) {
    R[0] = Scaled ? mul(x[0], sc) : x[0];
  } else if constexpr (N == 2) {
    R[0] = x[0] + x[1], R[1] = x[0] - x[1];
    if constexpr (Scaled) R[0] = mul(R[0], sc), R[1] = mul(R[1], sc);
  } else {
    constexpr int M = N / 2, Q = N / 4;
    T s[M], d[M];
    for (int n = 0; n < M; ++n) {
      s[n] = x[n] + x[n + M], d[n] = x[n] - x[n + M];
      if constexpr (Scaled) s[n] = mul(s[n], sc), d[n] = mul(d[n], sc);
    }
    T r2[M / 2 + 1]{}, i2[M / 2 + 1]{};
    realFwd<T, M, false>(s, r2, i2, 1);
    for (int k = 0; k <= M / 2; ++k) R[2 * k] = r2[k], I[2 * k] = i2[k];
    Cx<T> z[Q], Z[Q];
    for (int n = 0; n < Q; ++n) {
      const T a = d[n], b = d[n + Q];
      if (n == 0) {
        z[n] = {a, -b};
      } else if (2 * n == Q) {
        const T h = Trig<T>::h;
        z[n] = {mul(a - b, h), mul(a + b, -h)};
      } else {
        const int e = n * (32 / N);
        const T c = Trig<T>::cosOf(e), ms = -Trig<T>::sinOf(e);
        z[n] = {mul(a, c) + mul(b, ms), mul(a, ms) - mul(b, c)};
      }
    }
    constexpr int qo = Q == 1 ? 0 : Q == 2 ? 1 : Q == 4 ? 2 : 3;
    cfft<T, qo, false, true, false>(z, Z, 1);
    for (int m = 0; m < Q; ++m) {
      const int k = 4 * m + 1;
      if (k < M) R[k] = Z[m].re, I[k] = Z[m].im;
      else R[N - k] = Z[m].re, I[N - k] = -Z[m].im;
    }
  }
}

// Inverse: R[0..N/2], I[1..N/2-1] to y[0..N-1]. Scaled: the first-stage values of the 4-point kernel
// (N = 4), the outputs (N = 2, and the last operation for N >= 8).
template <class T, int N, bool Scaled>
inline void realInv(const T* R, const T* I, T* y, T sc) {
  if constexpr (N == 1) {
    y[0] = Scaled ? mul(R[0], sc) : R[0];
  } else if constexpr (N == 2) {
    y[0] = R[0] + R[1], y[1] = R[0] - R[1];
    if constexpr (Scaled) y[0] = mul(y[0], sc), y[1] = mul(y[1], sc);
  } else if constexpr (N == 4) {
    T a = R[0] + R[2], b = R[0] - R[2], c = R[1] + R[1], d = I[1] + I[1];
    if constexpr (Scaled) a = mul(a, sc), b = mul(b, sc), c = mul(c, sc), d = mul(d, sc);
    y[0] = a + c, y[2] = a - c, y[1] = b - d, y[3] = b + d;
  } else {
    constexpr int M = N / 2, Q = N / 4;
    T r2[M / 2 + 1]{}, i2[M / 2 + 1]{}, A[M];
    for (int k = 0; k <= M / 2; ++k) r2[k] = R[2 * k], i2[k] = I[2 * k];
    realInv<T, M, false>(r2, i2, A, 1);
    Cx<T> Z[Q], z[Q];
    for (int m = 0; m < Q; ++m) {
      const int k = 4 * m + 1;
      Z[m] = k < M ? Cx<T>{R[k], I[k]} : Cx<T>{R[N - k], -I[N - k]};
    }
    constexpr int qo = Q == 2 ? 1 : Q == 4 ? 2 : 3;
    cfft<T, qo, true, true, false>(Z, z, 1);
    T B[M];
    for (int n = 0; n < Q; ++n) {
      const Cx<T> v = z[n];
      if (n == 0) {
        B[0] = v.re + v.re, B[Q] = -(v.im + v.im);
      } else if (2 * n == Q) {
        const T r2c = static_cast<T>(sizeof(T) == 8 ? 1.4142135623730951 : 1.4142135f);
        B[n] = mul(v.re - v.im, r2c), B[n + Q] = mul(v.re + v.im, -r2c);
      } else {
        const int e = n * (32 / N);
        const T c = Trig<T>::cosOf(e), s = Trig<T>::sinOf(e);
        const T wr = mul(v.re, c) - mul(v.im, s), wi = mul(v.im, c) + mul(v.re, s);
        B[n] = wr + wr, B[n + Q] = -(wi + wi);
      }
    }
    for (int n = 0; n < M; ++n) {
      y[n] = A[n] + B[n], y[n + M] = A[n] - B[n];
      if constexpr (Scaled) y[n] = mul(y[n], sc), y[n + M] = mul(y[n + M], sc);
    }
  }
}

template <class T, int Order, bool Inv, bool Scaled>
void realKernel(const T* src, T* dst, T s) {
  constexpr int N = 1 << Order;
  T R[N / 2 + 1]{}, I[N / 2 + 1]{}, y[N];
  if constexpr (!Inv) {
    realFwd<T, N, Scaled>(src, R, I, s);
    y[0] = R[0];
    if constexpr (N > 1) y[1] = R[N / 2];
    for (int k = 1; k < N / 2; ++k) y[2 * k] = R[k], y[2 * k + 1] = I[k];
  } else {
    R[0] = src[0];
    if constexpr (N > 1) R[N / 2] = src[1];
    for (int k = 1; k < N / 2; ++k) R[k] = src[2 * k], I[k] = src[2 * k + 1];
    realInv<T, N, Scaled>(R, I, y, s);
  }
  for (int n = 0; n < N; ++n) dst[n] = y[n];
}
template <class T, int Order, bool Inv>
void rPlain(const T* src, T* dst) {
  realKernel<T, Order, Inv, false>(src, dst, 1);
}
template <class T, int Order, bool Inv>
void rScaled(const T* src, T* dst, T s) {
  realKernel<T, Order, Inv, true>(src, dst, s);
}

template <class T, bool Inv, int... O>
struct Row {
  static constexpr ShortC<T> c[6] = {&cPlain<T, O, Inv>...};
  static constexpr ShortCScale<T> cs[6] = {&cScaled<T, O, Inv>...};
  static constexpr ShortSplit<T> s[6] = {&sPlain<T, O, Inv>...};
  static constexpr ShortSplitScale<T> ss[6] = {&sScaled<T, O, Inv>...};
  static constexpr ShortC<T> r[6] = {&rPlain<T, O, Inv>...};
  static constexpr ShortCScale<T> rs[6] = {&rScaled<T, O, Inv>...};
};

// The 1- and 2-point kernels serve both directions (the forward ones are listed for both).
template <class T>
constexpr ShortTables<T> makeTables() {
  using F = Row<T, false, 0, 1, 2, 3, 4, 5>;
  using B = Row<T, true, 0, 1, 2, 3, 4, 5>;
  ShortTables<T> t{};
  for (int o = 0; o < 6; ++o) {
    const bool fwd = o < 2;
    t.c[0][o] = F::c[o], t.c[1][o] = fwd ? F::c[o] : B::c[o];
    t.cScale[0][o] = F::cs[o], t.cScale[1][o] = fwd ? F::cs[o] : B::cs[o];
    t.split[0][o] = F::s[o], t.split[1][o] = fwd ? F::s[o] : B::s[o];
    t.splitScale[0][o] = F::ss[o], t.splitScale[1][o] = fwd ? F::ss[o] : B::ss[o];
    t.real[0][o] = F::r[o], t.real[1][o] = fwd ? F::r[o] : B::r[o];
    t.realScale[0][o] = F::rs[o], t.realScale[1][o] = fwd ? F::rs[o] : B::rs[o];
  }
  return t;
}

}  // namespace

const ShortTables<double> kShort64 = makeTables<double>();
const ShortTables<float> kShort32 = makeTables<float>();

}  // namespace fft
WYQ_NS_END
