// The fixed-kernel derivative filters: each operator as two one-dimensional passes, the row drivers that
// run them over a piece of the border driver, and the layout of the work buffer.
//
// Every operator but Roberts is separable: a first pass along each source row gives one value d(i) per row
// offset i (`row`, reading s[-r..r] around the column), and a second pass down the column combines the
// 2r + 1 of them (`col`). Integer pairs compute both passes exactly in 32 bits (every 8u16s result lies in
// -12240..12240, every 16s one within 16 x 65535; the 8u16s 3x3 second derivatives in 16-bit lanes, exact
// there too) and saturate once. 32f evaluates each parenthesis in
// single precision (2v is v + v, exact), in the grouping of the path a piece takes (paths32f): `Pass` on
// strips, bordered copies and steps below 16 bytes, `RingPass` in place, `ColumnPass` otherwise.
#ifndef WYQ_IMAGE_FILTER_FIXED_DERIVATIVE_H
#define WYQ_IMAGE_FILTER_FIXED_DERIVATIVE_H

#include "image/filter/filter.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace fixed {

enum OpCode {
  SobelVert, SobelHoriz, ScharrVert, ScharrHoriz, PrewittVert, PrewittHoriz, RobertsDown, RobertsUp,
  SobelVertSecond, SobelHorizSecond, SobelNegVert
};

template <class A>
inline A twice(A v) { return v + v; }
template <class A>
inline A k(int c) { return static_cast<A>(c); }

// The passes of operator OP with half-size R: row(s) with s at the column's centre element, col(v) with
// v[0..2R] the first-pass values of row offsets -R..R.
template <int OP, int R>
struct Pass;

template <>
struct Pass<SobelVert, 1> {
  template <class A> static A row(const A* s) { return s[-1] - s[1]; }
  template <class A> static A col(const A* v) { return (twice(v[1]) + v[0]) + v[2]; }
};
template <>
struct Pass<SobelVert, 2> {
  template <class A> static A row(const A* s) { const A e = s[-1] - s[1]; return ((s[-2] - s[2]) + e) + e; }
  template <class A> static A col(const A* v) { return ((v[0] + v[4]) + (v[1] + v[3]) * k<A>(4)) + v[2] * k<A>(6); }
};
template <>
struct Pass<SobelNegVert, 1> {
  template <class A> static A row(const A* s) { return s[1] - s[-1]; }
  template <class A> static A col(const A* v) { return Pass<SobelVert, 1>::col(v); }
};
template <>
struct Pass<SobelNegVert, 2> {
  template <class A> static A row(const A* s) { const A e = s[1] - s[-1]; return ((s[2] - s[-2]) + e) + e; }
  template <class A> static A col(const A* v) { return Pass<SobelVert, 2>::col(v); }
};
template <>
struct Pass<SobelHoriz, 1> {
  template <class A> static A row(const A* s) { return (s[-1] + s[1]) + twice(s[0]); }
  template <class A> static A col(const A* v) { return v[2] - v[0]; }
};
template <>
struct Pass<SobelHoriz, 2> {
  template <class A> static A row(const A* s) { return ((s[-2] + s[2]) + (s[-1] + s[1]) * k<A>(4)) + s[0] * k<A>(6); }
  template <class A> static A col(const A* v) { const A e = v[3] - v[1]; return ((v[4] - v[0]) + e) + e; }
};
template <>
struct Pass<ScharrVert, 1> {
  template <class A> static A row(const A* s) { return s[1] - s[-1]; }
  template <class A> static A col(const A* v) { return v[1] * k<A>(10) + (v[0] + v[2]) * k<A>(3); }
};
template <>
struct Pass<ScharrHoriz, 1> {
  template <class A> static A row(const A* s) { return s[0] * k<A>(10) + (s[-1] + s[1]) * k<A>(3); }
  template <class A> static A col(const A* v) { return v[2] - v[0]; }
};
template <>
struct Pass<PrewittVert, 1> {
  template <class A> static A row(const A* s) { return s[-1] - s[1]; }
  template <class A> static A col(const A* v) { return (v[0] + v[1]) + v[2]; }
};
template <>
struct Pass<PrewittHoriz, 1> {
  template <class A> static A row(const A* s) { return (s[-1] + s[0]) + s[1]; }
  template <class A> static A col(const A* v) { return v[2] - v[0]; }
};
template <>
struct Pass<SobelVertSecond, 1> {
  template <class A> static A row(const A* s) { return (s[-1] - twice(s[0])) + s[1]; }
  template <class A> static A col(const A* v) { return (twice(v[1]) + v[0]) + v[2]; }
};
template <>
struct Pass<SobelVertSecond, 2> {
  template <class A> static A row(const A* s) { return (s[-2] - twice(s[0])) + s[2]; }
  template <class A> static A col(const A* v) { return ((v[0] + v[4]) + (v[1] + v[3]) * k<A>(4)) + v[2] * k<A>(6); }
};
template <>
struct Pass<SobelHorizSecond, 1> {
  template <class A> static A row(const A* s) { return (s[-1] + s[1]) + twice(s[0]); }
  template <class A> static A col(const A* v) { return (v[0] + v[2]) - twice(v[1]); }
};
template <>
struct Pass<SobelHorizSecond, 2> {
  template <class A> static A row(const A* s) { return ((s[-2] + s[2]) + (s[-1] + s[1]) * k<A>(4)) + s[0] * k<A>(6); }
  template <class A> static A col(const A* v) { return (v[0] + v[4]) - twice(v[2]); }
};

