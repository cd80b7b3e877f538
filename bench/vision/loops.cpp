// Vision filters against plain loops of wyq's own arithmetic, for the cases whose OpenCV rival rounds
// otherwise: the separable filter with binomial taps (8u, 8u16s, 16s, 16u, 32f; C1 and C3; kernels 3, 5,
// 9) and the L-form Gaussian (8u, 16u, 16s, 32f; C1 and C3 where exported; kernels 5 and 11), replicated
// borders, at the 64 x 64 region and the whole 640 x 480 and 1920 x 1080 images. Each loop does the
// filter's operations in the filter's order in single precision, so the start-up check holds it to the
// bit. The specs are initialised once per shape, outside the timed calls.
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

// Row y of the source with its replicated border, a pixels left and b right, into `padded`.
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
Order orderOf(int k) {
  constexpr bool u8 = std::is_same_v<S, Wyq8u>, s16 = std::is_same_v<S, Wyq16s>;
  if (k == 3 || k == 5) return u8 && (Ch == 3 || k == 5) ? Order::ExactInt : Order::FromFirst;
  if (Ch == 1 || u8 || s16) return k >= 8 ? Order::Blocked : Order::Simple;
  return Ch == 3 && std::is_same_v<S, float> ? Order::Paired : Order::Simple;
}

// The sum of p(0) ... p(k - 1) in order o (not ExactInt).
template <class P>
inline float sumIn(Order o, int k, const P& p) {
  switch (o) {
    case Order::FromFirst: {
      float s = p(0);
      for (int j = 1; j < k; ++j) s = s + p(j);
      return s;
    }
    case Order::Blocked: {
      float A[4] = {}, B[4] = {};
      const int e = k - k % 8;
      for (int g = 0; g < e; g += 8)
        for (int l = 0; l < 4; ++l) {
          A[l] = A[l] + p(g + l);
          B[l] = B[l] + p(g + 4 + l);
        }
      float s = ((A[0] + B[0]) + (A[2] + B[2])) + ((A[1] + B[1]) + (A[3] + B[3]));
      for (int j = e; j < k; ++j) s = s + p(j);
      return s;
    }
    case Order::Paired: {
      float E = 0.0f, O = 0.0f;
      for (int j = 0; j < k / 2; ++j) {
        E = E + p(2 * j);
        O = O + p(2 * j + 1);
      }
      float s = E + O;
      if (k & 1) s = s + p(k - 1);
      return s;
    }
    default: {
      float s = 0.0f;
      for (int j = 0; j < k; ++j) s = s + p(j);
      return s;
    }
  }
}

// The column sum of p(0) ... p(k - 1) for output row y, as the filter's ring holds the rows: two runs,
// taps 0 ... n1 - 1 and n1 ... k - 1 with n1 = k - y mod k, each with an even and an odd accumulator, the
// even one carried over (from +0.0); in turn from +0.0 for a 16u destination.
template <bool Seq, class P>
inline float columnSumOf(int k, int n1, const P& p) {
  float E = 0.0f;
  if constexpr (Seq) {
    for (int j = 0; j < k; ++j) E = E + p(j);
  } else {
    for (int run = 0; run < 2; ++run) {
      const int from = run == 0 ? 0 : n1, n = run == 0 ? n1 : k - n1;
      if (n == 0) break;
      float O = 0.0f;
      int j = 0;
      for (; 2 * j + 1 < n; ++j) {
        E = E + p(from + 2 * j);
        O = O + p(from + 2 * j + 1);
      }
      E = E + O;
      if (n & 1) E = E + p(from + n - 1);
    }
  }
  return E;
}

