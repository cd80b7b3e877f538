// Dilation and erosion of bit-packed images (one bit per pixel, least significant bit first, a bit offset
// 0 to 7 for column 0 of each image).
//
// Output pixel (x, y) is 1 for a dilation when the extended source is 1 under any member (i, j) at
// (x + j - anchorX, y + i - anchorY), and 0 for an erosion when it is 0 under any member; the mask is
// applied as stored. The extended source: the region's pixels; beyond a side that is not in memory, the
// constant c (BorderConst, BorderExtreme) or the clamped coordinate (BorderRepl); beyond an in-memory side
// the real pixel. Each extended row that a window needs is built once, as a bit row of width + mw - 1
// pixels, in a ring of mh rows in the work buffer; 64 output pixels at a time are then the OR (AND) of the
// member rows shifted by their columns. Only the region's own destination bits are written.
//
// Masks whose member rows are all alike (every rectangle among them) are separable: the output is the OR
// (AND) over the member columns of one row V, the OR (AND) of the member rows. That path combines the
// source rows' bytes straight into V, whole registers at a time, puts the border columns in around them,
// and shifts V by each member column a register of 64-bit words at a time; the ring path serves the rest.
// Where the source starts at bit 0 and no left or right side is in memory, V stays in registers
// (registerPass): there V's words are the source rows' own words.
#include <stdint.h>
#include <string.h>

#include <utility>

#include "simd/simd.h"
#include "simd/slide.h"
#include "vision/morph/morph.h"

WYQ_NS_BEGIN
namespace morph {

// Bit x of a row whose column 0 is bit o (any sign) of the byte at p.
inline uint32_t bitAt(const uint8_t* p, int64_t pos) {
  const int64_t byte = pos >> 3;  // arithmetic: floor for negative positions
  return (p[byte] >> (pos & 7)) & 1u;
}
inline void putBit(uint8_t* p, int64_t pos, uint32_t v) {
  uint8_t& b = p[pos >> 3];
  const uint8_t m = static_cast<uint8_t>(1u << (pos & 7));
  b = v ? static_cast<uint8_t>(b | m) : static_cast<uint8_t>(b & ~m);
}

// Copies len pixels from the run at (s, so) to the run at (d, dof); offsets 0 to 7. The destination bits
// outside the run keep their values; no source byte after the one holding the last pixel is read.
void copy1u(const uint8_t* s, int32_t so, uint8_t* d, int32_t dof, int64_t len) {
  int64_t i = 0;
  // Head: pixel by pixel until the destination is byte aligned.
  for (; i < len && ((dof + i) & 7); ++i) putBit(d, dof + i, bitAt(s, so + i));
  if (i == len) return;
  uint8_t* dp = d + ((dof + i) >> 3);
  const int64_t sbit = so + i;
  const uint8_t* sp = s + (sbit >> 3);
  const int sh = static_cast<int>(sbit & 7);
  const int64_t bytes = (len - i) >> 3;
  if (sh == 0) {
    memcpy(dp, sp, static_cast<size_t>(bytes));
  } else {
    // Each output byte joins the high bits of one source byte with the low bits of the next, both holding
    // pixels of the run.
    int64_t k = 0;
    for (; k + 8 <= bytes; k += 8) {
      const uint64_t lo = simd::ld<uint64_t>(sp + k) >> sh;
      const uint64_t hi = static_cast<uint64_t>(sp[k + 8]) << (64 - sh);
      simd::st<uint64_t>(dp + k, lo | hi);
    }
    for (; k < bytes; ++k) dp[k] = static_cast<uint8_t>((sp[k] >> sh) | (sp[k + 1] << (8 - sh)));
  }
  i += bytes * 8;
  for (; i < len; ++i) putBit(d, dof + i, bitAt(s, so + i));
}

// len bits of value v from bit pos of row p.
inline void fillBits(uint8_t* p, int64_t pos, int64_t len, uint32_t v) {
  for (; len > 0 && (pos & 7); ++pos, --len) putBit(p, pos, v);
  const int64_t bytes = len >> 3;
  memset(p + (pos >> 3), v ? 0xFF : 0, static_cast<size_t>(bytes));
  pos += bytes * 8;
  len -= bytes * 8;
  for (; len > 0; ++pos, --len) putBit(p, pos, v);
}

namespace {

struct BinaryCall {
  const uint8_t* src;
  intptr_t srcStep;
  int32_t srcOff;
  uint8_t* dst;
  intptr_t dstStep;
  int32_t dstOff;
  int32_t w, h;
  uint32_t flags;  // in-memory bits 0x10 above, 0x20 below, 0x40 left, 0x80 right
  bool constant;   // the kind is BorderConst (after the extreme fold), else BorderRepl
  uint32_t c;      // the constant pixel value
};

// 64 bits of a ring row from bit position pos (rows carry at least 9 bytes of slack).
inline uint64_t bits64(const uint8_t* row, int64_t pos) {
  const uint8_t* p = row + (pos >> 3);
  const int sh = static_cast<int>(pos & 7);
  uint64_t v = simd::ld<uint64_t>(p) >> sh;
  if (sh) v |= static_cast<uint64_t>(p[8]) << (64 - sh);
  return v;
}

template <bool kDilate>
void binaryPass(const BinaryCall& a, const BinaryHeader& hd, uint8_t* buffer) {
  const int32_t mw = hd.maskWidth, mh = hd.maskHeight, ax = hd.anchorX, ay = hd.anchorY;
  const int32_t rx = hd.rightExtent;
  const int64_t extBits = static_cast<int64_t>(a.w) + mw - 1;
  const intptr_t rs = static_cast<intptr_t>(((extBits + 7) / 8 + 16 + 7) & ~int64_t{7});
  uint8_t* ring = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(buffer) + 7) & ~uintptr_t{7});
  uint8_t* acc = ring + static_cast<intptr_t>(mh) * rs;
  memset(ring, 0, static_cast<size_t>(rs) * (mh + 1));
  const uint8_t* elements = kDilate ? hd.dilateElements : hd.erodeElements;

