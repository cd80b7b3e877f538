// The adaptive Wiener filter, 8u, 16s and 32f, C1, C3, C4 and AC4: per destination value the window mean μ
// and the variance v in sum units (Σx² − (Σx)²/A, raised to the channel's noise level T = ν·R²·A), then
// out = μ + (x − μ)·((v − T) / v), rounded to nearest, ties to even (whatever the caller's rounding mode),
// and saturated for the integer types. The window of pixel (x, y) covers columns x + ax − (mw − 1) … x + ax
// and rows y + ay − (mh − 1) … y + ay of the source: the neighbourhood is read from memory.
//
// Running sums in the work buffer (four rows of L floats at the 16-byte boundary at or after pBuffer: the
// sums and then the means of even and odd rows, the squares and then the variances likewise): 8u sums are
// exact 32-bit integers; 16s sums are single-precision sums of x·2^16, 32f of x, carried from row to row in
// the fixed orders of the first-row and next-row schemes, so their rounding is the same in every build.
//
// Checks, in order: null pointers; the region below 1; a mask side below 2, or an 8u mask of more than
// 33025 pixels (its 32-bit sums of squares would overflow) (ErrMaskSize); the anchor outside the mask;
// a step below 1; a noise value not in 0 ≤ ν < 1 (NaN included) (ErrNoiseValue), the array untouched.
// A noise value below 2^−23 in magnitude estimates every channel's noise as the average window variance and
// writes it back (0 for a 32f neighbourhood of zero range). When any channel's level is below 2^−23 the
// region is copied (the AC4 alpha kept).
#include <string.h>

#include <type_traits>

#include "image/image.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace wiener {
namespace {

constexpr float kEps = 1.1920929e-7f;

template <class T>
using Acc = std::conditional_t<std::is_same_v<T, Wyq8u>, int32_t, float>;

template <class T>
inline Acc<T> valueOf(T x) {
  if constexpr (std::is_same_v<T, Wyq8u>) return x;
  else if constexpr (std::is_same_v<T, Wyq16s>) return static_cast<float>(static_cast<int32_t>(x) * 65536);
  else return x;
}
template <class T>
inline float sumScale() {
  return std::is_same_v<T, Wyq16s> ? 1.52587890625e-05f : 1.0f;  // 2^-16
}

template <class T>
inline T ldAt(const uint8_t* p, intptr_t i) {
  return simd::ld<T>(p + i * static_cast<intptr_t>(sizeof(T)));
}

// Layout: chans values per pixel computed (C1 1, C3 3, C4 and AC4 4), filtered the first `take`.
template <class T, int Chans>
struct Stats {
  const uint8_t* win;  // window origin of row 0
  intptr_t ss;
  int mw, mh;
  intptr_t w;
  float invArea;
  Acc<T>* S[2];  // sum and mean rows of even and odd destination rows
  Acc<T>* Q[2];

  Acc<T> p(intptr_t row, intptr_t r, intptr_t v) const { return valueOf(ldAt<T>(win + (row + r) * ss, v)); }

  // Scheme of the first row: by values for C1 (and 8u C3, k = 3), by pixels otherwise.
  void firstRow(Acc<T>* s, Acc<T>* q) const {
    const intptr_t n = w * Chans, W = static_cast<intptr_t>(mw) * Chans;
    const bool byValues = Chans == 1 || (Chans == 3 && std::is_same_v<T, Wyq8u>);
    if (byValues) {
      const intptr_t k = Chans;
      auto direct = [&](intptr_t v) {
        Acc<T> a = 0, b = 0;
        for (int r = 0; r < mh; ++r)
          for (int c = 0; c < mw; ++c) {
            const Acc<T> x = p(0, r, v + c * k);
            a = a + x;
            b = b + x * x;
          }
        s[v] = a, q[v] = b;
      };
      if (n < 4) {
        for (intptr_t v = 0; v < n; ++v) direct(v);
        return;
      }
      for (intptr_t v = 0; v < 4; ++v) direct(v);
      const intptr_t n4 = n & ~intptr_t(3);
      if (n >= 8)
        for (intptr_t v = 4; v < n4; ++v) {
          Acc<T> d = 0, dq = 0;
          for (int r = 0; r < mh; ++r) {
            const Acc<T> a = p(0, r, v - k), b = p(0, r, v - k + W);
            d = (d - a) + b;
            dq = (dq - a * a) + b * b;
          }
          s[v] = s[v - k] + d, q[v] = q[v - k] + dq;
        }
      for (intptr_t v = n4 < 4 ? 4 : n4; v < n; ++v) {
        Acc<T> a = s[v - k], b = q[v - k];
        for (int r = 0; r < mh; ++r) {
          const Acc<T> l = p(0, r, v - k), e = p(0, r, v - k + W);
          a = (a - l) + e;
          b = (b - l * l) + e * e;
        }
        s[v] = a, q[v] = b;
      }
      return;
    }
    for (int ch = 0; ch < Chans; ++ch) s[ch] = 0, q[ch] = 0;
    for (int r = 0; r < mh; ++r)
      for (int c = 0; c < mw; ++c)
        for (int ch = 0; ch < Chans; ++ch) {
          const Acc<T> x = p(0, r, c * Chans + ch);
          s[ch] = s[ch] + x;
          q[ch] = q[ch] + x * x;
        }
    for (intptr_t j = 1; j < w; ++j)
      for (int ch = 0; ch < Chans; ++ch) {
        Acc<T> d = 0, dq = 0;
        for (int r = 0; r < mh; ++r) {
          const Acc<T> a = p(0, r, (j - 1) * Chans + ch), b = p(0, r, (j - 1 + mw) * Chans + ch);
          d = (d - a) + b;
          dq = (dq - a * a) + b * b;
        }
        s[j * Chans + ch] = s[(j - 1) * Chans + ch] + d;
        q[j * Chans + ch] = q[(j - 1) * Chans + ch] + dq;
      }
  }

