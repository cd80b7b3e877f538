// The grey and floating-point composites of both generations, one template per operation; a row type R
// names the element type, channels, ElemType code, the four passes and the subtraction of one of the eight
// type and layout combinations (WYQ_ADV_ROW below).
#ifndef WYQ_VISION_MORPH_ADVANCED_OPS_H
#define WYQ_VISION_MORPH_ADVANCED_OPS_H

#include <type_traits>

#include "simd/simd.h"
#include "vision/morph/advanced.h"
#include "vision/morph/driver.h"

WYQ_DECLARE_ENTRY(wyqiSub_16u_C1RSfs)
WYQ_DECLARE_ENTRY(wyqiSub_16s_C1RSfs)
WYQ_DECLARE_ENTRY(wyqiSub_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiSub_32f_C3R)
WYQ_DECLARE_ENTRY(wyqiSub_32f_C4R)
WYQ_DECLARE_ENTRY(wyqiSub_16u_C1RSfs_L)
WYQ_DECLARE_ENTRY(wyqiSub_16s_C1RSfs_L)
WYQ_DECLARE_ENTRY(wyqiSub_32f_C1R_L)
WYQ_DECLARE_ENTRY(wyqiSub_32f_C3R_L)
WYQ_DECLARE_ENTRY(wyqiSub_32f_C4R_L)

