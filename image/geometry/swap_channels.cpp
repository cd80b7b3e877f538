// Channel swaps: destination channel c of every pixel takes source channel dstOrder[c] of the same pixel.
// One body per element size and layout; every pixel is read whole before any of its channels is stored,
// so any table works in place (repeated entries included). AC4 never reads source channel 3 nor writes
// destination channel 3; C4C3R drops the channels no entry names; C3C4R writes the value where an entry is
// 3 and keeps the destination channel where it is above 3. Elements move as bit patterns.
#include "image/image.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace geometry {
namespace {

// Pixel layouts: channels read from a source pixel, source and destination pixel strides in channels, and
// channels written.
struct Layout {
  int read, srcStride, dstStride, written;
  bool insert;  // C3C4R: entry 3 is the value, larger entries keep the channel
};
constexpr Layout kC3{3, 3, 3, 3, false}, kC4{4, 4, 4, 4, false}, kAC4{3, 4, 4, 3, false}, kC4C3{4, 4, 3, 3, false},
    kC3C4{3, 3, 4, 4, true};

// Three-channel rows in 32-byte registers: a destination channel takes a channel of its own pixel, so
// every destination byte lies within 2E bytes of its source byte. Each register of output is two in-lane
// lookups, one in the load starting 2E bytes before it and one in the load starting 2E bytes after, ORed
// (each index picks from one of them and gives zero in the other; with E <= 4 the two loads' halves
// cover every source a half needs). The tables repeat every 96 bytes (three registers, a whole number of
// pixels), so rows go in groups of 96 bytes starting on a pixel: every load of a group precedes its
// stores and the bytes a group reads outside itself are never used, which keeps src == dst exact.
template <int E>
struct TripleGroups {
  typedef simd::VU8 V;
  static constexpr uint64_t kBytes = 96, kReach = 2 * E;
  V before[3], after[3];
  void init(const int* from) {
    alignas(32) uint8_t a[32], b[32];
    for (int v = 0; v < 3; ++v) {
      for (int i = 0; i < 32; ++i) {
        const int g = 32 * v + i, c = g % (3 * E) / E, src = g - c * E + from[c];
        const int half = 32 * v + i / 16 * 16, ia = src - (half - 2 * E);
        a[i] = static_cast<uint8_t>(ia < 16 ? ia : 0x80);
        b[i] = static_cast<uint8_t>(ia < 16 ? 0x80 : src - (half + 2 * E));
      }
      before[v] = simd::load<V>(a);
      after[v] = simd::load<V>(b);
    }
  }
  // Bytes o … o + 95 of the row: o is a multiple of the pixel, at least 2E, and o + 96 + 2E <= row bytes.
  void group(const uint8_t* s, uint8_t* d) const {
    V x[3];
    for (int v = 0; v < 3; ++v)
      x[v] = simd::lookupBytes(simd::load<V>(s + 32 * v - kReach), before[v]) |
             simd::lookupBytes(simd::load<V>(s + 32 * v + kReach), after[v]);
    for (int v = 0; v < 3; ++v) simd::store(d + 32 * v, x[v]);
  }
};

template <int E, const Layout& Lay>
void swapRegion(const uint8_t* src, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, uint64_t w, uint64_t h,
                const int32_t* order, const void* value) {
  // Per destination channel: the byte offset in the pixel read, or −1 (value), or −2 (kept).
  int from[4];
  for (int c = 0; c < Lay.written; ++c) {
    const int32_t o = order[c];
    from[c] = o < Lay.read ? o * E : Lay.insert && o == 3 ? -1 : -2;
  }
  uint8_t v[E] = {};
  if (Lay.insert) __builtin_memcpy(v, value, E);
  // One byte shuffle per block of n = 16 / (larger pixel) pixels, its tables built once per call: moved
  // bytes from the source, value bytes ORed in, kept bytes (AC4 channel 3, C3C4R kept channels) from the
  // destination. Past its n pixels a block of the same layout passes the source bytes through (the next
  // block or the tail writes them again), and one of another layout stores only its n pixels, so that no
  // load waits on the previous block's store. A block is taken only while 16 bytes of both rows remain;
  // every byte of it is loaded before any is stored, which keeps the in-place forms exact.
  constexpr int Ps = Lay.srcStride * E, Pd = Lay.dstStride * E, Pmax = Ps > Pd ? Ps : Pd;
  constexpr uint64_t n = 16 / Pmax;
  typedef simd::Vec<uint8_t, 16> V16;
  uint8_t table[16], keep[16], fill[16];
  bool anyKeep = false;
  for (int b = 0; b < 16; ++b) {
    const int k = b / Pd, c = b % Pd / E;
    if (k >= static_cast<int>(n)) {
      table[b] = static_cast<uint8_t>(b);
      keep[b] = fill[b] = 0;
      continue;
    }
    const int f = c < Lay.written ? from[c] : -2;
    table[b] = static_cast<uint8_t>(f >= 0 ? k * Ps + f + b % E : 0x80);
    keep[b] = f == -2 ? 0xFF : 0;
    fill[b] = f == -1 ? v[b % E] : 0;
    anyKeep |= f == -2;
  }
  const V16 keepMask = simd::load<V16>(keep), fillBytes = simd::load<V16>(fill);
  // The table of a last 32-byte register whose second half is loaded 16 − n·Ps bytes early (see below).
  alignas(32) uint8_t tail[32];
  for (int b = 0; b < 16; ++b) {
    tail[b] = table[b];
    tail[16 + b] = static_cast<uint8_t>(table[b] & 0x80 ? table[b] : table[b] + 16 - n * Ps);
  }
  const simd::VU8 tailTable = simd::load<simd::VU8>(tail);
  constexpr bool kTriples = sizeof(simd::VU8) == 32 && Lay.srcStride == 3 && Lay.dstStride == 3;
  constexpr uint64_t kTripleMin = n * Ps + TripleGroups<E>::kBytes + 2 * E;
  // Images that share no byte may have a row's last pixels stored twice, by a last group that ends near
  // the row's end; in place those pixels go through the narrower steps below. Images that overlap
  // otherwise keep the block order of the narrower steps throughout.
  const bool twice = apart(src, srcStep, w * Ps, dst, dstStep, w * Pd, h);
  TripleGroups<E> triples;
  const bool wide = twice || src == dst;
  const bool groups = kTriples && w * Ps >= kTripleMin && wide;
  if (groups) triples.init(from);
  for (uint64_t y = 0; y < h; ++y) {
    const uint8_t* s = rowAt(src, srcStep, static_cast<intptr_t>(y));
    uint8_t* d = rowAt(dst, dstStep, static_cast<intptr_t>(y));
    uint64_t x = 0;
    constexpr uint64_t minP = Ps < Pd ? Ps : Pd;
    if constexpr (kTriples) {
      if (groups) {
        // The first n pixels as one 16-byte block (the groups' loads reach 2E bytes before them), then
        // groups, and where stores may repeat, a last group on the last pixel boundary it fits before.
        simd::store(d, simd::shuffleBytes(simd::load<V16>(s), table));
        const uint64_t bytes = w * Ps;
        uint64_t o = n * Ps;
        for (; o + kTripleMin - n * Ps <= bytes; o += TripleGroups<E>::kBytes) triples.group(s + o, d + o);
        if (twice && o < bytes) {
          o = (bytes - TripleGroups<E>::kBytes - 2 * E) / Ps * Ps;
          triples.group(s + o, d + o);
          o += TripleGroups<E>::kBytes;
        }
        x = o / Ps;
        s += o;
        d += o;
      }
    }
    if constexpr (sizeof(simd::VU8) == 32) {
      // Two blocks a register, one in each 128-bit half (the second n pixels on), taken while the second
      // block meets the condition of a single one; both halves are loaded before either is stored, the
      // second stored last.
      typedef simd::VU8 V;
      const V keepW = simd::broadcast16<V>(keepMask), fillW = simd::broadcast16<V>(fillBytes);
      if constexpr (n * Pd == 16) {
        // Whole destination registers and no kept bytes: two registers a step, both loaded before either
        // is stored (a per-pixel result only where the images do not partly overlap).
        if (!anyKeep && wide) {
          const V tw = simd::broadcast16<V>(simd::load<V16>(table));
          for (; x + 3 * n < w && (w - x - 3 * n) * minP >= 16; x += 4 * n, s += 4 * n * Ps, d += 4 * n * Pd) {
            const V a = simd::loadHalves<V>(s, s + n * Ps), b = simd::loadHalves<V>(s + 2 * n * Ps, s + 3 * n * Ps);
            simd::store(d, simd::lookupBytes(a, tw) | fillW);
            simd::store(d + 32, simd::lookupBytes(b, tw) | fillW);
          }
        }
      }
      for (; x + n < w && (w - x - n) * minP >= 16; x += 2 * n, s += 2 * n * Ps, d += 2 * n * Pd) {
        const V got = simd::shuffleBytes(simd::loadHalves<V>(s, s + n * Ps), table) | fillW;
        const V out = anyKeep ? (got & ~keepW) | (simd::loadHalves<V>(d, d + n * Pd) & keepW) : got;
        if constexpr (n * Pd == 16) {
          simd::store(d, out);
        } else if constexpr (Ps == Pd) {
          simd::storeHalves(d, d + n * Pd, out);
        } else {
          __builtin_memcpy(d, &out, n * Pd);
          __builtin_memcpy(d + n * Pd, reinterpret_cast<const uint8_t*>(&out) + 16, n * Pd);
        }
      }
    }
    for (; (w - x) * minP >= 16; x += n, s += n * Ps, d += n * Pd) {
      const V16 got = simd::shuffleBytes(simd::load<V16>(s), table) | fillBytes;
      const V16 out = anyKeep ? (got & ~keepMask) | (simd::load<V16>(d) & keepMask) : got;
      if constexpr (Ps == Pd) simd::store(d, out);
      else __builtin_memcpy(d, &out, n * Pd);
    }
    if constexpr (sizeof(simd::VU8) == 32 && n * Pd == 16 && Ps < Pd) {
      typedef simd::VU8 V;
      const V keepW = simd::broadcast16<V>(keepMask), fillW = simd::broadcast16<V>(fillBytes);
      // Fewer than 16 / minP pixels left (at most 2n) and images apart: one register ending at the row's
      // end, its second half loaded from the 16 source bytes ending there (the last n pixels begin
      // 16 − n·Ps bytes in), its first from pixel w − 2n on (n·Ps >= 8, so those 16 bytes end inside the
      // row). The pixels it repeats get the same values again; kept bytes are read where they lie.
      if (twice && x < w && w >= 2 * n) {
        const uint64_t back = x - (w - 2 * n);  // w − x <= 2n
        s -= back * Ps;
        d -= back * Pd;
        const V got = simd::lookupBytes(simd::loadHalves<V>(s, s + 2 * n * Ps - 16), tailTable) | fillW;
        simd::store(d, anyKeep ? (got & ~keepW) | (simd::load<V>(d) & keepW) : got);
        x = w;
      }
    }
    for (; x < w; ++x, s += Lay.srcStride * E, d += Lay.dstStride * E) {
      uint8_t px[4 * E];
      __builtin_memcpy(px, s, Lay.read * E);
      for (int c = 0; c < Lay.written; ++c) {
        if (from[c] >= 0) __builtin_memcpy(d + c * E, px + from[c], E);
        else if (from[c] == -1) __builtin_memcpy(d + c * E, v, E);
      }
    }
  }
}

// Entries 0 … limit − 1, compared unsigned so that negative ones fail too; C3C4R (insert) rejects only
// negative entries.
template <const Layout& Lay>
bool orderOk(const int32_t* order) {
  for (int c = 0; c < Lay.written; ++c) {
    if (Lay.insert ? order[c] < 0 : static_cast<uint32_t>(order[c]) >= static_cast<uint32_t>(Lay.read))
      return false;
  }
  return true;
}

enum class Group { PointersSizeStep, PointersStepSizeOrder, InPlaceC4 };

template <int E, const Layout& Lay, Group G>
StatusCode swapChannels(const void* src, intptr_t srcStep, void* dst, intptr_t dstStep, Size2D roi,
                        const int32_t* order, const void* value = nullptr) {
  if (G == Group::PointersSizeStep) {
    if (!src || !dst || !order) return ErrNullPointer;
    if (roi.width < 1 || roi.height < 1) return ErrSize;
    if (srcStep == 0 || dstStep == 0) return ErrStep;
  } else {
    if (!src || !dst || (G == Group::InPlaceC4 && !order)) return ErrNullPointer;
    if (srcStep == 0 || dstStep == 0) return ErrStep;
    if (roi.width < 1 || roi.height < 1) return ErrSize;
    if (!order) return ErrNullPointer;
  }
  if (!orderOk<Lay>(order)) return ErrChannelOrder;
  // src equal to dst (the in-place forms, and the one copying form that redirects) runs over dst.
  if (src == dst) srcStep = dstStep;
  swapRegion<E, Lay>(static_cast<const uint8_t*>(src), srcStep, static_cast<uint8_t*>(dst), dstStep,
                     static_cast<uint64_t>(roi.width), static_cast<uint64_t>(roi.height), order, value);
  return StatusOk;
}

}  // namespace
}  // namespace geometry
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::geometry;

