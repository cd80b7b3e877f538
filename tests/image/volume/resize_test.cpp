// Volume resize: the checks in order with the destination untouched; the destination box and the buffer
// size; the nearest picks, shifts, plane copies and clipping; the linear and cubic paths against a
// separable long-double reference (voxel-centre mapping, edge-clamped taps) over factors from 0.1 to 40,
// sources one to three voxels thick and buffers of exactly the queried size against a guard page; the
// documented rounding values; both layouts and signed plane steps agreeing; the cubic path's MXCSR frame;
// build agreement.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <type_traits>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

// A volume in one block (rows padded, planes one after another) with its plane pointers; `rev` stores the
// planes last to first and hands out a negative plane step.
template <class T>
struct Vol {
  int w, h, d, step;
  bool rev;
  std::vector<uint8_t> mem;
  std::vector<T*> planes;
  Vol(int w_, int h_, int d_, bool rev_ = false, int pad = 3)
      : w(w_), h(h_), d(d_), step(int((w_ + pad) * sizeof(T))), rev(rev_) {
    mem.assign(size_t(step) * h * d, 0);
    for (int z = 0; z < d; ++z) planes.push_back(reinterpret_cast<T*>(mem.data() + size_t(rev ? d - 1 - z : z) * h * step));
  }
  int planeStep() const { return rev ? -h * step : h * step; }
  T* base() { return planes[0]; }
  T at(int x, int y, int z) const {
    T v;
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(planes[z]) + size_t(y) * step + size_t(x) * sizeof(T), sizeof v);
    return v;
  }
  void set(int x, int y, int z, T v) {
    std::memcpy(reinterpret_cast<uint8_t*>(planes[z]) + size_t(y) * step + size_t(x) * sizeof(T), &v, sizeof v);
  }
  void fill(T v) {
    for (int z = 0; z < d; ++z)
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) set(x, y, z, v);
  }
  template <class F>
  void each(F&& f) {
    for (int z = 0; z < d; ++z)
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) f(x, y, z);
  }
};

template <class T>
void fillRandom(Vol<T>& v, unsigned seed) {
  std::mt19937 rng(seed);
  v.each([&](int x, int y, int z) {
    if constexpr (std::is_same_v<T, float>)
      v.set(x, y, z, float(rng() % 25600) / 100.0f);
    else
      v.set(x, y, z, T(rng() % (sizeof(T) == 1 ? 256 : 65536)));
  });
}

struct Factors {
  double fx, fy, fz, sx, sy, sz;
};

StatusCode resize(const Vol<Wyq8u>& s, Box3D sv, Vol<Wyq8u>& d, Box3D dv, Factors f, int code, Wyq8u* buf) {
  return wyqrResize_8u_C1V(const_cast<Vol<Wyq8u>&>(s).base(), {s.w, s.h, s.d}, s.step, s.planeStep(), sv, d.base(),
                           d.step, d.planeStep(), dv, f.fx, f.fy, f.fz, f.sx, f.sy, f.sz, code, buf);
}
StatusCode resize(const Vol<Wyq16u>& s, Box3D sv, Vol<Wyq16u>& d, Box3D dv, Factors f, int code, Wyq8u* buf) {
  return wyqrResize_16u_C1V(const_cast<Vol<Wyq16u>&>(s).base(), {s.w, s.h, s.d}, s.step, s.planeStep(), sv, d.base(),
                            d.step, d.planeStep(), dv, f.fx, f.fy, f.fz, f.sx, f.sy, f.sz, code, buf);
}
StatusCode resize(const Vol<Wyq32f>& s, Box3D sv, Vol<Wyq32f>& d, Box3D dv, Factors f, int code, Wyq8u* buf) {
  return wyqrResize_32f_C1V(const_cast<Vol<Wyq32f>&>(s).base(), {s.w, s.h, s.d}, s.step, s.planeStep(), sv, d.base(),
                            d.step, d.planeStep(), dv, f.fx, f.fy, f.fz, f.sx, f.sy, f.sz, code, buf);
}
template <class T>
StatusCode resizePV(const Vol<T>& s, Box3D sv, Vol<T>& d, Box3D dv, Factors f, int code, Wyq8u* buf) {
  const T* const* sp = const_cast<const T* const*>(s.planes.data());
  T* const* dp = d.planes.data();
  if constexpr (std::is_same_v<T, Wyq8u>)
    return wyqrResize_8u_C1PV(sp, {s.w, s.h, s.d}, s.step, sv, dp, d.step, dv, f.fx, f.fy, f.fz, f.sx, f.sy, f.sz, code, buf);
  else if constexpr (std::is_same_v<T, Wyq16u>)
    return wyqrResize_16u_C1PV(sp, {s.w, s.h, s.d}, s.step, sv, dp, d.step, dv, f.fx, f.fy, f.fz, f.sx, f.sy, f.sz, code, buf);
  else
    return wyqrResize_32f_C1PV(sp, {s.w, s.h, s.d}, s.step, sv, dp, d.step, dv, f.fx, f.fy, f.fz, f.sx, f.sy, f.sz, code, buf);
}

