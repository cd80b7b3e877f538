// Reference transforms for the FFT tests: an iterative radix-2 FFT in long double with every twiddle
// computed directly as cosl/sinl of its own angle (no recurrences), so its error is far below the
// float and double transforms under test, and the error bound of those transforms.
#ifndef WYQ_TESTS_SIGNAL_TRANSFORM_FFT_REFERENCE_H
#define WYQ_TESTS_SIGNAL_TRANSFORM_FFT_REFERENCE_H

#include <cmath>
#include <complex>
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

namespace wyq::test::fft {

using LC = std::complex<long double>;

// X[k] = sum x[n] e^(sign 2 pi i kn/N), N a power of two, unscaled.
inline std::vector<LC> dft(std::vector<LC> x, int sign) {
  const size_t n = x.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(x[i], x[j]);
  }
  const long double pi = 3.141592653589793238462643383279502884L;
  for (size_t len = 2; len <= n; len <<= 1) {
    std::vector<LC> w(len / 2);
    for (size_t k = 0; k < len / 2; ++k) {
      const long double a = 2 * pi * static_cast<long double>(k) / static_cast<long double>(len);
      w[k] = LC(cosl(a), sign * sinl(a));
    }
    for (size_t g = 0; g < n; g += len)
      for (size_t k = 0; k < len / 2; ++k) {
        const LC u = x[g + k], v = x[g + k + len / 2] * w[k];
        x[g + k] = u + v;
        x[g + k + len / 2] = u - v;
      }
  }
  return x;
}

// Largest error allowed for a transform of n points of type T: c log2(n) eps ||x||_2 with c = 2, plus a
// few units of eps ||x|| for the lengths 1 and 2.
template <class T>
inline long double bound(size_t n, long double norm) {
  const long double eps = std::numeric_limits<T>::epsilon();
  long double lg = 0;
  while ((size_t{1} << static_cast<int>(lg)) < n) lg += 1;
  return (2 * lg + 2) * eps * norm;
}

inline long double norm2(const std::vector<LC>& x) {
  long double s = 0;
  for (const LC& v : x) s += std::norm(v);
  return sqrtl(s);
}

}  // namespace wyq::test::fft

#endif
