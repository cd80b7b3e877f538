// Image convolution entries: the argument checks in their order (nothing written on a failure), every
// path against a convolution by definition with a buffer of exactly the reported size against a guard
// page, operands in either order, integer rounding and saturation under every rounding mode, oversized
// plans refused before anything is written, and the builds agreeing bit for bit.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cfenv>
#include <cmath>
#include <cstring>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

namespace {

using wyq::test::Guard;
using wyq::test::GuardedBuffer;
using wyq::test::Rng;
using wyq::test::SentinelImage;

template <class T>
using IntFn = StatusCode (*)(const T*, int32_t, Size2D, const T*, int32_t, Size2D, T*, int32_t, int32_t, AlgType,
                             Wyq8u*);
using FltFn = StatusCode (*)(const Wyq32f*, int32_t, Size2D, const Wyq32f*, int32_t, Size2D, Wyq32f*, int32_t, AlgType,
                             Wyq8u*);

template <class T, int Ch>
struct Entry;
#define WYQ_TEST_CONV(T, CH, TYPE)                                                                                 \
  template <>                                                                                                     \
  struct Entry<Wyq##T, CH> {                                                                                      \
    static constexpr const char* name = "wyqiConv_" #T "_C" #CH "R";                                           \
    static constexpr int32_t type = TYPE;                                                                         \
    static StatusCode run(const Wyq##T* a, int32_t as, Size2D asz, const Wyq##T* b, int32_t bs, Size2D bsz,      \
                          Wyq##T* d, int32_t ds, int32_t divisor, AlgType alg, Wyq8u* buf) {                      \
      return call(&wyqiConv_##T##_C##CH##R, a, as, asz, b, bs, bsz, d, ds, divisor, alg, buf);                   \
    }                                                                                                             \
  };

template <class T>
StatusCode call(IntFn<T> f, const T* a, int32_t as, Size2D asz, const T* b, int32_t bs, Size2D bsz, T* d,
                int32_t ds, int32_t divisor, AlgType alg, Wyq8u* buf) {
  return f(a, as, asz, b, bs, bsz, d, ds, divisor, alg, buf);
}
StatusCode call(FltFn f, const Wyq32f* a, int32_t as, Size2D asz, const Wyq32f* b, int32_t bs, Size2D bsz, Wyq32f* d,
                int32_t ds, int32_t, AlgType alg, Wyq8u* buf) {
  return f(a, as, asz, b, bs, bsz, d, ds, alg, buf);
}
WYQ_TEST_CONV(8u, 1, Elem8u)
WYQ_TEST_CONV(8u, 3, Elem8u)
WYQ_TEST_CONV(8u, 4, Elem8u)
WYQ_TEST_CONV(16s, 1, Elem16s)
WYQ_TEST_CONV(16s, 3, Elem16s)
WYQ_TEST_CONV(16s, 4, Elem16s)
WYQ_TEST_CONV(32f, 1, Elem32f)
WYQ_TEST_CONV(32f, 3, Elem32f)
WYQ_TEST_CONV(32f, 4, Elem32f)
#undef WYQ_TEST_CONV

int32_t bufferSize(Size2D a, Size2D b, int32_t type, int32_t ch, AlgType alg) {
  int32_t n = -1;
  EXPECT_EQ(wyqiConvGetBufferSize(a, b, type, ch, alg, &n), StatusOk);
  return n;
}

// An operand: interleaved pixels, rows `pad` bytes longer than the pixels.
template <class T>
struct Operand {
  int32_t w, h, ch, step;
  std::vector<unsigned char> bytes;
  Operand(int32_t w_, int32_t h_, int32_t ch_, int32_t pad)
      : w(w_), h(h_), ch(ch_), step(w_ * ch_ * int32_t{sizeof(T)} + pad), bytes(static_cast<size_t>(step) * h_, 0) {}
  T* data() { return reinterpret_cast<T*>(bytes.data()); }
  T get(int32_t x, int32_t y, int32_t k) const {
    T v;
    std::memcpy(&v, bytes.data() + static_cast<size_t>(y) * step + (static_cast<size_t>(x) * ch + k) * sizeof(T), sizeof v);
    return v;
  }
  void set(int32_t x, int32_t y, int32_t k, T v) {
    std::memcpy(bytes.data() + static_cast<size_t>(y) * step + (static_cast<size_t>(x) * ch + k) * sizeof(T), &v, sizeof v);
  }
  void fill(Rng& rng, int32_t lo, int32_t hi) {
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x)
        for (int32_t k = 0; k < ch; ++k)
          set(x, y, k, static_cast<T>(lo + static_cast<int32_t>(rng.below(static_cast<uint64_t>(hi - lo + 1)))));
  }
};

