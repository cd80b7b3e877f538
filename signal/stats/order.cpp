// Order of magnitude of the largest element magnitude, count of elements strictly inside a range, and the
// nearest entries of an ascending table.
//
// The order k of a largest magnitude M satisfies 2^(k-1) <= M < 2^k (0 for M = 0): the bit length of an
// integer magnitude, and for floats the biased exponent of M less the bias minus one, so that every
// subnormal M gives the order of the smallest normal exponent (-126, -1022). Float magnitudes are compared
// as bit patterns with the sign cleared (the order of non-negative floats), so no floating comparison is
// made: infinite and NaN elements are recognised by their bits, count as 0 and give WarnNonFinite, and
// the caller's floating-point status flags are left exactly as found.
#include <type_traits>

#include "frame/export.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

namespace {

inline int32_t bitLength(uint64_t m) { return m ? 64 - __builtin_clzll(m) : 0; }

// The OR of exact magnitudes has the highest set bit of the largest magnitude.
template <class T, class U>
inline int32_t integerOrder(const T* src, size_t n) {
  U acc = 0;
  for (size_t i = 0; i < n; ++i) {
    const U u = static_cast<U>(src[i]);
    acc |= src[i] < 0 ? static_cast<U>(U(0) - u) : u;
  }
  return bitLength(acc);
}

// Largest finite magnitude pattern of floats whose patterns are U, with the count of non-finite ones.
template <class T, class U, U kSign, U kMaxFinite>
inline U finiteMagnitude(const T* src, size_t n, bool& nonFinite) {
  U best = 0, bad = 0;
  for (size_t i = 0; i < n; ++i) {
    U b;
    __builtin_memcpy(&b, &src[i], sizeof(U));
    b &= ~kSign;
    const bool finite = b <= kMaxFinite;
    bad |= finite ? U(0) : U(1);
    b = finite ? b : U(0);
    best = b > best ? b : best;
  }
  nonFinite = bad != 0;
  return best;
}

template <class T>
inline StatusCode maxOrder(const T* src, int32_t len, int32_t* order) {
  if (len < 1) return ErrSize;
  if (!src || !order) return ErrNullPointer;
  const size_t n = static_cast<size_t>(len);
  if constexpr (std::is_same_v<T, Wyq16s>) {
    *order = integerOrder<T, uint16_t>(src, n);
  } else if constexpr (std::is_same_v<T, Wyq32s>) {
    *order = integerOrder<T, uint32_t>(src, n);
  } else {
    bool nonFinite;
    if constexpr (std::is_same_v<T, Wyq32f>) {
      const uint32_t m = finiteMagnitude<T, uint32_t, 0x80000000u, 0x7F7FFFFFu>(src, n, nonFinite);
      *order = m ? static_cast<int32_t>(m >> 23) - 126 : 0;
    } else {
      const uint64_t m =
          finiteMagnitude<T, uint64_t, 0x8000000000000000ull, 0x7FEFFFFFFFFFFFFFull>(src, n, nonFinite);
      *order = m ? static_cast<int32_t>(m >> 52) - 1022 : 0;
    }
    return nonFinite ? WarnNonFinite : StatusOk;
  }
  return StatusOk;
}

// Position of the entry of table[0, n) nearest to v; on equal distance the lower entry. The table is
// taken as ascending (not verified): bisection keeps table[r] <= v < table[r + span].
inline int32_t nearestIn(Wyq16u v, const Wyq16u* table, int32_t n) {
  if (n == 1 || v <= table[0]) return 0;
  if (v >= table[n - 1]) return n - 1;
  int32_t r = 0, span = n - 1;
  while (span > 1) {
    const int32_t h = span / 2;
    if (v < table[r + h]) {
      span = h;
    } else {
      r += h;
      span -= h;
    }
  }
  return table[r + 1] - v < v - table[r] ? r + 1 : r;
}

}  // namespace

WYQ_NS_END

using namespace wyq::WYQ_CODE;

#define WYQ_MAX_ORDER(name, T)                                                       \
  extern "C" StatusCode WYQ_FN(name)(const T* src, int32_t len, int32_t* order) {    \
    return maxOrder(src, len, order);                                                \
  }                                                                                  \
  WYQ_CHECK_SIGNATURE(name);

WYQ_MAX_ORDER(wyqsMaxOrder_16s, Wyq16s)
WYQ_MAX_ORDER(wyqsMaxOrder_32s, Wyq32s)
WYQ_MAX_ORDER(wyqsMaxOrder_32f, Wyq32f)
WYQ_MAX_ORDER(wyqsMaxOrder_64f, Wyq64f)

extern "C" StatusCode WYQ_FN(wyqsCountInRange_32s)(const Wyq32s* src, int32_t len, int32_t* count, int32_t lower,
                                                   int32_t upper) {
  if (!src || !count) return ErrNullPointer;
  if (len < 1) return ErrSize;
  int32_t c = 0;
  for (int32_t i = 0; i < len; ++i) c += (src[i] > lower) & (src[i] < upper);
  *count = c;
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsCountInRange_32s);

extern "C" StatusCode WYQ_FN(wyqsFindNearest_16u)(const Wyq16u* vals, Wyq16u* outVals, int32_t* outIndex,
                                                  int32_t len, const Wyq16u* table, int32_t tableLen) {
  if (!vals || !outVals || !outIndex || !table) return ErrNullPointer;
  if (len < 1 || tableLen < 1) return ErrSize;
  for (int32_t i = 0; i < len; ++i) {
    const int32_t k = nearestIn(vals[i], table, tableLen);
    outVals[i] = table[k];
    outIndex[i] = k;
  }
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsFindNearest_16u);

extern "C" StatusCode WYQ_FN(wyqsFindNearestOne_16u)(Wyq16u val, Wyq16u* outVal, int32_t* outIndex,
                                                     const Wyq16u* table, int32_t tableLen) {
  if (!outVal || !outIndex || !table) return ErrNullPointer;
  if (tableLen < 1) return ErrSize;
  const int32_t k = nearestIn(val, table, tableLen);
  *outVal = table[k];
  *outIndex = k;
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsFindNearestOne_16u);
