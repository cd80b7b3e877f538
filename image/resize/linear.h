// Linear (two-tap) resize kernels: the row pass that filters one source row horizontally, the column pass
// that combines two filtered rows into a destination row, the inner kernel that walks the destination rows
// filtering each source row once, the border strips that replicate the edge pixels, and the tile driver.
// Single precision for 8u, 16u, 16s and 32f, double for 64f, and 14-bit fixed point for 8u. Other families
// (antialiasing, the warp fast path) call the passes and inner kernels directly.
//
// Arithmetic. A filtered value is L + w * (R - L): the difference, the product and the sum each rounded
// to the working precision, no fused multiply-add. The integer types convert in the current rounding mode
// (ties to even unless the caller changed it) and saturate. The fixed-point path works in integers only:
// rows (a * (16384 - w) + b * w + 128) >> 8, columns (t0 * (16384 - m) + t1 * m + 2^19) >> 20, strips
// (B + 8192) >> 14, every half rounded up.
//
// Indices count from the source pixel at the tile's source origin: yIndex per destination row (the upper
// tap's row), xIndex per destination column (the left tap's element offset, column times channels); steps
// are in elements. Both taps are always read, also where a weight is 0.
#ifndef WYQ_IMAGE_RESIZE_LINEAR_H
#define WYQ_IMAGE_RESIZE_LINEAR_H

#include <limits>
#include <type_traits>
#include <utility>

#include "image/resize/resize.h"
#include "simd/even_odd_halves.h"
#include "simd/gather_run.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace resize {

// The working precision of an element type: double for 64f, float otherwise.
template <class T>
using WorkOf = std::conditional_t<std::is_same_v<T, double>, double, float>;

// A filtered value to the element type.
template <class T, class V>
inline T toElem(V v) {
  if constexpr (std::is_floating_point_v<T>) {
    return static_cast<T>(v);
  } else {
    const int32_t r = simd::toInt32(v);  // current rounding mode; NaN and out of range give INT32_MIN
    constexpr int32_t lo = std::numeric_limits<T>::min(), hi = std::numeric_limits<T>::max();
    return static_cast<T>(r < lo ? lo : r > hi ? hi : r);
  }
}

// ---- vector helpers -------------------------------------------------------------------------------------

namespace vec {
using I = simd::VS32;                            // int32 lanes of the integer registers
constexpr int kN = sizeof(I) / 4;
using F = simd::Vec<float, sizeof(I)>;           // float lanes of the same count
template <class T>
using Narrow = simd::Vec<T, kN * sizeof(T)>;     // kN elements of T

template <class V>
WYQ_SIMD_INLINE V loadAt(const void* p) {
  V v;
  __builtin_memcpy(&v, p, sizeof(V));
  return v;
}
template <class V>
WYQ_SIMD_INLINE void storeAt(void* p, V v) {
  __builtin_memcpy(p, &v, sizeof(V));
}
// The 4 bytes at base + 4-byte word offsets off[j] in lane j, read lane by lane: the gather instruction
// measured 0.4-0.45x of these loads and inserts in the resize rows on the machines at hand.
WYQ_SIMD_INLINE I laneWords(const void* base, const int32_t* off, int32_t scale) {
  const uint8_t* b = static_cast<const uint8_t*>(base);
  I v;
  for (int q = 0; q < kN; ++q) v[q] = simd::ld<int32_t>(b + static_cast<intptr_t>(off[q]) * scale);
  return v;
}
// The two taps of kN one-channel columns as int32 lanes: elements x and x + 1 of row, x = xIndex[j].
// 16-bit elements are one 4-byte word; bytes come from the 4 bytes ending with the pair (x - 2 … x + 1),
// so the caller starts where x - 2 is not before the row's first tap.
template <class T>
WYQ_SIMD_INLINE void taps(const T* row, const int32_t* xIndex, I& a, I& b) {
  if constexpr (sizeof(T) == 1) {
    const I v = laneWords(row - 2, xIndex, 1);
    a = (v >> 16) & 0xFF;
    b = reinterpret_cast<I>(reinterpret_cast<simd::VU32>(v) >> 24);
  } else {
    const I v = laneWords(row, xIndex, 2);
    if constexpr (std::is_signed_v<T>) {
      a = (v << 16) >> 16;
      b = v >> 16;
    } else {
      a = v & 0xFFFF;
      b = reinterpret_cast<I>(reinterpret_cast<simd::VU32>(v) >> 16);
    }
  }
}
// The two taps of kN one-channel float columns as lanes of a and b: elements x and x + 1 of row, one
// 8-byte load per column. Register halves hold columns 0, 1, 4, 5 and 2, 3, 6, 7, so that one in-half
// split of each pair's lanes leaves the columns in order.
template <class R = I>
WYQ_SIMD_INLINE void pairTaps(const float* row, const int32_t* xIndex, R& a, R& b) {
  using D = simd::Vec<double, sizeof(R)>;
  auto pair = [&](int q) {
    double v;
    __builtin_memcpy(&v, row + xIndex[q], 8);
    return v;
  };
  D p, r;
  if constexpr (sizeof(R) == 32) {
    p = D{pair(0), pair(1), pair(4), pair(5)};
    r = D{pair(2), pair(3), pair(6), pair(7)};
  } else {
    p = D{pair(0), pair(1)};
    r = D{pair(2), pair(3)};
  }
  simd::evenOddInHalves(reinterpret_cast<R>(p), reinterpret_cast<R>(r), a, b);
}
// The first column at which the byte taps may gather: x - 2 at or after the row's first tap.
template <class T>
inline int32_t gatherStart(const int32_t* xIndex, int32_t width) {
  if constexpr (sizeof(T) != 1) return 0;
  int32_t j = 0;
  while (j < width && xIndex[j] < xIndex[0] + 2) ++j;
  return j;
}
}  // namespace vec

// ---- floating-point passes --------------------------------------------------------------------------------

// Four lanes of the working type, one pixel of three or four channels: one register where four lanes fit
// the build's floating registers, else two 16-byte halves.
template <class V>
using QuadReg = simd::Vec<V, (4 * sizeof(V) < simd::kFloatBytes ? 4 * sizeof(V) : simd::kFloatBytes)>;
template <class V>
using Quad = simd::Pack<QuadReg<V>, 4 * sizeof(V) / sizeof(QuadReg<V>)>;

// x in every lane of a quad, bit for bit (a broadcast, never 0 + x).
template <class V>
WYQ_SIMD_INLINE Quad<V> quadOf(V x) {
  return simd::splatPack<Quad<V>>(x);
}

// The left and right taps of one pixel of C = 3 or 4 channels whose left tap starts at p, as four lanes.
// Reads p[0] … p[2C - 1] only; with three channels the fourth lane repeats the third, so it computes
// nothing the pixel does not (no flag from a value outside the pixel's taps).
template <int C, class V>
WYQ_SIMD_INLINE void pixelTaps(const V* p, Quad<V>& l, Quad<V>& r) {
  using Q = Quad<V>;
  if constexpr (C == 4) {
    l = vec::loadAt<Q>(p);
    r = vec::loadAt<Q>(p + 4);
  } else {
    const Q a = vec::loadAt<Q>(p), b = vec::loadAt<Q>(p + 2);  // l0 l1 l2 r0, l2 r0 r1 r2
    if constexpr (sizeof(Q) == sizeof(QuadReg<V>)) {
      l.v[0] = __builtin_shufflevector(a.v[0], a.v[0], 0, 1, 2, 2);
      r.v[0] = __builtin_shufflevector(b.v[0], b.v[0], 1, 2, 3, 3);
    } else {
      l.v[0] = a.v[0];
      l.v[1] = __builtin_shufflevector(a.v[1], a.v[1], 0, 0);
      r.v[0] = __builtin_shufflevector(b.v[0], b.v[1], 1, 2);
      r.v[1] = __builtin_shufflevector(b.v[1], b.v[1], 1, 1);
    }
  }
}

