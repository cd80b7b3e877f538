// Pyramidal Lucas-Kanade tracking: the state sizes and layout, the check orders, and tracking on pyramids
// sampled from a smooth analytic texture (each level drawn from the texture at its own scale, so the
// expected motion is known exactly): a known shift in every element type, whole-level against patch levels,
// identical frames, uniform regions, windows that leave the image, a missing level, the exact 8u sums on a
// high-contrast checkerboard, and agreement of the builds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

#include "support/crossbuild.h"
#include "wyq/wyqvision.h"

namespace wyq::test {
namespace {

template <class T> struct Api;
template <> struct Api<Wyq8u> {
  static constexpr ElemType kType = Elem8u;
  static constexpr auto init = wyqiOpticalFlowPyrLKInit_8u_C1R;
  static constexpr auto track = wyqiOpticalFlowPyrLK_8u_C1R;
  static constexpr const char* kName = "wyqiOpticalFlowPyrLK_8u_C1R";
  static Wyq8u of(double v) { return static_cast<Wyq8u>(std::lround(std::fmin(std::fmax(v, 0.0), 255.0))); }
};
template <> struct Api<Wyq16u> {
  static constexpr ElemType kType = Elem16u;
  static constexpr auto init = wyqiOpticalFlowPyrLKInit_16u_C1R;
  static constexpr auto track = wyqiOpticalFlowPyrLK_16u_C1R;
  static constexpr const char* kName = "wyqiOpticalFlowPyrLK_16u_C1R";
  static Wyq16u of(double v) { return static_cast<Wyq16u>(std::lround(std::fmin(std::fmax(v * 200.0, 0.0), 65535.0))); }
};
template <> struct Api<Wyq32f> {
  static constexpr ElemType kType = Elem32f;
  static constexpr auto init = wyqiOpticalFlowPyrLKInit_32f_C1R;
  static constexpr auto track = wyqiOpticalFlowPyrLK_32f_C1R;
  static constexpr const char* kName = "wyqiOpticalFlowPyrLK_32f_C1R";
  static Wyq32f of(double v) { return static_cast<Wyq32f>(v); }
};

double smooth(double x, double y) {
  return 128.0 + 50.0 * std::sin(0.31 * x + 0.13 * y) + 40.0 * std::cos(0.17 * x - 0.29 * y) +
         20.0 * std::sin(0.07 * x * 0.5 + 0.21 * y);
}

// A rate-2 pyramid whose level L holds f(x * 2^L - sx, y * 2^L - sy): the content moved by (sx, sy).
template <class T>
struct Pyr {
  std::vector<std::vector<T>> images;
  std::vector<Wyq8u*> ptrs;
  std::vector<Size2D> sizes;
  std::vector<double> scales;
  std::vector<int32_t> steps;
  Pyramid rec{};

