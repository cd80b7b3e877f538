// Gradient segmentation: seeded region growing on a 256-level bucket queue. The labels 1..254 of a copy
// M of the marker image grow into its 0 pixels, the pixel of the smallest difference to the labelled pixel
// that reached it first, pixels of one level first in, first out. In M, 255 marks the frame (the outer rows
// and columns, never segmented) and the queued pixels, so no bounds test is needed inside.
//
// Buffer (13·w·h + 103 bytes): a skip k = (-(address & 11)) & 11 (0..11, the next area on a multiple of
// 4), the pool of w·h 12-byte records (next record, position y·w + x in M, the source row y), then M
// with rows of w bytes. Every pixel is queued at most once, so the pool never runs out.
#include <stdint.h>

#include "frame/export.h"
#include "wyq/wyqvision.h"

WYQ_NS_BEGIN
namespace segment {
namespace {

constexpr uint32_t kNil = 0xFFFFFFFFu;

struct QueueRecord {
  uint32_t next, pos, src;
};
static_assert(sizeof(QueueRecord) == 12, "three 32-bit words");

struct LevelBucket {
  uint32_t head = kNil, tail = kNil;
};

// The bucket queue: the 256 level lists over the pool. Every pixel is queued at most once, so records are
// taken from the pool in order and never given back: the pool needs no free list, and no pass to build one.
struct Queue {
  QueueRecord* pool;
  uint32_t used = 0;
  LevelBucket b[256];
  void push(int level, uint32_t pos, uint32_t src) {
    const uint32_t r = used++;
    pool[r] = {kNil, pos, src};
    LevelBucket& k = b[level];
    if (k.tail == kNil) k.head = r;
    else pool[k.tail].next = r;
    k.tail = r;
  }
  // Takes the head of bucket `level` (not empty).
  QueueRecord pop(int level) {
    LevelBucket& k = b[level];
    const QueueRecord rec = pool[k.head];
    k.head = rec.next;
    if (k.head == kNil) k.tail = kNil;
    return rec;
  }
};

template <int C>
int diff(const uint8_t* a, const uint8_t* b) {
  int d = 0;
  for (int c = 0; c < C; ++c) {
    const int e = a[c] > b[c] ? a[c] - b[c] : b[c] - a[c];
    d = e > d ? e : d;
  }
  return d;
}

inline bool isLabel(uint8_t v) { return v >= 1 && v <= 254; }

template <int C>
StatusCode segmentGradient(const uint8_t* src, int32_t srcStep, uint8_t* marker, int32_t markerStep, Size2D roi,
                           NormIndex norm, int32_t flags, uint8_t* buf) {
  if (!src || !marker || !buf) return ErrNullPointer;
  if (roi.height < 1 || roi.width < 1) return ErrSize;
  const int32_t w = roi.width, h = roi.height;
  if (static_cast<int64_t>(srcStep) < static_cast<int64_t>(w) * C) return ErrStep;
  if (markerStep < w) return ErrStep;
  if (norm != NormIdxInf && norm != NormIdxL1) return ErrBadArgument;
  // No buffer of a queried size exists beyond this (the query refuses it); the 32-bit record fields rely on it.
  if (13 * static_cast<int64_t>(w) * h + 103 > INT32_MAX) return ErrSizeOverflow;
  const int nn = norm == NormIdxInf ? 8 : 4;
  const bool lines = (flags & 0xC0) != 0;
  const int lineNn = (flags & 0x80) ? 8 : 4;

  const uint32_t addr = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(buf));
  const uint32_t skip = (0u - (addr & 11u)) & 11u;
  const intptr_t n = static_cast<intptr_t>(w) * h;
  Queue q;
  q.pool = reinterpret_cast<QueueRecord*>(buf + skip);
  uint8_t* M = buf + skip + 12 * n;

  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* m = marker + static_cast<intptr_t>(y) * markerStep;
    uint8_t* r = M + static_cast<intptr_t>(y) * w;
    for (int32_t x = 0; x < w; ++x) r[x] = y == 0 || y == h - 1 || x == 0 || x == w - 1 ? 255 : m[x];
  }
  // Neighbours in the order left, right, above, below, above-left, above-right, below-left, below-right,
  // as offsets in M and in the source.
  const intptr_t dm[8] = {-1, 1, -w, w, -w - 1, -w + 1, w - 1, w + 1};
  const intptr_t dy[8] = {0, 0, -1, 1, -1, -1, 1, 1};
  const intptr_t ds[8] = {-C, C, -srcStep, srcStep, -srcStep - C, -srcStep + C, srcStep - C, srcStep + C};

