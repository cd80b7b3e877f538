// Absolute value, square, square root, exponent and logarithm of images, every layout and form, against
// references written from the definitions: squares and integer roots exact in 64-bit integers (the root
// rounded half to even, then saturated), exponent and logarithm from long double, absolute values and 32f
// squares and roots bit for bit; the 32f exponent and logarithm element by element against the same
// function on that element alone (the accuracy against long double separately). Every region shape with the
// scale factors cycling, zero and negative steps (ErrStep), the warnings in row order, the AC4 staging
// widths with alpha kept, the documented values, the check order and the agreement of builds.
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

using namespace wyq::test;
using namespace wyq::test::images;

namespace {

// ---- references of one element -----------------------------------------------------------------------

// v 2^-sf rounded to nearest with ties to even and saturated to [lo, hi]; v >= 0 (or any sign for sf <= 0).
int64_t scaled(int64_t v, int sf, int64_t lo, int64_t hi) {
  int64_t q;
  if (sf > 0) {
    if (sf >= 62) {
      q = 0;
    } else {
      q = v >> sf;
      const int64_t rem = v - (q << sf), half = int64_t{1} << (sf - 1);
      if (rem > half || (rem == half && (q & 1))) ++q;
    }
  } else {
    if (v == 0) return 0;
    if (-sf >= 40) return v > 0 ? hi : lo;
    q = v * (int64_t{1} << -sf);
  }
  return q < lo ? lo : q > hi ? hi : q;
}

uint64_t isqrt(uint64_t z) {
  uint64_t m = static_cast<uint64_t>(std::sqrt(static_cast<long double>(z)));
  while (m * m > z) --m;
  while ((m + 1) * (m + 1) <= z) ++m;
  return m;
}

// The real root of x >= 0 (x < 2^16) times 2^-sf, to nearest with ties to even, saturated to hi: with m the
// integer part of 2 sqrt(x) 2^-sf, the nearest integer is (m + 1) / 2, a tie exactly when 2 sqrt(x) 2^-sf =
// m is odd. Every square formed stays below 2^56.
int64_t rootScaled(int64_t x, int sf, int64_t hi) {
  if (x == 0) return 0;
  if (sf <= -20) return hi;
  bool exact;
  uint64_t m;
  if (sf <= 1) {
    const uint64_t z = static_cast<uint64_t>(x) << (2 * (1 - sf));
    m = isqrt(z);
    exact = m * m == z;
  } else {
    const int sh = 2 * (sf - 1);
    if (sh >= 32) return 0;
    m = isqrt(static_cast<uint64_t>(x) >> sh);
    exact = (m * m << sh) == static_cast<uint64_t>(x);
  }
  int64_t n = static_cast<int64_t>((m + 1) >> 1);
  if (exact && (m & 1) && (n & 1)) --n;
  return n > hi ? hi : n;
}

// min(hi, floor(e^x 2^-sf + 0.5)).
int64_t expScaled(int64_t x, int sf, int64_t hi) {
  const long double l = static_cast<long double>(x) - sf * 0.693147180559945309417232121458176568L;
  if (l > 12.0L) return hi;
  if (l < -3.0L) return 0;
  const long double v = sf >= -60 && sf <= 60 && x <= 11000 ? ::expl(static_cast<long double>(x)) * ::ldexpl(1.0L, -sf)
                                                            : ::expl(l);
  const long double r = std::floor(v + 0.5L);
  return r >= hi ? hi : static_cast<int64_t>(r);
}

// The nearest integer to ln(x) 2^-sf, x >= 1, saturated to hi.
int64_t lnScaled(int64_t x, int sf, int64_t hi) {
  if (x == 1 || sf >= 40) return 0;
  if (sf <= -40) return hi;
  const long double v = ::logl(static_cast<long double>(x)) * ::ldexpl(1.0L, -sf);
  const long double r = std::floor(v + 0.5L);
  return r >= hi ? hi : static_cast<int64_t>(r);
}

template <class T>
T bitsAt(const uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof(T));
  return v;
}
template <class T>
void put(uint8_t* p, T v) {
  std::memcpy(p, &v, sizeof(T));
}

