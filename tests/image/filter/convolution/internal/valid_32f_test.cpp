// Direct valid-shape convolution of 32f images: the three-channel groups of eight and row kernels of
// widths 1 to 7, the four-channel row kernel's two forms, and the one-channel general-filter routes, bit
// for bit against models of the addition orders (random data) or exact sums (small whole numbers), with
// operands at every 4-byte phase of a 16-byte boundary and steps that are not multiples of 4.
#include <cfenv>

#include "support/buffers.h"
#include "support/sweeps.h"
#include "valid_support.h"

using namespace convtest;

namespace {

using F = Wyq32f;

// Storing sums and adds of the row kernels of width w (the storing sum is also the row sum R of the last
// pixel of an odd-width row, which then becomes v + R).
float rowStore(const float* p, int32_t w) {
  switch (w) {
    case 1: return p[0];
    case 2: return p[0] + p[1];
    case 3: return p[0] + (p[1] + p[2]);
    case 4: return (p[0] + p[3]) + (p[1] + p[2]);
    case 5: return ((p[0] + p[4]) + p[3]) + (p[1] + p[2]);
    case 6: return (((p[0] + p[3]) + (p[1] + p[2])) + p[4]) + p[5];
    default: return ((((p[0] + p[3]) + (p[1] + p[2])) + p[4]) + p[5]) + p[6];
  }
}
float rowAdd(float v, const float* p, int32_t w) {
  if (w == 1) return v + p[0];
  if (w == 2) return (v + p[0]) + p[1];
  if (w == 3) return (v + p[0]) + (p[1] + p[2]);
  if (w == 5) return (((v + p[0]) + p[4]) + p[3]) + (p[1] + p[2]);
  float s = ((v + p[0]) + p[3]) + (p[1] + p[2]);
  for (int32_t j = 4; j < w; ++j) s = s + p[j];
  return s;
}

float modelC3(Img<F>& im, Img<F>& ker, int32_t x, int32_t y, int32_t k, int32_t dw) {
  const int32_t kw = ker.w, kh = ker.h, G = kw / 8, rem = kw % 8;
  const bool last = dw % 2 == 1 && x == dw - 1;
  float v = 0.0f, p[8];
  if (kw < 8) {
    for (int32_t kr = kh - 1; kr >= 0; --kr) {
      for (int32_t j = 0; j < kw; ++j) p[j] = im.get(x + j, y + kh - 1 - kr, k) * ker.get(kw - 1 - j, kr, k);
      v = kr == kh - 1 ? rowStore(p, kw) : last ? v + rowStore(p, kw) : rowAdd(v, p, kw);
    }
    return v;
  }
  for (int32_t kr = kh - 1; kr >= 0; --kr)
    for (int32_t g = 0; g < G; ++g) {
      for (int32_t t = 0; t < 8; ++t)
        p[t] = im.get(x + 8 * g + t, y + kh - 1 - kr, k) * ker.get(kw - 1 - 8 * g - t, kr, k);
      const float S = ((((p[0] + p[3]) + (p[1] + p[2])) + p[4]) + p[5]) + (p[6] + p[7]);
      if (kr == kh - 1 && g == 0) v = S;
      else if (last) v = v + S;
      else v = (((((v + p[0]) + p[3]) + (p[1] + p[2])) + p[4]) + p[5]) + (p[6] + p[7]);
    }
  if (rem)
    for (int32_t kr = kh - 1; kr >= 0; --kr) {
      for (int32_t j = 0; j < rem; ++j)
        p[j] = im.get(x + 8 * G + j, y + kh - 1 - kr, k) * ker.get(rem - 1 - j, kr, k);
      v = last ? v + rowStore(p, rem) : rowAdd(v, p, rem);
    }
  return v;
}

float modelC4(Img<F>& im, Img<F>& ker, int32_t x, int32_t y, int32_t k, int32_t dw) {
  const int32_t kw = ker.w, kh = ker.h;
  float v = 0.0f;
  for (int32_t r = 0; r < kh; ++r) {
    auto p = [&](int32_t t) { return im.get(x + t, y + r, k) * ker.get(kw - 1 - t, kh - 1 - r, k); };
    if (dw < 8) {
      float T = 0.0f;
      for (int32_t j = 0; j < kw; ++j) T = T + p(j);
      v = T + v;
      continue;
    }
    int32_t o = 0;
    for (; o + 4 <= kw; o += 4) v = ((p(o + 2) + p(o + 1)) + p(o)) + (p(o + 3) + v);
    if (kw - o == 3) v = (p(o + 1) + p(o)) + (p(o + 2) + v);
    if (kw - o == 2) v = (v + p(o + 1)) + p(o);
    if (kw - o == 1) v = v + p(o);
  }
  return v;
}

// Layouts of the operands: pointer phase from a 16-byte boundary and row padding in bytes (2: steps that
// are not multiples of 4).
struct Layout {
  size_t off;
  int32_t pad;
};
constexpr Layout kLayouts[] = {{0, 0}, {4, 16}, {8, 4}, {12, 2}, {0, 48}};

template <int Ch>
void sweep(int32_t kwMax, int seed) {
  wyq::test::Rng rng(static_cast<uint64_t>(seed));
  int32_t n = 0;
  for (int32_t kh = 1; kh <= 3; ++kh)
    for (int32_t kw = 1; kw <= kwMax; ++kw)
      for (int32_t dw = 1; dw <= 17; dw += (kw <= 9 || dw % 8 == 1 || dw % 8 == 0) ? 1 : 5)
        for (int32_t dh : {1, 3}) {
          const Layout L = kLayouts[n++ % 5], D = kLayouts[(n + kw) % 5];
          SCOPED_TRACE(testing::Message() << "kernel " << kw << "x" << kh << " dst " << dw << "x" << dh
                                          << " offsets " << L.off << "," << D.off << " pads " << L.pad << ","
                                          << D.pad);
          Img<F> im(dw + kw - 1, dh + kh - 1, Ch, L.pad, L.off), ker(kw, kh, Ch, 4, 4 * (kw % 4));
          im.random(rng, -1, 1);
          ker.random(rng, -1, 1);
          Call<F, Ch> call;
          call.run(im, ker, AlgDirect, 1, PathValidFirst, D.pad, D.off);
          ASSERT_EQ(call.status, StatusOk);
          call.expect([&](int32_t x, int32_t y, int32_t k) {
            return Ch == 3 ? modelC3(im, ker, x, y, k, dw) : modelC4(im, ker, x, y, k, dw);
          });
          if (testing::Test::HasFatalFailure()) return;
        }
}

TEST(ConvValid32f, ThreeChannelOrders) { sweep<3>(24, 1); }

TEST(ConvValid32f, FourChannelOrders) { sweep<4>(13, 2); }

// Kernels of eight columns or more on rows long enough for the runs of four vector blocks a phase at a time
// (and every tail after them), tall kernels among them.
TEST(ConvValid32f, ThreeChannelWideKernelsOnLongRows) {
  struct Kernel {
    int32_t w, h;
  };
  const Kernel kernels[] = {{8, 1}, {9, 11}, {11, 11}, {16, 2}, {15, 14}, {16, 14}, {11, 21}, {23, 3}};
  const int32_t widths[] = {1, 2, 7, 8, 9, 31, 32, 33, 39, 47, 64, 65, 97, 130};
  wyq::test::Rng rng(7);
  int32_t n = 0;
  for (const Kernel& kd : kernels)
    for (int32_t dw : widths) {
      const Layout L = kLayouts[n++ % 5], D = kLayouts[(n + kd.w) % 5];
      SCOPED_TRACE(testing::Message() << "kernel " << kd.w << "x" << kd.h << " dst width " << dw);
      Img<F> im(dw + kd.w - 1, 2 + kd.h - 1, 3, L.pad, L.off), ker(kd.w, kd.h, 3, 4, 4 * (kd.w % 4));
      im.random(rng, -1, 1);
      ker.random(rng, -1, 1);
      Call<F, 3> call;
      call.run(im, ker, AlgDirect, 1, PathValidFirst, D.pad, D.off);
      ASSERT_EQ(call.status, StatusOk);
      call.expect([&](int32_t x, int32_t y, int32_t k) { return modelC3(im, ker, x, y, k, dw); });
      if (testing::Test::HasFatalFailure()) return;
    }
}

// Kernels over destination row pairs, of 8 columns or more and narrower ones (the row kernel alone, the one
// column of two rows that stays off the pairs among them): widths 1 to 3 vectors + 1 and past the blocks of
// four vectors, heights 1 to 5 (an odd last row), kernels up to the tap table's 169 pixels and one past it,
// every rounding mode, signed zeros; the image and the destination flush against a no-access page on either side (rows
// one float apart from their pixels: steps that are not multiples of 16).
TEST(ConvValid32f, ThreeChannelRowPairsInsideTheirRows) {
  struct Kernel {
    int32_t w, h;
  };
  const Kernel kernels[] = {{8, 1}, {8, 2}, {9, 3}, {10, 4}, {11, 11}, {12, 5}, {13, 13}, {15, 7}, {16, 2}, {23, 3},
                            {14, 12}, {13, 14}, {1, 2}, {1, 3}, {2, 2}, {3, 3}, {4, 5}, {5, 2}, {6, 9},
                            {7, 24}, {7, 25}};
  std::vector<int32_t> widths;
  for (int32_t w = 1; w <= 25; ++w) widths.push_back(w);
  for (int32_t w : {31, 32, 33, 40, 41, 48, 49, 56, 57, 64, 65}) widths.push_back(w);
  wyq::test::Rng rng(17);
  auto value = [&] {
    const uint64_t r = rng.below(40);
    if (r == 0) return 0.0f;
    if (r == 1) return -0.0f;
    const float m = static_cast<float>(rng.unit() * 2.0 - 1.0);
    return r < 8 ? m * 1e6f : r < 14 ? m * 1e-3f : m;
  };
  int32_t n = 0;
  for (const Kernel& kd : kernels)
    for (int32_t dw : widths)
      for (int32_t dh = 1; dh <= 5; ++dh, ++n) {
        const wyq::test::Guard side = n % 2 ? wyq::test::Guard::Before : wyq::test::Guard::After;
        const wyq::test::RoundingMode& mode = wyq::test::kRoundingModes[n % 4];
        SCOPED_TRACE(testing::Message() << "kernel " << kd.w << "x" << kd.h << " dst " << dw << "x" << dh << ", "
                                        << mode.name);
        const int32_t iw = dw + kd.w - 1, ih = dh + kd.h - 1, istep = 12 * iw + 4, dstep = 12 * dw + 4;
        wyq::test::GuardedImage<float> im(3 * iw, ih, istep, side), out(3 * dw, dh, dstep, side);
        Img<F> ref(iw, ih, 3), ker(kd.w, kd.h, 3);
        // Every seventh case an image of positive values and a kernel of -0: each sum is -0 only if its first
        // pass stores (+0 + -0 is +0).
        const bool negativeZeros = n % 7 == 3;
        ref.fill([&](int32_t, int32_t, int32_t) { return negativeZeros ? std::fabs(value()) + 1.0f : value(); });
        ker.fill([&](int32_t, int32_t, int32_t) { return negativeZeros ? -0.0f : value(); });
        for (int32_t y = 0; y < ih; ++y) std::memcpy(im.row(y), ref.addr(0, y, 0), 12 * static_cast<size_t>(iw));
        ConvContext c{};
        bool swapped = false;
        int32_t total = 0;
        ASSERT_EQ(convPlan({iw, ih}, {kd.w, kd.h}, Elem32f, 3, AlgDirect | ShapeValid, &c, &swapped, &total), StatusOk);
        c.pImage = im.data();
        c.imageStep = istep;
        c.pKernel = ker.base();
        c.kernelStep = ker.step;
        c.pDst = out.data();
        c.dstStep = dstep;
        std::fesetround(mode.mode);
        const StatusCode status = convValidDirect<F, 3>(c);
        std::vector<float> want(static_cast<size_t>(3) * dw * dh);
        for (int32_t y = 0; y < dh; ++y)
          for (int32_t x = 0; x < dw; ++x)
            for (int32_t k = 0; k < 3; ++k) want[(static_cast<size_t>(y) * dw + x) * 3 + k] = modelC3(ref, ker, x, y, k, dw);
        std::fesetround(FE_TONEAREST);
        ASSERT_EQ(status, StatusOk);
        for (int32_t y = 0; y < dh; ++y)
          ASSERT_EQ(std::memcmp(out.row(y), want.data() + static_cast<size_t>(3) * dw * y, 12 * static_cast<size_t>(dw)), 0)
              << "row " << y;
      }
}

// Products that separate the groupings: one kernel row of ones and image values chosen so that the
// products are the ones given; the previous destination contents never enter.
TEST(ConvValid32f, ThreeChannelGroupings) {
  const float B = 16777216.0f;  // 2^24
  struct Case {
    std::vector<float> products;  // P0 .. P(w-1), image values against kernel ones
    float want;
  };
  const Case cases[] = {{{B, 1, 1}, B + 2},       {{B, 1, 1, -B}, 2},           {{B, 0, 0, 1, -B}, 1},
                        {{B, 1, 1, 0, -B, 0}, 2}, {{B, 1, 1, 0, -B, 0, 0}, 2}};
  for (const Case& t : cases) {
    const int32_t w = static_cast<int32_t>(t.products.size());
    Img<F> im(w, 1, 3), ker(w, 1, 3);
    im.fill([&](int32_t x, int32_t, int32_t) { return t.products[static_cast<size_t>(x)]; });
    ker.fill([](int32_t, int32_t, int32_t) { return 1.0f; });
    Call<F, 3> call;
    call.run(im, ker, AlgAuto, 1, PathValidFirst);
    call.expect([&](int32_t, int32_t, int32_t) { return t.want; });
  }
  // Adding with width 2 onto v = 2^24 (kernel 10 wide: one group of eight, then the width-2 remainder):
  // in a block (2^24 + 1) + 1 = 2^24, the single trailing pixel of an odd row 2^24 + (1 + 1).
  Img<F> im(12, 1, 3), ker(10, 1, 3);
  im.fill([](int32_t, int32_t, int32_t) { return 1.0f; });
  ker.fill([&](int32_t x, int32_t, int32_t) { return x == 9 ? B : x < 2 ? 1.0f : 0.0f; });
  Call<F, 3> call;
  call.run(im, ker, AlgAuto, 1, PathValidFirst);
  call.expect([&](int32_t x, int32_t, int32_t) { return x == 2 ? B + 2 : B; });
}

// One channel: the general filter with the turned kernel, and one one-row filter per kernel row summed into
// the destination; whole numbers keep every sum exact, so any order gives the exact value.
TEST(ConvValid32f, OneChannel) {
  wyq::test::Rng rng(7);
  struct Case {
    Size2D image, kernel;
    AlgType alg;
    int32_t path;
  };
  const Case cases[] = {{{20, 9}, {5, 3}, AlgAuto, PathValidFirst},  {{9, 9}, {1, 1}, AlgAuto, PathValidFirst},
                        {{31, 5}, {16, 4}, AlgAuto, PathValidFirst}, {{20, 20}, {15, 15}, AlgAuto, PathValidLast},
                        {{230, 1}, {225, 1}, AlgAuto, PathValidLast}, {{22, 40}, {15, 15}, AlgDirect, PathValidFirst},
                        {{25, 30}, {12, 25}, AlgAuto, PathValidLast}};
  for (const Case& t : cases)
    for (const Layout& L : kLayouts) {
      SCOPED_TRACE(testing::Message() << t.kernel.width << "x" << t.kernel.height << " pad " << L.pad);
      Img<F> im(t.image.width, t.image.height, 1, L.pad, L.off), ker(t.kernel.width, t.kernel.height, 1, L.pad);
      im.random(rng, -8, 8);
      ker.random(rng, -8, 8);
      // Whole numbers other than 0: no product is -0, so the sign of a zero sum is the same in every order.
      auto whole = [](float v) { return std::floor(v) == 0.0f ? 3.0f : std::floor(v); };
      im.fill([&](int32_t x, int32_t y, int32_t) { return whole(im.get(x, y, 0)); });
      ker.fill([&](int32_t x, int32_t y, int32_t) { return whole(ker.get(x, y, 0)); });
      Call<F, 1> call;
      call.run(im, ker, t.alg, 1, t.path, L.pad, L.off, L.off);
      ASSERT_EQ(call.status, StatusOk);
      call.expect([&](int32_t x, int32_t y, int32_t) {
        double s = 0;
        for (int32_t j = 0; j < ker.h; ++j)
          for (int32_t i = 0; i < ker.w; ++i)
            s += double{im.get(x + i, y + j, 0)} * ker.get(ker.w - 1 - i, ker.h - 1 - j, 0);
        return static_cast<float>(s);
      });
    }
}

}  // namespace
