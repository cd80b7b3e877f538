// Deconvolution, C1 and C3, at 64 x 64 with a 5 x 5 kernel (FFT grid 128) and 1920 x 1080 with 15 x 15
// (grid 2048). The FFT method against a plain implementation on FFTW's measured single-precision plans: the
// image and a replicated border copied into the grid, the forward plan, the inverse-kernel product in a loop
// compiled for the build, the backward plan, the scaled and thresholded corner written out, channel by
// channel. Lucy-Richardson (10 iterations) against the same iteration from OpenCV (one thread): a replicated
// border, cv::filter2D with the kernel and its transpose (zeros outside the extended image), cv::divide and
// cv::multiply. The rivals' borders are plain replication, cheaper than the kernel-weighted extension; the
// interiors do the same work. A case's size is the bytes of its image.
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
#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/imgproc.hpp>
#endif

namespace wyq::bench {

namespace {

constexpr float kThreshold = 1e-4f;

// The kernel of a shape: a separable binomial blur (positive taps summing to 1, its spectrum away from 0
// except at the highest frequencies), the same in every channel.
int kernelSizeOf(const ImageShape& s) { return s.width == 64 ? 5 : 15; }
int orderOf(const ImageShape& s) { return s.width == 64 ? 7 : 11; }
std::vector<float> blurKernel(int k) {
  std::vector<double> row(k, 0.0);
  row[0] = 1;
  for (int i = 1; i < k; ++i)
    for (int j = i; j > 0; --j) row[j] += row[j - 1];
  double sum = 0;
  for (double v : row) sum += v;
  std::vector<float> K(static_cast<size_t>(k) * k);
  for (int i = 0; i < k; ++i)
    for (int j = 0; j < k; ++j) K[static_cast<size_t>(i) * k + j] = static_cast<float>(row[i] * row[j] / (sum * sum));
  return K;
}
std::vector<float> interleave(const std::vector<float>& K, int nc) {
  std::vector<float> out(K.size() * nc);
  for (size_t i = 0; i < K.size(); ++i)
    for (int c = 0; c < nc; ++c) out[i * nc + c] = K[i];
  return out;
}

#ifdef WYQ_HAVE_FFTW3F

// spectrum *= inverse, as a user writes it.
[[gnu::noinline]] void multiplyLoop(const fftwf_complex* __restrict inv, fftwf_complex* __restrict x, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const float ar = inv[i][0], ai = inv[i][1], br = x[i][0], bi = x[i][1];
    x[i][0] = ar * br - ai * bi;
    x[i][1] = ar * bi + ai * br;
  }
}

// The plain FFT deconvolution: grids, plans and the inverse spectrum made once.
struct FftRival {
  int N = 0, k = 0, nc = 1;
  fftwf_complex *grid = nullptr, *inv = nullptr;
  fftwf_plan fwd = nullptr, bwd = nullptr;
  FftRival(int order, const std::vector<float>& K, int k_, int nc_) : N(1 << order), k(k_), nc(nc_) {
    const size_t nn = static_cast<size_t>(N) * N;
    grid = fftwf_alloc_complex(nn);
    inv = fftwf_alloc_complex(nn);
    fftwf_set_timelimit(5.0);
    fwd = fftwf_plan_dft_2d(N, N, grid, grid, FFTW_FORWARD, FFTW_MEASURE);
    bwd = fftwf_plan_dft_2d(N, N, grid, grid, FFTW_BACKWARD, FFTW_MEASURE);
    std::memset(grid, 0, nn * sizeof(fftwf_complex));
    for (int i = 0; i < k; ++i)
      for (int j = 0; j < k; ++j) grid[static_cast<size_t>(i) * N + j][0] = K[static_cast<size_t>(i) * k + j];
    fftwf_execute(fwd);
    const float scale = 1.0f / static_cast<float>(nn);  // the backward plan does not divide by N^2
    for (size_t i = 0; i < nn; ++i) {
      const float re = grid[i][0], im = grid[i][1], m = re * re + im * im;
      const bool keep = (re > kThreshold || -re > kThreshold || im > kThreshold || -im > kThreshold);
      inv[i][0] = keep ? scale * re / m : scale;
      inv[i][1] = keep ? -scale * im / m : 0.0f;
    }
  }
  ~FftRival() {
    fftwf_destroy_plan(fwd);
    fftwf_destroy_plan(bwd);
    fftwf_free(grid);
    fftwf_free(inv);
  }
  void run(const float* src, int srcStep, float* dst, int dstStep, int w, int h) const {
    const int o = k - 1 - (k - 1) / 2;
    const size_t nn = static_cast<size_t>(N) * N;
    const int ew = w + k - 1, eh = h + k - 1;
    for (int c = 0; c < nc; ++c) {
      std::memset(grid, 0, nn * sizeof(fftwf_complex));
      for (int Y = 0; Y < eh; ++Y) {
        const int y = Y < o ? 0 : Y - o >= h ? h - 1 : Y - o;
        const float* in = reinterpret_cast<const float*>(reinterpret_cast<const uint8_t*>(src) +
                                                         static_cast<size_t>(srcStep) * y) + c;
        fftwf_complex* row = grid + static_cast<size_t>(Y) * N;
        for (int X = 0; X < ew; ++X) {
          const int x = X < o ? 0 : X - o >= w ? w - 1 : X - o;
          row[X][0] = in[static_cast<size_t>(x) * nc];
        }
      }
      fftwf_execute(fwd);
      multiplyLoop(inv, grid, nn);
      fftwf_execute(bwd);
      for (int y = 0; y < h; ++y) {
        float* out = reinterpret_cast<float*>(reinterpret_cast<uint8_t*>(dst) + static_cast<size_t>(dstStep) * y) + c;
        const fftwf_complex* row = grid + static_cast<size_t>(y) * N;
        for (int x = 0; x < w; ++x) {
          const float v = row[x][0];
          out[static_cast<size_t>(x) * nc] = (v > kThreshold || -v > kThreshold) ? v : 0.0f;
        }
      }
    }
  }
};

void fftCases() {
  const auto getSize = wyqFunction<decltype(&wyqiDeconvFFTGetSize_32f)>("wyqiDeconvFFTGetSize_32f");
  if (!getSize) return;
  for (int nc : {1, 3}) {
    const std::string fn = "wyqiDeconvFFT_32f_C" + std::to_string(nc) + "R";
    const std::string initName = "wyqiDeconvFFTInit_32f_C" + std::to_string(nc) + "R";
    const auto f = wyqFunction<decltype(&wyqiDeconvFFT_32f_C1R)>(fn.c_str());
    const auto init = wyqFunction<decltype(&wyqiDeconvFFTInit_32f_C1R)>(initName.c_str());
    if (!f || !init) continue;
    const int px = 4 * nc;
    // Not compared: the plain rival extends the image by replication where wyq extends it by the kernel's
    // weights, and dividing by the kernel's spectrum spreads that difference over the whole output (the
    // circular transform joins every pixel to the border), so no part of the outputs is defined alike.
    pair(
        fn.substr(4), "fftw_plain",
        [=](size_t bytes) {
          const ImageShape s = shapeOf(bytes, px);
          const int k = kernelSizeOf(s), order = orderOf(s);
          int32_t size = 0;
          getSize(nc, k, order, &size);
          auto block = std::make_shared<std::vector<Wyq8u>>(static_cast<size_t>(size) + 64);
          auto* state = reinterpret_cast<DeconvFFTState*>(block->data());
          const std::vector<float> K = interleave(blurKernel(k), nc);
          const StatusCode st = init(state, K.data(), k, order, kThreshold);
          if (st != StatusOk) skip(fn, "init status " + std::to_string(st));
          const float* a = reinterpret_cast<const float*>(src(0));
          float* d = reinterpret_cast<float*>(dst());
          return [=] {
            (void)block;
            f(a, s.step(px), d, s.step(px), {s.width, s.height}, state);
          };
        },
        [=](size_t bytes) {
          const ImageShape s = shapeOf(bytes, px);
          const int k = kernelSizeOf(s);
          auto r = std::make_shared<FftRival>(orderOf(s), blurKernel(k), k, nc);
          const float* a = reinterpret_cast<const float*>(src(0));
          float* d = reinterpret_cast<float*>(dst());
          return [=] { r->run(a, s.step(px), d, s.step(px), s.width, s.height); };
        },
        imageSizes(px));
  }
}

#else

void fftCases() { skip("DeconvFFT", "FFTW (pkg-config fftw3f) was not found at configure time"); }

#endif

constexpr int kIterations = 10;

#ifdef WYQ_HAVE_OPENCV4

void lrCases() {
  const auto getSize = wyqFunction<decltype(&wyqiDeconvLRGetSize_32f)>("wyqiDeconvLRGetSize_32f");
  if (!getSize) return;
  for (int nc : {1, 3}) {
    const std::string fn = "wyqiDeconvLR_32f_C" + std::to_string(nc) + "R";
    const std::string initName = "wyqiDeconvLRInit_32f_C" + std::to_string(nc) + "R";
    const auto f = wyqFunction<decltype(&wyqiDeconvLR_32f_C1R)>(fn.c_str());
    const auto init = wyqFunction<decltype(&wyqiDeconvLRInit_32f_C1R)>(initName.c_str());
    if (!f || !init) continue;
    const int px = 4 * nc;
    auto wyq = [=](const ImageShape& s) {
      const int k = kernelSizeOf(s);
      const Size2D maxRoi{s.width + k - 1, s.height + k - 1};
      int32_t size = 0;
      getSize(nc, k, maxRoi, &size);
      auto block = std::make_shared<std::vector<Wyq8u>>(static_cast<size_t>(size) + 64);
      auto* state = reinterpret_cast<DeconvLRState*>(block->data());
      const std::vector<float> K = interleave(blurKernel(k), nc);
      const StatusCode st = init(state, K.data(), k, maxRoi, kThreshold);
      if (st != StatusOk) skip(fn, "init status " + std::to_string(st));
      const float* a = reinterpret_cast<const float*>(src(0));
      float* d = reinterpret_cast<float*>(dst());
      return [=] {
        (void)block;
        f(a, s.step(px), d, s.step(px), {s.width, s.height}, kIterations, state);
      };
    };
    auto cv = [=](const ImageShape& s) {
      const int k = kernelSizeOf(s), L = (k - 1) / 2, o = k - 1 - L;
      const int type = CV_MAKETYPE(CV_32F, nc);
      cv::Mat a = mat(s, type, px, src(0)), out = mat(s, type, px, dst());
      const std::vector<float> K = blurKernel(k);
      cv::Mat kernel = cv::Mat(k, k, CV_32F, const_cast<float*>(K.data())).clone(), kernelT = kernel.t();
      auto planes = std::make_shared<std::vector<cv::Mat>>(5);  // obs, est, blur, ratio, corr
      return [=]() mutable {
        cv::Mat &obs = (*planes)[0], &est = (*planes)[1], &blur = (*planes)[2], &ratio = (*planes)[3],
                &corr = (*planes)[4];
        cv::copyMakeBorder(a, obs, o, L, o, L, cv::BORDER_REPLICATE);
        obs.copyTo(est);
        for (int it = 0; it < kIterations; ++it) {
          cv::filter2D(est, blur, -1, kernel, cv::Point(L, L), 0, cv::BORDER_CONSTANT);
          cv::divide(obs, blur, ratio);
          cv::filter2D(ratio, corr, -1, kernelT, cv::Point(o, o), 0, cv::BORDER_CONSTANT);
          cv::multiply(est, corr, est);
        }
        est(cv::Rect(o, o, s.width, s.height)).copyTo(out);
      };
    };
    // Not compared: the rival extends the image by replication where wyq extends it by the kernel's
    // weights, and each of the 10 iterations carries that difference a kernel's reach further in (70 pixels
    // at 15 x 15, 20 at 5 x 5): at the shapes the check could use no pixel is defined alike on both sides.
    vsOpenCv(fn.substr(4), fn.c_str(), px, wyq, cv);
  }
}

#else

void lrCases() { skip("DeconvLR", "OpenCV (pkg-config opencv4) was not found at configure time"); }

#endif

void registerDeconvolutionCases() {
  fftCases();
  lrCases();
}
const CaseSource kDeconvolutionCases(registerDeconvolutionCases);

}  // namespace

}  // namespace wyq::bench