  // The sums of row y + 1 into the other slots from those of row y.
  void nextRow(intptr_t y, const Acc<T>* s, const Acc<T>* q, Acc<T>* sn, Acc<T>* qn) const {
    const intptr_t n = w * Chans, W = static_cast<intptr_t>(mw) * Chans;
    auto l = [&](intptr_t v) { return p(y, 0, v); };
    auto e = [&](intptr_t v) { return p(y, mh, v); };
    if constexpr (Chans == 1 && std::is_same_v<T, Wyq8u>) {
      // 8u sums are exact integers, so the order is free: the changes of every column first, then each
      // window's mw of them summed directly (no sum carried from column to column).
      auto direct = [&](auto kw) {
        constexpr int K = decltype(kw)::value;
        for (intptr_t c = 0; c <= w + K - 2; ++c) {
          const Acc<T> a = e(c), b = l(c);
          sn[c] = a - b;
          qn[c] = a * a - b * b;
        }
        for (intptr_t j = 0; j < w; ++j) {
          Acc<T> d = 0, dq = 0;
          for (int k = 0; k < K; ++k) d += sn[j + k], dq += qn[j + k];
          sn[j] = s[j] + d;
          qn[j] = q[j] + dq;
        }
      };
      if (mw == 3) return direct(std::integral_constant<int, 3>{});
      if (mw == 5) return direct(std::integral_constant<int, 5>{});
    }
    constexpr bool kNarrow = Chans == 1 && !std::is_same_v<T, Wyq8u>;
    if (kNarrow && (mw == 3 || mw == 5)) {
      for (intptr_t c = 0; c <= w + mw - 2; ++c) {
        const Acc<T> a = e(c), b = l(c);
        sn[c] = (Acc<T>(0) + a) - b;
        qn[c] = a * a - b * b;
      }
      for (intptr_t j = 0; j < w; ++j) {
        if (mw == 5) {
          sn[j] = (sn[j + 4] + s[j]) + ((sn[j] + sn[j + 1]) + (sn[j + 2] + sn[j + 3]));
          qn[j] = (qn[j + 4] + q[j]) + ((qn[j] + qn[j + 1]) + (qn[j + 2] + qn[j + 3]));
        } else {
          sn[j] = (sn[j] + sn[j + 1]) + (sn[j + 2] + s[j]);
          qn[j] = (qn[j] + qn[j + 1]) + (qn[j + 2] + q[j]);
        }
      }
      return;
    }
    for (intptr_t v = 0; v < n - Chans; ++v) {
      const Acc<T> lv = l(v), lw = l(v + W), ev = e(v), ew = e(v + W);
      sn[v] = (((Acc<T>(0) + lv) - lw) + ew) - ev;
      qn[v] = (ew * ew - ev * ev) - (lw * lw - lv * lv);
    }
    Acc<T> d[Chans], dq[Chans];
    for (int ch = 0; ch < Chans; ++ch) {
      d[ch] = 0, dq[ch] = 0;
      for (intptr_t c = ch; c < W; c += Chans) {
        const Acc<T> a = l(c), b = e(c);
        d[ch] = (d[ch] - a) + b;
        dq[ch] = (dq[ch] - a * a) + b * b;
      }
    }
    for (intptr_t j = 0; j < w; ++j)
      for (int ch = 0; ch < Chans; ++ch) {
        const intptr_t v = j * Chans + ch;
        const bool last = v >= n - Chans;
        const Acc<T> t = last ? Acc<T>(0) : sn[v], tq = last ? Acc<T>(0) : qn[v];
        sn[v] = s[v] + d[ch];
        qn[v] = q[v] + dq[ch];
        d[ch] = d[ch] + t;
        dq[ch] = dq[ch] + tq;
      }
  }

