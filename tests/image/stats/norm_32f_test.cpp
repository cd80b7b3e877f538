// Norms of single-precision images against references written element by element from the groupings:
// the kernel lanes (four per quantity, by column or pixel position from the row start) for the hints other
// than HintAccurate, and the double-precision groupings of the accurate paths; every entry over the region
// shapes, at row offsets 0 … 15, the documented values, NaN and subnormal references, the check order and
// the agreement of builds.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "norm_ref.h"
#include "support/compare.h"
#include "support/crossbuild.h"
#include "support/image_sweep.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;
using namespace wyq::test::images;
using namespace wyq::test::norms;

namespace {

enum class N { Inf, L1, L2 };
// Diff and Rel read both images; Rel divides the norm of a - b by that of b, so the second image
// is the reference.
enum class F { Norm, Diff, Rel };
using Call = std::function<StatusCode(const uint8_t*, int, const uint8_t*, int, Size2D, double*, AlgHint)>;
// One entry under test. n and f choose the arithmetic in reference(), ch the channel count, and
// call hides the differing signatures behind one argument list.
struct Case {
  std::string name;
  int ch;
  N n;
  F f;
  Call call;
};

using Rows = std::vector<const uint8_t*>;
float at(const uint8_t* row, size_t i) { return elem<float>(row, i); }

// ---- kernel path ----------------------------------------------------------------------------------------

// The partial (0 … 3) of position k (a column of C1, a pixel of C3) in a row of w.
int lane(size_t k, size_t w) {
  // For w = 7, full is 4: positions 0 to 3 take partials 0 to 3, the rest of three puts 4 and 5 in
  // partials 0 and 1, and 6 falls back to partial 0. For w = 5 the single rest position 4 also
  // lands in partial 0.
  const size_t full = w / 4 * 4;
  if (k < full) return static_cast<int>(k % 4);
  const size_t o = k - full;
  return (w - full >= 2 && o < 2) ? static_cast<int>(o) : 0;
}
// M: keep q when it is greater or NaN.
float maxM(float q, float v) { return (q > v || std::isnan(q)) ? q : v; }

// kind 0: a; 1: a - b; 2: b.
float kval(N n, int kind, float a, float b) {
  // The difference and the square are both rounded to float here, unlike aval(), which widens
  // before an L2 difference. That is why a large value can give +inf on this path.
  float x = kind == 0 ? a : kind == 2 ? b : a - b;
  if (n == N::L2) return x * x;
  return std::fabs(x);
}

// Folds one quantity in single precision. The partials run on through all rows and are never reset
// between them, while lane() restarts at each row, so the image's width decides which values share
// a partial and therefore how the sum rounds. The result is not rooted; normRef() does that for
// L2.
void kernelRef(N n, int ch, const Rows& ra, const Rows& rb, size_t w, int kind, double* out) {
  float q[4][4] = {};  // [channel][partial]
  for (size_t y = 0; y < ra.size(); ++y)
    for (size_t p = 0; p < w; ++p)
      for (int c = 0; c < ch; ++c) {
        const size_t i = p * ch + c;
        // With kind 0 the second image is not read, so rb may then hold anything.
        const float v = kval(n, kind, at(ra[y], i), kind ? at(rb[y], i) : 0.0f);
        // A four-channel pixel fills four lanes by itself, so each channel has a single partial
        // and its values are added in plain row order.
        const int l = ch == 4 ? 0 : lane(p, w);
        // The argument order matters for Inf: a NaN v replaces a number, because q > v is false,
        // and once q is NaN it stays. Swapping the arguments would keep a later NaN instead of the
        // first.
        q[c][l] = n == N::Inf ? maxM(q[c][l], v) : q[c][l] + v;
      }
  for (int c = 0; c < ch; ++c) {
    const float* s = q[c];
    float r;
    // The order of the folds is part of the expected result. For sums it fixes the rounding, and
    // C1 pairs neighbours while C3 pairs partials 0 with 2 and 1 with 3. For maxima it matters
    // when several partials hold NaNs: the first in the order 0, 2, 1, 3 wins, or 0, 2, 3, 1 for
    // the second and third channels of C3.
    if (ch == 4) r = s[0];
    else if (n == N::Inf) r = (ch == 3 && c > 0) ? maxM(maxM(s[0], s[2]), maxM(s[3], s[1])) : maxM(maxM(s[0], s[2]), maxM(s[1], s[3]));
    else if (ch == 1) r = (s[0] + s[1]) + (s[2] + s[3]);
    else r = (s[0] + s[2]) + (s[1] + s[3]);
    out[c] = r;
  }
}

// ---- accurate path -------------------------------------------------------------------------------------

double aval(N n, int kind, float a, float b) {
  // L2 widens both operands before subtracting, so the difference is taken in double. With a =
  // 2^24 and b = -1 the squared value is 16777217.
  if (n == N::L2) {
    const double x = kind == 0 ? static_cast<double>(a) : kind == 2 ? static_cast<double>(b)
                                                                     : static_cast<double>(a) - static_cast<double>(b);
    return x * x;
  }
  // L1 subtracts in float and widens afterwards, so the same a = 2^24 and b = -1 give 16777216.
  // Moving the cast inside would change the expected bits.
  return std::fabs(kind == 0 ? a : kind == 2 ? b : a - b);
}

// Norm and NormDiff sums in the accurate groupings.
void accurateRef(N n, int ch, const Rows& ra, const Rows& rb, size_t w, bool two, double* out) {
  const int kind = two ? 1 : 0;
  // rb is read for a difference alone; a single norm may pass any second list.
  auto v = [&](size_t y, size_t i) { return aval(n, kind, at(ra[y], i), two ? at(rb[y], i) : 0.0f); };
  // The C1 L2 difference has a grouping of its own: four partials and one rest sum, all carried
  // across rows and joined once at the end.
  if (ch == 1 && n == N::L2 && two) {
    double p[4] = {}, s = 0;
    for (size_t y = 0; y < ra.size(); ++y)
      for (size_t k = 0; k < w; ++k) {
        // For w = 11, columns 0 to 7 go to the four partials, two each, and columns 8 to 10 of
        // each row go to s.
        if (k < w / 8 * 8) p[k % 4] += v(y, k);
        else s += v(y, k);
      }
    out[0] = ((p[0] + p[2]) + (p[1] + p[3])) + s;
  } else if (ch == 1) {
    // E, O across rows; blocks of 8 (L1) or 16 (L2) into partials, then pairs.
    const size_t blk = n == N::L1 ? 8 : 16;
    // The totals of the even and the odd columns. They are carried from row to row, so each row's
    // additions start from the rounded result of the rows above.
    double e = 0, o = 0;
    for (size_t y = 0; y < ra.size(); ++y) {
      const size_t whole = w / blk * blk;
      if (whole) {
        // The running even total enters as the start of partial 0 rather than being added after
        // the fold; starting from zero would round differently.
        double p[8] = {e, 0, 0, 0, 0, 0, 0, 0};
        double q[8] = {0, o, 0, 0, 0, 0, 0, 0};  // L1 odd partials live in p; L2 odd ones in q[1], q[3]
        // L1 keeps its odd columns in p as well, so the odd total starts partial 1 there and q
        // stays unused.
        if (n == N::L1) p[1] = o;
        // In a block of 16, L2 spreads the even columns over p[0], p[2], p[4] and p[6], but the
        // odd ones over just q[1] and q[3]. L1 uses all eight entries of p.
        for (size_t k = 0; k < whole; ++k) {
          if (n == N::L1) p[k % 8] += v(y, k);
          else if (k % 2 == 0) p[k % 8] += v(y, k);
          else q[k % 4] += v(y, k);
        }
        // The partials are folded at the end of each row, before its rest columns are added, so
        // the rest meets an already joined total.
        e = (p[0] + p[4]) + (p[2] + p[6]);
        o = n == N::L1 ? (p[1] + p[5]) + (p[3] + p[7]) : q[1] + q[3];
      }
      size_t k = whole;
      // whole is even, so k keeps its parity and the pairs continue the even and odd totals. With
      // w = 21 and L1, columns 16 to 19 go in as two pairs and column 20 is left for e.
      for (; k + 1 < w; k += 2) e += v(y, k), o += v(y, k + 1);
      if (k < w) e += v(y, k);
    }
    out[0] = o + e;
  } else {
    // Pixels in whole groups of g are split by parity into s0 and s1, the others go to s. For w =
    // 13, g = 8 splits pixels 0 to 7 and leaves five to s, while g = 2 splits 0 to 11 and leaves
    // one.
    const size_t g = (ch == 3 && n == N::L1 && !two) ? 8 : 2;
    double s0[4] = {}, s1[4] = {}, s[4] = {};
    for (size_t y = 0; y < ra.size(); ++y)
      for (size_t p = 0; p < w; ++p)
        for (int c = 0; c < ch; ++c) {
          const double x = v(y, p * ch + c);
          if (p < w / g * g) (p % 2 ? s1 : s0)[c] += x;
          else s[c] += x;
        }
    // All three sums have run over the whole image by now, so each channel is folded once.
    for (int c = 0; c < ch; ++c) out[c] = (s0[c] + s1[c]) + s[c];
  }
}

// The accurate relative C1 sums: D and R.
void accurateRelRef(N n, const Rows& ra, const Rows& rb, size_t w, double* d, double* r) {
  // Running totals of the difference and of the reference, both grouped the same way and carried
  // across rows.
  double dd = 0, rr = 0;
  const size_t g = n == N::L1 ? 4 : 2;
  for (size_t y = 0; y < ra.size(); ++y) {
    const size_t whole = w >= g ? w / g * g : 0;
    if (whole) {
      // As in accurateRef(), the totals so far start partial 0. For L2 just the first two entries
      // are used, since g is 2.
      double p[4] = {dd, 0, 0, 0}, q[4] = {rr, 0, 0, 0};
      for (size_t k = 0; k < whole; ++k) {
        p[k % g] += aval(n, 1, at(ra[y], k), at(rb[y], k));
        // Kind 2 ignores its first value, so the 0 is a filler.
        q[k % g] += aval(n, 2, 0, at(rb[y], k));
      }
      dd = g == 4 ? (p[0] + p[2]) + (p[1] + p[3]) : p[0] + p[1];
      rr = g == 4 ? (q[0] + q[2]) + (q[1] + q[3]) : q[0] + q[1];
    }
    // The rest columns are added one by one to the joined totals. For w = 7 and L1, columns 0 to 3
    // pass through the partials and 4 to 6 come here.
    for (size_t k = whole; k < w; ++k) {
      dd += aval(n, 1, at(ra[y], k), at(rb[y], k));
      rr += aval(n, 2, 0, at(rb[y], k));
    }
  }
  *d = dd, *r = rr;
}

// A finished Norm or NormDiff.
void normRef(N n, int ch, const Rows& ra, const Rows& rb, size_t w, bool two, AlgHint hint, double* out) {
  // Inf goes through the kernel reference whatever the hint, and so does any hint other than
  // HintAccurate.
  if (n != N::Inf && hint == HintAccurate) accurateRef(n, ch, ra, rb, w, two, out);
  else kernelRef(n, ch, ra, rb, w, two ? 1 : 0, out);
  // The root is taken in double on both paths; on the kernel path its argument has already been
  // rounded to float.
  if (n == N::L2)
    for (int c = 0; c < ch; ++c) out[c] = std::sqrt(out[c]);
}

// Writes the wanted values for the first ch entries of out and returns the wanted status. Later
// entries are left alone, which lets callers compare all four.
StatusCode reference(const Case& cs, const Rows& ra, const Rows& rb, size_t w, AlgHint hint, double* out) {
  if (cs.f != F::Rel) {
    normRef(cs.n, cs.ch, ra, rb, w, cs.f == F::Diff, hint, out);
    return StatusOk;
  }
  // Relative norms come in two forms. Either both norms are finished, roots included, and then
  // divided, or the raw sums are divided. The two round differently for L2, so each layout and
  // hint must keep its own form.
  const bool acc = cs.n != N::Inf && hint == HintAccurate;
  bool zero = false;
  if (cs.ch == 3 || (cs.ch == 4 && acc)) {
    double den[4];
    // The reference image is passed in the first place, because a single norm reads its first
    // list.
    normRef(cs.n, cs.ch, rb, rb, w, false, hint, den);
    normRef(cs.n, cs.ch, ra, rb, w, true, hint, out);
    // |= evaluates its right side even when zero is already set, so the quotient of each channel
    // is written; || would skip the channels after the first zero reference.
    for (int c = 0; c < cs.ch; ++c) zero |= relFloatRef(out[c], den[c], false, &out[c]);
  } else {
    double d[4], r[4];
    // C1 sums with HintAccurate follow a grouping that differs from accurateRef(), hence the
    // separate function.
    if (cs.ch == 1 && acc) {
      accurateRelRef(cs.n, ra, rb, w, d, r);
    } else {
      kernelRef(cs.n, cs.ch, ra, rb, w, 1, d);
      kernelRef(cs.n, cs.ch, ra, rb, w, 2, r);
    }
    // These sums are not rooted, so the flag tells relFloatRef when it is given squares.
    for (int c = 0; c < cs.ch; ++c) zero |= relFloatRef(d[c], r[c], cs.n == N::L2, &out[c]);
  }
  return zero ? WarnDivByZero : StatusOk;
}

// The Inf entries have no hint parameter, so these adapters drop it, and the Norm adapter drops
// the second image too. L is pasted into both the name string and the function name, which keeps
// the two in step.
#define WYQ_T_INF(L, CH)                                                                                       \
  Case{"wyqiNorm_Inf_32f_" #L "R", CH, N::Inf, F::Norm,                                                        \
       [](const uint8_t* a, int as, const uint8_t*, int, Size2D r, double* v, AlgHint) {                        \
         return wyqiNorm_Inf_32f_##L##R(reinterpret_cast<const Wyq32f*>(a), as, r, v);                         \
       }},                                                                                                     \
      Case{"wyqiNormDiff_Inf_32f_" #L "R", CH, N::Inf, F::Diff,                                                \
           [](const uint8_t* a, int as, const uint8_t* b, int bs, Size2D r, double* v, AlgHint) {               \
             return wyqiNormDiff_Inf_32f_##L##R(reinterpret_cast<const Wyq32f*>(a), as,                        \
                                                reinterpret_cast<const Wyq32f*>(b), bs, r, v);                 \
           }},                                                                                                 \
      Case {                                                                                                   \
    "wyqiNormRel_Inf_32f_" #L "R", CH, N::Inf, F::Rel,                                                         \
        [](const uint8_t* a, int as, const uint8_t* b, int bs, Size2D r, double* v, AlgHint) {                  \
          return wyqiNormRel_Inf_32f_##L##R(reinterpret_cast<const Wyq32f*>(a), as,                            \
                                            reinterpret_cast<const Wyq32f*>(b), bs, r, v);                     \
        }                                                                                                      \
  }
