// YCoCg between interleaved pixels and three planes, against references written from the definitions:
// exact integer sums saturated to the destination type (the backward sums are clamped as they are, not
// wrapped to 16 bits first), the reversible 16s pair in 16-bit two's-complement steps. The reversible
// pairs return every input (all 2^24 8u colours; random and extreme 16s pixels through 16s and 32s
// planes), the plain 8u pair within 1; the size-check table; alphaValue and the ignored source element 3;
// plane sweeps of all 26 forms; zero and negative steps; the agreement of the builds.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "color/model/all_inputs.h"
#include "color/model/plane_sweep.h"
#include "support/crossbuild.h"
#include "wyq/wyqcolor.h"

using namespace wyq::test;
using namespace wyq::test::color;

namespace {

// Shifts the magnitude and rounds it up when v is negative, which gives the floor without
// right-shifting a negative number. For v = -3 and n = 1, (3 + 2 - 1) >> 1 is 2, so the result is
// -2, where plain division would give -1.
int64_t asr(int64_t v, int n) { return v >= 0 ? v >> n : -((-v + (int64_t(1) << n) - 1) >> n); }  // floor
// Keeps the low 16 bits and reads them as two's complement: 65535 becomes -1 and 32768 becomes
// -32768. The cast to uint64_t comes first so that the mask works on the bit pattern of a negative
// v.
int64_t w16(int64_t v) { return int16_t(uint16_t(uint64_t(v) & 0xFFFF)); }
// Compares in 64 bits, so a sum outside T is still exact when it is clamped. T can have at most 32
// bits, because the shift that builds the limits would not fit int64_t for a 64-bit type.
template <class T>
T sat(int64_t v) {
  const int64_t lo = std::is_signed_v<T> ? -(int64_t(1) << (8 * sizeof(T) - 1)) : 0;
  const int64_t hi = std::is_signed_v<T> ? (int64_t(1) << (8 * sizeof(T) - 1)) - 1 : (int64_t(1) << (8 * sizeof(T))) - 1;
  return T(v < lo ? lo : v > hi ? hi : v);
}

// Selects the arithmetic of both references. Plain rounds each weighted sum once. Rev uses lifting
// steps in 64 bits, and RevWrap uses the same steps cut to 16 bits after each one. Offset is Plain
// with 128 added to both chroma values and with R and B swapped in the pixel.
enum Kind { Plain, Rev, RevWrap, Offset };

// Forward: in = B, G, R (R, G, B for Offset); out = Y, Co, Cg.
template <Kind K, class D, class S>
void fwd(const S (&in)[4], D (&out)[4]) {
  // The pixel order is settled here, so the formulas below can use r, g and b whatever the kind.
  const int64_t r = K == Offset ? in[0] : in[2], g = in[1], b = K == Offset ? in[2] : in[0];
  int64_t y, co, cg;
  if (K == Plain || K == Offset) {
    // Adding half the divisor before the floor shift rounds ties upward. For B, G, R = 0, 0, 2: Y
    // = (2 + 2) >> 2 = 1, Co = (2 + 1) >> 1 = 1 and Cg = (-2 + 2) >> 2 = 0.
    y = asr(r + 2 * g + b + 2, 2), co = asr(r - b + 1, 1), cg = asr(2 * g - r - b + 2, 2);
    // Only the top end needs a limit for 8u input. A difference of 255 gives Co = 128, and 128 +
    // 128 = 256 must drop to 255, while a difference of -255 gives -127 and so 1, which is still
    // in range.
    if (K == Offset) co = std::min<int64_t>(co + 128, 255), cg = std::min<int64_t>(cg + 128, 255);
  } else if (K == Rev) {
    // Co keeps the whole difference, and the halves lost by the two floor shifts can be recomputed
    // from Co and Cg, which is why the steps can be undone exactly. For B, G, R = 0, 0, 255: Co =
    // 255, t = 127, Cg = -127 and Y = 127 - 64 = 63.
    co = r - b;
    const int64_t t = b + asr(co, 1);
    cg = g - t;
    y = t + asr(cg, 1);
  } else {
    // Wrapping after each step matters, because the halving in the next step must see the wrapped
    // value. For B, G, R = -32768, 0, 32767: Co = 65535 wraps to -1, t = -32769 wraps to 32767, Cg
    // = -32767 and Y = 32767 - 16384 = 16383.
    co = w16(r - b);
    const int64_t t = w16(b + asr(co, 1));
    cg = w16(g - t);
    y = w16(t + asr(cg, 1));
  }
  // The fourth output element is left unset, since there are three planes. After the wrapped steps
  // the values already fit 16s, so saturation changes nothing there; for Plain into 16s it turns a
  // Co of 32768 into 32767.
  out[0] = sat<D>(y), out[1] = sat<D>(co), out[2] = sat<D>(cg);
}

// Backward: in = Y, Co, Cg; out = B, G, R (R, G, B for Offset), then alpha where given.
template <Kind K, class D, class S>
void bwd(const S (&in)[4], D (&out)[4]) {
  // Element 3 of the input is not read, so a caller may leave it unset.
  const int64_t y = in[0], co = in[1], cg = in[2];
  int64_t r, g, b;
  if (K == Plain) {
    b = y - co - cg, g = y + cg, r = y + co - cg;
  } else if (K == Offset) {
    // This is the Plain inverse with 128 taken off both chroma values and the constants collected:
    // they cancel in R, leave -128 in G and add up to +256 in B.
    r = y + co - cg, g = y + cg - 128, b = y - co - cg + 256;
  } else if (K == Rev) {
    // Undoes the forward steps in reverse order. t must come first because G and B both need it,
    // and R needs the finished B. Swapping these lines would use values that are not known yet.
    const int64_t t = y - asr(cg, 1);
    g = cg + t, b = t - asr(co, 1), r = b + co;
  } else {
    // Wraps at the same points as the forward steps, so each addition is undone modulo 65536 even
    // where the true value left the 16-bit range.
    const int64_t t = w16(y - asr(cg, 1));
    g = w16(cg + t), b = w16(t - asr(co, 1)), r = w16(b + co);
  }
  // Writes the pixel back in the order its kind was read in, R first for Offset and B first
  // otherwise. The fourth element is left to the caller, which sets alpha where the form has it.
  if (K == Offset)
    out[0] = sat<D>(r), out[1] = sat<D>(g), out[2] = sat<D>(b);
  else
    out[0] = sat<D>(b), out[1] = sat<D>(g), out[2] = sat<D>(r);
}

// The flag is true for three separate planes and false for interleaved pixels; the number is the
// count of channels. The forward sweeps go from kC3 or kC4 to kP3, the backward sweeps the other
// way.
const Layout kC3{false, 3}, kC4{false, 4}, kP3{true, 3};

TEST(ColorYCoCg, Regions) {
// Ties a library function to its reference for one sweep. The lambda adapts the common call shape
// of plane arrays on both sides: the interleaved source is the single pointer s[0], while d goes
// through as the array of three planes.
#define WYQ_FWD(NAME, S, D, K, CH)                                                                               \
  planeSweep<S, D>(#NAME, CH == 3 ? kC3 : kC4, kP3, fwd<K, D, S>,                                               \
                   [](const S* const* s, int32_t ss, D* const* d, int32_t ds, Size2D r) { return NAME(s[0], ss, d, ds, r); })
  WYQ_FWD(wyqiBGRToYCoCg_8u16s_C3P3R, Wyq8u, Wyq16s, Plain, 3);
  WYQ_FWD(wyqiBGRToYCoCg_8u16s_C4P3R, Wyq8u, Wyq16s, Plain, 4);
  WYQ_FWD(wyqiBGRToYCoCg_Rev_8u16s_C3P3R, Wyq8u, Wyq16s, Rev, 3);
  WYQ_FWD(wyqiBGRToYCoCg_Rev_8u16s_C4P3R, Wyq8u, Wyq16s, Rev, 4);
  WYQ_FWD(wyqiSBGRToYCoCg_16s_C3P3R, Wyq16s, Wyq16s, Plain, 3);
  WYQ_FWD(wyqiSBGRToYCoCg_16s_C4P3R, Wyq16s, Wyq16s, Plain, 4);
  // With 32s planes the same sums are stored unclamped, so a Co or Cg of 32768 survives here and
  // becomes 32767 in the 16s forms above.
  WYQ_FWD(wyqiSBGRToYCoCg_16s32s_C3P3R, Wyq16s, Wyq32s, Plain, 3);
  WYQ_FWD(wyqiSBGRToYCoCg_16s32s_C4P3R, Wyq16s, Wyq32s, Plain, 4);
  // The kind follows the plane type. A difference of two 16s values needs 17 bits, so 16s planes
  // take the wrapped steps and 32s planes the exact ones.
  WYQ_FWD(wyqiSBGRToYCoCg_Rev_16s_C3P3R, Wyq16s, Wyq16s, RevWrap, 3);
  WYQ_FWD(wyqiSBGRToYCoCg_Rev_16s_C4P3R, Wyq16s, Wyq16s, RevWrap, 4);
  WYQ_FWD(wyqiSBGRToYCoCg_Rev_16s32s_C3P3R, Wyq16s, Wyq32s, Rev, 3);
  WYQ_FWD(wyqiSBGRToYCoCg_Rev_16s32s_C4P3R, Wyq16s, Wyq32s, Rev, 4);
  WYQ_FWD(wyqiRGBToYCoCg_8u_C3P3R, Wyq8u, Wyq8u, Offset, 3);
#undef WYQ_FWD
// The mirror of the forward macro: the planes are now the source array s, and the interleaved
// destination is the single pointer d[0].
#define WYQ_BWD3(NAME, S, D, K)                                                                                  \
  planeSweep<S, D>(#NAME, kP3, kC3, bwd<K, D, S>,                                                               \
                   [](const S* const* s, int32_t ss, D* const* d, int32_t ds, Size2D r) { return NAME(s, ss, d[0], ds, r); })
// The reference lambda adds the alpha that bwd leaves out. A must be a constant expression, as
// neither lambda captures anything. The same value goes to the library call, so a pixel with the
// wrong alpha differs from the reference.
#define WYQ_BWD4(NAME, S, D, K, A)                                                                               \
  planeSweep<S, D>(                                                                                             \
      #NAME, kP3, kC4,                                                                                          \
      [](const S (&in)[4], D (&out)[4]) {                                                                       \
        bwd<K, D, S>(in, out);                                                                                  \
        out[3] = D(A);                                                                                          \
      },                                                                                                        \
      [](const S* const* s, int32_t ss, D* const* d, int32_t ds, Size2D r) { return NAME(s, ss, d[0], ds, r, D(A)); })
  WYQ_BWD3(wyqiYCoCgToBGR_16s8u_P3C3R, Wyq16s, Wyq8u, Plain);
  WYQ_BWD4(wyqiYCoCgToBGR_16s8u_P3C4R, Wyq16s, Wyq8u, Plain, 0xC3);
  // These planes are 16s, yet the reference is Rev and not RevWrap: the sums stay exact and are
  // clamped once, to 8u.
  WYQ_BWD3(wyqiYCoCgToBGR_Rev_16s8u_P3C3R, Wyq16s, Wyq8u, Rev);
  WYQ_BWD4(wyqiYCoCgToBGR_Rev_16s8u_P3C4R, Wyq16s, Wyq8u, Rev, 0x5A);
  WYQ_BWD3(wyqiYCoCgToSBGR_16s_P3C3R, Wyq16s, Wyq16s, Plain);
  WYQ_BWD4(wyqiYCoCgToSBGR_16s_P3C4R, Wyq16s, Wyq16s, Plain, -12345);
  WYQ_BWD3(wyqiYCoCgToSBGR_32s16s_P3C3R, Wyq32s, Wyq16s, Plain);
  WYQ_BWD4(wyqiYCoCgToSBGR_32s16s_P3C4R, Wyq32s, Wyq16s, Plain, 32767);
  WYQ_BWD3(wyqiYCoCgToSBGR_Rev_16s_P3C3R, Wyq16s, Wyq16s, RevWrap);
  // Together with 32767 above, this alpha covers both ends of the 16s range.
  WYQ_BWD4(wyqiYCoCgToSBGR_Rev_16s_P3C4R, Wyq16s, Wyq16s, RevWrap, -32768);
  WYQ_BWD3(wyqiYCoCgToSBGR_Rev_32s16s_P3C3R, Wyq32s, Wyq16s, Rev);
  WYQ_BWD4(wyqiYCoCgToSBGR_Rev_32s16s_P3C4R, Wyq32s, Wyq16s, Rev, 77);
  WYQ_BWD3(wyqiYCoCgToRGB_8u_P3C3R, Wyq8u, Wyq8u, Offset);
#undef WYQ_BWD3
#undef WYQ_BWD4
}

// All 8u colours: the reversible pair returns each exactly, the plain pair within 1 per channel, the
// chroma-plus-128 pair within its own bound (measured: 1).
TEST(ColorYCoCg, RoundTrips8u) {
  if (!fullSweepBuild()) GTEST_SKIP() << "all inputs run in the widest build";
  // 4096 x 4096 is 2^24 pixels, one for each 8u colour. The steps passed below are in bytes: n * 3
  // for a packed 8u row, n * 2 for a row of a 16s plane and n for a row of an 8u plane.
  const int n = 4096;
  const size_t count = size_t(1) << 24;
  const std::vector<Wyq8u> src = allInputs(3);
  // The three planes lie one after the other in a single vector, count elements apart. The first
  // two pairs share these 16s planes, and the third uses the 8u planes in p8.
  std::vector<Wyq16s> planes(count * 3);
  std::vector<Wyq8u> p8(count * 3), back(count * 3);
  Wyq16s* pl[3] = {&planes[0], &planes[count], &planes[2 * count]};
  const Wyq16s* cpl[3] = {pl[0], pl[1], pl[2]};
  Wyq8u* pb[3] = {&p8[0], &p8[count], &p8[2 * count]};
  const Wyq8u* cpb[3] = {pb[0], pb[1], pb[2]};
  for (int k = 0; k < 3; ++k) {
    StatusCode a, b;
    // The order of the pairs sets the expected error below: 0 is reversible, 1 plain and 2 chroma
    // plus 128. Each forward call must run before its backward call, which reads the same planes.
    if (k == 0) {
      a = wyqiBGRToYCoCg_Rev_8u16s_C3P3R(src.data(), n * 3, pl, n * 2, {n, n});
      b = wyqiYCoCgToBGR_Rev_16s8u_P3C3R(cpl, n * 2, back.data(), n * 3, {n, n});
    } else if (k == 1) {
      a = wyqiBGRToYCoCg_8u16s_C3P3R(src.data(), n * 3, pl, n * 2, {n, n});
      b = wyqiYCoCgToBGR_16s8u_P3C3R(cpl, n * 2, back.data(), n * 3, {n, n});
    } else {
      a = wyqiRGBToYCoCg_8u_C3P3R(src.data(), n * 3, pb, n, {n, n});
      b = wyqiYCoCgToRGB_8u_P3C3R(cpb, n, back.data(), n * 3, {n, n});
    }
    ASSERT_EQ(a, StatusOk);
    ASSERT_EQ(b, StatusOk);
    int worst = 0;
    for (size_t i = 0; i < src.size(); ++i) worst = std::max(worst, std::abs(int(src[i]) - int(back[i])));
    // The lossy pairs must reach an error of exactly 1, so a pair that became exact would fail
    // here too. In the plain pair, G = 1 alone gives Y = 1, Co = 0 and Cg = 1, and G comes back as
    // 2.
    EXPECT_EQ(worst, k == 0 ? 0 : 1) << "pair " << k;
  }
  // The forward planes themselves over all colours (the sweeps see random ones).
  ASSERT_EQ(wyqiBGRToYCoCg_Rev_8u16s_C3P3R(src.data(), n * 3, pl, n * 2, {n, n}), StatusOk);
  // The reversible forward call was repeated just above because the plain pair had overwritten pl.
  // The loop stops at the first colour that differs and prints its index, since 2^24 separate
  // reports would be useless.
  for (size_t i = 0; i < count; ++i) {
    // The reference takes four elements, so a three-channel pixel is padded with a 0 that it does
    // not read.
    const Wyq8u in[4] = {src[3 * i], src[3 * i + 1], src[3 * i + 2], 0};
    Wyq16s want[4];
    fwd<Rev, Wyq16s>(in, want);
    ASSERT_TRUE(pl[0][i] == want[0] && pl[1][i] == want[1] && pl[2][i] == want[2]) << i;
  }
}

// 16s pixels, random with the extremes mixed in, through both reversible pairs: every input returns.
TEST(ColorYCoCg, ReversibleRoundTrips16s) {
  const int w = 2048, h = 2;
  const size_t n = size_t(w) * h;
  // Sized for four channels. The three-channel runs use the first 3 * n elements of the same data.
  std::vector<Wyq16s> src(n * 4), back(n * 4);
  Rng rng(31);
  const Wyq16s edge[6] = {-32768, -32767, -1, 0, 1, 32767};
  // About one component in three is an extreme value, drawn separately for each component, so a
  // pixel can pair -32768 with 32767 and overflow a 16-bit difference.
  for (Wyq16s& v : src) v = rng.below(3) == 0 ? edge[rng.below(6)] : Wyq16s(rng.next());
  std::vector<Wyq16s> p16(n * 3);
  std::vector<Wyq32s> p32(n * 3);
  Wyq16s* q16[3] = {&p16[0], &p16[n], &p16[2 * n]};
  const Wyq16s* c16[3] = {q16[0], q16[1], q16[2]};
  Wyq32s* q32[3] = {&p32[0], &p32[n], &p32[2 * n]};
  const Wyq32s* c32[3] = {q32[0], q32[1], q32[2]};
  for (int ch : {3, 4}) {
    for (int planes32 = 0; planes32 < 2; ++planes32) {
      // Clears what the previous run left, so a call that writes nothing cannot pass on old
      // results.
      std::fill(back.begin(), back.end(), Wyq16s(0x1111));
      // Both steps are in bytes: 2 for each 16s component of the pixel row, and 4 or 2 for each
      // plane element.
      const int ss = w * ch * 2, ps = w * (planes32 ? 4 : 2);
      if (planes32) {
        // The two forward functions share a signature, so the choice can be made between function
        // pointers. The backward C4 form takes an extra alpha, so there the choice has to be made
        // between whole calls.
        ASSERT_EQ((ch == 3 ? wyqiSBGRToYCoCg_Rev_16s32s_C3P3R : wyqiSBGRToYCoCg_Rev_16s32s_C4P3R)(src.data(), ss, q32, ps, {w, h}), StatusOk);
        ASSERT_EQ(ch == 3 ? wyqiYCoCgToSBGR_Rev_32s16s_P3C3R(c32, ps, back.data(), ss, {w, h})
                          : wyqiYCoCgToSBGR_Rev_32s16s_P3C4R(c32, ps, back.data(), ss, {w, h}, 9), StatusOk);
      } else {
        ASSERT_EQ((ch == 3 ? wyqiSBGRToYCoCg_Rev_16s_C3P3R : wyqiSBGRToYCoCg_Rev_16s_C4P3R)(src.data(), ss, q16, ps, {w, h}), StatusOk);
        ASSERT_EQ(ch == 3 ? wyqiYCoCgToSBGR_Rev_16s_P3C3R(c16, ps, back.data(), ss, {w, h})
                          : wyqiYCoCgToSBGR_Rev_16s_P3C4R(c16, ps, back.data(), ss, {w, h}, 9), StatusOk);
      }
      // Compares the three colour components. In the four-channel runs element 3 of the result is
      // the alpha 9 and not the source's fourth component, so it is left out.
      for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c)
          ASSERT_EQ(back[i * ch + c], src[i * ch + c]) << "channels " << ch << " 32s " << planes32 << " pixel " << i;
    }
  }
}

