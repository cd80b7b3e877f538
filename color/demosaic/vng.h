// The gradient-voting kernel of the colour-filter-array to B, G, R, A conversion: one pixel by the
// definition (the scalar body), and a row of pixels several at a time in 32-bit lanes (the vector body),
// which gives the same values bit for bit. Both read the 5 × 5 neighbourhood directly, so a pixel must lie
// two or more inside every edge of the image.
#ifndef WYQ_COLOR_DEMOSAIC_VNG_H
#define WYQ_COLOR_DEMOSAIC_VNG_H

#include <stdint.h>

#include <type_traits>

#include "color/demosaic/cfa.h"
#include "image/image.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace color {
namespace demosaic {

// One colour value v times its factor, clamped to 0 … MAX and rounded to nearest, ties to even, by the
// arithmetic alone (the rounding mode plays no part: 2f is exact and truncated, and a tie is recognised
// by comparison).
template <class T>
inline T storeScaled(int32_t v, float factor) {
  constexpr float kMax = sizeof(T) == 1 ? 255.0f : 65535.0f;
  float f = static_cast<float>(v) * factor;
  if (!(f == f)) return 0;
  f = f < kMax ? f : kMax;
  f = f > 0.0f ? f : 0.0f;
  int32_t r = (static_cast<int32_t>(2.0f * f) + 1) >> 1;
  if ((r & 1) && f == static_cast<float>(r) - 0.5f) --r;
  return static_cast<T>(r);
}

template <class T>
struct Vng {
  Cfa<T> img;
  float scale[3];

