// BGR to HLS and back, 8u, changing the layout on the way: interleaved (C3, AC4) to planes (P3, AP4), planes
// to interleaved, planes to planes. The pixel steps are those of the packed 8u conversions (hls.h), so a
// planar result equals the packed BGR result byte for byte. The alpha channel, where the layout has one, is
// copied from source to destination.
//
// Entry checks in order: the source pointer (or plane array), the destination pointer (or plane array),
// every used source plane, every used destination plane (null → ErrNullPointer); source step, destination
// step (below 1 → ErrStep); width, height (below 1 → ErrSize). Steps are in bytes and shared by the planes
// of a side.
#include "color/model/frame.h"
#include "color/model/hls.h"

WYQ_NS_BEGIN
namespace color {
namespace {

// One side of a call as four channel pointers and the pixel distance in bytes: an interleaved row of n
// channels is channel k at p + k with distance n; planes are distance 1.
template <class P>
struct Side {
  P* ch[4];
};
template <class P>
inline Side<P> interleaved(P* p, int n) {
  Side<P> s{};
  for (int k = 0; k < n; ++k) s.ch[k] = p + k;
  return s;
}
template <class P>
inline Side<P> planar(P* const* p, int n) {
  Side<P> s{};
  for (int k = 0; k < n; ++k) s.ch[k] = p[k];
  return s;
}

// A row of `width` pixels; SD and DD the pixel distances, Alpha whether channel 3 is copied.
template <bool Forward, int SD, int DD, bool Alpha>
inline void row(const Side<const uint8_t>& s, const Side<uint8_t>& d, int32_t width) {
  for (int32_t i = 0; i < width; ++i) {
    const intptr_t a = intptr_t(i) * SD, z = intptr_t(i) * DD;
    const int32_t c0 = s.ch[0][a], c1 = s.ch[1][a], c2 = s.ch[2][a];
    uint8_t o0, o1, o2;
    if (Forward) {
      const hls::Codes c = hls::forward<255>(c2, c1, c0);  // channels B, G, R
      o0 = static_cast<uint8_t>(c.h), o1 = static_cast<uint8_t>(c.l), o2 = static_cast<uint8_t>(c.s);
    } else {
      hls::inverse8u(c0, c1, c2, o2, o1, o0);  // R to channel 2, B to channel 0
    }
    d.ch[0][z] = o0;
    d.ch[1][z] = o1;
    d.ch[2][z] = o2;
    if (Alpha) d.ch[3][z] = s.ch[3][a];
  }
}

template <bool Forward, int SD, int DD, bool Alpha>
inline void rows(Side<const uint8_t> s, int32_t ss, Side<uint8_t> d, int32_t ds, Size2D roi) {
  constexpr int n = Alpha ? 4 : 3;
  for (int32_t y = 0; y < roi.height; ++y) {
    row<Forward, SD, DD, Alpha>(s, d, roi.width);
    for (int k = 0; k < n; ++k) s.ch[k] = image::advance(s.ch[k], ss), d.ch[k] = image::advance(d.ch[k], ds);
  }
}

template <class P>
inline bool anyNull(P* const* planes, int n) {
  for (int k = 0; k < n; ++k)
    if (!planes[k]) return true;
  return false;
}

inline StatusCode checkSteps(int32_t ss, int32_t ds, Size2D roi) {
  if (ss <= 0 || ds <= 0) return ErrStep;
  if (roi.width <= 0 || roi.height <= 0) return ErrSize;
  return StatusOk;
}

// Interleaved to planes.
template <bool Forward, int N>
StatusCode toPlanes(const uint8_t* s, int32_t ss, uint8_t* const* d, int32_t ds, Size2D roi) {
  if (!s || !d) return ErrNullPointer;
  if (anyNull(d, N)) return ErrNullPointer;
  const StatusCode st = checkSteps(ss, ds, roi);
  if (st != StatusOk) return st;
  rows<Forward, N, 1, N == 4>(interleaved(s, N), ss, planar(d, N), ds, roi);
  return StatusOk;
}
// Planes to interleaved.
template <bool Forward, int N>
StatusCode fromPlanes(const uint8_t* const* s, int32_t ss, uint8_t* d, int32_t ds, Size2D roi) {
  if (!s || !d) return ErrNullPointer;
  if (anyNull(s, N)) return ErrNullPointer;
  const StatusCode st = checkSteps(ss, ds, roi);
  if (st != StatusOk) return st;
  rows<Forward, 1, N, N == 4>(planar(s, N), ss, interleaved(d, N), ds, roi);
  return StatusOk;
}
// Planes to planes.
template <bool Forward, int N>
StatusCode planesToPlanes(const uint8_t* const* s, int32_t ss, uint8_t* const* d, int32_t ds, Size2D roi) {
  if (!s || !d) return ErrNullPointer;
  if (anyNull(s, N) || anyNull(d, N)) return ErrNullPointer;
  const StatusCode st = checkSteps(ss, ds, roi);
  if (st != StatusOk) return st;
  rows<Forward, 1, 1, N == 4>(planar(s, N), ss, planar(d, N), ds, roi);
  return StatusOk;
}

}  // namespace
}  // namespace color
WYQ_NS_END

