// Groups and their repetition, look-ahead and look-behind, once-only groups, repeated back references and
// position assertions.
//
// A group's repetition state lives in its record of the state's group table (indexed by group id; a
// nested group always has another id than the groups around it). Each matcher that changes a record, a
// capture record or the option bits keeps the old values in its frame and puts them back when it fails,
// so a record always describes the innermost iteration that is still being tried.
#include "string/regex/match.h"

WYQ_NS_BEGIN
namespace rx {

namespace {

inline int32_t runFrom(const Wyq8u* p, int32_t rem, Context* c, int32_t node) {
  c->node = node;
  return ownsRunFuncRegExp(p, rem, c);
}

// The bar of group id inside open+1 .. close-1 after node from, or close when there is none.
int32_t nextBar(const Context* c, int32_t from, int32_t close, int32_t id) {
  for (int32_t k = from + 1; k < close; ++k)
    if (c->nodes[k].kind == NodeAlt && c->nodes[k].a == id) return k;
  return close;
}

// The continuation after a group: option bits of the close node, then the node after its quantifier.
inline int32_t continueAfter(const Wyq8u* p, int32_t rem, Context* c, int32_t close, int32_t cont) {
  c->opts = c->nodes[close].b;
  return runFrom(p, rem, c, cont);
}

// One iteration of group id: the alternatives of its body (for a conditional the branch its condition
// chooses); each run ends in the group's close, which runs everything after it.
int32_t iteration(const Wyq8u* p, int32_t rem, Context* c, int32_t id) {
  GroupRecord& g = c->groups[id];
  const int32_t open = g.open;
  const RegExpNode& o = c->nodes[open];
  const int32_t close = open + o.b + 1;
  const int32_t savedRem = g.iterRem;
  g.iterRem = rem;
  int32_t r;
  if (o.kind == NodeConditional) {
    const RegExpNode& cond = c->nodes[open + 1];
    bool holds;
    int32_t yes;
    if (cond.kind == NodeBackRef) {
      holds = cond.a >= 0 && cond.a < c->groupCount && c->caps[cond.a].len >= 0;
      yes = open + 2;
    } else {  // a look-around, run on its own up to its close
      const int32_t condClose = open + 1 + cond.b + 1;
      const int32_t savedEnd = c->end, savedOpts = c->opts;
      c->end = condClose + 1;
      r = runFrom(p, rem, c, open + 1);
      c->end = savedEnd;
      c->opts = savedOpts;
      if (r == kAbort) {
        g.iterRem = savedRem;
        return r;
      }
      holds = r == kMatch;
      yes = condClose + 1;
    }
    const int32_t bar = nextBar(c, yes - 1, close, id);
    c->opts = g.opts;
    if (holds) {
      r = runFrom(p, rem, c, yes);
    } else if (bar < close) {
      c->opts = c->nodes[bar].b;
      r = runFrom(p, rem, c, bar + 1);
    } else {
      r = ownsNodeGroupingClose(p, rem, c, close);  // no branch: the group matches empty
    }
  } else {
    r = runAlternatives(p, rem, c, open, close, g.opts);
  }
  if (r != kMatch) g.iterRem = savedRem;
  return r;
}

// After count iterations (the record's minimum and maximum left): a further iteration or the
// continuation, in the quantifier's order.
int32_t iterateOrLeave(const Wyq8u* p, int32_t rem, Context* c, int32_t id) {
  GroupRecord& g = c->groups[id];
  const int32_t close = g.open + c->nodes[g.open].b + 1;
  const int32_t savedOpts = c->opts;
  int32_t r = kFail;
  if (g.lazy) {
    if (g.minLeft <= 0) {
      r = continueAfter(p, rem, c, close, g.cont);
      if (r != kFail) return r;
      c->opts = savedOpts;
    }
    if (g.maxLeft < 1) return kFail;
    r = iteration(p, rem, c, id);
  } else {
    if (g.maxLeft >= 1) {
      r = iteration(p, rem, c, id);
      if (r != kFail) return r;
    }
    if (g.minLeft <= 0) r = continueAfter(p, rem, c, close, g.cont);
  }
  if (r != kMatch) c->opts = savedOpts;
  return r;
}

}  // namespace

int32_t runAlternatives(const Wyq8u* p, int32_t rem, Context* c, int32_t open, int32_t close, int32_t opts) {
  const int32_t id = c->nodes[open].a;
  int32_t start = open + 1;
  int32_t r = kFail;
  for (;;) {
    c->opts = opts;
    r = runFrom(p, rem, c, start);
    if (r != kFail) return r;
    const int32_t bar = nextBar(c, start - 1, close, id);
    if (bar >= close) return r;
    opts = c->nodes[bar].b;
    start = bar + 1;
  }
}

int32_t ownsNodeGrouping(const Wyq8u* p, int32_t rem, Context* c) {
  if (const int32_t e = matcherEntry(c)) return e;
  DepthUnit unit(c);
  const int32_t open = c->node;
  const RegExpNode& o = c->nodes[open];
  const int32_t close = open + o.b + 1;
  const RegExpNode* q = quantifierAt(c, close + 1);
  const int32_t cont = close + (q ? 2 : 1);
  if (q && q->b == 0) return runFrom(p, rem, c, cont);  // {0}: the group is skipped
  const int32_t id = o.a;
  GroupRecord& g = c->groups[id];
  const GroupRecord saved = g;
  const int32_t savedOpts = c->opts;
  g.minLeft = q ? q->a : 1;
  g.maxLeft = q ? q->b : 1;
  g.open = open;
  g.iterRem = rem;
  g.capture = o.kind == NodeCapture ? o.c : 0;
  g.lazy = q && q->kind == NodeLazy;
  g.cont = cont;
  g.opts = o.kind == NodeOptionGroup ? o.c : c->opts;
  const int32_t r = iterateOrLeave(p, rem, c, id);
  if (r != kMatch) {
    c->groups[id] = saved;
    c->opts = savedOpts;
  }
  return r;
}

int32_t ownsNodeGroupingClose(const Wyq8u* p, int32_t rem, Context* c, int32_t k) {
  if (const int32_t e = matcherEntry(c)) return e;
  DepthUnit unit(c);
  const int32_t id = c->nodes[k].a;
  if (id <= 0) return kFail;  // look-around and once-only bodies end at the end index, never here
  GroupRecord& g = c->groups[id];
  // Only the counts and the capture's two fields change here; everything the continuation changes it
  // puts back itself when it fails. They are kept field by field: a copy of the whole record or capture
  // record would be a wide load of memory written moments before in narrower stores (by the group's
  // open and the start of the attempt), which waits until those stores have left.
  const int32_t savedMin = g.minLeft, savedMax = g.maxLeft;
  const int32_t savedOpts = c->opts;
  const int32_t len = g.iterRem - rem;
  const Wyq8u* savedPtr = nullptr;
  int32_t savedLen = 0;
  CaptureRecord* cap = g.capture > 0 && g.capture < c->groupCount ? &c->caps[g.capture] : nullptr;
  if (cap) {
    savedPtr = cap->ptr;
    savedLen = cap->len;
    cap->ptr = p - len;
    cap->len = len;
  }
  g.minLeft = savedMin - 1;
  g.maxLeft = savedMax - 1;
  // An empty iteration ends the repetition, so empty iterations cannot loop.
  const int32_t r = len == 0 ? continueAfter(p, rem, c, k, g.cont) : iterateOrLeave(p, rem, c, id);
  if (r != kMatch) {
    g.minLeft = savedMin;
    g.maxLeft = savedMax;
    if (cap) {
      cap->ptr = savedPtr;
      cap->len = savedLen;
    }
    c->opts = savedOpts;
  }
  return r;
}

namespace {

// The capture records of the capturing groups inside a look-around or once-only body (consecutive
// numbers), kept while the rest of the pattern runs after the body matched: when that fails they are put
// back, so a group whose text was not part of the match is not reported. Bodies with more capturing
// groups than kept here leave theirs as the body set them.
struct BodyCaptures {
  static constexpr int32_t kKept = 4;
  int32_t first = 0, count = 0;
  CaptureRecord saved[kKept];

