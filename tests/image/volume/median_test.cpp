// The volume median against std::nth_element per window (NaN windows against the exchange-sort rule: a
// comparison with a NaN never swaps), the border applied by index as for the filter with border; masks
// 1x1x1, 3x3x3 and 5x1x3 over regions smaller and larger than the mask; the 8u histogram equal to sorting;
// buffers of exactly the reported size against a guard page; the check orders; builds agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

// Ties an element type to its code and to its typed entry point, so that runCase can be one
// template for five types. The general template is declared without a body: a type with no
// WYQ_MEDIAN line below fails to compile.
template <class T>
struct Member;
#define WYQ_MEDIAN(T, C, CODE)                                                                                 \
  template <>                                                                                                  \
  struct Member<C> {                                                                                           \
    static constexpr ElemType kCode = CODE;                                                                    \
    static StatusCode run(const C* s, int32_t sps, int32_t ss, C* d, int32_t dps, int32_t ds, Size3D v,        \
                          BorderWord b, const C* val, const VolumeMedianSpec* sp, Wyq8u* buf) {                \
      return wyqrFilterMedian_##T##_C1V(s, sps, ss, d, dps, ds, v, b, val, sp, buf);                           \
    }                                                                                                          \
  };
WYQ_MEDIAN(8u, Wyq8u, Elem8u)
WYQ_MEDIAN(16u, Wyq16u, Elem16u)
WYQ_MEDIAN(16s, Wyq16s, Elem16s)
WYQ_MEDIAN(32f, Wyq32f, Elem32f)
WYQ_MEDIAN(64f, Wyq64f, Elem64f)

struct Dims {
  int w, h, d;
};

// The middle of the window: nth_element when no NaN or zero is in it; else the exchange passes of the
// definition, which keep equal elements in window order (a stable sort where no NaN is in the way), so
// that a zero middle has the sign of the right zero.
template <class T>
T medianOf(std::vector<T> v) {
  // The parameter is a copy, so reordering it leaves the caller's window alone. The masks run
  // through here have odd sides, so n is odd and v[n / 2] is the exact middle: index 13 of 27.
  const size_t n = v.size();
  bool nan = false, zero = false;
  // Integers have neither NaN nor a signed zero; both flags stay false and they go straight to
  // nth_element.
  if constexpr (!std::is_integral_v<T>)
    for (T x : v) nan = nan || std::isnan(x), zero = zero || x == 0;
  // Zeros are kept out because -0.0 and +0.0 compare equal: nth_element may leave either in the
  // middle, and the caller compares bits.
  if (!nan && !zero) {
    std::nth_element(v.begin(), v.begin() + n / 2, v.end());
    return v[n / 2];
  }
  if (!nan) {
    // Stability decides the sign of a middle zero: {+0, -0, -1} sorts to {-1, +0, -0} and gives
    // +0, while {-0, +0, -1} gives -0.
    std::stable_sort(v.begin(), v.end());
    return v[n / 2];
  }
  // Written out as exchanges since a NaN breaks the ordering that the standard sorts require. A
  // NaN never moves and nothing passes it, so the result depends on where it stands: {NaN, 3, 1}
  // becomes {NaN, 1, 3} and gives 1, but {3, NaN, 1} stays as it is and gives NaN.
  for (size_t p = 0; p + 1 < n; ++p)
    for (size_t j = 0; j + 1 < n - p; ++j)
      if (v[j] > v[j + 1]) std::swap(v[j], v[j + 1]);
  return v[n / 2];
}

