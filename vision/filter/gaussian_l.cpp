// Gaussian smoothing, L form: spec size, work-buffer size, initialisation and the eight filters.
//
// Spec (no tag): int32 words kernelSize k, 64, dataType, (word 3 untouched), 0; r + 1 = k / 2 + 1 float taps
// at the first 64-byte boundary at or after the spec's address + 20. taps[i] (i < r) weights the pair at
// distance r - i, taps[r] the centre. The filters read word 0 and the taps only.
//
// Work buffer: from its first 64-byte boundary, k ring slots of ringStep = W*N*4 rounded up to 64 bytes,
// then the work row (ringStep + 12k spare bytes; while a destination row is made, the k slot addresses
// of its rows sit in the spare bytes, which only the border building uses, before; a whole bordered row of
// (W + 2r) N elements of the source type fits, as 24r < 12k). Ring invariant: the row pass of source row q
// (q may lie above or below the region) lives in slot (q + r) mod k; destination row y combines rows
// y - r ... y + r.
//
// Every value is single precision with one fixed order, whatever the route (fast or plain, unrolled or general kernel,
// built edge or in-memory run, copied or refiltered border row):
//   row pass:    ((P(r) t0 + P(r-1) t1) + ...) + X t[r],   P(d) the pair at distance d, formed first
//                (integer pairs exactly in 32 bits and converted once; float pairs rounded once);
//   column pass: the same over the ring rows, then (integer types) rounded to nearest under the caller's
//                mode and saturated.
// No fused multiply-add anywhere, so every build gives the same bits.
#include <stdint.h>
#include <string.h>

#include <type_traits>

#include "signal/math/scalar_math.h"
#include "simd/simd.h"
#include "vision/filter/gaussian_l_kernels.h"
#include "vision/pipeline/pipeline.h"
#include "wyq/wyqsignal.h"
#include "wyqcore.h"

WYQ_DECLARE_ENTRY(wyqsDivC_32f_I)

