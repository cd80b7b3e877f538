// Addition, subtraction and multiplication of images and of images and per-channel constants, every
// layout and form, against a reference written from the definition: the exact result in 64-bit integers
// scaled by 2^-sf with ties to even, then saturated; single precision one IEEE operation. Every region shape
// (widths 1 … 131, heights 1 … 5, offsets 0 … 63, zero and negative steps, guard pages, sentinels) with the
// scale-factor classes and constants cycling over the shapes; a row of edge values at every class boundary;
// the _L twins; the check order; the documented values; agreement of builds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "support/crossbuild.h"
#include "support/image_sweep.h"
#include "support/random.h"
#include "wyq/wyqimage.h"
#include "arith_ref.h"
#include "region_check.h"

using namespace wyq::test;
using namespace wyq::test::images;
using namespace wyq::test::arith;

namespace {

// The form decides which arguments of a Call count and where the operands come from. Two reads a
// and b and writes d; TwoI reads a and updates d; Const reads a and the constants and writes d;
// ConstI updates d with the constants.
enum class Form { Two, TwoI, Const, ConstI };

// One signature for all forms, so that sweep and edgeRows can drive any function alike: first
// source and step, second source and step, destination and step, region, scale factor, constants.
// The wrappers made by the macros drop what their form does not take.
template <class T>
using Call = std::function<StatusCode(const T*, int, const T*, int, T*, int, Size2D, int, const T*)>;

// One function under test together with what the reference needs to predict it. ch counts the
// elements of a pixel in memory, so it is 4 for AC4 as well; alpha then marks the fourth element
// as one that must keep its old value.
template <class T>
struct Case {
  std::string name;
  Op op;
  int ch;
  bool alpha;
  Form form;
  // Both members take a Size2D; the wrapper in wide turns it into a Size2D_L, so callers need not
  // care which one they hold.
  Call<T> plain, wide;  // wide: the _L twin
};

// Pasting the suffix onto WYQ_T_SFA_ selects the trailing argument: with Sfs the call gets ", sf",
// with an empty suffix it gets nothing. The single precision functions take no scale factor, and
// their wrappers ignore sf.
#define WYQ_T_SFA_Sfs , sf
#define WYQ_T_SFA_
// Makes two cases, the form with a separate destination and the in-place one, each with its _L
// twin. For example (Add, 8u, C3, Sfs, ...) yields wyqiAdd_8u_C3RSfs and wyqiAdd_8u_C3IRSfs. The
// name string is built from the same pieces as the call, so a failure names the function that ran.
// The in-place wrappers ignore b and hand d over as the second operand.
#define WYQ_T_TWO(F, t, L, SC, OP, CH, A)                                                                    \
  Case<Wyq##t>{"wyqi" #F "_" #t "_" #L "R" #SC, OP, CH, A, Form::Two,                                        \
               [](const Wyq##t* a, int as, const Wyq##t* b, int bs, Wyq##t* d, int ds, Size2D r, int sf,    \
                  const Wyq##t*) { return wyqi##F##_##t##_##L##R##SC(a, as, b, bs, d, ds, r WYQ_T_SFA_##SC); }, \
               [](const Wyq##t* a, int as, const Wyq##t* b, int bs, Wyq##t* d, int ds, Size2D r, int sf,    \
                  const Wyq##t*) {                                                                           \
                 return wyqi##F##_##t##_##L##R##SC##_L(a, as, b, bs, d, ds, Size2D_L{r.width, r.height}      \
                                                       WYQ_T_SFA_##SC);                                      \
               }},                                                                                           \
  Case<Wyq##t>{"wyqi" #F "_" #t "_" #L "IR" #SC, OP, CH, A, Form::TwoI,                                      \
               [](const Wyq##t* a, int as, const Wyq##t*, int, Wyq##t* d, int ds, Size2D r, int sf,         \
                  const Wyq##t*) { return wyqi##F##_##t##_##L##IR##SC(a, as, d, ds, r WYQ_T_SFA_##SC); },     \
               [](const Wyq##t* a, int as, const Wyq##t*, int, Wyq##t* d, int ds, Size2D r, int sf,         \
                  const Wyq##t*) {                                                                           \
                 return wyqi##F##_##t##_##L##IR##SC##_L(a, as, d, ds, Size2D_L{r.width, r.height} WYQ_T_SFA_##SC); \
               }}
// V: how the constants travel (v[0] for C1, v otherwise).
#define WYQ_T_CONST(F, t, L, SC, OP, CH, A, V)                                                               \
  Case<Wyq##t>{"wyqi" #F "C_" #t "_" #L "R" #SC, OP, CH, A, Form::Const,                                     \
               [](const Wyq##t* a, int as, const Wyq##t*, int, Wyq##t* d, int ds, Size2D r, int sf,         \
                  const Wyq##t* v) { return wyqi##F##C_##t##_##L##R##SC(a, as, V, d, ds, r WYQ_T_SFA_##SC); }, \
               [](const Wyq##t* a, int as, const Wyq##t*, int, Wyq##t* d, int ds, Size2D r, int sf,         \
                  const Wyq##t* v) {                                                                         \
                 return wyqi##F##C_##t##_##L##R##SC##_L(a, as, V, d, ds, Size2D_L{r.width, r.height}         \
                                                        WYQ_T_SFA_##SC);                                     \
               }},                                                                                           \
  Case<Wyq##t>{"wyqi" #F "C_" #t "_" #L "IR" #SC, OP, CH, A, Form::ConstI,                                   \
               [](const Wyq##t*, int, const Wyq##t*, int, Wyq##t* d, int ds, Size2D r, int sf,              \
                  const Wyq##t* v) { return wyqi##F##C_##t##_##L##IR##SC(V, d, ds, r WYQ_T_SFA_##SC); },      \
               [](const Wyq##t*, int, const Wyq##t*, int, Wyq##t* d, int ds, Size2D r, int sf,              \
                  const Wyq##t* v) {                                                                         \
                 return wyqi##F##C_##t##_##L##IR##SC##_L(V, d, ds, Size2D_L{r.width, r.height} WYQ_T_SFA_##SC); \
               }}
// Four layouts, each with two image forms and two constant forms, make 16 cases. OP and OPC are
// separate because the operand order of Sub differs: two images give second minus first, a
// constant form gives pixel minus constant.
#define WYQ_T_FAMILY(F, t, SC, OP, OPC)                                                                       \
  WYQ_T_TWO(F, t, C1, SC, OP, 1, false), WYQ_T_TWO(F, t, C3, SC, OP, 3, false),                               \
      WYQ_T_TWO(F, t, C4, SC, OP, 4, false), WYQ_T_TWO(F, t, AC4, SC, OP, 4, true),                           \
      WYQ_T_CONST(F, t, C1, SC, OPC, 1, false, v[0]), WYQ_T_CONST(F, t, C3, SC, OPC, 3, false, v),            \
      WYQ_T_CONST(F, t, C4, SC, OPC, 4, false, v), WYQ_T_CONST(F, t, AC4, SC, OPC, 4, true, v)
// Three families of 16 give 48 cases per element type. Only Sub passes different operations for
// its image and constant forms.
#define WYQ_T_TYPE(t, SC)                                                                          \
  std::vector<Case<Wyq##t>> {                                                                      \
    WYQ_T_FAMILY(Add, t, SC, Op::Add, Op::Add), WYQ_T_FAMILY(Sub, t, SC, Op::Sub, Op::SubC),       \
        WYQ_T_FAMILY(Mul, t, SC, Op::Mul, Op::Mul)                                                 \
  }