  // Row y: its sums ready (built at row 0 or by the previous row), the next row's prepared, then μ and v.
  void row(intptr_t y, intptr_t h, const float* floor, float*& mean, float*& var) const {
    const int i = static_cast<int>(y & 1);
    if (y == 0) firstRow(S[0], Q[0]);
    if (y < h - 1) nextRow(y, S[i], Q[i], S[1 - i], Q[1 - i]);
    float* m = reinterpret_cast<float*>(S[i]);
    float* vr = reinterpret_cast<float*>(Q[i]);
    const float k = sumScale<T>();
    for (intptr_t v = 0; v < w * Chans; ++v) {
      const float s = static_cast<float>(S[i][v]) * k, q = static_cast<float>(Q[i][v]) * (k * k);
      const float d = q - (s * s) * invArea;
      const float f = floor[v % Chans];
      m[v] = invArea * s;
      vr[v] = d > f ? d : f;
    }
    mean = m, var = vr;
  }
};

// Nearest integer, ties to even, saturated; NaN to lo.
inline int32_t roundSat(float v, int32_t lo, int32_t hi) {
  if (!(v >= static_cast<float>(lo))) return lo;
  if (v >= static_cast<float>(hi)) return hi;
  const int32_t t = static_cast<int32_t>(v);  // toward zero
  float r = v - static_cast<float>(t);
  int32_t n = t;
  if (r < 0) r = -r;
  const int32_t away = v < 0 ? n - 1 : n + 1;
  if (r > 0.5f || (r == 0.5f && (n & 1))) n = away;
  return n < lo ? lo : n > hi ? hi : n;
}

template <class T>
inline T storeValue(float out) {
  if constexpr (std::is_same_v<T, Wyq8u>) return static_cast<T>(roundSat(out, 0, 255));
  else if constexpr (std::is_same_v<T, Wyq16s>) return static_cast<T>(roundSat(out, -32768, 32767));
  else return out;
}

// The one-channel integer outputs of a row by registers, the scalar loop's single-precision steps lane by
// lane (in the caller's rounding mode), then roundSat's rule: NaN and values below lo to lo, from hi on hi,
// otherwise the truncated value moved away from zero when the remainder passes one half or is one half
// with the truncated value odd. Returns how many values it wrote.
template <class T>
intptr_t outputRun(const uint8_t* s, uint8_t* d, const float* m, const float* v, float floorT, intptr_t w) {
  constexpr int kW = simd::kIntBytes, L = kW / 4;
  using VF = simd::Vec<float, kW>;
  using VI = simd::Vec<int32_t, kW>;
  using VT = simd::Vec<T, L * sizeof(T)>;
  constexpr int32_t lo = std::is_same_v<T, Wyq8u> ? 0 : -32768, hi = std::is_same_v<T, Wyq8u> ? 255 : 32767;
  const VF tv = simd::splat<VF>(floorT), flo = simd::splat<VF>(static_cast<float>(lo)),
           fhi = simd::splat<VF>(static_cast<float>(hi)), half = simd::splat<VF>(0.5f);
  intptr_t x = 0;
  for (; x + L <= w; x += L) {
    VT raw;
    __builtin_memcpy(&raw, s + x * static_cast<intptr_t>(sizeof(T)), sizeof raw);
    const VF xv = simd::toFloat(__builtin_convertvector(raw, VI));
    const VF mu = simd::load<VF>(m + x), var = simd::load<VF>(v + x);
    const VF g = (var - tv) / var;
    const VF o = mu + (xv - mu) * g;
    const VI t = simd::truncToInt32(o);
    const VF r = simd::absBits(o - simd::toFloat(t));
    const auto up = (r > half) | ((r == half) & ((t & 1) != 0));
    VI n = simd::select(up, simd::select(o < simd::zero<VF>(), t - 1, t + 1), t);
    n = n < lo ? VI{} + lo : n;
    n = n > hi ? VI{} + hi : n;
    n = simd::select(o >= fhi, VI{} + hi, n);
    n = simd::select(o >= flo, n, VI{} + lo);  // NaN and values below lo
    const VT out = __builtin_convertvector(n, VT);
    __builtin_memcpy(d + x * static_cast<intptr_t>(sizeof(T)), &out, sizeof out);
  }
  return x;
}

inline intptr_t rowLength(intptr_t w, intptr_t mw, int chans) {
  return ((chans == 1 ? w + mw + 6 : chans * w + 6) & ~intptr_t(3));
}

template <class T, int Chans, int Take>
StatusCode wiener(const T* src, int32_t ss, T* dst, int32_t ds, Size2D roi, Size2D mask, Point2D anchor, float* noise,
                  uint8_t* buffer) {
  if (!src || !dst || !noise || !buffer) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (mask.width < 2 || mask.height < 2) return ErrMaskSize;
  if (std::is_same_v<T, Wyq8u> && static_cast<int64_t>(mask.width) * mask.height > 33025) return ErrMaskSize;
  if (anchor.x < 0 || anchor.x >= mask.width || anchor.y < 0 || anchor.y >= mask.height) return ErrAnchor;
  if (ss < 1 || ds < 1) return ErrStep;
  for (int c = 0; c < Take; ++c)
    if (!(noise[c] >= 0.0f && noise[c] < 1.0f)) return ErrNoiseValue;
  const intptr_t w = roi.width, h = roi.height, mw = mask.width, mh = mask.height;
  const uint8_t* win = reinterpret_cast<const uint8_t*>(src) - (mh - 1 - anchor.y) * static_cast<intptr_t>(ss) -
                       (mw - 1 - anchor.x) * Chans * static_cast<intptr_t>(sizeof(T));
  const float invArea = 1.0f / static_cast<float>(mw * mh);
  float R2 = 0.0f;
  if constexpr (std::is_same_v<T, Wyq8u>) R2 = 65025.0f;
  else if constexpr (std::is_same_v<T, Wyq16s>) R2 = 4294836224.0f;
  else {
    float lo = 3.4028235e38f, hi = -3.4028235e38f;
    for (intptr_t r = 0; r < h + mh - 1; ++r)
      for (intptr_t x = 0; x < w + mw - 1; ++x)
        for (int c = 0; c < Take; ++c) {
          const float v = ldAt<float>(win + r * ss, x * Chans + c);
          lo = v < lo ? v : lo, hi = v > hi ? v : hi;
        }
    const float range = hi - lo;
    R2 = range * range;
  }
  const intptr_t L = rowLength(w, mw, Chans);
  memset(buffer, 0, static_cast<size_t>(L * 16 + 15));
  float* rows = reinterpret_cast<float*>((reinterpret_cast<uintptr_t>(buffer) + 15) & ~uintptr_t(15));
  Stats<T, Chans> st{win, ss, static_cast<int>(mw), static_cast<int>(mh), w, invArea,
                     {reinterpret_cast<Acc<T>*>(rows), reinterpret_cast<Acc<T>*>(rows + L)},
                     {reinterpret_cast<Acc<T>*>(rows + 2 * L), reinterpret_cast<Acc<T>*>(rows + 3 * L)}};
  float T_[4] = {0, 0, 0, 0};
  bool estimate = false;
  for (int c = 0; c < Take; ++c) estimate = estimate || noise[c] < kEps;
  const float fw = static_cast<float>(mw), fh = static_cast<float>(mh);
  if (estimate) {
    const float zero[4] = {0, 0, 0, 0};
    double sum[4] = {0, 0, 0, 0};
    for (intptr_t y = 0; y < h; ++y) {
      float *m, *v;
      st.row(y, h, zero, m, v);
      for (int c = 0; c < Take; ++c) {
        double acc = 0.0;
        for (intptr_t x = 0; x < w; ++x) acc += static_cast<double>(v[x * Chans + c]);
        double rowMean = acc / static_cast<double>(w);
        if (Chans == 1) rowMean = static_cast<float>(rowMean);
        sum[c] += rowMean;
      }
    }
    for (int c = 0; c < Take; ++c) {
      const float avg = static_cast<float>(sum[c] / static_cast<double>(h));
      // A 32f neighbourhood of zero range is constant: its variances are rounding residues, and it is copied.
      T_[c] = std::is_same_v<T, Wyq32f> && !(R2 > 0.0f) ? 0.0f : avg;
      if constexpr (std::is_same_v<T, Wyq32f>) noise[c] = R2 > 0.0f ? (invArea * avg) / R2 : 0.0f;
      else noise[c] = ((std::is_same_v<T, Wyq8u> ? 1.5378700e-5f : 2.3283775e-10f) * invArea) * avg;
    }
  } else {
    for (int c = 0; c < Take; ++c) {
      const float nu = noise[c];
      if constexpr (!std::is_same_v<T, Wyq32f>) {
        if (Chans == 1) T_[c] = ((fh * R2) * fw) * nu;
        else if (Chans == 3 || Take == 3) T_[c] = ((nu * R2) * fw) * fh;
        else T_[c] = ((fw * R2) * fh) * nu;
      } else {
        if (Chans == 1) T_[c] = ((fh * R2) * fw) * nu;
        else if (Chans == 3 || Take == 3) T_[c] = ((nu * fw) * fh) * R2;
        else T_[c] = ((fw * fh) * R2) * nu;
      }
    }
  }
  if (Take == 3 && Chans == 4) T_[3] = T_[2];
  bool copy = false;
  for (int c = 0; c < Take; ++c) copy = copy || T_[c] < kEps;
  if (copy) {
    for (intptr_t y = 0; y < h; ++y) {
      const uint8_t* s = reinterpret_cast<const uint8_t*>(src) + y * static_cast<intptr_t>(ss);
      uint8_t* d = reinterpret_cast<uint8_t*>(dst) + y * static_cast<intptr_t>(ds);
      for (intptr_t x = 0; x < w; ++x)
        for (int c = 0; c < Take; ++c) simd::st(d + (x * Chans + c) * sizeof(T), ldAt<T>(s, x * Chans + c));
    }
    return StatusOk;
  }
  for (intptr_t y = 0; y < h; ++y) {
    float *m, *v;
    st.row(y, h, T_, m, v);
    const uint8_t* s = reinterpret_cast<const uint8_t*>(src) + y * static_cast<intptr_t>(ss);
    uint8_t* d = reinterpret_cast<uint8_t*>(dst) + y * static_cast<intptr_t>(ds);
    intptr_t x0 = 0;
    if constexpr (Chans == 1 && !std::is_same_v<T, Wyq32f>) x0 = outputRun<T>(s, d, m, v, T_[0], w);
    for (intptr_t x = x0; x < w; ++x)
      for (int c = 0; c < Take; ++c) {
        const intptr_t i = x * Chans + c;
        const float xv = static_cast<float>(ldAt<T>(s, i)), mu = m[i], var = v[i];
        const float g = (var - T_[c]) / var;
        simd::st(d + i * sizeof(T), storeValue<T>(mu + (xv - mu) * g));
      }
  }
  return StatusOk;
}

}  // namespace
}  // namespace wiener
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::wiener;

