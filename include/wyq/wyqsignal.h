/* Signal processing: the functions of the wyqsignal libraries. */
#ifndef WYQ_WYQSIGNAL_H
#define WYQ_WYQSIGNAL_H

#include "wyq/wyqtypes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The library's version record: the same static record on every call, never null. */
const VersionRecord* wyqsGetLibVersion(void);

#ifdef __cplusplus
}
#endif
#endif
