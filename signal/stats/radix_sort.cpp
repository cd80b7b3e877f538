// Radix sorts: in place with a caller's work buffer, and index sorts of a strided source that write the
// stable order of the elements as positions. Each element maps to an unsigned key of its width whose
// ascending order is the wanted order (values; signed values with the sign bit flipped; floats with every
// bit pattern placed, NaNs and signed zeros included; descending by the mirrored maps), and keys are
// sorted by stable counting scatters, least significant digit first: one 8-bit digit per byte of 8- and
// 16-bit keys, digits of 11, 11 and 10 bits per 32-bit half of wider keys.
//
// Buffer layout (bytes from the buffer's start): the counter tables of all digits (32-bit counters,
// 2^width each), then the temporary array of keys (in place) or positions (index sorts). Every size is
// formed in 64-bit arithmetic; the queries reject what does not fit their result.
#include <stddef.h>

#include <type_traits>

#include "frame/export.h"
#include "signal/movement/movement.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

namespace {

// Key maps of element type T in a direction.
template <class T, bool Asc>
struct KeyMap {
  using K = std::conditional_t<sizeof(T) == 1, uint8_t,
                               std::conditional_t<sizeof(T) == 2, uint16_t, std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;
  static constexpr K kSign = K(K(1) << (8 * sizeof(K) - 1));
  static K bits(T x) {
    K k;
    __builtin_memcpy(&k, &x, sizeof(K));
    return k;
  }
  static T value(K k) {
    T x;
    __builtin_memcpy(&x, &k, sizeof(K));
    return x;
  }
  static K key(T x) {
    const K b = bits(x);
    if constexpr (std::is_floating_point_v<T>) {
      const bool neg = (b & kSign) != 0;
      if (Asc) return neg ? K(~b) : K(b ^ kSign);
      return neg ? b : K(b ^ K(kSign - 1));
    } else if constexpr (std::is_signed_v<T>) {
      return Asc ? K(b ^ kSign) : K(b ^ K(kSign - 1));
    } else {
      return Asc ? b : K(~b);
    }
  }
  static T element(K k) {
    if constexpr (std::is_floating_point_v<T>) {
      // Ascending keys of positive values have the top bit set; descending keys of negative values.
      const bool top = (k & kSign) != 0;
      if (Asc) return value(top ? K(k ^ kSign) : K(~k));
      return value(top ? k : K(k ^ K(kSign - 1)));
    } else if constexpr (std::is_signed_v<T>) {
      return value(Asc ? K(k ^ kSign) : K(k ^ K(kSign - 1)));
    } else {
      return value(Asc ? k : K(~k));
    }
  }
};

// Digit layout of a key width: count, shift and width of each digit, and the counters before each table.
template <size_t KeyBytes>
struct Digits {
  static constexpr int kCount = KeyBytes == 1 ? 1 : KeyBytes == 2 ? 2 : KeyBytes == 4 ? 3 : 6;
  static constexpr int shift(int d) {
    if (KeyBytes <= 2) return 8 * d;
    constexpr int s[6] = {0, 11, 22, 32, 43, 54};
    return s[d];
  }
  static constexpr int width(int d) { return KeyBytes <= 2 ? 8 : (d % 3 == 2 ? 10 : 11); }
  static constexpr size_t offset(int d) {
    size_t o = 0;
    for (int k = 0; k < d; ++k) o += size_t(1) << width(k);
    return o;
  }
  static constexpr size_t kCounters = offset(kCount);
  static constexpr size_t kCounterBytes = 4 * kCounters;
  template <class K>
  static uint32_t digit(K k, int d) {
    return static_cast<uint32_t>(k >> shift(d)) & ((1u << width(d)) - 1u);
  }
};

// Counts every digit of every key, then turns each table into start positions.
template <class D, class GetKey>
inline void countDigits(uint32_t* counters, size_t n, GetKey key) {
  zeroAll(counters, D::kCounterBytes);
  for (size_t i = 0; i < n; ++i) {
    const auto k = key(i);
    for (int d = 0; d < D::kCount; ++d) ++counters[D::offset(d) + D::digit(k, d)];
  }
  for (int d = 0; d < D::kCount; ++d) {
    uint32_t* c = counters + D::offset(d);
    uint32_t run = 0;
    for (size_t b = 0; b < (size_t(1) << D::width(d)); ++b) {
      const uint32_t here = c[b];
      c[b] = run;
      run += here;
    }
  }
}

template <class T, bool Asc>
inline StatusCode radixInPlace(T* v, size_t n, uint8_t* buffer) {
  using M = KeyMap<T, Asc>;
  using K = typename M::K;
  using D = Digits<sizeof(K)>;
  uint32_t* counters = reinterpret_cast<uint32_t*>(buffer);
  if constexpr (sizeof(T) == 1) {
    zeroAll(counters, 1024);
    for (size_t i = 0; i < n; ++i) ++counters[M::key(v[i])];
    T* out = v;
    for (uint32_t b = 0; b < 256; ++b) {
      const T x = M::element(static_cast<K>(b));
      for (uint32_t c = counters[b]; c; --c) *out++ = x;
    }
    return StatusOk;
  } else {
    // The array holds keys from here until the last pass writes elements back (byte copies: the same
    // memory is seen as T and as K).
    uint8_t* bytes = reinterpret_cast<uint8_t*>(v);
    for (size_t i = 0; i < n; ++i) {
      T x;
      __builtin_memcpy(&x, bytes + i * sizeof(T), sizeof(T));
      const K k = M::key(x);
      __builtin_memcpy(bytes + i * sizeof(T), &k, sizeof(T));
    }
    K* keys = reinterpret_cast<K*>(bytes);
    K* tmp = reinterpret_cast<K*>(buffer + D::kCounterBytes);
    countDigits<D>(counters, n, [&](size_t i) { return keys[i]; });
    K* from = keys;
    K* to = tmp;
    for (int d = 0; d < D::kCount; ++d) {
      uint32_t* c = counters + D::offset(d);
      const bool last = d == D::kCount - 1;
      for (size_t i = 0; i < n; ++i) {
        const K k = from[i];
        const uint32_t slot = c[D::digit(k, d)]++;
        if (last) {
          const T x = M::element(k);
          __builtin_memcpy(&to[slot], &x, sizeof(K));
        } else {
          to[slot] = k;
        }
      }
      K* t = from;
      from = to;
      to = t;
    }
    // An odd digit count leaves the result in the temporary array.
    if (from != keys) copyAll(from, keys, n * sizeof(K));
    return StatusOk;
  }
}

template <class T, bool Asc>
inline StatusCode radixIndex(const uint8_t* src, ptrdiff_t stride, int32_t* idx, size_t n, uint8_t* buffer) {
  using M = KeyMap<T, Asc>;
  using K = typename M::K;
  using D = Digits<sizeof(K)>;
  uint32_t* counters = reinterpret_cast<uint32_t*>(buffer);
  int32_t* tmp = reinterpret_cast<int32_t*>(buffer + D::kCounterBytes);
  auto keyAt = [&](size_t k) {
    T x;
    __builtin_memcpy(&x, src + static_cast<ptrdiff_t>(k) * stride, sizeof(T));
    return M::key(x);
  };
  countDigits<D>(counters, n, keyAt);
  // The passes alternate so that the last one writes idx.
  int32_t* to = D::kCount % 2 ? idx : tmp;
  int32_t* from = nullptr;
  for (int d = 0; d < D::kCount; ++d) {
    uint32_t* c = counters + D::offset(d);
    for (size_t i = 0; i < n; ++i) {
      const size_t pos = d == 0 ? i : static_cast<size_t>(from[i]);
      to[c[D::digit(keyAt(pos), d)]++] = static_cast<int32_t>(pos);
    }
    from = to;
    to = to == idx ? tmp : idx;
  }
  return StatusOk;
}

// The counters are 32-bit and the positions int32: the pointer-width lengths of the 64-bit builds beyond
// what they count are rejected (ErrSize) rather than wrapped into writes outside the buffers.
template <class T, bool Asc, class L>
inline StatusCode sortRadix(T* v, L len, Wyq8u* buffer) {
  if (!v || !buffer) return ErrNullPointer;
  if (len < 1 || static_cast<uint64_t>(len) > UINT32_MAX) return ErrSize;
  return radixInPlace<T, Asc>(v, static_cast<size_t>(len), buffer);
}

template <class T, bool Asc, class L>
inline StatusCode sortRadixIndex(const T* src, int32_t stride, int32_t* idx, L len, Wyq8u* buffer) {
  if (!src || !idx || !buffer) return ErrNullPointer;
  // 64-bit keys need a stride of a whole element: a shorter one overlaps keys and reads past the end.
  const int64_t magnitude = stride < 0 ? -static_cast<int64_t>(stride) : stride;
  if (len < 1 || static_cast<int64_t>(len) > INT32_MAX || magnitude < static_cast<int64_t>(sizeof(T))) return ErrSize;
  return radixIndex<T, Asc>(reinterpret_cast<const uint8_t*>(src), stride, idx, static_cast<size_t>(len), buffer);
}

// Key bytes of the element types each query accepts (ElemType codes: 1 8u, 5 16u, 7 16s, 9 32u, 11 32s,
// 13 32f, 15 64u, 17 64s, 19 64f), 0 for the others.
inline int keyBytesOf(ElemType type, bool index, bool wide) {
  switch (type) {
    case 1: return wide ? 0 : 1;
    case 5: case 7: return wide ? 0 : 2;
    case 9: return wide ? 0 : 4;
    case 11: case 13: return index && wide ? 0 : 4;
    case 15: case 17: return wide ? 8 : 0;
    case 19: return index ? 0 : 8;
    default: return 0;
  }
}

// The counter tables and a temporary array of len keys (in place) or positions (index sorts), in 64-bit
// arithmetic; a size above limit gives ErrNoSpace and writes nothing.
template <class L, class R>
inline StatusCode radixSize(L len, ElemType type, R* size, bool index, bool wide, int64_t limit) {
  if (!size) return ErrNullPointer;
  if (len < 1) return ErrSize;
  const int keyBytes = keyBytesOf(type, index, wide);
  if (keyBytes == 0) {
    *size = 0;
    return ErrDataType;
  }
  const int64_t counters = keyBytes == 1 ? 1024 : keyBytes == 2 ? 2048 : keyBytes == 4 ? 20480 : 40960;
  const int64_t temp = index ? 4 : keyBytes;
  if (static_cast<int64_t>(len) > (limit - counters) / temp) return ErrNoSpace;
  *size = static_cast<R>(temp * static_cast<int64_t>(len) + counters);
  return StatusOk;
}

}  // namespace

