// References of the single-precision image sums, written element by element from the groupings: each
// element is sent to the partial sum its position names, partial sums take their elements in row order.
#ifndef WYQ_TESTS_IMAGE_STATS_SUM_REF_H
#define WYQ_TESTS_IMAGE_STATS_SUM_REF_H

#include <cstdint>
#include <cstring>
#include <vector>

namespace wyq::test::sums {

inline float f32(const uint8_t* row, size_t i) {
  float v;
  std::memcpy(&v, row + 4 * i, 4);
  return v;
}

// Fast one-channel partial of column k in a row of w: blocks of 16 from the row start, then 8, 4, 2, 1.
inline int fastLaneC1(size_t k, size_t w) {
  const size_t base = w / 16 * 16;
  if (k < base) return static_cast<int>(k % 16);
  size_t o = k - base, r = w - base;
  if (r >= 8) {
    if (o < 8) return static_cast<int>(o);
    o -= 8, r -= 8;
  }
  if (r >= 4) {
    if (o < 4) return static_cast<int>(8 + o);
    o -= 4, r -= 4;
  }
  if (r >= 2) {
    if (o < 2) return static_cast<int>(12 + o);
  }
  return 8;
}

// Fast sums: P elements a pixel (1, 3, 4), the first n channels reported.
inline void fastSum(const std::vector<const uint8_t*>& rows, size_t w, int P, int n, double* out) {
  long double total[4] = {};
  for (const uint8_t* row : rows) {
    if (P == 1) {
      float r[16] = {};
      for (size_t k = 0; k < w; ++k) r[fastLaneC1(k, w)] += f32(row, k);
      float t[4];
      for (int i = 0; i < 4; ++i) t[i] = (r[i] + r[i + 4]) + (r[i + 8] + r[i + 12]);
      const float e = t[0] + t[2], o = t[1] + t[3];
      total[0] = (total[0] + e) + o;
    } else if (P == 3) {
      float r[12] = {};
      const size_t whole = w / 4 * 12;
      for (size_t j = 0; j < 3 * w; ++j) r[j < whole ? j % 12 : j - whole] += f32(row, j);
      const float c0 = (r[3] + r[9]) + (r[6] + r[0]), c1 = (r[7] + r[1]) + (r[10] + r[4]),
                  c2 = (r[11] + r[5]) + (r[2] + r[8]);
      total[0] += c0, total[1] += c1, total[2] += c2;
    } else {
      float a[2][4] = {};
      for (size_t p = 0; p < w; ++p)
        for (int c = 0; c < 4; ++c) a[p % 2][c] += f32(row, 4 * p + c);
      for (int c = 0; c < 4; ++c) {
        const float s = a[0][c] + a[1][c];
        total[c] += s;
      }
    }
  }
  for (int c = 0; c < n; ++c) out[c] = static_cast<double>(total[c]);
}

// Accurate sums, every addition in double. C1: E and O carried; groups of 16 in d[8] and o[2].
// Multi-channel: f0, f1 (pairs within groups of g pixels), S for the rest of each row.
inline void accurateSum(const std::vector<const uint8_t*>& rows, size_t w, int P, int n, double* out) {
  if (P == 1) {
    double e = 0, o = 0;
    const size_t g16 = w / 2 / 8 * 16;
    for (const uint8_t* row : rows) {
      if (g16) {
        double d[8] = {e, 0, 0, 0, 0, 0, 0, 0}, od[2] = {o, 0};
        for (size_t k = 0; k < g16; ++k) {
          const size_t m = k % 16;
          if (m % 2 == 0) d[m / 2] += f32(row, k);
          else od[(m / 2) % 2] += f32(row, k);
        }
        e = ((d[0] + d[2]) + (d[4] + d[6])) + ((d[1] + d[3]) + (d[5] + d[7]));
        o = od[0] + od[1];
      }
      size_t k = g16;
      for (; k + 1 < w; k += 2) e += f32(row, k), o += f32(row, k + 1);
      if (k < w) e += f32(row, k);
    }
    out[0] = o + e;
    return;
  }
  const size_t g = P == 4 && n == 4 ? 2 : 8;
  double f[2][4] = {}, s[4] = {};
  for (const uint8_t* row : rows)
    for (size_t p = 0; p < w; ++p)
      for (int c = 0; c < n; ++c) {
        const double v = f32(row, P * p + c);
        if (p < w / g * g) f[p % 2][c] += v;
        else s[c] += v;
      }
  for (int c = 0; c < n; ++c) out[c] = s[c] + (f[0][c] + f[1][c]);
}

}  // namespace wyq::test::sums

#endif
