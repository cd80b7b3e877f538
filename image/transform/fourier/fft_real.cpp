// The real two-dimensional FFT and DFT into and out of the packed layout, one driver over the layouts C1, C3, C4
// and AC4 (K floats per pixel, T of them transformed; AC4's channel 3 is never read nor written).
//
// Forward: every row by the one-dimensional real transform (Pack format), then columns 0 and W-1 by the
// real transform down the column, then each column pair (2u-1, 2u) read as H complex values by the
// complex transform. Inverse: the same steps in the opposite order, the columns read from the source and
// written to the destination, the rows last in place. Every column vector is gathered into the work
// buffer (64-byte aligned, blocks of columns side by side) and transformed there in place; how columns
// are grouped into blocks changes no value, since each vector gets the same one-dimensional transform.
#include <stddef.h>
#include <string.h>

#include "image/transform/fourier/fourier.h"
#include "image/transform/spectrum/mulpack.h"
#include "signal/arith/mul.h"
#include "signal/transform/fft/split64.h"
#include "simd/slide.h"

WYQ_NS_BEGIN
namespace image {
namespace fourier {
namespace {

// The widest rows whose forward DFT runs four rows a block through the lane kernel: at 1920 the blocks ran
// at 0.7 of one row at a time (measured), at 960 and below faster.
constexpr int32_t kRowLaneMax = 1024;
// The inverse DFT's column blocks of eight lanes take the lane kernel's form for all inputs (dftLanes)
// from images of kBoundedInverseMax values on: at 1920 x 1080 the form for bounded inputs ran at 0.95 of
// it (its module pass, streaming the source from memory, 33 % of the samples against 27 %), at 1920 x 540,
// 640 x 1500 and below at 1.03 to 1.10 (measured); four-lane blocks gain at every size.
constexpr int64_t kBoundedInverseMax = int64_t{1} << 20;

// The eight-pair blocks' gather and scatter of the 64-bit builds' layout (eightPairBytes), over NS adjacent
// blocks at once (8 NS pairs). Row r's values are the 16 NS floats from value column i: the NS spans of 16
// floats at p + r * step shifted down by one float, and the first float of the span after them. Pair k
// (value columns i + 2k, i + 2k + 1) goes to v[k * vs + r] and back. The scatter writes each span whole:
// its first float, the block before's last value, from carry (`carried`) or as it stands in the row; the
// last value goes to carry for the block after (`more`) or into the row. Only bit patterns move.
using F4 = simd::Vec<float, 16>;
using P2 = simd::Vec<double, 16>;
using P2Index = simd::Vec<int64_t, 16>;
WYQ_SIMD_INLINE float* spanAt(const float* p, int32_t step, int32_t r) {
  return reinterpret_cast<float*>(const_cast<uint8_t*>(reinterpret_cast<const uint8_t*>(p)) +
                                  static_cast<intptr_t>(step) * r);
}

// The spans of row r + kAhead (and the float after them) into the second-level cache: rows a page or more
// apart, which the hardware prefetcher does not cross, and of one block's rows the first-level cache holds
// only a set's 8 ways (they share its sets). 16 rows ahead measured 1.04-1.07x out of place from the
// source, 0.99-1.04x over the destination's rows (in place, the forward pass).
constexpr int32_t kAhead = 16;
template <int R, bool Write>
WYQ_SIMD_INLINE void prefetchSpans(const float* p, int32_t step, int32_t r, int32_t H) {
  if (r + kAhead >= H) return;
  const float* a = spanAt(p, step, r + kAhead);
  for (int k = 0; k <= 4 * R; k += 16) __builtin_prefetch(a + k, Write ? 1 : 0, 2);
}

template <int NS>
void gatherSpans(const float* p, int32_t step, Wyq32fc* v, size_t vs, int32_t H) {
  constexpr int R = 4 * NS;  // registers of two pairs a row
  auto rowPairs = [=](int32_t r, P2* o) {
    const float* s = spanAt(p, step, r);
    prefetchSpans<R, false>(p, step, r, H);
    F4 a[R + 1];
    for (int j = 0; j < R; ++j) a[j] = simd::load<F4>(s + 4 * j);
    a[R] = F4{s[4 * R], 0.0f, 0.0f, 0.0f};
    for (int j = 0; j < R; ++j) o[j] = simd::as<P2>(simd::slideDown<1>(a[j], a[j + 1]));
  };
  int32_t r = 0;
  for (; r + 2 <= H; r += 2) {
    P2 x[R], y[R];
    rowPairs(r, x);
    rowPairs(r + 1, y);
    for (int j = 0; j < R; ++j) {
      simd::store(v + (2 * j) * vs + r, P2(__builtin_shuffle(x[j], y[j], P2Index{0, 2})));
      simd::store(v + (2 * j + 1) * vs + r, P2(__builtin_shuffle(x[j], y[j], P2Index{1, 3})));
    }
  }
  if (r < H) {
    P2 x[R];
    rowPairs(r, x);
    for (int j = 0; j < R; ++j) {
      memcpy(v + (2 * j) * vs + r, &x[j], sizeof(Wyq32fc));
      memcpy(v + (2 * j + 1) * vs + r, reinterpret_cast<const Wyq8u*>(&x[j]) + sizeof(Wyq32fc), sizeof(Wyq32fc));
    }
  }
}

template <int NS>
void scatterSpans(float* p, int32_t step, const Wyq32fc* v, size_t vs, int32_t H, float* carry, bool carried,
                  bool more) {
  constexpr int R = 4 * NS;
  // A row's pairs into its spans, shifted up by one float.
  auto rowSpan = [=](int32_t r, const P2* x) {
    float* s = spanAt(p, step, r);
    prefetchSpans<R, true>(p, step, r, H);
    F4 prev = simd::splat<F4>(carried ? carry[r] : s[0]);
    for (int j = 0; j < R; ++j) {
      const F4 cur = simd::as<F4>(x[j]);
      simd::store(s + 4 * j, simd::slideDown<3>(prev, cur));
      prev = cur;
    }
    const float last = prev[3];
    if (more)
      carry[r] = last;
    else
      s[4 * R] = last;
  };
  int32_t r = 0;
  for (; r + 2 <= H; r += 2) {
    P2 x[R], y[R];
    for (int j = 0; j < R; ++j) {
      const P2 a = simd::load<P2>(v + (2 * j) * vs + r), b = simd::load<P2>(v + (2 * j + 1) * vs + r);
      x[j] = __builtin_shuffle(a, b, P2Index{0, 2});
      y[j] = __builtin_shuffle(a, b, P2Index{1, 3});
    }
    rowSpan(r, x);
    rowSpan(r + 1, y);
  }
  if (r < H) {
    P2 x[R];
    for (int j = 0; j < R; ++j) {
      memcpy(&x[j], v + (2 * j) * vs + r, sizeof(Wyq32fc));
      memcpy(reinterpret_cast<Wyq8u*>(&x[j]) + sizeof(Wyq32fc), v + (2 * j + 1) * vs + r, sizeof(Wyq32fc));
    }
    rowSpan(r, x);
  }
}

// Lane tiles where the 32-byte builds' lane kernel takes the columns, in the 64-bit builds' layout.
constexpr bool kLaneTiles = kWideColumnLayout && kWideLaneBlocks;
static_assert(kLaneTileFloats % (2 * kLaneCols) == 0 && kLaneTileFloats % 16 == 0, "whole blocks, whole spans");

template <int K, int T>
struct Layout {
  static constexpr int kChannels = K, kTransformed = T;
};

// Dft: the one-dimensional DFT in place of the FFT, W and H any sizes. With odd W there is no real column
// W-1 and the pairs run to k = (W-1)/2 (value columns 1 .. W-1); the blocking is the FFT's.
template <class L, bool Fwd, bool Dft = false>
struct Driver {
  static StatusCode real1D(const float* src, float* dst, const void* spec, Wyq8u* work) {
    return fourier::real1D<Dft, Fwd>(src, dst, spec, work);
  }
  static StatusCode cplx1D(Wyq32fc* v, const void* spec, Wyq8u* work) {
    return fourier::cplx1D<Dft, Fwd>(v, v, spec, work);
  }
  static constexpr int K = L::kChannels, T = L::kTransformed;
  const uint8_t* src;
  intptr_t srcStep;
  uint8_t* dst;
  intptr_t dstStep;
  int32_t W, H;
  const void *rowR, *colR, *colC;
  float* buf;  // 64-byte aligned
  // Forward only: the rows [y0, y1) that may be non-zero. Rows outside it are not transformed, and the
  // column passes take zeros for them (except the eight-pair gather, which reads the destination rows:
  // the band-limited callers keep those rows zero).
  int32_t y0 = 0, y1 = 0x7FFFFFFF;
  // Forward, in place: the rows outside [y0, y1) are zeros and the column passes read their row
  // transform, which is the same for each: it is computed once, in row zeroRow() (which must hold +0.0),
  // and the column passes read that row in the others' stead, which they never read nor write (a row of
  // zeros may transform to -0.0 in places, so +0.0 in its stead could change a sign of zero).
  bool zeroRowsTransformed = false;
  // Forward, one channel: the column stage of a convolution. Each column group's vectors after their
  // forward transforms (H floats for a real column, 2H for a frequency) have a place in cols: the group's
  // first pixel column times H. With storeCols they are stored there and not scattered; otherwise they
  // are multiplied by cols' values there (the kernel's, as the packed product takes them: kernel first),
  // transformed back and scattered, and the inverse row pass then runs over the rows [r0, r1).
  float* cols = nullptr;
  bool storeCols = false;
  int32_t r0 = 0, r1 = 0;
  // Inverse: the row pass runs over the rows [0, invRows) only; the others keep column results.
  int32_t invRows = 0x7FFFFFFF;

