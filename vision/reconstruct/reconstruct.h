// Morphological reconstruction by raster scans: one plain downward and one plain upward pass, then cycles
// of a checking downward and a checking upward pass that visit only rows that may still change (the row
// flags), until a checking pass changes nothing. A visited row is first combined with its neighbour row
// (8-neighbour: the 3-wide extreme of it), then swept along the row under the mask.
//
// Told for dilation; erosion exchanges every maximum and minimum. Floating-point selections keep the
// operand orders that the result on +0 / -0 depends on:
//   forward sweep:  t = r > v ? r : v, then t < m ? t : m  (equal: the row value, then the mask value);
//   backward sweep: t = v > r ? v : r, then m < t ? m : t  (equal: the carry, then t);
//   row extreme (8-neighbour): 32f folds step(r, v), 64f step(v, r), with the three-pixel pair forms below.
// NaN: every sweep takes the forward rule (a NaN carry gives way to the row value, a NaN row value takes
// the mask value, a NaN mask value gives NaN) and NaN against NaN is no change, so the cycles end.
#ifndef WYQ_VISION_RECONSTRUCT_RECONSTRUCT_H
#define WYQ_VISION_RECONSTRUCT_RECONSTRUCT_H

#include <stdint.h>
#include <string.h>

#include <type_traits>

#include "frame/export.h"
#include "wyq/wyqsignal.h"
#include "wyq/wyqvision.h"

WYQ_DECLARE_ENTRY(wyqsSet_8u)
WYQ_DECLARE_ENTRY(wyqsMaxEvery_8u)
WYQ_DECLARE_ENTRY(wyqsMinEvery_8u)
WYQ_DECLARE_ENTRY(wyqsMaxEvery_16u)
WYQ_DECLARE_ENTRY(wyqsMinEvery_16u)
WYQ_DECLARE_ENTRY(wyqsMaxEvery_32f)
WYQ_DECLARE_ENTRY(wyqsMinEvery_32f)
WYQ_DECLARE_ENTRY(wyqsMaxEvery_64f)
WYQ_DECLARE_ENTRY(wyqsMinEvery_64f)

WYQ_NS_BEGIN
namespace reconstruct {

template <class T, bool kDil>
struct Recon {
  static constexpr bool kFloat = std::is_floating_point_v<T>;
  static bool nan(T x) { return kFloat && x != x; }
  // step(a, b): a when it is strictly more extreme, else b.
  static T step(T a, T b) { return kDil ? (a > b ? a : b) : (a < b ? a : b); }
  // The clamp by the mask: t when it lies strictly inside the mask bound, else m.
  static T clampFwd(T t, T m) { return kDil ? (t < m ? t : m) : (t > m ? t : m); }
  static bool changed(T now, T before) { return !(now == before) && !(nan(now) && nan(before)); }

  static void combine(const T* n, T* row, T* out, int32_t w) {
    const uint32_t len = static_cast<uint32_t>(w);
    if constexpr (std::is_same_v<T, uint8_t>) (kDil ? WYQ_FN(wyqsMaxEvery_8u) : WYQ_FN(wyqsMinEvery_8u))(n, row, out, len);
    else if constexpr (std::is_same_v<T, uint16_t>) (kDil ? WYQ_FN(wyqsMaxEvery_16u) : WYQ_FN(wyqsMinEvery_16u))(n, row, out, len);
    else if constexpr (std::is_same_v<T, float>) (kDil ? WYQ_FN(wyqsMaxEvery_32f) : WYQ_FN(wyqsMinEvery_32f))(n, row, out, len);
    else (kDil ? WYQ_FN(wyqsMaxEvery_64f) : WYQ_FN(wyqsMinEvery_64f))(n, row, out, len);
  }

  // The 3-wide extreme of a row, the window cut to the row (x - 1, x, x + 1).
  static T fold(T r, T v) { return std::is_same_v<T, double> ? step(v, r) : step(r, v); }
  static void rowExtreme3(const T* s, T* d, int32_t n) {
    if (n <= 3) {
      // Head and tail of the general kernel: dst[1] is dst[0] with src[2] folded in (a copy for n = 2).
      T r = s[0];
      if (n >= 2) r = fold(r, s[1]);
      d[0] = r;
      if (n >= 2) {
        if (n == 3) r = fold(r, s[2]);
        d[1] = r;
      }
      if (n == 3) d[2] = fold(s[2], s[1]);
      return;
    }
    T r = fold(s[0], s[1]);
    d[0] = r;
    d[1] = fold(r, s[2]);
    int32_t j = 2;
    if (n >= 5) {
      for (int32_t t = 1; t + 1 < n - 2; t += 2, j += 2) {
        const T p0 = s[t], p1 = s[t + 1], p2 = s[t + 2], p3 = s[t + 3];
        if constexpr (std::is_same_v<T, double>) {
          const T h = step(p2, p1);
          d[j] = step(h, p0);
          d[j + 1] = step(h, p3);
        } else {
          const T h = step(p1, p2);
          d[j] = step(p0, h);
          d[j + 1] = step(h, p3);
        }
      }
    }
    r = fold(s[n - 1], s[n - 2]);
    d[n - 1] = r;
    for (int32_t x = n - 2; x >= j; --x) {
      r = fold(r, s[x - 1]);
      d[x] = r;
    }
  }

