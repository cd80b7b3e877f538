// The 32f entries' row driver: pieces of 256 KiB of destination or more whose kernel is 8 taps wide or more
// and leaves a rest of 1 … 7 taps run f32Driver in bands of destination rows; every other piece runs it once.
//
// f32Driver gives each destination row its group contributions over the whole piece before the rest's
// kernel adds the last kw & 7 taps in a second sweep, which at 1080p reads the destination back from
// memory. A band of kBand rows (at 1080p in one channel 8 rows of 7.5 KiB and their 18 source rows at 11
// taps stay in the level-2 cache) takes both sweeps before the next band starts: every output still
// receives the same operations in the same order, so the bytes are those of one call over the piece. Only
// where the destination shares no byte with the windows, whose rows a band's stores could otherwise
// change before a later band reads them.
//
// In the x86-64 AVX2 and SSE4.2 builds, four-channel kernels three taps wide run every window row of a
// destination row in registers (fusedFour3 below), and so do three-channel ones of pieces 16 pixels wide or
// more (fusedThree3), where the destination shares no byte with the windows; in the AVX2 build kernels
// five taps wide too (fusedFour5, fusedThree5); in both, one-channel ones three taps wide (fusedOne3), and
// one-channel ones 8G + 3 taps wide (11, 19, ...; the entry's side strips of whole registers, f32WideSides):
// pieces narrower than 8 floats (narrowOne) and wider ones
// (AVX2: fusedOneWide, the last floats through narrowOne; SSE4.2: sweptOneWide, f32Driver<1>'s sweeps with
// taps in registers: where every exception is masked and no tap is NaN in the compiler's operand order, the
// registers that hold a NaN output computed again in the one call's, up to a row of many; else, and after
// such a row, in the one call's order, the last floats through narrowOne).
//
// A translation unit of its own, placed after the other kernels of this directory, so that their code and
// its placement stay what they are without it.
#include "image/filter/general/general.h"
#if (defined(__AVX2__) || (defined(__SSE4_2__) && !defined(__AVX__))) && defined(__x86_64__)
#include <utility>

#include "simd/first_nan_add.h"
#endif
#if defined(__SSE4_2__) && !defined(__AVX__) && defined(__x86_64__)
#include <smmintrin.h>
#endif

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace general {
namespace {

constexpr int32_t kBand = 8;
// Destination bytes from which a piece runs in bands: below, the piece and its windows stay in the level-2
// cache for the second sweep anyway, and the bands' calls only add their own cost (1-2 % at 64 x 64).
constexpr uint64_t kBandFrom = 256 * 1024;

#if (defined(__AVX2__) || (defined(__SSE4_2__) && !defined(__AVX__))) && defined(__x86_64__)
#define WYQ_F32_ONE_SWEEP 1
// Whether the one-sweep rows of an image fetch its next rows ahead (image.h, kFetchAheadRule): by the rows'
// source and destination steps.
inline bool aheadOf(intptr_t srcStep, intptr_t dstStep, int32_t height) {
  const uint64_t bytes = (static_cast<uint64_t>(srcStep < 0 ? -srcStep : srcStep) +
                          static_cast<uint64_t>(dstStep < 0 ? -dstStep : dstStep)) * static_cast<uint64_t>(height);
  return streams(Stream::Decide, kFetchAheadRule, bytes, 0);
}

// f32Driver<4> with a kernel three taps wide, in one sweep a destination row: each output float receives
// its kh row contributions in registers and is stored once, where kernel<4, 3> stores the first and adds
// every later one to the stored value (kh sweeps over the row, which at 1080p lives in the level-2 cache).
// The values are those of kernel<4, 3>: the same products and sums in the same association, kept or
// rounded alike in every rounding mode. Where two NaNs meet in a product or a sum, the result is the
// first operand's, so every operation also takes the operand order that the build's kernel<4, 3> gives
// it, which differs between the parts of that loop. An order word says it: bit j (0 … 2) the first row's
// product j with the tap first (p_j = u_j * s_j, else s_j * u_j), bit 3 its first sum p1 + p0 (else
// p0 + p1); bits 4 … 7 the same for every later row, whose sums are (p1 + (p0 + d)) + p2 with bit 7, else
// ((p0 + d) + p1) + p2, p0 + d always with p0 first. The words are read from the instructions the
// compiler gives f32.h's loop in each build (its choice, not the source's), and only builds whose words
// are known run this path; GeneralFilter32f.RowDriverGivesOneCallsBitsEveryWidth holds it to f32Driver<4>
// at every width with NaNs of random payloads:
// - AVX2 (x86-64): floats 0 … (len & ~7) - 1 of a row (len = 4 * width) in steps of 8, word 0xAE; an odd
//   width's last pixel, word 0x7F.
// - SSE4.2 (x86-64): one pixel a step. Widths of 1 or 2 pixels: word 0x00. Else the pixels below
//   P = ((width - 3) & ~1) + 2 in pairs, 0x6C for the even one and 0x48 for the odd one, then 0x00.
template <class V, bool TapFirst>
inline V product(V u, V s) {
  return TapFirst ? simd::mulKeepingFirstNaN(u, s) : simd::mulKeepingFirstNaN(s, u);
}

// One register of outputs: window row t's taps tap(t, j), the first window row's samples at s.
template <class V, unsigned O, class Tap>
inline V windowRows(const uint8_t* s, intptr_t srcStep, int32_t kh, const Tap& tap) {
  using simd::addKeepingFirstNaN;
  using simd::load;
  V a;
  {
    const V p0 = product<V, (O & 1) != 0>(tap(0, 0), load<V>(s));
    const V p1 = product<V, (O & 2) != 0>(tap(0, 1), load<V>(s + 16));
    const V p2 = product<V, (O & 4) != 0>(tap(0, 2), load<V>(s + 32));
    a = addKeepingFirstNaN((O & 8) ? addKeepingFirstNaN(p1, p0) : addKeepingFirstNaN(p0, p1), p2);
  }
  for (int32_t t = 1; t < kh; ++t) {
    const uint8_t* r = rowAt(s, srcStep, t);
    const V p0 = product<V, (O & 0x10) != 0>(tap(t, 0), load<V>(r));
    const V p1 = product<V, (O & 0x20) != 0>(tap(t, 1), load<V>(r + 16));
    const V p2 = product<V, (O & 0x40) != 0>(tap(t, 2), load<V>(r + 32));
    const V q = addKeepingFirstNaN(p0, a);
    a = addKeepingFirstNaN((O & 0x80) ? addKeepingFirstNaN(p1, q) : addKeepingFirstNaN(q, p1), p2);
  }
  return a;
}

template <class V, unsigned O, int KH>
inline void outputsAt(const uint8_t* s, intptr_t srcStep, int32_t kh, uint8_t* d, const float* kLast,
                      const V* taps) {
  if constexpr (KH != 0) {
    simd::store(d, windowRows<V, O>(s, srcStep, KH, [&](int32_t t, int j) { return taps[3 * t + j]; }));
  } else {
    simd::store(d, windowRows<V, O>(s, srcStep, kh, [&](int32_t t, int j) {
                  return simd::splat<V>(kLast[-(static_cast<intptr_t>(t) * 3) - j]);
                }));
  }
}

// KH = 3: the taps in registers; KH = 0: any kh, each tap broadcast where it is used.
template <int KH>
void fusedFour3(const uint8_t* origin, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, int32_t width,
                int32_t height, const float* kLast, int32_t kh) {
#if defined(__AVX2__)
  using V = simd::VF;
  using V4 = simd::Vec<float, 16>;
  static_assert(sizeof(V) == 32, "the 8-float body of the AVX2 build");
#else
  using V = simd::Vec<float, 16>;
#endif
  V taps[KH ? 3 * KH : 1];
  if constexpr (KH != 0)
    for (int j = 0; j < 3 * KH; ++j) taps[j] = simd::splat<V>(kLast[-j]);
  const bool ahead = aheadOf(srcStep, dstStep, height);
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* top = rowAt(origin, srcStep, y);
    uint8_t* d = rowAt(dst, dstStep, y);
    const bool fetch = ahead && y + 1 < height;
#if defined(__AVX2__)
    const int64_t body = (static_cast<int64_t>(width) * 4) & ~int64_t{7};
    for (int64_t v = 0; v < body; v += 8) {
      if (fetch && (v & 63) == 0) fetchAhead(rowAt(top, srcStep, kh) + v * 4, d + dstStep + v * 4, 256);
      outputsAt<V, 0xAE, KH>(top + v * 4, srcStep, kh, d + v * 4, kLast, taps);
    }
    if (width & 1) outputsAt<V4, 0x7F, 0>(top + body * 4, srcStep, kh, d + body * 4, kLast, nullptr);
#else
    int32_t x = 0;
    if (width > 2) {
      for (const int32_t pairs = ((width - 3) & ~1) + 2; x < pairs; x += 2) {
        if (fetch && (x & 15) == 0) fetchAhead(rowAt(top, srcStep, kh) + x * 16, d + dstStep + x * 16, 256);
        outputsAt<V, 0x6C, KH>(top + x * 16, srcStep, kh, d + x * 16, kLast, taps);
        outputsAt<V, 0x48, KH>(top + x * 16 + 16, srcStep, kh, d + x * 16 + 16, kLast, taps);
      }
    }
    for (; x < width; ++x) outputsAt<V, 0x00, KH>(top + x * 16, srcStep, kh, d + x * 16, kLast, taps);
#endif
  }
}

#if defined(__AVX2__)
// f32Driver<4> with a kernel five taps wide in the AVX2 build, the same way: kernel<4, 5> sums a row's
// products as ((p0, p1) + (p2, p3)) + p4 in the first row and (((p0, p1) + (p2, p3)) + d) + p4 in later
// ones, each pair and the sum of the pairs in the order the word gives. Its byte 0 is for the first row,
// byte 1 for every later one: bit j (0 … 4) product j with the tap first (else the sample first), bit 5
// p1 + p0 (else p0 + p1), bit 6 p3 + p2 (else p2 + p3), bit 7 the second pair first. Its loop runs n =
// (len >> 3) steps of 8 floats (len = 4 * width): for n of 3 or more, steps 0 … P - 1 (P = ((n - 3) &
// ~1) + 2) in pairs, words 0x0AF8 for the even one and 0x461A for the odd one; the steps left, word
// 0xFF9F; an odd width's last pixel, word 0xBFBF. The pairs run here eight, four or two steps side by
// side, which changes no output's operations.

// One window row's terms of one step by word byte w: the sum of the pairs and p4.
template <unsigned w, class V>
inline std::pair<V, V> termsOf5(const uint8_t* q, const V (&u)[5]) {
  using simd::addKeepingFirstNaN;
  const V p0 = product<V, (w & 1) != 0>(u[0], simd::load<V>(q));
  const V p1 = product<V, (w & 2) != 0>(u[1], simd::load<V>(q + 16));
  const V p2 = product<V, (w & 4) != 0>(u[2], simd::load<V>(q + 32));
  const V p3 = product<V, (w & 8) != 0>(u[3], simd::load<V>(q + 48));
  const V a = (w & 0x20) ? addKeepingFirstNaN(p1, p0) : addKeepingFirstNaN(p0, p1);
  const V b = (w & 0x40) ? addKeepingFirstNaN(p3, p2) : addKeepingFirstNaN(p2, p3);
  return {(w & 0x80) ? addKeepingFirstNaN(b, a) : addKeepingFirstNaN(a, b),
          product<V, (w & 0x10) != 0>(u[4], simd::load<V>(q + 64))};
}

template <unsigned w, class V>
inline V firstOf5(const uint8_t* q, const V (&u)[5]) {
  const std::pair<V, V> c = termsOf5<w>(q, u);
  return simd::addKeepingFirstNaN(c.first, c.second);
}

template <unsigned w, class V>
inline V laterOf5(const uint8_t* q, const V (&u)[5], V acc) {
  const std::pair<V, V> c = termsOf5<w>(q, u);
  return simd::addKeepingFirstNaN(simd::addKeepingFirstNaN(c.first, acc), c.second);
}

// The outputs of steps of 8 floats (or one of 4) side by side, step k at s + 32 k with word W_k: each
// window row's five taps are broadcast once for all of them.
template <class V, unsigned... W>
inline void stepsOf5(const uint8_t* s, intptr_t srcStep, int32_t kh, const float* kLast, uint8_t* d) {
  V acc[sizeof...(W)];
  V u[5];
  for (int j = 0; j < 5; ++j) u[j] = simd::splat<V>(kLast[-j]);
  {
    size_t k = 0;
    ((acc[k] = firstOf5<(W & 0xFF)>(s + 32 * k, u), ++k), ...);
  }
  for (int32_t t = 1; t < kh; ++t) {
    const uint8_t* r = rowAt(s, srcStep, t);
    for (int j = 0; j < 5; ++j) u[j] = simd::splat<V>(kLast[-(static_cast<intptr_t>(t) * 5) - j]);
    size_t k = 0;
    ((acc[k] = laterOf5<(W >> 8)>(r + 32 * k, u, acc[k]), ++k), ...);
  }
  for (size_t k = 0; k < sizeof...(W); ++k) simd::store(d + 32 * k, acc[k]);
}

void fusedFour5(const uint8_t* origin, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, int32_t width,
                int32_t height, const float* kLast, int32_t kh) {
  using V = simd::VF;
  constexpr unsigned kEven = 0x0AF8, kOdd = 0x461A;
  const int64_t n = (static_cast<int64_t>(width) * 4) >> 3, paired = n >= 3 ? ((n - 3) & ~int64_t{1}) + 2 : 0;
  const bool ahead = aheadOf(srcStep, dstStep, height);
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* top = rowAt(origin, srcStep, y);
    uint8_t* d = rowAt(dst, dstStep, y);
    const bool fetch = ahead && y + 1 < height;
    int64_t i = 0;
    // Eight steps a time where there are, so that many steps' chains of row sums overlap.
    for (; i + 8 <= paired; i += 8) {
      if (fetch) fetchAhead(rowAt(top, srcStep, kh) + i * 32, d + dstStep + i * 32, 8 * 32);
      stepsOf5<V, kEven, kOdd, kEven, kOdd, kEven, kOdd, kEven, kOdd>(top + i * 32, srcStep, kh, kLast, d + i * 32);
    }
    if (i + 4 <= paired) {
      stepsOf5<V, kEven, kOdd, kEven, kOdd>(top + i * 32, srcStep, kh, kLast, d + i * 32);
      i += 4;
    }
    if (i < paired) stepsOf5<V, kEven, kOdd>(top + i * 32, srcStep, kh, kLast, d + i * 32);
    i = paired;
    for (; i < n; ++i) stepsOf5<V, 0xFF9F>(top + i * 32, srcStep, kh, kLast, d + i * 32);
    if (width & 1) stepsOf5<simd::Vec<float, 16>, 0xBFBF>(top + n * 32, srcStep, kh, kLast, d + n * 32);
  }
}
#endif