  template <class F>
  Pyr(Size2D base, int top, F f, int pad = 3) {
    Size2D s = base;
    for (int L = 0; L <= top; ++L) {
      const int step = s.width + pad;
      std::vector<T> img(static_cast<size_t>(step) * s.height, T(0));
      const double k = std::ldexp(1.0, L);
      for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) img[static_cast<size_t>(y) * step + x] = Api<T>::of(f(x * k, y * k));
      images.push_back(std::move(img));
      sizes.push_back(s);
      scales.push_back(1.0 / k);
      steps.push_back(static_cast<int32_t>(step * sizeof(T)));
      s = Size2D{(s.width + 1) / 2, (s.height + 1) / 2};
    }
    for (auto& i : images) ptrs.push_back(reinterpret_cast<Wyq8u*>(i.data()));
    rec.levelImages = ptrs.data();
    rec.levelSizes = sizes.data();
    rec.levelScales = scales.data();
    rec.levelSteps = steps.data();
    rec.topLevel = top;
  }
};

template <class T>
struct State {
  std::vector<uint8_t> block;
  OpticalFlowPyrLKState* st = nullptr;
  State(int win, Size2D roi) {
    int32_t size = 0;
    EXPECT_EQ(wyqiOpticalFlowPyrLKGetSize(win, roi, Api<T>::kType, 0, &size), StatusOk);
    block.assign(static_cast<size_t>(size), 0);
    EXPECT_EQ(Api<T>::init(&st, roi, win, 0, block.data()), StatusOk);
  }
};

struct Tracked {
  std::vector<Point2D32f> next;
  std::vector<Wyq8s> status;
  std::vector<Wyq32f> error;
};

template <class T>
Tracked track(const Pyr<T>& a, const Pyr<T>& b, const std::vector<Point2D32f>& prev, int win, int maxLevel, Size2D stateRoi,
          int iters = 20, float thr = 0.01f, const std::vector<Point2D32f>* start = nullptr) {
  State<T> s(win, stateRoi);
  Tracked r{start ? *start : prev, std::vector<Wyq8s>(prev.size(), -99), std::vector<Wyq32f>(prev.size(), -1.0f)};
  EXPECT_EQ(Api<T>::track(&a.rec, &b.rec, prev.data(), r.next.data(), r.status.data(), r.error.data(),
                          static_cast<int>(prev.size()), win, maxLevel, iters, thr, s.st),
            StatusOk);
  return r;
}

TEST(OpticalFlowState, SizesLayoutAndChecks) {
  struct Case { ElemType type; int32_t size; } cases[] = {{Elem8u, 20990}, {Elem16u, 60736}, {Elem32f, 46108}};
  for (const auto& c : cases) {
    int32_t size = -1;
    EXPECT_EQ(wyqiOpticalFlowPyrLKGetSize(9, {64, 48}, c.type, 12345, &size), StatusOk);
    EXPECT_EQ(size, c.size) << c.type;
  }
  int32_t size = -1;
  EXPECT_EQ(wyqiOpticalFlowPyrLKGetSize(0, {64, 48}, Elem8u, 0, &size), ErrSize);
  EXPECT_EQ(wyqiOpticalFlowPyrLKGetSize(9, {0, 48}, Elem8u, 0, &size), ErrSize);
  EXPECT_EQ(wyqiOpticalFlowPyrLKGetSize(9, {64, 0}, Elem8u, 0, nullptr), ErrSize);
  EXPECT_EQ(wyqiOpticalFlowPyrLKGetSize(9, {64, 48}, Elem16s, 0, nullptr), ErrDataType);
  EXPECT_EQ(wyqiOpticalFlowPyrLKGetSize(9, {64, 48}, Elem32f, 0, nullptr), ErrNullPointer);
  // Sizes beyond 2^31 - 1 (whole-level images, windows, or the filters' buffer) are refused, unwritten.
  for (auto [win, roi] : {std::pair{9, Size2D{30000, 30000}}, std::pair{50000, Size2D{4, 4}},
                          std::pair{9, Size2D{2147483647, 1}}}) {
    size = -7;
    EXPECT_EQ(wyqiOpticalFlowPyrLKGetSize(win, roi, Elem16u, 0, &size), ErrSizeOverflow) << win;
    EXPECT_EQ(size, -7);
  }
  EXPECT_EQ(size, -7);

  // The header: fields as given, the work area at the first multiple of 16 after it.
  alignas(64) uint8_t block[256];
  const uintptr_t header = sizeof(OpticalFlowPyrLKState);
  EXPECT_EQ(header, sizeof(void*) == 8 ? 40u : 32u);
  EXPECT_EQ(offsetof(OpticalFlowPyrLKState, workArea), sizeof(void*) == 8 ? 32u : 28u);
  for (int off : {0, 1}) {
    OpticalFlowPyrLKState* st = nullptr;
    ASSERT_EQ(wyqiOpticalFlowPyrLKInit_16u_C1R(&st, {7, 5}, 3, 99, block + off), StatusOk);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(st), block + off);
    EXPECT_EQ(st->roiWidth, 7);
    EXPECT_EQ(st->roiHeight, 5);
    EXPECT_EQ(st->workSetCount, 1);
    EXPECT_EQ(st->elemType, Elem16u);
    EXPECT_EQ(st->hint, 99);
    EXPECT_EQ(st->winSize, 3);
    const long want = sizeof(void*) == 8 ? (off == 0 ? 48 : 47) : (off == 0 ? 32 : 47);
    EXPECT_EQ(st->workArea - block - off, want) << off;
  }
  OpticalFlowPyrLKState* st = nullptr;
  EXPECT_EQ(wyqiOpticalFlowPyrLKInit_8u_C1R(nullptr, {1, 1}, 0, 0, nullptr), ErrSize);
  EXPECT_EQ(wyqiOpticalFlowPyrLKInit_8u_C1R(&st, {1, 0}, 1, 0, block), ErrSize);
  EXPECT_EQ(wyqiOpticalFlowPyrLKInit_8u_C1R(nullptr, {1, 1}, 1, 0, block), ErrNullPointer);
  EXPECT_EQ(wyqiOpticalFlowPyrLKInit_32f_C1R(&st, {1, 1}, 1, 0, nullptr), ErrNullPointer);
  EXPECT_EQ(st, nullptr);
  ASSERT_EQ(wyqiOpticalFlowPyrLKInit_32f_C1R(&st, {1, 1}, 1, 0, block), StatusOk);
  EXPECT_EQ(st->elemType, Elem32f);
  ASSERT_EQ(wyqiOpticalFlowPyrLKInit_8u_C1R(&st, {1, 1}, 1, 0, block), StatusOk);
  EXPECT_EQ(st->elemType, Elem8u);
}

