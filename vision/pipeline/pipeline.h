// The filter pipelines: what the row and column passes of every type share, and the internal entries the
// Gaussian filters reach without the exported checks.
//
// Row passes. For one source row of w pixels, a kernel of n taps and the anchor a, output x is
// sum_i k[i] * E[x - a + i], E being the row extended by the border word: a pixels on the left, n - 1 - a
// on the right. A row is done in three parts that cover 0 <= x < w exactly once: the min(a, w) left
// outputs take their windows from the work row that fillBorder builds, the w - n + 1 inner outputs (when
// w >= n) read the source row in place, and the min(n - 1 - a, w - a) right outputs read the work row
// from the offset fillBorder returns. The value of an output depends only on its window and on its place
// (edge or inner, and its index among the inner outputs): never on addresses, strides or vector widths.
//
// Every buffer here may sit at any byte address (work buffers, rows of 16-bit and 32-bit elements the
// caller aligned oddly), so elements are moved with memcpy, which x86 turns into plain loads and stores.
#ifndef WYQ_VISION_PIPELINE_PIPELINE_H
#define WYQ_VISION_PIPELINE_PIPELINE_H

#include <stdint.h>
#include <string.h>

#include <type_traits>

#include "frame/export.h"
#include "wyq/wyqvision.h"

WYQ_NS_BEGIN
namespace pipeline {

// ---- element access ------------------------------------------------------------------------------------

template <class T>
inline T ld(const void* p) {
  T v;
  memcpy(&v, p, sizeof v);
  return v;
}
template <class T>
inline void st(void* p, T v) {
  memcpy(p, &v, sizeof v);
}
inline const uint8_t* bytes(const void* p) { return static_cast<const uint8_t*>(p); }
inline uint8_t* bytes(void* p) { return static_cast<uint8_t*>(p); }
// p advanced by `off` bytes (any sign) in modular pointer arithmetic.
inline const uint8_t* at(const uint8_t* p, intptr_t off) {
  return reinterpret_cast<const uint8_t*>(reinterpret_cast<uintptr_t>(p) + static_cast<uintptr_t>(off));
}

// ---- rounding and saturation ---------------------------------------------------------------------------

// q rounded to an integer for |q| <= 2^22 by adding and removing 1.5 * 2^23: the sum's last place is 1, so
// the addition rounds in the caller's mode (no contraction): to nearest with ties to even, upward and
// downward as the conversion instructions do, toward zero as floor (the sum is positive). The L-form
// Gaussian's rounding, its scalar and vector forms alike; the pipelines convert (roundClamp16s).
inline float roundEven(float q) {
  const float big = 12582912.0f;
  return (q + big) - big;
}
// The clamps below compare magnitudes as integers (the bit patterns of non-negative floats order as the
// values do): the same results as comparing the floats for every non-NaN q, and selects the vectoriser
// takes under the library's trapping floating-point semantics, where a float comparison stops it.
// q clamped to [-32768, 32767] in single precision.
inline float clamp16s(float q) {
  const uint32_t b = __builtin_bit_cast(uint32_t, q), sign = b & 0x80000000u, mag = b & 0x7FFFFFFFu;
  const uint32_t lim = sign ? 0x47000000u : 0x46FFFE00u;  // 32768.0f, 32767.0f
  return __builtin_bit_cast(float, sign | (mag > lim ? lim : mag));
}
// q clamped to [-32768, 32767], then converted to an integer in the caller's rounding mode (to nearest with
// ties to even, as the library runs): the conversion the vector bodies make in every lane, so that an
// output's value does not depend on whether a vector body, its tail or an edge made it, in any mode. The
// sources that call it compile without errno for the maths built-ins (cmake/WyqSources.cmake), so that
// this is the conversion instruction itself, which the vectoriser also takes, not a library call.
inline int32_t roundClamp16s(float q) { return __builtin_irintf(clamp16s(q)); }
// Weights w_j (16s rows' prescaled taps, columns' weights) with sum |w_j| <= 2^15 are narrow: every sum of
// the terms fl(w_j x_j) of 16s elements (or of the exact w_j (x_a + x_b) of a symmetric pair) stays below
// 2^30 (1 + 2^-24)^n < 2^31 - 2^7 in magnitude, so it rounds to an exact int32 and a saturating pack
// clamps it as roundClamp16s does (clamping to integer bounds and rounding commute): the vector bodies
// leave out the clamp. In the 64-bit builds only: with eight vector registers the 32-bit builds' loops of
// that form measured slower than the clamped ones (the same values either way).
constexpr bool kNarrowBodies = sizeof(void*) == 8;
inline bool narrowWeights(double sumAbs) { return sumAbs <= 32768.0; }
// q clamped to [0, 65535] (negative values and -0 to 0), then truncated toward zero.
inline int32_t truncClamp16u(float q) {
  const uint32_t b = __builtin_bit_cast(uint32_t, q), lim = 0x477FFF00u;  // 65535.0f
  const uint32_t m = (b & 0x80000000u) ? 0u : b > lim ? lim : b;
  return static_cast<int32_t>(__builtin_bit_cast(float, m));
}
inline int32_t sat(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }
// r = fl(1 / fl(divisor)), the reciprocal every divisor-scaled integer pass multiplies by.
inline float recip(int32_t divisor) {
  const float d = static_cast<float>(divisor);
  return 1.0f / d;
}
// The 14-bit reciprocal of the Low pipelines: trunc(16384 / fl(divisor)) in single precision, |r14| <=
// 16384 for every non-zero divisor, 0 beyond 16384 in magnitude.
inline int32_t recip14(int32_t divisor) { return static_cast<int32_t>(16384.0f / static_cast<float>(divisor)); }
// The Low rule for a window sum S (any width): S reduced modulo 2^16, times r14 exactly, shifted right
// arithmetically by 14, saturated. Divisor 1 (r14 = 16384) gives the wrapped S itself.
inline int32_t lowScale(int64_t s, int32_t r14) {
  const int32_t s16 = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(s)));
  const int32_t p = s16 * r14;  // |p| <= 2^29
  return sat(p >> 14, -32768, 32767);
}

