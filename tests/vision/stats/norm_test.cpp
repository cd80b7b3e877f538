// Masked infinity, L1 and L2 norms of one image, of a difference and relative, against references from
// the definitions: exact integer maxima and sums (8u, 16u L1, 8u L2), the 16u single-precision squares in
// each form's blocks and lane order, and the 32f row partials (column mod 4) with each form's blocks and
// left-over target, the two double sums and the total rounded to single precision; bit for bit at every
// width and element offsets 0 … 15. Worked values, the zero-reference rule, unselected NaNs, the check
// order and the builds' agreement.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "support/crossbuild.h"
#include "support/test_code.h"
#include "vision/stats/mstat.h"

namespace wyq::test::mstat {
namespace {

// The values double as array indices: call() looks up the function with [k], so this order has to
// match the Inf, L1, L2 order in which WYQ_K lists its entries.
enum Kind { Inf, L1, L2 };
// Plain has to stay first: the tables for two sources are indexed with f - 1, which puts Diff at 0
// and Rel at 1.
enum Form { Plain, Diff, Rel };

// ---- references ------------------------------------------------------------------------------------------

// Sums before the root (L2) and before the division (Rel): d and r.
struct Pair {
  // r is read by finish() for Rel only. The other forms may leave it at 0 or hold a value that
  // goes unused.
  double d = 0, r = 0;
};

// One view of a test case for all the reference functions. It holds references, so the planes must
// outlive it. ch counts channels from 0, while the library's coi argument counts from 1, hence the
// coi - 1 where sweepType builds one.
template <class T>
struct Operands {
  const Plane<T>& a;
  const Plane<T>& b;
  const Plane<uint8_t>& m;
  int ch;
  T av(int x, int y) const { return a.at(x, y, ch); }
  T bv(int x, int y) const { return b.at(x, y, ch); }
  bool sel(int x, int y) const { return m.at(x, y) != 0; }
};

// Clears the sign bit and nothing else, so -7.5 becomes 7.5 and a NaN keeps its payload. The
// infinity norm is compared bit for bit even when it is NaN, so that payload matters.
float fabsBits(float v) { return __builtin_bit_cast(float, __builtin_bit_cast(uint32_t, v) & 0x7FFFFFFFu); }

// The largest selected magnitude, kept apart for the image or difference (d) and for the second
// image (r). Both start at 0, so an empty mask yields 0 and, for Rel, the zero-reference case in
// finish().
template <class T>
Pair refInf(const Operands<T>& o, Form f) {
  if constexpr (std::is_same_v<T, float>) {
    float d = 0, r = 0;
    bool dn = false, rn = false;
    for (int y = 0; y < o.a.h; ++y)
      for (int x = 0; x < o.a.w; ++x) {
        if (!o.sel(x, y)) continue;
        // The subtraction is done in float, so a difference beyond the float range becomes
        // infinity here and is not rescued by the later widening to double.
        const float c = fabsBits(f == Plain ? o.av(x, y) : o.av(x, y) - o.bv(x, y));
        // The first NaN is stored and dn then blocks further updates, so neither a later number
        // nor a later NaN replaces it. std::max alone would not do: its result with a NaN depends
        // on the order of the arguments.
        if (!dn) std::isnan(c) ? (d = c, dn = true) : (d = std::max(d, c), false);
        const float e = fabsBits(o.bv(x, y));
        if (f == Rel && !rn) std::isnan(e) ? (r = e, rn = true) : (r = std::max(r, e), false);
      }
    return {d, r};
  } else {
    int64_t d = 0, r = 0;
    for (int y = 0; y < o.a.h; ++y)
      for (int x = 0; x < o.a.w; ++x)
        if (o.sel(x, y)) {
          // Widening to 64 bits before subtracting keeps 0 - 65535 from wrapping. The larger value
          // minus the smaller then gives the magnitude directly.
          const int64_t a = o.av(x, y), b = o.bv(x, y);
          d = std::max<int64_t>(d, f == Plain ? a : (a > b ? a - b : b - a));
          r = std::max(r, b);
        }
    return {static_cast<double>(d), static_cast<double>(r)};
  }
}

// Exact integer sums of |v| or v^2.
template <class T>
Pair refExact(const Operands<T>& o, Form f, bool square) {
  // The 64-bit totals stay exact at the sizes tested, and the conversion to double on return is
  // exact as well while a total is below 2^53. The order of summation therefore has no influence,
  // unlike in the float references.
  uint64_t d = 0, r = 0;
  for (int y = 0; y < o.a.h; ++y)
    for (int x = 0; x < o.a.w; ++x)
      if (o.sel(x, y)) {
        const int64_t a = o.av(x, y), b = o.bv(x, y);
        const int64_t sv = f == Plain ? a : a - b;
        const uint64_t v = static_cast<uint64_t>(sv < 0 ? -sv : sv);
        d += square ? v * v : v;
        r += square ? static_cast<uint64_t>(b * b) : static_cast<uint64_t>(b);
      }
  return {static_cast<double>(d), static_cast<double>(r)};
}

// 32f partials of one row: blocks of four cover [0, span4) (the eight-partial forms first use blocks of
// eight into partials 0 … 7), what follows goes into partial `left`.
struct Layout {
  // The moment of folding changes the rounding. With w = 12, mode 1 gives p[0] = (c0 + c4) + c8,
  // while mode 2 gives p[0] = (c0 + c8) + c4.
  int eight;  // 0: none; 1: fold the eight before the last block of four; 2: fold at the row's end
  // With w = 15, a span of 4 puts columns 0 to 11 into blocks and leaves three columns over, while
  // a span of 8 stops the blocks at column 8 and leaves seven. It is read only when eight is 0.
  int span;   // blocks of four up to the last multiple of span
  int left;
};
// The cases are tested in order, so the C == 3 line is reached only by forms other than the L1
// difference. That difference is the one layout whose left-over partial depends on the channel.
Layout layoutOf(Kind k, Form f, int C, int ch) {
  if (C == 1 && f == Plain) return {k == L1 ? 1 : 2, 4, 0};
  if (k == L1 && f == Diff) return {0, 4, C == 3 ? ch : 0};
  if (C == 3) return {0, 8, 0};
  return {0, 4, 0};
}
// Sums q over the selected pixels the way the layout says. Within a row the partials are floats
// and round at each addition; across rows two doubles collect them. The Rel form runs this twice
// with the same layout, once for the difference and once for the second image.
double rowsFloat(int w, int h, const Layout& L, const std::function<float(int, int)>& q,
                 const std::function<bool(int, int)>& sel) {
  double d0 = 0, d1 = 0;
  for (int y = 0; y < h; ++y) {
    float p[8] = {};
    int x = 0;
    // q is not called for an unselected pixel, so a NaN or infinity there cannot reach a partial;
    // the pixel adds 0 and still takes up its place in the block.
    auto in = [&](int i) { return sel(i, y) ? q(i, y) : 0.0f; };
    if (L.eight) {
      for (; x + 8 <= w; x += 8)
        for (int j = 0; j < 8; ++j) p[j] = p[j] + in(x + j);
      // The upper partials are cleared after folding because the loop below adds to p[0] to p[3]
      // only, and the folded values must not be counted again.
      if (L.eight == 1)
        for (int j = 0; j < 4; ++j) p[j] = p[j] + p[j + 4], p[j + 4] = 0;
      // One test is enough, since fewer than eight columns remain after the loop above.
      if (w - x >= 4) {
        for (int j = 0; j < 4; ++j) p[j] = p[j] + in(x + j);
        x += 4;
      }
    } else {
      // The bound is the last multiple of span, not of four, so with a span of 8 and w = 15 the
      // columns 8 to 11 are left over although they would fill a block.
      for (; x + 4 <= w - w % L.span; x += 4)
        for (int j = 0; j < 4; ++j) p[j] = p[j] + in(x + j);
    }
    for (; x < w; ++x)
      if (sel(x, y)) p[L.left] = p[L.left] + q(x, y);
    if (L.eight == 2)
      for (int j = 0; j < 4; ++j) p[j] = p[j] + p[j + 4];
    // The two additions inside the parentheses are float additions and round before the widening.
    // Widening the partials first would give other low bits.
    d0 += static_cast<double>(p[0] + p[2]);
    d1 += static_cast<double>(p[1] + p[3]);
  }
  // The cast rounds the total to single precision and the function then returns it as a double.
  // With 16777216 in d0 and 1 in d1 the sum 16777217 becomes 16777216.
  return static_cast<float>(d0 + d1);
}

// Builds the per-pixel terms and leaves the summation to rowsFloat. Subtraction and squaring are
// float operations, so each term is already rounded before it is added.
Pair refFloat(const Operands<float>& o, Kind k, Form f) {
  const Layout L = layoutOf(k, f, o.a.C, o.ch);
  auto sel = [&](int x, int y) { return o.sel(x, y); };
  auto dq = [&](int x, int y) {
    const float v = f == Plain ? o.av(x, y) : o.av(x, y) - o.bv(x, y);
    return k == L1 ? fabsBits(v) : v * v;
  };
  // The second image's own magnitude or square, whatever the form; it is summed for Rel only.
  auto rq = [&](int x, int y) {
    const float v = o.bv(x, y);
    return k == L1 ? fabsBits(v) : v * v;
  };
  Pair p;
  p.d = rowsFloat(o.a.w, o.a.h, L, dq, sel);
  if (f == Rel) p.r = rowsFloat(o.a.w, o.a.h, L, rq, sel);
  return p;
}

// 16u L2: each square a float product; per-form blocks and lane sums as the tables give them.
double ref16uL2(int w, int h, Form f, int C, int ch, const std::function<float(int, int)>& sq,
                const std::function<double(int, int)>& exact, const std::function<bool(int, int)>& sel) {
  // Four double sums that run across all rows. Each block first reduces its squares to four
  // floats, and lanes4 or lanes2 decides how these enter D; the grouping inside a block is in
  // single precision and so shows in the result.
  double D[4] = {};
  for (int y = 0; y < h; ++y) {
    auto q = [&](int x) { return sel(x, y) ? sq(x, y) : 0.0f; };
    int x = 0;
    auto lanes4 = [&](const float* l) {
      for (int j = 0; j < 4; ++j) D[j] += l[j];
    };
    // Pairs the lanes in float before widening, so just D[0] and D[1] receive anything. The return
    // statement relies on that for the forms that use it.
    auto lanes2 = [&](const float* l) {
      D[0] += static_cast<double>(l[0] + l[2]);
      D[1] += static_cast<double>(l[1] + l[3]);
    };
    float l[4];
    if (C == 1 && f == Plain) {
      while (w - x >= 32) {
        for (int j = 0; j < 4; ++j) {
          const int b = x + j;
          // Lane j takes the eight columns of the block that equal j modulo 4, added as a tree.
          // For x = 0 and j = 0 these are ((0 + 8) + (4 + 12)) + ((16 + 24) + (20 + 28)).
          l[j] = ((q(b) + q(b + 8)) + (q(b + 4) + q(b + 12))) + ((q(b + 16) + q(b + 24)) + (q(b + 20) + q(b + 28)));
        }
        lanes4(l), x += 32;
      }
      // After the loop fewer than 32 columns remain, so single tests for 16, 8 and 4 suffice. A
      // width of 63 splits into 32, 16, 8, 4 and three left-over columns.
      if (w - x >= 16) {
        for (int j = 0; j < 4; ++j) l[j] = (q(x + j) + q(x + j + 8)) + (q(x + j + 4) + q(x + j + 12));
        lanes4(l), x += 16;
      }
      if (w - x >= 8) {
        for (int j = 0; j < 4; ++j) l[j] = q(x + j) + q(x + j + 4);
        lanes4(l), x += 8;
      }
      if (w - x >= 4) {
        for (int j = 0; j < 4; ++j) l[j] = q(x + j);
        lanes4(l), x += 4;
      }
      // The plain form puts its left-over columns into D[2], whereas the difference and relative
      // forms below use D[0].
      for (; x < w; ++x) D[2] += q(x);
    } else if (C == 1 && f == Diff) {
      while (w - x >= 16) {
        // A chain from left to right, unlike the pairwise tree of the plain and relative forms.
        // The same four squares can round differently, so the expressions cannot be shared.
        for (int j = 0; j < 4; ++j) l[j] = ((q(x + j) + q(x + j + 4)) + q(x + j + 8)) + q(x + j + 12);
        lanes4(l), x += 16;
      }
      if (w - x >= 8) {
        for (int j = 0; j < 4; ++j) l[j] = q(x + j) + q(x + j + 4);
        lanes4(l), x += 8;
      }
      if (w - x >= 4) {
        for (int j = 0; j < 4; ++j) l[j] = q(x + j);
        lanes4(l), x += 4;
      }
      for (; x < w; ++x) D[0] += q(x);
    } else if (C == 1) {
      while (w - x >= 16) {
        for (int j = 0; j < 4; ++j) l[j] = (q(x + j) + q(x + j + 4)) + (q(x + j + 8) + q(x + j + 12));
        lanes2(l), x += 16;
      }
      // This is a loop and not a single test because up to 15 columns can remain, which makes as
      // many as three blocks of four.
      while (w - x >= 4) {
        for (int j = 0; j < 4; ++j) l[j] = q(x + j);
        lanes2(l), x += 4;
      }
      for (; x < w; ++x) D[0] += q(x);
    } else {
      while (w - x >= 8) {
        for (int i = 0; i < 4; ++i) {
          // Column k of channel ch is element 3k + ch of an interleaved row, and lane i takes the
          // column whose element index is i modulo 4. For ch = 0 lanes 0 to 3 take columns 0, 3, 2
          // and 1: column 3 is element 9, and 9 mod 4 is 1.
          const int k = ((ch - i) % 4 + 4) % 4;
          l[i] = q(x + k) + q(x + k + 4);
        }
        f == Plain ? lanes4(l) : lanes2(l);
        x += 8;
      }
      // Up to seven columns are left here. The plain form adds their float squares, the other two
      // the squares computed in double, so one pixel of 65535 gives a different norm inside and
      // outside a block.
      for (; x < w; ++x)
        if (sel(x, y)) D[0] += f == Plain ? static_cast<double>(sq(x, y)) : exact(x, y);
    }
  }
  // These are the forms that went through lanes2, so D[2] and D[3] are still 0 and are left out.
  const bool two = f == Rel || (C == 3 && f == Diff);
  return two ? D[0] + D[1] : (D[0] + D[2]) + (D[1] + D[3]);
}

// Supplies two versions of each square: dsq and rsq rounded to float, dex and rex exact in double.
// A 16-bit value or difference fits a float exactly, so in the float versions only the product
// rounds.
Pair ref16u(const Operands<Wyq16u>& o, Form f) {
  auto sel = [&](int x, int y) { return o.sel(x, y); };
  auto dsq = [&](int x, int y) {
    const float v = f == Plain ? static_cast<float>(o.av(x, y)) : static_cast<float>(int(o.av(x, y)) - int(o.bv(x, y)));
    return v * v;
  };
  // Subtracts b without looking at the form, which does no harm because ref16uL2 does not call
  // exact for Plain.
  auto dex = [&](int x, int y) {
    const double v = int(o.av(x, y)) - int(o.bv(x, y));
    return v * v;
  };
  auto rsq = [&](int x, int y) {
    const float v = o.bv(x, y);
    return v * v;
  };
  auto rex = [&](int x, int y) {
    const double v = o.bv(x, y);
    return v * v;
  };
  Pair p;
  p.d = ref16uL2(o.a.w, o.a.h, f, o.a.C, o.ch, dsq, dex, sel);
  if (f == Rel) p.r = ref16uL2(o.a.w, o.a.h, f, o.a.C, o.ch, rsq, rex, sel);
  return p;
}

// Turns the sums into the norm and the expected status. For Rel the root is taken of the quotient,
// not of each sum: 1 over 16 gives sqrt(0.0625) = 0.25. A NaN in r does not count as zero and
// passes through the division.
double finish(Kind k, Form f, Pair p, StatusCode* st) {
  *st = StatusOk;
  if (f != Rel) return k == L2 ? std::sqrt(p.d) : p.d;
  if (p.r == 0) {
    *st = WarnDivByZero;
    // Since d is never negative, the last branch is reached by a NaN alone, for which both
    // comparisons are false. Zero over zero gives the quiet NaN with its sign bit set, spelled as
    // bits because the tests compare bits.
    return p.d > 0 ? INFINITY : p.d == 0 ? __builtin_bit_cast(double, uint64_t{0xFFF8000000000000}) : -INFINITY;
  }
  return k == L2 ? std::sqrt(p.d / p.r) : p.d / p.r;
}

// Picks the reference that matches the arithmetic: maxima first, then float sums, then the 16u L2
// blocks, and exact integers for the rest.
template <class T>
double reference(Kind k, Form f, const Operands<T>& o, StatusCode* st) {
  Pair p;
  if (k == Inf) p = refInf(o, f);
  else if constexpr (std::is_same_v<T, float>) p = refFloat(o, k, f);
  else if (k == L2 && sizeof(T) == 2) {
    // The condition around this is an ordinary if, so the branch is compiled for 8u too. Without
    // if constexpr the call would not compile there, as ref16u accepts 16u operands only.
    if constexpr (sizeof(T) == 2) p = ref16u(o, f);
  } else p = refExact(o, f, k == L2);
  return finish(k, f, p, st);
}

// ---- the 54 functions ------------------------------------------------------------------------------------

template <class T>
using One1 = StatusCode (*)(const T*, int32_t, const Wyq8u*, int32_t, Size2D, Wyq64f*);
template <class T>
using One3 = StatusCode (*)(const T*, int32_t, const Wyq8u*, int32_t, Size2D, int32_t, Wyq64f*);
template <class T>
using Two1 = StatusCode (*)(const T*, int32_t, const T*, int32_t, const Wyq8u*, int32_t, Size2D, Wyq64f*);
template <class T>
using Two3 = StatusCode (*)(const T*, int32_t, const T*, int32_t, const Wyq8u*, int32_t, Size2D, int32_t, Wyq64f*);

// The functions of one pixel type: three kinds, three forms and two channel layouts make 18, and
// three types make 54. The last index is the Kind; the two1 and two3 tables have f - 1 in front of
// it.
template <class T>
struct Set {
  One1<T> plain1[3];
  One3<T> plain3[3];
  Two1<T> two1[2][3];
  Two3<T> two3[2][3];
};
// Pastes the name together from stem, kind, type and layout, so a misspelt or absent function
// fails at build time.
#define WYQ_K(f, t, l) {f##_Inf_##t##_##l, f##_L1_##t##_##l, f##_L2_##t##_##l}
#define WYQ_SET(t)                                                                                            \
  Set<Wyq##t> set##t() {                                                                                      \
    return {WYQ_K(wyqiNorm, t, C1MR), WYQ_K(wyqiNorm, t, C3CMR),                                              \
            {WYQ_K(wyqiNormDiff, t, C1MR), WYQ_K(wyqiNormRel, t, C1MR)},                                      \
            {WYQ_K(wyqiNormDiff, t, C3CMR), WYQ_K(wyqiNormRel, t, C3CMR)}};                                   \
  }
WYQ_SET(8u)
WYQ_SET(16u)
WYQ_SET(32f)
Set<Wyq8u> setOf(Wyq8u) { return set8u(); }
Set<Wyq16u> setOf(Wyq16u) { return set16u(); }
Set<Wyq32f> setOf(Wyq32f) { return set32f(); }

// The single way from a (kind, form, type, channels) choice to a library call. Plain ignores b,
// and one-channel planes ignore coi, which lets the tests loop over every combination with the
// same arguments.
template <class T>
StatusCode call(Kind k, Form f, Plane<T>& a, Plane<T>& b, Plane<uint8_t>& m, int coi, double* out) {
  // T{} serves only to select the setOf overload; its value is not used.
  const Set<T> s = setOf(T{});
  const Size2D roi{a.w, a.h};
  if (f == Plain)
    return a.C == 1 ? s.plain1[k](a.data(), a.step(), m.data(), m.step(), roi, out)
                    : s.plain3[k](a.data(), a.step(), m.data(), m.step(), roi, coi, out);
  return a.C == 1 ? s.two1[f - 1][k](a.data(), a.step(), b.data(), b.step(), m.data(), m.step(), roi, out)
                  : s.two3[f - 1][k](a.data(), a.step(), b.data(), b.step(), m.data(), m.step(), roi, coi, out);
}

// The edges flag affects floats only. Integer planes get the same share of edge values either way.
template <class T>
void fillFor(Plane<T>& p, uint64_t seed, bool edges) {
  if constexpr (std::is_same_v<T, float>) {
    if (edges) p.fill(seed, 0.05);
    else fillModerate(p, seed);
  } else {
    p.fill(seed, 0.2);
  }
}

// Takes every width from 1 to 131 in both channel counts and derives height, coi, offsets and
// seeds from the width, so a failing width can be repeated alone. As 7 is odd, w * 7 modulo 16
// also goes through all sixteen offsets, in another order than a's.
template <class T>
void sweepType(bool edges) {
  for (int C : {1, 3})
    for (int w : sweepWidths()) {
      const int h = 1 + w % 3, coi = 1 + w % 3;
      Plane<T> a(w, h, C, w % 16), b(w, h, C, (w * 7) % 16);
      fillFor(a, 3 * w, edges);
      fillFor(b, 5 * w + 1, edges);
      Plane<uint8_t> m = makeMask(w, h, w, w % 11 == 0 ? 0.95 : 0.6, w % 5);
      const Operands<T> o{a, b, m, C == 3 ? coi - 1 : 0};
      for (Kind k : {Inf, L1, L2})
        for (Form f : {Plain, Diff, Rel}) {
          // A norm is never -1, so a call that returns the right status without writing a result
          // still fails.
          double got = -1;
          StatusCode want;
          const double ref = reference(k, f, o, &want);
          ASSERT_EQ(call(k, f, a, b, m, coi, &got), want);
          // A NaN sum is a NaN: which operand's payload an addition keeps is the compiler's choice.
          if (k != Inf && std::isnan(ref)) {
            // Only the sums are excused from the bit comparison. For Inf the check below also
            // covers the NaN's payload, because refInf fixes which NaN is kept.
            ASSERT_TRUE(std::isnan(got)) << "kind " << k << " form " << f << " C" << C << " w " << w;
            continue;
          }
          // Comparing bits tells 0 from -0 and lets equal NaNs match, neither of which == would
          // do.
          ASSERT_EQ(bitsOf(got), bitsOf(ref)) << "kind " << k << " form " << f << " C" << C << " w " << w << ": "
                                               << got << " want " << ref;
        }
    }
}

TEST(MaskedNorm, EveryFormAndWidthAgainstReference) {
  sweepType<Wyq8u>(false);
  sweepType<Wyq16u>(false);
  sweepType<Wyq32f>(false);
  sweepType<Wyq32f>(true);
}

// The 32f partials follow the column from the row start, not the address.
TEST(MaskedNorm, FloatSumsAtEveryOffset) {
  // Sixteen floats fill 64 bytes, so these offsets reach every float position relative to the
  // boundary. The second source starts at 15 - off, which never equals off, so the two are always
  // aligned differently.
  for (int off = 0; off < 16; ++off)
    for (int C : {1, 3}) {
      const int w = 45 + off, h = 3;
      Plane<float> a(w, h, C, off, off), b(w, h, C, 15 - off, 2 * off);
      fillModerate(a, off);
      fillModerate(b, 100 + off);
      Plane<uint8_t> m = makeMask(w, h, off, 0.8, off);
      const Operands<float> o{a, b, m, C == 3 ? 2 : 0};
      for (Kind k : {L1, L2})
        for (Form f : {Plain, Diff, Rel}) {
          double got;
          StatusCode st;
          const double ref = reference(k, f, o, &st);
          ASSERT_EQ(call(k, f, a, b, m, 3, &got), st);
          ASSERT_EQ(bitsOf(got), bitsOf(ref)) << "offset " << off << " kind " << k << " form " << f << " C" << C;
        }
    }
}

// The bits finish() expects for zero over zero. Callers compare through bitsOf, since a NaN is not
// equal to itself.
double nanBits() { return __builtin_bit_cast(double, uint64_t{0xFFF8000000000000}); }

// All-zero masks and zero references of every kind, type and layout.
TEST(MaskedNorm, EmptyMaskAndZeroReference) {
  auto check = [](auto tag) {
    using T = decltype(tag);
    for (int C : {1, 3}) {
      Plane<T> a(9, 2, C), b(9, 2, C);
      a.fill(1);
      b.fillConst(0);
      // These masks are filled through the same pixel loop as the sources; coi is 1 throughout, so
      // the value set in channel 0 below is the one the three-channel calls see.
      Plane<uint8_t> none(9, 2, 1), all(9, 2, 1);
      none.fillConst(0);
      all.fillConst(1);
      for (Kind k : {Inf, L1, L2}) {
        double r = -1;
        for (Form f : {Plain, Diff}) {
          EXPECT_EQ(call(k, f, a, b, none, 1, &r), StatusOk);
          EXPECT_EQ(bitsOf(r), bitsOf(0.0));
        }
        EXPECT_EQ(call(k, Rel, a, b, none, 1, &r), WarnDivByZero);
        EXPECT_EQ(bitsOf(r), bitsOf(nanBits())) << "kind " << k;
        a.at(3, 1, 0) = 1;  // a non-zero difference over a zero reference
        EXPECT_EQ(call(k, Rel, a, b, all, 1, &r), WarnDivByZero);
        EXPECT_EQ(r, INFINITY) << "kind " << k;
        EXPECT_EQ(call(k, Rel, b, b, all, 1, &r), WarnDivByZero);
        EXPECT_EQ(bitsOf(r), bitsOf(nanBits()));
        // The pixel set to 1 above also guarantees a non-zero reference here, so this is an
        // ordinary 0 / r with StatusOk and not the warning case.
        EXPECT_EQ(call(k, Rel, a, a, all, 1, &r), StatusOk);
        EXPECT_EQ(bitsOf(r), bitsOf(0.0));
      }
    }
  };
  check(Wyq8u{});
  check(Wyq16u{});
  check(Wyq32f{});
  // A NaN difference over a zero reference: -infinity; a NaN anywhere among the selected: NaN.
  Plane<float> a(5, 1, 1), z(5, 1, 1);
  a.fillConst(1);
  z.fillConst(0);
  a.at(3, 0) = NAN;
  Plane<uint8_t> all(5, 1, 1);
  all.fillConst(255);
  for (Kind k : {Inf, L1, L2}) {
    double r;
    EXPECT_EQ(call(k, Rel, a, z, all, 1, &r), WarnDivByZero);
    // The NaN difference is neither above nor equal to 0, so it falls to the last branch of
    // finish().
    EXPECT_EQ(r, -INFINITY) << "kind " << k;
    EXPECT_EQ(call(k, Plain, a, z, all, 1, &r), StatusOk);
    EXPECT_TRUE(std::isnan(r)) << "kind " << k;
  }
}

TEST(MaskedNorm, WorkedValues) {
  double r;
  Plane<uint8_t> all(16, 1, 1);
  // The byte 128 has only its top bit set, so these cases also show that a mask selects by being
  // non-zero, not by its lowest bit. The one 16-pixel mask row serves every smaller region below.
  all.fillConst(128);
  {  // twelve 255s: sqrt(780300)
    Plane<Wyq8u> a(12, 1, 1), z(12, 1, 1);
    a.fillConst(255);
    ASSERT_EQ(wyqiNorm_L2_8u_C1MR(a.data(), a.step(), all.data(), all.step(), {12, 1}, &r), StatusOk);
    EXPECT_EQ(r, 883.3459118601274);
    z.fillConst(0);
    // The smaller value comes first, so a subtraction in unsigned bytes that wrapped would give 1
    // and not 255.
    ASSERT_EQ(wyqiNormDiff_Inf_8u_C1MR(z.data(), z.step(), a.data(), a.step(), all.data(), all.step(), {12, 1}, &r),
              StatusOk);
    EXPECT_EQ(r, 255.0);
  }
  {  // one 65535: the square rounded to single precision, or squared in double as a C3 left-over
    Plane<Wyq16u> a(1, 1, 1), a3(1, 1, 3), z(1, 1, 1), z3(1, 1, 3);
    a.fillConst(65535);
    a3.fillConst(65535);
    z.fillConst(0);
    z3.fillConst(0);
    ASSERT_EQ(wyqiNorm_L2_16u_C1MR(a.data(), a.step(), all.data(), all.step(), {1, 1}, &r), StatusOk);
    // 65535 squared is 4294836225. Floats of that size are 256 apart, so the square rounds to
    // 4294836224, whose root lies just below 65535.
    EXPECT_EQ(r, 65534.99999237049);
    ASSERT_EQ(wyqiNormDiff_L2_16u_C1MR(a.data(), a.step(), z.data(), z.step(), all.data(), all.step(), {1, 1}, &r),
              StatusOk);
    EXPECT_EQ(r, 65534.99999237049);
    ASSERT_EQ(wyqiNormDiff_L2_16u_C3CMR(a3.data(), a3.step(), z3.data(), z3.step(), all.data(), all.step(), {1, 1}, 2,
                                        &r),
              StatusOk);
    // A width of 1 is below the block of eight, so the pixel takes the exact path and the root
    // comes out whole.
    EXPECT_EQ(r, 65535.0);
    ASSERT_EQ(wyqiNormDiff_Inf_16u_C1MR(z.data(), z.step(), a.data(), a.step(), all.data(), all.step(), {1, 1}, &r),
              StatusOk);
    EXPECT_EQ(r, 65535.0);
  }
  {  // 4096 and 1: the sum of squares rounded to single precision, wherever the two lie
    for (int p = 0; p < 16; ++p) {
      Plane<float> a(16, 1, 1, p);
      a.fillConst(0);
      a.at(p, 0) = 4096;
      // Five columns on is the next column modulo 4, so the 1 lands in another partial than 4096
      // squared and survives until the final rounding: 16777217 becomes 16777216, whose root is
      // 4096.
      a.at((p + 5) % 16, 0) = 1;
      ASSERT_EQ(wyqiNorm_L2_32f_C1MR(a.data(), a.step(), all.data(), all.step(), {16, 1}, &r), StatusOk);
      EXPECT_EQ(r, 4096.0) << p;
    }
  }
  {  // sqrt(1 / 16) and 0 with an equal image
    Plane<Wyq8u> a(1, 1, 1), b(1, 1, 1);
    a.fillConst(3);
    b.fillConst(4);
    ASSERT_EQ(wyqiNormRel_L2_8u_C1MR(a.data(), a.step(), b.data(), b.step(), all.data(), all.step(), {1, 1}, &r),
              StatusOk);
    EXPECT_EQ(r, 0.25);
  }
  {  // 32f: -7.5 gives 7.5; 3e38 against -3e38 overflows to +infinity
    Plane<float> a(3, 1, 1), b(3, 1, 1);
    a.fillConst(-7.5f);
    b.fillConst(-3.0e38f);
    ASSERT_EQ(wyqiNorm_Inf_32f_C1MR(a.data(), a.step(), all.data(), all.step(), {3, 1}, &r), StatusOk);
    EXPECT_EQ(r, 7.5);
    a.fillConst(3.0e38f);
    // The true difference of 6e38 fits a double but not a float, so infinity shows that the
    // subtraction happens in single precision.
    ASSERT_EQ(wyqiNormDiff_Inf_32f_C1MR(a.data(), a.step(), b.data(), b.step(), all.data(), all.step(), {3, 1}, &r),
              StatusOk);
    EXPECT_EQ(r, INFINITY);
  }
  {  // 16u selected values of at most 7, whatever the others hold
    Plane<Wyq16u> a(20, 3, 3);
    a.fill(4);
    Plane<uint8_t> m = makeMask(20, 3, 2, 0.5);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 20; ++x)
        if (m.at(x, y)) a.at(x, y, 1) = static_cast<Wyq16u>((x + y) % 8);
    // Selects a pixel that surely holds 7, so the expected maximum does not depend on what the
    // random mask picked.
    m.at(0, 0) = 1;
    a.at(0, 0, 1) = 7;
    ASSERT_EQ(wyqiNorm_Inf_16u_C3CMR(a.data(), a.step(), m.data(), m.step(), {20, 3}, 2, &r), StatusOk);
    EXPECT_EQ(r, 7.0);
  }
}

