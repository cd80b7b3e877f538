// The fixed-kernel derivative filters against the exact correlation of fixed_ref.h: every operator and
// type pair over a table of region sizes, masks and border words (every side-bit combination of the three
// kinds, and the all-in-memory forms), work buffers of exactly the queried size against a guard page,
// destinations between sentinels (32f on small integers, where every grouping is exact); then the worked
// values, in place, negative steps, the 32f groupings of each path of the piece map, the checks and the
// size queries, and the builds' agreement.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fixed_ref.h"
#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;
using fixed_ref::Framed;
using fixed_ref::Kernel;

namespace {

template <class S, class D>
using Fn = StatusCode (*)(const S*, int32_t, D*, int32_t, Size2D, MaskCode, BorderWord, S, Wyq8u*);
using Query = StatusCode (*)(Size2D, MaskCode, ElemType, ElemType, int32_t, int32_t*);

struct Op {
  const char* stem;
  Query query;
  bool five;  // takes Mask5x5 too
  Kernel k3, k5;
};

using V = std::vector<long long>;
const V kSmooth3{1, 2, 1}, kSmooth5{1, 4, 6, 4, 1}, kDiff3{-1, 0, 1}, kDiff5{-1, -2, 0, 2, 1};
const V kNeg3{1, 0, -1}, kNeg5{1, 2, 0, -2, -1}, kSecond3{1, -2, 1}, kSecond5{1, 0, -2, 0, 1};

const Op kOps[] = {
    {"SobelVert", wyqiFilterSobelVertBorderGetBufferSize, true, fixed_ref::outer(kSmooth3, kNeg3), fixed_ref::outer(kSmooth5, kNeg5)},
    {"SobelHoriz", wyqiFilterSobelHorizBorderGetBufferSize, true, fixed_ref::outer(kDiff3, kSmooth3), fixed_ref::outer(kDiff5, kSmooth5)},
    {"ScharrVertMask", wyqiFilterScharrVertMaskBorderGetBufferSize, false, fixed_ref::outer({3, 10, 3}, kDiff3), {}},
    {"ScharrHorizMask", wyqiFilterScharrHorizMaskBorderGetBufferSize, false, fixed_ref::outer(kDiff3, {3, 10, 3}), {}},
    {"PrewittVert", wyqiFilterPrewittVertBorderGetBufferSize, false, fixed_ref::outer({1, 1, 1}, kNeg3), {}},
    {"PrewittHoriz", wyqiFilterPrewittHorizBorderGetBufferSize, false, fixed_ref::outer(kDiff3, {1, 1, 1}), {}},
    {"RobertsDown", wyqiFilterRobertsDownBorderGetBufferSize, false, Kernel{3, {-1, 0, 0, 0, 1, 0, 0, 0, 0}}, {}},
    {"RobertsUp", wyqiFilterRobertsUpBorderGetBufferSize, false, Kernel{3, {0, 0, -1, 0, 1, 0, 0, 0, 0}}, {}},
    {"SobelVertSecond", wyqiFilterSobelVertSecondBorderGetBufferSize, true, fixed_ref::outer(kSmooth3, kSecond3), fixed_ref::outer(kSmooth5, kSecond5)},
    {"SobelHorizSecond", wyqiFilterSobelHorizSecondBorderGetBufferSize, true, fixed_ref::outer(kSecond3, kSmooth3), fixed_ref::outer(kSecond5, kSmooth5)},
    {"SobelNegVert", wyqiFilterSobelNegVertBorderGetBufferSize, true, fixed_ref::outer(kSmooth3, kDiff3), fixed_ref::outer(kSmooth5, kDiff5)},
};

#define F3(STEM) wyqiFilter##STEM##Border_8u16s_C1R, wyqiFilter##STEM##Border_16s_C1R, wyqiFilter##STEM##Border_32f_C1R
struct Fns {
  Fn<Wyq8u, Wyq16s> u;
  Fn<Wyq16s, Wyq16s> s;
  Fn<Wyq32f, Wyq32f> f;
};
const Fns kFns[] = {
    {F3(SobelVert)}, {F3(SobelHoriz)}, {F3(ScharrVertMask)}, {F3(ScharrHorizMask)}, {F3(PrewittVert)}, {F3(PrewittHoriz)},
    {F3(RobertsDown)}, {F3(RobertsUp)},
    {wyqiFilterSobelVertSecondBorder_8u16s_C1R, nullptr, wyqiFilterSobelVertSecondBorder_32f_C1R},
    {wyqiFilterSobelHorizSecondBorder_8u16s_C1R, nullptr, wyqiFilterSobelHorizSecondBorder_32f_C1R},
    {wyqiFilterSobelNegVertBorder_8u16s_C1R, nullptr, wyqiFilterSobelNegVertBorder_32f_C1R},
};
#undef F3

template <class S>
constexpr ElemType elemOf() {
  if constexpr (sizeof(S) == 1) return Elem8u;
  else if constexpr (sizeof(S) == 2) return Elem16s;
  else return Elem32f;
}

template <class S>
S draw(Rng& rng) {
  if constexpr (sizeof(S) == 1) return static_cast<S>(rng.next());
  else if constexpr (sizeof(S) == 2) return static_cast<S>(rng.next());
  else return static_cast<float>(static_cast<int>(rng.below(17)) - 8);  // every sum exact in single precision
}

template <class S, class D>
long long expected(long double v) {
  if constexpr (sizeof(S) == 2) return fixed_ref::saturate(v, -32768, 32767);
  else return static_cast<long long>(v);
}

// One call against the reference: the source framed by `margin` readable pixels of random data, the
// buffer of exactly the queried size against a guard page, the destination between sentinels.
template <class S, class D>
::testing::AssertionResult check(const Op& op, Fn<S, D> fn, int w, int h, int mask, unsigned border, uint64_t seed) {
  Rng rng(seed);
  Framed<S> src(w, h, 1, 3);
  for (auto& v : src.data) v = draw<S>(rng);
  const S value = draw<S>(rng);
  int32_t size = 0;
  if (op.query({w, h}, mask, elemOf<S>(), sizeof(D) == 4 ? Elem32f : Elem16s, 1, &size) != StatusOk)
    return ::testing::AssertionFailure() << "query";
  GuardedBuffer<uint8_t> buf(size_t(size), Guard::After);
  SentinelImage<D> dst(w, h, 8, static_cast<size_t>(seed % 8) * sizeof(D));
  const StatusCode st = fn(&src.at(0, 0, 0), src.stride() * int(sizeof(S)), dst.data(), dst.step(), {w, h}, mask,
                           static_cast<BorderWord>(border), value, buf.data());
  if (st != StatusOk) return ::testing::AssertionFailure() << "status " << st;
  if (auto kept = dst.intact(); !kept) return kept;
  const auto ref = fixed_ref::correlate(src, mask == 33 ? op.k3 : op.k5, border, &value, 1);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const long long want = expected<S, D>(ref[size_t(y) * w + x]);
      const long long got = static_cast<long long>(dst.row(y)[x]);
      if (got != want)
        return ::testing::AssertionFailure() << op.stem << " " << w << "x" << h << " mask " << mask << " border "
                                             << border << " at (" << x << ", " << y
                                             << "): " << got << ", want " << want;
    }
  return ::testing::AssertionSuccess();
}

