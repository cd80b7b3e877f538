// The folds of the minimum and maximum filters: a row fold (each element the extremum of mW samples CH
// elements apart) and a column fold (each element the extremum of mH ring rows taken top to bottom), each
// as a scalar body and a vector body with the same results bit for bit.
//
// The fold keeps the accumulator a only while it beats the next sample e: maximum a > e ? a : e, minimum
// a < e ? a : e. That is the rule of the processor's minimum and maximum with the accumulator first
// (simd::maxOf, simd::minOf), so a vector lane computes what the scalar loop does, NaN and signed zeros
// included, as long as it folds the same samples in the same order. For integers it is the plain extremum.
#ifndef WYQ_IMAGE_FILTER_RANK_MINMAX_FOLD_H
#define WYQ_IMAGE_FILTER_RANK_MINMAX_FOLD_H

#include <stdint.h>
#include <string.h>

#include <type_traits>

#include "image/image.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace rank {

template <bool IsMax, class T>
inline T foldOne(T a, T e) {
  if constexpr (IsMax) return a > e ? a : e;
  else return a < e ? a : e;
}

// The register of the folds: integer lanes at the integer width, 32f at the floating width.
template <class T>
using FoldVec = simd::Vec<T, std::is_floating_point_v<T> ? simd::kFloatBytes : simd::kIntBytes>;

template <bool IsMax, class V>
WYQ_SIMD_INLINE V foldReg(V a, V e) {
  if constexpr (IsMax) return simd::maxOf(a, e);
  else return simd::minOf(a, e);
}

// Without NaNs the fold is associative: of tied samples (+0 and -0, and under DAZ the subnormals, which
// then compare equal to zero) the later one wins, so the fold of a run of samples is the last of those that
// no other sample beats, and the fold of two consecutive runs (the fold of the first, then the fold of the
// second) is the last such sample of the whole. So any grouping in order gives the same bits, overlapping
// runs included (the later run ends the window, so a tie still goes to the last of the tied samples). Every
// output passes through at least one instruction minimum or maximum in every grouping, so any change a mode
// makes to the chosen sample's bits (DAZ) is the same change. A NaN restarts the fold (the sample after it
// replaces it), and that no grouping keeps: such samples fold in the definition's order.
template <class T>
WYQ_SIMD_INLINE bool isNaN(T v) {
  if constexpr (std::is_integral_v<T>) {
    (void)v;
    return false;
  } else {
    uint32_t u;
    memcpy(&u, &v, 4);
    return (u & 0x7FFFFFFFu) > 0x7F800000u;
  }
}

// r[i] = fold of s[i], s[i + CH], ..., s[i + (mW - 1) CH] for i < n; s is read up to element
// n - 1 + (mW - 1) CH.
template <class T, int CH, bool IsMax>
void rowFoldScalar(const T* s, T* r, intptr_t n, int32_t mW) {
  for (intptr_t i = 0; i < n; ++i) r[i] = s[i];
  for (int32_t k = 1; k < mW; ++k) {
    const T* e = s + static_cast<intptr_t>(k) * CH;
    for (intptr_t i = 0; i < n; ++i) r[i] = foldOne<IsMax>(r[i], e[i]);
  }
}

// Whether r[0 .. n) holds no NaN (integers: always).
template <class T>
bool noNaN(const T* r, intptr_t n) {
  bool clean = true;
  if constexpr (!std::is_integral_v<T>)
    for (intptr_t i = 0; i < n; ++i) clean &= !isNaN(r[i]);
  return clean;
}

// How a row fold may group its samples: in the definition's order; regrouped (integers, or 32f samples
// known to hold no NaN); or regrouped where the first pass over a block of samples finds no NaN among
// them as it reads them, that block else in the definition's order.
enum class RowOrder { Defined, Regroup, Look };

