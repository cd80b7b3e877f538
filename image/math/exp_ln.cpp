// Exponent and natural logarithm of images, C1 and C3, in place or not.
//
// Integer results follow one rule at every scale factor: exponent min(max, floor(e^x 2^-sf + 0.5)) (its one
// exact half, e^0 2^-1, rounds up), logarithm the nearest integer to ln(x) 2^-sf saturated to the type, so
// no result depends on the caller's rounding mode.
//   8u exponent and logarithm: a table of all 256 results built once per call.
//   16u exponent: for sf <= 76 every x >= 64 saturates (e^64 2^-76 > 65536), so a table of x = 0..63;
//                 above, the 32-bit signal kernel over the row, clamped to 65535.
//   16u logarithm: sf >= 5 gives 0 (ln 65535 / 32 < 1/2); sf <= -17 saturates every x >= 2 (ln 2 2^17 >
//                 65535); sf = -1 .. 4 counts the (at most 22) thresholds found for the call; the rest
//                 rounds a single-precision estimate where it lies clear of a half and computes the others
//                 in double, whose error lies far below the distance of any ln(x) 2^-sf (x < 2^16,
//                 -16 <= sf) from a half.
//   16s and 32f: the signal functions. Both logarithms return the first warning of their rows; so do the
//   exponents (a 32f overflow in an early row is not lost behind a clean last row).
// x = 0 stores 0 in the 8u and 16u logarithms and makes the row return WarnLogZero.
#include "image/math/math.h"
#include "signal/math/scalar_math.h"
#include "signal/math/vector_math.h"
#include "simd/simd.h"
#include "wyq/wyqsignal.h"

extern "C" decltype(wyqsExp_32f) WYQ_FN(wyqsExp_32f);
extern "C" decltype(wyqsLn_32f) WYQ_FN(wyqsLn_32f);

