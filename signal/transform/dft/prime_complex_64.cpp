// Complex prime modules of lengths 6, 7, 8, 11, 13 and 16 in double precision, interleaved and split
// sources. Even lengths write the pair-blocked work layout, odd ones the interleaved one. Lengths 6, 7,
// 8, 11 and 13 run as many transforms a pass as a register holds doubles (four with 256-bit registers,
// else two), one per lane, the last few two at a time and alone (the wide 8-point passes spill, and
// still beat one transform a pass); the 16-point module runs one transform a pass with each value's
// parts packed in one register. The 16-byte alignment of the tested pointers only lets the compiler use
// aligned moves.
#include "signal/transform/dft/prime_core.h"
#include "signal/transform/dft/prime_modules.h"

WYQ_NS_BEGIN
namespace dft {

namespace {

using namespace core;

template <int N, bool Inv>
struct Scheme64 {
  using S = OddScheme<double, N, Inv>;
};
// Transforms a pass: one per double of a register (the 16-point module has its own loop, one transform
// a pass on packed values: four transforms parts apart in 256-bit registers measured slower).
constexpr int kLanes64 = simd::kFloatBytes / 8;
template <bool Inv>
struct Scheme64<6, Inv> {
  using S = Scheme6<double, Inv>;
};
template <bool Inv>
struct Scheme64<8, Inv> {
  using S = Scheme8<double, Inv, false>;
};
template <bool Inv>
struct Scheme64<16, Inv> {
  using S = Scheme16<Inv>;
};

// The 16-point module on packed values, one transform a pass in 128-bit registers (half the registers
// of parts apart; two transforms in 256-bit registers measured slower). Each transform's outputs go to
// the pair-blocked layout (OutB 2), m and m + 1 in one block (re m, re m+1, im m, im m+1), or to the
// quad-blocked one (OutB 4), m .. m + 3 in one block, transform after transform, as the loop nest of
// runModule writes them. One transform: inputs at + k sl (k < 16) of src, outputs from out on.
template <bool Inv, int OutB, class Src>
__attribute__((always_inline)) inline void module16One(const Src& src, ptrdiff_t at, ptrdiff_t sl, double* out) {
  ZP<double> x[16], y[16];
  for (int k = 0; k < 16; ++k) {
    double two[2];
    src.pair(at + k * sl, two);
    memcpy(&x[k].v, two, sizeof two);
  }
  Scheme16<Inv>::on(x, y);
  for (int m = 0; m < 16; m += 2) {
    // The real parts of m, m + 1 at reIdx(m), their imaginary parts OutB further (whole 16-byte halves
    // in either layout: 32-byte quad stores measured slower, for the shuffles that would build them).
    const auto re = __builtin_shufflevector(y[m].v, y[m + 1].v, 0, 2);
    const auto im = __builtin_shufflevector(y[m].v, y[m + 1].v, 1, 3);
    memcpy(out + reIdx<OutB>(m), &re, sizeof re);
    memcpy(out + reIdx<OutB>(m) + OutB, &im, sizeof im);
  }
}
template <bool Inv, int OutB, class Src>
void module16(const Src& src, int32_t stride, double* dst, int32_t len, int32_t count, const int32_t* offsets) {
  if (count < 1 || len < 1) return;
  const ptrdiff_t st = stride, sl = static_cast<ptrdiff_t>(stride) * len;
  double* out = dst;
  for (int32_t i = 0; i < count; ++i)
    for (int32_t j = 0; j < len; ++j, out += 32) module16One<Inv, OutB>(src, offsets[i] + j * st, sl, out);
}
// The same over a whole transform in the order of its first inputs (ModuleOrder).
template <bool Inv, int OutB>
void module16Ordered(const double* src, int64_t total, int64_t sl, double* dst, const ModuleOrder& order) {
  ModuleOrder::Cursor place{order};
  const SrcInterleaved<double> in{src};
  for (int64_t t = 0; t < total; ++t) module16One<Inv, OutB>(in, t, sl, dst + 32 * place.next());
}

// Even lengths write pair blocks (OutB 2) or quad blocks (4), odd ones interleaved values.
template <int N, bool Inv, int OutB = N % 2 == 0 ? 2 : 1>
void ordered(const double* src, int64_t total, int64_t sl, double* dst, const ModuleOrder& order) {
  using S = typename Scheme64<N, Inv>::S;
  if constexpr (N == 16)
    module16Ordered<Inv, OutB>(src, total, sl, dst, order);
  else
    runModuleOrdered<double, N, OutB, kLanes64, S, S>(SrcInterleaved<double>{src}, total, sl, dst, order);
}

inline bool aligned16(const void* p) { return (reinterpret_cast<uintptr_t>(p) & 15) == 0; }

template <int N, bool Inv, bool AlSrc, bool AlDst>
void cPrime(const Wyq64fc* src, int32_t stride, Wyq64fc* dst, int32_t len, int32_t count, const int32_t* offsets) {
  const double* s = reinterpret_cast<const double*>(src);
  double* d = reinterpret_cast<double*>(dst);
  if constexpr (AlSrc) s = static_cast<const double*>(__builtin_assume_aligned(s, 16));
  if constexpr (AlDst) d = static_cast<double*>(__builtin_assume_aligned(d, 16));
  using S = typename Scheme64<N, Inv>::S;
  if constexpr (N == 16)
    module16<Inv, 2>(SrcInterleaved<double>{s}, stride, d, len, count, offsets);
  else
    runModule<double, N, N % 2 == 0 ? 2 : 1, kLanes64, S, S>(SrcInterleaved<double>{s}, stride, d, len, count, offsets);
}

// The quad-blocked outputs of 8 and 16 points.
template <int N, bool Inv>
void cPrimeQuad(const double* src, int32_t stride, double* dst, int32_t len, int32_t count, const int32_t* offsets) {
  using S = typename Scheme64<N, Inv>::S;
  if constexpr (N == 16)
    module16<Inv, 4>(SrcInterleaved<double>{src}, stride, dst, len, count, offsets);
  else
    runModule<double, N, 4, kLanes64, S, S>(SrcInterleaved<double>{src}, stride, dst, len, count, offsets);
}

// 6 and 8 points test src only (their stores are single doubles); the others src and dst.
template <int N, bool Inv>
inline void cPrimeEntry(const Wyq64fc* src, int32_t stride, Wyq64fc* dst, int32_t len, int32_t count,
                        const int32_t* offsets) {
  if constexpr (N == 6 || N == 8) {
    if (aligned16(src))
      cPrime<N, Inv, true, false>(src, stride, dst, len, count, offsets);
    else
      cPrime<N, Inv, false, false>(src, stride, dst, len, count, offsets);
  } else {
    if (aligned16(src) && aligned16(dst))
      cPrime<N, Inv, true, true>(src, stride, dst, len, count, offsets);
    else
      cPrime<N, Inv, false, false>(src, stride, dst, len, count, offsets);
  }
}

template <int N, bool Inv>
void crPrime(const double* srcRe, const double* srcIm, int32_t stride, double* dst, int32_t len, int32_t count,
             const int32_t* offsets) {
  using S = typename Scheme64<N, Inv>::S;
  if constexpr (N == 16)
    module16<Inv, 2>(SrcSplit<double>{srcRe, srcIm}, stride, dst, len, count, offsets);
  else
    runModule<double, N, N % 2 == 0 ? 2 : 1, kLanes64, S, S>(SrcSplit<double>{srcRe, srcIm}, stride, dst, len,
                                                                      count, offsets);
}

}  // namespace

#define WYQ_DFT_CPRIME64(dir, inv, n)                                                                        \
  void ownscDft##dir##_Prime##n##_64fc(const Wyq64fc* src, int32_t stride, Wyq64fc* dst, int32_t len,       \
                                       int32_t count, const int32_t* offsets) {                            \
    cPrimeEntry<n, inv>(src, stride, dst, len, count, offsets);                                             \
  }                                                                                                         \
  void ownscrDft##dir##_Prime##n##_64f(const double* srcRe, const double* srcIm, int32_t stride, double* dst, \
                                       int32_t len, int32_t count, const int32_t* offsets) {                \
    crPrime<n, inv>(srcRe, srcIm, stride, dst, len, count, offsets);                                        \
  }
