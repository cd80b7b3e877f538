/* Vector math: the functions of the wyqvecmath libraries. */
#ifndef WYQ_WYQVECMATH_H
#define WYQ_WYQVECMATH_H

#include "wyq/wyqtypes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The library's version record: the same static record on every call, never null. */
const VersionRecord* wyqvmGetLibVersion(void);

#ifdef __cplusplus
}
#endif
#endif
