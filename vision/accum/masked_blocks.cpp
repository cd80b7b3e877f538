// Masked 8u and 16u sums, squares and products in the x86-64 SSE4.2 and AVX2 builds, 64 pixels a block.
// A row whose mask bytes are all set (known from a test made while the row before it ran) is the plain
// accumulation of the whole row. In other rows one test of a block's 64 mask bytes decides it: a block
// whose bytes are all set is the plain accumulation (no mask widened, no blend), a block whose bytes are
// all 0 is not touched (in place its accumulator keeps its bits), and other blocks, with a row's last
// 0-63 pixels, go sixteen pixels a step under the mask. Region masks are mostly whole blocks of one kind.
//
// Every selected pixel is the engine's operation on the same operands, a + s, a + s * s or a + s * t
// with the sources converted exactly and each operation rounded on its own (8u squares and products are
// exact either way). Only the accumulator can be NaN, so no operand order decides a payload, and a
// pixel's bytes never depend on which form its block takes. In a source of its own so that the other
// accumulator kernels compile as they did.
#include "vision/accum/accum.h"

#if defined(__x86_64__) && ((defined(__SSE4_1__) && !defined(__AVX__)) || defined(__AVX2__))

#include <immintrin.h>

WYQ_NS_BEGIN
namespace accum {
namespace {

// Registers of the build's width (the engine's for integer sources: 32 bytes in AVX2, 16 in SSE4.2).
using VF = simd::Vec<float, kMixedBytes>;
constexpr int kLanes = kMixedBytes / 4;
constexpr int kStep = 16 / kLanes;  // registers in a 16-pixel step

// The 64 mask bytes at m compared with 0 (bytes set where a mask byte is 0), as four 16-byte registers;
// returns 1 where no mask byte is 0, 2 where every one is, 0 otherwise.
WYQ_SIMD_INLINE __m128i cleared(const uint8_t* m) {
  return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(m)), _mm_setzero_si128());
}
WYQ_SIMD_INLINE int blockKind(const uint8_t* m, __m128i off[4]) {
#if defined(__AVX2__)
  const __m256i z = _mm256_setzero_si256();
  const __m256i c0 = _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(m)), z);
  const __m256i c1 = _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(m + 32)), z);
  off[0] = _mm256_castsi256_si128(c0), off[1] = _mm256_extracti128_si256(c0, 1);
  off[2] = _mm256_castsi256_si128(c1), off[3] = _mm256_extracti128_si256(c1, 1);
  const __m256i any = _mm256_or_si256(c0, c1), all = _mm256_and_si256(c0, c1);
  return _mm256_testz_si256(any, any) ? 1 : _mm256_testc_si256(all, _mm256_cmpeq_epi8(z, z)) ? 2 : 0;
#else
  for (int k = 0; k < 4; ++k) off[k] = cleared(m + 16 * k);
  const __m128i any = _mm_or_si128(_mm_or_si128(off[0], off[1]), _mm_or_si128(off[2], off[3]));
  const __m128i all = _mm_and_si128(_mm_and_si128(off[0], off[1]), _mm_and_si128(off[2], off[3]));
  return _mm_testz_si128(any, any) ? 1 : _mm_test_all_ones(all) ? 2 : 0;
#endif
}

// The 64 mask bytes at m compared with 0, or'ed into z, in registers of the build's integer width.
#if defined(__AVX2__)
using Zeros = __m256i;
WYQ_SIMD_INLINE __m256i orZeros(__m256i z, const uint8_t* m) {
  const __m256i zero = _mm256_setzero_si256();
  z = _mm256_or_si256(z, _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(m)), zero));
  return _mm256_or_si256(z, _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(m + 32)), zero));
}
WYQ_SIMD_INLINE __m128i narrow(__m256i z) { return _mm_or_si128(_mm256_castsi256_si128(z), _mm256_extracti128_si256(z, 1)); }
#else
using Zeros = __m128i;
WYQ_SIMD_INLINE __m128i orZeros(__m128i z, const uint8_t* m) {
  return _mm_or_si128(_mm_or_si128(z, _mm_or_si128(cleared(m), cleared(m + 16))),
                      _mm_or_si128(cleared(m + 32), cleared(m + 48)));
}
WYQ_SIMD_INLINE __m128i narrow(__m128i z) { return z; }
#endif