// ---- border fill ---------------------------------------------------------------------------------------

enum : uint32_t { kRepl = 1, kWrap = 2, kMirr = 3, kMirrR = 4, kConst = 6 };

// `bytes` bytes from src to dst (apart), touching no byte outside either range. Up to 32 bytes by two
// moves of 16, 8 or 4 bytes, the second ending at the last byte (overlapping the first), fewer one by
// one: a short copy costs less than the library call, which takes the longer ones.
inline void copyShort(uint8_t* dst, const uint8_t* src, int64_t bytes) {
  if (bytes > 32) {
    memcpy(dst, src, static_cast<size_t>(bytes));
  } else if (bytes >= 16) {
    memcpy(dst, src, 16);
    memcpy(dst + bytes - 16, src + bytes - 16, 16);
  } else if (bytes >= 8) {
    memcpy(dst, src, 8);
    memcpy(dst + bytes - 8, src + bytes - 8, 8);
  } else if (bytes >= 4) {
    memcpy(dst, src, 4);
    memcpy(dst + bytes - 4, src + bytes - 4, 4);
  } else {
    for (int64_t i = 0; i < bytes; ++i) dst[i] = src[i];
  }
}

inline int64_t floorMod(int64_t p, int64_t m) {
  const int64_t q = p % m;
  return q < 0 ? q + m : q;
}

