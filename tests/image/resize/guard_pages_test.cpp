// Every tiled resize with each of its four memory operands flush against a no-access page: the source
// image, the destination image, the spec block and the work buffer (and the initialisation buffer), each
// of exactly the size its query reports or the image needs, once ending at the page and once starting
// after it. Nearest, linear (every table kind), cubic, Lanczos (two and three lobes, float and fixed-point
// tables), super-sampling and antialiasing, plain and _L entries, every type and channel count, at 2, 3/2,
// 1/2, 2/3 and two non-uniform scales, destination widths covering every tail of the widest vector. A
// read or write outside an operand faults; the guarded image must equal the one the same call writes with
// ordinary buffers, whose values the family tests check against references.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "support/buffers.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

// A tile call over the whole destination, the element type and layout erased.
using Tile = std::function<StatusCode(const void* src, intptr_t srcStep, void* dst, intptr_t dstStep, Size2D d,
                                      const ResizeSpec* spec, Wyq8u* buf)>;
using Init = std::function<StatusCode(Size2D s, Size2D d, ResizeSpec* spec, Wyq8u* initBuf)>;

template <class T>
Tile tileOf(StatusCode (*f)(const T*, int32_t, T*, int32_t, Point2D, Size2D, const ResizeSpec*, Wyq8u*)) {
  return [f](const void* s, intptr_t ss, void* d, intptr_t ds, Size2D n, const ResizeSpec* p, Wyq8u* b) {
    return f(static_cast<const T*>(s), static_cast<int32_t>(ss), static_cast<T*>(d), static_cast<int32_t>(ds), {0, 0},
             n, p, b);
  };
}
template <class T>
Tile tileOf(StatusCode (*f)(const T*, int32_t, T*, int32_t, Point2D, Size2D, BorderWord, const T*, const ResizeSpec*,
                            Wyq8u*)) {
  return [f](const void* s, intptr_t ss, void* d, intptr_t ds, Size2D n, const ResizeSpec* p, Wyq8u* b) {
    return f(static_cast<const T*>(s), static_cast<int32_t>(ss), static_cast<T*>(d), static_cast<int32_t>(ds), {0, 0},
             n, BorderRepl, nullptr, p, b);
  };
}
template <class T>
Tile tileOf(StatusCode (*f)(const T*, intptr_t, T*, intptr_t, Point2D_L, Size2D_L, const ResizeSpec*, Wyq8u*)) {
  return [f](const void* s, intptr_t ss, void* d, intptr_t ds, Size2D n, const ResizeSpec* p, Wyq8u* b) {
    return f(static_cast<const T*>(s), ss, static_cast<T*>(d), ds, {0, 0}, {n.width, n.height}, p, b);
  };
}
template <class T>
Tile tileOf(StatusCode (*f)(const T*, intptr_t, T*, intptr_t, Point2D_L, Size2D_L, BorderWord, const T*,
                            const ResizeSpec*, Wyq8u*)) {
  return [f](const void* s, intptr_t ss, void* d, intptr_t ds, Size2D n, const ResizeSpec* p, Wyq8u* b) {
    return f(static_cast<const T*>(s), ss, static_cast<T*>(d), ds, {0, 0}, {n.width, n.height}, BorderRepl, nullptr,
             p, b);
  };
}

Size2D_L wide(Size2D s) { return {s.width, s.height}; }

// One resize as the sweep runs it: the size queries' arguments (the _L queries for the _L entries, the
// double-precision ones for 64f), its initialisation and its tile entry.
struct Resize {
  std::string name;
  ResizeInterp interp;
  int32_t antialiasing;
  ElemType type;
  int elemBytes, channels;
  bool longForm;
  int minSrc;         // the smallest source side the initialisation takes
  bool reductionOnly;
  Init init;
  Tile tile;
};