WYQ_NS_BEGIN
namespace morph {

template <class T>
using PassL = StatusCode (*)(const T*, intptr_t, T*, intptr_t, Size2D_L, BorderWord, const T*, const MorphSpecL*,
                             Wyq8u*);

// d = a - b over w x h pixels of ch channels (b the subtrahend: the image functions take it first).
inline StatusCode subtract(const uint8_t* a, intptr_t as, const uint8_t* b, intptr_t bs, uint8_t* d, intptr_t ds,
                           int64_t w, int64_t h, int32_t ch, bool) {
  diff8u(a, as, b, bs, d, ds, w * ch, h);
  return StatusOk;
}
inline StatusCode subtract(const uint16_t* a, intptr_t as, const uint16_t* b, intptr_t bs, uint16_t* d, intptr_t ds,
                           int64_t w, int64_t h, int32_t, bool genL) {
  if (genL)
    return WYQ_FN(wyqiSub_16u_C1RSfs_L)(b, bs, a, as, d, ds, Size2D_L{static_cast<intptr_t>(w), static_cast<intptr_t>(h)}, 0);
  return WYQ_FN(wyqiSub_16u_C1RSfs)(b, static_cast<int32_t>(bs), a, static_cast<int32_t>(as), d, static_cast<int32_t>(ds),
                                    Size2D{static_cast<int32_t>(w), static_cast<int32_t>(h)}, 0);
}
inline StatusCode subtract(const int16_t* a, intptr_t as, const int16_t* b, intptr_t bs, int16_t* d, intptr_t ds,
                           int64_t w, int64_t h, int32_t, bool genL) {
  if (genL)
    return WYQ_FN(wyqiSub_16s_C1RSfs_L)(b, bs, a, as, d, ds, Size2D_L{static_cast<intptr_t>(w), static_cast<intptr_t>(h)}, 0);
  return WYQ_FN(wyqiSub_16s_C1RSfs)(b, static_cast<int32_t>(bs), a, static_cast<int32_t>(as), d, static_cast<int32_t>(ds),
                                    Size2D{static_cast<int32_t>(w), static_cast<int32_t>(h)}, 0);
}
inline StatusCode subtract(const float* a, intptr_t as, const float* b, intptr_t bs, float* d, intptr_t ds, int64_t w,
                           int64_t h, int32_t ch, bool genL) {
  if (genL) {
    const Size2D_L r{static_cast<intptr_t>(w), static_cast<intptr_t>(h)};
    if (ch == 1) return WYQ_FN(wyqiSub_32f_C1R_L)(b, bs, a, as, d, ds, r);
    if (ch == 3) return WYQ_FN(wyqiSub_32f_C3R_L)(b, bs, a, as, d, ds, r);
    return WYQ_FN(wyqiSub_32f_C4R_L)(b, bs, a, as, d, ds, r);
  }
  const Size2D r{static_cast<int32_t>(w), static_cast<int32_t>(h)};
  const int32_t s1 = static_cast<int32_t>(bs), s2 = static_cast<int32_t>(as), s3 = static_cast<int32_t>(ds);
  if (ch == 1) return WYQ_FN(wyqiSub_32f_C1R)(b, s1, a, s2, d, s3, r);
  if (ch == 3) return WYQ_FN(wyqiSub_32f_C3R)(b, s1, a, s2, d, s3, r);
  return WYQ_FN(wyqiSub_32f_C4R)(b, s1, a, s2, d, s3, r);
}
inline StatusCode clampIf(uint8_t*, intptr_t, int64_t, int64_t) { return StatusOk; }
inline StatusCode clampIf(uint16_t*, intptr_t, int64_t, int64_t) { return StatusOk; }
inline StatusCode clampIf(int16_t* d, intptr_t ds, int64_t n, int64_t h) { return clampNegative(d, ds, n, h); }
inline StatusCode clampIf(float* d, intptr_t ds, int64_t n, int64_t h) { return clampNegative(d, ds, n, h); }

// d = a - b, then (clamp) d > 0 ? d : 0, over w x h pixels of ch values: the subtraction and the clamp
// entries' two passes as one, each value's difference and test as those entries compute them (the
// difference of a's lane minus b's, a NaN or -0 clamped to +0). d may be a or b: every value is read before
// its own store and no vector reads a value another has stored (the tail is value by value).
inline void hatDifference(const float* a, intptr_t as, const float* b, intptr_t bs, float* d, intptr_t ds,
                          int64_t w, int64_t h, int32_t ch, bool clamp) {
  using V = simd::VF;
  constexpr int64_t kN = static_cast<int64_t>(sizeof(V) / sizeof(float));
  const int64_t n = w * ch;
  const V zero = simd::splat<V>(0.0f);
  auto row = [&](auto kClamp) {
    constexpr bool kC = decltype(kClamp)::value;
    auto one = [&](V x) { return kC ? simd::maxOf(x, zero) : x; };
    for (int64_t y = 0; y < h; ++y) {
      const float* ra = reinterpret_cast<const float*>(reinterpret_cast<const uint8_t*>(a) + y * as);
      const float* rb = reinterpret_cast<const float*>(reinterpret_cast<const uint8_t*>(b) + y * bs);
      float* rd = reinterpret_cast<float*>(reinterpret_cast<uint8_t*>(d) + y * ds);
      int64_t i = 0;
      for (; i + 4 * kN <= n; i += 4 * kN) {
        const V r0 = simd::load<V>(ra + i) - simd::load<V>(rb + i);
        const V r1 = simd::load<V>(ra + i + kN) - simd::load<V>(rb + i + kN);
        const V r2 = simd::load<V>(ra + i + 2 * kN) - simd::load<V>(rb + i + 2 * kN);
        const V r3 = simd::load<V>(ra + i + 3 * kN) - simd::load<V>(rb + i + 3 * kN);
        simd::store(rd + i, one(r0));
        simd::store(rd + i + kN, one(r1));
        simd::store(rd + i + 2 * kN, one(r2));
        simd::store(rd + i + 3 * kN, one(r3));
      }
      for (; i + kN <= n; i += kN) simd::store(rd + i, one(simd::load<V>(ra + i) - simd::load<V>(rb + i)));
      for (; i < n; ++i) {
        const float r = ra[i] - rb[i];
        rd[i] = kC ? (r > 0.0f ? r : 0.0f) : r;
      }
    }
  };
  if (clamp) row(std::true_type{});
  else row(std::false_type{});
}

inline bool isBorderKind(uint32_t k) {
  return k == BorderRepl || k == BorderMirr || k == BorderExtreme || k == BorderConst;
}

// Border opening (kClose false) and closing. refuseInPlace: the top-hat and black-hat, which read the
// source again after the passes, refuse dst == src once the checks have passed.
template <class R, bool kClose>
StatusCode openCloseBorder(const typename R::T* src, int32_t ss, typename R::T* dst, int32_t ds, Size2D roi,
                           uint32_t word, const typename R::T* value, const uint8_t* spec, uint8_t* buf,
                           bool refuseInPlace) {
  using T = typename R::T;
  constexpr int64_t E = sizeof(T);
  if (!src || !dst || !spec || !buf) return ErrNullPointer;
  if (R::ch > 1 && (word & 0xF) == BorderConst && !value) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  const int64_t rowBytes = static_cast<int64_t>(roi.width) * R::ch * E;
  if (ss < rowBytes || ds < rowBytes) return ErrStep;
  if (E > 1 && ((ss | ds) & (E - 1))) return ErrStepAlign;
  if (word > 0xFFF) return ErrBorder;
  // The second pass reads an image with nothing around it: the kind on all four sides, or the neutral
  // extreme when the word only names in-memory sides.
  uint32_t second = word & 0xF;
  if (!isBorderKind(second)) {
    if ((word & 0xF0) != 0xF0) return ErrBorder;
    second = BorderExtreme;
  }
  if (refuseInPlace && static_cast<const void*>(src) == static_cast<const void*>(dst)) return ErrInPlace;
  const AdvHeader hd = readHeader<AdvHeader>(spec);
  const MorphHeader first = readHeader<MorphHeader>(hd.firstSpec);
  const int64_t B = greyBufferBytes(roi.width, roi.height, first.maskWidth, first.maskHeight, R::code, R::ch);
  T* inter = reinterpret_cast<T*>(buf + 2 * B);
  const int32_t is = static_cast<int32_t>(align32(rowBytes));
  StatusCode st = kClose ? R::dilateB(src, ss, inter, is, roi, word, value, hd.firstSpec, buf)
                         : R::erodeB(src, ss, inter, is, roi, word, value, hd.firstSpec, buf);
  if (st != StatusOk) return st;
  return kClose ? R::erodeB(inter, is, dst, ds, roi, second, value, hd.reflectedSpec, buf)
                : R::dilateB(inter, is, dst, ds, roi, second, value, hd.reflectedSpec, buf);
}

// The second pass of a mask whose rows each hold one run of members, the runs longer than one pixel all
// of one length len (the ellipses and crosses of small sides): over a band whose rows are all in memory,
// each window row's run is the extreme of len neighbours, made once per band row into a ring of mh rows
// (a run of one pixel is the band row itself), and each destination row folds its window rows' runs.
// Integers only, whose extreme does not depend on the order of the members. origin: band row y0 - T of
// the first destination row, column 0 of the bordered rows (G = w + mw - 1 pixels); x0[j] the first member
// of mask row j (-1: none), one[j] whether that run is one pixel; ring mh rows of ringLen values.
template <class T, bool kMax>
void runRows(const T* origin, intptr_t step, T* dst, intptr_t ds, int32_t w, int32_t rows, int32_t mw, int32_t mh,
             const int32_t* x0, const bool* one, int32_t len, T* ring, int32_t ringLen, int32_t ch) {
  static_assert(!std::is_same_v<T, float>, "integer images");
  constexpr int32_t kRows = 16;
  const int32_t n = w * ch, nRun = (w + mw - len) * ch;
  auto bandRow = [&](int32_t k) { return byteAdd(origin, static_cast<intptr_t>(k) * step); };
  auto slot = [&](int32_t k) { return ring + static_cast<intptr_t>(k % mh) * ringLen; };
  if (len > 1)
    for (int32_t k = 0; k < mh - 1; ++k) rowPass<T, kMax>(bandRow(k), slot(k), nRun, len, ch, false);
  for (int32_t y = 0; y < rows; ++y, dst = byteAdd(dst, ds)) {
    if (len > 1) rowPass<T, kMax>(bandRow(y + mh - 1), slot(y + mh - 1), nRun, len, ch, false);
    const T* p[kRows];
    int32_t m = 0;
    for (int32_t j = 0; j < mh; ++j)
      if (x0[j] >= 0) p[m++] = (one[j] ? bandRow(y + j) : slot(y + j)) + static_cast<intptr_t>(x0[j]) * ch;
    foldRows<T, kMax>(p, m, dst, n);
  }
}

// Integer openings and closings of the plain kinds (the word the kind alone) in horizontal strips of
// destination rows, each strip's intermediate rows kept in a band while they are in cache instead of a
// whole intermediate image.
//
// The band holds the second pass's window rows of a strip, intermediate rows y0 - T .. y1 + U - 1, each
// G = W + mw - 1 pixels wide with pixel 0 at column (mw - 1) / 2, and room for one row more. The first
// pass puts its rows straight into it: a full rectangle as the separable path makes the whole image (each
// extended row once, the rows leaving as they are folded), any other mask a pass over the rows not yet
// made, which reads the source rows beyond an inner side as in-memory rows (the very rows a pass over the
// whole region reads there; each output is the extreme of its own window). The band then gets what the
// second pass synthesises around a whole intermediate image: the kind on the left and right of every row
// and, at the region's top and bottom, the rows beyond it (replicated or mirrored rows, constant rows of
// the value or of the second pass's extreme, corners included); the second pass's worker reads it as
// in-memory pixels, which are the pixels it would synthesise, and finish(y0, rows) takes the strip's
// destination rows while they are in cache. The band's last rows begin the next one.
//
// Both passes' work: the first pass's at the buffer's start (its size B, the single-pass query's, is at
// most half the passes' area), the second worker's ring behind B. Only for masks of the same sides with
// more than one member, where the band fits the bytes the intermediate image takes
// ((H - 1) round32(W P) + W P), the images are apart (an in-place call keeps the two whole passes, which
// read all of the source first) and the steps are ones the passes take; returns false having written
// nothing otherwise, else true with the first failing status (none arises for arguments the checks before
// have passed) or finish's last in *st.
constexpr int64_t kStripBandBytes = 64 * 1024, kStripMinRows = 16, kStripMaxRows = 128;

template <class T, bool kClose, class Finish>
bool stripedPair(const T* src, intptr_t ss, T* dst, intptr_t ds, int64_t W, int64_t H, uint32_t K, const T* value,
                 const MorphSpecL* s1, const MorphSpecL* s2, uint8_t* buf, int64_t imageOffset, int64_t bandBytes,
                 PassL<T> firstPass, int32_t ch, Finish&& finish, StatusCode* st) {
  static_assert(!std::is_same_v<T, float>, "integer images");
  constexpr bool kMax1 = kClose, kMax2 = !kClose;
  const int64_t P = ch * static_cast<int64_t>(sizeof(T)), rowBytes = W * P;
  if (ss >= INT32_MAX || ds >= INT32_MAX) return false;
  const uintptr_t a0 = reinterpret_cast<uintptr_t>(src), b0 = reinterpret_cast<uintptr_t>(dst);
  if (!(a0 + static_cast<uintptr_t>((H - 1) * ss + rowBytes) <= b0 ||
        b0 + static_cast<uintptr_t>((H - 1) * ds + rowBytes) <= a0))
    return false;
  const MorphHeader g1 = greyOfL(reinterpret_cast<const uint8_t*>(s1)), g2 = greyOfL(reinterpret_cast<const uint8_t*>(s2));
  const int32_t mw = g2.maskWidth, mh = g2.maskHeight;
  if (g1.maskWidth != mw || g1.maskHeight != mh || mw * mh < 2) return false;
  if (((g1.maskFeatures | g2.maskFeatures) & MaskAllClear) != 0) return false;
  const int32_t L = (mw - 1) / 2, R = mw - L - 1, T0 = (mh - 1) / 2, U = mh - T0 - 1;
  // Band rows of round32(G P) bytes placed so that each row's pixel 0 (the first pass's outputs, column L)
  // starts a 32-byte line: its stores never split a line.
  const int64_t G = W + mw - 1, gStep = align32(G * P);
  if (gStep >= INT32_MAX) return false;  // a band row step the passes take
  // Strips of S rows, the last one up to 2 S - 1 (never a short strip at the bottom): about
  // kStripBandBytes of band, at least kStripMinRows and two masks' rows, at most kStripMaxRows (the second
  // pass remakes mh - 1 window rows a strip).
  int64_t S = kStripBandBytes / gStep;
  if (S > kStripMaxRows) S = kStripMaxRows;
  if (S < 2 * mh) S = 2 * mh;
  if (S < kStripMinRows) S = kStripMinRows;
  const int64_t most = (H < 2 * S ? H : 2 * S - 1) + mh;
  if (most * gStep + 32 > bandBytes) return false;
  if (mh * align32(rowBytes) + 31 > imageOffset / 2) return false;  // the second worker's ring behind B
  // Where the intermediate image would lie.
  uint8_t* const band = reinterpret_cast<uint8_t*>(
      ((reinterpret_cast<uintptr_t>(buf + imageOffset) + L * P + 31) & ~uintptr_t{31}) - static_cast<uintptr_t>(L * P));
  uint8_t* const work1 = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(buf) + 31) & ~uintptr_t{31});
  uint8_t* const work2 =
      reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(buf + imageOffset / 2) + 31) & ~uintptr_t{31});
  const uint8_t* const mask2 = (g2.maskFeatures & MaskAllSet) ? nullptr : g2.pMask;
  // A second mask whose rows each hold one run, those longer than a pixel of one length: by runRows, its
  // ring behind B where it fits.
  int32_t x0[16];
  bool one[16];
  int32_t len = 1;
  bool runs = mask2 && mh <= 16;
  for (int32_t j = 0; runs && j < mh; ++j) {
    const uint8_t* m = mask2 + static_cast<intptr_t>(j) * mw;
    int32_t f = 0;
    while (f < mw && !m[f]) ++f;
    int32_t l = f;
    while (l < mw && m[l]) ++l;
    for (int32_t k = l; k < mw; ++k) runs &= !m[k];
    x0[j] = f < mw ? f : -1;
    one[j] = l - f <= 1;
    if (l - f > 1) {
      if (len == 1) len = l - f;
      runs &= len == l - f;
    }
  }
  const int32_t ringLen = static_cast<int32_t>(align32((W + mw - len) * P) / static_cast<int64_t>(sizeof(T)));
  runs &= static_cast<int64_t>(mh) * ringLen * static_cast<int64_t>(sizeof(T)) + 31 <= imageOffset / 2;
  // The synthesised pixels: the value, or each pass's extreme for the extreme kind.
  T fill1[4] = {}, fill2[4] = {};
  for (int32_t c = 0; c < ch; ++c) {
    const T lo = std::numeric_limits<T>::lowest(), hi = std::numeric_limits<T>::max();
    fill1[c] = K == BorderConst ? value[c] : kMax1 ? lo : hi;
    fill2[c] = K == BorderConst ? value[c] : kMax2 ? lo : hi;
  }
  const bool constant = K == BorderConst || K == BorderExtreme;
  const int32_t w = static_cast<int32_t>(W), h = static_cast<int32_t>(H);
  int64_t top = -T0;  // the intermediate row in the band's first row
  auto rowAt = [&](int64_t r) { return reinterpret_cast<T*>(band + (r - top) * gStep); };
  auto stripEnd = [&](int64_t y0) { return H - y0 < 2 * S ? H : y0 + S; };
  auto wanted = [&](int64_t y0) {
    const int64_t e = stripEnd(y0) + U;
    return e < H ? e : H;
  };
  int64_t made = 0, y0 = 0;  // intermediate rows [0, made) made (the band holds [top, made)); strips below y0 done
  *st = StatusOk;
  // Rows [made, upTo) are in the band: border them, then run every strip whose window rows are all there.
  auto advance = [&](int64_t upTo) {
    for (int64_t r = made; r < upTo; ++r) {
      T* in = rowAt(r) + static_cast<intptr_t>(L) * ch;
      for (int32_t x = -L; x < 0; ++x)
        copyPixel(in + static_cast<intptr_t>(x) * ch, constant ? fill2 : in + static_cast<intptr_t>(mapIndex(x, w, K)) * ch, ch);
      for (int32_t x = w; x < w + R; ++x)
        copyPixel(in + static_cast<intptr_t>(x) * ch, constant ? fill2 : in + static_cast<intptr_t>(mapIndex(x, w, K)) * ch, ch);
    }
    made = upTo;
    while (y0 < H && made >= wanted(y0) && *st == StatusOk) {
      const int64_t y1 = stripEnd(y0);
      // The rows beyond the region's top and bottom that this strip's windows reach.
      auto beyond = [&](int64_t r) {
        T* row = rowAt(r);
        if (constant) {
          for (int64_t x = 0; x < G; ++x) copyPixel(row + x * ch, fill2, ch);
        } else {
          memcpy(row, rowAt(mapIndex(static_cast<int32_t>(r), h, K)), static_cast<size_t>(gStep));
        }
      };
      for (int64_t r = y0 - T0; r < 0; ++r) beyond(r);
      for (int64_t r = H; r < y1 + U; ++r) beyond(r);
      T* d = reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(dst) + y0 * ds);
      if (runs)
        runRows<T, kMax2>(rowAt(y0 - T0), static_cast<intptr_t>(gStep), d, ds, w, static_cast<int32_t>(y1 - y0), mw, mh,
                          x0, one, len, reinterpret_cast<T*>(work2), ringLen, ch);
      else
        worker<T, kMax2>(rowAt(y0) + static_cast<intptr_t>(L) * ch, static_cast<intptr_t>(gStep), d, ds, w,
                         static_cast<int32_t>(y1 - y0), mw, mh, mask2, work2, ch);
      *st = finish(y0, y1 - y0);
      y0 = y1;
      if (y0 < H) {
        memmove(band, band + (y0 - T0 - top) * gStep, static_cast<size_t>((made - (y0 - T0)) * gStep));
        top = y0 - T0;
      }
    }
  };
  if (g1.maskFeatures & MaskAllSet) {
    // The first pass's border as its entry and driver make it for the whole region.
    const uint32_t K1 = K == BorderExtreme ? static_cast<uint32_t>(BorderConst) : K;
    T* area = reinterpret_cast<T*>(work1 + workerBytes(w, mw, mh, sizeof(T), ch));
    ExtendedRows<T> rows(src, ss, w, h, mw, mh, readableSides(K1, mw, mh), K1, fill1, area, ch);
    const bool check = mh >= kPairedRowsFrom;
    separableRows<T, kMax1>(
        [&](T* out) {
          return rows.next([&](const T* in, intptr_t at, int32_t count) {
            return rowPass<T, kMax1>(in, out + at, count, mw, ch, check);
          });
        },
        [&](int32_t y) { return rowAt(y) + static_cast<intptr_t>(L) * ch; }, [&](int32_t k) { advance(k); }, w, h, mh,
        work1, ch);
    return true;
  }
  while (y0 < H) {
    const int64_t want = wanted(y0);
    if (made < want) {
      const uint32_t sides = (made > 0 ? 0x10u : 0u) | (want < H ? 0x20u : 0u);
      const T* s = reinterpret_cast<const T*>(reinterpret_cast<const uint8_t*>(src) + made * ss);
      *st = firstPass(s, ss, rowAt(made) + static_cast<intptr_t>(L) * ch, static_cast<intptr_t>(gStep),
                      Size2D_L{static_cast<intptr_t>(W), static_cast<intptr_t>(want - made)},
                      static_cast<BorderWord>(K | sides), value, s1, buf);
      if (*st != StatusOk) return true;
    }
    advance(want);
    if (*st != StatusOk) return true;
  }
  return true;
}

