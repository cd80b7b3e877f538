// The linear and nearest affine warp against a per-pixel model written from the warp's definition: the
// spec's own span tables decide which pixels are written and by which rule, points are the running sums
// of the definition, integer parts follow the two-rounding rule literally, and each member blends in its
// own order. Whole destinations and small tiles at the last row and column, every type, layout and
// border word, random affine transforms; the destination outside the tile must stay as it was.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "image/warp/warp.h"
#include "image/warp/warp_proc.h"
#include "support/random.h"

namespace {

namespace wp = wyq::WYQ_CODE::image::warp;
using wyq::test::Rng;

// True for the floating types: 0.5 survives the cast there and truncates to 0 in an integer type.
template <class T>
constexpr bool kF = static_cast<T>(0.5) != 0;
// The type the blending is computed in: double for 64f, float for all others. Float holds each 8
// and 16 bit value exactly, so only the blend itself rounds.
template <class T>
using A = std::conditional_t<sizeof(T) == 8, double, float>;

template <class T>
int32_t typeCode() {
  if (sizeof(T) == 1) return Elem8u;
  if (kF<T>) return sizeof(T) == 4 ? Elem32f : Elem64f;
  // Only the two 16 bit types get this far, and -1 stays negative only in the signed one.
  return static_cast<T>(-1) < 0 ? Elem16s : Elem16u;
}

// ---- the model ----

// The two-rounding integer part, as defined (default rounding mode).
int32_t ipart(double v) {
  // Rounds to nearest with ties to even. Values outside int32, and NaN, give INT32_MIN, which is
  // what the x86 conversion instructions return.
  auto cvt = [](double x) -> int32_t {
    const double r = std::nearbyint(x);
    return r >= -2147483648.0 && r <= 2147483647.0 ? static_cast<int32_t>(r) : INT32_MIN;
  };
  const int32_t r = cvt(v);
  // An exact integer is returned as it is. Otherwise v - 0.5 is rounded: 2.7 becomes 2.2 and gives
  // 2, and -0.3 becomes -0.8 and gives -1. This is not quite floor: for -1e-20 the subtraction
  // yields exactly -0.5, which rounds to 0 and not to -1. Replacing it by std::floor would move
  // such pixels.
  if (v - static_cast<double>(r) == 0) return r;
  return cvt(v - 0.5);
}

template <class T>
T storeOf(A<T> r) {
  if constexpr (kF<T>) {
    return static_cast<T>(r);
  } else {
    // Rounding comes first, then saturation: 2.5 becomes 2, and 300.6 becomes 301 and then 255 for
    // 8u. A result beyond int32 turns into INT32_MIN and so ends at the low limit, even if it was
    // positive.
    int32_t i = r >= -2147483648.0f && r < 2147483648.0f ? static_cast<int32_t>(std::nearbyint(r)) : INT32_MIN;
    const int32_t lo = static_cast<T>(-1) < 0 ? -32768 : 0, hi = sizeof(T) == 1 ? 255 : lo < 0 ? 32767 : 65535;
    return static_cast<T>(i < lo ? lo : i > hi ? hi : i);
  }
}

template <class T>
A<T> blendOf(T tl, T tr, T bl, T br, A<T> fx, A<T> fy, int order) {
  A<T> d1, d2;
  // Integer samples are subtracted as ints, which is exact; floating samples are subtracted in the
  // blend type and may round.
  if constexpr (kF<T>) d1 = A<T>(tr) - A<T>(tl), d2 = A<T>(br) - A<T>(bl);
  else d1 = A<T>(int(tr) - int(tl)), d2 = A<T>(int(br) - int(bl));
  const A<T> top = d1 * fx + A<T>(tl);
  const A<T> prod = d2 * fx;
  // The three forms all mean bl + prod - top and differ only in which operation rounds first.
  // Results are compared byte by byte, so a floating result can differ in its last bit when the
  // wrong order is used.
  A<T> s = order == 1 ? (prod - top) + A<T>(bl) : order == 2 ? (A<T>(bl) - top) + prod : (prod + A<T>(bl)) - top;
  return top + fy * s;
}

// The border-rule order of the constant kernels, per member and channel (the member table).
template <class T, int C>
int constOrder(int k) {
  // The choice depends on the channel index only for 8u with three channels, where channel 2 uses
  // order 1 and the others order 3. Of the remaining three-channel types, 64f and 16s use order 3,
  // while 16u and 32f fall through to order 2.
  if (C == 1) return 1;
  if (C == 4) return 3;
  if (sizeof(T) == 1) return k == 2 ? 1 : 3;
  if (sizeof(T) == 8) return 3;
  if (!kF<T> && static_cast<T>(-1) < 0) return 3;
  return 2;
}

// A zero-filled image of interleaved pixels: c channels of e bytes each. Its type is chosen at
// each access, so T must have size e.
struct Img {
  int w, h, c, e;
  std::vector<uint8_t> bytes;
  // The padding is counted in elements per row, not bytes: 13 columns, 3 channels and a pad of 5
  // make 44 elements, or 88 bytes for 16u. It makes the step differ from the packed row length, so
  // code that ignores the step fails.
  Img(int w_, int h_, int c_, int e_, int pad = 0) : w(w_), h(h_), c(c_), e(e_), bytes((size_t)(w * c + pad) * e * h) {}
  intptr_t step() const { return bytes.size() / h; }
  template <class T>
  T* at(int x, int y) {
    return reinterpret_cast<T*>(bytes.data() + y * step() + (size_t)x * c * e);
  }
};

// A view of one span table. Entry 0 belongs to row first, not to row 0, and a null table behaves
// like an empty one.
struct Span {
  const WarpRowSpan* rows;
  int32_t first, last;
  bool has(int x, int y) const {
    // The row must be tested before the table is indexed, as rows outside first to last have no
    // entry.
    if (!rows || y < first || y > last) return false;
    return x >= rows[y - first].xFirst && x <= rows[y - first].xLast;
  }
  // The row's first column within [lo, hi], or hi + 1.
  int start(int y, int lo, int hi) const {
    // Returning hi + 1 makes the callers' column loops run zero times. With a span of 4 to 9, the
    // range 6 to 20 starts at 6, while 10 to 20 has no common column and gives 21.
    if (!rows || y < first || y > last) return hi + 1;
    const int a = std::max(rows[y - first].xFirst, lo);
    return a <= std::min(rows[y - first].xLast, hi) ? a : hi + 1;
  }
};

// The reference warp. run picks the rule for each pixel, point supplies its source position, and
// nearest, inner, borderRule or clamped writes it. sLX and sLY are the last valid source column
// and row, not the sizes.
template <class T, int C>
struct Model {
  const WarpSpec* s;
  Img* src;
  Img* dst;
  const T* border;
  int sLX, sLY;

