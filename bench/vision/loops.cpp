// Vision filters and statistics against plain loops of wyq's own arithmetic, for the cases whose OpenCV
// rival rounds otherwise: the separable filter with binomial taps (8u, 8u16s, 16s, 16u, 32f; C1 and C3;
// kernels 3, 5, 9) and the L-form Gaussian (8u, 16u, 16s, 32f; C1 and C3; kernels 5 and 11), replicated
// borders; the layer down with the kernel 1 4 6 4 1 at rate 2 (8u C3, 16u and 32f C1 and C3); the mean and
// standard deviation (16u and 32f, 32f masked); at the 64 x 64 region and the whole 640 x 480 and
// 1920 x 1080 images. Each loop does the function's operations in its order and precision, so the
// start-up check holds it to the bit. The specs are initialised once per shape, outside the timed calls.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "bench_support.h"
#include "checked_image.h"
#include "image/image_bench.h"
#include "vision/filter_specs.h"
#include "wyq/wyqvision.h"

namespace wyq::bench {
namespace {

template <class T>
const T* rowAt(const T* p, intptr_t step, int y) {
  return reinterpret_cast<const T*>(reinterpret_cast<const uint8_t*>(p) + static_cast<intptr_t>(y) * step);
}
template <class T>
T* rowAt(T* p, intptr_t step, int y) {
  return reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(p) + static_cast<intptr_t>(y) * step);
}

// A source row with its replicated border, a pixels left and b right, into `padded`.
template <class T>
void padRow(const T* in, int w, int ch, int a, int b, T* padded) {
  for (int x = -a; x < w + b; ++x)
    for (int c = 0; c < ch; ++c) padded[(x + a) * ch + c] = in[std::clamp(x, 0, w - 1) * ch + c];
}

// ---- separable filter ------------------------------------------------------------------------------------

// The orders of the filter's row sums by source, channels and width: from the first product; four pairs
// of accumulators over blocks of eight taps from +0.0, then the rest in turn; even and odd taps from +0.0;
// in turn from +0.0; or, for 8u, the exact integer sum converted once.
enum class Order { FromFirst, Blocked, Paired, Simple, ExactInt };
template <class S, int Ch>
constexpr Order orderOf(int k) {
  constexpr bool u8 = std::is_same_v<S, Wyq8u>, s16 = std::is_same_v<S, Wyq16s>;
  if (k == 3 || k == 5) return u8 && (Ch == 3 || k == 5) ? Order::ExactInt : Order::FromFirst;
  if (Ch == 1 || u8 || s16) return k >= 8 ? Order::Blocked : Order::Simple;
  return Ch == 3 && std::is_same_v<S, float> ? Order::Paired : Order::Simple;
}

// The sum of p(0) ... p(K - 1) in order O (not ExactInt).
template <Order O, int K, class P>
inline float sumIn(const P& p) {
  if constexpr (O == Order::FromFirst) {
    float s = p(0);
    for (int j = 1; j < K; ++j) s = s + p(j);
    return s;
  } else if constexpr (O == Order::Blocked) {
    float A[4] = {}, B[4] = {};
    constexpr int e = K - K % 8;
    for (int g = 0; g < e; g += 8)
      for (int l = 0; l < 4; ++l) {
        A[l] = A[l] + p(g + l);
        B[l] = B[l] + p(g + 4 + l);
      }
    float s = ((A[0] + B[0]) + (A[2] + B[2])) + ((A[1] + B[1]) + (A[3] + B[3]));
    for (int j = e; j < K; ++j) s = s + p(j);
    return s;
  } else if constexpr (O == Order::Paired) {
    float E = 0.0f, Od = 0.0f;
    for (int j = 0; j < K / 2; ++j) {
      E = E + p(2 * j);
      Od = Od + p(2 * j + 1);
    }
    float s = E + Od;
    if (K & 1) s = s + p(K - 1);
    return s;
  } else {
    float s = 0.0f;
    for (int j = 0; j < K; ++j) s = s + p(j);
    return s;
  }
}

// The separable filter's arithmetic as a user would loop it, border replicated, the same K taps t for rows
// and columns (16-bit taps, held as floats, with their sum as the divisor for 8u and 16s sources; float
// taps otherwise): the row sums of fl(x_j t_j) in the row order (exact integer products for 8u and 16s),
// times fl(1 / divisor) for 16-bit taps, into a float image; then, a row at a time, the column sums of
// fl(t_k r_k) as the filter's ring holds the rows: two runs, taps 0 ... n1 - 1 and n1 ... K - 1 with
// n1 = K - y mod K, each with an even and an odd accumulator, the even one carried over (from +0.0), or
// in turn from +0.0 for a 16u destination; times fl(1 / divisor), clamped and truncated toward zero for
// the integer destinations. E and O are rows of accumulators.
template <class S, class D, int Ch, int K>
[[gnu::noinline]] void separableLoop(const S* s, intptr_t ss, D* d, intptr_t ds, int w, int h, const float* t,
                                     const Wyq16s* t16, int divisor, float* tmp, S* padded, float* E, float* O) {
  constexpr bool kInt = sizeof(S) == 1 || std::is_same_v<S, Wyq16s>;
  constexpr Order order = orderOf<S, Ch>(K);
  constexpr int a = (K - 1) >> 1;
  const int row = w * Ch;
  const float rec = kInt ? 1.0f / static_cast<float>(divisor) : 1.0f;
  for (int y = 0; y < h; ++y) {
    padRow(rowAt(s, ss, y), w, Ch, a, K - 1 - a, padded);
    float* out = tmp + static_cast<size_t>(y) * row;
    for (int i = 0; i < row; ++i) {
      const S* win = padded + i;
      float v;
      if constexpr (order == Order::ExactInt) {
        int32_t e = 0;
        for (int j = 0; j < K; ++j) e += static_cast<int32_t>(win[j * Ch]) * t16[j];
        v = static_cast<float>(e);
      } else {
        v = sumIn<order, K>([&](int j) { return static_cast<float>(win[j * Ch]) * t[j]; });
      }
      out[i] = kInt ? v * rec : v;
    }
  }
  const float* rows[K];
  for (int y = 0; y < h; ++y) {
    for (int j = 0; j < K; ++j) rows[j] = tmp + static_cast<size_t>(std::clamp(y - a + j, 0, h - 1)) * row;
    for (int x = 0; x < row; ++x) E[x] = 0.0f;
    if constexpr (std::is_same_v<D, Wyq16u>) {
      for (int j = 0; j < K; ++j)
        for (int x = 0; x < row; ++x) E[x] = E[x] + t[j] * rows[j][x];
    } else {
      const int n1 = K - y % K;
      for (int run = 0; run < 2; ++run) {
        const int from = run ? n1 : 0, n = run ? K - n1 : n1;
        if (n == 0) break;
        for (int x = 0; x < row; ++x) O[x] = 0.0f;
        for (int j = from; j + 1 < from + n; j += 2)
          for (int x = 0; x < row; ++x) {
            E[x] = E[x] + t[j] * rows[j][x];
            O[x] = O[x] + t[j + 1] * rows[j + 1][x];
          }
        for (int x = 0; x < row; ++x) E[x] = E[x] + O[x];
        if (n & 1)
          for (int x = 0, j = from + n - 1; x < row; ++x) E[x] = E[x] + t[j] * rows[j][x];
      }
    }
    D* out = rowAt(d, ds, y);
    for (int x = 0; x < row; ++x) {
      if constexpr (std::is_same_v<D, float>) {
        out[x] = E[x];
      } else {
        constexpr float lo = std::is_same_v<D, Wyq16s> ? -32768.0f : 0.0f;
        constexpr float hi = std::is_same_v<D, Wyq8u> ? 255.0f : std::is_same_v<D, Wyq16s> ? 32767.0f : 65535.0f;
        const float v = kInt ? E[x] * rec : E[x];
        out[x] = static_cast<D>(static_cast<int32_t>(std::clamp(v, lo, hi)));
      }
    }
  }
}

template <class S, class D, int K>
auto separableLoopOf(int ch) {
  return ch == 1 ? &separableLoop<S, D, 1, K> : &separableLoop<S, D, 3, K>;
}

template <class S, class D = S>
void separableVsLoop(const std::string& type, int ch, int k) {
  const std::string name = "wyqiFilterSeparable_" + type + "_C" + std::to_string(ch) + "R_L";
  const Separable<S, D> f(name, ch, k);
  if (!f) return;
  const int px = ch * static_cast<int>(sizeof(S)), pxOut = ch * static_cast<int>(sizeof(D));
  // The loop's taps: the 16-bit ones as floats (exact) with their sum as the divisor, or the float ones.
  std::vector<float> t(k);
  for (int i = 0; i < k; ++i) t[i] = f.kInt16Taps ? static_cast<float>(f.taps16[i]) : f.taps[i];
  const int divisor = f.kInt16Taps ? f.sum : 0;
  const auto loop = k == 3 ? separableLoopOf<S, D, 3>(ch) : k == 5 ? separableLoopOf<S, D, 5>(ch)
                                                                   : separableLoopOf<S, D, 9>(ch);
  checkedPair(
      name.substr(4) + "_k" + std::to_string(k), "loop", px,
      [=](const ImageShape& s) {
        const auto m = f.made(s);
        return [=] { f.call(s, m); };
      },
      [=](const ImageShape& s) {
        const size_t row = static_cast<size_t>(s.width) * ch;
        auto tmp = std::make_shared<std::vector<float>>(row * (s.height + 2));  // the image, then E and O
        auto padded = std::make_shared<std::vector<S>>(static_cast<size_t>(s.width + k) * ch);
        return [=] {
          float* acc = tmp->data() + row * s.height;
          loop(reinterpret_cast<const S*>(src()), s.step(px), reinterpret_cast<D*>(dst()), s.step(pxOut), s.width,
               s.height, t.data(), f.taps16.data(), divisor, tmp->data(), padded->data(), acc, acc + row);
        };
      },
      exactOn<S>());
}

// ---- L-form Gaussian -------------------------------------------------------------------------------------

// The L form's arithmetic as a user would loop it, border replicated: for each output the pairs
// P(d) = x(-d) + x(d) (integers added exactly and converted, floats rounded once) times the spec's taps
// from distance r in, then the centre, each product and sum rounded on its own, in rows into a float
// image; the same over the rows (float pairs); for the integer types rounded to nearest and saturated.
template <class T>
[[gnu::noinline]] void gaussianLoop(const T* s, intptr_t ss, T* d, intptr_t ds, int w, int h, int ch, const float* t,
                                    int k, float* tmp, T* padded, float* q) {
  const int r = k / 2, row = w * ch;
  auto pair = [](T u, T v) {
    if constexpr (std::is_same_v<T, float>) return u + v;
    else return static_cast<float>(static_cast<int32_t>(u) + static_cast<int32_t>(v));
  };
  for (int y = 0; y < h; ++y) {
    padRow(rowAt(s, ss, y), w, ch, r, r, padded);
    float* out = tmp + static_cast<size_t>(y) * row;
    const T* p = padded;
    for (int i = 0; i < row; ++i) out[i] = pair(p[i], p[i + 2 * r * ch]) * t[0];
    for (int j = 1; j < r; ++j)
      for (int i = 0; i < row; ++i) out[i] = out[i] + pair(p[i + j * ch], p[i + (2 * r - j) * ch]) * t[j];
    for (int i = 0; i < row; ++i) out[i] = out[i] + static_cast<float>(p[i + r * ch]) * t[r];
  }
  const float* rows[64];
  for (int y = 0; y < h; ++y) {
    for (int j = 0; j < k; ++j) rows[j] = tmp + static_cast<size_t>(std::clamp(y - r + j, 0, h - 1)) * row;
    for (int x = 0; x < row; ++x) q[x] = (rows[0][x] + rows[2 * r][x]) * t[0];
    for (int j = 1; j < r; ++j)
      for (int x = 0; x < row; ++x) q[x] = q[x] + (rows[j][x] + rows[2 * r - j][x]) * t[j];
    T* out = rowAt(d, ds, y);
    for (int x = 0; x < row; ++x) {
      const float v = q[x] + rows[r][x] * t[r];
      if constexpr (std::is_same_v<T, float>) {
        out[x] = v;
      } else {
        using L = std::numeric_limits<T>;
        out[x] = static_cast<T>(
            std::nearbyint(std::clamp(v, static_cast<float>(L::min()), static_cast<float>(L::max()))));
      }
    }
  }
}

// The L-form Gaussian of T against the plain loop of its own arithmetic, checked to the bit.
template <class T>
void gaussianVsLoop(const std::string& type, int ch, int k) {
  const std::string entry = "wyqiFilterGaussian_" + type + "_C" + std::to_string(ch) + "R_L";
  const auto fn = wyqFunction<GaussFn<T>>(entry.c_str());
  const SpecsL specs;
  if (!fn || !specs) return;
  const int px = ch * static_cast<int>(sizeof(T));
  checkedPair(
      entry.substr(4) + "_k" + std::to_string(k), "loop", px,
      [=](const ImageShape& s) {
        const auto m = specs.made(s, k, elemOf<T>(), ch);
        return [=] {
          const T zero[3] = {};
          fn(reinterpret_cast<const T*>(src()), s.step(px), reinterpret_cast<T*>(dst()), s.step(px),
             {s.width, s.height}, BorderRepl, zero, m.get(), m.buf->data());
        };
      },
      [=](const ImageShape& s) {
        // The spec's taps sit at the first 64-byte boundary from its byte 20 on.
        const auto m = specs.made(s, k, elemOf<T>(), ch);
        const uintptr_t at = (reinterpret_cast<uintptr_t>(m.spec->data()) + 20 + 63) & ~uintptr_t{63};
        auto taps = std::make_shared<std::vector<float>>(k / 2 + 1);
        std::memcpy(taps->data(), reinterpret_cast<const void*>(at), taps->size() * sizeof(float));
        const size_t row = static_cast<size_t>(s.width) * ch;
        auto tmp = std::make_shared<std::vector<float>>(row * (s.height + 1));  // the image, then a row of sums
        auto padded = std::make_shared<std::vector<T>>(static_cast<size_t>(s.width + k) * ch);
        return [=] {
          gaussianLoop(reinterpret_cast<const T*>(src()), s.step(px), reinterpret_cast<T*>(dst()), s.step(px),
                       s.width, s.height, ch, taps->data(), k, tmp->data(), padded->data(),
                       tmp->data() + row * s.height);
        };
      },
      exactOn<T>());
}

// ---- means and standard deviations ------------------------------------------------------------------------

// The mean and population deviation as the library defines them, looped as a user would: 8u and 16u
// gather the count, the sum and the sum of squares as exact integers (16u forms the variance about the
// offset 32768 in the library's steps); 32f sums values and single-precision squares in four lanes by
// column mod 4 from the row start, joined into double totals lane by lane after every row (masked, or
// unmasked from 5,000 pixels and a width of 4 up to 100,000), after every pair of rows (larger), or added
// in single precision once at the end (smaller); where the variance is small against the mean a second
// pass sums (x - m)^2 in single precision about the mean as a float. An unselected pixel adds +0.
template <class T>
[[gnu::noinline]] void meanStdDevLoop(const T* s, intptr_t ss, const uint8_t* mask, intptr_t ms, int w, int h,
                                      double* mean, double* dev) {
  int64_t n = 0;
  double mu = 0.0, var = 0.0;
  const bool masked = mask != nullptr;
  if constexpr (std::is_integral_v<T>) {
    uint64_t s1 = 0, s2 = 0;
    for (int y = 0; y < h; ++y) {
      const T* r = rowAt(s, ss, y);
      const uint8_t* m = masked ? mask + y * ms : nullptr;
      for (int x = 0; x < w; ++x) {
        const uint64_t e = m && !m[x] ? 0 : r[x];
        s1 += e;
        s2 += e * e;
        n += !m || m[x];
      }
    }
    if (n == 0) {
      *mean = *dev = 0.0;
      return;
    }
    const double d1 = static_cast<double>(static_cast<int64_t>(s1)), d2 = static_cast<double>(static_cast<int64_t>(s2));
    mu = d1 / static_cast<double>(n);
    if constexpr (sizeof(T) == 2) {
      const int64_t n30 = n << 30;
      const double l = d2 - (65536.0 * d1 - static_cast<double>(n30));
      const double o = static_cast<double>(static_cast<int64_t>(s1) * 65536 - n30);
      var = (l + o) / static_cast<double>(n) - mu * mu;
    } else {
      var = d2 / static_cast<double>(n) - mu * mu;
    }
    *mean = mu;
    *dev = std::sqrt(std::fabs(var));
  } else {
    enum { Once, Row, RowPair } merge = Row;
    const int64_t px = static_cast<int64_t>(w) * h;
    if (!masked) merge = px <= 5000 || w < 4 ? Once : px < 100000 ? Row : RowPair;
    float l1[4] = {}, l2[4] = {};
    double t1 = 0.0, t2 = 0.0;
    auto join = [&] {
      for (int j = 0; j < 4; ++j) {
        t1 += static_cast<double>(l1[j]);
        t2 += static_cast<double>(l2[j]);
        l1[j] = l2[j] = 0.0f;
      }
    };
    for (int y = 0; y < h; ++y) {
      const float* r = rowAt(s, ss, y);
      if (masked) {
        const uint8_t* m = mask + y * ms;
        for (int x = 0; x < w; ++x) {
          const float e = m[x] ? r[x] : 0.0f;
          l1[x & 3] += e;
          l2[x & 3] += e * e;
          n += m[x] != 0;
        }
      } else {
        for (int x = 0; x < w; ++x) {
          l1[x & 3] += r[x];
          l2[x & 3] += r[x] * r[x];
        }
        n += w;
      }
      if (merge == Row || (merge == RowPair && (y & 1))) join();
    }
    if (merge == Once) {
      t1 = static_cast<double>(((l1[0] + l1[1]) + l1[2]) + l1[3]);
      t2 = static_cast<double>(((l2[0] + l2[1]) + l2[2]) + l2[3]);
    } else {
      join();
    }
    if (n == 0) {
      *mean = *dev = 0.0;
      return;
    }
    const double dn = static_cast<double>(n);
    mu = t1 / dn;
    var = t2 / dn - mu * mu;
    double sd = std::sqrt(std::fabs(var));
    if (0.05 * mu * mu > sd * sd) {
      // Four lanes masked, eight unmasked, added in order.
      float l[8] = {};
      const int lanes = masked ? 4 : 8;
      const float fm = static_cast<float>(mu);
      for (int y = 0; y < h; ++y) {
        const float* r = rowAt(s, ss, y);
        const uint8_t* m = masked ? mask + y * ms : nullptr;
        for (int x = 0; x < w; ++x) {
          if (m && !m[x]) continue;
          const float d = r[x] - fm;
          l[x & (lanes - 1)] += d * d;
        }
      }
      float q = l[0];
      for (int j = 1; j < lanes; ++j) q += l[j];
      sd = std::sqrt(static_cast<double>(q) / dn);
    }
    *mean = mu;
    *dev = sd;
  }
}

// A check mask that selects about half the pixels (the general check data is non-zero almost everywhere);
// the timed rows' mask, source slot 3, selects every pixel.
void fillHalfMask(uint8_t* p, size_t bytes, int slot, bool) {
  fillXorshift<Wyq8u>(p, bytes, slot, [](uint64_t x) { return static_cast<Wyq8u>(x >> 63 ? 1 + (x >> 8) % 255 : 0); });
}

// Mean_StdDev_<t>_C1R or, masked, _C1MR against meanStdDevLoop; both sides put the mean and the deviation
// at dst(), where the check compares them to the bit.
template <class T>
void meanStdDevVsLoop(const std::string& type, bool masked) {
  const std::string name = "wyqiMean_StdDev_" + type + (masked ? "_C1MR" : "_C1R");
  using SD = StatusCode (*)(const T*, int32_t, Size2D, Wyq64f*, Wyq64f*);
  using SDM = StatusCode (*)(const T*, int32_t, const Wyq8u*, int32_t, Size2D, Wyq64f*, Wyq64f*);
  const auto one = masked ? nullptr : wyqFunction<SD>(name.c_str());
  const auto withMask = masked ? wyqFunction<SDM>(name.c_str()) : nullptr;
  if (!one && !withMask) return;
  constexpr int px = sizeof(T);
  auto out = [] { return reinterpret_cast<double*>(dst()); };
  Verify verify = exactOn<T>();
  if (masked) verify.fill[3] = &fillHalfMask;
  checkedPair(
      name.substr(4), "loop", px,
      [=](const ImageShape& s) {
        return [=] {
          const T* a = reinterpret_cast<const T*>(src());
          if (one) one(a, s.step(px), {s.width, s.height}, out(), out() + 1);
          else withMask(a, s.step(px), src(3), s.step(1), {s.width, s.height}, out(), out() + 1);
        };
      },
      [=](const ImageShape& s) {
        return [=] {
          meanStdDevLoop(reinterpret_cast<const T*>(src()), s.step(px), masked ? src(3) : nullptr, s.step(1), s.width,
                         s.height, out(), out() + 1);
        };
      },
      verify);
}

// ---- pyramid layer down ----------------------------------------------------------------------------------

template <class T, class K>
using DownSize = StatusCode (*)(Size2D, Wyq32f, int32_t, int32_t*, int32_t*);
template <class T, class K>
using DownInit = StatusCode (*)(LayerDownSpec**, Size2D, Wyq32f, const K*, int32_t, int32_t, Wyq8u*, Wyq8u*);
template <class T>
using DownRun = StatusCode (*)(const T*, int32_t, Size2D, T*, int32_t, Size2D, LayerDownSpec*);

// Layer down at rate 2 as a user would loop it, rows and columns mirrored without repeating the edge
// pixel, the even rows and columns kept. 8u and 16u: along the rows the exact integer sum
// t_0 p(x) + sum_d t_d (p(x - d) + p(x + d)), shifted right by hs (toward minus infinity); down the
// columns in single precision F = ((M T_0 + U_1 T_1) + U_2 T_2) + ... over the exact pair sums U_d of
// those rows (3 taps U_1 T_1 + M T_0, 5 taps M T_0 + (U_1 T_1 + U_2 T_2)), F 2^-shift clamped to int16
// (8u) and rounded to nearest even; then floor((v + 4) / 8) saturated. 32f, 5 taps, with the rounded pair
// sums P_d: along the rows (P_1 t_1 + p t_0) + P_2 t_2 (C1) or (P_2 t_2 + P_1 t_1) + p t_0 (C3), down the
// columns (M t_0 + P_1 t_1) + P_2 t_2. t (integers) and tf (floats) are the spec's taps from the centre
// out; work holds the filtered rows (int32 or float), then a bordered source row.
template <class T, int Ch>
[[gnu::noinline]] void layerDownLoop(const T* s, intptr_t ss, int w, int h, T* d, intptr_t ds, const int32_t* t,
                                     const float* tf, int k, int hs, float scale, void* work) {
  constexpr bool f32 = std::is_same_v<T, float>;
  using I = std::conditional_t<f32, float, int32_t>;
  I* rows = static_cast<I*>(work);
  const int r = k / 2, dw = (w + 1) / 2, dh = (h + 1) / 2, n = dw * Ch;
  auto mirror = [](int i, int m) { return i < 0 ? -i : i >= m ? 2 * (m - 1) - i : i; };
  T* padded = reinterpret_cast<T*>(rows + static_cast<size_t>(h) * n);
  for (int y = 0; y < h; ++y) {
    // The row with its mirrored border, so that the sums run without index rules.
    const T* in = rowAt(s, ss, y);
    for (int x = -r; x < w + r; ++x)
      for (int c = 0; c < Ch; ++c) padded[(x + r) * Ch + c] = in[mirror(x, w) * Ch + c];
    I* o = rows + static_cast<size_t>(y) * n;
    for (int x = 0; x < dw; ++x)
      for (int c = 0; c < Ch; ++c) {
        const T* p = padded + (2 * x + r) * Ch + c;
        auto at = [&](int j) { return p[j * Ch]; };
        if constexpr (f32) {
          auto P = [&](int j) { return at(-j) + at(j); };
          o[x * Ch + c] = Ch == 1 ? (P(1) * tf[1] + at(0) * tf[0]) + P(2) * tf[2]
                                  : (P(2) * tf[2] + P(1) * tf[1]) + at(0) * tf[0];
        } else {
          // Below 2^31 for 16-bit sources and the kernel's taps (sum 2^13 or 2^12): no wrap, no saturation.
          int32_t q = t[0] * int32_t{at(0)};
          for (int j = 1; j <= r; ++j) q += t[j] * (int32_t{at(-j)} + int32_t{at(j)});
          o[x * Ch + c] = q >> hs;
        }
      }
  }
  const I* win[64];
  for (int y = 0; y < dh; ++y) {
    for (int j = -r; j <= r; ++j) win[j + r] = rows + static_cast<size_t>(mirror(2 * y + j, h)) * n;
    T* o = rowAt(d, ds, y);
    for (int e = 0; e < n; ++e) {
      if constexpr (f32) {
        auto P = [&](int j) { return win[r - j][e] + win[r + j][e]; };
        o[e] = (win[r][e] * tf[0] + P(1) * tf[1]) + P(2) * tf[2];
        continue;
      } else {
        auto U = [&](int j) { return static_cast<float>(int64_t{win[r - j][e]} + win[r + j][e]); };
        const float m = static_cast<float>(win[r][e]);
        float F;
        if (k == 3) {
          F = U(1) * tf[1] + m * tf[0];
        } else if (k == 5) {
          F = m * tf[0] + (U(1) * tf[1] + U(2) * tf[2]);
        } else {
          F = m * tf[0];
          for (int j = 1; j <= r; ++j) F = F + U(j) * tf[j];
        }
        float v = F * scale;
        if constexpr (sizeof(T) == 1) v = std::clamp(v, -32768.0f, 32767.0f);
        const float rv = std::nearbyint(v);
        const int32_t q =
            rv >= 2147483648.0f ? INT32_MAX : rv <= -2147483648.0f ? INT32_MIN : static_cast<int32_t>(rv);
        const int32_t u = (q >> 3) + (((q & 7) + 4) >> 3), hi = sizeof(T) == 1 ? 255 : 65535;
        o[e] = static_cast<T>(std::clamp(u, 0, hi));
      }
    }
  }
}

// The layer down of T, Ch channels, kernel 1 4 6 4 1 at rate 2, against layerDownLoop, checked to the bit.
// The spec's taps: 8u and 16u the kernel times 16384 over its sum, shifted right by 1 (8u) or 2 (16u), the
// rows' shift 8 or 10, the columns' 15 or 11; 32f the kernel over its sum.
template <class T, class K>
void layerDownVsLoop(const std::string& type, int ch) {
  const std::string sfx = type + (ch == 1 ? "_C1R" : "_C3R");
  const auto size = wyqFunction<DownSize<T, K>>(("wyqiPyramidLayerDownGetSize_" + sfx).c_str());
  const auto init = wyqFunction<DownInit<T, K>>(("wyqiPyramidLayerDownInit_" + sfx).c_str());
  const auto run = wyqFunction<DownRun<T>>(("wyqiPyramidLayerDown_" + sfx).c_str());
  if (!size || !init || !run) return;
  constexpr bool is8u = sizeof(T) == 1;
  const int px = static_cast<int>(sizeof(T)) * ch;
  const K kernel[5] = {1, 4, 6, 4, 1};
  std::vector<int32_t> t(3);
  std::vector<float> tf(3);
  for (int j = 0; j <= 2; ++j) {
    t[j] = (static_cast<int32_t>(kernel[2 + j]) * 16384 / 16) >> (is8u ? 1 : 2);
    tf[j] = std::is_same_v<T, float> ? static_cast<float>(kernel[2 + j]) / 16.0f : static_cast<float>(t[j]);
  }
  checkedPair(
      "PyramidLayerDown_" + sfx, "loop", px,
      [=](const ImageShape& s) {
        const Size2D roi{s.width, s.height}, d{(s.width + 1) / 2, (s.height + 1) / 2};
        int32_t specSize = 0, bufSize = 0;
        size(roi, 2.0f, 5, &specSize, &bufSize);
        auto mem = std::make_shared<std::vector<Wyq8u>>(specSize);
        std::vector<Wyq8u> buf(bufSize > 0 ? bufSize : 8);
        LayerDownSpec* spec = nullptr;
        init(&spec, roi, 2.0f, kernel, 5, 2, mem->data(), buf.data());
        return [=] {
          (void)mem;
          run(reinterpret_cast<const T*>(src()), s.step(px), roi, reinterpret_cast<T*>(dst()), d.width * px, d, spec);
        };
      },
      [=](const ImageShape& s) {
        const int dw = (s.width + 1) / 2;
        // The filtered rows (int32 or float), then a bordered source row (elements of at most 4 bytes).
        auto rows = std::make_shared<std::vector<int32_t>>(static_cast<size_t>(dw) * ch * s.height +
                                                           static_cast<size_t>(s.width + 4) * ch);
        return [=] {
          auto loop = ch == 1 ? &layerDownLoop<T, 1> : &layerDownLoop<T, 3>;
          loop(reinterpret_cast<const T*>(src()), s.step(px), s.width, s.height, reinterpret_cast<T*>(dst()), dw * px,
               t.data(), tf.data(), 5, is8u ? 8 : 10, is8u ? 1.0f / 32768.0f : 1.0f / 2048.0f, rows->data());
        };
      },
      exactOn<T>());
}

void registerLoopCases() {
  for (int k : {3, 5, 9})
    for (int ch : {1, 3}) {
      separableVsLoop<Wyq8u>("8u", ch, k);
      separableVsLoop<Wyq8u, Wyq16s>("8u16s", ch, k);
      separableVsLoop<Wyq16s>("16s", ch, k);
      separableVsLoop<Wyq16u>("16u", ch, k);
      separableVsLoop<Wyq32f>("32f", ch, k);
    }
  for (int k : {5, 11})
    for (int ch : {1, 3}) {
      gaussianVsLoop<Wyq8u>("8u", ch, k);
      gaussianVsLoop<Wyq16u>("16u", ch, k);
      gaussianVsLoop<Wyq16s>("16s", ch, k);
      gaussianVsLoop<Wyq32f>("32f", ch, k);
    }
  // 8u C1 takes the binomial path, whose bytes OpenCV's pyrDown gives (pyramid.cpp checks them).
  layerDownVsLoop<Wyq8u, Wyq16s>("8u", 3);
  for (int ch : {1, 3}) {
    layerDownVsLoop<Wyq16u, Wyq16s>("16u", ch);
    layerDownVsLoop<Wyq32f, Wyq32f>("32f", ch);
  }
  meanStdDevVsLoop<Wyq16u>("16u", false);
  meanStdDevVsLoop<Wyq32f>("32f", false);
  meanStdDevVsLoop<Wyq32f>("32f", true);
}

const CaseSource kLoopCases(registerLoopCases);

}  // namespace
}  // namespace wyq::bench