// 32f openings and closings of the plain kinds in horizontal strips, the images apart: per strip the first
// pass makes the intermediate rows the strip's second pass reads (y0 - T .. y1 + U - 1, within the region)
// into the intermediate image's first rows, the second pass makes destination rows y0 .. y1 - 1 from them
// while they are in cache and finish takes those rows; the intermediate never goes through memory as a
// whole image. Each pass reads the rows beyond a strip's inner sides as in-memory rows, the very rows a
// pass over the whole region reads there, and each output is its window's extremum whatever the block
// (see worker), so the values are those of the two whole passes. Strips of about kPairStripBytes of
// intermediate, at least kPairStripMinRows and twice the mask's rows (the last one up to twice that), so a
// strip's band rows never reach past the region's. A second pass that runs in place (see
// passRunsInPlace) keeps that path up to images of kPairInPlaceBytes: two whole images through the caches
// there ran faster than the strips, which make mh - 1 rows again each (32f 1080p C1 3 x 3 opening 1.41-1.44
// of the rival's speed in strips, 1.57-1.64 in place; C4, 33 MB an image, 1.01-1.02 against 0.99-1.00).
// Returns false having written nothing where the region is not taller than two strips or that path
// serves; else true with the first failing status in *st.
constexpr int64_t kPairStripBytes = 1024 * 1024, kPairStripMinRows = 16, kPairInPlaceBytes = 16 * 1024 * 1024;

