// Products of packed spectra: bit for bit against a scalar reference per cell class (real cells, vertical
// and horizontal pairs, read from the layout's table), every size 1 .. 9 and 16, every layout and in-place
// form, the aliased calls, channel 3 of AC4, the check order, and agreement of the builds.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "support/buffers.h"
#include "support/compare.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

using R = decltype(&wyqiMulPack_32f_C1R);
using IR = decltype(&wyqiMulPack_32f_C1IR);
struct Form {
  const char* name;
  int K, T;
  bool conj;
  R r;
  IR ir;
};
#define WYQ_F(F, N, K, T, C) Form{#F "_" #N, K, T, C, wyqi##F##_32f_##N##R, wyqi##F##_32f_##N##IR}
const Form kForms[] = {WYQ_F(MulPack, C1, 1, 1, false),    WYQ_F(MulPack, C3, 3, 3, false),
                       WYQ_F(MulPack, C4, 4, 4, false),    WYQ_F(MulPack, AC4, 4, 3, false),
                       WYQ_F(MulPackConj, C1, 1, 1, true), WYQ_F(MulPackConj, C3, 3, 3, true),
                       WYQ_F(MulPackConj, C4, 4, 4, true), WYQ_F(MulPackConj, AC4, 4, 3, true)};

// Single roundings: volatile keeps every product and sum a separate single-precision operation.
float mul(float a, float b) {
  volatile float p = a * b;
  return p;
}
float add(float a, float b) {
  volatile float s = a + b;
  return s;
}
float sub(float a, float b) {
  volatile float s = a - b;
  return s;
}

// The expected product of dense images a and b (K floats per pixel) into d (channel 3 of AC4 kept).
void reference(const Form& f, const std::vector<float>& a, const std::vector<float>& b, std::vector<float>& d, int W,
               int H) {
  auto at = [&](const std::vector<float>& v, int r, int x, int c) { return v[(static_cast<size_t>(r) * W + x) * f.K + c]; };
  auto put = [&](int r, int x, int c, float v) { d[(static_cast<size_t>(r) * W + x) * f.K + c] = v; };
  auto cplx = [&](int r1, int x1, int r2, int x2, int c) {
    const float ar = at(a, r1, x1, c), ai = at(a, r2, x2, c), br = at(b, r1, x1, c), bi = at(b, r2, x2, c);
    if (f.conj) {
      put(r1, x1, c, add(mul(ar, br), mul(ai, bi)));
      put(r2, x2, c, sub(mul(ai, br), mul(ar, bi)));
    } else {
      put(r1, x1, c, sub(mul(ar, br), mul(ai, bi)));
      put(r2, x2, c, add(mul(ar, bi), mul(ai, br)));
    }
  };
  for (int c = 0; c < f.T; ++c) {
    std::vector<int> realCols{0};
    if (W % 2 == 0 && W > 1) realCols.push_back(W - 1);
    for (int x : realCols) {
      put(0, x, c, mul(at(a, 0, x, c), at(b, 0, x, c)));
      for (int j = 1; j <= (H + 1) / 2 - 1; ++j) cplx(2 * j - 1, x, 2 * j, x, c);
      if (H % 2 == 0 && H > 1) put(H - 1, x, c, mul(at(a, H - 1, x, c), at(b, H - 1, x, c)));
    }
    for (int v = 0; v < H; ++v)
      for (int k = 1; k <= (W + 1) / 2 - 1; ++k) cplx(v, 2 * k - 1, v, 2 * k, c);
  }
}

template <class T>
void put(SentinelImage<T>& img, const std::vector<T>& v, int rowElems) {
  for (int y = 0; y < img.height(); ++y)
    std::memcpy(img.row(y), &v[static_cast<size_t>(y) * rowElems], rowElems * sizeof(T));
}
template <class T>
std::vector<T> get(const SentinelImage<T>& img, int rowElems) {
  std::vector<T> v(static_cast<size_t>(rowElems) * img.height());
  for (int y = 0; y < img.height(); ++y)
    std::memcpy(&v[static_cast<size_t>(y) * rowElems], img.row(y), rowElems * sizeof(T));
  return v;
}

