// Addition, subtraction and reverse subtraction of 32s and 32sc vectors with a scale factor. The exact
// result needs 33 bits: the vector bodies of the plain and halving classes stay in 32-bit lanes through
// overflow masks and split halves (signal/arith/arith_rows.h); the other classes compute it at 64 bits.
#include "signal/arith/arith_rows.h"
#include "wyq/wyqsignal.h"

WYQ_ENTRY_VV(wyqsAdd_32s_Sfs, OpAdd, Wyq32s)
WYQ_ENTRY_VVI(wyqsAdd_32s_ISfs, OpAdd, Wyq32s)
WYQ_ENTRY_VV(wyqsSub_32s_Sfs, OpSub, Wyq32s)
WYQ_ENTRY_VVI(wyqsSub_32s_ISfs, OpSub, Wyq32s)
WYQ_ENTRY_VC(wyqsAddC_32s_Sfs, OpAdd, Wyq32s)
WYQ_ENTRY_VCI(wyqsAddC_32s_ISfs, OpAdd, Wyq32s)
WYQ_ENTRY_VC(wyqsSubC_32s_Sfs, OpSubC, Wyq32s)
WYQ_ENTRY_VCI(wyqsSubC_32s_ISfs, OpSubC, Wyq32s)
WYQ_ENTRY_VC(wyqsSubCRev_32s_Sfs, OpSub, Wyq32s)
WYQ_ENTRY_VCI(wyqsSubCRev_32s_ISfs, OpSub, Wyq32s)

WYQ_ENTRY_CPLX_VV(wyqsAdd_32sc_Sfs, OpAdd, Wyq32sc, Wyq32s)
WYQ_ENTRY_CPLX_VVI(wyqsAdd_32sc_ISfs, OpAdd, Wyq32sc, Wyq32s)
WYQ_ENTRY_CPLX_VV(wyqsSub_32sc_Sfs, OpSub, Wyq32sc, Wyq32s)
WYQ_ENTRY_CPLX_VVI(wyqsSub_32sc_ISfs, OpSub, Wyq32sc, Wyq32s)
WYQ_ENTRY_CPLX_VC(wyqsAddC_32sc_Sfs, OpAdd, Wyq32sc, Wyq32s)
WYQ_ENTRY_CPLX_VCI(wyqsAddC_32sc_ISfs, OpAdd, Wyq32sc, Wyq32s)
WYQ_ENTRY_CPLX_VC(wyqsSubC_32sc_Sfs, OpSubC, Wyq32sc, Wyq32s)
WYQ_ENTRY_CPLX_VCI(wyqsSubC_32sc_ISfs, OpSubC, Wyq32sc, Wyq32s)
WYQ_ENTRY_CPLX_VC(wyqsSubCRev_32sc_Sfs, OpSub, Wyq32sc, Wyq32s)
WYQ_ENTRY_CPLX_VCI(wyqsSubCRev_32sc_ISfs, OpSub, Wyq32sc, Wyq32s)
