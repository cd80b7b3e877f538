// Morphological reconstruction against a reference that repeats the elementary dilation (erosion) over the
// pixel and its 4 or 8 neighbours, then the minimum (maximum) with the mask, until nothing changes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqvision.h"

namespace wyq::test {
namespace {

// Each sweep reads only `marker` and writes only `next`, so a value moves one pixel per sweep and
// scan order cannot affect the result. It must not be given a NaN mask pixel: the pixel becomes
// NaN, `r != next` then holds in every sweep, and the loop never ends.
template <class T>
std::vector<T> reference(std::vector<T> marker, const std::vector<T>& mask, int W, int H, bool eight, bool dil) {
  // On a tie or an unordered comparison the mask's value `m` is returned, so equal zeros of
  // opposite sign end with the mask's sign.
  auto lim = [&](T a, T m) { return dil ? (a < m ? a : m) : (a > m ? a : m); };
  // Clamping comes before any spreading, since callers may pass markers beyond the mask. In a
  // dilation, a marker of 150 over a mask of 20 must count as 20 before a neighbour reads it.
  for (size_t i = 0; i < marker.size(); ++i) marker[i] = lim(marker[i], mask[i]);
  for (bool changed = true; changed;) {
    changed = false;
    std::vector<T> next(marker);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        T r = marker[y * W + x];
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            // Both offsets are nonzero only on the diagonals, which the 4-neighbour case leaves
            // out.
            if (!eight && dx && dy) continue;
            const int u = x + dx, v = y + dy;
            // Neighbours outside the image are skipped, so the border adds no value of its own to
            // the maximum or the minimum.
            if (u < 0 || v < 0 || u >= W || v >= H) continue;
            const T n = marker[v * W + u];
            r = dil ? (n > r ? n : r) : (n < r ? n : r);
          }
        r = lim(r, mask[y * W + x]);
        // `next` began as a copy of `marker`, so this compares the new value with the one before
        // the sweep.
        if (r != next[y * W + x]) changed = true;
        next[y * W + x] = r;
      }
    marker.swap(next);
  }
  return marker;
}

// Bundles both operations with the element type code, so `run` and `randomCase` are written once.
// The code has to belong to `T`, because `run` sizes the work buffer from it.
template <class T>
struct Fns {
  StatusCode (*dil)(const T*, int32_t, T*, int32_t, Size2D, Wyq8u*, NormIndex);
  StatusCode (*ero)(const T*, int32_t, T*, int32_t, Size2D, Wyq8u*, NormIndex);
  ElemType code;
};
Fns<Wyq8u> f8{wyqiMorphReconstructDilate_8u_C1IR, wyqiMorphReconstructErode_8u_C1IR, 1};
Fns<Wyq16u> f16{wyqiMorphReconstructDilate_16u_C1IR, wyqiMorphReconstructErode_16u_C1IR, 5};
Fns<Wyq32f> f32{wyqiMorphReconstructDilate_32f_C1IR, wyqiMorphReconstructErode_32f_C1IR, 13};
Fns<Wyq64f> f64{wyqiMorphReconstructDilate_64f_C1IR, wyqiMorphReconstructErode_64f_C1IR, 19};

// Runs one reconstruction on copies in padded rows (steps of the row plus `pad` elements) with a work buffer
// of exactly the queried size at an odd address; returns the marker rows.
template <class T>
std::vector<T> run(const Fns<T>& f, const std::vector<T>& marker, const std::vector<T>& mask, int W, int H, bool eight,
                   bool dil, int pad = 3) {
  const int stride = W + pad;
  // The padding elements start as zero, below the values `randomCase` uses, so an erosion that
  // read past a row's end could come out too low.
  std::vector<T> mk(static_cast<size_t>(stride) * H), ms(mk.size());
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) mk[y * stride + x] = marker[y * W + x], ms[y * stride + x] = mask[y * W + x];
  int32_t size = 0;
  EXPECT_EQ(wyqiMorphReconstructGetBufferSize({W, H}, f.code, 1, &size), StatusOk);
  SentinelBuffer<Wyq8u> buf(size, 1);
  const int step = stride * static_cast<int>(sizeof(T));
  // The mask goes first and the marker second. The marker is overwritten with the result, which is
  // why the output is read back from `mk`.
  EXPECT_EQ((dil ? f.dil : f.ero)(ms.data(), step, mk.data(), step, {W, H}, buf.data(), eight ? NormIdxInf : NormIdxL1),
            StatusOk);
  EXPECT_TRUE(buf.intact());
  std::vector<T> out(static_cast<size_t>(W) * H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) out[y * W + x] = mk[y * stride + x];
  return out;
}

