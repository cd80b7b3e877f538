// Complex addition, subtraction and conjugation, single (32fc) and double (64fc) precision.
//
// Parts are added or subtracted as IEEE operations rounded to nearest; the HA and EP kernels of one
// function give identical results and differ only in the overflow report. The HA kernels report an
// element with an infinite result part as WarnOverflow when its inputs could not explain it:
//   32fc: all four input parts finite and non-zero (subnormals count as non-zero);
//   64fc: none of the four input parts exactly ±inf (NaN and zero parts do not prevent the report).
// Conjugation is a bit operation: the imaginary part's sign bit inverted, NaN payloads and signalling
// NaNs passed as they are.
// Every kernel reads an element's inputs before it stores the element, so dst may be a source.
#include <stdint.h>

#include "simd/simd.h"
#include "vecmath/dispatch.h"
#include "vecmath/harness.h"

WYQ_NS_BEGIN
namespace vm {
namespace {

using namespace simd;

template <class R>
struct PartBits;
template <>
struct PartBits<float> {
  using U = uint32_t;
  static constexpr U kAbs = 0x7FFFFFFF, kInf = 0x7F800000, kSign = 0x80000000;
};
template <>
struct PartBits<double> {
  using U = uint64_t;
  static constexpr U kAbs = 0x7FFFFFFFFFFFFFFF, kInf = 0x7FF0000000000000, kSign = 0x8000000000000000;
};

template <class R>
inline bool isInf(R x) {
  return (bitsOf(x) & PartBits<R>::kAbs) == PartBits<R>::kInf;
}
template <class R>
inline bool finiteNonZero(R x) {
  const auto m = bitsOf(x) & PartBits<R>::kAbs;
  return m != 0 && (m & PartBits<R>::kInf) != PartBits<R>::kInf;
}

// Whether an element whose result has an infinite part is reported (inputs as read before the store).
template <class R>
inline bool overflowReported(const R* in) {  // in: a.re, a.im, b.re, b.im
  if (sizeof(R) == 4)
    return finiteNonZero(in[0]) && finiteNonZero(in[1]) && finiteNonZero(in[2]) && finiteNonZero(in[3]);
  return !isInf(in[0]) && !isInf(in[1]) && !isInf(in[2]) && !isInf(in[3]);
}

// The part operations: one expression serves a part and a register of parts.
struct OpAdd {
  template <class X>
  static X f(X a, X b) {
    return a + b;
  }
};
struct OpSub {
  template <class X>
  static X f(X a, X b) {
    return a - b;
  }
};

// Parts [from, to) of the interleaved arrays, as real arrays: registers, then single parts.
template <class Op, class R>
inline void partsLoop(const R* a, const R* b, R* d, int64_t from, int64_t to) {
  using V = Vec<R, kFloatBytes>;
  constexpr int N = Lanes<V>::kN;
  int64_t i = from;
  for (; to - i >= N; i += N) store(d + i, Op::f(load<V>(a + i), load<V>(b + i)));
  for (; i < to; ++i) st(d + i, Op::f(ld<R>(a + i), ld<R>(b + i)));
}

// HA: blocks of four elements computed and stored, then their elements with an infinite result part
// tested in index order on the block's saved inputs; the last len mod 4 elements one at a time by the
// same rule.
template <class Op, class Env, class R>
void addHA(VmFrame<Env>& frame, const R* a, const R* b, R* d, int64_t len) {
  constexpr int E = 4;
  R in[2 * E][2];  // per element: a.re, a.im / b.re, b.im
  auto block = [&](int64_t at, int n) {
    for (int j = 0; j < n; ++j) {
      in[2 * j][0] = ld<R>(a + 2 * (at + j)), in[2 * j][1] = ld<R>(a + 2 * (at + j) + 1);
      in[2 * j + 1][0] = ld<R>(b + 2 * (at + j)), in[2 * j + 1][1] = ld<R>(b + 2 * (at + j) + 1);
    }
    partsLoop<Op>(a, b, d, 2 * at, 2 * (at + n));
    for (int j = 0; j < n; ++j) {
      const R re = ld<R>(d + 2 * (at + j)), im = ld<R>(d + 2 * (at + j) + 1);
      if (!isInf(re) && !isInf(im)) continue;
      const R parts[4] = {in[2 * j][0], in[2 * j][1], in[2 * j + 1][0], in[2 * j + 1][1]};
      if (overflowReported(parts)) frame.report(WarnOverflow, at + j);
    }
  };
  int64_t i = 0;
  for (; len - i >= E; i += E) block(i, E);
  for (; i < len; ++i) block(i, 1);
}

template <class Op, class Env, class R>
StatusCode addKernel(const ErrorSink& sink, const char* name, const R* a, const R* b, R* d, int32_t len, bool report) {
  if (const StatusCode e = checkArgs(len, a, b, d)) return e;
  VmFrame<Env> frame(sink, name, a, b, d, d);
  if (report)
    addHA<Op>(frame, a, b, d, len);
  else
    partsLoop<Op>(a, b, d, 0, 2 * static_cast<int64_t>(len));
  return frame.status();
}

// Conjugation: an exclusive or of the sign bit of every second part.
template <class R>
StatusCode conjKernel(const ErrorSink& sink, const char* name, const R* s, R* d, int32_t len) {
  if (const StatusCode e = checkArgs(len, s, d)) return e;
  VmFrame<EnvMasksOnly> frame(sink, name, s, s, d, d);
  using V = Vec<R, kFloatBytes>;
  using U = typename PartBits<R>::U;
  using UV = typename Lanes<V>::U;
  constexpr int N = Lanes<V>::kN;
  UV flip{};
  for (int j = 1; j < N; j += 2) flip[j] = PartBits<R>::kSign;
  const int64_t n = 2 * static_cast<int64_t>(len);
  int64_t i = 0;
  for (; n - i >= N; i += N) store(d + i, bitXor(load<V>(s + i), as<V>(flip)));
  for (; i < n; ++i) {
    U u;
    __builtin_memcpy(&u, s + i, sizeof u);
    if (i & 1) u ^= PartBits<R>::kSign;
    __builtin_memcpy(d + i, &u, sizeof u);
  }
  return frame.status();
}

inline const float* re(const Wyq32fc* p) { return reinterpret_cast<const float*>(p); }
inline float* re(Wyq32fc* p) { return reinterpret_cast<float*>(p); }
inline const double* re(const Wyq64fc* p) { return reinterpret_cast<const double*>(p); }
inline double* re(Wyq64fc* p) { return reinterpret_cast<double*>(p); }

}  // namespace
}  // namespace vm

