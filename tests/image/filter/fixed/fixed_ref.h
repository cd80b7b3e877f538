// The fixed kernels and the extended source, written from their definitions: the correlation of each
// operator's integer kernel (rows top to bottom, columns left to right) with the source extended by the
// border word, in 64-bit integers. A side whose bit is set is read from memory; outside the block so
// known, replicate takes the nearest known pixel, mirror reflects about the known block's edge without
// repeating it (back and forth for a block narrower than the reach), constant takes the value; each axis
// on its own.
#ifndef WYQ_TESTS_IMAGE_FILTER_FIXED_FIXED_REF_H
#define WYQ_TESTS_IMAGE_FILTER_FIXED_FIXED_REF_H

#include <cstdint>
#include <vector>

#include "../box_ref.h"

namespace fixed_ref {

using box_ref::Framed;

// An n x n kernel, n = 3 or 5, k[i][j] with i the row offset + r and j the column offset + r.
struct Kernel {
  int n;
  std::vector<long long> k;
  long long at(int i, int j) const { return k[size_t(i) * n + j]; }
};

inline Kernel outer(const std::vector<long long>& down, const std::vector<long long>& across) {
  Kernel K{int(down.size()), {}};
  for (long long a : down)
    for (long long b : across) K.k.push_back(a * b);
  return K;
}

inline Kernel laplace3() { return Kernel{3, {-1, -1, -1, -1, 8, -1, -1, -1, -1}}; }
inline Kernel laplace5() {
  return Kernel{5, {-1, -3, -4, -3, -1, -3, 0, 6, 0, -3, -4, 6, 20, 6, -4, -3, 0, 6, 0, -3, -1, -3, -4, -3, -1}};
}
inline Kernel hipass5() {
  Kernel K{5, std::vector<long long>(25, -1)};
  K.k[12] = 24;
  return K;
}
inline Kernel sharpenTimes8() {  // 8 x the sharpen kernel: 16 at the centre, -1 around
  return Kernel{3, {-1, -1, -1, -1, 16, -1, -1, -1, -1}};
}

// The extended pixel (x, y), channel c, of a region in a framed image under a border word.
template <class T>
long double extended(const Framed<T>& s, int x, int y, int c, int r, unsigned border, const T* value) {
  const int kind = border & 0xF;
  const long top = border & 0x10 ? -r : 0, bottom = border & 0x20 ? s.h + r : s.h;
  const long left = border & 0x40 ? -r : 0, right = border & 0x80 ? s.w + r : s.w;
  const long ry = box_ref::mapLine(y, top, bottom, kind), rx = box_ref::mapLine(x, left, right, kind);
  if (ry == -1000000 || rx == -1000000) return static_cast<long double>(value[c]);
  return static_cast<long double>(s.at(int(rx), int(ry), c));
}

// The correlation at every pixel and channel (nf of ch): out[(y * w + x) * nf + c].
template <class T>
std::vector<long double> correlate(const Framed<T>& s, const Kernel& K, unsigned border, const T* value, int nf) {
  const int r = K.n / 2;
  std::vector<long double> out(size_t(s.w) * s.h * nf);
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x)
      for (int c = 0; c < nf; ++c) {
        long double S = 0;
        for (int i = 0; i < K.n; ++i)
          for (int j = 0; j < K.n; ++j)
            if (K.at(i, j)) S += K.at(i, j) * extended(s, x + j - r, y + i - r, c, r, border, value);
        out[(size_t(y) * s.w + x) * nf + c] = S;
      }
  return out;
}

inline long long saturate(long double v, long long lo, long long hi) {
  const long long i = static_cast<long long>(v);
  return i < lo ? lo : i > hi ? hi : i;
}

}  // namespace fixed_ref

#endif
