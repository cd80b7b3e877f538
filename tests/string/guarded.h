// Byte strings placed against a no-access page, for the string tests: a read past either end of a string
// faults. The strings go through the support's GuardedArena (support/buffers.h), one string at a time per
// side and arena; a call that takes several strings uses an arena for each.
#ifndef WYQ_TESTS_STRING_GUARDED_H
#define WYQ_TESTS_STRING_GUARDED_H

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/buffers.h"

namespace wyq::test {

constexpr Guard kGuardSides[] = {Guard::After, Guard::Before};

inline const char* sideName(Guard g) { return g == Guard::After ? "guard after" : "guard before"; }

// Bytes of a text literal (without its terminator).
inline std::vector<uint8_t> bytesOf(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

}  // namespace wyq::test

#endif
