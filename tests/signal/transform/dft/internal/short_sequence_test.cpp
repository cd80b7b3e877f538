// The lengths 3, 5 and 9, and the interleaved complex 7, 11, 13 and 14 in every rounding mode, against
// references that run the documented operation sequences step by step (every product rounded alone, every
// sum in its written order), and the agreement of all builds: a digest of every short kernel's output bits
// on fixed inputs, the same in every build of both word sizes.
#include <fenv.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "signal/transform/dft/internal/short_support.h"
#include "support/random.h"
#include "support/sweeps.h"

using namespace wyq::test;
using namespace wyq::test::shortdft;

namespace {

// One rounded product; the volatile keeps it from being fused into the sum that follows.
template <class T>
T mul(T a, T b) {
  volatile T r = a * b;
  return r;
}

struct Z {
  double re, im;
};
template <class T>
struct C {
  T re, im;
};

// ---- lengths 3 and 5: the symmetric step ----------------------------------------------------------------

template <class T>
struct Consts {
  static constexpr bool d = sizeof(T) == 8;
  static constexpr T h = d ? T(0x1.bb67ae8584caap-1) : T(0x1.bb67aep-1f);
  static constexpr T c51 = d ? T(0x1.3c6ef372fe950p-2) : T(0x1.3c6ef4p-2f);
  static constexpr T c52 = d ? T(-0x1.9e3779b97f4a7p-1) : T(-0x1.9e377ap-1f);
  static constexpr T s51 = d ? T(0x1.e6f0e134454ffp-1) : T(0x1.e6f0e2p-1f);
  static constexpr T s52 = d ? T(0x1.2cf2304755a5fp-1) : T(0x1.2cf230p-1f);
};

enum Order { kU0Second, kU0Last };

// Three-term cosine sum of u0, p1 = k1 a1, p2 = k2 a2 (p2 absent for length 3).
template <class T>
T cosSum(Order o, T u0, T p1, T p2, bool two) {
  if (o == kU0Last) return two ? (p1 + p2) + u0 : p1 + u0;
  return two ? (p1 + u0) + p2 : p1 + u0;
}

// The complex step of length 3 or 5, kinds c (u0-last, outputs scaled) and cr (u0-second, u0, a, b scaled).
template <class T>
std::vector<C<T>> refPrimeComplex(int n, Kind kind, bool inv, bool scaled, T s, const std::vector<C<T>>& x) {
  using K = Consts<T>;
  const bool two = n == 5;
  const Order o = kind == kC ? kU0Last : kU0Second;
  C<T> u0 = x[0], a1 = {x[1].re + x[n - 1].re, x[1].im + x[n - 1].im},
       b1 = {x[1].re - x[n - 1].re, x[1].im - x[n - 1].im};
  C<T> a2{}, b2{};
  if (two) a2 = {x[2].re + x[3].re, x[2].im + x[3].im}, b2 = {x[2].re - x[3].re, x[2].im - x[3].im};
  if (kind == kCr && scaled) {
    for (C<T>* v : {&u0, &a1, &b1, &a2, &b2}) v->re = mul(v->re, s), v->im = mul(v->im, s);
  }
  std::vector<C<T>> X(n);
  // G[0].
  for (int part = 0; part < 2; ++part) {
    const T u = part ? u0.im : u0.re, p = part ? a1.im : a1.re, q = part ? a2.im : a2.re;
    const T g = o == kU0Last ? (two ? (p + q) + u : p + u) : (two ? (u + p) + q : u + p);
    (part ? X[0].im : X[0].re) = g;
  }
  const int M = two ? 2 : 1;
  for (int m = 1; m <= M; ++m) {
    // Factors of the spec's table: m = 1: (c1, c2), (s1, s2); m = 2: (c2, c1), (s2, -s1).
    const T k1 = n == 3 ? T(-0.5) : (m == 1 ? K::c51 : K::c52), k2 = m == 1 ? K::c52 : K::c51;
    const T t1 = n == 3 ? K::h : (m == 1 ? K::s51 : K::s52), t2 = m == 1 ? K::s52 : K::s51;
    C<T> P, Q;
    P.re = cosSum(o, u0.re, mul(k1, a1.re), two ? mul(k2, a2.re) : T(0), two);
    P.im = cosSum(o, u0.im, mul(k1, a1.im), two ? mul(k2, a2.im) : T(0), two);
    Q.re = mul(t1, b1.re), Q.im = mul(t1, b1.im);
    if (two) {
      if (m == 1) Q.re = Q.re + mul(t2, b2.re), Q.im = Q.im + mul(t2, b2.im);
      else Q.re = Q.re - mul(t2, b2.re), Q.im = Q.im - mul(t2, b2.im);
    }
    C<T> lo = {P.re + Q.im, P.im - Q.re}, hi = {P.re - Q.im, P.im + Q.re};  // forward G[m], G[N-m]
    X[m] = inv ? hi : lo;
    X[n - m] = inv ? lo : hi;
  }
  if (kind == kC && scaled)
    for (C<T>& v : X) v.re = mul(v.re, s), v.im = mul(v.im, s);
  return X;
}

// Real forward (Perm R0, R1, I1[, R2, I2]) and inverse, u0-second.
template <class T>
std::vector<T> refPrimeRealFwd(int n, bool scaled, T s, const std::vector<T>& x) {
  using K = Consts<T>;
  T u0 = x[0], a1 = x[1] + x[n - 1], b1 = x[1] - x[n - 1], a2 = 0, b2 = 0;
  if (n == 5) a2 = x[2] + x[3], b2 = x[2] - x[3];
  if (scaled) u0 = mul(u0, s), a1 = mul(a1, s), b1 = mul(b1, s), a2 = mul(a2, s), b2 = mul(b2, s);
  if (n == 3) return {u0 + a1, mul(T(-0.5), a1) + u0, -mul(K::h, b1)};
  return {(u0 + a1) + a2, (mul(K::c51, a1) + u0) + mul(K::c52, a2), -(mul(K::s51, b1) + mul(K::s52, b2)),
          (mul(K::c52, a1) + u0) + mul(K::c51, a2), -(mul(K::s52, b1) - mul(K::s51, b2))};
}
template <class T>
std::vector<T> refPrimeRealInv(int n, bool scaled, T s, const std::vector<T>& p) {
  using K = Consts<T>;
  if (n == 3) {
    T r0 = p[0], r1 = p[1], b = p[2] + p[2];
    if (scaled) r0 = mul(r0, s), r1 = mul(r1, s), b = mul(b, s);
    const T P = r0 - r1, Q = mul(K::h, b);
    return {r0 + (r1 + r1), P - Q, P + Q};
  }
  T r0 = p[0], A1 = p[1] + p[1], B1 = p[2] + p[2], A2 = p[3] + p[3], B2 = p[4] + p[4];
  if (scaled) r0 = mul(r0, s), A1 = mul(A1, s), B1 = mul(B1, s), A2 = mul(A2, s), B2 = mul(B2, s);
  const T P1 = (mul(K::c51, A1) + r0) + mul(K::c52, A2), Q1 = mul(K::s51, B1) + mul(K::s52, B2);
  const T P2 = (mul(K::c52, A1) + r0) + mul(K::c51, A2), Q2 = mul(K::s52, B1) - mul(K::s51, B2);
  return {(r0 + A1) + A2, P1 - Q1, P2 - Q2, P2 + Q2, P1 + Q1};
}

// ---- length 9: 3 x 3 with twiddles ------------------------------------------------------------------------

template <class T>
struct Nine {
  static constexpr bool d = sizeof(T) == 8;
  static constexpr T h = d ? T(0.8660254037844386) : T(0.8660253882408142);
  static constexpr T c1 = d ? T(0.766044443118978) : T(0.7660444378852844);
  static constexpr T s1 = d ? T(0.6427876096865394) : T(0.6427876353263855);
  static constexpr T c2 = d ? T(0.17364817766693036) : T(0.1736481785774231);
  static constexpr T s2 = d ? T(0.984807753012208) : T(0.9848077297210693);
  static constexpr T c4 = d ? T(-0.9396926207859084) : T(-0.9396926164627075);
  static constexpr T s4 = d ? T(0.3420201433256687) : T(0.3420201539993286);
};

// T(a, b, c) of the 3 x 3 scheme; with sc the cr scaling of a, S and D.
template <class T>
void tri(bool inv, C<T> a, C<T> b, C<T> c, C<T>* u, bool scale, T s) {
  const T h = Nine<T>::h;
  C<T> S = {b.re + c.re, b.im + c.im}, D = {b.re - c.re, b.im - c.im};
  if (scale) {
    a = {mul(a.re, s), mul(a.im, s)};
    S = {mul(S.re, s), mul(S.im, s)};
    D = {mul(D.re, s), mul(D.im, s)};
  }
  u[0] = {S.re + a.re, S.im + a.im};
  const C<T> M = {mul(T(-0.5), S.re) + a.re, mul(T(-0.5), S.im) + a.im};
  const C<T> R = {mul(D.im, h), mul(D.re, -h)};
  const C<T> p = {M.re + R.re, M.im + R.im}, q = {M.re - R.re, M.im - R.im};
  u[1] = inv ? q : p;
  u[2] = inv ? p : q;
}
template <class T>
C<T> twiddle(bool inv, C<T> v, T c, T s) {
  if (!inv) return {mul(v.re, c) + mul(v.im, s), mul(v.im, c) + mul(v.re, -s)};
  return {mul(v.re, c) - mul(v.im, s), mul(v.im, c) - mul(v.re, -s)};
}
template <class T>
std::vector<C<T>> refNineComplex(Kind kind, bool inv, bool scaled, T s, const std::vector<C<T>>& x) {
  using K = Nine<T>;
  C<T> B[3][3];
  for (int j = 0; j < 3; ++j) tri(inv, x[j], x[j + 3], x[j + 6], B[j], kind == kCr && scaled, s);
  B[1][1] = twiddle(inv, B[1][1], K::c1, K::s1);
  B[1][2] = twiddle(inv, B[1][2], K::c2, K::s2);
  B[2][1] = twiddle(inv, B[2][1], K::c2, K::s2);
  B[2][2] = twiddle(inv, B[2][2], K::c4, K::s4);
  std::vector<C<T>> X(9);
  for (int k1 = 0; k1 < 3; ++k1) {
    C<T> u[3];
    tri(inv, B[0][k1], B[1][k1], B[2][k1], u, false, s);
    X[k1] = u[0], X[k1 + 3] = u[1], X[k1 + 6] = u[2];
  }
  if (kind == kC && scaled)
    for (C<T>& v : X) v = {mul(v.re, s), mul(v.im, s)};
  return X;
}
template <class T>
std::vector<T> refNineRealFwd(bool scaled, T sc, const std::vector<T>& x) {
  using K = Nine<T>;
  const T h = K::h;
  T A[3], M[3], Q[3];
  for (int j = 0; j < 3; ++j) {
    T S = x[j + 3] + x[j + 6], D = x[j + 3] - x[j + 6], u = x[j];
    if (scaled) S = mul(S, sc), D = mul(D, sc), u = mul(u, sc);
    A[j] = S + u;
    M[j] = mul(T(-0.5), S) + u;
    Q[j] = mul(D, -h);
  }
  const T e1 = mul(K::c1, M[1]) + mul(K::s1, Q[1]), f1 = mul(Q[1], K::c1) - mul(M[1], K::s1);
  const T e2 = mul(K::c2, M[2]) + mul(K::s2, Q[2]), f2 = mul(Q[2], K::c2) - mul(M[2], K::s2);
  std::vector<T> y(9);
  y[0] = (A[1] + A[2]) + A[0];
  y[5] = mul(T(-0.5), A[1] + A[2]) + A[0];
  y[6] = mul(A[1] - A[2], -h);
  y[1] = M[0] + (e1 + e2);
  y[2] = Q[0] + (f1 + f2);
  const T P = mul(T(-0.5), e1 + e2) + M[0], U = mul(f1 - f2, -h);
  y[3] = P + U, y[7] = P - U;
  const T V = mul(e1 - e2, -h), L = mul(T(-0.5), f1 + f2) + Q[0];
  y[4] = V - L, y[8] = L + V;
  return y;
}
template <class T>
std::vector<T> refNineRealInv(bool scaled, T sc, const std::vector<T>& p) {
  using K = Nine<T>;
  const T h = K::h;
  const T R0 = p[0], R1 = p[1], I1 = p[2], R2 = p[3], I2 = p[4], R3 = p[5], I3 = p[6], R4 = p[7], I4 = p[8];
  T r0 = R0, r1 = R1, i1 = I1, E = R3 + R3, Sr = R4 + R2, Si = I4 - I2;
  T q0 = I3 + I3, dr = I4 + I2, di = R4 - R2;
  if (scaled) {
    r0 = mul(r0, sc), r1 = mul(r1, sc), i1 = mul(i1, sc), E = mul(E, sc), Sr = mul(Sr, sc), Si = mul(Si, sc);
    q0 = mul(q0, sc), dr = mul(dr, sc), di = mul(di, sc);
  }
  T G[3];
  G[0] = E + r0;
  const T M0 = mul(T(-0.5), E) + r0, Q0 = mul(q0, -h);
  G[1] = M0 + Q0, G[2] = M0 - Q0;
  C<T> H[3];
  H[0] = {Sr + r1, Si + i1};
  const T Mr = mul(T(-0.5), Sr) + r1, Mi = mul(T(-0.5), Si) + i1, Dr = mul(dr, -h), Di = mul(di, -h);
  const C<T> B1 = {Mr + Dr, Mi - Di}, B2 = {Mr - Dr, Mi + Di};
  H[1] = {mul(K::c1, B1.re) - mul(K::s1, B1.im), mul(K::c1, B1.im) + mul(K::s1, B1.re)};
  H[2] = {mul(K::c2, B2.re) - mul(K::s2, B2.im), mul(K::c2, B2.im) + mul(K::s2, B2.re)};
  std::vector<T> y(9);
  for (int j = 0; j < 3; ++j) {
    const T t = H[j].re + H[j].re, P = mul(T(-0.5), t) + G[j], U = mul(H[j].im + H[j].im, -h);
    y[j] = t + G[j], y[j + 3] = P + U, y[j + 6] = P - U;
  }
  return y;
}

// ---- the comparison ------------------------------------------------------------------------------------

template <class T>
void checkSequences() {
  for (int n : {3, 5, 9})
    for (uint64_t seed = 1; seed <= 20; ++seed)
      for (bool inv : {false, true})
        for (bool scaled : {false, true}) {
          const T s = scaled ? T(0.37) : T(1);
          std::vector<T> raw(2 * n);
          // Wide magnitudes make the order of every sum show in the last bits.
          fillUniform(raw.data(), raw.size(), seed * 31 + n, T(-1), T(1));
          for (size_t i = 0; i < raw.size(); ++i)
            raw[i] = std::ldexp(raw[i], static_cast<int>((seed * 7 + i * 3) % 9) - 4);
          std::vector<C<T>> x(n);
          for (int i = 0; i < n; ++i) x[i] = {raw[2 * i], raw[2 * i + 1]};
          const std::string what = "n " + std::to_string(n) + " seed " + std::to_string(seed) +
                                   (inv ? " inverse" : " forward") + (scaled ? " scaled" : "");
          for (Kind kind : {kC, kCr}) {
            const std::vector<C<T>> want = n == 9 ? refNineComplex(kind, inv, scaled, s, x)
                                                  : refPrimeComplex(n, kind, inv, scaled, s, x);
            std::vector<T> got(2 * n), flat(2 * n);
            for (int i = 0; i < n; ++i) flat[2 * i] = want[i].re, flat[2 * i + 1] = want[i].im;
            if (kind == kC) {
              callC<T>(kC, n, inv, scaled, s, raw.data(), got.data());
            } else {
              std::vector<T> sr(n), si(n), dr(n), di(n);
              for (int i = 0; i < n; ++i) sr[i] = raw[2 * i], si[i] = raw[2 * i + 1];
              callCr<T>(n, inv, scaled, s, sr.data(), si.data(), dr.data(), di.data());
              for (int i = 0; i < n; ++i) got[2 * i] = dr[i], got[2 * i + 1] = di[i];
            }
            EXPECT_TRUE(sameValues(got.data(), flat.data(), 2 * n)) << what << " kind " << kindName(kind);
          }
          const std::vector<T> real(raw.begin(), raw.begin() + n);
          const std::vector<T> want =
              inv ? (n == 9 ? refNineRealInv(scaled, s, real) : refPrimeRealInv(n, scaled, s, real))
                  : (n == 9 ? refNineRealFwd(scaled, s, real) : refPrimeRealFwd(n, scaled, s, real));
          std::vector<T> got(n);
          callC<T>(kR, n, inv, scaled, s, real.data(), got.data());
          EXPECT_TRUE(sameValues(got.data(), want.data(), n)) << what << " kind r";
        }
}
TEST(ShortDftSequence, LengthsThreeFiveAndNineGiveTheDocumentedBits) {
  checkSequences<float>();
  checkSequences<double>();
}

// ---- interleaved 7, 11, 13 and 14 in every rounding mode ------------------------------------------------

// The step of prime length N, u0-last: -i Q_m is summed as the products (Im b s, Re b (-s)) of the positive
// constant s, a factor that the table makes negative (jm mod N > M) subtracting its product. To nearest
// and toward zero that equals adding the product with the negated constant; upward and downward it does
// not, which is what these cases tell apart.
template <class T, int N>
void refStepC(bool inv, const C<T>* x, C<T>* X) {
  using K = wyq::WYQ_CODE::dft::Trig<T, N>;
  constexpr int M = (N - 1) / 2;
  C<T> a[M + 1], b[M + 1];
  for (int j = 1; j <= M; ++j) {
    a[j] = {x[j].re + x[N - j].re, x[j].im + x[N - j].im};
    b[j] = {x[j].re - x[N - j].re, x[j].im - x[N - j].im};
  }
  C<T> g = a[1];
  for (int j = 2; j <= M; ++j) g = {g.re + a[j].re, g.im + a[j].im};
  X[0] = {g.re + x[0].re, g.im + x[0].im};
  for (int m = 1; m <= M; ++m) {
    C<T> p{}, r{};
    for (int j = 1; j <= M; ++j) {
      const int q = j * m % N, idx = q <= M ? q : N - q;
      const T c = K::c[idx], sn = K::s[idx];
      const C<T> pc = {mul(a[j].re, c), mul(a[j].im, c)}, rs = {mul(b[j].im, sn), mul(b[j].re, -sn)};
      if (j == 1) p = pc, r = rs;
      else if (q > M) p = {p.re + pc.re, p.im + pc.im}, r = {r.re - rs.re, r.im - rs.im};
      else p = {p.re + pc.re, p.im + pc.im}, r = {r.re + rs.re, r.im + rs.im};
    }
    p = {p.re + x[0].re, p.im + x[0].im};
    const C<T> lo = {p.re + r.re, p.im + r.im}, hi = {p.re - r.re, p.im - r.im};  // forward G[m], G[N-m]
    X[m] = inv ? hi : lo;
    X[N - m] = inv ? lo : hi;
  }
}
// Kind c of 7, 11, 13, and 14 = 2 x 7 (groups x[2m] and x[(7 + 2m) mod 14], then X[k] = E +- O, + for even
// k); scaled: the outputs, or in single precision of 14 the group results.
template <class T>
std::vector<C<T>> refLongPrimeC(int n, bool inv, bool scaled, T s, const std::vector<C<T>>& x) {
  std::vector<C<T>> X(n);
  if (n == 7) refStepC<T, 7>(inv, x.data(), X.data());
  if (n == 11) refStepC<T, 11>(inv, x.data(), X.data());
  if (n == 13) refStepC<T, 13>(inv, x.data(), X.data());
  const bool mid = n == 14 && sizeof(T) == 4;
  if (n == 14) {
    C<T> ge[7], go[7], E[7], O[7];
    for (int m = 0; m < 7; ++m) ge[m] = x[2 * m % 14], go[m] = x[(7 + 2 * m) % 14];
    refStepC<T, 7>(inv, ge, E);
    refStepC<T, 7>(inv, go, O);
    if (mid && scaled)
      for (int m = 0; m < 7; ++m)
        E[m] = {mul(E[m].re, s), mul(E[m].im, s)}, O[m] = {mul(O[m].re, s), mul(O[m].im, s)};
    for (int k = 0; k < 14; ++k) {
      const C<T> e = E[k % 7], o = O[k % 7];
      X[k] = k % 2 == 0 ? C<T>{e.re + o.re, e.im + o.im} : C<T>{e.re - o.re, e.im - o.im};
    }
  }
  if (scaled && !mid)
    for (C<T>& v : X) v = {mul(v.re, s), mul(v.im, s)};
  return X;
}

template <class T>
void checkLongPrimesEveryMode() {
  const auto& modes = wyq::test::kRoundingModes;
  const int saved = fegetround();
  for (int n : {7, 11, 13, 14})
    for (uint64_t seed = 1; seed <= 6; ++seed)
      for (bool inv : {false, true})
        for (bool scaled : {false, true})
          for (int mode = 0; mode < 4; ++mode) {
            const T s = scaled ? T(0.37) : T(1);
            std::vector<T> raw(2 * n), got(2 * n), flat(2 * n);
            fillUniform(raw.data(), raw.size(), seed * 131 + n, T(-1), T(1));
            for (size_t i = 0; i < raw.size(); ++i)
              raw[i] = std::ldexp(raw[i], static_cast<int>((seed * 5 + i * 3) % 7) - 3);
            std::vector<C<T>> x(n);
            for (int i = 0; i < n; ++i) x[i] = {raw[2 * i], raw[2 * i + 1]};
            fesetround(modes[mode].mode);
            const std::vector<C<T>> want = refLongPrimeC(n, inv, scaled, s, x);
            callC<T>(kC, n, inv, scaled, s, raw.data(), got.data());
            fesetround(saved);
            for (int i = 0; i < n; ++i) flat[2 * i] = want[i].re, flat[2 * i + 1] = want[i].im;
            EXPECT_TRUE(sameValues(got.data(), flat.data(), 2 * n))
                << "n " << n << " seed " << seed << (inv ? " inverse" : " forward") << (scaled ? " scaled " : " ")
                << modes[mode].name;
          }
}
TEST(ShortDftSequence, InterleavedLongPrimesGiveTheDocumentedBitsInEveryRoundingMode) {
  checkLongPrimesEveryMode<float>();
  checkLongPrimesEveryMode<double>();
}

// ---- cross-build agreement -------------------------------------------------------------------------------

uint64_t fnv(uint64_t h, const void* p, size_t n) {
  const unsigned char* b = static_cast<const unsigned char*>(p);
  for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 0x100000001b3ull;
  return h;
}

// Inputs from a fixed integer sequence, exact in both precisions and independent of any library generator.
template <class T>
std::vector<T> fixedInput(int n, int salt) {
  std::vector<T> v(2 * n);
  uint32_t x = 2463534242u + 977u * static_cast<uint32_t>(salt);
  for (T& e : v) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    e = static_cast<T>(static_cast<int32_t>(x >> 8) - (1 << 23)) * T(1.0 / (1 << 20));
  }
  return v;
}

