// The 8u square-kernel bilateral run: the vector body equals the scalar body at every run length
// 1 … 2·64 + 3 and several offsets, for one channel and three, kernels 1 × 1 to 7 × 5, on random bytes, on
// flat areas (every key 0) and on 0/255 edges (the largest keys), with weights that include zeros (keys
// beyond the cut-off). Nothing outside the run's destination bytes is written.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "image/filter/bilateral/square_rows.h"

namespace {

namespace bl = wyq::WYQ_CODE::image::bilateral;

// The weights of every L1 key for σv² = 400 (zeros past the cut-off), spatial weights, and the three fills
// of an image: random bytes, flat (every key 0), 0/255 edges (the largest keys).
struct Weights8u {
  std::vector<float> l1W = std::vector<float>(766), table = std::vector<float>(49);
  Weights8u() {
    for (int k = 0; k < 766; ++k) {
      const float q = static_cast<float>(k) * static_cast<float>(k) / 800.0f;
      l1W[k] = q > 35.0f ? 0.0f : std::exp(-q);
    }
    for (size_t i = 0; i < table.size(); ++i) table[i] = std::exp(-static_cast<float>(i % 7) * 0.3f);
  }
};
void fill8u(std::vector<uint8_t>& img, int fill, std::mt19937& rng) {
  for (uint8_t& b : img) b = fill == 0 ? rng() & 0xFF : fill == 1 ? 77 : (rng() & 1) * 255;
}

template <int CH>
void check() {
  constexpr int kMaxRun = 2 * 64 + 3, kPad = 8;
  const int W = kMaxRun + 2 * kPad, H = 7;
  std::mt19937 rng(28);
  Weights8u wt;
  std::vector<float>& keyW = wt.l1W;
  const std::vector<float>& table = wt.table;
  std::vector<uint8_t> img(static_cast<size_t>(W) * H * CH);
  for (int fill = 0; fill < 3; ++fill) {
    fill8u(img, fill, rng);
    for (auto [KW, KH] : {std::pair{1, 1}, {3, 3}, {5, 5}, {7, 5}, {3, 7}}) {
      const uint8_t* rows[7];
      for (int j = 0; j < KH; ++j) rows[j] = img.data() + static_cast<size_t>(j) * W * CH;
      for (int n = 1; n <= kMaxRun; ++n)
        for (int off : {0, 1, 3}) {
          const uint8_t* r[7];
          for (int j = 0; j < KH; ++j) r[j] = rows[j] + off * CH;
          const uint8_t* centre = rows[KH / 2] + (off + KW / 2) * CH;
          std::vector<uint8_t> a((kMaxRun + 2 * kPad) * CH, 0xA5), b(a);
          bl::squareRun8u<true, CH>(r, centre, n, KW, KH, keyW.data(), table.data(), a.data() + kPad * CH);
          bl::squareRun8u<false, CH>(r, centre, n, KW, KH, keyW.data(), table.data(), b.data() + kPad * CH);
          ASSERT_EQ(a, b) << CH << " channels, kernel " << KW << " x " << KH << ", run " << n << " offset " << off;
        }
    }
  }
}

TEST(ImageBilateralSquareRun8u, VectorEqualsScalarAtEveryTail) {
  check<1>();
  check<3>();
}

// Three channels, interleaved and as planes (rows at steps of their own), with the L1 keys and with the L2
// keys and their lazily formed table: every run equals the interleaved scalar run at every length, on random
// bytes (L2 keys far beyond the table), flat areas and 0/255 edges, for a D that keeps most L2 weights and
// one whose cut-off falls inside the table. Nothing past a run's destination is written.
template <bool L2>
void check8uThree() {
  constexpr int kMaxRun = 2 * 64 + 3, kPad = 8;
  const int W = kMaxRun + 2 * kPad, H = 7;
  std::mt19937 rng(29);
  Weights8u wt;
  const std::vector<float>& l1W = wt.l1W;
  const std::vector<float>& table = wt.table;
  std::vector<uint8_t> img(static_cast<size_t>(W) * H * 3);
  const int pw[3] = {W, W + 5, W + 16};
  std::vector<uint8_t> plane[3];
  for (int fill = 0; fill < 3; ++fill) {
    fill8u(img, fill, rng);
    for (int c = 0; c < 3; ++c) {
      plane[c].assign(static_cast<size_t>(pw[c]) * H, 0);
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) plane[c][static_cast<size_t>(y) * pw[c] + x] = img[(static_cast<size_t>(y) * W + x) * 3 + c];
    }
    for (float D : {80000.0f, 100.0f})
      for (auto [KW, KH] : {std::pair{1, 1}, {3, 3}, {5, 5}, {7, 5}}) {
        for (int n = 1; n <= kMaxRun; ++n) {
          const uint8_t* r[7];
          const uint8_t* rp[21];
          const uint8_t* cp[3];
          for (int j = 0; j < KH; ++j) r[j] = img.data() + static_cast<size_t>(j) * W * 3;
          for (int c = 0; c < 3; ++c) {
            for (int j = 0; j < KH; ++j) rp[c * KH + j] = plane[c].data() + static_cast<size_t>(j) * pw[c];
            cp[c] = plane[c].data() + static_cast<size_t>(KH / 2) * pw[c] + KW / 2;
          }
          const uint8_t* centre = img.data() + (static_cast<size_t>(KH / 2) * W + KW / 2) * 3;
          // Each run its own copy of the key table, so that each forms its L2 entries itself.
          auto keys = [&] { return L2 ? std::vector<float>(bl::kL2Keys, bl::kUnset) : l1W; };
          std::vector<float> kw = keys();
          std::vector<uint8_t> want(static_cast<size_t>(n) * 3);
          bl::squareRun8u<false, 3, L2>(r, centre, n, KW, KH, kw.data(), table.data(), want.data(), D);
          for (int form = 0; form < 3; ++form) {
            kw = keys();
            std::vector<uint8_t> got(static_cast<size_t>(n + kPad) * 3, 0xA5), out[3];
            uint8_t* dp[3];
            for (int c = 0; c < 3; ++c) {
              out[c].assign(static_cast<size_t>(n) + kPad, 0xA5);
              dp[c] = out[c].data();
            }
            if (form == 0) bl::squareRun8u<true, 3, L2>(r, centre, n, KW, KH, kw.data(), table.data(), got.data(), D);
            else if (form == 1) bl::squareRun8u<false, 3, L2, true>(rp, cp, n, KW, KH, kw.data(), table.data(), dp, D);
            else bl::squareRun8u<true, 3, L2, true>(rp, cp, n, KW, KH, kw.data(), table.data(), dp, D);
            if (form == 0)
              for (int c = 0; c < 3; ++c)
                for (int i = 0; i < n + kPad; ++i) out[c][i] = got[static_cast<size_t>(i) * 3 + c];
            for (int c = 0; c < 3; ++c) {
              for (int i = 0; i < n; ++i)
                ASSERT_EQ(out[c][i], want[static_cast<size_t>(i) * 3 + c])
                    << "L2 " << L2 << " form " << form << " fill " << fill << " D " << D << " kernel " << KW << " x "
                    << KH << " run " << n << " channel " << c << " at " << i;
              for (int i = n; i < n + kPad; ++i) ASSERT_EQ(out[c][i], 0xA5) << "written past the run, form " << form;
            }
          }
        }
      }
  }
}

