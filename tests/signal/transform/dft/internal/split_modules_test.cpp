// The float 16-point modules and the split-form 8-point transforms (the split-source 8-point module, and
// the lone last transform of an odd len in the interleaved one) against their definition in every rounding
// mode: 4-point DFTs in split form, each result l of branch q times cos 2 pi q l/N - i sin 2 pi q l/N (the
// nearest floats, each product with the signed constant rounded on its own), then the 4-point DFTs across
// the branches. len 1 .. 9 runs every pass width the builds have (eight, four, two transforms and one),
// each array flush against a guard page on either side. The (c, -c) twiddles are where a product with the
// negated constant taken as the negated product shows: upward and downward only.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstring>
#include <vector>

#include "signal/transform/dft/prime_modules.h"
#include "support/buffers.h"
#include "support/random.h"
#include "support/sweeps.h"

using namespace wyq::WYQ_CODE::dft;
using wyq::test::Guard;
using wyq::test::GuardedArena;
using wyq::test::guardNote;

namespace {

struct C {
  float re, im;
};
C add(C a, C b) { return {a.re + b.re, a.im + b.im}; }
C sub(C a, C b) { return {a.re - b.re, a.im - b.im}; }
// -i z forward, +i z inverse.
C rot(C z, bool inv) { return inv ? C{-z.im, z.re} : C{z.im, -z.re}; }
// One rounded product; both operands through volatiles, so that the compiler forms neither a fused
// operation nor a product with a negated constant from another product.
float mul(float a, float b) {
  volatile float va = a, vb = b;
  volatile float r = va * vb;
  return r;
}
// cos and -sin of 2 pi k/16, k < 16, as the nearest floats, zeros +0 (made to nearest, before any mode
// is set).
struct Roots {
  C w[16];
  Roots() {
    for (int k = 0; k < 16; ++k) {
      const long double a = 2 * 3.14159265358979323846264338327950288L * k / 16;
      auto nearest = [](long double v) { return std::fabs(v) < 1e-12L ? 0.0f : static_cast<float>(v); };
      w[k] = {nearest(std::cos(a)), nearest(-std::sin(a))};
    }
  }
};
const Roots kRoots;
// x times w (forward) or its conjugate (inverse).
C twiddle(C x, C w, bool inv) {
  return inv ? C{mul(x.re, w.re) + mul(x.im, w.im), mul(x.im, w.re) - mul(x.re, w.im)}
             : C{mul(x.re, w.re) - mul(x.im, w.im), mul(x.im, w.re) + mul(x.re, w.im)};
}
void dft4(C u0, C u1, C u2, C u3, bool inv, C* out) {
  const C a = add(u0, u2), b = sub(u0, u2), g = add(u1, u3), d = rot(sub(u1, u3), inv);
  out[0] = add(a, g), out[1] = add(b, d), out[2] = sub(a, g), out[3] = sub(b, d);
}
// The N-point transform (N = 8 or 16) of x in split form.
std::vector<C> reference(int N, const std::vector<C>& x, bool inv) {
  std::vector<C> y(N);
  if (N == 8) {
    C e[4], o[4];
    dft4(x[0], x[2], x[4], x[6], inv, e);
    dft4(x[1], x[3], x[5], x[7], inv, o);
    for (int l = 0; l < 4; ++l) {
      const C t = twiddle(o[l], kRoots.w[2 * l], inv);
      y[l] = add(e[l], t), y[l + 4] = sub(e[l], t);
    }
    return y;
  }
  C t[4][4];
  for (int q = 0; q < 4; ++q) dft4(x[q], x[q + 4], x[q + 8], x[q + 12], inv, t[q]);
  for (int q = 1; q < 4; ++q)
    for (int l = 0; l < 4; ++l) t[q][l] = twiddle(t[q][l], kRoots.w[q * l], inv);
  for (int l = 0; l < 4; ++l) {
    const C e = add(t[0][l], t[2][l]), f = sub(t[0][l], t[2][l]), g = add(t[1][l], t[3][l]),
            h = rot(sub(t[1][l], t[3][l]), inv);
    y[l] = add(e, g), y[l + 8] = sub(e, g), y[l + 4] = add(f, h), y[l + 12] = sub(f, h);
  }
  return y;
}

using Interleaved = void (*)(const Wyq32fc*, int32_t, Wyq32fc*, int32_t, int32_t, const int32_t*);
using Split = void (*)(const float*, const float*, int32_t, float*, int32_t, int32_t, const int32_t*);

TEST(DftSplitModules, FollowTheDefinitionInEveryRoundingMode) {
  struct Module {
    int N;
    bool split, inv;
    Interleaved c;
    Split s;
  };
  const Module modules[] = {
      {16, false, false, ownscDftFwd_Prime16_32fc, nullptr}, {16, false, true, ownscDftInv_Prime16_32fc, nullptr},
      {16, true, false, nullptr, ownscrDftFwd_Prime16_32f},  {16, true, true, nullptr, ownscrDftInv_Prime16_32f},
      {8, false, false, ownscDftFwd_Prime8_32fc, nullptr},   {8, false, true, ownscDftInv_Prime8_32fc, nullptr},
      {8, true, false, nullptr, ownscrDftFwd_Prime8_32f},    {8, true, true, nullptr, ownscrDftInv_Prime8_32f},
  };
  const auto& modes = wyq::test::kRoundingModes;
  const int saved = fegetround();
  const int32_t count = 2, offsets[count] = {0, 1};
  for (const Module& m : modules)
    for (int32_t len = 1; len <= 9; ++len)
      for (Guard side : {Guard::After, Guard::Before})
        for (const auto& mode : modes) {
          const int N = m.N;
          const int64_t n = int64_t{count} * len * N;  // transform i len + j reads i + (j + k len) count
          guardNote("module %d split %d inv %d len %d %s", N, m.split, m.inv, len, mode.name);
          wyq::test::Rng rng(static_cast<uint64_t>(N * 100 + len * 7 + m.split * 3 + m.inv));
          std::vector<float> re(n), im(n), inter(2 * n);
          for (int64_t e = 0; e < n; ++e) {
            re[e] = std::ldexp(static_cast<float>(2 * rng.unit() - 1), static_cast<int>(rng.below(7)) - 3);
            im[e] = std::ldexp(static_cast<float>(2 * rng.unit() - 1), static_cast<int>(rng.below(7)) - 3);
            inter[2 * e] = re[e], inter[2 * e + 1] = im[e];
          }
          GuardedArena a, b, c, d;
          const float* srcRe = a.place(re, side);
          const float* srcIm = b.place(im, side);
          const float* src = c.place(inter, side);
          float* dst = d.room<float>(2 * n, side);
          // The module and the reference both run in the mode; the comparison after it is restored.
          std::vector<std::vector<C>> want(int64_t{count} * len);
          fesetround(mode.mode);
          if (m.split) m.s(srcRe, srcIm, count, dst, len, count, offsets);
          else m.c(reinterpret_cast<const Wyq32fc*>(src), count, reinterpret_cast<Wyq32fc*>(dst), len, count, offsets);
          for (int32_t i = 0; i < count; ++i)
            for (int32_t j = 0; j < len; ++j) {
              std::vector<C> x(N);
              for (int k = 0; k < N; ++k) {
                const int64_t e = offsets[i] + (j + int64_t{k} * len) * count;
                x[k] = {re[e], im[e]};
              }
              want[i * len + j] = reference(N, x, m.inv);
            }
          fesetround(saved);
          for (int32_t t = 0; t < count * len; ++t) {
            // The interleaved 8-point module pairs transforms j, j + 1 in its own scheme: only a lone last
            // one (an odd len) takes the split form.
            if (N == 8 && !m.split && (len % 2 == 0 || t % len != len - 1)) continue;
            // Quad blocks: block q of transform t holds re X(4q .. 4q + 3), then im of the same.
            const float* got = dst + 2 * int64_t{N} * t;
            for (int k = 0; k < N; ++k) {
              const float* blk = got + 8 * (k / 4);
              const bool same = std::memcmp(&blk[k % 4], &want[t][k].re, 4) == 0 &&
                                std::memcmp(&blk[4 + k % 4], &want[t][k].im, 4) == 0;
              ASSERT_TRUE(same) << "module " << N << (m.split ? " split" : " interleaved")
                                << (m.inv ? " inverse" : " forward") << " len " << len << " transform " << t << " X"
                                << k << " " << mode.name << ": got (" << blk[k % 4] << ", " << blk[4 + k % 4]
                                << "), want (" << want[t][k].re << ", " << want[t][k].im << ")";
            }
          }
        }
}

}  // namespace