WYQ_DFT_CPRIME64(Fwd, false, 6)
WYQ_DFT_CPRIME64(Fwd, false, 7)
WYQ_DFT_CPRIME64(Fwd, false, 8)
WYQ_DFT_CPRIME64(Fwd, false, 11)
WYQ_DFT_CPRIME64(Fwd, false, 16)
WYQ_DFT_CPRIME64(Inv, true, 6)
WYQ_DFT_CPRIME64(Inv, true, 7)
WYQ_DFT_CPRIME64(Inv, true, 8)
WYQ_DFT_CPRIME64(Inv, true, 11)
WYQ_DFT_CPRIME64(Inv, true, 16)
#undef WYQ_DFT_CPRIME64

// 13 points: the entries hold the aligned form and hand any other call to the unaligned one.
void cDftFwd_Prime13_m(const Wyq64fc* src, int32_t stride, Wyq64fc* dst, int32_t len, int32_t count,
                       const int32_t* offsets) {
  cPrime<13, false, false, false>(src, stride, dst, len, count, offsets);
}
void cDftInv_Prime13_m(const Wyq64fc* src, int32_t stride, Wyq64fc* dst, int32_t len, int32_t count,
                       const int32_t* offsets) {
  cPrime<13, true, false, false>(src, stride, dst, len, count, offsets);
}
void ownscDftFwd_Prime13_64fc(const Wyq64fc* src, int32_t stride, Wyq64fc* dst, int32_t len, int32_t count,
                              const int32_t* offsets) {
  if (!aligned16(src) || !aligned16(dst)) return cDftFwd_Prime13_m(src, stride, dst, len, count, offsets);
  cPrime<13, false, true, true>(src, stride, dst, len, count, offsets);
}
void ownscDftInv_Prime13_64fc(const Wyq64fc* src, int32_t stride, Wyq64fc* dst, int32_t len, int32_t count,
                              const int32_t* offsets) {
  if (!aligned16(src) || !aligned16(dst)) return cDftInv_Prime13_m(src, stride, dst, len, count, offsets);
  cPrime<13, true, true, true>(src, stride, dst, len, count, offsets);
}
void ownscrDftFwd_Prime13_64f(const double* srcRe, const double* srcIm, int32_t stride, double* dst, int32_t len,
                              int32_t count, const int32_t* offsets) {
  crPrime<13, false>(srcRe, srcIm, stride, dst, len, count, offsets);
}
void ownscrDftInv_Prime13_64f(const double* srcRe, const double* srcIm, int32_t stride, double* dst, int32_t len,
                              int32_t count, const int32_t* offsets) {
  crPrime<13, true>(srcRe, srcIm, stride, dst, len, count, offsets);
}