template <class T, int C, class V = WorkOf<T>>
void rowLinear(const T* row, int32_t width, const int32_t* xIndex, const V* xWeights, V* buf) {
  int32_t j = 0;
  auto one = [&](int32_t col) {
    const T* p = row + xIndex[col];
    const V w = xWeights[col];
    for (int c = 0; c < C; ++c) {
      const V l = static_cast<V>(p[c]), r = static_cast<V>(p[C + c]);
      buf[col * C + c] = l + w * (r - l);
    }
  };
  // A column's taps are one 4-byte word, loaded into its lane (builds with lane inserts).
  if constexpr (simd::kHasLaneInserts && C == 1 && std::is_integral_v<T>) {
    using namespace vec;
    for (const int32_t s = gatherStart<T>(xIndex, width); j < s; ++j) one(j);
    for (; j + kN <= width; j += kN) {
      I a, b;
      taps(row, xIndex + j, a, b);
      const F l = __builtin_convertvector(a, F), r = __builtin_convertvector(b, F);
      storeAt(buf + j, l + loadAt<F>(xWeights + j) * (r - l));
    }
  } else if constexpr (std::is_same_v<T, float> && std::is_same_v<V, float> && C == 1) {
    // Blocks whose indices step by exactly 2 (a 2:1 reduction) split two plain loads into their even and
    // odd lanes. Every other block loads each column's two adjacent taps as one 8-byte pair and splits
    // the pairs into their first and second lanes: any table (the warp's too), nothing read beyond the
    // taps. Two gathers per block measured slower than the scalar loop, and taps taken from windows of a
    // register's lanes by lane permutations 0.85-0.95 of the pairs with 32-byte registers, about half
    // with 16-byte ones (a permutation there is a byte shuffle with its index arithmetic).
    using namespace vec;
    static constexpr int32_t kEven[16] = {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30};
    constexpr uint32_t kAll = sizeof(I) == 32 ? 0xFFFFFFFFu : 0xFFFFu;
    const I even = loadAt<I>(kEven);
    for (; j + kN <= width; j += kN) {
      const int32_t base = xIndex[j];
      const I idx = loadAt<I>(xIndex + j);
      I a, b;
      if (simd::byteSignBits(idx == base + even) == kAll) {
        const I x0 = loadAt<I>(row + base), x1 = loadAt<I>(row + base + kN);
        a = simd::evenLanes(x0, x1);
        b = simd::oddLanes(x0, x1);
      } else {
        pairTaps(row, xIndex + j, a, b);
      }
      const F l = reinterpret_cast<F>(a), r = reinterpret_cast<F>(b);
      storeAt(buf + j, l + loadAt<F>(xWeights + j) * (r - l));
    }
  } else if constexpr (std::is_same_v<T, double> && C == 1) {
    // Each column's two taps are adjacent: one 16-byte load per column, the pairs' first and second
    // halves gathered into the left and right lanes. Any table, nothing read beyond the taps.
    using D = simd::Vec<T, simd::kFloatBytes>;
    using P = simd::Vec<T, 16>;
    constexpr int n = sizeof(D) / sizeof(T);
    for (; j + n <= width; j += n) {
      D l, r;
      if constexpr (n == 2) {
        const P p0 = vec::loadAt<P>(row + xIndex[j]), p1 = vec::loadAt<P>(row + xIndex[j + 1]);
        l = __builtin_shufflevector(p0, p1, 0, 2);
        r = __builtin_shufflevector(p0, p1, 1, 3);
      } else {
        const P p0 = vec::loadAt<P>(row + xIndex[j]), p1 = vec::loadAt<P>(row + xIndex[j + 1]);
        const P p2 = vec::loadAt<P>(row + xIndex[j + 2]), p3 = vec::loadAt<P>(row + xIndex[j + 3]);
        const D a = __builtin_shufflevector(p0, p2, 0, 1, 2, 3), b = __builtin_shufflevector(p1, p3, 0, 1, 2, 3);
        l = __builtin_shufflevector(a, b, 0, 4, 2, 6);
        r = __builtin_shufflevector(a, b, 1, 5, 3, 7);
      }
      vec::storeAt(buf + j, l + vec::loadAt<D>(xWeights + j) * (r - l));
    }
  } else if constexpr (std::is_same_v<T, V> && (C == 3 || C == 4)) {
    // One pixel per four lanes; a three-channel store writes one element of the next pixel, which that
    // pixel's store replaces, so the last pixel takes the scalar body.
    using Q = Quad<V>;
    for (const int32_t end = C == 3 ? width - 1 : width; j < end; ++j) {
      Q l, r;
      pixelTaps<C>(row + xIndex[j], l, r);
      vec::storeAt(buf + C * j, l + quadOf(xWeights[j]) * (r - l));
    }
  }
  for (; j < width; ++j) one(j);
}

template <class T, class V = WorkOf<T>>
void colLinear(T* dst, int32_t length, V w, const V* top, const V* bottom) {
  int32_t k = 0;
  if constexpr (std::is_same_v<V, float>) {
    // Blocks of 16 elements: the integer types narrow with saturation (the clamp of toElem; a NaN's
    // INT32_MIN saturates to the low end as there) in whole 16-byte stores.
    using namespace vec;
    constexpr int K = 16 / kN;
    const F wv = F{} + w;
    for (; k + 16 <= length; k += 16) {
      simd::Pack<I, K> r;
      for (int q = 0; q < K; ++q) {
        const F t = loadAt<F>(top + k + q * kN), v = t + wv * (loadAt<F>(bottom + k + q * kN) - t);
        if constexpr (std::is_same_v<T, float>) storeAt(dst + k + q * kN, v);
        else r.v[q] = simd::toInt32(v);  // the current rounding mode
      }
      if constexpr (!std::is_same_v<T, float>) simd::storeNarrowSat<T>(dst + k, r);
    }
  }
  for (; k < length; ++k) dst[k] = toElem<T>(top[k] + w * (bottom[k] - top[k]));
}

// ---- fixed-point passes (8u) ----------------------------------------------------------------------------

// One-channel fixed-point rows from column j on, W (16-bit lanes) a register: eight columns whose taps lie
// in a window of one to three 16-byte pieces (every enlargement, reductions up to about 6:1), the tap pairs
// shuffled out of each piece into 16-bit lanes (a byte outside a piece shuffles to 0, so the pieces' picks
// are or-ed), one multiply-add of pairs with the weight pairs. A 32-byte register takes sixteen columns a
// step, the second eight from a window of their own in the upper half (the byte shuffle and the unpacks
// stay within halves; the in-half pack puts the columns back in order). The resize's tables do not
// decrease, so a block's span is its last index less its first. A window starts at the block's first tap,
// or earlier where that would take it past the row's last tap, but never before the row's first tap.
// Returns the column at which the first step that does not fit stops.
template <class W>
inline int32_t rowQ14Windows(const uint8_t* row, int32_t width, const int32_t* xIndex, const int16_t* xPairs,
                             int16_t* buf, int32_t j) {
  using I = simd::Vec<int32_t, sizeof(W)>;
  using B = simd::Vec<uint8_t, sizeof(W)>;
  constexpr int kHalves = sizeof(W) / 16, kStep = 8 * kHalves, kN = sizeof(I) / 4, kMaxPieces = 3;
  const int32_t firstX = xIndex[0], lastX = xIndex[width - 1];
  for (; j + kStep <= width; j += kStep) {
    const int32_t base0 = xIndex[j], base1 = xIndex[j + kStep - 8];
    const int32_t span0 = xIndex[j + 7] - base0, span1 = xIndex[j + kStep - 1] - base1;
    // Pieces for the wider half: its last byte, span + 1, within 16 pieces - 1.
    int32_t pieces = 1, s0 = base0, s1 = base1;
    if (span0 > 14 || span1 > 14 || base1 > lastX - 14) {
      pieces = ((span0 > span1 ? span0 : span1) + 17) >> 4;
      if (pieces > kMaxPieces) break;
      const int32_t latest = lastX + 2 - 16 * pieces;
      s0 = base0 < latest ? base0 : latest;
      s1 = base1 < latest ? base1 : latest;  // s1 >= s0
      if (s0 < firstX) break;
    }
    // Mask bytes d and d + 1 per column, d its index within its window (0 … 16 pieces - 2).
    const I d0 = vec::loadAt<I>(xIndex + j) - s0, d1 = vec::loadAt<I>(xIndex + j + kN) - (kHalves == 2 ? s1 : s0);
    const W d = simd::packSat<int16_t>(d0, d1);
    B mask = reinterpret_cast<B>((d << 8) + d + 256);
    B pairs;  // a0 b0 a1 b1 ...
    if (pieces == 1) {
      pairs = simd::lookupBytes(simd::loadHalves<B>(row + s0, row + s1), mask);
    } else {
      // Bytes 0 … 15 of the piece to 0x70 … 0x7F (the shuffle reads the low four bits), every other
      // (those below wrap to 240 and up) to 0x80 or more (a zero).
      const B inPiece = B{} + 0x70;
      pairs = simd::lookupBytes(simd::loadHalves<B>(row + s0, row + s1), simd::addSat(mask, inPiece));
      for (int32_t q = 1; q < pieces; ++q) {
        mask -= 16;
        const B piece = simd::loadHalves<B>(row + s0 + 16 * q, row + s1 + 16 * q);
        pairs |= simd::lookupBytes(piece, simd::addSat(mask, inPiece));
      }
    }
    const W lo = reinterpret_cast<W>(simd::interleaveLo(pairs, B{})), hi = reinterpret_cast<W>(simd::interleaveHi(pairs, B{}));
    const I r0 = (simd::mulAddPairs(lo, simd::loadHalves<W>(xPairs + 2 * j, xPairs + 2 * j + 16)) + 128) >> 8;
    const I r1 = (simd::mulAddPairs(hi, simd::loadHalves<W>(xPairs + 2 * j + 8, xPairs + 2 * j + 24)) + 128) >> 8;
    vec::storeAt(buf + j, simd::packSatBlocks<int16_t>(r0, r1));  // 0 … 16320
  }
  return j;
}

// Channel c of column col of a C-channel fixed-point row: (a w0 + b w1 + 128) >> 8, 0 … 16320.
template <int C>
inline int32_t rowQ14Value(const uint8_t* row, const int32_t* xIndex, const int16_t* xPairs, int32_t col, int c) {
  const uint8_t* p = row + xIndex[col];
  return (p[c] * xPairs[2 * col] + p[C + c] * xPairs[2 * col + 1] + 128) >> 8;
}
template <int C>
inline void rowQ14Column(const uint8_t* row, const int32_t* xIndex, const int16_t* xPairs, int16_t* buf, int32_t col) {
  for (int c = 0; c < C; ++c) buf[col * C + c] = static_cast<int16_t>(rowQ14Value<C>(row, xIndex, xPairs, col, c));
}

// Blocks of `step` columns from j on, each starting at a column of the first kind (j0 + an even count),
// then one block ending at the row's end or one short of it (it rewrites columns with their own values);
// returns the first column not done.
template <class Block>
inline int32_t twiceRun(int32_t width, int32_t j0, int32_t j, int32_t step, Block block) {
  for (; j + step <= width; j += step) block(j);
  if (j < width && width - step >= j0) {
    int32_t at = width - step;
    at -= (at - j0) & 1;
    block(at);
    j = at + step;
  }
  return j;
}

