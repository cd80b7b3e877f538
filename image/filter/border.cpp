// The border driver of the filters with border. A region is cut, on a shrinking rectangle, into the top
// strip (ay rows), the bottom strip (bottom rows), the left strip (ax columns), the right strip (right
// columns) and the inner region; a side whose bit says that the caller's memory is readable there gets no
// strip. Each strip is a bordered copy, in the buffer's strip area, of the source pixels its windows need,
// made by the border copies of the image library; the inner region is read in place. When the kernel is
// at least as wide or as high as the region, one bordered copy of the whole region serves one call.
//
// The extended source that every piece sees is the same: a column outside the region and not readable
// takes the column the border kind gives (replicate: the nearest edge column; mirror: reflected about the
// edge column, back and forth at any width; constant: the value), rows likewise, each axis on its own.
#include <string.h>

#include "image/filter/filter.h"

#define WYQ_FILTER_COPIES(X) \
  X(CopyReplicateBorder, 8u, C1) X(CopyReplicateBorder, 8u, C3) X(CopyReplicateBorder, 8u, C4) \
  X(CopyReplicateBorder, 16s, C1) X(CopyReplicateBorder, 16s, C3) X(CopyReplicateBorder, 16s, C4) \
  X(CopyReplicateBorder, 32f, C1) X(CopyReplicateBorder, 32f, C3) X(CopyReplicateBorder, 32f, C4) \
  X(CopyMirrorBorder, 8u, C1) X(CopyMirrorBorder, 8u, C3) X(CopyMirrorBorder, 8u, C4) \
  X(CopyMirrorBorder, 16s, C1) X(CopyMirrorBorder, 16s, C3) X(CopyMirrorBorder, 16s, C4) \
  X(CopyMirrorBorder, 32f, C1) X(CopyMirrorBorder, 32f, C3) X(CopyMirrorBorder, 32f, C4) \
  X(CopyConstBorder, 8u, C1) X(CopyConstBorder, 8u, C3) X(CopyConstBorder, 8u, C4) \
  X(CopyConstBorder, 16s, C1) X(CopyConstBorder, 16s, C3) X(CopyConstBorder, 16s, C4) \
  X(CopyConstBorder, 32f, C1) X(CopyConstBorder, 32f, C3) X(CopyConstBorder, 32f, C4)
