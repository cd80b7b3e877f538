// Masked and channel-of-interest means and deviations against references from the definitions: exact
// integer sums for 8u and 16u (the 16u variance about its offset), and for 32f plain code following the
// stated lanes (column mod 4 from the row start), merge points (once, per row, per pair of rows, the
// masked mean's groups of eight joined every 240 groups) and the second pass, bit for bit at element
// offsets 0 … 15; worked values, large full-scale rows, the check orders and every build's agreement.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/crossbuild.h"
#include "support/test_code.h"
#include "vision/stats/mstat.h"

namespace wyq::test::mstat {
namespace {

struct Res {
  double mean = 0, dev = 0;
};

// ---- references ------------------------------------------------------------------------------------------

template <class T>
bool selected(const Plane<uint8_t>* m, int x, int y) { return !m || m->at(x, y) != 0; }

template <class T>
Res refInteger(const Plane<T>& s, const Plane<uint8_t>* m, int ch) {
  uint64_t s1 = 0, s2 = 0;  // below 2^63 for every region
  int64_t n = 0;
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x)
      if (selected<T>(m, x, y)) {
        const uint64_t v = s.at(x, y, ch);
        s1 += v;
        s2 += v * v;
        ++n;
      }
  if (!n) return {};
  const double dn = static_cast<double>(n), S1 = static_cast<double>(s1), S2 = static_cast<double>(s2);
  const double mu = S1 / dn;
  double var;
  if (sizeof(T) == 2) {
    const int64_t n30 = n * (int64_t{1} << 30);
    const double l = S2 - (65536.0 * S1 - static_cast<double>(n30));
    const double o = static_cast<double>(static_cast<int64_t>(s1) * 65536 - n30);
    var = (l + o) / dn - mu * mu;
  } else {
    var = S2 / dn - mu * mu;
  }
  return {mu, std::sqrt(std::fabs(var))};
}

enum class Join { Once, Row, Pair };

Res refFloat(const Plane<float>& s, const Plane<uint8_t>* m, int ch, Join join) {
  float a[4] = {}, b[4] = {};
  double S1 = 0, S2 = 0;
  int64_t n = 0;
  for (int y = 0; y < s.h; ++y) {
    for (int x = 0; x < s.w; ++x)
      if (selected<float>(m, x, y)) {
        const float v = s.at(x, y, ch);
        a[x % 4] = a[x % 4] + v;
        b[x % 4] = b[x % 4] + v * v;
        ++n;
      }
    const bool last = y == s.h - 1;
    if (join == Join::Row || (join == Join::Pair && (y % 2 == 1 || last))) {
      for (int j = 0; j < 4; ++j) {
        S1 = S1 + a[j];
        S2 = S2 + b[j];
        a[j] = b[j] = 0;
      }
    }
  }
  if (join == Join::Once) {
    S1 = ((a[0] + a[1]) + a[2]) + a[3];
    S2 = ((b[0] + b[1]) + b[2]) + b[3];
  }
  if (!n) return {};
  const double mu = S1 / n;
  double dev = std::sqrt(std::fabs(S2 / n - mu * mu));
  if (0.05 * mu * mu > dev * dev) {
    const int lanes = m ? 4 : 8;
    float l[8] = {};
    const float mf = static_cast<float>(mu);
    for (int y = 0; y < s.h; ++y)
      for (int x = 0; x < s.w; ++x)
        if (selected<float>(m, x, y)) {
          const float d = s.at(x, y, ch) - mf;
          l[x % lanes] = l[x % lanes] + d * d;
        }
    float t = 0;
    for (int j = 0; j < lanes; ++j) t = j ? t + l[j] : l[0];
    dev = std::sqrt(static_cast<double>(t) / n);
  }
  return {mu, dev};
}

Join joinOf(int w, int h, int C, bool masked) {
  if (masked) return Join::Row;
  const int64_t px = int64_t{w} * h;
  if (C == 1) return (px <= 5000 || w < 4) ? Join::Once : px < 100000 ? Join::Row : Join::Pair;
  return px < 5000 ? Join::Once : Join::Row;
}

// The masked 32f mean of one channel: groups of eight into four lanes joined every 240 groups (first
// after 239) and at the end; a row's pixels after its last group summed apart and added at its end.
double refMean32fC1(const Plane<float>& s, const Plane<uint8_t>& m) {
  float lane[4] = {};
  double total = 0;
  int64_t groups = 0, n = 0;
  for (int y = 0; y < s.h; ++y) {
    const int full = s.w / 8 * 8;
    for (int g = 0; g < full; g += 8) {
      for (int j = 0; j < 4; ++j) lane[j] = lane[j] + (m.at(g + j, y) ? s.at(g + j, y) : 0.0f);
      for (int j = 0; j < 4; ++j) lane[j] = lane[j] + (m.at(g + 4 + j, y) ? s.at(g + 4 + j, y) : 0.0f);
      ++groups;
      if (groups % 240 == 239)
        for (int j = 0; j < 4; ++j) total += lane[j], lane[j] = 0;
    }
    float tail = 0;
    for (int x = 0; x < s.w; ++x) n += m.at(x, y) != 0;
    for (int x = full; x < s.w; ++x)
      if (m.at(x, y)) tail += s.at(x, y);
    total += tail;
  }
  for (int j = 0; j < 4; ++j) total += lane[j];
  return n ? total / n : 0.0;
}
double refMean32fC3(const Plane<float>& s, const Plane<uint8_t>& m, int ch) {
  double total = 0;
  int64_t n = 0;
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x)
      if (m.at(x, y)) total += s.at(x, y, ch), ++n;
  return n ? total / n : 0.0;
}