  BodyCaptures(const Context* c, int32_t open) {
    const int32_t close = open + c->nodes[open].b + 1;
    int32_t lo = INT32_MAX, hi = -1;
    for (int32_t k = open + 1; k < close; ++k)
      if (c->nodes[k].kind == NodeCapture) {
        lo = c->nodes[k].c < lo ? c->nodes[k].c : lo;
        hi = c->nodes[k].c > hi ? c->nodes[k].c : hi;
      }
    if (hi < 0 || hi - lo + 1 > kKept || hi >= c->groupCount) return;
    first = lo;
    count = hi - lo + 1;
    for (int32_t g = 0; g < count; ++g) saved[g] = c->caps[first + g];
  }
  // r: the verdict of everything after the body.
  int32_t restoreUnless(int32_t r, Context* c) const {
    if (r != kMatch)
      for (int32_t g = 0; g < count; ++g) c->caps[first + g] = saved[g];
    return r;
  }
};

// Runs the body of the look-around or once-only group at open from p (its close ends a run). Whether a
// body run matched (kMatch, with c->endPos where it ended), failed or aborted; options and end index are
// as they were.
int32_t runBody(const Wyq8u* p, int32_t rem, Context* c, int32_t open) {
  const int32_t close = open + c->nodes[open].b + 1;
  const int32_t savedEnd = c->end, savedOpts = c->opts;
  c->end = close;
  const int32_t r = runAlternatives(p, rem, c, open, close, savedOpts);
  c->end = savedEnd;
  c->opts = savedOpts;
  return r;
}

// The outcome of a look-around body run r: continue after the close, or fail.
int32_t afterLookAround(const Wyq8u* p, int32_t rem, Context* c, int32_t open, bool negative, int32_t r,
                        const BodyCaptures& kept) {
  if (c->aborted) return kAbort;
  const bool matched = r == kMatch;
  // A positive assertion whose body aborted lets the match go on; a negative one counts it as not matching.
  const bool holds = negative ? !matched : (matched || r == kAbort);
  if (!holds) return kept.restoreUnless(kFail, c);
  return kept.restoreUnless(runFrom(p, rem, c, open + c->nodes[open].b + 2), c);
}

}  // namespace

int32_t ownsNodeGroupingLookAhead(const Wyq8u* p, int32_t rem, Context* c) {
  if (const int32_t e = matcherEntry(c)) return e;
  DepthUnit unit(c);
  const int32_t open = c->node;
  const BodyCaptures kept(c, open);
  const int32_t r = runBody(p, rem, c, open);
  return afterLookAround(p, rem, c, open, c->nodes[open].kind == NodeNegLookAhead, r, kept);
}

int32_t ownsNodeGroupingLookBehind(const Wyq8u* p, int32_t rem, Context* c) {
  if (const int32_t e = matcherEntry(c)) return e;
  DepthUnit unit(c);
  const int32_t open = c->node;
  const RegExpNode& o = c->nodes[open];
  const bool negative = o.kind == NodeNegLookBehind;
  if (p - c->start < o.c) return negative ? runFrom(p, rem, c, open + o.b + 2) : kFail;
  const int32_t back = ownsRewindUnicodeStr(c->start, p, o.c);
  const BodyCaptures kept(c, open);
  const int32_t r = runBody(p - back, rem + back, c, open);
  // The body has a fixed length: a body match that ends elsewhere is none.
  const int32_t v = r == kMatch && c->endPos != p ? kFail : r;
  return afterLookAround(p, rem, c, open, negative, v, kept);
}

int32_t onceOnlyGreedy(const Wyq8u* p, int32_t rem, Context* c, int32_t i, int32_t m, int32_t x) {
  if (const int32_t e = matcherEntry(c)) return e;
  DepthUnit unit(c);
  const int32_t close = i + c->nodes[i].b + 1;
  const int32_t cont = close + (quantifierAt(c, close + 1) ? 2 : 1);
  const BodyCaptures kept(c, i);
  if (x >= 1) {
    const int32_t r = runBody(p, rem, c, i);
    if (c->aborted) return kAbort;
    if (r == kFail) {
      if (m >= 1) return kFail;
    } else {
      const int32_t used = r == kMatch ? static_cast<int32_t>(c->endPos - p) : 0;
      if (used >= 1) {
        const int32_t v = onceOnlyGreedy(p + used, rem - used, c, i, m - 1, x - 1);
        if (v == kMatch || m >= 1) return kept.restoreUnless(v, c);
      }
      kept.restoreUnless(kFail, c);  // zero iterations here: the body's captures are not part of the match
    }
  }
  return runFrom(p, rem, c, cont);
}

int32_t onceOnlyLazy(const Wyq8u* p, int32_t rem, Context* c, int32_t i, int32_t m, int32_t x) {
  if (const int32_t e = matcherEntry(c)) return e;
  DepthUnit unit(c);
  const int32_t close = i + c->nodes[i].b + 1;
  const int32_t cont = close + 2;
  const BodyCaptures kept(c, i);
  for (;;) {
    if (m < 1) {
      if (const int32_t r = runFrom(p, rem, c, cont); r != kFail) return r;
    }
    if (x < 1) return kept.restoreUnless(kFail, c);
    const int32_t r = runBody(p, rem, c, i);
    if (c->aborted) return kAbort;
    if (r == kFail) return kept.restoreUnless(kFail, c);
    const int32_t used = r == kMatch ? static_cast<int32_t>(c->endPos - p) : 0;
    --m;
    --x;
    if (used == 0) return kept.restoreUnless(runFrom(p, rem, c, cont), c);
    p += used;
    rem -= used;
    if (const int32_t e = matcherEntry(c)) return e;
  }
}

namespace {

inline bool copyFollows(const Wyq8u* p, int32_t rem, const CaptureRecord& t, int32_t fold) {
  if (t.len > rem) return false;
  for (int32_t k = 0; k < t.len; ++k)
    if (ownsChCmp(p[k], t.ptr[k], fold) != 0) return false;
  return true;
}

// Back reference at c->node with its quantifier: greedy or lazy over the count of copies. An unset group
// (length -1) fails with a minimum of 1 or more and matches zero copies with a minimum of 0.
int32_t backReference(const Wyq8u* p, int32_t rem, Context* c, bool lazy) {
  if (const int32_t e = matcherEntry(c)) return e;
  DepthUnit unit(c);
  const int32_t i = c->node;
  const RegExpNode& n = c->nodes[i];
  const RegExpNode& q = c->nodes[i + 1];
  const int32_t cont = i + 2;
  const int32_t m = q.a, x = q.b;
  const int32_t fold = c->opts & OptIgnoreCase;
  const ContinuationStart cs = continuationStart(c, cont);
  const auto tryAt = [&](const Wyq8u* pos) -> int32_t {
    const int32_t left = static_cast<int32_t>(p + rem - pos);
    if (continuationCannotStart(pos, left, c, cont, cs)) return kFail;
    const int32_t r = runFrom(pos, left, c, cont);
    return r == kAbort && !c->aborted ? kFail : r;
  };
  const CaptureRecord t = n.a >= 0 && n.a < c->groupCount ? c->caps[n.a] : CaptureRecord{nullptr, -1, {}};
  if (t.len < 0) return m >= 1 ? kFail : tryAt(p);
  if (static_cast<int64_t>(t.len) * m > rem) return kFail;
  const Wyq8u* pos = p;
  int32_t count = 0;
  for (; count < m; ++count, pos += t.len)
    if (!copyFollows(pos, static_cast<int32_t>(p + rem - pos), t, fold)) return kFail;
  if (t.len == 0) return tryAt(pos);
  if (lazy) {
    for (;;) {
      if (const int32_t r = tryAt(pos); r != kFail) return r;
      if (count >= x || !copyFollows(pos, static_cast<int32_t>(p + rem - pos), t, fold)) return kFail;
      pos += t.len;
      ++count;
    }
  }
  while (count < x && copyFollows(pos, static_cast<int32_t>(p + rem - pos), t, fold)) {
    pos += t.len;
    ++count;
  }
  for (;;) {
    if (const int32_t r = tryAt(pos); r != kFail) return r;
    if (count <= m) return kFail;
    pos -= t.len;
    --count;
  }
}

inline bool isWordAt(const Wyq8u* p) { return ownsIsItWord(p[0]) == 0; }

}  // namespace

int32_t ownsNodeBackReferenceQuantifierMax(const Wyq8u* p, int32_t rem, Context* c) { return backReference(p, rem, c, false); }
int32_t ownsNodeBackReferenceQuantifierMin(const Wyq8u* p, int32_t rem, Context* c) { return backReference(p, rem, c, true); }

int32_t ownsNodePosition(const Wyq8u* p, int32_t rem, Context* c) {
  const int32_t i = c->node;
  if (const RegExpNode* q = quantifierAt(c, i + 1)) {
    if (q->a == 0) {  // an optional assertion is skipped
      c->node = i + 2;
      return kMatch;
    }
  }
  const bool atStart = p == c->start;
  const bool prevNewline = !atStart && p[-1] == 0x0A;
  const bool multiline = c->opts & OptMultiline;
  bool holds;
  switch (c->nodes[i].a) {
    case 'A':
    case 'G': holds = atStart; break;
    case 'z': holds = rem == 0; break;
    case 'Z': holds = rem == 0 || (rem == 1 && p[0] == 0x0A); break;
    case 'b':
    case 'B': {
      const bool before = !atStart && isWordAt(p - 1);
      const bool after = rem > 0 && isWordAt(p);
      holds = (before != after) == (c->nodes[i].a == 'b');
      break;
    }
    case '^': holds = multiline ? atStart || (rem > 0 && prevNewline) : atStart; break;
    case '$':
      holds = multiline ? rem == 0 || p[0] == 0x0A : rem == 0 || (rem == 1 && p[0] == 0x0A);
      break;
    case 0x80: holds = atStart || prevNewline; break;
    default: holds = false; break;
  }
  if (!holds) return kFail;
  c->node = i + 1;
  return kMatch;
}

}  // namespace rx
WYQ_NS_END