// Convolution by definition: exact sums (double holds them for the data used here), the image operand
// being the one the shape names.
template <class T>
std::vector<double> reference(const Operand<T>& s1, const Operand<T>& s2, bool valid, int32_t* dw, int32_t* dh) {
  const bool swap = valid ? (s1.w < s2.w || s1.h < s2.h) : s1.w < s2.w;
  const Operand<T>& im = swap ? s2 : s1;
  const Operand<T>& k = swap ? s1 : s2;
  *dw = valid ? im.w - k.w + 1 : im.w + k.w - 1;
  *dh = valid ? im.h - k.h + 1 : im.h + k.h - 1;
  const int32_t ch = im.ch;
  std::vector<double> out(static_cast<size_t>(*dw) * *dh * ch, 0.0);
  for (int32_t y = 0; y < *dh; ++y)
    for (int32_t x = 0; x < *dw; ++x)
      for (int32_t c = 0; c < ch; ++c) {
        double s = 0;
        for (int32_t j = 0; j < k.h; ++j)
          for (int32_t i = 0; i < k.w; ++i) {
            const int32_t ix = valid ? x + k.w - 1 - i : x - i, iy = valid ? y + k.h - 1 - j : y - j;
            if (ix >= 0 && iy >= 0 && ix < im.w && iy < im.h)
              s += static_cast<double>(k.get(i, j, c)) * im.get(ix, iy, c);
          }
        out[(static_cast<size_t>(y) * *dw + x) * ch + c] = s;
      }
  return out;
}

// The integer result of an exact sum: times 1/divisor in single precision, to nearest even (or halves up
// for the full-shape 8u row forms), saturated.
template <class T>
int32_t finish(double sum, int32_t divisor, bool halvesUp) {
  const float v = static_cast<float>(sum) * (1.0f / static_cast<float>(divisor));
  const float lo = sizeof(T) == 1 ? 0.0f : -32768.0f, hi = sizeof(T) == 1 ? 255.0f : 32767.0f;
  if (halvesUp) return v > 255.0f ? 255 : v <= 0.0f ? 0 : static_cast<int32_t>(v + 0.5f);
  return static_cast<int32_t>(std::fmin(hi, std::fmax(lo, std::nearbyint(v))));
}

struct PathCase {
  Size2D a, b;
  AlgType alg;
  bool fft;  // the path the Parts' limits pick: by FFT (results within the transform's error)
};

