// The separable filter with caller kernels: sizes, spec layout, check orders, MXCSR handling, and the
// fifteen filters against a model written from the definition (the bordered row, each row kernel's order
// of additions, the column runs split at the ring's wrap, the constant rows, clamping and truncation).
#include <gtest/gtest.h>

#include <xmmintrin.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "support/test_code.h"
#include "wyq/wyqvision.h"

namespace wyq::test {
namespace {

// A spec block `offset` bytes past a 64-byte boundary.
struct SepSpec {
  std::vector<uint8_t> mem;
  FilterSeparableSpec* spec = nullptr;
  SepSpec(int kw, int kh, bool f32, size_t offset = 0) {
    intptr_t size = 0;
    EXPECT_EQ(wyqiFilterSeparableGetSpecSize_L({kw, kh}, f32 ? Elem32f : Elem16s, 4, &size), StatusOk);
    mem.assign(static_cast<size_t>(size) + 128, 0xEE);
    uint8_t* b = mem.data();
    b += (64 - reinterpret_cast<uintptr_t>(b) % 64) % 64 + offset;
    spec = reinterpret_cast<FilterSeparableSpec*>(b);
  }
  uint8_t* bytes() const { return reinterpret_cast<uint8_t*>(spec); }
  template <class T>
  T at(size_t off) const {
    T v;
    std::memcpy(&v, bytes() + off, sizeof v);
    return v;
  }
};

// Field offsets of the natural layout.
constexpr size_t kPtr = sizeof(void*);
constexpr size_t kOffRow16 = kPtr == 8 ? 24 : 20;

TEST(FilterSeparable, Sizes) {
  intptr_t s = 0;
  ASSERT_EQ(wyqiFilterSeparableGetSpecSize_L({3, 3}, Elem16s, 1, &s), StatusOk);
  EXPECT_EQ(s, 151);
  ASSERT_EQ(wyqiFilterSeparableGetSpecSize_L({3, 3}, Elem32f, 3, &s), StatusOk);
  EXPECT_EQ(s, 271);
  // The buffer: pointer words, the ring, the scratch; the wider builds end in 128 bytes per row tap.
  intptr_t b = 0, b2 = 0;
  ASSERT_EQ(wyqiFilterSeparableGetBufferSize_L({100, 50}, {3, 3}, Elem8u, Elem16s, 1, &b), StatusOk);
  ASSERT_EQ(wyqiFilterSeparableGetBufferSize_L({100, 7}, {3, 3}, Elem8u, Elem16s, 1, &b2), StatusOk);
  EXPECT_EQ(b, b2);
  const intptr_t body = static_cast<intptr_t>(kPtr) * 3 + 4 * (102 * 3 + 3 * 2);
  EXPECT_TRUE(b == body + 64 || b == body + 128 * 3) << b;  // 1324 / 1644 on ia32
  ASSERT_EQ(wyqiFilterSeparableGetBufferSize_L({1, 1}, {1, 1}, Elem32f, Elem16s, 1, &b), StatusOk);
  EXPECT_TRUE(b == static_cast<intptr_t>(kPtr) + 12 + 64 || b == static_cast<intptr_t>(kPtr) + 12 + 128) << b;
  // Beyond the result type: nothing written.
  b = -5;
  const intptr_t huge = sizeof(void*) == 4 ? INT32_MAX / 2 : INTPTR_MAX / 4;
  EXPECT_EQ(wyqiFilterSeparableGetBufferSize_L({huge, 1}, {3, 3}, Elem8u, Elem16s, 4, &b), ErrSizeOverflow);
  EXPECT_EQ(b, -5);
}

TEST(FilterSeparable, QueryAndInitChecksInOrder) {
  intptr_t s = -1;
  EXPECT_EQ(wyqiFilterSeparableGetSpecSize_L({0, 3}, Elem16s, 1, nullptr), ErrSize);
  EXPECT_EQ(wyqiFilterSeparableGetSpecSize_L({3, 0}, Elem16s, 1, nullptr), ErrSize);
  EXPECT_EQ(wyqiFilterSeparableGetSpecSize_L({3, 3}, Elem8u, 9, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiFilterSeparableGetSpecSize_L({3, 3}, Elem8u, 9, &s), ErrDataType);
  EXPECT_EQ(wyqiFilterSeparableGetSpecSize_L({3, 3}, Elem32f, 2, &s), ErrChannelCode);
  EXPECT_EQ(s, -1);
  EXPECT_EQ(wyqiFilterSeparableGetBufferSize_L({0, 1}, {3, 3}, Elem8u, Elem16s, 1, nullptr), ErrSize);
  EXPECT_EQ(wyqiFilterSeparableGetBufferSize_L({1, 1}, {3, 0}, 99, 99, 9, nullptr), ErrSize);
  EXPECT_EQ(wyqiFilterSeparableGetBufferSize_L({1, 1}, {3, 3}, 99, 99, 9, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiFilterSeparableGetBufferSize_L({1, 1}, {3, 3}, 99, 99, 9, &s), ErrDataType);
  EXPECT_EQ(wyqiFilterSeparableGetBufferSize_L({1, 1}, {3, 3}, Elem8u, Elem8u, 9, &s), ErrDataType);
  EXPECT_EQ(wyqiFilterSeparableGetBufferSize_L({1, 1}, {3, 3}, Elem8u, Elem32f, 2, &s), ErrChannelCode);
  EXPECT_EQ(wyqiFilterSeparableGetBufferSize_L({1, 1}, {3, 3}, Elem32f, Elem16s, 1, &s), StatusOk);

  const Wyq16s t16[5] = {1, 2, 3, 2, 1};
  const Wyq32f t32[5] = {1, 2, 3, 2, 1};
  SepSpec sp(5, 3, true);
  struct {
    bool row, spec, col;
    Size2D_L k;
    int div, type, ch;
    StatusCode want;
  } c16[] = {{false, true, true, {5, 3}, 0, 99, 9, ErrNullPointer}, {true, false, true, {5, 3}, 0, 99, 9, ErrNullPointer},
             {true, true, false, {5, 3}, 0, 99, 9, ErrNullPointer}, {true, true, true, {0, 3}, 0, 99, 9, ErrSize},
             {true, true, true, {5, 0}, 0, 99, 9, ErrSize},         {true, true, true, {5, 3}, 0, Elem16u, 9, ErrDataType},
             {true, true, true, {5, 3}, 0, Elem8u, 2, ErrChannelCode}, {true, true, true, {5, 3}, 0, Elem8u, 1, ErrDivisorZero}};
  for (auto& c : c16) {
    EXPECT_EQ(wyqiFilterSeparableInit_16s_L(c.row ? t16 : nullptr, c.col ? t16 : nullptr, c.k, c.div, 7, c.type, c.ch,
                                            c.spec ? sp.spec : nullptr),
              c.want);
    for (size_t i = 0; i < 128; ++i) ASSERT_EQ(sp.bytes()[i], 0xEE);
  }
  EXPECT_EQ(wyqiFilterSeparableInit_32f_L(t32, t32, {5, 3}, Elem16s, 1, sp.spec), ErrDataType);
  EXPECT_EQ(wyqiFilterSeparableInit_32f_L(t32, nullptr, {5, 3}, Elem16s, 1, sp.spec), ErrNullPointer);

  // Layout: 16-bit taps at +64, the column taps 10 bytes on; float column taps 20 bytes on.
  for (int ch : {1, 3, 4}) {
    ASSERT_EQ(wyqiFilterSeparableInit_16s_L(t16, t16, {5, 3}, -4, 0x1234, Elem8u, ch, sp.spec), StatusOk);
    EXPECT_EQ(sp.at<int32_t>(0), 0);
    EXPECT_EQ(sp.at<int32_t>(4), 5);
    EXPECT_EQ(sp.at<int32_t>(8), 3);
    EXPECT_EQ(sp.at<int32_t>(12), -4);
    EXPECT_EQ(sp.at<int32_t>(16), 0x1234);
    EXPECT_EQ(sp.at<uintptr_t>(kOffRow16), reinterpret_cast<uintptr_t>(sp.bytes() + 64));
    EXPECT_EQ(sp.at<uintptr_t>(kOffRow16 + kPtr), 0u);
    EXPECT_EQ(sp.at<uintptr_t>(kOffRow16 + 2 * kPtr), reinterpret_cast<uintptr_t>(sp.bytes() + 74));
    EXPECT_EQ(sp.at<uintptr_t>(kOffRow16 + 3 * kPtr), 0u);
    EXPECT_EQ(sp.at<int32_t>(kOffRow16 + 4 * kPtr), ch);
    EXPECT_EQ(std::memcmp(sp.bytes() + 64, t16, 10), 0);
    EXPECT_EQ(std::memcmp(sp.bytes() + 74, t16, 6), 0);
  }
  ASSERT_EQ(wyqiFilterSeparableInit_32f_L(t32, t32 + 1, {5, 3}, Elem32f, 3, sp.spec), StatusOk);
  EXPECT_EQ(sp.at<int32_t>(0), 1);
  EXPECT_EQ(sp.at<int32_t>(12), 1);
  EXPECT_EQ(sp.at<int32_t>(16), 0);
  EXPECT_EQ(sp.at<uintptr_t>(kOffRow16), 0u);
  EXPECT_EQ(sp.at<uintptr_t>(kOffRow16 + kPtr), reinterpret_cast<uintptr_t>(sp.bytes() + 64));
  EXPECT_EQ(sp.at<uintptr_t>(kOffRow16 + 3 * kPtr), reinterpret_cast<uintptr_t>(sp.bytes() + 84));
  EXPECT_EQ(std::memcmp(sp.bytes() + 84, t32 + 1, 12), 0);
  // A failed initialisation leaves the spec as it was.
  const std::vector<uint8_t> before(sp.bytes(), sp.bytes() + 100);
  EXPECT_EQ(wyqiFilterSeparableInit_16s_L(t16, t16, {5, 3}, 0, 0, Elem8u, 1, sp.spec), ErrDivisorZero);
  EXPECT_EQ(std::memcmp(before.data(), sp.bytes(), 100), 0);
}

// ---- the model -----------------------------------------------------------------------------------------

template <class S>
constexpr bool kIntTaps = !std::is_same_v<S, Wyq16u> && !std::is_same_v<S, Wyq32f>;

constexpr long kConst = LONG_MIN;

// Pixel standing for i in a row of w with a pixels declared left (inL) and r right (inR).
long hmap(long i, long w, long a, long r, int kind, bool inL, bool inR) {
  if (i >= 0 && i < w) return i;
  if (i < 0 && inL) return i;
  if (i >= w && inR) return i;
  if (kind == BorderConst) return kConst;
  if (kind == BorderRepl) return i < 0 ? 0 : w - 1;
  if (w == 1 && !inL && !inR) return 0;
  long j = i;
  for (;;) {
    j = j < 0 ? -j : 2 * (w - 1) - j;
    if (j >= 0 && j < w) return j;
    if (j < 0 && inL) return j >= -a ? j : 0;  // beyond the declared pixels: the row's first pixel
    if (j >= w && inR) return j <= w - 1 + r ? j : 0;
  }
}

// Window row q of a region of H rows.
long vmap(long q, long H, int kind, bool top, bool bottom) {
  if (q >= 0 && q < H) return q;
  if (q < 0 ? top : bottom) return q;
  if (kind == BorderConst) return kConst;
  if (kind == BorderRepl || H == 1) return q < 0 ? 0 : H - 1;
  const long per = 2 * (H - 1), m = ((q % per) + per) % per;
  return m < H ? m : per - m;
}

template <class S, int Ch>
float rowValue(const std::vector<S>& v, const std::vector<double>& t, int divisor) {
  const int K = static_cast<int>(v.size());
  constexpr bool u8 = std::is_same_v<S, Wyq8u>, s16 = std::is_same_v<S, Wyq16s>, f32 = std::is_same_v<S, Wyq32f>;
  const bool shortK = Ch != 4 && (K == 3 || K == 5);
  // Products: the integer ones exact then converted, except where the kernel multiplies in floats.
  const bool fprod = shortK && (K == 3 || Ch == 3) && (u8 || s16);
  auto p = [&](int k) -> float {
    if constexpr (kIntTaps<S>) {
      if (fprod) return static_cast<float>(v[k]) * static_cast<float>(t[k]);
      return static_cast<float>(static_cast<long>(v[k]) * static_cast<long>(t[k]));
    } else {
      return static_cast<float>(v[k]) * static_cast<float>(t[k]);
    }
  };
  float s = 0.0f;
  if (shortK && u8 && (Ch == 3 || K == 5)) {
    long e = 0;
    for (int k = 0; k < K; ++k) e += static_cast<long>(v[k]) * static_cast<long>(t[k]);
    s = static_cast<float>(e);
  } else if (shortK) {
    s = p(0);
    for (int k = 1; k < K; ++k) s += p(k);
  } else if (Ch == 3 && f32) {
    float E = 0, O = 0;
    for (int k = 0; k < K / 2; ++k) E += p(2 * k), O += p(2 * k + 1);
    s = E + O;
    if (K & 1) s += p(K - 1);
  } else if (K >= 8 && (Ch == 1 || u8 || s16)) {
    float A[4] = {}, B[4] = {};
    const int e = K - K % 8;
    for (int g = 0; g < e; g += 8)
      for (int l = 0; l < 4; ++l) A[l] += p(g + l), B[l] += p(g + 4 + l);
    s = ((A[0] + B[0]) + (A[2] + B[2])) + ((A[1] + B[1]) + (A[3] + B[3]));
    for (int k = e; k < K; ++k) s += p(k);
  } else {
    for (int k = 0; k < K; ++k) s += p(k);
  }
  if constexpr (kIntTaps<S>) s *= 1.0f / static_cast<float>(divisor);
  return s;
}

template <class S>
float constantRow(S b, const std::vector<double>& t, int ch, int divisor) {
  const int w = static_cast<int>(t.size());
  const int B = kIntTaps<S> && ch == 4 ? 4 : 8;
  float S_ = 0;
  if (w < B) {
    for (double x : t) S_ += static_cast<float>(x);
  } else {
    const int e = w / B * B;
    float L[4] = {}, M[4] = {};
    if (ch == 1) {
      for (int g = 0; g < e; g += 8)
        for (int l = 0; l < 4; ++l) L[l] += static_cast<float>(t[g + l]), M[l] += static_cast<float>(t[g + 4 + l]);
      for (int l = 0; l < 4; ++l) L[l] += M[l];
    } else {
      for (int g = 0; g < e; g += 4)
        for (int l = 0; l < 4; ++l) L[l] += static_cast<float>(t[g + l]);
    }
    S_ = (L[0] + L[2]) + (L[1] + L[3]);
    for (int k = e; k < w; ++k) S_ += static_cast<float>(t[k]);
  }
  const float v = static_cast<float>(b) * S_;
  return kIntTaps<S> ? v / static_cast<float>(divisor) : v;
}

template <class D, bool IntTaps>
D columnValue(const std::vector<float>& p, int s, int divisor) {
  const int h = static_cast<int>(p.size());
  float sum = 0;
  if constexpr (std::is_same_v<D, Wyq16u>) {
    for (float x : p) sum += x;
  } else {
    const int n1 = h - s;
    float E = 0;
    for (int run = 0; run < 2; ++run) {
      const int from = run ? n1 : 0, n = run ? h - n1 : n1;
      if (run && n == 0) break;
      float O = 0;
      int j = 0;
      for (; 2 * j + 1 < n; ++j) E += p[from + 2 * j], O += p[from + 2 * j + 1];
      E += O;
      if (n & 1) E += p[from + n - 1];
    }
    sum = E;
  }
  if constexpr (std::is_same_v<D, Wyq32f>) {
    return sum;
  } else {
    float v = IntTaps ? sum * (1.0f / static_cast<float>(divisor)) : sum;
    const float lo = std::is_same_v<D, Wyq16s> ? -32768.0f : 0.0f;
    const float hi = std::is_same_v<D, Wyq8u> ? 255.0f : std::is_same_v<D, Wyq16s> ? 32767.0f : 65535.0f;
    if (std::isnan(v)) return static_cast<D>(hi);
    v = v < lo ? lo : v > hi ? hi : v;
    return static_cast<D>(static_cast<long>(v));
  }
}

template <class S, class D, int Ch>
StatusCode callSep(const S* s, intptr_t ss, D* d, intptr_t ds, Size2D_L roi, int border, const S* v,
                   const FilterSeparableSpec* spec, Wyq8u* buf) {
#define WYQ_SEP(t)                                                                                            \
  if constexpr (Ch == 1) return wyqiFilterSeparable_##t##_C1R_L(s, ss, d, ds, roi, border, v[0], spec, buf); \
  if constexpr (Ch == 3) return wyqiFilterSeparable_##t##_C3R_L(s, ss, d, ds, roi, border, v, spec, buf);    \
  if constexpr (Ch == 4) return wyqiFilterSeparable_##t##_C4R_L(s, ss, d, ds, roi, border, v, spec, buf);
  if constexpr (std::is_same_v<S, Wyq8u> && std::is_same_v<D, Wyq8u>) { WYQ_SEP(8u) }
  if constexpr (std::is_same_v<S, Wyq8u> && std::is_same_v<D, Wyq16s>) { WYQ_SEP(8u16s) }
  if constexpr (std::is_same_v<S, Wyq16s>) { WYQ_SEP(16s) }
  if constexpr (std::is_same_v<S, Wyq16u>) { WYQ_SEP(16u) }
  if constexpr (std::is_same_v<S, Wyq32f>) { WYQ_SEP(32f) }
#undef WYQ_SEP
  return ErrBadArgument;
}

template <class S>
constexpr ElemType typeOf() {
  return std::is_same_v<S, Wyq8u> ? Elem8u : std::is_same_v<S, Wyq16u> ? Elem16u : std::is_same_v<S, Wyq16s> ? Elem16s : Elem32f;
}

// Single-precision values that are mostly signed zeros, with +-1, +-2^-126 and subnormals between.
float zeroish(Rng& rng) {
  const uint32_t r = static_cast<uint32_t>(rng.next());
  switch (r % 8) {
    case 0: case 1: case 2: return 0.0f;
    case 3: case 4: return -0.0f;
    case 5: return r & 8 ? 1.0f : -1.0f;
    case 6: return r & 8 ? 0x1p-126f : -0x1p-126f;
    default: return (r & 8 ? 1.0f : -1.0f) * static_cast<float>(1 + (r >> 9) % 0x7FFFFF) * 0x1p-149f;
  }
}

template <class S>
S pixel(Rng& rng, bool zeros = false) {
  if constexpr (std::is_same_v<S, Wyq32f>)
    return zeros ? zeroish(rng) : static_cast<float>(static_cast<int>(rng.next() % 20001) - 10000) / 7.0f;
  else
    return static_cast<S>(rng.next());
}

// 16-bit taps whose absolute values sum to rowAbs and colAbs, with the divisor 2^shift (shift >= 0),
// mirror-symmetric or not, a quarter of them negative or none; pixels mostly 0 and 255, or mostly 255.
struct Dyadic {
  int shift = -1, rowAbs = 0, colAbs = 0;
  bool mirrored = false, negatives = true, bright = false;
};

// n taps, |t| summing to abs (less one where a mirrored kernel of even size cannot make it odd), a quarter
// of them negative if negatives.
std::vector<Wyq16s> tapsSumming(Rng& rng, int n, int abs, bool mirrored, bool negatives) {
  std::vector<int> t(n, 0);
  const int half = mirrored ? (n + 1) / 2 : n;
  for (int left = abs; left > 0;) {
    const int i = static_cast<int>(rng.next() % half);
    const int cost = mirrored && 2 * i + 1 != n ? 2 : 1;
    if (cost > left) {
      if (n & 1) t[n / 2] += 1;  // the middle tap takes the last unit
      break;
    }
    t[i] += 1, left -= cost;
  }
  for (int i = 0; i < half; ++i)
    if (negatives && rng.next() % 4 == 0) t[i] = -t[i];
  if (mirrored)
    for (int i = 0; i < n / 2; ++i) t[n - 1 - i] = t[i];
  return std::vector<Wyq16s>(t.begin(), t.end());
}

// The filter on a w x H region with a kw x kh kernel against the model. The source is guarded and holds
// exactly what the border word declares; the spec sits `specOffset` bytes past a 64-byte boundary. zeros:
// single-precision pixels and taps mostly signed zeros (taps +-0, +-1, 0.5, -2).
template <class S, class D, int Ch>
::testing::AssertionResult check(int w, int H, int kw, int kh, int border, uint64_t seed, size_t specOffset = 0,
                                 bool zeros = false, unsigned mxcsr = 0, Dyadic dy = {}) {
  // The call and the model under `mxcsr` (0: the caller's word), the rest under the caller's.
  const unsigned callerWord = _mm_getcsr();
  auto underWord = [&](bool on) { _mm_setcsr(on && mxcsr ? mxcsr : callerWord); };
  static const float zeroTaps[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, -2.0f};
  constexpr bool intTaps = kIntTaps<S>;
  Rng rng(seed);
  std::vector<double> rt(kw), ct(kh);
  std::vector<Wyq16s> r16(kw), c16(kh);
  std::vector<Wyq32f> r32(kw), c32(kh);
  for (int i = 0; i < kw; ++i) {
    r16[i] = static_cast<Wyq16s>(static_cast<int>(rng.next() % 61) - 20);
    r32[i] = static_cast<float>(static_cast<int>(rng.next() % 2001) - 600) / 1024.0f;
    if (zeros) r32[i] = zeroTaps[rng.next() % 6];
    rt[i] = intTaps ? r16[i] : r32[i];
  }
  for (int i = 0; i < kh; ++i) {
    c16[i] = static_cast<Wyq16s>(static_cast<int>(rng.next() % 61) - 20);
    c32[i] = static_cast<float>(static_cast<int>(rng.next() % 2001) - 600) / 1024.0f;
    if (zeros) c32[i] = zeroTaps[rng.next() % 6];
    ct[i] = intTaps ? c16[i] : c32[i];
  }
  int divisor = (static_cast<int>(rng.next() % 400) + 1) * (seed % 5 == 0 ? -1 : 1);
  if (intTaps && dy.shift >= 0) {
    divisor = 1 << dy.shift;
    r16 = tapsSumming(rng, kw, dy.rowAbs, dy.mirrored, dy.negatives);
    c16 = tapsSumming(rng, kh, dy.colAbs, dy.mirrored, dy.negatives);
    for (int i = 0; i < kw; ++i) rt[i] = r16[i];
    for (int i = 0; i < kh; ++i) ct[i] = c16[i];
  }
  auto px = [&] {
    if (dy.shift >= 0 && rng.next() % 8 != 0) return static_cast<S>(dy.bright || rng.next() % 2 ? 255 : 0);
    return pixel<S>(rng, zeros);
  };
  SepSpec sp(kw, kh, !intTaps, specOffset);
  StatusCode st = intTaps ? wyqiFilterSeparableInit_16s_L(r16.data(), c16.data(), {kw, kh}, divisor, 0,
                                                          std::is_same_v<S, Wyq8u> ? Elem8u : Elem16s, Ch, sp.spec)
                          : wyqiFilterSeparableInit_32f_L(r32.data(), c32.data(), {kw, kh}, typeOf<S>(), Ch, sp.spec);
  if (st != StatusOk) return ::testing::AssertionFailure() << "init " << st;

  const bool all = border == BorderAllInMem;
  const int kind = border & 15;
  const bool inL = all || (border & 0x40), inR = all || (border & 0x80), top = all || (border & 0x10),
             bottom = all || (border & 0x20);
  const int ax = (kw - 1) >> 1, rx = kw - 1 - ax, ay = (kh - 1) >> 1, ry = kh - 1 - ay;
  const int x0 = inL ? ax : 0, x1 = inR ? rx : 0, y0 = top ? ay : 0, y1 = bottom ? ry : 0;
  const int gw = (x0 + w + x1) * Ch, gh = y0 + H + y1;
  const int step = gw * static_cast<int>(sizeof(S)) + static_cast<int>(sizeof(S)) * static_cast<int>(seed % 3);
  GuardedImage<S> g(gw, gh, step, Guard::After);
  for (int y = 0; y < gh; ++y)
    for (int x = 0; x < gw; ++x) g.row(y)[x] = px();
  S values[4];
  for (auto& v : values) v = px();
  intptr_t bs = 0;
  if (wyqiFilterSeparableGetBufferSize_L({w, H}, {kw, kh}, typeOf<S>(), intTaps ? Elem16s : Elem32f, Ch, &bs) != StatusOk)
    return ::testing::AssertionFailure() << "buffer size";
  SentinelBuffer<Wyq8u> buf(static_cast<size_t>(bs), seed % 7);
  SentinelImage<D> dst(w * Ch, H, sizeof(D) * (1 + seed % 3), (seed * 11) % 64);
  underWord(true);
  st = callSep<S, D, Ch>(g.row(y0) + x0 * Ch, step, dst.data(), dst.step(), {w, H}, border, values, sp.spec, buf.data());
  underWord(false);
  if (st != StatusOk) return ::testing::AssertionFailure() << "status " << st;
  if (auto ok = dst.intact(); !ok) return ok;
  if (auto ok = buf.intact(); !ok) return ::testing::AssertionFailure() << "buffer: " << ok.message();

  // Work rows for window rows -ay .. H - 1 + ry.
  std::vector<std::vector<float>> rows(H + kh - 1, std::vector<float>(static_cast<size_t>(w) * Ch));
  std::vector<S> win(kw);
  std::vector<D> want(static_cast<size_t>(w) * Ch * H);
  std::vector<float> p(kh);
  underWord(true);
  for (int q = -ay; q < H + ry; ++q) {
    auto& row = rows[q + ay];
    const long src = vmap(q, H, kind, top, bottom);
    if (src == kConst) {
      for (int x = 0; x < w * Ch; ++x) row[x] = constantRow<S>(values[x % Ch], rt, Ch, divisor);
      continue;
    }
    const S* srow = g.row(static_cast<int>(src) + y0) + x0 * Ch;
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < Ch; ++c) {
        for (int k = 0; k < kw; ++k) {
          const long px = all ? x - ax + k : hmap(x - ax + k, w, ax, rx, kind, inL, inR);
          win[k] = px == kConst ? values[c] : srow[px * Ch + c];
        }
        row[x * Ch + c] = rowValue<S, Ch>(win, rt, divisor);
      }
  }
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < w * Ch; ++x) {
      for (int k = 0; k < kh; ++k) p[k] = static_cast<float>(ct[k]) * rows[y + k][x];
      want[static_cast<size_t>(y) * w * Ch + x] = columnValue<D, intTaps>(p, y % kh, divisor);
    }
  underWord(false);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < w * Ch; ++x) {
      const D want1 = want[static_cast<size_t>(y) * w * Ch + x];
      if (std::memcmp(&want1, &dst.row(y)[x], sizeof(D)) != 0)
        return ::testing::AssertionFailure() << "w " << w << " H " << H << " kernel " << kw << "x" << kh << " Ch " << Ch
                                             << " border 0x" << std::hex << border << std::dec << " seed " << seed
                                             << " row " << y << " element " << x << " got " << +dst.row(y)[x]
                                             << " want " << +want1;
    }
  return ::testing::AssertionSuccess();
}

const int kBorders[] = {0x01, 0x03, 0x06, 0x13, 0x23, 0x36, 0x41, 0x83, 0xC6, 0x43, 0x86, 0xF0, 0xF3, 0x31};

template <class S, class D, int Ch>
void sweep(uint64_t seed) {
  const int kernels[][2] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {7, 7}, {8, 3}, {9, 2}, {11, 5}, {13, 1}, {17, 4}};
  for (auto& kk : kernels) {
    const int kh = kk[1];
    for (int H = 1; H <= kh + 2; ++H) {
      const int border = kBorders[(seed + H) % 14];
      const int w = 1 + static_cast<int>((seed * 5 + H) % (kk[0] + 12));
      EXPECT_TRUE((check<S, D, Ch>(w, H, kk[0], kh, border, seed++)));
    }
  }
}

