// Kernels of the marker watersheds: the priority-queue flood over an 8u relief for 8u and 16u labels, and
// the boundary marking by the cost rule (of two differently labelled neighbours, the one of larger cost,
// on equal cost the later one, takes the line value).
//
// Priority queue: a pool of w·h 12-byte records at the start of the buffer (next record, position in the
// bordered label copy, the pixel's row), chained into a free list, and 257 FIFO level buckets in the
// frame. The bordered label copy follows the pool (from its first 2-byte boundary for 16u labels): rows of
// w + 2 labels, the caller's labels inside a frame of the line value, so every pixel has all eight
// neighbours and no frame pixel is flooded or counts as a label. A pixel is labelled when it is queued,
// so each pixel is queued at most once and the pool never runs out; a queued level is never below the
// current one, so the search for work only moves upward.
#ifndef WYQ_VISION_SEGMENT_WATERSHED_H
#define WYQ_VISION_SEGMENT_WATERSHED_H

#include <stdint.h>

#include <type_traits>

#include "frame/export.h"
#include "simd/simd.h"
#include "wyq/wyqimage.h"
#include "wyq/wyqvision.h"

WYQ_DECLARE_ENTRY(wyqiCopyConstBorder_8u_C1R)
WYQ_DECLARE_ENTRY(wyqiCopyConstBorder_16u_C1R)
WYQ_DECLARE_ENTRY(wyqiCopy_8u_C1R)
WYQ_DECLARE_ENTRY(wyqiCopy_16u_C1R)

WYQ_NS_BEGIN
namespace segment {

constexpr int32_t kWsLines4 = 0x40, kWsLines8 = 0x80;

// Records may lie at any address: the pool starts at the caller's buffer.
struct __attribute__((packed)) WsRecord {
  uint32_t next, pos, row;
};
static_assert(sizeof(WsRecord) == 12, "three 32-bit words");

// Priority-queue watershed; the caller has checked pointers, sizes, steps and norm (0 or 1).
template <class L>
StatusCode watershedPQ(const uint8_t* src, int32_t srcStep, L* marker, int32_t markerStep, int32_t w, int32_t h,
                       NormIndex norm, int32_t flags, uint8_t* buf) {
  constexpr uint32_t kNil = 0xFFFFFFFFu;
  constexpr L kLine = static_cast<L>(~L{0});
  const intptr_t n = static_cast<intptr_t>(w) * h;
  WsRecord* pool = reinterpret_cast<WsRecord*>(buf);
  uint8_t* after = buf + 12 * n;
  if (sizeof(L) == 2) after += reinterpret_cast<uintptr_t>(after) & 1;
  L* B = reinterpret_cast<L*>(after);
  const intptr_t bw = static_cast<intptr_t>(w) + 2;
  const int32_t bstep = static_cast<int32_t>(bw * static_cast<intptr_t>(sizeof(L)));
  for (intptr_t i = 0; i < n; ++i) pool[i].next = i + 1 < n ? static_cast<uint32_t>(i + 1) : kNil;
  uint32_t freeHead = 0;
  uint32_t head[257], tail[257];
  for (int k = 0; k < 257; ++k) head[k] = tail[k] = kNil;

  if constexpr (sizeof(L) == 1)
    WYQ_FN(wyqiCopyConstBorder_8u_C1R)(marker, markerStep, {w, h}, B, bstep, {w + 2, h + 2}, 1, 1, kLine);
  else
    WYQ_FN(wyqiCopyConstBorder_16u_C1R)(marker, markerStep, {w, h}, B, bstep, {w + 2, h + 2}, 1, 1, kLine);

  // Neighbours: left, right, above, below, above-left, above-right, below-left, below-right.
  const intptr_t dn[8] = {-1, 1, -bw, bw, -bw - 1, -bw + 1, bw - 1, bw + 1};
  const int32_t dyOf[8] = {0, 0, -1, 1, -1, -1, 1, 1};
  const int nn = norm == NormIdxL1 ? 4 : 8;
  const bool lines = (flags & (kWsLines4 | kWsLines8)) != 0;
  auto level = [&](intptr_t pos, uint32_t y) {
    const intptr_t x = pos - (static_cast<intptr_t>(y) + 1) * bw - 1;
    return static_cast<int>(src[static_cast<intptr_t>(y) * srcStep + x]);
  };
  auto push = [&](int lv, intptr_t pos, uint32_t y) {
    const uint32_t r = freeHead;
    freeHead = pool[r].next;
    pool[r].next = kNil;
    pool[r].pos = static_cast<uint32_t>(pos);
    pool[r].row = y;
    if (tail[lv] == kNil) head[lv] = r;
    else pool[tail[lv]].next = r;
    tail[lv] = r;
  };

  // Seeding in raster order; with a line flag, of two touching different labels the earlier takes the line.
  const int seedLineNn = (flags & kWsLines8) ? 8 : 4;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const intptr_t p = (static_cast<intptr_t>(y) + 1) * bw + x + 1;
      const L v = B[p];
      if (v == 0) continue;
      for (int k = 0; k < nn; ++k)
        if (B[p + dn[k]] == 0) {
          push(src[static_cast<intptr_t>(y) * srcStep + x], p, static_cast<uint32_t>(y));
          break;
        }
      if (lines && v != kLine)
        for (int k = 0; k < seedLineNn; ++k) {
          const L u = B[p + dn[k]];
          if (u != 0 && u != kLine && u != v) {
            B[p] = kLine;
            break;
          }
        }
    }

