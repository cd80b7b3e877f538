// The extrema family's shared core: the fold of a running extreme, the region scan that keeps per-channel
// partial extremes in vector lanes across rows, and the argument checks the entries share.
//
// One fold for every type. A running extreme starts at a real element (the channel's value in the first
// pixel of whatever is scanned) and takes an element only when that element compares strictly better
// (ordered). For integers that is the plain minimum or maximum. For 32f it makes the result independent
// of how elements are grouped into lanes, partial values and rows: a NaN element never replaces anything
// and a NaN start is never replaced, so a NaN decides only as the first pixel; and equal values merge
// their bits (OR for a minimum, AND for a maximum), which changes only a pair of zeros: a minimum holding
// -0 anywhere is -0, a maximum holding +0 anywhere is +0. The fold is then the extreme of a total order
// (-0 below +0) over the non-NaN elements, and every build and path reports the same bits.
#ifndef WYQ_IMAGE_STATS_EXTREMA_H
#define WYQ_IMAGE_STATS_EXTREMA_H

#include <stddef.h>
#include <stdint.h>

#include <limits>
#include <type_traits>

#include "image/image.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace extrema {

// The register of lanes T: floating registers for floats, integer registers for integers.
template <class T>
constexpr int kRegBytes = std::is_floating_point_v<T> ? simd::kFloatBytes : simd::kIntBytes;
template <class T>
using Reg = simd::Vec<T, kRegBytes<T>>;

// Direction of an extreme. better(a, b): a strictly better than b (ordered). fold(m, x): the running value
// m after taking element x, scalar and per lane.
struct Lo {
  template <class T>
  static bool better(T a, T b) { return a < b; }
  template <class T, std::enable_if_t<std::is_arithmetic_v<T>, int> = 0>
  static T fold(T m, T x) {
    if constexpr (std::is_floating_point_v<T>) {
      if (x < m) return x;
      return x == m ? simd::floatOf(simd::bitsOf(m) | simd::bitsOf(x)) : m;
    } else {
      return x < m ? x : m;
    }
  }
  template <class V, std::enable_if_t<!std::is_arithmetic_v<V>, int> = 0>
  static V fold(V m, V x) {
    using T = typename simd::Lanes<V>::T;
    if constexpr (std::is_floating_point_v<T>) {
      using U = typename simd::Lanes<V>::U;
      // minOf(x, m) is x only when x < m (a NaN on either side gives m).
      return simd::as<V>(simd::as<U>(simd::minOf(x, m)) | (simd::as<U>(x) & simd::as<U>(x == m)));
    } else {
      return x < m ? x : m;
    }
  }
  template <class T>
  static constexpr T extreme() { return std::numeric_limits<T>::lowest(); }
};
struct Hi {
  template <class T>
  static bool better(T a, T b) { return a > b; }
  template <class T, std::enable_if_t<std::is_arithmetic_v<T>, int> = 0>
  static T fold(T m, T x) {
    if constexpr (std::is_floating_point_v<T>) {
      if (x > m) return x;
      return x == m ? simd::floatOf(simd::bitsOf(m) & simd::bitsOf(x)) : m;
    } else {
      return x > m ? x : m;
    }
  }
  template <class V, std::enable_if_t<!std::is_arithmetic_v<V>, int> = 0>
  static V fold(V m, V x) {
    using T = typename simd::Lanes<V>::T;
    if constexpr (std::is_floating_point_v<T>) {
      using U = typename simd::Lanes<V>::U;
      // x != m is true for unequal and for unordered lanes: all bits kept there; equal lanes AND x in.
      return simd::as<V>(simd::as<U>(simd::maxOf(x, m)) & (simd::as<U>(x) | simd::as<U>(x != m)));
    } else {
      return x > m ? x : m;
    }
  }
  template <class T>
  static constexpr T extreme() { return std::numeric_limits<T>::max(); }
};

// Bit equality of two registers (NaN start values stay equal to themselves).
template <class V, std::enable_if_t<!std::is_arithmetic_v<V>, int> = 0>
inline bool sameBits(V a, V b) {
  using U = typename simd::Lanes<V>::U;
  const auto ne = simd::as<U>(a) != simd::as<U>(b);
  // Floating registers of the AVX builds are 32 bytes without 32-byte integer instructions: their lane
  // masks come from the floating sign-bit gather.
  if constexpr (sizeof(typename simd::Lanes<V>::T) == 4) return simd::signBits(ne) == 0;
  else return simd::byteSignBits(ne) == 0;
}
template <class T, std::enable_if_t<std::is_arithmetic_v<T>, int> = 0>
inline bool sameBits(T a, T b) {
  if constexpr (std::is_floating_point_v<T>) return simd::bitsOf(a) == simd::bitsOf(b);
  else return a == b;
}