// The same for three channels, whose kernel<3, 3> sums every row's products as pair + p0 in the first row
// and pair + (p0 + d) in later ones, the pair p1 + p2 or p2 + p1. The word: bit 0 gives p2 + p1 in the
// first row, bit 1 in later ones; bits 2 … 4 the first row's product j with the sample first (else the
// tap first), bits 5 … 7 the same for every later row.
// - AVX2: floats 0 … (len & ~7) - 1 of a row (len = 3 * width) in steps of 8, word 0x01; of the 0 … 7
//   left, four in one step where there are four or more, word 0x00; then the last 0 … 3 one at a time,
//   words 0x01, 0x03, 0x01.
// - SSE4.2: floats 0 … (len & ~3) - 1 in steps of 4, word 0xFD; of the 0 … 3 left, one alone takes word
//   0x90; two or three take a step of two floats, word 0xFC, and a third one 0x90.
template <class V>
inline V splatAs(float x) {
  if constexpr (std::is_same_v<V, float>) return x;
  else return simd::splat<V>(x);
}

// The taps of a kernel three taps wide, each broadcast to lanes L where it is used.
template <class L>
inline auto broadcastTaps(const float* kLast) {
  return [kLast](int32_t t, int j) { return splatAs<L>(kLast[-(static_cast<intptr_t>(t) * 3) - j]); };
}

// The rows of a three-tap one-sweep kernel over len floats a row: the whole registers of V from the row
// start through body(top, d, v, tap) (KH = 3: the taps in registers; KH = 0: any kh, each tap broadcast
// where it is used), then tail(top, d, v) for the floats from v on.
template <int KH, class V, class Body, class Tail>
inline void threeTapRows(const uint8_t* origin, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, int64_t len,
                         int32_t height, int32_t kh, const float* kLast, const Body& body, const Tail& tail) {
  constexpr int64_t kStep = sizeof(V) / 4;
  V taps[KH ? 3 * KH : 1];
  if constexpr (KH != 0)
    for (int j = 0; j < 3 * KH; ++j) taps[j] = simd::splat<V>(kLast[-j]);
  const auto held = [&taps](int32_t t, int j) { return taps[3 * t + j]; };
  const int64_t whole = len & ~(kStep - 1);
  const bool ahead = aheadOf(srcStep, dstStep, height);
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* top = rowAt(origin, srcStep, y);
    uint8_t* d = rowAt(dst, dstStep, y);
    const bool fetch = ahead && y + 1 < height;
    int64_t v = 0;
    for (; v < whole; v += kStep) {
      if (fetch && (v & 63) == 0) fetchAhead(rowAt(top, srcStep, kh) + v * 4, d + dstStep + v * 4, 256);
      if constexpr (KH != 0) body(top, d, v, held);
      else body(top, d, v, broadcastTaps<V>(kLast));
    }
    tail(top, d, v);
  }
}