// ---- the calls ---------------------------------------------------------------------------------------

template <class T>
struct Fns;
#define WYQ_FNS(t)                                                                                      \
  template <>                                                                                           \
  struct Fns<Wyq##t> {                                                                                  \
    static constexpr auto mean1 = wyqiMean_##t##_C1MR;                                                  \
    static constexpr auto mean3 = wyqiMean_##t##_C3CMR;                                                 \
    static constexpr auto c1r = wyqiMean_StdDev_##t##_C1R;                                              \
    static constexpr auto c1mr = wyqiMean_StdDev_##t##_C1MR;                                            \
    static constexpr auto c3cr = wyqiMean_StdDev_##t##_C3CR;                                            \
    static constexpr auto c3cmr = wyqiMean_StdDev_##t##_C3CMR;                                          \
  };
WYQ_FNS(8u)
WYQ_FNS(16u)
WYQ_FNS(32f)

// One form: C channels, masked or not; returns the status, writes mean and deviation.
template <class T>
StatusCode call(Plane<T>& s, Plane<uint8_t>* m, int coi, Res& r) {
  using F = Fns<T>;
  const Size2D roi{s.w, s.h};
  if (s.C == 1)
    return m ? F::c1mr(s.data(), s.step(), m->data(), m->step(), roi, &r.mean, &r.dev)
             : F::c1r(s.data(), s.step(), roi, &r.mean, &r.dev);
  return m ? F::c3cmr(s.data(), s.step(), m->data(), m->step(), roi, coi, &r.mean, &r.dev)
           : F::c3cr(s.data(), s.step(), roi, coi, &r.mean, &r.dev);
}

template <class T>
Res reference(const Plane<T>& s, const Plane<uint8_t>* m, int ch) {
  if constexpr (std::is_same_v<T, float>) return refFloat(s, m, ch, joinOf(s.w, s.h, s.C, m != nullptr));
  else return refInteger(s, m, ch);
}

