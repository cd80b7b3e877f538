// RGB (and BGR) to HLS and back, packed C3 and AC4, on the frame. The pixel steps are those of hls.h; here
// they meet the codes of each type:
// - 8u, 16u: codes 0 … M. The 16u inverse stores trunc(V·65535) limited to 0 … 65535 (the 8u rule at 16
//   bits), so every code is reachable and L = 514 of an achromatic pixel stays 514.
// - 16s: the 16u codes minus 32768. Its inverse divides (form B) and rounds by adding RndS before
//   truncating, in every column.
// - 32f: h/360, l, s unclamped; the inverse uses form B everywhere, S = 0 gives R = G = B = L exactly.
// An achromatic integer pixel (S code 0, or −32768 for 16s) copies its L code to R, G and B.
#include <type_traits>

#include "color/model/frame.h"
#include "color/model/hls.h"
#include "color/model/lanes.h"

WYQ_NS_BEGIN
namespace color {
namespace {

using namespace hls;

// Integer forward: components plus Off (32768 for 16s) in the order R, G, B (B, G, R when Bgr).
template <int32_t M, int32_t Off, bool Bgr>
struct ToHLS {
  template <class F>
  static void run(const F (&in)[3], F (&out)[3]) {
    constexpr float off = static_cast<float>(Off);
    const F r = in[Bgr ? 2 : 0] + off, g = in[1] + off, b = in[Bgr ? 0 : 2] + off;
    forward<M>(r, g, b, out[0], out[1], out[2]);
    out[0] = out[0] - off, out[1] = out[1] - off, out[2] = out[2] - off;
  }
};

// The x86-64 AVX2 build: all 16 registers of 32 bytes and their integer operations.
#if defined(__AVX2__) && defined(__x86_64__)
constexpr bool kWideRegisters = true;
#else
constexpr bool kWideRegisters = false;
#endif

// Three-channel rows three blocks at a time in the x86-64 eight-lane builds, in the rotated pixel order
// in the x86-64 AVX2 one (each measured faster there only; the 32-bit builds have half the registers).
struct ToHLS32f {
  static constexpr bool kRotated = lanes::kRotatedRows;
#if defined(__x86_64__)
  static constexpr int kBlocks = lanes::kBlock == 8 ? 3 : 2;
#else
  static constexpr int kBlocks = 2;
#endif
  template <class F>
  static void run(const F (&in)[3], F (&out)[3]) {
    forward32f(in[0], in[1], in[2], out[0], out[1], out[2]);
  }
};

struct ToRGB8u {
  template <class F>
  static void run(const F (&in)[3], F (&out)[3]) {
    inverse8u(in[0], in[1], in[2], out[0], out[1], out[2]);
  }
};

struct ToRGB16u {
  template <class F>
  static void run(const F (&in)[3], F (&out)[3]) {
    F v[3];
    inverse<false>(in[0] * D16h, in[1] * I16, in[2] * I16, v[0], v[1], v[2]);
    const auto grey = in[2] == 0.0f;
    for (int k = 0; k < 3; ++k) out[k] = sel(grey, in[1], truncLimit(v[k] * 65535.0f, 0.0f, 65535.0f));
  }
};

// 16s: trunc(V·65535 + RndS) − 32768; the limit only guards values that the arithmetic keeps inside. An
// achromatic pixel applies the same rule to l, which gives the L code back for every L.
struct ToRGB16s {
  template <class F>
  static F code(F v) {
    return truncLimit((v * 65535.0f) + RndS, 0.0f, 65535.0f) - 32768.0f;
  }
  template <class F>
  static void run(const F (&in)[3], F (&out)[3]) {
    const F hc = in[0] + 32768.0f, lc = in[1] + 32768.0f, sc = in[2] + 32768.0f;
    const F l = lc / 65535.0f, h = (hc * 360.0f) / 65535.0f, s = sc / 65535.0f;
    F v[3];
    inverse<true>(h, l, s, v[0], v[1], v[2]);
    const auto grey = sc == 0.0f;
    for (int k = 0; k < 3; ++k) out[k] = code(sel(grey, l, v[k]));
  }
};

// C3: three-channel rows, whose blocks in the x86-64 AVX2 build take the rotated pixel order and pick
// each channel's value by the parity of its conditions (both measured faster there only: the AVX build
// has no 32-byte integer operations for the masks, and the 32-bit AVX2 build ran slower with either).
template <bool C3>
struct ToRGB32f {
  static constexpr bool kRotated = C3 && lanes::kRotatedRows;
  // There the rows go one block a step, each gathered a step ahead (lanes::convertRow): the loop is held by
  // its chains, not its pipes (on the loop alone two operations more at the head of the chains cost 8.9
  // cycles per 16 pixels, eight independent ones 2.4, and gathering from registers saved 7.4 of 61), and
  // ran 1.03-1.04x; two blocks a step gathered ahead ran 0.96-0.97x (their six registers spill).
  static constexpr bool kAhead = kRotated;
  static constexpr int kBlocks = kRotated ? 1 : 2;
  template <class F>
  static void run(const F (&in)[3], F (&out)[3]) {
    constexpr bool parity = C3 && kWideRegisters && !std::is_same_v<F, float>;
    F v[3];
    inverse<true, true, parity>(in[0] * 360.0f, in[1], in[2], v[0], v[1], v[2]);
    const auto grey = in[2] == 0.0f;
    for (int k = 0; k < 3; ++k) out[k] = sel(grey, in[1], v[k]);
  }
};

using ToHLS8u_rgb = ToHLS<255, 0, false>;
using ToHLS8u_bgr = ToHLS<255, 0, true>;
using ToHLS16u = ToHLS<65535, 0, false>;
using ToHLS16s = ToHLS<65535, 32768, false>;

}  // namespace
}  // namespace color
WYQ_NS_END

