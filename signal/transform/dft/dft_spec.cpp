// DFT size queries and initialisation: the path by length, the factor list, and the tables in the spec.
//
// Sizes are summed in 64 bits; a length whose spec, init or work bytes (with the 64 bytes of slack) do not
// fit in 31 bits is refused with ErrSize by the query and by Init alike (the longest chirp-z lengths of
// either precision reach about 2^31 in all).
#include <string.h>

#include "signal/math/scalar_math.h"
#include "signal/transform/dft/dft.h"

// Sizes and builds the spec for DFTs of any accepted length, real or complex, in float or double.
// The caller first asks dftGetSize for the spec, init and work byte counts, allocates them, then
// calls dftInit, which writes a header and its tables into the spec memory. Both take the same
// cases in the same order: up to 16, powers of two through an FFT, prime factors, a direct table,
// then a convolution. What sums adds for a case has to cover what dftInit places for it, so the
// two must change together.
WYQ_DECLARE_ENTRY(wyqsFFTGetSize_C_32fc)
WYQ_DECLARE_ENTRY(wyqsFFTGetSize_R_32f)
WYQ_DECLARE_ENTRY(wyqsFFTGetSize_C_64fc)
WYQ_DECLARE_ENTRY(wyqsFFTGetSize_R_64f)
WYQ_DECLARE_ENTRY(wyqsFFTInit_C_32fc)
WYQ_DECLARE_ENTRY(wyqsFFTInit_C_32f)
WYQ_DECLARE_ENTRY(wyqsFFTInit_R_32f)
WYQ_DECLARE_ENTRY(wyqsFFTInit_C_64fc)
WYQ_DECLARE_ENTRY(wyqsFFTInit_C_64f)
WYQ_DECLARE_ENTRY(wyqsFFTInit_R_64f)