  const T* sp(int x, int y) { return src->at<T>(x, y); }
  T* dp(int x, int y) { return dst->at<T>(x, y); }

  // Point of (x, y) for a kernel whose rows start at row0 and whose row starts at column x0.
  void point(int row0, int x0, int x, int y, bool recompute, double& xs, double& ys) {
    // Positions are built by repeated addition because each addition rounds, and a closed formula
    // would differ in the last bits. The result therefore depends on where the sum starts, so
    // callers must pass the same start row and column as the member under test.
    const double* c = s->inverseCoeffs;
    double rx = c[1] * row0 + c[2], ry = row0 * c[4] + c[5];
    for (int r = row0; r < y; ++r) rx += c[1], ry += c[4];
    // In this mode the row term is computed afresh for each row and does not carry rounding from
    // the rows above; the columns are still summed.
    if (recompute) rx = c[1] * y + c[2], ry = y * c[4] + c[5];
    xs = c[0] * x0 + rx, ys = c[3] * x0 + ry;
    for (int i = x0; i < x; ++i) xs += c[0], ys += c[3];
  }

  void nearest(double xs, double ys, T* d) {
    auto idx = [](double v, int last) {
      // Truncation goes towards zero, so -0.7 gives trunc(-0.2) = 0. The comparison with the last
      // index is made on the double, before the cast, so a huge position never reaches the
      // conversion to int.
      const double t = std::trunc(v + 0.5);
      return t < 0 ? 0 : t >= last ? last : static_cast<int>(t);
    };
    std::memcpy(d, sp(idx(xs, sLX), idx(ys, sLY)), sizeof(T) * C);
  }

  void inner(double xs, double ys, T* d) {
    int ix = std::max(ipart(xs), 0), iy = std::max(ipart(ys), 0);
    // On the last column the right tap would lie outside, so the index steps back by one. With sLX
    // = 12 and xs = 12 it becomes 11 and the fraction 1, which yields sample 12. The fractions
    // must be taken after this adjustment.
    if (ix == sLX) ix = sLX - 1;
    if (iy == sLY) iy = sLY - 1;
    const A<T> fx = A<T>(xs - ix), fy = A<T>(ys - iy);
    for (int k = 0; k < C; ++k)
      d[k] = storeOf<T>(blendOf<T>(sp(ix, iy)[k], sp(ix + 1, iy)[k], sp(ix, iy + 1)[k], sp(ix + 1, iy + 1)[k], fx, fy, 1));
  }