#define WYQ_SWAP(T, L, LAY, G)                                                                                 \
  extern "C" StatusCode WYQ_FN(wyqiSwapChannels_##T##_##L)(const Wyq##T* src, int32_t srcStep, Wyq##T* dst,    \
                                                           int32_t dstStep, Size2D roiSize,                    \
                                                           const int32_t* dstOrder) {                          \
    return swapChannels<sizeof(Wyq##T), LAY, Group::G>(src, srcStep, dst, dstStep, roiSize, dstOrder);        \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqiSwapChannels_##T##_##L);
#define WYQ_SWAP_INSERT(T)                                                                                     \
  extern "C" StatusCode WYQ_FN(wyqiSwapChannels_##T##_C3C4R)(const Wyq##T* src, int32_t srcStep, Wyq##T* dst,  \
                                                             int32_t dstStep, Size2D roiSize,                  \
                                                             const int32_t dstOrder[4], Wyq##T val) {          \
    return swapChannels<sizeof(Wyq##T), kC3C4, Group::PointersSizeStep>(src, srcStep, dst, dstStep, roiSize,  \
                                                                        dstOrder, &val);                       \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqiSwapChannels_##T##_C3C4R);

WYQ_SWAP(8u, C3R, kC3, PointersSizeStep)
WYQ_SWAP(8u, C4R, kC4, PointersStepSizeOrder)
WYQ_SWAP(8u, AC4R, kAC4, PointersStepSizeOrder)
WYQ_SWAP(16u, C3R, kC3, PointersStepSizeOrder)
WYQ_SWAP(16u, C4R, kC4, PointersStepSizeOrder)
WYQ_SWAP(16u, AC4R, kAC4, PointersStepSizeOrder)
WYQ_SWAP(32s, C3R, kC3, PointersStepSizeOrder)
WYQ_SWAP(32s, C4R, kC4, PointersStepSizeOrder)
WYQ_SWAP(32s, AC4R, kAC4, PointersStepSizeOrder)
WYQ_SWAP(8u, C4C3R, kC4C3, PointersSizeStep)
WYQ_SWAP(16u, C4C3R, kC4C3, PointersSizeStep)
WYQ_SWAP(16s, C4C3R, kC4C3, PointersSizeStep)
WYQ_SWAP(32s, C4C3R, kC4C3, PointersSizeStep)
WYQ_SWAP(32f, C4C3R, kC4C3, PointersSizeStep)
WYQ_SWAP_INSERT(8u)
WYQ_SWAP_INSERT(16u)
WYQ_SWAP_INSERT(16s)
WYQ_SWAP_INSERT(32f)
// A 32-bit integer value travels in another register than a float on x86-64: its bits are passed on.
extern "C" StatusCode WYQ_FN(wyqiSwapChannels_32s_C3C4R)(const Wyq32s* src, int32_t srcStep, Wyq32s* dst,
                                                         int32_t dstStep, Size2D roiSize, const int32_t dstOrder[4],
                                                         Wyq32s val) {
  return WYQ_FN(wyqiSwapChannels_32f_C3C4R)(reinterpret_cast<const Wyq32f*>(src), srcStep,
                                            reinterpret_cast<Wyq32f*>(dst), dstStep, roiSize, dstOrder,
                                            __builtin_bit_cast(Wyq32f, val));
}
WYQ_CHECK_SIGNATURE(wyqiSwapChannels_32s_C3C4R);
// In place: the group-2 order for three channels, the group-3 order for four.
extern "C" StatusCode WYQ_FN(wyqiSwapChannels_8u_C3IR)(Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize,
                                                       const int32_t* dstOrder) {
  return swapChannels<1, kC3, Group::PointersStepSizeOrder>(srcDst, srcDstStep, srcDst, srcDstStep, roiSize,
                                                             dstOrder);
}
WYQ_CHECK_SIGNATURE(wyqiSwapChannels_8u_C3IR);
extern "C" StatusCode WYQ_FN(wyqiSwapChannels_8u_C4IR)(Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize,
                                                       const int32_t* dstOrder) {
  return swapChannels<1, kC4, Group::InPlaceC4>(srcDst, srcDstStep, srcDst, srcDstStep, roiSize, dstOrder);
}
WYQ_CHECK_SIGNATURE(wyqiSwapChannels_8u_C4IR);
#define WYQ_SWAP_SAME(T, TO, L) WYQ_IMAGE_FORWARD(wyqiSwapChannels_##T##_##L, wyqiSwapChannels_##TO##_##L);
WYQ_SWAP_SAME(16s, 16u, C3R)
WYQ_SWAP_SAME(16s, 16u, C4R)
WYQ_SWAP_SAME(16s, 16u, AC4R)
WYQ_SWAP_SAME(32f, 32s, C3R)
WYQ_SWAP_SAME(32f, 32s, C4R)
WYQ_SWAP_SAME(32f, 32s, AC4R)