  // The label a newly reached pixel takes under a line flag: the one label among its judged neighbours,
  // or the line value when they hold two or none.
  const int floodLineNn = (flags & kWsLines4) ? 4 : 8;
  auto judged = [&](intptr_t q) {
    L found = 0;
    for (int k = 0; k < floodLineNn; ++k) {
      const L u = B[q + dn[k]];
      if (u == 0 || u == kLine) continue;
      if (found == 0) found = u;
      else if (u != found) return kLine;
    }
    return found == 0 ? kLine : found;
  };

  int lv = 0;
  for (;;) {
    while (lv < 257 && head[lv] == kNil) ++lv;
    if (lv >= 257) break;
    const uint32_t r = head[lv];
    const intptr_t p = pool[r].pos;
    const uint32_t y = pool[r].row;
    head[lv] = pool[r].next;
    if (head[lv] == kNil) tail[lv] = kNil;
    pool[r].next = freeHead;
    freeHead = r;
    for (int k = 0; k < nn; ++k) {
      const intptr_t q = p + dn[k];
      if (B[q] != 0) continue;
      const uint32_t qy = static_cast<uint32_t>(static_cast<int32_t>(y) + dyOf[k]);
      const int ql = level(q, qy);
      push(ql > lv ? ql : lv, q, qy);
      B[q] = lines ? judged(q) : B[p];
    }
  }
  if constexpr (sizeof(L) == 1)
    WYQ_FN(wyqiCopy_8u_C1R)(B + bw + 1, bstep, marker, markerStep, {w, h});
  else
    WYQ_FN(wyqiCopy_16u_C1R)(B + bw + 1, bstep, marker, markerStep, {w, h});
  return StatusOk;
}

