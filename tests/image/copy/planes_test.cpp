// Interleaved pixels to planes and back against the definition (plane k, row y, pixel x = channel k of
// interleaved pixel x of row y), every plane pointer at its own offset and all planes on one step, over every
// region shape; null plane pointers; split then join restores the image; build agreement.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/crossbuild.h"
#include "support/image_sweep.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;
using namespace wyq::test::images;

namespace {

// Split and join entry points of one element type. A split takes an array of destination planes, a
// join an array of source planes, and either way a single step serves the whole array.
template <class T>
struct PlaneFns {
  StatusCode (*split3)(const T*, int32_t, T* const[3], int32_t, Size2D);
  StatusCode (*split4)(const T*, int32_t, T* const[4], int32_t, Size2D);
  StatusCode (*join3)(const T* const[3], int32_t, T*, int32_t, Size2D);
  StatusCode (*join4)(const T* const[4], int32_t, T*, int32_t, Size2D);
};
#define WYQ_PLANE_FNS(T) \
  PlaneFns<Wyq##T> { wyqiCopy_##T##_C3P3R, wyqiCopy_##T##_C4P4R, wyqiCopy_##T##_P3C3R, wyqiCopy_##T##_P4C4R }

// Checks split and join separately against images built one element at a time, so an error in one
// cannot be hidden by a matching error in the other.
template <class T>
void sweepPlanes(const PlaneFns<T>& f) {
  const size_t e = sizeof(T);
  uint64_t seed = 17;
  for (int n : {3, 4}) {
    for (const Shape& s : regionShapes()) {
      // Split: the interleaved image is the source, the planes the destinations.
      {
        SourceImage src(s.width * n * e, s.height, s.src, s.srcPlace, seed++);
        std::vector<std::unique_ptr<DestImage>> planes;
        T* dst[4] = {};
        for (int k = 0; k < n; ++k) {
          // The planes sit at different offsets: from 60, plane 1 lands at 71 % 64 = 7. Holding
          // them through unique_ptr keeps each image in place while the vector grows, so the
          // pointers stored in dst stay valid.
          planes.push_back(std::make_unique<DestImage>(s.width * e, s.height, s.dst, (s.dstOffset + 11 * k) % 64, seed++));
          dst[k] = reinterpret_cast<T*>(planes[k]->origin());
          // Channel k of pixel x lies (x * n + k) * e bytes into the source row. With n = 3, e =
          // 2, x = 4 and k = 1, bytes 26 and 27 go to bytes 8 and 9 of plane 1.
          for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
              std::memcpy(planes[k]->want(y) + x * e, src.row(y) + (x * n + k) * e, e);
        }
        const auto* in = reinterpret_cast<const T*>(src.origin());
        // The step of plane 0 stands for the others, which holds because they are built with the
        // same row size, height and step kind.
        const StatusCode st = n == 3 ? f.split3(in, src.step(), dst, planes[0]->step(), {s.width, s.height})
                                     : f.split4(in, src.step(), dst, planes[0]->step(), {s.width, s.height});
        ASSERT_EQ(st, StatusOk);
        for (int k = 0; k < n; ++k) ASSERT_TRUE(planes[k]->matches()) << "C" << n << "P" << n << " e" << e << " plane " << k << " " << s;
      }
      // Join: the planes are the sources.
      {
        std::vector<std::unique_ptr<SourceImage>> planes;
        const T* src[4] = {};
        for (int k = 0; k < n; ++k) {
          // A guarded placement is kept as it is; otherwise each plane moves 13 bytes further,
          // modulo 64, so from 50 plane 3 starts at 89 % 64 = 25.
          const Place p = s.srcPlace.guarded ? s.srcPlace : atOffset((s.srcPlace.offset + 13 * k) % 64);
          planes.push_back(std::make_unique<SourceImage>(s.width * e, s.height, s.src, p, seed++));
          src[k] = reinterpret_cast<const T*>(planes[k]->origin());
        }
        DestImage dst(s.width * n * e, s.height, s.dst, s.dstOffset, seed++);
        // The reverse mapping of the split: element x of plane k goes to element x * n + k of the
        // interleaved row.
        for (int y = 0; y < s.height; ++y)
          for (int x = 0; x < s.width; ++x)
            for (int k = 0; k < n; ++k) std::memcpy(dst.want(y) + (x * n + k) * e, planes[k]->row(y) + x * e, e);
        T* out = reinterpret_cast<T*>(dst.origin());
        const StatusCode st = n == 3 ? f.join3(src, planes[0]->step(), out, dst.step(), {s.width, s.height})
                                     : f.join4(src, planes[0]->step(), out, dst.step(), {s.width, s.height});
        ASSERT_EQ(st, StatusOk);
        ASSERT_TRUE(dst.matches()) << "P" << n << "C" << n << " e" << e << " " << s;
      }
    }
  }
}

TEST(ImagePlanes, EveryFormTypeAndShape) {
  sweepPlanes(WYQ_PLANE_FNS(8u));
  sweepPlanes(WYQ_PLANE_FNS(16s));
  sweepPlanes(WYQ_PLANE_FNS(16u));
  sweepPlanes(WYQ_PLANE_FNS(32s));
  sweepPlanes(WYQ_PLANE_FNS(32f));
}

// Large images (past the cache-bypass rules) split and join back to the same bytes.
template <class T>
void splitJoin(const PlaneFns<T>& f, int n) {
  // One plane holds 2,073,600 elements, which is 8,294,400 bytes for 32f and 4,147,200 for 16s.
  const int w = 1920, h = 1080, e = sizeof(T);
  const size_t area = static_cast<size_t>(w) * h;
  std::vector<T> img(area * n), back(img.size()), p(area * 4);
  fillRandom(reinterpret_cast<Wyq8u*>(img.data()), img.size() * e, 40 + n);
  // The planes lie back to back in one buffer with no gap between them. Room for four is reserved
  // even when n is 3, so these addresses are valid in both cases.
  T* planes[4] = {&p[0], &p[area], &p[2 * area], &p[3 * area]};
  const T* cplanes[4] = {planes[0], planes[1], planes[2], planes[3]};
  if (n == 3) {
    ASSERT_EQ(f.split3(img.data(), w * e * 3, planes, w * e, {w, h}), StatusOk);
    ASSERT_EQ(f.join3(cplanes, w * e, back.data(), w * e * 3, {w, h}), StatusOk);
  } else {
    ASSERT_EQ(f.split4(img.data(), w * e * 4, planes, w * e, {w, h}), StatusOk);
    ASSERT_EQ(f.join4(cplanes, w * e, back.data(), w * e * 4, {w, h}), StatusOk);
  }
  // The comparison is on bytes because random 32f data can contain NaNs, which never compare equal
  // as floats. The result buffer starts as zeros, so elements that were not written back differ
  // from any nonzero source.
  ASSERT_EQ(std::memcmp(img.data(), back.data(), img.size() * e), 0) << "e" << e << " n " << n;
}

TEST(ImagePlanes, SplitThenJoinRestores) {
  for (int n : {3, 4}) {
    splitJoin(WYQ_PLANE_FNS(32f), n);
    splitJoin(WYQ_PLANE_FNS(16s), n);
  }
}

// The interleaved pointer and the plane array first, then each plane pointer, then the size.
TEST(ImagePlanes, ArgumentChecksInOrder) {
  Wyq8u a[64] = {}, b[64], c[64], d[64], e[64];
  std::memset(b, 0x5A, sizeof b);
  Wyq8u* planes[4] = {b, c, d, e};
  // Puts the null at each array position in turn, with an invalid size as well, so the pointer
  // error must come first.
  for (int missing = 0; missing < 4; ++missing) {
    Wyq8u* p[4] = {b, c, d, e};
    p[missing] = nullptr;
    const Wyq8u* q[4] = {p[0], p[1], p[2], p[3]};
    // The three-plane forms take arrays of 3, so a null in the fourth entry does not concern them.
    if (missing < 3) {
      EXPECT_EQ(wyqiCopy_8u_C3P3R(a, 8, p, 8, {0, 0}), ErrNullPointer) << missing;
      EXPECT_EQ(wyqiCopy_8u_P3C3R(q, 8, a, 8, {0, 0}), ErrNullPointer) << missing;
    }
    EXPECT_EQ(wyqiCopy_8u_C4P4R(a, 8, p, 8, {0, 0}), ErrNullPointer) << missing;
    EXPECT_EQ(wyqiCopy_8u_P4C4R(q, 8, a, 8, {0, 0}), ErrNullPointer) << missing;
  }
  EXPECT_EQ(wyqiCopy_32f_C3P3R(nullptr, 8, reinterpret_cast<Wyq32f* const*>(planes), 8, {1, 1}), ErrNullPointer);
  EXPECT_EQ(wyqiCopy_32f_C3P3R(reinterpret_cast<Wyq32f*>(a), 8, nullptr, 8, {1, 1}), ErrNullPointer);
  EXPECT_EQ(wyqiCopy_16s_P4C4R(nullptr, 8, reinterpret_cast<Wyq16s*>(a), 8, {1, 1}), ErrNullPointer);
  // With valid pointers, a single zero dimension is enough for the size error, tried once as width
  // and once as height.
  EXPECT_EQ(wyqiCopy_8u_C3P3R(a, 8, planes, 8, {0, 1}), ErrSize);
  EXPECT_EQ(wyqiCopy_8u_P4C4R(reinterpret_cast<const Wyq8u* const*>(planes), 8, a, 8, {1, 0}), ErrSize);
  for (Wyq8u x : b) ASSERT_EQ(x, 0x5A);
}

TEST(ImagePlanes, BuildsAgree) {
  const int w = 131, h = 3;
  std::vector<Wyq8u> src(w * 16 * h * 4);
  fillRandom(src.data(), src.size(), 8);
  for (const char* t : {"8u", "16s", "32s", "32f"}) {
    const int e = t[0] == '8' ? 1 : t[0] == '1' ? 2 : 4;
    for (int n : {3, 4}) {
      // Size in bytes of one packed plane: for 32f, 131 * 4 * 3 = 1572. The join's input planes
      // start at multiples of it in the same random buffer that the split reads as interleaved
      // pixels.
      const int plane = w * e * h;
      using Join = StatusCode (*)(const Wyq8u* const*, int32_t, Wyq8u*, int32_t, Size2D);
      using Split = StatusCode (*)(const Wyq8u*, int32_t, Wyq8u* const*, int32_t, Size2D);
      const Wyq8u* in[4] = {&src[0], &src[plane], &src[2 * plane], &src[3 * plane]};
      const std::string nn = std::to_string(n);
      // The name is put together from type and channel count, for example wyqiCopy_16s_P3C3R. One
      // signature with byte pointers serves the element types, since steps and output size are
      // given in bytes.
      EXPECT_TRUE(buildsAgree("wyqimage", ("wyqiCopy_" + std::string(t) + "_P" + nn + "C" + nn + "R").c_str(),
                              static_cast<size_t>(plane) * n, [&](Join fn, Wyq8u* out) {
                                return fn(in, w * e, out, w * e * n, {w, h});
                              }));
      EXPECT_TRUE(buildsAgree("wyqimage", ("wyqiCopy_" + std::string(t) + "_C" + nn + "P" + nn + "R").c_str(),
                              static_cast<size_t>(plane) * n, [&](Split fn, Wyq8u* out) {
                                // The planes are laid one after another in the single output
                                // buffer, so one comparison covers them. With n = 3 the fourth
                                // pointer is just one past the end, and the three-plane split
                                // takes only the first three.
                                Wyq8u* p[4] = {out, out + plane, out + 2 * plane, out + 3 * plane};
                                return fn(src.data(), w * e * n, p, w * e, {w, h});
                              }));
    }
  }
}

}  // namespace
