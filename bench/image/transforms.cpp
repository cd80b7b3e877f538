// Two-dimensional DFT of any size, DCT and one level of wavelet analysis. The DFT (real to packed and
// complex forward) against FFTW's measured single-precision r2c and complex plans (one thread) at 64 x 64,
// 60 x 60, 1920 x 1080 and 1021 x 1031 (prime sides); the DCT forward and inverse against FFTW's
// two-dimensional REDFT10 and REDFT01 plans followed (or preceded) by the orthonormal scaling, at 64 x 64,
// 256 x 256 and 1920 x 1080; both against cv::dct and cv::dft (one thread); all checked at start-up;
// the wavelet analysis against a plain polyphase loop (columns filtered into two rows, then both rows
// filtered along x with every second output kept) compiled for the build, with the two-tap Haar pair and
// the 9/7 biorthogonal pair, on 64 x 64 and 1920 x 1080 sources, and the synthesis of the same sizes
// against a plain polyphase loop (per output row the column filters of its parity over the four bands, summed
// into two work rows, then both filtered along x with the taps of each output's parity), checked at
// start-up. A case's size is the bytes of its real image (complex cases: of the complex image; synthesis:
// of its output).
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench_support.h"
#include "image/image_bench.h"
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
constexpr Side kDftSides[] = {{64, 64}, {60, 60}, {1920, 1080}, {1021, 1031}};
Sizes sidesBytes(const Side* s, int n, int bytesPerPixel) {
  Sizes v;
  for (int i = 0; i < n; ++i) v.push_back(size_t(s[i].W) * s[i].H * bytesPerPixel);
  return v;
}
Side sideFor(const Side* s, int n, size_t bytes, int bytesPerPixel) {
  for (int i = 0; i < n; ++i)
    if (size_t(s[i].W) * s[i].H * bytesPerPixel == bytes) return s[i];
  return s[0];
}

struct DftSpec {
  std::vector<Wyq8u> mem, work;
  ImgFourierSpec* spec = nullptr;
};
std::shared_ptr<DftSpec> dftSpec(bool real, Side s) {
  using GetSize = decltype(&wyqiDFTGetSize_R_32f);
  using Init = decltype(&wyqiDFTInit_R_32f);
  const auto getSize = wyqFunction<GetSize>(real ? "wyqiDFTGetSize_R_32f" : "wyqiDFTGetSize_C_32fc");
  const auto init = wyqFunction<Init>(real ? "wyqiDFTInit_R_32f" : "wyqiDFTInit_C_32fc");
  auto p = std::make_shared<DftSpec>();
  int32_t sz = 0, in = 0, wk = 0;
  getSize(s.W, s.H, FftNoScale, HintNone, &sz, &in, &wk);
  p->mem.resize(size_t(sz)), p->work.resize(size_t(wk));
  std::vector<Wyq8u> scratch(size_t(in) + 1);
  p->spec = reinterpret_cast<ImgFourierSpec*>(p->mem.data());
  init(s.W, s.H, FftNoScale, HintNone, p->spec, scratch.data());
  return p;
}

// The wyq sides of the DFT cases (real to packed, complex), shared by every rival.
auto dftSide(bool real) {
  using RealFn = decltype(&wyqiDFTFwd_RToPack_32f_C1R);
  using CplxFn = decltype(&wyqiDFTFwd_CToC_32fc_C1R);
  const RealFn fr = real ? wyqFunction<RealFn>("wyqiDFTFwd_RToPack_32f_C1R") : nullptr;
  const CplxFn fc = real ? nullptr : wyqFunction<CplxFn>("wyqiDFTFwd_CToC_32fc_C1R");
  constexpr int n = int(sizeof kDftSides / sizeof kDftSides[0]);
  return std::make_pair(fr || fc, [=](size_t bytes) {
    const int px = real ? 4 : 8;
    const Side s = sideFor(kDftSides, n, bytes, px);
    auto spec = dftSpec(real, s);
    const uint8_t* a = src(0);
    uint8_t* d = dst();
    return [=] {
      if (real)
        fr(reinterpret_cast<const float*>(a), px * s.W, reinterpret_cast<float*>(d), px * s.W, spec->spec,
           spec->work.data());
      else
        fc(reinterpret_cast<const Wyq32fc*>(a), px * s.W, reinterpret_cast<Wyq32fc*>(d), px * s.W, spec->spec,
           spec->work.data());
    };
  });
}

