// The one row template behind every channel-layout copy, masked copy and fill, alpha-keeping copy and
// fill, plane split and join, and channel duplication: a pixel map says, for each channel of a destination
// pixel, which channel of which input stream it receives, or that it keeps its value. Values move as bit
// patterns; one map is instantiated per element size.
//
// Vector path. Blocks of 16 pixels: every stream's block is a whole number of 16-byte registers (16 pixels
// times the pixel's bytes), and each destination register is the OR of in-lane byte shuffles of the input
// registers it draws from (tables computed at compile time; a register taken unchanged is not shuffled).
// Kept bytes are blended back from the destination, and so are unselected pixels of masked maps; a block
// whose mask bytes are all zero is not written at all. In the AVX2 builds a 32-byte register carries two
// consecutive blocks, one per 128-bit half (loadHalves/storeHalves), so the same tables serve.
//
// Edges. Pixels are done one at a time until the destination reaches a 16-byte boundary (when some count
// under 16 reaches it) and after the last whole block. Maps whose pointers address a chosen channel inside
// a pixel (channel of interest, channel insertion and extraction) read or rewrite up to one pixel beyond the
// chosen channel of a block's last pixel, so their blocks run only while one more pixel follows; the
// single-pixel path touches exactly the mapped channels.
#ifndef WYQ_IMAGE_COPY_PERMUTE_H
#define WYQ_IMAGE_COPY_PERMUTE_H

#include <stddef.h>
#include <stdint.h>

#include <utility>

#include "image/image.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {

// Channel codes of a pixel map: channel c of input stream s, or keep the destination's channel.
constexpr int kKeep = -1;
constexpr int from(int stream, int channel) { return stream * 8 + channel; }

// E: element bytes. InCh: channels of an input pixel (every stream alike). Streams: input streams (planes).
// Masked: a mask byte per pixel selects it. Pattern: the inputs are a 16-pixel pattern that does not
// advance (fills). Slack: the pointers address a channel inside a pixel (see above). Map: one code per
// destination channel.
template <int E, int InCh, int Streams, bool Masked, bool Pattern, bool Slack, int... Map>
struct PixelMap {
  static constexpr int kE = E;
  static constexpr int kInCh = InCh;
  static constexpr int kOutCh = sizeof...(Map);
  static constexpr int kStreams = Streams;
  static constexpr bool kMasked = Masked;
  static constexpr bool kPattern = Pattern;
  static constexpr bool kSlack = Slack;
  static constexpr int kMap[kOutCh] = {Map...};
  static constexpr int kInBytes = E * InCh;
  static constexpr int kOutBytes = E * kOutCh;
};

struct Table16 {
  uint8_t m[16];
};

