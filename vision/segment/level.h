// Level flooding of an 8u relief for the marker watersheds with 8u and 16u labels.
//
// Every pixel carries a WsCost (level·2^23 plus a distance part; smaller wins, compared as signed int32),
// a WsDir (the neighbour its label came from) and its label in the marker image. A step from a neighbour
// q costs weight + 1, and the candidate cost through q is max(cost(q) + weight + 1, level·2^23): first the
// highest level on the path, then the steps since it last rose. Every sum saturates at 2^31 - 1, so that
// unreached pixels (from 0x7FC00000 upward) never wrap into small costs; results are unchanged wherever no
// sum reaches the end of the range, and a distance part beyond 23 bits still spills into the level bits.
//
// The row 0 sweeps and the first pass label every pixel from the row above; the set pass sweeps upward
// once; then downward and upward check passes revisit only flagged rows and active pixels until an upward
// pass changes nothing. A pixel with no cheaper candidate re-reads its parent's label, so label changes
// travel along the parent links. Ties go to the candidate tried first (a later one must be strictly
// smaller); the orders below are what fix the labels of pixels equally far from two seeds.
//
// The labels are those of the first flood to reach a pixel at its least cost, not of the nearest seed. A
// candidate is capped at the pixel's own level·2^23 from below, so a pixel reached from a lower neighbour
// holds the least cost it can have and never takes another candidate; on a slope every seed whose flood
// climbs to the pixel without passing above it (any seed beyond a saddle lower than the pixel) offers that
// same cost. The first pass seeds each row as it reaches it, so above a seed's rows only the floods of the
// seeds higher up arrive, and a slope's pixels there keep their label, re-read along parents that each
// hold their own level·2^23 too. Pixels a few steps from a ridge, on its far side from the seed that
// labels them, are the result on cone-shaped reliefs; which ones depends on the neighbour orders below.
//
// The two label types differ in two points: with 16u labels the 8-neighbour first pass also tries the
// pixel above in its right-to-left sweep, and the set pass of the 4-neighbour and fast-marching families
// keeps its changed indicator once set, so that every later row of the pass counts as changed.
#ifndef WYQ_VISION_SEGMENT_LEVEL_H
#define WYQ_VISION_SEGMENT_LEVEL_H

#include <stdint.h>

#include "simd/simd.h"
#include "vision/segment/watershed.h"
#include "wyq/wyqsignal.h"

WYQ_DECLARE_ENTRY(wyqsSet_8u)
WYQ_DECLARE_ENTRY(wyqsZero_8u)

