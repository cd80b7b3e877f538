// Scan-line flood fills: the run stack, the run fill of the equal-value and range fills, and the bit scans.
//
// A run is a stretch of one row, grown from one pixel as far as the criterion reaches and written at once;
// its entry (FillRun) is pushed so that the rows above and below are probed along it later. A written pixel
// no longer meets the criterion (the equal fills stop early when the seed holds the new value, the range
// fills refuse a new value inside the window), so no visited marks are needed.
//
// The stack lives in the caller's buffer of the queried size (6·w·h + 32 bytes) from its first 8-byte
// boundary. The scan-line method can need more entries than that holds (dense diagonal contacts under
// 8-connectivity, or one entry's room where a tall thin region needs two), so the last (w·h + 7) / 8 bytes
// of the buffer hold a bitmap of pending runs: a run found while the stack is full is written as usual and
// its pixels are flagged there instead of pushed. Once the stack is empty the flagged pixels are taken
// again, each maximal flagged stretch of a row as a run with no parent, so both neighbouring rows are
// probed along it. The filled set, the area (counted when a run is found) and the bounding box (widened
// when a run is popped) are those of the plain method; nothing is written past the queried size. The
// bitmap is cleared only in a call that needs it, and every flag is cleared again when it is taken.
#ifndef WYQ_VISION_FILL_FILL_H
#define WYQ_VISION_FILL_FILL_H

#include <stdint.h>

#include <type_traits>

#include "frame/export.h"
#include "simd/simd.h"
#include "wyq/wyqsignal.h"
#include "wyq/wyqvision.h"

WYQ_DECLARE_ENTRY(wyqsZero_8u)
WYQ_DECLARE_ENTRY(wyqsSet_8u)
WYQ_DECLARE_ENTRY(wyqsSet_32f)

WYQ_NS_BEGIN
namespace fill {

// Index of the lowest clear bit of x (the number of one bits below the first zero); 0 for all ones.
inline int32_t ownBSF(uint32_t x) { return ~x ? __builtin_ctz(~x) : 0; }
// Index of the lowest set bit of x; 0 for 0.
inline int32_t ownBSFN(uint32_t x) { return x ? __builtin_ctz(x) : 0; }

// One stack entry: the run's row, its columns xl..xr, the span pl..pr of the run it was found from (in row
// y + d), and d = ±1.
struct FillRun {
  int32_t y, xl, xr, pl, pr, d;
};
static_assert(sizeof(FillRun) == 24, "six int32");

inline uint8_t* alignUp(uint8_t* p, uintptr_t a) {
  return reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(p) + a - 1) & ~(a - 1));
}

// Bytes of the equal and range fills' buffer; 64-bit, the caller narrows.
inline int64_t runBufferBytes(int64_t w, int64_t h) { return 24 * w * h / 4 + 32; }
// Bytes of the gradient fills' buffer.
inline int64_t gradBufferBytes(int64_t w, int64_t h) { return (w + 2) * (h + 2) + 48 * h * w / 3 + 64; }

// The bounding box and area of the filled pixels.
struct Extent {
  double area = 0;
  int32_t x0, x1, y0, y1;
  void start(int32_t y, int32_t xl, int32_t xr) { x0 = xl, x1 = xr, y0 = y1 = y; }
  void widen(int32_t y, int32_t xl, int32_t xr) {
    if (y < y0) y0 = y;
    if (y > y1) y1 = y;
    if (xl < x0) x0 = xl;
    if (xr > x1) x1 = xr;
  }
};

template <class T, int C>
void writeRegion(FilledRegion* r, const Extent& e, const T* nv) {
  r->area = e.area;
  for (int c = 0; c < 3; ++c) r->value[c] = c < C ? static_cast<double>(nv[c]) : 0.0;
  r->x = e.x0;
  r->y = e.y0;
  r->width = e.x1 - e.x0 + 1;
  r->height = e.y1 - e.y0 + 1;
}

// One-channel 8u and 32f rows are tested 16 pixels at a time: bit i of the mask for pixel p[i].
template <class T, int C>
constexpr bool kBlockTest = C == 1 && (std::is_same_v<T, uint8_t> || std::is_same_v<T, float>);