template <class Finish>
bool stripedPasses32f(const float* src, intptr_t ss, float* dst, intptr_t ds, int64_t W, int64_t H, uint32_t K,
                      const float* value, const MorphSpecL* s1, const MorphSpecL* s2, uint8_t* buf, float* inter,
                      intptr_t is, PassL<float> firstPass, PassL<float> secondPass, Finish&& finish, StatusCode* st) {
  const int32_t mh = greyOfL(reinterpret_cast<const uint8_t*>(s2)).maskHeight;
  const int64_t T0 = (mh - 1) / 2, U = mh - 1 - T0;
  if (passInPlace32fAllowed(s2, K) && H * is <= kPairInPlaceBytes) return false;
  int64_t S = kPairStripBytes / is;
  if (S < kPairStripMinRows) S = kPairStripMinRows;
  if (S < 2 * static_cast<int64_t>(mh)) S = 2 * static_cast<int64_t>(mh);
  if (H < 2 * S) return false;
  auto at = [](auto* p, intptr_t step, int64_t y) { return byteAdd(p, static_cast<intptr_t>(y) * step); };
  auto sides = [&](int64_t a, int64_t b) { return static_cast<BorderWord>(K | (a > 0 ? 0x10u : 0u) | (b < H ? 0x20u : 0u)); };
  *st = StatusOk;
  for (int64_t y0 = 0; y0 < H && *st == StatusOk;) {
    const int64_t y1 = H - y0 < 2 * S ? H : y0 + S;
    const int64_t a = y0 > 0 ? y0 - T0 : 0, b = y1 < H ? y1 + U : H;
    *st = firstPass(at(src, ss, a), ss, inter, is, Size2D_L{static_cast<intptr_t>(W), static_cast<intptr_t>(b - a)},
                    sides(a, b), value, s1, buf);
    if (*st != StatusOk) break;
    *st = secondPass(at(inter, is, y0 - a), is, at(dst, ds, y0), ds,
                     Size2D_L{static_cast<intptr_t>(W), static_cast<intptr_t>(y1 - y0)}, sides(y0, y1), value, s2, buf);
    if (*st == StatusOk) *st = finish(y0, y1 - y0);
    y0 = y1;
  }
  return true;
}

