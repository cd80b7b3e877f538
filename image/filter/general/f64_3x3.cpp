// The 3 x 3 double-precision band in registers (f64_3x3.h).
#include "image/filter/general/f64_3x3.h"

#if defined(WYQ_F64_BAND3_ROWS)
#include "image/image.h"
#include "simd/simd.h"

#include <type_traits>

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace general {

// NaN is told from the bits (magnitude above infinity's: adding 2^52 - 1 sets the sign bit), never by a
// floating comparison, which would raise the denormal flag on a subnormal result the band path leaves
// untouched.
bool band3Row(const uint8_t* s0, intptr_t srcStep, uint8_t* dst, int32_t w, const double* kLast) {
  using simd::VD;
  using simd::VQ;
  constexpr int n = sizeof(VD) / sizeof(double), kBlock = 4;
  constexpr uint64_t kMag = 0x7FFFFFFFFFFFFFFFull, kBelow = 0x000FFFFFFFFFFFFFull;
  const uint8_t* s1 = advance(s0, srcStep);
  const uint8_t* s2 = advance(s1, srcStep);
  double t[9];
  for (int k = 0; k < 9; ++k) t[k] = kLast[-k];
  auto at = [](const uint8_t* row, int32_t x) { return row + static_cast<intptr_t>(x) * 8; };
  uint64_t nan = 0;
  if (w >= n) {
    VD u[9];
    for (int k = 0; k < 9; ++k) u[k] = simd::splat<VD>(t[k]);
    const VD zero = simd::splat<VD>(0.0);
    VQ seen = simd::splat<VQ>(0);
    // K registers at a time, their chains of nine sums interleaved (one chain alone waits on each sum).
    auto block = [&](int32_t x, auto kk) {
      constexpr int K = decltype(kk)::value;
      const uint8_t* rows[3] = {s0, s1, s2};
      VD a[K];
      for (int k = 0; k < K; ++k) a[k] = zero + u[0] * simd::load<VD>(at(s0, x + k * n));
      for (int q = 1; q < 9; ++q)
        for (int k = 0; k < K; ++k) a[k] = a[k] + u[q] * simd::load<VD>(at(rows[q / 3], x + k * n + q % 3));
      for (int k = 0; k < K; ++k) {
        seen |= (reinterpret_cast<VQ>(a[k]) & kMag) + kBelow;
        simd::store(dst + static_cast<intptr_t>(x + k * n) * 8, a[k]);
      }
    };
    using One = std::integral_constant<int, 1>;
    using Many = std::integral_constant<int, kBlock>;
    int32_t x = 0;
    for (; x + kBlock * n <= w; x += kBlock * n) block(x, Many{});
    for (; x + n <= w; x += n) block(x, One{});
    if (x < w) block(w - n, One{});
    for (int j = 0; j < n; ++j) nan |= seen[j];
  } else {
    for (int32_t x = 0; x < w; ++x) {
      auto e = [&](const uint8_t* row, int32_t c) {
        double v;
        __builtin_memcpy(&v, at(row, x + c), 8);
        return v;
      };
      double a = 0.0 + t[0] * e(s0, 0);
      a = a + t[1] * e(s0, 1);
      a = a + t[2] * e(s0, 2);
      a = a + t[3] * e(s1, 0);
      a = a + t[4] * e(s1, 1);
      a = a + t[5] * e(s1, 2);
      a = a + t[6] * e(s2, 0);
      a = a + t[7] * e(s2, 1);
      a = a + t[8] * e(s2, 2);
      nan |= (__builtin_bit_cast(uint64_t, a) & kMag) + kBelow;
      __builtin_memcpy(dst + static_cast<intptr_t>(x) * 8, &a, 8);
    }
  }
  return (nan >> 63) == 0;
}

}  // namespace general
}  // namespace filter
}  // namespace image
WYQ_NS_END

#endif