extern "C" StatusCode WYQ_FN(wyqiFilterWienerGetBufferSize)(Size2D roi, Size2D mask, int32_t channels,
                                                             int32_t* size) {
  if (!size) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (channels != 1 && channels != 3 && channels != 4) return ErrChannels;
  if (mask.width < 2 || mask.height < 2) return ErrMaskSize;
  const int64_t L = (channels == 1 ? int64_t(roi.width) + mask.width + 6 : int64_t(channels) * roi.width + 6) & ~int64_t(3);
  const int64_t bytes = L * 16 + 15;
  if (bytes > INT32_MAX) {
    *size = 0;
    return ErrSizeOverflow;
  }
  *size = static_cast<int32_t>(bytes);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiFilterWienerGetBufferSize);

#define WYQ_WIENER(TY, T, LAY, CHANS, TAKE)                                                                    \
  extern "C" StatusCode WYQ_FN(wyqiFilterWiener_##TY##_##LAY##R)(const T* src, int32_t ss, T* dst, int32_t ds, \
                                                                 Size2D roi, Size2D mask, Point2D anchor,    \
                                                                 Wyq32f* noise, Wyq8u* buffer) {             \
    return wiener<T, CHANS, TAKE>(src, ss, dst, ds, roi, mask, anchor, noise, buffer);                       \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(wyqiFilterWiener_##TY##_##LAY##R);
#define WYQ_WIENER_TYPE(TY, T)         \
  WYQ_WIENER(TY, T, C1, 1, 1)          \
  WYQ_WIENER(TY, T, C3, 3, 3)          \
  WYQ_WIENER(TY, T, C4, 4, 4)          \
  WYQ_WIENER(TY, T, AC4, 4, 3)
WYQ_WIENER_TYPE(8u, Wyq8u)
WYQ_WIENER_TYPE(16s, Wyq16s)
WYQ_WIENER_TYPE(32f, Wyq32f)
