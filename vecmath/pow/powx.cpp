// Powers by one exponent dst[i] = src[i]^value. The exponent's bit pattern is compared first, before any
// argument check: zeros fill with 1, 1 copies, small positive integers multiply out from the left
// (((x x) x) ...), and some exponents hand the array to the kernel in one slot of another function's table,
// read at the time of the call (whose checks and results they are). Every other exponent takes the
// general path:
//   32f HA  lnPow on widened lanes          32f LA  splitPowx          32f EP  singlePow (Powx's logarithm)
//   64f HA  log2Pow with the table tails    64f LA  log2Pow            64f EP  lnPow with the cubic
// whose rare lanes get the rules and the double-double evaluation of vecmath/pow/pow_rare.h (the float
// kernels round its double result once).
//
// A zero base with a negative exponent reports WarnDomain on every path: the status WarnSingularity of a
// reciprocal-type kernel (a pole) becomes WarnDomain, and the rows that raise x to |n| and then take the
// reciprocal report the zero bases themselves. On those rows a finite non-zero x whose power x^|n|
// overflows, underflows or is subnormal takes the per-element routine's value instead, so that the
// reciprocal of a rounded-away power does not turn a representable result into 0 or an infinity.
#include <stdint.h>

#include "simd/simd.h"
#include "vecmath/dispatch.h"
#include "vecmath/harness.h"
#include "vecmath/pow/pow_paths.h"