// Whether none of the w mask bytes at m is 0 (stops at the first 64-byte block with a 0).
bool allSet(const uint8_t* m, int32_t w) {
  int32_t x = 0;
  for (; x + 64 <= w; x += 64)
    if (const __m128i c = narrow(orZeros(Zeros(), m + x)); !_mm_testz_si128(c, c)) return false;
  for (; x + 16 <= w; x += 16)
    if (const __m128i c = cleared(m + x); !_mm_testz_si128(c, c)) return false;
  for (; x < w; ++x)
    if (!m[x]) return false;
  return true;
}

template <AccOp O, class S>
struct Rows {
  const S* s;
  const S* t;
  const uint8_t* m;
  float* a;

  // The accumulator's new lanes at pixel x, every lane selected.
  WYQ_SIMD_INLINE VF sum(int32_t x) const {
    const VF v = floatsOf<VF>(s + x);
    VF q;
    if constexpr (O == AccOp::Add) q = v;
    else if constexpr (O == AccOp::Square) q = v * v;
    else q = v * floatsOf<VF>(t + x);
    return simd::load<VF>(a + x) + q;
  }
  // One pixel, selected.
  WYQ_SIMD_INLINE void one(int32_t x) const {
    const float v = static_cast<float>(s[x]);
    if constexpr (O == AccOp::Add) a[x] = a[x] + v;
    else if constexpr (O == AccOp::Square) a[x] = a[x] + v * v;
    else a[x] = a[x] + v * static_cast<float>(t[x]);
  }
  // Sixteen pixels, every one selected. 8u sources are widened to 16-bit lanes once, squares and
  // products made there (at most 255 * 255 = 65025, exact, the value of the float product), and each
  // lane converted once (with the whole-row form below, AVX2 sums and squares 7-11 % faster than four
  // conversions of eight bytes each; neither change measured faster alone).
  WYQ_SIMD_INLINE void full(int32_t x) const {
    VF r[kStep];
    if constexpr (sizeof(S) == 1) {
#if defined(__AVX2__)
      auto words = [x](const uint8_t* b) { return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x))); };
      __m256i p = words(s);
      if constexpr (O == AccOp::Square) p = _mm256_mullo_epi16(p, p);
      else if constexpr (O == AccOp::Product) p = _mm256_mullo_epi16(p, words(t));
      const VF q[kStep] = {_mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(_mm256_castsi256_si128(p))),
                           _mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(_mm256_extracti128_si256(p, 1)))};
#else
      auto words = [x](const uint8_t* b, int at) { return _mm_cvtepu8_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(b + x + at))); };
      __m128i pl = words(s, 0), ph = words(s, 8);
      if constexpr (O == AccOp::Square) pl = _mm_mullo_epi16(pl, pl), ph = _mm_mullo_epi16(ph, ph);
      else if constexpr (O == AccOp::Product) pl = _mm_mullo_epi16(pl, words(t, 0)), ph = _mm_mullo_epi16(ph, words(t, 8));
      const __m128i z = _mm_setzero_si128();
      const VF q[kStep] = {_mm_cvtepi32_ps(_mm_unpacklo_epi16(pl, z)), _mm_cvtepi32_ps(_mm_unpackhi_epi16(pl, z)),
                           _mm_cvtepi32_ps(_mm_unpacklo_epi16(ph, z)), _mm_cvtepi32_ps(_mm_unpackhi_epi16(ph, z))};
#endif
#pragma GCC unroll 4
      for (int k = 0; k < kStep; ++k) r[k] = simd::load<VF>(a + x + k * kLanes) + q[k];
#pragma GCC unroll 4
      for (int k = 0; k < kStep; ++k) simd::store(a + x + k * kLanes, r[k]);
      return;
    }
#pragma GCC unroll 4
    for (int k = 0; k < kStep; ++k) r[k] = sum(x + k * kLanes);