WYQ_NS_END

using namespace wyq::WYQ_CODE;

#define WYQ_RADIX(name, T, Asc, L)                                                 \
  extern "C" StatusCode WYQ_FN(name)(T* srcDst, L len, Wyq8u* buffer) {            \
    return sortRadix<T, Asc>(srcDst, len, buffer);                                 \
  }                                                                                \
  WYQ_CHECK_SIGNATURE(name);
#define WYQ_RADIX_INDEX(name, T, Asc, L)                                                                   \
  extern "C" StatusCode WYQ_FN(name)(const T* src, int32_t srcStrideBytes, int32_t* dstIndx, L len,        \
                                     Wyq8u* buffer) {                                                      \
    return sortRadixIndex<T, Asc>(src, srcStrideBytes, dstIndx, len, buffer);                              \
  }                                                                                                        \
  WYQ_CHECK_SIGNATURE(name);

#define WYQ_RADIX_BOTH(stem, T, L)                       \
  WYQ_RADIX(wyqsSortRadixAscend_##stem, T, true, L)      \
  WYQ_RADIX(wyqsSortRadixDescend_##stem, T, false, L)
#define WYQ_RADIX_INDEX_BOTH(stem, T, L)                      \
  WYQ_RADIX_INDEX(wyqsSortRadixIndexAscend_##stem, T, true, L) \
  WYQ_RADIX_INDEX(wyqsSortRadixIndexDescend_##stem, T, false, L)

WYQ_RADIX_BOTH(8u_I, Wyq8u, int32_t)
WYQ_RADIX_BOTH(16u_I, Wyq16u, int32_t)
WYQ_RADIX_BOTH(16s_I, Wyq16s, int32_t)
WYQ_RADIX_BOTH(32u_I, Wyq32u, int32_t)
WYQ_RADIX_BOTH(32s_I, Wyq32s, int32_t)
WYQ_RADIX_BOTH(32f_I, Wyq32f, int32_t)
WYQ_RADIX_BOTH(64f_I, Wyq64f, int32_t)
WYQ_RADIX_BOTH(32s_I_L, Wyq32s, intptr_t)
WYQ_RADIX_BOTH(32f_I_L, Wyq32f, intptr_t)
WYQ_RADIX_BOTH(64f_I_L, Wyq64f, intptr_t)
WYQ_RADIX_BOTH(64s_I_L, Wyq64s, intptr_t)
WYQ_RADIX_BOTH(64u_I_L, Wyq64u, intptr_t)

WYQ_RADIX_INDEX_BOTH(8u, Wyq8u, int32_t)
WYQ_RADIX_INDEX_BOTH(16u, Wyq16u, int32_t)
WYQ_RADIX_INDEX_BOTH(16s, Wyq16s, int32_t)
WYQ_RADIX_INDEX_BOTH(32u, Wyq32u, int32_t)
WYQ_RADIX_INDEX_BOTH(32s, Wyq32s, int32_t)
WYQ_RADIX_INDEX_BOTH(32f, Wyq32f, int32_t)
WYQ_RADIX_INDEX_BOTH(64s_L, Wyq64s, intptr_t)
WYQ_RADIX_INDEX_BOTH(64u_L, Wyq64u, intptr_t)

extern "C" StatusCode WYQ_FN(wyqsSortRadixGetBufferSize)(int32_t len, ElemType type, int32_t* size) {
  return radixSize(len, type, size, false, false, INT32_MAX);
}
WYQ_CHECK_SIGNATURE(wyqsSortRadixGetBufferSize);
extern "C" StatusCode WYQ_FN(wyqsSortRadixIndexGetBufferSize)(int32_t len, ElemType type, int32_t* size) {
  return radixSize(len, type, size, true, false, INT32_MAX);
}
WYQ_CHECK_SIGNATURE(wyqsSortRadixIndexGetBufferSize);
// Pointer-width sizes: the limit is the result's range (2^31 - 1 in the 32-bit builds).
extern "C" StatusCode WYQ_FN(wyqsSortRadixGetBufferSize_L)(intptr_t len, ElemType type, intptr_t* size) {
  return radixSize(len, type, size, false, true, static_cast<int64_t>(INTPTR_MAX));
}
WYQ_CHECK_SIGNATURE(wyqsSortRadixGetBufferSize_L);
extern "C" StatusCode WYQ_FN(wyqsSortRadixIndexGetBufferSize_L)(intptr_t len, ElemType type, intptr_t* size) {
  return radixSize(len, type, size, true, true, static_cast<int64_t>(INTPTR_MAX));
}
WYQ_CHECK_SIGNATURE(wyqsSortRadixIndexGetBufferSize_L);