  bool inBand(int32_t y) const { return y >= y0 && y < y1; }
  // Whether a column pass of the forward transform reads destination row y (else it takes zeros).
  bool readsRow(int32_t y) const { return zeroRowsTransformed || inBand(y); }
  // Whether this driver may run a convolution's column stage (cols) or zeroRowsTransformed: the forward
  // FFT of one channel. The other drivers compile none of the stage's reading of the zero row, writing of
  // only the inverse rows' range, or transforming of the kernel's groups in place.
  static constexpr bool kStage = Fwd && !Dft && K == 1;
  bool staged() const { return kStage && cols; }
  // With zeroRowsTransformed, the row outside the band that holds the row transform of zeros: row 0 when
  // the band starts later, else the first row past it.
  int32_t zeroRow() const { return y0 > 0 ? 0 : y1 < H ? y1 : H; }
  // The destination row a forward column pass reads for row y.
  const float* colRow(int32_t y) const {
    return drow(kStage && zeroRowsTransformed && !inBand(y) ? zeroRow() : y);
  }
  // A convolution's inverse column pass writes only the rows its inverse row pass then reads, [lo, hi).
  int32_t outLo() const { return staged() ? r0 : 0; }
  int32_t outHi() const { return staged() && r1 < H ? r1 : H; }

  const float* srow(int32_t y) const { return reinterpret_cast<const float*>(src + srcStep * y); }
  float* drow(int32_t y) const { return reinterpret_cast<float*>(dst + dstStep * y); }
  Wyq8u* at(size_t bytes) const { return reinterpret_cast<Wyq8u*>(buf) + bytes; }

