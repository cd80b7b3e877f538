// Sums of absolute differences of a template at every position where it lies wholly inside the source.
//
// Integer sources: S, the sum over the template of |source - template| (elements widened to 32 bits), is
// exact in 64 bits; the result is S / 2^sf rounded to nearest with ties to even, for every sf >= 0 (from 64
// on the quotient is below one half and rounds to 0), saturated to 2147483647.
// 32f: per position a single sum T and four lane sums; in each template row of 4 or more columns the first
// 4 floor(tW / 4) columns go to lane (column mod 4) and the rest to T (rows narrower than 4 wholly to T),
// rows from the top, columns from the left, each |s - t| and each addition rounded to single precision;
// the result T + ((L0 + L2) + (L1 + L3)). The lanes follow the column index, never an address.
//
// Before any work the destination must not overlap the source or the template: a corner of one region
// inside a row of another is ErrMode.
#include "image/stats/norms.h"

WYQ_NS_BEGIN
namespace image {
namespace stats {
namespace {

inline uintptr_t elemBytes(ElemType t) { return t == Elem8u ? 1 : (t == Elem16u || t == Elem16s) ? 2 : 4; }

// Whether a corner of region B lies within a row of region A (from a row's first byte to the first byte
// of its last element), in modular address arithmetic as the extents are given (non-positive ones too).
bool cornerInRows(ElemType ta, const void* pa, int32_t sa, int32_t wa, int32_t ha, ElemType tb, const void* pb,
                  int32_t sb, int32_t wb, int32_t hb) {
  const uintptr_t ea = elemBytes(ta), eb = elemBytes(tb);
  const uintptr_t b0 = reinterpret_cast<uintptr_t>(pb);
  const uintptr_t bRow = eb * static_cast<uintptr_t>(static_cast<intptr_t>(wb) - 1);
  const uintptr_t bLast = static_cast<uintptr_t>(static_cast<intptr_t>(sb)) *
                          static_cast<uintptr_t>(static_cast<intptr_t>(hb) - 1);
  const uintptr_t corners[4] = {b0, b0 + bRow, b0 + bLast, b0 + bLast + bRow};
  const uintptr_t aRow = ea * static_cast<uintptr_t>(static_cast<intptr_t>(wa) - 1);
  for (int32_t r = 0; r < ha; ++r) {
    const uintptr_t a = reinterpret_cast<uintptr_t>(pa) +
                        static_cast<uintptr_t>(static_cast<intptr_t>(r)) * static_cast<uintptr_t>(static_cast<intptr_t>(sa));
    const uintptr_t e = a + aRow;
    for (uintptr_t c : corners)
      if (a <= c && c <= e) return true;
  }
  return false;
}

template <class T>
constexpr ElemType elemOf() {
  return std::is_same_v<T, Wyq8u> ? Elem8u : std::is_same_v<T, Wyq16u> ? Elem16u : std::is_same_v<T, Wyq16s> ? Elem16s : Elem32f;
}

// S / 2^sf to nearest, ties to even, saturated.
inline int32_t scaled(uint64_t s, int32_t sf) {
  uint64_t r;
  if (sf == 0) r = s;
  else if (sf >= 64) r = 0;  // s < 2^63: the quotient is below one half
  else r = (s + ((uint64_t{1} << (sf - 1)) - 1) + ((s >> sf) & 1)) >> sf;
  return r > 2147483647u ? 2147483647 : static_cast<int32_t>(r);
}

// Destination positions are taken kBlock at a time: each template element is subtracted from the source
// row under it across the block, so the work runs along the destination row. Every position keeps its own
// sums and takes the template elements in the defined order (rows from the top, columns from the left).
constexpr size_t kBlock = 256;

template <class T, class A>
void intBlock(const T* src, intptr_t ss, const T* tpl, intptr_t ts, size_t tw, size_t th, intptr_t y, size_t x0,
              size_t n, int32_t sf, Wyq32s* out) {
  A acc[kBlock] = {};
  for (size_t j = 0; j < th; ++j) {
    const T* s = row(src, ss, y + static_cast<intptr_t>(j)) + x0;
    const T* p = row(tpl, ts, static_cast<intptr_t>(j));
    for (size_t i = 0; i < tw; ++i) {
      const T t = p[i];
      const T* si = s + i;
      for (size_t x = 0; x < n; ++x) acc[x] += static_cast<A>(absDiff(si[x], t));
    }
  }
  for (size_t x = 0; x < n; ++x) out[x] = scaled(acc[x], sf);
}

// 8u with sums below 2^31 and no scaling: destination positions x .. x + B - 1 (B the bytes of a
// register) in vector lanes: |s - t| of each template element in byte lanes (the larger of the two
// saturated differences), widened and summed in 16-bit lanes for up to 257 elements (at most 65535), and
// those sums in 32-bit lanes: the exact sums. The 32-byte builds' in-lane widening leaves positions 0-7
// and 16-23 in the first register of 16-bit sums, 8-15 and 24-31 in the second; the stores put them back
// in order. Every destination row of dh; returns the positions done in each: all of them, or none in
// rows shorter than a register.
template <int W = simd::kIntBytes>
size_t sadRows8u(const Wyq8u* src, intptr_t ss, const Wyq8u* tpl, intptr_t ts, size_t tw, size_t th, size_t dw,
                 intptr_t dh, Wyq32s* dst, intptr_t ds) {
  using V8 = simd::Vec<uint8_t, W>;
  using V16 = simd::Vec<uint16_t, W>;
  using V32 = simd::Vec<int32_t, W>;
  constexpr size_t B = W;
  if (dw < B) return 0;
  // The template's elements in every byte lane, rows from the top (small templates; others splat each).
  constexpr size_t kHeld = 64;
  V8 held[kHeld];
  const bool hold = tw * th <= kHeld;
  if (hold)
    for (size_t j = 0; j < th; ++j)
      for (size_t i = 0; i < tw; ++i) held[j * tw + i] = simd::splat<V8>(row(tpl, ts, static_cast<intptr_t>(j))[i]);
  for (intptr_t y = 0; y < dh; ++y) {
    Wyq32s* const out = row(dst, ds, y);
    // Whole registers, the last one ending at the row's last position (positions it shares with the one
    // before are written again with the same sums).
    for (size_t x = 0;; x = x + 2 * B <= dw ? x + B : dw - B) {
      V32 s32[4] = {};
      V16 a0{}, a1{};
      // 16-bit sums into the 32-bit ones (a0 low half, a1 low half, a0 high half, a1 high half: positions
      // in order in the 32-byte builds; the 16-byte ones take a0 and a1 halves in order too).
      const auto flush = [&] {
        if constexpr (W == 32) {
          s32[0] += simd::fromNat<V32>(_mm256_cvtepu16_epi32(_mm256_castsi256_si128(simd::nat(a0))));
          s32[1] += simd::fromNat<V32>(_mm256_cvtepu16_epi32(_mm256_castsi256_si128(simd::nat(a1))));
          s32[2] += simd::fromNat<V32>(_mm256_cvtepu16_epi32(_mm256_extracti128_si256(simd::nat(a0), 1)));
          s32[3] += simd::fromNat<V32>(_mm256_cvtepu16_epi32(_mm256_extracti128_si256(simd::nat(a1), 1)));
        } else {
          const __m128i z = _mm_setzero_si128();
          s32[0] += simd::fromNat<V32>(_mm_unpacklo_epi16(simd::nat(a0), z));
          s32[1] += simd::fromNat<V32>(_mm_unpackhi_epi16(simd::nat(a0), z));
          s32[2] += simd::fromNat<V32>(_mm_unpacklo_epi16(simd::nat(a1), z));
          s32[3] += simd::fromNat<V32>(_mm_unpackhi_epi16(simd::nat(a1), z));
        }
        a0 = V16{}, a1 = V16{};
      };
      int count = 0;
      for (size_t j = 0; j < th; ++j) {
        const Wyq8u* s = row(src, ss, y + static_cast<intptr_t>(j)) + x;
        const Wyq8u* p = row(tpl, ts, static_cast<intptr_t>(j));
        for (size_t i = 0; i < tw; ++i) {
          const V8 a = simd::load<V8>(s + i), t = hold ? held[j * tw + i] : simd::splat<V8>(p[i]);
          const V8 d = simd::subSat(a, t) | simd::subSat(t, a);
          a0 += simd::as<V16>(simd::interleaveLo(d, V8{}));
          a1 += simd::as<V16>(simd::interleaveHi(d, V8{}));
          if (++count == 257) flush(), count = 0;
        }
      }
      flush();
      for (int k = 0; k < 4; ++k) simd::store(out + x + k * (B / 4), s32[k]);
      if (x + B == dw) break;
    }
  }
  return dw;
}

inline void floatBlock(const Wyq32f* src, intptr_t ss, const Wyq32f* tpl, intptr_t ts, size_t tw, size_t th,
                       intptr_t y, size_t x0, size_t n, Wyq32f* out) {
  float lane[5][kBlock] = {};  // L0 … L3, then T
  const size_t whole = tw >= 4 ? tw / 4 * 4 : 0;
  for (size_t j = 0; j < th; ++j) {
    const Wyq32f* s = row(src, ss, y + static_cast<intptr_t>(j)) + x0;
    const Wyq32f* p = row(tpl, ts, static_cast<intptr_t>(j));
    for (size_t i = 0; i < tw; ++i) {
      const float t = p[i];
      const Wyq32f* si = s + i;
      float* l = lane[i < whole ? i % 4 : 4];
      for (size_t x = 0; x < n; ++x) {
        const float v = si[x];
        l[x] += v < t ? t - v : v - t;
      }
    }
  }
  for (size_t x = 0; x < n; ++x) out[x] = lane[4][x] + ((lane[0][x] + lane[2][x]) + (lane[1][x] + lane[3][x]));
}

template <class T, class D>
StatusCode sad(const T* src, int32_t srcStep, Size2D srcSize, const T* tpl, int32_t tplStep, Size2D tplSize, D* dst,
               int32_t dstStep, AlgType shape, int32_t sf) {
  constexpr bool kFloat = std::is_same_v<T, Wyq32f>;
  if (!src || !tpl || !dst) return ErrNullPointer;
  if (srcStep < 1 || tplStep < 1 || dstStep < 1 || dstStep % 4) return ErrStep;
  if (sizeof(T) == 2 && ((srcStep | tplStep) & 1)) return ErrStep;
  if (kFloat && ((srcStep | tplStep) & 3)) return ErrStep;
  if (srcSize.width < 1 || srcSize.height < 1 || tplSize.width < 1 || tplSize.height < 1) return ErrSize;
  if (shape != ShapeValid) return ErrMode;
  const int32_t dw = srcSize.width - tplSize.width + 1, dh = srcSize.height - tplSize.height + 1;
  constexpr ElemType te = elemOf<T>(), de = kFloat ? Elem32f : Elem32s;
  if (cornerInRows(te, src, srcStep, srcSize.width, srcSize.height, de, dst, dstStep, dw, dh) ||
      cornerInRows(te, tpl, tplStep, tplSize.width, tplSize.height, de, dst, dstStep, dw, dh) ||
      cornerInRows(de, dst, dstStep, dw, dh, te, tpl, tplStep, tplSize.width, tplSize.height))
    return ErrMode;
  if (!kFloat && sf < 0) return ErrBadArgument;
  if (dw < 1 || dh < 1) return StatusOk;
  const size_t tw = static_cast<size_t>(tplSize.width), th = static_cast<size_t>(tplSize.height);
  // 8u sums below 2^31 (templates of at most 8,421,504 elements) unscaled in vector lanes; the rest of
  // each row below.
  size_t start = 0;
  if constexpr (std::is_same_v<T, Wyq8u>) {
    if (sf == 0 && static_cast<uint64_t>(tw) * th <= 0x7FFFFFFFu / 255)
      start = sadRows8u(src, srcStep, tpl, tplStep, tw, th, static_cast<size_t>(dw), dh, dst, dstStep);
  }
  for (int32_t y = 0; y < dh; ++y) {
    D* out = row(dst, dstStep, y);
    for (size_t x0 = start; x0 < static_cast<size_t>(dw); x0 += kBlock) {
      const size_t n = static_cast<size_t>(dw) - x0 < kBlock ? static_cast<size_t>(dw) - x0 : kBlock;
      if constexpr (kFloat) {
        floatBlock(src, srcStep, tpl, tplStep, tw, th, y, x0, n, out + x0);
      } else {
        // 32-bit sums where the whole template cannot reach 2^32, else 64-bit ones.
        constexpr uint64_t kTop = sizeof(T) == 1 ? 255 : 65535;
        if (static_cast<uint64_t>(tw) * th <= 0xFFFFFFFFu / kTop)
          intBlock<T, uint32_t>(src, srcStep, tpl, tplStep, tw, th, y, x0, n, sf, out + x0);
        else
          intBlock<T, uint64_t>(src, srcStep, tpl, tplStep, tw, th, y, x0, n, sf, out + x0);
      }
    }
  }
  return StatusOk;
}

}  // namespace
}  // namespace stats
}  // namespace image
WYQ_NS_END

