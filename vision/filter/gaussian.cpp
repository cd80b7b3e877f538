// Gaussian smoothing, pipeline form: the size query, the spec initialisation and the eight border filters.
//
// Spec layout (no tag word; the filters trust it): int32 words kernelSize k, tapsOffset (20), dataType,
// borderType, shift; then k taps from the spec's address + 20 rounded up to 16 bytes (Q12 16-bit for 8u,
// Q15 16-bit for 16u and 16s, floats for 32f). A 16s kernel whose centre would round to 32768 cannot be
// held in Q15 (the pattern reads as -32768), so such a spec is stored in Q14 with shift 14; the filters
// always divide by 1 << shift, once in the row stage and once in the column stage.
//
// The filter keeps 2a + min(k, H) intermediate rows (a = k / 2) behind an array of row pointers: the rows
// of one block of up to k output rows and the a rows above and below it. Each block after the first takes
// over the previous block's last 2a rows by exchanging pointers, then filters its k further rows. Every
// intermediate row is either a source row through the row stage (the region, or rows beside it that the
// top and bottom bits declare readable) or, for BorderConst, the border value itself. Rows outside the
// region are mapped onto source rows by the vertical rule; the row stage gives a row's values from its
// pixels alone, so filtering the mapped row equals copying its filtered twin, which is what is done where
// that twin is among the kept rows (a replicated or mirrored edge).
#include <string.h>

#include "signal/math/scalar_math.h"
#include "vision/pipeline/pipeline.h"

WYQ_DECLARE_ENTRY(wyqiFilterRowBorderPipelineGetBufferSize_8u16s_C1R)
WYQ_DECLARE_ENTRY(wyqiFilterRowBorderPipelineGetBufferSize_8u16s_C3R)
WYQ_DECLARE_ENTRY(wyqiFilterRowBorderPipelineGetBufferSize_16s_C1R)
WYQ_DECLARE_ENTRY(wyqiFilterRowBorderPipelineGetBufferSize_16s_C3R)
WYQ_DECLARE_ENTRY(wyqiFilterRowBorderPipelineGetBufferSize_16u_C1R)
WYQ_DECLARE_ENTRY(wyqiFilterRowBorderPipelineGetBufferSize_16u_C3R)
WYQ_DECLARE_ENTRY(wyqiFilterRowBorderPipelineGetBufferSize_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiFilterRowBorderPipelineGetBufferSize_32f_C3R)
WYQ_DECLARE_ENTRY(wyqiFilterColumnPipelineGetBufferSize_16s8u_C1R)
WYQ_DECLARE_ENTRY(wyqiFilterColumnPipelineGetBufferSize_16s8u_C3R)
WYQ_DECLARE_ENTRY(wyqiFilterColumnPipelineGetBufferSize_16s_C1R)
WYQ_DECLARE_ENTRY(wyqiFilterColumnPipelineGetBufferSize_16s_C3R)
WYQ_DECLARE_ENTRY(wyqiFilterColumnPipelineGetBufferSize_16u_C1R)
WYQ_DECLARE_ENTRY(wyqiFilterColumnPipelineGetBufferSize_16u_C3R)
WYQ_DECLARE_ENTRY(wyqiFilterColumnPipelineGetBufferSize_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiFilterColumnPipelineGetBufferSize_32f_C3R)
WYQ_DECLARE_ENTRY(wyqiFilterColumnPipeline_16u_C1R)
WYQ_DECLARE_ENTRY(wyqiFilterColumnPipeline_16u_C3R)

