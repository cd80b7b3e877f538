// Extrema with positions against a raster-order reference: the first considered pixel seeds both
// extremes, only strictly better (ordered) values replace them, a NaN decides only as the first pixel,
// -0 is the smaller zero, and each position is the first considered pixel equal to its extreme. Every
// pointer combination, masks, channels, the status rules, the check order and the builds' agreement.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "support/crossbuild.h"
#include "vision/stats/mstat.h"

namespace wyq::test::mstat {
namespace {

struct Out {
  float mn = -7, mx = -7;
  Point2D pmn{-7, -7}, pmx{-7, -7};
};
bool same(const Out& a, const Out& b) {
  return bitsOf(a.mn) == bitsOf(b.mn) && bitsOf(a.mx) == bitsOf(b.mx) && a.pmn.x == b.pmn.x && a.pmn.y == b.pmn.y &&
         a.pmx.x == b.pmx.x && a.pmx.y == b.pmx.y;
}
std::ostream& operator<<(std::ostream& o, const Out& r) {
  return o << "min " << r.mn << " at (" << r.pmn.x << "," << r.pmn.y << ") max " << r.mx << " at (" << r.pmx.x << ","
           << r.pmx.y << ")";
}

// The definition, pixel by pixel in raster order; nothing considered gives zeros at (0, 0).
template <class T>
Out reference(const Plane<T>& s, const Plane<uint8_t>* m, int ch) {
  std::vector<std::pair<float, Point2D>> px;
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x)
      if (!m || m->at(x, y)) px.push_back({static_cast<float>(s.at(x, y, ch)), Point2D{x, y}});
  Out r{0, 0, {0, 0}, {0, 0}};
  if (px.empty()) return r;
  float lo = px[0].first, hi = lo;
  if (!std::isnan(lo))
    for (auto& p : px) {
      const float v = p.first;
      if (std::isnan(v)) continue;
      if (v < lo || (v == lo && std::signbit(v))) lo = v;
      if (v > hi || (v == hi && !std::signbit(v))) hi = v;
    }
  auto first = [&](float v) {
    for (auto& p : px)
      if (p.first == v) return p.second;
    return px[0].second;
  };
  return {lo, hi, first(lo), first(hi)};
}

template <class T>
struct Fns;
#define WYQ_FNS(t)                                          \
  template <>                                               \
  struct Fns<Wyq##t> {                                      \
    static constexpr auto c1r = wyqiMinMaxIndx_##t##_C1R;   \
    static constexpr auto c1mr = wyqiMinMaxIndx_##t##_C1MR; \
    static constexpr auto c3cr = wyqiMinMaxIndx_##t##_C3CR; \
    static constexpr auto c3cmr = wyqiMinMaxIndx_##t##_C3CMR; \
  };
WYQ_FNS(8u)
WYQ_FNS(16u)
WYQ_FNS(32f)

// `which` bit k gives output k (min, max, min position, max position).
template <class T>
StatusCode call(Plane<T>& s, Plane<uint8_t>* m, int coi, Out& o, int which = 15) {
  using F = Fns<T>;
  const Size2D roi{s.w, s.h};
  float* a = which & 1 ? &o.mn : nullptr;
  float* b = which & 2 ? &o.mx : nullptr;
  Point2D* c = which & 4 ? &o.pmn : nullptr;
  Point2D* d = which & 8 ? &o.pmx : nullptr;
  if (s.C == 1)
    return m ? F::c1mr(s.data(), s.step(), m->data(), m->step(), roi, a, b, c, d) : F::c1r(s.data(), s.step(), roi, a, b, c, d);
  return m ? F::c3cmr(s.data(), s.step(), m->data(), m->step(), roi, coi, a, b, c, d)
           : F::c3cr(s.data(), s.step(), roi, coi, a, b, c, d);
}

