// The image arithmetic frame: what every per-pixel arithmetic family shares.
//
// Forms and argument orders (steps in bytes; one size for every operand):
//   two images      src1, src1Step, src2, src2Step, dst, dstStep, size[, scaleFactor]
//   in place        src, srcStep, srcDst, srcDstStep, size[, scaleFactor]      (srcDst op src)
//   constant        src, srcStep, value, dst, dstStep, size[, scaleFactor]
//   constant, i.p.  value, srcDst, srcDstStep, size[, scaleFactor]
// A C1 value is passed by value; C3 and AC4 take three per-channel values, C4 four.
//
// Checks, the first failing one deciding and nothing written: the reduced two-image forms (C3, C4) test
// the width first; then any null pointer (the value array of the array-constant forms included) gives
// ErrNullPointer; then a width or height below 1 ErrSize. Steps are used as passed, zero and negative ones
// included; the scale factor only selects the class of signal/arith/arith_rows.h, with the zero fill of
// the destination (through the image set functions: AC4 keeps alpha, C4 clears the fourth channel) above
// the family's limit H.
//
// Rows: a C1, C3 or C4 row is one run of width x channels elements, handed to the row kernels in pieces
// of whole pixels that a 32-bit count holds (element counts are formed in 64 bits, so no channel count
// overflows a width). The two-image forms run the signal row kernels; the constant forms with per-channel
// values run one pattern-row template, the row's element k paired with value k mod channels whatever the
// row's address. AC4: 8u rows are computed over all four channels and merged back through an alpha mask
// (the alpha bytes are read and stored back unchanged); 16s and 32f rows compute channels 0 to 2 of each
// pixel and never touch channel 3.
//
// The _L forms take platform-width steps and sizes: on ia32 they forward to the plain form; on x86-64
// they run the same body with pointer-width sizes.
#ifndef WYQ_IMAGE_ARITH_ARITH_H
#define WYQ_IMAGE_ARITH_ARITH_H

#include <stddef.h>
#include <stdint.h>

#include <type_traits>

#include "image/image.h"
#include "signal/arith/arith.h"
#include "signal/arith/arith_rows.h"
#include "signal/arith/mul.h"
#include "simd/simd.h"

// The fills and copies that zero fills and short cuts run.
extern "C" decltype(wyqiSet_8u_C1R) WYQ_FN(wyqiSet_8u_C1R);
extern "C" decltype(wyqiSet_8u_C3R) WYQ_FN(wyqiSet_8u_C3R);
extern "C" decltype(wyqiSet_8u_C4R) WYQ_FN(wyqiSet_8u_C4R);
extern "C" decltype(wyqiSet_8u_AC4R) WYQ_FN(wyqiSet_8u_AC4R);
extern "C" decltype(wyqiSet_16s_C1R) WYQ_FN(wyqiSet_16s_C1R);
extern "C" decltype(wyqiSet_16s_C3R) WYQ_FN(wyqiSet_16s_C3R);
extern "C" decltype(wyqiSet_16s_C4R) WYQ_FN(wyqiSet_16s_C4R);
extern "C" decltype(wyqiSet_16s_AC4R) WYQ_FN(wyqiSet_16s_AC4R);
extern "C" decltype(wyqiCopy_8u_C1R) WYQ_FN(wyqiCopy_8u_C1R);
extern "C" decltype(wyqiCopy_16s_C1R) WYQ_FN(wyqiCopy_16s_C1R);