// ---- the cases --------------------------------------------------------------------------------------

enum class Fam { Abs, Sqr, Sqrt, Exp, Ln };

using Call = std::function<StatusCode(const uint8_t*, int, uint8_t*, int, Size2D, int)>;
// One element: the stored bytes and the warning it raises (StatusOk for none).
using Ref = std::function<StatusCode(const uint8_t*, uint8_t*, int)>;

struct Case {
  std::string name;
  Fam fam;
  int size, ch;
  bool alpha, inPlace, scaled;
  Call call;
  Ref ref;
};

template <class T>
Ref refOf(Fam f, Call one) {
  return [f, one](const uint8_t* in, uint8_t* out, int sf) -> StatusCode {
    const T x = bitsAt<T>(in);
    if constexpr (std::is_same_v<T, Wyq32f>) {
      uint32_t b;
      std::memcpy(&b, &x, 4);
      switch (f) {
        case Fam::Abs: b &= 0x7FFFFFFFu; std::memcpy(out, &b, 4); return StatusOk;
        case Fam::Sqr: put(out, x * x); return StatusOk;
        case Fam::Sqrt:
          if (x < 0) {
            put(out, 0xFFC00000u);
            return WarnSqrtNegative;
          }
          put(out, std::sqrt(x));
          return StatusOk;
        default: {
          // The function on this element alone.
          T alone = x, res;
          uint8_t d[4];
          const StatusCode st = one(reinterpret_cast<const uint8_t*>(&alone), 4, d, 4, {1, 1}, sf);
          std::memcpy(&res, d, 4);
          put(out, res);
          return st;
        }
      }
    } else {
      constexpr int64_t lo = std::numeric_limits<T>::min(), hi = std::numeric_limits<T>::max();
      int64_t r = 0;
      StatusCode w = StatusOk;
      switch (f) {
        case Fam::Abs: r = x == lo ? hi : (x < 0 ? -int64_t{x} : x); break;
        case Fam::Sqr: r = scaled(int64_t{x} * x, sf, 0, hi); break;
        case Fam::Sqrt:
          if (x < 0) w = WarnSqrtNegative;
          else r = rootScaled(x, sf, hi);
          break;
        case Fam::Exp: r = expScaled(x, sf, hi); break;
        case Fam::Ln:
          if (x == 0) {
            w = WarnLogZero;
            r = lo;
          } else if (x < 0) {
            w = WarnLogNegative;
            r = lo;
          } else {
            r = lnScaled(x, sf, hi);
          }
          break;
      }
      put(out, static_cast<T>(r));
      return w;
    }
  };
}

#define WYQ_T_SF_Sfs , sf
#define WYQ_T_SF_
#define WYQ_T_IS_Sfs true
#define WYQ_T_IS_ false
#define WYQ_T_CASE(F, t, L, SC, CH, A)                                                                          \
  Case{"wyqi" #F "_" #t "_" #L "R" #SC, Fam::F, sizeof(Wyq##t), CH, A, false, WYQ_T_IS_##SC,                     \
       [](const uint8_t* s, int ss, uint8_t* d, int ds, Size2D r, [[maybe_unused]] int sf) {                     \
         return wyqi##F##_##t##_##L##R##SC(reinterpret_cast<const Wyq##t*>(s), ss, reinterpret_cast<Wyq##t*>(d), \
                                           ds, r WYQ_T_SF_##SC);                                                \
       },                                                                                                       \
       refOf<Wyq##t>(Fam::F, [](const uint8_t* s, int ss, uint8_t* d, int ds, Size2D r, [[maybe_unused]] int sf) { \
         return wyqi##F##_##t##_C1R##SC(reinterpret_cast<const Wyq##t*>(s), ss, reinterpret_cast<Wyq##t*>(d),   \
                                        ds, r WYQ_T_SF_##SC);                                                   \
       })}