WYQ_NS_BEGIN
namespace vm {
namespace {

using namespace simd;
using namespace powpath;

template <class T>
using Plain = StatusCode(const T*, T*, int32_t);
template <class T>
using Pattern = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;

enum class Act : uint8_t { Fill, Copy, Chain, ChainInv, Forward };

// One shortcut row: the exponent's pattern, what it does, the power n of the product rows, and the table
// and slot of the kernel it hands the array to (the reciprocal for ChainInv).
template <class T>
struct Shortcut {
  Pattern<T> pattern;
  Act act;
  int n;
  const KernelTable<Plain<T>>* table;
  int slot;
};

template <int N, class T>
inline void chainLoop(const T* src, T* dst, int64_t len) {
  for (int64_t i = 0; i < len; ++i) {
    const T x = src[i];
    T p = x;
    for (int k = 1; k < N; ++k) p = p * x;
    dst[i] = p;
  }
}
template <class T>
inline void chain(int n, const T* src, T* dst, int64_t len) {
  switch (n) {
    case 2: return chainLoop<2>(src, dst, len);
    case 3: return chainLoop<3>(src, dst, len);
    case 4: return chainLoop<4>(src, dst, len);
    case 5: return chainLoop<5>(src, dst, len);
    case 6: return chainLoop<6>(src, dst, len);
    case 7: return chainLoop<7>(src, dst, len);
    case 8: return chainLoop<8>(src, dst, len);
    default: return chainLoop<9>(src, dst, len);
  }
}

// x^|n| by the product chain, then the reciprocal kernel in place, a block at a time (the block's bases are
// kept for the zero reports and the rounded-away powers, dst may be src).
template <class T>
StatusCode chainThenReciprocal(const ErrorSink& sink, const char* name, const Shortcut<T>& row, const T* src, T y,
                               T* dst, int32_t len) {
  constexpr int B = 256;
  alignas(32) T xs[B], cs[B];
  StatusCode status = StatusOk;
  for (int64_t at = 0; at < len; at += B) {
    const int n = len - at < B ? static_cast<int>(len - at) : B;
    {
      VmFrame<EnvStandard> frame(sink, name, src, src, dst, dst);
      __builtin_memcpy(xs, src + at, n * sizeof(T));
      chain(row.n, xs, cs, n);
      __builtin_memcpy(dst + at, cs, n * sizeof(T));
    }
    const StatusCode inv = row.table->kernel[row.slot](dst + at, dst + at, n);
    if (inv < 0) return inv;
    if (inv != StatusOk && inv != WarnSingularity) status = inv;
    VmFrame<EnvStandard> frame(sink, name, src, src, dst, dst);
    for (int j = 0; j < n; ++j) {
      const T x = xs[j], c = cs[j], ac = __builtin_fabs(c);
      if (x == 0) {
        T lane = dst[at + j];
        frame.special(WarnDomain, at + j, lane, dst);
        dst[at + j] = lane;
        status = WarnDomain;
      } else if (x - x == 0 && !(ac >= std::numeric_limits<T>::min() && ac <= std::numeric_limits<T>::max())) {
        powRare<T, false>(x, y, dst + at + j);  // x finite and non-zero, y a negative integer: code 0
      }
    }
  }
  return status;
}

// The whole kernel: the shortcut rows, else the general path G (a masked-loop kernel reading the exponent
// through its second pointer).
template <class G, class T, size_t R>
StatusCode powx(const ErrorSink& sink, const char* name, const Shortcut<T> (&rows)[R], const T* src, T y, T* dst,
                int32_t len) {
  const Pattern<T> p = bitsOf(y);
  for (const Shortcut<T>& row : rows) {
    if (row.pattern != p) continue;
    if (row.act == Act::Forward) {
      const StatusCode st = row.table->kernel[row.slot](src, dst, len);
      return st == WarnSingularity ? static_cast<StatusCode>(WarnDomain) : st;
    }
    if (const StatusCode e = checkArgs(len, src, dst)) return e;
    if (row.act == Act::ChainInv) return chainThenReciprocal(sink, name, row, src, y, dst, len);
    VmFrame<EnvStandard> frame(sink, name, src, src, dst, dst);
    if (row.act == Act::Fill) {
      for (int64_t i = 0; i < len; ++i) dst[i] = T(1);
    } else if (row.act == Act::Copy) {
      if (dst != src) __builtin_memmove(dst, src, static_cast<size_t>(len) * sizeof(T));
    } else {
      chain(row.n, src, dst, len);
    }
    return StatusOk;
  }
  if (const StatusCode e = checkArgs(len, src, dst)) return e;
  VmFrame<EnvStandard> frame(sink, name, src, src, dst, dst);
  runMasked<G>(frame, src, &y, dst, len);
  return frame.status();
}

// ---- the shortcut rows -------------------------------------------------------------------------------------

constexpr uint32_t kZeroF = 0x00000000u, kNegZeroF = 0x80000000u, kOneF = 0x3F800000u;
constexpr uint64_t kZeroD = 0, kNegZeroD = 0x8000000000000000ull, kOneD = 0x3FF0000000000000ull;

// +-0, 1, x x (HA), the product chains 2 .. 9 and -2 .. -4 (LA, EP).
#define WYQ_POWX_FILL_COPY(t, Z, NZ, O) {Z, Act::Fill, 0, nullptr, 0}, {NZ, Act::Fill, 0, nullptr, 0}, {O, Act::Copy, 0, nullptr, 0}
#define WYQ_POWX_CHAINS_F                                                                                    \
  {0x40000000u, Act::Chain, 2, nullptr, 0}, {0x40400000u, Act::Chain, 3, nullptr, 0},                       \
      {0x40800000u, Act::Chain, 4, nullptr, 0}, {0x40A00000u, Act::Chain, 5, nullptr, 0},                   \
      {0x40C00000u, Act::Chain, 6, nullptr, 0}, {0x40E00000u, Act::Chain, 7, nullptr, 0},                   \
      {0x41000000u, Act::Chain, 8, nullptr, 0}, {0x41100000u, Act::Chain, 9, nullptr, 0}
#define WYQ_POWX_CHAINS_D                                                                                    \
  {0x4000000000000000ull, Act::Chain, 2, nullptr, 0}, {0x4008000000000000ull, Act::Chain, 3, nullptr, 0},   \
      {0x4010000000000000ull, Act::Chain, 4, nullptr, 0}, {0x4014000000000000ull, Act::Chain, 5, nullptr, 0}, \
      {0x4018000000000000ull, Act::Chain, 6, nullptr, 0}, {0x401C000000000000ull, Act::Chain, 7, nullptr, 0}, \
      {0x4020000000000000ull, Act::Chain, 8, nullptr, 0}, {0x4022000000000000ull, Act::Chain, 9, nullptr, 0}
#define WYQ_POWX_RECIP_F(inv, s)                                                                                 \
  {0xBF800000u, Act::Forward, 0, &inv, s}, {0xC0000000u, Act::ChainInv, 2, &inv, s},                            \
      {0xC0400000u, Act::ChainInv, 3, &inv, s}, {0xC0800000u, Act::ChainInv, 4, &inv, s}
#define WYQ_POWX_RECIP_D(inv, s)                                                                                 \
  {0xBFF0000000000000ull, Act::Forward, 0, &inv, s}, {0xC000000000000000ull, Act::ChainInv, 2, &inv, s},        \
      {0xC008000000000000ull, Act::ChainInv, 3, &inv, s}, {0xC010000000000000ull, Act::ChainInv, 4, &inv, s}
#define WYQ_POWX_ROOTS_F(s)                                                                   \
  {0x3F000000u, Act::Forward, 0, &own_wyqs_sSqrt_R4_ttab, s},                                 \
      {0xBF000000u, Act::Forward, 0, &own_wyqs_sInvSqrt_R4_ttab, s},                          \
      {0x3FC00000u, Act::Forward, 0, &own_wyqs_sPow3o2_R4_ttab, s}
#define WYQ_POWX_ROOTS_D(s)                                                                   \
  {0x3FE0000000000000ull, Act::Forward, 0, &own_wyqs_dSqrt_R4_ttab, s},                       \
      {0xBFE0000000000000ull, Act::Forward, 0, &own_wyqs_dInvSqrt_R4_ttab, s},                \
      {0x3FF8000000000000ull, Act::Forward, 0, &own_wyqs_dPow3o2_R4_ttab, s}

const Shortcut<float> kRowsSingleHA[] = {
    WYQ_POWX_FILL_COPY(float, kZeroF, kNegZeroF, kOneF),
    {0x40000000u, Act::Chain, 2, nullptr, 0},
    {0xBF800000u, Act::Forward, 0, &own_wyqs_sInv_R4_ttab, 1},
    WYQ_POWX_ROOTS_F(1)};
const Shortcut<float> kRowsSingleLA[] = {WYQ_POWX_FILL_COPY(float, kZeroF, kNegZeroF, kOneF), WYQ_POWX_CHAINS_F,
                                         WYQ_POWX_RECIP_F(own_wyqs_sInv_R4_ttab, 0), WYQ_POWX_ROOTS_F(0)};
const Shortcut<float> kRowsSingleEP[] = {WYQ_POWX_FILL_COPY(float, kZeroF, kNegZeroF, kOneF), WYQ_POWX_CHAINS_F,
                                         WYQ_POWX_RECIP_F(own_wyqs_sInv_R4_ttab, 2), WYQ_POWX_ROOTS_F(2),
                                         {0x3EAAAAABu, Act::Forward, 0, &own_wyqs_sCbrt_R4_ttab, 2},
                                         {0xBEAAAAABu, Act::Forward, 0, &own_wyqs_sInvCbrt_R4_ttab, 2},
                                         {0x3F2AAAABu, Act::Forward, 0, &own_wyqs_sPow2o3_R4_ttab, 2}};
const Shortcut<double> kRowsDoubleHA[] = {
    WYQ_POWX_FILL_COPY(double, kZeroD, kNegZeroD, kOneD),
    {0x4000000000000000ull, Act::Chain, 2, nullptr, 0},
    {0xBFF0000000000000ull, Act::Forward, 0, &own_wyqs_dInv_R4_ttab, 1},
    WYQ_POWX_ROOTS_D(1)};
const Shortcut<double> kRowsDoubleLA[] = {WYQ_POWX_FILL_COPY(double, kZeroD, kNegZeroD, kOneD), WYQ_POWX_CHAINS_D,
                                          WYQ_POWX_RECIP_D(own_wyqs_dInv_R4_ttab, 0), WYQ_POWX_ROOTS_D(0)};
const Shortcut<double> kRowsDoubleEP[] = {
    WYQ_POWX_FILL_COPY(double, kZeroD, kNegZeroD, kOneD), WYQ_POWX_CHAINS_D, WYQ_POWX_RECIP_D(own_wyqs_dInv_R4_ttab, 2),
    WYQ_POWX_ROOTS_D(2),
    {0x3FD5555555555555ull, Act::Forward, 0, &own_wyqs_dCbrt_R4_ttab, 2},
    {0xBFD5555555555555ull, Act::Forward, 0, &own_wyqs_dInvCbrt_R4_ttab, 2},
    {0x3FE5555555555555ull, Act::Forward, 0, &own_wyqs_dPow2o3_R4_ttab, 2}};

#undef WYQ_POWX_FILL_COPY
#undef WYQ_POWX_CHAINS_F
#undef WYQ_POWX_CHAINS_D
#undef WYQ_POWX_RECIP_F
#undef WYQ_POWX_RECIP_D
#undef WYQ_POWX_ROOTS_F
#undef WYQ_POWX_ROOTS_D

}  // namespace
}  // namespace vm