int bufSize(Box3D sv, Box3D dv, int code) {
  int32_t n = -1;
  EXPECT_EQ(wyqrResizeGetBufSize(sv, dv, 1, code, &n), StatusOk);
  return n;
}

template <class T>
bool sameBits(const Vol<T>& a, const Vol<T>& b) {
  for (int z = 0; z < a.d; ++z)
    for (int y = 0; y < a.h; ++y)
      for (int x = 0; x < a.w; ++x) {
        const T p = a.at(x, y, z), q = b.at(x, y, z);
        if (std::memcmp(&p, &q, sizeof p) != 0) return false;
      }
  return true;
}

// ---- checks, queries ------------------------------------------------------------------------------------

TEST(VolumeResize, ChecksInOrderLeaveTheDestination) {
  Vol<Wyq8u> s(4, 4, 4), d(8, 8, 8);
  d.fill(77);
  std::vector<Wyq8u> buf(1 << 16);
  const Box3D sv{0, 0, 0, 4, 4, 4}, dv{0, 0, 0, 8, 8, 8};
  const Factors ok{2, 2, 2, 0, 0, 0};
  const double inf = INFINITY, nan = NAN;
  struct Case {
    const char* what;
    bool nullSrc, nullDst, nullBuf;
    Size3D size;
    Box3D sv, dv;
    Factors f;
    int code;
    StatusCode want;
  } cases[] = {
      {"null buffer wins over size", false, false, true, {0, 4, 4}, sv, dv, ok, 1, ErrNullPointer},
      {"null source", true, false, false, {4, 4, 4}, sv, dv, ok, 1, ErrNullPointer},
      {"null destination", false, true, false, {4, 4, 4}, sv, dv, ok, 1, ErrNullPointer},
      {"source volume", false, false, false, {4, 0, 4}, sv, dv, {0, 2, 2, 0, 0, 0}, 3, ErrSize},
      {"source box", false, false, false, {4, 4, 4}, {-1, 0, 0, 4, 4, 4}, dv, ok, 1, ErrSize},
      {"destination box", false, false, false, {4, 4, 4}, sv, {0, 0, 0, 8, 8, 0}, {0, 2, 2, 0, 0, 0}, 3, ErrSize},
      {"factor 0 over code", false, false, false, {4, 4, 4}, sv, dv, {2, 0, 2, 0, 0, 0}, 3, ErrResizeFactor},
      {"factor NaN", false, false, false, {4, 4, 4}, sv, dv, {nan, 2, 2, 0, 0, 0}, 1, ErrResizeFactor},
      {"factor infinite", false, false, false, {4, 4, 4}, sv, dv, {2, 2, inf, 0, 0, 0}, 1, ErrResizeFactor},
      {"shift NaN", false, false, false, {4, 4, 4}, sv, dv, {2, 2, 2, 0, nan, 0}, 1, ErrResizeFactor},
      {"code 3", false, false, false, {4, 4, 4}, {9, 0, 0, 1, 1, 1}, dv, ok, 3, ErrInterpolation},
      {"code with flag bits", false, false, false, {4, 4, 4}, sv, dv, ok, 0x102, ErrInterpolation},
      {"box past the source", false, false, false, {4, 4, 4}, {4, 0, 0, 1, 1, 1}, dv, ok, 2, WarnSrcVoiOutside},
      {"no overlap", false, false, false, {4, 4, 4}, sv, {0, 0, 9, 8, 8, 4}, ok, 2, WarnNothingDone},
  };
  for (const Case& c : cases) {
    const StatusCode got = wyqrResize_8u_C1V(c.nullSrc ? nullptr : s.base(), c.size, s.step, s.planeStep(), c.sv,
                                             c.nullDst ? nullptr : d.base(), d.step, d.planeStep(), c.dv, c.f.fx,
                                             c.f.fy, c.f.fz, c.f.sx, c.f.sy, c.f.sz, c.code,
                                             c.nullBuf ? nullptr : buf.data());
    EXPECT_EQ(got, c.want) << c.what;
    const Wyq8u* const* sp = const_cast<const Wyq8u* const*>(s.planes.data());
    EXPECT_EQ(wyqrResize_8u_C1PV(c.nullSrc ? nullptr : sp, c.size, s.step, c.sv, c.nullDst ? nullptr : d.planes.data(),
                                 d.step, c.dv, c.f.fx, c.f.fy, c.f.fz, c.f.sx, c.f.sy, c.f.sz, c.code,
                                 c.nullBuf ? nullptr : buf.data()),
              c.want)
        << c.what;
  }
  bool untouched = true;
  d.each([&](int x, int y, int z) { untouched &= d.at(x, y, z) == 77; });
  EXPECT_TRUE(untouched);
}