// The row fold in the definition's order, the accumulator of a register (two at a time) kept in registers
// over all mW samples, for n >= one register. A last part shorter than a register is covered by the
// register ending at n, which writes some elements twice with the same value (r never overlaps s).
// Returns whether the results hold no NaN (always for integers; for 32f looked at as they are stored).
template <class T, int CH, bool IsMax>
bool rowFoldDirect(const T* s, T* r, intptr_t n, int32_t mW) {
  using V = FoldVec<T>;
  constexpr intptr_t N = simd::Lanes<V>::kN;
  const intptr_t d = CH;
  typename simd::Lanes<V>::Mask bad{};
  intptr_t i = 0;
  for (; i + 2 * N <= n; i += 2 * N) {
    const T* p = s + i;
    V a = simd::load<V>(p), b = simd::load<V>(p + N);
    for (int32_t k = 1; k < mW; ++k) {
      p += d;
      a = foldReg<IsMax>(a, simd::load<V>(p));
      b = foldReg<IsMax>(b, simd::load<V>(p + N));
    }
    if constexpr (!std::is_integral_v<T>) bad |= (a != a) | (b != b);
    simd::store(r + i, a);
    simd::store(r + i + N, b);
  }
  for (; i < n; i += N) {
    if (i > n - N) i = n - N;
    const T* p = s + i;
    V a = simd::load<V>(p);
    for (int32_t k = 1; k < mW; ++k) {
      p += d;
      a = foldReg<IsMax>(a, simd::load<V>(p));
    }
    if constexpr (!std::is_integral_v<T>) bad |= a != a;
    simd::store(r + i, a);
  }
  if constexpr (std::is_integral_v<T>) return true;
  else return simd::signBits(bad) == 0;
}

// Integer extrema are associative, commutative and idempotent, and so are 32f ones without NaNs as far
// as any grouping in order goes (above), so a wide row fold may take such samples in any grouping in order:
// t_2q[i] = max(t_q[i], t_q[i + q CH]) from t_1 = s doubles the run a lane covers, and with
// P the largest power of two not above mW, r[i] = max(t_P[i], t_P[i + (mW - P) CH]) (the two runs of P
// overlap since mW < 2P, the later one ending the window). log2(P) + 1 register passes over a stack block
// instead of mW - 1. Level q needs
// kDoublingChunk + (mW - q) CH elements, so the block holds kDoublingChunk + (mW - 2) CH; wider masks
// fold directly. So do rows of fewer than kDoublingMin registers: each level there reads, at another
// alignment, the registers the level before has just stored, and the loads wait for those stores (at 64
// bytes of 8u under a 15-wide mask the doubling took three times as long as the direct fold).
constexpr intptr_t kDoublingChunk = 1024, kDoublingReach = 1024, kDoublingMin = 16;

// Whether the doubling takes rows of n elements under a mask mW wide (given samples it may regroup).
template <class T, int CH>
bool doublingFits(intptr_t n, int32_t mW) {
  return mW >= 8 && mW - 2 <= kDoublingReach / CH && n >= kDoublingMin * simd::Lanes<FoldVec<T>>::kN;
}

// The slid fold of a one-channel 32f row of n >= 128 results under a mask of 9, 11, 13 or 15 columns in
// eight-lane registers (minmax_slid.cpp, a source of its own: written here it moved the compiler's
// inlining of the integer folds): the doubling's regrouping without its stack block. Returns clean as
// rowFoldDirect.
template <class T, bool IsMax>
bool rowFoldSlidRow(const T* s, T* r, intptr_t n, int32_t mW, RowOrder order);

// One-channel row folds of n >= one register under a mask 3 or 5 wide (rowFoldDirect's results and
// clean), and colFoldPairRow for one-channel rows under a 3 x 3 or 5 x 5 mask (k = mW = mH): the same
// folds in the same order with the mask's loops unrolled (minmax_small.cpp, a source of its own as the
// slid fold's is).
template <class T, bool IsMax>
bool rowFoldSmall(const T* s, T* r, intptr_t n, int32_t mW);
template <class T, bool IsMax>
bool colFoldPairRowSmall(T* ring, intptr_t stride, int32_t first, const T* s, int32_t k, T* d0, T* d1, intptr_t n);

