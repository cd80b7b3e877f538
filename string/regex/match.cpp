// The node interpreter and the item matchers: single items, their greedy and lazy repetition, bracket
// classes, and the any-byte and grapheme repetitions the interpreter runs itself.
#include "string/regex/match.h"

WYQ_NS_BEGIN
namespace rx {

namespace {

// Length of the grapheme cluster at p (rem >= 1), or 0 when p holds a mark. Out of line: the cell it
// passes by address would give the interpreter step a stack guard to set and check on every call.
__attribute__((noinline)) int32_t graphemeAt(const Wyq8u* p, int32_t rem) {
  int32_t len = 0;
  return ownsIsCombinedSymbol(p, static_cast<size_t>(rem), &len) == 0 ? len : 0;
}

// One repetition of an item at p (rem >= 1 bytes left): its size in bytes, or 0 when the character there
// is not one.
struct Item {
  const RegExpNode* node;
  const ByteBits* letter;  // NodeClassLetter: the bytes its letter accepts
  int32_t fold;

  int32_t one(const Wyq8u* p, int32_t rem) const {
    switch (node->kind) {
      case NodeChar: return ownsChCmp(p[0], static_cast<uint32_t>(node->a), fold) == 0 ? 1 : 0;
      case NodeAnyByte: return 1;
      case NodeClassLetter: {
        if (!letter || !letter->has(p[0])) return 0;
        return ownsGetCharSize(p, static_cast<size_t>(rem));
      }
      case NodeGrapheme: return graphemeAt(p, rem);
      default: {  // NodeCodePoint and the property kinds
        const DecodedChar d = decodeChar(p, static_cast<size_t>(rem));
        return ownsCheckUnicodeSymbol(d.value, node, fold) >= 0 ? d.size : 0;
      }
    }
  }
  // Size of the last repetition ending at pos, the repetitions having started at from.
  int32_t last(const Wyq8u* from, const Wyq8u* pos, int32_t rem) const {
    switch (node->kind) {
      case NodeChar:
      case NodeAnyByte: return 1;
      case NodeGrapheme: {  // clusters are only known counting forward: scan them again from the start
        const Wyq8u* q = from;
        int32_t n = 0;
        while (q < pos) {
          n = one(q, static_cast<int32_t>(pos - q) + rem);
          q += n;
        }
        return n;
      }
      // A byte below 0x80 is a character of its own whatever precedes it (pos > from here).
      default: return pos[-1] < 0x80 ? 1 : ownsRewindUnicodeStr(from, pos, 1);
    }
  }
};

Item itemOf(const Context* c, int32_t i) {
  const RegExpNode* n = &c->nodes[i];
  Item it{n, nullptr, c->opts & OptIgnoreCase};
  if (n->kind == NodeClassLetter) it.letter = classLetter(n->a, c->opts & OptDotAll).bits;
  return it;
}

}  // namespace

void fillClassTables(Context* c, int32_t opts) {
  const int32_t saved = c->opts;
  c->opts = opts;
  int32_t slot = 0;
  for (int32_t i = 0; i < c->nodeCount && slot < kClassTables; ++i) {
    if (c->nodes[i].kind != NodeClass) continue;
    ClassTable t{i, opts & kClassTableOpts, {0, 0, 0, 0}};
    bool tabled = true;
    for (uint32_t b = 0; b < 0x80 && tabled; ++b) {
      const Wyq8u byte = static_cast<Wyq8u>(b);
      const int32_t r = classAcceptsByNodes(&byte, 1, c, i);
      if (r < 0) tabled = false;
      if (r > 0) t.bits[b >> 5] |= 1u << (b & 31);
    }
    if (tabled) c->classes[slot++] = t;
  }
  for (; slot < kClassTables; ++slot) c->classes[slot].node = -1;
  c->opts = saved;
}

int32_t classAcceptsByNodes(const Wyq8u* p, int32_t rem, const Context* c, int32_t i) {
  const RegExpNode* cls = &c->nodes[i];
  const int32_t fold = c->opts & OptIgnoreCase;
  const DecodedChar d = decodeChar(p, static_cast<size_t>(rem));
  const auto lower = [&](uint32_t v) { return fold ? ownsToLowerUnicode(v) : v; };
  int32_t acc = -1;
  for (int32_t k = 1; k <= cls->b && acc < 0; ++k) {
    const RegExpNode& m = cls[k];
    int32_t r;
    switch (m.kind) {
      case NodeChar: r = ownsChCmp(p[0], static_cast<uint32_t>(m.a), fold) ^ m.c; break;
      case NodeClassLetter: {
        const BytePredicate f = ownsNodeLetterRangeChange(m.a, c->opts & OptDotAll);
        if (!f) return -1;
        r = f(p[0]) ^ m.c;
        break;
      }
      case NodeRange: {
        if (m.a < 256 && m.b < 256 && d.size == 1) {
          r = ownsIsItInRange(p[0], m.a, m.b, fold);
        } else {
          const int64_t v = lower(d.value), lo = lower(static_cast<uint32_t>(m.a)), hi = lower(static_cast<uint32_t>(m.b));
          r = v >= lo && v <= hi ? 0 : -1;
        }
        r ^= m.c;
        break;
      }
      case NodeCodePoint: r = (lower(d.value) == lower(static_cast<uint32_t>(m.a)) ? 0 : -1) ^ m.c; break;
      default: r = ownsCheckUnicodeSymbol(d.value, &m, fold) >= 0 ? 0 : -1; break;
    }
    acc &= r;
  }
  return (acc ^ cls->a) >= 0 ? d.size : 0;
}

// Greedy and lazy repetition of one item (the letter, class-letter, code-point, property, grapheme and
// any-byte matchers): the item at node i, its quantifier at i + 1, the continuation at i + 2. Iterative: the count is backtracked here, one continuation run per count. A
// kAbort from a continuation counts as a failure of that count unless the work budget ran out.
int32_t repeatItem(const Wyq8u* p, int32_t rem, Context* c, int32_t i) {
  if (const int32_t e = matcherEntry(c)) return e;
  DepthUnit unit(c);
  const Item item = itemOf(c, i);
  const RegExpNode& q = c->nodes[i + 1];
  const int32_t cont = i + 2;
  const int32_t m = q.a, x = q.b;
  const bool lazy = q.kind == NodeLazy;
  const Wyq8u* const end = p + rem;
  const Wyq8u* pos = p;
  int32_t count = 0;
  const auto oneMore = [&]() {
    if (pos >= end) return false;
    const int32_t n = item.one(pos, static_cast<int32_t>(end - pos));
    if (n < 1) return false;
    pos += n;
    ++count;
    return true;
  };
  const ContinuationStart cs = continuationStart(c, cont);
  const auto tryHere = [&]() -> int32_t {
    if (continuationCannotStart(pos, static_cast<int32_t>(end - pos), c, cont, cs)) return kFail;
    c->node = cont;
    const int32_t r = ownsRunFuncRegExp(pos, static_cast<int32_t>(end - pos), c);
    return r == kAbort && !c->aborted ? kFail : r;
  };
  while (count < m)
    if (!oneMore()) return kFail;
  if (lazy) {
    for (;;) {
      if (const int32_t r = tryHere(); r != kFail) return r;
      if (count >= x || !oneMore()) return kFail;
    }
  }
  while (count < x && oneMore()) {
  }
  for (;;) {
    if (const int32_t r = tryHere(); r != kFail) return r;
    if (count <= m) return kFail;
    pos -= item.last(p, pos, static_cast<int32_t>(end - pos));
    --count;
  }
}

// Bracket classes repeat recursively, one level (and one depth unit) per repetition: the greedy form
// holds its unit while the deeper repetitions run, so the depth budget bounds the count.
int32_t ownsNodeCharacterClassQuantifierMax(const Wyq8u* p, int32_t rem, Context* c, int32_t i, int32_t minLeft,
                                            int32_t maxLeft, int32_t cont) {
  if (const int32_t e = matcherEntry(c)) return e;
  DepthUnit unit(c);
  if (minLeft >= 1 && rem == 0) return kFail;
  if (maxLeft >= 1 && rem > 0) {
    const int32_t n = classAccepts(p, rem, c, i);
    if (n < 0) return kFail;
    if (n > 0) {
      const int32_t r = ownsNodeCharacterClassQuantifierMax(p + n, rem - n, c, i, minLeft - 1, maxLeft - 1, cont);
      if (r != kFail || minLeft >= 1) return r;
    } else if (minLeft >= 1) {
      return kFail;
    }
  }
  if (continuationCannotStart(p, rem, c, cont)) return kFail;
  c->node = cont;
  return ownsRunFuncRegExp(p, rem, c);
}

int32_t ownsNodeCharacterClassQuantifierMin(const Wyq8u* p, int32_t rem, Context* c, int32_t i, int32_t minLeft,
                                            int32_t maxLeft, int32_t cont) {
  const ContinuationStart cs = continuationStart(c, cont);
  for (;;) {
    if (const int32_t e = matcherEntry(c)) return e;
    if (minLeft < 1 && !continuationCannotStart(p, rem, c, cont, cs)) {
      DepthUnit unit(c);
      c->node = cont;
      if (const int32_t r = ownsRunFuncRegExp(p, rem, c); r != kFail) return r;
    }
    if (rem == 0 || maxLeft < 1) return kFail;
    const int32_t n = classAccepts(p, rem, c, i);
    if (n < 1) return kFail;
    p += n;
    rem -= n;
    --minLeft;
    --maxLeft;
  }
}

namespace {

// Consumes n bytes and runs the rest of the sequence from node next.
inline int32_t advance(const Wyq8u* p, int32_t rem, Context* c, int32_t n, int32_t next) {
  c->node = next;
  return ownsRunFuncRegExp(p + n, rem - n, c);
}

int32_t stringMatches(const Wyq8u* p, int32_t rem, const Wyq8u* s, int32_t n, int32_t fold) {
  if (n > rem) return 0;
  for (int32_t k = 0; k < n; ++k)
    if (ownsChCmp(p[k], s[k], fold) != 0) return 0;
  return 1;
}

int32_t step(const Wyq8u* p, int32_t rem, Context* c) {
  for (;;) {
    const int32_t i = c->node;
    if (i >= c->end) {
      c->endPos = p;
      if (c->end == c->nodeCount) {  // the whole pattern
        if (c->nonEmpty && p == c->caps[0].ptr) return kFail;
        c->caps[0].len = static_cast<int32_t>(p - c->caps[0].ptr);
      }
      return kMatch;
    }
    if (rem < 0) return kFail;
    const RegExpNode& n = c->nodes[i];
    // An item followed by its quantifier (a group's quantifier follows its close, a class's its members).
    const bool item = n.kind == NodeChar || n.kind == NodeClassLetter || n.kind == NodeAnyByte || n.kind == NodeBackRef ||
                      n.kind == NodeCodePoint || n.kind == NodeCategory || n.kind == NodeCodeRange ||
                      n.kind == NodeScript || n.kind == NodeGrapheme;
    const RegExpNode* q = item ? quantifierAt(c, i + 1) : nullptr;
    if (q && rem == 0 && q->a > 0 && n.kind != NodeBackRef) return kFail;
    const int32_t fold = c->opts & OptIgnoreCase;
    switch (n.kind) {
      case NodeChar:
        if (q) return repeatItem(p, rem, c, i);
        if (rem < 1 || ownsChCmp(p[0], static_cast<uint32_t>(n.a), fold) != 0) return kFail;
        return advance(p, rem, c, 1, i + 1);
      case NodeString:
        if (!stringMatches(p, rem, reinterpret_cast<const Wyq8u*>(n.d), n.b, fold)) return kFail;
        return advance(p, rem, c, n.b, i + 1);
      case NodeBackRef: {
        if (q) return q->kind == NodeLazy ? ownsNodeBackReferenceQuantifierMin(p, rem, c)
                                          : ownsNodeBackReferenceQuantifierMax(p, rem, c);
        if (n.a >= c->groupCount || n.a < 0) return kFail;
        const CaptureRecord t = c->caps[n.a];
        if (t.len < 0 || !stringMatches(p, rem, t.ptr, t.len, fold)) return kFail;
        const int32_t r = advance(p, rem, c, t.len, i + 1);
        return r == kAbort && !c->aborted ? kFail : r;
      }
      case NodeClass: {
        const RegExpNode* cq = quantifierAt(c, i + n.b + 1);
        const int32_t cont = i + n.b + (cq ? 2 : 1);
        if (!cq) return ownsNodeCharacterClassQuantifierMax(p, rem, c, i, 1, 1, cont);
        if (rem == 0 && cq->a > 0) return kFail;
        if (cq->kind == NodeLazy) return ownsNodeCharacterClassQuantifierMin(p, rem, c, i, cq->a, cq->b, cont);
        return ownsNodeCharacterClassQuantifierMax(p, rem, c, i, cq->a, cq->b, cont);
      }
      case NodeClassLetter: {
        if (q) return repeatItem(p, rem, c, i);
        const ByteBits* bits = classLetter(n.a, c->opts & OptDotAll).bits;
        if (rem < 1 || !bits || !bits->has(p[0])) return kFail;
        const int32_t r = advance(p, rem, c, ownsGetCharSize(p, static_cast<size_t>(rem)), i + 1);
        return r == kAbort && !c->aborted ? kFail : r;
      }
      case NodePosition:
        if (const int32_t r = ownsNodePosition(p, rem, c)) return r;
        continue;  // the assertion held: the next node runs in this step
      case NodeAlt:
        if (n.a <= 0) {  // a top-level alternative, or a look-around or once-only body, is complete
          c->endPos = p;
          if (n.a == 0) {
            if (c->nonEmpty && p == c->caps[0].ptr) return kFail;
            c->caps[0].len = static_cast<int32_t>(p - c->caps[0].ptr);
          }
          return kMatch;
        }
        {
          const int32_t open = c->groups[n.a].open;
          return ownsNodeGroupingClose(p, rem, c, open + c->nodes[open].b + 1);
        }
      case NodeLookBehind:
      case NodeNegLookBehind: return ownsNodeGroupingLookBehind(p, rem, c);
      case NodeLookAhead:
      case NodeNegLookAhead: return ownsNodeGroupingLookAhead(p, rem, c);
      case NodeOptionGroup:
      case NodeConditional:
      case NodeCapture:
      case NodeGroup: return ownsNodeGrouping(p, rem, c);
      case NodeOnceOnly: {
        const RegExpNode* oq = quantifierAt(c, i + n.b + 2);
        if (!oq) return onceOnlyGreedy(p, rem, c, i, 1, 1);
        return oq->kind == NodeLazy ? onceOnlyLazy(p, rem, c, i, oq->a, oq->b) : onceOnlyGreedy(p, rem, c, i, oq->a, oq->b);
      }
      case NodeClose: return ownsNodeGroupingClose(p, rem, c, i);
      case NodeOptionSet: {
        const int32_t saved = c->opts;
        c->opts = n.a;
        c->node = i + 1;
        const int32_t r = ownsRunFuncRegExp(p, rem, c);
        if (r != kMatch) c->opts = saved;
        return r;
      }
      case NodeAnyByte: {
        if (q) return repeatItem(p, rem, c, i);
        if (rem < 1) return kFail;
        const int32_t r = advance(p, rem, c, 1, i + 1);
        return r == kAbort && !c->aborted ? kFail : r;
      }
      case NodeCodePoint:
      case NodeCategory:
      case NodeCodeRange:
      case NodeScript: {
        if (q) return repeatItem(p, rem, c, i);
        if (rem < 1) return kFail;
        const DecodedChar d = decodeChar(p, static_cast<size_t>(rem));
        if (ownsCheckUnicodeSymbol(d.value, &n, fold) < 0) return kFail;
        return advance(p, rem, c, d.size, i + 1);
      }
      case NodeGrapheme: {
        if (q) return repeatItem(p, rem, c, i);
        const int32_t len = rem < 1 ? 0 : graphemeAt(p, rem);
        if (len < 1) return kFail;
        return advance(p, rem, c, len, i + 1);
      }
      default: return kFail;  // NodeRange and the quantifiers never run as steps of their own
    }
  }
}

}  // namespace

int32_t ownsRunFuncRegExp(const Wyq8u* p, int32_t rem, Context* c) {
  if (c->depth < 0 || c->aborted) {
    c->aborted = true;  // the search ends with ErrMatchLimit
    return kAbort;
  }
  if (c->steps <= 0) return kFail;
  if (++c->work > c->workCap) {
    c->aborted = true;
    return kAbort;
  }
  --c->steps;
  --c->depth;
  const int32_t r = step(p, rem, c);
  ++c->steps;
  ++c->depth;
  return r;
}

}  // namespace rx
WYQ_NS_END