// The _L two-pass driver of every grey and floating-point opening and closing; finish(y0, rows) runs on
// destination rows the pair has made (the top-hat's and black-hat's difference): on the whole region after
// the second pass, or strip by strip.
template <class T, class Finish>
StatusCode pairPassesL(const T* src, intptr_t ss, T* dst, intptr_t ds, Size2D_L roi, uint32_t word, const T* value,
                       const uint8_t* spec, uint8_t* buf, PassL<T> firstPass, PassL<T> secondPass, int32_t code,
                       int32_t ch, bool refuseInPlace, int32_t secondOp, Finish&& finish) {
  constexpr int64_t E = sizeof(T);
  if (!src || !dst || !spec || !buf) return ErrNullPointer;
  if ((word & 0xF) == BorderConst && !value) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  const int64_t P = ch * E;
  const int64_t W = static_cast<int64_t>(roi.width), H = static_cast<int64_t>(roi.height);
  // The row bytes of a width below 2^31 fit 64 bits; a wider one fails the overflow test below anyway.
  const int64_t rowBytes = (W < INT32_MAX ? W : INT32_MAX) * P;
  if (static_cast<int64_t>(ss) < rowBytes || static_cast<int64_t>(ds) < rowBytes) return ErrStep;
  if (E > 1 && ((ss | ds) & (E - 1))) return ErrStepAlign;
  uint32_t K, F, X;
  if (CV_BORDER_CHECK_PARSE_FLAGS_NEW(word, &K, &F, &X, BorderExtreme) != StatusOk) return ErrBorder;
  if (H >= INT32_MAX || W >= INT32_MAX) return ErrSizeOverflow;
  if (refuseInPlace && src == dst) return ErrInPlace;
  const PairHeader hd = readHeader<PairHeader>(spec);
  const BinaryHeader fb = binaryOfL(hd.firstSpec);
  T* inter = reinterpret_cast<T*>(buf + imageOffsetL(W, H, fb.maskWidth, fb.maskHeight, code, ch));
  const MorphSpecL* s1 = reinterpret_cast<const MorphSpecL*>(hd.firstSpec);
  const MorphSpecL* s2 = reinterpret_cast<const MorphSpecL*>(hd.secondPassSpec);
  if (F == 0 && X == 0) {
    const intptr_t is = static_cast<intptr_t>(align32(W * P));
    if constexpr (std::is_same_v<T, float>) {
      // With the images apart, the first pass into the destination and the second over it in place, where
      // that gives the same values: two images through the caches instead of three.
      const uintptr_t a = reinterpret_cast<uintptr_t>(src), b = reinterpret_cast<uintptr_t>(dst);
      const bool apart = a + static_cast<uintptr_t>((H - 1) * ss + rowBytes) <= b ||
                         b + static_cast<uintptr_t>((H - 1) * ds + rowBytes) <= a;
      StatusCode st = StatusOk;
      if (apart && stripedPasses32f(src, ss, dst, ds, W, H, K, value, s1, s2, buf, inter, is, firstPass, secondPass,
                                    finish, &st))
        return st;
      if (apart && passInPlace32fAllowed(s2, K)) {
        st = firstPass(src, ss, dst, ds, roi, K, value, s1, buf);
        if (st != StatusOk) return st;
        st = passInPlace32f(dst, ds, roi, K, value, s2, buf, ch, secondOp);
        return st != StatusOk ? st : finish(0, H);
      }
    } else {
      StatusCode st = StatusOk;
      const int64_t at = reinterpret_cast<uint8_t*>(inter) - buf, bandBytes = (H - 1) * static_cast<int64_t>(is) + rowBytes;
      if (secondOp == 0 ? stripedPair<T, false>(src, ss, dst, ds, W, H, K, value, s1, s2, buf, at, bandBytes, firstPass,
                                                ch, finish, &st)
                        : stripedPair<T, true>(src, ss, dst, ds, W, H, K, value, s1, s2, buf, at, bandBytes, firstPass,
                                               ch, finish, &st))
        return st;
    }
    StatusCode st = firstPass(src, ss, inter, is, roi, K, value, s1, buf);
    if (st != StatusOk) return st;
    st = secondPass(inter, is, dst, ds, roi, K, value, s2, buf);
    return st != StatusOk ? st : finish(0, H);
  }
  // Grow by the second pass's reach on the in-memory sides, so that it reads real first-pass results there.
  const MorphHeader g = greyOfL(hd.secondPassSpec);
  int64_t L = W, M = H, left = 0, top = 0;
  if (F & 0x40) left = g.anchorX, L += left;
  if (F & 0x80) L += g.maskWidth - g.anchorX - 1;
  if (F & 0x10) top = g.anchorY, M += top;
  if (F & 0x20) M += g.maskHeight - g.anchorY - 1;
  const intptr_t is = static_cast<intptr_t>(L * P);
  const T* from = reinterpret_cast<const T*>(reinterpret_cast<const uint8_t*>(src) - top * ss - left * P);
  StatusCode st = firstPass(from, ss, inter, is, Size2D_L{static_cast<intptr_t>(L), static_cast<intptr_t>(M)},
                            K | X | F, value, s1, buf);
  if (st != StatusOk) return st;
  const T* mid = reinterpret_cast<const T*>(reinterpret_cast<const uint8_t*>(inter) + top * is + left * P);
  st = secondPass(mid, is, dst, ds, roi, K | F, value, s2, buf);
  return st != StatusOk ? st : finish(0, H);
}

template <class T>
StatusCode ownMorphAdvFunc(const T* src, intptr_t ss, T* dst, intptr_t ds, Size2D_L roi, uint32_t word,
                           const T* value, const uint8_t* spec, uint8_t* buf, PassL<T> firstPass, PassL<T> secondPass,
                           int32_t code, int32_t ch, bool refuseInPlace, int32_t secondOp) {
  return pairPassesL<T>(src, ss, dst, ds, roi, word, value, spec, buf, firstPass, secondPass, code, ch, refuseInPlace,
                        secondOp, [](int64_t, int64_t) { return StatusOk; });
}

// Top-hat (kBlack false: source - opening) and black-hat (closing - source), Border generation.
template <class R, bool kBlack>
StatusCode hatBorder(const typename R::T* src, int32_t ss, typename R::T* dst, int32_t ds, Size2D roi, uint32_t word,
                     const typename R::T* value, const uint8_t* spec, uint8_t* buf) {
  StatusCode st = openCloseBorder<R, kBlack>(src, ss, dst, ds, roi, word, value, spec, buf, true);
  if (st != StatusOk) return st;
  if constexpr (std::is_same_v<typename R::T, float>) {
    if (kBlack) hatDifference(dst, ds, src, ss, dst, ds, roi.width, roi.height, R::ch, true);
    else hatDifference(src, ss, dst, ds, dst, ds, roi.width, roi.height, R::ch, true);
    return StatusOk;
  }
  // The integer differences of this generation keep their values (16s negatives included).
  return kBlack ? subtract(dst, ds, src, ss, dst, ds, roi.width, roi.height, R::ch, false)
                : subtract(src, ss, dst, ds, dst, ds, roi.width, roi.height, R::ch, false);
}

