// Two-dimensional FFT and packed spectra. The transforms against FFTW's measured single-precision plans
// (one thread) at 64 x 64, 256 x 256, 1024 x 1024 and 2048 x 1024 (the power-of-two sides nearest
// 1920 x 1080): real to packed and back against r2c and c2r (C1, and C3 as three interleaved transforms),
// complex forward and inverse against the complex plans, in place and out of place. The packed products
// against cv::mulSpectrums (plain and conjugate, the same size of packed spectrum), the complex magnitude,
// phase and polar form against cv::magnitude, cv::phase and cv::polarToCart with the split and merge
// interleaved data needs, one thread; the packed magnitude and the unpacking against plain loops compiled
// for the build, at 64 x 64 and 2048 x 1024. A case's size is the bytes of its real image (complex cases:
// of the complex image). Every row is checked before timing: the transforms at 64 x 64 on pixels, FFTW's
// half spectra turned into the packed layout and back for the real ones.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "image/image_bench.h"
#include "image/result_checks.h"
#include "image/spectrum_checks.h"
#include "wyq/wyqimage.h"
#include "wyq/wyqsignal.h"

#ifdef WYQ_HAVE_FFTW3F
#include <fftw3.h>
#endif
#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/core.hpp>
#endif

namespace wyq::bench {

namespace {

struct Side {
  int W, H;
};
constexpr Side kFftSides[] = {{64, 64}, {256, 256}, {1024, 1024}, {2048, 1024}};
constexpr Side kPackedSides[] = {{64, 64}, {2048, 1024}};
// Shapes keyed by the bytes of a real image of K channels (complex: 2 floats); within one list the bytes
// of every shape differ.
template <size_t N>
Sizes sizesOf(const Side (&sides)[N], int floatsPerPixel) {
  Sizes v;
  for (const Side& s : sides) v.push_back(size_t{4} * floatsPerPixel * s.W * s.H);
  return v;
}
Side sideOf(size_t bytes, int floatsPerPixel) {
  for (const Side& s : kFftSides)
    if (size_t{4} * floatsPerPixel * s.W * s.H == bytes) return s;
  return kFftSides[0];
}
int orderOf(int n) {
  int o = 0;
  while ((1 << o) < n) ++o;
  return o;
}

// A library spec and its work buffer, kept alive by the callable that uses them.
struct Spec {
  std::vector<Wyq8u> mem, work;
  ImgFourierSpec* spec = nullptr;
};
std::shared_ptr<Spec> makeSpec(bool real, Side s) {
  auto getSize = wyqFunction<decltype(&wyqiFFTGetSize_R_32f)>(real ? "wyqiFFTGetSize_R_32f" : "wyqiFFTGetSize_C_32fc");
  auto init = wyqFunction<decltype(&wyqiFFTInit_R_32f)>(real ? "wyqiFFTInit_R_32f" : "wyqiFFTInit_C_32fc");
  auto p = std::make_shared<Spec>();
  int32_t sz = 0, in = 0, wk = 0;
  const int ox = orderOf(s.W), oy = orderOf(s.H);
  getSize(ox, oy, FftNoScale, 0, &sz, &in, &wk);
  p->mem.resize(sz);
  p->work.resize(wk);
  std::vector<Wyq8u> scratch(in);
  p->spec = reinterpret_cast<ImgFourierSpec*>(p->mem.data());
  init(ox, oy, FftNoScale, 0, p->spec, scratch.data());
  return p;
}

using RealFn = decltype(&wyqiFFTFwd_RToPack_32f_C1R);
using CplxFn = decltype(&wyqiFFTFwd_CToC_32fc_C1R);
using CplxIFn = decltype(&wyqiFFTFwd_CToC_32fc_C1IR);

void transforms() {
#ifdef WYQ_HAVE_FFTW3F
  fftwf_set_timelimit(5.0);
  // Real forward and inverse, C1 and C3, out of place.
  for (int K : {1, 3})
    for (bool fwd : {true, false}) {
      const std::string fn = std::string(fwd ? "wyqiFFTFwd_RToPack_32f_C" : "wyqiFFTInv_PackToR_32f_C") +
                             std::to_string(K) + "R";
      const RealFn f = wyqFunction<RealFn>(fn.c_str());
      if (!f) continue;
      const std::string name = fn.substr(4);
      registerPair(
          name, fwd ? "fftw_r2c" : "fftw_c2r",
          [=](size_t bytes) {
            const Side s = sideOf(bytes, K);
            auto spec = makeSpec(true, s);
            const float* a = reinterpret_cast<const float*>(src(0));
            float* d = reinterpret_cast<float*>(dst());
            const int step = 4 * K * s.W;
            return [=] { f(a, step, d, step, spec->spec, spec->work.data()); };
          },
          [=](size_t bytes) {
            const Side s = sideOf(bytes, K);
            const int n[2] = {s.H, s.W};
            const size_t k = static_cast<size_t>(K), reals = k * s.W * s.H, cplx = k * (s.W / 2 + 1) * s.H;
            float* r = fftwf_alloc_real(reals);
            fftwf_complex* c = fftwf_alloc_complex(cplx);
            fftwf_plan p = fwd ? fftwf_plan_many_dft_r2c(2, n, K, r, nullptr, K, 1, c, nullptr, K, 1, FFTW_MEASURE)
                               : fftwf_plan_many_dft_c2r(2, n, K, c, nullptr, K, 1, r, nullptr, K, 1, FFTW_MEASURE);
            fftwf_free(r);
            fftwf_free(c);
            float* real = reinterpret_cast<float*>(fwd ? src(0) : dst(0));
            // The check's sides keep FFTW's half spectrum to themselves and write or read wyq's packed one.
            const bool check = forCheck(bytes);
            auto own = std::make_shared<std::vector<fftwf_complex>>(check ? cplx : 0);
            fftwf_complex* half = check ? own->data() : reinterpret_cast<fftwf_complex*>(fwd ? dst(0) : dst(1));
            if (!fwd) {
              if (check) packToHalf(reinterpret_cast<const float*>(src(0)), s.W, s.H, K, half);
              else std::memcpy(half, src(0), cplx * sizeof(fftwf_complex));
            }
            return [=] {
              if (fwd)
                fftwf_execute_dft_r2c(p, real, half);
              else
                fftwf_execute_dft_c2r(p, half, real);  // c2r overwrites its input: the same work each time
              if (check && fwd) halfToPack(half, s.W, s.H, K, reinterpret_cast<float*>(dst(0)));
              (void)own;
            };
          },
          transformCheck(), sizesOf(kFftSides, K));
    }
  // Complex forward and inverse, out of place and in place; in place, the check's size copies less than the
  // whole image, so the destination starts from check data of its own on both sides.
  Verify complexCheck = transformCheck();
  complexCheck.destination = &fillPixels<Wyq32f>;
  for (bool fwd : {true, false})
    for (bool inPlace : {false, true}) {
      const std::string fn =
          std::string(fwd ? "wyqiFFTFwd" : "wyqiFFTInv") + "_CToC_32fc_C1" + (inPlace ? "IR" : "R");
      const CplxFn f = inPlace ? nullptr : wyqFunction<CplxFn>(fn.c_str());
      const CplxIFn fi = inPlace ? wyqFunction<CplxIFn>(fn.c_str()) : nullptr;
      if (!f && !fi) continue;
      registerPair(
          fn.substr(4), "fftw_dft",
          [=](size_t bytes) {
            const Side s = sideOf(bytes, 2);
            auto spec = makeSpec(false, s);
            const Wyq32fc* a = reinterpret_cast<const Wyq32fc*>(src(0));
            Wyq32fc* d = reinterpret_cast<Wyq32fc*>(dst());
            if (inPlace) std::memcpy(d, a, bytes);
            const int step = 8 * s.W;
            return [=] {
              if (inPlace)
                fi(d, step, spec->spec, spec->work.data());
              else
                f(a, step, d, step, spec->spec, spec->work.data());
            };
          },
          [=](size_t bytes) {
            const Side s = sideOf(bytes, 2);
            const size_t n = size_t{1} * s.W * s.H;
            fftwf_complex* x = fftwf_alloc_complex(n);
            fftwf_complex* y = inPlace ? x : fftwf_alloc_complex(n);
            fftwf_plan p = fftwf_plan_dft_2d(s.H, s.W, x, y, fwd ? FFTW_FORWARD : FFTW_BACKWARD, FFTW_MEASURE);
            fftwf_free(x);
            if (!inPlace) fftwf_free(y);
            fftwf_complex* a = reinterpret_cast<fftwf_complex*>(inPlace ? dst(0) : src(0));
            fftwf_complex* d = reinterpret_cast<fftwf_complex*>(dst(0));
            if (inPlace) std::memcpy(d, src(0), bytes);
            return [=] { fftwf_execute_dft(p, a, d); };
          },
          complexCheck, sizesOf(kFftSides, 2));
    }
#else
  skip("FFTFwd_RToPack_32f_C1R", "FFTW (pkg-config fftw3f) was not found at configure time");
#endif
}

using MulFn = decltype(&wyqiMulPack_32f_C1R);
using MagFn = decltype(&wyqiMagnitude_32fc32f_C1R);
using PolarFn = decltype(&wyqiPolarToCart_32fc_C1R);

// Angles for the polar form: uniform over [-pi, pi).
void fillAngles(uint8_t* p, size_t bytes, int slot, bool) {
  fillXorshift<float>(p, bytes, slot, [](uint64_t x) {
    return static_cast<float>(static_cast<double>(x >> 11) * 0x1p-53 * 6.283185307179586 - 3.141592653589793);
  });
}

void spectra() {
  // The packed products on pixels 0 ... 255, where every product and sum is an integer below 2^24, exact in
  // single precision: the same packed layout to the bit (OpenCV sums in double elsewhere).
  const Verify mulCheck = withFill(exactOn<Wyq32f>(), &fillPixels<Wyq32f>);
  // The sides round the sum of squares each their own way before the root: one unit in the last place of the
  // largest magnitude, below 2^26 on the check data (4).
  const Verify magnitudeCheck = differentOn<Wyq32f>(4);
  // OpenCV's phase lies in [0, 2 pi), wyq's in [-pi, pi] (compared on the circle), OpenCV's within 1.7e-4 of
  // the angle (measured against double atan2 over 2^20 points), wyq's within 6e-7: 1.8e-4.
  Verify phaseCheck = differentOn<Wyq32f>(1.8e-4);
  phaseCheck.diff = &angleDifference<float>;
  // Magnitudes 0 ... 255 and angles in [-pi, pi): against double m cos and m sin (2^20 points) OpenCV's lie
  // within 6.4e-5, wyq's within 3.9e-5: 1.1e-4.
  Verify polarCheck = differentOn<Wyq32f>(1.1e-4);
  polarCheck.fill[0] = &fillPixels<Wyq32f>;
  polarCheck.fill[1] = &fillAngles;
  for (bool conj : {false, true}) {
    const char* fn = conj ? "wyqiMulPackConj_32f_C1R" : "wyqiMulPack_32f_C1R";
    const MulFn f = wyqFunction<MulFn>(fn);
    if (!f) continue;
    vsOpenCv(std::string(fn).substr(4), fn, 4,
             [=](const ImageShape& s) {
               const float* a = reinterpret_cast<const float*>(src(0));
               const float* b = reinterpret_cast<const float*>(src(1));
               float* d = reinterpret_cast<float*>(dst());
               return [=] { f(a, s.step(4), b, s.step(4), d, s.step(4), {s.width, s.height}); };
             },
             WYQ_CV([=](const ImageShape& s) {
               cv::Mat a = mat(s, CV_32F, 4, src(0)), b = mat(s, CV_32F, 4, src(1)), d = mat(s, CV_32F, 4, dst());
               return [=]() mutable { cv::mulSpectrums(a, b, d, 0, conj); };
             }),
             mulCheck);
  }
  struct Cplx {
    const char* fn;
    int op;  // 0 magnitude, 1 phase
  };
  for (const Cplx& c : {Cplx{"wyqiMagnitude_32fc32f_C1R", 0}, Cplx{"wyqiPhase_32fc32f_C1R", 1}}) {
    const MagFn f = wyqFunction<MagFn>(c.fn);
    if (!f) continue;
    const int op = c.op;
    vsOpenCv(std::string(c.fn).substr(4), c.fn, 8,
             [=](const ImageShape& s) {
               const Wyq32fc* a = reinterpret_cast<const Wyq32fc*>(src(0));
               float* d = reinterpret_cast<float*>(dst());
               return [=] { f(a, s.step(8), d, s.step(4), {s.width, s.height}); };
             },
             WYQ_CV([=](const ImageShape& s) {
               cv::Mat a = mat(s, CV_32FC2, 8, src(0)), d = mat(s, CV_32F, 4, dst());
               return [=]() mutable {
                 cv::Mat parts[2];
                 cv::split(a, parts);
                 if (op == 0)
                   cv::magnitude(parts[0], parts[1], d);
                 else
                   cv::phase(parts[0], parts[1], d);
               };
             }),
             op == 0 ? magnitudeCheck : phaseCheck);
  }
  if (const PolarFn f = wyqFunction<PolarFn>("wyqiPolarToCart_32fc_C1R")) {
    vsOpenCv("PolarToCart_32fc_C1R", "wyqiPolarToCart_32fc_C1R", 8,
             [=](const ImageShape& s) {
               const float* m = reinterpret_cast<const float*>(src(0));
               const float* p = reinterpret_cast<const float*>(src(1));
               Wyq32fc* d = reinterpret_cast<Wyq32fc*>(dst());
               return [=] { f(m, p, s.step(4), {s.width, s.height}, d, s.step(8)); };
             },
             WYQ_CV([=](const ImageShape& s) {
               cv::Mat m = mat(s, CV_32F, 4, src(0)), p = mat(s, CV_32F, 4, src(1)), d = mat(s, CV_32FC2, 8, dst());
               return [=]() mutable {
                 cv::Mat parts[2];
                 cv::polarToCart(m, p, parts[0], parts[1]);
                 cv::merge(parts, 2, d);
               };
             }),
             polarCheck);
  }
}

// The packed magnitude and the unpacking against the loops a user would write: each full row from the
// cells, then the root of the squares (or the conjugate mirror).
[[gnu::noinline]] void magnitudeLoop(const float* __restrict p, int W, int H, int step, float* __restrict d) {
  auto cell = [&](int r, int x) { return p[static_cast<size_t>(r) * step + x]; };
  for (int v = 0; v < H; ++v) {
    const int m = v == 0 ? 0 : H - v;
    float* out = d + static_cast<size_t>(v) * step;
    for (int k = 1; k < W / 2; ++k) {
      const float re = cell(v, 2 * k - 1), im = cell(v, 2 * k), mr = cell(m, 2 * k - 1), mi = cell(m, 2 * k);
      out[k] = __builtin_sqrtf(re * re + im * im);
      out[W - k] = __builtin_sqrtf(mr * mr + mi * mi);
    }
    for (int x : {0, W - 1}) {
      const int u = x == 0 ? 0 : W / 2;
      const int j = v <= H / 2 ? v : H - v;
      const float re = j == 0 ? cell(0, x) : 2 * j == H ? cell(H - 1, x) : cell(2 * j - 1, x);
      const float im = j == 0 || 2 * j == H ? 0.0f : cell(2 * j, x);
      out[u] = __builtin_sqrtf(re * re + im * im);
    }
  }
}
[[gnu::noinline]] void unpackLoop(const float* __restrict p, int W, int H, int step, Wyq32fc* __restrict d) {
  auto cell = [&](int r, int x) { return p[static_cast<size_t>(r) * step + x]; };
  for (int v = 0; v < H; ++v) {
    const int m = v == 0 ? 0 : H - v;
    Wyq32fc* out = d + static_cast<size_t>(v) * step;
    for (int k = 1; k < W / 2; ++k) {
      out[k] = {cell(v, 2 * k - 1), cell(v, 2 * k)};
      out[W - k] = {cell(m, 2 * k - 1), -cell(m, 2 * k)};
    }
    for (int x : {0, W - 1}) {
      const int u = x == 0 ? 0 : W / 2;
      const int j = v <= H / 2 ? v : H - v;
      const float re = j == 0 ? cell(0, x) : 2 * j == H ? cell(H - 1, x) : cell(2 * j - 1, x);
      const float im = j == 0 || 2 * j == H ? 0.0f : (v <= H / 2 ? cell(2 * j, x) : -cell(2 * j, x));
      out[u] = {re, im};
    }
  }
}

void packedLoops() {
  using PackFn = decltype(&wyqiMagnitudePack_32f_C1R);
  using UnpackFn = decltype(&wyqiPackToCplxExtend_32f32fc_C1R);
  if (const PackFn f = wyqFunction<PackFn>("wyqiMagnitudePack_32f_C1R")) {
    auto buf = std::make_shared<std::vector<Wyq8u>>(8 * 2048 + 64);
    // Both the root of the single-precision sum of squares (and the copies of the unpacking): to the bit, at
    // the check's 64 x 64 (sideOf).
    registerPair(
        "MagnitudePack_32f_C1R", "loop",
        [=](size_t bytes) {
          const Side s = sideOf(bytes, 1);
          const float* a = reinterpret_cast<const float*>(src(0));
          float* d = reinterpret_cast<float*>(dst());
          return [=] { f(a, 4 * s.W, d, 4 * s.W, {s.W, s.H}, buf->data()); };
        },
        [=](size_t bytes) {
          const Side s = sideOf(bytes, 1);
          const float* a = reinterpret_cast<const float*>(src(0));
          float* d = reinterpret_cast<float*>(dst());
          return [=] { magnitudeLoop(a, s.W, s.H, s.W, d); };
        },
        exactOn<Wyq32f>(), sizesOf(kPackedSides, 1));
  }
  if (const UnpackFn f = wyqFunction<UnpackFn>("wyqiPackToCplxExtend_32f32fc_C1R")) {
    registerPair(
        "PackToCplxExtend_32f32fc_C1R", "loop",
        [=](size_t bytes) {
          const Side s = sideOf(bytes, 1);
          const float* a = reinterpret_cast<const float*>(src(0));
          Wyq32fc* d = reinterpret_cast<Wyq32fc*>(dst());
          return [=] { f(a, {s.W, s.H}, 4 * s.W, d, 8 * s.W); };
        },
        [=](size_t bytes) {
          const Side s = sideOf(bytes, 1);
          const float* a = reinterpret_cast<const float*>(src(0));
          Wyq32fc* d = reinterpret_cast<Wyq32fc*>(dst());
          return [=] { unpackLoop(a, s.W, s.H, s.W, d); };
        },
        exactOn<Wyq32f>(), sizesOf(kPackedSides, 1));
  }
}

void registerFourierCases() {
  transforms();
  spectra();
  packedLoops();
}
const CaseSource kFourierCases(registerFourierCases);

}  // namespace

}  // namespace wyq::bench