// Same three cases for the sums, with the hint handed on. n must be an enumerator of N, because it
// is used as N::n as well as in the names.
#define WYQ_T_SUMS(n, L, CH)                                                                                   \
  Case{"wyqiNorm_" #n "_32f_" #L "R", CH, N::n, F::Norm,                                                       \
       [](const uint8_t* a, int as, const uint8_t*, int, Size2D r, double* v, AlgHint h) {                      \
         return wyqiNorm_##n##_32f_##L##R(reinterpret_cast<const Wyq32f*>(a), as, r, v, h);                    \
       }},                                                                                                     \
      Case{"wyqiNormDiff_" #n "_32f_" #L "R", CH, N::n, F::Diff,                                               \
           [](const uint8_t* a, int as, const uint8_t* b, int bs, Size2D r, double* v, AlgHint h) {             \
             return wyqiNormDiff_##n##_32f_##L##R(reinterpret_cast<const Wyq32f*>(a), as,                      \
                                                  reinterpret_cast<const Wyq32f*>(b), bs, r, v, h);            \
           }},                                                                                                 \
      Case {                                                                                                   \
    "wyqiNormRel_" #n "_32f_" #L "R", CH, N::n, F::Rel,                                                        \
        [](const uint8_t* a, int as, const uint8_t* b, int bs, Size2D r, double* v, AlgHint h) {                \
          return wyqiNormRel_##n##_32f_##L##R(reinterpret_cast<const Wyq32f*>(a), as,                          \
                                              reinterpret_cast<const Wyq32f*>(b), bs, r, v, h);                \
        }                                                                                                      \
  }