#define WYQ_VM_COMPLEX_ADD(kernel, Op, Env, T, text, report)                                    \
  StatusCode kernel(const vm::ErrorSink& k, const T* a, const T* b, T* d, int32_t n) {          \
    return vm::addKernel<vm::Op, vm::Env>(k, text, vm::re(a), vm::re(b), vm::re(d), n, report); \
  }
WYQ_VM_COMPLEX_ADD(own_wyqs_cAdd_R4HAynn, OpAdd, EnvX87Double, Wyq32fc, "Add 32fc HA", true)
WYQ_VM_COMPLEX_ADD(own_wyqs_cSub_R4HAynn, OpSub, EnvX87Double, Wyq32fc, "Sub 32fc HA", true)
WYQ_VM_COMPLEX_ADD(own_wyqs_cAdd_R4EPnnn, OpAdd, EnvX87Double, Wyq32fc, "Add 32fc EP", false)
WYQ_VM_COMPLEX_ADD(own_wyqs_cSub_R4EPnnn, OpSub, EnvX87Double, Wyq32fc, "Sub 32fc EP", false)
WYQ_VM_COMPLEX_ADD(own_wyqs_zAdd_R4HAynn, OpAdd, EnvStandard, Wyq64fc, "Add 64fc HA", true)
WYQ_VM_COMPLEX_ADD(own_wyqs_zSub_R4HAynn, OpSub, EnvStandard, Wyq64fc, "Sub 64fc HA", true)
WYQ_VM_COMPLEX_ADD(own_wyqs_zAdd_R4EPnnn, OpAdd, EnvX87Double, Wyq64fc, "Add 64fc EP", false)
WYQ_VM_COMPLEX_ADD(own_wyqs_zSub_R4EPnnn, OpSub, EnvX87Double, Wyq64fc, "Sub 64fc EP", false)
#undef WYQ_VM_COMPLEX_ADD

StatusCode own_wyqs_cConj_R2HAynn(const vm::ErrorSink& k, const Wyq32fc* s, Wyq32fc* d, int32_t n) {
  return vm::conjKernel(k, "Conj 32fc HA", vm::re(s), vm::re(d), n);
}
StatusCode own_wyqs_zConj_R2HAynn(const vm::ErrorSink& k, const Wyq64fc* s, Wyq64fc* d, int32_t n) {
  return vm::conjKernel(k, "Conj 64fc HA", vm::re(s), vm::re(d), n);
}

WYQ_NS_END

WYQ_VM_EXPORT(cAdd)
WYQ_VM_EXPORT(cSub)
WYQ_VM_EXPORT(zAdd)
WYQ_VM_EXPORT(zSub)
WYQ_VM_EXPORT(cConj)
WYQ_VM_EXPORT(zConj)