StatusCode own_wyqs_sPowx_R4LAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f v, Wyq32f* d, int32_t n) {
  return vm::powx<vm::PowKernel<vm::SplitSingle, 1>>(k, "Powx 32f LA", vm::kRowsSingleLA, s, v, d, n);
}
StatusCode own_wyqs_sPowx_R4HAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f v, Wyq32f* d, int32_t n) {
  return vm::powx<vm::PowKernel<vm::LnWidened<false>, 1>>(k, "Powx 32f HA", vm::kRowsSingleHA, s, v, d, n);
}
StatusCode own_wyqs_sPowx_R4EPnnn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f v, Wyq32f* d, int32_t n) {
  return vm::powx<vm::PowKernel<vm::SingleEP<true>, 1>>(k, "Powx 32f EP", vm::kRowsSingleEP, s, v, d, n);
}
StatusCode own_wyqs_dPowx_R4LAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f v, Wyq64f* d, int32_t n) {
  return vm::powx<vm::PowKernel<vm::Log2Double<false, 0x408FEFFFu, 4>, 1>>(k, "Powx 64f LA", vm::kRowsDoubleLA, s, v, d, n);
}
StatusCode own_wyqs_dPowx_R4HAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f v, Wyq64f* d, int32_t n) {
  return vm::powx<vm::PowKernel<vm::Log2Double<true, 0x408FEFFFu, 4>, 1>>(k, "Powx 64f HA", vm::kRowsDoubleHA, s, v, d, n);
}
StatusCode own_wyqs_dPowx_R4EPnnn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f v, Wyq64f* d, int32_t n) {
  return vm::powx<vm::PowKernel<vm::LnDouble<false>, 1>>(k, "Powx 64f EP", vm::kRowsDoubleEP, s, v, d, n);
}

WYQ_NS_END

WYQ_VM_EXPORT(sPowx)
WYQ_VM_EXPORT(dPowx)
