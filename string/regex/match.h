// The search side of the regular-expression engine: the context of one search, the node interpreter and
// the node matchers it dispatches to (match.cpp: items and their repetition; groups.cpp: groups,
// look-arounds, once-only groups, back references and position assertions; search.cpp: the driver).
//
// Every matcher takes the subject position p, the number of subject bytes from p to the (possibly cut)
// subject end, and the context; the node it runs is c->node. Its verdict:
//   kMatch 0  the node and the whole rest of the current sequence matched from p;
//   kFail  1  no match from p (the caller backtracks);
//   kAbort 2  a budget ran out in a way that ends the search (ErrMatchLimit).
// A matcher that fails leaves everything of the search as it found it (group records, capture records,
// option bits, end index), so backtracking needs no other bookkeeping. Nothing reads or consumes bytes
// outside [p, p + rem).
//
// Budgets. The depth budget (limit / 4, at most kMaxDepthBudget) is held by one unit by every
// interpreter step and every matcher while it runs, so it bounds how deeply calls nest, and with it the
// machine stack a search needs; a step entered with the budget exhausted ends the whole search
// (ErrMatchLimit), so no search goes to that depth twice. The step budget (the limit) is held the same way and only makes an exhausted branch fail. Neither bounds
// work, since both are given back: the work budget counts interpreter steps and matcher entries without
// giving them back, from zero at each start position, up to kWorkPerLimit times the limit; running out
// ends the search with ErrMatchLimit too. c->aborted records either ending: every step then aborts.
#ifndef WYQ_STRING_REGEX_MATCH_H
#define WYQ_STRING_REGEX_MATCH_H

#include <stdint.h>

#include "frame/export.h"
#include "string/regex/chartest.h"
#include "string/regex/regex.h"

WYQ_NS_BEGIN
namespace rx {

enum : int32_t { kMatch = 0, kFail = 1, kAbort = 2 };

// Largest depth budget whatever the limit: 10000 units, four times what the default limit gives (2500).
// A unit takes at most about 140 bytes of machine stack (a repeated group is the deepest construct), so
// a search needs at most 2 MiB of stack, and 512 KiB at the default limit; the tests measure both.
constexpr int32_t kMaxDepthBudget = 10000;
// Work per start position: this many times the match limit (10^6 interpreter steps at the default
// limit). Ordinary patterns use a few steps per subject byte they look at.
constexpr int64_t kWorkPerLimit = 100;

// A group record of the state's group table (working memory of the search), eight int32 words.
struct __attribute__((packed)) GroupRecord {
  int32_t minLeft;   // repetitions still required
  int32_t maxLeft;   // repetitions still allowed
  int32_t open;      // index of the group's open node
  int32_t iterRem;   // remaining length where the current iteration began
  int32_t capture;   // capture number of a NodeCapture group, else 0
  int32_t lazy;      // 1 for a lazy quantifier
  int32_t cont;      // node index of the continuation after the group and its quantifier
  int32_t opts;      // option bits the group's body starts with
};
static_assert(sizeof(GroupRecord) == kGroupBytes, "group record layout");

// Bracket classes answered from a table for ASCII subject bytes: a class's verdict on a byte below 0x80
// depends only on that byte and on the case-folding and dot-all bits, so the search fills the table of
// a few classes once (for the option bits it starts with) and classAccepts reads it while those bits
// are in force. An unused slot has node -1.
struct ClassTable {
  int32_t node;
  int32_t opts;        // the OptIgnoreCase | OptDotAll bits it was filled with
  uint32_t bits[4];    // bit b: byte b is accepted
};
constexpr int32_t kClassTables = 4;
constexpr int32_t kClassTableOpts = OptIgnoreCase | OptDotAll;

struct Context {
  int32_t node;        // node the interpreter is about to run
  int32_t end;         // one past the last node of the current (sub-)sequence
  int32_t opts;        // OptDotAll / OptMultiline / OptIgnoreCase in force
  int32_t nonEmpty;    // 1: a whole match of length 0 is refused
  int32_t groupCount;  // capturing groups + 1
  int32_t nodeCount;
  int32_t steps;       // step budget
  int32_t format;      // 1: start positions step by UTF-8 characters
  bool aborted;        // a budget ran out: every step now aborts
  // Not beside steps: the two change together around every step, and a compiler that merges the two
  // updates into one 8-byte load and store makes each such load wait on the two 4-byte stores a nested
  // step made (a store-forwarding stall on every interpreter step).
  int32_t depth;       // depth budget
  int64_t work, workCap;
  const Wyq8u* start;  // the caller's subject start (assertions and look-behinds look back to it)
  const Wyq8u* endPos; // where the last completed (sub-)sequence ended
  RegExpNode* nodes;
  CaptureRecord* caps;
  GroupRecord* groups;
  ClassTable classes[kClassTables];
};

// Holds one unit of the depth budget for the lifetime of a matcher.
struct DepthUnit {
  Context* c;
  explicit DepthUnit(Context* ctx) : c(ctx) { --c->depth; }
  ~DepthUnit() { ++c->depth; }
  DepthUnit(const DepthUnit&) = delete;
  DepthUnit& operator=(const DepthUnit&) = delete;
};

// The entry test of every matcher: kAbort when the depth budget is exhausted or the work has run out,
// else 0 (and one unit of work is counted).
inline int32_t matcherEntry(Context* c) {
  if (c->depth < 0 || c->aborted) {
    c->aborted = true;
    return kAbort;
  }
  if (++c->work > c->workCap) {
    c->aborted = true;
    return kAbort;
  }
  return kMatch;
}

// Quantifier node after an item or group at index q (a NodeLazy or NodeGreedy below the end index), or null.
inline const RegExpNode* quantifierAt(const Context* c, int32_t q) {
  return q < c->end && isQuantifier(c->nodes[q].kind) ? &c->nodes[q] : nullptr;
}

// The required literal byte a continuation starting at node k begins with (a NodeChar or NodeString not
// followed by a quantifier of minimum 0), read off the nodes once for a matcher that tries the same
// continuation at many positions. The case-folding bit is that in force when it was read; a test made
// under other bits reads the nodes again.
struct ContinuationStart {
  bool required;   // false: the continuation has no required first byte
  uint32_t first;  // the byte
  int32_t fold;

