// The integer-tap finish's division of 32-bit window sums as a multiply and a shift, against exact
// division in 64 bits, over every magnitude a 32-bit accumulator holds (0 … 2^31 - 1) for each divisor of
// a table, in every rounding mode and with both signs of sum and divisor.
//
// Toward zero, floor(n m / 2^k) is nondecreasing in n and grows by at most one per step (m < 2^k), so it
// equals floor(n / a) on the whole range exactly when it does at every multiple q a and the value just
// below it: those points, all of them, then cover every numerator. The nearest modes change only at the
// half-way points, checked with their neighbours at every multiple. For divisors below 4095 (where that
// is too many points) whole runs at both ends of the range and a sparse comb of multiples between stand in.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "../general_ref.h"
#include "image/filter/general/general.h"
#include "support/random.h"
#include "support/sweeps.h"

namespace {

namespace gen = wyq::WYQ_CODE::image::filter::general;
using filter_ref::roundedQuotient;

constexpr int64_t kTop = 0x7FFFFFFF;

// Numerators in batches through the kernel, each quotient against exact division.
struct Checker {
  int32_t divisor;
  int mode;
  std::vector<int32_t> s, q;
  bool flush() {
    q.assign(s.size(), 0);
    gen::roundedQuotients(s.data(), static_cast<int32_t>(s.size()), q.data(), divisor, mode);
    for (size_t i = 0; i < s.size(); ++i)
      if (q[i] != roundedQuotient(s[i], divisor, mode)) {
        ADD_FAILURE() << s[i] << " / " << divisor << " mode " << mode << ": got " << q[i] << ", want "
                      << roundedQuotient(s[i], divisor, mode);
        return false;
      }
    s.clear();
    return true;
  }
  bool add(int64_t n) {
    if (n < 0 || n > kTop) return true;
    s.push_back(static_cast<int32_t>(n));
    s.push_back(static_cast<int32_t>(-n));
    return s.size() < (1u << 16) || flush();
  }
};

const int32_t kDivisors[] = {3,     5,     6,      7,         9,          10,         25,         100,
                             255,   273,   641,    1000,      4095,       65535,      65537,      (1 << 20) + 1,
                             46341, 99991, 1 << 7, (1 << 30) + 1, 0x55555555, 0x7FFFFFFE, 0x7FFFFFFF, -3,
                             -273,  -1,    1,      2,         -16,        INT32_MIN,  -0x7FFFFFFF};

TEST(ExactDivision, EveryNumeratorOfAThirtyTwoBitSum) {
  for (int32_t d : kDivisors)
    for (int mode : {0, 1, 2}) {
      Checker c{d, mode, {}, {}};
      const int64_t a = d < 0 ? -int64_t{d} : d;
      if (a >= 4095) {
        for (int64_t m = 0; m <= kTop; m += a)
          for (int64_t n : {m - 1, m, m + a / 2 - 1, m + a / 2, m + a / 2 + 1})
            if (!c.add(n)) return;
      } else {
        for (int64_t n = 0; n < (1 << 16); ++n)
          if (!c.add(n) || !c.add(kTop - n)) return;
        for (int64_t m = 0; m <= kTop; m += a * 977)
          for (int64_t n : {m - 1, m, m + 1, m + a / 2, m + (a + 1) / 2})
            if (!c.add(n)) return;
      }
      if (!c.flush()) return;
    }
}

// Every length against the scalar rule (the register body and the partial tail), random sums.
TEST(ExactDivision, EveryTailLength) {
  wyq::test::Rng rng(17);
  for (int n : wyq::test::tailLengths())
    for (int32_t d : {7, -273, 1 << 12})
      for (int mode : {0, 1, 2}) {
        std::vector<int32_t> s(n), q(n + 1, 12345);
        for (auto& v : s) v = static_cast<int32_t>(static_cast<int64_t>(rng.below(uint64_t{kTop} * 2 + 1)) - kTop);
        gen::roundedQuotients(s.data(), n, q.data(), d, mode);
        ASSERT_EQ(q[n], 12345) << "written past the end at length " << n;
        for (int i = 0; i < n; ++i) ASSERT_EQ(q[i], roundedQuotient(s[i], d, mode)) << s[i] << " / " << d;
      }
}

}  // namespace
