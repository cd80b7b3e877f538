/* String processing: the functions of the wyqstring libraries. */
#ifndef WYQ_WYQSTRING_H
#define WYQ_WYQSTRING_H

#include "wyq/wyqtypes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The library's version record: the same static record on every call, never null. */
const VersionRecord* wyqchGetLibVersion(void);

#ifdef __cplusplus
}
#endif
#endif