  // One row from `in` to `out` (which may be the same row).
  StatusCode row(const float* in, float* out) const {
    if constexpr (K == 1) {
      return real1D(in, out, rowR, at(0));
    } else {
      const size_t w = static_cast<size_t>(W);
      wyqi_chanSplit_32f(in, K, T, buf, W, w);
      for (int c = 0; c < T; ++c) {
        const StatusCode st = real1D(buf + c * w, buf + c * w, rowR, at(4 * T * w));
        if (st != StatusOk) return st;
      }
      wyqi_chanMerge_32f(buf, K, T, out, W, w);
      return StatusOk;
    }
  }

  // A real column (pixel x): the T channels gathered from `from`, transformed, scattered into the
  // destination.
  StatusCode realColumn(int32_t x, bool fromSrc) const {
    const size_t h = static_cast<size_t>(H);
    // A convolution's kernel pass gathers and transforms the column in its place in cols.
    float* const g = staged() && storeCols ? cols + static_cast<size_t>(x) * h : buf;
    for (int32_t y = 0; y < H; ++y) {
      const float* r = fromSrc ? srow(y) : colRow(y);
      const bool live = fromSrc || readsRow(y);
      for (int c = 0; c < T; ++c) g[c * h + y] = live ? r[static_cast<size_t>(x) * K + c] : 0.0f;
    }
    for (int c = 0; c < T; ++c) {
      const StatusCode st = real1D(g + c * h, g + c * h, colR, at(4 * T * h));
      if (st != StatusOk) return st;
    }
    if (K == 1 && cols) {  // a convolution's column stage
      float* const k = cols + static_cast<size_t>(x) * h;
      if (storeCols) {
        if constexpr (!kStage) memcpy(k, buf, sizeof(float) * h);  // kStage: transformed in place there
        return StatusOk;
      }
      spectrum::mulPackLine_32f(k, buf, buf, H);
      const StatusCode st = fourier::real1D<Dft, false>(buf, buf, colR, at(4 * h));
      if (st != StatusOk) return st;
    }
    for (int32_t y = outLo(), e = outHi(); y < e; ++y) {
      float* r = drow(y);
      for (int c = 0; c < T; ++c) r[static_cast<size_t>(x) * K + c] = buf[c * h + y];
    }
    return StatusOk;
  }

