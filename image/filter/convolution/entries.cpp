// The convolution entries: the argument checks in their order, then the plan of convPlan (the same one
// the size query reports, so a buffer of the reported size is the buffer the path uses) and the path of
// that plan. Every plan failure (a valid shape without a position, a size past 2^31 - 1, a failing FFT or
// general-filter size query) returns before anything is written.
#include "image/filter/convolution/fft.h"
#include "image/filter/convolution/full.h"
#include "image/filter/convolution/valid.h"

// Turns each C convolution entry into one call of the shared entry template, which validates the
// arguments, has convPlan choose a path and region sizes, adds pointers and steps to the
// ConvContext and dispatches on its path. The context is the sole argument of the path functions,
// so everything they need must be in it before the switch. The float entries have no divisor
// parameter and pass 1, which the template ignores.
WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace convolution {
namespace {

template <class T, int Ch>
StatusCode entry(const T* pSrc1, int32_t src1Step, Size2D src1Size, const T* pSrc2, int32_t src2Step,
                 Size2D src2Size, T* pDst, int32_t dstStep, int32_t divisor, AlgType algType, Wyq8u* pBuffer) {
  // Element size alone tells the types apart: 1 byte plans as 8u, 2 bytes as 16s and 4 bytes as
  // 32f, so another type of the same size would be planned as one of these.
  constexpr bool integer = sizeof(T) != 4;
  constexpr ElemType type = sizeof(T) == 1 ? Elem8u : sizeof(T) == 2 ? Elem16s : Elem32f;
  if (!pSrc1 || !pSrc2 || !pDst) return ErrNullPointer;
  if (src1Size.width < 1 || src1Size.height < 1 || src2Size.width < 1 || src2Size.height < 1) return ErrSize;
  if (src1Step < 1 || src2Step < 1 || dstStep < 1) return ErrStep;
  // Tested after sizes and steps, so a null buffer together with a zero width reports ErrSize.
  if (!pBuffer) return ErrNullPointer;
  if (integer && divisor == 0) return ErrDivisorZero;
  // The low byte is the algorithm, 0..2, and bits 16 to 23 the shape, 0 or 1: 0x00010002 passes
  // both tests, 0x00020000 fails the second.
  if ((algType & 0xFF) > 2) return ErrAlgorithm;
  // Must follow the zero test. The sign is kept, so a divisor of -4 gives -0.25.
  const float divisorInverse = integer ? 1.0f / static_cast<float>(divisor) : 0.0f;
  if (((algType >> 16) & 0xFF) > 1) return ErrAlgorithm;

  // Starts uninitialised: convPlan fills the planned fields and the assignments after it the rest.
  ConvContext c;
  bool swapped = false;
  int32_t total = 0;
  // total goes unused because the entry receives no buffer length to compare it with; the caller
  // must supply the size reported for the same arguments.
  const StatusCode st = convPlan(src1Size, src2Size, type, Ch, algType, &c, &swapped, &total);
  if (st != StatusOk) return st;
  // Each pointer moves with its own step. convPlan has already stored the sizes by role, so
  // exchanging one without the other would walk an operand with the wrong stride or extent.
  c.pImage = swapped ? pSrc2 : pSrc1;
  c.imageStep = swapped ? src2Step : src1Step;
  c.pKernel = swapped ? pSrc1 : pSrc2;
  c.kernelStep = swapped ? src1Step : src2Step;
  c.pDst = pDst;
  c.dstStep = dstStep;
  c.pBuffer = pBuffer;
  c.divisorInverse = divisorInverse;
  // The last template argument of convFFT is true for the valid shape and false for the full one.
  switch (c.path) {
    case PathFullDirect: return convFullDirect<T, Ch>(c);
    case PathFullFFT: return convFFT<T, Ch, false>(c);
    case PathValidFFT: return convFFT<T, Ch, true>(c);
    // Both direct valid paths share this call, with c.path still telling them apart. A new
    // ConvPath value without its own case would also land here.
    default: return convValidDirect<T, Ch>(c);  // PathValidFirst, PathValidLast
  }
}

}  // namespace
}  // namespace convolution
}  // namespace filter
}  // namespace image
WYQ_NS_END

#define WYQ_CONV_ENTRY_INT(T, CH)                                                                                \
  extern "C" StatusCode WYQ_FN(wyqiConv_##T##_C##CH##R)(                                                         \
      const Wyq##T* pSrc1, int32_t src1Step, Size2D src1Size, const Wyq##T* pSrc2, int32_t src2Step,              \
      Size2D src2Size, Wyq##T* pDst, int32_t dstStep, int32_t divisor, AlgType algType, Wyq8u* pBuffer) {        \
    return ::wyq::WYQ_CODE::image::filter::convolution::entry<Wyq##T, CH>(                                      \
        pSrc1, src1Step, src1Size, pSrc2, src2Step, src2Size, pDst, dstStep, divisor, algType, pBuffer);         \
  }                                                                                                              \
  WYQ_CHECK_SIGNATURE(wyqiConv_##T##_C##CH##R);

#define WYQ_CONV_ENTRY_32F(CH)                                                                                   \
  extern "C" StatusCode WYQ_FN(wyqiConv_32f_C##CH##R)(                                                           \
      const Wyq32f* pSrc1, int32_t src1Step, Size2D src1Size, const Wyq32f* pSrc2, int32_t src2Step,              \
      Size2D src2Size, Wyq32f* pDst, int32_t dstStep, AlgType algType, Wyq8u* pBuffer) {                         \
    return ::wyq::WYQ_CODE::image::filter::convolution::entry<Wyq32f, CH>(                                      \
        pSrc1, src1Step, src1Size, pSrc2, src2Step, src2Size, pDst, dstStep, 1, algType, pBuffer);               \
  }                                                                                                              \
  WYQ_CHECK_SIGNATURE(wyqiConv_32f_C##CH##R);

WYQ_CONV_ENTRY_INT(8u, 1)
WYQ_CONV_ENTRY_INT(8u, 3)
WYQ_CONV_ENTRY_INT(8u, 4)
WYQ_CONV_ENTRY_INT(16s, 1)
WYQ_CONV_ENTRY_INT(16s, 3)
WYQ_CONV_ENTRY_INT(16s, 4)
WYQ_CONV_ENTRY_32F(1)
WYQ_CONV_ENTRY_32F(3)
WYQ_CONV_ENTRY_32F(4)

#undef WYQ_CONV_ENTRY_INT
#undef WYQ_CONV_ENTRY_32F