template <class V, unsigned O, class Tap>
inline void outputsOf3(const uint8_t* s, intptr_t srcStep, int32_t kh, uint8_t* d, const Tap& tap) {
  using simd::addKeepingFirstNaN;
  using simd::load;
  auto pair = [](V p1, V p2, bool p2First) {
    return p2First ? addKeepingFirstNaN(p2, p1) : addKeepingFirstNaN(p1, p2);
  };
  V a = addKeepingFirstNaN(pair(product<V, (O & 0x08) == 0>(tap(0, 1), load<V>(s + 12)),
                                product<V, (O & 0x10) == 0>(tap(0, 2), load<V>(s + 24)), (O & 1) != 0),
                           product<V, (O & 0x04) == 0>(tap(0, 0), load<V>(s)));
  for (int32_t t = 1; t < kh; ++t) {
    const uint8_t* r = rowAt(s, srcStep, t);
    const V q = addKeepingFirstNaN(product<V, (O & 0x20) == 0>(tap(t, 0), load<V>(r)), a);
    a = addKeepingFirstNaN(pair(product<V, (O & 0x40) == 0>(tap(t, 1), load<V>(r + 12)),
                                product<V, (O & 0x80) == 0>(tap(t, 2), load<V>(r + 24)), (O & 2) != 0),
                           q);
  }
  simd::store(d, a);
}

// KH = 3: the body's taps in registers; KH = 0: any kh, each tap broadcast where it is used.
template <int KH>
void fusedThree3(const uint8_t* origin, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, int32_t width,
                 int32_t height, const float* kLast, int32_t kh) {
  using V4 = simd::Vec<float, 16>;
#if defined(__AVX2__)
  using V = simd::VF;
  [[maybe_unused]] constexpr unsigned kBody = 0x01;
#else
  using V = V4;
  [[maybe_unused]] constexpr unsigned kBody = 0xFD;
#endif
  const auto from = [kLast](auto lanes) { return broadcastTaps<decltype(lanes)>(kLast); };
  const int64_t len = static_cast<int64_t>(width) * 3;
  const auto body = [srcStep, kh](const uint8_t* top, uint8_t* d, int64_t v, const auto& tap) {
    outputsOf3<V, kBody>(top + v * 4, srcStep, KH ? KH : kh, d + v * 4, tap);
  };
  const auto tail = [&](const uint8_t* top, uint8_t* d, int64_t v) {
#if defined(__AVX2__)
    if (len - v >= 4) {
      outputsOf3<V4, 0x00>(top + v * 4, srcStep, kh, d + v * 4, from(V4{}));
      v += 4;
    }
    for (int64_t k = 0; v < len; ++v, ++k) {
      if (k == 1) outputsOf3<float, 0x03>(top + v * 4, srcStep, kh, d + v * 4, from(0.0f));
      else outputsOf3<float, 0x01>(top + v * 4, srcStep, kh, d + v * 4, from(0.0f));
    }
#else
    if (len - v >= 2) {
      // The two floats' lanes, each by itself in the step's order.
      outputsOf3<float, 0xFC>(top + v * 4, srcStep, kh, d + v * 4, from(0.0f));
      outputsOf3<float, 0xFC>(top + v * 4 + 4, srcStep, kh, d + v * 4 + 4, from(0.0f));
      v += 2;
    }
    if (v < len) outputsOf3<float, 0x90>(top + v * 4, srcStep, kh, d + v * 4, from(0.0f));
#endif
  };
  threeTapRows<KH, V>(origin, srcStep, dst, dstStep, len, height, kh, kLast, body, tail);
}
// One channel and three taps in the x86-64 AVX2 and SSE4.2 builds: kernel<1, 3> sums a row as p0 + (p1, p2)
// and later rows as (p0 + d) + (p1 + p2), the products, the pair and the sums in the orders the word gives.
// The word: bits 0 … 2 the first row's product j with the sample first (else the tap first), bit 3 its pair
// p2 + p1 (else p1 + p2), bit 4 its sum p0 + pair (else pair + p0); bits 5 … 7 the later rows' products
// likewise, their pair always p1 + p2, bit 8 their sum q + pair (else pair + q), q = p0 + d always with p0
// first. Its loop runs the floats of a row (len = width):
// - AVX2: the 8-float body, word 0x008; four in one step where there are four or more, word 0x000; of the
//   last 0 … 3, three take a step of two floats, word 0x103, and one more 0x110; two take 0x110 and 0x100;
//   one 0x110.
// - SSE4.2: the 4-float body, word 0x0EF; of the last 0 … 3, two or three take a step of two floats, word
//   0x0E7, and one alone or the third 0x084.
template <class V, unsigned O, class Tap>
inline void outputsOf1(const uint8_t* s, intptr_t srcStep, int32_t kh, uint8_t* d, const Tap& tap) {
  using simd::addKeepingFirstNaN;
  using simd::load;
  const V p0 = product<V, (O & 0x01) == 0>(tap(0, 0), load<V>(s));
  const V p1 = product<V, (O & 0x02) == 0>(tap(0, 1), load<V>(s + 4));
  const V p2 = product<V, (O & 0x04) == 0>(tap(0, 2), load<V>(s + 8));
  const V pair = (O & 0x08) ? addKeepingFirstNaN(p2, p1) : addKeepingFirstNaN(p1, p2);
  V a = (O & 0x10) ? addKeepingFirstNaN(p0, pair) : addKeepingFirstNaN(pair, p0);
  for (int32_t t = 1; t < kh; ++t) {
    const uint8_t* r = rowAt(s, srcStep, t);
    const V q = addKeepingFirstNaN(product<V, (O & 0x20) == 0>(tap(t, 0), load<V>(r)), a);
    const V later = addKeepingFirstNaN(product<V, (O & 0x40) == 0>(tap(t, 1), load<V>(r + 4)),
                                       product<V, (O & 0x80) == 0>(tap(t, 2), load<V>(r + 8)));
    a = (O & 0x100) ? addKeepingFirstNaN(q, later) : addKeepingFirstNaN(later, q);
  }
  simd::store(d, a);
}

// KH = 3: the body's taps in registers; KH = 0: any kh, each tap broadcast where it is used.
template <int KH>
void fusedOne3(const uint8_t* origin, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, int32_t width,
               int32_t height, const float* kLast, int32_t kh) {
  using V4 = simd::Vec<float, 16>;
#if defined(__AVX2__)
  using V = simd::VF;
  [[maybe_unused]] constexpr unsigned kBody = 0x008;
#else
  using V = V4;
  [[maybe_unused]] constexpr unsigned kBody = 0x0EF;
#endif
  const auto from = [kLast](auto lanes) { return broadcastTaps<decltype(lanes)>(kLast); };
  const int64_t len = width;
  const auto body = [srcStep, kh](const uint8_t* top, uint8_t* d, int64_t v, const auto& tap) {
    outputsOf1<V, kBody>(top + v * 4, srcStep, KH ? KH : kh, d + v * 4, tap);
  };
  const auto tail = [&](const uint8_t* top, uint8_t* d, int64_t v) {
#if defined(__AVX2__)
    if (len - v >= 4) {
      outputsOf1<V4, 0x000>(top + v * 4, srcStep, kh, d + v * 4, from(V4{}));
      v += 4;
    }
    if (len - v == 3) {
      // The two floats' lanes, each by itself in the step's order.
      outputsOf1<float, 0x103>(top + v * 4, srcStep, kh, d + v * 4, from(0.0f));
      outputsOf1<float, 0x103>(top + v * 4 + 4, srcStep, kh, d + v * 4 + 4, from(0.0f));
      v += 2;
    }
    if (v < len) outputsOf1<float, 0x110>(top + v * 4, srcStep, kh, d + v * 4, from(0.0f));
    if (v + 1 < len) outputsOf1<float, 0x100>(top + v * 4 + 4, srcStep, kh, d + v * 4 + 4, from(0.0f));
#else
    if (len - v >= 2) {
      // The two floats' lanes, each by itself in the step's order.
      outputsOf1<float, 0x0E7>(top + v * 4, srcStep, kh, d + v * 4, from(0.0f));
      outputsOf1<float, 0x0E7>(top + v * 4 + 4, srcStep, kh, d + v * 4 + 4, from(0.0f));
      v += 2;
    }
    if (v < len) outputsOf1<float, 0x084>(top + v * 4, srcStep, kh, d + v * 4, from(0.0f));
#endif
  };
  threeTapRows<KH, V>(origin, srcStep, dst, dstStep, len, height, kh, kLast, body, tail);
}
#if defined(__AVX2__)
// Three channels and five taps in the AVX2 build: kernel<3, 5> takes every product with the tap first and
// sums a row as ((p4, p0) + p3) + (p1, p2) in the first row and (((p0 + d) + p4) + p3) + (p1, p2) in
// later ones. The word: bit 0 p4 + p0 in the first row (else p0 + p4), bit 1 its pair p2 + p1 (else
// p1 + p2), bit 2 the later rows' pair p2 + p1. Its loop runs the floats of a row as kernel<3, 3> does:
// the 8-float body, word 0x3; four in one step, word 0x1; the last 0 … 3 one at a time, words 0x1, 0x5,
// 0x3. The body runs here eight, four, two or one steps side by side, the taps broadcast once a window
// row for all of them.
template <unsigned O, bool Later, class V>
inline V termsOf3x5(const uint8_t* q, const V (&u)[5], V acc) {
  using simd::addKeepingFirstNaN;
  using simd::mulKeepingFirstNaN;
  const V p0 = mulKeepingFirstNaN(u[0], simd::load<V>(q));
  const V p1 = mulKeepingFirstNaN(u[1], simd::load<V>(q + 12));
  const V p2 = mulKeepingFirstNaN(u[2], simd::load<V>(q + 24));
  const V p3 = mulKeepingFirstNaN(u[3], simd::load<V>(q + 36));
  const V p4 = mulKeepingFirstNaN(u[4], simd::load<V>(q + 48));
  V a;
  if constexpr (Later) a = addKeepingFirstNaN(addKeepingFirstNaN(p0, acc), p4);
  else a = (O & 1) ? addKeepingFirstNaN(p4, p0) : addKeepingFirstNaN(p0, p4);
  constexpr bool p2First = Later ? (O & 4) != 0 : (O & 2) != 0;
  const V pair = p2First ? addKeepingFirstNaN(p2, p1) : addKeepingFirstNaN(p1, p2);
  return addKeepingFirstNaN(addKeepingFirstNaN(a, p3), pair);
}