// Every layout of one type over the cases; the buffer is exactly the reported size, at offsets 0 .. 63
// before a guard page; the destination's margins and the gaps between its rows must keep their sentinel.
template <class T, int Ch>
void checkPaths(const std::vector<PathCase>& cases, int32_t lo, int32_t hi, int32_t divisor) {
  using E = Entry<T, Ch>;
  Rng rng(Ch * 17 + sizeof(T));
  size_t off = 0;
  for (const PathCase& t : cases) {
    const bool valid = (t.alg >> 16) == 1;
    for (int order = 0; order < 2; ++order) {
      const Size2D a = order ? t.b : t.a, b = order ? t.a : t.b;
      Operand<T> s1(a.width, a.height, Ch, 4 * (order + 1)), s2(b.width, b.height, Ch, 2 * sizeof(T));
      s1.fill(rng, lo, hi);
      s2.fill(rng, lo, hi);
      int32_t dw, dh;
      const std::vector<double> want = reference(s1, s2, valid, &dw, &dh);
      const int32_t size = bufferSize(a, b, E::type, Ch, t.alg);
      off = (off + 23) % 64;
      GuardedBuffer<Wyq8u> buf(static_cast<size_t>(size) + off, Guard::After);
      SentinelImage<T> dst(dw * Ch, dh, 12, off % 16 * sizeof(T));
      ASSERT_EQ(E::run(s1.data(), s1.step, a, s2.data(), s2.step, b, dst.data(), dst.step(), divisor, t.alg,
                       buf.data() + off),
                StatusOk)
          << E::name << " " << a.width << "x" << a.height << " with " << b.width << "x" << b.height;
      ASSERT_TRUE(dst.intact()) << E::name;
      const int32_t imageWidth = valid ? 0 : (a.width < b.width ? b.width : a.width);
      const bool halvesUp = sizeof(T) == 1 && !valid && !t.fft && imageWidth < 4;
      for (int32_t y = 0; y < dh; ++y)
        for (int32_t x = 0; x < dw * Ch; ++x) {
          const double got = dst.row(y)[x], sum = want[static_cast<size_t>(y) * dw * Ch + x];
          if constexpr (sizeof(T) == 4) {
            if (t.fft) ASSERT_NEAR(got, sum, 1e-3 * (1 + std::fabs(sum))) << E::name << " at " << x << "," << y;
            else ASSERT_EQ(got, sum) << E::name << " at " << x << "," << y;
          } else {
            const int32_t w = finish<T>(sum, divisor, halvesUp);
            if (t.fft) ASSERT_LE(std::fabs(got - w), 1.0) << E::name << " at " << x << "," << y;
            else ASSERT_EQ(got, w) << E::name << " at " << x << "," << y << " (" << a.width << "x" << a.height
                                   << " with " << b.width << "x" << b.height << ")";
          }
        }
    }
  }
}

const AlgType kValid = 0x10000;

// The Parts' examples of each path, and kernels wider and taller than each other.
const std::vector<PathCase> kCases8u = {
    {{300, 200}, {11, 11}, AlgAuto, true},           // full by FFT, tiles of 54 x 54
    {{23, 17}, {9, 5}, AlgAuto, false},              // full direct
    {{1, 5}, {3, 2}, AlgAuto, false},                // full direct: the 3-wide row forms
    {{29, 29}, {19, 19}, AlgAuto | kValid, true},    // valid by FFT
    {{28, 28}, {19, 19}, AlgAuto | kValid, false},   // valid, large kernel, small output
    {{40, 9}, {6, 3}, AlgAuto | kValid, false},      // valid direct
    {{12, 8}, {12, 8}, AlgDirect | kValid, false},   // equal sizes: one pixel
    {{30, 10}, {7, 4}, AlgFFT | kValid, true},       // valid by FFT on request
};
const std::vector<PathCase> kCases16s = {
    {{90, 70}, {12, 11}, AlgAuto, true},
    {{41, 13}, {17, 3}, AlgAuto, false},
    {{3, 2}, {2, 7}, AlgAuto, false},
    {{33, 33}, {20, 20}, AlgAuto | kValid, true},
    {{30, 30}, {20, 20}, AlgAuto | kValid, false},
    {{35, 12}, {5, 7}, AlgDirect | kValid, false},
    {{20, 20}, {20, 20}, AlgAuto | kValid, false},
};
const std::vector<PathCase> kCases32f = {
    {{12, 12}, {10, 10}, AlgAuto, false},           // direct, dstArea 441
    {{12, 12}, {10, 10}, AlgFFT, true},             // one pass, 32 x 32
    {{70, 50}, {11, 11}, AlgAuto, true},            // tiled
    {{37, 6}, {24, 3}, AlgDirect, false},           // tap groups and remainder
    {{30, 30}, {15, 15}, AlgAuto | kValid, true},   // valid by FFT
    {{20, 20}, {15, 15}, AlgAuto | kValid, false},  // valid, large kernel, small output
    {{26, 9}, {7, 4}, AlgAuto | kValid, false},
    {{700, 4}, {3, 3}, AlgAuto | kValid, false},    // long rows: all kernel rows in one pass
    {{901, 9}, {7, 8}, AlgDirect | kValid, false},
    {{301, 13}, {11, 11}, AlgDirect | kValid, false},  // rows of several column chunks, odd width
};

