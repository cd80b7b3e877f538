// The FFT exports as one table per precision, a prepared spec with its buffers, and the error check of
// the FFT tests.
#ifndef WYQ_TESTS_SIGNAL_TRANSFORM_FFT_API_H
#define WYQ_TESTS_SIGNAL_TRANSFORM_FFT_API_H

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "signal/transform/fft_reference.h"
#include "support/buffers.h"
#include "wyq/wyqsignal.h"

namespace wyq::test::fft {

// Lets typed FFT tests run the same body in both precisions: the test picks its precision's table,
// builds a spec with its buffers from that table's size query and init function, then calls the
// transforms through the table's pointers with the spec and work pointers. The expected values
// come unscaled, so the flag's factor for the direction is worked out separately and applied
// during the error check.
template <class T>
struct Api;

// The fwdR, fwdRI, invR and invRI rows are indexed by kPack, kPerm and kCcs, so their entries must
// stay in that order; a swap still compiles, since the signatures agree, and calls another layout.
// kComplexMax is where the large tests take over: complex orders from one above it, real ones from
// two above, as a real transform runs at half length.
#define WYQ_FFT_API(T, t, C)                                                                                 \
  template <>                                                                                              \
  struct Api<T> {                                                                                          \
    using Cx = C;                                                                                          \
    using SpecC = FFTSpec_C_##t##c;                                                                        \
    using SpecS = FFTSpec_C_##t;                                                                           \
    using SpecR = FFTSpec_R_##t;                                                                           \
    static constexpr int kComplexMax = sizeof(T) == 8 ? 16 : 17;                                           \
    static constexpr int kTagC = sizeof(T) == 8 ? 7 : 4, kTagS = kTagC + 1, kTagR = kTagC + 2;             \
    static constexpr auto sizeC = wyqsFFTGetSize_C_##t##c;                                                 \
    static constexpr auto sizeS = wyqsFFTGetSize_C_##t;                                                    \
    static constexpr auto sizeR = wyqsFFTGetSize_R_##t;                                                    \
    static constexpr auto initC = wyqsFFTInit_C_##t##c;                                                    \
    static constexpr auto initS = wyqsFFTInit_C_##t;                                                       \
    static constexpr auto initR = wyqsFFTInit_R_##t;                                                       \
    static constexpr auto fwdC = wyqsFFTFwd_CToC_##t##c;                                                   \
    static constexpr auto invC = wyqsFFTInv_CToC_##t##c;                                                   \
    static constexpr auto fwdCI = wyqsFFTFwd_CToC_##t##c_I;                                                \
    static constexpr auto invCI = wyqsFFTInv_CToC_##t##c_I;                                                \
    static constexpr auto fwdS = wyqsFFTFwd_CToC_##t;                                                      \
    static constexpr auto invS = wyqsFFTInv_CToC_##t;                                                      \
    static constexpr auto fwdSI = wyqsFFTFwd_CToC_##t##_I;                                                 \
    static constexpr auto invSI = wyqsFFTInv_CToC_##t##_I;                                                 \
    static constexpr StatusCode (*fwdR[3])(const T*, T*, const SpecR*, Wyq8u*) = {                        \
        wyqsFFTFwd_RToPack_##t, wyqsFFTFwd_RToPerm_##t, wyqsFFTFwd_RToCCS_##t};                            \
    static constexpr StatusCode (*fwdRI[3])(T*, const SpecR*, Wyq8u*) = {                                 \
        wyqsFFTFwd_RToPack_##t##_I, wyqsFFTFwd_RToPerm_##t##_I, wyqsFFTFwd_RToCCS_##t##_I};                \
    static constexpr StatusCode (*invR[3])(const T*, T*, const SpecR*, Wyq8u*) = {                        \
        wyqsFFTInv_PackToR_##t, wyqsFFTInv_PermToR_##t, wyqsFFTInv_CCSToR_##t};                            \
    static constexpr StatusCode (*invRI[3])(T*, const SpecR*, Wyq8u*) = {                                 \
        wyqsFFTInv_PackToR_##t##_I, wyqsFFTInv_PermToR_##t##_I, wyqsFFTInv_CCSToR_##t##_I};                \
  };
// With t = 32f, FFTSpec_C_##t##c pastes to FFTSpec_C_32fc and wyqsFFTFwd_RToPack_##t##_I to
// wyqsFFTFwd_RToPack_32f_I.
WYQ_FFT_API(Wyq32f, 32f, Wyq32fc)
WYQ_FFT_API(Wyq64f, 64f, Wyq64fc)
#undef WYQ_FFT_API

enum { kPack, kPerm, kCcs };

// A spec with its three buffers, sized by the query; the work buffer starts 13 bytes past a multiple of
// 64 and the spec memory 5 bytes past one.
template <class S>
struct Prepared {
  std::vector<Wyq8u> spec, init;
  std::unique_ptr<SentinelBuffer<Wyq8u>> work;
  S* p = nullptr;
  int32_t workSize = 0;
  template <class Size, class Init>
  Prepared(Size size, Init initFn, int order, int flag) {
    int32_t s = 0, i = 0;
    // EXPECT rather than ASSERT, because a constructor cannot hold the fatal form; after a failure
    // the test goes on with whatever was set.
    EXPECT_EQ(size(order, flag, HintNone, &s, &i, &workSize), StatusOk);
    spec.assign(s + 64, 0);
    init.assign(i + 1, 0);
    work = std::make_unique<SentinelBuffer<Wyq8u>>(workSize + 1, 13);
    // Rounds up to a multiple of 64, then steps 5 bytes on. Storage starting 16 bytes past such a
    // multiple skips 48 + 5 = 53 of the 64 spare bytes.
    Wyq8u* mem = spec.data() + ((64 - reinterpret_cast<uintptr_t>(spec.data()) % 64) % 64) + 5;
    EXPECT_EQ(initFn(&p, order, flag, HintNone, mem, i ? init.data() : nullptr), StatusOk);
  }
  // Null when the query asked for no work memory, although the buffer itself still holds one byte.
  Wyq8u* w() { return workSize ? work->data() : nullptr; }
};

template <class T>
long double scaleOf(int flag, bool inv, size_t n) {
  // The square-root flag scales both directions alike, so a round trip gains 1/n in total.
  if (flag == FftScaleSqrt) return 1 / sqrtl(static_cast<long double>(n));
  // A one-sided flag acts in its own direction only: with FftScaleInv and n = 8 the inverse gives
  // 1/8 and the forward 1.
  if ((flag == FftScaleFwd && !inv) || (flag == FftScaleInv && inv)) return 1 / static_cast<long double>(n);
  return 1;
}

// want is unscaled and at least as long as got; s scales both it and the bound.
template <class T>
::testing::AssertionResult near(const std::vector<LC>& got, const std::vector<LC>& want, long double normIn,
                                long double s) {
  const long double b = wyq::test::fft::bound<T>(got.size(), normIn * s);
  long double maxErr = 0, sum = 0;
  size_t at = 0;
  for (size_t i = 0; i < got.size(); ++i) {
    const long double e = std::abs(got[i] - want[i] * s);
    sum += e * e;
    // The negated test also takes a NaN error. A later element may replace it in maxErr, but sum
    // stays NaN, so the RMS test below still fails.
    if (!(e <= maxErr)) maxErr = e, at = i;
  }
  const long double rms = sqrtl(sum / got.size());
  // The added smallest normal T matters for tiny bounds: once b is at most twice that value, the
  // RMS limit is no tighter than the maximum's. An empty got divides 0 by 0 and fails here.
  if (maxErr <= b && rms <= b / 2 + std::numeric_limits<T>::min()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "max error " << (double)maxErr << " at " << at << " (bound "
                                       << (double)b << "), rms " << (double)rms;
}

}  // namespace wyq::test::fft

#endif