void dftModulesOrdered(int32_t N, bool inv, const double* src, int64_t total, int64_t sl, double* dst,
                       const ModuleOrder& order, bool wide) {
  if (wide) {
    // 8 or 16 points.
    auto run = [&](auto n) {
      if (inv) ordered<decltype(n)::value, true, 4>(src, total, sl, dst, order);
      else ordered<decltype(n)::value, false, 4>(src, total, sl, dst, order);
    };
    return N == 8 ? run(std::integral_constant<int, 8>{}) : run(std::integral_constant<int, 16>{});
  }
  byModuleLength(N, [&](auto n) {
    if (inv) ordered<decltype(n)::value, true>(src, total, sl, dst, order);
    else ordered<decltype(n)::value, false>(src, total, sl, dst, order);
  });
}

void dftModulesWide(int32_t N, bool inv, const double* src, int32_t stride, double* dst, int32_t len, int32_t count,
                    const int32_t* offsets) {
  if (N == 8) return inv ? cPrimeQuad<8, true>(src, stride, dst, len, count, offsets)
                         : cPrimeQuad<8, false>(src, stride, dst, len, count, offsets);
  return inv ? cPrimeQuad<16, true>(src, stride, dst, len, count, offsets)
             : cPrimeQuad<16, false>(src, stride, dst, len, count, offsets);
}

}  // namespace dft
WYQ_NS_END