  // nf adjacent frequency columns from u on (pixels 2u-1 .. 2(u+nf)-1), T vectors each.
  StatusCode pairs(int32_t u, int nf, bool fromSrc) const {
    const size_t h = static_cast<size_t>(H);
    const int nv = nf * T;
    Wyq32fc* v = reinterpret_cast<Wyq32fc*>(buf);
    const size_t first = static_cast<size_t>(2 * u - 1) * K;
    // A convolution's kernel pass gathers and transforms the group in its place in cols.
    if (staged() && storeCols) v = reinterpret_cast<Wyq32fc*>(cols + first * h);
    int32_t y = 0;
    if (K > 1 && nf == 2) {
      // Rows y and y + 1 a step: the four pixels of each split by channel, channel c's value pairs of both
      // rows stored as one 16-byte run of vectors c and T + c.
      for (; y + 2 <= H; y += 2) {
        if (!fromSrc && !(readsRow(y) && readsRow(y + 1))) break;
        ChanQuad a{}, b{};
        splitQuad<true>((fromSrc ? srow(y) : drow(y)) + first, K, a);
        splitQuad<true>((fromSrc ? srow(y + 1) : drow(y + 1)) + first, K, b);
        for (int c = 0; c < T; ++c) {
          transposePairs(a.v[c], b.v[c]);
          simd::store(v + c * h + y, a.v[c]);
          simd::store(v + (T + c) * h + y, b.v[c]);
        }
      }
    }
    if (K == 1 && nf == 4) {
      // Rows y and y + 1 a step: frequencies f and f + 1 of each row are one 16-byte run; vector f takes
      // both rows' value f as one run, vector f + 1 their value f + 1.
      using F4 = ChanQuad::F4;
      // The rows read run from 0 to the band's end (none when the band starts later); the stores cannot
      // reach this record, but the compiler must assume so: every member used is held in a local first.
      // In a convolution's transform (zeroRowsTransformed) the rows past the band read the zero row's
      // transform below.
      const int32_t end = fromSrc || (!kStage && zeroRowsTransformed) ? H : y0 > 0 ? 0 : y1 < H ? y1 : H;
      const intptr_t step = fromSrc ? srcStep : dstStep;
      const uint8_t* r = (fromSrc ? src : dst) + sizeof(float) * first;
      Wyq32fc* const v0 = v;
      if constexpr (simd::kFloatBytes >= 32) {
        // Four rows a step where a register holds a row's four values: a 4 x 4 transpose of the pairs.
        using F8 = simd::Vec<float, 32>;
        for (; y + 4 <= end; y += 4, r += 4 * step) {
          F8 a = simd::load<F8>(r), b = simd::load<F8>(r + step);
          F8 c = simd::load<F8>(r + 2 * step), d = simd::load<F8>(r + 3 * step);
          transposePairs(a, b, c, d);
          simd::store(v0 + y, a);
          simd::store(v0 + h + y, b);
          simd::store(v0 + 2 * h + y, c);
          simd::store(v0 + 3 * h + y, d);
        }
      }
      for (; y + 2 <= end; y += 2, r += 2 * step) {
        const float* r0 = reinterpret_cast<const float*>(r);
        const float* r1 = reinterpret_cast<const float*>(r + step);
        for (int f = 0; f < 4; f += 2) {
          F4 a = simd::load<F4>(r0 + 2 * f), b = simd::load<F4>(r1 + 2 * f);
          transposePairs(a, b);
          simd::store(v0 + f * h + y, a);
          simd::store(v0 + (f + 1) * h + y, b);
        }
      }
      if (kStage && !fromSrc && zeroRowsTransformed && y + 2 <= H) {
        const int32_t b0 = y0, b1 = y1;
        const uint8_t* const zr = dst + sizeof(float) * first + step * zeroRow();
        for (; y + 2 <= H; y += 2, r += 2 * step) {
          const float* r0 = reinterpret_cast<const float*>(y >= b0 && y < b1 ? r : zr);
          const float* r1 = reinterpret_cast<const float*>(y + 1 >= b0 && y + 1 < b1 ? r + step : zr);
          for (int f = 0; f < 4; f += 2) {
            F4 a = simd::load<F4>(r0 + 2 * f), b = simd::load<F4>(r1 + 2 * f);
            transposePairs(a, b);
            simd::store(v0 + f * h + y, a);
            simd::store(v0 + (f + 1) * h + y, b);
          }
        }
      }
    }
    for (; y < H; ++y) {
      const float* r = (fromSrc ? srow(y) : colRow(y)) + first;
      if (!fromSrc && !readsRow(y)) {
        for (int k = 0; k < nf * T; ++k) v[k * h + y] = {0.0f, 0.0f};
        continue;
      }
      for (int f = 0; f < nf; ++f)
        for (int c = 0; c < T; ++c) v[(f * T + c) * h + y] = {r[2 * f * K + c], r[2 * f * K + K + c]};
    }
    for (int k = 0; k < nv; ++k) {
      const StatusCode st = cplx1D(v + k * h, colC, at(8 * h * nv));
      if (st != StatusOk) return st;
    }
    if (K == 1 && cols) {  // a convolution's column stage
      float* const k = cols + first * h;
      if (storeCols) {
        if constexpr (!kStage) memcpy(k, v, sizeof(Wyq32fc) * h * nv);  // kStage: transformed in place there
        return StatusOk;
      }
      spectrum::mulPairs_32f(k, buf, buf, static_cast<int32_t>(h * nv));
      for (int j = 0; j < nv; ++j) {
        const StatusCode st = fourier::cplx1D<Dft, false>(v + j * h, v + j * h, colC, at(8 * h * nv));
        if (st != StatusOk) return st;
      }
    }
    y = outLo();
    const int32_t yHi = outHi();
    if (K > 1 && nf == 2) {
      using F4 = ChanQuad::F4;
      for (; y + 2 <= H; y += 2) {
        ChanQuad a{}, b{};
        for (int c = 0; c < T; ++c) {
          a.v[c] = simd::load<F4>(v + c * h + y), b.v[c] = simd::load<F4>(v + (T + c) * h + y);
          transposePairs(a.v[c], b.v[c]);
        }
        mergeQuad(a, K, T, drow(y) + first);
        mergeQuad(b, K, T, drow(y + 1) + first);
      }
    }
    if (K == 1 && nf == 4) {
      using F4 = ChanQuad::F4;
      const int32_t end = kStage ? yHi : H;
      const intptr_t step = dstStep;
      uint8_t* r = dst + sizeof(float) * first + step * y;
      const Wyq32fc* const v0 = v;
      if constexpr (simd::kFloatBytes >= 32) {
        using F8 = simd::Vec<float, 32>;
        for (; y + 4 <= end; y += 4, r += 4 * step) {
          F8 f0 = simd::load<F8>(v0 + y), f1 = simd::load<F8>(v0 + h + y);
          F8 f2 = simd::load<F8>(v0 + 2 * h + y), f3 = simd::load<F8>(v0 + 3 * h + y);
          transposePairs(f0, f1, f2, f3);
          simd::store(r, f0);
          simd::store(r + step, f1);
          simd::store(r + 2 * step, f2);
          simd::store(r + 3 * step, f3);
        }
      }
      for (; y + 2 <= end; y += 2, r += 2 * step)
        for (int f = 0; f < 4; f += 2) {
          F4 lo = simd::load<F4>(v0 + f * h + y), hi = simd::load<F4>(v0 + (f + 1) * h + y);
          transposePairs(lo, hi);
          simd::store(reinterpret_cast<float*>(r) + 2 * f, lo);
          simd::store(reinterpret_cast<float*>(r + step) + 2 * f, hi);
        }
    }
    for (; y < (kStage ? yHi : H); ++y) {
      float* r = drow(y) + first;
      for (int f = 0; f < nf; ++f)
        for (int c = 0; c < T; ++c) {
          const Wyq32fc z = v[(f * T + c) * h + y];
          r[2 * f * K + c] = z.re;
          r[2 * f * K + K + c] = z.im;
        }
    }
    return StatusOk;
  }