  // Forward sweep of s into d under m (s may be d); returns whether a pixel of d changed.
  static bool forward(const T* s, const T* m, T* d, int32_t w) {
    T r = s[0];
    bool ch = false;
    for (int32_t x = 0; x < w; ++x) {
      r = clampFwd(step(r, s[x]), m[x]);
      ch |= changed(r, d[x]);
      d[x] = r;
    }
    return ch;
  }
  // In place, reporting whether some pixel differs from its mask value (the 32f/64f first-row test).
  static bool forwardAgainstMask(T* d, const T* m, int32_t w) {
    forward(d, m, d, w);
    bool diff = false;
    for (int32_t x = 0; x < w; ++x) diff |= changed(d[x], m[x]);
    return diff;
  }
  // Backward sweep of s into d under m (s may be d): equal values keep the carry, then the combined value.
  static bool backward(const T* s, const T* m, T* d, int32_t w) {
    T r = s[w - 1];
    bool ch = false;
    for (int32_t x = w - 1; x >= 0; --x) {
      const T v = s[x], mk = m[x];
      T out;
      if (nan(mk) || nan(v)) {
        out = mk;
      } else {
        const T t = nan(r) ? v : (kDil ? (v > r ? v : r) : (v < r ? v : r));
        out = kDil ? (mk < t ? mk : t) : (mk > t ? mk : t);
      }
      r = out;
      ch |= changed(out, d[x]);
      d[x] = out;
    }
    return ch;
  }
};

struct Image {
  const uint8_t* mask;
  intptr_t maskStep;
  uint8_t* marker;
  intptr_t markerStep;
  int32_t w, h;
  bool eight;
  uint8_t* rows[4];
  uint8_t* flags;
};

template <class T, bool kDil>
class Driver {
  using R = Recon<T, kDil>;

 public:
  explicit Driver(const Image& im) : im_(im) {}

  void run() {
    const int32_t H = im_.h;
    WYQ_FN(wyqsSet_8u)(1, im_.flags, H);
    plain(0, H, 1, 1, 0);
    if (H >= 2) plain(H - 2, -1, -1, 0, 1);
    int32_t mode = 2;
    for (;;) {
      const int32_t e = check(mode, true);
      if (e == 0) break;
      const int32_t u = check(mode, false);
      if (static_cast<double>(u) > 0.9 * static_cast<double>(e)) mode -= 2;
      if (u == 0) break;
    }
  }

 private:
  T* marker(int32_t r) const { return reinterpret_cast<T*>(im_.marker + static_cast<intptr_t>(r) * im_.markerStep); }
  const T* mask(int32_t r) const {
    return reinterpret_cast<const T*>(im_.mask + static_cast<intptr_t>(r) * im_.maskStep);
  }
  T* row(int k) const { return reinterpret_cast<T*>(im_.rows[k]); }

  // The neighbour values of row r from row nb: the row itself (4-neighbour) or its 3-wide extreme.
  const T* neighbour(int32_t nb, int k) const {
    if (!im_.eight) return marker(nb);
    R::rowExtreme3(marker(nb), row(k), im_.w);
    return row(k);
  }

  void plain(int32_t first, int32_t end, int32_t dir, int32_t firstSwitch, int k) {
    const int32_t w = im_.w;
    for (int32_t r = first; r != end; r += dir) {
      T* mk = marker(r);
      if (!(r == first && firstSwitch)) R::combine(neighbour(r - dir, k), mk, mk, w);
      R::forward(mk, mask(r), mk, w);
      R::backward(mk, mask(r), mk, w);
    }
  }

  // One checking pass (downward when down); returns the number of rows it changed.
  int32_t check(int32_t mode, bool down) {
    const int32_t w = im_.w, H = im_.h;
    const int32_t first = down ? 0 : H - 1, end = down ? H : -1, dir = down ? 1 : -1;
    uint8_t* flag = im_.flags;
    int32_t count = 0;
    bool prevNonZero = false;
    {
      T* mk = marker(first);
      const T* m = mask(first);
      if (mode > 0) {
        if (flag[first]) {
          const bool c = down ? R::forward(mk, m, mk, w) : R::backward(mk, m, mk, w);
          flag[first] = c;
          count += c;
          prevNonZero = c;
        }
      } else if (mode == 0) {
        if (down) {
          if constexpr (std::is_same_v<T, uint8_t>) flag[first] = R::forward(mk, m, mk, w);
          else if constexpr (std::is_same_v<T, uint16_t>) flag[first] |= R::forward(mk, m, mk, w);
          else flag[first] = (flag[first] & 1) | R::forwardAgainstMask(mk, m, w);
        } else {
          flag[first] |= R::backward(mk, m, mk, w);
        }
      }
    }
    T* comb = row(0);
    const int k = down ? 2 : 3;
    for (int32_t r = first + dir; r != end; r += dir) {
      if (!flag[r] && !prevNonZero) {
        prevNonZero = false;
        continue;
      }
      T* mk = marker(r);
      const T* m = mask(r);
      R::combine(neighbour(r - dir, k), mk, comb, w);
      uint8_t f;
      if (mode > 0) {
        f = down ? R::forward(comb, m, mk, w) : R::backward(comb, m, mk, w);
      } else {
        f = R::forward(comb, m, mk, w);
        f |= R::backward(mk, m, mk, w);
      }
      flag[r] = f;
      flag[r - dir] |= f;
      count += f != 0;
      prevNonZero = f != 0;
    }
    return count;
  }

  Image im_;
};

}  // namespace reconstruct
WYQ_NS_END

#endif
