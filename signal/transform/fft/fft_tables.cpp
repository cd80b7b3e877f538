// FFT tables: the static quarter-wave sine tables, the computed base table, the radix-4 twiddle table, the
// recombination tables of the real kinds and the bit-reversal index tables. Every twiddle is a copy of a
// base-table entry (with its sign flipped where the angle's quadrant asks), so factors of different stages
// and of the recombination agree exactly.
#include "signal/math/scalar_math.h"
#include "signal/transform/fft/fft.h"

WYQ_NS_BEGIN
namespace fft {

namespace {

// sin(2 pi k / 1024), evaluated in extended precision at compile time and rounded once.
template <class T, int Size>
struct FixTable {
  T v[Size];
};
template <class T, int Size>
constexpr FixTable<T, Size> makeFix() {
  FixTable<T, Size> t{};
  for (int k = 0; k <= 256; ++k)
    t.v[k] = static_cast<T>(__builtin_sinl(2 * 3.141592653589793238462643383279502884L * k / 1024));
  return t;
}
constexpr FixTable<double, 260> kFix64 = makeFix<double, 260>();
constexpr FixTable<float, 264> kFix32 = makeFix<float, 264>();

inline uint32_t revBits(uint32_t x, int bits) {
  uint32_t r = 0;
  for (int b = 0; b < bits; ++b) r |= ((x >> b) & 1u) << (bits - 1 - b);
  return r;
}

template <class T, class P>
inline T* endAligned(P* last) {
  return reinterpret_cast<T*>(alignUp64(reinterpret_cast<uintptr_t>(last)));
}

// The factors cos(2 pi j / L) and -sin(2 pi j / L), 0 <= j < 3L/4, copied from the base table with its
// entries T[m] = sin(2 pi m / 2^B); h = 2^B / L.
template <class T>
struct Factors {
  const T* t;
  int64_t h, q;  // q = L/4
  T c(int64_t j) const {
    if (j <= q) return t[(q - j) * h];
    if (j <= 2 * q) return -t[(j - q) * h];
    return -t[(3 * q - j) * h];
  }
  T s(int64_t j) const {
    if (j <= q) return -t[j * h];
    if (j <= 2 * q) return -t[(2 * q - j) * h];
    return t[(j - 2 * q) * h];
  }
};

template <class T>
T* baseTable(int order, T* table) {
  const int64_t n = int64_t{1} << order, q = n / 4, e = n / 8;
  const double x = 2 * 3.141592653589793 / static_cast<double>(n);
  for (int64_t k = 0; k <= q; ++k) {
    // Up to pi/4 the sine of the angle, above it the cosine of the complementary angle; a float table
    // takes the angle rounded to float first.
    double a = static_cast<double>(k <= e ? k : q - k) * x;
    if constexpr (sizeof(T) == 4) a = static_cast<double>(static_cast<float>(a));
    table[k] = static_cast<T>(k <= e ? wyqsSinOne(a) : wyqsCosOne(a));
  }
  return endAligned<T>(table + q + 1);
}

template <class T>
T* twiddleL1(int order, const T* base, int baseOrder, T* table) {
  const int64_t n = int64_t{1} << order;
  if (n <= 8) return table;
  T* p = table;
  const bool odd = order & 1;
  auto stage = [&](int64_t len, int step) {
    const Factors<T> f{base, (int64_t{1} << baseOrder) / len, len / 4};
    const int64_t q = len / 4;
    for (int64_t k = 0; k < q; k += step) {
      for (int i = 0; i < step; ++i) *p++ = f.c(k + i);
      for (int i = 0; i < step; ++i) *p++ = f.s(k + i);
      for (int i = 0; i < step; ++i) *p++ = f.c(2 * (k + i));
      for (int i = 0; i < step; ++i) *p++ = f.s(2 * (k + i));
      for (int i = 0; i < step; ++i) *p++ = f.c(3 * (k + i));
      for (int i = 0; i < step; ++i) *p++ = f.s(3 * (k + i));
    }
  };
  if constexpr (sizeof(T) == 8) {
    for (int64_t len = odd ? 32 : 16; len <= n; len *= 4) stage(len, 2);
  } else {
    for (int64_t len = 16; len <= (odd ? n / 2 : n); len *= 4) stage(len, 4);
    if (odd) {
      const Factors<T> f{base, (int64_t{1} << baseOrder) / n, n / 4};
      for (int64_t k = 0; k < n / 2; k += 4) {
        for (int i = 0; i < 4; ++i) *p++ = f.c(k + i);
        for (int i = 0; i < 4; ++i) *p++ = f.s(k + i);
      }
    }
  }
  return endAligned<T>(table + 2 * n);
}

// Records of the pairs k, k + 1 (k odd, 1 .. Q - 1) of the factors a(k), b(k): double (a k, a k+1, b k,
// b k+1), float (a k+1, b k+1, a k, b k).
template <class T, class A, class B>
T* recTable(int order, T* table, A a, B b) {
  const int64_t q = (int64_t{1} << order) / 4;
  T* p = table;
  for (int64_t k = 1; k < q; k += 2) {
    if constexpr (sizeof(T) == 8) {
      *p++ = a(k), *p++ = a(k + 1), *p++ = b(k), *p++ = b(k + 1);
    } else {
      *p++ = a(k + 1), *p++ = b(k + 1), *p++ = a(k), *p++ = b(k);
    }
  }
  return endAligned<T>(p);
}

}  // namespace

const double* const kFixTwiddle64f = kFix64.v;
const float* const kFixTwiddle32f = kFix32.v;

double* initTabTwdBase(int order, double* table) { return baseTable(order, table); }
float* initTabTwdBase(int order, float* table) { return baseTable(order, table); }
double* initTabTwdL1(int order, const double* base, int baseOrder, double* table) {
  return twiddleL1(order, base, baseOrder, table);
}
float* initTabTwdL1(int order, const float* base, int baseOrder, float* table) {
  return twiddleL1(order, base, baseOrder, table);
}

// Forward factors A(k) = 0.5 cos t_k (exact) and B(k) = 0.5 - 0.5 sin t_k (one rounding, in double).
template <class T>
static T* realRec(int order, const T* base, int baseOrder, T* table) {
  const int64_t h = int64_t{1} << (baseOrder - order), q = (int64_t{1} << order) / 4;
  return recTable(
      order, table, [&](int64_t k) { return static_cast<T>(0.5 * static_cast<double>(base[(q - k) * h])); },
      [&](int64_t k) { return static_cast<T>(0.5 - 0.5 * static_cast<double>(base[k * h])); });
}
// Inverse factors cos t_k and -sin t_k.
template <class T>
static T* ccsRec(int order, const T* base, int baseOrder, T* table) {
  const int64_t h = int64_t{1} << (baseOrder - order), q = (int64_t{1} << order) / 4;
  return recTable(
      order, table, [&](int64_t k) { return base[(q - k) * h]; }, [&](int64_t k) { return -base[k * h]; });
}
double* initTabTwdRealRec(int order, const double* base, int baseOrder, double* table) {
  return realRec(order, base, baseOrder, table);
}
float* initTabTwdRealRec(int order, const float* base, int baseOrder, float* table) {
  return realRec(order, base, baseOrder, table);
}
double* initTabTwdCcsRec(int order, const double* base, int baseOrder, double* table) {
  return ccsRec(order, base, baseOrder, table);
}
float* initTabTwdCcsRec(int order, const float* base, int baseOrder, float* table) {
  return ccsRec(order, base, baseOrder, table);
}

int32_t* initTabBitRevNorm(int m, int32_t* table) {
  if (m < 2) return table;
  const uint32_t b = 1u << (m - 2);
  for (uint32_t i = 0; i < b; ++i) table[i] = static_cast<int32_t>(2 * revBits(i, m - 2));
  table[b] = 0;
  return endAligned<int32_t>(table + b + 1);
}

int32_t* initTabBitRev(int m, int32_t* table) {
  if (m < 2) return table;
  const uint32_t b = 1u << (m - 2);
  uint32_t front = 0, back = b - 1;
  for (uint32_t k = 1; k < b; ++k) {
    const uint32_t c = revBits(k, m - 2);
    if (k < c) {
      table[front++] = static_cast<int32_t>(4 * k);
      table[front++] = static_cast<int32_t>(4 * c);
    } else if (k == c) {
      table[back--] = static_cast<int32_t>(4 * k);
    }
  }
  table[front] = 0;  // ends the pairs and stands for k = 0; the self-paired words meet it exactly
  table[b] = 0;
  return endAligned<int32_t>(table + b + 1);
}

int32_t* initTabBitRevLarge(int m, int s, int32_t* table) {
  const uint32_t count = 1u << (m - 2 * s);
  for (uint32_t i = 0; i < count; ++i) table[i] = static_cast<int32_t>(revBits(i, m - 2 * s) << s);
  return initTabBitRev(2 * s, table + count);
}

}  // namespace fft
WYQ_NS_END