struct Region {
  int w, h;
};
// Sides 1 ... 9 and 17: the whole bordered copy (a side below 2k), the 2-wide 3x3 and 4-high 5x5 cuts
// with empty inner parts, and regions with all pieces.
const Region kRegions[] = {{1, 1}, {1, 9}, {9, 1}, {2, 2}, {2, 7}, {3, 3}, {3, 17}, {4, 4}, {4, 9},
                           {5, 5}, {6, 4}, {7, 8}, {9, 6}, {17, 9}, {8, 17}};

std::vector<unsigned> borders(bool withMirror) {
  std::vector<unsigned> b;
  for (unsigned kind : {1u, 3u, 6u}) {
    if (kind == 3 && !withMirror) continue;
    for (unsigned sides = 0; sides < 16; ++sides) b.push_back(kind | sides << 4);
  }
  b.push_back(0xF0);
  return b;
}

TEST(FixedDerivative, EveryPieceOfEveryOperatorEqualsTheCorrelation) {
  const auto words = borders(true);
  for (size_t o = 0; o < std::size(kOps); ++o) {
    const Op& op = kOps[o];
    for (int mask : {33, 55}) {
      if (mask == 55 && !op.five) continue;
      for (const Region& r : kRegions)
        for (unsigned b : words) {
          const uint64_t seed = o * 1000003 + r.w * 131 + r.h * 7 + b + mask;
          ASSERT_TRUE((check<Wyq8u, Wyq16s>(op, kFns[o].u, r.w, r.h, mask, b, seed)));
          if (kFns[o].s) ASSERT_TRUE((check<Wyq16s, Wyq16s>(op, kFns[o].s, r.w, r.h, mask, b, seed)));
          ASSERT_TRUE((check<Wyq32f, Wyq32f>(op, kFns[o].f, r.w, r.h, mask, b, seed)));
        }
    }
  }
}

// Rows as wide as the tail lengths, for one operator per scheme (every row path, every remainder).
TEST(FixedDerivative, EveryWidthUpToTwoVectorsAndThree) {
  for (int w = 1; w <= 2 * 64 + 3; ++w) {
    ASSERT_TRUE((check<Wyq8u, Wyq16s>(kOps[0], kFns[0].u, w, 6, 55, 0x01, w)));
    ASSERT_TRUE((check<Wyq16s, Wyq16s>(kOps[2], kFns[2].s, w, 5, 33, 0x03, w)));
    ASSERT_TRUE((check<Wyq32f, Wyq32f>(kOps[9], kFns[9].f, w, 5, 55, 0x06, w)));
    ASSERT_TRUE((check<Wyq16s, Wyq16s>(kOps[7], kFns[7].s, w, 3, 33, 0xF0, w)));
  }
}

// The 3x3 second derivatives 8u16s at widths 1 ... 3 x 16 + 1 and heights 1 ... 9 (every register tail and
// every remainder of the row runs), each border kind with no side, the top and left, the bottom and right
// or all sides in memory (inner parts w - 2, w - 1 and w wide): the source framed by one readable pixel
// against a guard page after the frame (even widths) or before it (odd), on bytes of 0 and 255 (the ends
// of both passes' ranges) or random ones.
TEST(FixedDerivative, SecondDerivatives8u16sEveryWidthHeightAndBorder) {
  std::vector<unsigned> words{0xF0};
  for (unsigned kind : {1u, 3u, 6u})
    for (unsigned sides : {0x00u, 0x50u, 0xA0u, 0xF0u}) words.push_back(kind | sides);
  for (int o : {8, 9})
    for (int w = 1; w <= 49; ++w)
      for (int h = 1; h <= 9; ++h)
        for (unsigned b : words) {
          Rng rng(o * 100003 + w * 1009 + h * 31 + b);
          Framed<Wyq8u> src(w, h, 1, 1);
          const bool extremes = rng.below(2) == 0;
          for (auto& v : src.data) v = extremes ? (rng.below(2) ? 255 : 0) : static_cast<Wyq8u>(rng.next());
          const Wyq8u value = static_cast<Wyq8u>(rng.next());
          const int step = src.stride();
          GuardedImage<Wyq8u> img(step, h + 2, step, w % 2 ? Guard::Before : Guard::After);
          for (int y = 0; y < h + 2; ++y) std::memcpy(img.row(y), &src.data[size_t(y) * step], size_t(step));
          int32_t size = 0;
          ASSERT_EQ(kOps[o].query({w, h}, 33, Elem8u, Elem16s, 1, &size), StatusOk);
          GuardedBuffer<uint8_t> buf(size_t(size), Guard::After);
          SentinelImage<Wyq16s> dst(w, h, 8, size_t(h % 4) * 2);
          ASSERT_EQ(kFns[o].u(img.row(1) + 1, step, dst.data(), dst.step(), {w, h}, 33, static_cast<BorderWord>(b),
                              value, buf.data()),
                    StatusOk);
          ASSERT_TRUE(dst.intact());
          const auto ref = fixed_ref::correlate(src, kOps[o].k3, b, &value, 1);
          for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
              ASSERT_EQ(dst.row(y)[x], static_cast<long long>(ref[size_t(y) * w + x]))
                  << kOps[o].stem << " " << w << "x" << h << " border " << b << " at (" << x << ", " << y << ")";
        }
}