// The in-place grouping of the 32f inner part: the ring of `Pass` with the passes regrouped where the
// operator's in-place path adds differently (Scharr, Prewitt: the same as Pass).
template <int OP, int R>
struct RingPass : Pass<OP, R> {};
template <>
struct RingPass<SobelVert, 1> {
  template <class A> static A row(const A* s) { return s[-1] - s[1]; }
  template <class A> static A col(const A* v) { return (v[0] + v[2]) + twice(v[1]); }
};
template <>
struct RingPass<SobelVert, 2> {
  template <class A> static A row(const A* s) { return (s[-2] - s[2]) + twice(s[-1] - s[1]); }
  template <class A> static A col(const A* v) { return ((v[0] + v[4]) + v[2] * k<A>(6)) + (v[1] + v[3]) * k<A>(4); }
};
template <>
struct RingPass<SobelNegVert, 1> {
  template <class A> static A row(const A* s) { return s[1] - s[-1]; }
  template <class A> static A col(const A* v) { return RingPass<SobelVert, 1>::col(v); }
};
template <>
struct RingPass<SobelNegVert, 2> {
  template <class A> static A row(const A* s) { return (s[2] - s[-2]) + twice(s[1] - s[-1]); }
  template <class A> static A col(const A* v) { return RingPass<SobelVert, 2>::col(v); }
};
template <>
struct RingPass<SobelHoriz, 2> {
  template <class A> static A row(const A* s) { return ((s[-2] + s[2]) + s[0] * k<A>(6)) + (s[-1] + s[1]) * k<A>(4); }
  template <class A> static A col(const A* v) { return (v[4] - v[0]) + twice(v[3] - v[1]); }
};
template <>
struct RingPass<SobelVertSecond, 1> {
  template <class A> static A row(const A* s) { return (s[-1] + s[1]) - twice(s[0]); }
  template <class A> static A col(const A* v) { return (v[0] + v[2]) + twice(v[1]); }
};
template <>
struct RingPass<SobelVertSecond, 2> {
  template <class A> static A row(const A* s) { return (s[-2] + s[2]) - twice(s[0]); }
  template <class A> static A col(const A* v) { return ((v[0] + v[4]) + v[2] * k<A>(6)) + (v[1] + v[3]) * k<A>(4); }
};
template <>
struct RingPass<SobelHorizSecond, 2> {
  template <class A> static A row(const A* s) { return ((s[-2] + s[2]) + s[0] * k<A>(6)) + (s[-1] + s[1]) * k<A>(4); }
  template <class A> static A col(const A* v) { return (v[0] + v[4]) - twice(v[2]); }
};