  // Extended row v (v from -ay to h - 1 + bottomExtent) into ring row `out`.
  auto build = [&](int32_t v, uint8_t* out) {
    const bool above = v < 0, below = v >= a.h;
    if ((above && !(a.flags & 0x10)) || (below && !(a.flags & 0x20))) {
      if (a.constant) {
        fillBits(out, 0, extBits, a.c);
        return;
      }
      v = above ? 0 : a.h - 1;
    }
    const uint8_t* row = a.src + static_cast<intptr_t>(v) * a.srcStep;
    if (ax > 0) {
      const int64_t pos = static_cast<int64_t>(a.srcOff) - ax;  // before the row's first byte when negative
      if (a.flags & 0x40) copy1u(row + (pos >> 3), static_cast<int32_t>(pos & 7), out, 0, ax);
      else fillBits(out, 0, ax, a.constant ? a.c : bitAt(row, a.srcOff));
    }
    copy1u(row + (a.srcOff >> 3), a.srcOff & 7, out + (ax >> 3), ax & 7, a.w);
    if (rx > 0) {
      const int64_t at = static_cast<int64_t>(ax) + a.w;
      if (a.flags & 0x80) {
        const int64_t sb = static_cast<int64_t>(a.srcOff) + a.w;
        copy1u(row + (sb >> 3), static_cast<int32_t>(sb & 7), out + (at >> 3), static_cast<int32_t>(at & 7), rx);
      } else {
        fillBits(out, at, rx, a.constant ? a.c : bitAt(row, static_cast<int64_t>(a.srcOff) + a.w - 1));
      }
    }
  };

  for (int32_t e = 0; e < mh - 1; ++e) build(e - ay, ring + static_cast<intptr_t>(e) * rs);
  const int64_t words = (a.w + 63) / 64;
  for (int32_t y = 0; y < a.h; ++y) {
    const int32_t e = y + mh - 1;
    build(e - ay, ring + static_cast<intptr_t>(e % mh) * rs);
    for (int64_t k = 0; k < words; ++k) {
      uint64_t r = kDilate ? 0 : ~uint64_t{0};
      for (int32_t i = 0; i < mh; ++i) {
        const uint8_t* row = ring + static_cast<intptr_t>((y + i) % mh) * rs;
        const uint8_t* m = elements + static_cast<intptr_t>(i) * mw;
        for (int32_t j = 0; j < mw; ++j)
          if (m[j]) {
            const uint64_t b = bits64(row, 64 * k + j);
            r = kDilate ? r | b : r & b;
          }
      }
      simd::st<uint64_t>(acc + 8 * k, r);
    }
    uint8_t* drow = a.dst + static_cast<intptr_t>(y) * a.dstStep;
    copy1u(acc, 0, drow, a.dstOff, a.w);
  }
}

// ---- separable masks ----------------------------------------------------------------------------------

// Bits [pos, pos + len) of a row to v, a 64-bit word at a time (the word at the byte holding pos, so up to
// 7 bytes after the last bit are read and written back unchanged).
inline void setBits(uint8_t* row, int64_t pos, int64_t len, uint32_t v) {
  while (len > 0) {
    uint8_t* p = row + (pos >> 3);
    const int sh = static_cast<int>(pos & 7);
    const int n = len < 56 ? static_cast<int>(len) : 56;
    const uint64_t m = ((uint64_t{1} << n) - 1) << sh;
    const uint64_t x = simd::ld<uint64_t>(p);
    simd::st<uint64_t>(p, v ? x | m : x & ~m);
    pos += n;
    len -= n;
  }
}

// Blocks of kBlock registers per step: the loop over rows or members runs outside the block, so its
// counts and addresses are set up once per block rather than once per register. The counts up to
// kFixed are template arguments (N; 0: the run-time count n), so their loops unroll.
constexpr int kBlock = 4, kFixed = 5;

// out[k] = the OR (AND) of n rows' bytes k for k below nb; with `into`, out's own bytes take part too.
template <bool kDilate, int N>
void combineRows(uint8_t* out, const uint8_t* const* rows, int n, int64_t nb, bool into) {
  using V = simd::VU8;
  constexpr int L = simd::kIntBytes;
  if (N) n = N;
  const int first = into ? 0 : 1;
  const uint8_t* const base = into ? out : rows[0];
  auto one = [&](int64_t k) {
    V r = simd::load<V>(base + k);
    for (int t = first; t < n; ++t) {
      const V x = simd::load<V>(rows[t] + k);
      r = kDilate ? r | x : r & x;
    }
    simd::store(out + k, r);
  };
  int64_t k = 0;
  for (; k + kBlock * L <= nb; k += kBlock * L) {
    V r[kBlock];
    for (int b = 0; b < kBlock; ++b) r[b] = simd::load<V>(base + k + b * L);
    for (int t = first; t < n; ++t) {
      const uint8_t* q = rows[t] + k;
      for (int b = 0; b < kBlock; ++b) {
        const V x = simd::load<V>(q + b * L);
        r[b] = kDilate ? r[b] | x : r[b] & x;
      }
    }
    for (int b = 0; b < kBlock; ++b) simd::store(out + k + b * L, r[b]);
  }
  for (; k + L <= nb; k += L) one(k);
  if (k == nb) return;
  if (nb >= L) {
    // The last register ends at byte nb and overlaps bytes already made: OR and AND are idempotent, so
    // combining those again (out's own bytes among them) leaves them as they are.
    one(nb - L);
    return;
  }
  for (; k + 8 <= nb; k += 8) {
    uint64_t r = simd::ld<uint64_t>(base + k);
    for (int t = first; t < n; ++t) {
      const uint64_t x = simd::ld<uint64_t>(rows[t] + k);
      r = kDilate ? r | x : r & x;
    }
    simd::st<uint64_t>(out + k, r);
  }
  for (; k < nb; ++k) {
    uint32_t r = base[k];
    for (int t = first; t < n; ++t) r = kDilate ? r | rows[t][k] : r & rows[t][k];
    out[k] = static_cast<uint8_t>(r);
  }
}

// A member column as a position in the V row: bits from word `word` + k, shifted down by sh, make output
// word k.
struct Member {
  int64_t word;
  uint32_t sh;
};
constexpr int kMaxMembers = 64;