WYQ_NS_BEGIN
namespace image {
namespace arith {

enum class Lay { C1, C3, C4, AC4 };
template <Lay L>
constexpr int kChannels = L == Lay::C1 ? 1 : L == Lay::C3 ? 3 : 4;

// The families: the operation of two images (Sub: second minus first, in place srcDst - src) and of an
// image and a constant (element op value).
struct Add {
  using Op = OpAdd;
  using OpC = OpAdd;
};
struct Sub {
  using Op = OpSub;
  using OpC = OpSubC;
};
struct Mul {
  using Op = OpMul;
  using OpC = OpMul;
};

// Limits (H: zero fill above; L: the last left shift of the Neg class, Bound below -L), the same for every
// layout, in place or not, and for the constant forms of the family. H is the largest scale factor at
// which the largest exact result still rounds to a non-zero value, so the fill stores what a kernel would.
//
//   family     8u       16s
//   Add(C)     9, 7     16, 15     sums 510 and -65536
//   Sub(C)     8, 7     16, 15     differences 255 and +-65535
//   Mul(C)     16, 7    30, 14     products 65025 and 2^30
template <class F, class T>
constexpr Limits limitsFor() {
  constexpr bool u8 = std::is_same_v<T, Wyq8u>;
  if constexpr (std::is_same_v<F, Add>) return u8 ? Limits{9, 7} : Limits{16, 15};
  if constexpr (std::is_same_v<F, Sub>) return u8 ? Limits{8, 7} : Limits{16, 15};
  if constexpr (std::is_same_v<F, Mul>) return u8 ? Limits{16, 7} : Limits{30, 14};
}

// ---- the signal row kernels of the C1 (and reduced C3, C4) forms ------------------------------------------

template <class F, class T>
struct SignalRows;

// Two rows, by class; the in-place forms pass the source-destination as second source and destination.
#define WYQ_IARITH_VV_ROWS(F, T, K, KC, BOUND)                                                \
  template <>                                                                        \
  struct SignalRows<F, T> {                                                          \
    template <Cls C>                                                                 \
    static void vv(const T* a, const T* b, T* d, int32_t n, int p) {                 \
      if constexpr (C == Cls::Plain) K(a, b, d, n);                                  \
      else if constexpr (C == Cls::One) K##_1Sfs(a, b, d, n);                        \
      else if constexpr (C == Cls::Pos) K##_PosSfs(a, b, d, n, p);                   \
      else if constexpr (C == Cls::Neg) K##_NegSfs(a, b, d, n, p);                   \
      else K##_Bound(a, b, d, n);                                                    \
    }                                                                                \
    template <Cls C>                                                                 \
    static void vc(const T* a, int32_t c, T* d, int32_t n, int p) {                  \
      if constexpr (C == Cls::Plain) KC(a, c, d, n);                                 \
      else if constexpr (C == Cls::One) KC##_1Sfs(a, c, d, n);                       \
      else if constexpr (C == Cls::Pos) KC##_PosSfs(a, c, d, n, p);                  \
      else if constexpr (C == Cls::Neg) KC##_NegSfs(a, c, d, n, p);                  \
      else BOUND;                                                                    \
    }                                                                                \
  };

// The 8u constant bounds without a constant serve AddC with the value 0 (a non-zero one fills 255 before)
// and MulC (a zero value fills 0 before): 255 for a non-zero element, 0 for zero.
WYQ_IARITH_VV_ROWS(Add, Wyq8u, ownsAdd_8u, ownsAddC_8u, ownsAddC_8u_Bound(a, d, n))
WYQ_IARITH_VV_ROWS(Add, Wyq16s, ownsAdd_16s, ownsAddC_16s, ownsAddC_16s_Bound(a, c, d, n))
WYQ_IARITH_VV_ROWS(Sub, Wyq8u, ownsSub_8u, ownsSubC_8u, ownsSubC_8u_Bound(a, c, d, n))
WYQ_IARITH_VV_ROWS(Sub, Wyq16s, ownsSub_16s, ownsSubC_16s, ownsSubC_16s_Bound(a, c, d, n))
WYQ_IARITH_VV_ROWS(Mul, Wyq8u, ownsMul_8u, ownsMulC_8u, ownsAddC_8u_Bound(a, d, n))
WYQ_IARITH_VV_ROWS(Mul, Wyq16s, ownsMul_16s, ownsMulC_16s, ownsMulC_16s_Bound(a, c, d, n))
#undef WYQ_IARITH_VV_ROWS

// Single precision: no classes, and no special constant (0.0 and 1.0 compute like any other).
#define WYQ_IARITH_F_ROWS(F, K, KC)                                                                   \
  template <>                                                                                         \
  struct SignalRows<F, Wyq32f> {                                                                      \
    static void vv(const Wyq32f* a, const Wyq32f* b, Wyq32f* d, int32_t n) { K(a, b, d, n); }         \
    static void vc(const Wyq32f* a, Wyq32f c, Wyq32f* d, int32_t n) { KC(a, c, d, n); }               \
  };
WYQ_IARITH_F_ROWS(Add, ownsAdd_32f, ownsAddC_32f)
WYQ_IARITH_F_ROWS(Sub, ownsSub_32f, ownsSubC_32f)
WYQ_IARITH_F_ROWS(Mul, ownsMul_32f, ownsMulC_32f)
#undef WYQ_IARITH_F_ROWS

// ---- the image row kernels ------------------------------------------------------------------------------

// Lanes of one register of T at the build's width.
template <class T>
constexpr size_t kLanes = (std::is_floating_point_v<T> ? simd::kFloatBytes : simd::kIntBytes) / sizeof(T);
// Elements of one pattern block: two registers of every channel phase, so a whole number of pixels of N
// channels; each block of a row starts at channel 0 and meets the pattern from its start.
template <class T, int N>
constexpr size_t kSpan = 2 * kLanes<T> * N;

// The per-channel values repeated over one block (the cache-bypassing rows, which read a register from
// any element of the first block: two): element j holds value j mod N.
template <class T, int N, int Blocks = 1>
struct Pattern {
  alignas(64) T v[Blocks * kSpan<T, N>];
  explicit Pattern(const T* values) {
    for (size_t j = 0; j < Blocks * kSpan<T, N>; ++j) v[j] = values[j % N];
  }
};

// FF at the alpha bytes of a block of four-channel pixels, 00 elsewhere.
template <size_t S>
struct AlphaMask {
  alignas(64) Wyq8u m[S];
  constexpr AlphaMask() : m{} {
    for (size_t j = 0; j < S; ++j) m[j] = (j & 3) == 3 ? 0xFF : 0;
  }
};

// d[k] = rule(a[k], b[k]) over n integer elements, where b is a second row or (Pat) a pattern block of
// kSpan<T, N> elements that every block of the row meets from its start. With Alpha (8u four-channel
// rows), each block is computed aside and merged: result bytes where the mask is 00, the destination's own
// byte where it is FF. d may equal a or b: every block is read before it is stored.
template <class Op, Cls C, class T, int N, bool Pat, bool Alpha>
inline void blockRow(const T* a, const T* b, T* d, size_t n, int p) {
  constexpr size_t S = kSpan<T, N>;
  using W = WideOf<Op, T>;
  for (size_t i = 0; i < n; i += S) {
    const size_t m = n - i < S ? n - i : S;
    const T* bi = Pat ? b : b + i;
    if constexpr (!Alpha) {
      rowVV<Op, C, W>(a + i, bi, d + i, m, p);
    } else {
      static_assert(sizeof(T) == 1 && N == 4, "the alpha merge is for 8u four-channel rows");
      static constexpr AlphaMask<S> kMask{};
      alignas(64) T t[S];
      rowVV<Op, C, W>(a + i, bi, t, m, p);
      T* di = d + i;
      for (size_t j = 0; j < m; ++j) di[j] = static_cast<T>((di[j] & kMask.m[j]) | (t[j] & ~kMask.m[j]));
    }
  }
}

// The single-precision pattern row: d[k] = a[k] op pattern value, one IEEE operation each.
template <class Op, int N>
inline void blockRowF(const Wyq32f* a, const Wyq32f* pat, Wyq32f* d, size_t n) {
  constexpr size_t S = kSpan<Wyq32f, N>;
  for (size_t i = 0; i < n; i += S) {
    const size_t m = n - i < S ? n - i : S;
    const Wyq32f* ai = a + i;
    Wyq32f* di = d + i;
#pragma GCC ivdep
    for (size_t j = 0; j < m; ++j) di[j] = Op::template f<Wyq32f>(ai[j], pat[j]);
  }
}

// Single-precision rows of images that do not stay in the caches between calls: the registers from the
// destination's first register-aligned element on are stored past the caches, which saves reading each
// destination line before it is written (in place, where the line is read anyway, the frame keeps cached
// stores: 1.25 times as fast at 1080p C3); the elements before it and after the last whole register go to
// the cached row kernel `cached(a, b, d, m)`. d[k] = Op(a[k], b[k]) with b a second row (N = 0), or (N > 0)
// with b the two blocks of a Pattern<Wyq32f, N, 2> (element k with block element k mod kSpan): one IEEE operation
// per element either way, so the same bits as the cached rows. d may equal a or b; a streamFence() after
// the region.
template <class Op, int N, class Cached>
inline void streamRowF(const Wyq32f* a, const Wyq32f* b, Wyq32f* d, size_t n, Cached cached) {
  using V = simd::VF;
  constexpr size_t L = kLanes<Wyq32f>;
  auto second = [b](size_t k) {
    if constexpr (N == 0) return b + k;
    else return b + k % kSpan<Wyq32f, N>;
  };
  const size_t head = simd::streamHead<sizeof(V)>(d, sizeof(Wyq32f), n);
  const size_t end = head + (n - head) / L * L;
  if (head) cached(a, b, d, head);
  if constexpr (N == 0) {
    for (size_t k = head; k < end; k += L)
      simd::streamStore(d + k, Op::template f<V>(simd::load<V>(a + k), simd::load<V>(b + k)));
  } else {
    // The pattern's registers from the body's first element on, held over the row: a block of R registers
    // meets them in order.
    constexpr size_t R = kSpan<Wyq32f, N> / L;
    V p[R];
    for (size_t j = 0; j < R; ++j) p[j] = simd::load<V>(second(head + j * L));
    size_t k = head;
    for (; k + R * L <= end; k += R * L) {
#pragma GCC unroll 8
      for (size_t j = 0; j < R; ++j)
        simd::streamStore(d + k + j * L, Op::template f<V>(simd::load<V>(a + k + j * L), p[j]));
    }
    for (size_t j = 0; k < end; k += L, ++j) simd::streamStore(d + k, Op::template f<V>(simd::load<V>(a + k), p[j]));
  }
  if (end < n) cached(a + end, second(end), d + end, n - end);
}

// Channels 0 to 2 of `pixels` four-channel pixels: d = f(a, b) with b a second row or (Pat) three values;
// channel 3 of d is neither read nor written. Each element is read just before its own result is stored,
// so d may equal a or b.
template <bool Pat, class T, class Fn>
inline void colourRow(const T* a, const T* b, T* d, size_t pixels, Fn f) {
  for (size_t x = 0; x < pixels; ++x)
    for (size_t k = 0; k < 3; ++k) d[4 * x + k] = f(a[4 * x + k], Pat ? b[k] : b[4 * x + k]);
}

// ---- rows, fills and copies of a region -----------------------------------------------------------------

// Elements per piece of a row: whole pixels of three and four channels, within a 32-bit count.
constexpr uint64_t kPiece = (uint64_t{1} << 30) / 12 * 12;

// row(a, b, d, n) over every row of `elems` elements, in pieces; with FixedB, b is the same pattern (or
// unused) for every piece.
template <bool FixedB, class T, class Row>
inline void eachRow(const T* a, intptr_t as, const T* b, intptr_t bs, T* d, intptr_t ds, uint64_t elems,
                    intptr_t rows, Row row) {
  for (intptr_t y = 0; y < rows; ++y) {
    const T* ra = rowAt(a, as, y);
    const T* rb = FixedB ? b : rowAt(b, bs, y);
    T* rd = rowAt(d, ds, y);
    for (uint64_t off = 0; off < elems; off += kPiece) {
      const uint64_t n = elems - off < kPiece ? elems - off : kPiece;
      row(ra + off, FixedB ? rb : rb + off, rd + off, static_cast<int32_t>(n));
    }
  }
}

template <Lay L>
inline StatusCode setCall(const Wyq8u* v, Wyq8u* d, int32_t s, Size2D r) {
  if constexpr (L == Lay::C1) return WYQ_FN(wyqiSet_8u_C1R)(v[0], d, s, r);
  if constexpr (L == Lay::C3) return WYQ_FN(wyqiSet_8u_C3R)(v, d, s, r);
  if constexpr (L == Lay::C4) return WYQ_FN(wyqiSet_8u_C4R)(v, d, s, r);
  if constexpr (L == Lay::AC4) return WYQ_FN(wyqiSet_8u_AC4R)(v, d, s, r);
}
template <Lay L>
inline StatusCode setCall(const Wyq16s* v, Wyq16s* d, int32_t s, Size2D r) {
  if constexpr (L == Lay::C1) return WYQ_FN(wyqiSet_16s_C1R)(v[0], d, s, r);
  if constexpr (L == Lay::C3) return WYQ_FN(wyqiSet_16s_C3R)(v, d, s, r);
  if constexpr (L == Lay::C4) return WYQ_FN(wyqiSet_16s_C4R)(v, d, s, r);
  if constexpr (L == Lay::AC4) return WYQ_FN(wyqiSet_16s_AC4R)(v, d, s, r);
}
inline StatusCode copyCall(const Wyq8u* a, int32_t as, Wyq8u* d, int32_t ds, Size2D r) {
  return WYQ_FN(wyqiCopy_8u_C1R)(a, as, d, ds, r);
}
inline StatusCode copyCall(const Wyq16s* a, int32_t as, Wyq16s* d, int32_t ds, Size2D r) {
  return WYQ_FN(wyqiCopy_16s_C1R)(a, as, d, ds, r);
}

inline bool fits32(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }
// Pixels per call when a platform-width region goes to the 32-bit set and copy functions row by row.
constexpr uint64_t kPiecePixels = uint64_t{1} << 28;

// call(y, x, size, whole) over a region of w pixels by h rows: once (whole, y = x = 0) when the sizes and
// steps fit the 32-bit arguments of the set and copy functions, else for row y from pixel x in pieces.
template <class Call>
inline StatusCode in32BitCalls(uint64_t w, intptr_t h, bool stepsFit, Call call) {
  if (fits32(static_cast<int64_t>(w)) && fits32(h) && stepsFit)
    return call(intptr_t{0}, uint64_t{0}, Size2D{static_cast<int32_t>(w), static_cast<int32_t>(h)}, true);
  for (intptr_t y = 0; y < h; ++y)
    for (uint64_t x = 0; x < w; x += kPiecePixels) {
      const uint64_t n = w - x < kPiecePixels ? w - x : kPiecePixels;
      call(y, x, Size2D{static_cast<int32_t>(n), 1}, false);
    }
  return StatusOk;
}

// The set function of the layout with `v` (channels values) over the region.
template <Lay L, class T>
inline StatusCode setRegion(const T* v, T* d, intptr_t ds, uint64_t w, intptr_t h) {
  return in32BitCalls(w, h, fits32(ds), [&](intptr_t y, uint64_t x, Size2D r, bool whole) {
    return setCall<L>(v, rowAt(d, ds, y) + x * kChannels<L>, whole ? static_cast<int32_t>(ds) : 0, r);
  });
}
// The one-channel copy over the region.
template <class T>
inline StatusCode copyRegion(const T* a, intptr_t as, T* d, intptr_t ds, uint64_t w, intptr_t h) {
  return in32BitCalls(w, h, fits32(as) && fits32(ds), [&](intptr_t y, uint64_t x, Size2D r, bool whole) {
    return copyCall(rowAt(a, as, y) + x, whole ? static_cast<int32_t>(as) : 0, rowAt(d, ds, y) + x,
                    whole ? static_cast<int32_t>(ds) : 0, r);
  });
}

// ---- the bodies of the four forms -----------------------------------------------------------------------

// The rows the row kernels are handed: `rows` rows of `elems` elements each. A region whose images are
// packed (see elementRun; b null for the constant forms) is one row of all its elements, so the kernels run
// across the row ends rather than starting over every row: a result element depends on nothing but the
// elements at its index and (patterns, AC4 masks) its channel, and whole-pixel rows keep every element's
// channel in the run, so the same results. 640 x 480 one-channel 8u differences: 1.04 (AVX2) and 1.08
// (SSE4.2) times the speed of row by row.
struct RunOf {
  uint64_t elems;
  intptr_t rows;
};
// Single precision keeps its rows: where both operands of a sum are NaN, which payload survives follows the
// compiler's operand order, which can differ between a row's vector body and its tail.
template <class T>
inline RunOf runOf(const T* a, intptr_t as, const T* b, intptr_t bs, const T* d, intptr_t ds, uint64_t elems,
                   intptr_t h) {
  if (!std::is_floating_point_v<T> && elementRun(a, as, b, bs, d, ds, elems * sizeof(T), h))
    return {elems * static_cast<uint64_t>(h), 1};
  return {elems, h};
}

// Two images (in place: b = d = srcDst, a = src).
template <class F, class T, Lay L>
StatusCode twoImages(const T* a, intptr_t as, const T* b, intptr_t bs, T* d, intptr_t ds, intptr_t w, intptr_t h,
                     int32_t sf, Stream mode = Stream::Decide) {
  if ((L == Lay::C3 || L == Lay::C4) && w < 1) return ErrSize;
  if (StatusCode st = checkRegion(a && b && d, w, h)) return st;
  using Op = typename F::Op;
  const RunOf run = runOf(a, as, b, bs, d, ds, static_cast<uint64_t>(w) * kChannels<L>, h);
  const uint64_t elems = run.elems;
  const intptr_t rows = run.rows;
  if constexpr (std::is_same_v<T, Wyq32f>) {
    if constexpr (L == Lay::AC4) {
      eachRow<false>(a, as, b, bs, d, ds, elems, rows, [](const T* ra, const T* rb, T* rd, int32_t n) {
        colourRow<false>(ra, rb, rd, static_cast<size_t>(n) / 4,
                         [](T x, T y) { return Op::template f<T>(x, y); });
      });
    } else if (streamsPast(mode, a, b, d, 12 * elems * static_cast<uint64_t>(rows))) {
      eachRow<false>(a, as, b, bs, d, ds, elems, rows, [](const T* ra, const T* rb, T* rd, int32_t n) {
        streamRowF<Op, 0>(ra, rb, rd, static_cast<size_t>(n), [](const T* x, const T* y, T* z, size_t m) {
          SignalRows<F, T>::vv(x, y, z, static_cast<int32_t>(m));
        });
      });
      simd::streamFence();
    } else {
      eachRow<false>(a, as, b, bs, d, ds, elems, rows, [](const T* ra, const T* rb, T* rd, int32_t n) {
        SignalRows<F, T>::vv(ra, rb, rd, n);
      });
    }
    return StatusOk;
  } else {
    return byScale(
        sf, limitsFor<F, T>(),
        [&](auto cls, int p) {
          constexpr Cls C = decltype(cls)::value;
          if constexpr (L != Lay::AC4) {
            eachRow<false>(a, as, b, bs, d, ds, elems, rows, [p](const T* ra, const T* rb, T* rd, int32_t n) {
              SignalRows<F, T>::template vv<C>(ra, rb, rd, n, p);
            });
          } else if constexpr (sizeof(T) == 1) {
            eachRow<false>(a, as, b, bs, d, ds, elems, rows, [p](const T* ra, const T* rb, T* rd, int32_t n) {
              blockRow<Op, C, T, 4, false, true>(ra, rb, rd, static_cast<size_t>(n), p);
            });
          } else {
            eachRow<false>(a, as, b, bs, d, ds, elems, rows, [p](const T* ra, const T* rb, T* rd, int32_t n) {
              colourRow<false>(ra, rb, rd, static_cast<size_t>(n) / 4,
                               [p](T x, T y) { return elemOf<Op, C, WideOf<Op, T>, T>(x, y, p); });
            });
          }
        },
        [&] {
          const T zero[4] = {};
          return setRegion<L>(zero, d, ds, static_cast<uint64_t>(w), h);
        });
  }
}

// An image and per-channel values c (one for C1, three for C3 and AC4, four for C4); in place: a = d.
template <class F, class T, Lay L>
StatusCode constImage(const T* a, intptr_t as, const T* c, T* d, intptr_t ds, intptr_t w, intptr_t h, int32_t sf,
                      bool inPlace, Stream mode = Stream::Decide) {
  if (StatusCode st = checkRegion(c && a && d, w, h)) return st;
  using Op = typename F::OpC;
  constexpr int N = kChannels<L>;
  const RunOf run = runOf<T>(a, as, nullptr, 0, d, ds, static_cast<uint64_t>(w) * N, h);
  const uint64_t elems = run.elems;
  const intptr_t rows = run.rows;
  if constexpr (std::is_same_v<T, Wyq32f>) {
    if constexpr (L != Lay::AC4) {
      if (streamsPast(mode, a, a, d, 8 * elems * static_cast<uint64_t>(rows))) {
        const Pattern<T, N, 2> pat(c);
        eachRow<true>(a, as, pat.v, 0, d, ds, elems, rows, [](const T* ra, const T* pv, T* rd, int32_t n) {
          streamRowF<Op, N>(ra, pv, rd, static_cast<size_t>(n), [](const T* x, const T* y, T* z, size_t m) {
            if constexpr (N == 1) SignalRows<F, T>::vc(x, *y, z, static_cast<int32_t>(m));
            else blockRowF<Op, N>(x, y, z, m);
          });
        });
        simd::streamFence();
        return StatusOk;
      }
    }
    if constexpr (L == Lay::C1) {
      const T v = c[0];
      eachRow<true>(a, as, a, 0, d, ds, elems, rows,
                    [v](const T* ra, const T*, T* rd, int32_t n) { SignalRows<F, T>::vc(ra, v, rd, n); });
    } else if constexpr (L == Lay::AC4) {
      const T v[3] = {c[0], c[1], c[2]};
      eachRow<true>(a, as, v, 0, d, ds, elems, rows, [](const T* ra, const T* rv, T* rd, int32_t n) {
        colourRow<true>(ra, rv, rd, static_cast<size_t>(n) / 4, [](T x, T y) { return Op::template f<T>(x, y); });
      });
    } else {
      const Pattern<T, N> pat(c);
      eachRow<true>(a, as, pat.v, 0, d, ds, elems, rows, [](const T* ra, const T* pv, T* rd, int32_t n) {
        blockRowF<Op, kChannels<L>>(ra, pv, rd, static_cast<size_t>(n));
      });
    }
    return StatusOk;
  } else {
    constexpr Limits lim = limitsFor<F, T>();
    if constexpr (L == Lay::C1) {
      // Special values of one channel; each stores what the kernels would store.
      const T v = c[0];
      if constexpr (std::is_same_v<F, Mul>) {
        if (v == 0) return setRegion<L>(&v, d, ds, static_cast<uint64_t>(w), h);
        if (v == 1 && sf == 0) return inPlace ? StatusOk : copyRegion(a, as, d, ds, static_cast<uint64_t>(w), h);
      } else {
        if (v == 0 && sf == 0) return inPlace ? StatusOk : copyRegion(a, as, d, ds, static_cast<uint64_t>(w), h);
        if constexpr (std::is_same_v<F, Add> && sizeof(T) == 1) {
          // Every sum with a non-zero value saturates.
          const T full = 0xFF;
          if (v != 0 && sf < -lim.L) return setRegion<L>(&full, d, ds, static_cast<uint64_t>(w), h);
        }
      }
    }
    return byScale(
        sf, lim,
        [&](auto cls, int p) {
          constexpr Cls C = decltype(cls)::value;
          if constexpr (L == Lay::C1) {
            const int32_t v = c[0];
            eachRow<true>(a, as, a, 0, d, ds, elems, rows, [v, p](const T* ra, const T*, T* rd, int32_t n) {
              SignalRows<F, T>::template vc<C>(ra, v, rd, n, p);
            });
          } else if constexpr (L != Lay::AC4) {
            const Pattern<T, N> pat(c);
            eachRow<true>(a, as, pat.v, 0, d, ds, elems, rows, [p](const T* ra, const T* pv, T* rd, int32_t n) {
              blockRow<Op, C, T, kChannels<L>, true, false>(ra, pv, rd, static_cast<size_t>(n), p);
            });
          } else if constexpr (sizeof(T) == 1) {
            // The alpha entry of the pattern is any value: the merge drops its result.
            const T v4[4] = {c[0], c[1], c[2], 0};
            const Pattern<T, 4> pat(v4);
            eachRow<true>(a, as, pat.v, 0, d, ds, elems, rows, [p](const T* ra, const T* pv, T* rd, int32_t n) {
              blockRow<Op, C, T, 4, true, true>(ra, pv, rd, static_cast<size_t>(n), p);
            });
          } else {
            const T v3[3] = {c[0], c[1], c[2]};
            eachRow<true>(a, as, v3, 0, d, ds, elems, rows, [p](const T* ra, const T* rv, T* rd, int32_t n) {
              colourRow<true>(ra, rv, rd, static_cast<size_t>(n) / 4,
                              [p](T x, T y) { return elemOf<Op, C, WideOf<Op, T>, T>(x, y, p); });
            });
          }
        },
        [&] {
          const T zero[4] = {};
          return setRegion<L>(zero, d, ds, static_cast<uint64_t>(w), h);
        });
  }
}

// Whether the _L forms forward to the plain ones (ia32, where both take the same words).
constexpr bool kForwardL = sizeof(intptr_t) == 4;
inline Size2D narrow(Size2D_L r) { return Size2D{static_cast<int32_t>(r.width), static_cast<int32_t>(r.height)}; }

}  // namespace arith
}  // namespace image
WYQ_NS_END