template <class V, unsigned... W>
inline void stepsOf3x5(const uint8_t* s, intptr_t srcStep, int32_t kh, const float* kLast, uint8_t* d) {
  constexpr size_t kBytes = sizeof(V);
  V acc[sizeof...(W)];
  V u[5];
  for (int j = 0; j < 5; ++j) u[j] = splatAs<V>(kLast[-j]);
  {
    size_t k = 0;
    ((acc[k] = termsOf3x5<W, false>(s + kBytes * k, u, u[0]), ++k), ...);
  }
  for (int32_t t = 1; t < kh; ++t) {
    const uint8_t* r = rowAt(s, srcStep, t);
    for (int j = 0; j < 5; ++j) u[j] = splatAs<V>(kLast[-(static_cast<intptr_t>(t) * 5) - j]);
    size_t k = 0;
    ((acc[k] = termsOf3x5<W, true>(r + kBytes * k, u, acc[k]), ++k), ...);
  }
  for (size_t k = 0; k < sizeof...(W); ++k) simd::store(d + kBytes * k, acc[k]);
}

void fusedThree5(const uint8_t* origin, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, int32_t width,
                 int32_t height, const float* kLast, int32_t kh) {
  using V = simd::VF;
  const int64_t len = static_cast<int64_t>(width) * 3, body = len & ~int64_t{7};
  const bool ahead = aheadOf(srcStep, dstStep, height);
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* top = rowAt(origin, srcStep, y);
    uint8_t* d = rowAt(dst, dstStep, y);
    const bool fetch = ahead && y + 1 < height;
    int64_t v = 0;
    for (; v + 64 <= body; v += 64) {
      if (fetch) fetchAhead(rowAt(top, srcStep, kh) + v * 4, d + dstStep + v * 4, 64 * 4);
      stepsOf3x5<V, 3, 3, 3, 3, 3, 3, 3, 3>(top + v * 4, srcStep, kh, kLast, d + v * 4);
    }
    if (v + 32 <= body) {
      stepsOf3x5<V, 3, 3, 3, 3>(top + v * 4, srcStep, kh, kLast, d + v * 4);
      v += 32;
    }
    if (v + 16 <= body) {
      stepsOf3x5<V, 3, 3>(top + v * 4, srcStep, kh, kLast, d + v * 4);
      v += 16;
    }
    if (v < body) {
      stepsOf3x5<V, 3>(top + v * 4, srcStep, kh, kLast, d + v * 4);
      v += 8;
    }
    if (len - v >= 4) {
      stepsOf3x5<simd::Vec<float, 16>, 1>(top + v * 4, srcStep, kh, kLast, d + v * 4);
      v += 4;
    }
    for (int64_t k = 0; v < len; ++v, ++k) {
      if (k == 0) stepsOf3x5<float, 1>(top + v * 4, srcStep, kh, kLast, d + v * 4);
      else if (k == 1) stepsOf3x5<float, 5>(top + v * 4, srcStep, kh, kLast, d + v * 4);
      else stepsOf3x5<float, 3>(top + v * 4, srcStep, kh, kLast, d + v * 4);
    }
  }
}

#endif

// One channel and kernels 8G + 3 taps wide (G >= 1: 11, 19, ...): f32Driver<1> gives every output the group
// contributions of all its window rows (groups of eight taps, row by row, group 0 first), then kernel<1, 3>
// adds the last three taps' share of each row, each contribution a sweep over the row through the
// destination. Here an output register takes all of them in registers, in that order, and is stored once.
// The values are those sweeps': the same products and sums in the same association, and the operand
// orders (which of two NaNs survives) of the part of each sweep's loop that f32Driver<1> gives the output's
// place, by order words. A group word: bits 0 … 7 product j with the sample first (else the tap first);
// bit 8 B = p2 + p1 (else p1 + p2); 9 A = p0 + p3 (else p3 + p0); 10 S = A + B (else B + A); 11 p4 + S
// (else S + p4); 12 p5 + S; a first row then 13 C = p6 + p7 (else p7 + p6) and 14 C + S (else S + C), a
// later one 13 E1 = d + p7 (else p7 + d), 14 E = p6 + E1 (else E1 + p6) and 15 E + S (else S + E). A rest
// word (kernel<1, 3>'s later rows, pair + q): bits 0 … 2 product j with the sample first; 3 pair p2 + p1
// (else p1 + p2); 4 q = d + p0 (else p0 + d); 5 q + pair (else pair + q). The words of each part (first
// row, later rows, rest) are read from the build's instructions and from f32Driver<1>'s results on NaNs
// of random payloads; GeneralFilter32f.RowDriverGivesOneCallsBitsEveryWidth holds them to it at every width:
// - AVX2: the 8-float body 0x0100, 0x0000, 0x00; of the last 1 … 7 floats of a row, four in one step where
//   there are four or more, 0x2100, 0x0000, 0x00; then the last 0 … 3 one at a time by their place,
//   0x2776, 0x0676, 0x20; 0x2677, 0x0677, 0x20; 0x0677, 0x0577, 0x20.
// - SSE4.2: the 4-float body 0x040F, 0x000F, 0x07; of the last 1 … 3, two take a step of two floats,
//   0x21FF, 0x00FF, 0x07, and one alone or the third 0x1900, 0x9800, 0x04.
template <unsigned W, class V>
inline V productBy(int j, V u, V s) {
  return (W >> j) & 1 ? simd::mulKeepingFirstNaN(s, u) : simd::mulKeepingFirstNaN(u, s);
}

template <class V>
inline V sumBy(bool swap, V a, V b) {
  return swap ? simd::addKeepingFirstNaN(b, a) : simd::addKeepingFirstNaN(a, b);
}

// One source row's group contribution (taps ua, ub, samples at q + sizeof(V) c) to outputs a (mode MA) and
// b (MB) of N registers each: mode 0 none, 1 the output's first (word WF), 2 a later one (WL). Written tap
// by tap, so that each sample and each broadcast tap is loaded once for every output it serves.
template <int N, int MA, int MB, unsigned WF, unsigned WL, class V>
inline void groupRow(const uint8_t* q, const float* ua, const float* ub, V (&a)[N], V (&b)[N]) {
  constexpr int M[2] = {MA, MB};
  V* acc[2] = {a, b};
  const float* u[2] = {ua, ub};
  // Every lane is written before it is read; the zeros only spare the compiler that proof.
  V x0[2][N]{}, x1[2][N]{}, y[2][N]{};
  // The whole register's load as an instruction of its own: else the compiler folds it into each multiply
  // that uses it, which reads the sample once for every output.
  const auto sample = [&](int c, int j) {
    const uint8_t* at = q + sizeof(V) * c + 4 * j;
    if constexpr (std::is_same_v<V, simd::VF> && sizeof(V) == 32) {
      V r;
      __asm__("vmovups %1, %0" : "=x"(r) : "m"(*reinterpret_cast<const V*>(at)));
      return r;
    } else {
      return simd::load<V>(at);
    }
  };
#pragma GCC unroll 8
  for (int j = 0; j < 8; ++j) {
    V t[2]{};
#pragma GCC unroll 2
    for (int o = 0; o < 2; ++o)
      if (M[o]) t[o] = splatAs<V>(u[o][-j]);
#pragma GCC unroll 4
    for (int c = 0; c < N; ++c) {
      const V sj = sample(c, j);
#pragma GCC unroll 2
      for (int o = 0; o < 2; ++o) {
        if (!M[o]) continue;
        const unsigned w = M[o] == 1 ? WF : WL;
        const V p = M[o] == 1 ? productBy<WF>(j, t[o], sj) : productBy<WL>(j, t[o], sj);
        V& x = acc[o][c];
        switch (j) {
          case 0: x0[o][c] = p; break;
          case 1: x1[o][c] = p; break;
          case 2: x1[o][c] = sumBy(w & 0x100, x1[o][c], p); break;
          case 3:
            x0[o][c] = sumBy(w & 0x200, p, x0[o][c]);
            y[o][c] = sumBy(w & 0x400, x1[o][c], x0[o][c]);
            break;
          case 4: y[o][c] = sumBy(w & 0x800, y[o][c], p); break;
          case 5: y[o][c] = sumBy(w & 0x1000, y[o][c], p); break;
          case 6: x0[o][c] = p; break;
          default:
            if (M[o] == 1) x = sumBy(w & 0x4000, y[o][c], sumBy(w & 0x2000, p, x0[o][c]));
            else x = sumBy(w & 0x8000, y[o][c], sumBy(w & 0x4000, sumBy(w & 0x2000, p, x), x0[o][c]));
        }
      }
    }
  }
}