// Runs one median call on generated data and checks each output voxel against medianOf over a
// window rebuilt through the border rule. It fails on a status other than StatusOk, a damaged
// destination surround or the first voxel whose bits differ. The seed fixes both the data and the
// destination's placement argument, so a failing case can be repeated.
template <class T>
::testing::AssertionResult runCase(Dims mask, Dims r, int32_t border, uint64_t seed, double nanRate,
                                   bool signedZeros = false) {
  // The in-memory borders read real voxels here. The widest mask of kMasks, 5, reaches 2 past the
  // region.
  const int m = 2;  // readable margin around the region
  // Steps are in bytes and include the margin on both sides: a 6x5x4 region of 16-bit voxels has
  // ss = 10 * 2 = 20 and sps = 20 * 9 = 180, in a block of 8 planes.
  const int64_t ss = (r.w + 2 * m) * int64_t(sizeof(T)), sps = ss * (r.h + 2 * m);
  GuardPageBlock srcBlock(static_cast<size_t>(sps * (r.d + 2 * m)), Guard::After);
  T* all = reinterpret_cast<T*>(srcBlock.data());
  const size_t count = static_cast<size_t>(sps * (r.d + 2 * m)) / sizeof(T);
  Rng rng(seed);
  for (size_t i = 0; i < count; ++i) {
    // Seven levels from 0 to 222 give 8u windows many ties. The 16-bit types reach 999 * 37 =
    // 36963, which wraps to negative values for 16s, so its signed order is tested too.
    if constexpr (std::is_integral_v<T>) all[i] = static_cast<T>(rng.below(sizeof(T) == 1 ? 7 : 1000) * 37);
    else if (rng.unit() < nanRate) all[i] = std::numeric_limits<T>::quiet_NaN();
    else if (signedZeros) all[i] = rng.below(2) ? T(-0.0) : static_cast<T>(static_cast<int>(rng.below(5)) - 2);
    else all[i] = static_cast<T>(rng.below(50)) - 20;
  }
  // Takes region coordinates, so -m is the first margin voxel on an axis.
  auto at = [&](int x, int y, int z) {
    return *reinterpret_cast<const T*>(srcBlock.data() + (z + m) * sps + (y + m) * ss + (x + m) * int64_t(sizeof(T)));
  };
  const T* origin = reinterpret_cast<const T*>(srcBlock.data() + m * sps + m * ss + m * int64_t(sizeof(T)));
  // For the 16-bit types 3 is no multiple of 37 and so never occurs in the data; a constant border
  // voxel cannot be mistaken for a source voxel.
  const T value = static_cast<T>(sizeof(T) == 1 ? 0 : 3);

  std::vector<uint8_t> spec(52);
  if (wyqrFilterMedianInit({mask.w, mask.h, mask.d}, Member<T>::kCode, 1,
                           reinterpret_cast<VolumeMedianSpec*>(spec.data())) != StatusOk)
    return ::testing::AssertionFailure() << "init";
  int32_t specSize = 0, bufSize = 0;
  if (wyqrFilterMedianGetSize({mask.w, mask.h, mask.d}, {r.w, r.h, r.d}, Member<T>::kCode, 1, &specSize,
                              &bufSize) != StatusOk || specSize != 52)
    return ::testing::AssertionFailure() << "query";
  // Exactly the reported size, ending at the guard page: a query that reports too little shows up
  // as a fault when the filter runs past it.
  GuardPageBlock buffer(static_cast<size_t>(bufSize), Guard::After);
  SentinelBlock dst(r.w * sizeof(T), static_cast<size_t>(r.h) * r.d, r.w * sizeof(T) + 8, seed % 64);
  // The destination is allocated as h * d equal rows, so a plane is simply h row steps.
  const int64_t ds = static_cast<int64_t>(dst.step()), dps = ds * r.h;
  const StatusCode st = Member<T>::run(origin, static_cast<int32_t>(sps), static_cast<int32_t>(ss),
                                       reinterpret_cast<T*>(dst.data()), static_cast<int32_t>(dps),
                                       static_cast<int32_t>(ds), {r.w, r.h, r.d}, border, &value,
                                       reinterpret_cast<const VolumeMedianSpec*>(spec.data()), buffer.data());
  if (st != StatusOk) return ::testing::AssertionFailure() << "status " << st;
  if (auto kept = dst.intact(); !kept) return kept;
  // The all-in-memory border is settled first; then neither clamping nor the constant applies on
  // any side.
  const bool allMem = border == BorderAllInMem3D, repl = !allMem && (border & 0xF) == BorderRepl;
  const int n[3] = {r.w, r.h, r.d};
  // Flags by axis in the order x, y, z. A set flag means that voxels beyond that side are read
  // from memory instead of being made up by the border.
  const int32_t nearFlag[3] = {0x40, 0x10, 0x1000}, farFlag[3] = {0x80, 0x20, 0x2000};
  // Resolves one window position axis by axis. With replication in a region 6 wide, x = 7 becomes
  // 5; an index beyond a flagged side is kept and reads the margin.
  auto sample = [&](int x, int y, int z) {
    int idx[3] = {x, y, z};
    for (int a = 0; a < 3; ++a) {
      const bool below = idx[a] < 0 && !allMem && !(border & nearFlag[a]);
      const bool above = idx[a] >= n[a] && !allMem && !(border & farFlag[a]);
      if (!below && !above) continue;
      // One unflagged axis outside is enough for the constant, even where another axis lies beyond
      // a flagged side. With the mixed border of kBorders, (0, -1, 0) is read from memory but (-1,
      // -1, 0) is the constant.
      if (!repl) return value;
      idx[a] = below ? 0 : n[a] - 1;
    }
    return at(idx[0], idx[1], idx[2]);
  };
  std::vector<T> window;
  for (int z = 0; z < r.d; ++z)
    for (int y = 0; y < r.h; ++y)
      for (int x = 0; x < r.w; ++x) {
        window.clear();
        // The order, x fastest and z slowest, is part of the expected result: medianOf depends on
        // it for windows with a NaN or with zeros of both signs.
        for (int l = -(mask.d / 2); l <= mask.d / 2; ++l)
          for (int j = -(mask.h / 2); j <= mask.h / 2; ++j)
            for (int i = -(mask.w / 2); i <= mask.w / 2; ++i) window.push_back(sample(x + i, y + j, z + l));
        const T want = medianOf(window);
        const T got = *reinterpret_cast<const T*>(dst.data() + z * dps + y * ds + x * int64_t(sizeof(T)));
        // Compared as bytes because == would take -0.0 for +0.0 and would reject a NaN that
        // matches.
        if (std::memcmp(&got, &want, sizeof(T)) != 0)
          return ::testing::AssertionFailure() << "output (" << x << ", " << y << ", " << z << "): got " << +got
                                               << ", want " << +want;
      }
  return ::testing::AssertionSuccess();
}

