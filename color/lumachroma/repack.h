// The repacking layer: the byte-row copy with its cache-bypassing path, the sides of a repacking (packed
// 4:2:2 rows, three planes, two-plane pairs) seen as luma rows and chroma samples, and one byte mover over
// any source and destination side and any sample rule. Every destination byte of a mover is one source
// byte: no arithmetic, so every path and block size writes the same bytes.
#ifndef WYQ_COLOR_LUMACHROMA_REPACK_H
#define WYQ_COLOR_LUMACHROMA_REPACK_H

#include <stddef.h>
#include <stdint.h>

#include <type_traits>

#include "color/lumachroma/lumachroma.h"
#include "simd/pixel_bytes.h"

WYQ_NS_BEGIN
namespace color {
namespace lumachroma {

// `len` bytes from src to dst (no overlap).
void rowCopy(const uint8_t* src, uint8_t* dst, size_t len);

// The threshold (w·h) above which planes joined into packed 4:2:2 rows bypass the cache: at 3840 x 2160
// the packed rows ran 30-75 % faster so, while at 1920 x 1080, whose images stay in the cache, they ran
// 11-40 % slower.
constexpr int64_t kStreamFrame = 4194304;
// The threshold (w·h) above which packed 4:2:2 rows parted into planes of the same subsampling bypass the
// cache (32-byte registers): at 4.1 million pixels the parts ran 1.7-2.0 times as fast so (all three planes
// register-aligned), at 1920 x 1080 0.84-1.0 times. The rows parted into 4:2:0 pairs bypass it from the
// same size in every build (partPackedRowsOf).
constexpr int64_t kPartStreamFrame = 2097152;

// ---- sides -----------------------------------------------------------------------------------------------
// A side gives luma row y as bytes (or, packed, byte x of it), and chroma sample k of chroma row r of
// component c (0 Cb, 1 Cr). Chroma rows are addressed at each plane's own step.

template <class T>
struct PackedSide {  // 4:2:2 rows of four-byte groups in order O
  T* p;
  intptr_t step;
  C2Order o;
  T& y(intptr_t row, size_t x) const { return rowAt(p, step, row)[4 * (x >> 1) + ((x & 1) ? o.y1 : o.y0)]; }
  T& c(int comp, intptr_t row, size_t k) const { return rowAt(p, step, row)[4 * k + (comp ? o.c2 : o.c1)]; }
  T* lumaRow(intptr_t) const { return nullptr; }
};
template <class T>
struct PlanesSide {  // Y, Cb, Cr planes (exchanged by the entry for a Y, Cr, Cb name)
  T* p[3];
  intptr_t step[3];
  T& y(intptr_t row, size_t x) const { return rowAt(p[0], step[0], row)[x]; }
  T& c(int comp, intptr_t row, size_t k) const { return rowAt(p[1 + comp], step[1 + comp], row)[k]; }
  T* lumaRow(intptr_t row) const { return rowAt(p[0], step[0], row); }
};
template <class T>
struct TwoPlaneSide {  // luma plane and a plane of Cb, Cr pairs (Cr, Cb with crFirst)
  T* py;
  intptr_t ys;
  T* pc;
  intptr_t cs;
  bool crFirst;
  T& y(intptr_t row, size_t x) const { return rowAt(py, ys, row)[x]; }
  T& c(int comp, intptr_t row, size_t k) const { return rowAt(pc, cs, row)[2 * k + (comp ^ int(crFirst))]; }
  T* lumaRow(intptr_t row) const { return rowAt(py, ys, row); }
};

template <class T>
inline intptr_t lumaStep(const PlanesSide<T>& s) { return s.step[0]; }
template <class T>
inline intptr_t lumaStep(const TwoPlaneSide<T>& s) { return s.ys; }

template <class T>
inline PlanesSide<T> planesSide(T* const p[3], const int32_t step[3], bool exchanged = false) {
  const int a = exchanged ? 2 : 1, b = exchanged ? 1 : 2;
  return PlanesSide<T>{{p[0], p[a], p[b]}, {step[0], step[a], step[b]}};
}

// ---- sample rules ----------------------------------------------------------------------------------------
// Which source chroma sample (row, column) destination sample (r, k) copies.
enum class Rule : uint8_t {
  Same,         // same subsampling
  EvenRows,     // 4:2:2 to 4:2:0: (2r, k)
  EvenColumns,  // 4:2:2 to 4:1:1: (r, 2k)
  RepeatRows,   // 4:2:0 to 4:2:2: (r/2, k)
  RepeatCols,   // 4:1:1 to 4:2:2: (r, k/2)
  RightDown,    // 4:2:0 to 4:1:1: (r/2, 2k + r mod 2)
  LowerRight,   // 4:1:1 to 4:2:0: (2r + k mod 2, k/2)
};

// ---- row chunks -------------------------------------------------------------------------------------------
// The rules that keep the chroma columns (same subsampling, keep the even rows, repeat the rows) move a row
// in chunks of planar pieces: the source side yields luma and chroma of a chunk (pointers into its planes,
// or its packed bytes split into scratch rows), the destination side stores them in its layout. Each
// piece is a loop of fixed strides that the compiler turns into vector shuffles.
constexpr size_t kChunk = 512;  // pixels; a multiple of 4
struct Pieces {
  const uint8_t* y;
  const uint8_t* c[2];
};
struct Scratch {
  uint8_t y[kChunk], c0[kChunk / 2], c1[kChunk / 2];
};

// cn byte pairs of q split into a (first bytes) and b (second bytes): a register of pairs' bytes at a
// time, the rest one pair at a time.
inline void splitPairs(const uint8_t* __restrict q, uint8_t* __restrict a, uint8_t* __restrict b, size_t cn) {
  using V = simd::VU8;
  constexpr size_t kN = sizeof(V);
  size_t k = 0;
  for (; k + kN <= cn; k += kN) {
    V c[2];
    simd::splitBytes2(q + 2 * k, c);
    simd::store(a + k, c[0]);
    simd::store(b + k, c[1]);
  }
  for (; k < cn; ++k) a[k] = q[2 * k], b[k] = q[2 * k + 1];
}

// n samples of a and b to n pairs at q (a's first). A short last part is the last whole register again,
// ending at the run's end (it rewrites bytes with the values they already hold: source and destination do
// not overlap); a run shorter than a register goes a pair at a time. (One loop test a register: a loop
// that tested for the last part inside itself ran ~10 % slower in the 16-byte builds.)
inline void zipRun(const uint8_t* __restrict a, const uint8_t* __restrict b, uint8_t* __restrict q, size_t n) {
  using V = simd::VU8;
  constexpr size_t kN = sizeof(V);
  if (n < kN) {
    for (size_t k = 0; k < n; ++k) q[2 * k] = a[k], q[2 * k + 1] = b[k];
    return;
  }
  size_t k = 0;
  // 16-byte registers: two of each source a step, the loop on a 64-byte line. The one-register loop ran
  // 1.1-1.2x slower in some processes of the SSE4.2 build (4:2:0 planes to pairs, 640 x 480 and 1080p)
  // and never faster; placed by the compiler alone, 640 x 480 ran even with libyuv (1.00) wherever the
  // code before it moved the loop, on the line 1.03-1.14. With 32-byte registers the two forms ran alike,
  // on the line or not, and the one-register loop stays where it falls.
  if constexpr (kN == 16) {
    simd::loopOnLine();
    for (; k + 2 * kN <= n; k += 2 * kN) {
      const V a0 = simd::load<V>(a + k), b0 = simd::load<V>(b + k);
      const V a1 = simd::load<V>(a + k + kN), b1 = simd::load<V>(b + k + kN);
      simd::zipBytes(q + 2 * k, a0, b0);
      simd::zipBytes(q + 2 * k + 2 * kN, a1, b1);
    }
  }
  for (; k + kN <= n; k += kN) simd::zipBytes(q + 2 * k, simd::load<V>(a + k), simd::load<V>(b + k));
  if (k < n) simd::zipBytes(q + 2 * (n - kN), simd::load<V>(a + (n - kN)), simd::load<V>(b + (n - kN)));
}
// The reverse: n pairs at q to a (first bytes) and b, whole registers then the last one again.
inline void partRun(const uint8_t* q, uint8_t* a, uint8_t* b, size_t n) {
  constexpr size_t kN = sizeof(simd::VU8);
  splitPairs(q, a, b, n < kN ? n : n / kN * kN);
  if (n > kN && n % kN) splitPairs(q + 2 * (n - kN), a + (n - kN), b + (n - kN), kN);
}
// The even (Odd = 0) or odd byte of each 16-bit word of w, in its word.
template <int Odd>
inline simd::VS16 wordByte(simd::VU16 w) {
  return simd::as<simd::VS16>(Odd ? w >> 8 : w & simd::splat<simd::VU16>(0xFF));
}
// n groups of four bytes at q to bytes i and j of each group at a and b, and the reverse (bytes a, b, c, d
// of n groups joined into 4n bytes at q): whole registers, then the last whole register again ending at
// the run's end; a run shorter than a register goes a group at a time. Exactly q[0 .. 4n - 1].
template <int I, int J>
inline void quadPartRunOf(const uint8_t* __restrict q, uint8_t* __restrict a, uint8_t* __restrict b, size_t n) {
  using V = simd::VU8;
  constexpr size_t kN = sizeof(V);
  if (n < kN) {
    for (size_t k = 0; k < n; ++k) a[k] = q[4 * k + I], b[k] = q[4 * k + J];
    return;
  }
  const auto part = [&](size_t k) {
    if constexpr (kN == 32 && I % 2 == J % 2) {
      // Two bytes of the same parity (a packed 4:2:2 row's chroma): the even or odd byte of each 16-bit
      // word, packed in blocks, then the even and odd bytes of those; the packs leave the groups of a
      // register in spread order (simd/pixel_bytes.h), which one permutation of 32-bit runs puts in lane
      // order. Six shuffles a register of each where the whole split takes twelve and four inserts.
      typedef simd::VU16 W;
      const auto pair = [&](int i) {
        return simd::as<W>(simd::packSatBlocks<uint8_t>(wordByte<I % 2>(simd::load<W>(q + 4 * k + 2 * kN * i)),
                                                        wordByte<I % 2>(simd::load<W>(q + 4 * k + 2 * kN * i + kN))));
      };
      const W lo = pair(0), hi = pair(1);
      const V first = runsInOrder(simd::packSatBlocks<uint8_t>(wordByte<0>(lo), wordByte<0>(hi)));
      const V second = runsInOrder(simd::packSatBlocks<uint8_t>(wordByte<1>(lo), wordByte<1>(hi)));
      simd::store(a + k, I < J ? first : second);
      simd::store(b + k, I < J ? second : first);
    } else {
      V c[4];
      simd::splitBytes4(q + 4 * k, c);
      simd::store(a + k, c[I]);
      simd::store(b + k, c[J]);
    }
  };
  size_t k = 0;
  for (; k + kN <= n; k += kN) part(k);
  if (k < n) part(n - kN);
}
// The bytes a loop takes are constants of its compiled form: registers chosen by an index known only at
// run time went through the stack, a store and a load each. The pairs of bytes the moves here take (the
// chroma of each packed 4:2:2 order, a pair row's even or odd pairs); any other pair a group at a time.
inline void quadPartRun(const uint8_t* __restrict q, int i, int j, uint8_t* __restrict a, uint8_t* __restrict b, size_t n) {
  switch (4 * i + j) {
    case 4 * 0 + 1: return quadPartRunOf<0, 1>(q, a, b, n);
    case 4 * 0 + 2: return quadPartRunOf<0, 2>(q, a, b, n);
    case 4 * 1 + 0: return quadPartRunOf<1, 0>(q, a, b, n);
    case 4 * 1 + 3: return quadPartRunOf<1, 3>(q, a, b, n);
    case 4 * 2 + 3: return quadPartRunOf<2, 3>(q, a, b, n);
    case 4 * 3 + 1: return quadPartRunOf<3, 1>(q, a, b, n);
    case 4 * 3 + 2: return quadPartRunOf<3, 2>(q, a, b, n);
    default:
      for (size_t k = 0; k < n; ++k) a[k] = q[4 * k + i], b[k] = q[4 * k + j];
  }
}
inline void quadJoinRun(const uint8_t* __restrict a, const uint8_t* __restrict b, const uint8_t* __restrict c,
                        const uint8_t* __restrict d, uint8_t* __restrict q, size_t n) {
  using V = simd::VU8;
  constexpr size_t kN = sizeof(V);
  if (n < kN) {
    for (size_t k = 0; k < n; ++k) q[4 * k] = a[k], q[4 * k + 1] = b[k], q[4 * k + 2] = c[k], q[4 * k + 3] = d[k];
    return;
  }
  const auto join = [&](size_t k) {
    simd::joinBytes4(q + 4 * k, simd::load<V>(a + k), simd::load<V>(b + k), simd::load<V>(c + k), simd::load<V>(d + k));
  };
  size_t k = 0;
  for (; k + kN <= n; k += kN) join(k);
  if (k < n) join(n - kN);
}
// `groups` four-byte groups in order o at p parted into 2·groups luma bytes at y and a sample of each
// chroma component (0 Cb, 1 Cr) a group. With 32-byte registers, a register of groups at a time: the even
// and odd bytes part luma from the chroma pairs, which part again into the two components; the groups
// past the last whole register go one at a time. (With 16-byte registers the compiled loops below ran
// 3-9 % faster than the register form.)
inline void partGroups(const uint8_t* __restrict p, const C2Order o, uint8_t* __restrict y, uint8_t* __restrict c0,
                       uint8_t* __restrict c1, size_t groups, bool stream = false) {
  using V = simd::VU8;
  constexpr size_t kN = sizeof(V);
  const int yi = o.y0;  // luma in the even bytes (0) or the odd bytes (1)
  const bool cbFirst = o.y0 == 1 || o.c1 == 1;
  uint8_t* __restrict ca = cbFirst ? c0 : c1;
  uint8_t* __restrict cb = cbFirst ? c1 : c0;
  size_t k = 0;
  // Bypassing the cache (32-byte registers, stream): from the first group whose luma bytes start a
  // register-aligned line on (a head of up to 15 groups first; an odd luma address stays cached), the
  // luma stores and those chroma stores that are register-aligned there too skip reading their lines.
  bool ny = false, na = false, nb = false;
  if (kN == 32 && stream && (reinterpret_cast<uintptr_t>(y) & 1) == 0) {
    const size_t head = ((32 - (reinterpret_cast<uintptr_t>(y) & 31)) & 31) / 2;
    if (head + kN <= groups) {
      for (; k < head; ++k)
        y[2 * k] = p[4 * k + o.y0], y[2 * k + 1] = p[4 * k + o.y1], c0[k] = p[4 * k + o.c1], c1[k] = p[4 * k + o.c2];
      ny = true;
      na = (reinterpret_cast<uintptr_t>(ca + k) & 31) == 0;
      nb = (reinterpret_cast<uintptr_t>(cb + k) & 31) == 0;
    }
  }
  auto put = [](uint8_t* q, V v, bool nt) { nt ? simd::streamStore(q, v) : simd::store(q, v); };
  for (; kN == 32 && k + kN <= groups; k += kN) {
    V a[2], b[2], c[2];
    simd::splitBytes2(p + 4 * k, a);
    simd::splitBytes2(p + 4 * k + 2 * kN, b);
    put(y + 2 * k, a[yi], ny);
    put(y + 2 * k + kN, b[yi], ny);
    simd::splitBytes2(a[1 - yi], b[1 - yi], c);
    put(ca + k, c[0], na);
    put(cb + k, c[1], nb);
  }
  if (ny) simd::streamFence();
  if (o.y0 == 0 && o.c1 == 1) {  // Y0 Cb Y1 Cr
    for (; k < groups; ++k) y[2 * k] = p[4 * k], c0[k] = p[4 * k + 1], y[2 * k + 1] = p[4 * k + 2], c1[k] = p[4 * k + 3];
  } else if (o.y0 == 1) {  // Cb Y0 Cr Y1
    for (; k < groups; ++k) c0[k] = p[4 * k], y[2 * k] = p[4 * k + 1], c1[k] = p[4 * k + 2], y[2 * k + 1] = p[4 * k + 3];
  } else {  // Y0 Cr Y1 Cb
    for (; k < groups; ++k) y[2 * k] = p[4 * k], c1[k] = p[4 * k + 1], y[2 * k + 1] = p[4 * k + 2], c0[k] = p[4 * k + 3];
  }
}
// The n even (odd = 0) or odd (odd = 1) bytes of the 2n bytes at q to d (luma of packed groups, a
// component of chroma pairs, every other chroma sample): whole registers, then the last whole register
// again ending at the run's end (it rewrites bytes with the values they already hold: q and d do not
// overlap); a run shorter than a register goes a byte at a time. Reads q[0 .. 2n - 1] and no more.
template <int Odd>
inline void pickRunOf(const uint8_t* __restrict q, uint8_t* __restrict d, size_t n) {
  using V = simd::VU8;
  constexpr size_t kN = sizeof(V);
  if (n < kN) {
    for (size_t k = 0; k < n; ++k) d[k] = q[2 * k + Odd];
    return;
  }
  // 32-byte registers: two whole loads, each 16-bit word's even byte masked or its odd byte shifted down,
  // the in-block pack and one block exchange (simd::packSat) where the lane-order loads take four half
  // loads.
  const auto pick = [&](size_t k) {
    if constexpr (kN == 32) {
      return simd::as<V>(simd::packSat<uint8_t>(wordByte<Odd>(simd::load<simd::VU16>(q + 2 * k)),
                                                wordByte<Odd>(simd::load<simd::VU16>(q + 2 * k + kN))));
    } else {
      return simd::pickBytes2<V>(q + 2 * k, Odd);
    }
  };
  size_t k = 0;
  for (; k + kN <= n; k += kN) simd::store(d + k, pick(k));
  if (k < n) simd::store(d + (n - kN), pick(n - kN));
}
// The byte taken is a constant of each compiled loop (a shift by a count known only at run time took two
// operations a register more).
inline void pickRun(const uint8_t* __restrict q, int odd, uint8_t* __restrict d, size_t n) {
  if (odd) pickRunOf<1>(q, d, n);
  else pickRunOf<0>(q, d, n);
}
template <class T>
inline Pieces take(const PackedSide<T>& s, intptr_t ly, intptr_t, size_t x0, size_t n, size_t, size_t, bool,
                   uint8_t* ty, uint8_t* tc0, uint8_t* tc1) {
  partGroups(rowAt(s.p, s.step, ly) + 2 * x0, s.o, ty, tc0, tc1, n / 2);
  return Pieces{ty, {tc0, tc1}};
}
template <class T>
inline Pieces take(const PlanesSide<T>& s, intptr_t ly, intptr_t cy, size_t x0, size_t, size_t, size_t cx0, bool, uint8_t*,
                   uint8_t*, uint8_t*) {
  return Pieces{rowAt(s.p[0], s.step[0], ly) + x0,
                {rowAt(s.p[1], s.step[1], cy) + cx0, rowAt(s.p[2], s.step[2], cy) + cx0}};
}
template <class T>
inline Pieces take(const TwoPlaneSide<T>& s, intptr_t ly, intptr_t cy, size_t x0, size_t, size_t cn, size_t cx0, bool chroma,
                   uint8_t*, uint8_t* tc0, uint8_t* tc1) {
  if (chroma) {
    splitPairs(rowAt(s.pc, s.cs, cy) + 2 * cx0, s.crFirst ? tc1 : tc0, s.crFirst ? tc0 : tc1, cn);
  }
  return Pieces{rowAt(s.py, s.ys, ly) + x0, {tc0, tc1}};
}

// Where a destination side takes luma row r (null: packed bytes, which need the pieces first) and, for
// planes, chroma row j of a chunk directly; a source that splits packed or paired bytes writes there instead of to scratch.
inline uint8_t* lumaTarget(const PackedSide<uint8_t>&, intptr_t) { return nullptr; }
inline uint8_t* lumaTarget(const PlanesSide<uint8_t>& d, intptr_t r) { return rowAt(d.p[0], d.step[0], r); }
inline uint8_t* lumaTarget(const TwoPlaneSide<uint8_t>& d, intptr_t r) { return rowAt(d.py, d.ys, r); }
inline uint8_t* chromaTarget(const PlanesSide<uint8_t>& d, int comp, intptr_t j) {
  return rowAt(d.p[1 + comp], d.step[1 + comp], j);
}
// A row copy unless the pieces were already written in place.
inline void copyUnlessInPlace(const uint8_t* from, uint8_t* to, size_t n) {
  if (from != to) rowCopy(from, to, n);
}

// The image size (w·h luma pixels, four bytes moved each) above which 4:2:2 planes joined into packed
// rows no longer fit the level-2 cache and take joinGroups' half-register chroma loads. (4:2:0 planes,
// whose chroma rows serve two rows and so are read the second time from the cache, keep the whole
// registers: the half loads ran 2-30 % slower there in 11 of 12 paired runs, 640 x 480 and 1080p.)
constexpr int64_t kJoinBeyondCache = 131072;

// 2·groups luma bytes at y and a sample of each chroma component a group joined into four-byte groups in
// order o at p. Stream: the whole registers go out with cache-bypassing stores (p register-aligned; the
// caller fences). halfLoads (32-byte registers; for images beyond the level-2 cache): half a register
// of each chroma component at a time.
template <bool Stream = false>
inline void joinGroups(const uint8_t* __restrict y, const uint8_t* __restrict c0, const uint8_t* __restrict c1, const C2Order o,
                       uint8_t* __restrict p, size_t groups, bool halfLoads = false) {
  // A group is a luma pair and a chroma pair, interleaved byte by byte in the order's sense: the chroma
  // pairs of a register are zipped first, then zipped with the luma (luma first unless the order starts
  // with chroma). The groups past the last whole register go one at a time.
  using V = simd::VU8;
  constexpr size_t kN = sizeof(V);
  const bool lumaFirst = o.y0 == 0, cbFirst = o.y0 == 1 || o.c1 == 1;
  const uint8_t* __restrict ca = cbFirst ? c0 : c1;
  const uint8_t* __restrict cb = cbFirst ? c1 : c0;
  size_t k = 0;
  if constexpr (kN == 32) {
    // Half a register of each component zero-extended to byte pairs and joined into one register of
    // chroma pairs, a register of luma zipped with it. Beyond the level-2 cache the whole-register
    // chroma loads below cost 1-3 % (1080p; the same loop with each of them formed from two half loads
    // ran as fast as this one); within it this form ran 0.5-4 % slower than theirs.
    using W = simd::VU16;
    using H = simd::Vec<uint8_t, kN / 2>;
    for (; halfLoads && k + kN / 2 <= groups; k += kN / 2) {
      const W a = simd::widenLo<W>(simd::broadcast16<V>(simd::load<H>(ca + k)));
      const W b = simd::widenLo<W>(simd::broadcast16<V>(simd::load<H>(cb + k)));
      const V c = simd::as<V>(W(a | (b << 8))), y0 = simd::load<V>(y + 2 * k);
      if (lumaFirst) simd::zipBytes<Stream>(p + 4 * k, y0, c);
      else simd::zipBytes<Stream>(p + 4 * k, c, y0);
    }
  }
  // 16-byte registers: placed by the compiler alone, 640 x 480 4:2:0 planes to Cb Y0 Cr Y1 took 8.2-9.2 µs
  // as the code before it moved, on a 64-byte line 8.3-8.5; the 32-byte loop ran 2 % slower so.
  if constexpr (kN == 16) simd::loopOnLine();
  for (; k + kN <= groups; k += kN) {
    const V a = simd::load<V>(ca + k), b = simd::load<V>(cb + k);
    const V lo = simd::zipLo(a, b), hi = simd::zipHi(a, b);
    const V y0 = simd::load<V>(y + 2 * k), y1 = simd::load<V>(y + 2 * k + kN);
    if (lumaFirst) {
      simd::zipBytes<Stream>(p + 4 * k, y0, lo);
      simd::zipBytes<Stream>(p + 4 * k + 2 * kN, y1, hi);
    } else {
      simd::zipBytes<Stream>(p + 4 * k, lo, y0);
      simd::zipBytes<Stream>(p + 4 * k + 2 * kN, hi, y1);
    }
  }
  if (o.y0 == 0 && o.c1 == 1) {
    for (; k < groups; ++k) p[4 * k] = y[2 * k], p[4 * k + 1] = c0[k], p[4 * k + 2] = y[2 * k + 1], p[4 * k + 3] = c1[k];
  } else if (o.y0 == 1) {
    for (; k < groups; ++k) p[4 * k] = c0[k], p[4 * k + 1] = y[2 * k], p[4 * k + 2] = c1[k], p[4 * k + 3] = y[2 * k + 1];
  } else {
    for (; k < groups; ++k) p[4 * k] = y[2 * k], p[4 * k + 1] = c1[k], p[4 * k + 2] = y[2 * k + 1], p[4 * k + 3] = c0[k];
  }
}
inline void put(const PackedSide<uint8_t>& d, intptr_t ly, intptr_t, size_t x0, size_t n, size_t, size_t, bool,
                const Pieces& in) {
  joinGroups(in.y, in.c[0], in.c[1], d.o, rowAt(d.p, d.step, ly) + 2 * x0, n / 2);
}
inline void put(const PlanesSide<uint8_t>& d, intptr_t ly, intptr_t cy, size_t x0, size_t n, size_t cn, size_t cx0,
                bool chroma, const Pieces& in) {
  copyUnlessInPlace(in.y, rowAt(d.p[0], d.step[0], ly) + x0, n);
  if (chroma) {
    copyUnlessInPlace(in.c[0], rowAt(d.p[1], d.step[1], cy) + cx0, cn);
    copyUnlessInPlace(in.c[1], rowAt(d.p[2], d.step[2], cy) + cx0, cn);
  }
}
inline void put(const TwoPlaneSide<uint8_t>& d, intptr_t ly, intptr_t cy, size_t x0, size_t n, size_t cn, size_t cx0,
                bool chroma, const Pieces& in) {
  copyUnlessInPlace(in.y, rowAt(d.py, d.ys, ly) + x0, n);
  if (chroma) {
    uint8_t* __restrict q = rowAt(d.pc, d.cs, cy) + 2 * cx0;
    const uint8_t* __restrict a = d.crFirst ? in.c[1] : in.c[0];
    const uint8_t* __restrict b = d.crFirst ? in.c[0] : in.c[1];
    zipRun(a, b, q, cn);
  }
}

// Packed 4:2:2 rows to a luma plane and a plane of pairs whose order the packed chroma already has (Cb
// first for Y0 Cb Y1 Cr and Cb Y0 Cr Y1, Cr first for Y0 Cr Y1 Cb): the even and odd bytes of each row are
// its luma and its pairs, parted a register at a time, the pairs stored on the rows that carry chroma
// (every row, or with cRows < h the even ones). w is even.
inline bool pairsInOrder(const PackedSide<const uint8_t>& s, const TwoPlaneSide<uint8_t>& d) {
  const bool cbFirst = s.o.y0 == 1 || s.o.c1 == 1;
  return cbFirst != d.crFirst;
}
template <int Yi>  // luma in the even bytes (0) or the odd bytes (1)
inline void partPackedRowsOf(const PackedSide<const uint8_t>& s, const TwoPlaneSide<uint8_t>& d, size_t w, intptr_t h,
                             intptr_t cRows) {
  using V = simd::VU8;
  constexpr size_t kN = sizeof(V);
  constexpr int yi = Yi;
  const bool half = cRows < h;
  // Past kPartStreamFrame pixels the whole registers of rows whose luma and chroma start register-aligned
  // go out with cache-bypassing stores, as partGroups' do: 3840 x 2160 1.14-1.21 times as fast with
  // 32-byte registers, 1.18-1.20 with 16-byte ones. A loop of each store kind: one loop choosing the kind
  // a store, or one body for both kinds, ran 1080p rows 0.92-0.96 times as fast as this form, which ran
  // them 1.07-1.09 times as fast as the one loop of ordinary stores before it.
  const bool stream = int64_t(w) * h > kPartStreamFrame;
  bool streamed = false;
  for (intptr_t r = 0; r < h; ++r) {
    const uint8_t* __restrict p = rowAt(s.p, s.step, r);
    uint8_t* __restrict y = rowAt(d.py, d.ys, r);
    uint8_t* __restrict q = !half || (r & 1) == 0 ? rowAt(d.pc, d.cs, half ? r >> 1 : r) : nullptr;
    const bool nt = stream && reinterpret_cast<uintptr_t>(y) % kN == 0 && (!q || reinterpret_cast<uintptr_t>(q) % kN == 0);
    streamed = streamed || nt;
    size_t x = 0;
    if (q) {
      if (nt) {
        for (; x + kN <= w; x += kN) {
          V c[2];
          simd::splitBytes2(p + 2 * x, c);
          simd::streamStore(y + x, c[yi]);
          simd::streamStore(q + x, c[1 - yi]);
        }
      }
      for (; x + kN <= w; x += kN) {
        V c[2];
        simd::splitBytes2(p + 2 * x, c);
        simd::store(y + x, c[yi]);
        simd::store(q + x, c[1 - yi]);
      }
      for (; x < w; ++x) y[x] = p[2 * x + yi], q[x] = p[2 * x + 1 - yi];
    } else if (nt && w >= kN) {  // a row without chroma: its luma bytes alone
      for (; x + kN <= w; x += kN) simd::streamStore(y + x, simd::pickBytes2<V>(p + 2 * x, yi));
      for (; x < w; ++x) y[x] = p[2 * x + yi];
    } else {
      pickRun(p, yi, y, w);
    }
  }
  if (streamed) simd::streamFence();
}
// The luma position a constant of each compiled loop: chosen at run time, the split's two registers went
// through the stack, a store and a load each (as in quadPartRun).
inline void partPackedRows(const PackedSide<const uint8_t>& s, const TwoPlaneSide<uint8_t>& d, size_t w, intptr_t h,
                           intptr_t cRows) {
  if (s.o.y0) partPackedRowsOf<1>(s, d, w, h, cRows);
  else partPackedRowsOf<0>(s, d, w, h, cRows);
}

// ---- planes and packed rows whose chroma columns match ----------------------------------------------
// Three planes joined into packed rows, or packed rows parted into planes, where the rule keeps the chroma
// columns (w is even and a row has w/2 samples of each component): each row straight between its rows
// on both sides, no chunks or scratch. With the same subsampling and the rows of every plane following
// each other in memory (each step its row's length), the image is one run. With repeatRows a chroma row
// serves the luma rows 2j and 2j + 1; with evenRows the odd packed rows give their luma alone.
inline bool oneRun(const intptr_t (&planeSteps)[3], intptr_t packedStep, size_t w) {
  const intptr_t g = intptr_t(w / 2);
  return planeSteps[0] == 2 * g && planeSteps[1] == g && planeSteps[2] == g && packedStep == 4 * g;
}
// A run of groups for a large image (`stream` below): from its first register-aligned group on the whole
// registers go out with cache-bypassing stores, so that the packed rows do not first read the lines they
// overwrite; the groups before it, and a run whose start is not 4-byte aligned, go through the cache.
inline void joinRun(const uint8_t* y, const uint8_t* c0, const uint8_t* c1, const C2Order o, uint8_t* p, size_t groups) {
  constexpr size_t kN = sizeof(simd::VU8);
  const size_t mis = reinterpret_cast<uintptr_t>(p) % kN;
  if (mis % 4) return joinGroups(y, c0, c1, o, p, groups);
  const size_t lead = (kN - mis) % kN / 4, head = lead < groups ? lead : groups;
  joinGroups(y, c0, c1, o, p, head);
  joinGroups<true>(y + 2 * head, c0 + head, c1 + head, o, p + 4 * head, groups - head);
}
// joinRows for a large image, kept out of line so that the cached path compiles as it would alone.
__attribute__((noinline)) inline void joinRowsBypassing(const PlanesSide<const uint8_t>& s, const PackedSide<uint8_t>& d,
                                                        size_t w, intptr_t h, bool repeatRows) {
  const size_t g = w / 2;
  if (!repeatRows && oneRun(s.step, d.step, w)) {
    joinRun(s.p[0], s.p[1], s.p[2], d.o, d.p, g * size_t(h));
  } else {
    for (intptr_t r = 0; r < h; ++r) {
      const intptr_t cr = repeatRows ? r >> 1 : r;
      joinRun(rowAt(s.p[0], s.step[0], r), rowAt(s.p[1], s.step[1], cr), rowAt(s.p[2], s.step[2], cr), d.o,
              rowAt(d.p, d.step, r), g);
    }
  }
  simd::streamFence();
}
inline void joinRows(const PlanesSide<const uint8_t>& s, const PackedSide<uint8_t>& d, size_t w, intptr_t h, bool repeatRows,
                     bool stream) {
  if (stream) return joinRowsBypassing(s, d, w, h, repeatRows);
  const size_t g = w / 2;
  const bool half = sizeof(simd::VU8) == 32 && !repeatRows && int64_t(w) * h > kJoinBeyondCache;
  if (!repeatRows && oneRun(s.step, d.step, w)) return joinGroups(s.p[0], s.p[1], s.p[2], d.o, d.p, g * size_t(h), half);
  for (intptr_t r = 0; r < h; ++r) {
    const intptr_t cr = repeatRows ? r >> 1 : r;
    joinGroups(rowAt(s.p[0], s.step[0], r), rowAt(s.p[1], s.step[1], cr), rowAt(s.p[2], s.step[2], cr), d.o,
               rowAt(d.p, d.step, r), g, half);
  }
}
// The image size (w·h) above which packed 4:2:2 rows, two bytes a pixel, no longer fit the level-2 cache
// and the 4:2:0 planes of the 32-byte builds take an even row in two passes (partRows): at 1080p 2-5 %
// faster than partGroups over the row, at 640 x 480 4-9 % slower (16-byte builds: 15-20 % slower at
// both, so they keep partGroups' compiled loops).
constexpr int64_t kPartBeyondCache = 524288;
inline void partRows(const PackedSide<const uint8_t>& s, const PlanesSide<uint8_t>& d, size_t w, intptr_t h, bool evenRows) {
  const size_t g = w / 2;
  const bool stream = !evenRows && int64_t(w) * h > kPartStreamFrame;
  const bool twoPass = sizeof(simd::VU8) == 32 && int64_t(w) * h > kPartBeyondCache;
  if (!evenRows && oneRun(d.step, s.step, w))
    return partGroups(s.p, s.o, d.p[0], d.p[1], d.p[2], g * size_t(h), stream);
  for (intptr_t r = 0; r < h; ++r) {
    const uint8_t* p = rowAt(s.p, s.step, r);
    uint8_t* y = rowAt(d.p[0], d.step[0], r);
    // twoPass: an even row's luma picked, then its chroma parted from the row again (in the level-1
    // cache), as its odd neighbour's luma is picked.
    if (evenRows && (twoPass || (r & 1))) {
      pickRun(p, s.o.y0, y, w);
      if ((r & 1) == 0) quadPartRun(p, s.o.c1, s.o.c2, rowAt(d.p[1], d.step[1], r >> 1), rowAt(d.p[2], d.step[2], r >> 1), g);
    } else {
      const intptr_t cr = evenRows ? r >> 1 : r;
      partGroups(p, s.o, y, rowAt(d.p[1], d.step[1], cr), rowAt(d.p[2], d.step[2], cr), g, stream);
    }
  }
}

// ---- planes and two-plane pairs of the same subsampling ---------------------------------------------------
// These moves need no scratch and no chunks: luma rows are copied whole, chroma rows zipped into pairs or
// parted from them a register at a time. Where both sides' rows follow each other in memory (each step
// equal to its row's length), the rows are one run, so a small image pays one set-up, not one a row.

// `rows` rows of n bytes.
inline void copyRows(const uint8_t* s, intptr_t ss, uint8_t* d, intptr_t ds, size_t n, intptr_t rows) {
  if (ss == intptr_t(n) && ds == intptr_t(n)) return rowCopy(s, d, n * size_t(rows));
  for (intptr_t r = 0; r < rows; ++r) rowCopy(rowAt(s, ss, r), rowAt(d, ds, r), n);
}
// Chroma rows 0..rows-1 of n samples between planes (steps s1, s2) and pairs (step ps), `Zip` towards the
// pairs.
template <bool Zip, class P, class Q>
inline void pairRows(P* c1, intptr_t s1, P* c2, intptr_t s2, Q* pairs, intptr_t ps, size_t n, intptr_t rows) {
  const auto run = [&](P* a, P* b, Q* q, size_t len) {
    if constexpr (Zip) zipRun(a, b, q, len);
    else partRun(q, a, b, len);
  };
  if (s1 == intptr_t(n) && s2 == intptr_t(n) && ps == 2 * intptr_t(n)) return run(c1, c2, pairs, n * size_t(rows));
  for (intptr_t r = 0; r < rows; ++r) run(rowAt(c1, s1, r), rowAt(c2, s2, r), rowAt(pairs, ps, r), n);
}
// evenRows: the destination's chroma row j is the source's row 2j (4:2:2 planes to 4:2:0 pairs).
inline void movePlanes(const PlanesSide<const uint8_t>& s, const TwoPlaneSide<uint8_t>& d, size_t w, intptr_t h,
                       intptr_t cRows, size_t cCols, bool evenRows = false) {
  copyRows(s.p[0], s.step[0], d.py, d.ys, w, h);
  const int a = d.crFirst ? 2 : 1;
  const intptr_t k = evenRows ? 2 : 1;
  pairRows<true>(s.p[a], k * s.step[a], s.p[3 - a], k * s.step[3 - a], d.pc, d.cs, cCols, cRows);
}
inline void movePlanes(const TwoPlaneSide<const uint8_t>& s, const PlanesSide<uint8_t>& d, size_t w, intptr_t h,
                       intptr_t cRows, size_t cCols) {
  copyRows(s.py, s.ys, d.p[0], d.step[0], w, h);
  const int a = s.crFirst ? 2 : 1;
  pairRows<false>(d.p[a], d.step[a], d.p[3 - a], d.step[3 - a], s.pc, s.cs, cCols, cRows);
}

// ---- column-changing rules ---------------------------------------------------------------------------
// Source chroma row `row` of each component from sample k0 on, n samples, as byte rows: a plane's rows
// themselves; a packed source's chroma of the chunk, which take() has parted into the pieces already (its
// own row, from the chunk's first sample); a pair row's samples parted into t0 and t1.
template <class T>
inline void chromaRows(const PlanesSide<T>& s, const Pieces&, intptr_t row, size_t k0, size_t, uint8_t*, uint8_t*,
                       const uint8_t* (&c)[2]) {
  for (int i = 0; i < 2; ++i) c[i] = &s.c(i, row, k0);
}
template <class T>
inline void chromaRows(const PackedSide<T>&, const Pieces& in, intptr_t, size_t, size_t, uint8_t*, uint8_t*,
                       const uint8_t* (&c)[2]) {
  c[0] = in.c[0], c[1] = in.c[1];
}
template <class T>
inline void chromaRows(const TwoPlaneSide<T>& s, const Pieces&, intptr_t row, size_t k0, size_t n, uint8_t* t0, uint8_t* t1,
                       const uint8_t* (&c)[2]) {
  partRun(rowAt(s.pc, s.cs, row) + 2 * k0, s.crFirst ? t1 : t0, s.crFirst ? t0 : t1, n);
  c[0] = t0, c[1] = t1;
}
// The cn destination samples from cx0 on of chroma row dcy under a column-changing rule, to o0 and o1, a
// register at a time: every other sample of a row (keep the even columns; move the right sample down,
// the even or odd ones by the row), each sample of a row twice (repeat the columns), the samples of two
// rows alternately (move the lower sample right). cn is even where samples are repeated or alternate
// (chunks and widths are multiples of 4 pixels). Pairs on either side take their four-byte groups whole
// where that saves a pass: a pair row's every other pair parted straight into the two components, and
// two rows' samples joined straight into the destination's pairs (which put() then leaves alone).
template <Rule R, class S, class D>
inline void gatherColumns(const S& s, const D& d, const Pieces& in, intptr_t dcy, size_t cx0, size_t cn, Scratch& t,
                          uint8_t* o0, uint8_t* o1) {
  static_assert(!std::is_same_v<S, PackedSide<const uint8_t>> || R == Rule::EvenColumns, "a packed row's chroma is its own row's");
  uint8_t* const o[2] = {o0, o1};
  const uint8_t* c[2];
  if constexpr (R == Rule::RightDown && std::is_same_v<S, TwoPlaneSide<const uint8_t>>) {
    // Pairs 2k + r mod 2 of row r/2: bytes 2·(r mod 2) and the next of each four-byte group.
    const int i = 2 * int(dcy & 1), cb = int(s.crFirst);
    quadPartRun(rowAt(s.pc, s.cs, dcy >> 1) + 4 * cx0, i + cb, i + 1 - cb, o0, o1, cn);
  } else if constexpr (R == Rule::LowerRight && std::is_same_v<D, TwoPlaneSide<uint8_t>>) {
    // Straight into the destination's pairs: each four-byte group a pair of row 2r then one of row 2r + 1.
    const uint8_t* e[2];
    chromaRows(s, in, 2 * dcy, cx0 / 2, cn / 2, t.c0, t.c1, c);
    chromaRows(s, in, 2 * dcy + 1, cx0 / 2, cn / 2, t.c0 + kChunk / 4, t.c1 + kChunk / 4, e);
    const int a = int(d.crFirst);
    quadJoinRun(c[a], c[1 - a], e[a], e[1 - a], rowAt(d.pc, d.cs, dcy) + 2 * cx0, cn / 2);
  } else if constexpr (R == Rule::EvenColumns || R == Rule::RightDown) {  // (r, 2k) or (r/2, 2k + r mod 2)
    const intptr_t row = R == Rule::EvenColumns ? dcy : dcy >> 1;
    const int odd = R == Rule::EvenColumns ? 0 : int(dcy & 1);
    chromaRows(s, in, row, 2 * cx0, 2 * cn, t.c0, t.c1, c);
    for (int i = 0; i < 2; ++i) pickRun(c[i], odd, o[i], cn);
  } else if constexpr (R == Rule::RepeatCols) {  // (r, k/2)
    chromaRows(s, in, dcy, cx0 / 2, cn / 2, t.c0, t.c1, c);
    for (int i = 0; i < 2; ++i) zipRun(c[i], c[i], o[i], cn / 2);
  } else if constexpr (R == Rule::LowerRight) {  // (2r + k mod 2, k/2): rows 2r and 2r + 1 alternately
    // A pair row's two rows part into separate halves of the scratch (cn / 2 <= kChunk / 4 samples each).
    const uint8_t* e[2];
    chromaRows(s, in, 2 * dcy, cx0 / 2, cn / 2, t.c0, t.c1, c);
    chromaRows(s, in, 2 * dcy + 1, cx0 / 2, cn / 2, t.c0 + kChunk / 4, t.c1 + kChunk / 4, e);
    for (int i = 0; i < 2; ++i) zipRun(c[i], e[i], o[i], cn / 2);
  }
}

// Packed 4:2:2 rows to a luma plane and 4:1:1 pairs (keep the even columns), each row straight between
// its rows: the luma bytes picked; each 8·sizeof(V) packed bytes parted into their four byte lanes, the
// chroma lanes' even samples picked and zipped into a register of pairs each. The last whole register
// again ends at the row's end; a row shorter than a register goes a pair at a time. w is a multiple of 4.
inline void packedTo411Pairs(const PackedSide<const uint8_t>& s, const TwoPlaneSide<uint8_t>& d, size_t w, intptr_t h) {
  using V = simd::VU8;
  constexpr size_t kN = sizeof(V);
  const int ia = d.crFirst ? s.o.c2 : s.o.c1, ib = d.crFirst ? s.o.c1 : s.o.c2;
  const size_t n = w / 4;  // pairs a row
  for (intptr_t r = 0; r < h; ++r) {
    const uint8_t* __restrict p = rowAt(s.p, s.step, r);
    uint8_t* __restrict q = rowAt(d.pc, d.cs, r);
    pickRun(p, s.o.y0, rowAt(d.py, d.ys, r), w);
    if (n < kN) {
      for (size_t k = 0; k < n; ++k) q[2 * k] = p[8 * k + ia], q[2 * k + 1] = p[8 * k + ib];
      continue;
    }
    const auto pairs = [&](size_t k) {  // pairs k .. k + kN - 1: groups 2k .. 2k + 2kN - 1
      V c[4], e[4], a[2], b[2];
      simd::splitBytes4(p + 8 * k, c);
      simd::splitBytes4(p + 8 * k + 4 * kN, e);
      simd::splitBytes2(c[ia], e[ia], a);
      simd::splitBytes2(c[ib], e[ib], b);
      simd::zipBytes(q + 2 * k, a[0], b[0]);
    };
    size_t k = 0;
    for (; k + kN <= n; k += kN) pairs(k);
    if (k < n) pairs(n - kN);
  }
}

// Destination luma rows 0..h-1 (w bytes) and chroma rows 0..cRows-1 of cCols samples by the rule: each luma
// row r with the chroma row that belongs to it (r, or r/2 for every even r where the destination has half
// as many chroma rows). The column-keeping rules take the source's chroma row as it is; the others gather
// the chroma of a chunk by the rule first. `stream`: planes joined into packed rows bypass the cache.
template <Rule R, class S, class D>
void moveImage(const S& s, const D& d, size_t w, intptr_t h, intptr_t cRows, size_t cCols, bool stream = false) {
  constexpr bool kKeepsColumns = R == Rule::Same || R == Rule::EvenRows || R == Rule::RepeatRows;
  if (w == 0 || cCols == 0) return;
  if constexpr (kKeepsColumns && std::is_same_v<S, PackedSide<const uint8_t>> && std::is_same_v<D, TwoPlaneSide<uint8_t>>) {
    if (w == 2 * cCols && pairsInOrder(s, d)) return partPackedRows(s, d, w, h, cRows);
  }
  if constexpr ((R == Rule::Same || R == Rule::RepeatRows) && std::is_same_v<S, PlanesSide<const uint8_t>> &&
                std::is_same_v<D, PackedSide<uint8_t>>) {
    if (w == 2 * cCols) return joinRows(s, d, w, h, R == Rule::RepeatRows, stream);
  }
  if constexpr ((R == Rule::Same || R == Rule::EvenRows) && std::is_same_v<S, PackedSide<const uint8_t>> &&
                std::is_same_v<D, PlanesSide<uint8_t>>) {
    if (w == 2 * cCols) return partRows(s, d, w, h, R == Rule::EvenRows);
  }
  constexpr bool kPlanesToPairs = std::is_same_v<S, PlanesSide<const uint8_t>> && std::is_same_v<D, TwoPlaneSide<uint8_t>>;
  constexpr bool kPairsToPlanes = std::is_same_v<S, TwoPlaneSide<const uint8_t>> && std::is_same_v<D, PlanesSide<uint8_t>>;
  if constexpr (R == Rule::Same && (kPlanesToPairs || kPairsToPlanes)) return movePlanes(s, d, w, h, cRows, cCols);
  if constexpr (R == Rule::EvenRows && kPlanesToPairs) return movePlanes(s, d, w, h, cRows, cCols, true);
  if constexpr (R == Rule::EvenColumns && std::is_same_v<S, PackedSide<const uint8_t>> && std::is_same_v<D, TwoPlaneSide<uint8_t>>)
    return packedTo411Pairs(s, d, w, h);
  // Neither side packed: the luma rows are copied whole first, and the chunks below move chroma alone.
  constexpr bool kLumaPlanes = !std::is_same_v<S, PackedSide<const uint8_t>> && !std::is_same_v<D, PackedSide<uint8_t>>;
  if constexpr (kLumaPlanes) copyRows(s.lumaRow(0), lumaStep(s), lumaTarget(d, 0), lumaStep(d), w, h);
  if constexpr (R == Rule::LowerRight && kPlanesToPairs) {
    // Planes' chroma rows are addressed in place, so each pair row is joined whole from its two source
    // rows, no chunks: 15-25 % faster than the chunked rows (SSE4.2 build, 640 x 480 and 1080p).
    Scratch unused;
    for (intptr_t r = 0; r < cRows; ++r) gatherColumns<R>(s, d, Pieces{}, r, 0, cCols, unused, nullptr, nullptr);
    return;
  }
  const size_t div = w / cCols;  // destination luma pixels per chroma sample: 2 or 4
  const bool half = cRows < h;
  // Moving the lower sample right into pairs writes the pairs itself (gatherColumns).
  constexpr bool kPairsInPlace = R == Rule::LowerRight && std::is_same_v<D, TwoPlaneSide<uint8_t>>;
  Scratch t;
  uint8_t g0[kChunk], g1[kChunk];  // chroma of a chunk, cCols/w of its pixels (sized for any ratio)
  for (intptr_t r = 0; r < h; ++r) {
    const bool chroma = !half || (r & 1) == 0;
    const intptr_t dcy = half ? r >> 1 : r;
    const intptr_t scy = R == Rule::EvenRows ? r : R == Rule::RepeatRows ? r >> 1 : dcy;
    if (kLumaPlanes && !chroma) continue;
    for (size_t x0 = 0; x0 < w; x0 += kChunk) {
      const size_t n = w - x0 < kChunk ? w - x0 : kChunk, cn = n / div, cx0 = x0 / div;
      uint8_t* ly = lumaTarget(d, r);
      ly = ly ? ly + x0 : t.y;
      // Chroma in place: into chroma planes, on the rows that have chroma. A packed source splits all its
      // bytes, so its chroma goes in place only where the rule keeps the row whole.
      constexpr bool kPlanes = std::is_same_v<D, PlanesSide<uint8_t>>;
      uint8_t* o0 = g0;
      uint8_t* o1 = g1;
      if constexpr (kPlanes) {
        if (chroma) o0 = chromaTarget(d, 0, dcy) + cx0, o1 = chromaTarget(d, 1, dcy) + cx0;
      }
      const bool inPlace = kKeepsColumns && kPlanes && chroma;
      Pieces in = take(s, r, scy, x0, n, cn, cx0, chroma && kKeepsColumns, ly, inPlace ? o0 : t.c0, inPlace ? o1 : t.c1);
      if constexpr (kLumaPlanes) in.y = ly;  // copied already
      if constexpr (!kKeepsColumns) {
        if (chroma) {
          gatherColumns<R>(s, d, in, dcy, cx0, cn, t, o0, o1);
          in.c[0] = o0, in.c[1] = o1;
        }
      }
      put(d, r, dcy, x0, n, cn, cx0, chroma && !kPairsInPlace, in);
    }
  }
}

}  // namespace lumachroma
}  // namespace color
WYQ_NS_END

#endif