// NaN and infinity in unselected pixels and other channels change nothing.
TEST(MaskedNorm, UnselectedValuesIgnored) {
  Plane<float> a(23, 3, 3, 1), b(23, 3, 3, 2);
  fillModerate(a, 1);
  fillModerate(b, 2);
  Plane<uint8_t> m = makeMask(23, 3, 3, 0.5);
  Plane<float> a2 = a, b2 = b;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 23; ++x) {
      // With coi 2 only channel 1 counts, so the channels on both sides of it are spoiled in every
      // pixel, selected or not.
      for (int c : {0, 2}) a2.at(x, y, c) = NAN, b2.at(x, y, c) = INFINITY;
      if (!m.at(x, y)) a2.at(x, y, 1) = NAN, b2.at(x, y, 1) = -INFINITY;
    }
  for (Kind k : {Inf, L1, L2})
    for (Form f : {Plain, Diff, Rel}) {
      double want, got;
      ASSERT_EQ(call(k, f, a, b, m, 2, &want), StatusOk);
      // The clean and the spoiled images go through the same function, so no reference is needed
      // and equal bits are the whole requirement.
      ASSERT_EQ(call(k, f, a2, b2, m, 2, &got), StatusOk);
      EXPECT_EQ(bitsOf(got), bitsOf(want)) << "kind " << k << " form " << f;
    }
}