using namespace wyq::WYQ_CODE::color;

WYQ_COLOR_LANES_C3_AC4(wyqiRGBToHLS_8u, Wyq8u, ToHLS8u_rgb)
WYQ_COLOR_LANES_C3_AC4(wyqiHLSToRGB_8u, Wyq8u, ToRGB8u)
WYQ_COLOR_LANES_C3_AC4(wyqiRGBToHLS_16u, Wyq16u, ToHLS16u)
WYQ_COLOR_LANES_C3_AC4(wyqiHLSToRGB_16u, Wyq16u, ToRGB16u)
WYQ_COLOR_LANES_C3_AC4(wyqiRGBToHLS_16s, Wyq16s, ToHLS16s)
WYQ_COLOR_LANES_C3_AC4(wyqiHLSToRGB_16s, Wyq16s, ToRGB16s)
WYQ_COLOR_LANES_C3_AC4(wyqiRGBToHLS_32f, Wyq32f, ToHLS32f)
using ToRGB32fC3 = ToRGB32f<true>;
using ToRGB32fAC4 = ToRGB32f<false>;
WYQ_COLOR_LANES_C3_AC4_BY(wyqiHLSToRGB_32f, Wyq32f, ToRGB32fC3, ToRGB32fAC4)

// B, G, R order, four-element pixels: the frame's checks, then steps below 1 rejected, then rows.
extern "C" StatusCode WYQ_FN(wyqiBGRToHLS_8u_AC4R)(const Wyq8u* s, int32_t ss, Wyq8u* d, int32_t ds, Size2D r) {
  const StatusCode st = checkFrame(s, d, r);
  if (st != StatusOk) return st;
  if (ss <= 0 || ds <= 0) return ErrStep;
  for (int32_t y = 0; y < r.height; ++y, s += ss, d += ds)
    lanes::convertRow<ToHLS8u_bgr, 4, 4>(lanes::Side<const Wyq8u>{{s, s + 1, s + 2, nullptr}},
                                         lanes::Side<Wyq8u>{{d, d + 1, d + 2, nullptr}}, r.width);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiBGRToHLS_8u_AC4R);
