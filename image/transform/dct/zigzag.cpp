// Natural and zigzag order of an 8x8 block of 16-bit values: a gather through a table built from the
// path rule (along the anti-diagonals from (0, 0) to (7, 7), turning at the edges). Values are copied as
// bit patterns. Source and destination must not overlap.
//
// The gather runs on 16-byte rows: each destination row is the OR of byte shuffles of the source rows it
// draws from (36 row pairs for either direction), the shuffle tables made from the same index table.
#include "image/image.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace dct {

namespace {

struct Zigzag {
  int32_t inv[64];  // zigzag position -> natural index
  int32_t fwd[64];  // natural index -> zigzag position
};
constexpr Zigzag makeZigzag() {
  Zigzag z{};
  int i = 0;
  for (int d = 0; d < 15; ++d) {
    // Even anti-diagonals run up-right (row falling), odd ones down-left (row rising).
    const int lo = d < 8 ? 0 : d - 7, hi = d < 8 ? d : 7;
    for (int k = lo; k <= hi; ++k) {
      const int row = d % 2 ? k : d - k;
      z.inv[i++] = 8 * row + (d - row);
    }
  }
  for (int p = 0; p < 64; ++p) z.fwd[z.inv[p]] = p;
  return z;
}
constexpr Zigzag kZigzag = makeZigzag();

// dst[i] = src[map[i]] as per destination row o: the source rows it takes, in increasing order, and for
// each a PSHUFB table placing that row's elements (bytes of other rows' elements: 0x80, giving zero).
struct RowShuffles {
  int32_t count[8];
  int32_t row[8][8];
  uint8_t mask[8][8][16];
};
constexpr RowShuffles makeRowShuffles(const int32_t (&map)[64]) {
  RowShuffles t{};
  for (int o = 0; o < 8; ++o) {
    int n = 0;
    for (int r = 0; r < 8; ++r) {
      bool used = false;
      for (int i = 0; i < 8; ++i) used = used || map[8 * o + i] / 8 == r;
      if (!used) continue;
      t.row[o][n] = r;
      for (int i = 0; i < 8; ++i) {
        const int from = map[8 * o + i];
        const bool here = from / 8 == r;
        t.mask[o][n][2 * i] = static_cast<uint8_t>(here ? 2 * (from % 8) : 0x80);
        t.mask[o][n][2 * i + 1] = static_cast<uint8_t>(here ? 2 * (from % 8) + 1 : 0x80);
      }
      ++n;
    }
    t.count[o] = n;
  }
  return t;
}
constexpr RowShuffles kFwdShuffles = makeRowShuffles(kZigzag.inv), kInvShuffles = makeRowShuffles(kZigzag.fwd);

void gather(const int16_t* src, int16_t* dst, const RowShuffles& t) {
  using B = simd::Vec<uint8_t, 16>;
  for (int o = 0; o < 8; ++o) {
    B acc = simd::shuffleBytes(simd::load<B>(src + 8 * t.row[o][0]), t.mask[o][0]);
    for (int n = 1; n < t.count[o]; ++n) acc = acc | simd::shuffleBytes(simd::load<B>(src + 8 * t.row[o][n]), t.mask[o][n]);
    simd::store(dst + 8 * o, acc);
  }
}

}  // namespace

}  // namespace dct
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::dct;

extern "C" StatusCode WYQ_FN(wyqiZigzagFwd8x8_16s_C1)(const Wyq16s* pSrc, Wyq16s* pDst) {
  if (!pSrc || !pDst) return ErrNullPointer;
  gather(pSrc, pDst, kFwdShuffles);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiZigzagFwd8x8_16s_C1);
extern "C" StatusCode WYQ_FN(wyqiZigzagInv8x8_16s_C1)(const Wyq16s* pSrc, Wyq16s* pDst) {
  if (!pSrc || !pDst) return ErrNullPointer;
  gather(pSrc, pDst, kInvShuffles);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiZigzagInv8x8_16s_C1);