// The out-of-place grouping of the 32f inner part: a first pass down each column (`down`, t[0..2R] the
// column's elements of rows -R..R) and a second along the row (`across`, c[0..2R] the columns -R..R).
template <int OP, int R>
struct ColumnPass;
template <>
struct ColumnPass<SobelVert, 1> {
  template <class A> static A down(const A* t) { return (t[0] + t[2]) + twice(t[1]); }
  template <class A> static A across(const A* c) { return c[0] - c[2]; }
};
template <>
struct ColumnPass<SobelVert, 2> {
  template <class A> static A down(const A* t) { return (t[1] + t[3]) * k<A>(4) + (t[2] * k<A>(6) + (t[0] + t[4])); }
  template <class A> static A across(const A* c) { return twice(c[1] - c[3]) + (c[0] - c[4]); }
};
template <>
struct ColumnPass<SobelNegVert, 1> {
  template <class A> static A down(const A* t) { return ColumnPass<SobelVert, 1>::down(t); }
  template <class A> static A across(const A* c) { return c[2] - c[0]; }
};
template <>
struct ColumnPass<SobelNegVert, 2> {
  template <class A> static A down(const A* t) { return ColumnPass<SobelVert, 2>::down(t); }
  template <class A> static A across(const A* c) { return twice(c[3] - c[1]) + (c[4] - c[0]); }
};
template <>
struct ColumnPass<SobelHoriz, 1> {
  template <class A> static A down(const A* t) { return t[2] - t[0]; }
  template <class A> static A across(const A* c) { return (c[0] + c[2]) + twice(c[1]); }
};
template <>
struct ColumnPass<SobelHoriz, 2> {
  template <class A> static A down(const A* t) { return (t[4] - t[0]) + twice(t[3] - t[1]); }
  template <class A> static A across(const A* c) { return ((c[0] + c[4]) + c[2] * k<A>(6)) + (c[1] + c[3]) * k<A>(4); }
};
template <>
struct ColumnPass<ScharrVert, 1> {
  template <class A> static A down(const A* t) { return t[1] * k<A>(10) + (t[0] + t[2]) * k<A>(3); }
  template <class A> static A across(const A* c) { return c[2] - c[0]; }
};
template <>
struct ColumnPass<ScharrHoriz, 1> {
  template <class A> static A down(const A* t) { return t[2] - t[0]; }
  template <class A> static A across(const A* c) { return c[1] * k<A>(10) + (c[0] + c[2]) * k<A>(3); }
};
template <>
struct ColumnPass<PrewittVert, 1> {
  template <class A> static A down(const A* t) { return (t[0] + t[1]) + t[2]; }
  template <class A> static A across(const A* c) { return c[0] - c[2]; }
};
template <>
struct ColumnPass<PrewittHoriz, 1> {
  template <class A> static A down(const A* t) { return t[2] - t[0]; }
  template <class A> static A across(const A* c) { return (c[0] + c[1]) + c[2]; }
};
template <>
struct ColumnPass<SobelVertSecond, 1> {
  template <class A> static A down(const A* t) { return (t[0] + t[2]) + twice(t[1]); }
  template <class A> static A across(const A* c) { return (c[0] + c[2]) - twice(c[1]); }
};
template <>
struct ColumnPass<SobelVertSecond, 2> {
  template <class A> static A down(const A* t) { return ColumnPass<SobelVert, 2>::down(t); }
  template <class A> static A across(const A* c) { return (c[0] + c[4]) - twice(c[2]); }
};
template <>
struct ColumnPass<SobelHorizSecond, 1> {
  template <class A> static A down(const A* t) { return (t[0] + t[2]) - twice(t[1]); }
  template <class A> static A across(const A* c) { return (c[0] + c[2]) + twice(c[1]); }
};
template <>
struct ColumnPass<SobelHorizSecond, 2> {
  template <class A> static A down(const A* t) { return (t[0] + t[4]) - twice(t[2]); }
  template <class A> static A across(const A* c) { return ((c[0] + c[4]) + c[2] * k<A>(6)) + (c[1] + c[3]) * k<A>(4); }
};