// Fixed-point rows of an enlargement by exactly two along x, C = 1 or 4 channels: column 2k has taps k - 1,
// k and weights (4096, 12288), column 2k + 1 taps k, k + 1 and (12288, 4096), so each channel's row values
// are exactly 16 (s[k - 1] + 3 s[k]) and 16 (3 s[k] + s[k + 1]) (the rounding term of the formula drops
// out). A block starts at a column of the first kind, j0 + an even count: a register of source bytes
// widened to 16-bit lanes three times (a pixel apart, from the block's first tap) gives two registers of
// columns, interleaved pixel by pixel; only the columns' own taps are read.
template <class U, int C>
int32_t twiceBlocks(const uint8_t* row, int32_t width, const int32_t* xIndex, int16_t* buf, int32_t j0, int32_t j) {
  constexpr int n = sizeof(U) / 2, step = 2 * n / C;  // lanes a register, columns a block
  // A pixel's C lanes as one element, so that the interleaves pair whole pixels.
  using P = simd::Vec<std::conditional_t<C == 1, uint16_t, uint64_t>, sizeof(U)>;
  auto block = [&](int32_t at) {
    const uint8_t* p = row + xIndex[at];
    const U l = simd::loadWiden<U, uint8_t>(p), c = simd::loadWiden<U, uint8_t>(p + C);
    const U r = simd::loadWiden<U, uint8_t>(p + 2 * C), c3 = c + c + c;  // at most 765
    const P e = reinterpret_cast<P>((l + c3) << 4), o = reinterpret_cast<P>((c3 + r) << 4);  // at most 16320
    U lo = reinterpret_cast<U>(simd::interleaveLo(e, o)), hi = reinterpret_cast<U>(simd::interleaveHi(e, o));
    if constexpr (n == 16) {
      // The interleaves run within 16-byte blocks: lanes 0-7 and 16-23 of the columns in lo, 8-15 and 24-31 in hi.
      const U a = __builtin_shufflevector(lo, hi, 0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21, 22, 23);
      hi = __builtin_shufflevector(lo, hi, 8, 9, 10, 11, 12, 13, 14, 15, 24, 25, 26, 27, 28, 29, 30, 31);
      lo = a;
    }
    vec::storeAt(buf + C * at, lo);
    vec::storeAt(buf + C * at + n, hi);
  };
  return twiceRun(width, j0, j, step, block);
}

// The sixteen columns of a one-channel block of an enlargement by two along x from its first tap p, in
// 16-byte registers: the block's ten taps as two 8-byte loads (from p and p + 2) in one register, each
// half's tap pairs picked by one byte shuffle and weighted by the byte pairs w in one multiply-add of bytes
// (columns 0-7 in lo, 8-15 in hi). Only the columns' own taps are read.
WYQ_SIMD_INLINE void twiceBytePairs(const uint8_t* p, simd::Vec<int8_t, 16> w, simd::Vec<int16_t, 16>& lo,
                                    simd::Vec<int16_t, 16>& hi) {
  using B = simd::Vec<uint8_t, 16>;
  // Column c of the block (c = 8 h + e): taps l = c / 2 + c % 2 and l + 1 from its first tap; tap t at byte
  // t of the register in the first half, at byte t + 6 in the second.
  struct Masks {
    uint8_t m[2][16];
    constexpr Masks() : m() {
      for (int h = 0; h < 2; ++h)
        for (int e = 0; e < 8; ++e) {
          const int c = 8 * h + e, l = c / 2 + c % 2;
          m[h][2 * e] = static_cast<uint8_t>(l + 6 * h);
          m[h][2 * e + 1] = static_cast<uint8_t>(l + 1 + 6 * h);
        }
    }
  };
  static constexpr Masks kMasks{};
  uint64_t a, b;
  __builtin_memcpy(&a, p, 8);
  __builtin_memcpy(&b, p + 2, 8);
  const B v = reinterpret_cast<B>(simd::Vec<uint64_t, 16>{a, b});
  lo = simd::mulAddBytes(simd::shuffleBytes(v, kMasks.m[0]), w);
  hi = simd::mulAddBytes(simd::shuffleBytes(v, kMasks.m[1]), w);
}

// One-channel blocks of sixteen columns in 16-byte registers, weighted by (16, 48) or (48, 16):
// 16 (s[k - 1] + 3 s[k]) and 16 (3 s[k] + s[k + 1]) again, at most 16320 (no saturation).
inline int32_t twiceBlocksBytes(const uint8_t* row, int32_t width, const int32_t* xIndex, int16_t* buf, int32_t j0,
                                int32_t j) {
  using S8 = simd::Vec<int8_t, 16>;
  const S8 w = S8{16, 48, 48, 16, 16, 48, 48, 16, 16, 48, 48, 16, 16, 48, 48, 16};
  auto block = [&](int32_t at) {
    simd::Vec<int16_t, 16> lo, hi;
    twiceBytePairs(row + xIndex[at], w, lo, hi);
    vec::storeAt(buf + at, lo);
    vec::storeAt(buf + at + 8, hi);
  };
  return twiceRun(width, j0, j, 16, block);
}

template <int C>
inline void rowTwiceQ14(const uint8_t* row, int32_t width, const int32_t* xIndex, const int16_t* xPairs,
                        int16_t* buf) {
  auto one = [&](int32_t col) { rowQ14Column<C>(row, xIndex, xPairs, buf, col); };
  const int32_t j0 = width > 0 && xPairs[0] != 4096 ? 1 : 0;
  if (j0) one(0);
  int32_t j;
  if constexpr (C == 1 && sizeof(simd::VU16) == 16) j = twiceBlocksBytes(row, width, xIndex, buf, j0, j0);
  else j = twiceBlocks<simd::VU16, C>(row, width, xIndex, buf, j0, j0);
  if constexpr (sizeof(simd::VU16) > 16) j = twiceBlocks<simd::Vec<uint16_t, 16>, C>(row, width, xIndex, buf, j0, j);
  for (; j < width; ++j) one(j);
}

template <int C>
void rowLinearQ14(const uint8_t* row, int32_t width, const int32_t* xIndex, const int16_t* xPairs, int16_t* buf) {
  int32_t j = 0;
  auto one = [&](int32_t col) { rowQ14Column<C>(row, xIndex, xPairs, buf, col); };
  if constexpr (C == 1) {
    j = rowQ14Windows<simd::VS16>(row, width, xIndex, xPairs, buf, j);
    if constexpr (sizeof(simd::VS16) > 16) j = rowQ14Windows<simd::Vec<int16_t, 16>>(row, width, xIndex, xPairs, buf, j);
  }
  if constexpr (simd::kHasLaneInserts && C == 1) {
    using namespace vec;
    for (const int32_t s = gatherStart<uint8_t>(xIndex, width); j < s; ++j) one(j);
    constexpr int K = 16 / kN;
    for (; j + 16 <= width; j += 16) {
      simd::Pack<I, K> r;
      for (int q = 0; q < K; ++q) {
        I a, b;
        taps(row, xIndex + j + q * kN, a, b);
        const I pair = loadAt<I>(xPairs + 2 * (j + q * kN));  // (16384 - m, m) in the low and high halves
        const I w0 = pair & 0xFFFF, w1 = reinterpret_cast<I>(reinterpret_cast<simd::VU32>(pair) >> 16);
        r.v[q] = (a * w0 + b * w1 + 128) >> 8;  // 0 … 16320
      }
      simd::storeNarrowSat<int16_t>(buf + j, r);
    }
  } else if constexpr (C == 3 || C == 4) {
    // One pixel per 16-byte register: its 8 tap bytes spread to 16-bit lanes, each channel's left and right
    // taps side by side (a zero pair for the fourth channel of three), one multiply-add of pairs with the
    // column's weight pair.
    using B16 = simd::Vec<uint8_t, 16>;
    using H8 = simd::Vec<int16_t, 16>;
    using I4 = simd::Vec<int32_t, 16>;
    constexpr uint8_t z = 0x80;
    static constexpr uint8_t kPairs[16] = {0, z, C, z, 1, z, C + 1, z, 2, z, C + 2, z, C == 4 ? 3 : z, z, C == 4 ? 7 : z, z};
    // Three channels read 8 bytes from the first tap, two past the pixel's taps: only where those stay
    // within the row's last tap.
    int32_t end = width;
    if constexpr (C == 3) {
      const int32_t lastX = xIndex[width - 1];
      while (end > 0 && xIndex[end - 1] + 2 > lastX) --end;
    }
    if constexpr (sizeof(vec::I) == 32) {
      // Two pixels per 32-byte register: their 8-byte taps side by side in both halves, each half's shuffle
      // picking its own pixel; the weight pairs spread to each half's lanes.
      using B32 = simd::Vec<uint8_t, 32>;
      using H16 = simd::Vec<int16_t, 32>;
      struct Two {
        uint8_t m[32];
        constexpr Two() : m() {
          for (int k = 0; k < 16; ++k) {
            m[k] = kPairs[k];
            m[16 + k] = kPairs[k] == z ? z : static_cast<uint8_t>(kPairs[k] + 8);
          }
        }
      };
      static constexpr Two kTwo{};
      static constexpr int32_t kSpread[8] = {0, 0, 0, 0, 1, 1, 1, 1};
      const B32 mask = vec::loadAt<B32>(kTwo.m);
      const vec::I spread = vec::loadAt<vec::I>(kSpread);
#ifdef __AVX2__
      if constexpr (C == 4) {
        // Four pixels a step: j and j + 2 in the halves of one register, j + 1 and j + 3 in the other, so the
        // in-half pack leaves them in order. Each half's 8 tap bytes and its weight pair come by broadcast
        // loads merged by a dword blend, which take no shuffle unit; the byte shuffle (its pick bytes 0 … 7
        // in both halves) and the pack are the only shuffles, one and a half a pair of pixels where the
        // two-pixel form below takes four.
        const __m256i pick = reinterpret_cast<__m256i>(simd::broadcast16<B32>(vec::loadAt<B16>(kPairs)));
        const __m256i round = _mm256_set1_epi32(128);
        auto half = [&](int32_t c0, int32_t c1) {
          const __m256i t = _mm256_blend_epi32(_mm256_broadcastq_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + xIndex[c0]))),
                                               _mm256_broadcastq_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + xIndex[c1]))), 0xF0);
          int32_t w0, w1;
          __builtin_memcpy(&w0, xPairs + 2 * c0, 4);
          __builtin_memcpy(&w1, xPairs + 2 * c1, 4);
          const __m256i w = _mm256_blend_epi32(_mm256_set1_epi32(w0), _mm256_set1_epi32(w1), 0xF0);
          return _mm256_srai_epi32(_mm256_add_epi32(_mm256_madd_epi16(_mm256_shuffle_epi8(t, pick), w), round), 8);  // 0 … 16320
        };
        for (; j + 4 <= end; j += 4)
          _mm256_storeu_si256(reinterpret_cast<__m256i*>(buf + C * j), _mm256_packs_epi32(half(j, j + 2), half(j + 1, j + 3)));
      }
