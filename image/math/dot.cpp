// Dot products of two images (one double per channel) and column dot products of a list of rows.
//
// Image dot products: every element converted exactly to double (32u as unsigned), each product one double
// multiplication, the additions in a fixed order that depends only on the region, never on addresses:
//   multi-channel forms   one accumulator per channel, pixel after pixel, row after row (for 32f, where NaNs
//                         meet, the accumulator's survives, then the first source's);
//   8u C1                 one accumulator, element after element;
//   16u, 16s C1           a running total t; a row of 8 or more elements takes its blocks of 8 (from the
//                         row start) into eight lanes, lane 0 starting at t, combined as
//                         ((l0 + l2) + (l4 + l6)) + ((l1 + l3) + (l5 + l7)); the rest added one by one;
//   32u, 32s C1           a running total t; a row of 8 or more takes its blocks of 8 into four lanes
//                         (lane j gets p_j, then p_j+4), lane 0 starting at t, combined as
//                         (l0 + l2) + (l1 + l3); the rest one by one;
//   32f C1                two accumulators over the whole region: blocks of 4 add p0, p1, p2, p3 to
//                         s0, s1, s0, s1; a rest of 2 or 3 adds the next two to s0 and s1, a last one to
//                         s0; the result s0 + s1. Where NaNs meet, the first operand's survives in each
//                         sum s + a b and product a b (s, then a), and in s0 + s1.
// The 8- and 16-bit products are integers below 2^33 and every sum of them is exact while the sum of
// their magnitudes stays below 2^53; up to that point any order gives the same double, so those rows are
// summed in 64-bit integers, and the defined double order takes over from the first row that could pass it.
//
// Column dot products: dst[x] = sum of row_k[x] tap_k, each product and sum rounded to the type. One or two
// taps: row 0 times tap 0 by the signal multiplication by a constant (1.0 copies, 0.0 stores +0.0), then
// d = row_1 tap_1 + d. Three or more: d = (r0 t0 + r1 t1) + r2 t2, each further group of three
// d = ((rk tk + rk+1 tk+1) + rk+2 tk+2) + d, each remaining row d = rk tk + d, at every address.
#include <string.h>

#include "image/image.h"
#include "simd/first_nan_add.h"
#include "simd/double_lanes.h"
#include "simd/simd.h"
#include "wyq/wyqsignal.h"

extern "C" decltype(wyqsMulC_32f) WYQ_FN(wyqsMulC_32f);
extern "C" decltype(wyqsMulC_64f) WYQ_FN(wyqsMulC_64f);

