// The byte-set tests behind the set searches and trims: the nibble tables, the one-by-one comparison of up
// to four bytes and (in the builds that have them) the string-comparison instructions give the same first
// and last member and non-member as a plain loop, for every set length each accepts and every string
// length up to several registers, strings against a no-access page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "string/bytes.h"
#include "string/guarded.h"
#include "support/random.h"

using namespace wyq::WYQ_CODE::bytes;
using namespace wyq::test;

namespace {

template <bool In>
int32_t plainScan(const std::vector<uint8_t>& s, const std::vector<uint8_t>& set, bool first) {
  int32_t r = -1;
  for (size_t i = 0; i < s.size(); ++i)
    if ((std::find(set.begin(), set.end(), s[i]) != set.end()) == In) {
      r = static_cast<int32_t>(i);
      if (first) break;
    }
  return r;
}

template <class Vx, bool In, class Test>
void expectScans(const Test& test, const uint8_t* p, const std::vector<uint8_t>& s, const std::vector<uint8_t>& set,
                 const char* name) {
  const int32_t n = static_cast<int32_t>(s.size());
  ASSERT_EQ(scanFirst<Vx>(p, n, test), plainScan<In>(s, set, true)) << name << " n " << n << " k " << set.size();
  ASSERT_EQ(scanLast<Vx>(p, n, test), plainScan<In>(s, set, false)) << name << " n " << n << " k " << set.size();
}

template <bool In>
void checkAll() {
  GuardedArena arena(300);
  for (size_t k = 2; k <= 20; ++k)
    for (size_t n = 0; n <= 300; n += (n < 100 ? 1 : 7)) {
      Rng rng(k * 997 + n);
      std::vector<uint8_t> set(k), s(n);
      for (auto& b : set) b = static_cast<uint8_t>(rng.below(256));
      // Members rare (a hit deep in the string) or frequent (non-members rare).
      const bool dense = n % 2;
      for (auto& b : s) b = rng.below(dense ? 2 : 40) ? set[rng.below(k)] : static_cast<uint8_t>(rng.below(256));
      if (!dense)
        for (auto& b : s)
          if (rng.below(8)) b = static_cast<uint8_t>(rng.below(256));
      for (Guard side : kGuardSides) {
        const uint8_t* p = arena.place(s, side);
        const ByteSet table(set.data(), static_cast<int32_t>(k));
        expectScans<V, In>(SetTest<In>{table}, p, s, set, "nibble tables");
        if (k <= 4) expectScans<V, In>(FewBytesTest<In>(set.data(), static_cast<int32_t>(k)), p, s, set, "few bytes");
        if constexpr (wyq::WYQ_CODE::simd::kHasStringCompare) {
          if (k <= 16)
            expectScans<V16, In>(SmallSetTest<In>(set.data(), static_cast<int32_t>(k)), p, s, set,
                                 "string instructions");
        }
      }
    }
}

TEST(SetTests, MembersAgreeWithAPlainLoop) { checkAll<true>(); }
TEST(SetTests, NonMembersAgreeWithAPlainLoop) { checkAll<false>(); }

}  // namespace