constexpr Side kDctSides[] = {{64, 64}, {256, 256}, {1920, 1080}};
constexpr int kDctCount = int(sizeof kDctSides / sizeof kDctSides[0]);

// The wyq side of the DCT cases, forward or inverse.
auto dctSide(bool fwd) {
  using Fn = decltype(&wyqiDCTFwd_32f_C1R);
  using GetSize = decltype(&wyqiDCTFwdGetSize_32f);
  using Init = decltype(&wyqiDCTFwdInit_32f);
  const Fn f = wyqFunction<Fn>(fwd ? "wyqiDCTFwd_32f_C1R" : "wyqiDCTInv_32f_C1R");
  const GetSize getSize = wyqFunction<GetSize>(fwd ? "wyqiDCTFwdGetSize_32f" : "wyqiDCTInvGetSize_32f");
  const Init init = wyqFunction<Init>(fwd ? "wyqiDCTFwdInit_32f" : "wyqiDCTInvInit_32f");
  return std::make_pair(f && getSize && init, [=](size_t bytes) {
    const Side s = sideFor(kDctSides, kDctCount, bytes, 4);
    int32_t sz = 0, in = 0, bf = 0;
    getSize({s.W, s.H}, &sz, &in, &bf);
    auto mem = std::make_shared<std::vector<Wyq8u>>(size_t(sz) + size_t(bf) + 64);
    std::vector<Wyq8u> scratch(size_t(in) + 1);
    init(mem->data(), {s.W, s.H}, scratch.data());
    Wyq8u* buf = mem->data() + sz;
    const float* a = reinterpret_cast<const float*>(src(0));
    float* d = reinterpret_cast<float*>(dst());
    return [=] { f(a, 4 * s.W, d, 4 * s.W, mem->data(), buf); };
  });
}

#ifdef WYQ_HAVE_OPENCV4

// cv::dct and cv::dft (one thread) on the same matrices; the start-up check runs at 64 x 64. cv::dct is the
// same orthonormal transform, and cv::dft's real output the same packed layout; both sum in another order,
// so the results differ in the last places of the largest outputs: the DCT by 3.5 (forward) and 2
// (inverse), the real DFT by 96 on the check's sums of 4096 values up to 2^24 (the complex DFT agreed to
// the bit there).
void cvTransformCases() {
  cv::setNumThreads(1);
  constexpr int nd = int(sizeof kDftSides / sizeof kDftSides[0]);
  for (bool fwd : {true, false}) {
    const auto side = dctSide(fwd);
    if (!side.first) continue;
    registerPair(
        fwd ? "DCTFwd_32f_C1R" : "DCTInv_32f_C1R", "opencv", side.second,
        [=](size_t bytes) {
          const Side s = sideFor(kDctSides, kDctCount, bytes, 4);
          cv::Mat a(s.H, s.W, CV_32F, src(0)), d(s.H, s.W, CV_32F, dst());
          return [=]() mutable { cv::dct(a, d, fwd ? 0 : cv::DCT_INVERSE); };
        },
        differentOn<float>(fwd ? 4 : 2), sidesBytes(kDctSides, kDctCount, 4));
  }
  for (bool real : {true, false}) {
    const auto side = dftSide(real);
    if (!side.first) continue;
    const int px = real ? 4 : 8;
    registerPair(
        real ? "DFTFwd_RToPack_32f_C1R" : "DFTFwd_CToC_32fc_C1R", "opencv", side.second,
        [=](size_t bytes) {
          const Side s = sideFor(kDftSides, nd, bytes, px);
          cv::Mat a(s.H, s.W, real ? CV_32F : CV_32FC2, src(0)), d(s.H, s.W, real ? CV_32F : CV_32FC2, dst());
          return [=]() mutable { cv::dft(a, d, 0); };
        },
        differentOn<float>(96), sidesBytes(kDftSides, nd, px));
  }
}

#endif

#ifdef WYQ_HAVE_FFTW3F

