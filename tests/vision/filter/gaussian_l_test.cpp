// The L-form Gaussian filter: sizes, spec layout and taps, check orders, and the eight filters against a
// single-precision model written from the definition: the region extended by the border rule over pixels
// and rows, each ring row's pass in its order, the column pass in the same order, rounding to nearest and
// saturation.
#include <gtest/gtest.h>

#include <cfenv>
#include <xmmintrin.h>
#include <climits>
#include <limits>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "support/sweeps.h"
#include "support/test_code.h"
#include "wyq/wyqvision.h"

namespace wyq::test {
namespace {

size_t tapsAt(const void* spec) {
  const uintptr_t p = reinterpret_cast<uintptr_t>(spec) + 20;
  return static_cast<size_t>(((p + 63) & ~uintptr_t(63)) - reinterpret_cast<uintptr_t>(spec));
}

// A spec `offset` bytes past a 64-byte boundary, its bytes preset to 0xEE.
struct SpecL {
  std::vector<uint8_t> mem;
  GaussianSpec_L* spec = nullptr;
  explicit SpecL(int k, size_t offset = 0) {
    intptr_t size = 0, init = 0;
    EXPECT_EQ(wyqiFilterGaussianGetSpecSize_L(k, Elem32f, 1, &size, &init), StatusOk);
    mem.assign(static_cast<size_t>(size) + 128, 0xEE);
    uint8_t* base = mem.data();
    base += (64 - reinterpret_cast<uintptr_t>(base) % 64) % 64 + offset;
    spec = reinterpret_cast<GaussianSpec_L*>(base);
  }
  uint8_t* bytes() const { return reinterpret_cast<uint8_t*>(spec); }
  float* taps() const { return reinterpret_cast<float*>(bytes() + tapsAt(spec)); }
  int32_t word(int i) const {
    int32_t v;
    std::memcpy(&v, bytes() + 4 * i, 4);
    return v;
  }
  StatusCode init(int k, float sigma, ElemType type = Elem8u, int ch = 1, int border = BorderRepl) {
    uint8_t initBuf[64];
    return wyqiFilterGaussianInit_L({16, 16}, k, sigma, border, type, ch, spec, initBuf);
  }
  // Taps written by hand (the filters read word 0 and the taps only).
  void set(int k, std::vector<float> t) {
    std::memcpy(bytes(), &k, 4);
    std::memcpy(taps(), t.data(), t.size() * 4);
  }
};

TEST(FilterGaussianL, Sizes) {
  struct {
    int k;
    intptr_t spec;
  } specCases[] = {{3, 136}, {5, 140}, {31, 192}};
  for (auto c : specCases) {
    intptr_t s = 0, i = 0;
    ASSERT_EQ(wyqiFilterGaussianGetSpecSize_L(c.k, Elem16s, 3, &s, &i), StatusOk);
    EXPECT_EQ(s, c.spec);
    EXPECT_EQ(i, 64);
  }
  intptr_t b = 0;
  ASSERT_EQ(wyqiFilterGaussianGetBufferSize_L({10, 7}, 3, Elem8u, BorderRepl, 1, &b), StatusOk);
  EXPECT_EQ(b, 356);
  ASSERT_EQ(wyqiFilterGaussianGetBufferSize_L({16, 1}, 5, Elem32f, 0xF6, 3, &b), StatusOk);
  EXPECT_EQ(b, 1276);
  // Sizes beyond the result type: nothing written.
  intptr_t s = -5, i = -5;
  const StatusCode big = wyqiFilterGaussianGetSpecSize_L(INT32_MAX, Elem8u, 1, &s, &i);
  if (sizeof(void*) == 4) {
    EXPECT_EQ(big, ErrSizeOverflow);
    EXPECT_EQ(s, -5);
  } else {
    EXPECT_EQ(big, StatusOk);
    EXPECT_EQ(static_cast<int64_t>(s), (int64_t(1) << 30) * 4 + 128);
  }
  b = -5;
  const intptr_t hugeWidth = sizeof(void*) == 4 ? INT32_MAX : INTPTR_MAX / 4;
  EXPECT_EQ(wyqiFilterGaussianGetBufferSize_L({hugeWidth, 1}, 3, Elem8u, BorderRepl, 1, &b), ErrSizeOverflow);
  EXPECT_EQ(wyqiFilterGaussianGetBufferSize_L({sizeof(void*) == 4 ? intptr_t(1) << 20 : INTPTR_MAX / 64, 1}, INT32_MAX, Elem8u, BorderRepl, 3, &b), ErrSizeOverflow);
  EXPECT_EQ(b, -5);
}

TEST(FilterGaussianL, QueryChecksInOrder) {
  intptr_t s, i;
  struct {
    int k, type, ch;
    bool nullSpec;
    StatusCode want;
  } spec[] = {{0, 99, 9, true, ErrNullPointer}, {4, 99, 9, false, ErrBadArgument}, {-3, 1, 1, false, ErrBadArgument},
              {1, 1, 1, false, ErrBadArgument}, {3, 99, 9, false, ErrDataType},   {3, 7, 4, false, ErrChannelCode}};
  for (auto c : spec)
    EXPECT_EQ(wyqiFilterGaussianGetSpecSize_L(c.k, c.type, c.ch, c.nullSpec ? nullptr : &s, &i), c.want) << c.k;
  EXPECT_EQ(wyqiFilterGaussianGetSpecSize_L(3, 1, 1, &s, nullptr), ErrNullPointer);
  struct {
    Size2D_L roi;
    int k, type, border, ch;
    StatusCode want;
  } buf[] = {{{0, 0}, 2, 99, 0x30, 9, ErrSize},      {{1, 1}, 2, 99, 0x30, 9, ErrBadArgument},
             {{1, 1}, 3, 99, 0x30, 9, ErrDataType},  {{1, 1}, 3, 13, 0x30, 9, ErrChannelCode},
             {{1, 1}, 3, 13, 256, 1, ErrBorder},     {{1, 1}, 3, 13, 0x30, 1, ErrBorder},
             {{1, 1}, 3, 13, 0x02, 1, ErrBorder},    {{1, 1}, 3, 13, 0x31, 1, StatusOk},
             {{1, 1}, 3, 13, 0xF2, 1, StatusOk},     {{1, 1}, 3, 13, 0xFF, 3, StatusOk},
             {{1, 1}, 3, 13, 0xF6, 3, StatusOk}};
  for (auto c : buf) EXPECT_EQ(wyqiFilterGaussianGetBufferSize_L(c.roi, c.k, c.type, c.border, c.ch, &s), c.want);
  EXPECT_EQ(wyqiFilterGaussianGetBufferSize_L({5, 0}, 3, 1, 1, 1, &s), ErrSize);
  EXPECT_EQ(wyqiFilterGaussianGetBufferSize_L({1, 1}, 3, 1, 1, 1, nullptr), ErrNullPointer);
}

TEST(FilterGaussianL, InitChecksInOrderAndWritesNothingOnError) {
  SpecL s(5);
  uint8_t ib[64];
  const float nan = std::nanf("");
  struct {
    Size2D_L roi;
    int k;
    float sigma;
    int border, type, ch;
    StatusCode want;
  } cases[] = {
      {{0, 1}, 4, 0.0f, 0x30, 99, 9, ErrSize},       {{1, 0}, 4, 0.0f, 0x30, 99, 9, ErrSize},
      {{1, 1}, 4, 0.0f, 0x30, 99, 9, ErrBadArgument}, {{1, 1}, 5, 0.0f, 0x30, 99, 9, ErrDataType},
      {{1, 1}, 5, 0.0f, 0x30, 1, 4, ErrChannelCode},  {{1, 1}, 5, 0.0f, 0x30, 1, 3, ErrBadArgument},
      {{1, 1}, 5, -1.0f, 0x30, 1, 3, ErrBadArgument}, {{1, 1}, 5, nan, 1, 1, 3, ErrBadArgument},
      {{1, 1}, 5, 1.0f, 0x30, 1, 3, ErrBorder},       {{1, 1}, 5, 1.0f, 0x107, 1, 3, ErrBorder},
  };
  for (auto c : cases) {
    EXPECT_EQ(wyqiFilterGaussianInit_L(c.roi, c.k, c.sigma, c.border, c.type, c.ch, s.spec, ib), c.want);
    for (size_t i = 0; i < 128; ++i) ASSERT_EQ(s.bytes()[i], 0xEE);
  }
  EXPECT_EQ(wyqiFilterGaussianInit_L({1, 1}, 5, 1.0f, 1, 1, 1, nullptr, ib), ErrNullPointer);
  EXPECT_EQ(wyqiFilterGaussianInit_L({1, 1}, 5, 1.0f, 1, 1, 1, s.spec, nullptr), ErrNullPointer);
}

TEST(FilterGaussianL, SpecLayoutAndTaps) {
  // Words and the taps' place by address: byte 64 from a boundary, 80 from 48 past one.
  for (size_t off : {size_t(0), size_t(4), size_t(44), size_t(48)}) {
    SpecL s(5, off);
    ASSERT_EQ(s.init(5, 1.0f, Elem16u, 3), StatusOk);
    EXPECT_EQ(tapsAt(s.spec), off == 48 ? 80u : off == 44 ? 20u : 64u - off);
    EXPECT_EQ(s.word(0), 5);
    EXPECT_EQ(s.word(1), 64);
    EXPECT_EQ(s.word(2), Elem16u);
    EXPECT_EQ(s.word(3), static_cast<int32_t>(0xEEEEEEEE));
    EXPECT_EQ(s.word(4), 0);
  }
  // Values: an independent single-precision computation (weights through exp in double, rounded), and
  // the documented five-digit ones.
  struct {
    int k;
    float sigma;
    std::vector<double> documented;
  } cases[] = {{3, 1.0f, {0.27407, 0.45186}}, {5, 1.0f, {0.054489, 0.24420, 0.40262}}, {5, 100.0f, {0.2, 0.2, 0.2}},
               {9, 1.7f, {}}, {15, 3.0f, {}}};
  for (auto& c : cases) {
    SpecL s(c.k);
    ASSERT_EQ(s.init(c.k, c.sigma), StatusOk);
    const int r = c.k / 2;
    const float D = c.sigma * (c.sigma + c.sigma);
    std::vector<float> w(r + 1);
    float S = 0;
    for (int i = 0; i < r; ++i) {
      const float d = static_cast<float>(r - i);
      w[i] = static_cast<float>(std::exp(static_cast<double>(-(d * d) / D)));
      S += w[i] + w[i];
    }
    w[r] = 1;
    for (int i = 0; i <= r; ++i) {
      const float want = w[i] / (1.0f + S);
      EXPECT_NEAR(s.taps()[i], want, 2e-7f * want) << c.k << " " << i;
      if (!c.documented.empty()) EXPECT_NEAR(s.taps()[i], c.documented[i], c.sigma > 10 ? 2e-4 : 6e-6);
    }
  }
  SpecL tiny(3);
  ASSERT_EQ(tiny.init(3, 0.1f), StatusOk);
  EXPECT_EQ(tiny.taps()[1], 1.0f);
}

// ---- the model -----------------------------------------------------------------------------------------

constexpr long kConst = LONG_MIN;

// Position standing for q on a line of n items under (kind, before flag, after flag).
long mapRef(long q, long n, int kind, bool before, bool after) {
  if (q >= 0 && q < n) return q;
  if (q < 0 && before) return q;
  if (q >= n && after) return q;
  if (kind == BorderConst) return kConst;
  if (kind == BorderRepl) return q < 0 ? 0 : n - 1;
  if (q < 0 && after) return -q;               // one reflection lands inside or on the side in memory
  if (q >= n && before) return 2 * n - 2 - q;  // likewise
  if (n == 1) return 0;
  const long per = 2 * (n - 1), m = ((q % per) + per) % per;
  return m < n ? m : per - m;
}

template <class T>
float pairRef(T a, T b) {
  if constexpr (std::is_same_v<T, float>)
    return a + b;
  else
    return static_cast<float>(static_cast<long>(a) + static_cast<long>(b));
}

// One result in the fixed order from the 2r + 1 values v (v[0] the outermost on one side).
template <class T>
float weigh(const T* v, int r, const float* t) {
  float a = pairRef(v[0], v[2 * r]) * t[0];
  for (int i = 1; i < r; ++i) a = a + pairRef(v[i], v[2 * r - i]) * t[i];
  return a + static_cast<float>(v[r]) * t[r];
}

template <class T>
T convertRef(float f) {
  if constexpr (std::is_same_v<T, float>) {
    return f;
  } else {
    const double lo = std::is_same_v<T, Wyq16s> ? -32768 : 0;
    const double hi = std::is_same_v<T, Wyq8u> ? 255 : std::is_same_v<T, Wyq16s> ? 32767 : 65535;
    // Rounded under the current mode as the library's scalar form rounds: the addition and subtraction of
    // 1.5 * 2^23 (to nearest, the same as nearbyint; below 2^22 in magnitude, where its ulp is 1).
    volatile float big = 12582912.0f;
    double v = std::fabs(f) < 4194304.0f ? static_cast<double>((f + big) - big) : std::nearbyint(static_cast<double>(f));
    v = v < lo ? lo : v > hi ? hi : v;
    return static_cast<T>(v);
  }
}

template <class T>
StatusCode filterL(const T* s, intptr_t ss, T* d, intptr_t ds, Size2D_L roi, int border, const T* v,
                   const GaussianSpec_L* spec, Wyq8u* buf, int ch) {
#define WYQ_PICK(t)                                                                        \
  return ch == 1 ? wyqiFilterGaussian_##t##_C1R_L(s, ss, d, ds, roi, border, v, spec, buf) \
                 : wyqiFilterGaussian_##t##_C3R_L(s, ss, d, ds, roi, border, v, spec, buf)
  if constexpr (std::is_same_v<T, Wyq8u>) WYQ_PICK(8u);
  if constexpr (std::is_same_v<T, Wyq16u>) WYQ_PICK(16u);
  if constexpr (std::is_same_v<T, Wyq16s>) WYQ_PICK(16s);
  if constexpr (std::is_same_v<T, Wyq32f>) WYQ_PICK(32f);
#undef WYQ_PICK
}

template <class T>
constexpr ElemType typeOf() {
  return std::is_same_v<T, Wyq8u> ? Elem8u : std::is_same_v<T, Wyq16u> ? Elem16u : std::is_same_v<T, Wyq16s> ? Elem16s : Elem32f;
}

template <class T>
T randomPixel(Rng& rng) {
  if constexpr (std::is_same_v<T, Wyq32f>)
    return static_cast<float>(static_cast<int>(rng.next() % 40001) - 20000) / 8.0f;
  else
    return static_cast<T>(rng.next());
}

// Region w x H (Ch channels) inside a guarded source holding exactly the rows and pixels the border word
// declares (r of them per flagged side); destination and work buffer with sentinels, the buffer of exactly
// the reported size at an odd offset.
// extremes: about two thirds of the pixels (and the border value) at the type's ends, so pairs reach the
// largest sums of both signs.
template <class T, int Ch>
::testing::AssertionResult check(int w, int H, int k, float sigma, int border, uint64_t seed, Guard side = Guard::After,
                                 bool extremes = false) {
  const int r = k / 2;
  SpecL s(k, seed % 3 * 16);
  if (StatusCode st = s.init(k, sigma, Elem8u, 1); st != StatusOk) return ::testing::AssertionFailure() << "init";
  const bool all = (border & 0xF0) == 0xF0;
  const int kind = border & 15;
  const bool inL = all || (border & 0x40), inR = all || (border & 0x80), inT = all || (border & 0x10),
             inB = all || (border & 0x20);
  const int x0 = inL ? r : 0, x1 = inR ? r : 0, y0 = inT ? r : 0, y1 = inB ? r : 0;
  const int gw = (x0 + w + x1) * Ch, gh = y0 + H + y1;
  const int step = gw * static_cast<int>(sizeof(T)) + static_cast<int>(sizeof(T)) * (seed % 5);
  GuardedImage<T> g(gw, gh, step, side);
  Rng rng(seed);
  auto pixel = [&] {
    const T v = randomPixel<T>(rng);
    if (!extremes) return v;
    const uint64_t u = rng.next() % 3;
    return u == 0 ? v : u == 1 ? std::numeric_limits<T>::lowest() : std::numeric_limits<T>::max();
  };
  for (int y = 0; y < gh; ++y)
    for (int x = 0; x < gw; ++x) g.row(y)[x] = pixel();
  T value[3] = {pixel(), pixel(), pixel()};
  const T* src = g.row(y0) + x0 * Ch;
  intptr_t bufSize = 0;
  if (wyqiFilterGaussianGetBufferSize_L({w, H}, k, typeOf<T>(), border, Ch, &bufSize) != StatusOk)
    return ::testing::AssertionFailure() << "buffer size";
  SentinelBuffer<Wyq8u> buf(static_cast<size_t>(bufSize), 1 + 2 * (seed % 31));
  SentinelImage<T> dst(w * Ch, H, sizeof(T) * (1 + seed % 7), (seed * 13) % 64);
  const StatusCode st = filterL<T>(src, step, dst.data(), dst.step(), {w, H}, border, kind == BorderConst || all ? value : nullptr,
                                   s.spec, buf.data(), Ch);
  if (st != StatusOk) return ::testing::AssertionFailure() << "status " << st;
  if (auto ok = dst.intact(); !ok) return ok;
  if (auto ok = buf.intact(); !ok) return ::testing::AssertionFailure() << "buffer: " << ok.message();

  const float* t = s.taps();
  // Ring rows p = -r .. H + r - 1.
  std::vector<std::vector<float>> ring(H + 2 * r, std::vector<float>(static_cast<size_t>(w) * Ch));
  std::vector<T> win(2 * r + 1);
  for (int p = -r; p < H + r; ++p) {
    auto& row = ring[p + r];
    const long q = all ? p : mapRef(p, H, kind, inT, inB);
    if (q == kConst) {
      for (int x = 0; x < w * Ch; ++x) row[x] = static_cast<float>(value[x % Ch]);
      continue;
    }
    const T* srow = g.row(static_cast<int>(q) + y0) + x0 * Ch;
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < Ch; ++c) {
        for (int i = 0; i <= 2 * r; ++i) {
          const long px = all ? x - r + i : mapRef(x - r + i, w, kind, inL, inR);
          win[i] = px == kConst ? value[c] : srow[px * Ch + c];
        }
        row[x * Ch + c] = weigh(win.data(), r, t);
      }
  }
  std::vector<float> col(2 * r + 1);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < w * Ch; ++x) {
      for (int i = 0; i <= 2 * r; ++i) col[i] = ring[y + i][x];
      const T want = convertRef<T>(weigh(col.data(), r, t));
      if (std::memcmp(&want, &dst.row(y)[x], sizeof(T)) != 0)
        return ::testing::AssertionFailure() << "w " << w << " H " << H << " k " << k << " Ch " << Ch << " border 0x"
                                             << std::hex << border << std::dec << " row " << y << " element " << x
                                             << " got " << +dst.row(y)[x] << " want " << +want;
    }
  return ::testing::AssertionSuccess();
}