template <class T>
void sweepType(double edge) {
  for (int C : {1, 3})
    for (bool masked : {false, true})
      for (int w : sweepWidths()) {
        const int h = 1 + w % 5, coi = 1 + w % 3;
        Plane<T> s(w, h, C, w % 16);
        s.fill(w * 3 + 1, edge);
        Plane<uint8_t> m = makeMask(w, h, w + 2, w % 9 == 0 ? 0.05 : 0.5);
        Out got;
        const Out want = reference(s, masked ? &m : nullptr, C == 3 ? coi - 1 : 0);
        const StatusCode st = call(s, masked ? &m : nullptr, coi, got);
        bool any = !masked;
        for (int y = 0; y < h && !any; ++y)
          for (int x = 0; x < w; ++x) any = any || m.at(x, y);
        ASSERT_EQ(st, any ? StatusOk : WarnNothingDone);
        ASSERT_TRUE(same(got, want)) << "C" << C << " masked " << masked << " w " << w << ": " << got << " want " << want;
      }
}

TEST(MinMaxIndx, EveryFormAndWidthAgainstReference) {
  sweepType<Wyq8u>(0.3);
  sweepType<Wyq16u>(0.3);
  sweepType<Wyq32f>(0.0);
  sweepType<Wyq32f>(0.2);  // NaN, infinities, zeros of both signs among the values
}

// One and three channels, masked and not, every channel: each width up to three 64-byte registers of
// pixels and one more, heights 1 to 3, the image and the mask flush against a guard page at either end
// (the one-channel registers stop at the row's end, the three-channel ones before the row's last pixel,
// whichever channel is chosen).
template <class T>
void againstGuardPages(int C, double edge) {
  using F = Fns<T>;
  const int maxW = 3 * 64 / static_cast<int>(sizeof(T)) + 1;
  for (int w = 1; w <= maxW; ++w)
    for (Guard side : {Guard::After, Guard::Before})
      for (bool masked : {false, true}) {
        const int h = 1 + w % 3, coi = C == 3 ? 1 + w % 3 : 1;
        const size_t rowBytes = C * sizeof(T) * static_cast<size_t>(w);
        Plane<T> s(w, h, C);
        s.fill(w * 7 + 3, edge);
        const Plane<uint8_t> m = makeMask(w, h, w + 11, 0.4);
        GuardedImage<T> gs(C * w, h, rowBytes, side);
        GuardedImage<uint8_t> gm(w, h, w, side);
        for (int y = 0; y < h; ++y) {
          std::memcpy(gs.row(y), s.img.row(y), rowBytes);
          for (int x = 0; x < w; ++x) gm.row(y)[x] = m.at(x, y);
        }
        Out got;
        const Out want = reference(s, masked ? &m : nullptr, coi - 1);
        guardNote("minmax %d-byte C%d w %d masked %d", static_cast<int>(sizeof(T)), C, w, masked);
        if (C == 1 && masked)
          F::c1mr(gs.data(), gs.step(), gm.data(), gm.step(), {w, h}, &got.mn, &got.mx, &got.pmn, &got.pmx);
        else if (C == 1)
          F::c1r(gs.data(), gs.step(), {w, h}, &got.mn, &got.mx, &got.pmn, &got.pmx);
        else if (masked)
          F::c3cmr(gs.data(), gs.step(), gm.data(), gm.step(), {w, h}, coi, &got.mn, &got.mx, &got.pmn, &got.pmx);
        else
          F::c3cr(gs.data(), gs.step(), {w, h}, coi, &got.mn, &got.mx, &got.pmn, &got.pmx);
        ASSERT_TRUE(same(got, want)) << sizeof(T) << "-byte C" << C << " w " << w << " masked " << masked << ": "
                                     << got << " want " << want;
      }
}

TEST(MinMaxIndx, EveryChannelCountAgainstGuardPages) {
  for (int C : {1, 3}) {
    againstGuardPages<Wyq8u>(C, 0.3);
    againstGuardPages<Wyq16u>(C, 0.3);
    againstGuardPages<Wyq32f>(C, 0.2);
  }
}

