// The exported FFT transforms: argument checks (spec, tag, data, work, in this order; nothing is written
// on failure), the plan by order, the scaling, and the real-spectrum layouts.
//
// Plan: orders 0..5 the short kernels, which scale as they go; complex double 6..16 and float 6..17 the
// radix-4 kernel with the bit reversal in its first stage (at double orders 15 and 16 it gives the bits
// of a separate reversal followed by the kernel in place, and saves a pass over the array). After a radix-4 kernel the result is multiplied by the
// spec's scale when the direction's flag is set. A real transform of order n runs the complex transform
// of order n - 1 on the samples taken in pairs plus the recombination pass; up to the short real range
// (double 5, float 4) the short real kernels run instead. Above the radix-4 range (double 16, float 17)
// the large blocked transform runs and scales by itself.
#include <string.h>

#include "signal/arith/mul.h"
#include "signal/transform/fft/fft.h"

WYQ_NS_BEGIN
namespace fft {

namespace {

inline void scaleBy(float s, float* p, int64_t n) { ownsMulC_32f_I(s, p, static_cast<int32_t>(n)); }
inline void scaleBy(double s, double* p, int64_t n) { ownsMulC_64f_I(s, p, static_cast<int32_t>(n)); }

// A short kernel: the scaled twin with the spec's factor when the direction's flag is set.
template <class T, class Plain, class Scaled, class... A>
inline void runShort(const FftHeader<T>* h, bool scaled, Plain plain, Scaled withScale, A... a) {
  if (scaled) withScale(a..., h->scale);
  else plain(a...);
}

template <class T>
inline const FftHeader<T>* headerOf(const void* spec) {
  return static_cast<const FftHeader<T>*>(spec);
}

// Checks of every transform after its data pointers were found non-null (dataOk); work is replaced by
// its 64-aligned address, or null when the spec needs none.
template <class T>
inline StatusCode check(const void* spec, int32_t tag, bool dataOk, Wyq8u*& work) {
  if (!spec) return ErrNullPointer;
  const FftHeader<T>* h = headerOf<T>(spec);
  if (h->tag != tag) return ErrSpecMismatch;
  if (!dataOk) return ErrNullPointer;
  if (h->workSize > 0 && !work) return ErrNullPointer;
  work = h->workSize > 0 ? alignUp64(work) : nullptr;
  return StatusOk;
}

// The interleaved complex transform of order o (o >= 6) from src to dst, unscaled.
template <class T, bool Inv>
void complexRadix4(const FftHeader<T>* h, int o, const T* src, T* dst, T* w) {
  radix4Norm<T, Inv>(src, dst, int32_t{1} << o, h->twdTab, h->bitRevTab, w);
}

template <class T, bool Inv>
StatusCode cToC(const T* src, T* dst, const void* spec, int32_t tag, Wyq8u* work) {
  const StatusCode st = check<T>(spec, tag, src && dst, work);
  if (st != StatusOk) return st;
  const FftHeader<T>* h = headerOf<T>(spec);
  const int o = h->order;
  const bool scaled = Inv ? h->scaleInv : h->scaleFwd;
  const ShortTables<T>& k = shortTables<T>();
  if (o <= kShortMaxOrder) {
    runShort(h, scaled, k.c[Inv][o], k.cScale[Inv][o], src, dst);
    return StatusOk;
  }
  if (o > kRadix4MaxOrder<T>) {
    fftLarge<T, Inv>(h, src, dst, o, reinterpret_cast<T*>(work));
    return StatusOk;
  }
  complexRadix4<T, Inv>(h, o, src, dst, reinterpret_cast<T*>(work));
  if (scaled) scaleBy(h->scale, dst, int64_t{2} << o);
  return StatusOk;
}

template <class T, bool Inv>
StatusCode cToCSplit(const T* sr, const T* si, T* dr, T* di, const void* spec, int32_t tag, Wyq8u* work) {
  const StatusCode st = check<T>(spec, tag, sr && si && dr && di, work);
  if (st != StatusOk) return st;
  const FftHeader<T>* h = headerOf<T>(spec);
  const int o = h->order;
  const bool scaled = Inv ? h->scaleInv : h->scaleFwd;
  const ShortTables<T>& k = shortTables<T>();
  if (o <= kShortMaxOrder) {
    runShort(h, scaled, k.split[Inv][o], k.splitScale[Inv][o], sr, si, dr, di);
    return StatusOk;
  }
  T* w = reinterpret_cast<T*>(work);
  if (o > kRadix4MaxOrder<T>) {
    fftLargeSplit<T, Inv>(h, sr, si, dr, di, o, w);
    return StatusOk;
  }
  const int32_t n = int32_t{1} << o;
  // All of both planes is read into work before any output is written, so either plane may be in place.
  radix4NormSplit<T, Inv>(sr, si, dr, di, n, h->twdTab, h->bitRevTab, w);
  if (scaled) {
    scaleBy(h->scale, dr, n);
    scaleBy(h->scale, di, n);
  }
  return StatusOk;
}

enum class Layout { Pack, Perm, Ccs };

// The half-length complex transform of a real transform of order o: src to dst (2^o values), scaled.
template <class T, bool Inv>
void halfComplex(const FftHeader<T>* h, int o, const T* src, T* dst, T* w, bool scaled) {
  const int ho = o - 1;
  if (ho <= kShortMaxOrder) {
    const ShortTables<T>& k = shortTables<T>();
    runShort(h, scaled, k.c[Inv][ho], k.cScale[Inv][ho], src, dst);
    return;
  }
  if (ho > kRadix4MaxOrder<T>) {
    fftLarge<T, Inv>(h, src, dst, ho, w);
    return;
  }
  complexRadix4<T, Inv>(h, ho, src, dst, w);
  if (scaled) scaleBy(h->scale, dst, int64_t{1} << o);
}

template <class T, Layout Lay>
StatusCode realFwd(const T* src, T* dst, const void* spec, int32_t tag, Wyq8u* work) {
  const StatusCode st = check<T>(spec, tag, src && dst, work);
  if (st != StatusOk) return st;
  const FftHeader<T>* h = headerOf<T>(spec);
  const int o = h->order;
  const int64_t n = int64_t{1} << o;
  const bool scaled = h->scaleFwd;
  // Pack: the recombination writes the pairs one place down and R(N/2) goes last, which saves a pass
  // over the spectrum; only the short kernels' results are moved.
  constexpr bool packed = Lay == Layout::Pack;
  const bool isShort = o <= kRealShortMaxOrder<T>;
  if (isShort) {
    const ShortTables<T>& k = shortTables<T>();
    runShort(h, scaled, k.real[0][o], k.realScale[0][o], src, dst);
  } else {
    halfComplex<T, false>(h, o, src, dst, reinterpret_cast<T*>(work), scaled);
    const T a = dst[0], b = dst[1];
    dst[0] = a + b;
    if (!packed) dst[1] = a - b;
    realRecombine(dst, packed, static_cast<int32_t>(n / 2), h->realRecTab);
    if (packed) dst[n - 1] = a - b;
  }
  if constexpr (packed) {
    if (isShort && n >= 4) {
      const T t = dst[1];
      memmove(dst + 1, dst + 2, static_cast<size_t>(n - 2) * sizeof(T));
      dst[n - 1] = t;
    }
  } else if constexpr (Lay == Layout::Ccs) {
    if (n >= 2) {
      dst[n] = dst[1];
      dst[n + 1] = 0;
    }
    dst[1] = 0;
  }
  return StatusOk;
}

template <class T, Layout Lay>
StatusCode realInv(const T* src, T* dst, const void* spec, int32_t tag, Wyq8u* work) {
  const StatusCode st = check<T>(spec, tag, src && dst, work);
  if (st != StatusOk) return st;
  const FftHeader<T>* h = headerOf<T>(spec);
  const int o = h->order;
  const int64_t n = int64_t{1} << o;
  const bool scaled = h->scaleInv;
  // R0 and R(N/2) from their places, read before anything is written.
  const T r0 = src[0];
  const T rh = n == 1 ? 0 : Lay == Layout::Perm ? src[1] : Lay == Layout::Pack ? src[n - 1] : src[n];
  // Only the short kernels, which read dst, need the pairs there: Pack's move up one place (top down, so
  // that src may be dst), CCS's are copied. The recombination reads them from src in either layout.
  const bool isShort = o <= kRealShortMaxOrder<T>;
  if (isShort && n >= 4) {
    if constexpr (Lay == Layout::Pack) memmove(dst + 2, src + 1, static_cast<size_t>(n - 2) * sizeof(T));
    else if constexpr (Lay == Layout::Ccs) {
      if (src != dst) memcpy(dst + 2, src + 2, static_cast<size_t>(n - 2) * sizeof(T));
    }
  }
  if (isShort) {
    const ShortTables<T>& k = shortTables<T>();
    const T* from = src;
    if constexpr (Lay != Layout::Perm) {
      dst[0] = r0;
      if (n >= 2) dst[1] = rh;
      from = dst;
    }
    runShort(h, scaled, k.real[1][o], k.realScale[1][o], from, dst);
    return StatusOk;
  }
  // In place, Pack's src[1] is a pair's value: dst[0] and dst[1] are written after the recombination.
  ccsRecombine(src, Lay == Layout::Pack, dst, static_cast<int32_t>(n / 2), h->ccsRecTab);
  dst[0] = r0 + rh;
  dst[1] = r0 - rh;
  halfComplex<T, true>(h, o, dst, dst, reinterpret_cast<T*>(work), scaled);
  return StatusOk;
}

}  // namespace
}  // namespace fft
WYQ_NS_END

