/* String processing: the functions of the wyqstring libraries. */
#ifndef WYQ_WYQSTRING_H
#define WYQ_WYQSTRING_H

#include "wyq/wyqtypes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The library's version record: the same static record on every call, never null. */
const VersionRecord* wyqchGetLibVersion(void);

/*
 * Byte strings are a pointer and an int32 length in bytes; a length of 0 is valid and a zero byte is an
 * ordinary byte (except in the _Z forms and the hash that stops at zero). Bytes compare as unsigned
 * values. Checks run in the order given: null pointers (ErrNullPointer) before negative lengths
 * (ErrNegativeLength); a failed check writes nothing. No function reads outside the strings it is given.
 */

/* --- search --- */

/* Position of the first (Rev: last) occurrence of find[0, lenFind) in src[0, len), written to *index;
 * -1 when lenFind is 0, exceeds len or the pattern does not occur. */
StatusCode wyqsFind_8u(const Wyq8u* src, int32_t len, const Wyq8u* find, int32_t lenFind, int32_t* index);
StatusCode wyqsFindRev_8u(const Wyq8u* src, int32_t len, const Wyq8u* find, int32_t lenFind, int32_t* index);
/* Position of the first (Rev: last) byte equal to valFind, or -1. */
StatusCode wyqsFindC_8u(const Wyq8u* src, int32_t len, Wyq8u valFind, int32_t* index);
StatusCode wyqsFindRevC_8u(const Wyq8u* src, int32_t len, Wyq8u valFind, int32_t* index);
/* Position of the first (Rev: last) byte equal to any byte of set[0, setLen), or -1 (also for an empty
 * source or set). */
StatusCode wyqsFindCAny_8u(const Wyq8u* src, int32_t len, const Wyq8u* set, int32_t setLen, int32_t* index);
StatusCode wyqsFindRevCAny_8u(const Wyq8u* src, int32_t len, const Wyq8u* set, int32_t setLen, int32_t* index);
/* Zero-terminated forms: the lengths are the bytes before the terminators; a string longer than
 * 2^31 - 1 bytes gives ErrNegativeLength. wyqsFindC_Z_8u with valFind 0 gives the length of src. */
StatusCode wyqsFind_Z_8u(const Wyq8u* src, const Wyq8u* find, int32_t* index);
StatusCode wyqsFindC_Z_8u(const Wyq8u* src, Wyq8u valFind, int32_t* index);

/* --- comparison and Latin case --- */

/* *result = src1[k] - src2[k] at the first k < len where the bytes differ (-255 to 255), else 0. The
 * IgnoreCase form compares the bytes with A-Z (0x41-0x5A) folded to a-z. */
StatusCode wyqsCompare_8u(const Wyq8u* src1, const Wyq8u* src2, int32_t len, int32_t* result);
StatusCode wyqsCompareIgnoreCaseLatin_8u(const Wyq8u* src1, const Wyq8u* src2, int32_t len, int32_t* result);
/* *result = 1 when the first len bytes agree (len 0 included), else 0. */
StatusCode wyqsEqual_8u(const Wyq8u* src1, const Wyq8u* src2, int32_t len, int32_t* result);
/* a-z to A-Z (Upper) or A-Z to a-z (Lower); every other byte value is unchanged. */
StatusCode wyqsUppercaseLatin_8u(const Wyq8u* src, Wyq8u* dst, int32_t len);
StatusCode wyqsLowercaseLatin_8u(const Wyq8u* src, Wyq8u* dst, int32_t len);
StatusCode wyqsUppercaseLatin_8u_I(Wyq8u* srcDst, int32_t len);
StatusCode wyqsLowercaseLatin_8u_I(Wyq8u* srcDst, int32_t len);

/* --- trimming --- */

/* The bytes between the leading and trailing runs of odd (or of bytes of trim[0, trimLen)) go to the start
 * of dst, their count to *dstLen (to *len for the in-place form); when nothing is kept dst is untouched.
 * dst needs room for srcLen bytes. wyqsTrimC_8u accepts dst == src (then it works in place); the set forms
 * need separate buffers. A set of length 0 trims nothing. */
