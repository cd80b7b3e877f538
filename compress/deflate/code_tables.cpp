// Dynamic block codes: length-limited Huffman lengths from counts, canonical bit-reversed codes, and the
// two block headers (the full one for 286 and 30 codes, the quick one of the fastest encoder).
//
// The lengths come from the plain pairwise merging of the two lightest groups, whose order among equal
// weights is the one the signal library's index sort leaves; when the longest code is over the limit the
// counts are raised by 1, 2, ... (flattening the tree) and the merging repeated, up to 4,096 times.
#include "compress/deflate/deflate.h"
#include "signal/movement/movement.h"
#include "wyq/wyqsignal.h"

extern "C" decltype(wyqsAddC_32s_Sfs) WYQ_FN(wyqsAddC_32s_Sfs);
extern "C" decltype(wyqsSortIndexAscend_32s_I) WYQ_FN(wyqsSortIndexAscend_32s_I);
extern "C" decltype(wyqsSortIndexDescend_32s_I) WYQ_FN(wyqsSortIndexDescend_32s_I);

WYQ_NS_BEGIN
namespace deflate {

namespace {

constexpr int kAttempts = 4096;
constexpr int kClSyms = 19;

// cod_len_cod: the order of the code-length code's lengths in a header.
constexpr uint8_t cod_len_cod[kClSyms] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// ownGenHuff1: lengths of n (at most 286) symbols; false when no attempt kept them within the limit.
bool ownGenHuff1(const int32_t* counts, int32_t* lengths, int n, int limit) {
  int32_t w[kLitSyms], order[kLitSyms];
  int64_t listW[kLitSyms];
  int32_t listNode[kLitSyms];
  int32_t parent[2 * kLitSyms];
  for (int a = 0; a < kAttempts; ++a) {
    WYQ_FN(wyqsAddC_32s_Sfs)(counts, a, w, n, 0);
    for (int i = 0; i < n; ++i) w[i] = w[i] == 0 ? 1 : w[i];
    WYQ_FN(wyqsSortIndexAscend_32s_I)(w, order, n);
    // Nodes: 0 .. n - 1 the sorted leaves, n + m the group of merge m.
    for (int i = 0; i < n; ++i) {
      listW[i] = w[i];
      listNode[i] = i;
      parent[i] = -1;
    }
    int start = 0, node = n;
    for (int m = 0; m < n - 2; ++m, ++node) {
      const int64_t sum = listW[start] + listW[start + 1];
      parent[listNode[start]] = parent[listNode[start + 1]] = node;
      parent[node] = -1;
      start += 2;
      // The list from start on is in increasing weight, so the first entry at least as heavy as the
      // group is found by halving (a scan from the front was most of the time of a block's codes).
      int j = start, hi = n;
      while (j < hi) {
        const int mid = (j + hi) >> 1;
        if (listW[mid] < sum) j = mid + 1;
        else hi = mid;
      }
      // The lighter entries move down into the freed slot; the merged group goes before the first entry
      // at least as heavy.
      memmove(listW + start - 1, listW + start, sizeof(listW[0]) * static_cast<size_t>(j - start));
      memmove(listNode + start - 1, listNode + start, sizeof(listNode[0]) * static_cast<size_t>(j - start));
      --start;
      listW[j - 1] = sum;
      listNode[j - 1] = node;
    }
    // Depths: the last groups formed are the roots.
    int32_t depth[2 * kLitSyms];
    for (int k = node - 1; k >= 0; --k) depth[k] = parent[k] < 0 ? 0 : depth[parent[k]] + 1;
    int longest = 0;
    for (int i = 0; i < n; ++i) {
      const int32_t len = 1 + depth[i];
      lengths[order[i]] = len;
      longest = len > longest ? len : longest;
    }
    if (longest <= limit) return true;
  }
  return false;
}

// Canonical codes of n lengths (0: no code), bit-reversed over their lengths. Lengths above 15 (left by
// a construction that failed) get the code 0 and take no part in the others.
void canonical(const int32_t* lengths, int n, uint16_t* codes) {
  uint32_t count[16] = {}, next[16] = {};
  for (int i = 0; i < n; ++i)
    if (lengths[i] <= 15) ++count[lengths[i]];
  count[0] = 0;
  uint32_t code = 0;
  for (int l = 1; l < 16; ++l) {
    code = (code + count[l - 1]) << 1;
    next[l] = code;
  }
  for (int i = 0; i < n; ++i)
    codes[i] = lengths[i] && lengths[i] <= 15 ? reverseBits(next[lengths[i]]++, lengths[i]) : 0;
}

inline uint32_t lengthOf(const DeflateHuffEntry& e) { return e.len > 15 ? 15 : e.len; }

// Run-length symbols of a list of code lengths: the symbol in the low byte, its extra-bit value above.
struct Rle {
  uint16_t sym[kLitSyms + kDistSyms];
  int count = 0;
  uint32_t uses[kClSyms] = {};

