// Image convolution of 32f images through the 2-D FFT (AlgFFT) against a plain implementation on FFTW's
// measured single-precision real plans, as a user writes it: per channel the image and the kernel copied
// into zeroed grids of the full shape padded to sides of small factors, both forward, the spectra multiplied and scaled in a loop compiled for
// the build, backward, the full or valid part written out. Plans are made outside the timing; both operands
// are transformed in every call, as wyq's entry does. One and three channels, a 31 x 31 kernel (11 x 11 at
// the check's (k + 37) x (k + 19) shape), full and valid. The sides sum in other orders: each row says how far
// apart they are on pixel data. A case's size is the bytes of its image.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "image/image_bench.h"
#include "wyq/wyqimage.h"

#ifdef WYQ_HAVE_FFTW3F
#include <fftw3.h>
#endif

namespace wyq::bench {

namespace {

#ifdef WYQ_HAVE_FFTW3F

// a *= b * scale, as a user writes it.
[[gnu::noinline]] void multiplyScaled(fftwf_complex* __restrict a, const fftwf_complex* __restrict b, size_t n,
                                      float scale) {
  for (size_t i = 0; i < n; ++i) {
    const float ar = a[i][0], ai = a[i][1], br = b[i][0], bi = b[i][1];
    a[i][0] = (ar * br - ai * bi) * scale;
    a[i][1] = (ar * bi + ai * br) * scale;
  }
}

// The least n' >= n whose factors are 2, 3, 5 and 7: the grid side a user pads to, where FFTW's codelets
// run (a full side of 94 = 2 x 47 or 1110 = 2 x 3 x 5 x 37 would time FFTW's slow prime paths instead).
int smoothSide(int n) {
  for (;; ++n) {
    int m = n;
    for (int p : {2, 3, 5, 7})
      while (m % p == 0) m /= p;
    if (m == 1) return n;
  }
}

struct FftwConv {
  int W = 0, H = 0, w = 0, h = 0, k = 0, nc = 1;
  bool valid = false;
  float* grid = nullptr;
  fftwf_complex *specA = nullptr, *specB = nullptr;
  fftwf_plan fwdA = nullptr, fwdB = nullptr, bwd = nullptr;
  FftwConv(int w_, int h_, int k_, int nc_, bool valid_)
      : W(smoothSide(w_ + k_ - 1)), H(smoothSide(h_ + k_ - 1)), w(w_), h(h_), k(k_), nc(nc_), valid(valid_) {
    const size_t spec = static_cast<size_t>(H) * (W / 2 + 1);
    grid = fftwf_alloc_real(static_cast<size_t>(W) * H);
    specA = fftwf_alloc_complex(spec);
    specB = fftwf_alloc_complex(spec);
    fftwf_set_timelimit(5.0);
    fwdA = fftwf_plan_dft_r2c_2d(H, W, grid, specA, FFTW_MEASURE);
    fwdB = fftwf_plan_dft_r2c_2d(H, W, grid, specB, FFTW_MEASURE);
    bwd = fftwf_plan_dft_c2r_2d(H, W, specA, grid, FFTW_MEASURE);
  }
  ~FftwConv() {
    fftwf_destroy_plan(fwdA);
    fftwf_destroy_plan(fwdB);
    fftwf_destroy_plan(bwd);
    fftwf_free(grid);
    fftwf_free(specA);
    fftwf_free(specB);
  }
  void load(const float* p, int step, int pw, int ph, int c) const {
    std::memset(grid, 0, static_cast<size_t>(W) * H * sizeof(float));
    for (int y = 0; y < ph; ++y) {
      const float* in = reinterpret_cast<const float*>(reinterpret_cast<const uint8_t*>(p) + static_cast<size_t>(step) * y);
      float* row = grid + static_cast<size_t>(y) * W;
      for (int x = 0; x < pw; ++x) row[x] = in[static_cast<size_t>(x) * nc + c];
    }
  }
  void run(const float* a, int aStep, const float* ker, float* d, int dStep) const {
    const size_t spec = static_cast<size_t>(H) * (W / 2 + 1);
    const int ox = valid ? k - 1 : 0, ow = valid ? w - k + 1 : w + k - 1, oh = valid ? h - k + 1 : h + k - 1;
    for (int c = 0; c < nc; ++c) {
      load(a, aStep, w, h, c);
      fftwf_execute(fwdA);
      load(ker, k * nc * 4, k, k, c);
      fftwf_execute(fwdB);
      multiplyScaled(specA, specB, spec, 1.0f / (static_cast<float>(W) * static_cast<float>(H)));
      fftwf_execute(bwd);
      for (int y = 0; y < oh; ++y) {
        float* out = reinterpret_cast<float*>(reinterpret_cast<uint8_t*>(d) + static_cast<size_t>(dStep) * y);
        const float* row = grid + static_cast<size_t>(y + ox) * W + ox;
        for (int x = 0; x < ow; ++x) out[static_cast<size_t>(x) * nc + c] = row[x];
      }
    }
  }
};

void fftConv(int nc, bool valid) {
  using Fn = decltype(&wyqiConv_32f_C1R);
  const std::string fn = "wyqiConv_32f_C" + std::to_string(nc) + "R";
  const auto f = wyqFunction<Fn>(fn.c_str());
  const auto getSize = wyqFunction<decltype(&wyqiConvGetBufferSize)>("wyqiConvGetBufferSize");
  if (!f || !getSize) return;
  constexpr int kWhole = 31, kChecked = 11;
  const int px = 4 * nc;
  const std::string name = "ConvFFT_32f_C" + std::to_string(nc) + "R_31x31" + (valid ? "_valid" : "_full");
  const AlgType alg = AlgFFT | (valid ? ShapeValid : ShapeFull);
  struct Geometry {
    int w, h, step, k;
  };
  auto geometry = [=](size_t bytes) {
    if (forCheck(bytes)) return Geometry{kChecked + 37, kChecked + 19, (kChecked + 37) * px, kChecked};
    const ImageShape s = shapeOf(bytes, px);
    return Geometry{s.width, s.height, s.step(px), kWhole};
  };
  auto dstStep = [=](const Geometry& g) { return valid ? g.step : (g.w + g.k - 1) * px; };
  // Measured on the check data (sums up to 121 x 255^2): 1.25 at most, the last places.
  const Verify v = pixelsWithin<float>(4);
  registerPair(
      name, "fftw_plain",
      [=](size_t bytes) {
        const Geometry g = geometry(bytes);
        const Size2D img{g.w, g.h}, ker{g.k, g.k};
        int32_t size = 0;
        const StatusCode qs = getSize(img, ker, Elem32f, nc, alg, &size);
        if (qs != StatusOk) skip(name, "buffer query status " + std::to_string(qs));
        auto buf = std::make_shared<std::vector<Wyq8u>>(static_cast<size_t>(size) + 64);
        const float* a = reinterpret_cast<const float*>(src(0));
        const float* kp = reinterpret_cast<const float*>(src(1));
        float* d = reinterpret_cast<float*>(dst());
        const int32_t ds = dstStep(g);
        return [=] { f(a, g.step, img, kp, g.k * px, ker, d, ds, alg, buf->data()); };
      },
      [=](size_t bytes) {
        const Geometry g = geometry(bytes);
        auto r = std::make_shared<FftwConv>(g.w, g.h, g.k, nc, valid);
        const float* a = reinterpret_cast<const float*>(src(0));
        const float* kp = reinterpret_cast<const float*>(src(1));
        float* d = reinterpret_cast<float*>(dst());
        const int32_t ds = dstStep(g);
        return [=] { r->run(a, g.step, kp, d, ds); };
      },
      v, imageSizes(px));
}

void registerFftConvolutionCases() {
  for (bool valid : {false, true})
    for (int nc : {1, 3}) fftConv(nc, valid);
}

#else

void registerFftConvolutionCases() { skip("ConvFFT", "FFTW (pkg-config fftw3f) was not found at configure time"); }

#endif

}  // namespace

const CaseSource kFftConvolutionCases(registerFftConvolutionCases);

}  // namespace wyq::bench