// Where byte j of destination register r of a block comes from.
template <class M>
struct BlockPlan {
  static constexpr int kInRegs = M::kInBytes;  // 16 pixels of kInBytes bytes, in 16-byte registers
  static constexpr int kOutRegs = M::kOutBytes;
  struct Src {
    int s, q, l;  // stream, register, lane byte; s < 0: kept
  };
  static constexpr Src src(int r, int j) {
    const int g = 16 * r + j, p = g / M::kOutBytes, k = g % M::kOutBytes;
    const int code = M::kMap[k / M::kE];
    if (code < 0) return {-1, 0, 0};
    const int b = p * M::kInBytes + (code % 8) * M::kE + k % M::kE;
    return {code / 8, b / 16, b % 16};
  }
  static constexpr bool uses(int r, int s, int q) {
    for (int j = 0; j < 16; ++j)
      if (src(r, j).s == s && src(r, j).q == q) return true;
    return false;
  }
  static constexpr bool loaded(int s, int q) {
    for (int r = 0; r < kOutRegs; ++r)
      if (uses(r, s, q)) return true;
    return false;
  }
  static constexpr int contributors(int r) {
    int n = 0;
    for (int s = 0; s < M::kStreams; ++s)
      for (int q = 0; q < kInRegs; ++q) n += uses(r, s, q) ? 1 : 0;
    return n;
  }
  // Register (s, q) is r as it stands: every lane of r is its own lane of (s, q), or kept (blended back
  // afterwards), so no shuffle is needed and no byte of (s, q) lands where it does not belong.
  static constexpr bool inPlace(int r, int s, int q) {
    for (int j = 0; j < 16; ++j) {
      const Src x = src(r, j);
      if (x.s >= 0 && !(x.s == s && x.q == q && x.l == j)) return false;
    }
    return true;
  }
  static constexpr bool keeps(int r) {
    for (int j = 0; j < 16; ++j)
      if (src(r, j).s < 0) return true;
    return false;
  }
  static constexpr bool writes(int r) {
    for (int j = 0; j < 16; ++j)
      if (src(r, j).s >= 0) return true;
    return false;
  }
  static constexpr Table16 shuffle(int r, int s, int q) {
    Table16 t{};
    for (int j = 0; j < 16; ++j) {
      const Src x = src(r, j);
      t.m[j] = (x.s == s && x.q == q) ? static_cast<uint8_t>(x.l) : uint8_t{0x80};
    }
    return t;
  }
  // Lane j of r: the block pixel it belongs to (a byte shuffle of the mask register spreads each pixel's
  // selection over its bytes), or 0x80 (zero, not selected) for a kept byte.
  static constexpr Table16 spread(int r) {
    Table16 t{};
    for (int j = 0; j < 16; ++j)
      t.m[j] = src(r, j).s < 0 ? uint8_t{0x80} : static_cast<uint8_t>((16 * r + j) / M::kOutBytes);
    return t;
  }
  static constexpr Table16 written(int r) {
    Table16 t{};
    for (int j = 0; j < 16; ++j) t.m[j] = src(r, j).s < 0 ? 0 : 0xFF;
    return t;
  }
};
template <class M, int r, int s, int q>
inline constexpr Table16 kShuffle = BlockPlan<M>::shuffle(r, s, q);
template <class M, int r>
inline constexpr Table16 kSpread = BlockPlan<M>::spread(r);
template <class M, int r>
inline constexpr Table16 kWritten = BlockPlan<M>::written(r);

template <int N, class F, int... I>
WYQ_SIMD_INLINE void unrolled(F&& f, std::integer_sequence<int, I...>) {
  (f(std::integral_constant<int, I>{}), ...);
}
template <int N, class F>
WYQ_SIMD_INLINE void unrolled(F&& f) {
  unrolled<N>(f, std::make_integer_sequence<int, N>{});
}

// The input registers of one block (16 pixels) per 16-byte half of V: in[s] is the block's start in stream
// s; a 32-byte V takes its high half from the next block (the same pattern block for fills).
template <class M, class V>
using BlockInputs = V[M::kStreams][BlockPlan<M>::kInRegs];
template <class M, class V>
WYQ_SIMD_INLINE void loadBlock(const uint8_t* const* in, BlockInputs<M, V>& x) {
  using P = BlockPlan<M>;
  constexpr size_t kInNext = M::kPattern ? 0 : 16 * M::kInBytes;
  unrolled<M::kStreams>([&](auto s) {
    unrolled<P::kInRegs>([&](auto q) {
      if constexpr (P::loaded(s, q)) {
        const uint8_t* p = in[s] + 16 * q;
        x[s][q] = simd::loadHalves<V>(p, p + kInNext);
      }
    });
  });
}

// The destination registers of the block from its inputs: sel (masked maps) holds 0xFF in the bytes of
// selected pixels, all says that every pixel is.
template <class M, class V, bool NT>
WYQ_SIMD_INLINE void storeBlock(const BlockInputs<M, V>& x, uint8_t* out, V sel, bool all) {
  using P = BlockPlan<M>;
  constexpr size_t kOutNext = 16 * M::kOutBytes;
  unrolled<P::kOutRegs>([&](auto r) {
    if constexpr (P::writes(r)) {
      V v{};
      unrolled<M::kStreams>([&](auto s) {
        unrolled<P::kInRegs>([&](auto q) {
          if constexpr (P::uses(r, s, q)) {
            V part;
            if constexpr (P::inPlace(r, s, q)) {
              part = x[s][q];
            } else {
              part = simd::shuffleBytes(x[s][q], kShuffle<M, r, s, q>.m);
            }
            if constexpr (P::contributors(r) == 1) {
              v = part;
            } else {
              v |= part;
            }
          }
        });
      });
      uint8_t* o = out + 16 * r;
      if constexpr (M::kMasked || P::keeps(r)) {
        bool blend = true;
        if constexpr (M::kMasked && !P::keeps(r)) blend = !all;
        if (blend) {
          V take;
          if constexpr (M::kMasked) {
            take = simd::shuffleBytes(sel, kSpread<M, r>.m);
          } else {
            take = simd::loadHalves<V>(kWritten<M, r>.m, kWritten<M, r>.m);
          }
          v = simd::select(take, v, simd::loadHalves<V>(o, o + kOutNext));
        }
      }
      if constexpr (NT) {
        simd::streamHalves(o, o + kOutNext, v);
      } else {
        simd::storeHalves(o, o + kOutNext, v);
      }
    }
  });
}