template <class T>
void sweepType() {
  for (int C : {1, 3})
    for (bool masked : {false, true})
      for (int w : sweepWidths()) {
        const int h = 1 + w % 4, coi = 1 + w % 3, off = w % 16;
        Plane<T> s(w, h, C, off);
        if constexpr (std::is_same_v<T, float>) fillModerate(s, 100 + w);
        else s.fill(100 + w);
        Plane<uint8_t> m = makeMask(w, h, 7 + w, 0.6, w % 7);
        Res got, want = reference(s, masked ? &m : nullptr, C == 3 ? coi - 1 : 0);
        ASSERT_EQ(call(s, masked ? &m : nullptr, coi, got), StatusOk);
        ASSERT_EQ(bitsOf(got.mean), bitsOf(want.mean)) << "C" << C << " masked " << masked << " w " << w;
        ASSERT_EQ(bitsOf(got.dev), bitsOf(want.dev)) << "C" << C << " masked " << masked << " w " << w;
        if (masked) {
          double mean = -1;
          const Size2D roi{w, h};
          ASSERT_EQ(C == 1 ? Fns<T>::mean1(s.data(), s.step(), m.data(), m.step(), roi, &mean)
                           : Fns<T>::mean3(s.data(), s.step(), m.data(), m.step(), roi, coi, &mean),
                    StatusOk);
          double wantMean = want.mean;
          if constexpr (std::is_same_v<T, float>) wantMean = C == 1 ? refMean32fC1(s, m) : refMean32fC3(s, m, coi - 1);
          ASSERT_EQ(bitsOf(mean), bitsOf(wantMean)) << "mean C" << C << " w " << w;
        }
        ASSERT_TRUE(s.img.intact());
      }
}

TEST(MaskedMean, EveryFormAndWidthAgainstReference) {
  sweepType<Wyq8u>();
  sweepType<Wyq16u>();
  sweepType<Wyq32f>();
}

// The 32f joins: whole-image single precision, per row and per pair of rows, at the sizes where the rule
// changes, the same bits at every element offset of the source.
TEST(MaskedMean, FloatJoinPointsAtEveryOffset) {
  struct Case {
    int w, h, C;
  };
  const Case cases[] = {{100, 50, 1}, {101, 50, 1}, {3, 2000, 1}, {499, 201, 1}, {400, 250, 1}, {401, 251, 1},
                        {100, 49, 3}, {100, 50, 3}, {7, 5, 3}};
  for (const Case& c : cases)
    for (int off = 0; off < 16; off += (c.w * c.h > 50000 ? 5 : 1)) {
      Plane<float> s(c.w, c.h, c.C, off, off % 4);
      fillModerate(s, 900 + c.w);
      Res got, want = reference(s, nullptr, c.C == 3 ? 1 : 0);
      ASSERT_EQ(call(s, nullptr, 2, got), StatusOk);
      ASSERT_EQ(bitsOf(got.mean), bitsOf(want.mean)) << c.w << "x" << c.h << " offset " << off;
      ASSERT_EQ(bitsOf(got.dev), bitsOf(want.dev)) << c.w << "x" << c.h << " offset " << off;
    }
  // The masked mean's 240-group joins across rows.
  Plane<float> s(77, 40, 1, 3);
  fillModerate(s, 5);
  Plane<uint8_t> m = makeMask(77, 40, 6, 0.9);
  double mean = 0;
  ASSERT_EQ(wyqiMean_32f_C1MR(s.data(), s.step(), m.data(), m.step(), {77, 40}, &mean), StatusOk);
  EXPECT_EQ(bitsOf(mean), bitsOf(refMean32fC1(s, m)));
}

