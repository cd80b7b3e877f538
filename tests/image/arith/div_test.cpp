// Division of images and by per-channel constants (8u, 16u, 16s with a scale factor, 32f) and division
// with a rounding mode, every layout and form, against a reference written from the definition: the exact
// quotient n * 2^-sf / d in 64-bit integers, rounded by the mode with a remainder test and saturated; a
// zero divisor gives the type's maximum for a positive dividend, its minimum for a negative one, 0 for
// 0 / 0; 32f one IEEE division, the division by a constant one multiplication by the correctly rounded
// reciprocal. Every region shape, rows of edge values at every scale-factor edge, the check order, the
// status, AC4 staging widths, the caller's rounding control, the _L twins and the agreement of builds.
#include <gtest/gtest.h>
#include <xmmintrin.h>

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
#include "region_check.h"

using namespace wyq::test;
using namespace wyq::test::images;
using namespace wyq::test::arith;

namespace {

// Runs one table of library calls through two drivers and compares them with a reference computed
// here. Kind fixes the operand roles: for Div and Round image a holds divisors and b, or the
// destination in place, holds dividends; for DivC image a, or the destination in place, holds
// dividends and v the divisors. The casesXX tables feed sweep, which varies region shapes, and
// edgeRows, which varies values; both take expected elements from refElem. The later tests call
// the library directly for fixed values, error order, MXCSR handling and agreement between builds.
enum class Kind { Div, DivC, Round };

// One call shape for every form: a = divisors (two-image forms) or dividends (constant forms), b = the
// second source, d = destination or source-destination, v = the constants.
template <class T>
using Call = std::function<StatusCode(const T*, int, const T*, int, T*, int, Size2D, int, const T*, int)>;

// One library function in one form. ch counts alpha too, so AC4 has ch 4 with alpha set.
// stepsChecked says that a zero or negative step is refused, so sweep must not feed one; where it
// is false sweep tries them. An in-place form reads its dividends from d.
template <class T>
struct Case {
  std::string name;
  Kind kind;
  int ch;
  bool alpha, inPlace, stepsChecked;
  Call<T> plain, wide;  // wide: the _L twin, if any
};

// Pasting the suffix picks the trailing argument: Sfs becomes ", sf", while an empty suffix
// becomes nothing. That lets the same macros build the 32f calls, which take no scale factor. The
// comma lives here, so the call sites must not write one before WYQ_D_SFA_.
#define WYQ_D_SFA_Sfs , sf
#define WYQ_D_SFA_
// Expands to two initialisers, the R form and the IR form, each with its plain and _L lambda. The
// lambdas share the signature of Call, so parameters a form has no use for stay unnamed. In place
// the call gets the divisors a and then d, which supplies the dividends and receives the
// quotients; b is ignored.
#define WYQ_D_TWO(F, t, L, SC, CH, A, STEPS)                                                                      \
  Case<Wyq##t>{"wyqi" #F "_" #t "_" #L "R" #SC, Kind::F, CH, A, false, STEPS,                                     \
               [](const Wyq##t* a, int as, const Wyq##t* b, int bs, Wyq##t* d, int ds, Size2D r, int sf,         \
                  const Wyq##t*, int) { return wyqi##F##_##t##_##L##R##SC(a, as, b, bs, d, ds, r WYQ_D_SFA_##SC); }, \
               [](const Wyq##t* a, int as, const Wyq##t* b, int bs, Wyq##t* d, int ds, Size2D r, int sf,         \
                  const Wyq##t*, int) {                                                                           \
                 return wyqi##F##_##t##_##L##R##SC##_L(a, as, b, bs, d, ds, Size2D_L{r.width, r.height}           \
                                                       WYQ_D_SFA_##SC);                                           \
               }},                                                                                                \
  Case<Wyq##t>{"wyqi" #F "_" #t "_" #L "IR" #SC, Kind::F, CH, A, true, STEPS,                                     \
               [](const Wyq##t* a, int as, const Wyq##t*, int, Wyq##t* d, int ds, Size2D r, int sf, const Wyq##t*, \
                  int) { return wyqi##F##_##t##_##L##IR##SC(a, as, d, ds, r WYQ_D_SFA_##SC); },                   \
               [](const Wyq##t* a, int as, const Wyq##t*, int, Wyq##t* d, int ds, Size2D r, int sf, const Wyq##t*, \
                  int) {                                                                                          \
                 return wyqi##F##_##t##_##L##IR##SC##_L(a, as, d, ds, Size2D_L{r.width, r.height} WYQ_D_SFA_##SC); \
               }}
// V is pasted into the lambda body, where it refers to the lambda's own parameter v: v[0] passes a
// single value for C1, v passes the pointer for the other layouts. In place both a and b are
// ignored and d carries the dividends.
#define WYQ_D_CONST(t, L, SC, CH, A, STEPS, V)                                                                    \
  Case<Wyq##t>{"wyqiDivC_" #t "_" #L "R" #SC, Kind::DivC, CH, A, false, STEPS,                                    \
               [](const Wyq##t* a, int as, const Wyq##t*, int, Wyq##t* d, int ds, Size2D r, int sf,              \
                  const Wyq##t* v, int) { return wyqiDivC_##t##_##L##R##SC(a, as, V, d, ds, r WYQ_D_SFA_##SC); }, \
               [](const Wyq##t* a, int as, const Wyq##t*, int, Wyq##t* d, int ds, Size2D r, int sf,              \
                  const Wyq##t* v, int) {                                                                         \
                 return wyqiDivC_##t##_##L##R##SC##_L(a, as, V, d, ds, Size2D_L{r.width, r.height} WYQ_D_SFA_##SC); \
               }},                                                                                                \
  Case<Wyq##t>{"wyqiDivC_" #t "_" #L "IR" #SC, Kind::DivC, CH, A, true, STEPS,                                    \
               [](const Wyq##t*, int, const Wyq##t*, int, Wyq##t* d, int ds, Size2D r, int sf, const Wyq##t* v,   \
                  int) { return wyqiDivC_##t##_##L##IR##SC(V, d, ds, r WYQ_D_SFA_##SC); },                        \
               [](const Wyq##t*, int, const Wyq##t*, int, Wyq##t* d, int ds, Size2D r, int sf, const Wyq##t* v,   \
                  int) { return wyqiDivC_##t##_##L##IR##SC##_L(V, d, ds, Size2D_L{r.width, r.height} WYQ_D_SFA_##SC); }}
// The mode goes before the scale factor in these calls, m then sf. Both are int, so a swap would
// still compile and show up only as wrong results. The suffix is fixed to Sfs, and wide is an
// empty std::function, which sweep tests before it plans a second pass.
#define WYQ_D_ROUND(t, L, CH, A)                                                                                  \
  Case<Wyq##t>{"wyqiDiv_Round_" #t "_" #L "RSfs", Kind::Round, CH, A, false, true,                                \
               [](const Wyq##t* a, int as, const Wyq##t* b, int bs, Wyq##t* d, int ds, Size2D r, int sf,         \
                  const Wyq##t*, int m) { return wyqiDiv_Round_##t##_##L##RSfs(a, as, b, bs, d, ds, r, m, sf); }, \
               nullptr},                                                                                          \
  Case<Wyq##t>{"wyqiDiv_Round_" #t "_" #L "IRSfs", Kind::Round, CH, A, true, true,                                \
               [](const Wyq##t* a, int as, const Wyq##t*, int, Wyq##t* d, int ds, Size2D r, int sf, const Wyq##t*, \
                  int m) { return wyqiDiv_Round_##t##_##L##IRSfs(a, as, d, ds, r, m, sf); },                      \
               nullptr}
// Gives 16 cases per type: four layouts, each divided by an image and by constants, each with a
// separate destination and in place. The entries are joined by commas because the result lands
// inside a braced initialiser list.
#define WYQ_D_LAYOUTS(t, SC, STEPS)                                                                              \
  WYQ_D_TWO(Div, t, C1, SC, 1, false, STEPS), WYQ_D_TWO(Div, t, C3, SC, 3, false, STEPS),                        \
      WYQ_D_TWO(Div, t, C4, SC, 4, false, STEPS), WYQ_D_TWO(Div, t, AC4, SC, 4, true, STEPS),                    \
      WYQ_D_CONST(t, C1, SC, 1, false, STEPS, v[0]), WYQ_D_CONST(t, C3, SC, 3, false, STEPS, v),                 \
      WYQ_D_CONST(t, C4, SC, 4, false, STEPS, v), WYQ_D_CONST(t, AC4, SC, 4, true, STEPS, v)
// Adds 8 cases, four layouts with and without a separate destination, so the integer tables hold
// 24 cases and the 32f table 16.
#define WYQ_D_ROUNDS(t) \
  WYQ_D_ROUND(t, C1, 1, false), WYQ_D_ROUND(t, C3, 3, false), WYQ_D_ROUND(t, C4, 4, false), WYQ_D_ROUND(t, AC4, 4, true)

std::vector<Case<Wyq8u>> cases8u() { return {WYQ_D_LAYOUTS(8u, Sfs, true), WYQ_D_ROUNDS(8u)}; }
std::vector<Case<Wyq16s>> cases16s() { return {WYQ_D_LAYOUTS(16s, Sfs, true), WYQ_D_ROUNDS(16s)}; }
// STEPS is false for the 16u Div and DivC forms, so sweep also runs them with zero and negative
// steps. The Round forms of 16u set stepsChecked themselves, inside WYQ_D_ROUND.
std::vector<Case<Wyq16u>> cases16u() { return {WYQ_D_LAYOUTS(16u, Sfs, false), WYQ_D_ROUNDS(16u)}; }
// The empty second argument is the suffix: the names end in R or IR and the calls drop sf.
std::vector<Case<Wyq32f>> cases32f() { return {WYQ_D_LAYOUTS(32f, , true)}; }

// A NaN with the top fraction bit clear, which x86 arithmetic would turn into a quiet NaN with
// other bits. It is therefore moved with memcpy and compared as bits, not computed.
constexpr uint32_t kZeroOverZero = 0x7FBFFFFF;

// Needed where == cannot decide: a NaN differs from itself, and -0.0f equals 0.0f.
uint32_t bitsOf(float x) {
  uint32_t b;
  std::memcpy(&b, &x, 4);
  return b;
}

// The reference quotient of dividend n by divisor d: mode 0 toward zero, 1 to nearest with ties to even,
// 2 to nearest with ties away from zero. |n|, |d| < 2^16, so n 2^47 and d 2^47 fit 64 bits; beyond 47 every
// non-zero quotient saturates (2^47 / 2^16 exceeds every range) or lies below 2^-31.
template <class T>
T quotient(int64_t n, int64_t d, int sf, int mode) {
  using L = std::numeric_limits<T>;
  // Tested ahead of the scale factor, so a zero divisor gives the same value at any sf: 5 / 0 in
  // 8u is 255 at sf 0 and at sf 9.
  if (d == 0) return n > 0 ? L::max() : n < 0 ? L::min() : T(0);
  // Must come before the range tests on sf, since the branch for sf below -47 would otherwise
  // saturate a zero dividend. 0 / 5 at sf -100 is 0.
  if (n == 0) return T(0);
  const bool neg = (n < 0) != (d < 0);
  // The largest magnitude the sign allows. For a negative 16s quotient that is 32768, one more
  // than for a positive one; it is formed in 64 bits because 32768 does not fit the type. Unsigned
  // types never take the negative side, as both operands are at least 0.
  const uint64_t limit = neg ? static_cast<uint64_t>(-static_cast<int64_t>(L::min())) : static_cast<uint64_t>(L::max());
  uint64_t N = static_cast<uint64_t>(n < 0 ? -n : n), D = static_cast<uint64_t>(d < 0 ? -d : d), q;
  // The smallest non-zero quotient, 1 / 65535, times 2^48 is already above 2^32, beyond all three
  // integer types. The shift below would also leave 64 bits here.
  if (sf < -47) {
    q = limit;
  } else if (sf > 47) {
    // At most 65535 / 2^48, far below one half, so no mode rounds it up.
    q = 0;
  } else {
    // The power of two goes onto one operand, so nothing is lost before the division. 7 / 1 at sf
    // 1 becomes 7 / 2; 3 / 2 at sf -1 becomes 6 / 2.
    if (sf < 0) N <<= -sf;
    else D <<= sf;
    q = N / D;
    // Compares the fraction with one half without leaving integers. The remainder is below D and D
    // is below 2^63, so doubling it cannot overflow.
    const uint64_t r2 = 2 * (N % D);
    // 91 / 14 gives q 6 and remainder 7, so r2 equals D, a tie: mode 1 keeps the even 6, mode 2
    // goes to 7. 7 / 2 has the odd q 3, so both give 4. Working on magnitudes makes negative
    // quotients mirror positive ones: -5 / 2 gives -2 in mode 1 and -3 in mode 2.
    if ((mode == 1 && (r2 > D || (r2 == D && (q & 1)))) || (mode == 2 && r2 >= D)) ++q;
  }
  // Clamped after rounding, since rounding up may itself pass the limit. -32768 / -1 in 16s has q
  // 32768 and becomes 32767.
  if (q > limit) q = limit;
  return neg ? static_cast<T>(-static_cast<int64_t>(q)) : static_cast<T>(static_cast<int64_t>(q));
}

float quotient32f(float n, float d) {
  // d == 0 holds for -0.0f as well, so the sign of the zero does not matter here. An infinite or
  // finite non-zero dividend falls through to the real division and gets a signed infinity.
  if (d == 0 && (n == 0 || std::isnan(n))) {
    float p;
    std::memcpy(&p, &kZeroOverZero, 4);
    return p;
  }
  // volatile makes the division happen at run time on exactly these two floats, so the compiler
  // can neither fold it nor rewrite it as a multiplication.
  volatile float a = n, b = d;
  return a / b;
}

// The stored value of dividend n over divisor d (Div, Round) or constant c (DivC).
template <class T>
T refElem(Kind kind, T n, T d, int sf, int mode) {
  if constexpr (std::is_floating_point_v<T>) {
    // Two roundings, one for the reciprocal and one for the product, so the result may differ from
    // n / d. With 49 and 7 it is the float just above 7, where a single division gives exactly 7.
    if (kind == Kind::DivC) {
      volatile float one = 1.0f, c = d;
      volatile float r = one / c;
      return n * r;
    }
    return quotient32f(n, d);
  } else {
    // Forms other than Round use mode 1 whatever mode is passed, so the drivers can cycle the mode
    // over the whole table without affecting them.
    return quotient<T>(n, d, sf, kind == Kind::Round ? mode : 1);
  }
}

// Edge values: extremes, ties and near-ties (91 / 14 and 7 / 2 are halves, 32768 / 65535 lies just above
// one), small divisors, zero.
template <class T>
std::vector<T> edges() {
  if constexpr (std::is_floating_point_v<T>) {
    const T inf = std::numeric_limits<T>::infinity();
    // Both zeros are present because they divide differently by sign. The reciprocal of 0x1p127f
    // is subnormal, and those of 1e-45f and -1e-40f overflow to infinity, so division and
    // multiplication by a reciprocal part ways on these values.
    return {0.0f, -0.0f, 1.0f, -1.0f, 7.0f, 49.0f, 3.0f, 5.0f, 2.0f, 0x1p126f, 0x1p127f, -0x1p127f, 3.0e38f,
            1e-45f, -1e-40f, 1.17549435e-38f, inf, -inf, std::numeric_limits<T>::quiet_NaN()};
  } else {
    std::vector<T> v;
    const int64_t lo = std::numeric_limits<T>::min(), hi = std::numeric_limits<T>::max();
    // One list serves all integer types; values outside T are dropped in the loop. 8u keeps the 17
    // values up to 255.
    for (int64_t x : {0, 1, 2, 3, 5, 6, 7, 10, 14, 91, 127, 128, 175, 183, 203, 244, 255, 256, 32767, 32768, 32769,
                      65534, 65535})
    {
      if (x <= hi) v.push_back(static_cast<T>(x));
      // Compared as int64_t before the cast, so -32768 enters for 16s although 32768 does not. For
      // unsigned types lo is 0 and no negative passes.
      if (x != 0 && -x >= lo) v.push_back(static_cast<T>(-x));
    }
    if (lo < 0) v.push_back(static_cast<T>(lo));
    return v;
  }
}
template <class T>
std::vector<T> nonZeroEdges() {
  // For lists of constants: a zero constant is an error, not a value to divide by. The comparison
  // removes 0.0f and -0.0f but keeps NaN, which equals nothing.
  std::vector<T> v;
  for (T x : edges<T>())
    if (!(x == T(0))) v.push_back(x);
  return v;
}

// Scale factors at the span edges of every type (8u -16, -15, 8, 9; 16s -31, -30, 15, 16; 16u -32, -31,
// 16, 17) and beyond.
const int kScales[] = {-100, -32, -31, -30, -16, -15, -1, 0, 1, 2, 8, 9, 15, 16, 17, 100};

// Expected rows of one call over logical rows in order; returns whether a colour divisor was 0.
template <class T>
bool expect(const Case<T>& c, SourceImage& a, SourceImage& b, DestImage& d, int w, int h, int sf, const T* v,
            int mode) {
  const size_t n = static_cast<size_t>(w) * c.ch;
  bool zero = false;
  for (int y = 0; y < h; ++y) {
    // The row is read as the old destination before it is replaced: the in-place dividends and the
    // alpha values come from it. expect must therefore run once per DestImage, because a second
    // run would divide the quotients again.
    uint8_t* want = d.want(y);
    std::vector<T> out(n);
    for (size_t k = 0; k < n; ++k) {
      // Alpha keeps its old value and is skipped before the divisor is examined, so a zero divisor
      // in alpha does not ask for the warning.
      if (c.alpha && k % 4 == 3) {
        out[k] = elemAt<T>(want, k);
        continue;
      }
      T num, den;
      if (c.kind == Kind::DivC) {
        num = c.inPlace ? elemAt<T>(want, k) : elemAt<T>(a.row(y), k);
        // The constants repeat per pixel: element k uses the one of its channel.
        den = v[k % c.ch];
      } else {
        den = elemAt<T>(a.row(y), k);
        num = c.inPlace ? elemAt<T>(want, k) : elemAt<T>(b.row(y), k);
        // Only image divisors count towards the warning status. A NaN divisor compares unequal to
        // zero and does not count.
        zero = zero || den == T(0);
      }
      out[k] = refElem(c.kind, num, den, sf, mode);
    }
    for (size_t k = 0; k < n; ++k) setAt(want, k, out[k]);
  }
  return zero;
}

// Picks four constants from the non-zero edges, so that neighbouring channels and neighbouring
// shapes get different ones. In 8u, i = 1 takes indices 5, 8, 11 and 14, that is 7, 91, 175 and
// 244. The result always has four entries; layouts with fewer channels use the front ones.
template <class T>
std::vector<T> constantsFor(size_t i) {
  const std::vector<T> e = nonZeroEdges<T>();
  std::vector<T> v(4);
  for (int k = 0; k < 4; ++k) v[k] = e[(i * 5 + k * 3) % e.size()];
  if (i % 4 == 0) v = {v[0], v[0], v[0], v[0]};  // equal constants take the C1 path of 16u
  return v;
}

// The length, 17, shares no factor with the three modes or with the period of four for equal
// constants. With a length of 18 each scale factor would meet only one mode.
const int kSweepScales[] = {0, 1, -1, 3, -5, 8, 9, 15, 16, 17, -15, -16, -30, -31, -32, 40, -40};

// Every region shape (steps of 1 or more where the form checks them), the scale factor, constants and
// rounding mode cycling; the _L twin on every third shape.
template <class T>
void sweep(const Case<T>& c, const std::vector<Shape>& shapes) {
  const size_t esize = sizeof(T) * c.ch;
  for (size_t i = 0; i < shapes.size(); ++i) {
    const Shape& s = shapes[i];
    // A form that checks its steps would return an error for these shapes, not write quotients;
    // that error is covered in CheckOrder.
    if (c.stepsChecked && (s.src == Steps::Zero || s.src == Steps::Negative || s.dst == Steps::Zero ||
                           s.dst == Steps::Negative))
      continue;
    // With step 0 all rows share the same memory, so in place each row would divide the result of
    // the row before it.
    if (c.inPlace && s.dst == Steps::Zero) continue;
    // 32f has no scale factor, so it is fixed at 0 and the failure messages stay true.
    const int sf = std::is_floating_point_v<T> ? 0 : kSweepScales[i % std::size(kSweepScales)];
    const int mode = static_cast<int>(i % 3);
    const std::vector<T> v = constantsFor<T>(i);
    const size_t rb = esize * s.width;
    SourceImage a(rb, s.height, s.src, s.srcPlace, 11 + i);
    // b shares the steps of a but has its own offset and seed, so the two sources may be aligned
    // differently. A dstOffset of 3 puts b at offset 10.
    SourceImage b(rb, s.height, s.src, atOffset((s.dstOffset * 3 + 1) % 64), 23 + i);
    // A second pass runs the _L twin when the form has one. The destination is built anew in each
    // pass from the same seed, so both passes start from identical contents.
    for (int wide = 0; wide < (i % 3 == 0 && c.wide ? 2 : 1); ++wide) {
      DestImage d(rb, s.height, s.dst, s.dstOffset, 37 + i);
      const bool zero = expect(c, a, b, d, s.width, s.height, sf, v.data(), mode);
      const Call<T>& fn = wide ? c.wide : c.plain;
      // The status is part of the contract: any zero colour divisor turns StatusOk into
      // WarnDivByZero, though the whole region is still written.
      ASSERT_EQ(fn(reinterpret_cast<const T*>(a.origin()), a.step(), reinterpret_cast<const T*>(b.origin()),
                   b.step(), reinterpret_cast<T*>(d.origin()), d.step(), {s.width, s.height}, sf, v.data(), mode),
                zero ? WarnDivByZero : StatusOk)
          << c.name << " " << s << " sf " << sf;
      ASSERT_TRUE(check<T>(d, s.width, c.ch, s.height))
          << c.name << (wide ? "_L " : " ") << s << " sf " << sf << " mode " << mode;
      // Both sources are checked, also for the in-place forms that never receive b or, for DivC,
      // a.
      ASSERT_TRUE(a.unchanged()) << c.name << " " << s;
      ASSERT_TRUE(b.unchanged()) << c.name << " " << s;
    }
  }
}

template <class T>
void sweepAll(const std::vector<Case<T>>& cases) {
  // A failed ASSERT returns from sweep alone, so the remaining forms still run and report.
  for (const auto& c : cases) sweep(c, regionShapes(!c.inPlace));
}

// One row holding every pair of edge values (divisor, dividend; the constant forms divide the row's
// elements by each set of constants) at every scale factor, in every mode.
template <class T>
void edgeRows(const Case<T>& c) {
  // The row is the full product of the edge list with itself: xs are the divisors and ys the
  // dividends for Div and Round, while DivC divides xs by the constants.
  const std::vector<T> e = edges<T>(), nz = nonZeroEdges<T>();
  std::vector<T> xs, ys;
  for (T x : e)
    for (T y : e) xs.push_back(x), ys.push_back(y);
  while (xs.size() % c.ch) xs.push_back(T(1)), ys.push_back(T(1));
  // The row was padded with 1 / 1 to whole pixels. For 8u 17 edges make 289 pairs: 289 pixels in
  // C1, 291 elements or 97 pixels in C3, 292 elements or 73 pixels in C4. In AC4 a pair that falls
  // on the fourth element only proves that alpha is kept.
  const int w = static_cast<int>(xs.size() / c.ch);
  const size_t n = xs.size();
  std::vector<int> scales(std::begin(kScales), std::end(kScales));
  if (std::is_floating_point_v<T>) scales = {0};
  // DivC repeats the row once per non-zero edge value; the two-image forms already hold their
  // divisors in the row and need one pass.
  const size_t nConst = c.kind == Kind::DivC ? nz.size() : 1;
  for (int mode = 0; mode < (c.kind == Kind::Round ? 3 : 1); ++mode)
    for (int sf : scales)
      for (size_t ci = 0; ci < nConst; ++ci) {
        std::vector<T> v(4);
        // Starts at ci and steps by 5 through the list, so the channels normally get different
        // constants.
        for (int k = 0; k < 4; ++k) v[k] = nz[(ci + k * 5) % nz.size()];
        // C1 uses a single constant, and every third set is made equal, so the multi-channel forms
        // are tried with equal as well as mixed constants.
        if (c.ch == 1 || ci % 3 == 0) v = {nz[ci], nz[ci], nz[ci], nz[ci]};
        // Fresh copies for each call, because an in-place form overwrites a or b. xs and ys stay
        // intact for the next round and for the messages.
        std::vector<T> a = xs, b = ys, d(n), want(n);
        for (size_t k = 0; k < n; ++k) d[k] = static_cast<T>(k * 29);  // old destination (alpha)
        bool zero = false;
        for (size_t k = 0; k < n; ++k) {
          // What the output memory holds before the call: a for DivC in place, b for the other
          // in-place forms, else the pattern in d. Alpha has to come back with this value.
          const T old = c.inPlace ? (c.kind == Kind::DivC ? a[k] : b[k]) : d[k];
          if (c.alpha && k % 4 == 3) {
            want[k] = old;
            continue;
          }
          const T num = c.kind == Kind::DivC ? a[k] : b[k], den = c.kind == Kind::DivC ? v[k % c.ch] : a[k];
          zero = zero || (c.kind != Kind::DivC && den == T(0));
          want[k] = refElem(c.kind, num, den, sf, mode);
        }
        // In place the output aliases one of the inputs. The expected row is already complete, so
        // the call may destroy its dividends.
        T* out = c.inPlace ? (c.kind == Kind::DivC ? a.data() : b.data()) : d.data();
        const int step = static_cast<int>(n * sizeof(T));
        ASSERT_EQ(c.plain(a.data(), step, b.data(), step, out, step, {w, 1}, sf, v.data(), mode),
                  zero ? WarnDivByZero : StatusOk)
            << c.name << " sf " << sf;
        // The operands are printed from xs and ys, since a or b may hold quotients by now. The
        // unary plus promotes 8u values to int, so they print as numbers, not characters.
        for (size_t k = 0; k < n; ++k)
          ASSERT_TRUE(sameValue(out[k], want[k]))
              << c.name << " sf " << sf << " mode " << mode << " dividend "
              << +(c.kind == Kind::DivC ? xs[k] : ys[k]) << " divisor " << +(c.kind == Kind::DivC ? v[k % c.ch] : xs[k])
              << ": got " << +out[k] << ", want " << +want[k] << " (element " << k << ")";
      }
}

TEST(ImageDiv, EveryShape8u) { sweepAll(cases8u()); }
TEST(ImageDiv, EveryShape16u) { sweepAll(cases16u()); }
TEST(ImageDiv, EveryShape16s) { sweepAll(cases16s()); }
TEST(ImageDiv, EveryShape32f) { sweepAll(cases32f()); }
TEST(ImageDiv, EdgeValuesAtEveryScale) {
  for (const auto& c : cases8u()) edgeRows(c);
  for (const auto& c : cases16u()) edgeRows(c);
  for (const auto& c : cases16s()) edgeRows(c);
  for (const auto& c : cases32f()) edgeRows(c);
}

// AC4 rows of one piece (up to 341 pixels), of 256-pixel pieces and a remainder, with zero divisors only
// in the alpha channel: StatusOk, alpha kept, the quotients those of the reference.
TEST(ImageDiv, Ac4StagingWidths) {
  // By the piece sizes above, 341 is the last width handled at once, 342 splits into 256 + 86, and
  // 1000 into three pieces of 256 and one of 232.
  for (int w : {1, 256, 341, 342, 1000}) {
    // With a single shape the index in sweep is 0: sf 0, mode 0 and all constants 1, and the _L
    // twins run too.
    std::vector<Shape> shapes = {{w, 2, Steps::Padded, Steps::Padded, guardedAfter(), 3}};
    for (const auto& c : cases16u())
      if (c.alpha) sweep(c, shapes);
    for (const auto& c : cases8u())
      if (c.alpha) sweep(c, shapes);
    for (const auto& c : cases32f())
      if (c.alpha) sweep(c, shapes);
    std::vector<Wyq16s> a(4 * w, 3), b(4 * w), d(4 * w, -9);
    // Every colour divisor stays 3 and only alpha is 0, so StatusOk below shows that alpha
    // divisors raise no warning. -7 / 3 rounds to -2 both to nearest and toward zero, and 9 / 3 is
    // 3.
    for (int x = 0; x < w; ++x) a[4 * x + 3] = 0, b[4 * x] = static_cast<Wyq16s>(x), b[4 * x + 1] = -7, b[4 * x + 2] = 9;
    const int step = 8 * w;
    ASSERT_EQ(wyqiDiv_16s_AC4RSfs(a.data(), step, b.data(), step, d.data(), step, {w, 1}, 0), StatusOk) << w;
    // The destination is the dividend image b itself, so a piece written early must not disturb
    // dividends still to be read. It has to follow the call above, which needs b unchanged.
    ASSERT_EQ(wyqiDiv_Round_16s_AC4RSfs(a.data(), step, b.data(), step, b.data(), step, {w, 1}, RoundZero, 0),
              StatusOk);
    for (int x = 0; x < w; ++x) {
      ASSERT_EQ(d[4 * x], quotient<Wyq16s>(x, 3, 0, 1)) << w << " " << x;
      ASSERT_EQ(d[4 * x + 1], -2);
      // -9 is the old destination: alpha is neither divided nor copied from the source.
      ASSERT_EQ(d[4 * x + 3], -9);
      ASSERT_EQ(b[4 * x + 1], -2);
      ASSERT_EQ(b[4 * x + 2], 3);
    }
  }
}

// The documented values of one element.
TEST(ImageDiv, DocumentedValues) {
  const Size2D one{1, 1};
  // Takes dividend then divisor, as the rows are written, and swaps them for the library, whose
  // first image is the divisor. o starts at 77, so a call that writes nothing is noticed. The
  // status is checked here, the value by the table.
  auto div8 = [&](int n, int d, int sf, StatusCode st = StatusOk) {
    Wyq8u a = d, b = n, o = 77;
    EXPECT_EQ(wyqiDiv_8u_C1RSfs(&a, 1, &b, 1, &o, 1, one, sf), st) << n << "/" << d;
    return int(o);
  };
  auto div16s = [&](int n, int d, int sf, StatusCode st = StatusOk) {
    Wyq16s a = d, b = n, o = 77;
    EXPECT_EQ(wyqiDiv_16s_C1RSfs(&a, 2, &b, 2, &o, 2, one, sf), st) << n << "/" << d;
    return int(o);
  };
  auto div16u = [&](int n, int d, int sf, StatusCode st = StatusOk) {
    Wyq16u a = d, b = n, o = 77;
    EXPECT_EQ(wyqiDiv_16u_C1RSfs(&a, 2, &b, 2, &o, 2, one, sf), st) << n << "/" << d;
    return int(o);
  };
  // The constant forms take the dividend image first and the divisor by value, so no swap is
  // needed. A non-zero constant has to return StatusOk at every scale factor, even where the
  // result saturates or vanishes.
  auto divc8 = [&](int n, int c, int sf) { Wyq8u a = n, o = 77; EXPECT_EQ(wyqiDivC_8u_C1RSfs(&a, 1, c, &o, 1, one, sf), StatusOk); return int(o); };
  auto divc16s = [&](int n, int c, int sf) { Wyq16s a = n, o = 77; EXPECT_EQ(wyqiDivC_16s_C1RSfs(&a, 2, c, &o, 2, one, sf), StatusOk); return int(o); };
  auto divc16u = [&](int n, int c, int sf) { Wyq16u a = n, o = 77; EXPECT_EQ(wyqiDivC_16u_C1RSfs(&a, 2, c, &o, 2, one, sf), StatusOk); return int(o); };
  struct Row {
    const char* what;
    int got, want;
  };
  // The calls run while the table is being initialised, so status failures are reported before the
  // loop compares any value.
  const Row rows[] = {
      {"8u 7/2", div8(7, 2, 0), 4}, {"8u 5/2", div8(5, 2, 0), 2}, {"8u 3/2", div8(3, 2, 0), 2},
      {"8u 1/2", div8(1, 2, 0), 0}, {"8u 7/1 sf 1", div8(7, 1, 1), 4}, {"8u 3/2 sf -1", div8(3, 2, -1), 3},
      {"8u 255/1 sf 8", div8(255, 1, 8), 1}, {"8u 255/1 sf 9", div8(255, 1, 9), 0},
      {"8u 5/0", div8(5, 0, 0, WarnDivByZero), 255}, {"8u 0/0", div8(0, 0, 0, WarnDivByZero), 0},
      {"8u 5/0 sf 9", div8(5, 0, 9, WarnDivByZero), 255}, {"8u 1/200 sf -16", div8(1, 200, -16), 255},
      {"8u 0/200 sf -16", div8(0, 200, -16), 0},
      {"16s -7/2", div16s(-7, 2, 0), -4}, {"16s 7/-2", div16s(7, -2, 0), -4}, {"16s -5/2", div16s(-5, 2, 0), -2},
      {"16s 32767/1 sf 15", div16s(32767, 1, 15), 1}, {"16s 32767/1 sf 16", div16s(32767, 1, 16), 0},
      {"16s 5/0", div16s(5, 0, 0, WarnDivByZero), 32767}, {"16s -5/0", div16s(-5, 0, 0, WarnDivByZero), -32768},
      {"16s 3/-2 sf -31", div16s(3, -2, -31), -32768}, {"16s -3/-2 sf -31", div16s(-3, -2, -31), 32767},
      {"16s 0/5 sf -31", div16s(0, 5, -31), 0},
      {"16u 7/2", div16u(7, 2, 0), 4}, {"16u 5/2", div16u(5, 2, 0), 2},
      {"16u 1/0", div16u(1, 0, 0, WarnDivByZero), 65535}, {"16u 0/0", div16u(0, 0, 0, WarnDivByZero), 0},
      {"16u 9/3 sf 17", div16u(9, 3, 17), 0}, {"16u 9/0 sf 17", div16u(9, 0, 17, WarnDivByZero), 65535},
      {"16u 1/65535 sf -32", div16u(1, 65535, -32), 65535}, {"16u 32768/65535", div16u(32768, 65535, 0), 1},
      {"8u DivC 7/2", divc8(7, 2, 0), 4}, {"8u DivC 7/2 sf 9", divc8(7, 2, 9), 0},
      {"8u DivC 1/2 sf -16", divc8(1, 2, -16), 255}, {"8u DivC 91/14", divc8(91, 14, 0), 6},
      {"8u DivC 175/14", divc8(175, 14, 0), 12}, {"8u DivC 203/14", divc8(203, 14, 0), 14},
      {"8u DivC 183/244 sf -1", divc8(183, 244, -1), 2},
      // Exact quotients: the tie 6.5 goes to even (a reciprocal product would give 7).
      {"16s DivC 91/14", divc16s(91, 14, 0), 6}, {"16s DivC 7/3", divc16s(7, 3, 0), 2},
      {"16s DivC -7/3", divc16s(-7, 3, 0), -2}, {"16u DivC 91/14", divc16u(91, 14, 0), 6},
      {"16u DivC 6/1 sf 2", divc16u(6, 1, 2), 2}, {"16u DivC 10/1 sf 2", divc16u(10, 1, 2), 2},
      {"16u DivC 5/3 sf -40", divc16u(5, 3, -40), 65535}, {"16u DivC 65535/1 sf 16", divc16u(65535, 1, 16), 1},
  };
  for (const Row& r : rows) EXPECT_EQ(r.got, r.want) << r.what;
  // Rounding modes on ties of both signs, and at the edges of the spans.
  struct RoundRow {
    // want is indexed by the rounding mode: toward zero, nearest with ties to even, nearest with
    // ties away from zero.
    int n, d, sf, want[3];
  };
  // 255 / 2^8 is just below 1: 0 when truncated, 1 to nearest. At sf 9 it is just below one half,
  // and 0 in all modes. A zero divisor ignores the mode and the scale.
  const RoundRow r8[] = {{7, 2, 0, {3, 4, 4}}, {5, 2, 0, {2, 2, 3}}, {255, 1, 8, {0, 1, 1}}, {255, 1, 9, {0, 0, 0}},
                         {9, 0, 3, {255, 255, 255}}};
  for (const RoundRow& r : r8)
    for (int m = 0; m < 3; ++m) {
      Wyq8u a = r.d, b = r.n, o = 77;
      wyqiDiv_Round_8u_C1RSfs(&a, 1, &b, 1, &o, 1, one, m, r.sf);
      EXPECT_EQ(o, r.want[m]) << r.n << "/" << r.d << " sf " << r.sf << " mode " << m;
    }
  // -32768 / 2^16 is exactly -0.5, which tells the modes apart: 0 toward zero, 0 to even, -1 away
  // from zero. One scale factor further no mode leaves 0.
  const RoundRow r16s[] = {{-7, 2, 0, {-3, -4, -4}}, {-5, 2, 0, {-2, -2, -3}}, {5, -2, 0, {-2, -2, -3}},
                           {-32768, 1, 16, {0, 0, -1}}, {-32768, 1, 17, {0, 0, 0}}, {-9, 0, -40, {-32768, -32768, -32768}}};
  for (const RoundRow& r : r16s)
    for (int m = 0; m < 3; ++m) {
      Wyq16s a = r.d, b = r.n, o = 77;
      // In place b is the dividend and also receives the quotient, so it must be set again for
      // every mode.
      wyqiDiv_Round_16s_C1IRSfs(&a, 2, &b, 2, one, m, r.sf);
      o = b;
      EXPECT_EQ(o, r.want[m]) << r.n << "/" << r.d << " sf " << r.sf << " mode " << m;
    }
  const RoundRow r16u[] = {{65535, 1, 16, {0, 1, 1}}, {65535, 1, 17, {0, 0, 0}}, {1, 65535, -32, {65535, 65535, 65535}},
                           {9, 0, 0, {65535, 65535, 65535}}, {0, 0, 0, {0, 0, 0}}};
  for (const RoundRow& r : r16u)
    for (int m = 0; m < 3; ++m) {
      // Only the middle channel carries the case; its neighbours are 0 / 1. The warning must
      // therefore appear exactly when the middle divisor is 0, which also covers 0 / 0.
      const Wyq16u a[3] = {1, static_cast<Wyq16u>(r.d), 1}, b[3] = {0, static_cast<Wyq16u>(r.n), 0};
      Wyq16u o[3] = {7, 7, 7};
      EXPECT_EQ(wyqiDiv_Round_16u_C3RSfs(a, 6, b, 6, o, 6, {1, 1}, m, r.sf) == WarnDivByZero, r.d == 0);
      EXPECT_EQ(o[1], r.want[m]) << r.n << "/" << r.d << " sf " << r.sf << " mode " << m;
    }
}

// Zero divisors of 32f: infinities by the signs, the NaN pattern for 0 / 0 and NaN / 0; huge and
// subnormal divisors divide exactly.
TEST(ImageDiv, SinglePrecisionDivisors) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const float den[] = {0.0f, 0.0f, 0.0f, -0.0f, 0x1p126f, 0x1p127f, inf, 1e-45f, 3.0f, 0x1p-149f, 0.0f, 2.0f};
  const float num[] = {1.0f, -1.0f, 0.0f, nan, 1.0f, 3.0f, 5.0f, 1e-45f, 1.0f, 0x1p-140f, -0.0f, 7.0f};
  float out[12];
  // The divisors are the first image, so out[i] is num[i] / den[i].
  ASSERT_EQ(wyqiDiv_32f_C3R(den, 12, num, 12, out, 12, {4, 1}), WarnDivByZero);
  EXPECT_EQ(out[0], inf);
  EXPECT_EQ(out[1], -inf);
  // 0 / 0 must give this exact bit pattern, which a comparison of floats cannot confirm. out[3]
  // and out[10] show that neither a negative zero divisor nor a negative zero dividend changes it.
  EXPECT_EQ(bitsOf(out[2]), kZeroOverZero);
  EXPECT_EQ(bitsOf(out[3]), kZeroOverZero);
  EXPECT_EQ(out[4], 0x1p-126f);
  EXPECT_EQ(out[5], 3.0f * 0x1p-127f);
  // 5 / infinity must be +0; comparing the bits also rules out -0.
  EXPECT_EQ(bitsOf(out[6]), 0u);
  // A subnormal divided by itself is 1 only if subnormal operands are not flushed to zero. out[9]
  // tests the same with 2^-140 / 2^-149 = 2^9.
  EXPECT_EQ(out[7], 1.0f);
  EXPECT_EQ(out[8], 1.0f / 3.0f);
  EXPECT_EQ(out[9], 0x1p9f);
  EXPECT_EQ(bitsOf(out[10]), kZeroOverZero);
  EXPECT_EQ(out[11], 3.5f);
  // Whole vector blocks of huge divisors: exact quotients, not the 0 of a reciprocal estimate.
  std::vector<float> big(40, 0x1p127f), three(40, 3.0f), q(40);
  // One infinite divisor among the huge ones: its quotient is 0 while its neighbours keep their
  // exact non-zero quotients.
  big[5] = inf;
  ASSERT_EQ(wyqiDiv_32f_C1R(big.data(), 160, three.data(), 160, q.data(), 160, {40, 1}), StatusOk);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(q[i], i == 5 ? 0.0f : 3.0f * 0x1p-127f) << i;
}

// The reciprocal of each constant is one correctly rounded division in every layout: the same value per
// channel in C1, C3, C4 and AC4, an infinite constant giving 0 (NaN for an infinite element) everywhere.
TEST(ImageDiv, ConstantReciprocalsAgreeAcrossLayouts) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const float consts[] = {7.0f, 3.0f, 2.0f, inf, -inf, nan, 0x1p127f, 1e-40f};
  const float xs[] = {49.0f, 5.0f, 1.0f, -3.5f, inf, 0.0f, 3.0e38f, 1e-45f};
  for (float c : consts) {
    float src[4 * 8], c1[4 * 8], c3[3 * 8], c4[4 * 8], ac4[4 * 8];
    // Each x fills all four slots of a pixel, so any channel of any layout is compared with the
    // same wanted value. C1 reads the same buffer as 32 separate pixels.
    for (int p = 0; p < 8; ++p)
      for (int k = 0; k < 4; ++k) src[4 * p + k] = xs[p];
    float src3[3 * 8];
    for (int p = 0; p < 8; ++p)
      for (int k = 0; k < 3; ++k) src3[3 * p + k] = xs[p];
    const float v3[3] = {c, c, c}, v4[4] = {c, c, c, c};
    ASSERT_EQ(wyqiDivC_32f_C1R(src, 128, c, c1, 128, {32, 1}), StatusOk);
    ASSERT_EQ(wyqiDivC_32f_C3R(src3, 96, v3, c3, 96, {8, 1}), StatusOk);
    ASSERT_EQ(wyqiDivC_32f_C4R(src, 128, v4, c4, 128, {8, 1}), StatusOk);
    // The AC4 form works in place, so it gets its own copy; its fourth element must still be xs[p]
    // afterwards. It is given three constants, none for alpha.
    std::memcpy(ac4, src, sizeof ac4);
    ASSERT_EQ(wyqiDivC_32f_AC4IR(v3, ac4, 128, {8, 1}), StatusOk);
    for (int p = 0; p < 8; ++p) {
      // An infinite constant has the reciprocal 0, so finite elements give a zero and an infinite
      // element gives infinity times 0, a NaN.
      const float want = refElem(Kind::DivC, xs[p], c, 0, 0);
      for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(sameValue(c1[4 * p + k], want)) << c << " " << xs[p];
        EXPECT_TRUE(sameValue(c4[4 * p + k], want)) << c << " " << xs[p];
        if (k < 3) EXPECT_TRUE(sameValue(c3[3 * p + k], want)) << c << " " << xs[p];
        EXPECT_TRUE(sameValue(ac4[4 * p + k], k < 3 ? want : xs[p])) << c << " " << xs[p];
      }
    }
  }
  float x = 49.0f, o;
  ASSERT_EQ(wyqiDivC_32f_C1R(&x, 4, 7.0f, &o, 4, {1, 1}), StatusOk);
  // The rounded reciprocal of 7 is slightly too large, and the product with 49 lands one float
  // above 7. A true division would give 7 and fail here.
  EXPECT_EQ(o, std::nextafter(7.0f, 8.0f));
  x = 5.0f;
  ASSERT_EQ(wyqiDivC_32f_C1IR(3.0f, &x, 4, {1, 1}), StatusOk);
  // Likewise 5 times the rounded 1 / 3 is one float above the correctly rounded 5 / 3.
  EXPECT_EQ(x, 1.66666674614f);
}

