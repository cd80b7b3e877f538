// Building blocks of the one-level 2-D wavelet analysis and synthesis: the column filter over a strip of
// rows and the three-channel row filters with down- and up-sampling (the one-channel row filters are the
// signal wavelets' own, signal/transform/wavelet/conv2.h).
//
// Every link inside a spec is a 32-bit byte offset from the record that holds it (0 for none), so one
// layout, and one size formula, serves every build. Records sit on 16-byte boundaries of the caller's
// address: a built spec cannot be moved.
//
// Summation orders are fixed per output, whatever the address or position in a call: the column filter
// adds its products in coefficient order (coefficient 0 is the oldest row); the down-sampling row filter
// keeps two partial sums, over the taps h[L-1], h[L-3], ... and h[L-2], h[L-4], ..., each from the oldest
// sample, added at the end; the up-sampling row filter sums from the oldest source sample on.
#ifndef WYQ_IMAGE_TRANSFORM_WAVELET_WT2D_H
#define WYQ_IMAGE_TRANSFORM_WAVELET_WT2D_H

#include <stdint.h>

#include "frame/export.h"

WYQ_NS_BEGIN
namespace image {
namespace wt2d {

constexpr int64_t r16(int64_t x) { return (x + 15) & ~int64_t{15}; }
constexpr int64_t r32(int64_t x) { return (x + 31) & ~int64_t{31}; }

template <class T, class B>
inline T* linkAt(B* base, int32_t off) {
  return off ? reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(const_cast<void*>(static_cast<const void*>(base))) + off)
             : nullptr;
}
inline int32_t linkOf(const void* base, const void* p) {
  return static_cast<int32_t>(static_cast<const uint8_t*>(p) - static_cast<const uint8_t*>(base));
}
inline uint8_t* align16(void* p) {
  return reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(p) + 15) & ~uintptr_t{15});
}
template <class T>
inline T* rowAt(T* p, intptr_t step, intptr_t r) {
  return reinterpret_cast<T*>(reinterpret_cast<uintptr_t>(p) + static_cast<uintptr_t>(r * step));
}

// ---- column filter: count coefficients, each a float repeated four times -----------------------------

struct ColumnFilterState {
  int32_t coefs;  // 16: the coefficient vectors follow the header
  int32_t count;
  int32_t reserved[2];
};
static_assert(sizeof(ColumnFilterState) == 16, "one state layout in every build");

inline int64_t columnStateBytes(int64_t count) { return 16 * count + 16; }

// Coefficient k = taps[last - stride k] (k < count, stride 1 or 2), repeated `copies` times at dst +
// copies k. The taps are read forward one by one, the ones between the picked taps skipped by a test:
// GCC 12 vectorises a reversed or strided walk into full-register loads that reach before taps[0] or
// past the last picked tap.
inline void pickReversed(float* dst, int copies, const float* taps, int32_t count, int32_t stride, int32_t last) {
  for (int32_t i = last - stride * (count - 1); i <= last; ++i) {
    if ((last - i) % stride != 0) continue;
    const int32_t k = (last - i) / stride;
    for (int r = 0; r < copies; ++r) dst[copies * k + r] = taps[i];
  }
}

inline int32_t columnsInitFrom(void* state, const float* taps, int32_t count, int32_t stride, int32_t last) {
  if (state) {
    ColumnFilterState* s = static_cast<ColumnFilterState*>(state);
    s->coefs = 16;
    s->count = count;
    s->reserved[0] = s->reserved[1] = 0;
    pickReversed(linkAt<float>(s, 16), 4, taps, count, stride, last);
  }
  return static_cast<int32_t>(columnStateBytes(count));
}
// Plain: coefficient k = h[L-1-k].
inline int32_t owniColumnsDPSInit_32f_new(void* state, const float* taps, int32_t len) {
  return columnsInitFrom(state, taps, len, 1, len - 1);
}
// Every second tap: count = (L+1)/2, coefficient k = h[2(count-1-k)].
inline int32_t owniColumnsDPSInitEven_32f_new(void* state, const float* taps, int32_t len) {
  const int32_t n = (len + 1) / 2;
  return columnsInitFrom(state, taps, n, 2, 2 * (n - 1));
}
inline int32_t owniColumnsDPSCheck_32f(const void* state) {
  if (!state) return 0;
  const ColumnFilterState* s = static_cast<const ColumnFilterState*>(state);
  return s->coefs != 0 && s->count > 0 ? 1 : 0;
}

