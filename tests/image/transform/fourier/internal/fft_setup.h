// A real two-dimensional FFT spec of orders (ox, oy) with its buffers, for kernel tests: the spec
// dividing the inverse by W * H, placed 3 bytes past a vector's start (the transforms round it up).
#ifndef WYQ_TESTS_IMAGE_TRANSFORM_FOURIER_INTERNAL_FFT_SETUP_H
#define WYQ_TESTS_IMAGE_TRANSFORM_FOURIER_INTERNAL_FFT_SETUP_H

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "frame/export.h"
#include "wyq/wyqimage.h"

WYQ_DECLARE_ENTRY(wyqiFFTGetSize_R_32f)
WYQ_DECLARE_ENTRY(wyqiFFTInit_R_32f)

namespace wyq::test {

struct Fft {
  std::vector<Wyq8u> spec, init, work;
  Fft(int ox, int oy) {
    int32_t s, i, w;
    EXPECT_EQ(WYQ_FN(wyqiFFTGetSize_R_32f)(ox, oy, 2, HintNone, &s, &i, &w), StatusOk);
    spec.resize(s + 64), init.resize(i + 64), work.resize(w + 64);
    EXPECT_EQ(WYQ_FN(wyqiFFTInit_R_32f)(ox, oy, 2, HintNone, reinterpret_cast<ImgFourierSpec*>(spec.data() + 3),
                                        init.data()),
              StatusOk);
  }
  const ImgFourierSpec* s() const { return reinterpret_cast<const ImgFourierSpec*>(spec.data() + 3); }
};

}  // namespace wyq::test

#endif