TEST(OpticalFlowTrack, ChecksInOrder) {
  Pyr<Wyq32f> a({32, 32}, 2, smooth);
  State<Wyq32f> s(5, {32, 32});
  State<Wyq8u> other(5, {32, 32});
  Point2D32f prev{16, 16}, next{16, 16};
  Wyq8s status = 77;
  Wyq32f err = -1;
  auto call = [&](const Pyramid* p1, const Pyramid* p2, const Point2D32f* pp, Point2D32f* np, Wyq8s* stp, Wyq32f* ep,
                  int n, int win, int maxLevel, int iters, float thr, OpticalFlowPyrLKState* st) {
    return wyqiOpticalFlowPyrLK_32f_C1R(p1, p2, pp, np, stp, ep, n, win, maxLevel, iters, thr, st);
  };
  const Pyramid* p = &a.rec;
  EXPECT_EQ(call(nullptr, p, &prev, &next, &status, &err, 0, 0, -1, 0, -1, s.st), ErrNullPointer);
  EXPECT_EQ(call(p, nullptr, &prev, &next, &status, &err, 1, 5, 0, 1, 0, s.st), ErrNullPointer);
  EXPECT_EQ(call(p, p, nullptr, &next, &status, &err, 1, 5, 0, 1, 0, s.st), ErrNullPointer);
  EXPECT_EQ(call(p, p, &prev, nullptr, &status, &err, 1, 5, 0, 1, 0, s.st), ErrNullPointer);
  EXPECT_EQ(call(p, p, &prev, &next, nullptr, &err, 1, 5, 0, 1, 0, s.st), ErrNullPointer);
  EXPECT_EQ(call(p, p, &prev, &next, &status, nullptr, 1, 5, 0, 1, 0, s.st), ErrNullPointer);
  EXPECT_EQ(call(p, p, &prev, &next, &status, &err, 1, 5, 0, 1, 0, nullptr), ErrNullPointer);
  EXPECT_EQ(call(p, p, &prev, &next, &status, &err, 0, 0, -1, 0, -1, other.st), ErrSize);
  EXPECT_EQ(call(p, p, &prev, &next, &status, &err, 1, 0, -1, 0, -1, other.st), ErrSize);
  EXPECT_EQ(call(p, p, &prev, &next, &status, &err, 1, 7, -1, 0, -1, other.st), ErrSize);
  // A state of another element type: after the window test, before the argument tests.
  EXPECT_EQ(call(p, p, &prev, &next, &status, &err, 1, 5, -1, 0, -1, other.st), ErrSpecMismatch);
  EXPECT_EQ(call(p, p, &prev, &next, &status, &err, 1, 5, -1, 1, 0, s.st), ErrBadArgument);
  EXPECT_EQ(call(p, p, &prev, &next, &status, &err, 1, 5, 0, 0, 0, s.st), ErrBadArgument);
  EXPECT_EQ(call(p, p, &prev, &next, &status, &err, 1, 5, 0, 1, -0.5f, s.st), ErrBadArgument);
  // Levels beyond either pyramid, and statuses that would not fit a signed byte.
  Pyr<Wyq32f> low({32, 32}, 1, smooth);
  EXPECT_EQ(call(p, p, &prev, &next, &status, &err, 1, 5, 3, 1, 0, s.st), ErrBadArgument);
  EXPECT_EQ(call(p, &low.rec, &prev, &next, &status, &err, 1, 5, 2, 1, 0, s.st), ErrBadArgument);
  EXPECT_EQ(call(&low.rec, p, &prev, &next, &status, &err, 1, 5, 2, 1, 0, s.st), ErrBadArgument);
  Pyramid deep = a.rec;
  deep.topLevel = 200;
  EXPECT_EQ(call(&deep, &deep, &prev, &next, &status, &err, 1, 5, 127, 1, 0, s.st), ErrBadArgument);
  EXPECT_EQ(status, 77);
  EXPECT_EQ(err, -1.0f);
  EXPECT_EQ(next.x, 16.0f);
  // A NaN threshold is not refused.
  EXPECT_EQ(call(p, p, &prev, &next, &status, &err, 1, 5, 2, 3, std::nanf(""), s.st), StatusOk);
}