// The same for kernel<1, 3>'s later rows by rest word WR (outputs a if A, b if B).
template <int N, bool A, bool B, unsigned WR, class V>
inline void restRow(const uint8_t* q, const float* ua, const float* ub, V (&a)[N], V (&b)[N]) {
  constexpr bool M[2] = {A, B};
  V* acc[2] = {a, b};
  const float* u[2] = {ua, ub};
  V x0[2][N]{}, x1[2][N]{};
#pragma GCC unroll 3
  for (int j = 0; j < 3; ++j) {
    V t[2]{};
#pragma GCC unroll 2
    for (int o = 0; o < 2; ++o)
      if (M[o]) t[o] = splatAs<V>(u[o][-j]);
#pragma GCC unroll 4
    for (int c = 0; c < N; ++c) {
      const V sj = simd::load<V>(q + sizeof(V) * c + 4 * j);
#pragma GCC unroll 2
      for (int o = 0; o < 2; ++o) {
        if (!M[o]) continue;
        const V p = productBy<WR>(j, t[o], sj);
        if (j == 0) x0[o][c] = sumBy(WR & 0x10, p, acc[o][c]);
        else if (j == 1) x1[o][c] = p;
        else acc[o][c] = sumBy(WR & 0x20, sumBy(WR & 0x8, x1[o][c], p), x0[o][c]);
      }
    }
  }
}

// Two destination rows (R = 2) or one of N registers V each, the window of the first at s, by the words of
// one part: source row r serves kernel row r of the first and r - 1 of the second.
template <int R, int N, class V, unsigned WF, unsigned WL, unsigned WR>
inline void wideOutputs(const uint8_t* s, intptr_t srcStep, int32_t kh, int32_t kw, const float* kLast,
                        uint8_t* d, intptr_t dstStep) {
  const int32_t groups = kw >> 3;
  V a[N]{}, b[N]{};
  const auto tapsOf = [&](int32_t t, int32_t g) { return kLast - static_cast<intptr_t>(t) * kw - 8 * g; };
  for (int32_t g = 0; g < groups; ++g) {
    const uint8_t* row = s + 32 * g;
    if (g == 0) groupRow<N, 1, 0, WF, WL>(row, tapsOf(0, 0), nullptr, a, b);
    else groupRow<N, 2, 0, WF, WL>(row, tapsOf(0, g), nullptr, a, b);
  }
  for (int32_t r = 1; r < kh; ++r) {
    const uint8_t* row = rowAt(s, srcStep, r);
    for (int32_t g = 0; g < groups; ++g) {
      if constexpr (R == 2) {
        if (r == 1 && g == 0) groupRow<N, 2, 1, WF, WL>(row + 32 * g, tapsOf(r, g), tapsOf(r - 1, g), a, b);
        else groupRow<N, 2, 2, WF, WL>(row + 32 * g, tapsOf(r, g), tapsOf(r - 1, g), a, b);
      } else {
        groupRow<N, 2, 0, WF, WL>(row + 32 * g, tapsOf(r, g), nullptr, a, b);
      }
    }
  }
  if constexpr (R == 2) {
    const uint8_t* row = rowAt(s, srcStep, kh);
    for (int32_t g = 0; g < groups; ++g) {
      if (kh == 1 && g == 0) groupRow<N, 0, 1, WF, WL>(row + 32 * g, nullptr, tapsOf(kh - 1, g), a, b);
      else groupRow<N, 0, 2, WF, WL>(row + 32 * g, nullptr, tapsOf(kh - 1, g), a, b);
    }
  }
  const int64_t rest = 32 * groups;
  restRow<N, true, false, WR>(s + rest, tapsOf(0, groups), nullptr, a, b);
  for (int32_t r = 1; r < kh; ++r) {
    if constexpr (R == 2)
      restRow<N, true, true, WR>(rowAt(s, srcStep, r) + rest, tapsOf(r, groups), tapsOf(r - 1, groups), a, b);
    else
      restRow<N, true, false, WR>(rowAt(s, srcStep, r) + rest, tapsOf(r, groups), nullptr, a, b);
  }
  if constexpr (R == 2) restRow<N, false, true, WR>(rowAt(s, srcStep, kh) + rest, nullptr, tapsOf(kh - 1, groups), a, b);
  for (int c = 0; c < N; ++c) simd::store(d + sizeof(V) * c, a[c]);
  if constexpr (R == 2)
    for (int c = 0; c < N; ++c) simd::store(rowAt(d, dstStep, 1) + sizeof(V) * c, b[c]);
}

// One output (V: 4 floats or one) of R rows by one part's words.
template <int R, class V, unsigned WF, unsigned WL, unsigned WR>
inline void narrowOutput(const uint8_t* s, intptr_t srcStep, int32_t kh, int32_t kw, const float* kLast, uint8_t* d,
                         intptr_t dstStep) {
  wideOutputs<R, 1, V, WF, WL, WR>(s, srcStep, kh, kw, kLast, d, dstStep);
}

// A piece 1 … 7 floats wide, as f32Driver<1> runs it (or a row's last floats past its whole registers).
// Two rows at a time, as the wide body, so that each sample and tap serves two outputs.
template <int R>
void narrowRows(const uint8_t* top, intptr_t srcStep, uint8_t* d, intptr_t dstStep, int32_t width,
                const float* kLast, int32_t kw, int32_t kh) {
  using V4 = simd::Vec<float, 16>;
  int32_t x = 0;
#if defined(__AVX2__)
  if (width >= 4) {
    narrowOutput<R, V4, 0x2100, 0x0000, 0x00>(top, srcStep, kh, kw, kLast, d, dstStep);
    x = 4;
  }
  if (x < width) narrowOutput<R, float, 0x2776, 0x0676, 0x20>(top + 4 * x, srcStep, kh, kw, kLast, d + 4 * x, dstStep);
  if (x + 1 < width)
    narrowOutput<R, float, 0x2677, 0x0677, 0x20>(top + 4 * x + 4, srcStep, kh, kw, kLast, d + 4 * x + 4, dstStep);
  if (x + 2 < width)
    narrowOutput<R, float, 0x0677, 0x0577, 0x20>(top + 4 * x + 8, srcStep, kh, kw, kLast, d + 4 * x + 8, dstStep);
#else
  if (width >= 4) {
    narrowOutput<R, V4, 0x040F, 0x000F, 0x07>(top, srcStep, kh, kw, kLast, d, dstStep);
    x = 4;
  }
  if (width - x >= 2) {
    // The two floats' lanes, each by itself in the step's order.
    narrowOutput<R, float, 0x21FF, 0x00FF, 0x07>(top + 4 * x, srcStep, kh, kw, kLast, d + 4 * x, dstStep);
    narrowOutput<R, float, 0x21FF, 0x00FF, 0x07>(top + 4 * x + 4, srcStep, kh, kw, kLast, d + 4 * x + 4, dstStep);
    x += 2;
  }
  if (x < width) narrowOutput<R, float, 0x1900, 0x9800, 0x04>(top + 4 * x, srcStep, kh, kw, kLast, d + 4 * x, dstStep);
#endif
}

inline bool nanBits(uint32_t u) { return (u & 0x7FFFFFFFu) > 0x7F800000u; }

// Whether a call may compute its outputs in an order other than the one call's: every exception masked
// (else a trap would fire at another operation, after other stores) and none of the n taps before kLast
// NaN (which would make every output NaN).
inline bool anyOrder(const float* kLast, intptr_t n) {
  bool any = (_mm_getcsr() & 0x1F80u) == 0x1F80u;
  for (intptr_t i = 0; any && i < n; ++i) {
    uint32_t u;
    memcpy(&u, kLast - i, 4);
    any = !nanBits(u);
  }
  return any;
}

