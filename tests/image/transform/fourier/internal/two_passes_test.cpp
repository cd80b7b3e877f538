// The complex FFT's two passes (fftRow_32fc over every row, then fftColumns_32fc) give the bits of the
// entries, NaN payloads included, which the deconvolution relies on. The 16-byte x86-64 builds' entries leave
// rows of even order in the column lanes' split layout, and where both operands of an x86 sum hold NaNs the
// first one's payload wins: their kernels must take every sum's operands in the order the interleaved ones
// do. Rows of orders 5 to 11 against columns of 5 to 9 (the split form and the shapes around it), both
// directions, every scaling, on data where one value in four is a NaN of random payload and sign.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "image/transform/fourier/fourier.h"
#include "signal/transform/fft/split64.h"
#include "support/buffers.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

WYQ_DECLARE_ENTRY(wyqiFFTGetSize_C_32fc)
WYQ_DECLARE_ENTRY(wyqiFFTInit_C_32fc)
WYQ_DECLARE_ENTRY(wyqiFFTFwd_CToC_32fc_C1R)
WYQ_DECLARE_ENTRY(wyqiFFTInv_CToC_32fc_C1R)
WYQ_DECLARE_ENTRY(wyqiFFTGetSize_R_32f)
WYQ_DECLARE_ENTRY(wyqiFFTInit_R_32f)
WYQ_DECLARE_ENTRY(wyqiFFTInv_PackToR_32f_C3R)
WYQ_DECLARE_ENTRY(wyqiFFTInv_PackToR_32f_C3IR)

