// The repacking layer: the byte-row copy with its cache-bypassing path, the sides of a repacking (packed
// 4:2:2 rows, three planes, two-plane pairs) seen as luma rows and chroma samples, and one byte mover over
// any source and destination side and any sample rule. Every destination byte of a mover is one source
// byte: no arithmetic, so every path and block size writes the same bytes.
#ifndef WYQ_COLOR_LUMACHROMA_REPACK_H
#define WYQ_COLOR_LUMACHROMA_REPACK_H

#include <stddef.h>
#include <stdint.h>

#include "color/lumachroma/lumachroma.h"

WYQ_NS_BEGIN
namespace color {
namespace lumachroma {

// `len` bytes from src to dst (no overlap). With `streaming`, the 64-byte blocks of a long run go out with
// cache-bypassing stores, fenced before return, unless dst lies 16..320 bytes after src modulo 64 KiB
// (where the bypassing stores would evict the lines the following loads need).
void rowCopy(const uint8_t* src, uint8_t* dst, size_t len, bool streaming);

// The thresholds above which whole-image luma copies ask for the streaming path (w·h in luma bytes).
constexpr int64_t kStreamLuma = 348602;
constexpr int64_t kStreamLumaLarge = 524288;

// ---- sides -----------------------------------------------------------------------------------------------
// A side gives luma row y as bytes (or, packed, byte x of it), and chroma sample k of chroma row r of
// component c (0 Cb, 1 Cr). Chroma rows are addressed at each plane's own step.

template <class T>
struct PackedSide {  // 4:2:2 rows of four-byte groups in order O
  T* p;
  intptr_t step;
  C2Order o;
  static constexpr bool kPlanarLuma = false;
  T& y(intptr_t row, size_t x) const { return rowAt(p, step, row)[4 * (x >> 1) + ((x & 1) ? o.y1 : o.y0)]; }
  T& c(int comp, intptr_t row, size_t k) const { return rowAt(p, step, row)[4 * k + (comp ? o.c2 : o.c1)]; }
  T* lumaRow(intptr_t) const { return nullptr; }
};
template <class T>
struct PlanesSide {  // Y, Cb, Cr planes (exchanged by the entry for a Y, Cr, Cb name)
  T* p[3];
  intptr_t step[3];
  static constexpr bool kPlanarLuma = true;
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
  static constexpr bool kPlanarLuma = true;
  T& y(intptr_t row, size_t x) const { return rowAt(py, ys, row)[x]; }
  T& c(int comp, intptr_t row, size_t k) const { return rowAt(pc, cs, row)[2 * k + (comp ^ int(crFirst))]; }
  T* lumaRow(intptr_t row) const { return rowAt(py, ys, row); }
};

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

// Luma rows 0..h-1 (w bytes) and destination chroma rows 0..cRows-1 of cCols samples by the rule.
// `stream`: luma rows between planes take the row copy's streaming path; `chromaFirst` orders the chroma
// before the luma (the bytes do not depend on it).
template <Rule R, class S, class D>
void moveImage(const S& s, const D& d, size_t w, intptr_t h, intptr_t cRows, size_t cCols, bool stream = false,
               bool chromaFirst = false) {
  auto luma = [&] {
    for (intptr_t y = 0; y < h; ++y) {
      if constexpr (S::kPlanarLuma && D::kPlanarLuma) {
        rowCopy(s.lumaRow(y), d.lumaRow(y), w, stream);
      } else {
        for (size_t x = 0; x < w; ++x) d.y(y, x) = s.y(y, x);
      }
    }
  };
  auto chroma = [&] {
    for (intptr_t r = 0; r < cRows; ++r)
      for (int comp = 0; comp < 2; ++comp) {
        for (size_t k = 0; k < cCols; ++k) {
          intptr_t sr = r;
          size_t sk = k;
          switch (R) {
            case Rule::Same: break;
            case Rule::EvenRows: sr = 2 * r; break;
            case Rule::EvenColumns: sk = 2 * k; break;
            case Rule::RepeatRows: sr = r >> 1; break;
            case Rule::RepeatCols: sk = k >> 1; break;
            case Rule::RightDown: sr = r >> 1, sk = 2 * k + size_t(r & 1); break;
            case Rule::LowerRight: sr = 2 * r + intptr_t(k & 1), sk = k >> 1; break;
          }
          d.c(comp, r, k) = s.c(comp, sr, sk);
        }
      }
  };
  if (chromaFirst) {
    chroma();
    luma();
  } else {
    luma();
    chroma();
  }
}

}  // namespace lumachroma
}  // namespace color
WYQ_NS_END

#endif
