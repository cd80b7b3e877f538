// Fast marching by sweeps: rows are swept alternately downward and upward, each pixel updated in place
// from the row swept before it and its left (then right) neighbour by the first-order upwind eikonal
// update, until a sweep changes nothing. After the first two sweeps, per-pixel bits (one per sweep
// direction and pass) and per-row flags restrict the work to what can still change; a carry lets a change
// run along a row within a pass.
//
// Band form (radius > 0, or NaN): the zero pixels next to the object hold -1e-10 and those farther out
// negative distances from the outward update, down to the band limit radius + 1e-5, beyond which 0.
//
// Buffer, from its first 32-byte boundary (W = width rounded up to 32): the bit map of h + 2 rows of W bytes
// (rows -1 .. h; the outer two only take marks), and h + 2 row flags 4·h + (h + 34)·W bytes further.
#include <stdint.h>

#include "frame/export.h"
#include "signal/math/scalar_math.h"
#include "wyq/wyqsignal.h"
#include "wyq/wyqvision.h"

WYQ_DECLARE_ENTRY(wyqsZero_8u)

WYQ_NS_BEGIN
namespace distance {
namespace {

// E(a, b): the two-neighbour upwind update, single precision.
inline float eik(float a, float b) {
  const float d = a - b;
  if (__builtin_fabsf(d) >= 1.0f) return (a < b ? a : b) + 1.0f;
  return ((a + b) + wyqsSqrtOneF(2.0f - d * d)) * 0.5f;
}
// O(a, b): the outward update of the negative band.
inline float out(float a, float b) {
  const float d = a - b;
  if (__builtin_fabsf(d) >= 1.0f) return (a > b ? a : b) - 1.0f;
  return ((a + b) - wyqsSqrtOneF(2.0f - d * d)) * 0.5f;
}
inline float pos(float v) { return v > 0.0f ? v : 0.0f; }

constexpr float kFar = 999999.0f, kEdge = -1e-10f;

class March {
 public:
  March(const uint8_t* src, int32_t srcStep, float* dst, int32_t dstStep, int32_t w, int32_t h, bool band, float r,
        uint8_t* buf)
      : src_(src), srcStep_(srcStep), dst_(dst), dstStep_(dstStep), w_(w), h_(h), band_(band), r_(r) {
    uint8_t* a = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(buf) + 31) & ~uintptr_t{31});
    W_ = (static_cast<intptr_t>(w) + 31) & ~intptr_t{31};
    bits_ = a + W_;  // row 0
    rows_ = a + 4 * static_cast<intptr_t>(h) + (static_cast<intptr_t>(h) + 34) * W_ + 1;  // row 0's flag
    zero(a, (static_cast<intptr_t>(h) + 2) * W_);
    zero(rows_ - 1, static_cast<intptr_t>(h) + 2);
  }

  void run() {
    // Row 0: assigned from the left, then lowered from the right.
    float* d = drow(0);
    d[0] = mask(0, 0) ? kFar : 0.0f;
    for (int32_t x = 1; x < w_; ++x) d[x] = assignRow0(x, d[x - 1]);
    for (int32_t x = w_ - 2; x >= 0; --x) update(x, 0, 0.0f, d[x + 1], true, false, false);
    rows_[0] = rows_[1] = 1;
    // The first downward sweep assigns every pixel.
    for (int32_t y = 1; y < h_; ++y) {
      d = drow(y);
      const float* v = drow(y - 1);
      for (int32_t x = 0; x < w_; ++x) d[x] = assign(x, y, v[x], x > 0 ? d[x - 1] : 0.0f, x == 0);
      for (int32_t x = w_ - 2; x >= 0; --x) update(x, y, v[x], d[x + 1], false, false, false);
      rows_[y - 1] = rows_[y] = rows_[y + 1] = 1;
    }
    rows_[h_ - 1] = 0;
    if (h_ == 1) return;
    // The first upward sweep evaluates every pixel of its rows.
    bool any = false;
    for (int32_t y = h_ - 2; y >= 0; --y) {
      if (!rows_[y]) continue;
      d = drow(y);
      const float* v = drow(y + 1);
      bool lowered = false;
      for (int32_t x = 0; x < w_; ++x)
        if (update(x, y, v[x], x > 0 ? d[x - 1] : 0.0f, false, x == 0, true)) lowered = true, markFirstUp(x, y);
      for (int32_t x = w_ - 2; x >= 0; --x)
        if (update(x, y, v[x], d[x + 1], false, false, true)) lowered = true, markFirstUp(x, y);
      endRow(y, lowered);
      any |= lowered;
    }
    if (!any) return;
    for (;;) {
      rows_[0] = 0;
      if (!flagged(false)) return;
      rows_[h_ - 1] = 0;
      if (!flagged(true)) return;
    }
  }