  // B, G, R of image pixel (X, Y), 2 <= X <= W - 3, 2 <= Y <= H - 3.
  void pixel(intptr_t X, intptr_t Y, T* out) const {
    auto P = [&](int dy, int dx) { return static_cast<int32_t>(img.at(X + dx, Y + dy)); };
    auto d = [](int32_t a, int32_t b) { return a > b ? a - b : b - a; };
    const int32_t c = P(0, 0);
    const int colour = img.colourAt(X, Y);
    const bool green = colour == kGreen;
    int32_t g[8];
    g[0] = 2 * d(P(-2, 0), c) + 2 * d(P(-1, 0), P(1, 0)) + d(P(-1, -1), P(1, -1)) + d(P(-1, 1), P(1, 1)) +
           d(P(-2, -1), P(0, -1)) + d(P(-2, 1), P(0, 1));
    g[1] = 2 * d(P(0, 2), c) + 2 * d(P(0, 1), P(0, -1)) + d(P(-1, 1), P(-1, -1)) + d(P(1, 1), P(1, -1)) +
           d(P(-1, 2), P(-1, 0)) + d(P(1, 2), P(1, 0));
    g[2] = 2 * d(P(2, 0), c) + 2 * d(P(1, 0), P(-1, 0)) + d(P(1, -1), P(-1, -1)) + d(P(1, 1), P(-1, 1)) +
           d(P(2, -1), P(0, -1)) + d(P(2, 1), P(0, 1));
    g[3] = 2 * d(P(0, -2), c) + 2 * d(P(0, -1), P(0, 1)) + d(P(-1, -1), P(-1, 1)) + d(P(1, -1), P(1, 1)) +
           d(P(-1, -2), P(-1, 0)) + d(P(1, -2), P(1, 0));
    if (!green) {
      g[4] = 2 * d(P(-2, 2), c) + 2 * d(P(1, -1), P(-1, 1)) + d(P(0, -1), P(-1, 0)) + d(P(1, 0), P(0, 1)) +
             d(P(-1, 0), P(-2, 1)) + d(P(0, 1), P(-1, 2));
      g[5] = 2 * d(P(2, 2), c) + 2 * d(P(-1, -1), P(1, 1)) + d(P(0, -1), P(1, 0)) + d(P(-1, 0), P(0, 1)) +
             d(P(0, 1), P(1, 2)) + d(P(1, 0), P(2, 1));
      g[6] = 2 * d(P(-2, -2), c) + 2 * d(P(1, 1), P(-1, -1)) + d(P(1, 0), P(0, -1)) + d(P(0, 1), P(-1, 0)) +
             d(P(0, -1), P(-1, -2)) + d(P(-1, 0), P(-2, -1));
      g[7] = 2 * d(P(2, -2), c) + 2 * d(P(-1, 1), P(1, -1)) + d(P(-1, 0), P(0, -1)) + d(P(0, 1), P(1, 0)) +
             d(P(1, 0), P(2, -1)) + d(P(0, -1), P(1, -2));
    } else {
      g[4] = 2 * (d(P(-2, 2), c) + d(P(1, -1), P(-1, 1)) + d(P(0, -1), P(-2, 1)) + d(P(1, 0), P(-1, 2)));
      g[5] = 2 * (d(P(2, 2), c) + d(P(-1, -1), P(1, 1)) + d(P(0, -1), P(2, 1)) + d(P(-1, 0), P(1, 2)));
      g[6] = 2 * (d(P(-2, -2), c) + d(P(1, 1), P(-1, -1)) + d(P(0, 1), P(-2, -1)) + d(P(1, 0), P(-1, -2)));
      g[7] = 2 * (d(P(2, -2), c) + d(P(-1, 1), P(1, -1)) + d(P(0, 1), P(2, -1)) + d(P(-1, 0), P(1, -2)));
    }
    int32_t gmin = g[0], gmax = g[0];
    for (int k = 1; k < 8; ++k) gmin = g[k] < gmin ? g[k] : gmin, gmax = g[k] > gmax ? g[k] : gmax;
    const double half = static_cast<double>(gmax) * 0.5;
    const int32_t thr = static_cast<int32_t>(static_cast<double>(gmin) + (half > 1.0 ? half : 1.0));
    // Per direction the doubled estimates: [0] the site's own colour, [1], [2] the others (green and the
    // other of red and blue at a red or blue site; the row and the column colour at a green site).
    int32_t v[8][3];
    if (!green) {
      const int32_t t[8][3] = {
          {c + P(-2, 0), 2 * P(-1, 0), P(-1, -1) + P(-1, 1)},
          {c + P(0, 2), 2 * P(0, 1), P(-1, 1) + P(1, 1)},
          {c + P(2, 0), 2 * P(1, 0), P(1, -1) + P(1, 1)},
          {c + P(0, -2), 2 * P(0, -1), P(-1, -1) + P(1, -1)},
          {c + P(-2, 2), (P(-2, 1) + P(-1, 0) + P(-1, 2) + P(0, 1)) >> 1, 2 * P(-1, 1)},
          {c + P(2, 2), (P(0, 1) + P(1, 0) + P(1, 2) + P(2, 1)) >> 1, 2 * P(1, 1)},
          {c + P(-2, -2), (P(-2, -1) + P(-1, -2) + P(-1, 0) + P(0, -1)) >> 1, 2 * P(-1, -1)},
          {c + P(2, -2), (P(0, -1) + P(1, -2) + P(1, 0) + P(2, -1)) >> 1, 2 * P(1, -1)}};
      __builtin_memcpy(v, t, sizeof v);
    } else {
      const int32_t t[8][3] = {{c + P(-2, 0), P(-2, -1) + P(-2, 1), 2 * P(-1, 0)},
                               {c + P(0, 2), 2 * P(0, 1), P(-1, 2) + P(1, 2)},
                               {c + P(2, 0), P(2, -1) + P(2, 1), 2 * P(1, 0)},
                               {c + P(0, -2), 2 * P(0, -1), P(-1, -2) + P(1, -2)},
                               {2 * P(-1, 1), P(-2, 1) + P(0, 1), P(-1, 0) + P(-1, 2)},
                               {2 * P(1, 1), P(0, 1) + P(2, 1), P(1, 0) + P(1, 2)},
                               {2 * P(-1, -1), P(-2, -1) + P(0, -1), P(-1, 0) + P(-1, -2)},
                               {2 * P(1, -1), P(0, -1) + P(2, -1), P(1, 0) + P(1, -2)}};
      __builtin_memcpy(v, t, sizeof v);
    }
    int32_t sum[3] = {0, 0, 0}, n = 0;
    for (int k = 0; k < 8; ++k)
      if (g[k] < thr) {
        ++n;
        for (int j = 0; j < 3; ++j) sum[j] += v[k][j];
      }
    int32_t rgb[3];
    int which[3];  // the colour of each column
    if (!green) {
      which[0] = colour, which[1] = kGreen, which[2] = 2 - colour;
    } else {
      const int row = img.colourAt(X + 1, Y);
      which[0] = kGreen, which[1] = row, which[2] = 2 - row;
    }
    for (int j = 0; j < 3; ++j) rgb[which[j]] = c + (sum[j] - sum[0]) / (2 * n);
    out[0] = storeScaled<T>(rgb[kBlue], scale[0]);
    out[1] = storeScaled<T>(rgb[kGreen], scale[1]);
    out[2] = storeScaled<T>(rgb[kRed], scale[2]);
  }

