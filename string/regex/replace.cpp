// Search and replace: the parsed replacement template (wyqsRegExpReplaceGetSize, wyqsRegExpReplaceInit) and
// wyqsRegExpReplace_8u.
//
// RegExpReplaceState: a header {int32 unused, int32 item count, pointer to the first item} and the items
// {int32 kind, int32 operand, pointer} right behind it (12 + 12 bytes per item in the 32-bit builds, 16 +
// 16 in x86-64). A literal item holds its length and a pointer into the caller's template; a group
// reference holds the capture number. A template of L bytes gives at most L items (every item takes at
// least one template byte), which is what the size query provides for.
#include <string.h>

#include "signal/movement/movement.h"
#include "string/regex/search.h"

WYQ_NS_BEGIN
namespace rx {

namespace {

enum : int32_t { ReplaceLiteral = 0x10000001, ReplaceGroupRef = 0x10000002 };

struct __attribute__((packed)) ReplaceHeader {
  int32_t unused;
  int32_t count;
  intptr_t items;
};
struct __attribute__((packed)) ReplaceItem {
  int32_t kind;
  int32_t operand;
  intptr_t text;
};
static_assert(sizeof(ReplaceHeader) == (sizeof(void*) == 8 ? 16 : 12), "replacement header layout");
static_assert(sizeof(ReplaceItem) == (sizeof(void*) == 8 ? 16 : 12), "replacement item layout");

inline ReplaceItem* itemsOf(RegExpReplaceState* s) {
  return reinterpret_cast<ReplaceItem*>(reinterpret_cast<uint8_t*>(s) + sizeof(ReplaceHeader));
}

// Template length, or -1 when its state would not fit 2^31 - 1 bytes.
int64_t templateLength(const char* t) {
  const size_t limit = (static_cast<size_t>(INT32_MAX) - sizeof(ReplaceHeader)) / sizeof(ReplaceItem);
  const size_t n = strnlen(t, limit + 1);
  return n > limit ? -1 : static_cast<int64_t>(n);
}

inline void copyPiece(const Wyq8u* src, Wyq8u* dst, int32_t n) {
  if (n > 0) ownsCopy_8u(src, dst, n);
}

}  // namespace

// ownsFormSubstitution: expands the template for one match of k records into dst, which has room bytes.
// A piece is written only when at least one byte of room is left after it. Bytes written, or -1 when a
// piece does not fit.
int32_t ownsFormSubstitution(const RegExpMatch* r, RegExpReplaceState* state, int32_t k, Wyq8u* dst, int32_t room) {
  const ReplaceHeader* h = reinterpret_cast<const ReplaceHeader*>(state);
  const ReplaceItem* items = itemsOf(state);
  int32_t w = 0;
  for (int32_t i = 0; i < h->count; ++i) {
    const Wyq8u* text;
    int32_t len;
    if (items[i].kind == ReplaceLiteral) {
      text = reinterpret_cast<const Wyq8u*>(items[i].text);
      len = items[i].operand;
    } else {
      const int32_t g = items[i].operand;
      if (g < 0 || g >= k || r[g].len < 0) continue;  // a group that did not take part writes nothing
      text = r[g].ptr;
      len = r[g].len;
    }
    if (static_cast<int64_t>(w) + len >= room) return -1;
    copyPiece(text, dst + w, len);
    w += len;
  }
  return w;
}

}  // namespace rx

extern "C" StatusCode WYQ_FN(wyqsRegExpReplaceGetSize)(const char* tmpl, int32_t* size) {
  if (!size) return ErrNullPointer;
  const int64_t len = tmpl ? rx::templateLength(tmpl) : 0;
  if (len < 0) return ErrSizeOverflow;
  *size = static_cast<int32_t>(sizeof(rx::ReplaceHeader) + static_cast<uint64_t>(len) * sizeof(rx::ReplaceItem));
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsRegExpReplaceGetSize);

// "$&" and "$" digits are references; a backslash is dropped and makes the byte after it literal; every
// other byte is literal. On an error the items parsed so far stay but the count is not written.
extern "C" StatusCode WYQ_FN(wyqsRegExpReplaceInit)(const char* tmpl, RegExpReplaceState* state) {
  if (!state) return ErrNullPointer;
  auto* h = reinterpret_cast<rx::ReplaceHeader*>(state);
  rx::ReplaceItem* items = rx::itemsOf(state);
  if (!tmpl) {
    h->count = 0;
    h->items = 0;
    return StatusOk;
  }
  const int64_t len = rx::templateLength(tmpl);
  if (len < 0) return ErrSizeOverflow;
  const auto* t = reinterpret_cast<const uint8_t*>(tmpl);
  int32_t n = 0;
  int64_t piece = 0;
  const auto flush = [&](int64_t at) {
    if (at > piece) items[n++] = {rx::ReplaceLiteral, static_cast<int32_t>(at - piece), reinterpret_cast<intptr_t>(t + piece)};
  };
  for (int64_t i = 0; i < len;) {
    if (t[i] == '\\') {
      flush(i);
      piece = i + 1;
      i += 2;  // the byte after the backslash is literal
      continue;
    }
    if (t[i] != '$') {
      ++i;
      continue;
    }
    flush(i);
    int64_t j = i + 1;
    int32_t g;
    if (j < len && t[j] == '&') {
      g = 0;
      ++j;
    } else if (j < len && static_cast<uint8_t>(t[j] - '0') < 10) {
      int64_t v = 0;
      for (; j < len && static_cast<uint8_t>(t[j] - '0') < 10; ++j) v = v < INT32_MAX ? v * 10 + (t[j] - '0') : v;
      if (v == 0) return ErrReplaceTemplate;
      g = v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v);
    } else {
      return ErrReplaceTemplate;
    }
    items[n++] = {rx::ReplaceGroupRef, g, 0};
    piece = i = j;
  }
  flush(len);
  h->count = n;
  h->items = reinterpret_cast<intptr_t>(items);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsRegExpReplaceInit);

extern "C" StatusCode WYQ_FN(wyqsRegExpReplace_8u)(const Wyq8u* src, int32_t* srcLen, Wyq8u* dst, int32_t* dstLen,
                                                   RegExpMatch* matches, int32_t* count, RegExpState* state,
                                                   RegExpReplaceState* replace) {
  if (!src || !srcLen || !state || !dst || !replace || !dstLen || !count || !matches) return ErrNullPointer;
  const int32_t len = *srcLen, room = *dstLen;
  if (len <= 0 || room <= 0) return ErrSize;
  StatusCode st = rx::checkFind(src, len, state, matches, count);
  int32_t written = 0;
  const bool global = rx::header(state)->tag == rx::TagRegExp && (rx::header(state)->options & rx::OptGlobal);
  if (st == StatusOk) st = rx::ownsRegExpFind_8u(src, len, state, matches, count, global ? 1 : 0, &written);
  // No records to use (none found, or the search failed before or after writing some): the source is
  // copied unchanged.
  if (st < 0 || written <= 0 || *count <= 0) {
    const int32_t n = len < room ? len : room;
    rx::copyPiece(src, dst, n);
    *srcLen = *dstLen = n;
    return st;
  }
  const int32_t records = *count < written ? *count : written;
  const int32_t perMatch = global ? rx::header(state)->groupCount : records;
  int32_t w = 0;
  const Wyq8u* cur = src;
  for (int32_t first = 0; first < records; first += perMatch) {
    const RegExpMatch* m = matches + first;
    const int32_t k = records - first < perMatch ? records - first : perMatch;
    const int32_t gap = static_cast<int32_t>(m[0].ptr - cur);
    if (gap >= room - w) {
      *srcLen = static_cast<int32_t>(cur - src);
      *dstLen = w;
      return st;
    }
    rx::copyPiece(cur, dst + w, gap);
    w += gap;
    const int32_t e = rx::ownsFormSubstitution(m, replace, k, dst + w, room - w);
    if (e < 0) {
      *srcLen = static_cast<int32_t>(m[0].ptr - src);
      *dstLen = w;
      return st;
    }
    w += e;
    cur = m[0].ptr + m[0].len;
  }
  const int32_t tail = static_cast<int32_t>(src + len - cur);
  if (tail < room - w) {
    rx::copyPiece(cur, dst + w, tail);
    w += tail;
    *srcLen = len;
  } else {
    *srcLen = static_cast<int32_t>(cur - src);
  }
  *dstLen = w;
  return st;
}
WYQ_CHECK_SIGNATURE(wyqsRegExpReplace_8u);

WYQ_NS_END