// The worked values: one source pattern, the value every inner pixel takes (all sides in memory).
TEST(FixedDerivative, WorkedValues) {
  struct Case {
    int op, mask;
    int pattern;  // 0 constant 7, 1 column index, 2 row index, 3 squared column, 4 squared row
    long long want;
  };
  const Case cases[] = {
      {0, 33, 0, 0}, {0, 33, 1, -8}, {0, 55, 1, -128}, {10, 33, 1, 8}, {10, 55, 1, 128}, {2, 33, 1, 32},
      {4, 33, 1, -6}, {6, 33, 1, 1}, {7, 33, 1, -1}, {1, 33, 1, 0}, {3, 33, 1, 0}, {5, 33, 1, 0},
      {1, 33, 2, 8}, {1, 55, 2, 128}, {3, 33, 2, 32}, {5, 33, 2, 6}, {6, 33, 2, 1}, {7, 33, 2, 1},
      {0, 33, 2, 0}, {8, 33, 3, 8}, {8, 55, 3, 128}, {9, 33, 3, 0}, {9, 33, 4, 8}, {9, 55, 4, 128},
      {8, 33, 4, 0}, {9, 55, 0, 0}, {6, 33, 0, 0},
  };
  for (const Case& c : cases) {
    const int w = 6, h = 5, m = 2;
    std::vector<float> src((w + 2 * m) * (h + 2 * m));
    for (int y = 0; y < h + 2 * m; ++y)
      for (int x = 0; x < w + 2 * m; ++x) {
        const int X = x - m, Y = y - m;
        src[y * (w + 2 * m) + x] = static_cast<float>(
            c.pattern == 0 ? 7 : c.pattern == 1 ? X : c.pattern == 2 ? Y : c.pattern == 3 ? X * X : Y * Y);
      }
    std::vector<float> dst(w * h);
    int32_t size = 0;
    ASSERT_EQ(kOps[c.op].query({w, h}, c.mask, Elem32f, Elem32f, 1, &size), StatusOk);
    std::vector<uint8_t> buf(size);
    ASSERT_EQ(kFns[c.op].f(src.data() + m * (w + 2 * m) + m, (w + 2 * m) * 4, dst.data(), w * 4, {w, h}, c.mask,
                           0xF0, 0, buf.data()),
              StatusOk);
    for (float v : dst) ASSERT_EQ(v, static_cast<float>(c.want)) << kOps[c.op].stem << " mask " << c.mask;
  }
}

// The 8u16s extremes and the 16s saturation, from one window of chosen values (all sides in memory).
TEST(FixedDerivative, ExtremesAndSaturation) {
  struct Case {
    int op, mask;
    int left, centre, right;
    bool is16s;
    long long want;
  };
  // Columns: j < 0 take `left`, j == 0 `centre`, j > 0 `right`; every row alike.
  const Case cases[] = {
      {0, 33, 255, 0, 0, false, 1020},  {0, 55, 255, 0, 0, false, 12240}, {2, 33, 0, 0, 255, false, 4080},
      {4, 33, 0, 0, 255, false, -765},  {6, 33, 255, 255, 255, false, 0}, {8, 33, 255, 0, 255, false, 2040},
      {8, 55, 0, 255, 0, false, -8160},
      {0, 33, 32767, 0, -32768, true, 32767}, {2, 33, -32768, 0, 32767, true, 32767},
      {4, 33, -32768, 0, 32767, true, -32768}, {0, 33, -32768, 0, 32767, true, -32768},
  };
  for (const Case& c : cases) {
    const int r = c.mask == 33 ? 1 : 2, n = 2 * r + 1;
    std::vector<int16_t> s16(n * n);
    std::vector<uint8_t> s8(n * n);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const int v = x < r ? c.left : x == r ? c.centre : c.right;
        s16[y * n + x] = static_cast<int16_t>(v);
        s8[y * n + x] = static_cast<uint8_t>(v);
      }
    int16_t out = 0;
    uint8_t buf[512];
    const StatusCode st =
        c.is16s ? kFns[c.op].s(&s16[r * n + r], n * 2, &out, 2, {1, 1}, c.mask, 0xF0, 0, buf)
                : kFns[c.op].u(&s8[r * n + r], n, &out, 2, {1, 1}, c.mask, 0xF0, 0, buf);
    ASSERT_EQ(st, StatusOk);
    EXPECT_EQ(out, c.want) << kOps[c.op].stem << " mask " << c.mask;
  }
  // Roberts: the exact 65535 saturates.
  const int16_t rs[] = {-32768, 0, 0, 0, 32767, 0, 0, 0, 0};
  int16_t out = 0;
  uint8_t buf[512];
  ASSERT_EQ(kFns[6].s(&rs[4], 6, &out, 2, {1, 1}, 33, 0xF0, 0, buf), StatusOk);
  EXPECT_EQ(out, 32767);
}