// The 1x1x1 mask must copy the source; 5x1x3 has a different reach on each axis, so mixed-up axes
// show.
const Dims kMasks[] = {{1, 1, 1}, {3, 3, 3}, {5, 1, 3}};
// In the 1x1x1 and 2x2x2 regions a 3x3x3 window is never wholly inside, so every output needs the
// border on at least one side.
const Dims kRegions[] = {{1, 1, 1}, {2, 2, 2}, {6, 5, 4}, {9, 3, 7}};
// The third border is constant except at the near y, far x and far z sides, which read from
// memory.
const int32_t kBorders[] = {BorderRepl, BorderConst, BorderConst | 0x10 | 0x80 | 0x2000, BorderAllInMem3D};

// Runs 3 masks by 4 regions by 4 borders, 48 cases, each with its own seed. Failures are
// expectations, so the remaining cases still run.
template <class T>
void sweep(double nanRate, bool signedZeros = false) {
  uint64_t seed = 3;
  for (const Dims& k : kMasks)
    for (const Dims& r : kRegions)
      for (int32_t b : kBorders) {
        ++seed;
        EXPECT_TRUE(runCase<T>(k, r, b, seed, nanRate, signedZeros))
            << "mask " << k.w << "x" << k.h << "x" << k.d << " region " << r.w << "x" << r.h << "x" << r.d
            << " border 0x" << std::hex << b;
      }
}

