// The relaxation flood of the marker watershed of 32f reliefs with 16u labels. Every pixel holds a level
// (the highest relief on its best path; FLT_MAX while unreached), a distance (steps since the level last
// rose: weight + 1 per step, 256 per orthogonal step under the fast-marching norm) and the direction of the
// neighbour its label came from. Row kernels re-evaluate a row from the row above (downward) or below
// (upward) and the row itself; after one complete downward and upward sweep, the flagged rows are swept
// again until a sweep changes nothing. Pixels compare by level (lower wins; equal by bit pattern), then by
// distance (smaller wins); a tie stays with the candidate tried first. Distances use 32-bit wrapping
// arithmetic, done unsigned: an unlabelled candidate offers 2^31 - 1, whose + 1 is -2^31.
//
// Labels follow the first flood to reach a pixel at its least cost, not the nearest seed: a pixel whose
// own relief set its level (distance 0) takes no other candidate of a lower or equal level, so on a slope
// every seed beyond a saddle below the pixel offers what the pixel holds, and the pixel keeps the label
// of the first such flood in the pass schedule (the first downward sweep reaches it from the seeds above
// before any seed below it floods).
//
// Relief values that are NaN, infinite or FLT_MAX would break the order that marks unreached pixels by
// the level FLT_MAX (and a NaN compares with nothing), so they are read as the largest float below
// FLT_MAX: every call then ends with a defined labelling.
//
// Buffer: from its first 64-byte boundary the level map (rows of K = w rounded up to 4 floats), the
// distance map (K int32 a row), the direction map (K bytes a row) and h + 2 row flags (a guard on each side).
#ifndef WYQ_VISION_SEGMENT_FLOOD_32F_H
#define WYQ_VISION_SEGMENT_FLOOD_32F_H

#include <stdint.h>
#include <string.h>

#include "signal/math/scalar_math.h"
#include "vision/segment/level.h"

WYQ_NS_BEGIN
namespace segment {
namespace flood32f {

constexpr float kFltMax = 3.4028235e38f;
constexpr int32_t kFar = INT32_MAX;

inline uint32_t bitsOf(float v) {
  uint32_t u;
  memcpy(&u, &v, 4);
  return u;
}
inline int32_t wrapAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

enum class Fam { Four, Eight, March };

struct Cand {
  uint16_t label;
  float level;
  int32_t dist;
  uint8_t code;
};

class FloatFlood {
 public:
  FloatFlood(const float* src, int32_t srcStep, uint16_t* marker, int32_t markerStep, int32_t w, int32_t h, Fam fam,
             int32_t wo, int32_t wd, uint8_t* buf)
      : src_(src), srcStep_(srcStep), mk_(marker), ms_(markerStep / 2), w_(w), h_(h),
        K_((static_cast<intptr_t>(w) + 3) & ~intptr_t{3}), fam_(fam), wo_(wo), wd_(wd) {
    uint8_t* a = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(buf) + 63) & ~uintptr_t{63});
    level_ = reinterpret_cast<float*>(a);
    dist_ = reinterpret_cast<int32_t*>(a + 4 * K_ * h);
    dir_ = a + 8 * K_ * h;
    flags_ = dir_ + K_ * h + 1;  // row 0's flag; flags_[-1] and flags_[h] are the guards
  }

  void run() {
    for (int32_t y = 0; y < h_; ++y) {
      const uint16_t* m = mrow(y);
      for (int32_t x = 0; x < w_; ++x) {
        const intptr_t i = idx(x, y);
        level_[i] = m[x] ? relief(x, y) : kFltMax;
        dir_[i] = m[x] ? kDirSeed : kDirNone;
        dist_[i] = 0;
      }
    }
    for (int32_t y = -1; y <= h_; ++y) flags_[y] = 0;
    // Row 0: from the left unconditionally, then from the right by the relaxation rule.
    bool ch = false;
    for (int32_t x = 1; x < w_; ++x)
      if (dir_[idx(x, 0)] != kDirSeed) {
        take(x, 0, offer(x - 1, 0, wo_, kDirW));
        ch = true;
      }
    for (int32_t x = w_ - 2; x >= 0; --x)
      if (dir_[idx(x, 0)] != kDirSeed) ch |= relax(x, 0, finish(offer(x + 1, 0, wo_, kDirE)));
    flags_[0] = ch;
    flags_[1] |= ch;
    for (int32_t y = 1; y < h_; ++y) vertical<true, false>(y);
    for (int32_t y = h_ - 2; y >= 0; --y) vertical<false, true>(y);
    for (;;) {
      bool down = false;
      if (flags_[0]) {
        line();
        down = true;
      }
      if (h_ == 1) break;
      for (int32_t y = 1; y < h_; ++y)
        if (flags_[y]) {
          vertical<false, false>(y);
          down |= flags_[y] != 0;
        }
      if (!down) break;
      bool up = false;
      for (int32_t y = h_ - 2; y >= 0; --y)
        if (flags_[y]) {
          vertical<false, true>(y);
          up |= flags_[y] != 0;
        }
      if (!up) break;
    }
  }