TEST(MaskedMean, WorkedValues) {
  // 10 and 20 selected among others: 15 and 5.
  Plane<Wyq8u> s(4, 2, 1);
  const Wyq8u px[8] = {10, 99, 7, 200, 3, 20, 250, 1};
  for (int i = 0; i < 8; ++i) s.at(i % 4, i / 4) = px[i];
  Plane<uint8_t> m(4, 2, 1);
  m.fillConst(0);
  m.at(0, 0) = 1;
  m.at(1, 1) = 255;
  Res r;
  ASSERT_EQ(call(s, &m, 1, r), StatusOk);
  EXPECT_EQ(r.mean, 15.0);
  EXPECT_EQ(r.dev, 5.0);
  double mean = 0;
  ASSERT_EQ(wyqiMean_8u_C1MR(s.data(), s.step(), m.data(), m.step(), {4, 2}, &mean), StatusOk);
  EXPECT_EQ(mean, 15.0);

  // 16u constant 65535: deviation exactly 0 (the offset form), every 16u form.
  Plane<Wyq16u> u(4, 4, 3);
  u.fillConst(65535);
  Plane<uint8_t> all(4, 4, 1);
  all.fillConst(128);
  for (int C : {1, 3})
    for (bool masked : {false, true}) {
      Plane<Wyq16u> v(4, 4, C);
      v.fillConst(65535);
      ASSERT_EQ(call(v, masked ? &all : nullptr, 3, r), StatusOk);
      EXPECT_EQ(r.mean, 65535.0);
      EXPECT_EQ(bitsOf(r.dev), bitsOf(0.0));
    }

  // 32f 1000, 1000.001, 999.999: the second pass gives the deviation of the three floats.
  Plane<float> f(3, 1, 1);
  f.at(0, 0) = 1000.0f;
  f.at(1, 0) = 1000.001f;
  f.at(2, 0) = 999.999f;
  ASSERT_EQ(call(f, nullptr, 1, r), StatusOk);
  long double mu = (static_cast<long double>(f.at(0, 0)) + f.at(1, 0) + f.at(2, 0)) / 3, ss = 0;
  for (int x = 0; x < 3; ++x) ss += (f.at(x, 0) - mu) * (f.at(x, 0) - mu);
  const double trueDev = static_cast<double>(std::sqrt(ss / 3));
  EXPECT_NEAR(r.dev, trueDev, trueDev * 1e-3);
  EXPECT_EQ(bitsOf(r.dev), bitsOf(refFloat(f, nullptr, 0, Join::Once).dev));
}

// Where a masked 32f lane's sum meets two NaNs, the x86-64 builds keep the pixel's NaN in 32-byte
// registers' builds and the lane's in the others (their compilers' operand order, kept as results); an
// unselected NaN never enters. The NaNs fall in a step of sixteen pixels, of four, and the row's last
// pixels; the mean is the kept NaN widened to double.
TEST(MaskedMean, Float32MaskedNaNsKeepTheirOperandOrder) {
  const std::string c = WYQ_TEST_CODE;
  if (librarySanitized() || c[0] != 'j') GTEST_SKIP() << "NaN payloads of the x86-64 builds";
  const bool pixelFirst = c == "j8" || c == "j7";
  const float a = __builtin_bit_cast(float, 0x7FC01234u), b = __builtin_bit_cast(float, 0xFFC05678u);
  const float unselected = __builtin_bit_cast(float, 0x7FC0ABCDu);
  struct Case {
    int w, first, second;
  };
  for (const Case& k : {Case{7, 0, 4}, Case{8, 0, 4}, Case{16, 4, 12}, Case{23, 16, 20}, Case{40, 33, 37}}) {
    Plane<float> s(k.w, 1, 1, k.w % 5);
    Plane<uint8_t> m(k.w, 1, 1);
    for (int x = 0; x < k.w; ++x) s.at(x, 0) = static_cast<float>(x), m.at(x, 0) = 1;
    s.at(k.first, 0) = a;
    s.at(k.second, 0) = b;
    // an unselected NaN in the same lane between them
    if (k.second - k.first == 8) s.at(k.first + 4, 0) = unselected, m.at(k.first + 4, 0) = 0;
    Res r;
    ASSERT_EQ(call(s, &m, 1, r), StatusOk);
    EXPECT_EQ(bitsOf(r.mean), bitsOf(static_cast<double>(pixelFirst ? b : a))) << c << " w " << k.w;
  }
}