// The work row of one source row: the a left border pixels, the first min(w, n - 1) pixels, when w >= n the
// last n - 1 pixels, then the n - 1 - a right border pixels; at most 3 (n - 1) pixels of Ch elements of
// Bytes bytes, moved as bit patterns. Returns the element offset of the right window: Ch (a + n - 1) when
// w >= n, Ch a otherwise.
//
// Border pixels: a side whose in-memory bit is set (0x40 left, 0x80 right; both in BorderAllInMem) is read
// from memory beside the row, at its own border positions only. Otherwise BorderConst gives the value of
// the channel, BorderRepl the edge pixel, BorderWrap the row repeated, BorderMirrR the mirror that repeats
// the edge pixel (periodic, period 2w), BorderMirr the mirror about the edge pixel: periodic with period
// 2(w - 1) when neither side is in memory; with the other side in memory the single reflection, which
// reads that side's border positions where it lands on them and falls back to the periodic reflection
// beyond them, so that nothing beside the row is read that the caller did not declare. A one-pixel row
// without in-memory bits takes every kind but BorderConst as BorderRepl. Any other kind, without all four
// side bits, writes nothing and returns 0 (the exported passes refuse such words).
template <int Bytes, int Ch>
int64_t fillBorder(const void* src, void* work, int32_t width, int32_t n, int32_t a, uint32_t border,
                   const void* values) {
  const int64_t w = width, L = a, R = static_cast<int64_t>(n) - 1 - a;
  uint32_t kind = border & 15u;
  const bool inL = (border & 0x40u) != 0, inR = (border & 0x80u) != 0;
  if (w == 1 && kind != kConst && !inL && !inR) kind = kRepl;
  const bool known = kind == kRepl || kind == kWrap || kind == kMirr || kind == kMirrR || kind == kConst;
  if (!known && (border & 0xF0u) != 0xF0u) return 0;
  const uint8_t* s = bytes(src);
  uint8_t* out = bytes(work);
  constexpr intptr_t P = Bytes * Ch;
  auto pix = [&](int64_t q) { return at(s, static_cast<intptr_t>(q) * P); };
  // The source of border pixel p (p < 0 or p >= w), or null for the constant.
  auto cell = [&](int64_t p) -> const uint8_t* {
    const bool left = p < 0;
    if (left ? inL : inR) return pix(p);
    switch (kind) {
      case kConst: return nullptr;
      case kRepl: return pix(left ? 0 : w - 1);
      case kWrap: return pix(floorMod(p, w));
      case kMirrR: {
        const int64_t q = floorMod(p, 2 * w);
        return pix(q < w ? q : 2 * w - 1 - q);
      }
      default: break;  // kMirr (unknown kinds have both sides in memory)
    }
    if (left ? inR : inL) {
      const int64_t q = left ? -p : 2 * (w - 1) - p;
      if (q >= 0 && q < w) return pix(q);
      if (left ? (q >= w && q < w + R) : (q < 0 && q >= -L)) return pix(q);
    }
    if (w == 1) return pix(0);
    const int64_t per = 2 * (w - 1), q = floorMod(p, per);
    return pix(q < w ? q : per - q);
  };
  auto put = [&](const uint8_t* from) {
    if (from) {
      memcpy(out, from, P);
    } else {
      memcpy(out, values, P);
    }
    out += P;
  };
  for (int64_t p = -L; p < 0; ++p) put(cell(p));
  const int64_t head = w < n - 1 ? w : n - 1;
  if (head > 0) memcpy(out, s, static_cast<size_t>(head * P)), out += head * P;
  if (w >= n && n > 1) {
    memcpy(out, pix(w - n + 1), static_cast<size_t>((n - 1) * P));
    out += (n - 1) * P;
  }
  for (int64_t p = w; p < w + R; ++p) put(cell(p));
  return (w >= n ? L + n - 1 : L) * Ch;
}
// The pass whose edge body reads the work row right after the fill (kLateEdges below) fills the common
// words in straight lines: each side one pixel (the edge one, or the value) repeated, the row's head and
// tail by short moves; every other word by fillBorder. The same work row as fillBorder's.
template <int Bytes, int Ch>
inline __attribute__((always_inline)) int64_t fillBorderLines(const void* src, void* work, int32_t width,
                                                              int32_t n, int32_t a, uint32_t border,
                                                              const void* values) {
  const uint32_t kind = border & 15u;
  if ((kind != kRepl && kind != kConst) || (border & 0xC0u) != 0)
    return fillBorder<Bytes, Ch>(src, work, width, n, a, border, values);
  const int64_t w = width, L = a, R = static_cast<int64_t>(n) - 1 - a;
  constexpr intptr_t P = Bytes * Ch;
  const uint8_t* s = bytes(src);
  uint8_t* out = bytes(work);
  const int64_t head = w < n - 1 ? w : n - 1;
  const uint8_t* lv = kind == kConst ? bytes(values) : s;
  const uint8_t* rv = kind == kConst ? bytes(values) : at(s, static_cast<intptr_t>(w - 1) * P);
  for (int64_t p = 0; p < L; ++p, out += P) memcpy(out, lv, P);
  copyShort(out, s, head * P);
  out += head * P;
  if (w >= n && n > 1) {
    copyShort(out, at(s, static_cast<intptr_t>(w - n + 1) * P), (n - 1) * P);
    out += (n - 1) * P;
  }
  for (int64_t p = 0; p < R; ++p, out += P) memcpy(out, rv, P);
  return (w >= n ? L + n - 1 : L) * Ch;
}

