// The regular-expression engine: the state block, its node records and the compiler's internal entries.
//
// A pattern is compiled (compile.cpp) into one caller-owned block sized by wyqsRegExpGetSize; searches run
// the nodes of that block. The block has no alignment requirement and holds, in order:
//
//   header          8 int32 words (32 bytes; see Header below)
//   group table     1000 records of 8 int32 words, one per group id 0..999: working memory of the search
//                   (word 2 holds the index of the group's open node while a search runs)
//   capture table   1000 RegExpMatch records: record g is the text of capture group g, record 0 the whole
//                   match; an unset record is {null, -1}
//   node array      RegExpNode records in pattern order (kNodeBytes each)
//   literal pool    the bytes of every NodeString, in node order, directly behind the last node
//
// Sizes: 32-bit builds 20 * strlen(pattern) + 40052 bytes (8-byte capture records, 20-byte nodes); x86-64
// builds 24 * strlen(pattern) + 48056 (16-byte records, 24-byte nodes whose operand d holds a pointer).
// Nodes and pool together get kNodeBytes * (length + 1) bytes: no construct takes more than kNodeBytes of
// nodes and pool per pattern byte (a run of L bytes is one node and L pool bytes; ".*" is the line-start
// marker, the dot and its quantifier), so compilation always fits.
//
// Node kinds and operands (operands a kind does not use are 0):
//   NodeChar       a = byte value (below 0x80 when it is a class member); c = option bits when the node is
//                  the trailing literal, or the negation flag (0 / -1) of a negated POSIX bracket member
//   NodeString     b = length (2 and up), d = pointer to its bytes in the literal pool; c as NodeChar
//   NodeBackRef    a = capture number (1 and up)
//   NodeClass      a = 0, or -1 for a negated class; b = number of member nodes that follow it
//   NodeClassLetter a = 'd' 'D' 's' 'S' 'w' 'W', or '.' for the dot; c = negation flag as NodeChar
//   NodePosition   a = '^' '$' 'A' 'B' 'G' 'Z' 'b' 'z', or 0x80 for the line-start marker
//   NodeAlt        a = id of the group whose alternatives it separates (0 at top level, negative for
//                  look-arounds and once-only groups); b = option bits in force at the bar
//   NodeRange      a = low, b = high code point (inclusive); c = negation flag; only as a class member
//   NodeLazy/NodeGreedy a = minimum, b = maximum (kUnbounded = no maximum); repeat the item before them
//   group open nodes (NodeLookBehind .. NodeOnceOnly): a = group id (negated for the four look-arounds and
//                  NodeOnceOnly), b = number of inner nodes (open+1 .. open+b), the NodeClose at
//                  open+b+1 and a quantifier of the group after it. NodeLookBehind/NodeNegLookBehind:
//                  c = fixed body length in characters; NodeOptionGroup: c = option bits inside;
//                  NodeCapture: c = capture number. A NodeConditional's first inner node is its
//                  condition: a NodeBackRef (a = group number, possibly not a group) or a look-around.
//   NodeClose      a = the id as stored in its open node; b = option bits reinstated after the group;
//                  c = 1 for a NodeCapture/NodeGroup whose last inner node is a quantifier and whose body
//                  is one character wide, -1 once a quantifier applies to such a group, else 0
//   NodeOptionSet  a = option bits for the rest of the enclosing group
//   NodeAnyByte    "\C"          NodeGrapheme "\X"
//   NodeCodePoint  a = code point ("\x{...}", or a class member of 0x80 and up)
//   NodeCategory   a = general-category mask, b = negation flag (unicode.h)
//   NodeCodeRange  a = low, b = high, c = negation flag
//   NodeScript     a = 1, b = negation flag, c = number of ranges, d = pointer to the script's ranges
// Class members are NodeChar, NodeCodePoint, NodeRange, NodeClassLetter, NodeCategory, NodeCodeRange and
// NodeScript; a quantifier of a class follows its last member.
#ifndef WYQ_STRING_REGEX_REGEX_H
#define WYQ_STRING_REGEX_REGEX_H

#include <stddef.h>
#include <stdint.h>

#include "frame/export.h"
#include "wyq/wyqstring.h"

