// Hilbert transform: the analytic signal of N real values through the DFT of any length.
//
// The spec header sits at the caller's address (any alignment); the complex DFT spec's memory starts at
// that address rounded up to 16 plus 32, the real DFT spec's right behind it. Both DFT specs are built
// with FftScaleInv: the forward real DFT is unscaled and the inverse complex DFT divides by N. dst serves
// as the spectrum: X[0 .. N/2] from the real DFT, X[1 .. K] doubled, X[N/2 + 1 .. N/2 + K] cleared
// (K = N/2 - 1 for even N, (N - 1)/2 for odd N), X[0] and, for even N, X[N/2] kept.
#include <stdint.h>

#include "frame/export.h"
#include "wyq/wyqsignal.h"

struct HilbertSpec {
  int32_t tag;
  int32_t len;
  int32_t bufSize;  // the largest init or work size of the two DFTs
  int32_t hint;
  Wyq8u* dftSpecC;
  Wyq8u* dftSpecR;
};
static_assert(sizeof(HilbertSpec) <= 32, "the header fits in front of the first DFT spec");

WYQ_DECLARE_ENTRY(wyqsDFTGetSize_C_32fc)
WYQ_DECLARE_ENTRY(wyqsDFTGetSize_R_32f)
WYQ_DECLARE_ENTRY(wyqsDFTInit_C_32fc)
WYQ_DECLARE_ENTRY(wyqsDFTInit_R_32f)
WYQ_DECLARE_ENTRY(wyqsDFTFwd_RToCCS_32f)
WYQ_DECLARE_ENTRY(wyqsDFTInv_CToC_32fc)
WYQ_DECLARE_ENTRY(wyqsAdd_32fc_I)
WYQ_DECLARE_ENTRY(wyqsZero_32fc)

WYQ_NS_BEGIN
namespace hilbert {
namespace {

struct DftSizes {
  int32_t specC, initC, workC, specR, initR, workR;
  int32_t buf() const {
    int32_t m = initC;
    if (workC > m) m = workC;
    if (initR > m) m = initR;
    if (workR > m) m = workR;
    return m;
  }
};

// The two DFT size queries; the sum of the spec sizes must stay within 31 bits (ErrSize otherwise).
StatusCode querySizes(int32_t len, int32_t hint, DftSizes* s) {
  StatusCode st = WYQ_FN(wyqsDFTGetSize_C_32fc)(len, FftScaleInv, hint, &s->specC, &s->initC, &s->workC);
  if (st != StatusOk) return st;
  st = WYQ_FN(wyqsDFTGetSize_R_32f)(len, FftScaleInv, hint, &s->specR, &s->initR, &s->workR);
  if (st != StatusOk) return st;
  if (int64_t{s->specC} + s->specR + 48 > INT32_MAX || int64_t{s->buf()} + 16 > INT32_MAX) return ErrSize;
  return StatusOk;
}

template <class P>
P* alignUp16(P* p) {
  return reinterpret_cast<P*>((reinterpret_cast<uintptr_t>(p) + 15) & ~uintptr_t{15});
}

}  // namespace
}  // namespace hilbert
WYQ_NS_END

using namespace wyq::WYQ_CODE::hilbert;

extern "C" StatusCode WYQ_FN(wyqsHilbertGetSize_32f32fc)(int32_t len, AlgHint hint, int32_t* specSize,
                                                          int32_t* bufSize) {
  if (!specSize || !bufSize) return ErrNullPointer;
  if (len < 1) return ErrSize;
  DftSizes s;
  const StatusCode st = querySizes(len, hint, &s);
  if (st != StatusOk) return st;
  *specSize = s.specC + s.specR + 48;
  *bufSize = s.buf() + 16;
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsHilbertGetSize_32f32fc);

extern "C" StatusCode WYQ_FN(wyqsHilbertInit_32f32fc)(int32_t len, AlgHint hint, HilbertSpec* spec, Wyq8u* buf) {
  if (!spec || !buf) return ErrNullPointer;
  if (len < 1) return ErrSize;
  spec->tag = TagHilbert;
  spec->len = len;
  spec->hint = hint;
  DftSizes s;
  StatusCode st = querySizes(len, hint, &s);
  if (st != StatusOk) return st;
  spec->dftSpecC = alignUp16(reinterpret_cast<Wyq8u*>(spec)) + 32;
  spec->bufSize = s.buf();
  spec->dftSpecR = spec->dftSpecC + s.specC;
  Wyq8u* b = alignUp16(buf);
  st = WYQ_FN(wyqsDFTInit_C_32fc)(len, FftScaleInv, hint, spec->dftSpecC, b);
  if (st != StatusOk) return st;
  return WYQ_FN(wyqsDFTInit_R_32f)(len, FftScaleInv, hint, spec->dftSpecR, b);
}
WYQ_CHECK_SIGNATURE(wyqsHilbertInit_32f32fc);

extern "C" StatusCode WYQ_FN(wyqsHilbert_32f32fc)(const Wyq32f* src, Wyq32fc* dst, const HilbertSpec* spec,
                                                   Wyq8u* buf) {
  if (!src || !dst || !spec || !buf) return ErrNullPointer;
  if (spec->tag != TagHilbert) return ErrSpecMismatch;
  const int32_t n = spec->len;
  if (n <= 2) {
    const Wyq32f x1 = n == 2 ? src[1] : 0.0f;
    dst[0].re = src[0];
    dst[0].im = 0.0f;
    if (n == 2) {
      dst[1].re = x1;
      dst[1].im = 0.0f;
    }
    return StatusOk;
  }
  Wyq8u* b = alignUp16(buf);
  StatusCode st = WYQ_FN(wyqsDFTFwd_RToCCS_32f)(src, reinterpret_cast<Wyq32f*>(dst),
                                                reinterpret_cast<const DFTSpec_R_32f*>(spec->dftSpecR), b);
  if (st != StatusOk) return st;
  const int32_t k = (n & 1) ? (n - 1) / 2 : n / 2 - 1;
  if (k >= 1) {
    WYQ_FN(wyqsAdd_32fc_I)(dst + 1, dst + 1, k);
    WYQ_FN(wyqsZero_32fc)(dst + n / 2 + 1, k);
  }
  return WYQ_FN(wyqsDFTInv_CToC_32fc)(dst, dst, reinterpret_cast<const DFTSpec_C_32fc*>(spec->dftSpecC), b);
}
WYQ_CHECK_SIGNATURE(wyqsHilbert_32f32fc);
