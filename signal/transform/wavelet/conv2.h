// Prepared single-precision filters of the two-channel filter banks, shared by the signal wavelet
// transforms and the image library's 2-D wavelets (each library compiles its own copy of these inline
// bodies). Neither keeps signal history: the samples before a call are read from memory in front of src.
//
// Down2ConvState: filtering followed by keeping every second output, dst[k] = sum_m h[m] src[2k - m],
// m < L. Up2ConvState: up-sampling by two (u[2m] = src[m], u[2m + 1] = 0) followed by filtering,
// dst[n] = sum_j h[j] u[n + p - j] at phase p (0 or 1).
//
// Both states live on a 16-byte boundary in their user's block and carry no tag. The header is 16 bytes
// in every build: tapCount and the byte offsets, from the state's start, of the two tap copies (an offset
// keeps the header one size where pointers take 8 bytes; 0 stands for a missing copy).
//   Down2: header, the taps in order (round16(4L) bytes), the paired copy: groups of four floats
//          {h[L-1-2g], h[L-2-2g], h[L-1-2g], h[L-2-2g]} and, for odd L, {h[0], 0, h[0], 0}
//          (16 ceil(L/2) bytes). Size 16 + round16(4L) + 16 ceil(L/2).
//   Up2:   header, the taps in order (round16(4L) bytes), the broadcast copy: block i holds four copies
//          of h[L-1-i], and a block of zeros follows for odd L (16 ((L + 1) & ~1) bytes).
//          Size 16 + round16(4L) + 16 ((L + 1) & ~1).
//
// Arithmetic is single precision with every product rounded before it is added. A down-sampled output is
// the sum of two partial sums, one over h[L-1], h[L-3], ... and one over h[L-2], h[L-4], ..., each
// accumulated from the oldest sample, so the result does not depend on the output's position in a call.
// An up-sampled output is summed from the oldest source sample to the newest; the accumulating form then
// adds it to the destination. A single tap at phase 1 follows the same rule as every other filter:
// dst[2k + 1] = h0 src[k + 1], even outputs 0.
#ifndef WYQ_SIGNAL_WAVELET_CONV2_H
#define WYQ_SIGNAL_WAVELET_CONV2_H

#include <stdint.h>

#include "frame/export.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace wavelet {

struct Conv2Header {
  int32_t tapCount;
  int32_t tapsOff;   // the taps in the caller's order
  int32_t copyOff;   // the paired (down) or broadcast (up) copy
  int32_t reserved;
};
static_assert(sizeof(Conv2Header) == 16, "one header size in every build");

constexpr int64_t round16(int64_t x) { return (x + 15) & ~int64_t{15}; }

inline int64_t down2StateBytes(int64_t l) { return 16 + round16(4 * l) + 16 * ((l + 1) / 2); }
inline int64_t up2StateBytes(int64_t l) { return 16 + round16(4 * l) + 16 * ((l + 1) & ~int64_t{1}); }

inline const float* conv2Taps(const void* state) {
  const Conv2Header* h = static_cast<const Conv2Header*>(state);
  return reinterpret_cast<const float*>(static_cast<const uint8_t*>(state) + h->tapsOff);
}

// ---- down-sampling filter ----------------------------------------------------------------------------

// Refills both copies from taps with the tap count already in the header.
inline void ownsConvDown2SetFiltTaps_32f(void* state, const float* taps) {
  Conv2Header* h = static_cast<Conv2Header*>(state);
  const int32_t l = h->tapCount;
  float* t = reinterpret_cast<float*>(static_cast<uint8_t*>(state) + h->tapsOff);
  float* p = reinterpret_cast<float*>(static_cast<uint8_t*>(state) + h->copyOff);
  for (int32_t i = 0; i < l; ++i) t[i] = taps[i];
  int32_t g = 0;
  for (; 2 * g + 1 < l; ++g) {
    p[4 * g] = p[4 * g + 2] = taps[l - 1 - 2 * g];
    p[4 * g + 1] = p[4 * g + 3] = taps[l - 2 - 2 * g];
  }
  if (l & 1) {
    p[4 * g] = p[4 * g + 2] = taps[0];
    p[4 * g + 1] = p[4 * g + 3] = 0.0f;
  }
}

