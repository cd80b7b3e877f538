// IIR filtering of 32f, 32fc, 16s, 16sc and 32sc signals with double-precision coefficients. The 32s
// entries, which also take the 32s cascade kinds, are in iir_32s.cpp.
#include "signal/filter/iir/iir_entries.h"

using namespace wyq::WYQ_CODE::iir;

// Stamps out an out-of-place and an in-place entry per sample type, both forwarding to filterEntry
// with the two state tags that type accepts, one for the plain filter and one for the cascade. The
// in-place entry passes one pointer as source and destination.
#define WYQ_IIR_MIXED(name, nameI, T, arTag, bqTag, SF, SFVAL)                                          \
  extern "C" StatusCode WYQ_FN(name)(const T* pSrc, T* pDst, int32_t len, IirState* pState SF) {             \
    return filterEntry(pSrc, pDst, len, pState, SFVAL, arTag, bqTag);                                        \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(name);                                                                                 \
  extern "C" StatusCode WYQ_FN(nameI)(T * pSrcDst, int32_t len, IirState * pState SF) {                      \
    return filterEntry<T>(pSrcDst, pSrcDst, len, pState, SFVAL, arTag, bqTag);                               \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(nameI);

#define WYQ_NO_SF
// The comma is part of the macro, so the floating-point kinds can drop the parameter altogether.
// It appears after the arguments of WYQ_IIR_MIXED have been separated and does not split them.
#define WYQ_SF , int32_t scaleFactor

// The two floating-point kinds have no scale parameter and pass a constant 0.
WYQ_IIR_MIXED(wyqsIIR64f_32f, wyqsIIR64f_32f_I, Wyq32f, TagIIR64f_32f, TagIIR64fBiQuad_32f, WYQ_NO_SF, 0)
WYQ_IIR_MIXED(wyqsIIR64fc_32fc, wyqsIIR64fc_32fc_I, Wyq32fc, TagIIR64fc_32fc, TagIIR64fcBiQuad_32fc, WYQ_NO_SF, 0)
WYQ_IIR_MIXED(wyqsIIR64f_16s_Sfs, wyqsIIR64f_16s_ISfs, Wyq16s, TagIIR64f_16s, TagIIR64fBiQuad_16s, WYQ_SF,
              scaleFactor)
WYQ_IIR_MIXED(wyqsIIR64fc_16sc_Sfs, wyqsIIR64fc_16sc_ISfs, Wyq16sc, TagIIR64fc_16sc, TagIIR64fcBiQuad_16sc, WYQ_SF,
              scaleFactor)
WYQ_IIR_MIXED(wyqsIIR64fc_32sc_Sfs, wyqsIIR64fc_32sc_ISfs, Wyq32sc, TagIIR64fc_32sc, TagIIR64fcBiQuad_32sc, WYQ_SF,
              scaleFactor)
