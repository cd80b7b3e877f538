/* Data compression: the functions of the wyqcompress libraries. */
#ifndef WYQ_WYQCOMPRESS_H
#define WYQ_WYQCOMPRESS_H

#include "wyq/wyqtypes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The library's version record: the same static record on every call, never null. */
const VersionRecord* wyqdcGetLibVersion(void);

#ifdef __cplusplus
}
#endif
#endif
