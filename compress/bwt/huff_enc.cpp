// The multi-table Huffman encoder: the initial split of the alphabet, four passes of table choice per
// group of 50 and length building (limited to 17 bits), canonical codes, the packer of the context (table
// count, move-to-front coded selectors, delta-coded lengths) and the coder of the symbols.
#include <stddef.h>
#include <string.h>

#include "compress/bwt/bwt.h"
#include "compress/bwt/huff_common.h"
#include "simd/simd.h"

// The state block: three counts, the region pointers, the tables, then 2 bytes a group (the selectors and
// their move-to-front codes).
struct HuffEncStateBZ2 {
  int32_t alphabetSize;
  int32_t selectorCount;
  int32_t tableCount;
  int32_t* codes;
  uint8_t* lengths;
  uint8_t* selectors;
  int32_t codeTable[6 * 258];
  uint8_t lengthTable[6 * 258];
  uint8_t selectorArea[2];  // 2 bytes a group from here: addressed through selectorBytes()
};

WYQ_NS_BEGIN
namespace bwt {

namespace {

constexpr int64_t kEncFixed = offsetof(HuffEncStateBZ2, selectorArea);
#if defined(__i386__)
static_assert(kEncFixed == 7764, "the 32-bit encoder state is laid out to the byte");
#endif

// The selector area runs past the declared member, to the size the query gave.
inline uint8_t* selectorBytes(HuffEncStateBZ2* st) { return reinterpret_cast<uint8_t*>(st) + kEncFixed; }
inline const uint8_t* selectorBytes(const HuffEncStateBZ2* st) {
  return reinterpret_cast<const uint8_t*>(st) + kEncFixed;
}

// Code lengths of one table from its symbol counts: a Huffman tree over the weights (0 counted as 1),
// limited to 17 bits, the longest codes to the lightest symbols.
void buildLengths(const int32_t* count, int a, uint8_t* len) {
  if (a == 1) {
    len[0] = 1;
    return;
  }
  int64_t w[kMaxAlpha];
  int order[kMaxAlpha];
  for (int s = 0; s < a; ++s) {
    w[s] = count[s] > 0 ? count[s] : 1;
    order[s] = s;
  }
  for (int i = 1; i < a; ++i) {  // ascending weight; equal weights in symbol order
    const int s = order[i];
    int j = i;
    for (; j > 0 && w[order[j - 1]] > w[s]; --j) order[j] = order[j - 1];
    order[j] = s;
  }
  // Two queues: sorted leaves (nodes 0..a-1 in weight order) and joined nodes in creation order; on equal
  // weights the leaf goes first, as if each new node stood after every node not heavier.
  int64_t nodeW[2 * kMaxAlpha];
  int parent[2 * kMaxAlpha];
  for (int i = 0; i < a; ++i) nodeW[i] = w[order[i]];
  int li = 0, qi = a, next = a;
  auto take = [&]() {
    if (li < a && (qi == next || nodeW[li] <= nodeW[qi])) return li++;
    return qi++;
  };
  for (; next < 2 * a - 1; ++next) {
    const int x = take(), y = take();
    nodeW[next] = nodeW[x] + nodeW[y];
    parent[x] = parent[y] = next;
  }
  int depth[2 * kMaxAlpha];
  depth[2 * a - 2] = 0;
  int lenCount[2 * kMaxAlpha] = {};
  int deepest = 0;
  for (int i = 2 * a - 3; i >= 0; --i) {
    depth[i] = depth[parent[i]] + 1;
    if (i < a) {
      ++lenCount[depth[i]];
      if (depth[i] > deepest) deepest = depth[i];
    }
  }
  if (deepest > kEncMaxLen) {
    // Each pair of over-long leaves: a leaf of the greatest length up to 16 becomes two one deeper, and one
    // leaf of length L - 1 is added; the code stays complete.
    for (int l = deepest; l > kEncMaxLen; --l) {
      for (int k = (lenCount[l] + 1) / 2; k > 0; --k) {
        int m = kEncMaxLen - 1;
        while (lenCount[m] == 0) --m;
        --lenCount[m];
        lenCount[m + 1] += 2;
        ++lenCount[l - 1];
      }
      lenCount[l] = 0;
    }
    deepest = kEncMaxLen;
  }
  // Hand the lengths out again, the longest to the lightest.
  int i = 0;
  for (int l = deepest; l >= 1; --l)
    for (int k = 0; k < lenCount[l]; ++k) len[order[i++]] = static_cast<uint8_t>(l);
}

void canonicalCodes(const uint8_t* len, int a, int32_t* code) {
  int32_t c = 0;
  for (int l = 1; l <= kEncMaxLen; ++l) {
    for (int s = 0; s < a; ++s)
      if (len[s] == l) code[s] = c++;
    c <<= 1;
  }
}

int tablesFor(int32_t n) { return n > 2399 ? 6 : n > 1199 ? 5 : n > 599 ? 4 : n > 199 ? 3 : 2; }

void initTables(int a, const int32_t* freq, const uint16_t* src, int32_t n, HuffEncStateBZ2* st) {
  const int t = tablesFor(n);
  st->alphabetSize = a;
  st->tableCount = t;
  st->codes = st->codeTable;
  st->lengths = st->lengthTable;
  st->selectors = selectorBytes(st);
  uint8_t* len = st->lengthTable;
  memset(len, 15, sizeof st->lengthTable);
  // The starting split: consecutive symbol ranges of about equal frequency, the lowest to table t - 1.
  int64_t remaining = n;
  int gs = 0;
  for (int part = t; part > 0; --part) {
    const int64_t target = remaining / part;
    int ge = gs - 1;
    int64_t sum = 0;
    while (sum < target && ge < a - 1) sum += freq[++ge];
    const int index = t - part;  // 0 for the first part
    if (ge > gs && part != 1 && index % 2 == 1 && sum > freq[ge]) sum -= freq[ge--];
    for (int s = gs; s <= ge; ++s) len[(part - 1) * kMaxAlpha + s] = 0;
    gs = ge + 1;
    remaining -= sum;
  }
  const int32_t groups = (n + kGroup - 1) / kGroup;
  st->selectorCount = groups;
  uint8_t* sel = selectorBytes(st);
  int32_t tableFreq[kMaxTables][kMaxAlpha];
  for (int pass = 0; pass < 4; ++pass) {
    memset(tableFreq, 0, sizeof tableFreq);
    // The lengths of a symbol in all tables as the 16-bit lanes of one register: one addition a symbol
    // costs every table (at most 50 * 17 a lane, no overflow; the unused lanes stay 0).
    using Costs = simd::Vec<uint16_t, 16>;
    static_assert(sizeof(Costs) / sizeof(uint16_t) >= kMaxTables, "a lane for every table");
    Costs lens[kMaxAlpha];
    for (int s = 0; s < a; ++s) {
      lens[s] = Costs{};
      for (int k = 0; k < t; ++k) lens[s][k] = len[k * kMaxAlpha + s];
    }
    for (int32_t g = 0; g < groups; ++g) {
      const int32_t b = g * kGroup, e = b + kGroup < n ? b + kGroup : n;
      Costs cost{};
      for (int32_t i = b; i < e; ++i) cost += lens[src[i]];
      int best = 0;
      uint32_t bestCost = cost[0];
      for (int k = 1; k < t; ++k)
        if (cost[k] < bestCost) {
          bestCost = cost[k];
          best = k;
        }
      sel[g] = static_cast<uint8_t>(best);
      for (int32_t i = b; i < e; ++i) ++tableFreq[best][src[i]];
    }
    for (int k = 0; k < t; ++k) buildLengths(tableFreq[k], a, len + k * kMaxAlpha);
  }
  for (int k = 0; k < t; ++k) canonicalCodes(len + k * kMaxAlpha, a, st->codeTable + k * kMaxAlpha);
}

// A state that Init did not write would index past its tables: its counts and selectors are checked.
bool stateUsable(const HuffEncStateBZ2* st) {
  if (st->tableCount < 2 || st->tableCount > kMaxTables || st->alphabetSize < 1 || st->alphabetSize > kMaxAlpha ||
      st->selectorCount < 1 || st->selectorCount > kMaxSelectors)
    return false;
  for (int32_t g = 0; g < st->selectorCount; ++g)
    if (selectorBytes(st)[g] >= st->tableCount) return false;
  return true;
}

}  // namespace

StatusCode encodeInit(int32_t a, const int32_t* freq, const uint16_t* src, int32_t n, HuffEncStateBZ2* st) {
  if (!freq || !src || !st) return ErrNullPointer;
  if (a < 1 || n < 1) return ErrSize;
  if (a > kMaxAlpha || n > int64_t{kMaxSelectors} * kGroup) return ErrSize;
  for (int32_t i = 0; i < n; ++i)
    if (src[i] >= a) return ErrSize;
  initTables(a, freq, src, n, st);
  return StatusOk;
}

StatusCode packContext(int32_t* bitBuf, int32_t* bitCount, uint8_t* dst, int32_t* dstLen, HuffEncStateBZ2* st) {
  if (!bitBuf || !bitCount || !dst || !dstLen || !st) return ErrNullPointer;
  if (*dstLen < 1) return ErrSize;
  if (!stateUsable(st)) return ErrDerivedSize;
  const int t = st->tableCount, a = st->alphabetSize;
  const int32_t g = st->selectorCount;
  BitWriter w(*bitBuf, *bitCount, dst, *dstLen);
  w.flush();
  w.put(static_cast<uint32_t>(t), 3);
  // Move-to-front codes of the selectors (values 0 to 5 only) into the second half of the area.
  uint8_t* mtf = selectorBytes(st) + g;
  uint8_t list[kMaxTables] = {0, 1, 2, 3, 4, 5};
  for (int32_t i = 0; i < g; ++i) {
    const uint8_t v = selectorBytes(st)[i];
    int r = 0;
    while (list[r] != v) ++r;
    for (int k = r; k > 0; --k) list[k] = list[k - 1];
    list[0] = v;
    mtf[i] = static_cast<uint8_t>(r);
  }
  w.put(static_cast<uint32_t>(g), 15);
  for (int32_t i = 0; i < g; ++i) w.put(((1u << mtf[i]) - 1) << 1, mtf[i] + 1);
  for (int k = 0; k < t; ++k) {
    const uint8_t* len = st->lengthTable + k * kMaxAlpha;
    int c = len[0];
    w.put(static_cast<uint32_t>(c), 5);
    for (int s = 0; s < a; ++s) {
      for (; c < len[s]; ++c) w.put(2, 2);
      for (; c > len[s]; --c) w.put(3, 2);
      w.put(0, 1);
    }
  }
  const uint8_t* start = dst;
  const bool full = w.finish(bitBuf, bitCount);
  *dstLen = static_cast<int32_t>(w.d - start);
  return full ? WarnDstFull : StatusOk;
}

StatusCode encodeSymbols(int32_t* bitBuf, int32_t* bitCount, const uint16_t** src, int32_t* srcLen, uint8_t* dst,
                         int32_t* dstLen, HuffEncStateBZ2* st) {
  if (!bitBuf || !bitCount || !src || !srcLen) return ErrNullPointer;
  if (!*src || !dst || !dstLen || !st) return ErrNullPointer;
  if (*dstLen < 1) return ErrSize;
  if (!stateUsable(st)) return ErrDerivedSize;
  const int32_t n = *srcLen;
  const uint16_t* s = *src;
  if (n < 0 || n > int64_t{st->selectorCount} * kGroup) return ErrSize;
  for (int32_t i = 0; i < n; ++i)
    if (s[i] >= st->alphabetSize) return ErrSize;
  BitWriter w(*bitBuf, *bitCount, dst, *dstLen);
  for (int32_t b = 0, g = 0; b < n; b += kGroup, ++g) {
    const int k = selectorBytes(st)[g];
    const int32_t* code = st->codeTable + k * kMaxAlpha;
    const uint8_t* len = st->lengthTable + k * kMaxAlpha;
    const int32_t e = b + kGroup < n ? b + kGroup : n;
    for (int32_t i = b; i < e; ++i) {
      if (w.n > 40) w.flush();
      w.put(static_cast<uint32_t>(code[s[i]]), len[s[i]]);
    }
  }
  const bool full = w.finish(bitBuf, bitCount);
  *src = s + n;
  *srcLen = 0;
  *dstLen = static_cast<int32_t>(w.d - dst);
  return full ? WarnDstFull : StatusOk;
}

StatusCode encodeSize(int32_t n, int32_t* size) {
  if (!size) return ErrNullPointer;
  if (n < 1) return ErrSize;
  const int64_t bytes = kEncFixed + 2 * ((static_cast<int64_t>(n) + 49) / 50);
  if (bytes > INT32_MAX) return ErrSizeOverflow;
  *size = static_cast<int32_t>(bytes);
  return StatusOk;
}

}  // namespace bwt
WYQ_NS_END

