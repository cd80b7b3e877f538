// Complex conjugation, conjugation with reversal, and expansion of a packed half spectrum (Ccs, Pack, Perm
// layouts of a length-N real transform) into the full conjugate-symmetric spectrum of N values.
//
// Floating conjugation flips the sign bit of the imaginary part with an integer XOR: -0.0 for +0.0, NaN
// signs flipped and payloads kept. 16sc conjugation negates with saturation (-32768 gives 32767), formed as
// ~im + 1 with a saturating add. Every zero imaginary part written by the expansions is all-zero bits.
#include <type_traits>

#include "signal/movement/rows.h"
#include "signal/movement/movement.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

namespace {

using namespace rows;

// Conjugate of one element whose parts are U lanes (uint16_t: 16sc; uint32_t, uint64_t: the sign bit of im).
template <class U>
inline void conjOne(const uint8_t* s, uint8_t* d) {
  const U re = ld<U>(s);
  U im = ld<U>(s + sizeof(U));
  if (sizeof(U) == 2) {
    im = im == 0x8000u ? U(0x7FFF) : static_cast<U>(0u - im);
  } else {
    im ^= U(1) << (8 * sizeof(U) - 1);
  }
  st<U>(d, re);
  st<U>(d + sizeof(U), im);
}

// Conjugates of the complex elements in a register, as U lanes (see conjOne).
template <class U>
inline Reg<uint8_t> conjVector(Reg<uint8_t> x) {
  using simd::as;
  if constexpr (sizeof(U) == 2) {
    // ~im + 1 with saturation; the real halves pass through the same add of 0.
    const Reg<uint32_t> flip = as<Reg<uint32_t>>(x) ^ 0xFFFF0000u;
    return as<Reg<uint8_t>>(simd::addSat(as<Reg<int16_t>>(flip), as<Reg<int16_t>>(simd::splat<Reg<uint32_t>>(0x00010000u))));
  } else if constexpr (sizeof(U) == 4) {
    return as<Reg<uint8_t>>(as<Reg<uint64_t>>(x) ^ 0x8000000000000000ull);
  } else {
    Reg<uint64_t> m{};
    for (int k = 1; k < simd::Lanes<Reg<uint64_t>>::kN; k += 2) m[k] = 0x8000000000000000ull;
    return as<Reg<uint8_t>>(as<Reg<uint64_t>>(x) ^ m);
  }
}

// dst[i] = conj(src[i]), or conj(src[n - 1 - i]) with Flip; E bytes per complex element.
template <class U, bool Flip>
struct ConjRow {
  static constexpr size_t E = 2 * sizeof(U);
  const uint8_t* s;
  uint8_t* d;
  size_t n;
  void one(size_t i) { conjOne<U>(s + (Flip ? n - 1 - i : i) * E, d + i * E); }
  static constexpr size_t B = 2 * W / E;
  template <bool Stream>
  void block(size_t i) {
    using R = Reg<uint8_t>;
    if (Flip) {
      const uint8_t* p = s + (n - i - B) * E;
      const R lo = simd::load<R>(p), hi = simd::load<R>(p + W);
      put<Stream>(d + i * E, conjVector<U>(simd::reverse<E>(hi)));
      put<Stream>(d + i * E + W, conjVector<U>(simd::reverse<E>(lo)));
    } else {
      const R lo = simd::load<R>(s + i * E), hi = simd::load<R>(s + i * E + W);
      put<Stream>(d + i * E, conjVector<U>(lo));
      put<Stream>(d + i * E + W, conjVector<U>(hi));
    }
  }
};

template <class U, bool Flip>
inline void conjRow(const void* src, void* dst, size_t len) {
  ConjRow<U, Flip> k{static_cast<const uint8_t*>(src), static_cast<uint8_t*>(dst), len};
  runRow(k, dst, 2 * sizeof(U), len);
}

}  // namespace

// Kernels: valid pointers, len >= 1. The in-place forms are the out-of-place ones with src == dst (every
// block is loaded before it is stored).
void ownsConj_16sc_R3(const Wyq16sc* src, Wyq16sc* dst, int32_t len) { conjRow<uint16_t, false>(src, dst, len); }
void ownsConj_32fc_R3(const Wyq32fc* src, Wyq32fc* dst, int32_t len) { conjRow<uint32_t, false>(src, dst, len); }
void ownsConj_64fc_R3(const Wyq64fc* src, Wyq64fc* dst, int32_t len) { conjRow<uint64_t, false>(src, dst, len); }
void ownsConj_16sc_I_R3(Wyq16sc* srcDst, int32_t len) { conjRow<uint16_t, false>(srcDst, srcDst, len); }
void ownsConj_32fc_I_R3(Wyq32fc* srcDst, int32_t len) { conjRow<uint32_t, false>(srcDst, srcDst, len); }
void ownsConj_64fc_I_R3(Wyq64fc* srcDst, int32_t len) { conjRow<uint64_t, false>(srcDst, srcDst, len); }
void ownsConjFlip_16sc_R3(const Wyq16sc* src, Wyq16sc* dst, int32_t len) { conjRow<uint16_t, true>(src, dst, len); }
void ownsConjFlip_32fc_R3(const Wyq32fc* src, Wyq32fc* dst, int32_t len) { conjRow<uint32_t, true>(src, dst, len); }
void ownsConjFlip_64fc_R3(const Wyq64fc* src, Wyq64fc* dst, int32_t len) { conjRow<uint64_t, true>(src, dst, len); }