// Nine cases for each layout, so cases() holds 27.
#define WYQ_T_LAYOUT(L, CH) WYQ_T_INF(L, CH), WYQ_T_SUMS(L1, L, CH), WYQ_T_SUMS(L2, L, CH)

// Built on first use and never changed, so the references to its elements that the tests hold stay
// valid.
const std::vector<Case>& cases() {
  static const std::vector<Case> v = {WYQ_T_LAYOUT(C1, 1), WYQ_T_LAYOUT(C3, 3), WYQ_T_LAYOUT(C4, 4)};
  return v;
}

const Case& byName(const std::string& n) {
  for (const Case& c : cases())
    if (c.name == n) return c;
  static Case none;
  ADD_FAILURE() << n;
  return none;
}

// Values of both signs over 2^-20 … 2^20, where every grouping rounds differently.
void fillF(uint8_t* p, size_t bytes, uint64_t seed) {
  Rng r(seed);
  // Fills whole floats only; up to three bytes at the end would stay untouched.
  for (size_t i = 0; i + 4 <= bytes; i += 4) {
    const float v = static_cast<float>(std::ldexp(r.unit() - 0.4, static_cast<int>(r.below(40)) - 20));
    // The buffer is made of bytes, so the value is copied in rather than stored through a float
    // pointer.
    std::memcpy(p + i, &v, 4);
  }
}

