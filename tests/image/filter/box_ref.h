// The definition of the bordered window families, written from it: exact sums over the source extended by
// the border word (the readable block widened by the sides whose bit is set, then replicate, mirror about
// the block's edge back and forth, or constant, each axis on its own), and the 32f one-channel running
// sums in their double-precision order.
#ifndef WYQ_TESTS_IMAGE_FILTER_BOX_REF_H
#define WYQ_TESTS_IMAGE_FILTER_BOX_REF_H

#include <cmath>
#include <cstdint>
#include <vector>

namespace box_ref {

// The index of the readable line that extended position e takes, or -1000000 for the constant.
inline long mapLine(long e, long lo, long hi, int kind) {
  if (e >= lo && e < hi) return e;
  if (kind == 6) return -1000000;
  if (kind == 1) return e < lo ? lo : hi - 1;
  const long n = hi - lo;
  if (n == 1) return lo;
  long j = e - lo, p = 2 * (n - 1);
  long r = ((j % p) + p) % p;
  return lo + (r < n ? r : p - r);
}

// An image with a margin of readable pixels around the region: region pixel (x, y) at data[(y + m) *
// stride + (x + m) * ch].
template <class T>
struct Framed {
  int w, h, ch, m;
  std::vector<T> data;
  Framed(int w_, int h_, int ch_, int m_) : w(w_), h(h_), ch(ch_), m(m_), data(size_t(w_ + 2 * m_) * (h_ + 2 * m_) * ch_) {}
  int stride() const { return (w + 2 * m) * ch; }
  T& at(int x, int y, int c) { return data[size_t(y + m) * stride() + size_t(x + m) * ch + c]; }
  const T& at(int x, int y, int c) const { return data[size_t(y + m) * stride() + size_t(x + m) * ch + c]; }
};

// Window sums over the extended source: out[(y * w + x) * nf + c], as long double (exact for integers).
template <class T>
std::vector<long double> windowSums(const Framed<T>& s, int mw, int mh, unsigned border, const T* value, int nf) {
  const int ax = (mw - 1) / 2, ay = (mh - 1) / 2, bx = mw - 1 - ax, by = mh - 1 - ay;
  const int kind = border & 0xF;
  const long top = border & 0x10 ? -ay : 0, bottom = border & 0x20 ? s.h + by : s.h;
  const long left = border & 0x40 ? -ax : 0, right = border & 0x80 ? s.w + bx : s.w;
  std::vector<long double> out(size_t(s.w) * s.h * nf);
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x)
      for (int c = 0; c < nf; ++c) {
        long double S = 0;
        for (int j = -ay; j <= by; ++j)
          for (int i = -ax; i <= bx; ++i) {
            const long r = mapLine(y + j, top, bottom, kind), q = mapLine(x + i, left, right, kind);
            S += (r == -1000000 || q == -1000000) ? static_cast<long double>(value[c])
                                                  : static_cast<long double>(s.at(int(q), int(r), c));
          }
        out[(size_t(y) * s.w + x) * nf + c] = S;
      }
  return out;
}

// The one-channel 32f running sums in their defined double-precision order, over the same extended
// source: a column's sum adds its mh pixels top to bottom for the first output row and then steps by
// (entering - leaving), each converted to double, formed again from its members top to bottom where the
// leaving pixel is not finite; along the row the first window adds the column sums left to right, then
// steps by (entering - leaving) the same way. out[y * w + x], before the final conversion.
inline std::vector<double> runningSums32f(const Framed<float>& s, int mw, int mh, unsigned border, float value) {
  const int ax = (mw - 1) / 2, ay = (mh - 1) / 2, bx = mw - 1 - ax, by = mh - 1 - ay;
  const int kind = border & 0xF;
  const long top = border & 0x10 ? -ay : 0, bottom = border & 0x20 ? s.h + by : s.h;
  const long left = border & 0x40 ? -ax : 0, right = border & 0x80 ? s.w + bx : s.w;
  auto px = [&](int x, int y) -> double {
    const long r = mapLine(y, top, bottom, kind), q = mapLine(x, left, right, kind);
    return (r == -1000000 || q == -1000000) ? static_cast<double>(value) : static_cast<double>(s.at(int(q), int(r), 0));
  };
  const int cols = s.w + mw - 1;
  auto column = [&](int c, int y) {
    double v = px(c - ax, y - ay);
    for (int j = 1; j < mh; ++j) v += px(c - ax, y - ay + j);
    return v;
  };
  std::vector<double> cs(cols), out(size_t(s.w) * s.h);
  for (int y = 0; y < s.h; ++y) {
    for (int c = 0; c < cols; ++c) {
      if (y == 0) {
        cs[c] = column(c, 0);
        continue;
      }
      const double leave = px(c - ax, y - 1 - ay);
      cs[c] = std::isfinite(leave) ? cs[c] + (px(c - ax, y + by) - leave) : column(c, y);
    }
    double v = cs[0];
    for (int i = 1; i < mw; ++i) v += cs[i];
    for (int x = 0;; ++x) {
      out[size_t(y) * s.w + x] = v;
      if (x + 1 == s.w) break;
      if (std::isfinite(cs[x])) {
        v += cs[x + mw] - cs[x];
      } else {
        v = cs[x + 1];
        for (int i = 2; i <= mw; ++i) v += cs[x + i];
      }
    }
  }
  return out;
}

}  // namespace box_ref

#endif