  void borderRule(double xs, double ys, T* d) {
    const int ix = ipart(xs), iy = ipart(ys);
    const A<T> fx = A<T>(xs - ix), fy = A<T>(ys - iy);
    // Each of the four taps is checked on its own and replaced by the border value when it is
    // outside, so an edge pixel mixes image and border. The 64 bit coordinates keep ix + 1 from
    // overflowing when ix is the largest int.
    auto tap = [&](int64_t x, int64_t y) { return x >= 0 && x <= sLX && y >= 0 && y <= sLY ? sp(int(x), int(y)) : border; };
    for (int k = 0; k < C; ++k)
      d[k] = storeOf<T>(blendOf<T>(tap(ix, iy)[k], tap(ix + int64_t{1}, iy)[k], tap(ix, iy + int64_t{1})[k],
                                   tap(ix + int64_t{1}, iy + int64_t{1})[k], fx, fy, constOrder<T, C>(k)));
  }

  void clamped(double xs, double ys, T* d) {
    // Only the indices are clamped; the fractions still come from the unclamped position. Left of
    // the image, for instance at ix = -3, both columns become 0, the horizontal difference is 0
    // and the fraction has no influence.
    const int ix = ipart(xs), iy = ipart(ys);
    const A<T> fx = A<T>(xs - ix), fy = A<T>(ys - iy);
    auto cl = [](int64_t v, int last) { return v < 0 ? 0 : v > last ? last : int(v); };
    const int x0 = cl(ix, sLX), x1 = cl(ix + int64_t{1}, sLX), y0 = cl(iy, sLY), y1 = cl(iy + int64_t{1}, sLY);
    for (int k = 0; k < C; ++k)
      d[k] = storeOf<T>(blendOf<T>(sp(x0, y0)[k], sp(x1, y0)[k], sp(x0, y1)[k], sp(x1, y1)[k], fx, fy, 1));
  }

