// Flat-mask dilation and erosion against a scalar model written from the definitions: the source extended
// per side (replicate, mirror without repeat back and forth, constant, the type's extreme, real pixels on
// the in-memory sides), the odd mask copy (a zero column and row at the left and top), the extreme over
// the members; 32f folded as defined (masked: members row by row from the first; separable: each row left
// to right, then the window's rows top to bottom; keep r if r > v). Work buffers of exactly the queried
// size against a guard page, also for regions narrower and lower than the queried one.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqvision.h"

namespace wyq::test {
namespace {

template <class T>
bool sameBits(T a, T b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Caller masks (their own sides).
struct Mask {
  const char* name;
  int w, h;
  std::vector<uint8_t> m;
};
Mask shape(const char* name, int w, int h, const char* cells) {
  Mask k{name, w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h)};
  for (int i = 0; i < w * h; ++i) k.m[i] = cells ? static_cast<uint8_t>(cells[i] == '1' ? 1 + i % 7 : 0) : 1;
  return k;
}
std::vector<Mask> masks() {
  std::vector<Mask> v;
  v.push_back(shape("1x1", 1, 1, nullptr));
  v.push_back(shape("zero3x3", 3, 3, "000000000"));
  v.push_back(shape("full3x3", 3, 3, nullptr));
  v.push_back(shape("full5x5", 5, 5, nullptr));
  v.push_back(shape("4x2", 4, 2, nullptr));
  v.push_back(shape("1x5", 1, 5, nullptr));
  v.push_back(shape("5x1", 5, 1, nullptr));
  v.push_back(shape("plus", 3, 3, "010111010"));
  v.push_back(shape("diamond", 5, 5, "0010001110111110111000100"));
  v.push_back(shape("disc", 7, 7, "0001000011111001111101111111011111001111100001000"));
  v.push_back(shape("L", 3, 4, "100100100111"));
  // 17 wide and 3 high: rows 17 bytes apart, so they start at every offset modulo 16.
  Mask wide = shape("17x3", 17, 3, nullptr);
  for (int i = 0; i < 51; ++i) wide.m[i] = (i * 7 + 3) % 5 != 0;
  v.push_back(wide);
  // Rows of runs that hold one another off centre (each run folds a shorter one and the cells beside it).
  v.push_back(shape("runs6x5", 6, 5, "111100011111111111001100011111"));
  return v;
}

// The odd copy: members at (column, row) of the mw x mh window.
struct OddMask {
  int mw, mh;
  std::vector<uint8_t> cell;
  bool full;
};
OddMask oddOf(const Mask& k) {
  OddMask o{k.w | 1, k.h | 1, {}, true};
  o.cell.assign(static_cast<size_t>(o.mw) * o.mh, 0);
  const int dx = o.mw - k.w, dy = o.mh - k.h;
  for (int r = 0; r < k.h; ++r)
    for (int c = 0; c < k.w; ++c) o.cell[(r + dy) * o.mw + c + dx] = k.m[r * k.w + c] != 0;
  for (uint8_t c : o.cell) o.full = o.full && c;
  return o;
}

template <class T>
T lowOf() { return std::is_same_v<T, float> ? -FLT_MAX : std::numeric_limits<T>::min(); }
template <class T>
T highOf() { return std::is_same_v<T, float> ? FLT_MAX : std::numeric_limits<T>::max(); }

// A source with a margin of kMargin pixels around the region, every pixel random (32f: NaN, +-0 and
// +-inf among them; or, with `ties`, almost only +-0, +-1 and +-inf, so that ties decide the bits, and one
// NaN in about a thousand, so that some windows hold one and most do not).
constexpr int kMargin = 9;
template <class T>
struct Source {
  int w, h, ch, stride;  // stride in elements
  std::vector<T> px;
  Source(int w_, int h_, int ch_, uint64_t seed, bool ties = false)
      : w(w_), h(h_), ch(ch_), stride((w_ + 2 * kMargin) * ch_ + 3) {
    px.resize(static_cast<size_t>(stride) * (h + 2 * kMargin));
    Rng rng(seed);
    for (auto& p : px) {
      if constexpr (std::is_same_v<T, float>) {
        if (ties) {
          static const float few[] = {0.0f, -0.0f, 0.0f, -0.0f, 1.0f, -1.0f, INFINITY, -INFINITY};
          const uint64_t r = rng.below(1000);
          p = r == 0 ? NAN : few[r % 8];
          continue;
        }
        const uint64_t r = rng.below(40);
        static const float edge[] = {NAN, 0.0f, -0.0f, INFINITY, -INFINITY, FLT_MAX};
        p = r < 6 ? edge[r] : static_cast<float>(static_cast<int>(rng.below(200)) - 100) * 0.25f;
      } else {
        p = static_cast<T>(rng.next() >> 40);
      }
    }
  }
  const T* roi() const { return px.data() + kMargin * stride + kMargin * ch; }
  T at(int x, int y, int c) const { return roi()[y * stride + x * ch + c]; }
  int step() const { return stride * static_cast<int>(sizeof(T)); }
};

// The model. word is what the entry sees; the generation decides the fold; op 0 dilation.
template <class T>
std::vector<T> model(const Source<T>& s, const OddMask& k, uint32_t word, const T* value, int op, bool foldsBits) {
  uint32_t F = word;
  if (foldsBits) F = ((word & 0xF00) >> 4) | (word & 0xFF);
  const uint32_t kind = F & 0xF;
  std::vector<T> val(s.ch);
  for (int c = 0; c < s.ch; ++c)
    val[c] = kind == 5 ? (op == 0 ? lowOf<T>() : highOf<T>()) : kind == 6 ? value[c] : T{};
  const bool isConst = kind == 5 || kind == 6;
  const int L = (k.mw - 1) / 2, Tp = (k.mh - 1) / 2, R = k.mw - L - 1, U = k.mh - Tp - 1;
  const bool all = (F & 0xFF) == 0xF0;
  const int rt = all || (F & 0x10) ? -Tp : 0, rb = all || (F & 0x20) ? s.h + U : s.h;
  const int cl = all || (F & 0x40) ? -L : 0, cr = all || (F & 0x80) ? s.w + R : s.w;
  auto mapIdx = [&](int i, int lo, int hi) {
    const int n = hi - lo;
    int j = i - lo;
    if (j < 0 || j >= n) {
      if (kind == 3 && n > 1) {
        const int p = 2 * n - 2;
        j = ((j % p) + p) % p;
        if (j >= n) j = p - j;
      } else {
        j = j < 0 ? 0 : n - 1;
      }
    }
    return lo + j;
  };
  auto ext = [&](int u, int v, int c) -> T {
    const bool in = u >= cl && u < cr && v >= rt && v < rb;
    if (in) return s.at(u, v, c);
    if (isConst) return val[c];
    return s.at(mapIdx(u, cl, cr), mapIdx(v, rt, rb), c);
  };
  auto pick = [&](T r, T v) { return op == 0 ? (r > v ? r : v) : (r < v ? r : v); };
  std::vector<T> out(static_cast<size_t>(s.w) * s.h * s.ch);
  const bool trivial = (k.mw == 1 && k.mh == 1) || std::all_of(k.cell.begin(), k.cell.end(), [](uint8_t c) { return !c; });
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x)
      for (int c = 0; c < s.ch; ++c) {
        T r;
        if (trivial) {
          r = s.at(x, y, c);
        } else if (k.full) {
          for (int j = 0; j < k.mh; ++j) {
            T q = ext(x - L, y - Tp + j, c);
            for (int i = 1; i < k.mw; ++i) q = pick(q, ext(x - L + i, y - Tp + j, c));
            r = j == 0 ? q : pick(r, q);
          }
        } else {
          bool first = true;
          r = op == 0 ? (std::is_same_v<T, float> ? static_cast<T>(-INFINITY) : lowOf<T>())
                      : (std::is_same_v<T, float> ? static_cast<T>(INFINITY) : highOf<T>());
          for (int j = 0; j < k.mh; ++j)
            for (int i = 0; i < k.mw; ++i)
              if (k.cell[j * k.mw + i]) {
                const T v = ext(x - L + i, y - Tp + j, c);
                r = first ? v : pick(r, v);
                first = false;
              }
        }
        out[(static_cast<size_t>(y) * s.w + x) * s.ch + c] = r;
      }
  return out;
}

// One type and layout, both generations, through a uniform call.
template <class T>
struct Layout {
  const char* name;
  int ch;
  ElemType code;
  bool dilateFolds;  // the Border dilation folds bits 8 to 11
  StatusCode (*getSize)(Size2D, Size2D, int32_t*, int32_t*);
  StatusCode (*init)(Size2D, const Wyq8u*, Size2D, MorphSpec*, Wyq8u*);
  // gen 0 Border, 1 _L; op 0 dilation.
  std::function<StatusCode(int gen, int op, const T*, int, T*, int, Size2D, uint32_t, const T*, const void*, Wyq8u*)> call;
};

#define BORDER_C1(T, TN)                                                                                        \
  [](int gen, int op, const T* s, int ss, T* d, int ds, Size2D r, uint32_t b, const T* v, const void* spec,     \
     Wyq8u* buf) -> StatusCode {                                                                                \
    const T one = v ? v[0] : T{};                                                                               \
    if (gen == 0)                                                                                               \
      return op == 0 ? wyqiDilateBorder_##TN##R(s, ss, d, ds, r, b, one, static_cast<const MorphSpec*>(spec), buf) \
                     : wyqiErodeBorder_##TN##R(s, ss, d, ds, r, b, one, static_cast<const MorphSpec*>(spec), buf); \
    return op == 0 ? wyqiDilate_##TN##R_L(s, ss, d, ds, {r.width, r.height}, b, v, static_cast<const MorphSpecL*>(spec), buf) \
                   : wyqiErode_##TN##R_L(s, ss, d, ds, {r.width, r.height}, b, v, static_cast<const MorphSpecL*>(spec), buf); \
  }
#define BORDER_CN(T, TN)                                                                                        \
  [](int gen, int op, const T* s, int ss, T* d, int ds, Size2D r, uint32_t b, const T* v, const void* spec,     \
     Wyq8u* buf) -> StatusCode {                                                                                \
    if (gen == 0)                                                                                               \
      return op == 0 ? wyqiDilateBorder_##TN##R(s, ss, d, ds, r, b, v, static_cast<const MorphSpec*>(spec), buf) \
                     : wyqiErodeBorder_##TN##R(s, ss, d, ds, r, b, v, static_cast<const MorphSpec*>(spec), buf); \
    return op == 0 ? wyqiDilate_##TN##R_L(s, ss, d, ds, {r.width, r.height}, b, v, static_cast<const MorphSpecL*>(spec), buf) \
                   : wyqiErode_##TN##R_L(s, ss, d, ds, {r.width, r.height}, b, v, static_cast<const MorphSpecL*>(spec), buf); \
  }

Layout<Wyq8u> k8u[] = {
    {"8u_C1", 1, 1, true, wyqiMorphologyBorderGetSize_8u_C1R, wyqiMorphologyBorderInit_8u_C1R, BORDER_C1(Wyq8u, 8u_C1)},
    {"8u_C3", 3, 1, false, wyqiMorphologyBorderGetSize_8u_C3R, wyqiMorphologyBorderInit_8u_C3R, BORDER_CN(Wyq8u, 8u_C3)},
    {"8u_C4", 4, 1, false, wyqiMorphologyBorderGetSize_8u_C4R, wyqiMorphologyBorderInit_8u_C4R, BORDER_CN(Wyq8u, 8u_C4)},
};
Layout<Wyq16u> k16u[] = {
    {"16u_C1", 1, 5, false, wyqiMorphologyBorderGetSize_16u_C1R, wyqiMorphologyBorderInit_16u_C1R, BORDER_C1(Wyq16u, 16u_C1)},
};
Layout<Wyq16s> k16s[] = {
    {"16s_C1", 1, 7, false, wyqiMorphologyBorderGetSize_16s_C1R, wyqiMorphologyBorderInit_16s_C1R, BORDER_C1(Wyq16s, 16s_C1)},
};
Layout<Wyq32f> k32f[] = {
    {"32f_C1", 1, 13, false, wyqiMorphologyBorderGetSize_32f_C1R, wyqiMorphologyBorderInit_32f_C1R, BORDER_C1(Wyq32f, 32f_C1)},
    {"32f_C3", 3, 13, false, wyqiMorphologyBorderGetSize_32f_C3R, wyqiMorphologyBorderInit_32f_C3R, BORDER_CN(Wyq32f, 32f_C3)},
    {"32f_C4", 4, 13, false, wyqiMorphologyBorderGetSize_32f_C4R, wyqiMorphologyBorderInit_32f_C4R, BORDER_CN(Wyq32f, 32f_C4)},
};

// A spec of either generation for a mask and the largest region it will serve, with a buffer of exactly
// the queried size against a guard page.
struct Prepared {
  std::vector<uint8_t> specMem;
  void* spec;
  std::unique_ptr<GuardedBuffer<Wyq8u>> buf;
};
template <class T>
Prepared prepare(const Layout<T>& lay, int gen, const Mask& k, Size2D roi, size_t specOffset) {
  Prepared p;
  const Size2D ms{k.w, k.h};
  int32_t specSize = 0, bufSize = 0;
  if (gen == 0) {
    EXPECT_EQ(lay.getSize(roi, ms, &specSize, &bufSize), StatusOk);
  } else {
    intptr_t s = 0, b = 0;
    EXPECT_EQ(wyqiErodeGetSpecSize_L({roi.width, roi.height}, {k.w, k.h}, &s), StatusOk);
    EXPECT_EQ(wyqiDilateGetBufferSize_L({roi.width, roi.height}, {k.w, k.h}, lay.code, lay.ch, &b), StatusOk);
    specSize = static_cast<int32_t>(s);
    bufSize = static_cast<int32_t>(b);
  }
  p.specMem.assign(specSize + specOffset, 0xEE);
  p.spec = p.specMem.data() + specOffset;
  p.buf = std::make_unique<GuardedBuffer<Wyq8u>>(bufSize, Guard::After);
  if (gen == 0)
    EXPECT_EQ(lay.init(roi, k.m.data(), ms, static_cast<MorphSpec*>(p.spec), p.buf->data()), StatusOk);
  else
    EXPECT_EQ(wyqiErodeInit_L({roi.width, roi.height}, k.m.data(), {k.w, k.h}, static_cast<MorphSpecL*>(p.spec)), StatusOk);
  return p;
}

template <class T>
void checkOne(const Layout<T>& lay, int gen, int op, const Mask& k, const Prepared& p, int w, int h, uint32_t word,
              uint64_t seed, bool ties = false) {
  Source<T> src(w, h, lay.ch, seed, ties);
  const T value[4] = {static_cast<T>(17), static_cast<T>(200), static_cast<T>(3), static_cast<T>(99)};
  SentinelImage<T> dst(w * lay.ch, h, 8, 4);
  ASSERT_EQ(lay.call(gen, op, src.roi(), src.step(), dst.data(), dst.step(), {w, h}, word, value, p.spec, p.buf->data()),
            StatusOk)
      << lay.name << " gen " << gen << " op " << op << " " << k.name << " " << w << "x" << h << " word " << word;
  const bool folds = gen == 1 || (op == 0 && lay.dilateFolds);
  const std::vector<T> want = model(src, oddOf(k), word, value, op, folds);
  EXPECT_TRUE(dst.intact());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w * lay.ch; ++x)
      if (!sameBits(dst.row(y)[x], want[static_cast<size_t>(y) * w * lay.ch + x])) {
        ADD_FAILURE() << lay.name << " gen " << gen << " op " << op << " " << k.name << " " << w << "x" << h << " word 0x"
                      << std::hex << word << std::dec << " at (" << x << "," << y << "): got " << +dst.row(y)[x]
                      << " want " << +want[static_cast<size_t>(y) * w * lay.ch + x];
        return;
      }
}