std::vector<Case<Wyq8u>> cases8u() { return WYQ_T_TYPE(8u, Sfs); }
std::vector<Case<Wyq16s>> cases16s() { return WYQ_T_TYPE(16s, Sfs); }
std::vector<Case<Wyq16u>> cases16u() { return WYQ_T_TYPE(16u, Sfs); }
// The empty second argument leaves the Sfs suffix off, giving names such as wyqiAdd_32f_C1R.
std::vector<Case<Wyq32f>> cases32f() { return WYQ_T_TYPE(32f, ); }

// Edge values of each type: extremes, their neighbours, small values and powers of two around ties.
template <class T>
std::vector<T> edges() {
  if constexpr (std::is_floating_point_v<T>) {
    const T inf = std::numeric_limits<T>::infinity();
    // Two values of 3.0e38 overflow when added, infinities of opposite sign or infinity times zero
    // give NaN, and 1e-45f is a denormal that flushing to zero would lose.
    return {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, 3.0e38f, -3.0e38f, inf, -inf, 1e-45f, -1e-45f, 1.17549435e-38f, 7.25f,
            std::numeric_limits<T>::quiet_NaN()};
  } else {
    std::vector<T> v;
    const int64_t lo = std::numeric_limits<T>::min(), hi = std::numeric_limits<T>::max();
    // Each candidate is tried with both signs and kept only if the type holds it, so the unsigned
    // types drop the negatives and 8u drops 30000 and 32767. Zero enters twice; a repeated value
    // costs only a repeated pair.
    for (int64_t x : {0, 1, 2, 3, 5, 7, 15, 16, 17, 24, 127, 128, 129, 181, 200, 254, 255, 30000, 32767})
      for (int64_t s : {x, -x})
        if (s >= lo && s <= hi) v.push_back(static_cast<T>(s));
    if constexpr (std::is_same_v<T, Wyq16u>)
      for (T x : {32768, 32769, 46340, 46341, 65534}) v.push_back(x);  // 46341^2 > 2^31 > 46340^2
    // The loop above stops at -32767, so the lowest value of 16s, whose negation does not fit the
    // type, comes in only here.
    v.push_back(static_cast<T>(lo));
    v.push_back(static_cast<T>(hi));
    return v;
  }
}

// Scale factors at every class boundary of the families (8u add -9..10, sub 8 and 9, mul 16 and 17; 16s
// 1, 16, 17, -15, -16, mul 30, 31, -14, -15; 16u add 17 and 18, sub 16 and 17, mul 32 and 33), and far out.
const int kScales[] = {-1000, -31, -17, -16, -15, -14, -9, -8, -7, -2, -1, 0, 1, 2, 3, 7, 8, 9, 10,
                       15,    16,  17,  18,  29,  30,  31,  32, 33, 1000};

