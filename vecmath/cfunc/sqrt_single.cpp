// Principal square root of 32fc data: ROOT1 = sqrt((|x| + |z|) / 2), ROOT2 = |y| / (2 ROOT1); (ROOT1,
// ROOT2) when the sign bit of x is clear, else (ROOT2, ROOT1); the imaginary part takes the sign of y.
// The larger part is a sum of non-negative terms and the smaller a quotient, so nothing cancels.
//
// Two kernels, each with a vector path for ordinary elements and the scalar routine for the others (the
// element widened to double, cs::csqrt in x87 extended precision, narrowed with the caller's rounding):
//   LA (A21, A11)  single precision throughout, about 3 ulp: the parts scaled by an even power of two of
//                  the larger one into [1, 4), |z| and 1/sqrt(|x| + |z|) from the processor's 1/sqrt
//                  estimate refined by the series 1/2, 3/8, 5/16 of 1/sqrt(1 - t); no division and no
//                  square-root instruction. Ordinary: each part zero or of magnitude strictly between
//                  2^-126 and 2^127.
//   HA (A24)       double precision, rounded once to single, within about 0.53 ulp: |z| by the double
//                  square root, 1/sqrt((|x| + |z|) / 2) from a single-precision estimate refined by a
//                  quadratic correction. Ordinary: both parts normal and other than +-2^-126.
// The estimate's last bits belong to the processor, so LA results (and rarely the last bit of an HA
// result) may differ between processor models, never between builds on one. Nothing is ever reported.
//
// Frame: the x87 word gets 64-bit precision, rounding to nearest and all masks (for the scalar routine);
// MXCSR gets its six masks only, so the caller's rounding mode, FZ and DAZ govern the vector arithmetic
// and the narrowing.
#include <stdint.h>

#include "simd/simd.h"
#include "vecmath/cfunc/cscalar.h"
#include "vecmath/cfunc/sqrt_blocks.h"
#include "vecmath/dispatch.h"

