// Integer conversions with a scale factor and a rounding mode (C1RSfs): sat(round(x * 2^-sf)) for the exact
// product; and signed to unsigned (C1Rs): max(x, 0).
//
// Every source value is below 2^32 in magnitude, so the whole arithmetic fits 64 bits: sf above 33 gives 0
// for every value and mode (|x| * 2^-34 < 1/4), the destination is filled without reading the source; sf
// below -31 saturates every non-zero value (2^31 is past every destination range); between, products by
// 2^-sf up to 2^31 and quotients by 2^sf up to 2^33 are formed exactly. Rows whose source and destination
// overlap other than exactly (same start, same element size) go two elements at a time in ascending order.
#include "image/convert/convert.h"
#include "signal/convert/convert_round.h"
#include "wyq/wyqsignal.h"

extern "C" decltype(wyqsConvert_16s8s_Sfs) WYQ_FN(wyqsConvert_16s8s_Sfs);
extern "C" decltype(wyqsConvert_32s16s_Sfs) WYQ_FN(wyqsConvert_32s16s_Sfs);

WYQ_NS_BEGIN
namespace image {
namespace cvt {
namespace {

using cvtround::Rnd;

template <class D>
inline D clampTo(int64_t v) {
  constexpr int64_t lo = std::numeric_limits<D>::min(), hi = std::numeric_limits<D>::max();
  return static_cast<D>(v < lo ? lo : (v > hi ? hi : v));
}

// Every non-zero value saturates by its sign.
template <class D>
struct SaturateAll {
  template <class S>
  D operator()(S x) const { return x > 0 ? std::numeric_limits<D>::max() : (x < 0 ? std::numeric_limits<D>::min() : D(0)); }
};
// x * 2^s, 1 <= s <= 31 (|x| * 2^31 < 2^63).
template <class D>
struct ShiftUp {
  int s;
  template <class S>
  D operator()(S x) const { return clampTo<D>(static_cast<int64_t>(x) * (int64_t{1} << s)); }
};
// x / 2^c rounded by R, 1 <= c <= 33. Unsigned sources: (x + a) >> c with a = 0 (toward zero), 2^(c-1)
// (half away) or 2^(c-1) - 1 + bit c of x (nearest, ties to even), in 64 bits. Signed
// sources: the floor q and the remainder 0 <= r < 2^c decide the step up.
//
// The vector half (32u sources, 2 <= c <= 32) keeps 32-bit lanes: a fits them, the halved sum
// (x & a) + ((x ^ a) >> 1) = (x + a) >> 1 has no carry out, and after the remaining c - 1 >= 1 places every
// lane is below 2^31, so the saturating packs of signed lanes clamp it to the destination.
template <class D, Rnd R>
struct ShiftDown {
  int c;
  template <class S>
  static constexpr int kBlock = std::is_same<S, uint32_t>::value ? cvtround::kBlock : 0;
  bool blockFits() const { return c >= 2 && c <= 32; }
  template <class S>
  void block(const S* s, D* d) const {
    using U = simd::Vec<uint32_t, simd::kIntBytes>;
    const uint32_t half = uint32_t{1} << (c - 1);
    cvtround::VI q[4];
    for (int k = 0; k < 4; ++k) {
      const U v = simd::load<U>(s + cvtround::kLanes * k);
      U a{};
      if (R == Rnd::Away) a = simd::splat<U>(half);
      if (R == Rnd::Near) a = simd::splat<U>(half - 1) + (simd::shiftRightBy(v, static_cast<uint32_t>(c)) & 1);
      q[k] = simd::as<cvtround::VI>(simd::shiftRightBy((v & a) + ((v ^ a) >> 1), static_cast<uint32_t>(c - 1)));
    }
    cvtround::store4(d, q);
  }
  template <class S>
  D operator()(S x) const {
    if constexpr (std::is_unsigned<S>::value) {
      using U = uint64_t;  // c reaches 33
      const U v = x, half = U{1} << (c - 1);
      const U a = R == Rnd::Zero ? U{0} : R == Rnd::Away ? half : half - 1 + ((v >> c) & 1);
      const U q = (v + a) >> c;
      constexpr U hi = static_cast<U>(std::numeric_limits<D>::max());
      return static_cast<D>(q > hi ? hi : q);
    } else {
      const int64_t v = x, q = v >> c, r = v & ((int64_t{1} << c) - 1), half = int64_t{1} << (c - 1);
      bool up;
      if (R == Rnd::Near) up = r > half || (r == half && (q & 1));
      else if (R == Rnd::Zero) up = v < 0 && r != 0;
      else up = v < 0 ? r > half : r >= half;
      return clampTo<D>(q + (up ? 1 : 0));
    }
  }
};
template <class D>
struct NonNegative {
  template <class S>
  D operator()(S x) const { return static_cast<D>(x > 0 ? x : 0); }
};

// One run by the rule: two elements at a time, each pair read before it is stored, when the source and
// destination ranges overlap other than exactly.
template <class S, class D, class F>
void scaledRun(const S* s, D* d, uint64_t n, const F& f) {
  inPieces(s, d, n, [&](const S* a, D* b, int32_t m) {
    const bool exact = sizeof(S) == sizeof(D) && static_cast<const void*>(a) == static_cast<const void*>(b);
    if (!rowsOverlap(a, b, m)) {
      ruleRow(a, b, m, f);
      return;
    }
    if (exact) {
      mapRow(a, b, m, f);
      return;
    }
    for (int32_t i = 0; i < m; i += 2) {
      const S x0 = a[i], x1 = i + 1 < m ? a[i + 1] : S(0);
      simd::memoryBarrier();
      b[i] = f(x0);
      if (i + 1 < m) b[i + 1] = f(x1);
      simd::memoryBarrier();
    }
  });
}

template <class S, class D, class F>
void rows(const S* src, int32_t srcStep, D* dst, int32_t dstStep, Size2D roi, const F& f) {
  eachRow(src, srcStep, dst, dstStep, static_cast<uint64_t>(roi.width), static_cast<uint64_t>(roi.height), true,
          [&](const S* s, D* d, uint64_t m) { scaledRun(s, d, m, f); });
}

template <class S, class D>
StatusCode scaledForm(const S* src, int32_t srcStep, D* dst, int32_t dstStep, Size2D roi, RoundMode mode, int32_t sf) {
  if (StatusCode st = checkV2(src, dst, roi)) return st;
  if (sf > 33) {
    for (int32_t y = 0; y < roi.height; ++y) {
      D* d = rowAt(dst, dstStep, y);
      for (int32_t x = 0; x < roi.width; ++x) d[x] = 0;
    }
  } else if (sf < -31) {
    rows(src, srcStep, dst, dstStep, roi, SaturateAll<D>{});
  } else if (sf < 0) {
    rows(src, srcStep, dst, dstStep, roi, ShiftUp<D>{-sf});
  } else if (sf == 0) {
    rows(src, srcStep, dst, dstStep, roi, SaturateTo<D>{});
  } else {
    switch (cvtround::rndOf(mode)) {
      case Rnd::Near: rows(src, srcStep, dst, dstStep, roi, ShiftDown<D, Rnd::Near>{sf}); break;
      case Rnd::Zero: rows(src, srcStep, dst, dstStep, roi, ShiftDown<D, Rnd::Zero>{sf}); break;
      case Rnd::Away: rows(src, srcStep, dst, dstStep, roi, ShiftDown<D, Rnd::Away>{sf}); break;
    }
  }
  return StatusOk;
}

}  // namespace
}  // namespace cvt
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::cvt;

#define WYQ_SCALED_SIG(S, D)                                                                                 \
  extern "C" StatusCode WYQ_FN(wyqiConvert_##S##D##_C1RSfs)(const Wyq##S* src, int32_t srcStep, Wyq##D* dst, \
                                                             int32_t dstStep, Size2D roiSize, RoundMode roundMode, \
                                                             int32_t scaleFactor)
#define WYQ_SCALED(S, D)                                                                    \
  WYQ_SCALED_SIG(S, D) { return scaledForm(src, srcStep, dst, dstStep, roiSize, roundMode, scaleFactor); } \
  WYQ_CHECK_SIGNATURE(wyqiConvert_##S##D##_C1RSfs);

WYQ_SCALED(8u, 8s)
WYQ_SCALED(16u, 8s)
WYQ_SCALED(16u, 16s)
WYQ_SCALED(32s, 16u)
WYQ_SCALED(32u, 16s)
WYQ_SCALED(32u, 16u)
WYQ_SCALED(32u, 32s)
WYQ_SCALED(32u, 8s)
WYQ_SCALED(32u, 8u)

WYQ_SCALED_SIG(16s, 8s) {
  return signalForm(src, srcStep, dst, dstStep, roiSize, true, [=](const Wyq16s* s, Wyq8s* d, int32_t n) {
    WYQ_FN(wyqsConvert_16s8s_Sfs)(s, d, n, roundMode, scaleFactor);
  });
}
WYQ_CHECK_SIGNATURE(wyqiConvert_16s8s_C1RSfs);

// To nearest at positive scale factors on the signal conversion (ties to even), the rest here.
WYQ_SCALED_SIG(32s, 16s) {
  if (roundMode != 1 || scaleFactor < 1 || scaleFactor > 31)
    return scaledForm(src, srcStep, dst, dstStep, roiSize, roundMode, scaleFactor);
  return signalForm(src, srcStep, dst, dstStep, roiSize, true, [=](const Wyq32s* s, Wyq16s* d, int32_t n) {
    WYQ_FN(wyqsConvert_32s16s_Sfs)(s, d, n, scaleFactor);
  });
}
WYQ_CHECK_SIGNATURE(wyqiConvert_32s16s_C1RSfs);

#define WYQ_NONNEG(S, D)                                                                                     \
  extern "C" StatusCode WYQ_FN(wyqiConvert_##S##D##_C1Rs)(const Wyq##S* src, int32_t srcStep, Wyq##D* dst,   \
                                                           int32_t dstStep, Size2D roiSize) {                \
    if (StatusCode st = checkV2(src, dst, roiSize)) return st;                                               \
    rows(src, srcStep, dst, dstStep, roiSize, NonNegative<Wyq##D>{});                                        \
    return StatusOk;                                                                                         \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(wyqiConvert_##S##D##_C1Rs);

WYQ_NONNEG(8s, 8u)
WYQ_NONNEG(8s, 16u)
WYQ_NONNEG(8s, 32u)
WYQ_NONNEG(16s, 16u)
WYQ_NONNEG(16s, 32u)
WYQ_NONNEG(32s, 32u)
