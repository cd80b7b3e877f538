// Orthonormal DCT of any length N >= 1: forward DCT-II, inverse DCT-III.
//
// A spec is a caller block; its header sits at the block rounded up to 64 bytes and the plan's tables from
// byte 128 of that aligned block on. The header is the natural layout of DctHeader<T>: 68 bytes (float)
// and 76 bytes (double) in the 32-bit build, 88 and 104 in the 64-bit build, whose size query for the
// fixed kernels grows by the difference. Four plans, chosen by N alone:
//   fixed kernels   N = 1, 2, 4, 8;
//   FFT plan        other powers of two: one real FFT of length N between a reordering and a twiddle stage;
//   direct plan     other N up to 45 (double) or 35 (float): cosine sums from a table of 4N values;
//   chirp plan      the rest: a complex DFT of M = N (odd N) or N/2 (even N) points as a circular
//                   convolution of L = the smallest power of two >= 2M - 1 points.
// Every table value is computed in double and stored in the precision's type.
#ifndef WYQ_SIGNAL_TRANSFORM_DCT_H
#define WYQ_SIGNAL_TRANSFORM_DCT_H

#include <stddef.h>
#include <stdint.h>

#include "frame/export.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN
namespace dct {

template <class T>
struct DctHeader {
  int32_t tag;
  int32_t len;
  int32_t hint;      // stored, never read
  int32_t workSize;  // bytes of work buffer the transform uses (without the 64 bytes of alignment slack)
  int32_t reserved;
  T scaleDc;  // 1/sqrt(N)
  T scaleAc;  // sqrt(2)/sqrt(N)
  int32_t useFixed, useFft, useConv;
  int32_t convLen;  // chirp plan: L
  T* cosTab;        // direct plan: cos(2 pi i / 4N), i < 4N
  T* dctTwdTab;     // FFT and chirp plans: the twiddles after (forward) or before (inverse) the inner DFT
  T* recombTab;     // chirp plan: M complex real-spectrum recombination factors
  T* chirpTab;      // chirp plan: M complex e^(-i pi k^2 / M)
  T* filterTab;     // chirp plan: L complex, the spectrum of the conjugate chirp divided by L
  void* fftSpec;    // FFT and chirp plans: the inner FFT spec
};

#if defined(__x86_64__)
static_assert(sizeof(DctHeader<float>) <= 128 && sizeof(DctHeader<double>) <= 128, "header below the tables");
#else
static_assert(sizeof(DctHeader<float>) == 68 && sizeof(DctHeader<double>) == 76, "the 32-bit layout");
#endif

constexpr int32_t kTagFwd32f = 21, kTagInv32f = 22, kTagFwd64f = 23, kTagInv64f = 24;
constexpr int64_t kTableOffset = 128;

// Sizes of a plan before the slack: spec bytes from byte 128 on (tables and inner FFT spec), init and work
// bytes; an error of the inner FFT size query is returned unchanged.
struct PlanSizes {
  int64_t spec, init, work;
};
template <class T>
StatusCode sizeFftPlan(int32_t n, PlanSizes* s);
template <class T>
StatusCode sizeConvPlan(int32_t n, PlanSizes* s);

// Build the plan's tables and inner spec from byte 128 of the aligned spec on and set its header fields.
template <class T>
StatusCode initFftPlan(DctHeader<T>* h, bool inverse, Wyq8u* initBuf);
template <class T>
StatusCode initConvPlan(DctHeader<T>* h, bool inverse, Wyq8u* initBuf);

// The transforms of the two plans, src to dst (which may coincide), work aligned to 64 bytes.
template <class T>
StatusCode fwdFft(const DctHeader<T>* h, const T* src, T* dst, Wyq8u* work);
template <class T>
StatusCode invFft(const DctHeader<T>* h, const T* src, T* dst, Wyq8u* work);
template <class T>
StatusCode fwdConv(const DctHeader<T>* h, const T* src, T* dst, Wyq8u* work);
template <class T>
StatusCode invConv(const DctHeader<T>* h, const T* src, T* dst, Wyq8u* work);

// (cos, sin) of pi j / m for 0 <= j < 2m, reduced to the first octant so that every value carries the
// accuracy of a small angle.
void cisPi(int64_t j, int64_t m, double* c, double* s);

}  // namespace dct
WYQ_NS_END

#endif
