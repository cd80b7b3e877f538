// The direct DFT of the double lengths no other path takes (the primes 17 .. 89, so that the register
// passes over 4 or 8 outputs meet every count of leftover outputs) against the sums written from the
// definition, bit for bit. Complex: X_0 = x_0 + s_1 + .. + s_m; for 0 < k <= m, U = x_0 + s_1 c_1 + .. +
// s_m c_m and V = t_1 e_1 + .. + t_m e_m, each a serial sum of separately rounded products (s_j = x_j +
// x_(n-j), t_j = x_j - x_(n-j), c_j and e_j the cosine and minus sine of the spec's root jk mod n), then
// X_k = U - iV, X_(n-k) = U + iV forward and the conjugate pair inverse. Real forward: the same sums of
// the real samples to Perm (Re X_k = U, Im X_k = V); real inverse, from Perm: P_j = X_0 + 2 Re X_1 c_1 +
// .., Q_j = 2 Im X_1 e_1 + .., x_j = P + Q and x_(n-j) = P - Q. Data finite, with exact zeros of both
// signs and a wide spread of magnitudes (so that each sum's rounding shows); out of place and in place,
// source and destination flush against a guard page on either side.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "signal/transform/dft/dft_access.h"
#include "signal/transform/dft/internal/made_spec.h"
#include "support/buffers.h"
#include "support/compare.h"
#include "support/random.h"

using namespace wyq::WYQ_CODE::dft;
using wyq::test::Guard;
using wyq::test::GuardedArena;
using wyq::test::guardNote;
using wyq::test::Made;
using wyq::test::make;