// ---- the row driver ------------------------------------------------------------------------------------

// Where an output's window lies: its edge or inner place, and for inner outputs the index i among the
// count inner outputs of the row (the block splits of some kernels depend on both).
struct Place {
  bool inner;
  int64_t i, count;
};

// Runs a row pass of S source and D destination elements, Ch channels: for every row the null test of its
// pointer (ErrNullPointer with the rows before it written), the fill, then op(window, place, channel) for
// every output, the window being the byte address of tap 0's element of that channel's first pixel.
//
// inner, when given, is a vector body for the inner outputs: inner(row, d, m) writes the first e <= m of
// the m = Ch * count inner elements (the source row at tap 0 of element 0, d the destination of element 0,
// elements in row order) and returns e; op does the rest one by one. It must give op's values.
struct NoInner {};
// Whether an inner body also serves the edge outputs (Inner::kEdges): it is then called with the work
// row's left windows (tap 0 of element 0 at the work row's start) and its right windows, the elements of a
// run being as contiguous there as inner ones in the row. The calls come in row order (left run, inner
// run, right run), each after the outputs before it are final.
template <class I, class = void>
struct EdgesOf : std::false_type {};
template <class I>
struct EdgesOf<I, std::void_t<decltype(I::kEdges)>> : std::bool_constant<I::kEdges> {};
// Whether an inner body has an edge body of its own (inner.edge(win, d, m), for passes whose edge outputs
// take another formula than their inner ones): called as a kEdges body is, on the work row's runs, and
// like it returning how many of the run's first elements it wrote; op does the rest.
template <class I, class = void>
struct EdgeBodyOf : std::false_type {};
template <class I>
struct EdgeBodyOf<I, std::void_t<decltype(&I::edge)>> : std::true_type {};
// In the 64-bit builds a pass with an edge body fills its work row in straight lines (fillBorderLines,
// inlined) and runs its left edge run after the inner one: the edge body loads the work row a register at
// a time, which waited for the fill's narrower stores to retire, while the inner run reads the source row
// (an edge body writes nothing past its run, so the order does not change the outputs). The 32-bit builds
// keep the fill call and the row order: there the straight-line fill ran at 0.88-0.97 of fillBorder.
constexpr bool kLateEdges = sizeof(void*) == 8;