template <class T>
void randomCase(const Fns<T>& f, uint64_t seed) {
  Rng rng(seed);
  for (auto [W, H] : {std::pair{1, 1}, std::pair{1, 9}, std::pair{9, 1}, std::pair{2, 5}, std::pair{3, 4}, std::pair{33, 20},
                      std::pair{70, 9}}) {
    std::vector<T> marker(W * H), mask(W * H);
    for (int i = 0; i < W * H; ++i) {
      mask[i] = static_cast<T>(1 + rng.below(200));
      // Most markers are 1, so a dilation has to spread the few seeds. In an erosion those ones
      // are raised to the mask at once, and only seeds above the mask have room to fall.
      marker[i] = rng.below(8) == 0 ? static_cast<T>(1 + rng.below(200)) : static_cast<T>(1);
    }
    for (bool eight : {false, true})
      for (bool dil : {true, false}) {
        const std::vector<T> got = run(f, marker, mask, W, H, eight, dil);
        const std::vector<T> want = reference(marker, mask, W, H, eight, dil);
        for (int i = 0; i < W * H; ++i)
          ASSERT_EQ(std::memcmp(&got[i], &want[i], sizeof(T)), 0) << W << "x" << H << " eight " << eight << " dil " << dil << " at " << i;
      }
  }
}

TEST(MorphReconstruct, RandomImagesMatchTheReference) {
  randomCase(f8, 1);
  randomCase(f16, 2);
  randomCase(f32, 3);
  randomCase(f64, 4);
}

TEST(MorphReconstruct, CornerTouchingRegionsAndTheCorridorMaze) {
  // Two regions touching at a corner, a seed in the first: 8-neighbour fills both, 4-neighbour one.
  const int W = 6, H = 6;
  std::vector<Wyq8u> mask(W * H, 0), marker(W * H, 0);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) mask[y * W + x] = 200, mask[(y + 3) * W + x + 3] = 200;
  // The seed lies below the mask's 200, so the filled region must show 150, the seed's value and
  // not the limit.
  marker[0] = 150;
  for (bool eight : {false, true}) {
    const auto got = run(f8, marker, mask, W, H, eight, true);
    EXPECT_EQ(got[5 * W + 5], eight ? 150 : 0);
    EXPECT_EQ(got[2 * W + 2], 150);
  }
  // Vertical corridors in every second column, joined alternately at the bottom and the top: the value runs
  // through all of them in many cycles.
  const int MW = 41, MH = 12;
  // Both 50000 and 60000 exceed the signed 16-bit range, so a signed comparison would order them
  // below the zero background.
  std::vector<Wyq16u> m(MW * MH, 0), k(MW * MH, 0);
  for (int x = 0; x < MW; x += 2)
    for (int y = 0; y < MH; ++y) m[y * MW + x] = 60000;
  // Column 1 is open at the bottom row, column 3 at the top, and so on. The path to the top of the
  // last column passes 20 corridors of 12 pixels and 20 joints, 260 steps for 4 neighbours.
  for (int x = 1; x < MW; x += 2) m[((x / 2) % 2 == 0 ? MH - 1 : 0) * MW + x] = 60000;
  k[0] = 50000;
  for (bool eight : {false, true}) {
    const auto got = run(f16, k, m, MW, MH, eight, true);
    EXPECT_EQ(got, reference(k, m, MW, MH, eight, true));
    EXPECT_EQ(got[0 * MW + MW - 1], 50000);
  }
}