WYQ_NS_BEGIN
namespace gaussl {
namespace {

using namespace pipeline;

enum : int32_t { kTapsFrom = 20 };
constexpr int64_t kConstPos = INT64_MIN;

inline uintptr_t up(uintptr_t v, uintptr_t m) { return (v + m - 1) & ~(m - 1); }

bool knownType(int32_t t) { return t == Elem8u || t == Elem16u || t == Elem16s || t == Elem32f; }
bool badKernel(int32_t k) { return k < 3 || (k & 1) == 0; }

// The border word of the queries and the initialisation: any word with all four side bits, or kind
// BorderRepl, BorderMirr or BorderConst with any fewer side bits.
StatusCode borderCheck(BorderWord border) {
  const uint32_t b = static_cast<uint32_t>(border);
  if (b > 255) return ErrBorder;
  if ((b & 0xF0u) == 0xF0u) return StatusOk;
  const uint32_t kind = b & 15u;
  return kind == kRepl || kind == kMirr || kind == kConst ? StatusOk : ErrBorder;
}

// (k + 1) * ringStep + 12k + 64 for rows of w * ch floats, or -1 beyond the limit (INTPTR_MAX).
int64_t bufferBytes(int64_t w, int64_t ch, int64_t k) {
  const int64_t limit = INTPTR_MAX;
  if (w > (limit - 63) / (4 * ch)) return -1;
  const int64_t ring = (w * ch * 4 + 63) / 64 * 64;
  const int64_t tail = 12 * k + 64;
  if (tail > limit || ring > (limit - tail) / (k + 1)) return -1;
  return (k + 1) * ring + tail;
}

template <class T>
using RowFn = void (*)(const T*, float*, intptr_t, const float*, int32_t);

// The run-time radius: the register body for runs of four outputs or more, the passes otherwise.
template <class T, int Ch>
void rowGeneral(const T* x, float* d, intptr_t n, const float* t, int32_t k) {
  if (!rowGeneralBlocks<T, Ch, kPairs16<T>>(x, d, n, t, k)) rowMem<T, Ch, 0>(x, d, n, t, k);
}

// The unrolled radii: integer rows through the register body (runs of four outputs or more), which widens
// each element once per tap pair; float rows through the unrolled loop, as fast there.
template <class T, int Ch, int R>
void rowFixed(const T* x, float* d, intptr_t n, const float* t, int32_t k) {
  constexpr bool kWide = kPairs16<T> && R >= 3;
  if (std::is_same_v<T, float> || !rowGeneralBlocks<T, Ch, kWide, kWide ? 0 : R>(x, d, n, t, k))
    rowMem<T, Ch, R>(x, d, n, t, k);
}

// Radius 5 (11 taps) unrolled for the integer types only: a float row's unrolled loop would order the
// operands of its sums otherwise, and with them which NaN a sum keeps.
template <class T, int Ch>
constexpr RowFn<T> kRowTable[5] = {rowFixed<T, Ch, 1>, rowFixed<T, Ch, 2>, rowFixed<T, Ch, 3>,
                                   std::is_same_v<T, float> ? rowGeneral<T, Ch> : rowFixed<T, Ch, 5>,
                                   rowGeneral<T, Ch>};

// The finished float row to a destination that should not displace the ring and the source from the
// cache: non-temporal stores from the first register-aligned address, the same bytes as a plain copy.
void streamRow(const float* f, float* d, intptr_t m) {
  using V = simd::VMove;
  constexpr intptr_t W = static_cast<intptr_t>(simd::kMoveBytes / 4);
  intptr_t j = 0;
  if ((reinterpret_cast<uintptr_t>(d) & 3u) == 0) {
    while (j < m && (reinterpret_cast<uintptr_t>(d + j) & (simd::kMoveBytes - 1)) != 0) d[j] = f[j], ++j;
    for (; j + W <= m; j += W) simd::streamStore(d + j, simd::load<V>(f + j));
    simd::streamFence();
  }
  for (; j < m; ++j) d[j] = f[j];
}

template <class T>
using ColFn = void (*)(float*, intptr_t, int32_t, int32_t, T*, intptr_t, const float*, float*, bool, bool);

// One destination row: 32f straight into the destination (or through the work row when streamed),
// integers through the work row, their conversions clamp-free where the call's sums are bounded
// (boundedSums). The slot addresses of the general form go after the work row's ringStep bytes (k
// pointers in its 12k spare bytes).
template <class T, int R>
void column(float* ring, intptr_t ringStep, int32_t top, int32_t k, T* dst, intptr_t m, const float* t,
            float* work, bool nonTemporal, bool bounded) {
  if constexpr (std::is_same_v<T, float>) {
    (void)bounded;
    float* out = nonTemporal ? work : dst;
    if (R > 0 || !colGeneralBlocks(ring, ringStep, top, k, out, m, t, nullptr)) colSum<R>(ring, ringStep, top, k, out, m, t);
    if (nonTemporal) streamRow(work, dst, m);
  } else if constexpr (R > 0) {
    (void)nonTemporal;
    if (bounded) colSumConvert<T, R, true>(ring, ringStep, top, k, dst, m, t, work);
    else colSumConvert<T, R>(ring, ringStep, top, k, dst, m, t, work);
  } else {
    (void)nonTemporal;
    const float** rows = reinterpret_cast<const float**>(reinterpret_cast<uint8_t*>(work) + ringStep);
    if (bounded ? colGeneralBlocks<T, true>(ring, ringStep, top, k, dst, m, t, rows)
                : colGeneralBlocks(ring, ringStep, top, k, dst, m, t, rows))
      return;
    colSum<R>(ring, ringStep, top, k, work, m, t);
    convertRow(work, dst, m);
  }
}

template <class T>
constexpr ColFn<T> kColTable[5] = {column<T, 1>, column<T, 2>, column<T, 3>,
                                   std::is_same_v<T, float> ? column<T, 0> : column<T, 5>, column<T, 0>};

template <class T>
using ColRowsFn = bool (*)(const float*, intptr_t, int32_t, int32_t, T*, intptr_t, const float*, const float**);
template <class T, bool ByConversion = false>
constexpr ColRowsFn<T> kColRowsTable[5] = {
    colRows<T, 1, ByConversion>, colRows<T, 2, ByConversion>, colRows<T, 3, ByConversion>,
    std::is_same_v<T, float> ? colRows<T, 0> : colRows<T, 5, ByConversion>, colRows<T, 0, ByConversion>};

// Rows of at most this many bytes take their row pass from a bordered copy in one run (the fast route).
// Against the in-place runs, measured: 32f rows of 2,560 bytes (640 pixels) 0.63-0.95, 16-bit rows of
// 3,840 bytes 0.90-1.0, integer rows of 640 to 1,920 bytes 1.0-1.27.
template <class T>
constexpr int64_t kCopyRowBytes = std::is_same_v<T, float> ? 1024 : 2048;

// ---- border rule ---------------------------------------------------------------------------------------

// The position that stands for q on a line of n items (pixels of a row, rows of the region): q inside; a
// side whose flag is set is read where it lies; otherwise the kind decides (kConstPos for the constant).
// Mirroring reflects without repeating the edge and turns back at both ends until it lands on the line
// or on a side held in memory; a one-item line maps onto itself or onto the flagged side's mirror.
int64_t mapPos(int64_t q, int64_t n, bool before, bool after, uint32_t kind) {
  if (q >= 0 && q < n) return q;
  const bool bef = q < 0;
  if (bef ? before : after) return q;
  if (kind == kConst) return kConstPos;
  if (kind == kRepl) return bef ? 0 : n - 1;
  if (n == 1) return (bef ? after : before) ? -q : 0;
  int64_t j = bef ? -q : 2 * n - 2 - q;
  for (;;) {
    if (j < 0) {
      if (before) break;
      j = -j;
    } else if (j >= n) {
      if (after) break;
      j = 2 * n - 2 - j;
    } else {
      break;
    }
  }
  return j;
}

template <class T, int Ch>
struct Driver {
  const T* src;
  intptr_t srcStep;
  int64_t W, H;
  uint32_t border, kind;
  bool all, left, right, top, bottom;
  const T* value;
  const float* taps;
  int32_t k, r;
  RowFn<T> K;
  T* work;
  bool copyRows;  // the fast route's row pass: the bordered row copied into the work row, one run

