// RGB (and BGR) to HLS and back, packed C3 and AC4, on the frame. The pixel steps are those of hls.h; here
// they meet the codes of each type:
// - 8u, 16u: codes 0 … M. The 16u inverse stores trunc(V·65535) limited to 0 … 65535 (the 8u rule at 16
//   bits), so every code is reachable and L = 514 of an achromatic pixel stays 514.
// - 16s: the 16u codes minus 32768. Its inverse divides (form B) and rounds by adding RndS before
//   truncating, in every column.
// - 32f: h/360, l, s unclamped; the inverse uses form B everywhere, S = 0 gives R = G = B = L exactly.
// An achromatic integer pixel (S code 0, or −32768 for 16s) copies its L code to R, G and B.
#include "color/model/frame.h"
#include "color/model/hls.h"

WYQ_NS_BEGIN
namespace color {
namespace {

using namespace hls;

template <bool Bgr>
struct ToHLS8u {
  void operator()(const uint8_t* p, uint8_t* q) const {
    const Codes c = Bgr ? forward<255>(p[2], p[1], p[0]) : forward<255>(p[0], p[1], p[2]);
    q[0] = static_cast<uint8_t>(c.h);
    q[1] = static_cast<uint8_t>(c.l);
    q[2] = static_cast<uint8_t>(c.s);
  }
};

template <class T>
struct ToHLS16 {
  static constexpr int32_t off = static_cast<T>(-1) < 0 ? 32768 : 0;
  void operator()(const T* p, T* q) const {
    const Codes c = forward<65535>(p[0] + off, p[1] + off, p[2] + off);
    q[0] = static_cast<T>(c.h - off);
    q[1] = static_cast<T>(c.l - off);
    q[2] = static_cast<T>(c.s - off);
  }
};

struct ToHLS32f {
  void operator()(const float* p, float* q) const {
    float h, l, s;
    forward32f(p[0], p[1], p[2], h, l, s);
    q[0] = h;
    q[1] = l;
    q[2] = s;
  }
};

struct ToRGB8u {
  void operator()(const uint8_t* p, uint8_t* q) const { inverse8u(p[0], p[1], p[2], q[0], q[1], q[2]); }
};

struct ToRGB16u {
  static uint16_t code(float v) { return static_cast<uint16_t>(truncClamp(v * 65535.0f, 0, 65535)); }
  void operator()(const uint16_t* p, uint16_t* q) const {
    const uint16_t hc = p[0], lc = p[1], sc = p[2];
    if (sc == 0) {
      q[0] = q[1] = q[2] = lc;
      return;
    }
    float r, g, b;
    inverse<false>(static_cast<float>(hc) * D16h, static_cast<float>(lc) * I16, static_cast<float>(sc) * I16, r, g, b);
    q[0] = code(r);
    q[1] = code(g);
    q[2] = code(b);
  }
};

struct ToRGB16s {
  // trunc(V·65535 + RndS) − 32768; the limit only guards values that the arithmetic keeps inside.
  static int16_t code(float v) { return static_cast<int16_t>(truncClamp((v * 65535.0f) + RndS, 0, 65535) - 32768); }
  void operator()(const int16_t* p, int16_t* q) const {
    const int32_t hc = p[0] + 32768, lc = p[1] + 32768, sc = p[2] + 32768;
    const float l = static_cast<float>(lc) / 65535.0f;
    if (sc == 0) {
      q[0] = q[1] = q[2] = code(l);  // gives the L code back for every L
      return;
    }
    const float h = (static_cast<float>(hc) * 360.0f) / 65535.0f, s = static_cast<float>(sc) / 65535.0f;
    float r, g, b;
    inverse<true>(h, l, s, r, g, b);
    q[0] = code(r);
    q[1] = code(g);
    q[2] = code(b);
  }
};

struct ToRGB32f {
  void operator()(const float* p, float* q) const {
    const float h = p[0] * 360.0f, l = p[1], s = p[2];
    if (s == 0.0f) {
      q[0] = q[1] = q[2] = l;
      return;
    }
    float r, g, b;
    inverse<true>(h, l, s, r, g, b);
    q[0] = r;
    q[1] = g;
    q[2] = b;
  }
};

using ToHLS8u_rgb = ToHLS8u<false>;
using ToHLS8u_bgr = ToHLS8u<true>;
using ToHLS16u = ToHLS16<uint16_t>;
using ToHLS16s = ToHLS16<int16_t>;

}  // namespace
}  // namespace color
WYQ_NS_END

using namespace wyq::WYQ_CODE::color;

#define WYQ_HLS(NAME, T, PX)                                                                                  \
  extern "C" StatusCode WYQ_FN(NAME##_C3R)(const T* s, int32_t ss, T* d, int32_t ds, Size2D r) {            \
    return frameEntry(s, ss, d, ds, r, 3, 3, PX{});                                                         \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(NAME##_C3R);                                                                          \
  extern "C" StatusCode WYQ_FN(NAME##_AC4R)(const T* s, int32_t ss, T* d, int32_t ds, Size2D r) {           \
    return frameEntry(s, ss, d, ds, r, 4, 4, PX{});                                                         \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(NAME##_AC4R);
WYQ_HLS(wyqiRGBToHLS_8u, Wyq8u, ToHLS8u_rgb)
WYQ_HLS(wyqiHLSToRGB_8u, Wyq8u, ToRGB8u)
WYQ_HLS(wyqiRGBToHLS_16u, Wyq16u, ToHLS16u)
WYQ_HLS(wyqiHLSToRGB_16u, Wyq16u, ToRGB16u)
WYQ_HLS(wyqiRGBToHLS_16s, Wyq16s, ToHLS16s)
WYQ_HLS(wyqiHLSToRGB_16s, Wyq16s, ToRGB16s)
WYQ_HLS(wyqiRGBToHLS_32f, Wyq32f, ToHLS32f)
WYQ_HLS(wyqiHLSToRGB_32f, Wyq32f, ToRGB32f)

// B, G, R order, four-element pixels: the frame's checks, then steps below 1 rejected, then rows.
extern "C" StatusCode WYQ_FN(wyqiBGRToHLS_8u_AC4R)(const Wyq8u* s, int32_t ss, Wyq8u* d, int32_t ds, Size2D r) {
  const StatusCode st = checkFrame(s, d, r);
  if (st != StatusOk) return st;
  if (ss <= 0 || ds <= 0) return ErrStep;
  rowLoop(s, ss, d, ds, r, 4, 4, ToHLS8u_bgr{});
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiBGRToHLS_8u_AC4R);