const int kBorders[] = {0x01, 0x03, 0x06, 0x13, 0x23, 0x33, 0x16, 0x26, 0x41, 0x83, 0xC6, 0xC3, 0x53,
                        0xA3, 0x36, 0xF0, 0xF6, 0x71, 0xB3};

template <class T, int Ch>
void sweep(uint64_t seed) {
  for (int k : {3, 5, 7, 9, 11}) {
    const int r = k / 2;
    for (int H : {1, 2, r, k, k + 1, 2 * k + 3})
      for (int border : kBorders) {
        const int w = 1 + static_cast<int>((seed * 7 + H + border) % (3 * k + 4));
        EXPECT_TRUE((check<T, Ch>(w, H, k, 0.5f + 0.4f * k, border, seed++)));
      }
  }
}

TEST(FilterGaussianL, FiltersMatchTheModel8u) {
  sweep<Wyq8u, 1>(1);
  sweep<Wyq8u, 3>(2);
}
TEST(FilterGaussianL, FiltersMatchTheModel16u) {
  sweep<Wyq16u, 1>(3);
  sweep<Wyq16u, 3>(4);
}
TEST(FilterGaussianL, FiltersMatchTheModel16s) {
  sweep<Wyq16s, 1>(5);
  sweep<Wyq16s, 3>(6);
}
TEST(FilterGaussianL, FiltersMatchTheModel32f) {
  sweep<Wyq32f, 1>(7);
  sweep<Wyq32f, 3>(8);
}