using namespace wyq::WYQ_CODE::color;

#define WYQ_HLS_PLANAR(DIR, FWD)                                                                                 \
  extern "C" StatusCode WYQ_FN(wyqi##DIR##_8u_C3P3R)(const Wyq8u* s, int32_t ss, Wyq8u* const d[3], int32_t ds, \
                                                     Size2D r) {                                                \
    return toPlanes<FWD, 3>(s, ss, d, ds, r);                                                                   \
  }                                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqi##DIR##_8u_C3P3R);                                                                    \
  extern "C" StatusCode WYQ_FN(wyqi##DIR##_8u_AC4P4R)(const Wyq8u* s, int32_t ss, Wyq8u* const d[4], int32_t ds, \
                                                      Size2D r) {                                               \
    return toPlanes<FWD, 4>(s, ss, d, ds, r);                                                                   \
  }                                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqi##DIR##_8u_AC4P4R);                                                                   \
  extern "C" StatusCode WYQ_FN(wyqi##DIR##_8u_P3C3R)(const Wyq8u* const s[3], int32_t ss, Wyq8u* d, int32_t ds, \
                                                     Size2D r) {                                                \
    return fromPlanes<FWD, 3>(s, ss, d, ds, r);                                                                 \
  }                                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqi##DIR##_8u_P3C3R);                                                                    \
  extern "C" StatusCode WYQ_FN(wyqi##DIR##_8u_AP4C4R)(const Wyq8u* const s[4], int32_t ss, Wyq8u* d,            \
                                                      int32_t ds, Size2D r) {                                   \
    return fromPlanes<FWD, 4>(s, ss, d, ds, r);                                                                 \
  }                                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqi##DIR##_8u_AP4C4R);                                                                   \
  extern "C" StatusCode WYQ_FN(wyqi##DIR##_8u_P3R)(const Wyq8u* const s[3], int32_t ss, Wyq8u* const d[3],      \
                                                   int32_t ds, Size2D r) {                                      \
    return planesToPlanes<FWD, 3>(s, ss, d, ds, r);                                                             \
  }                                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqi##DIR##_8u_P3R);                                                                      \
  extern "C" StatusCode WYQ_FN(wyqi##DIR##_8u_AP4R)(const Wyq8u* const s[4], int32_t ss, Wyq8u* const d[4],     \
                                                    int32_t ds, Size2D r) {                                     \
    return planesToPlanes<FWD, 4>(s, ss, d, ds, r);                                                             \
  }                                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqi##DIR##_8u_AP4R);
WYQ_HLS_PLANAR(BGRToHLS, true)
WYQ_HLS_PLANAR(HLSToBGR, false)