template <class T, class Lane>
uint32_t blockMask16(const T* p, Lane lane) {
  if constexpr (std::is_same_v<T, uint8_t>) {
    using V = simd::Vec<uint8_t, 16>;
    return simd::byteSignBits(lane(simd::load<V>(p))) & 0xFFFFu;
  } else {
    using V = simd::Vec<float, 16 / 4 * 4>;
    uint32_t m = 0;
    for (int k = 0; k < 4; ++k) m |= simd::signBits(lane(simd::load<V>(p + 4 * k))) << (4 * k);
    return m;
  }
}

// Pixel equal to the seed's value in every channel (floats by IEEE equality: ±0 equal, NaN equal to nothing).
template <class T, int C>
struct EqualTest {
  T s[C];
  bool operator()(const T* p) const {
    bool ok = true;
    for (int c = 0; c < C; ++c) ok &= p[c] == s[c];
    return ok;
  }
  // The number of pixels p[0 .. 15] that match before the first that does not (16: all).
  int32_t run16(const T* p) const {
    const T v = s[0];
    const uint32_t eq = blockMask16(p, [v](auto x) { return x == v; });
    return eq == 0xFFFFu ? 16 : ownBSF(eq);
  }
};

// Pixel inside the window lo..hi in every channel (a NaN is inside nothing; integers compare unsigned).
template <class T, int C>
struct RangeTest {
  T lo[C], hi[C];
  bool operator()(const T* p) const {
    bool ok = true;
    for (int c = 0; c < C; ++c) ok &= lo[c] <= p[c] && p[c] <= hi[c];
    return ok;
  }
  int32_t run16(const T* p) const {
    const T a = lo[0], b = hi[0];
    // For floats the window test is written as "not inside", so a NaN counts as outside.
    const uint32_t out = std::is_floating_point_v<T>
                             ? ~blockMask16(p, [a, b](auto x) { return (x >= a) & (x <= b); }) & 0xFFFFu
                             : blockMask16(p, [a, b](auto x) { return (x < a) | (x > b); });
    return out == 0 ? 16 : ownBSFN(out);
  }
};

// Pixel geometry shared by the fills.
template <class T, int C>
struct Plane {
  uint8_t* base;
  intptr_t step;
  int32_t w, h;
  T* row(int32_t y) const { return reinterpret_cast<T*>(base + static_cast<intptr_t>(y) * step); }
};

// The scan-line fill of the equal-value and range fills over a criterion Test.
template <class T, int C, bool kEight, class Test>
class RunFill {
 public:
  RunFill(const Plane<T, C>& im, const Test& test, const T* nv, uint8_t* buf)
      : im_(im), test_(test), buf_(buf) {
    for (int c = 0; c < C; ++c) nv_[c] = nv[c];
  }

  // Fills from the seed (already checked to lie inside) and returns the extent; the seed pixel is written
  // without a test.
  Extent run(int32_t sx, int32_t sy) {
    T* r = im_.row(sy);
    int32_t xl, xr;
    grow(r, sx, xl, xr);
    ext_.start(sy, xl, xr);
    ext_.area = xr - xl + 1;
    if (im_.h == 1) return ext_;
    uint8_t* end = buf_ + runBufferBytes(im_.w, im_.h);
    bits_ = end - (static_cast<int64_t>(im_.w) * im_.h + 7) / 8;
    stack_ = reinterpret_cast<FillRun*>(alignUp(buf_, 8));
    cap_ = (bits_ - reinterpret_cast<uint8_t*>(stack_)) / static_cast<intptr_t>(sizeof(FillRun));
    push({sy, xl, xr, xr + 1, xr, sy == im_.h - 1 ? -1 : 1});
    for (;;) {
      drain();
      if (!pendingAny_) break;
      takePending();
    }
    return ext_;
  }