  // The tile x0..x1, y0..y1 (cropped); returns the status the member must return.
  StatusCode run(bool linear, int tx, int ty, int tx1, int ty1) {
    // The low four bits select the border kind; the next four are flags for the sides, and 0xF0
    // means that all of them are set.
    const int word = s->borderType, kind = word & 0xF, sides = word & 0xF0;
    // The constant border fills the whole tile first and the spans overwrite it afterwards. This
    // also happens for 0xF6, which then writes only the inner spans. Integer shifts place their
    // border pixel by pixel below.
    if (kind == 6 && !s->rightAngle)
      for (int y = ty; y <= ty1; ++y)
        for (int x = tx; x <= tx1; ++x) std::memcpy(dp(x, y), border, sizeof(T) * C);
    bool wrote = false;
    if (s->rightAngle) {
      const WarpRightAngle& r = *s->rightAngle;
      for (int y = ty; y <= ty1; ++y)
        for (int x = tx; x <= tx1; ++x) {
          // The integer shift is undone in 64 bits, so that a large shift cannot overflow the
          // subtraction.
          const int64_t sx = int64_t{x} - r.shiftX, sy = int64_t{y} - r.shiftY;
          const bool in = sx >= 0 && sx <= sLX && sy >= 0 && sy <= sLY;
          if (in) {
            std::memcpy(dp(x, y), sp(int(sx), int(sy)), sizeof(T) * C);
          } else if (kind == 6) {
            std::memcpy(dp(x, y), border, sizeof(T) * C);
          } else if (kind == 1 && sides != 0xF0) {
            // Replication applies only while not all side flags are set. With 0xF1 a pixel outside
            // the source stays as it was, just as with kind 7.
            const int cx = sx < 0 ? 0 : sx > sLX ? sLX : int(sx), cy = sy < 0 ? 0 : sy > sLY ? sLY : int(sy);
            std::memcpy(dp(x, y), sp(cx, cy), sizeof(T) * C);
          } else {
            continue;
          }
          wrote = true;
        }
      return wrote ? StatusOk : WarnQuadOutside;
    }
    const Span in{s->innerSpans, s->innerRowFirst, s->innerRowLast};
    const Span out{s->edgeSpans, s->edgeRowFirst, s->edgeRowLast};
    // In these cases only pixels of the inner spans are written and the rest of the tile keeps its
    // contents.
    const bool mem = sides == 0xF0 || kind == 7;
    const bool rec = linear && sizeof(T) == 8;
    StatusCode st = StatusOk;
    if (mem) {
      // The row sum starts at the first row that is both inside the tile and inside the span
      // table, and the column sum at the first written column of each row. Starting at the tile
      // corner instead would add up different roundings.
      const int row0 = std::max(in.first, ty);
      for (int y = ty; y <= ty1; ++y) {
        const int x0 = in.start(y, tx, tx1);
        for (int x = x0; x <= tx1 && in.has(x, y); ++x) {
          double xs, ys;
          point(row0, x0, x, y, rec, xs, ys);
          linear ? inner(xs, ys, dp(x, y)) : nearest(xs, ys, dp(x, y));
          wrote = true;
        }
      }
      st = wrote ? StatusOk : WarnQuadOutside;
    } else if (kind == 6) {
      // Here the sums start from the edge spans, which hold the pixels that touch the image at
      // all. Those also in the inner spans use the plain blend, the others the border rule. The
      // status stays StatusOk even if no pixel is hit, since the tile was already filled.
      const int row0 = std::max(out.first, ty);
      for (int y = ty; y <= ty1; ++y) {
        const int x0 = out.start(y, tx, tx1);
        for (int x = x0; x <= tx1 && out.has(x, y); ++x) {
          double xs, ys;
          point(row0, x0, x, y, rec, xs, ys);
          if (!linear) nearest(xs, ys, dp(x, y));
          else if (in.has(x, y)) inner(xs, ys, dp(x, y));
          else borderRule(xs, ys, dp(x, y));
        }
      }
    } else {
      // What remains is replication with at most some side flags set. All pixels of the tile are
      // written, so both sums start at its top left corner.
      for (int y = ty; y <= ty1; ++y)
        for (int x = tx; x <= tx1; ++x) {
          double xs, ys;
          point(ty, tx, x, y, rec, xs, ys);
          if (!linear) nearest(xs, ys, dp(x, y));
          else if (in.has(x, y)) inner(xs, ys, dp(x, y));
          else clamped(xs, ys, dp(x, y));
        }
    }
    return st;
  }
};

// ---- the members under test ----

template <class T, int C, bool L>
struct Fn;
// Ties the two function names for one type and channel count to Fn, so that the sweeps can pick
// the member by template arguments. t and c are pasted into the names; T and C are the matching
// C++ type and count and have to agree with them.
#define WYQ_T_FN(t, T, c, C)                                                                                 \
  template <>                                                                                                \
  struct Fn<T, C, false> {                                                                                   \
    static constexpr auto f = &wp::owniWarpAffineNearest_##t##_##c##R_L;                                      \
  };                                                                                                         \
  template <>                                                                                                \
  struct Fn<T, C, true> {                                                                                    \
    static constexpr auto f = &wp::owniWarpAffineLinear_##t##_##c##R_L;                                       \
  };
#define WYQ_T_FN3(t, T) WYQ_T_FN(t, T, C1, 1) WYQ_T_FN(t, T, C3, 3) WYQ_T_FN(t, T, C4, 4)
WYQ_T_FN3(8u, Wyq8u)
WYQ_T_FN3(16u, Wyq16u)
WYQ_T_FN3(16s, Wyq16s)
WYQ_T_FN3(32f, Wyq32f)
WYQ_T_FN3(64f, Wyq64f)

struct SpecBlock {
  std::vector<uint8_t> mem, init;
  // This value stands when the size query fails and the constructor returns early with empty
  // vectors, so st must be checked before spec() is used.
  StatusCode st = ErrSize;
  SpecBlock(int interp, int sw, int sh, int dw, int dh, int type, const double* c, int dir, int nch, int word,
            const double* value, int smooth = 0) {
    int64_t spec = 0, ib = 0;
    if (wp::owniWarpAffineGetSize_L(sw, sh, dw, dh, type, c, interp, dir, word, &spec, &ib) < 0) return;
    mem.assign(spec, 0);
    init.assign(ib, 0);
    st = wp::owniWarpAffineInit_L(interp, sw, sh, dw, dh, type, c, dir, nch, 0, 0, word, value, smooth, wp::kTagWarp,
                                  mem.data(), init.data());
  }
  // Finds the record again from the start of the block. The members under test are given the start
  // of the block itself, not this pointer.
  const WarpSpec* spec() const { return wp::specIn(mem.data()); }
};

template <class T>
void fillSource(Img& img, uint64_t seed) {
  Rng r(seed);
  for (int y = 0; y < img.h; ++y)
    for (int i = 0; i < img.w * img.c; ++i) {
      T* p = img.at<T>(0, y) + i;
      // Floating sources include negative and fractional values; integer sources keep the low bits
      // of the generator and so can reach both ends of their range. Row padding stays zero.
      if constexpr (kF<T>) *p = T(r.unit() * 200 - 50);
      else *p = T(r.next());
    }
}

struct Transform {
  const char* what;
  double c[6];
};

// Forward maps of a 13 x 11 source into a 17 x 15 destination.
std::vector<Transform> transforms() {
  std::vector<Transform> v;
  // Rotates by deg and scales by s so that the source point (cx, cy) lands on (tx, ty). With no
  // rotation and scale 1, the first set would reduce to a shift of 8 - 6 = 2 in x and 7 - 5 = 2 in
  // y.
  auto rot = [](double deg, double s, double cx, double cy, double tx, double ty) {
    const double a = deg * M_PI / 180, cs = std::cos(a) * s, sn = std::sin(a) * s;
    Transform t{"rotation", {cs, -sn, 0, sn, cs, 0}};
    t.c[2] = tx - (cs * cx - sn * cy), t.c[5] = ty - (sn * cx + cs * cy);
    return t;
  };
  v.push_back(rot(30, 1, 6, 5, 8, 7));
  v.push_back(rot(-77, 1.3, 6, 5, 8, 7));   // magnification
  v.push_back(rot(200, 0.45, 6, 5, 8, 7));  // minification
  v.push_back({"shear", {1, 0.4, 1.25, 0.3, 1, 0.5}});
  v.push_back({"mirror", {-1, 0, 14.5, 0, 1, 1.5}});
  v.push_back({"scale", {1.5, 0, -2.25, 0, 0.75, 3.5}});
  // Half a pixel is not an integer shift, so this map goes through interpolation, while the next
  // one takes the shift record and the last one misses the destination.
  v.push_back({"half shift", {1, 0, 0.5, 0, 1, 0.5}});
  v.push_back({"whole shift", {1, 0, 3, 0, 1, -2}});
  v.push_back({"whole shift off", {1, 0, 40, 0, 1, 1}});
  return v;
}

// Both vectors must have the same length. The result is the byte offset of the first difference,
// or -1 if there is none.
long firstDiff(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return long(i);
  return -1;
}

struct Tile {
  int x, y, w, h;
};

// The source's and destination's sizes, the maps and the tiles of a sweep.
struct Geometry {
  int sw, sh, dw, dh;
  std::vector<Transform> maps;
  std::vector<Tile> tiles;
};
Geometry smallGeometry() {
  // The tiles are the whole destination, its last pixel, a piece of the last row, a piece of the
  // last column, one reaching past the right edge (12 + 7 = 19 of 17 columns, hence the cropping
  // warning) and one fully inside.
  return {13, 11, 17, 15, transforms(), {{0, 0, 17, 15}, {16, 14, 1, 1}, {3, 14, 9, 1}, {16, 2, 1, 11}, {12, 10, 7, 5}, {5, 4, 7, 5}}};
}

template <class T, int C, bool L>
void sweep(const int* words, int nWords, const Geometry& g = smallGeometry()) {
  const int sw = g.sw, sh = g.sh, dw = g.dw, dh = g.dh;
  Img src(sw, sh, C, sizeof(T), 5);
  fillSource<T>(src, 7 + C + sizeof(T));
  // The values are chosen to hit the conversion limits: -7.25 becomes 0 in the unsigned types,
  // 300.5 becomes 255 for 8u and 300 for the 16 bit types, and 1e10 saturates in each integer
  // type.
  const double value[4] = {-7.25, 300.5, 40.5, 1e10};
  uint8_t buffer[64];
  for (const Transform& t : g.maps)
    for (int wi = 0; wi < nWords; ++wi) {
      SpecBlock b(L ? WarpLinear : WarpNearest, sw, sh, dw, dh, typeCode<T>(), t.c, WarpForward, C, words[wi], value);
      ASSERT_GE(b.st, 0) << t.what << " word " << words[wi];
      const WarpSpec* s = b.spec();
      if (s->simpleSpec) continue;  // the shift/scale fast path, checked against its own model below
      T border[C];
      for (int k = 0; k < C; ++k) {
        const double v = value[k];
        if constexpr (kF<T>) border[k] = T(v);
        else {
          const double lo = static_cast<T>(-1) < 0 ? -32768 : 0, hi = sizeof(T) == 1 ? 255 : lo < 0 ? 32767 : 65535;
          border[k] = T(v <= lo ? lo : v >= hi ? hi : std::nearbyint(v));
        }
      }
      for (const Tile& tile : g.tiles) {
        Img got(dw, dh, C, sizeof(T), 3), want(dw, dh, C, sizeof(T), 3);
        // Both images start with the same varying pattern, so pixels and padding that should stay
        // untouched are compared as strictly as the written ones.
        for (size_t i = 0; i < got.bytes.size(); ++i) got.bytes[i] = want.bytes[i] = uint8_t(0x5A + i * 13);
        const int x1 = std::min(tile.x + tile.w, dw) - 1, y1 = std::min(tile.y + tile.h, dh) - 1;
        // If initialisation ended with a warning, the member must return that same warning and
        // write nothing, so the model is not run and want keeps its pattern.
        StatusCode ws = b.st != StatusOk ? b.st : StatusOk;
        if (b.st == StatusOk) {
          Model<T, C> m{s, &src, &want, border, sw - 1, sh - 1};
          const StatusCode path = m.run(L, tile.x, tile.y, x1, y1);
          const bool crop = tile.x + tile.w > dw || tile.y + tile.h > dh;
          // Only the linear 16u, 16s and 32f members report that a tile was missed. Nearest and
          // the linear 8u and 64f members return StatusOk there. Where both apply, the miss takes
          // precedence over the cropping warning.
          const bool pathStatus = L && sizeof(T) != 1 && sizeof(T) != 8;
          ws = pathStatus && path != StatusOk ? path : crop ? WarnCropped : StatusOk;
        }
        // The destination pointer addresses the first pixel of the tile, while its position is
        // passed separately. The model works with absolute coordinates in the full image, so a
        // mix-up of the two shows as pixels in the wrong place.
        const StatusCode st = Fn<T, C, L>::f(src.at<T>(0, 0), src.step(), got.at<T>(tile.x, tile.y), got.step(), tile.x,
                                             tile.y, tile.w, tile.h, reinterpret_cast<const WarpSpec*>(b.mem.data()),
                                             buffer);
        ASSERT_EQ(st, ws) << t.what << " word " << words[wi] << " tile " << tile.x << "," << tile.y;
        ASSERT_EQ(firstDiff(got.bytes, want.bytes), -1) << t.what << " word 0x" << std::hex << words[wi] << std::dec << " tile "
                                         << tile.x << "," << tile.y << " " << tile.w << "x" << tile.h;
      }
    }
}

const int kWords[] = {1, 6, 7, 0xF0, 0x11, 0x16, 0xF1, 0xF6, 0xF7};

template <class T, bool L>
void sweepType() {
  sweep<T, 1, L>(kWords, 9);
  sweep<T, 3, L>(kWords, 9);
  sweep<T, 4, L>(kWords, 9);
}

TEST(WarpAffineProcessing, NearestMatchesModel) {
  sweepType<Wyq8u, false>();
  sweepType<Wyq16u, false>();
  sweepType<Wyq16s, false>();
  sweepType<Wyq32f, false>();
  sweepType<Wyq64f, false>();
}

TEST(WarpAffineProcessing, LinearMatchesModel) {
  sweepType<Wyq8u, true>();
  sweepType<Wyq16u, true>();
  sweepType<Wyq16s, true>();
  sweepType<Wyq32f, true>();
  sweepType<Wyq64f, true>();
}

// Rows of up to three blocks of pixels and five more (53 columns), the source 40 x 23: rotations about the
// centres (30 degrees, -77 degrees magnified), a shear and a magnifying scale (inner runs of every length up
// to the row's, the clamped runs across the tile, run tails of every length: 8u one channel takes them in
// lanes on tiles this narrow), tiles starting at odd columns, the last column and row.
TEST(WarpAffineProcessing, LinearWideRowsMatchModel) {
  // The fixed points are the centres of the two images: (19.5, 11) for 40 x 23 and (26, 15) for 53
  // x 31.
  auto rot = [](double deg, double s) {
    const double a = deg * M_PI / 180, cs = std::cos(a) * s, sn = std::sin(a) * s, cx = 19.5, cy = 11, tx = 26, ty = 15;
    return Transform{"rotation", {cs, -sn, tx - (cs * cx - sn * cy), sn, cs, ty - (sn * cx + cs * cy)}};
  };
  const Geometry g{40, 23, 53, 31,
                   {rot(30, 1), rot(-77, 1.3), {"shear", {1.25, 0.3, 1.5, 0.1, 1.2, 0.5}}, {"scale", {1.5, 0, 0.25, 0, 1.25, 1.5}}},
                   {{0, 0, 53, 31}, {5, 3, 47, 21}, {1, 30, 52, 1}, {52, 0, 1, 31}}};
  const int words[] = {1, 6, 7, 0x16};
  sweep<Wyq8u, 1, true>(words, 4, g);
  sweep<Wyq8u, 3, true>(words, 4, g);
  sweep<Wyq32f, 1, true>(words, 4, g);
  sweep<Wyq32f, 3, true>(words, 4, g);
  sweep<Wyq32f, 4, true>(words, 4, g);
  sweep<Wyq64f, 3, true>(words, 4, g);
  sweep<Wyq64f, 4, true>(words, 4, g);
}

// ---- the linear shift/scale fast path (16u, 16s, 32f) ----

namespace fast {

// One pixel from the sub-spec's row and column entries: both taps inside by the resize kernels'
// separable blend; an entry before (-1) or after (N - 1) the image by the strip formulas, the in-image
// axis first and the border value last.
template <class T, int C>
void pixel(const WarpSimpleSpec* sub, Img& src, int x, int y, const T* B, T* d) {
  const WarpSimpleAxis &ra = sub->rowAxis, &ca = sub->colAxis;
  // The tables start at the first destination row and column they cover, so that start is
  // subtracted. The caller must stay inside the covered rectangle.
  const int yi = ra.indexTable[y - ra.dstFirst], xi = ca.indexTable[x - ca.dstFirst];
  const float fy = ra.weightTable[y - ra.dstFirst], fx = ca.weightTable[x - ca.dstFirst];
  const int N = ra.srcLength, M = ca.srcLength;
  const bool rowOut = yi < 0 || yi >= N - 1, colOut = xi < 0 || xi >= M - 1;
  // This is the weight of the one sample that exists. Before the image it is the second tap and
  // takes the fraction; after the image it is the first tap and takes the rest, so index 4 of 5
  // with fraction 0.25 gives 0.75. The subtraction is done in double and rounded once.
  const float wy = yi < 0 ? fy : float(1.0 - double(fy)), wx = xi < 0 ? fx : float(1.0 - double(fx));
  const int R = yi < 0 ? 0 : N - 1, X = xi < 0 ? 0 : M - 1;
  auto S = [&](int r, int c, int k) { return float(src.at<T>(c, r)[k]); };
  for (int k = 0; k < C; ++k) {
    const float b = float(B[k]);
    float v;
    if (!rowOut && !colOut) {
      // Horizontal blends come first, then the vertical one. The order must stay as it is, because
      // the float results are compared bit for bit.
      const float h0 = S(yi, xi, k) + (S(yi, xi + 1, k) - S(yi, xi, k)) * fx;
      const float h1 = S(yi + 1, xi, k) + (S(yi + 1, xi + 1, k) - S(yi + 1, xi, k)) * fx;
      v = h0 + fy * (h1 - h0);
    } else if (rowOut && !colOut) {
      const float h = S(R, xi, k) + (S(R, xi + 1, k) - S(R, xi, k)) * fx;
      v = b + (h - b) * wy;
    } else if (rowOut) {
      // In a corner just one source pixel takes part. With sample 100, border 0, wx = 0.5 and wy =
      // 0.25 the result is 12.5; the column weight is applied before the row weight.
      v = b + ((S(R, X, k) - b) * wx) * wy;
    } else {
      // With only the column outside, the two rows are blended first along the edge column and the
      // border enters last.
      const float u = S(yi, X, k) + (S(yi + 1, X, k) - S(yi, X, k)) * fy;
      v = b + (u - b) * wx;
    }
    d[k] = storeOf<T>(v);
  }
}

template <class T, int C>
void check() {
  const int sw = 11, sh = 9, dw = 26, dh = 21;
  Img src(sw, sh, C, sizeof(T), 2);
  fillSource<T>(src, 99 + C);
  const double value[4] = {-3.5, 1000.25, 7, 2.5};
  T border[C];
  // Negative values become 0 for unsigned types before rounding. No upper limit is needed, since
  // 1000.25 fits all types tested here.
  for (int k = 0; k < C; ++k) border[k] = kF<T> ? T(value[k]) : T(std::nearbyint(value[k] < 0 && !std::is_signed_v<T> ? 0 : value[k]));
  // Forward maps: magnification, minification, half-pixel shifts, a mirror.
  const double maps[][6] = {{2, 0, 0.5, 0, 2, -1.5},  {0.5, 0, 3.25, 0, 0.75, 2.5}, {1, 0, 2.5, 0, 1, 3.5},
                            {1.5, 0, -2.5, 0, 1.25, 0.25}, {-1.25, 0, 20, 0, 2, 1},  {1, 0, -0.25, 0, -1.5, 16}};
  // All tiles lie inside the 26 x 21 destination, so no cropping warning can arise in this test.
  const Tile tiles[] = {{0, 0, dw, dh}, {0, 0, 1, 1}, {4, 19, 13, 2}, {20, 3, 6, 17}, {7, 6, 7, 5}};
  uint8_t buffer[4096];
  for (const auto& m : maps)
    for (int word : {1, 6, 7, 0xF0}) {
      SpecBlock b(WarpLinear, sw, sh, dw, dh, typeCode<T>(), m, WarpForward, C, word, value);
      ASSERT_GE(b.st, 0);
      const WarpSpec* s = b.spec();
      if (!s->simpleSpec) continue;  // a word whose map reaches no table
      const WarpSimpleSpec* sub = s->simpleSpec;
      for (const Tile& t : tiles) {
        Img got(dw, dh, C, sizeof(T)), want(dw, dh, C, sizeof(T));
        for (size_t i = 0; i < got.bytes.size(); ++i) got.bytes[i] = want.bytes[i] = uint8_t(0x31 + i * 7);
        const int x1 = t.x + t.w - 1, y1 = t.y + t.h - 1;
        // The edge spans describe the written pixels when they exist; without them the inner spans
        // do.
        const Span sp = s->edgeSpans ? Span{s->edgeSpans, s->edgeRowFirst, s->edgeRowLast}
                                     : Span{s->innerSpans, s->innerRowFirst, s->innerRowLast};
        for (int y = t.y; y <= y1; ++y)
          for (int x = t.x; x <= x1; ++x) {
            const bool inTable = x >= sub->dstX0 && x <= sub->dstX1 && y >= sub->dstY0 && y <= sub->dstY1;
            // Under replication the table rectangle alone decides. Under the other words the pixel
            // must also lie in the spans, since the rectangle can be larger than what may be
            // written.
            const bool inRegion = inTable && (word == 1 || sp.has(x, y));
            if (inRegion) pixel<T, C>(sub, src, x, y, border, want.at<T>(x, y));
            else if (word == 6) std::memcpy(want.at<T>(x, y), border, sizeof(T) * C);
            // The general driver writes the same pixels: all of them under 1 and 6, the spans under 7.
            if (word == 7 || word == 0xF0) {
              // inRegion already implies the span, so this fails exactly when a span pixel lies
              // outside the tables and the fast path would miss it.
              EXPECT_EQ(inRegion, sp.has(x, y)) << x << "," << y;
            }
          }
        const StatusCode st = Fn<T, C, true>::f(src.at<T>(0, 0), src.step(), got.at<T>(t.x, t.y), got.step(), t.x, t.y,
                                                t.w, t.h, reinterpret_cast<const WarpSpec*>(b.mem.data()), buffer);
        // StatusOk is required even for a tile in which no pixel is written, unlike the general
        // path of the same members, which reports such a tile.
        EXPECT_EQ(st, StatusOk);
        ASSERT_EQ(firstDiff(got.bytes, want.bytes), -1)
            << "map " << m[0] << " " << m[4] << " word " << word << " tile " << t.x << "," << t.y;
      }
    }
}

}  // namespace fast

TEST(WarpAffineProcessing, LinearFastPathMatchesModel) {
  fast::check<Wyq16u, 1>();
  fast::check<Wyq16u, 3>();
  fast::check<Wyq16u, 4>();
  fast::check<Wyq16s, 1>();
  fast::check<Wyq16s, 3>();
  fast::check<Wyq16s, 4>();
  fast::check<Wyq32f, 1>();
  fast::check<Wyq32f, 3>();
  fast::check<Wyq32f, 4>();
}

}  // namespace