  // The first downward visit of row y (1 <= y < h) alone, on maps the caller has laid out in the buffer.
  void downFirst(int32_t y) { vertical<true, false>(y); }

  // Lines: of two differently labelled neighbours the one of higher level, on equal level the one of
  // larger distance, else the later one takes 65535.
  void lines(int32_t mode) {
    boundSegmentsBy<uint16_t>(mk_, static_cast<int32_t>(ms_ * 2), w_, h_, 65535, mode,
                              [this](int32_t ya, int32_t xa, int32_t yb, int32_t xb) {
                                const intptr_t a = idx(xa, ya), b = idx(xb, yb);
                                // b precedes a: lower level, or the same level and a smaller distance.
                                if (level_[b] < level_[a]) return true;
                                return bitsOf(level_[b]) == bitsOf(level_[a]) && dist_[b] < dist_[a];
                              });
  }

 private:
  intptr_t idx(int32_t x, int32_t y) const { return static_cast<intptr_t>(y) * K_ + x; }
  uint16_t* mrow(int32_t y) const { return mk_ + static_cast<intptr_t>(y) * ms_; }
  float relief(int32_t x, int32_t y) const {
    const float v = reinterpret_cast<const float*>(reinterpret_cast<const uint8_t*>(src_) +
                                                   static_cast<intptr_t>(y) * srcStep_)[x];
    // NaN, ±inf and FLT_MAX: the largest float below FLT_MAX.
    return __builtin_fabsf(v) < kFltMax ? v : 0x1.fffffcp+127f;
  }

  // The candidate through neighbour (x, y): weighted distance, not yet + 1.
  Cand offer(int32_t x, int32_t y, int32_t weight, uint8_t code) const {
    const uint16_t l = mrow(y)[x];
    if (!l) return {0, kFltMax, kFar, kDirNone};
    const intptr_t i = idx(x, y);
    return {l, level_[i], wrapAdd(dist_[i], weight), code};
  }
  // A further candidate replaces the best when labelled and lower, or equal in level and nearer.
  void better(Cand& best, int32_t x, int32_t y, int32_t weight, uint8_t code) const {
    if (!mrow(y)[x]) return;
    const Cand c = offer(x, y, weight, code);
    if (c.level < best.level || (bitsOf(c.level) == bitsOf(best.level) && c.dist < best.dist)) best = c;
  }
  static Cand finish(Cand c) {
    c.dist = wrapAdd(c.dist, 1);
    return c;
  }
  // The fast-marching combination of horizontal neighbour hx and vertical neighbour (x, vy).
  Cand march(int32_t hx, int32_t y, uint8_t hcode, int32_t x, int32_t vy, uint8_t vcode) const {
    Cand best = offer(hx, y, 255, hcode);
    const bool hl = mrow(y)[hx] != 0, vl = mrow(vy)[x] != 0;
    better(best, x, vy, 255, vcode);
    if (hl && vl) {
      const intptr_t hi = idx(hx, y), vi = idx(x, vy);
      if (bitsOf(level_[hi]) == bitsOf(level_[vi])) {
        const int32_t a = wrapAdd(dist_[hi], 255), b = wrapAdd(dist_[vi], 255);
        const int64_t gap = a > b ? int64_t{a} - b : int64_t{b} - a;
        if (gap <= 255) {
          const double d = static_cast<double>(gap);
          const double s = wyqsSqrtOne(131072.0 - d * d);
          best.dist = static_cast<int32_t>((static_cast<double>(a) + static_cast<double>(b) + s) * 0.5 + 0.5) - 255;
        }
      }
    }
    return finish(best);
  }

