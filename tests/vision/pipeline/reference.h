// Reference models of the filter pipelines, written from their definitions: the extended row of a border
// word, the window of each output and its place (edge, or inner output i of count), and the arithmetic of
// every row and column type in its stated order. Plain scalar code; rounding by nearbyint in the default
// mode, so it shares nothing with the library's rounding.
#ifndef WYQ_TESTS_VISION_PIPELINE_REFERENCE_H
#define WYQ_TESTS_VISION_PIPELINE_REFERENCE_H

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <vector>

namespace wyq::test::pipe {

// Where extended-row pixel p (of a row of w pixels, kernel n, anchor a) comes from: a pixel position in
// memory relative to the row start (inside the row or beside it), or the border constant.
struct Cell {
  bool constant;
  long pos;
};

inline Cell extCell(long p, long w, long n, long a, uint32_t border) {
  if (p >= 0 && p < w) return {false, p};
  const long L = a, R = n - 1 - a;
  const bool inL = border & 0x40, inR = border & 0x80, left = p < 0;
  uint32_t kind = border & 15;
  if (w == 1 && kind != 6 && !inL && !inR) kind = 1;
  if (left ? inL : inR) return {false, p};
  if (kind == 6) return {true, 0};
  if (kind == 1) return {false, left ? 0 : w - 1};
  // Mirror: one reflection about the near edge; with the far side in memory a landing among its declared
  // cells reads them.
  if (left ? inR : inL) {
    const long q = left ? -p : 2 * (w - 1) - p;
    if (q >= 0 && q < w) return {false, q};
    if (left && q >= w && q < w + R) return {false, q};
    if (!left && q < 0 && q >= -L) return {false, q};
  }
  // Otherwise reflect back and forth until inside the row (a one-pixel row gives its pixel).
  long q = p;
  if (w == 1) return {false, 0};
  while (q < 0 || q >= w) q = q < 0 ? -q : 2 * (w - 1) - q;
  return {false, q};
}

// The place of output x.
struct Where {
  bool inner;
  long i, count;
};
inline Where placeOf(long x, long w, long n, long a) {
  const long count = w >= n ? w - n + 1 : 0;
  if (count > 0 && x >= a && x < a + count) return {true, x - a, count};
  return {false, 0, count};
}

inline float rne(float q) { return std::nearbyint(q); }
inline int clampInt(long long v, long lo, long hi) { return static_cast<int>(v < lo ? lo : v > hi ? hi : v); }
inline int to16s(float q) {
  q = q < -32768.0f ? -32768.0f : q > 32767.0f ? 32767.0f : q;
  return static_cast<int>(rne(q));
}
inline float recipOf(int d) { return 1.0f / static_cast<float>(d); }

// q rounded to an integer in the rounding mode `mode` (fesetround's values) by floor, ceil and trunc, which
// do not depend on the environment; to nearest with ties to even.
inline double roundInMode(double q, int mode) {
  const double f = std::floor(q);
  switch (mode) {
    case FE_TOWARDZERO: return std::trunc(q);
    case FE_UPWARD: return std::ceil(q);
    case FE_DOWNWARD: return f;
    default: {
      const double d = q - f;
      return d > 0.5 || (d == 0.5 && std::fmod(f, 2.0) != 0.0) ? f + 1.0 : f;
    }
  }
}
// The largest |v| of 16-bit values under which every window sum of the taps k is exact in single precision
// at any power-of-two scale: sum |k_j| |v| < 2^24, so every product and partial sum, scaled by 2^-s, is a
// multiple of 2^-s below 2^24 of them, whatever the order of the additions.
inline long exactBound(const int16_t* k, int n) {
  long long sumAbs = 0;
  for (int j = 0; j < n; ++j) sumAbs += k[j] < 0 ? -static_cast<long long>(k[j]) : k[j];
  const long long b = sumAbs > 0 ? ((1LL << 24) - 1) / sumAbs : 32768;
  return static_cast<long>(b < 32768 ? b : 32768);
}
// S / divisor (divisor +-2^s, so exact in double precision) rounded in `mode` and saturated to [lo, hi].
inline int exactRounded(long long S, int divisor, int mode, long lo, long hi) {
  const double q = roundInMode(static_cast<double>(S) / divisor, mode);
  return static_cast<int>(q < lo ? lo : q > hi ? hi : q);
}

// ---- rows: one output of one channel from its window v[0 .. n-1] ----------------------------------------

inline int16_t row8u16s(const std::vector<long long>& v, const int16_t* k, int n, int divisor) {
  long long S = 0;
  for (int j = 0; j < n; ++j) S += k[j] * v[j];
  return static_cast<int16_t>(to16s(static_cast<float>(S) * recipOf(divisor)));
}

inline int16_t row16sC1(const std::vector<long long>& v, const int16_t* k, int n, int divisor, Where at) {
  const float r = recipOf(divisor);
  std::vector<float> f(n);
  for (int j = 0; j < n; ++j) f[j] = static_cast<float>(k[j]) * r;
  auto sv = [&](int j) { return static_cast<float>(v[j]); };
  auto p = [&](int j) { return static_cast<float>(static_cast<long long>(k[j]) * v[j]); };
  if (n == 3 || n == 5) {
    long sumAbs = 0;
    for (int j = 0; j < n; ++j) sumAbs += k[j] < 0 ? -k[j] : k[j];
    if (!at.inner) {
      float T = p(0);
      for (int j = 1; j < n; ++j) T = T + p(j);
      return static_cast<int16_t>(to16s(T * r));
    }
    if (sumAbs < 65535) {
      long long S = 0;
      for (int j = 0; j < n; ++j) S += k[j] * v[j];
      return static_cast<int16_t>(to16s(static_cast<float>(S) * r));
    }
    const long blocks = at.count >= 8 ? (at.count - 4) / 4 : 0;  // groups of four while eight remain
    const bool block = at.i < 4 * blocks;
    float q;
    if (n == 3) {
      const bool sym = k[0] == k[2];
      if (block && sym) q = (sv(0) + sv(2)) * f[0] + sv(1) * f[1];
      else if (block) q = (sv(0) * f[0] + sv(2) * f[2]) + sv(1) * f[1];
      else q = (sv(0) * f[0] + sv(1) * f[1]) + sv(2) * (sym ? f[0] : f[2]);
    } else {
      const bool sym = k[0] == k[4] && k[1] == k[3];
      if (block && sym) q = (sv(0) + sv(4)) * f[4] + ((sv(1) + sv(3)) * f[3] + sv(2) * f[2]);
      else if (block) q = ((sv(0) * f[0] + sv(3) * f[3]) + sv(4) * f[4]) + (sv(1) * f[1] + sv(2) * f[2]);
      else q = (sv(3) * f[3] + sv(2) * f[2]) + ((sv(0) * f[0] + sv(1) * f[1]) + sv(4) * f[4]);
    }
    return static_cast<int16_t>(to16s(q));
  }
  bool integer = true;
  for (int j = 0; j < n; ++j) integer = integer && k[j] != -32768;
  if (!at.inner || at.count <= 16) {  // rows of fewer than n + 16 pixels: the edge rule throughout
    float A = 0, B = 0;
    for (int i = 0; i < n / 2; ++i) {
      A = A + sv(2 * i) * f[2 * i];
      B = B + sv(2 * i + 1) * f[2 * i + 1];
    }
    float q = A + B;
    if (n % 2) q = q + sv(n - 1) * f[n - 1];
    return static_cast<int16_t>(to16s(q));
  }
  if (integer) {
    const long blocks = (at.count - 8) / 8;  // blocks of eight while sixteen remain
    float acc = 0;
    int j = 0;
    if (at.i < 8 * blocks)
      for (; j + 4 <= n; j += 4) {
        long long P = 0;
        for (int m = j; m < j + 4; ++m) P += k[m] * v[m];
        acc = acc + static_cast<float>(P);
      }
    for (; j < n; ++j) acc = acc + p(j);
    return static_cast<int16_t>(to16s(acc * r));
  }
  float acc = 0;
  int j = 0;
  for (; j + 3 <= n; j += 3) acc = (acc + sv(j) * f[j]) + (sv(j + 1) * f[j + 1] + sv(j + 2) * f[j + 2]);
  for (; j < n; ++j) acc = acc + sv(j) * f[j];
  return static_cast<int16_t>(to16s(acc));
}

inline int16_t row16sC3(const std::vector<long long>& v, const int16_t* k, int n, int divisor, Where at) {
  const float r = recipOf(divisor);
  const bool block = at.inner && at.i < 4 * ((at.count - 1) / 4);
  if (block) {
    float T = static_cast<float>(v[0]) * (static_cast<float>(k[0]) * r);
    for (int j = 1; j < n; ++j) T = T + static_cast<float>(v[j]) * (static_cast<float>(k[j]) * r);
    return static_cast<int16_t>(to16s(T));
  }
  float U = static_cast<float>(k[0] * v[0]);
  for (int j = 1; j < n; ++j) U = U + static_cast<float>(k[j] * v[j]);
  return static_cast<int16_t>(to16s(U * r));
}

inline int lowR14(int divisor) { return static_cast<int>(16384.0f / static_cast<float>(divisor)); }
inline int16_t lowOf(long long S, int divisor) {
  const int s16 = static_cast<int16_t>(static_cast<uint16_t>(S & 0xFFFF));
  const long long p = static_cast<long long>(s16) * lowR14(divisor);
  return static_cast<int16_t>(clampInt(p >> 14, -32768, 32767));
}
inline int16_t rowLow(const std::vector<long long>& v, const int16_t* k, int n, int divisor) {
  long long S = 0;
  for (int j = 0; j < n; ++j) S += k[j] * v[j];
  return lowOf(S, divisor);
}

inline uint16_t row16u(const std::vector<long long>& v, const uint16_t* k, int n, int divisor, int ch) {
  auto p = [&](int j) { return static_cast<float>(v[j]) * static_cast<float>(k[j]); };
  const int B = ch == 1 ? 8 : 4;
  const bool blocked = n != 3 && n != 5 && n >= B;
  float S;
  int j;
  if (blocked) {
    float P[8] = {};
    for (j = 0; j + B <= n; j += B)
      for (int i = 0; i < B; ++i) P[i] = P[i] + p(j + i);
    if (B == 8) {
      const float Q0 = P[0] + P[4], Q1 = P[1] + P[5], Q2 = P[2] + P[6], Q3 = P[3] + P[7];
      S = (Q0 + Q2) + (Q1 + Q3);
    } else {
      S = (P[0] + P[2]) + (P[1] + P[3]);
    }
  } else {
    S = p(0);
    j = 1;
  }
  for (; j < n; ++j) S = S + p(j);
  float q = S * recipOf(divisor);
  q = q < 0 ? 0 : q > 65535.0f ? 65535.0f : q;
  return static_cast<uint16_t>(q);
}

inline float row32fC1(const std::vector<float>& v, const float* k, int n) {
  if (n == 5 && k[0] == k[4] && k[1] == k[3]) return (k[2] * v[2] + k[0] * (v[0] + v[4])) + k[1] * (v[1] + v[3]);
  float s = k[0] * v[0];
  for (int j = 1; j < n; ++j) s = s + k[j] * v[j];
  return s;
}
inline float row32fC3(const std::vector<float>& v, const float* k, int n, int a, Where at) {
  std::vector<float> t(n);
  for (int j = 0; j < n; ++j) t[j] = k[j] * v[j];
  if (n == 3) {
    if (!at.inner) return (t[0] + t[1]) + t[2];
    const long blocks = at.count == 4 ? 1 : at.count >= 5 ? (at.count - 1) / 4 : 0;
    return at.i < 4 * blocks ? (t[0] + t[1]) + t[2] : (t[2] + t[1]) + t[0];
  }
  float s = t[0];
  if (n == 5) {
    for (int j = 1; j < 5; ++j) s = s + t[j];
    return s;
  }
  bool block = false;
  if (at.inner) {
    // The row as if its destination started on a 16-byte boundary: singles up to the first pixel whose
    // index is a multiple of 4, blocks of four while more than four remain, singles after them.
    long x = a, i = 0;
    while (i < at.count && x % 4 != 0) ++x, ++i;
    const long head = i, rest = at.count - head, blocks = rest > 4 ? (rest - 1) / 4 : 0;
    block = at.i >= head && at.i < head + 4 * blocks;
  }
  if (block) {
    for (int j = 1; j < n; ++j) s = s + t[j];
    return s;
  }
  float even = 0.0f, odd = 0.0f;
  for (int m = 0; m < n / 2; ++m) even = even + t[2 * m], odd = odd + t[2 * m + 1];
  s = even + odd;
  if (n % 2) s = s + t[n - 1];
  return s;
}

// ---- columns: one output from x_j = source row y + j at the column ---------------------------------------

inline int col16s(const std::vector<long long>& x, const int16_t* k, int n, int divisor, long y, int lo, int hi) {
  const float r = recipOf(divisor);
  auto w = [&](int j) { return static_cast<float>(k[j]) * r; };
  auto t = [&](int j) { return w(j) * static_cast<float>(x[j]); };
  float s;
  if (n == 3)
    s = (y > 0 && k[0] == k[2]) ? w(1) * static_cast<float>(x[1]) + w(2) * static_cast<float>(x[0] + x[2])
                                : (t(0) + t(1)) + t(2);
  else if (n == 5)
    s = (t(2) + t(3)) + (t(4) + (t(0) + t(1)));
  else {
    s = t(0);
    for (int j = 1; j < n; ++j) s = s + t(j);
  }
  return clampInt(to16s(s), lo, hi);
}
inline uint16_t col16u(const std::vector<long long>& x, const uint16_t* k, int n, int divisor) {
  unsigned long long S = 0;
  for (int j = 0; j < n; ++j) S += static_cast<unsigned long long>(k[j]) * static_cast<unsigned long long>(x[j]);
  float q = static_cast<float>(S) * recipOf(divisor);
  q = q < 0 ? 0 : q > 65535.0f ? 65535.0f : q;
  return static_cast<uint16_t>(q);
}
inline float col32f(const std::vector<float>& r, const float* k, int n, long x, long width) {
  if (n == 3)
    return k[0] == k[2] ? r[1] * k[1] + (r[0] + r[2]) * k[0] : (r[0] * k[0] + r[1] * k[1]) + r[2] * k[2];
  if (n == 5) {
    const bool group = x < width / 4 * 4;
    if (k[0] == k[4] && k[1] == k[3])
      return group ? (r[1] + r[3]) * k[1] + (r[2] * k[2] + (r[0] + r[4]) * k[0])
                   : (r[2] * k[2] + (r[1] + r[3]) * k[1]) + (r[0] + r[4]) * k[0];
    return group ? (r[2] * k[2] + r[3] * k[3]) + (r[4] * k[4] + (r[0] * k[0] + r[1] * k[1]))
                 : (((r[0] * k[0] + r[1] * k[1]) + r[2] * k[2]) + r[3] * k[3]) + r[4] * k[4];
  }
  if (x < width / 8 * 8) {
    float s = r[0] * k[0];
    for (int j = 1; j < n; ++j) s = s + r[j] * k[j];
    return s;
  }
  float even = 0, odd = 0;
  for (int m = 0; m < n / 2; ++m) even = even + r[2 * m] * k[2 * m], odd = odd + r[2 * m + 1] * k[2 * m + 1];
  float s = even + odd;
  if (n % 2) s = s + r[n - 1] * k[n - 1];
  return s;
}

}  // namespace wyq::test::pipe

#endif
