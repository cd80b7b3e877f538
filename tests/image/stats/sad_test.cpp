// Sums of absolute differences against a direct reference: every source and template shape up to the full
// source and 1 x 1, steps larger than the rows, every scale-factor class (ties at 1, 32 and 33, beyond),
// sums at and past 2^31 and 2^32, the 32f lanes by column index at any template address, the overlap test,
// the check order, the size query and the agreement of builds.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

template <class T>
T* rowOf(T* p, int step, int y) {
  return reinterpret_cast<T*>(reinterpret_cast<uintptr_t>(p) + static_cast<intptr_t>(y) * step);
}

// S / 2^sf to nearest, ties to even, saturated to 2^31 - 1; S exact.
int32_t scaleRef(uint64_t s, int sf) {
  long double q = std::ldexp(static_cast<long double>(s), -sf);
  const long double fl = std::floor(q);
  long double r = fl;
  if (q - fl > 0.5L || (q - fl == 0.5L && std::fmod(fl, 2.0L) != 0)) r = fl + 1;
  return r > 2147483647.0L ? 2147483647 : static_cast<int32_t>(r);
}

template <class T>
void sadRef(const T* src, int ss, Size2D sz, const T* tpl, int ts, Size2D tz, int sf, std::vector<int32_t>& out) {
  const int dw = sz.width - tz.width + 1, dh = sz.height - tz.height + 1;
  out.assign(static_cast<size_t>(dw) * dh, 0);
  for (int y = 0; y < dh; ++y)
    for (int x = 0; x < dw; ++x) {
      uint64_t s = 0;
      for (int j = 0; j < tz.height; ++j)
        for (int i = 0; i < tz.width; ++i) {
          const int64_t a = rowOf(src, ss, y + j)[x + i], b = rowOf(tpl, ts, j)[i];
          s += static_cast<uint64_t>(a > b ? a - b : b - a);
        }
      out[static_cast<size_t>(y) * dw + x] = scaleRef(s, sf);
    }
}

void sadRefF(const float* src, int ss, Size2D sz, const float* tpl, int ts, Size2D tz, std::vector<float>& out) {
  const int dw = sz.width - tz.width + 1, dh = sz.height - tz.height + 1;
  out.assign(static_cast<size_t>(dw) * dh, 0);
  for (int y = 0; y < dh; ++y)
    for (int x = 0; x < dw; ++x) {
      float t = 0, l[4] = {};
      for (int j = 0; j < tz.height; ++j)
        for (int i = 0; i < tz.width; ++i) {
          const float s = rowOf(src, ss, y + j)[x + i], p = rowOf(tpl, ts, j)[i];
          const float d = s < p ? p - s : s - p;
          if (i < tz.width / 4 * 4) l[i % 4] += d;
          else t += d;
        }
      out[static_cast<size_t>(y) * dw + x] = t + ((l[0] + l[2]) + (l[1] + l[3]));
    }
}

template <class T, class F>
void sweepInt(F fn) {
  Rng r(sizeof(T) * 3 + std::is_signed_v<T>);
  for (int sw : {1, 2, 5, 9, 17, 33, 530})
    for (int sh : {1, 2, 4})
      for (int tw : {1, 2, 3, 4, 5, 8, 9, sw})
        for (int th : {1, 2, sh}) {
          if (tw > sw || th > sh) continue;
          const int ss = (sw + 3) * sizeof(T), ts = (tw + 1) * sizeof(T);
          std::vector<T> src(static_cast<size_t>(ss / sizeof(T)) * sh), tpl(static_cast<size_t>(ts / sizeof(T)) * th);
          fillRandom(src.data(), src.size(), r.next());
          fillRandom(tpl.data(), tpl.size(), r.next());
          const int dw = sw - tw + 1, dh = sh - th + 1, ds = (dw + 2) * 4;
          for (int sf : {0, 1, 3, 16, 31, 32, 33, 64, 200}) {
            std::vector<int32_t> want;
            sadRef(src.data(), ss, {sw, sh}, tpl.data(), ts, {tw, th}, sf, want);
            SentinelImage<Wyq32s> dst(dw + 2, dh, 0, 4 * (sf % 16));
            ASSERT_EQ(fn(src.data(), ss, Size2D{sw, sh}, tpl.data(), ts, Size2D{tw, th}, dst.data(), ds, ShapeValid, sf),
                      StatusOk);
            for (int y = 0; y < dh; ++y)
              for (int x = 0; x < dw; ++x)
                ASSERT_EQ(rowOf(dst.data(), ds, y)[x], want[static_cast<size_t>(y) * dw + x])
                    << sw << "x" << sh << " tpl " << tw << "x" << th << " sf " << sf << " at " << x << "," << y;
            ASSERT_TRUE(dst.intact());
          }
        }
}