TEST(ColorYCoCg, WorkedValues) {
  struct Fwd {
    int kind;  // 0 plain 8u, 1 offset 8u (R, G, B), 2 reversible 8u, 3 plain 16s→16s, 4 plain 16s→32s, 5 rev 16s→16s
    // The values are held as int so that one table can carry 8u, 16s and 32s results, including
    // 32768, which 16s cannot hold.
    int in[3], out[3];
  };
  // Some inputs appear under two kinds to show what the plane type does. B, G, R = -32768, 32767,
  // -32768 gives Cg = (65534 + 65536 + 2) >> 2 = 32768, stored as it is by kind 4 and clamped to
  // 32767 by kind 3.
  const Fwd fw[] = {
      {0, {0, 0, 2}, {1, 1, 0}},           {0, {0, 255, 0}, {128, 0, 128}},         {1, {255, 0, 0}, {64, 255, 64}},
      {1, {0, 255, 0}, {128, 128, 255}},   {1, {255, 255, 255}, {255, 128, 128}},   {1, {0, 0, 0}, {0, 128, 128}},
      {2, {0, 0, 255}, {63, 255, -127}},   {2, {255, 0, 0}, {63, -255, -127}},      {3, {-32768, 0, 32767}, {0, 32767, 0}},
      {4, {-32768, 0, 32767}, {0, 32768, 0}}, {3, {-32768, 32767, -32768}, {0, 0, 32767}},
      {4, {-32768, 32767, -32768}, {0, 0, 32768}}, {5, {-32768, 0, 32767}, {16383, -1, -32767}},
      {3, {0, 32767, 0}, {16384, 0, 16384}},
  };
  for (const Fwd& c : fw) {
    int got[3];
    if (c.kind <= 2) {
      const Wyq8u px[3] = {Wyq8u(c.in[0]), Wyq8u(c.in[1]), Wyq8u(c.in[2])};
      Wyq16s o[3];
      Wyq8u o8[3];
      // Each plane is a single element, so o[k] is the value of plane k.
      Wyq16s* d[3] = {o, o + 1, o + 2};
      Wyq8u* d8[3] = {o8, o8 + 1, o8 + 2};
      ASSERT_EQ(c.kind == 0 ? wyqiBGRToYCoCg_8u16s_C3P3R(px, 3, d, 2, {1, 1})
                : c.kind == 1 ? wyqiRGBToYCoCg_8u_C3P3R(px, 3, d8, 1, {1, 1})
                              : wyqiBGRToYCoCg_Rev_8u16s_C3P3R(px, 3, d, 2, {1, 1}), StatusOk);
      // Offset writes its result to the 8u planes and the other two kinds to the 16s planes; o is
      // not set at all for kind 1.
      for (int k = 0; k < 3; ++k) got[k] = c.kind == 1 ? o8[k] : o[k];
    } else {
      const Wyq16s px[3] = {Wyq16s(c.in[0]), Wyq16s(c.in[1]), Wyq16s(c.in[2])};
      Wyq16s o[3];
      Wyq32s o32[3];
      Wyq16s* d[3] = {o, o + 1, o + 2};
      Wyq32s* d32[3] = {o32, o32 + 1, o32 + 2};
      ASSERT_EQ(c.kind == 3 ? wyqiSBGRToYCoCg_16s_C3P3R(px, 6, d, 2, {1, 1})
                : c.kind == 4 ? wyqiSBGRToYCoCg_16s32s_C3P3R(px, 6, d32, 4, {1, 1})
                              : wyqiSBGRToYCoCg_Rev_16s_C3P3R(px, 6, d, 2, {1, 1}), StatusOk);
      for (int k = 0; k < 3; ++k) got[k] = c.kind == 4 ? o32[k] : o[k];
    }
    for (int k = 0; k < 3; ++k) EXPECT_EQ(got[k], c.out[k]) << "kind " << c.kind << " case " << c.in[0] << "," << c.in[1] << "," << c.in[2];
  }
  // Backward: the sums are clamped as they are. (32767, 1, 0) to 8u: R = 32768 → 255 (wrapping first
  // gives 0); 32s (40000, 0, 0) to 16s gives 32767 (wrapping gives −25536); (16384, 0, 16384) to 16s gives
  // G = 32767; the reversible pair from 16s planes keeps its wrap.
  const Wyq16s y1[1] = {32767}, co1[1] = {1}, cg1[1] = {0};
  // The exact sums are B = 32766, G = 32767 and R = 32768, so just R leaves the 16s range before
  // the clamp to 8u.
  const Wyq16s* pl1[3] = {y1, co1, cg1};
  Wyq8u bgr[4];
  ASSERT_EQ(wyqiYCoCgToBGR_16s8u_P3C3R(pl1, 2, bgr, 3, {1, 1}), StatusOk);
  EXPECT_TRUE(bgr[0] == 255 && bgr[1] == 255 && bgr[2] == 255) << int(bgr[0]) << "," << int(bgr[1]) << "," << int(bgr[2]);
  ASSERT_EQ(wyqiYCoCgToBGR_Rev_16s8u_P3C4R(pl1, 2, bgr, 4, {1, 1}, 200), StatusOk);
  // Reversible: t = 32767, G = 32767, B = 32767, R = 32768, all clamped to 255; alpha 200.
  EXPECT_TRUE(bgr[0] == 255 && bgr[1] == 255 && bgr[2] == 255 && bgr[3] == 200);
  const Wyq32s y2[1] = {40000}, z2[1] = {0};
  // Both chroma planes point at the same zero, so B, G and R all equal Y = 40000 in the plain and
  // in the reversible form.
  const Wyq32s* pl2[3] = {y2, z2, z2};
  Wyq16s s3[3];
  ASSERT_EQ(wyqiYCoCgToSBGR_32s16s_P3C3R(pl2, 4, s3, 6, {1, 1}), StatusOk);
  for (Wyq16s v : s3) EXPECT_EQ(v, 32767);
  ASSERT_EQ(wyqiYCoCgToSBGR_Rev_32s16s_P3C3R(pl2, 4, s3, 6, {1, 1}), StatusOk);
  for (Wyq16s v : s3) EXPECT_EQ(v, 32767);
  const Wyq16s y3[1] = {16384}, co3[1] = {0}, cg3[1] = {16384};
  const Wyq16s* pl3[3] = {y3, co3, cg3};
  ASSERT_EQ(wyqiYCoCgToSBGR_16s_P3C3R(pl3, 2, s3, 6, {1, 1}), StatusOk);
  // G is 16384 + 16384 = 32768 before the clamp.
  EXPECT_EQ(s3[1], 32767);
  const Wyq16s y4[1] = {16383}, co4[1] = {-1}, cg4[1] = {-32767};
  // This undoes the kind 5 row of the table: t = 16383 + 16384 = 32767, G = 0, B = 32768 wraps to
  // -32768, and R = -32769 wraps to 32767.
  const Wyq16s* pl4[3] = {y4, co4, cg4};
  ASSERT_EQ(wyqiYCoCgToSBGR_Rev_16s_P3C3R(pl4, 2, s3, 6, {1, 1}), StatusOk);
  EXPECT_TRUE(s3[0] == -32768 && s3[1] == 0 && s3[2] == 32767) << s3[0] << "," << s3[1] << "," << s3[2];
  // Chroma plus 128 back: (64, 255, 64) → (255, 0, 1), (128, 128, 255) → (1, 255, 1); plain (1, 1, 0) → (0, 1, 2).
  const Wyq8u a0[2] = {64, 128}, a1[2] = {255, 128}, a2[2] = {64, 255};
  // Two pixels in one row, so each plane holds two elements. For the first, R = 64 + 255 - 64 =
  // 255, G = 64 + 64 - 128 = 0 and B = 64 - 255 - 64 + 256 = 1.
  const Wyq8u* pa[3] = {a0, a1, a2};
  Wyq8u rgb[6];
  ASSERT_EQ(wyqiYCoCgToRGB_8u_P3C3R(pa, 2, rgb, 6, {2, 1}), StatusOk);
  const Wyq8u wantRgb[6] = {255, 0, 1, 1, 255, 1};
  EXPECT_EQ(0, std::memcmp(rgb, wantRgb, 6));
  const Wyq16s b0[1] = {1}, b1[1] = {1}, b2[1] = {0};
  const Wyq16s* pb[3] = {b0, b1, b2};
  ASSERT_EQ(wyqiYCoCgToBGR_16s8u_P3C3R(pb, 2, bgr, 3, {1, 1}), StatusOk);
  EXPECT_TRUE(bgr[0] == 0 && bgr[1] == 1 && bgr[2] == 2);
}