template <class M, class V, bool NT>
WYQ_SIMD_INLINE void permuteBlock(const uint8_t* const* in, uint8_t* out, const uint8_t* mask) {
  BlockInputs<M, V> x;
  loadBlock<M, V>(in, x);
  V sel{};
  bool all = true;
  if constexpr (M::kMasked) {
    const V mv = simd::loadHalves<V>(mask, mask + 16);
    sel = simd::as<V>(mv != 0);
    const uint32_t bits = simd::byteSignBits(sel);
    if (bits == 0) return;
    all = bits == simd::allLanes(static_cast<int>(sizeof(V)));
  }
  storeBlock<M, V, NT>(x, out, sel, all);
}

// Pixels [from, to) one at a time: exactly the mapped channels of the selected pixels.
template <class M>
inline void permutePixels(const uint8_t* const* in, uint8_t* out, const uint8_t* mask, size_t from, size_t to) {
  for (size_t x = from; x < to; ++x) {
    if (M::kMasked && mask[x] == 0) continue;
    for (int c = 0; c < M::kOutCh; ++c) {
      const int code = M::kMap[c];
      if (code < 0) continue;
      const uint8_t* s = in[code / 8] + (M::kPattern ? 0 : x * M::kInBytes) + (code % 8) * M::kE;
      __builtin_memcpy(out + x * M::kOutBytes + c * M::kE, s, M::kE);
    }
  }
}

// One row of n pixels. With nt (only where MayStream: the other maps never stream and so carry no such
// blocks), blocks are stored with non-temporal stores once the destination reaches a 16-byte boundary; the
// caller ends the run with a store fence.
template <class M, bool MayStream = false>
void permuteRow(const uint8_t* const* in, uint8_t* out, const uint8_t* mask, size_t n, bool nt) {
  constexpr size_t kSlack = M::kSlack ? 1 : 0;
  if constexpr (!MayStream) nt = false;
  // Pixels until the destination is 16-byte aligned, if a count under 16 gets there.
  size_t head = 16;
  for (size_t h = 0; h < 16; ++h) {
    if (((reinterpret_cast<uintptr_t>(out) + h * M::kOutBytes) & 15) == 0) {
      head = h;
      break;
    }
  }
  if (head == 16) {
    head = 0;
    nt = false;
  }
  if (n < 16 + kSlack + head) {
    permutePixels<M>(in, out, mask, 0, n);
    return;
  }
  permutePixels<M>(in, out, mask, 0, head);
  const uint8_t* s[M::kStreams];
  size_t x = head;
  auto at = [&](size_t px) {
    for (int k = 0; k < M::kStreams; ++k) s[k] = in[k] + (M::kPattern ? 0 : px * M::kInBytes);
  };
  using Wide = simd::VU8;
  constexpr size_t kWide = sizeof(Wide);  // pixels per wide step: 16 per 16-byte half
  if (MayStream && nt) {
    for (; x + kWide + kSlack <= n; x += kWide) {
      at(x);
      permuteBlock<M, Wide, MayStream>(s, out + x * M::kOutBytes, mask + (M::kMasked ? x : 0));
    }
  } else {
    for (; x + kWide + kSlack <= n; x += kWide) {
      at(x);
      permuteBlock<M, Wide, false>(s, out + x * M::kOutBytes, mask + (M::kMasked ? x : 0));
    }
  }
  if constexpr (kWide > 16) {
    if (x + 16 + kSlack <= n) {
      at(x);
      using Narrow = simd::Vec<uint8_t, 16>;
      if (MayStream && nt) {
        permuteBlock<M, Narrow, MayStream>(s, out + x * M::kOutBytes, mask + (M::kMasked ? x : 0));
      } else {
        permuteBlock<M, Narrow, false>(s, out + x * M::kOutBytes, mask + (M::kMasked ? x : 0));
      }
      x += 16;
    }
  }
  permutePixels<M>(in, out, mask, x, n);
}

