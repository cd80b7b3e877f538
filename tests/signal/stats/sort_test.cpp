// Comparison and index sorts: values against std::sort on random, few-valued, sorted, reversed and
// constant arrays of every tail length; the index permutation of the integer sorts against a model of
// the quicksort written here from its steps (the order of equal values is fixed, not stable); float
// arrays with a NaN at every position against a guard page (the call ends and leaves a permutation);
// the worked cases, status codes and build agreement.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "support/sweeps.h"
#include "wyq/wyqsignal.h"

namespace {
using namespace wyq::test;

// The integer quicksort as its steps read, on (value, position) pairs; asc picks the direction and
// index the index-sort variants (median of three moving pairs by rule, selection keeping the last of
// equal extremes). Only integer values.
template <class T>
struct Model {
  // The second of a pair is the starting position, so after run() the seconds read in order are
  // the permutation an index sort must report.
  std::vector<std::pair<T, int>> a;
  bool asc, index;

  bool gt(int x, int y) const { return a[x].first > a[y].first; }
  // Selection sort from the back: round k moves the extreme of [f, l - k] into its last slot.
  // Ranges of one or no element stay untouched.
  void sel(int f, int l) {
    for (int k = 0; f + k < l; ++k) {
      int c = f;
      for (int p = f + 1; p <= l - k; ++p) {
        const T x = a[p].first, y = a[c].first;
        // With index set, a later equal element takes over, so the last of the equal extremes is
        // moved. For {5, 3, 3} ascending, round 0 swaps the 5 with the last 3 and round 1 leaves
        // the 3 of position 1 in place, giving positions 2, 1, 0.
        if (index ? (asc ? x >= y : x <= y) : (asc ? x > y : x < y)) c = p;
      }
      std::swap(a[c], a[l - k]);
    }
  }
  // Splits [f, l] around a pivot and hands back the ranges still to be sorted, [f, e] and [s, l];
  // elements between them equal the pivot and are in their final place. It relies on the more than
  // nine elements granted by run(), which keep f, f + 1, m, l - 1 and l distinct.
  void part(int f, int l, int& e, int& s) {
    const int n = l - f + 1, m = f + n / 2;
    // Sorted values would come out the same without this swap, but positions of equal values can
    // change with it, and the permutation is compared exactly.
    if (asc && a[f].first < a[f + 1].first) std::swap(a[f], a[f + 1]);
    if (!asc && a[l].first < a[l - 1].first) std::swap(a[l], a[l - 1]);
    auto X = a[f], Y = a[m], Z = a[l];
    if (asc) {
      // Leaves a[f] <= a[m] <= a[l]: values 7, 2, 5 give L = 2, G = 7 and M = 5 and are stored as
      // 2, 5, 7. Which comparisons accept equality decides where equal elements land, so turning a
      // <= into < alters the indices.
      auto L = X.first <= Y.first ? X : Y, G = X.first <= Y.first ? Y : X;
      decltype(X) M;
      if (L.first > Z.first) a[f] = Z, M = L;
      else a[f] = L, M = Z;
      if (G.first <= M.first) a[m] = G, a[l] = M;
      else a[m] = M, a[l] = G;
    } else {
      auto G = X.first >= Y.first ? X : Y, L = X.first >= Y.first ? Y : X;
      decltype(X) M;
      if (G.first >= Z.first) a[f] = G, M = Z;
      else a[f] = Z, M = G;
      if (L.first >= M.first) a[m] = L, a[l] = M;
      else a[m] = M, a[l] = L;
    }
    const T p = a[m].first;
    auto keep = [&](int q) { return asc ? a[q].first <= p : a[q].first >= p; };
    // The median step has already put a[f] on its proper side, so the scan starts one further on.
    // The i < j tests in both inner loops make it end with i == j even when all elements are
    // equal.
    int i = f + 1, j = l;
    for (;;) {
      while (i < j && keep(i)) ++i;
      while (i < j && !keep(j)) --j;
      if (i == j) break;
      std::swap(a[i], a[j]);
    }
    // Drops the pivot copies at the end of the left side. For ten equal values i stops at l and e
    // falls back to f, so both ranges shrink to one element after a single pass.
    e = i - 1;
    while (e > f && a[e].first == p) --e;
    s = i;
  }
  void run() {
    std::vector<std::pair<int, int>> stack;
    int f = 0, l = static_cast<int>(a.size()) - 1;
    for (;;) {
      // Ranges of up to nine elements go to the selection sort. This limit shows in the order of
      // equal values, so it has to match the sorts under test.
      if (l - f + 1 > 9) {
        int e, s;
        part(f, l, e, s);
        // The smaller side is worked on next and the larger one stacked, so the current range at
        // least halves with each push: 20000 elements need at most 11 entries. A smaller side of
        // one element is finished and dropped.
        if (e - f < l - s) {
          if (e == f) f = s;
          else stack.push_back({s, l}), l = e;
        } else {
          if (s == l) l = e;
          else stack.push_back({f, e}), f = s;
        }
        EXPECT_LT(stack.size(), 32u);
        continue;
      }
      sel(f, l);
      if (stack.empty()) return;
      std::tie(f, l) = stack.back();
      stack.pop_back();
    }
  }
};

enum Pattern { Random, FewValues, Sorted, Reversed, Constant };

template <class T>
std::vector<T> makeCase(int n, Pattern p, uint64_t seed) {
  std::vector<T> v(n);
  if (p == FewValues || p == Constant) {
    fillUniform(v.data(), n, seed, T(0), T(p == Constant ? 0 : 4));
    // Uniform fractions would hardly ever repeat; rounding them down brings back the ties this
    // pattern is for.
    if constexpr (std::is_floating_point_v<T>)
      for (T& x : v) x = std::floor(x);
  } else {
    fillRandom(v.data(), n, seed);
  }
  if (p == Sorted) std::sort(v.begin(), v.end());
  if (p == Reversed) std::sort(v.rbegin(), v.rend());
  return v;
}

std::vector<int> sortLengths() {
  std::vector<int> r = tailLengths();
  for (int n : {255, 256, 1000, 4099, 20000}) r.push_back(n);
  return r;
}

template <class T>
void checkType(StatusCode (*up)(T*, int32_t), StatusCode (*down)(T*, int32_t), StatusCode (*upIdx)(T*, int32_t*, int32_t),
               StatusCode (*downIdx)(T*, int32_t*, int32_t), const char* name) {
  SCOPED_TRACE(name);
  for (int n : sortLengths())
    for (Pattern p : {Random, FewValues, Sorted, Reversed, Constant})
      for (bool asc : {true, false}) {
        const std::vector<T> in = makeCase<T>(n, p, n * 5 + p);
        std::vector<T> want = in;
        if (asc) std::sort(want.begin(), want.end());
        else std::sort(want.rbegin(), want.rend());
        SentinelBuffer<T> v(n, 8);
        std::memcpy(v.data(), in.data(), n * sizeof(T));
        ASSERT_EQ((asc ? up : down)(v.data(), n), StatusOk);
        ASSERT_TRUE(equalBits(v.data(), want.data(), n)) << "n " << n << " pattern " << p << " asc " << asc;
        EXPECT_TRUE(v.intact());

        SentinelBuffer<int32_t> idx(n, 4);
        std::memcpy(v.data(), in.data(), n * sizeof(T));
        ASSERT_EQ((asc ? upIdx : downIdx)(v.data(), idx.data(), n), StatusOk);
        ASSERT_TRUE(equalBits(v.data(), want.data(), n)) << "index sort, n " << n << " pattern " << p;
        EXPECT_TRUE(v.intact() && idx.intact());
        // Integer index sorts must match the model position by position, ties included, and this
        // holds for the 8-bit ones at the long lengths too.
        if constexpr (std::is_integral_v<T>) {
          Model<T> m{{}, asc, true};
          for (int i = 0; i < n; ++i) m.a.push_back({in[i], i});
          m.run();
          for (int i = 0; i < n; ++i) ASSERT_EQ(idx[i], m.a[i].second) << "n " << n << " pattern " << p << " at " << i;
        } else {
          // For floats the order of ties is left open: the indices must form a permutation, and
          // each output value must carry the bits of the input element its index names. Constant
          // arrays are stricter and must keep 0, 1, 2 and so on.
          std::vector<bool> seen(n);
          for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(idx[i] >= 0 && idx[i] < n && !seen[idx[i]]);
            seen[idx[i]] = true;
            ASSERT_EQ(std::memcmp(&v[i], &in[idx[i]], sizeof(T)), 0);
          }
          if (p == Constant) {
            for (int i = 0; i < n; ++i) ASSERT_EQ(idx[i], i);
          }
        }
      }
}