// Unsigned 16-bit division outside C1: exact quotients per channel and in AC4, and the C1 zero-divisor rule
// at every scale factor in AC4.
TEST(ImageDiv, Unsigned16QuotientsInEveryLayout) {
  const Size2D one{1, 1};
  const Wyq16u src[3] = {91, 91, 91};
  Wyq16u d[3];
  // Equal and mixed constants are both tried on 91 / 14, the tie 6.5, and must agree on the even
  // 6.
  const Wyq16u equal[3] = {14, 14, 14}, mixed[3] = {14, 15, 16};
  ASSERT_EQ(wyqiDivC_16u_C3RSfs(src, 6, equal, d, 6, one, 0), StatusOk);
  EXPECT_EQ(d[0], 6);
  ASSERT_EQ(wyqiDivC_16u_C3RSfs(src, 6, mixed, d, 6, one, 0), StatusOk);
  EXPECT_EQ(d[0], 6);
  EXPECT_EQ(d[1], 6);
  EXPECT_EQ(d[2], 6);  // 91 / 16 = 5.6875
  // 32768 / 65535 is just above one half: 1 in every layout.
  Wyq16u a4[4] = {65535, 65535, 0, 0}, b4[4] = {32768, 0, 9, 5}, o4[4] = {1, 2, 3, 4};
  // The third channel is 9 / 0, which saturates and causes the warning. Alpha, with divisor 0 too,
  // keeps the 4 already in o4.
  ASSERT_EQ(wyqiDiv_16u_AC4RSfs(a4, 8, b4, 8, o4, 8, one, 0), WarnDivByZero);
  EXPECT_EQ(o4[0], 1);
  EXPECT_EQ(o4[1], 0);
  EXPECT_EQ(o4[2], 65535);
  EXPECT_EQ(o4[3], 4);
  const Wyq16u c3[3] = {65535, 65534, 65533};
  // Continues with b4 in place as dividends: 32768 / 65535 must round to 1 here as well.
  ASSERT_EQ(wyqiDivC_16u_AC4IRSfs(c3, b4, 8, one, 0), StatusOk);
  EXPECT_EQ(b4[0], 1);
  // Above sf 16 zero divisors keep their values and warn, the others store 0.
  Wyq16u b5[4] = {32768, 0, 9, 5};
  ASSERT_EQ(wyqiDiv_16u_AC4IRSfs(a4, 8, b5, 8, one, 17), WarnDivByZero);
  EXPECT_EQ(b5[0], 0);
  EXPECT_EQ(b5[1], 0);
  EXPECT_EQ(b5[2], 65535);
  EXPECT_EQ(b5[3], 5);
  // The only zero divisor is in alpha, so the status is StatusOk even at a scale factor where
  // every colour quotient, 9 / 2^17, rounds to 0.
  Wyq16u a6[4] = {1, 1, 1, 0}, b6[4] = {9, 9, 9, 9};
  ASSERT_EQ(wyqiDiv_16u_AC4RSfs(a6, 8, b6, 8, o4, 8, one, 17), StatusOk);
  EXPECT_EQ(o4[0], 0);
  EXPECT_EQ(o4[3], 4);
}