template <class S, class D, int Ch, class Op, class Inner = NoInner>
StatusCode rowPass(const S* pSrc, intptr_t srcStep, D* const* ppDst, uint8_t* work, int32_t width, int32_t height,
                   int32_t n, int32_t a, uint32_t border, const S* values, const Op& op, const Inner& inner = {}) {
  constexpr intptr_t P = sizeof(S) * Ch;
  const int64_t w = width;
  const int64_t count = w >= n ? w - n + 1 : 0;
  const int64_t left = a < w ? a : w;
  const int64_t rightRaw = static_cast<int64_t>(n) - 1 - a < w - a ? static_cast<int64_t>(n) - 1 - a : w - a;
  const int64_t right = rightRaw > 0 ? rightRaw : 0;
  const int64_t after = w >= n ? a + count : left;
  constexpr bool late = kLateEdges && EdgeBodyOf<Inner>::value;
  for (int32_t y = 0; y < height; ++y) {
    D* d = ppDst[y];
    if (!d) return ErrNullPointer;
    const uint8_t* row = at(bytes(pSrc), static_cast<intptr_t>(y) * srcStep * static_cast<intptr_t>(sizeof(S)));
    int64_t rs;
    if constexpr (late) rs = fillBorderLines<sizeof(S), Ch>(row, work, width, n, a, border, values);
    else rs = fillBorder<sizeof(S), Ch>(row, work, width, n, a, border, values);
    uint8_t* dst = bytes(d);
    int64_t doneL = 0, doneR = 0;
    if constexpr (EdgesOf<Inner>::value) doneL = left > 0 ? inner(work, dst, left * Ch) : 0;
    else if constexpr (EdgeBodyOf<Inner>::value && !late) doneL = left > 0 ? inner.edge(work, dst, left * Ch) : 0;
    if constexpr (!late)
      for (int64_t e = doneL; e < left * Ch; ++e)
        st<D>(dst + e * sizeof(D), op(work + e * sizeof(S), Place{false, 0, count}, static_cast<int>(e % Ch)));
    if constexpr (std::is_same_v<Inner, NoInner>) {
      for (int64_t i = 0; i < count; ++i)
        for (int c = 0; c < Ch; ++c)
          st<D>(dst + ((a + i) * Ch + c) * sizeof(D),
                op(at(row, static_cast<intptr_t>(i * P + c * sizeof(S))), Place{true, i, count}, c));
    } else {
      const int64_t m = count * Ch;
      for (int64_t e = count > 0 ? inner(row, dst + a * Ch * sizeof(D), m) : 0; e < m; ++e) {
        const int64_t i = e / Ch;
        const int c = static_cast<int>(e - i * Ch);
        st<D>(dst + (a * Ch + e) * sizeof(D),
              op(at(row, static_cast<intptr_t>(e * sizeof(S))), Place{true, i, count}, c));
      }
    }
    if constexpr (late) {
      doneL = left > 0 ? inner.edge(work, dst, left * Ch) : 0;
      for (int64_t e = doneL; e < left * Ch; ++e)
        st<D>(dst + e * sizeof(D), op(work + e * sizeof(S), Place{false, 0, count}, static_cast<int>(e % Ch)));
    }
    if constexpr (EdgesOf<Inner>::value)
      doneR = right > 0 ? inner(work + rs * sizeof(S), dst + after * Ch * sizeof(D), right * Ch) : 0;
    else if constexpr (EdgeBodyOf<Inner>::value)
      doneR = right > 0 ? inner.edge(work + rs * sizeof(S), dst + after * Ch * sizeof(D), right * Ch) : 0;
    for (int64_t e = doneR; e < right * Ch; ++e)
      st<D>(dst + (after * Ch + e) * sizeof(D),
            op(work + (rs + e) * sizeof(S), Place{false, 0, count}, static_cast<int>(e % Ch)));
  }
  return StatusOk;
}

// Tap j's element of a window whose pixels are Ch elements of S apart.
template <class S, int Ch>
inline S tapAt(const uint8_t* win, int64_t j) {
  return ld<S>(win + j * Ch * static_cast<int64_t>(sizeof(S)));
}

// ---- internal entries ----------------------------------------------------------------------------------