TEST(FilterSeparable, FiltersMatchTheModel8u) {
  sweep<Wyq8u, Wyq8u, 1>(1);
  sweep<Wyq8u, Wyq8u, 3>(2);
  sweep<Wyq8u, Wyq8u, 4>(3);
  sweep<Wyq8u, Wyq16s, 1>(4);
  sweep<Wyq8u, Wyq16s, 3>(5);
  sweep<Wyq8u, Wyq16s, 4>(6);
}
TEST(FilterSeparable, FiltersMatchTheModel16) {
  sweep<Wyq16s, Wyq16s, 1>(7);
  sweep<Wyq16s, Wyq16s, 3>(8);
  sweep<Wyq16s, Wyq16s, 4>(9);
  sweep<Wyq16u, Wyq16u, 1>(10);
  sweep<Wyq16u, Wyq16u, 3>(11);
  sweep<Wyq16u, Wyq16u, 4>(12);
}
TEST(FilterSeparable, FiltersMatchTheModel32f) {
  sweep<Wyq32f, Wyq32f, 1>(13);
  sweep<Wyq32f, Wyq32f, 3>(14);
  sweep<Wyq32f, Wyq32f, 4>(15);
}

TEST(FilterSeparable, EveryWidthAndEveryBorder) {
  uint64_t seed = 300;
  for (int w = 1; w <= 2 * 64 + 3; ++w) {
    EXPECT_TRUE((check<Wyq8u, Wyq8u, 1>(w, 3, 3 + w % 7, 3, kBorders[w % 14], seed++)));
    EXPECT_TRUE((check<Wyq32f, Wyq32f, 4>(w, 2, 1 + w % 6, 2, kBorders[(w + 5) % 14], seed++)));
    // The 16-bit rows, converted whole with their border pixels: every conversion tail of one and four
    // channels.
    EXPECT_TRUE((check<Wyq16s, Wyq16s, 1>(w, 2, 1 + w % 9, 2, kBorders[(w + 3) % 14], seed++)));
    EXPECT_TRUE((check<Wyq16u, Wyq16u, 4>(w, 2, 2 + w % 5, 1, kBorders[(w + 9) % 14], seed++)));
  }
  for (int border : kBorders)
    for (int H = 1; H <= 7; ++H) EXPECT_TRUE((check<Wyq16s, Wyq16s, 3>(5, H, 4, 5, border, seed++)));
}