// Output words k0 to k1 - 1 of a row: word k is the OR (AND) over the n members of their 64 bits of v.
template <bool kDilate, int N>
void shiftRows(const uint8_t* v, const Member* mem, int n, int64_t k0, int64_t k1, uint8_t* out) {
  using V = simd::VU64;
  constexpr int L = simd::kIntBytes / 8;
  if (N) n = N;
  const V none = simd::splat<V>(kDilate ? 0 : ~uint64_t{0});
  // Words from q shifted down by sh, the next word's low bits above them; at sh = 0 the words themselves
  // (a count of 64 would shift every bit of the next word out as well).
  auto funnel = [](const uint8_t* q, uint32_t sh) {
    const V x = simd::load<V>(q);
    return sh ? simd::shiftRightBy(x, sh) | simd::shiftLeftBy(simd::load<V>(q + 8), 64 - sh) : x;
  };
  // Output words k to k + L - 1.
  auto one = [&](int64_t k) {
    V r = none;
    for (int i = 0; i < n; ++i) {
      const V t = funnel(v + 8 * (mem[i].word + k), mem[i].sh);
      r = kDilate ? r | t : r & t;
    }
    simd::store(out + 8 * (k - k0), r);
  };
  int64_t k = k0;
  for (; k + kBlock * L <= k1; k += kBlock * L) {
    V r[kBlock];
    for (int b = 0; b < kBlock; ++b) r[b] = none;
    for (int i = 0; i < n; ++i) {
      const uint8_t* q = v + 8 * (mem[i].word + k);
      const uint32_t sh = mem[i].sh;
      if (sh) {
        for (int b = 0; b < kBlock; ++b) {
          const V t = simd::shiftRightBy(simd::load<V>(q + 8 * L * b), sh) |
                      simd::shiftLeftBy(simd::load<V>(q + 8 * L * b + 8), 64 - sh);
          r[b] = kDilate ? r[b] | t : r[b] & t;
        }
      } else {
        for (int b = 0; b < kBlock; ++b) {
          const V t = simd::load<V>(q + 8 * L * b);
          r[b] = kDilate ? r[b] | t : r[b] & t;
        }
      }
    }
    for (int b = 0; b < kBlock; ++b) simd::store(out + 8 * (k - k0 + L * b), r[b]);
  }
  // Then pairs of registers (a 640-pixel row, ten words, is one pair and one register where it was three
  // single registers, each taking the members' positions and counts again).
  for (; k + 2 * L <= k1; k += 2 * L) {
    V r0 = none, r1 = none;
    for (int i = 0; i < n; ++i) {
      const uint8_t* q = v + 8 * (mem[i].word + k);
      const uint32_t sh = mem[i].sh;
      V t0 = simd::load<V>(q), t1 = simd::load<V>(q + 8 * L);
      if (sh) {
        t0 = simd::shiftRightBy(t0, sh) | simd::shiftLeftBy(simd::load<V>(q + 8), 64 - sh);
        t1 = simd::shiftRightBy(t1, sh) | simd::shiftLeftBy(simd::load<V>(q + 8 * L + 8), 64 - sh);
      }
      r0 = kDilate ? r0 | t0 : r0 & t0;
      r1 = kDilate ? r1 | t1 : r1 & t1;
    }
    simd::store(out + 8 * (k - k0), r0);
    simd::store(out + 8 * (k - k0 + L), r1);
  }
  for (; k + L <= k1; k += L) one(k);
  if (k == k1) return;
  if (k1 - k0 >= L) {
    // The last register ends at word k1 and makes some words again, with the same values.
    one(k1 - L);
    return;
  }
  for (; k < k1; ++k) {
    uint64_t r = kDilate ? 0 : ~uint64_t{0};
    for (int i = 0; i < n; ++i) {
      const uint8_t* q = v + 8 * (mem[i].word + k);
      const uint32_t sh = mem[i].sh;
      const uint64_t lo = simd::ld<uint64_t>(q) >> sh;
      const uint64_t t = sh ? lo | simd::ld<uint64_t>(q + 8) << (64 - sh) : lo;
      r = kDilate ? r | t : r & t;
    }
    simd::st<uint64_t>(out + 8 * (k - k0), r);
  }
}

// The kernels of a count: fixed where it is at most kFixed.
template <bool kDilate>
struct SeparableKernels {
  using Combine = void (*)(uint8_t*, const uint8_t* const*, int, int64_t, bool);
  using Shift = void (*)(const uint8_t*, const Member*, int, int64_t, int64_t, uint8_t*);
  template <int... I>
  static Combine combineOf(int n, std::integer_sequence<int, I...>) {
    Combine f = combineRows<kDilate, 0>;
    ((n == I + 1 ? (f = combineRows<kDilate, I + 1>) : f), ...);
    return f;
  }
  template <int... I>
  static Shift shiftOf(int n, std::integer_sequence<int, I...>) {
    Shift f = shiftRows<kDilate, 0>;
    ((n == I + 1 ? (f = shiftRows<kDilate, I + 1>) : f), ...);
    return f;
  }
  static Combine combine(int n) { return combineOf(n, std::make_integer_sequence<int, kFixed>{}); }
  static Shift shift(int n) { return shiftOf(n, std::make_integer_sequence<int, kFixed>{}); }
};