namespace {

template <class C>
inline StatusCode conjEntry(const C* src, C* dst, int32_t len, void (*kernel)(const C*, C*, int32_t)) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1 || !addressable(len, sizeof(C))) return ErrSize;
  kernel(src, dst, len);
  return StatusOk;
}

template <class C>
inline StatusCode conjInPlaceEntry(C* srcDst, int32_t len, void (*kernel)(C*, int32_t)) {
  if (!srcDst) return ErrNullPointer;
  if (len < 1 || !addressable(len, sizeof(C))) return ErrSize;
  kernel(srcDst, len);
  return StatusOk;
}

// The expansions over the element type C (Wyq32fc, Wyq64fc) with parts of R and U lanes. Lengths are
// counted at the full address width; the largest N gives byte counts beyond 31 bits in 64fc.
template <class C>
struct Spectrum {
  using U = std::conditional_t<sizeof(C) == 8, uint32_t, uint64_t>;
  static constexpr size_t P = sizeof(U);  // bytes per part

  static void flip(const C* src, C* dst, size_t k) {
    if (k != 0) conjRow<U, true>(src, dst, k);
  }
  static void copy(const void* src, void* dst, size_t bytes) { copyAll(src, dst, bytes); }
  // {re, 0} at element m, re read as bits.
  static void realOnly(C* dst, size_t m, U re) {
    uint8_t* p = reinterpret_cast<uint8_t*>(dst) + m * sizeof(C);
    st<U>(p, re);
    st<U>(p + P, U(0));
  }

  // Ccs: X[0 … h] as stored, then the mirror of X[1 … k].
  static void ccs(const C* src, C* dst, size_t n) {
    const size_t h = n / 2, k = n % 2 ? h : h - 1;
    copy(src, dst, (h + 1) * sizeof(C));
    flip(src + 1, dst + h + 1, k);
  }
  static void ccsInPlace(C* x, size_t n) {
    const size_t h = n / 2, k = n % 2 ? h : h - 1;
    flip(x + 1, x + h + 1, k);  // reads [1, k], writes [h + 1, n): disjoint, since k <= h
  }

  // Pack (Perm when perm): Re X[0], then the pairs of X[1 … c] from `pairs` parts on; for even N the real
  // X[N/2] is the last part (Pack) or the second (Perm).
  static void expand(const uint8_t* src, C* dst, size_t n, bool perm) {
    const size_t h = n / 2, c = (n - 1) / 2;
    const bool even = n % 2 == 0;
    const size_t pairs = perm && even ? 2 : 1;
    realOnly(dst, 0, ld<U>(src));
    if (c != 0) copy(src + pairs * P, dst + 1, 2 * c * P);
    if (even) realOnly(dst, h, ld<U>(src + (perm ? 1 : n - 1) * P));
    flip(dst + 1, dst + h + 1, c);
  }

  // In place: srcDst holds the N packed parts and has room for N complex values. Work from the top down,
  // so that each input part is read before its place is written: element m takes parts 2m and 2m + 1,
  // which held inputs of X[m] and X[m + 1] (already read), and the mirror N - m lies above every unread
  // input.
  static void expandInPlace(C* x, size_t n, bool perm) {
    uint8_t* b = reinterpret_cast<uint8_t*>(x);
    const size_t h = n / 2, c = (n - 1) / 2;
    if (n % 2 == 0) {
      realOnly(x, h, ld<U>(b + (perm ? 1 : n - 1) * P));
      if (perm) {
        flip(x + 1, x + h + 1, h - 1);  // the pairs already sit at elements 1 … h - 1
        st<U>(b + P, U(0));
        return;
      }
    }
    for (size_t m = c; m >= 1; --m) {
      const U re = ld<U>(b + (2 * m - 1) * P), im = ld<U>(b + 2 * m * P);
      uint8_t* out = b + m * sizeof(C);
      uint8_t* mirror = b + (n - m) * sizeof(C);
      st<U>(out, re);
      st<U>(out + P, im);
      st<U>(mirror, re);
      st<U>(mirror + P, static_cast<U>(im ^ (U(1) << (8 * P - 1))));
    }
    st<U>(b + P, U(0));
  }
};

template <class C>
inline StatusCode ccsEntry(const C* src, C* dst, int32_t n) {
  if (!src || !dst) return ErrNullPointer;
  if (n < 1 || !addressable(n, sizeof(C))) return ErrSize;
  Spectrum<C>::ccs(src, dst, static_cast<size_t>(n));
  return StatusOk;
}