TEST(ImageConv, PathsAgainstDefinition8u) {
  checkPaths<Wyq8u, 1>(kCases8u, 0, 15, 3);
  checkPaths<Wyq8u, 3>(kCases8u, 0, 15, 7);
  checkPaths<Wyq8u, 4>(kCases8u, 0, 15, -2);  // a negative divisor: every output 0
}
TEST(ImageConv, PathsAgainstDefinition16s) {
  checkPaths<Wyq16s, 1>(kCases16s, -100, 100, 5);
  checkPaths<Wyq16s, 3>(kCases16s, -100, 100, -3);
  checkPaths<Wyq16s, 4>(kCases16s, -100, 100, 1000);
}
TEST(ImageConv, PathsAgainstDefinition32f) {
  checkPaths<Wyq32f, 1>(kCases32f, -4, 4, 1);
  checkPaths<Wyq32f, 3>(kCases32f, -4, 4, 1);
  checkPaths<Wyq32f, 4>(kCases32f, -4, 4, 1);
}

// By FFT, each channel of a three- or four-channel result equals the one-channel result of that channel's planes,
// bit for bit (every transform, product and conversion works per channel): full and valid shapes, one tile
// and several, at a row step with padding; kernels that differ by channel, kernels equal in every channel
// (one spectrum serves them) and kernels equal but for one tap of the last channel.
enum KernelChannels { kernelsDiffer, kernelsEqual, lastKernelOneTapOff };
template <class T, int Ch>
void channelsAsPlanes(Size2D a, Size2D b, AlgType alg, int32_t lo, int32_t hi, KernelChannels kc) {
  Rng rng(77 + sizeof(T));
  Operand<T> s1(a.width, a.height, Ch, 4), s2(b.width, b.height, Ch, 2 * sizeof(T));
  s1.fill(rng, lo, hi);
  s2.fill(rng, lo, hi);
  if (kc != kernelsDiffer)
    for (int32_t y = 0; y < b.height; ++y)
      for (int32_t x = 0; x < b.width; ++x)
        for (int k = 1; k < Ch; ++k) s2.set(x, y, k, s2.get(x, y, 0));
  if (kc == lastKernelOneTapOff) {
    const T v = s2.get(b.width / 2, b.height / 2, Ch - 1);
    s2.set(b.width / 2, b.height / 2, Ch - 1, static_cast<T>(v == static_cast<T>(hi) ? v - 1 : v + 1));
  }
  const bool valid = alg & kValid;
  const int32_t dw = valid ? a.width - b.width + 1 : a.width + b.width - 1;
  const int32_t dh = valid ? a.height - b.height + 1 : a.height + b.height - 1;
  std::vector<T> d3(static_cast<size_t>(dw) * dh * Ch);
  std::vector<Wyq8u> buf3(static_cast<size_t>(bufferSize(a, b, Entry<T, Ch>::type, Ch, alg)));
  using E3 = Entry<T, Ch>;
  using E1 = Entry<T, 1>;
  const StatusCode st3 =
      E3::run(s1.data(), s1.step, a, s2.data(), s2.step, b, d3.data(), dw * Ch * int32_t{sizeof(T)}, 3, alg, buf3.data());
  ASSERT_EQ(st3, StatusOk);
  std::vector<Wyq8u> buf1(static_cast<size_t>(bufferSize(a, b, Entry<T, 1>::type, 1, alg)));
  for (int k = 0; k < Ch; ++k) {
    Operand<T> p1(a.width, a.height, 1, 0), p2(b.width, b.height, 1, 0);
    for (int32_t y = 0; y < a.height; ++y)
      for (int32_t x = 0; x < a.width; ++x) p1.data()[y * a.width + x] = s1.get(x, y, k);
    for (int32_t y = 0; y < b.height; ++y)
      for (int32_t x = 0; x < b.width; ++x) p2.data()[y * b.width + x] = s2.get(x, y, k);
    std::vector<T> d1(static_cast<size_t>(dw) * dh);
    const StatusCode st1 =
        E1::run(p1.data(), p1.step, a, p2.data(), p2.step, b, d1.data(), dw * int32_t{sizeof(T)}, 3, alg, buf1.data());
    ASSERT_EQ(st1, StatusOk);
    for (size_t i = 0; i < d1.size(); ++i)
      ASSERT_EQ(std::memcmp(&d1[i], &d3[i * Ch + k], sizeof(T)), 0)
          << E3::name << " " << a.width << "x" << a.height << " with " << b.width << "x" << b.height
          << " channel " << k << " at " << i;
  }
}