 private:
  static void zero(uint8_t* p, intptr_t n) {
    for (intptr_t done = 0; done < n;) {
      const intptr_t part = n - done < (intptr_t{1} << 30) ? n - done : intptr_t{1} << 30;
      WYQ_FN(wyqsZero_8u)(p + done, static_cast<int32_t>(part));
      done += part;
    }
  }
  bool mask(int32_t x, int32_t y) const { return src_[static_cast<intptr_t>(y) * srcStep_ + x] != 0; }
  float* drow(int32_t y) const {
    return reinterpret_cast<float*>(reinterpret_cast<uint8_t*>(dst_) + static_cast<intptr_t>(y) * dstStep_);
  }
  uint8_t* brow(int32_t y) const { return bits_ + static_cast<intptr_t>(y) * W_; }

  // The outward candidate of a zero pixel; `has` false when neither neighbour is negative.
  float outward(float v, float hh, bool oneSided, bool* has) const {
    if (oneSided) {
      *has = v < 0.0f;
      return v - 1.0f;
    }
    *has = v < 0.0f || hh < 0.0f;
    if (v != 0.0f && hh != 0.0f) return out(v, hh);
    return (v < hh ? v : hh) - 1.0f;
  }

  float assignRow0(int32_t x, float left) const {
    if (mask(x, 0)) return (band_ ? pos(left) : left) + 1.0f;
    if (!band_) return 0.0f;
    if (left > 0.0f) return kEdge;
    if (left < 0.0f) {
      const float c = left - 1.0f;
      return c >= -r_ ? c : 0.0f;
    }
    return 0.0f;
  }

  // The assigning left-to-right pass of the first downward sweep.
  float assign(int32_t x, int32_t y, float v, float hh, bool oneSided) const {
    if (mask(x, y)) {
      if (!band_) return oneSided ? v + 1.0f : eik(v, hh);
      return oneSided ? pos(v) + 1.0f : eik(pos(v), pos(hh));
    }
    if (!band_) return 0.0f;
    if (v > 0.0f || (!oneSided && hh > 0.0f)) return kEdge;
    bool has;
    const float c = outward(v, hh, oneSided, &has);
    return has && c >= -r_ ? c : 0.0f;
  }

  // Updates (x, y) from the vertical value v and the horizontal value hh (row 0: hh alone, `row0`; x = 0 of
  // a left-to-right pass: v alone, `oneSided`). Returns 1 when the value changed in a way that counts,
  // 2 for the edge write of the band that counts only in the first upward sweep (`edgeCounts`), else 0.
  int update(int32_t x, int32_t y, float v, float hh, bool row0, bool oneSided, bool edgeCounts) {
    float& d = drow(y)[x];
    if (mask(x, y)) {
      float c;
      if (band_) c = row0 ? pos(hh) + 1.0f : oneSided ? pos(v) + 1.0f : eik(pos(v), pos(hh));
      else c = row0 ? hh + 1.0f : oneSided ? v + 1.0f : eik(v, hh);
      if (c < d) {
        d = c;
        return 1;
      }
      return 0;
    }
    if (!band_) return 0;
    const float vv = row0 ? 0.0f : v;
    const bool one = row0 || oneSided;
    const float hv = row0 ? hh : v;  // the one neighbour of a one-sided update
    if ((!row0 && v > 0.0f) || (!oneSided && hh > 0.0f)) {
      d = kEdge;
      return edgeCounts ? 1 : 2;
    }
    bool has;
    const float c = one ? outward(hv, 0.0f, true, &has) : outward(vv, hh, false, &has);
    if (has && c >= -r_ && (d == 0.0f || c > d)) {
      d = c;
      return 1;
    }
    return 0;
  }