const uint32_t kWords[] = {1, 3, 5, 6, 0xF0, 0x11, 0x35, 0xA1, 0x101};

template <class T, size_t N>
void sweepLayouts(Layout<T> (&lays)[N]) {
  const std::vector<Mask> ks = masks();
  uint64_t seed = 1;
  for (const Layout<T>& lay : lays)
    for (int gen = 0; gen < 2; ++gen)
      for (const Mask& k : ks) {
        // One spec and buffer serve every region up to 13 x 9, at an odd spec address.
        const Prepared p = prepare(lay, gen, k, {13, 9}, 1 + seed % 7);
        for (uint32_t word : kWords)
          for (int op = 0; op < 2; ++op) {
            static const int sizes[][2] = {{1, 1}, {13, 9}, {2, 9}, {13, 2}, {6, 5}};
            for (auto& s : sizes) checkOne(lay, gen, op, k, p, s[0], s[1], word, ++seed);
          }
      }
}

TEST(MorphFlat, EightBitLayoutsMatchTheModel) { sweepLayouts(k8u); }
TEST(MorphFlat, SixteenBitLayoutsMatchTheModel) {
  sweepLayouts(k16u);
  sweepLayouts(k16s);
}
TEST(MorphFlat, FloatLayoutsMatchTheModelBitForBit) { sweepLayouts(k32f); }