namespace {

using namespace wyq::WYQ_CODE::image::fourier;

// One value in `every` a NaN of random payload and sign, the others in [-1, 1].
std::vector<Wyq32fc> nanLaden(size_t n, uint64_t seed, uint32_t every = 4) {
  std::vector<Wyq32fc> v(n);
  float* f = reinterpret_cast<float*>(v.data());
  std::vector<uint32_t> r(2 * n);
  wyq::test::fillRandom(r.data(), r.size(), seed);
  wyq::test::fillUniform(f, 2 * n, seed + 1, -1.0f, 1.0f);
  for (size_t i = 0; i < 2 * n; ++i)
    if (r[i] % every == 0) {
      const uint32_t bits = 0x7f800001u | (r[i] & 0x807ffffeu);  // a NaN: exponent all ones, payload non-zero
      std::memcpy(f + i, &bits, 4);
    }
  return v;
}

TEST(FourierKernels, TwoPassesEqualTheComplexEntryWithNaNs) {
  for (int ox = 5; ox <= 11; ++ox)
    for (int oy = 5; oy <= 9; ++oy) {
      if (ox + oy > 18) continue;
      for (int flag : {FftScaleFwd, FftScaleInv, FftScaleSqrt, FftNoScale})
        for (bool fwd : {true, false}) {
          const int W = 1 << ox, H = 1 << oy;
          const size_t n = static_cast<size_t>(W) * H;
          int32_t specSize = 0, initSize = 0, workSize = 0;
          ASSERT_EQ(WYQ_FN(wyqiFFTGetSize_C_32fc)(ox, oy, flag, HintNone, &specSize, &initSize, &workSize), StatusOk);
          std::vector<Wyq8u> mem(specSize), init(initSize + 1), work(workSize);
          auto* spec = reinterpret_cast<ImgFourierSpec*>(mem.data());
          ASSERT_EQ(WYQ_FN(wyqiFFTInit_C_32fc)(ox, oy, flag, HintNone, spec, init.data()), StatusOk);
          const std::vector<Wyq32fc> src = nanLaden(n, 100 * ox + 10 * oy + flag + fwd);
          std::vector<Wyq32fc> want(n), got(n);
          const int32_t step = 8 * W;
          const auto entry = fwd ? WYQ_FN(wyqiFFTFwd_CToC_32fc_C1R) : WYQ_FN(wyqiFFTInv_CToC_32fc_C1R);
          ASSERT_EQ(entry(src.data(), step, want.data(), step, spec, work.data()), StatusOk);
          const auto row = fwd ? fftRow_32fc<true> : fftRow_32fc<false>;
          const auto columns = fwd ? fftColumns_32fc<true> : fftColumns_32fc<false>;
          for (int y = 0; y < H; ++y)
            ASSERT_EQ(row(src.data() + static_cast<size_t>(y) * W, got.data() + static_cast<size_t>(y) * W, spec,
                          work.data()),
                      StatusOk);
          ASSERT_EQ(columns(got.data(), step, W, spec, work.data()), StatusOk);
          EXPECT_EQ(std::memcmp(got.data(), want.data(), n * sizeof(Wyq32fc)), 0)
              << (fwd ? "forward " : "inverse ") << W << " x " << H << " flag " << flag;
        }
    }
}


#if defined(__x86_64__) && !defined(__AVX__)
// The 64-point kernels of those builds against the kernels whose bits they keep, on fresh NaN-laden data
// (a row's or a column block's own input, where the entry's data reaches the later sums as NaNs of few
// payloads): rows both ways against radix4NormSplitOut and radix4InvSplitOut (the row's source and
// destination flush against a no-access page), column blocks against radix4Lanes<Inv, true> in place and out
// of place, every scaling.
TEST(FourierKernels, SixtyFourPointKernelsKeepTheGeneralKernelsBits) {
  for (int flag : {FftScaleFwd, FftScaleInv, FftScaleSqrt, FftNoScale}) {
    int32_t specSize = 0, initSize = 0, workSize = 0;
    ASSERT_EQ(WYQ_FN(wyqiFFTGetSize_C_32fc)(6, 6, flag, HintNone, &specSize, &initSize, &workSize), StatusOk);
    std::vector<Wyq8u> mem(specSize), init(initSize + 1);
    auto* spec = reinterpret_cast<ImgFourierSpec*>(mem.data());
    ASSERT_EQ(WYQ_FN(wyqiFFTInit_C_32fc)(6, 6, flag, HintNone, spec, init.data()), StatusOk);
    const auto* h = static_cast<const wyq::WYQ_CODE::fft::FftHeader<float>*>(specAt(spec)->rowSpecC);
    ASSERT_EQ(h->order, 6);
    ASSERT_EQ(reinterpret_cast<uintptr_t>(h->twdTab) & 15, 0u);
    alignas(64) static float work[2][64 * 8];
    alignas(16) static float splat[wyq::WYQ_CODE::fft::kLanes64SplatFloats];
    wyq::WYQ_CODE::fft::radix4Lanes64Splat(h, splat);
    for (int seed = 0; seed < 40; ++seed)
      for (bool inv : {false, true}) {
        const std::vector<Wyq32fc> row = nanLaden(64, 7000 + 100 * flag + 2 * seed + inv);
        // The row kernel's source and destination flush against a no-access page, on alternate sides.
        const wyq::test::Guard side = seed & 1 ? wyq::test::Guard::Before : wyq::test::Guard::After;
        wyq::test::GuardedBuffer<Wyq32fc> in(64, side), got(64, side);
        std::memcpy(in.data(), row.data(), sizeof(Wyq32fc) * 64);
        std::vector<Wyq32fc> want(64);
        const float* s = &in[0].re;
        if (inv) {
          wyq::WYQ_CODE::fft::radix4InvSplitOut(&row[0].re, &want[0].re, 64, h->twdTab, h->bitRevTab, work[0]);
          wyq::WYQ_CODE::fft::radix4Split64<true>(s, &got[0].re, 64, h->twdTab, h->bitRevTab, work[1]);
        } else {
          wyq::WYQ_CODE::fft::radix4NormSplitOut(&row[0].re, &want[0].re, 64, h->twdTab, h->bitRevTab, work[0]);
          wyq::WYQ_CODE::fft::radix4Split64<false>(s, &got[0].re, 64, h->twdTab, h->bitRevTab, work[1]);
        }
        EXPECT_EQ(std::memcmp(got.data(), want.data(), sizeof(Wyq32fc) * 64), 0)
            << (inv ? "inverse" : "forward") << " row, flag " << flag << " seed " << seed;
        // A block of four columns of a 64 x 12 image (step 96 bytes), from column 4.
        const int32_t step = 12 * 8;
        const std::vector<Wyq32fc> img = nanLaden(64 * 12, 9000 + 100 * flag + 2 * seed + inv);
        for (bool inPlace : {false, true}) {
          std::vector<Wyq32fc> a(img.size()), b(img.size());
          if (inPlace) a = img, b = img;
          const Wyq32fc* sa = inPlace ? a.data() + 4 : img.data() + 4;
          const Wyq32fc* sb = inPlace ? b.data() + 4 : img.data() + 4;
          if (inv) {
            wyq::WYQ_CODE::fft::radix4Lanes<true, true>(h, sa, step, a.data() + 4, step, work[0]);
            wyq::WYQ_CODE::fft::radix4Lanes64Split<true>(h, sb, step, b.data() + 4, step, work[1], splat);
          } else {
            wyq::WYQ_CODE::fft::radix4Lanes<false, true>(h, sa, step, a.data() + 4, step, work[0]);
            wyq::WYQ_CODE::fft::radix4Lanes64Split<false>(h, sb, step, b.data() + 4, step, work[1], splat);
          }
          EXPECT_EQ(std::memcmp(a.data(), b.data(), sizeof(Wyq32fc) * a.size()), 0)
              << (inv ? "inverse" : "forward") << " columns, flag " << flag << " seed " << seed
              << (inPlace ? " in place" : "");
        }
      }
  }
}

// The inverse column lanes of three-channel images against the one-column inverse transform whose bits they
// keep (the exported one-dimensional transform on the 2-D spec's column spec), lane by lane, on fresh
// NaN-laden data, every scaling, in place and out of place; and the three-channel inverse entry out of place
// (where 64-row images take those lanes) against in place (one column at a time), 64 rows, widths 16 to 256
// (every block tail of the four-frequency blocks: 3 frequencies left over).
TEST(FourierKernels, ThreeChannelInverseLanesKeepTheOneColumnBits) {
  for (int flag : {FftScaleFwd, FftScaleInv, FftScaleSqrt, FftNoScale}) {
    int32_t specSize = 0, initSize = 0, workSize = 0;
    ASSERT_EQ(WYQ_FN(wyqiFFTGetSize_R_32f)(6, 6, flag, HintNone, &specSize, &initSize, &workSize), StatusOk);
    std::vector<Wyq8u> mem(specSize), init(initSize + 1), work(workSize + 4096);
    auto* spec = reinterpret_cast<ImgFourierSpec*>(mem.data());
    ASSERT_EQ(WYQ_FN(wyqiFFTInit_R_32f)(6, 6, flag, HintNone, spec, init.data()), StatusOk);
    const void* col = specAt(spec)->colSpecC;
    const auto* h = static_cast<const wyq::WYQ_CODE::fft::FftHeader<float>*>(col);
    ASSERT_EQ(h->order, 6);
    alignas(64) static float lanesWork[64 * 8];
    // Dense NaNs, and sparse ones, whose payloads stay distinct up to the last pass's sums.
    for (int seed = 0; seed < 80; ++seed)
      for (bool inPlace : {false, true}) {
        // Four sequences as the lane-split groups of a 64-row array of step 48 bytes, from float 2.
        constexpr int32_t kStep = 48;
        std::vector<float> in(64 * 12);
        const std::vector<Wyq32fc> data =
            nanLaden(64 * 4, 11000 + 1000 * flag + 2 * seed + inPlace, seed % 2 ? 4 : 97);
        for (int t = 0; t < 64; ++t)
          for (int l = 0; l < 4; ++l) in[12 * t + 2 + l] = data[4 * t + l].re, in[12 * t + 6 + l] = data[4 * t + l].im;
        std::vector<float> out(64 * 12, 0.0f);
        float* o = inPlace ? in.data() + 2 : out.data() + 2;
        const std::vector<float> src = in;
        const float* from = inPlace ? o : src.data() + 2;
        wyq::WYQ_CODE::fft::radix4SeqLanes64Inv(h, from, kStep, reinterpret_cast<Wyq32fc*>(o), kStep, lanesWork);
        for (int l = 0; l < 4; ++l) {
          std::vector<Wyq32fc> seq(64), want(64);
          for (int t = 0; t < 64; ++t) seq[t] = data[4 * t + l];
          ASSERT_EQ(WYQ_FN(wyqsFFTInv_CToC_32fc)(seq.data(), want.data(), static_cast<const FFTSpec_C_32fc*>(col),
                                                 work.data()),
                    StatusOk);
          for (int t = 0; t < 64; ++t)
            EXPECT_EQ(std::memcmp(o + 12 * t + 2 * l, &want[t], sizeof(Wyq32fc)), 0)
                << "flag " << flag << " seed " << seed << " lane " << l << " element " << t
                << (inPlace ? " in place" : "");
        }
      }
  }
  for (int ox = 4; ox <= 8; ++ox)
    for (int flag : {FftScaleInv, FftNoScale}) {
      const int W = 1 << ox, H = 64;
      int32_t specSize = 0, initSize = 0, workSize = 0;
      ASSERT_EQ(WYQ_FN(wyqiFFTGetSize_R_32f)(ox, 6, flag, HintNone, &specSize, &initSize, &workSize), StatusOk);
      std::vector<Wyq8u> mem(specSize), init(initSize + 1), work(workSize);
      auto* spec = reinterpret_cast<ImgFourierSpec*>(mem.data());
      ASSERT_EQ(WYQ_FN(wyqiFFTInit_R_32f)(ox, 6, flag, HintNone, spec, init.data()), StatusOk);
      const int32_t step = 12 * W + 4;  // padded rows: the entry reads and writes 3 W floats of each
      const size_t n = (static_cast<size_t>(step) * H + 7) / 8;
      const std::vector<Wyq32fc> img = nanLaden(n, 13000 + 10 * ox + flag, 97);
      std::vector<Wyq32fc> a = img, b = img;  // each row's pad float is left as it was
      const auto* src = reinterpret_cast<const Wyq32f*>(img.data());
      ASSERT_EQ(WYQ_FN(wyqiFFTInv_PackToR_32f_C3IR)(reinterpret_cast<Wyq32f*>(a.data()), step, spec, work.data()),
                StatusOk);
      ASSERT_EQ(WYQ_FN(wyqiFFTInv_PackToR_32f_C3R)(src, step, reinterpret_cast<Wyq32f*>(b.data()), step, spec,
                                                   work.data()),
                StatusOk);
      EXPECT_EQ(std::memcmp(a.data(), b.data(), n * sizeof(Wyq32fc)), 0) << W << " x 64 flag " << flag;
    }
}
#endif


}  // namespace