// dst[x] = sum_k coef[k] row_k[x], row k at src + k srcStep bytes; the adding form adds the finished sum.
// Blocks of columns with the coefficients outermost keep the inner loop across contiguous columns.
template <bool Add>
inline void owniColumnsDP_R2(const float* src, intptr_t srcStep, float* dst, int32_t width, const float* coefs,
                             int32_t count) {
  constexpr int32_t kBlock = 128;
  float acc[kBlock];
  for (int32_t x0 = 0; x0 < width; x0 += kBlock) {
    const int32_t n = width - x0 < kBlock ? width - x0 : kBlock;
    const float* r0 = src + x0;
    const float c0 = coefs[0];
    for (int32_t x = 0; x < n; ++x) acc[x] = c0 * r0[x];
    for (int32_t k = 1; k < count; ++k) {
      const float* rk = rowAt(r0, srcStep, k);
      const float ck = coefs[4 * k];
      for (int32_t x = 0; x < n; ++x) acc[x] += ck * rk[x];
    }
    float* d = dst + x0;
    if (Add)
      for (int32_t x = 0; x < n; ++x) d[x] += acc[x];
    else
      for (int32_t x = 0; x < n; ++x) d[x] = acc[x];
  }
}
inline void owniColumnsDP_32f_R2(const float* src, intptr_t srcStep, float* dst, int32_t width, const float* coefs,
                                 int32_t count) {
  owniColumnsDP_R2<false>(src, srcStep, dst, width, coefs, count);
}
inline void owniColumnsDP_Add_32f_R2(const float* src, intptr_t srcStep, float* dst, int32_t width,
                                     const float* coefs, int32_t count) {
  owniColumnsDP_R2<true>(src, srcStep, dst, width, coefs, count);
}
inline void owniColumnsDPS_32f(const void* state, const float* src, int32_t width, intptr_t srcStep, float* dst) {
  const ColumnFilterState* s = static_cast<const ColumnFilterState*>(state);
  owniColumnsDP_32f_R2(src, srcStep, dst, width, linkAt<const float>(s, s->coefs), s->count);
}
inline void owniColumnsDPSAdd_32f(const void* state, const float* src, int32_t width, intptr_t srcStep,
                                  float* dst) {
  const ColumnFilterState* s = static_cast<const ColumnFilterState*>(state);
  owniColumnsDP_Add_32f_R2(src, srcStep, dst, width, linkAt<const float>(s, s->coefs), s->count);
}

// ---- three-channel row filter with down-sampling ---------------------------------------------------

struct RowDown2StateC3 {
  int32_t coefs;  // 16
  int32_t count;  // L
  int32_t reserved[2];
};
inline int64_t down2C3Bytes(int64_t l) { return r16(12 * l) + 16; }

inline int32_t owniConvDown2Init_32f_C3_new(void* state, const float* taps, int32_t len) {
  if (state) {
    RowDown2StateC3* s = static_cast<RowDown2StateC3*>(state);
    s->coefs = 16;
    s->count = len;
    s->reserved[0] = s->reserved[1] = 0;
    float* c = linkAt<float>(s, 16);
    for (int32_t k = 0; k < len; ++k) c[k] = taps[len - 1 - k];
  }
  return static_cast<int32_t>(down2C3Bytes(len));
}
inline int32_t owniConvDown2Check_32f_C3(const void* state) {
  if (!state) return 0;
  const RowDown2StateC3* s = static_cast<const RowDown2StateC3*>(state);
  return s->coefs != 0 && s->count > 0 ? 1 : 0;
}
// dst[i][c] = sum_m h[m] src[2i - m][c], pixels of three floats; reads pixels 2i - (L-1) .. 2i.
inline void owniConvDown2_32f_C3(const void* state, const float* src, float* dst, int32_t count) {
  const RowDown2StateC3* s = static_cast<const RowDown2StateC3*>(state);
  const int32_t l = s->count;
  const float* c = linkAt<const float>(s, s->coefs);  // c[t] = h[L-1-t] meets window sample t
  for (int32_t i = 0; i < count; ++i) {
    const float* w = src + 3 * (2 * intptr_t{i} - (l - 1));
    for (int32_t ch = 0; ch < 3; ++ch) {
      float a = 0.0f, b = 0.0f;
      int32_t t = 0;
      for (; t + 1 < l; t += 2) {
        a += w[3 * t + ch] * c[t];
        b += w[3 * (t + 1) + ch] * c[t + 1];
      }
      if (l & 1) a += w[3 * t + ch] * c[t];
      dst[3 * i + ch] = a + b;
    }
  }
}

