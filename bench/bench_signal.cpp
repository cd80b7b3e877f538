// Signal benchmarks: vector copy, move, fill and zero against the C library, the elementwise kernels
// against plain loops, and saturating arithmetic against OpenCV where it is installed.
#include <cstring>
#include <limits>

#include "bench_support.h"
#include "wyq/wyqsignal.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/core.hpp>
#endif

namespace wyq::bench {

namespace {

using Convert16s32f = StatusCode (*)(const Wyq16s*, Wyq32f*, int32_t);

int32_t len(size_t bytes) { return static_cast<int32_t>(bytes); }

void copyMoveSet() {
  if (auto copy = wyqFunction<decltype(&wyqsCopy_8u)>("wyqsCopy_8u")) {
    registerPair(
        "Copy_8u", "memcpy",
        [=](size_t n) { return [=, s = buffer(0), d = buffer(kFirstDestination)] { copy(s, d, len(n)); }; },
        [=](size_t n) { return [=, s = buffer(0), d = buffer(kFirstDestination)] { std::memcpy(d, s, n); }; });
  }
  // Overlapping ranges, the destination 64 bytes above the source: the copy must run backwards.
  if (auto move = wyqFunction<decltype(&wyqsMove_8u)>("wyqsMove_8u")) {
    registerPair(
        "Move_8u", "memmove",
        [=](size_t n) { return [=, s = buffer(kFirstDestination)] { move(s, s + 64, len(n)); }; },
        [=](size_t n) { return [=, s = buffer(kFirstDestination)] { std::memmove(s + 64, s, n); }; });
  }
  if (auto set = wyqFunction<decltype(&wyqsSet_8u)>("wyqsSet_8u")) {
    registerPair(
        "Set_8u", "memset",
        [=](size_t n) { return [=, d = buffer(kFirstDestination)] { set(0x5A, d, len(n)); }; },
        [=](size_t n) { return [=, d = buffer(kFirstDestination)] { std::memset(d, 0x5A, n); }; });
  }
  if (auto zero = wyqFunction<decltype(&wyqsZero_8u)>("wyqsZero_8u")) {
    registerPair(
        "Zero_8u", "memset",
        [=](size_t n) { return [=, d = buffer(kFirstDestination)] { zero(d, len(n)); }; },
        [=](size_t n) { return [=, d = buffer(kFirstDestination)] { std::memset(d, 0, n); }; });
  }
}

void conversions() {
  elementwiseVsLoop<Wyq32f, Wyq16s>(
      "Convert_16s32f", "wyqsConvert_16s32f",
      [](Convert16s32f f, const Wyq16s* s, Wyq32f* d, int32_t n) { f(s, d, n); },
      [](Wyq16s x) { return static_cast<Wyq32f>(x); });
}

// The plain-loop rival's arithmetic: the exact sum or product scaled by 2^-sf with ties to even (sf 0 or
// 1), then saturated to T.
template <class T, int Sf>
T scaled(int64_t exact) {
  if (Sf == 1) exact = (exact + ((exact >> 1) & 1)) >> 1;
  const int64_t lo = std::numeric_limits<T>::min(), hi = std::numeric_limits<T>::max();
  return static_cast<T>(exact < lo ? lo : exact > hi ? hi : exact);
}

template <class T, int Sf>
void scaledPair(const char* caseName, const char* wyqName, bool mul) {
  using Fn = StatusCode (*)(const T*, const T*, T*, int32_t, int32_t);
  const std::string name = std::string(caseName) + "_sf" + std::to_string(Sf);
  if (mul) {
    elementwiseVsLoop<T, T, T>(
        name, wyqName, [](Fn f, const T* a, const T* b, T* d, int32_t n) { f(a, b, d, n, Sf); },
        [](T a, T b) { return scaled<T, Sf>(static_cast<int64_t>(a) * b); });
  } else {
    elementwiseVsLoop<T, T, T>(
        name, wyqName, [](Fn f, const T* a, const T* b, T* d, int32_t n) { f(a, b, d, n, Sf); },
        [](T a, T b) { return scaled<T, Sf>(static_cast<int64_t>(a) + b); });
  }
}

template <int Sf>
void complexAdd() {
  using Fn = StatusCode (*)(const Wyq16sc*, const Wyq16sc*, Wyq16sc*, int32_t, int32_t);
  elementwiseVsLoop<Wyq16sc, Wyq16sc, Wyq16sc>(
      "Add_16sc_sf" + std::to_string(Sf), "wyqsAdd_16sc_Sfs",
      [](Fn f, const Wyq16sc* a, const Wyq16sc* b, Wyq16sc* d, int32_t n) { f(a, b, d, n, Sf); },
      [](Wyq16sc a, Wyq16sc b) {
        return Wyq16sc{scaled<Wyq16s, Sf>(int64_t{a.re} + b.re), scaled<Wyq16s, Sf>(int64_t{a.im} + b.im)};
      });
}

void arithmetic() {
  scaledPair<Wyq8u, 0>("Add_8u", "wyqsAdd_8u_Sfs", false);
  scaledPair<Wyq8u, 1>("Add_8u", "wyqsAdd_8u_Sfs", false);
  scaledPair<Wyq16s, 0>("Add_16s", "wyqsAdd_16s_Sfs", false);
  scaledPair<Wyq16s, 1>("Add_16s", "wyqsAdd_16s_Sfs", false);
  scaledPair<Wyq32s, 0>("Add_32s", "wyqsAdd_32s_Sfs", false);
  scaledPair<Wyq32s, 1>("Add_32s", "wyqsAdd_32s_Sfs", false);
  complexAdd<0>();
  complexAdd<1>();
  scaledPair<Wyq8u, 0>("Mul_8u", "wyqsMul_8u_Sfs", true);
  scaledPair<Wyq16s, 0>("Mul_16s", "wyqsMul_16s_Sfs", true);
  using Add32f = StatusCode (*)(const Wyq32f*, const Wyq32f*, Wyq32f*, int32_t);
  elementwiseVsLoop<Wyq32f, Wyq32f, Wyq32f>(
      "Add_32f", "wyqsAdd_32f", [](Add32f f, const Wyq32f* a, const Wyq32f* b, Wyq32f* d, int32_t n) { f(a, b, d, n); },
      [](Wyq32f a, Wyq32f b) { return a + b; });
}

// Saturating add and multiply at scale factor 0 against OpenCV (one thread, as wyq runs in the caller's);
// the case names end in _cv, apart from the same operation against the plain loop.
template <class T>
void againstOpenCv(const char* caseName, const char* wyqName, bool mul) {
  using Fn = StatusCode (*)(const T*, const T*, T*, int32_t, int32_t);
  const Fn fn = wyqFunction<Fn>(wyqName);
  if (!fn) return;
#ifdef WYQ_HAVE_OPENCV4
  cv::setNumThreads(1);
  const int type = sizeof(T) == 1 ? CV_8UC1 : CV_16SC1;
  registerPair(
      caseName, "opencv",
      [=](size_t bytes) {
        const int32_t n = static_cast<int32_t>(bytes / sizeof(T));
        return [=, a = reinterpret_cast<const T*>(buffer(0)), b = reinterpret_cast<const T*>(buffer(1)),
                d = reinterpret_cast<T*>(buffer(kFirstDestination))] { fn(a, b, d, n, 0); };
      },
      [=](size_t bytes) {
        const int n = static_cast<int>(bytes / sizeof(T));
        cv::Mat a(1, n, type, buffer(0)), b(1, n, type, buffer(1)), d(1, n, type, buffer(kFirstDestination));
        return [=]() mutable {
          if (mul) {
            cv::multiply(a, b, d);
          } else {
            cv::add(a, b, d);
          }
        };
      });
#else
  (void)mul;
  skip(caseName, "OpenCV (pkg-config opencv4) was not found at configure time");
#endif
}

}  // namespace

void registerCases() {
  copyMoveSet();
  conversions();
  arithmetic();
  againstOpenCv<Wyq8u>("Add_8u_sf0_cv", "wyqsAdd_8u_Sfs", false);
  againstOpenCv<Wyq16s>("Add_16s_sf0_cv", "wyqsAdd_16s_Sfs", false);
  againstOpenCv<Wyq8u>("Mul_8u_sf0_cv", "wyqsMul_8u_Sfs", true);
  againstOpenCv<Wyq16s>("Mul_16s_sf0_cv", "wyqsMul_16s_Sfs", true);
}

}  // namespace wyq::bench
