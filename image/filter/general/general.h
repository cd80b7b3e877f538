// The general filter with border: its spec block, the row drivers by data type, tap form and layout, the
// double-precision body, and the two 8-bit kernels that image convolution runs directly.
//
// Spec block (FilterBorderSpec): base = the caller's address rounded up to 64, a 128-byte header, then the
// taps. No identifying word: word 0 names the kind. The 32-bit layout is fixed to the byte (five pointer
// words of 4 bytes at 68); on x86-64 the same words keep their offsets up to `hint` and the five pointer
// words take 8 bytes each after it, all inside the same 128 bytes, so every size is the same on both.
//
// Every integer-tap result is the exact window sum divided by the divisor and rounded exactly as the mode
// says (toward zero; nearest, ties to even; nearest, ties away), plus the offset, saturated; float taps sum
// every window in one order (kernel rows top to bottom, taps left to right) and convert as the signal
// conversions do in the spec's mode. Which loop computes a piece is a matter of speed alone.
#ifndef WYQ_IMAGE_FILTER_GENERAL_GENERAL_H
#define WYQ_IMAGE_FILTER_GENERAL_GENERAL_H

#include <string.h>

#include "image/filter/filter.h"

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace general {

// Samples at any byte address: steps are used as given, so a 16-bit row of an odd step, or a 32f or 64f
// row of a step that is no multiple of the sample, starts between samples. Accesses through this type
// never assume the sample's alignment (the vectoriser's peeling for alignment would).
template <class T>
struct Loose {
  typedef T type __attribute__((aligned(1)));
};
template <class T>
using LooseT = typename Loose<T>::type;

enum Kind : int32_t {
  KindInt8u = 0,
  KindInt16s = 1,
  KindInt16u = 2,  // never produced: 16u data always gets float taps
  KindFloat8u = 3,
  KindFloat16s = 4,
  KindFloat16u = 5,
  Kind32f = 6,
  Kind64f = 7
};
enum DivisorClass : int32_t { DivisorOne = 0, DivisorPow2 = 1, DivisorOther = 2 };

struct SpecHeader {
  int32_t kind;
  int32_t kernelWidth, kernelHeight;
  int32_t divisorClass, divisorShift, roundAddend;
  float scaleF, convOperandF;
  int32_t divisor;
  uint8_t convOperandD[8];  // a double at byte 36, not 8-byte aligned
  int32_t shiftMask;
  float divisorF;
  int32_t roundMode;
  int32_t offset;
  float offsetF;
  int32_t hint;
  void* kernel16s;
  void* kernel;
  void* kernel64f;
  void* pairTaps;
  void* quadTaps;
  int32_t reserved22;
  int32_t tapsFit;
  int32_t numChannels;
};
static_assert(offsetof(SpecHeader, convOperandD) == 36 && offsetof(SpecHeader, hint) == 64, "header words");
static_assert(sizeof(void*) != 4 || (offsetof(SpecHeader, kernel16s) == 68 && offsetof(SpecHeader, quadTaps) == 84 &&
                                     offsetof(SpecHeader, tapsFit) == 92 && offsetof(SpecHeader, numChannels) == 96),
              "the 32-bit layout");
static_assert(sizeof(SpecHeader) <= 128, "the header fits its 128 bytes");

inline SpecHeader* specBase(void* p) {
  return reinterpret_cast<SpecHeader*>((reinterpret_cast<uintptr_t>(p) + 63) & ~uintptr_t{63});
}
inline const SpecHeader* specBase(const void* p) { return specBase(const_cast<void*>(p)); }
inline uint8_t* tapsOf(SpecHeader* s) { return reinterpret_cast<uint8_t*>(s) + 128; }

// Whether 16-bit integer taps on this data fall back to float taps: every 16u spec, and the 16s ones of
// three or four channels or of a kernel one tap wide or high or two wide on one channel. The size query
// and wyqiFilterBorderInit_16s use this one rule.
inline bool int16TapsAsFloat(int32_t dataType, int32_t numChannels, int32_t kw, int32_t kh) {
  if (dataType == Elem16u) return true;
  if (dataType != Elem16s) return false;
  return numChannels == 3 || numChannels == 4 || kw == 1 || kh == 1 || (numChannels == 1 && kw < 3);
}

// Row drivers (the RowDriver signature; ctx is the aligned spec).
template <class T, int CH>
void intTapsDriver(const uint8_t* src, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, int32_t w, int32_t h,
                   const void* spec, uint8_t* work);
template <class T, int CH>
void floatTapsDriver(const uint8_t* src, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, int32_t w, int32_t h,
                     const void* spec, uint8_t* work);
template <int CH>
void f32Driver(const uint8_t* src, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, int32_t w, int32_t h,
               const void* spec, uint8_t* work);
// The 32f entries' driver: f32Driver, in bands of rows for large pieces whose kernel rows leave a rest after
// groups of eight taps (tiles_f32.cpp).
template <int CH>
void f32BandDriver(const uint8_t* src, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, int32_t w, int32_t h,
                   const void* spec, uint8_t* work);
void f64Driver(const uint8_t* src, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, int32_t w, int32_t h,
               const void* spec, uint8_t* work);
#if (defined(__AVX2__) || (defined(__SSE4_2__) && !defined(__AVX__))) && defined(__x86_64__)
#define WYQ_F32_WIDE_SIDES 1
// The one-channel 32f entry's call after its checks, for kernels 8G + 3 wide where it can take side strips
// of whole registers (tiles_f32.cpp); false where it takes the common cut.
bool f32WideSides(const uint8_t* src, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, int32_t w, int32_t h,
                  int32_t border, const void* value, void* buffer, const SpecHeader* s, uint8_t* work);
#endif

// Whether the windows of a piece (srcRows rows of srcRow bytes from origin) and its destination (dstRows rows
// of dstRow bytes) share no byte, for steps of either sign: then a row driver may read all of a run of rows
// before writing any, or store a value twice.
inline bool windowsApart(const uint8_t* origin, intptr_t srcStep, uint64_t srcRow, uint64_t srcRows,
                         const uint8_t* dst, intptr_t dstStep, uint64_t dstRow, uint64_t dstRows) {
  auto span = [](const uint8_t* p, intptr_t step, uint64_t row, uint64_t rows, uintptr_t& lo, uintptr_t& hi) {
    const uintptr_t first = reinterpret_cast<uintptr_t>(p);
    const uintptr_t last = first + static_cast<uintptr_t>(step) * static_cast<uintptr_t>(rows - 1);
    lo = step < 0 ? last : first;
    hi = (step < 0 ? first : last) + static_cast<uintptr_t>(row);
  };
  uintptr_t al, ah, bl, bh;
  span(origin, srcStep, srcRow, srcRows, al, ah);
  span(dst, dstStep, dstRow, dstRows, bl, bh);
  return ah <= bl || bh <= al;
}

// Narrow pieces (the left and right strips) whose windows reach at least to the next row (srcStep <= len +
// the windows' reach, srcStep <= cap): m rows as one run of (m - 1) * srcStep + len values from the first
// window's origin, read in blocks like a row. A value at r * srcStep + v with v >= len is a window between
// two rows, computed and dropped; the run reads no byte that the windows of its rows do not. The rows of a
// run are all read before any is written, so the windows and the destination must share no byte.
// run(y0, n) computes the n values of the run whose first row is y0 into out (cap values at most); the
// rows are then copied to dst. With minRun > 0 a short last run of fewer values starts further up, its
// rows computed again (the same values).
template <class Run>
inline void narrowRuns(uint8_t* dst, intptr_t dstStep, intptr_t srcStep, int64_t len, int32_t h, int64_t cap,
                       int64_t minRun, uint8_t* out, Run&& run) {
  const int64_t perRun = (cap - len) / srcStep + 1;
  for (int32_t y0 = 0; y0 < h;) {
    int64_t m = h - y0 < perRun ? h - y0 : perRun;
    int64_t n = (m - 1) * srcStep + len;
    if (n < minRun) {
      m = (minRun - len + srcStep - 1) / srcStep + 1;
      y0 = h - static_cast<int32_t>(m);
      n = (m - 1) * srcStep + len;
    }
    run(y0, n);
    for (int64_t r = 0; r < m; ++r)
      memcpy(rowAt(dst, dstStep, y0 + r), out + r * srcStep, static_cast<size_t>(len));
    y0 += static_cast<int32_t>(m);
  }
}

// 8u integer taps of at most 127 in magnitude whose sums fit 16-bit lanes (the absolute taps adding up to at
// most 128, or taps of at least 0 adding up to at most 257), divisors of magnitude at most 32767: the whole
// piece (w pixels of ch channels, h rows, origin the first window's top-left) in 16-bit lanes. Returns
// false, having written nothing, where the taps, divisor or offset do not allow it, where the source and
// the destination may share bytes, or where a narrow piece is not worth it.
bool smallTaps8u(const uint8_t* origin, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, int32_t w, int32_t h,
                 int32_t ch, const SpecHeader* s);

// ---- the double-precision filter ---------------------------------------------------------------------
//
// origin: the top-left element of the neighbourhood; S(c, r) the element c columns right of and r rows
// below it (rows `srcStep` bytes apart, the step used as given). The tap of neighbourhood position (r, c)
// is kLast[-(r * kw + c)]: the kernel read backwards from its last element, which is the convolution with
// the caller's kernel for wyqiFilter_64f_C1R and the correlation with it for the spec's reversed taps.
// work: the buffer wyqiFilterGetBufSize_64f_C1R sized, any alignment, or null (the column filter then
// keeps its taps in registers).
void filter64f(const uint8_t* origin, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, int32_t width,
               int32_t height, const double* kLast, int32_t kw, int32_t kh, uint8_t* work);
// Its work-buffer size, in 64 bits (kw = 1: 32 * kh when kh >= 3 and the region is 16 or more wide).
inline uint64_t filter64fBufSize(int32_t kw, int32_t kh, int32_t roiW) {
  if (kw == 1) return kh >= 3 && roiW >= 16 ? 32 * static_cast<uint64_t>(kh) : 0;
  return (16 * ((static_cast<uint64_t>(kw) + 2) & ~uint64_t{1}) + 4 * static_cast<uint64_t>(kw)) *
             static_cast<uint64_t>(kh) + 15;
}

// ---- exact division of 32-bit window sums ----------------------------------------------------------
//
// For a = |divisor| not a power of two, 2^(l-1) < a < 2^l, take m = ceil(2^(31+l) / a) (below 2^32) and
// e = m a - 2^(31+l) (0 <= e < a <= 2^l). For 0 <= n < 2^31, n = Q a + R: n m / 2^(31+l) = Q + (R + n e /
// 2^(31+l)) / a, and n e < 2^31 2^l, so the fraction stays below (R + 1) / a <= 1: floor(n m / 2^(31+l))
// is Q for every such n, which is every magnitude a 32-bit accumulator holds. A power of two is a shift.
// The high 32 bits of n m are taken, then shifted by l - 1.
struct Divider {
  uint32_t a, m, shift;
  bool pow2, negative;
};
Divider dividerOf(int32_t divisor);
// q[v] = s[v] / divisor rounded as the mode says (the rule of the integer-tap results), for |s[v]| <=
// 2^31 - 1 and any nonzero divisor, in vector lanes.
void roundedQuotients(const int32_t* s, int32_t n, int32_t* q, int32_t divisor, int32_t mode);

// ---- the 8-bit kernels image convolution runs --------------------------------------------------------

// One kernel row over one source row: for every value v below width (one channel), the sum over k < kw of
// t_k * src[v + k], t_k the taps of 16-byte tap-pair entries (entry p holds (t_2p, t_2p+1) four times, an
// odd last tap paired with 0), stored into acc when accumulate is 0 and added otherwise. Reads src[0 …
// width + kw - 2], writes acc[0 … width - 1]; the sums are exact in 32 bits (16-bit taps, 8-bit pixels,
// no pair can overflow).
void ownAFilterRow_8u_C1R(const uint8_t* src, int32_t* acc, int32_t width, const int16_t* pairEntries, int32_t kw,
                          int32_t accumulate);
// A row of sums to bytes: shift s >= 1 divides by 2^s rounding to nearest, ties to even (the 32-bit sum
// x + 2^(s-1) - 1 + ((x >> s) & 1), then an arithmetic shift); shift 0 multiplies float(x) by scale in
// single precision and converts with the thread's current rounding mode. Saturated to 0 … 255.
void ownAConvert32s_8u(const int32_t* acc, int32_t len, uint8_t* dst, float scale, int32_t shift);

}  // namespace general
}  // namespace filter
}  // namespace image
WYQ_NS_END

#endif
