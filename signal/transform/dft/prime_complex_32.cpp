// Complex prime modules of lengths 6, 7, 8, 11, 13 and 16 in single precision, interleaved and split
// sources. 8 and 16 write the quad-blocked work layout, the others the interleaved one. The modules run
// as many transforms side by side as a float register holds (eight with 256-bit registers, else four;
// one register a part), the last few half as many at a time and alone; the interleaved 8-point module
// pairs transforms j, j + 1 of an entry (several pairs a pass) and takes a lone last one of an odd len
// through the split-form scheme (its rounding differs from the paired scheme's in the last bit). The
// split-source 8- and 16-point modules take the split form always.
#include "signal/transform/dft/prime_core.h"
#include "signal/transform/dft/prime_modules.h"

WYQ_NS_BEGIN
namespace dft {

namespace {

using namespace core;

// Scheme of the paired pass, of the lone transform, lanes of a pass, output layout; interleaved source.
template <int N, bool Inv>
struct Plan32 {
  using Pair = OddScheme<float, N, Inv>;
  using Lone = Pair;
  static constexpr int lanes = simd::kFloatBytes / 4, outB = 1;
};
template <bool Inv>
struct Plan32<6, Inv> {
  using Pair = Scheme6<float, Inv>;
  using Lone = Pair;
  static constexpr int lanes = simd::kFloatBytes / 4, outB = 1;
};
template <bool Inv>
struct Plan32<8, Inv> {
  using Pair = Scheme8<float, Inv, true>;
  using Lone = Scheme8Split<Inv>;
  static constexpr int lanes = 2, outB = 4;
};
template <bool Inv>
struct Plan32<16, Inv> {
  using Pair = Scheme16Split<Inv>;
  using Lone = Pair;
  static constexpr int lanes = simd::kFloatBytes / 4, outB = 4;
};

template <int N, bool Inv>
void cPrime(const Wyq32fc* src, int32_t stride, Wyq32fc* dst, int32_t len, int32_t count, const int32_t* offsets) {
  using P = Plan32<N, Inv>;
  runModule<float, N, P::outB, P::lanes, typename P::Pair, typename P::Lone>(
      SrcInterleaved<float>{reinterpret_cast<const float*>(src)}, stride, reinterpret_cast<float*>(dst), len, count,
      offsets);
}

// OutB 8: the octet blocks of the wide layout (8 and 16 points).
template <int N, bool Inv, int OutB = Plan32<N, Inv>::outB>
void ordered(const float* src, int64_t total, int64_t sl, float* dst, const ModuleOrder& order) {
  using P = Plan32<N, Inv>;
  runModuleOrdered<float, N, OutB, simd::kFloatBytes / 4, typename P::Pair, typename P::Lone>(
      SrcInterleaved<float>{src}, total, sl, dst, order);
}

template <int N, bool Inv>
void cPrimeWide(const float* src, int32_t stride, float* dst, int32_t len, int32_t count, const int32_t* offsets) {
  using P = Plan32<N, Inv>;
  runModule<float, N, 8, P::lanes, typename P::Pair, typename P::Lone>(SrcInterleaved<float>{src}, stride, dst, len,
                                                                       count, offsets);
}

// The split-source modules: 8 points in split form, one transform per pass.
template <int N, bool Inv>
struct PlanSplit32 : Plan32<N, Inv> {};
template <bool Inv>
struct PlanSplit32<8, Inv> {
  using Pair = Scheme8Split<Inv>;
  using Lone = Pair;
  static constexpr int lanes = simd::kFloatBytes / 4, outB = 4;
};

template <int N, bool Inv>
void crPrime(const float* srcRe, const float* srcIm, int32_t stride, float* dst, int32_t len, int32_t count,
             const int32_t* offsets) {
  using P = PlanSplit32<N, Inv>;
  runModule<float, N, P::outB, P::lanes, typename P::Pair, typename P::Lone>(SrcSplit<float>{srcRe, srcIm}, stride,
                                                                             dst, len, count, offsets);
}

}  // namespace

#define WYQ_DFT_CPRIME32(dir, inv, n)                                                                       \
  void ownscDft##dir##_Prime##n##_32fc(const Wyq32fc* src, int32_t stride, Wyq32fc* dst, int32_t len,      \
                                       int32_t count, const int32_t* offsets) {                           \
    cPrime<n, inv>(src, stride, dst, len, count, offsets);                                                 \
  }                                                                                                        \
  void ownscrDft##dir##_Prime##n##_32f(const float* srcRe, const float* srcIm, int32_t stride, float* dst, \
                                       int32_t len, int32_t count, const int32_t* offsets) {               \
    crPrime<n, inv>(srcRe, srcIm, stride, dst, len, count, offsets);                                       \
  }
WYQ_DFT_CPRIME32(Fwd, false, 6)
WYQ_DFT_CPRIME32(Fwd, false, 7)
WYQ_DFT_CPRIME32(Fwd, false, 8)
WYQ_DFT_CPRIME32(Fwd, false, 11)
WYQ_DFT_CPRIME32(Fwd, false, 13)
WYQ_DFT_CPRIME32(Fwd, false, 16)
WYQ_DFT_CPRIME32(Inv, true, 6)
WYQ_DFT_CPRIME32(Inv, true, 7)
WYQ_DFT_CPRIME32(Inv, true, 8)
WYQ_DFT_CPRIME32(Inv, true, 11)
WYQ_DFT_CPRIME32(Inv, true, 13)
WYQ_DFT_CPRIME32(Inv, true, 16)
#undef WYQ_DFT_CPRIME32

void dftModulesOrdered(int32_t N, bool inv, const float* src, int64_t total, int64_t sl, float* dst,
                       const ModuleOrder& order, bool wide) {
  if (wide) {
    // 8 or 16 points.
    auto run = [&](auto n) {
      if (inv) ordered<decltype(n)::value, true, 8>(src, total, sl, dst, order);
      else ordered<decltype(n)::value, false, 8>(src, total, sl, dst, order);
    };
    return N == 8 ? run(std::integral_constant<int, 8>{}) : run(std::integral_constant<int, 16>{});
  }
  byModuleLength(N, [&](auto n) {
    if (inv) ordered<decltype(n)::value, true>(src, total, sl, dst, order);
    else ordered<decltype(n)::value, false>(src, total, sl, dst, order);
  });
}

void dftModulesWide(int32_t N, bool inv, const float* src, int32_t stride, float* dst, int32_t len, int32_t count,
                    const int32_t* offsets) {
  auto run = [&](auto n) {
    if (inv) cPrimeWide<decltype(n)::value, true>(src, stride, dst, len, count, offsets);
    else cPrimeWide<decltype(n)::value, false>(src, stride, dst, len, count, offsets);
  };
  return N == 8 ? run(std::integral_constant<int, 8>{}) : run(std::integral_constant<int, 16>{});
}

}  // namespace dft
WYQ_NS_END