#pragma GCC unroll 4
    for (int k = 0; k < kStep; ++k) simd::store(a + x + k * kLanes, r[k]);
  }
  // Sixteen pixels under their mask bytes: the unselected lanes keep the accumulator's bits.
  // off: the sixteen mask bytes compared with 0.
  WYQ_SIMD_INLINE void mixed(int32_t x, __m128i off) const {
#if defined(__AVX2__)
    // Each lane's compared mask byte sign-extended to the blend's lane mask.
    const VF o0 = _mm256_castsi256_ps(_mm256_cvtepi8_epi32(off));
    const VF o1 = _mm256_castsi256_ps(_mm256_cvtepi8_epi32(_mm_srli_si128(off, 8)));
    simd::store(a + x, VF(_mm256_blendv_ps(sum(x), simd::load<VF>(a + x), o0)));
    simd::store(a + x + 8, VF(_mm256_blendv_ps(sum(x + 8), simd::load<VF>(a + x + 8), o1)));
#else
    // Each pixel's value as a 16-bit lane (8u: s, s * s or s * t, all exact below 2^16; 16u: s) beside
    // its compared mask byte doubled, one interleave a register: the 32-bit lane v | (mask == 0 ?
    // 0xFFFF0000 : 0), v itself where the mask is set and negative elsewhere, so its sign bit picks the
    // accumulator's own bits (the garbage it converts to in those lanes is dropped).
    __m128i vl, vh;
    if constexpr (sizeof(S) == 1) {
      vl = _mm_cvtepu8_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + x)));
      vh = _mm_cvtepu8_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + x + 8)));
      if constexpr (O == AccOp::Square) {
        vl = _mm_mullo_epi16(vl, vl);
        vh = _mm_mullo_epi16(vh, vh);
      } else if constexpr (O == AccOp::Product) {
        vl = _mm_mullo_epi16(vl, _mm_cvtepu8_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(t + x))));
        vh = _mm_mullo_epi16(vh, _mm_cvtepu8_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(t + x + 8))));
      }
    } else {
      vl = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
      vh = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x + 8));
    }
    const __m128i fl = _mm_unpacklo_epi8(off, off), fh = _mm_unpackhi_epi8(off, off);
    const __m128i w[4] = {_mm_unpacklo_epi16(vl, fl), _mm_unpackhi_epi16(vl, fl), _mm_unpacklo_epi16(vh, fh),
                          _mm_unpackhi_epi16(vh, fh)};
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
      const VF v = _mm_cvtepi32_ps(w[k]);
      VF q = v;
      if constexpr (sizeof(S) == 2 && O == AccOp::Square) q = v * v;
      else if constexpr (sizeof(S) == 2 && O == AccOp::Product) q = v * floatsOf<VF>(t + x + 4 * k);
      const VF av = simd::load<VF>(a + x + 4 * k);
      simd::store(a + x + 4 * k, VF(_mm_blendv_ps(av + q, av, _mm_castsi128_ps(w[k]))));
    }
#endif
  }
  // A row whose mask bytes are all set: every pixel accumulated without its mask, 64 pixels a block, then
  // sixteen, then single pixels. Returns whether the w mask bytes at next (the next row's) are all set,
  // tested on the way: the row's form is decided a row before it runs, so no branch waits for the bytes
  // it reads (a test of each block before its work costs 4-8 % against the same loop with no branch).
  WYQ_SIMD_INLINE bool fullRow(int32_t w, const uint8_t* next) const {
    Zeros any64 = Zeros();
    int32_t x = 0;
    for (; x + 64 <= w; x += 64) {
      any64 = orZeros(any64, next + x);
      full(x);
      full(x + 16);
      full(x + 32);
      full(x + 48);
    }
    __m128i any = narrow(any64);
    for (; x + 16 <= w; x += 16) {
      any = _mm_or_si128(any, cleared(next + x));
      full(x);
    }
    bool set = true;
    if (x < w) {
      // The last bytes: one 16-byte test ending at the row's end where the row has 16 bytes.
      if (w >= 16) any = _mm_or_si128(any, cleared(next + w - 16));
      else
        for (int32_t i = 0; i < w; ++i) set = set && next[i] != 0;
      for (; x < w; ++x) one(x);
    }
    return set && _mm_testz_si128(any, any);
  }
  // Blocks of set bytes without their mask, blocks of clear bytes skipped, other blocks and the rest of
  // the row sixteen pixels a step under their mask, then single pixels.
  WYQ_SIMD_INLINE bool row(int32_t w) const {
    bool set = true;  // whether no mask byte of the row is 0
    int32_t x = 0;
    for (; x + 64 <= w; x += 64) {
      __m128i off[4];
      const int kind = blockKind(m + x, off);
      set = set && kind == 1;
      if (kind == 2) continue;
      if (kind == 1) {
        full(x);
        full(x + 16);
        full(x + 32);
        full(x + 48);
      } else {
        mixed(x, off[0]);
        mixed(x + 16, off[1]);
        mixed(x + 32, off[2]);
        mixed(x + 48, off[3]);
      }
    }
    for (; x + 16 <= w; x += 16) {
      const __m128i off = cleared(m + x);
      set = set && _mm_testz_si128(off, off);
      mixed(x, off);
    }
    for (; x < w; ++x) {
      set = set && m[x];
      if (m[x]) one(x);
    }
    return set;
  }
};

