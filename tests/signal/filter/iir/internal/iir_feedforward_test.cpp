// The feed-forward sums of the real IIR block filter with the taps inner (the forward-backward 64f path)
// against a scalar reference of the defined sums: w[k] = b'N u(k), then + b'm u(k + N - m) for m = N-1 .. 0,
// each rounded in the caller's mode; where two NaNs meet, the input's survives a product and the
// product's a sum. Every block length 1 .. 300 and a full block, orders 1 .. 20, inputs and sums against a
// no-access page on either side, data with NaNs of several payloads and both signs, infinities, signed
// zeros and subnormals, the four rounding modes.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "signal/filter/iir/iir_filter.h"
#include "support/buffers.h"
#include "support/compare.h"
#include "support/random.h"
#include "support/sweeps.h"

using namespace wyq::test;
namespace iir = wyq::WYQ_CODE::iir;

namespace {

// a op b with a's NaN kept where both are NaN: a NaN operand comes out quieted (its own NaN plus zero,
// which the addition returns as it is, only quieted).
double mulRef(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) ? a + 0.0 : b + 0.0;
  return a * b;
}
double addRef(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) ? a + 0.0 : b + 0.0;
  return a + b;
}

double sample(Rng& rng, bool specials) {
  static const uint64_t kNaNs[] = {0x7ff8000000000001ull, 0xfff8000000000123ull, 0x7ff0000000000005ull,
                                   0xfff4000000000000ull, 0x7ff8000000000000ull, 0xfff8000000000000ull};
  const double plain = (rng.unit() * 2 - 1) * 100;
  if (!specials || rng.below(8) != 0) return plain;
  switch (rng.below(7)) {
    case 0:
    case 1: {
      double v;
      std::memcpy(&v, &kNaNs[rng.below(6)], 8);
      return v;
    }
    case 2: return rng.below(2) ? INFINITY : -INFINITY;
    case 3: return rng.below(2) ? 0.0 : -0.0;
    case 4: return 4.9e-324 * static_cast<double>(rng.below(1000));
    case 5: return rng.below(2) ? 1e300 : -1e300;
    default: return -2.2e-308;
  }
}

TEST(IirFeedForward, TapsInnerEqualsTheDefinedSums) {
  std::vector<int> lengths;
  for (int n = 1; n <= 300; ++n) lengths.push_back(n);
  lengths.push_back(iir::kBlock);
  const int saved = fegetround();
  Rng rng(135);
  int64_t failures = 0;
  for (int order = 1; order <= 20; ++order) {
    // Each b'm twice, as the state's replicated table holds it; the taps of every sign and a few below 1/8.
    std::vector<double> rep(2 * (order + 1));
    for (int m = 0; m <= order; ++m) rep[2 * m] = rep[2 * m + 1] = std::ldexp(rng.unit() * 2 - 1, -(m % 4));
    for (int len : lengths) {
      for (Guard side : {Guard::After, Guard::Before}) {
        const bool specials = (len + order) % 2 == 0;
        const auto& mode = kRoundingModes[(len + order + (side == Guard::Before)) % 4];
        GuardedBuffer<double> u(len + order, side);
        GuardedBuffer<double> w(len, side);
        for (int i = 0; i < len + order; ++i) u[i] = sample(rng, specials);
        std::vector<double> want(len);
        fesetround(mode.mode);
        for (int k = 0; k < len; ++k) {
          double a = mulRef(u[k], rep[2 * order]);
          for (int m = order - 1; m >= 0; --m) a = addRef(mulRef(u[k + order - m], rep[2 * m]), a);
          want[k] = a;
        }
        iir::feedForwardReal(u.data(), w.data(), len, rep.data(), order);
        fesetround(saved);
        const ::testing::AssertionResult same = equalBits(w.data(), want.data(), len);
        if (!same && ++failures <= 10)
          ADD_FAILURE() << "order " << order << ", length " << len << ", " << mode.name << ", guard "
                        << (side == Guard::After ? "after" : "before") << ": " << same.message();
      }
    }
  }
}

}  // namespace
