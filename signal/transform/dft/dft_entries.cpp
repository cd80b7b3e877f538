// The exported DFT transforms: checks (spec, tag, data, work, in this order; nothing is written on a
// failure), the path the spec chose, the scaling, and the real layouts.
//
// Real transforms work in Perm: odd N through the real forms of the paths; even N as N/2 complex values
// z[m] = x[2m] + i x[2m+1], the half-length complex path and the recombination (inverse: recombination
// first, then the half-length inverse in place on dst). Pack and CCS are moved into or out of Perm in dst.
#include "signal/arith/mul.h"
#include "signal/transform/dft/dft_access.h"

// Every exported DFT ends in one of four templates, which share the same argument checks and then
// choose a path by length. Lengths up to 16 go to fixed kernels, a spec marked for the FFT goes to
// the FFT entries declared here, and the rest go to the prime-factor, convolution or direct path.
// Paths run through generalPath give unscaled results, so the caller scales once afterwards, while
// the scaled kernels take the factor themselves. The real transforms add layout moves around this,
// after the transform when going forward and before it when going back. The macros at the end bind
// each exported name to a template, a direction, a spec tag and a layout.
WYQ_DECLARE_ENTRY(wyqsFFTFwd_CToC_32fc)
WYQ_DECLARE_ENTRY(wyqsFFTInv_CToC_32fc)
WYQ_DECLARE_ENTRY(wyqsFFTFwd_CToC_64fc)
WYQ_DECLARE_ENTRY(wyqsFFTInv_CToC_64fc)
WYQ_DECLARE_ENTRY(wyqsFFTFwd_CToC_32f)
WYQ_DECLARE_ENTRY(wyqsFFTInv_CToC_32f)
WYQ_DECLARE_ENTRY(wyqsFFTFwd_CToC_64f)
WYQ_DECLARE_ENTRY(wyqsFFTInv_CToC_64f)
WYQ_DECLARE_ENTRY(wyqsFFTFwd_RToPerm_32f)
WYQ_DECLARE_ENTRY(wyqsFFTFwd_RToPerm_64f)
WYQ_DECLARE_ENTRY(wyqsFFTInv_PermToR_32f)
WYQ_DECLARE_ENTRY(wyqsFFTInv_PermToR_64f)
WYQ_DECLARE_ENTRY(wyqsFFTInv_CCSToR_32f)
WYQ_DECLARE_ENTRY(wyqsFFTInv_CCSToR_64f)

