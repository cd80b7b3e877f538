/* Colour conversion: the functions of the wyqcolor libraries. */
#ifndef WYQ_WYQCOLOR_H
#define WYQ_WYQCOLOR_H

#include "wyq/wyqtypes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The library's version record: the same static record on every call, never null. */
const VersionRecord* wyqccGetLibVersion(void);

#ifdef __cplusplus
}
#endif
#endif
