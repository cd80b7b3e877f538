// Cubic and Lanczos resize initialisations and their exported entries.
//
// Tables after the header: rows.index, cols.index, then the row weight table at the next 32-byte
// boundary and the column weight table at the 32-byte boundary after it; records of 4 (or 6) floats, or
// of as many int16 in Q14. Both initialisations run with flush-to-zero on and the underflow exception
// masked, in the caller's rounding mode, and put flush-to-zero, the mask and the underflow flag back on
// every path.
#include "frame/fpenv.h"
#include "image/resize/cubic.h"

// Fills a caller-supplied spec block with source index tables, weight tables, border widths and a
// tag. The exported entries check their arguments and then reach cubicInit or lanczosInit through
// the owni functions. There header writes the index tables and leaves the fractional positions in
// the init buffer, and the kernel builders turn those fractions into float or Q14 weights, so
// header has to run first. The init buffer is scratch shared by both axes: row fractions first,
// column fractions from element dstHeight on. The tag goes in last and marks the block as
// complete.
WYQ_NS_BEGIN
namespace image {
namespace resize {
namespace {

// Saves MXCSR and turns flush-to-zero on with underflow masked; restores on destruction.
struct FlushToZero {
  // The whole register as the caller had it; the destructor takes just three bits back from it.
  uint32_t saved;
  // 0x8000 is flush-to-zero and 0x0800 the underflow mask; the second argument limits the write to
  // these two bits, so the rounding mode stays the caller's.
  FlushToZero() : saved(ps_get_ssx()) { ps_set_ssx(0x8800, 0x8800); }
  // 0x0010 adds the sticky underflow flag, so an underflow raised in between does not show to the
  // caller. With the default MXCSR 0x1F80, saved & 0x8810 is 0x0800: flush-to-zero and the flag go
  // back to clear and the mask stays set. Other exception flags raised meanwhile are kept.
  ~FlushToZero() { ps_set_ssx(saved & 0x8810, 0x8810); }
};

// Header words and index tables shared by both interpolations (tag not yet written); returns the row
// weight table's place.
uint8_t* header(ResizeSpec* s, int32_t srcWidth, int32_t srcHeight, int32_t dstWidth, int32_t dstHeight,
                int32_t elemType, int32_t interpolation, int32_t radius, int32_t weightFormat, float* fractions) {
  // Has to come first: it clears the tag, so a block being rebuilt is not taken for a finished one
  // if a later check refuses it.
  clearHeader(s);
  // weightFormat is 2 for float weights and 1 for Q14; the 64f kind needs both the float format
  // and a 64f element type.
  s->dataKind = weightFormat == 2 && elemType == kDataKind64f ? kDataKind64f : kDataKind32f;
  s->interpolation = interpolation;
  s->radiusX = s->radiusY = radius;
  s->antialiasing = 0;
  s->weightFormat = weightFormat;
  setAxis(s->axisY, srcHeight, dstHeight);
  setAxis(s->axisX, srcWidth, dstWidth);
  // The index tables start right behind the header struct, dstHeight row entries followed by
  // dstWidth column entries. For a destination 5 wide and 3 high the column table begins 12 bytes
  // after the row table and both end after 32 bytes.
  int32_t* rows = reinterpret_cast<int32_t*>(s + 1);
  s->axisY.firstIndex = rows;
  s->axisX.firstIndex = rows + dstHeight;
  // The fractions follow the same rows-then-columns order as the indices, so the buffer needs room
  // for dstHeight + dstWidth floats. The weight builders rely on this split.
  ownBuildFilter_32f(&s->axisY, fractions, radius);
  ownBuildFilter_32f(&s->axisX, fractions + dstHeight, radius);
  return alignedAt(reinterpret_cast<uint8_t*>(rows + dstHeight + dstWidth), 32);
}

void borders(ResizeSpec* s, int32_t v) { s->borderLeft = s->borderTop = s->borderRight = s->borderBottom = v; }

// Place of the column weights behind dstHeight records of taps elements each. Three rows of four
// floats take 48 bytes, so the column table starts 64 bytes after the aligned first one; as int16
// they take 24 bytes and it starts at 32. The product is formed in intptr_t because it could
// overflow 32 bits for tall destinations.
template <class W>
W* secondTable(W* first, int32_t dstHeight, int32_t taps) {
  return alignedAt(first + static_cast<intptr_t>(dstHeight) * taps, 32);
}

// Expects positive sizes and a source of at least 4 x 4, which cubicFront has checked; nothing in
// here can fail. B and C are used as given, without a range check.
StatusCode cubicInit(int32_t sw, int32_t sh, int32_t dw, int32_t dh, int32_t elemType, int32_t tag, float B, float C,
                     void* pSpec, float* buf, bool fast) {
  // Must stay a named local ahead of all float work: its destructor restores the caller's state on
  // each return.
  FlushToZero fz;
  ResizeSpec* s = specAt(pSpec);
  uint8_t* at = header(s, sw, sh, dw, dh, elemType, ResizeCubic, 2, fast ? 1 : 2, buf);
  // Four taps reach one pixel before the index and two after it (lead in cubic_vec.h is 4 / 2 - 1
  // = 1), so 2 on all sides covers the wider reach.
  borders(s, 2);
  const uint32_t nx = static_cast<uint32_t>(dw), ny = static_cast<uint32_t>(dh);
  if (fast) {
    int16_t* wy = reinterpret_cast<int16_t*>(at);
    int16_t* wx = secondTable(wy, dh, 4);
    s->axisY.weightsQ14 = wy;
    s->axisX.weightsQ14 = wx;
    // buf + dh skips the row fractions. The Q14 builder takes any B and C, so this branch has no
    // special pairs.
    ownCubicKernel0_Q14(buf + dh, B, C, nx, wx);
    ownCubicKernel0_Q14(buf, B, C, ny, wy);
  } else {
    float* wy = reinterpret_cast<float*>(at);
    float* wx = secondTable(wy, dh, 4);
    s->axisY.weights32f = wy;
    s->axisX.weights32f = wx;
    // The three common pairs have builders with exact constants; exact single-precision comparison.
    if (B == 0.0f && C == 0.5f) {
      ownCubicKernel1(buf + dh, nx, wx);
      ownCubicKernel1(buf, ny, wy);
    } else if (B == 1.0f && C == 0.0f) {
      ownCubicKernel2(buf + dh, nx, wx);
      ownCubicKernel2(buf, ny, wy);
    } else if (B == 0.5f && C == 0.3f) {
      ownCubicKernel3(buf + dh, nx, wx);
      ownCubicKernel3(buf, ny, wy);
    } else {
      // Any other pair lands here, even one that misses a special pair by a single bit, such as a
      // C computed slightly off 0.3f.
      ownCubicKernel0(buf + dh, B, C, nx, wx);
      ownCubicKernel0(buf, B, C, ny, wy);
    }
  }
  s->tag = tag;
  return StatusOk;
}

// The tag is written only on success: a block whose lobe count or source size was refused keeps a
// cleared tag, so every query and tile entry refuses it (ErrSpecMismatch).
StatusCode lanczosInit(int32_t sw, int32_t sh, int32_t dw, int32_t dh, int32_t elemType, int32_t tag, int32_t L,
                       void* pSpec, float* buf, bool fast) {
  FlushToZero fz;
  // Tested before the block is touched, so this refusal leaves an earlier spec in pSpec intact,
  // unlike the two refusals after header.
  if (fast && elemType != Elem8u) return ErrMode;
  ResizeSpec* s = specAt(pSpec);
  uint8_t* at = header(s, sw, sh, dw, dh, elemType, ResizeLanczos, L, fast ? 1 : 2, buf);
  // Stored before the checks below, so a refused block already has its row weight pointer; the
  // column pointer is set only after they pass.
  if (fast) s->axisY.weightsQ14 = reinterpret_cast<int16_t*>(at);
  else s->axisY.weights32f = reinterpret_cast<float*>(at);
  if (L != 2 && L != 3) return ErrMode;
  // The source must hold a full set of taps in both directions: at least 4 x 4 for two lobes and 6
  // x 6 for three. With L = 3 a source 5 pixels wide gives ErrSize.
  if (sw < 2 * L || sh < 2 * L) return ErrSize;
  const int32_t K = 2 * L;
  const uint32_t nx = static_cast<uint32_t>(dw), ny = static_cast<uint32_t>(dh);
  // With L lobes the taps reach L - 1 pixels before the index and L after it, so L is enough on
  // all sides.
  borders(s, L);
  if (fast) {
    int16_t* wy = s->axisY.weightsQ14;
    int16_t* wx = secondTable(wy, dh, K);
    s->axisX.weightsQ14 = wx;
    if (L == 2) {
      ownLanczosKernel2_Q14(buf + dh, nx, wx);
      ownLanczosKernel2_Q14(buf, ny, wy);
    } else {
      ownLanczosKernel3_Q14(buf + dh, nx, wx);
      ownLanczosKernel3_Q14(buf, ny, wy);
    }
  } else {
    float* wy = s->axisY.weights32f;
    float* wx = secondTable(wy, dh, K);
    s->axisX.weights32f = wx;
    if (L == 2) {
      ownLanczosKernel2(buf + dh, nx, wx);
      ownLanczosKernel2(buf, ny, wy);
    } else {
      ownLanczosKernel3(buf + dh, nx, wx);
      ownLanczosKernel3(buf, ny, wy);
    }
  }
  // Reached only when both weight tables are built; moving it up would let a refused block pass as
  // valid.
  s->tag = tag;
  return StatusOk;
}

}  // namespace

StatusCode owniResizeCubicInit(int32_t srcWidth, int32_t srcHeight, int32_t dstWidth, int32_t dstHeight,
                               int32_t elemType, int32_t tag, float valueB, float valueC, void* pSpec,
                               float* pInitBuf) {
  return cubicInit(srcWidth, srcHeight, dstWidth, dstHeight, elemType, tag, valueB, valueC, pSpec, pInitBuf, false);
}
StatusCode owniResizeCubicInitFast(int32_t srcWidth, int32_t srcHeight, int32_t dstWidth, int32_t dstHeight,
                                   int32_t elemType, int32_t tag, float valueB, float valueC, void* pSpec,
                                   float* pInitBuf) {
  // Q14 weights exist for 8u sources only. The check stands here because cubicInit itself does not
  // test the type.
  if (elemType != Elem8u) return ErrMode;
  return cubicInit(srcWidth, srcHeight, dstWidth, dstHeight, elemType, tag, valueB, valueC, pSpec, pInitBuf, true);
}
StatusCode owniResizeLanczosInit(int32_t srcWidth, int32_t srcHeight, int32_t dstWidth, int32_t dstHeight,
                                 int32_t elemType, int32_t tag, int32_t numLobes, void* pSpec, float* pInitBuf) {
  return lanczosInit(srcWidth, srcHeight, dstWidth, dstHeight, elemType, tag, numLobes, pSpec, pInitBuf, false);
}
StatusCode owniResizeLanczosInitFast(int32_t srcWidth, int32_t srcHeight, int32_t dstWidth, int32_t dstHeight,
                                     int32_t elemType, int32_t tag, int32_t numLobes, void* pSpec,
                                     float* pInitBuf) {
  return lanczosInit(srcWidth, srcHeight, dstWidth, dstHeight, elemType, tag, numLobes, pSpec, pInitBuf, true);
}

namespace {

// Null pointers, zero and negative sizes, in that order.
template <class I>
StatusCode front(const void* pSpec, const void* pInitBuf, I sw, I sh, I dw, I dh) {
  if (!pSpec || !pInitBuf) return ErrNullPointer;
  // Zero is tested before the sign, so a size of 0 x -5 yields WarnNothingDone and not ErrSize.
  // The warning is nonzero, so callers stop on it just as on an error.
  if (sw == 0 || sh == 0 || dw == 0 || dh == 0) return WarnNothingDone;
  if (sw < 0 || sh < 0 || dw < 0 || dh < 0) return ErrSize;
  return StatusOk;
}
template <class I>
StatusCode cubicFront(const void* pSpec, const void* pInitBuf, I sw, I sh, I dw, I dh) {
  if (StatusCode st = front(pSpec, pInitBuf, sw, sh, dw, dh)) return st;
  // Four taps need four source pixels each way; the destination has no minimum beyond being
  // positive.
  if (sw < 4 || sh < 4) return ErrSize;
  return StatusOk;
}
bool beyondL(const Size2D_L& a, const Size2D_L& b) {
  return a.width > kLimitL || a.height > kLimitL || b.width > kLimitL || b.height > kLimitL;
}
bool typeKnown(int32_t t) { return t == Elem8u || t == Elem16u || t == Elem16s || t == Elem32f; }
// Plain narrowing without a check; the _L entries call it only after beyondL has turned down
// larger sizes.
int32_t n32(intptr_t v) { return static_cast<int32_t>(v); }
float* initBuf(Wyq8u* p) { return reinterpret_cast<float*>(p); }

// Lobe count, data type (when the entry has one), source size and size limit of the _L entries.
StatusCode lanczosFrontL(const void* pSpec, const void* pInitBuf, const Size2D_L& src, const Size2D_L& dst,
                         int32_t numLobes, bool withType, int32_t dataType) {
  if (StatusCode st = front(pSpec, pInitBuf, src.width, src.height, dst.width, dst.height)) return st;
  // The lobe count comes before type and size: four lobes on a 3 x 3 source give ErrMode. Because
  // all this happens before lanczosInit, a refusal here leaves the spec block unwritten.
  if (numLobes != 2 && numLobes != 3) return ErrMode;
  if (withType && !typeKnown(dataType)) return ErrDataType;
  if (src.width < 2 * numLobes || src.height < 2 * numLobes) return ErrSize;
  if (beyondL(src, dst)) return ErrSizeOverflow;
  return StatusOk;
}

}  // namespace
}  // namespace resize
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::resize;

extern "C" StatusCode WYQ_FN(wyqiResizeCubicInit_8u)(Size2D srcSize, Size2D dstSize, float valueB, float valueC,
                                                     ResizeSpec* pSpec, Wyq8u* pInitBuf) {
  if (StatusCode st = cubicFront(pSpec, pInitBuf, srcSize.width, srcSize.height, dstSize.width, dstSize.height))
    return st;
  return owniResizeCubicInit(srcSize.width, srcSize.height, dstSize.width, dstSize.height, Elem8u, TagResize, valueB,
                             valueC, pSpec, initBuf(pInitBuf));
}
WYQ_CHECK_SIGNATURE(wyqiResizeCubicInit_8u);
// The other element types share the 8u entry because float weights depend on sizes, B and C alone;
// header looks at the element type only to choose between the 32f and 64f kind.
WYQ_IMAGE_FORWARD(wyqiResizeCubicInit_16u, wyqiResizeCubicInit_8u);
WYQ_IMAGE_FORWARD(wyqiResizeCubicInit_16s, wyqiResizeCubicInit_8u);
WYQ_IMAGE_FORWARD(wyqiResizeCubicInit_32f, wyqiResizeCubicInit_8u);

extern "C" StatusCode WYQ_FN(wyqiResizeCubicInit_L)(Size2D_L srcSize, Size2D_L dstSize, ElemType dataType,
                                                    float valueB, float valueC, ResizeSpec* pSpec,
                                                    Wyq8u* pInitBuf) {
  if (StatusCode st = cubicFront(pSpec, pInitBuf, srcSize.width, srcSize.height, dstSize.width, dstSize.height))
    return st;
  if (!typeKnown(dataType)) return ErrDataType;
  // Must precede the n32 calls, which would silently cut off the high bits of a larger size.
  if (beyondL(srcSize, dstSize)) return ErrSizeOverflow;
  return owniResizeCubicInit(n32(srcSize.width), n32(srcSize.height), n32(dstSize.width), n32(dstSize.height), Elem8u,
                             TagResizeL, valueB, valueC, pSpec, initBuf(pInitBuf));
}
WYQ_CHECK_SIGNATURE(wyqiResizeCubicInit_L);

extern "C" StatusCode WYQ_FN(wyqiResizeCubicInit_8u_L)(Size2D_L srcSize, Size2D_L dstSize, float valueB,
                                                       float valueC, AlgHint hint, ResizeSpec* pSpec,
                                                       Wyq8u* pInitBuf) {
  if (StatusCode st = cubicFront(pSpec, pInitBuf, srcSize.width, srcSize.height, dstSize.width, dstSize.height))
    return st;
  if (beyondL(srcSize, dstSize)) return ErrSizeOverflow;
  // Only HintFast selects Q14 tables; any other hint value gets float weights.
  auto init = hint == HintFast ? owniResizeCubicInitFast : owniResizeCubicInit;
  return init(n32(srcSize.width), n32(srcSize.height), n32(dstSize.width), n32(dstSize.height), Elem8u, TagResizeL,
              valueB, valueC, pSpec, initBuf(pInitBuf));
}
WYQ_CHECK_SIGNATURE(wyqiResizeCubicInit_8u_L);

extern "C" StatusCode WYQ_FN(wyqiResizeLanczosInit_8u)(Size2D srcSize, Size2D dstSize, int32_t numLobes,
                                                       ResizeSpec* pSpec, Wyq8u* pInitBuf) {
  // Lobe count and minimum source size are left to lanczosInit, which tests them after header has
  // run. A refused call therefore overwrites the block and leaves it without a tag.
  if (StatusCode st = front(pSpec, pInitBuf, srcSize.width, srcSize.height, dstSize.width, dstSize.height)) return st;
  return owniResizeLanczosInit(srcSize.width, srcSize.height, dstSize.width, dstSize.height, Elem8u, TagResize,
                               numLobes, pSpec, initBuf(pInitBuf));
}
WYQ_CHECK_SIGNATURE(wyqiResizeLanczosInit_8u);
WYQ_IMAGE_FORWARD(wyqiResizeLanczosInit_16u, wyqiResizeLanczosInit_8u);
WYQ_IMAGE_FORWARD(wyqiResizeLanczosInit_16s, wyqiResizeLanczosInit_8u);
WYQ_IMAGE_FORWARD(wyqiResizeLanczosInit_32f, wyqiResizeLanczosInit_8u);

extern "C" StatusCode WYQ_FN(wyqiResizeLanczosInit_L)(Size2D_L srcSize, Size2D_L dstSize, ElemType dataType,
                                                      int32_t numLobes, ResizeSpec* pSpec, Wyq8u* pInitBuf) {
  if (StatusCode st = lanczosFrontL(pSpec, pInitBuf, srcSize, dstSize, numLobes, true, dataType)) return st;
  return owniResizeLanczosInit(n32(srcSize.width), n32(srcSize.height), n32(dstSize.width), n32(dstSize.height),
                               dataType, TagResizeL, numLobes, pSpec, initBuf(pInitBuf));
}
WYQ_CHECK_SIGNATURE(wyqiResizeLanczosInit_L);

extern "C" StatusCode WYQ_FN(wyqiResizeLanczosInit_8u_L)(Size2D_L srcSize, Size2D_L dstSize, int32_t numLobes,
                                                         AlgHint hint, ResizeSpec* pSpec, Wyq8u* pInitBuf) {
  // withType is false, so the 0 passed as data type is not looked at.
  if (StatusCode st = lanczosFrontL(pSpec, pInitBuf, srcSize, dstSize, numLobes, false, 0)) return st;
  auto init = hint == HintFast ? owniResizeLanczosInitFast : owniResizeLanczosInit;
  return init(n32(srcSize.width), n32(srcSize.height), n32(dstSize.width), n32(dstSize.height), Elem8u, TagResizeL,
              numLobes, pSpec, initBuf(pInitBuf));
}
WYQ_CHECK_SIGNATURE(wyqiResizeLanczosInit_8u_L);