namespace wyq_stats = ::wyq::WYQ_CODE::image::stats;

#define WYQ_SAD_INT(t)                                                                                        \
  extern "C" StatusCode WYQ_FN(wyqiSAD_##t##32s_C1RSfs)(const Wyq##t* src, int32_t srcStep, Size2D srcSize,  \
                                                        const Wyq##t* tpl, int32_t tplStep, Size2D tplSize,  \
                                                        Wyq32s* dst, int32_t dstStep, AlgType shape,         \
                                                        int32_t scaleFactor) {                               \
    return wyq_stats::sad(src, srcStep, srcSize, tpl, tplStep, tplSize, dst, dstStep, shape, scaleFactor);   \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(wyqiSAD_##t##32s_C1RSfs);
WYQ_SAD_INT(8u)
WYQ_SAD_INT(16u)
WYQ_SAD_INT(16s)

extern "C" StatusCode WYQ_FN(wyqiSAD_32f_C1R)(const Wyq32f* src, int32_t srcStep, Size2D srcSize, const Wyq32f* tpl,
                                              int32_t tplStep, Size2D tplSize, Wyq32f* dst, int32_t dstStep,
                                              AlgType shape) {
  return wyq_stats::sad(src, srcStep, srcSize, tpl, tplStep, tplSize, dst, dstStep, shape, 0);
}
WYQ_CHECK_SIGNATURE(wyqiSAD_32f_C1R);

extern "C" StatusCode WYQ_FN(wyqiSADGetBufferSize)(Size2D srcSize, Size2D tplSize, ElemType dataType,
                                                   int32_t numChannels, AlgType shape, int32_t* bufferSize) {
  if (!bufferSize) return ErrNullPointer;
  if (srcSize.width < 1 || srcSize.height < 1 || tplSize.width < 1 || tplSize.height < 1) return ErrSize;
  if (dataType != Elem8u && dataType != Elem16u && dataType != Elem16s && dataType != Elem32f) return ErrDataType;
  if (numChannels != 1 || shape != ShapeValid) return ErrMode;
  *bufferSize = 0;
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiSADGetBufferSize);