// Row dispatchers: the exported row pipelines' arguments without their tests (source step in bytes, the
// border value widened to 32 bits); each returns its kernel's status. The 8u16s one-channel dispatcher
// refuses a divisor of 0 with ErrBadArgument.
StatusCode ownFilterRowBorderPipeline_8u16s_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq16s* const* ppDst, int32_t width,
                                                int32_t height, const Wyq16s* pKernel, int32_t kernelSize,
                                                int32_t xAnchor, uint32_t border, int32_t borderValue,
                                                int32_t divisor, Wyq8u* pBuffer);
StatusCode ownFilterRowBorderPipeline_8u16s_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq16s* const* ppDst, int32_t width,
                                                int32_t height, const Wyq16s* pKernel, int32_t kernelSize,
                                                int32_t xAnchor, uint32_t border, const Wyq8u* pBorderValue,
                                                int32_t divisor, Wyq8u* pBuffer);
// Four channels: no exported pipeline of its own; the separable filters' integer route fills its ring with it.
StatusCode ownFilterRowBorderPipeline_8u16s_C4R(const Wyq8u* pSrc, int32_t srcStep, Wyq16s* const* ppDst, int32_t width,
                                                int32_t height, const Wyq16s* pKernel, int32_t kernelSize,
                                                int32_t xAnchor, uint32_t border, const Wyq8u* pBorderValue,
                                                int32_t divisor, Wyq8u* pBuffer);
StatusCode ownFilterRowBorderPipeline_16s_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* const* ppDst, int32_t width,
                                              int32_t height, const Wyq16s* pKernel, int32_t kernelSize,
                                              int32_t xAnchor, uint32_t border, int32_t borderValue, int32_t divisor,
                                              Wyq8u* pBuffer);
StatusCode ownFilterRowBorderPipeline_16s_C3R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* const* ppDst, int32_t width,
                                              int32_t height, const Wyq16s* pKernel, int32_t kernelSize,
                                              int32_t xAnchor, uint32_t border, const Wyq16s* pBorderValue,
                                              int32_t divisor, Wyq8u* pBuffer);
StatusCode ownFilterRowBorderPipeline_16u_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* const* ppDst, int32_t width,
                                              int32_t height, const Wyq16u* pKernel, int32_t kernelSize,
                                              int32_t xAnchor, uint32_t border, int32_t borderValue, int32_t divisor,
                                              Wyq8u* pBuffer);
StatusCode ownFilterRowBorderPipeline_16u_C3R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* const* ppDst, int32_t width,
                                              int32_t height, const Wyq16u* pKernel, int32_t kernelSize,
                                              int32_t xAnchor, uint32_t border, const Wyq16u* pBorderValue,
                                              int32_t divisor, Wyq8u* pBuffer);
StatusCode ownFilterRowBorderPipeline_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* const* ppDst, int32_t width,
                                              int32_t height, const Wyq32f* pKernel, int32_t kernelSize,
                                              int32_t xAnchor, uint32_t border, Wyq32f borderValue, Wyq8u* pBuffer);
StatusCode ownFilterRowBorderPipeline_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* const* ppDst, int32_t width,
                                              int32_t height, const Wyq32f* pKernel, int32_t kernelSize,
                                              int32_t xAnchor, uint32_t border, const Wyq32f* pBorderValue,
                                              Wyq8u* pBuffer);
// The same values as ownFilterRowBorderPipeline_32f_C3R, with the edge outputs of the sizes other than 3 and
// 5 in vector steps where the row holds no NaN (row_32f_edges.cpp); the Gaussian's row stage.
StatusCode ownFilterRowBorderPipeline_32f_C3R_Edges(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* const* ppDst,
                                                    int32_t width, int32_t height, const Wyq32f* pKernel,
                                                    int32_t kernelSize, int32_t xAnchor, uint32_t border,
                                                    const Wyq32f* pBorderValue, Wyq8u* pBuffer);