// The partial extremes of one direction over the elements of rows of C interleaved channels (C = 1, 3 or
// 4). A step is one register (C = 1, 4) or three (C = 3), a whole number of pixels, so lane j of register r
// always holds channel (r·kN + j) mod C whatever the row; two steps run side by side for the latency.
// Elements after the last whole step fold into one scalar per channel. Everything persists across rows.
template <class T, int C, class D, int Bytes = kRegBytes<T>>
struct Partial {
  using V = simd::Vec<T, Bytes>;
  static constexpr int kN = simd::Lanes<V>::kN;
  static constexpr int kR = C == 3 ? 3 : 1;
  static constexpr size_t kStep = static_cast<size_t>(kR) * kN;
  static_assert(kStep % C == 0, "a step holds whole pixels");

  // Lanes 0 … C - 1 of the result hold the fold of every lane of their channel in v.
  static WYQ_SIMD_INLINE simd::Vec<T, 16> foldToPixel(V v) {
    using H = simd::Vec<T, 16>;
    H w;
    if constexpr (sizeof(V) == 32) {
      H lo, hi;
      __builtin_memcpy(&lo, &v, 16);
      __builtin_memcpy(&hi, reinterpret_cast<const uint8_t*>(&v) + 16, 16);
      w = D::fold(lo, hi);
    } else {
      w = v;
    }
    constexpr int kPixel = static_cast<int>(sizeof(T)) * C;
    auto down = [](H x, auto bytes) {
      return D::fold(x, simd::as<H>(_mm_srli_si128(simd::as<__m128i>(x), decltype(bytes)::value)));
    };
    if constexpr (kPixel <= 8) w = down(w, std::integral_constant<int, 8>{});
    if constexpr (kPixel <= 4) w = down(w, std::integral_constant<int, 4>{});
    if constexpr (kPixel <= 2) w = down(w, std::integral_constant<int, 2>{});
    if constexpr (kPixel <= 1) w = down(w, std::integral_constant<int, 1>{});
    return w;
  }

  V a[2][kR];
  V seen[kR];  // the merged registers at the last look (changed())
  T s[C];
  T seenS[C];

  // Every partial value starts at the channel's value in the pixel at `first`.
  void start(const T* first) {
    for (int c = 0; c < C; ++c) s[c] = seenS[c] = simd::ld<T>(first + c);
    for (int r = 0; r < kR; ++r) {
      T lanes[kN];
      for (int j = 0; j < kN; ++j) lanes[j] = s[(r * kN + j) % C];
      a[0][r] = a[1][r] = seen[r] = simd::load<V>(lanes);
    }
  }
  WYQ_SIMD_INLINE void two(const T* p) {
    for (int r = 0; r < kR; ++r) {
      a[0][r] = D::fold(a[0][r], simd::load<V>(p + r * kN));
      a[1][r] = D::fold(a[1][r], simd::load<V>(p + kStep + r * kN));
    }
  }
  WYQ_SIMD_INLINE void one(const T* p) {
    for (int r = 0; r < kR; ++r) a[0][r] = D::fold(a[0][r], simd::load<V>(p + r * kN));
  }
  WYQ_SIMD_INLINE void single(int c, T x) { s[c] = D::fold(s[c], x); }

  // Whether any partial value differs from the last look (the first look compares with the start), and
  // the merged registers for reduce().
  bool changed() {
    bool any = false;
    for (int r = 0; r < kR; ++r) {
      const V m = D::fold(a[0][r], a[1][r]);
      if (!sameBits(m, seen[r])) any = true;
      seen[r] = m;
    }
    for (int c = 0; c < C; ++c) {
      if (!sameBits(s[c], seenS[c])) any = true;
      seenS[c] = s[c];
    }
    return any;
  }
  // The extreme of each channel so far (call after changed(), which merged the registers).
  void reduce(T* out) const {
    for (int c = 0; c < C; ++c) out[c] = s[c];
    if constexpr (kR == 1) {
      // One register of whole pixels: its halves fold onto each other down to one pixel.
      const simd::Vec<T, 16> w = foldToPixel(seen[0]);
      for (int c = 0; c < C; ++c) out[c] = D::fold(out[c], w[c]);
      return;
    }
    for (int r = 0; r < kR; ++r)
      for (int j = 0; j < kN; ++j) {
        const int c = (r * kN + j) % C;
        out[c] = D::fold(out[c], seen[r][j]);
      }
  }
};

