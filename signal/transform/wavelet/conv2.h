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

#include <type_traits>

#include "frame/export.h"
#include "simd/even_odd_halves.h"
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
  // The paired copy filled tap by tap in the caller's order: h[i] is lane k % 2 of group k / 2 (and of
  // its second half), k = L - 1 - i. Walked the other way, group by group, GCC 12 vectorises the
  // reversed pair loads into full-register loads that start before taps[0].
  for (int32_t i = 0; i < l; ++i) {
    const int32_t k = l - 1 - i, at = 4 * (k / 2) + k % 2;
    p[at] = p[at + 2] = taps[i];
  }
  if (l & 1) p[2 * l - 1] = p[2 * l + 1] = 0.0f;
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

namespace detail {

// Lanes from p: one float, one register or one pack of registers.
template <class R>
inline R loadLanes(const float* p) {
  if constexpr (std::is_same_v<R, float>) {
    return *p;
  } else if constexpr (simd::kIsPack<R>) {
    R r;
    simd::loadPack(p, r);
    return r;
  } else {
    return simd::load<R>(p);
  }
}

// The even and the odd ones of the 2 kN floats at p (any address), in one lane order shared by every call:
// output order on 16-byte registers, pairs of lanes swapped across the 128-bit halves on 32-byte ones
// (one in-lane shuffle per part, no lane-crossing move); inOrder undoes it. Moves bits only.
template <class V>
WYQ_SIMD_INLINE void evenOdd(const float* p, V& e, V& o) {
  simd::evenOddInHalves(simd::load<V>(p), simd::load<V>(p + simd::Lanes<V>::kN), e, o);
}
template <class V>
WYQ_SIMD_INLINE V inOrder(V v) {
  if constexpr (sizeof(V) == 32) return __builtin_shufflevector(v, v, 0, 1, 4, 5, 2, 3, 6, 7);
  else return v;
}

// The samples w[0], w[1], ... of a run of windows (window k is w[2k .. 2k + L - 1]) as the down-sampling
// filter reads them: kN consecutive even ones w[2(m + j)] with the odd ones w[2(m + j) + 1] next to them, the
// even ones alone, or one sample. Interleaved keeps w as one array and separates each part with one in-lane
// shuffle (in evenOdd's lane order, which inOrder undoes); Phases reads the two halves from two arrays,
// we[m] = w[2m] and wo[m] = w[2m + 1], in output order. Moves bits only.
struct Interleaved {
  const float* w;
  template <class V>
  WYQ_SIMD_INLINE void pairs(int64_t m, V& e, V& o) const { evenOdd(w + 2 * m, e, o); }
  // From the pairs that start one sample earlier, so that the last read is w[2(m + kN - 1)].
  template <class V>
  WYQ_SIMD_INLINE V evens(int64_t m) const {
    V e, o;
    evenOdd(w + 2 * m - 1, e, o);
    return o;
  }
  float at(int64_t i) const { return w[i]; }
  template <class V>
  static WYQ_SIMD_INLINE V ordered(V v) { return inOrder(v); }
};
struct Phases {
  const float* we;
  const float* wo;
  template <class V>
  WYQ_SIMD_INLINE void pairs(int64_t m, V& e, V& o) const {
    e = simd::load<V>(we + m);
    o = simd::load<V>(wo + m);
  }
  template <class V>
  WYQ_SIMD_INLINE V evens(int64_t m) const { return simd::load<V>(we + m); }
  float at(int64_t i) const { return (i & 1) ? wo[i >> 1] : we[i >> 1]; }
  template <class V>
  static WYQ_SIMD_INLINE V ordered(V v) { return v; }
};

// kR registers of consecutive outputs of the samples s, the first one window m (w[2m + i] meets
// h[L - 1 - i]), L >= 2: both partial sums of each stay in registers across all taps. The sums start at +0
// with the first tap (the same rounding as a cleared sum; -0 products give +0). Reads the span of these
// windows, w[2m .. 2m + 2 kR kN + L - 3].
template <int kR, class V, class S>
WYQ_SIMD_INLINE void down2Group(const S& s, int64_t m, const float* h, int32_t l, float* out) {
  constexpr int32_t kW = simd::Lanes<V>::kN;
  V a[kR], b[kR], e, o;
  for (int r = 0; r < kR; ++r) {
    s.pairs(m + r * kW, e, o);
    a[r] = V{} + e * h[l - 1];
    b[r] = V{} + o * h[l - 2];
  }
  for (int32_t i = 2; i + 1 < l; i += 2) {
    const float t0 = h[l - 1 - i], t1 = h[l - 2 - i];
    for (int r = 0; r < kR; ++r) {
      s.pairs(m + i / 2 + r * kW, e, o);
      a[r] = a[r] + e * t0;
      b[r] = b[r] + o * t1;
    }
  }
  if (l & 1) {
    for (int r = 0; r < kR; ++r) a[r] = a[r] + s.template evens<V>(m + (l - 1) / 2 + r * kW) * h[0];
  }
  for (int r = 0; r < kR; ++r) simd::store(out + r * kW, S::ordered(a[r] + b[r]));
}

// Registers per group of outputs (ia32 has eight vector registers, x86-64 sixteen).
constexpr int kGroupRegs = sizeof(void*) == 8 ? 4 : 2;

// dst[k] = sum_i w[2k + i] h[L - 1 - i], k < dstLen, reading w[0 .. 2 dstLen + L - 3] from s. A group of
// outputs at a time, its sums in registers across all taps; every sum takes the same terms in the same
// order in the vector groups and the scalar tail. With one tap, the product alone.
template <class S>
inline void down2Run(const void* state, const S& s, float* dst, int32_t dstLen) {
  const Conv2Header* hd = static_cast<const Conv2Header*>(state);
  const int32_t l = hd->tapCount;
  const float* h = conv2Taps(state);
  if (l == 1) {
    const float h0 = h[0];
    for (int32_t k = 0; k < dstLen; ++k) dst[k] = h0 * s.at(2 * int64_t{k});
    return;
  }
  using V = simd::VF;
  constexpr int32_t kW = simd::Lanes<V>::kN, kG = kGroupRegs * kW;
  int32_t k = 0;
  for (; k + kG <= dstLen; k += kG) down2Group<kGroupRegs, V>(s, k, h, l, dst + k);
  for (; k + kW <= dstLen; k += kW) down2Group<1, V>(s, k, h, l, dst + k);
  for (; k < dstLen; ++k) {
    const int64_t x = 2 * int64_t{k};
    float a = 0.0f + s.at(x) * h[l - 1], b = 0.0f + s.at(x + 1) * h[l - 2];
    for (int32_t i = 2; i + 1 < l; i += 2) {
      a += s.at(x + i) * h[l - 1 - i];
      b += s.at(x + i + 1) * h[l - 2 - i];
    }
    if (l & 1) a += s.at(x + l - 1) * h[0];
    dst[k] = a + b;
  }
}

}  // namespace detail