template <class T>
void shiftCase() {
  const double sx = 1.5, sy = -0.75;
  Pyr<T> a({64, 48}, 2, smooth);
  Pyr<T> b({64, 48}, 2, [&](double x, double y) { return smooth(x - sx, y - sy); });
  const std::vector<Point2D32f> prev = {{20, 20}, {32, 24}, {40.5f, 27.25f}, {26, 30}, {44, 18}};
  for (int win : {9, 15}) {
    // Whole-level images for every level, patches for every level, and a split between them.
    const Tracked whole = track(a, b, prev, win, 2, {65, 49});
    const Tracked patch = track(a, b, prev, win, 2, {1, 1});
    const Tracked split = track(a, b, prev, win, 2, {20, 20});
    for (size_t i = 0; i < prev.size(); ++i) {
      for (const Tracked* r : {&whole, &patch, &split}) {
        EXPECT_EQ(r->status[i], 0) << i << " window " << win;
        EXPECT_NEAR(r->next[i].x, prev[i].x + sx, 0.05) << i << " window " << win;
        EXPECT_NEAR(r->next[i].y, prev[i].y + sy, 0.05) << i << " window " << win;
        EXPECT_GE(r->error[i], 0.0f);
        EXPECT_LT(r->error[i], (std::is_same_v<T, Wyq16u> ? 200.0f : 1.0f)) << i;
      }
      EXPECT_NEAR(whole.next[i].x, patch.next[i].x, 0.01) << i;
      EXPECT_NEAR(whole.next[i].y, patch.next[i].y, 0.01) << i;
    }
  }
  // Identical frames: no move, no residual, on one level and on three.
  for (int maxLevel : {0, 2}) {
    const Tracked same = track(a, a, prev, 9, maxLevel, {1, 1});
    const Tracked sameWhole = track(a, a, prev, 9, maxLevel, {65, 49});
    for (size_t i = 0; i < prev.size(); ++i)
      for (const Tracked* r : {&same, &sameWhole}) {
        EXPECT_EQ(r->status[i], 0);
        EXPECT_NEAR(r->next[i].x, prev[i].x, 1e-3);
        EXPECT_NEAR(r->next[i].y, prev[i].y, 1e-3);
        // The two windows come from different kernels (row pairs in the second): equal up to rounding.
        EXPECT_NEAR(r->error[i], 0.0f, (std::is_same_v<T, Wyq8u> ? 0.0 : 0.05));
      }
  }
}

