// The 4-point modules into blocks of W columns (narrowModules4, double and float, x86-64 builds; the
// SSSE3 build's engine runs them): nBlocks blocks of cnt modules at the blocks' offsets and a stride, from
// interleaved data, against a scalar 4-point DFT from its definition, every result bit for bit, on values
// with NaNs of either sign and payload, infinities and signed zeros among them, for every block count and
// module count from 1 to 7 (the whole passes, the last pass of fewer modules, a lone last module), strides
// of one and several blocks, both directions, source and destination flush against a guard page on either
// side. Where two NaNs meet, an x86 sum keeps its first operand's (quietened), so the reference forms
// every sum with its operands in the order the build's modules have always taken them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "signal/transform/dft/pfa_complex.h"
#include "support/buffers.h"
#include "support/compare.h"
#include "support/random.h"

using namespace wyq::WYQ_CODE::dft;
using wyq::test::Guard;
using wyq::test::GuardedArena;
using wyq::test::guardNote;

namespace {

#if defined(__x86_64__)
// p + q and p - q as x86 forms them where NaNs meet (the first NaN operand's payload, quietened), in
// either precision.
template <class T>
T quiet(T v) {
  using U = std::conditional_t<sizeof(T) == 8, uint64_t, uint32_t>;
  U b;
  std::memcpy(&b, &v, sizeof b);
  b |= sizeof(T) == 8 ? U(0x0008000000000000ull) : U(0x00400000u);
  std::memcpy(&v, &b, sizeof b);
  return v;
}
template <class T>
T add(T p, T q) {
  return std::isnan(p) ? quiet(p) : std::isnan(q) ? quiet(q) : p + q;
}
template <class T>
T sub(T p, T q) {
  return std::isnan(p) ? quiet(p) : std::isnan(q) ? quiet(q) : p - q;
}

// Module g = b cnt + q: inputs x_j = src[offs[b] + q stride + j cnt stride]; with a = x0 + x2,
// g = x1 + x3, c = x0 - x2, d = x1 - x3: X0 = a + g, X2 = a - g, X1 = c - i d, X3 = c + i d forward (X1 and
// X3 exchanged inverse), every sum in that order but in the modules the build's lane form ran in a
// register of its own (W lanes a register, 2 in double, 4 in float):
//   the last of an odd total (double): g.re = x3.re + x1.re, and inverse X3.re = d.im + c.re;
//   float, the last pass of two or three: g = x3 + x1, and c.im + d.re as d.re + c.im;
//   float, a lone last module: g.im = x3.im + x1.im, and inverse X3.re = d.im + c.re.
// Its results at 2 W g: the real parts of W results, their imaginary parts, and so on (W = 2: X0.re, X1.re,
// X0.im, X1.im, X2.re, X3.re, X2.im, X3.im; W = 4: X0.re .. X3.re, X0.im .. X3.im).
template <class T>
std::vector<T> reference(const std::vector<T>& src, const std::vector<int32_t>& offs, int stride, int cnt,
                         bool inv) {
  constexpr int W = sizeof(T) == 8 ? 2 : 4;
  const int nb = static_cast<int>(offs.size()), total = nb * cnt, full = total / W * W;
  std::vector<T> out(8 * static_cast<size_t>(total));
  for (int b = 0; b < nb; ++b)
    for (int q = 0; q < cnt; ++q) {
      const int g = b * cnt + q;
      const bool lone = g >= full && total - full == 1, partial = g >= full && !lone;
      T re[4], im[4];
      for (int j = 0; j < 4; ++j) {
        const size_t e = 2 * (static_cast<size_t>(offs[b]) + static_cast<size_t>(q) * stride +
                              static_cast<size_t>(j) * cnt * stride);
        re[j] = src[e], im[j] = src[e + 1];
      }
      const T ar = add(re[0], re[2]), ai = add(im[0], im[2]), cr = sub(re[0], re[2]), ci = sub(im[0], im[2]);
      const bool swapGr = partial || (lone && W == 2), swapGi = partial || (lone && W == 4);
      const T gr = swapGr ? add(re[3], re[1]) : add(re[1], re[3]);
      const T gi = swapGi ? add(im[3], im[1]) : add(im[1], im[3]);
      const T dr = sub(re[1], re[3]), di = sub(im[1], im[3]);
      // c.re + d.im and c.im + d.re, each in its module's order.
      const T crdi = lone && inv ? add(di, cr) : add(cr, di), cidr = partial ? add(dr, ci) : add(ci, dr);
      T yr[4] = {add(ar, gr), crdi, sub(ar, gr), sub(cr, di)};
      T yi[4] = {add(ai, gi), sub(ci, dr), sub(ai, gi), cidr};
      if (inv) yr[1] = sub(cr, di), yi[1] = cidr, yr[3] = crdi, yi[3] = sub(ci, dr);
      T* o = out.data() + 8 * static_cast<size_t>(g);
      for (int k = 0; k < 4; ++k) o[k / W * 2 * W + k % W] = yr[k], o[k / W * 2 * W + W + k % W] = yi[k];
    }
  return out;
}

template <class T>
void checkModules() {
  GuardedArena src(1 << 16), dst(4096);
  for (int nb = 1; nb <= 7; ++nb)
    for (int cnt = 1; cnt <= 7; ++cnt)
      for (int spread : {1, 3})
        for (bool inv : {false, true}) {
          // The blocks at offsets below the stride, in a shuffled order (as a plan's table lists them).
          const int stride = nb * spread;
          std::vector<int32_t> offs(nb);
          wyq::test::Rng rng(uint64_t(nb) * 131 + cnt * 7 + spread * 3 + inv + sizeof(T));
          for (int b = 0; b < nb; ++b) offs[b] = (b * 5 + 2) % nb * spread + (spread > 1 ? b % spread : 0);
          const size_t n = 4 * static_cast<size_t>(cnt) * stride;
          std::vector<T> x(2 * n);
          for (auto& v : x) {
            v = static_cast<T>(2 * rng.unit() - 1);
            const int k = static_cast<int>(rng.unit() * 16);
            if (k == 0) v = rng.unit() < 0.5 ? INFINITY : -INFINITY;
            if (k == 1) v = rng.unit() < 0.5 ? T(0) : -T(0);
            if (k >= 2 && k <= 6) {
              if constexpr (sizeof(T) == 8) {
                const uint64_t bits = 0x7ff8000000000000ull | (static_cast<uint64_t>(rng.unit() * 0x1p51) + 1) |
                                      (rng.unit() < 0.5 ? 0x8000000000000000ull : 0);
                std::memcpy(&v, &bits, sizeof v);
              } else {
                const uint32_t bits = 0x7fc00000u | (static_cast<uint32_t>(rng.unit() * 0x1p22) + 1) |
                                      (rng.unit() < 0.5 ? 0x80000000u : 0);
                std::memcpy(&v, &bits, sizeof v);
              }
            }
          }
          const std::vector<T> want = reference(x, offs, stride, cnt, inv);
          for (Guard side : {Guard::After, Guard::Before}) {
            guardNote("narrow modules %s nb %d cnt %d stride %d%s", sizeof(T) == 8 ? "double" : "float", nb, cnt,
                      stride, inv ? " inverse" : " forward");
            const T* s = src.place(x, side);
            T* d = dst.room<T>(want.size(), side);
            pfa::narrowModules4(inv, s, stride, d, cnt, nb, offs.data());
            ASSERT_TRUE(wyq::test::equalBits(d, want.data(), want.size()))
                << (sizeof(T) == 8 ? "double" : "float") << " nb " << nb << " cnt " << cnt << " stride " << stride
                << (inv ? " inverse" : " forward") << (side == Guard::After ? ", guard after" : ", guard before");
          }
        }
}

TEST(DftNarrowModules, EqualTheDefinition) {
  checkModules<double>();
  checkModules<float>();
}
#else
TEST(DftNarrowModules, EqualTheDefinition) {
  GTEST_SKIP() << "not an x86-64 build: the engine takes its general modules";
}
#endif

}  // namespace