// Each check in order; nothing is written on an error.
TEST(ImageDiv, CheckOrder) {
  Wyq8u a[16], d[16];
  // Non-zero bytes make every element of a a valid divisor in each type, so an error cannot come
  // from the data.
  std::memset(a, 3, sizeof a);
  std::memset(d, 0x5A, sizeof d);
  // All element types are views of the same two buffers, so the byte check at the end covers the
  // calls of every type.
  Wyq16u* a16 = reinterpret_cast<Wyq16u*>(a);
  Wyq16u* d16 = reinterpret_cast<Wyq16u*>(d);
  float* af = reinterpret_cast<float*>(a);
  float* df = reinterpret_cast<float*>(d);
  // The zero sits in the middle channel, so a check that looked only at the first or last constant
  // would miss it.
  const Wyq8u c3[3] = {3, 0, 3}, c0[3] = {0, 0, 0};
  const Wyq16u u3[3] = {3, 0, 3}, u0[4] = {0, 0, 0, 0};
  const float fz[4] = {1.0f, 2.0f, -0.0f, 4.0f};
  struct Row {
    const char* what;
    StatusCode got, want;
  };
  // Several rows break two rules at once, and the status shows which is tested first. For 8u that
  // is pointers, size, steps, then the rounding mode or the zero constants. 16u differs by layout:
  // with width 0 and null images C3 reports the size, C1 the pointer.
  const Row rows[] = {
      {"8u C3 width 0, null: pointers first", wyqiDiv_8u_C3RSfs(nullptr, 4, a, 4, d, 4, {0, 1}, 0), ErrNullPointer},
      {"8u height 0, step 0", wyqiDiv_8u_C1RSfs(a, 0, a, 4, d, 4, {1, 0}, 0), ErrSize},
      {"8u step 0", wyqiDiv_8u_C1RSfs(a, 4, a, 0, d, 4, {1, 1}, 0), ErrStep},
      {"8u in place step -1", wyqiDiv_8u_AC4IRSfs(a, 4, d, -1, {1, 1}, 0), ErrStep},
      {"8u DivC null values", wyqiDivC_8u_C3RSfs(a, 4, nullptr, d, 4, {1, 1}, 0), ErrNullPointer},
      {"8u DivC zero constant", wyqiDivC_8u_C3RSfs(a, 4, c3, d, 4, {1, 1}, 0), ErrDivByZeroConst},
      {"8u DivC zero constant, step 0", wyqiDivC_8u_C3RSfs(a, 0, c3, d, 4, {1, 1}, 0), ErrStep},
      {"8u DivC C1 constant 256", wyqiDivC_8u_C1RSfs(a, 4, static_cast<Wyq8u>(256), d, 4, {1, 1}, 0), ErrDivByZeroConst},
      {"8u DivC AC4 height 0 before the zero constant", wyqiDivC_8u_AC4IRSfs(c3, d, 4, {1, 0}, 0), ErrSize},
      {"32f DivC -0.0", wyqiDivC_32f_C4R(af, 16, fz, df, 16, {1, 1}), ErrDivByZeroConst},
      {"32f DivC C1 +0.0", wyqiDivC_32f_C1IR(0.0f, df, 16, {1, 1}), ErrDivByZeroConst},
      {"32f Div null", wyqiDiv_32f_C1R(af, 4, nullptr, 4, df, 4, {1, 1}), ErrNullPointer},
      {"Round mode 3", wyqiDiv_Round_8u_C1RSfs(a, 4, a, 4, d, 4, {1, 1}, 3, 0), ErrRoundMode},
      {"Round mode -1", wyqiDiv_Round_16s_C4IRSfs(reinterpret_cast<Wyq16s*>(a), 8, reinterpret_cast<Wyq16s*>(d), 8,
                                                  {1, 1}, -1, 0), ErrRoundMode},
      {"Round mode 0x11", wyqiDiv_Round_16u_AC4RSfs(a16, 8, a16, 8, d16, 8, {1, 1}, 0x11, 0), ErrRoundMode},
      {"Round mode 3, step 0", wyqiDiv_Round_8u_C3RSfs(a, 4, a, 4, d, 0, {1, 1}, 3, 0), ErrStep},
      {"Round null, mode 3", wyqiDiv_Round_8u_C3RSfs(a, 4, nullptr, 4, d, 0, {1, 1}, 3, 0), ErrNullPointer},
      {"16u C3 width 0, null", wyqiDiv_16u_C3RSfs(nullptr, 2, nullptr, 2, nullptr, 2, {0, 1}, 0), ErrSize},
      {"16u C1 width 0, null", wyqiDiv_16u_C1RSfs(nullptr, 2, a16, 2, d16, 2, {0, 1}, 0), ErrNullPointer},
      {"16u DivC c 0 sf 0", wyqiDivC_16u_C1RSfs(a16, 2, 0, d16, 2, {1, 1}, 0), ErrDivByZeroConst},
      {"16u DivC c 0 sf 20", wyqiDivC_16u_C1RSfs(a16, 2, 0, d16, 2, {1, 1}, 20), ErrDivByZeroConst},
      {"16u DivC sf 20, null source", wyqiDivC_16u_C1RSfs(nullptr, 2, 5, d16, 2, {1, 1}, 20), ErrNullPointer},
      {"16u DivC sf 20, null dst: the fill's check", wyqiDivC_16u_C1RSfs(a16, 2, 5, nullptr, 2, {1, 1}, 20), ErrNullPointer},
      {"16u DivC in place sf 20, width 0", wyqiDivC_16u_C1IRSfs(5, d16, 2, {0, 1}, 20), ErrSize},
      {"16u DivC c 1 sf 0, null dst: the copy's check", wyqiDivC_16u_C1RSfs(a16, 2, 1, nullptr, 2, {1, 1}, 0), ErrNullPointer},
      {"16u DivC C3 {3, 0, 3}", wyqiDivC_16u_C3RSfs(a16, 6, u3, d16, 6, {1, 1}, 0), ErrDivByZeroConst},
      {"16u DivC C4 zeros through C1", wyqiDivC_16u_C4IRSfs(u0, d16, 8, {1, 1}, 30), ErrDivByZeroConst},
      {"16u DivC AC4 zero, height 0", wyqiDivC_16u_AC4RSfs(a16, 8, u3, d16, 8, {1, 0}, 0), ErrSize},
      {"16u Div AC4 null", wyqiDiv_16u_AC4RSfs(a16, 8, a16, 8, nullptr, 8, {1, 1}, 30), ErrNullPointer},
      {"_L 8u step 0", wyqiDiv_8u_C1RSfs_L(a, 4, a, 4, d, 0, {1, 1}, 0), ErrStep},
      {"_L 8u DivC zeros", wyqiDivC_8u_C3IRSfs_L(c0, d, 4, {1, 1}, 0), ErrDivByZeroConst},
  };
  for (const Row& r : rows) EXPECT_EQ(r.got, r.want) << r.what;
  // Holds only because each row above fails; a row that succeeded and wrote to d would break it.
  for (Wyq8u x : d) EXPECT_EQ(x, 0x5A);
}

