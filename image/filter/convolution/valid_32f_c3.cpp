// Direct valid-shape convolution of three-channel 32f images. A kernel narrower than 8 pixels runs one row
// kernel of its width; a wider one runs a pass over its whole groups of eight kernel columns, then the row
// kernel of the kernelWidth mod 8 remaining columns adding onto it. Every destination value receives
// kernel row kernelHeight - 1 first and kernel row 0 last; within a kernel row the groups in order, then
// the remainder. Each product and each sum is rounded to single precision, no fused multiply-add, in the
// caller's floating-point environment; aligned and unaligned rows give the same bits (one body).
//
// Products of one kernel row and one destination value: p_t = image(x + t) * kernel(w - 1 - t) over the
// call's w columns. The last pixel of a row of odd width sums its products first and adds them as one
// (v + R); every other pixel takes them into v one by one in the order its width fixes.
#include "image/filter/convolution/valid_rows.h"

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace convolution {
namespace valid {
namespace {

struct Rows {
  const Wyq8u* img;
  int32_t imageStep;
  const Wyq8u* ker;
  int32_t kernelStep;
  Wyq8u* dst;
  int32_t dstStep;
  const Wyq32f* image(int32_t y) const { return reinterpret_cast<const Wyq32f*>(img + int64_t{y} * imageStep); }
  const Wyq32f* kernel(int32_t r) const { return reinterpret_cast<const Wyq32f*>(ker + int64_t{r} * kernelStep); }
  Wyq32f* out(int32_t y) const { return reinterpret_cast<Wyq32f*>(dst + int64_t{y} * dstStep); }
};

// Pixels of a destination row that take every kernel row's pass before the next pixels do: the image and
// destination values of a chunk (12 bytes x 128 x (kernel rows + 1), 18 KiB for 11 rows) stay in the
// first-level cache between kernel rows, where a whole 1080p row's would not. A multiple of 8, so that only
// a row's last chunk has a vector tail or an odd last pixel; every value still takes the same operations in
// the same order.
constexpr int32_t kChunk = 128;

// The whole groups for pixels x0 .. x0 + n - 1 of destination row y: image columns from x0, kernel columns
// kw - 1 down to kw - 8G.
void groupRows(const Rows& m, int32_t y, int32_t x0, int32_t n, int32_t kw, int32_t kh) {
  const int32_t G = kw >> 3;
  Wyq32f* const out = m.out(y) + 3 * x0;
  for (int32_t kr = kh - 1; kr >= 0; --kr) {
    const Wyq32f* img = m.image(y + kh - 1 - kr) + 3 * x0;
    const Wyq32f* ker = m.kernel(kr);
    for (int32_t g = 0; g < G; ++g)
      rowC3_32f<true, 8>(img + 24 * g, ker + 3 * (kw - 1 - 8 * g), n, out, kr == kh - 1 && g == 0);
  }
}

// The row kernel of width W over image columns from col0 + x0 and kernel columns 0 .. W - 1, for pixels
// x0 .. x0 + n - 1 of destination row y, one kernel row after the other (its taps in registers).
template <int W>
void kernelRows(const Rows& m, int32_t y, int32_t x0, int32_t n, int32_t kh, int32_t col0, bool firstPass) {
  Wyq32f* const out = m.out(y) + 3 * x0;
  for (int32_t kr = kh - 1; kr >= 0; --kr)
    rowC3_32f<true, W>(m.image(y + kh - 1 - kr) + 3 * (col0 + x0), m.kernel(kr) + 3 * (W - 1), n, out,
                       firstPass && kr == kh - 1);
}

// The first pass over a kernel narrower than 8 columns and at most 8 rows takes all kernel rows of a
// destination row together (RowsC3_32f) when a row kernel's image rows and destination row would not stay
// in a 32 KiB first-level cache between kernel rows; returns whether it ran. On shorter rows the pass per
// kernel row, its taps in registers, is the faster.
template <int W>
bool allRowsPass(const Rows& m, int32_t dw, int32_t dh, int32_t kh) {
  if (kh > rows32f::kMaxRows || int64_t{12} * dw * (kh + 1) <= 32768) return false;
  const Wyq32f* ker[rows32f::kMaxRows];
  for (int32_t kr = 0; kr < kh; ++kr) ker[kr] = m.kernel(kr) + 3 * (W - 1);
  const RowsC3_32f<true, W> rows(ker, kh);
  for (int32_t y = 0; y < dh; ++y) {
    const Wyq32f* img[rows32f::kMaxRows];
    for (int32_t kr = 0; kr < kh; ++kr) img[kr] = m.image(y + kh - 1 - kr);
    rows(img, dw, m.out(y));
  }
  return true;
}

// f(std::integral_constant<int, W>{}) for the row kernel width w, 1 .. 7.
template <class F>
auto byWidth(int32_t w, const F& f) {
  switch (w) {
    case 1: return f(std::integral_constant<int, 1>{});
    case 2: return f(std::integral_constant<int, 2>{});
    case 3: return f(std::integral_constant<int, 3>{});
    case 4: return f(std::integral_constant<int, 4>{});
    case 5: return f(std::integral_constant<int, 5>{});
    case 6: return f(std::integral_constant<int, 6>{});
    default: return f(std::integral_constant<int, 7>{});
  }
}

void kernelRowsOf(const Rows& m, int32_t y, int32_t x0, int32_t n, int32_t kh, int32_t col0, int32_t w,
                  bool firstPass) {
  byWidth(w, [&](auto W) { kernelRows<decltype(W)::value>(m, y, x0, n, kh, col0, firstPass); });
}

// Pixels x0 .. x0 + n - 1 of destination row y (kernels of 8 columns or more), a chunk at a time: the
// groups of every kernel row, then the remainder of every kernel row.
void wideRow(const Rows& m, int32_t y, int32_t x0, int32_t n, int32_t kw, int32_t kh) {
  const int32_t rem = kw & 7;
  for (const int32_t end = x0 + n; x0 < end; x0 += kChunk) {
    const int32_t c = end - x0 < kChunk ? end - x0 : kChunk;
    groupRows(m, y, x0, c, kw, kh);
    if (rem) kernelRowsOf(m, y, x0, c, kh, kw - rem, rem, false);
  }
}

// Pixels x0 .. x0 + n - 1 of destination row y by the passes of one row, any kernel width.
void restOfRow(const Rows& m, int32_t y, int32_t x0, int32_t n, int32_t kw, int32_t kh) {
  if (kw >= 8) return wideRow(m, y, x0, n, kw, kh);
  for (const int32_t end = x0 + n; x0 < end; x0 += kChunk)
    kernelRowsOf(m, y, x0, end - x0 < kChunk ? end - x0 : kChunk, kh, 0, kw, true);
}

#if defined(__x86_64__)
constexpr bool kPairRows = true;
#else
constexpr bool kPairRows = false;
#endif

// Row pairs (rows32f::c3PairBlocks), the vector blocks of both rows at once; the pixels past the last whole
// vector block (the odd row's last pixel among them) and an odd last row as restOfRow gives them. Same
// operations in the same order for every value. ahead: the rows of the next pair are fetched towards the
// second-level cache while this pair is computed (image.h, kFetchAheadRule; a 3 x 3 kernel, time with the
// fetches against without, 32 MB cache: 640 x 480, 7 MB, 0.98-1.07; 1280 x 720, 22 MB, 0.76-0.96; 1080p,
// 50 MB, 0.62-0.75).
template <int Rem, bool Groups>
void pairRows(const Rows& m, int32_t dw, int32_t dh, int32_t kw, int32_t kh, bool ahead) {
  using V = rows32f::VF;
  constexpr int32_t N = simd::Lanes<V>::kN;
  const rows32f::PairTaps<V> taps(m.ker, m.kernelStep, kw, kh);
  const int32_t G = kw >> 3, even = dw - (dw & 1), end = even / N * N;
  int32_t y = 0;
  for (; y + 1 < dh; y += 2) {
    Wyq32f* const out0 = m.out(y);
    Wyq32f* const out1 = m.out(y + 1);
    int32_t x = 0;
    const Wyq8u* const img = reinterpret_cast<const Wyq8u*>(m.image(y));
    // Fetch: with each run of four blocks, their lines of the two image rows the next pair reads first and
    // of its two destination rows (a separate loop, so that the loop without keeps its registers).
    const auto runs = [&](auto fetch) {
      for (; x + 4 * N <= end; x += 4 * N) {
        if constexpr (decltype(fetch)::value) {
          const Wyq8u* const in2 = reinterpret_cast<const Wyq8u*>(m.image(y + kh + 1)) + 12 * x;
          const Wyq8u* const out2 = reinterpret_cast<const Wyq8u*>(m.out(y + 2)) + 12 * x;
          fetchAhead(in2, out2, 12 * 4 * N);
          fetchAhead(in2 + m.imageStep, out2 + m.dstStep, 12 * 4 * N);
        }
        rows32f::c3PairBlocks<Rem, 4, Groups>(img + 12 * x, m.imageStep, taps, G, kh, out0 + 3 * x, out1 + 3 * x);
      }
    };
    if (ahead && y + 3 < dh) runs(std::true_type{});
    else runs(std::false_type{});
    for (; x + 2 * N <= end; x += 2 * N)
      rows32f::c3PairBlocks<Rem, 2, Groups>(img + 12 * x, m.imageStep, taps, G, kh, out0 + 3 * x, out1 + 3 * x);
    for (; x + N <= end; x += N)
      rows32f::c3PairBlocks<Rem, 1, Groups>(img + 12 * x, m.imageStep, taps, G, kh, out0 + 3 * x, out1 + 3 * x);
    // The last pixels before the odd row's last one: a block ending there, over pixels already written
    // (each rewritten with the bits it has), its image reads inside the row.
    if (x < even && even >= N) {
      x = even - N;
      rows32f::c3PairBlocks<Rem, 1, Groups>(img + 12 * x, m.imageStep, taps, G, kh, out0 + 3 * x, out1 + 3 * x);
      x = even;
    }
    if (x < dw) {
      restOfRow(m, y, x, dw - x, kw, kh);
      restOfRow(m, y + 1, x, dw - x, kw, kh);
    }
  }
  if (y < dh) restOfRow(m, y, 0, dw, kw, kh);
}

}  // namespace

StatusCode valid32fC3(const ConvContext& c) {
  const Rows m{static_cast<const Wyq8u*>(c.pImage), c.imageStep, static_cast<const Wyq8u*>(c.pKernel),
               c.kernelStep, static_cast<Wyq8u*>(c.pDst), c.dstStep};
  const int32_t kw = c.kernelWidth, kh = c.kernelHeight, rem = kw & 7, dw = c.dstWidth;
  // The row pairs hold 8 sums and the operands they share in registers: the x86-64 builds' 16 vector
  // registers (the 32-bit builds' 8 would spill them). A one-row kernel shares no image row between the
  // rows of a pair (0.92 of the row passes there), nor does a one-column kernel of two rows gain by it
  // (0.85-0.95).
  if (kPairRows && kh >= 2 && int64_t{kw} * kh > 2 && c.dstHeight >= 2 &&
      int64_t{kw} * kh <= rows32f::PairTaps<rows32f::VF>::kMaxPixels) {
    const bool ahead = streams(Stream::Decide, kFetchAheadRule, uint64_t{24} * uint64_t(dw) * uint64_t(c.dstHeight), 0);
    if (rem == 0) pairRows<0, true>(m, dw, c.dstHeight, kw, kh, ahead);
    else if (kw >= 8)
      byWidth(rem, [&](auto W) { pairRows<decltype(W)::value, true>(m, dw, c.dstHeight, kw, kh, ahead); });
    else
      byWidth(rem, [&](auto W) { pairRows<decltype(W)::value, false>(m, dw, c.dstHeight, kw, kh, ahead); });
    return StatusOk;
  }
  if (kw < 8 && byWidth(kw, [&](auto W) { return allRowsPass<decltype(W)::value>(m, dw, c.dstHeight, kh); }))
    return StatusOk;
  for (int32_t y = 0; y < c.dstHeight; ++y) {
    if (kw < 8) {
      for (int32_t x0 = 0; x0 < dw; x0 += kChunk)
        kernelRowsOf(m, y, x0, dw - x0 < kChunk ? dw - x0 : kChunk, kh, 0, kw, true);
    } else {
      wideRow(m, y, 0, dw, kw, kh);
    }
  }
  return StatusOk;
}

}  // namespace valid
}  // namespace convolution
}  // namespace filter
}  // namespace image
WYQ_NS_END