// Checked at 64 x 64 on pixels, the real DFT's half spectrum in the packed layout (spectrum_checks.h).
void dftCases() {
  fftwf_set_timelimit(5.0);
  constexpr int n = int(sizeof kDftSides / sizeof kDftSides[0]);
  if (const auto side = dftSide(true); side.first) {
    // The check's side (64 x 64, spectrum_checks.h) keeps FFTW's half spectrum to itself and writes it in
    // the packed layout where wyq writes its own.
    registerPair(
        "DFTFwd_RToPack_32f_C1R", "fftw_r2c", side.second,
        [=](size_t bytes) {
          const Side s = sideFor(kDftSides, n, bytes, 4);
          float* r = fftwf_alloc_real(size_t(s.W) * s.H);
          fftwf_complex* c = fftwf_alloc_complex(size_t(s.W / 2 + 1) * s.H);
          fftwf_plan p = fftwf_plan_dft_r2c_2d(s.H, s.W, r, c, FFTW_MEASURE);
          fftwf_free(r), fftwf_free(c);
          const bool check = forCheck(bytes);
          auto own = std::make_shared<std::vector<fftwf_complex>>(check ? size_t(s.W / 2 + 1) * s.H : 0);
          float* a = reinterpret_cast<float*>(src(0));
          fftwf_complex* d = check ? own->data() : reinterpret_cast<fftwf_complex*>(dst(0));
          return [=] {
            fftwf_execute_dft_r2c(p, a, d);
            if (check) halfToPack(d, s.W, s.H, 1, reinterpret_cast<float*>(dst(0)));
            (void)own;
          };
        },
        transformCheck(), sidesBytes(kDftSides, n, 4));
  }
  if (const auto side = dftSide(false); side.first) {
    registerPair(
        "DFTFwd_CToC_32fc_C1R", "fftw_dft", side.second,
        [=](size_t bytes) {
          const Side s = sideFor(kDftSides, n, bytes, 8);
          fftwf_complex* x = fftwf_alloc_complex(size_t(s.W) * s.H);
          fftwf_complex* y = fftwf_alloc_complex(size_t(s.W) * s.H);
          fftwf_plan p = fftwf_plan_dft_2d(s.H, s.W, x, y, FFTW_FORWARD, FFTW_MEASURE);
          fftwf_free(x), fftwf_free(y);
          fftwf_complex* a = reinterpret_cast<fftwf_complex*>(src(0));
          fftwf_complex* d = reinterpret_cast<fftwf_complex*>(dst(0));
          return [=] { fftwf_execute_dft(p, a, d); };
        },
        transformCheck(), sidesBytes(kDftSides, n, 8));
  }
}

// The orthonormal factors of an unnormalised REDFT10 (2 Σ x cos) of length n: sqrt(1/(4n)) at 0,
// sqrt(1/(2n)) elsewhere; REDFT01's input takes the same factors times 2 at index 0 … the inverse of both.
std::vector<float> dctScale(int n, bool inverse) {
  std::vector<float> v(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) {
    const double f = k == 0 ? std::sqrt(1.0 / (4.0 * n)) : std::sqrt(1.0 / (2.0 * n));
    v[static_cast<size_t>(k)] = float(inverse ? (k == 0 ? 2.0 * f : f) : f);
  }
  return v;
}