// A region: rows of `width` pixels; input stream s row y at in[s] + y * inStep (patterns do not move),
// destination rows outStep apart, mask rows maskStep apart. Rows that are contiguous in every operand are
// done as one row. With nt (cache-bypassing stores) one store fence ends the call.
template <class M, bool MayStream = false>
void permuteRegion(const uint8_t* const* in, intptr_t inStep, uint8_t* out, intptr_t outStep,
                   const uint8_t* mask, intptr_t maskStep, uint64_t width, uint64_t height, bool nt) {
  constexpr int kWidest = M::kInBytes > M::kOutBytes ? M::kInBytes : M::kOutBytes;
  if (height > 1 && (M::kPattern || contiguous(width * M::kInBytes, inStep)) &&
      contiguous(width * M::kOutBytes, outStep) && (!M::kMasked || contiguous(width, maskStep)) &&
      runFits(width * kWidest, height)) {
    width *= height;
    height = 1;
  }
  const uint8_t* rowIn[M::kStreams];
  for (uint64_t y = 0; y < height; ++y) {
    const intptr_t yy = static_cast<intptr_t>(y);
    for (int k = 0; k < M::kStreams; ++k) rowIn[k] = M::kPattern ? in[k] : rowAt(in[k], inStep, yy);
    permuteRow<M, MayStream>(rowIn, rowAt(out, outStep, yy), M::kMasked ? rowAt(mask, maskStep, yy) : nullptr,
                             static_cast<size_t>(width), nt);
  }
  if (MayStream && nt) simd::streamFence();
}

// Pixels to planes in one pass: each block of N-channel pixels is loaded once and every plane's channel
// extracted from it. Plane pointers may lie at any addresses; non-temporal stores are used (with nt) only
// when one head count brings every plane to a 16-byte boundary. The caller fences.
template <int E, int N, int K>
using PlaneOf = PixelMap<E, N, 1, false, false, false, from(0, K)>;

template <int E, int N, class V, bool NT>
WYQ_SIMD_INLINE void splitBlock(const uint8_t* src, uint8_t* const* out, size_t x) {
  using M = PlaneOf<E, N, 0>;
  BlockInputs<M, V> in;
  unrolled<BlockPlan<M>::kInRegs>([&](auto q) {
    const uint8_t* p = src + x * N * E + 16 * q;
    in[0][q] = simd::loadHalves<V>(p, p + 16 * N * E);
  });
  unrolled<N>([&](auto k) {
    storeBlock<PlaneOf<E, N, k>, V, NT>(in, out[k] + x * E, V{}, true);  // one input layout for every plane
  });
}