TEST(VolumeResize, Cuboid) {
  Box3D out{-1, -1, -1, -1, -1, -1};
  const auto is = [&](Box3D b) { return std::memcmp(&out, &b, sizeof out) == 0; };
  EXPECT_EQ(wyqrGetResizeCuboid({0, 0, 0, 3, 3, 3}, &out, 2, 2, 2, 0, 0, 0, 1), StatusOk);
  EXPECT_TRUE(is({0, 0, 0, 6, 6, 6}));
  EXPECT_EQ(wyqrGetResizeCuboid({0, 0, 0, 3, 3, 3}, &out, 0.5, 0.5, 0.5, 0, 0, 0, 7), StatusOk);
  EXPECT_TRUE(is({0, 0, 0, 2, 2, 2}));
  // Shift −0.5 on a box at 1 of width 2: centres on both faces count (columns 0 to 2).
  EXPECT_EQ(wyqrGetResizeCuboid({1, 0, 0, 2, 1, 1}, &out, 1, 1, 1, -0.5, 0, 0, 2), StatusOk);
  EXPECT_TRUE(is({0, 0, 0, 3, 1, 1}));
  const Box3D keep = out;
  struct Case {
    Box3D sv;
    bool null;
    Factors f;
    int code;
    StatusCode want;
  } cases[] = {
      {{0, 0, 0, 0, 3, 3}, true, {2, 2, 2, 0, 0, 0}, 3, ErrNullPointer},
      {{0, 0, 0, 3, 3, 0}, false, {0, 2, 2, 0, 0, 0}, 3, ErrSize},
      {{0, 0, -1, 3, 3, 3}, false, {2, 2, 2, 0, 0, 0}, 1, ErrSize},
      {{0, 0, 0, 3, 3, 3}, false, {2, -1, 2, 0, 0, 0}, 3, ErrResizeFactor},
      {{0, 0, 0, 3, 3, 3}, false, {2, 2, 2, INFINITY, 0, 0}, 3, ErrResizeFactor},
      {{0, 0, 0, 3, 3, 3}, false, {2, 2, 2, 0, 0, 0}, 3, ErrInterpolation},
      {{0, 0, 0, 3, 3, 3}, false, {2, 2, 2, -100, 0, 0}, 1, WarnNothingDone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wyqrGetResizeCuboid(c.sv, c.null ? nullptr : &out, c.f.fx, c.f.fy, c.f.fz, c.f.sx, c.f.sy, c.f.sz, c.code),
              c.want);
    EXPECT_EQ(std::memcmp(&out, &keep, sizeof out), 0);
  }
}

