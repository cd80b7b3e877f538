// Chroma-format resizing, one tile for the whole destination: the two-plane 4:2:0 resize (Lanczos with 3
// lobes, super-sampling) against OpenCV (one thread) resizing both planes with INTER_LANCZOS4 (another
// kernel) and INTER_AREA; the packed 4:2:2 resizes (tiled linear and nearest, and the spec-free linear and
// nearest paths) against libyuv unpacking to planes, scaling them (kFilterBilinear, kFilterNone: other
// sampling rules) and packing again. Sizes 1920 x 1080 to 1280 x 720 and back, 64 x 64 to 128 x 128 (and
// to half for the reductions). The spec-free cubic (code 4) and Lanczos (code 16) paths against a plain
// two-pass loop compiled for the build (every source row filtered with taps held inside the image, then the
// rows combined), which rounds every sample alike. A case's size is the source's bytes. The start-up check
// runs each case at a small shape of the same ratio (its source within 64 KiB), and every row also says how
// far apart the sides are on its own data (the packed or luma destination).
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "image/image_bench.h"
#include "wyq/wyqimage.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/imgproc.hpp>
#endif
#ifdef WYQ_HAVE_LIBYUV
#include <libyuv.h>
#endif

namespace wyq::bench {

namespace {

struct Shape {
  const char* name;
  Size2D src, dst;
  Size2D checkSrc, checkDst;  // the start-up check's: the same ratio, even sides, every plane within a check slot
  // How far libyuv's packed 4:2:2 result may lie from ours (twice what the check finds, in every build
  // alike): bilinear planes within 1, but up to 59 at 720 -> 1080 (other sample positions); nearest the
  // same pixels, but at 2:1 the other pixel of each pair (any difference).
  double linear422, nearest422;
  // The source and destination a factory handed `bytes` makes.
  Size2D srcAt(size_t bytes) const { return forCheck(bytes) ? checkSrc : src; }
  Size2D dstAt(size_t bytes) const { return forCheck(bytes) ? checkDst : dst; }
};
constexpr Shape kEnlarge[] = {{"720to1080", {1280, 720}, {1920, 1080}, {64, 40}, {96, 60}, 118, 0},
                              {"64to128", {64, 64}, {128, 128}, {64, 64}, {128, 128}, 2, 0}};
constexpr Shape kReduce[] = {{"1080to720", {1920, 1080}, {1280, 720}, {96, 60}, {64, 40}, 2, 0},
                             {"1080to540", {1920, 1080}, {960, 540}, {96, 60}, {48, 30}, 2, 255},
                             {"64to32", {64, 64}, {32, 32}, {64, 64}, {32, 32}, 2, 255}};

// A rival that may compute another result: the check allows `tolerance` (0: the check's bytes must be ours),
// and every row says the difference on its own data (the packed or luma destination: fourTimes).
Verify apartOnEachRow(double tolerance) {
  return onEachRow(differentOn<Wyq8u>(tolerance), &fourTimes);
}

struct Prepared {
  std::vector<uint8_t> spec, init, buf;
};

// ---- 4:2:0 against OpenCV --------------------------------------------------------------------------------

void register420(const Shape& sh, bool lanczos) {
  const char* name = lanczos ? "wyqiResizeYUV420Lanczos_8u_P2R" : "wyqiResizeYUV420Super_8u_P2R";
  if (!wyqSymbol(name)) return;
#ifdef WYQ_HAVE_OPENCV4
  const auto getSize = wyqFunction<decltype(&wyqiResizeYUV420GetSize)>("wyqiResizeYUV420GetSize");
  const auto bufSize = wyqFunction<decltype(&wyqiResizeYUV420GetBufferSize)>("wyqiResizeYUV420GetBufferSize");
  const auto initL = wyqFunction<decltype(&wyqiResizeYUV420LanczosInit)>("wyqiResizeYUV420LanczosInit");
  const auto initS = wyqFunction<decltype(&wyqiResizeYUV420SuperInit)>("wyqiResizeYUV420SuperInit");
  const auto fnL = wyqFunction<decltype(&wyqiResizeYUV420Lanczos_8u_P2R)>("wyqiResizeYUV420Lanczos_8u_P2R");
  const auto fnS = wyqFunction<decltype(&wyqiResizeYUV420Super_8u_P2R)>("wyqiResizeYUV420Super_8u_P2R");
  if (!getSize || !bufSize || !initL || !initS) return;
  cv::setNumThreads(1);
  const size_t bytes = static_cast<size_t>(sh.src.width) * sh.src.height * 3 / 2;
  registerPair(
      std::string("ResizeYUV420") + (lanczos ? "Lanczos3" : "Super") + "_8u_P2R_" + sh.name, "opencv",
      [=](size_t at) {
        const Size2D s = sh.srcAt(at), d = sh.dstAt(at);
        auto p = std::make_shared<Prepared>();
        int32_t specSize = 0, initSize = 0, b = 0;
        getSize(s, d, lanczos ? ResizeLanczos : ResizeSuper, 0, &specSize, &initSize);
        p->spec.resize(specSize);
        p->init.resize(initSize);
        auto* sp = reinterpret_cast<ResizeYUV420Spec*>(p->spec.data());
        if (lanczos) initL(s, d, 3, sp, p->init.data());
        else initS(s, d, sp);
        bufSize(sp, d, &b);
        p->buf.resize(b);
        const uint8_t *y = src(0), *uv = src(1);
        uint8_t *oy = dst(0), *ouv = dst(1);
        return [=] {
          if (lanczos)
            fnL(y, s.width, uv, s.width, oy, d.width, ouv, d.width, {0, 0}, d, BorderRepl, nullptr, sp, p->buf.data());
          else
            fnS(y, s.width, uv, s.width, oy, d.width, ouv, d.width, {0, 0}, d, sp, p->buf.data());
        };
      },
      [=](size_t at) {
        const Size2D s = sh.srcAt(at), d = sh.dstAt(at);
        cv::Mat y(s.height, s.width, CV_8UC1, src(0)), uv(s.height / 2, s.width / 2, CV_8UC2, src(1));
        cv::Mat oy(d.height, d.width, CV_8UC1, dst(0)), ouv(d.height / 2, d.width / 2, CV_8UC2, dst(1));
        const int mode = lanczos ? cv::INTER_LANCZOS4 : cv::INTER_AREA;
        return [=]() mutable {
          cv::resize(y, oy, oy.size(), 0, 0, mode);
          cv::resize(uv, ouv, ouv.size(), 0, 0, mode);
        };
      },
      // On the check OpenCV's four-lobe kernel lies up to 28 from our three lobes; its area means within 1.
      apartOnEachRow(lanczos ? 56 : 2), {bytes});
#else
  skip(name, "OpenCV (pkg-config opencv4) was not found at configure time");
#endif
}

// ---- 4:2:2 against libyuv --------------------------------------------------------------------------------

#ifdef WYQ_HAVE_LIBYUV
// Unpack, scale the three planes, pack: the rival's way to the same packed destination. Its planes are
// scratch of its own, so that the check compares the packed destinations alone.
auto libyuvPath(const Shape& sh, bool linear) {
  return [=](size_t at) {
    const Size2D s = sh.srcAt(at), d = sh.dstAt(at);
    auto planes = std::make_shared<std::vector<uint8_t>>(2 * (static_cast<size_t>(s.width) * s.height +
                                                              static_cast<size_t>(d.width) * d.height));
    uint8_t *py = planes->data(), *pu = py + static_cast<size_t>(s.width) * s.height, *pv = pu + s.width / 2 * s.height;
    uint8_t *qy = pv + s.width / 2 * s.height, *qu = qy + static_cast<size_t>(d.width) * d.height,
            *qv = qu + d.width / 2 * d.height;
    const uint8_t* in = src(0);
    uint8_t* out = dst(0);
    return [=] {
      (void)planes;
      libyuv::YUY2ToI422(in, 2 * s.width, py, s.width, pu, s.width / 2, pv, s.width / 2, s.width, s.height);
      libyuv::I422Scale(py, s.width, pu, s.width / 2, pv, s.width / 2, s.width, s.height, qy, d.width, qu,
                        d.width / 2, qv, d.width / 2, d.width, d.height,
                        linear ? libyuv::kFilterBilinear : libyuv::kFilterNone);
      libyuv::I422ToYUY2(qy, d.width, qu, d.width / 2, qv, d.width / 2, out, 2 * d.width, d.width, d.height);
    };
  };
}
#endif

void register422(const Shape& sh, bool linear) {
  const char* name = linear ? "wyqiResizeYUV422Linear_8u_C2R" : "wyqiResizeYUV422Nearest_8u_C2R";
  if (!wyqSymbol(name)) return;
#ifdef WYQ_HAVE_LIBYUV
  const auto getSize = wyqFunction<decltype(&wyqiResizeYUV422GetSize)>("wyqiResizeYUV422GetSize");
  const auto bufSize = wyqFunction<decltype(&wyqiResizeYUV422GetBufSize)>("wyqiResizeYUV422GetBufSize");
  const auto initL = wyqFunction<decltype(&wyqiResizeYUV422LinearInit)>("wyqiResizeYUV422LinearInit");
  const auto initN = wyqFunction<decltype(&wyqiResizeYUV422NearestInit)>("wyqiResizeYUV422NearestInit");
  const auto fnL = wyqFunction<decltype(&wyqiResizeYUV422Linear_8u_C2R)>("wyqiResizeYUV422Linear_8u_C2R");
  const auto fnN = wyqFunction<decltype(&wyqiResizeYUV422Nearest_8u_C2R)>("wyqiResizeYUV422Nearest_8u_C2R");
  const auto legacy = wyqFunction<decltype(&wyqiResizeYCbCr422_8u_C2R)>("wyqiResizeYCbCr422_8u_C2R");
  const auto legacyBuf = wyqFunction<decltype(&wyqiResizeYCbCr422GetBufSize)>("wyqiResizeYCbCr422GetBufSize");
  if (!getSize || !bufSize || !initL || !initN) return;
  const size_t bytes = static_cast<size_t>(sh.src.width) * sh.src.height * 2;
  const std::string kind = linear ? "Linear" : "Nearest";
  const Verify apart = apartOnEachRow(linear ? sh.linear422 : sh.nearest422);
  registerPair(
      "ResizeYUV422" + kind + "_8u_C2R_" + sh.name, "libyuv",
      [=](size_t at) {
        const Size2D s = sh.srcAt(at), d = sh.dstAt(at);
        auto p = std::make_shared<Prepared>();
        int32_t specSize = 0, initSize = 0, b = 0;
        getSize(s, d, linear ? ResizeLinear : ResizeNearest, 0, &specSize, &initSize);
        p->spec.resize(specSize);
        auto* sp = reinterpret_cast<ResizeYUV422Spec*>(p->spec.data());
        if (linear) initL(s, d, sp);
        else initN(s, d, sp);
        bufSize(sp, d, &b);
        p->buf.resize(b);
        const uint8_t* in = src(0);
        uint8_t* out = dst(0);
        return [=] {
          if (linear)
            fnL(in, 2 * s.width, out, 2 * d.width, {0, 0}, d, BorderRepl, nullptr, sp, p->buf.data());
          else
            fnN(in, 2 * s.width, out, 2 * d.width, {0, 0}, d, sp, p->buf.data());
        };
      },
      libyuvPath(sh, linear), apart, {bytes});
  if (!legacy || !legacyBuf) return;
  registerPair(
      "ResizeYCbCr422" + kind + "_8u_C2R_" + sh.name, "libyuv",
      [=](size_t at) {
        const Size2D s = sh.srcAt(at), d = sh.dstAt(at);
        const int code = linear ? 2 : 1;
        int32_t b = 0;
        legacyBuf({0, 0, s.width, s.height}, d, code, &b);
        auto buf = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(b));
        const uint8_t* in = src(0);
        uint8_t* out = dst(0);
        return [=] { legacy(in, s, 2 * s.width, {0, 0, s.width, s.height}, out, 2 * d.width, d, code, buf->data()); };
      },
      libyuvPath(sh, linear), apart, {bytes});
#else
  skip(name, "libyuv was not found at configure time");
#endif
}

// ---- spec-free cubic and Lanczos against a plain loop ----------------------------------------------------

struct Taps {
  int K;
  std::vector<int> first;  // first tap per position (before clamping)
  std::vector<float> w;    // K per position
};
Taps tapsOf(int n, double scale, double start, int K) {
  Taps t{K, {}, {}};
  for (int i = 0; i < n; ++i) {
    const double x = start + (i + 0.5) * scale;
    const double f = std::floor(x);
    const float fr = static_cast<float>(x - f);
    t.first.push_back(static_cast<int>(f) - (K / 2 - 1));
    float sum = 0;
    std::vector<float> w(K);
    for (int k = 0; k < K; ++k) {
      const double d = std::fabs(k - (K / 2 - 1) - fr);
      double v;
      if (K == 4) {
        v = d < 1 ? ((0.5 * d * d - d) - 0.5) * d + 1 : d < 2 ? ((-d * d / 6 + d) - 11.0 / 6) * d + 1 : 0;
      } else {
        const double px = 3.141592653589793 * d;
        v = d == 0 ? 1 : d < 3 ? 3 * std::sin(px) * std::sin(px / 3) / (px * px) : 0;
      }
      w[k] = static_cast<float>(v);
      sum += w[k];
    }
    for (int k = 0; k < K; ++k) t.w.push_back(K == 6 ? w[k] / sum : w[k]);
  }
  return t;
}

auto plainHighOrder(const Shape& sh, int K) {
  return [=](size_t at) {
    const Size2D s = sh.srcAt(at), d = sh.dstAt(at);
    const int W = d.width & ~1, P = W / 2;
    auto luma = std::make_shared<Taps>(tapsOf(W, static_cast<double>(s.width) / W, -0.5, K));
    auto pairs = std::make_shared<Taps>(tapsOf(P, static_cast<double>(s.width) / W, -0.5, K));
    auto rows = std::make_shared<Taps>(tapsOf(d.height, static_cast<double>(s.height) / d.height, -0.5, K));
    const uint8_t* in = src(0);
    uint8_t* out = dst(0);
    auto rowsFiltered = std::make_shared<std::vector<float>>(static_cast<size_t>(s.height) * 2 * W);
    return [=] {
      float* tmp = rowsFiltered->data();
      auto clampTo = [](int v, int hi) { return v < 0 ? 0 : v > hi ? hi : v; };
      for (int y = 0; y < s.height; ++y) {
        const uint8_t* r = in + static_cast<size_t>(y) * 2 * s.width;
        float* o = tmp + static_cast<size_t>(y) * 2 * W;
        for (int i = 0; i < W; ++i) {
          float v = 0;
          for (int k = 0; k < K; ++k) v += luma->w[K * i + k] * r[2 * clampTo(luma->first[i] + k, s.width - 1)];
          o[2 * i] = v;
        }
        for (int p = 0; p < P; ++p)
          for (int c : {1, 3}) {
            float v = 0;
            for (int k = 0; k < K; ++k)
              v += pairs->w[K * p + k] * r[4 * clampTo(pairs->first[p] + k, s.width / 2 - 1) + c];
            o[4 * p + c] = v;
          }
      }
      for (int y = 0; y < d.height; ++y) {
        uint8_t* o = out + static_cast<size_t>(y) * 2 * d.width;
        const float* wy = &rows->w[K * y];
        for (int e = 0; e < 2 * W; ++e) {
          float v = 0;
          for (int k = 0; k < K; ++k)
            v += wy[k] * tmp[static_cast<size_t>(clampTo(rows->first[y] + k, s.height - 1)) * 2 * W + e];
          const float r = std::nearbyint(v);
          o[e] = static_cast<uint8_t>(r < 0 ? 0 : r > 255 ? 255 : r);
        }
      }
    };
  };
}

void registerHighOrder(const Shape& sh, int code) {
  const auto legacy = wyqFunction<decltype(&wyqiResizeYCbCr422_8u_C2R)>("wyqiResizeYCbCr422_8u_C2R");
  const auto legacyBuf = wyqFunction<decltype(&wyqiResizeYCbCr422GetBufSize)>("wyqiResizeYCbCr422GetBufSize");
  if (!legacy || !legacyBuf) return;
  registerPair(
      std::string("ResizeYCbCr422") + (code == 4 ? "Cubic" : "Lanczos3") + "_8u_C2R_" + sh.name, "plain",
      [=](size_t at) {
        const Size2D s = sh.srcAt(at), d = sh.dstAt(at);
        int32_t b = 0;
        legacyBuf({0, 0, s.width, s.height}, d, code, &b);
        auto buf = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(b));
        const uint8_t* in = src(0);
        uint8_t* out = dst(0);
        return [=] { legacy(in, s, 2 * s.width, {0, 0, s.width, s.height}, out, 2 * d.width, d, code, buf->data()); };
      },
      // The loop's single-precision sums round a few samples the other way (by 1): none of the cubic's on
      // the check (a few dozen of a 1080p row's), a few of the Lanczos enlargements'.
      plainHighOrder(sh, code == 4 ? 4 : 6), apartOnEachRow(code == 4 ? 0 : 2),
      {static_cast<size_t>(sh.src.width) * sh.src.height * 2});
}

void registerChromaResizeCases() {
  for (int code : {4, 16}) {
    for (const Shape& sh : kEnlarge) registerHighOrder(sh, code);
    for (const Shape& sh : kReduce) registerHighOrder(sh, code);
  }
  for (const Shape& sh : kEnlarge) register420(sh, true);
  for (const Shape& sh : kReduce) {
    register420(sh, true);
    register420(sh, false);
  }
  for (bool linear : {true, false}) {
    for (const Shape& sh : kEnlarge) register422(sh, linear);
    for (const Shape& sh : kReduce) register422(sh, linear);
  }
}

}  // namespace

const CaseSource kChromaResizeCases(registerChromaResizeCases);

}  // namespace wyq::bench
