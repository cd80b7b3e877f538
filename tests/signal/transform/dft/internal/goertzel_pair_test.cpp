// The Goertzel coefficients' sine and cosine pair against the vector-math entries it stands for
// (wyqsSinCos_64f_A53, _A50, _A26), bit for bit, over the whole range [0, 2 pi) the frequencies map to,
// under every rounding mode, flush-to-zero and denormals-are-zero; the caller's MXCSR control bits are back
// afterwards.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "frame/export.h"
#include "signal/transform/dft/goertzel.h"
#include "support/compare.h"
#include "support/random.h"
#include "wyq/wyqvecmath.h"

WYQ_DECLARE_ENTRY(wyqsSinCos_64f_A53)
WYQ_DECLARE_ENTRY(wyqsSinCos_64f_A50)
WYQ_DECLARE_ENTRY(wyqsSinCos_64f_A26)

using namespace wyq::WYQ_CODE::dft;

namespace {

TEST(GoertzelPair, EqualsTheVectorMathEntry) {
  using Entry = StatusCode (*)(const Wyq64f*, Wyq64f*, Wyq64f*, int32_t);
  const struct {
    Acc acc;
    Entry entry;
    const char* name;
  } kinds[] = {{Acc::k53, WYQ_FN(wyqsSinCos_64f_A53), "A53"},
               {Acc::k50, WYQ_FN(wyqsSinCos_64f_A50), "A50"},
               {Acc::k26, WYQ_FN(wyqsSinCos_64f_A26), "A26"}};
  // Zero (and -0: the frequency -0 passes the range check, and only the sine takes its sign), subnormal
  // and tiny angles, the quarter turns and their neighbours, the largest angle below 2 pi, then uniform
  // angles.
  std::vector<double> th = {0.0, -0.0, 0x1p-1074, 0x1p-1030, 1e-17, 1e-9};
  for (int q = 1; q < 8; ++q) {
    const double a = q * 0.7853981633974483;
    th.insert(th.end(), {std::nextafter(a, 0.0), a, std::nextafter(a, 7.0)});
  }
  th.push_back(std::nextafter(6.283185307179586, 0.0));
  wyq::test::Rng rng(134);
  for (int i = 0; i < 4000; ++i) th.push_back(6.283185307179586 * rng.unit());
  const uint32_t saved = _mm_getcsr();
  for (const uint32_t word : {0x1F80u, 0x7F80u, 0x3F80u, 0x5F80u, 0x9FC0u, 0x1F80u | 0x3Fu}) {
    for (const auto& k : kinds) {
      for (const double t : th) {
        double s, c, ws, wc;
        _mm_setcsr(word);
        sinCos(t, k.acc, &s, &c);
        const uint32_t after = _mm_getcsr();
        const StatusCode st = k.entry(&t, &ws, &wc, 1);
        _mm_setcsr(saved);
        ASSERT_EQ(st, StatusOk);
        ASSERT_EQ(after & ~0x3Fu, word & ~0x3Fu) << k.name << " mxcsr " << std::hex << word;
        ASSERT_TRUE(wyq::test::equalBits(&s, &ws, 1)) << k.name << std::hexfloat << " sin " << t << " mxcsr " << std::hex << word;
        ASSERT_TRUE(wyq::test::equalBits(&c, &wc, 1)) << k.name << std::hexfloat << " cos " << t << " mxcsr " << std::hex << word;
      }
    }
  }
}

}  // namespace
