// Colour-key compositing. The plain family selects per pixel: the second source's pixel where the first
// source's equals the key in every channel, else the first source's; values are compared as bit patterns
// (16s as 16u). The keyed compositing of 8u four-channel images takes the second source's colour where the
// first source's pixel equals the four key bytes (its alpha included) and composites the others with two
// constant alphas in single precision; channel 4 of the destination is never written.
//
// Every block is read from both sources before it is written, so the destination may be either source.
#include "image/alpha/alpha.h"

WYQ_NS_BEGIN
namespace image {
namespace alpha {
namespace {

// Pixels of 1, 2, 4 or 8 bytes as one unsigned word: whole pixels compared per lane.
template <class P>
void selectRow(const P* a, const P* b, P* d, int64_t n, P key) {
  using V = simd::Vec<P, simd::kIntBytes>;
  constexpr int kN = simd::kIntBytes / static_cast<int>(sizeof(P));
  const V vk = V{} + key;
  int64_t i = 0;
  for (; i + kN <= n; i += kN) {
    const V va = simd::load<V>(a + i), vb = simd::load<V>(b + i);
    simd::store(d + i, va == vk ? vb : va);
  }
  for (; i < n; ++i) {
    const P va = a[i], vb = b[i];
    d[i] = va == key ? vb : va;
  }
}

// Three-channel pixels of element E, channel by channel.
template <class E>
void selectRow3(const E* a, const E* b, E* d, int64_t n, const E* key) {
  const E k0 = key[0], k1 = key[1], k2 = key[2];
  for (int64_t p = 0; p < n; ++p) {
    const E a0 = a[3 * p], a1 = a[3 * p + 1], a2 = a[3 * p + 2];
    const E b0 = b[3 * p], b1 = b[3 * p + 1], b2 = b[3 * p + 2];
    const bool keyed = a0 == k0 && a1 == k1 && a2 == k2;
    d[3 * p] = keyed ? b0 : a0;
    d[3 * p + 1] = keyed ? b1 : a1;
    d[3 * p + 2] = keyed ? b2 : a2;
  }
}

// Pointers (the key array included, where there is one), sizes, then the three steps.
inline StatusCode checkKey(bool pointersOk, Size2D roi, int32_t s1, int32_t s2, int32_t ds) {
  if (StatusCode st = checkRegion(pointersOk, roi.width, roi.height)) return st;
  if (s1 < 1 || s2 < 1 || ds < 1) return ErrStep;
  return StatusOk;
}

// E the element, Ch the channels; key points to Ch elements.
template <class E, int Ch>
StatusCode colorKey(const E* a, int32_t as, const E* b, int32_t bs, E* d, int32_t ds, Size2D roi, const E* key) {
  if (StatusCode st = checkKey(a && b && d && key, roi, as, bs, ds)) return st;
  const int64_t n = roi.width;
  if constexpr (Ch == 3) {
    eachRow(a, as, b, bs, d, ds, roi.height, [&](const E* ra, const E* rb, E* rd) { selectRow3(ra, rb, rd, n, key); });
  } else {
    using P = std::conditional_t<sizeof(E) * Ch == 1, uint8_t,
                                 std::conditional_t<sizeof(E) * Ch == 2, uint16_t,
                                                    std::conditional_t<sizeof(E) * Ch == 4, uint32_t, uint64_t>>>;
    P k;
    __builtin_memcpy(&k, key, sizeof k);
    eachRow(a, as, b, bs, d, ds, roi.height, [&](const E* ra, const E* rb, E* rd) {
      selectRow(reinterpret_cast<const P*>(ra), reinterpret_cast<const P*>(rb), reinterpret_cast<P*>(rd), n, k);
    });
  }
  return StatusOk;
}

// ---- keyed compositing ---------------------------------------------------------------------------------

// The per-call factors of codes 0 to 5 (single precision, in the order written).
struct KeyTerms {
  float a, b, k, kA, kB;
};

inline KeyTerms keyTerms(uint8_t alphaA, uint8_t alphaB, int32_t code) {
  const float c1 = simd::floatOf(0x3B808081u), c2 = simd::floatOf(0x37810182u);
  KeyTerms t{static_cast<float>(alphaA), static_cast<float>(alphaB), 0, 0, 0};
  switch (code) {
    case 0: t.k = t.b * ((255.0f - t.a) * c1); break;
    case 1: t.k = (t.a * c2) * t.b; break;
    case 2: t.k = (t.a * c2) * (255.0f - t.b); break;
    case 3: t.kA = t.a * t.b; t.kB = (255.0f - t.a) * t.b; break;
    case 4: t.kA = (255.0f - t.b) * t.a; t.kB = t.b * (255.0f - t.a); break;
    default: break;
  }
  return t;
}

template <int Code>
WYQ_SIMD_INLINE uint8_t keyedChannel(float A, float B, const KeyTerms& t) {
  const float c1 = simd::floatOf(0x3B808081u), c2 = simd::floatOf(0x37810182u);
  if constexpr (Code == 0) return static_cast<uint8_t>(simd::toInt32((A * t.a + B * t.k) * c1));
  else if constexpr (Code == 1 || Code == 2) return static_cast<uint8_t>(simd::toInt32(A * t.k));
  else if constexpr (Code == 3 || Code == 4) return static_cast<uint8_t>(simd::toInt32((A * t.kA + B * t.kB) * c2));
  else {
    const int32_t r = simd::toInt32((A * t.a + B * t.b) * c1);
    return static_cast<uint8_t>(r > 255 ? 255 : r);
  }
}

template <int Code>
void keyedRow(const uint8_t* a, const uint8_t* b, uint8_t* d, int64_t pixels, uint32_t key, const KeyTerms& t) {
  for (int64_t p = 0; p < pixels; ++p) {
    const uint8_t* pa = a + 4 * p;
    const uint8_t* pb = b + 4 * p;
    uint8_t r[3];
    if (simd::ld<uint32_t>(pa) == key) {
      for (int c = 0; c < 3; ++c) r[c] = pb[c];
    } else {
      for (int c = 0; c < 3; ++c) r[c] = keyedChannel<Code>(static_cast<float>(pa[c]), static_cast<float>(pb[c]), t);
    }
    for (int c = 0; c < 3; ++c) d[4 * p + c] = r[c];
  }
}

}  // namespace
}  // namespace alpha
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image;
using namespace wyq::WYQ_CODE::image::alpha;

#define WYQ_COLOR_KEY(t, E)                                                                                          \
  extern "C" StatusCode WYQ_FN(wyqiCompColorKey_##t##_C1R)(const Wyq##t* a, int32_t as, const Wyq##t* b,            \
                                                            int32_t bs, Wyq##t* d, int32_t ds, Size2D roi,           \
                                                            Wyq##t key) {                                            \
    const E k = static_cast<E>(key);                                                                                 \
    return colorKey<E, 1>(reinterpret_cast<const E*>(a), as, reinterpret_cast<const E*>(b), bs,                     \
                          reinterpret_cast<E*>(d), ds, roi, &k);                                                     \
  }                                                                                                                  \
  WYQ_CHECK_SIGNATURE(wyqiCompColorKey_##t##_C1R);                                                                   \
  extern "C" StatusCode WYQ_FN(wyqiCompColorKey_##t##_C3R)(const Wyq##t* a, int32_t as, const Wyq##t* b,            \
                                                            int32_t bs, Wyq##t* d, int32_t ds, Size2D roi,           \
                                                            const Wyq##t key[3]) {                                   \
    return colorKey<E, 3>(reinterpret_cast<const E*>(a), as, reinterpret_cast<const E*>(b), bs,                     \
                          reinterpret_cast<E*>(d), ds, roi, reinterpret_cast<const E*>(key));                        \
  }                                                                                                                  \
  WYQ_CHECK_SIGNATURE(wyqiCompColorKey_##t##_C3R);                                                                   \
  extern "C" StatusCode WYQ_FN(wyqiCompColorKey_##t##_C4R)(const Wyq##t* a, int32_t as, const Wyq##t* b,            \
                                                            int32_t bs, Wyq##t* d, int32_t ds, Size2D roi,           \
                                                            const Wyq##t key[4]) {                                   \
    return colorKey<E, 4>(reinterpret_cast<const E*>(a), as, reinterpret_cast<const E*>(b), bs,                     \
                          reinterpret_cast<E*>(d), ds, roi, reinterpret_cast<const E*>(key));                        \
  }                                                                                                                  \
  WYQ_CHECK_SIGNATURE(wyqiCompColorKey_##t##_C4R);

WYQ_COLOR_KEY(8u, uint8_t)
WYQ_COLOR_KEY(16u, uint16_t)
WYQ_COLOR_KEY(16s, uint16_t)

// The key pointer is tested with the images': every pixel reads it.
extern "C" StatusCode WYQ_FN(wyqiAlphaCompColorKey_8u_AC4R)(const Wyq8u* a, int32_t as, Wyq8u alphaA, const Wyq8u* b,
                                                            int32_t bs, Wyq8u alphaB, Wyq8u* d, int32_t ds,
                                                            Size2D roi, const Wyq8u key[4], AlphaOp op) {
  if (StatusCode st = checkComp(a && b && d && key, roi.width, roi.height, op, 5)) return st;
  const KeyTerms t = keyTerms(alphaA, alphaB, op);
  const uint32_t k = wyq::WYQ_CODE::simd::ld<uint32_t>(key);
  const int64_t n = roi.width;
  switch (op) {
#define WYQ_KEYED_CASE(c)                                                                                            \
  case c:                                                                                                            \
    eachRow(a, as, b, bs, d, ds, roi.height,                                                                         \
            [&](const Wyq8u* ra, const Wyq8u* rb, Wyq8u* rd) { keyedRow<c>(ra, rb, rd, n, k, t); });                 \
    break;
    WYQ_KEYED_CASE(0)
    WYQ_KEYED_CASE(1)
    WYQ_KEYED_CASE(2)
    WYQ_KEYED_CASE(3)
    WYQ_KEYED_CASE(4)
    default:
    WYQ_KEYED_CASE(5)
#undef WYQ_KEYED_CASE
  }
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiAlphaCompColorKey_8u_AC4R);