// The size checks, by the table: width 0 gives ErrSize where there is one, otherwise StatusOk with
// nothing written; a null plane pointer is ErrNullPointer whatever the size.
TEST(ColorYCoCg, Checks) {
  // The arrays are source in some calls and destination in others. Their first elements, 9 and 1,
  // are the marks that the last line of the test looks for.
  Wyq16s s16[8] = {1, 2, 3, 4}, q0[4] = {9}, q1[4] = {9}, q2[4] = {9};
  Wyq32s r0[4] = {9}, r1[4] = {9}, r2[4] = {9};
  Wyq8u s8[8] = {1, 2, 3, 4}, b0[4] = {9}, b1[4] = {9}, b2[4] = {9};
  Wyq16s* d16[3] = {q0, q1, q2};
  // The missing plane is the middle one here and the last one in hc16, so testing the first
  // pointer alone would not find it.
  Wyq16s* h16[3] = {q0, nullptr, q2};
  Wyq32s* d32[3] = {r0, r1, r2};
  Wyq8u* d8[3] = {b0, b1, b2};
  const Wyq16s* c16[3] = {q0, q1, q2};
  const Wyq32s* c32[3] = {r0, r1, r2};
  const Wyq8u* c8[3] = {b0, b1, b2};
  const Wyq16s* hc16[3] = {q0, q1, nullptr};
  const Size2D zeroW{0, 1}, negH{1, -1};
  struct Row {
    const char* name;
    StatusCode got, want;
  };
  // The library calls run while this table is being initialised, in the order written. The wanted
  // status is listed row by row because it does not follow from the form: for the 16s32s functions
  // width 0 is ErrSize with C3 and StatusOk with C4.
  const Row rows[] = {
      {"8u16s C3", wyqiBGRToYCoCg_8u16s_C3P3R(s8, 3, d16, 2, zeroW), ErrSize},
      {"8u16s C4", wyqiBGRToYCoCg_8u16s_C4P3R(s8, 4, d16, 2, zeroW), ErrSize},
      {"Rev 8u16s C3", wyqiBGRToYCoCg_Rev_8u16s_C3P3R(s8, 3, d16, 2, zeroW), ErrSize},
      {"Rev 8u16s C4", wyqiBGRToYCoCg_Rev_8u16s_C4P3R(s8, 4, d16, 2, negH), ErrSize},
      {"16s C3", wyqiSBGRToYCoCg_16s_C3P3R(s16, 6, d16, 2, zeroW), ErrSize},
      {"16s C4", wyqiSBGRToYCoCg_16s_C4P3R(s16, 8, d16, 2, zeroW), ErrSize},
      {"16s32s C3", wyqiSBGRToYCoCg_16s32s_C3P3R(s16, 6, d32, 4, zeroW), ErrSize},
      {"16s32s C4", wyqiSBGRToYCoCg_16s32s_C4P3R(s16, 8, d32, 4, zeroW), StatusOk},
      {"16s32s C4 h", wyqiSBGRToYCoCg_16s32s_C4P3R(s16, 8, d32, 4, negH), StatusOk},
      {"Rev 16s C3", wyqiSBGRToYCoCg_Rev_16s_C3P3R(s16, 6, d16, 2, zeroW), StatusOk},
      {"Rev 16s C4", wyqiSBGRToYCoCg_Rev_16s_C4P3R(s16, 8, d16, 2, zeroW), StatusOk},
      {"Rev 16s32s C3", wyqiSBGRToYCoCg_Rev_16s32s_C3P3R(s16, 6, d32, 4, zeroW), ErrSize},
      {"Rev 16s32s C4", wyqiSBGRToYCoCg_Rev_16s32s_C4P3R(s16, 8, d32, 4, zeroW), StatusOk},
      {"RGB 8u", wyqiRGBToYCoCg_8u_C3P3R(s8, 3, d8, 1, zeroW), ErrSize},
      {"to 8u C3", wyqiYCoCgToBGR_16s8u_P3C3R(c16, 2, s8, 3, zeroW), StatusOk},
      {"to 8u C4", wyqiYCoCgToBGR_16s8u_P3C4R(c16, 2, s8, 4, zeroW, 1), StatusOk},
      {"Rev to 8u C3", wyqiYCoCgToBGR_Rev_16s8u_P3C3R(c16, 2, s8, 3, zeroW), StatusOk},
      {"Rev to 8u C4", wyqiYCoCgToBGR_Rev_16s8u_P3C4R(c16, 2, s8, 4, zeroW, 1), StatusOk},
      {"to 16s C3", wyqiYCoCgToSBGR_16s_P3C3R(c16, 2, s16, 6, zeroW), StatusOk},
      {"to 16s C4", wyqiYCoCgToSBGR_16s_P3C4R(c16, 2, s16, 8, zeroW, 1), ErrSize},
      {"32s to 16s C3", wyqiYCoCgToSBGR_32s16s_P3C3R(c32, 4, s16, 6, zeroW), ErrSize},
      {"32s to 16s C4", wyqiYCoCgToSBGR_32s16s_P3C4R(c32, 4, s16, 8, negH, 1), ErrSize},
      {"Rev to 16s C3", wyqiYCoCgToSBGR_Rev_16s_P3C3R(c16, 2, s16, 6, zeroW), StatusOk},
      {"Rev to 16s C4", wyqiYCoCgToSBGR_Rev_16s_P3C4R(c16, 2, s16, 8, zeroW, 1), StatusOk},
      {"Rev 32s to 16s C3", wyqiYCoCgToSBGR_Rev_32s16s_P3C3R(c32, 4, s16, 6, zeroW), StatusOk},
      {"Rev 32s to 16s C4", wyqiYCoCgToSBGR_Rev_32s16s_P3C4R(c32, 4, s16, 8, negH, 1), StatusOk},
      {"to RGB 8u", wyqiYCoCgToRGB_8u_P3C3R(c8, 1, s8, 3, Size2D{0, 3}), StatusOk},
      {"to RGB 8u h", wyqiYCoCgToRGB_8u_P3C3R(c8, 1, s8, 3, Size2D{1, 0}), StatusOk},
      // Null pointers before sizes, plane pointers included.
      {"null src", wyqiSBGRToYCoCg_Rev_16s_C3P3R(nullptr, 6, d16, 2, zeroW), ErrNullPointer},
      {"null plane array", wyqiBGRToYCoCg_8u16s_C3P3R(s8, 3, nullptr, 2, {1, 1}), ErrNullPointer},
      {"null plane", wyqiSBGRToYCoCg_Rev_16s_C4P3R(s16, 8, h16, 2, zeroW), ErrNullPointer},
      {"null source plane", wyqiYCoCgToSBGR_Rev_16s_P3C3R(hc16, 2, s16, 6, zeroW), ErrNullPointer},
      {"null destination", wyqiYCoCgToRGB_8u_P3C3R(c8, 1, nullptr, 3, {0, 0}), ErrNullPointer},
  };
  for (const Row& r : rows) EXPECT_EQ(r.got, r.want) << r.name;
  // Reached after all the calls in the table, so one check covers the lot: had a call written to
  // one of these first elements, its mark would have changed.
  EXPECT_TRUE(q0[0] == 9 && q1[0] == 9 && q2[0] == 9 && r0[0] == 9 && b0[0] == 9 && s8[0] == 1 && s16[0] == 1);
}

