// The pattern compiler: wyqsRegExpInit.
//
// Two passes over the zero-terminated pattern. The validation pass checks the structure (balanced
// parentheses, nesting, the number of capturing groups, comments, and escapes cut by the end of the
// pattern) and counts the capturing groups, so that back references may name later groups. The
// compilation pass emits the nodes (layout in regex.h) with the rewrites the search relies on: the
// line-start marker before a leading ".*" or ".+", the repeat merge of "." and the class letters, single
// members standing in for their class, dissolved non-capturing groups, dropped quantifiers of
// look-arounds, the trailing literal and the search mode. Neither pass reads past the pattern's zero:
// every look-ahead stops at the first byte that does not fit, and the zero fits nothing.
#include <string.h>

#include "signal/movement/movement.h"
#include "string/regex/chartest.h"
#include "string/regex/regex.h"
#include "string/regex/unicode.h"

WYQ_NS_BEGIN
namespace rx {

namespace {

inline bool isDigit(uint8_t c) { return static_cast<uint8_t>(c - '0') < 10; }
inline bool isOctal(uint8_t c) { return static_cast<uint8_t>(c - '0') < 8; }
inline int hexValue(uint8_t c) {
  if (isDigit(c)) return c - '0';
  const uint8_t l = c | 0x20;
  return l >= 'a' && l <= 'f' ? l - 'a' + 10 : -1;
}
inline bool isClassLetterEscape(uint8_t c) {
  return c == 'd' || c == 'D' || c == 's' || c == 'S' || c == 'w' || c == 'W';
}
inline int32_t capAdd(int32_t a, int32_t b) {
  const int64_t s = static_cast<int64_t>(a) + b;
  return s > kUnbounded ? kUnbounded : static_cast<int32_t>(s);
}
// Value of "\c" X.
inline int32_t controlValue(uint8_t x) {
  if (x >= 0x20 && x <= 0x3F) return x + 0x40;
  if (x >= 0x60 && x <= 0x7A) return x - 0x60;
  return (x - 0x40) & 0xFF;
}
inline int32_t simpleEscapeValue(uint8_t e, bool inClass) {
  switch (e) {
    case 'a': return 0x07;
    case 'e': return 0x1B;
    case 'f': return 0x0C;
    case 'n': return 0x0A;
    case 'r': return 0x0D;
    case 't': return 0x09;
    case 'v': return 0x0B;
    case 'b': return inClass ? 0x08 : -1;
    default: return -1;
  }
}

// A quantifier at p: its bounds and its length in bytes; 0 when p holds none.
struct Quantifier {
  int32_t len = 0;
  int32_t min = 0, max = 0;
  int32_t commaAt = -1;  // offset of the comma from p, -1 without one
  bool maxWritten = false;
};
// A digit run's value, saturating at kUnbounded.
inline int32_t readNumber(const uint8_t* p, int32_t& k) {
  int64_t v = 0;
  while (isDigit(p[k])) {
    v = v * 10 + (p[k] - '0');
    if (v > kUnbounded) v = kUnbounded;
    ++k;
  }
  return static_cast<int32_t>(v);
}
Quantifier ownsIsItQuantifier(const uint8_t* p) {
  Quantifier q;
  switch (p[0]) {
    case '*': q.len = 1, q.min = 0, q.max = kUnbounded; return q;
    case '+': q.len = 1, q.min = 1, q.max = kUnbounded; return q;
    case '?': q.len = 1, q.min = 0, q.max = 1; return q;
    case '{': break;
    default: return q;
  }
  int32_t k = 1;
  const int32_t lo = readNumber(p, k);
  if (p[k] == '}') {
    q.len = k + 1, q.min = q.max = lo, q.maxWritten = true;
    return q;
  }
  if (p[k] != ',') return q;
  q.commaAt = k++;
  const int32_t start = k;
  const int32_t hi = readNumber(p, k);
  if (p[k] != '}') return q;
  q.len = k + 1;
  q.min = lo;
  q.maxWritten = k > start;
  q.max = q.maxWritten ? hi : kUnbounded;
  return q;
}

// ---- validation pass -------------------------------------------------------------------------------

struct Validation {
  StatusCode status;
  int32_t offset;
  int32_t groupCount;
};

Validation validate(const uint8_t* pat, int32_t len, int32_t bits) {
  int32_t stack[kMaxDepth + 2];
  int32_t depth = 0, count = 1;
  auto fail = [](StatusCode s, int32_t at) { return Validation{s, at, 0}; };
  int32_t i = 0;
  while (pat[i]) {
    const uint8_t c = pat[i];
    if (c == '(') {
      if (depth + 1 > kMaxDepth) return fail(ErrRegexNesting, i);
      stack[depth++] = bits;
      if (pat[i + 1] != '?') {
        if (count > kMaxCaptureCount) return fail(ErrRegexNesting, i);
        ++count;
        ++i;
        continue;
      }
      const uint8_t c2 = pat[i + 2];
      if (c2 == '-' || c2 == 'i' || c2 == 'm' || c2 == 's' || c2 == 'x') {
        int32_t j = i + 2;
        bool clear = false;
        for (; pat[j] && pat[j] != ':' && pat[j] != ')'; ++j) {
          if (pat[j] == '-') clear = true;
          else if (pat[j] == 'x') bits = clear ? bits & ~OptExtended : bits | OptExtended;
        }
        if (!pat[j]) {
          i = j;
          break;
        }
        if (pat[j] == ')') --depth;  // the changed bits stay for the enclosing group
        i = j + 1;
        continue;
      }
      if (c2 == '#') {
        int32_t j = i + 3;
        while (pat[j] && pat[j] != ')') ++j;
        if (!pat[j]) return fail(ErrRegexNesting, j);
        bits = stack[--depth];
        i = j + 1;
        continue;
      }
      if (c2 == '(') {  // a conditional and its condition
        if (depth + 1 > kMaxDepth) return fail(ErrRegexNesting, i);
        stack[depth++] = bits;
        i += 3;
        continue;
      }
      i += c2 ? 2 : 1;
      continue;
    }
    if (c == ')') {
      if (--depth < 0) return fail(ErrRegexNesting, i);
      bits = stack[depth];
      ++i;
      continue;
    }
    if (c == '#' && (bits & OptExtended)) {
      while (pat[i] && pat[i] != '\n') ++i;
      if (pat[i]) ++i;
      continue;
    }
    if (c == '\\') {
      const uint8_t e = pat[i + 1];
      if (!e || (e == 'c' && !pat[i + 2])) return fail(ErrRegexEscape, i);
      if (e == 'Q') {
        int32_t j = i + 2;
        while (pat[j] && !(pat[j] == '\\' && pat[j + 1] == 'E')) ++j;
        i = pat[j] ? j + 2 : j;
        continue;
      }
      i += e == 'c' ? 3 : 2;
      continue;
    }
    if (c == '[') {
      int32_t j = i + 1;
      if (pat[j] == '^') ++j;
      if (pat[j] == ']') ++j;
      while (pat[j] && pat[j] != ']') {
        const uint8_t d = pat[j + 1];
        if (pat[j] == '[' && (d == '.' || d == ':' || d == '=')) {
          int32_t k = j + 2;
          while (pat[k] && !(pat[k] == d && pat[k + 1] == ']')) ++k;
          j = pat[k] ? k + 2 : k;
          continue;
        }
        if (pat[j] == '\\') {
          if (d == 'Q') {
            int32_t k = j + 2;
            while (pat[k] && !(pat[k] == '\\' && pat[k + 1] == 'E')) ++k;
            if (!pat[k]) return fail(ErrRegexSyntax, len);
            j = k + 2;
            continue;
          }
          if (!d || (d == 'c' && !pat[j + 2])) return fail(ErrRegexEscape, j);
          j += 2;
          continue;
        }
        ++j;
      }
      i = pat[j] ? j + 1 : j;
      continue;
    }
    ++i;
  }
  if (depth > 0) return fail(ErrRegexNesting, len);
  return Validation{StatusOk, 0, count};
}

// ---- compilation pass ------------------------------------------------------------------------------

struct NamedSet;

class Compiler {
 public:
  Compiler(const uint8_t* pat, int32_t len, int32_t bits, int32_t groupCount, RegExpNode* nodes)
      : pat_(pat), len_(len), nodes_(nodes), capacity_(kNodeBytes * (static_cast<size_t>(len) + 1)),
        bits_(bits), groupCount_(groupCount) {}