TEST(ImageBilateralSquareRun8u, ThreeChannelsPlanesAndL2AtEveryTail) {
  check8uThree<false>();
  check8uThree<true>();
}

// The lane store against the scalar one where they can part: every half from −1 to 300 (the ties and the
// saturation at 255.5 and 256), the neighbours of the integers, the infinities, NaN and −0.
TEST(ImageBilateralSquareRun8u, LaneStoreEqualsScalarStore) {
  using VI = wyq::WYQ_CODE::simd::Vec<int32_t, wyq::WYQ_CODE::simd::kIntBytes>;
  using VF = wyq::WYQ_CODE::simd::Vec<float, wyq::WYQ_CODE::simd::kIntBytes>;
  constexpr int N = sizeof(VF) / 4;
  std::vector<float> r = {NAN, -NAN, INFINITY, -INFINITY, -0.0f, 1e10f, -1e10f, 256.0f, 0x1p31f};
  for (int k = -2; k <= 600; ++k) {
    const float h = static_cast<float>(k) / 2;
    r.insert(r.end(), {h, std::nextafter(h, -1e9f), std::nextafter(h, 1e9f)});
  }
  while (r.size() % N) r.push_back(1.0f);
  for (size_t i = 0; i < r.size(); i += N) {
    VF v;
    for (int l = 0; l < N; ++l) v[l] = r[i + l];
    const VI got = bl::store8uLanes<VI>(v);
    for (int l = 0; l < N; ++l) ASSERT_EQ(got[l], bl::store8u(r[i + l])) << r[i + l];
  }
}

}  // namespace