StatusCode wyqsTrimC_8u(const Wyq8u* src, int32_t srcLen, Wyq8u odd, Wyq8u* dst, int32_t* dstLen);
StatusCode wyqsTrimC_8u_I(Wyq8u* srcDst, int32_t* len, Wyq8u odd);
StatusCode wyqsTrimCAny_8u(const Wyq8u* src, int32_t srcLen, const Wyq8u* trim, int32_t trimLen, Wyq8u* dst,
                           int32_t* dstLen);
StatusCode wyqsTrimStartCAny_8u(const Wyq8u* src, int32_t srcLen, const Wyq8u* trim, int32_t trimLen, Wyq8u* dst,
                                int32_t* dstLen);
StatusCode wyqsTrimEndCAny_8u(const Wyq8u* src, int32_t srcLen, const Wyq8u* trim, int32_t trimLen, Wyq8u* dst,
                              int32_t* dstLen);

/* --- building and editing --- */

/* dst = src1 followed by src2 (len1 + len2 bytes). */
StatusCode wyqsConcat_8u(const Wyq8u* src1, int32_t len1, const Wyq8u* src2, int32_t len2, Wyq8u* dst);
/* The count strings one after another (the C form with delim between them). count below 1 is ErrSize; a
 * null string or negative length at position i is reported when it is reached, strings 0 to i - 1 written. */
StatusCode wyqsConcat_8u_D2L(const Wyq8u* const* srcs, const int32_t* lens, int32_t count, Wyq8u* dst);
StatusCode wyqsConcatC_8u_D2L(const Wyq8u* const* srcs, const int32_t* lens, int32_t count, Wyq8u delim,
                              Wyq8u* dst);
/* dst = src[0, start) + ins + src[start, srcLen); dst may equal src when it has room for insLen more bytes.
 * A start outside 0..srcLen is ErrNegativeLength. The in-place form adds insLen to *len. */
StatusCode wyqsInsert_8u(const Wyq8u* src, int32_t srcLen, const Wyq8u* ins, int32_t insLen, Wyq8u* dst,
                         int32_t start);
StatusCode wyqsInsert_8u_I(const Wyq8u* ins, int32_t insLen, Wyq8u* srcDst, int32_t* len, int32_t start);
/* dst = src[0, start) + src[start + len, srcLen) (separate buffers); a run outside the string is
 * ErrNegativeLength. The in-place form subtracts count from *len. */
StatusCode wyqsRemove_8u(const Wyq8u* src, int32_t srcLen, Wyq8u* dst, int32_t start, int32_t len);
StatusCode wyqsRemove_8u_I(Wyq8u* srcDst, int32_t* len, int32_t start, int32_t count);
/* dst[i] = newVal where src[i] == oldVal, else src[i]; dst may equal src. */
StatusCode wyqsReplaceC_8u(const Wyq8u* src, Wyq8u* dst, int32_t len, Wyq8u oldVal, Wyq8u newVal);
/* The pieces of src between delim bytes to dsts[i] (capacity dstLens[i] on entry, bytes written on return),
 * at most *count pieces; *count = pieces written. A trailing delim gives no empty last piece. Returns
 * WarnTruncated when a piece was cut to its slot's capacity, WarnSrcNotConsumed when the slots ran out
 * before the source (that warning wins). */
StatusCode wyqsSplitC_8u_D2L(const Wyq8u* src, int32_t srcLen, Wyq8u delim, Wyq8u* const* dsts, int32_t* dstLens,
                             int32_t* count);

/* --- UTF-8 and UTF-16 --- */

