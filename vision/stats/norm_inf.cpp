// Masked infinity norms: the largest magnitude (or absolute difference) over the selected pixels, 0 when
// none is selected. 8u and 16u are exact integers (|a - b| is the larger minus the smaller); 32f clears
// the sign of the value or of the single-precision difference a - b. A NaN among the selected 32f
// candidates is the result wherever it lies: the first one in raster order, sign cleared.
#include "vision/stats/masked.h"

WYQ_NS_BEGIN
namespace maskstat {
namespace {

template <class T>
inline T raise(T m, T c) {
  if constexpr (std::is_same_v<T, float>) {
    if (isNan(m)) return m;  // the first NaN stays
    return !(c <= m) ? c : m;
  } else {
    return c > m ? c : m;
  }
}

struct Inf {
  static constexpr bool kRoot = false;
  template <class T, int C, Form F>
  static Sums run(View<T, C> a, View<T, C> b, Mask mk, Size2D roi, int) {
    if constexpr (std::is_same_v<T, float>) {
      float d = 0, r = 0;
      for (int32_t y = 0; y < roi.height; ++y) {
        const float* p = a.row(y);
        const float* q = b.row(y);
        const uint8_t* m = mk.row(y);
        for (int32_t x = 0; x < roi.width; ++x) {
          if (!m[x]) continue;
          const size_t i = static_cast<size_t>(x) * C;
          d = raise(d, F == Form::Plain ? absf(p[i]) : absf(p[i] - q[i]));
          if (F == Form::Rel) r = raise(r, absf(q[i]));
        }
      }
      return Sums{static_cast<double>(d), static_cast<double>(r)};
    } else {
      // An unselected pixel's candidate is cleared to 0, the neutral value of the maxima.
      uint32_t d = 0, r = 0;
      for (int32_t y = 0; y < roi.height; ++y) {
        const T* p = a.row(y);
        const T* q = b.row(y);
        const uint8_t* m = mk.row(y);
        for (int32_t x = 0; x < roi.width; ++x) {
          const size_t i = static_cast<size_t>(x) * C;
          const uint32_t sel = m[x] != 0 ? ~0u : 0u;
          const uint32_t u = p[i], w = q[i];
          const uint32_t c = (F == Form::Plain ? u : (u > w ? u - w : w - u)) & sel;
          d = c > d ? c : d;
          if (F == Form::Rel) r = (w & sel) > r ? (w & sel) : r;
        }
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