WYQ_NS_BEGIN
namespace dft {

namespace {

// n counts real values, not complex ones, and is narrowed to int32 for the arithmetic call, so an
// interleaved array of N complex values is passed as 2N.
inline void scaleBy(float s, float* p, int64_t n) { ownsMulC_32f_I(s, p, static_cast<int32_t>(n)); }
inline void scaleBy(double s, double* p, int64_t n) { ownsMulC_64f_I(s, p, static_cast<int32_t>(n)); }

// FFT entries by precision.
template <class T>
struct Fft;
// Lets the templates reach the FFT entries by precision alone. Specs arrive as untyped pointers
// and are cast to the type each entry expects, so nothing here catches a wrong kind of spec. The
// reinterpret_casts also need Cplx to have the same layout as the interleaved public type.
template <>
struct Fft<double> {
  template <bool Inv>
  static StatusCode c(const void* fs, const Cplx<double>* s, Cplx<double>* d, Wyq8u* w) {
    auto* sp = static_cast<const FFTSpec_C_64fc*>(fs);
    auto* a = reinterpret_cast<const Wyq64fc*>(s);
    auto* b = reinterpret_cast<Wyq64fc*>(d);
    return Inv ? WYQ_FN(wyqsFFTInv_CToC_64fc)(a, b, sp, w) : WYQ_FN(wyqsFFTFwd_CToC_64fc)(a, b, sp, w);
  }
  template <bool Inv>
  static StatusCode split(const void* fs, const double* sr, const double* si, double* dr, double* di, Wyq8u* w) {
    // Split data uses another spec type than the interleaved form above, so the inner FFT spec
    // stored in a DFT spec has to match the data form of that DFT.
    auto* sp = static_cast<const FFTSpec_C_64f*>(fs);
    return Inv ? WYQ_FN(wyqsFFTInv_CToC_64f)(sr, si, dr, di, sp, w) : WYQ_FN(wyqsFFTFwd_CToC_64f)(sr, si, dr, di, sp, w);
  }
  static StatusCode rFwd(const void* fs, const double* s, double* d, Wyq8u* w) {
    return WYQ_FN(wyqsFFTFwd_RToPerm_64f)(s, d, static_cast<const FFTSpec_R_64f*>(fs), w);
  }
  static StatusCode rInvPerm(const void* fs, const double* s, double* d, Wyq8u* w) {
    return WYQ_FN(wyqsFFTInv_PermToR_64f)(s, d, static_cast<const FFTSpec_R_64f*>(fs), w);
  }
  static StatusCode rInvCcs(const void* fs, const double* s, double* d, Wyq8u* w) {
    return WYQ_FN(wyqsFFTInv_CCSToR_64f)(s, d, static_cast<const FFTSpec_R_64f*>(fs), w);
  }
};
template <>
struct Fft<float> {
  template <bool Inv>
  static StatusCode c(const void* fs, const Cplx<float>* s, Cplx<float>* d, Wyq8u* w) {
    auto* sp = static_cast<const FFTSpec_C_32fc*>(fs);
    auto* a = reinterpret_cast<const Wyq32fc*>(s);
    auto* b = reinterpret_cast<Wyq32fc*>(d);
    return Inv ? WYQ_FN(wyqsFFTInv_CToC_32fc)(a, b, sp, w) : WYQ_FN(wyqsFFTFwd_CToC_32fc)(a, b, sp, w);
  }
  template <bool Inv>
  static StatusCode split(const void* fs, const float* sr, const float* si, float* dr, float* di, Wyq8u* w) {
    auto* sp = static_cast<const FFTSpec_C_32f*>(fs);
    return Inv ? WYQ_FN(wyqsFFTInv_CToC_32f)(sr, si, dr, di, sp, w) : WYQ_FN(wyqsFFTFwd_CToC_32f)(sr, si, dr, di, sp, w);
  }
  static StatusCode rFwd(const void* fs, const float* s, float* d, Wyq8u* w) {
    return WYQ_FN(wyqsFFTFwd_RToPerm_32f)(s, d, static_cast<const FFTSpec_R_32f*>(fs), w);
  }
  static StatusCode rInvPerm(const void* fs, const float* s, float* d, Wyq8u* w) {
    return WYQ_FN(wyqsFFTInv_PermToR_32f)(s, d, static_cast<const FFTSpec_R_32f*>(fs), w);
  }
  static StatusCode rInvCcs(const void* fs, const float* s, float* d, Wyq8u* w) {
    return WYQ_FN(wyqsFFTInv_CCSToR_32f)(s, d, static_cast<const FFTSpec_R_32f*>(fs), w);
  }
};

// Checks shared by every transform; work becomes the aligned buffer, or null when the spec needs none.
template <class T>
StatusCode check(const void* spec, int32_t tag, bool dataOk, Wyq8u*& work, const DftSpec<T>*& h) {
  // The spec is read from its rounded-up position, the same rounding for every call. The null test
  // comes after it and relies on a null pointer staying null through alignUp64.
  h = reinterpret_cast<const DftSpec<T>*>(alignUp64(static_cast<const Wyq8u*>(spec)));
  if (!h) return ErrNullPointer;
  // The tag is compared before any other field is used, since the rest of the header has meaning
  // only for the right kind of spec. With both a wrong tag and a null src, the caller gets
  // ErrSpecMismatch.
  if (h->tag != tag) return ErrSpecMismatch;
  if (!dataOk) return ErrNullPointer;
  if (h->workSize > 0 && !work) return ErrNullPointer;
  // Rounding can move the start forward by up to 63 bytes, which the caller's buffer must cover on
  // top of what the paths use. With workSize 0 even a buffer that was passed in is dropped.
  work = h->workSize > 0 ? alignUp64(work) : nullptr;
  return StatusOk;
}

// The paths other than the small kernels and the inner FFT, on n (the plan length), unscaled.
template <class T, In I, Out O, bool Inv>
StatusCode generalPath(const DftSpec<T>* h, Src<T> s, Dst<T> d, int32_t n, Wyq8u* work) {
  // This flag wins over the length test below. The prime-factor calls receive no n and take their
  // length from the spec, so for an even real length the stages must describe N/2 points.
  if (h->primeFact) {
    if constexpr (I == In::kC) cPrimeFact<T, Inv>(h, s.a, d.a, work);
    else if constexpr (I == In::kSplit) crPrimeFact<T, Inv>(h, s.a, s.b, d.a, d.b, work);
    else if constexpr (I == In::kReal) rPrimeFactFwd<T>(h, s.a, d.a, work);
    else rPrimeFactInv<T>(h, s.a, d.a, work);
    return StatusOk;
  }
  // A length equal to maxDirect still goes to the direct sum. Of the branches here, only the
  // convolution hands back a status of its own.
  if (n > Limits<T>::maxDirect) return dftConv<T, I, O, Inv>(h, s, d, n, work);
  dftDirect<T, I, O, Inv>(s, d, n, h->template at<Wyq8u>(h->dirTable), work);
  return StatusOk;
}

// check fills in h and replaces work with the aligned pointer, so neither may be used before it
// has returned StatusOk.
template <class T, bool Inv>
StatusCode cToC(const Cplx<T>* src, Cplx<T>* dst, const void* spec, int32_t tag, Wyq8u* work) {
  const DftSpec<T>* h;
  const StatusCode st = check<T>(spec, tag, src && dst, work, h);
  if (st != StatusOk) return st;
  return complexTransform<T, Inv>(h, src, dst, work);
}

template <class T, bool Inv>
StatusCode cToCSplit(const T* sr, const T* si, T* dr, T* di, const void* spec, int32_t tag, Wyq8u* work) {
  const DftSpec<T>* h;
  StatusCode st = check<T>(spec, tag, sr && si && dr && di, work, h);
  if (st != StatusOk) return st;
  const int32_t N = h->len;
  const bool scaled = Inv ? h->scaleInv : h->scaleFwd;
  // The kernel tables are indexed by length minus one: N = 1 takes entry 0 and N = 16 the last
  // one, so N must be at least 1.
  if (N <= 16) {
    const SmallDftTables<T>& t = smallDftTables<T>();
    if (scaled) (Inv ? t.tbl_crDFTinv_small_scale : t.tbl_crDFTfwd_small_scale)[N - 1](sr, si, dr, di, h->scale);
    else (Inv ? t.tbl_crDFTinv_small : t.tbl_crDFTfwd_small)[N - 1](sr, si, dr, di);
    return StatusOk;
  }
  // Returns without applying h->scale, so any scaling on this path has to come from the inner FFT
  // spec.
  if (h->useFft) return Fft<T>::template split<Inv>(h->template at<void>(h->fftSpec), sr, si, dr, di, work);
  st = generalPath<T, In::kSplit, Out::kSplit, Inv>(h, Src<T>{sr, si}, Dst<T>{dr, di}, N, work);
  // Real and imaginary parts are separate arrays of N values, hence two calls where the
  // interleaved form makes one over 2N.
  if (st == StatusOk && scaled) scaleBy(h->scale, dr, N), scaleBy(h->scale, di, N);
  return st;
}

// For N = 4, Perm holds R0 R2 R1 I1, Pack holds R0 R1 I1 R2, and CCS holds R0 0 R1 I1 R2 0. For
// odd N, Perm and Pack are the same, and CCS only adds a zero after R0. CCS therefore takes N + 2
// values for even N and N + 1 for odd N, against N for the others.
enum class Layout { kPerm, kPack, kCcs };

// The half-length transform of an even real length over 2-point modules with a radix-5 stage 1 (double 60
// and 100 points, float 100; pfa::pairPlan): true where it ran (the same results as generalPath's).
template <class T, bool Inv>
inline bool pairHalf(const DftSpec<T>* h, const T* s, T* d, Wyq8u* work) {
#if WYQ_DFT_WIDE_TABLES || WYQ_DFT_QUAD_MODULES
  // On false the caller runs generalPath on the same s. The inverse passes dst as both s and d, so
  // pairPlan must decline before it changes d.
  return h->stages[1].factor == 5 && h->stages[2].factor == 2 && pfa::pairPlan(Inv, h, s, d, work);
#else
  (void)h, (void)s, (void)d, (void)work;
  return false;
#endif
}

// Each branch leaves Perm in dst, and the layout moves at the end depend on that. dst must have
// room for the CCS length when that layout is asked for.
template <class T>
StatusCode rFwd(const T* src, T* dst, const void* spec, int32_t tag, Wyq8u* work, Layout lay) {
  const DftSpec<T>* h;
  StatusCode st = check<T>(spec, tag, src && dst, work, h);
  if (st != StatusOk) return st;
  const int32_t N = h->len;
  const SmallDftTables<T>& t = smallDftTables<T>();
  if (N <= 16) {
    if (h->scaleFwd) t.tbl_rDFTfwd_small_scale[N - 1](src, dst, h->scale);
    else t.tbl_rDFTfwd_small[N - 1](src, dst);
  } else if (h->useFft) {
    // Does not return here, unlike the complex transforms, because the Perm result may still have
    // to be moved into Pack or CCS.
    st = Fft<T>::rFwd(h->template at<void>(h->fftSpec), src, dst, work);
  } else if (N % 2 == 1) {
    st = generalPath<T, In::kReal, Out::kPerm, false>(h, Src<T>{src, nullptr}, Dst<T>{dst, nullptr}, N, work);
    if (st == StatusOk && h->scaleFwd) scaleBy(h->scale, dst, N);
  } else {
    // N is above 16 here, so n is at least 9: N = 18 to 32 still use a kernel of 9 to 16 points,
    // and N = 34 is the first to need a longer path. The unscaled kernel is used because scaling
    // follows the recombination.
    const int32_t n = N / 2;
    if (n <= 16) t.tbl_cDFTfwd_small[n - 1](src, dst);
    else if (!pairHalf<T, false>(h, src, dst, work))
      st = generalPath<T, In::kC, Out::kC, false>(h, Src<T>{src, nullptr}, Dst<T>{dst, nullptr}, n, work);
    if (st == StatusOk) {
      // Turns the n complex values into the N-point spectrum in place, with R0 in dst[0] and the
      // real value at N/2 in dst[1].
      fwdRecombine<T>(dst, n, h->template at<T>(h->fwdRecTable));
      if (h->scaleFwd) scaleBy(h->scale, dst, N);
    }
  }
  if (lay == Layout::kCcs) {
    if (N % 2 == 0) {
      // dst[1] must be copied to the end before it is cleared.
      dst[N] = dst[1], dst[N + 1] = 0, dst[1] = 0;
    } else {
      // Values move up by one, so the loop runs from the top; going upwards would copy dst[1] over
      // everything after it.
      for (int32_t k = N; k >= 2; --k) dst[k] = dst[k - 1];
      dst[1] = 0;
    }
  } else if (lay == Layout::kPack && N % 2 == 0 && N > 2) {
    // Values move down by one, so the loop runs upwards, with the N/2 value held aside. For N = 6,
    // R0 R3 R1 I1 R2 I2 becomes R0 R1 I1 R2 I2 R3. N = 2 and odd N already match Pack.
    const T r = dst[1];
    for (int32_t k = 1; k <= N - 2; ++k) dst[k] = dst[k + 1];
    dst[N - 1] = r;
  }
  return st;
}

// Brings the input to Perm first, in dst where a move is needed, and then inverts. src is left
// unchanged unless it is also dst.
template <class T>
StatusCode rInv(const T* src, T* dst, const void* spec, int32_t tag, Wyq8u* work, Layout lay) {
  const DftSpec<T>* h;
  StatusCode st = check<T>(spec, tag, src && dst, work, h);
  if (st != StatusOk) return st;
  const int32_t N = h->len;
  const SmallDftTables<T>& t = smallDftTables<T>();
  // The FFT's CCS inverse and the even-length CCS inverse read src directly.
  const bool ccsDirect = lay == Layout::kCcs && N > 16 && (h->useFft || N % 2 == 0);
  // in points at the Perm data: src itself, or dst once a layout has been moved there. The direct
  // CCS branches use src instead, since no Perm copy is made for them.
  const T* in = src;
  if (lay == Layout::kPack) {
    if (N % 2 == 0) {
      // Saved first because dst may be src, and the first pass of the descending loop overwrites
      // position N - 1. For N = 4, R0 R1 I1 R2 becomes R0 R2 R1 I1.
      const T top = src[N - 1];
      dst[0] = src[0];
      for (int32_t k = N - 1; k >= 2; --k) dst[k] = src[k - 1];
      dst[1] = top;
    } else if (dst != src) {
      for (int32_t k = 0; k < N; ++k) dst[k] = src[k];
    }
    in = dst;
  } else if (lay == Layout::kCcs && !ccsDirect) {
    dst[0] = src[0];
    if (N % 2 == 0) {
      // Even lengths reach this branch only up to 16. The N/2 value moves from position N to 1;
      // the imaginary parts stored at 1 and N + 1 are ignored.
      const T rh = src[N];
      for (int32_t k = 2; k < N; ++k) dst[k] = src[k];
      dst[1] = rh;
    } else {
      // Skips the imaginary part of R0 at src[1]. Each step reads one place ahead of its write, so
      // an ascending loop works in place.
      for (int32_t k = 1; k < N; ++k) dst[k] = src[k + 1];
    }
    in = dst;
  }
  if (N <= 16) {
    // After a Pack or CCS move, in and dst are the same array, so these kernels must accept that.
    if (h->scaleInv) t.tbl_rDFTinv_small_scale[N - 1](in, dst, h->scale);
    else t.tbl_rDFTinv_small[N - 1](in, dst);
    return StatusOk;
  }
  if (h->useFft) {
    const void* fs = h->template at<void>(h->fftSpec);
    // CCS hands over src untouched, as the FFT has its own entry for that layout. Neither call is
    // followed by scaling here.
    return lay == Layout::kCcs ? Fft<T>::rInvCcs(fs, src, dst, work) : Fft<T>::rInvPerm(fs, in, dst, work);
  }
  if (N % 2 == 1) {
    st = generalPath<T, In::kPerm, Out::kRealPart, true>(h, Src<T>{in, nullptr}, Dst<T>{dst, nullptr}, N, work);
    if (st == StatusOk && h->scaleInv) scaleBy(h->scale, dst, N);
    return st;
  }
  const int32_t n = N / 2;
  const T* rt = h->template at<T>(h->invRecTable);
  if (lay == Layout::kCcs) {
    // Both values are read before the recombination because it may overwrite src when dst is the
    // same array. From bin 1 on, CCS and Perm keep a bin at the same place, 2k and 2k + 1, so one
    // recombination serves both. Only the first pair differs and is rebuilt: even samples summing
    // to 4 and odd ones to 6 give r0 = 10 and rh = -2, hence 8 and 12, twice the sums, as an
    // unscaled N-point inverse through N/2 points requires.
    const T r0 = src[0], rh = src[N];
    invRecombine<T>(src, dst, n, rt);
    dst[0] = r0 + rh, dst[1] = r0 - rh;
  } else {
    invRecombine<T>(in, dst, n, rt);
  }
  // From here on everything runs in place on dst, including the fixed kernels.
  if (n <= 16) t.tbl_cDFTinv_small[n - 1](dst, dst);
  else if (!pairHalf<T, true>(h, dst, dst, work))
    st = generalPath<T, In::kC, Out::kC, true>(h, Src<T>{dst, nullptr}, Dst<T>{dst, nullptr}, n, work);
  if (st != StatusOk) return st;
  if (h->scaleInv) scaleBy(h->scale, dst, N);
  return StatusOk;
}

}  // namespace

// Performs no checks: h must be the aligned spec and work the aligned buffer, as check leaves
// them.
template <class T, bool Inv>
StatusCode complexTransform(const DftSpec<T>* h, const Cplx<T>* src, Cplx<T>* dst, Wyq8u* work) {
  const int32_t N = h->len;
  const bool scaled = Inv ? h->scaleInv : h->scaleFwd;
  const T* s = reinterpret_cast<const T*>(src);
  T* d = reinterpret_cast<T*>(dst);
  if (N <= 16) {
    const SmallDftTables<T>& t = smallDftTables<T>();
    if (scaled) (Inv ? t.tbl_cDFTinv_small_scale : t.tbl_cDFTfwd_small_scale)[N - 1](s, d, h->scale);
    else (Inv ? t.tbl_cDFTinv_small : t.tbl_cDFTfwd_small)[N - 1](s, d);
    return StatusOk;
  }
  if (h->useFft) return Fft<T>::template c<Inv>(h->template at<void>(h->fftSpec), src, dst, work);
#if WYQ_DFT_WIDE_TABLES || WYQ_DFT_QUAD_MODULES
#if WYQ_DFT_WIDE_TABLES
  // (Only lengths past one block of the engine's walk can take it, and float lengths of an odd multiple of
  // 8: the others' calls cost 720 points 4 %.)
  bool done;
  // N % 16 == 8 picks odd multiples of 8: 24 passes, while 48 and 720 pass only if they exceed
  // walkLimit. primeFact is tested first, so modulesFirst runs only on specs with that plan.
  if constexpr (sizeof(T) == 4)
    done = h->primeFact && (N > Limits<T>::walkLimit || N % 16 == 8) && pfa::modulesFirst(Inv, h, s, d, work);
  else
    done = (N > Limits<T>::walkLimit && h->primeFact && pfa::modulesFirst(Inv, h, s, d, work)) ||
           (N % 2 == 1 && h->primeFact && pfa::oddTop3(Inv, h, s, d, work));
#else
  bool done = false;
  // (Only float lengths of a multiple of 8 can take them.)
  if constexpr (sizeof(T) == 4) done = h->primeFact && N % 8 == 0 && pfa::modulesFirst(Inv, h, s, d, work);
  else done = (N & 1) && pfa::oddTop3(Inv, h, s, d, work);
#endif
  // A true done means d already holds the whole unscaled result, so the scaling below applies to
  // both outcomes.
  const StatusCode st =
      done ? StatusOk : generalPath<T, In::kC, Out::kC, Inv>(h, Src<T>{s, nullptr}, Dst<T>{d, nullptr}, N, work);
#else
  const StatusCode st = generalPath<T, In::kC, Out::kC, Inv>(h, Src<T>{s, nullptr}, Dst<T>{d, nullptr}, N, work);
#endif
  if (st == StatusOk && scaled) scaleBy(h->scale, d, 2 * int64_t{N});
  return st;
}

// The template body is in this source file, so other sources can link only to the combinations
// instantiated here.
template StatusCode complexTransform<float, false>(const DftSpec<float>*, const Cplx<float>*, Cplx<float>*, Wyq8u*);
template StatusCode complexTransform<float, true>(const DftSpec<float>*, const Cplx<float>*, Cplx<float>*, Wyq8u*);
template StatusCode complexTransform<double, false>(const DftSpec<double>*, const Cplx<double>*, Cplx<double>*, Wyq8u*);
template StatusCode complexTransform<double, true>(const DftSpec<double>*, const Cplx<double>*, Cplx<double>*, Wyq8u*);

}  // namespace dft