// The separable path; false (nothing written) when the mask is not separable or the work rows would not fit
// the buffer the spec's sizes promise.
template <bool kDilate>
bool separablePass(const BinaryCall& a, const BinaryHeader& hd, uint8_t* buffer) {
  const int32_t mw = hd.maskWidth, mh = hd.maskHeight, ax = hd.anchorX, ay = hd.anchorY, rx = hd.rightExtent;
  const uint8_t* m = kDilate ? hd.dilateElements : hd.erodeElements;
  // The first member row is the pattern; every other row has no members or the same ones.
  const uint8_t* pat = nullptr;
  for (int32_t i = 0; i < mh; ++i) {
    const uint8_t* row = m + static_cast<intptr_t>(i) * mw;
    bool any = false, same = true;
    for (int32_t j = 0; j < mw; ++j) {
      any |= row[j] != 0;
      if (pat) same &= (row[j] != 0) == (pat[j] != 0);
    }
    if (!pat && any) pat = row;
    if (any && !same) return false;
  }
  if (!pat) return false;
  int32_t j0 = 0, members = 0, memberRows = 0;
  while (!pat[j0]) ++j0;
  for (int32_t j = 0; j < mw; ++j) members += pat[j] != 0;
  for (int32_t i = 0; i < mh; ++i) memberRows += m[static_cast<intptr_t>(i) * mw + j0] != 0;
  if (members > kMaxMembers) return false;

  // V row layout: byte pre + t is byte b0 + t of a source row; extended column u (region column u - ax) is
  // bit e + u. Source bytes are read from the one holding column lo to the one holding column hi - 1, the
  // in-memory sides' columns included.
  const bool left = a.flags & 0x40, right = a.flags & 0x80;
  const int64_t w = a.w, lo = left ? -ax : 0, hi = right ? w + rx : w;
  const int64_t b0 = (a.srcOff + lo) >> 3;  // arithmetic: floor for negative positions
  const int64_t nb = ((a.srcOff + hi - 1) >> 3) - b0 + 1;
  const int64_t pre = static_cast<int64_t>(((ax + 7) >> 3) + 7) & ~int64_t{7};
  const int64_t e = 8 * pre + a.srcOff - ax - 8 * b0;
  const int64_t words = (w + 63) >> 6;
  // shiftRows reads words up to (e + mw - 1) / 64 + words; setBits writes up to 7 bytes past the last column.
  int64_t vBytes = 8 * ((e + mw - 1) / 64 + words + 2);
  if (vBytes < pre + nb) vBytes = pre + nb;
  if (vBytes < ((e + ax + w + rx) >> 3) + 8) vBytes = ((e + ax + w + rx) >> 3) + 8;
  vBytes = align32(vBytes);
  const int64_t accBytes = align32(8 * words);
  // The buffer holds the sizes' bytes for the spec's region, whose width the work step bounds from below,
  // and for this region (a closing's second pass gets exactly that before the intermediate image).
  const int64_t step = hd.workStep;
  int64_t roiLow = step - 15 < 8 * (step - 15) - mw - 6 ? step - 15 : 8 * (step - 15) - mw - 6;
  if (roiLow > w) roiLow = w;
  if (roiLow < 1) roiLow = 1;
  if (2 * vBytes + accBytes + 32 > binarySizes(roiLow, mw, mh).buffer) return false;
  // Two V rows: the next row's is made (its border bits written a word at a time) before this row's is
  // shifted, so the register loads of a row never wait on those narrower stores still in flight.
  uint8_t* vb[2];
  vb[0] = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(buffer) + 31) & ~uintptr_t{31});
  vb[1] = vb[0] + vBytes;
  uint8_t* acc = vb[1] + vBytes;
  memset(vb[0], 0, static_cast<size_t>(2 * vBytes));
  constexpr int kBatch = 8;
  const uint8_t* rows[kBatch];
  Member mem[kMaxMembers];
  for (int32_t j = 0, t = 0; j < mw; ++j)
    if (pat[j]) mem[t++] = {(e + j) >> 6, static_cast<uint32_t>((e + j) & 63)};
  const auto shift = SeparableKernels<kDilate>::shift(members);
  // Clamped rows repeat at the top and bottom: there the count is smaller and takes the run-time kernel.
  const auto combineAll = SeparableKernels<kDilate>::combine(memberRows < kBatch ? memberRows : kBatch);
  const auto combineSome = SeparableKernels<kDilate>::combine(0);

  const uint32_t absorbing = kDilate ? 1u : 0u;
  // Output rows whose member rows all lie in the region (rows inner0 to inner1 - 1) take their source rows
  // at fixed offsets from the row, in the order and count the loop below finds them (no row is clamped or
  // repeated there, and with at most kBatch of them they are combined in one call).
  intptr_t rowOff[kBatch];
  int64_t inner0 = 0, inner1 = 0;  // 64-bit: the mask's rows may lie far below its anchor
  if (memberRows <= kBatch) {
    int32_t first = -1, lastRow = -1;
    for (int32_t i = 0, t = 0; i < mh; ++i)
      if (m[static_cast<intptr_t>(i) * mw + j0]) {
        rowOff[t++] = static_cast<intptr_t>(i - ay) * a.srcStep + static_cast<intptr_t>(b0);
        if (first < 0) first = i;
        lastRow = i;
      }
    inner0 = static_cast<int64_t>(ay) - first;            // y + first - ay >= 0
    inner1 = static_cast<int64_t>(a.h) - (lastRow - ay);  // y + lastRow - ay < h
  }
  // V of output row y into v; false when the output row is the constant c throughout (every window meets
  // the absorbing constant, or only constant rows that leave the identity c).
  auto make = [&](int32_t y, uint8_t* v) {
    // The member rows' source rows (clamped, or constant rows that decide the output or take no part).
    int n = 0;
    bool combined = false;
    const uint8_t* last = nullptr;
    if (y >= inner0 && y < inner1) {
      const uint8_t* at = a.src + static_cast<intptr_t>(y) * a.srcStep;
      for (; n < memberRows; ++n) rows[n] = at + rowOff[n];
    } else {
      for (int32_t i = 0; i < mh; ++i) {
        if (!m[static_cast<intptr_t>(i) * mw + j0]) continue;
        int32_t r = y + i - ay;
        if ((r < 0 && !(a.flags & 0x10)) || (r >= a.h && !(a.flags & 0x20))) {
          if (a.constant) {
            if (a.c == absorbing) return false;
            continue;
          }
          r = r < 0 ? 0 : a.h - 1;
        }
        const uint8_t* p = a.src + static_cast<intptr_t>(r) * a.srcStep + b0;
        if (p == last) continue;  // clamped rows repeat
        last = p;
        rows[n++] = p;
        if (n == kBatch) {
          combineSome(v + pre, rows, n, nb, combined);
          combined = true;
          n = 0;
        }
      }
    }
    if (!combined && n == 0) return false;
    if (n) (n == memberRows ? combineAll : combineSome)(v + pre, rows, n, nb, combined);
    // The border columns: the constant, or (clamped columns) the OR (AND) of the rows' edge pixels, which is
    // V's own edge pixel.
    if (!left && ax > 0) setBits(v, e, ax, a.constant ? a.c : bitAt(v, e + ax));
    if (!right && rx > 0) setBits(v, e + ax + w, rx, a.constant ? a.c : bitAt(v, e + ax + w - 1));
    return true;
  };
  bool ready[2] = {make(0, vb[0]), false};
  for (int32_t y = 0; y < a.h; ++y) {
    if (y + 1 < a.h) ready[(y + 1) & 1] = make(y + 1, vb[(y + 1) & 1]);
    uint8_t* drow = a.dst + static_cast<intptr_t>(y) * a.dstStep;
    if (!ready[y & 1]) {
      fillBits(drow, a.dstOff, w, a.c);
      continue;
    }
    const uint8_t* v = vb[y & 1];
    int64_t k = 0;
    if (a.dstOff == 0) {
      // Whole words straight into the destination row, which holds (w + 7) / 8 bytes.
      k = w >> 6;
      shift(v, mem, members, 0, k, drow);
    }
    if (k < words) {
      shift(v, mem, members, k, words, acc);
      copy1u(acc, 0, drow + 8 * k, a.dstOff, w - 64 * k);
    }
  }
  return true;
}