WYQ_NS_BEGIN
namespace gaussian {
namespace {

using namespace pipeline;

enum : int32_t { kOffK = 0, kOffTaps = 4, kOffType = 8, kOffBorder = 12, kOffShift = 16, kTapsOffset = 20 };

inline uintptr_t up(uintptr_t v, uintptr_t m) { return (v + m - 1) & ~(m - 1); }
inline int64_t up64(int64_t v, int64_t m) { return (v + m - 1) / m * m; }

// The pipeline size queries of this build for (w, h, k): row stage R, column stage Q.
void stageSizes(ElemType type, int32_t ch, Size2D wh, int32_t k, int32_t* R, int32_t* Q) {
  *R = *Q = 0;
  const bool c3 = ch == 3;
  switch (type) {
    case Elem8u:
      (c3 ? WYQ_FN(wyqiFilterRowBorderPipelineGetBufferSize_8u16s_C3R) : WYQ_FN(wyqiFilterRowBorderPipelineGetBufferSize_8u16s_C1R))(wh, k, R);
      (c3 ? WYQ_FN(wyqiFilterColumnPipelineGetBufferSize_16s8u_C3R) : WYQ_FN(wyqiFilterColumnPipelineGetBufferSize_16s8u_C1R))(wh, k, Q);
      break;
    case Elem16s:
      (c3 ? WYQ_FN(wyqiFilterRowBorderPipelineGetBufferSize_16s_C3R) : WYQ_FN(wyqiFilterRowBorderPipelineGetBufferSize_16s_C1R))(wh, k, R);
      (c3 ? WYQ_FN(wyqiFilterColumnPipelineGetBufferSize_16s_C3R) : WYQ_FN(wyqiFilterColumnPipelineGetBufferSize_16s_C1R))(wh, k, Q);
      break;
    case Elem16u:
      (c3 ? WYQ_FN(wyqiFilterRowBorderPipelineGetBufferSize_16u_C3R) : WYQ_FN(wyqiFilterRowBorderPipelineGetBufferSize_16u_C1R))(wh, k, R);
      (c3 ? WYQ_FN(wyqiFilterColumnPipelineGetBufferSize_16u_C3R) : WYQ_FN(wyqiFilterColumnPipelineGetBufferSize_16u_C1R))(wh, k, Q);
      break;
    default:
      (c3 ? WYQ_FN(wyqiFilterRowBorderPipelineGetBufferSize_32f_C3R) : WYQ_FN(wyqiFilterRowBorderPipelineGetBufferSize_32f_C1R))(wh, k, R);
      (c3 ? WYQ_FN(wyqiFilterColumnPipelineGetBufferSize_32f_C3R) : WYQ_FN(wyqiFilterColumnPipelineGetBufferSize_32f_C1R))(wh, k, Q);
      break;
  }
}

bool knownType(ElemType t) { return t == Elem8u || t == Elem16u || t == Elem16s || t == Elem32f; }

StatusCode borderCheck(BorderWord border) {
  const uint32_t b = static_cast<uint32_t>(border);
  if (b > 255) return ErrBorder;
  if (b == BorderAllInMem) return StatusOk;
  const uint32_t kind = b & 15u;
  return kind == kRepl || kind == kMirr || kind == kConst ? StatusOk : ErrBorder;
}

// The checks the query and the initialisation share (after their null tests), then both sizes in 64 bits.
StatusCode sizes(Size2D roi, int32_t k, ElemType type, int32_t ch, int64_t* spec, int64_t* buffer) {
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (k < 3 || (k & 1) == 0) return ErrBadArgument;
  if (!knownType(type)) return ErrDataType;
  if (ch != 1 && ch != 3) return ErrChannelCode;
  const int64_t K = k, w = roi.width, H = roi.height, a = K / 2, h = H < K ? H : K;
  const int64_t c4 = up64(K, 4), L = up64((w + K) * ch, 8);
  const bool f = type == Elem32f;
  // The row and column stages' queries refuse nothing that passed here but sizes beyond 31 bits.
  const int64_t limit = INT32_MAX;
  if (L > limit || K + h > limit / (4 * L)) return ErrSizeOverflow;
  int32_t R = 0, Q = 0;
  stageSizes(type, ch, Size2D{roi.width, static_cast<int32_t>(h)}, k, &R, &Q);
  if (R <= 0 || Q <= 0) return ErrSizeOverflow;
  const int64_t ptr = static_cast<int64_t>(sizeof(void*));
  int64_t b;
  if (f)
    b = 2 * (2 * L * K + 16) + L * (K + h) * 4 + 64 + (R + 32) + (Q + 32) + (K + h) * ptr + 32;
  else
    b = 2 * (L * a * 2 + 16) + L * (K + h) * 2 + 64 + (R + 32) + (Q + 32) + (K + H) * ptr + 32;
  *spec = f ? 4 * c4 + 32 : 20 + 2 * c4 + 16;
  *buffer = b;
  if (b > limit || *spec > limit) return ErrSizeOverflow;
  return StatusOk;
}

// ---- the members ---------------------------------------------------------------------------------------

template <class T, int Ch>
struct Member;

// Row stage: (source row, step in bytes, destination pointers, width, rows, taps, k, anchor, border, value,
// divisor, buffer). Column stage: (pointers, destination, step in bytes, width in pixels, rows, taps, k,
// divisor, buffer).
#define WYQ_GAUSS_COLUMN(t, S, D, K)                                                                           \
  static void column(const S* const* p, D* dst, int32_t step, int32_t width, int32_t rows, const K* taps,       \
                     int32_t k, int32_t divisor, Wyq8u* buf) {                                                 \
    const int32_t st = step / static_cast<int32_t>(sizeof(D)), n = width * Ch;                                 \
    if (k == 3)                                                                                                \
      ownFilterColumnPipeline_##t##_C1R_3x3(p, dst, st, n, rows, taps, divisor, buf);                          \
    else if (k == 5)                                                                                           \
      ownFilterColumnPipeline_##t##_C1R_5x5(p, dst, st, n, rows, taps, divisor, buf);                          \
    else                                                                                                       \
      ownFilterColumnPipeline_##t##_C1R_X(p, dst, st, n, rows, taps, k, divisor, buf);                         \
  }

template <int Ch>
struct Member<Wyq8u, Ch> {
  using I = Wyq16s;
  using K = Wyq16s;
  static constexpr ElemType type = Elem8u;
  template <class V>
  static void row(const Wyq8u* s, int32_t step, I* const* p, int32_t w, int32_t rows, const K* taps, int32_t k,
                  int32_t a, uint32_t border, V value, int32_t divisor, Wyq8u* buf) {
    if constexpr (Ch == 1)
      ownFilterRowBorderPipeline_8u16s_C1R(s, step, p, w, rows, taps, k, a, border, value, divisor, buf);
    else
      ownFilterRowBorderPipeline_8u16s_C3R(s, step, p, w, rows, taps, k, a, border, value, divisor, buf);
  }
  // The intermediate rows hold the border value (0 .. 255) or row-stage results, roundings of fl(S) / divisor
  // with |S| <= 255 sum |k_j|: within 255 sum |k_j| / divisor + 2 in magnitude, and none negative when no
  // tap is (S >= 0, a positive divisor). The column stage is told both, under which it may compute its
  // values in integers.
  static void column(const I* const* p, Wyq8u* dst, int32_t step, int32_t width, int32_t rows, const K* taps,
                     int32_t k, int32_t divisor, Wyq8u* buf) {
    int64_t sumAbs = 0;
    bool nonNegative = divisor > 0;
    for (int32_t j = 0; j < k; ++j) {
      sumAbs += taps[j] < 0 ? -int64_t{taps[j]} : int64_t{taps[j]};
      nonNegative = nonNegative && taps[j] >= 0;
    }
    const int64_t b = divisor > 0 ? 255 * sumAbs / divisor + 2 : INT32_MAX;
    const int32_t bound = static_cast<int32_t>(b < 255 ? 255 : b > INT32_MAX ? INT32_MAX : b);
    ownFilterColumnPipeline_16s8u_C1R_Bounded(p, dst, step, width * Ch, rows, taps, k, divisor, bound, buf,
                                              nonNegative);
  }
};

template <int Ch>
struct Member<Wyq16s, Ch> {
  using I = Wyq16s;
  using K = Wyq16s;
  static constexpr ElemType type = Elem16s;
  template <class V>
  static void row(const Wyq16s* s, int32_t step, I* const* p, int32_t w, int32_t rows, const K* taps, int32_t k,
                  int32_t a, uint32_t border, V value, int32_t divisor, Wyq8u* buf) {
    if constexpr (Ch == 1)
      ownFilterRowBorderPipeline_16s_C1R(s, step, p, w, rows, taps, k, a, border, value, divisor, buf);
    else
      ownFilterRowBorderPipeline_16s_C3R(s, step, p, w, rows, taps, k, a, border, value, divisor, buf);
  }
  WYQ_GAUSS_COLUMN(16s, Wyq16s, Wyq16s, Wyq16s)
};
#undef WYQ_GAUSS_COLUMN

template <int Ch>
struct Member<Wyq16u, Ch> {
  using I = Wyq16u;
  using K = Wyq16u;
  static constexpr ElemType type = Elem16u;
  template <class V>
  static void row(const Wyq16u* s, int32_t step, I* const* p, int32_t w, int32_t rows, const K* taps, int32_t k,
                  int32_t a, uint32_t border, V value, int32_t divisor, Wyq8u* buf) {
    if constexpr (Ch == 1)
      ownFilterRowBorderPipeline_16u_C1R(s, step, p, w, rows, taps, k, a, border, value, divisor, buf);
    else
      ownFilterRowBorderPipeline_16u_C3R(s, step, p, w, rows, taps, k, a, border, value, divisor, buf);
  }
  // The 16u column stage runs with the exported column pipeline's checks, which cannot fail here.
  static void column(const Wyq16u* const* p, Wyq16u* dst, int32_t step, int32_t width, int32_t rows,
                     const Wyq16u* taps, int32_t k, int32_t divisor, Wyq8u* buf) {
    const Size2D roi{width, rows};
    if constexpr (Ch == 1)
      WYQ_FN(wyqiFilterColumnPipeline_16u_C1R)(p, dst, step, roi, taps, k, divisor, buf);
    else
      WYQ_FN(wyqiFilterColumnPipeline_16u_C3R)(p, dst, step, roi, taps, k, divisor, buf);
  }
};

template <int Ch>
struct Member<Wyq32f, Ch> {
  using I = Wyq32f;
  using K = Wyq32f;
  static constexpr ElemType type = Elem32f;
  template <class V>
  static void row(const Wyq32f* s, int32_t step, I* const* p, int32_t w, int32_t rows, const K* taps, int32_t k,
                  int32_t a, uint32_t border, V value, int32_t, Wyq8u* buf) {
    if constexpr (Ch == 1)
      ownFilterRowBorderPipeline_32f_C1R(s, step, p, w, rows, taps, k, a, border, value, buf);
    else if (k == 3 || k == 5)  // no edge body of their own
      ownFilterRowBorderPipeline_32f_C3R(s, step, p, w, rows, taps, k, a, border, value, buf);
    else
      ownFilterRowBorderPipeline_32f_C3R_Edges(s, step, p, w, rows, taps, k, a, border, value, buf);
  }
  static void column(const Wyq32f* const* p, Wyq32f* dst, int32_t step, int32_t width, int32_t rows,
                     const Wyq32f* taps, int32_t k, int32_t, Wyq8u*) {
    const int32_t st = step / 4, n = width * Ch;
    if (k == 3)
      ownFilterColumnPipeline_32f_C1R_3x3(p, dst, st, n, rows, taps);
    else if (k == 5)
      ownFilterColumnPipeline_32f_C1R_5x5(p, dst, st, n, rows, taps);
    else
      ownFilterColumnPipeline_32f_C1R_X(p, dst, st, n, rows, taps, k);
  }
};

// The vertical rule: the source row (relative to the region's first row) that intermediate row r is, or
// -1 - INT64_MAX for the constant row. Only rows inside the region or declared by the top and bottom bits
// are named.
constexpr int64_t kConstRow = INT64_MIN;
int64_t sourceRow(int64_t r, int64_t H, uint32_t border) {
  if (r >= 0 && r < H) return r;
  const bool top = (border & BorderTopInMem) != 0, bottom = (border & BorderBottomInMem) != 0, above = r < 0;
  if (above ? top : bottom) return r;
  uint32_t kind = border & 15u;
  if (H == 1 && kind != kConst && !top && !bottom) kind = kRepl;
  if (kind == kConst) return kConstRow;
  if (kind == kRepl) return above ? 0 : H - 1;
  // Mirror about the edge row. With the far side in memory the single reflection lands in the region or
  // among the declared rows beyond it (|r| <= a); otherwise it turns back at both ends (period 2 (H - 1)).
  if (above && bottom) return -r;
  if (!above && top) return 2 * (H - 1) - r;
  const int64_t per = 2 * (H - 1), q = floorMod(r, per);
  return q < H ? q : per - q;
}

template <class T, int Ch, class V>
StatusCode filter(const T* pSrc, int32_t srcStep, T* pDst, int32_t dstStep, Size2D roi, V borderValue,
                  const GaussianSpec* pSpec, Wyq8u* pBuffer) {
  using M = Member<T, Ch>;
  using I = typename M::I;
  using K = typename M::K;
  const uint8_t* spec = reinterpret_cast<const uint8_t*>(pSpec);
  const int32_t k = ld<int32_t>(spec + kOffK);
  const uint32_t border = ld<uint32_t>(spec + kOffBorder);
  if (k < 3 || (k & 1) == 0) return ErrBadArgument;
  const bool constant = (border & 15u) == kConst && border != BorderAllInMem;
  if constexpr (Ch == 3)
    if (constant && !borderValue) return ErrNullPointer;
  if (ld<int32_t>(spec + kOffType) != M::type) return ErrSpecMismatch;

  const K* taps = reinterpret_cast<const K*>(
      up(reinterpret_cast<uintptr_t>(spec) + static_cast<uint32_t>(ld<int32_t>(spec + kOffTaps)), 16));
  const int32_t divisor = static_cast<int32_t>(1u << (ld<uint32_t>(spec + kOffShift) & 31u));
  const int32_t w = roi.width, H = roi.height, a = k / 2, h = H < k ? H : k;
  const intptr_t L = static_cast<intptr_t>(up64(static_cast<int64_t>(w + k) * Ch, 8));
  const intptr_t rowBytes = L * static_cast<intptr_t>(sizeof(I));

  // The carved buffer: top and bottom areas of a rows, the ring of k + h rows, the stage buffers, the
  // row-pointer array; every area on 16 bytes (the pointers on 32 for 32f).
  int32_t R = 0, Q = 0;
  stageSizes(M::type, Ch, Size2D{w, h}, k, &R, &Q);
  uintptr_t cur = up(reinterpret_cast<uintptr_t>(pBuffer), 16);
  const uintptr_t topArea = cur;
  cur = up(cur + a * rowBytes, 16);
  const uintptr_t bottomArea = cur;
  cur = up(cur + a * rowBytes, 16);
  const uintptr_t ring = cur;
  cur = up(cur + (k + h) * rowBytes + (sizeof(I) == 4 ? 64 : 0), 16);
  Wyq8u* rowBuf = reinterpret_cast<Wyq8u*>(cur);
  cur = up(cur + static_cast<uint32_t>(R), 16);
  Wyq8u* colBuf = reinterpret_cast<Wyq8u*>(cur);
  cur = up(cur + static_cast<uint32_t>(Q), sizeof(I) == 4 ? 32 : 16);
  I** P = reinterpret_cast<I**>(cur);
  const int32_t rows = 2 * a + h;
  for (int32_t j = 0; j < rows; ++j) {
    uintptr_t r;
    if (j < a)
      r = topArea + j * rowBytes;
    else if (j < 2 * a)
      r = bottomArea + (j - a) * rowBytes;
    else
      r = ring + (j - 2 * a) * rowBytes;
    P[j] = reinterpret_cast<I*>(r);
  }

  auto fillConst = [&](I* row) {
    const int64_t pixels = static_cast<int64_t>(w) + k;
    for (int64_t x = 0; x < pixels; ++x)
      for (int c = 0; c < Ch; ++c) {
        I v;
        if constexpr (Ch == 1)
          v = static_cast<I>(borderValue);
        else
          v = static_cast<I>(borderValue[c]);
        row[x * Ch + c] = v;
      }
  };
  // The slot of row y0 - a + j's filtered twin when it is a row outside the region mapped onto a region
  // row whose slot is at or below `to` (the rows before `from` are final, the others made first), else -1.
  auto twin = [&](int64_t y0, int32_t j, int32_t to) -> int32_t {
    const int64_t r = y0 - a + j, s = sourceRow(r, H, border);
    if (s == r || s < 0 || s >= H) return -1;
    const int64_t t = s - (y0 - a);
    return t >= 0 && t < to ? static_cast<int32_t>(t) : -1;
  };
  // Intermediate rows y0 - a + j for j in [from, to): region rows and rows without a twin here filtered in
  // runs of consecutive source rows, then the rows with one copied from it.
  auto produce = [&](int64_t y0, int32_t from, int32_t to) {
    // Rows all inside the region: one run, no twins (the loop below finds the same).
    if (y0 - a + from >= 0 && y0 - a + to <= H) {
      const T* src = reinterpret_cast<const T*>(at(bytes(pSrc), static_cast<intptr_t>(y0 - a + from) * srcStep));
      M::row(src, srcStep, P + from, w, to - from, taps, k, a, border, borderValue, divisor, rowBuf);
      return;
    }
    int32_t j = from;
    while (j < to) {
      if (twin(y0, j, to) >= 0) {
        ++j;
        continue;
      }
      const int64_t s = sourceRow(y0 - a + j, H, border);
      if (s == kConstRow) {
        fillConst(P[j]);
        ++j;
        continue;
      }
      int32_t e = j + 1;
      while (e < to && twin(y0, e, to) < 0 && sourceRow(y0 - a + e, H, border) == s + (e - j)) ++e;
      const T* src = reinterpret_cast<const T*>(at(bytes(pSrc), static_cast<intptr_t>(s) * srcStep));
      M::row(src, srcStep, P + j, w, e - j, taps, k, a, border, borderValue, divisor, rowBuf);
      j = e;
    }
    for (j = from; j < to; ++j) {
      const int32_t t = twin(y0, j, to);
      if (t >= 0) memcpy(P[j], P[t], static_cast<size_t>(w) * Ch * sizeof(I));
    }
  };

  int64_t y0 = 0;
  T* dst = pDst;
  for (bool first = true; y0 < H; first = false) {
    const int32_t c = static_cast<int32_t>(H - y0 < k ? H - y0 : k);
    if (first) {
      produce(y0, 0, 2 * a + c);
    } else {
      for (int32_t i = 0; i < 2 * a; ++i) {
        I* t = P[i];
        P[i] = P[i + k];
        P[i + k] = t;
      }
      produce(y0, 2 * a, 2 * a + c);
    }
    M::column(P, dst, dstStep, w, c, taps, k, divisor, colBuf);
    dst = reinterpret_cast<T*>(bytes(dst) + static_cast<intptr_t>(c) * dstStep);
    y0 += c;
  }
  return StatusOk;
}

template <class T, int Ch, class V>
StatusCode entry(const T* pSrc, int32_t srcStep, T* pDst, int32_t dstStep, Size2D roi, V borderValue,
                 const GaussianSpec* pSpec, Wyq8u* pBuffer) {
  if (!pSrc || !pDst || !pBuffer || !pSpec) return ErrNullPointer;
  const int64_t row = static_cast<int64_t>(roi.width) * Ch * static_cast<int64_t>(sizeof(T));
  if (srcStep < row || dstStep < row) return ErrStep;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (srcStep % static_cast<int32_t>(sizeof(T)) != 0 || dstStep % static_cast<int32_t>(sizeof(T)) != 0)
    return ErrStepAlign;
  const StatusCode st = borderCheck(ld<int32_t>(reinterpret_cast<const uint8_t*>(pSpec) + kOffBorder));
  if (st != StatusOk) return st;
  return filter<T, Ch>(pSrc, srcStep, pDst, dstStep, roi, borderValue, pSpec, pBuffer);
}

}  // namespace
}  // namespace gaussian
WYQ_NS_END