WYQ_NS_BEGIN
namespace image {
namespace math {
namespace {

template <class T>
inline double wide(T x) {
  return static_cast<double>(x);
}
template <class T>
inline double prod(T x, T y) {
  return wide(x) * wide(y);
}

template <class T>
constexpr bool kSmallInt = sizeof(T) <= 2;
constexpr uint64_t kExact = uint64_t{1} << 53;

// The double order of one C1 row, from the running total t.
template <class T>
inline double orderedRow(double t, const T* a, const T* b, size_t n) {
  size_t j = 0;
  if constexpr (sizeof(T) == 2 || std::is_same_v<T, Wyq32s> || std::is_same_v<T, Wyq32u>) {
    if (n >= 8) {
      const size_t blocks = n / 8;
      if constexpr (sizeof(T) == 2) {
        double q[8] = {t, 0, 0, 0, 0, 0, 0, 0};
        for (size_t i = 0; i < blocks; ++i)
          for (size_t k = 0; k < 8; ++k) q[k] += prod(a[8 * i + k], b[8 * i + k]);
        t = ((q[0] + q[2]) + (q[4] + q[6])) + ((q[1] + q[3]) + (q[5] + q[7]));
      } else {
        double q[4] = {t, 0, 0, 0};
        for (size_t i = 0; i < blocks; ++i) {
          for (size_t k = 0; k < 4; ++k) q[k] += prod(a[8 * i + k], b[8 * i + k]);
          for (size_t k = 0; k < 4; ++k) q[k] += prod(a[8 * i + 4 + k], b[8 * i + 4 + k]);
        }
        t = (q[0] + q[2]) + (q[1] + q[3]);
      }
      j = blocks * 8;
    }
  }
  for (; j < n; ++j) t += prod(a[j], b[j]);
  return t;
}

// Channels 0 .. N - 1 of pixels of P elements, one accumulator each.
template <int P, int N, class T>
inline void pixelsRow(double* acc, const T* a, const T* b, size_t pixels) {
  for (size_t x = 0; x < pixels; ++x)
    for (int k = 0; k < N; ++k) acc[k] += prod(a[P * x + k], b[P * x + k]);
}

// The 32f form of pixelsRow over rows y0 .. h - 1, each sum and product keeping its first operand's NaN
// (as in the C1 form). The channels are the lanes of registers kept over all the rows: all four in one of
// 32 bytes, else 0, 1 in one and 2, 3 in another (channel 2 alone for three channels, so that no read
// passes the pixel's channels). Each lane's product and sum is that channel's own.
template <int P, int N>
inline void pixelRows32f(double* acc, const Wyq32f* a, int32_t as, const Wyq32f* b, int32_t bs, int32_t y0, int32_t h,
                         size_t pixels) {
  using D = simd::Vec<double, 16>;
  const auto add = [](auto x, auto y) { return simd::addKeepingFirstNaN(x, y); };
  const auto mul = [](auto x, auto y) { return simd::mulKeepingFirstNaN(x, y); };
  if constexpr (N == 4 && simd::kFloatBytes == 32) {
    using D4 = simd::Vec<double, 32>;
    D4 s = simd::load<D4>(acc);
    for (int32_t y = y0; y < h; ++y) {
      const Wyq32f* ra = rowAt(a, as, y);
      const Wyq32f* rb = rowAt(b, bs, y);
      for (size_t x = 0; x < pixels; ++x)
        s = add(s, mul(simd::loadWidenFloat<D4>(ra + P * x), simd::loadWidenFloat<D4>(rb + P * x)));
    }
    const simd::Vec<double, 16> lo = simd::lowHalf(s), hi = simd::highHalf(s);
    simd::store(acc, lo);
    simd::store(acc + 2, hi);
  } else if constexpr (N == 4) {
    D lo = simd::load<D>(acc), hi = simd::load<D>(acc + 2);
    for (int32_t y = y0; y < h; ++y) {
      const Wyq32f* ra = rowAt(a, as, y);
      const Wyq32f* rb = rowAt(b, bs, y);
      for (size_t x = 0; x < pixels; ++x) {
        D alo, ahi, blo, bhi;
        simd::widen(simd::load<simd::Vec<float, 16>>(ra + P * x), alo, ahi);
        simd::widen(simd::load<simd::Vec<float, 16>>(rb + P * x), blo, bhi);
        lo = add(lo, mul(alo, blo));
        hi = add(hi, mul(ahi, bhi));
      }
    }
    simd::store(acc, lo);
    simd::store(acc + 2, hi);
  } else {
    D lo = simd::load<D>(acc);
    double c2 = acc[2];
    for (int32_t y = y0; y < h; ++y) {
      const Wyq32f* ra = rowAt(a, as, y);
      const Wyq32f* rb = rowAt(b, bs, y);
      for (size_t x = 0; x < pixels; ++x) {
        const Wyq32f* pa = ra + P * x;
        const Wyq32f* pb = rb + P * x;
        lo = add(lo, mul(simd::loadWidenFloat<D>(pa), simd::loadWidenFloat<D>(pb)));
        c2 = add(c2, mul(wide(pa[2]), wide(pb[2])));
      }
    }
    simd::store(acc, lo);
    acc[2] = c2;
  }
}

// The exact integer sums of one row (N channels of P-element pixels) and the sum of the magnitudes.
template <int P, int N, class T>
inline uint64_t exactRow(int64_t* s, const T* a, const T* b, size_t pixels) {
  uint64_t mag = 0;
  if constexpr (N == 1 && P == 1 && sizeof(T) == 1) {
    // 8u products (at most 65025) in 32-bit partial sums of 32768 elements, which cannot overflow.
    uint64_t sum = 0;
    for (size_t x0 = 0; x0 < pixels; x0 += 32768) {
      const size_t end = pixels - x0 < 32768 ? pixels : x0 + 32768;
      uint32_t part = 0;
      for (size_t x = x0; x < end; ++x) part += static_cast<uint32_t>(a[x] * b[x]);
      sum += part;
    }
    s[0] += static_cast<int64_t>(sum);
    mag = sum;
  } else if constexpr (N == 1 && P == 1) {
    // Each 16-bit product is exact in 32 bits (signed for 16s, |p| <= 2^30; unsigned for 16u).
    using Prod = std::conditional_t<std::is_signed_v<T>, int32_t, uint32_t>;
    int64_t sum = 0;
    uint64_t m = 0;
    for (size_t x = 0; x < pixels; ++x) {
      const Prod p = static_cast<Prod>(static_cast<Prod>(a[x]) * static_cast<Prod>(b[x]));
      sum += p;
      if constexpr (std::is_signed_v<T>) m += static_cast<uint32_t>(p < 0 ? -p : p);
    }
    s[0] += sum;
    mag = std::is_signed_v<T> ? m : static_cast<uint64_t>(sum);
  } else {
    int64_t sum[N] = {};
    for (size_t x = 0; x < pixels; ++x)
      for (int k = 0; k < N; ++k) {
        const int64_t p = static_cast<int64_t>(a[P * x + k]) * b[P * x + k];
        sum[k] += p;
        mag += static_cast<uint64_t>(p < 0 ? -p : p);
      }
    for (int k = 0; k < N; ++k) s[k] += sum[k];
  }
  return mag;
}

// The largest magnitude of one product of T, bounding the magnitudes of a row.
template <class T>
constexpr uint64_t kMaxProduct = sizeof(T) == 1 ? 255u * 255u : std::is_signed_v<T> ? uint64_t{1} << 30 : 65535u * 65535u;

template <class V>
inline int64_t laneSum(V v) {
  int64_t s = 0;
  for (int k = 0; k < simd::Lanes<V>::kN; ++k) s += static_cast<int64_t>(v[k]);
  return s;
}

// The exact sum of the 8u products of one row. The bytes of each 16-bit lane are taken apart by a mask and
// a shift (no shuffles) and multiplied in pairs (PMADDWD: each pair at most 130050). A 32-bit lane of each
// of the two sums takes two pairs per double step, so blocks of 8192 double steps (at most 2,130,739,200)
// never wrap.
inline int64_t exactSum8u(const Wyq8u* a, const Wyq8u* b, size_t n) {
  using V = simd::VS16;
  using W = simd::Vec<int32_t, sizeof(V)>;
  using U = simd::Vec<uint16_t, sizeof(V)>;
  constexpr size_t K = sizeof(V);
  constexpr size_t kBlock = 8192 * 2 * K;
  int64_t sum = 0;
  size_t i = 0;
  while (i + K <= n) {
    const size_t end = n - i > kBlock ? i + kBlock : n;
    W even{}, odd{};
    for (; i + 2 * K <= end; i += 2 * K) {
      const U x0 = simd::load<U>(a + i), y0 = simd::load<U>(b + i);
      const U x1 = simd::load<U>(a + i + K), y1 = simd::load<U>(b + i + K);
      even += simd::mulAddPairs(simd::as<V>(x0 & 0xFF), simd::as<V>(y0 & 0xFF)) +
              simd::mulAddPairs(simd::as<V>(x1 & 0xFF), simd::as<V>(y1 & 0xFF));
      odd += simd::mulAddPairs(simd::as<V>(x0 >> 8), simd::as<V>(y0 >> 8)) +
             simd::mulAddPairs(simd::as<V>(x1 >> 8), simd::as<V>(y1 >> 8));
    }
    for (; i + K <= end; i += K) {
      const U x = simd::load<U>(a + i), y = simd::load<U>(b + i);
      even += simd::mulAddPairs(simd::as<V>(x & 0xFF), simd::as<V>(y & 0xFF));
      odd += simd::mulAddPairs(simd::as<V>(x >> 8), simd::as<V>(y >> 8));
    }
    using UW = simd::Vec<uint32_t, sizeof(V)>;
    sum += laneSum(simd::as<UW>(even)) + laneSum(simd::as<UW>(odd));
  }
  for (; i < n; ++i) sum += static_cast<int32_t>(a[i] * b[i]);
  return sum;
}

// The exact sum of the 16s products of one row. PMADDWD's pair sums v are exact but for one: two products
// of -32768 * -32768 make 2^31, which the lane holds as -2^31 (every other pair lies above -2^31 + 2^16).
// So q = lane - 1, wrapping, is v - 1 for every pair, inside the 32-bit range. Its high halves (q >> 16,
// -32768 .. 32767) and low halves (0 .. 65535) are summed in 32-bit lanes, blocks of 32768 steps keeping
// both inside; the sum is 2^16 (high sums) + (low sums) + one for each pair.
inline int64_t exactSum16s(const Wyq16s* a, const Wyq16s* b, size_t n) {
  using V = simd::VS16;
  using W = simd::Vec<int32_t, sizeof(V)>;
  using U = simd::Vec<uint32_t, sizeof(V)>;
  constexpr size_t K = simd::Lanes<V>::kN;
  constexpr size_t kBlock = 32768 * K;
  int64_t high = 0, low = 0;
  size_t i = 0;
  while (i + K <= n) {
    const size_t end = n - i > kBlock ? i + kBlock : n;
    W hi{};
    U lo{};
    // Two steps at a time where the block holds them: their halves added first (high halves to at most
    // 2^16, low halves below 2^17), which leaves the block's sums as the single steps do.
    for (; i + 2 * K <= end; i += 2 * K) {
      const U q0 = simd::as<U>(simd::mulAddPairs(simd::load<V>(a + i), simd::load<V>(b + i))) - 1u;
      const U q1 = simd::as<U>(simd::mulAddPairs(simd::load<V>(a + i + K), simd::load<V>(b + i + K))) - 1u;
      hi += (simd::as<W>(q0) >> 16) + (simd::as<W>(q1) >> 16);
      lo += (q0 & 0xFFFFu) + (q1 & 0xFFFFu);
    }
    for (; i + K <= end; i += K) {
      const U q = simd::as<U>(simd::mulAddPairs(simd::load<V>(a + i), simd::load<V>(b + i))) - 1u;
      hi += simd::as<W>(q) >> 16;
      lo += q & 0xFFFFu;
    }
    high += laneSum(hi);
    low += laneSum(lo);
  }
  int64_t sum = high * 65536 + low + static_cast<int64_t>(i / 2);
  for (; i < n; ++i) sum += static_cast<int32_t>(a[i]) * b[i];
  return sum;
}

// The exact sum of the 16u products of one row. The low and high halves of each 32-bit product come from
// PMULLW and PMULHUW (a high half is at most 0xFFFE). Each half h, its top bit flipped, is the signed
// 16-bit h - 2^15, and PMADDWD by ones adds two of them exactly: a pair of halves sums to that lane
// (-2^16 .. 2^16 - 2) plus 2^16. Blocks of 32768 steps keep the 32-bit sums of both kinds inside
// -2^31 .. 2^31 - 2^16; the row's sum is 2^16 (high sums) + (low sums), each kind with 2^16 per pair.
inline int64_t exactSum16u(const Wyq16u* a, const Wyq16u* b, size_t n) {
  using V = simd::VU16;
  using S = simd::VS16;
  using W = simd::Vec<int32_t, sizeof(V)>;
  constexpr size_t K = simd::Lanes<V>::kN;
  constexpr size_t kBlock = 32768 * K;
  const S ones = simd::splat<S>(1);
  auto pairs = [ones](V h) { return simd::mulAddPairs(simd::as<S>(h ^ 0x8000), ones); };
  int64_t high = 0, low = 0;
  size_t i = 0;
  while (i + K <= n) {
    const size_t end = n - i > kBlock ? i + kBlock : n;
    W hi{}, lo{};
    for (; i + 2 * K <= end; i += 2 * K) {
      const V x0 = simd::load<V>(a + i), y0 = simd::load<V>(b + i);
      const V x1 = simd::load<V>(a + i + K), y1 = simd::load<V>(b + i + K);
      lo += pairs(x0 * y0) + pairs(x1 * y1);
      hi += pairs(simd::mulHighUnsigned(x0, y0)) + pairs(simd::mulHighUnsigned(x1, y1));
    }
    for (; i + K <= end; i += K) {
      const V x = simd::load<V>(a + i), y = simd::load<V>(b + i);
      lo += pairs(x * y);
      hi += pairs(simd::mulHighUnsigned(x, y));
    }
    high += laneSum(hi);
    low += laneSum(lo);
  }
  const int64_t offsets = static_cast<int64_t>(i / 2) * 65536;
  int64_t sum = (high + offsets) * 65536 + low + offsets;
  for (; i < n; ++i) sum += static_cast<int64_t>(static_cast<uint32_t>(a[i]) * b[i]);
  return sum;
}

// The exact sum of the products of one C1 row of an 8- or 16-bit type.
template <class T>
inline int64_t exactSumC1(const T* a, const T* b, size_t n) {
  if constexpr (sizeof(T) == 1) return exactSum8u(a, b, n);
  else if constexpr (std::is_signed_v<T>) return exactSum16s(a, b, n);
  else return exactSum16u(a, b, n);
}

template <class T, int P, int N>
StatusCode dotProd(const T* a, int32_t as, const T* b, int32_t bs, Size2D r, double* dp) {
  if (!a || !b || !dp) return ErrNullPointer;
  if (r.width < 1 || r.height < 1 || as == 0 || bs == 0) return ErrSize;
  const size_t w = static_cast<size_t>(r.width);
  double acc[N] = {};
  int32_t y = 0;
  // A row of at most 2^31 elements keeps its sums within 64 bits (every product is below 2^32).
  if constexpr (kSmallInt<T>) {
    int64_t s[N] = {};
    uint64_t mag = 0;
    if constexpr (N == 1 && P == 1) {
      // While the rows' bound keeps the total magnitude below 2^53 no row can leave the exact range, so
      // those rows need no magnitudes; the rows after them get the test below, from the magnitudes so far
      // (the sum itself where no product is negative).
      const uint64_t bound = static_cast<uint64_t>(w) * kMaxProduct<T>;
      const uint64_t rows = (kExact - 1) / bound;
      const int32_t fast = rows < static_cast<uint64_t>(r.height) ? static_cast<int32_t>(rows) : r.height;
      // Packed rows of both images are one run of elements: one sum over them all.
      const intptr_t packed = static_cast<intptr_t>(w * sizeof(T));
      if (as == packed && bs == packed && fast > 0) {
        s[0] = exactSumC1(a, b, w * static_cast<size_t>(fast));
        y = fast;
      }
      for (; y < fast; ++y) s[0] += exactSumC1(rowAt(a, as, y), rowAt(b, bs, y), w);
      if (y < r.height) {
        if constexpr (std::is_signed_v<T>) {
          for (int32_t k = 0; k < y; ++k) {
            int64_t unused = 0;
            mag += exactRow<1, 1>(&unused, rowAt(a, as, k), rowAt(b, bs, k), w);
          }
        } else {
          mag = static_cast<uint64_t>(s[0]);
        }
      }
    }
    for (; y < r.height && static_cast<uint64_t>(w) * P <= (uint64_t{1} << 31); ++y) {
      int64_t rs[N] = {};
      uint64_t m;
      if constexpr (N == 1 && P == 1 && std::is_unsigned_v<T>) {
        rs[0] = exactSumC1(rowAt(a, as, y), rowAt(b, bs, y), w);  // no product is negative: the sum is m
        m = static_cast<uint64_t>(rs[0]);
      } else {
        m = exactRow<P, N>(rs, rowAt(a, as, y), rowAt(b, bs, y), w);
      }
      if (m >= kExact - mag) break;  // the sums could leave the exact range in this row
      mag += m;
      for (int k = 0; k < N; ++k) s[k] += rs[k];
    }
    for (int k = 0; k < N; ++k) acc[k] = static_cast<double>(s[k]);
  }
  if constexpr (N == 1 && P == 1 && std::is_same_v<T, Wyq32f>) {
    // Each sum s + a b with s, then a, as the first operand, so that where NaNs meet the one of the
    // written order survives in every build (the compiler may swap the operands of a plain + or *). s0
    // and s1 are the two lanes of one register: a block of 4 is then two lane-wise additions, (p0, p1)
    // and (p2, p3), each lane the scalar addition of the order. The products of the widened floats are
    // exact, so the chain of additions (two per four products) is all the time a block takes; with
    // 32-byte registers a block's four products are one product of them.
    using D = simd::Vec<double, 16>;
    using D4 = simd::Vec<double, 32>;
    const auto add = [](auto x, auto y) { return simd::addKeepingFirstNaN(x, y); };
    const auto mul = [](auto x, auto y) { return simd::mulKeepingFirstNaN(x, y); };
    D s{};
    for (; y < r.height; ++y) {
      const T* ra = rowAt(a, as, y);
      const T* rb = rowAt(b, bs, y);
      size_t j = 0;
      for (; j + 4 <= w; j += 4) {
        if constexpr (simd::kFloatBytes == 32) {
          const D4 p = mul(simd::loadWidenFloat<D4>(ra + j), simd::loadWidenFloat<D4>(rb + j));
          s = add(s, simd::lowHalf(p));
          s = add(s, simd::highHalf(p));
        } else {
          s = add(s, mul(simd::loadWidenFloat<D>(ra + j), simd::loadWidenFloat<D>(rb + j)));
          s = add(s, mul(simd::loadWidenFloat<D>(ra + j + 2), simd::loadWidenFloat<D>(rb + j + 2)));
        }
      }
      if (w - j >= 2) {
        s = add(s, mul(simd::loadWidenFloat<D>(ra + j), simd::loadWidenFloat<D>(rb + j)));
        j += 2;
      }
      if (j < w) s[0] = add(s[0], mul(wide(ra[j]), wide(rb[j])));
    }
    acc[0] = add(s[0], s[1]);
  } else if constexpr (N == 1 && P == 1) {
    for (; y < r.height; ++y) acc[0] = orderedRow(acc[0], rowAt(a, as, y), rowAt(b, bs, y), w);
  } else if constexpr (std::is_same_v<T, Wyq32f>) {
    pixelRows32f<P, N>(acc, a, as, b, bs, y, r.height, w);
  } else {
    for (; y < r.height; ++y) pixelsRow<P, N>(acc, rowAt(a, as, y), rowAt(b, bs, y), w);
  }
  for (int k = 0; k < N; ++k) dp[k] = acc[k];
  return StatusOk;
}

// ---- column dot products ---------------------------------------------------------------------------------

template <class T>
inline StatusCode mulC(const T* s, T v, T* d, int32_t n) {
  if constexpr (sizeof(T) == 4) return WYQ_FN(wyqsMulC_32f)(s, v, d, n);
  else return WYQ_FN(wyqsMulC_64f)(s, v, d, n);
}

// The steps of the column sums: a group of three rows, G = (q0 u0 + q1 u1) + q2 u2, added as G + d (the
// first group is d itself), or one row, added as q u + d.
enum class Step { None, Group, Single };
template <Step S>
constexpr int32_t kRowsOf = S == Step::Group ? 3 : S == Step::Single ? 1 : 0;

// One pass over w elements doing step A then step B for each, from rows q and taps u (A's then B's). Two
// steps per pass halve the passes over the destination; per element the operations and their order are
// those of one pass per step.
template <Step A, Step B, bool First, class T>
void stepPass(const T* const* q, const T* u, T* d, size_t w) {
  constexpr int32_t kA = kRowsOf<A>, kN = kA + kRowsOf<B>;
  // Rows and taps read straight into registers: staged through arrays on the stack, they were stored
  // wide and reloaded narrow on every call.
  const auto row = [q](int32_t k) { return k < kN ? q[k] : nullptr; };
  const auto tap = [u](int32_t k) { return k < kN ? u[k] : T(0); };
  const T *p0 = row(0), *p1 = row(1), *p2 = row(2), *p3 = row(3), *p4 = row(4), *p5 = row(5);
  const T t0 = tap(0), t1 = tap(1), t2 = tap(2), t3 = tap(3), t4 = tap(4), t5 = tap(5);
  for (size_t x = 0; x < w; ++x) {
    T v = First ? T(0) : d[x];
    if constexpr (A == Step::Group) {
      const T g = (p0[x] * t0 + p1[x] * t1) + p2[x] * t2;
      v = First ? g : g + v;
    } else if constexpr (A == Step::Single) {
      v = p0[x] * t0 + v;
    }
    if constexpr (B == Step::Group) {
      v = ((p3[x] * t3 + p4[x] * t4) + p5[x] * t5) + v;
    } else if constexpr (B == Step::Single) {
      v = (kA == 3 ? p3[x] * t3 : p1[x] * t1) + v;
    }
    d[x] = v;
  }
}

// The steps from step index i on (n rows, the first three the first group when n >= 3), two per pass.
template <class T>
void laterSteps(const T* const* rows, const T* taps, int32_t k, int32_t n, T* d, size_t w, bool fuse) {
  while (k < n) {
    const bool group = n - k >= 3;
    const int32_t k2 = k + (group ? 3 : 1);
    const bool two = fuse && k2 < n;
    const bool group2 = n - k2 >= 3;
    const T* const* q = rows + k;
    const T* u = taps + k;
    if (!two) {
      if (group) stepPass<Step::Group, Step::None, false>(q, u, d, w);
      else stepPass<Step::Single, Step::None, false>(q, u, d, w);
      k = k2;
    } else {
      if (group && group2) stepPass<Step::Group, Step::Group, false>(q, u, d, w);
      else if (group) stepPass<Step::Group, Step::Single, false>(q, u, d, w);
      else stepPass<Step::Single, Step::Single, false>(q, u, d, w);  // a group never follows a single
      k = k2 + (group2 ? 3 : 1);
    }
  }
}

// Each element's sums run in the defined order. Where the destination overlaps a row after the first
// group, that row must be read after the step before it has stored: one pass per step then.
template <class T>
StatusCode dotCol(const T* const* rows, const T* taps, int32_t n, T* d, int32_t width) {
  if (!rows || !taps || !d) return ErrNullPointer;
  if (width < 1 || n < 1) return ErrSize;
  for (int32_t k = 0; k < n; ++k)
    if (!rows[k]) return ErrNullPointer;
  const size_t w = static_cast<size_t>(width);
  const uintptr_t d0 = reinterpret_cast<uintptr_t>(d), d1 = reinterpret_cast<uintptr_t>(d + w);
  bool fuse = true;
  for (int32_t k = n < 3 ? 1 : 3; k < n; ++k) {
    const uintptr_t r0 = reinterpret_cast<uintptr_t>(rows[k]), r1 = reinterpret_cast<uintptr_t>(rows[k] + w);
    if (r0 < d1 && d0 < r1) fuse = false;
  }
  if (n < 3) {
    mulC(rows[0], taps[0], d, width);
    laterSteps(rows, taps, 1, n, d, w, fuse);
  } else if (!fuse || n == 3) {
    stepPass<Step::Group, Step::None, true>(rows, taps, d, w);
    laterSteps(rows, taps, 3, n, d, w, fuse);
  } else if (n >= 6) {
    stepPass<Step::Group, Step::Group, true>(rows, taps, d, w);
    laterSteps(rows, taps, 6, n, d, w, fuse);
  } else {
    stepPass<Step::Group, Step::Single, true>(rows, taps, d, w);
    laterSteps(rows, taps, 4, n, d, w, fuse);
  }
  return StatusOk;
}

}  // namespace
}  // namespace math
}  // namespace image
WYQ_NS_END