// Masks whose rows are runs (the disc, the diamond, runs held off centre) on regions tall and wide enough
// to fold them as runs: every layout, both operations, the tails of the widest vector past the rows'
// first registers, regions taller than the mask many times over (the ring wrapping), rows in several
// column strips and bands (32f rows of 1,200 values and more), side strips a register wide in chunks of
// rows, NaNs, infinities and ties of signed zeros.
TEST(MorphFlat, RunMasksOnLargerRegions) {
  const std::vector<Mask> ks = masks();
  // The 5 x 5 disc: one run longer than a pixel, whose ring is whole rows in the work buffer.
  const Mask disc5 = shape("disc5", 5, 5, "0010011111111111111100100");
  const Mask* runMasks[] = {&ks[8], &ks[9], &ks.back(), &disc5};
  uint64_t seed = 7;
  auto run = [&](auto& lay, std::initializer_list<int> widths, int h) {
    for (const Mask* k : runMasks) {
      const int gen = static_cast<int>(++seed % 2);
      const Prepared p = prepare(lay, gen, *k, {1300, 130}, 0);
      for (int w : widths)
        for (uint32_t word : {1u, 0x35u, 0xF0u}) {
          checkOne(lay, gen, 0, *k, p, w, h + w % 5, word, ++seed, w % 2 == 0);
          checkOne(lay, gen, 1, *k, p, w, h + w % 3, word, ++seed, w % 2 == 1);
        }
    }
  };
  for (auto& l : k8u) run(l, {129, 161, 300}, 20);
  for (auto& l : k16u) run(l, {67, 97, 300}, 20);
  for (auto& l : k16s) run(l, {67, 300}, 20);
  for (auto& l : k32f) run(l, {33, 47, 300, 1300}, 20);
  run(k32f[0], {1300}, 55);
  run(k8u[0], {300}, 120);
  run(k16u[0], {300}, 120);
}

