// What the image arithmetic tests share to read, write and check elements of the byte images of
// support/image_sweep.h: typed access at element k of a row, value equality (NaNs of any payload equal),
// and the check of a destination against its expected rows.
#ifndef WYQ_TESTS_IMAGE_ARITH_REGION_CHECK_H
#define WYQ_TESTS_IMAGE_ARITH_REGION_CHECK_H

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "support/image_sweep.h"

namespace wyq::test::arith {

template <class T>
T elemAt(const uint8_t* row, size_t k) {
  T v;
  std::memcpy(&v, row + k * sizeof(T), sizeof(T));
  return v;
}
template <class T>
void setAt(uint8_t* row, size_t k, T v) {
  std::memcpy(row + k * sizeof(T), &v, sizeof(T));
}

// Bit for bit, except that any NaN equals any NaN (which operand's payload wins is the compiler's).
template <class T>
bool sameValue(T got, T want) {
  if constexpr (std::is_floating_point_v<T>) {
    if (std::isnan(got) && std::isnan(want)) return true;
  }
  return std::memcmp(&got, &want, sizeof(T)) == 0;
}

// Every logical row of w * ch elements as expected, then every byte and margin exactly.
template <class T>
::testing::AssertionResult check(images::DestImage& d, int w, int ch, int h) {
  const size_t n = static_cast<size_t>(w) * ch;
  for (int y = 0; y < h; ++y)
    for (size_t k = 0; k < n; ++k) {
      const T got = elemAt<T>(d.row(y), k), want = elemAt<T>(d.want(y), k);
      if (!sameValue(got, want))
        return ::testing::AssertionFailure() << "row " << y << " element " << k << ": got " << +got << ", want "
                                             << +want;
      setAt(d.want(y), k, got);
    }
  return d.matches();
}

}  // namespace wyq::test::arith

#endif