// In place (16s, same pointer and step) equals a separate destination, for borders made up on every
// side, read from memory, and the whole bordered copy.
TEST(FixedDerivative, InPlace16sEqualsSeparateDestination) {
  Rng rng(5);
  for (size_t o = 0; o < std::size(kOps); ++o)
    for (int mask : {33, 55}) {
      if (!kFns[o].s || (mask == 55 && !kOps[o].five)) continue;
      for (Region r : {Region{13, 11}, Region{3, 9}, Region{2, 2}})
        for (unsigned b : {0x01u, 0x03u, 0x56u, 0xF0u}) {
          const int m = 2, W = r.w + 2 * m, H = r.h + 2 * m;
          std::vector<int16_t> s(W * H);
          for (auto& v : s) v = static_cast<int16_t>(rng.next());
          int32_t size = 0;
          ASSERT_EQ(kOps[o].query({r.w, r.h}, mask, Elem16s, Elem16s, 1, &size), StatusOk);
          std::vector<uint8_t> buf(size);
          std::vector<int16_t> so(r.w * r.h);
          ASSERT_EQ(kFns[o].s(&s[m * W + m], W * 2, so.data(), r.w * 2, {r.w, r.h}, mask, b, -5, buf.data()), StatusOk);
          ASSERT_EQ(kFns[o].s(&s[m * W + m], W * 2, &s[m * W + m], W * 2, {r.w, r.h}, mask, b, -5, buf.data()), StatusOk);
          for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w; ++x) ASSERT_EQ(so[y * r.w + x], s[(y + m) * W + x + m]) << kOps[o].stem;
        }
    }
}

// Roberts at every width through three 16-lane registers and one more, one, two and nine rows, against the
// correlation and, in place, against a separate destination: the working row's register order (from the
// right for down, from the left for up) and the one-column remainders on either side of the registers.
template <class T>
::testing::AssertionResult robertsInPlace(size_t o, int w, int h, unsigned border, uint64_t seed) {
  Rng rng(seed);
  const int m = 1, W = w + 2 * m, H = h + 2 * m;
  std::vector<T> s(size_t(W) * H);
  for (auto& v : s) v = draw<T>(rng);
  int32_t size = 0;
  if (kOps[o].query({w, h}, 33, elemOf<T>(), elemOf<T>(), 1, &size) != StatusOk)
    return ::testing::AssertionFailure() << "query";
  std::vector<uint8_t> buf(size);
  std::vector<T> sep(size_t(w) * h);
  T* p = &s[size_t(m) * W + m];
  const int st = W * int(sizeof(T)), v = 3;
  StatusCode r1, r2;
  if constexpr (sizeof(T) == 2) {
    r1 = kFns[o].s(p, st, sep.data(), w * 2, {w, h}, 33, border, T(v), buf.data());
    r2 = kFns[o].s(p, st, p, st, {w, h}, 33, border, T(v), buf.data());
  } else {
    r1 = kFns[o].f(p, st, sep.data(), w * 4, {w, h}, 33, border, T(v), buf.data());
    r2 = kFns[o].f(p, st, p, st, {w, h}, 33, border, T(v), buf.data());
  }
  if (r1 != StatusOk || r2 != StatusOk) return ::testing::AssertionFailure() << "status " << r1 << ", " << r2;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (std::memcmp(&sep[size_t(y) * w + x], &s[size_t(y + m) * W + x + m], sizeof(T)) != 0)
        return ::testing::AssertionFailure() << kOps[o].stem << " " << w << "x" << h << " border " << border
                                             << " in place differs at (" << x << ", " << y << ")";
  return ::testing::AssertionSuccess();
}

TEST(FixedDerivative, RobertsEveryWidthSeparateAndInPlace) {
  for (size_t o : {size_t{6}, size_t{7}})
    for (int w = 1; w <= 3 * 16 + 1; ++w)
      for (int h : {1, 2, 9})
        for (unsigned b : {0x01u, 0xF0u}) {
          const uint64_t seed = o * 7919 + w * 31 + h * 3 + b;
          ASSERT_TRUE((check<Wyq16s, Wyq16s>(kOps[o], kFns[o].s, w, h, 33, b, seed)));
          ASSERT_TRUE((check<Wyq32f, Wyq32f>(kOps[o], kFns[o].f, w, h, 33, b, seed)));
          ASSERT_TRUE(robertsInPlace<Wyq16s>(o, w, h, b, seed));
          ASSERT_TRUE(robertsInPlace<Wyq32f>(o, w, h, b, seed));
        }
}

