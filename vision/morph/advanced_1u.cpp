// Composites of bit-packed images (both generations), the element differences and the negative clamp.
#include "simd/simd.h"
#include "vision/morph/advanced.h"

// Builds opening, closing, top-hat, black-hat and gradient of bit-packed images from the
// single-pass dilation and erosion entries, next to the element differences and the clamp. Two
// drivers, one for each generation, run a pair of passes through an intermediate bit image that
// lies in the caller's buffer behind the passes' own work area. The hats let a driver write its
// result to the destination and then subtract there against the source. The gradients dilate into
// the destination, erode into the buffer and subtract. A pass that returns anything but StatusOk
// ends the call with that status.
WYQ_NS_BEGIN
namespace morph {

void diff8u(const uint8_t* a, intptr_t as, const uint8_t* b, intptr_t bs, uint8_t* d, intptr_t ds, int64_t n,
            int64_t h) {
  for (int64_t y = 0; y < h; ++y) {
    const uint8_t* pa = a + y * as;
    const uint8_t* pb = b + y * bs;
    uint8_t* pd = d + y * ds;
    // The comparison guards the cast: 3 - 5 is -2 as an int and would be stored as 254, where this
    // gives 0. Each element is read before the same element is written, so d may be a or b.
    for (int64_t i = 0; i < n; ++i) pd[i] = static_cast<uint8_t>(pa[i] > pb[i] ? pa[i] - pb[i] : 0);
  }
}

namespace {
inline uint32_t bitOf(const uint8_t* p, int64_t pos) { return (p[pos >> 3] >> (pos & 7)) & 1u; }
// 8 pixels of a row from bit position pos (pos >= 0); reads the next byte only when it holds one of them.
inline uint32_t byteAt(const uint8_t* p, int64_t pos) {
  // Position 13 is bit 5 of byte 1: q[0] >> 5 gives pixels 0 to 2, q[1] << 3 gives pixels 3 to 7,
  // and the mask drops the bits shifted past bit 7.
  const uint8_t* q = p + (pos >> 3);
  const int sh = static_cast<int>(pos & 7);
  return sh ? ((q[0] >> sh) | (q[1] << (8 - sh))) & 0xFFu : q[0];
}
// 64 pixels from bit position pos (pos >= 0); reads the ninth byte only when the offset needs it.
inline uint64_t word64At(const uint8_t* p, int64_t pos) {
  const uint8_t* q = p + (pos >> 3);
  const int sh = static_cast<int>(pos & 7);
  const uint64_t lo = simd::ld<uint64_t>(q);
  // Offset 0 is a case of its own because a shift by 64 is undefined. At offset 3, lo >> 3 gives
  // 61 pixels and the low 3 bits of q[8] fill bits 61 to 63.
  return sh ? (lo >> sh) | (static_cast<uint64_t>(q[8]) << (64 - sh)) : lo;
}
}  // namespace

void diff1u(const uint8_t* a, intptr_t as, int32_t ao, const uint8_t* b, intptr_t bs, int32_t bo, uint8_t* d,
            intptr_t ds, int32_t dof, int64_t w, int64_t h) {
  for (int64_t y = 0; y < h; ++y) {
    const uint8_t* pa = a + y * as;
    const uint8_t* pb = b + y * bs;
    uint8_t* pd = d + y * ds;
    int64_t x = 0;
    // Bit by bit up to a destination byte boundary, whole destination bytes, then the tail.
    auto one = [&](int64_t i) {
      // The result is 1 only where a is set and b is clear. Both bits are read before the
      // destination byte changes, and the mask m keeps the other seven bits, which may belong to
      // pixels outside the region.
      const uint32_t v = bitOf(pa, ao + i) & ~bitOf(pb, bo + i) & 1u;
      uint8_t& t = pd[(dof + i) >> 3];
      const uint8_t m = static_cast<uint8_t>(1u << ((dof + i) & 7));
      t = v ? static_cast<uint8_t>(t | m) : static_cast<uint8_t>(t & ~m);
    };
    // With dof = 3 this handles pixels 0 to 4, and pixel 5 then sits at bit 0 of the next byte. A
    // region narrower than that ends here, and the later loops find nothing to do.
    for (; x < w && ((dof + x) & 7); ++x) one(x);
    if (ao == dof && bo == dof) {
      // All three at one bit offset: whole bytes line up, a register of them at a time.
      using V = simd::VU8;
      constexpr int L = simd::kIntBytes;
      // A store covers L whole bytes, so the loop stops once fewer than 8 * L pixels are left. The
      // loops below take over at the same x, where equal offsets make their shifts 0.
      for (; x + 8 * L <= w; x += 8 * L) {
        const int64_t i = (dof + x) >> 3;
        simd::store(pd + i, simd::load<V>(pa + i) & ~simd::load<V>(pb + i));
      }
    }
    // 64 pixels a word: a shifted read's ninth byte starts with pixel x + 64 - shift, inside the region.
    // The destination may be a or b at the same bit offset: each word is read before it is written, and the
    // next word's bytes only after.
    for (; x + 64 <= w; x += 64)
      simd::st<uint64_t>(pd + ((dof + x) >> 3), word64At(pa, ao + x) & ~word64At(pb, bo + x));
    // Runs at most seven times, as fewer than 64 pixels are left. For dof = 3 and w = 80 with a
    // source at another offset, the split is 5 single pixels, one word, one byte and 3 single
    // pixels.
    for (; x + 8 <= w; x += 8)
      pd[(dof + x) >> 3] = static_cast<uint8_t>(byteAt(pa, ao + x) & ~byteAt(pb, bo + x));
    // The last byte may be shared with pixels right of the region, so it is changed bit by bit
    // instead of being stored whole.
    for (; x < w; ++x) one(x);
  }
}

// Walks the rows by a step in bytes, hence the cast to uint8_t before y * ds is added, and hands
// each piece to the callable.
template <class T, class F>
static StatusCode clampRows(T* d, intptr_t ds, int64_t n, int64_t h, F piece) {
  // Keeps a piece's length within the int32_t the callable takes, and its size in bytes too: for
  // 4-byte elements it is 2^30 - 4.
  constexpr int64_t kPiece = (int64_t{1} << 28) - 1;
  StatusCode last = StatusOk;
  for (int64_t y = 0; y < h; ++y) {
    T* row = reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(d) + y * ds);
    for (int64_t i = 0; i < n; i += kPiece) {
      const int32_t len = static_cast<int32_t>(n - i < kPiece ? n - i : kPiece);
      last = piece(row + i, len);
      if (last < 0) return last;
    }
  }
  // This is the status of the last piece; a positive status of an earlier piece is replaced by the
  // next one. An empty region makes no call and gives StatusOk.
  return last;
}
StatusCode clampNegative(int16_t* d, intptr_t ds, int64_t n, int64_t h) {
  return clampRows(d, ds, n, h, [](int16_t* p, int32_t len) { return WYQ_FN(wyqsThreshold_LT_16s)(p, p, len, 0); });
}
StatusCode clampNegative(float* d, intptr_t ds, int64_t n, int64_t h) {
  return clampRows(d, ds, n, h, [](float* p, int32_t len) { return WYQ_FN(wyqsThreshold_LT_32f)(p, p, len, 0.0f); });
}