/*
 * UTF-8 (in the six-byte form: values up to 0x7FFFFFFF, overlong forms invalid, surrogate values accepted)
 * to UTF-16 and back. *srcLen holds the source elements available on entry and those consumed on return,
 * *dstLen the room on entry and the elements written on return; only null pointers are errors. bigEndian
 * nonzero reads and writes the UTF-16 units with their bytes swapped. A character that does not fit the
 * remaining room stays unconsumed for the next call.
 * UTF-8 to UTF-16: an invalid byte becomes the unit of its own value (0x80 to 0xFF) and one byte is
 * consumed; values above 0xFFFF become surrogate pairs (ten bits a half). A sequence cut by the end of the
 * source (its lead byte promises more continuation bytes than remain) is invalid: its bytes are converted
 * one by one like any other invalid bytes, so a call always consumes the whole source when the room
 * allows. A caller converting a stream in pieces ends each piece at a character boundary.
 * UTF-16 to UTF-8: a lone surrogate is written in its three-byte form.
 */
StatusCode wyqsConvertUTF_8u16u(const Wyq8u* src, Wyq32u* srcLen, Wyq16u* dst, Wyq32u* dstLen, int32_t bigEndian);
StatusCode wyqsConvertUTF_16u8u(const Wyq16u* src, Wyq32u* srcLen, Wyq8u* dst, Wyq32u* dstLen, int32_t bigEndian);

/* --- hashes --- */

/* Over len elements taken as unsigned values, in uint32 arithmetic: h = (h << 1) ^ c from 0 (Hash);
 * h = h * 33 ^ c from 5381, stopping before the first zero element (MSCS); h = h * 31 + c from 0 (SJ2).
 * A 16-bit string of values below 256 hashes like the 8-bit string of the same values. */
StatusCode wyqsHash_8u32u(const Wyq8u* src, int32_t len, Wyq32u* hash);
StatusCode wyqsHash_16u32u(const Wyq16u* src, int32_t len, Wyq32u* hash);
StatusCode wyqsHashMSCS_8u32u(const Wyq8u* src, int32_t len, Wyq32u* hash);
StatusCode wyqsHashMSCS_16u32u(const Wyq16u* src, int32_t len, Wyq32u* hash);
StatusCode wyqsHashSJ2_8u32u(const Wyq8u* src, int32_t len, Wyq32u* hash);
StatusCode wyqsHashSJ2_16u32u(const Wyq16u* src, int32_t len, Wyq32u* hash);

/* --- regular expressions --- */

/*
 * A compiling, backtracking engine in a Perl-style dialect: leftmost match, top-level alternatives in
 * order; greedy and lazy quantifiers (* + ? {m,n} with bounds up to 65535, {,n} = {0,n}); capturing,
 * non-capturing (?:), once-only (?>) and option groups, inline options i m s x; look-ahead and fixed-length
 * look-behind; conditionals on a group number or a look-around; back references (forward ones included);
 * \Q...\E; POSIX bracket names; \d \s \w and their negations (ASCII); \p and \P with Unicode 5.1
 * general categories, scripts and blocks; \x{...}, \X (a character and its marks), \C (one byte);
 * ^ $ \A \Z \z \G \b \B. Outside bracket classes the pattern is matched byte by byte; inside them UTF-8
 * is decoded into code points.
 * Where it departs from the common Perl-style syntax: no possessive quantifiers, named groups, recursion,
 * \g \k \K \R \h \N; \v is the vertical-tab byte and \s leaves it out; [:punct:], [:graph:] and
 * [:print:] run up to 0xFF and [:cntrl:] stops at 0x1F; literal bytes fold case for ASCII only; a
 * quantifier after a multi-byte literal repeats its last byte; the alternatives of a look-behind must
 * have one length (in characters); a greedy bracket class
 * or a repeated group repeats at most about limit / 4 times (10000 at most); captures of a look-around or
 * once-only group holding more than four capturing groups can stay set when the match goes on without
 * them; a pattern ending in a lone backslash or "\c" is refused (ErrRegexEscape); property names are
 * exact (no loose matching); the Unicode data is version 5.1.
 */

/* A compiled pattern: a caller-allocated block of the size wyqsRegExpGetSize reports. Its literal nodes
 * point into the block itself, so a block copied or moved to other memory still reads the original's bytes:
 * compile the pattern again where it is to live. */
