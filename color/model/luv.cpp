// CIE LUV from linear RGB or BGR and back (D65 white). Every pixel takes the per-pixel form of its type in
// every column and both layouts, so results depend on the pixel's value only:
// - forward 32f, 16u, 16s: the lightness cube root by the table and series of tables.h, the divisions by
//   d = (3Z + 15Y) + X through r = (r0 + r0) − (d·r0)·r0 with r0 the correctly rounded 1/d; 16-bit
//   index, L, u, v converted to nearest. A Y of 129/128 and more (or NaN) has no table entry and takes the
//   double cube root narrowed to single; Y on the linear branch takes no lookup, so every index stays within 0 … 128;
// - forward 8u: the cube root narrowed to single (cube_root.h) and true divisions, blocks of pixels in
//   vector lanes;
// - inverse: true divisions, the long white point and the 0.5 offset of the integer types; 8u and 32f in
//   blocks of pixels in vector lanes.
#include <type_traits>
#include <utility>

#include "color/model/cube_root.h"
#include "color/model/frame.h"
#include "color/model/lanes.h"
#include "color/model/tables.h"
#include "simd/complex_gather.h"
#include "simd/held.h"
#include "signal/math/scalar_math.h"

WYQ_NS_BEGIN
namespace color {
namespace {

template <class F>
inline F rowSum(const float (&m)[3], F a, F b, F c) {
  return (m[0] * a + m[1] * b) + m[2] * c;
}

// ∛y from entry i: the series to p6 (16-bit) or p8 (32f), alternating in sign after the first term.
template <int Terms>
inline float seriesRoot(float y, int32_t i) {
  const float c = POW_LUV[i].c, r = POW_LUV[i].r;
  const float t = (y - (c * c) * c) * r;
  float s = CONST_RGBToLUV[0] * t + 1.0f;
  float p = t;
  for (int k = 1; k < Terms; ++k) {
    p = p * t;
    const float term = CONST_RGBToLUV[k] * p;
    s = (k & 1) ? s - term : s + term;
  }
  return c * s;
}

inline float refinedReciprocal(float d) {
  const float r0 = 1.0f / d;
  return (r0 + r0) - (d * r0) * r0;
}

// u and v from the lightness and the chromaticity.
template <class F>
inline void chroma(F L, F up, F vp, F& u, F& v) {
  const F l13 = 13.0f * L;
  u = (up - LUV_un) * l13;
  v = l13 * (vp - LUV_vn);
}

// 32f, written once over a lane type F like the 8u forms. The index factor is 128 − 1/512 for C3 and BGR
// (Y = 1 on entry 127), 128 for AC4 (Y = 1 on 128); lanes off the table's branch take entry 0, and the
// lanes past the table (or NaN) take the double power one by one.
inline void tablePair(int32_t i, float& c, float& r) { c = POW_LUV[i].c, r = POW_LUV[i].r; }
// A lane's pair is one 8-byte load, and two shuffles split the pairs: half the loads of two gathers, and
// faster than the two gather instructions of the AVX2 builds too.
inline void tablePair(simd::VI i, simd::VF& c, simd::VF& r) {
  simd::gatherComplex([&](int l) { return &POW_LUV[i[l]].c; }, c, r);
}
// Past the table the root is the double power narrowed to single: up to kQuickRootTop by the quotient form
// of cube_root.h, which gives that single for every float there (the kernel test checks each one), in
// vector lanes; beyond it, and for NaN, by the double power a lane at a time.
constexpr float kQuickRootTop = 64.0f;
inline float powRoot(float y) {
  return y <= kQuickRootTop ? cubeRootNarrow(y) : static_cast<float>(wyqsPowOne(y, 1.0 / 3.0));
}
// The lanes' argument of the quotient form (1 in the lanes it does not serve); its single-precision start
// (cube_root.h) may run apart, as a pass of its own in a staged row.
template <class M>
inline simd::VF quickArgument(simd::VF y, M m) {
  return lanes::sel(lanes::both(m, y <= kQuickRootTop), y, simd::VF{} + 1.0f);
}
// The roots of the lanes m (at least one) from the start p, q of quickArgument(y, m) by Root (cube_root.h).
template <class Root = NarrowRoot, class M>
inline simd::VF powRootFrom(simd::VF y, M m, simd::VF p, simd::VF q) {
  const auto quick = lanes::both(m, y <= kQuickRootTop);
  simd::VF r = Root::finish(quickArgument(y, m), p, q);
  if (const uint32_t slow = simd::signBits(m) & ~simd::signBits(quick))
    for (int j = 0; j < lanes::kBlock; ++j)
      if (slow >> j & 1) r[j] = static_cast<float>(wyqsPowOne(y[j], 1.0 / 3.0));
  return r;
}
template <class M>
inline simd::VF powRoot(simd::VF y, M m) {
  if (!lanes::any(m)) return simd::VF{};
  simd::VF p, q;
  cubeRootStart(quickArgument(y, m), p, q);
  return powRootFrom(y, m, p, q);
}
inline float powRoot(float y, bool m) { return m ? powRoot(y) : 0.0f; }
inline int32_t indexOf(float v) { return static_cast<int32_t>(v); }
inline simd::VI indexOf(simd::VF v) { return simd::truncToInt32(v); }

// The 32f rows' layout choices below (the division-free root, the coefficients in memory, the past-table
// registers as the rare case) are taken in the 64-bit builds only: with eight vector registers the 32-bit
// builds' rows of the table ran 2-7 % slower with them.
constexpr bool kRowsTuned = sizeof(void*) == 8;
// The series coefficients, each in every lane of a register (constant data).
struct SeriesLanes {
  simd::VF v[8];
};
template <size_t... L>
constexpr SeriesLanes seriesLanes(std::index_sequence<L...>) {
  return {{simd::VF{((void)L, CONST_RGBToLUV[0])...}, simd::VF{((void)L, CONST_RGBToLUV[1])...},
           simd::VF{((void)L, CONST_RGBToLUV[2])...}, simd::VF{((void)L, CONST_RGBToLUV[3])...},
           simd::VF{((void)L, CONST_RGBToLUV[4])...}, simd::VF{((void)L, CONST_RGBToLUV[5])...},
           simd::VF{((void)L, CONST_RGBToLUV[6])...}, simd::VF{((void)L, CONST_RGBToLUV[7])...}}};
}
constexpr SeriesLanes kSeriesLanes = seriesLanes(std::make_index_sequence<simd::Lanes<simd::VF>::kN>{});
// The staged rows' constants of the quotient root's start, its range and the chroma, each in every lane
// of a register (constant data), read through a held address in the 64-bit builds (operands of their
// instructions): spelled as scalars, GCC 12 formed each one anew inside the loops from its scalar (a load
// and a shuffle a use in the 16-byte builds).
struct StagedLanes {
  simd::VF third, bits, newton[2], top, one, k13, k116, k903, un, vn;
};
template <size_t... L>
constexpr StagedLanes stagedLanes(std::index_sequence<L...>) {
  const auto all = [](float c) { return simd::VF{((void)L, c)...}; };
  return {all(1.0f / 3.0f), all(static_cast<float>(kInverseCubeRootBits)), {all(kNewtonRaised[0]), all(kNewtonRaised[1])},
          all(kQuickRootTop), all(1.0f), all(13.0f), all(116.0f), all(903.3f), all(LUV_un), all(LUV_vn)};
}
constexpr StagedLanes kStagedLanes = stagedLanes(std::make_index_sequence<simd::Lanes<simd::VF>::kN>{});

template <int Rpos, bool Alpha>
struct ToLUV32f {
  // Y and the chromaticity u', v' of a pixel (or block).
  template <class F>
  static void first(const F (&in)[3], F (&o)[3]) {
    const F R = in[Rpos], G = in[1], B = in[2 - Rpos];
    const F X = rowSum(RGBToXYZ[0], R, G, B), Y = rowSum(RGBToXYZ[1], R, G, B), Z = rowSum(RGBToXYZ[2], R, G, B);
    F d = ((3.0f * Z) + (15.0f * Y)) + X;
    d = lanes::sel(d == 0.0f, F{} + 3.0f, d);
    const F r0 = 1.0f / d;
    const F r1 = (r0 + r0) - (d * r0) * r0;
    o[0] = Y, o[1] = (4.0f * X) * r1, o[2] = (9.0f * Y) * r1;
  }
  // The lanes past the table (NaN included), whose root is the double power's: neither linear nor on the
  // series.
  template <class F>
  static auto pastTable(F Y) {
    return !(Y < 129.0f / 128.0f);
  }
  // The table entry of the lanes on the series (entry 0 for the others).
  template <class F, class M>
  static auto tableIndex(F Y, M series) {
    return indexOf(lanes::sel(series, Y, F{}) * (Alpha ? 128.0f : 127.998047f));
  }
  // ∛Y by the series to p8 from the entry's (c, r).
  template <class F>
  static F seriesRoot(F Y, F c, F r) {
    const F t = (Y - (c * c) * c) * r;
    // For lanes each coefficient a whole register read from memory (an operand of its product): spelled
    // as scalars, GCC 12 broadcast each one inside the staged rows' loop (a load and a shuffle a use).
    constexpr bool kInMemory = kRowsTuned && !std::is_same_v<F, float>;
    const SeriesLanes* lanes = nullptr;
    if constexpr (kInMemory) lanes = simd::held(&kSeriesLanes);
    const auto coefficient = [&](int k) {
      if constexpr (kInMemory)
        return lanes->v[k];
      else
        return CONST_RGBToLUV[k];
    };
    F sum = coefficient(0) * t + 1.0f;
    F p = t;
    for (int k = 1; k < 8; ++k) {
      p = p * t;
      const F term = coefficient(k) * p;
      sum = (k & 1) ? sum - term : sum + term;
    }
    return c * sum;
  }
  template <class F, class M>
  static F tableRoot(F Y, M series) {
    F c, r;
    tablePair(tableIndex(Y, series), c, r);
    return seriesRoot(Y, c, r);
  }
  // L of Y: table(mask) gives the series root of the lanes on the series (run only where a lane is),
  // past(mask) the double power's root of the lanes past the table (see powRoot).
  template <class F, class Table, class Past>
  static F lightness(F Y, Table table, Past past) {
    const auto linear = Y <= 0.008856f;
    const auto series = lanes::both(Y > 0.008856f, Y < 129.0f / 128.0f);
    F onTable{};
    if (lanes::any(series)) onTable = table(series);
    const F root = lanes::sel(series, onTable, past(!lanes::either(linear, series)));
    if constexpr (kRowsTuned && !std::is_same_v<F, float>) {
      const StagedLanes* k = simd::held(&kStagedLanes);
      return lanes::sel(linear, k->k903 * Y, (root * k->k116) - 16.0f);
    } else {
      return lanes::sel(linear, 903.3f * Y, (root * 116.0f) - 16.0f);
    }
  }
  template <class F>
  static void run(const F (&in)[3], F (&out)[3]) {
    F o[3];
    first(in, o);
    const F Y = o[0];
    out[0] = lightness(Y, [&](auto s) { return tableRoot(Y, s); }, [&](auto m) { return powRoot(Y, m); });
    chroma(out[0], o[1], o[2], out[1], out[2]);
  }
};

// The forms over a row in stages (lanes::stagedRow): Y, u' and v' of a block, then L of every Y of the
// batch in two passes, then u and v; each lane runs the operations of ToLUV32f in its order. The first
// pass gives a register with lanes past the table the quotient root's single-precision start, any other
// register its table entries (c, r); the second finishes the roots and L.
template <int Rpos, bool Alpha = false, class Root = NarrowRoot>
struct StagedLUV32f {
  using VF = simd::VF;
  using Pixel = ToLUV32f<Rpos, Alpha>;
  static constexpr int kStreams = 3, kMapped = 1;
  static void first(const VF (&in)[3], VF (&o)[3]) { Pixel::first(in, o); }
  static bool rare(bool b) { return kRowsTuned ? __builtin_expect(b, 0) : b; }
  // The root's start, and quickArgument(), with the constants of kStagedLanes.
  static const StagedLanes* held() { return simd::held(&kStagedLanes); }
  static void rootStart(VF t, VF& p, VF& q) {
    if constexpr (kRowsTuned && std::is_same_v<Root, NearestRoot>)
      p = cubeRootNearestStart(t, *held()), q = t;
    else
      Root::start(t, p, q);
  }
  template <class M>
  static VF argument(VF y, M m) {
    if constexpr (kRowsTuned) {
      const StagedLanes* k = held();
      return lanes::sel(lanes::both(m, y <= k->top), y, k->one);
    } else {
      return quickArgument(y, m);
    }
  }
  // Whether every lane lies past the table and within the quotient root's range (129/128 <= Y <= 64, so
  // no NaN): there L is 116·root − 16 of that root alone, with no lane on the series or the linear branch
  // and none for the double power, and the masks and selects of lightness() give each lane the same
  // operations. Bright rows (sources above 1) take it register after register; in the 64-bit builds only
  // (see kRowsTuned).
  static bool allQuick(VF Y) {
    return kRowsTuned && simd::signBits(lanes::both(Y >= 129.0f / 128.0f, Y <= held()->top)) ==
                             simd::allLanes(lanes::kBlock);
  }
  // (Registers with lanes past the table, sources outside 0 … 1, are laid out as the rarer case: so the
  // table's rows ran as fast as before the division-free root, the other rows faster still.)
  static void start(VF Y, VF& p, VF& q) {
    const auto past = Pixel::pastTable(Y);
    if (rare(lanes::any(past)))
      rootStart(argument(Y, past), p, q);
    else
      tablePair(Pixel::tableIndex(Y, lanes::both(Y > 0.008856f, Y < 129.0f / 128.0f)), p, q);
  }
  static VF finish(VF Y, VF p, VF q) {
    if (rare(lanes::any(Pixel::pastTable(Y)))) {
      if (allQuick(Y)) return (Root::finish(Y, p, q) * (kRowsTuned ? held()->k116 : VF{} + 116.0f)) - 16.0f;
      return Pixel::lightness(Y, [&](auto s) { return Pixel::tableRoot(Y, s); },
                              [&](auto m) { return powRootFrom<Root>(Y, m, p, q); });
    }
    return Pixel::lightness(Y, [&](auto) { return Pixel::seriesRoot(Y, p, q); }, [](auto) { return VF{}; });
  }
  static void last(const VF (&o)[3], VF (&out)[3]) {
    out[0] = o[0];
    if constexpr (kRowsTuned) {
      const StagedLanes* k = held();
      const VF l13 = k->k13 * o[0];
      out[1] = (o[1] - k->un) * l13;
      out[2] = l13 * (o[2] - k->vn);
    } else {
      chroma(o[0], o[1], o[2], out[1], out[2]);
    }
  }
};

// 8u, written once over a lane type F (lanes.h): float for one pixel, a vector for a block; each case is
// computed and chosen, the root of the threshold standing in for Y on the linear branch (the maximum gives
// Y itself wherever the root is kept).
template <int Rpos>
struct ToLUV8u {
  template <class F>
  static void run(const F (&in)[3], F (&out)[3]) {
    const F R = in[Rpos], G = in[1], B = in[2 - Rpos];
    const F X = rowSum(RGBToXYZ[0], R, G, B) / 255.0f, Y = rowSum(RGBToXYZ[1], R, G, B) / 255.0f,
            Z = rowSum(RGBToXYZ[2], R, G, B) / 255.0f;
    const F zero = F{};
    // Y of 8-bit sources lies within [0, 1 + 2^-23].
    const auto linear = Y <= 0.008856f;
    const F L = lanes::sel(linear, Y * 903.3f, (cubeRootNarrow(lanes::maxOf(Y, zero + 0.008856f)) * 116.0f) - 16.0f);
    // Y = 0 only for black, whose X and Z are +0 too: the denominator, above 0.014 for every other
    // pixel, is limited below by the least normal float there, and the quotients come out +0 as defined,
    // with no mask and no select.
    const F d = lanes::maxOf(((3.0f * Z) + X) + (15.0f * Y), zero + 1.17549435e-38f);
    const F up = (4.0f * X) / d, vp = (9.0f * Y) / d;
    F u, v;
    chroma(L, up, vp, u, v);
    // For 8-bit sources all three codes lie within 0 … 255. The codes are defined with divisions by 100,
    // 354 and 262; the products by the single nearest each reciprocal give the same code for every one
    // of the 2^24 inputs (the all-inputs test checks each), at a multiply instead of a division.
    out[0] = lanes::truncF((255.0f * L) * kHundredth);
    out[1] = lanes::truncF((((u + 134.0f) * 255.0f) * kOverU) + 0.5f);
    out[2] = lanes::truncF((((v + 140.0f) * 255.0f) * kOverV) + 0.5f);
  }
  static constexpr float kHundredth = 1.0f / 100.0f, kOverU = 1.0f / 354.0f, kOverV = 1.0f / 262.0f;
};

// The same over a row in stages (lanes::stagedRow): Y and the chromaticity u', v' of a block, then
// L of every Y of the batch (the cube root's chain), then u, v and the codes; each lane runs the
// operations of ToLUV8u in its order.
template <int Rpos>
struct StagedLUV8u {
  using VF = simd::VF;
  using Pixel = ToLUV8u<Rpos>;
  static constexpr int kStreams = 3, kMapped = 1;
  static void first(const VF (&in)[3], VF (&o)[3]) {
    const VF R = in[Rpos], G = in[1], B = in[2 - Rpos];
    const VF X = rowSum(RGBToXYZ[0], R, G, B) / 255.0f, Y = rowSum(RGBToXYZ[1], R, G, B) / 255.0f,
             Z = rowSum(RGBToXYZ[2], R, G, B) / 255.0f;
    const VF d = lanes::maxOf(((3.0f * Z) + X) + (15.0f * Y), VF{} + 1.17549435e-38f);
    o[0] = Y, o[1] = (4.0f * X) / d, o[2] = (9.0f * Y) / d;
  }
  static void start(VF Y, VF& p, VF& q) { cubeRootStart(lanes::maxOf(Y, VF{} + 0.008856f), p, q); }
  static VF finish(VF Y, VF p, VF q) {
    const VF root = cubeRootNarrow(lanes::maxOf(Y, VF{} + 0.008856f), p, q);
    return lanes::sel(Y <= 0.008856f, Y * 903.3f, (root * 116.0f) - 16.0f);
  }
  static void last(const VF (&o)[3], simd::VI (&codes)[3]) {
    VF u, v;
    chroma(o[0], o[1], o[2], u, v);
    codes[0] = simd::truncToInt32((255.0f * o[0]) * ToLUV8u<Rpos>::kHundredth);
    codes[1] = simd::truncToInt32((((u + 134.0f) * 255.0f) * ToLUV8u<Rpos>::kOverU) + 0.5f);
    codes[2] = simd::truncToInt32((((v + 140.0f) * 255.0f) * ToLUV8u<Rpos>::kOverV) + 0.5f);
  }
};

template <class T>
struct ToLUV16 {
  static constexpr int32_t off = static_cast<T>(-1) < 0 ? 32768 : 0;
  static T code(float a) { return static_cast<T>(roundCurrent(clampLow(a, 0.0f, 65535.0f)) - off); }
  void operator()(const T* p, T* q) const {
    const float R = static_cast<float>(p[0] + off), G = static_cast<float>(p[1] + off),
                B = static_cast<float>(p[2] + off);
    const float X = rowSum(RGBToXYZ[0], R, G, B), Y = rowSum(RGBToXYZ[1], R, G, B), Z = rowSum(RGBToXYZ[2], R, G, B);
    const float y = Y * 1.52590219e-5f;
    float L;
    if (Y <= 580.377991f) {
      L = 903.3f * y;
    } else {
      // Y of 16-bit sources lies below 65536: the index is 0 … 127.
      const int32_t i = roundCurrent(Y) >> 9;
      L = (seriesRoot<6>(y, i) * 116.0f) - 16.0f;
    }
    float d = ((3.0f * Z) + (15.0f * Y)) + X;
    if (d == 0.0f) d = 3.0f;
    const float r1 = refinedReciprocal(d);
    float u, v;
    chroma(L, (4.0f * X) * r1, (9.0f * Y) * r1, u, v);
    q[0] = code(655.349976f * L);
    q[1] = code((u + 134.0f) * 185.127121f);
    q[2] = code(((v + 140.0f) * 250.133591f) + 0.5f);
  }
};

// ---- to RGB ----------------------------------------------------------------------------------------------

// XYZ (with Y scaled to the result range) of a decoded pixel, over a lane type F; the mask (for one
// pixel a bool) is false for black (L below 9e-5 or NaN), whose lanes divide by 1 and are to be
// discarded.
template <class F>
struct Xyz {
  F X, Ys, Z;
};
template <bool Int8, class F>
inline auto luvToXyz(F L, F u, F v, float scale, float un, float vn, float guard, Xyz<F>& o) {
  const auto lit = L >= 9e-5f;
  const F f = (L + 16.0f) / 116.0f;
  const F Y = lanes::sel(L >= 7.99962473f, (f * f) * f, L / 903.3f);
  const F Ys = scale == 1.0f ? Y : Y * scale;
  const F t = lanes::sel(lit, 13.0f * L, F{} + 1.0f);
  const F up = (u / t) + un, vp = (v / t) + vn;
  // |v'| only meets the guard, so in lanes it is v' with its sign bit cleared: one operation where the
  // selected negation took a comparison, a negation and a blend (32f rows 1.06 times as fast without AVX,
  // 1.01-1.03 with AVX2), and it compares with the guard as the negation does for every v', -0 and NaN
  // included.
  F mag;
  if constexpr (std::is_same_v<F, float>) mag = vp < 0.0f ? -vp : vp;
  else mag = simd::absBits(vp);
  const F dv = lanes::sel(mag < guard, vp + 9e-5f, vp);
  const F q = Ys / dv;
  const F X = (up * 2.25f) * q;
  const F q3 = q * 3.0f, x3 = X / lanes::factor<F>(3.0f), y5 = lanes::factor<F>(5.0f) * Ys;
  const F Z = Int8 ? (q3 - x3) - y5 : (q3 - y5) - x3;
  o = {X, Ys, Z};
  return lit;
}

// 32f, written once over a lane type F like the 8u forward; black gives 0.
template <int Rpos>
struct FromLUV32f {
  // The rotated pixel order where it pays (lanes::kRotatedRows): 640 x 480 1.10-1.13x.
  static constexpr bool kRotated = lanes::kRotatedRows;
  // Four blocks a step in the x86-64 SSE4.2 build, against two: each pixel is a chain of three dependent
  // divisions, and four blocks' chains run side by side (64 x 64 to 1080p: 1.12-1.13 times as fast; six
  // blocks 1.06-1.10). Measured in that build only.
#if defined(__x86_64__) && defined(__SSE4_1__) && !defined(__AVX__)
  static constexpr int kBlocks = 4;
#else
  static constexpr int kBlocks = 2;
#endif
  template <class F>
  static F limit01(F v) {
    // By the instructions' maximum and minimum, the limit as the operand, so that NaN passes.
    return lanes::minOf(F{} + 1.0f, lanes::maxOf(F{}, v));
  }
  template <class F>
  static void run(const F (&in)[3], F (&out)[3]) {
    Xyz<F> c;
    const auto lit = luvToXyz<false>(in[0], in[1], in[2], 1.0f, LUV_un, LUV_vn, 1.1920929e-7f, c);
    using lanes::factor;
    const F R = limit01((3.240479f * c.X - factor<F>(1.53715f) * c.Ys) - factor<F>(0.498535f) * c.Z);
    const F G = limit01((1.875991f * c.Ys + factor<F>(-0.969256f) * c.X) + 0.041556f * c.Z);
    const F B = limit01((0.055648f * c.X - factor<F>(0.204043f) * c.Ys) + 1.057311f * c.Z);
    out[Rpos] = lanes::sel(lit, R, F{});
    out[1] = lanes::sel(lit, G, F{});
    out[2 - Rpos] = lanes::sel(lit, B, F{});
  }
};

// B of the integer forms in double: the single (0.055648·X − 0.204043·Ys) widened, + 0.5, + Z·1.057311.
inline double blueOf(const Xyz<float>& c) {
  const float xy = 0.055648f * c.X - 0.204043f * c.Ys;
  return (static_cast<double>(xy) + 0.5) + static_cast<double>(c.Z) * 1.057311;
}
// Truncated toward zero, then the top at or above it, 0 below 0 (results beyond the int32 range included).
template <class F>
inline int32_t truncTo(F v, int32_t hi) {
  return v >= static_cast<F>(hi) ? hi : v > static_cast<F>(0) ? static_cast<int32_t>(v) : 0;
}
// The same over lanes, as an integer-valued float (NaN gives 0): limited first, then truncated.
template <class F>
inline F truncLanes(F v, float hi) {
  return lanes::truncF(lanes::minOf(lanes::maxOf(v, F{}), F{} + hi));
}

// 8u over lanes; black gives 0. B is summed in double lanes (two per float register).
template <int Rpos>
struct FromLUV8u {
  template <class F>
  static void run(const F (&in)[3], F (&out)[3]) {
    const F L = (in[0] * 100.0f) / 255.0f;
    const F u = ((in[1] * 354.0f) / 255.0f) - 134.0f;
    const F v = ((in[2] * 262.0f) / 255.0f) - 140.0f;
    Xyz<F> c;
    const auto lit = luvToXyz<true>(L, u, v, 255.0f, LUVToRGB_c[0], LUVToRGB_c[1], 1.1920929e-7f, c);
    using lanes::factor;
    const F R = truncLanes(((3.240479f * c.X + 0.5f) - factor<F>(1.53715f) * c.Ys) - factor<F>(0.498535f) * c.Z, 255.0f);
    const F G = truncLanes(((factor<F>(-0.969256f) * c.X + 0.5f) + 1.875991f * c.Ys) + 0.041556f * c.Z, 255.0f);
    F B;
    if constexpr (std::is_same_v<F, float>) {
      B = static_cast<float>(truncTo(blueOf(c), 255));
    } else {
      const F xy = 0.055648f * c.X - factor<F>(0.204043f) * c.Ys;
      simd::VD x[2], z[2], b[2];
      simd::widen(xy, x[0], x[1]);
      simd::widen(c.Z, z[0], z[1]);
      for (int h = 0; h < 2; ++h)
        b[h] = simd::minOf(simd::maxOf((x[h] + 0.5) + z[h] * 1.057311, simd::VD{}), simd::splat<simd::VD>(255.0));
      B = simd::toFloat(simd::truncToInt32(b[0], b[1]));
    }
    out[Rpos] = lanes::sel(lit, R, F{});
    out[1] = lanes::sel(lit, G, F{});
    out[2 - Rpos] = lanes::sel(lit, B, F{});
  }
};

template <class T>
struct FromLUV16 {
  static constexpr int32_t off = static_cast<T>(-1) < 0 ? 32768 : 0;
  void operator()(const T* p, T* q) const {
    const float L = (static_cast<float>(p[0] + off) * 100.0f) / 65535.0f;
    const float u = ((static_cast<float>(p[1] + off) * 354.0f) / 65535.0f) - 134.0f;
    const float v = ((static_cast<float>(p[2] + off) * 262.0f) / 65535.0f) - 140.0f;
    Xyz<float> c;
    int32_t R = 0, G = 0, B = 0;
    if (luvToXyz<false>(L, u, v, 65535.0f, LUVToRGB_c[0], LUVToRGB_c[1], 1.1920929e-5f, c)) {
      R = truncTo(((0.5f - 1.53715f * c.Ys) + 3.240479f * c.X) - 0.498535f * c.Z, 65535);
      G = truncTo(((1.875991f * c.Ys + 0.5f) + (-0.969256f * c.X)) + 0.041556f * c.Z, 65535);
      B = truncTo(blueOf(c), 65535);
    }
    q[0] = static_cast<T>(R - off);
    q[1] = static_cast<T>(G - off);
    q[2] = static_cast<T>(B - off);
  }
};

}  // namespace
}  // namespace color
WYQ_NS_END