// Indexed by shape number modulo 6. Two of the six select the accurate path; the others, odd
// values such as 3 and -1 included, must all behave like the kernel path.
const AlgHint kHints[] = {0, HintAccurate, 1, 3, -1, HintAccurate};

TEST(ImageNorm32f, EveryShape) {
  const auto shapes = regionShapes();
  for (size_t ci = 0; ci < cases().size(); ++ci) {
    const Case& c = cases()[ci];
    SCOPED_TRACE(c.name);
    for (size_t si = 0; si < shapes.size(); ++si) {
      const Shape& s = shapes[si];
      const size_t rowBytes = static_cast<size_t>(s.width) * c.ch * 4;
      SourceImage a(rowBytes, s.height, s.src, s.srcPlace, 7 * si + ci);
      // The offset is rounded down to a multiple of 4 to keep the floats aligned: 7 becomes 4.
      SourceImage b(rowBytes, s.height, s.dst, atOffset(s.dstOffset / 4 * 4), 7 * si + ci + 3);
      // A single norm never receives the second step, so a bad one there must not make the test
      // expect an error.
      const bool badStep = a.step() < 1 || (c.f != F::Norm && b.step() < 1);
      if (!badStep)
        for (int y = 0; y < s.height; ++y) {
          fillF(a.row(y), rowBytes, si * 5 + y);
          fillF(b.row(y), rowBytes, si * 7 + y + 1);
          // Now and then a zero channel in the reference, so that relative norms meet it.
          if (si % 9 == 4)
            for (int x = 0; x < s.width; ++x) std::memset(b.row(y) + (static_cast<size_t>(x) * c.ch + si % c.ch) * 4, 0, 4);
        }
      const AlgHint hint = kHints[si % 6];
      // Both arrays start at -1 and are compared over all four entries, so a write past the
      // layout's channels shows up, as does a write on a failed call.
      double got[4] = {-1, -1, -1, -1}, want[4] = {-1, -1, -1, -1};
      const StatusCode st = c.call(a.origin(), a.step(), b.origin(), b.step(), {s.width, s.height}, got, hint);
      if (badStep) {
        ASSERT_EQ(st, ErrStep) << s;
        ASSERT_TRUE(sameBits(got, want, 4));
        continue;
      }
      Rows ra, rb;
      for (int y = 0; y < s.height; ++y) ra.push_back(a.row(y)), rb.push_back(b.row(y));
      // This call also fills want, so it has to come before the comparison.
      ASSERT_EQ(st, reference(c, ra, rb, static_cast<size_t>(s.width), hint, want)) << s;
      ASSERT_TRUE(sameBits(got, want, 4)) << s << " hint " << hint << ": " << show(got, c.ch) << " vs "
                                          << show(want, c.ch);
    }
  }
}

