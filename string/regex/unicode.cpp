// Unicode lookups and the property compiler (tables in unicode_data.cpp).
#include "string/regex/unicode.h"

// Looks code points up in two tables, ranges first and then sorted runs, to get their category or
// lower case, and translates the text of a property escape into a single program node. The
// compiler tries the forms in a fixed order: bare major letter, Any, category, block, script. Each
// success appends one node and advances the caller's position; failure returns -1 and appends
// nothing.
WYQ_NS_BEGIN
namespace uni {

// Needs kRuns sorted by first code point: the search leaves lo one past the last run starting at
// or below v, the only run that can hold it.
const Run* findRun(uint32_t v) {
  int32_t lo = 0, hi = kRunCount;  // the first run whose first code point is above v
  while (lo < hi) {
    const int32_t mid = (lo + hi) >> 1;
    if (kRuns[mid].first <= v) lo = mid + 1;
    else hi = mid;
  }
  if (lo == 0) return nullptr;
  const Run* r = &kRuns[lo - 1];
  // The subtraction cannot wrap, as r->first <= v here; a v in the gap after the run gives null.
  return v - r->first < r->count ? r : nullptr;
}

namespace {
const RangeRecord* findRange(uint32_t v) {
  for (const RangeRecord& r : UniRangeTbl)
    if (v >= static_cast<uint32_t>(r.low) && v <= static_cast<uint32_t>(r.high)) return &r;
  return nullptr;
}
}  // namespace

// The range table takes precedence over the runs, and a code point in neither counts as
// unassigned.
int32_t categoryOf(uint32_t v) {
  if (const RangeRecord* r = findRange(v)) return r->category;
  if (const Run* r = findRun(v)) return kCategoryMasks[r->category];
  return MaskCn;
}

uint32_t lowerOf(uint32_t v) {
  if (findRange(v)) return v;
  const Run* r = findRun(v);
  return r && kCasePairs[r->cases].lower ? v + static_cast<uint32_t>(kCasePairs[r->cases].lower) : v;
}

}  // namespace uni

// The bits above the low seven must agree exactly; the low seven select minor categories, zero
// accepting them all. Mask 0x87 against category 0x82: both have 0x80 above, and they share bit
// 0x02, so the property holds. Returns 1 or -1, never 0.
int32_t ownsIsUnicodeProperty(uint32_t v, int32_t mask, int32_t neg) {
  const int32_t e = uni::categoryOf(v);
  const bool has = (e & ~0x7F) == (mask & ~0x7F) && ((mask & 0x7F) == 0 || (mask & e & 0x7F) != 0);
  return has != (neg != 0) ? 1 : -1;
}

namespace {

using rx::RegExpNode;

// Does not check for room: the caller provides a free node at *count.
void append(RegExpNode* nodes, int32_t* count, int32_t kind, int32_t a, int32_t b, int32_t c, intptr_t d = 0) {
  RegExpNode& n = nodes[(*count)++];
  n.kind = kind;
  n.a = a;
  n.b = b;
  n.c = c;
  n.d = d;
}

int32_t majorMask(uint8_t letter) {
  switch (letter) {
    case 'C': return uni::MaskC;
    case 'L': return uni::MaskL;
    case 'M': return uni::MaskM;
    case 'N': return uni::MaskN;
    case 'P': return uni::MaskP;
    case 'S': return uni::MaskS;
    case 'Z': return uni::MaskZ;
    default: return 0;
  }
}

// The mask of the two-letter category name at p (L& included), or 0.
int32_t minorMask(const uint8_t* p) {
  static const struct {
    char name[3];
    int32_t mask;
  } kNames[] = {
      {"Ll", 0x81},   {"Lu", 0x82},   {"Lt", 0x84},   {"Lm", 0x88},   {"Lo", 0x90},   {"L&", 0x87},
      {"Mn", 0x101},  {"Mc", 0x102},  {"Me", 0x104},  {"Zs", 0x201},  {"Zl", 0x202},  {"Zp", 0x204},
      {"Sm", 0x401},  {"Sc", 0x402},  {"Sk", 0x404},  {"So", 0x408},  {"Nd", 0x801},  {"Nl", 0x802},
      {"No", 0x804},  {"Pd", 0x1001}, {"Ps", 0x1002}, {"Pe", 0x1004}, {"Pi", 0x1008}, {"Pf", 0x1010},
      {"Pc", 0x1020}, {"Po", 0x1040}, {"Cc", 0x2001}, {"Cf", 0x2002}, {"Co", 0x2004}, {"Cs", 0x2008},
      {"Cn", 0x2010},
  };
  if (p[0] == 0) return 0;
  for (const auto& n : kNames)
    if (p[0] == static_cast<uint8_t>(n.name[0]) && p[1] == static_cast<uint8_t>(n.name[1])) return n.mask;
  return 0;
}

}  // namespace

