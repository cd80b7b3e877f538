// Addition and subtraction of 8u, 16s and 16sc vectors with a scale factor: the exported entries and the
// named row kernels that the image library runs per row. Both instantiate the same class rows.
#include "signal/arith/arith.h"
#include "signal/arith/arith_rows.h"
#include "wyq/wyqsignal.h"

// Defines the 8u and 16s row kernels from the list in signal/arith/arith.h, which also produces
// their declarations, and the exported entries for 8u, 16s and 16sc. Operand order is carried by
// the op: OpSub is second minus first and OpSubC first minus second, so SubCRev is OpSub with the
// constant as second operand. The unscaled 16s functions at the end forward to the scaled entries
// with factor 0 and return their status unchanged.
WYQ_NS_BEGIN
WYQ_ARITH_ADDSUB_KERNELS(WYQ_ARITH_DEF)
WYQ_NS_END

WYQ_ENTRY_VV(wyqsAdd_8u_Sfs, OpAdd, Wyq8u)
WYQ_ENTRY_VVI(wyqsAdd_8u_ISfs, OpAdd, Wyq8u)
WYQ_ENTRY_VV(wyqsSub_8u_Sfs, OpSub, Wyq8u)
WYQ_ENTRY_VVI(wyqsSub_8u_ISfs, OpSub, Wyq8u)
WYQ_ENTRY_VC(wyqsAddC_8u_Sfs, OpAdd, Wyq8u)
WYQ_ENTRY_VCI(wyqsAddC_8u_ISfs, OpAdd, Wyq8u)
WYQ_ENTRY_VC(wyqsSubC_8u_Sfs, OpSubC, Wyq8u)
WYQ_ENTRY_VCI(wyqsSubC_8u_ISfs, OpSubC, Wyq8u)
WYQ_ENTRY_VC(wyqsSubCRev_8u_Sfs, OpSub, Wyq8u)
WYQ_ENTRY_VCI(wyqsSubCRev_8u_ISfs, OpSub, Wyq8u)

WYQ_ENTRY_VV(wyqsAdd_16s_Sfs, OpAdd, Wyq16s)
WYQ_ENTRY_VVI(wyqsAdd_16s_ISfs, OpAdd, Wyq16s)
WYQ_ENTRY_VV(wyqsSub_16s_Sfs, OpSub, Wyq16s)
WYQ_ENTRY_VVI(wyqsSub_16s_ISfs, OpSub, Wyq16s)
WYQ_ENTRY_VC(wyqsAddC_16s_Sfs, OpAdd, Wyq16s)
WYQ_ENTRY_VCI(wyqsAddC_16s_ISfs, OpAdd, Wyq16s)
WYQ_ENTRY_VC(wyqsSubC_16s_Sfs, OpSubC, Wyq16s)
WYQ_ENTRY_VCI(wyqsSubC_16s_ISfs, OpSubC, Wyq16s)
WYQ_ENTRY_VC(wyqsSubCRev_16s_Sfs, OpSub, Wyq16s)
WYQ_ENTRY_VCI(wyqsSubCRev_16s_ISfs, OpSub, Wyq16s)

WYQ_ENTRY_CPLX_VV(wyqsAdd_16sc_Sfs, OpAdd, Wyq16sc, Wyq16s)
WYQ_ENTRY_CPLX_VVI(wyqsAdd_16sc_ISfs, OpAdd, Wyq16sc, Wyq16s)
WYQ_ENTRY_CPLX_VV(wyqsSub_16sc_Sfs, OpSub, Wyq16sc, Wyq16s)
WYQ_ENTRY_CPLX_VVI(wyqsSub_16sc_ISfs, OpSub, Wyq16sc, Wyq16s)
WYQ_ENTRY_CPLX_VC(wyqsAddC_16sc_Sfs, OpAdd, Wyq16sc, Wyq16s)
WYQ_ENTRY_CPLX_VCI(wyqsAddC_16sc_ISfs, OpAdd, Wyq16sc, Wyq16s)
WYQ_ENTRY_CPLX_VC(wyqsSubC_16sc_Sfs, OpSubC, Wyq16sc, Wyq16s)
WYQ_ENTRY_CPLX_VCI(wyqsSubC_16sc_ISfs, OpSubC, Wyq16sc, Wyq16s)
WYQ_ENTRY_CPLX_VC(wyqsSubCRev_16sc_Sfs, OpSub, Wyq16sc, Wyq16s)
WYQ_ENTRY_CPLX_VCI(wyqsSubCRev_16sc_ISfs, OpSub, Wyq16sc, Wyq16s)

// The 16s forms without a scale factor are the plain class (a zero constant in place writes nothing).
extern "C" StatusCode WYQ_FN(wyqsAdd_16s)(const Wyq16s* src1, const Wyq16s* src2, Wyq16s* dst, int32_t len) {
  // Factor 0 leaves only saturation: 30000 + 10000 = 40000 is stored as 32767.
  return WYQ_FN(wyqsAdd_16s_Sfs)(src1, src2, dst, len, 0);
}
WYQ_CHECK_SIGNATURE(wyqsAdd_16s);
// Stores src2 - src1, so src1 = 5 and src2 = 3 give -2; swapping the arguments changes the sign.
extern "C" StatusCode WYQ_FN(wyqsSub_16s)(const Wyq16s* src1, const Wyq16s* src2, Wyq16s* dst, int32_t len) {
  return WYQ_FN(wyqsSub_16s_Sfs)(src1, src2, dst, len, 0);
}
WYQ_CHECK_SIGNATURE(wyqsSub_16s);
extern "C" StatusCode WYQ_FN(wyqsAdd_16s_I)(const Wyq16s* src, Wyq16s* srcDst, int32_t len) {
  return WYQ_FN(wyqsAdd_16s_ISfs)(src, srcDst, len, 0);
}
WYQ_CHECK_SIGNATURE(wyqsAdd_16s_I);
// srcDst is the second operand, so the result is srcDst - src.
extern "C" StatusCode WYQ_FN(wyqsSub_16s_I)(const Wyq16s* src, Wyq16s* srcDst, int32_t len) {
  return WYQ_FN(wyqsSub_16s_ISfs)(src, srcDst, len, 0);
}
WYQ_CHECK_SIGNATURE(wyqsSub_16s_I);
// The constant comes first in the in-place forms, ahead of the buffer.
extern "C" StatusCode WYQ_FN(wyqsAddC_16s_I)(Wyq16s val, Wyq16s* srcDst, int32_t len) {
  return WYQ_FN(wyqsAddC_16s_ISfs)(val, srcDst, len, 0);
}
WYQ_CHECK_SIGNATURE(wyqsAddC_16s_I);
// Stores srcDst - val, the opposite direction to SubCRev: an element of -32768 with val = 1 stays
// at -32768.
extern "C" StatusCode WYQ_FN(wyqsSubC_16s_I)(Wyq16s val, Wyq16s* srcDst, int32_t len) {
  return WYQ_FN(wyqsSubC_16s_ISfs)(val, srcDst, len, 0);
}
WYQ_CHECK_SIGNATURE(wyqsSubC_16s_I);
