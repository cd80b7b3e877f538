// The gradient fills: a pixel joins when it lies within [p - minDelta, p + maxDelta] of an admitted
// neighbour p through which it is reached, so the region may follow a slow slope.
//
// The mark map of (w + 2)·(h + 2) bytes at the buffer's start carries a frame of 1, so that every probe
// beyond the image stops at one byte load; an inner byte becomes 1 when its pixel is admitted. A run is
// written into the image only when it is popped, after every probe that uses it as a reference: every
// admission test reads the values the image held before the call. The run stack follows the map from its
// first 8-byte boundary; a run found while the stack is full is marked 2 instead of pushed, and once the
// stack is empty each maximal stretch of 2s in a row is taken as a run with no parent (both neighbouring
// rows probed along it), so the region does not depend on the room the stack has.
#include <type_traits>

#include "vision/fill/fill.h"

WYQ_NS_BEGIN
namespace fill {
namespace {

// Admission of q from p in every channel. Integers: one unsigned compare of q - p + minDelta with
// minDelta + maxDelta. Floats: |(q + h) - p| <= s with h = 0.5·(min - max), s = 0.5·(min + max), single
// precision, the same order on every path; a NaN is admitted by nothing.
template <class T, int C>
struct Admit {
  using K = std::conditional_t<std::is_floating_point_v<T>, float, int32_t>;
  K lo[C], span[C];
  Admit(const T* minD, const T* maxD) {
    for (int c = 0; c < C; ++c) {
      if constexpr (std::is_floating_point_v<T>) {
        lo[c] = 0.5f * (minD[c] - maxD[c]);
        span[c] = 0.5f * (minD[c] + maxD[c]);
      } else {
        lo[c] = static_cast<int32_t>(minD[c]);
        span[c] = static_cast<int32_t>(minD[c]) + static_cast<int32_t>(maxD[c]);
      }
    }
  }
  bool operator()(const T* q, const T* p) const {
    bool ok = true;
    for (int c = 0; c < C; ++c) {
      if constexpr (std::is_floating_point_v<T>) {
        const float t = (q[c] + lo[c]) - p[c];
        ok &= __builtin_fabsf(t) <= span[c];
      } else {
        const int32_t t = static_cast<int32_t>(q[c]) - static_cast<int32_t>(p[c]) + lo[c];
        ok &= static_cast<uint32_t>(t) <= static_cast<uint32_t>(span[c]);
      }
    }
    return ok;
  }
};

// 8u and 32f pixels of one or three channels are admitted from their left neighbours 16 at a time, one
// 16-byte register of channel values after another; laneLo and laneHi hold the per-channel constants in
// the order of the channel values: for 8u the bounds of q against p (q in [p - minDelta, p + maxDelta],
// with saturation, the same as the 32-bit test), for 32f the h and s of the test above.
template <class T, int C>
constexpr bool kAdmitBlock = (C == 1 || C == 3) && (std::is_same_v<T, uint8_t> || std::is_same_v<T, float>);

template <class T, int C>
struct AdmitBlock {
  static constexpr int kE = 16 / static_cast<int>(sizeof(T));  // channel values in a register
  using V = simd::Vec<T, 16>;
  T laneLo[16 * C], laneHi[16 * C];
  explicit AdmitBlock(const Admit<T, C>& a) {
    for (int j = 0; j < 16 * C; ++j) {
      laneLo[j] = static_cast<T>(a.lo[j % C]);
      laneHi[j] = static_cast<T>(std::is_floating_point_v<T> ? a.span[j % C] : a.span[j % C] - a.lo[j % C]);
    }
  }
  // The number of pixels q[0 .. 15] (q[-1] the pixel before them) admitted from their left neighbours
  // before the first that is not (16: all).
  int32_t run16(const T* q) const {
    uint64_t ok = 0;
    for (int v = 0; v < 16 * C / kE; ++v) {
      const V a = simd::load<V>(q + v * kE), p = simd::load<V>(q + v * kE - C);
      const V lo = simd::load<V>(laneLo + v * kE), hi = simd::load<V>(laneHi + v * kE);
      uint32_t m;
      if constexpr (std::is_floating_point_v<T>) {
        m = simd::signBits(simd::absBits((a + lo) - p) <= hi);
      } else {
        m = simd::byteSignBits((a >= simd::subSat(p, lo)) & (a <= simd::addSat(p, hi)));
      }
      ok |= static_cast<uint64_t>(m) << (v * kE);
    }
    const uint64_t bad = ~ok & ((uint64_t{1} << (16 * C)) - 1);
    return bad ? static_cast<int32_t>(__builtin_ctzll(bad)) / C : 16;
  }
};

template <class T, int C, bool kEight>
class GradFill {
 public:
  GradFill(const Plane<T, C>& im, const Admit<T, C>& adm, const T* nv, uint8_t* buf)
      : im_(im), adm_(adm), block_(adm), map_(buf), mw_(static_cast<intptr_t>(im.w) + 2) {
    for (int c = 0; c < C; ++c) nv_[c] = nv[c];
    const int64_t mapBytes = (static_cast<int64_t>(im.w) + 2) * (static_cast<int64_t>(im.h) + 2);
    stack_ = reinterpret_cast<FillRun*>(alignUp(buf + mapBytes, 8));
    cap_ = (buf + gradBufferBytes(im.w, im.h) - reinterpret_cast<uint8_t*>(stack_)) /
           static_cast<intptr_t>(sizeof(FillRun));
  }

