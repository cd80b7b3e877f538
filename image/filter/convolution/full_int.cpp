// Direct full-shape convolution of 8u and 16s images. One destination row at a time is summed in a row
// accumulator at the first 64-byte boundary of the work buffer (the plan's 64 bytes past auxSize cover
// the shift): the accumulator is cleared, every row pair that reaches the row is added with the kernel
// row index falling, and the row is finished into the destination.
// - 8u: exact integer sums, 4-byte elements, or 8-byte ones where the plan found kernels of more than
//   33,025 pixels (a 4-byte sum of 255 * 255 products wraps past that). Finishing: f(sum) *
//   divisorInverse in single precision, to nearest with ties to even and saturated; images 1 to 3 pixels
//   wide round halves up instead (v > 255: 255; v <= 0: 0; else v + 0.5 truncated).
// - 16s: float elements. Images 4 or more pixels wide add, per group of four taps (groups increasing),
//   the exact lower pair sum (taps 4g, 4g + 1) and upper pair sum (4g + 2, 4g + 3), each converted to
//   float and added with one rounding, in the layout's order at sweep pixel r = x - 4g: one channel lower
//   first, upper first at r >= imageWidth when imageWidth is a multiple of 4; three channels upper first,
//   lower first at r = 2 in channels 0 and 1; four channels upper first, lower first at r = 2. Narrower
//   images add every product on its own (kernel pixel outer, image pixel inner). Finishing: the sum times
//   divisorInverse, to nearest with ties to even, saturated.
// The whole call runs under nearest rounding (the caller's mode restored on return), so the path that
// the thresholds pick never makes a result depend on the caller's rounding field.
#include "frame/fpenv.h"
#include "image/filter/convolution/full_sum.h"

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace convolution {
namespace {

using namespace full;
using simd::VF;
typedef simd::Vec<int32_t, simd::kFloatBytes> VI;
typedef simd::Vec<uint32_t, simd::kFloatBytes> VU;
constexpr int kN = simd::Lanes<VF>::kN;
typedef simd::Vec<int16_t, 2 * kN> VH;  // kN int16 lanes

// kN 16s values from any address, sign-extended to the int32 lanes.
WYQ_SIMD_INLINE VI widen(const Wyq16s* p) { return __builtin_convertvector(simd::load<VH>(p), VI); }

// 8u: acc[(x + c) Ch + ch] += image[x Ch + ch] * kernel[c Ch + ch], exactly, one tap at a time (the
// compiler's vectors over the row do better here than blocks of taps).
template <int Ch, class A>
void addExact(const Wyq8u* img, int32_t iw, const Wyq8u* ker, int32_t kw, A* acc) {
  const int64_t n = int64_t{Ch} * iw;
  for (int32_t c = 0; c < kw; ++c) {
    A* const a = acc + int64_t{Ch} * c;
    int32_t k[Ch];
    for (int ch = 0; ch < Ch; ++ch) k[ch] = ker[Ch * c + ch];
    if constexpr (Ch == 1) {
      for (int64_t f = 0; f < n; ++f) a[f] += static_cast<A>(int32_t{img[f]} * k[0]);
    } else {
      for (int64_t f = 0; f < n; f += Ch)
        for (int ch = 0; ch < Ch; ++ch) a[f + ch] += static_cast<A>(int32_t{img[f + ch]} * k[ch]);
    }
  }
}

// 8u with 4-byte sums and kernels of at most kMaxBlockTaps columns: one pass over the row per kernel row,
// each element taking all its taps at once (integer sums are exact, so the grouping changes no bit). The
// vector at element g adds into acc[g, g + kW) and reads image elements g - Ch (kw - 1) .. g + kW - 1;
// where that window leaves the row (the row's ends, kw - 1 pixels on either side), it reads a copy of the
// window with zeros outside the row (a zero product adds nothing), and the last vector stores only the
// elements up to the row's end.
constexpr int32_t kMaxBlockTaps = 8;
typedef simd::Vec<int32_t, simd::kIntBytes> VW;  // the integer vectors (narrower than VI in j7)
constexpr int kW = simd::Lanes<VW>::kN;

// The tap vectors of one kernel row. Vectors at multiples of kW keep each lane's channel: for three
// channels the vector at g has phase (g / kW) mod 3, its lane l holding channel (p kW + l) mod 3 (kW is a
// multiple of 4).
template <int Ch>
struct BlockTaps {
  static constexpr int kPhases = Ch == 3 ? 3 : 1;
  VW kv[kPhases][kMaxBlockTaps];
  void build(const Wyq8u* ker, int32_t kw) {
    for (int p = 0; p < kPhases; ++p)
      for (int32_t c = 0; c < kw; ++c)
        kv[p][c] = fromLanes<VW>([&](int l) { return int32_t{ker[Ch * c + (p * kW + l) % Ch]}; });
  }
};

// The tap vectors of the first kRows kernel rows, built once per call (they would otherwise be built for
// every destination row again); On false holds nothing.
template <int Ch, bool On>
struct TapCache {
  void build(const ConvContext&) {}
  const BlockTaps<Ch>* at(int32_t) const { return nullptr; }
};
template <int Ch>
struct TapCache<Ch, true> {
  static constexpr int32_t kRows = 8;
  BlockTaps<Ch> rows[kRows];
  int32_t n = 0;
  void build(const ConvContext& c) {
    if (c.kernelWidth > kMaxBlockTaps) return;
    n = c.kernelHeight < kRows ? c.kernelHeight : kRows;
    for (int32_t r = 0; r < n; ++r) rows[r].build(row<const Wyq8u>(c.pKernel, c.kernelStep, r), c.kernelWidth);
  }
  const BlockTaps<Ch>* at(int32_t r) const { return r < n ? &rows[r] : nullptr; }
};

template <int Ch>
void addExactBlock(const Wyq8u* img, int32_t iw, const BlockTaps<Ch>& taps, int32_t kw, int32_t* acc) {
  const int64_t n = int64_t{Ch} * iw, g0 = int64_t{Ch} * (kw - 1), end = n + g0;
  constexpr int kPhases = BlockTaps<Ch>::kPhases;
  const auto& kv = taps.kv;
  const auto sum = [&](int p, const Wyq8u* at) {  // at: image element g
    VW s = simd::loadWiden<VW, uint8_t>(at) * kv[p][0];
    for (int32_t c = 1; c < kw; ++c) s += simd::loadWiden<VW, uint8_t>(at - int64_t{Ch} * c) * kv[p][c];
    return s;
  };
  const auto block = [&](int64_t g, int p, const Wyq8u* at) {
    simd::store(acc + g, simd::load<VW>(acc + g) + sum(p, at));
  };
  const auto edge = [&](int64_t g, int p) {
    Wyq8u w[Ch * (kMaxBlockTaps - 1) + kW];
    for (int64_t j = 0; j < g0 + kW; ++j) {
      const int64_t i = g - g0 + j;
      w[j] = i >= 0 && i < n ? img[i] : 0;
    }
    const VW s = sum(p, w + g0);
    if (end - g >= kW) simd::store(acc + g, simd::load<VW>(acc + g) + s);
    else
      for (int64_t l = 0; l < end - g; ++l) acc[g + l] += s[l];
  };
  int64_t g = 0;
  int p = 0;
  const auto next = [&] {
    g += kW;
    p = p + 1 == kPhases ? 0 : p + 1;
  };
  for (; g < g0 && g < end; next()) edge(g, p);
  for (; p != 0 && g + kW <= n; next()) block(g, p, img + g);
  for (; g + kPhases * kW <= n; g += kPhases * kW)
    for (int q = 0; q < kPhases; ++q) block(g + q * kW, q, img + g + q * kW);
  for (; g + kW <= n; next()) block(g, p, img + g);
  for (; g < end; next()) edge(g, p);
}

// An exact sum of two 16s products as float: only four -32768 operands reach 2^31, which wraps to
// INT32_MIN in 32 bits and is taken as 2^31 - 1, converting to 2^31 like the true sum.
WYQ_SIMD_INLINE float pairToFloat(int32_t a0, int32_t b0, int32_t a1, int32_t b1) {
  const uint32_t s = static_cast<uint32_t>(a0 * b0) + static_cast<uint32_t>(a1 * b1);
  return static_cast<float>(s == 0x80000000u ? INT32_MAX : static_cast<int32_t>(s));
}
WYQ_SIMD_INLINE VF pairToFloat(VI a0, VI b0, VI a1, VI b1) {
  const VU s = reinterpret_cast<VU>(a0 * b0) + reinterpret_cast<VU>(a1 * b1);
  const VU wrapped = reinterpret_cast<VU>(s == VU{} + 0x80000000u);  // all ones where s is 2^31
  return simd::toFloat(reinterpret_cast<VI>(s + wrapped));
}

template <int Ch>
WYQ_SIMD_INLINE bool lowerFirst(int64_t r, int ch, int32_t iw) {
  if constexpr (Ch == 1) return !((iw & 3) == 0 && r >= iw);
  else if constexpr (Ch == 3) return r == 2 && ch < 2;
  else return r == 2;
}

// 16s, images of at least four pixels: the tap groups' pair sums.
template <int Ch>
void addPairs(const Wyq16s* img, int32_t iw, const Wyq16s* ker, int32_t kw, float* acc) {
  const auto pix = [img, iw](int64_t i, int ch) -> int32_t { return i >= 0 && i < iw ? ld(img + Ch * i + ch) : 0; };
  for (int32_t g = 0; 4 * g < kw; ++g) {
    const int t = kw - 4 * g < 4 ? kw - 4 * g : 4;
    int32_t k[4][Ch] = {};
    for (int j = 0; j < t; ++j)
      for (int ch = 0; ch < Ch; ++ch) k[j][ch] = ld(ker + Ch * (4 * g + j) + ch);
    float* const a = acc + int64_t{Ch} * 4 * g;
    const int64_t last = int64_t{iw} + t - 2;  // sweep pixels 0 .. last
    const auto one = [&](int64_t r) {
      for (int ch = 0; ch < Ch; ++ch) {
        const float lo = pairToFloat(pix(r, ch), k[0][ch], pix(r - 1, ch), k[1][ch]);
        float* const e = a + Ch * r + ch;
        if (t <= 2) {
          st(e, ld(e) + lo);
          continue;
        }
        const float hi = pairToFloat(pix(r - 2, ch), k[2][ch], pix(r - 3, ch), k[3][ch]);
        st(e, lowerFirst<Ch>(r, ch, iw) ? (ld(e) + lo) + hi : (ld(e) + hi) + lo);
      }
    };
    int64_t r = 0;
    for (; r < 3; ++r) one(r);
    // Pixels 3 .. iw - 1 have all four image pixels inside the row and one order per layout: one
    // channel lower first, three and four channels upper first.
    if (t > 2) {
      VI kv[4];
      for (int j = 0; j < 4; ++j) kv[j] = fromLanes<VI>([&](int l) { return k[j][l % Ch]; });
      // Lanes of a vector keep their channel when the vector start is a whole number of pixels apart
      // from the last one: steps of Ch vectors for three channels, one vector otherwise.
      constexpr int step = Ch == 3 ? 3 : 1;
      const int64_t end = int64_t{Ch} * iw;
      int64_t f = int64_t{Ch} * 3;
      if constexpr (Ch == 3) {
        VI kp[3][4];
        for (int p = 0; p < 3; ++p)
          for (int j = 0; j < 4; ++j) kp[p][j] = fromLanes<VI>([&](int l) { return k[j][(p * kN + l) % 3]; });
        for (; f + step * kN <= end; f += step * kN)
          for (int p = 0; p < 3; ++p) {
            const int64_t q = f + p * kN;
            VI w[4];
            for (int j = 0; j < 4; ++j) w[j] = widen(img + q - Ch * j);
            const VF lo = pairToFloat(w[0], kp[p][0], w[1], kp[p][1]);
            const VF hi = pairToFloat(w[2], kp[p][2], w[3], kp[p][3]);
            simd::store(a + q, (simd::load<VF>(a + q) + hi) + lo);
          }
      } else {
        for (; f + kN <= end; f += kN) {
          VI w[4];
          for (int j = 0; j < 4; ++j) w[j] = widen(img + f - Ch * j);
          const VF lo = pairToFloat(w[0], kv[0], w[1], kv[1]);
          const VF hi = pairToFloat(w[2], kv[2], w[3], kv[3]);
          const VF e = simd::load<VF>(a + f);
          simd::store(a + f, Ch == 1 ? (e + lo) + hi : (e + hi) + lo);
        }
      }
      // The floats of a partly done pixel are done one by one, in the same order.
      for (; f < end; ++f) {
        const int64_t x = f / Ch;
        const int ch = static_cast<int>(f % Ch);
        const float lo = pairToFloat(pix(x, ch), k[0][ch], pix(x - 1, ch), k[1][ch]);
        const float hi = pairToFloat(pix(x - 2, ch), k[2][ch], pix(x - 3, ch), k[3][ch]);
        st(a + f, lowerFirst<Ch>(x, ch, iw) ? (ld(a + f) + lo) + hi : (ld(a + f) + hi) + lo);
      }
      r = iw;
    }
    for (; r <= last; ++r) one(r);
  }
}

// 16s, images of 1 to 3 pixels: every product added on its own, kernel pixel outer.
template <int Ch>
void addProducts(const Wyq16s* img, int32_t iw, const Wyq16s* ker, int32_t kw, float* acc) {
  for (int32_t c = 0; c < kw; ++c)
    for (int32_t x = 0; x < iw; ++x)
      for (int ch = 0; ch < Ch; ++ch) {
        float* const e = acc + Ch * (int64_t{c} + x) + ch;
        st(e, ld(e) + static_cast<float>(int32_t{ld(ker + Ch * c + ch)} * ld(img + Ch * x + ch)));
      }
}

WYQ_SIMD_INLINE float toFloat(int32_t a) { return static_cast<float>(a); }
// Below 2^53 (255 * 255 times a kernel area below 2^31), so the double is exact and the float rounded once.
WYQ_SIMD_INLINE float toFloat(int64_t a) { return static_cast<float>(static_cast<double>(a)); }
WYQ_SIMD_INLINE float toFloat(float a) { return a; }

// To nearest with ties to even (the call runs under nearest rounding), saturated to [lo, hi].
WYQ_SIMD_INLINE int32_t nearSat(float v, float lo, float hi) {
  return simd::toInt32(v < lo ? lo : v > hi ? hi : v);
}

template <class T, int Ch, class A>
void run(const ConvContext& c) {
  A* const acc = reinterpret_cast<A*>((reinterpret_cast<uintptr_t>(c.pBuffer) + 63) & ~uintptr_t{63});
  const int64_t n = int64_t{Ch} * c.dstWidth;
  const int32_t iw = c.imageWidth, ih = c.imageHeight, kw = c.kernelWidth, kh = c.kernelHeight;
  const bool narrow = iw < 4;  // the row forms
  const float inv = c.divisorInverse;
  TapCache<Ch, sizeof(T) == 1 && sizeof(A) == 4> cache;
  cache.build(c);
  for (int32_t y = 0; y < c.dstHeight; ++y) {
    __builtin_memset(acc, 0, static_cast<size_t>(n) * sizeof(A));
    const int32_t rLo = y - ih + 1 > 0 ? y - ih + 1 : 0;
    const int32_t rHi = y < kh - 1 ? y : kh - 1;
    for (int32_t r = rHi; r >= rLo; --r) {
      const T* const ir = row<const T>(c.pImage, c.imageStep, int64_t{y} - r);
      const T* const kr = row<const T>(c.pKernel, c.kernelStep, r);
      if constexpr (sizeof(T) == 1) {
        if constexpr (sizeof(A) == 4)
          if (kw <= kMaxBlockTaps) {
            BlockTaps<Ch> local;
            const BlockTaps<Ch>* t = cache.at(r);
            if (!t) {
              local.build(kr, kw);
              t = &local;
            }
            addExactBlock<Ch>(ir, iw, *t, kw, acc);
            continue;
          }
        addExact<Ch>(ir, iw, kr, kw, acc);
      }
      else if (narrow) addProducts<Ch>(ir, iw, kr, kw, acc);
      else addPairs<Ch>(ir, iw, kr, kw, acc);
    }
    T* const d = row<T>(c.pDst, c.dstStep, y);
    int64_t f = 0;
    if constexpr (sizeof(A) == 4) {
      if (sizeof(T) == 2 || !narrow) {  // the same roundings as the scalar loop below, kN at a time
        // kK vectors a step fill whole 16-byte narrowing stores (at least two for the quarter-size pack);
        // the lanes are clamped already, so the stores' saturation changes nothing.
        constexpr int kFill = static_cast<int>(16 / (kN * sizeof(T))), kLeast = sizeof(T) == 1 ? 2 : 1;
        constexpr int kK = kFill > kLeast ? kFill : kLeast;
        const VF vinv = simd::splat<VF>(inv);
        const VF lo = simd::splat<VF>(sizeof(T) == 1 ? 0.0f : -32768.0f);
        const VF hi = simd::splat<VF>(sizeof(T) == 1 ? 255.0f : 32767.0f);
        for (; f + kK * kN <= n; f += kK * kN) {
          simd::Pack<VI, kK> o;
          for (int k = 0; k < kK; ++k) {
            VF v;
            if constexpr (std::is_same_v<A, float>) v = simd::load<VF>(acc + f + k * kN);
            else v = simd::toFloat(simd::load<VI>(acc + f + k * kN));
            v = v * vinv;
            v = v < lo ? lo : v;
            v = v > hi ? hi : v;
            o.v[k] = simd::toInt32(v);
          }
          if constexpr (simd::kIntBytes == simd::kFloatBytes) {
            simd::storeNarrowSat<T, sizeof(T) == 1>(d + f, o);
          } else {  // no integer packs of the float width: element conversions
            typedef simd::Vec<T, kN * sizeof(T)> VT;
            for (int k = 0; k < kK; ++k) simd::store(d + f + k * kN, __builtin_convertvector(o.v[k], VT));
          }
        }
      }
    }
    for (; f < n; ++f) {
      const float v = toFloat(acc[f]) * inv;
      int32_t o;
      if constexpr (sizeof(T) == 2) o = nearSat(v, -32768.0f, 32767.0f);
      else if (!narrow) o = nearSat(v, 0.0f, 255.0f);
      else o = v > 255.0f ? 255 : v <= 0.0f ? 0 : static_cast<int32_t>(v + 0.5f);
      st(d + f, static_cast<T>(o));
    }
  }
}

}  // namespace

namespace full {

template <class T, int Ch>
StatusCode directInt(const ConvContext& c) {
  const FpEnvGuard env = FpEnvGuard::roundingMerged(0u);
  if constexpr (sizeof(T) == 2) run<T, Ch, float>(c);
  else if (c.accBytes == 8) run<T, Ch, int64_t>(c);
  else run<T, Ch, int32_t>(c);
  return StatusOk;
}

template StatusCode directInt<Wyq8u, 1>(const ConvContext&);
template StatusCode directInt<Wyq8u, 3>(const ConvContext&);
template StatusCode directInt<Wyq8u, 4>(const ConvContext&);
template StatusCode directInt<Wyq16s, 1>(const ConvContext&);
template StatusCode directInt<Wyq16s, 3>(const ConvContext&);
template StatusCode directInt<Wyq16s, 4>(const ConvContext&);

}  // namespace full
}  // namespace convolution
}  // namespace filter
}  // namespace image
WYQ_NS_END
