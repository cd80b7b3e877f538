// The logic rows stored past the caches against the definition, at every tail length and offset: the
// register body starts at the destination's first aligned register a whole number of elements in, the
// bytes around it go through the cached rows, and nothing outside the row is read or written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "image/logic/logic.h"
#include "simd/simd.h"
#include "support/random.h"
#include "support/row_sweep.h"

namespace {

namespace il = wyq::WYQ_CODE::image::logic;
namespace simd = wyq::WYQ_CODE::simd;
using namespace wyq::test;
using namespace wyq::test::rows;

// A second row (x ^ y) and no second operand (32-bit lanes shifted left by 7), len elements of T.
template <class T>
void streamedRows() {
  const std::vector<int> lens = lengthsFor(Shape::Full);
  const std::vector<T> second = randomVector<T>(static_cast<size_t>(*std::max_element(lens.begin(), lens.end())), 3);
  const auto* b = reinterpret_cast<const uint8_t*>(second.data());
  sweepRow<T, 1, T, 1>(
      randomFill<T>(0.2),
      [&](const T* a, T* d, int len) {
        il::streamedRow<il::Second::Row>(reinterpret_cast<const uint8_t*>(a), b, reinterpret_cast<uint8_t*>(d),
                                         static_cast<size_t>(len) * sizeof(T), sizeof(T),
                                         [](int, il::VB x, il::VB y, il::VB) { return x ^ y; });
        simd::streamFence();
        return StatusOk;
      },
      [&](const T* a, T* want, int len) {
        for (int k = 0; k < len; ++k) want[k] = static_cast<T>(a[k] ^ second[k]);
      });
  if constexpr (sizeof(T) == 4) {
    using U32 = simd::Vec<uint32_t, sizeof(il::VB)>;
    sweepRow<T, 1, T, 1>(
        randomFill<T>(0.2),
        [&](const T* a, T* d, int len) {
          il::streamedRow<il::Second::None>(reinterpret_cast<const uint8_t*>(a), nullptr,
                                            reinterpret_cast<uint8_t*>(d), static_cast<size_t>(len) * sizeof(T),
                                            sizeof(T), [](int, il::VB x, il::VB, il::VB) {
                                              return reinterpret_cast<il::VB>(reinterpret_cast<U32>(x) << 7);
                                            });
          simd::streamFence();
          return StatusOk;
        },
        [&](const T* a, T* want, int len) {
          for (int k = 0; k < len; ++k) want[k] = static_cast<T>(static_cast<uint32_t>(a[k]) << 7);
        });
  }
}

TEST(ImageLogicRows, StreamedRowsAsDefined) {
  streamedRows<Wyq8u>();
  streamedRows<Wyq16u>();
  streamedRows<Wyq32s>();
}

}  // namespace