  void mark(int32_t x, int32_t y, uint8_t right, uint8_t left, uint8_t above, uint8_t below) {
    if (x + 1 < w_) brow(y)[x + 1] |= right;
    if (x > 0) brow(y)[x - 1] |= left;
    brow(y - 1)[x] |= above;
    brow(y + 1)[x] |= below;
  }
  void markFirstUp(int32_t x, int32_t y) {
    if (x + 1 < w_) brow(y)[x + 1] |= 0x1;
    if (x > 0) brow(y)[x - 1] |= 0x2;
    brow(y + 1)[x] |= 0x3;
  }
  void endRow(int32_t y, bool lowered) {
    rows_[y] = lowered;
    if (lowered) rows_[y - 1] = rows_[y + 1] = 1;
  }

  // A flagged sweep; true when anything counted as lowered.
  bool flagged(bool up) {
    const uint8_t L = up ? 0x4 : 0x1, R = up ? 0x8 : 0x2;
    bool carry = false, any = false;
    for (int32_t i = 0; i < h_ - 1; ++i) {
      const int32_t y = up ? h_ - 2 - i : 1 + i;
      if (!rows_[y]) continue;
      float* d = drow(y);
      const float* v = drow(up ? y + 1 : y - 1);
      uint8_t* b = brow(y);
      bool lowered = false;
      auto visit = [&](int32_t x, uint8_t bit, float hh, bool oneSided) {
        if (!(b[x] & bit) && !carry) return;
        b[x] &= static_cast<uint8_t>(~bit);
        if (update(x, y, v[x], hh, false, oneSided, false) == 1) {
          carry = true;
          lowered = true;
          if (up) mark(x, y, 0x1, 0x2, 0xC, 0x3);
          else mark(x, y, 0x4, 0x8, 0xC, 0x3);
        } else {
          carry = false;
        }
      };
      for (int32_t x = 0; x < w_; ++x) visit(x, L, x > 0 ? d[x - 1] : 0.0f, x == 0);
      for (int32_t x = w_ - 2; x >= 0; --x) visit(x, R, d[x + 1], false);
      endRow(y, lowered);
      any |= lowered;
    }
    return any;
  }

  const uint8_t* src_;
  intptr_t srcStep_;
  float* dst_;
  intptr_t dstStep_;
  int32_t w_, h_;
  bool band_;
  float r_;
  intptr_t W_;
  uint8_t *bits_, *rows_;
};

}  // namespace
}  // namespace distance
WYQ_NS_END

using namespace wyq::WYQ_CODE::distance;

extern "C" StatusCode WYQ_FN(wyqiFastMarchingGetBufferSize_8u32f_C1R)(Size2D roiSize, int32_t* pBufferSize) {
  if (!pBufferSize) return ErrNullPointer;
  if (roiSize.width < 1 || roiSize.height < 1) return ErrSize;
  const int64_t W = (static_cast<int64_t>(roiSize.width) + 31) / 32 * 32, h = roiSize.height;
  const int64_t n = (h + 34) * (W + 5) + 40;
  if (n > INT32_MAX) return ErrSizeOverflow;
  *pBufferSize = static_cast<int32_t>(n);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiFastMarchingGetBufferSize_8u32f_C1R);

extern "C" StatusCode WYQ_FN(wyqiFastMarching_8u32f_C1R)(const Wyq8u* pSrc, int32_t srcStep, Wyq32f* pDst,
                                                          int32_t dstStep, Size2D roiSize, Wyq32f radius,
                                                          Wyq8u* pBuffer) {
  if (!pSrc || !pDst || !pBuffer) return ErrNullPointer;
  if (roiSize.width < 1 || roiSize.height < 1) return ErrSize;
  if (srcStep < roiSize.width || static_cast<int64_t>(dstStep) < 4 * static_cast<int64_t>(roiSize.width))
    return ErrStep;
  if (dstStep % 4) return ErrStepAlign;
  if (radius < 0) return ErrBadArgument;  // a NaN passes and selects the band form
  const bool band = !(radius <= 0);
  March(pSrc, srcStep, pDst, dstStep, roiSize.width, roiSize.height, band, radius + 1e-5f, pBuffer).run();
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiFastMarching_8u32f_C1R);