// Taking 255 - v reverses the order and swaps minimum with maximum. A marker of 40 under a mask of
// 90 dilates to 40; the complements 215 and 165 erode to 215, which is 255 - 40.
TEST(MorphReconstruct, ErosionMirrorsDilation) {
  Rng rng(9);
  const int W = 23, H = 17;
  std::vector<Wyq8u> mask(W * H), marker(W * H), imask(W * H), imarker(W * H);
  for (int i = 0; i < W * H; ++i) {
    mask[i] = static_cast<Wyq8u>(rng.next());
    marker[i] = rng.below(10) == 0 ? static_cast<Wyq8u>(rng.next()) : 0;
    imask[i] = 255 - mask[i];
    imarker[i] = 255 - marker[i];
  }
  for (bool eight : {false, true}) {
    const auto d = run(f8, marker, mask, W, H, eight, true);
    const auto e = run(f8, imarker, imask, W, H, eight, false);
    for (int i = 0; i < W * H; ++i) ASSERT_EQ(e[i], 255 - d[i]);
  }
}

TEST(MorphReconstruct, SignedZerosAndNaN) {
  // One pixel: the marker +0 under a mask -0 ends as the mask's zero; erosion of -0 over +0 likewise.
  for (bool dil : {true, false}) {
    const std::vector<Wyq32f> marker{dil ? 0.0f : -0.0f}, mask{dil ? -0.0f : 0.0f};
    const auto got = run(f32, marker, mask, 1, 1, true, dil);
    // The sign bit is compared because +0 == -0 would pass either way.
    EXPECT_EQ(std::signbit(got[0]), std::signbit(mask[0]));
  }
  // NaN in marker and mask: the cycles end, a NaN mask pixel gives NaN, and the result does not depend on
  // where the rows lie.
  Rng rng(5);
  const int W = 19, H = 13;
  std::vector<Wyq32f> mask(W * H), marker(W * H);
  std::vector<Wyq64f> mask64(W * H), marker64(W * H);
  for (int i = 0; i < W * H; ++i) {
    mask[i] = rng.below(15) == 0 ? NAN : static_cast<float>(1 + rng.below(50));
    marker[i] = rng.below(15) == 0 ? NAN : rng.below(6) == 0 ? static_cast<float>(1 + rng.below(50)) : 1.0f;
    // Widening float to double is exact and keeps NaN, so both types see the same image.
    mask64[i] = mask[i];
    marker64[i] = marker[i];
  }
  for (bool eight : {false, true})
    for (bool dil : {true, false}) {
      // Padding of 1 and 4 gives row steps of 80 and 92 bytes, so rows fall at different
      // alignments. The comparison is bytewise because NaN never equals itself.
      const auto a = run(f32, marker, mask, W, H, eight, dil, 1);
      const auto b = run(f32, marker, mask, W, H, eight, dil, 4);
      EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * 4), 0);
      const auto c = run(f64, marker64, mask64, W, H, eight, dil, 1);
      for (int i = 0; i < W * H; ++i) {
        if (std::isnan(mask[i])) EXPECT_TRUE(std::isnan(a[i])) << i;
        // A NaN that is only in the marker must neither survive under a numeric mask nor spread to
        // its neighbours.
        if (!std::isnan(mask[i])) EXPECT_FALSE(std::isnan(a[i])) << i;
        EXPECT_EQ(std::isnan(c[i]), std::isnan(a[i])) << i;
      }
    }
}