// The 32f and 64f runs: one channel, three with L1 and with L2, the same tails and kernels, on values of about the
// bench's spread, with NaN, ±0, ±infinity and far values among them, for σv² sums D that keep most weights,
// that push many q past the cut-off (and give 0/0 where every weight is zero), and a negative D (negative q,
// weights in the exponential's overflow range). Outputs are compared bit for bit, except that a NaN output
// matches any NaN: where two NaNs of different signs meet in a sum or product, which one survives depends
// on the operand order the compiler picks, in the general path as much as here.
namespace {

template <class T>
bool sameBits(T a, T b) {
  return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

// n values of about the bench's spread with the specials among them, and spatial weights e^(−(i mod m)·a).
template <class T>
std::vector<T> realValues(size_t n, uint32_t seed) {
  const T specials[] = {T(NAN), T(-0.0), T(0), T(INFINITY), T(-INFINITY), T(1e30), T(-3)};
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> u(0.5f, 48.0f);
  std::vector<T> v(n);
  for (T& x : v) x = rng() % 23 == 0 ? specials[rng() % 7] : T(u(rng));
  return v;
}
template <class T>
std::vector<T> spatialTable(int m, T a) {
  std::vector<T> table(49);
  for (size_t i = 0; i < table.size(); ++i) table[i] = std::exp(-static_cast<T>(i % m) * a);
  return table;
}

template <class T, int CH, bool L2>
void checkReal() {
  constexpr int kMaxRun = 2 * 64 + 3, kPad = 8;
  const int W = kMaxRun + 2 * kPad, H = 7;
  const std::vector<T> table = spatialTable<T>(7, T(0.3));
  const std::vector<T> img = realValues<T>(static_cast<size_t>(W) * H * CH, 120);
  for (T D : {T(200), T(0.5), T(-40)})
    for (auto [KW, KH] : {std::pair{1, 1}, {3, 3}, {5, 5}, {7, 3}}) {
      for (int n = 1; n <= kMaxRun; ++n)
        for (int off : {0, 1}) {
          const uint8_t* r[7];
          for (int j = 0; j < KH; ++j)
            r[j] = reinterpret_cast<const uint8_t*>(img.data() + (static_cast<size_t>(j) * W + off) * CH);
          const uint8_t* centre =
              reinterpret_cast<const uint8_t*>(img.data() + (static_cast<size_t>(KH / 2) * W + off + KW / 2) * CH);
          std::vector<T> a((kMaxRun + 2 * kPad) * CH, T(7.5)), b(a);
          bl::squareRunF<T, true, CH, L2>(r, centre, n, KW, KH, D, table.data(),
                                         reinterpret_cast<uint8_t*>(a.data() + kPad * CH));
          bl::squareRunF<T, false, CH, L2>(r, centre, n, KW, KH, D, table.data(),
                                          reinterpret_cast<uint8_t*>(b.data() + kPad * CH));
          for (size_t i = 0; i < a.size(); ++i)
            ASSERT_TRUE(sameBits(a[i], b[i])) << sizeof(T) << "-byte " << CH << " channels L2 " << L2 << " D " << D << " kernel "
                                               << KW << " x " << KH << " run " << n << " offset " << off << " at " << i;
        }
    }
}

TEST(ImageBilateralSquareRunReal, VectorEqualsScalarAtEveryTail) {
  checkReal<float, 1, false>();
  checkReal<float, 3, false>();
  checkReal<float, 3, true>();
  checkReal<double, 1, false>();
  checkReal<double, 3, false>();
  checkReal<double, 3, true>();
}

// Three planes: the vector and scalar planar runs give the interleaved scalar run's values, plane by plane,
// at every run length; the planes' rows lie at steps of their own.
template <class T, bool L2>
void checkRealPlanar() {
  constexpr int kMaxRun = 2 * 64 + 3, kPad = 8;
  const int W = kMaxRun + 2 * kPad, H = 7;
  const std::vector<T> table = spatialTable<T>(5, T(0.4));
  const std::vector<T> img = realValues<T>(static_cast<size_t>(W) * H * 3, 121);
  std::vector<T> plane[3];
  const int pw[3] = {W, W + 3, W + 8};  // plane c's row length
  for (int c = 0; c < 3; ++c) {
    plane[c].assign(static_cast<size_t>(pw[c]) * H, T(0));
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) plane[c][static_cast<size_t>(y) * pw[c] + x] = img[(static_cast<size_t>(y) * W + x) * 3 + c];
  }
  auto bytes = [](const T* p) { return reinterpret_cast<const uint8_t*>(p); };
  for (T D : {T(200), T(0.5)})
    for (auto [KW, KH] : {std::pair{1, 1}, {3, 3}, {5, 5}, {7, 3}})
      for (int n = 1; n <= kMaxRun; ++n) {
        const uint8_t* r[7];
        const uint8_t* rp[21];
        const uint8_t* cp[3];
        for (int j = 0; j < KH; ++j) r[j] = bytes(img.data() + static_cast<size_t>(j) * W * 3);
        for (int c = 0; c < 3; ++c) {
          for (int j = 0; j < KH; ++j) rp[c * KH + j] = bytes(plane[c].data() + static_cast<size_t>(j) * pw[c]);
          cp[c] = bytes(plane[c].data() + static_cast<size_t>(KH / 2) * pw[c] + KW / 2);
        }
        const uint8_t* centre = bytes(img.data() + (static_cast<size_t>(KH / 2) * W + KW / 2) * 3);
        std::vector<T> want(static_cast<size_t>(n) * 3);
        bl::squareRunF<T, false, 3, L2>(r, centre, n, KW, KH, D, table.data(), reinterpret_cast<uint8_t*>(want.data()));
        for (bool vector : {false, true}) {
          std::vector<T> out[3];
          uint8_t* dp[3];
          for (int c = 0; c < 3; ++c) {
            out[c].assign(static_cast<size_t>(n) + kPad, T(7.5));
            dp[c] = reinterpret_cast<uint8_t*>(out[c].data());
          }
          if (vector) bl::squareRunF<T, true, 3, L2, true>(rp, cp, n, KW, KH, D, table.data(), dp);
          else bl::squareRunF<T, false, 3, L2, true>(rp, cp, n, KW, KH, D, table.data(), dp);
          for (int c = 0; c < 3; ++c) {
            for (int i = 0; i < n; ++i) {
              ASSERT_TRUE(sameBits(out[c][i], want[static_cast<size_t>(i) * 3 + c]))
                  << sizeof(T) << "-byte L2 " << L2 << " vector " << vector << " D " << D << " kernel " << KW << " x " << KH << " run " << n
                  << " plane " << c << " at " << i;
            }
            for (int i = n; i < n + kPad; ++i) ASSERT_EQ(out[c][i], T(7.5)) << "written past the run, plane " << c;
          }
        }
      }
}

TEST(ImageBilateralSquareRunReal, PlanesEqualInterleavedAtEveryTail) {
  checkRealPlanar<float, false>();
  checkRealPlanar<float, true>();
  checkRealPlanar<double, false>();
  checkRealPlanar<double, true>();
}

// The 64f lane weight against the scalar one over the arguments the runs can pass: 0, ±tiny, q spread
// over 0 … 35 and past it (the cut-off's neighbours), negative q into the exponential's overflow range,
// the infinities and NaN.
TEST(ImageBilateralSquareRunReal, LaneWeight64fEqualsScalar) {
  using VD = wyq::WYQ_CODE::simd::Vec<double, wyq::WYQ_CODE::simd::kFloatBytes>;
  constexpr int N = sizeof(VD) / 8;
  std::vector<double> q = {0.0, -0.0, 1e-300, 0x1p-55, 0x1p-54, -0x1p-55, 35.0, std::nextafter(35.0, 36.0),
                           std::nextafter(35.0, 0.0), 36.0, 1e300, -700.0, -708.0, -709.5, -1e4, INFINITY,
                           -INFINITY, NAN, -NAN};
  std::mt19937_64 rng(64);
  std::uniform_real_distribution<double> u(0.0, 36.0), v(-800.0, 0.0);
  for (int i = 0; i < 4000; ++i) q.push_back(i % 8 ? u(rng) : v(rng));
  while (q.size() % N) q.push_back(1.0);
  for (size_t i = 0; i < q.size(); i += N) {
    VD x;
    for (int l = 0; l < N; ++l) x[l] = q[i + l];
    const VD w = bl::rangeWeight64(x);
    for (int l = 0; l < N; ++l) ASSERT_TRUE(sameBits(w[l], bl::rangeWeightOne(q[i + l]))) << q[i + l];
  }
}

}  // namespace