typedef struct RegExpState RegExpState;

/* A matched piece of a subject: its first byte and its length; an unset group is {NULL, -1}. */
typedef struct RegExpMatch {
  const Wyq8u* ptr;
  int32_t len;
} RegExpMatch;

/* Block size for pattern: 20 * strlen(pattern) + 40052 bytes in the 32-bit builds, 24 * strlen(pattern)
 * + 48056 in the x86-64 builds; ErrSizeOverflow when that exceeds 2^31 - 1. */
StatusCode wyqsRegExpGetSize(const char* pattern, int32_t* size);
/* Compiles pattern with the option letters of options (any of "gimsx"; NULL for none) into state, which
 * must hold the size reported for the same pattern. A compile error writes the byte offset where it was
 * found to *errOffset (0 for a bad option letter); success leaves *errOffset alone. The block is
 * cleared first; the pattern may be freed after compilation. */
StatusCode wyqsRegExpInit(const char* pattern, const char* options, RegExpState* state, int32_t* errOffset);
/* The search's step budget (10000 after compilation; the recursion budget is a quarter of it). */
StatusCode wyqsRegExpSetMatchLimit(int32_t limit, RegExpState* state);
/* 1 (after compilation): a search steps between start positions by UTF-8 characters; 0: by bytes. */
StatusCode wyqsRegExpSetFormat(int32_t format, RegExpState* state);
/* Searches src[0, len) with a compiled state. *count holds the capacity of matches on entry and the
 * number of records written on return. Without the "g" option: the records of the first match (the whole
 * match, then each capturing group; unset groups {NULL, -1}), at most the capacity, WarnOverflow when
 * groups were left out. With "g": every match in turn, each contributing its group records (the whole
 * match only when the pattern has no capturing group), until the array is full; after an empty match a
 * non-empty match at the same position is tried, then the next position. ErrMatchLimit when the search
 * exceeded the state's match limit: the nesting of a path is bounded by limit / 4 (at most 10000 levels),
 * and the work spent at one start position by 100 * limit steps. A state block serves one search at a time. */
StatusCode wyqsRegExpFind_8u(const Wyq8u* src, int32_t len, RegExpState* state, RegExpMatch* matches, int32_t* count);

/* A parsed replacement template: a caller-allocated block of the size wyqsRegExpReplaceGetSize reports. It
 * points into the template, which must outlive it. */
typedef struct RegExpReplaceState RegExpReplaceState;
/* Block size for a template (NULL allowed): 12 * strlen + 12 bytes in the 32-bit builds, 16 * strlen + 16
 * in the x86-64 builds. */
StatusCode wyqsRegExpReplaceGetSize(const char* tmpl, int32_t* size);
/* Parses a template: "$&" is the whole match, "$" and decimal digits the group of that number (all digits
 * are read: "$12" is group 12); "$" followed by anything else, and "$0", give ErrReplaceTemplate. A
 * backslash is dropped and makes the next byte literal ("\$" is a dollar sign, "\\" a backslash). A NULL
 * template replaces matches by nothing. */
StatusCode wyqsRegExpReplaceInit(const char* tmpl, RegExpReplaceState* replace);
/* Copies src[0, *srcLen) to dst (room *dstLen) with the first match, or every match with "g", replaced by
 * the template. On return *srcLen holds the source bytes processed and *dstLen the bytes written; when a
 * match was found at least one byte of room is always left, and a piece that does not fit ends the copy.
 * matches and *count are the search's (as wyqsRegExpFind_8u; with "g" every record of each match). The
 * search's status is returned; when it found nothing or failed, the source is copied unchanged. */
StatusCode wyqsRegExpReplace_8u(const Wyq8u* src, int32_t* srcLen, Wyq8u* dst, int32_t* dstLen, RegExpMatch* matches,
                                int32_t* count, RegExpState* state, RegExpReplaceState* replace);

#ifdef __cplusplus
}
#endif
#endif