using namespace wyq::WYQ_CODE;

#define WYQ_FFT_C(D, Inv, t, T)                                                                                   \
  extern "C" StatusCode WYQ_FN(wyqsFFT##D##_CToC_##t##c)(const T##c* src, T##c* dst, const FFTSpec_C_##t##c* spec, \
                                                         Wyq8u* work) {                                           \
    return fft::cToC<T, Inv>(reinterpret_cast<const T*>(src), reinterpret_cast<T*>(dst), spec,                    \
                             fft::kTagC_##t##c, work);                                                            \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqsFFT##D##_CToC_##t##c);                                                                  \
  extern "C" StatusCode WYQ_FN(wyqsFFT##D##_CToC_##t##c_I)(T##c* srcDst, const FFTSpec_C_##t##c* spec,            \
                                                           Wyq8u* work) {                                         \
    return fft::cToC<T, Inv>(reinterpret_cast<const T*>(srcDst), reinterpret_cast<T*>(srcDst), spec,              \
                             fft::kTagC_##t##c, work);                                                            \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqsFFT##D##_CToC_##t##c_I);                                                                \
  extern "C" StatusCode WYQ_FN(wyqsFFT##D##_CToC_##t)(const T* srcRe, const T* srcIm, T* dstRe, T* dstIm,         \
                                                      const FFTSpec_C_##t* spec, Wyq8u* work) {                   \
    return fft::cToCSplit<T, Inv>(srcRe, srcIm, dstRe, dstIm, spec, fft::kTagC_##t, work);                        \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqsFFT##D##_CToC_##t);                                                                     \
  extern "C" StatusCode WYQ_FN(wyqsFFT##D##_CToC_##t##_I)(T* srcDstRe, T* srcDstIm, const FFTSpec_C_##t* spec,    \
                                                          Wyq8u* work) {                                          \
    return fft::cToCSplit<T, Inv>(srcDstRe, srcDstIm, srcDstRe, srcDstIm, spec, fft::kTagC_##t, work);            \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqsFFT##D##_CToC_##t##_I);

WYQ_FFT_C(Fwd, false, 32f, Wyq32f)
WYQ_FFT_C(Inv, true, 32f, Wyq32f)
WYQ_FFT_C(Fwd, false, 64f, Wyq64f)
WYQ_FFT_C(Inv, true, 64f, Wyq64f)
#undef WYQ_FFT_C

#define WYQ_FFT_R(name, fn, Lay, t, T)                                                                          \
  extern "C" StatusCode WYQ_FN(wyqsFFT##name##_##t)(const T* src, T* dst, const FFTSpec_R_##t* spec,           \
                                                    Wyq8u* work) {                                             \
    return fft::fn<T, fft::Layout::Lay>(src, dst, spec, fft::kTagR_##t, work);                                 \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqsFFT##name##_##t);                                                                    \
  extern "C" StatusCode WYQ_FN(wyqsFFT##name##_##t##_I)(T* srcDst, const FFTSpec_R_##t* spec, Wyq8u* work) {   \
    return fft::fn<T, fft::Layout::Lay>(srcDst, srcDst, spec, fft::kTagR_##t, work);                           \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqsFFT##name##_##t##_I);
#define WYQ_FFT_RS(t, T)                            \
  WYQ_FFT_R(Fwd_RToPack, realFwd, Pack, t, T)       \
  WYQ_FFT_R(Fwd_RToPerm, realFwd, Perm, t, T)       \
  WYQ_FFT_R(Fwd_RToCCS, realFwd, Ccs, t, T)         \
  WYQ_FFT_R(Inv_PackToR, realInv, Pack, t, T)       \
  WYQ_FFT_R(Inv_PermToR, realInv, Perm, t, T)       \
  WYQ_FFT_R(Inv_CCSToR, realInv, Ccs, t, T)
WYQ_FFT_RS(32f, Wyq32f)
WYQ_FFT_RS(64f, Wyq64f)
#undef WYQ_FFT_RS
#undef WYQ_FFT_R