// The caller's MXCSR (rounding field and all) is the same after every call, whatever it held on entry.
TEST(ImageDiv, CallersRoundingControlKept) {
  const int w = 40;
  std::vector<Wyq16s> a(4 * w), b(4 * w), d(4 * w);
  fillRandom(a.data(), a.size(), 5, 0.1);
  fillRandom(b.data(), b.size(), 6, 0.1);
  const unsigned entry = _mm_getcsr();
  // The four values of the MXCSR rounding field, bits 13 and 14: nearest, down, up and toward
  // zero.
  for (unsigned field : {0x0000u, 0x2000u, 0x4000u, 0x6000u})
    for (int mode = 0; mode < 3; ++mode)
      for (int sf : {-40, -5, 0, 3, 16, 20}) {
        _mm_setcsr((entry & ~0x6000u) | field);
        // The returned statuses are not examined, since the random divisors may contain zeros;
        // only the control word matters here.
        wyqiDiv_Round_16s_C3RSfs(a.data(), 6 * w, b.data(), 6 * w, d.data(), 6 * w, {w, 1}, mode, sf);
        wyqiDiv_Round_16u_AC4RSfs(reinterpret_cast<Wyq16u*>(a.data()), 8 * w, reinterpret_cast<Wyq16u*>(b.data()),
                                  8 * w, reinterpret_cast<Wyq16u*>(d.data()), 8 * w, {w, 1}, mode, sf);
        wyqiDiv_Round_8u_C4IRSfs(reinterpret_cast<Wyq8u*>(a.data()), 4 * w, reinterpret_cast<Wyq8u*>(d.data()),
                                 4 * w, {w, 1}, mode, sf);
        // Read straight after the calls and before the test framework runs any code of its own.
        // The entry value is restored next, so the comparison and its messages run under the
        // normal mode.
        const unsigned after = _mm_getcsr();
        _mm_setcsr(entry);
        // The low six bits are the sticky exception flags, which the arithmetic may raise, so they
        // are left out; masks, rounding field and the other control bits must match.
        EXPECT_EQ(after & ~0x3Fu, ((entry & ~0x6000u) | field) & ~0x3Fu) << "field " << field << " mode " << mode;
      }
}

