// Squares, roots, magnitudes, power spectra, phases and polar conversions: the 32f and 64f forms against
// OpenCV's core functions (one thread), the other forms against plain loops of the same rule. Sizes are
// 1 Ki and 1 Mi elements. Cases defined to the bit (squares, real roots, power spectra, integer forms) are
// checked against their rival at start-up. OpenCV's magnitudes may fuse the multiply-add, its phases use a
// cheaper arctangent and its polar-to-Cartesian conversion its own sine table; the complex root and the
// phase loops call libm's: those rows say how far apart the sides are, on check data and on the row's own
// data.
#include <cmath>
#include <complex>
#include <cstring>

#include "bench_support.h"
#include "wyq/wyqsignal.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/core.hpp>
#endif

namespace wyq::bench {

namespace {

template <class T>
Sizes elementSizes() {
  return Sizes{size_t{1024} * sizeof(T), (size_t{1} << 20) * sizeof(T)};
}

// Cartesian check data for the conversion to polar form: both parts in [-4, 4), one element in eight a
// zero part, so that the magnitudes compared with the phases stay small (OpenCV's may fuse the multiply-add:
// an ulp of theirs is measured in the same absolute units as the angles).
template <class T>
void fillCart(uint8_t* p, size_t bytes, int slot, bool) {
  fillXorshift<T>(p, bytes, slot, [](uint64_t x) {
    const T unit = static_cast<T>(x >> 11) / static_cast<T>(uint64_t{1} << 53);  // [0, 1)
    return (x & 7) == 0 ? T(0) : 8 * unit - 4;
  });
}

// How far the loops' library functions may lie from wyq on the check data: wyq's complex root is the double
// root rounded to float (within half an ulp of each part), libm's float root within about an ulp more, two
// ulps of a part below 4 (the roots of parts in [-4, 4)); wyq's float phase is within 6e-7 of the angle and
// atan2f within an ulp of it, 2^-22 below pi.
constexpr double kComplexRootApart = 0x1p-21, kPhaseApart = 6e-7 + 0x1p-22;

void againstLoops() {
  elementwiseVsLoop<Wyq32f, Wyq32f>(
      "Sqr_32f", "wyqsSqr_32f", [](decltype(&wyqsSqr_32f) f, const Wyq32f* s, Wyq32f* d, int32_t n) { f(s, d, n); },
      [](Wyq32f x) { return x * x; }, exactOn<Wyq32f>(), elementSizes<Wyq32f>());
  elementwiseVsLoop<Wyq16s, Wyq16s>(
      "Sqr_16s_sf0", "wyqsSqr_16s_Sfs",
      [](decltype(&wyqsSqr_16s_Sfs) f, const Wyq16s* s, Wyq16s* d, int32_t n) { f(s, d, n, 0); },
      [](Wyq16s x) {
        const int32_t q = x * x;
        return static_cast<Wyq16s>(q > 32767 ? 32767 : q);
      },
      exactOn<Wyq16s>(), elementSizes<Wyq16s>());
  elementwiseVsLoop<Wyq32f, Wyq32f, Wyq32f>(
      "PowerSpectr_32f", "wyqsPowerSpectr_32f",
      [](decltype(&wyqsPowerSpectr_32f) f, const Wyq32f* a, const Wyq32f* b, Wyq32f* d, int32_t n) { f(a, b, d, n); },
      [](Wyq32f a, Wyq32f b) { return a * a + b * b; }, exactOn<Wyq32f>(), elementSizes<Wyq32f>());
  // The integer roots against the same exact arithmetic: the double root rounded to nearest even.
  elementwiseVsLoop<Wyq16s, Wyq16s>(
      "Sqrt_16s_sf0", "wyqsSqrt_16s_Sfs",
      [](decltype(&wyqsSqrt_16s_Sfs) f, const Wyq16s* s, Wyq16s* d, int32_t n) { f(s, d, n, 0); },
      [](Wyq16s x) { return static_cast<Wyq16s>(x > 0 ? std::nearbyint(std::sqrt(static_cast<double>(x))) : 0.0); },
      exactOn<Wyq16s>(), elementSizes<Wyq16s>());
  elementwiseVsLoop<Wyq16s, Wyq16sc>(
      "Magnitude_16sc_sf0", "wyqsMagnitude_16sc_Sfs",
      [](decltype(&wyqsMagnitude_16sc_Sfs) f, const Wyq16sc* s, Wyq16s* d, int32_t n) { f(s, d, n, 0); },
      [](Wyq16sc z) {
        const double m = std::nearbyint(std::sqrt(static_cast<double>(z.re) * z.re + static_cast<double>(z.im) * z.im));
        return static_cast<Wyq16s>(m > 32767 ? 32767 : m);
      },
      exactOn<Wyq16s>(), elementSizes<Wyq16sc>());
  elementwiseVsLoop<Wyq32f, Wyq32fc>(
      "Magnitude_32fc", "wyqsMagnitude_32fc",
      [](decltype(&wyqsMagnitude_32fc) f, const Wyq32fc* s, Wyq32f* d, int32_t n) { f(s, d, n); },
      [](Wyq32fc z) { return std::sqrt(z.re * z.re + z.im * z.im); }, exactOn<Wyq32f>(), elementSizes<Wyq32fc>());
  elementwiseVsLoop<Wyq32fc, Wyq32fc>(
      "Sqrt_32fc", "wyqsSqrt_32fc",
      [](decltype(&wyqsSqrt_32fc) f, const Wyq32fc* s, Wyq32fc* d, int32_t n) { f(s, d, n); },
      [](Wyq32fc z) {
        const std::complex<float> r = std::sqrt(std::complex<float>(z.re, z.im));
        return Wyq32fc{r.real(), r.imag()};
      },
      withFill(differentOnEachRow<Wyq32f>(kComplexRootApart), &fillCart<Wyq32f>), elementSizes<Wyq32fc>());
  elementwiseVsLoop<Wyq32f, Wyq32f, Wyq32f>(
      "Phase_32f_atan2f", "wyqsPhase_32f",
      [](decltype(&wyqsPhase_32f) f, const Wyq32f* a, const Wyq32f* b, Wyq32f* d, int32_t n) { f(a, b, d, n); },
      [](Wyq32f re, Wyq32f im) { return std::atan2(im, re); }, differentOnEachRow<Wyq32f>(kPhaseApart),
      elementSizes<Wyq32f>());
}

#ifdef WYQ_HAVE_OPENCV4
// Polar check data: magnitudes (slot 0) in [0, 4), phases (slot 1) in [-8, 8): the angles a user converts,
// where OpenCV's table reduction holds (its float reduction of large angles loses their fraction).
template <class T>
void fillPolar(uint8_t* p, size_t bytes, int slot, bool) {
  fillXorshift<T>(p, bytes, slot, [slot](uint64_t x) {
    const T unit = static_cast<T>(x >> 11) / static_cast<T>(uint64_t{1} << 53);  // [0, 1)
    return slot == 1 ? 16 * unit - 8 : 4 * unit;
  });
}


// How far OpenCV's results may lie from wyq's on the check data: its arctangent is within about 1.7e-4 rad
// of the angle (wyq's within 3e-7 in float, 5e-15 in double), its polar-to-Cartesian products within about
// 1e-6 at magnitudes below 4; the tolerances leave a margin over what the j8 and j6 builds measured.
template <class T>
Verify phaseApart() {
  Verify v = differentOnEachRow<T>(2.5e-4);
  v.diff = &angleDifference<T>;
  return v;
}
// OpenCV's magnitude may fuse a product into the sum under the root: the sums differ by the rounding of one
// square, the roots by at most an ulp beside the root's own rounding; two ulps of a magnitude below 8 (parts
// in [-4, 4)) allowed.
template <class T>
Verify magnitudeApart() {
  return withFill(differentOnEachRow<T>(8 * std::numeric_limits<T>::epsilon()), &fillCart<T>);
}
template <class T>
Verify cartApart() {
  return withFill(phaseApart<T>(), &fillCart<T>);
}
template <class T>
Verify polarApart() {
  Verify v = differentOnEachRow<T>(1e-5);
  v.fill[0] = &fillPolar<T>;
  v.fill[1] = &fillPolar<T>;
  return v;
}
#endif

#ifdef WYQ_HAVE_OPENCV4
// One OpenCV call over rows of n elements of T in source slots 0 and 1 and destination slots 4 and 5.
template <class T, class Wyq, class Cv>
void versusCv(const std::string& name, Wyq wyq, Cv cvCall, const Verify& verify) {
  cv::setNumThreads(1);
  const int type = sizeof(T) == 4 ? CV_32FC1 : CV_64FC1;
  registerPair(
      name, "opencv",
      [=](size_t bytes) {
        const int32_t n = static_cast<int32_t>(bytes / sizeof(T));
        return [=, a = reinterpret_cast<const T*>(buffer(0)), b = reinterpret_cast<const T*>(buffer(1)),
                d = reinterpret_cast<T*>(buffer(kFirstDestination)), e = reinterpret_cast<T*>(buffer(kFirstDestination + 1))] {
          wyq(a, b, d, e, n);
        };
      },
      [=](size_t bytes) {
        const int n = static_cast<int>(bytes / sizeof(T));
        cv::Mat a(1, n, type, buffer(0)), b(1, n, type, buffer(1)), d(1, n, type, buffer(kFirstDestination)),
            e(1, n, type, buffer(kFirstDestination + 1));
        return [=]() mutable { cvCall(a, b, d, e); };
      },
      verify, elementSizes<T>());
}

template <class T>
void cvCases(const char* t) {
  using Two = StatusCode (*)(const T*, const T*, T*, int32_t);
  using One = StatusCode (*)(const T*, T*, int32_t);
  using Polar = StatusCode (*)(const T*, const T*, T*, T*, int32_t);
  const std::string s = t;
  if (auto f = wyqFunction<One>(("wyqsSqrt_" + s).c_str()))
    versusCv<T>(
        "Sqrt_" + s, [=](const T* a, const T*, T* d, T*, int32_t n) { f(a, d, n); },
        [](cv::Mat& a, cv::Mat&, cv::Mat& d, cv::Mat&) { cv::sqrt(a, d); }, exactOn<T>());
  if (auto f = wyqFunction<Two>(("wyqsMagnitude_" + s).c_str()))
    versusCv<T>(
        "Magnitude_" + s, [=](const T* a, const T* b, T* d, T*, int32_t n) { f(a, b, d, n); },
        [](cv::Mat& a, cv::Mat& b, cv::Mat& d, cv::Mat&) { cv::magnitude(a, b, d); },
        magnitudeApart<T>());
  if (auto f = wyqFunction<Two>(("wyqsPhase_" + s).c_str()))
    versusCv<T>(
        "Phase_" + s, [=](const T* a, const T* b, T* d, T*, int32_t n) { f(a, b, d, n); },
        [](cv::Mat& a, cv::Mat& b, cv::Mat& d, cv::Mat&) { cv::phase(a, b, d); }, phaseApart<T>());
  // The phases in the first destination, the one each row compares; the check compares the magnitudes too.
  if (auto f = wyqFunction<Polar>(("wyqsCartToPolar_" + s).c_str()))
    versusCv<T>(
        "CartToPolar_" + s, [=](const T* a, const T* b, T* d, T* e, int32_t n) { f(a, b, e, d, n); },
        [](cv::Mat& a, cv::Mat& b, cv::Mat& d, cv::Mat& e) { cv::cartToPolar(a, b, e, d); }, cartApart<T>());
  if (auto f = wyqFunction<Polar>(("wyqsPolarToCart_" + s).c_str()))
    versusCv<T>(
        "PolarToCart_" + s, [=](const T* a, const T* b, T* d, T* e, int32_t n) { f(a, b, d, e, n); },
        [](cv::Mat& a, cv::Mat& b, cv::Mat& d, cv::Mat& e) { cv::polarToCart(a, b, d, e); }, polarApart<T>());
}
#endif

void againstOpenCv() {
#ifdef WYQ_HAVE_OPENCV4
  cvCases<Wyq32f>("32f");
  cvCases<Wyq64f>("64f");
#else
  skip("the power-family OpenCV cases", "OpenCV (pkg-config opencv4) was not found at configure time");
#endif
}

void registerPowerCases() {
  againstLoops();
  againstOpenCv();
}

const CaseSource kPowerCases(registerPowerCases);

}  // namespace

}  // namespace wyq::bench