// Checked at 64 x 64 on pixels: each side rounds in 2 log2(64) = 12 stages and its two scalings, within a
// unit in the last place of the largest output each, below 2^14 forward (the DC term, 4096 255 / 64) and
// below 2^15 inverse (255 (1/8 + 63 sqrt 2 / 8)^2): 2 x 14 units of 2^-10 and 2^-9 apart at most.
void dctCases() {
  for (bool fwd : {true, false}) {
    const auto side = dctSide(fwd);
    if (!side.first) continue;
    registerPair(
        fwd ? "DCTFwd_32f_C1R" : "DCTInv_32f_C1R", fwd ? "fftw_redft10" : "fftw_redft01", side.second,
        [=](size_t bytes) {
          const Side s = sideFor(kDctSides, kDctCount, bytes, 4);
          const fftwf_r2r_kind k = fwd ? FFTW_REDFT10 : FFTW_REDFT01;
          float* x = fftwf_alloc_real(size_t(s.W) * s.H);
          float* y = fftwf_alloc_real(size_t(s.W) * s.H);
          fftwf_plan p = fftwf_plan_r2r_2d(s.H, s.W, x, y, k, k, FFTW_MEASURE);
          fftwf_free(x), fftwf_free(y);
          auto sx = std::make_shared<std::vector<float>>(dctScale(s.W, !fwd));
          auto sy = std::make_shared<std::vector<float>>(dctScale(s.H, !fwd));
          const float* a = reinterpret_cast<const float*>(src(0));
          // The inverse's scaled copy: in a destination of the rows, in memory of its own at the check (where
          // the destinations are compared with wyq's, which writes only the first).
          auto own = std::make_shared<std::vector<float>>(forCheck(bytes) ? size_t(s.W) * s.H : 0);
          float* t = own->empty() ? reinterpret_cast<float*>(dst(1)) : own->data();
          float* d = reinterpret_cast<float*>(dst(0));
          const size_t W = size_t(s.W);
          return [=] {
            // Forward: transform, then scale; inverse: scale a copy of the input, then transform.
            const float* in = a;
            if (!fwd) {
              for (int r = 0; r < s.H; ++r)
                for (size_t c = 0; c < W; ++c) t[r * W + c] = a[r * W + c] * ((*sy)[size_t(r)] * (*sx)[c]);
              in = t;
            }
            fftwf_execute_r2r(p, const_cast<float*>(in), d);
            if (fwd)
              for (int r = 0; r < s.H; ++r)
                for (size_t c = 0; c < W; ++c) d[r * W + c] *= (*sy)[size_t(r)] * (*sx)[c];
            (void)own;
          };
        },
        pixelsApart<float>(fwd ? 28 * 0x1p-10 : 28 * 0x1p-9), sidesBytes(kDctSides, kDctCount, 4));
  }
}

#endif  // WYQ_HAVE_FFTW3F

// ---- wavelets --------------------------------------------------------------------------------------------

struct Filter {
  std::vector<float> h;
  int anchor;
};
struct Pair {
  const char* name;
  Filter low, high;
};
const Pair kPairs[] = {
    {"haar", {{0.5f, 0.5f}, 1}, {{-0.5f, 0.5f}, 1}},
    {"cdf97",
     {{0.026748757f, -0.016864118f, -0.078223267f, 0.266864118f, 0.602949018f, 0.266864118f, -0.078223267f,
       -0.016864118f, 0.026748757f},
      4},
     {{0.091271763f, -0.057543526f, -0.591271763f, 1.115087052f, -0.591271763f, -0.057543526f, 0.091271763f}, 3}},
};

constexpr Side kWtSources[] = {{64, 64}, {1920, 1080}};
constexpr int kMargin = 8;  // border pixels around the source, more than either pair reads

// y[i] = Σk h[k] · x[2i + a − k] along the columns into one row, for the source columns c0 … c0 + m − 1.
__attribute__((noinline)) void plainColumns(const float* __restrict x, size_t step, int i, const Filter& f, int c0,
                                            int m, float* __restrict out) {
  const int L = int(f.h.size());
  for (int c = 0; c < m; ++c) out[c] = 0;
  for (int k = 0; k < L; ++k) {
    const float* r = x + (2 * i + f.anchor - k) * ptrdiff_t(step) + c0;
    const float w = f.h[size_t(k)];
    for (int c = 0; c < m; ++c) out[c] += w * r[c];
  }
}
// The same along a row with every second output kept: row[p] is source column p − before.
__attribute__((noinline)) void plainRow(const float* __restrict row, int before, const Filter& f, int W,
                                        float* __restrict out) {
  const int L = int(f.h.size());
  for (int j = 0; j < W; ++j) {
    const float* p = row + before + 2 * j + f.anchor;
    float s = 0;
    for (int k = 0; k < L; ++k) s += f.h[size_t(k)] * p[-k];
    out[j] = s;
  }
}