// The kernels of 3, 5, 7 and 9 taps, whose row and column bodies take their tap count as a constant, over
// every form: heights 1 to 9 (every split of the column taps at the ring's wrap), widths over every tail of
// a column block of the widest registers up to three blocks and one (97 elements), every border word.
template <class S, class D, int Ch>
void commonKernels(uint64_t seed) {
  const int kernels[][2] = {{3, 3}, {5, 5}, {7, 7}, {9, 9}, {3, 9}, {9, 5}, {5, 7}};
  for (auto& kk : kernels)
    for (int H = 1; H <= 9; ++H)
      for (int i = 0; i < 3; ++i) {
        const int w = 1 + static_cast<int>((seed * 7 + static_cast<uint64_t>(i) * 33) % 97);
        EXPECT_TRUE((check<S, D, Ch>(w, H, kk[0], kk[1], kBorders[seed % 14], seed))) << "seed " << seed;
        ++seed;
      }
}

TEST(FilterSeparable, CommonKernelsEveryHeightAndWidth) {
  commonKernels<Wyq8u, Wyq8u, 1>(1000);
  commonKernels<Wyq8u, Wyq8u, 3>(2000);
  commonKernels<Wyq8u, Wyq8u, 4>(3000);
  commonKernels<Wyq8u, Wyq16s, 1>(4000);
  commonKernels<Wyq8u, Wyq16s, 3>(5000);
  commonKernels<Wyq8u, Wyq16s, 4>(6000);
  commonKernels<Wyq16s, Wyq16s, 1>(7000);
  commonKernels<Wyq16s, Wyq16s, 3>(8000);
  commonKernels<Wyq16s, Wyq16s, 4>(9000);
  commonKernels<Wyq16u, Wyq16u, 1>(10000);
  commonKernels<Wyq16u, Wyq16u, 3>(11000);
  commonKernels<Wyq16u, Wyq16u, 4>(12000);
}