TEST(MaskedMean, EmptyMaskGivesZeros) {
  Plane<uint8_t> none(9, 3, 1);
  none.fillConst(0);
  auto check = [&](auto tag) {
    using T = decltype(tag);
    for (int C : {1, 3}) {
      Plane<T> s(9, 3, C);
      s.fill(3, 0.2);
      Res r{-1, -1};
      ASSERT_EQ(call(s, &none, 2, r), StatusOk);
      EXPECT_EQ(bitsOf(r.mean), bitsOf(0.0));
      EXPECT_EQ(bitsOf(r.dev), bitsOf(0.0));
      double mean = -1;
      ASSERT_EQ(C == 1 ? Fns<T>::mean1(s.data(), s.step(), none.data(), none.step(), {9, 3}, &mean)
                       : Fns<T>::mean3(s.data(), s.step(), none.data(), none.step(), {9, 3}, 2, &mean),
                StatusOk);
      EXPECT_EQ(bitsOf(mean), bitsOf(0.0));
    }
  };
  check(Wyq8u{});
  check(Wyq16u{});
  check(Wyq32f{});
}

// NaN and infinity in unselected pixels and in the other channels change nothing; null result pointers of
// the deviation forms are simply not written.
TEST(MaskedMean, UnselectedAndOtherChannelsIgnored) {
  Plane<float> s(21, 3, 3, 1);
  fillModerate(s, 44);
  Plane<uint8_t> m = makeMask(21, 3, 45, 0.5);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 21; ++x) {
      s.at(x, y, 0) = NAN;
      s.at(x, y, 2) = INFINITY;
      if (!m.at(x, y)) s.at(x, y, 1) = (x & 1) ? NAN : -INFINITY;
    }
  Res r;
  ASSERT_EQ(call(s, &m, 2, r), StatusOk);
  const Res want = refFloat(s, &m, 1, Join::Row);
  EXPECT_EQ(bitsOf(r.mean), bitsOf(want.mean));
  EXPECT_EQ(bitsOf(r.dev), bitsOf(want.dev));
  double mean = 0;
  ASSERT_EQ(wyqiMean_32f_C3CMR(s.data(), s.step(), m.data(), m.step(), {21, 3}, 2, &mean), StatusOk);
  EXPECT_EQ(bitsOf(mean), bitsOf(refMean32fC3(s, m, 1)));
  EXPECT_FALSE(std::isnan(mean));
  double only = 0;
  EXPECT_EQ(wyqiMean_StdDev_32f_C3CMR(s.data(), s.step(), m.data(), m.step(), {21, 3}, 2, nullptr, &only), StatusOk);
  EXPECT_EQ(bitsOf(only), bitsOf(want.dev));
  EXPECT_EQ(wyqiMean_StdDev_32f_C3CMR(s.data(), s.step(), m.data(), m.step(), {21, 3}, 2, nullptr, nullptr), StatusOk);
}

// Exact integer sums for rows whose sums of squares leave 32 bits (8u beyond 132,100 full-scale pixels,
// 16u values beyond 32,768), and the 4096 x 4096 mean of 255; one build per word size.
bool largeBuild() {
  const std::string c = WYQ_TEST_CODE;
  return c == "j8" || c == "r8";
}
TEST(MaskedMean, LargeFullScaleRowsAreExact) {
  if (!largeBuild()) GTEST_SKIP() << "large images run in the AVX2 builds";
  {
    Plane<Wyq8u> s(132101, 2, 1);
    s.fillConst(255);
    s.at(5, 1) = 0;
    Res r;
    ASSERT_EQ(call(s, nullptr, 1, r), StatusOk);
    const Res want = refInteger(s, nullptr, 0);
    EXPECT_EQ(bitsOf(r.mean), bitsOf(want.mean));
    EXPECT_EQ(bitsOf(r.dev), bitsOf(want.dev));
  }
  {
    Plane<Wyq16u> s(32769, 2, 3);
    s.fillConst(65535);
    s.at(9, 0, 1) = 1;
    Plane<uint8_t> m(32769, 2, 1);
    m.fillConst(1);
    Res r;
    ASSERT_EQ(call(s, &m, 2, r), StatusOk);
    const Res want = refInteger(s, &m, 1);
    EXPECT_EQ(bitsOf(r.mean), bitsOf(want.mean));
    EXPECT_EQ(bitsOf(r.dev), bitsOf(want.dev));
    double mean = 0;
    ASSERT_EQ(wyqiMean_16u_C3CMR(s.data(), s.step(), m.data(), m.step(), {32769, 2}, 2, &mean), StatusOk);
    EXPECT_EQ(bitsOf(mean), bitsOf(want.mean));
  }
  {
    Plane<Wyq8u> s(4096, 4096, 1, 0, 0);
    s.fillConst(255);
    Plane<uint8_t> m(4096, 4096, 1, 0, 0);
    m.fillConst(255);
    double mean = 0;
    ASSERT_EQ(wyqiMean_8u_C1MR(s.data(), s.step(), m.data(), m.step(), {4096, 4096}, &mean), StatusOk);
    EXPECT_EQ(mean, 255.0);
  }
}