TEST(VolumeMedian, IntegerTypes) {
  sweep<Wyq8u>(0);
  sweep<Wyq16u>(0);
  sweep<Wyq16s>(0);
}

TEST(VolumeMedian, FloatTypesWithAndWithoutNaN) {
  // Rate 0 leaves out NaN and so covers the ordinary selection; at 0.1 only about 6 in 100 full
  // 27-voxel windows drawn from distinct voxels are free of NaN (0.9 to the 27th).
  sweep<Wyq32f>(0);
  sweep<Wyq64f>(0);
  sweep<Wyq32f>(0.1);
  sweep<Wyq64f>(0.1);
}

// Windows of small values, many of them zeros of either sign: the middle zero keeps its sign.
TEST(VolumeMedian, SignedZeros) {
  // Without NaN the expected zero comes from the stable sort; the 64f sweep adds NaN and brings in
  // the exchange passes.
  sweep<Wyq32f>(0, true);
  sweep<Wyq64f>(0.05, true);
}

// Masks of more than 64 elements (5x5x3, 7x3x5) take the selection path of the larger windows.
TEST(VolumeMedian, LargeMasks) {
  uint64_t seed = 70;
  // Windows of 75 and 105 elements.
  for (Dims k : {Dims{5, 5, 3}, Dims{7, 3, 5}})
    for (int32_t b : {int32_t{BorderRepl}, BorderConst | 0x40 | 0x1000}) {
      ++seed;
      EXPECT_TRUE(runCase<Wyq16u>(k, {6, 5, 4}, b, seed, 0));
      EXPECT_TRUE(runCase<Wyq16s>(k, {6, 5, 4}, b, seed, 0));
      EXPECT_TRUE(runCase<Wyq32f>(k, {6, 5, 4}, b, seed, 0, true));
      EXPECT_TRUE(runCase<Wyq64f>(k, {6, 5, 4}, b, seed, 0.02, true));
      EXPECT_TRUE(runCase<Wyq8u>(k, {6, 5, 4}, b, seed, 0));
    }
}

// The 8u histogram over long rows of many distinct values moves its median up and down by many steps.
TEST(VolumeMedian, HistogramLongRows) {
  // Samples are multiples of 37, as is the constant 0, so whenever the median changes between
  // neighbours it moves by at least 37 levels.
  for (int32_t b : {BorderRepl, BorderConst})
    EXPECT_TRUE(runCase<Wyq8u>({5, 3, 3}, {67, 4, 3}, b, 99, 0));
}