TEST(MinMaxIndx, PositionRulesAndSpecialValues) {
  struct Case {
    const char* what;
    std::vector<float> px;  // 4 x 3, row-major
    Out want;
  };
  const float N = NAN, I = INFINITY;
  const Case cases[] = {
      {"all equal", {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}, {5, 5, {0, 0}, {0, 0}}},
      {"upper row wins over left column", {9, 9, 9, 1, 1, 9, 9, 9, 9, 9, 9, 9}, {1, 9, {3, 0}, {0, 0}}},
      {"left in the same row", {4, 2, 7, 2, 7, 4, 4, 4, 4, 4, 4, 4}, {2, 7, {1, 0}, {2, 0}}},
      {"NaN first decides", {N, 1, 2, 3, -4, 5, 6, 7, 8, 9, 10, 11}, {N, N, {0, 0}, {0, 0}}},
      {"NaN elsewhere ignored", {3, N, 2, 3, -4, 5, N, 7, 8, 9, 10, 11}, {-4, 11, {0, 1}, {3, 2}}},
      {"zeros: -0 minimum, +0 maximum, first zero", {0.0f, -0.0f, 0, 0, 0, 0, -0.0f, 0, 0, 0, 0, 0},
       {-0.0f, 0.0f, {0, 0}, {0, 0}}},
      {"-0 then +0", {-0.0f, 0.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {-0.0f, 0.0f, {0, 0}, {0, 0}}},
      {"infinities only", {I, I, I, I, I, I, I, I, I, I, I, I}, {I, I, {0, 0}, {0, 0}}},
      {"both infinities", {1, -I, 2, I, 0, 0, 0, 0, 0, 0, 0, 0}, {-I, I, {1, 0}, {3, 0}}},
  };
  for (const Case& c : cases) {
    Plane<float> s(4, 3, 1, 1);
    for (int i = 0; i < 12; ++i) s.at(i % 4, i / 4) = c.px[i];
    Out got;
    ASSERT_EQ(call(s, nullptr, 1, got), StatusOk);
    EXPECT_TRUE(same(got, c.want)) << c.what << ": " << got;
  }
  // 16u values either side of the sign of a 16-bit lane.
  Plane<Wyq16u> u(3, 2, 1);
  const Wyq16u uv[6] = {0x8000, 0x7FFF, 0x8001, 0x7FFE, 0xFFFF, 0x8000};
  for (int i = 0; i < 6; ++i) u.at(i % 3, i / 3) = uv[i];
  Out got;
  ASSERT_EQ(call(u, nullptr, 1, got), StatusOk);
  EXPECT_TRUE(same(got, Out{32766, 65535, {0, 1}, {1, 1}})) << got;
  // 1 x 1.
  Plane<Wyq8u> one(1, 1, 3);
  one.at(0, 0, 1) = 77;
  ASSERT_EQ(call(one, nullptr, 2, got), StatusOk);
  EXPECT_TRUE(same(got, Out{77, 77, {0, 0}, {0, 0}}));
}

// Every combination of output pointers: each given pointer is written with the full result, the others
// stay; unmasked calls return StatusOk even with none, masked ones WarnNothingDone.
TEST(MinMaxIndx, EveryPointerCombination) {
  Plane<float> s(37, 4, 3, 2);
  s.fill(4);
  Plane<uint8_t> m = makeMask(37, 4, 5);
  for (bool masked : {false, true}) {
    Out full;
    ASSERT_EQ(call(s, masked ? &m : nullptr, 2, full), StatusOk);
    for (int which = 0; which < 16; ++which) {
      Out got;
      const StatusCode st = call(s, masked ? &m : nullptr, 2, got, which);
      EXPECT_EQ(st, which == 0 && masked ? WarnNothingDone : StatusOk) << which;
      const Out untouched;
      Out want = full;
      if (!(which & 1)) want.mn = untouched.mn;
      if (!(which & 2)) want.mx = untouched.mx;
      if (!(which & 4)) want.pmn = untouched.pmn;
      if (!(which & 8)) want.pmx = untouched.pmx;
      EXPECT_TRUE(same(got, want)) << "masked " << masked << " outputs " << which << ": " << got;
    }
  }
}

TEST(MinMaxIndx, MaskStatus) {
  Plane<Wyq8u> s(6, 3, 1);
  s.fill(8);
  Plane<uint8_t> m(6, 3, 1);
  m.fillConst(0);
  Out got;
  // Nothing selected: zeros at (0, 0) and the warning, with every pointer combination.
  for (int which = 1; which < 16; ++which) {
    Out o;
    EXPECT_EQ(call(s, &m, 1, o, which), WarnNothingDone);
  }
  ASSERT_EQ(call(s, &m, 1, got), WarnNothingDone);
  EXPECT_TRUE(same(got, Out{0, 0, {0, 0}, {0, 0}})) << got;
  // One selected pixel: both positions and values are it.
  m.at(4, 2) = 1;
  s.at(4, 2) = 0;
  ASSERT_EQ(call(s, &m, 1, got), StatusOk);
  EXPECT_TRUE(same(got, Out{0, 0, {4, 2}, {4, 2}})) << got;
  // A selected minimum at (0, 0) is no warning.
  m.at(0, 0) = 128;
  s.at(0, 0) = 0;
  for (int which : {1, 4, 5, 15}) {
    Out o;
    EXPECT_EQ(call(s, &m, 1, o, which), StatusOk) << which;
  }
}

TEST(MinMaxIndx, CheckOrder) {
  std::vector<uint8_t> buf(512, 3);
  const Wyq8u* u8 = buf.data();
  auto u16 = reinterpret_cast<const Wyq16u*>(buf.data());
  auto f32 = reinterpret_cast<const Wyq32f*>(buf.data());
  float a, b;
  Point2D c, d;
  struct Case {
    const char* what;
    StatusCode got, want;
  };
  const Case cases[] = {
      {"null source", wyqiMinMaxIndx_8u_C1R(nullptr, 4, {0, 1}, &a, &b, &c, &d), ErrNullPointer},
      {"null mask", wyqiMinMaxIndx_8u_C1MR(u8, 4, nullptr, 4, {0, 1}, &a, &b, &c, &d), ErrNullPointer},
      {"null outputs pass", wyqiMinMaxIndx_8u_C1R(u8, 4, {4, 1}, nullptr, nullptr, nullptr, nullptr), StatusOk},
      {"size", wyqiMinMaxIndx_16u_C3CR(u16, 1, {1, 0}, 0, &a, &b, &c, &d), ErrSize},
      {"source step", wyqiMinMaxIndx_8u_C3CR(u8, 11, {4, 2}, 0, &a, &b, &c, &d), ErrStep},
      {"mask step", wyqiMinMaxIndx_32f_C1MR(f32, 18, u8, 3, {4, 2}, &a, &b, &c, &d), ErrStep},
      {"16u odd step", wyqiMinMaxIndx_16u_C1R(u16, 9, {4, 2}, &a, &b, &c, &d), ErrStepAlign},
      {"8u odd step fine", wyqiMinMaxIndx_8u_C1R(u8, 9, {4, 2}, &a, &b, &c, &d), StatusOk},
      {"32f step", wyqiMinMaxIndx_32f_C3CMR(f32, 50, u8, 4, {4, 2}, 0, &a, &b, &c, &d), ErrStepAlign},
      {"coi 0", wyqiMinMaxIndx_32f_C3CR(f32, 48, {4, 2}, 0, &a, &b, &c, &d), ErrChannelOfInterest},
      {"coi 4", wyqiMinMaxIndx_8u_C3CMR(u8, 12, u8, 4, {4, 2}, 4, &a, &b, &c, &d), ErrChannelOfInterest},
  };
  for (const Case& k : cases) EXPECT_EQ(k.got, k.want) << k.what;
}

TEST(MinMaxIndx, BuildsAgree) {
  Plane<float> s(70, 6, 3, 3);
  s.fill(9, 0.1);
  Plane<uint8_t> m = makeMask(70, 6, 10);
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiMinMaxIndx_32f_C3CMR", 6,
                          [&](decltype(&wyqiMinMaxIndx_32f_C3CMR) f, int32_t* out) {
                            return f(s.data(), s.step(), m.data(), m.step(), {70, 6}, 2, reinterpret_cast<float*>(out),
                                     reinterpret_cast<float*>(out + 1), reinterpret_cast<Point2D*>(out + 2),
                                     reinterpret_cast<Point2D*>(out + 4));
                          }));
}

}  // namespace
}  // namespace wyq::test::mstat