// ---- separable masks, the row made in registers -----------------------------------------------------------

// With the source at bit offset 0 and no in-memory side columns, V's words are the source rows' words
// themselves: a register of V is the OR (AND) of the member rows' registers at the same place, and its
// neighbour words come from the registers before and after it (PALIGNR), so V never goes to memory and its
// border columns are whole words of the border bit rather than bits written into a stored row. That saves
// the V row's stores and reloads, its border writes and the shifts' unaligned neighbour loads.

// A member at column offset d (-64 <= d < 64) from the output column: output word k takes the bits of V's
// words k + q and k + q + 1 from bit sh on, q = -1 below d = 0, else 0.
struct Near {
  int32_t q;
  uint32_t sh;
};

// What a pass over the rows needs, made once a call.
struct RegisterCall {
  static constexpr int kRows = 8;  // member rows at most
  const BinaryCall* a;
  const uint8_t* m;  // the mask's elements of this operation
  int32_t mw, mh, ay, j0, memberRows, members;
  intptr_t rowOff[kRows];  // rows inner0 to inner1 - 1: member row t at the output row plus rowOff[t]
  int64_t inner0, inner1;
  int64_t direct, dWords;  // whole destination words; those of them in whole registers
  uint64_t lastMask[simd::kIntBytes / 8];
  Near mem[kMaxMembers];
  uint8_t* acc;
};

template <bool kDilate, int N>
struct RegisterRow {
  using V = simd::VU64;
  static constexpr int L = simd::kIntBytes / 8;
  // Output registers j .. j + B - 1 from V's registers c[0 .. B + 1] = j - 1 .. j + B.
  template <int B>
  static WYQ_SIMD_INLINE void shift(const V* c, const Near* mem, int n, V* r) {
    if (N) n = N;
    V lo[B], hi[B];  // words from 64 below and 64 above each output register's
    for (int b = 0; b < B; ++b) {
      lo[b] = simd::slideDown<L - 1>(c[b], c[b + 1]);
      hi[b] = simd::slideDown<1>(c[b + 1], c[b + 2]);
      r[b] = simd::splat<V>(kDilate ? 0 : ~uint64_t{0});
    }
    for (int i = 0; i < n; ++i) {
      const uint32_t sh = mem[i].sh;
      if (mem[i].q) {
        if (sh) {
          for (int b = 0; b < B; ++b) {
            const V t = simd::shiftRightBy(lo[b], sh) | simd::shiftLeftBy(c[b + 1], 64 - sh);
            r[b] = kDilate ? r[b] | t : r[b] & t;
          }
        } else {
          for (int b = 0; b < B; ++b) r[b] = kDilate ? r[b] | lo[b] : r[b] & lo[b];
        }
      } else if (sh) {
        for (int b = 0; b < B; ++b) {
          const V t = simd::shiftRightBy(c[b + 1], sh) | simd::shiftLeftBy(hi[b], 64 - sh);
          r[b] = kDilate ? r[b] | t : r[b] & t;
        }
      } else {
        for (int b = 0; b < B; ++b) r[b] = kDilate ? r[b] | c[b + 1] : r[b] & c[b + 1];
      }
    }
  }

