// Alpha premultiplication of unsigned 8- and 16-bit images: each colour value c times its alpha a (channel
// 4, plane 4, or a constant) divided by the full scale F and rounded to nearest, P = D(c * a) of the
// compositing rules (exact for every pair, never above F). The planar forms copy or fill the destination's
// alpha plane through the image copy and fill entries after the colour planes.
#include "image/alpha/comp_u.h"

// Each exported entry runs a body template that checks pointers and size, walks the region row by
// row and hands the rows to one of three kernels: values by alphas, values by a constant, or
// interleaved four-channel pixels. The kernels share one shape, whole chunks in vector lanes
// followed by a scalar tail, and both parts go through premul, so they follow the same rounding
// rule. Interleaved bodies get their check from rows, while the planar ones check for themselves
// before premulPlanes, which returns no status. An in-place call passes the same pointers and step
// as source and destination, which works because a kernel loads a chunk or pixel alpha before
// storing over it.
WYQ_DECLARE_ENTRY(wyqiCopy_8u_C1R)
WYQ_DECLARE_ENTRY(wyqiCopy_16s_C1R)
WYQ_DECLARE_ENTRY(wyqiSet_8u_C1R)
WYQ_DECLARE_ENTRY(wyqiSet_16s_C1R)

WYQ_NS_BEGIN
namespace image {
namespace alpha {
namespace {

// U is either a vector of lanes or a plain uint32_t. With 8-bit data, 200 * 128 = 25600, and 25600
// / 255 = 100.39 gives 100. The largest 16-bit product, 65535 * 65535 = 4294836225, fits an
// unsigned 32-bit value but not a signed one.
template <class T, class U>
WYQ_SIMD_INLINE U premul(U c, U a) {
  return RulesU<T>::div(c * a);
}

// n colours by n alphas (the destination may be the colour row).
template <class T>
void premulRow(const T* c, const T* a, T* d, int64_t n) {
  using L = LanesFor<T, true>;
  // One chunk of T widens into P registers, since the products need more bits than T has.
  constexpr int P = kPartsFor<T, true>;
  int64_t i = 0;
  // A row shorter than one chunk skips this loop and is done wholly by the scalar tail.
  for (; i + kChunk<T> <= n; i += kChunk<T>) {
    L vc[P], va[P], r[P];
    loadParts(c + i, vc);
    loadParts(a + i, va);
    for (int j = 0; j < P; ++j) r[j] = premul<T>(vc[j], va[j]);
    storeParts(d + i, r);
  }
  // The explicit uint32_t matters: 16-bit operands would otherwise promote to signed int, and
  // 65535 * 65535 would overflow it.
  for (; i < n; ++i) d[i] = static_cast<T>(premul<T, uint32_t>(c[i], a[i]));
}

// n values by one constant.
template <class T>
void premulConstRow(const T* c, T* d, int64_t n, uint32_t k) {
  using L = LanesFor<T, true>;
  constexpr int P = kPartsFor<T, true>;
  int64_t i = 0;
  // The constant is spread over the lanes once, outside the loop, as it is the same for the whole
  // row.
  const L vk = splatU<L>(k);
  for (; i + kChunk<T> <= n; i += kChunk<T>) {
    L vc[P], r[P];
    loadParts(c + i, vc);
    for (int j = 0; j < P; ++j) r[j] = premul<T>(vc[j], vk);
    storeParts(d + i, r);
  }
  for (; i < n; ++i) d[i] = static_cast<T>(premul<T, uint32_t>(c[i], k));
}

// Four-channel pixels: channels 1 to 3 by the pixel's alpha (Own) or the constant, channel 4 the alpha used.
template <class T, bool Own>
void premulPixelRow(const T* s, T* d, int64_t pixels, uint32_t k) {
  using L = LanesFor<T, true>;
  // The loop counts pixels while loads and stores count elements, hence the division by 4 here and
  // the factor 4 in the offsets below.
  constexpr int P = kPartsFor<T, true>, kPix = kChunk<T> / 4;
  const L idx = alphaIndex<L>();
  const auto isAlpha = alphaLanes<L>();
  int64_t p = 0;
  for (; p + kPix <= pixels; p += kPix) {
    L v[P], r[P];
    loadParts(s + 4 * p, v);
    for (int j = 0; j < P; ++j) {
      // With Own, the shuffle draws only on v[j], so a register has to hold whole pixels for each
      // colour to meet its own alpha.
      const L a = Own ? __builtin_shuffle(v[j], idx) : splatU<L>(k);
      // This is a lane-by-lane select: alpha lanes take a unchanged, the others take the product.
      // Without it the fourth channel would become a * a / F, for example 64 instead of 128 in 8
      // bits.
      r[j] = isAlpha != 0 ? a : premul<T>(v[j], a);
    }
    storeParts(d + 4 * p, r);
  }
  for (; p < pixels; ++p) {
    // The alpha is held in a local before the pixel is written, so the colours and the fourth
    // channel use one value even when s and d are the same row.
    const uint32_t a = Own ? s[4 * p + 3] : k;
    for (int c = 0; c < 3; ++c) d[4 * p + c] = static_cast<T>(premul<T, uint32_t>(s[4 * p + c], a));
    d[4 * p + 3] = static_cast<T>(a);
  }
}

// Two images, or one in place (s == d).
template <class T, class Fn>
StatusCode rows(const T* s, int32_t ss, T* d, int32_t ds, Size2D roi, Fn fn) {
  // A non-zero status ends the call before any row is touched, so a null pointer is never read and
  // the destination stays as it was.
  if (StatusCode st = checkRegion(s && d, roi.width, roi.height)) return st;
  for (int32_t y = 0; y < roi.height; ++y) fn(rowAt(s, ss, y), rowAt(d, ds, y));
  return StatusOk;
}

// The constant argument 0 is a filler: with Own true the kernel takes every alpha from the pixels.
template <class T>
StatusCode premulAC4(const T* s, int32_t ss, T* d, int32_t ds, Size2D roi) {
  const int64_t n = roi.width;
  return rows(s, ss, d, ds, roi, [&](const T* rs, T* rd) { premulPixelRow<T, true>(rs, rd, n, 0); });
}

// The channels are treated alike, so a row is simply width * Ch values, and for Ch = 4 the fourth
// is scaled too. With alpha 128, the 8-bit pixel (200, 100, 50, 7) becomes (100, 50, 25, 4).
template <class T, int Ch>
StatusCode premulC(const T* s, int32_t ss, T alpha, T* d, int32_t ds, Size2D roi) {
  // The width is widened before multiplying, so a large width times 4 does not overflow 32 bits.
  // The count is formed ahead of the size check but used only after it passes.
  const int64_t n = static_cast<int64_t>(roi.width) * Ch;
  return rows(s, ss, d, ds, roi, [&](const T* rs, T* rd) { premulConstRow<T>(rs, rd, n, alpha); });
}

// Unlike the four-channel premulC, the source's fourth channel is ignored and replaced by the
// constant: with alpha 128, (200, 100, 50, 7) becomes (100, 50, 25, 128).
template <class T>
StatusCode premulCAC4(const T* s, int32_t ss, T alpha, T* d, int32_t ds, Size2D roi) {
  const int64_t n = roi.width;
  return rows(s, ss, d, ds, roi, [&](const T* rs, T* rd) { premulPixelRow<T, false>(rs, rd, n, alpha); });
}

// The order of the tests matters: the arrays themselves are tested before their elements are read.
template <class A, class B>
bool planes2(A s, B d) {
  return s && d && s[0] && s[1] && s[2] && s[3] && d[0] && d[1] && d[2] && d[3];
}

// Colour planes 1 to 3 of the planar forms, by plane 4 of the source (Own) or the constant.
template <class T, bool Own>
void premulPlanes(const T* const* s, int32_t ss, T* const* d, int32_t ds, Size2D roi, uint32_t k) {
  // One step serves all four planes of an image. With Own, the alpha row s[3] is read again for
  // each of the three colour planes, so it must keep its values until the last one is done.
  const int64_t n = roi.width;
  for (int p = 0; p < 3; ++p)
    for (int32_t y = 0; y < roi.height; ++y) {
      if constexpr (Own) premulRow<T>(rowAt(s[p], ss, y), rowAt(s[3], ss, y), rowAt(d[p], ds, y), n);
      else premulConstRow<T>(rowAt(s[p], ss, y), rowAt(d[p], ds, y), n, k);
    }
}

// The alpha plane of the destination: a copy of the source's, or the constant. Its status is not passed
// on: the same pointers and size have been checked.
inline void alphaPlane(const uint8_t* s, int32_t ss, uint8_t* d, int32_t ds, Size2D roi) {
  (void)WYQ_FN(wyqiCopy_8u_C1R)(s, ss, d, ds, roi);
}
// The signed 16-bit copy serves unsigned data because it only moves bit patterns.
inline void alphaPlane(const uint16_t* s, int32_t ss, uint16_t* d, int32_t ds, Size2D roi) {
  (void)WYQ_FN(wyqiCopy_16s_C1R)(reinterpret_cast<const Wyq16s*>(s), ss, reinterpret_cast<Wyq16s*>(d), ds, roi);
}
inline void alphaFill(uint8_t k, uint8_t* d, int32_t ds, Size2D roi) { (void)WYQ_FN(wyqiSet_8u_C1R)(k, d, ds, roi); }
// The cast keeps the bits: 40000 is passed as -25536, and both are stored as 0x9C40.
inline void alphaFill(uint16_t k, uint16_t* d, int32_t ds, Size2D roi) {
  (void)WYQ_FN(wyqiSet_16s_C1R)(static_cast<Wyq16s>(k), reinterpret_cast<Wyq16s*>(d), ds, roi);
}

// copyAlpha is false for the in-place form, where the alpha plane already holds the right values
// and a copy would be onto itself.
template <class T>
StatusCode premulAP4(const T* const* s, int32_t ss, T* const* d, int32_t ds, Size2D roi, bool copyAlpha) {
  if (StatusCode st = checkRegion(planes2(s, d), roi.width, roi.height)) return st;
  premulPlanes<T, true>(s, ss, d, ds, roi, 0);
  if (copyAlpha) alphaPlane(s[3], ss, d[3], ds, roi);
  return StatusOk;
}

// The fill runs in place as well, so the previous contents of plane 4 are replaced by the
// constant.
template <class T>
StatusCode premulCAP4(const T* const* s, int32_t ss, T alpha, T* const* d, int32_t ds, Size2D roi) {
  if (StatusCode st = checkRegion(planes2(s, d), roi.width, roi.height)) return st;
  premulPlanes<T, false>(s, ss, d, ds, roi, alpha);
  alphaFill(alpha, d[3], ds, roi);
  return StatusOk;
}

// Adds const to the pixels behind the plane pointers, so an in-place call can pass one array as
// both source and destination. The pointers themselves are unchanged.
template <class T>
const T* const* constPlanes(T* const* p) {
  return reinterpret_cast<const T* const*>(p);
}

}  // namespace
}  // namespace alpha
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image;
using namespace wyq::WYQ_CODE::image::alpha;

// Defines the two-image and in-place entries of one interleaved layout. BODY must name its element
// type, and one with a comma in its template arguments must come in parentheses, or the
// preprocessor would split it into two macro arguments.
#define WYQ_PREMUL_CONST(t, L, BODY)                                                                              \
  extern "C" StatusCode WYQ_FN(wyqiAlphaPremulC_##t##_##L##R)(const Wyq##t* s, int32_t ss, Wyq##t alpha,         \
                                                               Wyq##t* d, int32_t ds, Size2D roi) {               \
    return BODY(s, ss, alpha, d, ds, roi);                                                                        \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiAlphaPremulC_##t##_##L##R);                                                             \
  extern "C" StatusCode WYQ_FN(wyqiAlphaPremulC_##t##_##L##IR)(Wyq##t alpha, Wyq##t* sd, int32_t sds, Size2D roi) { \
    return BODY(sd, sds, alpha, sd, sds, roi);                                                                    \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiAlphaPremulC_##t##_##L##IR);

// Defines the entries of one element type. The constant C1, C3 and C4 forms differ only in the
// channel count given to premulC, while AC4 has its own body because its fourth channel is stored,
// not scaled.
#define WYQ_PREMUL_TYPE(t)                                                                                        \
  extern "C" StatusCode WYQ_FN(wyqiAlphaPremul_##t##_AC4R)(const Wyq##t* s, int32_t ss, Wyq##t* d, int32_t ds,   \
                                                            Size2D roi) {                                         \
    return premulAC4(s, ss, d, ds, roi);                                                                          \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiAlphaPremul_##t##_AC4R);                                                                \
  extern "C" StatusCode WYQ_FN(wyqiAlphaPremul_##t##_AC4IR)(Wyq##t* sd, int32_t sds, Size2D roi) {               \
    return premulAC4<Wyq##t>(sd, sds, sd, sds, roi);                                                              \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiAlphaPremul_##t##_AC4IR);                                                               \
  extern "C" StatusCode WYQ_FN(wyqiAlphaPremul_##t##_AP4R)(const Wyq##t* const s[4], int32_t ss,                 \
                                                            Wyq##t* const d[4], int32_t ds, Size2D roi) {         \
    return premulAP4(s, ss, d, ds, roi, true);                                                                    \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiAlphaPremul_##t##_AP4R);                                                                \
  extern "C" StatusCode WYQ_FN(wyqiAlphaPremul_##t##_AP4IR)(Wyq##t* const sd[4], int32_t sds, Size2D roi) {      \
    return premulAP4(constPlanes(sd), sds, sd, sds, roi, false);                                                  \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiAlphaPremul_##t##_AP4IR);                                                               \
  WYQ_PREMUL_CONST(t, C1, (premulC<Wyq##t, 1>))                                                                   \
  WYQ_PREMUL_CONST(t, C3, (premulC<Wyq##t, 3>))                                                                   \
  WYQ_PREMUL_CONST(t, C4, (premulC<Wyq##t, 4>))                                                                   \
  WYQ_PREMUL_CONST(t, AC4, premulCAC4<Wyq##t>)                                                                    \
  extern "C" StatusCode WYQ_FN(wyqiAlphaPremulC_##t##_AP4R)(const Wyq##t* const s[4], int32_t ss, Wyq##t alpha,  \
                                                             Wyq##t* const d[4], int32_t ds, Size2D roi) {        \
    return premulCAP4(s, ss, alpha, d, ds, roi);                                                                  \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiAlphaPremulC_##t##_AP4R);                                                               \
  extern "C" StatusCode WYQ_FN(wyqiAlphaPremulC_##t##_AP4IR)(Wyq##t alpha, Wyq##t* const sd[4], int32_t sds,     \
                                                              Size2D roi) {                                       \
    return premulCAP4(constPlanes(sd), sds, alpha, sd, sds, roi);                                                 \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiAlphaPremulC_##t##_AP4IR);

// Each expansion yields 14 entries: four that use the image's own alpha, eight interleaved
// constant forms and two planar constant forms.
WYQ_PREMUL_TYPE(8u)
WYQ_PREMUL_TYPE(16u)