struct Sizes {
  intptr_t spec = 0, init = 0, buffer = 0;
};
::testing::AssertionResult specSizes(const Resize& r, Size2D s, Size2D d, Sizes* z) {
  StatusCode st;
  if (r.longForm) {
    st = wyqiResizeGetSize_L(wide(s), wide(d), r.type, r.interp, r.antialiasing, &z->spec, &z->init);
  } else {
    int32_t spec = 0, init = 0;
    st = r.type == Elem64f ? wyqiResizeGetSize_64f(s, d, r.interp, r.antialiasing, &spec, &init)
                           : wyqiResizeGetSize_8u(s, d, r.interp, r.antialiasing, &spec, &init);
    z->spec = spec;
    z->init = init;
  }
  if (st != StatusOk) return ::testing::AssertionFailure() << "size query " << st;
  return ::testing::AssertionSuccess();
}
::testing::AssertionResult bufferSize(const Resize& r, const ResizeSpec* p, Size2D d, Sizes* z) {
  StatusCode st;
  if (r.longForm) {
    st = wyqiResizeGetBufferSize_L(p, wide(d), r.channels, &z->buffer);
  } else {
    int32_t b = 0;
    st = r.type == Elem64f ? wyqiResizeGetBufferSize_64f(p, d, r.channels, &b)
                           : wyqiResizeGetBufferSize_8u(p, d, r.channels, &b);
    z->buffer = b;
  }
  if (st != StatusOk) return ::testing::AssertionFailure() << "buffer query " << st;
  return ::testing::AssertionSuccess();
}

// The four operands at one placement: the source and destination with packed rows.
struct Operands {
  uint8_t *src, *dst, *spec, *init, *buf;
};

// One operand's memory on both sides of a no-access page, mapped once: a region of any size up to the
// capacity lies flush against the page, ending at it or starting after it.
class Flush {
 public:
  static constexpr size_t kCapacity = size_t{1} << 20;
  uint8_t* at(size_t bytes, Guard g) {
    EXPECT_LE(bytes, kCapacity);
    return g == Guard::After ? after_.data() + (kCapacity - bytes) : before_.data();
  }

 private:
  GuardPageBlock after_{kCapacity, Guard::After}, before_{kCapacity, Guard::Before};
};

::testing::AssertionResult runAt(const Resize& r, Size2D s, Size2D d, const Sizes& z, const std::vector<uint8_t>& in,
                                 const Operands& o) {
  auto* p = reinterpret_cast<ResizeSpec*>(o.spec);
  if (StatusCode st = r.init(s, d, p, o.init)) return ::testing::AssertionFailure() << "initialisation " << st;
  Sizes q = z;
  if (auto ok = bufferSize(r, p, d, &q); !ok) return ok;
  if (q.buffer != z.buffer) return ::testing::AssertionFailure() << "buffer size " << q.buffer << " then " << z.buffer;
  std::memcpy(o.src, in.data(), in.size());
  std::memset(o.dst, 0xCD, static_cast<size_t>(d.width) * d.height * r.elemBytes * r.channels);
  const intptr_t px = static_cast<intptr_t>(r.elemBytes) * r.channels;
  if (StatusCode st = r.tile(o.src, s.width * px, o.dst, d.width * px, d, p, o.buf))
    return ::testing::AssertionFailure() << "tile " << st;
  return ::testing::AssertionSuccess();
}

struct Scale {
  int numX, denX, numY, denY;
};
constexpr Scale kScales[] = {{2, 1, 2, 1}, {3, 2, 3, 2}, {1, 2, 1, 2}, {2, 3, 2, 3}, {3, 2, 1, 2}, {2, 3, 1, 3}};

// Destination widths 1 … 67 (every tail of the widest vector, 32 one-byte elements, after none, one and two
// whole vectors) and 131.
std::vector<int> widths() {
  std::vector<int> w;
  for (int i = 1; i <= 67; ++i) w.push_back(i);
  w.push_back(131);
  return w;
}

int sourceSide(int dst, int num, int den, int minSrc) { return std::max(minSrc, (dst * den + num - 1) / num); }