// Every tail of the widest vector up to three 8u vectors and one (97), the ring wrapping (heights up to 9
// with 3- and 5-row masks), and one large region, for the separable and the masked paths.
TEST(MorphFlat, WidthsHeightsAndALargeRegion) {
  const std::vector<Mask> ks = masks();
  // A mask of more members than the masked path keeps in its list (17 x 17 but one cell).
  Mask many = shape("17x17-1", 17, 17, nullptr);
  many.m[17 * 5 + 3] = 0;
  // A full 9 x 7: integer rows by doubling windows, columns in pairs of destination rows.
  Mask tall = shape("full9x7", 9, 7, nullptr);
  // Seven taps a row over three rows.
  Mask seven = shape("full7x3", 7, 3, nullptr);
  const Mask* pick[] = {&ks[3], &ks[9], &ks[2], &many, &tall, &seven};
  uint64_t seed = 99;
  auto run = [&](auto& lay) {
    for (const Mask* k : pick) {
      const int gen = static_cast<int>(++seed % 2);
      const Prepared p = prepare(lay, gen, *k, {97, 9}, 0);
      // Replicated edges at every width, and in turn the other kinds and a side in memory (a mirrored side
      // beside a readable one included).
      static const uint32_t words[] = {3, 6, 5, 0x43, 0x83, 0x41, 0x13};
      for (int w = 1; w <= 97; ++w) {
        checkOne(lay, gen, w % 2, *k, p, w, 1 + w % 9, 1, ++seed);
        checkOne(lay, gen, (w + 1) % 2, *k, p, w, 1 + (w + 3) % 9, words[w % 7], ++seed);
      }
    }
  };
  for (auto& l : k8u) run(l);
  run(k16u[0]);
  run(k16s[0]);
  for (auto& l : k32f) run(l);
  // Rows of 512 values and more read in place between bordered edges: every kind and side, the tails
  // of the widest vector, rectangles of 3, 5 and 17 x 3.
  auto wide = [&](auto& lay) {
    static const uint32_t words[] = {1, 3, 6, 5, 0x43, 0x83, 0x41, 0x81, 0x13};
    for (const Mask* k : {&ks[2], &ks[3], &ks[11]}) {
      const int gen = static_cast<int>(++seed % 2);
      const Prepared p = prepare(lay, gen, *k, {560, 6}, 0);
      for (int w : {512, 513, 527, 528, 529, 543, 560})
        for (uint32_t word : words) checkOne(lay, gen, static_cast<int>(seed % 2), *k, p, w, 1 + static_cast<int>(++seed % 6), word, seed);
    }
  };
  for (auto& l : k8u) wide(l);
  wide(k16s[0]);
  wide(k32f[0]);
  // Integer rows are read in place only from 1024 values on (from 64 x 17 with a 17-wide rectangle), and
  // integer rows of eight taps or more fold by doubling in chunks of 2048 bytes: both sides of each
  // threshold and rows of several chunks, every kind and side.
  const Mask full17 = shape("full17x3", 17, 3, nullptr);
  auto longRows = [&](auto& lay) {
    static const uint32_t words[] = {1, 3, 6, 0x43, 0x81};
    for (const Mask* k : {&ks[2], &ks[3], &full17}) {
      const int gen = static_cast<int>(++seed % 2);
      const Prepared p = prepare(lay, gen, *k, {2100, 4}, 0);
      for (int n : {1023, 1024, 1087, 1088, 2048 + 37, 4096 + 5})
        for (uint32_t word : words) {
          const int w = (n + lay.ch - 1) / lay.ch;
          if (w <= 2100) checkOne(lay, gen, static_cast<int>(++seed % 2), *k, p, w, 1 + static_cast<int>(seed % 4), word, seed);
        }
    }
  };
  for (auto& l : k8u) longRows(l);
  longRows(k16u[0]);
  longRows(k32f[0]);
  const Prepared p = prepare(k8u[0], 0, ks[3], {640, 480}, 0);
  checkOne(k8u[0], 0, 0, ks[3], p, 640, 480, 3, 5);
  // Wide regions take the side strips on the masked path.
  const Prepared r = prepare(k8u[1], 0, ks[7], {300, 7}, 1);
  for (uint32_t word : {3u, 6u, 0x43u, 0x81u}) checkOne(k8u[1], 0, word & 1, ks[7], r, 300, 7, word, 7 + word);
  const Prepared q = prepare(k32f[0], 1, ks[9], {640, 480}, 0);
  checkOne(k32f[0], 1, 1, ks[9], q, 640, 480, 0x35, 6);
}