// dst[k] = sum_m h[m] src[2k - m], k < dstLen; reads src[-(L-1)] .. src[2 dstLen - 2]. With one tap dst may
// be src (outputs in increasing order read their sample before any later output is written).
inline void ownsConvDown2_32f(const void* state, const float* src, float* dst, int32_t dstLen) {
  // Window k is w[2k .. 2k + L - 1], w = src - (L - 1); sample i of a window meets h[L - 1 - i].
  const int32_t l = static_cast<const Conv2Header*>(state)->tapCount;
  detail::down2Run(state, detail::Interleaved{src - (l - 1)}, dst, dstLen);
}

// The same filter over windows whose samples come split by parity: window k is w[2k .. 2k + L - 1] with
// w[2m] = we[m] and w[2m + 1] = wo[m], so that no output needs a shuffle. The same bits as
// ownsConvDown2_32f on the interleaved w; reads we[0 .. dstLen + (L - 1)/2 - 1] and
// wo[0 .. dstLen + L/2 - 2] (none of wo for one tap).
inline void convDown2Phases_32f(const void* state, const float* we, const float* wo, float* dst, int32_t dstLen) {
  detail::down2Run(state, detail::Phases{we, wo}, dst, dstLen);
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

// Consecutive outputs of one parity held in registers (R: a float or a pack) across its taps h[top],
// h[top - 2], ..., h[top mod 2]; s is the source sample that meets h[top] for the first of them, and each
// later tap meets the next sample. The first tap is added to an explicit +0 (as a cleared sum would be);
// top < 0 (no tap of this parity) gives zeros.
template <class R>
WYQ_SIMD_INLINE R up2Parity(const float* s, const float* h, int32_t top) {
  if (top < 0) return R{};
  R a = R{} + loadLanes<R>(s) * h[top];
  for (int32_t i = 1; i <= top / 2; ++i) a = a + loadLanes<R>(s + i) * h[top - 2 * i];
  return a;
}

// Output n at phase p: sum over j with n + p - j even of h[j] src[(n + p - j)/2], from the largest j.
// Outputs n = 2k + par for par = 0, 1: (n + p - j)/2 = k + (par + p - j)/2 for the taps j of the parity of
// par + p, top[par] the largest (below 0 for none). values<R>(par, k) gives the outputs 2k + par,
// 2(k + 1) + par, ... as R (a float or a pack).
struct Up2Filter {
  const float* h;
  const float* s[2];
  int32_t top[2];

  Up2Filter(const void* state, const float* src, int32_t phase) : h(conv2Taps(state)) {
    const int32_t l = static_cast<const Conv2Header*>(state)->tapCount, p = phase & 1;
    for (int32_t par = 0; par < 2; ++par) {
      top[par] = l - 1;
      if ((top[par] & 1) != ((par + p) & 1)) --top[par];
      s[par] = src + ((par + p - top[par]) >> 1);
    }
  }
  bool bothParities() const { return top[0] >= 0 && top[1] >= 0; }
  template <class R>
  R values(int32_t par, int64_t k) const { return up2Parity<R>(s[par] + k, h, top[par]); }
};

// Both filters' outputs, each rounded, then added (a's first): the two bands of a synthesis bank in one
// pass. Each band needs a tap of either parity.
struct Up2Sum {
  Up2Filter a, b;
  bool bothParities() const { return true; }
  template <class R>
  R values(int32_t par, int64_t k) const { return a.values<R>(par, k) + b.values<R>(par, k); }
};

// The outputs of f into dst[0 .. dstLen - 1], written or (Add) added with the one rounding of
// dst[n] + value. Pairs of outputs are taken a group of k at a time with both parities' sums in registers
// across the taps, then interleaved into dst; every output sums its terms from the largest j down, so the
// values are those of one output at a time. skip[par]: a parity whose outputs are zero and left alone.
template <bool Add, class F>
inline void up2Store(const F& filter, const bool (&skip)[2], float* dst, int32_t dstLen) {
  const F f = filter;  // a local copy: the stores into dst cannot change it
  using V = simd::VF;
  constexpr int32_t kW = simd::Lanes<V>::kN;
  const int32_t pairs = dstLen / 2;
  int32_t k = 0;
  if (f.bothParities()) {
    // The accumulating form adds each pair to dst through an aligned buffer: one rounding of o[i] + sum.
    const auto group = [&](auto regs) {
      constexpr int kR = decltype(regs)::value;
      using G = simd::Pack<V, kR>;
      for (; k + kR * kW <= pairs; k += kR * kW) {
        const G e = f.template values<G>(0, k), d = f.template values<G>(1, k);
        float* o = dst + 2 * int64_t{k};
        for (int r = 0; r < kR; ++r) {
          float* q = o + 2 * r * kW;
          if (Add) {
            alignas(64) float pair[2 * kW];
            simd::interleaveStore(pair, e.v[r], d.v[r]);
            simd::store(q, simd::load<V>(q) + simd::load<V>(pair));
            simd::store(q + kW, simd::load<V>(q + kW) + simd::load<V>(pair + kW));
          } else {
            simd::interleaveStore(q, e.v[r], d.v[r]);
          }
        }
      }
    };
    group(std::integral_constant<int, kGroupRegs>{});
    group(std::integral_constant<int, 1>{});
  }
  for (; k < pairs; ++k) {
    const float e = f.template values<float>(0, k), d = f.template values<float>(1, k);
    float* o = dst + 2 * int64_t{k};
    if (Add) {
      if (!skip[0]) o[0] += e;
      if (!skip[1]) o[1] += d;
    } else {
      o[0] = e;
      o[1] = d;
    }
  }
  if ((dstLen & 1) && !skip[0]) {
    const float e = f.template values<float>(0, pairs);
    if (Add) dst[dstLen - 1] += e;
    else dst[dstLen - 1] = e;
  }
}

template <bool Add>
inline void up2Conv(const void* state, const float* src, float* dst, int32_t dstLen, int32_t phase) {
  const Up2Filter f(state, src, phase);
  // One tap: the parity without a tap is zero, which the accumulating form leaves out.
  const bool skip[2] = {Add && f.top[0] < 0, Add && f.top[1] < 0};
  up2Store<Add>(f, skip, dst, dstLen);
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
// dst[n] = a[n] + b[n], n < dstLen, with a and b what ownsUp2Conv_32f writes for (stateA, srcA, phaseA)
// and (stateB, srcB, phaseB): the same bits as writing a and then adding b, in one pass. Both states have
// at least two taps; reads what the two filters read.
inline void up2ConvSum_32f(const void* stateA, const float* srcA, int32_t phaseA, const void* stateB,
                           const float* srcB, int32_t phaseB, float* dst, int32_t dstLen) {
  const detail::Up2Sum f{detail::Up2Filter(stateA, srcA, phaseA), detail::Up2Filter(stateB, srcB, phaseB)};
  const bool skip[2] = {false, false};
  detail::up2Store<false>(f, skip, dst, dstLen);
}

}  // namespace wavelet
WYQ_NS_END

#endif