namespace {

// The step of an intermediate bit image of w pixels at a bit offset up to 7: the rows packed as bits, so
// the passes and the difference walk as little memory as the image holds (the work area is sized for a
// byte per pixel, which leaves the rest unused).
inline int64_t bitRowStep(int64_t w) { return align32((w + 15) >> 3); }

using Pass1uB = decltype(&WYQ_FN(wyqiDilateBorder_1u_C1R));
using Pass1uL = decltype(&WYQ_FN(wyqiDilate_1u_C1R_L));

// Closing dilates and then erodes, opening erodes and then dilates; the first pass takes the first
// spec and the second the reflected one. The destination is written by the second pass only, which
// reads nothing but the intermediate image.
template <bool kClose>
StatusCode openClose1uBorder(const uint8_t* src, int32_t ss, int32_t so, uint8_t* dst, int32_t ds, int32_t dof,
                             Size2D roi, uint32_t word, uint8_t value, const uint8_t* spec, uint8_t* buf,
                             bool refuseInPlace) {
  if (!src || !dst || !spec || !buf) return ErrNullPointer;
  const int64_t minStep = (static_cast<int64_t>(roi.width) + 7) >> 3;
  if (!kClose && (so < 0 || dof < 0)) return ErrSize;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (ss < minStep || ds < minStep) return ErrStep;
  // The place of the offset check decides which status wins when several arguments are wrong: a
  // negative offset together with a short step gives ErrStep for a closing and ErrSize for an
  // opening.
  if (kClose && (so < 0 || dof < 0)) return ErrSize;
  if (word > 0xFFF) return ErrBorder;
  // The second pass gets the border kind without the side flags: the intermediate image covers
  // just the region, so there are no pixels beyond its sides to read.
  uint32_t second = word & 0xF;
  if (second == BorderMirr) return ErrBorder;
  if (second != BorderRepl && second != BorderExtreme && second != BorderConst) {
    // Without a kind of its own the word must have all four in-memory flags. 0xF0 passes, the
    // first pass receives it as it is, and the second pass uses BorderExtreme; 0x70 is refused.
    if ((word & 0xF0) != 0xF0) return ErrBorder;
    second = BorderExtreme;
  }
  if (refuseInPlace && src == dst) return ErrInPlace;
  const AdvHeader hd = readHeader<AdvHeader>(spec);
  const BinaryHeader fb = readHeader<BinaryHeader>(hd.firstSpec);
  // Taken from this call's width and the spec's mask sides. The first B bytes serve the first
  // pass, a closing's second pass starts at B, and the image starts at 2 x B, so the order of
  // these areas must stay.
  const int64_t B = binarySizes(roi.width, fb.maskWidth, fb.maskHeight).buffer;
  uint8_t* inter = buf + 2 * B;
  const int32_t is = static_cast<int32_t>(bitRowStep(roi.width));
  const MorphBinarySpec* s1 = reinterpret_cast<const MorphBinarySpec*>(hd.firstSpec);
  const MorphBinarySpec* s2 = reinterpret_cast<const MorphBinarySpec*>(hd.reflectedSpec);
  const Pass1uB first = kClose ? WYQ_FN(wyqiDilateBorder_1u_C1R) : WYQ_FN(wyqiErodeBorder_1u_C1R);
  const Pass1uB next = kClose ? WYQ_FN(wyqiErodeBorder_1u_C1R) : WYQ_FN(wyqiDilateBorder_1u_C1R);
  const StatusCode st = first(src, ss, so, inter, is, 0, roi, static_cast<BorderWord>(word), value, s1, buf);
  if (st != StatusOk) return st;
  // The closing's second pass works from B on, B of this region: the spec's passBufferSize is B of the
  // region it was built for, which for a smaller call reaches into the intermediate image at 2 x B.
  return next(inter, is, 0, dst, ds, dof, roi, static_cast<BorderWord>(second), value, s2, kClose ? buf + B : buf);
}

// The _L two-pass driver of the bit-packed opening and closing.
StatusCode ownMorphAdvFunc_1u(const uint8_t* src, intptr_t ss, int32_t so, uint8_t* dst, intptr_t ds, int32_t dof,
                              Size2D_L roi, uint32_t word, const uint8_t* value, const uint8_t* spec, uint8_t* buf,
                              Pass1uL firstPass, Pass1uL secondPass, int32_t code, int32_t ch, bool refuseInPlace) {
  if (!src || !dst || !spec || !buf) return ErrNullPointer;
  if ((word & 0xF) == BorderConst && !value) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  const int64_t W = static_cast<int64_t>(roi.width), H = static_cast<int64_t>(roi.height);
  // The width is capped because the overflow check comes later. A width of 2^31 or more with a
  // step under 268435456 bytes therefore gives ErrStep, and ErrSizeOverflow once both steps are
  // large enough.
  const int64_t minStep = ((W < INT32_MAX ? W : INT32_MAX) + 7) >> 3;
  if (static_cast<int64_t>(ss) < minStep || static_cast<int64_t>(ds) < minStep) return ErrStep;
  uint32_t K, F, X;
  if (CV_BORDER_CHECK_PARSE_FLAGS_NEW(word, &K, &F, &X, BorderExtreme) != StatusOk) return ErrBorder;
  if (H >= INT32_MAX || W >= INT32_MAX) return ErrSizeOverflow;
  // The passes refuse these offsets too, but a grown first pass would start from a shifted, valid one.
  if (so < 0 || so > 7 || dof < 0 || dof > 7) return ErrSize;
  if (refuseInPlace && src == dst) return ErrInPlace;
  const PairHeader hd = readHeader<PairHeader>(spec);
  const BinaryHeader fb = binaryOfL(hd.firstSpec);
  uint8_t* inter = buf + imageOffsetL(W, H, fb.maskWidth, fb.maskHeight, code, ch);
  const MorphSpecL* s1 = reinterpret_cast<const MorphSpecL*>(hd.firstSpec);
  const MorphSpecL* s2 = reinterpret_cast<const MorphSpecL*>(hd.secondPassSpec);
  // With no side flags both passes cover the same region and apply the border kind at its edges. A
  // word with first-pass flags alone takes the path below, though its region does not grow.
  if (F == 0 && X == 0) {
    const intptr_t is = static_cast<intptr_t>(bitRowStep(W));
    const StatusCode st = firstPass(src, ss, so, inter, is, 0, roi, K, value, s1, buf);
    if (st != StatusOk) return st;
    return secondPass(inter, is, 0, dst, ds, dof, roi, K, value, s2, buf);
  }
  const BinaryHeader g = binaryOfL(hd.secondPassSpec);
  // On each in-memory side the first pass also computes the pixels the second pass will read
  // there, so the growth comes from the second spec's mask. For a mask 5 wide with anchor 2, W =
  // 100 and both horizontal flags, left is 2 and L is 104.
  int64_t L = W, M = H, left = 0, top = 0;
  if (F & 0x40) left = g.anchorX, L += left;
  if (F & 0x80) L += g.maskWidth - g.anchorX - 1;
  if (F & 0x10) top = g.anchorY, M += top;
  if (F & 0x20) M += g.maskHeight - g.anchorY - 1;
  // The binary passes read only bits 4 to 7: the first-pass sides move down onto them.
  const int64_t bit = so - left;  // floor division and a remainder 0 to 7 (arithmetic shift)
  const uint8_t* from = src - top * ss + (bit >> 3);
  const intptr_t is = static_cast<intptr_t>(bitRowStep(L));
  // The parser leaves no side in both F and X, so the flags combine without a clash. For word
  // 0x841 the first pass reads source pixels past both the left and right side (0xC0), while the
  // second has in-memory pixels on the left only (0x40) and applies the border kind on the right.
  StatusCode st = firstPass(from, ss, static_cast<int32_t>(bit & 7), inter, is, 0,
                            Size2D_L{static_cast<intptr_t>(L), static_cast<intptr_t>(M)}, K | F | (X >> 4), value, s1,
                            buf);
  if (st != StatusOk) return st;
  // Skips the grown rows and columns to reach the region's first pixel: left = 10 means byte 1,
  // bit 2. The pixels before it are the neighbours that the in-memory flags let this pass read.
  return secondPass(inter + top * is + (left >> 3), is, static_cast<int32_t>(left & 7), dst, ds, dof, roi, K | F, value,
                    s2, buf);
}

// The last argument refuses src == dst, because the source is needed again after the driver has
// filled the destination.
template <bool kBlack>
StatusCode hat1uBorder(const uint8_t* src, int32_t ss, int32_t so, uint8_t* dst, int32_t ds, int32_t dof, Size2D roi,
                       uint32_t word, uint8_t value, const uint8_t* spec, uint8_t* buf) {
  const StatusCode st = openClose1uBorder<kBlack>(src, ss, so, dst, ds, dof, roi, word, value, spec, buf, true);
  if (st != StatusOk) return st;
  // The black-hat keeps pixels the closing added, the top-hat those the opening removed. The
  // destination is one of the operands, at its own step and bit offset.
  if (kBlack) diff1u(dst, ds, dof, src, ss, so, dst, ds, dof, roi.width, roi.height);
  else diff1u(src, ss, so, dst, ds, dof, dst, ds, dof, roi.width, roi.height);
  return StatusOk;
}

template <bool kBlack>
StatusCode hat1uL(const uint8_t* src, intptr_t ss, int32_t so, uint8_t* dst, intptr_t ds, int32_t dof, Size2D_L roi,
                  uint32_t word, const uint8_t* value, const uint8_t* spec, uint8_t* buf) {
  // Tested ahead of the driver's own checks, so an oversized region gives ErrSizeOverflow here
  // even with null pointers, where the plain opening and closing report ErrNullPointer.
  if (roi.height >= INT32_MAX || roi.width >= INT32_MAX) return ErrSizeOverflow;
  const StatusCode st =
      kBlack ? ownMorphAdvFunc_1u(src, ss, so, dst, ds, dof, roi, word, value, spec, buf, WYQ_FN(wyqiDilate_1u_C1R_L),
                                  WYQ_FN(wyqiErode_1u_C1R_L), 0, 1, true)
             : ownMorphAdvFunc_1u(src, ss, so, dst, ds, dof, roi, word, value, spec, buf, WYQ_FN(wyqiErode_1u_C1R_L),
                                  WYQ_FN(wyqiDilate_1u_C1R_L), 0, 1, true);
  if (st != StatusOk) return st;
  if (kBlack) diff1u(dst, ds, dof, src, ss, so, dst, ds, dof, roi.width, roi.height);
  else diff1u(src, ss, so, dst, ds, dof, dst, ds, dof, roi.width, roi.height);
  return StatusOk;
}

StatusCode gradient1uBorder(const uint8_t* src, int32_t ss, int32_t so, uint8_t* dst, int32_t ds, int32_t dof,
                            Size2D roi, uint32_t word, uint8_t value, const uint8_t* spec, uint8_t* buf) {
  if (!src || !dst || !spec || !buf) return ErrNullPointer;
  if (so < 0 || dof < 0) return ErrSize;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  const int64_t minStep = (static_cast<int64_t>(roi.width) + 7) >> 3;
  if (ss < minStep || ds < minStep) return ErrStep;
  // Both passes read the source directly and neither feeds the other, so first-pass flags have no
  // use here and are refused.
  if (word > 0xFF) return ErrBorder;
  // Accepts the replicate and constant kinds with any in-memory flags, or exactly 0xF0.
  // BorderExtreme is refused even with all four flags set.
  if (word != 0xF0 && (word & 0xF) != BorderRepl && (word & 0xF) != BorderConst) return ErrBorder;
  const AdvHeader hd = readHeader<AdvHeader>(spec);
  const BinaryHeader fb = readHeader<BinaryHeader>(hd.firstSpec);
  uint8_t* ero = buf + 2 * binarySizes(roi.width, fb.maskWidth, fb.maskHeight).buffer;
  // The row must also hold the destination's bit offset: 100 pixels at offset 7 take 107 bits, or
  // 14 bytes, and (100 + 15) >> 3 is 14 before the alignment.
  const int32_t es = static_cast<int32_t>(bitRowStep(roi.width));
  const MorphBinarySpec* s1 = reinterpret_cast<const MorphBinarySpec*>(hd.firstSpec);
  StatusCode st = WYQ_FN(wyqiDilateBorder_1u_C1R)(src, ss, so, dst, ds, dof, roi, word, value, s1, buf);
  if (st != StatusOk) return st;
  // The eroded bits sit at the destination's bit positions, so the difference reads both alike.
  st = WYQ_FN(wyqiErodeBorder_1u_C1R)(src, ss, so, ero, es, dof, roi, word, value, s1, buf);
  if (st != StatusOk) return st;
  diff1u(dst, ds, dof, ero, es, dof, dst, ds, dof, roi.width, roi.height);
  return StatusOk;
}

StatusCode gradient1uL(const uint8_t* src, intptr_t ss, int32_t so, uint8_t* dst, intptr_t ds, int32_t dof,
                       Size2D_L roi, uint32_t word, const uint8_t* value, const uint8_t* spec, uint8_t* buf) {
  if (roi.height >= INT32_MAX || roi.width >= INT32_MAX) return ErrSizeOverflow;
  if (!src || !dst || !spec || !buf) return ErrNullPointer;
  if (so < 0 || dof < 0) return ErrSize;
  if ((word & 0xF) == BorderConst && !value) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  const int64_t W = static_cast<int64_t>(roi.width), H = static_cast<int64_t>(roi.height);
  const int64_t minStep = (W + 7) >> 3;
  if (static_cast<int64_t>(ss) < minStep || static_cast<int64_t>(ds) < minStep) return ErrStep;
  uint32_t K, F, X;
  // The parse serves only to refuse bad words; K, F and X are not used afterwards, and both passes
  // receive the word unsplit.
  if (CV_BORDER_CHECK_PARSE_FLAGS_NEW(word, &K, &F, &X, BorderExtreme) != StatusOk) return ErrBorder;
  if ((word & 0xF) == BorderMirr) return ErrBorder;
  const PairHeader hd = readHeader<PairHeader>(spec);
  const BinaryHeader fb = binaryOfL(hd.firstSpec);
  uint8_t* ero = buf + imageOffsetL(W, H, fb.maskWidth, fb.maskHeight, 0, 1);
  const intptr_t es = static_cast<intptr_t>(bitRowStep(W));
  StatusCode st = WYQ_FN(wyqiDilate_1u_C1R_L)(src, ss, so, dst, ds, dof, roi, word, value,
                                              reinterpret_cast<const MorphSpecL*>(hd.firstSpec), buf);
  if (st != StatusOk) return st;
  // The erosion takes the record's second spec, unlike the Border gradient, which uses one spec
  // for both passes.
  st = WYQ_FN(wyqiErode_1u_C1R_L)(src, ss, so, ero, es, dof, roi, word, value,
                                  reinterpret_cast<const MorphSpecL*>(hd.secondPassSpec), buf);
  if (st != StatusOk) return st;
  diff1u(dst, ds, dof, ero, es, dof, dst, ds, dof, W, H);
  return StatusOk;
}

}  // namespace
}  // namespace morph
WYQ_NS_END