// The first script whose name begins the text wins, so table order matters where one name starts
// another. On success *pos is left on the name's last letter; on failure it is unchanged.
int32_t ownsCompileUnicodeAlf(const uint8_t** pos, RegExpNode* nodes, int32_t* count, int32_t neg) {
  const uint8_t* p = *pos;
  for (const uni::ScriptRecord& s : uni::kScripts) {
    int32_t k = 0;
    while (s.name[k] && p[k] == static_cast<uint8_t>(s.name[k])) ++k;  // stops at the pattern's zero
    if (s.name[k]) continue;
    append(nodes, count, rx::NodeScript, 1, neg, s.count, reinterpret_cast<intptr_t>(&uni::kScriptRanges[s.first]));
    *pos = p + k - 1;
    return 0;
  }
  return -1;
}

int32_t ownsCompileUnicodeP(const uint8_t** pos, RegExpNode* nodes, int32_t* count, int32_t neg) {
  const uint8_t* p = *pos + 1;
  if (*p != '{') {
    // Without a brace just one letter is consumed: "Lu" here compiles L and leaves the u in the
    // pattern.
    const int32_t m = majorMask(*p);
    if (!m) {
      *pos = p;
      return -1;
    }
    append(nodes, count, rx::NodeCategory, m, neg, 0);
    *pos = p + 1;
    return 0;
  }
  ++p;
  if (*p == '^') {
    if (neg) {  // "\P{^...}"
      *pos = p;
      return -1;
    }
    neg = -1;
    ++p;
  }
  // "Any".
  if (p[0] == 'A' && p[1] == 'n' && p[2] == 'y' && p[3] == '}') {
    append(nodes, count, rx::NodeCodeRange, 0, 0x10FFFF, neg);
    *pos = p + 4;
    return 0;
  }
  // A category: two letters, or one major letter with its brace.
  const uint8_t* reached = p;
  if (const int32_t m = minorMask(p)) {
    if (p[2] == '}') {
      append(nodes, count, rx::NodeCategory, m, neg, 0);
      *pos = p + 3;
      return 0;
    }
    reached = p + 2;  // not a category after all: a script may begin with the same letters ("Coptic")
  } else if (const int32_t m = majorMask(*p); m && p[1] == '}') {
    append(nodes, count, rx::NodeCategory, m, neg, 0);
    *pos = p + 2;
    return 0;
  }
  // A block: the first whose name begins with the text up to the brace.
  if (p[0] == 'I' && p[1] == 'n') {
    int32_t n = 0;
    while (p[n] && p[n] != '}') ++n;
    // Text with no closing brace, or naming no block, is still tried as a script below.
    if (p[n] == '}')
      for (const uni::BlockRecord& b : uni::UniBlockTbl)
        if (n < uni::kBlockNameRoom && rx::ownsStrCmp(p, reinterpret_cast<const uint8_t*>(b.name), n) == 0) {
          append(nodes, count, rx::NodeCodeRange, b.first, b.last, neg);
          *pos = p + n + 1;
          return 0;
        }
  }
  const uint8_t* q = p;
  if (ownsCompileUnicodeAlf(&q, nodes, count, neg) == 0) {
    *pos = q + 1;
    return 0;
  }
  *pos = reached;
  return -1;
}

namespace rx {
// Zero bytes do not end the comparison, only a difference or the nth byte does; n <= 0 compares
// equal.
int32_t ownsStrCmp(const uint8_t* a, const uint8_t* b, int32_t n) {
  for (int32_t i = 0; i < n; ++i)
    if (a[i] != b[i] || i == n - 1) return static_cast<int32_t>(a[i]) - static_cast<int32_t>(b[i]);
  return 0;
}
}  // namespace rx

WYQ_NS_END
