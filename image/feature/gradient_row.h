// The gradient operators per pixel and per row: the one-channel sums of a pixel in the fixed order of
// gradient.cpp, and the row body that runs them a register of pixels at a time for 8u and 32f sources.
// A vector lane evaluates its pixel's sums with the same operations in the same order, so the vector and
// scalar bodies agree bit for bit; 8u sums run in 16-bit lanes, whose wrap-around keeps the low 16 bits
// of the exact 32-bit sums (the stored value), every intermediate included. Then the single-precision
// magnitude and angle of a row in packs of registers, lane by lane the operations of the row services.
#ifndef WYQ_IMAGE_FEATURE_GRADIENT_ROW_H
#define WYQ_IMAGE_FEATURE_GRADIENT_ROW_H

#include <stdint.h>

#include <type_traits>

#include "frame/fpenv.h"
#include "simd/simd.h"
#include "vecmath/complex/atan2_lanes.h"
#include "wyq/wyqvecmath.h"

WYQ_DECLARE_ENTRY(wyqsAtan2_32f_A21)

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

// A row body in two passes over a run of columns: a column's two vertical sums (S and D of pixelSums
// for 3x3, V and E for 5x5) depend on the column alone, so they are made once a column into two arrays
// and each pixel's gx and gy combine the 2R + 1 around it in pixelSums' order -- the same operations on
// the same values as forming them pixel by pixel, without doing a column's vertical work once for every
// pixel that reads it. vert(q, a, b) forms the sums of columns q ... q + n - 1; comb(a, b, ex, ey) forms
// the pixels whose first column's sums a and b point at; st(x, ex, ey) stores pixels x ... x + n - 1.
// Columns [x0 - R, x1 + R) are read; x1 - x0 is a multiple of n, at least n, at most kRun.
template <class X, int kRun, int R, class Vert, class Comb, class St>
inline void columnRun(int x0, int x1, Vert vert, Comb comb, St st) {
  using E = typename simd::Lanes<X>::T;
  constexpr int n = simd::Lanes<X>::kN;
  alignas(64) E as[kRun + 2 * R + n], bs[kRun + 2 * R + n];
  const int cols = x1 - x0 + 2 * R;
  // The last register ends at the run's last column, overlapping its neighbour with the same values.
  for (int c = 0;; c += n) {
    if (c + n > cols) c = cols - n;
    X a, b;
    vert(x0 - R + c, a, b);
    simd::store(as + c, a);
    simd::store(bs + c, b);
    if (c + n == cols) break;
  }
  for (int x = 0; x < x1 - x0; x += n) {
    X ex, ey;
    comb(as + x, bs + x, ex, ey);
    st(x0 + x, ex, ey);
  }
}

// Rows of 32f sources (both masks) and 8u sources (5x5) whose registers go through columnRun: at least
// this many pixels under the 3x3 masks (below, the second pass would read the first one's sums while
// they still wait in the store buffer).
template <int OP, bool FIVE, class T>
constexpr bool kColumnRuns = (FIVE && OP == Sobel && (sizeof(T) == 4 || sizeof(T) == 1)) || (!FIVE && sizeof(T) == 4);
constexpr int kMinRun3 = 128;

// gx and gy of the first `done` pixels (a multiple of the lane count) by columnRun, in runs of equal
// length (whole registers) of at most 256 pixels. Kept out of line: its arrays and frame would
// otherwise weigh on every short row and one-pixel stripe.
template <int OP, bool FIVE, class T>
[[gnu::noinline]] void rowRuns(const T* src, intptr_t ss, typename Num<T>::G* gx, typename Num<T>::G* gy, int done) {
  using V = std::conditional_t<sizeof(T) == 4, simd::VF, simd::VS16>;
  using B = simd::Vec<uint8_t, 16>;
  using E = typename simd::Lanes<V>::T;
  constexpr int n = simd::Lanes<V>::kN, kRun = 256;
  auto ld = [src](int q, intptr_t o) {
    if constexpr (sizeof(T) == 4) {
      return simd::load<V>(src + q + o);
    } else {
      const B b = n == 16 ? simd::load<B>(src + q + o) : simd::loadPartial<B>(src + q + o, n);
      return simd::extendLow<V>(b);
    }
  };
  auto at = [](const E* p, int i) { return simd::load<V>(p + i); };
  auto st = [gx, gy](int x, V ex, V ey) {
    simd::store(gx + x, ex);
    simd::store(gy + x, ey);
  };
  const int runs = (done + kRun - 1) / kRun, per = (done / n + runs - 1) / runs * n;
  for (int x = 0; x < done; x += per) {
    const int x1 = done - x < per ? done : x + per;
    if constexpr (FIVE) {
      // a = E, b = V of each column.
      auto vert = [&](int q, V& e, V& v) {
        const V r0 = ld(q, -2 * ss), r1 = ld(q, -ss), r2 = ld(q, 0), r3 = ld(q, ss), r4 = ld(q, 2 * ss);
        e = (r4 - r0) + tap<2>(r3 - r1);
        v = (((r0 + tap<4>(r1)) + tap<6>(r2)) + tap<4>(r3)) + r4;
      };
      auto comb = [&](const E* e, const E* v, V& ex, V& ey) {
        ex = ((at(v, 0) + tap<2>(at(v, 1))) - tap<2>(at(v, 3))) - at(v, 4);
        ey = (((at(e, 0) + tap<4>(at(e, 1))) + tap<6>(at(e, 2))) + tap<4>(at(e, 3))) + at(e, 4);
      };
      columnRun<V, kRun, 2>(x, x1, vert, comb, st);
    } else {
      // a = S, b = D of each column.
      constexpr int a = W3<OP>::a, b = W3<OP>::b, cc = W3<OP>::c;
      auto vert = [&](int q, V& sv, V& dv) {
        const V t = ld(q, -ss), m = ld(q, 0), u = ld(q, ss);
        sv = (tap<a>(t) + tap<b>(m)) + tap<cc>(u);
        dv = u - t;
      };
      auto comb = [&](const E* sv, const E* dv, V& ex, V& ey) {
        ex = OP == Scharr ? at(sv, 2) - at(sv, 0) : at(sv, 0) - at(sv, 2);
        ey = (tap<a>(at(dv, 0)) + tap<b>(at(dv, 1))) + tap<cc>(at(dv, 2));
      };
      columnRun<V, kRun, 1>(x, x1, vert, comb, st);
    }
  }
}

