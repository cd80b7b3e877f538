/* Image processing: the functions of the wyqimage libraries. */
#ifndef WYQ_WYQIMAGE_H
#define WYQ_WYQIMAGE_H

#include "wyq/wyqtypes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The library's version record: the same static record on every call, never null. */
const VersionRecord* wyqiGetLibVersion(void);

/* --- image allocation --- */

#ifdef __cplusplus
}
#endif
#endif