// Divisors 2^s with taps whose absolute sums lie at and beyond the bounds where every value of the 8u
// filters is an exact multiple of 2^-2s (255 sum |r| <= 32767 and 255 sum |r| sum |c| < 2^24), pixels
// mostly 0 and 255 or mostly 255 so that the sums reach those bounds; s about half the bits of
// sum |r| sum |c| (values over the 8u range), one either side, and beyond, where every value truncates to
// zero: every height to 20 (several chunks of output rows and turns of their ring), widths over the
// column blocks' tails, every border word, the 8u and 16s destinations (negative sums truncated toward
// zero).
TEST(FilterSeparable, PowerOfTwoDivisorsAtTheExactBounds) {
  const int kernels[][2] = {{3, 3}, {5, 5}, {7, 7}, {3, 5}, {1, 9}, {9, 1}, {4, 2}, {11, 3}};
  const int sums[][2] = {{128, 514}, {128, 515}, {129, 8}, {16, 16}, {4, 4}, {64, 256}, {1, 1}};
  uint64_t seed = 20000;
  for (auto& kk : kernels)
    for (auto& sum : sums)
      for (int i = 0; i < 3; ++i) {
        const uint64_t q = seed / 4;
        Dyadic dy;
        const int bits = 64 - __builtin_clzll(static_cast<unsigned long long>(sum[0]) * sum[1]);
        const int spread[] = {-1, 0, 0, 1, 0, 9};
        dy.shift = std::max(0, (bits + 1) / 2 + spread[q % 6]);
        dy.rowAbs = sum[0], dy.colAbs = sum[1], dy.mirrored = q % 2 == 0;
        dy.negatives = i != 1, dy.bright = i != 0;
        const int w = 1 + static_cast<int>((q * 13) % 97), H = 1 + static_cast<int>((q * 7) % 20);
        const int border = kBorders[(q * 5) % 14];
        EXPECT_TRUE((check<Wyq8u, Wyq8u, 1>(w, H, kk[0], kk[1], border, seed, 0, false, 0, dy)));
        EXPECT_TRUE((check<Wyq8u, Wyq16s, 1>(w, H, kk[0], kk[1], border, seed + 1, 0, false, 0, dy)));
        EXPECT_TRUE((check<Wyq8u, Wyq8u, 3>(w, H, kk[0], kk[1], border, seed + 2, 0, false, 0, dy)));
        EXPECT_TRUE((check<Wyq8u, Wyq16s, 3>(w, H, kk[0], kk[1], border, seed + 3, 0, false, 0, dy)));
        EXPECT_TRUE((check<Wyq8u, Wyq8u, 4>(w, H, kk[0], kk[1], border, seed + 100000, 0, false, 0, dy)));
        EXPECT_TRUE((check<Wyq8u, Wyq16s, 4>(w, H, kk[0], kk[1], border, seed + 100001, 0, false, 0, dy)));
        seed += 4;
      }
}