#endif
      for (; j + 2 <= end; j += 2) {
        uint64_t p0, p1, wp;
        __builtin_memcpy(&p0, row + xIndex[j], 8);
        __builtin_memcpy(&p1, row + xIndex[j + 1], 8);
        __builtin_memcpy(&wp, xPairs + 2 * j, 8);
        const B32 t = simd::broadcast16<B32>(simd::Vec<uint64_t, 16>{p0, p1});
        const H16 taps = reinterpret_cast<H16>(simd::lookupBytes(t, mask));
        const vec::I w = simd::permuteLanes(reinterpret_cast<vec::I>(simd::Vec<uint64_t, 32>{wp, 0, 0, 0}), spread);
        const vec::I r = (simd::mulAddPairs(taps, reinterpret_cast<H16>(w)) + 128) >> 8;
        const H16 n = simd::packSat<int16_t>(r, r);  // lanes 0 … 3 pixel j, 4 … 7 pixel j + 1
        if constexpr (C == 4) {
          __builtin_memcpy(buf + C * j, &n, 2 * C * sizeof(int16_t));
        } else {
          // Lanes 0 … 2 and 4 … 6 closed up into the first 12 bytes, stored from the register.
          static constexpr uint8_t kClose[16] = {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, z, z, z, z};
          const simd::Vec<uint64_t, 32> q = reinterpret_cast<simd::Vec<uint64_t, 32>>(simd::shuffleBytes(n, kClose));
          const uint64_t q0 = q[0];
          const uint32_t q1 = static_cast<uint32_t>(q[1]);
          __builtin_memcpy(buf + C * j, &q0, 8);
          __builtin_memcpy(buf + C * j + 4, &q1, 4);
        }
      }
    }
    if constexpr (C == 4 && sizeof(vec::I) == 16) {
      // Two pixels a 16-byte register in 16-bit lanes: (a w0 + b w1 + 128) >> 8 with w0 = 16384 - w1 is
      // 64 a + ((b - a) w1 + 128) >> 8 (16384 a is a multiple of 256), and with x = 128 (b - a) (|x| at
      // most 32640) the rounding high multiply gives (x w1 + 2^14) >> 15 = ((b - a) w1 + 128) >> 8 exactly
      // (floor, w1 at most 16384); 64 a plus it is the row value, 0 … 16320. Both pixels' taps come from
      // one 16-byte load at the first pixel's taps where the second starts 0, 4 or 8 bytes on (every
      // reduction up to 2:1) and the load stays within the row's last tap; one shuffle of that distance
      // pairs each channel's left and right tap bytes, and two multiply-adds of bytes give 64 (b - a) and
      // 64 a from them (no shuffle unit); the weights w1 are spread by one more shuffle.
      struct Picks {
        alignas(16) uint8_t m[3][16];
        constexpr Picks() : m() {
          for (int d = 0; d < 3; ++d)
            for (int k = 0; k < 8; ++k) {
              const int at = k < 4 ? k : 4 * d + k - 4;  // channel k % 4 of the first or second pixel
              m[d][2 * k] = static_cast<uint8_t>(at);
              m[d][2 * k + 1] = static_cast<uint8_t>(at + 4);
            }
        }
      };
      static constexpr Picks kPicks{};
      alignas(16) static constexpr uint8_t kSpreadW1[16] = {2, 3, 2, 3, 2, 3, 2, 3, 6, 7, 6, 7, 6, 7, 6, 7};
      const __m128i spreadW1 = _mm_load_si128(reinterpret_cast<const __m128i*>(kSpreadW1));
      // The pairs whose 16-byte load stays within the row's last tap: the table does not decrease.
      const int32_t lastLoad = xIndex[width - 1] + 2 * C - 16;
      int32_t fit = end;
      while (fit - 2 >= j && xIndex[fit - 2] > lastLoad) --fit;
      const uint8_t* picks = &kPicks.m[0][0];  // distance d at byte 4 d
      const __m128i diff = _mm_set1_epi16(0x40C0), left = _mm_set1_epi16(0x0040);  // byte pairs (-64, 64), (64, 0)
      auto pair = [&](int32_t col, int32_t x0, int32_t d) {
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x0));
        const __m128i ab = _mm_shuffle_epi8(t, _mm_load_si128(reinterpret_cast<const __m128i*>(picks + 4 * d)));
        const __m128i x = _mm_maddubs_epi16(ab, diff);  // 64 (b - a)
        const __m128i w1 = _mm_shuffle_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(xPairs + 2 * col)), spreadW1);
        const __m128i r = _mm_add_epi16(_mm_maddubs_epi16(ab, left), _mm_mulhrs_epi16(_mm_add_epi16(x, x), w1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(buf + C * col), r);
      };
      for (; j + 2 <= fit; j += 2) {
        const int32_t x0 = xIndex[j], d = xIndex[j + 1] - x0;
        if (static_cast<uint32_t>(d) > 8) break;
        pair(j, x0, d);
      }
    }
    auto pixel = [&](int32_t col) {
      uint64_t bits;
      __builtin_memcpy(&bits, row + xIndex[col], 8);
      int32_t pair;
      __builtin_memcpy(&pair, xPairs + 2 * col, 4);  // (16384 - m, m) in the low and high halves
      const B16 v = reinterpret_cast<B16>(simd::Vec<uint64_t, 16>{bits, 0});
      const H8 taps = reinterpret_cast<H8>(simd::shuffleBytes(v, kPairs));
      const I4 r = (simd::mulAddPairs(taps, reinterpret_cast<H8>(I4{} + pair)) + 128) >> 8;
      return simd::packSat<int16_t>(r, r);
    };
    // A three-channel pixel but the last stores its four lanes (8 bytes, one store): the fourth is the
    // next pixel's first element, which that pixel's store replaces. A 6-byte copy measured as a store
    // of 4 and a reload of 2 through the stack.
    if constexpr (C == 3)
      for (; j + 1 < end; ++j) {
        const simd::Vec<int16_t, 16> n = pixel(j);
        const uint64_t q = reinterpret_cast<simd::Vec<uint64_t, 16>>(n)[0];
        __builtin_memcpy(buf + C * j, &q, 8);
      }
    for (; j < end; ++j) {
      const simd::Vec<int16_t, 16> n = pixel(j);
      __builtin_memcpy(buf + C * j, &n, C * sizeof(int16_t));
    }
  }
  for (; j < width; ++j) one(j);
}

inline void colLinearQ14(uint8_t* dst, int32_t length, int32_t m, const int16_t* top, const int16_t* bottom) {
  int32_t k = 0;
  if ((m & 4095) == 0) {
    // m = 4096 q (the rows of enlargements by two, and the weights 0 and 1): the exact value is
    // (4096 ((4 − q) t0 + q t1) + 2^19) >> 20 = ((4 − q) t0 + q t1 + 128) >> 8, whose sum stays below
    // 4 · 16320 + 128 < 2^16: unsigned 16-bit lanes hold it, and the result needs no clamp.
    using U = simd::VU16;
    using S = simd::VS16;
    constexpr int n = sizeof(U) / 2;
    const int32_t q = m >> 12;
    auto run = [&](auto sumAt) {
      auto block = [&](int32_t at) {
        simd::Pack<S, 2> r;
        for (int h = 0; h < 2; ++h) r.v[h] = reinterpret_cast<S>((sumAt(at + h * n) + 128) >> 8);
        simd::storeNarrowSat<uint8_t>(dst + at, r);
      };
      for (; k + 2 * n <= length; k += 2 * n) block(k);
      // The tail as one more block ending at the last element (dst is neither row): the elements it
      // repeats get the same values.
      if (k < length && length >= 2 * n) block(length - 2 * n), k = length;
    };
    if (q == 1 || q == 3) {
      // Every row of an enlargement by two: 3 t + u by three additions, which run on more ports than the
      // 16-bit product (one a cycle on some processors, where the two a block bound the pass).
      const int16_t* heavy = q == 1 ? top : bottom;
      const int16_t* light = q == 1 ? bottom : top;
      run([&](int32_t at) {
        const U t = vec::loadAt<U>(heavy + at), u = vec::loadAt<U>(light + at);
        return (t + u) + (t + t);
      });
    } else {
      const U w0 = U{} + static_cast<uint16_t>(4 - q), w1 = U{} + static_cast<uint16_t>(q);
      run([&](int32_t at) { return vec::loadAt<U>(top + at) * w0 + vec::loadAt<U>(bottom + at) * w1; });
    }
  } else {
    // The two rows' values interleaved into 16-bit pairs against the weight pair (16384 - m, m): one
    // multiply-add of pairs per four or eight elements, exact (values 0 … 16320, weights 0 … 16384, sums
    // below 2^28). The in-block interleave and pack cancel, so the lanes come back in order.
    using W = simd::VS16;
    constexpr int n = sizeof(W) / 2, K = 16 / n;
    const W wp = reinterpret_cast<W>(vec::I{} + ((16384 - m) | (m << 16)));
    auto block = [&](int32_t at) {
      simd::Pack<W, K> r;
      for (int q = 0; q < K; ++q) {
        const W t0 = vec::loadAt<W>(top + at + q * n), t1 = vec::loadAt<W>(bottom + at + q * n);
        const vec::I lo = (simd::mulAddPairs(simd::interleaveLo(t0, t1), wp) + 524288) >> 20;
        const vec::I hi = (simd::mulAddPairs(simd::interleaveHi(t0, t1), wp) + 524288) >> 20;
        r.v[q] = simd::packSatBlocks<int16_t>(lo, hi);
      }
      simd::storeNarrowSat<uint8_t>(dst + at, r);  // the clamp to 0 … 255
    };
    for (; k + 16 <= length; k += 16) block(k);
    if (k < length && length >= 16) block(length - 16), k = length;
  }
  for (; k < length; ++k) {
    const int32_t v = (top[k] * (16384 - m) + bottom[k] * m + 524288) >> 20;
    dst[k] = static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
  }
}