// One shape of a resize run once with ordinary buffers: the reported sizes, the source values and the image
// that the placements must reproduce.
struct Reference {
  Size2D s, d;
  size_t srcBytes, dstBytes;
  Sizes z;
  std::vector<uint8_t> in, want;
};
::testing::AssertionResult reference(const Resize& r, Size2D s, Size2D d, uint64_t seed, Reference* f) {
  const size_t px = static_cast<size_t>(r.elemBytes) * r.channels;
  *f = {s, d, s.width * px * s.height, d.width * px * d.height, {}, {}, {}};
  if (auto ok = specSizes(r, s, d, &f->z); !ok) return ok;
  f->in.resize(f->srcBytes);
  if (r.type == Elem32f)
    fillUniform(reinterpret_cast<float*>(f->in.data()), f->srcBytes / 4, seed, -1000.0f, 1000.0f);
  else if (r.type == Elem64f)
    fillUniform(reinterpret_cast<double*>(f->in.data()), f->srcBytes / 8, seed, -1000.0, 1000.0);
  else
    fillRandom(f->in.data(), f->srcBytes, seed);
  std::vector<uint8_t> spec(f->z.spec), init(f->z.init), src(f->srcBytes);
  f->want.resize(f->dstBytes);
  if (StatusCode st = r.init(s, d, reinterpret_cast<ResizeSpec*>(spec.data()), init.data()))
    return ::testing::AssertionFailure() << "initialisation " << st;
  // The guarded runs must be given the same buffer size.
  if (auto ok = bufferSize(r, reinterpret_cast<const ResizeSpec*>(spec.data()), d, &f->z); !ok) return ok;
  std::vector<uint8_t> buf(f->z.buffer);
  return runAt(r, s, d, f->z, f->in, {src.data(), f->want.data(), spec.data(), init.data(), buf.data()});
}
std::ostream& operator<<(std::ostream& os, const Reference& f) {
  return os << f.s.width << "x" << f.s.height << " -> " << f.d.width << "x" << f.d.height;
}

void sweep(const Resize& r) {
  SCOPED_TRACE(r.name);
  static Flush fs, fd, fp, fi, fb;
  for (const Scale& sc : kScales) {
    if (r.reductionOnly && (sc.numX > sc.denX || sc.numY > sc.denY)) continue;
    for (int w : widths()) {
      const Size2D d{w, 1 + w % 4};
      const Size2D s{sourceSide(d.width, sc.numX, sc.denX, r.minSrc), sourceSide(d.height, sc.numY, sc.denY, r.minSrc)};
      Reference f;
      ASSERT_TRUE(reference(r, s, d, w, &f)) << f;
      for (Guard g : {Guard::After, Guard::Before}) {
        const Operands o{fs.at(f.srcBytes, g), fd.at(f.dstBytes, g), fp.at(f.z.spec, g), fi.at(f.z.init, g),
                         fb.at(f.z.buffer, g)};
        ASSERT_TRUE(runAt(r, s, d, f.z, f.in, o)) << f;
        ASSERT_EQ(std::memcmp(o.dst, f.want.data(), f.dstBytes), 0)
            << f << (g == Guard::After ? ", ending at" : ", starting after") << " the page";
      }
    }
  }
}

// The spec block at every start offset 0 … 63 from a 64-byte boundary, with the work buffer at another,
// at a destination whose sides are multiples of 32 (the tables fill their rounded sizes: only the reported
// slack is left for the alignment) and one whose sides are one past and one short: nothing written outside
// either block, the image as before.
void offsets(const Resize& r) {
  SCOPED_TRACE(r.name);
  for (const Size2D d : {Size2D{32, 32}, Size2D{33, 31}}) {
    const Size2D s = r.reductionOnly ? Size2D{2 * d.width, 2 * d.height} : Size2D{(d.width + 1) / 2, (d.height + 1) / 2};
    Reference f;
    ASSERT_TRUE(reference(r, s, d, 5, &f)) << f;
    std::vector<uint8_t> src(f.srcBytes), got(f.dstBytes), init(f.z.init);
    for (size_t off = 0; off < 64; ++off) {
      const size_t bufOff = off * 29 % 64;
      SentinelBuffer<uint8_t> sp(f.z.spec, off), sb(f.z.buffer, bufOff);
      ASSERT_TRUE(runAt(r, s, d, f.z, f.in, {src.data(), got.data(), sp.data(), init.data(), sb.data()})) << f;
      ASSERT_TRUE(sp.intact()) << "spec at offset " << off << ", " << f;
      ASSERT_TRUE(sb.intact()) << "work buffer at offset " << bufOff << ", " << f;
      ASSERT_EQ(got, f.want) << "spec at offset " << off << ", " << f;
    }
  }
}

