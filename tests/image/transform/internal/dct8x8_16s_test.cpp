// The fixed-point 8x8 DCTs (forward, inverse, the inverse's A10 form, the To4x4 and To2x2 reduced
// inverses): the vector bodies against the scalar
// bodies, bit for bit, on blocks that reach every saturating and wrapping step (full-range values, the
// extremes' checkerboard, sparse blocks, coefficients beyond the inverse's non-wrapping range, the sample
// range the forward transform is made for), also in place.
#include <gtest/gtest.h>

#include <cstring>

#include "image/transform/dct/dct8x8.h"
#include "support/random.h"

namespace {

namespace dct = wyq::WYQ_CODE::image::dct;

TEST(Dct8x8_16sBodies, VectorEqualsScalarEveryForm) {
  wyq::test::Rng rng(77);
  for (int round = 0; round < 4000; ++round) {
    int16_t b[64];
    const int kind = round % 5;
    for (int i = 0; i < 64; ++i) {
      int32_t v;
      if (kind == 0) v = static_cast<int32_t>(rng.next() % 65536) - 32768;       // full range
      else if (kind == 1) v = static_cast<int32_t>(rng.next() % 512) - 256;     // -256 .. 255
      else if (kind == 2) v = ((i + i / 8) & 1) ? 32767 : -32768;               // checkerboard
      else if (kind == 3) v = rng.next() % 7 == 0 ? static_cast<int32_t>(rng.next() % 65536) - 32768 : 0;
      else v = (rng.next() & 1 ? 32767 : -32768) * static_cast<int32_t>(rng.next() % 2);  // extremes and 0
      b[i] = static_cast<int16_t>(v);
    }
    for (int form = 0; form < 5; ++form) {  // forward, inverse, inverse A10, To4x4, To2x2
      const auto run = [&](bool vector, const int16_t* src, int16_t* dst) {
        if (form == 0) vector ? dct::fwd16sBody<true>(src, dst) : dct::fwd16sBody<false>(src, dst);
        else if (form == 3) vector ? dct::invToBody<4, true>(src, dst) : dct::invToBody<4, false>(src, dst);
        else if (form == 4) vector ? dct::invToBody<2, true>(src, dst) : dct::invToBody<2, false>(src, dst);
        else vector ? dct::inv16sBody<true>(src, dst, form == 2) : dct::inv16sBody<false>(src, dst, form == 2);
      };
      // The To forms write 16 or 4 results; the rest of the destination must stay as it was.
      const int outs = form == 3 ? 16 : form == 4 ? 4 : 64;
      int16_t want[64], got[64], inPlace[64];
      std::memset(want, 0x5A, sizeof want);
      std::memset(got, 0x5A, sizeof got);
      run(false, b, want);
      run(true, b, got);
      std::memcpy(inPlace, b, sizeof b);
      run(true, inPlace, inPlace);
      for (int i = 0; i < 64; ++i) {
        if (i >= outs) {
          ASSERT_EQ(got[i], int16_t{0x5A5A}) << "form " << form << " wrote element " << i;
          ASSERT_EQ(inPlace[i], b[i]) << "in place, form " << form << " wrote element " << i;
          continue;
        }
        ASSERT_EQ(got[i], want[i]) << "form " << form << " round " << round << " element " << i;
        ASSERT_EQ(inPlace[i], want[i]) << "in place, form " << form << " round " << round << " element " << i;
      }
    }
  }
}

// The 8-bit output stage: every saturation (below 0, above 255, the wrap of addVal past 32767), the level
// shift, and clip bounds on either side of each other, at a step wider than a row with sentinels around.
TEST(Dct8x8_16sBodies, PixelOutputVectorEqualsScalar) {
  wyq::test::Rng rng(91);
  struct Stage {
    int16_t addVal;
    uint8_t lo, hi;
  };
  const Stage stages[] = {{0, 0, 255}, {128, 0, 255}, {-128, 16, 235}, {32767, 0, 255}, {-32768, 0, 255},
                          {128, 200, 100}, {77, 255, 255}, {-5, 0, 0}, {1000, 3, 250}};
  constexpr int kStep = 13;
  for (int round = 0; round < 200; ++round) {
    int16_t t[64];
    for (int i = 0; i < 64; ++i) {
      const uint32_t r = rng.next();
      t[i] = static_cast<int16_t>(round % 2 ? static_cast<int32_t>(r % 65536) - 32768
                                            : static_cast<int32_t>(r % 600) - 172);
    }
    t[0] = 32767, t[1] = -32768, t[2] = 255, t[3] = 256, t[4] = 0, t[5] = -1;
    for (const Stage& s : stages) {
      uint8_t want[8 * kStep], got[8 * kStep];
      std::memset(want, 0xA5, sizeof want);
      std::memset(got, 0xA5, sizeof got);
      dct::toPixels<false>(t, want, kStep, s.addVal, s.lo, s.hi);
      dct::toPixels<true>(t, got, kStep, s.addVal, s.lo, s.hi);
      for (int i = 0; i < 8 * kStep; ++i)
        ASSERT_EQ(got[i], want[i]) << "addVal " << s.addVal << " clip " << int{s.lo} << "/" << int{s.hi} << " byte "
                                   << i;
    }
  }
}

}  // namespace
