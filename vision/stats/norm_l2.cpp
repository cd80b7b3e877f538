// Masked L2 norms: the square root (wyqsSqrtOne) of a sum of squares; relative norms take one root of the
// quotient of the two sums.
//
// 8u: exact 64-bit integer sums of squares. 32f: single-precision squares of the values or of the
// single-precision differences in the row partials of norm_rows.h (the one-channel plain norm in eight
// partials folded at the row's end, the one-channel difference and relative norms in blocks of four, the
// three-channel norms in blocks of four up to the last multiple of eight; what follows into partial 0).
// 16u: each square is the value (or the exact difference) as a float squared in single precision, so it
// is rounded to 24 bits (65535^2 gives 4294836224); the blocks of each form add them in single precision
// in four lanes in a fixed order, and the lanes reach double sums once per block:
//
//   form            blocks               one lane of a block (q at the lane's offsets 0, 4, 8, ...)
//   plain C1        32, then one each    32: ((q0+q8)+(q4+q12)) + ((q16+q24)+(q20+q28)); 16: (q0+q8)+(q4+q12);
//                   of 16, 8, 4          8: q0+q4; 4: q0. Lane j into D[j]; what follows into D2
//   difference C1   16, then one 8, 4    16: ((q0+q4)+q8)+q12; 8: q0+q4; 4: q0. Lane j into D[j]; rest into D0
//   relative C1     16, then fours       16: (q0+q4)+(q8+q12); 4: q0. Lanes 0+2 into D0, 1+3 into D1
//   plain C3        8                    lane i: q(k)+q(k+4), k = (coi-1-i) mod 4, into D[i]; rest into D0
//   difference C3   8                    the same lanes, 0+2 into D0 and 1+3 into D1; rest squared in double
//   relative C3     8                    as difference C3, for both sums
//
// Four double sums end as (D0 + D2) + (D1 + D3), two as D0 + D1. One-channel lanes are the column mod 4
// (every block starts at a multiple of 4 from the row start), whatever the addresses.
#include "vision/stats/norm_rows.h"