// ---- weight tables as the kernels read them --------------------------------------------------------------

// One fraction per position on each axis.
template <class V>
struct FloatWeights {
  using Buf = V;
  static constexpr int kBufBytes = sizeof(V);
  const V* y;
  const V* x;
  FloatWeights advanced(int32_t dy, int32_t dx) const { return {y + dy, x + dx}; }
  template <class T, int C>
  void row(const T* r, int32_t width, const int32_t* xIndex, V* buf) const {
    rowLinear<T, C, V>(r, width, xIndex, x, buf);
  }
  template <class T>
  void col(T* d, int32_t length, int32_t i, const V* top, const V* bottom) const {
    colLinear<T, V>(d, length, y[i], top, bottom);
  }
  // Strip values from taps a and b: along x with column j's weight, along y with row i's.
  template <class T>
  T alongX(T a, T b, int32_t j) const {
    const V va = static_cast<V>(a);
    return toElem<T>(va + (static_cast<V>(b) - va) * x[j]);
  }
  template <class T>
  T alongY(T a, T b, int32_t i) const {
    const V va = static_cast<V>(a);
    return toElem<T>(va + (static_cast<V>(b) - va) * y[i]);
  }
};

// One 14-bit weight per destination row, the pair (16384 - m, m) per destination column.
struct Q14Weights {
  using Buf = int16_t;
  static constexpr int kBufBytes = 2;
  const int16_t* y;
  const int16_t* x;
  bool twiceX;  // the x axis enlarges by exactly two
  Q14Weights advanced(int32_t dy, int32_t dx) const { return {y + dy, x + 2 * dx, twiceX}; }
  template <class T, int C>
  void row(const T* r, int32_t width, const int32_t* xIndex, int16_t* buf) const {
    if constexpr (C == 1 || C == 4) {
      if (twiceX) return rowTwiceQ14<C>(r, width, xIndex, x, buf);
    }
    rowLinearQ14<C>(r, width, xIndex, x, buf);
  }
  template <class T>
  void col(T* d, int32_t length, int32_t i, const int16_t* top, const int16_t* bottom) const {
    colLinearQ14(d, length, y[i], top, bottom);
  }
  template <class T>
  T alongX(T a, T b, int32_t j) const {
    const int32_t B = a * x[2 * j] + b * x[2 * j + 1];
    return static_cast<T>((B + 8192) >> 14);
  }
  template <class T>
  T alongY(T a, T b, int32_t i) const {
    const int32_t B = a * 16384 + (b - a) * y[i];
    return static_cast<T>((B + 8192) >> 14);
  }
};

// ---- enlargement by two on both axes (8u fixed point) ------------------------------------------------

// Destination rows of an enlargement by exactly two on both axes straight from their two source rows a
// (upper) and b, C = 1 or 4 channels: dTop, where not null, the row of weight 4096 (3 parts a, 1 part b),
// dBottom the row of 12288 on the same taps. With the row values t, u of a and b (16 (s[k - 1] + 3 s[k])
// or 16 (3 s[k] + s[k + 1]), exact) the column formula gives (3 t + u + 128) >> 8 =
// (V[k - 1] + 3 V[k] + 8) >> 4 with V = 3 a + b per source column (and its mirror for the second kind,
// and a + 3 b for dBottom): the same integers summed in another order, so the vertical sums come first,
// held in registers for both rows, and no row values are stored. Sums at most 4 · 1020 + 8 (no
// saturation, no clamp). Blocks as twiceBlocks's (a first-kind column first, only the columns' own taps
// read); the first column of the second kind and the tail by the formula.
template <class U, int C>
int32_t twiceRowsBlocks(const uint8_t* a, const uint8_t* b, uint8_t* dTop, uint8_t* dBottom, int32_t width,
                        const int32_t* xIndex, int32_t j0, int32_t j) {
  using S = simd::Vec<int16_t, sizeof(U)>;
  // A pixel's C lanes as one element, so that the interleaves pair whole pixels.
  using P = simd::Vec<std::conditional_t<C == 1, uint16_t, uint64_t>, sizeof(U)>;
  constexpr int step = sizeof(U) / C;
  auto block = [&](int32_t at) {
    const int32_t x = xIndex[at];
    const U al = simd::loadWiden<U, uint8_t>(a + x), ac = simd::loadWiden<U, uint8_t>(a + x + C);
    const U ar = simd::loadWiden<U, uint8_t>(a + x + 2 * C), bl = simd::loadWiden<U, uint8_t>(b + x);
    const U bc = simd::loadWiden<U, uint8_t>(b + x + C), br = simd::loadWiden<U, uint8_t>(b + x + 2 * C);
    const U sl = al + bl, sc = ac + bc, sr = ar + br;  // at most 510
    auto emit = [&](U l, U c, U r, uint8_t* d) {  // l, c, r at most 1020
      const U c3 = c + c + c;
      const P e = reinterpret_cast<P>((l + c3 + 8) >> 4), o = reinterpret_cast<P>((c3 + r + 8) >> 4);
      // The in-block interleaves and the in-block pack cancel: the columns come out in order.
      vec::storeAt(d + C * at, simd::packSatBlocks<uint8_t>(reinterpret_cast<S>(simd::interleaveLo(e, o)),
                                                            reinterpret_cast<S>(simd::interleaveHi(e, o))));
    };
    if (dTop) emit(sl + al + al, sc + ac + ac, sr + ar + ar, dTop);
    if (dBottom) emit(sl + bl + bl, sc + bc + bc, sr + br + br, dBottom);
  };
  return twiceRun(width, j0, j, step, block);
}

// One-channel blocks of sixteen columns in 16-byte registers, the rows first: each source row's values
// s[k - 1] + 3 s[k] and 3 s[k] + s[k + 1] (at most 1020) by twiceBytePairs with weights 1 and 3, then
// (3 h + g + 8) >> 4 for dTop and (h + 3 g + 8) >> 4 for dBottom
// with h, g the rows' values of a and b: the same integers as twiceRowsBlocks's sums in another order.
inline int32_t twiceRowsBytes(const uint8_t* a, const uint8_t* b, uint8_t* dTop, uint8_t* dBottom, int32_t width,
                              const int32_t* xIndex, int32_t j0, int32_t j) {
  using S8 = simd::Vec<int8_t, 16>;
  using U = simd::Vec<uint16_t, 16>;
  using S = simd::Vec<int16_t, 16>;
  const S8 w = S8{1, 3, 3, 1, 1, 3, 3, 1, 1, 3, 3, 1, 1, 3, 3, 1};
  auto rows = [&](const uint8_t* p, U& lo, U& hi) {
    S l, h;
    twiceBytePairs(p, w, l, h);
    lo = reinterpret_cast<U>(l), hi = reinterpret_cast<U>(h);
  };
  auto block = [&](int32_t at) {
    const int32_t x = xIndex[at];
    U h0, h1, g0, g1;
    rows(a + x, h0, h1);
    rows(b + x, g0, g1);
    const U s0 = h0 + g0 + 8, s1 = h1 + g1 + 8;
    auto emit = [&](U p0, U p1, uint8_t* d) {  // at most 4088
      simd::Pack<S, 2> r;
      r.v[0] = reinterpret_cast<S>((s0 + p0 + p0) >> 4);
      r.v[1] = reinterpret_cast<S>((s1 + p1 + p1) >> 4);
      simd::storeNarrowSat<uint8_t>(d + at, r);
    };
    if (dTop) emit(h0, h1, dTop);
    if (dBottom) emit(g0, g1, dBottom);
  };
  if constexpr (simd::kFloatBytes == 16) {
    // The blocks from the first column of the first kind at a 16-byte boundary of the first row written,
    // one block at j covering the columns before it: stores that cross no cache line (a row from its
    // second column, as between side strips, measured 1-9 % slower with every fourth store split).
    const uint8_t* d0 = dTop ? dTop : dBottom;
    const int32_t at = j + static_cast<int32_t>((0 - reinterpret_cast<uintptr_t>(d0 + j)) & 15);
    if (at > j && ((at - j0) & 1) == 0 && at + 16 <= width) {
      block(j);
      j = at;
    }
  }
  return twiceRun(width, j0, j, 16, block);
}