TEST(Sort, EveryTypeLengthAndPatternAgainstReferences) {
  checkType<Wyq8u>(wyqsSortAscend_8u_I, wyqsSortDescend_8u_I, wyqsSortIndexAscend_8u_I, wyqsSortIndexDescend_8u_I, "8u");
  checkType<Wyq16u>(wyqsSortAscend_16u_I, wyqsSortDescend_16u_I, wyqsSortIndexAscend_16u_I, wyqsSortIndexDescend_16u_I,
                    "16u");
  checkType<Wyq16s>(wyqsSortAscend_16s_I, wyqsSortDescend_16s_I, wyqsSortIndexAscend_16s_I, wyqsSortIndexDescend_16s_I,
                    "16s");
  checkType<Wyq32s>(wyqsSortAscend_32s_I, wyqsSortDescend_32s_I, wyqsSortIndexAscend_32s_I, wyqsSortIndexDescend_32s_I,
                    "32s");
  checkType<Wyq32f>(wyqsSortAscend_32f_I, wyqsSortDescend_32f_I, wyqsSortIndexAscend_32f_I, wyqsSortIndexDescend_32f_I,
                    "32f");
  checkType<Wyq64f>(wyqsSortAscend_64f_I, wyqsSortDescend_64f_I, wyqsSortIndexAscend_64f_I, wyqsSortIndexDescend_64f_I,
                    "64f");
}

