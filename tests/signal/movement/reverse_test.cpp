// Reversal of element order for every element size, out of place, in place and with src == dst, against
// the definition dst[i] = src[len - 1 - i] on random bit patterns (elements move whole, complex elements
// keep {re, im}), with the status codes in check order and build agreement.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/row_sweep.h"
#include "support/crossbuild.h"
#include "wyq/wyqsignal.h"

namespace {
using namespace wyq::test;
using namespace wyq::test::rows;

// Random bytes, so floating elements take every class, NaN payloads included.
template <class T>
auto byteFill() {
  return [](T* p, size_t n, uint64_t seed) {
    Rng r(seed);
    auto* b = reinterpret_cast<uint8_t*>(p);
    for (size_t i = 0; i < n * sizeof(T); ++i) b[i] = static_cast<uint8_t>(r.next() >> 29);
  };
}

template <class T>
void reverseRef(const T* s, T* w, int n) {
  for (int i = 0; i < n; ++i) std::memcpy(&w[i], &s[n - 1 - i], sizeof(T));
}

template <class T>
void checkFlip(StatusCode (*flip)(const T*, T*, int32_t), StatusCode (*flipI)(T*, int32_t), const char* name) {
  SCOPED_TRACE(name);
  sweepRow<T, 1, T, 1>(byteFill<T>(), flip, reverseRef<T>);
  sweepInPlace<T>(byteFill<T>(), flipI, reverseRef<T>);
  // src == dst runs the in-place form.
  sweepInPlace<T>(byteFill<T>(), [&](T* p, int n) { return flip(p, p, n); }, reverseRef<T>, Shape::Full, 11);
}

TEST(Reverse, EveryElementSizeLengthAndOffset) {
  checkFlip<Wyq8u>(wyqsFlip_8u, wyqsFlip_8u_I, "8u");
  checkFlip<Wyq16u>(wyqsFlip_16u, wyqsFlip_16u_I, "16u");
  checkFlip<Wyq32f>(wyqsFlip_32f, wyqsFlip_32f_I, "32f");
  checkFlip<Wyq64f>(wyqsFlip_64f, wyqsFlip_64f_I, "64f");
  checkFlip<Wyq32fc>(wyqsFlip_32fc, wyqsFlip_32fc_I, "32fc");
  checkFlip<Wyq64fc>(wyqsFlip_64fc, wyqsFlip_64fc_I, "64fc");
}

TEST(Reverse, ComplexElementsKeepPartOrder) {
  const Wyq32fc s[2] = {{1, 2}, {3, 4}};
  Wyq32fc d[2];
  ASSERT_EQ(wyqsFlip_32fc(s, d, 2), StatusOk);
  const Wyq32fc want[2] = {{3, 4}, {1, 2}};
  EXPECT_TRUE(equalBits(d, want, 2));
}

TEST(Reverse, StatusCodesInCheckOrder) {
  Wyq8u a[4] = {1, 2, 3, 4}, b[4] = {};
  EXPECT_EQ(wyqsFlip_8u(nullptr, nullptr, 0), ErrNullPointer);  // src == dst: the in-place form's checks
  EXPECT_EQ(wyqsFlip_8u(a, a, 0), ErrSize);
  EXPECT_EQ(wyqsFlip_8u(nullptr, b, 0), ErrNullPointer);
  EXPECT_EQ(wyqsFlip_8u(a, nullptr, 0), ErrNullPointer);
  EXPECT_EQ(wyqsFlip_8u(a, b, 0), ErrSize);
  EXPECT_EQ(wyqsFlip_8u(a, b, -2), ErrSize);
  EXPECT_EQ(wyqsFlip_8u_I(nullptr, 4), ErrNullPointer);
  EXPECT_EQ(wyqsFlip_8u_I(a, 0), ErrSize);
  EXPECT_EQ(wyqsFlip_64fc_I(nullptr, -1), ErrNullPointer);
  EXPECT_EQ(wyqsFlip_16u(reinterpret_cast<Wyq16u*>(a), reinterpret_cast<Wyq16u*>(a), -1), ErrSize);
  const Wyq8u zero[4] = {};
  EXPECT_EQ(std::memcmp(b, zero, 4), 0) << "an error wrote the destination";
}

TEST(Reverse, BuildsAgree) {
  const int n = 1029;
  const auto b = randomVector<Wyq8u>(n + 16, 1);
  const auto h = randomVector<Wyq16u>(n, 2);
  const auto f = randomVector<Wyq32f>(n, 3, 0.2);
  const auto c = randomVector<Wyq64fc>(n, 4, 0.2);
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsFlip_8u", n,
      [&](decltype(&wyqsFlip_8u) fn, Wyq8u* o) { return fn(b.data() + 3, o + 1, n - 1); }));
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsFlip_8u_I", n, [&](decltype(&wyqsFlip_8u_I) fn, Wyq8u* o) {
    std::memcpy(o, b.data(), n);
    return fn(o + 5, n - 5);
  }));
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsFlip_16u", n,
      [&](decltype(&wyqsFlip_16u) fn, Wyq16u* o) { return fn(h.data(), o, n); }));
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsFlip_32f_I", n, [&](decltype(&wyqsFlip_32f_I) fn, Wyq32f* o) {
    std::memcpy(o, f.data(), n * sizeof(Wyq32f));
    return fn(o, n);
  }));
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsFlip_64fc", n,
      [&](decltype(&wyqsFlip_64fc) fn, Wyq64fc* o) { return fn(c.data(), o, n); }));
}

}  // namespace