using namespace wyq::WYQ_CODE::color;

#define WYQ_LUV(NAME, T, CH, PX, EXACT)                                                                       \
  extern "C" StatusCode WYQ_FN(NAME)(const T* s, int32_t ss, T* d, int32_t ds, Size2D r) {                  \
    return frameEntry(s, ss, d, ds, r, CH, CH, PX{}, EXACT);                                                \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(NAME);
#define WYQ_LUV_LANES(NAME, CH, CV)                                                                          \
  extern "C" StatusCode WYQ_FN(NAME)(const Wyq8u* s, int32_t ss, Wyq8u* d, int32_t ds, Size2D r) {          \
    const StatusCode st = checkFrame(s, d, r);                                                              \
    if (st == StatusOk) lanes::frameRows<CV, CH>(s, ss, d, ds, r);                                          \
    return st;                                                                                              \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(NAME);
// The forward rows in stages (three channels, and four for 32f).
#define WYQ_LUV_STAGED(NAME, T, CH, ...)                                                                     \
  extern "C" StatusCode WYQ_FN(NAME)(const T* s, int32_t ss, T* d, int32_t ds, Size2D r) {                  \
    return lanes::stagedEntry<__VA_ARGS__, CH>(s, ss, d, ds, r);                                            \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(NAME);
WYQ_LUV_STAGED(wyqiRGBToLUV_8u_C3R, Wyq8u, 3, StagedLUV8u<0>)
WYQ_LUV_LANES(wyqiRGBToLUV_8u_AC4R, 4, ToLUV8u<0>)
WYQ_LUV_STAGED(wyqiBGRToLUV_8u_C3R, Wyq8u, 3, StagedLUV8u<2>)
WYQ_LUV(wyqiRGBToLUV_16u_C3R, Wyq16u, 3, ToLUV16<Wyq16u>, false)
WYQ_LUV(wyqiRGBToLUV_16u_AC4R, Wyq16u, 4, ToLUV16<Wyq16u>, false)
WYQ_LUV(wyqiRGBToLUV_16s_C3R, Wyq16s, 3, ToLUV16<Wyq16s>, false)
WYQ_LUV(wyqiRGBToLUV_16s_AC4R, Wyq16s, 4, ToLUV16<Wyq16s>, false)
// The 32f rows: the quotient root's division-free form where the caller rounds to nearest, in the 64-bit
// builds; the 32-bit ones (eight vector registers) keep the one row, whose table lanes ran 2-7 % slower
// beside a second form of it.
#define WYQ_LUV_STAGED_32F(NAME, CH, RPOS, ALPHA)                                                            \
  extern "C" StatusCode WYQ_FN(NAME)(const Wyq32f* s, int32_t ss, Wyq32f* d, int32_t ds, Size2D r) {        \
    using Any = StagedLUV32f<RPOS, ALPHA>;                                                                  \
    if constexpr (sizeof(void*) == 8)                                                                       \
      return lanes::stagedEntryByMode<StagedLUV32f<RPOS, ALPHA, NearestRoot>, Any, CH>(s, ss, d, ds, r);    \
    else                                                                                                    \
      return lanes::stagedEntry<Any, CH>(s, ss, d, ds, r);                                                  \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(NAME);
WYQ_LUV_STAGED_32F(wyqiRGBToLUV_32f_C3R, 3, 0, false)
WYQ_LUV_STAGED_32F(wyqiRGBToLUV_32f_AC4R, 4, 0, true)
WYQ_LUV_STAGED_32F(wyqiBGRToLUV_32f_C3R, 3, 2, false)
WYQ_LUV_LANES(wyqiLUVToRGB_8u_C3R, 3, FromLUV8u<0>)
WYQ_LUV_LANES(wyqiLUVToRGB_8u_AC4R, 4, FromLUV8u<0>)
WYQ_LUV_LANES(wyqiLUVToBGR_8u_C3R, 3, FromLUV8u<2>)
WYQ_LUV(wyqiLUVToRGB_16u_C3R, Wyq16u, 3, FromLUV16<Wyq16u>, false)
WYQ_LUV(wyqiLUVToRGB_16u_AC4R, Wyq16u, 4, FromLUV16<Wyq16u>, false)
WYQ_LUV(wyqiLUVToRGB_16s_C3R, Wyq16s, 3, FromLUV16<Wyq16s>, false)
WYQ_LUV(wyqiLUVToRGB_16s_AC4R, Wyq16s, 4, FromLUV16<Wyq16s>, false)
#define WYQ_LUV_LANES_32F(NAME, CH, CV)                                                                      \
  extern "C" StatusCode WYQ_FN(NAME)(const Wyq32f* s, int32_t ss, Wyq32f* d, int32_t ds, Size2D r) {        \
    return lanes::frameEntry<CV>(s, ss, d, ds, r, CH);                                                      \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(NAME);
WYQ_LUV_LANES_32F(wyqiLUVToRGB_32f_C3R, 3, FromLUV32f<0>)
WYQ_LUV_LANES_32F(wyqiLUVToRGB_32f_AC4R, 4, FromLUV32f<0>)
WYQ_LUV_LANES_32F(wyqiLUVToBGR_32f_C3R, 3, FromLUV32f<2>)