WYQ_NS_BEGIN
namespace segment {

constexpr int32_t kWsUnreached = 0x7FC00000;

// 64 - d/2 - sqrt(2·64² - d²)/2 to the nearest integer: min + 64 - FMM_SUB[d] is the two-neighbour eikonal
// update for a step of 64 and neighbour costs d apart.
constexpr int32_t kFmmSub[64] = {19, 18, 18, 17, 17, 16, 16, 15, 15, 14, 14, 14, 13, 13, 12, 12, 11, 11, 11, 10, 10, 9,
                                 9,  9,  8,  8,  8,  7,  7,  7,  6,  6,  6,  5,  5,  5,  4,  4,  4,  4,  3,  3,  3,  3,
                                 2,  2,  2,  2,  2,  1,  1,  1,  1,  1,  1,  1,  0,  0,  0,  0,  0,  0,  0,  0};

inline int32_t addSat(int32_t a, int32_t b) {
  const int64_t s = static_cast<int64_t>(a) + b;
  return s > INT32_MAX ? INT32_MAX : static_cast<int32_t>(s);
}

enum class Family { Four, Eight, March };
enum class Pass { First, Set, Check };
enum : uint8_t { kDirSeed = 0, kDirE = 1, kDirNE = 2, kDirN = 3, kDirNW = 4, kDirW = 5, kDirSW = 6, kDirS = 7, kDirSE = 8,
                 kDirNone = 9 };

// The level-flooding work areas for a w × h region from `buf` (any address): 32-byte aligned cost rows of
// W32 = w rounded up to 32, then the state map (h rows), the active map (rows -1 .. h) and the row flags
// (rows -1 .. h).
inline int64_t levelBytes(int64_t w, int64_t h) {
  const int64_t W = (w + 31) & ~int64_t{31};
  return 31 + W * (6 * h + 2) + h + 2;
}

// The family of passes for a norm and width: a width of 1 runs the 4-neighbour passes whatever the norm.
inline Family familyOf(NormIndex norm, int32_t w) {
  return w == 1 || norm == NormIdxL1 ? Family::Four : norm == NormIdxFM ? Family::March : Family::Eight;
}

template <class L, Family F>
class LevelFlood {
 public:
  LevelFlood(const uint8_t* src, int32_t srcStep, L* marker, int32_t markerStep, int32_t w, int32_t h, NormIndex norm,
             uint8_t* buf)
      : src_(src), srcStep_(srcStep), mk_(marker), ms_(markerStep / static_cast<int32_t>(sizeof(L))), w_(w), h_(h),
        W_((static_cast<intptr_t>(w) + 31) & ~intptr_t{31}) {
    uint8_t* a = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(buf) + 31) & ~uintptr_t{31});
    cost_ = reinterpret_cast<int32_t*>(a);
    state_ = a + 4 * W_ * h;
    active_ = state_ + W_ * h;  // row -1
    flags_ = active_ + W_ * (h + 2) + 1;  // the entry of row 0
    // Weights: 0 / 0 for the city-block and chessboard steps of 1, 10 / 14 for 11 and 15, 63 for the
    // fast-marching step of 64.
    const bool l2 = F == Family::Eight && norm == NormIdxL2;
    wo_ = F == Family::March ? 63 : l2 ? 10 : 0;
    wd_ = l2 ? 14 : 0;
    const intptr_t s = ms_;
    const intptr_t off[10] = {0, 1, 1 - s, -s, -s - 1, -1, s - 1, s, s + 1, 0};
    for (int k = 0; k < 10; ++k) off_[k] = off[k];
  }

  void run() {
    fill(state_, W_ * h_, kDirNone, false);
    fill(flags_ - 1, h_ + 2, 1, false);
    fill(active_, W_ * (h_ + 2), 0, true);
    counter_ = 1;
    seedRow(0);
    int32_t* c = cost_;
    L* m = mrow(0);
    uint8_t* st = state_;
    for (int32_t x = 1; x < w_; ++x)
      if (st[x] != kDirSeed) {
        m[x] = m[x - 1];
        c[x] = cap(addSat(c[x - 1], wo_ + 1), 0, x);
        st[x] = kDirW;
      }
    for (int32_t x = w_ - 2; x >= 0; --x)
      if (st[x] != kDirSeed) {
        const int32_t v = cap(addSat(c[x + 1], wo_ + 1), 0, x);
        if (v < c[x]) m[x] = m[x + 1], c[x] = v, st[x] = kDirE;
      }
    if (h_ < 2) return;
    sweep<Pass::First, false>();
    sweep<Pass::Set, true>();
    do {
      sweep<Pass::Check, false>();
      counter_ = 0;
      sweep<Pass::Check, true>();
    } while (counter_ > 0);
  }

  const int32_t* cost() const { return cost_; }
  intptr_t costStride() const { return W_; }

 private:
  struct Choice {
    int32_t v;
    uint8_t dir;
    L label;
  };

  static void fill(uint8_t* p, intptr_t n, uint8_t v, bool zero) {
    // The work areas may exceed what one int32 length covers on large regions.
    for (intptr_t done = 0; done < n;) {
      const intptr_t part = n - done < (intptr_t{1} << 30) ? n - done : intptr_t{1} << 30;
      if (zero) WYQ_FN(wyqsZero_8u)(p + done, static_cast<int32_t>(part));
      else WYQ_FN(wyqsSet_8u)(v, p + done, static_cast<int32_t>(part));
      done += part;
    }
  }
  L* mrow(int32_t y) const { return mk_ + static_cast<intptr_t>(y) * ms_; }
  int32_t* crow(int32_t y) const { return cost_ + static_cast<intptr_t>(y) * W_; }
  uint8_t* srow(int32_t y) const { return state_ + static_cast<intptr_t>(y) * W_; }
  uint8_t* arow(int32_t y) const { return active_ + (static_cast<intptr_t>(y) + 1) * W_; }
  int32_t base(int32_t y, int32_t x) const {
    return static_cast<int32_t>(src_[static_cast<intptr_t>(y) * srcStep_ + x]) << 23;
  }
  int32_t cap(int32_t v, int32_t y, int32_t x) const {
    const int32_t b = base(y, x);
    return v > b ? v : b;
  }

  void seedRow(int32_t y) {
    const L* m = mrow(y);
    int32_t* c = crow(y);
    uint8_t* st = srow(y);
    for (int32_t x = 0; x < w_; ++x) {
      if (m[x] != 0) {
        c[x] = base(y, x);
        st[x] = kDirSeed;
      } else {
        c[x] = kWsUnreached;
      }
    }
  }

  // A candidate through a neighbour of cost qc whose label is at `from`; a later one replaces the choice
  // only when strictly smaller.
  __attribute__((always_inline)) static void offer(Choice& ch, bool first, int32_t qc, const L* from, int32_t weight,
                                                   uint8_t dir) {
    const int32_t v = addSat(qc, weight);
    if (first || v < ch.v) ch = {v, dir, *from};
  }
  __attribute__((always_inline)) void consider(Choice& ch, bool first, int32_t qx, int32_t qy, int32_t weight,
                                               uint8_t dir) const {
    offer(ch, first, crow(qy)[qx], mrow(qy) + qx, weight, dir);
  }
  // The fast-marching combination of the horizontal neighbour hx, of cost hc, and the pixel x of the
  // previous row. Costs are never negative: their differences fit int32, and hc + wo 32 unsigned bits.
  __attribute__((always_inline)) void march(Choice& ch, int32_t hc, int32_t hx, int32_t y, int32_t py, int32_t x,
                                            uint8_t hdir, uint8_t vdir) const {
    const int32_t b = addSat(crow(py)[x], wo_);
    const uint32_t u = static_cast<uint32_t>(hc) + static_cast<uint32_t>(wo_);
    const int32_t a = u > static_cast<uint32_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(u);
    if (b < a) ch = {b, vdir, mrow(py)[x]};
    else ch = {a, hdir, mrow(y)[hx]};
    const int32_t diff = a - b;
    const uint32_t d = static_cast<uint32_t>(diff < 0 ? -diff : diff);
    if (d <= static_cast<uint32_t>(wo_)) ch.v -= kFmmSub[d];
  }

  // The candidate of pixel x of row y for the pass, its direction and sweep; returns the new cost. hc is
  // the cost of the sweep's horizontal neighbour (x - 1 left to right, x + 1 right to left), which the
  // sweeps carry in a register rather than reload it from the row just stored (the cost chain from pixel
  // to pixel would pass through store forwarding); unused for x = 0 left to right.
  template <Pass pass, bool up>
  __attribute__((always_inline)) int32_t evaluate(Choice& ch, bool ltr, int32_t x, int32_t y, int32_t hc) const {
    const int32_t py = up ? y + 1 : y - 1;
    const L* m = mrow(y);
    const uint8_t dV = up ? kDirS : kDirN, dVL = up ? kDirSW : kDirNW, dVR = up ? kDirSE : kDirNE;
    if (ltr && x == 0) {
      consider(ch, true, 0, py, wo_, dV);
      return cap(addSat(ch.v, 1), y, x);
    }
    if (F == Family::March) {
      if (ltr) march(ch, hc, x - 1, y, py, x, kDirW, dV);
      else march(ch, hc, x + 1, y, py, x, kDirE, dV);
      return cap(addSat(ch.v, 1), y, x);
    }
    // The candidates of the previous row first, off the chain of costs along the row; the horizontal
    // neighbour, first in the order, then wins unless one of them is strictly smaller.
    Choice vb{};
    bool vertical = true;
    if (!ltr) {
      vertical = sizeof(L) == 2 && F == Family::Eight && pass == Pass::First;
      if (vertical) consider(vb, true, x, py, wo_, dV);
    } else if (F == Family::Four) {
      consider(vb, true, x, py, wo_, dV);
    } else if (x == w_ - 1) {
      consider(vb, true, x - 1, py, wd_, dVL);
      consider(vb, false, x, py, wo_, dV);
    } else if (pass == Pass::Check && up) {
      consider(vb, true, x + 1, py, wd_, dVR);
      consider(vb, false, x, py, wo_, dV);
      consider(vb, false, x - 1, py, wd_, dVL);
    } else {
      consider(vb, true, x - 1, py, wd_, dVL);
      consider(vb, false, x, py, wo_, dV);
      consider(vb, false, x + 1, py, wd_, dVR);
    }
    // Costs are never negative, so hc + wo + 1 fits 32 unsigned bits: the horizontal candidate's
    // saturating sums are one unsigned sum and one clamp at 2^31 - 1, and it wins its comparison when
    // min(hc + wo, 2^31 - 1) <= vb.v.
    const uint32_t u = static_cast<uint32_t>(hc) + static_cast<uint32_t>(wo_);
    const uint32_t bar = vb.v == INT32_MAX ? UINT32_MAX : static_cast<uint32_t>(vb.v);
    if (!vertical || u <= bar) {
      ch.dir = ltr ? kDirW : kDirE;
      ch.label = ltr ? m[x - 1] : m[x + 1];
      const uint32_t u1 = u + 1;
      const int32_t c = u1 > static_cast<uint32_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(u1);
      const int32_t b = base(y, x);
      return c > b ? c : b;
    }
    ch = vb;
    return cap(addSat(vb.v, 1), y, x);
  }

  // The left-to-right sweeps of the first and set passes with 8 neighbours take the pixels from 1 to w - 2
  // a chunk at a time: the previous row's three candidates, which that row holds fixed for the sweep, are
  // chosen for the whole chunk first (in vectors), leaving the chain of costs along the row only the
  // comparison with the left neighbour. Pixel 0 and the last pixel keep their own rules; with 4 neighbours
  // the one candidate above or below is as cheap in the sweep itself.
  static constexpr int32_t kChunk = 128;
  struct Rise {
    uint32_t bar[kChunk];  // the best candidate's value, UINT32_MAX when saturated: the left one wins at or below
    int32_t cost[kChunk];  // the new cost through the best candidate
    int32_t dx[kChunk];    // its column offset, -1, 0 or 1
  };
  // The previous row's best candidates for pixels x0 .. x0 + n - 1, in the tie order of the first and set
  // passes: the left diagonal, then the pixel itself, then the right diagonal.
  template <bool up>
  __attribute__((always_inline)) void rise(Rise& r, int32_t x0, int32_t n, int32_t y) const {
    const int32_t py = up ? y + 1 : y - 1;
    const int32_t* cp = crow(py) + x0;
    const uint8_t* sr = src_ + static_cast<intptr_t>(y) * srcStep_ + x0;
    const uint32_t wo = static_cast<uint32_t>(wo_), wd = static_cast<uint32_t>(wd_);
    constexpr uint32_t kMax = INT32_MAX;
    for (int32_t i = 0; i < n; ++i) {
      uint32_t v = static_cast<uint32_t>(cp[i]) + wo;
      v = v < kMax ? v : kMax;
      uint32_t l = static_cast<uint32_t>(cp[i - 1]) + wd, h = static_cast<uint32_t>(cp[i + 1]) + wd;
      l = l < kMax ? l : kMax;
      h = h < kMax ? h : kMax;
      const bool vl = v < l;  // the pixel itself beats the left diagonal only when strictly smaller
      int32_t dx = vl ? 0 : -1;
      v = vl ? v : l;
      const bool hr = h < v;
      dx = hr ? 1 : dx;
      v = hr ? h : v;
      const uint32_t v1 = v + 1 < kMax ? v + 1 : kMax;
      const uint32_t base = static_cast<uint32_t>(sr[i]) << 23;
      r.bar[i] = v == kMax ? ~0u : v;
      r.cost[i] = static_cast<int32_t>(v1 > base ? v1 : base);
      r.dx[i] = dx;
    }
  }
  // Calls step(x, rise, x - x0) for the pixels 1 .. w - 2 in order, a chunk of previous-row candidates at a time.
  template <bool up, class Step>
  __attribute__((always_inline)) void middles(int32_t y, Step&& step) const {
    Rise r;
    for (int32_t x0 = 1; x0 < w_ - 1; x0 += kChunk) {
      const int32_t n = w_ - 1 - x0 < kChunk ? w_ - 1 - x0 : kChunk;
      rise<up>(r, x0, n, y);
      for (int32_t x = x0; x < x0 + n; ++x) step(x, r, x - x0);
    }
  }
  // The candidate of middle pixel x (chunk entry i) in a left-to-right first or set pass, hc the left
  // neighbour's cost; returns the new cost, as evaluate does.
  template <bool up>
  __attribute__((always_inline)) int32_t riseOrLeft(Choice& ch, const Rise& r, int32_t i, int32_t x, int32_t y,
                                                    int32_t hc) const {
    const uint32_t u = static_cast<uint32_t>(hc) + static_cast<uint32_t>(wo_);
    if (u <= r.bar[i]) {
      ch.dir = kDirW;
      ch.label = mrow(y)[x - 1];
      const uint32_t u1 = u + 1;
      const int32_t c = u1 > static_cast<uint32_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(u1);
      const int32_t b = base(y, x);
      return c > b ? c : b;
    }
    const int32_t dx = r.dx[i];
    ch.dir = up ? (dx < 0 ? kDirSW : dx > 0 ? kDirSE : kDirS) : (dx < 0 ? kDirNW : dx > 0 ? kDirNE : kDirN);
    ch.label = mrow(up ? y + 1 : y - 1)[x + dx];
    return r.cost[i];
  }

  // The fast-marching sweeps of the first and set passes likewise take the previous row's candidate of a
  // chunk of pixels first, both ways: b = min(cost + wo, 2^31 - 1) and the cost it gives alone.
  struct Below {
    int32_t b[kChunk];
    int32_t cost[kChunk];
  };
  template <bool up>
  __attribute__((always_inline)) void below(Below& f, int32_t x0, int32_t n, int32_t y) const {
    const int32_t* cp = crow(up ? y + 1 : y - 1) + x0;
    const uint8_t* sr = src_ + static_cast<intptr_t>(y) * srcStep_ + x0;
    constexpr uint32_t kMax = INT32_MAX;
    for (int32_t i = 0; i < n; ++i) {
      uint32_t v = static_cast<uint32_t>(cp[i]) + static_cast<uint32_t>(wo_);
      v = v < kMax ? v : kMax;
      const uint32_t v1 = v + 1 < kMax ? v + 1 : kMax;
      const uint32_t base = static_cast<uint32_t>(sr[i]) << 23;
      f.b[i] = static_cast<int32_t>(v);
      f.cost[i] = static_cast<int32_t>(v1 > base ? v1 : base);
    }
  }
  // Calls step(x, below, x - x0) for the pixels first .. last (first <= last), in increasing order when
  // ltr, else in decreasing order.
  template <bool up, bool ltr, class Step>
  __attribute__((always_inline)) void marches(int32_t y, int32_t first, int32_t last, Step&& step) const {
    Below f;
    for (int32_t done = 0; done <= last - first; done += kChunk) {
      const int32_t n = last - first + 1 - done < kChunk ? last - first + 1 - done : kChunk;
      const int32_t x0 = ltr ? first + done : last - done - n + 1;
      below<up>(f, x0, n, y);
      if (ltr)
        for (int32_t x = x0; x < x0 + n; ++x) step(x, f, x - x0);
      else
        for (int32_t x = x0 + n - 1; x >= x0; --x) step(x, f, x - x0);
    }
  }
  // The fast-marching candidate of pixel x (chunk entry i), hc the cost of its horizontal neighbour; as
  // march and evaluate give it, with the two cases without the correction, the common ones, taken whole.
  template <bool up>
  __attribute__((always_inline)) int32_t marchAt(Choice& ch, const Below& f, int32_t i, int32_t x, int32_t y,
                                                 int32_t hc, bool ltr) const {
    const int32_t b = f.b[i];
    const uint32_t u = static_cast<uint32_t>(hc) + static_cast<uint32_t>(wo_);
    const int32_t a = u > static_cast<uint32_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(u);
    const int32_t diff = a - b;
    const uint32_t d = static_cast<uint32_t>(diff < 0 ? -diff : diff);
    int32_t v;
    if (b < a) {
      ch.dir = up ? kDirS : kDirN;
      ch.label = mrow(up ? y + 1 : y - 1)[x];
      if (d > static_cast<uint32_t>(wo_)) return f.cost[i];
      v = b;
    } else {
      ch.dir = ltr ? kDirW : kDirE;
      ch.label = mrow(y)[ltr ? x - 1 : x + 1];
      if (d > static_cast<uint32_t>(wo_)) {
        const uint32_t u1 = u + 1;
        const int32_t c = u1 > static_cast<uint32_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(u1);
        const int32_t bs = base(y, x);
        return c > bs ? c : bs;
      }
      v = a;
    }
    return cap(addSat(v - kFmmSub[d], 1), y, x);
  }

  __attribute__((always_inline)) void markAround(int32_t x, int32_t y) {
    const bool eight = F == Family::Eight;
    for (int32_t dy = -1; dy <= 1; ++dy) {
      uint8_t* a = arow(y + dy);
      for (int32_t dx = -1; dx <= 1; ++dx) {
        if ((dx == 0 && dy == 0) || (!eight && dx != 0 && dy != 0)) continue;
        if (x + dx < 0 || x + dx >= w_) continue;
        a[x + dx] = 1;
      }
    }
  }

  // Looks at pixel x of row y in a set or check pass, hc as for evaluate; true when it changed. *cost
  // receives the pixel's cost after the look.
  template <Pass pass, bool up>
  __attribute__((always_inline)) bool look(bool ltr, int32_t x, int32_t y, int32_t hc, int32_t* cost) {
    Choice ch{};
    const int32_t c = evaluate<pass, up>(ch, ltr, x, y, hc);
    return settle(ch, c, x, y, cost);
  }
  // The rest of a look, for the candidate ch of new cost c.
  __attribute__((always_inline)) bool settle(const Choice& ch, int32_t c, int32_t x, int32_t y, int32_t* cost) {
    int32_t* cr = crow(y);
    L* m = mrow(y);
    uint8_t* st = srow(y);
    bool changed = false;
    const int32_t old = cr[x];
    *cost = old;
    if (c < old) {
      cr[x] = c, m[x] = ch.label, st[x] = ch.dir;
      *cost = c;
      changed = true;
    } else {
      const L parent = m[x + off_[st[x]]];
      if (parent != m[x]) m[x] = parent, changed = true;
    }
    if (changed) markAround(x, y);
    arow(y)[x] = 0;
    return changed;
  }

  // One pass over the rows after the first (downward) or before the last (upward), the first pass seeding
  // each row as it reaches it. A pass runs on a local copy of the flood, made once: the marker stores (8u
  // labels are char stores, which may alias anything whose address is known) then cannot change its
  // fields, so the row loops keep the pointers, strides and weights in registers instead of reloading
  // them after every store.
  template <Pass pass, bool up>
  __attribute__((noinline)) void sweep() {
    LevelFlood k(*this);
    bool sticky = false;
    if constexpr (up) {
      for (int32_t y = h_ - 2; y >= 0; --y) k.template sweepRowHere<pass, up>(y, pass == Pass::Set ? &sticky : nullptr);
    } else {
      for (int32_t y = 1; y < h_; ++y) {
        if (pass == Pass::First) k.seedRow(y);
        k.template sweepRowHere<pass, up>(y, nullptr);
      }
    }
    counter_ = k.counter_;
  }

  template <Pass pass, bool up>
  __attribute__((always_inline)) void sweepRowHere(int32_t y, bool* sticky) {
    if constexpr (pass == Pass::First) {
      int32_t* cr = crow(y);
      L* m = mrow(y);
      uint8_t* st = srow(y);
      // `prev`: the cost of the horizontal neighbour, as evaluate takes it.
      int32_t prev = 0;
      auto take = [&](int32_t x, const Choice& ch, int32_t c) { cr[x] = prev = c, m[x] = ch.label, st[x] = ch.dir; };
      auto edge = [&](int32_t x) __attribute__((always_inline)) {
        Choice ch{};
        if (st[x] != kDirSeed) take(x, ch, evaluate<pass, up>(ch, true, x, y, prev));
        else prev = cr[x];
      };
      if constexpr (F == Family::Four) {
        for (int32_t x = 0; x < w_; ++x) edge(x);
      } else if constexpr (F == Family::March) {
        edge(0);  // w >= 2, as with 8 neighbours
        marches<up, true>(y, 1, w_ - 1, [&](int32_t x, const Below& f, int32_t i) __attribute__((always_inline)) {
          Choice ch{};
          if (st[x] != kDirSeed) take(x, ch, marchAt<up>(ch, f, i, x, y, prev, true));
          else prev = cr[x];
        });
      } else {
        edge(0);  // w >= 2: a width of 1 runs the 4-neighbour passes
        middles<up>(y, [&](int32_t x, const Rise& r, int32_t i) __attribute__((always_inline)) {
          Choice ch{};
          if (st[x] != kDirSeed) take(x, ch, riseOrLeft<up>(ch, r, i, x, y, prev));
          else prev = cr[x];
        });
        edge(w_ - 1);
      }
      auto back = [&](int32_t x, Choice& ch, int32_t c) __attribute__((always_inline)) {
        if (c < cr[x]) take(x, ch, c);
        else prev = cr[x];
      };
      if constexpr (F == Family::March) {
        marches<up, false>(y, 0, w_ - 2, [&](int32_t x, const Below& f, int32_t i) __attribute__((always_inline)) {
          Choice ch{};
          if (st[x] != kDirSeed) back(x, ch, marchAt<up>(ch, f, i, x, y, prev, false));
          else prev = cr[x];
        });
      } else {
        for (int32_t x = w_ - 2; x >= 0; --x) {
          Choice ch{};
          if (st[x] != kDirSeed) back(x, ch, evaluate<pass, up>(ch, false, x, y, prev));
          else prev = cr[x];
        }
      }
      return;
    }
    if (pass == Pass::Check && !flags_[y]) return;
    const uint8_t* st = srow(y);
    const uint8_t* a = arow(y);
    const int32_t* cr = crow(y);
    bool changed = false;
    if constexpr (pass == Pass::Check) {
      // Few pixels are active in the later passes: they are taken from the map 32 at a time as a bit
      // mask, in the sweep's order. A look that changes its pixel may mark the next one of the sweep, so
      // then the mask is read again past it.
      auto activeBits = [&](int32_t x0) {
        using V = simd::VU8;
        constexpr int kN = simd::Lanes<V>::kN;
        uint32_t bits = 0;
        for (int i = 0; i < 32; i += kN)
          bits |= (~simd::byteSignBits(simd::load<V>(a + x0 + i) == V{}) & simd::allLanes(kN)) << i;
        return bits;
      };
      // The map's rows are W_ >= w_ entries, a multiple of 32, and 0 from w_ on.
      for (int32_t x0 = 0; x0 < w_; x0 += 32)
        for (uint32_t m = activeBits(x0); m;) {
          const int j = __builtin_ctz(m);
          const int32_t x = x0 + j;
          int32_t nc;
          if (look<pass, up>(true, x, y, x > 0 ? cr[x - 1] : 0, &nc)) {
            changed = true;
            m = j == 31 ? 0 : activeBits(x0) & (~0u << (j + 1));
          } else {
            m &= m - 1;
          }
        }
      // Right to left from w_ - 2.
      for (int32_t x0 = (w_ - 2) & ~31; x0 >= 0; x0 -= 32) {
        const int top = w_ - 2 - x0;  // the last bit of the block to visit (31 below the first block)
        uint32_t m = activeBits(x0) & (top >= 31 ? ~0u : (2u << top) - 1);
        while (m) {
          const int j = 31 - __builtin_clz(m);
          int32_t nc;
          if (look<pass, up>(false, x0 + j, y, cr[x0 + j + 1], &nc)) {
            changed = true;
            m = activeBits(x0) & ((1u << j) - 1);
          } else {
            m &= ~(1u << j);
          }
        }
      }
    } else {
      int32_t prev = 0;  // as in the first pass
      auto visit = [&](int32_t x, bool ltr) __attribute__((always_inline)) {
        if (st[x] != kDirSeed) changed |= look<pass, up>(ltr, x, y, prev, &prev);
        else prev = cr[x];
      };
      if constexpr (F == Family::Four) {
        for (int32_t x = 0; x < w_; ++x) visit(x, true);
      } else if constexpr (F == Family::March) {
        visit(0, true);
        marches<up, true>(y, 1, w_ - 1, [&](int32_t x, const Below& f, int32_t i) __attribute__((always_inline)) {
          Choice ch{};
          if (st[x] != kDirSeed) changed |= settle(ch, marchAt<up>(ch, f, i, x, y, prev, true), x, y, &prev);
          else prev = cr[x];
        });
      } else {
        visit(0, true);
        middles<up>(y, [&](int32_t x, const Rise& r, int32_t i) __attribute__((always_inline)) {
          Choice ch{};
          if (st[x] != kDirSeed) changed |= settle(ch, riseOrLeft<up>(ch, r, i, x, y, prev), x, y, &prev);
          else prev = cr[x];
        });
        visit(w_ - 1, true);
      }
      if constexpr (F == Family::March) {
        marches<up, false>(y, 0, w_ - 2, [&](int32_t x, const Below& f, int32_t i) __attribute__((always_inline)) {
          Choice ch{};
          if (st[x] != kDirSeed) changed |= settle(ch, marchAt<up>(ch, f, i, x, y, prev, false), x, y, &prev);
          else prev = cr[x];
        });
      } else {
        for (int32_t x = w_ - 2; x >= 0; --x) visit(x, false);
      }
    }
    if (sticky && sizeof(L) == 2 && F != Family::Eight) {
      *sticky |= changed;
      changed = *sticky;
    }
    flags_[y] = 0;
    if (changed) {
      flags_[y - 1] = 1;
      flags_[y + 1] = 1;
      ++counter_;
    }
  }

  const uint8_t* src_;
  intptr_t srcStep_;
  L* mk_;
  intptr_t ms_;
  int32_t w_, h_;
  intptr_t W_;
  int32_t* cost_;
  uint8_t *state_, *active_, *flags_;
  int32_t wo_, wd_;
  intptr_t off_[10];
  int32_t counter_ = 1;
};

}  // namespace segment
WYQ_NS_END

#endif