TEST(ImageConv, ChannelsByFftEqualEachChannel) {
  const struct {
    Size2D a, b;
    AlgType alg;
  } cases[] = {{{64, 64}, {11, 11}, AlgFFT}, {{12, 12}, {10, 10}, AlgFFT}, {{30, 30}, {15, 15}, AlgFFT | kValid},
               {{70, 9}, {5, 3}, AlgFFT}};
  for (const auto& c : cases)
    for (KernelChannels kc : {kernelsDiffer, kernelsEqual, lastKernelOneTapOff}) {
      channelsAsPlanes<Wyq8u, 3>(c.a, c.b, c.alg, 0, 255, kc);
      channelsAsPlanes<Wyq16s, 3>(c.a, c.b, c.alg, -3000, 3000, kc);
      channelsAsPlanes<Wyq32f, 3>(c.a, c.b, c.alg, -4, 4, kc);
      channelsAsPlanes<Wyq8u, 4>(c.a, c.b, c.alg, 0, 255, kc);
      channelsAsPlanes<Wyq32f, 4>(c.a, c.b, c.alg, -4, 4, kc);
    }
}

// A 32f row step that is not a whole number of floats reaches the same rows on the direct and FFT paths.
TEST(ImageConv, ByteStepsOnEveryPath) {
  Rng rng(9);
  Operand<Wyq32f> im(40, 30, 1, 6), k(5, 4, 1, 2);
  im.fill(rng, -4, 4);
  k.fill(rng, -4, 4);
  int32_t dw, dh;
  for (AlgType alg : {AlgType{AlgDirect}, AlgType{AlgFFT}, AlgDirect | kValid, AlgFFT | kValid}) {
    const bool valid = alg & kValid;
    const std::vector<double> want = reference(im, k, valid, &dw, &dh);
    std::vector<unsigned char> buf(static_cast<size_t>(bufferSize({40, 30}, {5, 4}, Elem32f, 1, alg)));
    const int32_t step = dw * 4 + 2;
    std::vector<unsigned char> dst(static_cast<size_t>(step) * dh + 4, 0);
    ASSERT_EQ(wyqiConv_32f_C1R(im.data(), im.step, {40, 30}, k.data(), k.step, {5, 4},
                               reinterpret_cast<Wyq32f*>(dst.data() + 2), step, alg, buf.data()),
              StatusOk);
    for (int32_t y = 0; y < dh; ++y)
      for (int32_t x = 0; x < dw; ++x) {
        float got;
        std::memcpy(&got, dst.data() + 2 + static_cast<size_t>(y) * step + 4 * x, 4);
        ASSERT_NEAR(got, want[static_cast<size_t>(y) * dw + x], 1e-3) << "alg " << alg << " at " << x << "," << y;
      }
  }
}