  Extent run(int32_t sx, int32_t sy) {
    const int32_t w = im_.w, h = im_.h;
    WYQ_FN(wyqsSet_8u)(1, map_, static_cast<int32_t>(mw_));
    WYQ_FN(wyqsSet_8u)(1, mk(-1, h), static_cast<int32_t>(mw_));
    for (int32_t y = 0; y < h; ++y) {
      *mk(-1, y) = 1;
      *mk(w, y) = 1;
      WYQ_FN(wyqsZero_8u)(mk(0, y), w);
    }
    *mk(sx, sy) = 1;
    int32_t xr = sx, xl = sx;
    for (;;) {
      xr = growBlocks(sy, xr);
      if (*mk(xr + 1, sy) || !adm_(px(xr + 1, sy), px(xr, sy))) break;
      *mk(++xr, sy) = 1;
    }
    while (!*mk(xl - 1, sy) && adm_(px(xl - 1, sy), px(xl, sy))) *mk(--xl, sy) = 1;
    ext_.start(sy, xl, xr);
    push({sy, xl, xr, kEight ? (xr + 2 < w ? xr + 2 : w) : xr + 1, kEight ? xr + 2 : xr, 1});
    for (;;) {
      drain();
      if (!pendingAny_) break;
      takePending();
    }
    return ext_;
  }

 private:
  uint8_t* mk(int32_t x, int32_t y) const { return map_ + (static_cast<intptr_t>(y) + 1) * mw_ + x + 1; }
  const T* px(int32_t x, int32_t y) const { return im_.row(y) + static_cast<intptr_t>(x) * C; }

  // Admits pixels xr + 1, ... of row r from their left neighbours while they are unmarked, 16 at a time
  // while 16 lie inside the row; returns the new right end. The pixel that stops it is left to the pixel
  // test, which also tries the popped run.
  int32_t growBlocks(int32_t r, int32_t xr) const {
    if constexpr (kAdmitBlock<T, C>) {
      using B = simd::Vec<uint8_t, 16>;
      while (xr + 16 <= im_.w - 1) {
        uint8_t* m = mk(xr + 1, r);
        const uint32_t unmarked = simd::byteSignBits(simd::load<B>(m) == B{});
        const int32_t fresh = unmarked == 0xFFFFu ? 16 : ownBSF(unmarked);
        const int32_t adm = block_.run16(px(xr + 1, r));
        const int32_t k = fresh < adm ? fresh : adm;
        for (int32_t i = 0; i < k; ++i) m[i] = 1;
        xr += k;
        if (k < 16) break;
      }
    }
    return xr;
  }

  // q = (x, r) admitted from a pixel of the popped run e adjacent to it.
  bool fromRun(int32_t x, int32_t r, const FillRun& e) const {
    const T* q = px(x, r);
    if (kEight) {
      for (int32_t p = x - 1; p <= x + 1; ++p)
        if (p >= e.xl && p <= e.xr && adm_(q, px(p, e.y))) return true;
      return false;
    }
    return x >= e.xl && x <= e.xr && adm_(q, px(x, e.y));
  }

  void push(const FillRun& e) {
    if (top_ < cap_) {
      stack_[top_++] = e;
      return;
    }
    for (int32_t x = e.xl; x <= e.xr; ++x) *mk(x, e.y) = 2;
    if (!pendingAny_ || e.y < pendLo_) pendLo_ = e.y;
    pendingAny_ = true;
  }

  // Probes columns a..b of row r (the row y - d or y + d of the popped run e) for new runs.
  void probe(int32_t r, int32_t a, int32_t b, const FillRun& e, int32_t nd) {
    for (int32_t x = a; x <= b;) {
      if (*mk(x, r)) {
        // Stretches of 16 marked pixels are passed over at once.
        if constexpr (kAdmitBlock<T, C>) {
          using B = simd::Vec<uint8_t, 16>;
          while (x + 16 <= b && simd::byteSignBits(simd::load<B>(mk(x + 1, r)) == B{}) == 0) x += 16;
        }
        ++x;
        continue;
      }
      if (!fromRun(x, r, e)) {
        ++x;
        continue;
      }
      *mk(x, r) = 1;
      int32_t xl = x, xr = x;
      while (!*mk(xl - 1, r) && adm_(px(xl - 1, r), px(xl, r))) *mk(--xl, r) = 1;
      for (;;) {
        xr = growBlocks(r, xr);
        if (*mk(xr + 1, r) || !(adm_(px(xr + 1, r), px(xr, r)) || fromRun(xr + 1, r, e))) break;
        *mk(++xr, r) = 1;
      }
      push({r, xl, xr, e.xl, e.xr, nd});
      x = xr + 2;  // xr + 1 was tried against its left neighbour and the popped run
    }
  }