WYQ_NS_BEGIN
namespace dft {

namespace {

// Just one flag may be set: a combination such as 1 | 2 = 3 is refused.
inline bool flagOk(int32_t flag) { return flag == 1 || flag == 2 || flag == 4 || flag == 8; }
// Clearing the lowest set bit leaves 0 when there is only one: 32 & 31 = 0, but 24 & 23 = 16. Zero
// would pass too, but both callers have already dealt with n <= 16.
inline bool pow2(int32_t n) { return (n & (n - 1)) == 0; }
// Smallest o with 2^o >= n, exact for the powers of two passed here (32 gives 5). The largest such
// int32_t is 2^30, so the shift stays below the sign bit.
inline int log2of(int32_t n) {
  int o = 0;
  while ((int32_t{1} << o) < n) ++o;
  return o;
}

// The inner FFT of a kind: tag selects it (split kinds share the interleaved sizes).
template <class T>
StatusCode fftSize(int32_t tag, int order, int32_t flag, int32_t hint, int32_t* s, int32_t* i, int32_t* w) {
  if (sizeof(T) == 8)
    return tag == TagDFT_R_64f ? WYQ_FN(wyqsFFTGetSize_R_64f)(order, flag, hint, s, i, w)
                               : WYQ_FN(wyqsFFTGetSize_C_64fc)(order, flag, hint, s, i, w);
  return tag == TagDFT_R_32f ? WYQ_FN(wyqsFFTGetSize_R_32f)(order, flag, hint, s, i, w)
                             : WYQ_FN(wyqsFFTGetSize_C_32fc)(order, flag, hint, s, i, w);
}

// Turns the run-time tag into the typed FFT init. The outputs spec and work are written only on
// success.
template <class T>
StatusCode fftInit(int32_t tag, int order, int32_t flag, int32_t hint, Wyq8u* mem, Wyq8u* initBuf,
                   const void** spec, int32_t* work) {
#define WYQ_DFT_FFT_INIT(K)                                                                   \
  case TagDFT_##K: {                                                                          \
    FFTSpec_##K* p = nullptr;                                                                 \
    const StatusCode st = WYQ_FN(wyqsFFTInit_##K)(&p, order, flag, hint, mem, initBuf);      \
    if (st != StatusOk) return st;                                                            \
    *spec = p;                                                                                \
    ownsFFTGetBufSize_##K(p, work);                                                           \
    return StatusOk;                                                                          \
  }
  switch (tag) {
    WYQ_DFT_FFT_INIT(C_32fc)
    WYQ_DFT_FFT_INIT(C_32f)
    WYQ_DFT_FFT_INIT(R_32f)
    WYQ_DFT_FFT_INIT(C_64fc)
    WYQ_DFT_FFT_INIT(C_64f)
    WYQ_DFT_FFT_INIT(R_64f)
    default: return ErrSpecMismatch;
  }
#undef WYQ_DFT_FFT_INIT
}

constexpr int64_t kFit = 0x7fffffff;

// The size query's sums before the slack; o[0..2] hold what was summed so far on every exit.
template <class T>
StatusCode sums(bool real, int32_t tag, int32_t N, int32_t flag, int32_t hint, int64_t* o) {
  using Lim = Limits<T>;
  // Bytes of one complex value: 8 for float, 16 for double.
  constexpr int64_t e = 2 * sizeof(T);
  // Set ahead of the first check because dftGetSize reads all three sums even when an error comes
  // back.
  o[0] = 576, o[1] = 0, o[2] = 0;
  if (!flagOk(flag)) return ErrFftFlag;
  if (N <= 16) return StatusOk;
  if (pow2(N)) {
    int32_t s, i, w;
    const StatusCode st = fftSize<T>(tag, log2of(N), flag, hint, &s, &i, &w);
    if (st != StatusOk) return st;
    o[0] += r64(s), o[1] += r64(i), o[2] += r64(w);
    return StatusOk;
  }
  // Powers of two have returned by now, so this limit does not apply to them.
  if (N > Lim::maxLen) return ErrSize;
  // Init memory for the base table that dftInit builds first and derives the other tables from.
  o[1] += r64(e * N);
  int32_t n = N;
  const bool evenReal = real && N % 2 == 0;
  // An even real length runs as a complex transform of half the length plus a recombination table
  // for each direction: N = 100 leaves n = 50, and N = 24 leaves 12, which needs nothing further.
  if (evenReal) {
    o[0] += 2 * recTableBytes<T>(N);
    n = N / 2;
    if (n <= 16) return StatusOk;
  }
  DftStage st[kMaxStages];
  memset(st, 0, sizeof(st));
  int32_t last;
  // The stages found here serve only to add up sizes; dftInit factorises again into the header.
  if (factorise<T>(n, st, &last)) {
    int64_t s, w;
    primeFactSizes<T>(st, last, n, &s, &w);
    o[0] += r64(s), o[2] += r64(w);
    return StatusOk;
  }
  if (n <= Lim::maxDirect) {
    // An odd real length needs one real value per sample in the work buffer, the other kinds a
    // complex one.
    const int64_t ed = real && !evenReal ? sizeof(T) : e;
    o[0] += dirTableBytes<T>(n);
    o[2] += r64(n * ed);
    return StatusOk;
  }
  if (!evenReal && N > Lim::maxChirp) return ErrSize;
  int64_t s, i, w, hw;
  const StatusCode cs = convSizes<T>(n, n, &s, &i, &w, &hw);
  if (cs != StatusOk) return cs;
  o[0] += r64(s), o[1] += r64(i), o[2] = r64(w);
  return StatusOk;
}

}  // namespace

template <class T>
StatusCode dftGetSize(bool real, int32_t len, int32_t flag, int32_t hint, int32_t* specSize, int32_t* initSize,
                      int32_t* workSize) {
  if (!specSize || !initSize || !workSize) return ErrNullPointer;
  if (len < 1) return ErrSize;
  const int32_t tag = sizeof(T) == 8 ? (real ? TagDFT_R_64f : TagDFT_C_64fc) : (real ? TagDFT_R_32f : TagDFT_C_32fc);
  int64_t o[3];
  StatusCode st = sums<T>(real, tag, len, flag, hint, o);
  // Slack for aligning the caller's pointer to 64 bytes. A sum of 0 stays 0, which tells the
  // caller that no such buffer is needed.
  for (int64_t& v : o)
    if (v > 0) v += 64;
  if (o[0] > kFit || o[1] > kFit || o[2] > kFit) {
    *specSize = *initSize = *workSize = 0;
    return ErrSize;
  }
  *specSize = static_cast<int32_t>(o[0]);
  *initSize = static_cast<int32_t>(o[1]);
  *workSize = static_cast<int32_t>(o[2]);
  // May be an error with the sizes filled in: a bad flag gives 576 + 64 = 640 spec bytes, 0 and 0.
  return st;
}

template <class T>
StatusCode dftInit(bool real, int32_t tag, int32_t len, int32_t flag, int32_t hint, Wyq8u* specMem,
                   Wyq8u* initBuf) {
  using Lim = Limits<T>;
  // initBuf is not checked yet, since lengths up to 16 never use it.
  if (!specMem) return ErrNullPointer;
  if (len < 1) return ErrSize;
  DftSpec<T>* h = reinterpret_cast<DftSpec<T>*>(alignUp64(specMem));
  Wyq8u* cursor = reinterpret_cast<Wyq8u*>(h) + kHeaderBytes<T>;
  // Later steps set only the fields of their own path, so the flags and offsets of the other paths
  // must read as 0.
  memset(static_cast<void*>(h), 0, kHeaderBytes<T>);
  h->tag = tag, h->len = len, h->hint = hint;
  const int32_t N = len;
  switch (flag) {
    case FftNoScale: break;
    case FftScaleFwd: h->scaleFwd = 1; break;
    case FftScaleInv: h->scaleInv = 1; break;
    case FftScaleSqrt: h->scaleFwd = h->scaleInv = 1; break;
    default: return ErrFftFlag;
  }
  // The one-way scales are 1 / N, divided in the precision of T; the square-root form applies 1 /
  // sqrt(N) both ways, 0.1 each for N = 100. Without scaling the field stays 0.
  if (flag == FftScaleFwd || flag == FftScaleInv)
    h->scale = sizeof(T) == 8 ? static_cast<T>(1.0 / N) : static_cast<T>(1.0f / static_cast<float>(N));
  else if (flag == FftScaleSqrt)
    h->scale = static_cast<T>(1.0 / wyqsSqrtOne(static_cast<double>(N)));
  if (N <= 16) return StatusOk;
  if (pow2(N)) {
    h->useFft = 1;
    Wyq8u* mem = alignUp64(cursor);
    h->fftSpec = h->offsetOf(mem);
    const void* fs = nullptr;
    int32_t w = 0;
    const StatusCode st = fftInit<T>(tag, log2of(N), flag, hint, mem, initBuf, &fs, &w);
    if (st != StatusOk) return st;
    // Replaces the provisional offset with that of the spec pointer the FFT init returned, which
    // need not equal mem.
    h->fftSpec = h->offsetOf(fs);
    h->workSize = w;
    return StatusOk;
  }
  if (N > Lim::maxLen) return ErrSize;
  {
    // The sizes of this length must fit the query's 31-bit outputs.
    int64_t o[3];
    const int32_t qtag = sizeof(T) == 8 ? (real ? TagDFT_R_64f : TagDFT_C_64fc) : (real ? TagDFT_R_32f : TagDFT_C_32fc);
    const StatusCode st = sums<T>(real, qtag, N, flag, hint, o);
    // Here 64 is added to zero sums too, which cannot push them past the limit, so the outcome
    // matches the query's.
    if (st == StatusOk && (o[0] + 64 > kFit || o[1] + 64 > kFit || o[2] + 64 > kFit)) return ErrSize;
  }
  if (!initBuf) return ErrNullPointer;
  Cplx<T>* base = reinterpret_cast<Cplx<T>*>(alignUp64(initBuf));
  // The base table covers the full length N even when n is halved below; initCursor marks the init
  // memory left after it for the convolution.
  Wyq8u* initCursor = reinterpret_cast<Wyq8u*>(initBaseTable<T>(N, base));
  int32_t n = N;
  const bool evenReal = real && N % 2 == 0;
  if (evenReal) {
    cursor = alignUp64(cursor);
    h->fwdRecTable = h->offsetOf(cursor);
    cursor = initRecTable<T>(false, N, base, cursor);
    cursor = alignUp64(cursor);
    h->invRecTable = h->offsetOf(cursor);
    cursor = initRecTable<T>(true, N, base, cursor);
    n = N / 2;
    if (n <= 16) return StatusOk;
  }
  // The stages go straight into the header. N is passed along with n because base was built for N.
  if (factorise<T>(n, h->stages, &h->lastStage)) {
    h->primeFact = 1;
    if (real && !evenReal) h->realOdd = 1;
    initPrimeFact<T>(h, n, base, N, &cursor);
    return StatusOk;
  }
  if (n <= Lim::maxDirect) {
    cursor = alignUp64(cursor);
    h->dirTable = h->offsetOf(cursor);
    initDirTable<T>(n, base, N, cursor);
    const int32_t ed = real && !evenReal ? sizeof(T) : 2 * sizeof(T);
    // Cannot overflow: the check above has already bounded this sum, slack included.
    h->workSize = n * ed + 64;
    return StatusOk;
  }
  if (!evenReal && N > Lim::maxChirp) return ErrSize;
  // The fourth argument equals N in both cases, as n is halved only for even real lengths.
  return initConv<T>(h, n, base, evenReal ? N : n, alignUp64(cursor), alignUp64(initCursor));
}

// The template bodies live in this source, so other sources can link only to these instantiations.
template StatusCode dftGetSize<float>(bool, int32_t, int32_t, int32_t, int32_t*, int32_t*, int32_t*);
template StatusCode dftGetSize<double>(bool, int32_t, int32_t, int32_t, int32_t*, int32_t*, int32_t*);
template StatusCode dftInit<float>(bool, int32_t, int32_t, int32_t, int32_t, Wyq8u*, Wyq8u*);
template StatusCode dftInit<double>(bool, int32_t, int32_t, int32_t, int32_t, Wyq8u*, Wyq8u*);

}  // namespace dft

