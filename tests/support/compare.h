// Array comparisons for gtest, with a readable first difference:
//   EXPECT_TRUE(equalValues(dst, ref, n));
//   -> "3 of 131 elements differ; first at index 17: got 1.50000012 [0x3fc00001], expected 1.5 [0x3fc00000]"
//
//   equalValues(got, want, n)            integers: ==. Floats: the same bits, except that any NaN matches
//                                        any NaN (sign and payload ignored); -0 and +0 differ.
//   withinUlps(got, want, n, maxUlps)    floats: at most maxUlps representable values apart (ulpDistance),
//                                        NaN matching any NaN; integers: as equalValues.
//   equalBits(got, want, n)              the same bit patterns, NaN payloads included.
//   equalBitsUnlessSanitized(got, want, n)  equalBits, except in the sanitizer build (whose compiler orders
//                                        unpinned sums otherwise, so that another of two NaNs may survive)
//                                        equalValues.
// Complex types compare component by component. Each has an image form taking
// (got, gotStepBytes, want, wantStepBytes, width, height) that names the first difference by (x, y).
#ifndef WYQ_TESTS_SUPPORT_COMPARE_H
#define WYQ_TESTS_SUPPORT_COMPARE_H

#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

#include "support/test_code.h"

namespace wyq::test {

namespace detail {

template <class F>
int64_t orderedKey(F x) {
  using U = std::conditional_t<sizeof(F) == 4, uint32_t, uint64_t>;
  U u;
  std::memcpy(&u, &x, sizeof u);
  const U sign = U{1} << (8 * sizeof(U) - 1);
  const int64_t mag = static_cast<int64_t>(u & ~sign);
  return (u & sign) ? -mag - 1 : mag;  // -0 sits one below +0
}

}  // namespace detail

// Representable values between a and b (one between -0 and +0; +Inf counts as one past the largest
// finite value); UINT64_MAX when either is NaN.
template <class F, class = std::enable_if_t<std::is_floating_point_v<F>>>
uint64_t ulpDistance(F a, F b) {
  if (std::isnan(a) || std::isnan(b)) return UINT64_MAX;
  const int64_t ka = detail::orderedKey(a), kb = detail::orderedKey(b);
  return ka > kb ? static_cast<uint64_t>(ka) - static_cast<uint64_t>(kb)
                 : static_cast<uint64_t>(kb) - static_cast<uint64_t>(ka);
}

namespace detail {

enum class Mode { Values, Ulps, Bits };

template <class T, class = void>
struct IsComplex : std::false_type {};
template <class T>
struct IsComplex<T, std::void_t<decltype(std::declval<T>().re)>> : std::true_type {};

template <class T>
std::string show(const T& v) {
  char buf[96];
  if constexpr (IsComplex<T>::value) {
    return "(" + show(v.re) + ", " + show(v.im) + ")";
  } else if constexpr (std::is_floating_point_v<T>) {
    using U = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;
    U u;
    std::memcpy(&u, &v, sizeof u);
    std::snprintf(buf, sizeof buf, "%.*g [0x%0*" PRIx64 "]", sizeof(T) == 4 ? 9 : 17, static_cast<double>(v),
                  static_cast<int>(2 * sizeof(T)), static_cast<uint64_t>(u));
    return buf;
  } else {
    using U = std::make_unsigned_t<T>;
    const uint64_t bits = static_cast<U>(v);
    if (std::is_signed_v<T>)
      std::snprintf(buf, sizeof buf, "%" PRId64 " [0x%0*" PRIx64 "]", static_cast<int64_t>(v),
                    static_cast<int>(2 * sizeof(T)), bits);
    else
      std::snprintf(buf, sizeof buf, "%" PRIu64 " [0x%0*" PRIx64 "]", bits, static_cast<int>(2 * sizeof(T)),
                    bits);
    return buf;
  }
}

// Whether got matches want; *ulps receives the distance of floats in Ulps mode (largest component).
template <class T>
bool match(Mode m, const T& got, const T& want, uint64_t maxUlps, uint64_t* ulps) {
  if constexpr (IsComplex<T>::value) {
    uint64_t ur = 0, ui = 0;
    const bool r = match(m, got.re, want.re, maxUlps, &ur);
    const bool i = match(m, got.im, want.im, maxUlps, &ui);
    *ulps = ur > ui ? ur : ui;
    return r && i;
  } else if constexpr (std::is_floating_point_v<T>) {
    if (m == Mode::Bits) return std::memcmp(&got, &want, sizeof(T)) == 0;
    if (std::isnan(got) || std::isnan(want)) return std::isnan(got) && std::isnan(want);
    *ulps = ulpDistance(got, want);
    return *ulps <= (m == Mode::Ulps ? maxUlps : 0);
  } else {
    return got == want;
  }
}

template <class T>
::testing::AssertionResult compare(Mode m, uint64_t maxUlps, const T* got, size_t gotStep, const T* want,
                                   size_t wantStep, size_t width, size_t height, bool image) {
  size_t bad = 0, fx = 0, fy = 0;
  uint64_t firstUlps = 0;
  for (size_t y = 0; y < height; ++y) {
    const T* g = reinterpret_cast<const T*>(reinterpret_cast<const char*>(got) + y * gotStep);
    const T* w = reinterpret_cast<const T*>(reinterpret_cast<const char*>(want) + y * wantStep);
    for (size_t x = 0; x < width; ++x) {
      uint64_t ulps = 0;
      if (match(m, g[x], w[x], maxUlps, &ulps)) continue;
      if (bad++ == 0) fx = x, fy = y, firstUlps = ulps;
    }
  }
  if (bad == 0) return ::testing::AssertionSuccess();
  const T& g = reinterpret_cast<const T*>(reinterpret_cast<const char*>(got) + fy * gotStep)[fx];
  const T& w = reinterpret_cast<const T*>(reinterpret_cast<const char*>(want) + fy * wantStep)[fx];
  auto f = ::testing::AssertionFailure();
  f << bad << " of " << width * height << " elements differ; first at ";
  if (image)
    f << "(x " << fx << ", row " << fy << ")";
  else
    f << "index " << fx;
  f << ": got " << show(g) << ", expected " << show(w);
  if (m == Mode::Ulps && firstUlps != 0 && firstUlps != UINT64_MAX)
    f << ", " << firstUlps << " ulps apart (allowed " << maxUlps << ")";
  return f;
}

}  // namespace detail

template <class T>
::testing::AssertionResult equalValues(const T* got, const T* want, size_t n) {
  return detail::compare(detail::Mode::Values, 0, got, 0, want, 0, n, 1, false);
}
template <class T>
::testing::AssertionResult withinUlps(const T* got, const T* want, size_t n, uint64_t maxUlps) {
  return detail::compare(detail::Mode::Ulps, maxUlps, got, 0, want, 0, n, 1, false);
}
template <class T>
::testing::AssertionResult equalBits(const T* got, const T* want, size_t n) {
  return detail::compare(detail::Mode::Bits, 0, got, 0, want, 0, n, 1, false);
}

template <class T>
::testing::AssertionResult equalBitsUnlessSanitized(const T* got, const T* want, size_t n) {
  return librarySanitized() ? equalValues(got, want, n) : equalBits(got, want, n);
}

template <class T>
::testing::AssertionResult equalValues(const T* got, int gotStep, const T* want, int wantStep, int width,
                                       int height) {
  return detail::compare(detail::Mode::Values, 0, got, gotStep, want, wantStep, width, height, true);
}
template <class T>
::testing::AssertionResult withinUlps(const T* got, int gotStep, const T* want, int wantStep, int width,
                                      int height, uint64_t maxUlps) {
  return detail::compare(detail::Mode::Ulps, maxUlps, got, gotStep, want, wantStep, width, height, true);
}
template <class T>
::testing::AssertionResult equalBits(const T* got, int gotStep, const T* want, int wantStep, int width,
                                     int height) {
  return detail::compare(detail::Mode::Bits, 0, got, gotStep, want, wantStep, width, height, true);
}

}  // namespace wyq::test

#endif
