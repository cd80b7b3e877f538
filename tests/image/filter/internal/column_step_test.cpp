// The running-sum engine's column step for float rows into double sums: the register body against the
// scalar step at every tail length, bit for bit, in place and into another row, and its stop at the
// register that holds a non-finite leaving value (NaN or an infinity), which the scalar loop then re-forms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "image/filter/strips.h"
#include "support/random.h"
#include "support/sweeps.h"

namespace {

namespace st = wyq::WYQ_CODE::image::filter::strips;
constexpr int kLanes = wyq::WYQ_CODE::simd::Lanes<wyq::WYQ_CODE::simd::VF>::kN;

TEST(StripsColumnStep, RegistersEqualScalarStep) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  for (int n : wyq::test::tailLengths())
    for (int bad = -1; bad < n; bad += bad < 0 ? 1 : 1 + n / 3) {
      // Finite rows (the sums' magnitudes differ, so every difference rounds), one non-finite value at `bad`.
      std::vector<float> en(n), lv(n);
      wyq::test::Rng rng(n * 31 + bad);
      for (int i = 0; i < n; ++i) {
        en[i] = static_cast<float>(rng.unit() * 1e6 - 5e5);
        lv[i] = static_cast<float>(rng.unit() * 3e-3);
      }
      if (bad >= 0) lv[bad] = bad % 3 == 0 ? nan : bad % 3 == 1 ? inf : -inf;
      std::vector<double> prev(n);
      for (int i = 0; i < n; ++i) prev[i] = rng.unit() * 1e9 + 0.1;
      // In place (the previous sums in cs), and into another row (cs keeps what it held past the registers).
      for (bool inPlace : {true, false}) {
        std::vector<double> cs(n, inPlace ? 0.0 : -3.5), want(n);
        if (inPlace) cs = prev;
        want = cs;
        const intptr_t done = st::columnStep<float, double>(cs.data(), inPlace ? cs.data() : prev.data(), en.data(),
                                                            lv.data(), n);
        const int stop = bad >= 0 ? bad : n;
        ASSERT_EQ(done, stop / kLanes * kLanes) << "length " << n << " non-finite at " << bad;
        for (int i = 0; i < done; ++i) want[i] = prev[i] + (static_cast<double>(en[i]) - static_cast<double>(lv[i]));
        ASSERT_EQ(memcmp(cs.data(), want.data(), n * sizeof(double)), 0)
            << "length " << n << " non-finite at " << bad << (inPlace ? " in place" : " into another row");
      }
    }
}

}  // namespace