 private:
  bool in(const T* r, int32_t x) const { return test_(r + static_cast<intptr_t>(x) * C); }
  void put(T* r, int32_t x) const {
    for (int c = 0; c < C; ++c) r[static_cast<intptr_t>(x) * C + c] = nv_[c];
  }
  // Writes column x (which meets the criterion) and the run through it; returns its ends.
  void grow(T* r, int32_t x, int32_t& xl, int32_t& xr) const {
    put(r, x);
    int32_t a = x;
    while (a > 0 && in(r, a - 1)) put(r, --a);
    int32_t b = x;
    if constexpr (kBlockTest<T, C>) {
      // 16 pixels b + 1 .. b + 16 at a time while they lie inside the row; ownBSF counts the matching
      // pixels before the first that does not match.
      while (b + 16 <= im_.w - 1) {
        const int32_t k = test_.run16(r + b + 1);
        for (int32_t i = 1; i <= k; ++i) r[b + i] = nv_[0];
        b += k;
        if (k < 16) {
          xl = a;
          xr = b;
          return;
        }
      }
    }
    while (b < im_.w - 1 && in(r, b + 1)) put(r, ++b);
    xl = a;
    xr = b;
  }

  void push(const FillRun& e) {
    if (top_ < cap_) {
      stack_[top_++] = e;
      return;
    }
    if (!bitsReady_) {
      WYQ_FN(wyqsZero_8u)(bits_, static_cast<int32_t>((static_cast<int64_t>(im_.w) * im_.h + 7) / 8));
      bitsReady_ = true;
      pendLo_ = e.y;
    }
    if (!pendingAny_ || e.y < pendLo_) pendLo_ = e.y;
    pendingAny_ = true;
    const int64_t base = static_cast<int64_t>(e.y) * im_.w;
    for (int64_t i = base + e.xl; i <= base + e.xr; ++i) bits_[i >> 3] |= static_cast<uint8_t>(1u << (i & 7));
  }

  // Probes columns a..b of row y for new runs; they are found from the run at xl..xr with direction nd.
  void probe(int32_t y, int32_t a, int32_t b, int32_t pxl, int32_t pxr, int32_t nd) {
    T* r = im_.row(y);
    for (int32_t x = a; x <= b;) {
      if (!in(r, x)) {
        ++x;
        continue;
      }
      int32_t xl, xr;
      grow(r, x, xl, xr);
      ext_.area += xr - xl + 1;
      push({y, xl, xr, pxl, pxr, nd});
      x = xr + 2;  // xr + 1 failed the criterion or lies outside the row
    }
  }

  void drain() {
    while (top_ > 0) {
      const FillRun e = stack_[--top_];
      ext_.widen(e.y, e.xl, e.xr);
      const int32_t a = kEight ? (e.xl > 0 ? e.xl - 1 : 0) : e.xl;
      const int32_t b = kEight ? (e.xr < im_.w - 1 ? e.xr + 1 : im_.w - 1) : e.xr;
      const int32_t f = e.y - e.d;
      if (f >= 0 && f < im_.h) probe(f, a, b, e.xl, e.xr, e.d);
      // The near row is the parent's (inside the image); its span pl..pr is filled already.
      const int32_t n = e.y + e.d;
      probe(n, a, e.pl - 1, e.xl, e.xr, -e.d);
      probe(n, e.pr + 1, b, e.xl, e.xr, -e.d);
    }
  }

  // Moves flagged stretches back onto the stack, as many as it holds; the rest stay flagged.
  void takePending() {
    pendingAny_ = false;
    const int32_t w = im_.w;
    for (int32_t y = pendLo_; y < im_.h; ++y) {
      const int64_t base = static_cast<int64_t>(y) * w;
      for (int32_t x = 0; x < w; ++x) {
        int64_t i = base + x;
        if (!(bits_[i >> 3] >> (i & 7) & 1)) {
          // Skip clear bytes quickly.
          if ((i & 7) == 0 && bits_[i >> 3] == 0 && x + 7 < w) x += 7;
          continue;
        }
        if (top_ == cap_) {
          pendingAny_ = true;
          pendLo_ = y;
          return;
        }
        int32_t xr = x;
        for (;;) {
          bits_[i >> 3] &= static_cast<uint8_t>(~(1u << (i & 7)));
          if (xr + 1 >= w) break;
          ++i;
          if (!(bits_[i >> 3] >> (i & 7) & 1)) break;
          ++xr;
        }
        stack_[top_++] = {y, x, xr, xr + 1, xr, y == im_.h - 1 ? -1 : 1};
        x = xr;
      }
    }
  }