// In the SSE4.2 build a function the compiler compiles by itself (no inlining, cloning or other
// interprocedural change) wherever it is called from, so that its order of operations, and so where an
// unmasked exception traps, stays the one of its own code.
#if defined(__AVX2__)
#define WYQ_NARROW_ONE
#else
#define WYQ_NARROW_ONE __attribute__((noipa))
#endif
WYQ_NARROW_ONE void narrowOne(const uint8_t* origin, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, int32_t width,
                              int32_t height, const float* kLast, int32_t kw, int32_t kh) {
  int32_t y = 0;
  for (; y + 2 <= height; y += 2)
    narrowRows<2>(rowAt(origin, srcStep, y), srcStep, rowAt(dst, dstStep, y), dstStep, width, kLast, kw, kh);
  if (y < height) narrowRows<1>(rowAt(origin, srcStep, y), srcStep, rowAt(dst, dstStep, y), dstStep, width, kLast, kw, kh);
}

// The whole registers V of every row, two rows and two registers at a time where there are two, each by
// the words of one part (WF, WL, WR); returns how many floats of a row they cover.
template <class V, unsigned WF, unsigned WL, unsigned WR>
inline int64_t wholeRegisters(const uint8_t* origin, intptr_t srcStep, uint8_t* dst, intptr_t dstStep,
                              int32_t width, int32_t height, const float* kLast, int32_t kw, int32_t kh) {
  constexpr int64_t n = sizeof(V) / 4;
  const int64_t body = width & ~(n - 1);
  const auto row = [&](auto rows, int32_t y) {
    constexpr int R = decltype(rows)::value;
    const uint8_t* top = rowAt(origin, srcStep, y);
    uint8_t* d = rowAt(dst, dstStep, y);
    int64_t v = 0;
    for (; v + 2 * n <= body; v += 2 * n)
      wideOutputs<R, 2, V, WF, WL, WR>(top + v * 4, srcStep, kh, kw, kLast, d + v * 4, dstStep);
    if (v < body) wideOutputs<R, 1, V, WF, WL, WR>(top + v * 4, srcStep, kh, kw, kLast, d + v * 4, dstStep);
  };
  int32_t y = 0;
  for (; y + 2 <= height; y += 2) row(std::integral_constant<int, 2>{}, y);
  if (y < height) row(std::integral_constant<int, 1>{}, y);
  return body;
}

#if defined(__AVX2__)
int64_t fusedOneWide(const uint8_t* origin, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, int32_t width,
                     int32_t height, const float* kLast, int32_t kw, int32_t kh) {
  return wholeRegisters<simd::VF, 0x0100, 0x0000, 0x00>(origin, srcStep, dst, dstStep, width, height, kLast, kw, kh);
}
#else
// The SSE4.2 build's wider pieces keep f32Driver<1>'s sweeps (each destination row once for every window
// row and group of eight taps, then once for every window row's last three taps), but a sweep splats its
// taps into registers once: the compiler's loop of f32.h keeps all eight on the stack and reloads them for
// every register (13 loads a register of 8 products, here 10). Floats 0 … (width & ~3) - 1 of a row, by
// the 4-float body's words.
//
// Free: every product and sum in its operand order of the compiler's choice (the association kept), which
// lets it read a sample straight into the register it multiplies. Only which of two NaNs survives
// depends on that order: every result that is not NaN is the same in either order, in every rounding mode
// and with FTZ and DAZ, and so are the flags each operation raises.
template <bool Free, unsigned W, class V>
inline V productOf(int j, V u, V s) {
  if constexpr (Free) return u * s;
  else return productBy<W>(j, u, s);
}

template <bool Free, class V>
inline V sumOf(bool swap, V a, V b) {
  if constexpr (Free) return a + b;
  else return sumBy(swap, a, b);
}

// Twice the bits of each lane of r, the largest so far in seen: a lane above 0xFF000000 is a NaN. Integer
// operations, which raise no flag (a compare of floats would raise the denormal flag on a subnormal).
inline __m128i widestBits(__m128i seen, simd::Vec<float, 16> r) {
  return _mm_max_epu32(seen, _mm_slli_epi32(_mm_castps_si128(r), 1));
}

inline bool anyNaN(__m128i seen) {
  const __m128i inf = _mm_set1_epi32(static_cast<int32_t>(0xFF000000u));
  return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_max_epu32(seen, inf), inf)) != 0xFFFF;
}

// Registers v = 0, 16, … below bytes through step(v); Free: four a time where there are four, which spares
// three in four of the loop's own instructions (8 % faster than one a time at 640 x 480 and 11 x 11).
template <bool Free, class Step>
inline void registersOf(int64_t bytes, const Step& step) {
  int64_t v = 0;
  if constexpr (Free) {
    for (; v + 64 <= bytes; v += 64) {
      step(v);
      step(v + 16);
      step(v + 32);
      step(v + 48);
    }
  }
  for (; v < bytes; v += 16) step(v);
}

// Free with tail >= 0: a register of the floats at byte tail … tail + 15 too, the last of a row that is not a
// whole number of registers wide, which keeps its sums in acc (it overlaps the row's last whole register).
template <unsigned W, bool First, bool Free>
inline void groupSweep(const uint8_t* s, uint8_t* d, int64_t bytes, const float* u, int64_t tail = -1,
                       uint8_t* acc = nullptr) {
  using V4 = simd::Vec<float, 16>;
  V4 t[8];
#pragma GCC unroll 8
  for (int j = 0; j < 8; ++j) t[j] = splatAs<V4>(u[-j]);
  // By the words, a loop of its own: in it the compiler schedules the operations in the order they have
  // always run in, which decides which one traps where an exception is unmasked (the free form's loop,
  // compiled with the words, puts the eighth product before two sums).
  if constexpr (!Free) {
    for (int64_t v = 0; v < bytes; v += 16) {
      V4 p[8];
#pragma GCC unroll 8
      for (int j = 0; j < 8; ++j) p[j] = productBy<W>(j, t[j], simd::load<V4>(s + v + 4 * j));
      const V4 x1 = sumBy(W & 0x100, p[1], p[2]);
      const V4 x0 = sumBy(W & 0x200, p[3], p[0]);
      const V4 y = sumBy(W & 0x1000, sumBy(W & 0x800, sumBy(W & 0x400, x1, x0), p[4]), p[5]);
      V4 r;
      if constexpr (First) r = sumBy(W & 0x4000, y, sumBy(W & 0x2000, p[7], p[6]));
      else r = sumBy(W & 0x8000, y, sumBy(W & 0x4000, sumBy(W & 0x2000, p[7], simd::load<V4>(d + v)), p[6]));
      simd::store(d + v, r);
    }
    return;
  }
  const auto step = [&](int64_t v, uint8_t* o) {
    V4 p[8];
#pragma GCC unroll 8
    for (int j = 0; j < 8; ++j) p[j] = productOf<Free, W>(j, t[j], simd::load<V4>(s + v + 4 * j));
    const V4 x1 = sumOf<Free>(W & 0x100, p[1], p[2]);
    const V4 x0 = sumOf<Free>(W & 0x200, p[3], p[0]);
    const V4 y = sumOf<Free>(W & 0x1000, sumOf<Free>(W & 0x800, sumOf<Free>(W & 0x400, x1, x0), p[4]), p[5]);
    V4 r;
    if constexpr (First) {
      r = sumOf<Free>(W & 0x4000, y, sumOf<Free>(W & 0x2000, p[7], p[6]));
    } else {
      r = sumOf<Free>(W & 0x8000, y,
                      sumOf<Free>(W & 0x4000, sumOf<Free>(W & 0x2000, p[7], simd::load<V4>(o)), p[6]));
    }
    simd::store(o, r);
  };
  registersOf<Free>(bytes, [&](int64_t v) { step(v, d + v); });
  if (Free && tail >= 0) step(tail, acc);
}

// Watch: returns widestBits over the outputs stored.
template <unsigned W, bool Free, bool Watch>
inline __m128i restSweep(const uint8_t* s, uint8_t* d, int64_t bytes, const float* u, int64_t tail = -1,
                         uint8_t* acc = nullptr) {
  using V4 = simd::Vec<float, 16>;
  const V4 t0 = splatAs<V4>(u[0]), t1 = splatAs<V4>(u[-1]), t2 = splatAs<V4>(u[-2]);
  __m128i seen = _mm_setzero_si128();
  const auto step = [&](int64_t v, uint8_t* o) {
    const V4 p0 = productOf<Free, W>(0, t0, simd::load<V4>(s + v));
    const V4 p1 = productOf<Free, W>(1, t1, simd::load<V4>(s + v + 4));
    const V4 p2 = productOf<Free, W>(2, t2, simd::load<V4>(s + v + 8));
    const V4 x0 = sumOf<Free>(W & 0x10, p0, simd::load<V4>(o));
    const V4 r = sumOf<Free>(W & 0x20, sumOf<Free>(W & 0x8, p1, p2), x0);
    simd::store(o, r);
    if constexpr (Watch) seen = widestBits(seen, r);
  };
  registersOf<Free>(bytes, [&](int64_t v) { step(v, d + v); });
  if (Free && tail >= 0) step(tail, acc);
  return seen;
}