  const T* rowAt(int64_t q) const {
    return reinterpret_cast<const T*>(at(bytes(src), static_cast<intptr_t>(q * static_cast<int64_t>(srcStep))));
  }
  // Extended pixels positions from .. from + count - 1 of row s into w (Ch elements each).
  void build(const T* s, int64_t from, int64_t count, T* w) const {
    for (int64_t p = 0; p < count; ++p) {
      const int64_t q = mapPos(from + p, W, left, right, kind);
      for (int c = 0; c < Ch; ++c)
        w[p * Ch + c] = q == kConstPos ? value[c] : s[static_cast<intptr_t>(q) * Ch + c];
    }
  }
  // The row pass of row s with its left and right borders.
  void rowBorder(const T* s, float* d) const {
    const int64_t n = W;
    if (n < 2 * r) {
      build(s, -r, n + 2 * r, work);
      K(work + r * Ch, d, static_cast<intptr_t>(n), taps, k);
      return;
    }
    int64_t start = 0;
    if (!left) {
      build(s, -r, 3 * r, work);
      K(work + r * Ch, d, r, taps, k);
      start = r;
    }
    if (right) {
      K(s + start * Ch, d + start * Ch, static_cast<intptr_t>(n - start), taps, k);
      return;
    }
    if (n - start > r) K(s + start * Ch, d + start * Ch, static_cast<intptr_t>(n - start - r), taps, k);
    build(s, n - 2 * r, 3 * r, work);
    K(work + r * Ch, d + (n - r) * Ch, r, taps, k);
  }
  // The row pass of row s from the whole bordered row built in the work row, in one run of the kernel.
  void rowCopied(const T* s, float* d) const {
    T* w = work;
    const T* e = s + (W - 1) * Ch;
    if (kind == kRepl && !left) {
      for (int32_t p = 0; p < r; ++p)
        for (int c = 0; c < Ch; ++c) w[p * Ch + c] = s[c];
    } else {
      build(s, -r, r, w);
    }
    memcpy(w + r * Ch, s, static_cast<size_t>(W) * Ch * sizeof(T));
    w += (W + r) * Ch;
    if (kind == kRepl && !right) {
      for (int32_t p = 0; p < r; ++p)
        for (int c = 0; c < Ch; ++c) w[p * Ch + c] = e[c];
    } else {
      build(s, W, r, w);
    }
    K(work + r * Ch, d, static_cast<intptr_t>(W), taps, k);
  }
  // The ring row of row position p.
  void ringRow(int64_t p, float* d) const {
    if (all) {
      K(rowAt(p), d, static_cast<intptr_t>(W), taps, k);
      return;
    }
    const int64_t q = mapPos(p, H, top, bottom, kind);
    if (q == kConstPos) {
      float v[Ch];
      for (int c = 0; c < Ch; ++c) v[c] = static_cast<float>(value[c]);
      for (int64_t x = 0; x < W; ++x)
        for (int c = 0; c < Ch; ++c) d[x * Ch + c] = v[c];
      return;
    }
    if (copyRows) rowCopied(rowAt(q), d);
    else rowBorder(rowAt(q), d);
  }
};

template <class T, int Ch>
StatusCode filter(const T* pSrc, intptr_t srcStep, T* pDst, intptr_t dstStep, Size2D_L roi, BorderWord borderType,
                  const T* pBorderValue, const GaussianSpec_L* pSpec, Wyq8u* pBuffer) {
  if (!pSrc || !pDst || !pBuffer || !pSpec) return ErrNullPointer;
  const int64_t W = roi.width, H = roi.height;
  constexpr int64_t es = sizeof(T);
  // The row in bytes against the steps; a width too large for the product is longer than any step.
  const bool huge = W > INT64_MAX / (Ch * es);
  const int64_t row = huge ? 0 : W * Ch * es;
  if (huge || row > srcStep || row > dstStep) return ErrStep;
  if (H < 1 || W < 1) return ErrSize;
  if (srcStep % es != 0 || dstStep % es != 0) return ErrStepAlign;
  const uint32_t b = static_cast<uint32_t>(borderType);
  if (b > 255) return ErrBorder;
  const bool all = (b & 0xF0u) == 0xF0u;
  const uint32_t kind = b & 15u;
  if (!all) {
    if (kind == kConst && !pBorderValue) return ErrNullPointer;
    if (kind != kRepl && kind != kMirr && kind != kConst) return ErrBorder;
  }
  const uint8_t* spec = reinterpret_cast<const uint8_t*>(pSpec);
  const int32_t k = ld<int32_t>(spec);
  if (badKernel(k)) return ErrBadArgument;
  if (bufferBytes(W, Ch, k) < 0) return ErrSizeOverflow;

  const int32_t r = k >> 1, sizeIndex = k == 3 ? 0 : k == 5 ? 1 : k == 7 ? 2 : k == 11 ? 3 : 4;
  const float* taps = reinterpret_cast<const float*>(up(reinterpret_cast<uintptr_t>(spec) + kTapsFrom, 64));
  const intptr_t ringStep = static_cast<intptr_t>((W * Ch * 4 + 63) / 64 * 64);
  float* ring = reinterpret_cast<float*>(up(reinterpret_cast<uintptr_t>(pBuffer), 64));
  float* workRow = reinterpret_cast<float*>(reinterpret_cast<uint8_t*>(ring) + static_cast<intptr_t>(k) * ringStep);
  auto slot = [&](int64_t q) {
    return reinterpret_cast<float*>(reinterpret_cast<uint8_t*>(ring) + static_cast<intptr_t>((q + r) % k) * ringStep);
  };

  // The store kind of large destinations is a speed choice only; the query is made once and only for
  // large images, and every value is the same either way. Float rows of more than 3 taps keep plain
  // stores and the fast route: their sums, not the memory, set the pace (1080p C3 32f, against streaming
  // through the work row by the forms above: 11 taps 1.59-1.68 times as fast in the 16-byte build and
  // 1.22-1.23 in the 32-byte one, 5 and 7 taps 1.03-1.13; 3 taps 0.93-0.97, so they keep streaming).
  const int64_t f = std::is_same_v<T, Wyq8u> ? 1 : std::is_same_v<T, float> ? 8 : 4;
  int64_t M = INT64_MAX;
  if (W <= INT64_MAX / (Ch * f) && H <= INT64_MAX / (W * Ch * f)) M = H * W * Ch * f;
  bool nonTemporal = false;
  if (M >= 0x80000 && (!std::is_same_v<T, float> || k == 3)) {
    int32_t cache = 0;
    (void)wyqGetMaxCacheSizeB(&cache);
    nonTemporal = M >= cache;
  }

  // The fast route (rowCopied for narrow rows, colRows) for float results and for integer results of
  // bounded sums. A float call whose result holds a NaN is made again by the forms above alone, so it may
  // take the fast route only where its destination overlaps nothing it reads. Destinations stored past
  // the cache take the forms above alone.
  const bool bounded = !std::is_same_v<T, float> && boundedSums(taps, k);
  bool fast = (std::is_same_v<T, float> || bounded) && !nonTemporal;
  if (std::is_same_v<T, float> && fast) {
    const uintptr_t d0 = reinterpret_cast<uintptr_t>(pDst), d1 = d0 + static_cast<uintptr_t>((H - 1) * dstStep + row);
    auto apart = [&](uintptr_t a0, uintptr_t a1) { return a1 <= d0 || a0 >= d1; };
    // The source rows and pixels read lie within r + 1 of the region (in-memory borders, mirroring).
    const uintptr_t s0 = reinterpret_cast<uintptr_t>(pSrc), s1 = s0 + static_cast<uintptr_t>((H - 1) * srcStep + row);
    uintptr_t around = 0;
    const bool wide = __builtin_mul_overflow(static_cast<uintptr_t>(r) + 1, static_cast<uintptr_t>(srcStep + Ch * es), &around);
    const uintptr_t t0 = reinterpret_cast<uintptr_t>(taps), v0 = reinterpret_cast<uintptr_t>(pBorderValue);
    fast = !wide && apart(s0 > around ? s0 - around : 0, s1 > UINTPTR_MAX - around ? UINTPTR_MAX : s1 + around) &&
           apart(t0, t0 + 4 * static_cast<uintptr_t>(r + 1)) && (!pBorderValue || apart(v0, v0 + Ch * es));
  }
  const bool left = (b & BorderLeftInMem) != 0, right = (b & BorderRightInMem) != 0;
  Driver<T, Ch> d{pSrc,  srcStep, W,      H,    b, kind, all, left, right,
                  (b & BorderTopInMem) != 0, (b & BorderBottomInMem) != 0, pBorderValue, taps, k, r,
                  kRowTable<T, Ch>[sizeIndex], reinterpret_cast<T*>(workRow), false};
  const ColFn<T> col = kColTable<T>[sizeIndex];
  // Unsigned results of taps byConversion admits round by the conversion (5 x 5 8u, 640 x 480 and 1080p,
  // C1 and C3, with the row pass's taps in locals: 1.12-1.16 times as fast in the 16-byte build, 1.06-1.10
  // in the 32-byte one).
  ColRowsFn<T> colFast = kColRowsTable<T>[sizeIndex];
  if constexpr (kRoundsByConversion<T>)
    if (bounded && byConversion(taps, k)) colFast = kColRowsTable<T, true>[sizeIndex];
  const intptr_t m = static_cast<intptr_t>(W * Ch);
  const float** rows = reinterpret_cast<const float**>(reinterpret_cast<uint8_t*>(workRow) + ringStep);
  // The whole region, by the fast route or by the forms above alone; false where the fast route made a
  // NaN result. The ring's slots are counted without division: top = y mod k holds row y - r and the
  // slot before it row y + r.
  auto pass = [&](bool fastRoute) {
    d.copyRows = fastRoute && !(left && right) && W * Ch * es <= kCopyRowBytes<T>;
    for (int64_t q = -r; q < r; ++q) d.ringRow(q, slot(q));
    int32_t top = 0;
    for (int64_t y = 0; y < H; ++y) {
      const int32_t in = top == 0 ? k - 1 : top - 1;
      d.ringRow(y + r, reinterpret_cast<float*>(reinterpret_cast<uint8_t*>(ring) + static_cast<intptr_t>(in) * ringStep));
      T* dst = reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(pDst) + static_cast<intptr_t>(y * dstStep));
      if (fastRoute) {
        if (colFast(ring, ringStep, top, k, dst, m, taps, rows)) return false;
      } else {
        col(ring, ringStep, top, k, dst, m, taps, workRow, nonTemporal, bounded);
      }
      top = top + 1 == k ? 0 : top + 1;
    }
    return true;
  };
  if (!fast || !pass(true)) pass(false);
  return StatusOk;
}

}  // namespace
}  // namespace gaussl
WYQ_NS_END