// 32f rectangles whose folds are regrouped where no NaN is near (rows of 8 taps or more by doubling in
// chunks, columns of 5 rows or more in pairs of destination rows) keep the value-by-value fold's bits:
// ties between +0 and -0 go to the later value, and windows, chunks and row pairs with a NaN keep the
// order. Widths to three vectors and one, heights 1 to 9, every border kind, rows of several chunks.
TEST(MorphFlat, FloatRegroupedFoldsKeepTheBits) {
  const Mask rects[] = {shape("full15x15", 15, 15, nullptr), shape("full8x5", 8, 5, nullptr),
                        shape("full16x6", 16, 6, nullptr), shape("full19x3", 19, 3, nullptr),
                        shape("full3x9", 3, 9, nullptr)};
  uint64_t seed = 4242;
  for (auto& lay : k32f)
    for (const Mask& k : rects) {
      const int gen = static_cast<int>(++seed % 2);
      const Prepared p = prepare(lay, gen, k, {25, 9}, 0);
      for (int w = 1; w <= 25; ++w)
        for (int h = 1; h <= 9; ++h)
          checkOne(lay, gen, (w + h) % 2, k, p, w, h, kWords[(w * 9 + h) % (sizeof kWords / sizeof kWords[0])], ++seed,
                   true);
      const Prepared q = prepare(lay, gen, k, {600, 12}, 0);
      for (uint32_t word : kWords)
        for (int op = 0; op < 2; ++op) checkOne(lay, gen, op, k, q, 600 - static_cast<int>(word % 7), 12, word, ++seed, true);
    }
}