  // Whether the continuation cannot match at p because p does not hold the byte.
  bool cannotStart(const Wyq8u* p, int32_t rem) const {
    return required && (rem < 1 || ownsChCmp(p[0], first, fold) != 0);
  }
};

inline ContinuationStart continuationStart(const Context* c, int32_t k) {
  const int32_t fold = c->opts & OptIgnoreCase;
  // The close of an unquantified group consumes nothing and cannot iterate: look past it.
  while (k < c->end && c->nodes[k].kind == NodeClose && !quantifierAt(c, k + 1)) ++k;
  if (k >= c->end) return {false, 0, fold};
  const RegExpNode& n = c->nodes[k];
  uint32_t first;
  if (n.kind == NodeChar) {
    first = static_cast<uint32_t>(n.a);
  } else if (n.kind == NodeString) {
    first = reinterpret_cast<const Wyq8u*>(n.d)[0];
  } else {
    return {false, 0, fold};
  }
  if (const RegExpNode* q = quantifierAt(c, k + 1); q && q->a < 1) return {false, 0, fold};
  return {true, first, fold};
}

// Whether a continuation starting at node k cannot match at p because it begins with a required literal
// byte that p does not hold.
inline bool continuationCannotStart(const Wyq8u* p, int32_t rem, const Context* c, int32_t k) {
  return continuationStart(c, k).cannotStart(p, rem);
}
// The same with the first byte read off before: cs must describe node k.
inline bool continuationCannotStart(const Wyq8u* p, int32_t rem, const Context* c, int32_t k,
                                    const ContinuationStart& cs) {
  if (cs.fold != (c->opts & OptIgnoreCase)) return continuationCannotStart(p, rem, c, k);
  return cs.cannotStart(p, rem);
}

// The interpreter (ownsRunFuncRegExp): runs node c->node and, through the matchers, the rest of the
// sequence.
int32_t ownsRunFuncRegExp(const Wyq8u* p, int32_t rem, Context* c);

// Bracket-class test of the character at p (rem >= 1) against the class at node i: its size in bytes when
// accepted, 0 when rejected, -1 when the class holds an unrecognised letter (it never matches).
// classAcceptsByNodes reads the class's member nodes; classAccepts first looks in the class tables.
int32_t classAcceptsByNodes(const Wyq8u* p, int32_t rem, const Context* c, int32_t i);
inline int32_t classAccepts(const Wyq8u* p, int32_t rem, const Context* c, int32_t i) {
  const uint32_t b = p[0];
  if (b < 0x80) {
    for (const ClassTable& t : c->classes) {
      if (t.node < 0) break;
      if (t.node == i && t.opts == (c->opts & kClassTableOpts)) return static_cast<int32_t>(t.bits[b >> 5] >> (b & 31) & 1);
    }
  }
  return classAcceptsByNodes(p, rem, c, i);
}
// Fills the class tables for the first kClassTables classes of the pattern whose verdicts can be
// tabled, under option bits opts; the other slots get node -1.
void fillClassTables(Context* c, int32_t opts);

// Items and repetition (match.cpp). i is the item's node (the class's for the bracket-class matchers,
// whose continuation is cont).
int32_t repeatItem(const Wyq8u* p, int32_t rem, Context* c, int32_t i);
int32_t ownsNodeCharacterClassQuantifierMax(const Wyq8u* p, int32_t rem, Context* c, int32_t i, int32_t minLeft,
                                            int32_t maxLeft, int32_t cont);
int32_t ownsNodeCharacterClassQuantifierMin(const Wyq8u* p, int32_t rem, Context* c, int32_t i, int32_t minLeft,
                                            int32_t maxLeft, int32_t cont);

// Groups and assertions (groups.cpp); each runs the node at c->node.
int32_t ownsNodeGrouping(const Wyq8u* p, int32_t rem, Context* c);
int32_t ownsNodeGroupingClose(const Wyq8u* p, int32_t rem, Context* c, int32_t k);
int32_t ownsNodeGroupingLookAhead(const Wyq8u* p, int32_t rem, Context* c);
int32_t ownsNodeGroupingLookBehind(const Wyq8u* p, int32_t rem, Context* c);
int32_t onceOnlyGreedy(const Wyq8u* p, int32_t rem, Context* c, int32_t i, int32_t m, int32_t x);
int32_t onceOnlyLazy(const Wyq8u* p, int32_t rem, Context* c, int32_t i, int32_t m, int32_t x);
int32_t ownsNodeBackReferenceQuantifierMax(const Wyq8u* p, int32_t rem, Context* c);
int32_t ownsNodeBackReferenceQuantifierMin(const Wyq8u* p, int32_t rem, Context* c);
// kMatch with c->node moved past the assertion (and past a skipped optional quantifier), or kFail.
int32_t ownsNodePosition(const Wyq8u* p, int32_t rem, Context* c);

// Runs the alternatives of the group body open+1 .. close-1 (bars with a == id) from p until one
// matches; the first alternative starts with option bits opts, a later one with its bar's. The verdict
// of the last run.
int32_t runAlternatives(const Wyq8u* p, int32_t rem, Context* c, int32_t open, int32_t close, int32_t opts);

}  // namespace rx
WYQ_NS_END

#endif
