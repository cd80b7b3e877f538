// The double 8-point modules of the wide layout four a pass over neighbouring first inputs
// (adjacentModules8, x86-64 AVX2 build) against a scalar 8-point DFT from its definition, every result bit
// for bit, both directions, source and destination flush against a guard page on either side. Block
// offsets whose modules run all four a pass (D blocks between neighbours, one or two runs of 4 D blocks)
// take values with NaNs of either sign and payload among them: where two NaNs meet, an x86 sum or
// difference keeps its first operand's (quietened), so the reference forms every sum with the operands in
// the order the written 8-point module's passes have always taken them. Offsets that leave blocks to the
// written module (a part run, neighbours broken, a lone block) take finite values, where no NaN arises
// (a NaN made inside, as inf - inf, comes out of the written module with the other sign in the sanitizer
// build, whose compiler forms some of its negated differences otherwise).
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
struct C {
  double re, im;
};
C add(C p, C q) { return {add(p.re, q.re), add(p.im, q.im)}; }
C sub(C p, C q) { return {sub(p.re, q.re), sub(p.im, q.im)}; }
// p - i q and p + i q (forward; the inverse exchanges them), p's parts first in each sum.
C minusI(C p, C q, bool inv) { return inv ? C{sub(p.re, q.im), add(p.im, q.re)} : C{add(p.re, q.im), sub(p.im, q.re)}; }
C plusI(C p, C q, bool inv) { return minusI(p, q, !inv); }

// The 8-point DFT, radix 2 then 4: a_j = x_j + x_(j+4), b_j = x_j - x_(j+4) (a_3's real part x7 + x3);
// e0 = a0 + a2, e1 = a0 - a2, f0 = a1 + a3, f1 = a1 - a3; y0 = e0 + f0, y4 = e0 - f0, y2 = e1 - i f1,
// y6 = e1 + i f1; p = b0 - i b2, q = b0 + i b2; u = b1 - b3, s = b3 + b1, r1 = h (u - i s),
// r3 = h (u + i s) with h = 0x3FE6A09E667F3BCC; y1 = p + r1, y5 = p - r1, y3 = q - r3, y7 = q + r3
// (-i and +i exchanged inverse).
void dft8(const C* x, C* y, bool inv) {
  C a[4], b[4];
  for (int j = 0; j < 4; ++j) a[j] = add(x[j], x[j + 4]), b[j] = sub(x[j], x[j + 4]);
  a[3].re = add(x[7].re, x[3].re);
  const C e0 = add(a[0], a[2]), e1 = sub(a[0], a[2]), f0 = add(a[1], a[3]), f1 = sub(a[1], a[3]);
  y[0] = add(e0, f0), y[4] = sub(e0, f0), y[2] = minusI(e1, f1, inv), y[6] = plusI(e1, f1, inv);
  const C p = minusI(b[0], b[2], inv), q = plusI(b[0], b[2], inv);
  const C u = sub(b[1], b[3]), s = add(b[3], b[1]);
  const double h = 0.70710678118654746;
  const C t = minusI(u, s, inv), v = plusI(u, s, inv);
  const C r1{h * t.re, h * t.im}, r3{h * v.re, h * v.im};
  y[1] = add(p, r1), y[5] = sub(p, r1), y[3] = sub(q, r3), y[7] = add(q, r3);
}

// Module (b, j): inputs src[offs[b] + j stride + k stride cnt]; results the two quad blocks from value
// 16 (b cnt + j) on: the real parts of y0 .. y3, their imaginary parts, then those of y4 .. y7.
std::vector<double> reference(const std::vector<double>& src, int32_t stride, int32_t cnt,
                              const std::vector<int32_t>& offs, bool inv) {
  const int32_t nb = static_cast<int32_t>(offs.size());
  std::vector<double> out(16 * static_cast<size_t>(nb) * cnt);
  for (int32_t b = 0; b < nb; ++b)
    for (int32_t j = 0; j < cnt; ++j) {
      C x[8], y[8];
      for (int k = 0; k < 8; ++k) {
        const size_t e = 2 * (static_cast<size_t>(offs[b]) + static_cast<size_t>(j) * stride +
                              static_cast<size_t>(k) * stride * cnt);
        x[k] = {src[e], src[e + 1]};
      }
      dft8(x, y, inv);
      double* o = out.data() + 16 * (static_cast<size_t>(b) * cnt + j);
      for (int m = 0; m < 8; ++m) o[(m / 4) * 8 + m % 4] = y[m].re, o[(m / 4) * 8 + 4 + m % 4] = y[m].im;
    }
  return out;
}

