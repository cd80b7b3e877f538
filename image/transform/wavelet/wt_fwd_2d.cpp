// One level of the separable 2-D wavelet analysis: a 2W x 2H source region gives four W x H sub-bands
// (approximation, column detail, row detail, diagonal detail). For each sub-band row the two column
// filters run over the source rows that survive the down-sampling into two work rows, then the four row
// filters down-sample those rows into the bands. Strips of 256 band columns bound the work rows.
//
// Spec block, used from the caller's pointer: a 32-byte header, then on the first 16-byte boundary at least
// 32 bytes in the low-pass record and directly after it the high-pass one; each record is a 32-byte header,
// the row state, then the plain column state. Sizes are formed in 64 bits; past 2^31 - 1 the query and the
// Init refuse with ErrSizeOverflow, before anything is written.
#include <stddef.h>
#include <stdint.h>

#include "frame/export.h"
#include "image/image.h"
#include "image/transform/wavelet/wt2d.h"
#include "signal/transform/wavelet/conv2.h"
#include "wyq/wyqimage.h"

// Sizes, builds, checks and runs a forward wavelet step for one- and three-channel float images.
// The size query and the Init share one shape calculation, so the sizes a caller is given match
// what the Init lays out. The order is query, Init, transform, with the same channel count,
// lengths and anchors for the first two and the same channel count for the last. The buffer is
// overwritten for every band row, so calls that run at the same time need one each. The source
// must have readable pixels around the region, as far as the two filters reach.
WYQ_NS_BEGIN
namespace image {
namespace wt2d {
namespace {

struct FwdHeader {
  int32_t tag;
  int32_t lowFilter, highFilter;  // from the header
  int32_t rowLength;              // readBefore + readAfter + 512 pixels
  int32_t rowPitch;               // bytes from the first work row to the second
  // Margins in source pixels, the larger of what the two filters need. readAfter counts from the
  // region's last source pixel, so it is -1 when both anchors are 0 and that pixel is not used.
  int32_t readBefore, readAfter;
  int32_t reserved;
};
struct WTFwdFilter {
  int32_t columnState, rowState;  // from the record
  // The filter's own reach: band sample i uses source positions 2i - readBefore to 2i + anchor.
  // For 4 taps and anchor 1 that is 2i - 2 to 2i + 1; readAfter is then 0, because 2i + 1 still
  // lies inside the region.
  int32_t anchor, readBefore, readAfter;
  int32_t reserved[3];
};
static_assert(sizeof(FwdHeader) == 32 && sizeof(WTFwdFilter) == 32, "one layout in every build");

constexpr int64_t kMax = 0x7FFFFFFF;
// A strip of 256 band columns takes 512 source pixels, the 512 in the row length; the two must
// change together.
constexpr int32_t kStrip = 256;

// Must give the size of the row state that buildRecord creates for the same k.
inline int64_t rowStateBytes(int k, int64_t l) {
  return k == 1 ? wavelet::down2StateBytes(l) : down2C3Bytes(l);
}

// Checks lengths, then anchors, and forms both sizes. The 112 is the 32-byte header, two 32-byte
// record headers and 16 bytes of room for the alignment step.
StatusCode shapeOf(int k, int32_t ll, int32_t al, int32_t lh, int32_t ah, int64_t* spec, int64_t* buffer) {
  if (ll < 2 || lh < 2) return ErrSize;
  if (al < 0 || al >= ll || ah < 0 || ah >= lh) return ErrAnchor;
  *spec = rowStateBytes(k, ll) + columnStateBytes(ll) + rowStateBytes(k, lh) + columnStateBytes(lh) + 112;
  const int64_t rb = (ll - al - 1) > (lh - ah - 1) ? ll - al - 1 : lh - ah - 1;
  const int64_t ra = (al > ah ? al : ah) - 1;
  // With one channel, 4 taps and anchor 1 in both filters, rb is 2 and ra is 0: a row is 514
  // pixels or 2056 bytes, the second row starts at 2080, and the buffer size is 2080 + 2056 + 16 =
  // 4152.
  const int64_t rowBytes = 4 * k * (rb + ra + 512);
  *buffer = r32(rowBytes) + rowBytes + 16;
  return *spec > kMax || *buffer > kMax ? ErrSizeOverflow : StatusOk;
}

StatusCode getSize(int k, int32_t ll, int32_t al, int32_t lh, int32_t ah, int32_t* specSize, int32_t* bufSize) {
  int64_t s = 0, b = 0;
  const StatusCode st = shapeOf(k, ll, al, lh, ah, &s, &b);
  // On overflow shapeOf has already stored its results, so they are kept in 64-bit locals and the
  // caller's outputs stay untouched on an error.
  if (st != StatusOk) return st;
  *specSize = static_cast<int32_t>(s);
  *bufSize = static_cast<int32_t>(b);
  return StatusOk;
}

// Places record header, row state and column state back to back and returns the first byte after
// them, where the next record starts. For three channels and 4 taps the row state takes 64 bytes
// and the column state 80, so columnState is 96 and the record is 176 bytes long.
uint8_t* buildRecord(int k, uint8_t* rec, const float* taps, int32_t l, int32_t a) {
  WTFwdFilter* f = reinterpret_cast<WTFwdFilter*>(rec);
  uint8_t* row = rec + 32;
  const int32_t rowBytes = k == 1 ? wavelet::ownsConvDown2Init_32f_new(row, taps, l)
                                  : owniConvDown2Init_32f_C3_new(row, taps, l);
  uint8_t* col = row + rowBytes;
  const int32_t colBytes = owniColumnsDPSInit_32f_new(col, taps, l);
  f->rowState = linkOf(rec, row);
  f->columnState = linkOf(rec, col);
  f->anchor = a;
  f->readBefore = l - a - 1;
  f->readAfter = a - 1;
  f->reserved[0] = f->reserved[1] = f->reserved[2] = 0;
  return col + colBytes;
}

template <int K>
StatusCode init(Wyq8u* spec, const float* tl, int32_t ll, int32_t al, const float* th, int32_t lh, int32_t ah) {
  if (!spec || !tl || !th) return ErrNullPointer;
  int64_t s = 0, b = 0;
  const StatusCode st = shapeOf(K, ll, al, lh, ah, &s, &b);
  if (st != StatusOk) return st;
  FwdHeader* h = reinterpret_cast<FwdHeader*>(spec);
  h->tag = K == 1 ? TagImgWTFwd_C1 : TagImgWTFwd_C3;
  // The gap depends on the caller's address: for a spec 4 bytes past a 16-byte boundary, spec + 32
  // is rounded up by 12 and lowFilter becomes 44.
  uint8_t* low = align16(spec + 32);
  uint8_t* high = buildRecord(K, low, tl, ll, al);
  buildRecord(K, high, th, lh, ah);
  h->lowFilter = linkOf(spec, low);
  h->highFilter = linkOf(spec, high);
  // Both row filters run on both work rows, so each side takes the larger margin. Keep this equal
  // to the calculation in shapeOf, or the rows no longer fit the buffer size the query reports.
  const int32_t rb = (ll - al - 1) > (lh - ah - 1) ? ll - al - 1 : lh - ah - 1;
  const int32_t ra = (al > ah ? al : ah) - 1;
  h->readBefore = rb;
  h->readAfter = ra;
  h->rowLength = rb + ra + 512;
  h->rowPitch = static_cast<int32_t>(r32(int64_t{h->rowLength} * 4 * K));
  h->reserved = 0;
  return StatusOk;
}

template <int K>
bool recordValid(const void* spec, int32_t off) {
  const WTFwdFilter* f = linkAt<const WTFwdFilter>(spec, off);
  // A link of 0 comes back as null, so a record that was not set is refused before it is read.
  if (!f) return false;
  const void* row = linkAt<const void>(f, f->rowState);
  if (!(K == 1 ? wavelet::ownsConvDown2Check_32f(row) : owniConvDown2Check_32f_C3(row))) return false;
  if (!owniColumnsDPSCheck_32f(linkAt<const void>(f, f->columnState))) return false;
  return f->anchor >= 0 && f->readBefore >= 0;
}

template <int K>
StatusCode specCheck(const Wyq8u* spec) {
  const FwdHeader* h = reinterpret_cast<const FwdHeader*>(spec);
  // The tag is tested first: a spec built for the other channel count is refused before its links
  // are followed.
  if (h->tag != (K == 1 ? TagImgWTFwd_C1 : TagImgWTFwd_C3)) return ErrSpecMismatch;
  if (!recordValid<K>(spec, h->lowFilter) || !recordValid<K>(spec, h->highFilter)) return ErrSpecMismatch;
  if (h->readBefore < 0 || h->readAfter < -1) return ErrSpecMismatch;
  return StatusOk;
}

template <int K>
inline void rowDown(const void* state, const float* src, float* dst, int32_t n) {
  if (K == 1)
    wavelet::ownsConvDown2_32f(state, src, dst, n);
  else
    owniConvDown2_32f_C3(state, src, dst, n);
}

template <int K>
StatusCode forward(const float* src, int32_t srcStep, float* dA, int32_t sA, float* dC, int32_t sC, float* dR,
                   int32_t sR, float* dD, int32_t sD, Size2D roi, const Wyq8u* spec, Wyq8u* buf) {
  // The order decides which error is reported. With a null image pointer and a bad spec, one
  // channel gives ErrNullPointer and three channels give ErrSpecMismatch.
  if (K == 1) {
    if (!spec || !buf || !src || !dA || !dC || !dR || !dD) return ErrNullPointer;
    if (const StatusCode st = specCheck<K>(spec); st != StatusOk) return st;
  } else {
    if (!spec || !buf) return ErrNullPointer;
    if (const StatusCode st = specCheck<K>(spec); st != StatusOk) return st;
    if (!src || !dA || !dC || !dR || !dD) return ErrNullPointer;
  }
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  // Steps are in bytes; zero and negative ones are refused.
  if (srcStep < 1 || sA < 1 || sC < 1 || sR < 1 || sD < 1) return ErrStep;

  const FwdHeader* h = reinterpret_cast<const FwdHeader*>(spec);
  const WTFwdFilter* lo = linkAt<const WTFwdFilter>(spec, h->lowFilter);
  const WTFwdFilter* hi = linkAt<const WTFwdFilter>(spec, h->highFilter);
  const void* loCol = linkAt<const void>(lo, lo->columnState);
  const void* hiCol = linkAt<const void>(hi, hi->columnState);
  const void* loRow = linkAt<const void>(lo, lo->rowState);
  const void* hiRow = linkAt<const void>(hi, hi->rowState);
  float* w0 = reinterpret_cast<float*>(buf);
  float* w1 = reinterpret_cast<float*>(buf + h->rowPitch);
  const intptr_t rb = h->readBefore, ra = h->readAfter;
  const intptr_t aL = lo->anchor, aH = hi->anchor;
  const int32_t W = roi.width, H = roi.height;
  for (int32_t j0 = 0; j0 < W; j0 += kStrip) {
    const int32_t n = W - j0 < kStrip ? W - j0 : kStrip;
    const int32_t m = static_cast<int32_t>(2 * n + rb + ra);
    // The first pixel of a work row stands for source column 2 j0 - rb, so p0 and p1, rb pixels
    // further on, stand for column 2 j0. Neighbouring strips filter the margin columns again.
    const float* s0 = src + K * (2 * intptr_t{j0} - rb);
    const float* p0 = w0 + K * rb;
    const float* p1 = w1 + K * rb;
    for (int32_t i = 0; i < H; ++i) {
      // Each column filter starts at its own readBefore, not at the shared margin, so that its
      // oldest coefficient meets row 2i + anchor - (L - 1). With 4 taps and anchor 1, band row 0
      // uses source rows -2 to 1.
      owniColumnsDPS_32f(loCol, rowAt(s0, srcStep, 2 * intptr_t{i} - lo->readBefore), K * m, srcStep, w0);
      owniColumnsDPS_32f(hiCol, rowAt(s0, srcStep, 2 * intptr_t{i} - hi->readBefore), K * m, srcStep, w1);
      const intptr_t o = K * intptr_t{j0};
      // The row filter looks back from the pixel it is given, so the start is moved forward by the
      // anchor. The low-pass column result in w0 feeds the approximation and row detail, the
      // high-pass one in w1 the other two bands.
      rowDown<K>(loRow, p0 + K * aL, rowAt(dA, sA, i) + o, n);
      rowDown<K>(hiRow, p0 + K * aH, rowAt(dR, sR, i) + o, n);
      rowDown<K>(loRow, p1 + K * aL, rowAt(dC, sC, i) + o, n);
      rowDown<K>(hiRow, p1 + K * aH, rowAt(dD, sD, i) + o, n);
    }
  }
  return StatusOk;
}

StatusCode getSizeQuery(int32_t numChannels, int32_t ll, int32_t al, int32_t lh, int32_t ah, int32_t* specSize,
                        int32_t* bufSize) {
  if (!specSize || !bufSize) return ErrNullPointer;
  // The channel count is tested before the shape, so a bad count is reported ahead of a bad length
  // or anchor.
  if (numChannels != 1 && numChannels != 3) return ErrChannels;
  return getSize(numChannels, ll, al, lh, ah, specSize, bufSize);
}

}  // namespace
}  // namespace wt2d
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::wt2d;

// Pass the channel count of the Init and transform that will use the sizes: three-channel work
// rows hold three floats per pixel.
extern "C" StatusCode WYQ_FN(wyqiWTFwdGetSize_32f)(int32_t numChannels, int32_t lenLow, int32_t anchorLow,
                                                   int32_t lenHigh, int32_t anchorHigh, int32_t* pSpecSize,
                                                   int32_t* pBufferSize) {
  return getSizeQuery(numChannels, lenLow, anchorLow, lenHigh, anchorHigh, pSpecSize, pBufferSize);
}
WYQ_CHECK_SIGNATURE(wyqiWTFwdGetSize_32f);

// N goes into the exported names and K selects the templates, so the Init and the transform of one
// pair agree on the tag and on the row state layout.
#define WYQ_WTFWD(N, K)                                                                                          \
  extern "C" StatusCode WYQ_FN(wyqiWTFwdInit_32f_##N##R)(Wyq8u * pSpec, const Wyq32f* pTapsLow, int32_t lenLow, \
                                                         int32_t anchorLow, const Wyq32f* pTapsHigh,             \
                                                         int32_t lenHigh, int32_t anchorHigh) {                  \
    return init<K>(pSpec, pTapsLow, lenLow, anchorLow, pTapsHigh, lenHigh, anchorHigh);                          \
  }                                                                                                              \
  WYQ_CHECK_SIGNATURE(wyqiWTFwdInit_32f_##N##R);                                                                 \
  extern "C" StatusCode WYQ_FN(wyqiWTFwd_32f_##N##R)(                                                            \
      const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pApproxDst, int32_t approxStep, Wyq32f* pDetailColDst,        \
      int32_t detailColStep, Wyq32f* pDetailRowDst, int32_t detailRowStep, Wyq32f* pDetailDiagDst,               \
      int32_t detailDiagStep, Size2D dstRoiSize, const Wyq8u* pSpec, Wyq8u* pBuffer) {                           \
    return forward<K>(pSrc, srcStep, pApproxDst, approxStep, pDetailColDst, detailColStep, pDetailRowDst,        \
                      detailRowStep, pDetailDiagDst, detailDiagStep, dstRoiSize, pSpec, pBuffer);                \
  }                                                                                                              \
  WYQ_CHECK_SIGNATURE(wyqiWTFwd_32f_##N##R);
WYQ_WTFWD(C1, 1)
WYQ_WTFWD(C3, 3)
#undef WYQ_WTFWD
