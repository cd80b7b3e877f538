// The cubic warp and remap rows with their points a register at a time against the point loop of the same
// row, bit for bit: every row length 1 … 41 (groups of four and eight points and every tail), warp rows that
// enter through the outside, cross the clamped faces and the interior and leave again, interior runs broken
// by points outside the box, remap rows of positions scattered over the box (interior and clamped points
// mixed, bounds exactly, points outside and NaN), both layouts (plane pointers shuffled), the whole volume
// and an inset box, the four cubic tables, 8u, 16u and 32f in every rounding mode, the source and the map
// rows flush against a no-access page on either side and the destination's untouched voxels compared too.
// A NaN result stops the row (false).
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "image/volume/interp3.h"
#include "support/buffers.h"
#include "support/random.h"

namespace {

namespace ip = wyq::WYQ_CODE::image::volume::interp;
using wyq::test::Guard;
using wyq::test::GuardedBuffer;
using wyq::test::Rng;

constexpr int kW = 19, kH = 13, kD = 11;

template <class T>
void fillVolume(T* v, size_t n, Rng& rng) {
  for (size_t i = 0; i < n; ++i) {
    if constexpr (std::is_same<T, float>::value)
      v[i] = static_cast<float>(rng.unit() * 2000 - 1000);
    else
      v[i] = static_cast<T>(rng.next() >> 40);
  }
}

// One row through both paths from the same destination bytes; false with a message when they differ.
template <class T, int Kind, class S>
::testing::AssertionResult rowsAgree(const S& s, const ip::Box& b, int32_t len, double x, double y, double z,
                                     double dx, double dy, double dz, Rng& rng) {
  std::vector<T> want(static_cast<size_t>(len) + 2), got;
  fillVolume(want.data(), want.size(), rng);
  got = want;
  ip::warpRow<T, Kind>(s, b, reinterpret_cast<uint8_t*>(want.data() + 1), 0, len - 1, x, y, z, dx, dy, dz);
  if (!ip::cubicWarpRow<T, Kind>(s, b, reinterpret_cast<uint8_t*>(got.data() + 1), 0, len - 1, x, y, z, dx, dy, dz))
    return ::testing::AssertionFailure() << "stopped at a NaN on finite data";
  if (std::memcmp(want.data(), got.data(), want.size() * sizeof(T)) == 0) return ::testing::AssertionSuccess();
  size_t k = 0;
  while (std::memcmp(&want[k], &got[k], sizeof(T)) == 0) ++k;
  return ::testing::AssertionFailure() << "element " << static_cast<long>(k) - 1 << " of " << len << ": point loop "
                                       << +want[k] << ", lanes " << +got[k];
}

// One remap row (map rows xs, ys, zs of len points) through both paths; as rowsAgree.
template <class T, int Kind, class S>
::testing::AssertionResult remapRowsAgree(const S& s, const ip::Box& b, int32_t len, const float* xs,
                                          const float* ys, const float* zs, Rng& rng) {
  std::vector<T> want(static_cast<size_t>(len) + 2), got;
  fillVolume(want.data(), want.size(), rng);
  got = want;
  const auto* mx = reinterpret_cast<const uint8_t*>(xs);
  const auto* my = reinterpret_cast<const uint8_t*>(ys);
  const auto* mz = reinterpret_cast<const uint8_t*>(zs);
  ip::remapRow<T, Kind>(s, b, reinterpret_cast<uint8_t*>(want.data() + 1), mx, my, mz, len);
  if (!ip::cubicRemapRow<T, Kind>(s, b, reinterpret_cast<uint8_t*>(got.data() + 1), mx, my, mz, len))
    return ::testing::AssertionFailure() << "stopped at a NaN on finite data";
  if (std::memcmp(want.data(), got.data(), want.size() * sizeof(T)) == 0) return ::testing::AssertionSuccess();
  size_t k = 0;
  while (std::memcmp(&want[k], &got[k], sizeof(T)) == 0) ++k;
  return ::testing::AssertionFailure() << "element " << static_cast<long>(k) - 1 << " of " << len << " at "
                                       << xs[k - 1] << ", " << ys[k - 1] << ", " << zs[k - 1] << ": point loop "
                                       << +want[k] << ", lanes " << +got[k];
}

// A map coordinate on [lo, hi]: mostly anywhere on it, sometimes a bound or its clamped neighbours exactly,
// now and then just outside, NaN or infinite.
float mapCoordinate(int32_t lo, int32_t hi, Rng& rng) {
  const uint64_t r = rng.below(40);
  if (r == 0) return std::nanf("");
  if (r == 1) return std::nextafter(static_cast<float>(hi), 1e9f);
  if (r == 2) return static_cast<float>(lo) - 0.5f;
  if (r == 3) return -INFINITY;
  if (r < 10) return static_cast<float>(r < 6 ? lo + static_cast<int32_t>(r) - 4 : hi + 6 - static_cast<int32_t>(r));
  return static_cast<float>(lo + rng.unit() * (hi - lo));
}

template <class T, int Kind>
void kindRows(uint64_t seed) {
  Rng rng(seed);
  const size_t n = static_cast<size_t>(kW) * kH * kD;
  const ip::Box boxes[] = {{0, kW - 1, 0, kH - 1, 0, kD - 1}, {2, kW - 3, 1, kH - 2, 3, kD - 1}};
  const int modes[] = {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO};
  const int saved = std::fegetround();
  for (Guard side : {Guard::After, Guard::Before}) {
    GuardedBuffer<T> vol(n, side);
    fillVolume(vol.data(), n, rng);
    const auto* base = reinterpret_cast<const uint8_t*>(vol.data());
    const ip::BlockSrc<T> block{base, static_cast<intptr_t>(kW) * kH * sizeof(T), kW * sizeof(T)};
    // The same volume through plane pointers, plane z held in slot (3 z) mod D of another mapping.
    GuardedBuffer<T> pvol(n, side);
    std::vector<const T*> planes(kD);
    for (int z = 0; z < kD; ++z) {
      T* slot = pvol.data() + static_cast<size_t>(kW) * kH * (3 * z % kD);
      std::memcpy(slot, vol.data() + static_cast<size_t>(kW) * kH * z, sizeof(T) * kW * kH);
      planes[z] = slot;
    }
    const ip::PlaneSrc<T> pl{planes.data(), kW * sizeof(T)};
    for (int m : modes) {
      std::fesetround(m);
      for (const ip::Box& b : boxes)
        for (int32_t len = 1; len <= 41; ++len) {
          // Along x from outside the low face across the volume, y and z drifting (through their clamped
          // faces in some rows); every third row steps back and forth across the box's x faces.
          const double x = b.xMin - 1.7 + rng.unit() * 2, dx = (kW + 3.0) / len * (0.3 + rng.unit());
          const double y = b.yMin + rng.unit() * (b.yMax - b.yMin), dy = (rng.unit() - 0.5) * 0.3;
          const double z = b.zMin + rng.unit() * (b.zMax - b.zMin), dz = (rng.unit() - 0.5) * 0.2;
          const double dxs = len % 3 == 0 ? dx * 0.37 : dx;
          ASSERT_TRUE((rowsAgree<T, Kind>(block, b, len, x, y, z, dxs, dy, dz, rng)))
              << "block, length " << len << ", mode " << m << ", box x " << b.xMin;
          ASSERT_TRUE((rowsAgree<T, Kind>(pl, b, len, x, y, z, dxs, dy, dz, rng)))
              << "planes, length " << len << ", mode " << m << ", box x " << b.xMin;
          // The map rows flush against the guard on the source's side.
          GuardedBuffer<float> xs(len, side), ys(len, side), zs(len, side);
          for (int32_t i = 0; i < len; ++i)
            xs[i] = mapCoordinate(b.xMin, b.xMax, rng), ys[i] = mapCoordinate(b.yMin, b.yMax, rng),
            zs[i] = mapCoordinate(b.zMin, b.zMax, rng);
          ASSERT_TRUE((remapRowsAgree<T, Kind>(block, b, len, xs.data(), ys.data(), zs.data(), rng)))
              << "remap, block, length " << len << ", mode " << m << ", box x " << b.xMin;
          ASSERT_TRUE((remapRowsAgree<T, Kind>(pl, b, len, xs.data(), ys.data(), zs.data(), rng)))
              << "remap, planes, length " << len << ", mode " << m << ", box x " << b.xMin;
        }
    }
    std::fesetround(saved);
  }
}

template <class T>
void typeRows(uint64_t seed) {
  kindRows<T, 2>(seed);
  kindRows<T, 3>(seed + 1);
  kindRows<T, 4>(seed + 2);
  kindRows<T, 5>(seed + 3);
}

TEST(VolumeCubicRows, LanesGiveThePointLoopsBits) {
  typeRows<uint8_t>(11);
  typeRows<uint16_t>(21);
  typeRows<float>(31);
}

// A NaN among the taps of an interior point, or of a point on a clamped face, makes that point's result NaN:
// the row stops there (false), whichever path the point takes.
TEST(VolumeCubicRows, ANaNResultStopsTheRow) {
  const size_t n = static_cast<size_t>(kW) * kH * kD;
  std::vector<float> vol(n, 1.0f);
  const ip::BlockSrc<float> s{reinterpret_cast<const uint8_t*>(vol.data()), static_cast<intptr_t>(kW) * kH * 4, kW * 4};
  const ip::Box b{0, kW - 1, 0, kH - 1, 0, kD - 1};
  std::vector<float> out(40);
  auto row = [&](double y, double z) {
    return ip::cubicWarpRow<float, 4>(s, b, reinterpret_cast<uint8_t*>(out.data()), 0, 39, 0.25, y, z, 0.45, 0, 0);
  };
  EXPECT_TRUE(row(5.5, 5.5));
  vol[(static_cast<size_t>(5) * kH + 5) * kW + 9] = std::nanf("");  // read by interior points near x = 9
  EXPECT_FALSE(row(5.5, 5.5));
  EXPECT_TRUE(row(9.5, 2.5));  // rows far from it
  vol[(static_cast<size_t>(0) * kH + 9) * kW + 1] = std::nanf("");  // read by points on the z = 0 face
  EXPECT_FALSE(row(9.5, 0.25));
  // The remap row: a run of positions across x = 9 in the interior, then along the z = 0 face.
  std::vector<float> xs(40), ys(40, 5.5f), zs(40, 5.5f);
  for (int i = 0; i < 40; ++i) xs[i] = 0.25f + 0.45f * static_cast<float>(i);
  auto remap = [&]() {
    return ip::cubicRemapRow<float, 4>(s, b, reinterpret_cast<uint8_t*>(out.data()),
                                       reinterpret_cast<const uint8_t*>(xs.data()),
                                       reinterpret_cast<const uint8_t*>(ys.data()),
                                       reinterpret_cast<const uint8_t*>(zs.data()), 40);
  };
  EXPECT_FALSE(remap());
  ys.assign(40, 9.5f), zs.assign(40, 0.25f);
  EXPECT_FALSE(remap());
  ys.assign(40, 2.5f), zs.assign(40, 8.5f);
  EXPECT_TRUE(remap());
}

}  // namespace
