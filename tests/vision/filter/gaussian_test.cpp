// The pipeline-form Gaussian filter: taps against an independent single-precision computation, sizes,
// check orders, and the border filters against a model of their two stages: the exported row and column
// pipelines (tested on their own) applied to the rows the vertical border rule names.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "support/sweeps.h"
#include "vision/pipeline/reference.h"
#include "wyq/wyqvision.h"

namespace wyq::test {
namespace {

// Spec words.
struct Words {
  int32_t k, off, type, border, shift;
};
Words wordsOf(const std::vector<uint8_t>& spec, size_t at) {
  Words w;
  std::memcpy(&w, spec.data() + at, sizeof w);
  return w;
}
size_t tapsAt(const uint8_t* spec) {
  const uintptr_t p = reinterpret_cast<uintptr_t>(spec) + 20;
  return static_cast<size_t>(((p + 15) & ~uintptr_t(15)) - reinterpret_cast<uintptr_t>(spec));
}

// A spec and buffer for (type, channels, region, k, sigma, border); the spec at `specOffset` past 16.
struct GaussRig {
  std::vector<uint8_t> specMem, buffer;
  GaussianSpec* spec = nullptr;
  int bufferSize = 0;
  StatusCode init(ElemType type, int ch, Size2D roi, int k, float sigma, int border, size_t specOffset = 0) {
    int specSize = 0;
    StatusCode st = wyqiFilterGaussianGetBufferSize(roi, k, type, ch, &specSize, &bufferSize);
    if (st != StatusOk) return st;
    specMem.assign(specSize + 64, 0xEE);
    uint8_t* base = specMem.data();
    base += (16 - reinterpret_cast<uintptr_t>(base) % 16) % 16 + specOffset;
    spec = reinterpret_cast<GaussianSpec*>(base);
    buffer.assign(bufferSize, 0);
    return wyqiFilterGaussianInit(roi, k, sigma, border, type, ch, spec, buffer.data());
  }
  const uint8_t* bytes() const { return reinterpret_cast<const uint8_t*>(spec); }
  template <class K>
  std::vector<K> taps() const {
    int32_t k;
    std::memcpy(&k, bytes(), 4);
    std::vector<K> t(k);
    std::memcpy(t.data(), bytes() + tapsAt(bytes()), k * sizeof(K));
    return t;
  }
  int32_t shift() const {
    int32_t s;
    std::memcpy(&s, bytes() + 16, 4);
    return s;
  }
};

// The weights from their definition, in single precision.
std::vector<float> weights(int k, float sigma) {
  std::vector<float> w(k);
  float s = 0;
  for (int i = 0; i < k; ++i) {
    const float d = static_cast<float>(i - k / 2);
    w[i] = static_cast<float>(std::exp(static_cast<double>(-(d * d) / ((sigma + sigma) * sigma))));
    s += w[i];
  }
  for (auto& v : w) v /= s;
  return w;
}

TEST(FilterGaussian, TapsFollowTheirDefinition) {
  struct Case {
    ElemType type;
    int k;
    float sigma;
    std::vector<int> want;  // empty: compare with the model only
  };
  const Case cases[] = {
      {Elem8u, 3, 1.0f, {1123, 1851, 1123}},        {Elem16u, 3, 1.0f, {8981, 14807, 8981}},
      {Elem16s, 3, 1.0f, {8981, 14807, 8981}},      {Elem8u, 5, 1.0f, {223, 1000, 1649, 1000, 223}},
      {Elem8u, 5, 1.5f, {492, 958, 1196, 958, 492}}, {Elem8u, 3, 0.1f, {0, 4096, 0}},
      {Elem16u, 3, 0.1f, {0, 32768, 0}},            {Elem8u, 15, 2.5f, {}},
      {Elem16s, 9, 0.7f, {}},                       {Elem16u, 31, 40.0f, {}},
  };
  for (const Case& c : cases) {
    GaussRig s;
    ASSERT_EQ(s.init(c.type, 1, {20, 20}, c.k, c.sigma, BorderRepl), StatusOk);
    const int shift = c.type == Elem8u ? 12 : 15;
    EXPECT_EQ(s.shift(), shift);
    const auto w = weights(c.k, c.sigma);
    std::vector<int> got;
    if (c.type == Elem16u)
      for (auto t : s.taps<uint16_t>()) got.push_back(t);
    else
      for (auto t : s.taps<int16_t>()) got.push_back(t);
    for (int i = 0; i < c.k; ++i) {
      const int want = static_cast<int>(static_cast<double>(w[i] * static_cast<float>(1 << shift)) + 0.5);
      EXPECT_EQ(got[i], want) << "type " << c.type << " k " << c.k << " i " << i;
      if (!c.want.empty()) EXPECT_EQ(got[i], c.want[i]) << "type " << c.type << " k " << c.k << " i " << i;
    }
    const Words wd = wordsOf(s.specMem, s.bytes() - s.specMem.data());
    EXPECT_EQ(wd.k, c.k);
    EXPECT_EQ(wd.off, 20);
    EXPECT_EQ(wd.type, c.type);
    EXPECT_EQ(wd.border, BorderRepl);
  }
  GaussRig f;
  ASSERT_EQ(f.init(Elem32f, 3, {5, 5}, 3, 1.0f, BorderMirr), StatusOk);
  const auto t = f.taps<float>();
  EXPECT_NEAR(t[0], 0.27406862f, 1e-7f);
  EXPECT_NEAR(t[1], 0.45186275f, 1e-7f);
  EXPECT_EQ(f.shift(), 0);
  const auto w = weights(3, 1.0f);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(t[i], w[i]);
}

TEST(FilterGaussian, SixteenBitSignedCentreOfOneIsHeldInQ14) {
  GaussRig s;
  ASSERT_EQ(s.init(Elem16s, 1, {8, 4}, 3, 0.1f, BorderRepl), StatusOk);
  EXPECT_EQ(s.shift(), 14);
  EXPECT_EQ(s.taps<int16_t>(), (std::vector<int16_t>{0, 16384, 0}));
  // Every pixel passes unchanged, the extremes included.
  std::vector<Wyq16s> src = {-32768, 32767, -32768, 0, 1, -1, 32767, 12345};
  std::vector<Wyq16s> dst(8, 7);
  ASSERT_EQ(wyqiFilterGaussianBorder_16s_C1R(src.data(), 16, dst.data(), 16, {8, 1}, 0, s.spec, s.buffer.data()),
            StatusOk);
  EXPECT_EQ(dst, src);
  // A spec of sigma 1 keeps Q15.
  GaussRig q;
  ASSERT_EQ(q.init(Elem16s, 1, {8, 4}, 3, 1.0f, BorderRepl), StatusOk);
  EXPECT_EQ(q.shift(), 15);
}

TEST(FilterGaussian, TapsStartAtTheSixteenByteBoundaryFromByteTwenty) {
  for (size_t off : {0, 4, 8, 12}) {
    GaussRig s;
    ASSERT_EQ(s.init(Elem8u, 1, {10, 10}, 5, 1.0f, BorderRepl, off), StatusOk);
    EXPECT_EQ(tapsAt(s.bytes()), off == 12 ? 20u : 32u - off) << off;
    EXPECT_EQ(s.taps<int16_t>(), (std::vector<int16_t>{223, 1000, 1649, 1000, 223}));
  }
}

TEST(FilterGaussian, Sizes) {
  int specSize = 0, bufSize = 0;
  ASSERT_EQ(wyqiFilterGaussianGetBufferSize({100, 50}, 5, Elem8u, 1, &specSize, &bufSize), StatusOk);
  EXPECT_EQ(specSize, 52);
  int R = 0, Q = 0;
  ASSERT_EQ(wyqiFilterRowBorderPipelineGetBufferSize_8u16s_C1R({100, 5}, 5, &R), StatusOk);
  ASSERT_EQ(wyqiFilterColumnPipelineGetBufferSize_16s8u_C1R({100, 5}, 5, &Q), StatusOk);
  const int ptr = static_cast<int>(sizeof(void*));
  // 464 + 464 + 2304 + (R + 32) + (Q + 32) + (5 + 50) * ptr + 32: 5136 with the 32-bit SSSE3 stages.
  EXPECT_EQ(bufSize, 464 + 464 + 2304 + R + 32 + Q + 32 + 55 * ptr + 32);
  if (R == 324 && Q == 1264 && ptr == 4) EXPECT_EQ(bufSize, 5136);
  ASSERT_EQ(wyqiFilterRowBorderPipelineGetBufferSize_8u16s_C1R({100, 3}, 5, &R), StatusOk);
  ASSERT_EQ(wyqiFilterColumnPipelineGetBufferSize_16s8u_C1R({100, 3}, 5, &Q), StatusOk);
  ASSERT_EQ(wyqiFilterGaussianGetBufferSize({100, 3}, 5, Elem8u, 1, &specSize, &bufSize), StatusOk);
  EXPECT_EQ(bufSize, 464 + 464 + 1856 + R + 32 + Q + 32 + 8 * ptr + 32);
  ASSERT_EQ(wyqiFilterGaussianGetBufferSize({100, 3}, 5, Elem32f, 1, &specSize, &bufSize), StatusOk);
  EXPECT_EQ(specSize, 4 * 8 + 32);
  // Sizes beyond 31 bits are refused, nothing written; so is a kernel size negative as int32.
  specSize = bufSize = -5;
  EXPECT_EQ(wyqiFilterGaussianGetBufferSize({1 << 20, 10}, 1025, Elem32f, 3, &specSize, &bufSize), ErrSizeOverflow);
  EXPECT_EQ(wyqiFilterGaussianGetBufferSize({10, 10}, (1 << 30) + 1, Elem8u, 1, &specSize, &bufSize), ErrSizeOverflow);
  EXPECT_EQ(wyqiFilterGaussianGetBufferSize({10, 10}, INT32_MIN + 1, Elem8u, 1, &specSize, &bufSize), ErrBadArgument);
  EXPECT_EQ(specSize, -5);
  EXPECT_EQ(bufSize, -5);
}

TEST(FilterGaussian, SetUpChecksInOrder) {
  int a = 0, b = 0;
  EXPECT_EQ(wyqiFilterGaussianGetBufferSize({0, 5}, 2, 2, 2, nullptr, &b), ErrNullPointer);
  EXPECT_EQ(wyqiFilterGaussianGetBufferSize({0, 5}, 2, 2, 2, &a, &b), ErrSize);
  EXPECT_EQ(wyqiFilterGaussianGetBufferSize({5, 5}, 2, 2, 2, &a, &b), ErrBadArgument);
  EXPECT_EQ(wyqiFilterGaussianGetBufferSize({5, 5}, 1, 2, 2, &a, &b), ErrBadArgument);
  EXPECT_EQ(wyqiFilterGaussianGetBufferSize({5, 5}, 3, 2, 2, &a, &b), ErrDataType);
  EXPECT_EQ(wyqiFilterGaussianGetBufferSize({5, 5}, 3, Elem16s, 2, &a, &b), ErrChannelCode);
  std::vector<uint8_t> spec(256, 0x5A), buf(4096);
  auto* sp = reinterpret_cast<GaussianSpec*>(spec.data());
  struct Case {
    Size2D roi;
    int k;
    float sigma;
    int border;
    ElemType type;
    int ch;
    StatusCode want;
  };
  const Case cases[] = {
      {{0, 5}, 4, NAN, 0x02, 2, 2, ErrSize},           {{5, 5}, 4, NAN, 0x02, 2, 2, ErrBadArgument},
      {{5, 5}, 3, NAN, 0x02, 2, 2, ErrDataType},       {{5, 5}, 3, NAN, 0x02, Elem8u, 2, ErrChannelCode},
      {{5, 5}, 3, NAN, 0x02, Elem8u, 3, ErrBadArgument}, {{5, 5}, 3, 0.0f, 0x02, Elem8u, 3, ErrBadArgument},
      {{5, 5}, 3, -1.0f, 0x02, Elem8u, 3, ErrBadArgument}, {{5, 5}, 3, 1.0f, 0x02, Elem8u, 3, ErrBorder},
      {{5, 5}, 3, 1.0f, 0x04, Elem8u, 3, ErrBorder},   {{5, 5}, 3, 1.0f, 0x30, Elem8u, 3, ErrBorder},
      {{5, 5}, 3, 1.0f, 0x10, Elem8u, 3, ErrBorder},   {{5, 5}, 3, 1.0f, 0x101, Elem8u, 3, ErrBorder},
      {{5, 5}, 3, 1.0f, 0x13, Elem8u, 3, StatusOk},    {{5, 5}, 3, 1.0f, 0xF0, Elem8u, 3, StatusOk},
      {{5, 5}, 3, 1.0f, 0xC6, Elem8u, 1, StatusOk},
  };
  for (const Case& c : cases) {
    std::fill(spec.begin(), spec.end(), 0x5A);
    EXPECT_EQ(wyqiFilterGaussianInit(c.roi, c.k, c.sigma, c.border, c.type, c.ch, sp, buf.data()), c.want)
        << "k " << c.k << " border " << c.border;
    if (c.want != StatusOk) EXPECT_EQ(spec, std::vector<uint8_t>(256, 0x5A));
  }
  EXPECT_EQ(wyqiFilterGaussianInit({5, 5}, 3, 1.0f, 1, Elem8u, 1, nullptr, buf.data()), ErrNullPointer);
  EXPECT_EQ(wyqiFilterGaussianInit({5, 5}, 3, 1.0f, 1, Elem8u, 1, sp, nullptr), ErrNullPointer);
}

TEST(FilterGaussian, BorderChecksInOrder) {
  GaussRig s;
  ASSERT_EQ(s.init(Elem16s, 3, {8, 8}, 3, 1.0f, BorderConst), StatusOk);
  std::vector<Wyq16s> src(8 * 8 * 3, 5), dst(8 * 8 * 3, 77);
  const auto pristine = dst;
  const Wyq16s v3[3] = {1, 2, 3};
  auto call = [&](const Wyq16s* p, int ss, Wyq16s* d, int ds, Size2D roi, const Wyq16s* v, const GaussianSpec* sp,
                  Wyq8u* b) { return wyqiFilterGaussianBorder_16s_C3R(p, ss, d, ds, roi, v, sp, b); };
  Wyq8u* buf = s.buffer.data();
  EXPECT_EQ(call(nullptr, 1, dst.data(), 1, {0, 0}, nullptr, s.spec, buf), ErrNullPointer);
  EXPECT_EQ(call(src.data(), 1, dst.data(), 48, {8, 0}, v3, s.spec, nullptr), ErrNullPointer);
  EXPECT_EQ(call(src.data(), 47, dst.data(), 48, {8, 0}, v3, s.spec, buf), ErrStep);
  EXPECT_EQ(call(src.data(), 16, dst.data(), 48, {8, 8}, v3, s.spec, buf), ErrStep);  // one-channel row length
  EXPECT_EQ(call(src.data(), 48, dst.data(), 47, {8, 0}, v3, s.spec, buf), ErrStep);
  EXPECT_EQ(call(src.data(), 48, dst.data(), 48, {8, 0}, v3, s.spec, buf), ErrSize);
  EXPECT_EQ(call(src.data(), 49, dst.data(), 48, {8, 8}, v3, s.spec, buf), ErrStepAlign);
  EXPECT_EQ(call(src.data(), 48, dst.data(), 49, {8, 8}, v3, s.spec, buf), ErrStepAlign);
  EXPECT_EQ(call(src.data(), 48, dst.data(), 48, {8, 8}, nullptr, s.spec, buf), ErrNullPointer);
  std::vector<uint8_t> zero(128, 0);
  EXPECT_EQ(call(src.data(), 48, dst.data(), 48, {8, 8}, v3, reinterpret_cast<GaussianSpec*>(zero.data()), buf),
            ErrBorder);
  // A valid border word with a kernel size of 0, 1 or even.
  for (int k : {0, 1, 4, -3}) {
    std::vector<uint8_t> bad(s.specMem);
    uint8_t* at = bad.data() + (s.bytes() - s.specMem.data());
    std::memcpy(at, &k, 4);
    EXPECT_EQ(call(src.data(), 48, dst.data(), 48, {8, 8}, v3, reinterpret_cast<GaussianSpec*>(at), buf),
              ErrBadArgument)
        << k;
  }
  // The null triple matters only for BorderConst.
  GaussRig r;
  ASSERT_EQ(r.init(Elem16s, 3, {8, 8}, 3, 1.0f, BorderRepl), StatusOk);
  EXPECT_EQ(dst, pristine);
  EXPECT_EQ(call(src.data(), 48, dst.data(), 48, {8, 8}, nullptr, r.spec, r.buffer.data()), StatusOk);
  EXPECT_EQ(dst, std::vector<Wyq16s>(8 * 8 * 3, 5));
  // 8u steps need no alignment; 32f steps must be multiples of 4.
  GaussRig e;
  ASSERT_EQ(e.init(Elem8u, 1, {3, 3}, 3, 1.0f, BorderRepl), StatusOk);
  std::vector<Wyq8u> s8(5 * 3, 9), d8(5 * 3, 0);
  EXPECT_EQ(wyqiFilterGaussianBorder_8u_C1R(s8.data(), 5, d8.data(), 5, {3, 3}, 0, e.spec, e.buffer.data()), StatusOk);
  GaussRig f;
  ASSERT_EQ(f.init(Elem32f, 1, {3, 3}, 3, 1.0f, BorderRepl), StatusOk);
  std::vector<Wyq32f> s32(16, 1), d32(16, 0);
  EXPECT_EQ(wyqiFilterGaussianBorder_32f_C1R(s32.data(), 14, d32.data(), 16, {3, 3}, 0, f.spec, f.buffer.data()),
            ErrStepAlign);
}

TEST(FilterGaussian, SpecOfAnotherTypeIsRefused) {
  GaussRig s;
  ASSERT_EQ(s.init(Elem8u, 1, {8, 8}, 5, 1.0f, BorderRepl), StatusOk);
  std::vector<Wyq32f> src(64, 1), dst(64, 3);
  std::vector<Wyq8u> buf(1 << 16);
  EXPECT_EQ(wyqiFilterGaussianBorder_32f_C1R(src.data(), 32, dst.data(), 32, {8, 8}, 0, s.spec, buf.data()),
            ErrSpecMismatch);
  EXPECT_EQ(dst, std::vector<Wyq32f>(64, 3));
}

// ---- the border filters against the model --------------------------------------------------------------

template <class T>
struct Kind;
template <>
struct Kind<Wyq8u> {
  using I = Wyq16s;
  using K = Wyq16s;
  static constexpr ElemType type = Elem8u;
};
template <>
struct Kind<Wyq16u> {
  using I = Wyq16u;
  using K = Wyq16u;
  static constexpr ElemType type = Elem16u;
};
template <>
struct Kind<Wyq16s> {
  using I = Wyq16s;
  using K = Wyq16s;
  static constexpr ElemType type = Elem16s;
};
template <>
struct Kind<Wyq32f> {
  using I = Wyq32f;
  using K = Wyq32f;
  static constexpr ElemType type = Elem32f;
};

// The row of the region that intermediate row r stands for, or INT32_MIN for the constant row, following
// the filter's own description: rows declared in memory read themselves, a one-row region replicates
// unless constant or a side is in memory, the mirror against a side in memory reflects once, the free
// mirror walks back and forth.
long sourceOf(long r, long H, int border) {
  if (r >= 0 && r < H) return r;
  const bool top = border & 0x10, bottom = border & 0x20;
  if (r < 0 ? top : bottom) return r;
  int kind = border & 15;
  if (H == 1 && kind != 6 && !top && !bottom) kind = 1;
  if (kind == 6) return INT32_MIN;
  if (kind == 1) return r < 0 ? 0 : H - 1;
  if (r < 0 && bottom) return -r;
  if (r >= H && top) return 2 * (H - 1) - r;
  // The walk: index 1 (H - 2), direction +1 (-1); turn at 0 and H - 1.
  long idx = r < 0 ? 1 : H - 2, dir = r < 0 ? 1 : -1, taken = 0;
  const long steps = r < 0 ? -r : r - H + 1;
  for (long i = 0; i < steps; ++i) {
    taken = idx;
    if (idx >= H - 1) idx = H - 1, dir = -1;
    if (idx <= 0) idx = 0, dir = 1;
    idx += dir;
  }
  return taken;
}

// Row and column pipelines, exported.
template <class T, int Ch>
struct Stages;
#define STAGES(T, I, t, ti, V1)                                                                               \
  template <int Ch>                                                                                           \
  struct Stages<T, Ch> {                                                                                      \
    static StatusCode row(const T* s, int step, I* const* p, Size2D roi, const I* k, int n, int border,        \
                          const T* v, int divisor, Wyq8u* buf) {                                              \
      if (Ch == 1)                                                                                            \
        return wyqiFilterRowBorderPipeline_##t##_C1R(s, step, p, roi, k, n, n / 2, border, V1, divisor, buf);   \
      return wyqiFilterRowBorderPipeline_##t##_C3R(s, step, p, roi, k, n, n / 2, border, v, divisor, buf);      \
    }                                                                                                         \
    static StatusCode col(const I* const* p, T* d, int step, Size2D roi, const I* k, int n, int divisor,        \
                          Wyq8u* buf) {                                                                        \
      if (Ch == 1) return wyqiFilterColumnPipeline_##ti##_C1R(p, d, step, roi, k, n, divisor, buf);             \
      return wyqiFilterColumnPipeline_##ti##_C3R(p, d, step, roi, k, n, divisor, buf);                          \
    }                                                                                                         \
  };
STAGES(Wyq8u, Wyq16s, 8u16s, 16s8u, (v ? v[0] : Wyq8u(0)))
STAGES(Wyq16u, Wyq16u, 16u, 16u, (v ? v[0] : Wyq16u(0)))
STAGES(Wyq16s, Wyq16s, 16s, 16s, (v ? v[0] : Wyq16s(0)))
#undef STAGES
template <int Ch>
struct Stages<Wyq32f, Ch> {
  static StatusCode row(const Wyq32f* s, int step, Wyq32f* const* p, Size2D roi, const Wyq32f* k, int n, int border,
                        const Wyq32f* v, int, Wyq8u* buf) {
    if (Ch == 1)
      return wyqiFilterRowBorderPipeline_32f_C1R(s, step, p, roi, k, n, n / 2, border, v ? v[0] : 0.0f, buf);
    return wyqiFilterRowBorderPipeline_32f_C3R(s, step, p, roi, k, n, n / 2, border, v, buf);
  }
  static StatusCode col(const Wyq32f* const* p, Wyq32f* d, int step, Size2D roi, const Wyq32f* k, int n, int,
                        Wyq8u* buf) {
    if (Ch == 1) return wyqiFilterColumnPipeline_32f_C1R(p, d, step, roi, k, n, buf);
    return wyqiFilterColumnPipeline_32f_C3R(p, d, step, roi, k, n, buf);
  }
};

template <class T, int Ch>
StatusCode gauss(const T* s, int ss, T* d, int ds, Size2D roi, const T* v, const GaussianSpec* sp, Wyq8u* b) {
  if constexpr (std::is_same_v<T, Wyq8u>) {
    if (Ch == 1) return wyqiFilterGaussianBorder_8u_C1R(s, ss, d, ds, roi, v ? v[0] : 0, sp, b);
    return wyqiFilterGaussianBorder_8u_C3R(s, ss, d, ds, roi, v, sp, b);
  } else if constexpr (std::is_same_v<T, Wyq16u>) {
    if (Ch == 1) return wyqiFilterGaussianBorder_16u_C1R(s, ss, d, ds, roi, v ? v[0] : 0, sp, b);
    return wyqiFilterGaussianBorder_16u_C3R(s, ss, d, ds, roi, v, sp, b);
  } else if constexpr (std::is_same_v<T, Wyq16s>) {
    if (Ch == 1) return wyqiFilterGaussianBorder_16s_C1R(s, ss, d, ds, roi, v ? v[0] : 0, sp, b);
    return wyqiFilterGaussianBorder_16s_C3R(s, ss, d, ds, roi, v, sp, b);
  } else {
    if (Ch == 1) return wyqiFilterGaussianBorder_32f_C1R(s, ss, d, ds, roi, v ? v[0] : 0, sp, b);
    return wyqiFilterGaussianBorder_32f_C3R(s, ss, d, ds, roi, v, sp, b);
  }
}

template <class T>
T randomPixel(Rng& rng) {
  if constexpr (std::is_same_v<T, Wyq32f>)
    return static_cast<float>(rng.next() % 20001) / 16.0f - 600.0f;
  else
    return static_cast<T>(rng.next());
}

// Region w x H of a source with a readable margin of a rows and k pixels on each side, the filter's run on
// a copy of exactly the region and the rows and columns the border word declares readable, flush against
// a guard page after its last element or before its first (by the seed), the destination a SentinelImage.
// `ownTaps`, when given, replaces the spec's taps (the filters take them as they find them). `nanSources`
// (32f): a third of the source rows, margins included, hold a few NaNs of random payloads and signs close
// together, a sixth an infinity, and every third seed's constant a NaN.
template <class T, int Ch>
::testing::AssertionResult check(int w, int H, int k, float sigma, int border, uint64_t seed,
                                 const std::vector<int16_t>* ownTaps = nullptr, bool nanSources = false) {
  using I = typename Kind<T>::I;
  using K = typename Kind<T>::K;
  GaussRig s;
  if (StatusCode st = s.init(Kind<T>::type, Ch, {w, H}, k, sigma, border, seed % 4 * 4); st != StatusOk)
    return ::testing::AssertionFailure() << "init " << st;
  if (ownTaps)
    std::memcpy(reinterpret_cast<uint8_t*>(s.spec) + tapsAt(s.bytes()), ownTaps->data(), 2 * ownTaps->size());
  const int a = k / 2;
  const bool inL = border & 0x40, inR = border & 0x80, inT = border & 0x10, inB = border & 0x20;
  const int mx = k, my = a;
  const int srcW = (w + 2 * mx) * Ch, srcStep = srcW * static_cast<int>(sizeof(T)) + 8 * static_cast<int>(sizeof(T));
  const int rowsAll = H + 2 * my;
  std::vector<T> img(static_cast<size_t>(srcStep / sizeof(T)) * rowsAll);
  Rng rng(seed);
  for (auto& e : img) e = randomPixel<T>(rng);
  const T* origin = img.data() + static_cast<size_t>(my) * (srcStep / sizeof(T)) + mx * Ch;
  T values[3] = {randomPixel<T>(rng), randomPixel<T>(rng), randomPixel<T>(rng)};
  if constexpr (std::is_same_v<T, Wyq32f>)
    if (nanSources) {
      const size_t rowLen = srcStep / sizeof(T);
      for (int r = 0; r < rowsAll; ++r) {
        const uint64_t kind = rng.below(6);
        const uint32_t sign = static_cast<uint32_t>(rng.next() & 1) << 31;
        const uint32_t bits = kind < 2 ? sign | 0x7F800001u | static_cast<uint32_t>(rng.next() & 0x7FFFFF)
                                       : sign | 0x7F800000u;
        if (kind == 2) std::memcpy(&img[r * rowLen + rng.below(srcW)], &bits, 4);
        // Two to five NaNs a few elements apart, so that windows meet two of them.
        const size_t at = rng.below(srcW);
        for (uint64_t i = 0, n = kind < 2 ? 2 + rng.below(4) : 0; i < n; ++i) {
          const uint32_t b = bits ^ static_cast<uint32_t>(rng.next() & 0x803FFFFF);
          std::memcpy(&img[r * rowLen + (at + rng.below(4 * Ch)) % srcW], &b, 4);
        }
      }
      if (seed % 3 == 0) values[1] = std::nanf("");
    }

  // The filter's run: a guarded copy holding exactly the declared rows and columns.
  const int x0 = inL ? a : 0, x1 = inR ? k - 1 - a : 0, y0 = inT ? a : 0, y1 = inB ? a : 0;
  const int gw = (x0 + w + x1) * Ch;
  GuardedImage<T> g(gw, y0 + H + y1, srcStep, seed % 2 ? Guard::After : Guard::Before);
  for (int y = 0; y < y0 + H + y1; ++y)
    std::memcpy(g.row(y), origin + static_cast<ptrdiff_t>(y - y0) * (srcStep / sizeof(T)) - x0 * Ch, gw * sizeof(T));
  const T* runSrc = g.row(y0) + x0 * Ch;
  guardNote("Gaussian w %d H %d k %d Ch %d border 0x%x seed %llu", w, H, k, Ch, border,
            static_cast<unsigned long long>(seed));
  SentinelImage<T> dst(w * Ch, H, sizeof(T) * (4 + seed % 9), (seed * 13) % 64);
  SentinelBuffer<Wyq8u> buf(s.bufferSize, 1 + 2 * (seed % 7));
  const StatusCode st = gauss<T, Ch>(runSrc, srcStep, dst.data(), dst.step(), {w, H}, values, s.spec, buf.data());
  if (st != StatusOk) return ::testing::AssertionFailure() << "status " << st;
  if (auto ok = dst.intact(); !ok) return ok;
  if (auto ok = buf.intact(); !ok) return ::testing::AssertionFailure() << "buffer: " << ok.message();

  // The model.
  const auto taps = s.taps<K>();
  const int divisor = 1 << s.shift();
  const int L = (w + k) * Ch;
  std::vector<std::vector<I>> inter(H + 2 * a, std::vector<I>(L));
  static std::vector<Wyq8u> work(1 << 16);
  for (int r = -a; r < H + a; ++r) {
    auto& row = inter[r + a];
    const long src = sourceOf(r, H, border);
    if (src == INT32_MIN) {
      for (int x = 0; x < L; ++x) row[x] = static_cast<I>(values[x % Ch]);
      continue;
    }
    I* p[1] = {row.data()};
    const T* srow = origin + static_cast<ptrdiff_t>(src) * (srcStep / sizeof(T));
    if (StatusCode e = Stages<T, Ch>::row(srow, srcStep, p, {w, 1}, reinterpret_cast<const I*>(taps.data()), k,
                                          border, values, divisor, work.data());
        e != StatusOk)
      return ::testing::AssertionFailure() << "model row " << e;
  }
  std::vector<const I*> ptrs;
  for (auto& r : inter) ptrs.push_back(r.data());
  std::vector<T> want(static_cast<size_t>(w) * Ch * H);
  // Output rows in blocks of k from the top, the last block the rest (the first row of a column call may
  // be summed otherwise than the others).
  for (int y0 = 0; y0 < H; y0 += k) {
    const int c = H - y0 < k ? H - y0 : k;
    if (StatusCode e = Stages<T, Ch>::col(ptrs.data() + y0, want.data() + static_cast<size_t>(y0) * w * Ch,
                                          w * Ch * static_cast<int>(sizeof(T)), {w, c},
                                          reinterpret_cast<const I*>(taps.data()), k, divisor, work.data());
        e != StatusOk)
      return ::testing::AssertionFailure() << "model column " << e;
  }
  for (int y = 0; y < H; ++y)
    if (std::memcmp(dst.row(y), want.data() + static_cast<size_t>(y) * w * Ch, w * Ch * sizeof(T)) != 0)
      for (int x = 0; x < w * Ch; ++x)
        if (std::memcmp(&dst.row(y)[x], &want[static_cast<size_t>(y) * w * Ch + x], sizeof(T)) != 0)
          return ::testing::AssertionFailure() << "w " << w << " H " << H << " k " << k << " Ch " << Ch << " border " << border << " seed " << seed << " row " << y << " element " << x << " got "
                                               << +dst.row(y)[x] << " want " << +want[y * w * Ch + x];
  return ::testing::AssertionSuccess();
}

const int kBorders[] = {0x01, 0x03, 0x06, 0x13, 0x23, 0x33, 0x11, 0x21, 0x16, 0x26, 0x43, 0x81, 0xC6, 0xF0, 0xF3};

template <class T, int Ch>
void heightSweep(uint64_t seed) {
  for (int k : {3, 5, 7, 9, 11, 15}) {
    const int a = k / 2;
    for (int H : {1, 2, 3, k - 1, k, k + 1, 2 * k, 2 * k + 1, 3 * k, k + a - 1, 2 * k + 2})
      for (int border : kBorders) {
        if (H < 1) continue;
        const int w = 1 + static_cast<int>((seed + H * 7 + border) % 40);
        EXPECT_TRUE((check<T, Ch>(w, H, k, 0.4f + 0.3f * k, border, seed++)));
      }
  }
}

TEST(FilterGaussian, BorderFilterMatchesItsStages8u) {
  heightSweep<Wyq8u, 1>(1);
  heightSweep<Wyq8u, 3>(2);
}
TEST(FilterGaussian, BorderFilterMatchesItsStages16u) {
  heightSweep<Wyq16u, 1>(3);
  heightSweep<Wyq16u, 3>(4);
}
TEST(FilterGaussian, BorderFilterMatchesItsStages16s) {
  heightSweep<Wyq16s, 1>(5);
  heightSweep<Wyq16s, 3>(6);
}
TEST(FilterGaussian, BorderFilterMatchesItsStages32f) {
  heightSweep<Wyq32f, 1>(7);
  heightSweep<Wyq32f, 3>(8);
}

// 32f sources with NaNs in some rows and infinities in others, the sizes whose edge outputs may take
// vector steps: every NaN keeps the payload the row and column stages give it (which of two NaNs an
// addition keeps is the stages' own), the other outputs their values.
TEST(FilterGaussian, SinglePrecisionNaNsKeepTheStagesPayloads) {
  uint64_t seed = 31;
  for (int k : {7, 9, 11, 15})
    for (int H : {1, 2, k, 2 * k + 3})
      for (int border : kBorders) {
        const int w = 1 + static_cast<int>((seed * 5) % 48);
        EXPECT_TRUE((check<Wyq32f, 3>(w, H, k, 0.4f + 0.3f * k, border, seed, nullptr, true)));
        EXPECT_TRUE((check<Wyq32f, 1>(w, H, k, 0.4f + 0.3f * k, border, seed, nullptr, true)));
        ++seed;
      }
}

// The 8u and 16s border filters in each rounding mode where both stages' sums are exact (the divisor is
// 2^shift; 16s sources within exactBound of the taps, less two for the intermediate rows' rounding): each
// intermediate value is the row sum over the replicated row divided by the divisor, rounded in the caller's
// mode and saturated, each result the column sum of those over the replicated rows likewise, at every
// pixel: the edges, the vector bodies and their tails, the exact 8u column stage included.
template <class T, int Ch>
void exactRoundingSweep(uint64_t seed) {
  for (const RoundingMode& rm : kRoundingModes)
    for (int k : {3, 5, 7, 11})
      for (int w = 1; w <= 41; w += w < 20 ? 1 : 7) {
        const int H = 1 + static_cast<int>(seed % 6), a = k / 2, e = w * Ch;
        GaussRig s;
        ASSERT_EQ(s.init(Kind<T>::type, Ch, {w, H}, k, 0.35f * k, BorderRepl), StatusOk);
        const auto taps = s.taps<int16_t>();
        const int divisor = 1 << s.shift();
        const long bound = std::is_same_v<T, Wyq8u> ? 255 : pipe::exactBound(taps.data(), k) - 2;
        Rng rng(seed++);
        std::vector<T> src(static_cast<size_t>(e) * H), dst(src.size());
        for (auto& v : src)
          v = std::is_same_v<T, Wyq8u> ? static_cast<T>(rng.next())
                                       : static_cast<T>(static_cast<long>(rng.below(2 * bound + 1)) - bound);
        std::fesetround(rm.mode);
        const StatusCode st = gauss<T, Ch>(src.data(), e * static_cast<int>(sizeof(T)), dst.data(),
                                           e * static_cast<int>(sizeof(T)), {w, H}, nullptr, s.spec, s.buffer.data());
        std::fesetround(FE_TONEAREST);
        ASSERT_EQ(st, StatusOk);
        auto clampTo = [](int v, int n) { return v < 0 ? 0 : v >= n ? n - 1 : v; };
        std::vector<int> inter(static_cast<size_t>(e) * H);
        for (int y = 0; y < H; ++y)
          for (int x = 0; x < w; ++x)
            for (int c = 0; c < Ch; ++c) {
              long long S = 0;
              for (int j = 0; j < k; ++j) S += taps[j] * static_cast<long long>(src[y * e + clampTo(x - a + j, w) * Ch + c]);
              inter[y * e + x * Ch + c] = pipe::exactRounded(S, divisor, rm.mode, -32768, 32767);
            }
        const long lo = std::is_same_v<T, Wyq8u> ? 0 : -32768, hi = std::is_same_v<T, Wyq8u> ? 255 : 32767;
        for (int y = 0; y < H; ++y)
          for (int i = 0; i < e; ++i) {
            long long S = 0;
            for (int j = 0; j < k; ++j) S += taps[j] * static_cast<long long>(inter[clampTo(y - a + j, H) * e + i]);
            const int want = pipe::exactRounded(S, divisor, rm.mode, lo, hi);
            ASSERT_EQ(+dst[y * e + i], want) << rm.name << ", k " << k << " w " << w << " H " << H << " Ch " << Ch
                                             << " at row " << y << " element " << i;
          }
      }
}

TEST(FilterGaussian, ExactSumsRoundInTheCallersModeAtEveryPixel) {
  exactRoundingSweep<Wyq8u, 1>(21);
  exactRoundingSweep<Wyq8u, 3>(22);
  exactRoundingSweep<Wyq16s, 1>(23);
  exactRoundingSweep<Wyq16s, 3>(24);
}

// 8u filters whose taps are all nonnegative (the column stage then knows its sources are too) against the
// exact model in each rounding mode: the window sums over the extended rows and columns (replicated,
// mirrored without repeating the edge, or the constant), each divided by 2^12, rounded in the caller's
// mode and saturated, for the column stage as for the row stage. Odd and even numbers of terms after the
// mirrored pairs are folded (5, 9 and 13 taps; 3, 7 and 11; a 5-tap kernel that is not symmetric), the
// sums at the largest the taps allow (255 everywhere) and small; rows of 1 .. 3 * 16 + 1 pixels and a long
// one, one to nine rows, the source and the destination flush against no-access pages.
TEST(FilterGaussian, EightBitNonNegativeTapsInEveryRoundingMode) {
  const std::vector<std::vector<int16_t>> cases = {
      {223, 1000, 1649, 1000, 223}, {1024, 2048, 1024}, {0, 4096, 0}, {100, 300, 600, 900, 1000, 900, 600, 300, 100},
      {20, 80, 200, 400, 600, 700, 1100, 700, 600, 400, 200, 80, 20}, {300, 700, 2100, 700, 300, 0, 0},
      {10, 50, 200, 450, 700, 1276, 700, 450, 200, 50, 10}, {900, 1000, 1196, 400, 600}, {4095, 1, 0, 0, 1}};
  auto map = [](int q, int n, int kind) {  // the pixel or row that position q of a line of n stands for
    if (q >= 0 && q < n) return q;
    if (kind == 6) return -1;
    if (kind == 1 || n == 1) return q < 0 ? 0 : n - 1;
    const int per = 2 * (n - 1);
    int m = q % per;
    if (m < 0) m += per;
    return m < n ? m : per - m;
  };
  uint64_t seed = 900;
  for (const auto& t : cases) {
    const int k = static_cast<int>(t.size()), a = k / 2;
    for (int w = 1; w <= 3 * 16 + 1 + 2; w += w < 3 * 16 + 1 ? 1 : 150)
      for (int kind : {1, 3, 6}) {
        const int Ch = seed % 2 ? 3 : 1, H = 1 + static_cast<int>(seed % 9), e = w * Ch;
        const RoundingMode& rm = kRoundingModes[seed % 4];
        GaussRig g;
        ASSERT_EQ(g.init(Elem8u, Ch, {w, H}, k, 1.0f, kind), StatusOk);
        std::memcpy(reinterpret_cast<uint8_t*>(g.spec) + tapsAt(g.bytes()), t.data(), 2 * t.size());
        const Guard side = seed % 3 ? Guard::After : Guard::Before;
        GuardedImage<Wyq8u> src(e, H, e, side), dst(e, H, e, side);
        Rng rng(seed);
        const bool full = seed % 5 == 0;
        for (int y = 0; y < H; ++y)
          for (int i = 0; i < e; ++i) src.row(y)[i] = full ? 255 : static_cast<Wyq8u>(rng.next());
        const Wyq8u values[3] = {static_cast<Wyq8u>(rng.next()), 255, 0};
        std::fesetround(rm.mode);
        const StatusCode st = Ch == 1 ? wyqiFilterGaussianBorder_8u_C1R(src.data(), e, dst.data(), e, {w, H}, values[0],
                                                                        g.spec, g.buffer.data())
                                      : wyqiFilterGaussianBorder_8u_C3R(src.data(), e, dst.data(), e, {w, H}, values,
                                                                        g.spec, g.buffer.data());
        std::fesetround(FE_TONEAREST);
        ASSERT_EQ(st, StatusOk);
        // Intermediate rows y = -a .. H - 1 + a (index y + a), each from the source row it stands for.
        std::vector<int> inter(static_cast<size_t>(e) * (H + 2 * a));
        for (int r = -a; r < H + a; ++r)
          for (int x = 0; x < w; ++x)
            for (int c = 0; c < Ch; ++c) {
              const int sr = map(r, H, kind);
              long long S = 0;
              for (int j = 0; j < k; ++j) {
                const int px = map(x - a + j, w, kind);
                S += t[j] * static_cast<long long>(sr < 0 || px < 0 ? values[c] : src.row(sr)[px * Ch + c]);
              }
              inter[(r + a) * e + x * Ch + c] = sr < 0 ? values[c] : pipe::exactRounded(S, 4096, rm.mode, -32768, 32767);
            }
        for (int y = 0; y < H; ++y)
          for (int i = 0; i < e; ++i) {
            long long S = 0;
            for (int j = 0; j < k; ++j) S += t[j] * static_cast<long long>(inter[(y + j) * e + i]);
            ASSERT_EQ(+dst.row(y)[i], pipe::exactRounded(S, 4096, rm.mode, 0, 255))
                << rm.name << ", k " << k << " w " << w << " H " << H << " Ch " << Ch << " kind " << kind << " at row "
                << y << " element " << i;
          }
        ++seed;
      }
  }
}

TEST(FilterGaussian, WorkedPlansAndEveryWidth) {
  EXPECT_TRUE((check<Wyq8u, 1>(17, 10, 5, 1.0f, BorderRepl, 11)));
  EXPECT_TRUE((check<Wyq8u, 1>(17, 15, 7, 1.3f, BorderMirr, 12)));
  EXPECT_TRUE((check<Wyq16s, 1>(9, 15, 7, 1.3f, BorderMirr, 13)));
  uint64_t seed = 100;
  for (int w = 1; w <= 2 * 64 + 3; ++w) {
    EXPECT_TRUE((check<Wyq8u, 1>(w, 1 + w % 9, 3 + 2 * (w % 3), 1.0f, kBorders[w % 15], seed++)));
    EXPECT_TRUE((check<Wyq8u, 3>(w, 1 + (w + 4) % 9, 3 + 2 * (w % 6), 1.5f, kBorders[(w + 7) % 15], seed++)));
    EXPECT_TRUE((check<Wyq32f, 3>(w, 1 + w % 7, 3 + 2 * (w % 4), 1.2f, kBorders[(w + 3) % 15], seed++)));
  }
}

// 8u taps as a spec may hold them: symmetric or not, of mixed signs, with intermediate values up to the
// largest for which the column sums are exact in single precision and beyond it.
TEST(FilterGaussian, EightBitTapsOfEveryKind) {
  const std::vector<std::vector<int16_t>> cases = {
      {1000, 2096, 1000},                      // symmetric, three taps
      {900, 2000, 1196},                       // not symmetric
      {223, 1000, 1649, 1000, 223},            // the usual five
      {3200, -3200, 3200, -3200, 3200},        // symmetric, 255 sum |k| / 4096 = 3984: near the exact limit
      {3200, -3200, 3200, 3200, -3200},        // the same magnitudes, not symmetric
      {3300, -3300, 3300, -3300, 3300},        // beyond the limit
      {-500, 1200, -300, 2600, -300, 1200, -500},
      {32767, -32768, 32767, -32768, 32767, -32768, 32767},
      {1, 2, 3, 4, 5, 6, 7, 8, 4000, 8, 7, 6, 5, 4, 3, 2, 1},
  };
  uint64_t seed = 500;
  for (const auto& t : cases) {
    const int k = static_cast<int>(t.size());
    for (int w : {1, 2, 7, 15, 16, 17, 31, 32, 33, 48, 49, 50, 67})
      for (int border : {0x01, 0x03, 0x06, 0xF0, 0x43, 0x26}) {
        const int H = 1 + static_cast<int>(seed % 9);
        EXPECT_TRUE((check<Wyq8u, 1>(w, H, k, 1.0f, border, seed++, &t)));
        EXPECT_TRUE((check<Wyq8u, 3>(w, H, k, 1.0f, border, seed++, &t)));
      }
  }
}

TEST(FilterGaussian, ConstantRowsHoldTheValueItself) {
  // A one-row region under BorderConst: the rows above and below are the value, not its filtered row.
  GaussRig s;
  ASSERT_EQ(s.init(Elem8u, 1, {4, 1}, 3, 1.0f, BorderConst), StatusOk);
  std::vector<Wyq8u> src(4, 100), dst(4, 0);
  ASSERT_EQ(wyqiFilterGaussianBorder_8u_C1R(src.data(), 4, dst.data(), 4, {4, 1}, 200, s.spec, s.buffer.data()),
            StatusOk);
  EXPECT_TRUE((check<Wyq8u, 1>(4, 1, 3, 1.0f, BorderConst, 5)));
  // Mirror on one row replicates vertically: the destination is the row-filtered row times the tap sum.
  GaussRig m;
  ASSERT_EQ(m.init(Elem32f, 1, {3, 1}, 3, 1.0f, BorderMirr), StatusOk);
  std::vector<Wyq32f> f = {1, 1, 1}, g(3, 0);
  ASSERT_EQ(wyqiFilterGaussianBorder_32f_C1R(f.data(), 12, g.data(), 12, {3, 1}, 0, m.spec, m.buffer.data()), StatusOk);
  for (float v : g) EXPECT_NEAR(v, 1.0f, 1e-6f);
}

TEST(FilterGaussian, BuildsAgree) {
  const int w = 37, H = 23, k = 7;
  GaussRig s;
  ASSERT_EQ(s.init(Elem16u, 3, {w, H}, k, 1.7f, BorderMirr), StatusOk);
  std::vector<Wyq16u> src(static_cast<size_t>(w) * 3 * H);
  Rng rng(9);
  for (auto& v : src) v = static_cast<Wyq16u>(rng.next());
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiFilterGaussianBorder_16u_C3R", src.size(),
                          [&](decltype(&wyqiFilterGaussianBorder_16u_C3R) f, Wyq16u* out) {
                            std::vector<Wyq8u> buf(s.bufferSize + 4096);
                            return f(src.data(), w * 6, out, w * 6, {w, H}, nullptr, s.spec, buf.data());
                          }));
  // 8u: the row sums and the exact column stage in every register width.
  for (int k8 : {5, 11}) {
    GaussRig e;
    ASSERT_EQ(e.init(Elem8u, 3, {w, H}, k8, 0.3f * k8, k8 == 5 ? BorderMirr : BorderRepl), StatusOk);
    std::vector<Wyq8u> s8(static_cast<size_t>(w) * 3 * H);
    for (auto& v : s8) v = static_cast<Wyq8u>(rng.next());
    EXPECT_TRUE(buildsAgree("wyqvision", "wyqiFilterGaussianBorder_8u_C3R", s8.size(),
                            [&](decltype(&wyqiFilterGaussianBorder_8u_C3R) f, Wyq8u* out) {
                              std::vector<Wyq8u> buf(e.bufferSize + 4096);
                              return f(s8.data(), w * 3, out, w * 3, {w, H}, nullptr, e.spec, buf.data());
                            }));
  }
  GaussRig t;
  ASSERT_EQ(t.init(Elem32f, 1, {w, H}, 5, 1.1f, BorderConst), StatusOk);
  std::vector<Wyq32f> fs(static_cast<size_t>(w) * H);
  for (auto& v : fs) v = randomPixel<Wyq32f>(rng);
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiFilterGaussianBorder_32f_C1R", fs.size(),
                          [&](decltype(&wyqiFilterGaussianBorder_32f_C1R) f, Wyq32f* out) {
                            std::vector<Wyq8u> buf(t.bufferSize + 8192);
                            return f(fs.data(), w * 4, out, w * 4, {w, H}, 3.5f, t.spec, buf.data());
                          }));
}

}  // namespace
}  // namespace wyq::test