// Column folds of a block of mH output rows (mH >= 2), the block's rows dst + j ds (j < mH), for n >= one
// register elements: ring slot first + j (mod mH) holds source row y + j for j < mH (A), then
// tallSuffixes writes d_j = fold of A_j .. A_{mH-1} (d_0 is the first output); with the slots then holding
// the rows below, slot first + t - 1 the row of y + mH - 1 + t (B_t, t = 1 .. rows - 1), tallPrefixes
// makes d_t = fold(d_t, fold of B_1 .. B_t), output row y + t, for t < rows <= mH. The grouping differs
// from the two-row fold's but keeps the samples' order: integer extrema, and 32f windows without a NaN
// (minmax_tall.cpp).
template <class T, bool IsMax>
void tallSuffixes(const T* ring, intptr_t stride, int32_t first, int32_t mH, uint8_t* dst, intptr_t ds, intptr_t n);
template <class T, bool IsMax>
void tallPrefixes(const T* ring, intptr_t stride, int32_t first, int32_t mH, int32_t rows, uint8_t* dst, intptr_t ds,
                  intptr_t n);

// The doubling where order allows it and the row fits (else false, nothing done); clean as rowFoldDirect.
// With RowOrder::Look the first level, which reads every sample of a chunk (the register ending at the
// chunk's reach both at its start and one pixel on), looks at them: a chunk holding a NaN is folded
// again in the definition's order.
template <class T, int CH, bool IsMax>
bool rowFoldDoubling(const T* s, T* r, intptr_t n, int32_t mW, RowOrder order, bool& clean) {
  using V = FoldVec<T>;
  constexpr intptr_t N = simd::Lanes<V>::kN;
  if (order == RowOrder::Defined || !doublingFits<T, CH>(n, mW)) return false;
  if constexpr (std::is_floating_point_v<T> && CH == 1 && N == 8) {
    if ((mW & 1) && mW <= 15) {
      clean = rowFoldSlidRow<T, IsMax>(s, r, n, mW, order);
      return true;
    }
  }
  const intptr_t reach = static_cast<intptr_t>(mW - 2) * CH;
  T t[kDoublingChunk + kDoublingReach];
  intptr_t P = 1;
  while (2 * P <= mW) P *= 2;
  // One level over len elements of a (len >= N): b[i] = fold(a[i], a[i + off]), whole registers from the
  // start, then the register ending at len. It may run in place (b == a): a register reads only elements
  // at or after its own start, which no earlier register wrote, so the last one is formed before any
  // store and stored after the others. Returns, with Look, whether no operand was a NaN.
  auto level = [](const T* a, T* b, intptr_t len, intptr_t off, auto look) {
    typename simd::Lanes<V>::Mask bad{};
    const V la = simd::load<V>(a + len - N), lb = simd::load<V>(a + len - N + off);
    if constexpr (decltype(look)::value && !std::is_integral_v<T>) bad |= (la != la) | (lb != lb);
    const V last = foldReg<IsMax>(la, lb);
    intptr_t i = 0;
    for (; i + N <= len; i += N) {
      const V x = simd::load<V>(a + i);
      if constexpr (decltype(look)::value && !std::is_integral_v<T>) bad |= x != x;
      simd::store(b + i, foldReg<IsMax>(x, simd::load<V>(a + i + off)));
    }
    if (i < len) simd::store(b + len - N, last);
    return simd::signBits(bad) == 0;
  };
  constexpr bool kLook = !std::is_integral_v<T>;
  clean = true;
  for (intptr_t c0 = 0; c0 < n; c0 += kDoublingChunk) {
    const intptr_t C = n - c0 < kDoublingChunk ? n - c0 : kDoublingChunk;
    if (C < N) {
      rowFoldScalar<T, CH, IsMax>(s + c0, r + c0, C, mW);
      clean &= noNaN(r + c0, C);
      break;
    }
    if (kLook && order == RowOrder::Look) {
      if (!level(s + c0, t, C + reach, CH, std::true_type{})) {
        clean &= rowFoldDirect<T, CH, IsMax>(s + c0, r + c0, C, mW);
        continue;
      }
    } else {
      level(s + c0, t, C + reach, CH, std::false_type{});
    }
    for (intptr_t q = 2; q < P; q *= 2) level(t, t, C + static_cast<intptr_t>(mW - 2 * q) * CH, q * CH, std::false_type{});
    level(t, r + c0, C, (mW - P) * CH, std::false_type{});
  }
  return true;
}

