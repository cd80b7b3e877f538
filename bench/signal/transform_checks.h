// The agreement check of the transform rows (FFT, DFT, DCT, Hilbert): check data of a known range, the
// check's own length where a row's data would not fit a check slot, and the tolerance two floating-point
// transforms of the same definition allow on that data.
#ifndef WYQ_BENCH_SIGNAL_TRANSFORM_CHECKS_H
#define WYQ_BENCH_SIGNAL_TRANSFORM_CHECKS_H

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "bench_support.h"

namespace wyq::bench {

// The check's power-of-two length of a row of n points whose output takes `bytesPer` bytes a point and
// `extra` bytes more: n itself, or the largest power of two below it whose output fits a check slot.
inline int checkedPowerOfTwo(size_t bytes, int n, size_t bytesPer, size_t extra = 0) {
  if (!forCheck(bytes)) return n;
  while (n > 1 && n * bytesPer + extra > kCheckSlotBytes) n /= 2;
  return n;
}

// Check data of part type P (the real and imaginary parts alike): uniform in [-1, 1), so that the exact
// transform's size is bounded by the length alone (below).
template <class P>
void fillUnit(uint8_t* p, size_t bytes, int slot, bool) {
  fillXorshift<P>(p, bytes, slot, [](uint64_t x) {
    return static_cast<P>(static_cast<double>(x >> 11) / 4503599627370496.0 - 1);  // 2^52: [-1, 1)
  });
}

// How far two transforms of n points may lie apart on fillUnit data in precision P. A transform's error has
// a 2-norm below c log2(m) u times that of the exact result (u the unit roundoff of P; c = 4 sqrt(2) + 1 for
// a radix-2 FFT's butterflies with accurate twiddles, here 8; m the power of two at least 4n, which covers
// the mixed-radix stages and the chirp-z path's inner length), and below (n + 2) u times it for a short
// length's direct sum of n products, where that is larger. A transform takes at most `steps` such steps
// (three on the chirp-z path: the chirped signal's, the product's inverse and the filter's; one for a
// power-of-two FFT; a DCT's pre- and post-processing adds rounding of a few u), a chain of `passes`
// transforms (the analytic signal's forward and inverse) as many times that. The exact result's 2-norm is
// below `norm` (sqrt(n) times the input's; at most n sqrt(2) for an unscaled complex transform of parts in
// [-1, 1)). The largest element's difference is below the sum of both sides' bounds.
template <class P>
double transformApart(int64_t n, double norm, int passes = 1, int steps = 3) {
  const double u = std::numeric_limits<P>::epsilon() / 2;
  const double log2m = std::ceil(std::log2(4.0 * static_cast<double>(n)));
  return 2 * passes * steps * std::max(8 * log2m, static_cast<double>(n) + 2) * u * norm;
}

// The 2-norm bound of an unscaled complex (or real, or CCS-to-real) transform of n points on fillUnit data.
inline double unscaledNorm(int64_t n) { return static_cast<double>(n) * std::sqrt(2.0); }

// The Verify of a transform row: sources (and, in place, the destination) of fillUnit data of part type P,
// outputs compared as P within `tolerance`; each row also says how far apart the sides are on its own data
// over `span` bytes of its destination (null: the case's bytes).
template <class P>
Verify transformVerify(double tolerance, bool inPlace, size_t (*span)(size_t) = nullptr) {
  Verify v = withFill(differentOn<P>(tolerance), &fillUnit<P>);
  if (inPlace) v.destination = &fillUnit<P>;
  return onEachRow(v, span);
}

// Both measures of two parts of one comparison.
inline Apart mergeApart(Apart a, const Apart& b) {
  a.abs = std::max(a.abs, b.abs), a.scale = std::max(a.scale, b.scale), a.rel = std::max(a.rel, b.rel);
  a.count += b.count;
  return a;
}

// The bytes of the CCS spectrum (n/2 + 1 complex values) of a real signal of `bytes` bytes of P.
template <class P>
size_t ccsBytes(size_t bytes) {
  return (bytes / sizeof(P) / 2 + 1) * 2 * sizeof(P);
}

}  // namespace wyq::bench

#endif
