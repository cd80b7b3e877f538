// Real-spectrum recombination: the half-length complex spectrum Z of z[m] = x[2m] + i x[2m+1] to the
// spectrum X of the real signal (forward), and the packed spectrum back to twice the half-length spectrum
// (inverse). Both run k = 1 .. M/2 with j = M - k, reading both pairs before writing either; at k = M/2
// the two are the same pair. Sums are associated as written (no fused multiply-add):
//   forward, A = cos(t)/2, B = 1/2 - sin(t)/2:  Re X[k] = (c + A (b + d)) + B (a - c),
//     Im X[k] = (B (b + d) - A (a - c)) - d,  Re X[j] = (a - A (b + d)) - B (a - c),
//     Im X[j] = (B (b + d) - A (a - c)) - b;
//   inverse:  Re Y[k] = ((a + c) - sin (a - c)) - cos (b + d),  Im Y[k] = ((b - d) + cos (a - c)) - sin (b + d),
//     Re Y[j] = ((a + c) + sin (a - c)) + cos (b + d),  Im Y[j] = (cos (a - c) - sin (b + d)) - (b - d).
#include "signal/transform/fft/fft.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace fft {

namespace {

// The two factors of index k (k = 1 .. Q) of a one-level table: double records (f k, f k+1, g k, g k+1),
// float records (f k+1, g k+1, f k, g k) for odd k.
template <class T>
inline void factorsOf(const T* tab, int64_t k, T& f, T& g) {
  const T* r = tab + 4 * ((k - 1) / 2);
  const int second = static_cast<int>((k - 1) & 1);
  if constexpr (sizeof(T) == 8) f = r[second], g = r[2 + second];
  else f = r[2 - 2 * second], g = r[3 - 2 * second];
}

}  // namespace

template <class T>
void realRecombine(T* data, int32_t m, const T* tab) {
  for (int64_t k = 1; k <= m / 2; ++k) {
    const int64_t j = m - k;
    T A, B;
    factorsOf(tab, k, A, B);
    const T a = data[2 * k], b = data[2 * k + 1], c = data[2 * j], d = data[2 * j + 1];
    const T bd = b + d, ac = a - c;
    // Products pass the barrier: GCC would fuse them into the alternating sums otherwise.
    const T u = simd::unfused(A * bd), v = simd::unfused(B * ac);
    const T w = simd::unfused(B * bd) - simd::unfused(A * ac);
    data[2 * k] = (c + u) + v;
    data[2 * k + 1] = w - d;
    data[2 * j] = (a - u) - v;
    data[2 * j + 1] = w - b;
  }
}

template <class T>
void ccsRecombine(const T* src, T* dst, int32_t m, const T* tab) {
  for (int64_t k = 1; k <= m / 2; ++k) {
    const int64_t j = m - k;
    T cs, ms;  // cos t, -sin t
    factorsOf(tab, k, cs, ms);
    const T a = src[2 * k], b = src[2 * k + 1], c = src[2 * j], d = src[2 * j + 1];
    const T apc = a + c, amc = a - c, bpd = b + d, bmd = b - d;
    const T sa = simd::unfused(ms * amc), cb = simd::unfused(cs * bpd);
    const T ca = simd::unfused(cs * amc), sb = simd::unfused(ms * bpd);
    dst[2 * k] = (apc + sa) - cb;
    dst[2 * k + 1] = (bmd + ca) + sb;
    dst[2 * j] = (apc - sa) + cb;
    dst[2 * j + 1] = (ca + sb) - bmd;
  }
}

template void realRecombine<double>(double*, int32_t, const double*);
template void realRecombine<float>(float*, int32_t, const float*);
template void ccsRecombine<double>(const double*, double*, int32_t, const double*);
template void ccsRecombine<float>(const float*, float*, int32_t, const float*);

}  // namespace fft
WYQ_NS_END
