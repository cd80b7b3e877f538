// Vision filters and statistics against plain loops of wyq's own arithmetic, for the cases whose OpenCV
// rival rounds otherwise: the separable filter with binomial taps (8u, 8u16s, 16s, 16u, 32f; C1 and C3;
// kernels 3, 5, 7, 9) and the L-form Gaussian (8u, 16u, 16s, 32f; C1 and C3; kernels 5 and 11), replicated
// borders; the layer down with the kernel 1 4 6 4 1 at rate 2 (8u C3, 16u and 32f C1 and C3) and the layer
// up with it (8u and 32f, C1 and C3); the Harris response (8u and 32f, windows and apertures 3 and 5); the
// mean and standard deviation (16u and 32f, 32f masked); at the 64 x 64 region and the whole 640 x 480 and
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
#include "wyq/wyqimage.h"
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
  const auto loop = k == 3   ? separableLoopOf<S, D, 3>(ch)
                    : k == 5 ? separableLoopOf<S, D, 5>(ch)
                    : k == 7 ? separableLoopOf<S, D, 7>(ch)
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

// Mirrored without repeating the edge pixel, one reflection (all the layers reach); a line of one pixel
// repeats it.
inline int mirror101(int i, int n) { return n == 1 ? 0 : i < 0 ? -i : i >= n ? 2 * (n - 1) - i : i; }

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
  T* padded = reinterpret_cast<T*>(rows + static_cast<size_t>(h) * n);
  for (int y = 0; y < h; ++y) {
    // The row with its mirrored border, so that the sums run without index rules.
    const T* in = rowAt(s, ss, y);
    for (int x = -r; x < w + r; ++x)
      for (int c = 0; c < Ch; ++c) padded[(x + r) * Ch + c] = in[mirror101(x, w) * Ch + c];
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
    for (int j = -r; j <= r; ++j) win[j + r] = rows + static_cast<size_t>(mirror101(2 * y + j, h)) * n;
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
  const LayerDown<T, K> f(sfx);
  if (!f) return;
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
      "PyramidLayerDown_" + sfx, "loop", px, f.side(px),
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

// ---- pyramid layer up ------------------------------------------------------------------------------------

// Layer up with the kernel 1 4 6 4 1 at rate 2 as a user would loop it, a source of at least 2 x 2 pixels
// into twice its size, rows and columns mirrored without repeating the edge pixel. Output 2m takes the
// sources m - 1, m, m + 1 with the taps t4, t2, t0, output 2m + 1 the sources m, m + 1 with t3, t1, in
// that order; every position's taps sum to the same weight, whose reciprocal is rcp. 8u: the taps are the
// kernel times 2^15 over its sum, along the rows the exact integer sum, float(sum) * rcp + 128 truncated
// and shifted right by 8, down the columns the exact sum of those rows, float(sum) * rcp + 2^21 truncated,
// shifted right by 22 and clamped to 0 ... 255 (every float step exact here). 32f three channels: the taps
// the kernel over its sum, each axis summed from +0.0 product by product, times rcp = 2. 32f one channel
// (the closed form): along the rows E = (6 s(m) + s(m - 1)) + s(m + 1) and O = (s(m) + s(m + 1)) * 4, down
// the columns ((6 R(m) + R(m - 1)) + R(m + 1)) / 64 and (R(m) + R(m + 1)) / 16. rows: h + 2 rows of
// 2w * Ch values (source rows -1 ... h), then a bordered source row.
template <class T, int Ch>
[[gnu::noinline]] void layerUpLoop(const T* s, intptr_t ss, int w, int h, T* d, intptr_t ds, const int32_t* t,
                                   const float* tf, void* work) {
  constexpr bool f32 = std::is_same_v<T, float>, closed = f32 && Ch == 1;
  using R = std::conditional_t<f32, float, int32_t>;
  const int n = 2 * w * Ch;
  R* rows = static_cast<R*>(work);
  T* padded = reinterpret_cast<T*>(rows + static_cast<size_t>(h + 2) * n);
  for (int i = -1; i <= h; ++i) {
    const T* in = rowAt(s, ss, mirror101(i, h));
    for (int x = -1; x <= w; ++x)
      for (int c = 0; c < Ch; ++c) padded[(x + 1) * Ch + c] = in[mirror101(x, w) * Ch + c];
    R* o = rows + static_cast<size_t>(i + 1) * n;
    for (int m = 0; m < w; ++m)
      for (int c = 0; c < Ch; ++c) {
        const T* p = padded + (m + 1) * Ch + c;
        const T l = p[-Ch], x0 = p[0], x1 = p[Ch];
        R& ev = o[2 * m * Ch + c];
        R& od = o[(2 * m + 1) * Ch + c];
        if constexpr (closed) {
          ev = (6.0f * x0 + l) + x1;
          od = (x0 + x1) * 4.0f;
        } else if constexpr (f32) {
          float e = 0.0f, q = 0.0f;
          e += l * tf[4];
          e += x0 * tf[2];
          e += x1 * tf[0];
          q += x0 * tf[3];
          q += x1 * tf[1];
          ev = e * 2.0f;
          od = q * 2.0f;
        } else {
          const int32_t e = t[4] * l + t[2] * x0 + t[0] * x1, q = t[3] * x0 + t[1] * x1;
          ev = static_cast<int32_t>(static_cast<float>(e) * 8.0f + 128.0f) >> 8;
          od = static_cast<int32_t>(static_cast<float>(q) * 8.0f + 128.0f) >> 8;
        }
      }
  }
  for (int m = 0; m < h; ++m) {
    const R* a = rows + static_cast<size_t>(m) * n;  // source row m - 1
    const R* b = a + n;
    const R* c = b + n;
    T* ev = rowAt(d, ds, 2 * m);
    T* od = rowAt(d, ds, 2 * m + 1);
    for (int x = 0; x < n; ++x) {
      if constexpr (closed) {
        ev[x] = ((6.0f * b[x] + a[x]) + c[x]) * 0.015625f;
        od[x] = (b[x] + c[x]) * 0.0625f;
      } else if constexpr (f32) {
        float e = 0.0f, q = 0.0f;
        e += tf[4] * a[x];
        e += tf[2] * b[x];
        e += tf[0] * c[x];
        q += tf[3] * b[x];
        q += tf[1] * c[x];
        ev[x] = e * 2.0f;
        od[x] = q * 2.0f;
      } else {
        const int32_t e = t[4] * a[x] + t[2] * b[x] + t[0] * c[x], q = t[3] * b[x] + t[1] * c[x];
        ev[x] = static_cast<T>(std::clamp(static_cast<int32_t>(static_cast<float>(e) * 8.0f + 2097152.0f) >> 22, 0, 255));
        od[x] = static_cast<T>(std::clamp(static_cast<int32_t>(static_cast<float>(q) * 8.0f + 2097152.0f) >> 22, 0, 255));
      }
    }
  }
}

// The layer up of T, Ch channels, kernel 1 4 6 4 1 at rate 2, against layerUpLoop, checked to the bit on
// pyramid.cpp's shapes: the source is half the shape, the destination the shape itself.
template <class T, class K>
void layerUpVsLoop(const std::string& type, int ch) {
  const std::string sfx = type + (ch == 1 ? "_C1R" : "_C3R");
  const LayerUp<T, K> f(sfx);
  if (!f) return;
  const int px = static_cast<int>(sizeof(T)) * ch;
  const K kernel[5] = {1, 4, 6, 4, 1};
  std::vector<int32_t> t(5);
  std::vector<float> tf(5);
  for (int j = 0; j < 5; ++j) {
    t[j] = static_cast<int32_t>(kernel[j]) * 32768 / 64;
    tf[j] = static_cast<float>(kernel[j]) / 16.0f;
  }
  checkedPair(
      "PyramidLayerUp_" + sfx, "loop", px, f.side(px),
      [=](const ImageShape& s) {
        const int w = s.width / 2, h = s.height / 2;
        // The row-pass rows (int32 or float), then a bordered source row (elements of at most 4 bytes).
        auto rows = std::make_shared<std::vector<int32_t>>(static_cast<size_t>(h + 2) * 2 * w * ch +
                                                           static_cast<size_t>(w + 2) * ch);
        return [=] {
          auto loop = ch == 1 ? &layerUpLoop<T, 1> : &layerUpLoop<T, 3>;
          loop(reinterpret_cast<const T*>(src()), s.step(px), w, h, reinterpret_cast<T*>(dst()), s.width * px,
               t.data(), tf.data(), rows->data());
        };
      },
      exactOn<T>(), ImageShape{44, 22});
}

// ---- Harris corner response --------------------------------------------------------------------------------

// The Harris response's arithmetic as a user would loop it, replicated edges, window wnd (odd) and Sobel
// aperture ap (3 or 5), for sources of at least wnd + ap - 1 pixels each way. The gradients in the
// library's fixed order (exact integers for 8u): 3 x 3, S = (T + 2M) + B and D = B - T down the columns,
// gx = S(x - 1) - S(x + 1), gy = (D(x - 1) + 2D(x)) + D(x + 1); 5 x 5, V = (((R-2 + 4R-1) + 6R0) + 4R+1) + R+2
// and E = (R+2 - R-2) + 2(R+1 - R-1), gx = ((V(x - 2) + 2V(x - 1)) - 2V(x + 1)) - V(x + 2),
// gy = ((((E(x - 2) + 4E(x - 1)) + 6E(x)) + 4E(x + 1)) + E(x + 2). The products gx gx, gx gy, gy gy in
// single precision, replicated to the window's reach. The window sums are running double sums that start
// anew in every rectangle of the library's split (part of the defined result: a top strip of a0 + r
// rows, left and right strips of a0 + r and a1 + r columns, a bottom strip of a1 + r rows, the inside in
// tiles from a budget of N pixels; the whole image where a side is at most a0 + r + a1 + r): per column
// the first window's rows in turn, then c + (entering - leaving); along a row the first window's columns in
// turn, then S + (entering - leaving); either formed anew after a non-finite leaving value. The mean is
// float(S) * fl(1 / wnd^2), the response ((a e - b b) - t (k t)) * c with t = a + e. planes: three
// products of (W + wnd - 1) x (H + wnd - 1), the padded source, the columns of a row and the column sums.
struct HarrisWork {
  std::vector<float> planes, cols;
  std::vector<double> sums;
  std::vector<int32_t> padded;  // int32 or float
};
template <class T>
[[gnu::noinline]] void harrisLoop(const T* s, intptr_t ss, float* d, intptr_t ds, int W, int H, int wnd, int ap,
                                  float k, float c, int N, HarrisWork& wk) {
  using V = std::conditional_t<std::is_same_v<T, float>, float, int32_t>;
  const int r = ap / 2, a0 = (wnd - 1) / 2, a1 = wnd / 2;
  const int PW = W + wnd - 1, PH = H + wnd - 1, SW = W + 2 * r;
  const size_t plane = static_cast<size_t>(PW) * PH;
  float* const P[3] = {wk.planes.data(), wk.planes.data() + plane, wk.planes.data() + 2 * plane};
  V* src = reinterpret_cast<V*>(wk.padded.data());
  for (int y = -r; y < H + r; ++y) {
    const T* in = rowAt(s, ss, std::clamp(y, 0, H - 1));
    V* o = src + static_cast<size_t>(y + r) * SW;
    for (int x = -r; x < W + r; ++x) o[x + r] = static_cast<V>(in[std::clamp(x, 0, W - 1)]);
  }
  V* colA = reinterpret_cast<V*>(wk.cols.data());
  V* colB = colA + SW;
  for (int y = 0; y < H; ++y) {
    const V* R0 = src + static_cast<size_t>(y + r) * SW;
    if (ap == 3) {
      for (int x = 0; x < SW; ++x) {
        const V t = R0[x - SW], m = R0[x], b = R0[x + SW];
        colA[x] = (t + 2 * m) + b;
        colB[x] = b - t;
      }
    } else {
      for (int x = 0; x < SW; ++x) {
        const V u2 = R0[x - 2 * SW], u1 = R0[x - SW], m = R0[x], d1 = R0[x + SW], d2 = R0[x + 2 * SW];
        colA[x] = (((u2 + 4 * u1) + 6 * m) + 4 * d1) + d2;
        colB[x] = (d2 - u2) + 2 * (d1 - u1);
      }
    }
    float* p0 = P[0] + static_cast<size_t>(y + a0) * PW + a0;
    float* p1 = P[1] + static_cast<size_t>(y + a0) * PW + a0;
    float* p2 = P[2] + static_cast<size_t>(y + a0) * PW + a0;
    for (int x = 0; x < W; ++x) {
      const V* v = colA + x + r;
      const V* e = colB + x + r;
      V gx, gy;
      if (ap == 3) {
        gx = v[-1] - v[1];
        gy = (e[-1] + 2 * e[0]) + e[1];
      } else {
        gx = ((v[-2] + 2 * v[-1]) - 2 * v[1]) - v[2];
        gy = ((((e[-2] + 4 * e[-1]) + 6 * e[0]) + 4 * e[1]) + e[2]);
      }
      const float u = static_cast<float>(gx), q = static_cast<float>(gy);
      p0[x] = u * u;
      p1[x] = u * q;
      p2[x] = q * q;
    }
  }
  // The products replicated to the window's reach.
  for (float* p : P) {
    for (int y = a0; y < a0 + H; ++y) {
      float* row = p + static_cast<size_t>(y) * PW;
      for (int x = 0; x < a0; ++x) row[x] = row[a0];
      for (int x = a0 + W; x < PW; ++x) row[x] = row[a0 + W - 1];
    }
    for (int y = 0; y < a0; ++y) std::memcpy(p + static_cast<size_t>(y) * PW, p + static_cast<size_t>(a0) * PW, 4 * PW);
    for (int y = a0 + H; y < PH; ++y)
      std::memcpy(p + static_cast<size_t>(y) * PW, p + static_cast<size_t>(a0 + H - 1) * PW, 4 * PW);
  }
  const float rw2 = 1.0f / static_cast<float>(wnd * wnd);
  // One rectangle of the split: output (x0, y0), rw x rh; its window's rows and columns from (x0, y0) of
  // the padded planes.
  auto rect = [&](int x0, int y0, int rw, int rh) {
    const int cw = rw + wnd - 1;
    double* cs[3] = {wk.sums.data(), wk.sums.data() + cw, wk.sums.data() + 2 * cw};
    auto at = [&](int i, int y) { return P[i] + static_cast<size_t>(y0 + y) * PW + x0; };
    for (int i = 0; i < 3; ++i) {
      for (int x = 0; x < cw; ++x) cs[i][x] = static_cast<double>(at(i, 0)[x]);
      for (int j = 1; j < wnd; ++j)
        for (int x = 0; x < cw; ++x) cs[i][x] += static_cast<double>(at(i, j)[x]);
    }
    for (int y = 0; y < rh; ++y) {
      if (y > 0)
        for (int i = 0; i < 3; ++i) {
          const float* en = at(i, y + wnd - 1);
          const float* lv = at(i, y - 1);
          for (int x = 0; x < cw; ++x) {
            const double l = static_cast<double>(lv[x]);
            if (std::isfinite(l)) {
              cs[i][x] += static_cast<double>(en[x]) - l;
            } else {
              double t = static_cast<double>(at(i, y)[x]);
              for (int j = 1; j < wnd; ++j) t += static_cast<double>(at(i, y + j)[x]);
              cs[i][x] = t;
            }
          }
        }
      double S[3];
      for (int i = 0; i < 3; ++i) {
        S[i] = cs[i][0];
        for (int j = 1; j < wnd; ++j) S[i] += cs[i][j];
      }
      float* out = rowAt(d, ds, y0 + y) + x0;
      for (int x = 0;; ++x) {
        const float a = static_cast<float>(S[0]) * rw2, b = static_cast<float>(S[1]) * rw2,
                    e = static_cast<float>(S[2]) * rw2, t = a + e;
        out[x] = ((a * e - b * b) - t * (k * t)) * c;
        if (x + 1 == rw) break;
        for (int i = 0; i < 3; ++i) {
          const double* cc = cs[i];
          if (std::isfinite(cc[x])) {
            S[i] = S[i] + (cc[x + wnd] - cc[x]);
          } else {
            S[i] = cc[x + 1];
            for (int j = 2; j <= wnd; ++j) S[i] += cc[x + j];
          }
        }
      }
    }
  };
  const int lm = a0 + r, tm = a1 + r;
  if (lm + tm >= W || lm + tm >= H) {
    rect(0, 0, W, H);
    return;
  }
  rect(0, 0, W, lm);
  const int A = H - lm - tm, D = W - lm - tm;
  rect(0, lm, lm, A);
  rect(W - tm, lm, tm, A);
  rect(0, H - tm, W, tm);
  const int q = static_cast<int>(std::sqrt(static_cast<float>(N)));
  int G = q - a0 - a1;
  G = G < 0 ? 0 : (G + 15) & ~15;
  const int J = std::min(std::max(G, 8 * wnd), D), K = std::min(std::max(N / (G + a0 + a1) - a0 - a1, 8 * wnd), A);
  for (int y = 0; y < A; y += K)
    for (int x = 0; x < D; x += J) rect(lm + x, lm + y, std::min(J, D - x), std::min(K, A - y));
}

// Harris on T sources (window w, aperture a, Sobel, replicated edges, k 0.04, corner.cpp's scale) against
// harrisLoop, checked to the bit on a shape whose inside takes two tiles each way at every window and
// aperture, so that the split's restarts are in the check.
template <class T>
void harrisVsLoop(int w, int a) {
  constexpr bool is8u = sizeof(T) == 1;
  const std::string sfx = is8u ? "8u32f_C1R" : "32f_C1R";
  const auto size = wyqFunction<decltype(&wyqiHarrisCornerGetBufferSize)>("wyqiHarrisCornerGetBufferSize");
  using Run = StatusCode (*)(const T*, int32_t, Wyq32f*, int32_t, Size2D, GradKernel, int32_t, int32_t, Wyq32f,
                             Wyq32f, BorderWord, T, Wyq8u*);
  const auto run = wyqFunction<Run>(("wyqiHarrisCorner_" + sfx).c_str());
  if (!size || !run) return;
  const int px = static_cast<int>(sizeof(T));
  const int32_t mask = a == 3 ? Mask3x3 : Mask5x5;
  const float scale = static_cast<float>(std::pow((1 << (a - 1)) * w * (is8u ? 255.0 : 1.0), -4));
  const double w2 = static_cast<double>(w) * w;
  const float c = static_cast<float>(static_cast<double>(scale) * (w2 * w2));
  // The library's tile budget: 256000 bytes over the pipeline's bytes a pixel.
  const int budget = is8u ? 8827 : 7111;
  checkedPair(
      "HarrisCorner_" + sfx + "_w" + std::to_string(w) + "a" + std::to_string(a), "loop", px,
      [=](const ImageShape& s) {
        const Size2D roi{s.width, s.height};
        int32_t n = 0;
        size(roi, mask, w, is8u ? Elem8u : Elem32f, 1, &n);
        auto buf = std::make_shared<std::vector<Wyq8u>>(n > 0 ? n : 8);
        return [=] {
          run(reinterpret_cast<const T*>(src()), s.step(px), reinterpret_cast<Wyq32f*>(dst()), s.step(4), roi,
              GradSobel, mask, w, 0.04f, scale, BorderRepl, T{}, buf->data());
        };
      },
      [=](const ImageShape& s) {
        auto wk = std::make_shared<HarrisWork>();
        const int r = a / 2;
        wk->planes.resize(3 * static_cast<size_t>(s.width + w - 1) * (s.height + w - 1));
        wk->padded.resize(static_cast<size_t>(s.width + 2 * r) * (s.height + 2 * r));
        wk->cols.resize(2 * static_cast<size_t>(s.width + 2 * r));
        wk->sums.resize(3 * static_cast<size_t>(s.width + w));
        return [=] {
          harrisLoop(reinterpret_cast<const T*>(src()), s.step(px), reinterpret_cast<Wyq32f*>(dst()), s.step(4),
                     s.width, s.height, w, a, 0.04f, c, budget, *wk);
        };
      },
      exactOn<T>(), ImageShape{117, 101});
}

void registerLoopCases() {
  for (int k : {3, 5, 7, 9})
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
  // 8u C1 and C3 take the row pass's integer registers, 32f C3 its interior registers, 32f C1 the closed
  // form.
  layerUpVsLoop<Wyq8u, Wyq16s>("8u", 1);
  layerUpVsLoop<Wyq8u, Wyq16s>("8u", 3);
  layerUpVsLoop<Wyq32f, Wyq32f>("32f", 1);
  layerUpVsLoop<Wyq32f, Wyq32f>("32f", 3);
  for (const int w : {3, 5})
    for (const int a : {3, 5}) {
      harrisVsLoop<Wyq8u>(w, a);
      harrisVsLoop<Wyq32f>(w, a);
    }
  meanStdDevVsLoop<Wyq16u>("16u", false);
  meanStdDevVsLoop<Wyq32f>("32f", false);
  meanStdDevVsLoop<Wyq32f>("32f", true);
}

const CaseSource kLoopCases(registerLoopCases);

}  // namespace
}  // namespace wyq::bench