#if defined(__SSE4_1__)
// Three 4-byte channels to planes, four pixels a 16-byte register: the pixels' registers are
// a = x0 y0 z0 x1, b = y1 z1 x2 y2, c = z2 x3 y3 z3; two blends gather each plane's four values in one
// register and one in-lane shuffle puts them in order. Without cache-bypassing stores and with 32-byte
// registers, eight pixels a step: three half swaps give registers whose halves are a, b and c of pixels
// 0-3 and 4-7, and the same blends and shuffles work in each half. Bit patterns move unchanged. Returns
// the pixels done from x, whole steps only.
template <bool NT>
WYQ_SIMD_INLINE size_t splitThree32(const uint8_t* src, uint8_t* const* out, size_t x, size_t n) {
  float* px = reinterpret_cast<float*>(out[0]);
  float* py = reinterpret_cast<float*>(out[1]);
  float* pz = reinterpret_cast<float*>(out[2]);
  const float* p = reinterpret_cast<const float*>(src);
#if defined(__AVX__)
  if constexpr (!NT) {
    for (; x + 8 <= n; x += 8) {
      const __m256 y0 = _mm256_loadu_ps(p + 3 * x), y1 = _mm256_loadu_ps(p + 3 * x + 8);
      const __m256 y2 = _mm256_loadu_ps(p + 3 * x + 16);
      const __m256 a = _mm256_permute2f128_ps(y0, y1, 0x30), b = _mm256_permute2f128_ps(y0, y2, 0x21);
      const __m256 c = _mm256_permute2f128_ps(y1, y2, 0x30);
      _mm256_storeu_ps(px + x, _mm256_permute_ps(_mm256_blend_ps(_mm256_blend_ps(a, b, 0x44), c, 0x22), 0x6C));
      _mm256_storeu_ps(py + x, _mm256_permute_ps(_mm256_blend_ps(_mm256_blend_ps(a, b, 0x99), c, 0x44), 0xB1));
      _mm256_storeu_ps(pz + x, _mm256_permute_ps(_mm256_blend_ps(_mm256_blend_ps(a, b, 0x22), c, 0x99), 0xC6));
    }
  }
#endif
  for (; x + 4 <= n; x += 4) {
    const __m128 a = _mm_loadu_ps(p + 3 * x), b = _mm_loadu_ps(p + 3 * x + 4), c = _mm_loadu_ps(p + 3 * x + 8);
    const __m128 vx = _mm_blend_ps(_mm_blend_ps(a, b, 0x4), c, 0x2);
    const __m128 vy = _mm_blend_ps(_mm_blend_ps(a, b, 0x9), c, 0x4);
    const __m128 vz = _mm_blend_ps(_mm_blend_ps(a, b, 0x2), c, 0x9);
    const __m128 rx = _mm_shuffle_ps(vx, vx, 0x6C), ry = _mm_shuffle_ps(vy, vy, 0xB1);
    const __m128 rz = _mm_shuffle_ps(vz, vz, 0xC6);
    if constexpr (NT) {
      _mm_stream_ps(px + x, rx), _mm_stream_ps(py + x, ry), _mm_stream_ps(pz + x, rz);
    } else {
      _mm_storeu_ps(px + x, rx), _mm_storeu_ps(py + x, ry), _mm_storeu_ps(pz + x, rz);
    }
  }
  return x;
}
#endif

template <int E, int N>
void splitRow(const uint8_t* src, uint8_t* const* out, size_t n, bool nt) {
  size_t head = 16;
  for (size_t h = 0; h < 16 && head == 16; ++h) {
    bool aligned = true;
    for (int k = 0; k < N; ++k) aligned = aligned && ((reinterpret_cast<uintptr_t>(out[k]) + h * E) & 15) == 0;
    if (aligned) head = h;
  }
  if (head == 16) {
    head = 0;
    nt = false;
  }
  auto pixels = [&](size_t from, size_t to) {
    for (size_t x = from; x < to; ++x)
      for (int k = 0; k < N; ++k) __builtin_memcpy(out[k] + x * E, src + (x * N + k) * E, E);
  };
  if (n < head + 16) {
    pixels(0, n);
    return;
  }
  pixels(0, head);
  size_t x = head;
#if defined(__SSE4_1__)
  if constexpr (E == 4 && N == 3) {
    x = nt ? splitThree32<true>(src, out, x, n) : splitThree32<false>(src, out, x, n);
    pixels(x, n);
    return;
  }
#endif
  using Wide = simd::VU8;
  constexpr size_t kWide = sizeof(Wide);
  if (nt) {
    for (; x + kWide <= n; x += kWide) splitBlock<E, N, Wide, true>(src, out, x);
  } else {
    for (; x + kWide <= n; x += kWide) splitBlock<E, N, Wide, false>(src, out, x);
  }
  if constexpr (kWide > 16) {
    if (x + 16 <= n) {
      splitBlock<E, N, simd::Vec<uint8_t, 16>, false>(src, out, x);
      x += 16;
    }
  }
  pixels(x, n);
}

// A 16-pixel pattern of one pixel value (kInBytes bytes, channel 0 first) for the fill maps.
template <class M>
struct Pattern16 {
  alignas(16) uint8_t b[16 * M::kInBytes];
  explicit Pattern16(const void* pixel) {
    for (int p = 0; p < 16; ++p) __builtin_memcpy(b + p * M::kInBytes, pixel, M::kInBytes);
  }
};

}  // namespace image
WYQ_NS_END

#endif
