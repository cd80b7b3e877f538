// Antialiasing resize kernels: the wide row and column passes, the inner kernel with its ring of filtered
// rows, and the border strips. The passes of radius 1, 2 and 3 are those of the linear and four- and
// six-tap resize; wider ones follow the formulas of antialias.h. The row passes have vector bodies that
// give the scalar passes' bits.
#include "image/resize/antialias.h"

WYQ_NS_BEGIN
namespace image {
namespace resize {
namespace aa {
namespace {

// Row pass of radius 4 or more: width pixels of C channels into buf. R fixes the radius at compile time
// for the one-channel filters of 8 to 14 taps (same formula, so the same bits as R = 0).
template <class T, int C, int R>
void rowWide(const T* row, int32_t width, int32_t r, const int32_t* xIndex, const float* w, float* buf) {
  if constexpr (R != 0) r = R;
  const int32_t n = 2 * r;
  for (int32_t j = 0; j < width; ++j) {
    const T* first = row + xIndex[j] - (r - 1) * C;
    auto tap = [first](int32_t k) { return first + k * C; };
    const float* wj = w + static_cast<intptr_t>(n) * j;
    for (int ch = 0; ch < C; ++ch) buf[j * C + ch] = hsum<C, R>(r, tap, ch, wj);
  }
}

}  // namespace

template <class T, int C>
void filterRowScalar(const T* row, int32_t width, int32_t rx, const int32_t* xIndex, const float* xWeights,
                     float* buf) {
  switch (rx) {
    case 1: rowLinear<T, C>(row, width, xIndex, xWeights, buf); return;
    case 2: rowPass<4, C, FloatArith>(row, static_cast<uint32_t>(width), xIndex, xWeights, buf); return;
    case 3: rowPass<6, C, FloatArith>(row, static_cast<uint32_t>(width), xIndex, xWeights, buf); return;
    default: break;
  }
  if constexpr (C == 1) {
    switch (rx) {
      case 4: rowWide<T, 1, 4>(row, width, rx, xIndex, xWeights, buf); return;
      case 5: rowWide<T, 1, 5>(row, width, rx, xIndex, xWeights, buf); return;
      case 6: rowWide<T, 1, 6>(row, width, rx, xIndex, xWeights, buf); return;
      case 7: rowWide<T, 1, 7>(row, width, rx, xIndex, xWeights, buf); return;
      default: break;
    }
  }
  rowWide<T, C, 0>(row, width, rx, xIndex, xWeights, buf);
}

namespace {

// ---- vector row passes ---------------------------------------------------------------------------------
// Four-lane float registers on every build. Every lane runs the scalar formula's operations in its order
// (each product and sum rounded once, the same zero starts), so the results are the scalar pass's bits.

using F4 = simd::Vec<float, 16>;
using I4 = simd::Vec<int32_t, 16>;

// Elements p[0 … 3] as floats (exact for the 8- and 16-bit types); exactly those elements are read.
template <class T>
WYQ_SIMD_INLINE F4 load4(const T* p) {
  if constexpr (std::is_same_v<T, float>) return simd::ld<F4>(p);
  else return __builtin_convertvector((simd::loadWiden<I4, T>(p)), F4);
}

// One channel, radius 2 or more: four columns at a time. The products of taps s … s + 3 of each column
// (contiguous taps, contiguous weights) are formed in the column's order and transposed, so that t[q]
// holds tap s + q of the four columns; a last pair of taps comes from the block at n − 4. Returns the
// first column left to the scalar pass.
template <class T, int R>
int32_t rowVector1(const T* row, int32_t width, int32_t r, const int32_t* xIndex, const float* w, float* buf) {
  if constexpr (R != 0) r = R;
  const int32_t n = 2 * r, lead = r - 1;
  int32_t j = 0;
  for (; j + 4 <= width; j += 4) {
    const T* first[4];
    const float* wc[4];
    for (int c = 0; c < 4; ++c) {
      first[c] = row + xIndex[j + c] - lead;
      wc[c] = w + static_cast<intptr_t>(n) * (j + c);
    }
    auto block = [&](int32_t s, F4 (&t)[4]) {
      for (int c = 0; c < 4; ++c) t[c] = simd::ld<F4>(wc[c] + s) * load4(first[c] + s);
      simd::transposeLanes(t[0], t[1], t[2], t[3]);
    };
    F4 a[4], b[4], v;
    if (n == 4) {
      block(0, a);
      v = (a[0] + a[1]) + (a[2] + a[3]);
    } else if (n == 6) {
      block(0, a);
      block(2, b);  // b[2], b[3]: taps 4 and 5
      v = ((a[0] + b[2]) + (a[1] + b[3])) + (a[2] + a[3]);
    } else {
      F4 L[4];
      block(0, a);
      block(4, b);
      for (int q = 0; q < 4; ++q) L[q] = a[q] + b[q];
      int32_t k = 8;
      for (; k + 8 <= n; k += 8) {
        block(k, a);
        block(k + 4, b);
        for (int q = 0; q < 4; ++q) L[q] = L[q] + (a[q] + b[q]);
      }
      if (n - k >= 4) {
        block(k, a);
        for (int q = 0; q < 4; ++q) L[q] = L[q] + a[q];
        k += 4;
      }
      if (n - k == 2) {
        block(n - 4, a);
        L[0] = L[0] + a[2];
        L[1] = L[1] + a[3];
      }
      v = (L[0] + L[2]) + (L[1] + L[3]);
    }
    simd::st(buf + j, v);
  }
  return j;
}

// One channel, radius 1, 8- and 16-bit elements: blocks of kN columns whose taps lie in the 16 bytes from
// the block's first tap, picked by byte shuffles (enlargements keep a block's taps that close). Stops
// at the first block whose taps spread wider, or whose 16 bytes would pass the row's last tap; xIndex
// non-decreasing.
template <class T>
int32_t rowWindowLinear(const T* row, int32_t width, const int32_t* xIndex, const float* w, float* buf) {
  using namespace vec;
  constexpr int32_t span = 16 / static_cast<int32_t>(sizeof(T));
  const int32_t lastTap = xIndex[width - 1] + 1;
  int32_t j = 0;
  for (; j + kN <= width && xIndex[j] + span - 1 <= lastTap; j += kN) {
    const I d = loadAt<I>(xIndex + j) - xIndex[j];  // 0 … span − 2 where the pair fits
    if (simd::signBits((d > (span - 2)) | (d < 0)) != 0) break;
    const I table = simd::loadTable16<I>(row + xIndex[j]);
    I a, b;
    if constexpr (sizeof(T) == 1) {
      const I lc = d | static_cast<int32_t>(0x80808000u);  // byte d, then three zero bytes
      a = simd::lookupBytes(table, lc);
      b = simd::lookupBytes(table, lc + 1);
    } else {
      // Element d into the upper half of the lane, then shifted down with its sign or zeros.
      const I lc = ((2 * d) << 16) | ((2 * d + 1) << 24) | 0x8080;
      a = simd::lookupBytes(table, lc);
      b = simd::lookupBytes(table, lc + 0x02020000);
      if constexpr (std::is_signed_v<T>) {
        a = a >> 16, b = b >> 16;
      } else {
        a = reinterpret_cast<I>(reinterpret_cast<simd::VU32>(a) >> 16);
        b = reinterpret_cast<I>(reinterpret_cast<simd::VU32>(b) >> 16);
      }
    }
    const F l = __builtin_convertvector(a, F), r = __builtin_convertvector(b, F);
    storeAt(buf + j, l + loadAt<F>(w + j) * (r - l));
  }
  return j;
}

// Three or four channels: one column at a time, the channels in the lanes (the fourth lane of a
// three-channel column is the next element, computed and then overwritten by the next column). Three
// channels read one element past a tap, so they stop before the columns that share the last column's
// index; four channels run to the end.
template <class T, int C>
int32_t rowVectorN(const T* row, int32_t width, int32_t r, const int32_t* xIndex, const float* w, float* buf) {
  int32_t end = width;
  if constexpr (C == 3)
    while (end > 0 && xIndex[end - 1] == xIndex[width - 1]) --end;
  const int32_t n = 2 * r, lead = r - 1;
  for (int32_t j = 0; j < end; ++j) {
    const T* first = row + xIndex[j] - lead * C;
    F4 v;
    if (r == 1) {
      const F4 l = load4(first), rr = load4(first + C);
      v = l + (F4{} + w[j]) * (rr - l);
    } else {
      const float* wj = w + static_cast<intptr_t>(n) * j;
      auto p = [&](int32_t k) { return (F4{} + wj[k]) * load4(first + k * C); };
      if (n == 4) {
        v = (p(1) + p(2)) + (p(3) + p(0));
      } else if (n == 6) {
        v = (p(4) + p(5)) + ((p(0) + p(1)) + (p(2) + p(3)));
      } else {
        const int32_t full = n / 4 * 4;
        if constexpr (C == 3) {
          F4 S[4] = {F4{}, F4{}, F4{}, F4{}};
          for (int32_t g = 0; g < full; g += 4)
            for (int q = 0; q < 4; ++q) S[q] = S[q] + p(g + q);
          v = (S[0] + S[2]) + (S[1] + S[3]);
        } else {
          F4 E{}, O{};
          for (int32_t g = 0; g < full; g += 4) {
            E = E + (p(g) + p(g + 1));
            O = O + (p(g + 2) + p(g + 3));
          }
          v = E + O;
        }
        if (n - full == 2) v = (v + p(n - 2)) + p(n - 1);
      }
    }
    simd::st(buf + static_cast<intptr_t>(j) * C, v);
  }
  return end;
}

}  // namespace

// The row pass of the inner kernel: the vector bodies where they apply, the scalar pass for the columns
// they leave (the one-channel radius-1 pass has its own vector body in rowLinear).
template <class T, int C>
void filterRow(const T* row, int32_t width, int32_t rx, const int32_t* xIndex, const float* xWeights, float* buf) {
  int32_t j = 0;
  if constexpr (C == 1) {
    switch (rx) {
      case 1:
        if constexpr (!std::is_same_v<T, float>) j = rowWindowLinear<T>(row, width, xIndex, xWeights, buf);
        break;
      case 2: j = rowVector1<T, 2>(row, width, rx, xIndex, xWeights, buf); break;
      case 3: j = rowVector1<T, 3>(row, width, rx, xIndex, xWeights, buf); break;
      case 4: j = rowVector1<T, 4>(row, width, rx, xIndex, xWeights, buf); break;
      default: j = rowVector1<T, 0>(row, width, rx, xIndex, xWeights, buf); break;
    }
  } else {
    j = rowVectorN<T, C>(row, width, rx, xIndex, xWeights, buf);
  }
  if (j < width) {
    const intptr_t perColumn = rx == 1 ? 1 : 2 * rx;
    filterRowScalar<T, C>(row, width - j, rx, xIndex + j, xWeights + perColumn * j, buf + static_cast<intptr_t>(j) * C);
  }
}

namespace {

// Column pass of radius 4 or more over `len` elements; the integer forms accumulate in acc row by row
// (each element's order is that of vsum), 32f sums straight into the destination.
template <class T, class RowAt>
void colWide(T* dst, uint32_t len, int32_t r, const float* w, RowAt rows, float* acc) {
  const int32_t n = 2 * r;
  if constexpr (std::is_same_v<T, float>) {
    for (uint32_t i = 0; i < len; ++i) dst[i] = 0.0f;
    for (int32_t j = 0; j < n; ++j) {
      const float wj = w[j], *rj = rows(j);
      for (uint32_t i = 0; i < len; ++i) dst[i] = dst[i] + wj * rj[i];
    }
  } else {
    {
      const float w0 = w[0], w1 = w[1], w2 = w[2], w3 = w[3];
      const float *r0 = rows(0), *r1 = rows(1), *r2 = rows(2), *r3 = rows(3);
      for (uint32_t i = 0; i < len; ++i) acc[i] = (w0 * r0[i] + w1 * r1[i]) + (w2 * r2[i] + w3 * r3[i]);
    }
    int32_t j = 4;
    for (; j < n / 4 * 4; j += 4) {
      const float w0 = w[j], w1 = w[j + 1], w2 = w[j + 2], w3 = w[j + 3];
      const float *r0 = rows(j), *r1 = rows(j + 1), *r2 = rows(j + 2), *r3 = rows(j + 3);
      for (uint32_t i = 0; i < len; ++i) acc[i] = ((w0 * r0[i] + w1 * r1[i]) + acc[i]) + (w2 * r2[i] + w3 * r3[i]);
    }
    for (; j < n; j += 2) {
      const float w0 = w[j], w1 = w[j + 1];
      const float *r0 = rows(j), *r1 = rows(j + 1);
      for (uint32_t i = 0; i < len; ++i) acc[i] = (w0 * r0[i] + acc[i]) + w1 * r1[i];
    }
    for (uint32_t i = 0; i < len; ++i) dst[i] = toElem<T>(acc[i]);
  }
}

// Column pass of radius 2 or 3 (K rows) over `len` elements: the four- and six-row formulas of the cubic
// resize, blocks of 16 elements in vectors, the rest through its scalar pass. Integer results are
// saturated by value first (NaN to the lowest value), then converted in the current rounding mode, as
// the scalar pass does.
template <int K, class T>
void colTaps(T* dst, uint32_t len, const float* w, const float* const* rows) {
  uint32_t i = 0;
  {
    using namespace vec;
    constexpr int P = 16 / kN;
    F wv[K];
    for (int k = 0; k < K; ++k) wv[k] = F{} + w[k];
    auto sumAt = [&](uint32_t at) {
      F t[K];
      for (int k = 0; k < K; ++k) t[k] = wv[k] * loadAt<F>(rows[k] + at);
      if constexpr (K == 4) return (t[0] + t[1]) + (t[2] + t[3]);
      else return (t[4] + t[5]) + ((t[0] + t[1]) + (t[2] + t[3]));
    };
    for (; i + 16 <= len; i += 16) {
      if constexpr (std::is_same_v<T, float>) {
        for (int q = 0; q < P; ++q) storeAt(dst + i + q * kN, sumAt(i + q * kN));
      } else {
        const F lo = F{} + static_cast<float>(std::numeric_limits<T>::min());
        const F hi = F{} + static_cast<float>(std::numeric_limits<T>::max());
        simd::Pack<I, P> r;
        for (int q = 0; q < P; ++q) {
          F v = sumAt(i + q * kN);
          v = v < lo ? lo : v;
          v = v > hi ? hi : v;
          v = v == v ? v : lo;
          r.v[q] = simd::toInt32(v);
        }
        simd::storeNarrowSat<T>(dst + i, r);
      }
    }
  }
  if (i < len) {
    const float* rest[K];
    for (int k = 0; k < K; ++k) rest[k] = rows[k] + i;
    colPass<K, FloatArith>(dst + i, len - i, w, rest);
  }
}

// One destination row of len elements from the 2·ry filtered rows bufOf(0 … 2·ry − 1) (top to bottom)
// and their weights w; bufOf(2·ry) is the integer wide pass's accumulator.
template <class T, class BufOf>
void columnPass(T* out, uint32_t len, int32_t ry, const float* w, BufOf bufOf) {
  switch (ry) {
    case 1: colLinear<T>(out, static_cast<int32_t>(len), w[1], bufOf(0), bufOf(1)); break;
    case 2: {
      const float* rows[4] = {bufOf(0), bufOf(1), bufOf(2), bufOf(3)};
      colTaps<4>(out, len, w, rows);
      break;
    }
    case 3: {
      const float* rows[6] = {bufOf(0), bufOf(1), bufOf(2), bufOf(3), bufOf(4), bufOf(5)};
      colTaps<6>(out, len, w, rows);
      break;
    }
    default: colWide<T>(out, len, ry, w, bufOf, bufOf(2 * ry)); break;
  }
}

}  // namespace

namespace {
// The ring walk of the inner kernel: the width × height block at dst (width × C elements a row), filter(y,
// buf) filtering source row y into buf.
template <class T, int C, class Filter>
void ringRows(T* dst, intptr_t dstStep, int32_t width, int32_t height, int32_t ry, const int32_t* yIndex,
              const float* yWeights, Ring ring, Filter filter) {
  const int32_t n = 2 * ry;
  int32_t* order = ring.order;
  auto bufOf = [&](int32_t e) { return ring.buffers + ring.stride * order[e]; };
  for (int32_t e = 0; e <= n; ++e) order[e] = e;
  // Rows y0 − ry + 1 … y0 + ry − 1 into entries 1 … n − 1; entry 0 takes the first new row.
  const int32_t y0 = yIndex[0];
  for (int32_t e = 1; e < n; ++e) filter(y0 - ry + e, bufOf(e));
  int32_t prev = y0 - 1;
  const uint32_t len = static_cast<uint32_t>(width) * C;
  for (int32_t k = 0; k < height; ++k) {
    const int32_t g = yIndex[k];
    const int64_t d = static_cast<int64_t>(g) - prev;
    if (d > 0) {
      // The oldest buffers take the new rows, the highest first; the ring stays sorted by row.
      const int32_t fresh = d < n ? static_cast<int32_t>(d) : n;
      for (int32_t i = 0; i < fresh; ++i) {
        const int32_t taken = order[0];
        for (int32_t e = 1; e <= n - 1 - i; ++e) order[e - 1] = order[e];
        order[n - 1 - i] = taken;
        filter(g + ry - i, ring.buffers + ring.stride * taken);
      }
      prev = g;
    }
    T* out = rowAt(dst, dstStep * static_cast<intptr_t>(sizeof(T)), k);
    columnPass<T>(out, len, ry, yWeights + static_cast<intptr_t>(n) * k, bufOf);
  }
}
}  // namespace

template <class T, int C>
void resizeInner(const T* src, T* dst, intptr_t srcStep, intptr_t dstStep, int32_t width, int32_t height,
                 int32_t rx, int32_t ry, const int32_t* yIndex, const int32_t* xIndex, const float* yWeights,
                 const float* xWeights, Ring ring) {
  ringRows<T, C>(dst, dstStep, width, height, ry, yIndex, yWeights, ring, [&](int32_t y, float* buf) {
    filterRow<T, C>(rowAt(src, srcStep * static_cast<intptr_t>(sizeof(T)), y), width, rx, xIndex, xWeights, buf);
  });
}

namespace {
// Where the taps of one strip pixel lie along one direction: a clamped table row, or consecutive
// positions from `first` (rows: source rows; columns: element offsets).
struct Taps {
  const int32_t* table;
  int32_t first, step;
  int32_t at(int32_t k) const { return table ? table[k] : first + k * step; }
};
}  // namespace

template <class T, int C>
void borderStrips(const T* src, T* dst, intptr_t srcStep, intptr_t dstStep, int32_t width, int32_t height,
                  int32_t rx, int32_t ry, const int32_t* yIndex, const int32_t* xIndex, const float* yWeights,
                  const float* xWeights, const float* innerXWeights, const Strips& s, float* scratch) {
  const int32_t nx = 2 * rx, ny = 2 * ry;
  auto pixel = [&](int32_t x, int32_t y, const Taps& rows) {
    Taps cols{nullptr, xIndex[x] - (rx - 1) * C, C};
    if (x < s.left) cols.table = s.leftCols + static_cast<intptr_t>(nx) * x;
    else if (x >= width - s.right) cols.table = s.rightCols + static_cast<intptr_t>(nx) * (x - (width - s.right));
    const float* wx = xWeights + static_cast<intptr_t>(nx) * x;
    for (int32_t k = 0; k < ny; ++k) {
      const T* line = rowAt(src, srcStep * static_cast<intptr_t>(sizeof(T)), rows.at(k));
      auto tap = [line, &cols](int32_t t) { return line + cols.at(t); };
      for (int ch = 0; ch < C; ++ch) scratch[ch * ny + k] = hsum<C>(rx, tap, ch, wx);
    }
    T* out = dst + static_cast<intptr_t>(y) * dstStep + static_cast<intptr_t>(x) * C;
    const float* wy = yWeights + static_cast<intptr_t>(ny) * y;
    for (int ch = 0; ch < C; ++ch) out[ch] = vsum<T>(ry, scratch + ch * ny, wy);
  };
  // A whole strip row: its columns between the left and right strips have unclamped column taps, so the
  // inner kernel's row pass filters each of the 2·ry clamped source rows over them into the work rows
  // and its column pass combines them (the same formulas, so the same bits as pixel by pixel); the
  // left and right strip pixels follow, their scratch over the work rows.
  const int32_t iw = width - s.left - s.right;
  const intptr_t stride = (4 * C * static_cast<intptr_t>(iw) + 31) / 32 * 8;
  const intptr_t perColumn = rx == 1 ? 1 : nx;
  auto wholeRow = [&](int32_t y, const Taps& rows) {
    if (iw > 0) {
      for (int32_t k = 0; k < ny; ++k)
        filterRow<T, C>(rowAt(src, srcStep * static_cast<intptr_t>(sizeof(T)), rows.at(k)), iw, rx, xIndex + s.left,
                        innerXWeights + perColumn * s.left, scratch + stride * k);
      T* out = dst + static_cast<intptr_t>(y) * dstStep + static_cast<intptr_t>(s.left) * C;
      columnPass<T>(out, static_cast<uint32_t>(iw) * C, ry, yWeights + static_cast<intptr_t>(ny) * y,
                    [&](int32_t e) { return scratch + stride * e; });
    }
    for (int32_t x = 0; x < s.left; ++x) pixel(x, y, rows);
    for (int32_t x = width - s.right; x < width; ++x) pixel(x, y, rows);
  };
  for (int32_t y = 0; y < s.top; ++y) wholeRow(y, Taps{s.topRows + static_cast<intptr_t>(ny) * y, 0, 0});
  // The left and right strips of the rows between: their source rows are unclamped, so each runs the
  // inner kernel's ring with a row filter on the clamped column tables (every source row filtered once
  // per strip, not once per destination row and tap).
  const int32_t mid = height - s.top - s.bottom;
  auto sideStrip = [&](int32_t first, int32_t count, const int32_t* table) {
    if (count < 1 || mid < 1) return;
    int32_t* order = reinterpret_cast<int32_t*>(scratch);
    const Ring ring{scratch + (4 * static_cast<intptr_t>(ny + 1) + 31) / 32 * 8,
                    (4 * C * static_cast<intptr_t>(count) + 31) / 32 * 8, order};
    const float* wx = xWeights + static_cast<intptr_t>(nx) * first;
    ringRows<T, C>(dst + static_cast<intptr_t>(s.top) * dstStep + static_cast<intptr_t>(first) * C, dstStep, count,
                   mid, ry, yIndex + s.top, yWeights + static_cast<intptr_t>(ny) * s.top, ring,
                   [&](int32_t yRow, float* buf) {
                     const T* line = rowAt(src, srcStep * static_cast<intptr_t>(sizeof(T)), yRow);
                     for (int32_t i = 0; i < count; ++i) {
                       const int32_t* cols = table + static_cast<intptr_t>(nx) * i;
                       auto tap = [line, cols](int32_t t) { return line + cols[t]; };
                       for (int ch = 0; ch < C; ++ch)
                         buf[i * C + ch] = hsum<C>(rx, tap, ch, wx + static_cast<intptr_t>(nx) * i);
                     }
                   });
  };
  sideStrip(0, s.left, s.leftCols);
  sideStrip(width - s.right, s.right, s.rightCols);
  for (int32_t y = height - s.bottom; y < height; ++y)
    wholeRow(y, Taps{s.bottomRows + static_cast<intptr_t>(ny) * (y - (height - s.bottom)), 0, 0});
}

#define WYQ_AA_KERNELS(T, C)                                                                                   \
  template void filterRow<T, C>(const T*, int32_t, int32_t, const int32_t*, const float*, float*);             \
  template void filterRowScalar<T, C>(const T*, int32_t, int32_t, const int32_t*, const float*, float*);       \
  template void resizeInner<T, C>(const T*, T*, intptr_t, intptr_t, int32_t, int32_t, int32_t, int32_t,        \
                                  const int32_t*, const int32_t*, const float*, const float*, Ring);           \
  template void borderStrips<T, C>(const T*, T*, intptr_t, intptr_t, int32_t, int32_t, int32_t, int32_t,       \
                                   const int32_t*, const int32_t*, const float*, const float*, const float*,   \
                                   const Strips&, float*);
#define WYQ_AA_KERNELS_OF(T) WYQ_AA_KERNELS(T, 1) WYQ_AA_KERNELS(T, 3) WYQ_AA_KERNELS(T, 4)
WYQ_AA_KERNELS_OF(uint8_t)
WYQ_AA_KERNELS_OF(uint16_t)
WYQ_AA_KERNELS_OF(int16_t)
WYQ_AA_KERNELS_OF(float)
#undef WYQ_AA_KERNELS_OF
#undef WYQ_AA_KERNELS

}  // namespace aa
}  // namespace resize
}  // namespace image
WYQ_NS_END
