// The interleaving store and the lane transposes of the FFT passes: real and imaginary parts of a
// register's complex elements written as (re, im) pairs at any address, at every width the build has, bit
// for bit against the scalar definition and as the inverse of the layer's deinterleave; rows of 2 and 4
// lanes transposed.
#include <gtest/gtest.h>

#include <cstring>

#include "simd/simd.h"
#include "support/random.h"

namespace {

using namespace wyq::WYQ_CODE::simd;

template <class T, int Bytes>
void checkStore() {
  using V = Vec<T, Bytes>;
  constexpr int n = Bytes / sizeof(T);
  wyq::test::Rng r(Bytes * 7 + sizeof(T));
  for (int round = 0; round < 50; ++round) {
    T re[n], im[n];
    for (int i = 0; i < n; ++i) {
      const uint64_t u = r.next();
      std::memcpy(&re[i], &u, sizeof(T));
      const uint64_t w = r.next();
      std::memcpy(&im[i], &w, sizeof(T));
    }
    for (int off = 0; off < 3; ++off) {
      alignas(64) unsigned char buf[2 * Bytes + 64];
      std::memset(buf, 0x5A, sizeof(buf));
      T* p = reinterpret_cast<T*>(buf + 8 + off * sizeof(T));
      V vr, vi;
      std::memcpy(&vr, re, Bytes);
      std::memcpy(&vi, im, Bytes);
      interleaveStore(p, vr, vi);
      for (int i = 0; i < n; ++i) {
        EXPECT_EQ(std::memcmp(&p[2 * i], &re[i], sizeof(T)), 0) << Bytes << " re " << i;
        EXPECT_EQ(std::memcmp(&p[2 * i + 1], &im[i], sizeof(T)), 0) << Bytes << " im " << i;
      }
      for (size_t b = 0; b < sizeof(buf); ++b) {
        const unsigned char* q = buf + b;
        if (q < reinterpret_cast<unsigned char*>(p) || q >= reinterpret_cast<unsigned char*>(p + 2 * n)) {
          EXPECT_EQ(*q, 0x5A) << "byte outside the pairs written";
        }
      }
      V br, bi;
      deinterleave(p, br, bi);
      EXPECT_EQ(std::memcmp(&br, &vr, Bytes), 0);
      EXPECT_EQ(std::memcmp(&bi, &vi, Bytes), 0);
    }
  }
}

TEST(SimdComplexStore, InterleavesPartsAtEveryWidth) {
  checkStore<float, 16>();
  checkStore<double, 16>();
#if defined(__AVX__)
  static_assert(kFloatBytes == 32, "the 32-byte form exists where the build has it");
  checkStore<float, 32>();
  checkStore<double, 32>();
#endif
}

// Lane transposes against the index definition, for the 2-lane and 4-lane forms of 16-byte registers.
TEST(SimdLaneTranspose, RowsBecomeColumns) {
  using D = Vec<double, 16>;
  D a = {1, 2}, b = {3, 4};
  transposeLanes(a, b);
  EXPECT_TRUE(a[0] == 1 && a[1] == 3 && b[0] == 2 && b[1] == 4);
  using F = Vec<float, 16>;
  F r[4];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r[i][j] = static_cast<float>(10 * i + j);
  transposeLanes(r[0], r[1], r[2], r[3]);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(r[i][j], static_cast<float>(10 * j + i)) << i << " " << j;
  using I = Vec<int32_t, 16>;
  I q[4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10, 11}, {12, 13, 14, 15}};
  transposeLanes(q[0], q[1], q[2], q[3]);
  EXPECT_TRUE(q[1][0] == 1 && q[1][3] == 13 && q[3][2] == 11);
}

}  // namespace
