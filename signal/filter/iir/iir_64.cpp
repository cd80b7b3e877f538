// IIR filtering of 64f and 64fc signals.
#include "signal/filter/iir/iir_entries.h"

using namespace wyq::WYQ_CODE::iir;

extern "C" StatusCode WYQ_FN(wyqsIIR_64f)(const Wyq64f* pSrc, Wyq64f* pDst, int32_t len, IirState* pState) {
  // The state's tag picks filterAr or filterBq; any other tag returns ErrSpecMismatch before pDst
  // is written.
  return filterEntry(pSrc, pDst, len, pState, 0, TagIIR_64f, TagIIRBiQuad_64f);
}
WYQ_CHECK_SIGNATURE(wyqsIIR_64f);

extern "C" StatusCode WYQ_FN(wyqsIIR_64f_I)(Wyq64f* pSrcDst, int32_t len, IirState* pState) {
  // Aliasing works because filterAr saves each block's last inputs before outputs overwrite them.
  return filterEntry<Wyq64f>(pSrcDst, pSrcDst, len, pState, 0, TagIIR_64f, TagIIRBiQuad_64f);
}
WYQ_CHECK_SIGNATURE(wyqsIIR_64f_I);

extern "C" StatusCode WYQ_FN(wyqsIIR_64fc)(const Wyq64fc* pSrc, Wyq64fc* pDst, int32_t len, IirState* pState) {
  // The delay line stays in pState, so consecutive calls continue one signal.
  return filterEntry(pSrc, pDst, len, pState, 0, TagIIR_64fc, TagIIRBiQuad_64fc);
}
WYQ_CHECK_SIGNATURE(wyqsIIR_64fc);

extern "C" StatusCode WYQ_FN(wyqsIIR_64fc_I)(Wyq64fc* pSrcDst, int32_t len, IirState* pState) {
  // For cascades, section 0 reads its edge samples before writing; later sections rework pSrcDst
  // itself.
  return filterEntry<Wyq64fc>(pSrcDst, pSrcDst, len, pState, 0, TagIIR_64fc, TagIIRBiQuad_64fc);
}
WYQ_CHECK_SIGNATURE(wyqsIIR_64fc_I);