TEST(Sort, WorkedIndexCases) {
  Wyq32s a[3] = {5, 3, 3}, b[3] = {3, 5, 5};
  int32_t ia[3], ib[3];
  ASSERT_EQ(wyqsSortIndexAscend_32s_I(a, ia, 3), StatusOk);
  ASSERT_EQ(wyqsSortIndexDescend_32s_I(b, ib, 3), StatusOk);
  EXPECT_TRUE(a[0] == 3 && a[1] == 3 && a[2] == 5);
  EXPECT_TRUE(ia[0] == 2 && ia[1] == 1 && ia[2] == 0);
  EXPECT_TRUE(b[0] == 5 && b[1] == 5 && b[2] == 3);
  EXPECT_TRUE(ib[0] == 2 && ib[1] == 1 && ib[2] == 0);
  Wyq32f one = 4;
  int32_t i1 = 77;
  ASSERT_EQ(wyqsSortIndexAscend_32f_I(&one, &i1, 1), StatusOk);
  EXPECT_TRUE(i1 == 0 && one == 4);
}

// A NaN at every position (and NaNs everywhere): the float sorts end, stay inside a guarded array, leave
// a permutation (with matching indices) and order the other values.
template <class T>
void checkNaN(StatusCode (*plain)(T*, int32_t), StatusCode (*indexed)(T*, int32_t*, int32_t), bool asc) {
  // All four lengths lie above the nine elements the model leaves to selection sort. The round at
  // = -1 puts NaNs of flipped sign at every third position.
  for (int n : {10, 11, 33, 200})
    for (int at = -1; at < n; ++at) {
      std::vector<T> in(n);
      for (int i = 0; i < n; ++i) in[i] = static_cast<T>((i * 7) % 5 == 0 ? 1 : (i * 13) % 9);
      if (at >= 0) in[at] = std::numeric_limits<T>::quiet_NaN();
      else
        for (int i = 0; i < n; i += 3) in[i] = -std::numeric_limits<T>::quiet_NaN();
      GuardedBuffer<T> v(n, Guard::After);
      GuardedBuffer<int32_t> idx(n, Guard::After);
      std::memcpy(v.data(), in.data(), n * sizeof(T));
      ASSERT_EQ(plain(v.data(), n), StatusOk);
      std::vector<T> got(v.data(), v.data() + n), sortedIn = in;
      // Operator < is no valid ordering for std::sort once NaNs are present. Comparing bytes gives
      // one, and two arrays sorted by it are equal exactly when they hold the same bit patterns.
      auto bitsLess = [](T x, T y) { return std::memcmp(&x, &y, sizeof(T)) < 0; };
      std::sort(got.begin(), got.end(), bitsLess);
      std::sort(sortedIn.begin(), sortedIn.end(), bitsLess);
      ASSERT_TRUE(equalBits(got.data(), sortedIn.data(), n)) << "not a permutation, NaN at " << at;
      std::memcpy(v.data(), in.data(), n * sizeof(T));
      ASSERT_EQ(indexed(v.data(), idx.data(), n), StatusOk);
      std::vector<bool> seen(n);
      int last = -1;
      for (int i = 0; i < n; ++i) {
        ASSERT_TRUE(idx[i] >= 0 && idx[i] < n && !seen[idx[i]]);
        seen[idx[i]] = true;
        ASSERT_EQ(std::memcmp(&v[i], &in[idx[i]], sizeof(T)), 0);
        if (!std::isnan(v[i])) {
          // A NaN in slot 3 leaves last at 2, so a number in slot 4 fails against 3. NaNs
          // therefore have to sit at the end in both directions, and v[i - 1] below is known to be
          // a number.
          ASSERT_EQ(last, i - 1) << "a value behind a NaN";
          last = i;
          if (i > 0) ASSERT_TRUE(asc ? v[i - 1] <= v[i] : v[i - 1] >= v[i]);
        }
      }
    }
}