// Returns the state's size; with a non-null state also builds it. tapCount >= 1 and taps non-null.
inline int32_t ownsConvDown2Init_32f_new(void* state, const float* taps, int32_t tapCount) {
  const int64_t size = down2StateBytes(tapCount);
  if (state) {
    Conv2Header* h = static_cast<Conv2Header*>(state);
    h->tapCount = tapCount;
    h->tapsOff = 16;
    h->copyOff = static_cast<int32_t>(16 + round16(4 * int64_t{tapCount}));
    ownsConvDown2SetFiltTaps_32f(state, taps);
  }
  return static_cast<int32_t>(size);
}

inline int32_t ownsConvDown2Check_32f(const void* state) {
  if (!state) return 0;
  const Conv2Header* h = static_cast<const Conv2Header*>(state);
  return h->tapsOff != 0 && h->copyOff != 0 && h->tapCount > 0 ? 1 : 0;
}

// dst[k] = sum_m h[m] src[2k - m], k < dstLen; reads src[-(L-1)] .. src[2 dstLen - 2]. With one tap dst may
// be src (outputs in increasing order read their sample before any later output is written).
inline void ownsConvDown2_32f(const void* state, const float* src, float* dst, int32_t dstLen) {
  const Conv2Header* hd = static_cast<const Conv2Header*>(state);
  const int32_t l = hd->tapCount;
  const float* h = conv2Taps(state);
  if (l == 1) {
    const float h0 = h[0];
    for (int32_t k = 0; k < dstLen; ++k) dst[k] = h0 * src[2 * k];
    return;
  }
  // Window k is w[2k .. 2k + L - 1], w = src - (L - 1); sample i of a window meets h[L - 1 - i]. Blocks of
  // outputs with the taps outermost, so the inner loop runs across outputs. Filters of up to kSplitMax taps
  // first split a block's samples into even and odd ones (the partial sums take one parity each), so each
  // tap reads consecutive floats; longer ones read the block with a stride of two. Either way every sum
  // takes the same terms in the same order.
  const float* w = src - (l - 1);
  constexpr int32_t kBlock = 64, kSplitMax = 64;
  float a[kBlock], b[kBlock];
  for (int32_t k0 = 0; k0 < dstLen; k0 += kBlock) {
    const int32_t cnt = dstLen - k0 < kBlock ? dstLen - k0 : kBlock;
    const float* wb = w + 2 * int64_t{k0};
    if (l <= kSplitMax) {
      // ev[j] = wb[2j], od[j] = wb[2j + 1] over exactly the samples the block's windows read.
      float ev[kBlock + kSplitMax / 2], od[kBlock + kSplitMax / 2];
      const int32_t ne = cnt + (l - 1) / 2, no = cnt + (l - 2) / 2;
      using V = simd::VF;
      constexpr int32_t kW = simd::Lanes<V>::kN;
      int32_t j = 0;
      for (; j + kW <= no; j += kW) {  // reads wb[2j .. 2j + 2kW - 1], inside the span
        V e, o;
        simd::deinterleave(wb + 2 * j, e, o);
        simd::store(ev + j, e);
        simd::store(od + j, o);
      }
      for (; j < no; ++j) {
        ev[j] = wb[2 * j];
        od[j] = wb[2 * j + 1];
      }
      for (; j < ne; ++j) ev[j] = wb[2 * j];
      // acc[k] = (first ? +0 : acc[k]) + x[k] t over the block, a register at a time. The sums start at
      // +0 with the first tap (the same rounding as a cleared sum; -0 products give +0), so no clearing
      // pass runs per block.
      const auto madd = [cnt](float* acc, const float* x, float t, bool first) {
        int32_t k = 0;
        for (; k + kW <= cnt; k += kW)
          simd::store(acc + k, (first ? V{} : simd::load<V>(acc + k)) + simd::load<V>(x + k) * t);
        for (; k < cnt; ++k) acc[k] = (first ? 0.0f : acc[k]) + x[k] * t;
      };
      for (int32_t i = 0; i + 1 < l; i += 2) {
        madd(a, ev + i / 2, h[l - 1 - i], i == 0);
        madd(b, od + i / 2, h[l - 2 - i], i == 0);
      }
      if (l & 1) madd(a, ev + (l - 1) / 2, h[0], false);
    } else {
      {
        const float t0 = h[l - 1], t1 = h[l - 2];
        for (int32_t k = 0; k < cnt; ++k) {
          a[k] = 0.0f + wb[2 * k] * t0;
          b[k] = 0.0f + wb[2 * k + 1] * t1;
        }
      }
      for (int32_t i = 2; i + 1 < l; i += 2) {
        const float t0 = h[l - 1 - i], t1 = h[l - 2 - i];
        for (int32_t k = 0; k < cnt; ++k) {
          a[k] += wb[2 * k + i] * t0;
          b[k] += wb[2 * k + i + 1] * t1;
        }
      }
      if (l & 1) {
        const float t0 = h[0];
        for (int32_t k = 0; k < cnt; ++k) a[k] += wb[2 * k + l - 1] * t0;
      }
    }
    {
      using V = simd::VF;
      constexpr int32_t kW = simd::Lanes<V>::kN;
      int32_t k = 0;
      for (; k + kW <= cnt; k += kW) simd::store(dst + k0 + k, simd::load<V>(a + k) + simd::load<V>(b + k));
      for (; k < cnt; ++k) dst[k0 + k] = a[k] + b[k];
    }
  }
}