// gx and gy of the leading whole registers of a one-channel row of w pixels; returns the pixels done (a
// multiple of the lane count, 0 for the types without a vector body). Reads only what the scalar body
// reads for those pixels.
template <int OP, bool FIVE, class T>
WYQ_SIMD_INLINE int rowVector(const T* src, intptr_t ss, typename Num<T>::G* gx, typename Num<T>::G* gy, int w) {
  if constexpr (sizeof(T) == 4 || sizeof(T) == 1) {
    using V = std::conditional_t<sizeof(T) == 4, simd::VF, simd::VS16>;
    using B = simd::Vec<uint8_t, 16>;
    constexpr int n = simd::Lanes<V>::kN;
    const int done = w / n * n;
    if constexpr (kColumnRuns<OP, FIVE, T>) {
      if (done >= (FIVE ? 1 : kMinRun3)) {
        rowRuns<OP, FIVE, T>(src, ss, gx, gy, done);
        return done;
      }
    }
    for (int x = 0; x < done; x += n) {
      const T* p = src + x;
      V ex, ey;
      pixelSums<OP, FIVE, V>(
          [p](intptr_t o) {
            if constexpr (sizeof(T) == 4) {
              return simd::load<V>(p + o);
            } else {
              const B b = n == 16 ? simd::load<B>(p + o) : simd::loadPartial<B>(p + o, n);
              return simd::extendLow<V>(b);
            }
          },
          1, ss, ex, ey);
      simd::store(gx + x, ex);
      simd::store(gy + x, ey);
    }
    return done;
  } else {
    (void)src, (void)ss, (void)gx, (void)gy, (void)w;
    return 0;
  }
}

// ---- magnitude and angle of single-precision rows ----

inline bool apart(const float* a, const float* b, int w) {
  const uintptr_t p = reinterpret_cast<uintptr_t>(a), q = reinterpret_cast<uintptr_t>(b), n = sizeof(float) * w;
  return p + n <= q || q + n <= p;
}

// The magnitude (sel 4; |x| + |y| with l1, else sqrt(x * x + y * y), each rounded: the operations of the
// row services lane by lane) and the angle (sel 8; the lanes of wyqsAtan2_32f_A21, whose register body
// they are) of the leading whole packs of a row, from gx and gy as loaded, so the results must not
// overlap them. A pack with a lane the arctangent treats apart (a zero, tiny or huge part, a NaN: its
// special mask) takes its angles from the arctangent entry instead. Returns the elements done.
// The services cost the arctangent a reload of both rows, a first pass over them for special lanes, and
// the magnitude another reload; here each pack is loaded once, from the row just made.
inline int finishPacks32f(unsigned sel, const float* gx, const float* gy, float* mag, float* ang, int w, bool l1) {
  using P = simd::Pack<simd::VF, 2>;
  constexpr int n = simd::PackTraits<P>::kLanes;
  int x = 0;
  for (; x + n <= w; x += n) {
    P re, im;
    simd::loadPack(gx + x, re);
    simd::loadPack(gy + x, im);
    if (sel & 4) simd::storePack(mag + x, l1 ? simd::absBits(re) + simd::absBits(im) : simd::sqrtOf(re * re + im * im));
    if (sel & 8) {
      uint32_t special;
      const P a = vm::angle::argLanes<vm::angle::Level::LA>(re, im, special);
      if (__builtin_expect(special != 0, 0))
        WYQ_FN(wyqsAtan2_32f_A21)(gy + x, gx + x, ang + x, n);
      else
        simd::storePack(ang + x, a);
    }
  }
  return x;
}

// The arctangent entry runs its lanes under MXCSR control 0x1F80 (every exception masked, rounding to
// nearest, no flush to zero, no denormals as zero), loading it where the caller's differs: its lanes
// run inline only under that one. On return the entry leaves MXCSR's five flags below the precision
// flag and the x87 flags clear (those the caller had set included); endFused does the same for a call
// whose angles came from inline lanes.
inline bool fusedEnvironment() { return (fpenv::readMxcsr() & 0xFFC0u) == 0x1F80u; }
inline void endFused() {
  const uint32_t now = fpenv::readMxcsr();
  if (now & 0x1Fu) fpenv::loadMxcsr(now & ~0x1Fu);
  if (fpenv::readX87Status() & 0x80FFu) fpenv::clearX87Exceptions();
}

}  // namespace feature
}  // namespace image
WYQ_NS_END

#endif