// The infinity norm keeps the first selected NaN in raster order, not the one of the largest bits: a
// NaN of low payload bits ahead of one with every bit set, in one row or in rows apart, after an
// unselected one, of one image and of a difference, in both channel counts.
TEST(MaskedNorm, InfinityKeepsTheFirstNaN) {
  // Without the sign the bits are 0x7FC00001 and 0x7FFFFFFF. A maximum taken over the bits as
  // integers would pick the second, which is why the low one is placed first.
  const float lowNan = __builtin_bit_cast(float, 0xFFC00001u), highNan = __builtin_bit_cast(float, 0x7FFFFFFFu);
  struct Place {
    int x, y;
  };
  const struct {
    Place first, later, unselected;
  } kCases[] = {
      {{5, 0}, {30, 0}, {1, 0}},    // one row
      {{36, 1}, {0, 2}, {2, 0}},    // rows apart, the later one first in its row
      {{17, 2}, {18, 2}, {16, 2}},  // neighbours
  };
  for (const auto& c : kCases)
    for (int C : {1, 3})
      for (Form f : {Plain, Diff}) {
        const int w = 37, h = 3, coi = C == 3 ? 2 : 1;
        Plane<float> a(w, h, C, 3), b(w, h, C, 5);
        fillModerate(a, 11);
        fillModerate(b, 12);
        Plane<uint8_t> m = makeMask(w, h, 7, 1.0);
        // This pixel precedes both selected NaNs in raster order and holds the high one, so a scan
        // that looked at values before the mask would report it.
        m.at(c.unselected.x, c.unselected.y) = 0;
        a.at(c.unselected.x, c.unselected.y, coi - 1) = highNan;
        a.at(c.first.x, c.first.y, coi - 1) = lowNan;
        a.at(c.later.x, c.later.y, coi - 1) = highNan;
        double got = 0;
        ASSERT_EQ(call(Inf, f, a, b, m, coi, &got), StatusOk);
        // The expected value is the low NaN without its sign, widened to double; its payload moves
        // up by 29 bits, giving 0x7FF8000020000000.
        EXPECT_EQ(bitsOf(got), bitsOf(static_cast<double>(fabsBits(lowNan))))
            << "form " << f << " C" << C << " first " << c.first.x << "," << c.first.y;
      }
}