// What a row driver needs beyond the piece: the first-pass ring (2R rows of `line` bytes, 32-byte aligned,
// w + 2R values at least; null for 8u16s, which computes every output from the source) and the strip area [strips, stripsEnd), a
// source inside which is a strip of the border driver.
struct Ctx {
  uint8_t* ring;
  intptr_t line;
  const uint8_t* strips;
  const uint8_t* stripsEnd;
};

template <class D, class A>
inline D store(A v) {
  if constexpr (static_cast<A>(0.5) != 0) {
    return v;
  } else if constexpr (sizeof(D) == 2) {
    return static_cast<D>(v > 32767 ? 32767 : v < -32768 ? -32768 : v);
  } else {
    return static_cast<D>(v);
  }
}

// 8u16s: every output from its own window (the first pass along each of its 2R + 1 rows); no buffer.
template <int OP, int R>
void direct8u(const uint8_t* src, intptr_t ss, uint8_t* dst, intptr_t ds, int32_t w, int32_t h, const void*,
              uint8_t*) {
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* rows[2 * R + 1];
    for (int i = 0; i < 2 * R + 1; ++i) rows[i] = rowAt(src, ss, y + i - R);
    int16_t* o = reinterpret_cast<int16_t*>(rowAt(dst, ds, y));
    for (int32_t x = 0; x < w; ++x) {
      int32_t v[2 * R + 1];
      for (int i = 0; i < 2 * R + 1; ++i) {
        int32_t s[2 * R + 1];
        for (int j = 0; j < 2 * R + 1; ++j) s[j] = rows[i][x + j - R];
        v[i] = Pass<OP, R>::row(s + R);
      }
      o[x] = static_cast<int16_t>(Pass<OP, R>::col(v));
    }
  }
}

// 8u16s 3x3 second derivatives in 16-bit lanes: both passes add, subtract and double only, every first
// pass lies in -510..1020 and every output in -2040..2040, so lanes that wrap modulo 2^16 hold the exact
// values and no output saturates. A run of N output rows takes the first pass of each of its N + 2 source
// rows once (N + 2 first passes in place of 3N), a register of columns at a time; the last register of a
// row is taken from w - n, computing columns already stored again with the same values. Pieces narrower
// than a register take direct8u, so every load stays inside the windows of the piece.
template <int OP>
void second8u(const uint8_t* src, intptr_t ss, uint8_t* dst, intptr_t ds, int32_t w, int32_t h, const void* ctx,
              uint8_t* work) {
  using V = simd::VS16;
  using B = simd::Vec<uint8_t, 16>;
  constexpr int n = simd::Lanes<V>::kN;
  if (w < n) {
    direct8u<OP, 1>(src, ss, dst, ds, w, h, ctx, work);
    return;
  }
  using Q = Pass<OP, 1>;
  // Columns x .. x + n - 1 of a row, zero-extended (16 bytes read in the 32-byte build, 8 in the others, as
  // one 64-bit load: the layer's partial load of 8 lanes went through the stack here).
  auto widen = [](const uint8_t* p) {
    if constexpr (n == 16) return simd::extendLow<V>(simd::load<B>(p));
    else return simd::extendLow<V>(simd::as<B>(simd::Vec<uint64_t, 16>{simd::ld<uint64_t>(p), 0}));
  };
  auto run = [&](auto rows, int32_t y) {
    constexpr int N = decltype(rows)::value;
    const uint8_t* r[N + 2];
    for (int i = 0; i < N + 2; ++i) r[i] = rowAt(src, ss, y + i - 1);
    int16_t* o[N];
    for (int i = 0; i < N; ++i) o[i] = reinterpret_cast<int16_t*>(rowAt(dst, ds, y + i));
    for (int32_t x = 0;;) {
      V f[N + 2];
      for (int i = 0; i < N + 2; ++i) {
        const V t[3] = {widen(r[i] + x - 1), widen(r[i] + x), widen(r[i] + x + 1)};
        f[i] = Q::row(t + 1);
      }
      for (int i = 0; i < N; ++i) simd::store(o[i] + x, Q::col(f + i));
      if (x == w - n) break;
      x = x + n > w - n ? w - n : x + n;
    }
  };
  // Output rows a run: 4 with 16 lanes, 8 with 8 (measured best of 2, 4 and 8 in each).
  constexpr int kRows = n == 16 ? 4 : 8;
  int32_t y = 0;
  for (; y + kRows <= h; y += kRows) run(std::integral_constant<int, kRows>{}, y);
  if constexpr (kRows > 4) {
    if (y + 4 <= h) {
      run(std::integral_constant<int, 4>{}, y);
      y += 4;
    }
  }
  if constexpr (kRows > 2) {
    if (y + 2 <= h) {
      run(std::integral_constant<int, 2>{}, y);
      y += 2;
    }
  }
  if (y < h) run(std::integral_constant<int, 1>{}, y);
}

