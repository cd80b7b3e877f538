// The version record of one deliverable and its query.
//
// Compiled once per domain and build; the build passes the query's name, the texts and the numbers. The
// record is static and constant: the loader relocates its three text pointers when it maps the image and
// nothing writes it afterwards, so every call returns the same address.
#include "frame/export.h"
#include "wyq/wyqtypes.h"
#include "wyq/wyq.h"

#include WYQ_VERSION_CONFIG

namespace {
const VersionRecord s_libVer = {
    WYQ_VERSION_MAJOR,
    WYQ_VERSION_MINOR,
    WYQ_VERSION_PATCH,
    WYQ_VERSION_REVISION,
    {WYQ_CODE_TEXT[0], WYQ_CODE_TEXT[1], 0, 0},
    WYQ_LIBRARY_NAME,
    WYQ_VERSION_TEXT,
    WYQ_BUILD_DATE,
};
static_assert(sizeof(WYQ_BUILD_DATE) == 12, "the build date is 11 characters");
static_assert(sizeof(WYQ_VERSION_TEXT) == 23, "the version text is 22 characters");
}  // namespace

extern "C" const VersionRecord* WYQ_FN(WYQ_VERSION_QUERY)(void) { return &s_libVer; }