// The single-precision kernels of 3, 5, 7 and 9 taps each way: every width to 3 x 8 + 1 pixels at every
// height 1 ... 9, the border words in turn, square and mixed kernels.
TEST(FilterSeparable, FixedKernels32fEveryTailHeightAndBorder) {
  const int ks[] = {3, 5, 7, 9};
  uint64_t seed = 900;
  for (int w = 1; w <= 25; ++w)
    for (int H = 1; H <= 9; ++H) {
      const int kw = ks[(w + H) % 4], kh = ks[(w / 4 + H * 3) % 4], border = kBorders[(w * 9 + H) % 14];
      EXPECT_TRUE((check<Wyq32f, Wyq32f, 1>(w, H, kw, kh, border, seed++)));
      EXPECT_TRUE((check<Wyq32f, Wyq32f, 3>(w, H, kh, kw, kBorders[(w + H) % 14], seed++)));
      EXPECT_TRUE((check<Wyq32f, Wyq32f, 4>(w, H, kw, kw, kBorders[(w + 5 * H) % 14], seed++)));
    }
}

// Signed zeros through the single-precision kernels of 3, 5, 7 and 9 taps: a sum's sign of zero depends
// on where it starts from +0.0, under each rounding with flush-to-zero and denormals-are-zero off and on
// (where the model's arithmetic follows MXCSR); heights 1 ... 9, widths to 3 x 8 + 1, the border words
// in turn.
TEST(FilterSeparable, FixedKernels32fSignedZerosEveryRoundingAndFlush) {
  const int ks[] = {3, 5, 7, 9};
  const unsigned saved = _mm_getcsr();
  unsigned words[17] = {saved};
  int nWords = 1;
#if FLT_EVAL_METHOD == 0
  for (unsigned rc = 0; rc < 4; ++rc)
    for (unsigned flush : {0x0000u, 0x8000u, 0x0040u, 0x8040u}) words[nWords++] = (saved & ~0xE040u) | rc << 13 | flush;
#endif
  uint64_t seed = 7000;
  for (int i = 0; i < nWords; ++i) {
    for (int w = 1; w <= 25; w += 1 + i % 3)
      for (int H = 1; H <= 9; ++H) {
        const int kw = ks[(w + H) % 4], kh = ks[(w / 3 + H + i) % 4];
        EXPECT_TRUE((check<Wyq32f, Wyq32f, 1>(w, H, kw, kh, kBorders[(w + H) % 14], seed++, 0, true, words[i])))
            << "MXCSR 0x" << std::hex << words[i];
        EXPECT_TRUE((check<Wyq32f, Wyq32f, 3>(w, H, kh, kw, kBorders[(w * 3 + H) % 14], seed++, 0, true, words[i])))
            << "MXCSR 0x" << std::hex << words[i];
      }
  }
}

