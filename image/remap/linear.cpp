// Linear remap rows: the rows shared with the bilinear warps (8u in 14-bit fixed point, 16u and 32f as a
// sum of four weighted samples, taps paired at the rectangle's last column), and the rows built from three
// linear interpolations (16s and 64f plain, every smooth row; taps paired at the image's last column).
#include "image/remap/remap.h"
#include "image/warp/point_interp.h"

WYQ_NS_BEGIN
namespace image {
namespace remap {
namespace {

// The shared rows. ix = trunc(x), one less on xMax (fraction 1 there). A rectangle one column wide at
// column 0 would pair its column with column −1 at weight 0: that tap reads the edge column instead, with
// the same value and nothing outside the image read.
template <class T, int Lay>
struct SharedLinear : KindBase<T, Lay> {
  using M = float;
  static void inside(const void* src, int32_t step, float x, float y, const Bounds& b, uint8_t* dst) {
    constexpr int E = elemsOf(Lay), C = chansOf(Lay);
    int32_t ix = static_cast<int32_t>(x), iy = static_cast<int32_t>(y);
    if (ix == b.xMax) --ix;
    if (iy == b.yMax) --iy;
    const float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
    const int32_t c0 = ix < 0 ? 0 : ix, r0 = iy < 0 ? 0 : iy;
    const uint8_t* p00 = pixelAt<T, E>(src, step, c0, r0);
    const uint8_t* p01 = pixelAt<T, E>(src, step, ix + 1, r0);
    const uint8_t* p10 = pixelAt<T, E>(src, step, c0, iy + 1);
    const uint8_t* p11 = pixelAt<T, E>(src, step, ix + 1, iy + 1);
    if constexpr (std::is_same<T, uint8_t>::value) {
      const int32_t wx = simd::toInt32(fx * 16384.0f), wy = simd::toInt32(fy * 16384.0f);
      for (int c = 0; c < C; ++c) {
        const int32_t t = (p00[c] * (16384 - wx) + p01[c] * wx) >> 8;
        const int32_t u = (p10[c] * (16384 - wx) + p11[c] * wx) >> 8;
        dst[c] = static_cast<uint8_t>((t * (16384 - wy) + u * wy + 33) >> 20);
      }
    } else {
      const float gx = 1.0f - fx, gy = 1.0f - fy;
      for (int c = 0; c < C; ++c) {
        const size_t o = c * sizeof(T);
        const float a = static_cast<float>(ld<T>(p00 + o)), bb = static_cast<float>(ld<T>(p01 + o));
        const float cc = static_cast<float>(ld<T>(p10 + o)), d = static_cast<float>(ld<T>(p11 + o));
        const float v = (a * gx + bb * fx) * gy + (cc * gx + d * fx) * fy;
        st<T>(dst + o, toElem<T>(v));
      }
    }
  }
};

// Whether every inside point's pair columns ix, ix + 1 and rows iy, iy + 1 lie in the image: ix >= xMin,
// one less on xMax, so a rectangle one column wide at column 0 pairs column −1 (at weight 0; the point
// loop reads the edge column there), and likewise for rows.
inline bool pairsInside(const Bounds& b) {
  return b.xMin >= 0 && b.yMin >= 0 && (b.xMax > b.xMin || b.xMin >= 1) && (b.yMax > b.yMin || b.yMin >= 1);
}

// Four 8u pixels of three or four channels of a shared row's group, a pixel a register (the builds without
// the gather): each row's run of the tap pair, eight bytes from the source origin at run[l] (the bottom row's
// a step on), spread by the lane's byte mask m[l] to 16-bit lanes with each channel's left and right taps
// side by side, multiplied and added in pairs with (16384 − wx, wx), >> 8; then (t, u) side by side with
// (16384 − wy, wy), + 33, >> 20. The same integers as the channel lanes of sharedLinear8uRow: every tap and
// weight fits 16 bits (t, u <= 16320, weights <= 16384) and every sum 32. pairX, pairY: the weights as
// 16-bit pairs (16384 − w low), lanes 0 … 3. Three channels store 12 bytes.
template <int C, class VW>
inline void pixelPairs8u(const uint8_t* s8, int32_t step, const int32_t* run, const uint8_t* const* m, VW pairX,
                         VW pairY, uint8_t* d) {
  using V16 = simd::Vec<int16_t, 16>;
  using V4 = simd::Vec<int32_t, 16>;
  const V4 round = simd::splat<V4>(33);
  V4 r[4];
  for (int l = 0; l < 4; ++l) {
    uint8_t mask[16];
    __builtin_memcpy(mask, m[l], 16);
    const V16 weightX = reinterpret_cast<V16>(simd::splat<V4>(pairX[l]));
    const V16 weightY = reinterpret_cast<V16>(simd::splat<V4>(pairY[l]));
    const V4 runT = reinterpret_cast<V4>(simd::Vec<uint64_t, 16>{simd::ld<uint64_t>(s8 + run[l]), 0});
    const V4 runB = reinterpret_cast<V4>(simd::Vec<uint64_t, 16>{simd::ld<uint64_t>(s8 + run[l] + step), 0});
    const V4 t = simd::mulAddPairs(reinterpret_cast<V16>(simd::shuffleBytes(runT, mask)), weightX) >> 8;
    const V4 u = simd::mulAddPairs(reinterpret_cast<V16>(simd::shuffleBytes(runB, mask)), weightX) >> 8;
    r[l] = (simd::mulAddPairs(reinterpret_cast<V16>(t | (u << 16)), weightY) + round) >> 20;
  }
  const auto bytes = simd::packSat4<uint8_t>(r[0], r[1], r[2], r[3]);
  if constexpr (C == 4) {
    simd::store(d, bytes);
  } else {
    static constexpr uint8_t kDrop4th[16] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 0x80, 0x80, 0x80, 0x80};
    const auto q = reinterpret_cast<simd::Vec<uint64_t, 16>>(simd::shuffleBytes(bytes, kDrop4th));
    st<uint64_t>(d, q[0]);
    st<uint32_t>(d + 8, static_cast<uint32_t>(q[1]));
  }
}

// The plain 8u shared row in lanes: groups of points (the build's integer register of 32-bit lanes; the
// gather instruction reads the taps where the build has it, a load per lane elsewhere) all inside go through
// the vector body, every other group and the tail through the point loop, with the same operations lane by
// lane (truncation, the xMax step back, fx·16384 rounded in the current mode, the same shifts), so the bits are
// those of SharedLinear::inside. Taken when the rectangle starts at or after column and row 0 (ix, iy >= 0:
// the pair columns are ix and ix + 1), byte offsets from the source origin fit 31 bits, and for one-channel
// pixels the image is at least five columns wide: a lane reads the four bytes from column ix − 2, or from ix
// when ix < 2, so both pair bytes are among them and nothing outside the image row is read. Three-element
// pixels read from the byte before the pixel (from the pixel itself at column 0, the image being at least
// two columns wide); four-element pixels read each tap's pixel as one 32-bit lane. C3 and AC4 store three
// bytes a pixel.
// rest(j, n) fills the n points from j that the vector body leaves (the clipped rows' point loop, or the
// plain warp rows' one).
template <int Lay, class Rest>
void sharedLinear8uRow(const void* src, int32_t step, uint8_t* dst, const uint8_t* xm, const uint8_t* ym,
                       int32_t width, const Bounds& b, Rest rest) {
  constexpr int E = elemsOf(Lay);
  int32_t j = 0;
  {
    using VF = simd::Vec<float, simd::kIntBytes>;
    using VI = simd::Vec<int32_t, simd::kIntBytes>;
    constexpr int kN = simd::Lanes<VI>::kN;
    const bool usable = pairsInside(b) && b.xMax <= b.xLast && b.yMax <= b.yLast && offsetsFit31(b, step, E) &&
                        (Lay != kC1 || b.xLast >= 4) && b.xLast >= 1;
    if (usable) {
      const Limits<float> l(b);
      const VF x0 = simd::splat<VF>(l.x0), x1 = simd::splat<VF>(l.x1), y0 = simd::splat<VF>(l.y0),
               y1 = simd::splat<VF>(l.y1), q14 = simd::splat<VF>(16384.0f);
      const VI xMax = simd::splat<VI>(b.xMax), yMax = simd::splat<VI>(b.yMax), stepV = simd::splat<VI>(step),
               one = simd::splat<VI>(1), full = simd::splat<VI>(16384), bytes = simd::splat<VI>(255),
               round = simd::splat<VI>(33);
      for (; j + kN <= width; j += kN) {
        const VF x = simd::load<VF>(xm + static_cast<intptr_t>(j) * 4), y = simd::load<VF>(ym + static_cast<intptr_t>(j) * 4);
        const VI in = reinterpret_cast<VI>((x >= x0) & (x <= x1) & (y >= y0) & (y <= y1));
        if (simd::signBits(in) != simd::allLanes(kN)) {
          rest(j, kN);
          continue;
        }
        VI ix = simd::truncToInt32(x), iy = simd::truncToInt32(y);
        ix += reinterpret_cast<VI>(ix == xMax);  // a true lane is −1
        iy += reinterpret_cast<VI>(iy == yMax);
        const VI wx = simd::toInt32((x - simd::toFloat(ix)) * q14), wy = simd::toInt32((y - simd::toFloat(iy)) * q14);
        const VI gx = full - wx, gy = full - wy;
        const VI top = iy * stepV, bottom = top + stepV;
        VI v[4];
        constexpr int C = chansOf(Lay);
        if constexpr (Lay == kC1) {
          // The pair at byte 2 of the word where it was read from ix − 2: moved down by a select, not a
          // shift by lane (which the builds without AVX2 do a lane at a time).
          const VI back = reinterpret_cast<VI>(ix >= simd::splat<VI>(2));
          const VI at = ix + (back & simd::splat<VI>(-2));
          VI p0 = simd::gatherBytes32(src, top + at), p1 = simd::gatherBytes32(src, bottom + at);
          p0 = simd::select(back, p0 >> 16, p0), p1 = simd::select(back, p1 >> 16, p1);
          const VI t = ((p0 & bytes) * gx + ((p0 >> 8) & bytes) * wx) >> 8;
          const VI u = ((p1 & bytes) * gx + ((p1 >> 8) & bytes) * wx) >> 8;
          v[0] = (t * gy + u * wy + round) >> 20;
        } else if constexpr (Lay == kC3) {
          if (!simd::kHasGather && b.xLast >= 2) {
            // The pair's six bytes as the last of eight read from the byte two before the pixel, or the
            // first from column 0 (the source at least three columns wide).
            static constexpr uint8_t kBack[16] = {2, 0x80, 5, 0x80, 3, 0x80, 6, 0x80, 4, 0x80, 7, 0x80, 0x80, 0x80, 0x80, 0x80};
            static constexpr uint8_t kFront[16] = {0, 0x80, 3, 0x80, 1, 0x80, 4, 0x80, 2, 0x80, 5, 0x80, 0x80, 0x80, 0x80, 0x80};
            const VI back = reinterpret_cast<VI>(ix >= one);
            alignas(16) int32_t run[kN];
            simd::store(run, top + ix * simd::splat<VI>(3) + (back & simd::splat<VI>(-2)));
            simd::memoryBarrier();  // read back one by one (else each lane is extracted)
            const uint8_t* m[kN];
            for (int l = 0; l < kN; ++l) m[l] = back[l] ? kBack : kFront;
            pixelPairs8u<3>(static_cast<const uint8_t*>(src), step, run, m, gx | (wx << 16), gy | (wy << 16),
                            dst + static_cast<intptr_t>(j) * E);
            continue;
          }
          const VI three = simd::splat<VI>(3);
          // Column ix + 1 >= 1: its lanes read from the byte before the pixel; column ix from the byte before
          // it unless ix is 0 (then the pixel and the next pixel's first byte).
          const VI back0 = reinterpret_cast<VI>(ix >= one);  // a true lane is −1
          const VI c0 = ix * three + back0, c1 = (ix + one) * three - one;
          VI p00, p10, p01, p11;
          if constexpr (simd::kHasGather) {
            p00 = simd::gatherBytes32(src, top + c0), p10 = simd::gatherBytes32(src, bottom + c0);
            p01 = simd::gatherBytes32(src, top + c1), p11 = simd::gatherBytes32(src, bottom + c1);
          } else {
            // The top row's offsets stored and read back one by one (else each lane is extracted), the
            // bottom row's a step on.
            alignas(16) int32_t o0[kN], o1[kN];
            simd::store(o0, top + c0), simd::store(o1, top + c1);
            simd::memoryBarrier();
            const auto* s8 = static_cast<const uint8_t*>(src);
            for (int l = 0; l < kN; ++l) {
              p00[l] = simd::ld<int32_t>(s8 + o0[l]), p10[l] = simd::ld<int32_t>(s8 + o0[l] + step);
              p01[l] = simd::ld<int32_t>(s8 + o1[l]), p11[l] = simd::ld<int32_t>(s8 + o1[l] + step);
            }
          }
          p00 = simd::select(back0, p00 >> 8, p00), p10 = simd::select(back0, p10 >> 8, p10);
          p01 = p01 >> 8, p11 = p11 >> 8;
          for (int c = 0; c < C; ++c) {
            const int sh = 8 * c;
            const VI t = (((p00 >> sh) & bytes) * gx + ((p01 >> sh) & bytes) * wx) >> 8;
            const VI u = (((p10 >> sh) & bytes) * gx + ((p11 >> sh) & bytes) * wx) >> 8;
            v[c] = (t * gy + u * wy + round) >> 20;
          }
        } else if constexpr (Lay == kC4 && !simd::kHasGather) {
          static constexpr uint8_t kSpread[16] = {0, 0x80, 4, 0x80, 1, 0x80, 5, 0x80, 2, 0x80, 6, 0x80, 3, 0x80, 7, 0x80};
          alignas(16) int32_t run[kN];
          simd::store(run, top + ix * simd::splat<VI>(4));
          simd::memoryBarrier();  // read back one by one (else each lane is extracted)
          const uint8_t* const m[4] = {kSpread, kSpread, kSpread, kSpread};
          pixelPairs8u<4>(static_cast<const uint8_t*>(src), step, run, m, gx | (wx << 16), gy | (wy << 16),
                          dst + static_cast<intptr_t>(j) * E);
          continue;
        } else {
          // The pixels ix and ix + 1 of a row as one eight-byte run.
          const VI c0 = ix * simd::splat<VI>(4);
          VI pt[2], pb[2];
          simd::gatherRunBytes32<2>(src, top + c0, pt);
          simd::gatherRunBytes32<2>(src, bottom + c0, pb);
          const VI p00 = pt[0], p01 = pt[1], p10 = pb[0], p11 = pb[1];
          for (int c = 0; c < C; ++c) {
            const int sh = 8 * c;
            const VI t = (((p00 >> sh) & bytes) * gx + ((p01 >> sh) & bytes) * wx) >> 8;
            const VI u = (((p10 >> sh) & bytes) * gx + ((p11 >> sh) & bytes) * wx) >> 8;
            v[c] = (t * gy + u * wy + round) >> 20;
          }
        }
        uint8_t* d = dst + static_cast<intptr_t>(j) * E;
        storeGroup8u<Lay>(d, v);
      }
    }
  }
  if (j < width) rest(j, width - j);
}

// The clipped rows: the points left by the vector body through the point loop, which passes over those
// outside the rectangle.
template <int Lay>
void sharedLinear8uRow(const void* src, int32_t step, uint8_t* dst, const uint8_t* xm, const uint8_t* ym,
                       int32_t width, const Bounds& b) {
  constexpr intptr_t E = elemsOf(Lay);
  sharedLinear8uRow<Lay>(src, step, dst, xm, ym, width, b, [&](int32_t j, int32_t n) {
    clipRow<SharedLinear<uint8_t, Lay>, false>(src, step, dst + j * E, xm + intptr_t{j} * 4, ym + intptr_t{j} * 4,
                                               n, b);
  });
}

// The plain 16u and 32f one-element shared rows where the group bodies run, as sharedLinear8uRow: groups of
// points all inside through a vector body of the same single-precision operations, every other group
// and the tail through the point loop. A 16u lane reads the pair ix, ix + 1 of a row as one four-byte lane; a
// 32f lane reads the pair as one eight-byte run.
template <class T>
void sharedLinearOneRow(const void* src, int32_t step, uint8_t* dst, const uint8_t* xm, const uint8_t* ym,
                        int32_t width, const Bounds& b) {
  using K = SharedLinear<T, kC1>;
  int32_t j = 0;
  if constexpr (kGroupBodies) {
    using VF = GroupF;
    using VI = GroupI;
    constexpr int kN = kGroupN;
    if (pairsInside(b) && b.xMax <= b.xLast && b.yMax <= b.yLast && b.xLast >= 1 &&
        offsetsFit31(b, step, sizeof(T))) {
      const Limits<float> l(b);
      const VF x0 = simd::splat<VF>(l.x0), x1 = simd::splat<VF>(l.x1), y0 = simd::splat<VF>(l.y0),
               y1 = simd::splat<VF>(l.y1), fone = simd::splat<VF>(1.0f);
      const VI xMax = simd::splat<VI>(b.xMax), yMax = simd::splat<VI>(b.yMax), stepV = simd::splat<VI>(step),
               halfMask = simd::splat<VI>(0xFFFF);
      for (; j + kN <= width; j += kN) {
        const VF x = simd::load<VF>(xm + static_cast<intptr_t>(j) * 4), y = simd::load<VF>(ym + static_cast<intptr_t>(j) * 4);
        if (simd::signBits((x >= x0) & (x <= x1) & (y >= y0) & (y <= y1)) != kAllLanes) {
          clipRow<K, false>(src, step, dst + static_cast<intptr_t>(j) * sizeof(T), xm + static_cast<intptr_t>(j) * 4,
                            ym + static_cast<intptr_t>(j) * 4, kN, b);
          continue;
        }
        VI ix = simd::truncToInt32(x), iy = simd::truncToInt32(y);
        ix += reinterpret_cast<VI>(ix == xMax);
        iy += reinterpret_cast<VI>(iy == yMax);
        const VF fx = x - simd::toFloat(ix), fy = y - simd::toFloat(iy), gx = fone - fx, gy = fone - fy;
        const VI top = iy * stepV, bottom = top + stepV, col = ix * simd::splat<VI>(int32_t{sizeof(T)});
        VF a, bb, cc, d;
        if constexpr (sizeof(T) == 2) {
          const VI p0 = simd::gatherBytes32(src, top + col), p1 = simd::gatherBytes32(src, bottom + col);
          a = simd::toFloat(p0 & halfMask), bb = simd::toFloat((p0 >> 16) & halfMask);
          cc = simd::toFloat(p1 & halfMask), d = simd::toFloat((p1 >> 16) & halfMask);
        } else {
          VI pt[2], pb[2];
          simd::gatherRunBytes32<2>(src, top + col, pt);
          simd::gatherRunBytes32<2>(src, bottom + col, pb);
          a = reinterpret_cast<VF>(pt[0]), bb = reinterpret_cast<VF>(pt[1]);
          cc = reinterpret_cast<VF>(pb[0]), d = reinterpret_cast<VF>(pb[1]);
        }
        const VF v = (a * gx + bb * fx) * gy + (cc * gx + d * fx) * fy;
        uint8_t* out = dst + static_cast<intptr_t>(j) * sizeof(T);
        if constexpr (sizeof(T) == 2) {
          VF t = v < simd::splat<VF>(0.0f) ? simd::splat<VF>(0.0f) : v;
          t = t > simd::splat<VF>(65535.0f) ? simd::splat<VF>(65535.0f) : t;
          const VI r = simd::toInt32(t);
          for (int k = 0; k < kN; ++k) st<uint16_t>(out + 2 * k, static_cast<uint16_t>(r[k]));
        } else {
          simd::store(out, v);
        }
      }
    }
  }
  if (j < width)
    clipRow<K, false>(src, step, dst + static_cast<intptr_t>(j) * sizeof(T), xm + static_cast<intptr_t>(j) * 4,
                      ym + static_cast<intptr_t>(j) * 4, width - j, b);
}

// Three interpolations: top = p00 + fx·(p01 − p00), bottom likewise, v = top + fy·(bottom − top), each
// line as written. ix = trunc(x), one less on xLast (xLast >= 1: the entry runs nearest on a source one
// column wide).
template <class T, int Lay>
struct LerpLinear : KindBase<T, Lay> {
  using M = MapOf<T>;
  static void inside(const void* src, int32_t step, M x, M y, const Bounds& b, uint8_t* dst) {
    constexpr int E = elemsOf(Lay), C = chansOf(Lay);
    int32_t ix = static_cast<int32_t>(x), iy = static_cast<int32_t>(y);
    if (ix >= b.xLast) ix = b.xLast - 1;
    if (iy >= b.yLast) iy = b.yLast - 1;
    const M fx = x - static_cast<M>(ix), fy = y - static_cast<M>(iy);
    const uint8_t* p00 = pixelAt<T, E>(src, step, ix, iy);
    const uint8_t* p10 = pixelAt<T, E>(src, step, ix, iy + 1);
    for (int c = 0; c < C; ++c) {
      const size_t o = c * sizeof(T), n = E * sizeof(T);
      const M a = static_cast<M>(ld<T>(p00 + o)), bb = static_cast<M>(ld<T>(p00 + n + o));
      const M cc = static_cast<M>(ld<T>(p10 + o)), d = static_cast<M>(ld<T>(p10 + n + o));
      const M top = a + fx * (bb - a), bottom = cc + fx * (d - cc);
      st<T>(dst + o, toElem<T>(top + fy * (bottom - top)));
    }
  }
};

// The three interpolations of a gather group (tapGroupRow), float maps: ix = trunc(x), one less from xLast
// on. Taken when the rectangle starts at or after column and row 0 and the image is at least two columns
// and rows wide (four columns for 8u one-channel reads).
template <class T, int Lay>
struct LerpTaps : AllLanesTaps {
  static constexpr int kN = 2;
  explicit LerpTaps(const Bounds& b)
      : AllLanesTaps(b.xLast, b.yLast,
                     b.xMin >= 0 && b.yMin >= 0 && b.yLast >= 1 &&
                         b.xLast >= (sizeof(T) == 1 && elemsOf(Lay) == 1 ? 3 : 1)) {}
  VI ipart(VF p, int axis) const {
    const VI i = simd::truncToInt32(p);
    return i >= bound[axis] ? bound[axis] - simd::splat<VI>(1) : i;
  }
};

}  // namespace

template <class T, int L>
void ownpi_dInterVectorClip_L(WYQ_REMAP_ROW_ARGS(T, float)) {
  const Bounds b{xMin, yMin, xMax, yMax, xLast, yLast};
  if constexpr (std::is_same<T, uint8_t>::value)
    sharedLinear8uRow<L>(pSrc, srcStep, pDst, reinterpret_cast<const uint8_t*>(pxMap),
                         reinterpret_cast<const uint8_t*>(pyMap), width, b);
  else if constexpr (L == kC1)
    sharedLinearOneRow<T>(pSrc, srcStep, reinterpret_cast<uint8_t*>(pDst), reinterpret_cast<const uint8_t*>(pxMap),
                          reinterpret_cast<const uint8_t*>(pyMap), width, b);
  else
    clipRow<SharedLinear<T, L>, false>(pSrc, srcStep, pDst, pxMap, pyMap, width, b);
}
// The plain warp rows: every point in [0, xLast] x [0, yLast] is the clipped rows' inside point over the
// whole image (trunc, one less on the last column, weights at most 16384, so the plain rule's cap does not
// act), so groups all there take the vector body; the rest, points up to a pixel past the last column or
// row, through the plain point loop. A row of at least one group ends with the group of its last points,
// which recomputes the points it shares with the group before it: their values again, written again.
template <int L>
void ownpi_dInterVectorPlain_L8u(const uint8_t* pSrc, int32_t srcStep, uint8_t* pDst, const float* xs,
                                 const float* ys, int32_t width, int32_t xLast, int32_t yLast) {
  constexpr intptr_t E = elemsOf(L);
  constexpr int32_t kN = simd::Lanes<simd::Vec<int32_t, simd::kIntBytes>>::kN;
  const Bounds b{0, 0, xLast, yLast, xLast, yLast};
  auto run = [&](int32_t j0, int32_t n) {
    sharedLinear8uRow<L>(pSrc, srcStep, pDst + j0 * E, reinterpret_cast<const uint8_t*>(xs + j0),
                         reinterpret_cast<const uint8_t*>(ys + j0), n, b, [&](int32_t j, int32_t m) {
                           warp::ownpi_dInterVector_L<uint8_t, L>(pSrc, srcStep, pDst + (j0 + j) * E, xs + j0 + j,
                                                                  ys + j0 + j, m, xLast, yLast);
                         });
  };
  const int32_t rest = width % kN;
  if (width <= kN || rest == 0) return run(0, width);
  run(0, width - rest);
  run(width - kN, kN);
}
template void ownpi_dInterVectorPlain_L8u<kC1>(const uint8_t*, int32_t, uint8_t*, const float*, const float*, int32_t,
                                               int32_t, int32_t);
template void ownpi_dInterVectorPlain_L8u<kC3>(const uint8_t*, int32_t, uint8_t*, const float*, const float*, int32_t,
                                               int32_t, int32_t);
template void ownpi_dInterVectorPlain_L8u<kC4>(const uint8_t*, int32_t, uint8_t*, const float*, const float*, int32_t,
                                               int32_t, int32_t);

template <class T, int L, bool Smooth>
void ownpi_dInterVectorClipLerp(WYQ_REMAP_ROW_ARGS(T, MapOf<T>)) {
  tapGroupRow<LerpLinear<T, L>, Smooth, LerpTaps<T, L>>(pSrc, srcStep, pDst, pxMap, pyMap, width,
                                   Bounds{xMin, yMin, xMax, yMax, xLast, yLast});
}

// Plain 8u, 16u and 32f through the shared rows; 16s and 64f and every smooth row through three
// interpolations.
template <class T, int L>
void ownpi_Remap_L(WYQ_REMAP_ARGS) {
  if constexpr (std::is_same<T, int16_t>::value || std::is_same<T, double>::value)
    tapGroupImage<LerpLinear<T, L>, false, LerpTaps<T, L>>(pSrc, srcStep, pDst, dstStep, pxMap, xMapStep, pyMap,
        yMapStep, dstWidth, dstHeight, xMin, yMin, xMax, yMax, xLast, yLast);
  else if constexpr (std::is_same<T, uint8_t>::value || L == kC1) {
    const Bounds b{xMin, yMin, xMax, yMax, xLast, yLast};
    if (dstWidth < 1) return;
    for (int32_t i = 0; i < dstHeight; ++i) {
      uint8_t* d = rowAt(static_cast<uint8_t*>(pDst), dstStep, i);
      const uint8_t* xm = rowAt(static_cast<const uint8_t*>(pxMap), xMapStep, i);
      const uint8_t* ym = rowAt(static_cast<const uint8_t*>(pyMap), yMapStep, i);
      if constexpr (std::is_same<T, uint8_t>::value) sharedLinear8uRow<L>(pSrc, srcStep, d, xm, ym, dstWidth, b);
      else sharedLinearOneRow<T>(pSrc, srcStep, d, xm, ym, dstWidth, b);
    }
  } else
    rowDriver<SharedLinear<T, L>, false>(pSrc, srcStep, pDst, dstStep, pxMap, xMapStep, pyMap, yMapStep, dstWidth,
                                         dstHeight, xMin, yMin, xMax, yMax, xLast, yLast);
}
template <class T, int L>
void ownpi_RemapS_L(WYQ_REMAP_ARGS) {
  tapGroupImage<LerpLinear<T, L>, true, LerpTaps<T, L>>(pSrc, srcStep, pDst, dstStep, pxMap, xMapStep, pyMap,
      yMapStep, dstWidth, dstHeight, xMin, yMin, xMax, yMax, xLast, yLast);
}

#define WYQ_REMAP_L(T, L)                                                                   \
  template void ownpi_Remap_L<T, L>(WYQ_REMAP_ARGS);                                        \
  template void ownpi_RemapS_L<T, L>(WYQ_REMAP_ARGS);                                       \
  template void ownpi_dInterVectorClipLerp<T, L, false>(WYQ_REMAP_ROW_ARGS(T, MapOf<T>)); \
  template void ownpi_dInterVectorClipLerp<T, L, true>(WYQ_REMAP_ROW_ARGS(T, MapOf<T>));
#define WYQ_REMAP_L_TYPE(T) WYQ_REMAP_L(T, kC1) WYQ_REMAP_L(T, kC3) WYQ_REMAP_L(T, kC4) WYQ_REMAP_L(T, kAC4)
WYQ_REMAP_L_TYPE(uint8_t)
WYQ_REMAP_L_TYPE(uint16_t)
WYQ_REMAP_L_TYPE(int16_t)
WYQ_REMAP_L_TYPE(float)
WYQ_REMAP_L_TYPE(double)
#undef WYQ_REMAP_L_TYPE
#undef WYQ_REMAP_L

#define WYQ_REMAP_LS(T)                                                           \
  template void ownpi_dInterVectorClip_L<T, kC1>(WYQ_REMAP_ROW_ARGS(T, float)); \
  template void ownpi_dInterVectorClip_L<T, kC3>(WYQ_REMAP_ROW_ARGS(T, float)); \
  template void ownpi_dInterVectorClip_L<T, kC4>(WYQ_REMAP_ROW_ARGS(T, float)); \
  template void ownpi_dInterVectorClip_L<T, kAC4>(WYQ_REMAP_ROW_ARGS(T, float));
WYQ_REMAP_LS(uint8_t)
WYQ_REMAP_LS(uint16_t)
WYQ_REMAP_LS(float)
#undef WYQ_REMAP_LS

}  // namespace remap
}  // namespace image
WYQ_NS_END