template <class R, bool kBlack>
StatusCode hatL(const typename R::T* src, intptr_t ss, typename R::T* dst, intptr_t ds, Size2D_L roi, uint32_t word,
                const typename R::T* value, const uint8_t* spec, uint8_t* buf) {
  using T = typename R::T;
  if (roi.height >= INT32_MAX || roi.width >= INT32_MAX) return ErrSizeOverflow;
  // The difference of destination rows y0 .. y0 + rows - 1 with the source's (checked by the pair first).
  auto finish = [&](int64_t y0, int64_t rows) -> StatusCode {
    const T* s = reinterpret_cast<const T*>(reinterpret_cast<const uint8_t*>(src) + y0 * ss);
    T* d = reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(dst) + y0 * ds);
    const bool keep = readHeader<PairHeader>(spec).keepNegative;
    if constexpr (std::is_same_v<T, float>) {
      if (kBlack) hatDifference(d, ds, s, ss, d, ds, roi.width, rows, R::ch, !keep);
      else hatDifference(s, ss, d, ds, d, ds, roi.width, rows, R::ch, !keep);
      return StatusOk;
    } else {
      // The subtraction entries' saturation and the 16s clamp in one pass over each row.
      const int64_t n = static_cast<int64_t>(roi.width) * R::ch;
      const bool clamp = std::is_same_v<T, int16_t> && !keep;
      for (int64_t y = 0; y < rows; ++y) {
        const T* sr = reinterpret_cast<const T*>(reinterpret_cast<const uint8_t*>(s) + y * ss);
        T* dr = reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(d) + y * ds);
        if (clamp) rowDifference<T, true>(kBlack ? dr : sr, kBlack ? sr : dr, dr, n);
        else rowDifference<T>(kBlack ? dr : sr, kBlack ? sr : dr, dr, n);
      }
      return StatusOk;
    }
  };
  return kBlack ? pairPassesL<T>(src, ss, dst, ds, roi, word, value, spec, buf, R::dilateL, R::erodeL, R::code, R::ch,
                                 true, 1, finish)
                : pairPassesL<T>(src, ss, dst, ds, roi, word, value, spec, buf, R::erodeL, R::dilateL, R::code, R::ch,
                                 true, 0, finish);
}

template <class R>
StatusCode gradientBorder(const typename R::T* src, int32_t ss, typename R::T* dst, int32_t ds, Size2D roi,
                          uint32_t word, const typename R::T* value, const uint8_t* spec, uint8_t* buf) {
  using T = typename R::T;
  constexpr int64_t E = sizeof(T);
  if (!src || !dst || !spec || !buf) return ErrNullPointer;
  if (R::ch > 1 && (word & 0xF) == BorderConst && !value) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  const int64_t rowBytes = static_cast<int64_t>(roi.width) * R::ch * E;
  if (ss < rowBytes || ds < rowBytes) return ErrStep;
  if (E > 1 && ((ss | ds) & (E - 1))) return ErrStepAlign;
  if (word > 0xFF) return ErrBorder;
  const uint32_t k = word & 0xF;
  if (word != 0xF0 && k != BorderRepl && k != BorderMirr && k != BorderConst) return ErrBorder;
  const AdvHeader hd = readHeader<AdvHeader>(spec);
  const MorphHeader first = readHeader<MorphHeader>(hd.firstSpec);
  const int64_t G = greyBufferBytes(roi.width, roi.height, first.maskWidth, first.maskHeight, R::code, R::ch);
  T* ero = reinterpret_cast<T*>(buf + 2 * G);
  const int32_t es = static_cast<int32_t>(align32(rowBytes));
  if constexpr (!std::is_same_v<T, float>) {
    // One pass where the two read the same windows (both take the first spec here), its scratch within
    // the rows the erosion would take; the in-place call keeps the passes' refusal.
    if (static_cast<const void*>(src) != static_cast<const void*>(dst) &&
        gradientMaxMin<T>(src, ss, dst, ds, roi.width, roi.height, word, value, buf, R::ch, hd.firstSpec, hd.firstSpec,
                          reinterpret_cast<uint8_t*>(ero), (roi.height - 1) * static_cast<int64_t>(es) + rowBytes))
      return StatusOk;
  }
  StatusCode st = R::dilateB(src, ss, dst, ds, roi, word, value, hd.firstSpec, buf);
  if (st != StatusOk) return st;
  st = R::erodeB(src, ss, ero, es, roi, word, value, hd.firstSpec, buf);
  if (st != StatusOk) return st;
  st = subtract(dst, ds, ero, es, dst, ds, roi.width, roi.height, R::ch, false);
  if (st != StatusOk || E != 4) return st;
  return clampIf(dst, ds, static_cast<int64_t>(roi.width) * R::ch, roi.height);
}

// Check orders of the _L gradients, per layout.
enum GradOrder { GradValueAlign, GradValue, GradAlign, GradParseFirst };