TEST(ImageSAD, IntegerShapesAndScales) {
  sweepInt<Wyq8u>(wyqiSAD_8u32s_C1RSfs);
  sweepInt<Wyq16u>(wyqiSAD_16u32s_C1RSfs);
  sweepInt<Wyq16s>(wyqiSAD_16s32s_C1RSfs);
}

// 8u sources with tight rows flush against a guard page on either side, widths about the vector blocks of
// positions, templates of up to 300 elements (16-bit partial sums in the vector rows: past 257 elements
// they carry into 32 bits) and values 255 against 0 (the largest differences).
TEST(ImageSAD, BytesInsideTheirRows) {
  Rng r(8);
  const Size2D templates[] = {{1, 1}, {3, 1}, {4, 4}, {17, 2}, {150, 2}};
  int n = 0;
  for (const Size2D t : templates)
    for (int dw = 1; dw <= 70; dw += dw < 40 ? 1 : 7)
      for (int extreme = 0; extreme < 2; ++extreme, ++n) {
        const int sw = dw + t.width - 1, sh = t.height + 1;
        GuardedImage<Wyq8u> src(sw, sh, sw, n % 2 ? Guard::Before : Guard::After);
        std::vector<Wyq8u> tpl(static_cast<size_t>(t.width) * t.height);
        for (int y = 0; y < sh; ++y)
          for (int x = 0; x < sw; ++x) src.row(y)[x] = extreme ? 255 : static_cast<Wyq8u>(r.next());
        for (Wyq8u& v : tpl) v = extreme ? 0 : static_cast<Wyq8u>(r.next());
        std::vector<int32_t> want;
        sadRef(src.data(), sw, {sw, sh}, tpl.data(), t.width, t, 0, want);
        const int dh = sh - t.height + 1;
        std::vector<Wyq32s> dst(static_cast<size_t>(dw) * dh, -1);
        ASSERT_EQ(
            wyqiSAD_8u32s_C1RSfs(src.data(), sw, {sw, sh}, tpl.data(), t.width, t, dst.data(), 4 * dw, ShapeValid, 0),
            StatusOk);
        for (size_t i = 0; i < dst.size(); ++i)
          ASSERT_EQ(dst[i], want[i]) << t.width << "x" << t.height << " dw " << dw << " at " << i;
      }
}

// The 32f lanes follow the template's column index: one result at every template address.
TEST(ImageSAD, FloatLanesByColumn) {
  Rng r(5);
  for (int tw : {1, 3, 4, 5, 7, 8, 11, 16, 19})
    for (int th : {1, 3}) {
      const int sw = tw + (tw == 19 ? 600 : 6), sh = th + 2;  // one source wider than two blocks of positions
      std::vector<float> src(static_cast<size_t>(sw) * sh), vals(static_cast<size_t>(tw) * th);
      for (float& v : src) v = static_cast<float>(std::ldexp(r.unit() - 0.5, static_cast<int>(r.below(30)) - 10));
      for (float& v : vals) v = static_cast<float>(std::ldexp(r.unit() - 0.5, static_cast<int>(r.below(30)) - 10));
      std::vector<float> want;
      sadRefF(src.data(), 4 * sw, {sw, sh}, vals.data(), 4 * tw, {tw, th}, want);
      const int dw = sw - tw + 1, dh = sh - th + 1;
      for (int off = 0; off < 16; off += 4) {
        std::vector<uint8_t> tb(vals.size() * 4 + 80);
        float* tpl = reinterpret_cast<float*>(tb.data() + (64 - reinterpret_cast<uintptr_t>(tb.data()) % 64) % 64 + off);
        std::memcpy(tpl, vals.data(), vals.size() * 4);
        std::vector<float> dst(static_cast<size_t>(dw) * dh, -1);
        ASSERT_EQ(wyqiSAD_32f_C1R(src.data(), 4 * sw, {sw, sh}, tpl, 4 * tw, {tw, th}, dst.data(), 4 * dw, ShapeValid),
                  StatusOk);
        ASSERT_EQ(std::memcmp(dst.data(), want.data(), dst.size() * 4), 0) << tw << "x" << th << " offset " << off;
      }
    }
}