// ---- the entry generator ---------------------------------------------------------------------------------
// One macro per form defines the plain entry and its _L twin; SC is Sfs for the scaled types and empty for
// 32f, and selects the scale-factor parameter.
namespace wyq_iarith = ::wyq::WYQ_CODE::image::arith;

#define WYQ_IARITH_SFP_Sfs , int32_t scaleFactor
#define WYQ_IARITH_SFP_
#define WYQ_IARITH_SFA_Sfs scaleFactor
#define WYQ_IARITH_SFA_ 0
#define WYQ_IARITH_SFC_Sfs , scaleFactor
#define WYQ_IARITH_SFC_

#define WYQ_IARITH_TWO_(F, T, L, NAME, NAME_L, SC)                                                            \
  extern "C" StatusCode WYQ_FN(NAME)(const T* src1, int32_t src1Step, const T* src2, int32_t src2Step, T* dst, \
                                     int32_t dstStep, Size2D roiSize WYQ_IARITH_SFP_##SC) {                    \
    return wyq_iarith::twoImages<wyq_iarith::F, T, wyq_iarith::Lay::L>(                                        \
        src1, src1Step, src2, src2Step, dst, dstStep, roiSize.width, roiSize.height, WYQ_IARITH_SFA_##SC);     \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(NAME);                                                                                   \
  extern "C" StatusCode WYQ_FN(NAME_L)(const T* src1, intptr_t src1Step, const T* src2, intptr_t src2Step,     \
                                       T* dst, intptr_t dstStep, Size2D_L roiSize WYQ_IARITH_SFP_##SC) {       \
    if constexpr (wyq_iarith::kForwardL)                                                                       \
      return WYQ_FN(NAME)(src1, static_cast<int32_t>(src1Step), src2, static_cast<int32_t>(src2Step), dst,     \
                          static_cast<int32_t>(dstStep), wyq_iarith::narrow(roiSize) WYQ_IARITH_SFC_##SC);     \
    else                                                                                                       \
      return wyq_iarith::twoImages<wyq_iarith::F, T, wyq_iarith::Lay::L>(                                      \
          src1, src1Step, src2, src2Step, dst, dstStep, roiSize.width, roiSize.height, WYQ_IARITH_SFA_##SC);   \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(NAME_L);

#define WYQ_IARITH_TWO_I_(F, T, L, NAME, NAME_L, SC)                                                           \
  extern "C" StatusCode WYQ_FN(NAME)(const T* src, int32_t srcStep, T* srcDst, int32_t srcDstStep,             \
                                     Size2D roiSize WYQ_IARITH_SFP_##SC) {                                     \
    return wyq_iarith::twoImages<wyq_iarith::F, T, wyq_iarith::Lay::L>(src, srcStep, srcDst, srcDstStep,       \
        srcDst, srcDstStep, roiSize.width, roiSize.height, WYQ_IARITH_SFA_##SC);                               \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(NAME);                                                                                   \
  extern "C" StatusCode WYQ_FN(NAME_L)(const T* src, intptr_t srcStep, T* srcDst, intptr_t srcDstStep,         \
                                       Size2D_L roiSize WYQ_IARITH_SFP_##SC) {                                 \
    if constexpr (wyq_iarith::kForwardL)                                                                       \
      return WYQ_FN(NAME)(src, static_cast<int32_t>(srcStep), srcDst, static_cast<int32_t>(srcDstStep),        \
                          wyq_iarith::narrow(roiSize) WYQ_IARITH_SFC_##SC);                                    \
    else                                                                                                       \
      return wyq_iarith::twoImages<wyq_iarith::F, T, wyq_iarith::Lay::L>(src, srcStep, srcDst, srcDstStep,     \
          srcDst, srcDstStep, roiSize.width, roiSize.height, WYQ_IARITH_SFA_##SC);                             \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(NAME_L);

// VALUE is the value parameter (T value, or const T value[N]) and VP the pointer to the values.
#define WYQ_IARITH_CONST_(F, T, L, NAME, NAME_L, SC, VALUE, VP)                                                \
  extern "C" StatusCode WYQ_FN(NAME)(const T* src, int32_t srcStep, VALUE, T* dst, int32_t dstStep,            \
                                     Size2D roiSize WYQ_IARITH_SFP_##SC) {                                     \
    return wyq_iarith::constImage<wyq_iarith::F, T, wyq_iarith::Lay::L>(                                       \
        src, srcStep, VP, dst, dstStep, roiSize.width, roiSize.height, WYQ_IARITH_SFA_##SC, false);            \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(NAME);                                                                                   \
  extern "C" StatusCode WYQ_FN(NAME_L)(const T* src, intptr_t srcStep, VALUE, T* dst, intptr_t dstStep,        \
                                       Size2D_L roiSize WYQ_IARITH_SFP_##SC) {                                 \
    if constexpr (wyq_iarith::kForwardL)                                                                       \
      return WYQ_FN(NAME)(src, static_cast<int32_t>(srcStep), value, dst, static_cast<int32_t>(dstStep),       \
                          wyq_iarith::narrow(roiSize) WYQ_IARITH_SFC_##SC);                                    \
    else                                                                                                       \
      return wyq_iarith::constImage<wyq_iarith::F, T, wyq_iarith::Lay::L>(                                     \
          src, srcStep, VP, dst, dstStep, roiSize.width, roiSize.height, WYQ_IARITH_SFA_##SC, false);          \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(NAME_L);

#define WYQ_IARITH_CONST_I_(F, T, L, NAME, NAME_L, SC, VALUE, VP)                                              \
  extern "C" StatusCode WYQ_FN(NAME)(VALUE, T* srcDst, int32_t srcDstStep, Size2D roiSize WYQ_IARITH_SFP_##SC) { \
    return wyq_iarith::constImage<wyq_iarith::F, T, wyq_iarith::Lay::L>(                                       \
        srcDst, srcDstStep, VP, srcDst, srcDstStep, roiSize.width, roiSize.height, WYQ_IARITH_SFA_##SC, true); \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(NAME);                                                                                   \
  extern "C" StatusCode WYQ_FN(NAME_L)(VALUE, T* srcDst, intptr_t srcDstStep,                                  \
                                       Size2D_L roiSize WYQ_IARITH_SFP_##SC) {                                 \
    if constexpr (wyq_iarith::kForwardL)                                                                       \
      return WYQ_FN(NAME)(value, srcDst, static_cast<int32_t>(srcDstStep),                                     \
                          wyq_iarith::narrow(roiSize) WYQ_IARITH_SFC_##SC);                                    \
    else                                                                                                       \
      return wyq_iarith::constImage<wyq_iarith::F, T, wyq_iarith::Lay::L>(srcDst, srcDstStep, VP, srcDst,      \
          srcDstStep, roiSize.width, roiSize.height, WYQ_IARITH_SFA_##SC, true);                               \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(NAME_L);

// Every form of one family and type: wyqi<Op>_<t>_<layout>{R,IR}<SC> and wyqi<Op>C_... with their _L twins.
#define WYQ_IARITH_LAYOUT_(F, t, L, SC, VALUE, VP)                                                           \
  WYQ_IARITH_TWO_(F, Wyq##t, L, wyqi##F##_##t##_##L##R##SC, wyqi##F##_##t##_##L##R##SC##_L, SC)              \
  WYQ_IARITH_TWO_I_(F, Wyq##t, L, wyqi##F##_##t##_##L##IR##SC, wyqi##F##_##t##_##L##IR##SC##_L, SC)          \
  WYQ_IARITH_CONST_(F, Wyq##t, L, wyqi##F##C_##t##_##L##R##SC, wyqi##F##C_##t##_##L##R##SC##_L, SC, VALUE, VP) \
  WYQ_IARITH_CONST_I_(F, Wyq##t, L, wyqi##F##C_##t##_##L##IR##SC, wyqi##F##C_##t##_##L##IR##SC##_L, SC, VALUE, VP)

#define WYQ_IARITH_TYPE(F, t, SC)                                            \
  WYQ_IARITH_LAYOUT_(F, t, C1, SC, Wyq##t value, &value)                     \
  WYQ_IARITH_LAYOUT_(F, t, C3, SC, const Wyq##t value[3], value)             \
  WYQ_IARITH_LAYOUT_(F, t, C4, SC, const Wyq##t value[4], value)             \
  WYQ_IARITH_LAYOUT_(F, t, AC4, SC, const Wyq##t value[3], value)

#endif