namespace {

using C = Cplx<double>;

std::vector<C> reference(const std::vector<C>& x, const C* root, int32_t n, bool inv) {
  const int32_t m = (n - 1) / 2;
  std::vector<C> s(m + 1), t(m + 1), y(n);
  C sum = x[0];
  for (int32_t j = 1; j <= m; ++j) {
    s[j] = C{x[j].re + x[n - j].re, x[j].im + x[n - j].im};
    t[j] = C{x[j].re - x[n - j].re, x[j].im - x[n - j].im};
    sum = C{sum.re + s[j].re, sum.im + s[j].im};
  }
  y[0] = sum;
  for (int32_t k = 1; k <= m; ++k) {
    double ur = x[0].re, ui = x[0].im, vr = 0, vi = 0;
    for (int32_t j = 1; j <= m; ++j) {
      const C w = root[int64_t{j} * k % n];
      volatile double p[4] = {s[j].re * w.re, s[j].im * w.re, t[j].re * w.im, t[j].im * w.im};
      ur = ur + p[0], ui = ui + p[1], vr = vr + p[2], vi = vi + p[3];
    }
    const C minusIV{ur - vi, ui + vr}, plusIV{ur + vi, ui - vr};
    y[k] = inv ? plusIV : minusIV;
    y[n - k] = inv ? minusIV : plusIV;
  }
  return y;
}

// Real forward (inv false: samples to Perm) or inverse (Perm to samples).
std::vector<double> realReference(const std::vector<double>& x, const C* root, int32_t n, bool inv) {
  const int32_t m = (n - 1) / 2;
  std::vector<double> a(m + 1), b(m + 1), y(n);
  double sum = x[0];
  for (int32_t j = 1; j <= m; ++j) {
    a[j] = inv ? 2 * x[2 * j - 1] : x[j] + x[n - j];
    b[j] = inv ? 2 * x[2 * j] : x[j] - x[n - j];
    sum = sum + a[j];
  }
  y[0] = sum;
  for (int32_t k = 1; k <= m; ++k) {
    double p = x[0], q = 0;
    for (int32_t j = 1; j <= m; ++j) {
      const C w = root[int64_t{j} * k % n];
      volatile double t[2] = {a[j] * w.re, b[j] * w.im};
      p = p + t[0], q = q + t[1];
    }
    if (inv) y[k] = p + q, y[n - k] = p - q;
    else y[2 * k - 1] = p, y[2 * k] = q;
  }
  return y;
}

double drawn(wyq::test::Rng& rng) {
  const uint64_t r = rng.below(16);
  if (r == 0) return 0.0;
  if (r == 1) return -0.0;
  return (rng.unit() * 2 - 1) * std::ldexp(1.0, static_cast<int>(rng.below(41)) - 20);
}

constexpr int32_t kPrimes[] = {17, 19, 23, 29, 31, 37, 41, 43, 47, 53, 59, 61, 67, 71, 73, 79, 83, 89};

TEST(DirectSum, RealFormsMatchTheSerialSums) {
  for (int32_t n : kPrimes) {
    Made<double> mk;
    ASSERT_TRUE(make<double>(n, &mk, true)) << n;
    ASSERT_TRUE(mk.h->primeFact == 0 && mk.h->convLen == 0 && mk.h->dirTable != 0) << "n " << n << " is not direct";
    const Wyq8u* table = mk.h->template at<Wyq8u>(mk.h->dirTable);
    const C* root = reinterpret_cast<const C*>(table);
    std::vector<double> x(n);
    wyq::test::Rng rng(uint64_t(n) * 11 + 3);
    for (auto& v : x) v = drawn(rng);
    GuardedArena src(x.size() * sizeof(double) + 64), dst(x.size() * sizeof(double) + 64);
    for (bool inv : {false, true}) {
      const std::vector<double> want = realReference(x, root, n, inv);
      for (Guard side : {Guard::After, Guard::Before}) {
        guardNote("direct real n %d", n);
        const char* where = side == Guard::After ? ", guard after" : ", guard before";
        const auto run = [&](const double* s, double* d) {
          if (inv) dftDirect<double, In::kPerm, Out::kRealPart, true>({s, nullptr}, {d, nullptr}, n, table, mk.buf());
          else dftDirect<double, In::kReal, Out::kPerm, false>({s, nullptr}, {d, nullptr}, n, table, mk.buf());
        };
        const double* s = src.place(x, side);
        double* d = dst.room<double>(n, side);
        run(s, d);
        ASSERT_TRUE(wyq::test::equalBits(d, want.data(), size_t(n))) << (inv ? "inverse" : "forward") << " n " << n << where;
        double* io = src.place(x, side);
        run(io, io);
        ASSERT_TRUE(wyq::test::equalBits(io, want.data(), size_t(n)))
            << (inv ? "inverse" : "forward") << " in place n " << n << where;
      }
    }
  }
}

TEST(DirectSum, ComplexMatchesTheSerialSums) {
  for (int32_t n : kPrimes) {
    Made<double> mk;
    ASSERT_TRUE(make<double>(n, &mk)) << n;
    ASSERT_TRUE(mk.h->primeFact == 0 && mk.h->convLen == 0 && mk.h->dirTable != 0) << "n " << n << " is not direct";
    const Wyq8u* table = mk.h->template at<Wyq8u>(mk.h->dirTable);
    const C* root = reinterpret_cast<const C*>(table);
    std::vector<C> x(n);
    wyq::test::Rng rng(uint64_t(n) * 7 + 1);
    for (auto& v : x) {
      const double re = drawn(rng);
      v = C{re, drawn(rng)};
    }
    GuardedArena src(x.size() * sizeof(C) + 64), dst(x.size() * sizeof(C) + 64);
    for (bool inv : {false, true}) {
      const std::vector<C> want = reference(x, root, n, inv);
      for (Guard side : {Guard::After, Guard::Before}) {
        guardNote("direct n %d", n);
        const char* where = side == Guard::After ? ", guard after" : ", guard before";
        const C* s = src.place(x, side);
        C* d = dst.room<C>(n, side);
        if (inv) dftDirect<double, In::kC, Out::kC, true>({&s->re, nullptr}, {&d->re, nullptr}, n, table, mk.buf());
        else dftDirect<double, In::kC, Out::kC, false>({&s->re, nullptr}, {&d->re, nullptr}, n, table, mk.buf());
        ASSERT_TRUE(wyq::test::equalBits(&d->re, &want[0].re, 2 * size_t(n)))
            << (inv ? "inverse" : "forward") << " n " << n << where;
        C* io = src.place(x, side);
        if (inv) dftDirect<double, In::kC, Out::kC, true>({&io->re, nullptr}, {&io->re, nullptr}, n, table, mk.buf());
        else dftDirect<double, In::kC, Out::kC, false>({&io->re, nullptr}, {&io->re, nullptr}, n, table, mk.buf());
        ASSERT_TRUE(wyq::test::equalBits(&io->re, &want[0].re, 2 * size_t(n)))
            << (inv ? "inverse" : "forward") << " in place n " << n << where;
      }
    }
  }
}

}  // namespace
