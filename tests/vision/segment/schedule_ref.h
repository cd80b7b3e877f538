// Plain models of the level-flooding watersheds, written from their definitions step by step: the pass
// schedule (which rows, in which order, which pixels), each position's candidate list and tie order, the
// cost or level-and-distance rule, the parent re-reading and the row flags and active marks. No vector,
// no word skipping, no local copies: one function per pass, one pixel at a time.
//
// Level8u: the 8u relief with 8u labels (wide = false) or 16u labels (wide = true); Level32f: the 32f
// relief with 16u labels. Both return the final labels and the work maps the entries leave in their buffers.
#ifndef WYQ_TESTS_VISION_SEGMENT_SCHEDULE_REF_H
#define WYQ_TESTS_VISION_SEGMENT_SCHEDULE_REF_H

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace wyq::test::schedule {

// Direction codes: 0 seed, 1 E, 2 NE, 3 N, 4 NW, 5 W, 6 SW, 7 S, 8 SE, 9 none.
constexpr int kDirDx[10] = {0, 1, 1, 0, -1, -1, -1, 0, 1, 0};
constexpr int kDirDy[10] = {0, 0, -1, -1, -1, 0, 1, 1, 1, 0};
enum Dir : uint8_t { Seed = 0, E = 1, NE = 2, N = 3, NW = 4, W = 5, SW = 6, S = 7, SE = 8, None = 9 };

// ---------------------------------------------------------------------------------------------------
// 8u reliefs: one signed int32 cost per pixel, level·2^23 plus the steps since the path last rose.
// ---------------------------------------------------------------------------------------------------
struct Level8u {
  int w, h, norm;
  bool wide;
  std::vector<uint8_t> relief;
  std::vector<int> label;
  std::vector<int32_t> cost;
  std::vector<uint8_t> state;
  std::vector<uint8_t> active;  // rows -1 .. h
  std::vector<uint8_t> flag;    // rows -1 .. h
  int counter = 0;
  int fam = 0;  // 4, 8, or 3 for fast marching
  int32_t wo = 0, wd = 0;

  static constexpr int32_t kUnreached = 0x7FC00000;

  // FMM_SUB from its formula: 64 - d/2 - sqrt(2·64² - d²)/2 to the nearest integer.
  static int32_t fmmSub(int d) {
    return static_cast<int32_t>(std::lround(64.0 - d / 2.0 - std::sqrt(2.0 * 64 * 64 - double(d) * d) / 2.0));
  }

  Level8u(std::vector<uint8_t> rel, std::vector<int> mk, int w_, int h_, int norm_, bool wide_)
      : w(w_), h(h_), norm(norm_), wide(wide_), relief(std::move(rel)), label(std::move(mk)) {
    fam = w == 1 || norm == 1 ? 4 : norm == 3 ? 3 : 8;
    if (fam == 3) wo = 63;
    if (fam == 8 && norm == 2) wo = 10, wd = 14;
    cost.assign(w * h, 0);
    state.assign(w * h, None);
    active.assign(w * (h + 2), 0);
    flag.assign(h + 2, 1);
  }

  int32_t base(int x, int y) const { return int32_t(relief[y * w + x]) << 23; }
  int32_t& C(int x, int y) { return cost[y * w + x]; }
  int& Lb(int x, int y) { return label[y * w + x]; }
  uint8_t& St(int x, int y) { return state[y * w + x]; }
  uint8_t& Act(int x, int y) { return active[(y + 1) * w + x]; }
  uint8_t& Flag(int y) { return flag[y + 1]; }
  static int32_t add(int32_t a, int32_t b) {
    const int64_t s = int64_t(a) + b;
    return s > INT32_MAX ? INT32_MAX : int32_t(s);  // reached on long rows without a seed
  }
  int32_t newCost(int32_t B, int x, int y) const {
    const int32_t c = add(B, 1), b = base(x, y);
    return c > b ? c : b;
  }

  void seedRow(int y) {
    for (int x = 0; x < w; ++x) {
      if (Lb(x, y) != 0) C(x, y) = base(x, y), St(x, y) = Seed;
      else C(x, y) = kUnreached;
    }
  }

  struct Choice {
    int32_t value;  // the chosen candidate's value, before + 1 and the level cap
    int qx, qy;
    uint8_t dir;
  };
  struct Cand {
    int dx, dy;  // dy: 0 the row itself, 1 the previous row
    int32_t weight;
    uint8_t downDir, upDir;
  };

  // The candidate list of a position for the pass kind ('F' first, 'S' set, 'C' check), the vertical
  // direction and the sweep (ltr or the right-to-left return), for the 4- and 8-neighbour families.
  std::vector<Cand> candidates(char pass, bool up, bool ltr, int x) const {
    const Cand L{-1, 0, wo, W, W}, R{1, 0, wo, E, E}, V{0, 1, wo, N, S}, VL{-1, 1, wd, NW, SW}, VR{1, 1, wd, NE, SE};
    if (!ltr) {
      if (fam == 8 && wide && pass == 'F') return {R, V};
      return {R};
    }
    if (x == 0) return {V};
    if (fam == 4) return {L, V};
    if (x == w - 1) return {L, VL, V};
    if (pass == 'C' && up) return {L, VR, V, VL};
    return {L, VL, V, VR};
  }

  Choice evaluate(char pass, bool up, bool ltr, int x, int y) {
    const int py = up ? y + 1 : y - 1;
    if (fam == 3 && !(ltr && x == 0)) {
      const int hx = ltr ? x - 1 : x + 1;
      const int32_t a = add(C(hx, y), wo), b = add(C(x, py), wo);
      Choice ch = b < a ? Choice{b, x, py, uint8_t(up ? S : N)} : Choice{a, hx, y, uint8_t(ltr ? W : E)};
      const int32_t d = a > b ? a - b : b - a;
      if (d <= wo) ch.value -= fmmSub(d);
      return ch;
    }
    if (fam == 3) return {add(C(x, py), wo), x, py, uint8_t(up ? S : N)};
    const std::vector<Cand> list = candidates(pass, up, ltr, x);
    Choice best{};
    for (size_t i = 0; i < list.size(); ++i) {
      const Cand& c = list[i];
      const int qx = x + c.dx, qy = c.dy ? py : y;
      const int32_t v = add(C(qx, qy), c.weight);
      if (i == 0 || v < best.value) best = {v, qx, qy, up ? c.upDir : c.downDir};
    }
    return best;
  }

  void take(int x, int y, const Choice& ch, int32_t c) {
    C(x, y) = c;
    Lb(x, y) = Lb(ch.qx, ch.qy);
    St(x, y) = ch.dir;
  }

  void markAround(int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        if (dx == 0 && dy == 0) continue;
        if (fam != 8 && dx != 0 && dy != 0) continue;
        if (x + dx < 0 || x + dx >= w) continue;
        Act(x + dx, y + dy) = 1;
      }
  }

  bool look(char pass, bool up, bool ltr, int x, int y) {
    const Choice ch = evaluate(pass, up, ltr, x, y);
    const int32_t c = newCost(ch.value, x, y);
    bool changed = false;
    if (c < C(x, y)) {
      take(x, y, ch, c);
      changed = true;
    } else {
      const uint8_t s = St(x, y);
      const int parent = Lb(x + kDirDx[s], y + kDirDy[s]);
      if (parent != Lb(x, y)) Lb(x, y) = parent, changed = true;
    }
    if (changed) markAround(x, y);
    Act(x, y) = 0;
    return changed;
  }

  void firstPass() {
    for (int y = 1; y < h; ++y) {
      seedRow(y);
      for (int x = 0; x < w; ++x)
        if (St(x, y) != Seed) {
          const Choice ch = evaluate('F', false, true, x, y);
          take(x, y, ch, newCost(ch.value, x, y));
        }
      for (int x = w - 2; x >= 0; --x)
        if (St(x, y) != Seed) {
          const Choice ch = evaluate('F', false, false, x, y);
          const int32_t c = newCost(ch.value, x, y);
          if (c < C(x, y)) take(x, y, ch, c);
        }
    }
  }

  // A set ('S') or check ('C') pass over rows first .. last.
  void pass(char kind, int first, int last, bool up) {
    bool sticky = false;
    for (int y = first; up ? y >= last : y <= last; y += up ? -1 : 1) {
      if (kind == 'C' && !Flag(y)) continue;
      bool changed = false;
      auto visit = [&](int x, bool ltr) {
        if (kind == 'S' ? St(x, y) != Seed : Act(x, y) != 0) changed |= look(kind, up, ltr, x, y);
      };
      for (int x = 0; x < w; ++x) visit(x, true);
      for (int x = w - 2; x >= 0; --x) visit(x, false);
      // With 16u labels the set pass of the 4-neighbour and fast-marching families keeps its indicator.
      if (kind == 'S' && wide && fam != 8) {
        sticky |= changed;
        changed = sticky;
      }
      Flag(y) = 0;
      if (changed) Flag(y - 1) = 1, Flag(y + 1) = 1, ++counter;
    }
  }

  void run() {
    counter = 1;
    seedRow(0);
    for (int x = 1; x < w; ++x)
      if (St(x, 0) != Seed) {
        Lb(x, 0) = Lb(x - 1, 0);
        C(x, 0) = newCost(add(C(x - 1, 0), wo), x, 0);
        St(x, 0) = W;
      }
    for (int x = w - 2; x >= 0; --x)
      if (St(x, 0) != Seed) {
        const int32_t c = newCost(add(C(x + 1, 0), wo), x, 0);
        if (c < C(x, 0)) Lb(x, 0) = Lb(x + 1, 0), C(x, 0) = c, St(x, 0) = E;
      }
    if (h < 2) return;
    firstPass();
    pass('S', h - 2, 0, true);
    do {
      pass('C', 1, h - 1, false);
      counter = 0;
      pass('C', h - 2, 0, true);
    } while (counter > 0);
  }
};