// 16s and 32f: the first pass of every source row once, into a ring of 2R rows; output row y combines the
// ring rows of y - R .. y + R - 1 with the first pass of row y + R, which then takes the slot of row y - R
// (read before it is replaced). Output row y is stored after source row y has passed into the ring and no
// later output reads it, so dst may be src (same step).
template <class T, class A, class P, int R>
void ring(const uint8_t* src, intptr_t ss, uint8_t* dst, intptr_t ds, int32_t w, int32_t h, const void* ctx,
          uint8_t*) {
  const Ctx& c = *static_cast<const Ctx*>(ctx);
  auto slot = [&](intptr_t row) { return reinterpret_cast<A*>(c.ring + ((row + 2 * R) % (2 * R)) * c.line); };
  auto first = [&](intptr_t row, int32_t x) {
    const T* p = reinterpret_cast<const T*>(rowAt(src, ss, row)) + x;
    A s[2 * R + 1];
    for (int j = 0; j < 2 * R + 1; ++j) s[j] = static_cast<A>(p[j - R]);
    return P::row(s + R);
  };
  for (intptr_t r = -R; r < R; ++r) {
    A* l = slot(r);
    for (int32_t x = 0; x < w; ++x) l[x] = first(r, x);
  }
  for (int32_t y = 0; y < h; ++y) {
    A* l[2 * R];
    for (int i = 0; i < 2 * R; ++i) l[i] = slot(y - R + i);
    T* o = reinterpret_cast<T*>(rowAt(dst, ds, y));
    for (int32_t x = 0; x < w; ++x) {
      A v[2 * R + 1];
      for (int i = 0; i < 2 * R; ++i) v[i] = l[i][x];
      v[2 * R] = first(y + R, x);
      l[0][x] = v[2 * R];
      o[x] = store<T>(P::col(v));
    }
  }
}

// 32f out of place on the caller's image: per row, the column values of columns -R .. w + R - 1 down the
// window into a line of the ring area, then their combination along the row. dst must not overlap the
// source rows it reads.
template <int OP, int R>
void column32f(const uint8_t* src, intptr_t ss, uint8_t* dst, intptr_t ds, int32_t w, int32_t h, float* line) {
  for (int32_t y = 0; y < h; ++y) {
    const float* rows[2 * R + 1];
    for (int i = 0; i < 2 * R + 1; ++i) rows[i] = reinterpret_cast<const float*>(rowAt(src, ss, y + i - R));
    for (int32_t x = -R; x < w + R; ++x) {
      float t[2 * R + 1];
      for (int i = 0; i < 2 * R + 1; ++i) t[i] = rows[i][x];
      line[x + R] = ColumnPass<OP, R>::down(t);
    }
    float* o = reinterpret_cast<float*>(rowAt(dst, ds, y));
    for (int32_t x = 0; x < w; ++x) o[x] = ColumnPass<OP, R>::across(line + x);
  }
}