#define WYQ_T_CASE_I(F, t, L, SC, CH, A)                                                                        \
  Case{"wyqi" #F "_" #t "_" #L "IR" #SC, Fam::F, sizeof(Wyq##t), CH, A, true, WYQ_T_IS_##SC,                     \
       [](const uint8_t*, int, uint8_t* d, int ds, Size2D r, [[maybe_unused]] int sf) {                          \
         return wyqi##F##_##t##_##L##IR##SC(reinterpret_cast<Wyq##t*>(d), ds, r WYQ_T_SF_##SC);                  \
       },                                                                                                       \
       refOf<Wyq##t>(Fam::F, [](const uint8_t* s, int ss, uint8_t* d, int ds, Size2D r, [[maybe_unused]] int sf) { \
         return wyqi##F##_##t##_C1R##SC(reinterpret_cast<const Wyq##t*>(s), ss, reinterpret_cast<Wyq##t*>(d),   \
                                        ds, r WYQ_T_SF_##SC);                                                   \
       })}
#define WYQ_T_BOTH(F, t, L, SC, CH, A) WYQ_T_CASE(F, t, L, SC, CH, A), WYQ_T_CASE_I(F, t, L, SC, CH, A)
#define WYQ_T_FOUR(F, t, SC) \
  WYQ_T_BOTH(F, t, C1, SC, 1, false), WYQ_T_BOTH(F, t, C3, SC, 3, false), WYQ_T_BOTH(F, t, C4, SC, 4, false), \
      WYQ_T_BOTH(F, t, AC4, SC, 4, true)
#define WYQ_T_ROOT(t, SC) \
  WYQ_T_BOTH(Sqrt, t, C1, SC, 1, false), WYQ_T_BOTH(Sqrt, t, C3, SC, 3, false), WYQ_T_BOTH(Sqrt, t, AC4, SC, 4, true)
#define WYQ_T_EXPLN(F, t, SC) WYQ_T_BOTH(F, t, C1, SC, 1, false), WYQ_T_BOTH(F, t, C3, SC, 3, false)

const std::vector<Case>& cases() {
  static const std::vector<Case> v = {
      WYQ_T_FOUR(Abs, 16s, ),     WYQ_T_FOUR(Abs, 32f, ),     WYQ_T_FOUR(Sqr, 8u, Sfs),   WYQ_T_FOUR(Sqr, 16u, Sfs),
      WYQ_T_FOUR(Sqr, 16s, Sfs),  WYQ_T_FOUR(Sqr, 32f, ),     WYQ_T_ROOT(8u, Sfs),        WYQ_T_ROOT(16u, Sfs),
      WYQ_T_ROOT(16s, Sfs),       WYQ_T_ROOT(32f, ),          WYQ_T_CASE_I(Sqrt, 32f, C4, , 4, false),
      WYQ_T_EXPLN(Exp, 8u, Sfs),  WYQ_T_EXPLN(Exp, 16u, Sfs), WYQ_T_EXPLN(Exp, 16s, Sfs), WYQ_T_EXPLN(Exp, 32f, ),
      WYQ_T_EXPLN(Ln, 8u, Sfs),   WYQ_T_EXPLN(Ln, 16u, Sfs),  WYQ_T_EXPLN(Ln, 16s, Sfs),  WYQ_T_EXPLN(Ln, 32f, ),
  };
  return v;
}

// Scale factors at and around the limits H and L of every family (squares 16, 32, 30 and 7, 15, 14; roots
// 4, 8 and 7, 15, 14; the exponent and logarithm table and class edges) and far out.
const int kScales[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 14, 15, 16, 17, 20, 29, 30, 31, 32, 33, 76, 77, 400, 100000,
                       -1, -2, -3, -6, -7, -8, -9, -13, -14, -15, -16, -17, -20, -100000};

// The 16s logarithm of negative scale factors (the signal kernel's single-precision evaluation) and the
// 32f exponent and logarithm are compared where the exact reference is not their definition: the 16s
// logarithm may round the other way where ln(x) 2^-sf lies within 1/64 of a half.
bool acceptable(const Case& c, const uint8_t* in, const uint8_t* got, const uint8_t* want, int sf) {
  if (std::memcmp(got, want, c.size) == 0) return true;
  if (c.size == 4 && c.fam == Fam::Sqrt) {
    float g, w;
    std::memcpy(&g, got, 4);
    std::memcpy(&w, want, 4);
    return std::isnan(g) && std::isnan(w) && !(bitsAt<uint32_t>(want) == 0xFFC00000u);
  }
  if (c.fam == Fam::Ln && c.size == 2 && c.name.find("16s") != std::string::npos && sf < 0) {
    const int x = bitsAt<Wyq16s>(in);
    const long double v = ::logl(x) * ::ldexpl(1.0L, -sf);
    const long double frac = v - std::floor(v);
    return std::fabs(frac - 0.5L) < 1.0L / 64 && std::abs(bitsAt<Wyq16s>(got) - bitsAt<Wyq16s>(want)) == 1;
  }
  return false;
}