// Expected rows: the reference over the logical rows in order (so a zero destination step keeps the last).
template <class T>
void expect(const Case<T>& c, SourceImage* a, SourceImage* b, DestImage& d, int w, int h, int sf, const T* v) {
  // n counts elements, not pixels; k % c.ch is then the channel of element k.
  const size_t n = static_cast<size_t>(w) * c.ch;
  for (int y = 0; y < h; ++y) {
    // The want rows must still hold the destination's old contents at this point: the in-place
    // forms take an operand from them and AC4 takes alpha from them. For the same reason this
    // function has to run once per DestImage, or in-place results would be computed twice over.
    uint8_t* want = d.want(y);
    std::vector<T> out(n);
    for (size_t k = 0; k < n; ++k) {
      // Alpha is carried over as it is and does not pass through the reference.
      if (c.alpha && k % 4 == 3) {
        out[k] = elemAt<T>(want, k);
        continue;
      }
      T x, yv;
      // x and yv must follow the operand order of Op. In TwoI the old destination is the second
      // operand, so Sub gives destination minus source; in ConstI it is the first, so SubC gives
      // destination minus constant.
      switch (c.form) {
        case Form::Two: x = elemAt<T>(a->row(y), k), yv = elemAt<T>(b->row(y), k); break;
        case Form::TwoI: x = elemAt<T>(a->row(y), k), yv = elemAt<T>(want, k); break;
        case Form::Const: x = elemAt<T>(a->row(y), k), yv = v[k % c.ch]; break;
        default: x = elemAt<T>(want, k), yv = v[k % c.ch]; break;
      }
      out[k] = refElem(c.op, x, yv, sf);
    }
    for (size_t k = 0; k < n; ++k) setAt(want, k, out[k]);
  }
}

// Picks the constants for shape i from the edge values. The strides 7 and 3 spread the picks: for
// 8u, i = 1 takes entries 7, 10, 13 and 16, which are 15, 24, 129 and 254. The special patterns
// follow in order and a later one replaces an earlier one: i = 55 is a multiple of 5 and of 11 and
// ends as all zeros, and i = 0 ends as {2, 0, 1, 5} for integers but all ones for floats.
template <class T>
std::vector<T> constantsFor(int ch, size_t i) {
  const std::vector<T> e = edges<T>();
  std::vector<T> v(4);
  for (int k = 0; k < 4; ++k) v[k] = e[(i * 7 + k * 3) % e.size()];
  if (i % 5 == 0) v = {v[0], v[0], v[0], v[0]};  // equal constants
  // All zeros and all ones are the constants for which an integer result may need no arithmetic: x
  // + 0 and x * 1 are copies at scale 0, and x * 0 is a fill.
  if (i % 11 == 0) v = {T(0), T(0), T(0), T(0)};
  if (i % 13 == 0) v = {T(1), T(1), T(1), T(1)};
  if constexpr (std::is_floating_point_v<T>) {
    (void)ch;
  } else if (i % 17 == 0) {
    // Mixes a zero, a one and larger constants in one pixel, so a shortcut that suits one channel
    // must not be applied to its neighbours.
    v = {T(2), T(0), T(1), T(5)};
  }
  return v;
}

// 18 factors taken in turn by shape index, with 0 at two places (i % 18 equal to 0 and 7).
// Neighbouring shapes thus get factors of different kinds; edgeRows covers the full table on a
// single row.
const int kSweepScales[] = {0, 1, 3, -2, -9, 8, 17, 0, -16, 31, 2, -7, 16, 30, -1, 18, 33, 32};

// Every region shape, the scale factor and constants cycling; the _L twin on every third shape.
template <class T>
void sweep(const Case<T>& c) {
  const size_t esize = sizeof(T) * c.ch;
  // The argument is true for the two forms that write to a destination separate from their first
  // source.
  const std::vector<Shape> shapes = regionShapes(c.form == Form::Two || c.form == Form::Const);
  for (size_t i = 0; i < shapes.size(); ++i) {
    const Shape& s = shapes[i];
    // refElem ignores the scale for floating point, so 0 is merely what a failure message will
    // show.
    const int sf = std::is_floating_point_v<T> ? 0 : kSweepScales[i % std::size(kSweepScales)];
    const std::vector<T> v = constantsFor<T>(c.ch, i);
    const size_t rb = esize * s.width;
    SourceImage a(rb, s.height, s.src, s.srcPlace, 11 + i);
    // The second source gets its own alignment. With destination offset o it is (3 * o + 1) % 64;
    // the two could agree only if 2 * o + 1 were a multiple of 64, which an odd number is not, so
    // b and d are placed differently for every shape.
    SourceImage b(rb, s.height, s.src, atOffset((s.dstOffset * 3 + 1) % 64), 23 + i);
    // The second pass, on shapes 0, 3, 6 and so on, calls the _L twin. It can reuse a and b
    // because the first pass has checked that they were not changed.
    for (int wide = 0; wide < (i % 3 == 0 ? 2 : 1); ++wide) {
      // The destination is rebuilt on each pass, since the previous call has overwritten it and
      // its want rows already hold results.
      DestImage d(rb, s.height, s.dst, s.dstOffset, 37 + i);
      expect(c, &a, &b, d, s.width, s.height, sf, v.data());
      const Call<T>& fn = wide ? c.wide : c.plain;
      // All arguments are passed for every form, including those its wrapper ignores. A failed
      // ASSERT leaves only this function, so the remaining shapes of the case are skipped while
      // the caller's loop goes on to the next case.
      ASSERT_EQ(fn(reinterpret_cast<const T*>(a.origin()), a.step(), reinterpret_cast<const T*>(b.origin()),
                   b.step(), reinterpret_cast<T*>(d.origin()), d.step(), {s.width, s.height}, sf, v.data()),
                StatusOk)
          << c.name << " " << s;
      ASSERT_TRUE(check<T>(d, s.width, c.ch, s.height)) << c.name << (wide ? "_L " : " ") << s << " sf " << sf;
      // Both sources are compared even for forms that do not use them.
      ASSERT_TRUE(a.unchanged()) << c.name << " " << s;
      ASSERT_TRUE(b.unchanged()) << c.name << " " << s;
    }
  }
}