  // Bytes [at, nb) of the rows combined, fewer than a register's (zero above them), as the words of a
  // register: 8-byte loads that end at a row's last byte where the row holds 8 bytes, so no byte past it is
  // read, and the words joined in registers (two 8-byte stores read back as one register would wait on them).
  static WYQ_SIMD_INLINE V part(const uint8_t* const* rows, int rn, int64_t at, int64_t nb) {
    const int64_t left = nb - at;
    if constexpr (L != 2) {
      // Each word the same way: whole, the last bytes of the row (an 8-byte load ending at its last byte),
      // or nothing; one word at a time over the rows, so each stays in a register.
      auto word = [&](int q) {
        const int64_t from = at + 8 * q, n = nb - from;
        if (n <= 0) return uint64_t{0};
        uint64_t x = kDilate ? 0 : ~uint64_t{0};
        for (int t = 0; t < rn; ++t) {
          uint64_t y;
          if (n >= 8) {
            y = simd::ld<uint64_t>(rows[t] + from);
          } else if (nb >= 8) {
            y = simd::ld<uint64_t>(rows[t] + nb - 8) >> (64 - 8 * n);
          } else {
            y = 0;
            for (int64_t i = n - 1; i >= 0; --i) y = y << 8 | rows[t][from + i];
          }
          x = kDilate ? x | y : x & y;
        }
        return x;
      };
      V r{};
      for (int q = 0; q < L; ++q) r[q] = word(q);
      return r;
    }
    uint64_t lo = kDilate ? 0 : ~uint64_t{0}, hi = left > 8 ? lo : 0;
    for (int t = 0; t < rn; ++t) {
      const uint8_t* row = rows[t];
      uint64_t x, y = 0;
      if (left >= 8) {
        x = simd::ld<uint64_t>(row + at);
        if (left > 8) y = simd::ld<uint64_t>(row + nb - 8) >> (8 * (16 - left));
      } else if (nb >= 8) {
        x = simd::ld<uint64_t>(row + nb - 8) >> (8 * (8 - left));
      } else {
        x = 0;
        for (int64_t i = nb - 1; i >= 0; --i) x = x << 8 | row[i];
      }
      lo = kDilate ? lo | x : lo & x;
      hi = kDilate ? hi | y : hi & y;
    }
    V r{};
    r[0] = lo;
    r[1] = hi;
    return r;
  }
  // V's registers k .. k + B - 1 (every byte of them in the rows) into c[0 .. B - 1].
  template <int B>
  static WYQ_SIMD_INLINE void cols(V* c, const uint8_t* const* rows, int rn, int64_t k) {
    for (int b = 0; b < B; ++b) c[b] = simd::load<V>(rows[0] + simd::kIntBytes * (k + b));
    for (int t = 1; t < rn; ++t)
      for (int b = 0; b < B; ++b) {
        const V x = simd::load<V>(rows[t] + simd::kIntBytes * (k + b));
        c[b] = kDilate ? c[b] | x : c[b] & x;
      }
  }
  // Output registers j .. j + B - 1, the last B of the row (j + B = regs): after V's registers to j + B - 2
  // come `last` and the right border. Register j goes to to(j).
  template <int B, class To>
  static WYQ_SIMD_INLINE void ending(V* c, const uint8_t* const* rows, int rn, const Near* mem, int n, int64_t j,
                                     V last, V br, To to) {
    if constexpr (B >= 3) cols<B - 2>(c + 2, rows, rn, j + 1);
    if constexpr (B >= 2) c[B] = last;
    c[B + 1] = br;
    V r[B];
    shift<B>(c, mem, n, r);
    for (int b = 0; b < B; ++b) simd::store(to(j + b), r[b]);
  }

  // One output row of w pixels from the rn member rows (bytes from 0, bit offset 0): output register j to
  // register j of d below register dRegs, else to register j - dRegs of acc. The border columns: the
  // constant c0, or (clamped columns) V's own edge pixels.
  static WYQ_SIMD_INLINE void row(const uint8_t* const* rows, int rn, const Near* mem, int n, int64_t w,
                                  bool constant, uint32_t c0, V lastMask, uint8_t* d, int64_t dRegs, uint8_t* acc) {
    constexpr int kB = 4, R8 = simd::kIntBytes;
    const int64_t nb = (w + 7) >> 3, regs = (w + 64 * L - 1) / (64 * L), whole = nb / R8;
    // The register holding the last pixel, then its bits past the row set to the right border's.
    V last;
    if (regs - 1 < whole) {
      cols<1>(&last, rows, rn, regs - 1);
    } else {
      last = part(rows, rn, R8 * whole, nb);
    }
    V c[kB + 3];
    if (regs == 1) c[1] = last;
    else cols<1>(c + 1, rows, rn, 0);
    uint64_t bw = constant && c0 ? ~uint64_t{0} : 0, ew = bw;
    if (!constant) {
      const int64_t e = w - 1 - 64 * L * (regs - 1);  // the last pixel in `last`
      bw = 0 - (c[1][0] & 1);
      uint64_t lastWord;
      if constexpr (L == 2) lastWord = e < 64 ? last[0] : last[1];
      else lastWord = last[e >> 6];
      ew = 0 - ((lastWord >> (e & 63)) & 1);
    }
    const V br = simd::splat<V>(ew);
    last = (last & lastMask) | (br & ~lastMask);
    if (regs == 1) c[1] = last;
    c[0] = simd::splat<V>(bw);
    auto to = [&](int64_t j) { return j < dRegs ? d + R8 * j : acc + R8 * (j - dRegs); };
    int64_t j = 0;
    // Blocks whose next registers are all whole and before the last one.
    for (; j + kB + 1 < regs; j += kB) {
      cols<kB>(c + 2, rows, rn, j + 1);
      V r[kB];
      shift<kB>(c, mem, n, r);
      for (int b = 0; b < kB; ++b) simd::store(to(j + b), r[b]);
      c[0] = c[kB];
      c[1] = c[kB + 1];
    }
    // The last 1 to kB + 1 registers in one block.
    switch (regs - j) {
      case 1: ending<1>(c, rows, rn, mem, n, j, last, br, to); break;
      case 2: ending<2>(c, rows, rn, mem, n, j, last, br, to); break;
      case 3: ending<3>(c, rows, rn, mem, n, j, last, br, to); break;
      case 4: ending<4>(c, rows, rn, mem, n, j, last, br, to); break;
      default: ending<5>(c, rows, rn, mem, n, j, last, br, to); break;
    }
  }

  // Every output row of the call.
  static void pass(const RegisterCall& k) {
    const BinaryCall& a = *k.a;
    const int64_t w = a.w;
    const int n = N ? N : k.members;
    const uint32_t absorbing = kDilate ? 1u : 0u;
    const V lastMask = simd::load<V>(k.lastMask);
    const uint8_t* rows[RegisterCall::kRows];
    for (int32_t y = 0; y < a.h; ++y) {
      uint8_t* drow = a.dst + static_cast<intptr_t>(y) * a.dstStep;
      int rn = 0;
      bool constant = false;
      if (y >= k.inner0 && y < k.inner1) {
        const uint8_t* at = a.src + static_cast<intptr_t>(y) * a.srcStep;
        for (; rn < k.memberRows; ++rn) rows[rn] = at + k.rowOff[rn];
      } else {
        // The member rows' source rows: clamped (repeats dropped), or constant rows that decide the output
        // or take no part.
        const uint8_t* last = nullptr;
        for (int32_t i = 0; i < k.mh && !constant; ++i) {
          if (!k.m[static_cast<intptr_t>(i) * k.mw + k.j0]) continue;
          int32_t r = y + i - k.ay;
          if ((r < 0 && !(a.flags & 0x10)) || (r >= a.h && !(a.flags & 0x20))) {
            if (a.constant) {
              constant = a.c == absorbing;
              continue;
            }
            r = r < 0 ? 0 : a.h - 1;
          }
          const uint8_t* p = a.src + static_cast<intptr_t>(r) * a.srcStep;
          if (p == last) continue;
          last = p;
          rows[rn++] = p;
        }
      }
      if (constant || rn == 0) {
        fillBits(drow, a.dstOff, w, a.c);
        continue;
      }
      row(rows, rn, k.mem, n, w, a.constant, a.c, lastMask, drow, k.dWords / L, k.acc);
      // The whole words of the register in acc, then the pixels after the last whole word.
      for (int64_t q = k.dWords; q < k.direct; ++q)
        simd::st<uint64_t>(drow + 8 * q, simd::ld<uint64_t>(k.acc + 8 * (q - k.dWords)));
      if (64 * k.direct < w)
        copy1u(k.acc + 8 * (k.direct - k.dWords), 0, drow + 8 * k.direct, a.dstOff, w - 64 * k.direct);
    }
  }
};