TEST(FilterGaussianL, EveryWidth) {
  uint64_t seed = 500;
  for (int w = 1; w <= 2 * 64 + 3; ++w) {
    EXPECT_TRUE((check<Wyq8u, 1>(w, 1 + w % 4, 3 + 2 * (w % 3), 1.1f, kBorders[w % 19], seed++)));
    EXPECT_TRUE((check<Wyq16s, 3>(w, 2, 5, 1.3f, kBorders[(w + 5) % 19], seed++)));
    EXPECT_TRUE((check<Wyq32f, 1>(w, 3, 9, 2.0f, kBorders[(w + 11) % 19], seed++)));
  }
}

// 16s rows of radius 3 or more, whose in-memory runs form their pairs in 16-bit lanes a block of
// registers at a time: every width to three 32-byte blocks + 1 (the last block overlapping), the source
// against a no-access page on either side (runs reading the source itself, with all or some sides in
// memory, or the built edge rows), values mostly at the type's ends.
TEST(FilterGaussianL, PairBlocks16sAgainstGuardPages) {
  uint64_t seed = 900;
  const int borders[] = {0xF0, 0xC3, 0x41, 0x83, 0x01, 0x06};
  for (int k : {7, 9, 13})
    for (int w = 1; w <= 3 * 16 + 1; ++w)
      for (Guard side : {Guard::Before, Guard::After}) {
        const int border = borders[(w + k) % 6], H = 1 + (w + k) % 9;
        EXPECT_TRUE((check<Wyq16s, 1>(w, H, k, 0.3f * k, border, seed++, side, true)));
        EXPECT_TRUE((check<Wyq16s, 3>(w, 1 + w % 3, k, 0.3f * k, borders[(w + k + 3) % 6], seed++, side, true)));
      }
}

