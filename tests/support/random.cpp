/*
 * Produces test data from a seed and keeps one list of edge values per real type. A fill starts
 * its own generator from the seed and takes its draws element by element, so the number and order
 * of draws are part of the result: one extra draw shifts every value after it. Complex arrays go
 * through the same path as twice as many reals. The templates are defined here and not in the
 * header, so other sources can use only the instantiations at the end.
 */
#include "support/random.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

namespace wyq::test {

namespace {

// Copies the bit pattern instead of converting the number: 0x7FC00000u becomes a NaN, not
// 2143289344.0f.
template <class F, class U>
F fromBits(U u) {
  static_assert(sizeof(F) == sizeof(U));
  F f;
  std::memcpy(&f, &u, sizeof f);
  return f;
}

template <class T, class N>
void addNarrowerBounds(std::vector<T>& v) {
  // The extremes of N and the values one past them, where they fit in T: saturation boundaries.
  const long double lo = std::numeric_limits<N>::min(), hi = std::numeric_limits<N>::max();
  // Long double keeps lo - 1 and hi + 1 from wrapping. With N = int8_t, an int16_t list gains
  // -129, -128, 127 and 128, but a uint8_t list only 127 and 128.
  for (long double x : {lo - 1, lo, hi, hi + 1})
    if (x >= static_cast<long double>(std::numeric_limits<T>::min()) &&
        x <= static_cast<long double>(std::numeric_limits<T>::max()))
      v.push_back(static_cast<T>(x));
}

template <class T>
std::vector<T> integerEdges() {
  using L = std::numeric_limits<T>;
  std::vector<T> v = {L::min(), static_cast<T>(L::min() + 1), L::max(), static_cast<T>(L::max() - 1), 0, 1};
  if (L::is_signed) v.push_back(static_cast<T>(-1));
  addNarrowerBounds<T, int8_t>(v);
  addNarrowerBounds<T, uint8_t>(v);
  addNarrowerBounds<T, int16_t>(v);
  addNarrowerBounds<T, uint16_t>(v);
  addNarrowerBounds<T, int32_t>(v);
  addNarrowerBounds<T, uint32_t>(v);
  // The candidates overlap, and a duplicate would be drawn more often than the rest. For uint8_t
  // the list ends as 0, 1, 127, 128, 254, 255.
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
  return v;
}

// Left unsorted and not deduplicated, unlike the integer list: NaNs have no place in the order
// std::sort needs, and std::unique would merge 0.0f with -0.0f, which compare equal.
std::vector<float> floatEdges() {
  using L = std::numeric_limits<float>;
  std::vector<float> v = {0.0f, -0.0f, L::infinity(), -L::infinity(),
                          fromBits<float>(0x7FC00000u),  // quiet NaN
                          fromBits<float>(0xFFC00000u),  // negative quiet NaN
                          fromBits<float>(0x7FC12345u),  // quiet NaN with a payload
                          fromBits<float>(0x7F800001u),  // signalling NaN, smallest payload
                          fromBits<float>(0xFFA5A5A5u),  // negative signalling NaN with a payload
                          L::denorm_min(), -L::denorm_min(),
                          fromBits<float>(0x007FFFFFu), fromBits<float>(0x807FFFFFu),  // largest subnormals
                          L::min(), -L::min(), L::max(), -L::max(), L::epsilon(),
                          1.0f, -1.0f, 0.5f, -0.5f, 1.5f, -1.5f, 2.5f, -2.5f,
                          0x1p23f, 0x1p24f, 0x1p31f, -0x1p31f, 2147483520.0f, 0x1p32f, 0x1p63f, -0x1p63f,
                          32767.5f, -32768.5f, 255.5f, 65535.5f};
  return v;
}

std::vector<double> doubleEdges() {
  using L = std::numeric_limits<double>;
  std::vector<double> v = {0.0, -0.0, L::infinity(), -L::infinity(),
                           fromBits<double>(0x7FF8000000000000ull),  // quiet NaN
                           fromBits<double>(0xFFF8000000000000ull),  // negative quiet NaN
                           fromBits<double>(0x7FF8000012345678ull),  // quiet NaN with a payload
                           fromBits<double>(0x7FF0000000000001ull),  // signalling NaN, smallest payload
                           fromBits<double>(0xFFF5A5A5A5A5A5A5ull),  // negative signalling NaN
                           L::denorm_min(), -L::denorm_min(),
                           fromBits<double>(0x000FFFFFFFFFFFFFull), fromBits<double>(0x800FFFFFFFFFFFFFull),
                           L::min(), -L::min(), L::max(), -L::max(), L::epsilon(),
                           1.0, -1.0, 0.5, -0.5, 1.5, -1.5, 2.5, -2.5,
                           0x1p52, 0x1p53, 2147483647.5, -2147483648.5, 0x1p31, -0x1p31, 0x1p32, 0x1p63, -0x1p63,
                           double(std::numeric_limits<float>::max()), 32767.5, -32768.5, 255.5, 65535.5};
  return v;
}

// Takes three draws, in the order exponent, significand, sign. For float the cast can round the
// significand up to 2.0f, which still gives a finite, normal value of at most 2^21.
template <class T>
T randomReal(Rng& r) {
  // A random sign and significand with a binary exponent in [-20, 20].
  const int e = static_cast<int>(r.below(41)) - 20;
  const T m = static_cast<T>(1.0 + r.unit());
  const T x = std::ldexp(m, e);
  return (r.next() & 1) ? -x : x;
}

template <class T>
void fillReal(T* p, size_t n, uint64_t seed, double edgeRate) {
  Rng r(seed);
  const std::vector<T>& edges = edgeValues<T>();
  for (size_t i = 0; i < n; ++i) {
    // With a rate of 0 the test short-circuits and spends no draw, so even a tiny positive rate
    // gives a different sequence for the same seed. A rate of 1 makes every element an edge value.
    if (edgeRate > 0 && r.unit() < edgeRate)
      p[i] = edges[r.below(edges.size())];
    else if constexpr (std::is_floating_point_v<T>)
      p[i] = randomReal<T>(r);
    else
      p[i] = static_cast<T>(r.next());
  }
}

}  // namespace

template <class T>
const std::vector<T>& edgeValues() {
  // Built on the first call for each T; later calls return the same vector, so the reference stays
  // valid between fills.
  static const std::vector<T> v = [] {
    if constexpr (std::is_same_v<T, float>)
      return floatEdges();
    else if constexpr (std::is_same_v<T, double>)
      return doubleEdges();
    else
      return integerEdges<T>();
  }();
  return v;
}

template <class T>
void fillRandom(T* p, size_t n, uint64_t seed, double edgeRate) {
  if constexpr (std::is_arithmetic_v<T>) {
    fillReal(p, n, seed, edgeRate);
  } else {  // complex: {re, im} of one real type, laid out as two reals
    using C = decltype(T::re);
    // Edge values are picked per component, so a NaN real part can sit beside an ordinary
    // imaginary part. T must hold just its two components, without padding.
    fillReal(reinterpret_cast<C*>(p), 2 * n, seed, edgeRate);
  }
}

template <class T>
void fillUniform(T* p, size_t n, uint64_t seed, T lo, T hi) {
  Rng r(seed);
  for (size_t i = 0; i < n; ++i) {
    if constexpr (std::is_floating_point_v<T>) {
      // The difference hi - lo is computed in T and must stay finite. When lo equals hi, every
      // element is lo.
      T x = static_cast<T>(lo + (hi - lo) * r.unit());
      p[i] = x < hi ? x : lo;  // rounding may reach hi
    } else {
      // The span in unsigned 64-bit arithmetic; 0 means the whole 64-bit range.
      const uint64_t span = static_cast<uint64_t>(hi) - static_cast<uint64_t>(lo) + 1;
      // Needs lo <= hi. For -3 and 4 the span wraps to 8, and a draw of 5 gives -3 + 5 = 2. A full
      // 64-bit range wraps to 0, which below() cannot take as a divisor.
      p[i] = static_cast<T>(static_cast<uint64_t>(lo) + (span ? r.below(span) : r.next()));
    }
  }
}

#define WYQ_TEST_REAL(T)                                                  \
  template const std::vector<T>& edgeValues<T>();                         \
  template void fillRandom<T>(T*, size_t, uint64_t, double);              \
  template void fillUniform<T>(T*, size_t, uint64_t, T, T);
WYQ_TEST_REAL(Wyq8u)
WYQ_TEST_REAL(Wyq8s)
WYQ_TEST_REAL(Wyq16u)
WYQ_TEST_REAL(Wyq16s)
WYQ_TEST_REAL(Wyq32u)
WYQ_TEST_REAL(Wyq32s)
WYQ_TEST_REAL(Wyq64u)
WYQ_TEST_REAL(Wyq64s)
WYQ_TEST_REAL(Wyq32f)
WYQ_TEST_REAL(Wyq64f)
#undef WYQ_TEST_REAL

template void fillRandom<Wyq8sc>(Wyq8sc*, size_t, uint64_t, double);
template void fillRandom<Wyq16sc>(Wyq16sc*, size_t, uint64_t, double);
template void fillRandom<Wyq32sc>(Wyq32sc*, size_t, uint64_t, double);
template void fillRandom<Wyq64sc>(Wyq64sc*, size_t, uint64_t, double);
template void fillRandom<Wyq32fc>(Wyq32fc*, size_t, uint64_t, double);
template void fillRandom<Wyq64fc>(Wyq64fc*, size_t, uint64_t, double);

}  // namespace wyq::test