template <bool kDilate>
struct RegisterPasses {
  using Pass = void (*)(const RegisterCall&);
  template <int... I>
  static Pass of(int n, std::integer_sequence<int, I...>) {
    Pass f = RegisterRow<kDilate, 0>::pass;
    ((n == I + 1 ? (f = RegisterRow<kDilate, I + 1>::pass) : f), ...);
    return f;
  }
  static Pass pass(int n) { return of(n, std::make_integer_sequence<int, kFixed>{}); }
};

// The separable path with V in registers; false (nothing written) where it does not apply: a source bit
// offset, an in-memory left or right side, a member more than 64 columns from the output column, more than
// eight member rows, or a buffer too small for the output words.
template <bool kDilate>
bool registerPass(const BinaryCall& a, const BinaryHeader& hd, uint8_t* buffer) {
  constexpr int L = simd::kIntBytes / 8;
  if (a.srcOff != 0 || (a.flags & 0xC0)) return false;
  RegisterCall k;
  k.a = &a;
  k.mw = hd.maskWidth;
  k.mh = hd.maskHeight;
  k.ay = hd.anchorY;
  const int32_t mw = hd.maskWidth, mh = hd.maskHeight, ax = hd.anchorX, ay = hd.anchorY;
  const uint8_t* m = kDilate ? hd.dilateElements : hd.erodeElements;
  k.m = m;
  // The first member row is the pattern; every other row has no members or the same ones.
  const uint8_t* pat = nullptr;
  for (int32_t i = 0; i < mh; ++i) {
    const uint8_t* row = m + static_cast<intptr_t>(i) * mw;
    bool any = false, same = true;
    for (int32_t j = 0; j < mw; ++j) {
      any |= row[j] != 0;
      if (pat) same &= (row[j] != 0) == (pat[j] != 0);
    }
    if (!pat && any) pat = row;
    if (any && !same) return false;
  }
  if (!pat) return false;
  int32_t j0 = 0, members = 0, memberRows = 0;
  while (!pat[j0]) ++j0;
  for (int32_t j = 0; j < mw; ++j)
    if (pat[j]) {
      const int32_t dx = j - ax;
      if (dx < -64 || dx > 63 || members == kMaxMembers) return false;
      k.mem[members++] = {dx < 0 ? -1 : 0, static_cast<uint32_t>(dx & 63)};
    }
  for (int32_t i = 0; i < mh; ++i) memberRows += m[static_cast<intptr_t>(i) * mw + j0] != 0;
  if (memberRows > RegisterCall::kRows) return false;
  k.j0 = j0;
  k.members = members;
  k.memberRows = memberRows;
  const int64_t w = a.w, regs = (w + 64 * L - 1) / (64 * L);
  // The output words of the registers after the whole destination ones, in the buffer (sized as the V-row
  // path sizes it, which needs more).
  const int64_t step = hd.workStep;
  int64_t roiLow = step - 15 < 8 * (step - 15) - mw - 6 ? step - 15 : 8 * (step - 15) - mw - 6;
  if (roiLow > w) roiLow = w;
  if (roiLow < 1) roiLow = 1;
  if (simd::kIntBytes * regs + 32 > binarySizes(roiLow, mw, mh).buffer) return false;
  k.acc = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(buffer) + 31) & ~uintptr_t{31});
  // The last register's pixels of the row (bits below w - 64 L (regs - 1)).
  for (int t = 0; t < L; ++t) {
    const int64_t bits = w - 64 * (L * (regs - 1) + t);
    k.lastMask[t] = bits >= 64 ? ~uint64_t{0} : bits <= 0 ? 0 : (uint64_t{1} << bits) - 1;
  }
  // Output rows whose member rows all lie in the region take their source rows at fixed offsets.
  int32_t first = -1, lastRow = -1;
  for (int32_t i = 0, t = 0; i < mh; ++i)
    if (m[static_cast<intptr_t>(i) * mw + j0]) {
      k.rowOff[t++] = static_cast<intptr_t>(i - ay) * a.srcStep;
      if (first < 0) first = i;
      lastRow = i;
    }
  k.inner0 = static_cast<int64_t>(ay) - first;
  k.inner1 = static_cast<int64_t>(a.h) - (lastRow - ay);
  k.direct = a.dstOff == 0 ? w >> 6 : 0;
  k.dWords = k.direct / L * L;
  RegisterPasses<kDilate>::pass(members)(k);
  return true;
}

