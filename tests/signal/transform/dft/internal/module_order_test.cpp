// The written complex modules run over a whole transform in the order of their first inputs
// (dftModulesOrdered) against the ordinary entries called as the engine calls them over every block of
// the same plan, bit for bit: every module length, both precisions and directions, plans whose innermost
// stage has an odd count (the float 8-point module's lone transforms) and an even one, one level and
// several, each array flush against a guard page on either side.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "signal/transform/dft/prime_modules.h"
#include "support/buffers.h"
#include "support/random.h"

using namespace wyq::WYQ_CODE::dft;
using wyq::test::Guard;
using wyq::test::GuardedArena;
using wyq::test::guardNote;

namespace {

template <class T>
struct Entry;
template <>
struct Entry<double> {
  using C = Wyq64fc;
  static auto of(int n, bool inv) {
    using F = void (*)(const C*, int32_t, C*, int32_t, int32_t, const int32_t*);
    switch (n) {
      case 6: return inv ? F(ownscDftInv_Prime6_64fc) : F(ownscDftFwd_Prime6_64fc);
      case 7: return inv ? F(ownscDftInv_Prime7_64fc) : F(ownscDftFwd_Prime7_64fc);
      case 8: return inv ? F(ownscDftInv_Prime8_64fc) : F(ownscDftFwd_Prime8_64fc);
      case 11: return inv ? F(ownscDftInv_Prime11_64fc) : F(ownscDftFwd_Prime11_64fc);
      case 13: return inv ? F(ownscDftInv_Prime13_64fc) : F(ownscDftFwd_Prime13_64fc);
      default: return inv ? F(ownscDftInv_Prime16_64fc) : F(ownscDftFwd_Prime16_64fc);
    }
  }
};
template <>
struct Entry<float> {
  using C = Wyq32fc;
  static auto of(int n, bool inv) {
    using F = void (*)(const C*, int32_t, C*, int32_t, int32_t, const int32_t*);
    switch (n) {
      case 6: return inv ? F(ownscDftInv_Prime6_32fc) : F(ownscDftFwd_Prime6_32fc);
      case 7: return inv ? F(ownscDftInv_Prime7_32fc) : F(ownscDftFwd_Prime7_32fc);
      case 8: return inv ? F(ownscDftInv_Prime8_32fc) : F(ownscDftFwd_Prime8_32fc);
      case 11: return inv ? F(ownscDftInv_Prime11_32fc) : F(ownscDftFwd_Prime11_32fc);
      case 13: return inv ? F(ownscDftInv_Prime13_32fc) : F(ownscDftFwd_Prime13_32fc);
      default: return inv ? F(ownscDftInv_Prime16_32fc) : F(ownscDftFwd_Prime16_32fc);
    }
  }
};

// Levels 0 .. L of a plan (factors f(l); the last is the innermost stage, whose count is the entries'
// len) over an N-point module: the ordinary entry gets every block at once, the block offsets in the
// work order (level 0's digit the most significant, digit m of level l at source offset m groups(l)).
template <class T>
void check(int N, const std::vector<int32_t>& f, bool inv, Guard side) {
  const int32_t L = static_cast<int32_t>(f.size()) - 1;
  std::vector<int64_t> groups(L + 2, 1);
  for (int32_t l = 0; l <= L; ++l) groups[l + 1] = groups[l] * f[l];
  const int64_t total = groups[L + 1], n = total * N;
  guardNote("module %d, %d levels, %lld points, inv %d", N, L + 1, static_cast<long long>(n), inv);
  std::vector<int32_t> offs(groups[L]);
  for (int64_t b = 0; b < groups[L]; ++b) {
    int64_t o = 0, r = b;
    for (int32_t l = L - 1; l >= 0; --l) o += (r % f[l]) * groups[l], r /= f[l];
    offs[b] = static_cast<int32_t>(o);
  }
  ModuleOrder order{};
  order.levels = L + 1;
  for (int32_t l = 0; l <= L; ++l) order.factor[l] = f[l], order.step[l] = total / groups[l + 1];
  wyq::test::Rng rng(static_cast<uint64_t>(n * 31 + N + inv));
  std::vector<T> x(2 * n);
  for (auto& v : x) v = static_cast<T>(2 * rng.unit() - 1);
  GuardedArena in, a, b;  // one array each
  const T* src = in.place(x, side);
  T* want = a.room<T>(2 * n, side);
  T* got = b.room<T>(2 * n, side);
  using C = typename Entry<T>::C;
  Entry<T>::of(N, inv)(reinterpret_cast<const C*>(src), static_cast<int32_t>(groups[L]), reinterpret_cast<C*>(want),
                       f[L], static_cast<int32_t>(groups[L]), offs.data());
  dftModulesOrdered(N, inv, src, total, total, got, order);
  for (int64_t i = 0; i < 2 * n; ++i)
    ASSERT_EQ(0, std::memcmp(&want[i], &got[i], sizeof(T)))
        << "module " << N << " levels " << L + 1 << " inv " << inv << " value " << i;
}

TEST(DftModuleOrder, EqualsTheEntriesOverEveryBlock) {
  // Innermost counts odd (5, 3, 7) and even (4, 2); one level, two and four.
  const std::vector<std::vector<int32_t>> plans = {{5}, {4}, {3, 5}, {5, 4}, {7, 4, 5, 3}, {5, 2, 4, 7}, {4, 3, 3, 2}};
  for (int N : {6, 7, 8, 11, 13, 16})
    for (const auto& f : plans)
      for (bool inv : {false, true})
        for (Guard side : {Guard::After, Guard::Before}) {
          check<double>(N, f, inv, side);
          check<float>(N, f, inv, side);
          if (HasFatalFailure()) return;
        }
}

}  // namespace
