// The gradient operators per pixel and per row: the one-channel sums of a pixel in the fixed order of
// gradient.cpp, and the row body that runs them a register of pixels at a time for 8u and 32f sources.
// A vector lane evaluates its pixel's sums with the same operations in the same order, so the vector and
// scalar bodies agree bit for bit; 8u sums run in 16-bit lanes, whose wrap-around keeps the low 16 bits
// of the exact 32-bit sums (the stored value), every intermediate included.
#ifndef WYQ_IMAGE_FEATURE_GRADIENT_ROW_H
#define WYQ_IMAGE_FEATURE_GRADIENT_ROW_H

#include <stdint.h>

#include <type_traits>

#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace feature {

enum Op { Sobel, Scharr, Prewitt };

// Accumulator and gx/gy element per source element.
template <class T> struct Num { using A = int32_t; using G = float; };
template <> struct Num<uint8_t> { using A = int32_t; using G = int16_t; };
template <> struct Num<float> { using A = float; using G = float; };

template <int OP> struct W3;
template <> struct W3<Sobel> { static constexpr int a = 1, b = 2, c = 1; };
template <> struct W3<Scharr> { static constexpr int a = 3, b = 10, c = 3; };
template <> struct W3<Prewitt> { static constexpr int a = 1, b = 1, c = 1; };

template <class X, bool = std::is_arithmetic_v<X>> struct LaneOf { using T = X; };
template <class X> struct LaneOf<X, false> { using T = typename simd::Lanes<X>::T; };

// k * v with a tap weight k; a weight of 1 is the value itself (no product is formed).
template <int K, class X>
inline X tap(X v) {
  if constexpr (K == 1) return v;
  else return v * static_cast<typename LaneOf<X>::T>(K);
}

// The sums of the pixel at p (channel stride CH, row stride ss elements), every tap up to r away readable.
// X is the accumulator: a scalar, or a vector of pixels whose loads `ld(q)` give the lanes at q.
template <int OP, bool FIVE, class X, class Ld>
inline void pixelSums(Ld ld, intptr_t step, intptr_t ss, X& ex, X& ey) {
  if constexpr (!FIVE) {
    constexpr int a = W3<OP>::a, b = W3<OP>::b, cc = W3<OP>::c;
    X s[3], d[3];
    for (int j = 0; j < 3; ++j) {
      const intptr_t o = (j - 1) * step;
      const X t = ld(o - ss), m = ld(o), u = ld(o + ss);
      s[j] = (tap<a>(t) + tap<b>(m)) + tap<cc>(u);
      d[j] = u - t;
    }
    ex = OP == Scharr ? s[2] - s[0] : s[0] - s[2];
    ey = (tap<a>(d[0]) + tap<b>(d[1])) + tap<cc>(d[2]);
  } else {
    X v[5], e[5];
    for (int j = 0; j < 5; ++j) {
      const intptr_t o = (j - 2) * step;
      const X r0 = ld(o - 2 * ss), r1 = ld(o - ss), r3 = ld(o + ss), r4 = ld(o + 2 * ss);
      e[j] = (r4 - r0) + tap<2>(r3 - r1);
      if (j == 2) continue;  // the centre column has no gx tap; only its E enters gy
      const X r2 = ld(o);
      v[j] = (((r0 + tap<4>(r1)) + tap<6>(r2)) + tap<4>(r3)) + r4;
    }
    ex = ((v[0] + tap<2>(v[1])) - tap<2>(v[3])) - v[4];
    ey = (((e[0] + tap<4>(e[1])) + tap<6>(e[2])) + tap<4>(e[3])) + e[4];
  }
}

// One pixel of a CH-channel source: the channel's sums in the accumulator type.
template <int OP, bool FIVE, class T, int CH>
inline void pixelAt(const T* p, intptr_t ss, typename Num<T>::A& ex, typename Num<T>::A& ey) {
  using A = typename Num<T>::A;
  pixelSums<OP, FIVE, A>([p](intptr_t o) { return static_cast<A>(p[o]); }, CH, ss, ex, ey);
}

// gx and gy of pixels [from, w) of a one-channel row at src, one pixel at a time.
template <int OP, bool FIVE, class T>
void rowScalar(const T* src, intptr_t ss, typename Num<T>::G* gx, typename Num<T>::G* gy, int from, int w) {
  using A = typename Num<T>::A;
  using G = typename Num<T>::G;
  for (int x = from; x < w; ++x) {
    A ex, ey;
    pixelAt<OP, FIVE, T, 1>(src + x, ss, ex, ey);
    gx[x] = static_cast<G>(ex);
    gy[x] = static_cast<G>(ey);
  }
}