  // Eight pairs (value columns i .. i+15) through the gather and scatter kernels; in the 64-bit builds'
  // layout (eightPairBytes) NS such blocks at once (value columns i .. i + 16 NS - 1), `carried`: the
  // block before ended at value column i - 1 and left its last values in the carry; `more`: another block
  // follows and takes this one's.
  // The 64-bit builds' layout, except for the forward DFT: its columns' one-dimensional transforms of any
  // length take most of the time there, and the old layout measured 1.7 % faster in the AVX build.
  static constexpr bool kWidePairs = kEightPairSpans > 1 && !(Dft && Fwd);
  template <int NS = 1>
  StatusCode eightPairs(int32_t i, bool fromSrc, bool carried, bool more) const {
    const size_t h = static_cast<size_t>(H);
    Wyq32fc* v = reinterpret_cast<Wyq32fc*>(buf);
    const float* in = (fromSrc ? srow(0) : drow(0)) + i;
    const int32_t inStep = static_cast<int32_t>(fromSrc ? srcStep : dstStep);
    float* out = drow(0) + i;
    const size_t vs = kWidePairs ? eightPairStride(h) : h;
    if constexpr (kWidePairs)
      gatherSpans<NS>(in - 1, inStep, v, vs, H);
    else
      wyqi_cDftMerge_32fc(reinterpret_cast<const Wyq32fc*>(in), inStep, v, H);
    for (int k = 0; k < 8 * NS; ++k) {
      const StatusCode st = cplx1D(v + k * vs, colC, at(kWidePairs ? eightPairBytes(h) : 64 * h));
      if (st != StatusOk) return st;
    }
    if constexpr (kWidePairs) {
      float* const carry = reinterpret_cast<float*>(at(64 * kEightPairSpans * vs));
      scatterSpans<NS>(out - 1, static_cast<int32_t>(dstStep), v, vs, H, carry, carried, more);
    } else {
      wyqi_cDftSplit_32fc(reinterpret_cast<Wyq32fc*>(out), static_cast<int32_t>(dstStep), v, H);
    }
    return StatusOk;
  }

  // The value columns i .. i + kLaneTileFloats - 1 through a lane tile (see kLaneTileFloats); `carried`:
  // the tile before ended at value column i - 1 and left its last values in the carry float of each tile
  // row; `more`: another tile follows and takes this one's.
  void laneTile(const fft::FftHeader<float>* c, int32_t i, bool fromSrc, bool carried, bool more) const {
    constexpr int N = kLaneTileFloats;
    float* const tile = reinterpret_cast<float*>(at(64 * static_cast<size_t>(H)));
    const intptr_t inStep = fromSrc ? srcStep : dstStep;
    const uint8_t* in = reinterpret_cast<const uint8_t*>((fromSrc ? srow(0) : drow(0)) + i);
    for (int32_t r = 0; r < H; ++r) {
      const float* s = reinterpret_cast<const float*>(in + inStep * r);
      float* t = tile + kLaneTileRow * static_cast<size_t>(r);
      for (int j = 0; j < N; j += 4) simd::store(t + 1 + j, simd::load<F4>(s + j));
    }
    constexpr intptr_t ts = static_cast<intptr_t>(kLaneTileRow * sizeof(float));
    for (int b = 0; b < N; b += 2 * kLaneCols) {
      auto* z = reinterpret_cast<Wyq32fc*>(tile + 1 + b);
      fft::radix4Lanes<!Fwd>(c, z, ts, z, ts, buf);
    }
    uint8_t* out = reinterpret_cast<uint8_t*>(drow(0) + i - 1);
    for (int32_t r = 0; r < H; ++r) {
      float* d = reinterpret_cast<float*>(out + dstStep * r);
      float* t = tile + kLaneTileRow * static_cast<size_t>(r);
      if (!carried) t[0] = d[0];
      for (int j = 0; j < N; j += 4) simd::store(d + j, simd::load<F4>(t + j));
      if (more)
        t[0] = t[N];
      else
        d[N] = t[N];
    }
  }

  // Whether kLaneCols frequencies a block may go through a lane kernel, reading their values in place in
  // every row: one channel, all rows read, no convolution stage.
  bool laneColumns(bool fromSrc) const {
    return K == 1 && !cols && (fromSrc || zeroRowsTransformed || (y0 <= 0 && y1 >= H));
  }

  // The inverse FFT of three channels, 64 rows, out of place into a destination apart from the source, in
  // the x86-64 builds of 16-byte registers: four frequencies from u on (pixels 2u-1 .. 2u+6) through the
  // four-lane kernel that gives each column the bits of its one-column transform (NaN payloads included),
  // so that the lanes change no value. The destination's 24 floats of those pixels in each row hold the three
  // channels' blocks meanwhile (channel c's lane-split parts at float 8c, then its four outputs), which the
  // last step merges into pixel order; the kernel's work array takes 2 KB of the buffer.
#if defined(__x86_64__) && !defined(__AVX__)
  static constexpr bool kSeqLanes = !Fwd && !Dft && K == 3 && T == 3;
#else
  static constexpr bool kSeqLanes = false;
#endif
  bool apart() const {
    const uint8_t *s0 = src, *s1 = src + srcStep * H, *d0 = dst, *d1 = dst + dstStep * H;
    return s1 <= d0 || d1 <= s0;
  }
  void seqLanes(const fft::FftHeader<float>* c, int32_t u) const {
#if defined(__x86_64__) && !defined(__AVX__)
    using F4 = ChanQuad::F4;
    using I4 = ChanQuad::I4;
    constexpr int32_t kRows = 64;
    const size_t first = static_cast<size_t>(2 * u - 1) * K;
    for (int32_t y = 0; y < kRows; ++y) {
      // Channel ch of pixels 0 .. 3 and 4 .. 7: the real parts are the even pixels, the imaginary the odd.
      ChanQuad a{}, b{};
      splitQuad(srow(y) + first, K, a);
      splitQuad(srow(y) + first + 4 * K, K, b);
      float* o = drow(y) + first;
      for (int ch = 0; ch < T; ++ch) {
        simd::store(o + 8 * ch, F4(__builtin_shuffle(a.v[ch], b.v[ch], I4{0, 2, 4, 6})));
        simd::store(o + 8 * ch + 4, F4(__builtin_shuffle(a.v[ch], b.v[ch], I4{1, 3, 5, 7})));
      }
    }
    for (int ch = 0; ch < T; ++ch) {
      auto* z = reinterpret_cast<Wyq32fc*>(drow(0) + first + 8 * ch);
      fft::radix4SeqLanes64Inv(c, reinterpret_cast<const float*>(z), dstStep, z, dstStep, buf);
    }
    for (int32_t y = 0; y < kRows; ++y) {
      // Channel ch's outputs are its pixels 0 .. 7 in order.
      float* o = drow(y) + first;
      ChanQuad a{}, b{};
      for (int ch = 0; ch < T; ++ch) a.v[ch] = simd::load<F4>(o + 8 * ch), b.v[ch] = simd::load<F4>(o + 8 * ch + 4);
      mergeQuad(a, K, T, o);
      mergeQuad(b, K, T, o + 4 * K);
    }
#else
    (void)c, (void)u;
#endif
  }

