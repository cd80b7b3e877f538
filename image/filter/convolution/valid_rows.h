// Row kernels of the direct valid-shape paths with their scalar and vector bodies. A vector lane holds one
// destination value (one channel of one pixel) and sees the operations of the scalar body in the same
// order, so the two bodies agree bit for bit; Vector = false is the scalar body, which also finishes the
// values past the last whole vector block. Blocks start at value 0 of the row: a block of three-channel
// values is three vectors (N pixels), vector m of it holding channels (m N + l) mod 3 in lane l; one- and
// four-channel blocks are one vector (N a multiple of 4).
#ifndef WYQ_IMAGE_FILTER_CONVOLUTION_VALID_ROWS_H
#define WYQ_IMAGE_FILTER_CONVOLUTION_VALID_ROWS_H

#include <type_traits>

#include "image/filter/convolution/valid_kernels.h"
#include "image/filter/general/general.h"
#include "simd/first_nan_add.h"
#include "simd/held.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace convolution {
namespace valid {

// Vectors per block of Ch-channel values.
template <int Ch>
constexpr int kPhases = Ch == 3 ? 3 : 1;

// The P tap vectors of one kernel pixel (its Ch elements at px), lane l of vector m holding channel
// (m N + l) mod Ch; formed in registers from the elements (a vector written lane by lane in memory and
// read back whole would wait on its stores).
template <class V, int Ch, int M, class K, int... L>
WYQ_SIMD_INLINE V tapVector(const K* px, std::integer_sequence<int, L...>) {
  using T = typename simd::Lanes<V>::T;
  constexpr int N = simd::Lanes<V>::kN;
  return V{static_cast<T>(px[(M * N + L) % Ch])...};
}
template <class V, int Ch, class K>
WYQ_SIMD_INLINE void tapVectors(const K* px, V* out) {
  using Seq = std::make_integer_sequence<int, simd::Lanes<V>::kN>;
  out[0] = tapVector<V, Ch, 0>(px, Seq{});
  if constexpr (Ch == 3) {
    out[1] = tapVector<V, Ch, 1>(px, Seq{});
    out[2] = tapVector<V, Ch, 2>(px, Seq{});
  }
}

// ---- 8u ------------------------------------------------------------------------------------------------
//
// Products of 8u values are exact in 32 bits and so are their sums (kernels of at most 33,025 pixels; the
// 64-bit accumulators of larger kernels have the scalar body only), so the order of a row sum's products
// is free; a vector lane forms each product with PMADDWD on the value and its tap in the low halves of
// 32-bit lanes.

namespace rows8u {
using VI = simd::Vec<int32_t, simd::kIntBytes>;
using VF = simd::Vec<float, simd::kIntBytes>;
constexpr int kN = simd::Lanes<VI>::kN;
constexpr int kTaps = 32;    // taps of one table of tap vectors
constexpr int kSuper = 8;    // blocks whose row sums one pass of the float form keeps

WYQ_SIMD_INLINE VI product(const Wyq8u* a, VI tap) {
  using V16 = simd::Vec<int16_t, sizeof(VI)>;
  return simd::mulAddPairs(simd::as<V16>(simd::loadWiden<VI, uint8_t>(a)), simd::as<V16>(tap));
}

// The finished 8u values of v (scaled sums) at dst: beyond the range the nearer limit.
WYQ_SIMD_INLINE void finish(VF v, Wyq8u* dst) {
  v = simd::minOf(simd::maxOf(v, simd::zero<VF>()), simd::splat<VF>(255.0f));
  simd::storeNarrowSat<Wyq8u>(dst, simd::Pack<VI, 1>{{simd::toInt32(v)}});  // in range: no lane saturates
}

// Tap vectors of taps j0 .. j0 + n - 1 of kernel row ker (tap j: kernel pixel kw - 1 - j).
template <int Ch>
WYQ_SIMD_INLINE void taps(const Wyq8u* ker, int32_t kw, int32_t j0, int32_t n, VI* E) {
  for (int32_t t = 0; t < n; ++t) tapVectors<VI, Ch>(ker + Ch * (kw - 1 - j0 - t), E + kPhases<Ch> * t);
}

// Adds the products of taps j0 .. j0 + n - 1 for the block of values from v into r.
template <int Ch>
WYQ_SIMD_INLINE void addTaps(const Wyq8u* img, int32_t v, int32_t j0, int32_t n, const VI* E, VI* r) {
  constexpr int P = kPhases<Ch>;
  for (int32_t t = 0; t < n; ++t) {
    const Wyq8u* a = img + v + Ch * (j0 + t);
    for (int m = 0; m < P; ++m) r[m] += product(a + m * kN, E[P * t + m]);
  }
}
}  // namespace rows8u

// Exact row sums of n values from value v0: R[v] = sum over j of img[v + Ch j] * ker[c(v) + Ch (kw-1-j)].
template <class Acc, int Ch>
inline void rowSums8u(const Wyq8u* img, const Wyq8u* ker, int32_t kw, int32_t v0, int32_t n, Acc* R) {
  for (int32_t v = 0; v < n; ++v) R[v] = 0;
  for (int32_t j = 0; j < kw; ++j) {
    const Wyq8u* a = img + v0 + Ch * j;
    const Wyq8u* k = ker + Ch * (kw - 1 - j);
    for (int32_t v = 0; v < n; ++v) R[v] += static_cast<Acc>(a[v]) * static_cast<Acc>(k[(v0 + v) % Ch]);
  }
}

// Float accumulator form over `width` pixels: acc = acc + f(R) per value, finished into dst (times dinv,
// to nearest, saturated) when rowsLeft is 1.
template <bool Vector, class Acc, int Ch>
void rowFloat8u(const Wyq8u* img, int32_t width, const Wyq8u* ker, int32_t kw, float* acc, Wyq8u* dst,
                int32_t rowsLeft, float dinv) {
  const int32_t total = Ch * width;
  int32_t v0 = 0;
  if constexpr (Vector && sizeof(Acc) == 4) {
    using namespace rows8u;
    constexpr int P = kPhases<Ch>, B = P * kN;
    const int32_t end = total / B * B;
    VI E[kTaps * P];
    const bool once = kw <= kTaps;
    if (once) taps<Ch>(ker, kw, 0, kw, E);
    while (v0 < end) {
      const int32_t blocks = (end - v0) / B < kSuper ? (end - v0) / B : kSuper;
      VI R[kSuper * P];
      for (int32_t b = 0; b < blocks; ++b) {
        for (int m = 0; m < P; ++m) R[P * b + m] = simd::zero<VI>();
        if (once) addTaps<Ch>(img, v0 + b * B, 0, kw, E, R + P * b);
      }
      if (!once)
        for (int32_t j0 = 0; j0 < kw; j0 += kTaps) {
          const int32_t n = kw - j0 < kTaps ? kw - j0 : kTaps;
          taps<Ch>(ker, kw, j0, n, E);
          for (int32_t b = 0; b < blocks; ++b) addTaps<Ch>(img, v0 + b * B, j0, n, E, R + P * b);
        }
      for (int32_t b = 0; b < blocks; ++b)
        for (int m = 0; m < P; ++m) {
          const int32_t v = v0 + b * B + m * kN;
          const VF s = simd::load<VF>(acc + v) + simd::toFloat(R[P * b + m]);
          if (rowsLeft == 1) finish(s * dinv, dst + v);
          else simd::store(acc + v, s);
        }
      v0 += blocks * B;
    }
  }
  constexpr int32_t kChunk = 240;  // values whose row sums one scalar pass holds on the stack
  Acc R[kChunk];
  for (; v0 < total; v0 += kChunk) {
    const int32_t n = total - v0 < kChunk ? total - v0 : kChunk;
    rowSums8u<Acc, Ch>(img, ker, kw, v0, n, R);
    if (rowsLeft == 1) {
      for (int32_t v = 0; v < n; ++v) dst[v0 + v] = finish8u((acc[v0 + v] + sumToFloat(R[v])) * dinv);
    } else {
      for (int32_t v = 0; v < n; ++v) acc[v0 + v] = acc[v0 + v] + sumToFloat(R[v]);
    }
  }
}

// Integer accumulator form (three and four channels, dstWidth + kernelWidth of 12 or more): every product
// into acc exactly; when rowsLeft is 1, dst = f(acc) times dinv, to nearest, saturated.
template <bool Vector, class Acc, int Ch>
void rowInt8u(const Wyq8u* img, int32_t width, const Wyq8u* ker, int32_t kw, Acc* acc, Wyq8u* dst,
              int32_t rowsLeft, float dinv) {
  const int32_t total = Ch * width;
  int32_t v0 = 0;
  if constexpr (Vector && sizeof(Acc) == 4) {
    using namespace rows8u;
    constexpr int P = kPhases<Ch>, B = P * kN;
    // Whole blocks, then single vectors of the blocks' phases in turn up to the last whole vector.
    const int32_t blocks = total / B * B;
    v0 = total / kN * kN;
    VI E[kTaps * P];
    for (int32_t j0 = 0; j0 < kw; j0 += kTaps) {
      const int32_t n = kw - j0 < kTaps ? kw - j0 : kTaps;
      taps<Ch>(ker, kw, j0, n, E);
      for (int32_t v = 0; v < blocks; v += B) {
        VI r[P];
        for (int m = 0; m < P; ++m) r[m] = simd::load<VI>(acc + v + m * kN);
        addTaps<Ch>(img, v, j0, n, E, r);
        for (int m = 0; m < P; ++m) simd::store(acc + v + m * kN, r[m]);
      }
      for (int32_t v = blocks, m = 0; v < v0; v += kN, ++m) {
        VI r = simd::load<VI>(acc + v);
        for (int32_t t = 0; t < n; ++t) r += product(img + v + Ch * (j0 + t), E[P * t + m]);
        simd::store(acc + v, r);
      }
    }
    if (rowsLeft == 1)
      for (int32_t v = 0; v < v0; v += kN) finish(simd::toFloat(simd::load<VI>(acc + v)) * dinv, dst + v);
  }
  for (int32_t j = 0; j < kw; ++j) {
    const Wyq8u* a = img + Ch * j;
    const Wyq8u* k = ker + Ch * (kw - 1 - j);
    for (int32_t v = v0; v < total; ++v) acc[v] += static_cast<Acc>(a[v]) * static_cast<Acc>(k[v % Ch]);
  }
  if (rowsLeft == 1)
    for (int32_t v = v0; v < total; ++v) dst[v] = finish8u(sumToFloat(acc[v]) * dinv);
}

// Whole-kernel form (three and four channels, 32-bit sums, kernels of at most 2 kMaxPairs pixels): one
// destination row at a time, each value's exact sum over every kernel row held in registers and finished
// at once, f(S) times dinv, to nearest, saturated (what the row accumulator gives after its last call).
// The kernel's taps, row by row and in a row from image pixel 0, are taken two at a time: a vector lane
// adds both products of its value with one PMADDWD on the two image values and the two taps in the halves
// of a 32-bit lane, the image values of two loads widened to 16 bits and interleaved.
namespace rows8u {
constexpr int kMaxPairs = 64;
constexpr int kGroup = 2 * kN;  // values of one group: the pair sums of an interleaveLo and an interleaveHi

// Tap pair i: image values at byte offsets a[i] and b[i] from a value's tap-0 element in the destination
// row's first image row, times ka[i][ch] and kb[i][ch] (ch: the value's channel); with an odd kernel the
// last pair's second tap is 0 at offset 0 (the vector body reads no second value). taps[s][i] holds pair
// i as two registers of 32-bit lanes for a group whose first value is of channel s, lane l of register h
// for the value at (l / 4) 8 + 4 h + l % 4 of the group (where the interleaves put it; 16-byte registers:
// 4 h + l).
template <int Ch>
struct PairTable {
  int32_t pairs;
  bool lone;  // the last pair has one tap
  intptr_t a[kMaxPairs], b[kMaxPairs];
  int32_t ka[kMaxPairs][Ch], kb[kMaxPairs][Ch];
  alignas(32) int32_t taps[Ch == 3 ? 3 : 1][kMaxPairs][2][kN];