// NaN outputs of the common single-precision kernels. Which payload a NaN output carries depends on the
// order of the operands, so a run that stored a NaN is repeated by the general driver, which an in-place
// call takes from the start: both calls must give the same bytes and the same MXCSR. Half the pixels and a
// third of the taps quiet NaNs of random payloads (so that NaNs meet in sums and products; a quiet NaN
// raises no flag on its way to an output), rows of 1 ... 71 floats (every block width of the column stage
// and its tails), heights 1 ... 9, under the caller's word, with the invalid flag set at entry, and with
// the invalid exception unmasked (where neither call may trap).
TEST(FilterSeparable, FixedKernels32fNaNOutputsAsInPlace) {
  if (librarySanitized()) GTEST_SKIP() << "NaN payloads";
  const int ks[] = {3, 5, 7, 9};
  const unsigned saved = _mm_getcsr();
  const unsigned words[] = {saved & ~0x3Fu, (saved & ~0x3Fu) | 0x1u, saved & ~0xBFu};
  Rng rng(137);
  for (const unsigned word : words) {
    auto nan = [&] { return __builtin_bit_cast(float, 0x7FC00001u | static_cast<uint32_t>(rng.next() & 0x803FFFFFu)); };
    for (int m = 1; m <= 71; ++m)
      for (const int ch : {1, 3}) {
        if (m % ch) continue;
        const int w = m / ch, H = 1 + (m + ch) % 9;
        const int kw = ks[(m + H) % 4], kh = ks[(m / 4 + ch) % 4];
        std::vector<Wyq32f> rt(kw), ct(kh);
        for (auto& t : rt) t = rng.below(3) ? static_cast<float>(rng.unit() * 2 - 0.5) : nan();
        for (auto& t : ct) t = rng.below(3) ? static_cast<float>(rng.unit() * 2 - 0.5) : nan();
        SepSpec sp(kw, kh, true);
        ASSERT_EQ(wyqiFilterSeparableInit_32f_L(rt.data(), ct.data(), {kw, kh}, Elem32f, ch, sp.spec), StatusOk);
        intptr_t bs = 0;
        ASSERT_EQ(wyqiFilterSeparableGetBufferSize_L({w, H}, {kw, kh}, Elem32f, Elem32f, ch, &bs), StatusOk);
        std::vector<Wyq8u> buf(static_cast<size_t>(bs));
        const int step = 4 * m;
        GuardedImage<Wyq32f> src(m, H, step, Guard::After), in(m, H, step, Guard::After);
        for (int y = 0; y < H; ++y)
          for (int x = 0; x < m; ++x)
            in.row(y)[x] = src.row(y)[x] = rng.below(2) ? nan() : static_cast<float>(rng.unit() * 8 - 4);
        const Wyq32f values[3] = {0, 0, 0};
        SentinelImage<Wyq32f> dst(m, H, 8, 4 * (m % 16));
        _mm_setcsr(word);
        const StatusCode st = ch == 1 ? callSep<Wyq32f, Wyq32f, 1>(src.data(), step, dst.data(), dst.step(), {w, H},
                                                                   BorderRepl, values, sp.spec, buf.data())
                                      : callSep<Wyq32f, Wyq32f, 3>(src.data(), step, dst.data(), dst.step(), {w, H},
                                                                   BorderRepl, values, sp.spec, buf.data());
        const unsigned after = _mm_getcsr();
        _mm_setcsr(word);
        const StatusCode sti = ch == 1 ? callSep<Wyq32f, Wyq32f, 1>(in.data(), step, in.data(), step, {w, H},
                                                                    BorderRepl, values, sp.spec, buf.data())
                                       : callSep<Wyq32f, Wyq32f, 3>(in.data(), step, in.data(), step, {w, H},
                                                                    BorderRepl, values, sp.spec, buf.data());
        const unsigned afterIn = _mm_getcsr();
        _mm_setcsr(saved);
        ASSERT_EQ(st, StatusOk);
        ASSERT_EQ(sti, StatusOk);
        EXPECT_TRUE(dst.intact());
        EXPECT_EQ(after, afterIn) << "C" << ch << " " << w << "x" << H << " kernel " << kw << "x" << kh;
        for (int y = 0; y < H; ++y)
          for (int x = 0; x < m; ++x)
            ASSERT_EQ(__builtin_bit_cast(uint32_t, dst.row(y)[x]), __builtin_bit_cast(uint32_t, in.row(y)[x]))
                << "C" << ch << " " << w << "x" << H << " kernel " << kw << "x" << kh << " MXCSR 0x" << std::hex
                << word << " at " << std::dec << x << "," << y;
      }
  }
}

// A 1 x 1 region of a source held in memory all round, one-channel, kernels given in full.
template <class S, class D>
D single(const std::vector<S>& src, int kw, int kh, const void* rowTaps, const void* colTaps, int divisor,
         size_t specOffset = 0) {
  SepSpec sp(kw, kh, !kIntTaps<S>, specOffset);
  if constexpr (kIntTaps<S>)
    EXPECT_EQ(wyqiFilterSeparableInit_16s_L(static_cast<const Wyq16s*>(rowTaps), static_cast<const Wyq16s*>(colTaps),
                                            {kw, kh}, divisor, 0, std::is_same_v<S, Wyq8u> ? Elem8u : Elem16s, 1, sp.spec),
              StatusOk);
  else
    EXPECT_EQ(wyqiFilterSeparableInit_32f_L(static_cast<const Wyq32f*>(rowTaps), static_cast<const Wyq32f*>(colTaps),
                                            {kw, kh}, typeOf<S>(), 1, sp.spec),
              StatusOk);
  std::vector<Wyq8u> buf(4096);
  D out[1] = {};
  const int ax = (kw - 1) / 2, ay = (kh - 1) / 2;
  const S* origin = src.data() + ay * kw + ax;  // rows of kw pixels
  const S v[1] = {0};
  EXPECT_EQ((callSep<S, D, 1>(origin, kw * sizeof(S), out, sizeof(D), {1, 1}, BorderAllInMem, v, sp.spec, buf.data())),
            StatusOk);
  return out[0];
}

TEST(FilterSeparable, WorkedValues) {
  // Eight taps of 32767 over 255: the blocked sum 8 x 255 x 32767 exactly (the plain running sum passes
  // 2^24 and ends 4 lower), from a spec at any address. Divisor 2048 and the column tap 1286 bring the
  // difference to the integer result: 20495 against 20494.
  const Wyq16s eight[8] = {32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767};
  const Wyq16s col[1] = {1286};
  std::vector<Wyq8u> w255(10, 255);
  for (size_t off : {0, 1, 2, 4, 14}) {
    SepSpec sp(8, 1, false, off);
    ASSERT_EQ(wyqiFilterSeparableInit_16s_L(eight, col, {8, 1}, 2048, 0, Elem8u, 1, sp.spec), StatusOk);
    std::vector<Wyq8u> buf(4096);
    Wyq16s out[1];
    ASSERT_EQ(wyqiFilterSeparable_8u16s_C1R_L(w255.data() + 3, 10, out, 2, {1, 1}, BorderAllInMem, 0, sp.spec, buf.data()),
              StatusOk);
    EXPECT_EQ(out[0], 20495) << off;
  }
  // Three-channel 32f rows sum even and odd taps apart: (2^24 + 1) + (1 + 1) = 2^24 + 2.
  {
    const Wyq32f ones[4] = {1, 1, 1, 1}, one[1] = {1};
    SepSpec sp(4, 1, true);
    ASSERT_EQ(wyqiFilterSeparableInit_32f_L(ones, one, {4, 1}, Elem32f, 3, sp.spec), StatusOk);
    std::vector<Wyq32f> src(30, 0.0f), dst(30);
    src[0] = 16777216.0f, src[3] = src[6] = src[9] = 1.0f;
    std::vector<Wyq8u> buf(4096);
    ASSERT_EQ(wyqiFilterSeparable_32f_C3R_L(src.data(), 120, dst.data(), 120, {10, 1}, BorderRepl, ones, sp.spec, buf.data()),
              StatusOk);
    EXPECT_EQ(dst[3], 16777218.0f);
  }
}

