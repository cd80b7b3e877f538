// The flood fills behind one calling shape, and a reference flood: breadth-first over the 4 or 8
// neighbours, a pixel joining when it meets the criterion (equal to the seed, inside the seed's window, or
// admitted from the neighbour it is reached from), all tests on the image as it was before the call.
#ifndef WYQ_TESTS_VISION_FILL_FILL_SUPPORT_H
#define WYQ_TESTS_VISION_FILL_FILL_SUPPORT_H

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

#include "support/buffers.h"
#include "wyq/wyqvision.h"

namespace wyq::test {

// Tests a flood fill by running the library's function and an independent queue-based flood on the
// same input, then comparing the results. checkFill drives this: it builds a Criterion from the
// seed pixel, lets referenceFill produce the expected image and region record, and calls the
// library through callFill on a framed copy. callFill picks the function from a per-type table by
// kind, connectivity and channel count. The input image stays unmodified throughout, so both
// floods start from the same pixels.
enum class Kind { Equal, Range, Grad };

// One image of w × h pixels of C channels, rows packed.
template <class T>
struct Pix {
  int w, h, C;
  std::vector<T> v;
  Pix(int w_, int h_, int c_) : w(w_), h(h_), C(c_), v(static_cast<size_t>(w_) * h_ * c_) {}
  // Pointer to the first of the C samples of a pixel, with no bounds check. With w = 4 and C = 3,
  // at(3, 1) starts at sample (1 * 4 + 3) * 3 = 21. The cast comes first so that the product is
  // formed in size_t rather than int.
  T* at(int x, int y) { return &v[(static_cast<size_t>(y) * w + x) * C]; }
  const T* at(int x, int y) const { return &v[(static_cast<size_t>(y) * w + x) * C]; }
};

// The exported fills of type T: [kind][eight][three channels].
template <class T>
struct FillFns {
  using One = StatusCode (*)(T*, int32_t, Size2D, Point2D, T, FilledRegion*, Wyq8u*);
  using Three = StatusCode (*)(T*, int32_t, Size2D, Point2D, const T*, FilledRegion*, Wyq8u*);
  using OneD = StatusCode (*)(T*, int32_t, Size2D, Point2D, T, T, T, FilledRegion*, Wyq8u*);
  using ThreeD = StatusCode (*)(T*, int32_t, Size2D, Point2D, const T*, const T*, const T*, FilledRegion*, Wyq8u*);
  // Index 0 holds the 4-neighbour function and index 1 the 8-neighbour one. The table is filled by
  // position, and range1 and grad1 share a type, as do range3 and grad3, so swapping either pair
  // would still compile and call the wrong fill.
  One eq1[2];
  Three eq3[2];
  OneD range1[2], grad1[2];
  ThreeD range3[2], grad3[2];
};

// The unnamed parameter only selects the overload by type; its value is unused.
#define WYQ_TEST_FNS(TN, T)                                                                               \
  inline const FillFns<T>& fns(T) {                                                                       \
    static const FillFns<T> f{{wyqiFloodFill_4Con_##TN##_C1IR, wyqiFloodFill_8Con_##TN##_C1IR},           \
                              {wyqiFloodFill_4Con_##TN##_C3IR, wyqiFloodFill_8Con_##TN##_C3IR},           \
                              {wyqiFloodFill_Range4Con_##TN##_C1IR, wyqiFloodFill_Range8Con_##TN##_C1IR}, \
                              {wyqiFloodFill_Grad4Con_##TN##_C1IR, wyqiFloodFill_Grad8Con_##TN##_C1IR},   \
                              {wyqiFloodFill_Range4Con_##TN##_C3IR, wyqiFloodFill_Range8Con_##TN##_C3IR}, \
                              {wyqiFloodFill_Grad4Con_##TN##_C3IR, wyqiFloodFill_Grad8Con_##TN##_C3IR}};  \
    return f;                                                                                             \
  }
// checkFill and callFill work for these three sample types only, because fns has no overload for
// others.
WYQ_TEST_FNS(8u, Wyq8u)
WYQ_TEST_FNS(16u, Wyq16u)
WYQ_TEST_FNS(32f, Wyq32f)
#undef WYQ_TEST_FNS

// Calls the fill of the kind on rows `step` bytes apart; nv, mn, mx hold C values.
template <class T>
StatusCode callFill(Kind k, bool eight, int C, T* img, int step, Size2D roi, Point2D seed, const T* nv, const T* mn,
                    const T* mx, FilledRegion* reg, Wyq8u* buf) {
  const FillFns<T>& f = fns(T{});
  const int e = eight ? 1 : 0;
  switch (k) {
    case Kind::Equal:
      return C == 1 ? f.eq1[e](img, step, roi, seed, nv[0], reg, buf) : f.eq3[e](img, step, roi, seed, nv, reg, buf);
    case Kind::Range:
      return C == 1 ? f.range1[e](img, step, roi, seed, nv[0], mn[0], mx[0], reg, buf)
                    : f.range3[e](img, step, roi, seed, nv, mn, mx, reg, buf);
    case Kind::Grad:
      return C == 1 ? f.grad1[e](img, step, roi, seed, nv[0], mn[0], mx[0], reg, buf)
                    : f.grad3[e](img, step, roi, seed, nv, mn, mx, reg, buf);
  }
  return StatusOk;
}

// Equal and Range share one size query; Grad has its own. A failed query is recorded as a test
// failure but does not stop the caller, which still receives n.
inline int32_t bufferSize(Kind k, int w, int h) {
  int32_t n = 0;
  const StatusCode st = k == Kind::Grad ? wyqiFloodFillGetSize_Grad({w, h}, &n) : wyqiFloodFillGetSize({w, h}, &n);
  EXPECT_EQ(st, StatusOk);
  return n;
}

// Criterion of the reference, written from the definitions.
template <class T>
struct Criterion {
  Kind kind;
  int C;
  T s[3], mn[3], mx[3];
  // Range windows.
  bool inWindow(const T* q) const {
    for (int c = 0; c < C; ++c) {
      if constexpr (std::is_floating_point_v<T>) {
        // The negated test makes a NaN sample or bound refuse the pixel. A negative delta can
        // leave the window empty: s = 1, mn = -2, mx = 1 gives 3..2, which nothing meets.
        const float lo = s[c] - mn[c], hi = s[c] + mx[c];
        if (!(lo <= q[c] && q[c] <= hi)) return false;
      } else {
        // Computed in long and clamped to the range of T, so the window cannot wrap. For 8-bit
        // samples, seed 250 with mx = 10 gives hi = 255, not 4. The maximum taken from ~T{0} is
        // right for unsigned T only.
        const long lo = std::max<long>(0, long(s[c]) - long(mn[c]));
        const long hi = std::min<long>(long(T(~T{0})), long(s[c]) + long(mx[c]));
        if (q[c] < lo || q[c] > hi) return false;
      }
    }
    return true;
  }
  // Gradient admission of q from p.
  bool admits(const T* q, const T* p) const {
    for (int c = 0; c < C; ++c) {
      if constexpr (std::is_floating_point_v<T>) {
        // Recentres the interval p - mn .. p + mx so that one absolute value tests both ends. With
        // mn = 1 and mx = 3, h = -1 and sp = 2: from p = 10, q = 13 gives 2 and q = 9 gives -2,
        // both admitted, while q = 14 gives 3 and is refused.
        const float h = 0.5f * (mn[c] - mx[c]), sp = 0.5f * (mn[c] + mx[c]);
        // The volatile store rounds the result to float before the comparison, so extra
        // intermediate precision cannot change a decision at the edge.
        volatile float t = (q[c] + h) - p[c];
        if (!(std::fabs(t) <= sp)) return false;
      } else {
        const long d = long(q[c]) - long(p[c]);
        if (d < -long(mn[c]) || d > long(mx[c])) return false;
      }
    }
    return true;
  }
  // Only Grad looks at p, so only there can the answer depend on the neighbour a pixel is reached
  // from.
  bool joins(const T* q, const T* p) const {
    switch (kind) {
      case Kind::Equal:
        for (int c = 0; c < C; ++c)
          if (!(q[c] == s[c])) return false;
        return true;
      case Kind::Range: return inWindow(q);
      case Kind::Grad: return admits(q, p);
    }
    return false;
  }
};

// The reference: returns the image after the fill and the expected record (untouched when *wrote is false).
template <class T>
Pix<T> referenceFill(const Pix<T>& in, Point2D seed, bool eight, const Criterion<T>& cr, const T* nv,
                     FilledRegion* reg, bool* wrote) {
  Pix<T> out = in;
  *wrote = true;
  // An Equal fill whose new value matches the seed in every channel does nothing and leaves reg as
  // the caller set it. A NaN never equals itself, so a NaN new value goes on to fill.
  if (cr.kind == Kind::Equal) {
    bool same = true;
    for (int c = 0; c < in.C; ++c) same &= nv[c] == cr.s[c];
    if (same) {
      *wrote = false;
      return out;
    }
  }
  std::vector<char> seen(static_cast<size_t>(in.w) * in.h, 0);
  std::vector<Point2D> q{seed};
  size_t head = 0;
  // The seed is queued without being tested, so even a NaN seed yields area 1. Pixels are marked
  // when queued, not when taken, so none is queued or counted twice.
  seen[static_cast<size_t>(seed.y) * in.w + seed.x] = 1;
  int x0 = seed.x, x1 = seed.x, y0 = seed.y, y1 = seed.y;
  double area = 0;
  while (head < q.size()) {
    // Copied, since push_back below may reallocate q and invalidate a reference.
    const Point2D p = q[head++];
    ++area;
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        if ((!dx && !dy) || (!eight && dx && dy)) continue;
        const int u = p.x + dx, v = p.y + dy;
        if (u < 0 || v < 0 || u >= in.w || v >= in.h || seen[static_cast<size_t>(v) * in.w + u]) continue;
        // A refused pixel stays unmarked, because under Grad another neighbour may still admit it.
        if (!cr.joins(in.at(u, v), in.at(p.x, p.y))) continue;
        seen[static_cast<size_t>(v) * in.w + u] = 1;
        q.push_back({u, v});
      }
  }
  for (int y = 0; y < in.h; ++y)
    for (int x = 0; x < in.w; ++x)
      if (seen[static_cast<size_t>(y) * in.w + x])
        for (int c = 0; c < in.C; ++c) out.at(x, y)[c] = nv[c];
  reg->area = area;
  // Unused channels must be zero here, as sameRegion compares the whole record.
  for (int c = 0; c < 3; ++c) reg->value[c] = c < in.C ? double(nv[c]) : 0.0;
  reg->x = x0, reg->y = y0, reg->width = x1 - x0 + 1, reg->height = y1 - y0 + 1;
  return out;
}

// Comparing bytes lets identical NaN values match, which a field-by-field == would reject.
inline ::testing::AssertionResult sameRegion(const FilledRegion& a, const FilledRegion& b) {
  if (std::memcmp(&a, &b, sizeof a) == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "region area " << a.area << " value " << a.value[0] << "," << a.value[1]
                                       << "," << a.value[2] << " rect " << a.x << "," << a.y << "," << a.width << ","
                                       << a.height << " against area " << b.area << " value " << b.value[0] << ","
                                       << b.value[1] << "," << b.value[2] << " rect " << b.x << "," << b.y << ","
                                       << b.width << "," << b.height;
}

// Runs a fill on a sentinel-framed copy with a sentinel-framed buffer of exactly the queried size at byte
// offset `bufOff`, and checks the image, the record and the frames against the reference.
template <class T>
void checkFill(Kind k, bool eight, const Pix<T>& in, Point2D seed, const T* nv, const T* mn, const T* mx,
               size_t bufOff = 3) {
  Criterion<T> cr{k, in.C, {}, {}, {}};
  for (int c = 0; c < in.C; ++c) cr.s[c] = in.at(seed.x, seed.y)[c], cr.mn[c] = mn[c], cr.mx[c] = mx[c];
  SentinelImage<T> img(in.w * in.C, in.h, 8, 4);
  for (int y = 0; y < in.h; ++y) std::memcpy(img.row(y), in.at(0, y), sizeof(T) * in.w * in.C);
  SentinelBuffer<Wyq8u> buf(bufferSize(k, in.w, in.h), bufOff);
  FilledRegion got, want;
  // Both records start with the same pattern, so when the reference writes nothing they match only
  // if the library also left its record alone.
  std::memset(&got, 0x5A, sizeof got);
  std::memset(&want, 0x5A, sizeof want);
  bool wrote = false;
  const Pix<T> ref = referenceFill(in, seed, eight, cr, nv, &want, &wrote);
  // The call must succeed, so a Range caller has to pass a new value outside the seed's window;
  // one inside is refused with ErrBadArgument.
  ASSERT_EQ(callFill(k, eight, in.C, img.data(), img.step(), {in.w, in.h}, seed, nv, mn, mx, &got, buf.data()),
            StatusOk);
  EXPECT_TRUE(img.intact());
  EXPECT_TRUE(buf.intact());
  EXPECT_TRUE(sameRegion(got, want)) << in.w << "x" << in.h << " seed " << seed.x << "," << seed.y;
  for (int y = 0; y < in.h; ++y)
    ASSERT_EQ(std::memcmp(img.row(y), ref.at(0, y), sizeof(T) * in.w * in.C), 0)
        << in.w << "x" << in.h << " C" << in.C << " eight " << eight << " seed " << seed.x << "," << seed.y
        << " row " << y;
}

}  // namespace wyq::test

#endif