TEST(ImageSAD, DocumentedValues) {
  // Ties at scale factor 1: 3 -> 2, 5 -> 2, 7 -> 4.
  const Wyq8u src[3] = {3, 5, 7}, zero[1] = {0};
  Wyq32s d[3] = {};
  ASSERT_EQ(wyqiSAD_8u32s_C1RSfs(src, 4, {3, 1}, zero, 4, {1, 1}, d, 12, ShapeValid, 1), StatusOk);
  EXPECT_EQ(d[0], 2);
  EXPECT_EQ(d[1], 2);
  EXPECT_EQ(d[2], 4);
  // 16u values above 32767 are unsigned, 16s differences reach 65535.
  const Wyq16u u[2] = {65535, 0};
  ASSERT_EQ(wyqiSAD_16u32s_C1RSfs(u, 4, {1, 1}, u + 1, 4, {1, 1}, d, 4, ShapeValid, 0), StatusOk);
  EXPECT_EQ(d[0], 65535);
  const Wyq16s s[2] = {-32768, 32767};
  ASSERT_EQ(wyqiSAD_16s32s_C1RSfs(s, 4, {1, 1}, s + 1, 4, {1, 1}, d, 4, ShapeValid, 32), StatusOk);
  EXPECT_EQ(d[0], 0);  // 65535 / 2^32 rounds to 0
  // A template larger than the source: nothing written.
  d[0] = 77;
  ASSERT_EQ(wyqiSAD_8u32s_C1RSfs(src, 4, {3, 1}, src, 4, {4, 1}, d, 12, ShapeValid, 0), StatusOk);
  EXPECT_EQ(d[0], 77);
}

// Sums at 2^31 and past 2^32 over one position of a 16u template of 32769 and 70000 pixels.
TEST(ImageSAD, LargeSums) {
  struct {
    int n;         // template pixels, one row
    int lastDiff;  // the difference of the last pixel (the others 65535)
    int sf;
    int32_t want;
  } const cases[] = {
      {32769, 32768, 0, 2147483647},  // 2^31: saturated
      {32769, 32768, 31, 1},          // exactly 1
      {32769, 32768, 32, 0},          // one half: to even
      {32769, 65535, 32, 1},          // above one half
      {32769, 65535, 33, 0},
      {70000, 65535, 0, 2147483647},  // 4587450000, past 2^32
      {70000, 65535, 1, 2147483647},
      {70000, 65535, 2, 1146862500},  // the 64-bit sum shows
  };
  for (const auto& c : cases) {
    std::vector<Wyq16u> src(static_cast<size_t>(c.n), 65535), tpl(static_cast<size_t>(c.n), 0);
    src.back() = static_cast<Wyq16u>(c.lastDiff);
    Wyq32s d = -1;
    ASSERT_EQ(wyqiSAD_16u32s_C1RSfs(src.data(), 2 * c.n, {c.n, 1}, tpl.data(), 2 * c.n, {c.n, 1}, &d, 4, ShapeValid, c.sf),
              StatusOk);
    EXPECT_EQ(d, c.want) << c.n << " sf " << c.sf;
  }
}