WYQ_NS_BEGIN
namespace image {
namespace math {
namespace {

// 2^-sf for -1022 <= -sf <= 1023.
inline double pow2Neg(int32_t sf) { return simd::doubleOf(static_cast<uint64_t>(1023 - sf) << 52); }

// d[i] = lut[s[i]] through a copy of the table on the stack, which no store to d can alias.
template <class T>
inline void lookup(const T* table, const T* s, T* d, int32_t n) {
  T t[256];
  for (int32_t i = 0; i < 256; ++i) t[i] = table[i];
  for (int32_t i = 0; i < n; ++i) d[i] = t[s[i]];
}

// The 32-bit exponent kernel over n values of x, clamped to max.
template <class T>
inline void expClamped(const T* x, T* d, int32_t n, int32_t sf, int32_t max) {
  int32_t a[256], r[256];
  for (int32_t i = 0; i < n; i += 256) {
    const int32_t m = n - i < 256 ? n - i : 256;
    for (int32_t j = 0; j < m; ++j) a[j] = x[i + j];
    ownsExp_32s(a, r, m, sf);
    for (int32_t j = 0; j < m; ++j) d[i + j] = static_cast<T>(r[j] > max ? max : r[j]);
  }
}

// The exponent of 8u and 16u: a table of x = 0 .. K - 1, every larger x the maximum (16u: only where that
// holds, else the kernel over the row).
template <class T>
struct ExpRow {
  static constexpr int32_t kK = sizeof(T) == 1 ? 256 : 64;
  static constexpr int32_t kMax = sizeof(T) == 1 ? 255 : 65535;
  T lut[kK];
  int32_t sf;
  bool table;
  explicit ExpRow(int32_t s) : sf(s), table(sizeof(T) == 1 || s <= 76) {
    if (!table) return;
    T x[kK];
    for (int32_t i = 0; i < kK; ++i) x[i] = static_cast<T>(i);
    expClamped(x, lut, kK, sf, kMax);
  }
  StatusCode operator()(const T* s, T* d, int32_t n) const {
    if (!table) {
      expClamped(s, d, n, sf, kMax);
    } else if constexpr (sizeof(T) == 1) {
      lookup(lut, s, d, n);
    } else {
      for (int32_t i = 0; i < n; ++i) {
        const int32_t x = s[i];
        d[i] = x < kK ? lut[x] : static_cast<T>(kMax);
      }
    }
    return StatusOk;
  }
};

// The nearest integer to ln(x) 2^-sf for x >= 1, saturated to max; -16 <= sf here.
inline int32_t lnRounded(int32_t x, int32_t sf, int32_t max) {
  if (x <= 1) return 0;
  const double v = wyqsLogOne(static_cast<double>(x)) * pow2Neg(sf);
  return v >= static_cast<double>(max) ? max : static_cast<int32_t>(v + 0.5);
}

struct Ln8uRow {
  Wyq8u lut[256];
  explicit Ln8uRow(int32_t sf) {
    // sf >= 4: ln 255 / 16 < 1/2; sf <= -9: ln 2 2^9 > 255.
    for (int32_t x = 0; x < 256; ++x)
      lut[x] = static_cast<Wyq8u>(x <= 1 || sf >= 4 ? 0 : sf <= -9 ? 255 : lnRounded(x, sf, 255));
  }
  StatusCode operator()(const Wyq8u* s, Wyq8u* d, int32_t n) const {
    bool zero = false;
    for (int32_t i = 0; i < n; ++i) zero |= s[i] == 0;
    lookup(lut, s, d, n);
    return zero ? WarnLogZero : StatusOk;
  }
};

struct Ln16uRow {
  enum class Kind { Zero, Saturate, Thresholds, Computed };
  Kind kind;
  int32_t sf;
  int32_t count = 0;
  int32_t th[24];  // th[k]: the smallest x whose result is k + 1
  explicit Ln16uRow(int32_t s) : sf(s) {
    if (sf >= 5) kind = Kind::Zero;
    else if (sf <= -17) kind = Kind::Saturate;
    else if (sf >= -1) kind = Kind::Thresholds;
    else kind = Kind::Computed;
    if (kind != Kind::Thresholds) return;
    // The results are non-decreasing in x: bisect for the first x of each value up to that of 65535.
    const int32_t top = lnRounded(65535, sf, 65535);
    for (int32_t k = 1; k <= top; ++k) {
      int32_t lo = 2, hi = 65535;
      while (lo < hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        if (lnRounded(mid, sf, 65535) >= k) hi = mid;
        else lo = mid + 1;
      }
      th[count++] = lo;
    }
  }
  // Blocks through the single-precision vector logarithm (21 correct bits: an error within 1/32 for every
  // value under 2^16; the scaling by 2^-sf is exact): an estimate further than 1/16 from a half rounds as
  // the exact value does; the others are computed in double. The domain is finite (x < 2^16, sf -16 .. -2)
  // and every point of it gives the exactly rounded value.
  void computed(const Wyq16u* s, Wyq16u* d, int32_t n) const {
    const double scale = pow2Neg(sf);
    for (int32_t i = 0; i < n; i += 256) {
      const int32_t m = n - i < 256 ? n - i : 256;
      // The block's values kept aside (in place, d is s); zeros go in as 1, which raises no flag and gives
      // the 0 they store.
      Wyq16u x[256];
      float l[256];
      for (int32_t j = 0; j < m; ++j) x[j] = s[i + j];
      for (int32_t j = 0; j < m; ++j) l[j] = x[j] == 0 ? 1.0f : static_cast<float>(x[j]);
      WYQ_FN(wyqsLn_32f)(l, l, m);
      // The estimates rounded (a plain loop in vector lanes), then the positions of those near a half
      // listed without a branch.
      int32_t r[256], nearHalf[256];
      for (int32_t j = 0; j < m; ++j) {
        const double v = static_cast<double>(l[j]) * scale;
        const double c = v < 65536.0 ? v : 65536.0;
        const double f = c - static_cast<double>(static_cast<int32_t>(c));
        const int32_t q = static_cast<int32_t>(c + 0.5);
        r[j] = q > 65535 ? 65535 : q;
        nearHalf[j] = static_cast<int32_t>(f > 0.4375) & static_cast<int32_t>(f < 0.5625);
      }
      for (int32_t j = 0; j < m; ++j) d[i + j] = static_cast<Wyq16u>(r[j]);
      int32_t near[256], count = 0;
      for (int32_t j = 0; j < m; ++j) {
        near[count] = j;
        count += nearHalf[j];
      }
      for (int32_t k = 0; k < count; ++k) {
        const int32_t j = near[k];
        d[i + j] = static_cast<Wyq16u>(lnRounded(x[j], sf, 65535));
      }
    }
  }

