// Chroma-format resizing, one tile for the whole destination: the two-plane 4:2:0 resize (Lanczos with 3
// lobes, super-sampling) against OpenCV (one thread) resizing both planes with INTER_LANCZOS4 (another
// kernel) and INTER_AREA; the packed 4:2:2 resizes (tiled linear and nearest, and the spec-free linear and
// nearest paths) against libyuv unpacking to planes, scaling them (kFilterBilinear, kFilterNone: other
// sampling rules) and packing again. Sizes 1920 x 1080 to 1280 x 720 and back, 64 x 64 to 128 x 128 (and
// to half for the reductions). The spec-free cubic (code 4) and Lanczos (code 16) paths against a plain
// two-pass loop compiled for the build (every source row filtered with taps held inside the image, then the
// rows combined), which rounds every sample alike. A case's size is the source's bytes; no case is
// bit-checked.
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
};
constexpr Shape kEnlarge[] = {{"720to1080", {1280, 720}, {1920, 1080}}, {"64to128", {64, 64}, {128, 128}}};
constexpr Shape kReduce[] = {{"1080to720", {1920, 1080}, {1280, 720}}, {"1080to540", {1920, 1080}, {960, 540}},
                             {"64to32", {64, 64}, {32, 32}}};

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
  const Size2D s = sh.src, d = sh.dst;
  const size_t bytes = static_cast<size_t>(s.width) * s.height * 3 / 2;
  pair(
      std::string("ResizeYUV420") + (lanczos ? "Lanczos3" : "Super") + "_8u_P2R_" + sh.name, "opencv",
      [=](size_t) {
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
      [=](size_t) {
        cv::Mat y(s.height, s.width, CV_8UC1, src(0)), uv(s.height / 2, s.width / 2, CV_8UC2, src(1));
        cv::Mat oy(d.height, d.width, CV_8UC1, dst(0)), ouv(d.height / 2, d.width / 2, CV_8UC2, dst(1));
        const int mode = lanczos ? cv::INTER_LANCZOS4 : cv::INTER_AREA;
        return [=]() mutable {
          cv::resize(y, oy, oy.size(), 0, 0, mode);
          cv::resize(uv, ouv, ouv.size(), 0, 0, mode);
        };
      },
      {bytes});
#else
  skip(name, "OpenCV (pkg-config opencv4) was not found at configure time");
#endif
}

// ---- 4:2:2 against libyuv --------------------------------------------------------------------------------

#ifdef WYQ_HAVE_LIBYUV
// Unpack, scale the three planes, pack: the rival's way to the same packed destination.
auto libyuvPath(Size2D s, Size2D d, bool linear) {
  return [=](size_t) {
    uint8_t *py = dst(1), *pu = py + static_cast<size_t>(s.width) * s.height, *pv = pu + s.width / 2 * s.height;
    uint8_t *qy = dst(2), *qu = qy + static_cast<size_t>(d.width) * d.height, *qv = qu + d.width / 2 * d.height;
    const uint8_t* in = src(0);
    uint8_t* out = dst(0);
    return [=] {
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
  const Size2D s = sh.src, d = sh.dst;
  const size_t bytes = static_cast<size_t>(s.width) * s.height * 2;
  const std::string kind = linear ? "Linear" : "Nearest";
  pair(
      "ResizeYUV422" + kind + "_8u_C2R_" + sh.name, "libyuv",
      [=](size_t) {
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
      libyuvPath(s, d, linear), {bytes});
  if (!legacy || !legacyBuf) return;
  pair(
      "ResizeYCbCr422" + kind + "_8u_C2R_" + sh.name, "libyuv",
      [=](size_t) {
        const int code = linear ? 2 : 1;
        int32_t b = 0;
        legacyBuf({0, 0, s.width, s.height}, d, code, &b);
        auto buf = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(b));
        const uint8_t* in = src(0);
        uint8_t* out = dst(0);
        return [=] { legacy(in, s, 2 * s.width, {0, 0, s.width, s.height}, out, 2 * d.width, d, code, buf->data()); };
      },
      libyuvPath(s, d, linear), {bytes});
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

auto plainHighOrder(Size2D s, Size2D d, int K) {
  return [=](size_t) {
    const int W = d.width & ~1, P = W / 2;
    auto luma = std::make_shared<Taps>(tapsOf(W, static_cast<double>(s.width) / W, -0.5, K));
    auto pairs = std::make_shared<Taps>(tapsOf(P, static_cast<double>(s.width) / W, -0.5, K));
    auto rows = std::make_shared<Taps>(tapsOf(d.height, static_cast<double>(s.height) / d.height, -0.5, K));
    const uint8_t* in = src(0);
    uint8_t* out = dst(0);
    float* tmp = reinterpret_cast<float*>(dst(1));
    return [=] {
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
  const Size2D s = sh.src, d = sh.dst;
  pair(
      std::string("ResizeYCbCr422") + (code == 4 ? "Cubic" : "Lanczos3") + "_8u_C2R_" + sh.name, "plain",
      [=](size_t) {
        int32_t b = 0;
        legacyBuf({0, 0, s.width, s.height}, d, code, &b);
        auto buf = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(b));
        const uint8_t* in = src(0);
        uint8_t* out = dst(0);
        return [=] { legacy(in, s, 2 * s.width, {0, 0, s.width, s.height}, out, 2 * d.width, d, code, buf->data()); };
      },
      plainHighOrder(s, d, code == 4 ? 4 : 6), {static_cast<size_t>(s.width) * s.height * 2});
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
