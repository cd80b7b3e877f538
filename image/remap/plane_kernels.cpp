// Separable resize passes (linear, cubic, super-sampling, Lanczos-3): one template per pass, by element type and form (values
// per pixel carried, elements per source or destination pixel).
#include "image/remap/plane_kernels.h"

#include <stddef.h>

#include <type_traits>

// Resamples images in two passes: a row kernel filters a source row horizontally into a work row,
// and a column kernel blends several work rows into one destination row. The exported functions
// only pick the element types, the values carried per pixel (V) and the elements per pixel (E) for
// the shared templates. The kernels keep no state: offsets, weights, fractions and work rows come
// from the caller, and offsets are used without bounds checks. Rows must run before the column
// that reads them, and both must belong to the same method, because 8-bit linear work rows are
// scaled by 64. Super-sampling rows stop at raw sums, with no division.
WYQ_NS_BEGIN
namespace image {
namespace remap {
namespace {

// Linear row: V values per pixel, the second tap E elements after the first.
template <class S, class W, class Work>
void linearRow(const S* src, int32_t count, int V, int E, const int32_t* index, const W* weights, Work* work) {
  // A count of zero or less writes nothing.
  for (int32_t i = 0; i < count; ++i) {
    // Both taps are read even when the second weight is 0, so the pixel E elements further on must
    // be readable for the last destination pixel too.
    const S* p = src + index[i];
    // Widening to 32 bits lets the signed and unsigned 16-bit weight tables share one code path.
    const int32_t w0 = weights[2 * i], w1 = weights[2 * i + 1];
    for (int c = 0; c < V; ++c) {
      Work v;
      if constexpr (sizeof(S) == 1) {
        // Dropping 8 of the 14 weight bits leaves 6 fraction bits for the column pass. Samples 100
        // and 200 with weights 12288 and 4096 give 2048000, plus 128, shifted to 8000, which is
        // 125 · 64.
        int32_t s = (int32_t(p[c]) * w0 + int32_t(p[E + c]) * w1 + 128) >> 8;
        // Weights that sum to 16384 with neither negative peak at 255 · 64 = 16320, so the clamp
        // acts only on weight pairs outside that range.
        v = static_cast<Work>(s < -32768 ? -32768 : s > 32767 ? 32767 : s);
      } else if constexpr (std::is_signed<S>::value) {
        // The shift is arithmetic, so halves round towards positive infinity: -2.5 becomes -2 and
        // 2.5 becomes 3. There is no clamp; non-negative weights summing to 16384 keep the result
        // between the two samples.
        v = static_cast<Work>((int32_t(p[c]) * w0 + int32_t(p[E + c]) * w1 + 8192) >> 14);
      } else {
        // The products are formed unsigned because large samples with weights above 16384 could
        // pass the int32 range, where signed overflow is undefined; unsigned arithmetic wraps
        // instead.
        v = static_cast<Work>((uint32_t(p[c]) * uint32_t(w0) + uint32_t(p[E + c]) * uint32_t(w1) + 8192u) >> 14);
      }
      // Work rows are packed at V values per pixel whatever E is, so a fourth source element that
      // is not carried leaves no gap.
      work[size_t(i) * V + c] = v;
    }
  }
}

// Linear column over n work values; V values per destination pixel of E elements (V = E for planes).
template <class D, class Work>
void linearCol(D* dst, int32_t n, int V, int E, uint32_t w, const Work* r1, const Work* r2) {
  // w is the share of r2 and must lie in 0 … 16384; at 0 the result is r1 alone, at 16384 r2
  // alone.
  const int32_t a = int32_t(16384 - w), b = int32_t(w);
  for (int32_t k = 0; k < n; ++k) {
    // k / V is the pixel and k % V the channel. With V = 3 and E = 4, value 5 is channel 2 of
    // pixel 1 and lands in element 6; element 3 is skipped and keeps its old content.
    D* out = dst + size_t(k / V) * E + k % V;
    if constexpr (sizeof(D) == 1) {
      // The shift of 20 removes the 14 weight bits and the 6 fraction bits left by the 8-bit rows.
      // With r1 = 8000 (125), r2 = 6400 (100) and w = 8192, the blend is 112.5 and the result 113.
      const int32_t v = (int32_t(r1[k]) * a + int32_t(r2[k]) * b + 524288) >> 20;
      *out = static_cast<D>(v < 0 ? 0 : v > 255 ? 255 : v);
    } else if constexpr (std::is_signed<D>::value) {
      *out = static_cast<D>((int32_t(r1[k]) * a + int32_t(r2[k]) * b + 8192) >> 14);
    } else {
      *out = static_cast<D>((uint32_t(r1[k]) * uint32_t(a) + uint32_t(r2[k]) * uint32_t(b) + 8192u) >> 14);
    }
  }
}

// The Newton form through P−1, P0, P1, P2 at t; the rows and the columns form the third difference in
// their own orders.
inline float newtonRow(float pm, float p0, float p1, float p2, float t) {
  // d1, d2 and d3 are the first, second and third differences; d3 equals p2 - 3·p1 + 3·p0 - pm.
  // The grouping fixes the rounding of each float step, so rewriting it can change the low bits of
  // results.
  const float d1 = p0 - pm, d2 = (p1 - p0) - d1, d3 = ((p2 - p1) - p1) + (p0 - d2);
  // At t = 0 the curve passes through p0, at t = 1 through p1. Taps 0, 10, 20, 60 at t = 0.5 give
  // differences 10, 0, 30 and factors 1.5, 0.375, -0.0625, so 15 - 1.875 = 13.125.
  const float a = t + 1.0f, b = (t * 0.5f) * (t + 1.0f), c = ((t - 1.0f) * 0.3333333134651184f) * b;
  return (pm + a * d1) + (b * d2 + c * d3);
}
inline float newtonCol(float pm, float p0, float p1, float p2, float t) {
  // This is the same third difference as in newtonRow, summed in another order. Sharing one
  // function would be equal algebraically but not bit for bit.
  const float d1 = p0 - pm, d2 = (p1 - p0) - d1, d3 = (p2 - d2) + ((p0 - p1) - p1);
  const float a = t + 1.0f, b = (t * 0.5f) * (t + 1.0f), c = ((t - 1.0f) * 0.3333333134651184f) * b;
  return (pm + a * d1) + (b * d2 + c * d3);
}

// Pixels written by a grouped kernel: ⌈count / 4⌉·4, at least four.
inline int32_t groupsOf4(int32_t count) { return count < 1 ? 4 : (count + 3) & ~3; }

// index[i] addresses the tap at 0, and the taps reach one pixel before it and two after it. Near
// the borders the caller must supply offsets or padding that keep all four readable. Results stay
// unrounded and unclamped, so overshoot survives into the column pass.
template <class S>
void cubicRow(const S* src, int32_t count, int V, int E, const int32_t* index, const float* t, float* work) {
  for (int32_t i = 0; i < count; ++i) {
    const S* p = src + index[i];
    for (int c = 0; c < V; ++c)
      work[size_t(i) * V + c] = newtonRow(float(p[c - E]), float(p[c]), float(p[E + c]), float(p[2 * E + c]), t[i]);
  }
}

// n counts values, not pixels, and each of the four work rows must hold at least n floats.
template <class D>
void cubicCol(D* dst, int32_t n, int V, int E, float t, const float* r1, const float* r2, const float* r3,
              const float* r4) {
  // This covers unsigned 8-bit and 16-bit destinations, the types the cubic columns below use.
  constexpr float hi = sizeof(D) == 1 ? 255.0f : 65535.0f;
  for (int32_t k = 0; k < n; ++k) {
    // The bias is a little over one half, so 2.5 becomes 3 and even 0.4999999 becomes 1.
    float v = newtonCol(r1[k], r2[k], r3[k], r4[k], t) + 0.5000001192092896f;
    // floor, then saturate; the clamp first keeps the conversion defined (NaN gives 0)
    v = v < 0.0f ? 0.0f : v;
    // The cubic can overshoot its taps: 0, 255, 255, 0 at t = 0.5 gives 286.875, which must be cut
    // to 255 before narrowing or it would wrap.
    v = v > hi ? hi : v;
    // NaN fails both clamp comparisons and arrives here unchanged; v == v is false for it. Build
    // options that assume no NaN would let the compiler drop this test. For other values v is at
    // least 0 here, so truncation equals floor.
    const int32_t i = v == v ? static_cast<int32_t>(v) : 0;
    dst[size_t(k / V) * E + k % V] = static_cast<D>(i);
  }
}

// Any value other than 4 means three elements. The Lanczos rows default the other way, so the two
// tests agree only for 3 and 4 and are not interchangeable.
inline int pixelElems(int32_t channels) { return channels == 4 ? 4 : 3; }

// Super-sampling: V sums per pixel of E source elements, stored A slots apart.
template <class S, class Acc>
void superRow(const S* src, int32_t step, int32_t count, int32_t rows, int V, int E, int A, Acc* acc) {
  // The first row is loaded before the row loop, so a rows value below 1 still gives the sum of
  // one row.
  for (int32_t i = 0; i < count; ++i)
    for (int c = 0; c < V; ++c) {
      // Rows are `step` bytes apart, at any byte: elements are copied out.
      const uint8_t* p = reinterpret_cast<const uint8_t*>(src + size_t(i) * E + c);
      S e;
      __builtin_memcpy(&e, p, sizeof e);
      Acc sum = static_cast<Acc>(e);
      for (int32_t r = 1; r < rows; ++r) {
        // step is widened before the multiplication so that tall bands do not overflow 32 bits; a
        // negative step walks upwards through memory.
        __builtin_memcpy(&e, p + intptr_t(r) * step, sizeof e);
        // An int32 sum has no overflow guard: for 16-bit unsigned samples of 65535 it holds up to
        // 32768 rows. Float sums add rows strictly from first to last, which fixes their rounding.
        sum = sum + static_cast<Acc>(e);
      }
      // Sums remain one per source element; nothing is combined across the row here.
      acc[size_t(i) * A + c] = sum;
    }
}

// index[i] addresses the tap at 0, and reads run from two pixels before it to three after it, so
// all six must be readable even where a weight is 0.
template <class S>
void lanczosRow(const S* src, int V, int E, const int32_t* index, const float* weights, float* work, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    const S* p = src + index[i];
    // Each destination pixel owns six consecutive weights, shared by all its channels. The sum is
    // not normalised, so the weights must already add up to the wanted gain.
    const float* w = weights + size_t(i) * 6;
    for (int c = 0; c < V; ++c) {
      float v = float(p[-2 * E + c]) * w[0];
      // k + 2 maps taps -1 … 3 to weights 1 … 5; tap -2 started the sum with weight 0.
      for (int k = -1; k <= 3; ++k) v = v + float(p[k * E + c]) * w[k + 2];
      work[size_t(i) * V + c] = v;
    }
  }
}

// c holds six weights for the whole row, matched in order to r1 … r6.
template <class D>
void lanczosCol(D* dst, int32_t n, int V, int E, const float* c, const float* r1, const float* r2, const float* r3,
                const float* r4, const float* r5, const float* r6) {
  for (int32_t k = 0; k < n; ++k) {
    float v = ((((r1[k] * c[0] + r2[k] * c[1]) + r3[k] * c[2]) + r4[k] * c[3]) + r5[k] * c[4]) + r6[k] * c[5];
    D out;
    // Float destinations take the sum as it is, with no rounding or clamping, so overshoot and NaN
    // pass through.
    if constexpr (std::is_floating_point<D>::value) {
      out = v;
    } else {
      constexpr float lo = std::is_signed<D>::value ? -32768.0f : 0.0f;
      constexpr float hi = std::is_signed<D>::value ? 32767.0f : sizeof(D) == 1 ? 255.0f : 65535.0f;
      v = v + 0.5000001192092896f;
      v = v < lo ? lo : v;  // saturating first keeps the conversion defined; floor is monotone
      v = v > hi ? hi : v;
      // NaN becomes 0 here, and the comparison on the next step is false for NaN, so it stays 0.
      int32_t i = v == v ? static_cast<int32_t>(v) : 0;
      // The cast truncates towards zero, which is one too high for negative fractions. A sum of
      // -2.3 becomes about -1.8 after the bias, casts to -1 and is lowered to -2.
      if (static_cast<float>(i) > v) --i;
      out = static_cast<D>(i);
    }
    dst[size_t(k / V) * E + k % V] = out;
  }
}

}  // namespace

void ownpi_CoefLinear8pl(const uint8_t* src, int32_t count, const int32_t* index, const int16_t* weights, int16_t* work) {
  linearRow(src, count, 1, 1, index, weights, work);
}
// Forwards to the Coef function of the same form, so both names give identical results.
void ownpi_RowLinear8pl(const uint8_t* src, int32_t count, const int32_t* index, const int16_t* weights, int16_t* work) {
  ownpi_CoefLinear8pl(src, count, index, weights, work);
}
// channels only selects the distance between source pixels; three values per pixel are written
// either way, so work needs 3 · count entries.
void ownpi_CoefLinear8px(const uint8_t* src, int32_t count, int32_t channels, const int32_t* index,
                         const int16_t* weights, int16_t* work) {
  linearRow(src, count, 3, pixelElems(channels), index, weights, work);
}
void ownpi_RowLinear8px(const uint8_t* src, int32_t count, int32_t channels, const int32_t* index,
                        const int16_t* weights, int16_t* work) {
  ownpi_CoefLinear8px(src, count, channels, index, weights, work);
}
void ownpi_CoefLinear8px4(const uint8_t* src, int32_t count, const int32_t* index, const int16_t* weights, int16_t* work) {
  linearRow(src, count, 4, 4, index, weights, work);
}
void ownpi_RowLinear8px4(const uint8_t* src, int32_t count, const int32_t* index, const int16_t* weights, int16_t* work) {
  ownpi_CoefLinear8px4(src, count, index, weights, work);
}
// Weights are unsigned here, unlike the 8-bit and signed 16-bit rows; the work row keeps the
// source scale, without the extra factor of 64.
void ownpi_CoefLinear16pl(const uint16_t* src, int32_t count, const int32_t* index, const uint16_t* weights,
                          uint16_t* work) {
  linearRow(src, count, 1, 1, index, weights, work);
}
void ownpi_CoefLinear16px4(const uint16_t* src, int32_t count, const int32_t* index, const uint16_t* weights,
                           uint16_t* work) {
  linearRow(src, count, 4, 4, index, weights, work);
}
void ownpi_CoefLinear16Spl(const int16_t* src, int32_t count, const int32_t* index, const int16_t* weights,
                           int16_t* work) {
  linearRow(src, count, 1, 1, index, weights, work);
}
void ownpi_CoefLinear16Spx(const int16_t* src, int32_t count, int32_t channels, const int32_t* index,
                           const int16_t* weights, int16_t* work) {
  linearRow(src, count, 3, pixelElems(channels), index, weights, work);
}
void ownpi_CoefLinear16Spx4(const int16_t* src, int32_t count, const int32_t* index, const int16_t* weights,
                            int16_t* work) {
  linearRow(src, count, 4, 4, index, weights, work);
}

// count is a number of values. As source and destination are contiguous, packed rows with several
// channels also fit if count is pixels times channels.
void ownpi_SummLinear8pl(uint8_t* dst, int32_t count, uint32_t w, const int16_t* r1, const int16_t* r2) {
  linearCol(dst, count, 1, 1, w, r1, r2);
}
void ownpi_ColLinear8pl(uint8_t* dst, int32_t count, uint32_t w, const int16_t* r1, const int16_t* r2) {
  ownpi_SummLinear8pl(dst, count, w, r1, r2);
}
// count is in pixels, and the destination stride is fixed at four elements. The work rows hold 3 ·
// count packed values.
void ownpi_SummLinear8px(uint8_t* dst, int32_t count, uint32_t w, const int16_t* r1, const int16_t* r2) {
  linearCol(dst, count * 3, 3, 4, w, r1, r2);
}
void ownpi_ColLinear8px(uint8_t* dst, int32_t count, uint32_t w, const int16_t* r1, const int16_t* r2) {
  ownpi_SummLinear8px(dst, count, w, r1, r2);
}
void ownpi_SummLinear16pl(uint16_t* dst, int32_t count, uint32_t w, const uint16_t* r1, const uint16_t* r2) {
  linearCol(dst, count, 1, 1, w, r1, r2);
}
void ownpi_SummLinear16px(uint16_t* dst, int32_t count, uint32_t w, const uint16_t* r1, const uint16_t* r2) {
  linearCol(dst, count * 3, 3, 4, w, r1, r2);
}
void ownpi_SummLinear16Spl(int16_t* dst, int32_t count, uint32_t w, const int16_t* r1, const int16_t* r2) {
  linearCol(dst, count, 1, 1, w, r1, r2);
}
void ownpi_SummLinear16Spx(int16_t* dst, int32_t count, uint32_t w, const int16_t* r1, const int16_t* r2) {
  linearCol(dst, count * 3, 3, 4, w, r1, r2);
}

// Rounding up means index, t and work must have entries for the whole last group: a count of 5
// processes 8 pixels, and a count of 0 still processes 4. The padded offsets must point at
// readable taps as well.
void ownpi_CoefCubic8pl_opt(const uint8_t* src, int32_t count, const int32_t* index, const float* t, float* work) {
  cubicRow(src, groupsOf4(count), 1, 1, index, t, work);
}
// Pixel forms process exactly count pixels, without the rounding to groups used by the plane form.
void ownpi_CoefCubic8px(const uint8_t* src, int32_t count, int32_t channels, const int32_t* index, const float* t,
                        float* work) {
  cubicRow(src, count, 3, pixelElems(channels), index, t, work);
}
void ownpi_CoefCubic8px4(const uint8_t* src, int32_t count, const int32_t* index, const float* t, float* work) {
  cubicRow(src, count, 4, 4, index, t, work);
}
void ownpi_CoefCubic16pl_opt(const uint16_t* src, int32_t count, const int32_t* index, const float* t, float* work) {
  cubicRow(src, groupsOf4(count), 1, 1, index, t, work);
}
void ownpi_CoefCubic16px(const uint16_t* src, int32_t count, int32_t channels, const int32_t* index, const float* t,
                         float* work) {
  cubicRow(src, count, 3, pixelElems(channels), index, t, work);
}
void ownpi_CoefCubic16px4(const uint16_t* src, int32_t count, const int32_t* index, const float* t, float* work) {
  cubicRow(src, count, 4, 4, index, t, work);
}
void ownpi_CoefCubic32px(const float* src, int32_t count, int32_t channels, const int32_t* index, const float* t,
                         float* work) {
  cubicRow(src, count, 3, pixelElems(channels), index, t, work);
}
void ownpi_CoefCubic32px4(const float* src, int32_t count, const int32_t* index, const float* t, float* work) {
  cubicRow(src, count, 4, 4, index, t, work);
}

// The destination needs room for the rounded count; a count of 0 still writes four bytes.
void ownpi_SummCubic8pl_opt(uint8_t* dst, int32_t count, float t, const float* r1, const float* r2, const float* r3,
                            const float* r4) {
  cubicCol(dst, groupsOf4(count), 1, 1, t, r1, r2, r3, r4);
}
// count is in values here, unlike the linear and Lanczos pixel columns, which take pixels. A count
// of 6, two pixels, rounds to 8 and also writes elements 8 and 9, the first two channels of a
// third pixel.
void ownpi_SummCubic8px_opt(uint8_t* dst, int32_t count, float t, const float* r1, const float* r2, const float* r3,
                            const float* r4) {
  cubicCol(dst, groupsOf4(count), 3, 4, t, r1, r2, r3, r4);
}
void ownpi_SummCubic16pl_opt(uint16_t* dst, int32_t count, float t, const float* r1, const float* r2,
                             const float* r3, const float* r4) {
  cubicCol(dst, groupsOf4(count), 1, 1, t, r1, r2, r3, r4);
}
void ownpi_SummCubic16px_opt(uint16_t* dst, int32_t count, float t, const float* r1, const float* r2,
                             const float* r3, const float* r4) {
  cubicCol(dst, groupsOf4(count), 3, 4, t, r1, r2, r3, r4);
}

void ownpi_RowSuper8pl(const uint8_t* src, int32_t step, int32_t count, int32_t rows, int32_t* acc) {
  superRow(src, step, count, rows, 1, 1, 1, acc);
}
void ownpi_RowSuper16pl(const uint16_t* src, int32_t step, int32_t count, int32_t rows, int32_t* acc) {
  superRow(src, step, count, rows, 1, 1, 1, acc);
}
void ownpi_RowSuper16Spl(const int16_t* src, int32_t step, int32_t count, int32_t rows, int32_t* acc) {
  superRow(src, step, count, rows, 1, 1, 1, acc);
}
void ownpi_RowSuper32pl(const float* src, int32_t step, int32_t count, int32_t rows, float* acc) {
  superRow(src, step, count, rows, 1, 1, 1, acc);
}
// The sums use the same stride as the source, so acc needs channels · count slots for 3 or 4
// channels, not the packed layout of the other row kernels.
void ownpi_RowSuper8px(const uint8_t* src, int32_t step, int32_t count, int32_t rows, int32_t* acc, int32_t channels) {
  superRow(src, step, count, rows, 3, pixelElems(channels), pixelElems(channels), acc);
}
void ownpi_RowSuper16px(const uint16_t* src, int32_t step, int32_t count, int32_t rows, int32_t* acc, int32_t channels) {
  superRow(src, step, count, rows, 3, pixelElems(channels), pixelElems(channels), acc);
}
void ownpi_RowSuper16Spx(const int16_t* src, int32_t step, int32_t count, int32_t rows, int32_t* acc, int32_t channels) {
  superRow(src, step, count, rows, 3, pixelElems(channels), pixelElems(channels), acc);
}
void ownpi_RowSuper32px(const float* src, int32_t step, int32_t count, int32_t rows, float* acc, int32_t channels) {
  superRow(src, step, count, rows, 3, pixelElems(channels), pixelElems(channels), acc);
}
// All four elements are summed, the fourth like the others.
void ownpi_RowSuper8px4(const uint8_t* src, int32_t step, int32_t count, int32_t rows, int32_t* acc) {
  superRow(src, step, count, rows, 4, 4, 4, acc);
}
void ownpi_RowSuper16px4(const uint16_t* src, int32_t step, int32_t count, int32_t rows, int32_t* acc) {
  superRow(src, step, count, rows, 4, 4, 4, acc);
}
void ownpi_RowSuper16Spx4(const int16_t* src, int32_t step, int32_t count, int32_t rows, int32_t* acc) {
  superRow(src, step, count, rows, 4, 4, 4, acc);
}
void ownpi_RowSuper32px4(const float* src, int32_t step, int32_t count, int32_t rows, float* acc) {
  superRow(src, step, count, rows, 4, 4, 4, acc);
}

// The Lanczos pixel rows read pixels of 3 elements for channels 3 and of 4 for any other value.
void ownpi_RowLanczosSP8pl(const uint8_t* src, const int32_t* index, const float* weights, float* work, int32_t count) {
  lanczosRow(src, 1, 1, index, weights, work, count);
}
void ownpi_RowLanczosSP16pl(const uint16_t* src, const int32_t* index, const float* weights, float* work, int32_t count) {
  lanczosRow(src, 1, 1, index, weights, work, count);
}
void ownpi_RowLanczosSP16Spl(const int16_t* src, const int32_t* index, const float* weights, float* work, int32_t count) {
  lanczosRow(src, 1, 1, index, weights, work, count);
}
void ownpi_RowLanczosSP32pl(const float* src, const int32_t* index, const float* weights, float* work, int32_t count) {
  lanczosRow(src, 1, 1, index, weights, work, count);
}
// The source stride depends on channels, but the work row is packed at three values per pixel, as
// the pixel columns expect.
void ownpi_RowLanczosSP8px(const uint8_t* src, int32_t channels, const int32_t* index, const float* weights, float* work,
                           int32_t count) {
  lanczosRow(src, 3, channels == 3 ? 3 : 4, index, weights, work, count);
}
void ownpi_RowLanczosSP16px(const uint16_t* src, int32_t channels, const int32_t* index, const float* weights,
                            float* work, int32_t count) {
  lanczosRow(src, 3, channels == 3 ? 3 : 4, index, weights, work, count);
}
void ownpi_RowLanczosSP16Spx(const int16_t* src, int32_t channels, const int32_t* index, const float* weights,
                             float* work, int32_t count) {
  lanczosRow(src, 3, channels == 3 ? 3 : 4, index, weights, work, count);
}
void ownpi_RowLanczosSP32px(const float* src, int32_t channels, const int32_t* index, const float* weights, float* work,
                            int32_t count) {
  lanczosRow(src, 3, channels == 3 ? 3 : 4, index, weights, work, count);
}
void ownpi_RowLanczosSP8px4(const uint8_t* src, const int32_t* index, const float* weights, float* work, int32_t count) {
  lanczosRow(src, 4, 4, index, weights, work, count);
}
void ownpi_RowLanczosSP16px4(const uint16_t* src, const int32_t* index, const float* weights, float* work,
                             int32_t count) {
  lanczosRow(src, 4, 4, index, weights, work, count);
}
void ownpi_RowLanczosSP16Spx4(const int16_t* src, const int32_t* index, const float* weights, float* work,
                              int32_t count) {
  lanczosRow(src, 4, 4, index, weights, work, count);
}
void ownpi_RowLanczosSP32px4(const float* src, const int32_t* index, const float* weights, float* work, int32_t count) {
  lanczosRow(src, 4, 4, index, weights, work, count);
}

// count is in pixels and is multiplied by V to give the number of values, so count · V must fit in
// int32. D also selects the rounding and saturation range inside lanczosCol.
#define WYQ_COL_LANCZOS(name, D, V, E)                                                                       \
  void name(D* dst, int32_t count, const float* c, const float* r1, const float* r2, const float* r3,       \
            const float* r4, const float* r5, const float* r6) {                                            \
    lanczosCol(dst, count * V, V, E, c, r1, r2, r3, r4, r5, r6);                                            \
  }
// Plane forms use V = E = 1, so count is simply a number of values; pixel forms read packed
// triples and write them into four-element pixels, leaving the fourth element unchanged.
WYQ_COL_LANCZOS(ownpi_ColLanczos8pl, uint8_t, 1, 1)
WYQ_COL_LANCZOS(ownpi_ColLanczos16pl, uint16_t, 1, 1)
WYQ_COL_LANCZOS(ownpi_ColLanczos16Spl, int16_t, 1, 1)
WYQ_COL_LANCZOS(ownpi_ColLanczos32pl, float, 1, 1)
WYQ_COL_LANCZOS(ownpi_ColLanczos8px, uint8_t, 3, 4)
WYQ_COL_LANCZOS(ownpi_ColLanczos16px, uint16_t, 3, 4)
WYQ_COL_LANCZOS(ownpi_ColLanczos16Spx, int16_t, 3, 4)
WYQ_COL_LANCZOS(ownpi_ColLanczos32px, float, 3, 4)
#undef WYQ_COL_LANCZOS

}  // namespace remap
}  // namespace image
WYQ_NS_END