// One result for the same values at row offsets 0 … 15 (every 32f address class), both paths.
TEST(ImageNorm32f, ResultIndependentOfAddress) {
  // 37 leaves a rest after blocks of 2, 4, 8 and 16, so the rest columns take part in each
  // grouping.
  const int w = 37, h = 3;
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    const size_t bytes = static_cast<size_t>(w) * c.ch * 4 * h;
    std::vector<uint8_t> va(bytes), vb(bytes);
    fillF(va.data(), bytes, 1);
    fillF(vb.data(), bytes, 2);
    for (AlgHint hint : {HintFast, HintAccurate}) {
      double first[4] = {};
      for (int off = 0; off < 16; off += 4) {
        // The 80 spare bytes cover at most 63 to reach a 64-byte boundary and at most 12 of
        // offset.
        std::vector<uint8_t> a(bytes + 80), b(bytes + 80);
        // The outer % 64 turns a distance of 64 into 0 when the buffer is already aligned.
        uint8_t* pa = a.data() + (64 - reinterpret_cast<uintptr_t>(a.data()) % 64) % 64 + off;
        // The second image steps through 0, 12, 8, 4 while the first goes 0, 4, 8, 12, so the two
        // are sometimes aligned alike and sometimes not.
        uint8_t* pb = b.data() + (64 - reinterpret_cast<uintptr_t>(b.data()) % 64) % 64 + (off * 3) % 16;
        std::memcpy(pa, va.data(), bytes);
        std::memcpy(pb, vb.data(), bytes);
        double got[4] = {};
        const int step = w * c.ch * 4;
        c.call(pa, step, pb, step, {w, h}, got, hint);
        // The result at offset 0 is the yardstick for the other three.
        if (off == 0) std::memcpy(first, got, sizeof got);
        EXPECT_TRUE(sameBits(got, first, 4)) << "offset " << off << " hint " << hint;
      }
    }
  }
}

