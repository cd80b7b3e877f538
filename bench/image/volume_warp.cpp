// Volume remap (nearest, trilinear, Lagrange tricubic: codes 1, 2, 4) and affine warp (codes 1, 2 and 6,
// Catmull-Rom) on 8u, 16u and 32f volumes of 64 x 64 x 16 and 256 x 256 x 64 voxels, against plain loops of
// the same definitions compiled with the build's flags (no peer offers these). Remap maps, built outside the
// timing: a rotation by 20 degrees about the volume's centre axis; a resize by 2 on every axis (a destination
// of the source's size reading the source's front half-box); a resize by 0.5 (a destination half the source
// on every axis). The affine warp rotates by 20 degrees about the depth axis and 10 about the row axis,
// through the volume's centre. The resize (codes 1, 2 and 4) by 2 on every axis (the source's front half-box
// into a destination of the source's size) and by 0.5; its loop takes per-axis taps and weights built once
// (voxel centres onto voxel centres, taps clamped to the volume) and sums every tap of a voxel. Packed rows
// and planes. A case's size is the source's bytes.
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "bench_support.h"
#include "image/image_bench.h"
#include "wyq/wyqimage.h"

namespace wyq::bench {

namespace {

struct Vol3 {
  int w, h, d;
  size_t count() const { return size_t(w) * h * d; }
};
constexpr Vol3 kSmallVol{64, 64, 16}, kLargeVol{256, 256, 64};
Sizes volSizes(int e) { return {kSmallVol.count() * e, kLargeVol.count() * e}; }
// The start-up check's volume: rows of 38 (a tail at every vector width), even sides so that the resize
// by 2 of the front half-box fills the destination as it does at the timed sizes, and inside the 64 KiB
// check slots at every element size.
constexpr Vol3 kCheckVol{38, 10, 6};
Vol3 volFor(size_t bytes, int e) {
  if (forCheck(bytes)) return kCheckVol;
  return bytes == kSmallVol.count() * e ? kSmallVol : kLargeVol;
}

// The start-up check of a loop against the library (check data: integers over their range, 32f of either sign
// up to 2^24). Nearest picks the same voxel (halves to even in the remap and warp, a centre on a face the
// lower voxel in the resize): to the bit. The rest computes the same definitions at other precisions, the
// loops in double: integers a unit apart at most where the real results differ by under one; trilinear and
// the resize's cubic in single precision, 32f results within three passes of four units in the last place
// of 2^25 times the weights' absolute sum (at most 1.25): 64. The remap's and warp's cubic weights come from
// tables at distances of 1/100 interpolated linearly: over any fraction their 4 weights lie within 5.0e-5
// (Lagrange) and 1.5e-4 (Catmull-Rom) in sum of the formulas', the 64 products' within 3 * 1.25^2 times that
// (2.3e-4, 7.0e-4), on 16u values 15.2 and 45.6 (17 and 48 with the rounding and single-precision sums), on
// 32f values 3,903 and 11,679 (4,100 and 12,000); on 8u values under 1.
template <class T, int Interp, bool Tables>
Verify volumeCheck() {
  constexpr bool real = std::is_floating_point_v<T>;
  if constexpr (Interp == 1) return exactOn<T>();
  else if constexpr (!real && (sizeof(T) == 1 || Interp == 2 || !Tables)) return differentOn<T>(1);
  else if constexpr (!real) return differentOn<T>(Interp == 4 ? 17 : 48);
  else if constexpr (Interp == 2 || !Tables) return differentOn<T>(64);
  else return differentOn<T>(Interp == 4 ? 4100 : 12000);
}

template <class T>
constexpr const char* typeName() {
  return std::is_same_v<T, Wyq8u> ? "8u" : std::is_same_v<T, Wyq16u> ? "16u" : "32f";
}

// Four cubic weights at fraction t: Lagrange through nodes -1 … 2 (code 4) or Catmull-Rom (code 6).
template <int Interp>
inline void cubicWeights(double t, double w[4]) {
  if constexpr (Interp == 4) {
    w[0] = -t * (t - 1) * (t - 2) / 6, w[1] = (t + 1) * (t - 1) * (t - 2) / 2;
    w[2] = -(t + 1) * t * (t - 2) / 2, w[3] = (t + 1) * t * (t - 1) / 6;
  } else {
    const double t2 = t * t, t3 = t2 * t;
    w[0] = (-t3 + 2 * t2 - t) / 2, w[1] = (3 * t3 - 5 * t2 + 2) / 2, w[2] = (-3 * t3 + 4 * t2 + t) / 2,
    w[3] = (t3 - t2) / 2;
  }
}

inline int clampIndex(int i, int n) { return i < 0 ? 0 : i >= n ? n - 1 : i; }

// The value at (X, Y, Z) inside [0, w-1] x [0, h-1] x [0, d-1]: nearest (half to even), trilinear, or
// tricubic over 4 x 4 x 4 voxels (indices clamped to the volume at its faces), integers saturated.
template <class T, int Interp>
inline T sample(const T* s, const Vol3& v, double X, double Y, double Z) {
  const size_t row = v.w, plane = size_t(v.w) * v.h;
  if constexpr (Interp >= 4) {
    const int x0 = int(X), y0 = int(Y), z0 = int(Z);
    double wx[4], wy[4], wz[4];
    cubicWeights<Interp>(X - x0, wx), cubicWeights<Interp>(Y - y0, wy), cubicWeights<Interp>(Z - z0, wz);
    int xs[4], ys[4];
    for (int i = 0; i < 4; ++i) xs[i] = clampIndex(x0 - 1 + i, v.w), ys[i] = clampIndex(y0 - 1 + i, v.h);
    double r = 0;
    for (int k = 0; k < 4; ++k) {
      const T* p = s + clampIndex(z0 - 1 + k, v.d) * plane;
      double pl = 0;
      for (int j = 0; j < 4; ++j) {
        const T* q = p + ys[j] * row;
        pl += wy[j] * (wx[0] * q[xs[0]] + wx[1] * q[xs[1]] + wx[2] * q[xs[2]] + wx[3] * q[xs[3]]);
      }
      r += wz[k] * pl;
    }
    if constexpr (std::is_floating_point_v<T>) {
      return T(r);
    } else {
      constexpr double top = double(std::numeric_limits<T>::max());
      return T(r < 0 ? 0 : r > top ? top : r + 0.5);
    }
  } else if constexpr (Interp == 1) {
    const int x = int(std::nearbyint(X)), y = int(std::nearbyint(Y)), z = int(std::nearbyint(Z));
    return s[z * plane + y * row + x];
  } else {
    int x0 = int(X), y0 = int(Y), z0 = int(Z);
    if (x0 > v.w - 2) x0 = v.w - 2;
    if (y0 > v.h - 2) y0 = v.h - 2;
    if (z0 > v.d - 2) z0 = v.d - 2;
    const double fx = X - x0, fy = Y - y0, fz = Z - z0;
    const T* p = s + z0 * plane + y0 * row + x0;
    auto lerp2 = [&](const T* q) {
      const double a = q[0] + fx * (q[1] - q[0]), b = q[row] + fx * (q[row + 1] - q[row]);
      return a + fy * (b - a);
    };
    const double f = lerp2(p), g = lerp2(p + plane), r = f + fz * (g - f);
    if constexpr (std::is_floating_point_v<T>)
      return T(r);
    else
      return T(r + 0.5);
  }
}

inline bool inside(const Vol3& v, double X, double Y, double Z) {
  return X >= 0 && X <= v.w - 1 && Y >= 0 && Y <= v.h - 1 && Z >= 0 && Z <= v.d - 1;
}

struct RemapMaps {
  Vol3 dst;
  std::vector<float> x, y, z;
};

// kind 0 rotation, 1 resize by 2, 2 resize by 0.5.
std::shared_ptr<RemapMaps> remapMaps(int kind, const Vol3& s) {
  auto m = std::make_shared<RemapMaps>();
  m->dst = kind == 2 ? Vol3{s.w / 2, s.h / 2, s.d / 2} : s;
  const Vol3 d = m->dst;
  m->x.resize(d.count()), m->y.resize(d.count()), m->z.resize(d.count());
  const double a = 20 * M_PI / 180, cs = std::cos(a), sn = std::sin(a), cx = (s.w - 1) / 2.0, cy = (s.h - 1) / 2.0;
  size_t i = 0;
  for (int k = 0; k < d.d; ++k)
    for (int j = 0; j < d.h; ++j)
      for (int l = 0; l < d.w; ++l, ++i) {
        if (kind == 0) {
          m->x[i] = float(cx + cs * (l - cx) - sn * (j - cy)), m->y[i] = float(cy + sn * (l - cx) + cs * (j - cy));
          m->z[i] = float(k);
        } else {
          const double f = kind == 1 ? 0.5 : 2;
          m->x[i] = float(l * f), m->y[i] = float(j * f), m->z[i] = float(k * f);
        }
      }
  return m;
}

template <class T, int Interp>
__attribute__((noinline)) void plainRemap(const T* __restrict s, const Vol3& v, const RemapMaps& m,
                                          T* __restrict o) {
  const size_t n = m.dst.count();
  for (size_t i = 0; i < n; ++i) {
    const double X = m.x[i], Y = m.y[i], Z = m.z[i];
    if (inside(v, X, Y, Z)) o[i] = sample<T, Interp>(s, v, X, Y, Z);
  }
}

// Source-to-destination coefficients and their inverse (destination to source).
struct Affine {
  double c[3][4], inv[3][4];
};

Affine affineOf(const Vol3& v) {
  const double a = 20 * M_PI / 180, b = 10 * M_PI / 180;
  const double rz[3][3] = {{std::cos(a), -std::sin(a), 0}, {std::sin(a), std::cos(a), 0}, {0, 0, 1}};
  const double rx[3][3] = {{1, 0, 0}, {0, std::cos(b), -std::sin(b)}, {0, std::sin(b), std::cos(b)}};
  const double ctr[3] = {(v.w - 1) / 2.0, (v.h - 1) / 2.0, (v.d - 1) / 2.0};
  Affine t{};
  double r[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = 0;
      for (int k = 0; k < 3; ++k) r[i][j] += rx[i][k] * rz[k][j];
    }
  // x' = R (x - c) + c; the inverse of a rotation is its transpose.
  for (int i = 0; i < 3; ++i) {
    double sh = ctr[i], ish = ctr[i];
    for (int j = 0; j < 3; ++j) {
      t.c[i][j] = r[i][j], t.inv[i][j] = r[j][i];
      sh -= r[i][j] * ctr[j], ish -= r[j][i] * ctr[j];
    }
    t.c[i][3] = sh, t.inv[i][3] = ish;
  }
  return t;
}

template <class T, int Interp>
__attribute__((noinline)) void plainAffine(const T* __restrict s, const Vol3& v, const Affine& t, T* __restrict o) {
  const auto& q = t.inv;
  for (int k = 0; k < v.d; ++k)
    for (int j = 0; j < v.h; ++j) {
      T* row = o + (size_t(k) * v.h + j) * v.w;
      for (int l = 0; l < v.w; ++l) {
        const double X = q[0][0] * l + q[0][1] * j + q[0][2] * k + q[0][3];
        const double Y = q[1][0] * l + q[1][1] * j + q[1][2] * k + q[1][3];
        const double Z = q[2][0] * l + q[2][1] * j + q[2][2] * k + q[2][3];
        if (inside(v, X, Y, Z)) row[l] = sample<T, Interp>(s, v, X, Y, Z);
      }
    }
}

constexpr const char* kMapNames[] = {"rot20", "up2", "down2"};
constexpr const char* interpName(int interp) {
  return interp == 1 ? "_nearest" : interp == 2 ? "_trilinear" : interp == 4 ? "_lagrange" : "_catmullrom";
}

template <class T, int Interp>
void remapCases(int kind) {
  constexpr int e = sizeof(T);
  const std::string fname = std::string("wyqrRemap_") + typeName<T>() + "_C1V";
  using Fn = StatusCode (*)(const T*, Size3D, int32_t, int32_t, Box3D, const Wyq32f*, const Wyq32f*, const Wyq32f*,
                            int32_t, int32_t, T*, int32_t, int32_t, Size3D, int32_t);
  const auto fn = wyqFunction<Fn>(fname.c_str());
  if (!fn) return;
  const std::string label = std::string("VolumeRemap_") + typeName<T>() + "_C1V_" + kMapNames[kind] +
                            interpName(Interp);
  registerPair(
      label, "loop",
      [=](size_t bytes) {
        const Vol3 v = volFor(bytes, e);
        const auto m = remapMaps(kind, v);
        const T* a = reinterpret_cast<const T*>(src());
        T* o = reinterpret_cast<T*>(dst());
        const Vol3 d = m->dst;
        return [=] {
          fn(a, {v.w, v.h, v.d}, v.w * e, v.w * v.h * e, {0, 0, 0, v.w, v.h, v.d}, m->x.data(), m->y.data(),
             m->z.data(), d.w * 4, d.w * d.h * 4, o, d.w * e, d.w * d.h * e, {d.w, d.h, d.d}, Interp);
        };
      },
      [=](size_t bytes) {
        const Vol3 v = volFor(bytes, e);
        const auto m = remapMaps(kind, v);
        const T* a = reinterpret_cast<const T*>(src());
        T* o = reinterpret_cast<T*>(dst());
        return [=] { plainRemap<T, Interp>(a, v, *m, o); };
      },
      volumeCheck<T, Interp, true>(), volSizes(e));
}

template <class T, int Interp>
void affineCases() {
  constexpr int e = sizeof(T);
  const std::string fname = std::string("wyqrWarpAffine_") + typeName<T>() + "_C1V";
  using Fn = StatusCode (*)(const T*, Size3D, int32_t, int32_t, Box3D, T*, int32_t, int32_t, Box3D,
                            const double[3][4], int32_t, Wyq8u*);
  const auto fn = wyqFunction<Fn>(fname.c_str());
  if (!fn) return;
  const std::string label =
      std::string("VolumeWarpAffine_") + typeName<T>() + "_C1V_rot" + interpName(Interp);
  registerPair(
      label, "loop",
      [=](size_t bytes) {
        const Vol3 v = volFor(bytes, e);
        auto t = std::make_shared<Affine>(affineOf(v));
        const T* a = reinterpret_cast<const T*>(src());
        T* o = reinterpret_cast<T*>(dst());
        const Box3D box{0, 0, 0, v.w, v.h, v.d};
        return [=] {
          fn(a, {v.w, v.h, v.d}, v.w * e, v.w * v.h * e, box, o, v.w * e, v.w * v.h * e, box, t->c, Interp,
             nullptr);
        };
      },
      [=](size_t bytes) {
        const Vol3 v = volFor(bytes, e);
        auto t = std::make_shared<Affine>(affineOf(v));
        const T* a = reinterpret_cast<const T*>(src());
        T* o = reinterpret_cast<T*>(dst());
        return [=] { plainAffine<T, Interp>(a, v, *t, o); };
      },
      volumeCheck<T, Interp, true>(), volSizes(e));
}


// ---- resize ----------------------------------------------------------------------------------------------

// Taps and weights of each destination index along one axis of a resize by f.
struct AxisPlan {
  int taps;
  std::vector<int> idx;
  std::vector<double> w;
};

AxisPlan axisPlan(int interp, int n, int srcN, double f) {
  AxisPlan p;
  p.taps = interp == 1 ? 1 : interp == 2 ? 2 : 4;
  p.idx.resize(size_t(n) * p.taps), p.w.resize(size_t(n) * p.taps);
  for (int i = 0; i < n; ++i) {
    int* ix = &p.idx[size_t(i) * p.taps];
    double* w = &p.w[size_t(i) * p.taps];
    if (interp == 1) {
      // A centre on a voxel face takes the lower voxel, as the library defines it.
      ix[0] = clampIndex(int((i + 0.5) / f - 1e-10), srcN), w[0] = 1;
      continue;
    }
    const double pos = (i + 0.5) / f - 0.5, fl = std::floor(pos), t = pos - fl;
    if (interp == 2) {
      ix[0] = clampIndex(int(fl), srcN), ix[1] = clampIndex(int(fl) + 1, srcN), w[0] = 1 - t, w[1] = t;
    } else {
      cubicWeights<4>(t, w);
      for (int k = 0; k < 4; ++k) ix[k] = clampIndex(int(fl) - 1 + k, srcN);
    }
  }
  return p;
}

struct ResizePlan {
  Vol3 dst;
  AxisPlan x, y, z;
};

template <class T>
__attribute__((noinline)) void plainResize(const T* __restrict s, const Vol3& v, const ResizePlan& p,
                                           T* __restrict o) {
  const size_t row = v.w, plane = size_t(v.w) * v.h;
  const int tx = p.x.taps, ty = p.y.taps, tz = p.z.taps;
  for (int k = 0; k < p.dst.d; ++k)
    for (int j = 0; j < p.dst.h; ++j) {
      T* out = o + (size_t(k) * p.dst.h + j) * p.dst.w;
      for (int l = 0; l < p.dst.w; ++l) {
        double r = 0;
        for (int c = 0; c < tz; ++c)
          for (int b = 0; b < ty; ++b) {
            const T* q = s + p.z.idx[k * tz + c] * plane + p.y.idx[j * ty + b] * row;
            const double wzy = p.z.w[k * tz + c] * p.y.w[j * ty + b];
            double h = 0;
            for (int a = 0; a < tx; ++a) h += p.x.w[l * tx + a] * q[p.x.idx[l * tx + a]];
            r += wzy * h;
          }
        if constexpr (std::is_floating_point_v<T>) {
          out[l] = T(r);
        } else {
          constexpr double top = double(std::numeric_limits<T>::max());
          out[l] = T(r < 0 ? 0 : r > top ? top : r + 0.5);
        }
      }
    }
}

// kind 1: by 2 from the front half-box; kind 2: by 0.5.
template <class T, int Interp>
void resizeCases(int kind) {
  constexpr int e = sizeof(T);
  const std::string fname = std::string("wyqrResize_") + typeName<T>() + "_C1V";
  using Fn = StatusCode (*)(const T*, Size3D, int32_t, int32_t, Box3D, T*, int32_t, int32_t, Box3D, double, double,
                            double, double, double, double, int32_t, Wyq8u*);
  using SizeFn = StatusCode (*)(Box3D, Box3D, int32_t, int32_t, int32_t*);
  const auto fn = wyqFunction<Fn>(fname.c_str());
  const auto sizeFn = wyqFunction<SizeFn>("wyqrResizeGetBufSize");
  if (!fn || !sizeFn) return;
  const double f = kind == 1 ? 2.0 : 0.5;
  const auto dstOf = [=](const Vol3& v) { return kind == 1 ? v : Vol3{v.w / 2, v.h / 2, v.d / 2}; };
  const auto voiOf = [=](const Vol3& v) {
    return kind == 1 ? Box3D{0, 0, 0, v.w / 2, v.h / 2, v.d / 2} : Box3D{0, 0, 0, v.w, v.h, v.d};
  };
  const std::string label = std::string("VolumeResize_") + typeName<T>() + "_C1V_" + kMapNames[kind] +
                            interpName(Interp);
  registerPair(
      label, "loop",
      [=](size_t bytes) {
        const Vol3 v = volFor(bytes, e), d = dstOf(v);
        const Box3D sv = voiOf(v), dv{0, 0, 0, d.w, d.h, d.d};
        int32_t n = 0;
        sizeFn(sv, dv, 1, Interp, &n);
        auto buf = std::make_shared<std::vector<Wyq8u>>(size_t(n));
        const T* a = reinterpret_cast<const T*>(src());
        T* o = reinterpret_cast<T*>(dst());
        return [=] {
          fn(a, {v.w, v.h, v.d}, v.w * e, v.w * v.h * e, sv, o, d.w * e, d.w * d.h * e, dv, f, f, f, 0, 0, 0, Interp,
             buf->data());
        };
      },
      [=](size_t bytes) {
        const Vol3 v = volFor(bytes, e), d = dstOf(v);
        auto p = std::make_shared<ResizePlan>(
            ResizePlan{d, axisPlan(Interp, d.w, v.w, f), axisPlan(Interp, d.h, v.h, f), axisPlan(Interp, d.d, v.d, f)});
        const T* a = reinterpret_cast<const T*>(src());
        T* o = reinterpret_cast<T*>(dst());
        return [=] { plainResize<T>(a, v, *p, o); };
      },
      volumeCheck<T, Interp, false>(), volSizes(e));
}

template <class T>
void typeCases() {
  for (int kind = 0; kind < 3; ++kind) {
    remapCases<T, 1>(kind);
    remapCases<T, 2>(kind);
    remapCases<T, 4>(kind);
  }
  affineCases<T, 1>();
  affineCases<T, 2>();
  affineCases<T, 6>();
  for (int kind = 1; kind < 3; ++kind) {
    resizeCases<T, 1>(kind);
    resizeCases<T, 2>(kind);
    resizeCases<T, 4>(kind);
  }
}

void registerVolumeWarpCases() {
  typeCases<Wyq8u>();
  typeCases<Wyq16u>();
  typeCases<Wyq32f>();
}

}  // namespace

const CaseSource kVolumeWarpCases(registerVolumeWarpCases);

}  // namespace wyq::bench
