// The written-out kernels of the DFT engine's prime-factor paths: the prime modules of lengths 6, 7, 8, 11,
// 13 and 16 (complex, interleaved and split source) and 11 and 13 (real sequences), and the twiddle
// butterflies of radix 7, 11 and 13 (interleaved or blocked work data, split destinations, real
// half-spectra), in double and single precision, forward and inverse.
//
// No kernel checks an argument, scales, allocates or returns a status; the engine's plan and drivers keep
// their preconditions (below). Strides, offsets and lengths count elements (complex values of the
// precision, or reals of the real kernels), never bytes. Forward kernels use e^(-2 pi i k m/N), inverse
// ones e^(+2 pi i k m/N); twiddle tables hold forward factors and the inverse kernels apply conjugates.
//
// Work-data layouts between steps, chosen by a step's sub-length len: double pair-blocked
// (re a, re b, im a, im b per 32 bytes) when len is even, interleaved when odd; float quad-blocked
// (four reals, four imaginaries per 32 bytes) when len is a multiple of 4, interleaved otherwise. The
// wide layout of the engine where registers are 256 bits (the ...Wide kernels): double quad-blocked
// (four and four, 64 bytes), float octet-blocked (eight and eight, 64 bytes).
// Where an entry picks a body by the 16-byte alignment of its data pointers, the bodies give bit-identical
// results; the arithmetic of a transform never depends on the path, the lane or the alignment.
#ifndef WYQ_SIGNAL_TRANSFORM_DFT_PRIME_MODULES_H
#define WYQ_SIGNAL_TRANSFORM_DFT_PRIME_MODULES_H

#include <stdint.h>

#include "frame/export.h"
#include "wyq/wyqtypes.h"