// One row holding every pair of edge values (first operand x, second y; the constant forms pair the row's
// elements with the constants), at every scale factor of the table.
template <class T>
void edgeRows(const Case<T>& c) {
  const std::vector<T> e = edges<T>();
  // Element k of xs and ys forms pair k of the full product. For 8u the 20 edge values make 400
  // pairs; C3 needs whole pixels, so two pairs of ones are added, giving 402 elements and a width
  // of 134.
  std::vector<T> xs, ys;
  for (T x : e)
    for (T y : e) xs.push_back(x), ys.push_back(y);
  while (xs.size() % c.ch) xs.push_back(T(1)), ys.push_back(T(1));
  const int w = static_cast<int>(xs.size() / c.ch);
  const size_t n = xs.size();
  std::vector<int> scales(std::begin(kScales), std::end(kScales));
  // The float wrappers drop the scale factor, so more scales would repeat the same calls.
  if (std::is_floating_point_v<T>) scales = {0};
  // The constant forms take their second operand from v, so they run once per edge value; the
  // image forms already have every pair in the row.
  const size_t nConst = c.form == Form::Const || c.form == Form::ConstI ? e.size() : 1;
  for (int sf : scales)
    for (size_t ci = 0; ci < nConst; ++ci) {
      std::vector<T> v(4);
      for (int k = 0; k < 4; ++k) v[k] = e[(ci + k * 5) % e.size()];
      // With one channel the constant is e[ci] itself, so all edge values come up as constants.
      // With more channels every fourth run uses equal constants and the others use values five
      // entries apart.
      if (c.ch == 1 || ci % 4 == 0) v = {e[ci], e[ci], e[ci], e[ci]};
      // b is a fresh copy because the in-place forms write into it; ys keeps the original operands
      // for the message below.
      std::vector<T> a = xs, b = ys, d(n), want(n);
      // The cast wraps for narrow types, for instance 9 * 29 = 261 becomes 5 in 8u, so old
      // contents vary along the row and a misplaced alpha shows.
      for (size_t k = 0; k < n; ++k) d[k] = static_cast<T>(k * 29);  // old destination (alpha)
      for (size_t k = 0; k < n; ++k) {
        // The in-place forms work on b, so the ConstI pixel comes from there while the other forms
        // take it from a. All of want is filled before the call, because afterwards b no longer
        // holds the operands.
        const T first = c.form == Form::ConstI ? b[k] : a[k];
        const T second = c.form == Form::Const || c.form == Form::ConstI ? v[k % c.ch] : b[k];
        const T old = c.form == Form::TwoI || c.form == Form::ConstI ? b[k] : d[k];
        // In AC4 every fourth pair falls on alpha and checks only that the old value stays: b's
        // for the in-place forms, d's for the others.
        want[k] = c.alpha && k % 4 == 3 ? old : refElem(c.op, first, second, sf);
      }
      T* out = c.form == Form::TwoI || c.form == Form::ConstI ? b.data() : d.data();
      const int step = static_cast<int>(n * sizeof(T));
      ASSERT_EQ(c.plain(a.data(), step, b.data(), step, out, step, {w, 1}, sf, v.data()), StatusOk);
      // sameValue stands in for ==, which would reject a NaN result that is expected. The unary
      // plus promotes 8-bit values to int, so that the message prints numbers instead of
      // characters.
      for (size_t k = 0; k < n; ++k)
        ASSERT_TRUE(sameValue(out[k], want[k]))
            << c.name << " sf " << sf << " x " << +(c.form == Form::ConstI ? ys[k] : xs[k]) << " y "
            << +(c.form == Form::Const || c.form == Form::ConstI ? v[k % c.ch] : ys[k]) << ": got " << +out[k]
            << ", want " << +want[k] << " (element " << k << ")";
    }
}

// Each type runs its 48 functions over all shapes; keeping the types in separate tests lets a
// failure point at one element type.
TEST(ImageArith, EveryShape8u) {
  for (const auto& c : cases8u()) sweep(c);
}
TEST(ImageArith, EveryShape16s) {
  for (const auto& c : cases16s()) sweep(c);
}
TEST(ImageArith, EveryShape16u) {
  for (const auto& c : cases16u()) sweep(c);
}
TEST(ImageArith, EveryShape32f) {
  for (const auto& c : cases32f()) sweep(c);
}
// Unlike the sweeps, this calls only the plain functions and only on one row, but with every pair
// of edge values at every factor of kScales.
TEST(ImageArith, EdgeValuesAtEveryScale) {
  for (const auto& c : cases8u()) edgeRows(c);
  for (const auto& c : cases16s()) edgeRows(c);
  for (const auto& c : cases16u()) edgeRows(c);
  for (const auto& c : cases32f()) edgeRows(c);
}