template <int C>
void twiceRowsQ14(const uint8_t* a, const uint8_t* b, uint8_t* dTop, uint8_t* dBottom, int32_t width,
                  const int32_t* xIndex, const int16_t* xPairs) {
  auto column = [&](int32_t col) {
    for (int c = 0; c < C; ++c) {
      const int32_t t = rowQ14Value<C>(a, xIndex, xPairs, col, c), u = rowQ14Value<C>(b, xIndex, xPairs, col, c);
      if (dTop) dTop[col * C + c] = static_cast<uint8_t>((3 * t + u + 128) >> 8);
      if (dBottom) dBottom[col * C + c] = static_cast<uint8_t>((t + 3 * u + 128) >> 8);
    }
  };
  const int32_t j0 = width > 0 && xPairs[0] != 4096 ? 1 : 0;
  if (j0) column(0);
  int32_t j;
  if constexpr (C == 1 && sizeof(simd::VU16) == 16) j = twiceRowsBytes(a, b, dTop, dBottom, width, xIndex, j0, j0);
  else j = twiceRowsBlocks<simd::VU16, C>(a, b, dTop, dBottom, width, xIndex, j0, j0);
  if constexpr (sizeof(simd::VU16) > 16)
    j = twiceRowsBlocks<simd::Vec<uint16_t, 16>, C>(a, b, dTop, dBottom, width, xIndex, j0, j);
  for (; j < width; ++j) column(j);
}

// A block of destination rows whose x axis enlarges by two and whose row weights are all 4096 or 12288
// (every row of an enlargement by two but the strips): each row, or each pair of rows on the same source
// rows, from its source rows by twiceRowsQ14. False, having written nothing, for other weights.
template <int C>
bool twiceTileQ14(const uint8_t* src, uint8_t* dst, intptr_t srcStep, intptr_t dstStep, int32_t width,
                  int32_t height, const int32_t* yIndex, const int32_t* xIndex, const Q14Weights& wt) {
  if (!wt.twiceX) return false;
  for (int32_t i = 0; i < height; ++i)
    if (wt.y[i] != 4096 && wt.y[i] != 12288) return false;
  for (int32_t i = 0; i < height;) {
    const uint8_t* a = src + static_cast<intptr_t>(yIndex[i]) * srcStep;
    uint8_t* d = dst + static_cast<intptr_t>(i) * dstStep;
    if (wt.y[i] == 12288) {
      twiceRowsQ14<C>(a, a + srcStep, nullptr, d, width, xIndex, wt.x);
      ++i;
    } else if (i + 1 < height && yIndex[i + 1] == yIndex[i] && wt.y[i + 1] == 12288) {
      twiceRowsQ14<C>(a, a + srcStep, d, d + dstStep, width, xIndex, wt.x);
      i += 2;
    } else {
      twiceRowsQ14<C>(a, a + srcStep, d, nullptr, width, xIndex, wt.x);
      ++i;
    }
  }
  return true;
}

// ---- inner kernel ----------------------------------------------------------------------------------------

// Destination rows in the order in which their source rows do not decrease (from the last row when the
// table falls); each source row is filtered once while the indices advance: a step of one row filters one
// new row, a larger step two, a repeated index none. Weights advanced to the block's first row and column.
template <class T, int C, class Wt>
void resizeLinear(const T* src, T* dst, intptr_t srcStep, intptr_t dstStep, int32_t width, int32_t height,
                  const int32_t* yIndex, const int32_t* xIndex, const Wt& wt, typename Wt::Buf* buf0,
                  typename Wt::Buf* buf1) {
  using B = typename Wt::Buf;
  // Four channels in 16-byte registers measured 0.89-1.02x of the row buffers: one channel only there.
  if constexpr (std::is_same_v<Wt, Q14Weights> && (C == 1 || (C == 4 && sizeof(simd::VU16) > 16))) {
    if (twiceTileQ14<C>(src, dst, srcStep, dstStep, width, height, yIndex, xIndex, wt)) return;
  }
  const bool down = yIndex[height - 1] < yIndex[0];
  const int32_t first = down ? height - 1 : 0, stepI = down ? -1 : 1;
  const int32_t length = width * C;
  auto srcRow = [&](int32_t y) { return src + static_cast<intptr_t>(y) * srcStep; };
  int32_t cur = yIndex[first] - 1;
  B* upper = buf0;
  B* lower = buf1;
  wt.template row<T, C>(srcRow(yIndex[first]), width, xIndex, lower);
  for (int32_t n = 0, i = first; n < height; ++n, i += stepI) {
    const int32_t y = yIndex[i];
    if (y > cur) {
      B* t = upper;
      upper = lower;
      lower = t;
      wt.template row<T, C>(srcRow(y + 1), width, xIndex, lower);
      if (y > cur + 1) wt.template row<T, C>(srcRow(y), width, xIndex, upper);
      cur = y;
    }
    wt.template col<T>(dst + static_cast<intptr_t>(i) * dstStep, length, i, upper, lower);
  }
}

// ---- border strips ---------------------------------------------------------------------------------------

// The top and bottom strips over the tile width from source row 0 and srcHeight - 1, interpolated along x
// (a tap before column 0 moves to it when the tile has a left strip, one past the last column when it has a
// right strip); the left and right strips of the rows between from columns 0 and srcWidth - 1, interpolated
// along y. Weights are the whole tables, indexed by destination position (dstX + j, dstY + i).
template <class T, int C, class Wt>
void borderLinear(const T* src, T* dst, intptr_t srcStep, intptr_t dstStep, int32_t srcX0, int32_t srcY0,
                  int32_t srcWidth, int32_t srcHeight, int32_t dstX, int32_t dstY, int32_t width, int32_t height,
                  const int32_t* yIndex, const int32_t* xIndex, const Wt& wt, int32_t top, int32_t bottom,
                  int32_t left, int32_t right) {
  const int32_t leftEdge = -srcX0, rightEdge = C * srcWidth - srcX0 - C;
  auto along = [&](const T* s, T* d) {
    if constexpr (std::is_same_v<Wt, Q14Weights> && C == 1 && simd::kFloatBytes == 16) {
      // Enlarging by two, a column between the side strips is (a + 3 b + 2) >> 2 of its taps a, b (weights
      // 4096 and 12288, in either order): the rows' formula of twiceRowsQ14 with both its rows this one.
      // Builds with 16-byte registers only: in the AVX2 build this path measured about 5 % slower at
      // 64 x 64, the compiler splitting the tile's code differently around it.
      if (wt.twiceX && width - left - right > 0) {
        auto pixel = [&](int32_t j) {
          int32_t i0 = xIndex[j], i1 = i0 + C;
          if (i0 < leftEdge && left != 0) {
            i0 = i1 = leftEdge;
          } else if (i0 > rightEdge - C && right != 0) {
            i0 = i1 = rightEdge;
          }
          d[j] = wt.template alongX<T>(s[i0], s[i1], dstX + j);
        };
        for (int32_t j = 0; j < left; ++j) pixel(j);
        twiceRowsQ14<C>(s, s, d + left, nullptr, width - left - right, xIndex + left, wt.x + 2 * (dstX + left));
        for (int32_t j = width - right; j < width; ++j) pixel(j);
        return;
      }
    }
    for (int32_t j = 0; j < width; ++j) {
      int32_t i0 = xIndex[j], i1 = i0 + C;
      if (i0 < leftEdge && left != 0) {
        i0 = i1 = leftEdge;
      } else if (i0 > rightEdge - C && right != 0) {
        i0 = i1 = rightEdge;
      }
      for (int c = 0; c < C; ++c) d[j * C + c] = wt.template alongX<T>(s[i0 + c], s[i1 + c], dstX + j);
    }
  };
  for (int32_t r = 0; r < top; ++r) along(src, dst + static_cast<intptr_t>(r) * dstStep);
  const int32_t midEnd = height - bottom;
  auto side = [&](int32_t edge, int32_t c0, int32_t count) {
    for (int32_t r = top; r < midEnd; ++r) {
      const T* a = src + static_cast<intptr_t>(yIndex[r]) * srcStep + edge;
      const T* b = a + srcStep;
      T* d = dst + static_cast<intptr_t>(r) * dstStep + static_cast<intptr_t>(c0) * C;
      T px[C];
      for (int c = 0; c < C; ++c) px[c] = wt.template alongY<T>(a[c], b[c], dstY + r);
      for (int32_t j = 0; j < count; ++j)
        for (int c = 0; c < C; ++c) d[j * C + c] = px[c];
    }
  };
  if (left != 0) side(leftEdge, 0, left);
  if (right != 0) side(rightEdge, width - right, right);
  const T* last = src + static_cast<intptr_t>(srcHeight - srcY0 - 1) * srcStep;
  for (int32_t r = midEnd; r < height; ++r) along(last, dst + static_cast<intptr_t>(r) * dstStep);
}

// ---- 2:1 on both axes, floating point -----------------------------------------------------------------