// A one-level spec (analysis or synthesis) of a pair, with its work buffer after it.
struct WtSpec {
  std::vector<Wyq8u> mem;
  int32_t specSize = 0;
  Wyq8u* spec() { return mem.data(); }
  Wyq8u* buffer() { return mem.data() + specSize; }
};
template <class GetSize, class Init>
std::shared_ptr<WtSpec> wtSpec(GetSize getSize, Init init, const Pair& pr) {
  const Filter &lo = pr.low, &hi = pr.high;
  auto p = std::make_shared<WtSpec>();
  int32_t bf = 0;
  getSize(1, int(lo.h.size()), lo.anchor, int(hi.h.size()), hi.anchor, &p->specSize, &bf);
  p->mem.resize(size_t(p->specSize) + size_t(bf));
  init(p->spec(), lo.h.data(), int(lo.h.size()), lo.anchor, hi.h.data(), int(hi.h.size()), hi.anchor);
  return p;
}

// The Haar pair's sums agree with the loop's to the bit. The 9/7 pair's run in another order, so they are
// checked on pixels: outputs below 2^11 (255 times the square of the high filter's 2.6 absolute sum), each
// side rounding a product and a sum per tap of 9 + 9, within half a unit of 2^-13 each: 2 x 36 x 2^-14.
void waveletCases() {
  using GetSize = decltype(&wyqiWTFwdGetSize_32f);
  using Init = decltype(&wyqiWTFwdInit_32f_C1R);
  using Fn = decltype(&wyqiWTFwd_32f_C1R);
  const GetSize getSize = wyqFunction<GetSize>("wyqiWTFwdGetSize_32f");
  const Init init = wyqFunction<Init>("wyqiWTFwdInit_32f_C1R");
  const Fn f = wyqFunction<Fn>("wyqiWTFwd_32f_C1R");
  if (!getSize || !init || !f) return;
  for (const Pair& pr : kPairs) {
    const Pair* pp = &pr;
    // Source 2W x 2H inside a block with kMargin pixels on every side; four bands of W x H.
    const auto layout = [](size_t bytes, Side* s, size_t* step) {
      *s = sideFor(kWtSources, 2, bytes, 4);
      *step = size_t(s->W) + 2 * kMargin;
    };
    registerPair(
        std::string("WTFwd_32f_C1R_") + pr.name, "loop",
        [=](size_t bytes) {
          Side s;
          size_t step;
          layout(bytes, &s, &step);
          const auto sp = wtSpec(getSize, init, *pp);
          const float* a = reinterpret_cast<const float*>(src(0)) + kMargin * step + kMargin;
          const int W = s.W / 2, H = s.H / 2;
          float* d = reinterpret_cast<float*>(dst());
          const size_t band = size_t(W) * H;
          const int bs = 4 * W, ss = int(4 * step);
          return [=] {
            f(a, ss, d, bs, d + band, bs, d + 2 * band, bs, d + 3 * band, bs, {W, H}, sp->spec(), sp->buffer());
          };
        },
        [=](size_t bytes) {
          Side s;
          size_t step;
          layout(bytes, &s, &step);
          const float* a = reinterpret_cast<const float*>(src(0)) + kMargin * step + kMargin;
          const int W = s.W / 2, H = s.H / 2;
          float* d = reinterpret_cast<float*>(dst());
          const size_t band = size_t(W) * H;
          const int m = s.W + 2 * kMargin;
          auto rows = std::make_shared<std::vector<float>>(2 * size_t(m));
          return [=] {
            float* lo = rows->data();
            float* hi = lo + m;
            for (int i = 0; i < H; ++i) {
              plainColumns(a, step, i, pp->low, -kMargin, m, lo);
              plainColumns(a, step, i, pp->high, -kMargin, m, hi);
              plainRow(lo, kMargin, pp->low, W, d + size_t(i) * W);
              plainRow(hi, kMargin, pp->low, W, d + band + size_t(i) * W);
              plainRow(lo, kMargin, pp->high, W, d + 2 * band + size_t(i) * W);
              plainRow(hi, kMargin, pp->high, W, d + 3 * band + size_t(i) * W);
            }
          };
        },
        pr.low.h.size() == 2 ? exactOn<float>() : pixelsApart<float>(72 * 0x1p-14), sidesBytes(kWtSources, 2, 4));
  }
}

