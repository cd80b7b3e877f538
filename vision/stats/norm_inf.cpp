// Masked infinity norms: the largest magnitude (or absolute difference) over the selected pixels, 0 when
// none is selected. 8u and 16u are exact integers (|a - b| is the larger minus the smaller); 32f clears
// the sign of the value or of the single-precision difference a - b. A NaN among the selected 32f
// candidates is the result wherever it lies: the first one in raster order, sign cleared.
#include "vision/stats/masked.h"

WYQ_NS_BEGIN
namespace maskstat {
namespace {

inline float raise(float m, float c) {
  if (isNan(m)) return m;  // the first NaN stays
  return !(c <= m) ? c : m;
}

inline uint32_t magnitudeBits(float x) { return __builtin_bit_cast(uint32_t, x) & 0x7FFFFFFFu; }
// Sign-cleared single-precision bits above these are NaNs; below and at it, their order as integers is
// the order of the magnitudes (+0 lowest).
constexpr uint32_t kInfBits = 0x7F800000u;

// The largest candidate of row p (and of reference row q for Rel) over the selected pixels, as unsigned
// integers: an unselected pixel's candidate is cleared to 0, the neutral value of the maxima. 32f
// candidates are sign-cleared bits, so a row with a NaN candidate has a maximum above kInfBits (not
// necessarily the first NaN's bits).
template <class T, int C, Form F>
inline void rowMaxima(const T* __restrict p, const T* __restrict q, const uint8_t* __restrict m, int32_t w,
                      uint32_t& d, uint32_t& r) {
  uint32_t dm = 0, rm = 0;
  for (int32_t x = 0; x < w; ++x) {
    const size_t i = static_cast<size_t>(x) * C;
    const uint32_t sel = m[x] != 0 ? ~0u : 0u;
    uint32_t c, ref = 0;
    if constexpr (std::is_same_v<T, float>) {
      c = magnitudeBits(F == Form::Plain ? p[i] : p[i] - q[i]);
      if (F == Form::Rel) ref = magnitudeBits(q[i]);
    } else {
      const uint32_t u = p[i], v = q[i];
      c = F == Form::Plain ? u : (u > v ? u - v : v - u);
      ref = v;
    }
    c &= sel;
    dm = c > dm ? c : dm;
    if (F == Form::Rel) rm = (ref & sel) > rm ? (ref & sel) : rm;
  }
  d = dm, r = rm;
}

struct Inf {
  static constexpr bool kRoot = false;
  template <class T, int C, Form F>
  static Sums run(View<T, C> a, View<T, C> b, Mask mk, Size2D roi, int) {
    if constexpr (std::is_same_v<T, float>) {
      // Row maxima in integer lanes; the maxima of non-NaN magnitudes join in any order. A row whose
      // maxima show a NaN goes again pixel by pixel from the rows before it, in raster order, so the
      // first NaN (of each quantity) is the one kept.
      float d = 0, r = 0;
      for (int32_t y = 0; y < roi.height; ++y) {
        const float* p = a.row(y);
        const float* q = b.row(y);
        const uint8_t* m = mk.row(y);
        uint32_t rd, rr;
        rowMaxima<T, C, F>(p, q, m, roi.width, rd, rr);
        if (rd <= kInfBits && rr <= kInfBits) {
          d = raise(d, __builtin_bit_cast(float, rd));
          if (F == Form::Rel) r = raise(r, __builtin_bit_cast(float, rr));
          continue;
        }
        for (int32_t x = 0; x < roi.width; ++x) {
          if (!m[x]) continue;
          const size_t i = static_cast<size_t>(x) * C;
          d = raise(d, absf(F == Form::Plain ? p[i] : p[i] - q[i]));
          if (F == Form::Rel) r = raise(r, absf(q[i]));
        }
      }
      return Sums{static_cast<double>(d), static_cast<double>(r)};
    } else {
      uint32_t d = 0, r = 0;
      for (int32_t y = 0; y < roi.height; ++y) {
        uint32_t rd, rr;
        rowMaxima<T, C, F>(a.row(y), b.row(y), mk.row(y), roi.width, rd, rr);
        d = rd > d ? rd : d;
        r = rr > r ? rr : r;
      }
      return Sums{static_cast<double>(d), static_cast<double>(r)};
    }
  }
};

}  // namespace
}  // namespace maskstat
WYQ_NS_END

using namespace wyq::WYQ_CODE::maskstat;

WYQ_NORM_KIND(Inf, Inf)
