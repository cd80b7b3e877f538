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
#include "color/model/lanes.h"

#include <type_traits>

WYQ_NS_BEGIN
namespace color {
namespace {

using lanes::Side;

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

// B, G, R to H, L, S, and H, L, S to B, G, R (the packed inverse's R to channel 2, B to channel 0).
struct ToHLS {
  template <class F>
  static void run(const F (&in)[3], F (&out)[3]) {
    hls::forward<255>(in[2], in[1], in[0], out[0], out[1], out[2]);
  }
};
struct ToBGR {
  template <class F>
  static void run(const F (&in)[3], F (&out)[3]) {
    hls::inverse8u(in[0], in[1], in[2], out[2], out[1], out[0]);
  }
};

// The rows; SD and DD the pixel distances, Alpha whether channel 3 is copied.
template <bool Forward, int SD, int DD, bool Alpha>
inline void rows(Side<const uint8_t> s, int32_t ss, Side<uint8_t> d, int32_t ds, Size2D roi) {
  constexpr int n = Alpha ? 4 : 3;
  using Cv = std::conditional_t<Forward, ToHLS, ToBGR>;
  for (int32_t y = 0; y < roi.height; ++y) {
    lanes::convertRow<Cv, SD, DD>(s, d, roi.width);
    if (Alpha)
      for (int32_t i = 0; i < roi.width; ++i) d.ch[3][intptr_t(i) * DD] = s.ch[3][intptr_t(i) * SD];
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