// One-channel 8u rows keep their sums in registers from one row to the next and empty the squares every
// 4,096 registers: every width to three 32-byte registers and one, heights 1-9, random and full-scale
// bytes, masked and not, source and mask packed against a no-access page after or before; then a
// full-scale 1000 x 600 image, whose runs of registers end inside rows and whose squares would wrap a
// 32-bit lane (and its total past 2^32) if a run were not emptied.
TEST(MaskedMean, EightBitRegistersRunAcrossRows) {
  GuardedArena src(1 << 12), msk(1 << 12);
  auto check = [&](Plane<Wyq8u>& s, Plane<uint8_t>& m, bool masked, Guard side) {
    const int w = s.w, h = s.h;
    std::vector<Wyq8u> packed(static_cast<size_t>(w) * h), mpacked(packed.size());
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) packed[size_t(y) * w + x] = s.at(x, y), mpacked[size_t(y) * w + x] = m.at(x, y);
    const Wyq8u* sp = src.place(packed, side);
    const Wyq8u* mp = msk.place(mpacked, side);
    const Res want = refInteger(s, masked ? &m : nullptr, 0);
    Res got{-1, -1};
    const Size2D roi{w, h};
    ASSERT_EQ(masked ? wyqiMean_StdDev_8u_C1MR(sp, w, mp, w, roi, &got.mean, &got.dev)
                     : wyqiMean_StdDev_8u_C1R(sp, w, roi, &got.mean, &got.dev),
              StatusOk);
    ASSERT_EQ(bitsOf(got.mean), bitsOf(want.mean)) << w << " x " << h << " masked " << masked;
    ASSERT_EQ(bitsOf(got.dev), bitsOf(want.dev)) << w << " x " << h << " masked " << masked;
    if (masked) {
      double mean = -1;
      ASSERT_EQ(wyqiMean_8u_C1MR(sp, w, mp, w, roi, &mean), StatusOk);
      ASSERT_EQ(bitsOf(mean), bitsOf(want.mean)) << w << " x " << h;
    }
  };
  for (int w = 1; w <= 3 * 32 + 1; ++w)
    for (int h = 1; h <= 9; ++h)
      for (bool full : {false, true}) {
        Plane<Wyq8u> s(w, h, 1);
        if (full) s.fillConst(255);
        else s.fill(300 + 9 * w + h);
        Plane<uint8_t> m = makeMask(w, h, 41 + w * h, full ? 0.9 : 0.6);
        for (bool masked : {false, true})
          for (Guard side : {Guard::After, Guard::Before}) check(s, m, masked, side);
      }
  Plane<Wyq8u> s(1000, 600, 1, 0, 0);
  s.fillConst(255);
  s.at(7, 599) = 3;
  Plane<uint8_t> m(1000, 600, 1, 0, 0);
  m.fillConst(1);
  m.at(999, 0) = 0;
  for (bool masked : {false, true}) check(s, m, masked, Guard::After);
}