// Argument checks in order: each case breaks one argument and, where it shows the order, later ones too.
TEST(ImageConv, ArgumentChecksInOrder) {
  std::vector<Wyq8u> a(64, 1), b(64, 1);
  const Size2D sa{4, 4}, sb{2, 2};
  std::vector<Wyq8u> buf(static_cast<size_t>(bufferSize(sa, sb, Elem8u, 1, AlgAuto)) + 64, 0x77);
  struct Case {
    const char* what;
    bool nullA, nullB, nullD;
    Size2D sa, sb;
    int32_t as, bs, ds;
    bool nullBuf;
    int32_t divisor;
    AlgType alg;
    StatusCode want;
  };
  const Case cases[] = {
      {"pSrc1 before sizes", true, false, false, {0, 4}, sb, 4, 2, 5, false, 1, 0, ErrNullPointer},
      {"pSrc2", false, true, false, sa, sb, 4, 2, 5, false, 1, 0, ErrNullPointer},
      {"pDst before steps", false, false, true, sa, sb, 0, 2, 5, false, 1, 0, ErrNullPointer},
      {"width 1 before steps", false, false, false, {0, 4}, sb, 0, 2, 5, false, 1, 0, ErrSize},
      {"height 1", false, false, false, {4, 0}, sb, 4, 2, 5, false, 1, 0, ErrSize},
      {"width 2", false, false, false, sa, {0, 2}, 4, 2, 5, false, 1, 0, ErrSize},
      {"height 2 before a null buffer", false, false, false, sa, {2, -1}, 4, 2, 5, true, 1, 0, ErrSize},
      {"src1Step", false, false, false, sa, sb, 0, 2, 5, false, 1, 0, ErrStep},
      {"src2Step", false, false, false, sa, sb, 4, -2, 5, false, 1, 0, ErrStep},
      {"dstStep before a null buffer", false, false, false, sa, sb, 4, 2, 0, true, 1, 0, ErrStep},
      {"pBuffer before the divisor", false, false, false, sa, sb, 4, 2, 5, true, 0, 0, ErrNullPointer},
      {"divisor before the algorithm", false, false, false, sa, sb, 4, 2, 5, false, 0, 3, ErrDivisorZero},
      {"algorithm byte before the shape", false, false, false, sa, sb, 4, 2, 5, false, 1, 0x20003, ErrAlgorithm},
      {"shape 2", false, false, false, sa, sb, 4, 2, 5, false, 1, 0x20000, ErrAlgorithm},
      {"valid without a position", false, false, false, {5, 3}, {3, 5}, 5, 3, 5, false, 1, kValid, ErrSize},
      {"bytes 1 and 3 ignored", false, false, false, sa, sb, 4, 2, 5, false, -1, static_cast<AlgType>(0xFF00FF00), StatusOk},
  };
  for (const Case& t : cases) {
    SentinelImage<Wyq8u> dst(5, 5, 8);
    for (int y = 0; y < 5; ++y) std::memset(dst.row(y), 0x3C, 5);
    std::fill(buf.begin(), buf.end(), 0x77);
    const StatusCode st = wyqiConv_8u_C1R(t.nullA ? nullptr : a.data(), t.as, t.sa, t.nullB ? nullptr : b.data(), t.bs,
                                          t.sb, t.nullD ? nullptr : dst.data(), t.ds ? dst.step() : 0, t.divisor,
                                          t.alg, t.nullBuf ? nullptr : buf.data());
    EXPECT_EQ(st, t.want) << t.what;
    EXPECT_TRUE(dst.intact()) << t.what;
    if (t.want == StatusOk) {
      for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(dst.row(y)[x], 0) << "a negative divisor gives 0";
      continue;
    }
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 5; ++x) ASSERT_EQ(dst.row(y)[x], 0x3C) << t.what << ": the destination is untouched";
    for (Wyq8u v : buf) ASSERT_EQ(v, 0x77) << t.what << ": the buffer is untouched";
  }
  // The 32f full direct path needs no buffer, but a null one is still refused.
  std::vector<Wyq32f> f(16, 1.0f), g(4, 1.0f), d(25, 0.0f);
  EXPECT_EQ(wyqiConv_32f_C1R(f.data(), 16, {4, 4}, g.data(), 8, {2, 2}, d.data(), 20, AlgDirect, nullptr), ErrNullPointer);
  for (float v : d) EXPECT_EQ(v, 0.0f);
}