  // Takes candidate c (weighted, not yet + 1) into (x, y) whatever the pixel holds.
  void take(int32_t x, int32_t y, const Cand& c) { takeFinished(x, y, finish(c)); }
  // The same with a finished candidate: the pixel's own relief when it is above the candidate's level.
  void takeFinished(int32_t x, int32_t y, const Cand& c) {
    const intptr_t i = idx(x, y);
    const float g = relief(x, y);
    mrow(y)[x] = c.label;
    if (c.level < g) level_[i] = g, dist_[i] = 0;
    else level_[i] = c.level, dist_[i] = c.dist;
    dir_[i] = c.code;
  }

  // The relaxation rule with a finished candidate; true when the pixel changed.
  bool relax(int32_t x, int32_t y, const Cand& c) {
    const intptr_t i = idx(x, y);
    uint16_t& l = mrow(y)[x];
    const float v0 = level_[i];
    const int32_t d0 = dist_[i];
    const float g = relief(x, y);
    bool repair = false;
    if (l == 0) {
      takeFinished(x, y, c);
    } else if (v0 > c.level) {
      if (bitsOf(v0) == bitsOf(g)) {
        if (d0 >= 2) l = c.label, level_[i] = g, dist_[i] = 0, dir_[i] = c.code;
        else repair = true;
      } else {
        takeFinished(x, y, c);
      }
    } else if (bitsOf(v0) == bitsOf(c.level)) {
      if (c.dist < d0) l = c.label, level_[i] = c.level, dist_[i] = c.dist, dir_[i] = c.code;
      else repair = true;
    } else {
      repair = true;
    }
    if (repair) {
      const uint8_t s = dir_[i];
      const uint16_t p = mrow(y)[x + moff(s)];
      if (p != l) {
        l = p;
        const intptr_t q = i + moffMap(s);
        if (bitsOf(level_[q]) == bitsOf(level_[i])) dist_[i] = wrapAdd(dist_[q], 1);
        else level_[i] = g > level_[q] ? g : level_[q], dist_[i] = 0;
        return true;
      }
    }
    return bitsOf(level_[i]) != bitsOf(v0) || dist_[i] != d0;
  }

  intptr_t moff(uint8_t s) const {
    const intptr_t m = ms_;
    const intptr_t t[10] = {0, 1, 1 - m, -m, -m - 1, -1, m - 1, m, m + 1, 0};
    return t[s];
  }
  intptr_t moffMap(uint8_t s) const {
    const intptr_t k = K_;
    const intptr_t t[10] = {0, 1, 1 - k, -k, -k - 1, -1, k - 1, k, k + 1, 0};
    return t[s];
  }

  // One position: the candidates of the family at column x, with the vertical row vy and its direction
  // codes; `first` applies the first-pass rule (take), else the relaxation rule.
  enum class At { VOnly, LeftMid, LeftLast, RightMid, RightFirst };
  bool position(At at, int32_t x, int32_t y, int32_t vy, bool up, bool first) {
    if (dir_[idx(x, y)] == kDirSeed) return false;
    const uint8_t dV = up ? kDirS : kDirN, dVL = up ? kDirSW : kDirNW, dVR = up ? kDirSE : kDirNE;
    Cand c;
    if (at == At::VOnly) {
      c = finish(offer(x, vy, fam_ == Fam::March ? 255 : wo_, dV));
    } else if (fam_ == Fam::March) {
      c = at == At::LeftMid || at == At::LeftLast ? march(x - 1, y, kDirW, x, vy, dV) : march(x + 1, y, kDirE, x, vy, dV);
    } else if (fam_ == Fam::Four) {
      const bool left = at == At::LeftMid || at == At::LeftLast;
      Cand b = offer(left ? x - 1 : x + 1, y, wo_, left ? kDirW : kDirE);
      better(b, x, vy, wo_, dV);
      c = finish(b);
    } else {
      Cand b;
      switch (at) {
        case At::LeftMid:
          b = offer(x - 1, y, wo_, kDirW);
          better(b, x - 1, vy, wd_, dVL);
          better(b, x, vy, wo_, dV);
          better(b, x + 1, vy, wd_, dVR);
          break;
        case At::LeftLast:
          b = offer(x - 1, y, wo_, kDirW);
          better(b, x - 1, vy, wd_, dVL);
          better(b, x, vy, wo_, dV);
          break;
        case At::RightMid:
          b = offer(x + 1, y, wo_, kDirE);
          better(b, x + 1, vy, wd_, dVR);
          better(b, x, vy, wo_, dV);
          better(b, x - 1, vy, wd_, dVL);
          break;
        default:  // RightFirst: pixel 0 from the right
          b = offer(x + 1, y, wo_, kDirE);
          better(b, x + 1, vy, wd_, dVR);
          better(b, x, vy, wo_, dV);
          break;
      }
      c = finish(b);
    }
    if (first) {
      takeFinished(x, y, c);
      return true;
    }
    return relax(x, y, c);
  }