using namespace wyq::WYQ_CODE;
using namespace wyq::WYQ_CODE::gaussian;

extern "C" StatusCode WYQ_FN(wyqiFilterGaussianGetBufferSize)(Size2D roiSize, int32_t kernelSize, ElemType dataType,
                                                             int32_t numChannels, int32_t* pSpecSize,
                                                             int32_t* pBufferSize) {
  if (!pBufferSize || !pSpecSize) return ErrNullPointer;
  int64_t spec = 0, buffer = 0;
  const StatusCode st = sizes(roiSize, kernelSize, dataType, numChannels, &spec, &buffer);
  if (st != StatusOk) return st;
  *pSpecSize = static_cast<int32_t>(spec);
  *pBufferSize = static_cast<int32_t>(buffer);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiFilterGaussianGetBufferSize);

extern "C" StatusCode WYQ_FN(wyqiFilterGaussianInit)(Size2D roiSize, int32_t kernelSize, Wyq32f sigma,
                                                    BorderWord borderType, ElemType dataType, int32_t numChannels,
                                                    GaussianSpec* pSpec, Wyq8u* pBuffer) {
  if (!pSpec || !pBuffer) return ErrNullPointer;
  int64_t specBytes = 0, buffer = 0;
  StatusCode st = sizes(roiSize, kernelSize, dataType, numChannels, &specBytes, &buffer);
  // A kernel too large to size a buffer for has no buffer to hold its weights either.
  if (st != StatusOk && st != ErrSizeOverflow) return st;
  if (!(sigma > 0.0f)) return ErrBadArgument;
  if (st == ErrSizeOverflow) return st;
  if ((st = borderCheck(borderType)) != StatusOk) return st;

  const int32_t k = kernelSize, half = k / 2;
  float* W = reinterpret_cast<float*>(up(reinterpret_cast<uintptr_t>(pBuffer), 16));
  float s = 0.0f;
  const float den = (sigma + sigma) * sigma;
  for (int32_t i = 0; i < k; ++i) {
    const float d = static_cast<float>(i - half);
    const float w = wyqsExpOneF(-(d * d) / den);
    W[i] = w;
    s += w;
  }
  uint8_t* spec = reinterpret_cast<uint8_t*>(pSpec);
  uint8_t* taps = reinterpret_cast<uint8_t*>(up(reinterpret_cast<uintptr_t>(spec) + kTapsOffset, 16));
  int32_t shift = 0;
  if (dataType == Elem32f) {
    for (int32_t i = 0; i < k; ++i) pipeline::st<float>(taps + 4 * i, W[i] / s);
  } else {
    shift = dataType == Elem8u ? 12 : 15;
    auto q = [&](int32_t i, int32_t sh) {
      const float v = (W[i] / s) * static_cast<float>(1 << sh);
      return static_cast<int32_t>(static_cast<double>(v) + 0.5);
    };
    // Only the centre can reach 32768 (the weights are at most 1 and the centre is the largest).
    if (dataType == Elem16s && q(half, 15) >= 32768) shift = 14;
    for (int32_t i = 0; i < k; ++i) pipeline::st<uint16_t>(taps + 2 * i, static_cast<uint16_t>(q(i, shift)));
  }
  pipeline::st<int32_t>(spec + kOffTaps, kTapsOffset);
  pipeline::st<int32_t>(spec + kOffK, k);
  pipeline::st<int32_t>(spec + kOffBorder, borderType);
  pipeline::st<int32_t>(spec + kOffType, dataType);
  pipeline::st<int32_t>(spec + kOffShift, shift);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiFilterGaussianInit);

