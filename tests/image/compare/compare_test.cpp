// Comparisons of images and constants: every type, layout and relation over every region shape against
// the relation per channel (ordered for 32f), sources drawn from edge values with equal operands in about
// half the elements; tolerance comparisons over a table of tolerances; the mask bytes after the width and
// the sources untouched; the 8u constant shortcut; the check order; agreement of builds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "support/crossbuild.h"
#include "values.h"

using namespace wyq::test;
using namespace wyq::test::cmp;

namespace {

// Picks where the second operand comes from and which rule gives the expected mask. Two and Const
// run under all five relations, while Eps and EpsC use the tolerance and ignore the relation.
enum class Kind { Two, Const, Eps, EpsC };

// A case: the call (first source, step, second source, step, values, mask, step, size, relation, eps) and
// its layout (elements per pixel, channels compared).
template <class T>
struct Case {
  std::string name;
  // ch is the stride of a pixel in elements and compared is how many of them count. AC4 has 4 and
  // 3, so its alpha takes up room in memory but must never influence the mask.
  int ch, compared;
  Kind kind;
  // One signature serves all forms. Each lambda drops what its entry point does not take:
  // two-image forms ignore the values, constant forms the second source and its step, relation
  // forms the tolerance. Callers can therefore pass everything without looking at the kind.
  std::function<StatusCode(const T*, int, const T*, int, const T*, Wyq8u*, int, Size2D, CmpOp, float)> call;
};

// Reference for one channel, using the operators of T itself, so integers compare with their own
// signedness and a float NaN makes all five results false. The callers pass 0 to 4, which leaves
// only "greater" for the default branch.
template <class T>
bool relation(int op, T a, T b) {
  switch (op) {
    case CmpLT: return a < b;
    case CmpLE: return a <= b;
    case CmpEQ: return a == b;
    case CmpGE: return a >= b;
    default: return a > b;
  }
}
inline bool withinEps(float a, float b, float eps) {
  volatile float d = a - b;  // the single-precision difference, rounded once
  // A NaN difference fails this test whatever the tolerance: inf - inf is NaN and gives false even
  // for eps = inf, while inf - (-inf) is inf and passes with eps = inf.
  return std::fabs(d) <= eps;
}

// Expands to two cases, the two-image form and the constant form, with a comma between them and
// none at the end, so it fits straight into a braced list. WYQ_T_CMP(8u, C3, 3, 3) names and calls
// wyqiCompare_8u_C3R and wyqiCompareC_8u_C3R.
#define WYQ_T_CMP(t, L, CH, N)                                                                              \
  Case<Wyq##t>{"wyqiCompare_" #t "_" #L "R", CH, N, Kind::Two,                                             \
               [](const Wyq##t* a, int as, const Wyq##t* b, int bs, const Wyq##t*, Wyq8u* d, int ds, Size2D r, \
                  CmpOp op, float) { return wyqiCompare_##t##_##L##R(a, as, b, bs, d, ds, r, op); }},         \
  Case<Wyq##t> {                                                                                            \
    "wyqiCompareC_" #t "_" #L "R", CH, N, Kind::Const,                                                      \
        [](const Wyq##t* a, int as, const Wyq##t*, int, const Wyq##t* v, Wyq8u* d, int ds, Size2D r, CmpOp op, \
           float) { return wyqiCompareC_##t##_##L##R(a, as, WYQ_T_V_##L, d, ds, r, op); }                    \
  }
// C1 entry points take the constant by value and the other layouts take a pointer to one value per
// channel. The `v` here is the lambda parameter in the macros above and below, so renaming it
// there breaks these.
#define WYQ_T_V_C1 v[0]
#define WYQ_T_V_C3 v
#define WYQ_T_V_AC4 v
#define WYQ_T_V_C4 v
#define WYQ_T_CMP_TYPE(t) \
  WYQ_T_CMP(t, C1, 1, 1), WYQ_T_CMP(t, C3, 3, 3), WYQ_T_CMP(t, AC4, 4, 3), WYQ_T_CMP(t, C4, 4, 4)
// The tolerance pair, for 32f only. The relation parameter stays unnamed because these entry
// points have none, and whatever the caller passes for it has no effect.
#define WYQ_T_EPS(L, CH, N)                                                                                  \
  Case<Wyq32f>{"wyqiCompareEqualEps_32f_" #L "R", CH, N, Kind::Eps,                                          \
               [](const Wyq32f* a, int as, const Wyq32f* b, int bs, const Wyq32f*, Wyq8u* d, int ds, Size2D r, \
                  CmpOp, float e) { return wyqiCompareEqualEps_32f_##L##R(a, as, b, bs, d, ds, r, e); }},     \
  Case<Wyq32f> {                                                                                             \
    "wyqiCompareEqualEpsC_32f_" #L "R", CH, N, Kind::EpsC,                                                   \
        [](const Wyq32f* a, int as, const Wyq32f*, int, const Wyq32f* v, Wyq8u* d, int ds, Size2D r, CmpOp,   \
           float e) { return wyqiCompareEqualEpsC_32f_##L##R(a, as, WYQ_T_V_##L, d, ds, r, e); }             \
  }

// Declared without a general definition: an element type needs its own specialization below before
// sweep or pixels can be used with it, otherwise the program does not link.
template <class T>
std::vector<Case<T>> cases();
template <>
std::vector<Case<Wyq8u>> cases() { return {WYQ_T_CMP_TYPE(8u)}; }
template <>
std::vector<Case<Wyq16s>> cases() { return {WYQ_T_CMP_TYPE(16s)}; }
template <>
std::vector<Case<Wyq16u>> cases() { return {WYQ_T_CMP_TYPE(16u)}; }
template <>
std::vector<Case<Wyq32f>> cases() {
  // 16 cases: two relation forms and two tolerance forms for each of four layouts.
  return {WYQ_T_CMP_TYPE(32f), WYQ_T_EPS(C1, 1, 1), WYQ_T_EPS(C3, 3, 3), WYQ_T_EPS(AC4, 4, 3), WYQ_T_EPS(C4, 4, 4)};
}

const float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Every shape; relations 0 … 4 (tolerances from a table for the tolerance forms). The second operand (or
// the constant) equals the first in about half the elements.
template <class T>
void sweep(const Case<T>& c) {
  const std::vector<Shape> all = shapes();
  // Shape i takes entry i % 7, so shape 8 runs with -0.0f. Every entry must pass the library's
  // tolerance check, as the call below expects StatusOk; a negative value other than -0 would
  // return ErrEpsilon.
  const float epsTable[] = {0.0f, -0.0f, 0.5f, 1.0f, kInf, kNaN, 1e-30f};
  for (size_t i = 0; i < all.size(); ++i) {
    const Shape& s = all[i];
    // Counted in elements, not pixels: a C3 region 5 pixels wide has rows of 15 elements. The mask
    // below has one byte per pixel and uses the plain width.
    const size_t n = static_cast<size_t>(s.width) * c.ch;
    // The seed depends on the shape index alone, so a failure repeats with the same data, and
    // every form with the same element type and channel count starts from the same sequence.
    Rng rng(1000 + i);
    T v[4];
    for (T& x : v) x = drawValue<T>(rng);
    // The second source gets its own offset, derived from the destination's (5 gives 16, 21 gives
    // 0), so the two sources are not tied to one common placement.
    Source<T> a(n, s.height, s.src, s.srcPlace), b(n, s.height, s.src, images::atOffset((s.dstOffset * 3 + 1) % 64));
    const bool constant = c.kind == Kind::Const || c.kind == Kind::EpsC;
    for (int y = 0; y < s.height; ++y)
      for (size_t k = 0; k < n; ++k) {
        // For constant forms this is the channel's constant: element 7 of a C3 row is channel 1
        // and takes v[1]. The second source is filled as well, although those forms never receive
        // it.
        const T other = constant ? v[k % c.ch] : drawValue<T>(rng);
        // Copying the other operand half the time keeps equality frequent even when all channels
        // must agree: with three compared channels, at least about one pixel in eight gets the
        // same operand in all of them.
        a.row(y)[k] = rng.next() % 2 ? other : drawValue<T>(rng);
        b.row(y)[k] = other;
      }
    const bool eps = c.kind == Kind::Eps || c.kind == Kind::EpsC;
    // Tolerance forms run once, since the relation would not change their result.
    for (int op = 0; op < (eps ? 1 : 5); ++op) {
      const float e = epsTable[i % 7];
      // A fresh destination for each relation, so that bytes left by the previous call cannot pass
      // for output of this one.
      DestImage d(static_cast<size_t>(s.width), s.height, s.dst, s.dstOffset, 37 + i);
      for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
          // Within this loop the name hides the vector of shapes declared at the top. A pixel
          // starts as true and one failing channel turns it to 0.
          bool all = true;
          for (int ch = 0; ch < c.compared; ++ch) {
            // The stride is ch while the loop ends at compared, which is how AC4 steps over its
            // alpha: pixel 2 reads elements 8, 9 and 10 and leaves 11 out.
            const size_t k = static_cast<size_t>(x) * c.ch + ch;
            const T p = a.row(y)[k], q = constant ? v[ch] : b.row(y)[k];
            // The kind is known only at run time, but the tolerance branch is compiled for float
            // alone. Its `continue` keeps the relation from being applied on top of the tolerance.
            if constexpr (std::is_same_v<T, float>) {
              if (eps) {
                all = all && withinEps(p, q, e);
                continue;
              }
            }
            all = all && relation(op, p, q);
          }
          // The expected mask is stored in the destination object before the call, and matches()
          // compares against it afterwards.
          d.want(y)[x] = all ? 255 : 0;
        }
      ASSERT_EQ(c.call(a.origin(), a.step(), b.origin(), b.step(), v, d.origin(), d.step(), {s.width, s.height},
                       static_cast<CmpOp>(op), e),
                StatusOk)
          << c.name << " op " << op << " " << s;
      ASSERT_TRUE(d.matches()) << c.name << " op " << op << " eps " << e << " " << s;
      ASSERT_TRUE(a.intact()) << c.name;
      ASSERT_TRUE(b.intact()) << c.name;
    }
  }
}

// A fatal assertion leaves only the current sweep, so after a failure in one form the loop still
// goes on to the next.
TEST(ImageCompare, Every8uForm) {
  for (const auto& c : cases<Wyq8u>()) sweep(c);
}
TEST(ImageCompare, Every16sForm) {
  for (const auto& c : cases<Wyq16s>()) sweep(c);
}
TEST(ImageCompare, Every16uForm) {
  for (const auto& c : cases<Wyq16u>()) sweep(c);
}
TEST(ImageCompare, Every32fForm) {
  for (const auto& c : cases<Wyq32f>()) sweep(c);
}

// One pixel of chosen channels against another (or the constant) under every relation: the mask byte the
// definition gives, for every form of the type.
template <class T>
struct PixelCase {
  // Four values whatever the layout: C1 uses the first, C3 the first three, and AC4 receives the
  // fourth without comparing it.
  T a[4], b[4];
  // Indexed directly by the relation number, so the order has to follow the numbering of CmpOp.
  Wyq8u want[5];  // LT, LE, EQ, GE, GT
  const char* what;
  // Needed where the deciding channel is not the first. With (1, 1, 3) against (2, 2, 2), a C1
  // form sees only 1 < 2 and would rightly answer 255 to LT, not the 0 of the table.
  int needs = 1;  // the case holds for layouts comparing at least this many channels
};
// Runs each row through the two-image and constant forms of T. onlyThree narrows this to C3 and
// AC4, the layouts that compare exactly three channels; tolerance forms are left to their own
// test.
template <class T>
void pixels(const std::vector<PixelCase<T>>& table, bool onlyThree = false) {
  for (const auto& c : cases<T>()) {
    if (c.kind == Kind::Eps || c.kind == Kind::EpsC) continue;
    for (const auto& p : table) {
      if ((onlyThree && c.compared != 3) || c.compared < p.needs) continue;
      for (int op = 0; op < 5; ++op) {
        T a[4], b[4];
        for (int k = 0; k < 4; ++k) a[k] = p.a[k % c.ch], b[k] = p.b[k % c.ch];
        if (c.ch == 4) std::memcpy(a, p.a, sizeof a), std::memcpy(b, p.b, sizeof b);
        // 7 is neither 0 nor 255, so an unwritten result shows up in the first byte and a write
        // past the one-pixel width in the second.
        Wyq8u m[2] = {7, 7};
        // b goes in both as the second source and as the constant, which lets one table row serve
        // both kinds. The source step of 16 holds the widest pixel, four floats.
        ASSERT_EQ(c.call(a, 16, b, 16, b, m, 2, {1, 1}, static_cast<CmpOp>(op), 0), StatusOk);
        EXPECT_EQ(m[0], p.want[op]) << c.name << " " << p.what << " op " << op;
        EXPECT_EQ(m[1], 7) << c.name;
      }
    }
  }
}

TEST(ImageCompare, IntegerExtremes) {
  // The middle row catches a signed comparison: 128 read as a signed byte is -128, which would be
  // below 127 and swap the results of LT and GT.
  pixels<Wyq8u>({{{0, 0, 0, 0}, {255, 255, 255, 255}, {255, 255, 0, 0, 0}, "0 against 255"},
                 {{128, 128, 128, 128}, {127, 127, 127, 127}, {0, 0, 0, 255, 255}, "128 against 127"},
                 {{5, 5, 5, 5}, {5, 5, 5, 5}, {0, 255, 255, 255, 0}, "equal"}});
  // The opposite risk for 16s: -1 read as unsigned is 65535 and would come out above 0.
  pixels<Wyq16s>({{{-32768, -32768, -32768, -32768}, {32767, 32767, 32767, 32767}, {255, 255, 0, 0, 0}, "min vs max"},
                  {{-1, -1, -1, -1}, {0, 0, 0, 0}, {255, 255, 0, 0, 0}, "-1 against 0"}});
  // 0x8000 is 32768 here; taken as signed it would be -32768 and below 0x7FFF.
  pixels<Wyq16u>({{{0x8000, 0x8000, 0x8000, 0x8000}, {0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF}, {0, 0, 0, 255, 255}, "unsigned"},
                  {{0, 0, 0, 0}, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, {255, 255, 0, 0, 0}, "0 against 65535"}});
}

// With several channels the relations are no longer complements of each other. (1, 1, 3) against
// (2, 2, 2) fails LT at channel 2 and GE at channel 0, so both masks are 0 and neither can be
// derived by inverting the other.
TEST(ImageCompare, ChannelsDecideTogether) {
  // One false channel of three (the last, then the first) makes the pixel 0; in C4 the fourth decides.
  pixels<Wyq8u>({{{1, 1, 3, 0}, {2, 2, 2, 0}, {0, 0, 0, 0, 0}, "channel 2 greater", 3},
                 {{3, 1, 1, 0}, {2, 2, 2, 0}, {0, 0, 0, 0, 0}, "channel 0 greater", 3}});
  // AC4 with equal colour and other alpha, C4 with the fourth channel alone differing.
  for (auto name : {"AC4", "C4"}) {
    const Wyq8u a[4] = {9, 8, 7, 1}, b[4] = {9, 8, 7, 200};
    Wyq8u m = 3;
    const bool ac4 = std::string(name) == "AC4";
    ASSERT_EQ(ac4 ? wyqiCompare_8u_AC4R(a, 4, b, 4, &m, 1, {1, 1}, CmpEQ) : wyqiCompare_8u_C4R(a, 4, b, 4, &m, 1, {1, 1}, CmpEQ),
              StatusOk);
    EXPECT_EQ(m, ac4 ? 255 : 0) << name;
  }
  // C3 constants are per channel: (c1, c0, c2) against (c0, c1, c2) is not equal.
  const Wyq16s px[3] = {4, 3, 5}, val[3] = {3, 4, 5};
  // Starts at 1 so that the expected 0 must have been written by the call.
  Wyq8u m = 1;
  ASSERT_EQ(wyqiCompareC_16s_C3R(px, 6, val, &m, 1, {1, 1}, CmpEQ), StatusOk);
  EXPECT_EQ(m, 0);
}

TEST(ImageCompare, FloatSpecials) {
  const float z = 0.0f, nz = -0.0f, big = -std::numeric_limits<float>::max();
  // The NaN rows expect 0 under all five relations, so GE cannot be computed as "not LT". The two
  // zeros differ in their bits but must compare equal, which rules out a comparison of bit
  // patterns.
  pixels<Wyq32f>({{{z, z, z, z}, {nz, nz, nz, nz}, {0, 255, 255, 255, 0}, "+0 against -0"},
                  {{kInf, kInf, kInf, kInf}, {kInf, kInf, kInf, kInf}, {0, 255, 255, 255, 0}, "+inf against +inf"},
                  {{-kInf, -kInf, -kInf, -kInf}, {big, big, big, big}, {255, 255, 0, 0, 0}, "-inf against -max"},
                  {{kNaN, kNaN, kNaN, kNaN}, {kNaN, kNaN, kNaN, kNaN}, {0, 0, 0, 0, 0}, "NaN against itself"},
                  {{1, 1, kNaN, 1}, {1, 1, 1, 1}, {0, 0, 0, 0, 0}, "NaN in channel 2 of the first", 3},
                  {{1, 1, 1, 1}, {kNaN, 1, 1, 1}, {0, 0, 0, 0, 0}, "NaN in channel 0 of the second"}});
  // A NaN alpha changes nothing in AC4.
  pixels<Wyq32f>({{{1, 2, 3, kNaN}, {1, 2, 3, 4}, {0, 255, 255, 255, 0}, "NaN alpha"}}, true);
}

// The table sits on the limits of |a - b| <= eps. 1.5 - 1.0 equals 0.5 and passes, but fails for
// 0.49999997, the next float below. The largest float minus its negative overflows to infinity,
// which exceeds 3e38 and passes only with an infinite tolerance.
TEST(ImageCompare, Tolerance) {
  struct Row {
    float a, b, eps;
    Wyq8u want;
  } rows[] = {{1.5f, 1.0f, 0.5f, 255},      {1.0f, 1.5f, 0.5f, 255},  {1.5f, 1.0f, 0.49999997f, 0},
              {0.0f, -0.0f, 0.0f, 255},     {1.0f, 1.0f, -0.0f, 255}, {1.0f, 1.0f, kNaN, 0},
              {kInf, kInf, kInf, 0},        {-kInf, -kInf, kInf, 0},  {kInf, -kInf, kInf, 255},
              {kInf, 1.0f, kInf, 255},      {kInf, 1.0f, 1e38f, 0},   {kNaN, 1.0f, kInf, 0},
              {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), 3e38f, 0},
              {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), kInf, 255}};
  for (const auto& c : cases<Wyq32f>()) {
    if (c.kind != Kind::Eps && c.kind != Kind::EpsC) continue;
    for (const Row& r : rows)
      for (int bad = -1; bad < c.compared; ++bad) {
        // Every channel a against b, or all channels 1 against 1 but channel `bad`.
        float a[4], b[4];
        for (int k = 0; k < 4; ++k) {
          // bad = -1 puts the row's values in all channels; otherwise only channel `bad` gets
          // them, which shows that each compared channel can decide the pixel alone.
          const bool here = bad < 0 || k == bad;
          a[k] = here ? r.a : 1.0f, b[k] = here ? r.b : 1.0f;
        }
        if (c.ch == 4 && c.compared == 3) a[3] = kNaN;  // alpha never counts
        Wyq8u m[2] = {9, 9};
        ASSERT_EQ(c.call(a, 16, b, 16, b, m, 2, {1, 1}, CmpEQ, r.eps), StatusOk);
        // Tells whether the filler channels, 1 against 1, pass by themselves. Their difference is
        // 0, so they do for any tolerance from 0 up, -0 included, but not for NaN.
        const bool ones = r.eps >= 0.0f && 1.0f - 1.0f <= r.eps;
        // The condition groups as (bad < 0 || ones). If the filler passes, the row's own result
        // decides the pixel; if not, the mask is 0 whatever channel `bad` holds.
        EXPECT_EQ(m[0], bad < 0 || ones ? r.want : 0) << c.name << " " << r.a << " - " << r.b << " eps " << r.eps;
        EXPECT_EQ(m[1], 9);
      }
  }
}

// 32f C4 sources on a 16-byte boundary and 8 bytes off it, rows contiguous (one run) and padded: the same
// masks, NaN pixels included, under every relation, for two images, a constant and a tolerance.
TEST(ImageCompare, FourChannelPlacements) {
  const int w = 37, h = 3;
  const size_t n = static_cast<size_t>(w) * 4;
  // Sized for the worst placement: up to 3 floats lost to alignment, 2 of offset, then two steps
  // of 152 and a row of 148, which makes 457 of the 484 floats.
  std::vector<float> base(static_cast<size_t>(h) * (n + 8) + 16), other(base.size());
  Rng rng(21);
  std::vector<float> a(n * h), b(n * h);
  // The comma operator fixes the order: b[k] has to be drawn before a[k] may copy it.
  for (size_t k = 0; k < a.size(); ++k) b[k] = drawValue<float>(rng), a[k] = rng.next() % 2 ? b[k] : drawValue<float>(rng);
  const float v[4] = {1.0f, kNaN, 0.0f, kInf};
  auto placed = [&](std::vector<float>& buf, const std::vector<float>& src, int offFloats, int stepFloats) {
    // Rounds the address up to a multiple of 16 and then adds the offset: a buffer at 0x1008 gives
    // 0x1010, and an offset of 2 floats gives 0x1018.
    float* p = reinterpret_cast<float*>((reinterpret_cast<uintptr_t>(buf.data()) + 15) & ~uintptr_t{15}) + offFloats;
    for (int y = 0; y < h; ++y) std::memcpy(p + static_cast<size_t>(y) * stepFloats, &src[y * n], n * 4);
    return p;
  };
  std::vector<Wyq8u> want;
  // Cases 0 to 4 are the relations on two images, 5 is the tolerance form and 6 the constant form.
  for (int op = 0; op < 7; ++op)
    for (int off : {0, 2})
      for (int pad : {0, 4}) {
        // 148 or 152 floats, that is 592 or 608 bytes. Both are multiples of 16, so all rows of an
        // image keep the alignment of its first row.
        const int sf = static_cast<int>(n) + pad;
        const float* pa = placed(base, a, off, sf);
        const float* pb = placed(other, b, off, sf);
        std::vector<Wyq8u> m(static_cast<size_t>(w + pad) * h, 0xAB);
        const int ms = w + pad;
        const StatusCode st = op < 5 ? wyqiCompare_32f_C4R(pa, sf * 4, pb, sf * 4, m.data(), ms, {w, h}, op)
                              : op == 5 ? wyqiCompareEqualEps_32f_C4R(pa, sf * 4, pb, sf * 4, m.data(), ms, {w, h}, 0.5f)
                                        : wyqiCompareC_32f_C4R(pa, sf * 4, v, m.data(), ms, {w, h}, CmpGE);
        ASSERT_EQ(st, StatusOk);
        std::vector<Wyq8u> got;
        for (int y = 0; y < h; ++y) {
          // Only the w bytes of each row are collected, so masks with different steps can be
          // compared directly; the gap must still hold its fill value.
          got.insert(got.end(), m.begin() + y * ms, m.begin() + y * ms + w);
          for (int x = w; x < ms; ++x) ASSERT_EQ(m[y * ms + x], 0xAB);
        }
        // Offset 0 without padding comes first in both loops and sets the reference for this case.
        // Changing the loop order would compare against the mask of the previous case.
        if (off == 0 && pad == 0) want = got;
        EXPECT_EQ(got, want) << "case " << op << " offset " << off * 4 << " pad " << pad;
      }
}

// CompareC_8u_C1R where no value (or every value) satisfies the relation.
TEST(ImageCompare, ConstantShortcut8u) {
  struct Row {
    CmpOp op;
    Wyq8u value, want;
  } rows[] = {{CmpLT, 0, 0}, {CmpGT, 255, 0}, {CmpLE, 255, 255}, {CmpGE, 0, 255}};
  for (const Row& r : rows) {
    const int w = 37, h = 3;
    SentinelImage<Wyq8u> src(w, h, 5, 3);
    fillRandom(src.data(), static_cast<size_t>(src.step()) * (h - 1) + w, 7);
    DestImage d(w, h, Steps::Padded, 9, 11);
    // The expected mask is uniform because the constant sits at the end of the 8-bit range: no
    // byte is below 0 or above 255, whatever the random source holds.
    for (int y = 0; y < h; ++y) std::memset(d.want(y), r.want, w);
    ASSERT_EQ(wyqiCompareC_8u_C1R(src.data(), src.step(), r.value, d.origin(), d.step(), {w, h}, r.op), StatusOk);
    EXPECT_TRUE(d.matches()) << "op " << r.op << " value " << int(r.value);
  }
}

// Argument checks in their order; a failing call writes nothing.
TEST(ImageCompare, CheckOrder) {
  Wyq8u src[64] = {}, mask[64] = {};
  const Wyq8u v3[3] = {1, 2, 3};
  const float f[64] = {};
  const float fv[4] = {};
  const Size2D one{1, 1};
  struct Row {
    // `got` is the call itself, so all calls have run by the time the table is built and the loop
    // below only compares. The rows that break two rules at once fix the precedence: null
    // pointers, then steps, then size, then tolerance or relation.
    StatusCode want, got;
    const char* what;
  } rows[] = {
      {ErrNullPointer, wyqiCompare_8u_C1R(nullptr, 1, src, 1, mask, 1, one, CmpLT), "src1 null"},
      {ErrNullPointer, wyqiCompare_8u_C1R(src, 1, nullptr, 1, mask, 1, one, CmpLT), "src2 null"},
      {ErrNullPointer, wyqiCompare_8u_C1R(src, 1, src, 1, nullptr, 1, one, CmpLT), "dst null"},
      {ErrNullPointer, wyqiCompareC_8u_C3R(src, 0, nullptr, mask, 0, {0, 0}, CmpLT), "value null before steps, size"},
      {ErrNullPointer, wyqiCompareC_32f_C4R(f, 16, nullptr, mask, 1, one, CmpEQ), "C4 value null"},
      {ErrNullPointer, wyqiCompareEqualEpsC_32f_AC4R(f, 16, nullptr, mask, 1, one, -1.0f), "eps value null first"},
      {ErrStep, wyqiCompare_16s_C3R(reinterpret_cast<Wyq16s*>(src), 0, reinterpret_cast<Wyq16s*>(src), 6, mask, 1,
                                    {1, 0}, CmpEQ),
       "step 0 before height 0"},
      {ErrStep, wyqiCompare_16u_C1R(reinterpret_cast<Wyq16u*>(src), 2, reinterpret_cast<Wyq16u*>(src), -2, mask, 1,
                                    one, CmpEQ),
       "src2 step below 1"},
      {ErrStep, wyqiCompareC_8u_C3R(src, 3, v3, mask, 0, one, CmpEQ), "dst step 0"},
      {ErrSize, wyqiCompare_32f_C4R(f, 16, f, 16, mask, 1, {0, 1}, CmpLE), "width 0"},
      {ErrSize, wyqiCompareC_16u_AC4R(reinterpret_cast<Wyq16u*>(src), 8, reinterpret_cast<Wyq16u*>(src), mask, 1,
                                      {1, -1}, CmpLE),
       "height -1"},
      {ErrEpsilon, wyqiCompareEqualEps_32f_C1R(f, 4, f, 4, mask, 1, one, -1e-30f), "eps below 0"},
      {ErrSize, wyqiCompareEqualEps_32f_C1R(f, 4, f, 4, mask, 1, {0, 0}, -1.0f), "size before eps"},
      {ErrEpsilon, wyqiCompareEqualEpsC_32f_C4R(f, 16, fv, mask, 1, one, -kInf), "eps -inf"},
      {ErrMode, wyqiCompare_8u_C1R(src, 1, src, 1, mask, 1, one, 5), "relation 5"},
      {ErrMode, wyqiCompare_32f_C3R(f, 12, f, 12, mask, 1, one, -1), "relation -1"},
      {ErrMode, wyqiCompareC_8u_C1R(src, 1, 0, mask, 1, one, 255), "relation 255 (shortcut value)"},
      {ErrMode, wyqiCompareC_16s_C4R(reinterpret_cast<Wyq16s*>(src), 8, reinterpret_cast<Wyq16s*>(src), mask, 1,
                                     one, 7),
       "relation 7"},
      {ErrSize, wyqiCompare_8u_C1R(src, 1, src, 1, mask, 1, {0, 1}, 9), "size before relation"},
  };
  for (const Row& r : rows) EXPECT_EQ(r.got, r.want) << r.what;
  for (Wyq8u x : mask) ASSERT_EQ(x, 0) << "a failed call wrote";
  // -0 and NaN tolerances pass the check; NaN gives an all-0 mask.
  Wyq8u m[2] = {7, 7};
  EXPECT_EQ(wyqiCompareEqualEps_32f_C1R(f, 8, f, 8, m, 1, {2, 1}, -0.0f), StatusOk);
  EXPECT_EQ(m[0], 255);
  // The call before left 255 in both bytes, so the zeros expected here can only come from this
  // one.
  EXPECT_EQ(wyqiCompareEqualEps_32f_C1R(f, 8, f, 8, m, 1, {2, 1}, kNaN), StatusOk);
  EXPECT_EQ(m[0], 0);
  EXPECT_EQ(m[1], 0);
}

TEST(ImageCompare, BuildsAgree) {
  const int w = 77, h = 3;
  std::vector<float> a(static_cast<size_t>(w) * 4 * h), b(a.size());
  Rng rng(5);
  for (size_t k = 0; k < a.size(); ++k) b[k] = drawValue<float>(rng), a[k] = rng.next() % 2 ? b[k] : drawValue<float>(rng);
  const int fs = w * 16;
  // The mask step equals the width, so the w * h bytes handed over for comparison are the entire
  // output, with no gaps.
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiCompare_32f_C4R", static_cast<size_t>(w) * h,
                          [&](decltype(&wyqiCompare_32f_C4R) f, Wyq8u* out) {
                            return f(a.data(), fs, b.data(), fs, out, w, {w, h}, CmpGE);
                          }));
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiCompareEqualEps_32f_C3R", static_cast<size_t>(w) * h,
                          [&](decltype(&wyqiCompareEqualEps_32f_C3R) f, Wyq8u* out) {
                            return f(a.data(), w * 12, b.data(), w * 12, out, w, {w, h}, 0.5f);
                          }));
  // The float data is reused as raw bytes for the integer forms. They need less than the buffer
  // holds: 693 bytes here and 1848 for the 16u AC4 call, out of 3696.
  const Wyq8u* a8 = reinterpret_cast<const Wyq8u*>(a.data());
  const Wyq8u v3[3] = {0, 128, 255};
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiCompareC_8u_C3R", static_cast<size_t>(w) * h,
                          [&](decltype(&wyqiCompareC_8u_C3R) f, Wyq8u* out) {
                            return f(a8, w * 3, v3, out, w, {w, h}, CmpLE);
                          }));
  const Wyq16u* a16 = reinterpret_cast<const Wyq16u*>(a.data());
  const Wyq16u* b16 = reinterpret_cast<const Wyq16u*>(b.data());
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiCompare_16u_AC4R", static_cast<size_t>(w) * h,
                          [&](decltype(&wyqiCompare_16u_AC4R) f, Wyq8u* out) {
                            return f(a16, w * 8, b16, w * 8, out, w, {w, h}, CmpGT);
                          }));
}

}  // namespace