// Each use emits an interleaved and a split entry. D forms the exported name and INV selects the
// direction, independently of each other, so the two must agree: Fwd goes with false and Inv with
// true.
#define WYQ_DFT_C(D, INV, t, T)                                                                             \
  extern "C" StatusCode WYQ_FN(wyqsDFT##D##_CToC_##t##c)(const T##c* src, T##c* dst,                        \
                                                         const DFTSpec_C_##t##c* spec, Wyq8u* work) {       \
    return dft::cToC<T, INV>(reinterpret_cast<const dft::Cplx<T>*>(src), reinterpret_cast<dft::Cplx<T>*>(dst), \
                             spec, TagDFT_C_##t##c, work);                                                   \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(wyqsDFT##D##_CToC_##t##c);                                                            \
  extern "C" StatusCode WYQ_FN(wyqsDFT##D##_CToC_##t)(const T* srcRe, const T* srcIm, T* dstRe, T* dstIm,  \
                                                      const DFTSpec_C_##t* spec, Wyq8u* work) {             \
    return dft::cToCSplit<T, INV>(srcRe, srcIm, dstRe, dstIm, spec, TagDFT_C_##t, work);                   \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(wyqsDFT##D##_CToC_##t);
WYQ_DFT_C(Fwd, false, 32f, Wyq32f)
WYQ_DFT_C(Inv, true, 32f, Wyq32f)
WYQ_DFT_C(Fwd, false, 64f, Wyq64f)
WYQ_DFT_C(Inv, true, 64f, Wyq64f)
#undef WYQ_DFT_C

#define WYQ_DFT_R(name, fn, lay, t, T)                                                                     \
  extern "C" StatusCode WYQ_FN(wyqsDFT##name##_##t)(const T* src, T* dst, const DFTSpec_R_##t* spec,      \
                                                    Wyq8u* work) {                                         \
    return dft::fn<T>(src, dst, spec, TagDFT_R_##t, work, dft::Layout::lay);                              \
  }                                                                                                        \
  WYQ_CHECK_SIGNATURE(wyqsDFT##name##_##t);
#define WYQ_DFT_RS(t, T)                           \
  WYQ_DFT_R(Fwd_RToPerm, rFwd, kPerm, t, T)        \
  WYQ_DFT_R(Fwd_RToPack, rFwd, kPack, t, T)        \
  WYQ_DFT_R(Fwd_RToCCS, rFwd, kCcs, t, T)          \
  WYQ_DFT_R(Inv_PermToR, rInv, kPerm, t, T)        \
  WYQ_DFT_R(Inv_PackToR, rInv, kPack, t, T)        \
  WYQ_DFT_R(Inv_CCSToR, rInv, kCcs, t, T)
WYQ_DFT_RS(32f, Wyq32f)
WYQ_DFT_RS(64f, Wyq64f)
#undef WYQ_DFT_RS
#undef WYQ_DFT_R

WYQ_NS_END
