// Bit-reversal permutations of N = 2^m elements of 4, 8 or 16 bytes, moved whole (their content is not
// interpreted, so any bit pattern survives).
//
// Block kernels (radix-4 table): element a N/4 + 4j + t (quarter a, block j, position t) goes to
// rev2(t) N/4 + 4 rev(j) + rev2(a), so the 4 x 4 array of block j in the four quarters lands in block
// rev(j), transposed with both indices 2-bit reversed. Pair kernels (pair table): index t N/2 + 2k + l goes
// to l N/2 + 2 rev(k) + t, eight elements per listed pair, four per self-paired k.
#include <string.h>

#include "signal/transform/fft/fft.h"

WYQ_NS_BEGIN
namespace fft {

namespace {

template <int Bytes>
struct Elem {
  unsigned char b[Bytes];
};

constexpr int kRev2[4] = {0, 2, 1, 3};

// The 4 x 4 block array j of an array of n elements.
template <class E>
inline void loadBlock(const E* p, int64_t n, int64_t j, E (&x)[4][4]) {
  for (int a = 0; a < 4; ++a) memcpy(x[a], p + a * (n / 4) + 4 * j, sizeof(x[a]));
}
// Writes block array x transposed with both indices reversed into block j.
template <class E>
inline void storeBlockT(E* p, int64_t n, int64_t j, const E (&x)[4][4]) {
  for (int a = 0; a < 4; ++a) {
    E row[4];
    for (int t = 0; t < 4; ++t) row[t] = x[kRev2[t]][kRev2[a]];
    memcpy(p + a * (n / 4) + 4 * j, row, sizeof(row));
  }
}

}  // namespace

template <int Bytes>
void bitRev1(void* data, int32_t n, const int32_t* table) {
  using E = Elem<Bytes>;
  E* p = static_cast<E*>(data);
  if (n == 8) {
    E t = p[1];
    p[1] = p[4], p[4] = t;
    t = p[3];
    p[3] = p[6], p[6] = t;
    return;
  }
  for (int64_t j = n / 16 - 1; j >= 0; --j) {
    const int64_t jr = table[j] / 8;
    if (jr < j) continue;
    E x[4][4], y[4][4];
    loadBlock(p, n, j, x);
    if (jr == j) {
      storeBlockT(p, n, j, x);
    } else {
      loadBlock(p, n, jr, y);
      storeBlockT(p, n, jr, x);
      storeBlockT(p, n, j, y);
    }
  }
}

template <int Bytes>
void bitRev2(const void* src, void* dst, int32_t n, const int32_t* table) {
  using E = Elem<Bytes>;
  const E* s = static_cast<const E*>(src);
  E* d = static_cast<E*>(dst);
  if (n == 8) {
    static constexpr int kFrom[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    for (int i = 0; i < 8; ++i) d[i] = s[kFrom[i]];
    return;
  }
  // Small arrays read the source blocks in order; large ones write the destination blocks in order
  // (the permutation is an involution, so the table gives the partner either way).
  for (int64_t j = 0; j < n / 16; ++j) {
    E x[4][4];
    const int64_t jr = table[j] / 8;
    loadBlock(s, n, jr, x);
    storeBlockT(d, n, j, x);
  }
}

template <int Bytes>
void bitRev1Blk(void* data, int32_t n, const int32_t* table) {
  using E = Elem<Bytes>;
  if (n < 4) return;
  E* p = static_cast<E*>(data);
  const int64_t h = n / 2;
  const int32_t* w = table;
  for (; *w != 0; w += 2) {
    const int64_t k = w[0] / 4, c = w[1] / 4;
    const E a0 = p[2 * k], a1 = p[2 * k + 1], a2 = p[h + 2 * k], a3 = p[h + 2 * k + 1];
    const E b0 = p[2 * c], b1 = p[2 * c + 1], b2 = p[h + 2 * c], b3 = p[h + 2 * c + 1];
    p[2 * k] = b0, p[2 * k + 1] = b2, p[h + 2 * k] = b1, p[h + 2 * k + 1] = b3;
    p[2 * c] = a0, p[2 * c + 1] = a2, p[h + 2 * c] = a1, p[h + 2 * c + 1] = a3;
  }
  // The word 0 that ended the pairs stands for k = 0; the self-paired words follow up to the final 0.
  do {
    const int64_t k = *w / 4;
    const E t = p[2 * k + 1];
    p[2 * k + 1] = p[h + 2 * k], p[h + 2 * k] = t;
    ++w;
  } while (*w != 0);
}

template <int Bytes>
void bitRev2Blk(const void* src, void* dst, int32_t n, const int32_t* table) {
  using E = Elem<Bytes>;
  const E* s = static_cast<const E*>(src);
  E* d = static_cast<E*>(dst);
  if (n < 8) {
    d[0] = s[0];
    if (n == 4) d[1] = s[2], d[2] = s[1];
    d[n - 1] = s[n - 1];
    return;
  }
  const int64_t h = n / 2;
  const int32_t* w = table;
  for (; *w != 0; w += 2) {
    const int64_t k = w[0] / 4, c = w[1] / 4;
    d[2 * k] = s[2 * c], d[2 * k + 1] = s[h + 2 * c], d[h + 2 * k] = s[2 * c + 1], d[h + 2 * k + 1] = s[h + 2 * c + 1];
    d[2 * c] = s[2 * k], d[2 * c + 1] = s[h + 2 * k], d[h + 2 * c] = s[2 * k + 1], d[h + 2 * c + 1] = s[h + 2 * k + 1];
  }
  do {
    const int64_t k = *w / 4;
    d[2 * k] = s[2 * k], d[2 * k + 1] = s[h + 2 * k], d[h + 2 * k] = s[2 * k + 1], d[h + 2 * k + 1] = s[h + 2 * k + 1];
    ++w;
  } while (*w != 0);
}

#define WYQ_BITREV(B)                                                      \
  template void bitRev1<B>(void*, int32_t, const int32_t*);               \
  template void bitRev2<B>(const void*, void*, int32_t, const int32_t*);  \
  template void bitRev1Blk<B>(void*, int32_t, const int32_t*);            \
  template void bitRev2Blk<B>(const void*, void*, int32_t, const int32_t*);
WYQ_BITREV(4)
WYQ_BITREV(8)
WYQ_BITREV(16)
#undef WYQ_BITREV

}  // namespace fft
WYQ_NS_END