bool largeBuild() {
  const std::string c = WYQ_TEST_CODE;
  return c == "j8" || c == "r8";
}

// Sums beyond 32 bits: a row of 8,421,505 full-scale 8u differences, the 2^22-pixel size of the plain
// 8u L1 norm either side, and 16,777,216 ones with one 0.5 summed in single precision.
TEST(MaskedNorm, LargeSums) {
  if (!largeBuild()) GTEST_SKIP() << "large images run in the AVX2 builds";
  {
    // 255 times 8421505 is 2147483775, just above the signed 32-bit limit of 2147483647; one pixel
    // fewer would still fit.
    const int w = 8421505;
    Plane<Wyq8u> a(w, 1, 1, 0, 0), b(w, 1, 1, 0, 0);
    a.fillConst(255);
    b.fillConst(0);
    Plane<uint8_t> m(w, 1, 1, 0, 0);
    m.fillConst(1);
    double r;
    ASSERT_EQ(wyqiNormDiff_L1_8u_C1MR(a.data(), a.step(), b.data(), b.step(), m.data(), m.step(), {w, 1}, &r), StatusOk);
    EXPECT_EQ(r, 255.0 * w);
    ASSERT_EQ(wyqiNorm_L1_8u_C1MR(a.data(), a.step(), m.data(), m.step(), {w, 1}, &r), StatusOk);
    EXPECT_EQ(r, 255.0 * w);
    ASSERT_EQ(wyqiNormRel_L1_8u_C1MR(a.data(), a.step(), a.data(), a.step(), m.data(), m.step(), {w, 1}, &r), StatusOk);
    EXPECT_EQ(r, 0.0);
  }
  {  // rows whose 8u sum of squares (132,101 pixels) and 16u sum (32,769 pixels) pass 32 bits
    Plane<Wyq8u> a(132101, 1, 1, 0, 0);
    a.fillConst(255);
    Plane<uint8_t> m(132101, 1, 1, 0, 0);
    m.fillConst(1);
    double r;
    ASSERT_EQ(wyqiNorm_L2_8u_C1MR(a.data(), a.step(), m.data(), m.step(), {132101, 1}, &r), StatusOk);
    // The sum is 8589867525, beyond even an unsigned 32-bit total. The product in double is exact,
    // so only the root rounds.
    EXPECT_EQ(r, std::sqrt(65025.0 * 132101));
    Plane<Wyq16u> u(32769, 1, 3, 0, 0);
    u.fillConst(65535);
    ASSERT_EQ(wyqiNorm_L1_16u_C3CMR(u.data(), u.step(), m.data(), m.step(), {32769, 1}, 3, &r), StatusOk);
    // 65535 times 32769 is 2147516415, past the signed limit by less than one pixel's value. The
    // mask row of the 8u case is longer than needed and is used again.
    EXPECT_EQ(r, 65535.0 * 32769);
  }
  // 2048 x 2048 is exactly 2^22 pixels and 2048 x 2047 is one row below it. The expected sums are
  // 1069547520 and 1069025280.
  for (int h : {2047, 2048}) {
    Plane<Wyq8u> a(2048, h, 1, 0, 0);
    a.fillConst(255);
    Plane<uint8_t> m(2048, h, 1, 0, 0);
    m.fillConst(9);
    double r;
    ASSERT_EQ(wyqiNorm_L1_8u_C1MR(a.data(), a.step(), m.data(), m.step(), {2048, h}, &r), StatusOk);
    EXPECT_EQ(r, 255.0 * 2048 * h);
  }
  {
    Plane<float> a(4096, 4097, 1, 0, 0);
    a.fillConst(1.0f);
    Plane<uint8_t> m(4096, 4097, 1, 0, 0);
    m.fillConst(1);
    // Leaves a single selected pixel in the last row. The 4096 full rows already make 16777216,
    // where floats are 2 apart, so the extra 0.5 vanishes when the total is rounded.
    for (int x = 1; x < 4096; ++x) m.at(x, 4096) = 0;
    a.at(0, 4096) = 0.5f;
    double r;
    ASSERT_EQ(wyqiNorm_L1_32f_C1MR(a.data(), a.step(), m.data(), m.step(), {4096, 4097}, &r), StatusOk);
    EXPECT_EQ(r, 16777216.0);
  }
}

