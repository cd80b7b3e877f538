// The multi-table Huffman decoder: the resumable unpacker of the context (table count, selectors, delta-
// coded lengths) with its decoding tables (one lookup for codes of up to 8 bits, limits for longer ones)
// and the resumable symbol decoder.
#include <stddef.h>
#include <string.h>

#include "compress/bwt/bwt.h"
#include "compress/bwt/huff_common.h"

namespace {
// Selectors a state keeps: the groups of a 900,000-symbol block and its end-of-block symbol (one spare).
constexpr int kKeptSelectors = 18002;
}  // namespace

// The state block. The long-code bases are 16-bit: a complete code may send more than 255 symbols to
// lengths of 9 bits or more.
struct HuffDecStateBZ2 {
  int32_t stage;          // 0 header, 1 selectors, 2 code lengths
  int32_t tableCount;
  int32_t table;          // table being read
  int32_t selectorCount;  // G of the stream, up to 32,767; only the first kKeptSelectors are kept
  int32_t position;       // selector being read (unpacking), group being decoded (decoding)
  int32_t alphabetSize;
  int32_t symbol;         // symbol whose length is being read
  int32_t inGroup;        // symbols decoded in the current group
  int32_t curLen;         // length while reading deltas (bits 0..7; 0: the 5 bits are still to read),
                          // direction of its deltas (bits 8..9: 1 up, 2 down)
  uint8_t* selectorsPtr;
  uint16_t* shortSymPtr;
  uint8_t* shortLenPtr;
  uint32_t* limitsPtr;
  uint16_t* basesPtr;
  uint16_t* longListPtr;
  uint8_t* longLensPtr;
  int32_t* lengthListPtr;
  int32_t* lengthCountPtr;
  int32_t lengthList[258];
  int32_t lengthCount[21];
  uint32_t limits[6][13];     // left-aligned end of the codes up to length 8 + i; kComplete once full
  uint16_t shortSym[6][258];  // by the next 8 bits
  uint16_t longList[6][258];  // symbols of 9 bits or more, by length, then symbol
  uint8_t shortLen[6][258];
  uint16_t bases[6][13];      // where length 8 + i starts in the long list
  uint8_t longLens[6];        // long lengths in use
  uint8_t selectors[kKeptSelectors];
};

