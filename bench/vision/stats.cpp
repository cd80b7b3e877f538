// Masked statistics, absolute differences and accumulators against OpenCV, one thread, at the 64 x 64
// region and the whole 640 x 480 and 1920 x 1080 images: cv::meanStdDev and cv::mean with and without a mask,
// cv::minMaxLoc with a mask, cv::norm (one image, two, relative) with a mask, cv::absdiff with an image and
// a scalar, and cv::accumulate, accumulateSquare, accumulateProduct and accumulateWeighted with and
// without a mask; channel-of-interest forms, motion history and the masked accumulators against plain
// loops. The timed rows' mask selects every pixel (bytes 0x3F ... 0x42); the start-up check's about half.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <type_traits>

#include "bench_support.h"
#include "checked_image.h"
#include "image/image_bench.h"
#include "wyq/wyqvision.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/imgproc.hpp>
#endif

namespace wyq::bench {
namespace {

#ifdef WYQ_HAVE_OPENCV4
constexpr int kC8 = CV_8UC1, kC8x3 = CV_8UC3, kC16 = CV_16UC1, kC32 = CV_32FC1;
#else
constexpr int kC8 = 0, kC8x3 = 0, kC16 = 0, kC32 = 0;
#endif

const Wyq8u* maskOf() { return src(3); }

template <class T>
const T* in(int k) { return reinterpret_cast<const T*>(src(k)); }

// Where both sides put a case's scalar results (means, deviations, norms; two doubles at most), so that
// the start-up check compares them (resultCheck<T, 2>).
double* out() { return reinterpret_cast<double*>(dst()); }

// The extrema and their positions in out(): two floats, then the two points.
template <class Call>
void mmOut(Call call) {
  Wyq32f* r = reinterpret_cast<Wyq32f*>(out());
  Point2D* p = reinterpret_cast<Point2D*>(r + 2);
  call(r, r + 1, p, p + 1);
}

// A check mask that selects about half the pixels, each selecting byte any non-zero value (the general
// check data is non-zero almost everywhere).
void fillHalfMask(uint8_t* p, size_t bytes, int slot, bool) {
  fillXorshift<Wyq8u>(p, bytes, slot, [](uint64_t x) { return static_cast<Wyq8u>(x >> 63 ? 1 + (x >> 8) % 255 : 0); });
}
Verify halfMasked(Verify v) {
  v.fill[3] = &fillHalfMask;
  return v;
}

template <class T>
void meanCases(const std::string& t, int cvType, const std::map<std::string, double>& different) {
  (void)cvType;
  constexpr int px = sizeof(T);
  using SD = StatusCode (*)(const T*, int32_t, Size2D, Wyq64f*, Wyq64f*);
  using SDM = StatusCode (*)(const T*, int32_t, const Wyq8u*, int32_t, Size2D, Wyq64f*, Wyq64f*);
  using M = StatusCode (*)(const T*, int32_t, const Wyq8u*, int32_t, Size2D, Wyq64f*);
  using MM = StatusCode (*)(const T*, int32_t, const Wyq8u*, int32_t, Size2D, Wyq32f*, Wyq32f*, Point2D*, Point2D*);
  const std::string sd = "wyqiMean_StdDev_" + t + "_C1R", sdm = "wyqiMean_StdDev_" + t + "_C1MR",
                    me = "wyqiMean_" + t + "_C1MR", mm = "wyqiMinMaxIndx_" + t + "_C1MR";
  if (auto f = wyqFunction<SD>(sd.c_str()))
    vsOpenCv(sd.substr(4), sd.c_str(), px, [=](const ImageShape& s) {
      return [=] { f(in<T>(0), s.step(px), {s.width, s.height}, out(), out() + 1); };
    }, WYQ_CV([=](const ImageShape& s) {
      cv::Mat a = mat(s, cvType, px, src(0));
      return [=] {
        cv::Scalar m, d;
        cv::meanStdDev(a, m, d);
        out()[0] = m[0], out()[1] = d[0];
      };
    }), resultCheck<T, 2>(different, sd.substr(4)));
  if (auto f = wyqFunction<SDM>(sdm.c_str()))
    vsOpenCv(sdm.substr(4), sdm.c_str(), px, [=](const ImageShape& s) {
      return [=] { f(in<T>(0), s.step(px), maskOf(), s.step(1), {s.width, s.height}, out(), out() + 1); };
    }, WYQ_CV([=](const ImageShape& s) {
      cv::Mat a = mat(s, cvType, px, src(0)), k = mat(s, CV_8UC1, 1, src(3));
      return [=] {
        cv::Scalar m, d;
        cv::meanStdDev(a, m, d, k);
        out()[0] = m[0], out()[1] = d[0];
      };
    }), halfMasked(resultCheck<T, 2>(different, sdm.substr(4))));
  if (auto f = wyqFunction<M>(me.c_str()))
    vsOpenCv(me.substr(4), me.c_str(), px, [=](const ImageShape& s) {
      return [=] { f(in<T>(0), s.step(px), maskOf(), s.step(1), {s.width, s.height}, out()); };
    }, WYQ_CV([=](const ImageShape& s) {
      cv::Mat a = mat(s, cvType, px, src(0)), k = mat(s, CV_8UC1, 1, src(3));
      return [=] { out()[0] = cv::mean(a, k)[0]; };
    }), halfMasked(resultCheck<T, 2>(different, me.substr(4))));
  if (auto f = wyqFunction<MM>(mm.c_str()))
    vsOpenCv(mm.substr(4), mm.c_str(), px, [=](const ImageShape& s) {
      return [=] {
        mmOut([&](Wyq32f* lo, Wyq32f* hi, Point2D* a, Point2D* b) {
          f(in<T>(0), s.step(px), maskOf(), s.step(1), {s.width, s.height}, lo, hi, a, b);
        });
      };
    }, WYQ_CV([=](const ImageShape& s) {
      cv::Mat a = mat(s, cvType, px, src(0)), k = mat(s, CV_8UC1, 1, src(3));
      return [=] {
        double lo, hi;
        cv::Point p, q;
        cv::minMaxLoc(a, &lo, &hi, &p, &q, k);
        mmOut([&](Wyq32f* l, Wyq32f* h, Point2D* pl, Point2D* ph) {
          *l = static_cast<Wyq32f>(lo), *h = static_cast<Wyq32f>(hi), *pl = {p.x, p.y}, *ph = {q.x, q.y};
        });
      };
    }), halfMasked(exactOn<T>()));
  using MM1 = StatusCode (*)(const T*, int32_t, Size2D, Wyq32f*, Wyq32f*, Point2D*, Point2D*);
  const std::string mm1 = "wyqiMinMaxIndx_" + t + "_C1R";
  if (auto f = wyqFunction<MM1>(mm1.c_str()))
    vsOpenCv(mm1.substr(4), mm1.c_str(), px, [=](const ImageShape& s) {
      return [=] {
        mmOut([&](Wyq32f* lo, Wyq32f* hi, Point2D* a, Point2D* b) { f(in<T>(0), s.step(px), {s.width, s.height}, lo, hi, a, b); });
      };
    }, WYQ_CV([=](const ImageShape& s) {
      cv::Mat a = mat(s, cvType, px, src(0));
      return [=] {
        double lo, hi;
        cv::Point p, q;
        cv::minMaxLoc(a, &lo, &hi, &p, &q);
        mmOut([&](Wyq32f* l, Wyq32f* h, Point2D* pl, Point2D* ph) {
          *l = static_cast<Wyq32f>(lo), *h = static_cast<Wyq32f>(hi), *pl = {p.x, p.y}, *ph = {q.x, q.y};
        });
      };
    }), exactOn<T>());
}

template <class T>
void normCases(const std::string& t, int cvType, const std::map<std::string, double>& different) {
  (void)cvType;
  constexpr int px = sizeof(T);
  using One = StatusCode (*)(const T*, int32_t, const Wyq8u*, int32_t, Size2D, Wyq64f*);
  using Two = StatusCode (*)(const T*, int32_t, const T*, int32_t, const Wyq8u*, int32_t, Size2D, Wyq64f*);
  const char* kinds[] = {"Inf", "L1", "L2"};
#ifdef WYQ_HAVE_OPENCV4
  const int cvKinds[] = {cv::NORM_INF, cv::NORM_L1, cv::NORM_L2};
#else
  const int cvKinds[] = {0, 0, 0};
#endif
  for (int k = 0; k < 3; ++k) {
    const int ck = cvKinds[k];
    (void)ck;
    for (int form = 0; form < 3; ++form) {
      const std::string name = std::string(form == 0 ? "Norm_" : form == 1 ? "NormDiff_" : "NormRel_") + kinds[k] + "_" +
                               t + "_C1MR";
      const std::string wn = "wyqi" + name;
      auto cvCase = WYQ_CV([=](const ImageShape& s) {
        cv::Mat a = mat(s, cvType, px, src(0)), b = mat(s, cvType, px, src(1)), m = mat(s, CV_8UC1, 1, src(3));
        return [=] {
          out()[0] = form == 0   ? cv::norm(a, ck, m)
                     : form == 1 ? cv::norm(a, b, ck, m)
                                 : cv::norm(a, b, ck | cv::NORM_RELATIVE, m);
        };
      });
      const Verify verify = halfMasked(resultCheck<T, 2>(different, name));
      if (form == 0) {
        if (auto f = wyqFunction<One>(wn.c_str()))
          vsOpenCv(name, wn.c_str(), px, [=](const ImageShape& s) {
            return [=] { f(in<T>(0), s.step(px), maskOf(), s.step(1), {s.width, s.height}, out()); };
          }, cvCase, verify);
      } else if (auto f = wyqFunction<Two>(wn.c_str())) {
        vsOpenCv(name, wn.c_str(), px, [=](const ImageShape& s) {
          return [=] { f(in<T>(0), s.step(px), in<T>(1), s.step(px), maskOf(), s.step(1), {s.width, s.height}, out()); };
        }, cvCase, verify);
      }
    }
  }
}

template <class T>
void absDiffCases(const std::string& t, int cvType, int ch = 1) {
  (void)cvType;
  const int px = static_cast<int>(sizeof(T)) * ch;
  using D = StatusCode (*)(const T*, int32_t, const T*, int32_t, T*, int32_t, Size2D);
  const std::string n = "wyqiAbsDiff_" + t + (ch == 1 ? "_C1R" : "_C3R");
  if (auto f = wyqFunction<D>(n.c_str()))
    vsOpenCv(n.substr(4), n.c_str(), px, [=](const ImageShape& s) {
      return [=] { f(in<T>(0), s.step(px), in<T>(1), s.step(px), reinterpret_cast<T*>(dst()), s.step(px), {s.width, s.height}); };
    }, WYQ_CV([=](const ImageShape& s) {
      cv::Mat a = mat(s, cvType, px, src(0)), b = mat(s, cvType, px, src(1)), d = mat(s, cvType, px, dst());
      return [=]() mutable { cv::absdiff(a, b, d); };
    }), exactOn<T>());
}

template <class T>
void absDiffConstCases(const std::string& t, int cvType) {
  (void)cvType;
  constexpr int px = sizeof(T);
  using V = std::conditional_t<std::is_same_v<T, Wyq32f>, Wyq32f, int32_t>;
  using D = StatusCode (*)(const T*, int32_t, T*, int32_t, Size2D, V);
  const std::string n = "wyqiAbsDiffC_" + t + "_C1R";
  if (auto f = wyqFunction<D>(n.c_str()))
    vsOpenCv(n.substr(4), n.c_str(), px, [=](const ImageShape& s) {
      return [=] { f(in<T>(0), s.step(px), reinterpret_cast<T*>(dst()), s.step(px), {s.width, s.height}, V(100)); };
    }, WYQ_CV([=](const ImageShape& s) {
      cv::Mat a = mat(s, cvType, px, src(0)), d = mat(s, cvType, px, dst());
      return [=]() mutable { cv::absdiff(a, cv::Scalar(100), d); };
    }), exactOn<T>());
}

// The accumulators' check start: finite floats (the destinations' fixed pattern holds NaNs and magnitudes
// up to 2^128), the general check reals of source slot 2's sequence, on which the tolerances below were
// measured.
void fillAccumulator(uint8_t* p, size_t bytes, int, bool nonZero) { fillCheck<Wyq32f>(p, bytes, 2, nonZero); }
Verify withAccumulator(Verify v) {
  v.destination = &fillAccumulator;
  return v;
}

// The accumulators' check: sources of T, half the pixels masked, the accumulator starting from
// fillAccumulator's floats. OpenCV's masked forms add a cleared source at the pixels left out, where a -0
// accumulator would come out +0; those floats hold no -0. Exact unless `different` names the case, with the
// largest difference it allows; such a case's rows say how far apart the sides are on their own data.
template <class T>
Verify accumulatorCheck(const std::map<std::string, double>& different, const std::string& name) {
  const auto d = different.find(name);
  constexpr auto accumulatorRows = &outputSpan<static_cast<int>(sizeof(T)), 4>;
  Verify v = d == different.end() ? exactOn<T>() : onEachRow(differentOn<Wyq32f, T>(d->second), accumulatorRows);
  v.fill[3] = &fillHalfMask;
  return withAccumulator(v);
}

// A side of an accumulator case (a factory of shapes) whose row starts from zeros, set as the side is made
// (outside the timing; the row's calls then accumulate on), not from what the case before left in the
// destination (another type's bits: NaNs, subnormals). The check starts it from Verify::destination.
template <class Factory>
auto accumulating(Factory side) {
  return [=](const ImageShape& s) {
    if (s.width != kCheck.width || s.height != kCheck.height)
      std::memset(dst(), 0, static_cast<size_t>(s.height) * static_cast<size_t>(s.step(4)));
    return side(s);
  };
}

// The accumulators, masked (M) and not, against the loop a user writes for wyq's own arithmetic (the same
// bits: each operation rounded on its own, no contraction), a selected pixel's accumulator a and sources
// s, u as floats becoming f(a, s, u).
template <class T, bool M>
void accumulatorLoopCases(const std::string& t) {
  constexpr int px = sizeof(T);
  const std::string st = t == "32f" ? "32f" : t + "32f";
  const std::string form = M ? "_C1IMR" : "_C1IR";
  using One = StatusCode (*)(const T*, int32_t, Wyq32f*, int32_t, Size2D);
  using OneM = StatusCode (*)(const T*, int32_t, const Wyq8u*, int32_t, Wyq32f*, int32_t, Size2D);
  using P = StatusCode (*)(const T*, int32_t, const T*, int32_t, Wyq32f*, int32_t, Size2D);
  using PM = StatusCode (*)(const T*, int32_t, const T*, int32_t, const Wyq8u*, int32_t, Wyq32f*, int32_t, Size2D);
  using W = StatusCode (*)(const T*, int32_t, Wyq32f*, int32_t, Size2D, Wyq32f);
  using WM = StatusCode (*)(const T*, int32_t, const Wyq8u*, int32_t, Wyq32f*, int32_t, Size2D, Wyq32f);
  constexpr Wyq32f kAlpha = 0.25f;
  auto loop = [](auto f) {
    return [=](const ImageShape& s) {
      return [=] {
        for (int y = 0; y < s.height; ++y) {
          const T* r = reinterpret_cast<const T*>(src(0) + static_cast<size_t>(y) * s.step(px));
          const T* q = reinterpret_cast<const T*>(src(1) + static_cast<size_t>(y) * s.step(px));
          const Wyq8u* m = maskOf() + static_cast<size_t>(y) * s.step(1);
          Wyq32f* a = reinterpret_cast<Wyq32f*>(dst() + static_cast<size_t>(y) * s.step(4));
          for (int x = 0; x < s.width; ++x)
            if (!M || m[x]) a[x] = f(a[x], static_cast<Wyq32f>(r[x]), static_cast<Wyq32f>(q[x]));
        }
      };
    };
  };
  auto acc = [] { return reinterpret_cast<Wyq32f*>(dst()); };
  // A case: the entry as `side` calls it on the row's slots, against the loop of `op`.
  auto pair = [&](const std::string& n, auto side, auto op) {
    checkedPair(n.substr(4), "loop", px, accumulating([=](const ImageShape& s) { return [=] { side(s); }; }),
                accumulating(loop(op)), withAccumulator(halfMasked(exactOn<T>())));
  };
  const std::string add = "wyqiAdd_" + st + form, square = "wyqiAddSquare_" + st + form,
                    product = "wyqiAddProduct_" + st + form, weighted = "wyqiAddWeighted_" + st + form;
  auto oneSource = [&](const std::string& n, auto op) {
    if (M) {
      if (auto f = wyqFunction<OneM>(n.c_str()))
        pair(n, [=](const ImageShape& s) {
          f(in<T>(0), s.step(px), maskOf(), s.step(1), acc(), s.step(4), {s.width, s.height});
        }, op);
    } else if (auto f = wyqFunction<One>(n.c_str())) {
      pair(n, [=](const ImageShape& s) { f(in<T>(0), s.step(px), acc(), s.step(4), {s.width, s.height}); }, op);
    }
  };
  if (M || px < 4) oneSource(add, [](Wyq32f a, Wyq32f v, Wyq32f) { return a + v; });  // no unmasked 32f sum
  oneSource(square, [](Wyq32f a, Wyq32f v, Wyq32f) { return a + v * v; });
  auto productOp = [](Wyq32f a, Wyq32f v, Wyq32f u) { return a + v * u; };
  if (M) {
    if (auto f = wyqFunction<PM>(product.c_str()))
      pair(product, [=](const ImageShape& s) {
        f(in<T>(0), s.step(px), in<T>(1), s.step(px), maskOf(), s.step(1), acc(), s.step(4), {s.width, s.height});
      }, productOp);
  } else if (auto f = wyqFunction<P>(product.c_str())) {
    pair(product, [=](const ImageShape& s) {
      f(in<T>(0), s.step(px), in<T>(1), s.step(px), acc(), s.step(4), {s.width, s.height});
    }, productOp);
  }
  auto weightedOp = [=](Wyq32f a, Wyq32f v, Wyq32f) { return a + (v - a) * kAlpha; };
  if (M) {
    if (auto f = wyqFunction<WM>(weighted.c_str()))
      pair(weighted, [=](const ImageShape& s) {
        f(in<T>(0), s.step(px), maskOf(), s.step(1), acc(), s.step(4), {s.width, s.height}, kAlpha);
      }, weightedOp);
  } else if (auto f = wyqFunction<W>(weighted.c_str())) {
    pair(weighted, [=](const ImageShape& s) { f(in<T>(0), s.step(px), acc(), s.step(4), {s.width, s.height}, kAlpha); },
         weightedOp);
  }
}

template <class T>
void productCases(const std::string& t, int cvType, const std::map<std::string, double>& different) {
  (void)cvType;
  constexpr int px = sizeof(T);
  const std::string st = t == "32f" ? "32f" : t + "32f";
  using P = StatusCode (*)(const T*, int32_t, const T*, int32_t, Wyq32f*, int32_t, Size2D);
  using PM = StatusCode (*)(const T*, int32_t, const T*, int32_t, const Wyq8u*, int32_t, Wyq32f*, int32_t, Size2D);
  for (bool masked : {false, true}) {
    const std::string n = "wyqiAddProduct_" + st + (masked ? "_C1IMR" : "_C1IR");
    auto cvCase = accumulating(WYQ_CV([=](const ImageShape& s) {
      cv::Mat a = mat(s, cvType, px, src(0)), b = mat(s, cvType, px, src(1)), d = mat(s, CV_32FC1, 4, dst()),
              m = mat(s, CV_8UC1, 1, src(3));
      return [=]() mutable { masked ? cv::accumulateProduct(a, b, d, m) : cv::accumulateProduct(a, b, d); };
    }));
    const Verify verify = accumulatorCheck<T>(different, n.substr(4));
    // The destination when the side runs (the start-up check hands out slots of its own).
    auto acc = [] { return reinterpret_cast<Wyq32f*>(dst()); };
    if (masked) {
      if (auto f = wyqFunction<PM>(n.c_str()))
        vsOpenCv(n.substr(4), n.c_str(), px, accumulating([=](const ImageShape& s) {
          return [=] { f(in<T>(0), s.step(px), in<T>(1), s.step(px), maskOf(), s.step(1), acc(), s.step(4), {s.width, s.height}); };
        }), cvCase, verify);
    } else if (auto f = wyqFunction<P>(n.c_str())) {
      vsOpenCv(n.substr(4), n.c_str(), px, accumulating([=](const ImageShape& s) {
        return [=] { f(in<T>(0), s.step(px), in<T>(1), s.step(px), acc(), s.step(4), {s.width, s.height}); };
      }), cvCase, verify);
    }
  }
}

template <class T>
void accumulateCases(const std::string& t, int cvType, const std::map<std::string, double>& different) {
  (void)cvType;
  constexpr int px = sizeof(T);
  const std::string st = t == "32f" ? "32f" : t + "32f";
  using One = StatusCode (*)(const T*, int32_t, Wyq32f*, int32_t, Size2D);
  using OneM = StatusCode (*)(const T*, int32_t, const Wyq8u*, int32_t, Wyq32f*, int32_t, Size2D);
  using W = StatusCode (*)(const T*, int32_t, Wyq32f*, int32_t, Size2D, Wyq32f);
  using WM = StatusCode (*)(const T*, int32_t, const Wyq8u*, int32_t, Wyq32f*, int32_t, Size2D, Wyq32f);
  auto acc = [](const ImageShape&) { return reinterpret_cast<Wyq32f*>(dst()); };
  for (bool masked : {false, true}) {
    for (int op = 0; op < 2; ++op) {
      const std::string n = std::string(op == 0 ? "wyqiAdd_" : "wyqiAddSquare_") + st + (masked ? "_C1IMR" : "_C1IR");
      auto cvCase = accumulating(WYQ_CV([=](const ImageShape& s) {
        cv::Mat a = mat(s, cvType, px, src(0)), d = mat(s, CV_32FC1, 4, dst()), m = mat(s, CV_8UC1, 1, src(3));
        return [=]() mutable {
          if (op == 0) masked ? cv::accumulate(a, d, m) : cv::accumulate(a, d);
          else masked ? cv::accumulateSquare(a, d, m) : cv::accumulateSquare(a, d);
        };
      }));
      const Verify verify = accumulatorCheck<T>(different, n.substr(4));
      if (masked) {
        if (auto f = wyqFunction<OneM>(n.c_str()))
          vsOpenCv(n.substr(4), n.c_str(), px, accumulating([=](const ImageShape& s) {
            return [=] { f(in<T>(0), s.step(px), maskOf(), s.step(1), acc(s), s.step(4), {s.width, s.height}); };
          }), cvCase, verify);
      } else if (auto f = wyqFunction<One>(n.c_str())) {
        vsOpenCv(n.substr(4), n.c_str(), px, accumulating([=](const ImageShape& s) {
          return [=] { f(in<T>(0), s.step(px), acc(s), s.step(4), {s.width, s.height}); };
        }), cvCase, verify);
      }
    }
    const std::string n = "wyqiAddWeighted_" + st + (masked ? "_C1IMR" : "_C1IR");
    auto cvCase = accumulating(WYQ_CV([=](const ImageShape& s) {
      cv::Mat a = mat(s, cvType, px, src(0)), d = mat(s, CV_32FC1, 4, dst()), m = mat(s, CV_8UC1, 1, src(3));
      return [=]() mutable { masked ? cv::accumulateWeighted(a, d, 0.25, m) : cv::accumulateWeighted(a, d, 0.25); };
    }));
    const Verify verify = accumulatorCheck<T>(different, n.substr(4));
    if (masked) {
      if (auto f = wyqFunction<WM>(n.c_str()))
        vsOpenCv(n.substr(4), n.c_str(), px, accumulating([=](const ImageShape& s) {
          return [=] { f(in<T>(0), s.step(px), maskOf(), s.step(1), acc(s), s.step(4), {s.width, s.height}, 0.25f); };
        }), cvCase, verify);
    } else if (auto f = wyqFunction<W>(n.c_str())) {
      vsOpenCv(n.substr(4), n.c_str(), px, accumulating([=](const ImageShape& s) {
        return [=] { f(in<T>(0), s.step(px), acc(s), s.step(4), {s.width, s.height}, 0.25f); };
      }), cvCase, verify);
    }
  }
}

// The channel-of-interest forms of every type against the loops a user writes for them (channel 2 of a
// three-channel image, sums in 64-bit integers for the integer types and in double for 32f), both sides'
// results stored to a destination slot so that the start-up check compares them.
namespace coi {

// Calls f(a, b, x, y) with channel 2 of pixel (x, y) of both sources (slots 0 and 1) at every selected
// pixel.
template <class T, class F>
void each(const ImageShape& s, bool masked, F f) {
  const int step = s.step(3 * sizeof(T));
  for (int y = 0; y < s.height; ++y) {
    const T* a = reinterpret_cast<const T*>(src(0) + static_cast<size_t>(y) * step) + 1;
    const T* b = reinterpret_cast<const T*>(src(1) + static_cast<size_t>(y) * step) + 1;
    const Wyq8u* m = maskOf() + static_cast<size_t>(y) * s.step(1);
    for (int x = 0; x < s.width; ++x)
      if (!masked || m[x]) f(a[3 * x], b[3 * x], x, y);
  }
}

template <class T>
using Acc = std::conditional_t<std::is_integral_v<T>, uint64_t, double>;

// Mean and population deviation (the deviation's variance as its magnitude, as wyq takes it).
template <class T>
void meanDev(const ImageShape& s, bool masked, bool dev) {
  Acc<T> s1 = 0, s2 = 0;
  int64_t n = 0;
  each<T>(s, masked, [&](T a, T, int, int) {
    s1 += a;
    s2 += static_cast<Acc<T>>(a) * a;
    ++n;
  });
  const double m = n ? static_cast<double>(s1) / n : 0;
  out()[0] = m;
  if (dev) out()[1] = n ? std::sqrt(std::fabs(static_cast<double>(s2) / n - m * m)) : 0;
}

// The first minimum and maximum in row order.
template <class T>
void minMax(const ImageShape& s, bool masked) {
  T lo = std::numeric_limits<T>::max(), hi = std::numeric_limits<T>::lowest();
  Point2D a{}, b{};
  each<T>(s, masked, [&](T v, T, int x, int y) {
    if (v < lo) lo = v, a = {x, y};
    if (v > hi) hi = v, b = {x, y};
  });
  mmOut([&](Wyq32f* l, Wyq32f* h, Point2D* pl, Point2D* ph) {
    *l = static_cast<Wyq32f>(lo), *h = static_cast<Wyq32f>(hi), *pl = a, *ph = b;
  });
}

// kind 0 Inf, 1 L1, 2 L2 of the first source (form 0), of the difference (1), or of the difference
// relative to the second source (2).
template <class T>
double norm(const ImageShape& s, int kind, bool diff, bool second) {
  double inf = 0;
  Acc<T> sum = 0;
  each<T>(s, true, [&](T a, T b, int, int) {
    // Differences as wyq forms them: exact for the integer types, in single precision for 32f.
    using D = std::conditional_t<std::is_integral_v<T>, int64_t, T>;
    const D v = second ? D(b) : diff ? D(a) - D(b) : D(a);
    const Acc<T> u = static_cast<Acc<T>>(v < 0 ? -v : v);
    if (kind == 0) inf = std::max(inf, static_cast<double>(u));
    else sum += kind == 1 ? u : u * u;
  });
  return kind == 0 ? inf : kind == 1 ? static_cast<double>(sum) : std::sqrt(static_cast<double>(sum));
}

// `different` lists the cases whose wyq side sums in single precision (in lanes, in a fixed order), with the
// largest difference measured on the check image; the others are exact.
template <class T>
void cases(const std::string& t, const std::map<std::string, double>& different) {
  constexpr int px = 3 * sizeof(T);
  using M = StatusCode (*)(const T*, int32_t, const Wyq8u*, int32_t, Size2D, int32_t, Wyq64f*);
  using SD = StatusCode (*)(const T*, int32_t, Size2D, int32_t, Wyq64f*, Wyq64f*);
  using SDM = StatusCode (*)(const T*, int32_t, const Wyq8u*, int32_t, Size2D, int32_t, Wyq64f*, Wyq64f*);
  using MM = StatusCode (*)(const T*, int32_t, Size2D, int32_t, Wyq32f*, Wyq32f*, Point2D*, Point2D*);
  using MMM = StatusCode (*)(const T*, int32_t, const Wyq8u*, int32_t, Size2D, int32_t, Wyq32f*, Wyq32f*, Point2D*,
                             Point2D*);
  using N1 = StatusCode (*)(const T*, int32_t, const Wyq8u*, int32_t, Size2D, int32_t, Wyq64f*);
  using N2 = StatusCode (*)(const T*, int32_t, const T*, int32_t, const Wyq8u*, int32_t, Size2D, int32_t, Wyq64f*);
  auto loopCase = [&](const std::string& fn, auto wyq, auto loop) {
    const Verify verify = halfMasked(resultCheck<T, 2>(different, fn.substr(4)));
    checkedPair(fn.substr(4), "loop", px,
                [=](const ImageShape& s) { return [=] { wyq(s); }; },
                [=](const ImageShape& s) { return [=] { loop(s); }; }, verify);
  };
  const std::string me = "wyqiMean_" + t + "_C3CMR";
  if (auto f = wyqFunction<M>(me.c_str()))
    loopCase(me, [=](const ImageShape& s) { f(in<T>(0), s.step(px), maskOf(), s.step(1), {s.width, s.height}, 2, out()); },
             [](const ImageShape& s) { meanDev<T>(s, true, false); });
  const std::string sd = "wyqiMean_StdDev_" + t + "_C3CR", sdm = "wyqiMean_StdDev_" + t + "_C3CMR";
  if (auto f = wyqFunction<SD>(sd.c_str()))
    loopCase(sd, [=](const ImageShape& s) { f(in<T>(0), s.step(px), {s.width, s.height}, 2, out(), out() + 1); },
             [](const ImageShape& s) { meanDev<T>(s, false, true); });
  if (auto f = wyqFunction<SDM>(sdm.c_str()))
    loopCase(sdm, [=](const ImageShape& s) {
      f(in<T>(0), s.step(px), maskOf(), s.step(1), {s.width, s.height}, 2, out(), out() + 1);
    }, [](const ImageShape& s) { meanDev<T>(s, true, true); });
  const std::string mm = "wyqiMinMaxIndx_" + t + "_C3CR", mmm = "wyqiMinMaxIndx_" + t + "_C3CMR";
  if (auto f = wyqFunction<MM>(mm.c_str()))
    loopCase(mm, [=](const ImageShape& s) {
      mmOut([&](Wyq32f* lo, Wyq32f* hi, Point2D* a, Point2D* b) { f(in<T>(0), s.step(px), {s.width, s.height}, 2, lo, hi, a, b); });
    }, [](const ImageShape& s) { minMax<T>(s, false); });
  if (auto f = wyqFunction<MMM>(mmm.c_str()))
    loopCase(mmm, [=](const ImageShape& s) {
      mmOut([&](Wyq32f* lo, Wyq32f* hi, Point2D* a, Point2D* b) {
        f(in<T>(0), s.step(px), maskOf(), s.step(1), {s.width, s.height}, 2, lo, hi, a, b);
      });
    }, [](const ImageShape& s) { minMax<T>(s, true); });
  static const char* const kKinds[] = {"Inf", "L1", "L2"};
  for (int kind = 0; kind < 3; ++kind) {
    const std::string n1 = std::string("wyqiNorm_") + kKinds[kind] + "_" + t + "_C3CMR";
    if (auto f = wyqFunction<N1>(n1.c_str()))
      loopCase(n1, [=](const ImageShape& s) { f(in<T>(0), s.step(px), maskOf(), s.step(1), {s.width, s.height}, 2, out()); },
               [=](const ImageShape& s) { out()[0] = norm<T>(s, kind, false, false); });
    for (bool rel : {false, true}) {
      const std::string n2 = std::string(rel ? "wyqiNormRel_" : "wyqiNormDiff_") + kKinds[kind] + "_" + t + "_C3CMR";
      if (auto f = wyqFunction<N2>(n2.c_str()))
        loopCase(n2, [=](const ImageShape& s) {
          f(in<T>(0), s.step(px), in<T>(1), s.step(px), maskOf(), s.step(1), {s.width, s.height}, 2, out());
        }, [=](const ImageShape& s) {
          const double d = norm<T>(s, kind, true, false);
          out()[0] = rel ? d / norm<T>(s, kind, false, true) : d;
        });
    }
  }
}

}  // namespace coi

// Motion history of 8u, 16u and 32f silhouettes (32f: not equal to 0.0 is set, NaN too) against the loop a
// user writes, the history itself the random check image (NaNs below no limit, so kept).
template <class T>
void motionHistory(const std::string& t) {
  using MH = StatusCode (*)(const T*, int32_t, Wyq32f*, int32_t, Size2D, Wyq32f, Wyq32f);
  const std::string fn = "wyqiUpdateMotionHistory_" + t + "_C1IR";
  auto f = wyqFunction<MH>(fn.c_str());
  if (!f) return;
  constexpr int px = sizeof(T);
  checkedPair(fn.substr(4), "loop", px, [=](const ImageShape& s) {
    return [=] { f(in<T>(0), s.step(px), reinterpret_cast<Wyq32f*>(dst()), s.step(4), {s.width, s.height}, 5.0f, 2.0f); };
  }, [=](const ImageShape& s) {
    return [=] {
      for (int y = 0; y < s.height; ++y) {
        const T* r = reinterpret_cast<const T*>(src(0) + static_cast<size_t>(y) * s.step(px));
        Wyq32f* h = reinterpret_cast<Wyq32f*>(dst() + static_cast<size_t>(y) * s.step(4));
        for (int x = 0; x < s.width; ++x) h[x] = r[x] != T(0) ? 5.0f : h[x] < 3.0f ? 0.0f : h[x];
      }
    };
  }, exactOn<T>());
}

void registerMaskedStatCases() {
  motionHistory<Wyq8u>("8u32f");
  motionHistory<Wyq16u>("16u32f");
  motionHistory<Wyq32f>("32f");
  // Twice the largest difference the check finds (the same in every build). The check's 16u squares reach
  // 2^32 and its 32f values 2^24 in magnitude, so the sums' last bits are large; the relative norms'
  // differences are relative (the 8u L2 one's last bit: the loop divides the roots).
  coi::cases<Wyq8u>("8u", {{"NormRel_L2_8u_C3CMR", 2.2e-16}});
  coi::cases<Wyq16u>("16u", {{"Norm_L2_16u_C3CMR", 8e-4}, {"NormDiff_L2_16u_C3CMR", 2.4e-3}, {"NormRel_L2_16u_C3CMR", 1.1e-10}});
  coi::cases<Wyq32f>("32f", {{"Mean_StdDev_32f_C3CR", 0.38}, {"Mean_StdDev_32f_C3CMR", 0.029}, {"Norm_L1_32f_C3CMR", 0.61},
                             {"NormDiff_L1_32f_C3CMR", 16}, {"NormRel_L1_32f_C3CMR", 1e-7}, {"Norm_L2_32f_C3CMR", 0.025},
                             {"NormDiff_L2_32f_C3CMR", 3.4}, {"NormRel_L2_32f_C3CMR", 8.8e-8}});
  (void)kC8, (void)kC16, (void)kC32;
  // The cases against OpenCV whose results differ, with twice the largest difference the check finds (the
  // same in every build: the check runs OpenCV's own choice of code). Means, deviations and norms of 32f:
  // wyq's single-precision partial sums of values up to 2^24 in magnitude; relative norms: OpenCV's
  // reference norm plus DBL_EPSILON. Squares and products: the check's 16u ones reach 2^32 and its 32f
  // ones 2^48 in magnitude, whose last bits OpenCV's fused multiply-adds keep and wyq's rounded products
  // drop. Weighted: OpenCV's a * (1 - alpha) + s * alpha against a + (s - a) * alpha, on accumulators up
  // to 2^24.
  const std::map<std::string, double> apart8 = {
      {"NormRel_L2_8u_C1MR", 2.2e-16}, {"AddWeighted_8u32f_C1IR", 4}, {"AddWeighted_8u32f_C1IMR", 4}};
  const std::map<std::string, double> apart16 = {
      {"Mean_StdDev_16u_C1R", 7.3e-12}, {"Norm_L2_16u_C1MR", 5e-5}, {"NormDiff_L2_16u_C1MR", 1.1e-3},
      {"NormRel_L2_16u_C1MR", 4.9e-9}, {"AddSquare_16u32f_C1IR", 512}, {"AddSquare_16u32f_C1IMR", 512},
      {"AddProduct_16u32f_C1IR", 512}, {"AddProduct_16u32f_C1IMR", 512}, {"AddWeighted_16u32f_C1IR", 4},
      {"AddWeighted_16u32f_C1IMR", 4}};
  const std::map<std::string, double> apart32 = {
      {"Mean_StdDev_32f_C1R", 0.13}, {"Mean_StdDev_32f_C1MR", 0.05}, {"Mean_32f_C1MR", 0.024},
      {"Norm_L1_32f_C1MR", 4.5}, {"NormDiff_L1_32f_C1MR", 9.7}, {"NormRel_L1_32f_C1MR", 2.8e-7},
      {"Norm_L2_32f_C1MR", 3}, {"NormDiff_L2_32f_C1MR", 2}, {"NormRel_L2_32f_C1MR", 7.3e-8},
      {"AddSquare_32f_C1IR", 8.4e6}, {"AddSquare_32f_C1IMR", 8.4e6}, {"AddProduct_32f_C1IR", 4.2e6},
      {"AddProduct_32f_C1IMR", 1.2e-4}, {"AddWeighted_32f_C1IR", 4}, {"AddWeighted_32f_C1IMR", 2}};
  // A family of cases over the three source types in turn, with their differences.
  const auto eachType = [&](auto cases) {
    cases(Wyq8u{}, "8u", kC8, apart8);
    cases(Wyq16u{}, "16u", kC16, apart16);
    cases(Wyq32f{}, "32f", kC32, apart32);
  };
  eachType([](auto t, const char* n, int cv, const auto& d) { meanCases<decltype(t)>(n, cv, d); });
  eachType([](auto t, const char* n, int cv, const auto& d) { normCases<decltype(t)>(n, cv, d); });
  absDiffCases<Wyq8u>("8u", kC8);
  absDiffCases<Wyq8u>("8u", kC8x3, 3);
  absDiffCases<Wyq16u>("16u", kC16);
  absDiffCases<Wyq32f>("32f", kC32);
  absDiffConstCases<Wyq8u>("8u", kC8);
  absDiffConstCases<Wyq16u>("16u", kC16);
  absDiffConstCases<Wyq32f>("32f", kC32);
  eachType([](auto t, const char* n, int cv, const auto& d) { productCases<decltype(t)>(n, cv, d); });
  eachType([](auto t, const char* n, int cv, const auto& d) { accumulateCases<decltype(t)>(n, cv, d); });
  for (auto loops : {&accumulatorLoopCases<Wyq8u, false>, &accumulatorLoopCases<Wyq8u, true>}) loops("8u");
  for (auto loops : {&accumulatorLoopCases<Wyq16u, false>, &accumulatorLoopCases<Wyq16u, true>}) loops("16u");
  for (auto loops : {&accumulatorLoopCases<Wyq32f, false>, &accumulatorLoopCases<Wyq32f, true>}) loops("32f");
}

const CaseSource kMaskedStatCases(registerMaskedStatCases);

}  // namespace
}  // namespace wyq::bench
