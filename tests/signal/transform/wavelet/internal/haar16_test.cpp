// The 16-bit Haar scaling with its exponent's case settled once against the case-by-case rule: every
// 17-bit value at every exponent class (each shift down, each shift up, and past both ends), and the
// folded forms of exponents 0 and 1.
#include <gtest/gtest.h>

#include "signal/transform/wavelet/haar16.h"

namespace hr = wyq::WYQ_CODE::haar;

namespace {

TEST(Haar16Scale, EqualsTheRuleEverywhere) {
  for (long long e = -20; e <= 21; ++e) {
    for (long long far : {0LL, 1LL}) {
      const long long ex = far ? (e < 0 ? e - (1LL << 40) : e + (1LL << 40)) : e;
      if (far && e != -20 && e != 21) continue;
      const hr::Scale16 sc(ex);
      for (int32_t v = -(1 << 17) + 1; v < (1 << 17); ++v) {
        const int16_t want = hr::scaleRound(v, ex), got = sc(v);
        if (want != got) FAIL() << "e " << ex << " v " << v << ": " << got << " want " << want;
        // The folded forms of exponents 0 and 1.
        if (ex == 0 && hr::Scale16::saturate(v) != want) FAIL() << "saturation, v " << v;
        if (ex == 1 && hr::Scale16::shiftDown(v, 1, 0) != want) FAIL() << "halving, v " << v;
      }
    }
  }
}

}  // namespace