WYQ_NS_BEGIN
namespace bwt {

namespace {

constexpr uint32_t kComplete = 0xFFFFFFFFu;
#if defined(__i386__)
static_assert(sizeof(HuffDecStateBZ2) == 9324 + 78 + kKeptSelectors, "the 32-bit decoder state size");
#endif

struct BitReader {
  uint32_t buf;
  int n;
  const uint8_t* s;
  const uint8_t* end;
  // Loads whole bytes until k (at most 24) bits are pending; false when the source ends first.
  bool need(int k) {
    while (n < k) {
      if (s == end) return false;
      buf |= static_cast<uint32_t>(*s++) << (24 - n);
      n += 8;
    }
    return true;
  }
  uint32_t peek(int k) const { return buf >> (32 - k); }
  void drop(int k) {
    buf = k < 32 ? buf << k : 0;
    n -= k;
  }
};

// The decoding tables of table t from its lengths (1 to 20); false for an over-subscribed code.
bool buildTables(HuffDecStateBZ2* st, int t) {
  const int a = st->alphabetSize;
  const int32_t* len = st->lengthList;
  int32_t count[kDecMaxLen + 1] = {};
  for (int s = 0; s < a; ++s) ++count[len[s]];
  uint64_t space = 0;  // left-aligned end of the codes so far, in 2^-32 units
  for (int l = 1; l <= kDecMaxLen; ++l) space += static_cast<uint64_t>(count[l]) << (32 - l);
  if (space > (uint64_t{1} << 32)) return false;
  memcpy(st->lengthCount, count, sizeof count);

  // Canonical codes: by length, then symbol.
  uint64_t next[kDecMaxLen + 2];
  uint64_t end = 0;
  for (int l = 1; l <= kDecMaxLen; ++l) {
    next[l] = end;
    end += static_cast<uint64_t>(count[l]) << (32 - l);
  }
  uint16_t* shortSym = st->shortSym[t];
  uint8_t* shortLen = st->shortLen[t];
  uint16_t* list = st->longList[t];
  int32_t at[kDecMaxLen + 1];
  int32_t pos = 0, maxLen = 0;
  for (int l = 9; l <= kDecMaxLen; ++l) {
    at[l] = pos;
    st->bases[t][l - 8] = static_cast<uint16_t>(pos);
    pos += count[l];
  }
  st->bases[t][0] = 0;
  for (int s = 0; s < a; ++s) {
    const int l = len[s];
    if (l > maxLen) maxLen = l;
    if (l <= 8) {
      const uint32_t first = static_cast<uint32_t>(next[l] >> 24);
      for (uint32_t k = 0; k < (1u << (8 - l)); ++k) {
        shortSym[first + k] = static_cast<uint16_t>(s);
        shortLen[first + k] = static_cast<uint8_t>(l);
      }
      next[l] += uint64_t{1} << (32 - l);
    } else {
      list[at[l]++] = static_cast<uint16_t>(s);
    }
  }
  uint64_t lim = 0;
  for (int l = 1; l <= 8; ++l) lim += static_cast<uint64_t>(count[l]) << (32 - l);
  for (int i = 0; i <= 12; ++i) {
    if (i) lim += static_cast<uint64_t>(count[8 + i]) << (24 - i);
    st->limits[t][i] = lim >= (uint64_t{1} << 32) ? kComplete : static_cast<uint32_t>(lim);
  }
  st->longLens[t] = static_cast<uint8_t>(maxLen > 8 ? maxLen - 8 : 0);
  return true;
}

inline bool below(uint32_t v, uint32_t limit) { return limit == kComplete || v < limit; }

bool fieldsUsable(const HuffDecStateBZ2* st) {
  if (st->alphabetSize < 1 || st->alphabetSize > kMaxAlpha) return false;
  if (st->stage == 0) return true;
  if (st->tableCount < 2 || st->tableCount > kMaxTables || st->selectorCount < 1 ||
      st->selectorCount > kMaxSelectors || st->position < 0 || st->position > st->selectorCount)
    return false;
  return st->stage == 1 || (st->table >= 0 && st->table < st->tableCount && st->symbol >= 0 &&
                            st->symbol < st->alphabetSize && (st->curLen & 0xFF) <= kDecMaxLen);
}

}  // namespace

StatusCode unpackContext(int32_t* bitBuf, int32_t* bitCount, const uint8_t** src, int32_t* srcLen,
                         HuffDecStateBZ2* st) {
  if (!bitBuf || !src || !srcLen || !st || !bitCount) return ErrNullPointer;
  if (!*src) return ErrNullPointer;
  if (*srcLen < 1) return ErrSize;
  if (st->stage < 0 || st->stage > 2 || !fieldsUsable(st)) return ErrDerivedSize;
  const int cnt = *bitCount < 0 ? 0 : *bitCount > 32 ? 32 : *bitCount;
  BitReader r{cnt ? static_cast<uint32_t>(*bitBuf) & (~0u << (32 - cnt)) : 0u, cnt, *src, *src + *srcLen};
  int32_t stage = st->stage, t = st->tableCount, g = st->selectorCount, pos = st->position;
  int32_t table = st->table, sym = st->symbol, cur = st->curLen;
  const int a = st->alphabetSize;
  StatusCode result = StatusOk;
  for (;;) {
    if (stage == 0) {
      if (!r.need(18)) { result = WarnSrcIncomplete; break; }
      t = static_cast<int32_t>(r.peek(3));
      g = static_cast<int32_t>((r.buf >> 14) & 0x7FFF);
      if (t < 2 || t > kMaxTables || g == 0) return ErrDeflateBlock;
      r.drop(18);
      stage = 1;
      pos = 0;
    } else if (stage == 1) {
      for (; pos < g; ++pos) {
        if (!r.need(6)) break;
        const uint32_t six = r.peek(6);
        int j = 0;
        while (j < 6 && (six >> (5 - j)) & 1) ++j;
        if (j >= t) return ErrDeflateBlock;
        r.drop(j + 1);
        if (pos < kKeptSelectors) st->selectors[pos] = static_cast<uint8_t>(j);
      }
      if (pos < g) { result = WarnSrcIncomplete; break; }
      uint8_t list[kMaxTables] = {0, 1, 2, 3, 4, 5};
      const int32_t kept = g < kKeptSelectors ? g : kKeptSelectors;
      for (int32_t i = 0; i < kept; ++i) {
        const int k = st->selectors[i];
        const uint8_t v = list[k];
        for (int m = k; m > 0; --m) list[m] = list[m - 1];
        list[0] = v;
        st->selectors[i] = v;
      }
      stage = 2;
      table = 0;
      sym = 0;
      cur = 0;
    } else {
      bool starved = false;
      while (table < t && !starved) {
        while (sym < a) {
          int c = cur & 0xFF, dir = cur >> 8;
          if (c == 0) {
            if (!r.need(5)) { starved = true; break; }
            c = static_cast<int>(r.peek(5));
            r.drop(5);
            if (c < 1 || c > kDecMaxLen) return ErrDeflateBlock;
          }
          bool done = false;
          for (;;) {
            if (!r.need(2)) break;
            const uint32_t two = r.peek(2);
            if (!(two & 2)) {
              r.drop(1);
              done = true;
              break;
            }
            const int d = (two & 1) ? 2 : 1;
            if (dir && dir != d) return ErrDeflateBlock;  // increments and decrements in one symbol
            dir = d;
            c += d == 1 ? 1 : -1;
            r.drop(2);
            if (c < 1 || c > kDecMaxLen) return ErrDeflateBlock;
          }
          if (!done) {
            cur = c | (dir << 8);
            starved = true;
            break;
          }
          st->lengthList[sym++] = c;
          cur = c;  // the next symbol starts from this length, its deltas not begun
        }
        if (starved) break;
        if (!buildTables(st, table)) return ErrDeflateBlock;
        ++table;
        sym = 0;
        cur = 0;
      }
      if (starved) { result = WarnSrcIncomplete; break; }
      stage = 0;
      pos = 0;
      table = 0;
      sym = 0;
      cur = 0;
      st->inGroup = 0;
      break;
    }
  }
  st->stage = stage;
  st->tableCount = t;
  st->selectorCount = g;
  st->position = pos;
  st->table = table;
  st->symbol = sym;
  st->curLen = cur;
  *bitBuf = static_cast<int32_t>(r.buf);
  *bitCount = r.n;
  *srcLen = static_cast<int32_t>(r.end - r.s);
  *src = r.s;
  return result;
}

StatusCode decodeSymbols(int32_t* bitBuf, int32_t* bitCount, const uint8_t** src, int32_t* srcLen, uint16_t* dst,
                         int32_t* dstLen, HuffDecStateBZ2* st) {
  if (!bitBuf || !bitCount || !src || !srcLen) return ErrNullPointer;
  if (!*src || !dst || !dstLen || !st) return ErrNullPointer;
  if (*dstLen < 1) return ErrSize;
  if (st->stage != 0 || st->alphabetSize < 1 || st->alphabetSize > kMaxAlpha || st->tableCount < 2 ||
      st->tableCount > kMaxTables || st->selectorCount < 1 || st->selectorCount > kMaxSelectors ||
      st->position < 0 || st->inGroup < 0 || st->inGroup >= kGroup)
    return ErrDerivedSize;
  const int cnt = *bitCount < 0 ? 0 : *bitCount > 32 ? 32 : *bitCount;
  BitReader r{cnt ? static_cast<uint32_t>(*bitBuf) & (~0u << (32 - cnt)) : 0u, cnt, *src,
              *srcLen > 0 ? *src + *srcLen : *src};
  const int32_t room = *dstLen, groups = st->selectorCount, eob = st->alphabetSize - 1;
  const int32_t kept = groups < kKeptSelectors ? groups : kKeptSelectors;
  int32_t g = st->position, in = st->inGroup, w = 0;
  StatusCode result;
  for (;;) {
    if (w == room) {
      result = r.s == r.end ? WarnSrcIncomplete : WarnDstFull;
      break;
    }
    if (!r.need(20)) {
      result = WarnSrcIncomplete;
      break;
    }
    if (g >= kept) return ErrDeflateBlock;  // past the selectors of the stream, or past those kept
    const int t = st->selectors[g];
    if (t >= st->tableCount) return ErrDeflateBlock;
    const uint32_t v = r.buf;
    int sym, len;
    const uint32_t* lim = st->limits[t];
    if (below(v, lim[0])) {
      sym = st->shortSym[t][v >> 24];
      len = st->shortLen[t][v >> 24];
    } else {
      const int longs = st->longLens[t] <= 12 ? st->longLens[t] : 12;
      int i = 1;
      while (i <= longs && !below(v, lim[i])) ++i;
      if (i > longs) return ErrDeflateBlock;  // a pattern no code reaches
      len = 8 + i;
      const uint32_t idx = st->bases[t][i] + ((v - lim[i - 1]) >> (32 - len));
      if (idx >= static_cast<uint32_t>(kMaxAlpha)) return ErrDeflateBlock;
      sym = st->longList[t][idx];
    }
    if (len < 1 || len > kDecMaxLen) return ErrDeflateBlock;
    r.drop(len);
    if (sym == eob) {
      *dstLen = w;
      st->position = 0;
      st->inGroup = 0;
      *bitBuf = static_cast<int32_t>(r.buf);
      *bitCount = r.n;
      *srcLen = static_cast<int32_t>(r.end - r.s);
      *src = r.s;
      return StatusOk;
    }
    dst[w++] = static_cast<uint16_t>(sym);
    if (++in == kGroup) {
      in = 0;
      ++g;
    }
  }
  st->position = g;
  st->inGroup = in;
  *dstLen = w;
  *bitBuf = static_cast<int32_t>(r.buf);
  *bitCount = r.n;
  *srcLen = static_cast<int32_t>(r.end - r.s);
  *src = r.s;
  return result;
}

StatusCode decodeInit(int32_t a, HuffDecStateBZ2* st) {
  if (!st) return ErrNullPointer;
  if (a < 1 || a > kMaxAlpha) return ErrSize;
  st->alphabetSize = a;
  st->stage = st->tableCount = st->table = st->selectorCount = st->position = st->symbol = st->inGroup = 0;
  st->curLen = 0;
  st->selectorsPtr = st->selectors;
  st->shortSymPtr = &st->shortSym[0][0];
  st->shortLenPtr = &st->shortLen[0][0];
  st->limitsPtr = &st->limits[0][0];
  st->basesPtr = &st->bases[0][0];
  st->longListPtr = &st->longList[0][0];
  st->longLensPtr = st->longLens;
  st->lengthListPtr = st->lengthList;
  st->lengthCountPtr = st->lengthCount;
  // Tables no context has filled yet decode nothing: every pattern is one no code reaches.
  memset(st->limits, 0, sizeof st->limits);
  memset(st->longLens, 0, sizeof st->longLens);
  return StatusOk;
}

}  // namespace bwt
WYQ_NS_END

