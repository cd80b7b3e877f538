// Smallest and largest value of the considered pixels with the first position of each.
//
// One scan serves every request of every form. The running extremes start at the first considered pixel
// and take a value only when it compares strictly better (ordered); the row of the last such change is the
// topmost row holding the final extreme, which is then searched from the left for the first considered
// pixel equal to it. For 32f this makes a NaN decide only as the first considered pixel (its position is
// that pixel), and equal values merge their bits, so between the two zeros the minimum is -0 and the
// maximum +0 (the column search stops at the first zero of either sign). 8u and 16u values are exact as
// floats.
//
// Every given output pointer is written. The masked forms return WarnNothingDone when the mask selects
// nothing (0.0, 0.0, (0, 0), (0, 0)) or when no output is asked for.
#include <utility>

#include "simd/simd.h"
#include "vision/stats/masked.h"

WYQ_NS_BEGIN
namespace maskstat {
namespace {

template <class T>
inline T foldLo(T m, T x, bool& better) {
  better = x < m;
  if constexpr (std::is_same_v<T, float>) {
    if (!better && x == m)
      return __builtin_bit_cast(float, __builtin_bit_cast(uint32_t, m) | __builtin_bit_cast(uint32_t, x));
  }
  return better ? x : m;
}
template <class T>
inline T foldHi(T m, T x, bool& better) {
  better = x > m;
  if constexpr (std::is_same_v<T, float>) {
    if (!better && x == m)
      return __builtin_bit_cast(float, __builtin_bit_cast(uint32_t, m) & __builtin_bit_cast(uint32_t, x));
  }
  return better ? x : m;
}

// The folds above lane by lane: NaN lanes of e never replace, equal lanes merge their bits.
template <class V>
inline void foldLoVec(V& vl, V e) {
  using U = simd::Vec<uint32_t, sizeof(V)>;
  vl = reinterpret_cast<V>(reinterpret_cast<U>(simd::minOf(e, vl)) | (reinterpret_cast<U>(e) & reinterpret_cast<U>(e == vl)));
}
template <class V>
inline void foldHiVec(V& vh, V e) {
  using U = simd::Vec<uint32_t, sizeof(V)>;
  vh = reinterpret_cast<V>(reinterpret_cast<U>(simd::maxOf(e, vh)) & (reinterpret_cast<U>(e) | reinterpret_cast<U>(e != vh)));
}

// Lanes of U set where the mask byte of their pixel (one a lane, from m) is not 0.
template <class U>
inline U selectedLanes(const uint8_t* m) {
  using E = typename simd::Lanes<U>::T;
  if constexpr (sizeof(E) == 1) {
    return reinterpret_cast<U>(simd::load<U>(m) != 0);
  } else {
    using VI = simd::Vec<std::make_signed_t<E>, sizeof(U)>;
    return reinterpret_cast<U>(simd::loadWiden<VI, uint8_t>(m) != 0);
  }
}
// The three registers of N three-channel pixels: lane j of register q belongs to pixel (q * N + j) / 3.
// Clears the lanes in s[q] of the pixels whose mask byte at m is 0.
template <class U, size_t... J>
inline void spreadMask3(const uint8_t* m, U (&s)[3], std::index_sequence<J...>) {
  constexpr int N = sizeof...(J);
  const U p = selectedLanes<U>(m);
  s[0] &= __builtin_shufflevector(p, p, (J / 3)...);
  s[1] &= __builtin_shufflevector(p, p, ((N + J) / 3)...);
  s[2] &= __builtin_shufflevector(p, p, ((2 * N + J) / 3)...);
}
template <class U>
inline void spreadMask3(const uint8_t* m, U (&s)[3]) {
  spreadMask3(m, s, std::make_index_sequence<sizeof(U) / sizeof(typename simd::Lanes<U>::T)>{});
}
// The lanes of the three registers of N three-channel pixels that hold channel 0 of the view (the
// view's rows start at its channel).
template <class U>
inline void channelLanes3(U (&s)[3]) {
  using E = typename simd::Lanes<U>::T;
  constexpr int N = sizeof(U) / sizeof(E);
  for (int q = 0; q < 3; ++q)
    for (int j = 0; j < N; ++j) s[q][j] = (q * N + j) % 3 == 0 ? static_cast<E>(~E{0}) : E{0};
}

// v in every lane of an 8u or 16u register; a byte is spread from a 32-bit word (the compiler's splat of a
// byte kept the running extreme in a stack byte read back as a word: a failed store forward every row).
template <class V, class T>
inline V wordSplat(T v) {
  using W = simd::Vec<uint32_t, sizeof(V)>;
  if constexpr (sizeof(T) == 1) return reinterpret_cast<V>(simd::splat<W>(static_cast<uint32_t>(v) * 0x01010101u));
  else return simd::splat<V>(v);
}

template <class T, int C, bool M>
StatusCode minMaxEntry(const T* src, int32_t srcStep, const uint8_t* mask, int32_t maskStep, Size2D roi, int32_t coi,
                       float* minVal, float* maxVal, Point2D* minIdx, Point2D* maxIdx) {
  if (!src || (M && !mask)) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (shortStep(srcStep, roi.width, static_cast<int64_t>(C) * sizeof(T)) || (M && shortStep(maskStep, roi.width, 1)))
    return ErrStep;
  if (misaligned<T>(srcStep)) return ErrStepAlign;
  if (C == 3 && badCoi(coi)) return ErrChannelOfInterest;
  const bool asked = minVal || maxVal || minIdx || maxIdx;
  if (M && !asked) return WarnNothingDone;

  const View<T, C> v{src, srcStep, C == 3 ? coi - 1 : 0};
  const Mask mk{M ? mask : nullptr, maskStep};
  // The first considered pixel.
  int32_t fx = 0, fy = 0;
  bool found = !M;
  if constexpr (M) {
    for (int32_t y = 0; y < roi.height && !found; ++y) {
      const uint8_t* m = mk.row(y);
      for (int32_t x = 0; x < roi.width; ++x)
        if (m[x]) {
          fx = x;
          fy = y;
          found = true;
          break;
        }
    }
  }
  if (!found) {
    if (minIdx) *minIdx = Point2D{0, 0};
    if (maxIdx) *maxIdx = Point2D{0, 0};
    if (minVal) *minVal = 0.0f;
    if (maxVal) *maxVal = 0.0f;
    return WarnNothingDone;
  }
  T lo = v.row(fy)[static_cast<size_t>(fx) * C], hi = lo;
  int32_t loRow = fy, hiRow = fy;
  for (int32_t y = fy; y < roi.height; ++y) {
    const T* r = v.row(y);
    const uint8_t* m = mk.row(y);
    if constexpr (std::is_same_v<T, float>) {
      int32_t x = 0;
      // The lanes' extremes folded into the running ones in lane order; the row is the extreme's when the
      // running value moved past its value at the row's start. Lanes start at the running extremes, so a
      // register whose every lane still holds the running value's bits changes nothing and is not folded
      // (most rows, once the first ones have been seen: 64 x 64 1.9-3.3 times as fast).
      auto joinLanes = [&](const auto& vl, const auto& vh, float lo0, float hi0) {
        using V = std::decay_t<decltype(vl)>;
        using U = simd::Vec<uint32_t, sizeof(V)>;
        const auto moved = [](const V& v, float run) {
          return simd::signBits(reinterpret_cast<U>(v) != simd::splat<U>(__builtin_bit_cast(uint32_t, run))) != 0;
        };
        bool b;
        if (moved(vl, lo0))
          for (size_t j = 0; j < sizeof(vl) / sizeof(float); ++j) lo = foldLo(lo, vl[j], b);
        if (moved(vh, hi0))
          for (size_t j = 0; j < sizeof(vh) / sizeof(float); ++j) hi = foldHi(hi, vh[j], b);
        if (lo < lo0) loRow = y;
        if (hi > hi0) hiRow = y;
      };
      if constexpr (C == 1) {
        // Lanes start at the running extremes and fold as the scalar rule does (NaN never replaces, equal
        // values merge their bits), so the row's result does not depend on the lane grouping; an unselected
        // lane takes the running value, which changes nothing.
        constexpr int B = M && simd::kIntBytes < simd::kFloatBytes ? simd::kIntBytes : simd::kFloatBytes;
        using V = simd::Vec<float, B>;
        using U = simd::Vec<uint32_t, B>;
        using VI = simd::Vec<int32_t, B>;
        constexpr int N = B / 4;
        if (roi.width >= N) {
          const float lo0 = lo, hi0 = hi;
          // The fold is the minimum (maximum) in the order that puts -0 below +0, over the non-NaN values and
          // the running value: it does not depend on the grouping, so four pairs of registers run side by
          // side (their chains overlap) and then fold into the first.
          auto pixels = [&](int32_t at) {
            V e = simd::load<V>(r + at);
            if constexpr (M) {
              const U sel = reinterpret_cast<U>(simd::loadWiden<VI, uint8_t>(m + at) != 0);
              const U seed = reinterpret_cast<U>(simd::splat<V>(lo0));
              e = reinterpret_cast<V>((reinterpret_cast<U>(e) & sel) | (seed & ~sel));
            }
            return e;
          };
          auto foldLoV = foldLoVec<V>;
          auto foldHiV = foldHiVec<V>;
          auto foldIn = [&](V& vl, V& vh, V e) {
            foldLoV(vl, e);
            foldHiV(vh, e);
          };
          constexpr int K = 4;
          V vl = simd::splat<V>(lo), vh = simd::splat<V>(hi);
          if (x + K * N <= roi.width) {
            V al[K - 1], ah[K - 1];
            for (int q = 0; q < K - 1; ++q) al[q] = vl, ah[q] = vh;
            for (; x + K * N <= roi.width; x += K * N) {
              foldIn(vl, vh, pixels(x));
              for (int q = 0; q < K - 1; ++q) foldIn(al[q], ah[q], pixels(x + (q + 1) * N));
            }
            for (int q = 0; q < K - 1; ++q) {
              foldLoV(vl, al[q]);
              foldHiV(vh, ah[q]);
            }
          }
          for (; x + N <= roi.width; x += N) foldIn(vl, vh, pixels(x));
          joinLanes(vl, vh, lo0, hi0);
        }
      }
      if constexpr (C == 3) {
        // Four pixels' channel picked into one 16-byte register by two shuffles, in every build: with
        // 32-byte registers, three registers of eight pixels whose other channels' lanes took the running
        // values ran at 0.60-0.80 of this form's speed (64 x 64 to 1080p). The fold does not depend on the
        // lane grouping (see the one-channel form); two pairs of running registers so that the chains
        // overlap. In the masked forms the lanes of unselected pixels take the running values at the row's
        // start, which change nothing. The last pixel stays for the scalar loop, so no register reads past
        // the row's last channel.
        using V = simd::Vec<float, 16>;
        using U = simd::Vec<uint32_t, 16>;
        constexpr int N = 4;
        if (roi.width > N) {
          const float lo0 = lo, hi0 = hi;
          const U seedL = reinterpret_cast<U>(simd::splat<V>(lo0)), seedH = reinterpret_cast<U>(simd::splat<V>(hi0));
          V vl[2] = {simd::splat<V>(lo0), simd::splat<V>(lo0)}, vh[2] = {simd::splat<V>(hi0), simd::splat<V>(hi0)};
          auto foldPixels = [&](int32_t at, int q) {
            const float* p = r + static_cast<size_t>(at) * 3;
            const V r0 = simd::load<V>(p), r1 = simd::load<V>(p + 4), r2 = simd::load<V>(p + 8);
            const V t = __builtin_shufflevector(r0, r1, 0, 3, 6, 7);
            const U e = reinterpret_cast<U>(__builtin_shufflevector(t, r2, 0, 1, 2, 5));
            if constexpr (M) {
              const U s = selectedLanes<U>(m + at);
              foldLoVec(vl[q], reinterpret_cast<V>((e & s) | (seedL & ~s)));
              foldHiVec(vh[q], reinterpret_cast<V>((e & s) | (seedH & ~s)));
            } else {
              foldLoVec(vl[q], reinterpret_cast<V>(e));
              foldHiVec(vh[q], reinterpret_cast<V>(e));
            }
          };
          for (; x + 2 * N < roi.width; x += 2 * N) {
            foldPixels(x, 0);
            foldPixels(x + N, 1);
          }
          for (; x + N < roi.width; x += N) foldPixels(x, 0);
          foldLoVec(vl[0], vl[1]);
          foldHiVec(vh[0], vh[1]);
          joinLanes(vl[0], vh[0], lo0, hi0);
        }
      }
      for (; x < roi.width; ++x) {
        if (M && !m[x]) continue;
        const T e = r[static_cast<size_t>(x) * C];
        bool b;
        lo = foldLo(lo, e, b);
        if (b) loRow = y;
        hi = foldHi(hi, e, b);
        if (b) hiRow = y;
      }
    } else {
      // The row's extremes, an unselected pixel standing in as the type's largest value for the minimum
      // and 0 for the maximum (neither is strictly better than a running value seeded from a pixel).
      T rl = static_cast<T>(~T{0}), rh = 0;
      int32_t x = 0;
      if constexpr (C == 1) {
        using V = simd::Vec<T, simd::kIntBytes>;
        constexpr int N = simd::kIntBytes / static_cast<int>(sizeof(T));
        V vl = ~V{}, vh = V{};  // rl and rh in every lane
        auto foldAt = [&](V& l, V& h, int32_t at) {
          const V e = simd::load<V>(r + at);
          V sel = ~V{};
          if constexpr (M) {
            if constexpr (sizeof(T) == 1) sel = reinterpret_cast<V>(simd::load<V>(m + at) != 0);
            else sel = reinterpret_cast<V>(simd::loadWiden<V, uint8_t>(m + at) != 0);
          }
          l = simd::minOf(l, e | ~sel);
          h = simd::maxOf(h, e & sel);
        };
        // K pairs of running registers, so that their one-cycle chains overlap: with 16-byte registers two
        // for bytes and four for words (8u 1.25-1.5 and 16u 1.9-2.4 times as fast as one pair on 640 x 480
        // and 1080p; four pairs for bytes ran 0.76-1.0 times as fast as two), with 32-byte ones two
        // (1.0-1.03 times one pair).
        constexpr int K = sizeof(V) == 16 && sizeof(T) == 2 ? 4 : 2;
        if (const int32_t whole = roi.width / (K * N) * (K * N); whole > 0) {
          V al[K - 1], ah[K - 1];
          for (int q = 0; q < K - 1; ++q) al[q] = vl, ah[q] = vh;
          for (; x < whole; x += K * N) {
            foldAt(vl, vh, x);
            for (int q = 0; q < K - 1; ++q) foldAt(al[q], ah[q], x + (q + 1) * N);
          }
          for (int q = 0; q < K - 1; ++q) vl = simd::minOf(vl, al[q]), vh = simd::maxOf(vh, ah[q]);
        }
        for (; x + N <= roi.width; x += N) foldAt(vl, vh, x);
        // The lanes are folded only where one passes the running extreme (most rows, once the first ones
        // have been seen, have none: a row's lanes then decide nothing).
        if (simd::byteSignBits(vl < wordSplat<V>(lo)) != 0)
          for (int j = 0; j < N; ++j) rl = vl[j] < rl ? vl[j] : rl;
        if (simd::byteSignBits(vh > wordSplat<V>(hi)) != 0)
          for (int j = 0; j < N; ++j) rh = vh[j] > rh ? vh[j] : rh;
      }
      if constexpr (C == 3 && M) {
        // Three registers hold N pixels' channels; the other channels' lanes and the lanes of unselected
        // pixels stand in as above. The last pixel stays for the loop below, so no register reads past
        // the row's last channel.
        using V = simd::Vec<T, simd::kIntBytes>;
        constexpr int N = simd::kIntBytes / static_cast<int>(sizeof(T));
        if (roi.width > N) {
          V chan[3];
          channelLanes3(chan);
          V vl[3], vh[3];
          for (int q = 0; q < 3; ++q) vl[q] = simd::splat<V>(rl), vh[q] = simd::splat<V>(T{0});
          for (; x + N < roi.width; x += N) {
            V s[3] = {chan[0], chan[1], chan[2]};
            spreadMask3<V>(m + x, s);
            for (int q = 0; q < 3; ++q) {
              const V e = simd::load<V>(r + static_cast<size_t>(x) * 3 + q * N);
              vl[q] = simd::minOf(vl[q], e | ~s[q]);
              vh[q] = simd::maxOf(vh[q], e & s[q]);
            }
          }
          for (int q = 1; q < 3; ++q) vl[0] = simd::minOf(vl[0], vl[q]), vh[0] = simd::maxOf(vh[0], vh[q]);
          for (int j = 0; j < N; ++j) {
            rl = vl[0][j] < rl ? vl[0][j] : rl;
            rh = vh[0][j] > rh ? vh[0][j] : rh;
          }
        }
      }
      for (; x < roi.width; ++x) {
        const T e = r[static_cast<size_t>(x) * C];
        const bool sel = !M || m[x] != 0;
        const T el = sel ? e : static_cast<T>(~T{0}), eh = sel ? e : T{0};
        rl = el < rl ? el : rl;
        rh = eh > rh ? eh : rh;
      }
      if (rl < lo) lo = rl, loRow = y;
      if (rh > hi) hi = rh, hiRow = y;
    }
  }
  // Leftmost considered pixel equal to the extreme; a NaN extreme (only ever the first pixel) matches
  // nothing and keeps the first pixel's column.
  auto column = [&](int32_t y, T want) {
    const T* r = v.row(y);
    const uint8_t* m = mk.row(y);
    for (int32_t x = 0; x < roi.width; ++x)
      if ((!M || m[x]) && r[static_cast<size_t>(x) * C] == want) return x;
    return fx;
  };
  if (minIdx) *minIdx = Point2D{column(loRow, lo), loRow};
  if (maxIdx) *maxIdx = Point2D{column(hiRow, hi), hiRow};
  if (minVal) *minVal = static_cast<float>(lo);
  if (maxVal) *maxVal = static_cast<float>(hi);
  return StatusOk;
}

}  // namespace
}  // namespace maskstat
WYQ_NS_END