// A row shorter than a register (the side strips of a border are as narrow as half the mask) is copied
// to a stack block padded to a whole register and folded there as one register: each lane folds its
// own samples in the same order, and the lanes past n, which fold the padding, are dropped. Rows whose
// samples do not fit the block take the scalar body.
constexpr intptr_t kNarrowBlock = 1024, kFewSamples = 16;

// The row fold: the doubling where it is taken, else the direct fold. Returns whether the results hold
// no NaN (as rowFoldDirect), which lets a column fold regroup the ring rows.
template <class T, int CH, bool IsMax>
bool rowFold(const T* s, T* r, intptr_t n, int32_t mW,
             RowOrder order = std::is_integral_v<T> ? RowOrder::Regroup : RowOrder::Defined) {
  using V = FoldVec<T>;
  constexpr intptr_t N = simd::Lanes<V>::kN;
  if (n < N) {
    const intptr_t span = n + static_cast<intptr_t>(mW - 1) * CH;
    // A few samples in all (a strip one or two pixels wide under a small mask) cost less one at a time
    // than through the block's copies.
    if (span + N > kNarrowBlock || n * mW <= kFewSamples) {
      rowFoldScalar<T, CH, IsMax>(s, r, n, mW);
      return noNaN(r, n);
    }
    T in[kNarrowBlock];
    memcpy(in, s, sizeof(T) * static_cast<size_t>(span));
    memset(in + span, 0, sizeof(T) * static_cast<size_t>(N - n));
    T out[N];
    rowFold<T, CH, IsMax>(in, out, N, mW, order);
    memcpy(r, out, sizeof(T) * static_cast<size_t>(n));
    return noNaN(r, n);
  }
  bool clean;
  if (rowFoldDoubling<T, CH, IsMax>(s, r, n, mW, order, clean)) return clean;
  return rowFoldDirect<T, CH, IsMax>(s, r, n, mW);
}

// d[i] = fold of ring rows first, first + 1, ..., first + mH - 1 (slots taken modulo mH, rows stride
// elements apart) at element i, for i < n; with Alpha every fourth element (channel 3) is left as it is.
// Stores a register of results; for AC4 rows the destination's fourth channel keeps its value.
template <class V, bool Alpha>
struct AlphaStore {
  typename simd::Lanes<V>::Mask keep{};
  AlphaStore() {
    if constexpr (Alpha)
      for (int j = 0; j < static_cast<int>(simd::Lanes<V>::kN); ++j) keep[j] = (j & 3) == 3 ? 0 : -1;
  }
  template <class T>
  void operator()(T* q, V v) const {
    if constexpr (Alpha) v = simd::select(keep, v, simd::load<V>(q));
    simd::store(q, v);
  }
};

template <class T, bool Alpha, bool IsMax>
void colFoldScalar(const T* ring, intptr_t stride, int32_t first, int32_t mH, T* d, intptr_t n) {
  for (intptr_t i = 0; i < n; ++i) {
    if (Alpha && (i & 3) == 3) continue;
    int32_t slot = first;
    T a = ring[slot * stride + i];
    for (int32_t k = 1; k < mH; ++k) {
      if (++slot == mH) slot = 0;
      a = foldOne<IsMax>(a, ring[slot * stride + i]);
    }
    d[i] = a;
  }
}