WYQ_NS_BEGIN
namespace rx {

enum NodeKind : int32_t {
  NodeChar = 0x10000000,
  NodeString,
  NodeBackRef,
  NodeClass,
  NodeClassLetter,
  NodePosition,
  NodeAlt,
  NodeRange,
  NodeLazy,
  NodeGreedy,
  NodeLookBehind,
  NodeNegLookBehind,
  NodeLookAhead,
  NodeNegLookAhead,
  NodeOptionGroup,
  NodeConditional,
  NodeCapture,
  NodeGroup,
  NodeOnceOnly,
  NodeClose,
  NodeOptionSet,
  NodeAnyByte,
  NodeCodePoint,
  NodeCategory,
  NodeCodeRange,
  NodeScript,
  NodeGrapheme,
};

inline bool isQuantifier(int32_t k) { return k == NodeLazy || k == NodeGreedy; }
inline bool isGroupOpen(int32_t k) { return k >= NodeLookBehind && k <= NodeOnceOnly; }
inline bool isLookAround(int32_t k) { return k >= NodeLookBehind && k <= NodeNegLookAhead; }
// Groups whose stored id is negated: reaching a bar of their body ends a sub-match.
inline bool hasNegatedId(int32_t k) { return isLookAround(k) || k == NodeOnceOnly; }

// Option bits (header word 1 and the option operands).
enum : int32_t { OptDotAll = 0x01, OptMultiline = 0x02, OptIgnoreCase = 0x04, OptExtended = 0x08, OptGlobal = 0x10 };
// Search modes (header word 7).
enum : int32_t { SearchGeneral = 0, SearchLeadingLiteral = 1, SearchLiteralAlternatives = 2 };

constexpr int32_t TagRegExp = 0x78456772;
constexpr int32_t kUnbounded = 0x3FFFFFFF;
constexpr int32_t kMaxBound = 65535;         // largest {m,n} bound
constexpr int32_t kDefaultMatchLimit = 10000;
constexpr int32_t kGroupSlots = 1000;        // group ids 0..999, capture records 0..999
constexpr int32_t kMaxGroupId = 999;
constexpr int32_t kMaxDepth = 999;
constexpr int32_t kMaxCaptureCount = 1000;   // capturing groups before the last accepted one

// A node: kind and operands a, b, c, then d (pointer-wide: 20 bytes in the 32-bit builds, 24 in x86-64).
struct __attribute__((packed)) RegExpNode {
  int32_t kind, a, b, c;
  intptr_t d;
};
// A capture record as the block holds it: the public RegExpMatch, read without an alignment assumption.
struct __attribute__((packed)) CaptureRecord {
  const Wyq8u* ptr;
  int32_t len;
  char pad[sizeof(RegExpMatch) - sizeof(const Wyq8u*) - sizeof(int32_t)];
};
static_assert(sizeof(CaptureRecord) == sizeof(RegExpMatch), "capture record layout");

struct __attribute__((packed)) Header {
  int32_t tag;
  int32_t options;
  int32_t nodeCount;
  int32_t groupCount;       // capturing groups + 1
  int32_t trailingLiteral;  // index of the literal every match ends with; -1 none; -2 a top-level bar
  int32_t matchLimit;
  int32_t format;           // 1: start positions step by UTF-8 characters; 0: by bytes
  int32_t searchMode;
};

constexpr size_t kHeaderBytes = 32;
constexpr size_t kGroupBytes = 32;
constexpr size_t kNodeBytes = sizeof(RegExpNode);
constexpr size_t kGroupTableOffset = kHeaderBytes;
constexpr size_t kCaptureTableOffset = kGroupTableOffset + kGroupSlots * kGroupBytes;
constexpr size_t kNodeArrayOffset = kCaptureTableOffset + kGroupSlots * sizeof(RegExpMatch);
static_assert(kNodeBytes == (sizeof(void*) == 8 ? 24 : 20), "node layout");
static_assert(kNodeArrayOffset == (sizeof(void*) == 8 ? 48032 : 40032), "block layout");

// Block size for a pattern of len bytes, in 64-bit arithmetic.
inline uint64_t stateBytes(uint64_t len) { return kNodeArrayOffset + kNodeBytes * (len + 1); }

inline Header* header(void* state) { return static_cast<Header*>(state); }
inline RegExpNode* nodesOf(void* state) {
  return reinterpret_cast<RegExpNode*>(static_cast<uint8_t*>(state) + kNodeArrayOffset);
}
inline CaptureRecord* capturesOf(void* state) {
  return reinterpret_cast<CaptureRecord*>(static_cast<uint8_t*>(state) + kCaptureTableOffset);
}

// Length of a zero-terminated string, or -1 when it is longer than any pattern whose block size fits
// 2^31 - 1 bytes.
int64_t patternLength(const char* p);

// The pattern compiler (wyqsRegExpInit after its null checks): compiles pattern into the block at state,
// which holds stateBytes(strlen(pattern)) bytes. Returns StatusOk or a compile error, with the error
// offset written to *errOffset on an error only.
StatusCode compilePattern(const uint8_t* pattern, int32_t len, const char* options, void* state, int32_t* errOffset);

// Byte comparison of the first n bytes: 0 when n < 1 or they agree, else the difference of the first
// unequal pair (a byte minus b byte).
int32_t ownsStrCmp(const uint8_t* a, const uint8_t* b, int32_t n);

// Group length of a look-behind body in characters (the steps the matcher takes back): the open node at
// open with m inner nodes, whose literal nodes still hold their offsets into the pattern pat (while
// compiling); -1 when the alternatives differ in length.
int32_t ownsCountLenGroupingLookBehind(const RegExpNode* nodes, const Wyq8u* pat, int32_t open, int32_t m);

}  // namespace rx
WYQ_NS_END

#endif