// The 5x5 Sobel body in two passes over a run of columns: a column's V and E (the vertical sums of
// pixelSums) depend on the column alone, so they are made once a column into V[], E[] and each pixel's
// gx and gy combine the five around it in pixelSums' order -- the same operations on the same values as
// forming them pixel by pixel, a fifth of the vertical work. ld(q, o) loads the lanes of columns
// q … q + n - 1 of the row o elements from the centre row; st(x, gx, gy) stores pixels x … x + n - 1.
// Columns [x0 - 2, x1 + 2) are read; x1 - x0 is a multiple of n, at least n, at most kRun.
template <class X, int kRun, class Ld, class St>
inline void sobel5Run(Ld ld, intptr_t ss, int x0, int x1, St st) {
  using E = typename simd::Lanes<X>::T;
  constexpr int n = simd::Lanes<X>::kN;
  alignas(64) E vs[kRun + 4 + n], es[kRun + 4 + n];
  const int cols = x1 - x0 + 4;
  // The last register ends at the run's last column, overlapping its neighbour with the same values.
  for (int c = 0;; c += n) {
    if (c + n > cols) c = cols - n;
    const int q = x0 - 2 + c;
    const X r0 = ld(q, -2 * ss), r1 = ld(q, -ss), r2 = ld(q, 0), r3 = ld(q, ss), r4 = ld(q, 2 * ss);
    simd::store(es + c, (r4 - r0) + tap<2>(r3 - r1));
    simd::store(vs + c, (((r0 + tap<4>(r1)) + tap<6>(r2)) + tap<4>(r3)) + r4);
    if (c + n == cols) break;
  }
  for (int x = 0; x < x1 - x0; x += n) {
    const E* v = vs + x;
    const E* e = es + x;
    const X ex = ((simd::load<X>(v) + tap<2>(simd::load<X>(v + 1))) - tap<2>(simd::load<X>(v + 3))) - simd::load<X>(v + 4);
    const X ey = (((simd::load<X>(e) + tap<4>(simd::load<X>(e + 1))) + tap<6>(simd::load<X>(e + 2))) +
                  tap<4>(simd::load<X>(e + 3))) +
                 simd::load<X>(e + 4);
    st(x0 + x, ex, ey);
  }
}

// gx and gy of the leading whole registers of a one-channel row of w pixels; returns the pixels done (a
// multiple of the lane count, 0 for the types without a vector body). Reads only what the scalar body
// reads for those pixels.
template <int OP, bool FIVE, class T>
int rowVector(const T* src, intptr_t ss, typename Num<T>::G* gx, typename Num<T>::G* gy, int w) {
  if constexpr (FIVE && OP == Sobel && (sizeof(T) == 4 || sizeof(T) == 1)) {
    using V = std::conditional_t<sizeof(T) == 4, simd::VF, simd::VS16>;
    using B = simd::Vec<uint8_t, 16>;
    constexpr int n = simd::Lanes<V>::kN, kRun = 256;
    auto ld = [src](int q, intptr_t o) {
      if constexpr (sizeof(T) == 4) {
        return simd::load<V>(src + q + o);
      } else {
        const B b = n == 16 ? simd::load<B>(src + q + o) : simd::loadPartial<B>(src + q + o, n);
        return simd::extendLow<V>(b);
      }
    };
    auto st = [gx, gy](int x, V ex, V ey) {
      simd::store(gx + x, ex);
      simd::store(gy + x, ey);
    };
    const int done = w / n * n;
    for (int x = 0; x < done; x += kRun) sobel5Run<V, kRun>(ld, ss, x, done - x < kRun ? done : x + kRun, st);
    return done;
  } else if constexpr (sizeof(T) == 4) {
    using V = simd::VF;
    constexpr int n = simd::Lanes<V>::kN;
    int x = 0;
    for (; x + n <= w; x += n) {
      const float* p = src + x;
      V ex, ey;
      pixelSums<OP, FIVE, V>([p](intptr_t o) { return simd::load<V>(p + o); }, 1, ss, ex, ey);
      simd::store(gx + x, ex);
      simd::store(gy + x, ey);
    }
    return x;
  } else if constexpr (sizeof(T) == 1) {
    using V = simd::VS16;
    using B = simd::Vec<uint8_t, 16>;
    constexpr int n = simd::Lanes<V>::kN;
    int x = 0;
    for (; x + n <= w; x += n) {
      const uint8_t* p = src + x;
      V ex, ey;
      pixelSums<OP, FIVE, V>(
          [p](intptr_t o) {
            const B b = n == 16 ? simd::load<B>(p + o) : simd::loadPartial<B>(p + o, n);
            return simd::extendLow<V>(b);
          },
          1, ss, ex, ey);
      simd::store(gx + x, ex);
      simd::store(gy + x, ey);
    }
    return x;
  } else {
    (void)src, (void)ss, (void)gx, (void)gy, (void)w;
    return 0;
  }
}

}  // namespace feature
}  // namespace image
WYQ_NS_END

#endif