// Bit for bit, except that where two NaN operands meet either one's payload may come through (the order of
// the operands of a commutative addition is the compiler's); channel 3 of AC4 is exact.
::testing::AssertionResult matches(const Form& f, const std::vector<float>& got, const std::vector<float>& want) {
  for (size_t i = 0; i < got.size(); ++i) {
    uint32_t g, w;
    std::memcpy(&g, &got[i], 4);
    std::memcpy(&w, &want[i], 4);
    const bool product = static_cast<int>(i % f.K) < f.T;
    if (g == w || (product && got[i] != got[i] && want[i] != want[i])) continue;
    return ::testing::AssertionFailure() << "element " << i << ": got " << std::hex << g << ", expected " << w;
  }
  return ::testing::AssertionSuccess();
}

std::vector<float> withNanAlpha(std::vector<float> v, uint32_t base) {
  for (size_t i = 3; i < v.size(); i += 4) {
    const uint32_t bits = base + static_cast<uint32_t>(i);
    std::memcpy(&v[i], &bits, 4);
  }
  return v;
}

TEST(ImageMulPack, EveryCellClassEveryLayoutAndForm) {
  const int sizes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 16};
  for (const Form& f : kForms)
    for (int W : sizes)
      for (int H : sizes) {
        const int E = W * f.K;
        const size_t n = static_cast<size_t>(E) * H;
        std::vector<float> a(n), b(n), prior = randomVector<float>(n, 3 + W + H);
        fillRandom(a.data(), n, 1 + W * 17 + H, 0.05);
        fillRandom(b.data(), n, 2 + W * 17 + H, 0.05);
        if (f.T < f.K) {
          a = withNanAlpha(a, 0x7FA00000u);
          b = withNanAlpha(b, 0xFFA00000u);
          prior = withNanAlpha(prior, 0x7FC00001u);
        }
        std::vector<float> want = prior;
        reference(f, a, b, want, W, H);
        SentinelImage<float> ia(E, H, 4, 12), ib(E, H, 8, 20), id(E, H, 12, 4);
        put(ia, a, E);
        put(ib, b, E);
        put(id, prior, E);
        ASSERT_EQ(f.r(ia.data(), ia.step(), ib.data(), ib.step(), id.data(), id.step(), {W, H}), StatusOk);
        EXPECT_TRUE(matches(f, get(id, E), want)) << f.name << " " << W << "x" << H;
        EXPECT_TRUE(id.intact() && ia.intact() && ib.intact());
        // In place: pSrcDst = pSrc * pSrcDst (conjugate: pSrc * conj pSrcDst); channel 3 of b kept.
        std::vector<float> wantI = b;
        reference(f, a, b, wantI, W, H);
        ASSERT_EQ(f.ir(ia.data(), ia.step(), ib.data(), ib.step(), {W, H}), StatusOk);
        EXPECT_TRUE(matches(f, get(ib, E), wantI)) << f.name << " in place " << W << "x" << H;
        EXPECT_TRUE(ib.intact());
        // Aliased two-source calls: pDst = pSrc2 gives the in-place result; pDst = pSrc1 gives pSrc2 * pSrc1
        // (plain, the in-place form with the sources exchanged) or pSrc1 * conj pSrc2 (conjugate).
        put(ib, b, E);
        ASSERT_EQ(f.r(ia.data(), ia.step(), ib.data(), ib.step(), ib.data(), ib.step(), {W, H}), StatusOk);
        EXPECT_TRUE(matches(f, get(ib, E), wantI)) << f.name << " pDst = pSrc2";
        put(ib, b, E);
        std::vector<float> wantA = a;
        if (f.conj)
          reference(f, a, b, wantA, W, H);
        else
          reference(f, b, a, wantA, W, H);
        ASSERT_EQ(f.r(ia.data(), ia.step(), ib.data(), ib.step(), ia.data(), ia.step(), {W, H}), StatusOk);
        EXPECT_TRUE(matches(f, get(ia, E), wantA)) << f.name << " pDst = pSrc1";
      }
}