  // Every column pair, left to right, in the blocks of the layout: one channel eight or four frequencies a
  // pass, several channels two (their 2 × channels vectors fit the buffer at every size, and each row then
  // moves whole runs of 4 × channels floats). Each column is transformed alone, so the blocks change no value.
  StatusCode allPairs(bool fromSrc) const {
    const int32_t last = (W - 1) / 2;  // frequencies 1 .. last
    const bool big = W > kEightPairMin && H > kEightPairMin && !cols;
    int32_t u = 1;
    StatusCode st = StatusOk;
    if constexpr (K == 1) {
      int32_t i = 1;  // value column of the block start
      // The radix-4 lanes for power-of-two heights, the mixed-radix ones for the heights dftLaneSpec takes.
      const fft::FftHeader<float>* c = laneColumns(fromSrc) ? laneSpec<Dft>(colC) : nullptr;
      const dft::DftSpec<float>* d = nullptr;
      if constexpr (Dft) d = laneColumns(fromSrc) && !c ? dftLaneSpec(colC) : nullptr;
      // Out of place from source rows a page or more apart only: there the tile's whole spans gained;
      // reading and writing the destination's rows (in place, and the forward pass), and from rows closer
      // together, the lanes ran as fast or faster straight on the rows (measured).
      if (kLaneTiles && c && big && fromSrc && src != dst && srcStep >= 4096) {
        bool carried = false;
        for (; i + kLaneTileFloats <= W - 1; i += kLaneTileFloats, carried = true)
          laneTile(c, i, fromSrc, carried, i + 2 * kLaneTileFloats <= W - 1);
      }
      if (c || d)
        for (; i + 2 * kLaneCols <= W - 1; i += 2 * kLaneCols) {
          const float* in = (fromSrc ? srow(0) : drow(0)) + i;
          const intptr_t inStep = fromSrc ? srcStep : dstStep;
          if (c)
            fft::radix4Lanes<!Fwd>(c, reinterpret_cast<const Wyq32fc*>(in), inStep,
                                   reinterpret_cast<Wyq32fc*>(drow(0) + i), dstStep, buf);
          else if (!Fwd && kLaneCols == 8 && int64_t{W} * H >= kBoundedInverseMax)
            dftLanes<!Fwd>(d, in, inStep, drow(0) + i, dstStep, buf);
          else
            runDftLanes<!Fwd>(d, in, inStep, drow(0) + i, dstStep, buf);
        }
      if (d && i < W - 1) {
        // The last frequencies, fewer than a block, one per lane of a partly used block.
        const intptr_t inStep = fromSrc ? srcStep : dstStep;
        const auto* in = reinterpret_cast<const Wyq32fc*>((fromSrc ? srow(0) : drow(0)) + i);
        runDftGatherLanes<!Fwd>(d, in, 8, inStep, reinterpret_cast<Wyq32fc*>(drow(0) + i), 8, dstStep, kLaneCols,
                                last - (i + 1) / 2 + 1, buf);
        i = W;  // every pair done
      }
      if (big) {
        const int32_t end = (W - 1) & ~15;  // the last block start
        constexpr int NS = kWidePairs ? kEightPairSpans : 1;
        bool carried = false;
        for (; NS > 1 && i + 16 * (NS - 1) <= end && st == StatusOk; i += 16 * NS, carried = true)
          st = eightPairs<NS>(i, fromSrc, carried, i + 16 * NS <= end);
        for (; i <= end && st == StatusOk; i += 16, carried = true)
          st = eightPairs(i, fromSrc, carried, i + 16 <= end);
      }
      for (; i <= ((W - 1) & ~7) && st == StatusOk; i += 8) st = pairs((i + 1) / 2, 4, fromSrc);
      u = (i + 1) / 2;
    } else {
      if constexpr (kSeqLanes) {
        if (const fft::FftHeader<float>* c = H == 64 && fromSrc && apart() ? laneSpec<false>(colC) : nullptr)
          for (; u + 3 <= last; u += 4) seqLanes(c, u);
      }
      for (; u + 1 <= last && st == StatusOk; u += 2) st = pairs(u, 2, fromSrc);
    }
    for (; u <= last && st == StatusOk; ++u) st = pairs(u, 1, fromSrc);
    return st;
  }