// The MXCSR a division of several rows leaves: 32f rows with 0 / 0 and x / 0 (which raise invalid and
// divide-by-zero inside) give back those two flags as they were on entry and keep the rest of the word;
// the integer rows give back the caller's rounding field and keep every flag set on entry.
TEST(ImageDiv, CallersFlagsAfterRows) {
  const int w = 37, h = 3;
  std::vector<Wyq32f> fa(4 * w * h, 0.0f), fb(4 * w * h, 1.0f), fd(4 * w * h);
  // Even elements become 0 / 0 and odd ones stay 1 / 0, so each row raises both invalid and
  // divide-by-zero.
  for (size_t i = 0; i < fb.size(); i += 2) fb[i] = 0.0f;
  std::vector<Wyq16u> ua(4 * w * h), ub(4 * w * h), ud(4 * w * h);
  fillRandom(ua.data(), ua.size(), 7, 0.1);
  fillRandom(ub.data(), ub.size(), 8, 0.1);
  const unsigned entry = _mm_getcsr();
  for (unsigned field : {0x0000u, 0x2000u, 0x6000u})
    for (unsigned flags : {0x00u, 0x05u, 0x3Fu}) {
      // Only the rounding field and the flags are replaced; the exception masks come from entry,
      // so the divisions by zero do not trap if they were masked before.
      const unsigned set = (entry & ~0x603Fu) | field | flags;
      SCOPED_TRACE(testing::Message() << "field " << field << " flags " << flags);
      _mm_setcsr(set);
      EXPECT_EQ(wyqiDiv_32f_C1R(fa.data(), 4 * w, fb.data(), 4 * w, fd.data(), 4 * w, {w, h}), WarnDivByZero);
      unsigned after = _mm_getcsr();
      // 0x3A covers the four other flags: denormal, overflow, underflow and precision. Invalid and
      // divide-by-zero stay in the comparison and must equal their state on entry.
      EXPECT_EQ(after & ~0x3Au, set & ~0x3Au);
      _mm_setcsr(set);
      EXPECT_EQ(wyqiDiv_32f_AC4R(fa.data(), 16 * w, fb.data(), 16 * w, fd.data(), 16 * w, {w, 1}), WarnDivByZero);
      after = _mm_getcsr();
      EXPECT_EQ(after & ~0x3Au, set & ~0x3Au);
      for (int sf : {-20, 0, 3}) {
        // Set again for each scale factor, so flags left by one round cannot pass for those kept
        // by the next.
        _mm_setcsr(set);
        wyqiDiv_16u_C3RSfs(ua.data(), 6 * w, ub.data(), 6 * w, ud.data(), 6 * w, {w, h}, sf);
        wyqiDiv_16s_AC4RSfs(reinterpret_cast<Wyq16s*>(ua.data()), 8 * w, reinterpret_cast<Wyq16s*>(ub.data()), 8 * w,
                            reinterpret_cast<Wyq16s*>(ud.data()), 8 * w, {w, 1}, sf);
        const Wyq8u c[3] = {3, 5, 7};
        wyqiDivC_8u_C3RSfs(reinterpret_cast<Wyq8u*>(ua.data()), 3 * w, c, reinterpret_cast<Wyq8u*>(ud.data()), 3 * w,
                           {w, h}, sf);
        after = _mm_getcsr();
        EXPECT_EQ(after & ~0x3Fu, set & ~0x3Fu) << sf;
        // One-sided on purpose of the rule: integer rows may add flags but must not lose one that
        // was set on entry.
        EXPECT_EQ(after & flags, flags) << sf;
      }
    }
  // Restored once, at the end. The checks above are EXPECTs, which do not return early, so this
  // line is always reached; an ASSERT among them could leave the altered word to later tests.
  _mm_setcsr(entry);
}