WYQ_NS_BEGIN
namespace dft {


// A whole transform's modules in the order of their first inputs: module t (t < total) reads elements
// t + k sl (k < N) and writes its outputs, in the layout of the ordinary entry, from element place(t) N
// of dst on. place follows the plan's levels 0 .. L, least significant first: t's digit of level l
// weighs step[l] modules in dst. Consecutive modules read neighbouring elements, so each cache line of
// a large source is fetched once, where the plan's depth-first blocks take its values one at a time.
// Every transform runs the arithmetic the ordinary entry gives it (paired or lone scheme by its place in
// its entry; the lanes round alike whatever runs beside them), so the values are the same. N is 6, 7, 8,
// 11, 13 or 16.
struct ModuleOrder {
  int32_t levels;  // L + 1, at most the plan's 20 stage records
  int32_t factor[20];
  int64_t step[20];
  // The order of a plan's stages st[0 .. L + 1] (st[L + 1] the modules).
  template <class Stage>
  static ModuleOrder ofPlan(const Stage* st, int32_t L) {
    ModuleOrder order;
    order.levels = L + 1;
    for (int32_t l = 0; l <= L; ++l) {
      order.factor[l] = st[l].factor;
      order.step[l] = st[L + 1].groups / st[l + 1].groups;
    }
    return order;
  }
  // place(0), place(1), .. one call after another.
  struct Cursor {
    const ModuleOrder& o;
    int32_t digit[20] = {};
    int64_t g = 0;
    int64_t next() {
      const int64_t at = g;
      for (int32_t l = 0; l < o.levels; ++l) {
        g += o.step[l];
        if (++digit[l] < o.factor[l]) break;
        g -= o.factor[l] * o.step[l];
        digit[l] = 0;
      }
      return at;
    }
  };
};
// wide: the 8- and 16-point modules write the wide layout (dftModulesWide).
void dftModulesOrdered(int32_t N, bool inv, const double* src, int64_t total, int64_t sl, double* dst,
                       const ModuleOrder& order, bool wide = false);
void dftModulesOrdered(int32_t N, bool inv, const float* src, int64_t total, int64_t sl, float* dst,
                       const ModuleOrder& order, bool wide = false);

// Complex prime modules, double: for i < count and j < len, the N inputs src[offsets[i] + j stride +
// k stride len] (k < N) become transform i len + j of dst, N elements from element (i len + j) N on:
// interleaved for N = 7, 11, 13, pair-blocked for 6, 8, 16. count < 1 or len < 1 does nothing. src and
// dst do not overlap. The entries test src (6, 8) or src and dst (7, 11, 13, 16) for 16-byte alignment.
void ownscDftFwd_Prime6_64fc(const Wyq64fc* src, int32_t stride, Wyq64fc* dst, int32_t len, int32_t count,
                            const int32_t* offsets);
void ownscDftFwd_Prime7_64fc(const Wyq64fc* src, int32_t stride, Wyq64fc* dst, int32_t len, int32_t count,
                            const int32_t* offsets);
void ownscDftFwd_Prime8_64fc(const Wyq64fc* src, int32_t stride, Wyq64fc* dst, int32_t len, int32_t count,
                            const int32_t* offsets);
void ownscDftFwd_Prime11_64fc(const Wyq64fc* src, int32_t stride, Wyq64fc* dst, int32_t len, int32_t count,
                            const int32_t* offsets);
void ownscDftFwd_Prime13_64fc(const Wyq64fc* src, int32_t stride, Wyq64fc* dst, int32_t len, int32_t count,
                            const int32_t* offsets);
void ownscDftFwd_Prime16_64fc(const Wyq64fc* src, int32_t stride, Wyq64fc* dst, int32_t len, int32_t count,
                            const int32_t* offsets);
void ownscDftInv_Prime6_64fc(const Wyq64fc* src, int32_t stride, Wyq64fc* dst, int32_t len, int32_t count,
                            const int32_t* offsets);
void ownscDftInv_Prime7_64fc(const Wyq64fc* src, int32_t stride, Wyq64fc* dst, int32_t len, int32_t count,
                            const int32_t* offsets);
void ownscDftInv_Prime8_64fc(const Wyq64fc* src, int32_t stride, Wyq64fc* dst, int32_t len, int32_t count,
                            const int32_t* offsets);
void ownscDftInv_Prime11_64fc(const Wyq64fc* src, int32_t stride, Wyq64fc* dst, int32_t len, int32_t count,
                            const int32_t* offsets);
void ownscDftInv_Prime13_64fc(const Wyq64fc* src, int32_t stride, Wyq64fc* dst, int32_t len, int32_t count,
                            const int32_t* offsets);
void ownscDftInv_Prime16_64fc(const Wyq64fc* src, int32_t stride, Wyq64fc* dst, int32_t len, int32_t count,
                            const int32_t* offsets);
// The 8- and 16-point modules (N) as their interleaved-source entries, writing each transform's outputs
// in the wide layout. The same values as the entries' (every transform runs the same operations; only the
// stores differ).
void dftModulesWide(int32_t N, bool inv, const double* src, int32_t stride, double* dst, int32_t len, int32_t count,
                    const int32_t* offsets);
void dftModulesWide(int32_t N, bool inv, const float* src, int32_t stride, float* dst, int32_t len, int32_t count,
                    const int32_t* offsets);
// The radix-7, 11 and 13 steps (N) as their entries below for len a multiple of the wide block, from and
// (count >= 1) to wide-layout work data, or (count 0) to interleaved results; the same values.
void dftFactWide(int32_t N, bool inv, const double* src, double* dst, int32_t len, int32_t count, const double* tw);
void dftFactWide(int32_t N, bool inv, const float* src, float* dst, int32_t len, int32_t count, const float* tw);
// The unaligned forms of the 13-point modules, entered only from their entries.
void cDftFwd_Prime13_m(const Wyq64fc* src, int32_t stride, Wyq64fc* dst, int32_t len, int32_t count,
                       const int32_t* offsets);
void cDftInv_Prime13_m(const Wyq64fc* src, int32_t stride, Wyq64fc* dst, int32_t len, int32_t count,
                       const int32_t* offsets);

// Split-source prime modules, double: as above with the real parts from srcRe and the imaginary parts from
// srcIm at the same element index; dst is the interleaved or pair-blocked work area (16-byte aligned for
// N = 7, 11, 13, 16).
void ownscrDftFwd_Prime6_64f(const double* srcRe, const double* srcIm, int32_t stride, double* dst, int32_t len,
                             int32_t count, const int32_t* offsets);
void ownscrDftFwd_Prime7_64f(const double* srcRe, const double* srcIm, int32_t stride, double* dst, int32_t len,
                             int32_t count, const int32_t* offsets);
void ownscrDftFwd_Prime8_64f(const double* srcRe, const double* srcIm, int32_t stride, double* dst, int32_t len,
                             int32_t count, const int32_t* offsets);
void ownscrDftFwd_Prime11_64f(const double* srcRe, const double* srcIm, int32_t stride, double* dst, int32_t len,
                             int32_t count, const int32_t* offsets);
void ownscrDftFwd_Prime13_64f(const double* srcRe, const double* srcIm, int32_t stride, double* dst, int32_t len,
                             int32_t count, const int32_t* offsets);
void ownscrDftFwd_Prime16_64f(const double* srcRe, const double* srcIm, int32_t stride, double* dst, int32_t len,
                             int32_t count, const int32_t* offsets);
void ownscrDftInv_Prime6_64f(const double* srcRe, const double* srcIm, int32_t stride, double* dst, int32_t len,
                             int32_t count, const int32_t* offsets);
void ownscrDftInv_Prime7_64f(const double* srcRe, const double* srcIm, int32_t stride, double* dst, int32_t len,
                             int32_t count, const int32_t* offsets);
void ownscrDftInv_Prime8_64f(const double* srcRe, const double* srcIm, int32_t stride, double* dst, int32_t len,
                             int32_t count, const int32_t* offsets);
void ownscrDftInv_Prime11_64f(const double* srcRe, const double* srcIm, int32_t stride, double* dst, int32_t len,
                             int32_t count, const int32_t* offsets);
void ownscrDftInv_Prime13_64f(const double* srcRe, const double* srcIm, int32_t stride, double* dst, int32_t len,
                             int32_t count, const int32_t* offsets);
void ownscrDftInv_Prime16_64f(const double* srcRe, const double* srcIm, int32_t stride, double* dst, int32_t len,
                             int32_t count, const int32_t* offsets);

// Complex prime modules, float: the loop nest of the double ones; dst interleaved for N = 6, 7, 11, 13,
// quad-blocked for 8 and 16. Transforms j, j + 1 share a pass for 7, 8, 11, 13; the 8-point transform
// left alone at an odd len takes the split-form scheme, which may round its last bit differently.
void ownscDftFwd_Prime6_32fc(const Wyq32fc* src, int32_t stride, Wyq32fc* dst, int32_t len, int32_t count,
                            const int32_t* offsets);
void ownscDftFwd_Prime7_32fc(const Wyq32fc* src, int32_t stride, Wyq32fc* dst, int32_t len, int32_t count,
                            const int32_t* offsets);
void ownscDftFwd_Prime8_32fc(const Wyq32fc* src, int32_t stride, Wyq32fc* dst, int32_t len, int32_t count,
                            const int32_t* offsets);
void ownscDftFwd_Prime11_32fc(const Wyq32fc* src, int32_t stride, Wyq32fc* dst, int32_t len, int32_t count,
                            const int32_t* offsets);
void ownscDftFwd_Prime13_32fc(const Wyq32fc* src, int32_t stride, Wyq32fc* dst, int32_t len, int32_t count,
                            const int32_t* offsets);
void ownscDftFwd_Prime16_32fc(const Wyq32fc* src, int32_t stride, Wyq32fc* dst, int32_t len, int32_t count,
                            const int32_t* offsets);
void ownscDftInv_Prime6_32fc(const Wyq32fc* src, int32_t stride, Wyq32fc* dst, int32_t len, int32_t count,
                            const int32_t* offsets);
void ownscDftInv_Prime7_32fc(const Wyq32fc* src, int32_t stride, Wyq32fc* dst, int32_t len, int32_t count,
                            const int32_t* offsets);
void ownscDftInv_Prime8_32fc(const Wyq32fc* src, int32_t stride, Wyq32fc* dst, int32_t len, int32_t count,
                            const int32_t* offsets);
void ownscDftInv_Prime11_32fc(const Wyq32fc* src, int32_t stride, Wyq32fc* dst, int32_t len, int32_t count,
                            const int32_t* offsets);
void ownscDftInv_Prime13_32fc(const Wyq32fc* src, int32_t stride, Wyq32fc* dst, int32_t len, int32_t count,
                            const int32_t* offsets);
void ownscDftInv_Prime16_32fc(const Wyq32fc* src, int32_t stride, Wyq32fc* dst, int32_t len, int32_t count,
                            const int32_t* offsets);

// Split-source prime modules, float: dst interleaved for N = 6, 7, 11, 13, quad-blocked for 8 and 16
// (16-byte aligned for those two).
void ownscrDftFwd_Prime6_32f(const float* srcRe, const float* srcIm, int32_t stride, float* dst, int32_t len,
                             int32_t count, const int32_t* offsets);
void ownscrDftFwd_Prime7_32f(const float* srcRe, const float* srcIm, int32_t stride, float* dst, int32_t len,
                             int32_t count, const int32_t* offsets);
void ownscrDftFwd_Prime8_32f(const float* srcRe, const float* srcIm, int32_t stride, float* dst, int32_t len,
                             int32_t count, const int32_t* offsets);
void ownscrDftFwd_Prime11_32f(const float* srcRe, const float* srcIm, int32_t stride, float* dst, int32_t len,
                             int32_t count, const int32_t* offsets);
void ownscrDftFwd_Prime13_32f(const float* srcRe, const float* srcIm, int32_t stride, float* dst, int32_t len,
                             int32_t count, const int32_t* offsets);
void ownscrDftFwd_Prime16_32f(const float* srcRe, const float* srcIm, int32_t stride, float* dst, int32_t len,
                             int32_t count, const int32_t* offsets);
void ownscrDftInv_Prime6_32f(const float* srcRe, const float* srcIm, int32_t stride, float* dst, int32_t len,
                             int32_t count, const int32_t* offsets);
void ownscrDftInv_Prime7_32f(const float* srcRe, const float* srcIm, int32_t stride, float* dst, int32_t len,
                             int32_t count, const int32_t* offsets);
void ownscrDftInv_Prime8_32f(const float* srcRe, const float* srcIm, int32_t stride, float* dst, int32_t len,
                             int32_t count, const int32_t* offsets);
void ownscrDftInv_Prime11_32f(const float* srcRe, const float* srcIm, int32_t stride, float* dst, int32_t len,
                             int32_t count, const int32_t* offsets);
void ownscrDftInv_Prime13_32f(const float* srcRe, const float* srcIm, int32_t stride, float* dst, int32_t len,
                             int32_t count, const int32_t* offsets);
void ownscrDftInv_Prime16_32f(const float* srcRe, const float* srcIm, int32_t stride, float* dst, int32_t len,
                             int32_t count, const int32_t* offsets);

// Real prime modules: forward, the N samples src[offsets[i] + j stride + n stride len] become the
// half-spectrum X(0), Re X(1), Im X(1), .., Re X(h), Im X(h) of N values at dst + (i len + j) N; inverse,
// the reverse, x_n = X(0) + 2 Re sum_k X(k) e^(+2 pi i k n/N), unscaled. count < 1 does nothing; a group
// whose stride len is below 1 is skipped and the contiguous side does not advance for it.
void ownsrDftFwd_Prime11_64f(const double* src, int32_t stride, double* dst, int32_t len, int32_t count,
                           const int32_t* offsets);
void ownsrDftFwd_Prime13_64f(const double* src, int32_t stride, double* dst, int32_t len, int32_t count,
                           const int32_t* offsets);
void ownsrDftInv_Prime11_64f(const double* src, int32_t stride, double* dst, int32_t len, int32_t count,
                           const int32_t* offsets);
void ownsrDftInv_Prime13_64f(const double* src, int32_t stride, double* dst, int32_t len, int32_t count,
                           const int32_t* offsets);
void ownsrDftFwd_Prime11_32f(const float* src, int32_t stride, float* dst, int32_t len, int32_t count,
                           const int32_t* offsets);
void ownsrDftFwd_Prime13_32f(const float* src, int32_t stride, float* dst, int32_t len, int32_t count,
                           const int32_t* offsets);
void ownsrDftInv_Prime11_32f(const float* src, int32_t stride, float* dst, int32_t len, int32_t count,
                           const int32_t* offsets);
void ownsrDftInv_Prime13_32f(const float* src, int32_t stride, float* dst, int32_t len, int32_t count,
                           const int32_t* offsets);

// Interleaved twiddle butterflies, double: groups of N len elements, N rows of len columns; column j's
// rows 1 .. N-1 times their twiddles (column 0 untwiddled when len is odd), then the N-point DFT down the
// column, row m of the output in row m. count >= 1: count groups, interleaved in and out when len is
// odd, pair-blocked when even; count 0 (len even): the final form, one group, pair-blocked in and
// interleaved out; count < 0, or count 0 with an odd len, does nothing. dst may equal src. Twiddles: odd
// len, N - 1 complex values per column from column 0 (whose entry is never read); even len, N - 1
// blocks (re a, re b, im a, im b) per column pair. The entries pick the aligned body when src and dst
// are both on 16 bytes.
void ownscDftFwd_Fact7_64fc(const double* src, double* dst, int32_t len, int32_t count, const double* twiddles);
void ownscDftFwd_Fact11_64fc(const double* src, double* dst, int32_t len, int32_t count, const double* twiddles);
void ownscDftFwd_Fact13_64fc(const double* src, double* dst, int32_t len, int32_t count, const double* twiddles);
void ownscDftInv_Fact7_64fc(const double* src, double* dst, int32_t len, int32_t count, const double* twiddles);
void ownscDftInv_Fact11_64fc(const double* src, double* dst, int32_t len, int32_t count, const double* twiddles);
void ownscDftInv_Fact13_64fc(const double* src, double* dst, int32_t len, int32_t count, const double* twiddles);

// Interleaved twiddle butterflies, float: len a multiple of 4, quad-blocked in and out for count >= 1
// groups, or (count 0) one group quad-blocked in and interleaved out; any other len, count >= 1 groups
// interleaved in and out, butterfly 0 of an odd len alone and untwiddled. Twiddles: quad blocks
// (len % 4 == 0), pair records (re, im, re, im) for the pairs (0, 1), .. (len % 4 == 2), or after the
// unread slot of butterfly 0 for the pairs (1, 2), .. (odd len). dst may equal src.
void ownscDftFwd_Fact7_32fc(const float* src, float* dst, int32_t len, int32_t count, const float* twiddles);
void ownscDftFwd_Fact11_32fc(const float* src, float* dst, int32_t len, int32_t count, const float* twiddles);
void ownscDftFwd_Fact13_32fc(const float* src, float* dst, int32_t len, int32_t count, const float* twiddles);
void ownscDftInv_Fact7_32fc(const float* src, float* dst, int32_t len, int32_t count, const float* twiddles);
void ownscDftInv_Fact11_32fc(const float* src, float* dst, int32_t len, int32_t count, const float* twiddles);
void ownscDftInv_Fact13_32fc(const float* src, float* dst, int32_t len, int32_t count, const float* twiddles);

// The bodies the interleaved entries continue in, entered only from them with their own arguments:
// double _a (src and dst on 16 bytes) and _m; float _4a and _4m (len a multiple of 4) and, radix 13, _2a
// (len 2 mod 4, both on 16 bytes).
void cDftFwd_Fact7_a(const double* src, double* dst, int32_t len, int32_t count, const double* twiddles);
void cDftFwd_Fact7_m(const double* src, double* dst, int32_t len, int32_t count, const double* twiddles);
void cDftFwd_Fact7_4a(const float* src, float* dst, int32_t len, int32_t count, const float* twiddles);
void cDftFwd_Fact7_4m(const float* src, float* dst, int32_t len, int32_t count, const float* twiddles);
void cDftFwd_Fact11_a(const double* src, double* dst, int32_t len, int32_t count, const double* twiddles);
void cDftFwd_Fact11_m(const double* src, double* dst, int32_t len, int32_t count, const double* twiddles);
void cDftFwd_Fact11_4a(const float* src, float* dst, int32_t len, int32_t count, const float* twiddles);
void cDftFwd_Fact11_4m(const float* src, float* dst, int32_t len, int32_t count, const float* twiddles);
void cDftFwd_Fact13_a(const double* src, double* dst, int32_t len, int32_t count, const double* twiddles);
void cDftFwd_Fact13_m(const double* src, double* dst, int32_t len, int32_t count, const double* twiddles);
void cDftFwd_Fact13_4a(const float* src, float* dst, int32_t len, int32_t count, const float* twiddles);
void cDftFwd_Fact13_4m(const float* src, float* dst, int32_t len, int32_t count, const float* twiddles);
void cDftFwd_Fact13_2a(const float* src, float* dst, int32_t len, int32_t count, const float* twiddles);
void cDftInv_Fact7_a(const double* src, double* dst, int32_t len, int32_t count, const double* twiddles);
void cDftInv_Fact7_m(const double* src, double* dst, int32_t len, int32_t count, const double* twiddles);
void cDftInv_Fact7_4a(const float* src, float* dst, int32_t len, int32_t count, const float* twiddles);
void cDftInv_Fact7_4m(const float* src, float* dst, int32_t len, int32_t count, const float* twiddles);
void cDftInv_Fact11_a(const double* src, double* dst, int32_t len, int32_t count, const double* twiddles);
void cDftInv_Fact11_m(const double* src, double* dst, int32_t len, int32_t count, const double* twiddles);
void cDftInv_Fact11_4a(const float* src, float* dst, int32_t len, int32_t count, const float* twiddles);
void cDftInv_Fact11_4m(const float* src, float* dst, int32_t len, int32_t count, const float* twiddles);
void cDftInv_Fact13_a(const double* src, double* dst, int32_t len, int32_t count, const double* twiddles);
void cDftInv_Fact13_m(const double* src, double* dst, int32_t len, int32_t count, const double* twiddles);
void cDftInv_Fact13_4a(const float* src, float* dst, int32_t len, int32_t count, const float* twiddles);
void cDftInv_Fact13_4m(const float* src, float* dst, int32_t len, int32_t count, const float* twiddles);
void cDftInv_Fact13_2a(const float* src, float* dst, int32_t len, int32_t count, const float* twiddles);

// Split-destination twiddle butterflies (the outermost step of the split drivers): the work area src
// holds N blocks of len values in the layout len selects (double: pair-blocked when even; float:
// quad-blocked when a multiple of 4; else interleaved), read with the tables of the interleaved
// butterflies; output m of butterfly j goes to dstRe[j + m len] and dstIm[j + m len]. len 0 does
// nothing.
void ownscrDftFwd_Fact7_64f(const double* src, double* dstRe, double* dstIm, int32_t len, const double* twiddles);
void ownscrDftFwd_Fact11_64f(const double* src, double* dstRe, double* dstIm, int32_t len, const double* twiddles);
void ownscrDftFwd_Fact13_64f(const double* src, double* dstRe, double* dstIm, int32_t len, const double* twiddles);
void ownscrDftInv_Fact7_64f(const double* src, double* dstRe, double* dstIm, int32_t len, const double* twiddles);
void ownscrDftInv_Fact11_64f(const double* src, double* dstRe, double* dstIm, int32_t len, const double* twiddles);
void ownscrDftInv_Fact13_64f(const double* src, double* dstRe, double* dstIm, int32_t len, const double* twiddles);
void ownscrDftFwd_Fact7_32f(const float* src, float* dstRe, float* dstIm, int32_t len, const float* twiddles);
void ownscrDftFwd_Fact11_32f(const float* src, float* dstRe, float* dstIm, int32_t len, const float* twiddles);
void ownscrDftFwd_Fact13_32f(const float* src, float* dstRe, float* dstIm, int32_t len, const float* twiddles);
void ownscrDftInv_Fact7_32f(const float* src, float* dstRe, float* dstIm, int32_t len, const float* twiddles);
void ownscrDftInv_Fact11_32f(const float* src, float* dstRe, float* dstIm, int32_t len, const float* twiddles);
void ownscrDftInv_Fact13_32f(const float* src, float* dstRe, float* dstIm, int32_t len, const float* twiddles);

// The bodies the split entries of radix 11 and 13 continue in: double _2a and _2m (even len, both
// destinations on 16 bytes or not), float _4a and _4m (len a multiple of 4).
void crDftFwd_Fact11_2a(const double* src, double* dstRe, double* dstIm, int32_t len, const double* twiddles);
void crDftFwd_Fact11_2m(const double* src, double* dstRe, double* dstIm, int32_t len, const double* twiddles);
void crDftFwd_Fact11_4a(const float* src, float* dstRe, float* dstIm, int32_t len, const float* twiddles);
void crDftFwd_Fact11_4m(const float* src, float* dstRe, float* dstIm, int32_t len, const float* twiddles);
void crDftFwd_Fact13_2a(const double* src, double* dstRe, double* dstIm, int32_t len, const double* twiddles);
void crDftFwd_Fact13_2m(const double* src, double* dstRe, double* dstIm, int32_t len, const double* twiddles);
void crDftFwd_Fact13_4a(const float* src, float* dstRe, float* dstIm, int32_t len, const float* twiddles);
void crDftFwd_Fact13_4m(const float* src, float* dstRe, float* dstIm, int32_t len, const float* twiddles);
void crDftInv_Fact11_2a(const double* src, double* dstRe, double* dstIm, int32_t len, const double* twiddles);
void crDftInv_Fact11_2m(const double* src, double* dstRe, double* dstIm, int32_t len, const double* twiddles);
void crDftInv_Fact11_4a(const float* src, float* dstRe, float* dstIm, int32_t len, const float* twiddles);
void crDftInv_Fact11_4m(const float* src, float* dstRe, float* dstIm, int32_t len, const float* twiddles);
void crDftInv_Fact13_2a(const double* src, double* dstRe, double* dstIm, int32_t len, const double* twiddles);
void crDftInv_Fact13_2m(const double* src, double* dstRe, double* dstIm, int32_t len, const double* twiddles);
void crDftInv_Fact13_4a(const float* src, float* dstRe, float* dstIm, int32_t len, const float* twiddles);
void crDftInv_Fact13_4m(const float* src, float* dstRe, float* dstIm, int32_t len, const float* twiddles);

// Real twiddle butterflies: count blocks of N rows of L values (L odd, at least 1). Forward: the N
// half-spectra of length L of a block, bins c >= 1 of row n >= 1 times w(c, n) (record c of 2 (N - 1)
// values at twiddles + 2 (N - 1) c), merge into the half-spectrum of length N L of the interleaved
// sequence; inverse: the reverse without the factor N. Records 1 .. (L - 1)/2 are read, none when L = 1.
// src and dst do not overlap; count < 1 does nothing.
void ownsrDftFwd_Fact7_64f(const double* src, double* dst, int32_t stride, int32_t count, const double* twiddles);
void ownsrDftFwd_Fact11_64f(const double* src, double* dst, int32_t stride, int32_t count, const double* twiddles);
void ownsrDftFwd_Fact13_64f(const double* src, double* dst, int32_t stride, int32_t count, const double* twiddles);
void ownsrDftInv_Fact7_64f(const double* src, double* dst, int32_t stride, int32_t count, const double* twiddles);
void ownsrDftInv_Fact11_64f(const double* src, double* dst, int32_t stride, int32_t count, const double* twiddles);
void ownsrDftInv_Fact13_64f(const double* src, double* dst, int32_t stride, int32_t count, const double* twiddles);
void ownsrDftFwd_Fact7_32f(const float* src, float* dst, int32_t stride, int32_t count, const float* twiddles);
void ownsrDftFwd_Fact11_32f(const float* src, float* dst, int32_t stride, int32_t count, const float* twiddles);
void ownsrDftFwd_Fact13_32f(const float* src, float* dst, int32_t stride, int32_t count, const float* twiddles);
void ownsrDftInv_Fact7_32f(const float* src, float* dst, int32_t stride, int32_t count, const float* twiddles);
void ownsrDftInv_Fact11_32f(const float* src, float* dst, int32_t stride, int32_t count, const float* twiddles);
void ownsrDftInv_Fact13_32f(const float* src, float* dst, int32_t stride, int32_t count, const float* twiddles);

}  // namespace dft
WYQ_NS_END

#endif