// Steps are used as given: a zero destination step leaves the last row's results, a negative source
// step walks upward; element 3 of a C4 source changes nothing, and every C4 destination pixel gets alpha.
TEST(ColorYCoCg, StepsAndAlpha) {
  const int w = 5, h = 3;
  std::vector<Wyq8u> img(size_t(w) * h * 4);
  fillRandom(img.data(), img.size(), 3);
  // One row per plane is enough, because with a destination step of 0 every row is written to the
  // same place.
  std::vector<Wyq16s> p(size_t(w) * 3);
  Wyq16s* d[3] = {&p[0], &p[w], &p[2 * w]};
  ASSERT_EQ(wyqiBGRToYCoCg_8u16s_C4P3R(img.data(), w * 4, d, 0, {w, h}), StatusOk);
  for (int x = 0; x < w; ++x) {
    // Row h - 1 is the last one processed, so its results are the ones left in the planes.
    const Wyq8u* px = &img[(size_t(h - 1) * w + x) * 4];
    const Wyq8u in[4] = {px[0], px[1], px[2], px[3]};
    Wyq16s want[4];
    fwd<Plain, Wyq16s>(in, want);
    EXPECT_TRUE(d[0][x] == want[0] && d[1][x] == want[1] && d[2][x] == want[2]) << x;
  }
  // Upward: start at the last row with a negative step; row y of the result is source row h − 1 − y.
  std::vector<Wyq16s> q(size_t(w) * h * 3);
  Wyq16s* e[3] = {&q[0], &q[size_t(w) * h], &q[size_t(2) * w * h]};
  // Flipping the bits of element 3 guarantees that it differs from img, while the expected values
  // below still come from img.
  std::vector<Wyq8u> alt = img;
  for (size_t i = 3; i < alt.size(); i += 4) alt[i] ^= 0xFF;  // element 3 must not matter
  // The source pointer starts at row 2 and the step is -20 bytes, so the rows are read in the
  // order 2, 1, 0.
  ASSERT_EQ(wyqiBGRToYCoCg_Rev_8u16s_C4P3R(&alt[size_t(h - 1) * w * 4], -w * 4, e, w * 2, {w, h}), StatusOk);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Wyq8u* px = &img[(size_t(h - 1 - y) * w + x) * 4];
      const Wyq8u in[4] = {px[0], px[1], px[2], px[3]};
      Wyq16s want[4];
      fwd<Rev, Wyq16s>(in, want);
      const size_t at = size_t(y) * w + x;
      EXPECT_TRUE(e[0][at] == want[0] && e[1][at] == want[1] && e[2][at] == want[2]) << y << "," << x;
    }
  // Back with alpha: every fourth element is alphaValue, whatever it held.
  const Wyq16s* ce[3] = {e[0], e[1], e[2]};
  std::vector<Wyq8u> out(size_t(w) * h * 4, 0x11);
  ASSERT_EQ(wyqiYCoCgToBGR_Rev_16s8u_P3C4R(ce, w * 2, out.data(), w * 4, {w, h}, 0xEE), StatusOk);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Wyq8u* got = &out[(size_t(y) * w + x) * 4];
      // The planes were filled upward and are read downward here, so row y of the result is row h
      // - 1 - y of the image.
      const Wyq8u* orig = &img[(size_t(h - 1 - y) * w + x) * 4];
      EXPECT_TRUE(got[0] == orig[0] && got[1] == orig[1] && got[2] == orig[2] && got[3] == 0xEE) << y << "," << x;
    }
}