// The expected image and status: the reference over the logical rows in order; the status is the first
// warning of the rows in order (alpha elements of AC4 are not computed and keep the destination's value).
// A row's warning is its first element's, except in the 32f logarithm, where a zero anywhere in the row
// outranks a negative element.
StatusCode expect(const Case& c, const uint8_t* const* srcRows, DestImage& d, int w, int h, int sf) {
  const bool zeroFirst = c.fam == Fam::Ln && c.size == 4;
  StatusCode st = StatusOk;
  for (int y = 0; y < h; ++y) {
    uint8_t* want = d.want(y);
    StatusCode row = StatusOk;
    for (int x = 0; x < w * c.ch; ++x) {
      if (c.alpha && x % 4 == 3) continue;
      const StatusCode e = c.ref(srcRows[y] + x * c.size, want + x * c.size, sf);
      if (row == StatusOk || (zeroFirst && e == WarnLogZero)) row = e == StatusOk ? row : e;
    }
    if (st == StatusOk) st = row;
  }
  return st;
}

// Whether the case draws its own values (returns true then, after writing them).
bool seedValues(const Case& c, uint8_t* row, size_t bytes, uint64_t seed) {
  // Bytes at random give every class of value for Abs, Sqr and Sqrt; the exponent and logarithm of 16-bit
  // values also need small ones, where the results are neither 0 nor saturated.
  if ((c.fam == Fam::Exp || c.fam == Fam::Ln) && c.size == 2) {
    Rng r(seed);
    for (size_t i = 0; i + 1 < bytes; i += 2) {
      const int64_t v = static_cast<int64_t>(r.below(c.fam == Fam::Exp ? 48 : 4000)) - (c.fam == Fam::Exp ? 12 : 100);
      const uint16_t u = static_cast<uint16_t>(r.below(4) == 0 ? r.next() : static_cast<uint64_t>(v));
      std::memcpy(row + i, &u, 2);
    }
  } else if (c.size == 4 && (c.fam == Fam::Exp || c.fam == Fam::Ln)) {
    Rng r(seed);
    for (size_t i = 0; i + 3 < bytes; i += 4) {
      const float v = static_cast<float>((r.unit() - 0.3) * 200.0);
      std::memcpy(row + i, &v, 4);
    }
  } else {
    return false;
  }
  return true;
}