  // Pixels X … X + n − 1 of row Y to out (four elements a pixel, the fourth kept), all of them in the
  // block (2 <= X, X + n − 1 <= W − 3, 2 <= Y <= H − 3): whole registers of pixels, the last one
  // overlapping the one before it when n is not a multiple of the lane count (it writes the same values
  // again, the fourth element as it found it); a row shorter than a register by pixel().
  //
  // In a register the lanes alternate between green and non-green sites, so both gradient and estimate
  // forms of the diagonal directions are formed and the lane's own taken. The steps are the scalar ones
  // in exact integers: the threshold gmin + max(gmax · 0.5, 1) truncated is gmin + max(gmax >> 1, 1) for
  // gradients of at least 0. 16u pixels take 32-bit lanes: the quotient of step 5 has |q| < 2^16 and a
  // divisor 2n <= 16, so a fraction lies at least 1/16 from an integer while the single-precision quotient
  // errs by less than 2^-8 in any rounding mode, and its truncation is the integer quotient. 8u pixels take
  // 16-bit lanes (twice the pixels a register): a gradient is at most 8 · 255, an estimate 2 · 255, a sum
  // of eight 8 · 255 and a colour before its store 255 + 8 · 255, all exact there, and the quotient is
  // formed exactly by a reciprocal (quotient()); only factors other than 1 take 32-bit lanes, for the
  // single-precision scaling of a register's low and high halves in turn.
  void row(intptr_t X, intptr_t n, intptr_t Y, T* out) const {
    using V = std::conditional_t<sizeof(T) == 1, simd::VS16, simd::VS32>;
    constexpr int kN = simd::Lanes<V>::kN;
    intptr_t i = 0;
    if (n >= kN) {
      const intptr_t es = static_cast<intptr_t>(sizeof(T));
      const uint8_t* rows[5];
      for (int r = 0; r < 5; ++r) rows[r] = reinterpret_cast<const uint8_t*>(image::rowAt(img.p, img.step, Y - 2 + r));
      using E = typename simd::Lanes<V>::T;
      V lane;
      for (int j = 0; j < kN; ++j) lane[j] = static_cast<E>(j);
      // Lanes on green sites of a register at an even offset from X: the lanes of X's parity if X is
      // green, else the others; at an odd offset (the overlapping last register) the other lanes.
      const bool greenFirst = img.colourAt(X, Y) == kGreen;
      const V greenAtEven = greenFirst ? V((lane & 1) == 0) : V((lane & 1) == 1);
      const int rowColour = img.colourAt(greenFirst ? X + 1 : X, Y);  // red or blue: the row's non-green
      using F = simd::Vec<float, sizeof(V)>;
      const F f0 = simd::splat<F>(scale[0]), f1 = simd::splat<F>(scale[1]), f2 = simd::splat<F>(scale[2]);
      // The scaled B, G, R of a register of 32-bit lanes stored with each pixel's fourth element.
      using W = simd::VS32;
      auto storeFactored = [&](W bOut, W gOut, W rOut, T* o) __attribute__((always_inline)) {
        constexpr int kW = simd::Lanes<W>::kN;
        const W b = scaled(bOut, f0), gg = scaled(gOut, f1), r = scaled(rOut, f2);
        if constexpr (sizeof(T) == 1) {
          const W old = simd::load<W>(o);
          simd::store(o, b | (gg << 8) | (r << 16) | (old & ~0xFFFFFF));
        } else {
          const W old0 = simd::load<W>(o), old1 = simd::load<W>(o + 2 * kW);
          // Green moved into the upper half as unsigned lanes (65535 << 16 is past the int32 range).
          const W lo = b | reinterpret_cast<W>(reinterpret_cast<simd::VU32>(gg) << 16);
          const W hi = r | (simd::oddLanes(old0, old1) & ~0xFFFF);
          simd::store(o, simd::zipLo(lo, hi));
          simd::store(o + 2 * kW, simd::zipHi(lo, hi));
        }
      };
      // Factors of exactly 1 scale nothing: v · 1 is v, so the store is v clamped to 0 … 255 (8u).
      [[maybe_unused]] const bool unit = scale[0] == 1.0f && scale[1] == 1.0f && scale[2] == 1.0f;
      [[maybe_unused]] const V recip = simd::loadTable16<V>(kRecip);
      for (;; i += kN) {
        if (i > n - kN) i = n - kN;  // the last register overlaps the one before: the same pixels again
        const intptr_t x = X + i;
        const V green = (i & 1) ? ~greenAtEven : greenAtEven;
        auto P = [&](int dy, int dx) { return simd::loadWiden<V, T>(rows[dy + 2] + (x + dx) * es); };
        auto d = [](V a, V b) {
          const V t = a - b;
          return t < 0 ? -t : t;
        };
        const V c = P(0, 0);
        const V n10 = P(-1, 0), s10 = P(1, 0), w01 = P(0, -1), e01 = P(0, 1);
        const V nw = P(-1, -1), ne = P(-1, 1), sw = P(1, -1), se = P(1, 1);
        const V n20 = P(-2, 0), s20 = P(2, 0), w02 = P(0, -2), e02 = P(0, 2);
        const V n2w = P(-2, -1), n2e = P(-2, 1), s2w = P(2, -1), s2e = P(2, 1);
        const V w2n = P(-1, -2), w2s = P(1, -2), e2n = P(-1, 2), e2s = P(1, 2);
        const V nn = P(-2, -2), nE = P(-2, 2), sW = P(2, -2), sE = P(2, 2);
        V g[8];
        g[0] = 2 * d(n20, c) + 2 * d(n10, s10) + d(nw, sw) + d(ne, se) + d(n2w, w01) + d(n2e, e01);
        g[1] = 2 * d(e02, c) + 2 * d(e01, w01) + d(ne, nw) + d(se, sw) + d(e2n, n10) + d(e2s, s10);
        g[2] = 2 * d(s20, c) + 2 * d(s10, n10) + d(sw, nw) + d(se, ne) + d(s2w, w01) + d(s2e, e01);
        g[3] = 2 * d(w02, c) + 2 * d(w01, e01) + d(nw, ne) + d(sw, se) + d(w2n, n10) + d(w2s, s10);
        const V dNE = d(nE, c), dSE = d(sE, c), dNW = d(nn, c), dSW = d(sW, c);
        const V diag1 = d(sw, ne), diag2 = d(nw, se);  // d(P(1,-1), P(-1,1)), d(P(-1,-1), P(1,1))
        g[4] = simd::select(green, 2 * (dNE + diag1 + d(w01, n2e) + d(s10, e2n)),
                            2 * dNE + 2 * diag1 + d(w01, n10) + d(s10, e01) + d(n10, n2e) + d(e01, e2n));
        g[5] = simd::select(green, 2 * (dSE + diag2 + d(w01, s2e) + d(n10, e2s)),
                            2 * dSE + 2 * diag2 + d(w01, s10) + d(n10, e01) + d(e01, e2s) + d(s10, s2e));
        g[6] = simd::select(green, 2 * (dNW + diag2 + d(e01, n2w) + d(s10, w2n)),
                            2 * dNW + 2 * diag2 + d(s10, w01) + d(e01, n10) + d(w01, w2n) + d(n10, n2w));
        g[7] = simd::select(green, 2 * (dSW + diag1 + d(e01, s2w) + d(n10, w2s)),
                            2 * dSW + 2 * diag1 + d(n10, w01) + d(e01, s10) + d(s10, s2w) + d(w01, w2s));
        V gmin = g[0], gmax = g[0];
        for (int k = 1; k < 8; ++k) gmin = g[k] < gmin ? g[k] : gmin, gmax = g[k] > gmax ? g[k] : gmax;
        const V half = gmax >> 1;
        const V thr = gmin + (half > 1 ? half : 1);
        // The doubled estimates [0] own colour, [1], [2] the others, as in pixel().
        V v[8][3] = {
            {c + n20, simd::select(green, n2w + n2e, 2 * n10), simd::select(green, 2 * n10, nw + ne)},
            {c + e02, 2 * e01, simd::select(green, e2n + e2s, ne + se)},
            {c + s20, simd::select(green, s2w + s2e, 2 * s10), simd::select(green, 2 * s10, sw + se)},
            {c + w02, 2 * w01, simd::select(green, w2n + w2s, nw + sw)},
            {simd::select(green, 2 * ne, c + nE), simd::select(green, n2e + e01, (n2e + n10 + e2n + e01) >> 1),
             simd::select(green, n10 + e2n, 2 * ne)},
            {simd::select(green, 2 * se, c + sE), simd::select(green, e01 + s2e, (e01 + s10 + e2s + s2e) >> 1),
             simd::select(green, s10 + e2s, 2 * se)},
            {simd::select(green, 2 * nw, c + nn), simd::select(green, n2w + w01, (n2w + w2n + n10 + w01) >> 1),
             simd::select(green, n10 + w2n, 2 * nw)},
            {simd::select(green, 2 * sw, c + sW), simd::select(green, w01 + s2w, (w01 + w2s + s10 + s2w) >> 1),
             simd::select(green, s10 + w2s, 2 * sw)}};
        V sum0 = V{}, sum1 = V{}, sum2 = V{}, cnt = V{};
        for (int k = 0; k < 8; ++k) {
          const V take = g[k] < thr;
          cnt -= take;
          sum0 += v[k][0] & take;
          sum1 += v[k][1] & take;
          sum2 += v[k][2] & take;
        }
        const V d1 = sum1 - sum0, d2 = sum2 - sum0;
        V q1, q2;
        if constexpr (sizeof(T) == 1) {
          q1 = quotient(d1, cnt, recip), q2 = quotient(d2, cnt, recip);
        } else {
          const auto den = simd::toFloat(2 * cnt);
          q1 = simd::truncToInt32(simd::toFloat(d1) / den), q2 = simd::truncToInt32(simd::toFloat(d2) / den);
        }
        // At a non-green site the own colour is the row's, at a green site it is green; the third colour
        // (the one neither the row nor green) is c + q2 at both.
        const V gOut = simd::select(green, c, c + q1);
        const V rowOut = simd::select(green, c + q1, c);
        const V third = c + q2;
        const V bOut = rowColour == kBlue ? rowOut : third, rOut = rowColour == kRed ? rowOut : third;
        T* o = out + 4 * i;
        if constexpr (sizeof(T) == 1) {
          if (unit) {
            auto clamp = [](V v) {
              v = v > 0 ? v : V{};
              return v < 255 ? v : V{} + 255;
            };
            const V bg = clamp(bOut) | (clamp(gOut) << 8), r = clamp(rOut);
            const W a0 = simd::load<W>(o), a1 = simd::load<W>(o + 2 * kN);
            simd::store(o, reinterpret_cast<W>(simd::zipLo(bg, r)) | (a0 & ~0xFFFFFF));
            simd::store(o + 2 * kN, reinterpret_cast<W>(simd::zipHi(bg, r)) | (a1 & ~0xFFFFFF));
          } else {
            using simd::widenHi, simd::widenLo;
            storeFactored(widenLo<W>(bOut), widenLo<W>(gOut), widenLo<W>(rOut), o);
            storeFactored(widenHi<W>(bOut), widenHi<W>(gOut), widenHi<W>(rOut), o + 2 * kN);
          }
        } else {
          storeFactored(bOut, gOut, rOut, o);
        }
        if (i == n - kN) return;
      }
    }
    for (; i < n; ++i) pixel(X + i, Y, out + 4 * i);
  }