// ---- up-sampling filter --------------------------------------------------------------------------------

inline int32_t ownsUp2ConvInit_32f_new(void* state, const float* taps, int32_t tapCount) {
  const int64_t size = up2StateBytes(tapCount);
  if (state) {
    Conv2Header* h = static_cast<Conv2Header*>(state);
    h->tapCount = tapCount;
    h->tapsOff = 16;
    h->copyOff = static_cast<int32_t>(16 + round16(4 * int64_t{tapCount}));
    float* t = reinterpret_cast<float*>(static_cast<uint8_t*>(state) + h->tapsOff);
    float* q = reinterpret_cast<float*>(static_cast<uint8_t*>(state) + h->copyOff);
    for (int32_t i = 0; i < tapCount; ++i) t[i] = taps[i];
    for (int32_t i = 0; i < tapCount; ++i) q[4 * i] = q[4 * i + 1] = q[4 * i + 2] = q[4 * i + 3] = taps[tapCount - 1 - i];
    if (tapCount & 1) {
      float* z = q + 4 * int64_t{tapCount};
      z[0] = z[1] = z[2] = z[3] = 0.0f;
    }
  }
  return static_cast<int32_t>(size);
}

inline int32_t ownsUp2ConvCheck_32f(const void* state) {
  if (!state) return 0;
  const Conv2Header* h = static_cast<const Conv2Header*>(state);
  return h->tapCount > 0 && h->tapsOff != 0 && h->copyOff != 0 ? 1 : 0;
}