template <bool kDilate>
StatusCode binaryEntry(const uint8_t* pSrc, intptr_t srcStep, int32_t srcOff, uint8_t* pDst, intptr_t dstStep,
                       int32_t dstOff, intptr_t w, intptr_t h, uint32_t border, const uint8_t* pValue,
                       const uint8_t* spec, uint8_t* pBuffer, bool generationL) {
  if (!pSrc || !pDst || !spec || !pBuffer) return ErrNullPointer;
  // Offsets name a bit of the first byte: above 7 they are refused like the negative ones.
  if (srcOff < 0 || dstOff < 0 || srcOff > 7 || dstOff > 7 || w < 1 || h < 1) return ErrSize;
  const int64_t minStep = (static_cast<int64_t>(w) + 7) >> 3;
  if (static_cast<int64_t>(srcStep) < minStep || static_cast<int64_t>(dstStep) < minStep) return ErrStep;
  if (border > 0xFFF) return ErrBorder;
  uint32_t kind = border == 0xF0 ? 0 : border & 0xF;
  if (border != 0xF0 && kind != BorderRepl && kind != BorderExtreme && kind != BorderConst) return ErrBorder;
  // The Border forms take the value by value (pValue never null); the _L dilation tests in place first.
  if (generationL && !kDilate && kind == BorderConst && !pValue) return ErrNullPointer;
  if (pSrc == pDst) return ErrInPlace;
  if (generationL && kDilate && kind == BorderConst && !pValue) return ErrNullPointer;
  if (h >= INT32_MAX || w >= INT32_MAX || srcStep > INT32_MAX || dstStep > INT32_MAX) return ErrSizeOverflow;
  const BinaryHeader hd = readHeader<BinaryHeader>(spec);
  uint32_t c = 0;
  if (kind == BorderExtreme) {
    c = kDilate ? 0 : 1;
    kind = BorderConst;
  } else if (kind == BorderConst) {
    c = *pValue != 0;
  }
  if (hd.mode == 3) {
    for (intptr_t y = 0; y < h; ++y)
      copy1u(pSrc + y * srcStep, srcOff, pDst + y * dstStep, dstOff, w);
    return StatusOk;
  }
  if (hd.mode < 0 || hd.mode > 2) return StatusOk;
  // The work rows of the spec hold width + mw - 1 pixels at most.
  if (static_cast<int64_t>(w) + hd.maskWidth - 1 > 8 * static_cast<int64_t>(hd.workStep)) return ErrSize;
  const uint32_t flags = border == 0xF0 ? 0xF0 : border & 0xF0;
  const BinaryCall call{pSrc, srcStep, srcOff, pDst, dstStep, dstOff, static_cast<int32_t>(w), static_cast<int32_t>(h),
                        flags, kind == BorderConst, c};
  if (registerPass<kDilate>(call, hd, pBuffer)) return StatusOk;
  if (!separablePass<kDilate>(call, hd, pBuffer)) binaryPass<kDilate>(call, hd, pBuffer);
  return StatusOk;
}

}  // namespace
}  // namespace morph
WYQ_NS_END

using namespace wyq::WYQ_CODE::morph;

extern "C" StatusCode WYQ_FN(wyqiDilateBorder_1u_C1R)(const Wyq8u* pSrc, int32_t srcStep, int32_t srcBitOffset, Wyq8u* pDst,
                                                       int32_t dstStep, int32_t dstBitOffset, Size2D roiSize,
                                                       BorderWord borderType, Wyq8u borderValue,
                                                       const MorphBinarySpec* pSpec, Wyq8u* pBuffer) {
  return binaryEntry<true>(pSrc, srcStep, srcBitOffset, pDst, dstStep, dstBitOffset, roiSize.width, roiSize.height,
                           static_cast<uint32_t>(borderType), &borderValue, reinterpret_cast<const uint8_t*>(pSpec),
                           pBuffer, false);
}
WYQ_CHECK_SIGNATURE(wyqiDilateBorder_1u_C1R);
extern "C" StatusCode WYQ_FN(wyqiErodeBorder_1u_C1R)(const Wyq8u* pSrc, int32_t srcStep, int32_t srcBitOffset, Wyq8u* pDst,
                                                      int32_t dstStep, int32_t dstBitOffset, Size2D roiSize,
                                                      BorderWord borderType, Wyq8u borderValue,
                                                      const MorphBinarySpec* pSpec, Wyq8u* pBuffer) {
  return binaryEntry<false>(pSrc, srcStep, srcBitOffset, pDst, dstStep, dstBitOffset, roiSize.width, roiSize.height,
                            static_cast<uint32_t>(borderType), &borderValue, reinterpret_cast<const uint8_t*>(pSpec),
                            pBuffer, false);
}
WYQ_CHECK_SIGNATURE(wyqiErodeBorder_1u_C1R);
extern "C" StatusCode WYQ_FN(wyqiDilate_1u_C1R_L)(const Wyq8u* pSrc, intptr_t srcStep, int32_t srcBitOffset, Wyq8u* pDst,
                                                   intptr_t dstStep, int32_t dstBitOffset, Size2D_L roiSize,
                                                   BorderWord borderType, const Wyq8u* pBorderValue,
                                                   const MorphSpecL* pSpec, Wyq8u* pBuffer) {
  const uint8_t* bin = pSpec ? readPtr(reinterpret_cast<const uint8_t*>(pSpec) + sizeof(void*)) : nullptr;
  return binaryEntry<true>(pSrc, srcStep, srcBitOffset, pDst, dstStep, dstBitOffset, roiSize.width, roiSize.height,
                           static_cast<uint32_t>(borderType), pBorderValue, bin, pBuffer, true);
}
WYQ_CHECK_SIGNATURE(wyqiDilate_1u_C1R_L);
extern "C" StatusCode WYQ_FN(wyqiErode_1u_C1R_L)(const Wyq8u* pSrc, intptr_t srcStep, int32_t srcBitOffset, Wyq8u* pDst,
                                                  intptr_t dstStep, int32_t dstBitOffset, Size2D_L roiSize,
                                                  BorderWord borderType, const Wyq8u* pBorderValue,
                                                  const MorphSpecL* pSpec, Wyq8u* pBuffer) {
  const uint8_t* bin = pSpec ? readPtr(reinterpret_cast<const uint8_t*>(pSpec) + sizeof(void*)) : nullptr;
  return binaryEntry<false>(pSrc, srcStep, srcBitOffset, pDst, dstStep, dstBitOffset, roiSize.width, roiSize.height,
                            static_cast<uint32_t>(borderType), pBorderValue, bin, pBuffer, true);
}
WYQ_CHECK_SIGNATURE(wyqiErode_1u_C1R_L);