// A 1 x 1 region of a 3 x 3 source in memory under hand-set taps (t0, t1): the middle row's a, b, c give
// b t1 + (a + c) t0 when the other rows are 0 and t1 is 1, which exposes the conversion.
template <class T>
T oneOutput(float t0, float t1, T a, T b, T c) {
  SpecL s(3);
  s.set(3, {t0, t1});
  T src[9] = {0, 0, 0, a, b, c, 0, 0, 0}, dst[1] = {};
  std::vector<Wyq8u> buf(1024);
  EXPECT_EQ(filterL<T>(src + 4, 3 * sizeof(T), dst, sizeof(T), {1, 1}, BorderAllInMem, nullptr, s.spec, buf.data(), 1),
            StatusOk);
  return dst[0];
}

// Integer results under every rounding mode, and with subnormals flushed (FTZ and DAZ), against the model
// computed under the same mode: the unsigned results of ordinary taps round by the conversion, 16s results
// and taps down to zero (sigma 0.3 at 11 taps) by the addition and subtraction; widths across the vector
// blocks and their tails, every radius form, in-memory and built borders.
TEST(FilterGaussianL, IntegerResultsInEveryRoundingMode) {
  const int saved = fegetround();
  const unsigned csr = _mm_getcsr();
  uint64_t seed = 4001;
  for (int pass = 0; pass < 5; ++pass) {
    fesetround(kRoundingModes[pass % 4].mode);
    if (pass == 4) _mm_setcsr(csr | 0x8040);  // FTZ and DAZ, to nearest
    for (int k : {3, 5, 9, 11})
      for (float sigma : {0.5f + 0.4f * k, 0.3f})
        for (int w : {1, 7, 16, 37, 70, 133})
          for (int border : {0x01, 0x36, 0xF0}) {
            const int H = 1 + static_cast<int>(seed % 9);
            EXPECT_TRUE((check<Wyq8u, 1>(w, H, k, sigma, border, seed++))) << "pass " << pass;
            EXPECT_TRUE((check<Wyq8u, 3>(w, H, k, sigma, border, seed++, Guard::Before))) << "pass " << pass;
            EXPECT_TRUE((check<Wyq16u, 1>(w, H, k, sigma, border, seed++, Guard::After, true))) << "pass " << pass;
            EXPECT_TRUE((check<Wyq16s, 3>(w, H, k, sigma, border, seed++))) << "pass " << pass;
          }
  }
  _mm_setcsr(csr);
  fesetround(saved);
}

