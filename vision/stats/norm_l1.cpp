// Masked L1 norms. 8u and 16u: exact 64-bit integer sums of the values or absolute differences, for every
// width (a row of 8u differences passes 2^31 beyond 8,421,504 pixels), as doubles. 32f: magnitudes and
// sign-cleared single-precision differences in the row partials of norm_rows.h, with each form's blocks:
// the one-channel plain norm in eight partials folded before a last block of four, the three-channel
// plain and relative norms in blocks of four up to the last multiple of eight, the others in blocks of
// four; the pixels after the blocks into partial 0 (the three-channel difference: partial coi - 1).
#include "vision/stats/norm_rows.h"

WYQ_NS_BEGIN
namespace maskstat {
namespace {

struct L1 {
  static constexpr bool kRoot = false;
  template <class T, int C, Form F>
  static Sums run(View<T, C> a, View<T, C> b, Mask mk, Size2D roi, int ch) {
    if constexpr (std::is_same_v<T, float>) {
      Schedule s{Schedule::None, 4, 0};
      if (F == Form::Plain) s = C == 1 ? Schedule{Schedule::FoldBefore4, 4, 0} : Schedule{Schedule::None, 8, 0};
      else if (F == Form::Diff) s = Schedule{Schedule::None, 4, C == 3 ? ch : 0};
      else s = Schedule{Schedule::None, C == 3 ? 8 : 4, 0};
      RowTotals d, r;
      for (int32_t y = 0; y < roi.height; ++y) {
        const float* p = a.row(y);
        const float* q = b.row(y);
        const uint8_t* m = mk.row(y);
        auto sel = [m](int32_t x) { return m[x] != 0; };
        float part[4];
        if (F == Form::Plain)
          rowPartials(roi.width, s, [p](int32_t x) { return absf(p[static_cast<size_t>(x) * C]); }, sel, part);
        else
          rowPartials(roi.width, s, [p, q](int32_t x) {
            const size_t i = static_cast<size_t>(x) * C;
            return absf(p[i] - q[i]);
          }, sel, part);
        d.add(part);
        if (F == Form::Rel) {
          rowPartials(roi.width, s, [q](int32_t x) { return absf(q[static_cast<size_t>(x) * C]); }, sel, part);
          r.add(part);
        }
      }
      return Sums{d.total(), r.total()};
    } else {
      uint64_t d = 0, r = 0;
      for (int32_t y = 0; y < roi.height; ++y) {
        const T* p = a.row(y);
        const T* q = b.row(y);
        const uint8_t* m = mk.row(y);
        // 32-bit sums over pieces of 32768 pixels (below 2^32 for 8u squares and 16u values).
        for (int32_t x0 = 0; x0 < roi.width; x0 += 32768) {
          const int32_t x1 = roi.width - x0 < 32768 ? roi.width : x0 + 32768;
          uint32_t rd = 0, rr = 0;
          for (int32_t x = x0; x < x1; ++x) {
            const size_t i = static_cast<size_t>(x) * C;
            const uint32_t sel = m[x] != 0 ? ~0u : 0u;
            const uint32_t u = p[i], w = q[i];
            rd += (F == Form::Plain ? u : (u > w ? u - w : w - u)) & sel;
            if (F == Form::Rel) rr += w & sel;
          }
          d += rd;
          r += rr;
        }
      }
      return Sums{toDouble(d), toDouble(r)};
    }
  }
};

}  // namespace
}  // namespace maskstat
WYQ_NS_END

using namespace wyq::WYQ_CODE::maskstat;

WYQ_NORM_KIND(L1, L1)