// The same in registers. With Alpha n is a multiple of 4 and so is every register's first element (the
// last register ends at n), so channel 3 sits in lanes 3, 7, ...: those lanes store what d held. The ring's
// slots hold at least a register each (stride >= one register, as the filter's 32-byte rounded slots do), so
// a row shorter than a register folds one whole register a slot and stores its first n lanes.
template <class T, bool Alpha, bool IsMax>
void colFold(const T* ring, intptr_t stride, int32_t first, int32_t mH, T* d, intptr_t n) {
  using V = FoldVec<T>;
  constexpr intptr_t N = simd::Lanes<V>::kN;
  const T* r0 = ring + static_cast<intptr_t>(first) * stride;
  if (n < N) {
    if (stride < N || n * mH <= kFewSamples) return colFoldScalar<T, Alpha, IsMax>(ring, stride, first, mH, d, n);
    V a = simd::load<V>(r0);
    int32_t slot = first;
    for (int32_t k = 1; k < mH; ++k) {
      if (++slot == mH) slot = 0;
      a = foldReg<IsMax>(a, simd::load<V>(ring + static_cast<intptr_t>(slot) * stride));
    }
    if constexpr (Alpha) {
      T out[N];
      simd::store(out, a);
      for (intptr_t i = 0; i < n; ++i)
        if ((i & 3) != 3) d[i] = out[i];
    } else {
      simd::storePartial(d, a, static_cast<int>(n));
    }
    return;
  }
  const AlphaStore<V, Alpha> put;
  intptr_t i = 0;
  for (; i + 2 * N <= n; i += 2 * N) {
    const T* p = r0 + i;
    V a = simd::load<V>(p), b = simd::load<V>(p + N);
    int32_t slot = first;
    for (int32_t k = 1; k < mH; ++k) {
      if (++slot == mH) {
        slot = 0;
        p = ring + i;
      } else {
        p += stride;
      }
      a = foldReg<IsMax>(a, simd::load<V>(p));
      b = foldReg<IsMax>(b, simd::load<V>(p + N));
    }
    put(d + i, a);
    put(d + i + N, b);
  }
  for (; i < n; i += N) {
    if (i > n - N) i = n - N;
    const T* p = r0 + i;
    V a = simd::load<V>(p);
    int32_t slot = first;
    for (int32_t k = 1; k < mH; ++k) {
      if (++slot == mH) {
        slot = 0;
        p = ring + i;
      } else {
        p += stride;
      }
      a = foldReg<IsMax>(a, simd::load<V>(p));
    }
    put(d + i, a);
  }
}

// Two output rows from one pass over the ring, for samples whose extrema may be taken in any order
// (integers, or 32f ring rows without NaNs):
// with M the fold of slots first + 1 .. first + mH - 1 (mH >= 2), d0 = fold(slot first, M) and
// d1 = fold(M, next), next the row after the window, n >= one register. The ring is only read: the caller
// moves next into slot first afterwards. Alpha as for colFold.
template <class T, bool Alpha, bool IsMax>
void colFoldPair(const T* ring, intptr_t stride, int32_t first, int32_t mH, const T* next, T* d0, T* d1,
                 intptr_t n) {
  using V = FoldVec<T>;
  constexpr intptr_t N = simd::Lanes<V>::kN;
  const AlphaStore<V, Alpha> put;
  const T* r0 = ring + static_cast<intptr_t>(first) * stride;
  const int32_t second = first + 1 == mH ? 0 : first + 1;
  // K registers side by side (their folds are independent chains), then one at a time with the last
  // ending at n.
  auto body = [&](auto kRegs, intptr_t i) {
    constexpr int K = decltype(kRegs)::value;
    int32_t slot = second;
    const T* p = ring + slot * stride + i;
    V m[K];
    for (int j = 0; j < K; ++j) m[j] = simd::load<V>(p + j * N);
    for (int32_t k = 2; k < mH; ++k) {
      if (++slot == mH) {
        slot = 0;
        p = ring + i;
      } else {
        p += stride;
      }
      for (int j = 0; j < K; ++j) m[j] = foldReg<IsMax>(m[j], simd::load<V>(p + j * N));
    }
    for (int j = 0; j < K; ++j) {
      put(d0 + i + j * N, foldReg<IsMax>(simd::load<V>(r0 + i + j * N), m[j]));
      put(d1 + i + j * N, foldReg<IsMax>(m[j], simd::load<V>(next + i + j * N)));
    }
  };
  intptr_t i = 0;
  for (; i + 4 * N <= n; i += 4 * N) body(std::integral_constant<int, 4>{}, i);
  for (; i < n; i += N) body(std::integral_constant<int, 1>{}, i > n - N ? n - N : i);
}