// Sources and masks against a no-access page on either side: nothing outside the region is read.
TEST(MaskedNorm, GuardedSourcesAndMasks) {
  for (int w : {1, 2, 5, 15, 33, 67, 131})
    for (Guard g : {Guard::After, Guard::Before})
      for (int C : {1, 3}) {
        const int h = 2;
        // The steps equal the row length, so rows follow one another without padding and the
        // image's end or start can lie directly against the protected page. A read outside it
        // faults, so checking the status is enough.
        GuardedImage<Wyq32f> a(w * C, h, 4 * w * C, g), b(w * C, h, 4 * w * C, g);
        GuardedImage<Wyq16u> u(w * C, h, 2 * w * C, g);
        GuardedImage<Wyq8u> c(w * C, h, w * C, g), m(w, h, w, g);
        for (int y = 0; y < h; ++y) {
          for (int i = 0; i < w * C; ++i) a.row(y)[i] = b.row(y)[i] = 1.5f, u.row(y)[i] = 7, c.row(y)[i] = 3;
          // Even columns are selected, so a width of 1 still has a selected pixel and the relative
          // norms have a non-zero reference, which their StatusOk needs.
          for (int x = 0; x < w; ++x) m.row(y)[x] = static_cast<Wyq8u>(x & 1 ? 0 : 1);
        }
        const Size2D roi{w, h};
        double r, d;
        float lo, hi;
        Point2D p, q;
        if (C == 1) {
          EXPECT_EQ(wyqiNormRel_L2_32f_C1MR(a.data(), a.step(), b.data(), b.step(), m.data(), m.step(), roi, &r), StatusOk);
          EXPECT_EQ(wyqiNormRel_L1_32f_C1MR(a.data(), a.step(), b.data(), b.step(), m.data(), m.step(), roi, &r), StatusOk);
          EXPECT_EQ(wyqiNormRel_Inf_16u_C1MR(u.data(), u.step(), u.data(), u.step(), m.data(), m.step(), roi, &r), StatusOk);
          EXPECT_EQ(wyqiNorm_L2_16u_C1MR(u.data(), u.step(), m.data(), m.step(), roi, &r), StatusOk);
          EXPECT_EQ(wyqiNormDiff_L1_8u_C1MR(c.data(), c.step(), c.data(), c.step(), m.data(), m.step(), roi, &r), StatusOk);
          EXPECT_EQ(wyqiMean_StdDev_8u_C1MR(c.data(), c.step(), m.data(), m.step(), roi, &r, &d), StatusOk);
          EXPECT_EQ(wyqiMean_StdDev_32f_C1R(a.data(), a.step(), roi, &r, &d), StatusOk);
          EXPECT_EQ(wyqiMinMaxIndx_32f_C1MR(a.data(), a.step(), m.data(), m.step(), roi, &lo, &hi, &p, &q), StatusOk);
          EXPECT_EQ(wyqiMinMaxIndx_16u_C1MR(u.data(), u.step(), m.data(), m.step(), roi, &lo, &hi, &p, &q), StatusOk);
          EXPECT_EQ(wyqiMinMaxIndx_8u_C1R(c.data(), c.step(), roi, &lo, &hi, &p, &q), StatusOk);
        } else {
          // coi 3 is the last element of each pixel, so the final value needed is the last one
          // before the page in the Guard::After case.
          EXPECT_EQ(wyqiNormRel_L2_16u_C3CMR(u.data(), u.step(), u.data(), u.step(), m.data(), m.step(), roi, 3, &r), StatusOk);
          EXPECT_EQ(wyqiNormDiff_L1_32f_C3CMR(a.data(), a.step(), b.data(), b.step(), m.data(), m.step(), roi, 3, &r), StatusOk);
          EXPECT_EQ(wyqiNorm_Inf_8u_C3CMR(c.data(), c.step(), m.data(), m.step(), roi, 3, &r), StatusOk);
          EXPECT_EQ(wyqiMean_StdDev_16u_C3CMR(u.data(), u.step(), m.data(), m.step(), roi, 3, &r, &d), StatusOk);
          EXPECT_EQ(wyqiMean_32f_C3CMR(a.data(), a.step(), m.data(), m.step(), roi, 3, &r), StatusOk);
          EXPECT_EQ(wyqiMinMaxIndx_32f_C3CR(a.data(), a.step(), roi, 3, &lo, &hi, &p, &q), StatusOk);
        }
      }
}