TEST(VolumeResize, BufferSize) {
  const Box3D one{0, 0, 0, 1, 1, 1};
  const int want[8] = {0, 256, 2560, 0, 7936, 7936, 7936, 7936};
  for (int code : {1, 2, 4, 5, 6, 7}) EXPECT_EQ(bufSize(one, one, code), want[code]) << code;
  int32_t n = -5;
  EXPECT_EQ(wyqrResizeGetBufSize(one, one, 1, 2, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqrResizeGetBufSize({0, 0, 0, 0, 1, 1}, one, 3, 3, &n), ErrSize);
  EXPECT_EQ(wyqrResizeGetBufSize(one, {0, -1, 0, 1, 1, 1}, 3, 3, &n), ErrSize);
  EXPECT_EQ(wyqrResizeGetBufSize(one, one, 3, 3, &n), ErrChannels);
  EXPECT_EQ(wyqrResizeGetBufSize(one, one, 1, 3, &n), ErrInterpolation);
  // Sizes past 2^31 − 1 are refused rather than wrapped.
  EXPECT_EQ(wyqrResizeGetBufSize(one, {0, 0, 0, 20000, 20000, 1}, 1, 4, &n), ErrSizeOverflow);
  EXPECT_EQ(n, -5);
  EXPECT_EQ(wyqrResizeGetBufSize(one, {0, 0, 0, 1 << 29, 1, 1}, 1, 1, &n), ErrSizeOverflow);
}

// ---- nearest ----------------------------------------------------------------------------------------

// The source columns, rows or planes a nearest resize along one axis takes (the others copied 1:1).
std::vector<int> nearestPicks(int n, int sx, int sw, double f, double sh, int* dx0) {
  Vol<Wyq8u> s(n, 1, 1);
  for (int x = 0; x < n; ++x) s.set(x, 0, 0, Wyq8u(x));
  Vol<Wyq8u> d(64, 1, 1);
  d.fill(200);
  std::vector<Wyq8u> buf(size_t(bufSize({sx, 0, 0, sw, 1, 1}, {0, 0, 0, 64, 1, 1}, 1)));
  EXPECT_EQ(resize(s, {sx, 0, 0, sw, 1, 1}, d, {0, 0, 0, 64, 1, 1}, {f, 1, 1, sh, 0, 0}, 1, buf.data()), StatusOk);
  std::vector<int> got;
  *dx0 = -1;
  for (int x = 0; x < 64; ++x)
    if (d.at(x, 0, 0) != 200) {
      if (*dx0 < 0) *dx0 = x;
      got.push_back(d.at(x, 0, 0));
    }
  return got;
}

TEST(VolumeResize, NearestPicks) {
  int x0;
  EXPECT_EQ(nearestPicks(3, 0, 3, 2, 0, &x0), (std::vector<int>{0, 0, 1, 1, 2, 2}));
  EXPECT_EQ(nearestPicks(3, 0, 3, 0.5, 0, &x0), (std::vector<int>{0, 2}));
  EXPECT_EQ(nearestPicks(4, 0, 4, 1, -1.5, &x0), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(x0, 0);
  EXPECT_EQ(nearestPicks(4, 1, 2, 1, -0.5, &x0), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(x0, 0);
  // A box reaching past the volume is clipped without a status; a tiny factor stays inside the volume.
  EXPECT_EQ(nearestPicks(5, 3, 10, 2, 0, &x0), (std::vector<int>{3, 3, 4, 4}));
  EXPECT_EQ(x0, 6);
  EXPECT_EQ(nearestPicks(5, 0, 5, 1e-11, 0.5 - 1.2e-10, &x0), (std::vector<int>{4}));
}

TEST(VolumeResize, NearestPlaneCopiesAndRegion) {
  // z × 3 on two planes: 0, 0, 0, 1, 1, 1, plane-pointer form touching only the region's planes.
  Vol<Wyq16u> s(5, 4, 2), d(7, 6, 8);
  fillRandom(s, 3);
  d.fill(0xABCD);
  const Box3D dv{1, 1, 1, 5, 4, 6};
  std::vector<Wyq8u> buf(size_t(bufSize({0, 0, 0, 5, 4, 2}, dv, 1)));
  std::vector<Wyq16u*> planes(d.planes);
  planes[0] = planes[7] = nullptr;  // outside the region: never touched
  EXPECT_EQ(wyqrResize_16u_C1PV(const_cast<const Wyq16u* const*>(s.planes.data()), {5, 4, 2}, s.step,
                                {0, 0, 0, 5, 4, 2}, planes.data(), d.step, dv, 1, 1, 3, 1, 1, 3, 1, buf.data()),
            StatusOk);
  d.each([&](int x, int y, int z) {
    const bool in = x >= 1 && x < 6 && y >= 1 && y < 5 && z >= 3 && z < 7;
    // The region starts at z = 3 (shift 3); its planes take source planes 0, 0, 0, 1 ... clipped to the box.
    const Wyq16u want = in ? s.at(x - 1, y - 1, (z - 3) / 3) : Wyq16u(0xABCD);
    ASSERT_EQ(d.at(x, y, z), want) << x << "," << y << "," << z;
  });
}

TEST(VolumeResize, NearestRowStepRoundedDown) {
  // A 16-bit row step of 201 bytes addresses rows 200 bytes apart.
  std::vector<Wyq16u> src(100 * 3 * 2), dst(100 * 3 * 2, 0);
  for (size_t i = 0; i < src.size(); ++i) src[i] = Wyq16u(i);
  std::vector<Wyq8u> buf(4096);
  EXPECT_EQ(wyqrResize_16u_C1V(src.data(), {4, 3, 2}, 201, 600, {0, 0, 0, 4, 3, 2}, dst.data(), 201, 600,
                               {0, 0, 0, 4, 3, 2}, 1, 1, 1, 0, 0, 0, 1, buf.data()),
            StatusOk);
  for (int z = 0; z < 2; ++z)
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) EXPECT_EQ(dst[z * 300 + y * 100 + x], src[z * 300 + y * 100 + x]);
  EXPECT_EQ(dst[4], 0);
}

// Negative row and plane steps that are not whole elements are cut toward zero, for the source and the
// destination: -201 and -601 bytes address 16-bit rows 200 and planes 600 bytes apart, as -200 and -600
// do, and stay within the caller's rows and planes, whose lowest bytes lie flush against a no-access page
// (cut downward to -202 and -602 they would start before them).
TEST(VolumeResize, NegativeStepsCutTowardZero) {
  const Box3D box{0, 0, 0, 4, 3, 2};
  const size_t bytes = 201 * 2 + 8 + 601;
  GuardedBuffer<uint8_t> src(bytes, Guard::Before), dst(bytes, Guard::Before);
  for (size_t i = 0; i < bytes; ++i) src.data()[i] = uint8_t(i * 7 + 3);
  // Voxel (0, 0, 0) at the highest row of the highest plane.
  const size_t top = 201 * 2 + 601;
  std::vector<Wyq8u> buf(4096);
  std::vector<uint8_t> got[2];
  for (int cut : {0, 1}) {
    std::memset(dst.data(), 0x5A, bytes);
    const int32_t row = cut ? -200 : -201, plane = cut ? -600 : -601;
    for (int code : {1, 2}) {
      ASSERT_EQ(wyqrResize_16u_C1V(reinterpret_cast<const Wyq16u*>(src.data() + top), {4, 3, 2}, row, plane, box,
                                   reinterpret_cast<Wyq16u*>(dst.data() + top), row, plane, box, 1, 1, 1, 0, 0, 0, code,
                                   buf.data()),
                StatusOk)
          << code;
      got[cut].insert(got[cut].end(), dst.data(), dst.data() + bytes);
    }
  }
  EXPECT_EQ(got[0], got[1]);
}

template <class T>
void identityCase(int code) {
  Vol<T> s(7, 5, 4), d(7, 5, 4);
  fillRandom(s, 11);
  if constexpr (std::is_same_v<T, float>)
    if (code == 1) s.set(2, 2, 2, NAN);
  const Box3D b{0, 0, 0, 7, 5, 4};
  std::vector<Wyq8u> buf(size_t(bufSize(b, b, code)));
  ASSERT_EQ(resize(s, b, d, b, {1, 1, 1, 0, 0, 0}, code, buf.data()), StatusOk);
  EXPECT_TRUE(sameBits(s, d)) << code;
  d.fill(T(0));
  ASSERT_EQ(resizePV(s, b, d, b, {1, 1, 1, 0, 0, 0}, code, buf.data()), StatusOk);
  EXPECT_TRUE(sameBits(s, d)) << code;
}

TEST(VolumeResize, IdentityCopiesTheSource) {
  // Nearest, linear and the interpolating cubics (Lagrange, Catmull-Rom) reproduce a source at factor 1.
  for (int code : {1, 2, 4, 6}) {
    identityCase<Wyq8u>(code);
    identityCase<Wyq16u>(code);
    identityCase<Wyq32f>(code);
  }
}

// ---- linear and cubic against a reference ---------------------------------------------------------------

long double kernelOf(int code, long double d) {
  d = d < 0 ? -d : d;
  if (code == 2) return d < 1 ? 1 - d : 0;
  long double B, C;
  if (code == 4) {  // four-point Lagrange
    if (d < 1) return (d - 1) * (d + 1) * (d - 2) / 2;
    if (d < 2) return -(d - 1) * (d - 2) * (d - 3) / 6;
    return 0;
  }
  B = code == 5 ? 1 : code == 6 ? 0 : 0.5L;
  C = code == 5 ? 0 : code == 6 ? 0.5L : 0.3L;
  if (d < 1) return ((12 - 9 * B - 6 * C) * d * d * d + (-18 + 12 * B + 6 * C) * d * d + (6 - 2 * B)) / 6;
  if (d < 2)
    return ((-B - 6 * C) * d * d * d + (6 * B + 30 * C) * d * d + (-12 * B - 48 * C) * d + (8 * B + 24 * C)) / 6;
  return 0;
}

// Taps and weights of destination index i along an axis: source coordinate (i + 0.5 − shift)/f − 0.5.
struct AxisTaps {
  int idx[4];
  long double w[4];
  int n;
};
AxisTaps tapsOf(int code, int i, double f, double sh, int extent) {
  const long double pos = ((long double)i + 0.5L - sh) / f - 0.5L;
  const long double fl = std::floor(pos);
  AxisTaps t{};
  t.n = code == 2 ? 2 : 4;
  const int first = code == 2 ? 0 : -1;
  for (int k = 0; k < t.n; ++k) {
    const int x = int(fl) + first + k;
    t.idx[k] = x < 0 ? 0 : x > extent - 1 ? extent - 1 : x;
    t.w[k] = kernelOf(code, pos - (fl + first + k));
  }
  return t;
}

template <class T>
struct RefCase {
  int sw, sh, sd;
  Factors f;
};

template <class T>
void referenceCase(const RefCase<T>& rc, int code) {
  Vol<T> s(rc.sw, rc.sh, rc.sd);
  fillRandom(s, unsigned(rc.sw * 131 + rc.sh * 17 + rc.sd + code));
  const Box3D sv{0, 0, 0, rc.sw, rc.sh, rc.sd};
  Box3D cub;
  const StatusCode cs = wyqrGetResizeCuboid(sv, &cub, rc.f.fx, rc.f.fy, rc.f.fz, rc.f.sx, rc.f.sy, rc.f.sz, code);
  if (cs == WarnNothingDone) return;  // a factor that shrinks an axis below one voxel centre
  ASSERT_EQ(cs, StatusOk);
  // A destination box one voxel larger on each side, so the region's edges show.
  const Box3D dv{cub.x, cub.y, cub.z, cub.width + 1, cub.height + 1, cub.depth + 1};
  Vol<T> d(dv.x + dv.width, dv.y + dv.height, dv.z + dv.depth), e(d.w, d.h, d.d, true);
  const T mark = std::is_same_v<T, float> ? T(-12345.0f) : T(7);
  d.fill(mark);
  e.fill(mark);
  const int size = bufSize(sv, dv, code);
  GuardPageBlock buf(size_t(size), Guard::After);
  ASSERT_EQ(resize(s, sv, d, dv, rc.f, code, buf.data()), StatusOk);
  Vol<T> sr(rc.sw, rc.sh, rc.sd, true);
  sr.each([&](int x, int y, int z) { sr.set(x, y, z, s.at(x, y, z)); });
  ASSERT_EQ(resizePV(sr, sv, e, dv, rc.f, code, buf.data()), StatusOk);
  EXPECT_TRUE(sameBits(d, e)) << "layouts differ";
  // Planes stored last to first: a negative plane step.
  e.fill(mark);
  ASSERT_EQ(resize(sr, sv, e, dv, rc.f, code, buf.data()), StatusOk);
  EXPECT_TRUE(sameBits(d, e)) << "negative plane steps differ";
  int bad = 0;
  for (int z = dv.z; z < d.d && bad < 5; ++z)
    for (int y = dv.y; y < d.h && bad < 5; ++y)
      for (int x = dv.x; x < d.w && bad < 5; ++x) {
        const bool in = x < cub.x + cub.width && y < cub.y + cub.height && z < cub.z + cub.depth;
        const T got = d.at(x, y, z);
        if (!in) {
          if (std::memcmp(&got, &mark, sizeof got) != 0) ++bad, ADD_FAILURE() << "written outside " << x << "," << y << "," << z;
          continue;
        }
        const AxisTaps tx = tapsOf(code, x, rc.f.fx, rc.f.sx, rc.sw), ty = tapsOf(code, y, rc.f.fy, rc.f.sy, rc.sh),
                       tz = tapsOf(code, z, rc.f.fz, rc.f.sz, rc.sd);
        long double v = 0;
        for (int c = 0; c < tz.n; ++c)
          for (int b = 0; b < ty.n; ++b)
            for (int a = 0; a < tx.n; ++a)
              v += tx.w[a] * ty.w[b] * tz.w[c] * (long double)s.at(tx.idx[a], ty.idx[b], tz.idx[c]);
        bool ok;
        if constexpr (std::is_same_v<T, float>) {
          ok = std::fabs((double)(got - v)) <= 2e-3;
        } else {
          const long double hi = sizeof(T) == 1 ? 255 : 65535;
          const long double r = v < 0 ? 0 : v > hi ? hi : std::floor(v + 0.5L);
          ok = std::fabs((double)((long double)got - r)) <= 1;
        }
        if (!ok)
          ++bad, ADD_FAILURE() << "code " << code << " at " << x << "," << y << "," << z << ": " << double(got)
                               << " want " << double(v);
      }
}

TEST(VolumeResize, LinearAndCubicFollowTheReference) {
  // Factors 0.1 … 40, shifts, and sources one to three voxels thick (the cubic taps clamp into them).
  const Factors cases[] = {
      {2, 2, 2, 0, 0, 0},        {0.5, 0.5, 0.5, 0, 0, 0},  {1, 1, 1, 0.3, -0.7, 1.2},
      {4.5, 0.1, 1, 0, 0, 0},    {12, 1, 0.5, 0, 0, 0},     {1, 40, 2, 0, 0, 0},
      {0.3, 2.5, 12, 0, 0, 0.5},
  };
  const int shapes[][3] = {{9, 7, 6}, {3, 5, 4}, {1, 2, 3}, {2, 9, 1}, {10, 3, 2}};
  for (const Factors& f : cases)
    for (const auto& sh : shapes) {
      if (f.fx * sh[0] * f.fy * sh[1] * f.fz * sh[2] > 12000) continue;  // keep each case small
      for (int code : {2, 4, 5, 6, 7}) {
        SCOPED_TRACE(testing::Message() << sh[0] << "x" << sh[1] << "x" << sh[2] << " f " << f.fx << "," << f.fy
                                        << "," << f.fz << " code " << code);
        referenceCase<Wyq8u>({sh[0], sh[1], sh[2], f}, code);
        referenceCase<Wyq16u>({sh[0], sh[1], sh[2], f}, code);
        referenceCase<Wyq32f>({sh[0], sh[1], sh[2], f}, code);
      }
    }
}

TEST(VolumeResize, LargeUpscaleStaysInsideTheQueriedBuffer) {
  // 40 × along x and y puts about 60 rows and columns into each strip: more than the fixed strip figure.
  referenceCase<Wyq8u>({4, 3, 2, {40, 40, 1, 0, 0, 0}}, 4);
  referenceCase<Wyq32f>({3, 4, 2, {40, 33, 1, 0, 0, 0}}, 2);
}

// ---- documented values ----------------------------------------------------------------------------------

TEST(VolumeResize, HalfWayBlendsRoundUp) {
  // Planes 100 and 101 blended half-way (z shift −0.5): 101 in the inner region and in the strips.
  Vol<Wyq8u> s(4, 4, 2), d(4, 4, 1);
  Vol<Wyq16u> s16(4, 4, 2), d16(4, 4, 1);
  s.each([&](int x, int y, int z) { s.set(x, y, z, Wyq8u(100 + z)), s16.set(x, y, z, Wyq16u(100 + z)); });
  const Box3D sv{0, 0, 0, 4, 4, 2}, dv{0, 0, 0, 4, 4, 1};
  std::vector<Wyq8u> buf(size_t(bufSize(sv, dv, 2)));
  ASSERT_EQ(resize(s, sv, d, dv, {1, 1, 1, 0, 0, -0.5}, 2, buf.data()), StatusOk);
  ASSERT_EQ(resize(s16, sv, d16, dv, {1, 1, 1, 0, 0, -0.5}, 2, buf.data()), StatusOk);
  d.each([&](int x, int y, int z) {
    EXPECT_EQ(d.at(x, y, z), 101);
    EXPECT_EQ(d16.at(x, y, z), 101);
  });
}

TEST(VolumeResize, SixteenBitHalvesRoundUp) {
  // One plane of rows a and b, read between them (y shift): 2.5 → 3, 2.4999 → 2 and 0.49999997 → 1, alike
  // in the inner columns (single-precision bias) and the right strip (double bias).
  struct Case {
    Wyq16u a, b;
    double shift;
    Wyq16u want;
  } cases[] = {{2, 3, -0.5, 3}, {2, 3, -0.4999, 2}, {0, 1, -(0.5 - 0x1p-25), 1}, {7, 7, -0.25, 7}};
  for (const Case& c : cases) {
    Vol<Wyq16u> s(3, 2, 1), d(3, 1, 1);
    for (int x = 0; x < 3; ++x) s.set(x, 0, 0, c.a), s.set(x, 1, 0, c.b);
    std::vector<Wyq8u> buf(size_t(bufSize({0, 0, 0, 3, 2, 1}, {0, 0, 0, 3, 1, 1}, 2)));
    ASSERT_EQ(resize(s, {0, 0, 0, 3, 2, 1}, d, {0, 0, 0, 3, 1, 1}, {1, 1, 1, 0, c.shift, 0}, 2, buf.data()),
              StatusOk);
    for (int x = 0; x < 3; ++x) EXPECT_EQ(d.at(x, 0, 0), c.want) << c.shift << " column " << x;
  }
}

TEST(VolumeResize, InnerWidthsAtEveryTail) {
  // Inner widths 1, 2, 3, 7, 9, 31 and 33 (a source one wider at factor 1), blending in y and z.
  for (int w : {2, 3, 4, 8, 10, 32, 34}) {
    SCOPED_TRACE(w);
    referenceCase<Wyq8u>({w, 4, 3, {1, 1, 1, 0, 0.4, -0.3}}, 2);
    referenceCase<Wyq16u>({w + 2, 5, 5, {1, 1, 1, 0, 0.4, -0.3}}, 6);
  }
}

TEST(VolumeResize, CubicWeights) {
  // A source row 0, 0, 0, 1, 0, 0, 0 read at fraction 0.25 (x shift −0.25 at factor 1) shows the weights
  // of the tap at floor + 1 … floor − 2 in the 32f result: Lagrange −0.0390625 … Catmull-Rom 0.8671875.
  struct Case {
    int code;
    float w[4];  // taps floor − 1 … floor + 2
  } cases[] = {{4, {-0.0546875f, 0.8203125f, 0.2734375f, -0.0390625f}},
               {6, {-0.0703125f, 0.8671875f, 0.2265625f, -0.0234375f}}};
  for (const Case& c : cases) {
    Vol<Wyq32f> s(9, 1, 1), d(9, 1, 1);
    s.set(4, 0, 0, 1.0f);
    const Box3D b{0, 0, 0, 9, 1, 1};
    std::vector<Wyq8u> buf(size_t(bufSize(b, b, c.code)));
    ASSERT_EQ(resize(s, b, d, b, {1, 1, 1, 0.25, 0, 0}, c.code, buf.data()), StatusOk);
    // Destination x reads source x − 0.25 = (x − 1) + 0.75: weights of x − 2 … x + 1 at fraction 0.75,
    // which are those at 0.25 mirrored: destination 5 (floor 4) gives w0 of fraction 0.75 = w3 of 0.25 …
    for (int k = 0; k < 4; ++k) EXPECT_EQ(d.at(3 + k, 0, 0), c.w[k]) << c.code << " " << k;
  }
  // B-spline and B = 1/2, C = 3/10 at integral coordinates: (1, 4, 1)/6 and (1, 10, 1)/12.
  for (int code : {5, 7}) {
    Vol<Wyq32f> s(9, 1, 1), d(9, 1, 1);
    s.set(4, 0, 0, 12.0f);
    const Box3D b{0, 0, 0, 9, 1, 1};
    std::vector<Wyq8u> buf(size_t(bufSize(b, b, code)));
    ASSERT_EQ(resize(s, b, d, b, {1, 1, 1, 0, 0, 0}, code, buf.data()), StatusOk);
    const float side = code == 5 ? 2.0f : 1.0f, mid = code == 5 ? 8.0f : 10.0f;
    EXPECT_NEAR(d.at(3, 0, 0), side, 1e-5);
    EXPECT_NEAR(d.at(4, 0, 0), mid, 1e-5);
    EXPECT_NEAR(d.at(5, 0, 0), side, 1e-5);
  }
}

TEST(VolumeResize, CubicRestoresTheFloatingPointFrame) {
  Vol<Wyq32f> s(6, 5, 5), d(12, 10, 10);
  fillRandom(s, 5);
  s.set(2, 2, 2, 1e-39f);
  const Box3D sv{0, 0, 0, 6, 5, 5}, dv{0, 0, 0, 12, 10, 10};
  std::vector<Wyq8u> buf(size_t(bufSize(sv, dv, 6)));
  const unsigned saved = _mm_getcsr();
  for (unsigned csr : {0x1F80u, 0x1F80u | 0x8000u | 0x0010u, 0x1780u | 0x2000u}) {
    _mm_setcsr(csr);
    ASSERT_EQ(resize(s, sv, d, dv, {2, 2, 2, 0, 0, 0}, 6, buf.data()), StatusOk);
    const unsigned after = _mm_getcsr();
    _mm_setcsr(saved);
    EXPECT_EQ(after & 0x8810u, csr & 0x8810u) << std::hex << csr;
    EXPECT_EQ(after & 0x7F00u, csr & 0x7F00u) << std::hex << csr;
  }
}

TEST(VolumeResize, BuildsAgree) {
  Vol<Wyq16u> s(9, 7, 5);
  fillRandom(s, 21);
  const Box3D sv{0, 0, 0, 9, 7, 5}, dv{0, 0, 0, 20, 9, 12};
  const int w = 20, h = 9, dd = 12;
  for (int code : {1, 2, 4, 7}) {
    std::vector<Wyq8u> buf(size_t(bufSize(sv, dv, code)));
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqrResize_16u_C1V", size_t(w * h * dd),
                            [&](decltype(&wyqrResize_16u_C1V) f, Wyq16u* out) {
                              return f(s.base(), {9, 7, 5}, s.step, s.planeStep(), sv, out, w * 2, w * h * 2, dv, 2.2,
                                       1.3, 2.4, 0.1, 0, -0.2, code, buf.data());
                            }))
        << code;
  }
}

}  // namespace