TEST(ColorYCoCg, BuildsAgree) {
  // A width of 37 is not a multiple of 2, 4, 8 or 16, so a loop that handles pixels in such groups
  // has a remainder in each row.
  const int w = 37, h = 3, n = w * h;
  // The largest source is three 32s planes, 12 bytes per pixel, so 16 bytes per pixel covers each
  // form. The same random bytes are read as 8u, 16s or 32s.
  std::vector<uint8_t> bytes(size_t(n) * 16);
  fillRandom(bytes.data(), bytes.size(), 41);
// The lambda receives the function f to run and a flat output of n * 3 elements, which it splits
// into three planes. decltype(&NAME) gives f the exact signature of the named function.
#define WYQ_AGREE_F(NAME, S, D, CH)                                                                            \
  EXPECT_TRUE(buildsAgree("wyqcolor", #NAME, size_t(n) * 3, [&](decltype(&NAME) f, D* out) {                   \
    D* d[3] = {out, out + n, out + 2 * n};                                                                       \
    return f(reinterpret_cast<const S*>(bytes.data()), w * CH * int(sizeof(S)), d, w * int(sizeof(D)), {w, h}); \
  }))
// Here the flat random data is split into three source planes n elements apart, and out is one
// interleaved image.
#define WYQ_AGREE_B3(NAME, S, D)                                                                               \
  EXPECT_TRUE(buildsAgree("wyqcolor", #NAME, size_t(n) * 3, [&](decltype(&NAME) f, D* out) {                   \
    const S* s = reinterpret_cast<const S*>(bytes.data());                                                       \
    const S* p[3] = {s, s + n, s + 2 * n};                                                                       \
    return f(p, w * int(sizeof(S)), out, w * 3 * int(sizeof(D)), {w, h});                                        \
  }))