// colFoldPair with the row after the window folded in registers from its source row s (as rowFold does,
// the samples CH apart) and stored into slot first as each register is done, so the row passes through
// no other buffer. A register reads slot first only at its own elements before it stores them; the last
// register, which ends at n and may overlap the one before, is formed before any store and stored last.
// d1 is the definition's fold of its window whatever the samples (M, then next); d0 regroups its window
// and needs ring rows without NaNs. Returns whether the new ring row holds no NaN (as rowFold).
template <class T, int CH, bool Alpha, bool IsMax>
bool colFoldPairRow(T* ring, intptr_t stride, int32_t first, int32_t mH, const T* s, int32_t mW, T* d0, T* d1,
                    intptr_t n) {
  using V = FoldVec<T>;
  constexpr intptr_t N = simd::Lanes<V>::kN;
  const AlphaStore<V, Alpha> put;
  T* r0 = ring + static_cast<intptr_t>(first) * stride;
  const int32_t second = first + 1 == mH ? 0 : first + 1;
  struct Out {
    V o0, o1, x;
  };
  typename simd::Lanes<V>::Mask bad{};
  auto compute = [&](auto kRegs, intptr_t i, Out* out) {
    constexpr int K = decltype(kRegs)::value;
    V x[K], m[K];
    const T* q = s + i;
    for (int j = 0; j < K; ++j) x[j] = simd::load<V>(q + j * N);
    for (int32_t k = 1; k < mW; ++k) {
      q += CH;
      for (int j = 0; j < K; ++j) x[j] = foldReg<IsMax>(x[j], simd::load<V>(q + j * N));
    }
    if constexpr (!std::is_integral_v<T>)
      for (int j = 0; j < K; ++j) bad |= x[j] != x[j];
    int32_t slot = second;
    const T* p = ring + slot * stride + i;
    for (int j = 0; j < K; ++j) m[j] = simd::load<V>(p + j * N);
    for (int32_t k = 2; k < mH; ++k) {
      if (++slot == mH) {
        slot = 0;
        p = ring + i;
      } else {
        p += stride;
      }
      for (int j = 0; j < K; ++j) m[j] = foldReg<IsMax>(m[j], simd::load<V>(p + j * N));
    }
    for (int j = 0; j < K; ++j)
      out[j] = {foldReg<IsMax>(simd::load<V>(r0 + i + j * N), m[j]), foldReg<IsMax>(m[j], x[j]), x[j]};
  };
  auto emit = [&](intptr_t i, const Out& o) {
    put(d0 + i, o.o0);
    put(d1 + i, o.o1);
    simd::store(r0 + i, o.x);
  };
  Out last[1];
  compute(std::integral_constant<int, 1>{}, n - N, last);
  intptr_t i = 0;
  for (; i + 2 * N <= n; i += 2 * N) {
    Out o[2];
    compute(std::integral_constant<int, 2>{}, i, o);
    emit(i, o[0]);
    emit(i + N, o[1]);
  }
  for (; i + N <= n; i += N) {
    Out o[1];
    compute(std::integral_constant<int, 1>{}, i, o);
    emit(i, o[0]);
  }
  if (i < n) emit(n - N, last[0]);
  if constexpr (std::is_integral_v<T>) return true;
  else return simd::signBits(bad) == 0;
}

}  // namespace rank
}  // namespace filter
}  // namespace image
WYQ_NS_END

#endif
