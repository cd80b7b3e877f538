// Addition and subtraction of 16u vectors with a scale factor. Unlike the other integer types, each 16u
// row kernel takes the scale factor and chooses the class itself; the image library's 16u arithmetic runs
// the same kernels. The zero limit is 18 for the sums (131070 still rounds to 1 at 2^17) and 17 for the
// differences (65535 rounds to 1 at 2^16).
#include "signal/arith/arith.h"
#include "signal/arith/arith_rows.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

void ownps_Add_16u_Sfs(const Wyq16u* src1, const Wyq16u* src2, Wyq16u* dst, int32_t len, int32_t sf) {
  scaledVV<OpAdd, Wyq16u>(src1, src2, dst, static_cast<size_t>(len), sf);
}
void ownps_Add_16u_ISfs(const Wyq16u* src, Wyq16u* srcDst, int32_t len, int32_t sf) {
  scaledVV<OpAdd, Wyq16u>(src, srcDst, srcDst, static_cast<size_t>(len), sf);
}
void ownps_Sub_16u_Sfs(const Wyq16u* src1, const Wyq16u* src2, Wyq16u* dst, int32_t len, int32_t sf) {
  scaledVV<OpSub, Wyq16u>(src1, src2, dst, static_cast<size_t>(len), sf);
}
void ownps_Sub_16u_ISfs(const Wyq16u* src, Wyq16u* srcDst, int32_t len, int32_t sf) {
  scaledVV<OpSub, Wyq16u>(src, srcDst, srcDst, static_cast<size_t>(len), sf);
}
void ownps_AddC_16u_Sfs(const Wyq16u* src, int32_t val, Wyq16u* dst, int32_t len, int32_t sf) {
  const Wyq16u c = static_cast<Wyq16u>(val);
  scaledVC<OpAdd, Wyq16u>(src, c, c, dst, static_cast<size_t>(len), sf);
}
void ownps_AddC_16u_ISfs(int32_t val, Wyq16u* srcDst, int32_t len, int32_t sf) {
  const Wyq16u c = static_cast<Wyq16u>(val);
  scaledVC<OpAdd, Wyq16u>(srcDst, c, c, srcDst, static_cast<size_t>(len), sf);
}
void ownps_SubC_16u_Sfs(const Wyq16u* src, int32_t val, Wyq16u* dst, int32_t len, int32_t sf) {
  const Wyq16u c = static_cast<Wyq16u>(val);
  scaledVC<OpSubC, Wyq16u>(src, c, c, dst, static_cast<size_t>(len), sf);
}
void ownps_SubC_16u_ISfs(int32_t val, Wyq16u* srcDst, int32_t len, int32_t sf) {
  const Wyq16u c = static_cast<Wyq16u>(val);
  scaledVC<OpSubC, Wyq16u>(srcDst, c, c, srcDst, static_cast<size_t>(len), sf);
}
void ownps_SubCRev_16u_Sfs(const Wyq16u* src, int32_t val, Wyq16u* dst, int32_t len, int32_t sf) {
  const Wyq16u c = static_cast<Wyq16u>(val);
  scaledVC<OpSub, Wyq16u>(src, c, c, dst, static_cast<size_t>(len), sf);
}
void ownps_SubCRev_16u_ISfs(int32_t val, Wyq16u* srcDst, int32_t len, int32_t sf) {
  const Wyq16u c = static_cast<Wyq16u>(val);
  scaledVC<OpSub, Wyq16u>(srcDst, c, c, srcDst, static_cast<size_t>(len), sf);
}

WYQ_NS_END

WYQ_ENTRY_VV(wyqsAdd_16u_Sfs, OpAdd, Wyq16u)
WYQ_ENTRY_VVI(wyqsAdd_16u_ISfs, OpAdd, Wyq16u)
WYQ_ENTRY_VV(wyqsSub_16u_Sfs, OpSub, Wyq16u)
WYQ_ENTRY_VVI(wyqsSub_16u_ISfs, OpSub, Wyq16u)
WYQ_ENTRY_VC(wyqsAddC_16u_Sfs, OpAdd, Wyq16u)
WYQ_ENTRY_VCI(wyqsAddC_16u_ISfs, OpAdd, Wyq16u)
WYQ_ENTRY_VC(wyqsSubC_16u_Sfs, OpSubC, Wyq16u)
WYQ_ENTRY_VCI(wyqsSubC_16u_ISfs, OpSubC, Wyq16u)
WYQ_ENTRY_VC(wyqsSubCRev_16u_Sfs, OpSub, Wyq16u)
WYQ_ENTRY_VCI(wyqsSubCRev_16u_ISfs, OpSub, Wyq16u)