// Even or odd lanes of two registers picked within each 16-byte block (one in-block shuffle, no lane
// crossing): block b of the result holds block b's picks from a, then block b's from b. Position q of the
// result then holds element pickedFrom(q) of the in-order picks; a register of weights is put in the same
// order by the same table, and the result back in order by its inverse.
template <class V>
struct BlockPicks {
  static constexpr int n = sizeof(V) / sizeof(V{}[0]), m = 16 / sizeof(V{}[0]);
  static constexpr int lane(int q, int first) {
    const int blk = q / m, i = q % m;
    return i < m / 2 ? blk * m + 2 * i + first : n + blk * m + 2 * (i - m / 2) + first;
  }
  static constexpr int pickedFrom(int q) {
    const int blk = q / m, i = q % m;
    return i < m / 2 ? blk * m / 2 + i : n / 2 + blk * m / 2 + i - m / 2;
  }
  static constexpr int inOrder(int p) {
    int q = 0;
    while (pickedFrom(q) != p) ++q;
    return q;
  }
  template <size_t... k>
  static WYQ_SIMD_INLINE V pick(V a, V b, bool odd, std::index_sequence<k...>) {
    return odd ? __builtin_shufflevector(a, b, lane(k, 1)...) : __builtin_shufflevector(a, b, lane(k, 0)...);
  }
  template <size_t... k>
  static WYQ_SIMD_INLINE V toPicks(V w, std::index_sequence<k...>) {
    return __builtin_shufflevector(w, w, pickedFrom(k)...);
  }
  template <size_t... k>
  static WYQ_SIMD_INLINE V toOrder(V r, std::index_sequence<k...>) {
    return __builtin_shufflevector(r, r, inOrder(k)...);
  }
};

// One channel: blocks of a register's lanes from two loads split into their even and odd lanes.
template <class T>
void halfLinearFloat1(const T* src, intptr_t srcStep, T* dst, intptr_t dstStep, int32_t width, int32_t height,
                     const T* yWeights, const T* xWeights) {
  using F = simd::Vec<T, simd::kFloatBytes>;
  using P = BlockPicks<F>;
  constexpr int n = sizeof(F) / sizeof(T);
  using Seq = std::make_index_sequence<n>;
  for (int32_t i = 0; i < height; ++i) {
    const T* s0 = src + 2 * static_cast<intptr_t>(i) * srcStep;
    const T* s1 = s0 + srcStep;
    T* d = dst + static_cast<intptr_t>(i) * dstStep;
    const T wy = yWeights[i];
    int32_t j = 0;
    for (; j + n <= width; j += n) {
      // Every lane's arithmetic is its own: the block order is undone once, on the result.
      const F wx = P::toPicks(vec::loadAt<F>(xWeights + j), Seq{});
      const F a0 = vec::loadAt<F>(s0 + 2 * j), a1 = vec::loadAt<F>(s0 + 2 * j + n);
      const F b0 = vec::loadAt<F>(s1 + 2 * j), b1 = vec::loadAt<F>(s1 + 2 * j + n);
      const F l0 = P::pick(a0, a1, false, Seq{}), r0 = P::pick(a0, a1, true, Seq{});
      const F l1 = P::pick(b0, b1, false, Seq{}), r1 = P::pick(b0, b1, true, Seq{});
      const F top = l0 + wx * (r0 - l0), bottom = l1 + wx * (r1 - l1);
      vec::storeAt(d + j, P::toOrder(top + wy * (bottom - top), Seq{}));
    }
    for (; j < width; ++j) {
      const T top = s0[2 * j] + xWeights[j] * (s0[2 * j + 1] - s0[2 * j]);
      const T bottom = s1[2 * j] + xWeights[j] * (s1[2 * j + 1] - s1[2 * j]);
      d[j] = top + wy * (bottom - top);
    }
  }
}

// 32f and 64f tiles at exactly 2:1: the taps of position j are 2j and 2j + 1 (no strips), so each
// destination element is formed from its two source rows directly, the row values and the column value in
// the order and precision of rowLinear and colLinear, without the row buffers. Every weight of both axes
// is the fraction of x = 2j + 0.5, exactly 0.5: four channels take it as a constant. One and three
// channels read the tables: with the constant the compiler orders some additions' operands the other way
// (one channel in a 32-bit build, three channels in the SSE4.2 one), which changes which of two NaNs such
// a sum keeps. Steps in elements.
template <class T, int C>
void halfLinearFloat(const T* src, intptr_t srcStep, T* dst, intptr_t dstStep, int32_t width, int32_t height,
                     const T* yWeights, const T* xWeights) {
  using Q = Quad<T>;
  if constexpr (C == 1) {
    halfLinearFloat1(src, srcStep, dst, dstStep, width, height, yWeights, xWeights);
  } else if constexpr (C == 3) {
    // One pixel per four lanes; a store writes the next pixel's first element, which that pixel's store
    // replaces, so the row's last pixel takes the scalar body.
    for (int32_t i = 0; i < height; ++i) {
      const T* s0 = src + 2 * static_cast<intptr_t>(i) * srcStep;
      const T* s1 = s0 + srcStep;
      T* d = dst + static_cast<intptr_t>(i) * dstStep;
      const T wy = yWeights[i];
      const Q wyv = quadOf(wy);
      int32_t j = 0;
      for (; j < width - 1; ++j) {
        Q l0, r0, l1, r1;
        pixelTaps<C>(s0 + 2 * C * j, l0, r0);
        pixelTaps<C>(s1 + 2 * C * j, l1, r1);
        const Q wx = quadOf(xWeights[j]);
        const Q top = l0 + wx * (r0 - l0), bottom = l1 + wx * (r1 - l1);
        vec::storeAt(d + C * j, top + wyv * (bottom - top));
      }
      for (; j < width; ++j)
        for (int c = 0; c < C; ++c) {
          const T* a = s0 + 2 * C * j + c;
          const T* b = s1 + 2 * C * j + c;
          const T top = a[0] + xWeights[j] * (a[C] - a[0]);
          const T bottom = b[0] + xWeights[j] * (b[C] - b[0]);
          d[C * j + c] = top + wy * (bottom - top);
        }
    }
  } else {
    // One pixel per four lanes.
    const T w = T(0.5);
    const Q wv = quadOf(w);
    for (int32_t i = 0; i < height; ++i) {
      const T* s0 = src + 2 * static_cast<intptr_t>(i) * srcStep;
      const T* s1 = s0 + srcStep;
      T* d = dst + static_cast<intptr_t>(i) * dstStep;
      int32_t j = 0;
      if constexpr (simd::kFloatBytes == 8 * sizeof(T)) {
        // Two pixels per register: destination pixels j and j + 1 read source pixels 2j … 2j + 3, whose
        // halves are the left and right taps of the pair.
        using F = simd::Vec<T, simd::kFloatBytes>;
        const F wf = simd::splat<F>(w);
        for (; j + 2 <= width; j += 2) {
          const F a0 = vec::loadAt<F>(s0 + 8 * j), a1 = vec::loadAt<F>(s0 + 8 * j + 8);
          const F b0 = vec::loadAt<F>(s1 + 8 * j), b1 = vec::loadAt<F>(s1 + 8 * j + 8);
          const F l0 = __builtin_shufflevector(a0, a1, 0, 1, 2, 3, 8, 9, 10, 11);
          const F r0 = __builtin_shufflevector(a0, a1, 4, 5, 6, 7, 12, 13, 14, 15);
          const F l1 = __builtin_shufflevector(b0, b1, 0, 1, 2, 3, 8, 9, 10, 11);
          const F r1 = __builtin_shufflevector(b0, b1, 4, 5, 6, 7, 12, 13, 14, 15);
          const F top = l0 + wf * (r0 - l0), bottom = l1 + wf * (r1 - l1);
          vec::storeAt(d + 4 * j, top + wf * (bottom - top));
        }
      }
      for (; j < width; ++j) {
        Q l0, r0, l1, r1;
        pixelTaps<C>(s0 + 2 * C * j, l0, r0);
        pixelTaps<C>(s1 + 2 * C * j, l1, r1);
        const Q top = l0 + wv * (r0 - l0), bottom = l1 + wv * (r1 - l1);
        vec::storeAt(d + C * j, top + wv * (bottom - top));
      }
    }
  }
}


// The fixed-point weights under a type of their own, for a second copy of borderLinear (the same code).
struct Q14Strips : Q14Weights {};

// An enlargement by two on both axes with side strips of at most one pixel (every row between the top and
// bottom strips of weight 4096 or 12288), 8u one channel: the rows between the strips in bands of about
// kBand rows, each band's rows by twiceTileQ14 and then its side pixels, so that a side pixel's line is
// written while the band's rows hold it (a pass of the side strips over the whole tile first fetches each of
// those lines once for the strip and again for the rows once the tile outgrows the level-2 cache), each
// pixel stored as a byte (borderLinear's strip loop becomes a call to memset a row).
// A band ends after the second row of a pair on the same source rows. The same values in another order.
// False, having written nothing, for other tiles. In the builds of 32-byte registers one call out of line
// with everything it calls inlined into it: inlined into the tile driver it used up the compiler's inlining
// budget for the file, and the entries and other tile functions were split into calls (7-9 % slower at
// 64 x 64, whether the bands ran or not).
template <int C>
#if defined(__AVX__)
__attribute__((noinline, flatten))
#endif
bool twiceBands(const uint8_t* src, uint8_t* dst, intptr_t sStep, intptr_t dStep, int32_t srcX0, int32_t srcY0,
                int32_t srcWidth, int32_t srcHeight, const Tile& t, const int32_t* yIndex, const int32_t* xIndex,
                const Q14Weights& wt, int32_t top, int32_t bottom, int32_t left, int32_t right) {
  constexpr int32_t kBand = 32;
  const int32_t end = t.height - bottom, innerW = t.width - left - right;
  if (!wt.twiceX || top >= end || innerW <= 0 || (left | right) == 0 || left > 1 || right > 1) return false;
  for (int32_t i = top; i < end; ++i)
    if (wt.y[t.y + i] != 4096 && wt.y[t.y + i] != 12288) return false;
  // In the builds of 32-byte registers the strips take a copy of borderLinear of their own: with a second
  // caller the tile driver's copy would go out of line.
  const std::conditional_t<simd::kFloatBytes == 16, const Q14Weights&, const Q14Strips> sw{wt};
  auto strips = [&](int32_t r0, int32_t n, int32_t stripTop, int32_t stripBottom) {
    borderLinear<uint8_t, C>(src, dst + static_cast<intptr_t>(r0) * dStep, sStep, dStep, srcX0, srcY0, srcWidth,
                             srcHeight, t.x, t.y + r0, t.width, n, yIndex + r0, xIndex, sw, stripTop, stripBottom,
                             left, right);
  };
  const int32_t leftEdge = -srcX0, rightEdge = C * srcWidth - srcX0 - C;
  strips(0, top, top, 0);
  for (int32_t r0 = top; r0 < end;) {
    int32_t n = end - r0 < kBand ? end - r0 : kBand;
    if (r0 + n < end && yIndex[r0 + n] == yIndex[r0 + n - 1]) ++n;
    twiceTileQ14<C>(src, dst + static_cast<intptr_t>(r0) * dStep + static_cast<intptr_t>(left) * C, sStep, dStep,
                    innerW, n, yIndex + r0, xIndex + left, wt.advanced(t.y + r0, t.x + left));
    for (int32_t r = r0; r < r0 + n; ++r) {
      const uint8_t* a = src + static_cast<intptr_t>(yIndex[r]) * sStep;
      uint8_t* d = dst + static_cast<intptr_t>(r) * dStep;
      if (left) d[0] = wt.alongY<uint8_t>(a[leftEdge], a[leftEdge + sStep], t.y + r);
      if (right) d[t.width - 1] = wt.alongY<uint8_t>(a[rightEdge], a[rightEdge + sStep], t.y + r);
    }
    r0 += n;
  }
  strips(end, bottom, 0, bottom);
  return true;
}

