// Normalised cross-correlation over a window of lags: r(k) = sum_n conj(src1[n]) src2[n + k], dst[i] =
// r(lowLag + i), normalised by byte 1 of the algorithm word (NormBiased 1/S, NormUnbiased the overlap
// count of the lag). Lags without overlap are written as zeros and never normalised. S, Lg: the shorter
// and the longer length, F = len1 + len2 - 1 lags with overlap; J = k + len1 - 1 the full index of lag k.
// AlgAuto takes the FFT when m S / Lg (in single precision) exceeds the type's threshold. The FFT path
// transforms the whole (N >= F) for Lg < 3S, and otherwise correlates the short sequence with sections of
// the long one (N = 2^(ceil(log2 2S) + 1), P = N - S + 1 lags a section); when src1 is the longer, it
// computes r'(k') = sum conj(src2[n]) src1[n + k'] = conj(r(-k')) and reverses.
#include <string.h>

#include "frame/export.h"
#include "signal/arith/mul.h"
#include "signal/filter/direct_sum.h"
#include "signal/transform/fft/shared_spec.h"
#include "simd/simd.h"
#include "wyq/wyqsignal.h"

// Computes the lags of a cross-correlation for four element types and reports the work memory that
// needs. An entry point calls crossCorr, which trims the window to lags with overlap, zeroes the
// rest, runs either direct sums or fftPath, and then normalises in place. Cc hides the differences
// between real and complex transforms, so one template body serves all four types. bufferSize goes
// through the same trim, fftChosen and orderOf as the computation; a change to one side must be
// made on the other, or the caller's buffer no longer fits what fftPath lays out in it.
WYQ_DECLARE_ENTRY(wyqsFFTGetSize_R_32f)
WYQ_DECLARE_ENTRY(wyqsFFTGetSize_R_64f)
WYQ_DECLARE_ENTRY(wyqsFFTGetSize_C_32fc)
WYQ_DECLARE_ENTRY(wyqsFFTGetSize_C_64fc)
WYQ_DECLARE_ENTRY(wyqsFFTFwd_RToPack_32f_I)
WYQ_DECLARE_ENTRY(wyqsFFTFwd_RToPack_64f_I)
WYQ_DECLARE_ENTRY(wyqsFFTInv_PackToR_32f_I)
WYQ_DECLARE_ENTRY(wyqsFFTInv_PackToR_64f_I)
WYQ_DECLARE_ENTRY(wyqsFFTFwd_CToC_32fc_I)
WYQ_DECLARE_ENTRY(wyqsFFTFwd_CToC_64fc_I)
WYQ_DECLARE_ENTRY(wyqsFFTInv_CToC_32fc_I)
WYQ_DECLARE_ENTRY(wyqsFFTInv_CToC_64fc_I)
WYQ_DECLARE_ENTRY(wyqsConj_32fc_I)
WYQ_DECLARE_ENTRY(wyqsConj_64fc_I)
WYQ_DECLARE_ENTRY(wyqsMul_32fc)
WYQ_DECLARE_ENTRY(wyqsMul_64fc)