template <class C>
inline StatusCode ccsInPlaceEntry(C* srcDst, int32_t n) {
  if (!srcDst) return ErrNullPointer;
  if (n < 1 || !addressable(n, sizeof(C))) return ErrSize;
  Spectrum<C>::ccsInPlace(srcDst, static_cast<size_t>(n));
  return StatusOk;
}

template <class C>
inline StatusCode expandInPlaceEntry(C* srcDst, int32_t n, bool perm) {
  if (!srcDst) return ErrNullPointer;
  if (n < 1 || !addressable(n, sizeof(C))) return ErrSize;
  Spectrum<C>::expandInPlace(srcDst, static_cast<size_t>(n), perm);
  return StatusOk;
}

// A source equal to the destination runs the in-place form (null and all).
template <class R, class C>
inline StatusCode expandEntry(const R* src, C* dst, int32_t n, bool perm) {
  if (static_cast<const void*>(src) == static_cast<const void*>(dst)) return expandInPlaceEntry(dst, n, perm);
  if (!src || !dst) return ErrNullPointer;
  if (n < 1 || !addressable(n, sizeof(C))) return ErrSize;
  Spectrum<C>::expand(reinterpret_cast<const uint8_t*>(src), dst, static_cast<size_t>(n), perm);
  return StatusOk;
}

}  // namespace

WYQ_NS_END

using namespace wyq::WYQ_CODE;

#define WYQ_CONJ_ENTRIES(T)                                                                            \
  extern "C" StatusCode WYQ_FN(wyqsConj_##T)(const Wyq##T* src, Wyq##T* dst, int32_t len) {           \
    return conjEntry(src, dst, len, ownsConj_##T##_R3);                                               \
  }                                                                                                   \
  WYQ_CHECK_SIGNATURE(wyqsConj_##T);                                                                  \
  extern "C" StatusCode WYQ_FN(wyqsConj_##T##_I)(Wyq##T* srcDst, int32_t len) {                       \
    return conjInPlaceEntry(srcDst, len, ownsConj_##T##_I_R3);                                        \
  }                                                                                                   \
  WYQ_CHECK_SIGNATURE(wyqsConj_##T##_I);                                                              \
  extern "C" StatusCode WYQ_FN(wyqsConjFlip_##T)(const Wyq##T* src, Wyq##T* dst, int32_t len) {       \
    return conjEntry(src, dst, len, ownsConjFlip_##T##_R3);                                           \
  }                                                                                                   \
  WYQ_CHECK_SIGNATURE(wyqsConjFlip_##T);

WYQ_CONJ_ENTRIES(16sc)
WYQ_CONJ_ENTRIES(32fc)
WYQ_CONJ_ENTRIES(64fc)

#define WYQ_SPECTRUM_ENTRIES(T, R)                                                                     \
  extern "C" StatusCode WYQ_FN(wyqsConjCcs_##T)(const Wyq##T* src, Wyq##T* dst, int32_t len) {        \
    return ccsEntry(src, dst, len);                                                                   \
  }                                                                                                   \
  WYQ_CHECK_SIGNATURE(wyqsConjCcs_##T);                                                               \
  extern "C" StatusCode WYQ_FN(wyqsConjCcs_##T##_I)(Wyq##T* srcDst, int32_t len) {                    \
    return ccsInPlaceEntry(srcDst, len);                                                              \
  }                                                                                                   \
  WYQ_CHECK_SIGNATURE(wyqsConjCcs_##T##_I);                                                           \
  extern "C" StatusCode WYQ_FN(wyqsConjPack_##T)(const Wyq##R* src, Wyq##T* dst, int32_t len) {       \
    return expandEntry(src, dst, len, false);                                                         \
  }                                                                                                   \
  WYQ_CHECK_SIGNATURE(wyqsConjPack_##T);                                                              \
  extern "C" StatusCode WYQ_FN(wyqsConjPack_##T##_I)(Wyq##T* srcDst, int32_t len) {                   \
    return expandInPlaceEntry(srcDst, len, false);                                                    \
  }                                                                                                   \
  WYQ_CHECK_SIGNATURE(wyqsConjPack_##T##_I);                                                          \
  extern "C" StatusCode WYQ_FN(wyqsConjPerm_##T)(const Wyq##R* src, Wyq##T* dst, int32_t len) {       \
    return expandEntry(src, dst, len, true);                                                          \
  }                                                                                                   \
  WYQ_CHECK_SIGNATURE(wyqsConjPerm_##T);                                                              \
  extern "C" StatusCode WYQ_FN(wyqsConjPerm_##T##_I)(Wyq##T* srcDst, int32_t len) {                   \
    return expandInPlaceEntry(srcDst, len, true);                                                     \
  }                                                                                                   \
  WYQ_CHECK_SIGNATURE(wyqsConjPerm_##T##_I);

WYQ_SPECTRUM_ENTRIES(32fc, 32f)
WYQ_SPECTRUM_ENTRIES(64fc, 64f)