using namespace wyq::WYQ_CODE::morph;

// The generated entry only converts types and forwards. This generation takes the border value
// itself, while the _L one takes a pointer that may be null unless the border is constant.
#define WYQ_ADV_1U_BORDER(Op, CALL)                                                                                 \
  extern "C" StatusCode WYQ_FN(wyqiMorph##Op##Border_1u_C1R)(const Wyq8u* pSrc, int32_t srcStep, int32_t srcBitOffset, \
      Wyq8u* pDst, int32_t dstStep, int32_t dstBitOffset, Size2D roiSize, BorderWord borderType, Wyq8u borderValue, \
      const MorphAdvSpec* pSpec, Wyq8u* pBuffer) {                                                                  \
    return CALL(pSrc, srcStep, srcBitOffset, pDst, dstStep, dstBitOffset, roiSize, static_cast<uint32_t>(borderType), \
                borderValue, reinterpret_cast<const uint8_t*>(pSpec), pBuffer);                                     \
  }                                                                                                                 \
  WYQ_CHECK_SIGNATURE(wyqiMorph##Op##Border_1u_C1R);
#define WYQ_ADV_1U_L(Op, CALL)                                                                                      \
  extern "C" StatusCode WYQ_FN(wyqiMorph##Op##_1u_C1R_L)(const Wyq8u* pSrc, intptr_t srcStep, int32_t srcBitOffset,  \
      Wyq8u* pDst, intptr_t dstStep, int32_t dstBitOffset, Size2D_L roiSize, BorderWord borderType,                 \
      const Wyq8u* pBorderValue, const MorphSpecPairL* pSpec, Wyq8u* pBuffer) {                                     \
    return CALL(pSrc, srcStep, srcBitOffset, pDst, dstStep, dstBitOffset, roiSize, static_cast<uint32_t>(borderType), \
                pBorderValue, reinterpret_cast<const uint8_t*>(pSpec), pBuffer);                                    \
  }                                                                                                                 \
  WYQ_CHECK_SIGNATURE(wyqiMorph##Op##_1u_C1R_L);

namespace {
StatusCode open1uB(const uint8_t* s, int32_t ss, int32_t so, uint8_t* d, int32_t ds, int32_t dof, Size2D r, uint32_t w,
                   uint8_t v, const uint8_t* sp, uint8_t* b) {
  // In-place calls are let through, since the whole first pass is in the intermediate image before
  // the destination is written.
  return openClose1uBorder<false>(s, ss, so, d, ds, dof, r, w, v, sp, b, false);
}
StatusCode close1uB(const uint8_t* s, int32_t ss, int32_t so, uint8_t* d, int32_t ds, int32_t dof, Size2D r,
                    uint32_t w, uint8_t v, const uint8_t* sp, uint8_t* b) {
  return openClose1uBorder<true>(s, ss, so, d, ds, dof, r, w, v, sp, b, false);
}
StatusCode open1uL(const uint8_t* s, intptr_t ss, int32_t so, uint8_t* d, intptr_t ds, int32_t dof, Size2D_L r,
                   uint32_t w, const uint8_t* v, const uint8_t* sp, uint8_t* b) {
  return ownMorphAdvFunc_1u(s, ss, so, d, ds, dof, r, w, v, sp, b, WYQ_FN(wyqiErode_1u_C1R_L),
                            WYQ_FN(wyqiDilate_1u_C1R_L), 0, 1, false);
}
StatusCode close1uL(const uint8_t* s, intptr_t ss, int32_t so, uint8_t* d, intptr_t ds, int32_t dof, Size2D_L r,
                    uint32_t w, const uint8_t* v, const uint8_t* sp, uint8_t* b) {
  return ownMorphAdvFunc_1u(s, ss, so, d, ds, dof, r, w, v, sp, b, WYQ_FN(wyqiDilate_1u_C1R_L),
                            WYQ_FN(wyqiErode_1u_C1R_L), 0, 1, false);
}
}  // namespace

// The implementation is passed as a macro argument, so a template named here can have only one
// template argument: a comma between angle brackets would split it.
WYQ_ADV_1U_BORDER(Open, open1uB)
WYQ_ADV_1U_BORDER(Close, close1uB)
WYQ_ADV_1U_BORDER(Tophat, hat1uBorder<false>)
WYQ_ADV_1U_BORDER(Blackhat, hat1uBorder<true>)
WYQ_ADV_1U_BORDER(Gradient, gradient1uBorder)
WYQ_ADV_1U_L(Open, open1uL)
WYQ_ADV_1U_L(Close, close1uL)
WYQ_ADV_1U_L(Tophat, hat1uL<false>)
WYQ_ADV_1U_L(Blackhat, hat1uL<true>)
WYQ_ADV_1U_L(Gradient, gradient1uL)