template <class R>
StatusCode gradientL(const typename R::T* src, intptr_t ss, typename R::T* dst, intptr_t ds, Size2D_L roi,
                     uint32_t word, const typename R::T* value, const uint8_t* spec, uint8_t* buf) {
  using T = typename R::T;
  constexpr int64_t E = sizeof(T);
  constexpr GradOrder order = R::gradOrder;
  if (roi.height >= INT32_MAX || roi.width >= INT32_MAX) return ErrSizeOverflow;
  if (!src || !dst || !spec || !buf) return ErrNullPointer;
  uint32_t K, F, X;
  if (order == GradParseFirst && CV_BORDER_CHECK_PARSE_FLAGS_NEW(word, &K, &F, &X, BorderExtreme)) return ErrBorder;
  if ((order == GradValueAlign || order == GradValue) && (word & 0xF) == BorderConst && !value) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  const int64_t W = static_cast<int64_t>(roi.width), H = static_cast<int64_t>(roi.height);
  const int64_t rowBytes = W * R::ch * E;
  if (static_cast<int64_t>(ss) < rowBytes || static_cast<int64_t>(ds) < rowBytes) return ErrStep;
  if (order != GradValue && E > 1 && ((ss | ds) & (E - 1))) return ErrStepAlign;
  if (order != GradParseFirst && CV_BORDER_CHECK_PARSE_FLAGS_NEW(word, &K, &F, &X, BorderExtreme)) return ErrBorder;
  const PairHeader hd = readHeader<PairHeader>(spec);
  const BinaryHeader fb = binaryOfL(hd.firstSpec);
  T* ero = reinterpret_cast<T*>(buf + imageOffsetL(W, H, fb.maskWidth, fb.maskHeight, R::code, R::ch));
  const intptr_t es = static_cast<intptr_t>(align32(rowBytes));
  const uint32_t w8 = word & 0xFF;
  const MorphSpecL* dilateSpec = reinterpret_cast<const MorphSpecL*>(hd.firstSpec);
  const MorphSpecL* erodeSpec = reinterpret_cast<const MorphSpecL*>(hd.secondPassSpec);
  // 32f runs in horizontal strips: the dilation of a strip into the destination, its erosion into the
  // intermediate's first rows and the difference in place while both are still in cache, so the erosion
  // never goes through memory as a whole image. A strip reads the source rows beyond its inner sides as
  // in-memory rows, the very rows a pass over the whole region reads there; each output is its window's
  // extremum whatever the strip, so the bits are those of the two whole passes and their difference.
  // A strip holds about kGradStripBytes of one image and at least kGradStripMinRows and twice the mask's
  // rows (the last one up to twice that): a side the kind borders then maps every row beyond it into the
  // strip's own rows, as it maps them into the region's. The row passes recompute mh - 1 rows a strip.
  // Other types run as one strip.
  constexpr int64_t kGradStripBytes = 256 * 1024, kGradStripMinRows = 32;
  if constexpr (!std::is_same_v<T, float>) {
    // One pass where the dilation and the erosion read the same windows and border, its scratch within
    // the rows the erosion would take; elsewhere (and for the calls the passes refuse: in place, a step of
    // 2^31 - 1 or more, a constant border without its value) the two passes and the difference below.
    const uint32_t k = w8 & 0xF;
    if (src != dst && ss < INT32_MAX && ds < INT32_MAX && (k != BorderConst || value) &&
        gradientMaxMin<T>(src, ss, dst, ds, static_cast<int32_t>(W), static_cast<int32_t>(H), w8, value, buf, R::ch,
                          readPtr(dilateSpec), readPtr(erodeSpec), reinterpret_cast<uint8_t*>(ero),
                          (H - 1) * static_cast<int64_t>(es) + rowBytes))
      return StatusOk;
  }
  int64_t strip = H;
  if (std::is_same<T, float>::value) {
    strip = kGradStripBytes / rowBytes;
    if (strip < kGradStripMinRows) strip = kGradStripMinRows;
    if (strip < 2 * static_cast<int64_t>(fb.maskHeight)) strip = 2 * static_cast<int64_t>(fb.maskHeight);
  }
  for (int64_t y = 0; y < H;) {
    const int64_t rows = H - y < 2 * strip ? H - y : strip;
    const uint32_t sides = (y > 0 ? 0x10u : 0u) | (y + rows < H ? 0x20u : 0u);
    const BorderWord ws = static_cast<BorderWord>(w8 | sides);
    const Size2D_L r{roi.width, static_cast<intptr_t>(rows)};
    const T* s = reinterpret_cast<const T*>(reinterpret_cast<const uint8_t*>(src) + y * ss);
    T* d = reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(dst) + y * ds);
    StatusCode st = R::dilateL(s, ss, d, ds, r, ws, value, dilateSpec, buf);
    if (st != StatusOk) return st;
    st = R::erodeL(s, ss, ero, es, r, ws, value, erodeSpec, buf);
    if (st != StatusOk) return st;
    st = subtract(d, ds, ero, es, d, ds, W, rows, R::ch, true);
    if (st != StatusOk) return st;
    y += rows;
  }
  return StatusOk;
}

}  // namespace morph
WYQ_NS_END

#define WYQ_ADV_BYVAL(v) (*(v))
#define WYQ_ADV_BYPTR(v) (v)

