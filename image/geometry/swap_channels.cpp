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
  for (uint64_t y = 0; y < h; ++y) {
    const uint8_t* s = rowAt(src, srcStep, static_cast<intptr_t>(y));
    uint8_t* d = rowAt(dst, dstStep, static_cast<intptr_t>(y));
    uint64_t x = 0;
    constexpr uint64_t minP = Ps < Pd ? Ps : Pd;
    if constexpr (sizeof(simd::VU8) == 32) {
      // Two blocks a register, one in each 128-bit half (the second n pixels on), taken while the second
      // block meets the condition of a single one; both halves are loaded before either is stored, the
      // second stored last.
      typedef simd::VU8 V;
      const V keepW = simd::broadcast16<V>(keepMask), fillW = simd::broadcast16<V>(fillBytes);
      for (; x + n < w && (w - x - n) * minP >= 16; x += 2 * n, s += 2 * n * Ps, d += 2 * n * Pd) {
        const V got = simd::shuffleBytes(simd::loadHalves<V>(s, s + n * Ps), table) | fillW;
        const V out = anyKeep ? (got & ~keepW) | (simd::loadHalves<V>(d, d + n * Pd) & keepW) : got;
        if constexpr (n * Pd == 16 || Ps == Pd) {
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