// The check orders: pointers, size, steps in each type's order, then the channel of interest.
TEST(MaskedMean, CheckOrder) {
  std::vector<uint8_t> buf(4096, 1);
  const void* p = buf.data();
  const Wyq8u* m = buf.data();
  double r = 0, d = 0;
  auto u8 = static_cast<const Wyq8u*>(p);
  auto u16 = static_cast<const Wyq16u*>(p);
  auto f32 = static_cast<const Wyq32f*>(p);
  struct Case {
    const char* what;
    StatusCode got, want;
  };
  const Case cases[] = {
      {"null mean", wyqiMean_8u_C1MR(u8, 8, m, 8, {4, 2}, nullptr), ErrNullPointer},
      {"null mask before size", wyqiMean_StdDev_8u_C1MR(u8, 8, nullptr, 8, {0, 2}, &r, &d), ErrNullPointer},
      {"null source before coi", wyqiMean_StdDev_8u_C3CR(nullptr, 12, {4, 2}, 0, &r, &d), ErrNullPointer},
      {"null results allowed", wyqiMean_StdDev_8u_C1R(u8, 8, {4, 2}, nullptr, nullptr), StatusOk},
      {"size", wyqiMean_StdDev_16u_C1R(u16, 1, {4, 0}, &r, &d), ErrSize},
      {"8u source step", wyqiMean_StdDev_8u_C3CMR(u8, 11, m, 4, {4, 2}, 9, &r, &d), ErrStep},
      {"8u mask step", wyqiMean_StdDev_8u_C1MR(u8, 4, m, 3, {4, 2}, &r, &d), ErrStep},
      {"8u odd step fine", wyqiMean_StdDev_8u_C1R(u8, 5, {4, 2}, &r, &d), StatusOk},
      {"16u step length first", wyqiMean_StdDev_16u_C1MR(u16, 7, m, 0, {4, 2}, &r, &d), ErrStep},
      {"16u alignment before mask", wyqiMean_StdDev_16u_C1MR(u16, 9, m, 0, {4, 2}, &r, &d), ErrStepAlign},
      {"16u mask after alignment", wyqiMean_16u_C3CMR(u16, 24, m, 3, {4, 2}, 0, &r), ErrStep},
      {"32f mask length before alignment", wyqiMean_32f_C1MR(f32, 18, m, 3, {4, 2}, &r), ErrStep},
      {"32f alignment", wyqiMean_StdDev_32f_C1MR(f32, 18, m, 4, {4, 2}, &r, &d), ErrStepAlign},
      {"coi 0", wyqiMean_StdDev_32f_C3CR(f32, 48, {4, 2}, 0, &r, &d), ErrChannelOfInterest},
      {"coi 4", wyqiMean_8u_C3CMR(u8, 12, m, 4, {4, 2}, 4, &r), ErrChannelOfInterest},
      {"coi after steps", wyqiMean_StdDev_16u_C3CMR(u16, 23, m, 4, {4, 2}, 4, &r, &d), ErrStep},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(MaskedMean, BuildsAgree) {
  Plane<float> s(67, 5, 3, 5);
  fillModerate(s, 3);
  Plane<uint8_t> m = makeMask(67, 5, 4);
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiMean_StdDev_32f_C3CMR", 2,
                          [&](decltype(&wyqiMean_StdDev_32f_C3CMR) f, double* out) {
                            return f(s.data(), s.step(), m.data(), m.step(), {67, 5}, 3, out, out + 1);
                          }));
  Plane<float> big(300, 400, 1, 1);
  fillModerate(big, 8);
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiMean_StdDev_32f_C1R", 2,
                          [&](decltype(&wyqiMean_StdDev_32f_C1R) f, double* out) {
                            return f(big.data(), big.step(), {300, 400}, out, out + 1);
                          }));
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiMean_32f_C1MR", 1, [&](decltype(&wyqiMean_32f_C1MR) f, double* out) {
    return f(s.data(), s.step(), m.data(), m.step(), {67, 5}, out);
  }));
}

}  // namespace
}  // namespace wyq::test::mstat
