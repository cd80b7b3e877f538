// The prime-factor engine's own innermost modules (lengths 2 to 5 and a generic odd length over its root
// table; interleaved and split sources; the interleaved and the blocked work layouts; double and float;
// both directions). A pass computes a register of modules at once and crosses the boundaries of the
// plan's blocks, the last modules in a pass of partly used lanes: every module's results equal bit for
// bit those of the same module computed alone, for every number of modules 1 .. 3 x lanes + 1 divided
// into blocks in every way, the blocks' offsets out of order, sources and destinations flush against a
// no-access page at either end.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "signal/transform/dft/pfa_complex.h"
#include "support/buffers.h"
#include "support/random.h"

using namespace wyq::WYQ_CODE::dft;
using wyq::test::Guard;
using wyq::test::GuardedArena;
using wyq::test::guardNote;

namespace {

// The generic length's root table: p roots (cos 2 pi k/p, -sin 2 pi k/p), then the 2p walk words 2 (t
// mod p).
template <class T>
std::vector<T> rootTable(int p) {
  std::vector<T> t(2 * p + (2 * p * sizeof(int32_t) + sizeof(T) - 1) / sizeof(T));
  const long double pi = 3.141592653589793238462643383279502884L;
  for (int k = 0; k < p; ++k) {
    t[2 * k] = static_cast<T>(std::cos(2 * pi * k / p));
    t[2 * k + 1] = static_cast<T>(-std::sin(2 * pi * k / p));
  }
  int32_t* w = reinterpret_cast<int32_t*>(t.data() + 2 * p);
  for (int i = 0; i < 2 * p; ++i) w[i] = 2 * (i % p);
  return t;
}

// Element e of n elements in layout B: its real and imaginary parts.
template <int B, class T>
void part(const T* a, size_t e, T* re, T* im) {
  const size_t i = 2 * B * (e / B) + e % B;
  *re = a[i];
  *im = a[i + B];
}

// Quad: the pass under test is the 4-point pass on (re, im) pairs into quad blocks (float: x86-64, 256-bit;
// double: 256-bit), the lone modules the lane form's. InOrder: the blocks of a plan of two stages over
// the modules (block b at offset b, nBlocks apart, so that the modules of neighbouring blocks read
// neighbouring inputs); otherwise their offsets are out of order, each block reading a span of its own.
template <class T, int P, bool Inv, int B, bool Split, bool Quad = false, bool InOrder = false>
void checkModules(int p, GuardedArena& ga, GuardedArena& gb, GuardedArena& gd, GuardedArena& go) {
  const int pp = P ? P : p;
  const std::vector<T> roots = rootTable<T>(pp);
  const int lanes = pfa::kW<T>;
  for (int total = 1; total <= 3 * lanes + 1; ++total)
    for (int count = 1; count <= total; ++count) {
      if (total % count) continue;
      const int nBlocks = total / count;
      const int32_t stride = InOrder ? nBlocks : 3;
      // Out of order, block b's modules read from the span of block (5 b + 3) mod nBlocks.
      const int64_t span = int64_t{count} * pp * stride;
      std::vector<int32_t> offs(nBlocks);
      for (int b = 0; b < nBlocks; ++b) offs[b] = InOrder ? b : static_cast<int32_t>(((5 * b + 3) % nBlocks) * span);
      const size_t n = static_cast<size_t>(InOrder ? span : nBlocks * span);  // source elements
      std::vector<T> va(Split ? n : 2 * n), vb(n);
      wyq::test::fillUniform(va.data(), va.size(), 11 + total, T(-1), T(1));
      wyq::test::fillUniform(vb.data(), vb.size(), 13 + total, T(-1), T(1));
      const size_t outVals = 2 * ((static_cast<size_t>(total) * pp + B - 1) / B * B);
      for (Guard side : {Guard::After, Guard::Before}) {
        guardNote("module %d, %s, B %d, %s, %d modules in blocks of %d%s, page %s", pp, Inv ? "inverse" : "forward",
                  B, Split ? "split" : "interleaved", total, count, InOrder ? " in order" : "",
                  side == Guard::After ? "after" : "before");
        const T* a = ga.place(va, side);
        const T* b = Split ? gb.place(vb, side) : nullptr;
        T* d = gd.room<T>(outVals, side);
        if constexpr (Quad && sizeof(T) == 4)
          pfa::modules4QuadFloat<T, Inv>(pfa::Source<T, Split>{a, b}, stride, d, count, nBlocks, offs.data());
        else if constexpr (Quad)
          pfa::modules4Quad<T, Inv>(pfa::Source<T, Split>{a, b}, stride, d, count, nBlocks, offs.data());
        else
          pfa::modules<T, P, Inv, B>(pfa::Source<T, Split>{a, b}, stride, d, pp, count, nBlocks, offs.data(),
                                     roots.data());
        for (int g = 0; g < total; ++g) {
          // Module g alone: input j at offs[g / count] + (g % count + j count) stride.
          const int32_t off = offs[g / count] + (g % count) * stride;
          T* o = go.room<T>(2 * ((static_cast<size_t>(pp) + B - 1) / B * B), side);
          pfa::modules<T, P, Inv, B>(pfa::Source<T, Split>{a, b}, count * stride, o, pp, 1, 1, &off, roots.data());
          for (int k = 0; k < pp; ++k) {
            T r0, i0, r1, i1;
            part<B>(d, static_cast<size_t>(g) * pp + k, &r0, &i0);
            part<B>(o, k, &r1, &i1);
            ASSERT_TRUE(std::memcmp(&r0, &r1, sizeof(T)) == 0 && std::memcmp(&i0, &i1, sizeof(T)) == 0)
                << "module " << pp << (Inv ? " inverse" : " forward") << " B " << B << (Split ? " split" : "")
                << ": " << total << " modules in blocks of " << count << (InOrder ? " in order" : "") << ", module "
                << g << " result " << k;
          }
        }
      }
    }
}

template <class T, int P, int B>
void checkBoth(int p) {
  GuardedArena a, b, d, o;
  checkModules<T, P, false, B, false>(p, a, b, d, o);
  checkModules<T, P, true, B, false>(p, a, b, d, o);
  checkModules<T, P, false, B, true>(p, a, b, d, o);
  checkModules<T, P, true, B, true>(p, a, b, d, o);
}

template <class T>
void checkType() {
  constexpr int W = pfa::kW<T>;
  checkBoth<T, 2, 1>(2), checkBoth<T, 3, 1>(3), checkBoth<T, 4, 1>(4), checkBoth<T, 5, 1>(5);
  checkBoth<T, 0, 1>(17);
  // The blocked layout takes the even modules (the plan puts one innermost whenever n is even) and the
  // odd ones of an even plan's later blocks.
  checkBoth<T, 2, W>(2), checkBoth<T, 4, W>(4), checkBoth<T, 3, W>(3), checkBoth<T, 5, W>(5);
  checkBoth<T, 0, W>(9);
}

TEST(DftEngineModules, PassesAcrossBlocksEqualLoneModules) {
  checkType<double>();
  checkType<float>();
}

// The 4-point pass on (re, im) pairs into quad blocks, both directions, the blocks out of order and in
// order (the float pass loads the inputs of four neighbouring blocks' modules whole there).
template <class T>
void checkPairPass() {
  GuardedArena a, b, d, o;
  checkModules<T, 4, false, 4, false, true>(4, a, b, d, o);
  checkModules<T, 4, true, 4, false, true>(4, a, b, d, o);
  checkModules<T, 4, false, 4, false, true, true>(4, a, b, d, o);
  checkModules<T, 4, true, 4, false, true, true>(4, a, b, d, o);
}

TEST(DftEngineModules, FloatFourPointPairPassesEqualLoneModules) {
#if defined(__x86_64__) && defined(__AVX__)
  checkPairPass<float>();
#else
  GTEST_SKIP() << "the pair pass is built for the x86-64 256-bit builds only";
#endif
}

TEST(DftEngineModules, DoubleFourPointPairPassesEqualLoneModules) {
#if defined(__AVX__)
  checkPairPass<double>();
#else
  GTEST_SKIP() << "the pair pass is built for the 256-bit builds only";
#endif
}

}  // namespace