// ---- three-channel row filter with up-sampling ------------------------------------------------------

struct RowUp2StateC3 {
  int32_t tapCount;
  int32_t taps;       // 32: the taps in order
  int32_t even;       // the taps of even index, reversed
  int32_t evenCount;  // (L+1)/2
  int32_t odd;        // the taps of odd index, reversed; 0 when L is 1
  int32_t oddCount;   // L/2
  int32_t reserved[2];
};
static_assert(sizeof(RowUp2StateC3) == 32, "one state layout in every build");

inline int64_t up2C3Bytes(int64_t l) {
  return r16(4 * l) + r16(4 * ((l + 1) / 2)) + (l / 2 > 0 ? r16(4 * (l / 2)) : 0) + 32;
}
inline int32_t owniUp2ConvInit_32f_C3_new(void* state, const float* taps, int32_t len) {
  if (state) {
    RowUp2StateC3* s = static_cast<RowUp2StateC3*>(state);
    const int32_t ne = (len + 1) / 2, no = len / 2;
    s->tapCount = len;
    s->taps = 32;
    s->even = static_cast<int32_t>(32 + r16(4 * int64_t{len}));
    s->evenCount = ne;
    s->odd = no > 0 ? static_cast<int32_t>(s->even + r16(4 * int64_t{ne})) : 0;
    s->oddCount = no;
    s->reserved[0] = s->reserved[1] = 0;
    float* t = linkAt<float>(s, s->taps);
    for (int32_t k = 0; k < len; ++k) t[k] = taps[k];
    pickReversed(linkAt<float>(s, s->even), 1, taps, ne, 2, 2 * (ne - 1));
    if (no > 0) pickReversed(linkAt<float>(s, s->odd), 1, taps, no, 2, 2 * (no - 1) + 1);
  }
  return static_cast<int32_t>(up2C3Bytes(len));
}
inline int32_t owniUp2ConvCheck_32f_C3(const void* state) {
  if (!state) return 0;
  const RowUp2StateC3* s = static_cast<const RowUp2StateC3*>(state);
  if (s->tapCount <= 0 || s->evenCount <= 0 || s->even == 0) return 0;
  return s->odd == 0 || s->oddCount > 0 ? 1 : 0;
}
// dst[t][c] = sum_k g[k] U[t + phase - k][c], U[2m] = src[m], U odd = 0: per output the taps of one parity,
// from the largest index (the oldest source sample) down.
template <bool Add>
inline void up2ConvC3(const void* state, const float* src, float* dst, int32_t dstLen, int32_t phase) {
  const RowUp2StateC3* s = static_cast<const RowUp2StateC3*>(state);
  const int32_t l = s->tapCount;
  const float* g = linkAt<const float>(s, s->taps);
  const int32_t p = phase & 1;
  for (int32_t n = 0; n < dstLen; ++n) {
    const int32_t tp = (n + p) & 1;
    int32_t jTop = l - 1;
    if ((jTop & 1) != tp) --jTop;
    const int32_t k = n >> 1, par = n & 1;
    for (int32_t ch = 0; ch < 3; ++ch) {
      float acc = 0.0f;
      for (int32_t j = jTop; j >= 0; j -= 2) acc += g[j] * src[3 * (k + ((par + p - j) >> 1)) + ch];
      if (Add)
        dst[3 * n + ch] += acc;
      else
        dst[3 * n + ch] = jTop < 0 ? 0.0f : acc;
    }
  }
}
inline void owniUp2Conv_32f_C3(const void* state, const float* src, float* dst, int32_t dstLen, int32_t phase) {
  up2ConvC3<false>(state, src, dst, dstLen, phase);
}
inline void owniUp2ConvAdd_32f_C3(const void* state, const float* src, float* dst, int32_t dstLen, int32_t phase) {
  up2ConvC3<true>(state, src, dst, dstLen, phase);
}

}  // namespace wt2d
}  // namespace image
WYQ_NS_END

#endif
