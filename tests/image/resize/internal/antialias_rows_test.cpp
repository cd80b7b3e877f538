// The antialiasing row pass: the vector bodies against the scalar pass, bit for bit, for every type and
// channel count, radii 1 to 10, every width 1 … 131 (every tail of the four-column blocks and of the
// widest registers), column indices that step by more than one (reductions) and repeat (enlargements),
// and rows whose first or last tap lies against a no-access page.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "image/resize/antialias.h"
#include "support/buffers.h"

namespace {

namespace aa = wyq::WYQ_CODE::image::resize::aa;
using wyq::test::Guard;
using wyq::test::GuardedBuffer;

template <class T>
T sample(std::mt19937& rng) {
  if constexpr (std::is_same_v<T, float>) {
    const int kind = static_cast<int>(rng() % 8);
    if (kind == 0) return 0.0f;
    if (kind == 1) return -0.0f;
    return std::uniform_real_distribution<float>(-300.0f, 300.0f)(rng);
  } else {
    return static_cast<T>(rng());
  }
}

// xIndex[j] = ((r − 1) + pattern j)·C keeps the lowest tap at element 0; the highest element a row of
// width columns reads is its last column's index + r·C + C − 1.
template <class T, int C>
void rowsAgree() {
  std::mt19937 rng(7 + C + sizeof(T));
  struct Pattern {
    const char* name;
    int32_t (*at)(int32_t j);
  } patterns[] = {{"step 3", [](int32_t j) { return 3 * j + 1; }},
                  {"repeat 3", [](int32_t j) { return j / 3; }},
                  {"step 1", [](int32_t j) { return j; }}};
  constexpr int32_t kWidest = 2 * 64 + 3;
  for (int r = 1; r <= 10; ++r) {
    for (const Pattern& pat : patterns) {
      const int32_t n = 2 * r, perColumn = r == 1 ? 1 : n;
      auto spanOf = [&](int32_t width) {
        return static_cast<size_t>((r - 1 + pat.at(width - 1)) * C) + static_cast<size_t>(r) * C + C;
      };
      const size_t widest = spanOf(kWidest);
      GuardedBuffer<T> after(widest, Guard::After), before(widest, Guard::Before);
      for (size_t i = 0; i < widest; ++i) after[i] = before[i] = sample<T>(rng);
      std::vector<float> w(static_cast<size_t>(perColumn) * kWidest);
      for (float& v : w) v = rng() % 7 == 0 ? 0.0f : std::uniform_real_distribution<float>(-0.3f, 0.7f)(rng);
      for (int32_t width = 1; width <= kWidest; ++width) {
        std::vector<int32_t> xIndex(width);
        for (int32_t j = 0; j < width; ++j) xIndex[j] = (r - 1 + pat.at(j)) * C;
        // The last element read ends the page, or the first starts it.
        for (const T* row : {static_cast<const T*>(after.data()) + (widest - spanOf(width)),
                             static_cast<const T*>(before.data())}) {
          const size_t len = static_cast<size_t>(width) * C;
          std::vector<float> got(len + 4, 12345.0f), want(len + 4, 12345.0f);
          aa::filterRow<T, C>(row, width, r, xIndex.data(), w.data(), got.data());
          aa::filterRowScalar<T, C>(row, width, r, xIndex.data(), w.data(), want.data());
          for (size_t i = 0; i < len + 4; ++i) {
            uint32_t a, b;
            std::memcpy(&a, &got[i], 4);
            std::memcpy(&b, &want[i], 4);
            ASSERT_EQ(a, b) << "C " << C << " radius " << r << " " << pat.name << " width " << width << " element "
                            << i << " (" << got[i] << " against " << want[i] << ")";
          }
        }
      }
    }
  }
}

TEST(ResizeAntialiasingRows, VectorEqualsScalar) {
  rowsAgree<uint8_t, 1>();
  rowsAgree<uint8_t, 3>();
  rowsAgree<uint8_t, 4>();
  rowsAgree<uint16_t, 1>();
  rowsAgree<uint16_t, 3>();
  rowsAgree<uint16_t, 4>();
  rowsAgree<int16_t, 1>();
  rowsAgree<int16_t, 3>();
  rowsAgree<int16_t, 4>();
  rowsAgree<float, 1>();
  rowsAgree<float, 3>();
  rowsAgree<float, 4>();
}

}  // namespace
