// Shared by the tests of the DFT prime modules and twiddle butterflies: long-double references written
// from the definitions, the work-data layouts, the twiddle tables as the prime-factor plan lays them out,
// buffers at a chosen offset from a 64-byte boundary with sentinel margins, and a digest of outputs for
// the cross-build check.
#ifndef WYQ_TESTS_SIGNAL_TRANSFORM_INTERNAL_BUTTERFLY_REFERENCE_H
#define WYQ_TESTS_SIGNAL_TRANSFORM_INTERNAL_BUTTERFLY_REFERENCE_H

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "support/random.h"

namespace dfttest {

using LD = long double;
using CL = std::complex<long double>;

// e^(sign 2 pi i num/den), the numerator reduced first so large products keep their accuracy.
inline CL root(int64_t num, int64_t den, int sign) {
  const int64_t r = ((num % den) + den) % den;
  const LD t = 2 * 3.141592653589793238462643383279502884L * static_cast<LD>(r) / static_cast<LD>(den);
  return CL(cosl(t), sign * sinl(t));
}

// Element e of an array in layout B: 1 interleaved (re, im), 2 pair-blocked (re a, re b, im a, im b),
// 4 quad-blocked (four real parts, four imaginary parts).
inline size_t reAt(int B, size_t e) { return 2 * B * (e / B) + e % B; }
template <class T>
void putElem(T* p, int B, size_t e, CL v) {
  p[reAt(B, e)] = static_cast<T>(v.real());
  p[reAt(B, e) + B] = static_cast<T>(v.imag());
}
template <class T>
CL getElem(const T* p, int B, size_t e) {
  return CL(p[reAt(B, e)], p[reAt(B, e) + B]);
}

// n values of T at byte offset `shift` from a 64-byte boundary, 64 sentinel bytes on both sides.
template <class T>
class Guarded {
 public:
  Guarded(size_t n, size_t shift) : n_(n), raw_(n * sizeof(T) + 256, kSentinel) {
    uintptr_t a = reinterpret_cast<uintptr_t>(raw_.data()) + 64;
    a = (a + 63) & ~uintptr_t(63);
    p_ = reinterpret_cast<T*>(a + shift);
  }
  T* data() { return p_; }
  const T* data() const { return p_; }
  T& operator[](size_t i) { return p_[i]; }
  size_t size() const { return n_; }
  void fillSentinel() { std::memset(static_cast<void*>(p_), kSentinel, n_ * sizeof(T)); }
  void copyFrom(const T* src) {
    if (n_ != 0) std::memcpy(static_cast<void*>(p_), src, n_ * sizeof(T));
  }
  // Margins unchanged, and (untouched) the body still all sentinel.
  bool marginsIntact() const {
    const unsigned char* b = reinterpret_cast<const unsigned char*>(p_);
    for (int i = 1; i <= 64; ++i)
      if (b[-i] != kSentinel || b[n_ * sizeof(T) + i - 1] != kSentinel) return false;
    return true;
  }
  bool untouched() const {
    const unsigned char* b = reinterpret_cast<const unsigned char*>(p_);
    for (size_t i = 0; i < n_ * sizeof(T); ++i)
      if (b[i] != kSentinel) return false;
    return marginsIntact();
  }
  std::vector<T> vec() const { return std::vector<T>(p_, p_ + n_); }