// The rows of one family and element type: channel counts 1, 3 and 4, the plain entries with the plain
// initialisation and the _L entries with the _L one.
template <class P1, class P3, class P4, class L1, class L3, class L4>
void addRows(std::vector<Resize>& v, const std::string& name, ResizeInterp interp, int32_t aa, ElemType type,
             int elemBytes, int minSrc, bool reductionOnly, Init plain, Init longInit, P1 p1, P3 p3, P4 p4, L1 l1,
             L3 l3, L4 l4) {
  const Tile plainTiles[] = {tileOf(p1), tileOf(p3), tileOf(p4)}, longTiles[] = {tileOf(l1), tileOf(l3), tileOf(l4)};
  const int channels[] = {1, 3, 4};
  for (int k = 0; k < 3; ++k) {
    const std::string c = "_C" + std::to_string(channels[k]) + "R";
    if (plain)
      v.push_back({name + c, interp, aa, type, elemBytes, channels[k], false, minSrc, reductionOnly, plain, plainTiles[k]});
    if (longInit)
      v.push_back({name + c + "_L", interp, aa, type, elemBytes, channels[k], true, minSrc, reductionOnly, longInit,
                   longTiles[k]});
  }
}

#define WYQ_TILES(F, T)                                                                                        \
  wyqiResize##F##_##T##_C1R, wyqiResize##F##_##T##_C3R, wyqiResize##F##_##T##_C4R, wyqiResize##F##_##T##_C1R_L, \
      wyqiResize##F##_##T##_C3R_L, wyqiResize##F##_##T##_C4R_L