// The documented values of one element, two sources or a C1 constant.
TEST(ImageArith, DocumentedValues) {
  const Size2D one{1, 1};
  // The status is not looked at in these helpers; d = 77 does that work, since no expected value
  // below is 77 and a call that fails without writing is caught by its result.
  auto add8 = [&](int x, int y, int sf) { Wyq8u a = x, b = y, d = 77; wyqiAdd_8u_C1RSfs(&a, 1, &b, 1, &d, 1, one, sf); return int(d); };
  EXPECT_EQ(add8(200, 100, 0), 255); EXPECT_EQ(add8(1, 0, 1), 0); EXPECT_EQ(add8(1, 2, 1), 2);
  // 510 / 2 is exactly 255, and 510 / 2^9 is just under 1 and rounds up to it.
  EXPECT_EQ(add8(3, 0, 1), 2); EXPECT_EQ(add8(255, 255, 1), 255); EXPECT_EQ(add8(255, 255, 9), 1);
  // 255 / 2^9 and 510 / 2^10 are both just under one half, so they give 0: one step of the sum or
  // of the scale beyond the previous line's last non-zero case.
  EXPECT_EQ(add8(128, 127, 9), 0); EXPECT_EQ(add8(255, 255, 10), 0); EXPECT_EQ(add8(1, 0, -7), 128);
  EXPECT_EQ(add8(1, 1, -7), 255); EXPECT_EQ(add8(0, 0, -8), 0); EXPECT_EQ(add8(0, 1, -8), 255);
  auto add16 = [&](int x, int y, int sf) { Wyq16s a = x, b = y, d = 77; wyqiAdd_16s_C1RSfs(&a, 2, &b, 2, &d, 2, one, sf); return int(d); };
  // Ties with negative values also go to even: -0.5 gives 0 and -1.5 gives -2, where plain
  // truncation would give -1 and an arithmetic shift would turn -1 into -1.
  EXPECT_EQ(add16(-1, 0, 1), 0); EXPECT_EQ(add16(1, 0, 1), 0); EXPECT_EQ(add16(3, 0, 1), 2); EXPECT_EQ(add16(-3, 0, 1), -2);
  EXPECT_EQ(add16(-32768, -32768, 16), -1); EXPECT_EQ(add16(32767, 32767, 16), 1); EXPECT_EQ(add16(32767, 32767, 17), 0);
  EXPECT_EQ(add16(1, 0, -15), 32767); EXPECT_EQ(add16(-1, 0, -15), -32768); EXPECT_EQ(add16(5, -5, -16), 0);
  // The helper's arguments follow the call, so the result is second - first: (200, 100) is -100
  // and clips to 0, (100, 200) gives 100.
  auto sub8 = [&](int first, int second, int sf) { Wyq8u a = first, b = second, d = 77; wyqiSub_8u_C1RSfs(&a, 1, &b, 1, &d, 1, one, sf); return int(d); };
  EXPECT_EQ(sub8(200, 100, 0), 0); EXPECT_EQ(sub8(100, 200, 0), 100); EXPECT_EQ(sub8(0, 3, 1), 2); EXPECT_EQ(sub8(0, 5, 1), 2);
  EXPECT_EQ(sub8(0, 255, 8), 1); EXPECT_EQ(sub8(0, 127, 8), 0); EXPECT_EQ(sub8(0, 255, 9), 0); EXPECT_EQ(sub8(0, 1, -8), 255);
  auto sub16 = [&](int first, int second, int sf) { Wyq16s a = first, b = second, d = 77; wyqiSub_16s_C1RSfs(&a, 2, &b, 2, &d, 2, one, sf); return int(d); };
  // The difference 65535 does not fit 16 bits and must be halved before saturation. 32767.5 is a
  // tie that rounds to 32768 and then clips to 32767; -32767.5 rounds to -32768, which fits.
  EXPECT_EQ(sub16(200, 100, 0), -100); EXPECT_EQ(sub16(-32768, 32767, 1), 32767); EXPECT_EQ(sub16(32767, -32768, 1), -32768);
  EXPECT_EQ(sub16(0, 1, -16), 32767); EXPECT_EQ(sub16(1, 0, -16), -32768); EXPECT_EQ(sub16(7, 7, -16), 0);
  auto mul8 = [&](int x, int y, int sf) { Wyq8u a = x, b = y, d = 77; wyqiMul_8u_C1RSfs(&a, 1, &b, 1, &d, 1, one, sf); return int(d); };
  EXPECT_EQ(mul8(16, 16, 0), 255); EXPECT_EQ(mul8(3, 5, 0), 15); EXPECT_EQ(mul8(3, 1, 1), 2); EXPECT_EQ(mul8(5, 1, 1), 2);
  // 255 * 255 = 65025, and 65025 / 256 is just above 254. 128 / 256 and 384 / 256 are the ties 0.5
  // and 1.5, giving 0 and 2.
  EXPECT_EQ(mul8(255, 255, 8), 254); EXPECT_EQ(mul8(16, 8, 8), 0); EXPECT_EQ(mul8(16, 24, 8), 2); EXPECT_EQ(mul8(255, 255, 16), 1);
  EXPECT_EQ(mul8(181, 181, 16), 0); EXPECT_EQ(mul8(255, 255, 17), 0); EXPECT_EQ(mul8(1, 1, -7), 128); EXPECT_EQ(mul8(0, 200, -8), 0);
  auto mul16 = [&](int x, int y, int sf) { Wyq16s a = x, b = y, d = 77; wyqiMul_16s_C1RSfs(&a, 2, &b, 2, &d, 2, one, sf); return int(d); };
  // (-32768)^2 is 2^30: at sf 15 it scales to 32768 and clips, at sf 30 it is exactly 1, and at sf
  // 31 on the next line it is the tie 0.5 and gives 0.
  EXPECT_EQ(mul16(-1, -32768, 0), 32767); EXPECT_EQ(mul16(-32768, -32768, 15), 32767); EXPECT_EQ(mul16(-32768, -32768, 30), 1);
  EXPECT_EQ(mul16(-32768, -32768, 31), 0); EXPECT_EQ(mul16(2, 1, -14), 32767); EXPECT_EQ(mul16(-1, 1, -14), -16384);
  EXPECT_EQ(mul16(-1, 1, -15), -32768); EXPECT_EQ(mul16(0, 5, -15), 0); EXPECT_EQ(mul16(-32768, 32767, 30), -1);
  auto mulc8 = [&](int x, int c, int sf) { Wyq8u a = x, d = 77; wyqiMulC_8u_C1RSfs(&a, 1, c, &d, 1, one, sf); return int(d); };
  // 40000 / 256 is 156.25, 15 / 2 is the tie 7.5 and goes to 8, and 15 / 4 is 3.75.
  EXPECT_EQ(mulc8(200, 200, 8), 156); EXPECT_EQ(mulc8(3, 5, 1), 8); EXPECT_EQ(mulc8(3, 5, 2), 4); EXPECT_EQ(mulc8(128, 3, 8), 2);
  EXPECT_EQ(mulc8(128, 2, 9), 0); EXPECT_EQ(mulc8(200, 0, -100), 0); EXPECT_EQ(mulc8(200, 0, 40), 0);
  auto addc8 = [&](int x, int c, int sf) { Wyq8u a = x, d = 77; wyqiAddC_8u_C1RSfs(&a, 1, c, &d, 1, one, sf); return int(d); };
  // A zero constant is no reason for a zero result here: 1 + 0 times 2^8 still saturates.
  EXPECT_EQ(addc8(0, 1, -8), 255); EXPECT_EQ(addc8(0, 0, -8), 0); EXPECT_EQ(addc8(1, 0, -8), 255); EXPECT_EQ(addc8(3, 2, 1), 2);
  auto subc16 = [&](int x, int c, int sf) { Wyq16s a = x, d = 77; wyqiSubC_16s_C1RSfs(&a, 2, c, &d, 2, one, sf); return int(d); };
  EXPECT_EQ(subc16(100, -32768, 0), 32767); EXPECT_EQ(subc16(-32768, 1, 0), -32768); EXPECT_EQ(subc16(32767, -32768, 1), 32767);
  // Single precision: 0.0 is a constant like any other.
  Wyq32f m0 = -0.0f, r = 5;
  // -0.0 + 0.0 is +0.0 in the default rounding mode, so adding zero must not be replaced by a
  // copy, which would keep the sign.
  wyqiAddC_32f_C1R(&m0, 4, 0.0f, &r, 4, one);
  EXPECT_FALSE(std::signbit(r));
  Wyq32f m5 = -5.0f;
  // -5 * 0 is -0.0, so multiplying by zero must not become a fill with +0.0 either; == cannot tell
  // the two zeros apart, hence signbit.
  wyqiMulC_32f_C1R(&m5, 4, 0.0f, &r, 4, one);
  EXPECT_TRUE(r == 0 && std::signbit(r));
  Wyq32f inf = std::numeric_limits<Wyq32f>::infinity(), big = 3.0e38f;
  wyqiAdd_32f_C1R(&big, 4, &big, 4, &r, 4, one);
  EXPECT_EQ(r, inf);
  // Infinity times zero has no value and gives NaN.
  wyqiMul_32f_C1R(&inf, 4, &m0, 4, &r, 4, one);
  EXPECT_TRUE(std::isnan(r));
}