// One up-sampling filter tap sum: Σk g[k] U[t + a − k] with U[2m] = band[m] and U odd = 0, the taps of
// t + a's parity only, from the oldest sample (the largest k) on. `at(m)` reads band element m.
template <class At>
inline float upSum(const Filter& f, int t, At at) {
  const int L = int(f.h.size());
  float s = 0;
  int k = L - 1;
  if (((t + f.anchor - k) & 1) != 0) --k;
  for (; k >= 0; k -= 2) s += f.h[size_t(k)] * at((t + f.anchor - k) >> 1);
  return s;
}

// The synthesis of one level: the four W x H bands (approximation, column, row and diagonal details, each
// in a source slot with kMargin band pixels on every side) give the 2W x 2H output. The analysis pairs'
// taps serve as the synthesis filters (the work is what is compared).
void waveletSynthesisCases() {
  using GetSize = decltype(&wyqiWTInvGetSize_32f);
  using Init = decltype(&wyqiWTInvInit_32f_C1R);
  using Fn = decltype(&wyqiWTInv_32f_C1R);
  const GetSize getSize = wyqFunction<GetSize>("wyqiWTInvGetSize_32f");
  const Init init = wyqFunction<Init>("wyqiWTInvInit_32f_C1R");
  const Fn f = wyqFunction<Fn>("wyqiWTInv_32f_C1R");
  if (!getSize || !init || !f) return;
  struct Bands {
    int W, H, bs;  // band sides and the bands' row step in bytes
    const float* band[4];
  };
  const auto bands = [](size_t bytes) {
    const Side s = sideFor(kWtSources, 2, bytes, 4);
    Bands b{s.W / 2, s.H / 2, 4 * (s.W / 2 + 2 * kMargin), {}};
    for (int i = 0; i < 4; ++i)
      b.band[i] = reinterpret_cast<const float*>(src(i) + size_t(kMargin) * b.bs) + kMargin;
    return b;
  };
  for (const Pair& pr : kPairs) {
    const Pair* pp = &pr;
    registerPair(
        std::string("WTInv_32f_C1R_") + pr.name, "loop",
        [=](size_t bytes) {
          const Bands b = bands(bytes);
          const auto sp = wtSpec(getSize, init, *pp);
          float* d = reinterpret_cast<float*>(dst());
          return [=] {
            f(b.band[0], b.bs, b.band[1], b.bs, b.band[2], b.bs, b.band[3], b.bs, {b.W, b.H}, d, 8 * b.W,
              sp->spec(), sp->buffer());
          };
        },
        [=](size_t bytes) {
          const Bands b = bands(bytes);
          float* d = reinterpret_cast<float*>(dst());
          const int m = b.W + 2 * kMargin;
          auto rows = std::make_shared<std::vector<float>>(2 * size_t(m));
          return [=] {
            float* wl = rows->data() + kMargin;
            float* wh = wl + m;
            const ptrdiff_t st = b.bs / 4;
            for (int t = 0; t < 2 * b.H; ++t) {
              // Work rows: the low row filter's (approximation and column detail), the high one's (row and
              // diagonal details), over the band columns the row filters read.
              for (int x = -kMargin; x < b.W + kMargin; ++x) {
                auto col = [&](int i) { return [&, i](int r) { return b.band[i][r * st + x]; }; };
                wl[x] = upSum(pp->low, t, col(0)) + upSum(pp->high, t, col(1));
                wh[x] = upSum(pp->low, t, col(2)) + upSum(pp->high, t, col(3));
              }
              float* out = d + size_t(t) * 2 * b.W;
              for (int u = 0; u < 2 * b.W; ++u)
                out[u] = upSum(pp->low, u, [&](int c) { return wl[c]; }) + upSum(pp->high, u, [&](int c) { return wh[c]; });
            }
          };
        },
        exactOn<float>(), sidesBytes(kWtSources, 2, 4));
  }
}

void registerTransformCases() {
#ifdef WYQ_HAVE_FFTW3F
  dftCases();
  dctCases();
#endif
#ifdef WYQ_HAVE_OPENCV4
  cvTransformCases();
#endif
  waveletCases();
  waveletSynthesisCases();
}

}  // namespace

const CaseSource kTransformCases(registerTransformCases);

}  // namespace wyq::bench