// Lines over the whole image by a pair rule: of two differently labelled neighbours a (earlier in raster
// order) and b, a takes the line value when aLoses(a, b) holds, else b. Connectivity 1, or a width of 1,
// compares horizontal and vertical pairs; otherwise the diagonal pairs too. Horizontal pairs are compared
// whatever they hold, vertical ones when the upper pixel is not the line value, diagonal ones when neither
// is; a right or lower member that took the line gets no further pair of its own in that step.
//
// Most positions are idle: every pair they would compare holds one label, so they change nothing. The
// scans find them 32 bytes at a time in the labels as they stand and jump over them.
template <class L>
WYQ_SIMD_INLINE uint32_t labelsDiffer(const L* a, const L* b) {  // bit j: byte j of a and b differ
  using V = simd::VU8;
  constexpr int kN = simd::Lanes<V>::kN;
  const uint8_t* pa = reinterpret_cast<const uint8_t*>(a);
  const uint8_t* pb = reinterpret_cast<const uint8_t*>(b);
  uint32_t bits = 0;
  for (int i = 0; i < 32; i += kN)
    bits |= (~simd::byteSignBits(simd::load<V>(pa + i) == simd::load<V>(pb + i)) & simd::allLanes(kN)) << i;
  return bits;
}
template <class L, class Loses>
void boundSegmentsBy(L* marker, int32_t markerStep, int32_t w, int32_t h, L val, int32_t connectivity, Loses aLoses) {
  const bool eight = !(connectivity == 1 || w == 1);
  constexpr int32_t kE = 32 / static_cast<int32_t>(sizeof(L));  // labels a jump looks at
  // The first position from x that may be busy, by the bits of labelsDiffer over kE labels from x.
  auto busyFrom = [](int32_t x, uint32_t bits) {
    return bits ? x + static_cast<int32_t>(__builtin_ctz(bits) / sizeof(L)) : x + kE;
  };
  auto Mrow = [&](int32_t y) {
    return reinterpret_cast<L*>(reinterpret_cast<uint8_t*>(marker) + static_cast<intptr_t>(y) * markerStep);
  };
  // Resolves the pair (a earlier, b later); true when b took the line.
  auto resolve = [&](L* ra, int32_t ya, int32_t xa, L* rb, int32_t yb, int32_t xb) {
    if (aLoses(ya, xa, yb, xb)) {
      ra[xa] = val;
      return false;
    }
    rb[xb] = val;
    return true;
  };
  L* B = Mrow(0);
  for (int32_t x = 0; x < w - 1;) {
    if (x + kE <= w - 1) {
      const int32_t b = busyFrom(x, labelsDiffer(B + x, B + x + 1));
      if (b != x) {
        x = b;
        continue;
      }
    }
    if (B[x] != B[x + 1] && resolve(B, 0, x, B, 0, x + 1)) x += 2;
    else x += 1;
  }
  for (int32_t y = 1; y < h; ++y) {
    L* T = Mrow(y - 1);
    B = Mrow(y);
    // The vertical pair of column x; true when the lower pixel took the line.
    auto vertical = [&](int32_t x) { return T[x] != val && T[x] != B[x] && resolve(T, y - 1, x, B, y, x); };
    int32_t x = 0;
    while (x < w - 1) {
      if (x + kE <= w - 1) {  // idle: the labels above and to the right are the pixel's own
        const int32_t b = busyFrom(x, labelsDiffer(T + x, B + x) | labelsDiffer(B + x, B + x + 1));
        if (b != x) {
          x = b;
          continue;
        }
      }
      if (vertical(x)) {
        ++x;
        continue;
      }
      if (B[x] != B[x + 1] && resolve(B, y, x, B, y, x + 1)) x += 2;  // x + 1 gets no vertical test
      else x += 1;
    }
    if (x == w - 1) vertical(x);
    if (!eight) continue;
    auto diagonal = [&](int32_t t, int32_t x2) {
      return T[t] != val && T[t] != B[x2] && resolve(T, y - 1, t, B, y, x2);
    };
    if (B[0] != val) diagonal(1, 0);
    for (x = 1; x < w - 1; ++x) {
      if (x + kE <= w - 1) {  // idle: both upper diagonals hold the pixel's label
        const int32_t b = busyFrom(x, labelsDiffer(T + x - 1, B + x) | labelsDiffer(T + x + 1, B + x));
        if (b != x) {
          x = b - 1;
          continue;
        }
      }
      if (B[x] == val) continue;
      if (diagonal(x - 1, x)) continue;
      diagonal(x + 1, x);
    }
    if (B[w - 1] != val) diagonal(w - 2, w - 1);
  }
}

// The cost rule: cost rows costStep int32 elements apart; the larger cost takes the line, on equal cost
// the later pixel.
template <class L>
void boundSegmentsCost(L* marker, int32_t markerStep, const int32_t* cost, int32_t costStep, int32_t w, int32_t h,
                       L val, int32_t connectivity) {
  boundSegmentsBy<L>(marker, markerStep, w, h, val, connectivity, [=](int32_t ya, int32_t xa, int32_t yb, int32_t xb) {
    return cost[static_cast<intptr_t>(ya) * costStep + xa] > cost[static_cast<intptr_t>(yb) * costStep + xb];
  });
}

}  // namespace segment
WYQ_NS_END

#endif