// Alpha of AC4 bit for bit in every form, zero fill included (-0.0 and NaN alphas); C4 fills clear it.
TEST(ImageArith, AlphaKeptAndFourthChannelCleared) {
  const Size2D roi{3, 1};
  Wyq8u s8[12], d8[12];
  // The source wraps, for example 7 * 40 + 1 = 281 becomes 25, while the old destination runs from
  // 200 down to 189, so alpha has a different value in each pixel.
  for (int i = 0; i < 12; ++i) s8[i] = static_cast<Wyq8u>(i * 40 + 1), d8[i] = static_cast<Wyq8u>(200 - i);
  const Wyq8u c8[4] = {1, 2, 3, 4};
  // The factors take both functions through saturation, plain scaling and zero fill. At 10 the
  // sums are all 0 but products are not; at 17 both are.
  for (int sf : {-9, 0, 1, 10, 17}) {
    Wyq8u d[12];
    std::memcpy(d, d8, 12);
    ASSERT_EQ(wyqiMulC_8u_AC4IRSfs(c8, d, 12, roi, sf), StatusOk);
    // This runs on the destination the line above has just updated, so the one alpha check that
    // follows covers both functions.
    ASSERT_EQ(wyqiAdd_8u_AC4RSfs(s8, 12, s8, 12, d, 12, roi, sf), StatusOk);
    for (int p = 0; p < 3; ++p) EXPECT_EQ(d[4 * p + 3], d8[4 * p + 3]) << sf;
    std::memcpy(d, d8, 12);
    // The largest possible sum, 510, divided by 2^10 is below one half, so all twelve elements
    // must be 0, the fourth of each pixel included.
    ASSERT_EQ(wyqiAddC_8u_C4IRSfs(c8, d, 12, roi, 10), StatusOk);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(d[i], 0);
    std::memcpy(d, d8, 12);
    ASSERT_EQ(wyqiSub_8u_C4RSfs(s8, 12, s8, 12, d, 12, roi, 9), StatusOk);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(d[i], 0);
  }
  Wyq16s d16[12];
  for (int i = 0; i < 12; ++i) d16[i] = static_cast<Wyq16s>(-1000 * i);
  const Wyq16s c16[3] = {5, -5, 0};
  ASSERT_EQ(wyqiSubC_16s_AC4IRSfs(c16, d16, 24, roi, 17), StatusOk);
  for (int p = 0; p < 3; ++p) EXPECT_EQ(d16[4 * p + 3], -1000 * (4 * p + 3));
  Wyq32f f[12];
  // These patterns are copied in and out with memcpy and compared as integers. As floats, -0.0
  // would equal +0.0, a NaN would not equal itself, and a signalling NaN could be altered by a
  // mere load.
  const uint32_t alphas[3] = {0x80000000u, 0x7FC01234u, 0xFF800001u};
  for (int p = 0; p < 3; ++p) {
    for (int k = 0; k < 3; ++k) f[4 * p + k] = 1.5f;
    std::memcpy(&f[4 * p + 3], &alphas[p], 4);
  }
  const Wyq32f cf[3] = {2, 3, 4};
  ASSERT_EQ(wyqiMulC_32f_AC4IR(cf, f, 48, roi), StatusOk);
  // The image is its own source and destination: 1.5 * 2 = 3 in channel 0, then 3 - 3 = 0, while
  // alpha must pass through untouched, although arithmetic on it would give other bits.
  ASSERT_EQ(wyqiSub_32f_AC4IR(f, 48, f, 48, roi), StatusOk);
  for (int p = 0; p < 3; ++p) {
    uint32_t got;
    std::memcpy(&got, &f[4 * p + 3], 4);
    EXPECT_EQ(got, alphas[p]);
    EXPECT_EQ(f[4 * p], 0.0f);
  }
}

