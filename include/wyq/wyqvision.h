/* Computer vision: the functions of the wyqvision libraries. */
#ifndef WYQ_WYQVISION_H
#define WYQ_WYQVISION_H

#include "wyq/wyqtypes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The library's version record: the same static record on every call, never null. */
const VersionRecord* wyqcvGetLibVersion(void);

#ifdef __cplusplus
}
#endif
#endif