// ---------------------------------------------------------------------------------------------------
// 32f reliefs: a level (float) and a distance (int32) per pixel.
// ---------------------------------------------------------------------------------------------------
struct Level32f {
  int w, h, norm;
  std::vector<float> relief;
  std::vector<int> label;
  std::vector<float> level;
  std::vector<int32_t> dist;
  std::vector<uint8_t> dir;
  std::vector<uint8_t> flag;  // rows -1 .. h
  int fam = 0;                // 4, 8, or 3 for fast marching
  int32_t wo = 0, wd = 0;

  static constexpr float kMax = 3.4028235e38f;
  static constexpr int32_t kFar = 2147483647;

  Level32f(std::vector<float> rel, std::vector<int> mk, int w_, int h_, int norm_)
      : w(w_), h(h_), norm(norm_), relief(std::move(rel)), label(std::move(mk)) {
    fam = w == 1 || norm == 1 ? 4 : norm == 3 ? 3 : 8;
    if (fam == 3) wo = 255;
    if (fam == 8 && norm == 2) wo = 10, wd = 14;
    level.resize(w * h);
    dist.assign(w * h, 0);
    dir.resize(w * h);
    for (int i = 0; i < w * h; ++i) {
      level[i] = label[i] ? relief[i] : kMax;
      dir[i] = label[i] ? Seed : None;
    }
    flag.assign(h + 2, 0);
  }