// A second run of a register by the words costs about twice what the free sweeps save on one: after a row
// of which more than one register in kNaNShare took one, the rest of the piece takes the words' sweeps.
constexpr int64_t kNaNShare = 16;

// Rows 0 … height - 1 of width floats through f32Driver<1>'s sweeps in the free order, every exception
// masked, every float of a row (the last width & 3 in a register of the row's last four floats); each
// row's registers (and last floats) that hold a NaN output are computed again by narrowOne, which gives
// the one call's bits (its 4-float step takes the body's words) by the same operations on the same values,
// which raise no flag the first run did not; the windows share no byte with the destination. Returns the
// row it stopped before: height, or the row after one of many NaN outputs. A function of its own, so that
// the words' sweeps inlined into f32BandDriver<1> keep their code, and so their order of operations where
// an exception may trap.
__attribute__((noinline)) int32_t freeSweeps(const uint8_t* origin, intptr_t srcStep, uint8_t* dst,
                                             intptr_t dstStep, int32_t width, int32_t height, const float* kLast,
                                             int32_t kw, int32_t kh) {
  using V4 = simd::Vec<float, 16>;
  const int64_t bytes = 4 * (width & ~int64_t{3}), last = width & 3 ? 4 * static_cast<int64_t>(width) - 16 : -1;
  const int32_t groups = kw >> 3;
  const auto tapsOf = [&](int32_t t, int32_t g) { return kLast - static_cast<intptr_t>(t) * kw - 8 * g; };
  alignas(16) uint8_t acc[16];
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* d = rowAt(dst, dstStep, y);
    const auto row = [&](int32_t t) { return rowAt(origin, srcStep, static_cast<intptr_t>(y) + t); };
    for (int32_t t = 0; t < kh; ++t)
      for (int32_t g = 0; g < groups; ++g) {
        if (t == 0 && g == 0) groupSweep<0x040F, true, true>(row(0), d, bytes, tapsOf(0, 0), last, acc);
        else groupSweep<0x000F, false, true>(row(t) + 32 * g, d, bytes, tapsOf(t, g), last, acc);
      }
    for (int32_t t = 0; t + 1 < kh; ++t)
      restSweep<0x07, true, false>(row(t) + 32 * groups, d, bytes, tapsOf(t, groups), last, acc);
    const __m128i seen =
        restSweep<0x07, true, true>(row(kh - 1) + 32 * groups, d, bytes, tapsOf(kh - 1, groups), last, acc);
    if (last >= 0) {
      memcpy(d + bytes, acc + (bytes - last), static_cast<size_t>(4 * width - bytes));
      if (anyNaN(widestBits(_mm_setzero_si128(), simd::load<V4>(acc))))
        narrowOne(row(0) + bytes, srcStep, d + bytes, dstStep, width & 3, 1, kLast, kw, kh);
    }
    if (!anyNaN(seen)) continue;
    int64_t again = 0;
    for (int64_t v = 0; v < bytes; v += 16)
      if (anyNaN(widestBits(_mm_setzero_si128(), simd::load<V4>(d + v)))) {
        narrowOne(row(0) + v, srcStep, d + v, dstStep, 4, 1, kLast, kw, kh);
        ++again;
      }
    if (again * kNaNShare > bytes / 16) return y + 1;
  }
  return height;
}

// Rows 0 … height - 1, floats 0 … (width & ~3) - 1, by the words' sweeps. Inlined, with sweptOneWide, into
// f32BandDriver<1>, where its operations compile to the order they have always run in (out of line they do
// not), which decides which one traps where an exception is unmasked.
inline void wordSweeps(const uint8_t* origin, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, int32_t width,
                       int32_t height, const float* kLast, int32_t kw, int32_t kh) {
  const int64_t body = width & ~int64_t{3};
  const int32_t groups = kw >> 3;
  const auto tapsOf = [&](int32_t t, int32_t g) { return kLast - static_cast<intptr_t>(t) * kw - 8 * g; };
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* d = rowAt(dst, dstStep, y);
    for (int32_t t = 0; t < kh; ++t) {
      const uint8_t* s = rowAt(origin, srcStep, static_cast<intptr_t>(y) + t);
      for (int32_t g = 0; g < groups; ++g) {
        if (t == 0 && g == 0) groupSweep<0x040F, true, false>(s, d, 4 * body, tapsOf(0, 0));
        else groupSweep<0x000F, false, false>(s + 32 * g, d, 4 * body, tapsOf(t, g));
      }
    }
    for (int32_t t = 0; t < kh; ++t)
      restSweep<0x07, false, false>(rowAt(origin, srcStep, static_cast<intptr_t>(y) + t) + 32 * groups, d, 4 * body,
                                    tapsOf(t, groups));
  }
}

// Returns how many floats of a row it covers: every one through freeSweeps where every exception is masked
// (a trap would otherwise fire at another operation, after other stores) and no tap is NaN (which would
// make every output NaN); else, and in the rows after one of many NaN outputs, the whole registers of a row
// by the words' sweeps (rows that freeSweeps took get their last floats from narrowOne a second time,
// the same bits and flags).
inline __attribute__((always_inline)) int64_t sweptOneWide(const uint8_t* origin, intptr_t srcStep, uint8_t* dst,
                                                           intptr_t dstStep, int32_t width, int32_t height,
                                                           const float* kLast, int32_t kw, int32_t kh) {
  const bool free = anyOrder(kLast, static_cast<intptr_t>(kw) * kh);
  const int32_t from = free ? freeSweeps(origin, srcStep, dst, dstStep, width, height, kLast, kw, kh) : 0;
  if (from == height) return width;
  wordSweeps(rowAt(origin, srcStep, from), srcStep, rowAt(dst, dstStep, from), dstStep, width, height - from, kLast,
             kw, kh);
  return width & ~int64_t{3};
}
#endif
#undef WYQ_NARROW_ONE
#endif

}  // namespace

template <int CH>
void f32BandDriver(const uint8_t* src, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, int32_t w, int32_t h,
                   const void* spec, uint8_t* work) {
  const SpecHeader* s = static_cast<const SpecHeader*>(spec);
  const Window g(s->kernelWidth, s->kernelHeight);
  const uint64_t pixel = static_cast<uint64_t>(CH) * 4;
#ifdef WYQ_F32_ONE_SWEEP
#if defined(__AVX2__)
  const bool five = g.kw == 5 && (CH == 4 || (CH == 3 && w >= 16));
#else
  constexpr bool five = false;
#endif
  // One channel, kernels 8G + 3 wide: pieces narrower than 8 floats (the border strips) through narrowOne,
  // wider ones through fusedOneWide (AVX2) or sweptOneWide (SSE4.2), the floats past what they cover
  // through narrowOne.
  if constexpr (CH == 1) {
    if (g.kw >= 11 && (g.kw & 7) == 3) {
      const uint8_t* origin = advance(rowAt(src, srcStep, -g.ay), -static_cast<intptr_t>(g.ax) * 4);
      if (windowsApart(origin, srcStep, (static_cast<uint64_t>(w) + g.kw - 1) * 4, static_cast<uint64_t>(h) + g.kh - 1,
                       dst, dstStep, static_cast<uint64_t>(w) * 4, static_cast<uint64_t>(h))) {
        const float* kLast = static_cast<const float*>(s->kernel) + (static_cast<intptr_t>(g.kw) * g.kh - 1);
#if defined(__AVX2__)
        const int64_t done = w >= 8 ? fusedOneWide(origin, srcStep, dst, dstStep, w, h, kLast, g.kw, g.kh) : 0;
#else
        const int64_t done = w >= 8 ? sweptOneWide(origin, srcStep, dst, dstStep, w, h, kLast, g.kw, g.kh) : 0;
#endif
        if (done < w)
          narrowOne(advance(origin, done * 4), srcStep, advance(dst, done * 4), dstStep, static_cast<int32_t>(w - done),
                    h, kLast, g.kw, g.kh);
        return;
      }
    }
  }
  // Narrow three-channel pieces (the border strips) keep f32Driver, which costs less on them.
  const bool one = g.kw == 3 && CH == 1;
  if ((g.kw == 3 && (CH == 4 || (CH == 3 && w >= 16))) || five || one) {
    const uint8_t* origin = advance(rowAt(src, srcStep, -g.ay), -static_cast<intptr_t>(g.ax) * CH * 4);
    if (windowsApart(origin, srcStep, (static_cast<uint64_t>(w) + (five ? 4 : 2)) * pixel,
                     static_cast<uint64_t>(h) + g.kh - 1, dst, dstStep, static_cast<uint64_t>(w) * pixel,
                     static_cast<uint64_t>(h))) {
      const float* kLast = static_cast<const float*>(s->kernel) + (static_cast<intptr_t>(g.kw) * g.kh - 1);
      if constexpr (CH == 4) {
#if defined(__AVX2__)
        if (five) {
          fusedFour5(origin, srcStep, dst, dstStep, w, h, kLast, g.kh);
          return;
        }
#endif
        if (g.kh == 3) fusedFour3<3>(origin, srcStep, dst, dstStep, w, h, kLast, 3);
        else fusedFour3<0>(origin, srcStep, dst, dstStep, w, h, kLast, g.kh);
      }
      if constexpr (CH == 1) {
        if (g.kh == 3) fusedOne3<3>(origin, srcStep, dst, dstStep, w, h, kLast, 3);
        else fusedOne3<0>(origin, srcStep, dst, dstStep, w, h, kLast, g.kh);
      }
      if constexpr (CH == 3) {
#if defined(__AVX2__)
        if (five) {
          fusedThree5(origin, srcStep, dst, dstStep, w, h, kLast, g.kh);
          return;
        }
#endif
        if (g.kh == 3) fusedThree3<3>(origin, srcStep, dst, dstStep, w, h, kLast, 3);
        else fusedThree3<0>(origin, srcStep, dst, dstStep, w, h, kLast, g.kh);
      }
      return;
    }
  }
#endif
  if (g.kw < 8 || (g.kw & 7) == 0 || h <= kBand || static_cast<uint64_t>(w) * pixel * h < kBandFrom ||
      !windowsApart(advance(rowAt(src, srcStep, -g.ay), -static_cast<intptr_t>(g.ax) * CH * 4), srcStep,
                    (static_cast<uint64_t>(w) + g.kw - 1) * pixel, static_cast<uint64_t>(h) + g.kh - 1, dst,
                    dstStep, static_cast<uint64_t>(w) * pixel, static_cast<uint64_t>(h))) {
    f32Driver<CH>(src, srcStep, dst, dstStep, w, h, spec, work);
    return;
  }
  for (int32_t y0 = 0; y0 < h; y0 += kBand) {
    const int32_t hb = h - y0 < kBand ? h - y0 : kBand;
    f32Driver<CH>(rowAt(src, srcStep, y0), srcStep, rowAt(dst, dstStep, y0), dstStep, w, hb, spec, work);
  }
}