using namespace wyq::WYQ_CODE::maskstat;

#define WYQ_MINMAX_OUT Wyq32f *mn, Wyq32f *mx, Point2D *mni, Point2D *mxi
#define WYQ_MINMAX(t)                                                                                             \
  extern "C" StatusCode WYQ_FN(wyqiMinMaxIndx_##t##_C1R)(const Wyq##t* s, int32_t ss, Size2D r, WYQ_MINMAX_OUT) { \
    return minMaxEntry<Wyq##t, 1, false>(s, ss, nullptr, 0, r, 1, mn, mx, mni, mxi);                              \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiMinMaxIndx_##t##_C1R);                                                                  \
  extern "C" StatusCode WYQ_FN(wyqiMinMaxIndx_##t##_C1MR)(const Wyq##t* s, int32_t ss, const Wyq8u* m,            \
                                                          int32_t ms, Size2D r, WYQ_MINMAX_OUT) {                 \
    return minMaxEntry<Wyq##t, 1, true>(s, ss, m, ms, r, 1, mn, mx, mni, mxi);                                    \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiMinMaxIndx_##t##_C1MR);                                                                 \
  extern "C" StatusCode WYQ_FN(wyqiMinMaxIndx_##t##_C3CR)(const Wyq##t* s, int32_t ss, Size2D r, int32_t coi,     \
                                                          WYQ_MINMAX_OUT) {                                       \
    return minMaxEntry<Wyq##t, 3, false>(s, ss, nullptr, 0, r, coi, mn, mx, mni, mxi);                            \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiMinMaxIndx_##t##_C3CR);                                                                 \
  extern "C" StatusCode WYQ_FN(wyqiMinMaxIndx_##t##_C3CMR)(const Wyq##t* s, int32_t ss, const Wyq8u* m,           \
                                                           int32_t ms, Size2D r, int32_t coi, WYQ_MINMAX_OUT) {   \
    return minMaxEntry<Wyq##t, 3, true>(s, ss, m, ms, r, coi, mn, mx, mni, mxi);                                  \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiMinMaxIndx_##t##_C3CMR);

WYQ_MINMAX(8u)
WYQ_MINMAX(16u)
WYQ_MINMAX(32f)