// The Low 16s row pipelines dispatch themselves (step in elements).
StatusCode ownFilterRowBorderLowPipeline_16s_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* const* ppDst,
                                                 Wyq8u* pBuffer, int32_t width, int32_t height, const Wyq16s* pKernel,
                                                 int32_t kernelSize, int32_t xAnchor, uint32_t border,
                                                 int32_t borderValue, int32_t divisor);
StatusCode ownFilterRowBorderLowPipeline_16s_C3R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* const* ppDst,
                                                 Wyq8u* pBuffer, int32_t width, int32_t height, const Wyq16s* pKernel,
                                                 int32_t kernelSize, int32_t xAnchor, uint32_t border,
                                                 const Wyq16s* pBorderValue, int32_t divisor);

// Column kernels, one channel (three-channel callers pass 3 x width): destination row i from source rows
// ppSrc[i] .. ppSrc[i + n - 1], dstStep in elements. They test nothing and return StatusOk.
#define WYQ_PIPE_COLUMN_DECL(t, S, D, K)                                                                       \
  StatusCode ownFilterColumnPipeline_##t##_C1R_3x3(const S* const* ppSrc, D* pDst, int32_t dstStep, int32_t width, \
                                                   int32_t height, const K* pKernel, int32_t divisor,          \
                                                   Wyq8u* pBuffer);                                            \
  StatusCode ownFilterColumnPipeline_##t##_C1R_5x5(const S* const* ppSrc, D* pDst, int32_t dstStep, int32_t width, \
                                                   int32_t height, const K* pKernel, int32_t divisor,          \
                                                   Wyq8u* pBuffer);                                            \
  StatusCode ownFilterColumnPipeline_##t##_C1R_X(const S* const* ppSrc, D* pDst, int32_t dstStep, int32_t width,   \
                                                 int32_t height, const K* pKernel, int32_t kernelSize,         \
                                                 int32_t divisor, Wyq8u* pBuffer);
WYQ_PIPE_COLUMN_DECL(16s8u, Wyq16s, Wyq8u, Wyq16s)
WYQ_PIPE_COLUMN_DECL(16s8s, Wyq16s, Wyq8s, Wyq16s)
WYQ_PIPE_COLUMN_DECL(16s, Wyq16s, Wyq16s, Wyq16s)
WYQ_PIPE_COLUMN_DECL(16u, Wyq16u, Wyq16u, Wyq16u)
#undef WYQ_PIPE_COLUMN_DECL
// The 16s-to-8u column pass for sources known to lie within [-bound, bound] (and within [0, bound] when
// nonNegative): the values of the 3x3, 5x5 and X kernels, computed in integers where that is exact for
// the divisor, taps and bound.
StatusCode ownFilterColumnPipeline_16s8u_C1R_Bounded(const Wyq16s* const* ppSrc, Wyq8u* pDst, int32_t dstStep,
                                                   int32_t width, int32_t height, const Wyq16s* pKernel,
                                                   int32_t kernelSize, int32_t divisor, int32_t bound,
                                                   Wyq8u* pBuffer, bool nonNegative = false);
// trunc(T 2^-shift) saturated to the destination, T = sum_j k_j x_j, for sources within [-bound, bound]:
// false (nothing written) unless bound sum |k_j| < 2^24, 0 <= shift <= 24 and kernelSize <= 257, where T,
// every partial sum and the scaling are exact in single precision, so that the value is that of the
// single-precision sum of fl(k_j x_j 2^-shift) in any order, truncated and saturated.
// f(K) for the tap counts the passes unroll (3, 5, 7, 9, 11, the Gaussian's among them; 0 for any other n).
template <class F>
auto byTaps(int32_t n, const F& f) {
  switch (n) {
    case 3: return f(std::integral_constant<int, 3>{});
    case 5: return f(std::integral_constant<int, 5>{});
    case 7: return f(std::integral_constant<int, 7>{});
    case 9: return f(std::integral_constant<int, 9>{});
    case 11: return f(std::integral_constant<int, 11>{});
    default: return f(std::integral_constant<int, 0>{});
  }
}