// The separable filter's arithmetic as a user would loop it, border replicated, the same taps t for rows
// and columns (16-bit taps with divisor `divisor`, or float taps with divisor 0): the row sums of
// fl(x_j t_j) in the row order (exact integer products for 8u and 16s), times fl(1 / divisor) for 16-bit
// taps, into a float image; then the column sums of fl(t_k r_k) split at the ring's wrap, times
// fl(1 / divisor), clamped and truncated toward zero for the integer destinations.
template <class S, class D, int Ch>
[[gnu::noinline]] void separableLoop(const S* s, intptr_t ss, D* d, intptr_t ds, int w, int h, const float* t,
                                     const Wyq16s* t16, int k, int divisor, float* tmp, S* padded) {
  const int a = (k - 1) >> 1, row = w * Ch;
  const float rec = divisor ? 1.0f / static_cast<float>(divisor) : 1.0f;
  const Order order = orderOf<S, Ch>(k);
  for (int y = 0; y < h; ++y) {
    padRow(rowAt(s, ss, y), w, Ch, a, k - 1 - a, padded);
    float* out = tmp + static_cast<size_t>(y) * row;
    for (int i = 0; i < row; ++i) {
      const S* win = padded + i;
      float v;
      if (order == Order::ExactInt) {
        int32_t e = 0;
        for (int j = 0; j < k; ++j) e += static_cast<int32_t>(win[j * Ch]) * t16[j];
        v = static_cast<float>(e);
      } else {
        v = sumIn(order, k, [&](int j) { return static_cast<float>(win[j * Ch]) * t[j]; });
      }
      out[i] = divisor ? v * rec : v;
    }
  }
  const float* rows[64];
  for (int y = 0; y < h; ++y) {
    for (int j = 0; j < k; ++j) rows[j] = tmp + static_cast<size_t>(std::clamp(y - a + j, 0, h - 1)) * row;
    const int n1 = k - y % k;
    D* out = rowAt(d, ds, y);
    for (int x = 0; x < row; ++x) {
      const float sum = columnSumOf<std::is_same_v<D, Wyq16u>>(k, n1, [&](int j) { return t[j] * rows[j][x]; });
      if constexpr (std::is_same_v<D, float>) {
        out[x] = sum;
      } else {
        constexpr float lo = std::is_same_v<D, Wyq16s> ? -32768.0f : 0.0f;
        constexpr float hi = std::is_same_v<D, Wyq8u> ? 255.0f : std::is_same_v<D, Wyq16s> ? 32767.0f : 65535.0f;
        const float v = divisor ? sum * rec : sum;
        out[x] = static_cast<D>(static_cast<int32_t>(std::clamp(v, lo, hi)));
      }
    }
  }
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
  checkedPair(
      name.substr(4) + "_k" + std::to_string(k), "loop", px,
      [=](const ImageShape& s) {
        const auto m = f.made(s);
        return [=] { f.call(s, m); };
      },
      [=](const ImageShape& s) {
        auto tmp = std::make_shared<std::vector<float>>(static_cast<size_t>(s.width) * ch * s.height);
        auto padded = std::make_shared<std::vector<S>>(static_cast<size_t>(s.width + k) * ch);
        return [=] {
          auto run = ch == 1 ? &separableLoop<S, D, 1> : &separableLoop<S, D, 3>;
          run(reinterpret_cast<const S*>(src()), s.step(px), reinterpret_cast<D*>(dst()), s.step(pxOut), s.width,
              s.height, t.data(), f.taps16.data(), k, divisor, tmp->data(), padded->data());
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
                                    int k, float* tmp, T* padded) {
  const int r = k / 2, row = w * ch;
  auto pair = [](T u, T v) {
    if constexpr (std::is_same_v<T, float>) return u + v;
    else return static_cast<float>(static_cast<int32_t>(u) + static_cast<int32_t>(v));
  };
  for (int y = 0; y < h; ++y) {
    padRow(rowAt(s, ss, y), w, ch, r, r, padded);
    float* out = tmp + static_cast<size_t>(y) * row;
    for (int i = 0; i < row; ++i) {
      float q = pair(padded[i], padded[i + 2 * r * ch]) * t[0];
      for (int j = 1; j < r; ++j) q = q + pair(padded[i + j * ch], padded[i + (2 * r - j) * ch]) * t[j];
      out[i] = q + static_cast<float>(padded[i + r * ch]) * t[r];
    }
  }
  const float* rows[64];
  for (int y = 0; y < h; ++y) {
    for (int j = 0; j < k; ++j) rows[j] = tmp + static_cast<size_t>(std::clamp(y - r + j, 0, h - 1)) * row;
    T* out = rowAt(d, ds, y);
    for (int x = 0; x < row; ++x) {
      float q = (rows[0][x] + rows[2 * r][x]) * t[0];
      for (int j = 1; j < r; ++j) q = q + (rows[j][x] + rows[2 * r - j][x]) * t[j];
      q = q + rows[r][x] * t[r];
      if constexpr (std::is_same_v<T, float>) {
        out[x] = q;
      } else {
        using L = std::numeric_limits<T>;
        out[x] = static_cast<T>(
            std::nearbyint(std::clamp(q, static_cast<float>(L::min()), static_cast<float>(L::max()))));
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
        auto tmp = std::make_shared<std::vector<float>>(static_cast<size_t>(s.width) * ch * s.height);
        auto padded = std::make_shared<std::vector<T>>(static_cast<size_t>(s.width + k) * ch);
        return [=] {
          gaussianLoop(reinterpret_cast<const T*>(src()), s.step(px), reinterpret_cast<T*>(dst()), s.step(px),
                       s.width, s.height, ch, taps->data(), k, tmp->data(), padded->data());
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
}

const CaseSource kLoopCases(registerLoopCases);

}  // namespace
}  // namespace wyq::bench
