// String hashes over 8-bit and 16-bit elements: shift-xor, multiply-by-33 xor (stopping at a zero element)
// and multiply-by-31 add. Each value is exactly that of its step rule.
//
// Shift-xor: of the last 32 elements, the four groups of eight are hashed side by side by the step rule
// and joined as h0 << 24 ^ h1 << 16 ^ h2 << 8 ^ h3 (an element r places before the end of group q, which
// lies 8 (3 - q) elements before the end, is shifted by r + 8 (3 - q) either way); fewer than 32 elements
// go through the step rule one by one.
// Multiply-by-31 add is linear: h = sum of c_i * 31^(n - 1 - i). Whole steps of S = 4 registers of 32-bit
// lanes keep one sum per lane position, each step multiplying the sums by 31^S and adding the next
// elements; the lane sums are then weighted by 31^(S - 1 - lane) and added, and the last elements follow
// the step rule. All of it is exact in arithmetic modulo 2^32.
// Multiply-by-33 xor mixes xor and multiplication and runs element by element.
#include "simd/simd.h"
#include "string/hash/hash.h"
#include "wyq/wyqstring.h"

WYQ_NS_BEGIN

namespace {

template <class T>
inline uint32_t shiftXor(const T* s, int32_t n) {
  if (n < 32) {
    uint32_t h = 0;
    for (int32_t i = 0; i < n; ++i) h = (h << 1) ^ s[i];
    return h;
  }
  const T* w = s + n - 32;
  uint32_t h[4] = {0, 0, 0, 0};
  for (int r = 0; r < 8; ++r)
    for (int q = 0; q < 4; ++q) h[q] = (h[q] << 1) ^ w[8 * q + r];
  return (h[0] << 24) ^ (h[1] << 16) ^ (h[2] << 8) ^ h[3];
}

template <class T>
inline uint32_t mulXor33(const T* s, int32_t n) {
  uint32_t h = 5381;
  for (int32_t i = 0; i < n && s[i] != 0; ++i) h = ((h << 5) + h) ^ s[i];
  return h;
}

constexpr uint32_t power31(int k) {
  uint32_t p = 1;
  for (int i = 0; i < k; ++i) p *= 31;
  return p;
}

template <int S>
struct Weights {
  uint32_t w[S];
  constexpr Weights() : w() {
    for (int e = 0; e < S; ++e) w[e] = power31(S - 1 - e);
  }
};

template <class T>
inline uint32_t mulAdd31(const T* s, int32_t n) {
  using VU32 = simd::VU32;
  constexpr int L = simd::Lanes<VU32>::kN, K = 4, S = K * L;
  static constexpr Weights<S> kWeights{};
  uint32_t h = 0;
  int32_t i = 0;
  if (n >= S) {
    VU32 acc[K] = {};
    for (; n - i >= S; i += S)
      for (int r = 0; r < K; ++r) acc[r] = acc[r] * power31(S) + simd::loadWiden<VU32, T>(s + i + r * L);
    VU32 sum{};
    for (int r = 0; r < K; ++r) sum += acc[r] * simd::load<VU32>(kWeights.w + r * L);
    for (int j = 0; j < L; ++j) h += sum[j];
  }
  for (; i < n; ++i) h = h * 31 + s[i];
  return h;
}

template <class T>
inline StatusCode check(const T* src, int32_t len, const Wyq32u* hash) {
  if (!src || !hash) return ErrNullPointer;
  if (len < 0) return ErrNegativeLength;
  return StatusOk;
}

}  // namespace

StatusCode ownsHash_8u32u(const Wyq8u* src, int32_t len, Wyq32u* hash) {
  *hash = shiftXor(src, len);
  return StatusOk;
}
StatusCode ownsHash_16u32u(const Wyq16u* src, int32_t len, Wyq32u* hash) {
  *hash = shiftXor(src, len);
  return StatusOk;
}

WYQ_NS_END

using namespace wyq::WYQ_CODE;

#define WYQ_HASH_ENTRIES(T)                                                                     \
  extern "C" StatusCode WYQ_FN(wyqsHash_##T##32u)(const Wyq##T* src, int32_t len, Wyq32u* hash) { \
    if (const StatusCode st = check(src, len, hash)) return st;                                 \
    return ownsHash_##T##32u(src, len, hash);                                                   \
  }                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqsHash_##T##32u);                                                       \
  extern "C" StatusCode WYQ_FN(wyqsHashMSCS_##T##32u)(const Wyq##T* src, int32_t len, Wyq32u* hash) { \
    if (const StatusCode st = check(src, len, hash)) return st;                                 \
    *hash = mulXor33(src, len);                                                                 \
    return StatusOk;                                                                            \
  }                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqsHashMSCS_##T##32u);                                                   \
  extern "C" StatusCode WYQ_FN(wyqsHashSJ2_##T##32u)(const Wyq##T* src, int32_t len, Wyq32u* hash) { \
    if (const StatusCode st = check(src, len, hash)) return st;                                 \
    *hash = mulAdd31(src, len);                                                                 \
    return StatusOk;                                                                            \
  }                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqsHashSJ2_##T##32u);

WYQ_HASH_ENTRIES(8u)
WYQ_HASH_ENTRIES(16u)
