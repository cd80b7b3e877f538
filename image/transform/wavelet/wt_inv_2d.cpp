// One level of the separable 2-D wavelet synthesis: four W x H bands give a 2W x 2H image. Along the
// columns the up-sampling is done in polyphase form: each destination row is one short column filter
// (the taps of one parity) over the band rows. The two bands that share a row filter are combined in a
// work row first, so each destination row takes two row-filter passes, the first writing, the second
// adding. Strips of 256 band columns bound the work rows.
//
// Spec block, used from the caller's pointer: a 32-byte header, then on the first 16-byte boundary at least
// 32 bytes in the low-pass record and directly after it the high-pass one; each record is a 32-byte header,
// the row state, the even-index phase and the odd-index phase (16-byte header and column state each).
// Sizes are formed in 64 bits; past 2^31 - 1 the query and the Init refuse with ErrSizeOverflow.
#include <stddef.h>
#include <stdint.h>

#include "frame/export.h"
#include "image/image.h"
#include "image/transform/wavelet/wt2d.h"
#include "signal/transform/wavelet/conv2.h"
#include "wyq/wyqimage.h"

// Sizes, builds, checks and runs an inverse wavelet step for one- and three-channel float images.
// The Init splits each column filter into its even-index and odd-index taps and records how far
// each part reaches over the band rows. The transform checks the spec once, cuts the bands into
// strips and takes each destination row from the bands through the column filters into two work
// rows, then through the row filters into the image. The query and the Init need the same channel
// count, lengths and anchors, and the transform that channel count. The bands must have readable
// pixels around the region, as far as the filters reach.
WYQ_NS_BEGIN
namespace image {
namespace wt2d {
namespace {

struct InvHeader {
  int32_t tag;
  int32_t lowFilter, highFilter;       // from the header
  int32_t lowRowLength, highRowLength; // 256 + before + after pixels
  int32_t rowPitch;                    // bytes from the low work row to the high one
  int32_t reserved[2];
};
struct WTInvFilter {
  // The phases are named for the parity of the destination row, not of the taps; an odd anchor
  // swaps the two.
  int32_t evenRowPhase, oddRowPhase, rowState;  // from the record
  // readBefore and readAfter are margins in band columns. rowOffset is the work-row pixel handed
  // to the row filter as its start; rowOffset - readBefore equals anchor / 2, the whole band
  // columns by which the anchor shifts the filter.
  int32_t anchor, readBefore, readAfter, rowOffset;
  int32_t reserved;
};
struct ColumnPhase {
  int32_t columnState;  // from the phase: 16
  // Destination rows 2i and 2i + 1 use band rows i - rowsBefore to i + rowsAfter of their phase.
  // rowsBefore can be -1: with 4 taps and anchor 3 the even-index taps meet rows i + 1 and i + 2.
  int32_t rowsAfter, rowsBefore;
  int32_t reserved;
};
static_assert(sizeof(InvHeader) == 32 && sizeof(WTInvFilter) == 32 && sizeof(ColumnPhase) == 16,
              "one layout in every build");

constexpr int64_t kMax = 0x7FFFFFFF;
constexpr int32_t kStrip = 256;

// Size of a column state that keeps every second one of n taps. For a 5-tap filter, n = 5 gives 3
// coefficients in 64 bytes and n = 4, the odd-index part, 2 in 48.
inline int64_t evenStateBytes(int64_t n) { return 16 * ((n + 1) / 2) + 16; }
// Only every second position of the up-sampled signal holds a band sample, so the reach in band
// columns is about half the reach in destination columns. 4 taps with anchor 1 need one column on
// each side.
inline int64_t before(int64_t l, int64_t a) { return (l - a - 1) / 2; }
inline int64_t after(int64_t a) { return (a + 1) / 2; }

StatusCode shapeOf(int k, int32_t ll, int32_t al, int32_t lh, int32_t ah, int64_t* spec, int64_t* buffer) {
  // Two taps are the minimum that leaves the odd-index phase with a coefficient.
  if (ll < 2 || lh < 2) return ErrSize;
  if (al < 0 || al >= ll || ah < 0 || ah >= lh) return ErrAnchor;
  // Row state and both column states of one filter. The 176 added to the two filters is the
  // 32-byte header, 16 bytes of room for alignment and, per filter, a 32-byte record header and
  // two 16-byte phase headers.
  auto filt = [k](int64_t l) {
    return (k == 1 ? wavelet::up2StateBytes(l) : up2C3Bytes(l)) + evenStateBytes(l) + evenStateBytes(l - 1);
  };
  *spec = filt(ll) + filt(lh) + 176;
  // Each work row is read by one row filter only, so each has its own length. With one channel, 4
  // taps and anchor 1 in both filters, a row is 258 pixels or 1032 bytes, and the buffer size is
  // 1056 + 1032 + 16 = 2104.
  const int64_t px = 4 * k;
  *buffer = r32(px * (256 + before(ll, al) + after(al))) + px * (256 + before(lh, ah) + after(ah)) + 16;
  return *spec > kMax || *buffer > kMax ? ErrSizeOverflow : StatusOk;
}

// Keeps the taps at indexes 0, 2, 4 and so on of the array it is given, and returns the byte after
// the phase. The (len + 1) / 2 kept taps span rowsBefore + 1 + rowsAfter band rows, which fixes
// rowsBefore.
uint8_t* buildPhase(uint8_t* p, const float* taps, int32_t len, int32_t rowsAfter) {
  ColumnPhase* ph = reinterpret_cast<ColumnPhase*>(p);
  const int32_t bytes = owniColumnsDPSInitEven_32f_new(p + 16, taps, len);
  ph->columnState = 16;
  ph->rowsAfter = rowsAfter;
  ph->rowsBefore = (len + 1) / 2 - rowsAfter - 1;
  ph->reserved = 0;
  return p + 16 + bytes;
}

uint8_t* buildRecord(int k, uint8_t* rec, const float* taps, int32_t l, int32_t a) {
  WTInvFilter* f = reinterpret_cast<WTInvFilter*>(rec);
  uint8_t* row = rec + 32;
  const int32_t rowBytes =
      k == 1 ? wavelet::ownsUp2ConvInit_32f_new(row, taps, l) : owniUp2ConvInit_32f_C3_new(row, taps, l);
  uint8_t* even = row + rowBytes;
  uint8_t* odd = buildPhase(even, taps, l, (a + 1) / 2);
  // Starting one tap later turns the same pick into the odd-index taps. For 5 taps and anchor 2
  // the even part holds h[4], h[2], h[0] over band rows i - 1 to i + 1, and the odd part h[3],
  // h[1] over rows i and i + 1.
  uint8_t* end = buildPhase(odd, taps + 1, l - 1, a / 2);
  f->rowState = linkOf(rec, row);
  // Destination row t uses the taps whose index has the parity of t + anchor, so with an odd
  // anchor the even rows take the odd-index taps.
  f->evenRowPhase = linkOf(rec, (a & 1) ? odd : even);
  f->oddRowPhase = linkOf(rec, (a & 1) ? even : odd);
  f->anchor = a;
  f->readBefore = static_cast<int32_t>(before(l, a));
  f->readAfter = static_cast<int32_t>(after(a));
  // Half the largest tap index that destination column 0 uses, which is how far the row filter
  // looks back from its start; its first read then falls on pixel 0 of the work row. With 4 taps
  // and anchor 1, column 0 uses taps 3 and 1, and the offset is 1.
  f->rowOffset = (a & 1) ? l / 2 - 1 : (l + 1) / 2 - 1;
  f->reserved = 0;
  return end;
}

template <int K>
StatusCode init(Wyq8u* spec, const float* tl, int32_t ll, int32_t al, const float* th, int32_t lh, int32_t ah) {
  if (!spec || !tl || !th) return ErrNullPointer;
  int64_t s = 0, b = 0;
  const StatusCode st = shapeOf(K, ll, al, lh, ah, &s, &b);
  // Nothing has been written up to here, so a refused call leaves the block as it was.
  if (st != StatusOk) return st;
  InvHeader* h = reinterpret_cast<InvHeader*>(spec);
  h->tag = K == 1 ? TagImgWTInv_C1 : TagImgWTInv_C3;
  uint8_t* low = align16(spec + 32);
  uint8_t* high = buildRecord(K, low, tl, ll, al);
  buildRecord(K, high, th, lh, ah);
  h->lowFilter = linkOf(spec, low);
  h->highFilter = linkOf(spec, high);
  h->lowRowLength = static_cast<int32_t>(256 + before(ll, al) + after(al));
  h->highRowLength = static_cast<int32_t>(256 + before(lh, ah) + after(ah));
  // Only the low row's length counts, since the high row comes last. This must stay equal to the
  // first term of the buffer size in shapeOf.
  h->rowPitch = static_cast<int32_t>(r32(int64_t{h->lowRowLength} * 4 * K));
  h->reserved[0] = h->reserved[1] = 0;
  return StatusOk;
}

bool phaseValid(const void* rec, int32_t off) {
  const ColumnPhase* ph = linkAt<const ColumnPhase>(rec, off);
  if (!ph || !owniColumnsDPSCheck_32f(linkAt<const void>(ph, ph->columnState))) return false;
  // -1 is a legal rowsBefore, for a phase that starts at the band row after i.
  return ph->rowsAfter >= 0 && ph->rowsBefore >= -1;
}

template <int K>
bool recordValid(const void* spec, int32_t off) {
  const WTInvFilter* f = linkAt<const WTInvFilter>(spec, off);
  if (!f || !phaseValid(f, f->evenRowPhase) || !phaseValid(f, f->oddRowPhase)) return false;
  const void* row = linkAt<const void>(f, f->rowState);
  if (!(K == 1 ? wavelet::ownsUp2ConvCheck_32f(row) : owniUp2ConvCheck_32f_C3(row))) return false;
  return f->anchor >= 0 && f->readBefore >= 0 && f->rowOffset >= 0;
}

// Add = false overwrites the 2-for-1 up-sampled output row, Add = true adds to it. n counts
// destination pixels, and phase is the parity of the filter's anchor.
template <int K, bool Add>
inline void rowUp(const void* state, const float* src, float* dst, int32_t n, int32_t phase) {
  if (K == 1) {
    if (Add)
      wavelet::ownsUp2ConvAdd_32f(state, src, dst, n, phase);
    else
      wavelet::ownsUp2Conv_32f(state, src, dst, n, phase);
  } else {
    up2ConvC3<Add>(state, src, dst, n, phase);
  }
}

struct Band {
  const float* p;
  intptr_t step;
};

// One strip of n <= 256 band columns over all H band rows; the bands and dst point at the strip's first
// band and destination column.
template <int K>
void WTInvSmallWidth(const Wyq8u* spec, Wyq8u* buf, Band ap, Band dc, Band dr, Band dd, int32_t n, int32_t H,
                     float* dst, intptr_t dstStep) {
  const InvHeader* h = reinterpret_cast<const InvHeader*>(spec);
  const WTInvFilter* lo = linkAt<const WTInvFilter>(spec, h->lowFilter);
  const WTInvFilter* hi = linkAt<const WTInvFilter>(spec, h->highFilter);
  float* w0 = reinterpret_cast<float*>(buf);
  float* w1 = reinterpret_cast<float*>(buf + h->rowPitch);
  const void* loRow = linkAt<const void>(lo, lo->rowState);
  const void* hiRow = linkAt<const void>(hi, hi->rowState);
  // A work row is as wide as the row filter that will read it needs: w0 takes the low filter's
  // margins, w1 the high one's. cL and cH step back over the left margin.
  const int32_t mL = n + lo->readBefore + lo->readAfter, mH = n + hi->readBefore + hi->readAfter;
  const intptr_t cL = -K * intptr_t{lo->readBefore}, cH = -K * intptr_t{hi->readBefore};
  for (int32_t i = 0; i < H; ++i) {
    for (int par = 0; par < 2; ++par) {
      // Each filter picks by its own anchor parity. With a low anchor of 1 and a high anchor of 2,
      // row 2i takes the odd-index low taps and the even-index high taps.
      const ColumnPhase* pl = linkAt<const ColumnPhase>(lo, par ? lo->oddRowPhase : lo->evenRowPhase);
      const ColumnPhase* ph = linkAt<const ColumnPhase>(hi, par ? hi->oddRowPhase : hi->evenRowPhase);
      const void* sl = linkAt<const void>(pl, pl->columnState);
      const void* sh = linkAt<const void>(ph, ph->columnState);
      // The oldest band row each phase needs. It is negative for the first rows when the phase
      // reaches above the band.
      const intptr_t rl = intptr_t{i} - pl->rowsBefore, rh = intptr_t{i} - ph->rowsBefore;
      float* d = rowAt(dst, dstStep, 2 * intptr_t{i} + par);
      // The band decides the column filter, but the margin belongs to the row filter that follows:
      // the column detail goes through the high column filter with the low filter's margin cL. The
      // writing call comes first, since it replaces what the previous row left in w0.
      owniColumnsDPS_32f(sl, rowAt(ap.p, ap.step, rl) + cL, K * mL, ap.step, w0);
      owniColumnsDPSAdd_32f(sh, rowAt(dc.p, dc.step, rh) + cL, K * mL, dc.step, w0);
      // This pass overwrites the destination row, so it has to run before the high-pass one, which
      // adds its share.
      rowUp<K, false>(loRow, w0 + K * lo->rowOffset, d, 2 * n, lo->anchor & 1);
      owniColumnsDPS_32f(sl, rowAt(dr.p, dr.step, rl) + cH, K * mH, dr.step, w1);
      owniColumnsDPSAdd_32f(sh, rowAt(dd.p, dd.step, rh) + cH, K * mH, dd.step, w1);
      rowUp<K, true>(hiRow, w1 + K * hi->rowOffset, d, 2 * n, hi->anchor & 1);
    }
  }
}

template <int K>
StatusCode inverse(const float* pA, int32_t sA, const float* pC, int32_t sC, const float* pR, int32_t sR,
                   const float* pD, int32_t sD, Size2D roi, float* dst, int32_t dstStep, const Wyq8u* spec,
                   Wyq8u* buf) {
  if (!spec || !buf) return ErrNullPointer;
  const InvHeader* h = reinterpret_cast<const InvHeader*>(spec);
  // The spec is tested before the image pointers, so a null band together with a bad spec gives
  // ErrSpecMismatch for both channel counts.
  if (h->tag != (K == 1 ? TagImgWTInv_C1 : TagImgWTInv_C3)) return ErrSpecMismatch;
  if (!recordValid<K>(spec, h->lowFilter) || !recordValid<K>(spec, h->highFilter)) return ErrSpecMismatch;
  if (!dst || !pA || !pC || !pR || !pD) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (sA < 1 || sC < 1 || sR < 1 || sD < 1 || dstStep < 1) return ErrStep;
  for (int32_t s0 = 0; s0 < roi.width; s0 += kStrip) {
    const int32_t n = roi.width - s0 < kStrip ? roi.width - s0 : kStrip;
    const intptr_t o = K * intptr_t{s0};
    // Each band column gives two destination columns, hence 2 * o. Strips write separate
    // destination columns; only the margins they read from the bands overlap.
    WTInvSmallWidth<K>(spec, buf, Band{pA + o, sA}, Band{pC + o, sC}, Band{pR + o, sR}, Band{pD + o, sD}, n,
                       roi.height, dst + 2 * o, dstStep);
  }
  return StatusOk;
}

StatusCode getSizeQuery(int32_t numChannels, int32_t ll, int32_t al, int32_t lh, int32_t ah, int32_t* specSize,
                        int32_t* bufSize) {
  if (!specSize || !bufSize) return ErrNullPointer;
  if (numChannels != 1 && numChannels != 3) return ErrChannels;
  int64_t s = 0, b = 0;
  // The sizes stay in 64-bit locals until they are known to fit, so the caller's outputs are not
  // changed on an error.
  const StatusCode st = shapeOf(numChannels, ll, al, lh, ah, &s, &b);
  if (st != StatusOk) return st;
  *specSize = static_cast<int32_t>(s);
  *bufSize = static_cast<int32_t>(b);
  return StatusOk;
}

}  // namespace
}  // namespace wt2d
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::wt2d;

// Serves both channel counts; ask with the count of the Init and transform that will use the
// sizes.
extern "C" StatusCode WYQ_FN(wyqiWTInvGetSize_32f)(int32_t numChannels, int32_t lenLow, int32_t anchorLow,
                                                   int32_t lenHigh, int32_t anchorHigh, int32_t* pSpecSize,
                                                   int32_t* pBufferSize) {
  return getSizeQuery(numChannels, lenLow, anchorLow, lenHigh, anchorHigh, pSpecSize, pBufferSize);
}
WYQ_CHECK_SIGNATURE(wyqiWTInvGetSize_32f);

// N forms the exported names and K the template argument, which keeps the tag an Init writes equal
// to the one its transform expects.
#define WYQ_WTINV(N, K)                                                                                          \
  extern "C" StatusCode WYQ_FN(wyqiWTInvInit_32f_##N##R)(Wyq8u * pSpec, const Wyq32f* pTapsLow, int32_t lenLow, \
                                                         int32_t anchorLow, const Wyq32f* pTapsHigh,             \
                                                         int32_t lenHigh, int32_t anchorHigh) {                  \
    return init<K>(pSpec, pTapsLow, lenLow, anchorLow, pTapsHigh, lenHigh, anchorHigh);                          \
  }                                                                                                              \
  WYQ_CHECK_SIGNATURE(wyqiWTInvInit_32f_##N##R);                                                                 \
  extern "C" StatusCode WYQ_FN(wyqiWTInv_32f_##N##R)(                                                            \
      const Wyq32f* pApproxSrc, int32_t approxStep, const Wyq32f* pDetailColSrc, int32_t detailColStep,          \
      const Wyq32f* pDetailRowSrc, int32_t detailRowStep, const Wyq32f* pDetailDiagSrc, int32_t detailDiagStep,  \
      Size2D srcRoiSize, Wyq32f* pDst, int32_t dstStep, const Wyq8u* pSpec, Wyq8u* pBuffer) {                    \
    return inverse<K>(pApproxSrc, approxStep, pDetailColSrc, detailColStep, pDetailRowSrc, detailRowStep,        \
                      pDetailDiagSrc, detailDiagStep, srcRoiSize, pDst, dstStep, pSpec, pBuffer);                \
  }                                                                                                              \
  WYQ_CHECK_SIGNATURE(wyqiWTInv_32f_##N##R);
WYQ_WTINV(C1, 1)
WYQ_WTINV(C3, 3)
#undef WYQ_WTINV