template <class T>
uint64_t digest() {
  uint64_t h = 0xcbf29ce484222325ull;
  for (int n : ownLengths())
    for (Kind kind : {kC, kCr, kR})
      for (bool inv : {false, true})
        for (bool scaled : {false, true}) {
          const std::vector<T> in = fixedInput<T>(n, n * 8 + kind * 4 + inv * 2 + scaled);
          std::vector<T> out(2 * n);
          const T s = T(0.1);
          if (kind == kCr) callCr<T>(n, inv, scaled, s, in.data(), in.data() + n, out.data(), out.data() + n);
          else callC<T>(kind, n, inv, scaled, s, in.data(), out.data());
          h = fnv(h, out.data(), (kind == kR ? n : 2 * n) * sizeof(T));
        }
  return h;
}

// Every build, of either word size, reproduces these digests of all the short kernels' output bits. A
// deliberate change of any result changes them: the test prints the new values.
TEST(ShortDftCrossBuild, EveryBuildGivesTheSameBits) {
  EXPECT_EQ(digest<float>(), 0xb58a2aecac1304d6ull) << std::hex << "float digest 0x" << digest<float>();
  EXPECT_EQ(digest<double>(), 0x2b8a21e39fc735c1ull) << std::hex << "double digest 0x" << digest<double>();
}

}  // namespace