  StatusCode operator()(const Wyq16u* s, Wyq16u* d, int32_t n) const {
    bool zero = false;
    for (int32_t i = 0; i < n; ++i) zero |= s[i] == 0;
    switch (kind) {
      case Kind::Zero:
        for (int32_t i = 0; i < n; ++i) d[i] = 0;
        break;
      case Kind::Saturate:
        for (int32_t i = 0; i < n; ++i) d[i] = s[i] >= 2 ? 65535 : 0;
        break;
      case Kind::Thresholds:
        // Blocks of the row, one threshold at a time over the block: a compare and an add per lane.
        for (int32_t i = 0; i < n; i += 256) {
          const int32_t m = n - i < 256 ? n - i : 256;
          uint16_t x[256], r[256] = {};
          for (int32_t j = 0; j < m; ++j) x[j] = s[i + j];
          for (int32_t k = 0; k < count; ++k) {
            const uint16_t t = static_cast<uint16_t>(th[k]);
            for (int32_t j = 0; j < m; ++j) r[j] = static_cast<uint16_t>(r[j] + (x[j] >= t));
          }
          for (int32_t j = 0; j < m; ++j) d[i + j] = r[j];
        }
        break;
      case Kind::Computed:
        computed(s, d, n);
        break;
    }
    return zero ? WarnLogZero : StatusOk;
  }
};

auto exp16sRow(int32_t sf) {
  return [sf](const Wyq16s* s, Wyq16s* d, int32_t n) {
    ownsExp_16s(s, d, n, sf);
    return StatusOk;
  };
}
auto ln16sRow(int32_t sf) {
  return [sf](const Wyq16s* s, Wyq16s* d, int32_t n) { return ownsLn_16s(s, d, n, sf); };
}
constexpr auto kExp32fRow = [](const Wyq32f* s, Wyq32f* d, int32_t n) { return WYQ_FN(wyqsExp_32f)(s, d, n); };

// The 32f logarithm: the signal function on each row. Short rows cost that call more than their elements,
// so runs of them whose elements are all positive normal numbers go through one call on a stack copy.
// Such a run gives what its rows give one by one: those elements take the kernel's vector formula lane by
// lane whatever the grouping, report nothing and meet no comparison in the scan for negatives, so every
// row's status is StatusOk, and the floating-point state the call sets and restores ends as after the
// row calls (the caller's environment is the same for every one of them). A run holding any other element
// goes row by row. The copy reads a run's sources before it writes their destinations, so it serves only
// where no destination row of a run can meet a later source row: in place with rows apart, or source and
// destination regions apart.
struct Ln32fRow {
  static constexpr uint64_t kRun = 1024;  // elements of the stack copy

  StatusCode operator()(const Wyq32f* s, Wyq32f* d, int32_t n) const { return WYQ_FN(wyqsLn_32f)(s, d, n); }