// The integer quotients are the exact ones whatever rounding field the caller's MXCSR holds.
TEST(ImageDiv, QuotientsIgnoreTheCallersRoundingMode) {
  const int w = 45;  // 135 colour elements: vector blocks and a tail
  std::vector<Wyq16u> a(4 * w), b(4 * w), d(4 * w);
  std::vector<Wyq16s> s(3 * w), o(3 * w);
  // The divisors run from 2 to 30 and are never 0, so StatusOk is the right status below.
  for (int i = 0; i < 4 * w; ++i) a[i] = static_cast<Wyq16u>(2 + i % 29), b[i] = static_cast<Wyq16u>(i * 977 % 65536);
  for (int i = 0; i < 3 * w; ++i) s[i] = static_cast<Wyq16s>((i * 613) % 65536 - 32768);
  const Wyq16u cu[3] = {14, 15, 16};
  const Wyq16s cs[3] = {14, -3, 7};
  const unsigned entry = _mm_getcsr();
  for (unsigned field : {0x0000u, 0x2000u, 0x4000u, 0x6000u})
    for (int sf : {-3, 0, 2}) {
      _mm_setcsr((entry & ~0x6000u) | field);
      const StatusCode s1 = wyqiDiv_16u_C3RSfs(a.data(), 6 * w, b.data(), 6 * w, d.data(), 6 * w, {w, 1}, sf);
      const StatusCode s2 = wyqiDivC_16s_C3RSfs(s.data(), 6 * w, cs, o.data(), 6 * w, {w, 1}, sf);
      // Restored before the assertions, because a failing ASSERT leaves the test and would
      // otherwise take the altered rounding field with it.
      _mm_setcsr(entry);
      ASSERT_EQ(s1, StatusOk);
      ASSERT_EQ(s2, StatusOk);
      for (int i = 0; i < 3 * w; ++i) {
        ASSERT_EQ(d[i], quotient<Wyq16u>(b[i], a[i], sf, 1)) << field << " " << i;
        ASSERT_EQ(o[i], quotient<Wyq16s>(s[i], cs[i % 3], sf, 1)) << field << " " << i;
      }
      // The field is set a second time for the constant form, whose output reuses d; the first
      // results in d have been compared by then.
      _mm_setcsr((entry & ~0x6000u) | field);
      wyqiDivC_16u_C3RSfs(b.data(), 6 * w, cu, d.data(), 6 * w, {w, 1}, sf);
      _mm_setcsr(entry);
      for (int i = 0; i < 3 * w; ++i) ASSERT_EQ(d[i], quotient<Wyq16u>(b[i], cu[i % 3], sf, 1)) << field << " " << i;
    }
}