WYQ_NS_BEGIN
namespace maskstat {
namespace {

// The 16u sums of one quantity: q(x) the rounded square of pixel x (0 when unselected), sel(x).
template <int C, Form F, class Q, class S, class X>
void sums16u(int32_t w, int ch, Q&& q, S&& sel, X&& exactSq, double D[4]) {
  int32_t x = 0;
  auto four = [&](const float lane[4]) {
    for (int j = 0; j < 4; ++j) D[j] += static_cast<double>(lane[j]);
  };
  auto folded = [&](const float lane[4]) {
    D[0] += static_cast<double>(lane[0] + lane[2]);
    D[1] += static_cast<double>(lane[1] + lane[3]);
  };
  float lane[4];
  if constexpr (C == 1 && F == Form::Plain) {
    for (; x + 32 <= w; x += 32) {
      for (int j = 0; j < 4; ++j) {
        const int32_t o = x + j;
        lane[j] = ((q(o) + q(o + 8)) + (q(o + 4) + q(o + 12))) + ((q(o + 16) + q(o + 24)) + (q(o + 20) + q(o + 28)));
      }
      four(lane);
    }
    if (x + 16 <= w) {
      for (int j = 0; j < 4; ++j) lane[j] = (q(x + j) + q(x + j + 8)) + (q(x + j + 4) + q(x + j + 12));
      four(lane);
      x += 16;
    }
    if (x + 8 <= w) {
      for (int j = 0; j < 4; ++j) lane[j] = q(x + j) + q(x + j + 4);
      four(lane);
      x += 8;
    }
    if (x + 4 <= w) {
      for (int j = 0; j < 4; ++j) lane[j] = q(x + j);
      four(lane);
      x += 4;
    }
    for (; x < w; ++x)
      if (sel(x)) D[2] += static_cast<double>(q(x));
  } else if constexpr (C == 1 && F == Form::Diff) {
    for (; x + 16 <= w; x += 16) {
      for (int j = 0; j < 4; ++j) lane[j] = ((q(x + j) + q(x + j + 4)) + q(x + j + 8)) + q(x + j + 12);
      four(lane);
    }
    if (x + 8 <= w) {
      for (int j = 0; j < 4; ++j) lane[j] = q(x + j) + q(x + j + 4);
      four(lane);
      x += 8;
    }
    if (x + 4 <= w) {
      for (int j = 0; j < 4; ++j) lane[j] = q(x + j);
      four(lane);
      x += 4;
    }
    for (; x < w; ++x)
      if (sel(x)) D[0] += static_cast<double>(q(x));
  } else if constexpr (C == 1) {
    for (; x + 16 <= w; x += 16) {
      for (int j = 0; j < 4; ++j) lane[j] = (q(x + j) + q(x + j + 4)) + (q(x + j + 8) + q(x + j + 12));
      folded(lane);
    }
    for (; x + 4 <= w; x += 4) {
      for (int j = 0; j < 4; ++j) lane[j] = q(x + j);
      folded(lane);
    }
    for (; x < w; ++x)
      if (sel(x)) D[0] += static_cast<double>(q(x));
  } else {
    for (; x + 8 <= w; x += 8) {
      for (int i = 0; i < 4; ++i) {
        const int k = (ch - i + 4) & 3;
        lane[i] = q(x + k) + q(x + k + 4);
      }
      if (F == Form::Plain) four(lane);
      else folded(lane);
    }
    for (; x < w; ++x)
      if (sel(x)) D[0] += F == Form::Plain ? static_cast<double>(q(x)) : exactSq(x);
  }
}

struct L2 {
  static constexpr bool kRoot = true;
  template <class T, int C, Form F>
  static Sums run(View<T, C> a, View<T, C> b, Mask mk, Size2D roi, int ch) {
    if constexpr (std::is_same_v<T, float>) {
      Schedule s{Schedule::None, C == 3 ? 8 : 4, 0};
      if (F == Form::Plain && C == 1) s = Schedule{Schedule::FoldAtEnd, 4, 0};
      RowTotals d, r;
      for (int32_t y = 0; y < roi.height; ++y) {
        const float* p = a.row(y);
        const float* q = b.row(y);
        const uint8_t* m = mk.row(y);
        auto sel = [m](int32_t x) { return m[x] != 0; };
        float part[4];
        if (F == Form::Plain)
          rowPartials(roi.width, s, [p](int32_t x) {
            const float v = p[static_cast<size_t>(x) * C];
            return v * v;
          }, sel, part);
        else
          rowPartials(roi.width, s, [p, q](int32_t x) {
            const size_t i = static_cast<size_t>(x) * C;
            const float v = p[i] - q[i];
            return v * v;
          }, sel, part);
        d.add(part);
        if (F == Form::Rel) {
          rowPartials(roi.width, s, [q](int32_t x) {
            const float v = q[static_cast<size_t>(x) * C];
            return v * v;
          }, sel, part);
          r.add(part);
        }
      }
      return Sums{d.total(), r.total()};
    } else if constexpr (sizeof(T) == 2) {
      double D[4] = {0, 0, 0, 0}, R[4] = {0, 0, 0, 0};
      for (int32_t y = 0; y < roi.height; ++y) {
        const T* p = a.row(y);
        const T* q = b.row(y);
        const uint8_t* m = mk.row(y);
        auto sel = [m](int32_t x) { return m[x] != 0; };
        auto diff = [p, q](int32_t x) {
          const size_t i = static_cast<size_t>(x) * C;
          const int32_t v = static_cast<int32_t>(p[i]) - static_cast<int32_t>(q[i]);
          return v;
        };
        sums16u<C, F>(roi.width, ch, [&](int32_t x) {
          if (!m[x]) return 0.0f;
          const float v = F == Form::Plain ? static_cast<float>(p[static_cast<size_t>(x) * C])
                                           : static_cast<float>(diff(x));
          return v * v;
        }, sel, [&](int32_t x) {
          const double v = diff(x);
          return v * v;
        }, D);
        if (F == Form::Rel)
          sums16u<C, F>(roi.width, ch, [&](int32_t x) {
            if (!m[x]) return 0.0f;
            const float v = static_cast<float>(q[static_cast<size_t>(x) * C]);
            return v * v;
          }, sel, [&](int32_t x) {
            const double v = q[static_cast<size_t>(x) * C];
            return v * v;
          }, R);
      }
      const bool two = F != Form::Plain && !(C == 1 && F == Form::Diff);
      if (two) return Sums{D[0] + D[1], R[0] + R[1]};
      return Sums{(D[0] + D[2]) + (D[1] + D[3]), 0.0};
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
            const int32_t v = F == Form::Plain ? p[i] : static_cast<int32_t>(p[i]) - static_cast<int32_t>(q[i]);
            rd += static_cast<uint32_t>(v * v) & sel;
            if (F == Form::Rel) rr += (static_cast<uint32_t>(q[i]) * q[i]) & sel;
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

WYQ_NORM_KIND(L2, L2)