TEST(FilterGaussianL, ConversionsRoundToNearestEvenAndSaturate) {
  EXPECT_EQ(oneOutput<Wyq8u>(0.5f, 1.0f, 1, 2, 0), 2);      // 2.5
  EXPECT_EQ(oneOutput<Wyq8u>(0.5f, 1.0f, 1, 3, 0), 4);      // 3.5
  EXPECT_EQ(oneOutput<Wyq8u>(0.5f, 1.0f, 1, 254, 0), 254);  // 254.5
  EXPECT_EQ(oneOutput<Wyq8u>(0.5f, 1.0f, 1, 255, 0), 255);  // 255.5
  EXPECT_EQ(oneOutput<Wyq8u>(1.0f, 1.0f, 255, 255, 255), 255);
  EXPECT_EQ(oneOutput<Wyq16s>(0.2f, 1.0f, -2, 0, 0), 0);  // -0.4
  EXPECT_EQ(oneOutput<Wyq16s>(0.5f, 1.0f, 1, 32767, 0), 32767);
  EXPECT_EQ(oneOutput<Wyq16s>(1.0f, 1.0f, -32768, -32768, -32768), -32768);
  EXPECT_EQ(oneOutput<Wyq16u>(0.5f, 1.0f, 1, 65535, 0), 65535);
  EXPECT_EQ(oneOutput<Wyq16u>(0.5f, 1.0f, 65535, 65535, 65535), 65535);  // exact pair 131070
  // A 32f pair is rounded before it is weighted.
  const float t0 = 0.3f;
  const float want = (16777216.0f + 1.0f) * t0 + 0.0f * 1.0f;
  EXPECT_EQ(oneOutput<Wyq32f>(t0, 1.0f, 16777216.0f, 0.0f, 1.0f), want * 1.0f + 0.0f);
  EXPECT_NE(want, 16777216.0f * t0 + 1.0f * t0);
}