namespace wyq_idot = ::wyq::WYQ_CODE::image::math;

#define WYQ_DOTPROD(t, L, P, N)                                                                             \
  extern "C" StatusCode WYQ_FN(wyqiDotProd_##t##64f_##L##R)(const Wyq##t* src1, int32_t src1Step,           \
                                                            const Wyq##t* src2, int32_t src2Step,           \
                                                            Size2D roiSize, Wyq64f dp[N]) {                 \
    return wyq_idot::dotProd<Wyq##t, P, N>(src1, src1Step, src2, src2Step, roiSize, dp);                    \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(wyqiDotProd_##t##64f_##L##R);
#define WYQ_DOTPROD_TYPE(t) \
  WYQ_DOTPROD(t, C1, 1, 1)  \
  WYQ_DOTPROD(t, C3, 3, 3)  \
  WYQ_DOTPROD(t, C4, 4, 4)  \
  WYQ_DOTPROD(t, AC4, 4, 3)

WYQ_DOTPROD_TYPE(8u)
WYQ_DOTPROD_TYPE(16u)
WYQ_DOTPROD_TYPE(16s)
WYQ_DOTPROD_TYPE(32u)
WYQ_DOTPROD_TYPE(32s)
WYQ_DOTPROD_TYPE(32f)

extern "C" StatusCode WYQ_FN(wyqiDotProdCol_32f_L2)(const Wyq32f* const* srcList, const Wyq32f* taps, int32_t tapsLen,
                                                    Wyq32f* dst, int32_t len) {
  return wyq_idot::dotCol(srcList, taps, tapsLen, dst, len);
}
WYQ_CHECK_SIGNATURE(wyqiDotProdCol_32f_L2);
extern "C" StatusCode WYQ_FN(wyqiDotProdCol_64f_L2)(const Wyq64f* const* srcList, const Wyq64f* taps, int32_t tapsLen,
                                                    Wyq64f* dst, int32_t len) {
  return wyq_idot::dotCol(srcList, taps, tapsLen, dst, len);
}
WYQ_CHECK_SIGNATURE(wyqiDotProdCol_64f_L2);
