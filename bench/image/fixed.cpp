// The fixed-kernel filters with border against OpenCV (one thread): the Sobel derivatives (8u to 16s,
// first and second order, 3x3 and 5x5; the vertical filter is OpenCV's x derivative with scale -1) and the
// Scharr derivative with cv::Sobel and cv::Scharr; the Prewitt and Roberts derivatives (8u16s, 16s, 32f)
// and the Laplace, high-pass and sharpen kernels (8u, 16s, 32f; C1, C3, C4) with cv::filter2D, checked at
// start-up; BORDER_REPLICATE, BORDER_REFLECT_101 and BORDER_CONSTANT, and the in-memory border on a region
// of a larger image. The 8u16s derivatives compute integer sums on both sides and agree to the bit.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "image/image_bench.h"
#include "wyq/wyqimage.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/imgproc.hpp>
#endif

namespace wyq::bench {

namespace {

#ifdef WYQ_HAVE_OPENCV4

using Deriv = StatusCode (*)(const Wyq8u*, int32_t, Wyq16s*, int32_t, Size2D, MaskCode, BorderWord, Wyq8u, Wyq8u*);

struct Border {
  const char* name;
  int wyq, cv;
};
const Border kBorders[] = {{"repl", BorderRepl, cv::BORDER_REPLICATE},
                           {"mirr", BorderMirr, cv::BORDER_REFLECT_101},
                           {"const", BorderConst, cv::BORDER_CONSTANT}};

// The derivative 8u16s filters: OpenCV's Sobel with dx, dy and the scale that gives the same kernel.
void derivative(const char* stem, int k, int dx, int dy, double scale, bool scharr, const Border& b) {
  const std::string wyqName = std::string("wyqiFilter") + stem + "Border_8u16s_C1R";
  const std::string name = std::string(stem) + "_8u16s_" + std::to_string(k) + "x" + std::to_string(k) + "_" + b.name;
  const auto fn = wyqFunction<Deriv>(wyqName.c_str());
  // Every function of the build under test comes through its exports.
  const auto query = wyqFunction<decltype(&wyqiFilterSobelVertBorderGetBufferSize)>("wyqiFilterSobelVertBorderGetBufferSize");
  if (!fn || !query) return;
  const int mask = k == 3 ? 33 : 55;
  auto wyq = [=](const ImageShape& s) {
    int32_t size = 0;
    query({s.width, s.height}, mask, Elem8u, Elem16s, 1, &size);
    auto buf = std::make_shared<std::vector<uint8_t>>(size_t(size));
    const Wyq8u* a = src(0);
    Wyq16s* o = reinterpret_cast<Wyq16s*>(dst());
    return [=] { fn(a, s.step(1), o, s.step(2), {s.width, s.height}, mask, b.wyq, 0, buf->data()); };
  };
  auto cv = [=](const ImageShape& s) {
    cv::Mat a = mat(s, CV_8U, 1, src(0)), o = mat(s, CV_16S, 2, dst());
    return [=]() mutable {
      if (scharr) cv::Scharr(a, o, CV_16S, dx, dy, scale, 0, b.cv);
      else cv::Sobel(a, o, CV_16S, dx, dy, k, scale, 0, b.cv);
    };
  };
  vsOpenCv(name, wyqName.c_str(), 1, wyq, cv, exactOn<Wyq8u>());
}

template <class S, class D>
using Fixed1 = StatusCode (*)(const S*, int32_t, D*, int32_t, Size2D, MaskCode, BorderWord, S, Wyq8u*);
template <class T>
using FixedN = StatusCode (*)(const T*, int32_t, T*, int32_t, Size2D, MaskCode, BorderWord, const T*, Wyq8u*);

template <class T>
const char* typeName() {
  return sizeof(T) == 1 ? "8u" : sizeof(T) == 2 ? "16s" : "32f";
}
template <class T>
ElemType elemOf() {
  return sizeof(T) == 1 ? Elem8u : sizeof(T) == 2 ? Elem16s : Elem32f;
}

// The in-memory border reads a region 2 pixels inside the shape on every side (neighbours of a 5x5 mask
// from memory); OpenCV reads the same region of the parent matrix, whose neighbours it takes from memory
// too (a submatrix without BORDER_ISOLATED).
constexpr Border kInMem{"mem", BorderAllInMem, cv::BORDER_REPLICATE};
constexpr int kInset = 2;

// The region a case filters: the whole shape, or for the in-memory border the inset region.
inline cv::Rect regionOf(const ImageShape& sh, const Border& b) {
  return b.wyq == BorderAllInMem ? cv::Rect(kInset, kInset, sh.width - 2 * kInset, sh.height - 2 * kInset)
                                 : cv::Rect(0, 0, sh.width, sh.height);
}

// The wyq side of a fixed-kernel case: `wyqName` (source S, destination D, ch channels) with border b
// over the case's region, into the first destination slot.
template <class S, class D>
auto fixedSide(const std::string& wyqName, const char* queryName, int k, int ch, const Border& b) {
  const int px = ch * int(sizeof(S)), dpx = ch * int(sizeof(D)), mask = k == 3 ? 33 : 55;
  const auto query = wyqFunction<decltype(&wyqiFilterLaplaceBorderGetBufferSize)>(queryName);
  return [=](const ImageShape& sh) {
    const cv::Rect r = regionOf(sh, b);
    int32_t size = 0;
    query({r.width, r.height}, mask, elemOf<S>(), elemOf<D>(), ch, &size);
    auto buf = std::make_shared<std::vector<uint8_t>>(size_t(size) + 4096);
    const S* a = reinterpret_cast<const S*>(src(0) + size_t(r.y) * sh.step(px) + size_t(r.x) * px);
    D* o = reinterpret_cast<D*>(dst());
    const int as = sh.step(px), os = sh.step(dpx);
    if (ch == 1) {
      const auto fn = wyqFunction<Fixed1<S, D>>(wyqName.c_str());
      return std::function<void()>([=] { fn(a, as, o, os, {r.width, r.height}, mask, b.wyq, 0, buf->data()); });
    }
    if constexpr (std::is_same_v<S, D>) {
      static const S value[4] = {};
      const auto fn = wyqFunction<FixedN<S>>(wyqName.c_str());
      return std::function<void()>([=] { fn(a, as, o, os, {r.width, r.height}, mask, b.wyq, value, buf->data()); });
    }
    return std::function<void()>([] {});
  };
}

// A fixed-kernel filter `wyqName` (source S, destination D, ch channels) with border b against
// cv::filter2D with the same k x k kernel (correlation, anchor at the centre).
template <class S, class D>
void fixedCase(const std::string& wyqName, const char* queryName, const std::vector<float>& kernel, int k, int ch,
               const Border& b, const Verify& verify) {
  const std::string name = wyqName.substr(4) + "_" + std::to_string(k) + "x" + std::to_string(k) + "_" + b.name;
  const int px = ch * int(sizeof(S)), dpx = ch * int(sizeof(D));
  if (!wyqSymbol(wyqName.c_str()) ||
      !wyqFunction<decltype(&wyqiFilterLaplaceBorderGetBufferSize)>(queryName))
    return;
  auto cv = [=](const ImageShape& sh) {
    const cv::Rect r = regionOf(sh, b);
    cv::Mat a = mat(sh, CV_MAKETYPE(cvDepth<S>(), ch), px, src(0))(r);
    cv::Mat o = mat(sh, CV_MAKETYPE(cvDepth<D>(), ch), dpx, dst())(cv::Rect(0, 0, r.width, r.height));
    cv::Mat K(k, k, CV_32F);
    for (int i = 0; i < k * k; ++i) K.at<float>(i / k, i % k) = kernel[i];
    return [=]() mutable { cv::filter2D(a, o, o.depth(), K, cv::Point(-1, -1), 0, b.cv); };
  };
  vsOpenCv(name, wyqName.c_str(), px, fixedSide<S, D>(wyqName, queryName, k, ch, b), cv, verify);
}

// The plain loop a user would write for the 32f kernels with a replicated border, in wyq's own grouping of
// each element (OpenCV sums in another order): a ring of 2F + 1 source rows, each copied once into a line
// padded by F replicated pixels at either end, then every element of the output row from the ring, its
// neighbours ch elements apart. Kinds: 0 Laplace 3x3, 1 Laplace 5x5, 2 high-pass 5x5, 3 sharpen 3x3.
template <int KIND, int CH>
auto plainLhs32f() {
  return [](const ImageShape& sh) {
    constexpr int F = KIND == 1 || KIND == 2 ? 2 : 1, N = 2 * F + 1;
    const int w = sh.width, h = sh.height, step = sh.step(CH * 4), line = (w + 2 * F) * CH;
    auto ring = std::make_shared<std::vector<float>>(size_t(N) * line);
    return [=] {
      float* lines = ring->data();
      auto fill = [&](int y) {  // source row y (clamped) into its slot of the ring
        const int sy = y < 0 ? 0 : y >= h ? h - 1 : y;
        const float* s = reinterpret_cast<const float*>(src(0) + size_t(sy) * step);
        float* l = lines + size_t((y + N) % N) * line;
        for (int x = -F; x < w + F; ++x) {
          const int sx = x < 0 ? 0 : x >= w ? w - 1 : x;
          for (int c = 0; c < CH; ++c) l[(x + F) * CH + c] = s[sx * CH + c];
        }
      };
      for (int y = -F; y < F; ++y) fill(y);
      for (int y = 0; y < h; ++y) {
        fill(y + F);
        const float* r[N];
        for (int i = 0; i < N; ++i) r[i] = lines + size_t((y - F + i + 2 * N) % N) * line + F * CH;
        float* __restrict o = reinterpret_cast<float*>(dst(0) + size_t(y) * step);
        for (int e = 0; e < w * CH; ++e) {
          auto at = [&](int i, int j) { return r[i][e + j * CH]; };
          const float c = at(F, 0);
          float v;
          if constexpr (KIND == 0 || KIND == 3) {
            float S[3];
            for (int j = 0; j < 3; ++j) S[j] = (at(0, j - 1) + at(1, j - 1)) + at(2, j - 1);
            v = KIND == 0 ? ((c * 9.0f - S[0]) - S[1]) - S[2] : (((c * 17.0f - S[0]) - S[1]) - S[2]) * 0.125f;
          } else if constexpr (KIND == 2) {
            float S[5];
            for (int j = 0; j < 5; ++j)
              S[j] = (((at(0, j - 2) + at(1, j - 2)) + at(2, j - 2)) + at(3, j - 2)) + at(4, j - 2);
            v = c * 25.0f - (((S[0] + S[4]) + (S[1] + S[2])) + S[3]);
          } else {
            float out[5], in[5], ce[5];
            for (int i = 0; i < 5; ++i) {
              const float u = 0.0f - (at(i, -2) + at(i, 2)), q = at(i, -1) + at(i, 1), m = at(i, 0);
              out[i] = (u - q * 3.0f) - m * 4.0f;
              in[i] = u * 3.0f + (m * 3.0f + m * 3.0f);
              ce[i] = (u * 4.0f + (q * 3.0f + q * 3.0f)) + ((m * 4.0f + m * 4.0f) + ((m * 3.0f + m * 3.0f) + (m * 3.0f + m * 3.0f)));
            }
            v = (((out[0] + in[1]) + ce[2]) + in[3]) + out[4];
          }
          o[e] = v;
        }
      }
    };
  };
}

template <int KIND>
void lhsLoop(const std::string& wyqName, const char* queryName, int k, int ch, const Border& b) {
  const std::string name = wyqName.substr(4) + "_" + std::to_string(k) + "x" + std::to_string(k) + "_" + b.name;
  auto side = fixedSide<float, float>(wyqName, queryName, k, ch, b);
  if (ch == 1) vsRival(name, "loop", 4, side, plainLhs32f<KIND, 1>(), exactOn<float>());
  else if (ch == 3) vsRival(name, "loop", 12, side, plainLhs32f<KIND, 3>(), exactOn<float>());
  else vsRival(name, "loop", 16, side, plainLhs32f<KIND, 4>(), exactOn<float>());
}

// Laplace, high-pass and sharpen: cv::filter2D with the same kernel. Integer kernels give OpenCV's float
// sums exactly (|sum| < 2^24), so 8u and 16s agree to the bit, except the sharpen kernel (16 / 8 at the
// centre, -1 / 8 around), whose 8u quotient OpenCV rounds another way (1 at most). 32f sums run in
// another order: up to 2 ulps of the largest partial sum (64 for 3x3 sums of values up to 2^24, 128 for
// 5x5 ones).
template <class T>
void lhs(const char* stem, int k, int ch, const Border& b) {
  const std::string wyqName =
      std::string("wyqiFilter") + stem + "Border_" + typeName<T>() + "_C" + std::to_string(ch) + "R";
  if (b.wyq == BorderMirr) return;
  std::vector<float> kernel(size_t(k) * k, -1.0f);
  const std::string s(stem);
  const bool sharpen = s == "Sharpen";
  if (sharpen) {
    for (auto& v : kernel) v = -0.125f;
    kernel[4] = 2.0f;
  } else if (k == 3) {
    kernel[4] = 8.0f;
  } else if (s == "Hipass") {
    kernel[12] = 24.0f;
  } else {
    kernel = {-1, -3, -4, -3, -1, -3, 0, 6, 0, -3, -4, 6, 20, 6, -4, -3, 0, 6, 0, -3, -1, -3, -4, -3, -1};
  }
  const std::string query = std::string("wyqiFilter") + stem + "BorderGetBufferSize";
  const Verify v = sizeof(T) == 4 ? differentOn<T>(k == 3 ? 64 : 128) : sharpen ? differentOn<T>(1) : exactOn<T>();
  fixedCase<T, T>(wyqName, query.c_str(), kernel, k, ch, b, v);
  if constexpr (sizeof(T) == 4) {
    // OpenCV sums in another order: the plain loop of the same grouping races it too.
    if (b.wyq != BorderRepl || !wyqSymbol(wyqName.c_str())) return;
    const int kind = sharpen ? 3 : k == 3 ? 0 : s == "Hipass" ? 2 : 1;
    if (kind == 0) lhsLoop<0>(wyqName, query.c_str(), k, ch, b);
    else if (kind == 1) lhsLoop<1>(wyqName, query.c_str(), k, ch, b);
    else if (kind == 2) lhsLoop<2>(wyqName, query.c_str(), k, ch, b);
    else lhsLoop<3>(wyqName, query.c_str(), k, ch, b);
  }
}

// The 3x3 Prewitt and Roberts derivatives (C1) against cv::filter2D: 8u16s and 16s agree to the bit; 32f
// sums in another order (up to 8 here: 1 ulp of sums of three values up to 2^24).
template <class S, class D>
void prewittRoberts(const Border& b) {
  const std::string t = std::is_same_v<S, D> ? typeName<S>() : "8u16s";
  const std::vector<float> kernels[] = {{1, 0, -1, 1, 0, -1, 1, 0, -1},
                                        {-1, -1, -1, 0, 0, 0, 1, 1, 1},
                                        {-1, 0, 0, 0, 1, 0, 0, 0, 0},
                                        {0, 0, -1, 0, 1, 0, 0, 0, 0}};
  const char* stems[] = {"PrewittVert", "PrewittHoriz", "RobertsDown", "RobertsUp"};
  for (int i = 0; i < 4; ++i) {
    const std::string fn = std::string("wyqiFilter") + stems[i] + "Border_" + t + "_C1R";
    const std::string query = std::string("wyqiFilter") + stems[i] + "BorderGetBufferSize";
    fixedCase<S, D>(fn, query.c_str(), kernels[i], 3, 1, b, sizeof(S) == 4 ? differentOn<D, S>(8) : exactOn<S>());
  }
}

template <class T>
void lhsCases(const Border& b) {
  for (int ch : {1, 3, 4}) {
    lhs<T>("Laplace", 3, ch, b);
    lhs<T>("Laplace", 5, ch, b);
    lhs<T>("Sharpen", 3, ch, b);
    lhs<T>("Hipass", 3, ch, b);
    lhs<T>("Hipass", 5, ch, b);
  }
}

void registerFixedCases() {
  for (const Border& b : kBorders) {
    for (int k : {3, 5}) {
      derivative("SobelVert", k, 1, 0, -1, false, b);
      derivative("SobelHoriz", k, 0, 1, 1, false, b);
      derivative("SobelVertSecond", k, 2, 0, 1, false, b);
      derivative("SobelHorizSecond", k, 0, 2, 1, false, b);
    }
    derivative("ScharrVertMask", 3, 1, 0, 1, true, b);
  }
  for (const Border& b : {kBorders[0], kBorders[1], kBorders[2], kInMem}) {
    lhsCases<Wyq8u>(b);
    lhsCases<Wyq16s>(b);
    lhsCases<Wyq32f>(b);
    prewittRoberts<Wyq8u, Wyq16s>(b);
    prewittRoberts<Wyq16s, Wyq16s>(b);
    prewittRoberts<Wyq32f, Wyq32f>(b);
  }
}

#else

void registerFixedCases() { skip("fixed filters", "OpenCV (pkg-config opencv4) was not found at configure time"); }

#endif

}  // namespace

const CaseSource kFixedCases(registerFixedCases);

}  // namespace wyq::bench