TEST(FilterGaussianL, SmallAndLargeSigma) {
  // Centre tap exactly 1: integer images pass unchanged.
  SpecL s(3);
  ASSERT_EQ(s.init(3, 0.1f), StatusOk);
  Rng rng(3);
  const int w = 19, H = 6;
  std::vector<Wyq16s> src(w * 3 * H), dst(w * 3 * H);
  for (auto& v : src) v = static_cast<Wyq16s>(rng.next());
  intptr_t bs = 0;
  ASSERT_EQ(wyqiFilterGaussianGetBufferSize_L({w, H}, 3, Elem16s, BorderMirr, 3, &bs), StatusOk);
  std::vector<Wyq8u> buf(bs);
  ASSERT_EQ(wyqiFilterGaussian_16s_C3R_L(src.data(), w * 6, dst.data(), w * 6, {w, H}, BorderMirr, nullptr, s.spec,
                                         buf.data()),
            StatusOk);
  EXPECT_EQ(src, dst);
  // A uniform 32f image stays uniform up to the taps' rounding, also with sigma 100.
  SpecL l(5);
  ASSERT_EQ(l.init(5, 100.0f), StatusOk);
  std::vector<float> f(64, 7.0f), g(64);
  ASSERT_EQ(wyqiFilterGaussianGetBufferSize_L({8, 8}, 5, Elem32f, BorderRepl, 1, &bs), StatusOk);
  buf.assign(bs, 0);
  ASSERT_EQ(wyqiFilterGaussian_32f_C1R_L(f.data(), 32, g.data(), 32, {8, 8}, BorderRepl, nullptr, l.spec, buf.data()),
            StatusOk);
  for (float v : g) EXPECT_NEAR(v, 7.0f, 1e-5f);
}

