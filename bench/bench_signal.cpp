// Signal benchmarks: vector copy, move, fill and zero against the C library, the elementwise kernels
// against plain loops written for speed, and the saturating arithmetic against OpenCV where it is
// installed. Every rival here computes the function to the bit, which the start-up check confirms.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#include "bench_support.h"
#include "wyq/wyqsignal.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/core.hpp>
#endif

namespace wyq::bench {

namespace {

int32_t len(size_t bytes) { return static_cast<int32_t>(bytes); }

// The byte-wise cases against the C library, and their single-precision forms (a float fill against the
// fill loop, since the C library fills only bytes).
void copyMoveSet() {
  if (auto copy = wyqFunction<decltype(&wyqsCopy_8u)>("wyqsCopy_8u")) {
    registerPair(
        "Copy_8u", "memcpy",
        [=](size_t n) { return [=, s = buffer(0), d = buffer(kFirstDestination)] { copy(s, d, len(n)); }; },
        [=](size_t n) { return [=, s = buffer(0), d = buffer(kFirstDestination)] { std::memcpy(d, s, n); }; },
        exactOn<Wyq8u>());
  }
  if (auto copy = wyqFunction<decltype(&wyqsCopy_32f)>("wyqsCopy_32f")) {
    registerPair(
        "Copy_32f", "memcpy",
        [=](size_t n) {
          return [=, s = reinterpret_cast<const Wyq32f*>(buffer(0)),
                  d = reinterpret_cast<Wyq32f*>(buffer(kFirstDestination))] { copy(s, d, len(n / 4)); };
        },
        [=](size_t n) { return [=, s = buffer(0), d = buffer(kFirstDestination)] { std::memcpy(d, s, n); }; },
        exactOn<Wyq32f>());
  }
  // Overlapping ranges, the destination 64 bytes above the source: the copy must run backwards.
  if (auto move = wyqFunction<decltype(&wyqsMove_8u)>("wyqsMove_8u")) {
    registerPair(
        "Move_8u", "memmove",
        [=](size_t n) { return [=, s = buffer(kFirstDestination)] { move(s, s + 64, len(n)); }; },
        [=](size_t n) { return [=, s = buffer(kFirstDestination)] { std::memmove(s + 64, s, n); }; },
        exactOn<Wyq8u>());
  }
  if (auto set = wyqFunction<decltype(&wyqsSet_8u)>("wyqsSet_8u")) {
    registerPair(
        "Set_8u", "memset",
        [=](size_t n) { return [=, d = buffer(kFirstDestination)] { set(0x5A, d, len(n)); }; },
        [=](size_t n) { return [=, d = buffer(kFirstDestination)] { std::memset(d, 0x5A, n); }; },
        exactOn<Wyq8u>());
  }
  using Set32f = StatusCode (*)(Wyq32f, Wyq32f*, int32_t);
  elementwiseVsLoop<Wyq32f>(
      "Set_32f", "wyqsSet_32f", [](Set32f f, Wyq32f* d, int32_t n) { f(1.5f, d, n); }, [] { return 1.5f; },
      exactOn<Wyq32f>());
  if (auto zero = wyqFunction<decltype(&wyqsZero_8u)>("wyqsZero_8u")) {
    registerPair(
        "Zero_8u", "memset",
        [=](size_t n) { return [=, d = buffer(kFirstDestination)] { zero(d, len(n)); }; },
        [=](size_t n) { return [=, d = buffer(kFirstDestination)] { std::memset(d, 0, n); }; },
        exactOn<Wyq8u>());
  }
  if (auto zero = wyqFunction<decltype(&wyqsZero_32f)>("wyqsZero_32f")) {
    registerPair(
        "Zero_32f", "memset",
        [=](size_t n) {
          return [=, d = reinterpret_cast<Wyq32f*>(buffer(kFirstDestination))] { zero(d, len(n / 4)); };
        },
        [=](size_t n) { return [=, d = buffer(kFirstDestination)] { std::memset(d, 0, n); }; },
        exactOn<Wyq32f>());
  }
}

void conversions() {
  using Convert16s32f = StatusCode (*)(const Wyq16s*, Wyq32f*, int32_t);
  elementwiseVsLoop<Wyq32f, Wyq16s>(
      "Convert_16s32f", "wyqsConvert_16s32f",
      [](Convert16s32f f, const Wyq16s* s, Wyq32f* d, int32_t n) { f(s, d, n); },
      [](Wyq16s x) { return static_cast<Wyq32f>(x); }, exactOn<Wyq16s>());
}

// The rivals' arithmetic, in the forms that keep the compiler's vectors in the operand's own lanes (a sum
// or product clamped in int runs in 32-bit lanes, at a third of the speed or less). Saturating sums wrap
// and then read the overflow: for unsigned types from the sum falling below an operand, for signed ones
// from both operands' signs differing from the sum's, which then saturates by a's sign. Scale factor 1
// halves the exact sum with ties to even: 8u from the rounded-up average (the average instruction) less
// one where the sum was odd and that average is odd; the signed types from the floor of the halves, plus
// one where the sum was odd and the floor is odd. Neither overflows.
template <class T, int Sf>
T addScaled(T a, T b) {
  using L = std::numeric_limits<T>;
  using U = std::make_unsigned_t<T>;
  if constexpr (Sf == 0) {
    const auto s = static_cast<T>(static_cast<U>(static_cast<U>(a) + static_cast<U>(b)));
    if constexpr (std::is_unsigned_v<T>) return s < a ? L::max() : s;
    else return ((a ^ s) & (b ^ s)) < 0 ? static_cast<T>((a >> (8 * sizeof(T) - 1)) ^ L::max()) : s;
  } else if constexpr (std::is_unsigned_v<T>) {
    static_assert(sizeof(T) < sizeof(int), "the rounded-up average is formed in int");
    const auto c = static_cast<T>((a + b + 1) >> 1);
    return static_cast<T>(c - ((a ^ b) & c & 1));
  } else {
    const auto h = static_cast<T>((a >> 1) + (b >> 1) + (a & b & 1));
    return static_cast<T>(h + ((a ^ b) & h & 1));
  }
}
// sat(b - a) and its tie-to-even half, as the Sub entries define them (the second operand minus the
// first), in forms the compiler keeps in the operand's lanes. Unsigned: a negative difference is 0; half of
// d is its floor h plus one where d and h are odd. Signed: the wrapped
// difference overflows where the operands' signs differ and the result's sign differs from b's; the half is
// the floor from the operands' halves plus one where the difference is odd and the floor is odd, except at
// the maximum (max - min halves to max + 1/2, which saturates).
template <class T, int Sf>
T subScaled(T a, T b) {
  using L = std::numeric_limits<T>;
  using U = std::make_unsigned_t<T>;
  if constexpr (std::is_unsigned_v<T>) {
    const auto d = static_cast<T>(b > a ? b - a : 0);
    if constexpr (Sf == 0) return d;
    const auto h = static_cast<T>(d >> 1);
    return static_cast<T>(h + (d & h & 1));
  } else if constexpr (Sf == 0) {
    const auto w = static_cast<T>(static_cast<U>(static_cast<U>(b) - static_cast<U>(a)));
    return ((a ^ b) & (b ^ w)) < 0 ? static_cast<T>((b >> (8 * sizeof(T) - 1)) ^ L::max()) : w;
  } else {
    const auto h = static_cast<T>((b >> 1) - (a >> 1) - (~b & a & 1));
    const auto t = static_cast<T>((a ^ b) & h & 1);
    return h == L::max() ? h : static_cast<T>(h + t);
  }
}
// Saturating products: 8u clamped in int (no narrower form is faster); 16s from the low and high halves of
// the 32-bit product (the multiply-high instruction), saturated by the high half's sign where the high
// half is not the low half's sign extension.
template <class T>
T mulSaturated(T a, T b) {
  const int p = int{a} * int{b};
  if constexpr (std::is_unsigned_v<T>) {
    return static_cast<T>(std::min(p, int{std::numeric_limits<T>::max()}));
  } else {
    static_assert(sizeof(T) == 2, "16-bit halves");
    const auto lo = static_cast<T>(p), hi = static_cast<T>(p >> 16);
    return hi == (lo >> 15) ? lo : static_cast<T>((hi >> 15) ^ 0x7FFF);
  }
}

// Rounding to nearest with ties to even in the current (default) mode: the rounding instruction where the
// build has one, else 1.5 * 2^23 added and taken away, exact for |q| < 2^22.
inline float roundEven(float q) {
#if defined(__SSE4_1__)
  return std::nearbyint(q);
#else
  constexpr float k = 12582912.0f;
  return (q + k) - k;
#endif
}

// x / v at scale factor 0, rounded to nearest with ties to even, saturated. The single-precision quotient
// rounds to the same integer as the exact one: a quotient that is no tie lies at least 1 / (2|v|) from
// one, more than half an ulp of a quotient below 2^15 / |v|. A zero divisor gives the saturation value by
// the dividend's sign (0 for 0).
inline Wyq16s divide16s(Wyq16s v, Wyq16s x) {
  const float q = static_cast<float>(x) / static_cast<float>(v != 0 ? v : 1);
  const int r = static_cast<int>(roundEven(std::min(q, 32767.0f)));  // only -32768 / -1 exceeds it
  return static_cast<Wyq16s>(v != 0 ? r : x > 0 ? 32767 : x < 0 ? -32768 : 0);
}

// Op is a template argument, so that the loop inlines it.
template <class T, int Sf, T (*Op)(T, T)>
void scaledPair(const char* caseName, const char* wyqName) {
  using Fn = StatusCode (*)(const T*, const T*, T*, int32_t, int32_t);
  elementwiseVsLoop<T, T, T>(
      std::string(caseName) + "_sf" + std::to_string(Sf), wyqName,
      [](Fn f, const T* a, const T* b, T* d, int32_t n) { f(a, b, d, n, Sf); }, [](T a, T b) { return Op(a, b); },
      exactOn<T>());
}

template <int Sf>
void complexAdd() {
  using Fn = StatusCode (*)(const Wyq16sc*, const Wyq16sc*, Wyq16sc*, int32_t, int32_t);
  elementwiseVsLoop<Wyq16sc, Wyq16sc, Wyq16sc>(
      "Add_16sc_sf" + std::to_string(Sf), "wyqsAdd_16sc_Sfs",
      [](Fn f, const Wyq16sc* a, const Wyq16sc* b, Wyq16sc* d, int32_t n) { f(a, b, d, n, Sf); },
      [](Wyq16sc a, Wyq16sc b) {
        return Wyq16sc{addScaled<Wyq16s, Sf>(a.re, b.re), addScaled<Wyq16s, Sf>(a.im, b.im)};
      },
      exactOn<Wyq16s>());
}

void arithmetic() {
  scaledPair<Wyq8u, 0, addScaled<Wyq8u, 0>>("Add_8u", "wyqsAdd_8u_Sfs");
  scaledPair<Wyq8u, 1, addScaled<Wyq8u, 1>>("Add_8u", "wyqsAdd_8u_Sfs");
  scaledPair<Wyq16s, 0, addScaled<Wyq16s, 0>>("Add_16s", "wyqsAdd_16s_Sfs");
  scaledPair<Wyq16s, 1, addScaled<Wyq16s, 1>>("Add_16s", "wyqsAdd_16s_Sfs");
  scaledPair<Wyq32s, 0, addScaled<Wyq32s, 0>>("Add_32s", "wyqsAdd_32s_Sfs");
  scaledPair<Wyq32s, 1, addScaled<Wyq32s, 1>>("Add_32s", "wyqsAdd_32s_Sfs");
  scaledPair<Wyq8u, 1, subScaled<Wyq8u, 1>>("Sub_8u", "wyqsSub_8u_Sfs");
  scaledPair<Wyq16s, 1, subScaled<Wyq16s, 1>>("Sub_16s", "wyqsSub_16s_Sfs");
  scaledPair<Wyq32s, 0, subScaled<Wyq32s, 0>>("Sub_32s", "wyqsSub_32s_Sfs");
  scaledPair<Wyq32s, 1, subScaled<Wyq32s, 1>>("Sub_32s", "wyqsSub_32s_Sfs");
  complexAdd<0>();
  complexAdd<1>();
  scaledPair<Wyq8u, 0, mulSaturated<Wyq8u>>("Mul_8u", "wyqsMul_8u_Sfs");
  scaledPair<Wyq16s, 0, mulSaturated<Wyq16s>>("Mul_16s", "wyqsMul_16s_Sfs");
  // The divisor is the first source.
  using Div16s = StatusCode (*)(const Wyq16s*, const Wyq16s*, Wyq16s*, int32_t, int32_t);
  elementwiseVsLoop<Wyq16s, Wyq16s, Wyq16s>(
      "Div_16s_sf0", "wyqsDiv_16s_Sfs",
      [](Div16s f, const Wyq16s* v, const Wyq16s* x, Wyq16s* d, int32_t n) { f(v, x, d, n, 0); },
      [](Wyq16s v, Wyq16s x) { return divide16s(v, x); }, exactOn<Wyq16s>());

  using Two32f = StatusCode (*)(const Wyq32f*, const Wyq32f*, Wyq32f*, int32_t);
  auto two = [](Two32f f, const Wyq32f* a, const Wyq32f* b, Wyq32f* d, int32_t n) { f(a, b, d, n); };
  elementwiseVsLoop<Wyq32f, Wyq32f, Wyq32f>(
      "Add_32f", "wyqsAdd_32f", two, [](Wyq32f a, Wyq32f b) { return a + b; }, exactOn<Wyq32f>());
  // b / a; a zero divisor has a value of the library's own, so the check's divisors are never zero.
  elementwiseVsLoop<Wyq32f, Wyq32f, Wyq32f>(
      "Div_32f", "wyqsDiv_32f", two, [](Wyq32f a, Wyq32f b) { return b / a; }, exactOn<Wyq32f>(0));
}

#ifdef WYQ_HAVE_OPENCV4
// A case against an OpenCV function on one row (one thread, as wyq runs in the caller's): `call` runs wyq
// as elementwiseVsLoop's does, `cvOp(a, b, d)` the OpenCV function on rows of source slots 0 and 1 and the
// first destination slot, of n elements of T (cvType has T's channels: two for a complex type).
template <class T, class Call, class CvOp>
void versusOpenCv(const std::string& name, const char* wyqName, int cvType, Call call, CvOp cvOp,
                  const Verify& verify) {
  using Fn = typename detail::FirstParam<Call>::type;
  const Fn fn = wyqFunction<Fn>(wyqName);
  if (!fn) return;
  cv::setNumThreads(1);
  registerPair(
      name, "opencv",
      [=](size_t bytes) {
        return [=, a = reinterpret_cast<const T*>(buffer(0)), b = reinterpret_cast<const T*>(buffer(1)),
                d = reinterpret_cast<T*>(buffer(kFirstDestination)), n = static_cast<int32_t>(bytes / sizeof(T))] {
          call(fn, a, b, d, n);
        };
      },
      [=](size_t bytes) {
        const int n = static_cast<int>(bytes / sizeof(T));
        cv::Mat a(1, n, cvType, buffer(0)), b(1, n, cvType, buffer(1)), d(1, n, cvType, buffer(kFirstDestination));
        return [=]() mutable { cvOp(a, b, d); };
      },
      verify);
}

template <class T>
void sf0VersusOpenCv(const char* caseName, const char* wyqName, int cvType,
                     void (*cvOp)(cv::Mat&, cv::Mat&, cv::Mat&), const Verify& verify) {
  using Fn = StatusCode (*)(const T*, const T*, T*, int32_t, int32_t);
  versusOpenCv<T>(
      caseName, wyqName, cvType, [](Fn f, const T* a, const T* b, T* d, int32_t n) { f(a, b, d, n, 0); }, cvOp,
      verify);
}
#endif

// OpenCV's saturating arithmetic, where it is the same function as wyq's: scale factor 0, and for the
// division a non-zero divisor (OpenCV answers 0 for a zero one).
void againstOpenCv() {
#ifdef WYQ_HAVE_OPENCV4
  auto add = [](cv::Mat& a, cv::Mat& b, cv::Mat& d) { cv::add(a, b, d); };
  auto mul = [](cv::Mat& a, cv::Mat& b, cv::Mat& d) { cv::multiply(a, b, d); };
  sf0VersusOpenCv<Wyq8u>("Add_8u_sf0", "wyqsAdd_8u_Sfs", CV_8UC1, add, exactOn<Wyq8u>());
  sf0VersusOpenCv<Wyq16s>("Add_16s_sf0", "wyqsAdd_16s_Sfs", CV_16SC1, add, exactOn<Wyq16s>());
  sf0VersusOpenCv<Wyq16sc>("Add_16sc_sf0", "wyqsAdd_16sc_Sfs", CV_16SC2, add, exactOn<Wyq16s>());
  sf0VersusOpenCv<Wyq8u>("Mul_8u_sf0", "wyqsMul_8u_Sfs", CV_8UC1, mul, exactOn<Wyq8u>());
  sf0VersusOpenCv<Wyq16s>("Mul_16s_sf0", "wyqsMul_16s_Sfs", CV_16SC1, mul, exactOn<Wyq16s>());
  // wyq divides the second source by the first.
  sf0VersusOpenCv<Wyq16s>(
      "Div_16s_sf0", "wyqsDiv_16s_Sfs", CV_16SC1, [](cv::Mat& v, cv::Mat& x, cv::Mat& d) { cv::divide(x, v, d); },
      exactOn<Wyq16s>(0));
  using Add32f = StatusCode (*)(const Wyq32f*, const Wyq32f*, Wyq32f*, int32_t);
  versusOpenCv<Wyq32f>(
      "Add_32f", "wyqsAdd_32f", CV_32FC1,
      [](Add32f f, const Wyq32f* a, const Wyq32f* b, Wyq32f* d, int32_t n) { f(a, b, d, n); }, add,
      exactOn<Wyq32f>());
#else
  skip("the OpenCV cases", "OpenCV (pkg-config opencv4) was not found at configure time");
#endif
}

}  // namespace

void registerSignalCases() {
  copyMoveSet();
  conversions();
  arithmetic();
  againstOpenCv();
}

const CaseSource kSignalCases(registerSignalCases);

}  // namespace wyq::bench
