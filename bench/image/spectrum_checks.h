// The image transforms' checks against FFTW: its half spectra in the packed layout of wyq's real transforms
// and back, for the start-up check only (the rows time FFTW on its own layout), and the check's tolerance.
#ifndef WYQ_BENCH_IMAGE_SPECTRUM_CHECKS_H
#define WYQ_BENCH_IMAGE_SPECTRUM_CHECKS_H

#ifdef WYQ_HAVE_FFTW3F
#include <fftw3.h>

#include <cstddef>

#include "bench_support.h"
#include "image/image_bench.h"

namespace wyq::bench {

// FFTW's half spectrum F(v, u), H rows of W / 2 + 1 with K channels interleaved, in the packed layout of the
// real transforms (written here from its definition: the column pairs (2k - 1, 2k) Re and Im of F(v, k),
// columns 0 and W - 1 the one-dimensional Pack of F(., 0) and F(., W / 2) down the column), and back (those
// two columns Hermitian down the column: F(H - v, u) = conj F(v, u)).
template <class F>
inline F& cellOf(F* p, int W, int K, int c, int y, int x) {
  return p[(static_cast<size_t>(y) * W + x) * K + c];
}
inline const fftwf_complex& binOf(const fftwf_complex* h, int W, int K, int c, int v, int u) {
  return h[(static_cast<size_t>(v) * (W / 2 + 1) + u) * K + c];
}
inline void halfToPack(const fftwf_complex* h, int W, int H, int K, float* p) {
  for (int c = 0; c < K; ++c)
    for (int v = 0; v < H; ++v) {
      for (int k = 1; k < W / 2; ++k) {
        cellOf(p, W, K, c, v, 2 * k - 1) = binOf(h, W, K, c, v, k)[0];
        cellOf(p, W, K, c, v, 2 * k) = binOf(h, W, K, c, v, k)[1];
      }
      for (int x : {0, W - 1}) {
        const int u = x == 0 ? 0 : W / 2;
        if (v == 0) cellOf(p, W, K, c, 0, x) = binOf(h, W, K, c, 0, u)[0];
        else if (v == H - 1) cellOf(p, W, K, c, H - 1, x) = binOf(h, W, K, c, H / 2, u)[0];
        else cellOf(p, W, K, c, v, x) = binOf(h, W, K, c, (v + 1) / 2, u)[v % 2 == 1 ? 0 : 1];
      }
    }
}
inline void packToHalf(const float* p, int W, int H, int K, fftwf_complex* h) {
  auto bin = [&](int c, int v, int u) -> fftwf_complex& {
    return h[(static_cast<size_t>(v) * (W / 2 + 1) + u) * K + c];
  };
  for (int c = 0; c < K; ++c)
    for (int v = 0; v < H; ++v) {
      for (int k = 1; k < W / 2; ++k) {
        bin(c, v, k)[0] = cellOf(p, W, K, c, v, 2 * k - 1);
        bin(c, v, k)[1] = cellOf(p, W, K, c, v, 2 * k);
      }
      for (int x : {0, W - 1}) {
        const int u = x == 0 ? 0 : W / 2, j = v <= H / 2 ? v : H - v;
        const float re = j == 0 ? cellOf(p, W, K, c, 0, x) : 2 * j == H ? cellOf(p, W, K, c, H - 1, x)
                                                                      : cellOf(p, W, K, c, 2 * j - 1, x);
        const float im = j == 0 || 2 * j == H ? 0.0f : cellOf(p, W, K, c, 2 * j, x);
        bin(c, v, u)[0] = re;
        bin(c, v, u)[1] = v <= H / 2 ? im : -im;
      }
    }
}

// The check of a 64 x 64 float transform against FFTW's: pixels 0 ... 255 in. Each side rounds once per
// butterfly stage, log2(W H) = 12 of them, within a unit in the last place of the largest output, whose
// magnitude stays below 2^21 (W H 255 sqrt 2), a unit there at most 2^-3: apart by at most 2 x 12 x 2^-3 = 3.
inline Verify transformCheck() { return pixelsApart<float>(3); }

}  // namespace wyq::bench

#endif  // WYQ_HAVE_FFTW3F

#endif