TEST(FilterGaussianL, FilterChecksInOrder) {
  SpecL s(3);
  ASSERT_EQ(s.init(3, 1.0f), StatusOk);
  SpecL bad(3);
  std::vector<Wyq16u> img(64, 1);
  std::vector<Wyq8u> buf(4096);
  const Wyq16u v[1] = {0};
  struct {
    const Wyq16u* src;
    intptr_t ss, ds;
    Size2D_L roi;
    int border;
    const Wyq16u* value;
    int specK;  // 0: the initialised spec
    StatusCode want;
  } cases[] = {
      {nullptr, 8, 8, {4, 4}, 1, v, 0, ErrNullPointer},
      {img.data(), 6, 8, {4, 0}, 1, v, 0, ErrStep},  // a short step before the size
      {img.data(), 8, 6, {4, 4}, 1, v, 0, ErrStep},
      {img.data(), 8, 8, {4, 0}, 1, v, 0, ErrSize},
      {img.data(), 8, 8, {0, 4}, 1, v, 0, ErrSize},
      {img.data(), 9, 8, {4, 4}, 1, v, 0, ErrStepAlign},
      {img.data(), 8, 8, {4, 4}, 256, v, 0, ErrBorder},
      {img.data(), 8, 8, {4, 4}, 0x06, nullptr, 0, ErrNullPointer},
      {img.data(), 8, 8, {4, 4}, 0xF6, nullptr, 0, StatusOk},
      {img.data(), 8, 8, {4, 4}, 0xFF, nullptr, 0, StatusOk},
      {img.data(), 8, 8, {4, 4}, 0x30, nullptr, 0, ErrBorder},
      {img.data(), 8, 8, {4, 4}, 0x02, v, 0, ErrBorder},
      {img.data(), 8, 8, {4, 4}, 0x31, nullptr, 0, StatusOk},
      {img.data(), 8, 8, {4, 4}, 0x01, nullptr, 1, ErrBadArgument},
      {img.data(), 8, 8, {4, 4}, 0x01, nullptr, 4, ErrBadArgument},
      {img.data(), 8, 8, {4, 4}, 0x01, nullptr, -1, ErrBadArgument},
  };
  for (auto& c : cases) {
    const GaussianSpec_L* spec = s.spec;
    if (c.specK != 0) {
      bad.set(c.specK == -1 ? 0 : c.specK, {0.25f, 0.5f});
      spec = bad.spec;
    }
    std::vector<Wyq16u> out(64, 0xABCD);
    // A source 2 rows into the image so that 0xF* words have rows above.
    const Wyq16u* src = c.src ? c.src + 2 * 4 + 1 : nullptr;
    EXPECT_EQ(wyqiFilterGaussian_16u_C1R_L(src, c.ss, out.data() + 16, c.ds, c.roi, c.border, c.value, spec, buf.data()),
              c.want)
        << c.border;
    if (c.want != StatusOk)
      for (auto o : out) ASSERT_EQ(o, 0xABCD);
  }
  // A spec initialised for 8u one channel serves 32f three channels.
  std::vector<float> f(4 * 3 * 4, 2.0f), g(4 * 3 * 4);
  EXPECT_EQ(wyqiFilterGaussian_32f_C3R_L(f.data(), 48, g.data(), 48, {4, 4}, BorderRepl, nullptr, s.spec, buf.data()),
            StatusOk);
}

TEST(FilterGaussianL, NonTemporalStoresChangeNoValue) {
  // 32f regions just below and above the measure 0x80000 (H W f with f = 8) against the model, 3 taps
  // (the float rows that stream; more taps keep plain stores); one build suffices for the size, the store
  // kind is a per-build speed choice tested through the same values.
  EXPECT_TRUE((check<Wyq32f, 1>(256, 255, 3, 1.2f, BorderMirr, 77)));
  EXPECT_TRUE((check<Wyq32f, 1>(256, 257, 3, 1.2f, BorderMirr, 78)));
  EXPECT_TRUE((check<Wyq32f, 1>(256, 257, 5, 1.2f, BorderMirr, 79)));
}