TEST(ImageSAD, OverlapAndChecks) {
  std::vector<Wyq8u> img(64 * 8, 1);
  Wyq32s d[64] = {};
  const Wyq8u* tpl = img.data() + 60 * 8;
  // A destination that begins inside a source row, and a template corner inside a destination row.
  EXPECT_EQ(wyqiSAD_8u32s_C1RSfs(img.data(), 64, {16, 4}, tpl, 64, {2, 2}, reinterpret_cast<Wyq32s*>(img.data() + 8), 64,
                                 ShapeValid, 0),
            ErrMode);
  std::vector<Wyq32s> dbuf(64);
  EXPECT_EQ(wyqiSAD_8u32s_C1RSfs(img.data(), 64, {16, 4}, reinterpret_cast<const Wyq8u*>(dbuf.data()) + 4, 64, {2, 1},
                                 dbuf.data(), 64, ShapeValid, 0),
            ErrMode);
  // The order: pointers, steps, sizes, shape, overlap, scale factor.
  EXPECT_EQ(wyqiSAD_8u32s_C1RSfs(nullptr, 0, {0, 0}, tpl, 0, {0, 0}, d, 0, 0, -1), ErrNullPointer);
  EXPECT_EQ(wyqiSAD_8u32s_C1RSfs(img.data(), 64, {0, 0}, tpl, 64, {0, 0}, d, 6, 0, -1), ErrStep);
  EXPECT_EQ(wyqiSAD_16u32s_C1RSfs(reinterpret_cast<const Wyq16u*>(img.data()), 63, {1, 1},
                                  reinterpret_cast<const Wyq16u*>(tpl), 64, {1, 1}, d, 4, ShapeValid, 0),
            ErrStep);
  EXPECT_EQ(wyqiSAD_32f_C1R(reinterpret_cast<const Wyq32f*>(img.data()), 64, {1, 1}, reinterpret_cast<const Wyq32f*>(tpl),
                            62, {1, 1}, reinterpret_cast<Wyq32f*>(d), 4, ShapeValid),
            ErrStep);
  EXPECT_EQ(wyqiSAD_8u32s_C1RSfs(img.data(), 64, {1, 0}, tpl, 64, {1, 1}, d, 4, 0, -1), ErrSize);
  EXPECT_EQ(wyqiSAD_8u32s_C1RSfs(img.data(), 64, {4, 4}, tpl, 64, {1, 1}, d, 16, ShapeFull, -1), ErrMode);
  EXPECT_EQ(wyqiSAD_8u32s_C1RSfs(img.data(), 64, {4, 4}, tpl, 64, {1, 1}, d, 16, ShapeSame, -1), ErrMode);
  EXPECT_EQ(wyqiSAD_8u32s_C1RSfs(img.data(), 64, {4, 4}, tpl, 64, {1, 1}, reinterpret_cast<Wyq32s*>(img.data() + 64), 16,
                                 ShapeValid, -1),
            ErrMode);
  EXPECT_EQ(wyqiSAD_8u32s_C1RSfs(img.data(), 64, {4, 4}, tpl, 64, {1, 1}, d, 16, ShapeValid, -1), ErrBadArgument);
  for (Wyq32s v : d) EXPECT_EQ(v, 0);
  // The size query.
  int32_t n = -1;
  EXPECT_EQ(wyqiSADGetBufferSize({8, 8}, {2, 2}, Elem16s, 1, ShapeValid, &n), StatusOk);
  EXPECT_EQ(n, 0);
  n = -1;
  EXPECT_EQ(wyqiSADGetBufferSize({8, 8}, {2, 2}, Elem16s, 1, ShapeValid, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiSADGetBufferSize({8, 8}, {2, 0}, Elem32s, 3, ShapeFull, &n), ErrSize);
  EXPECT_EQ(wyqiSADGetBufferSize({8, 8}, {2, 2}, Elem32s, 3, ShapeFull, &n), ErrDataType);
  EXPECT_EQ(wyqiSADGetBufferSize({8, 8}, {2, 2}, Elem8u, 3, ShapeValid, &n), ErrMode);
  EXPECT_EQ(wyqiSADGetBufferSize({8, 8}, {2, 2}, Elem32f, 1, ShapeSame, &n), ErrMode);
  EXPECT_EQ(n, -1);
}

TEST(ImageSAD, BuildsAgree) {
  std::vector<Wyq32f> src(40 * 9), tpl(13 * 3 + 1);
  Rng r(2);
  for (float& v : src) v = static_cast<float>(r.unit() * 100);
  for (float& v : tpl) v = static_cast<float>(r.unit() * 100);
  const int dw = 40 - 13 + 1, dh = 9 - 3 + 1;
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiSAD_32f_C1R", static_cast<size_t>(dw) * dh,
                          [&](decltype(&wyqiSAD_32f_C1R) f, Wyq32f* out) {
                            return f(src.data(), 160, {40, 9}, tpl.data() + 1, 52, {13, 3}, out, 4 * dw, ShapeValid);
                          }));
}

}  // namespace
