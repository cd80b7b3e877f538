// A whole separable filter from the two pipelines: the row pipeline over the region's rows and the
// kernelSize - 1 rows around them (read from the image, as a region of a larger image has them) into
// intermediate rows, then the column pipeline from those rows into the destination. Against
// cv::sepFilter2D with the same binomial kernels and the replicated left and right borders, one thread:
// 8u through 8u16s and 16s8u, 16s, 16u and 32f, one and three channels, kernels 3, 5 and 7, at the 64 x 64
// region and the whole 1920 x 1080 image of image/image_bench.h. OpenCV filters a region of the image that
// holds the r rows above and below it, so both sides read the same rows; they differ in the rounding of
// their integer scaling (OpenCV's float kernel against our integer taps and divisors), and each row says by
// how much.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "bench_support.h"
#include "image/image_bench.h"
#include "vision/filter_check.h"
#include "wyq/wyqvision.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/imgproc.hpp>
#endif

namespace wyq::bench {
namespace {

const int kBinomial[3][7] = {{1, 2, 1}, {1, 4, 6, 4, 1}, {1, 6, 15, 20, 15, 6, 1}};

// The intermediate rows live in destination slot 1, the result in slot 0; at the start-up check, which
// compares every destination slot with the rival's (who has no intermediate rows), on the heap.
template <class S, class Mid, class D, class K, class Row, class Col, class BV>
void separable(const std::string& name, const char* rowName, const char* colName, int ch, int n, int cvType,
               int cvDepth, BV bv, double tolerance) {
  const auto row = wyqFunction<Row>(rowName);
  const auto col = wyqFunction<Col>(colName);
  if (!row || !col) return;
  constexpr bool isFloat = std::is_same_v<K, Wyq32f>;
  const int sizeIndex = n / 2 - 1, r = n / 2;
  std::vector<K> taps(n);
  int sum = 0;
  for (int j = 0; j < n; ++j) sum += kBinomial[sizeIndex][j];
  for (int j = 0; j < n; ++j)
    taps[j] = isFloat ? static_cast<K>(static_cast<float>(kBinomial[sizeIndex][j]) / sum)
                      : static_cast<K>(kBinomial[sizeIndex][j]);
  const int px = static_cast<int>(sizeof(S)) * ch, midPx = static_cast<int>(sizeof(Mid)) * ch,
            dpx = static_cast<int>(sizeof(D)) * ch;
  // The 8u rows keep their integer sums; the other integer types divide once per pass.
  const int rowDiv = sizeof(S) == 1 ? 1 : sum, colDiv = sizeof(S) == 1 ? sum * sum : sum;
  vsOpenCv(
      name, rowName, px,
      [=](const ImageShape& s) {
        std::vector<Mid*> rows(s.height + n - 1);
        const size_t midRow = static_cast<size_t>(s.width) * midPx;
        const bool check = s.width == kCheck.width && s.height == kCheck.height;
        auto own = std::make_shared<std::vector<uint8_t>>(check ? rows.size() * midRow : 0);
        uint8_t* mid = check ? own->data() : dst(1);
        for (size_t i = 0; i < rows.size(); ++i) rows[i] = reinterpret_cast<Mid*>(mid + i * midRow);
        std::vector<const Mid*> crows(rows.begin(), rows.end());
        std::vector<Wyq8u> buf(1 << 16);
        const S* top = reinterpret_cast<const S*>(src() + static_cast<size_t>(r) * s.step(px));
        return [=]() mutable {
          (void)own;  // the check's intermediate rows live as long as the call
          if constexpr (isFloat) {
            row(top, s.step(px), rows.data(), Size2D{s.width, s.height + n - 1}, taps.data(), n, r, BorderRepl, bv,
                buf.data());
            col(crows.data(), reinterpret_cast<D*>(dst()), s.step(dpx), Size2D{s.width, s.height}, taps.data(), n,
                buf.data());
          } else {
            row(top, s.step(px), rows.data(), Size2D{s.width, s.height + n - 1}, taps.data(), n, r, BorderRepl, bv,
                rowDiv, buf.data());
            col(crows.data(), reinterpret_cast<D*>(dst()), s.step(dpx), Size2D{s.width, s.height}, taps.data(), n,
                colDiv, buf.data());
          }
        };
      },
      WYQ_CV([=](const ImageShape& s) {
        // The rows the pipeline reads (r rows from the top), the region r rows into them: OpenCV takes the
        // r rows above and below the region from its parent, as the pipeline does, and replicates the
        // left and right edges.
        const cv::Mat parent(s.height + 2 * r, s.width, cvType, src() + static_cast<size_t>(r) * s.step(px),
                             static_cast<size_t>(s.step(px)));
        cv::Mat a = parent.rowRange(r, r + s.height);
        cv::Mat b = mat(s, cvType, dpx, dst());
        cv::Mat k(1, n, CV_32F);
        for (int j = 0; j < n; ++j) k.at<float>(j) = static_cast<float>(kBinomial[sizeIndex][j]) / sum;
        return [=]() mutable { cv::sepFilter2D(a, b, cvDepth, k, k, cv::Point(-1, -1), 0, cv::BORDER_REPLICATE); };
      }),
      apartOnEachRow<S, D>(tolerance, ch));
}

#define WYQ_ROW_FN(S, D, K, BV) \
  StatusCode (*)(const S*, int32_t, D* const*, Size2D, const K*, int32_t, int32_t, BorderWord, BV, int32_t, Wyq8u*)
#define WYQ_ROW_FN_F(S, D, K, BV) \
  StatusCode (*)(const S*, int32_t, D* const*, Size2D, const K*, int32_t, int32_t, BorderWord, BV, Wyq8u*)
#define WYQ_COL_FN(S, D, K) StatusCode (*)(const S* const*, D*, int32_t, Size2D, const K*, int32_t, int32_t, Wyq8u*)
#define WYQ_COL_FN_F(S, D, K) StatusCode (*)(const S* const*, D*, int32_t, Size2D, const K*, int32_t, Wyq8u*)

void registerPipelineCases() {
#ifdef WYQ_HAVE_OPENCV4
  const int c8[] = {CV_8UC1, CV_8UC3}, c16s[] = {CV_16SC1, CV_16SC3}, c16u[] = {CV_16UC1, CV_16UC3},
            c32f[] = {CV_32FC1, CV_32FC3};
  const int d8 = CV_8U, d16s = CV_16S, d16u = CV_16U, d32f = CV_32F;
#else
  const int c8[] = {0, 0}, c16s[] = {0, 0}, c16u[] = {0, 0}, c32f[] = {0, 0};
  const int d8 = 0, d16s = 0, d16u = 0, d32f = 0;
#endif
  static const Wyq8u z8[3] = {};
  static const Wyq16s z16s[3] = {};
  static const Wyq16u z16u[3] = {};
  static const Wyq32f z32f[3] = {};
  for (int n : {3, 5, 7}) {
    const std::string k = " " + std::to_string(n) + "x" + std::to_string(n);
    // Measured on the check data in every build: 8u a unit at 3 x 3 and our bytes at 5 x 5 and 7 x 7, 16s
    // a unit, 16u two (each pass divides), 32f up to 1 on values up to 2^24; allowed twice the measure.
    const double t8 = n == 3 ? 1 : 0, t16s = 1, t16u = 4, t32f = 2;
    separable<Wyq8u, Wyq16s, Wyq8u, Wyq16s, WYQ_ROW_FN(Wyq8u, Wyq16s, Wyq16s, Wyq8u),
              WYQ_COL_FN(Wyq16s, Wyq8u, Wyq16s)>("SepFilter_8u_C1R" + k, "wyqiFilterRowBorderPipeline_8u16s_C1R",
                                                          "wyqiFilterColumnPipeline_16s8u_C1R", 1, n, c8[0], d8, Wyq8u{0}, t8);
    separable<Wyq8u, Wyq16s, Wyq8u, Wyq16s, WYQ_ROW_FN(Wyq8u, Wyq16s, Wyq16s, const Wyq8u*),
              WYQ_COL_FN(Wyq16s, Wyq8u, Wyq16s)>("SepFilter_8u_C3R" + k, "wyqiFilterRowBorderPipeline_8u16s_C3R",
                                                          "wyqiFilterColumnPipeline_16s8u_C3R", 3, n, c8[1], d8, z8, t8);
    separable<Wyq16s, Wyq16s, Wyq16s, Wyq16s, WYQ_ROW_FN(Wyq16s, Wyq16s, Wyq16s, Wyq16s),
              WYQ_COL_FN(Wyq16s, Wyq16s, Wyq16s)>("SepFilter_16s_C1R" + k, "wyqiFilterRowBorderPipeline_16s_C1R",
                                                           "wyqiFilterColumnPipeline_16s_C1R", 1, n, c16s[0], d16s, Wyq16s{0}, t16s);
    separable<Wyq16s, Wyq16s, Wyq16s, Wyq16s, WYQ_ROW_FN(Wyq16s, Wyq16s, Wyq16s, const Wyq16s*),
              WYQ_COL_FN(Wyq16s, Wyq16s, Wyq16s)>("SepFilter_16s_C3R" + k, "wyqiFilterRowBorderPipeline_16s_C3R",
                                                           "wyqiFilterColumnPipeline_16s_C3R", 3, n, c16s[1], d16s, z16s, t16s);
    separable<Wyq16u, Wyq16u, Wyq16u, Wyq16u, WYQ_ROW_FN(Wyq16u, Wyq16u, Wyq16u, Wyq16u),
              WYQ_COL_FN(Wyq16u, Wyq16u, Wyq16u)>("SepFilter_16u_C1R" + k, "wyqiFilterRowBorderPipeline_16u_C1R",
                                                           "wyqiFilterColumnPipeline_16u_C1R", 1, n, c16u[0], d16u, Wyq16u{0}, t16u);
    separable<Wyq16u, Wyq16u, Wyq16u, Wyq16u, WYQ_ROW_FN(Wyq16u, Wyq16u, Wyq16u, const Wyq16u*),
              WYQ_COL_FN(Wyq16u, Wyq16u, Wyq16u)>("SepFilter_16u_C3R" + k, "wyqiFilterRowBorderPipeline_16u_C3R",
                                                           "wyqiFilterColumnPipeline_16u_C3R", 3, n, c16u[1], d16u, z16u, t16u);
    separable<Wyq32f, Wyq32f, Wyq32f, Wyq32f, WYQ_ROW_FN_F(Wyq32f, Wyq32f, Wyq32f, Wyq32f),
              WYQ_COL_FN_F(Wyq32f, Wyq32f, Wyq32f)>("SepFilter_32f_C1R" + k, "wyqiFilterRowBorderPipeline_32f_C1R",
                                                     "wyqiFilterColumnPipeline_32f_C1R", 1, n, c32f[0], d32f, Wyq32f{0}, t32f);
    separable<Wyq32f, Wyq32f, Wyq32f, Wyq32f, WYQ_ROW_FN_F(Wyq32f, Wyq32f, Wyq32f, const Wyq32f*),
              WYQ_COL_FN_F(Wyq32f, Wyq32f, Wyq32f)>("SepFilter_32f_C3R" + k, "wyqiFilterRowBorderPipeline_32f_C3R",
                                                     "wyqiFilterColumnPipeline_32f_C3R", 3, n, c32f[1], d32f, z32f, t32f);
  }
}

const CaseSource kPipelineCases(registerPipelineCases);

}  // namespace
}  // namespace wyq::bench