  void drain() {
    while (top_ > 0) {
      const FillRun e = stack_[--top_];
      const int32_t a = kEight ? e.xl - 1 : e.xl, b = kEight ? e.xr + 1 : e.xr;
      probe(e.y - e.d, a, b, e, e.d);
      probe(e.y + e.d, a, e.pl - 1, e, -e.d);
      probe(e.y + e.d, e.pr + 1, b, e, -e.d);
      T* row = im_.row(e.y);
      if constexpr (C == 1 && !kEight && std::is_same_v<T, uint8_t>) {
        WYQ_FN(wyqsSet_8u)(nv_[0], row + e.xl, e.xr - e.xl + 1);
      } else if constexpr (C == 1 && !kEight && std::is_same_v<T, float>) {
        WYQ_FN(wyqsSet_32f)(nv_[0], row + e.xl, e.xr - e.xl + 1);
      } else {
        for (int32_t x = e.xl; x <= e.xr; ++x)
          for (int c = 0; c < C; ++c) row[static_cast<intptr_t>(x) * C + c] = nv_[c];
      }
      ext_.area += e.xr - e.xl + 1;
      ext_.widen(e.y, e.xl, e.xr);
    }
  }

  void takePending() {
    pendingAny_ = false;
    for (int32_t y = pendLo_; y < im_.h; ++y) {
      uint8_t* m = mk(0, y);
      for (int32_t x = 0; x < im_.w; ++x) {
        if (m[x] != 2) continue;
        if (top_ == cap_) {
          pendingAny_ = true;
          pendLo_ = y;
          return;
        }
        int32_t xr = x;
        m[x] = 1;
        while (m[xr + 1] == 2) m[++xr] = 1;  // the frame byte after the row is 1
        stack_[top_++] = {y, x, xr, kEight ? (xr + 2 < im_.w ? xr + 2 : im_.w) : xr + 1, kEight ? xr + 2 : xr, 1};
        x = xr;
      }
    }
  }

  Plane<T, C> im_;
  Admit<T, C> adm_;
  std::conditional_t<kAdmitBlock<T, C>, AdmitBlock<T, C>, Admit<T, C>> block_;
  T nv_[C];
  uint8_t* map_;
  intptr_t mw_;
  Extent ext_;
  FillRun* stack_;
  intptr_t cap_, top_ = 0;
  bool pendingAny_ = false;
  int32_t pendLo_ = 0;
};

template <class T, int C, bool kEight>
StatusCode gradEntry(T* img, int32_t step, Size2D roi, Point2D seed, const T* nv, const T* minD, const T* maxD,
                     FilledRegion* reg, uint8_t* buf) {
  if (!img || !reg || !buf || !nv || !minD || !maxD) return ErrNullPointer;
  if (const StatusCode st = checkFill<T, C>(roi, step, seed); st != StatusOk) return st;
  if constexpr (std::is_floating_point_v<T>) {
    for (int c = 0; c < C; ++c)
      if (minD[c] < 0 || maxD[c] < 0) return ErrOutOfRange;  // a NaN passes
  }
  const Extent e = GradFill<T, C, kEight>(planeOf<T, C>(img, step, roi), Admit<T, C>(minD, maxD), nv, buf)
                       .run(seed.x, seed.y);
  writeRegion<T, C>(reg, e, nv);
  return StatusOk;
}

}  // namespace
}  // namespace fill
WYQ_NS_END

using namespace wyq::WYQ_CODE::fill;

extern "C" StatusCode WYQ_FN(wyqiFloodFillGetSize_Grad)(Size2D roiSize, int32_t* pBufferSize) {
  if (!pBufferSize) return ErrNullPointer;
  if (roiSize.width < 1 || roiSize.height < 1) return ErrSize;
  const int64_t n = gradBufferBytes(roiSize.width, roiSize.height);
  if (n > INT32_MAX) return ErrSizeOverflow;
  *pBufferSize = static_cast<int32_t>(n);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiFloodFillGetSize_Grad);

#define WYQ_FILL_GRAD(Con, kEight, TN, T) WYQ_FILL_DELTA_ENTRIES(Grad, gradEntry, Con, kEight, TN, T)

WYQ_FILL_GRAD(4Con, false, 8u, Wyq8u)
WYQ_FILL_GRAD(8Con, true, 8u, Wyq8u)
WYQ_FILL_GRAD(4Con, false, 16u, Wyq16u)
WYQ_FILL_GRAD(8Con, true, 16u, Wyq16u)
WYQ_FILL_GRAD(4Con, false, 32f, Wyq32f)
WYQ_FILL_GRAD(8Con, true, 32f, Wyq32f)