  // Forward DFT, one channel, even W above 32 up to kRowLaneMax: rows y .. yEnd - 1 four at a time, the
  // half-length complex transform of each row's samples (read as W/2 complex values) a row per lane, then
  // per row the recombination, the scaling and the packing, in the order and with the tables the
  // one-dimensional transform takes (four lanes: a block's work array of 16 W bytes fits every buffer the
  // size query reports). Returns the first row left.
  int32_t rowLanes(int32_t y, int32_t yEnd) const {
    if constexpr (Dft && Fwd && K == 1) {
      const dft::DftSpec<float>* d = W % 2 == 0 && W > 32 && W <= kRowLaneMax ? dftLaneSpec(rowR) : nullptr;
      if (!d) return y;
      const int32_t n = W / 2;
      const float* rec = d->at<float>(d->fwdRecTable);
      for (; y < yEnd; y += 4) {
        const int used = yEnd - y < 4 ? yEnd - y : 4;
        runDftGatherLanes<false>(d, reinterpret_cast<const Wyq32fc*>(srow(y)), srcStep, 8,
                                 reinterpret_cast<Wyq32fc*>(drow(y)), dstStep, 8, 4, used, buf, false);
        for (int r = 0; r < used; ++r) {
          float* o = drow(y + r);
          dft::fwdRecombine<float>(o, n, rec);
          if (d->scaleFwd) ownsMulC_32f_I(d->scale, o, W);
          const float top = o[1];
          memmove(o + 1, o + 2, sizeof(float) * static_cast<size_t>(W - 2));
          o[W - 1] = top;
        }
      }
    }
    return y;
  }

  StatusCode run() const {
    if (H == 1) return row(srow(0), drow(0));
    if (W == 1) {
      if (K == 1 && srcStep == 4 && dstStep == 4) return real1D(srow(0), drow(0), colR, at(0));
      return realColumn(0, true);
    }
    StatusCode st;
    if constexpr (Fwd) {
      const int32_t yEnd = y1 < H ? y1 : H;
      for (int32_t y = rowLanes(y0, yEnd); y < yEnd; ++y)
        if ((st = row(srow(y), drow(y))) != StatusOk) return st;
      if (zeroRowsTransformed && (y0 > 0 || yEnd < H)) {
        const int32_t z = y0 > 0 ? 0 : yEnd;  // zeroRow()
        if ((st = row(drow(z), drow(z))) != StatusOk) return st;
        // Here the column passes read row z for the others (colRow); elsewhere it is copied to them.
        if constexpr (!kStage)
          for (int32_t y = 0; y < H; ++y)
            if (!inBand(y) && y != z) memcpy(drow(y), drow(z), sizeof(float) * static_cast<size_t>(W));
      }
      if ((st = realColumn(0, false)) != StatusOk) return st;
      if ((st = allPairs(false)) != StatusOk) return st;
      if ((W & 1) == 0 && (st = realColumn(W - 1, false)) != StatusOk) return st;
      if (K == 1 && cols && !storeCols)
        for (int32_t y = r0; y < r1 && y < H; ++y)
          if ((st = fourier::real1D<Dft, false>(drow(y), drow(y), rowR, at(0))) != StatusOk) return st;
      return StatusOk;
    } else {
      if ((st = realColumn(0, true)) != StatusOk) return st;
      if ((st = allPairs(true)) != StatusOk) return st;
      if ((W & 1) == 0 && (st = realColumn(W - 1, true)) != StatusOk) return st;
      for (int32_t y = 0; y < H && y < invRows; ++y)
        if ((st = row(drow(y), drow(y))) != StatusOk) return st;
      return StatusOk;
    }
  }
};

template <class L, bool Fwd, bool Dft = false>
StatusCode transform(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, const ImgFourierSpec* pSpec,
                     Wyq8u* pBuffer, int32_t invRows = 0x7FFFFFFF) {
  const ImgFourierSpec* s = specAt(pSpec);
  if (!s) return ErrNullPointer;
  if (s->tag != (Dft ? TagImgDFT_R : TagImgFFT_R)) return ErrSpecMismatch;
  if (!pSrc || !pDst) return ErrNullPointer;
  if (srcStep < 1 || dstStep < 1) return ErrStep;
  if (!pBuffer && s->bufSize != 0) return ErrNullPointer;
  Driver<L, Fwd, Dft> d{reinterpret_cast<const uint8_t*>(pSrc),
                        srcStep,
                        reinterpret_cast<uint8_t*>(pDst),
                        dstStep,
                        Dft ? s->orderX : 1 << s->orderX,
                        Dft ? s->orderY : 1 << s->orderY,
                   s->rowSpecR,
                   s->colSpecR ? s->colSpecR : s->rowSpecR,
                   s->colSpecC,
                   alignUp64(reinterpret_cast<float*>(pBuffer))};
  d.invRows = invRows;
  return d.run();
}

}  // namespace

StatusCode fftInvRows_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
                              const ImgFourierSpec* pSpec, Wyq8u* pBuffer, int32_t rows) {
  return transform<Layout<1, 1>, false>(pSrc, srcStep, pDst, dstStep, pSpec, pBuffer, rows);
}

namespace {
struct ColumnStage {
  float* cols;
  bool store;
  int32_t r0, r1;
};
StatusCode band_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, const ImgFourierSpec* pSpec,
                        Wyq8u* pBuffer, int32_t y0, int32_t y1, bool zeroRowsTransformed = false,
                        const ColumnStage* stage = nullptr) {
  const ImgFourierSpec* s = specAt(pSpec);
  if (!s || !pBuffer) return ErrNullPointer;
  if (s->tag != TagImgFFT_R) return ErrSpecMismatch;
  if (!pSrc || !pDst) return ErrNullPointer;
  if (srcStep < 1 || dstStep < 1) return ErrStep;
  Driver<Layout<1, 1>, true> d{reinterpret_cast<const uint8_t*>(pSrc),
                               srcStep,
                               reinterpret_cast<uint8_t*>(pDst),
                               dstStep,
                               1 << s->orderX,
                               1 << s->orderY,
                               s->rowSpecR,
                               s->colSpecR ? s->colSpecR : s->rowSpecR,
                               s->colSpecC,
                               alignUp64(reinterpret_cast<float*>(pBuffer))};
  d.y0 = y0 < 0 ? 0 : y0;
  d.y1 = y1;
  d.zeroRowsTransformed = zeroRowsTransformed;
  if (stage) d.cols = stage->cols, d.storeCols = stage->store, d.r0 = stage->r0, d.r1 = stage->r1;
  if (stage && (d.W < 2 || d.H < 2)) return ErrSize;  // the column groups need both sides at least 2
  return d.run();
}
}  // namespace

