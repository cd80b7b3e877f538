// Kaiser window through the deliverable: the weights seen on an array of ones against I0 summed from its
// series in long double, within the approximations' error (3e-6 relative for the single-precision forms;
// 1.2e-5 for the double forms, whose approximation is off by 5.5e-6 at its break x = 4), for shapes whose
// arguments fall in both branches, beyond the float exponential's range and at the largest accepted beta;
// both ends bit for bit symmetric, the middle copied, in place equal to out of place, the checks in order,
// the short lengths, sentinels and the cross-build check.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "support/sweeps.h"
#include "wyq/wyqsignal.h"

using namespace wyq::test;

namespace {

// I0(x) = sum over j of ((x/2)^2)^j / (j!)^2.
long double besselI0(long double x) {
  const long double q = x * x / 4;
  long double term = 1, sum = 1;
  for (int j = 1; j < 2000 && term > sum * 1e-22L; ++j) {
    term *= q / (static_cast<long double>(j) * j);
    sum += term;
  }
  return sum;
}

long double kaiserWeight(int k, int n, long double alpha) {
  const int j = k <= (n - 1) / 2 ? k : n - 1 - k;
  const long double beta = std::fabs(alpha) * (n - 1) / 2;
  return besselI0(std::fabs(alpha) * std::sqrt(static_cast<long double>(j) * (n - 1 - j))) / besselI0(beta);
}

template <class E>
E part(const void* base, size_t i) {
  E e;
  std::memcpy(&e, static_cast<const char*>(base) + i * sizeof(E), sizeof(E));
  return e;
}

// One element type: T the element, E its part type, P parts per element, A the shape's type.
template <class T, class E, int P, class A>
struct KaiserForm {
  const char* name;
  StatusCode (*out)(const T*, T*, int32_t, A);
  StatusCode (*inPlace)(T*, int32_t, A);
  long double relative;  // allowed relative weight error
};

template <class T, class E, int P, class A>
void checkForm(const KaiserForm<T, E, P, A>& f) {
  SCOPED_TRACE(f.name);
  std::vector<int> lens = tailLengths();
  for (int n : {617, 1000, 4099}) lens.push_back(n);
  for (int len : lens) {
    // Shapes by the beta they give: none, both branches, past the float exponential, near the limit.
    for (double beta : {0.0, 2.0, 8.0, 40.0, 200.0, 300.0}) {
      if (len < 2 && beta > 0) continue;
      const A alpha = static_cast<A>(len > 1 ? 2 * beta / (len - 1) : 0);
      const size_t n = size_t(len), parts = n * P;
      const long double unit = std::is_integral_v<E> ? 20000.0L : 1.0L;
      std::vector<E> ones(parts, static_cast<E>(unit));
      SentinelBuffer<T> d(n, (len * 8) % 64);
      ASSERT_EQ(f.out(reinterpret_cast<const T*>(ones.data()), d.data(), len, alpha), StatusOk);
      ASSERT_TRUE(d.intact()) << "len " << len;
      for (size_t i = 0; i < parts; ++i) {
        const int k = int(i / P);
        const long double got = part<E>(d.data(), i), want = kaiserWeight(k, len, alpha) * unit;
        // Besides the approximation: beta and x are rounded to the shape's type, and the weight's
        // logarithm moves by about as much as x does.
        const long double shape = (std::is_same_v<A, float> ? 0x1p-24L : 0x1p-53L) * 4 * beta;
        const long double tol = (f.relative + shape) * want + (std::is_integral_v<E> ? 0.5L : 0.0L) +
                                (sizeof(E) == 4 ? 1e-37L : 1e-300L);
        ASSERT_LE(std::fabs(got - want), tol) << "len " << len << " beta " << beta << " k " << k;
        ASSERT_EQ(part<E>(d.data(), i), part<E>(d.data(), (n - 1 - k) * P + i % P)) << "symmetric " << k;
      }
      // Random data: in place gives the bits of out of place, a negative shape those of the positive one,
      // and an odd length's middle element is copied.
      std::vector<E> x(parts);
      fillRandom(x.data(), parts, 17u * len + unsigned(beta));
      SentinelBuffer<T> o(n, (len * 4) % 64), ip(n, (len * 12) % 64), neg(n, 0);
      ASSERT_EQ(f.out(reinterpret_cast<const T*>(x.data()), o.data(), len, alpha), StatusOk);
      ASSERT_EQ(f.out(reinterpret_cast<const T*>(x.data()), neg.data(), len, -alpha), StatusOk);
      std::memcpy(ip.data(), x.data(), parts * sizeof(E));
      ASSERT_EQ(f.inPlace(ip.data(), len, alpha), StatusOk);
      ASSERT_EQ(std::memcmp(o.data(), ip.data(), parts * sizeof(E)), 0) << "in place, len " << len;
      ASSERT_EQ(std::memcmp(o.data(), neg.data(), parts * sizeof(E)), 0) << "negative shape, len " << len;
      ASSERT_TRUE(o.intact() && ip.intact() && neg.intact());
      if (len & 1)
        ASSERT_EQ(std::memcmp(static_cast<const char*>(static_cast<const void*>(o.data())) + (n / 2) * P * sizeof(E),
                              &x[(n / 2) * P], P * sizeof(E)),
                  0);
    }
  }
  // Checks in order: pointers, length, shape (beta = |alpha| (N - 1) / 2 up to 308 accepted).
  std::vector<T> buf(700);
  EXPECT_EQ(f.out(nullptr, buf.data(), 2, 1), ErrNullPointer);
  EXPECT_EQ(f.out(buf.data(), nullptr, 0, 1), ErrNullPointer);
  EXPECT_EQ(f.inPlace(nullptr, 8, 1), ErrNullPointer);
  EXPECT_EQ(f.out(buf.data(), buf.data(), 0, 1e9), ErrSize);
  EXPECT_EQ(f.inPlace(buf.data(), -1, 1), ErrSize);
  EXPECT_EQ(f.inPlace(buf.data(), 617, 1), StatusOk);
  EXPECT_EQ(f.inPlace(buf.data(), 618, 1), ErrKaiserAlpha);
  EXPECT_EQ(f.inPlace(buf.data(), 618, -1), ErrKaiserAlpha);
  // Length 1 accepts any shape (the bound is |alpha| * 0) and copies the element.
  std::vector<E> one(P, E(7)), got(P, E(0));
  EXPECT_EQ(f.out(reinterpret_cast<const T*>(one.data()), reinterpret_cast<T*>(got.data()), 1, 1e6), StatusOk);
  EXPECT_EQ(got, one);
  for (int len : {1031, 1283}) {
    std::vector<E> x(size_t(len) * P);
    fillRandom(x.data(), x.size(), 99u + len);
    for (double beta : {6.0, 120.0})
      EXPECT_TRUE(buildsAgree("wyqsignal", f.name, size_t(len), [&](decltype(f.out) fn, T* out) {
        return fn(reinterpret_cast<const T*>(x.data()), out, len, static_cast<A>(2 * beta / (len - 1)));
      })) << len << " beta " << beta;
  }
}

TEST(WinKaiser, EveryType) {
  checkForm(KaiserForm<Wyq16s, Wyq16s, 1, Wyq32f>{"wyqsWinKaiser_16s", wyqsWinKaiser_16s, wyqsWinKaiser_16s_I, 3e-6L});
  checkForm(KaiserForm<Wyq16sc, Wyq16s, 2, Wyq32f>{"wyqsWinKaiser_16sc", wyqsWinKaiser_16sc, wyqsWinKaiser_16sc_I, 3e-6L});
  checkForm(KaiserForm<Wyq32f, Wyq32f, 1, Wyq32f>{"wyqsWinKaiser_32f", wyqsWinKaiser_32f, wyqsWinKaiser_32f_I, 3e-6L});
  checkForm(KaiserForm<Wyq32fc, Wyq32f, 2, Wyq32f>{"wyqsWinKaiser_32fc", wyqsWinKaiser_32fc, wyqsWinKaiser_32fc_I, 3e-6L});
  checkForm(KaiserForm<Wyq64f, Wyq64f, 1, Wyq64f>{"wyqsWinKaiser_64f", wyqsWinKaiser_64f, wyqsWinKaiser_64f_I, 1.2e-5L});
  checkForm(KaiserForm<Wyq64fc, Wyq64f, 2, Wyq64f>{"wyqsWinKaiser_64fc", wyqsWinKaiser_64fc, wyqsWinKaiser_64fc_I, 1.2e-5L});
}

TEST(WinKaiser, WorkedValues) {
  // A zero shape leaves the data as they are; length 2 weights both ends by 1 / I0(|alpha| / 2).
  Wyq32f d[5] = {1, -2, 3, -4, 5};
  const Wyq32f want[5] = {1, -2, 3, -4, 5};
  ASSERT_EQ(wyqsWinKaiser_32f_I(d, 5, 0), StatusOk);
  EXPECT_EQ(std::memcmp(d, want, sizeof d), 0);
  Wyq64f two[2] = {1, 1};
  ASSERT_EQ(wyqsWinKaiser_64f_I(two, 2, 4), StatusOk);
  EXPECT_NEAR(two[0], 1 / 2.2795853023360673, 1e-9);
  EXPECT_EQ(two[0], two[1]);
  // beta = 5: the ends fall to 1 / I0(5) = 0.0367.
  std::vector<Wyq32f> w(11, 1.0f);
  ASSERT_EQ(wyqsWinKaiser_32f_I(w.data(), 11, 1), StatusOk);
  EXPECT_NEAR(w[0], 0.0367109, 1e-6);
  EXPECT_EQ(w[5], 1.0f);
  // Integer products round to nearest and saturate.
  std::vector<Wyq16s> s(9, -32768);
  ASSERT_EQ(wyqsWinKaiser_16s_I(s.data(), 9, 0), StatusOk);
  for (Wyq16s v : s) EXPECT_EQ(v, -32768);
}

}  // namespace