TEST(VolumeMedian, QueryAndInitChecks) {
  int32_t s = -1, b = -1;
  struct Row {
    Size3D mask, v;
    ElemType type;
    int32_t ch;
    StatusCode want;
  };
  // Several rows hold more than one fault to pin the order: an even mask is reported before type
  // 99, and type 32s before two channels. A negative mask side is ErrSize, not ErrMaskSize. The
  // last row needs 8,000,000,000 voxels, more than a 32-bit size can hold.
  const Row rows[] = {
      {{3, 3, 3}, {0, 4, 4}, Elem8u, 1, ErrSize},       {{2, 3, 3}, {4, 4, 4}, 99, 2, ErrMaskSize},
      {{3, 3, 4}, {4, 4, 4}, Elem8u, 1, ErrMaskSize},   {{3, 3, 3}, {4, 4, 4}, Elem32s, 2, ErrDataType},
      {{3, 3, 3}, {4, 4, 4}, Elem16s, 2, ErrChannelCode}, {{-1, 3, 3}, {4, 4, 4}, Elem16s, 1, ErrSize},
      {{1, 1, 1}, {2000, 2000, 2000}, Elem8u, 1, ErrSizeOverflow},
  };
  // The zero width would give ErrSize, so these two calls show that null pointers are checked
  // first.
  EXPECT_EQ(wyqrFilterMedianGetSize({3, 3, 3}, {0, 4, 4}, Elem8u, 1, nullptr, &b), ErrNullPointer);
  EXPECT_EQ(wyqrFilterMedianGetSize({3, 3, 3}, {0, 4, 4}, Elem8u, 1, &s, nullptr), ErrNullPointer);
  for (const Row& r : rows) {
    EXPECT_EQ(wyqrFilterMedianGetSize(r.mask, r.v, r.type, r.ch, &s, &b), r.want);
    // Failing calls must leave both outputs alone; the -1 set at the top is also what remains
    // after the null pointer calls.
    EXPECT_EQ(s, -1);
    EXPECT_EQ(b, -1);
  }
  // Sort area counted for every type, 8u included: 27 elements rounded to 64 bytes.
  ASSERT_EQ(wyqrFilterMedianGetSize({3, 3, 3}, {4, 4, 4}, Elem8u, 1, &s, &b), StatusOk);
  EXPECT_EQ(s, 52);
  // Each axis grows by the mask side less one, 4 + 2 = 6: 216 bytes round up to 256, and with 32
  // and the 64-byte sort area that makes 352.
  EXPECT_EQ(b, (6 * 6 * 6 + 63) / 64 * 64 + 32 + 64);
  ASSERT_EQ(wyqrFilterMedianGetSize({3, 3, 3}, {4, 4, 4}, Elem64f, 1, &s, &b), StatusOk);
  // For 64f the padded volume is 1728 bytes, already a multiple of 64, and the sort area is 216
  // rounded to 256: 2016 in all.
  EXPECT_EQ(b, (6 * 6 * 6 * 8 + 63) / 64 * 64 + 32 + (27 * 8 + 63) / 64 * 64);

  // The fill pattern shows what init writes: nothing when it refuses, and only the leading bytes
  // when it succeeds.
  std::vector<uint8_t> spec(52, 0xEE);
  auto* sp = reinterpret_cast<VolumeMedianSpec*>(spec.data());
  EXPECT_EQ(wyqrFilterMedianInit({3, 3, 3}, Elem8u, 1, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqrFilterMedianInit({-1, 3, 3}, Elem8u, 1, sp), ErrSize);
  EXPECT_EQ(wyqrFilterMedianInit({0, 3, 3}, 99, 1, sp), ErrSize);
  EXPECT_EQ(wyqrFilterMedianInit({3, 2, 3}, 99, 1, sp), ErrMaskSize);
  EXPECT_EQ(wyqrFilterMedianInit({3, 3, 3}, 99, 2, sp), ErrDataType);
  EXPECT_EQ(wyqrFilterMedianInit({3, 3, 3}, Elem64f, 2, sp), ErrChannelCode);
  EXPECT_EQ(spec, std::vector<uint8_t>(52, 0xEE));
  ASSERT_EQ(wyqrFilterMedianInit({5, 1, 3}, Elem16u, 1, sp), StatusOk);
  // 28 bytes written, the rest untouched.
  EXPECT_EQ(std::vector<uint8_t>(spec.begin() + 28, spec.end()), std::vector<uint8_t>(24, 0xEE));
}

// Processing checks in their order. A filter spec is refused (its tap pointers are no anchors); a median
// spec of another type holds only the mask and is accepted.
TEST(VolumeMedian, ProcessingChecksInOrder) {
  std::vector<uint8_t> med(52), med32(52), filt(128);
  ASSERT_EQ(wyqrFilterMedianInit({3, 3, 3}, Elem8u, 1, reinterpret_cast<VolumeMedianSpec*>(med.data())), StatusOk);
  ASSERT_EQ(wyqrFilterMedianInit({1, 1, 1}, Elem32f, 1, reinterpret_cast<VolumeMedianSpec*>(med32.data())),
            StatusOk);
  const Wyq16s tap = 1;
  ASSERT_EQ(wyqrFilterBorderInit_16s(&tap, {1, 1, 1}, 1, Elem8u, 1, reinterpret_cast<VolumeFilterSpec*>(filt.data())),
            StatusOk);
  auto ms = [](std::vector<uint8_t>& v) { return reinterpret_cast<const VolumeMedianSpec*>(v.data()); };
  Wyq8u src[8] = {1, 2, 3, 4, 5, 6, 7, 8}, dst[8] = {}, buf[2048], value = 0;
  // Most calls here carry a second, later fault, so the status tells which check comes first:
  // pointers, then steps, then size, then border.
  EXPECT_EQ(wyqrFilterMedian_8u_C1V(nullptr, 4, 2, dst, 4, 2, {0, 2, 2}, BorderRepl, &value, ms(med), buf),
            ErrNullPointer);
  EXPECT_EQ(wyqrFilterMedian_8u_C1V(src, 4, 2, dst, 4, 2, {2, 2, 2}, BorderRepl, &value, ms(med), nullptr),
            ErrNullPointer);
  EXPECT_EQ(wyqrFilterMedian_8u_C1V(src, 4, 0, dst, 4, 2, {0, 2, 2}, BorderRepl, &value, ms(med), buf), ErrStep);
  EXPECT_EQ(wyqrFilterMedian_8u_C1V(src, 4, 2, dst, 4, 2, {2, 2, 0}, 99, &value, ms(med), buf), ErrSize);
  EXPECT_EQ(wyqrFilterMedian_8u_C1V(src, 4, 2, dst, 4, 2, {2, 2, 2}, 3, &value, ms(med), buf), ErrBorder);
  // The constant pointer is needed once the border is constant.
  EXPECT_EQ(wyqrFilterMedian_8u_C1V(src, 4, 2, dst, 4, 2, {2, 2, 2}, BorderConst, nullptr, ms(med), buf),
            ErrNullPointer);
  EXPECT_EQ(wyqrFilterMedian_8u_C1V(src, 4, 2, dst, 4, 2, {2, 2, 2}, BorderRepl, &value, ms(filt), buf),
            ErrSpecMismatch);
  // None of the refused calls above may have written to the destination.
  EXPECT_EQ(std::vector<Wyq8u>(dst, dst + 8), std::vector<Wyq8u>(8, 0));
  // The 32f spec has a 1x1x1 mask, so the accepted call must reproduce the source exactly.
  EXPECT_EQ(wyqrFilterMedian_8u_C1V(src, 4, 2, dst, 4, 2, {2, 2, 2}, BorderRepl, &value, ms(med32), buf), StatusOk);
  EXPECT_EQ(std::vector<Wyq8u>(dst, dst + 8), std::vector<Wyq8u>(src, src + 8));
}

TEST(VolumeMedian, BuildsAgree) {
  std::vector<uint8_t> spec(52);
  ASSERT_EQ(wyqrFilterMedianInit({3, 3, 3}, Elem16s, 1, reinterpret_cast<VolumeMedianSpec*>(spec.data())), StatusOk);
  std::vector<Wyq16s> src(9 * 8 * 7);
  fillRandom(src.data(), src.size(), 21);
  std::vector<Wyq8u> buf(8192);
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqrFilterMedian_16s_C1V", 9 * 8 * 7,
                          [&](decltype(&wyqrFilterMedian_16s_C1V) fn, Wyq16s* out) {
                            // Steps are in bytes over tightly packed 16-bit voxels: 9 * 2 = 18 a
                            // row and 18 * 8 = 144 a plane. Each call gets the same source, spec
                            // and work buffer.
                            return fn(src.data(), 9 * 8 * 2, 18, out, 9 * 8 * 2, 18, {9, 8, 7}, BorderRepl, nullptr,
                                      reinterpret_cast<const VolumeMedianSpec*>(spec.data()), buf.data());
                          }));
}

}  // namespace