// Each check in order: the reduced two-image C3 and C4 forms test the width before the pointers, the
// others test pointers first; height or width below 1 then gives ErrSize; nothing is written.
TEST(ImageArith, CheckOrder) {
  Wyq8u a[16] = {}, d[16];
  // As no row asks for a valid call, all 16 bytes must still be 0x5A at the end.
  std::memset(d, 0x5A, sizeof d);
  const Wyq8u c[4] = {1, 2, 3, 4};
  struct Row {
    const char* what;
    StatusCode got, want;
  };
  // Rows with both a null pointer and a bad size fix the order. C3 with width 0 and nulls gives
  // ErrSize, but with height 0 and a null it gives ErrNullPointer, so only the width comes ahead
  // of the pointers. The constant C3 form with the same faults gives ErrNullPointer. The row with
  // sf 100 shows that a zero fill does not bypass the size check.
  const Row rows[] = {
      {"C3 width 0, null", wyqiAdd_8u_C3RSfs(nullptr, 4, a, 4, d, 4, {0, 1}, 0), ErrSize},
      {"C4 width 0, null", wyqiMul_8u_C4IRSfs(nullptr, 4, d, 4, {0, 1}, 0), ErrSize},
      {"C1 width 0, null", wyqiAdd_8u_C1RSfs(nullptr, 4, a, 4, d, 4, {0, 1}, 0), ErrNullPointer},
      {"AC4 width 0, null", wyqiSub_8u_AC4RSfs(a, 4, nullptr, 4, d, 4, {0, 1}, 0), ErrNullPointer},
      {"C3 height 0, null", wyqiAdd_8u_C3RSfs(a, 4, nullptr, 4, d, 4, {1, 0}, 0), ErrNullPointer},
      {"C3 const, width 0, null", wyqiAddC_8u_C3RSfs(a, 4, nullptr, d, 4, {0, 1}, 0), ErrNullPointer},
      {"C4 const in place, null", wyqiSubC_8u_C4IRSfs(c, nullptr, 4, {0, 0}, 0), ErrNullPointer},
      {"C1 const, null dst", wyqiMulC_8u_C1RSfs(a, 4, 3, nullptr, 4, {1, 1}, 0), ErrNullPointer},
      {"Mul C1 in place, null src", wyqiMul_8u_C1IRSfs(nullptr, 4, d, 4, {1, 1}, 0), ErrNullPointer},
      {"height 0", wyqiAdd_8u_C1RSfs(a, 4, a, 4, d, 4, {1, 0}, 0), ErrSize},
      {"width -1", wyqiSub_16s_C4RSfs(reinterpret_cast<Wyq16s*>(a), 4, reinterpret_cast<Wyq16s*>(a), 4,
                                      reinterpret_cast<Wyq16s*>(d), 4, {-1, 1}, 0), ErrSize},
      {"const height -1, zero fill sf", wyqiAddC_8u_AC4RSfs(a, 4, c, d, 4, {1, -1}, 100), ErrSize},
      {"32f C3 width 0, null", wyqiMul_32f_C3R(nullptr, 4, nullptr, 4, nullptr, 4, {0, 1}), ErrSize},
      {"32f C3 const width 0, null", wyqiMulC_32f_C3R(nullptr, 4, nullptr, nullptr, 4, {0, 1}), ErrNullPointer},
      {"_L C3 width 0, null", wyqiAdd_32f_C3R_L(nullptr, 4, nullptr, 4, nullptr, 4, {0, 1}), ErrSize},
      {"_L const, height 0", wyqiSubC_16s_C1IRSfs_L(3, reinterpret_cast<Wyq16s*>(d), 4, {1, 0}, 0), ErrSize},
  };
  for (const Row& r : rows) EXPECT_EQ(r.got, r.want) << r.what;
  for (Wyq8u x : d) EXPECT_EQ(x, 0x5A);
}