// ---- tile driver -----------------------------------------------------------------------------------------

// One clipped tile (the entry's checks done). The work buffer: xIndex at its first 64-byte boundary, yIndex
// after it, the two row buffers at 32-byte boundaries.
template <class T, int C, class Wt>
StatusCode linearTile(const T* src, intptr_t srcStep, T* dst, intptr_t dstStep, int32_t border, const Tile& t,
                      const ResizeSpec* s, const Wt& wt, void* buffer) {
  using B = typename Wt::Buf;
  const intptr_t sStep = srcStep / static_cast<intptr_t>(sizeof(T)), dStep = dstStep / static_cast<intptr_t>(sizeof(T));
  const ResizeAxis &ax = s->axisX, &ay = s->axisY;
  const int32_t x0 = srcOrigin(ax, t.x), y0 = srcOrigin(ay, t.y);
  int32_t* xIndex = alignedAt(static_cast<int32_t*>(buffer), 64);
  int32_t* yIndex = xIndex + t.width;
  for (int32_t j = 0; j < t.width; ++j) xIndex[j] = C * ax.firstIndex[t.x + j] - C * x0;
  for (int32_t i = 0; i < t.height; ++i) yIndex[i] = ay.firstIndex[t.y + i] - y0;
  B* buf0 = alignedAt(reinterpret_cast<B*>(yIndex + t.height), 32);
  auto second = [buf0](int32_t w) {
    return reinterpret_cast<B*>(reinterpret_cast<uint8_t*>(buf0) + r32(int64_t{w} * C * Wt::kBufBytes));
  };
  if ((border & 0xF0) == 0xF0) {
    resizeLinear<T, C>(src, dst, sStep, dStep, t.width, t.height, yIndex, xIndex, wt.advanced(t.y, t.x), buf0,
                       second(t.width));
    return StatusOk;
  }
  int32_t top = 0, left = 0, bottom = 0, right = 0;
  if (!(border & BorderTopInMem) && ay.leadCount > t.y) top = ay.leadCount - t.y;
  if (!(border & BorderLeftInMem) && ax.leadCount > t.x) left = ax.leadCount - t.x;
  if (!(border & BorderBottomInMem)) {
    const int32_t below = ay.dstLen - t.height - t.y;
    if (ay.tailCount > below) bottom = ay.tailCount - below;
  }
  if (!(border & BorderRightInMem)) {
    const int32_t beyond = ax.dstLen - t.width - t.x;
    if (ax.tailCount > beyond) right = ax.tailCount - beyond;
  }
  if (top > t.height) top = t.height;
  if (bottom > t.height) bottom = t.height;
  if (left > t.width) left = t.width;
  if (right > t.width) right = t.width;
  if constexpr (std::is_same_v<Wt, Q14Weights> && C == 1) {
    if (twiceBands<C>(src, dst, sStep, dStep, C * x0, y0, ax.srcLen, ay.srcLen, t, yIndex, xIndex, wt, top, bottom,
                      left, right))
      return StatusOk;
  }
  borderLinear<T, C>(src, dst, sStep, dStep, C * x0, y0, ax.srcLen, ay.srcLen, t.x, t.y, t.width, t.height, yIndex,
                     xIndex, wt, top, bottom, left, right);
  const int32_t innerH = t.height - top - bottom, innerW = t.width - left - right;
  if (innerH > 0 && innerW > 0)
    resizeLinear<T, C>(src, dst + static_cast<intptr_t>(top) * dStep + static_cast<intptr_t>(left) * C, sStep, dStep,
                       innerW, innerH, yIndex + top, xIndex + left, wt.advanced(t.y + top, t.x + left), buf0,
                       second(innerW));
  return StatusOk;
}

// The floating-point driver of an element type: double tables when the spec has them. The 16-bit types
// take the exact 2 x 2 means when the source is exactly twice the destination on both axes; they read
// nothing outside the 2w x 2h source block and no work buffer.
template <class T, int C>
StatusCode owniResizeLinear(const T* src, intptr_t srcStep, T* dst, intptr_t dstStep, int32_t border, const Tile& t,
                            const void* pSpec, void* buffer) {
  if (!borderAccepted(border)) return ErrBorder;
  const ResizeSpec* s = specAt(pSpec);
  if constexpr (std::is_same_v<T, uint16_t> || std::is_same_v<T, int16_t>) {
    if (axisRatio(s->axisX) == 2.0 && axisRatio(s->axisY) == 2.0) {
      const int32_t n = 2 * C * t.width;
      const uint32_t rows = static_cast<uint32_t>(t.height);
      if constexpr (std::is_same_v<T, uint16_t>) {
        if constexpr (C == 1) ownSS1_21_special_16u(src, srcStep, n, dst, dstStep, rows);
        else if constexpr (C == 3) ownSS3_21_special_16u(src, srcStep, n, dst, dstStep, rows);
        else ownSS4_21_special_16u(src, srcStep, n, dst, dstStep, rows);
      } else {
        if constexpr (C == 1) ownSS1_21_special_16s(src, srcStep, n, dst, dstStep, rows);
        else if constexpr (C == 3) ownSS3_21_special_16s(src, srcStep, n, dst, dstStep, rows);
        else ownSS4_21_special_16s(src, srcStep, n, dst, dstStep, rows);
      }
      return StatusOk;
    }
  }
  using V = WorkOf<T>;
  FloatWeights<V> wt;
  if constexpr (std::is_same_v<V, double>) {
    wt = {s->axisY.weights64f, s->axisX.weights64f};
  } else {
    wt = {s->axisY.weights32f, s->axisX.weights32f};
  }
  if constexpr (std::is_floating_point_v<T>) {
    if (axisRatio(s->axisX) == 2.0 && axisRatio(s->axisY) == 2.0) {
      const intptr_t e = static_cast<intptr_t>(sizeof(T));
      halfLinearFloat<T, C>(src, srcStep / e, dst, dstStep / e, t.width, t.height, wt.y + t.y, wt.x + t.x);
      return StatusOk;
    }
  }
  return linearTile<T, C>(src, srcStep, dst, dstStep, border, t, s, wt, buffer);
}

// The 8-bit driver: the fixed-point path for a spec with 14-bit tables, else the floating-point one.
template <int C>
StatusCode owniResizeLinearWithHint(const uint8_t* src, intptr_t srcStep, uint8_t* dst, intptr_t dstStep,
                                    int32_t border, const Tile& t, const void* pSpec, void* buffer) {
  const ResizeSpec* s = specAt(pSpec);
  if (s->weightFormat != 1) return owniResizeLinear<uint8_t, C>(src, srcStep, dst, dstStep, border, t, pSpec, buffer);
  if (!borderAccepted(border)) return ErrBorder;
  if (axisRatio(s->axisX) == 2.0 && axisRatio(s->axisY) == 2.0) {
    // No strips at 2:1 (the taps of position i are 2i and 2i + 1), and nothing read outside the 2w x 2h block.
    linearHalf8u<C>(src, srcStep, t.width, dst, dstStep, t.height);
    return StatusOk;
  }
  if (linearPick8u<C>(src, srcStep, dst, dstStep, t, s)) return StatusOk;
  const Q14Weights wt{s->axisY.weightsQ14, s->axisX.weightsQ14, axisRatio(s->axisX) == 0.5};
  return linearTile<uint8_t, C>(src, srcStep, dst, dstStep, border, t, s, wt, buffer);
}

// A tile entry: the frame's checks, then the driver D on the clipped tile.
template <class T, Elem E, class Driver>
StatusCode linearEntry(const T* pSrc, intptr_t srcStep, T* pDst, intptr_t dstStep, intptr_t x, intptr_t y,
                       intptr_t w, intptr_t h, int32_t border, const void* pSpec, void* pBuffer, int32_t tag,
                       Driver driver) {
  Tile t;
  if (StatusCode st = checkTile(true, border, pSrc && pDst && pSpec && pBuffer, w, h, pSpec, tag, E, srcStep, dstStep,
                                x, y, ResizeLinear, &t))
    return st;
  return tileResult(t, driver(pSrc, srcStep, pDst, dstStep, border, t, pSpec, pBuffer));
}

}  // namespace resize
}  // namespace image
WYQ_NS_END

#endif