TEST(MaskedNorm, CheckOrder) {
  std::vector<uint8_t> buf(1024, 2);
  const Wyq8u* u8 = buf.data();
  auto u16 = reinterpret_cast<const Wyq16u*>(buf.data());
  auto f32 = reinterpret_cast<const Wyq32f*>(buf.data());
  double r;
  struct Case {
    const char* what;
    StatusCode got, want;
  };
  // Many of the cases break several rules at once, and the status shows which check comes first:
  // null pointers, size, steps, then coi. With one source its length and alignment precede the
  // mask step; with two sources all lengths, the mask's included, precede alignment. Step 18 with
  // mask step 3 thus gives ErrStep for two sources, while 9 with 3 gives ErrStepAlign for one. The
  // calls run while the array is being initialised.
  const Case cases[] = {
      {"null norm", wyqiNorm_L1_8u_C1MR(u8, 4, u8, 4, {0, 1}, nullptr), ErrNullPointer},
      {"null second source", wyqiNormDiff_L2_16u_C1MR(u16, 8, nullptr, 8, u8, 4, {0, 1}, &r), ErrNullPointer},
      {"null mask", wyqiNormRel_Inf_32f_C3CMR(f32, 48, f32, 48, nullptr, 4, {4, 1}, 0, &r), ErrNullPointer},
      {"size", wyqiNorm_Inf_16u_C3CMR(u16, 1, u8, 1, {4, 0}, 0, &r), ErrSize},
      {"8u step equal to the row", wyqiNorm_L2_8u_C3CMR(u8, 12, u8, 4, {4, 2}, 1, &r), StatusOk},
      {"8u step one short", wyqiNorm_L2_8u_C3CMR(u8, 11, u8, 4, {4, 2}, 1, &r), ErrStep},
      {"8u mask step", wyqiNorm_L1_8u_C1MR(u8, 4, u8, 3, {4, 2}, &r), ErrStep},
      {"16u source length first", wyqiNorm_L1_16u_C1MR(u16, 7, u8, 3, {4, 2}, &r), ErrStep},
      {"16u odd step before the mask", wyqiNorm_L1_16u_C1MR(u16, 9, u8, 3, {4, 2}, &r), ErrStepAlign},
      {"16u mask after alignment", wyqiNorm_L2_16u_C1MR(u16, 8, u8, 3, {4, 2}, &r), ErrStep},
      {"32f step 4w + 2", wyqiNorm_L2_32f_C1MR(f32, 18, u8, 4, {4, 2}, &r), ErrStepAlign},
      {"two sources: lengths before alignment", wyqiNormDiff_L1_32f_C1MR(f32, 18, f32, 16, u8, 3, {4, 2}, &r), ErrStep},
      {"two sources: second length", wyqiNormRel_L2_16u_C1MR(u16, 9, u16, 6, u8, 4, {4, 2}, &r), ErrStep},
      {"two sources: alignment", wyqiNormRel_L1_16u_C3CMR(u16, 24, u16, 25, u8, 4, {4, 2}, 0, &r), ErrStepAlign},
      {"coi after steps", wyqiNormDiff_Inf_8u_C3CMR(u8, 12, u8, 11, u8, 4, {4, 2}, 0, &r), ErrStep},
      {"coi 0", wyqiNormDiff_Inf_8u_C3CMR(u8, 12, u8, 12, u8, 4, {4, 2}, 0, &r), ErrChannelOfInterest},
      {"coi 4", wyqiNorm_L1_32f_C3CMR(f32, 48, u8, 4, {4, 2}, 4, &r), ErrChannelOfInterest},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(MaskedNorm, BuildsAgree) {
  Plane<float> a(131, 3, 3, 3), b(131, 3, 3, 7);
  fillModerate(a, 1);
  fillModerate(b, 2);
  Plane<Wyq16u> u(131, 3, 1, 5), v(131, 3, 1, 1);
  u.fill(3);
  v.fill(4);
  Plane<uint8_t> m = makeMask(131, 3, 9);
  // The callback must call the f it is handed and not the function by name, otherwise the builds
  // would not be compared. decltype takes the signature from the declaration, so a change there
  // shows up at compile time.
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiNormRel_L2_32f_C3CMR", 1,
                          [&](decltype(&wyqiNormRel_L2_32f_C3CMR) f, double* out) {
                            return f(a.data(), a.step(), b.data(), b.step(), m.data(), m.step(), {131, 3}, 2, out);
                          }));
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiNorm_L1_32f_C1MR", 1, [&](decltype(&wyqiNorm_L1_32f_C1MR) f, double* out) {
    return f(a.data(), a.step(), m.data(), m.step(), {393, 1}, out);
  }));
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiNorm_L2_16u_C1MR", 1, [&](decltype(&wyqiNorm_L2_16u_C1MR) f, double* out) {
    return f(u.data(), u.step(), m.data(), m.step(), {131, 3}, out);
  }));
}

}  // namespace
}  // namespace wyq::test::mstat