// Nearest, linear and super-sampling: Init_<t>(src, dst, spec) and Init_L(src, dst, type, spec).
#define WYQ_PLAIN_ROWS(F, T, INTERP, MIN, REDUCE)                                                                  \
  addRows(v, #F "_" #T, INTERP, 0, Elem##T, sizeof(Wyq##T), MIN, REDUCE,                                          \
          [](Size2D s, Size2D d, ResizeSpec* p, Wyq8u*) { return wyqiResize##F##Init_##T(s, d, p); },             \
          [](Size2D s, Size2D d, ResizeSpec* p, Wyq8u*) { return wyqiResize##F##Init_L(wide(s), wide(d), Elem##T, p); }, \
          WYQ_TILES(F, T))
// Cubic (B = 0, C = 1/2) and Lanczos (three lobes plain, two _L).
#define WYQ_CUBIC_ROWS(T)                                                                                           \
  addRows(v, "Cubic_" #T, ResizeCubic, 0, Elem##T, sizeof(Wyq##T), 4, false,                                        \
          [](Size2D s, Size2D d, ResizeSpec* p, Wyq8u* b) { return wyqiResizeCubicInit_##T(s, d, 0.0f, 0.5f, p, b); }, \
          [](Size2D s, Size2D d, ResizeSpec* p, Wyq8u* b) {                                                          \
            return wyqiResizeCubicInit_L(wide(s), wide(d), Elem##T, 0.0f, 0.5f, p, b);                               \
          },                                                                                                         \
          WYQ_TILES(Cubic, T))
#define WYQ_LANCZOS_ROWS(T)                                                                                        \
  addRows(v, "Lanczos_" #T, ResizeLanczos, 0, Elem##T, sizeof(Wyq##T), 6, false,                                   \
          [](Size2D s, Size2D d, ResizeSpec* p, Wyq8u* b) { return wyqiResizeLanczosInit_##T(s, d, 3, p, b); },     \
          [](Size2D s, Size2D d, ResizeSpec* p, Wyq8u* b) {                                                         \
            return wyqiResizeLanczosInit_L(wide(s), wide(d), Elem##T, 2, p, b);                                     \
          },                                                                                                        \
          WYQ_TILES(Lanczos, T))
// Antialiasing: one spec for every type; the linear and cubic filters plain, three-lobe Lanczos _L.
#define WYQ_AA_ROWS(T)                                                                                              \
  addRows(v, "AntialiasingLinear_" #T, ResizeLinear, 1, Elem##T, sizeof(Wyq##T), 2, false,                         \
          [](Size2D s, Size2D d, ResizeSpec* p, Wyq8u* b) { return wyqiResizeAntialiasingLinearInit(s, d, p, b); }, \
          Init{}, WYQ_TILES(Antialiasing, T));                                                                       \
  addRows(v, "AntialiasingCubic_" #T, ResizeCubic, 1, Elem##T, sizeof(Wyq##T), 4, false,                           \
          [](Size2D s, Size2D d, ResizeSpec* p, Wyq8u* b) {                                                         \
            return wyqiResizeAntialiasingCubicInit(s, d, 0.0f, 0.5f, p, b);                                         \
          },                                                                                                        \
          Init{}, WYQ_TILES(Antialiasing, T));                                                                       \
  addRows(v, "AntialiasingLanczos_" #T, ResizeLanczos, 1, Elem##T, sizeof(Wyq##T), 6, false, Init{},              \
          [](Size2D s, Size2D d, ResizeSpec* p, Wyq8u* b) {                                                         \
            return wyqiResizeAntialiasingLanczosInit_L(wide(s), wide(d), Elem##T, 3, p, b);                         \
          },                                                                                                        \
          WYQ_TILES(Antialiasing, T))

// The 8u cubic and Lanczos specs with fixed-point tables, which only the hinted _L initialisations build.
void addFixedPoint(std::vector<Resize>& v) {
  addRows(v, "CubicFast_8u", ResizeCubic, 0, Elem8u, 1, 4, false, Init{},
          [](Size2D s, Size2D d, ResizeSpec* p, Wyq8u* b) {
            return wyqiResizeCubicInit_8u_L(wide(s), wide(d), 0.0f, 0.5f, HintFast, p, b);
          },
          WYQ_TILES(Cubic, 8u));
  for (int lobes : {2, 3})
    addRows(v, "LanczosFast" + std::to_string(lobes) + "_8u", ResizeLanczos, 0, Elem8u, 1, 2 * lobes, false, Init{},
            [lobes](Size2D s, Size2D d, ResizeSpec* p, Wyq8u* b) {
              return wyqiResizeLanczosInit_8u_L(wide(s), wide(d), lobes, HintFast, p, b);
            },
            WYQ_TILES(Lanczos, 8u));
}

std::vector<Resize> nearestAndLinear() {
  std::vector<Resize> v;
  WYQ_PLAIN_ROWS(Nearest, 8u, ResizeNearest, 1, false);
  WYQ_PLAIN_ROWS(Nearest, 16u, ResizeNearest, 1, false);
  WYQ_PLAIN_ROWS(Nearest, 16s, ResizeNearest, 1, false);
  WYQ_PLAIN_ROWS(Nearest, 32f, ResizeNearest, 1, false);
  WYQ_PLAIN_ROWS(Linear, 8u, ResizeLinear, 2, false);
  WYQ_PLAIN_ROWS(Linear, 16u, ResizeLinear, 2, false);
  WYQ_PLAIN_ROWS(Linear, 16s, ResizeLinear, 2, false);
  WYQ_PLAIN_ROWS(Linear, 32f, ResizeLinear, 2, false);
  WYQ_PLAIN_ROWS(Linear, 64f, ResizeLinear, 2, false);
  // The 8u spec with float tables, which only the hinted _L initialisation builds.
  addRows(v, "LinearAccurate_8u", ResizeLinear, 0, Elem8u, 1, 2, false, Init{},
          [](Size2D s, Size2D d, ResizeSpec* p, Wyq8u*) {
            return wyqiResizeLinearInit_8u_L(wide(s), wide(d), HintAccurate, p);
          },
          WYQ_TILES(Linear, 8u));
  return v;
}

std::vector<Resize> otherFamilies() {
  std::vector<Resize> v;
  WYQ_CUBIC_ROWS(8u);
  WYQ_CUBIC_ROWS(16u);
  WYQ_CUBIC_ROWS(16s);
  WYQ_CUBIC_ROWS(32f);
  WYQ_LANCZOS_ROWS(8u);
  WYQ_LANCZOS_ROWS(16u);
  WYQ_LANCZOS_ROWS(16s);
  WYQ_LANCZOS_ROWS(32f);
  WYQ_PLAIN_ROWS(Super, 8u, ResizeSuper, 1, true);
  WYQ_PLAIN_ROWS(Super, 16u, ResizeSuper, 1, true);
  WYQ_PLAIN_ROWS(Super, 16s, ResizeSuper, 1, true);
  WYQ_PLAIN_ROWS(Super, 32f, ResizeSuper, 1, true);
  WYQ_AA_ROWS(8u);
  WYQ_AA_ROWS(16u);
  WYQ_AA_ROWS(16s);
  WYQ_AA_ROWS(32f);
  addFixedPoint(v);
  return v;
}

TEST(ResizeGuardPages, NearestAndLinear) {
  for (const Resize& r : nearestAndLinear()) {
    sweep(r);
    offsets(r);
  }
}

TEST(ResizeGuardPages, CubicLanczosSuperAntialiasing) {
  for (const Resize& r : otherFamilies()) {
    sweep(r);
    offsets(r);
  }
}

}  // namespace