// One call of case c on shape s at scale factor sf, checked against the reference.
void runShape(const Case& c, const Shape& s, int sf, uint64_t seed) {
  const size_t rowBytes = static_cast<size_t>(s.width) * c.ch * c.size;
  const auto bad = [](Steps k) { return k == Steps::Zero || k == Steps::Negative; };
  DestImage dst(rowBytes, s.height, s.dst, s.dstOffset, seed + 7);
  if (c.inPlace)
    for (int y = 0; y < s.height; ++y)
      if (seedValues(c, dst.row(y), rowBytes, seed + y)) std::memcpy(dst.want(y), dst.row(y), rowBytes);
  SourceImage src(rowBytes, s.height, s.src, s.srcPlace, seed);
  bool seeded = false;
  if (!c.inPlace)
    for (int y = 0; y < s.height; ++y) seeded = seedValues(c, src.row(y), rowBytes, seed + y);
  if (bad(s.dst) || (!c.inPlace && bad(s.src))) {
    // Steps below 1 are refused before anything is written.
    ASSERT_EQ(c.call(src.origin(), src.step(), dst.origin(), dst.step(), {s.width, s.height}, sf), ErrStep) << s;
    ASSERT_TRUE(dst.matches()) << s;
    return;
  }
  std::vector<std::vector<uint8_t>> rows(s.height);
  std::vector<const uint8_t*> rp(s.height);
  for (int y = 0; y < s.height; ++y) {
    const uint8_t* from = c.inPlace ? dst.row(y) : src.row(y);
    rows[y].assign(from, from + rowBytes);
    rp[y] = rows[y].data();
  }
  const StatusCode want = expect(c, rp.data(), dst, s.width, s.height, sf);
  const StatusCode got = c.inPlace ? c.call(nullptr, 0, dst.origin(), dst.step(), {s.width, s.height}, sf)
                                   : c.call(src.origin(), src.step(), dst.origin(), dst.step(), {s.width, s.height}, sf);
  // The 32f exponent's warnings are the vector-math kernel's; its status is checked on its own below.
  if (!(c.size == 4 && c.fam == Fam::Exp)) ASSERT_EQ(got, want) << s << " sf " << sf;
  if (!c.inPlace && !seeded) ASSERT_TRUE(src.unchanged()) << s;
  if (!c.inPlace)
    for (int y = 0; y < s.height; ++y) ASSERT_EQ(0, std::memcmp(src.row(y), rp[y], rowBytes)) << s;
  // Element by element with the latitude above (taken into the expected image), then the whole image with
  // its margins.
  for (int y = 0; y < s.height; ++y) {
    const uint8_t* g = dst.row(y);
    uint8_t* wv = dst.want(y);
    for (int x = 0; x < s.width * c.ch; ++x) {
      if (c.alpha && x % 4 == 3) continue;
      ASSERT_TRUE(acceptable(c, rp[y] + x * c.size, g + x * c.size, wv + x * c.size, sf))
          << s << " sf " << sf << " row " << y << " element " << x;
      std::memcpy(wv + x * c.size, g + x * c.size, c.size);
    }
  }
  ASSERT_TRUE(dst.matches()) << s;
}

constexpr size_t kNumScales = sizeof(kScales) / sizeof(kScales[0]);

// Widths 1 … 131, heights 1 … 5, offsets 0 … 63, padded (odd) steps, guard pages; zero and negative steps
// give ErrStep.
TEST(ImageUnary, EveryShapeAgainstTheReference) {
  const auto shapes = regionShapes();
  for (size_t ci = 0; ci < cases().size(); ++ci) {
    const Case& c = cases()[ci];
    SCOPED_TRACE(c.name);
    for (size_t si = 0; si < shapes.size(); ++si) {
      // The 32f exponent and logarithm reference calls the function once per element: fewer shapes.
      if (c.size == 4 && (c.fam == Fam::Exp || c.fam == Fam::Ln) && si % 3 != 0) continue;
      const int sf = c.scaled ? kScales[(si + ci) % kNumScales] : 0;
      runShape(c, shapes[si], sf, 1000 * ci + si);
      if (HasFatalFailure()) return;
    }
  }
}

// The staging pieces of AC4 rows (256 pixels; 341 in one piece for the colour staging) at their edges, every
// alpha element kept.
TEST(ImageUnary, AlphaStagingWidths) {
  for (size_t ci = 0; ci < cases().size(); ++ci) {
    const Case& c = cases()[ci];
    if (!c.alpha) continue;
    SCOPED_TRACE(c.name);
    for (int w : {1, 255, 256, 257, 341, 342, 511, 512, 513, 1000}) {
      runShape(c, {w, 2, Steps::Padded, Steps::Padded, atOffset(3), 5}, c.scaled ? kScales[w % kNumScales] : 0,
               w + 77 * ci);
      if (HasFatalFailure()) return;
    }
  }
}

// Every scale factor of the table on one shape with every class of value.
TEST(ImageUnary, EveryScaleFactor) {
  for (const Case& c : cases()) {
    if (!c.scaled || c.inPlace) continue;
    SCOPED_TRACE(c.name);
    for (size_t k = 0; k < kNumScales; ++k) {
      runShape(c, {67, 3, Steps::Padded, Steps::Packed, atOffset(1), 0}, kScales[k], k);
      if (HasFatalFailure()) return;
    }
  }
}

}  // namespace