// A 32f call whose result holds a NaN is made again by the plain forms, and so is every call whose
// destination lies within the span the source is read from (here between the source's rows, touching no
// byte read): the two routes give the same bytes, NaN payloads included, at every width to three column
// blocks + 1, heights 1-9, every border word, sparse and dense NaNs of random payloads, infinities, and in
// every rounding mode.
TEST(FilterGaussianL, Float32RoutesGiveTheSameBytes) {
  if (librarySanitized()) GTEST_SKIP() << "NaN payloads";
  const int saved = fegetround();
  Rng rng(137);
  auto run = [&](int ch, int w, int H, int k, int border, int density) {
    const int r = k / 2, px = 4 * ch, row = w * px;
    // Source rows of `pitch` bytes: r pixels either side, the region, then room for a destination row.
    const int margin = (r + 1) * px, pitch = 2 * margin + 2 * row + 64;
    std::vector<uint8_t> mem(static_cast<size_t>(pitch) * (H + 2 * r + 2));
    for (size_t i = 0; i < mem.size(); i += 4) {
      float v = static_cast<float>(static_cast<int>(rng.below(2001)) - 1000) * 0.37f;
      const uint64_t u = rng.below(1000);
      if (u < static_cast<uint64_t>(density)) v = __builtin_bit_cast(float, 0x7F800001u | static_cast<uint32_t>(rng.next() >> 41) | static_cast<uint32_t>(u & 1u) << 31);
      else if (u < static_cast<uint64_t>(density) + 2) v = u & 1 ? INFINITY : -INFINITY;
      std::memcpy(&mem[i], &v, 4);
    }
    const float value[3] = {__builtin_bit_cast(float, 0xFFC01357u), 2.5f, -0.0f};
    SpecL s(k, 16);
    ASSERT_EQ(s.init(k, 0.4f * k), StatusOk);
    intptr_t bs = 0;
    ASSERT_EQ(wyqiFilterGaussianGetBufferSize_L({w, H}, k, Elem32f, border, ch, &bs), StatusOk);
    std::vector<Wyq8u> buf(static_cast<size_t>(bs));
    const float* src = reinterpret_cast<const float*>(&mem[static_cast<size_t>(pitch) * (r + 1) + margin]);
    float* between = reinterpret_cast<float*>(&mem[static_cast<size_t>(pitch) * (r + 1) + 2 * margin + row]);
    std::vector<float> apart(static_cast<size_t>(pitch) / 4 * H, 1.0f);
    const std::vector<uint8_t> before = mem;
    ASSERT_EQ(filterL<Wyq32f>(src, pitch, apart.data(), pitch, {w, H}, border, value, s.spec, buf.data(), ch), StatusOk);
    ASSERT_EQ(filterL<Wyq32f>(src, pitch, between, pitch, {w, H}, border, value, s.spec, buf.data(), ch), StatusOk);
    for (int y = 0; y < H; ++y) {
      const uint8_t* a = reinterpret_cast<const uint8_t*>(apart.data()) + static_cast<size_t>(y) * pitch;
      const uint8_t* b = reinterpret_cast<const uint8_t*>(between) + static_cast<size_t>(y) * pitch;
      for (int x = 0; x < row; x += 4)
        ASSERT_EQ(std::memcmp(a + x, b + x, 4), 0) << "C" << ch << " w " << w << " H " << H << " k " << k << " border 0x"
                                                   << std::hex << border << std::dec << " density " << density << " row "
                                                   << y << " element " << x / 4;
    }
    // Nothing but the destination rows changed.
    for (int y = 0; y < H; ++y)
      std::memcpy(&mem[static_cast<size_t>(pitch) * (r + 1 + y) + 2 * margin + row], &before[static_cast<size_t>(pitch) * (r + 1 + y) + 2 * margin + row], row);
    ASSERT_TRUE(mem == before);
  };
  int i = 0;
  for (int ch : {1, 3})
    for (int w = 1; w <= (ch == 1 ? 3 * 32 + 1 : 33); ++w)
      for (int H = 1; H <= 9; ++H, ++i) {
        fesetround(kRoundingModes[i % 4].mode);
        run(ch, w, H, 3 + 2 * (i % 5), kBorders[i % 19], i % 3 == 0 ? 0 : i % 3 == 1 ? 3 : 100);
        if (HasFatalFailure()) break;
      }
  fesetround(saved);
}

TEST(FilterGaussianL, BuildsAgree) {
  const int w = 41, H = 13;
  SpecL s(7, 16);
  ASSERT_EQ(s.init(7, 1.6f), StatusOk);
  Rng rng(21);
  std::vector<Wyq16s> src(static_cast<size_t>(w) * 3 * H);
  for (auto& v : src) v = static_cast<Wyq16s>(rng.next());
  intptr_t bs = 0;
  ASSERT_EQ(wyqiFilterGaussianGetBufferSize_L({w, H}, 7, Elem16s, BorderConst, 3, &bs), StatusOk);
  const Wyq16s value[3] = {-5, 100, 30000};
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiFilterGaussian_16s_C3R_L", src.size(),
                          [&](decltype(&wyqiFilterGaussian_16s_C3R_L) f, Wyq16s* out) {
                            std::vector<Wyq8u> buf(bs);
                            return f(src.data(), w * 6, out, w * 6, {w, H}, BorderConst, value, s.spec, buf.data());
                          }));
  SpecL t(11, 32);
  ASSERT_EQ(t.init(11, 2.5f), StatusOk);
  std::vector<Wyq32f> fs(static_cast<size_t>(w) * H);
  for (auto& v : fs) v = randomPixel<Wyq32f>(rng);
  ASSERT_EQ(wyqiFilterGaussianGetBufferSize_L({w, H}, 11, Elem32f, 0x23, 1, &bs), StatusOk);
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiFilterGaussian_32f_C1R_L", static_cast<size_t>(w) * (H - 10),
                          [&](decltype(&wyqiFilterGaussian_32f_C1R_L) f, Wyq32f* out) {
                            std::vector<Wyq8u> buf(bs);
                            return f(fs.data(), w * 4, out, w * 4, {w, H - 10}, 0x23, nullptr, t.spec, buf.data());
                          }));
}

}  // namespace
}  // namespace wyq::test