// A W x 3 region of one value v under the replicated border, a 3 x 3 kernel: every output the same.
template <class S, class D>
std::vector<D> flat(S v, const Wyq16s* rt, const Wyq16s* ct, int divisor, int W = 70) {
  SepSpec sp(3, 3, false, 0);
  EXPECT_EQ(wyqiFilterSeparableInit_16s_L(rt, ct, {3, 3}, divisor, 0, std::is_same_v<S, Wyq8u> ? Elem8u : Elem16s, 1,
                                          sp.spec),
            StatusOk);
  intptr_t bs = 0;
  EXPECT_EQ(wyqiFilterSeparableGetBufferSize_L({W, 3}, {3, 3}, typeOf<S>(), Elem16s, 1, &bs), StatusOk);
  std::vector<Wyq8u> buf(static_cast<size_t>(bs));
  std::vector<S> src(static_cast<size_t>(W) * 3, v);
  std::vector<D> out(static_cast<size_t>(W) * 3);
  const S bv[1] = {0};
  EXPECT_EQ((callSep<S, D, 1>(src.data(), W * sizeof(S), out.data(), W * sizeof(D), {W, 3}, BorderRepl, bv, sp.spec,
                              buf.data())),
            StatusOk);
  return out;
}

// Column values far beyond the destinations' range, and at 2^31 exactly, where a conversion that skipped
// the clamp would overflow: saturated, on rows as wide as several blocks of every build's registers.
TEST(FilterSeparable, SumsBeyondTheIntegerRangeSaturate) {
  const Wyq16s big[3] = {32767, 32767, 32767}, neg[3] = {-32767, -32767, -32767};
  const Wyq16s two[3] = {32767, 32767, 0}, edge[3] = {32767, 1, 0}, below[3] = {32767, 0, 0};
  auto all = [](const auto& v, int want) {
    for (auto x : v)
      if (x != want) return false;
    return true;
  };
  EXPECT_TRUE(all(flat<Wyq16s, Wyq16s>(32767, big, big, 1), 32767));
  EXPECT_TRUE(all(flat<Wyq16s, Wyq16s>(-32768, big, big, 1), -32768));
  EXPECT_TRUE(all(flat<Wyq16s, Wyq16s>(32767, big, neg, 1), -32768));
  EXPECT_TRUE(all(flat<Wyq8u, Wyq8u>(255, big, big, 1), 255));
  EXPECT_TRUE(all(flat<Wyq8u, Wyq8u>(255, big, neg, 1), 0));
  EXPECT_TRUE(all(flat<Wyq8u, Wyq16s>(255, big, big, 1), 32767));
  EXPECT_TRUE(all(flat<Wyq8u, Wyq16s>(255, neg, big, 1), -32768));
  // 65534 x 32768 = 2^31 and 65534 x 32767 just below it: both beyond int16.
  EXPECT_TRUE(all(flat<Wyq16s, Wyq16s>(1, two, edge, 1), 32767));
  EXPECT_TRUE(all(flat<Wyq16s, Wyq16s>(-1, two, edge, 1), -32768));
  EXPECT_TRUE(all(flat<Wyq16s, Wyq16s>(1, two, below, 1), 32767));
  EXPECT_TRUE(all(flat<Wyq8u, Wyq8u>(1, two, edge, 1), 255));
}

TEST(FilterSeparable, ConversionsTruncateAndSaturate) {
  // One tap each, float taps on 16u: the column value is the pixel times the row tap.
  struct {
    float v;
    Wyq16u want;
  } u16[] = {{65534.99f, 65534}, {70000.0f, 65535}, {-0.5f, 0}, {NAN, 65535}, {INFINITY, 65535}, {-INFINITY, 0}};
  const float f1[1] = {1.0f};
  for (auto& c : u16) {
    const float rt[1] = {c.v};
    std::vector<Wyq16u> src = {1};
    EXPECT_EQ((single<Wyq16u, Wyq16u>(src, 1, 1, rt, f1, 1)), c.want) << c.v;
  }
  // 16-bit taps: both stages times 1/divisor; clamped, truncated toward zero, NaN impossible here.
  struct {
    Wyq16s pix, tap;
    int divisor;
    Wyq16s want;
  } s16[] = {{17, 1, 1, 17}, {-17, 1, 1, -17}, {32767, 2, 1, 32767}, {-32768, 2, 1, -32768}, {-7, 1, 1, -7},
             {-17, 1, 10, -1}, {9, 1, 10, 0}, {-9, 1, 10, 0}};
  for (auto& c : s16) {
    const Wyq16s rt[1] = {c.tap}, ct[1] = {static_cast<Wyq16s>(c.divisor)};
    std::vector<Wyq16s> src = {c.pix};
    EXPECT_EQ((single<Wyq16s, Wyq16s>(src, 1, 1, rt, ct, c.divisor)), c.want) << c.pix;
  }
  const Wyq16s t1[1] = {1}, neg[1] = {-1}, big[1] = {300};
  std::vector<Wyq8u> pix = {254};
  EXPECT_EQ((single<Wyq8u, Wyq8u>(pix, 1, 1, t1, t1, 1)), 254);
  EXPECT_EQ((single<Wyq8u, Wyq8u>(pix, 1, 1, neg, t1, 1)), 0);
  EXPECT_EQ((single<Wyq8u, Wyq8u>(pix, 1, 1, big, t1, 1)), 255);
  // A sum of negative zeros stores +0 on a 32f destination.
  const float z[1] = {-0.0f};
  std::vector<Wyq32f> fs = {1.0f};
  const float r = single<Wyq32f, Wyq32f>(fs, 1, 1, f1, z, 1);
  EXPECT_EQ(r, 0.0f);
  EXPECT_FALSE(std::signbit(r));
}

TEST(FilterSeparable, ConstantRows) {
  // 41 x 183 / 61 = 123.0 exactly, by true division.
  const Wyq16s rt[3] = {61, 61, 61}, ct[3] = {0, 0, 61};
  SepSpec sp(3, 3, false);
  ASSERT_EQ(wyqiFilterSeparableInit_16s_L(rt, ct, {3, 3}, 61, 0, Elem8u, 1, sp.spec), StatusOk);
  std::vector<Wyq8u> src(4, 0), buf(4096);
  Wyq16s out[4];
  // One row; tap 2 weighs the constant row below: 61 x 123 = 7503, times fl(1/61) just below 123.
  ASSERT_EQ(wyqiFilterSeparable_8u16s_C1R_L(src.data(), 4, out, 8, {4, 1}, BorderConst, 41, sp.spec, buf.data()), StatusOk);
  for (auto v : out) EXPECT_EQ(v, 122);
  EXPECT_TRUE((check<Wyq8u, Wyq8u, 3>(6, 2, 3, 3, BorderConst, 77)));
  EXPECT_TRUE((check<Wyq32f, Wyq32f, 1>(6, 2, 3, 3, BorderConst, 78)));
}