// Plans past 2^31 - 1 bytes are refused before any pixel or buffer byte is touched.
TEST(ImageConv, OversizedPlansRefused) {
  std::vector<Wyq8u> a(64, 1), d(64, 0x11), buf(64, 0x22);
  // Four channels, an 8000 x 4000 image with a 2200 x 2200 kernel: one FFT pass of 16384 x 8192.
  EXPECT_EQ(wyqiConv_8u_C4R(a.data(), 32000, {8000, 4000}, a.data(), 8800, {2200, 2200}, d.data(), 40796, 1, AlgAuto,
                            buf.data()),
            ErrSizeOverflow);
  std::vector<Wyq32f> f(16, 1.0f), fd(16, 2.0f);
  EXPECT_EQ(wyqiConv_32f_C3R(f.data(), 4, {40000, 40000}, f.data(), 4, {30000, 30000}, fd.data(), 4, AlgFFT,
                             buf.data()),
            ErrSizeOverflow);
  for (Wyq8u v : d) EXPECT_EQ(v, 0x11);
  for (Wyq8u v : buf) EXPECT_EQ(v, 0x22);
  for (float v : fd) EXPECT_EQ(v, 2.0f);
}

// Ties, saturation and negative divisors on the direct paths, the same under every rounding mode, and the
// caller's MXCSR unchanged.
TEST(ImageConv, IntegerRoundingUnderEveryMode) {
  const Wyq8u one = 1;
  const Wyq8u row3[3] = {1, 3, 5}, row5[5] = {1, 3, 5, 7, 9};
  const Wyq16s s16[6] = {5, 7, 10, 14, 32767, -32768}, k16 = 1, big = 300;
  std::vector<Wyq8u> buf(4096);
  for (int mode : {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO}) {
    std::fesetround(mode);
    const unsigned before = _mm_getcsr();
    Wyq8u d3[3], d5[5];
    Wyq16s d2[6], d4[6], dn[6], ds[6];
    EXPECT_EQ(wyqiConv_8u_C1R(row3, 3, {3, 1}, &one, 1, {1, 1}, d3, 3, 2, AlgDirect, buf.data()), StatusOk);
    EXPECT_EQ(wyqiConv_8u_C1R(row5, 5, {5, 1}, &one, 1, {1, 1}, d5, 5, 2, AlgDirect, buf.data()), StatusOk);
    EXPECT_EQ(wyqiConv_16s_C1R(s16, 12, {6, 1}, &k16, 2, {1, 1}, d2, 12, 2, AlgAuto, buf.data()), StatusOk);
    EXPECT_EQ(wyqiConv_16s_C1R(s16, 12, {6, 1}, &k16, 2, {1, 1}, d4, 12, 4, AlgAuto, buf.data()), StatusOk);
    EXPECT_EQ(wyqiConv_16s_C1R(s16, 12, {6, 1}, &k16, 2, {1, 1}, dn, 12, -2, AlgAuto, buf.data()), StatusOk);
    EXPECT_EQ(wyqiConv_16s_C1R(s16, 12, {6, 1}, &big, 2, {1, 1}, ds, 12, 1, AlgAuto | kValid, buf.data()), StatusOk);
    EXPECT_EQ(_mm_getcsr(), before) << "mode " << mode;
    std::fesetround(FE_TONEAREST);
    const int w3[3] = {1, 2, 3}, w5[5] = {0, 2, 2, 4, 4};  // halves up through the row forms, to even beyond
    for (int i = 0; i < 3; ++i) EXPECT_EQ(d3[i], w3[i]) << mode;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(d5[i], w5[i]) << mode;
    const int w2[6] = {2, 4, 5, 7, 16384, -16384}, w4[6] = {1, 2, 2, 4, 8192, -8192};
    const int wn[6] = {-2, -4, -5, -7, -16384, 16384}, wsat[6] = {1500, 2100, 3000, 4200, 32767, -32768};
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(d2[i], w2[i]) << mode << " at " << i;
      EXPECT_EQ(d4[i], w4[i]) << mode << " at " << i;
      EXPECT_EQ(dn[i], wn[i]) << mode << " at " << i;
      EXPECT_EQ(ds[i], wsat[i]) << mode << " at " << i;
    }
  }
  // 8u 255s with a 3 x 3 kernel of ones and divisor 9: 255 in the middle.
  const std::vector<Wyq8u> full(25, 255), ones(9, 1);
  Wyq8u d[49];
  EXPECT_EQ(wyqiConv_8u_C1R(full.data(), 5, {5, 5}, ones.data(), 3, {3, 3}, d, 7, 9, AlgDirect, buf.data()), StatusOk);
  EXPECT_EQ(d[3 * 7 + 3], 255);
}