// x86-64 _L forms with a step no 32-bit argument holds (one row, so the step is never applied): the
// zero fills, fills and copies go to the 32-bit set and copy functions row by row, with the same results.
TEST(ImageArith, PlatformWidthStepsBeyond32Bits) {
  if (sizeof(intptr_t) < 8) GTEST_SKIP() << "x86-64 only";
  // The shift is done in 64 bits; 2^40 cut to 32 bits would be 0. Applying such a step even once
  // would leave the buffers, so the regions below must stay one row high.
  const intptr_t huge = static_cast<intptr_t>(INT64_C(1) << 40);
  std::vector<Wyq8u> a(3 * 70), d(3 * 70, 9), want(3 * 70);
  for (size_t i = 0; i < a.size(); ++i) a[i] = static_cast<Wyq8u>(i * 7);
  const Size2D_L roi{70, 1};
  // At sf 10 no sum of two bytes reaches one half, so 70 pixels of three channels, all 210
  // elements, become 0 in place of the initial 9.
  ASSERT_EQ(wyqiAdd_8u_C3RSfs_L(a.data(), huge, a.data(), huge, d.data(), huge, roi, 10), StatusOk);
  for (Wyq8u x : d) ASSERT_EQ(x, 0);
  // Adding 0 at scale 0 leaves the pixels as they are, so the 70 elements must equal the source; d
  // was just cleared, so the values can only come from this call.
  ASSERT_EQ(wyqiAddC_8u_C1RSfs_L(a.data(), huge, 0, d.data(), huge, roi, 0), StatusOk);
  for (size_t i = 0; i < 70; ++i) ASSERT_EQ(d[i], a[i]);
  // The smallest sum is 4, and 4 * 2^8 = 1024 is above 255, so all 70 elements saturate whatever
  // the copy left there.
  ASSERT_EQ(wyqiAddC_8u_C1IRSfs_L(4, d.data(), huge, roi, -8), StatusOk);
  for (size_t i = 0; i < 70; ++i) ASSERT_EQ(d[i], 255);
  std::vector<Wyq16s> s16(4 * 70, 5), d16(4 * 70, -3);
  const Wyq16s c16[3] = {1, 2, 3};
  // The largest product, 2^30, is a tie at sf 31 and rounds to 0, so the colours are cleared and
  // alpha stays at -3. The next call starts from these values.
  ASSERT_EQ(wyqiMulC_16s_AC4IRSfs_L(c16, d16.data(), huge, roi, 31), StatusOk);
  for (size_t i = 0; i < d16.size(); ++i) ASSERT_EQ(d16[i], i % 4 == 3 ? -3 : 0);
  // The destination doubles as the second source, so each element becomes d16 - 5: 0 gives -5 and
  // the alpha of -3 gives -8, since C4 treats the fourth channel like the others.
  ASSERT_EQ(wyqiSub_16s_C4RSfs_L(s16.data(), huge, d16.data(), huge, d16.data(), huge, roi, 0), StatusOk);
  for (size_t i = 0; i < d16.size(); ++i) ASSERT_EQ(d16[i], i % 4 == 3 ? -8 : -5);
}

// The builds agree bit for bit on a few forms of each kernel kind.
TEST(ImageArith, BuildsAgree) {
  const int w = 67, h = 3;
  // Buffers hold four channels per pixel; the C3 calls below use the same data with shorter rows.
  // Steps are in bytes, so they grow with the element size: w * 4 for 8u and w * 16 for 32f with
  // four channels.
  std::vector<Wyq8u> a8(w * 4 * h), b8(w * 4 * h);
  std::vector<Wyq16s> a16(w * 4 * h), b16(w * 4 * h);
  std::vector<Wyq32f> a32(w * 4 * h), b32(w * 4 * h);
  fillRandom(a8.data(), a8.size(), 1, 0.2);
  fillRandom(b8.data(), b8.size(), 2, 0.2);
  fillRandom(a16.data(), a16.size(), 3, 0.2);
  fillRandom(b16.data(), b16.size(), 4, 0.2);
  fillRandom(a32.data(), a32.size(), 5, 0.2);
  fillRandom(b32.data(), b32.size(), 6, 0.2);
  // Each set has a zero, a large value and ordinary ones, so the channels of a row behave
  // differently.
  const Wyq8u c8[4] = {3, 0, 200, 9};
  const Wyq16s c16[4] = {-3, 0, 32767, 9};
  const Wyq32f c32[4] = {-3.5f, 0.0f, 1e30f, 9.25f};
  const size_t n = static_cast<size_t>(w) * 4 * h;
  // One factor that enlarges, one neutral, the smallest reduction with its ties, and a deeper one.
  for (int sf : {-3, 0, 1, 5}) {
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqiMul_8u_AC4RSfs", n, [&](decltype(&wyqiMul_8u_AC4RSfs) f, Wyq8u* d) {
      return f(a8.data(), w * 4, b8.data(), w * 4, d, w * 4, {w, h}, sf);
    }));
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqiSubC_8u_C3RSfs", n, [&](decltype(&wyqiSubC_8u_C3RSfs) f, Wyq8u* d) {
      return f(a8.data(), w * 3, c8, d, w * 3, {w, h}, sf);
    }));
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqiMulC_16s_C4RSfs", n, [&](decltype(&wyqiMulC_16s_C4RSfs) f, Wyq16s* d) {
      return f(a16.data(), w * 8, c16, d, w * 8, {w, h}, sf);
    }));
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqiAdd_16s_C3RSfs", n, [&](decltype(&wyqiAdd_16s_C3RSfs) f, Wyq16s* d) {
      return f(a16.data(), w * 6, b16.data(), w * 6, d, w * 6, {w, h}, sf);
    }));
  }
  // The single precision functions take no scale factor, so they run once, outside the loop.
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiAddC_32f_C3R", n, [&](decltype(&wyqiAddC_32f_C3R) f, Wyq32f* d) {
    return f(a32.data(), w * 12, c32, d, w * 12, {w, h});
  }));
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiMul_32f_C4R", n, [&](decltype(&wyqiMul_32f_C4R) f, Wyq32f* d) {
    return f(a32.data(), w * 16, b32.data(), w * 16, d, w * 16, {w, h});
  }));
}

}  // namespace