#define WYQ_FILTER_DECLARE(N, T, L)                                               \
  extern "C" decltype(wyqi##N##_##T##_##L##R_L) WYQ_FN(wyqi##N##_##T##_##L##R_L); \
  extern "C" decltype(wyqi##N##_##T##_##L##IR_L) WYQ_FN(wyqi##N##_##T##_##L##IR_L);
WYQ_FILTER_COPIES(WYQ_FILTER_DECLARE)
#undef WYQ_FILTER_DECLARE

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace {

struct Block {
  intptr_t w, h;  // source block, pixels
  intptr_t dw, dh, top, left;  // strip size and where the block lands in it
};

template <class T, int CH>
void copyAs(int kind, const uint8_t* s, intptr_t ss, uint8_t* d, intptr_t ds, const Block& b, const void* value) {
  const Size2D_L sr{b.w, b.h}, dr{b.dw, b.dh};
  const T* st = reinterpret_cast<const T*>(s);
  T* dt = reinterpret_cast<T*>(d);
  if (kind == BorderRepl) {
    if constexpr (sizeof(T) == 1) {
      if constexpr (CH == 1) WYQ_FN(wyqiCopyReplicateBorder_8u_C1R_L)(st, ss, sr, dt, ds, dr, b.top, b.left);
      if constexpr (CH == 3) WYQ_FN(wyqiCopyReplicateBorder_8u_C3R_L)(st, ss, sr, dt, ds, dr, b.top, b.left);
      if constexpr (CH == 4) WYQ_FN(wyqiCopyReplicateBorder_8u_C4R_L)(st, ss, sr, dt, ds, dr, b.top, b.left);
    } else if constexpr (sizeof(T) == 2) {
      if constexpr (CH == 1) WYQ_FN(wyqiCopyReplicateBorder_16s_C1R_L)(st, ss, sr, dt, ds, dr, b.top, b.left);
      if constexpr (CH == 3) WYQ_FN(wyqiCopyReplicateBorder_16s_C3R_L)(st, ss, sr, dt, ds, dr, b.top, b.left);
      if constexpr (CH == 4) WYQ_FN(wyqiCopyReplicateBorder_16s_C4R_L)(st, ss, sr, dt, ds, dr, b.top, b.left);
    } else {
      if constexpr (CH == 1) WYQ_FN(wyqiCopyReplicateBorder_32f_C1R_L)(st, ss, sr, dt, ds, dr, b.top, b.left);
      if constexpr (CH == 3) WYQ_FN(wyqiCopyReplicateBorder_32f_C3R_L)(st, ss, sr, dt, ds, dr, b.top, b.left);
      if constexpr (CH == 4) WYQ_FN(wyqiCopyReplicateBorder_32f_C4R_L)(st, ss, sr, dt, ds, dr, b.top, b.left);
    }
  } else if (kind == BorderMirr) {
    if constexpr (sizeof(T) == 1) {
      if constexpr (CH == 1) WYQ_FN(wyqiCopyMirrorBorder_8u_C1R_L)(st, ss, sr, dt, ds, dr, b.top, b.left);
      if constexpr (CH == 3) WYQ_FN(wyqiCopyMirrorBorder_8u_C3R_L)(st, ss, sr, dt, ds, dr, b.top, b.left);
      if constexpr (CH == 4) WYQ_FN(wyqiCopyMirrorBorder_8u_C4R_L)(st, ss, sr, dt, ds, dr, b.top, b.left);
    } else if constexpr (sizeof(T) == 2) {
      if constexpr (CH == 1) WYQ_FN(wyqiCopyMirrorBorder_16s_C1R_L)(st, ss, sr, dt, ds, dr, b.top, b.left);
      if constexpr (CH == 3) WYQ_FN(wyqiCopyMirrorBorder_16s_C3R_L)(st, ss, sr, dt, ds, dr, b.top, b.left);
      if constexpr (CH == 4) WYQ_FN(wyqiCopyMirrorBorder_16s_C4R_L)(st, ss, sr, dt, ds, dr, b.top, b.left);
    } else {
      if constexpr (CH == 1) WYQ_FN(wyqiCopyMirrorBorder_32f_C1R_L)(st, ss, sr, dt, ds, dr, b.top, b.left);
      if constexpr (CH == 3) WYQ_FN(wyqiCopyMirrorBorder_32f_C3R_L)(st, ss, sr, dt, ds, dr, b.top, b.left);
      if constexpr (CH == 4) WYQ_FN(wyqiCopyMirrorBorder_32f_C4R_L)(st, ss, sr, dt, ds, dr, b.top, b.left);
    }
  } else {
    // The value's bytes as the copy's sample type (a 64f pixel travels as four 16-bit samples).
    T v[4];
    memcpy(v, value, sizeof(T) * CH);
    if constexpr (sizeof(T) == 1) {
      if constexpr (CH == 1) WYQ_FN(wyqiCopyConstBorder_8u_C1R_L)(st, ss, sr, dt, ds, dr, b.top, b.left, v[0]);
      if constexpr (CH == 3) WYQ_FN(wyqiCopyConstBorder_8u_C3R_L)(st, ss, sr, dt, ds, dr, b.top, b.left, v);
      if constexpr (CH == 4) WYQ_FN(wyqiCopyConstBorder_8u_C4R_L)(st, ss, sr, dt, ds, dr, b.top, b.left, v);
    } else if constexpr (sizeof(T) == 2) {
      if constexpr (CH == 1) WYQ_FN(wyqiCopyConstBorder_16s_C1R_L)(st, ss, sr, dt, ds, dr, b.top, b.left, v[0]);
      if constexpr (CH == 3) WYQ_FN(wyqiCopyConstBorder_16s_C3R_L)(st, ss, sr, dt, ds, dr, b.top, b.left, v);
      if constexpr (CH == 4) WYQ_FN(wyqiCopyConstBorder_16s_C4R_L)(st, ss, sr, dt, ds, dr, b.top, b.left, v);
    } else {
      if constexpr (CH == 1) WYQ_FN(wyqiCopyConstBorder_32f_C1R_L)(st, ss, sr, dt, ds, dr, b.top, b.left, v[0]);
      if constexpr (CH == 3) WYQ_FN(wyqiCopyConstBorder_32f_C3R_L)(st, ss, sr, dt, ds, dr, b.top, b.left, v);
      if constexpr (CH == 4) WYQ_FN(wyqiCopyConstBorder_32f_C4R_L)(st, ss, sr, dt, ds, dr, b.top, b.left, v);
    }
  }
}

template <class T, int CH>
void borderInPlace(int kind, uint8_t* d, intptr_t ds, const Block& b, const void* value) {
  const Size2D_L sr{b.w, b.h}, dr{b.dw, b.dh};
  T* dt = reinterpret_cast<T*>(advance(rowAt(d, ds, b.top), b.left * static_cast<intptr_t>(sizeof(T)) * CH));
  if (kind == BorderRepl) {
    if constexpr (sizeof(T) == 1) {
      if constexpr (CH == 1) WYQ_FN(wyqiCopyReplicateBorder_8u_C1IR_L)(dt, ds, sr, dr, b.top, b.left);
      if constexpr (CH == 3) WYQ_FN(wyqiCopyReplicateBorder_8u_C3IR_L)(dt, ds, sr, dr, b.top, b.left);
      if constexpr (CH == 4) WYQ_FN(wyqiCopyReplicateBorder_8u_C4IR_L)(dt, ds, sr, dr, b.top, b.left);
    } else if constexpr (sizeof(T) == 2) {
      if constexpr (CH == 1) WYQ_FN(wyqiCopyReplicateBorder_16s_C1IR_L)(dt, ds, sr, dr, b.top, b.left);
      if constexpr (CH == 3) WYQ_FN(wyqiCopyReplicateBorder_16s_C3IR_L)(dt, ds, sr, dr, b.top, b.left);
      if constexpr (CH == 4) WYQ_FN(wyqiCopyReplicateBorder_16s_C4IR_L)(dt, ds, sr, dr, b.top, b.left);
    } else {
      if constexpr (CH == 1) WYQ_FN(wyqiCopyReplicateBorder_32f_C1IR_L)(dt, ds, sr, dr, b.top, b.left);
      if constexpr (CH == 3) WYQ_FN(wyqiCopyReplicateBorder_32f_C3IR_L)(dt, ds, sr, dr, b.top, b.left);
      if constexpr (CH == 4) WYQ_FN(wyqiCopyReplicateBorder_32f_C4IR_L)(dt, ds, sr, dr, b.top, b.left);
    }
  } else if (kind == BorderMirr) {
    if constexpr (sizeof(T) == 1) {
      if constexpr (CH == 1) WYQ_FN(wyqiCopyMirrorBorder_8u_C1IR_L)(dt, ds, sr, dr, b.top, b.left);
      if constexpr (CH == 3) WYQ_FN(wyqiCopyMirrorBorder_8u_C3IR_L)(dt, ds, sr, dr, b.top, b.left);
      if constexpr (CH == 4) WYQ_FN(wyqiCopyMirrorBorder_8u_C4IR_L)(dt, ds, sr, dr, b.top, b.left);
    } else if constexpr (sizeof(T) == 2) {
      if constexpr (CH == 1) WYQ_FN(wyqiCopyMirrorBorder_16s_C1IR_L)(dt, ds, sr, dr, b.top, b.left);
      if constexpr (CH == 3) WYQ_FN(wyqiCopyMirrorBorder_16s_C3IR_L)(dt, ds, sr, dr, b.top, b.left);
      if constexpr (CH == 4) WYQ_FN(wyqiCopyMirrorBorder_16s_C4IR_L)(dt, ds, sr, dr, b.top, b.left);
    } else {
      if constexpr (CH == 1) WYQ_FN(wyqiCopyMirrorBorder_32f_C1IR_L)(dt, ds, sr, dr, b.top, b.left);
      if constexpr (CH == 3) WYQ_FN(wyqiCopyMirrorBorder_32f_C3IR_L)(dt, ds, sr, dr, b.top, b.left);
      if constexpr (CH == 4) WYQ_FN(wyqiCopyMirrorBorder_32f_C4IR_L)(dt, ds, sr, dr, b.top, b.left);
    }
  } else {
    // The value's bytes as the copy's sample type (a 64f pixel travels as four 16-bit samples).
    T v[4];
    memcpy(v, value, sizeof(T) * CH);
    if constexpr (sizeof(T) == 1) {
      if constexpr (CH == 1) WYQ_FN(wyqiCopyConstBorder_8u_C1IR_L)(dt, ds, sr, dr, b.top, b.left, v[0]);
      if constexpr (CH == 3) WYQ_FN(wyqiCopyConstBorder_8u_C3IR_L)(dt, ds, sr, dr, b.top, b.left, v);
      if constexpr (CH == 4) WYQ_FN(wyqiCopyConstBorder_8u_C4IR_L)(dt, ds, sr, dr, b.top, b.left, v);
    } else if constexpr (sizeof(T) == 2) {
      if constexpr (CH == 1) WYQ_FN(wyqiCopyConstBorder_16s_C1IR_L)(dt, ds, sr, dr, b.top, b.left, v[0]);
      if constexpr (CH == 3) WYQ_FN(wyqiCopyConstBorder_16s_C3IR_L)(dt, ds, sr, dr, b.top, b.left, v);
      if constexpr (CH == 4) WYQ_FN(wyqiCopyConstBorder_16s_C4IR_L)(dt, ds, sr, dr, b.top, b.left, v);
    } else {
      if constexpr (CH == 1) WYQ_FN(wyqiCopyConstBorder_32f_C1IR_L)(dt, ds, sr, dr, b.top, b.left, v[0]);
      if constexpr (CH == 3) WYQ_FN(wyqiCopyConstBorder_32f_C3IR_L)(dt, ds, sr, dr, b.top, b.left, v);
      if constexpr (CH == 4) WYQ_FN(wyqiCopyConstBorder_32f_C4IR_L)(dt, ds, sr, dr, b.top, b.left, v);
    }
  }
}

void copyBlock(CopyKind c, int kind, const uint8_t* s, intptr_t ss, uint8_t* d, intptr_t ds, const Block& b,
               const void* value) {
  if (ss < 1) {
    // The border copies take steps of at least 1: the block's rows go to their place in the strip one by
    // one, and the strip's border is made around them there.
    const size_t pb = static_cast<size_t>(c.sampleBytes) * static_cast<size_t>(c.channels);
    for (intptr_t r = 0; r < b.h; ++r)
      memcpy(advance(rowAt(d, ds, b.top + r), b.left * static_cast<intptr_t>(pb)), rowAt(s, ss, r),
             static_cast<size_t>(b.w) * pb);
    switch (c.sampleBytes * 8 + c.channels) {
      case 9: borderInPlace<Wyq8u, 1>(kind, d, ds, b, value); break;
      case 11: borderInPlace<Wyq8u, 3>(kind, d, ds, b, value); break;
      case 12: borderInPlace<Wyq8u, 4>(kind, d, ds, b, value); break;
      case 17: borderInPlace<Wyq16s, 1>(kind, d, ds, b, value); break;
      case 19: borderInPlace<Wyq16s, 3>(kind, d, ds, b, value); break;
      case 20: borderInPlace<Wyq16s, 4>(kind, d, ds, b, value); break;
      case 33: borderInPlace<Wyq32f, 1>(kind, d, ds, b, value); break;
      case 35: borderInPlace<Wyq32f, 3>(kind, d, ds, b, value); break;
      case 36: borderInPlace<Wyq32f, 4>(kind, d, ds, b, value); break;
      default: break;
    }
    return;
  }
  switch (c.sampleBytes * 8 + c.channels) {
    case 9: copyAs<Wyq8u, 1>(kind, s, ss, d, ds, b, value); break;
    case 11: copyAs<Wyq8u, 3>(kind, s, ss, d, ds, b, value); break;
    case 12: copyAs<Wyq8u, 4>(kind, s, ss, d, ds, b, value); break;
    case 17: copyAs<Wyq16s, 1>(kind, s, ss, d, ds, b, value); break;
    case 19: copyAs<Wyq16s, 3>(kind, s, ss, d, ds, b, value); break;
    case 20: copyAs<Wyq16s, 4>(kind, s, ss, d, ds, b, value); break;
    case 33: copyAs<Wyq32f, 1>(kind, s, ss, d, ds, b, value); break;
    case 35: copyAs<Wyq32f, 3>(kind, s, ss, d, ds, b, value); break;
    case 36: copyAs<Wyq32f, 4>(kind, s, ss, d, ds, b, value); break;
    default: break;
  }
}

}  // namespace

void filterWithBorder(const uint8_t* src, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, int32_t roiW,
                      int32_t roiH, const Window& g, int32_t border, const void* value, CopyKind copy,
                      void* buffer, RowDriver driver, const void* ctx, uint8_t* work, const Cut& cut) {
  filterWithStrips(src, srcStep, dst, dstStep, roiW, roiH, g, border, value, copy, stripArea(buffer), driver, ctx,
                   work, cut);
}

void filterWithStrips(const uint8_t* src, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, int32_t roiW,
                      int32_t roiH, const Window& g, int32_t border, const void* value, CopyKind copy,
                      uint8_t* s, RowDriver driver, const void* ctx, uint8_t* work, const Cut& cut) {
  const int kind = border & 0xF;
  const intptr_t pb = static_cast<intptr_t>(copy.sampleBytes) * copy.channels;
  const intptr_t dpb = cut.dstPixelBytes ? cut.dstPixelBytes : pb;
  const intptr_t kw = g.kw, kh = g.kh, ax = g.ax, ay = g.ay;
  const bool strips = cut.tight ? g.kw - 1 <= roiW && g.kh - 1 <= roiH : g.kw < roiW && g.kh < roiH;
  // A mirror of b pixels reads b + 1 source pixels: a strip of an extent-2 kernel takes one source pixel
  // and one destination pixel more.
  const intptr_t right = strips ? stripExtent(kind, g.kw, g.right) : g.right;
  const intptr_t bottom = strips ? stripExtent(kind, g.kh, g.bottom) : g.bottom;
  const bool mirror2w = right != g.right, mirror2h = bottom != g.bottom;
  int f = border & 0xF0;
  if (ax == 0) f |= 0x40 | (right == 0 ? 0x80 : 0);
  if (ay == 0) f |= 0x10 | (bottom == 0 ? 0x20 : 0);
  auto at = [](auto* p, intptr_t step, intptr_t x, intptr_t y, intptr_t px) {
    return advance(rowAt(p, step, y), x * px);
  };
  if (f == 0xF0) {
    driver(src, srcStep, dst, dstStep, roiW, roiH, ctx, work);
    return;
  }
  const bool inL = f & 0x40, inR = f & 0x80, inT = f & 0x10, inB = f & 0x20;
  if (!strips) {
    const intptr_t W = roiW + kw - 1, H = roiH + kh - 1;
    Block b{roiW + (inL ? ax : 0) + (inR ? g.right : 0), roiH + (inT ? ay : 0) + (inB ? g.bottom : 0), W, H,
            inT ? 0 : ay, inL ? 0 : ax};
    copyBlock(copy, kind, at(src, srcStep, inL ? -ax : 0, inT ? -ay : 0, pb), srcStep, s, pb * W, b, value);
    driver(s + pb * (ay * W + ax), pb * W, dst, dstStep, roiW, roiH, ctx, work);
    return;
  }
  const intptr_t W = roiW + kw - 1;
  // The strips' source columns: the region's, plus the readable columns on either side.
  const intptr_t colsW = roiW + (inL ? ax : 0) + (inR ? kw - 1 - ax : 0), colsX = inL ? -ax : 0;
  intptr_t x0 = 0, y0 = 0, w = roiW, h = roiH;
  // Where each strip piece goes: into dst, or packed into the edge area (then dst after the inner region).
  uint8_t* e = cut.edges;
  struct Piece {
    uint8_t* at;
    intptr_t step, x, y, w, h;
  } pieces[4];
  int np = 0;
  auto target = [&](intptr_t x, intptr_t y, intptr_t pw, intptr_t ph, intptr_t& step) -> uint8_t* {
    if (!e) {
      step = dstStep;
      return at(dst, dstStep, x, y, dpb);
    }
    step = pw * pb;
    pieces[np++] = Piece{e, step, x, y, pw, ph};
    uint8_t* p = e;
    e += step * ph;
    return p;
  };
  intptr_t ts = 0;
  if (!inT) {
    const Block b{colsW, kh - 1, W, kh - 1 + ay, ay, inL ? 0 : ax};
    copyBlock(copy, kind, at(src, srcStep, colsX, 0, pb), srcStep, s, pb * W, b, value);
    uint8_t* o = target(0, 0, roiW, ay, ts);
    driver(s + pb * (ay * W + ax), pb * W, o, ts, roiW, static_cast<int32_t>(ay), ctx, work);
    y0 += ay;
    h -= ay;
  }
  if (!inB) {
    const intptr_t rows = mirror2h ? 2 : kh - 1;
    const Block b{colsW, rows, W, kh - 1 + bottom, 0, inL ? 0 : ax};
    copyBlock(copy, kind, at(src, srcStep, colsX, y0 + h - rows, pb), srcStep, s, pb * W, b, value);
    uint8_t* o = target(0, y0 + h - bottom, roiW, bottom, ts);
    driver(s + pb * (ay * W + ax), pb * W, o, ts, roiW, static_cast<int32_t>(bottom), ctx, work);
    h -= bottom;
  }
  // The side strips' widths: sl and sr pixels, of which the kernel's extents need ax and right.
  const intptr_t sl = cut.left ? cut.left : ax, sr = cut.right ? cut.right : right;
  // A tight cut can leave no rows between the top and bottom pieces: then nothing remains to do.
  if (h > 0 && !inL) {
    const intptr_t sw = sl + kw - 1;
    const Block b{kw - 1 + sl - ax, kh + h - 1, sw, kh + h - 1, 0, ax};
    copyBlock(copy, kind, at(src, srcStep, x0, y0 - ay, pb), srcStep, s, pb * sw, b, value);
    uint8_t* o = target(x0, y0, sl, h, ts);
    driver(s + pb * (ay * sw + ax), pb * sw, o, ts, static_cast<int32_t>(sl), static_cast<int32_t>(h), ctx, work);
    x0 += sl;
    w -= sl;
  }
  if (h > 0 && !inR) {
    const intptr_t cols = (mirror2w ? 2 : kw - 1) + sr - right, sw = sr + kw - 1;
    const Block b{cols, kh + h - 1, sw, kh + h - 1, 0, 0};
    copyBlock(copy, kind, at(src, srcStep, x0 + w - cols, y0 - ay, pb), srcStep, s, pb * sw, b, value);
    uint8_t* o = target(x0 + w - sr, y0, sr, h, ts);
    driver(s + pb * (ay * sw + ax), pb * sw, o, ts, static_cast<int32_t>(sr), static_cast<int32_t>(h), ctx, work);
    w -= sr;
  }
  if (w > 0 && h > 0)
    driver(at(src, srcStep, x0, y0, pb), srcStep, at(dst, dstStep, x0, y0, dpb), dstStep, static_cast<int32_t>(w),
           static_cast<int32_t>(h), ctx, work);
  for (int i = 0; i < np; ++i) {
    const Piece& p = pieces[i];
    for (intptr_t r = 0; r < p.h; ++r)
      memcpy(at(dst, dstStep, p.x, p.y + r, pb), p.at + r * p.step, static_cast<size_t>(p.w * pb));
  }
}

}  // namespace filter
}  // namespace image
WYQ_NS_END