WYQ_NS_BEGIN
namespace vm {
namespace {

using namespace simd;

using F = VF;
using I = Lanes<F>::Mask;  // int32 lanes of the float registers
using U = Lanes<F>::U;

// The scalar lane routine of both kernels.
inline Wyq32fc sqrtLane(const Wyq32fc& z) {
  return cs::toSingle(cs::csqrt({static_cast<double>(z.re), static_cast<double>(z.im)}));
}

// (ROOT1, ROOT2) placed by the sign bit of x, the sign of y on the imaginary part.
template <class P>
WYQ_SIMD_INLINE void place(P x, P y, P root1, P root2, P& re, P& im) {
  re = selectBySign(x, root2, root1);
  im = orSign(selectBySign(x, root1, root2), y);
}

// ---- LA -----------------------------------------------------------------------------------------------

// Ordinary lanes: each magnitude word zero or strictly between 0x00800000 and 0x7F000000.
template <class P>
inline P ordinaryLA(P a) { return (a == 0) | (as<I>(as<U>(a) + 0x01000000u) > 0x01800000); }

// Lanes a plain block holds in every lane: both parts strictly between 2^-126 and 2^127 and their words
// less than 29 binades apart. Such lanes are ordinary, neither part is left out of |z| and neither is
// zero, so the selects that serve the other lanes pass their value through and are left out. The bigger
// and the smaller part are chosen by |x| > |y|, so a NaN part fails a range test; the test raises no
// precision flag.
template <class P>
WYQ_SIMD_INLINE auto plainLA(P fx, P fy) {
  const P hi = maxOf(fx, fy), lo = minOf(fy, fx);
  return (lo > 0x1p-126f) & (hi < 0x1p127f) & (as<I>(hi) - as<I>(lo) < (29 << 23));
}

// A pack of registers of elements (the registers' steps interleaved, so that the long dependent chain of
// one register overlaps the others'). With c the magnitude of the scaling part (y when x is zero or y is
// more than 30 binades above x, else x) and 2k its exponent rounded down to even, S = 2k 2^23 as a word
// offset: sigma = 2^-2k scales c into [1, 4); the part more than 30 binades below is left out of |z|.
// ROOT1 is (u f) 2^2k with f = 2^-k / (sqrt(2) sqrt(u)), the power of two applied last so that every
// intermediate stays finite up to parts near 2^127; ROOT2 = |y| f with the unscaled |y|.
// In two halves (fastLA is the second of the first): through u = xs + |z| sigma, then the rest.
template <int K>
struct StartedLA {
  Pack<F, K> x, y, u;
  Pack<I, K> S;
};
template <bool Plain, int K>
WYQ_SIMD_INLINE StartedLA<K> startLA(Pack<F, K> x, Pack<F, K> y) {
  using PF = Pack<F, K>;
  using PI = Pack<I, K>;
  const PF fx = absBits(x), fy = absBits(y);
  const PI ax = as<I>(fx), ay = as<I>(fy);
  const PI ex = (ax - 0x3F800000) >> 23, ey = (ay - 0x3F800000) >> 23;  // -127 for a zero
  const PI useY = (ax == 0) | (ey > ex + 30);
  const PI dropY = ~useY & (ex > ey + 30);
  const PI bothZero = (ax | ay) == 0;
  const PI c = Plain ? ax : select(useY, ay, ax);
  const PI S = zeroWhere<Plain>(bothZero, (c - 0x3F800000) & -0x01000000);
  const PF sigma = as<F>(0x3F800000 - S);
  const PF xs = zeroWhere<Plain>(useY, fx * sigma), ys = zeroWhere<Plain>(dropY, fy * sigma);
  const PF q = xs * xs + ys * ys;
  const PF r = zeroWhere<Plain>(bothZero, rsqrtEstimate(q));
  const PF t = 1.0f - (r * r) * q;
  const PF p = (t * 0.3125f + 0.375f) * t + 0.5f;
  const PF m = ((t * p) * r) * q + r * q;  // |z| sigma
  return {x, y, xs + m, S};
}
template <bool Plain, int K>
WYQ_SIMD_INLINE void finishLA(const StartedLA<K>& t, Pack<F, K>& re, Pack<F, K>& im) {
  using PF = Pack<F, K>;
  using PI = Pack<I, K>;
  const PF x = t.x, y = t.y, u = t.u, fy = absBits(y);
  const PI S = t.S;
  const PI bothZero = (as<I>(absBits(x)) | as<I>(fy)) == 0;
  const PF s = zeroWhere<Plain>(bothZero, rsqrtEstimate(u));
  const PF t2 = 1.0f - (s * s) * u;
  const PF p2 = (t2 * 0.3125f + 0.375f) * t2 + 0.5f;
  const PF w = s + (t2 * p2) * s;                      // 1/sqrt(u)
  const PF f = w * as<F>(0x3F3504F3 - (S >> 1));      // 2^-k / sqrt(2), 1/sqrt(2) rounded to single
  place(x, y, (u * f) * as<F>(0x3F800000 + S), fy * f, re, im);
}
template <bool Plain, int K>
WYQ_SIMD_INLINE void fastLA(Pack<F, K> x, Pack<F, K> y, Pack<F, K>& re, Pack<F, K>& im) {
  finishLA<Plain>(startLA<Plain>(x, y), re, im);
}

// ---- HA -----------------------------------------------------------------------------------------------

// Ordinary lanes: each magnitude word strictly between 0x00800000 and 0x7F800000.
template <class P>
inline P ordinaryHA(P a) { return as<I>(as<U>(a) + 0x00800000u) > 0x01000000; }

using D = VD;
using Q = Lanes<D>::U;
constexpr double kA1 = __builtin_bit_cast(double, 0xBFE000050002FB02ull);  // -0.500002384207477
constexpr double kA2 = __builtin_bit_cast(double, 0x3FD80011800E700Dull);  // 0.3750041723776583

// ROOT1 and ROOT2 in double for a pack of widened parts (exact squares, normal parts). H = (|X| + M) / 2
// = h 4^j with h in [0.5, 2) taken from H's lowest exponent bit and top 23 fraction bits; the estimate r
// of 1/sqrt(h) becomes R0 = r 2^-j by placing r's bits at bit 29 and rebasing the exponent; the
// correction 1 + A1 e + A2 e^2 (e = H R0^2 - 1, |e| <= 3 2^-12) leaves R within 1.7e-9 of 1/sqrt(H).
// The odd lanes of the float view hold zero words; their estimates are not used.
template <class PD>
WYQ_SIMD_INLINE void fastHA(PD X, PD Y, PD& root1, PD& root2) {
  using G = Vec<float, sizeof(D)>;
  const PD M = sqrtOf(X * X + Y * Y);
  const PD H = (absBits(X) + M) * 0.5;
  const auto hb = as<Q>(H);
  const auto h = ((hb & 0x001FFFFFFFFFFFFFull) >> 29) + 0x3F000000u;
  const auto r = as<Q>(rsqrtEstimate(as<G>(h))) & 0xFFFFFFFFu;
  const PD R0 = as<D>((r << 29) + ((0x57F00000u - ((hb >> 33) & 0x3FF00000u)) << 32));
  const PD e = (H * R0) * R0 - 1.0;
  const PD R = R0 + (e * (kA2 * e + kA1)) * R0;
  root1 = H * R;
  root2 = R * (absBits(Y) * 0.5);
}

template <int K>
WYQ_SIMD_INLINE void fastHA(Pack<F, K> x, Pack<F, K> y, Pack<F, K>& re, Pack<F, K>& im) {
  Pack<D, 2 * K> a, b;
  fastHA(widen(x), widen(y), a, b);
  place(x, y, narrow(a), narrow(b), re, im);
}

// ---- kernels ----------------------------------------------------------------------------------------------

// The block of one level: W elements, the parts separated, the results computed and interleaved back.
// The exceptional lanes follow from the parts' words alone. Long runs take 32 elements (four registers of
// the 32-byte builds, eight of the 16-byte ones: enough to overlap the registers' dependent chains, few
// enough to keep the spills small), what is left one register at a time.
template <bool HA>
struct SqrtC {
  using T = Wyq32fc;
  static constexpr int kN = Lanes<F>::kN;
  static constexpr int kBlock = 32, kSmall = kN;
  template <int W>
  static uint32_t block(const T* a, T* d, T* keep) {
    using P = Pack<F, W / kN>;
    return partsBlock<P>(a, d, keep, [](P x, P y, P& re, P& im) __attribute__((always_inline)) {
      const P fx = absBits(x), fy = absBits(y);
      if constexpr (HA) {
        fastHA(x, y, re, im);
        return signBits(ordinaryHA(as<I>(fx)) & ordinaryHA(as<I>(fy))) ^ allLanes(W);
      } else if (signBits(plainLA(fx, fy)) == allLanes(W)) {
        fastLA<true>(x, y, re, im);
        return 0u;
      } else {
        fastLA<false>(x, y, re, im);
        return signBits(ordinaryLA(as<I>(fx)) & ordinaryLA(as<I>(fy))) ^ allLanes(W);
      }
    });
  }
  static T rare(const T& z) { return sqrtLane(z); }
};

// LA: whole plain groups of kPipeRegs registers from element i stored straight, each group's first half
// before the second half of the group before it (the formula is one long chain of dependent operations
// per register; in this order the second half's operations find their inputs ready beside the next
// group's first half). A plain lane's value is the block's whatever its group (the plain form gives
// what the general one does), so the results are the blocks'. Returns the first group not stored.
struct SqrtCLA : SqrtC<false> {
  static constexpr int kPipeRegs = kFloatBytes == 32 ? 2 : 4;
  using P = Pack<F, kPipeRegs>;
  static constexpr int kPipe = kPipeRegs * kN;
  static constexpr bool kPipelined = true;
  __attribute__((noinline)) static int64_t pipelinedRun(const T* src, T* dst, int64_t i, int64_t len) {
    return pipelineGroups<kPipe>(
        i, len,
        [&](int64_t at) __attribute__((always_inline)) {
          P x, y;
          deinterleave(&src[at].re, x, y);
          return signBits(plainLA(absBits(x), absBits(y))) == allLanes(kPipe);
        },
        [&](int64_t at) __attribute__((always_inline)) {
          P x, y;
          deinterleave(&src[at].re, x, y);
          return startLA<true>(x, y);
        },
        [&](const StartedLA<kPipeRegs>& t, int64_t at) __attribute__((always_inline)) {
          P re, im;
          finishLA<true>(t, re, im);
          for (int k = 0; k < kPipeRegs; ++k) interleaveStore(&dst[at + k * kN].re, re.v[k], im.v[k]);
        });
  }
};

}  // namespace
}  // namespace vm

StatusCode own_wyqs_cSqrt_R2LAynn(const vm::ErrorSink& k, const Wyq32fc* s, Wyq32fc* d, int32_t n) {
  return vm::runSqrtKernel<vm::SqrtCLA, vm::EnvX87ExtendedMasksOnly>(k, "Sqrt 32fc LA", s, d, n);
}
StatusCode own_wyqs_cSqrt_R2HAynn(const vm::ErrorSink& k, const Wyq32fc* s, Wyq32fc* d, int32_t n) {
  return vm::runSqrtKernel<vm::SqrtC<true>, vm::EnvX87ExtendedMasksOnly>(k, "Sqrt 32fc HA", s, d, n);
}

WYQ_NS_END

WYQ_VM_EXPORT(cSqrt)