// Generates the exported pair for one kind. The query drops the exact tag, so split and
// interleaved kinds report equal sizes, while init records it in the spec.
#define WYQ_DFT_SPEC(K, T, REAL)                                                                           \
  extern "C" StatusCode WYQ_FN(wyqsDFTGetSize_##K)(int32_t len, int32_t flag, AlgHint hint, int32_t* specSize, \
                                                   int32_t* initSize, int32_t* workSize) {                  \
    return dft::dftGetSize<T>(REAL, len, flag, hint, specSize, initSize, workSize);                         \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(wyqsDFTGetSize_##K);                                                                   \
  extern "C" StatusCode WYQ_FN(wyqsDFTInit_##K)(int32_t len, int32_t flag, AlgHint hint, Wyq8u* specMem,    \
                                                Wyq8u* initBuf) {                                            \
    return dft::dftInit<T>(REAL, TagDFT_##K, len, flag, hint, specMem, initBuf);                            \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(wyqsDFTInit_##K);
WYQ_DFT_SPEC(C_32fc, float, false)
WYQ_DFT_SPEC(C_32f, float, false)
WYQ_DFT_SPEC(R_32f, float, true)
WYQ_DFT_SPEC(C_64fc, double, false)
WYQ_DFT_SPEC(C_64f, double, false)
WYQ_DFT_SPEC(R_64f, double, true)
#undef WYQ_DFT_SPEC

WYQ_NS_END