// The builds agree on the division rows, the AC4 staging and the constant rows.
TEST(ImageDiv, BuildsAgree) {
  const int w = 67, h = 3;
  // Sized for four channels, 804 elements. The C3 calls use 603 of them, with correspondingly
  // smaller steps.
  const size_t n = static_cast<size_t>(w) * 4 * h;
  std::vector<Wyq8u> a8(n), b8(n);
  std::vector<Wyq16u> a16(n), b16(n);
  std::vector<Wyq32f> a32(n), b32(n);
  fillRandom(a8.data(), n, 1, 0.2);
  fillRandom(b8.data(), n, 2, 0.2);
  fillRandom(a16.data(), n, 3, 0.2);
  fillRandom(b16.data(), n, 4, 0.2);
  fillRandom(a32.data(), n, 5, 0.2);
  fillRandom(b32.data(), n, 6, 0.2);
  // Four constants each; the C3 calls read the first three.
  const Wyq8u c8[4] = {3, 1, 200, 9};
  const Wyq16u c16[4] = {3, 14, 65535, 9};
  const Wyq32f c32[4] = {-3.5f, 7.0f, 1e30f, 9.25f};
  for (int sf : {-3, 0, 1, 5}) {
    // The lambda calls through f with the same inputs and scale factor each time; the linked
    // function is named only to get the type of f.
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqiDiv_8u_AC4RSfs", n, [&](decltype(&wyqiDiv_8u_AC4RSfs) f, Wyq8u* d) {
      return f(a8.data(), w * 4, b8.data(), w * 4, d, w * 4, {w, h}, sf);
    }));
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqiDivC_8u_C3RSfs", n, [&](decltype(&wyqiDivC_8u_C3RSfs) f, Wyq8u* d) {
      return f(a8.data(), w * 3, c8, d, w * 3, {w, h}, sf);
    }));
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqiDiv_16u_C4RSfs", n, [&](decltype(&wyqiDiv_16u_C4RSfs) f, Wyq16u* d) {
      return f(a16.data(), w * 8, b16.data(), w * 8, d, w * 8, {w, h}, sf);
    }));
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqiDivC_16u_C4RSfs", n, [&](decltype(&wyqiDivC_16u_C4RSfs) f, Wyq16u* d) {
      return f(a16.data(), w * 8, c16, d, w * 8, {w, h}, sf);
    }));
    for (int m = 0; m < 3; ++m)
      EXPECT_TRUE(buildsAgree("wyqimage", "wyqiDiv_Round_16u_C3RSfs", n,
                              [&](decltype(&wyqiDiv_Round_16u_C3RSfs) f, Wyq16u* d) {
                                return f(a16.data(), w * 6, b16.data(), w * 6, d, w * 6, {w, h}, m, sf);
                              }));
  }
  // Outside the loop, since the 32f forms have no scale factor to vary.
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiDiv_32f_C3R", n, [&](decltype(&wyqiDiv_32f_C3R) f, Wyq32f* d) {
    return f(a32.data(), w * 12, b32.data(), w * 12, d, w * 12, {w, h});
  }));
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiDivC_32f_C4R", n, [&](decltype(&wyqiDivC_32f_C4R) f, Wyq32f* d) {
    return f(a32.data(), w * 16, c32, d, w * 16, {w, h});
  }));
}

}  // namespace