  Plane<T, C> im_;
  Test test_;
  T nv_[C];
  uint8_t* buf_;
  Extent ext_;
  FillRun* stack_ = nullptr;
  intptr_t cap_ = 0, top_ = 0;
  uint8_t* bits_ = nullptr;
  bool bitsReady_ = false, pendingAny_ = false;
  int32_t pendLo_ = 0;
};

// Argument checks shared by the fills: null pointers are the caller's; size, step, step alignment, seed.
template <class T, int C>
StatusCode checkFill(Size2D roi, int32_t step, Point2D seed) {
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (static_cast<int64_t>(step) < static_cast<int64_t>(roi.width) * C * static_cast<int64_t>(sizeof(T))) return ErrStep;
  if (sizeof(T) > 1 && step % static_cast<int32_t>(sizeof(T) == 2 ? 2 : 4)) return ErrStepAlign;
  if (seed.x < 0 || seed.x >= roi.width || seed.y < 0 || seed.y >= roi.height) return ErrOutOfRange;
  return StatusOk;
}

template <class T, int C>
Plane<T, C> planeOf(T* p, int32_t step, Size2D roi) {
  return {reinterpret_cast<uint8_t*>(p), step, roi.width, roi.height};
}

// The equal-value fill after the checks.
template <class T, int C, bool kEight>
bool fillEqual(T* img, int32_t step, Size2D roi, Point2D seed, const T* nv, uint8_t* buf, Extent* out) {
  const Plane<T, C> im = planeOf<T, C>(img, step, roi);
  EqualTest<T, C> t;
  const T* s = im.row(seed.y) + static_cast<intptr_t>(seed.x) * C;
  for (int c = 0; c < C; ++c) t.s[c] = s[c];
  if (t(nv)) return false;
  *out = RunFill<T, C, kEight, EqualTest<T, C>>(im, t, nv, buf).run(seed.x, seed.y);
  return true;
}

}  // namespace fill
WYQ_NS_END

// The C1 and C3 entries of a fill bounded by lower and upper deltas from its neighbours (Kind Range or Grad);
// entry<T, C, kEight> takes the per-channel values by pointer.
#define WYQ_FILL_DELTA_ENTRIES(Kind, entry, Con, kEight, TN, T)                                                  \
  extern "C" StatusCode WYQ_FN(wyqiFloodFill_##Kind##Con##_##TN##_C1IR)(                                         \
      T * pImage, int32_t imageStep, Size2D roiSize, Point2D seed, T newVal, T minDelta, T maxDelta,             \
      FilledRegion* pRegion, Wyq8u* pBuffer) {                                                                   \
    return entry<T, 1, kEight>(pImage, imageStep, roiSize, seed, &newVal, &minDelta, &maxDelta, pRegion,        \
                               pBuffer);                                                                         \
  }                                                                                                              \
  WYQ_CHECK_SIGNATURE(wyqiFloodFill_##Kind##Con##_##TN##_C1IR);                                                  \
  extern "C" StatusCode WYQ_FN(wyqiFloodFill_##Kind##Con##_##TN##_C3IR)(                                         \
      T * pImage, int32_t imageStep, Size2D roiSize, Point2D seed, const T* pNewVal, const T* pMinDelta,         \
      const T* pMaxDelta, FilledRegion* pRegion, Wyq8u* pBuffer) {                                               \
    if (!pImage || !pRegion || !pBuffer) return ErrNullPointer;                                                  \
    return entry<T, 3, kEight>(pImage, imageStep, roiSize, seed, pNewVal, pMinDelta, pMaxDelta, pRegion,        \
                               pBuffer);                                                                         \
  }                                                                                                              \
  WYQ_CHECK_SIGNATURE(wyqiFloodFill_##Kind##Con##_##TN##_C3IR);

#endif