// Real cells multiply as reals in both families; a spectrum times its own conjugate has +0 imaginary parts
// and squares in its real cells.
TEST(ImageMulPack, RealCellsAndOwnConjugate) {
  for (bool conj : {false, true}) {
    std::vector<float> a{-2.0f}, b{3.0f}, d{0.0f};
    ASSERT_EQ((conj ? wyqiMulPackConj_32f_C1R : wyqiMulPack_32f_C1R)(a.data(), 4, b.data(), 4, d.data(), 4, {1, 1}),
              StatusOk);
    EXPECT_EQ(d[0], -6.0f);
  }
  const int W = 6, H = 5, n = W * H;
  std::vector<float> s(n), d(n);
  fillUniform(s.data(), n, 5, -3.0f, 3.0f);
  ASSERT_EQ(wyqiMulPackConj_32f_C1R(s.data(), 4 * W, s.data(), 4 * W, d.data(), 4 * W, {W, H}), StatusOk);
  auto bits = [](float v) {
    uint32_t b;
    std::memcpy(&b, &v, 4);
    return b;
  };
  for (int v = 0; v < H; ++v)
    for (int k = 1; k <= 2; ++k) EXPECT_EQ(bits(d[v * W + 2 * k]), 0u) << v << "," << k;
  for (int x : {0, W - 1}) {
    EXPECT_EQ(d[x], s[x] * s[x]);
    for (int j = 1; j <= 2; ++j) EXPECT_EQ(bits(d[2 * j * W + x]), 0u);
  }
}

TEST(ImageMulPack, CheckOrder) {
  std::vector<float> a(16), b(16), d(16);
  for (const Form& f : kForms) {
    EXPECT_EQ(f.r(a.data(), 0, b.data(), 64, d.data(), 64, {4, 4}), ErrStep) << f.name;
    EXPECT_EQ(f.r(a.data(), 64, b.data(), 64, d.data(), 64, {0, 4}), ErrSize);
    EXPECT_EQ(f.r(a.data(), 64, b.data(), 64, d.data(), 64, {4, -1}), ErrSize);
    EXPECT_EQ(f.r(a.data(), 0, b.data(), 64, d.data(), 64, {0, 4}), ErrStep);
    EXPECT_EQ(f.r(a.data(), 64, nullptr, 64, d.data(), 64, {0, 4}), ErrNullPointer);
    EXPECT_EQ(f.r(a.data(), 64, b.data(), 64, nullptr, 64, {4, 4}), ErrNullPointer);
    EXPECT_EQ(f.r(a.data(), 64, b.data(), 64, d.data(), -4, {4, 4}), ErrStep);
    EXPECT_EQ(f.ir(nullptr, 64, d.data(), 64, {0, 4}), ErrNullPointer);
    EXPECT_EQ(f.ir(a.data(), 64, d.data(), 0, {0, 4}), ErrStep);
    EXPECT_EQ(f.ir(a.data(), 64, d.data(), 64, {4, 0}), ErrSize);
  }
}

TEST(ImageMulPack, BuildsAgree) {
  const int W = 10, H = 7, n = W * H * 4;
  std::vector<float> a(n), b(n);
  fillRandom(a.data(), n, 8);
  fillRandom(b.data(), n, 9);
  for (const char* name : {"wyqiMulPack_32f_C4R", "wyqiMulPackConj_32f_AC4R", "wyqiMulPackConj_32f_C1R"})
    EXPECT_TRUE(buildsAgree("wyqimage", name, n, [&](R fn, float* out) {
      return fn(a.data(), 16 * W, b.data(), 16 * W, out, 16 * W, {W, H});
    }));
}

}  // namespace