  bool queued = false;
  int L = 256;
  // A run of eight pixels with no marked pixel in it or around it queues nothing: such runs are passed
  // over by words (queued pixels become 255, never a label, so passing over never misses a seed).
  auto quiet8 = [&](intptr_t p) {
    uint64_t a = 0;
    for (int k = -1; k <= 1; ++k) {
      uint64_t u, v;
      __builtin_memcpy(&u, M + p + k * static_cast<intptr_t>(w) - 1, 8);
      __builtin_memcpy(&v, M + p + k * static_cast<intptr_t>(w) + 1, 8);
      a |= u | v;
    }
    return a == 0;
  };
  for (int32_t y = 1; y < h - 1; ++y)
    for (int32_t x = 1; x < w - 1; ++x) {
      const intptr_t p = static_cast<intptr_t>(y) * w + x;
      if (x + 9 <= w && quiet8(p)) {
        x += 7;
        continue;
      }
      if (M[p] != 0) continue;
      const uint8_t* s = src + static_cast<intptr_t>(y) * srcStep + static_cast<intptr_t>(x) * C;
      int best = 256;
      for (int k = 0; k < nn; ++k)
        if (isLabel(M[p + dm[k]])) {
          const int d = diff<C>(s, s + ds[k]);
          best = d < best ? d : best;
        }
      if (best == 256) continue;
      q.push(best, static_cast<uint32_t>(p), static_cast<uint32_t>(y));
      M[p] = 255;
      queued = true;
      L = best < L ? best : L;
    }
  if (!queued) return StatusOk;

  for (;;) {
    while (L < 256 && q.b[L].head == kNil) ++L;
    if (L == 256) break;
    const QueueRecord rec = q.pop(L);
    const intptr_t p = rec.pos, y = rec.src;
    const uint8_t* s = src + y * srcStep + (p - y * w) * C;
    // The label of the last neighbour at the smallest difference whose label is below 254, else 254.
    int best = 256;
    uint8_t label = 0;
    for (int k = 0; k < nn; ++k) {
      const uint8_t v = M[p + dm[k]];
      if (!isLabel(v)) continue;
      const int d = diff<C>(s, s + ds[k]);
      if (d < best) {
        best = d;
        label = v;
      } else if (d == best && v < 254) {
        label = v;
      }
    }
    M[p] = label;
    if (lines)
      for (int k = 0; k < lineNn; ++k) {
        const uint8_t v = M[p + dm[k]];
        if (v >= 1 && v <= 253 && v != label) {
          M[p] = 254;
          break;
        }
      }
    for (int k = 0; k < nn; ++k) {
      const intptr_t t = p + dm[k];
      if (M[t] != 0) continue;
      const int d = diff<C>(s, s + ds[k]);
      q.push(d, static_cast<uint32_t>(t), static_cast<uint32_t>(y + dy[k]));
      M[t] = 255;
      L = d < L ? d : L;
    }
  }
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* m = marker + static_cast<intptr_t>(y) * markerStep;
    const uint8_t* r = M + static_cast<intptr_t>(y) * w;
    for (int32_t x = 0; x < w; ++x) m[x] = r[x];
  }
  return StatusOk;
}

StatusCode gradientSize(Size2D roi, int32_t* pSize) {
  if (!pSize) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  const int64_t n = 13 * static_cast<int64_t>(roi.width) * roi.height + 103;
  if (n > INT32_MAX) return ErrSizeOverflow;
  *pSize = static_cast<int32_t>(n);
  return StatusOk;
}

}  // namespace
}  // namespace segment
WYQ_NS_END

using namespace wyq::WYQ_CODE::segment;

extern "C" StatusCode WYQ_FN(wyqiSegmentGradientGetBufferSize_8u_C1R)(Size2D roiSize, int32_t* pBufferSize) {
  return gradientSize(roiSize, pBufferSize);
}
WYQ_CHECK_SIGNATURE(wyqiSegmentGradientGetBufferSize_8u_C1R);
extern "C" StatusCode WYQ_FN(wyqiSegmentGradientGetBufferSize_8u_C3R)(Size2D roiSize, int32_t* pBufferSize) {
  return gradientSize(roiSize, pBufferSize);
}
WYQ_CHECK_SIGNATURE(wyqiSegmentGradientGetBufferSize_8u_C3R);
extern "C" StatusCode WYQ_FN(wyqiSegmentGradient_8u_C1IR)(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pMarker,
                                                           int32_t markerStep, Size2D roiSize, NormIndex norm,
                                                           int32_t flags, Wyq8u* pBuffer) {
  return segmentGradient<1>(pSrc, srcStep, pMarker, markerStep, roiSize, norm, flags, pBuffer);
}
WYQ_CHECK_SIGNATURE(wyqiSegmentGradient_8u_C1IR);
extern "C" StatusCode WYQ_FN(wyqiSegmentGradient_8u_C3IR)(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pMarker,
                                                           int32_t markerStep, Size2D roiSize, NormIndex norm,
                                                           int32_t flags, Wyq8u* pBuffer) {
  return segmentGradient<3>(pSrc, srcStep, pMarker, markerStep, roiSize, norm, flags, pBuffer);
}
WYQ_CHECK_SIGNATURE(wyqiSegmentGradient_8u_C3IR);