  static uint32_t bits(float v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    return u;
  }
  static int32_t wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }
  int i(int x, int y) const { return y * w + x; }
  uint8_t& Flag(int y) { return flag[y + 1]; }

  struct Cand {
    int label;
    float level;
    int32_t dist;  // weighted, then + 1 once finished
    uint8_t code;
  };
  Cand offer(int x, int y, int32_t weight, uint8_t code) const {
    const int n = i(x, y);
    if (!label[n]) return {0, kMax, kFar, None};
    return {label[n], level[n], wrap(int64_t(dist[n]) + weight), code};
  }
  // A later candidate: only when labelled, and lower, or level-equal by bits and strictly nearer.
  void better(Cand& best, int x, int y, int32_t weight, uint8_t code) const {
    if (!label[i(x, y)]) return;
    const Cand c = offer(x, y, weight, code);
    if (c.level < best.level || (bits(c.level) == bits(best.level) && c.dist < best.dist)) best = c;
  }
  static Cand finish(Cand c) {
    c.dist = wrap(int64_t(c.dist) + 1);
    return c;
  }

  void take(int x, int y, const Cand& c) {
    const int p = i(x, y);
    label[p] = c.label;
    if (c.level < relief[p]) level[p] = relief[p], dist[p] = 0;
    else level[p] = c.level, dist[p] = c.dist;
    dir[p] = c.code;
  }

  // The relaxation rule; true when the pixel counts as changed.
  bool relax(int x, int y, const Cand& c) {
    const int p = i(x, y);
    const float V0 = level[p];
    const int32_t D0 = dist[p];
    const float A = relief[p];
    bool repair = false;
    if (label[p] == 0) {
      take(x, y, c);
    } else if (level[p] > c.level) {
      if (bits(level[p]) == bits(A)) {
        if (dist[p] >= 2) label[p] = c.label, level[p] = A, dist[p] = 0, dir[p] = c.code;
        else repair = true;
      } else {
        take(x, y, c);
      }
    } else if (bits(level[p]) == bits(c.level)) {
      if (c.dist < dist[p]) label[p] = c.label, level[p] = c.level, dist[p] = c.dist, dir[p] = c.code;
      else repair = true;
    } else {
      repair = true;
    }
    if (repair) {
      const int qx = x + kDirDx[dir[p]], qy = y + kDirDy[dir[p]], q = i(qx, qy);
      if (label[q] != label[p]) {
        label[p] = label[q];
        if (bits(level[q]) == bits(level[p])) dist[p] = wrap(int64_t(dist[q]) + 1);
        else level[p] = A > level[q] ? A : level[q], dist[p] = 0;
        return true;
      }
    }
    return bits(level[p]) != bits(V0) || dist[p] != D0;
  }

  // The candidates of a position, combined: 'V' the vertical neighbour alone; 'L' or 'R' the horizontal
  // neighbour first, then the row vy (for the 8-neighbour family the diagonals in the order `order`).
  Cand position(char at, int x, int y, int vy, bool up, const char* order = nullptr) const {
    const uint8_t dV = up ? S : N, dVL = up ? SW : NW, dVR = up ? SE : NE;
    if (at == 'V') return finish(offer(x, vy, fam == 3 ? 255 : wo, dV));
    const int hx = at == 'L' ? x - 1 : x + 1;
    const uint8_t hc = at == 'L' ? W : E;
    if (fam == 3) {
      Cand hC = offer(hx, y, 255, hc), best = hC;
      better(best, x, vy, 255, dV);
      const int hp = i(hx, y), vp = i(x, vy);
      if (label[hp] && label[vp] && bits(level[hp]) == bits(level[vp])) {
        const int32_t a = wrap(int64_t(dist[hp]) + 255), b = wrap(int64_t(dist[vp]) + 255);
        const int64_t gap = a > b ? int64_t(a) - b : int64_t(b) - a;
        if (gap <= 255) {
          const double s = std::sqrt(131072.0 - double(gap) * double(gap));
          best.dist = static_cast<int32_t>(std::trunc((double(a) + double(b) + s) * 0.5 + 0.5)) - 255;
        }
      }
      return finish(best);
    }
    Cand best = offer(hx, y, wo, hc);
    if (fam == 4) {
      better(best, x, vy, wo, dV);
      return finish(best);
    }
    for (const char* o = order; *o; ++o) {
      if (*o == 'l') better(best, x - 1, vy, wd, dVL);
      if (*o == 'v') better(best, x, vy, wo, dV);
      if (*o == 'r') better(best, x + 1, vy, wd, dVR);
    }
    return finish(best);
  }

  // One step of a row kernel: skip seeds; take (first-pass rule) or relax.
  bool step(bool first, char at, int x, int y, int vy, bool up, const char* order = nullptr) {
    if (dir[i(x, y)] == Seed) return false;
    const Cand c = position(at, x, y, vy, up, order);
    if (first) {
      take(x, y, c);
      return true;
    }
    return relax(x, y, c);
  }

  void endRow(int y, bool ch, bool onlyBelow) {
    Flag(y) = ch;
    if (!onlyBelow) Flag(y - 1) |= ch;
    Flag(y + 1) |= ch;
  }

  // Row kernels, in the position orders of their table.
  void down(int y, bool first) {
    const int vy = y - 1;
    bool ch = false;
    if (fam == 8) {
      ch |= step(first, 'V', 0, y, vy, false);
      for (int x = 1; x <= w - 2; ++x) ch |= step(first, 'L', x, y, vy, false, "lvr");
      ch |= step(false, 'L', w - 1, y, vy, false, "lv");
      ch |= step(false, 'V', w - 1, y, vy, false);
      for (int x = w - 2; x >= 1; --x) ch |= step(false, 'R', x, y, vy, false, "rvl");
      ch |= step(false, 'R', 0, y, vy, false, "rv");
    } else {
      ch |= step(first, 'V', 0, y, vy, false);
      for (int x = 1; x <= w - 1; ++x) ch |= step(first, 'L', x, y, vy, false);
      ch |= step(false, 'V', w - 1, y, vy, false);
      for (int x = w - 2; x >= 0; --x) ch |= step(false, 'R', x, y, vy, false);
    }
    endRow(y, ch, false);
  }
  void upRow(int y) {
    const int vy = y + 1;
    bool ch = false;
    if (fam == 8) {
      ch |= step(false, 'V', w - 1, y, vy, true);
      for (int x = w - 2; x >= 1; --x) ch |= step(false, 'R', x, y, vy, true, "rvl");
      ch |= step(false, 'R', 0, y, vy, true, "rv");
      ch |= step(false, 'V', 0, y, vy, true);
      for (int x = 1; x <= w - 2; ++x) ch |= step(false, 'L', x, y, vy, true, "lvr");
      ch |= step(false, 'L', w - 1, y, vy, true, "lv");
    } else {
      ch |= step(false, 'V', w - 1, y, vy, true);
      for (int x = w - 2; x >= 0; --x) ch |= step(false, 'R', x, y, vy, true);
      ch |= step(false, 'V', 0, y, vy, true);
      for (int x = 1; x <= w - 1; ++x) ch |= step(false, 'L', x, y, vy, true);
    }
    endRow(y, ch, false);
  }
  // Row 0: the entry's two passes (first = true) or the horizontal kernel.
  void row0(bool first) {
    const int32_t wt = fam == 3 ? 255 : wo;
    bool ch = false;
    for (int x = 1; x < w; ++x) {
      if (dir[i(x, 0)] == Seed) continue;
      const Cand c = finish(offer(x - 1, 0, wt, W));
      if (first) take(x, 0, c), ch = true;
      else ch |= relax(x, 0, c);
    }
    for (int x = w - 2; x >= 0; --x)
      if (dir[i(x, 0)] != Seed) ch |= relax(x, 0, finish(offer(x + 1, 0, wt, E)));
    endRow(0, ch, true);
  }

  void run() {
    row0(true);
    for (int y = 1; y < h; ++y) down(y, true);
    for (int y = h - 2; y >= 0; --y) upRow(y);
    for (;;) {
      bool changed = false;
      if (Flag(0)) row0(false), changed = true;
      if (h == 1) break;
      for (int y = 1; y < h; ++y)
        if (Flag(y)) down(y, false), changed |= Flag(y) != 0;
      if (!changed) break;
      bool upChanged = false;
      for (int y = h - 2; y >= 0; --y)
        if (Flag(y)) upRow(y), upChanged |= Flag(y) != 0;
      if (!upChanged) break;
    }
  }
};

}  // namespace wyq::test::schedule

#endif