TEST(Sort, FloatArraysWithNaNEndInsideAsPermutations) {
  checkNaN<Wyq32f>(wyqsSortAscend_32f_I, wyqsSortIndexAscend_32f_I, true);
  checkNaN<Wyq32f>(wyqsSortDescend_32f_I, wyqsSortIndexDescend_32f_I, false);
  checkNaN<Wyq64f>(wyqsSortAscend_64f_I, wyqsSortIndexAscend_64f_I, true);
  checkNaN<Wyq64f>(wyqsSortDescend_64f_I, wyqsSortIndexDescend_64f_I, false);
  // The case that does not end under the partition as first written.
  Wyq32f v[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, std::numeric_limits<float>::quiet_NaN()};
  ASSERT_EQ(wyqsSortAscend_32f_I(v, 10), StatusOk);
  EXPECT_TRUE(std::isnan(v[9]) && v[0] == 1 && v[8] == 1);
}

TEST(Sort, CountingAndQuicksortAgreeAround128) {
  for (int n : {127, 128}) {
    const auto in = randomVector<Wyq8u>(n, 3);
    std::vector<Wyq8u> up = in, down = in;
    ASSERT_EQ(wyqsSortAscend_8u_I(up.data(), n), StatusOk);
    ASSERT_EQ(wyqsSortDescend_8u_I(down.data(), n), StatusOk);
    EXPECT_TRUE(std::is_sorted(up.begin(), up.end()));
    EXPECT_TRUE(std::is_sorted(down.rbegin(), down.rend()));
  }
}

TEST(Sort, StatusCodesInCheckOrder) {
  Wyq16s v[2] = {2, 1};
  int32_t idx[2] = {9, 9};
  // Pointer and length are both bad here, and the pointer error has to win.
  EXPECT_EQ(wyqsSortAscend_16s_I(nullptr, 0), ErrNullPointer);
  EXPECT_EQ(wyqsSortAscend_16s_I(v, 0), ErrSize);
  EXPECT_EQ(wyqsSortIndexAscend_16s_I(v, nullptr, 2), ErrNullPointer);
  EXPECT_EQ(wyqsSortIndexAscend_16s_I(nullptr, idx, 2), ErrNullPointer);
  EXPECT_EQ(wyqsSortIndexAscend_16s_I(v, idx, -1), ErrSize);
  EXPECT_TRUE(v[0] == 2 && v[1] == 1 && idx[0] == 9);
  EXPECT_EQ(wyqsSortDescend_16s_I(v, 1), StatusOk);
  EXPECT_EQ(v[0], 2);
}

TEST(Sort, BuildsAgree) {
  const int n = 3001;
  std::vector<Wyq32s> in(n);
  // 3001 integers from so narrow a range repeat often, so a build that orders ties differently
  // shows up in the indices.
  fillUniform(in.data(), n, 4, -40, 40);
  const auto f = randomVector<Wyq64f>(n, 5, 0.05);
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsSortIndexAscend_32s_I", n, [&](decltype(&wyqsSortIndexAscend_32s_I) fn, int32_t* o) {
    // The sort works in place, so each call needs its own copy of the input.
    std::vector<Wyq32s> v = in;
    return fn(v.data(), o, n);
  }));
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsSortIndexDescend_64f_I", n, [&](decltype(&wyqsSortIndexDescend_64f_I) fn, int32_t* o) {
    std::vector<Wyq64f> v = f;
    return fn(v.data(), o, n);
  }));
}

}  // namespace
