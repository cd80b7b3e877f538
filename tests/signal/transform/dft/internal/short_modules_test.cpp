// The double 4-point modules of the short two-stage plans (shortModules4, x86-64 AVX2 build): nb blocks of
// cnt modules from interleaved data into the wide layout's quad blocks, against a scalar 4-point DFT from
// its definition, every result bit for bit, on values with NaNs of either sign and payload, infinities and
// signed zeros among them, for every nb and cnt from 1 to 9 (pairs of blocks, a last odd block, a last lone
// module), both directions, source and destination flush against a guard page on either side. Where two
// NaNs meet, an x86 sum or difference keeps its first operand's (quietened), so the reference forms every
// sum with the operands in the order the build's modules have always taken them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "signal/transform/dft/pfa_complex.h"
#include "support/buffers.h"
#include "support/compare.h"
#include "support/random.h"
#include "support/x86_nan.h"

using namespace wyq::WYQ_CODE::dft;
using wyq::test::Guard;
using wyq::test::GuardedArena;
using wyq::test::guardNote;

namespace {

#if WYQ_DFT_WIDE_TABLES
// p + q and p - q as x86 forms them (the first NaN operand's payload).
using wyq::test::x86::add;
using wyq::test::x86::sub;

// Module (b, q): inputs x_j = src[b + nb q + j nb cnt]; with a = x0 + x2, g = x1 + x3, c = x0 - x2,
// d = x1 - x3: X0 = a + g, X2 = a - g, X1 = c - i d, X3 = c + i d forward (X1 and X3 exchanged inverse),
// c's parts first in each sum; a is x2 + x0, except in the last module where nb cnt is odd (x0 + x2).
// Its results the quad block b cnt + q: the four real parts, then the four imaginary parts.
std::vector<double> reference(const std::vector<double>& src, int nb, int cnt, bool inv) {
  std::vector<double> out(8 * static_cast<size_t>(nb) * cnt);
  for (int b = 0; b < nb; ++b)
    for (int q = 0; q < cnt; ++q) {
      double re[4], im[4];
      for (int j = 0; j < 4; ++j) {
        const size_t e = 2 * (static_cast<size_t>(b) + static_cast<size_t>(nb) * q + static_cast<size_t>(j) * nb * cnt);
        re[j] = src[e], im[j] = src[e + 1];
      }
      const bool lone = (nb * cnt) % 2 == 1 && b == nb - 1 && q == cnt - 1;
      const double ar = lone ? add(re[0], re[2]) : add(re[2], re[0]), ai = lone ? add(im[0], im[2]) : add(im[2], im[0]);
      const double cr = sub(re[0], re[2]), ci = sub(im[0], im[2]);
      const double gr = add(re[1], re[3]), gi = add(im[1], im[3]), dr = sub(re[1], re[3]), di = sub(im[1], im[3]);
      double yr[4] = {add(ar, gr), add(cr, di), sub(ar, gr), sub(cr, di)};
      double yi[4] = {add(ai, gi), sub(ci, dr), sub(ai, gi), add(ci, dr)};
      if (inv) std::swap(yr[1], yr[3]), std::swap(yi[1], yi[3]);
      double* o = out.data() + 8 * (static_cast<size_t>(b) * cnt + q);
      for (int k = 0; k < 4; ++k) o[k] = yr[k], o[4 + k] = yi[k];
    }
  return out;
}

TEST(DftShortModules, EqualTheDefinition) {
  GuardedArena src(4096), dst(4096);
  for (int nb = 1; nb <= 9; ++nb)
    for (int cnt = 1; cnt <= 9; ++cnt)
      for (bool inv : {false, true}) {
        const size_t n = 4 * static_cast<size_t>(nb) * cnt;
        std::vector<double> x(2 * n);
        wyq::test::Rng rng(uint64_t(nb) * 131 + cnt * 7 + inv);
        for (auto& v : x) {
          v = 2 * rng.unit() - 1;
          const int k = static_cast<int>(rng.unit() * 16);
          if (k == 0) v = rng.unit() < 0.5 ? INFINITY : -INFINITY;
          if (k == 1) v = rng.unit() < 0.5 ? 0.0 : -0.0;
          if (k >= 2 && k <= 5) {
            const uint64_t bits = 0x7ff8000000000000ull | (static_cast<uint64_t>(rng.unit() * 0x1p51) + 1) |
                                  (rng.unit() < 0.5 ? 0x8000000000000000ull : 0);
            std::memcpy(&v, &bits, sizeof v);
          }
        }
        const std::vector<double> want = reference(x, nb, cnt, inv);
        for (Guard side : {Guard::After, Guard::Before}) {
          guardNote("short modules nb %d cnt %d%s", nb, cnt, inv ? " inverse" : " forward");
          const double* s = src.place(x, side);
          double* d = dst.room<double>(2 * n, side);
          pfa::shortModules4(inv, s, d, nb, cnt);
          ASSERT_TRUE(wyq::test::equalBits(d, want.data(), want.size()))
              << "nb " << nb << " cnt " << cnt << (inv ? " inverse" : " forward")
              << (side == Guard::After ? ", guard after" : ", guard before");
        }
      }
}
#else
TEST(DftShortModules, EqualTheDefinition) {
  GTEST_SKIP() << "not the x86-64 AVX2 build: the short plans take the engine's general modules";
}
#endif

}  // namespace