TEST(ImageNorm32f, DocumentedValues) {
  double v[4];
  // Five ones: lanes 2, 1, 1, 1; with 2^24 first, lane 0 stays at 2^24 and the sum is 2^24 + 2.
  const Wyq32f five[5] = {0x1p24f, 1, 1, 1, 1};
  ASSERT_EQ(wyqiNorm_L1_32f_C1R(five, 20, {5, 1}, v, HintFast), StatusOk);
  EXPECT_EQ(v[0], 16777218.0);
  ASSERT_EQ(wyqiNorm_L1_32f_C1R(five, 20, {5, 1}, v, HintAccurate), StatusOk);
  // In double nothing is lost: 16777216 + 4.
  EXPECT_EQ(v[0], 16777220.0);
  const Wyq32f ones[5] = {1, 1, 1, 1, 1};
  ASSERT_EQ(wyqiNorm_L2_32f_C1R(ones, 20, {5, 1}, v, 0), StatusOk);
  EXPECT_EQ(v[0], std::sqrt(5.0));
  // 4 (2^24 + 2) ones in four lanes: each stops at 2^24 (rows of four, four bytes apart, over one run).
  {
    // The step of 4 bytes is shorter than a row of 16, so row y starts at element y. The last row
    // ends at element rows + 2, which is why the run has rows + 3 elements instead of four times
    // as many.
    const size_t rows = (size_t{1} << 24) + 2;
    std::vector<Wyq32f> run(rows + 3, 1.0f);
    ASSERT_EQ(wyqiNorm_L1_32f_C1R(run.data(), 4, {4, static_cast<int>(rows)}, v, HintFast), StatusOk);
    // 4 * 2^24, since 2^24 + 1 rounds back to 2^24 in single precision. The accurate sum below has
    // the full 4 * (2^24 + 2).
    EXPECT_EQ(v[0], 67108864.0);
    ASSERT_EQ(wyqiNorm_L1_32f_C1R(run.data(), 4, {4, static_cast<int>(rows)}, v, HintAccurate), StatusOk);
    EXPECT_EQ(v[0], 67108872.0);
  }
  // A square beyond the single range: +inf on the kernel path, finite in double.
  const Wyq32f big = 1e20f;
  ASSERT_EQ(wyqiNorm_L2_32f_C1R(&big, 4, {1, 1}, v, 0), StatusOk);
  EXPECT_EQ(v[0], INFINITY);
  ASSERT_EQ(wyqiNorm_L2_32f_C1R(&big, 4, {1, 1}, v, HintAccurate), StatusOk);
  // The square of a float fits a double exactly, so the root returns the value itself.
  EXPECT_EQ(v[0], static_cast<double>(big));
  // -0 counts as +0.
  const Wyq32f nz[2] = {-0.0f, -0.0f};
  ASSERT_EQ(wyqiNorm_Inf_32f_C1R(nz, 8, {2, 1}, v), StatusOk);
  // Compared as bits, because -0.0 == 0.0 would let a negative zero pass.
  EXPECT_EQ(bits(v[0]), 0u);
}