StatusCode fftFwdBand_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
                              const ImgFourierSpec* pSpec, Wyq8u* pBuffer, int32_t y0, int32_t y1) {
  return band_32f_C1R(pSrc, srcStep, pDst, dstStep, pSpec, pBuffer, y0, y1);
}
StatusCode fftFwdToColumns_32f_C1IR(Wyq32f* pSrcDst, int32_t step, const ImgFourierSpec* pSpec, Wyq8u* pBuffer,
                                   int32_t y0, int32_t y1, Wyq32f* pCols) {
  const ColumnStage stage{pCols, true, 0, 0};
  return band_32f_C1R(pSrcDst, step, pSrcDst, step, pSpec, pBuffer, y0, y1, true, &stage);
}
StatusCode fftConvolveColumns_32f_C1IR(Wyq32f* pSrcDst, int32_t step, const ImgFourierSpec* pSpec, Wyq8u* pBuffer,
                                       int32_t y0, int32_t y1, const Wyq32f* pCols, int32_t r0, int32_t r1) {
  const ColumnStage stage{const_cast<Wyq32f*>(pCols), false, r0 < 0 ? 0 : r0, r1};
  return band_32f_C1R(pSrcDst, step, pSrcDst, step, pSpec, pBuffer, y0, y1, true, &stage);
}
}  // namespace fourier
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::fourier;

#define WYQ_IFFT_R(N, K, T)                                                                                      \
  extern "C" StatusCode WYQ_FN(wyqiFFTFwd_RToPack_32f_##N##R)(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst,  \
                                                              int32_t dstStep, const ImgFourierSpec* pSpec,       \
                                                              Wyq8u* pBuffer) {                                   \
    return transform<Layout<K, T>, true>(pSrc, srcStep, pDst, dstStep, pSpec, pBuffer);                           \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiFFTFwd_RToPack_32f_##N##R);                                                             \
  extern "C" StatusCode WYQ_FN(wyqiFFTInv_PackToR_32f_##N##R)(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst,  \
                                                              int32_t dstStep, const ImgFourierSpec* pSpec,       \
                                                              Wyq8u* pBuffer) {                                   \
    return transform<Layout<K, T>, false>(pSrc, srcStep, pDst, dstStep, pSpec, pBuffer);                          \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiFFTInv_PackToR_32f_##N##R);                                                             \
  extern "C" StatusCode WYQ_FN(wyqiFFTFwd_RToPack_32f_##N##IR)(Wyq32f * pSrcDst, int32_t srcDstStep,              \
                                                               const ImgFourierSpec* pSpec, Wyq8u* pBuffer) {     \
    return transform<Layout<K, T>, true>(pSrcDst, srcDstStep, pSrcDst, srcDstStep, pSpec, pBuffer);               \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiFFTFwd_RToPack_32f_##N##IR);                                                            \
  extern "C" StatusCode WYQ_FN(wyqiFFTInv_PackToR_32f_##N##IR)(Wyq32f * pSrcDst, int32_t srcDstStep,              \
                                                               const ImgFourierSpec* pSpec, Wyq8u* pBuffer) {     \
    return transform<Layout<K, T>, false>(pSrcDst, srcDstStep, pSrcDst, srcDstStep, pSpec, pBuffer);              \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiFFTInv_PackToR_32f_##N##IR);                                                            \
  extern "C" StatusCode WYQ_FN(wyqiDFTFwd_RToPack_32f_##N##R)(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst,  \
                                                              int32_t dstStep, const ImgFourierSpec* pSpec,       \
                                                              Wyq8u* pBuffer) {                                   \
    return transform<Layout<K, T>, true, true>(pSrc, srcStep, pDst, dstStep, pSpec, pBuffer);                     \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiDFTFwd_RToPack_32f_##N##R);                                                             \
  extern "C" StatusCode WYQ_FN(wyqiDFTInv_PackToR_32f_##N##R)(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst,  \
                                                              int32_t dstStep, const ImgFourierSpec* pSpec,       \
                                                              Wyq8u* pBuffer) {                                   \
    return transform<Layout<K, T>, false, true>(pSrc, srcStep, pDst, dstStep, pSpec, pBuffer);                    \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiDFTInv_PackToR_32f_##N##R);                                                             \
  extern "C" StatusCode WYQ_FN(wyqiDFTFwd_RToPack_32f_##N##IR)(Wyq32f * pSrcDst, int32_t srcDstStep,              \
                                                               const ImgFourierSpec* pSpec, Wyq8u* pBuffer) {     \
    return transform<Layout<K, T>, true, true>(pSrcDst, srcDstStep, pSrcDst, srcDstStep, pSpec, pBuffer);         \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiDFTFwd_RToPack_32f_##N##IR);                                                            \
  extern "C" StatusCode WYQ_FN(wyqiDFTInv_PackToR_32f_##N##IR)(Wyq32f * pSrcDst, int32_t srcDstStep,              \
                                                               const ImgFourierSpec* pSpec, Wyq8u* pBuffer) {     \
    return transform<Layout<K, T>, false, true>(pSrcDst, srcDstStep, pSrcDst, srcDstStep, pSpec, pBuffer);        \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiDFTInv_PackToR_32f_##N##IR);

WYQ_IFFT_R(C1, 1, 1)
WYQ_IFFT_R(C3, 3, 3)
WYQ_IFFT_R(C4, 4, 4)
WYQ_IFFT_R(AC4, 4, 3)
