// The lane kernel (several float sequences at once, one per lane) against the exported one-dimensional
// transform of each sequence by itself: the 32-point order and every radix-4 order, both directions, every
// scaling flag, input and output rows at any 4-byte offset with gaps between them, in place and out of
// place, the first and the last row flush against a no-access page; the gaps and the bytes around the
// lanes keep their sentinel.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "signal/transform/fft/fft.h"
#include "support/buffers.h"
#include "support/compare.h"
#include "support/random.h"
#include "wyq/wyqsignal.h"

#define WYQ_FFT_ENTRY(name) extern "C" decltype(name) WYQ_FN(name);
WYQ_FFT_ENTRY(wyqsFFTGetSize_C_32fc)
WYQ_FFT_ENTRY(wyqsFFTInit_C_32fc)
WYQ_FFT_ENTRY(wyqsFFTFwd_CToC_32fc)
WYQ_FFT_ENTRY(wyqsFFTInv_CToC_32fc)
#undef WYQ_FFT_ENTRY

using namespace wyq::WYQ_CODE;
using namespace wyq::test;

namespace {

constexpr int kL = fft::kLanes<float>;

struct Spec {
  std::vector<Wyq8u> mem, init, work;
  FFTSpec_C_32fc* spec = nullptr;
  Spec(int order, int flag) {
    int32_t s, i, w;
    EXPECT_EQ(WYQ_FN(wyqsFFTGetSize_C_32fc)(order, flag, HintNone, &s, &i, &w), StatusOk);
    mem.resize(s), init.resize(i + 1), work.resize(w + 1);
    EXPECT_EQ(WYQ_FN(wyqsFFTInit_C_32fc)(&spec, order, flag, HintNone, mem.data(), init.data()), StatusOk);
  }
  const fft::FftHeader<float>* h() const { return reinterpret_cast<const fft::FftHeader<float>*>(spec); }
};

// n rows of `step` bytes, the lanes' values from byte `lead` of each row; the rest holds a sentinel.
struct Rows {
  Wyq8u* base;
  intptr_t step;
  size_t lead;
  Wyq32fc* at(int64_t t) const { return reinterpret_cast<Wyq32fc*>(base + step * t + lead); }
};

void check(int order, int flag, bool inv, size_t lead, size_t gap, Guard side, GuardedArena& arena,
           GuardedArena& arena2) {
  SCOPED_TRACE(testing::Message() << "order " << order << " flag " << flag << (inv ? " inverse" : " forward")
                                  << " lead " << lead << " gap " << gap);
  const int64_t n = int64_t{1} << order;
  Spec s(order, flag);
  const size_t rowBytes = lead + kL * sizeof(Wyq32fc) + gap;
  const size_t bytes = static_cast<size_t>(n - 1) * rowBytes + lead + kL * sizeof(Wyq32fc);
  // Each lane's sequence, and its one-dimensional transform.
  std::vector<Wyq32fc> seq(static_cast<size_t>(n) * kL), want(seq.size());
  fillUniform(reinterpret_cast<float*>(seq.data()), 2 * seq.size(), order * 97 + flag + lead, -1.0f, 1.0f);
  for (int l = 0; l < kL; ++l) {
    Wyq32fc* v = &want[static_cast<size_t>(l) * n];
    std::memcpy(v, &seq[static_cast<size_t>(l) * n], n * sizeof(Wyq32fc));
    ASSERT_EQ((inv ? WYQ_FN(wyqsFFTInv_CToC_32fc) : WYQ_FN(wyqsFFTFwd_CToC_32fc))(v, v, s.spec, s.work.data()),
              StatusOk);
  }
  auto fill = [&](Rows r) {
    std::memset(r.base, 0xA5, bytes);
    for (int64_t t = 0; t < n; ++t)
      for (int l = 0; l < kL; ++l) r.at(t)[l] = seq[static_cast<size_t>(l) * n + t];
  };
  auto verify = [&](Rows r, const char* what) {
    for (int l = 0; l < kL; ++l)
      for (int64_t t = 0; t < n; ++t)
        ASSERT_EQ(std::memcmp(&r.at(t)[l], &want[static_cast<size_t>(l) * n + t], sizeof(Wyq32fc)), 0)
            << what << " lane " << l << " element " << t;
    for (int64_t t = 0; t < n; ++t)
      for (size_t b = 0; b < rowBytes && static_cast<size_t>(t) * rowBytes + b < bytes; ++b) {
        if (b < lead || b >= lead + kL * sizeof(Wyq32fc)) {
          ASSERT_EQ(r.base[t * rowBytes + b], 0xA5) << what << " sentinel, row " << t << " byte " << b;
        }
      }
  };
  // The work area (aligned to 64, as the two-dimensional transform gives it) past the end of a block.
  std::vector<float> work(2 * kL * n + 16);
  float* w = reinterpret_cast<float*>((reinterpret_cast<uintptr_t>(work.data()) + 63) & ~uintptr_t{63});
  const Rows a{arena.roomBytes(bytes, side), static_cast<intptr_t>(rowBytes), lead};
  const Rows b{arena2.roomBytes(bytes, side), static_cast<intptr_t>(rowBytes), lead};
  fill(a);
  std::memset(b.base, 0xA5, bytes);
  (inv ? fft::radix4Lanes<true> : fft::radix4Lanes<false>)(s.h(), a.at(0), a.step, b.at(0), b.step, w);
  verify(b, "out of place");
  fill(a);
  (inv ? fft::radix4Lanes<true> : fft::radix4Lanes<false>)(s.h(), a.at(0), a.step, a.at(0), a.step, w);
  verify(a, "in place");
}

TEST(FftLanes, EachLaneIsItsOwnTransform) {
  GuardedArena arena(1 << 16), arena2(1 << 16);
  for (int order = 5; order <= fft::kRadix4MaxOrder<float>; ++order)
    for (int flag : {FftNoScale, FftScaleFwd, FftScaleInv, FftScaleSqrt})
      for (bool inv : {false, true}) {
        // Offsets and gaps at the small orders; the large ones once each, flush against either side.
        const bool small = order <= 9;
        for (size_t lead : {size_t{0}, size_t{4}, size_t{12}})
          for (size_t gap : {size_t{0}, size_t{8}, size_t{36}})
            for (Guard side : {Guard::After, Guard::Before}) {
              if (!small && (lead != 4 || gap != 8 || flag != FftScaleInv)) continue;
              check(order, flag, inv, lead, gap, side, arena, arena2);
            }
      }
}

}  // namespace