using namespace wyq::WYQ_CODE;

extern "C" StatusCode WYQ_FN(wyqsEncodeHuffGetSize_BZ2_16u8u)(int32_t maxSymbols, int32_t* size) {
  return bwt::encodeSize(maxSymbols, size);
}
WYQ_CHECK_SIGNATURE(wyqsEncodeHuffGetSize_BZ2_16u8u);

extern "C" StatusCode WYQ_FN(wyqsEncodeHuffInit_BZ2_16u8u)(int32_t alphabetSize, const int32_t* freq,
                                                          const Wyq16u* src, int32_t srcLen,
                                                          HuffEncStateBZ2* state) {
  return bwt::encodeInit(alphabetSize, freq, src, srcLen, state);
}
WYQ_CHECK_SIGNATURE(wyqsEncodeHuffInit_BZ2_16u8u);

extern "C" StatusCode WYQ_FN(wyqsPackHuffContext_BZ2_16u8u)(int32_t* bitBuf, int32_t* bitCount, Wyq8u* dst,
                                                           int32_t* dstLen, HuffEncStateBZ2* state) {
  return bwt::packContext(bitBuf, bitCount, dst, dstLen, state);
}
WYQ_CHECK_SIGNATURE(wyqsPackHuffContext_BZ2_16u8u);

extern "C" StatusCode WYQ_FN(wyqsEncodeHuff_BZ2_16u8u)(int32_t* bitBuf, int32_t* bitCount, const Wyq16u** src,
                                                      int32_t* srcLen, Wyq8u* dst, int32_t* dstLen,
                                                      HuffEncStateBZ2* state) {
  return bwt::encodeSymbols(bitBuf, bitCount, src, srcLen, dst, dstLen, state);
}
WYQ_CHECK_SIGNATURE(wyqsEncodeHuff_BZ2_16u8u);