  // Copies n elements to b; whether all of them are positive normal numbers (tested on the bits: raises
  // nothing).
  static bool copyPlain(const Wyq32f* s, Wyq32f* b, uint64_t n) {
    using V = simd::Vec<uint32_t, simd::kFloatBytes>;
    constexpr uint64_t K = simd::Lanes<V>::kN;
    constexpr uint32_t kLeast = 0x00800000u, kSpan = 0x7F7FFFFFu - kLeast;
    V odd{};
    uint64_t i = 0;
    for (; i + K <= n; i += K) {
      const V u = simd::load<V>(s + i);
      odd |= (u - kLeast) > kSpan;
      simd::store(b + i, u);
    }
    uint32_t rest = 0;
    for (; i < n; ++i) {
      uint32_t u;
      __builtin_memcpy(&u, s + i, sizeof u);
      rest |= static_cast<uint32_t>(u - kLeast > kSpan);
      b[i] = s[i];
    }
    for (uint64_t k = 0; k < K; ++k) rest |= odd[k];
    return rest == 0;
  }

  StatusCode region(const Wyq32f* a, intptr_t as, Wyq32f* d, intptr_t ds, uint64_t elems, intptr_t rows) const {
    const uint64_t bytes = elems * sizeof(Wyq32f);
    auto span = [&](const void* p, intptr_t step) {
      const uintptr_t lo = reinterpret_cast<uintptr_t>(p);
      return lo + static_cast<uint64_t>(rows - 1) * static_cast<uint64_t>(step) + bytes;
    };
    const bool apart = a == d ? as == ds && static_cast<uint64_t>(as) >= bytes
                              : span(a, as) <= reinterpret_cast<uintptr_t>(d) ||
                                    span(d, ds) <= reinterpret_cast<uintptr_t>(a);
    if (rows < 2 || 2 * elems > kRun || !apart) return eachRowOf(a, as, d, ds, elems, rows, *this);
    const intptr_t per = static_cast<intptr_t>(kRun / elems);
    alignas(32) Wyq32f buf[kRun];
    StatusCode st = StatusOk;
    for (intptr_t y = 0; y < rows; y += per) {
      const intptr_t m = rows - y < per ? rows - y : per;
      bool plain = true;
      for (intptr_t k = 0; k < m; ++k) plain &= copyPlain(rowAt(a, as, y + k), buf + k * elems, elems);
      if (plain) {
        st = firstOf(st, (*this)(buf, buf, static_cast<int32_t>(m * static_cast<intptr_t>(elems))));
        for (intptr_t k = 0; k < m; ++k) __builtin_memcpy(rowAt(d, ds, y + k), buf + k * elems, bytes);
      } else {
        st = firstOf(st, eachRowOf(rowAt(a, as, y), as, rowAt(d, ds, y), ds, elems, m, *this));
      }
    }
    return st;
  }
};

}  // namespace
}  // namespace math
}  // namespace image
WYQ_NS_END

#define WYQ_IMATH_EXPLN(NAME, t, SC, ROW)     \
  WYQ_IMATH_BOTH(NAME, t, C1, SC, All, ROW)  \
  WYQ_IMATH_BOTH(NAME, t, C3, SC, All, ROW)

WYQ_IMATH_EXPLN(Exp, 8u, Sfs, wyq_imath::ExpRow<Wyq8u>(sf))
WYQ_IMATH_EXPLN(Exp, 16u, Sfs, wyq_imath::ExpRow<Wyq16u>(sf))
WYQ_IMATH_EXPLN(Exp, 16s, Sfs, wyq_imath::exp16sRow(sf))
WYQ_IMATH_EXPLN(Exp, 32f, , wyq_imath::kExp32fRow)
WYQ_IMATH_EXPLN(Ln, 8u, Sfs, wyq_imath::Ln8uRow(sf))
WYQ_IMATH_EXPLN(Ln, 16u, Sfs, wyq_imath::Ln16uRow(sf))
WYQ_IMATH_EXPLN(Ln, 16s, Sfs, wyq_imath::ln16sRow(sf))
WYQ_IMATH_EXPLN(Ln, 32f, , wyq_imath::Ln32fRow{})