// Source and destination rows exactly the region wide against a no-access page before or after them (the
// kinds that read no side from memory), against the model.
template <class T>
void checkGuarded(const Layout<T>& lay, int gen, int op, const Mask& k, const Prepared& p, int w, int h, uint32_t word,
                  uint64_t& seed) {
  const T value[4] = {static_cast<T>(17), static_cast<T>(200), static_cast<T>(3), static_cast<T>(99)};
  const int n = w * lay.ch;
  const int bytes = n * static_cast<int>(sizeof(T));
  for (Guard g : {Guard::After, Guard::Before}) {
    const Source<T> src(w, h, lay.ch, ++seed, (w + h) % 3 == 1);
    GuardedImage<T> s(n, h, bytes, g), d(n, h, bytes, g);
    for (int y = 0; y < h; ++y) std::memcpy(s.row(y), src.roi() + static_cast<size_t>(y) * src.stride, bytes);
    ASSERT_EQ(lay.call(gen, op, s.data(), s.step(), d.data(), d.step(), {w, h}, word, value, p.spec, p.buf->data()),
              StatusOk);
    const std::vector<T> want = model(src, oddOf(k), word, value, op, gen == 1 || (op == 0 && lay.dilateFolds));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < n; ++x)
        ASSERT_TRUE(sameBits(d.row(y)[x], want[static_cast<size_t>(y) * n + x]))
            << lay.name << " " << k.name << " gen " << gen << " op " << op << " " << w << "x" << h << " word "
            << word << " at (" << x << "," << y << ")";
  }
}

// Rectangles whose rows or columns take a one-pass form (32f 3 x 3: each destination row made in one pass
// over the source row below it, the last row in two; 8u (one and three channels) and 16-bit rows of 9 to 15
// taps in 16-byte registers: windows doubled across registers, the last outputs by the value-by-value fold): every tail of the widest vector in values
// (widths 1 ... maxW of every layout), heights 1 ... 9, every border kind with and without sides in
// memory, both generations, data whose ties signed zeros decide and data with NaNs; then source and
// destination rows exactly the region wide against a no-access page before or after them (the kinds that
// read no side from memory), also in rows long enough to be read in place.
template <class T>
void everyTailHeightAndBorder(const Layout<T>& lay, const Mask& k, int maxW, std::initializer_list<int> wide,
                              uint64_t seed) {
  static const uint32_t words[] = {1, 3, 5, 6, 0xF0, 0x13, 0x23, 0x43, 0x83, 0x31, 0xC6, 0x101, 0x205};
  constexpr int kWordCount = sizeof words / sizeof words[0];
  int most = maxW;
  for (int w : wide) most = std::max(most, w);
  for (int gen = 0; gen < 2; ++gen) {
    const Prepared p = prepare(lay, gen, k, {most, 9}, 0);
    for (int w = 1; w <= maxW; ++w)
      for (int h = 1; h <= 9; ++h) {
        const int op = (w + h) % 2;
        checkOne(lay, gen, op, k, p, w, h, words[(w * 9 + h + gen) % kWordCount], ++seed, (w + h + gen) % 3 == 0);
        checkGuarded(lay, gen, op, k, p, w, h, words[(w + h) % 4], seed);
      }
    // Rows long enough to be read in place between their bordered edges.
    for (int w : wide)
      for (uint32_t word : {1u, 3u, 5u, 6u})
        checkGuarded(lay, gen, static_cast<int>(word % 2), k, p, w, 1 + static_cast<int>(word % 3), word, seed);
  }
}

TEST(MorphFlat, OnePassRectanglesEveryTailHeightAndBorder) {
  const Mask square = shape("full3x3", 3, 3, nullptr);
  for (auto& lay : k32f) everyTailHeightAndBorder(lay, square, 25, {}, 3303);
  const Mask rows[] = {shape("full9x3", 9, 3, nullptr), shape("full11x1", 11, 1, nullptr),
                       shape("full13x6", 13, 6, nullptr), shape("full15x15", 15, 15, nullptr)};
  for (const Mask& k : rows) {
    everyTailHeightAndBorder(k8u[0], k, 49, {1024, 1031, 1039, 1047}, 3404);
    everyTailHeightAndBorder(k8u[1], k, 25, {341, 346}, 4404);
    everyTailHeightAndBorder(k16u[0], k, 49, {1024, 1031, 1039}, 5505);
    everyTailHeightAndBorder(k16s[0], k, 49, {1024, 1031, 1039}, 7707);
  }
}