  // Row 0 in the later sweeps: horizontal neighbours only.
  void line() {
    bool ch = false;
    const int32_t wgt = fam_ == Fam::March ? 255 : wo_;
    for (int32_t x = 1; x < w_; ++x)
      if (dir_[idx(x, 0)] != kDirSeed) ch |= relax(x, 0, finish(offer(x - 1, 0, wgt, kDirW)));
    for (int32_t x = w_ - 2; x >= 0; --x)
      if (dir_[idx(x, 0)] != kDirSeed) ch |= relax(x, 0, finish(offer(x + 1, 0, wgt, kDirE)));
    flags_[0] = ch;
    flags_[1] |= ch;
  }

  // A downward (first or later) or upward visit of row y.
  template <bool kFirst, bool kUp>
  void vertical(int32_t y) {
    const int32_t vy = kUp ? y + 1 : y - 1, W = w_;
    bool ch = false;
    if (!kUp) {
      // x = 0 from the vertical neighbour (first-pass rule in the first visit; the change bit starts at 1
      // when that pixel is taken), then left to right.
      if (kFirst) {
        if (dir_[idx(0, y)] != kDirSeed) ch = position(At::VOnly, 0, y, vy, kUp, true);
      } else {
        ch |= position(At::VOnly, 0, y, vy, kUp, false);
      }
      if (fam_ == Fam::Eight) {
        for (int32_t x = 1; x <= W - 2; ++x) ch |= position(At::LeftMid, x, y, vy, kUp, kFirst);
        if (W >= 2) ch |= position(At::LeftLast, W - 1, y, vy, kUp, kFirst);
        ch |= position(At::VOnly, W - 1, y, vy, kUp, false);
        for (int32_t x = W - 2; x >= 1; --x) ch |= position(At::RightMid, x, y, vy, kUp, false);
        if (W >= 2) ch |= position(At::RightFirst, 0, y, vy, kUp, false);
      } else {
        for (int32_t x = 1; x <= W - 1; ++x) ch |= position(At::LeftMid, x, y, vy, kUp, kFirst);
        ch |= position(At::VOnly, W - 1, y, vy, kUp, false);
        for (int32_t x = W - 2; x >= 0; --x) ch |= position(At::RightMid, x, y, vy, kUp, false);
      }
    } else {
      ch |= position(At::VOnly, W - 1, y, vy, kUp, false);
      if (fam_ == Fam::Eight) {
        for (int32_t x = W - 2; x >= 1; --x) ch |= position(At::RightMid, x, y, vy, kUp, false);
        if (W >= 2) ch |= position(At::RightFirst, 0, y, vy, kUp, false);
        ch |= position(At::VOnly, 0, y, vy, kUp, false);
        for (int32_t x = 1; x <= W - 2; ++x) ch |= position(At::LeftMid, x, y, vy, kUp, false);
        if (W >= 2) ch |= position(At::LeftLast, W - 1, y, vy, kUp, false);
      } else {
        for (int32_t x = W - 2; x >= 0; --x) ch |= position(At::RightMid, x, y, vy, kUp, false);
        ch |= position(At::VOnly, 0, y, vy, kUp, false);
        for (int32_t x = 1; x <= W - 1; ++x) ch |= position(At::LeftMid, x, y, vy, kUp, false);
      }
    }
    flags_[y] = ch;
    flags_[y - 1] |= ch;
    flags_[y + 1] |= ch;
  }

  const float* src_;
  intptr_t srcStep_;
  uint16_t* mk_;
  intptr_t ms_;
  int32_t w_, h_;
  intptr_t K_;
  Fam fam_;
  int32_t wo_, wd_;
  float* level_;
  int32_t* dist_;
  uint8_t *dir_, *flags_;
};

}  // namespace flood32f
}  // namespace segment
WYQ_NS_END

#endif
