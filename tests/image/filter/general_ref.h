// The reference of the general filter with border, written from the definition: the correlation with the
// caller's kernel at anchor ((kw - 1) / 2, (kh - 1) / 2) over the source extended by the border word, and
// the finishing rules of each tap form. The readable block is the region plus the sides the word names as
// in memory (as far as the kernel reaches); every other position is made from that block by kind.
#ifndef WYQ_TESTS_IMAGE_FILTER_GENERAL_REF_H
#define WYQ_TESTS_IMAGE_FILTER_GENERAL_REF_H

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace filter_ref {

struct Geometry {
  int kw, kh, ax, ay, right, bottom;
  Geometry(int w, int h) : kw(w), kh(h), ax((w - 1) / 2), ay((h - 1) / 2), right(w - 1 - (w - 1) / 2),
                            bottom(h - 1 - (h - 1) / 2) {}
};

// The readable source block of a w x h region: margins on the sides the border word names.
struct Block {
  int left, top, right, bottom;  // margins in pixels
  Block(const Geometry& g, int border) {
    left = (border & 0x40) ? g.ax : 0;
    right = (border & 0x80) ? g.right : 0;
    top = (border & 0x10) ? g.ay : 0;
    bottom = (border & 0x20) ? g.bottom : 0;
  }
};

inline int64_t reflect(int64_t x, int64_t n) {
  if (n == 1) return 0;
  const int64_t p = 2 * n - 2, m = (x < 0 ? -x : x) % p;
  return m < n ? m : p - m;
}

// Index into [0, n) of position x for a kind (-1: the constant).
inline int64_t extendIndex(int kind, int64_t x, int64_t n) {
  if (x >= 0 && x < n) return x;
  if (kind == 1) return x < 0 ? 0 : n - 1;
  if (kind == 3) return reflect(x, n);
  return -1;
}

// The extended source over block coordinates: sample (x, y, c) of the region, x and y relative to the
// region's first pixel.
template <class T>
struct Extended {
  const uint8_t* block;  // block's first pixel
  int64_t stride;        // bytes from one block row to the next (any, not only whole samples)
  int bw, bh, left, top, ch, kind;
  const T* value;
  T at(int64_t x, int64_t y, int c) const {
    const int64_t bx = extendIndex(kind, x + left, bw), by = extendIndex(kind, y + top, bh);
    if (bx < 0 || by < 0) return value[c];
    T v;
    std::memcpy(&v, block + by * stride + (bx * ch + c) * static_cast<int64_t>(sizeof(T)), sizeof(T));
    return v;
  }
};

inline int64_t roundedQuotient(int64_t s, int64_t d, int mode) {
  int64_t q = s / d;
  const int64_t r = s % d;
  if (mode == 0 || r == 0) return q;
  const uint64_t twice = 2 * static_cast<uint64_t>(r < 0 ? -r : r), ad = static_cast<uint64_t>(d < 0 ? -d : d);
  const int64_t away = (s < 0) != (d < 0) ? -1 : 1;
  if (twice > ad) return q + away;
  if (twice == ad && (mode == 2 || (q & 1))) return q + away;
  return q;
}

// A float to an integer type as the signal conversions do with scale factor 0 (finite values).
inline int64_t roundFloat(double v, int mode) {
  double t = std::trunc(v);
  if (mode == 1) {
    t = std::nearbyint(v);  // ties to even (default rounding)
  } else if (mode != 0) {
    if (std::fabs(v - t) >= 0.5) t += v < 0 ? -1 : 1;
  }
  if (t > 1e12) return int64_t{1} << 40;
  if (t < -1e12) return -(int64_t{1} << 40);
  return static_cast<int64_t>(t);
}

// The 32f associations, per layout and tap count: p the products, d the running value.
inline float assoc(int ch, int T, const float* p, float d, bool store) {
  if (ch == 1) switch (T) {
      case 1: return store ? p[0] : p[0] + d;
      case 2: return store ? p[0] + p[1] : (p[0] + d) + p[1];
      case 3: return store ? p[0] + (p[1] + p[2]) : (p[0] + d) + (p[1] + p[2]);
      case 4: { const float a = (p[0] + p[3]) + (p[1] + p[2]); return store ? a : a + d; }
      case 5: { const float a = (p[0] + p[3]) + (p[1] + p[2]); return store ? a + p[4] : (d + p[4]) + a; }
      case 6: { const float a = (((p[0] + p[3]) + (p[1] + p[2])) + p[4]) + p[5]; return store ? a : a + d; }
      case 7: { const float a = (((p[0] + p[3]) + (p[1] + p[2])) + p[4]) + p[5]; return store ? a + p[6] : a + (d + p[6]); }
      default: { const float a = (((p[0] + p[3]) + (p[1] + p[2])) + p[4]) + p[5]; return store ? a + (p[6] + p[7]) : a + (p[6] + (p[7] + d)); }
    }
  if (ch == 3) {
    // d joins p0 first.
    const float a = store ? p[0] : p[0] + d;
    switch (T) {
      case 1: return a;
      case 2: return a + p[1];
      case 3: return a + (p[1] + p[2]);
      case 4: return (a + p[3]) + (p[1] + p[2]);
      case 5: return ((a + p[4]) + p[3]) + (p[1] + p[2]);
      case 6: return (((a + p[3]) + (p[1] + p[2])) + p[4]) + p[5];
      case 7: return ((((a + p[3]) + (p[1] + p[2])) + p[4]) + p[5]) + p[6];
      default: return ((((a + p[3]) + (p[1] + p[2])) + p[4]) + p[5]) + (p[6] + p[7]);
    }
  }
  switch (T) {
    case 1: return store ? p[0] : p[0] + d;
    case 2: return store ? p[0] + p[1] : (p[0] + d) + p[1];
    case 3: return store ? (p[0] + p[1]) + p[2] : ((p[0] + d) + p[1]) + p[2];
    case 4: return store ? (p[0] + p[1]) + (p[2] + p[3]) : ((p[0] + d) + p[1]) + (p[2] + p[3]);
    default: break;
  }
  float a = (p[0] + p[1]) + (p[2] + p[3]);
  if (!store) a = a + d;
  switch (T) {
    case 5: return a + p[4];
    case 6: return a + (p[4] + p[5]);
    case 7: return (a + p[6]) + (p[4] + p[5]);
    default: return ((a + p[7]) + p[6]) + (p[4] + p[5]);
  }
}

// One 32f output: k(r, c) the taps in the caller's order, s(r, c) the window samples.
template <class K, class S>
float value32f(int ch, int kw, int kh, K k, S s) {
  float d = 0;
  float p[8];
  bool first = true;
  const int groups = kw >= 8 ? kw >> 3 : 0, rest = kw >= 8 ? kw & 7 : kw;
  for (int r = 0; r < kh; ++r)
    for (int g = 0; g < groups; ++g) {
      for (int j = 0; j < 8; ++j) p[j] = k(r, 8 * g + j) * s(r, 8 * g + j);
      d = assoc(ch, 8, p, d, first);
      first = false;
    }
  if (rest)
    for (int r = 0; r < kh; ++r) {
      for (int j = 0; j < rest; ++j) p[j] = k(r, 8 * groups + j) * s(r, 8 * groups + j);
      d = assoc(ch, rest, p, d, first && kw < 8);
      first = false;
    }
  return d;
}

// One 64f output from the products p(r, c) (the neighbourhood's product at row r, column c).
template <class P>
double value64f(int kw, int kh, P p) {
  if (kw == 1) {
    double s = p(0, 0);
    for (int r = 1; r < kh; ++r) s = s + p(r, 0);
    return s;
  }
  if (kh == 1) {
    std::vector<double> t(kw);
    for (int k = 0; k < kw; ++k) t[k] = p(0, k);
    auto H = [&] { return (t[0] + t[2]) + t[1]; };
    auto P2 = [&](int k) { return t[2 * k - 1] + t[2 * k]; };
    switch (kw) {
      case 2: return t[0] + t[1];
      case 3: return H();
      case 4: case 8: case 12: {
        double s = (t[0] + t[1]) + (t[2] + t[3]);
        for (int g = 1; g < kw / 4; ++g) s = s + ((t[4 * g] + t[4 * g + 1]) + (t[4 * g + 2] + t[4 * g + 3]));
        return s;
      }
      case 5: return H() + P2(2);
      case 7: return H() + (P2(2) + P2(3));
      case 9: return (H() + (P2(2) + P2(3))) + P2(4);
      case 11: return (H() + (P2(2) + P2(3))) + (P2(4) + P2(5));
      case 13: return ((H() + (P2(2) + P2(3))) + (P2(4) + P2(5))) + P2(6);
      case 15: return ((H() + (P2(2) + P2(3))) + (P2(4) + P2(5))) + (P2(6) + P2(7));
      default: break;
    }
    double s = t[0];
    int k = 1;
    if (kw - 1 >= 8) {
      double w1[2] = {s, 0.0}, w2[2] = {0, 0}, w3[2] = {0, 0}, w4[2] = {0, 0};
      for (int g = 0; g < (kw - 1) / 8; ++g, k += 8)
        for (int l = 0; l < 2; ++l) {
          w1[l] = w1[l] + t[k + l];
          w2[l] = w2[l] + t[k + 2 + l];
          w3[l] = w3[l] + t[k + 4 + l];
          w4[l] = w4[l] + t[k + 6 + l];
        }
      const double v0 = (w1[0] + w2[0]) + (w3[0] + w4[0]), v1 = (w1[1] + w2[1]) + (w3[1] + w4[1]);
      s = v0 + v1;
    }
    for (; k < kw; ++k) s = s + t[k];
    return s;
  }
  // Bands: a left band from p(0, 0) in raster order, a right band continuing row by row.
  int left = kw, right = 0;
  const int q = kw / 4, m = kw % 4;
  if (kw >= 7 && m == 1) left = 4 * (q - 1), right = 5;
  if (kw >= 7 && m == 2) left = 4 * (q - 1), right = 6;
  if (kw >= 7 && m == 3) left = 4 * q, right = 3;
  double s;
  bool started = false;
  if (kw == 3 && kh == 3) s = 0.0, started = true;
  else s = p(0, 0);
  for (int r = 0; r < kh; ++r)
    for (int c = 0; c < left; ++c) {
      if (!started && r == 0 && c == 0) continue;
      s = s + p(r, c);
    }
  for (int r = 0; r < kh && right; ++r) {
    if (right == 5) {
      for (int c = kw - 5; c < kw; ++c) s = s + p(r, c);
    } else {
      for (int c = kw - right; c < kw; c += 3) s = ((s + p(r, c)) + p(r, c + 2)) + p(r, c + 1);
    }
  }
  return s;
}

}  // namespace filter_ref

#endif