TEST(OpticalFlowTrack, KnownShift8u) { shiftCase<Wyq8u>(); }
TEST(OpticalFlowTrack, KnownShift16u) { shiftCase<Wyq16u>(); }
TEST(OpticalFlowTrack, KnownShift32f) { shiftCase<Wyq32f>(); }

template <class T>
void lostCases() {
  // Uniform left half: a point there has no gradient and is lost at the coarsest level, estimate kept.
  auto half = [](double x, double y) { return x < 32 ? 90.0 : smooth(x, y); };
  Pyr<T> a({64, 48}, 2, half);
  const std::vector<Point2D32f> prev = {{8, 24}, {48, 24}};
  const std::vector<Point2D32f> guess = {{9.25f, 23.5f}, {48, 24}};
  for (Size2D roi : {Size2D{65, 49}, Size2D{1, 1}}) {
    const Tracked r = track(a, a, prev, 7, 2, roi, 20, 0.01f, &guess);
    EXPECT_EQ(r.status[0], 3);
    EXPECT_EQ(r.error[0], 0.0f);
    EXPECT_EQ(r.next[0].x, 9.25f);
    EXPECT_EQ(r.next[0].y, 23.5f);
    EXPECT_EQ(r.status[1], 0);
  }
  // A second window wholly outside the image at level 0: lost there with the current estimate.
  Pyr<T> s({64, 48}, 0, smooth);
  const std::vector<Point2D32f> far = {{200, 24}, {30, 24}};
  const std::vector<Point2D32f> p2 = {{30, 24}, {30, 24}};
  for (Size2D roi : {Size2D{65, 49}, Size2D{1, 1}}) {
    const Tracked r = track(s, s, p2, 7, 0, roi, 20, 0.01f, &far);
    EXPECT_EQ(r.status[0], 1);
    EXPECT_EQ(r.error[0], 0.0f);
    EXPECT_EQ(r.next[0].x, 200.0f);
    EXPECT_EQ(r.status[1], 0);
  }
  // A missing first-image level: the points visiting it are lost there, the others carry on.
  Pyr<T> m({64, 48}, 1, smooth);
  m.ptrs[1] = nullptr;
  const std::vector<Point2D32f> two = {{20, 20}, {40, 30}};
  for (Size2D roi : {Size2D{65, 49}, Size2D{40, 30}, Size2D{1, 1}}) {
    const Tracked r = track(m, m, two, 7, 1, roi);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(r.status[i], 2) << roi.width;
      EXPECT_EQ(r.error[i], 0.0f);
    }
  }
  // Missing second-image level 0: lost at level 0.
  Pyr<T> n({64, 48}, 1, smooth);
  n.ptrs[0] = nullptr;
  Pyr<T> full({64, 48}, 1, smooth);
  for (Size2D roi : {Size2D{65, 49}, Size2D{1, 1}}) {
    const Tracked r = track(full, n, two, 7, 1, roi);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(r.status[i], 1) << roi.width;
      EXPECT_EQ(r.error[i], 0.0f);
    }
  }
}

TEST(OpticalFlowTrack, LostPoints8u) { lostCases<Wyq8u>(); }
TEST(OpticalFlowTrack, LostPoints32f) { lostCases<Wyq32f>(); }