// Scan of a region: the minimum, the maximum or both (kLo, kHi) of each of C channels, of which the
// first `reported` take part in the early stop (AC4: 3 of 4; the fourth lanes are folded and ignored).
template <class T, int C, bool kLo, bool kHi, int Bytes = kRegBytes<T>>
struct Scan {
  Partial<T, C, Lo, Bytes> lo;
  Partial<T, C, Hi, Bytes> hi;
  static constexpr size_t kStep = Partial<T, C, Lo, Bytes>::kStep;

  void start(const T* first) {
    if constexpr (kLo) lo.start(first);
    if constexpr (kHi) hi.start(first);
  }
  // Folds one row of n = width · C elements; the row starts at a pixel.
  WYQ_SIMD_INLINE void row(const T* p, size_t n) {
    size_t i = 0;
    for (; i + 2 * kStep <= n; i += 2 * kStep) {
      if constexpr (kLo) lo.two(p + i);
      if constexpr (kHi) hi.two(p + i);
    }
    if (i + kStep <= n) {
      if constexpr (kLo) lo.one(p + i);
      if constexpr (kHi) hi.one(p + i);
      i += kStep;
    }
    for (int c = 0; i < n; ++i) {
      const T x = simd::ld<T>(p + i);
      if constexpr (kLo) lo.single(c, x);
      if constexpr (kHi) hi.single(c, x);
      c = c + 1 == C ? 0 : c + 1;
    }
  }
  bool changed() {
    bool any = false;
    if constexpr (kLo) any |= lo.changed();
    if constexpr (kHi) any |= hi.changed();
    return any;
  }
};

// The early stop of the integer scans: every reported channel at the type's bound of its direction, so no
// later row can change a result. Never for floats: their scans read every element.
template <class T, class D>
inline bool atBound(const T* v, int reported) {
  if constexpr (std::is_floating_point_v<T>) {
    return false;
  } else {
    for (int c = 0; c < reported; ++c)
      if (v[c] != D::template extreme<T>()) return false;
    return true;
  }
}

// The extremes of a region: lo and/or hi receive C values, of which the caller writes `reported`.
// Integer scans stop after the row in which every reported channel reached its bound; the test is made
// only when a partial value changed, so rows that bring nothing new cost no reduction.
template <class T, int C, bool kLo, bool kHi>
inline void regionExtrema(const T* src, intptr_t step, int width, int height, int reported, T* lo, T* hi) {
  Scan<T, C, kLo, kHi> scan;
  scan.start(src);
  const size_t n = static_cast<size_t>(width) * C;
  T l[C], h[C];
  for (int y = 0; y < height; ++y) {
    scan.row(rowAt(src, step, y), n);
    if constexpr (!std::is_floating_point_v<T>) {
      // The first row is always looked at: an image that starts at its bounds changes no partial value.
      if (y + 1 < height && (scan.changed() || y == 0)) {
        bool stop = true;
        if constexpr (kLo) scan.lo.reduce(l), stop = stop && atBound<T, Lo>(l, reported);
        if constexpr (kHi) scan.hi.reduce(h), stop = stop && atBound<T, Hi>(h, reported);
        if (stop) break;
      }
    }
  }
  scan.changed();
  if constexpr (kLo) {
    scan.lo.reduce(l);
    for (int c = 0; c < reported; ++c) lo[c] = l[c];
  }
  if constexpr (kHi) {
    scan.hi.reduce(h);
    for (int c = 0; c < reported; ++c) hi[c] = h[c];
  }
}

// Channels of a layout: elements per pixel and channels reported.
template <int kElems, int kReported>
struct Layout {
  static constexpr int C = kElems;
  static constexpr int kOut = kReported;
};
using C1 = Layout<1, 1>;
using C3 = Layout<3, 3>;
using C4 = Layout<4, 4>;
using AC4 = Layout<4, 3>;

}  // namespace extrema
}  // namespace image
WYQ_NS_END

#endif