// The 32f groupings of the three paths, from the kernels' definitions (each parenthesis rounded; 2v is
// v + v): `Generic` on edge pieces, bordered copies and steps below 16 bytes, `InPlace` for the inner part
// of a call whose dst is its src, `Column` for the inner part otherwise. s(j, i): column j, row i.
enum class Path { Generic, InPlace, Column };
template <class S>
float path32f(int op, int r, Path p, S s) {
  auto tw = [](float v) { return v + v; };
  float d[5], c[5];
  auto rows = [&](auto f) { for (int i = -r; i <= r; ++i) d[i + r] = f(i); };
  auto cols = [&](auto f) { for (int j = -r; j <= r; ++j) c[j + r] = f(j); };
  if (op == 6) return s(0, 0) - s(-1, -1);
  if (op == 7) return s(0, 0) - s(1, -1);
  const bool vert = op == 0 || op == 10, neg = op == 10;
  auto dif = [&](float a, float b) { return neg ? b - a : a - b; };
  if (p == Path::Column) {
    if (vert && r == 1) { cols([&](int j) { return (s(j, -1) + s(j, 1)) + tw(s(j, 0)); }); return dif(c[0], c[2]); }
    if (vert) { cols([&](int j) { return (s(j, -1) + s(j, 1)) * 4.0f + (s(j, 0) * 6.0f + (s(j, -2) + s(j, 2))); });
                return tw(dif(c[1], c[3])) + dif(c[0], c[4]); }
    if (op == 1 && r == 1) { cols([&](int j) { return s(j, 1) - s(j, -1); }); return (c[0] + c[2]) + tw(c[1]); }
    if (op == 1) { cols([&](int j) { return (s(j, 2) - s(j, -2)) + tw(s(j, 1) - s(j, -1)); });
                   return ((c[0] + c[4]) + c[2] * 6.0f) + (c[1] + c[3]) * 4.0f; }
    if (op == 2) { cols([&](int j) { return s(j, 0) * 10.0f + (s(j, -1) + s(j, 1)) * 3.0f; }); return c[2] - c[0]; }
    if (op == 3) { cols([&](int j) { return s(j, 1) - s(j, -1); }); return c[1] * 10.0f + (c[0] + c[2]) * 3.0f; }
    if (op == 4) { cols([&](int j) { return (s(j, -1) + s(j, 0)) + s(j, 1); }); return c[0] - c[2]; }
    if (op == 5) { cols([&](int j) { return s(j, 1) - s(j, -1); }); return (c[0] + c[1]) + c[2]; }
    if (op == 8 && r == 1) { cols([&](int j) { return (s(j, -1) + s(j, 1)) + tw(s(j, 0)); }); return (c[0] + c[2]) - tw(c[1]); }
    if (op == 8) { cols([&](int j) { return (s(j, -1) + s(j, 1)) * 4.0f + (s(j, 0) * 6.0f + (s(j, -2) + s(j, 2))); });
                   return (c[0] + c[4]) - tw(c[2]); }
    if (op == 9 && r == 1) { cols([&](int j) { return (s(j, -1) + s(j, 1)) - tw(s(j, 0)); }); return (c[0] + c[2]) + tw(c[1]); }
    cols([&](int j) { return (s(j, -2) + s(j, 2)) - tw(s(j, 0)); });
    return ((c[0] + c[4]) + c[2] * 6.0f) + (c[1] + c[3]) * 4.0f;
  }
  const bool ring = p == Path::InPlace;
  if (vert && r == 1) { rows([&](int i) { return dif(s(-1, i), s(1, i)); });
                        return ring ? (d[0] + d[2]) + tw(d[1]) : (tw(d[1]) + d[0]) + d[2]; }
  if (vert) {
    if (ring) { rows([&](int i) { return dif(s(-2, i), s(2, i)) + tw(dif(s(-1, i), s(1, i))); });
                return ((d[0] + d[4]) + d[2] * 6.0f) + (d[1] + d[3]) * 4.0f; }
    rows([&](int i) { const float e = dif(s(-1, i), s(1, i)); return (dif(s(-2, i), s(2, i)) + e) + e; });
    return ((d[0] + d[4]) + (d[1] + d[3]) * 4.0f) + d[2] * 6.0f;
  }
  if (op == 1 && r == 1) { rows([&](int i) { return (s(-1, i) + s(1, i)) + tw(s(0, i)); }); return d[2] - d[0]; }
  if (op == 1) {
    if (ring) { rows([&](int i) { return ((s(-2, i) + s(2, i)) + s(0, i) * 6.0f) + (s(-1, i) + s(1, i)) * 4.0f; });
                return (d[4] - d[0]) + tw(d[3] - d[1]); }
    rows([&](int i) { return ((s(-2, i) + s(2, i)) + (s(-1, i) + s(1, i)) * 4.0f) + s(0, i) * 6.0f; });
    const float e = d[3] - d[1];
    return ((d[4] - d[0]) + e) + e;
  }
  if (op == 2) { rows([&](int i) { return s(1, i) - s(-1, i); }); return d[1] * 10.0f + (d[0] + d[2]) * 3.0f; }
  if (op == 3) { rows([&](int i) { return s(0, i) * 10.0f + (s(-1, i) + s(1, i)) * 3.0f; }); return d[2] - d[0]; }
  if (op == 4) { rows([&](int i) { return s(-1, i) - s(1, i); }); return (d[0] + d[1]) + d[2]; }
  if (op == 5) { rows([&](int i) { return (s(-1, i) + s(0, i)) + s(1, i); }); return d[2] - d[0]; }
  if (op == 8 && r == 1) {
    if (ring) { rows([&](int i) { return (s(-1, i) + s(1, i)) - tw(s(0, i)); }); return (d[0] + d[2]) + tw(d[1]); }
    rows([&](int i) { return (s(-1, i) - tw(s(0, i))) + s(1, i); });
    return (tw(d[1]) + d[0]) + d[2];
  }
  if (op == 8) {
    if (ring) { rows([&](int i) { return (s(-2, i) + s(2, i)) - tw(s(0, i)); });
                return ((d[0] + d[4]) + d[2] * 6.0f) + (d[1] + d[3]) * 4.0f; }
    rows([&](int i) { return (s(-2, i) - tw(s(0, i))) + s(2, i); });
    return ((d[0] + d[4]) + (d[1] + d[3]) * 4.0f) + d[2] * 6.0f;
  }
  if (r == 1) { rows([&](int i) { return (s(-1, i) + s(1, i)) + tw(s(0, i)); }); return (d[0] + d[2]) - tw(d[1]); }
  if (ring) rows([&](int i) { return ((s(-2, i) + s(2, i)) + s(0, i) * 6.0f) + (s(-1, i) + s(1, i)) * 4.0f; });
  else rows([&](int i) { return ((s(-2, i) + s(2, i)) + (s(-1, i) + s(1, i)) * 4.0f) + s(0, i) * 6.0f; });
  return (d[0] + d[4]) - tw(d[2]);
}