// 32f 3 x 3 passes over images past the caches (their source and destination together 54 MB) store their
// rows by non-temporal stores: the whole image against its two halves made apart (each half's other side
// read in memory, each below the caches), NaN, -0 and +0 data, both operations, two border kinds, the
// destination flush against a no-access page.
TEST(MorphFlat, FloatPassesPastTheCachesEqualTheirHalves) {
  const int w = 2048, h = 1100, n = 3 * w, half = h / 2;
  const Mask k = shape("full3x3", 3, 3, nullptr);
  intptr_t specSize = 0, bufSize = 0;
  ASSERT_EQ(wyqiErodeGetSpecSize_L({w, h}, {3, 3}, &specSize), StatusOk);
  ASSERT_EQ(wyqiDilateGetBufferSize_L({w, h}, {3, 3}, Elem32f, 3, &bufSize), StatusOk);
  std::vector<uint8_t> spec(static_cast<size_t>(specSize));
  ASSERT_EQ(wyqiErodeInit_L({w, h}, k.m.data(), {3, 3}, reinterpret_cast<MorphSpecL*>(spec.data())), StatusOk);
  const auto* sp = reinterpret_cast<const MorphSpecL*>(spec.data());
  std::vector<Wyq8u> buf(static_cast<size_t>(bufSize));
  std::vector<float> src(static_cast<size_t>(n) * h);
  Rng rng(2048);
  for (float& v : src) {
    const uint64_t u = rng.next() % 1000;
    v = u == 0 ? NAN : u == 1 ? -0.0f : u == 2 ? 0.0f : static_cast<float>(static_cast<int>(rng.next() % 2001) - 1000) * 0.25f;
  }
  GuardedImage<float> got(n, h, n * 4, Guard::After);
  std::vector<float> want(static_cast<size_t>(n) * h);
  const intptr_t step = static_cast<intptr_t>(n) * 4;
  for (int op = 0; op < 2; ++op)
    for (uint32_t word : {1u, 3u}) {
      auto f = op == 0 ? wyqiDilate_32f_C3R_L : wyqiErode_32f_C3R_L;
      ASSERT_EQ(f(src.data(), step, got.data(), got.step(), {w, h}, static_cast<BorderWord>(word), nullptr, sp, buf.data()),
                StatusOk);
      const float* s1 = src.data() + static_cast<size_t>(n) * half;
      ASSERT_EQ(f(src.data(), step, want.data(), step, {w, half}, static_cast<BorderWord>(word | 0x20), nullptr, sp,
                  buf.data()), StatusOk);
      ASSERT_EQ(f(s1, step, want.data() + static_cast<size_t>(n) * half, step, {w, h - half},
                  static_cast<BorderWord>(word | 0x10), nullptr, sp, buf.data()), StatusOk);
      for (int y = 0; y < h; ++y)
        ASSERT_EQ(std::memcmp(got.row(y), want.data() + static_cast<size_t>(n) * y, static_cast<size_t>(n) * 4), 0)
            << "op " << op << " word " << word << " row " << y;
    }
}

// Integer rectangles of 15 rows and more fold the columns in blocks of mh destination rows (the suffix
// folds of a block's own rows, then the prefix folds of the rows below it), and the rows after the last
// whole block in pairs: heights on both sides of one, two and three blocks, widths to three of the widest
// vector's values and one, every border kind with and without sides in memory, both generations, guarded
// rows (masks to 19 rows, which the sources' margins hold); 1080p-wide regions of several blocks, one of
// rows too long for the blocks' cache budget with 16-byte registers (those builds take the pairs there).
TEST(MorphFlat, TallIntegerRectanglesEveryBlockEdge) {
  static const uint32_t words[] = {1, 3, 5, 6, 0xF0, 0x13, 0x23, 0x43, 0x83, 0x31, 0xC6, 0x101, 0x205};
  constexpr int kWordCount = sizeof words / sizeof words[0];
  const Mask tall[] = {shape("full1x15", 1, 15, nullptr), shape("full3x16", 3, 16, nullptr),
                       shape("full15x15", 15, 15, nullptr), shape("full5x19", 5, 19, nullptr)};
  uint64_t seed = 9109;
  auto run = [&](auto& lay, int maxW) {
    for (const Mask& k : tall) {
      const int H[] = {k.h - 1, k.h, k.h + 1, 2 * k.h - 1, 2 * k.h, 2 * k.h + 3, 3 * k.h + 1};
      for (int gen = 0; gen < 2; ++gen) {
        const Prepared p = prepare(lay, gen, k, {maxW, 3 * k.h + 1}, 0);
        for (int w = 1; w <= maxW; ++w) {
          const int h = H[(w + gen) % 7], op = (w + gen) % 2;
          checkOne(lay, gen, op, k, p, w, h, words[(w * 5 + gen) % kWordCount], ++seed, w % 3 == 0);
          checkGuarded(lay, gen, 1 - op, k, p, w, H[(w + 3) % 7], words[w % 4], seed);
        }
      }
    }
  };
  run(k8u[0], 97);
  run(k8u[1], 33);
  run(k8u[2], 25);
  run(k16u[0], 49);
  run(k16s[0], 49);
  const Mask& k = tall[2];
  const Prepared p = prepare(k16s[0], 1, k, {1920, 47}, 0);
  for (uint32_t word : {3u, 0x43u}) checkOne(k16s[0], 1, static_cast<int>(word % 2), k, p, 1920, 47, word, ++seed);
  const Prepared q = prepare(k8u[2], 0, k, {1920, 33}, 0);
  checkOne(k8u[2], 0, 1, k, q, 1920, 33, 1, ++seed);
}