// 2 x 2 squares of 0 and 255: rows of 21 window pixels whose squared derivative products (128 x 127.5
// at every edge) pass 2^31 when summed in 32 bits; exact sums track the small shift.
TEST(OpticalFlowTrack, HighContrast8uSumsExactly) {
  auto board = [](double x, double y) {
    const long cx = static_cast<long>(std::floor(x / 2)), cy = static_cast<long>(std::floor(y / 2));
    return ((cx + cy) & 1) ? 255.0 : 0.0;
  };
  // The second frame: the board bilinearly interpolated at (x - 0.4, y - 0.3).
  auto moved = [&](double x, double y) {
    const double u = x - 0.4, v = y - 0.3, i = std::floor(u), j = std::floor(v), fx = u - i, fy = v - j;
    return (1 - fy) * ((1 - fx) * board(i, j) + fx * board(i + 1, j)) + fy * ((1 - fx) * board(i, j + 1) + fx * board(i + 1, j + 1));
  };
  auto still = board;
  Pyr<Wyq8u> a({48, 48}, 0, still);
  Pyr<Wyq8u> b({48, 48}, 0, moved);
  const std::vector<Point2D32f> prev = {{24, 24}, {23.5f, 22}};
  for (Size2D roi : {Size2D{49, 49}, Size2D{1, 1}}) {
    const Tracked r = track(a, b, prev, 21, 0, roi);
    for (size_t i = 0; i < prev.size(); ++i) {
      EXPECT_EQ(r.status[i], 0);
      // Within the difference that interpolating an interpolated edge makes (a wrapped sum is pixels off).
      EXPECT_NEAR(r.next[i].x, prev[i].x + 0.4, 0.1) << roi.width;
      EXPECT_NEAR(r.next[i].y, prev[i].y + 0.3, 0.1) << roi.width;
    }
  }
}

TEST(OpticalFlowTrack, BuildsAgree) {
  Pyr<Wyq8u> a8({64, 48}, 2, smooth);
  Pyr<Wyq8u> b8({64, 48}, 2, [](double x, double y) { return smooth(x - 1.5, y + 0.75); });
  Pyr<Wyq32f> a32({64, 48}, 2, smooth);
  Pyr<Wyq32f> b32({64, 48}, 2, [](double x, double y) { return smooth(x - 1.5, y + 0.75); });
  Pyr<Wyq16u> a16({64, 48}, 2, smooth);
  Pyr<Wyq16u> b16({64, 48}, 2, [](double x, double y) { return smooth(x - 1.5, y + 0.75); });
  const std::vector<Point2D32f> prev = {{20, 20}, {32, 24}, {40.5f, 27.25f}, {2, 3}, {62, 46}, {8, 40}};
  const int n = static_cast<int>(prev.size());
  for (Size2D roi : {Size2D{65, 49}, Size2D{20, 20}, Size2D{1, 1}}) {
    auto run = [&](auto tag, const auto& a, const auto& b) {
      using T = decltype(tag);
      State<T> s(11, roi);
      EXPECT_TRUE(buildsAgree("wyqvision", Api<T>::kName, 4 * prev.size(),
                              [&](decltype(Api<T>::track) f, Wyq32f* out) {
                                std::vector<Point2D32f> next = prev;
                                std::vector<Wyq8s> st(prev.size());
                                std::vector<Wyq32f> err(prev.size());
                                const StatusCode c = f(&a.rec, &b.rec, prev.data(), next.data(), st.data(), err.data(),
                                                       n, 11, 2, 20, 0.01f, s.st);
                                for (int i = 0; i < n; ++i) {
                                  out[4 * i] = next[i].x, out[4 * i + 1] = next[i].y;
                                  out[4 * i + 2] = err[i], out[4 * i + 3] = st[i];
                                }
                                return c;
                              }))
          << roi.width;
    };
    run(Wyq8u{}, a8, b8);
    run(Wyq16u{}, a16, b16);
    run(Wyq32f{}, a32, b32);
  }
}

}  // namespace
}  // namespace wyq::test