 private:
  // ceil(2^16 / 2n) for n = 1 … 8, little-endian words (a byte table for the lookup).
  alignas(16) static constexpr uint16_t kRecip[8] = {32768, 16384, 10923, 8192, 6554, 5462, 4682, 4096};

  // d / 2n truncated toward zero in 16-bit lanes, |d| <= 8 · 510, 1 <= n <= 8: |d| times M = kRecip[n - 1],
  // the high half of the product, the sign put back. M exceeds 2^16 / 2n by less than 1, so |d| M / 2^16
  // exceeds |d| / 2n by less than 4080 / 2^16 < 1/16, while the fraction of |d| / 2n is at most
  // 1 - 1/2n <= 15/16: the floor is the same.
  template <class V>
  static V quotient(V d, V n, V recip) {
    using U = simd::Vec<uint16_t, sizeof(V)>;
    using B = simd::Vec<uint8_t, sizeof(V)>;
    // Bytes 2(n - 1) and 2(n - 1) + 1 of the table into each word.
    const V idx = (n - 1) * 0x0202 + 0x0100;
    const U m = reinterpret_cast<U>(simd::lookupBytes(reinterpret_cast<B>(recip), reinterpret_cast<B>(idx)));
    const V mag = d < 0 ? -d : d;
    const V q = reinterpret_cast<V>(simd::mulHighUnsigned(reinterpret_cast<U>(mag), m));
    return d < 0 ? -q : q;
  }

  // storeScaled of every lane: NaN gives 0, the clamp, then round to nearest with ties to even.
  template <class V, class F>
  static V scaled(V v, F factor) {
    constexpr float kMax = sizeof(T) == 1 ? 255.0f : 65535.0f;
    F f = simd::toFloat(v) * factor;
    f = simd::select(f == f, f, F{});
    f = f < kMax ? f : F{} + kMax;
    f = f > 0.0f ? f : F{};
    V r = (simd::truncToInt32(2.0f * f) + 1) >> 1;
    const V tie = ((r & 1) != 0) & (f == simd::toFloat(r) - 0.5f);
    return r + tie;
  }
};

}  // namespace demosaic
}  // namespace color
WYQ_NS_END

#endif