// Nothing is read outside the region on sides that are not in memory: the region ends against a guard page
// (source rows exactly the region wide), with the whole-region path and the strips.
TEST(MorphFlat, SourceReadsStayInsideTheRegion) {
  const std::vector<Mask> ks = masks();
  for (int w : {2, 20, 600}) {  // 600: rows read in place between bordered edges
    const int h = 11;
    GuardedImage<Wyq8u> src(w, h, w, Guard::After);
    Rng rng(w);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) src.row(y)[x] = static_cast<Wyq8u>(rng.next());
    GuardedImage<Wyq32f> fsrc(w, h, 4 * w, Guard::Before);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) fsrc.row(y)[x] = static_cast<float>(rng.below(100));
    for (const Mask* k : {&ks[3], &ks[9]}) {
      const Prepared p = prepare(k8u[0], 0, *k, {w, h}, 0);
      const Prepared q = prepare(k32f[0], 1, *k, {w, h}, 0);
      for (uint32_t word : {1u, 3u, 6u}) {
        SentinelImage<Wyq8u> d(w, h);
        EXPECT_EQ(wyqiDilateBorder_8u_C1R(src.data(), src.step(), d.data(), d.step(), {w, h}, word, 0,
                                          static_cast<const MorphSpec*>(p.spec), p.buf->data()), StatusOk);
        SentinelImage<Wyq32f> e(w, h);
        const Wyq32f v = 1;
        EXPECT_EQ(wyqiErode_32f_C1R_L(fsrc.data(), fsrc.step(), e.data(), e.step(), {w, h}, word, &v,
                                      static_cast<const MorphSpecL*>(q.spec), q.buf->data()), StatusOk);
      }
    }
  }
}

// No pass works in place: every entry of both generations refuses equal pointers, writing nothing.
template <class T, size_t N>
void refusesInPlace(Layout<T> (&lays)[N]) {
  const Mask k = shape("full3x3", 3, 3, nullptr);
  for (const Layout<T>& lay : lays)
    for (int gen = 0; gen < 2; ++gen) {
      const Prepared p = prepare(lay, gen, k, {4, 4}, 0);
      std::vector<T> img(16 * 4, T{});
      const T v[4] = {};
      for (int op = 0; op < 2; ++op)
        EXPECT_EQ(lay.call(gen, op, img.data(), 64, img.data(), 64, {4, 4}, 1, v, p.spec, p.buf->data()), ErrInPlace)
            << lay.name << " " << gen << " " << op;
    }
}
TEST(MorphFlat, EveryEntryRefusesInPlace) {
  refusesInPlace(k8u);
  refusesInPlace(k16u);
  refusesInPlace(k16s);
  refusesInPlace(k32f);
}

TEST(MorphFlat, WorkedValues) {
  // BorderConst above every pixel: a full 3 x 3 dilation gives the value on the outermost rows and columns.
  const Mask k = shape("full3x3", 3, 3, nullptr);
  const Prepared p = prepare(k8u[0], 0, k, {6, 5}, 0);
  std::vector<Wyq8u> s(30);
  for (int i = 0; i < 30; ++i) s[i] = static_cast<Wyq8u>(i);
  std::vector<Wyq8u> d(30);
  ASSERT_EQ(wyqiDilateBorder_8u_C1R(s.data(), 6, d.data(), 6, {6, 5}, BorderConst, 250,
                                    static_cast<const MorphSpec*>(p.spec), p.buf->data()), StatusOk);
  EXPECT_EQ(d[0], 250);
  EXPECT_EQ(d[7], 14);
  EXPECT_EQ(d[29], 250);
  // 16u compares unsigned, 16s signed.
  const Mask k2 = shape("2x1", 2, 1, nullptr);
  const Prepared q = prepare(k16u[0], 0, k2, {2, 1}, 0);
  const Wyq16u u[2] = {0x7FFF, 0x8000};
  Wyq16u ud[2];
  ASSERT_EQ(wyqiDilateBorder_16u_C1R(u, 4, ud, 4, {2, 1}, BorderRepl, 0, static_cast<const MorphSpec*>(q.spec), q.buf->data()), StatusOk);
  EXPECT_EQ(ud[0], 0x8000);
  const Wyq16s sv[2] = {0x7FFF, -0x8000};
  Wyq16s sd[2];
  ASSERT_EQ(wyqiDilateBorder_16s_C1R(sv, 4, sd, 4, {2, 1}, BorderRepl, 0, static_cast<const MorphSpec*>(q.spec), q.buf->data()), StatusOk);
  EXPECT_EQ(sd[0], 0x7FFF);
}

TEST(MorphFlat, BuildsAgree) {
  const std::vector<Mask> ks = masks();
  const int w = 37, h = 11;
  Source<Wyq32f> src(w, h, 3, 4);
  for (const Mask* k : {&ks[3], &ks[8]}) {
    const Prepared p = prepare(k32f[1], 0, *k, {w, h}, 3);
    const Wyq32f v[3] = {1, 2, 3};
    EXPECT_TRUE(buildsAgree("wyqvision", "wyqiErodeBorder_32f_C3R", static_cast<size_t>(w) * 3 * h,
                            [&](decltype(&wyqiErodeBorder_32f_C3R) f, Wyq32f* out) {
                              return f(src.roi(), src.step(), out, w * 12, {w, h}, 0x16, v,
                                       static_cast<const MorphSpec*>(p.spec), p.buf->data());
                            }));
  }
  Source<Wyq8u> s8(w, h, 1, 5);
  const Prepared p = prepare(k8u[0], 1, ks[9], {w, h}, 1);
  const Wyq8u v = 9;
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiDilate_8u_C1R_L", static_cast<size_t>(w) * h,
                          [&](decltype(&wyqiDilate_8u_C1R_L) f, Wyq8u* out) {
                            return f(s8.roi(), s8.step(), out, w, {w, h}, 0xA1, &v,
                                     static_cast<const MorphSpecL*>(p.spec), p.buf->data());
                          }));
}

}  // namespace
}  // namespace wyq::test