TEST(ImageConv, BuildsAgree) {
  using wyq::test::buildsAgree;
  Rng rng(5);
  Operand<Wyq16s> a(37, 9, 3, 0), b(6, 4, 3, 0);
  a.fill(rng, -32768, 32767);
  b.fill(rng, -32768, 32767);
  std::vector<Wyq8u> buf(1 << 20);
  const int32_t dw = 42, dh = 12;
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiConv_16s_C3R", size_t(dw) * dh * 3, [&](IntFn<Wyq16s> fn, Wyq16s* d) {
    return fn(a.data(), a.step, {37, 9}, b.data(), b.step, {6, 4}, d, dw * 6, 65537, AlgDirect, buf.data());
  }));
  Operand<Wyq32f> f(45, 7, 1, 0), g(21, 5, 1, 0);
  for (auto* o : {&f, &g})
    for (int32_t y = 0; y < o->h; ++y)
      for (int32_t x = 0; x < o->w; ++x) o->set(x, y, 0, static_cast<float>(rng.unit() * 2 - 1));
  for (AlgType alg : {AlgType{AlgDirect}, AlgType{AlgFFT}, AlgAuto | kValid}) {
    const bool valid = alg & kValid;
    const int32_t w = valid ? 25 : 65, h = valid ? 3 : 11;
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqiConv_32f_C1R", size_t(w) * h, [&](FltFn fn, Wyq32f* d) {
      return fn(f.data(), f.step, {45, 7}, g.data(), g.step, {21, 5}, d, w * 4, alg, buf.data());
    })) << alg;
  }
  Operand<Wyq8u> p(70, 40, 4, 0), q(12, 11, 4, 0);
  p.fill(rng, 0, 255);
  q.fill(rng, 0, 255);
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiConv_8u_C4R", size_t(81) * 50 * 4, [&](IntFn<Wyq8u> fn, Wyq8u* d) {
    return fn(p.data(), p.step, {70, 40}, q.data(), q.step, {12, 11}, d, 81 * 4, 20000, AlgAuto, buf.data());
  }));
}

}  // namespace