// The count grows to n * 4 because alpha is part of the output. It is a fixed 99, so the alpha
// elements are compared as well.
#define WYQ_AGREE_B4(NAME, S, D)                                                                               \
  EXPECT_TRUE(buildsAgree("wyqcolor", #NAME, size_t(n) * 4, [&](decltype(&NAME) f, D* out) {                   \
    const S* s = reinterpret_cast<const S*>(bytes.data());                                                       \
    const S* p[3] = {s, s + n, s + 2 * n};                                                                       \
    return f(p, w * int(sizeof(S)), out, w * 4 * int(sizeof(D)), {w, h}, D(99));                                 \
  }))
  WYQ_AGREE_F(wyqiBGRToYCoCg_8u16s_C3P3R, Wyq8u, Wyq16s, 3);
  WYQ_AGREE_F(wyqiBGRToYCoCg_8u16s_C4P3R, Wyq8u, Wyq16s, 4);
  WYQ_AGREE_F(wyqiBGRToYCoCg_Rev_8u16s_C3P3R, Wyq8u, Wyq16s, 3);
  WYQ_AGREE_F(wyqiBGRToYCoCg_Rev_8u16s_C4P3R, Wyq8u, Wyq16s, 4);
  WYQ_AGREE_F(wyqiSBGRToYCoCg_16s_C3P3R, Wyq16s, Wyq16s, 3);
  WYQ_AGREE_F(wyqiSBGRToYCoCg_16s_C4P3R, Wyq16s, Wyq16s, 4);
  WYQ_AGREE_F(wyqiSBGRToYCoCg_16s32s_C3P3R, Wyq16s, Wyq32s, 3);
  WYQ_AGREE_F(wyqiSBGRToYCoCg_16s32s_C4P3R, Wyq16s, Wyq32s, 4);
  WYQ_AGREE_F(wyqiSBGRToYCoCg_Rev_16s_C3P3R, Wyq16s, Wyq16s, 3);
  WYQ_AGREE_F(wyqiSBGRToYCoCg_Rev_16s_C4P3R, Wyq16s, Wyq16s, 4);
  WYQ_AGREE_F(wyqiSBGRToYCoCg_Rev_16s32s_C3P3R, Wyq16s, Wyq32s, 3);
  WYQ_AGREE_F(wyqiSBGRToYCoCg_Rev_16s32s_C4P3R, Wyq16s, Wyq32s, 4);
  WYQ_AGREE_F(wyqiRGBToYCoCg_8u_C3P3R, Wyq8u, Wyq8u, 3);
  WYQ_AGREE_B3(wyqiYCoCgToBGR_16s8u_P3C3R, Wyq16s, Wyq8u);
  WYQ_AGREE_B4(wyqiYCoCgToBGR_16s8u_P3C4R, Wyq16s, Wyq8u);
  WYQ_AGREE_B3(wyqiYCoCgToBGR_Rev_16s8u_P3C3R, Wyq16s, Wyq8u);
  WYQ_AGREE_B4(wyqiYCoCgToBGR_Rev_16s8u_P3C4R, Wyq16s, Wyq8u);
  WYQ_AGREE_B3(wyqiYCoCgToSBGR_16s_P3C3R, Wyq16s, Wyq16s);
  WYQ_AGREE_B4(wyqiYCoCgToSBGR_16s_P3C4R, Wyq16s, Wyq16s);
  WYQ_AGREE_B3(wyqiYCoCgToSBGR_32s16s_P3C3R, Wyq32s, Wyq16s);
  WYQ_AGREE_B4(wyqiYCoCgToSBGR_32s16s_P3C4R, Wyq32s, Wyq16s);
  WYQ_AGREE_B3(wyqiYCoCgToSBGR_Rev_16s_P3C3R, Wyq16s, Wyq16s);
  WYQ_AGREE_B4(wyqiYCoCgToSBGR_Rev_16s_P3C4R, Wyq16s, Wyq16s);
  WYQ_AGREE_B3(wyqiYCoCgToSBGR_Rev_32s16s_P3C3R, Wyq32s, Wyq16s);
  WYQ_AGREE_B4(wyqiYCoCgToSBGR_Rev_32s16s_P3C4R, Wyq32s, Wyq16s);
  WYQ_AGREE_B3(wyqiYCoCgToRGB_8u_P3C3R, Wyq8u, Wyq8u);
#undef WYQ_AGREE_F
#undef WYQ_AGREE_B3
#undef WYQ_AGREE_B4
}

}  // namespace