// A NaN anywhere in a channel makes its Inf norm NaN, wherever it lies.
TEST(ImageNorm32f, NaNInMaxima) {
  const float n = NAN;
  // The rows put the NaN first, last in a whole step, before a rest of two, alone, and inside a
  // rest of three, so larger numbers follow it in some and precede it in others.
  const std::vector<std::vector<float>> rowsC1 = {{n, 1, 2, 3}, {1, 2, 3, n}, {1, 2, 3, n, 5, 6}, {n}, {1, n, 3}};
  for (const auto& r : rowsC1) {
    double v;
    const int w = static_cast<int>(r.size());
    ASSERT_EQ(wyqiNorm_Inf_32f_C1R(r.data(), 4 * w, {w, 1}, &v), StatusOk);
    EXPECT_TRUE(std::isnan(v)) << w;
    const std::vector<float> zero(r.size(), 0.0f);
    ASSERT_EQ(wyqiNormDiff_Inf_32f_C1R(zero.data(), 4 * w, r.data(), 4 * w, {w, 1}, &v), StatusOk);
    EXPECT_TRUE(std::isnan(v)) << w;
  }
  // C3 and C4: only the channel holding the NaN.
  const float c3[9] = {1, 2, 3, 4, n, 6, 7, 8, 9};
  double v[4];
  ASSERT_EQ(wyqiNorm_Inf_32f_C3R(c3, 36, {3, 1}, v), StatusOk);
  EXPECT_EQ(v[0], 7.0);
  EXPECT_TRUE(std::isnan(v[1]));
  EXPECT_EQ(v[2], 9.0);
  // The NaN lies in the first pixel and is followed by 5 in the same channel; a maximum that let
  // numbers replace NaN would return 5.
  const float c4[8] = {n, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_EQ(wyqiNorm_Inf_32f_C4R(c4, 32, {2, 1}, v), StatusOk);
  EXPECT_TRUE(std::isnan(v[0]));
  EXPECT_EQ(v[3], 8.0);
}

// The maxima with NaNs of distinct payloads, none to many a channel, in any partial (a step of twelve
// values with its NaN in any lane, or NaNs in two steps of one partial): each channel keeps the first NaN
// its partials met, in the fold's order. Widths 1 … 37 (every rest of three whole steps of four pixels),
// heights 1 … 9, rows against a guard page after and before.
TEST(ImageNorm32f, MaximaKeepTheFirstNaNOfEachPartial) {
  Rng r(140);
  for (const Case& c : cases()) {
    if (c.n != N::Inf) continue;
    SCOPED_TRACE(c.name);
    for (int w = 1; w <= 37; ++w)
      for (int h = 1; h <= 9; ++h) {
        const size_t rowBytes = static_cast<size_t>(w) * c.ch * 4, elems = rowBytes / 4 * h;
        // Alternates with the parity of w + h, so both sides are met at each width and each
        // height.
        const Guard side = (w + h) % 2 ? Guard::After : Guard::Before;
        GuardedImage<uint8_t> a(static_cast<int>(rowBytes), h, static_cast<int>(rowBytes), side);
        GuardedImage<uint8_t> b(static_cast<int>(rowBytes), h, static_cast<int>(rowBytes), side);
        fillF(a.data(), rowBytes * h, r.next());
        fillF(b.data(), rowBytes * h, r.next());
        // The product is 0 whenever either factor is, so many images carry no NaN and check the
        // plain maxima.
        const int nans = static_cast<int>(r.below(5)) * static_cast<int>(r.below(3));
        for (int k = 0; k < nans; ++k) {
          // The exponent bits are all set and the lowest mantissa bit is forced, so the pattern is
          // a NaN and never an infinity. Sign and payload are random, and the quiet bit is drawn
          // separately to get both quiet and signalling NaNs.
          const uint32_t bits = 0x7F800001u | static_cast<uint32_t>(r.next() & 0x803FFFFEu) |
                                (r.below(2) ? 0x00400000u : 0u);
          std::memcpy((r.below(2) ? a.data() : b.data()) + 4 * r.below(elems), &bits, 4);
        }
        Rows ra, rb;
        for (int y = 0; y < h; ++y) ra.push_back(a.row(y)), rb.push_back(b.row(y));
        double got[4] = {-1, -1, -1, -1}, want[4] = {-1, -1, -1, -1};
        const StatusCode st = c.call(a.data(), static_cast<int>(rowBytes), b.data(), static_cast<int>(rowBytes),
                                     {w, h}, got, 0);
        ASSERT_EQ(st, reference(c, ra, rb, static_cast<size_t>(w), 0, want)) << w << "x" << h;
        // The payload tells which NaN was kept, so bits are compared; == is false for any NaN.
        ASSERT_TRUE(equalBitsUnlessSanitized(got, want, 4))
            << w << "x" << h << " " << nans << " NaNs: " << show(got, c.ch) << " vs " << show(want, c.ch);
      }
  }
}

// References below the smallest normal double or NaN count as zero, in every relative entry.
TEST(ImageNorm32f, TinyAndNaNReferences) {
  const float tiny = 0x1p-149f;  // the smallest subnormal float
  double v[4];
  // Fast L2: squares of subnormals vanish in single precision, both sums are 0: the NaN.
  const Wyq32f a[4] = {2 * tiny, 2 * tiny, 2 * tiny, 2 * tiny}, b[4] = {tiny, tiny, tiny, tiny};
  // The difference is one tiny per column, and its square 2^-298 is 0 in float, as is that of the
  // reference.
  ASSERT_EQ(wyqiNormRel_L2_32f_C1R(a, 16, b, 16, {4, 1}, v, 0), WarnDivByZero);
  EXPECT_EQ(bits(v[0]), 0xFFF8000000000000ull);
  // In double the squares are normal: the quotient 1.
  ASSERT_EQ(wyqiNormRel_L2_32f_C1R(a, 16, b, 16, {4, 1}, v, HintAccurate), StatusOk);
  EXPECT_EQ(v[0], 1.0);
  // The reference sum 2^-147 is subnormal as a float but normal once widened, so it does not count
  // as zero.
  ASSERT_EQ(wyqiNormRel_L1_32f_C1R(a, 16, b, 16, {4, 1}, v, 0), StatusOk);
  EXPECT_EQ(v[0], 1.0);
  // A NaN reference: +inf and the warning, for every layout and both Inf and sums.
  const Wyq32f one[4] = {1, 1, 1, 1}, nanRef[4] = {NAN, NAN, NAN, NAN};
  for (const Case& c : cases()) {
    if (c.f != F::Rel) continue;
    for (AlgHint h : {HintFast, HintAccurate}) {
      double r[4] = {};
      // The width 4 / ch gives 4, 1 and 1 pixels for C1, C3 and C4, so the four-element arrays
      // suffice for each layout.
      ASSERT_EQ(c.call(reinterpret_cast<const uint8_t*>(one), 4 * c.ch, reinterpret_cast<const uint8_t*>(nanRef),
                       4 * c.ch, {4 / c.ch, 1}, r, h),
                WarnDivByZero)
          << c.name;
      // The difference 1 - NaN is NaN too, yet the result must be +inf: the quotient is the NaN
      // only for a difference of zero.
      EXPECT_EQ(r[0], INFINITY) << c.name;
    }
  }
  // A zero reference with a zero difference: the NaN.
  const Wyq32f z[4] = {};
  ASSERT_EQ(wyqiNormRel_Inf_32f_C1R(z, 16, z, 16, {4, 1}, v), WarnDivByZero);
  EXPECT_EQ(bits(v[0]), 0xFFF8000000000000ull);
  ASSERT_EQ(wyqiNormRel_L1_32f_C4R(one, 16, z, 16, {1, 1}, v, HintAccurate), WarnDivByZero);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(v[k], INFINITY);
}

TEST(ImageNorm32f, CheckOrder) {
  const Wyq32f a[4] = {};
  // The sevens must survive all the failing calls; the loop at the end checks that no error path
  // writes a result.
  double v[4] = {7, 7, 7, 7};
  // Several arguments are wrong at once in some calls, and the code returned shows which check
  // comes first: here the null pointer wins over step 0 and the empty size, and further down the
  // size wins over the step.
  EXPECT_EQ(wyqiNorm_L1_32f_C1R(nullptr, 0, {0, 0}, v, 0), ErrNullPointer);
  EXPECT_EQ(wyqiNormDiff_L2_32f_C3R(a, 12, nullptr, 12, {1, 1}, v, 2), ErrNullPointer);
  EXPECT_EQ(wyqiNormRel_Inf_32f_C4R(a, 16, a, 16, {1, 1}, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiNorm_Inf_32f_C3R(a, 0, {0, 1}, v), ErrSize);
  EXPECT_EQ(wyqiNormDiff_L1_32f_C1R(a, 0, a, 4, {1, 1}, v, 2), ErrStep);
  EXPECT_EQ(wyqiNormRel_L2_32f_C1R(a, 4, a, -4, {1, 1}, v, 0), ErrStep);
  for (double x : v) EXPECT_EQ(x, 7.0);
}

TEST(ImageNorm32f, BuildsAgree) {
  const int w = 75, h = 3;
  // Sized for C4, the largest layout used; the C1 and C3 calls take less, which leaves room for
  // their starts one to three elements in.
  std::vector<Wyq32f> a(static_cast<size_t>(w) * 4 * h), b(a.size());
  fillF(reinterpret_cast<uint8_t*>(a.data()), a.size() * 4, 5);
  fillF(reinterpret_cast<uint8_t*>(b.data()), b.size() * 4, 6);
  for (AlgHint hint : {HintFast, HintAccurate}) {
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqiNormDiff_L2_32f_C3R", 3, [&](decltype(&wyqiNormDiff_L2_32f_C3R) f, double* out) {
      // The start offsets of 1, 2 and 3 floats move the rows off the alignment of the buffer.
      return f(a.data() + 1, w * 12, b.data(), w * 12, {w, h}, out, hint);
    }));
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqiNormRel_L1_32f_C1R", 1, [&](decltype(&wyqiNormRel_L1_32f_C1R) f, double* out) {
      return f(a.data(), w * 4, b.data() + 3, w * 4, {w, h}, out, hint);
    }));
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqiNorm_L2_32f_C1R", 1, [&](decltype(&wyqiNorm_L2_32f_C1R) f, double* out) {
      return f(a.data() + 2, w * 4, {w, h}, out, hint);
    }));
  }
  // Outside the loop because the Inf entries take no hint.
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiNorm_Inf_32f_C4R", 4, [&](decltype(&wyqiNorm_Inf_32f_C4R) f, double* out) {
    return f(a.data(), w * 16, {w, h}, out);
  }));
}

}  // namespace