 private:
  static constexpr unsigned char kSentinel = 0xA7;
  size_t n_;
  std::vector<unsigned char> raw_;
  T* p_ = nullptr;
};

template <class T>
bool sameBits(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

template <class T>
std::vector<T> uniform(size_t n, uint64_t seed) {
  std::vector<T> v(n);
  wyq::test::fillUniform<T>(v.data(), n, seed, T(-1), T(1));
  return v;
}

// Tolerance of one output of an N-point transform whose inputs have magnitude sum `mass`.
template <class T>
LD tolerance(int n, LD mass) {
  return (n + 8) * static_cast<LD>(std::numeric_limits<T>::epsilon()) * (mass + 1e-30L);
}

// Unscaled DFT of x, sign -1 forward, +1 inverse.
inline std::vector<CL> dft(const std::vector<CL>& x, int sign) {
  const int64_t n = static_cast<int64_t>(x.size());
  std::vector<CL> y(n);
  for (int64_t m = 0; m < n; ++m) {
    CL s = 0;
    for (int64_t k = 0; k < n; ++k) s += x[k] * root(k * m, n, sign);
    y[m] = s;
  }
  return y;
}

// Twiddle w_k(j) = e^(-2 pi i j k/(N len)) as the plan stores it (nearest T of each part).
template <class T>
CL storedTwiddle(int n, int len, int j, int k) {
  const CL w = root(static_cast<int64_t>(j) * k, static_cast<int64_t>(n) * len, -1);
  return CL(static_cast<T>(w.real()), static_cast<T>(w.imag()));
}

// The stage twiddle table of a complex plan step of radix n (<= 13) and sub-length len, in the layout the
// butterflies read; the bytes the butterflies never read hold NaN.
//   double: len odd, n - 1 entries per column j from column 0 (column 0 NaN); len even, per column pair
//           n - 1 blocks (re a, re b, im a, im b).
//   float:  len % 4 == 0, per quad n - 1 blocks of 4 real then 4 imaginary parts; len % 4 == 2, per pair
//           n - 1 records (re a, im a, re b, im b); len odd, the slot of column 0 (NaN) and then the pair
//           records of (1, 2), (3, 4), ...
template <class T>
std::vector<T> complexTable(int n, int len) {
  const size_t total = static_cast<size_t>(2) * n * len + 8;
  std::vector<T> t(total, std::numeric_limits<T>::quiet_NaN());
  const bool dbl = sizeof(T) == 8;
  for (int j = 0; j < len; ++j)
    for (int k = 1; k < n; ++k) {
      const CL w = storedTwiddle<T>(n, len, j, k);
      size_t re, im;
      if (dbl && (len & 1)) {
        if (j == 0) continue;
        re = 2 * ((n - 1) * j + k - 1);
        im = re + 1;
      } else if (dbl) {
        re = 4 * ((n - 1) * (j / 2) + k - 1) + j % 2;
        im = re + 2;
      } else if (len % 4 == 0) {
        re = 8 * ((n - 1) * (j / 4) + k - 1) + j % 4;
        im = re + 4;
      } else if (len % 4 == 2) {
        re = 4 * ((n - 1) * (j / 2) + k - 1) + 2 * (j % 2);
        im = re + 1;
      } else {
        if (j == 0) continue;
        re = 2 * (n - 1) + 4 * ((n - 1) * ((j - 1) / 2) + k - 1) + 2 * ((j - 1) % 2);
        im = re + 1;
      }
      t[re] = static_cast<T>(w.real());
      t[im] = static_cast<T>(w.imag());
    }
  return t;
}

// The table of a real plan step: record c of 2 (n - 1) values w(c, k) = e^(-2 pi i c k/(n L)),
// k = 1 .. n - 1; records 0 and above (L - 1)/2, which the butterflies never read, hold NaN.
template <class T>
std::vector<T> realTable(int n, int L) {
  std::vector<T> t(static_cast<size_t>(2) * (n - 1) * L + 8, std::numeric_limits<T>::quiet_NaN());
  for (int c = 1; c <= (L - 1) / 2; ++c)
    for (int k = 1; k < n; ++k) {
      const CL w = storedTwiddle<T>(n, L, c, k);
      t[2 * (n - 1) * c + 2 * (k - 1)] = static_cast<T>(w.real());
      t[2 * (n - 1) * c + 2 * (k - 1) + 1] = static_cast<T>(w.imag());
    }
  return t;
}

// FNV-1a over the bytes of outputs, for the cross-build digests.
struct Digest {
  uint64_t h = 1469598103934665603ull;
  template <class T>
  void add(const T* p, size_t n) {
    const unsigned char* b = reinterpret_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n * sizeof(T); ++i) {
      h ^= b[i];
      h *= 1099511628211ull;
    }
  }
};

}  // namespace dfttest

#endif