  void add(uint32_t s, uint32_t extra) {
    sym[count++] = static_cast<uint16_t>(s | (extra << 8));
    ++uses[s];
  }
  // The used symbols in increasing order and their counts; returns their number.
  int usedSymbols(int32_t* used, int32_t* counts) const {
    int w = 0;
    for (int s = 0; s < kClSyms; ++s)
      if (uses[s]) used[w] = s, counts[w] = static_cast<int32_t>(uses[s]), ++w;
    return w;
  }
  void list(const DeflateHuffEntry* t, int n) {
    int last = -1;
    for (int i = 0; i < n;) {
      const int l = static_cast<int>(lengthOf(t[i]));
      int run = 1;
      if (l == 0) {
        while (i + run < n && run < 138 && lengthOf(t[i + run]) == 0) ++run;
        if (run >= 11) add(18, run - 11);
        else if (run >= 3) add(17, run - 3);
        else for (int k = 0; k < run; ++k) add(0, 0);
        last = -1;
      } else if (l == last) {
        while (i + run < n && run < 6 && static_cast<int>(lengthOf(t[i + run])) == l) ++run;
        if (run >= 3) add(16, run - 3);
        else for (int k = 0; k < run; ++k) add(l, 0);
      } else {
        add(l, 0);
        last = l;
      }
      i += run;
    }
  }
};

constexpr uint32_t kClExtra[kClSyms] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 7};

// HCLEN: the entries of cod_len_cod up to the last used symbol, at least 4, less 4.
uint32_t hclenOf(const int32_t* clLen) {
  int last = 3;
  for (int k = 0; k < kClSyms; ++k)
    if (clLen[cod_len_cod[k]]) last = k > last ? k : last;
  return static_cast<uint32_t>(last + 1 - 4);
}

// The code-length code's lengths, the coded symbols.
void putBody(const Rle& r, const int32_t* clLen, BitString& out) {
  uint16_t clCode[kClSyms];
  canonical(clLen, kClSyms, clCode);
  const uint32_t hclen = hclenOf(clLen);
  out.put(hclen, 4);
  for (uint32_t k = 0; k < hclen + 4; ++k) out.put(static_cast<uint32_t>(clLen[cod_len_cod[k]]), 3);
  for (int i = 0; i < r.count; ++i) {
    const uint32_t s = r.sym[i] & 0xFF;
    out.put(clCode[s], static_cast<uint32_t>(clLen[s]));
    if (kClExtra[s]) out.put(r.sym[i] >> 8, kClExtra[s]);
  }
}

}  // namespace

void quickHeader(const DeflateHuffEntry* lit, const DeflateHuffEntry* dist, BitString& out) {
  int nl = kLitSyms, nd = kDistSyms;
  while (nl > 257 && lengthOf(lit[nl - 1]) == 0) --nl;
  while (nd > 1 && lengthOf(dist[nd - 1]) == 0) --nd;
  Rle r;
  r.list(lit, nl);
  r.list(dist, nd);
  // Two lengths k and k + 1 make a complete code over the w used symbols; the most used get the shorter.
  int32_t used[kClSyms], counts[kClSyms], rank[kClSyms];
  const int w = r.usedSymbols(used, counts);
  WYQ_FN(wyqsSortIndexDescend_32s_I)(counts, rank, w);
  const int k = w < 4 ? 1 : w < 8 ? 2 : w < 16 ? 3 : 4;
  const int shorter = (1 << (k + 1)) - w;
  int32_t clLen[kClSyms] = {};
  for (int i = 0; i < w; ++i) clLen[used[rank[i]]] = i < shorter ? k : k + 1;
  out.bits = 0;
  out.put(static_cast<uint32_t>(nl - 257), 5);
  out.put(static_cast<uint32_t>(nd - 1), 5);
  putBody(r, clLen, out);
}

}  // namespace deflate
WYQ_NS_END

using namespace wyq::WYQ_CODE;
using namespace wyq::WYQ_CODE::deflate;

extern "C" StatusCode WYQ_FN(wyqsDeflateLZ77FastestGenHuffTable_8u)(const int32_t* litStat, const int32_t* distStat,
                                                                    DeflateHuffEntry* litTable,
                                                                    DeflateHuffEntry* distTable) {
  if (!litStat || !distStat || !litTable || !distTable) return ErrNullPointer;
  int32_t litLen[kLitSyms], distLen[kDistSyms];
  const bool litOk = ownGenHuff1(litStat, litLen, kLitSyms, 15);
  const bool distOk = ownGenHuff1(distStat, distLen, kDistSyms, 9);
  uint16_t litCode[kLitSyms], distCode[kDistSyms];
  canonical(litLen, kLitSyms, litCode);
  canonical(distLen, kDistSyms, distCode);
  for (int i = 0; i < kLitSyms; ++i) litTable[i] = DeflateHuffEntry{litCode[i], static_cast<uint16_t>(litLen[i])};
  for (int i = 0; i < kDistSyms; ++i) distTable[i] = DeflateHuffEntry{distCode[i], static_cast<uint16_t>(distLen[i])};
  return litOk && distOk ? StatusOk : ErrFailed;
}
WYQ_CHECK_SIGNATURE(wyqsDeflateLZ77FastestGenHuffTable_8u);

extern "C" StatusCode WYQ_FN(wyqsDeflateLZ77FastestGenHeader_8u)(const DeflateHuffEntry* litTable,
                                                                 const DeflateHuffEntry* distTable, Wyq8u* header,
                                                                 int32_t* headerBytes, int32_t* headerBits) {
  if (!litTable || !distTable || !header || !headerBytes || !headerBits) return ErrNullPointer;
  Rle r;
  r.list(litTable, kLitSyms);
  r.list(distTable, kDistSyms);
  int32_t used[kClSyms], counts[kClSyms], lens[kClSyms];
  const int w = r.usedSymbols(used, counts);
  int32_t clLen[kClSyms] = {};
  ownGenHuff1(counts, lens, w, 7);
  for (int i = 0; i < w; ++i) clLen[used[i]] = lens[i];
  BitString out;
  out.bits = 0;
  out.put(0x1DED, 13);  // final block, dynamic codes, 286 and 30 codes
  putBody(r, clLen, out);
  const uint32_t bytes = (out.bits + 7) / 8;
  ownsCopy_8u(out.bytes, header, static_cast<int32_t>(bytes));
  *headerBytes = static_cast<int32_t>(bytes);
  *headerBits = static_cast<int32_t>(out.bits);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsDeflateLZ77FastestGenHeader_8u);