// Random floats through the piece map: edge pieces (the sides not in memory) generic, the inner part by
// the column scheme or, in place, the in-place ring; all sides in memory with a 12-byte step generic.
TEST(FixedDerivative, SinglePrecisionPieceMap) {
  Rng rng(12);
  for (size_t o = 0; o < std::size(kOps); ++o)
    for (int mask : {33, 55}) {
      if (mask == 55 && !kOps[o].five) continue;
      const int r = mask == 33 ? 1 : 2;
      for (unsigned b : {0x01u, 0x03u, 0x96u, 0xF0u})
        for (bool inPlace : {false, true}) {
          const int w = 11, h = 9;
          Framed<float> src(w, h, 1, 3);
          for (auto& v : src.data) v = static_cast<float>((rng.unit() - 0.5) * std::ldexp(1.0, int(rng.below(24)) - 8));
          const Framed<float> orig = src;
          const float value = 0.375f;
          int32_t size = 0;
          ASSERT_EQ(kOps[o].query({w, h}, mask, Elem32f, Elem32f, 1, &size), StatusOk);
          std::vector<uint8_t> buf(size);
          std::vector<float> out(w * h);
          float* d = inPlace ? &src.at(0, 0, 0) : out.data();
          const int ds = inPlace ? src.stride() * 4 : w * 4;
          ASSERT_EQ(kFns[o].f(&src.at(0, 0, 0), src.stride() * 4, d, ds, {w, h}, mask, b, value, buf.data()), StatusOk);
          for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
              const bool edge = (!(b & 0x10) && y < r) || (!(b & 0x20) && y >= h - r) || (!(b & 0x40) && x < r) ||
                                (!(b & 0x80) && x >= w - r);
              const Path p = edge ? Path::Generic : inPlace ? Path::InPlace : Path::Column;
              const float want = path32f(int(o), r, p, [&](int j, int i) {
                return static_cast<float>(fixed_ref::extended(orig, x + j, y + i, 0, r, b, &value));
              });
              const float got = inPlace ? src.at(x, y, 0) : out[y * w + x];
              ASSERT_EQ(std::memcmp(&got, &want, 4), 0) << kOps[o].stem << " mask " << mask << " border " << b
                                                        << (inPlace ? " in place" : "") << " at " << x << "," << y
                                                        << ": " << got << ", want " << want;
            }
        }
    }
}

// A negative source step is the image upside down; a zero step repeats one row.
TEST(FixedDerivative, NegativeAndZeroSteps) {
  const int w = 9, h = 7, m = 2, W = w + 2 * m, H = h + 2 * m;
  Rng rng(9);
  std::vector<uint8_t> a(W * H), flipped(W * H);
  for (auto& v : a) v = static_cast<uint8_t>(rng.next());
  for (int y = 0; y < H; ++y) std::memcpy(&flipped[y * W], &a[(H - 1 - y) * W], W);
  for (unsigned b : {0x01u, 0x03u, 0x06u, 0xF0u}) {
    int32_t size = 0;
    ASSERT_EQ(wyqiFilterSobelVertBorderGetBufferSize({w, h}, 55, Elem8u, Elem16s, 1, &size), StatusOk);
    std::vector<uint8_t> buf(size);
    std::vector<int16_t> d1(w * h), d2(w * h), d3(w * h), d4(w * h);
    // Row y of the negative-step view is row H - 1 - (y + m) of a, that is row y + m of flipped.
    ASSERT_EQ(wyqiFilterSobelVertBorder_8u16s_C1R(&a[(H - 1 - m) * W + m], -W, d1.data(), w * 2, {w, h}, 55, b, 9, buf.data()), StatusOk);
    ASSERT_EQ(wyqiFilterSobelVertBorder_8u16s_C1R(&flipped[m * W + m], W, d2.data(), w * 2, {w, h}, 55, b, 9, buf.data()), StatusOk);
    EXPECT_EQ(d1, d2) << "border " << b;
    // Zero step: every row the same, so every output row equals that of a source of identical rows.
    std::vector<uint8_t> rep(W * H);
    for (int y = 0; y < H; ++y) std::memcpy(&rep[y * W], &a[m * W], W);
    ASSERT_EQ(wyqiFilterSobelHorizBorder_8u16s_C1R(&a[m * W + m], 0, d3.data(), w * 2, {w, h}, 33, b, 9, buf.data()), StatusOk);
    ASSERT_EQ(wyqiFilterSobelHorizBorder_8u16s_C1R(&rep[m * W + m], W, d4.data(), w * 2, {w, h}, 33, b, 9, buf.data()), StatusOk);
    EXPECT_EQ(d3, d4) << "border " << b;
  }
}

// The mends: the 32f Prewitt vertical generic sum (d[-1] + d[0]) + d[1] at every width (a region one row
// high is bordered whole, so the generic kernel computes it; the rows above and below from memory), also
// with the destination just below the source row; the second-derivative 3x3 horizontal column scheme with
// c(j) = (s(j,-1) + s(j,1)) - 2s(j,0) at every width and destination offset.
TEST(FixedDerivative, SinglePrecisionMends) {
  Rng rng(77);
  auto r = [&] { return static_cast<float>((rng.unit() - 0.5) * std::ldexp(1.0, int(rng.below(40)) - 20)); };
  uint8_t buf[4096];
  for (int w = 1; w <= 9; ++w) {
    Framed<float> src(w, 1, 1, 2);
    for (auto& v : src.data) v = r();
    std::vector<float> dst(w);
    const unsigned b = 0x31;
    ASSERT_EQ(wyqiFilterPrewittVertBorder_32f_C1R(&src.at(0, 0, 0), src.stride() * 4, dst.data(), w * 4, {w, 1}, 33, b, 0, buf), StatusOk);
    for (int x = 0; x < w; ++x) {
      float d[3];
      for (int i = -1; i <= 1; ++i) {
        auto s = [&](int j) { return static_cast<float>(fixed_ref::extended(src, x + j, i, 0, 1, b, static_cast<const float*>(nullptr))); };
        d[i + 1] = s(-1) - s(1);
      }
      const float want = (d[0] + d[1]) + d[2];
      ASSERT_EQ(std::memcmp(&dst[x], &want, 4), 0) << "Prewitt w " << w << " at " << x;
    }
    // The destination is the source row below the region: the row is read before it is written.
    ASSERT_EQ(wyqiFilterPrewittVertBorder_32f_C1R(&src.at(0, 0, 0), src.stride() * 4, &src.at(0, 1, 0), w * 4, {w, 1}, 33, b, 0, buf), StatusOk);
    ASSERT_EQ(std::memcmp(dst.data(), &src.at(0, 1, 0), 4 * w), 0) << "w " << w;
  }
  for (int w = 1; w <= 13; ++w)
    for (int off = 0; off < 4; ++off) {
      const int h = 3, W = w + 6;
      std::vector<float> src(W * (h + 2));
      for (auto& v : src) v = r();
      const float* s0 = &src[W + 1];
      std::vector<float> sd(w * h + 8);
      ASSERT_EQ(wyqiFilterSobelHorizSecondBorder_32f_C1R(s0, W * 4, sd.data() + off, w * 4, {w, h}, 33, 0xF0, 0, buf), StatusOk);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          auto s = [&](int j, int i) { return s0[(y + i) * W + x + j]; };
          float c[3];
          for (int j = -1; j <= 1; ++j) c[j + 1] = (s(j, -1) + s(j, 1)) - (s(j, 0) + s(j, 0));
          const float want = (c[0] + c[2]) + (c[1] + c[1]);
          ASSERT_EQ(std::memcmp(&sd[off + y * w + x], &want, 4), 0) << "w " << w << " offset " << off << " at " << x;
        }
    }
  // All sides in memory with a 12-byte step: the generic grouping, in place too.
  for (bool inPlace : {false, true}) {
    const int w = 1, h = 5;
    Framed<float> src(w, h, 1, 1);
    for (auto& v : src.data) v = r();
    const Framed<float> orig = src;
    std::vector<float> out(h);
    float* d = inPlace ? &src.at(0, 0, 0) : out.data();
    ASSERT_EQ(wyqiFilterSobelVertBorder_32f_C1R(&src.at(0, 0, 0), 12, d, inPlace ? 12 : 4, {w, h}, 33, 0xF0, 0, buf), StatusOk);
    for (int y = 0; y < h; ++y) {
      const float want = path32f(0, 1, Path::Generic, [&](int j, int i) { return orig.at(j, y + i, 0); });
      const float got = inPlace ? src.at(0, y, 0) : out[y];
      ASSERT_EQ(std::memcmp(&got, &want, 4), 0) << y;
    }
  }
}