// One type and layout: its row type and its ten entries.
#define WYQ_ADV_ROW(TN, C, T_, CH, CODE, ORDER, VALUE_T, VALUE_PTR, BYVAL)                                         \
  WYQ_DECLARE_ENTRY(wyqiDilateBorder_##TN##_##C##R)                                                                \
  WYQ_DECLARE_ENTRY(wyqiErodeBorder_##TN##_##C##R)                                                                 \
  WYQ_DECLARE_ENTRY(wyqiDilate_##TN##_##C##R_L)                                                                    \
  WYQ_DECLARE_ENTRY(wyqiErode_##TN##_##C##R_L)                                                                     \
  namespace wyq { namespace WYQ_CODE { namespace morph {                                                           \
  struct Row_##TN##_##C {                                                                                          \
    using T = T_;                                                                                                  \
    static constexpr int32_t ch = CH, code = CODE;                                                                 \
    static constexpr GradOrder gradOrder = ORDER;                                                                  \
    static StatusCode dilateB(const T* s, int32_t ss, T* d, int32_t ds, Size2D r, uint32_t w, const T* v,          \
                              const uint8_t* sp, uint8_t* b) {                                                     \
      return WYQ_FN(wyqiDilateBorder_##TN##_##C##R)(s, ss, d, ds, r, static_cast<BorderWord>(w), BYVAL(v),         \
                                                    reinterpret_cast<const MorphSpec*>(sp), b);                    \
    }                                                                                                              \
    static StatusCode erodeB(const T* s, int32_t ss, T* d, int32_t ds, Size2D r, uint32_t w, const T* v,           \
                             const uint8_t* sp, uint8_t* b) {                                                      \
      return WYQ_FN(wyqiErodeBorder_##TN##_##C##R)(s, ss, d, ds, r, static_cast<BorderWord>(w), BYVAL(v),          \
                                                   reinterpret_cast<const MorphSpec*>(sp), b);                     \
    }                                                                                                              \
    static constexpr PassL<T> dilateL = WYQ_FN(wyqiDilate_##TN##_##C##R_L);                                        \
    static constexpr PassL<T> erodeL = WYQ_FN(wyqiErode_##TN##_##C##R_L);                                          \
  };                                                                                                               \
  } } }                                                                                                            \
  using wyq::WYQ_CODE::morph::Row_##TN##_##C;                                                                      \
  extern "C" StatusCode WYQ_FN(wyqiMorphOpenBorder_##TN##_##C##R)(const T_* pSrc, int32_t srcStep, T_* pDst,        \
      int32_t dstStep, Size2D roiSize, BorderWord borderType, VALUE_T borderValue, const MorphAdvSpec* pSpec,      \
      Wyq8u* pBuffer) {                                                                                            \
    return wyq::WYQ_CODE::morph::openCloseBorder<Row_##TN##_##C, false>(pSrc, srcStep, pDst, dstStep, roiSize,     \
        static_cast<uint32_t>(borderType), VALUE_PTR, reinterpret_cast<const uint8_t*>(pSpec), pBuffer, false);    \
  }                                                                                                                \
  WYQ_CHECK_SIGNATURE(wyqiMorphOpenBorder_##TN##_##C##R);                                                          \
  extern "C" StatusCode WYQ_FN(wyqiMorphCloseBorder_##TN##_##C##R)(const T_* pSrc, int32_t srcStep, T_* pDst,       \
      int32_t dstStep, Size2D roiSize, BorderWord borderType, VALUE_T borderValue, const MorphAdvSpec* pSpec,      \
      Wyq8u* pBuffer) {                                                                                            \
    return wyq::WYQ_CODE::morph::openCloseBorder<Row_##TN##_##C, true>(pSrc, srcStep, pDst, dstStep, roiSize,      \
        static_cast<uint32_t>(borderType), VALUE_PTR, reinterpret_cast<const uint8_t*>(pSpec), pBuffer, false);    \
  }                                                                                                                \
  WYQ_CHECK_SIGNATURE(wyqiMorphCloseBorder_##TN##_##C##R);                                                         \
  extern "C" StatusCode WYQ_FN(wyqiMorphTophatBorder_##TN##_##C##R)(const T_* pSrc, int32_t srcStep, T_* pDst,      \
      int32_t dstStep, Size2D roiSize, BorderWord borderType, VALUE_T borderValue, const MorphAdvSpec* pSpec,      \
      Wyq8u* pBuffer) {                                                                                            \
    return wyq::WYQ_CODE::morph::hatBorder<Row_##TN##_##C, false>(pSrc, srcStep, pDst, dstStep, roiSize,           \
        static_cast<uint32_t>(borderType), VALUE_PTR, reinterpret_cast<const uint8_t*>(pSpec), pBuffer);           \
  }                                                                                                                \
  WYQ_CHECK_SIGNATURE(wyqiMorphTophatBorder_##TN##_##C##R);                                                        \
  extern "C" StatusCode WYQ_FN(wyqiMorphBlackhatBorder_##TN##_##C##R)(const T_* pSrc, int32_t srcStep, T_* pDst,    \
      int32_t dstStep, Size2D roiSize, BorderWord borderType, VALUE_T borderValue, const MorphAdvSpec* pSpec,      \
      Wyq8u* pBuffer) {                                                                                            \
    return wyq::WYQ_CODE::morph::hatBorder<Row_##TN##_##C, true>(pSrc, srcStep, pDst, dstStep, roiSize,            \
        static_cast<uint32_t>(borderType), VALUE_PTR, reinterpret_cast<const uint8_t*>(pSpec), pBuffer);           \
  }                                                                                                                \
  WYQ_CHECK_SIGNATURE(wyqiMorphBlackhatBorder_##TN##_##C##R);                                                      \
  extern "C" StatusCode WYQ_FN(wyqiMorphGradientBorder_##TN##_##C##R)(const T_* pSrc, int32_t srcStep, T_* pDst,    \
      int32_t dstStep, Size2D roiSize, BorderWord borderType, VALUE_T borderValue, const MorphAdvSpec* pSpec,      \
      Wyq8u* pBuffer) {                                                                                            \
    return wyq::WYQ_CODE::morph::gradientBorder<Row_##TN##_##C>(pSrc, srcStep, pDst, dstStep, roiSize,             \
        static_cast<uint32_t>(borderType), VALUE_PTR, reinterpret_cast<const uint8_t*>(pSpec), pBuffer);           \
  }                                                                                                                \
  WYQ_CHECK_SIGNATURE(wyqiMorphGradientBorder_##TN##_##C##R);                                                      \
  extern "C" StatusCode WYQ_FN(wyqiMorphOpen_##TN##_##C##R_L)(const T_* pSrc, intptr_t srcStep, T_* pDst,           \
      intptr_t dstStep, Size2D_L roiSize, BorderWord borderType, const T_* pBorderValue,                           \
      const MorphSpecPairL* pSpec, Wyq8u* pBuffer) {                                                               \
    return wyq::WYQ_CODE::morph::ownMorphAdvFunc<T_>(pSrc, srcStep, pDst, dstStep, roiSize,                        \
        static_cast<uint32_t>(borderType), pBorderValue, reinterpret_cast<const uint8_t*>(pSpec), pBuffer,         \
        Row_##TN##_##C::erodeL, Row_##TN##_##C::dilateL, CODE, CH, false, 0);                                      \
  }                                                                                                                \
  WYQ_CHECK_SIGNATURE(wyqiMorphOpen_##TN##_##C##R_L);                                                              \
  extern "C" StatusCode WYQ_FN(wyqiMorphClose_##TN##_##C##R_L)(const T_* pSrc, intptr_t srcStep, T_* pDst,          \
      intptr_t dstStep, Size2D_L roiSize, BorderWord borderType, const T_* pBorderValue,                           \
      const MorphSpecPairL* pSpec, Wyq8u* pBuffer) {                                                               \
    return wyq::WYQ_CODE::morph::ownMorphAdvFunc<T_>(pSrc, srcStep, pDst, dstStep, roiSize,                        \
        static_cast<uint32_t>(borderType), pBorderValue, reinterpret_cast<const uint8_t*>(pSpec), pBuffer,         \
        Row_##TN##_##C::dilateL, Row_##TN##_##C::erodeL, CODE, CH, false, 1);                                      \
  }                                                                                                                \
  WYQ_CHECK_SIGNATURE(wyqiMorphClose_##TN##_##C##R_L);                                                             \
  extern "C" StatusCode WYQ_FN(wyqiMorphTophat_##TN##_##C##R_L)(const T_* pSrc, intptr_t srcStep, T_* pDst,         \
      intptr_t dstStep, Size2D_L roiSize, BorderWord borderType, const T_* pBorderValue,                           \
      const MorphSpecPairL* pSpec, Wyq8u* pBuffer) {                                                               \
    return wyq::WYQ_CODE::morph::hatL<Row_##TN##_##C, false>(pSrc, srcStep, pDst, dstStep, roiSize,                \
        static_cast<uint32_t>(borderType), pBorderValue, reinterpret_cast<const uint8_t*>(pSpec), pBuffer);        \
  }                                                                                                                \
  WYQ_CHECK_SIGNATURE(wyqiMorphTophat_##TN##_##C##R_L);                                                            \
  extern "C" StatusCode WYQ_FN(wyqiMorphBlackhat_##TN##_##C##R_L)(const T_* pSrc, intptr_t srcStep, T_* pDst,       \
      intptr_t dstStep, Size2D_L roiSize, BorderWord borderType, const T_* pBorderValue,                           \
      const MorphSpecPairL* pSpec, Wyq8u* pBuffer) {                                                               \
    return wyq::WYQ_CODE::morph::hatL<Row_##TN##_##C, true>(pSrc, srcStep, pDst, dstStep, roiSize,                 \
        static_cast<uint32_t>(borderType), pBorderValue, reinterpret_cast<const uint8_t*>(pSpec), pBuffer);        \
  }                                                                                                                \
  WYQ_CHECK_SIGNATURE(wyqiMorphBlackhat_##TN##_##C##R_L);                                                          \
  extern "C" StatusCode WYQ_FN(wyqiMorphGradient_##TN##_##C##R_L)(const T_* pSrc, intptr_t srcStep, T_* pDst,       \
      intptr_t dstStep, Size2D_L roiSize, BorderWord borderType, const T_* pBorderValue,                           \
      const MorphSpecPairL* pSpec, Wyq8u* pBuffer) {                                                               \
    return wyq::WYQ_CODE::morph::gradientL<Row_##TN##_##C>(pSrc, srcStep, pDst, dstStep, roiSize,                 \
        static_cast<uint32_t>(borderType), pBorderValue, reinterpret_cast<const uint8_t*>(pSpec), pBuffer);        \
  }                                                                                                                \
  WYQ_CHECK_SIGNATURE(wyqiMorphGradient_##TN##_##C##R_L);

#endif