#define WYQ_GAUSS_BORDER(t, T, Ch, V)                                                                        \
  extern "C" StatusCode WYQ_FN(wyqiFilterGaussianBorder_##t##_C##Ch##R)(                                     \
      const T* pSrc, int32_t srcStep, T* pDst, int32_t dstStep, Size2D roiSize, V borderValue,                 \
      const GaussianSpec* pSpec, Wyq8u* pBuffer) {                                                           \
    return entry<T, Ch>(pSrc, srcStep, pDst, dstStep, roiSize, borderValue, pSpec, pBuffer);                 \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(wyqiFilterGaussianBorder_##t##_C##Ch##R);

WYQ_GAUSS_BORDER(8u, Wyq8u, 1, Wyq8u)
WYQ_GAUSS_BORDER(8u, Wyq8u, 3, const Wyq8u*)
WYQ_GAUSS_BORDER(16u, Wyq16u, 1, Wyq16u)
WYQ_GAUSS_BORDER(16u, Wyq16u, 3, const Wyq16u*)
WYQ_GAUSS_BORDER(16s, Wyq16s, 1, Wyq16s)
WYQ_GAUSS_BORDER(16s, Wyq16s, 3, const Wyq16s*)
WYQ_GAUSS_BORDER(32f, Wyq32f, 1, Wyq32f)
WYQ_GAUSS_BORDER(32f, Wyq32f, 3, const Wyq32f*)
#undef WYQ_GAUSS_BORDER
