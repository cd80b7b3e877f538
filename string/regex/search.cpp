// The search driver: wyqsRegExpFind_8u, the literal shortcuts (trailing-literal cut, leading-literal
// skip, literal alternatives), the loop over start positions and top-level alternatives, and the single
// and global searches.
#include "string/regex/search.h"

#include "string/bytes.h"
#include "string/search/search.h"

WYQ_NS_BEGIN
namespace rx {

namespace {

struct Literal {
  const Wyq8u* bytes;
  int32_t len;
};
inline Literal literalOf(const RegExpNode& n) {
  if (n.kind == NodeString) return {reinterpret_cast<const Wyq8u*>(n.d), n.b};
  return {reinterpret_cast<const Wyq8u*>(&n.a), 1};  // a byte value, little-endian: its first byte
}

inline bool foldedEqual(const Wyq8u* s, const Literal& lit) {
  for (int32_t k = 0; k < lit.len; ++k)
    if (ownsChCmp(s[k], lit.bytes[k], 1) != 0) return false;
  return true;
}

// First (last) occurrence of lit in src[0, len), with ASCII case folding when fold is set; -1 if none.
int32_t findLiteral(const Wyq8u* src, int32_t len, const Literal& lit, bool fold, bool last) {
  int32_t at = -1;
  if (lit.len > len) return -1;
  if (!fold) {
    if (lit.len == 1) {
      last ? ownsFindRevC_8u(src, len, lit.bytes[0], &at) : ownsFindC_8u(src, len, lit.bytes[0], &at);
    } else if (last) {
      ownsFindRev_8u(src, len, lit.bytes, lit.len, &at);
    } else {
      (len >= kFindUnrolledFrom ? ownsFind_8u_R4 : ownsFind_8u)(src, len, lit.bytes, lit.len, &at);
    }
    return at;
  }
  // Candidates: positions holding the first byte in either case (the byte-set kernels), then verified.
  const Wyq8u set[2] = {lit.bytes[0], static_cast<Wyq8u>(isAsciiLetter(lit.bytes[0]) ? lit.bytes[0] ^ 0x20 : lit.bytes[0])};
  const int32_t n = len - lit.len + 1;  // start positions 0 .. n - 1
  if (last) {
    for (int32_t limit = n; limit > 0; limit = at) {
      ownsFindRevCAny_8u(src, limit, set, 2, &at);
      if (at < 0 || foldedEqual(src + at, lit)) return at;
    }
    return -1;
  }
  for (int32_t k = 0; k < n; ++k) {
    ownsFindCAny_8u(src + k, n - k, set, 2, &at);
    if (at < 0) return -1;
    k += at;
    if (foldedEqual(src + k, lit)) return k;
  }
  return -1;
}

// Whether the nodes hold something that looks past the end of a match: a look-ahead (also as a
// condition) or an end assertion. Cutting the subject after the trailing literal would change what
// they see.
bool looksPastMatch(const RegExpNode* nodes, int32_t n) {
  for (int32_t k = 0; k < n; ++k) {
    const int32_t kind = nodes[k].kind;
    if (kind == NodeLookAhead || kind == NodeNegLookAhead) return true;
    if (kind == NodePosition && (nodes[k].a == '$' || nodes[k].a == 'Z' || nodes[k].a == 'z')) return true;
  }
  return false;
}

// The bytes a match can begin with, where the pattern's first consumed character can be read off its
// nodes: start positions whose byte is not in the set are not tried (the results are the same).
struct ByteSet {
  uint32_t bits[8];
  void add(uint32_t b) { bits[b >> 5] |= 1u << (b & 31); }
  bool has(uint32_t b) const { return bits[b >> 5] >> (b & 31) & 1; }
  void addRange(uint32_t lo, uint32_t hi) {
    for (uint32_t b = lo; b <= hi && b < 256; ++b) add(b);
  }
  void addFolded(uint32_t b, bool fold) {
    add(b);
    if (fold && isAsciiLetter(b)) add(b ^ 0x20);
  }
};

// Adds the first bytes of the sequence from node k (up to end) to set; false when they cannot be read
// off (a first item that may match nothing, one that needs decoding, a construct not looked into).
// fold and dotAll: whether case folding or the dot-all option may be in force anywhere in the pattern.
bool firstBytes(const RegExpNode* nodes, int32_t k, int32_t end, bool fold, bool dotAll, ByteSet* set, int32_t depth) {
  const auto optional = [&](int32_t q) { return q < end && isQuantifier(nodes[q].kind) && nodes[q].a < 1; };
  for (; k < end; ++k) {
    const RegExpNode& n = nodes[k];
    switch (n.kind) {
      case NodePosition:
      case NodeOptionSet:
        if (k + 1 < end && isQuantifier(nodes[k + 1].kind)) ++k;
        continue;  // consumes nothing: the next node has the first byte
      case NodeChar:
        if (optional(k + 1)) return false;
        set->addFolded(static_cast<uint32_t>(n.a), fold);
        return true;
      case NodeString:
        set->addFolded(reinterpret_cast<const Wyq8u*>(n.d)[0], fold);
        return true;
      case NodeClassLetter: {
        const BytePredicate f = ownsNodeLetterRangeChange(n.a, dotAll);
        if (!f || optional(k + 1)) return false;
        for (uint32_t b = 0; b < 256; ++b)
          if (f(b) >= 0) set->add(b);
        return true;
      }
      case NodeClass: {
        if (n.a != 0 || optional(k + n.b + 1)) return false;
        for (int32_t m = k + 1; m <= k + n.b; ++m) {
          const RegExpNode& x = nodes[m];
          if (x.c != 0) return false;
          if (x.kind == NodeChar) {
            set->addFolded(static_cast<uint32_t>(x.a), fold);
          } else if (x.kind == NodeRange && x.b < 0x80) {
            for (int32_t b = x.a; b <= x.b; ++b) set->addFolded(static_cast<uint32_t>(b), fold);
          } else if (x.kind == NodeClassLetter && x.a != '.') {
            const BytePredicate f = ownsNodeLetterRangeChange(x.a, 0);
            if (!f) return false;
            for (uint32_t b = 0; b < 256; ++b)
              if (f(b) >= 0) set->add(b);
          } else {
            return false;
          }
        }
        return true;
      }
      case NodeCapture:
      case NodeGroup:
      case NodeOnceOnly: {
        const int32_t close = k + n.b + 1;
        if (depth > 8 || optional(close + 1)) return false;
        for (int32_t start = k + 1;;) {  // every alternative of the group
          if (!firstBytes(nodes, start, close, fold, dotAll, set, depth + 1)) return false;
          int32_t bar = start;
          while (bar < close && !(nodes[bar].kind == NodeAlt && nodes[bar].a == n.a)) bar += isGroupOpen(nodes[bar].kind) ? nodes[bar].b + 2 : 1;
          if (bar >= close) return true;
          start = bar + 1;
        }
      }
      default: return false;
    }
  }
  return false;  // the sequence may match empty
}

// Subject lengths from which the search builds its tables: the nibble tables of the start bytes (256 set
// tests) and the class tables (128 class tests a class, about as long as searching a few kilobytes).
constexpr int32_t kScanTablesFrom = 256;
constexpr int32_t kClassTablesFrom = 8192;

struct Search {
  Context c;
  int32_t anchor;      // 0 every position, 1 line starts, 2 the first position only
  int32_t barScan;     // where the top-level bars are sought from
  int32_t stateOpts;
  int32_t skipByte;    // first byte of a required leading literal, or -1
  bool skipFold;
  bool useFirst;       // start positions are those whose byte is in first
  int32_t firstBar;    // the first top-level bar from barScan on, or nodeCount
  ByteSet first;
  bool scanFirst;      // firstScan holds first
  bytes::ByteSet firstScan{nullptr, 0};  // first, for the vector scan
};

// Moves p to the first byte at or after it that is in the set (rem bytes there); false when none is.
// The first few bytes are tested one by one: with a dense set (word characters) the next start is
// mostly a byte or two on, nearer than a vector scan takes to set up.
constexpr int32_t kScalarStarts = 8;
inline bool skipToFirst(const Wyq8u*& p, int32_t& rem, const Search& s) {
  for (int32_t k = 0; k < kScalarStarts || !s.scanFirst; ++k) {
    if (rem <= 0) return false;
    if (s.first.has(*p)) return true;
    ++p;
    --rem;
  }
  const int32_t at = bytes::scanFirst(p, rem, bytes::SetTest<true>{s.firstScan});
  if (at < 0) return false;
  p += at;
  rem -= at;
  return true;
}

// The next start position after p (rem >= 1 bytes there): one character in format 1, else one byte.
inline int32_t stepAt(const Wyq8u* p, int32_t rem, int32_t format) {
  return format ? ownsGetCharSize(p, static_cast<size_t>(rem)) : 1;
}

// The first start position from p at which one top-level alternative matches (kMatch, the captures
// describe it), kFail, or kAbort.
int32_t ownsRegExpFindFirstOccurrence(const Wyq8u* p, int32_t rem, Search& s) {
  Context* c = &s.c;
  if (c->depth < 0) return kAbort;
  DepthUnit unit(c);
  for (;;) {
    if (s.skipByte >= 0 && rem > 0) {  // only positions that hold the leading literal's first byte can match
      int32_t at = -1;
      const Wyq8u b = static_cast<Wyq8u>(s.skipByte);
      if (!s.skipFold) {
        ownsFindC_8u(p, rem, b, &at);
      } else {
        const Wyq8u set[2] = {b, static_cast<Wyq8u>(isAsciiLetter(b) ? b ^ 0x20 : b)};
        ownsFindCAny_8u(p, rem, set, 2, &at);
      }
      if (at < 0) return kFail;
      p += at;
      rem -= at;
    } else if (s.useFirst) {
      if (!skipToFirst(p, rem, s)) return kFail;  // a match needs at least one byte
    }
    c->work = 0;
    for (int32_t g = 1; g < c->groupCount; ++g) c->caps[g] = CaptureRecord{nullptr, -1, {}};
    int32_t start = 0, opts = s.stateOpts, bar = s.firstBar;
    for (;;) {
      c->caps[0].ptr = p;
      c->caps[0].len = 0;
      c->opts = opts;
      c->node = start;
      const int32_t r = ownsRunFuncRegExp(p, rem, c);
      if (r == kMatch) return kMatch;
      if (r == kAbort || c->aborted) return kAbort;
      while (bar < c->nodeCount && !(c->nodes[bar].kind == NodeAlt && c->nodes[bar].a == 0)) ++bar;
      if (bar >= c->nodeCount) break;
      opts = c->nodes[bar].b;
      start = ++bar;
    }
    if (s.anchor == 2 || rem <= 0) return kFail;
    if (s.anchor == 1) {  // the next line start: a newline byte is never inside a character
      int32_t at = -1;
      ownsFindC_8u(p, rem, 0x0A, &at);
      if (at < 0) return kFail;
      p += at + 1;
      rem -= at + 1;
      continue;
    }
    const int32_t n = stepAt(p, rem, c->format);
    p += n;
    rem -= n;
  }
}

void copyRecords(RegExpMatch* dst, const CaptureRecord* src, int32_t n) {
  for (int32_t k = 0; k < n; ++k) {
    dst[k].ptr = src[k].ptr;
    dst[k].len = src[k].len;
  }
}

}  // namespace

StatusCode ownsRegExpFind_8u(const Wyq8u* src, int32_t len, RegExpState* state, RegExpMatch* matches,
                             int32_t* count, int32_t fullRecords, int32_t* written) {
  *written = 0;
  const Header* h = header(state);
  RegExpNode* nodes = nodesOf(state);
  const int32_t nodeCount = h->nodeCount;
  const int32_t capacity = *count;
  Search s{};
  Context& c = s.c;
  c.end = c.nodeCount = nodeCount;
  c.groupCount = h->groupCount;
  c.steps = h->matchLimit;
  c.depth = h->matchLimit / 4 < kMaxDepthBudget ? h->matchLimit / 4 : kMaxDepthBudget;
  c.workCap = kWorkPerLimit * h->matchLimit;
  c.format = h->format;
  c.start = src;
  c.nodes = nodes;
  c.caps = capturesOf(state);
  c.groups = reinterpret_cast<GroupRecord*>(reinterpret_cast<uint8_t*>(state) + kGroupTableOffset);
  s.stateOpts = h->options & (OptDotAll | OptMultiline | OptIgnoreCase);
  s.skipByte = -1;
  const bool global = h->options & OptGlobal;
  const bool fold = h->options & OptIgnoreCase;

  // Trailing-literal cut: every match ends with that literal, so nothing after its last occurrence can
  // take part, unless the pattern looks past the match.
  if (h->trailingLiteral >= 0 && h->trailingLiteral < nodeCount && !looksPastMatch(nodes, nodeCount)) {
    const RegExpNode& t = nodes[h->trailingLiteral];
    const Literal lit = literalOf(t);
    const int32_t at = findLiteral(src, len, lit, t.c & OptIgnoreCase, true);
    len = at < 0 ? 0 : at + lit.len;
  }
  const Wyq8u* p = src;
  if (h->searchMode == SearchLeadingLiteral && nodeCount >= 1) {
    const Literal lit = literalOf(nodes[0]);
    const int32_t at = findLiteral(p, len, lit, fold, false);
    if (at > 0) {
      p += at;
      len -= at;
    }
    if (!(c.format && lit.bytes[0] >= 0x80 && lit.bytes[0] < 0xC0)) {
      s.skipByte = lit.bytes[0];
      s.skipFold = fold;
    }
  }
  if (h->searchMode == SearchLiteralAlternatives && !global) {
    int32_t best = -1, bestLen = 0;
    for (int32_t k = 0; k < nodeCount; k += 2) {
      const Literal lit = literalOf(nodes[k]);
      const int32_t at = findLiteral(p, best < 0 ? len : best + lit.len - 1 < len ? best + lit.len - 1 : len, lit, fold, false);
      if (at >= 0 && (best < 0 || at < best)) {
        best = at;
        bestLen = lit.len;
      }
    }
    if (best < 0) {
      *count = 0;
      return StatusOk;
    }
    matches[0].ptr = p + best;
    matches[0].len = bestLen;
    *count = 1;
    *written = 1;
    return StatusOk;
  }
  // Anchor: a leading assertion that only holds at the subject start or at line starts.
  bool topBar = false;
  for (int32_t k = 0; k < nodeCount; ++k) topBar |= nodes[k].kind == NodeAlt && nodes[k].a == 0;
  if (nodeCount >= 1 && nodes[0].kind == NodePosition && !topBar &&
      !(nodeCount >= 2 && isQuantifier(nodes[1].kind) && nodes[1].a == 0)) {
    const int32_t a = nodes[0].a;
    if (a == 'A' || a == 'G') s.anchor = 2;
    if (a == '^') s.anchor = (h->options & OptMultiline) ? 1 : 2;
  }
  s.barScan = 0;
  if (nodeCount >= 1 && nodes[0].kind == NodePosition) {
    s.barScan = nodeCount;
    for (int32_t k = 0; k < nodeCount; ++k)
      if (nodes[k].kind == NodeAlt && nodes[k].a == 0) {
        s.barScan = k;
        break;
      }
  }
  s.firstBar = s.barScan;
  while (s.firstBar < nodeCount && !(nodes[s.firstBar].kind == NodeAlt && nodes[s.firstBar].a == 0)) ++s.firstBar;
  if (s.anchor == 0 && s.skipByte < 0) {
    bool fold = h->options & OptIgnoreCase, dotAll = h->options & OptDotAll;
    for (int32_t k = 0; k < nodeCount; ++k) {
      const RegExpNode& n = nodes[k];
      const int32_t bits = n.kind == NodeOptionSet ? n.a : n.kind == NodeOptionGroup ? n.c : (n.kind == NodeAlt || n.kind == NodeClose) ? n.b : 0;
      fold |= (bits & OptIgnoreCase) != 0;
      dotAll |= (bits & OptDotAll) != 0;
    }
    bool known = true;
    for (int32_t start = 0; known;) {  // every top-level alternative
      known = firstBytes(nodes, start, nodeCount, fold, dotAll, &s.first, 0);
      int32_t bar = start;
      while (bar < nodeCount && !(nodes[bar].kind == NodeAlt && nodes[bar].a == 0)) ++bar;
      if (bar >= nodeCount) break;
      start = bar + 1;
    }
    bool continuation = false;
    for (uint32_t b = 0x80; b < 0xC0; ++b) continuation |= s.first.has(b);
    s.useFirst = known && !(c.format && continuation);
    s.scanFirst = s.useFirst && len >= kScanTablesFrom;
    if (s.scanFirst) {
      Wyq8u members[256];
      int32_t k = 0;
      for (uint32_t b = 0; b < 256; ++b)
        if (s.first.has(b)) members[k++] = static_cast<Wyq8u>(b);
      s.firstScan = bytes::ByteSet(members, k);
    }
  }
  // Class tables pay for their filling (128 class tests a class) on longer subjects only.
  if (len >= kClassTablesFrom) {
    fillClassTables(&c, s.stateOpts);
  } else {
    for (ClassTable& t : c.classes) t.node = -1;
  }
  const auto overBudget = [&] { return c.steps < 0 || c.aborted; };

  if (!global) {
    const int32_t k = capacity < c.groupCount ? capacity : c.groupCount;
    *count = k;
    const int32_t r = ownsRegExpFindFirstOccurrence(p, len, s);
    if (r == kAbort) {
      *count = 0;
      return ErrMatchLimit;
    }
    if (r == kFail) {
      if (overBudget()) return ErrMatchLimit;
      *count = 0;
      return StatusOk;
    }
    copyRecords(matches, c.caps, k);
    *written = k;
    return k < c.groupCount ? WarnOverflow : StatusOk;
  }

  const int32_t skip = fullRecords == 0 && c.groupCount >= 2 ? 1 : 0;
  const int32_t perMatch = c.groupCount - skip;
  int32_t w = 0;
  const Wyq8u* const end = p + len;
  const auto take = [&] {
    const int32_t n = perMatch < capacity - w ? perMatch : capacity - w;
    copyRecords(matches + w, c.caps + skip, n);
    w += n;
    *written = w;
  };
  while (w < capacity && p <= end) {
    int32_t r = ownsRegExpFindFirstOccurrence(p, static_cast<int32_t>(end - p), s);
    if (r == kFail) break;
    if (r == kAbort) {
      *count = 0;
      return ErrMatchLimit;
    }
    take();
    if (overBudget()) return ErrMatchLimit;
    const Wyq8u* at = c.caps[0].ptr;
    const int32_t n = c.caps[0].len;
    if (n > 0) {
      p = at + n;
      continue;
    }
    // After an empty match: a non-empty match at the same position, else the next start position.
    p = at;
    if (p < end) {
      if (w < capacity) {
        const int32_t savedAnchor = s.anchor, savedSkip = s.skipByte;
        const bool savedFirst = s.useFirst;
        s.anchor = 2;
        s.skipByte = -1;
        s.useFirst = false;
        c.nonEmpty = 1;
        r = ownsRegExpFindFirstOccurrence(p, static_cast<int32_t>(end - p), s);
        c.nonEmpty = 0;
        s.anchor = savedAnchor;
        s.skipByte = savedSkip;
        s.useFirst = savedFirst;
        if (r == kAbort) {
          *count = 0;
          return ErrMatchLimit;
        }
        if (r == kMatch) {
          take();
          if (overBudget()) return ErrMatchLimit;
          p = c.caps[0].ptr + c.caps[0].len;
          continue;
        }
      }
      p += stepAt(p, static_cast<int32_t>(end - p), c.format);
    } else {
      break;
    }
  }
  *count = w;
  return w > 0 && w < perMatch ? WarnOverflow : StatusOk;
}

StatusCode checkFind(const Wyq8u* src, int32_t len, const RegExpState* state, const RegExpMatch* matches,
                     const int32_t* count) {
  if (!src || !state || !matches || !count) return ErrNullPointer;
  if (len < 0) return ErrNegativeLength;
  if (*count < 1) return ErrSize;
  if (header(const_cast<RegExpState*>(state))->tag != TagRegExp) return ErrRegexState;
  return StatusOk;
}

}  // namespace rx

extern "C" StatusCode WYQ_FN(wyqsRegExpFind_8u)(const Wyq8u* src, int32_t len, RegExpState* state,
                                                RegExpMatch* matches, int32_t* count) {
  if (const StatusCode st = rx::checkFind(src, len, state, matches, count)) return st;
  int32_t written;
  return rx::ownsRegExpFind_8u(src, len, state, matches, count, 0, &written);
}
WYQ_CHECK_SIGNATURE(wyqsRegExpFind_8u);

WYQ_NS_END