  StatusCode run(int32_t* errOffset);
  int32_t nodeCount() const { return n_; }
  int32_t trailing() const { return trailing_; }

 private:
  struct Error {
    StatusCode code = StatusOk;
    int32_t at = 0;
  };

  const uint8_t* pat_;
  int32_t len_;
  RegExpNode* nodes_;
  size_t capacity_;  // bytes of nodes and pool
  size_t poolBytes_ = 0;
  RegExpNode spare_{};  // written instead of a node that would not fit (never expected)
  bool full_ = false;
  int32_t n_ = 0;
  int32_t bits_;
  int32_t groupCount_;
  int32_t depth_ = 0;
  int32_t bitStack_[kMaxDepth + 1];
  int32_t openStack_[kMaxDepth + 1];
  int32_t nextId_ = 1;
  int32_t nextCapture_ = 1;
  int32_t runStart_ = 0, runLen_ = 0;  // the pending literal run, pat_[runStart_, +runLen_)
  int32_t trailing_ = -1;
  int32_t lastClassMember_ = -1;  // index of the last member of the newest kept class: no item of its own
  int32_t lastClosedOpen_ = -1;   // open node of the newest closed group
  Error err_;

  bool failed() const { return err_.code != StatusOk; }
  void fail(StatusCode code, int32_t at) {
    if (!failed()) err_ = Error{code, at};
  }

  // Room for one more node (the property compiler appends its node itself).
  bool roomForOne() {
    if ((static_cast<size_t>(n_) + 1) * kNodeBytes + poolBytes_ > capacity_) full_ = true;
    return !full_;
  }
  RegExpNode& emit(int32_t kind, int32_t a = 0, int32_t b = 0, int32_t c = 0, intptr_t d = 0) {
    if ((static_cast<size_t>(n_) + 1) * kNodeBytes + poolBytes_ > capacity_) {
      full_ = true;
      spare_ = RegExpNode{};
      return spare_;
    }
    RegExpNode& node = nodes_[n_++];
    node.kind = kind;
    node.a = a;
    node.b = b;
    node.c = c;
    node.d = d;
    return node;
  }
  // A literal node of the pattern bytes [start, start + len); d holds the offset until the pool is laid.
  int32_t emitLiteral(int32_t start, int32_t len) {
    if (len == 1) {
      emit(NodeChar, pat_[start]);
    } else {
      poolBytes_ += static_cast<size_t>(len);
      emit(NodeString, 0, len, 0, start);
    }
    return n_ - 1;
  }
  // The trailing literal moves to index (with the bits in force), or becomes -1 or -2; only the node
  // that is the trailing literal carries option bits in c.
  void setTrailing(int32_t value) {
    if (trailing_ >= 0 && trailing_ != value) nodes_[trailing_].c = 0;
    trailing_ = value;
    if (value >= 0) nodes_[value].c = bits_;
  }
  void makeTrailing(int32_t index) {
    if (depth_ == 0 && trailing_ != -2 && !full_) setTrailing(index);
  }
  void flush() {
    if (!runLen_) return;
    const int32_t k = emitLiteral(runStart_, runLen_);
    runLen_ = 0;
    makeTrailing(k);
  }
  void escapeChar(int32_t value) {
    emit(NodeChar, value & 0xFF);
    makeTrailing(n_ - 1);
  }
  void removeNodes(int32_t from, int32_t count) {
    memmove(nodes_ + from, nodes_ + from + count, (static_cast<size_t>(n_) - from - count) * kNodeBytes);
    n_ -= count;
    for (int32_t i = n_; i < n_ + count; ++i) nodes_[i] = RegExpNode{};
    if (lastClassMember_ >= from) lastClassMember_ = lastClassMember_ >= from + count ? lastClassMember_ - count : -1;
    if (trailing_ >= from) trailing_ = -1;
  }