// The 32f piece map: strips, the whole bordered copy and sources with steps below 16 bytes take the
// generic ring; the caller's image with a step of 16 or more the in-place ring when dst is src, else the
// column scheme. Each path keeps its own grouping, the same in every build.
template <int OP, int R>
void paths32f(const uint8_t* src, intptr_t ss, uint8_t* dst, intptr_t ds, int32_t w, int32_t h, const void* ctx,
              uint8_t* work) {
  const Ctx& c = *static_cast<const Ctx*>(ctx);
  const uintptr_t a = reinterpret_cast<uintptr_t>(src);
  const bool strip = a >= reinterpret_cast<uintptr_t>(c.strips) && a < reinterpret_cast<uintptr_t>(c.stripsEnd);
  if (strip || ss < 16) ring<float, float, Pass<OP, R>, R>(src, ss, dst, ds, w, h, ctx, work);
  else if (src == dst) ring<float, float, RingPass<OP, R>, R>(src, ss, dst, ds, w, h, ctx, work);
  else column32f<OP, R>(src, ss, dst, ds, w, h, reinterpret_cast<float*>(c.ring));
}

// Roberts: dst(x, y) = src(x, y) - src(x - 1, y - 1) (down) or src(x, y) - src(x + 1, y - 1) (up). 8u16s
// reads both from the source; 16s and 32f keep the row above (columns -1..w) in a working row that each
// row replaces as it goes, so dst may be src.
template <bool Down>
void roberts8u(const uint8_t* src, intptr_t ss, uint8_t* dst, intptr_t ds, int32_t w, int32_t h, const void*,
               uint8_t*) {
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* s = rowAt(src, ss, y);
    const uint8_t* u = rowAt(src, ss, y - 1) + (Down ? -1 : 1);
    int16_t* o = reinterpret_cast<int16_t*>(rowAt(dst, ds, y));
    for (int32_t x = 0; x < w; ++x) o[x] = static_cast<int16_t>(s[x] - u[x]);
  }
}

// The working row: above[k] is column k - 1 of the row above. A register of the row reads its source
// columns and the working row, stores its results, then stores its source columns one place to the right
// (above[x + 1 ..]): the down operator (reading above[x ..]) runs from the right, the up one (above[x + 2 ..])
// from the left, so that no register reads a column that one before it has replaced, and in place every
// source column is read before its result replaces it. 16s in 16-bit lanes: the saturated difference of
// two 16-bit values is the saturated 32-bit one.
template <class T, bool Down>
void robertsRing(const uint8_t* src, intptr_t ss, uint8_t* dst, intptr_t ds, int32_t w, int32_t h,
                 const void* ctx, uint8_t*) {
  using V = std::conditional_t<std::is_same_v<T, float>, simd::VF, simd::VS16>;
  constexpr int32_t kN = static_cast<int32_t>(sizeof(V) / sizeof(T));
  T* above = reinterpret_cast<T*>(static_cast<const Ctx*>(ctx)->ring);
  const T* u = reinterpret_cast<const T*>(rowAt(src, ss, -1));
  for (int32_t x = -1; x <= w; ++x) above[x + 1] = u[x];
  for (int32_t y = 0; y < h; ++y) {
    const T* s = reinterpret_cast<const T*>(rowAt(src, ss, y));
    T* o = reinterpret_cast<T*>(rowAt(dst, ds, y));
    const T first = s[-1], last = s[w];
    const auto one = [&](int32_t x) {
      const T c = s[x];
      if constexpr (std::is_same_v<T, float>) o[x] = c - above[Down ? x : x + 2];
      else o[x] = store<T>(static_cast<int32_t>(c) - static_cast<int32_t>(above[Down ? x : x + 2]));
      above[x + 1] = c;
    };
    const auto reg = [&](int32_t x) {
      const V c = simd::load<V>(s + x), a = simd::load<V>(above + (Down ? x : x + 2));
      if constexpr (std::is_same_v<T, float>) simd::store(o + x, c - a);
      else simd::store(o + x, simd::subSat(c, a));
      simd::store(above + x + 1, c);
    };
    if constexpr (Down) {
      int32_t x = w;
      for (; x >= kN; x -= kN) reg(x - kN);
      for (; x > 0; --x) one(x - 1);
    } else {
      int32_t x = 0;
      for (; x + kN <= w; x += kN) reg(x);
      for (; x < w; ++x) one(x);
    }
    above[0] = first;
    above[w + 1] = last;
  }
}

}  // namespace fixed
}  // namespace filter
}  // namespace image
WYQ_NS_END

#endif