// sum |k_j|, exact.
inline int64_t absSum(const Wyq16s* k, int32_t n) {
  int64_t sum = 0;
  for (int32_t j = 0; j < n; ++j) sum += k[j] < 0 ? -int64_t{k[j]} : int64_t{k[j]};
  return sum;
}
inline bool exactTruncFits(const Wyq16s* k, int32_t n, int32_t shift, int32_t bound) {
  if (n < 1 || n > 257 || shift < 0 || shift > 24 || bound < 0 || bound > 32768) return false;
  return absSum(k, n) * bound < (int64_t{1} << 24);
}
bool ownFilterColumnExactTrunc(const Wyq16s* const* ppSrc, Wyq8u* pDst, int32_t dstStep, int32_t width,
                               int32_t height, const Wyq16s* pKernel, int32_t kernelSize, int32_t shift,
                               int32_t bound);
bool ownFilterColumnExactTrunc(const Wyq16s* const* ppSrc, Wyq16s* pDst, int32_t dstStep, int32_t width,
                               int32_t height, const Wyq16s* pKernel, int32_t kernelSize, int32_t shift,
                               int32_t bound);
StatusCode ownFilterColumnLowPipeline_16s_C1R_3x3(const Wyq16s* const* ppSrc, Wyq16s* pDst, int32_t dstStep,
                                                  int32_t width, int32_t height, const Wyq16s* pKernel,
                                                  int32_t divisor);
StatusCode ownFilterColumnLowPipeline_16s_C1R_5x5(const Wyq16s* const* ppSrc, Wyq16s* pDst, int32_t dstStep,
                                                  int32_t width, int32_t height, const Wyq16s* pKernel,
                                                  int32_t divisor, Wyq8u* pBuffer);
StatusCode ownFilterColumnLowPipeline_16s_C1R_X(const Wyq16s* const* ppSrc, Wyq16s* pDst, int32_t dstStep,
                                                int32_t width, int32_t height, const Wyq16s* pKernel,
                                                int32_t kernelSize, int32_t divisor);
void ownFilterColumnPipeline_32f_C1R_3x3(const Wyq32f* const* ppSrc, Wyq32f* pDst, int32_t dstStep, int32_t width,
                                         int32_t height, const Wyq32f* pKernel);
void ownFilterColumnPipeline_32f_C1R_5x5(const Wyq32f* const* ppSrc, Wyq32f* pDst, int32_t dstStep, int32_t width,
                                         int32_t height, const Wyq32f* pKernel);
void ownFilterColumnPipeline_32f_C1R_X(const Wyq32f* const* ppSrc, Wyq32f* pDst, int32_t dstStep, int32_t width,
                                       int32_t height, const Wyq32f* pKernel, int32_t kernelSize);

// The whole-image 32f one-channel row kernels (rows of 17 pixels or more, centred anchor, no in-memory
// bit), by border slot: 0 constant (every kind but 1 to 4), 1 replicate, 2 wrap, 3 mirror, 4 mirror with
// repetition (the replicate kernel again for three taps). len = width - xAnchor; gap = bytes from the end
// of one source row to the start of the next; the 5-tap kernels take each tap four times in a row.
typedef void (*WholeRow32f)(const Wyq32f* pSrc, Wyq32f* const* ppDst, int32_t len, int32_t height, int32_t gap,
                            Wyq32f borderValue, const Wyq32f* taps, int32_t fits);
extern const WholeRow32f owntabRow_3x3_32f[5];
extern const WholeRow32f owntabRow_5x5_32f[5];
extern const WholeRow32f owntabRow_5x5_32f_sym[5];
inline int borderSlot(uint32_t border) {
  const uint32_t k = border & 15u;
  return k >= 1 && k <= 4 ? static_cast<int>(k) : 0;
}

}  // namespace pipeline
WYQ_NS_END

#endif