  int32_t classLetter(int32_t letter, int32_t next);
  int32_t quantifier(int32_t i);
  int32_t quantifierOn(int32_t prev, const Quantifier& q, int32_t next, bool literalEnds);
  // Whether a quantifier follows offset k (in extended mode after whitespace and comments).
  bool quantifierFollows(int32_t k) const {
    if (bits_ & OptExtended)
      for (;;) {
        if (pat_[k] && ownsIsItSpace(pat_[k]) == 0) {
          ++k;
        } else if (pat_[k] == '#') {
          while (pat_[k] && pat_[k] != '\n') ++k;
        } else {
          break;
        }
      }
    return ownsIsItQuantifier(pat_ + k).len > 0;
  }
  int32_t openGroup(int32_t i);
  int32_t closeGroup(int32_t i);
  int32_t escape(int32_t i);
  int32_t bracketClass(int32_t i);
  void namedComplement(const NamedSet& set);
  int32_t hexCodePoint(int32_t digits, uint32_t* value);
};

// Reads up to 8 hex digits and "}" from offset digits; returns the offset after the brace, or -1.
int32_t Compiler::hexCodePoint(int32_t digits, uint32_t* value) {
  uint32_t v = 0;
  int32_t k = digits;
  for (; k < digits + 8 && hexValue(pat_[k]) >= 0; ++k) v = (v << 4) | static_cast<uint32_t>(hexValue(pat_[k]));
  if (pat_[k] != '}') return -1;
  *value = v;
  return k + 1;
}

// "." or a class-letter escape whose text ends before offset next; returns next.
int32_t Compiler::classLetter(int32_t letter, int32_t next) {
  const bool quantified = quantifierFollows(next);
  const auto sameLetter = [&](int32_t k) {
    return k >= 0 && k != lastClassMember_ && nodes_[k].kind == NodeClassLetter && nodes_[k].a == letter;
  };
  if (sameLetter(n_ - 1)) {
    const int32_t k = quantified ? 1 : 2;
    emit(NodeGreedy, k, k);
  } else if (n_ >= 2 && isQuantifier(nodes_[n_ - 1].kind) && sameLetter(n_ - 2)) {
    if (!quantified) {
      nodes_[n_ - 1].a = capAdd(nodes_[n_ - 1].a, 1);
      nodes_[n_ - 1].b = capAdd(nodes_[n_ - 1].b, 1);
    }
  } else {
    emit(NodeClassLetter, letter);
  }
  return next;
}

int32_t Compiler::quantifier(int32_t i) {
  const Quantifier q = ownsIsItQuantifier(pat_ + i);
  const bool runPending = runLen_ > 0;
  if (runPending) {  // the quantifier takes the last byte of the run
    if (runLen_ >= 2) emitLiteral(runStart_, runLen_ >= 3 ? runLen_ - 1 : 1);
    if (runLen_ == 2) emitLiteral(runStart_ + 1, 1);
    else if (runLen_ >= 3) emitLiteral(runStart_ + runLen_ - 1, 1);
    else emitLiteral(runStart_, 1);
    runLen_ = 0;
  }
  if (q.maxWritten && q.max > kMaxBound) {
    fail(ErrRegexQuantifier, i + (q.commaAt >= 0 ? q.commaAt + 1 : 1));
    return i;
  }
  if (q.min > kMaxBound || q.max < q.min) {
    fail(ErrRegexQuantifier, i + 1);
    return i;
  }
  if (n_ == 0) {
    fail(ErrRegexQuantifier, i);
    return i;
  }
  int32_t next = i + q.len;
  const int32_t prev = n_ - 1;
  RegExpNode& p = nodes_[prev];
  if (isQuantifier(p.kind)) {
    const uint8_t before = pat_[i - 1];
    if (before == '*' || before == '+' || before == '?' || before == '}') {
      fail(ErrRegexQuantifier, i);
      return i;
    }
    // The previous quantifier came from the repeat merge: the two add up.
    p.kind = NodeGreedy;
    p.a = capAdd(p.a, q.min);
    p.b = capAdd(p.b, q.max);
    if (pat_[next] == '?') ++next;
    return next;
  }
  if (p.kind == NodeAlt || p.kind == NodeOptionSet || (isGroupOpen(p.kind) && p.kind != NodeConditional)) {
    fail(ErrRegexQuantifier, i);
    return i;
  }
  bool literalEnds = runPending;
  if (p.kind == NodeString) {
    // A string can only stand here when whitespace of extended mode or "\\E" ended its run: the
    // quantifier repeats its last byte, as it would have without them.
    literalEnds = trailing_ == prev;
    const int32_t at = static_cast<int32_t>(p.d) + p.b - 1;
    if (p.b == 2) {
      p.kind = NodeChar;
      p.a = pat_[p.d];
      p.b = 0;
      p.d = 0;
      poolBytes_ -= 2;
    } else {
      --p.b;
      --poolBytes_;
    }
    emit(NodeChar, pat_[at]);
    if (full_) return i;
    if (trailing_ == prev) setTrailing(-1);
    return quantifierOn(n_ - 1, q, next, literalEnds);
  }
  return quantifierOn(prev, q, next, literalEnds);
}

// Appends the quantifier q (next: the offset after its text) to the item at prev; literalEnds: the item
// ended a literal run at the outer level, so that with a minimum of 1 every match ends with it.
int32_t Compiler::quantifierOn(int32_t prev, const Quantifier& q, int32_t next, bool literalEnds) {
  RegExpNode& p = nodes_[prev];
  if (p.kind == NodeChar || p.kind == NodeCodePoint) {
    if (trailing_ != -2) {
      setTrailing(depth_ == 0 && literalEnds && q.min >= 1 ? prev : -1);
    }
  } else if (trailing_ == prev && q.min < 1) {
    setTrailing(-1);  // a literal that may be repeated zero times is not a literal every match ends with
  }
  const bool lazy = pat_[next] == '?';
  if (lazy) ++next;
  emit(lazy ? NodeLazy : NodeGreedy, q.min, q.max);
  if (p.kind == NodeClose) {
    if (p.c == 1) p.c = -1;
    int32_t open = lastClosedOpen_;
    if (open < 0 || nodes_[open].a != p.a) return next;
    if (isLookAround(nodes_[open].kind)) {
      if (q.min >= 1) removeNodes(n_ - 1, 1);  // an assertion holds or not: repeating changes nothing
      else removeNodes(open, n_ - open);        // and one that may be skipped is as good as absent
    }
  }
  return next;
}

int32_t Compiler::openGroup(int32_t i) {
  const uint8_t* p = pat_ + i;
  if (p[1] == '?') {
    if (p[2] == '#') {  // comment: the validation pass found its ")"
      int32_t j = i + 3;
      while (pat_[j] && pat_[j] != ')') ++j;
      return pat_[j] ? j + 1 : j;
    }
    if (p[2] == ')') return i + 3;
  }
  if (depth_ >= kMaxDepth) {
    fail(ErrRegexNesting, i);
    return i;
  }
  if (nextId_ > kMaxGroupId) {
    fail(ErrRegexNesting, i);
    return i;
  }
  int32_t kind = NodeCapture, c = 0, next = i + 2;
  int32_t newBits = bits_;
  if (p[1] != '?') {
    kind = NodeCapture;
    c = nextCapture_;
    next = i + 1;
  } else {
    switch (p[2]) {
      case ':': kind = NodeGroup, next = i + 3; break;
      case '>': kind = NodeOnceOnly, next = i + 3; break;
      case '=': kind = NodeLookAhead, next = i + 3; break;
      case '!': kind = NodeNegLookAhead, next = i + 3; break;
      case '<':
        if (p[3] == '=') kind = NodeLookBehind;
        else if (p[3] == '!') kind = NodeNegLookBehind;
        else {
          fail(ErrRegexNesting, i + 3);
          return i;
        }
        next = i + 4;
        break;
      case '(': {
        kind = NodeConditional;
        if (p[3] == '?') {
          next = i + 2;  // the look-around of the condition opens next
          break;
        }
        int32_t k = 3, number = 0;
        while (k < 6 && isDigit(p[k])) number = number * 10 + (p[k++] - '0');
        if (k == 3 || number == 0) {
          // One past the condition's first character; a pattern ending at "(?(" gets its end, so the
          // offset stays inside the pattern.
          fail(ErrReplaceTemplate, p[3] ? i + 4 : i + 3);
          return i;
        }
        if (p[k] != ')') {
          fail(ErrRegexNesting, i + k);
          return i;
        }
        next = i + k + 1;
        c = number;  // carried to the condition node below
        break;
      }
      case '-': case 'i': case 'm': case 's': case 'x': {
        bool clear = false;
        int32_t k = 2;
        for (;; ++k) {
          const uint8_t l = p[k];
          int32_t bit = 0;
          if (l == '-') {
            clear = true;
            continue;
          }
          if (l == ':' || l == ')') break;
          if (l == 'i') bit = OptIgnoreCase;
          else if (l == 'm') bit = OptMultiline;
          else if (l == 's') bit = OptDotAll;
          else if (l == 'x') bit = OptExtended;
          else {
            fail(ErrRegexNesting, i + k);
            return i;
          }
          newBits = clear ? newBits & ~bit : newBits | bit;
        }
        if (p[k] == ')') {  // for the rest of the enclosing group
          const bool onlyX = (k == 3 && p[2] == 'x') || (k == 4 && p[2] == '-' && p[3] == 'x');
          bits_ = newBits;
          if (!onlyX) emit(NodeOptionSet, newBits);
          return i + k + 1;
        }
        kind = NodeOptionGroup;
        next = i + k + 1;
        break;
      }
      default:
        fail(ErrRegexNesting, i + 2);
        return i;
    }
  }
  bitStack_[depth_] = bits_;
  openStack_[depth_] = n_;
  ++depth_;
  const int32_t id = nextId_++;
  if (kind == NodeCapture) {
    emit(NodeCapture, depth_, id, nextCapture_++);
  } else if (kind == NodeConditional) {
    emit(NodeConditional, depth_, id);
    if (c) emit(NodeBackRef, c);
  } else if (kind == NodeOptionGroup) {
    emit(NodeOptionGroup, depth_, id, newBits);
    bits_ = newBits;
  } else {
    emit(kind, depth_, id);
  }
  return next;
}

// The UTF-8 characters of a literal's bytes, as the matcher's steps read them (a byte that starts no
// valid sequence counts as one).
int64_t charsOf(const Wyq8u* p, int32_t n) {
  int64_t count = 0;
  for (int32_t i = 0; i < n; ++count) {
    const int32_t k = ownsGetCharSize(p + i, static_cast<size_t>(n - i));
    i += k > 0 ? k : 1;
  }
  return count;
}

// Length in characters of the body of the group opening at open (m inner nodes); literal nodes hold
// their offset into pat.
int32_t ownsCountLen(const RegExpNode* nodes, const Wyq8u* pat, int32_t open, int32_t m, int64_t* out) {
  int64_t total = 0, first = -1, item = 0;
  const int32_t end = open + m + 1;
  for (int32_t k = open + 1; k < end;) {
    const RegExpNode& x = nodes[k];
    switch (x.kind) {
      case NodeChar: case NodeClassLetter: case NodeCodePoint: case NodeCategory: case NodeCodeRange:
      case NodeScript: case NodeGrapheme:
        total += 1, item = 1, ++k;
        break;
      case NodeString: total += charsOf(pat + x.d, x.b), item = 1, ++k; break;
      case NodeClass: total += 1, item = 1, k += x.b + 1; break;
      case NodeLookAhead: case NodeNegLookAhead: case NodeLookBehind: case NodeNegLookBehind:
        item = 0, k += x.b + 2;
        break;
      case NodeCapture: case NodeGroup: case NodeOnceOnly: {
        int64_t sub;
        if (ownsCountLen(nodes, pat, k, x.b, &sub) < 0) return -1;
        total += sub, item = sub, k += x.b + 2;
        break;
      }
      case NodeLazy: case NodeGreedy:
        if (x.a >= 1) total += static_cast<int64_t>(x.a - 1) * item;
        ++k;
        break;
      case NodeAlt:
        if (first < 0) first = total;
        else if (total != first) return -1;
        total = 0, item = 0, ++k;
        break;
      default: ++k; break;
    }
    if (total > INT32_MAX) return -1;
  }
  if (first >= 0 && total != first) return -1;
  *out = total;
  return 0;
}

}  // namespace

int32_t ownsCountLenGroupingLookBehind(const RegExpNode* nodes, const Wyq8u* pat, int32_t open, int32_t m) {
  int64_t len;
  return ownsCountLen(nodes, pat, open, m, &len) < 0 ? -1 : static_cast<int32_t>(len);
}

namespace {

int32_t Compiler::closeGroup(int32_t i) {
  if (depth_ == 0) {
    fail(ErrRegexNesting, i);
    return i;
  }
  --depth_;
  const int32_t open = openStack_[depth_];
  const int32_t popped = bitStack_[depth_];
  const int32_t m = n_ - open - 1;
  const int32_t kind = nodes_[open].kind;
  const int32_t id = nodes_[open].b;
  // Width of the body when it is a sequence of single-width items and literals.
  int64_t width = 0;
  bool simple = true;
  for (int32_t k = open + 1; k < n_ && simple;) {
    const RegExpNode& x = nodes_[k];
    switch (x.kind) {
      case NodeChar: case NodeClassLetter: case NodeCodePoint: case NodeCategory: case NodeCodeRange:
      case NodeScript: case NodeGrapheme:
        ++width, ++k;
        break;
      case NodeString: width += x.b, ++k; break;
      case NodeClass: ++width, k += x.b + 1; break;
      case NodeGreedy: ++k; break;
      default: simple = false; break;
    }
  }
  const int32_t next = i + 1;
  if (kind == NodeGroup && simple &&
      ((m == 1 && width == 1) || (width > 1 && !quantifierFollows(next)))) {
    removeNodes(open, 1);
    --nextId_;
    bits_ = popped;
    return next;
  }
  const bool lastQuantified = m >= 1 && isQuantifier(nodes_[n_ - 1].kind);
  const int32_t stored = hasNegatedId(kind) ? -id : id;
  emit(NodeClose, stored, popped,
       (kind == NodeCapture || kind == NodeGroup) && lastQuantified && simple && width == 1 ? 1 : 0);
  if (full_) return next;
  nodes_[open].a = stored;
  nodes_[open].b = m;
  bits_ = popped;
  lastClosedOpen_ = open;
  if (kind == NodeConditional) {
    bool ok = m >= 1;
    if (ok) {
      const RegExpNode& cond = nodes_[open + 1];
      int32_t after = -1;
      if (cond.kind == NodeBackRef) after = open + 2;
      else if (isLookAround(cond.kind)) after = open + 1 + cond.b + 2;
      else ok = false;
      if (ok && after <= open + m && isQuantifier(nodes_[after].kind)) ok = false;
    }
    if (!ok) {
      fail(ErrRegexNesting, i);
      return i;
    }
  }
  if (kind == NodeLookBehind || kind == NodeNegLookBehind) {
    for (int32_t k = open + 1; k <= open + m; ++k) {
      const RegExpNode& x = nodes_[k];
      if (x.kind == NodeBackRef || (isQuantifier(x.kind) && x.a != x.b)) {
        fail(ErrRegexNesting, i);
        return i;
      }
      if (x.kind == NodeClass) k += x.b;
    }
    const int32_t len = ownsCountLenGroupingLookBehind(nodes_, pat_, open, m);
    if (len < 0) {
      fail(ErrRegexNesting, i);
      return i;
    }
    nodes_[open].c = len;
  }
  // The bars of this group's own level (inner groups are closed and skipped whole).
  int32_t bars = 0;
  for (int32_t k = open + 1; k <= open + m;) {
    RegExpNode& x = nodes_[k];
    if (isGroupOpen(x.kind)) {
      k += x.b + 2;
    } else if (x.kind == NodeClass) {
      k += x.b + 1;
    } else {
      if (x.kind == NodeAlt) x.a = stored, ++bars;
      ++k;
    }
  }
  if (kind == NodeConditional && bars > 1) {
    fail(ErrRegexNesting, i);
    return i;
  }
  return next;
}

int32_t Compiler::escape(int32_t i) {
  const uint8_t e = pat_[i + 1];
  if (!e) {  // a lone backslash at the end (the validation pass refuses it first)
    fail(ErrRegexEscape, i);
    return i;
  }
  const int32_t simpleValue = simpleEscapeValue(e, false);
  if (simpleValue >= 0) {
    escapeChar(simpleValue);
    return i + 2;
  }
  switch (e) {
    case 'x': {
      if (pat_[i + 2] == '{') {
        uint32_t v;
        const int32_t next = hexCodePoint(i + 3, &v);
        if (next < 0) {
          fail(ErrRegexEscape, i + 3);
          return i;
        }
        emit(NodeCodePoint, static_cast<int32_t>(v));
        return next;
      }
      int32_t v = 0, k = i + 2;
      for (; k < i + 4 && hexValue(pat_[k]) >= 0; ++k) v = v * 16 + hexValue(pat_[k]);
      escapeChar(v);
      return k;
    }
    case 'c':
      if (!pat_[i + 2]) {
        fail(ErrRegexEscape, i);
        return i;
      }
      escapeChar(controlValue(pat_[i + 2]));
      return i + 3;
    case '0': {
      int32_t v = 0, k = i + 2;
      for (; k < i + 4 && isOctal(pat_[k]); ++k) v = v * 8 + (pat_[k] - '0');
      escapeChar(v);
      return k;
    }
    case 'A': case 'B': case 'G': case 'Z': case 'b': case 'z':
      emit(NodePosition, e);
      return i + 2;
    case 'C': emit(NodeAnyByte); return i + 2;
    case 'X': emit(NodeGrapheme); return i + 2;
    case 'E': return i + 2;
    case 'Q': {
      int32_t j = i + 2;
      while (pat_[j] && !(pat_[j] == '\\' && pat_[j + 1] == 'E')) ++j;
      runStart_ = i + 2;
      runLen_ = j - (i + 2);
      if (!pat_[j]) return j;  // to the end of the pattern: flushed there
      flush();
      return j + 2;
    }
    case 'p': case 'P': {
      const uint8_t* q = pat_ + i + 1;
      if (!roomForOne() || ownsCompileUnicodeP(&q, nodes_, &n_, e == 'P' ? -1 : 0) < 0) {
        if (!full_) fail(ErrRegexEscape, static_cast<int32_t>(q - pat_));
        return i;
      }
      return static_cast<int32_t>(q - pat_);
    }
    default: break;
  }
  if (isClassLetterEscape(e)) return classLetter(e, i + 2);
  if (isDigit(e)) {
    if (!isDigit(pat_[i + 2])) {
      if (e - '0' < groupCount_) {
        emit(NodeBackRef, e - '0');
        return i + 2;
      }
      fail(ErrReplaceTemplate, i + 1);
      return i;
    }
    int32_t number = 0, k = i + 1;
    for (; k < i + 4 && isDigit(pat_[k]); ++k) number = number * 10 + (pat_[k] - '0');
    if (number < groupCount_) {
      emit(NodeBackRef, number);
      return k;
    }
    int32_t v = 0;
    for (k = i + 1; k < i + 4 && isOctal(pat_[k]); ++k) v = v * 8 + (pat_[k] - '0');
    escapeChar(v);
    return k;
  }
  // Any other escaped byte starts a literal run.
  runStart_ = i + 1;
  runLen_ = 1;
  return i + 2;
}

// POSIX bracket names and the members they stand for: ranges, then single bytes.
struct NamedSet {
  const char* name;
  uint8_t ranges[4][2];
  int rangeCount;
  const char* chars = "";
  int members() const { return rangeCount + static_cast<int>(strlen(chars)); }
};
constexpr NamedSet kNamedSets[] = {
    {"alnum", {{'a', 'z'}, {'A', 'Z'}, {'0', '9'}}, 3},
    {"alpha", {{'a', 'z'}, {'A', 'Z'}}, 2},
    {"ascii", {{0x00, 0x7F}}, 1},
    {"blank", {}, 0, " \t"},
    {"cntrl", {{0x00, 0x1F}}, 1},
    {"digit", {{'0', '9'}}, 1},
    {"graph", {{0x21, 0xFF}}, 1},
    {"lower", {{'a', 'z'}}, 1},
    {"print", {{0x20, 0xFF}}, 1},
    {"punct", {{0x20, 0x2F}, {0x3A, 0x40}, {0x5B, 0x60}, {0x7B, 0xFF}}, 4},
    {"space", {{0x09, 0x0D}}, 1, " "},
    {"upper", {{'A', 'Z'}}, 1},
    {"word", {}, 0},  // the class letter w (W negated)
    {"xdigit", {{'a', 'f'}, {'A', 'F'}, {'0', '9'}}, 3},
};

// A negated named set of several members, as the ranges of what it leaves out: the members of a class
// are alternatives, so negating each member of the set ("not a-z", "not A-Z") would accept every
// character; the set is negated as a whole instead. Bytes 0 to 255 outside the set's members, then every
// wider character (one-byte characters never reach the last range, whose low end is above 255).
void Compiler::namedComplement(const NamedSet& set) {
  bool in[256] = {};
  for (int r = 0; r < set.rangeCount; ++r)
    for (int v = set.ranges[r][0]; v <= set.ranges[r][1]; ++v) in[v] = true;
  for (const char* ch = set.chars; *ch; ++ch) in[static_cast<uint8_t>(*ch)] = true;
  for (int v = 0; v < 256;) {
    if (in[v]) {
      ++v;
      continue;
    }
    const int lo = v;
    while (v < 256 && !in[v]) ++v;
    emit(NodeRange, lo, v - 1);
  }
  emit(NodeRange, 0x100, 0x7FFFFFFF);
}

int32_t Compiler::bracketClass(int32_t i) {
  const int32_t negated = pat_[i + 1] == '^' ? -1 : 0;
  const int32_t classAt = n_;
  emit(NodeClass, negated);
  int32_t j = i + 1 + (negated ? 1 : 0);
  int32_t pending = -1;  // index of a range whose high end is still to come
  const uint8_t lead = pat_[i + 1];
  if (lead == ':' || lead == '.' || lead == '=') {  // "[:alpha:]" outside a class
    for (int32_t k = i + 2; pat_[k] && pat_[k] != ']'; ++k)
      if (pat_[k] == lead) {
        fail(ErrRegexSyntax, i + 1);
        return i;
      }
  }
  const auto member = [&](uint32_t v) {
    emit(v < 0x80 ? NodeChar : NodeCodePoint, static_cast<int32_t>(v));
  };
  const auto revertPending = [&] {
    if (pending < 0) return;
    RegExpNode& r = nodes_[pending];
    r.kind = static_cast<uint32_t>(r.a) < 0x80 ? NodeChar : NodeCodePoint;
    r.b = 0;
    pending = -1;
    emit(NodeChar, '-');
  };
  // A member value at offset at, or the high end of the pending range.
  const auto value = [&](uint32_t v, int32_t at, bool checked) {
    if (pending >= 0) {
      if (checked && static_cast<int64_t>(v) < static_cast<uint32_t>(nodes_[pending].a)) {
        fail(ErrRegexSyntax, at);
        return;
      }
      nodes_[pending].b = static_cast<int32_t>(v);
      pending = -1;
      return;
    }
    member(v);
  };
  const auto decoded = [&](int32_t at) {
    const DecodedChar d = decodeChar(pat_ + at, static_cast<size_t>(len_ - at));
    return d;
  };
  if (pat_[j] == ']' || pat_[j] == '-') member(pat_[j++]);
  while (!failed() && !full_) {
    const int32_t at = j;
    const uint8_t c = pat_[j];
    if (!c) {
      fail(ErrRegexSyntax, j);
      return j;
    }
    if (c == ']') break;
    if (c == '-') {
      ++j;
      if (pending >= 0) {
        value('-', at, true);
        continue;
      }
      const int32_t last = n_ - 1;
      if (pat_[j] == ']' || last == classAt || (nodes_[last].kind != NodeChar && nodes_[last].kind != NodeCodePoint) ||
          nodes_[last].c != 0) {
        member('-');
        continue;
      }
      nodes_[last].kind = NodeRange;
      pending = last;
      continue;
    }
    if (c == '[') {
      const uint8_t d = pat_[j + 1];
      if (d == ':' || d == '.' || d == '=') {
        int32_t k = j + 2;
        const int32_t neg = pat_[k] == '^' ? -1 : 0;
        if (neg) ++k;
        const int32_t nameAt = k;
        while (isAsciiLetter(pat_[k])) ++k;
        if (pat_[k] == d && pat_[k + 1] == ']') {
          const NamedSet* set = nullptr;
          for (const NamedSet& s : kNamedSets)
            if (static_cast<int32_t>(strlen(s.name)) == k - nameAt && memcmp(s.name, pat_ + nameAt, k - nameAt) == 0) set = &s;
          if (!set) {
            fail(ErrRegexSyntax, at);
            return at;
          }
          revertPending();
          if (set->name[0] == 'w') {
            emit(NodeClassLetter, neg ? 'W' : 'w');
          } else if (neg && set->members() > 1) {
            namedComplement(*set);
          } else {
            for (int r = 0; r < set->rangeCount; ++r) emit(NodeRange, set->ranges[r][0], set->ranges[r][1], neg);
            for (const char* ch = set->chars; *ch; ++ch) emit(NodeChar, static_cast<uint8_t>(*ch), 0, neg);
          }
          j = k + 2;
          continue;
        }
        if (pat_[j + 2] != ']') {
          for (int32_t t = j + 2; pat_[t]; ++t)
            if (pat_[t] == d && (pat_[t + 1] == ']' || !pat_[t + 1])) {
              fail(ErrRegexSyntax, at);
              return at;
            }
        }
        value('[', at, true);
        if (!failed()) value(d, at + 1, true);
        j += 2;
        continue;
      }
      value('[', at, true);
      ++j;
      continue;
    }
    if (c == '\\') {
      const uint8_t e = pat_[j + 1];
      if (!e) {
        fail(ErrRegexEscape, j);
        return j;
      }
      const int32_t simple = simpleEscapeValue(e, true);
      if (simple >= 0) {
        value(static_cast<uint32_t>(simple), at, true);
        j += 2;
        continue;
      }
      if (e == 'x') {
        if (pat_[j + 2] == '{') {
          uint32_t v;
          const int32_t next = hexCodePoint(j + 3, &v);
          if (next < 0) {
            fail(ErrRegexEscape, j + 3);
            return j;
          }
          value(v, at, true);
          j = next;
          continue;
        }
        uint32_t v = 0;
        int32_t k = j + 2;
        for (; k < j + 4 && hexValue(pat_[k]) >= 0; ++k) v = v * 16 + static_cast<uint32_t>(hexValue(pat_[k]));
        value(v, at, true);
        j = k;
        continue;
      }
      if (e == 'c') {
        if (!pat_[j + 2]) {
          fail(ErrRegexEscape, j);
          return j;
        }
        value(static_cast<uint32_t>(controlValue(pat_[j + 2])), at, true);
        j += 3;
        continue;
      }
      if (isOctal(e)) {
        uint32_t v = 0;
        int32_t k = j + 1;
        for (; k < j + 4 && isOctal(pat_[k]); ++k) v = v * 8 + (pat_[k] - '0');
        value(v, at, true);
        j = k;
        continue;
      }
      if (e == '8' || e == '9') {
        value(0, at, true);
        j += 1;  // the digit is read next as a member of its own
        continue;
      }
      if (isClassLetterEscape(e)) {
        revertPending();
        emit(NodeClassLetter, e);
        j += 2;
        continue;
      }
      if (e == 'p' || e == 'P') {
        revertPending();
        const uint8_t* q = pat_ + j + 1;
        if (!roomForOne()) return j;
        if (ownsCompileUnicodeP(&q, nodes_, &n_, e == 'P' ? -1 : 0) < 0) {
          fail(ErrRegexEscape, static_cast<int32_t>(q - pat_));
          return j;
        }
        j = static_cast<int32_t>(q - pat_);
        continue;
      }
      if (e == 'Q') {
        int32_t k = j + 2;
        if (pat_[k] == '\\' && pat_[k + 1] == 'E') revertPending();
        while (pat_[k] && !(pat_[k] == '\\' && pat_[k + 1] == 'E') && !failed()) {
          const DecodedChar d = decoded(k);
          value(d.value, k, false);
          k += d.size;
        }
        if (!pat_[k]) {
          fail(ErrRegexSyntax, k);
          return k;
        }
        j = k + 2;
        continue;
      }
      if (e == 'E') {
        j += 2;
        continue;
      }
      const DecodedChar d = decoded(j + 1);  // any other escaped character stands for itself
      value(d.value, at, true);
      j += 1 + d.size;
      continue;
    }
    const DecodedChar d = decoded(j);
    value(d.value, at, true);
    j += d.size;
  }
  if (failed() || full_) return j;
  revertPending();
  const int32_t count = n_ - classAt - 1;
  if (count == 0) {
    fail(ErrRegexNesting, j);
    return j;
  }
  if (!negated && count == 1) {
    const RegExpNode& only = nodes_[classAt + 1];
    if (only.kind == NodeChar && only.a == '^') {
      fail(ErrRegexNesting, j);
      return j;
    }
    if (only.kind == NodeChar || only.kind == NodeClassLetter || only.kind == NodeGrapheme) {
      removeNodes(classAt, 1);
      return j + 1;
    }
  }
  nodes_[classAt].b = count;
  lastClassMember_ = n_ - 1;
  return j + 1;
}

StatusCode Compiler::run(int32_t* errOffset) {
  // The line-start marker: every match of a leading ".*" or ".+" starts at a line start.
  const uint8_t* p = pat_;
  if ((p[0] == '.' && (p[1] == '*' || p[1] == '+') && p[2] != '?') ||
      ownsStrCmp(p, reinterpret_cast<const uint8_t*>("(?:.*)"), 6) == 0 ||
      ownsStrCmp(p, reinterpret_cast<const uint8_t*>("(?:.+)"), 6) == 0)
    emit(NodePosition, 0x80);
  int32_t i = 0;
  while (!failed() && !full_ && pat_[i]) {
    const uint8_t c = pat_[i];
    if ((bits_ & OptExtended) && ownsIsItSpace(c) == 0) {
      flush();
      ++i;
      continue;
    }
    if ((bits_ & OptExtended) && c == '#') {
      flush();
      while (pat_[i] && pat_[i] != '\n') ++i;
      if (pat_[i]) ++i;
      continue;
    }
    switch (c) {
      case '\\':
        flush();
        i = escape(i);
        continue;
      case '[':
        flush();
        i = bracketClass(i);
        continue;
      case '.':
        flush();
        i = classLetter('.', i + 1);
        continue;
      case '(':
        flush();
        i = openGroup(i);
        continue;
      case ')':
        flush();
        i = closeGroup(i);
        continue;
      case '|':
        flush();
        emit(NodeAlt, depth_, bits_);
        if (depth_ == 0 && !full_) setTrailing(-2);
        ++i;
        continue;
      case '^': case '$':
        flush();
        emit(NodePosition, c);
        ++i;
        continue;
      default: break;
    }
    if (ownsIsItQuantifier(pat_ + i).len > 0) {
      i = quantifier(i);
      continue;
    }
    if (!runLen_) runStart_ = i;
    ++runLen_;
    ++i;
  }
  if (!failed() && !full_) flush();
  if (!failed() && full_) fail(ErrNoSpace, i);
  if (!failed() && depth_ != 0) fail(ErrRegexNesting, len_);
  if (failed()) {
    *errOffset = err_.at;
    return err_.code;
  }
  // Finishing: a trailing literal must end the pattern (only quantifiers may follow it).
  if (trailing_ >= 0)
    for (int32_t k = trailing_ + 1; k < n_; ++k)
      if (!isQuantifier(nodes_[k].kind)) {
        setTrailing(-1);
        break;
      }
  // The literal pool, directly behind the last node.
  uint8_t* pool = reinterpret_cast<uint8_t*>(nodes_ + n_);
  for (int32_t k = 0; k < n_; ++k)
    if (nodes_[k].kind == NodeString) {
      memcpy(pool, pat_ + nodes_[k].d, static_cast<size_t>(nodes_[k].b));
      nodes_[k].d = reinterpret_cast<intptr_t>(pool);
      pool += nodes_[k].b;
    }
  return StatusOk;
}

int32_t searchMode(const RegExpNode* nodes, int32_t n, int32_t trailing) {
  const auto literal = [&](int32_t k) { return nodes[k].kind == NodeChar || nodes[k].kind == NodeString; };
  bool anyAlt = false;
  for (int32_t k = 0; k < n; ++k) anyAlt |= nodes[k].kind == NodeAlt;
  if (n >= 1 && trailing != -2 && literal(0) && !(n >= 2 && isQuantifier(nodes[1].kind) && nodes[1].a == 0) && !anyAlt)
    return SearchLeadingLiteral;
  if (n >= 3 && (n & 1)) {
    for (int32_t k = 0; k < n - 1; k += 2)
      if (nodes[k + 1].kind != NodeAlt || !literal(k) || !literal(k + 2)) return SearchGeneral;
    return SearchLiteralAlternatives;
  }
  return SearchGeneral;
}

}  // namespace

StatusCode compilePattern(const uint8_t* pattern, int32_t len, const char* options, void* state, int32_t* errOffset) {
  ownsZero_8u(static_cast<Wyq8u*>(state), static_cast<int32_t>(stateBytes(static_cast<uint64_t>(len))));
  int32_t bits = 0;
  if (options)
    for (const char* o = options; *o; ++o) {
      switch (*o) {
        case 's': bits |= OptDotAll; break;
        case 'm': bits |= OptMultiline; break;
        case 'i': bits |= OptIgnoreCase; break;
        case 'x': bits |= OptExtended; break;
        case 'g': bits |= OptGlobal; break;
        default: *errOffset = 0; return ErrRegexOption;
      }
    }
  const Validation v = validate(pattern, len, bits);
  if (v.status != StatusOk) {
    *errOffset = v.offset;
    return v.status;
  }
  Header* h = header(state);
  h->groupCount = v.groupCount;
  h->tag = TagRegExp;
  h->options = bits;
  h->format = 1;
  RegExpNode* nodes = nodesOf(state);
  Compiler c(pattern, len, bits & (OptDotAll | OptMultiline | OptIgnoreCase | OptExtended | OptGlobal), v.groupCount, nodes);
  const StatusCode s = c.run(errOffset);
  if (s != StatusOk) return s;
  h->trailingLiteral = c.trailing();
  h->nodeCount = c.nodeCount();
  h->matchLimit = kDefaultMatchLimit;
  h->searchMode = searchMode(nodes, c.nodeCount(), c.trailing());
  return StatusOk;
}

}  // namespace rx

extern "C" StatusCode WYQ_FN(wyqsRegExpInit)(const char* pattern, const char* options, RegExpState* state,
                                             int32_t* errOffset) {
  if (!pattern || !state || !errOffset) return ErrNullPointer;
  const int64_t len = rx::patternLength(pattern);
  if (len < 0) return ErrSizeOverflow;
  return rx::compilePattern(reinterpret_cast<const uint8_t*>(pattern), static_cast<int32_t>(len), options, state,
                            errOffset);
}
WYQ_CHECK_SIGNATURE(wyqsRegExpInit);

WYQ_NS_END