template <AccOp O, class S>
void region(const S* s1, int32_t s1Step, const S* s2, int32_t s2Step, const uint8_t* mask, int32_t maskStep,
            float* acc, int32_t accStep, Size2D roi) {
  const int32_t w = roi.width;
  bool set = allSet(mask, w);
  for (int32_t y = 0; y < roi.height; ++y) {
    Rows<O, S> r{rowAt(s1, s1Step, y), O == AccOp::Product ? rowAt(s2, s2Step, y) : nullptr, rowAt(mask, maskStep, y),
                 rowAt(acc, accStep, y)};
    // The last row tests its own mask bytes again, in place of a row past the region.
    const uint8_t* next = rowAt(mask, maskStep, y + 1 < roi.height ? y + 1 : y);
    // A row with a 0 among its mask bytes leaves the next row to the blocks untested (a region mask's
    // rows mostly come in runs of one kind); a row found all set has the next one tested.
    if (set) set = r.fullRow(w, next);
    else set = r.row(w) && allSet(next, w);
  }
}

template <AccOp O>
void regionOf(int srcBytes, const void* s1, int32_t s1Step, const void* s2, int32_t s2Step, const uint8_t* mask,
              int32_t maskStep, float* acc, int32_t accStep, Size2D roi) {
  if (srcBytes == 1)
    region<O>(static_cast<const uint8_t*>(s1), s1Step, static_cast<const uint8_t*>(s2), s2Step, mask, maskStep, acc,
              accStep, roi);
  else
    region<O>(static_cast<const uint16_t*>(s1), s1Step, static_cast<const uint16_t*>(s2), s2Step, mask, maskStep,
              acc, accStep, roi);
}

}  // namespace

bool maskedBlocks(AccOp op, int srcBytes, const void* s1, int32_t s1Step, const void* s2, int32_t s2Step,
                  const uint8_t* mask, int32_t maskStep, float* acc, int32_t accStep, Size2D roi) {
  if (op == AccOp::Weighted || (srcBytes != 1 && srcBytes != 2)) return false;
  // A step reads all its operands before it stores: where a source's or the mask's bytes meet the
  // accumulator's, the engine keeps its own order of reads and writes.
  const uint64_t h = static_cast<uint64_t>(roi.height), srcRow = static_cast<uint64_t>(srcBytes) * roi.width;
  auto clear = [&](const void* p, int32_t step, uint64_t rowBytes) {
    return image::apart(reinterpret_cast<const uint8_t*>(acc), accStep, 4 * static_cast<uint64_t>(roi.width),
                        static_cast<const uint8_t*>(p), step, rowBytes, h);
  };
  if (!clear(s1, s1Step, srcRow) || !clear(mask, maskStep, static_cast<uint64_t>(roi.width)) ||
      (op == AccOp::Product && !clear(s2, s2Step, srcRow)))
    return false;
  if (op == AccOp::Add) regionOf<AccOp::Add>(srcBytes, s1, s1Step, s2, s2Step, mask, maskStep, acc, accStep, roi);
  else if (op == AccOp::Square)
    regionOf<AccOp::Square>(srcBytes, s1, s1Step, s2, s2Step, mask, maskStep, acc, accStep, roi);
  else regionOf<AccOp::Product>(srcBytes, s1, s1Step, s2, s2Step, mask, maskStep, acc, accStep, roi);
  return true;
}

}  // namespace accum
WYQ_NS_END

#endif