using namespace wyq::WYQ_CODE;
using namespace wyq::WYQ_CODE::gaussl;

extern "C" StatusCode WYQ_FN(wyqiFilterGaussianGetSpecSize_L)(int32_t kernelSize, ElemType dataType, int32_t numChannels,
                                                             intptr_t* pSpecSize, intptr_t* pInitBufferSize) {
  if (!pInitBufferSize || !pSpecSize) return ErrNullPointer;
  if (badKernel(kernelSize)) return ErrBadArgument;
  if (!knownType(dataType)) return ErrDataType;
  if (numChannels != 1 && numChannels != 3) return ErrChannelCode;
  const int64_t bytes = (static_cast<int64_t>(kernelSize >> 1) + 1) * 4 + 128;
  if (bytes > INTPTR_MAX) return ErrSizeOverflow;
  *pSpecSize = static_cast<intptr_t>(bytes);
  *pInitBufferSize = 64;
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiFilterGaussianGetSpecSize_L);

extern "C" StatusCode WYQ_FN(wyqiFilterGaussianGetBufferSize_L)(Size2D_L roiSize, int32_t kernelSize, ElemType dataType,
                                                               BorderWord borderType, int32_t numChannels,
                                                               intptr_t* pBufferSize) {
  if (!pBufferSize) return ErrNullPointer;
  if (roiSize.height < 1 || roiSize.width < 1) return ErrSize;
  if (badKernel(kernelSize)) return ErrBadArgument;
  if (!knownType(dataType)) return ErrDataType;
  if (numChannels != 1 && numChannels != 3) return ErrChannelCode;
  if (StatusCode st = borderCheck(borderType); st != StatusOk) return st;
  const int64_t bytes = bufferBytes(roiSize.width, numChannels, kernelSize);
  if (bytes < 0) return ErrSizeOverflow;
  *pBufferSize = static_cast<intptr_t>(bytes);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiFilterGaussianGetBufferSize_L);

extern "C" StatusCode WYQ_FN(wyqiFilterGaussianInit_L)(Size2D_L roiSize, int32_t kernelSize, Wyq32f sigma,
                                                      BorderWord borderType, ElemType dataType, int32_t numChannels,
                                                      GaussianSpec_L* pSpec, Wyq8u* pInitBuffer) {
  if (!pSpec || !pInitBuffer) return ErrNullPointer;
  if (roiSize.height < 1 || roiSize.width < 1) return ErrSize;
  if (badKernel(kernelSize)) return ErrBadArgument;
  if (!knownType(dataType)) return ErrDataType;
  if (numChannels != 1 && numChannels != 3) return ErrChannelCode;
  if (!(sigma > 0.0f)) return ErrBadArgument;  // NaN too: its taps would filter every image to NaN
  if (StatusCode st = borderCheck(borderType); st != StatusOk) return st;
  const int32_t r = kernelSize >> 1;
  uint8_t* spec = reinterpret_cast<uint8_t*>(pSpec);
  float* taps = reinterpret_cast<float*>(up(reinterpret_cast<uintptr_t>(spec) + kTapsFrom, 64));
  const float D = sigma * (sigma + sigma);
  float S = 0.0f;
  for (int32_t i = 0; i < r; ++i) {
    const float d = static_cast<float>(r - i);
    const float v = wyqsExpOneF(-(d * d) / D);
    taps[i] = v;
    S = S + (v + v);
  }
  taps[r] = 1.0f;
  (void)WYQ_FN(wyqsDivC_32f_I)(1.0f + S, taps, r + 1);
  st<int32_t>(spec, kernelSize);
  st<int32_t>(spec + 4, 64);
  st<int32_t>(spec + 8, dataType);
  st<int32_t>(spec + 16, 0);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiFilterGaussianInit_L);

#define WYQ_GAUSS_L(t, T, Ch)                                                                                  \
  extern "C" StatusCode WYQ_FN(wyqiFilterGaussian_##t##_C##Ch##R_L)(                                           \
      const T* pSrc, intptr_t srcStep, T* pDst, intptr_t dstStep, Size2D_L roiSize, BorderWord borderType,      \
      const T* pBorderValue, const GaussianSpec_L* pSpec, Wyq8u* pBuffer) {                                    \
    return filter<T, Ch>(pSrc, srcStep, pDst, dstStep, roiSize, borderType, pBorderValue, pSpec, pBuffer);     \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqiFilterGaussian_##t##_C##Ch##R_L);

WYQ_GAUSS_L(8u, Wyq8u, 1)
WYQ_GAUSS_L(8u, Wyq8u, 3)
WYQ_GAUSS_L(16u, Wyq16u, 1)
WYQ_GAUSS_L(16u, Wyq16u, 3)
WYQ_GAUSS_L(16s, Wyq16s, 1)
WYQ_GAUSS_L(16s, Wyq16s, 3)
WYQ_GAUSS_L(32f, Wyq32f, 1)
WYQ_GAUSS_L(32f, Wyq32f, 3)
#undef WYQ_GAUSS_L
