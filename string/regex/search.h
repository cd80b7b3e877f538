// The search driver, shared by wyqsRegExpFind_8u and the replacement.
#ifndef WYQ_STRING_REGEX_SEARCH_H
#define WYQ_STRING_REGEX_SEARCH_H

#include <stdint.h>

#include "frame/export.h"
#include "string/regex/match.h"

WYQ_NS_BEGIN
namespace rx {

// The checks of wyqsRegExpFind_8u in order: a null pointer, a negative length, a capacity below 1, a
// block without its tag.
StatusCode checkFind(const Wyq8u* src, int32_t len, const RegExpState* state, const RegExpMatch* matches,
                     const int32_t* count);

// ownsRegExpFind_8u: searches src[0, len) with the checked state; *count holds the capacity of matches on
// entry and the count the search reports on return. fullRecords 1: a global search reports every
// record of each match, the whole match included (the replacement's form). *written receives the number
// of records actually written, whatever the status.
StatusCode ownsRegExpFind_8u(const Wyq8u* src, int32_t len, RegExpState* state, RegExpMatch* matches,
                             int32_t* count, int32_t fullRecords, int32_t* written);

}  // namespace rx
WYQ_NS_END

#endif