struct Case {
  const char* what;
  std::vector<int32_t> offs;  // one entry a block; the stride is their count
  bool nans;
};

// Runs of 4 D blocks whose block i + k D starts k values after block i (the plans' digit-reversed
// offsets), runs blocks apart; `tail` more blocks after them, in order.
std::vector<int32_t> runs(int32_t D, int32_t count, int32_t tail) {
  std::vector<int32_t> o;
  for (int32_t r = 0; r < count; ++r)
    for (int32_t k = 0; k < 4; ++k)
      for (int32_t i = 0; i < D; ++i) o.push_back(r * 4 * D + 4 * i + k);
  // The runs leave every value below 4 D count in use; the tail takes the next ones.
  for (int32_t t = 0; t < tail; ++t) o.push_back(4 * D * count + t);
  return o;
}

TEST(DftAdjacentModules, EqualTheDefinition) {
  std::vector<Case> cases;
  for (int32_t D : {1, 2, 3, 5})
    for (int32_t count : {1, 2}) cases.push_back({"whole runs", runs(D, count, 0), true});
  cases.push_back({"runs and a tail", runs(5, 1, 5), false});
  cases.push_back({"runs and a lone block", runs(3, 1, 1), false});
  cases.push_back({"a part run", runs(2, 1, 0), false});
  cases.back().offs.resize(6);
  cases.push_back({"neighbours broken", runs(2, 2, 0), false});
  std::swap(cases.back().offs[9], cases.back().offs[10]);
  cases.push_back({"one block", {0}, false});
  cases.push_back({"no neighbours", {0, 2, 4, 6, 1, 3, 5, 7}, false});
  GuardedArena src(1 << 16), dst(1 << 16);
  for (const Case& c : cases)
    for (int32_t cnt = 1; cnt <= 5; ++cnt)
      for (bool inv : {false, true}) {
        const int32_t nb = static_cast<int32_t>(c.offs.size());
        // The inputs of every module: values below 8 stride cnt.
        int32_t stride = nb;
        for (int32_t v : c.offs) stride = std::max(stride, v + 1);
        std::vector<double> x(16 * static_cast<size_t>(stride) * cnt);
        wyq::test::Rng rng(uint64_t(nb) * 977 + cnt * 13 + inv);
        for (auto& v : x) {
          v = 2 * rng.unit() - 1;
          const int k = static_cast<int>(rng.unit() * 16);
          if (c.nans && k == 0) v = rng.unit() < 0.5 ? INFINITY : -INFINITY;
          if (k == 1) v = rng.unit() < 0.5 ? 0.0 : -0.0;
          if (c.nans && k >= 2 && k <= 5) {
            const uint64_t bits = 0x7ff8000000000000ull | (static_cast<uint64_t>(rng.unit() * 0x1p51) + 1) |
                                  (rng.unit() < 0.5 ? 0x8000000000000000ull : 0);
            std::memcpy(&v, &bits, sizeof v);
          }
        }
        const std::vector<double> want = reference(x, stride, cnt, c.offs, inv);
        for (Guard side : {Guard::After, Guard::Before}) {
          guardNote("adjacent modules, %s, cnt %d%s", c.what, cnt, inv ? " inverse" : " forward");
          const double* s = src.place(x, side);
          double* d = dst.room<double>(want.size(), side);
          pfa::adjacentModules8(inv, s, stride, d, cnt, nb, c.offs.data());
          ASSERT_TRUE(wyq::test::equalBits(d, want.data(), want.size()))
              << c.what << ", " << nb << " blocks, cnt " << cnt << (inv ? " inverse" : " forward")
              << (side == Guard::After ? ", guard after" : ", guard before");
        }
      }
}
#else
TEST(DftAdjacentModules, EqualTheDefinition) {
  GTEST_SKIP() << "not the x86-64 AVX2 build: the wide layout's 8-point modules are the written ones";
}
#endif

}  // namespace