WYQ_NS_BEGIN
namespace conv {
namespace {

// Rounds up to a multiple of 64: 1 gives 64, 64 stays 64, 65 gives 128, and 0 stays 0.
constexpr int64_t r64(int64_t v) { return (v + 63) & ~int64_t{63}; }
// Smallest o with 2^o >= v: 8 gives 3, 9 gives 4, and v <= 1 gives 0.
inline int ceilLog2(int64_t v) {
  int o = 0;
  while ((int64_t{1} << o) < v) ++o;
  return o;
}

// Maps an element type to its FFT calls, real part type R and path threshold. The primary template
// has no body, so an element type without a specialisation fails to compile.
template <class T>
struct Cc;
// Real data: the spectrum is in packed form, so the product needs a routine that knows the packing
// and conjugates as it multiplies, which leaves conjOnce empty. FftScaleInv has to supply the 1/N,
// because fftPath copies the inverse's output without scaling it.
#define WYQ_CC_REAL(T, t, thr)                                                                                    \
  template <>                                                                                                   \
  struct Cc<T> {                                                                                                \
    using R = T;                                                                                                \
    static constexpr bool kCx = false;                                                                          \
    static constexpr int64_t kThreshold = thr;                                                                  \
    static StatusCode size(int o, int32_t* s, int32_t* i, int32_t* w) {                                         \
      return WYQ_FN(wyqsFFTGetSize_R_##t)(o, FftScaleInv, HintNone, s, i, w);                                   \
    }                                                                                                           \
    static StatusCode init(void** p, int o, Wyq8u* m, Wyq8u* b) {                                               \
      return fft::sharedFFTInit_R_##t(reinterpret_cast<FFTSpec_R_##t**>(p), o, FftScaleInv, HintNone, m, b);   \
    }                                                                                                           \
    static StatusCode fwd(T* a, const void* s, Wyq8u* w) {                                                      \
      return WYQ_FN(wyqsFFTFwd_RToPack_##t##_I)(a, static_cast<const FFTSpec_R_##t*>(s), w);                   \
    }                                                                                                           \
    static StatusCode inv(T* a, const void* s, Wyq8u* w) {                                                      \
      return WYQ_FN(wyqsFFTInv_PackToR_##t##_I)(a, static_cast<const FFTSpec_R_##t*>(s), w);                   \
    }                                                                                                           \
    static void conjOnce(T*, int32_t) {}                                                                        \
    /* b <- b conj(a); for complex data a was conjugated once by conjOnce */                                    \
    static void mulConj(const T* a, T* b, int32_t n) { ownsMulPackConj_##t(b, a, b, n); }                       \
  };
// The last argument is the limit that fftChosen holds against m S / Lg: under AlgAuto, float data
// takes the FFT from 384 on and double data from 512 on.
WYQ_CC_REAL(Wyq32f, 32f, 383)
WYQ_CC_REAL(Wyq64f, 64f, 511)
#undef WYQ_CC_REAL
#define WYQ_CC_CPLX(T, t, Rt, thr)                                                                                \
  template <>                                                                                                   \
  struct Cc<T> {                                                                                                \
    using R = Rt;                                                                                               \
    static constexpr bool kCx = true;                                                                           \
    static constexpr int64_t kThreshold = thr;                                                                  \
    static StatusCode size(int o, int32_t* s, int32_t* i, int32_t* w) {                                         \
      return WYQ_FN(wyqsFFTGetSize_C_##t##c)(o, FftScaleInv, HintNone, s, i, w);                                \
    }                                                                                                           \
    static StatusCode init(void** p, int o, Wyq8u* m, Wyq8u* b) {                                               \
      return fft::sharedFFTInit_C_##t##c(reinterpret_cast<FFTSpec_C_##t##c**>(p), o, FftScaleInv, HintNone,    \
                                          m, b);                                                                \
    }                                                                                                           \
    static StatusCode fwd(T* a, const void* s, Wyq8u* w) {                                                      \
      return WYQ_FN(wyqsFFTFwd_CToC_##t##c_I)(a, static_cast<const FFTSpec_C_##t##c*>(s), w);                  \
    }                                                                                                           \
    static StatusCode inv(T* a, const void* s, Wyq8u* w) {                                                      \
      return WYQ_FN(wyqsFFTInv_CToC_##t##c_I)(a, static_cast<const FFTSpec_C_##t##c*>(s), w);                  \
    }                                                                                                           \
    static void conjOnce(T* a, int32_t n) { WYQ_FN(wyqsConj_##t##c_I)(a, n); }                                  \
    static void mulConj(const T* a, T* b, int32_t n) { WYQ_FN(wyqsMul_##t##c)(b, a, b, n); }                    \
  };
WYQ_CC_CPLX(Wyq32fc, 32f, float, 255)
WYQ_CC_CPLX(Wyq64fc, 64f, double, 511)
#undef WYQ_CC_CPLX

// acc += conj(x) y
inline void macConj(float& a, float x, float y) { a += x * y; }
inline void macConj(double& a, double x, double y) { a += x * y; }
// Shares conjStep with the register code, so a lag summed here has the same bits as one summed in
// a vector lane.
template <class C>
inline void macConj(C& a, const C& x, const C& y) {
  dsum::conjStep(a.re, a.im, x.re, x.im, y.re, y.im);
}
// All bytes zero, hence +0 in each part; the vector sums start from +0 too, which keeps the sign
// of a zero result the same on both routes.
template <class T>
inline T zero() {
  T z;
  memset(&z, 0, sizeof z);
  return z;
}
// No effect on real data; if constexpr is needed because a real T has no member im to compile
// against.
template <class T>
inline void conjIn(T& v) {
  if constexpr (Cc<T>::kCx) v.im = -v.im;
}
template <class T>
inline void scaleBy(T& v, typename Cc<T>::R c) {
  if constexpr (Cc<T>::kCx) {
    v.re *= c;
    v.im *= c;
  } else {
    v *= c;
  }
}
// A true division, not a multiplication by a rounded reciprocal, which could differ in the last
// bit.
template <class T>
inline void divideBy(T& v, typename Cc<T>::R c) {
  if constexpr (Cc<T>::kCx) {
    v.re /= c;
    v.im /= c;
  } else {
    v /= c;
  }
}

// The window after trimming: m lags from lowLag, all with overlap; false when none is left.
bool trim(int64_t len1, int64_t len2, int64_t& dstLen, int64_t& lowLag, int64_t& skip, int64_t& total) {
  // Example: len1 = 3, len2 = 5, lowLag = -4, dstLen = 10. Two lags lie before the first overlap
  // at -2, so skip = 2 and lowLag = -2; 5 + 2 = 7 lags remain up to lag 4, so dstLen = 7 and the
  // last output is left over as a zero.
  total = dstLen;
  skip = 0;
  const int64_t z = (1 - len1) - lowLag;
  if (z > 0) {
    // The whole window lies before the first overlap: skip takes all of it, so the caller's
    // leading fill zeroes everything.
    if (z >= dstLen) {
      skip = dstLen;
      dstLen = 0;
      return false;
    }
    skip = z;
    dstLen -= z;
    lowLag = 1 - len1;
  }
  // Lags from lowLag to len2 - 1, the last with overlap; clamped to 0 when the window starts at or
  // beyond len2.
  const int64_t u = len2 - lowLag > 0 ? len2 - lowLag : 0;
  if (dstLen > u) dstLen = u;
  return dstLen > 0;
}

// Must give the same answer in bufferSize and crossCorr for the same arguments, so both pass the
// trimmed m. Example: m = S = 1000, Lg = 2000 gives 500, which selects the FFT for Wyq32f (383)
// but direct sums for Wyq64f (511).
template <class T>
bool fftChosen(int alg, int64_t m, int64_t S, int64_t Lg) {
  const int a = alg & 0xFF;
  if (a == AlgFFT) return true;
  if (a != AlgAuto) return false;
  const float q = static_cast<float>(static_cast<float>(m) * static_cast<float>(S)) / static_cast<float>(Lg);
  // The cast drops the fraction before comparing: 383.9 becomes 383 and does not exceed a
  // threshold of 383.
  return static_cast<int64_t>(q) > Cc<T>::kThreshold;
}

// Example with S = 100: Lg = 250 gives F = 349 and N = 512 for one whole transform; Lg = 1000
// gives 2^(8 + 1) = 512 and sections of P = 413 lags. In the second form N >= 4S, so P is at least
// 3S + 1.
int orderOf(int64_t S, int64_t Lg, int64_t F) { return Lg < 3 * S ? ceilLog2(F) : ceilLog2(2 * S) + 1; }

// Expects a window already trimmed to m >= 1 lags that all overlap; the copies below rely on it
// for their bounds. The buffer is cut into spec, init buffer, FFT work area, then A and B of N
// elements each, in the sizes bufferSize adds up. dst must not overlap the longer source, since
// sections write dst while later ones still read that source.
template <class T>
StatusCode fftPath(const T* src1, int64_t len1, const T* src2, int64_t len2, T* dst, int64_t m, int64_t lowLag,
                   Wyq8u* buffer) {
  const int64_t S = len1 < len2 ? len1 : len2, Lg = len1 < len2 ? len2 : len1, F = len1 + len2 - 1;
  const int order = orderOf(S, Lg, F);
  int32_t sz = 0, in = 0, wk = 0;
  StatusCode st = Cc<T>::size(order, &sz, &in, &wk);
  if (st != StatusOk) return st;
  // Moving up to a 64-byte boundary uses up to 63 bytes, covered by the extra 64 in bufferSize.
  Wyq8u* base = reinterpret_cast<Wyq8u*>((reinterpret_cast<uintptr_t>(buffer) + 63) & ~uintptr_t{63});
  // A null buffer rounds to null, so this catches it; direct sums never come here and need no
  // buffer.
  if (!base) return ErrNullPointer;
  const int64_t N = int64_t{1} << order;
  Wyq8u* initBuf = base + r64(sz);
  Wyq8u* work = initBuf + r64(in);
  T* A = reinterpret_cast<T*>(work + r64(wk));
  T* B = A + N;
  void* spec = nullptr;
  if ((st = Cc<T>::init(&spec, order, base, initBuf)) != StatusOk) return st;
  const int32_t n32 = static_cast<int32_t>(N);
  // src2 goes in len1 - 1 places late, so lag k comes out at index k + len1 - 1 and no lag has a
  // negative index. With len1 = 3 and len2 = 6, N = F = 8: lag -2 is at B[0] and lag 5 at B[7],
  // whose products run past the end and wrap to B[0] and B[1], which are zeros.
  if (Lg < 3 * S) {
    memcpy(A, src1, static_cast<size_t>(len1) * sizeof(T));
    memset(A + len1, 0, static_cast<size_t>(N - len1) * sizeof(T));
    memset(B, 0, static_cast<size_t>(len1 - 1) * sizeof(T));
    memcpy(B + len1 - 1, src2, static_cast<size_t>(len2) * sizeof(T));
    memset(B + F, 0, static_cast<size_t>(N - F) * sizeof(T));
    if ((st = Cc<T>::fwd(A, spec, work)) != StatusOk) return st;
    if ((st = Cc<T>::fwd(B, spec, work)) != StatusOk) return st;
    Cc<T>::conjOnce(A, n32);
    Cc<T>::mulConj(A, B, n32);
    if ((st = Cc<T>::inv(B, spec, work)) != StatusOk) return st;
    memcpy(dst, B + (lowLag + len1 - 1), static_cast<size_t>(m) * sizeof(T));
    return StatusOk;
  }
  // Sections: the short sequence s against blocks of the long one l; output t of the block at lag k0 is
  // the correlation at lag k0 + t for t < P (no wrap-around).
  const bool swap = len1 > len2;
  const T* s = swap ? src2 : src1;
  const T* l = swap ? src1 : src2;
  // Lags of r' are those of r negated, so the lowest one comes from the highest lag wanted: lowLag
  // = -5, m = 4 covers -5..-2, and kLo = 2 covers 2..5.
  const int64_t kLo = swap ? -(lowLag + m - 1) : lowLag;
  // Output t reads block elements t to t + S - 1, which stay below N for t <= N - S; later outputs
  // would wrap round to the block's start.
  const int64_t P = N - S + 1;
  memcpy(A, s, static_cast<size_t>(S) * sizeof(T));
  memset(A + S, 0, static_cast<size_t>(N - S) * sizeof(T));
  if ((st = Cc<T>::fwd(A, spec, work)) != StatusOk) return st;
  // Outside the loop on purpose: A is reused by each section, and a second conjugation would undo
  // the first.
  Cc<T>::conjOnce(A, n32);
  for (int64_t done = 0; done < m; done += P) {
    const int64_t k0 = kLo + done;
    // For k0 = -3 the block starts three elements before l, so B[0..2] stay zero and l[0] lands in
    // B[3].
    const int64_t lo = k0 < 0 ? -k0 : 0;  // first block element inside l
    int64_t hi = Lg - k0;                 // one past the last
    if (hi > N) hi = N;
    // B still holds the previous section's output, so it is cleared before a block that may not
    // fill it.
    memset(B, 0, static_cast<size_t>(N) * sizeof(T));
    if (hi > lo) memcpy(B + lo, l + k0 + lo, static_cast<size_t>(hi - lo) * sizeof(T));
    if ((st = Cc<T>::fwd(B, spec, work)) != StatusOk) return st;
    Cc<T>::mulConj(A, B, n32);
    if ((st = Cc<T>::inv(B, spec, work)) != StatusOk) return st;
    // The last section may need fewer than P lags; the rest of its output is dropped.
    const int64_t q = m - done < P ? m - done : P;
    memcpy(dst + done, B, static_cast<size_t>(q) * sizeof(T));
  }
  // dst now holds r' in rising k', which is falling k. In the example above, dst[0] is r'(2) =
  // conj(r(-2)) and must move to the end, then be conjugated.
  if (swap) {
    for (int64_t i = 0, j = m - 1; i < j; ++i, --j) {
      const T t = dst[i];
      dst[i] = dst[j];
      dst[j] = t;
    }
    for (int64_t i = 0; i < m; ++i) conjIn(dst[i]);
  }
  return StatusOk;
}

// Arguments are widened to 64 bits before any lag arithmetic, so sums such as len1 + len2 - 1
// cannot overflow. Both paths leave raw sums in dst, and the normalisation at the end is common to
// them.
template <class T>
StatusCode crossCorr(const T* src1, int32_t len1, const T* src2, int32_t len2, T* dst0, int32_t dstLen0,
                     int32_t lowLag0, int32_t alg, Wyq8u* buffer) {
  using R = typename Cc<T>::R;
  if (!src1 || !src2 || !dst0) return ErrNullPointer;
  if (len1 < 1 || len2 < 1 || dstLen0 < 1) return ErrSize;
  if ((alg & 0xFF) > 2) return ErrAlgorithm;
  int64_t m = dstLen0, lowLag = lowLag0, skip = 0, total = 0;
  const bool any = trim(len1, len2, m, lowLag, skip, total);
  if (skip > 0) memset(dst0, 0, static_cast<size_t>(skip) * sizeof(T));
  // Also clears the whole output when the window starts beyond the last overlap, where skip and m
  // are both 0.
  if (total > skip + m) memset(dst0 + skip + m, 0, static_cast<size_t>(total - skip - m) * sizeof(T));
  if (!any) return StatusOk;
  T* dst = dst0 + skip;
  const int64_t S = len1 < len2 ? len1 : len2, Lg = len1 < len2 ? len2 : len1, F = int64_t{len1} + len2 - 1;
  if (fftChosen<T>(alg, m, S, Lg)) {
    const StatusCode st = fftPath(src1, len1, src2, len2, dst, m, lowLag, buffer);
    if (st != StatusOk) return st;
  } else {
    // The lags whose products all lie inside both sequences (0 <= k <= len2 - len1; n from 0 to len1 - 1)
    // several to a register, each its own sum from +0 in order of n, as the loop below forms it.
    int64_t iA = lowLag < 0 ? -lowLag : 0;
    // One past the index of lag len2 - len1. With len1 = 3, len2 = 10, lowLag = -2, m = 12: iA = 2
    // and iB = 10, so lags 0 to 7 are full and outputs 0, 1, 10 and 11 cross an end.
    int64_t iB = int64_t{len2} - len1 - lowLag + 1;
    if (iB > m) iB = m;
    // No full lag in the window, for example when src1 is the longer; the empty range leaves all
    // lags to the edge code or the loop.
    if (iB <= iA) {
      iB = iA;
    } else if constexpr (Cc<T>::kCx) {
      const R* parts2 = reinterpret_cast<const R*>(src2 + (lowLag + iA));
      dsum::directConj<R>(reinterpret_cast<const R*>(src1), parts2, reinterpret_cast<R*>(dst + iA), iB - iA, len1);
    } else {
      // The true argument starts each sum from +0, as zero does in the loop below.
      dsum::directReal<T, true>(src1, 1, src2 + (lowLag + iA), dst + iA, iB - iA, len1, 1);
    }
    // The lags across an end of either sequence in registers too, when there is one register of lags.
    const R* pa = reinterpret_cast<const R*>(src1);
    const R* pb = reinterpret_cast<const R*>(src2);
    R* pd = reinterpret_cast<R*>(dst);
    // The two calls cover the outputs before iA and from iB on. Both refuse on the same test of m,
    // so either both ran or neither wrote anything; on success the done range is widened to the
    // whole window and the loop below has nothing to do.
    if (dsum::corrEdgeLags<R, Cc<T>::kCx>(pa, len1, pb, len2, lowLag, m, 0, iA, pd) &&
        dsum::corrEdgeLags<R, Cc<T>::kCx>(pa, len1, pb, len2, lowLag, m, iB, m, pd))
      iA = 0, iB = m;
    for (int64_t i = 0; i < m; ++i) {
      // Jumps over the outputs already written; the loop's own increment then moves i from iB - 1
      // to iB.
      if (i == iA && iB > iA) {
        i = iB - 1;
        continue;
      }
      const int64_t k = lowLag + i;
      // With len1 = 3 and len2 = 10, lag -2 gives n = 2 alone (src1[2] with src2[0]), and lag 8
      // gives n = 0 and 1.
      const int64_t n0 = k < 0 ? -k : 0;
      const int64_t n1 = len2 - k < len1 ? len2 - k : len1;
      T acc = zero<T>();
      for (int64_t n = n0; n < n1; ++n) macConj(acc, src1[n], src2[n + k]);
      dst[i] = acc;
    }
  }
  const int norm = (alg >> 8) & 0xFF;
  if (norm == 0) return StatusOk;
  if (norm > 2) return ErrAlgorithm;
  const R inv = R(1) / static_cast<R>(S);
  const int64_t v = lowLag + len1 - 1;
  for (int64_t i = 0; i < m; ++i) {
    const int64_t J = v + i;
    // Lags with full overlap have S products, so both modes multiply them by the same inv. For S =
    // 3, Lg = 5, F = 7, NormUnbiased divides by 1, 2 at J = 0, 1, scales J = 2..4 by 1/3, and
    // divides by 2, 1 at J = 5, 6.
    if (norm == 1 || (J >= S - 1 && J < Lg))
      scaleBy(dst[i], inv);
    else
      divideBy(dst[i], static_cast<R>(J < S - 1 ? J + 1 : F - J));
  }
  return StatusOk;
}

// Reports 0 when direct sums are chosen. The normalisation byte is checked but has no influence on
// the size.
StatusCode bufferSize(int32_t len1, int32_t len2, int32_t dstLen, int32_t lowLag, ElemType type, int32_t alg,
                      int32_t* size) {
  if (!size) return ErrNullPointer;
  if (len1 < 1 || len2 < 1 || dstLen < 1) return ErrSize;
  if (((alg >> 8) & 0xFF) > 2 || (alg & 0xFF) > 2) return ErrAlgorithm;
  *size = 0;
  int64_t m = dstLen, low = lowLag, skip = 0, total = 0;
  // The result can be ignored: without overlap m is 0, so AlgAuto picks direct sums and the size
  // stays 0.
  trim(len1, len2, m, low, skip, total);
  const int64_t S = len1 < len2 ? len1 : len2, Lg = len1 < len2 ? len2 : len1, F = int64_t{len1} + len2 - 1;
  bool fft;
  int32_t sz = 0, in = 0, wk = 0;
  int64_t es;
  const int order = orderOf(S, Lg, F);
  StatusCode st;
  switch (type) {
    case Elem32f:
      // The type matters here twice, through its threshold and through es, the bytes per element.
      if (!(fft = fftChosen<Wyq32f>(alg, m, S, Lg))) return StatusOk;
      st = Cc<Wyq32f>::size(order, &sz, &in, &wk), es = 4;
      break;
    case Elem64f:
      if (!(fft = fftChosen<Wyq64f>(alg, m, S, Lg))) return StatusOk;
      st = Cc<Wyq64f>::size(order, &sz, &in, &wk), es = 8;
      break;
    case Elem32fc:
      if (!(fft = fftChosen<Wyq32fc>(alg, m, S, Lg))) return StatusOk;
      st = Cc<Wyq32fc>::size(order, &sz, &in, &wk), es = 8;
      break;
    case Elem64fc:
      if (!(fft = fftChosen<Wyq64fc>(alg, m, S, Lg))) return StatusOk;
      st = Cc<Wyq64fc>::size(order, &sz, &in, &wk), es = 16;
      break;
    default:
      return ErrDataType;
  }
  if (st != StatusOk) return st;
  // Same pieces in the same order as fftPath lays them out, plus 64 for aligning the start. A and
  // B for Wyq32f at N = 512 take 2 * 512 * 4 = 4096 bytes.
  const int64_t bytes = r64(sz) + r64(in) + r64(wk) + r64(2 * (int64_t{1} << order) * es) + 64;
  // The sum is formed in 64 bits so that this test works; on failure *size remains 0.
  if (bytes > INT32_MAX) return ErrSize;
  *size = static_cast<int32_t>(bytes);
  return StatusOk;
}

}  // namespace
}  // namespace conv
WYQ_NS_END

using namespace wyq::WYQ_CODE::conv;

// Generates one exported C function per element type; the pointer type T selects the crossCorr
// instantiation.
#define WYQ_CROSSCORR(t, T)                                                                                      \
  extern "C" StatusCode WYQ_FN(wyqsCrossCorrNorm_##t)(const T* pSrc1, int32_t src1Len, const T* pSrc2,          \
                                                      int32_t src2Len, T* pDst, int32_t dstLen, int32_t lowLag, \
                                                      AlgType algType, Wyq8u* pBuffer) {                        \
    return crossCorr(pSrc1, src1Len, pSrc2, src2Len, pDst, dstLen, lowLag, algType, pBuffer);                   \
  }                                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqsCrossCorrNorm_##t);
WYQ_CROSSCORR(32f, Wyq32f)
WYQ_CROSSCORR(32fc, Wyq32fc)
WYQ_CROSSCORR(64f, Wyq64f)
WYQ_CROSSCORR(64fc, Wyq64fc)
#undef WYQ_CROSSCORR

extern "C" StatusCode WYQ_FN(wyqsCrossCorrNormGetBufferSize)(int32_t src1Len, int32_t src2Len, int32_t dstLen,
                                                             int32_t lowLag, ElemType dataType, AlgType algType,
                                                             int32_t* pBufferSize) {
  return bufferSize(src1Len, src2Len, dstLen, lowLag, dataType, algType, pBufferSize);
}
WYQ_CHECK_SIGNATURE(wyqsCrossCorrNormGetBufferSize);
