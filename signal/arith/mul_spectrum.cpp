// Products of the packed spectra of real signals. A spectrum of len reals holds its real terms (element 0,
// and for an even len the term at half the sampling rate) and K = (len - 1) / 2 complex pairs:
//   Pack  real terms 0 and len - 1; pairs from element 1.
//   Perm  real terms 0 and 1; pairs from element 2 (even len) or 1 (odd len, where the layouts agree).
// Real terms multiply as reals; pairs as complex values (never fused), or with the second operand
// conjugated (a real term is its own conjugate).
#include "signal/arith/mul.h"
#include "signal/arith/mul_float_rows.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

namespace {

enum class Layout { Pack, Perm };

template <Layout L, cmul::Mode M, class T>
inline void spectrumRow(const T* a, const T* b, T* d, size_t len) {
  const bool even = len % 2 == 0;
  const size_t pairs = (len - 1) / 2;
  d[0] = a[0] * b[0];
  if (even) {
    const size_t j = L == Layout::Pack ? len - 1 : 1;
    d[j] = a[j] * b[j];
  }
  const size_t first = (L == Layout::Perm && even) ? 2 : 1;
  cmul::row<M, false>(a + first, b + first, d + first, pairs);
}

}  // namespace

void ownsMulPackConj_32f(const Wyq32f* s1, const Wyq32f* s2, Wyq32f* d, int32_t len) {
  spectrumRow<Layout::Pack, cmul::Mode::Conj>(s1, s2, d, static_cast<size_t>(len));
}
void ownsMulPackConj_64f(const Wyq64f* s1, const Wyq64f* s2, Wyq64f* d, int32_t len) {
  spectrumRow<Layout::Pack, cmul::Mode::Conj>(s1, s2, d, static_cast<size_t>(len));
}

#define WYQ_MPY_KERNELS(C, T)                                                                       \
  void ownps_Mpy2_##C(const Wyq##C* s, Wyq##C* sd, int32_t n) {                                     \
    cmul::row<cmul::Mode::Plain, false>(reinterpret_cast<const T*>(s), reinterpret_cast<const T*>(sd), \
                                        reinterpret_cast<T*>(sd), static_cast<size_t>(n));          \
  }                                                                                                 \
  void ownps_Mpy3_##C(const Wyq##C* s1, const Wyq##C* s2, Wyq##C* d, int32_t n) {                   \
    cmul::row<cmul::Mode::Plain, false>(reinterpret_cast<const T*>(s1), reinterpret_cast<const T*>(s2), \
                                        reinterpret_cast<T*>(d), static_cast<size_t>(n));           \
  }
WYQ_MPY_KERNELS(32fc, Wyq32f)
WYQ_MPY_KERNELS(64fc, Wyq64f)
#undef WYQ_MPY_KERNELS

namespace {

template <Layout L, cmul::Mode M, class T>
inline StatusCode inPlace(const T* src, T* srcDst, int32_t len) {
  if (!src || !srcDst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  spectrumRow<L, M>(src, srcDst, srcDst, static_cast<size_t>(len));
  return StatusOk;
}

// A destination equal to a source is the in-place form with the other source (the product is symmetric),
// before any check; the in-place form then checks.
template <Layout L, class T>
inline StatusCode outOfPlace(const T* src1, const T* src2, T* dst, int32_t len) {
  if (dst == src2) return inPlace<L, cmul::Mode::Plain>(src1, dst, len);
  if (dst == src1) return inPlace<L, cmul::Mode::Plain>(src2, dst, len);
  if (!src1 || !src2 || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  spectrumRow<L, cmul::Mode::Plain>(src1, src2, dst, static_cast<size_t>(len));
  return StatusOk;
}

}  // namespace

WYQ_NS_END

using namespace wyq::WYQ_CODE;

#define WYQ_SPECTRUM_ENTRIES(lay, T)                                                                 \
  extern "C" StatusCode WYQ_FN(wyqsMul##lay##_##T)(const Wyq##T* src1, const Wyq##T* src2, Wyq##T* dst, \
                                                   int32_t len) {                                    \
    return outOfPlace<Layout::lay>(src1, src2, dst, len);                                            \
  }                                                                                                  \
  WYQ_CHECK_SIGNATURE(wyqsMul##lay##_##T);                                                           \
  extern "C" StatusCode WYQ_FN(wyqsMul##lay##_##T##_I)(const Wyq##T* src, Wyq##T* srcDst, int32_t len) { \
    return inPlace<Layout::lay, cmul::Mode::Plain>(src, srcDst, len);                                \
  }                                                                                                  \
  WYQ_CHECK_SIGNATURE(wyqsMul##lay##_##T##_I);

WYQ_SPECTRUM_ENTRIES(Pack, 32f)
WYQ_SPECTRUM_ENTRIES(Pack, 64f)
WYQ_SPECTRUM_ENTRIES(Perm, 32f)
WYQ_SPECTRUM_ENTRIES(Perm, 64f)

extern "C" StatusCode WYQ_FN(wyqsMulPackConj_32f_I)(const Wyq32f* src, Wyq32f* srcDst, int32_t len) {
  return inPlace<Layout::Pack, cmul::Mode::Conj>(src, srcDst, len);
}
WYQ_CHECK_SIGNATURE(wyqsMulPackConj_32f_I);
extern "C" StatusCode WYQ_FN(wyqsMulPackConj_64f_I)(const Wyq64f* src, Wyq64f* srcDst, int32_t len) {
  return inPlace<Layout::Pack, cmul::Mode::Conj>(src, srcDst, len);
}
WYQ_CHECK_SIGNATURE(wyqsMulPackConj_64f_I);