  // Whether a kernel of kw x kh pixels fits.
  static bool fits(int32_t kw, int32_t kh) { return int64_t{kw} * kh <= 2 * kMaxPairs; }
  PairTable(const Wyq8u* ker, int32_t kernelStep, int32_t kw, int32_t kh, int32_t imageStep) {
    const int32_t n = kw * kh;
    pairs = (n + 1) / 2;
    lone = n & 1;
    for (int32_t i = 0; i < pairs; ++i)
      for (int32_t q = 0; q < 2; ++q) {
        const int32_t t = 2 * i + q, r = t / kw, j = t % kw;
        const bool none = t == n;
        const intptr_t off = none ? 0 : static_cast<intptr_t>(r) * imageStep + intptr_t{Ch} * j;
        (q ? b : a)[i] = off;
        const Wyq8u* px = none ? nullptr : srcRow<Wyq8u>(ker, kernelStep, kh - 1 - r) + Ch * (kw - 1 - j);
        for (int32_t ch = 0; ch < Ch; ++ch) (q ? kb : ka)[i][ch] = none ? 0 : px[ch];
      }
    for (int32_t s = 0; s < (Ch == 3 ? 3 : 1); ++s)
      for (int32_t i = 0; i < pairs; ++i)
        for (int32_t h = 0; h < 2; ++h)
          for (int32_t l = 0; l < kN; ++l) {
            const int32_t ch = (s + l / 4 * 8 + 4 * h + l % 4) % Ch;
            const uint32_t lane = static_cast<uint32_t>(ka[i][ch]) | static_cast<uint32_t>(kb[i][ch]) << 16;
            taps[s][i][h][l] = static_cast<int32_t>(lane);
          }
  }
};

// One group of the whole-kernel form: the values from a's tap-0 element with the taps tp of their first
// value's channel, full pairs of two taps and (lone) one of one, finished into out.
template <int Ch>
WYQ_SIMD_INLINE void wholeGroup(const Wyq8u* a, const PairTable<Ch>& t, const int32_t (*tp)[2][kN], int32_t full,
                                bool lone, float dinv, Wyq8u* out) {
  using V16 = simd::Vec<int16_t, sizeof(VI)>;
  // Two pairs a step into two sets of sums (exact: any order), added at the end.
  VI lo[2] = {simd::zero<VI>(), simd::zero<VI>()}, hi[2] = {simd::zero<VI>(), simd::zero<VI>()};
  auto add = [&](int32_t i, V16 B, int k) {
    const V16 A = simd::loadWiden<V16, uint8_t>(a + t.a[i]);
    lo[k] += simd::mulAddPairs(simd::interleaveLo(A, B), simd::load<V16>(tp[i][0]));
    hi[k] += simd::mulAddPairs(simd::interleaveHi(A, B), simd::load<V16>(tp[i][1]));
  };
  int32_t i = 0;
  for (; i + 2 <= full; i += 2) {
    add(i, simd::loadWiden<V16, uint8_t>(a + t.b[i]), 0);
    add(i + 1, simd::loadWiden<V16, uint8_t>(a + t.b[i + 1]), 1);
  }
  if (i < full) add(i, simd::loadWiden<V16, uint8_t>(a + t.b[i]), 0);
  if (lone) add(full, simd::zero<V16>(), 1);
  // Sums below 2^23 (at most 2 kMaxPairs products of 255 x 255) times |dinv| <= 1: in the int32 range, where
  // the saturating packs give the nearer limit.
  const VI l = simd::toInt32(simd::toFloat(lo[0] + lo[1]) * dinv);
  const VI h = simd::toInt32(simd::toFloat(hi[0] + hi[1]) * dinv);
  simd::storeNarrowSat<Wyq8u>(out, simd::Pack<V16, 1>{{simd::packSatBlocks<int16_t>(l, h)}});
}
}  // namespace rows8u

// One destination row of width pixels by the whole-kernel form: img is the row's first image row (the
// others at the table's offsets), dst the destination row. The vector body takes groups of kGroup values,
// the last one ending at the row's end (it may repeat values of the one before; rows narrower than a group
// take the scalar body).
template <bool Vector, int Ch>
void rowWhole8u(const Wyq8u* img, int32_t width, const rows8u::PairTable<Ch>& t, Wyq8u* dst, float dinv) {
  const int32_t total = Ch * width;
  if constexpr (Vector) {
    using namespace rows8u;
    if (total >= kGroup) {
      auto rows = [&](auto full, auto lone) {
        for (int32_t v0 = 0; v0 < total; v0 += kGroup) {
          const int32_t v = v0 + kGroup > total ? total - kGroup : v0;
          wholeGroup<Ch>(img + v, t, t.taps[v % Ch], full, lone, dinv, dst + v);
        }
      };
      // Kernels of 9 pixels (3 x 3) with the pair count known, their loop unrolled.
      if (t.pairs == 5 && t.lone) rows(std::integral_constant<int32_t, 4>{}, std::true_type{});
      else rows(t.pairs - (t.lone ? 1 : 0), t.lone);
      return;
    }
  }
  for (int32_t v = 0; v < total; ++v) {
    const int32_t ch = v % Ch;
    int32_t s = 0;
    for (int32_t i = 0; i < t.pairs; ++i)
      s += int32_t{img[v + t.a[i]]} * t.ka[i][ch] + int32_t{img[v + t.b[i]]} * t.kb[i][ch];
    dst[v] = finish8u(sumToFloat(s) * dinv);
  }
}


// One destination row of the one-channel 8u integer filter: for pixel x, the exact sum over kernel rows r
// and taps i of tap(r, i) * image(x + i, row r), tap(r, i) the int16 at taps[r * kwEven * 4 + (i / 2) * 8 +
// (i & 1)] (the tap table of the filter's pairs), then to bytes: shift >= 1 divides by 2^shift rounding to
// nearest with ties to even (x + 2^(shift-1) - 1 + ((x >> shift) & 1), then an arithmetic shift), shift 0
// converts f(x) * scale under the current rounding mode; saturated to 0 .. 255. Image row r lies r * step
// bytes after img. The scalar body is the general filter's row pair (its accumulation and conversion).
template <bool Vector>
void filterRow8u(const Wyq8u* img, int32_t step, int32_t kh, int32_t dw, const int16_t* taps, int32_t kw,
                 int32_t* sums, float scale, int32_t shift, Wyq8u* out) {
  const int32_t kwEven = (kw + 1) & ~1;
  int32_t x = 0;
  if constexpr (Vector) {
    using namespace rows8u;
    using VU = simd::Vec<uint32_t, sizeof(VI)>;
    using V16 = simd::Vec<int16_t, sizeof(VI)>;
    auto convert = [&](VI s, Wyq8u* o) {
      VI v;
      if (shift >= 1) {
        const VU u = simd::as<VU>(s), t = u + ((1u << (shift - 1)) - 1) + ((u >> shift) & 1u);
        v = simd::as<VI>(t) >> shift;
      } else {
        v = simd::toInt32(simd::toFloat(s) * scale);
      }
      simd::storeNarrowSat<Wyq8u>(o, simd::Pack<VI, 1>{{v}});  // saturates to 0 .. 255
    };
    auto tapPair = [](const int16_t* at) {
      int32_t kp;
      __builtin_memcpy(&kp, at, sizeof kp);
      return simd::as<V16>(simd::splat<VI>(kp));
    };
    // 2N pixels: the image values as 16-bit lanes, adjacent pairs (x + i, x + i + 1) interleaved into two
    // registers of 32-bit lanes, which in a 32-byte register hold the pixels in block order (put back
    // before the conversion).
    for (; x + 2 * kN <= dw; x += 2 * kN) {
      VI lo = simd::zero<VI>(), hi = simd::zero<VI>();
      for (int32_t r = 0; r < kh; ++r) {
        const Wyq8u* a = srcRow<Wyq8u>(img, step, r) + x;
        const int16_t* block = taps + int64_t{r} * kwEven * 4;
        int32_t p = 0;
        for (; 2 * p + 1 < kw; ++p) {
          const V16 A = simd::loadWiden<V16, uint8_t>(a + 2 * p), B = simd::loadWiden<V16, uint8_t>(a + 2 * p + 1);
          const V16 k = tapPair(block + 8 * p);
          lo += simd::mulAddPairs(simd::interleaveLo(A, B), k);
          hi += simd::mulAddPairs(simd::interleaveHi(A, B), k);
        }
        if (kw & 1) {  // the lone last tap, its partner 0 (no image value past the row is read)
          const V16 A = simd::loadWiden<V16, uint8_t>(a + 2 * p), Z = simd::zero<V16>();
          const V16 k = tapPair(block + 8 * p);
          lo += simd::mulAddPairs(simd::interleaveLo(A, Z), k);
          hi += simd::mulAddPairs(simd::interleaveHi(A, Z), k);
        }
      }
      if constexpr (sizeof(VI) == 32) {
        const __m256i l = simd::nat(lo), h = simd::nat(hi);
        lo = simd::fromNat<VI>(_mm256_permute2x128_si256(l, h, 0x20));
        hi = simd::fromNat<VI>(_mm256_permute2x128_si256(l, h, 0x31));
      }
      convert(lo, out + x);
      convert(hi, out + x + kN);
    }
    auto single = [&](int32_t at) {
      VI s = simd::zero<VI>();
      for (int32_t r = 0; r < kh; ++r) {
        const Wyq8u* a = srcRow<Wyq8u>(img, step, r) + at;
        const int16_t* block = taps + int64_t{r} * kwEven * 4;
        int32_t p = 0;
        for (; 2 * p + 1 < kw; ++p) {
          const VU pair = simd::loadWiden<VU, uint8_t>(a + 2 * p) | (simd::loadWiden<VU, uint8_t>(a + 2 * p + 1) << 16);
          s += simd::mulAddPairs(simd::as<V16>(pair), tapPair(block + 8 * p));
        }
        if (kw & 1) s += product(a + 2 * p, simd::splat<VI>(int32_t{block[8 * p]}));
      }
      convert(s, out + at);
    };
    for (; x + kN <= dw; x += kN) single(x);
    // In a row of at least one vector the last pixels as one ending at the row's end (it may repeat pixels
    // of the one before: the same sums, the same bytes), so no pixel is left to the scalar body.
    if (x < dw && dw >= kN) {
      single(dw - kN);
      x = dw;
    }
  }
  if (x < dw) {
    for (int32_t r = 0; r < kh; ++r)
      general::ownAFilterRow_8u_C1R(srcRow<Wyq8u>(img, step, r) + x, sums + x, dw - x, taps + int64_t{r} * kwEven * 4, kw, r);
    general::ownAConvert32s_8u(sums + x, dw - x, out + x, scale, shift);
  }
}

// ---- 32f -----------------------------------------------------------------------------------------------
//
// Each product and each sum rounded to single precision, no fused multiply-add, in the caller's
// floating-point environment. The vector bodies run blocks of the build's float width, then (32-byte
// builds) of 16 bytes, then the scalar body.

namespace rows32f {
using VF = simd::Vec<float, simd::kFloatBytes>;
using VF4 = simd::Vec<float, 16>;

// The tap vector of a four-channel kernel pixel: its four elements in every group of four lanes.
template <class V>
WYQ_SIMD_INLINE V tap4(const float* px) {
  if constexpr (sizeof(V) == 32) return simd::loadHalves<V>(px, px);
  else return simd::load<V>(px);
}

// Four channels: one kernel row added onto d, the block of values whose tap-0 image values are at a, in the
// per-value orders of rowC4_32f.
template <class V>
WYQ_SIMD_INLINE V c4Step(const float* a, int32_t width, const float* ker, int32_t kw, V d) {
  if (width < 8) {
    V T = simd::zero<V>();
    for (int32_t j = 0; j < kw; ++j) T = T + simd::load<V>(a + 4 * j) * tap4<V>(ker + 4 * (kw - 1 - j));
    return T + d;
  }
  int32_t o = 0;
  for (; o + 4 <= kw; o += 4) {
    const float* g = a + 4 * o;
    const float* k = ker + 4 * (kw - 1 - o);
    const V p0 = simd::load<V>(g) * tap4<V>(k), p1 = simd::load<V>(g + 4) * tap4<V>(k - 4);
    const V p2 = simd::load<V>(g + 8) * tap4<V>(k - 8), p3 = simd::load<V>(g + 12) * tap4<V>(k - 12);
    d = ((p2 + p1) + p0) + (p3 + d);
  }
  const float* g = a + 4 * o;
  const float* k = ker + 4 * (kw - 1 - o);
  switch (kw - o) {
    case 3:
      d = (simd::load<V>(g + 4) * tap4<V>(k - 4) + simd::load<V>(g) * tap4<V>(k)) +
          (simd::load<V>(g + 8) * tap4<V>(k - 8) + d);
      break;
    case 2: d = (d + simd::load<V>(g + 4) * tap4<V>(k - 4)) + simd::load<V>(g) * tap4<V>(k); break;
    case 1: d = d + simd::load<V>(g) * tap4<V>(k); break;
    default: break;
  }
  return d;
}

// One kernel row into one destination row, values from v while a whole V remains; returns the first
// value left.
template <class V>
WYQ_SIMD_INLINE int32_t c4Blocks(const float* img, int32_t width, const float* ker, int32_t kw, float* dst,
                                 int32_t v) {
  constexpr int N = simd::Lanes<V>::kN;
  for (; v + N <= 4 * width; v += N) simd::store(dst + v, c4Step<V>(img + v, width, ker, kw, simd::load<V>(dst + v)));
  return v;
}

// Every kernel row into one destination row from 0.0 (image row y + r with kernel row kh - 1 - r, r from
// 0), the block kept in a register; values from v while a whole V remains.
template <class V>
WYQ_SIMD_INLINE int32_t c4RowsBlocks(const Wyq32f* img, int32_t imageStep, const Wyq32f* ker, int32_t kernelStep,
                                     int32_t kh, int32_t width, int32_t kw, float* dst, int32_t v) {
  constexpr int N = simd::Lanes<V>::kN;
  for (; v + N <= 4 * width; v += N) {
    V d = simd::zero<V>();
    for (int32_t r = 0; r < kh; ++r)
      d = c4Step<V>(srcRow<Wyq32f>(img, imageStep, r) + v, width, srcRow<Wyq32f>(ker, kernelStep, kh - 1 - r), kw, d);
    simd::store(dst + v, d);
  }
  return v;
}
}  // namespace rows32f

// Four channels, one kernel row added into one destination row, per value (a_i the image value of tap
// o + i, k_i kernel column kernelWidth - 1 - o - i, old the destination value):
//   narrow (width below 8): T = 0, T = T + a_j k_j over all taps in order, dst = T + dst
//   wide, per group of four taps from the row's end: ((a2k2 + a1k1) + a0k0) + (a3k3 + old);
//         short groups (a1k1 + a0k0) + (a2k2 + old), (old + a1k1) + a0k0, old + a0k0
// c4Value: one value v of one kernel row added onto d (the scalar body).
inline float c4Value(const Wyq32f* img, int32_t width, const Wyq32f* ker, int32_t kw, int32_t v, float d) {
  const int32_t ch = v & 3;
  auto p = [&](int32_t t) { return img[v + 4 * t] * ker[4 * (kw - 1 - t) + ch]; };
  if (width < 8) {
    float T = 0.0f;
    for (int32_t j = 0; j < kw; ++j) T = T + p(j);
    return T + d;
  }
  int32_t o = 0;
  for (; o + 4 <= kw; o += 4) d = ((p(o + 2) + p(o + 1)) + p(o)) + (p(o + 3) + d);
  switch (kw - o) {
    case 3: d = (p(o + 1) + p(o)) + (p(o + 2) + d); break;
    case 2: d = (d + p(o + 1)) + p(o); break;
    case 1: d = d + p(o); break;
    default: break;
  }
  return d;
}
template <bool Vector>
void rowC4_32f(const Wyq32f* img, int32_t width, const Wyq32f* ker, int32_t kw, Wyq32f* dst) {
  const int32_t total = 4 * width;
  int32_t v = 0;
  if constexpr (Vector) {
    v = rows32f::c4Blocks<rows32f::VF>(img, width, ker, kw, dst, v);
    if constexpr (sizeof(rows32f::VF) == 32) v = rows32f::c4Blocks<rows32f::VF4>(img, width, ker, kw, dst, v);
  }
  for (; v < total; ++v) dst[v] = c4Value(img, width, ker, kw, v, dst[v]);
}

// One whole destination row of four channels: from 0.0, image row r (r * imageStep bytes after img) with
// kernel row kh - 1 - r (of the kernel at ker) for r = 0 .. kh - 1, each as rowC4_32f adds it.
template <bool Vector>
void rowsC4_32f(const Wyq32f* img, int32_t imageStep, const Wyq32f* ker, int32_t kernelStep, int32_t kh,
                int32_t width, int32_t kw, Wyq32f* dst) {
  const int32_t total = 4 * width;
  int32_t v = 0;
  if constexpr (Vector) {
    v = rows32f::c4RowsBlocks<rows32f::VF>(img, imageStep, ker, kernelStep, kh, width, kw, dst, v);
    if constexpr (sizeof(rows32f::VF) == 32)
      v = rows32f::c4RowsBlocks<rows32f::VF4>(img, imageStep, ker, kernelStep, kh, width, kw, dst, v);
  }
  for (; v < total; ++v) {
    float d = 0.0f;
    for (int32_t r = 0; r < kh; ++r)
      d = c4Value(srcRow<Wyq32f>(img, imageStep, r), width, srcRow<Wyq32f>(ker, kernelStep, kh - 1 - r), kw, v, d);
    dst[v] = d;
  }
}

// Three channels: the sums of one group of eight taps (W = 8) or of the row kernel of width W (1 .. 7)
// over the products p_t, t = 0 .. W - 1: the storing sum (also the row sum S that the last pixel of a row
// of odd width adds as v + S) and the add into v for every other pixel.
template <int W, class T>
WYQ_SIMD_INLINE T c3Store(const T* p) {
  if constexpr (W == 8) return ((((p[0] + p[3]) + (p[1] + p[2])) + p[4]) + p[5]) + (p[6] + p[7]);
  else if constexpr (W == 1) return p[0];
  else if constexpr (W == 2) return p[0] + p[1];
  else if constexpr (W == 3) return p[0] + (p[1] + p[2]);
  else if constexpr (W == 4) return (p[0] + p[3]) + (p[1] + p[2]);
  else if constexpr (W == 5) return ((p[0] + p[4]) + p[3]) + (p[1] + p[2]);
  else if constexpr (W == 6) return (((p[0] + p[3]) + (p[1] + p[2])) + p[4]) + p[5];
  else return ((((p[0] + p[3]) + (p[1] + p[2])) + p[4]) + p[5]) + p[6];
}
template <int W, class T>
WYQ_SIMD_INLINE T c3Add(T v, const T* p) {
  if constexpr (W == 8) return (((((v + p[0]) + p[3]) + (p[1] + p[2])) + p[4]) + p[5]) + (p[6] + p[7]);
  else if constexpr (W == 1) return v + p[0];
  else if constexpr (W == 2) return (v + p[0]) + p[1];
  else if constexpr (W == 3) return (v + p[0]) + (p[1] + p[2]);
  else if constexpr (W == 4) return ((v + p[0]) + p[3]) + (p[1] + p[2]);
  else if constexpr (W == 5) return (((v + p[0]) + p[4]) + p[3]) + (p[1] + p[2]);
  else if constexpr (W == 6) return ((((v + p[0]) + p[3]) + (p[1] + p[2])) + p[4]) + p[5];
  else return (((((v + p[0]) + p[3]) + (p[1] + p[2])) + p[4]) + p[5]) + p[6];
}

namespace rows32f {
// Pixels from x while a whole block of N pixels remains before `end`; returns the first pixel left.
template <int W, class V>
WYQ_SIMD_INLINE int32_t c3Blocks(const float* img, const float* kerPix, int32_t end, float* out, bool store,
                                 int32_t x) {
  constexpr int N = simd::Lanes<V>::kN;
  if (x + N > end) return x;
  V E[W][3];
  for (int t = 0; t < W; ++t) tapVectors<V, 3>(kerPix - 3 * t, E[t]);
  // Wide kernels: runs of kRun blocks one phase at a time, so that the phase's W tap vectors stay in
  // registers (the 3 W of all phases would not); every output vector still takes its own chain.
  constexpr int kRun = 4;
  if constexpr (3 * W > 12) {
    for (; x + kRun * N <= end; x += kRun * N)
      for (int m = 0; m < 3; ++m) {
        V e[W];
        for (int t = 0; t < W; ++t) e[t] = E[t][m];
        for (int b = 0; b < kRun; ++b) {
          const int32_t v = 3 * (x + b * N) + m * N;
          V p[W];
          for (int t = 0; t < W; ++t) p[t] = simd::load<V>(img + v + 3 * t) * e[t];
          simd::store(out + v, store ? c3Store<W>(p) : c3Add<W>(simd::load<V>(out + v), p));
        }
      }
  }
  for (; x + N <= end; x += N)
    for (int m = 0; m < 3; ++m) {
      const int32_t v = 3 * x + m * N;
      V p[W];
      for (int t = 0; t < W; ++t) p[t] = simd::load<V>(img + v + 3 * t) * E[t][m];
      simd::store(out + v, store ? c3Store<W>(p) : c3Add<W>(simd::load<V>(out + v), p));
    }
  return x;
}

// The tap vectors of c3Blocks for kernel rows 0 … kh − 1 (kerPix[r] that of kernel row r), kh ≤ kMaxRows,
// built once for every destination row of a call.
constexpr int32_t kMaxRows = 8;
template <int W, class V>
struct RowTaps {
  V E[kMaxRows][W][3];
  void build(const float* const* kerPix, int32_t kh) {
    for (int32_t r = 0; r < kh; ++r)
      for (int t = 0; t < W; ++t) tapVectors<V, 3>(kerPix[r] - 3 * t, E[r][t]);
  }
};

// The storing calls of c3Blocks for kernel rows kh − 1 … 0 (img[r] the image row of kernel row r) in one
// pass: each output vector takes row kh − 1 stored and the others added in that order, the same operations
// as one call per row, its partial sum kept in a register between rows.
template <int W, class V>
WYQ_SIMD_INLINE int32_t c3BlocksRows(const float* const* img, const RowTaps<W, V>& taps, int32_t kh, int32_t end,
                                     float* out, int32_t x) {
  constexpr int N = simd::Lanes<V>::kN;
  auto block = [&](int32_t v, int m) {
    V p[W];
    for (int t = 0; t < W; ++t) p[t] = simd::load<V>(img[kh - 1] + v + 3 * t) * taps.E[kh - 1][t][m];
    V acc = c3Store<W>(p);
    for (int32_t r = kh - 2; r >= 0; --r) {
      for (int t = 0; t < W; ++t) p[t] = simd::load<V>(img[r] + v + 3 * t) * taps.E[r][t][m];
      acc = c3Add<W>(acc, p);
    }
    simd::store(out + v, acc);
  };
  // Runs of kRun blocks one phase at a time, so that a phase's taps are loaded once per run.
  constexpr int kRun = 4;
  for (; x + kRun * N <= end; x += kRun * N)
    for (int m = 0; m < 3; ++m)
      for (int b = 0; b < kRun; ++b) block(3 * (x + b * N) + m * N, m);
  for (; x + N <= end; x += N)
    for (int m = 0; m < 3; ++m) block(3 * x + m * N, m);
  return x;
}

// ---- row pairs: outputs held in registers across every kernel row ----
//
// Destination rows y and y + 1 meet image row y + s with kernel rows K - 1 - s and K - s, so one load of an
// image window serves both; a tap vector serves the B vector blocks of one phase. Each output keeps its own
// chain, in the order of one call per kernel row: the groups of kernel rows K - 1 … 0 (group by group), then
// the remainder of kernel rows K - 1 … 0, the running value in a register from the first product to the
// store.

// The additions of c3Add<W> as terms taken onto the running value in turn: one product, or the sum of two
// (second >= 0). The first term is product 0 alone, which a storing pass takes as the value (c3Store<W>).
struct C3Term {
  int first, second;
};
template <int W>
constexpr int kC3Terms = W == 1 ? 1 : W <= 3 ? 2 : W <= 6 ? W - 1 : 6;
template <int W>
constexpr C3Term c3Term(int k) {
  if (k == 0) return {0, -1};
  if (W == 2) return {1, -1};
  if (W == 3) return {1, 2};
  if (W == 5) return k == 1 ? C3Term{4, -1} : k == 2 ? C3Term{3, -1} : C3Term{1, 2};
  if (k == 1) return {3, -1};  // W 4, 6, 7, 8: 3, (1 2), 4, 5, then 6 (W 7) or (6 7) (W 8)
  if (k == 2) return {1, 2};
  if (k == 5 && W == 8) return {6, 7};
  return {k + 1, -1};
}

// Term k of one pass of W taps for R destination rows (R 1 or 2) over B vector blocks of one phase: a at
// the tap-0 window of block 0 in the image row (block b 3 N floats on, tap t 3 t floats on), tap[i] the
// pass's tap vectors of row i (tap t at tap[i][3 t]), acc[i][b] the running values. Store: row R - 1 takes
// the pass as its first (c3Store<W>). Each window is loaded once for the R rows, each tap vector once for
// the B blocks. Products and sums take their operands in the written order (image value times tap, the
// running value first), so that where two NaNs meet every build keeps the same one.
template <int W, int k, int B, int R, bool Store, class V>
WYQ_SIMD_INLINE void c3PairTerm(const float* a, const V* const* tap, V (*acc)[B]) {
  constexpr int N = simd::Lanes<V>::kN;
  constexpr C3Term T = c3Term<W>(k);
  V ta[R], tb[R];
  for (int i = 0; i < R; ++i) {
    const V* const ti = simd::held(tap[i]);
    ta[i] = ti[3 * T.first];
    if constexpr (T.second >= 0) tb[i] = ti[3 * T.second];
  }
  for (int b = 0; b < B; ++b) {
    const V wa = simd::held(simd::load<V>(a + 3 * N * b + 3 * T.first));
    V wb{};
    if constexpr (T.second >= 0) wb = simd::held(simd::load<V>(a + 3 * N * b + 3 * T.second));
    for (int i = 0; i < R; ++i) {
      V p = simd::mulKeepingFirstNaN(wa, ta[i]);
      if constexpr (T.second >= 0) p = simd::addKeepingFirstNaN(p, simd::mulKeepingFirstNaN(wb, tb[i]));
      acc[i][b] = simd::held(Store && k == 0 && i == R - 1 ? p : simd::addKeepingFirstNaN(acc[i][b], p));
    }
  }
}
template <int W, int B, int R, bool Store, class V, int... K>
WYQ_SIMD_INLINE void c3PairPass(const float* a, const V* const* tap, V (*acc)[B], std::integer_sequence<int, K...>) {
  (c3PairTerm<W, K, B, R, Store>(a, tap, acc), ...);
}
template <int W, int B, int R, bool Store, class V>
WYQ_SIMD_INLINE void c3PairPass(const float* a, const V* const* tap, V (*acc)[B]) {
  c3PairPass<W, B, R, Store>(a, tap, acc, std::make_integer_sequence<int, kC3Terms<W>>{});
}

// Tap vectors of a whole kernel for the row pairs: tap t (image pixel x + t, kernel pixel kw - 1 - t) of
// kernel row r, phase m, at E[3 (r kw + t) + m]. Kernels of at most kMaxPixels pixels (16 KiB of 32-byte
// tap vectors).
template <class V>
struct PairTaps {
  static constexpr int32_t kMaxPixels = 169;
  V E[3 * kMaxPixels];
  int32_t kw;
  PairTaps(const Wyq8u* ker, int32_t kernelStep, int32_t kw_, int32_t kh) : kw(kw_) {
    for (int32_t r = 0; r < kh; ++r)
      for (int32_t t = 0; t < kw; ++t)
        tapVectors<V, 3>(srcRow<Wyq32f>(ker, kernelStep, r) + 3 * (kw - 1 - t), E + 3 * (r * kw + t));
  }
  const V* at(int32_t r, int32_t t, int m) const { return E + 3 * (r * kw + t) + m; }
};

// The passes of W taps from t0, t0 + 8, … (count of them) of kernel row r, image row s of the pair, into
// the row at acc alone; store: its first pass stores.
template <int W, int B, class V>
WYQ_SIMD_INLINE void c3PairOne(const Wyq8u* img, int32_t step, const PairTaps<V>& taps, int32_t s, int32_t r,
                               int32_t t0, int32_t count, int m, bool store, V (*acc)[B]) {
  const Wyq32f* a = srcRow<Wyq32f>(img, step, s);
  for (int32_t g = 0; g < count; ++g) {
    const int32_t t = t0 + 8 * g;
    const V* tp[1] = {taps.at(r, t, m)};
    if (store && g == 0) c3PairPass<W, B, 1, true>(a + 3 * t, tp, acc);
    else c3PairPass<W, B, 1, false>(a + 3 * t, tp, acc);
  }
}

// The passes of W taps from t0, t0 + 8, … (count of them) of every kernel row for the row pair: image rows
// y + s for s = 0 … K (img: row y at the block's tap-0 window, rows step bytes apart), each image row's
// passes in turn. store: the first pass of each destination row stores.
template <int W, int B, class V>
WYQ_SIMD_INLINE void c3PairRows(const Wyq8u* img, int32_t step, const PairTaps<V>& taps, int32_t kh, int32_t t0,
                                int32_t count, int m, bool store, V (*acc)[B]) {
  c3PairOne<W, B>(img, step, taps, 0, kh - 1, t0, count, m, store, acc);
  for (int32_t s = 1; s < kh; ++s) {
    const Wyq32f* a = srcRow<Wyq32f>(img, step, s);
    for (int32_t g = 0; g < count; ++g) {
      const int32_t t = t0 + 8 * g;
      const V* tp[2] = {taps.at(kh - 1 - s, t, m), taps.at(kh - s, t, m)};
      if (store && s == 1 && g == 0) c3PairPass<W, B, 2, true>(a + 3 * t, tp, acc);
      else c3PairPass<W, B, 2, false>(a + 3 * t, tp, acc);
    }
  }
  c3PairOne<W, B>(img, step, taps, kh, 0, t0, count, m, store && kh == 1, acc + 1);
}

// Destination rows y, y + 1 (out0, out1), pixels x .. x + B N - 1, every phase: the G groups of eight taps,
// then the remainder of width Rem (0: none). Groups: G is 1 or more; without them (a kernel narrower than
// 8) the remainder's passes are the first and store. img: image row y at pixel x, rows step bytes apart.
template <int Rem, int B, bool Groups, class V>
WYQ_SIMD_INLINE void c3PairBlocks(const Wyq8u* img, int32_t step, const PairTaps<V>& taps, int32_t G, int32_t kh,
                                  float* out0, float* out1) {
  static_assert(Groups || Rem > 0, "a kernel of at least one column");
  constexpr int N = simd::Lanes<V>::kN;
  for (int m = 0; m < 3; ++m) {
    const Wyq8u* a = img + sizeof(float) * m * N;
    V acc[2][B] = {};  // every value stored by its first pass before it is read
    if constexpr (Groups) c3PairRows<8, B>(a, step, taps, kh, 0, G, m, true, acc);
    if constexpr (Rem > 0) c3PairRows<Rem, B>(a, step, taps, kh, 8 * G, 1, m, !Groups, acc);
    for (int b = 0; b < B; ++b) {
      simd::store(out0 + 3 * N * b + m * N, acc[0][b]);
      simd::store(out1 + 3 * N * b + m * N, acc[1][b]);
    }
  }
}
}  // namespace rows32f

// The scalar form of rowC3_32f from pixel x on.
template <int W>
void rowC3Tail32f(const Wyq32f* img, const Wyq32f* kerPix, int32_t x, int32_t dw, Wyq32f* out, bool store) {
  const bool odd = dw & 1;
  float p[W];
  for (int32_t v = 3 * x; v < 3 * dw; ++v) {
    const int32_t ch = v % 3;
    for (int t = 0; t < W; ++t) p[t] = img[v + 3 * t] * kerPix[ch - 3 * t];
    if (store) out[v] = c3Store<W>(p);
    else if (odd && v >= 3 * (dw - 1)) out[v] = out[v] + c3Store<W>(p);
    else out[v] = c3Add<W>(out[v], p);
  }
}

// Three channels, one kernel row into one destination row of dw pixels: the W taps whose first image
// pixel is img and whose kernel pixels are kerPix, kerPix - 1 pixel, ... (tap t: image pixel x + t times
// kernel pixel kerPix - t). store: the first contribution, stored as it is.
template <bool Vector, int W>
void rowC3_32f(const Wyq32f* img, const Wyq32f* kerPix, int32_t dw, Wyq32f* out, bool store) {
  const bool odd = dw & 1;
  int32_t x = 0;
  if constexpr (Vector) {
    const int32_t end = dw - (odd ? 1 : 0);  // the odd row's last pixel adds in its own form
    x = rows32f::c3Blocks<W, rows32f::VF>(img, kerPix, end, out, store, x);
    if constexpr (sizeof(rows32f::VF) == 32) x = rows32f::c3Blocks<W, rows32f::VF4>(img, kerPix, end, out, store, x);
  }
  rowC3Tail32f<W>(img, kerPix, x, dw, out, store);
}

// rowC3_32f for kernel rows kh − 1 … 0 in turn (img[r], kerPix[r] those of kernel row r, the first
// storing), kh ≤ rows32f::kMaxRows: the vector blocks of all rows in one pass. Built once per kernel, used
// for every destination row.
template <bool Vector, int W>
struct RowsC3_32f {
  const Wyq32f* const* kerPix;
  int32_t kh;
  rows32f::RowTaps<W, rows32f::VF> taps;
  rows32f::RowTaps<W, rows32f::VF4> taps4;
  RowsC3_32f(const Wyq32f* const* k, int32_t rows) : kerPix(k), kh(rows) {
    if constexpr (Vector) {
      taps.build(kerPix, kh);
      if constexpr (sizeof(rows32f::VF) == 32) taps4.build(kerPix, kh);
    }
  }
  void operator()(const Wyq32f* const* img, int32_t dw, Wyq32f* out) const {
    int32_t x = 0;
    if constexpr (Vector) {
      const int32_t end = dw - (dw & 1);  // the odd row's last pixel adds in its own form
      x = rows32f::c3BlocksRows<W>(img, taps, kh, end, out, x);
      if constexpr (sizeof(rows32f::VF) == 32) x = rows32f::c3BlocksRows<W>(img, taps4, kh, end, out, x);
    }
    for (int32_t r = kh - 1; r >= 0; --r) rowC3Tail32f<W>(img[r], kerPix[r], x, dw, out, r == kh - 1);
  }
};


// ---- 16s -----------------------------------------------------------------------------------------------
//
// Products are exact in 32 bits; two of them are added exactly first (a pair sum; the only one past the
// int32 range, 2^31 from four -32768 operands, is taken as 2^31). A vector lane forms a pair sum with
// PMADDWD on the two image values and the two taps in the halves of a 32-bit lane, whose wrap of that
// one sum to -2^31 is taken back like the scalar body's; a single product the same way with zero high
// halves. Taps are grouped from the kernel row's end: group g holds taps 4g .. 4g + 3 (tap t: image pixel
// x + t times kernel column kernelWidth - 1 - t), the kernelWidth mod 4 remaining taps form a last, short
// group.
//   wide form:   per group new = (old + f(q1)) + f(q2); short groups (old + f(q1)) + f(p), old + f(q1),
//                old + f(p)
//   narrow form (three channels, width + kernelWidth below 12): L = 0, full groups (L + f(q1)) + f(q2),
//                short taps one by one, then new = old + L

inline float pairF16s(int32_t p, int32_t q) {
  const int32_t s = static_cast<int32_t>(static_cast<uint32_t>(p) + static_cast<uint32_t>(q));
  return s == INT32_MIN ? 2147483648.0f : static_cast<float>(s);
}

namespace rows16s {
using VI = simd::Vec<int32_t, simd::kIntBytes>;
using VF = simd::Vec<float, simd::kIntBytes>;
using VU = simd::Vec<uint32_t, simd::kIntBytes>;
using V16 = simd::Vec<int16_t, simd::kIntBytes>;
constexpr int kN = simd::Lanes<VI>::kN;
constexpr int kTaps = 32;  // taps of one table of tap vectors (a multiple of 4: whole groups)

// f of pair sums q formed by PMADDWD.
WYQ_SIMD_INLINE VF pairF(VI q) {
  return simd::select(q == INT32_MIN, simd::splat<VF>(2147483648.0f), simd::toFloat(q));
}
// The image values at a (low halves) and b (high halves) of the lanes.
WYQ_SIMD_INLINE VI pairOf(const Wyq16s* a, const Wyq16s* b) {
  return simd::as<VI>(simd::loadWiden<VU, uint16_t>(a) | (simd::loadWiden<VU, uint16_t>(b) << 16));
}
WYQ_SIMD_INLINE VI mulAdd(VI pairs, VI taps) { return simd::mulAddPairs(simd::as<V16>(pairs), simd::as<V16>(taps)); }

// The finished 16s values of v (scaled sums) at dst: beyond the range the nearer limit.
WYQ_SIMD_INLINE void finish(VF v, Wyq16s* dst) {
  v = simd::minOf(simd::maxOf(v, simd::splat<VF>(-32768.0f)), simd::splat<VF>(32767.0f));
  simd::storeNarrowSat<Wyq16s>(dst, simd::Pack<VI, 1>{{simd::toInt32(v)}});  // in range: no lane saturates
}

// Tap vectors of taps j0 .. j0 + n - 1 (n taps, j0 a multiple of 4): per tap pair (t, t + 1) of a group
// the pair vector (tap t low, tap t + 1 high), a lone last tap alone (high halves zero); tap t at
// E[P t + m] for the first tap of a pair or a lone tap.
template <int Ch>
WYQ_SIMD_INLINE void taps(const Wyq16s* ker, int32_t kw, int32_t j0, int32_t n, VI* E) {
  constexpr int P = kPhases<Ch>;
  for (int32_t t = 0; t < n; t += 2) {
    VI lo[P], hi[P];
    tapVectors<VI, Ch>(ker + Ch * (kw - 1 - j0 - t), lo);
    if (t + 1 < n) tapVectors<VI, Ch>(ker + Ch * (kw - 2 - j0 - t), hi);
    for (int m = 0; m < P; ++m) {
      const VU h = t + 1 < n ? simd::as<VU>(hi[m]) << 16 : simd::zero<VU>();
      E[P * t + m] = simd::as<VI>((simd::as<VU>(lo[m]) & 0xFFFFu) | h);
    }
  }
}

// The wide form's groups of taps j0 .. j0 + n - 1 onto d, for the P vectors of the block at img (tap 0).
template <int Ch>
WYQ_SIMD_INLINE void wideGroups(const Wyq16s* img, int32_t j0, int32_t n, const VI* E, VF* d) {
  constexpr int P = kPhases<Ch>;
  for (int m = 0; m < P; ++m) {
    const Wyq16s* a = img + m * kN + Ch * j0;
    auto q = [&](int32_t t) { return pairF(mulAdd(pairOf(a + Ch * t, a + Ch * (t + 1)), E[P * t + m])); };
    auto p = [&](int32_t t) { return simd::toFloat(mulAdd(simd::loadWiden<VI, uint16_t>(a + Ch * t), E[P * t + m])); };
    VF v = d[m];
    int32_t t = 0;
    for (; t + 4 <= n; t += 4) v = (v + q(t)) + q(t + 2);
    switch (n - t) {
      case 3: v = (v + q(t)) + p(t + 2); break;
      case 2: v = v + q(t); break;
      case 1: v = v + p(t); break;
      default: break;
    }
    d[m] = v;
  }
}
}  // namespace rows16s

// One value of one call: a at the value's tap-0 image element, k at the same channel of kernel column 0.
template <int Ch>
inline float wideValue16s(float old, const Wyq16s* a, const Wyq16s* k, int32_t kw) {
  auto p = [&](int32_t t) { return int32_t{a[Ch * t]} * int32_t{k[Ch * (kw - 1 - t)]}; };
  int32_t t = 0;
  for (; t + 4 <= kw; t += 4) old = (old + pairF16s(p(t), p(t + 1))) + pairF16s(p(t + 2), p(t + 3));
  switch (kw - t) {
    case 3: old = (old + pairF16s(p(t), p(t + 1))) + static_cast<float>(p(t + 2)); break;
    case 2: old = old + pairF16s(p(t), p(t + 1)); break;
    case 1: old = old + static_cast<float>(p(t)); break;
    default: break;
  }
  return old;
}

template <int Ch>
inline float narrowValue16s(float old, const Wyq16s* a, const Wyq16s* k, int32_t kw) {
  auto p = [&](int32_t t) { return int32_t{a[Ch * t]} * int32_t{k[Ch * (kw - 1 - t)]}; };
  float L = 0.0f;
  int32_t t = 0;
  for (; t + 4 <= kw; t += 4) L = (L + pairF16s(p(t), p(t + 1))) + pairF16s(p(t + 2), p(t + 3));
  for (; t < kw; ++t) L = L + static_cast<float>(p(t));
  return old + L;
}

// One row kernel call of three or four channels over `width` pixels; rowsLeft 1 finishes into dst.
template <bool Vector, int Ch>
void row16s(const Wyq16s* img, int32_t width, const Wyq16s* ker, int32_t kw, float* acc, Wyq16s* dst,
            int32_t rowsLeft, float dinv) {
  const bool narrow = Ch == 3 && width + kw < 12;
  const int32_t total = Ch * width;
  int32_t v0 = 0;
  if constexpr (Vector) {
    using namespace rows16s;
    constexpr int P = kPhases<Ch>, B = P * kN;
    if (!narrow) {
      v0 = total / B * B;
      VI E[kTaps * P];
      for (int32_t j0 = 0; j0 < kw; j0 += kTaps) {
        const int32_t n = kw - j0 < kTaps ? kw - j0 : kTaps;
        const bool last = j0 + n == kw;
        taps<Ch>(ker, kw, j0, n, E);
        for (int32_t v = 0; v < v0; v += B) {
          VF d[P];
          for (int m = 0; m < P; ++m) d[m] = simd::load<VF>(acc + v + m * kN);
          wideGroups<Ch>(img + v, j0, n, E, d);
          for (int m = 0; m < P; ++m) {
            if (last && rowsLeft == 1) finish(d[m] * dinv, dst + v + m * kN);
            else simd::store(acc + v + m * kN, d[m]);
          }
        }
      }
    }
  }
  for (int32_t v = v0; v < total; ++v) {
    const int32_t ch = v % Ch;
    const float s = narrow ? narrowValue16s<Ch>(acc[v], img + v, ker + ch, kw)
                           : wideValue16s<Ch>(acc[v], img + v, ker + ch, kw);
    if (rowsLeft == 1) dst[v] = finish16s(s * dinv);
    else acc[v] = s;
  }
}

// The one-channel large-kernel path's summing order, for a vector of pixels or one pixel alike: four
// partial sums from zero over blocks of 16 taps, q(j) the pair sum of taps j and j + 1, a tail by the bits
// of kw mod 16 from 8 down (single(j) the lone last tap), then (P0 + P2) + (P1 + P3).
template <class F, class Q, class S>
inline F pairOrderSum(F zero, int32_t kw, const Q& q, const S& single) {
  F P[4] = {zero, zero, zero, zero};
  int32_t j = 0;
  for (; j + 16 <= kw; j += 16)
    for (int32_t i = 0; i < 4; ++i) P[i] = (P[i] + q(j + 2 * i)) + q(j + 8 + 2 * i);
  const int32_t n = kw - j;
  if (n & 8) {
    for (int32_t i = 0; i < 4; ++i) P[i] = P[i] + q(j + 2 * i);
    j += 8;
  }
  if (n & 4) {
    P[0] = P[0] + q(j);
    P[1] = P[1] + q(j + 2);
    j += 4;
  }
  if (n & 2) {
    P[0] = P[0] + q(j);
    j += 2;
  }
  if (n & 1) P[0] = P[0] + single(j);
  return (P[0] + P[2]) + (P[1] + P[3]);
}

// One row pair of the one-channel large-kernel path, for every destination pixel; accumulates only:
// acc + pairOrderSum, one grouping at every address.
template <bool Vector>
void rowC1_16s(const Wyq16s* img, int32_t width, const Wyq16s* ker, int32_t kw, float* acc) {
  int32_t x = 0;
  if constexpr (Vector) {
    using namespace rows16s;
    for (; x + kN <= width; x += kN) {
      const Wyq16s* a = img + x;
      // Image pair (x + j + 1 low, x + j high) against the kernel's adjacent (kw - 2 - j, kw - 1 - j).
      auto q = [&](int32_t j) {
        int32_t kp;
        __builtin_memcpy(&kp, ker + kw - 2 - j, sizeof kp);
        return pairF(mulAdd(pairOf(a + j + 1, a + j), simd::splat<VI>(kp)));
      };
      auto single = [&](int32_t j) {
        return simd::toFloat(simd::loadWiden<VI, int16_t>(a + j) * int32_t{ker[kw - 1 - j]});
      };
      simd::store(acc + x, simd::load<VF>(acc + x) + pairOrderSum(simd::zero<VF>(), kw, q, single));
    }
  }
  for (; x < width; ++x) {
    const Wyq16s* a = img + x;
    auto p = [&](int32_t j) { return int32_t{a[j]} * int32_t{ker[kw - 1 - j]}; };
    auto q = [&](int32_t j) { return pairF16s(p(j), p(j + 1)); };
    auto single = [&](int32_t j) { return static_cast<float>(p(j)); };
    acc[x] = acc[x] + pairOrderSum(0.0f, kw, q, single);
  }
}

}  // namespace valid
}  // namespace convolution
}  // namespace filter
}  // namespace image
WYQ_NS_END

#endif