TEST(FilterSeparable, FilterChecksInOrder) {
  const Wyq16s t[3] = {1, 2, 1};
  const Wyq32f f[3] = {1, 2, 1};
  SepSpec s16(3, 3, false), s32(3, 3, true);
  ASSERT_EQ(wyqiFilterSeparableInit_16s_L(t, t, {3, 3}, 4, 0, Elem16s, 1, s16.spec), StatusOk);
  ASSERT_EQ(wyqiFilterSeparableInit_32f_L(f, f, {3, 3}, Elem32f, 1, s32.spec), StatusOk);
  std::vector<Wyq16s> img(400, 5), out(400, 0x5A5A);
  std::vector<Wyq8u> buf(8192);
  const Wyq16s* src = img.data() + 40 + 2;
  struct {
    intptr_t ss, ds;
    Size2D_L roi;
    int border;
    bool nullSpec;
    bool otherKind;
    StatusCode want;
  } cases[] = {
      {40, 40, {0, 4}, 1, true, false, ErrNullPointer},  {40, 40, {10, 0}, 1, false, false, ErrSize},
      {40, 40, {0, 4}, 1, false, false, ErrSize},        {18, 40, {10, 4}, 1, false, false, ErrStep},
      {21, 18, {10, 4}, 1, false, false, ErrStep},       {21, 40, {10, 4}, 1, false, false, ErrStepAlign},
      {22, 41, {10, 4}, 1, false, false, ErrStepAlign},  {22, 22, {10, 4}, 256, false, false, ErrBorder},
      {22, 22, {10, 4}, -1, false, false, ErrBorder},    {22, 22, {10, 4}, 0x30, false, false, ErrBorder},
      {22, 22, {10, 4}, 0x02, false, false, ErrBorder},  {22, 22, {10, 4}, 0x106, false, false, ErrBorder},
      {22, 22, {10, 4}, 0x01, false, true, ErrSpecMismatch}, {22, 22, {10, 4}, 0xF0, false, false, StatusOk},
      {22, 22, {10, 4}, 0x46, false, false, StatusOk},   {22, 22, {10, 4}, 0xF3, false, false, StatusOk},
  };
  for (auto& c : cases) {
    std::fill(out.begin(), out.end(), 0x5A5A);
    const FilterSeparableSpec* spec = c.nullSpec ? nullptr : c.otherKind ? s32.spec : s16.spec;
    const unsigned before = _mm_getcsr();
    EXPECT_EQ(wyqiFilterSeparable_16s_C1R_L(src, c.ss, out.data() + 40, c.ds, c.roi, c.border, 0, spec, buf.data()), c.want)
        << c.border << " " << c.ss;
    EXPECT_EQ(_mm_getcsr(), before);
    if (c.want != StatusOk)
      for (auto o : out) ASSERT_EQ(o, 0x5A5A);
  }
  // Multi-channel members refuse a null value pointer for every kind, after the size test.
  EXPECT_EQ(wyqiFilterSeparable_16s_C3R_L(src, 60, out.data(), 60, {10, 0}, BorderRepl, nullptr, s16.spec, buf.data()), ErrSize);
  EXPECT_EQ(wyqiFilterSeparable_16s_C3R_L(src, 60, out.data(), 60, {10, 4}, BorderRepl, nullptr, s16.spec, buf.data()),
            ErrNullPointer);
  std::vector<Wyq8u> b8(400, 1);
  Wyq16s o16[40];
  SepSpec s8(3, 3, false);
  ASSERT_EQ(wyqiFilterSeparableInit_16s_L(t, t, {3, 3}, 4, 0, Elem8u, 1, s8.spec), StatusOk);
  EXPECT_EQ(wyqiFilterSeparable_8u16s_C1R_L(b8.data(), 11, o16, 20, {10, 1}, BorderRepl, 0, s8.spec, buf.data()), StatusOk);
  EXPECT_EQ(wyqiFilterSeparable_8u16s_C1R_L(b8.data(), 11, o16, 21, {10, 1}, BorderRepl, 0, s8.spec, buf.data()), ErrStepAlign);
}

TEST(FilterSeparable, MxcsrAroundTheRun) {
  const Wyq32f f[3] = {0.25f, 0.5f, 0.25f};
  SepSpec sp(3, 3, true);
  ASSERT_EQ(wyqiFilterSeparableInit_32f_L(f, f, {3, 3}, Elem32f, 1, sp.spec), StatusOk);
  std::vector<Wyq32f> src(64, 1e-39f), dst(64);  // denormal operands
  std::vector<Wyq8u> buf(8192);
  const unsigned saved = _mm_getcsr();
  struct {
    unsigned entry;
    bool exact;  // the entry word comes back whole
  } cases[] = {{0x1E80 /* denormal mask clear */, true}, {0x1F80 /* mask set, flag clear: a denormal met */, true},
               {0x1F82 /* mask and flag set */, false}};
  for (auto& c : cases) {
    _mm_setcsr(c.entry);
    const StatusCode st =
        wyqiFilterSeparable_32f_C1R_L(src.data(), 32, dst.data(), 32, {8, 8}, BorderRepl, 0, sp.spec, buf.data());
    const unsigned after = _mm_getcsr();
    _mm_setcsr(saved);
    EXPECT_EQ(st, StatusOk);
    if (c.exact)
      EXPECT_EQ(after, c.entry);
    else
      EXPECT_EQ(after & 0xFF80u, c.entry & 0xFF80u);
  }
}

TEST(FilterSeparable, BuildsAgree) {
  const int w = 37, H = 11;
  Rng rng(5);
  std::vector<Wyq16s> r(7), c(5);
  for (auto& v : r) v = static_cast<Wyq16s>(static_cast<int>(rng.next() % 200) - 50);
  for (auto& v : c) v = static_cast<Wyq16s>(static_cast<int>(rng.next() % 200) - 50);
  SepSpec sp(7, 5, false, 16);
  ASSERT_EQ(wyqiFilterSeparableInit_16s_L(r.data(), c.data(), {7, 5}, 999, 0, Elem8u, 3, sp.spec), StatusOk);
  std::vector<Wyq8u> src(static_cast<size_t>(w) * 3 * H);
  for (auto& v : src) v = static_cast<Wyq8u>(rng.next());
  const Wyq8u value[3] = {1, 200, 77};
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiFilterSeparable_8u16s_C3R_L", src.size(),
                          [&](decltype(&wyqiFilterSeparable_8u16s_C3R_L) f, Wyq16s* out) {
                            std::vector<Wyq8u> buf(1 << 16);
                            return f(src.data(), w * 3, out, w * 6, {w, H}, BorderConst, value, sp.spec, buf.data());
                          }));
  std::vector<Wyq32f> rf(11), cf(9), fs(static_cast<size_t>(w) * 4 * H);
  for (auto& v : rf) v = static_cast<float>(rng.next() % 1000) / 333.0f;
  for (auto& v : cf) v = static_cast<float>(rng.next() % 1000) / 777.0f;
  for (auto& v : fs) v = pixel<Wyq32f>(rng);
  SepSpec s2(11, 9, true, 4);
  ASSERT_EQ(wyqiFilterSeparableInit_32f_L(rf.data(), cf.data(), {11, 9}, Elem32f, 4, s2.spec), StatusOk);
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiFilterSeparable_32f_C4R_L", fs.size(),
                          [&](decltype(&wyqiFilterSeparable_32f_C4R_L) f, Wyq32f* out) {
                            std::vector<Wyq8u> buf(1 << 16);
                            return f(fs.data(), w * 16, out, w * 16, {w, H}, BorderMirr, cf.data(),
                                     s2.spec, buf.data());
                          }));
}

}  // namespace
}  // namespace wyq::test