namespace detail {

// Output n at phase p: sum over j with n + p - j even of h[j] src[(n + p - j)/2], from the largest j.
// Outputs are taken per parity in blocks, the taps outermost, so each inner loop runs across consecutive
// outputs of one parity (and consecutive source samples); every output still sums its terms from the
// largest j down, so the values are those of one output at a time. The two parities of a block are then
// interleaved into dst.
template <bool Add>
inline void up2Conv(const void* state, const float* src, float* dst, int32_t dstLen, int32_t phase) {
  const Conv2Header* hd = static_cast<const Conv2Header*>(state);
  const int32_t l = hd->tapCount;
  const float* h = conv2Taps(state);
  const int32_t p = phase & 1;
  constexpr int32_t kBlock = 64;
  using V = simd::VF;
  constexpr int32_t kW = simd::Lanes<V>::kN;
  alignas(64) float acc[2][kBlock];
  // Outputs n = 2k + par: (n + p - j)/2 = k + (par + p - j)/2 for the taps j of the parity of par + p.
  int32_t top[2];
  for (int32_t par = 0; par < 2; ++par) {
    top[par] = l - 1;
    if ((top[par] & 1) != ((par + p) & 1)) --top[par];
  }
  const int32_t count[2] = {(dstLen + 1) / 2, dstLen / 2};
  for (int32_t k0 = 0; k0 < count[0]; k0 += kBlock) {
    int32_t cnt[2];
    for (int32_t par = 0; par < 2; ++par) {
      const int32_t left = count[par] - k0;
      cnt[par] = left < kBlock ? (left > 0 ? left : 0) : kBlock;
      float* a = acc[par];
      const int32_t c = cnt[par];
      // The first tap is added to an explicit +0 (as a cleared sum would be), without a clearing pass.
      if (top[par] < 0) {
        int32_t k = 0;
        for (; k + kW <= c; k += kW) simd::store(a + k, V{});
        for (; k < c; ++k) a[k] = 0.0f;
      } else {
        const float t = h[top[par]];
        const float* s = src + k0 + ((par + p - top[par]) >> 1);
        int32_t k = 0;
        for (; k + kW <= c; k += kW) simd::store(a + k, V{} + simd::load<V>(s + k) * t);
        for (; k < c; ++k) a[k] = 0.0f + t * s[k];
      }
      for (int32_t j = top[par] - 2; j >= 0; j -= 2) {
        const float t = h[j];
        const float* s = src + k0 + ((par + p - j) >> 1);
        int32_t k = 0;
        for (; k + kW <= c; k += kW) simd::store(a + k, simd::load<V>(a + k) + simd::load<V>(s + k) * t);
        for (; k < c; ++k) a[k] += t * s[k];
      }
    }
    // One tap and no tap of a parity: zeros, which the accumulating form leaves out.
    const bool skip0 = Add && top[0] < 0, skip1 = Add && top[1] < 0;
    float* o = dst + 2 * int64_t{k0};
    const int32_t both = cnt[1];
    if (!skip0 && !skip1) {
      // Whole registers of pairs interleaved in registers; the accumulating form adds each pair to dst
      // with the one rounding of o[i] + acc.
      int32_t k = 0;
      for (; k + kW <= both; k += kW) {
        const V e = simd::load<V>(acc[0] + k), d = simd::load<V>(acc[1] + k);
        if (Add) {
          alignas(64) float pair[2 * kW];
          simd::interleaveStore(pair, e, d);
          simd::store(o + 2 * k, simd::load<V>(o + 2 * k) + simd::load<V>(pair));
          simd::store(o + 2 * k + kW, simd::load<V>(o + 2 * k + kW) + simd::load<V>(pair + kW));
        } else {
          simd::interleaveStore(o + 2 * k, e, d);
        }
      }
      for (; k < both; ++k) {
        if (Add) {
          o[2 * k] += acc[0][k];
          o[2 * k + 1] += acc[1][k];
        } else {
          o[2 * k] = acc[0][k];
          o[2 * k + 1] = acc[1][k];
        }
      }
    } else {
      for (int32_t k = 0; k < both; ++k) {
        if (!skip0) o[2 * k] += acc[0][k];
        if (!skip1) o[2 * k + 1] += acc[1][k];
      }
    }
    if (cnt[0] > both && !skip0) {
      if (Add) o[2 * both] += acc[0][both];
      else o[2 * both] = acc[0][both];
    }
  }
}

}  // namespace detail

// Writes dst[0 .. dstLen - 1]; reads src[ceil((p - L + 1)/2)] .. src[floor((dstLen - 1 + p)/2)].
inline void ownsUp2Conv_32f(const void* state, const float* src, float* dst, int32_t dstLen, int32_t phase) {
  detail::up2Conv<false>(state, src, dst, dstLen, phase);
}
// Adds the same values to dst[0 .. dstLen - 1].
inline void ownsUp2ConvAdd_32f(const void* state, const float* src, float* dst, int32_t dstLen, int32_t phase) {
  detail::up2Conv<true>(state, src, dst, dstLen, phase);
}

}  // namespace wavelet
WYQ_NS_END

#endif