// The work buffer at every start offset 0 ... 31 with exactly the queried size: nothing past it is written.
TEST(FixedDerivative, WorkBufferAtEveryOffset) {
  for (int off = 0; off < 32; ++off) {
    const int w = 11, h = 9;
    int32_t size = 0;
    ASSERT_EQ(wyqiFilterSobelVertBorderGetBufferSize({w, h}, 55, Elem32f, Elem32f, 1, &size), StatusOk);
    SentinelBuffer<uint8_t> buf{size_t(size), size_t(off)};
    std::vector<float> src(w * h, 1.0f), dst(w * h);
    ASSERT_EQ(wyqiFilterSobelVertBorder_32f_C1R(src.data(), w * 4, dst.data(), w * 4, {w, h}, 55, 0x03, 0, buf.data()), StatusOk);
    ASSERT_TRUE(buf.intact()) << "offset " << off;
    for (float v : dst) ASSERT_EQ(v, 0.0f);
  }
}

// A source whose last needed pixel is the last readable byte, with steps of 16 bytes and more and a
// 12-byte 32f step.
TEST(FixedDerivative, SourceEndingAtAGuardPage) {
  for (int step : {12, 16, 20, 64}) {
    const int cols = step / 4 < 5 ? step / 4 : 5, w = cols - 2, h = 6;
    GuardedImage<float> img(cols, h + 2, step, Guard::After);
    for (int y = 0; y < h + 2; ++y)
      for (int x = 0; x < w + 2; ++x) img.row(y)[x] = static_cast<float>(x);
    std::vector<float> dst(w * h);
    uint8_t buf[4096];
    for (int o : {0, 2, 4, 10})
      ASSERT_EQ(kFns[o].f(img.row(1) + 1, step, dst.data(), w * 4, {w, h}, 33, 0xF0, 0, buf), StatusOk);
    ASSERT_EQ(wyqiFilterSobelVertBorder_32f_C1R(img.row(1) + 1, step, dst.data(), w * 4, {w, h}, 33, 0xF0, 0, buf), StatusOk);
    for (float v : dst) ASSERT_EQ(v, -8.0f) << "step " << step;
  }
  // The bottom edge made up: the copy reads the last row of the region only.
  GuardedImage<Wyq8u> img(8, 8, 16, Guard::After);
  std::vector<int16_t> dst(64);
  uint8_t buf[4096];
  ASSERT_EQ(wyqiFilterSobelHorizBorder_8u16s_C1R(img.row(0), 16, dst.data(), 16, {8, 8}, 55, 0x01, 0, buf), StatusOk);
}

TEST(FixedDerivative, ChecksInTheirOrder) {
  uint8_t s[64] = {}, buf[1024];
  int16_t d[64];
  auto f = wyqiFilterSobelVertBorder_8u16s_C1R;
  EXPECT_EQ(f(nullptr, 4, d, 8, {0, 1}, 33, 1, 0, buf), ErrNullPointer);
  EXPECT_EQ(f(s, 4, d, 8, {0, 1}, 33, 1, 0, nullptr), ErrNullPointer);
  EXPECT_EQ(f(s, 4, d, 8, {2, 0}, 77, 1, 0, buf), ErrSize);
  EXPECT_EQ(f(s, 4, d, 7, {2, 2}, 77, 1, 0, buf), ErrStepAlign);
  EXPECT_EQ(f(s, 5, d, 8, {2, 2}, 33, 1, 0, buf), StatusOk);  // the 8u source step is not tested
  EXPECT_EQ(f(s, 4, d, 8, {2, 2}, 44, 300, 0, buf), ErrMaskSize);
  int16_t s16[64] = {};
  EXPECT_EQ(wyqiFilterSobelVertBorder_16s_C1R(s16, 7, d, 8, {2, 2}, 33, 1, 0, buf), ErrStepAlign);
  float f32[64] = {};
  EXPECT_EQ(wyqiFilterSobelVertBorder_32f_C1R(f32, 8, f32, 6, {1, 1}, 33, 1, 0, buf), ErrStepAlign);
  EXPECT_EQ(wyqiFilterPrewittVertBorder_8u16s_C1R(s, 4, d, 8, {2, 2}, 55, 1, 0, buf), ErrMaskSize);
  for (int b : {0x10, 0x70, 0xF2, 0xF4, 0x100, -1, 2, 4}) EXPECT_EQ(f(s, 4, d, 8, {2, 2}, 33, b, 0, buf), ErrBorder) << b;
  // 0xF1, 0xF3 and 0xF6 read every side from memory, like 0xF0.
  Rng rng(3);
  std::vector<uint8_t> src(12 * 12);
  for (auto& v : src) v = static_cast<uint8_t>(rng.next());
  std::vector<int16_t> want(64), got(64);
  ASSERT_EQ(f(&src[2 * 12 + 2], 12, want.data(), 16, {8, 8}, 55, 0xF0, 0, buf), StatusOk);
  for (int b : {0xF1, 0xF3, 0xF6}) {
    ASSERT_EQ(f(&src[2 * 12 + 2], 12, got.data(), 16, {8, 8}, 55, b, 7, buf), StatusOk);
    EXPECT_EQ(got, want) << b;
  }
}