TEST(MorphReconstruct, BufferSizesAndChecks) {
  int32_t n = 0;
  EXPECT_EQ(wyqiMorphReconstructGetBufferSize({1, 1}, 1, 1, &n), StatusOk);
  EXPECT_EQ(n, 166);
  const std::pair<ElemType, int32_t> sizes[] = {{1, 611}, {5, 1222}, {13, 1814}, {19, 3418}};
  for (auto [t, want] : sizes) {
    EXPECT_EQ(wyqiMorphReconstructGetBufferSize({100, 50}, t, 1, &n), StatusOk);
    EXPECT_EQ(n, want);
  }
  EXPECT_EQ(wyqiMorphReconstructGetBufferSize({0, 1}, 1, 1, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiMorphReconstructGetBufferSize({0, 1}, 1, 1, &n), ErrSize);
  // Type and channel count are both bad here, which fixes that the type is checked first.
  EXPECT_EQ(wyqiMorphReconstructGetBufferSize({1, 1}, 7, 3, &n), ErrDataType);
  EXPECT_EQ(wyqiMorphReconstructGetBufferSize({1, 1}, 1, 3, &n), ErrChannels);
  EXPECT_EQ(wyqiMorphReconstructGetBufferSize({200000000, 1}, 19, 1, &n), ErrSizeOverflow);

  Wyq32f a[8] = {}, b[8] = {};
  Wyq8u buf[512];
  auto d = wyqiMorphReconstructDilate_32f_C1IR;
  // These calls carry several faults at once to pin the check order: null pointer, size, step too
  // short, step alignment, then the norm. A step of 6 is both short of the 8-byte row and no
  // multiple of 4, yet reports `ErrStep`.
  EXPECT_EQ(d(a, 8, b, 8, {0, 1}, nullptr, 5), ErrNullPointer);
  EXPECT_EQ(d(a, 8, b, 8, {0, 1}, buf, 5), ErrSize);
  EXPECT_EQ(d(a, 6, b, 8, {2, 2}, buf, 2), ErrStep);
  EXPECT_EQ(d(a, 10, b, 8, {2, 2}, buf, 2), ErrStepAlign);
  EXPECT_EQ(d(a, 8, b, -8, {2, 2}, buf, 0), ErrStep);
  EXPECT_EQ(d(a, 8, b, 8, {2, 2}, buf, 2), ErrBadArgument);
  EXPECT_EQ(wyqiMorphReconstructDilate_16u_C1IR(reinterpret_cast<Wyq16u*>(a), 3, reinterpret_cast<Wyq16u*>(b), 4,
                                                {2, 1}, buf, 0), ErrStep);
  EXPECT_EQ(wyqiMorphReconstructDilate_16u_C1IR(reinterpret_cast<Wyq16u*>(a), 5, reinterpret_cast<Wyq16u*>(b), 4,
                                                {2, 1}, buf, 0), ErrStepAlign);
  // With one-byte elements, odd steps of 5 and 3 are accepted, as both cover the two-byte row.
  EXPECT_EQ(wyqiMorphReconstructDilate_8u_C1IR(reinterpret_cast<Wyq8u*>(a), 5, reinterpret_cast<Wyq8u*>(b), 3,
                                               {2, 1}, buf, 0), StatusOk);
}

TEST(MorphReconstruct, BuildsAgree) {
  Rng rng(3);
  const int W = 45, H = 14;
  std::vector<Wyq32f> mask(W * H), marker(W * H);
  for (int i = 0; i < W * H; ++i) {
    mask[i] = rng.below(20) == 0 ? NAN : static_cast<float>(rng.below(9)) - 4.0f;
    // The -0 background against masks from -4 to 4 brings in many ties and zeros of both signs,
    // where builds could differ in bits.
    marker[i] = rng.below(5) == 0 ? static_cast<float>(rng.below(9)) - 4.0f : -0.0f;
  }
  std::vector<Wyq8u> buf(16 * W + H + 200);
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiMorphReconstructDilate_32f_C1IR", marker.size(),
                          [&](decltype(&wyqiMorphReconstructDilate_32f_C1IR) f, Wyq32f* out) {
                            // The function works in place, so every call must start from a fresh
                            // copy of the marker.
                            std::memcpy(out, marker.data(), marker.size() * 4);
                            return f(mask.data(), W * 4, out, W * 4, {W, H}, buf.data(), NormIdxInf);
                          }));
}

}  // namespace
}  // namespace wyq::test