using namespace wyq::WYQ_CODE;

extern "C" StatusCode WYQ_FN(wyqsDecodeHuffGetSize_BZ2_8u16u)(int32_t maxSymbols, int32_t* size) {
  if (!size) return ErrNullPointer;
  if (maxSymbols < 1) return ErrSize;
  *size = static_cast<int32_t>(sizeof(HuffDecStateBZ2));  // the selectors of any bzip2 block
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsDecodeHuffGetSize_BZ2_8u16u);

extern "C" StatusCode WYQ_FN(wyqsDecodeHuffInit_BZ2_8u16u)(int32_t alphabetSize, HuffDecStateBZ2* state) {
  return bwt::decodeInit(alphabetSize, state);
}
WYQ_CHECK_SIGNATURE(wyqsDecodeHuffInit_BZ2_8u16u);

extern "C" StatusCode WYQ_FN(wyqsUnpackHuffContext_BZ2_8u16u)(int32_t* bitBuf, int32_t* bitCount, const Wyq8u** src,
                                                             int32_t* srcLen, HuffDecStateBZ2* state) {
  return bwt::unpackContext(bitBuf, bitCount, src, srcLen, state);
}
WYQ_CHECK_SIGNATURE(wyqsUnpackHuffContext_BZ2_8u16u);

extern "C" StatusCode WYQ_FN(wyqsDecodeHuff_BZ2_8u16u)(int32_t* bitBuf, int32_t* bitCount, const Wyq8u** src,
                                                      int32_t* srcLen, Wyq16u* dst, int32_t* dstLen,
                                                      HuffDecStateBZ2* state) {
  return bwt::decodeSymbols(bitBuf, bitCount, src, srcLen, dst, dstLen, state);
}
WYQ_CHECK_SIGNATURE(wyqsDecodeHuff_BZ2_8u16u);
