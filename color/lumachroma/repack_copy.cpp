// The byte-row copy of the repacking kernels. The bytes written are exactly the source bytes; the path
// only decides how they move: an unaligned head that brings dst to a multiple of the store width, 64-byte
// blocks with aligned stores (cache-bypassing ones for a streaming run, fenced at its end), then 8, 4, 2
// and 1 bytes.
#include "color/lumachroma/repack.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace color {
namespace lumachroma {

void rowCopy(const uint8_t* src, uint8_t* dst, size_t len, bool streaming) {
  typedef simd::Vec<uint8_t, 16> V;
  if constexpr (sizeof(simd::VU8) == 32) {
    // Builds with 32-byte integer registers, cached runs: 32-byte aligned stores, each of two 16-byte
    // loads. At 640 x 480 (4:2:0 planes to and from two-plane images, repeated calls) the same copy's
    // time moved by up to a quarter from one process to another; where it was slowest, 16-byte stores
    // took 7-14 % longer than 32-byte ones, elsewhere the forms ran within 5 %, and of the 32-byte forms
    // this one gave the shortest whole calls. The AVX build keeps the 16-byte stores: there the form ran
    // from 4 % slower to 6 % faster.
    typedef simd::VU8 W;
    if (!streaming && len >= 64) {
      if (reinterpret_cast<uintptr_t>(dst) & 31) {
        simd::store(dst, simd::loadHalves<W>(src, src + 16));
        const size_t a = 32 - (reinterpret_cast<uintptr_t>(dst) & 31);
        src += a, dst += a, len -= a;
      }
      for (; len >= 64; len -= 64, src += 64, dst += 64) {
        simd::storeAligned(dst, simd::loadHalves<W>(src, src + 16));
        simd::storeAligned(dst + 32, simd::loadHalves<W>(src + 32, src + 48));
      }
    }
  }
  if (len >= 64 && (reinterpret_cast<uintptr_t>(dst) & 15)) {
    simd::store(dst, simd::load<V>(src));
    const size_t a = 16 - (reinterpret_cast<uintptr_t>(dst) & 15);
    src += a, dst += a, len -= a;
  }
  if (len >= 64) {
    const uintptr_t gap = (reinterpret_cast<uintptr_t>(dst) - reinterpret_cast<uintptr_t>(src)) & 0xFFFF;
    const bool bypass = streaming && (gap < 16 || gap > 320);
    const size_t blocks = len / 64;
    for (size_t b = 0; b < blocks; ++b, src += 64, dst += 64) {
      const V v0 = simd::load<V>(src), v1 = simd::load<V>(src + 16), v2 = simd::load<V>(src + 32),
              v3 = simd::load<V>(src + 48);
      if (bypass) {
        simd::streamStore(dst, v0), simd::streamStore(dst + 16, v1);
        simd::streamStore(dst + 32, v2), simd::streamStore(dst + 48, v3);
      } else {
        simd::storeAligned(dst, v0), simd::storeAligned(dst + 16, v1);
        simd::storeAligned(dst + 32, v2), simd::storeAligned(dst + 48, v3);
      }
    }
    if (bypass) simd::streamFence();
    len -= blocks * 64;
  }
  for (; len >= 8; len -= 8, src += 8, dst += 8) simd::st(dst, simd::ld<uint64_t>(src));
  if (len & 4) simd::st(dst, simd::ld<uint32_t>(src)), src += 4, dst += 4;
  if (len & 2) simd::st(dst, simd::ld<uint16_t>(src)), src += 2, dst += 2;
  if (len & 1) *dst = *src;
}

}  // namespace lumachroma
}  // namespace color
WYQ_NS_END