TEST(FixedDerivative, SizeQueries) {
  struct Case {
    Query q;
    int w, h, mask, src, dst, ch;
    StatusCode st;
    int32_t size;
  };
  const Case cases[] = {
      {wyqiFilterSobelVertBorderGetBufferSize, 100, 50, 33, Elem8u, Elem16s, 1, StatusOk, 352},
      {wyqiFilterSobelVertBorderGetBufferSize, 100, 50, 55, Elem8u, Elem16s, 1, StatusOk, 768},
      {wyqiFilterSobelHorizBorderGetBufferSize, 100, 50, 33, Elem16s, Elem16s, 1, StatusOk, 2112},
      {wyqiFilterSobelVertBorderGetBufferSize, 100, 50, 33, Elem32f, Elem32f, 1, StatusOk, 3328},
      {wyqiFilterSobelVertBorderGetBufferSize, 100, 50, 55, Elem16s, Elem16s, 1, StatusOk, 4384},
      {wyqiFilterSobelVertSecondBorderGetBufferSize, 100, 50, 55, Elem32f, Elem32f, 1, StatusOk, 7008},
      {wyqiFilterRobertsUpBorderGetBufferSize, 1, 1, 33, Elem8u, Elem16s, 1, StatusOk, 64},
      {wyqiFilterRobertsDownBorderGetBufferSize, 1, 1, 33, Elem16s, Elem16s, 1, StatusOk, 160},
      {wyqiFilterSobelVertBorderGetBufferSize, 100, 50, 33, Elem16s, Elem32f, 1, ErrDataType, -1},
      {wyqiFilterSobelVertBorderGetBufferSize, 100, 50, 33, Elem8u, Elem16s, 2, ErrChannels, -1},
      {wyqiFilterSobelVertBorderGetBufferSize, 0, 50, 33, Elem8u, Elem16s, 1, ErrSize, -1},
      {wyqiFilterSobelVertBorderGetBufferSize, 10, 50, 44, Elem8u, Elem16s, 1, ErrMaskSize, -1},
      {wyqiFilterSobelNegVertBorderGetBufferSize, 10, 5, 33, Elem16s, Elem16s, 1, ErrDataType, -1},
      {wyqiFilterSobelVertBorderGetBufferSize, 10, 5, 33, Elem16s, Elem16s, 1, StatusOk, 320},
      // Sizes in 64 bits: 2^31 is an overflow, not a wrapped size; 2^31 - 32 still fits.
      {wyqiFilterSobelVertBorderGetBufferSize, 0x7FFFFFFF, 1, 55, Elem32f, Elem32f, 1, ErrSizeOverflow, 0},
      {wyqiFilterSobelVertBorderGetBufferSize, 715827860, 1, 33, Elem8u, Elem16s, 1, ErrSizeOverflow, 0},
      {wyqiFilterSobelVertBorderGetBufferSize, 715827859, 1, 33, Elem8u, Elem16s, 1, StatusOk, 2147483616},
  };
  for (const Case& c : cases) {
    int32_t size = -1;
    EXPECT_EQ(c.q({c.w, c.h}, c.mask, static_cast<ElemType>(c.src), static_cast<ElemType>(c.dst), c.ch, &size), c.st);
    EXPECT_EQ(size, c.size) << c.w << "x" << c.h;
  }
  // The first checks before the core's: the mask of a 3x3-only operator, the 16s source of one without it.
  EXPECT_EQ(wyqiFilterPrewittVertBorderGetBufferSize({10, 10}, 55, Elem8u, Elem16s, 1, nullptr), ErrMaskSize);
  EXPECT_EQ(wyqiFilterSobelNegVertBorderGetBufferSize({10, 10}, 33, Elem16s, Elem16s, 1, nullptr), ErrDataType);
  EXPECT_EQ(wyqiFilterSobelVertBorderGetBufferSize({10, 10}, 33, Elem8u, Elem16s, 1, nullptr), ErrNullPointer);
}

TEST(FixedDerivative, BuildsAgree) {
  const int w = 37, h = 11;
  Rng rng(21);
  std::vector<float> f(w * h);
  for (auto& v : f) v = static_cast<float>(rng.unit() * 1e3 - 500);
  std::vector<uint8_t> u(w * h);
  for (auto& v : u) v = static_cast<uint8_t>(rng.next());
  std::vector<uint8_t> buf(1 << 16);
  for (const char* name : {"wyqiFilterSobelVertBorder_32f_C1R", "wyqiFilterSobelHorizSecondBorder_32f_C1R",
                           "wyqiFilterScharrVertMaskBorder_32f_C1R"}) {
    const int mask = std::strstr(name, "Scharr") ? 33 : 55;
    EXPECT_TRUE(buildsAgree("wyqimage", name, size_t(w) * h, [&](Fn<Wyq32f, Wyq32f> fn, float* d) {
      return fn(f.data(), w * 4, d, w * 4, {w, h}, mask, 0x03, 0, buf.data());
    }));
  }
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiFilterSobelVertBorder_8u16s_C1R", size_t(w) * h, [&](Fn<Wyq8u, Wyq16s> fn, int16_t* d) {
    return fn(u.data(), w, d, w * 2, {w, h}, 55, 0x06, 200, buf.data());
  }));
}

}  // namespace