template void f32BandDriver<1>(const uint8_t*, intptr_t, uint8_t*, intptr_t, int32_t, int32_t, const void*, uint8_t*);
template void f32BandDriver<3>(const uint8_t*, intptr_t, uint8_t*, intptr_t, int32_t, int32_t, const void*, uint8_t*);
template void f32BandDriver<4>(const uint8_t*, intptr_t, uint8_t*, intptr_t, int32_t, int32_t, const void*, uint8_t*);

#ifdef WYQ_F32_WIDE_SIDES
// The common cut gives the rows between the top and bottom strips three pieces: the left strip (ax
// pixels), the inner region and the right strip (right pixels). Every float of a piece past its whole
// registers of V floats (and every float of a piece narrower than 8) runs in narrowOne's steps, which cost
// about what a whole register does: at 640 x 480 and 11 x 11 those floats took 9 % (AVX2) and 3 % (SSE4.2)
// of the call. Here the strips are L and R pixels wide, L and R - w % V whole registers, and the inner
// region is whole registers: w % V floats a row take narrowOne's steps.
//
// Which of two NaNs survives depends on a float's place in its piece (its part of the sweeps' loops): a
// float of the common cut's left strip, or in the last (w - ax - right) % V floats of its inner region or
// in its right strip, can have another part here. Every other float has the body's part in both cuts, and
// so has the body's bits. So each row whose floats in those two spans hold a NaN takes them again as the
// common cut's pieces, each a one-row piece of the region through the same copies, the same row driver and
// the same values: the common cut's bits, and no flag the first run did not raise. Only where every
// exception is masked, no tap is NaN, and the source rows share no byte with the destination (the pieces'
// order is another).
namespace {
#if defined(__AVX2__)
constexpr int32_t V = 8;
// fusedOneWide takes strips of a register or two as it takes any piece.
constexpr RowDriver kSides = &f32BandDriver<1>;
#else
constexpr int32_t V = 4;
// The strips (pieces narrower than 16 floats) two rows and two registers at a time, with the body's
// words (narrowOne's 4-float step): the row sweeps splat their taps for every sweep of such a piece, which
// at 640 x 480 cost 2 % of the call more.
void sidesDriver(const uint8_t* src, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, int32_t w, int32_t h,
                 const void* spec, uint8_t* work) {
  if (w >= 16) {
    f32BandDriver<1>(src, srcStep, dst, dstStep, w, h, spec, work);
    return;
  }
  const SpecHeader* s = static_cast<const SpecHeader*>(spec);
  const Window g(s->kernelWidth, s->kernelHeight);
  const uint8_t* origin = advance(rowAt(src, srcStep, -g.ay), -static_cast<intptr_t>(g.ax) * 4);
  const float* kLast = static_cast<const float*>(s->kernel) + (static_cast<intptr_t>(g.kw) * g.kh - 1);
  const int64_t body = wholeRegisters<simd::Vec<float, 16>, 0x040F, 0x000F, 0x07>(origin, srcStep, dst, dstStep, w,
                                                                                   h, kLast, g.kw, g.kh);
  if (body < w)
    narrowOne(advance(origin, 4 * body), srcStep, advance(dst, 4 * body), dstStep, w - body, h, kLast, g.kw, g.kh);
}
constexpr RowDriver kSides = &sidesDriver;
#endif
}  // namespace

bool f32WideSides(const uint8_t* src, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, int32_t w, int32_t h,
                  int32_t border, const void* value, void* buffer, const SpecHeader* s, uint8_t* work) {
  const Window g(s->kernelWidth, s->kernelHeight);
  if (g.kw < 11 || (g.kw & 7) != 3 || (border & 0xC0) || g.kw >= w || g.kh >= h) return false;
  const int32_t L = (g.ax + V - 1) & ~(V - 1), R = ((g.right + V - 1) & ~(V - 1)) + (w & (V - 1));
  // The common cut's inner floats past its whole registers, and the first float of the right-hand span,
  // in which this cut's floats past the whole registers must lie.
  const int32_t tail = (w - g.ax - g.right) & (V - 1), from = w - g.right - tail;
  if ((w & (V - 1)) > g.right + tail || w - L - R < 8) return false;
  // The common cut's rows between its top and bottom strips.
  const int kind = border & 0xF;
  const int32_t bottom = stripExtent(kind, g.kh, g.bottom);
  const int32_t top = border & 0x10 ? 0 : g.ay, rows = h - top - (border & 0x20 ? 0 : bottom);
  const uint64_t area = borderArea(g.kw, g.kh, w, h), H = static_cast<uint64_t>(rows) + g.kh - 1;
  if ((static_cast<uint64_t>(L) + g.kw - 1) * H > area || (static_cast<uint64_t>(R) + g.kw - 1) * H > area)
    return false;
  const float* kLast = static_cast<const float*>(s->kernel) + (static_cast<intptr_t>(g.kw) * g.kh - 1);
  if (!anyOrder(kLast, static_cast<intptr_t>(g.kw) * g.kh)) return false;
  // The source rows read: the region's, and those above and below it that are in memory.
  const int32_t above = border & 0x10 ? g.ay : 0, below = border & 0x20 ? g.bottom : 0;
  if (!windowsApart(rowAt(src, srcStep, -above), srcStep, static_cast<uint64_t>(w) * 4,
                    static_cast<uint64_t>(h) + above + below, dst, dstStep, static_cast<uint64_t>(w) * 4,
                    static_cast<uint64_t>(h)))
    return false;
  const CopyKind copy{4, 1};
  Cut cut;
  cut.left = L;
  cut.right = R;
  filterWithBorder(src, srcStep, dst, dstStep, w, h, g, border, value, copy, buffer, kSides, s, work, cut);
  const auto nan = [](const uint8_t* p, int32_t n) {
    uint32_t any = 0;
    for (int32_t i = 0; i < n; ++i) {
      uint32_t u;
      memcpy(&u, p + 4 * i, 4);
      any |= nanBits(u);
    }
    return any != 0;
  };
  // One row of the region, floats x … x + n - 1, as the common cut's piece; the rows above and below are
  // the image's, the sides in memory by `in`.
  const auto piece = [&](int32_t y, int32_t x, int32_t n, int in) {
    filterWithBorder(advance(rowAt(src, srcStep, y), 4 * static_cast<intptr_t>(x)), srcStep,
                     advance(rowAt(dst, dstStep, y), 4 * static_cast<intptr_t>(x)), dstStep, n, 1, g,
                     kind | 0x30 | in, value, copy, buffer, &f32BandDriver<1>, s, work);
  };
  for (int32_t y = top; y < top + rows; ++y) {
    const uint8_t* d = rowAt(dst, dstStep, y);
    if (nan(d, g.ax)) piece(y, 0, g.ax, 0x80);
    if (nan(d + 4 * static_cast<intptr_t>(from), w - from)) {
      if (tail) piece(y, from, tail, 0xC0);
      piece(y, w - g.right, g.right, 0x40);
    }
  }
  return true;
}
#endif

}  // namespace general
}  // namespace filter
}  // namespace image
WYQ_NS_END
