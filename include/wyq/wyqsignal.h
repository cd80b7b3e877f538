/* Signal processing: the functions of the wyqsignal libraries. */
#ifndef WYQ_WYQSIGNAL_H
#define WYQ_WYQSIGNAL_H

#include "wyq/wyqtypes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The library's version record: the same static record on every call, never null. */
const VersionRecord* wyqsGetLibVersion(void);

/* --- vector allocation --- */

/* --- copy, move, set, zero, bit copy, complex parts, conjugation, reversal, byte swap, NaN replacement --- */

/* --- half precision, widening and narrowing conversions, 24-bit and 8-bit conversions --- */

/* --- bitwise logic and shifts --- */

#ifdef __cplusplus
}
#endif
#endif
