// Antialiasing resize through the exported entries: the spec values of the documented sizes, the check
// orders of the initialisations and tiles, every filter, type and layout against a model of the pass
// formulas on the edge-replicated source (radius classes 1, 2, 3, 4 to 7 and 8 and more), the border words
// and tilings that must all give the same image, constant images, guard pages and agreement of builds.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "image/resize/resize_ref.h"
#include "support/buffers.h"
#include "support/crossbuild.h"

using namespace wyq::test;
using namespace wyq::test::resize;

namespace {

// Lanczos is split by lobe count because the init call takes the lobes as an argument, while the
// size query knows a single ResizeLanczos. interpOf therefore maps both Lanczos values to the same
// query constant.
enum class F { Linear, Cubic, Lanczos2, Lanczos3 };
int interpOf(F f) { return f == F::Linear ? ResizeLinear : f == F::Cubic ? ResizeCubic : ResizeLanczos; }

// A spec in a block of exactly the queried size.
struct Spec {
  // get() points into this vector, so the pointer holds only while the Spec lives and the block is
  // not resized.
  std::vector<uint8_t> block;
  // The init status is kept rather than asserted, so a test that depends on a valid spec has to
  // check it itself.
  StatusCode status = StatusOk;
  // Selects the entry family: true for the 32-bit entries, false for the _L ones. runTile follows
  // this flag, because a tile entry refuses a spec made by the other family with ErrSpecMismatch.
  bool plain = true;
  const ResizeSpec* get() const { return reinterpret_cast<const ResizeSpec*>(block.data()); }
};
// Runs one initialisation into caller-owned memory, so the same dispatch serves vectors and
// guarded buffers. B and C reach the cubic calls alone; ruleWeights and DocumentedSpecs have their
// defaults 0 and 0.5 written into their formulas, so a change here must be made there too.
StatusCode initInto(F f, bool plain, Size2D_L s, Size2D_L d, void* spec, void* init, float B = 0.0f,
                    float C = 0.5f) {
  auto* p = static_cast<ResizeSpec*>(spec);
  auto* b = static_cast<Wyq8u*>(init);
  const Size2D ps{static_cast<int>(s.width), static_cast<int>(s.height)};
  const Size2D pd{static_cast<int>(d.width), static_cast<int>(d.height)};
  const int lobes = f == F::Lanczos2 ? 2 : 3;
  switch (f) {
    case F::Linear:
      // The _L initialisations take an element type, and each filter passes a different one. sweep
      // then uses the resulting spec with all four pixel types and expects the model's image each
      // time, so the type given here must not influence the result.
      return plain ? wyqiResizeAntialiasingLinearInit(ps, pd, p, b) : wyqiResizeAntialiasingLinearInit_L(s, d, Elem16s, p, b);
    case F::Cubic:
      return plain ? wyqiResizeAntialiasingCubicInit(ps, pd, B, C, p, b)
                   : wyqiResizeAntialiasingCubicInit_L(s, d, Elem32f, B, C, p, b);
    default:
      return plain ? wyqiResizeAntialiasingLanczosInit(ps, pd, lobes, p, b)
                   : wyqiResizeAntialiasingLanczosInit_L(s, d, Elem8u, lobes, p, b);
  }
}
// Queries the sizes with the antialiasing argument set to 1, then initialises a zeroed block of
// that size. The initialisation buffer is freed on return while the spec stays in use, so nothing
// in the spec may depend on that buffer.
Spec makeSpec(F f, int sw, int sh, int dw, int dh, bool plain = true) {
  Spec s;
  s.plain = plain;
  int32_t specSize = 0, initSize = 0;
  EXPECT_EQ(wyqiResizeGetSize_8u(Size2D{sw, sh}, Size2D{dw, dh}, interpOf(f), 1, &specSize, &initSize), StatusOk);
  s.block.assign(static_cast<size_t>(specSize), 0);
  std::vector<uint8_t> init(static_cast<size_t>(initSize));
  s.status = initInto(f, plain, Size2D_L{sw, sh}, Size2D_L{dw, dh}, s.block.data(), init.data());
  return s;
}

// One axis of a spec, read from its bytes.
struct Axis {
  // r is the filter radius in source pixels: position i reads the 2r pixels from index[i] - r + 1
  // to index[i] + r. lead and tail count the positions whose window crosses the near or the far
  // edge of the source.
  int src, dst, r, lead, tail;
  const int32_t* index;
  // Holds 2r weights per destination position, so the group of position i starts at w + 2r * i.
  const float* w;
  // One weight per column, present just on the x axis of a linear spec with radius 1 and null
  // otherwise.
  const float* extra;
};
// Copies the lengths, radius and edge counts, but keeps pointers to the tables, so the spec block
// must outlive any use of index, w or extra. The radii sit in the common header at bytes 12 and
// 16, not in the per-axis part.
Axis axisOf(const void* spec, bool x) {
  const int base = x ? kAxisX : kAxisY;
  Axis a;
  a.src = word(spec, base + SrcLen);
  a.dst = word(spec, base + DstLen);
  a.r = word(spec, x ? 12 : 16);
  a.lead = word(spec, base + leadAt());
  a.tail = word(spec, base + leadAt() + 4);
  a.index = reinterpret_cast<const int32_t*>(address(spec, base + axisPtr(0)));
  a.w = reinterpret_cast<const float*>(address(spec, base + axisPtr(1)));
  a.extra = reinterpret_cast<const float*>(address(spec, base + axisPtr(4)));
  return a;
}

// ---- the model: the pass formulas by radius and channel count ------------------------------------------

// Horizontal sum of 2r products p[k] = w[k] * tap k.
float rowModel(int r, int C, const float* p, const float* w, const float* v) {
  // The order of additions is part of the expected result in all these formulas, since same()
  // compares bit for bit and regrouping float sums changes the last bits. Radius 1 interpolates
  // with the second weight alone, which gives v[0] exactly when both taps are equal.
  if (r == 1) return v[0] + w[1] * (v[1] - v[0]);
  if (r == 2) return C == 1 ? (p[0] + p[1]) + (p[2] + p[3]) : (p[1] + p[2]) + (p[3] + p[0]);
  if (r == 3) return C == 1 ? ((p[0] + p[4]) + (p[1] + p[5])) + (p[2] + p[3]) : ((p[0] + p[1]) + (p[2] + p[3])) + (p[4] + p[5]);
  const int n = 2 * r;
  // Single channel, radius 4 and up: four partial sums take the products in blocks of eight, then
  // one block of four, then a last pair. With r = 7 there are 14 products: p[0..7], then p[8..11],
  // then p[12] goes to L[0] and p[13] to L[1].
  if (C == 1) {
    float L[4] = {0, 0, 0, 0};
    int k = 0;
    // The first block is assigned instead of added to the zeros, because 0 + (-0) would lose the
    // sign of a negative zero.
    for (; k + 8 <= n; k += 8)
      for (int j = 0; j < 4; ++j) L[j] = k == 0 ? p[j] + p[j + 4] : L[j] + (p[k + j] + p[k + j + 4]);
    if (n - k >= 4) {
      for (int j = 0; j < 4; ++j) L[j] = L[j] + p[k + j];
      k += 4;
    }
    if (n - k == 2) L[0] = L[0] + p[n - 2], L[1] = L[1] + p[n - 1];
    return (L[0] + L[2]) + (L[1] + L[3]);
  }
  float val;
  // Three channels keep four partial sums, four channels keep two sums of neighbouring pairs. Both
  // consume whole groups of four products and leave the remainder to the step after the branches.
  if (C == 3) {
    float S[4] = {0, 0, 0, 0};
    for (int g = 0; g + 4 <= n; g += 4)
      for (int j = 0; j < 4; ++j) S[j] = S[j] + p[g + j];
    val = (S[0] + S[2]) + (S[1] + S[3]);
  } else {
    float E = 0, O = 0;
    for (int g = 0; g + 4 <= n; g += 4) E = E + (p[g] + p[g + 1]), O = O + (p[g + 2] + p[g + 3]);
    val = E + O;
  }
  // An odd radius leaves two products over, added one after the other: r = 5 has ten products, two
  // groups of four and then p[8] and p[9].
  if (n % 4 == 2) val = (val + p[n - 2]) + p[n - 1];
  return val;
}
// Vertical counterpart of rowModel, summing 2r row results. Here the grouping from radius 4 up
// depends on the element type, not on the channel count.
template <class T>
T colModel(int r, const float* h, const float* w) {
  // Room for a radius of up to 32; the largest vertical radius in kCases is 8. A case with a
  // stronger vertical reduction than that capacity allows needs a larger array.
  float q[64];
  const int n = 2 * r;
  for (int j = 0; j < n; ++j) q[j] = w[j] * h[j];
  float v;
  if (r == 1) v = h[0] + w[1] * (h[1] - h[0]);
  else if (r == 2) v = (q[0] + q[1]) + (q[2] + q[3]);
  else if (r == 3) v = ((q[0] + q[1]) + (q[2] + q[3])) + (q[4] + q[5]);
  else if (std::is_floating_point_v<T>) {
    // Floating-point pixels are summed strictly one by one, starting from zero.
    v = 0;
    for (int j = 0; j < n; ++j) v = v + q[j];
  } else {
    // Integer pixels start with two pairs, and each further four wrap the running sum between two
    // pairs. With n = 10 that is q[0..3], then ((q[4] + q[5]) + v) + (q[6] + q[7]), then (q[8] +
    // v) + q[9].
    v = (q[0] + q[1]) + (q[2] + q[3]);
    int j = 4;
    for (; j + 4 <= n; j += 4) v = ((q[j] + q[j + 1]) + v) + (q[j + 2] + q[j + 3]);
    for (; j < n; j += 2) v = (q[j] + v) + q[j + 1];
  }
  // This is the one conversion to the pixel type. The horizontal results arrive as floats, so
  // nothing is rounded to an integer or clamped between the two passes.
  return saturated<T>(v);
}

// A source image of w × h pixels of C channels, rows `stride` elements apart, with `m` replicated pixels
// around it on every side.
template <class T>
struct Source {
  // stride counts elements, not bytes, and includes the margins on both sides; callers multiply by
  // sizeof(T) where an entry wants a byte step.
  int w, h, c, m, stride;
  std::vector<T> px;
  Source(int w_, int h_, int c_, int m_) : w(w_), h(h_), c(c_), m(m_), stride((w_ + 2 * m_) * c_) {
    px.resize(static_cast<size_t>(stride) * (h_ + 2 * m_));
  }
  // Accepts coordinates from -m up to h + m - 1 and w + m - 1. With m = 0 there is nothing outside
  // the image: x = -1 would land in the previous row, or before the vector in row 0.
  T* at(int y, int x) { return px.data() + static_cast<ptrdiff_t>(y + m) * stride + (x + m) * c; }
  const T* at(int y, int x) const { return px.data() + static_cast<ptrdiff_t>(y + m) * stride + (x + m) * c; }
  // Clamps to the image before reading, so it never depends on the margin's contents, and the
  // model works on a source with any m, including 0.
  T value(int y, int x, int ch) const {
    return at(std::clamp(y, 0, h - 1), std::clamp(x, 0, w - 1))[ch];
  }
  // hi is exclusive. Integers are drawn as the floor of a real number in [lo, hi), so 0 and 256
  // give the bytes 0 to 255.
  void fill(std::mt19937& rng, double lo, double hi) {
    std::uniform_real_distribution<double> d(lo, hi);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w * c; ++x)
        at(y, 0)[x] = static_cast<T>(std::is_floating_point_v<T> ? d(rng) : std::floor(d(rng)));
    replicate();
  }
  void replicate() {
    // Walks over the image itself too, which just rewrites each pixel with its own value. As
    // value() reads from inside the image, the order of the loops does not matter.
    for (int y = -m; y < h + m; ++y)
      for (int x = -m; x < w + m; ++x)
        for (int ch = 0; ch < c; ++ch) at(y, x)[ch] = value(y, x, ch);
  }
};
template <class T>
double lowOf() {
  // For a floating type numeric_limits::min() is the smallest positive normal number, not the
  // lowest one, hence the explicit range.
  return std::is_floating_point_v<T> ? -100.0 : static_cast<double>(std::numeric_limits<T>::min());
}
template <class T>
double highOf() {
  // The added 1 makes the maximum itself reachable, since fill takes the floor and excludes the
  // upper bound: 65536 yields values up to 65535 for 16u.
  return std::is_floating_point_v<T> ? 100.0 : static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
}

// The whole destination from the model.
template <class T>
std::vector<T> model(const Spec& s, const Source<T>& src) {
  // Indices and weights come from the spec under test, so a match proves the passes and not the
  // tables; DocumentedSpecs checks the tables on their own. Each pixel recomputes its horizontal
  // sums from scratch, which keeps the model independent of any reuse of rows between destination
  // rows.
  const Axis ax = axisOf(s.get(), true), ay = axisOf(s.get(), false);
  const int C = src.c, nx = 2 * ax.r, ny = 2 * ay.r;
  std::vector<T> out(static_cast<size_t>(ax.dst) * ay.dst * C);
  std::vector<float> h(static_cast<size_t>(ny));
  std::vector<float> p(static_cast<size_t>(nx)), v(static_cast<size_t>(nx));
  for (int i = 0; i < ay.dst; ++i)
    for (int j = 0; j < ax.dst; ++j)
      for (int ch = 0; ch < C; ++ch) {
        const float* wx = ax.w + static_cast<ptrdiff_t>(nx) * j;
        for (int k = 0; k < ny; ++k) {
          // The first tap lies r - 1 before the index. With index 1 and radius 4 the rows are -2
          // to 5, and value() maps rows -2 and -1 to row 0.
          const int row = ay.index[i] - ay.r + 1 + k;
          for (int t = 0; t < nx; ++t) {
            v[t] = static_cast<float>(src.value(row, ax.index[j] - ax.r + 1 + t, ch));
            p[t] = wx[t] * v[t];
          }
          h[k] = rowModel(ax.r, C, p.data(), wx, v.data());
        }
        out[(static_cast<size_t>(i) * ax.dst + j) * C + ch] = colModel<T>(ay.r, h.data(), ay.w + static_cast<ptrdiff_t>(ny) * i);
      }
  return out;
}

// ---- the entries --------------------------------------------------------------------------------------

template <class T>
using FnL = StatusCode (*)(const T*, intptr_t, T*, intptr_t, Point2D_L, Size2D_L, BorderWord, const T*,
                           const ResizeSpec*, Wyq8u*);
// Same parameter order as FnL with 32-bit steps, points and sizes. In both families the steps are
// in bytes.
template <class T>
using FnP = StatusCode (*)(const T*, int32_t, T*, int32_t, Point2D, Size2D, BorderWord, const T*, const ResizeSpec*,
                           Wyq8u*);
template <class T>
struct Entries;
// Builds the two lookup tables for one pixel type by pasting its suffix into the entry names. The
// argument is a channel count, not an index: 1 and 3 pick their own entries, and any other value
// picks the C4 one.
#define ENTRIES(T)                                                                                         \
  template <>                                                                                              \
  struct Entries<Wyq##T> {                                                                                 \
    static FnL<Wyq##T> L(int c) {                                                                          \
      static const FnL<Wyq##T> f[3] = {wyqiResizeAntialiasing_##T##_C1R_L, wyqiResizeAntialiasing_##T##_C3R_L, \
                                       wyqiResizeAntialiasing_##T##_C4R_L};                               \
      return f[c == 1 ? 0 : c == 3 ? 1 : 2];                                                               \
    }                                                                                                      \
    static FnP<Wyq##T> P(int c) {                                                                          \
      static const FnP<Wyq##T> f[3] = {wyqiResizeAntialiasing_##T##_C1R, wyqiResizeAntialiasing_##T##_C3R, \
                                       wyqiResizeAntialiasing_##T##_C4R};                                 \
      return f[c == 1 ? 0 : c == 3 ? 1 : 2];                                                               \
    }                                                                                                      \
  };
ENTRIES(8u)
ENTRIES(16u)
ENTRIES(16s)
ENTRIES(32f)
#undef ENTRIES

// One tile into its place of dst (whole destination, rows of dw × C elements): pSrc at the queried source
// offset, a work buffer of exactly the queried size with sentinels around it.
template <class T>
StatusCode runTile(const Spec& s, const Source<T>& src, std::vector<T>& dst, int border, int x, int y, int w, int h) {
  // The destination stride is derived from the spec's full width and not from the tile, so tiles
  // written by separate calls assemble into one image that can be compared with the model's.
  const Axis ax = axisOf(s.get(), true);
  const int C = src.c, dstStride = ax.dst * C;
  intptr_t bsize = 0;
  Point2D_L off{};
  if (s.plain) {
    int32_t b = 0;
    Point2D o{};
    // Not tested for equality with StatusOk, because ClippedTiles asks for tiles larger than the
    // destination. The plain query is the 8u one whatever T is, so its answer has to do for the
    // wider types as well.
    EXPECT_GE(wyqiResizeGetBufferSize_8u(s.get(), Size2D{w, h}, C, &b), StatusOk);
    EXPECT_EQ(wyqiResizeGetSrcOffset_8u(s.get(), Point2D{x, y}, &o), StatusOk);
    bsize = b;
    off = {o.x, o.y};
  } else {
    EXPECT_GE(wyqiResizeGetBufferSize_L(s.get(), Size2D_L{w, h}, C, &bsize), StatusOk);
    EXPECT_EQ(wyqiResizeGetSrcOffset_L(s.get(), Point2D_L{x, y}, &off), StatusOk);
  }
  const size_t lead = 1 + static_cast<size_t>(x + y) % 61;  // the buffer at assorted alignments
  std::vector<uint8_t> buf(static_cast<size_t>(bsize) + lead + 64, 0xC3);
  // The entry expects both pointers already moved to the tile, the source by the queried offset
  // and the destination by (x, y), and is given the tile's origin separately as well.
  const T* p = src.at(static_cast<int>(off.y), static_cast<int>(off.x));
  T* d = dst.data() + static_cast<ptrdiff_t>(y) * dstStride + x * C;
  const intptr_t ss = static_cast<intptr_t>(src.stride) * sizeof(T), ds = static_cast<intptr_t>(dstStride) * sizeof(T);
  const StatusCode st =
      s.plain ? Entries<T>::P(C)(p, static_cast<int32_t>(ss), d, static_cast<int32_t>(ds), Point2D{x, y}, Size2D{w, h},
                                 border, nullptr, s.get(), buf.data() + lead)
              : Entries<T>::L(C)(p, ss, d, ds, Point2D_L{x, y}, Size2D_L{w, h}, border, nullptr, s.get(),
                                 buf.data() + lead);
  for (size_t i = 0; i < buf.size(); ++i)
    if (i < lead || i >= lead + static_cast<size_t>(bsize)) {
      EXPECT_EQ(buf[i], 0xC3) << "work buffer byte " << i;
      break;
    }
  return st;
}

// Compares bytes rather than values, so +0 and -0 count as different and identical NaNs as equal.
// The unary plus in the message prints 8-bit elements as numbers instead of characters.
template <class T>
::testing::AssertionResult same(const std::vector<T>& got, const std::vector<T>& want) {
  if (got.size() != want.size()) return ::testing::AssertionFailure() << "sizes differ";
  for (size_t i = 0; i < got.size(); ++i)
    if (std::memcmp(&got[i], &want[i], sizeof(T)) != 0)
      return ::testing::AssertionFailure() << "element " << i << " is " << +got[i] << ", expected " << +want[i];
  return ::testing::AssertionSuccess();
}

struct Case {
  F f;
  int sw, sh, dw, dh;
};
// Radius classes along x and y: 1:4 enlargements (repeated indices), 3:1, 4:1, 7:3, 20:1 (the ring
// refilled whole), each axis on its own.
const Case kCases[] = {
    {F::Linear, 5, 4, 20, 16},    // r 1, 1
    {F::Linear, 21, 12, 7, 4},    // r 3, 3
    {F::Linear, 24, 28, 6, 4},    // r 4, 7
    {F::Linear, 60, 21, 3, 9},    // r 20, 3
    {F::Cubic, 6, 5, 24, 20},     // r 2, 2
    {F::Cubic, 21, 14, 9, 6},     // r 5, 5
    {F::Cubic, 40, 12, 5, 3},     // r 16, 8
    {F::Lanczos2, 12, 8, 6, 32},  // r 4, 2
    {F::Lanczos3, 6, 6, 24, 12},  // r 3, 3
    {F::Lanczos3, 21, 9, 7, 9},   // r 9, 3
    {F::Linear, 300, 7, 100, 9},  // r 3, 1
};

template <class T>
void sweep() {
  // A fixed seed gives the same images and tilings on each run, so a failure can be repeated.
  std::mt19937 rng(82);
  for (const Case& k : kCases) {
    // An odd source width selects the 32-bit family and an even one the _L family, which spreads
    // both over the table. Changing a width in kCases can therefore change which entries that case
    // exercises.
    const Spec s = makeSpec(k.f, k.sw, k.sh, k.dw, k.dh, (k.sw & 1) != 0);
    ASSERT_EQ(s.status, StatusOk);
    const Axis ax = axisOf(s.get(), true), ay = axisOf(s.get(), false);
    for (int c : {1, 3, 4}) {
      SCOPED_TRACE(testing::Message() << "filter " << static_cast<int>(k.f) << " " << k.sw << "x" << k.sh << " -> "
                                      << k.dw << "x" << k.dh << " C" << c);
      // An index can be as low as -1 and as high as the source length minus 1, so the taps reach
      // at most r pixels beyond either edge. The margin of the larger radius plus one covers that
      // on all sides.
      Source<T> tight(k.sw, k.sh, c, 0), padded(k.sw, k.sh, c, std::max(ax.r, ay.r) + 1);
      tight.fill(rng, lowOf<T>(), highOf<T>());
      // Both sources hold the same pixels, so a single model image serves the tight and the padded
      // runs.
      for (int y = 0; y < k.sh; ++y) std::copy(tight.at(y, 0), tight.at(y, 0) + k.sw * c, padded.at(y, 0));
      padded.replicate();
      const std::vector<T> want = model(s, tight);
      std::vector<T> got(want.size());
      // Replicated borders on a source with no margin at all, then every border word on the padded one.
      EXPECT_EQ(runTile(s, tight, got, BorderRepl, 0, 0, k.dw, k.dh), StatusOk);
      EXPECT_TRUE(same(got, want)) << "BorderRepl";
      // The margin holds the replicated edge pixels, so an entry that reads the memory around the
      // source on some side meets the same values it would have produced by replication.
      for (int border : {0x11, 0x21, 0x41, 0x81, 0x31, 0xC1, 0x71, 0xB1, 0xF1, 0xF0}) {
        // Cleared before each run, otherwise pixels left from the previous correct image would
        // hide a part that was not written.
        std::fill(got.begin(), got.end(), T(0));
        EXPECT_EQ(runTile(s, padded, got, border, 0, 0, k.dw, k.dh), StatusOk);
        EXPECT_TRUE(same(got, want)) << "border " << border;
      }
      // A tiling with odd offsets and 1-row, 1-column tiles, through the strips and inner parts.
      std::fill(got.begin(), got.end(), T(0));
      // Tiles in one band share a height of 1 to 5 rows and have widths of 1 to 7 columns. The min
      // calls cut the last ones to the destination, so no tile is reported as cropped.
      for (int y = 0; y < k.dh;) {
        const int th = std::min(k.dh - y, 1 + static_cast<int>(rng() % 5));
        for (int x = 0; x < k.dw;) {
          const int tw = std::min(k.dw - x, 1 + static_cast<int>(rng() % 7));
          EXPECT_EQ(runTile(s, tight, got, BorderRepl, x, y, tw, th), StatusOk);
          x += tw;
        }
        y += th;
      }
      EXPECT_TRUE(same(got, want)) << "tiled";
    }
  }
}

// The four types are needed separately because colModel sums integers and floats in different
// orders from radius 4 up, and because each type has its own entries.
TEST(ResizeAntialiasing, MatchesModel8u) { sweep<Wyq8u>(); }
TEST(ResizeAntialiasing, MatchesModel16u) { sweep<Wyq16u>(); }
TEST(ResizeAntialiasing, MatchesModel16s) { sweep<Wyq16s>(); }
TEST(ResizeAntialiasing, MatchesModel32f) { sweep<Wyq32f>(); }

// ---- specs ------------------------------------------------------------------------------------------------

// The weights of one position t by the rule the spec stores, every step in single precision (the window
// in double where the rule takes it, rounded once): x = 1 - r - t, then x + 1 for each next tap,
// d = |x · scale|, w = window(d) · scale; the group's sum (the triangle's with the aligned blocks of four in
// four partial sums, the first starting from the leading weights' sum; the others one by one); each
// weight divided by the sum, except in groups of eight or more, where those in 16-byte-aligned blocks of
// four are multiplied by the processor's reciprocal estimate of the sum refined once (at is where the
// group is stored).
void ruleWeights(F f, int r, double t, double scale, const float* at, float* w) {
  const int n = 2 * r;
  const float pi = 3.14159274f, halfPi = 1.57079637f;
  auto sinc = [](float a) { return a == 0.0f ? 1.0f : float(std::sin(double(a)) / double(a)); };
  // x is advanced by adding 1 in single precision instead of being recomputed per tap, so its
  // rounding carries on through the group. For r = 2 and t = 0.25 it runs -1.25, -0.25, 0.75,
  // 1.75.
  float x = float(double(1 - r) - t);
  for (int k = 0; k < n; ++k, x = x + 1.0f) {
    const double p = double(x) * scale;
    const float d = float(p < 0 ? -p : p);
    float K;
    if (f == F::Linear) {
      K = d < 1.0f ? 1.0f - d : 0.0f;
    } else if (f == F::Cubic) {
      const double e = d;  // B = 0, C = 0.5
      // With e = |x · scale| the two pieces are 1.5e³ - 2.5e² + 1 below 1 and -0.5e³ + 2.5e² - 4e
      // + 2 from 1 to 2. Both give 0 at e = 1 and the second gives 0 at e = 2, so the window is
      // continuous.
      K = d < 2.0f ? float(e < 1 ? (1.5 * e - 2.5) * e * e + 1 : ((-0.5 * e + 2.5) * e - 4) * e + 2) : 0.0f;
    } else if (f == F::Lanczos2) {
      // The two Lanczos branches multiply and divide in different orders. The results differ in
      // rounding, so they cannot be merged into one formula with a lobe parameter without losing
      // the exact match.
      K = d < 2.0f ? sinc(pi * d) * sinc(halfPi * d) : 0.0f;
    } else {
      K = d < 3.0f ? sinc(d * pi) * sinc((d / 3.0f) * pi) : 0.0f;
    }
    // The factor cancels mathematically when the group is divided by its sum, but it takes part in
    // the rounding and so has to stay.
    w[k] = float(double(K) * scale);
  }
  // a counts the floats before the first 16-byte boundary, b ends the last whole block of four.
  // With r = 9 a group takes 72 bytes, so in a table that starts aligned even positions have a =
  // 0, b = 16 and odd positions have a = 2, b = 18.
  const int a = int(((16 - (reinterpret_cast<uintptr_t>(at) & 15)) & 15) / 4), b = a + (n - a) / 4 * 4;
  const bool blocks = n >= a + 4;
  float sum = 0.0f;
  if (f == F::Linear && blocks) {
    float q[4] = {0, 0, 0, 0};
    for (int k = 0; k < a; ++k) q[0] = q[0] + w[k];
    for (int k = a; k < b; k += 4)
      for (int j = 0; j < 4; ++j) q[j] = q[j] + w[k + j];
    sum = (q[0] + q[2]) + (q[1] + q[3]);
    for (int k = b; k < n; ++k) sum = sum + w[k];
  } else {
    // The other windows, and triangles too short to hold an aligned block, are summed in plain
    // order.
    for (int k = 0; k < n; ++k) sum = sum + w[k];
  }
  // One Newton step, 2e - sum · e², roughly squares the relative error of the estimate e. The
  // estimate differs between processor models, so the expected weights must be computed on the
  // machine that built the spec and cannot be stored as constants.
  const float e = _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(sum))), rs = (e + e) - (sum * e) * e;
  for (int k = 0; k < n; ++k) w[k] = n >= 8 && blocks && k >= a && k < b ? w[k] * rs : w[k] / sum;
}

struct SpecCase {
  F f;
  int sw, sh, dw, dh;
  // Expected radii and the interpolation word at byte 8. The radius is the filter's half width
  // times the reduction ratio, rounded up: linear 1000 to 300 gives 3.33 and so 4, Lanczos2 10 to
  // 7 gives 2.86 and so 3. Without reduction it is the half width itself.
  int rx, ry, interp;
};
TEST(ResizeAntialiasingInit, DocumentedSpecs) {
  const SpecCase cases[] = {
      {F::Linear, 1000, 1000, 300, 300, 4, 4, 2}, {F::Linear, 100, 100, 400, 300, 1, 1, 2},
      {F::Linear, 1000, 8, 250, 8, 4, 1, 2},      {F::Lanczos3, 1920, 8, 640, 8, 9, 3, 6},
      {F::Cubic, 640, 480, 640, 480, 2, 2, 6},    {F::Cubic, 1000, 8, 500, 8, 4, 2, 6},
      {F::Lanczos3, 640, 640, 640, 640, 3, 3, 6}, {F::Lanczos2, 10, 10, 5, 7, 4, 3, 6},
  };
  for (const SpecCase& c : cases) {
    for (bool plain : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.sw << "x" << c.sh << " -> " << c.dw << "x" << c.dh << " plain " << plain);
      const Spec s = makeSpec(c.f, c.sw, c.sh, c.dw, c.dh, plain);
      ASSERT_EQ(s.status, StatusOk);
      const void* p = s.get();
      EXPECT_EQ(word(p, 0), plain ? TagResize : TagResizeL);
      EXPECT_EQ(word(p, 4), 13);
      EXPECT_EQ(word(p, 8), c.interp);
      EXPECT_EQ(word(p, 12), c.rx);
      EXPECT_EQ(word(p, 16), c.ry);
      EXPECT_EQ(word(p, 20), 1);
      for (int b = 0; b < 4; ++b) EXPECT_EQ(word(p, 24 + 4 * b), b % 2 ? c.ry : c.rx);
      for (bool x : {true, false}) {
        const Axis a = axisOf(p, x);
        const int n = 2 * a.r;
        // The edge counts are recounted here from the indices and compared with the stored ones
        // after the loop.
        int lead = 0, tail = 0;
        for (int i = 0; i < a.dst; ++i) {
          const Tap t = linearTap(i, a.src, a.dst);
          ASSERT_EQ(a.index[i], t.idx) << i;
          // The first tap, index - r + 1, is negative exactly when the index is below r - 1, and
          // the last tap, index + r, passes the end when the index is at least src - r. On a short
          // source one position can count in both.
          lead += t.idx < a.r - 1;
          tail += t.idx >= a.src - a.r;
          // The weights bit for bit by the rule, and near the window definition scaled and normalised in
          // double.
          const double scale = a.dst < a.src ? static_cast<double>(a.dst) / a.src : 1.0;
          double ref[64], sum = 0, got = 0;
          for (int k = 0; k < n; ++k) {
            const double d = std::fabs(((1 - a.r + k) - t.frac) * scale);
            double K;
            if (c.f == F::Linear) K = d < 1 ? 1 - d : 0;
            else if (c.f == F::Cubic) {
              const double B = 0, C = 0.5;
              K = d < 1 ? (2 - 1.5 * B - C) * d * d * d + (-3 + 2 * B + C) * d * d + (1 - B / 3)
                  : d < 2 ? (-B / 6 - C) * d * d * d + (B + 5 * C) * d * d + (-2 * B - 8 * C) * d + (4 * B / 3 + 4 * C)
                          : 0;
            } else {
              const double lobes = c.f == F::Lanczos2 ? 2 : 3;
              auto sinc = [](double v) { return v == 0 ? 1.0 : std::sin(v) / v; };
              K = d < lobes ? sinc(M_PI * d) * sinc(M_PI * d / lobes) : 0;
            }
            ref[k] = K * scale;
            sum += ref[k];
          }
          float rule[64];
          const float* stored = a.w + static_cast<ptrdiff_t>(n) * i;
          // The stored group's own address is passed, not that of a copy, because ruleWeights
          // decides by alignment which weights are divided and which are multiplied by the
          // reciprocal.
          ruleWeights(c.f, a.r, t.frac, scale, stored, rule);
          for (int k = 0; k < n; ++k) {
            // Equality ties the table to the rounding rule, and the tolerance check after it ties
            // that rule to the mathematical window. The first alone would accept a rule that
            // computes the wrong filter.
            ASSERT_EQ(stored[k], rule[k]) << "position " << i << " tap " << k;
            EXPECT_NEAR(stored[k], ref[k] / sum, 2e-6) << "position " << i << " tap " << k;  // the rule's accuracy
            got += stored[k];
          }
          EXPECT_NEAR(got, 1.0, 1e-5);
        }
        EXPECT_EQ(a.lead, lead);
        EXPECT_EQ(a.tail, tail);
        // ruleWeights works from 16-byte boundaries, so this alignment fixes how the groups split
        // into blocks from one spec to the next.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(a.w) % 32, 0u);
        // Only a linear spec of horizontal radius 1 has the one-weight-per-column table.
        if (x && c.f == F::Linear && a.r == 1) {
          ASSERT_NE(a.extra, nullptr);
          // The single weight is the second of each pair, the one the radius 1 formula in rowModel
          // multiplies by the difference of the taps.
          for (int i = 0; i < a.dst; ++i) EXPECT_EQ(a.extra[i], a.w[2 * i + 1]);
        } else {
          EXPECT_EQ(a.extra, nullptr);
        }
      }
    }
  }
  // The documented index runs and counts.
  const Spec up = makeSpec(F::Linear, 100, 100, 400, 300);
  const Axis ux = axisOf(up.get(), true);
  // The centre of position i is (i + 0.5) / 4 - 0.5, which is -0.375, -0.125 and 0.125 for the
  // first three, so the floors are -1, -1 and 0. With radius 1 an index below 0 is a head position
  // and one of 99 a tail position, two of each.
  EXPECT_EQ(ux.index[0], -1);
  EXPECT_EQ(ux.index[1], -1);
  EXPECT_EQ(ux.index[2], 0);
  EXPECT_EQ(ux.index[397], 98);
  EXPECT_EQ(ux.index[398], 99);
  EXPECT_EQ(ux.index[399], 99);
  EXPECT_EQ(ux.lead, 2);
  EXPECT_EQ(ux.tail, 2);
  const Spec down = makeSpec(F::Linear, 1000, 8, 250, 8);
  const Axis dx = axisOf(down.get(), true);
  // At ratio 4 the centres are 4i + 1.5. With radius 4 index 1 is the only one below 3, and 997
  // the only one from 996 up, hence one head and one tail position.
  for (int i = 0; i < 250; ++i) EXPECT_EQ(dx.index[i], 1 + 4 * i);
  EXPECT_EQ(dx.lead, 1);
  EXPECT_EQ(dx.tail, 1);
  // The temporary spec is destroyed at the end of this statement, so lx may be used for its copied
  // integers but not for its table pointers.
  const Axis lx = axisOf(makeSpec(F::Lanczos3, 1920, 8, 640, 8).get(), true);
  // The indices are 3i + 1 and the radius is 9: 1, 4 and 7 lie below 8, and 1912, 1915 and 1918
  // are at least 1911.
  EXPECT_EQ(lx.lead, 3);
  EXPECT_EQ(lx.tail, 3);
}

TEST(ResizeAntialiasingInit, ChecksInOrder) {
  // The fill pattern makes any write to the block visible, so the all_of checks can prove that
  // warnings and errors leave it unchanged.
  std::vector<uint8_t> spec(4096, 0x5A), init(4096);
  ResizeSpec* p = reinterpret_cast<ResizeSpec*>(spec.data());
  Wyq8u* b = init.data();
  const Size2D s{10, 10}, d{5, 5}, zero{0, 5}, neg{-1, 5};
  EXPECT_EQ(wyqiResizeAntialiasingLinearInit(zero, d, p, b), WarnNothingDone);
  EXPECT_EQ(wyqiResizeAntialiasingCubicInit(s, zero, 0, 0.5f, p, b), WarnNothingDone);
  // The lobe count 4 is invalid as well, so the warning shows that an empty size is noticed before
  // the lobes are looked at.
  EXPECT_EQ(wyqiResizeAntialiasingLanczosInit(zero, d, 4, p, b), WarnNothingDone);
  EXPECT_TRUE(std::all_of(spec.begin(), spec.end(), [](uint8_t v) { return v == 0x5A; })) << "block untouched";
  // An empty size together with a null pointer reports the pointer, which places the null check
  // ahead of the size check.
  EXPECT_EQ(wyqiResizeAntialiasingLinearInit(zero, d, nullptr, b), ErrNullPointer);
  EXPECT_EQ(wyqiResizeAntialiasingCubicInit(zero, d, 0, 0.5f, p, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiResizeAntialiasingLinearInit(neg, d, p, b), ErrSize);
  EXPECT_EQ(wyqiResizeAntialiasingLanczosInit(s, d, 4, p, b), ErrMode);
  EXPECT_EQ(wyqiResizeAntialiasingLanczosInit(s, d, 1, p, b), ErrMode);
  const Size2D_L sl{10, 10}, dl{5, 5}, huge{0x2000000, 5};
  EXPECT_EQ(wyqiResizeAntialiasingLinearInit_L(sl, dl, Elem64f, p, b), ErrDataType);
  EXPECT_EQ(wyqiResizeAntialiasingCubicInit_L(sl, dl, 19, 0, 0.5f, p, b), ErrDataType);
  EXPECT_EQ(wyqiResizeAntialiasingLanczosInit_L(sl, dl, Elem8u, 4, p, b), ErrMode);
  EXPECT_EQ(wyqiResizeAntialiasingLanczosInit_L(sl, dl, 19, 3, p, b), ErrDataType);
  EXPECT_EQ(wyqiResizeAntialiasingLinearInit_L(huge, dl, Elem8u, p, b), ErrSizeOverflow);
  // The same type value is refused with ErrDataType above when the sizes are valid; with an empty
  // source the warning wins, so the size is examined first.
  EXPECT_EQ(wyqiResizeAntialiasingLinearInit_L(Size2D_L{0, 5}, dl, 19, p, b), WarnNothingDone);
  EXPECT_TRUE(std::all_of(spec.begin(), spec.end(), [](uint8_t v) { return v == 0x5A; })) << "block untouched";
}

// The linear initialisation sets flush-to-zero for its work and puts the caller's bits back; the others do
// not touch the control word.
TEST(ResizeAntialiasingInit, LeavesMxcsr) {
  std::vector<uint8_t> spec(1 << 16), init(1 << 14);
  ResizeSpec* p = reinterpret_cast<ResizeSpec*>(spec.data());
  const unsigned saved = _mm_getcsr();
  // The words combine the default state, all exceptions masked, with the flush-to-zero bit 0x8000
  // and the sticky underflow flag 0x10, so both are tried set and clear.
  for (unsigned start : {0x1F80u, 0x9F80u, 0x9F90u, 0x1F90u}) {
    for (F f : {F::Linear, F::Cubic, F::Lanczos3}) {
      _mm_setcsr(start);
      const StatusCode st = initInto(f, true, Size2D_L{37, 29}, Size2D_L{5, 61}, p, init.data());
      const unsigned after = _mm_getcsr();
      // The test's own control word is put back before any expectation runs, so the comparisons
      // and messages do not execute under the altered state.
      _mm_setcsr(saved);
      EXPECT_EQ(st, StatusOk);
      // The low six bits are sticky exception flags that ordinary arithmetic may raise, so they
      // are masked out. For the linear initialisation the next check demands that the underflow
      // flag comes back as it was too.
      EXPECT_EQ(after & ~0x3Fu, start & ~0x3Fu) << std::hex << start;
      if (f == F::Linear) EXPECT_EQ(after & 0x10u, start & 0x10u) << std::hex << start;
    }
  }
}

// ---- tiles ------------------------------------------------------------------------------------------------

TEST(ResizeAntialiasing, ChecksInOrder) {
  // One spec per entry family with the same geometry, so that the mismatch checks differ in
  // nothing but the family.
  const Spec s = makeSpec(F::Linear, 30, 20, 10, 10), sl = makeSpec(F::Linear, 30, 20, 10, 10, false);
  std::vector<Wyq16s> src(30 * 20 * 4), dst(10 * 10 * 4);
  std::vector<Wyq8u> src8(30 * 20 * 4 + 1), dst8(10 * 10 * 4 + 1);
  std::vector<uint8_t> buf(1 << 16);
  const Point2D o{0, 0};
  const Size2D t{10, 10};
  // The default steps are those of tightly packed 16s rows: 30 and 10 pixels of two bytes.
  auto run16 = [&](int border, const ResizeSpec* spec, Point2D off, Size2D sz, int ss = 60, int ds = 20,
                   const Wyq16s* ps = nullptr, Wyq8u* pb = nullptr) {
    return wyqiResizeAntialiasing_16s_C1R(ps ? ps : src.data(), ss, dst.data(), ds, off, sz, border, nullptr, spec,
                                          pb ? pb : buf.data());
  };
  for (int border : {0xF2, 0x00, 0x100, -1}) {
    EXPECT_EQ(run16(border, s.get(), o, t), ErrBorder) << border;
    // Every pointer is null here and the answer is still ErrBorder, so the border word is checked
    // before the pointers.
    EXPECT_EQ(wyqiResizeAntialiasing_8u_C1R(nullptr, 30, nullptr, 10, o, t, border, nullptr, nullptr, nullptr),
              ErrBorder);
  }
  // The tile is empty as well, so this places the null check before the empty-size return.
  EXPECT_EQ(wyqiResizeAntialiasing_32f_C3R(nullptr, 360, nullptr, 120, o, Size2D{0, 5}, BorderRepl, nullptr, nullptr,
                                           buf.data()),
            ErrNullPointer);
  EXPECT_EQ(run16(BorderRepl, s.get(), o, Size2D{0, 5}), WarnNothingDone);
  EXPECT_EQ(run16(BorderRepl, sl.get(), o, t), ErrSpecMismatch);
  EXPECT_EQ(wyqiResizeAntialiasing_16s_C1R_L(src.data(), 60, dst.data(), 20, Point2D_L{0, 0}, Size2D_L{10, 10},
                                             BorderRepl, nullptr, s.get(), buf.data()),
            ErrSpecMismatch);
  EXPECT_EQ(run16(BorderRepl, s.get(), o, Size2D{-1, 5}), ErrSize);
  // A step has to be a multiple of the element size: 1001 and 21 are odd for 16s, and 122 below is
  // even but not divisible by four for 32f. For 8u the odd steps 31 and 11 are accepted.
  EXPECT_EQ(run16(BorderRepl, s.get(), o, t, 1001), ErrStep);
  EXPECT_EQ(run16(BorderRepl, s.get(), o, t, 60, 21), ErrStep);
  EXPECT_EQ(wyqiResizeAntialiasing_32f_C1R(reinterpret_cast<const Wyq32f*>(src.data()), 122, reinterpret_cast<Wyq32f*>(dst.data()), 40,
                                           o, t, BorderRepl, nullptr, s.get(), buf.data()),
            ErrStep);
  EXPECT_EQ(wyqiResizeAntialiasing_8u_C1R(src8.data(), 31, dst8.data(), 11, o, t, BorderRepl, nullptr, s.get(), buf.data()),
            StatusOk);
  // Offsets count from 0, so 10 is already outside a destination 10 pixels wide.
  EXPECT_EQ(run16(BorderRepl, s.get(), Point2D{10, 0}, t), ErrOutOfRange);
  EXPECT_EQ(run16(BorderRepl, s.get(), Point2D{0, -1}, t), ErrOutOfRange);
  // A plain resize spec: refused after the size, step and offset checks.
  int32_t specSize = 0, initSize = 0;
  ASSERT_EQ(wyqiResizeGetSize_16s(Size2D{30, 20}, Size2D{10, 10}, ResizeLinear, 0, &specSize, &initSize), StatusOk);
  std::vector<uint8_t> plainSpec(static_cast<size_t>(specSize));
  ASSERT_EQ(wyqiResizeLinearInit_16s(Size2D{30, 20}, Size2D{10, 10}, reinterpret_cast<ResizeSpec*>(plainSpec.data())),
            StatusOk);
  EXPECT_EQ(run16(BorderRepl, reinterpret_cast<const ResizeSpec*>(plainSpec.data()), o, t), ErrMode);
  EXPECT_EQ(run16(BorderRepl, reinterpret_cast<const ResizeSpec*>(plainSpec.data()), Point2D{10, 0}, t), ErrOutOfRange);
}

TEST(ResizeAntialiasing, ClippedTiles) {
  std::mt19937 rng(3);
  const Spec s = makeSpec(F::Cubic, 36, 30, 12, 10);
  Source<Wyq8u> src(36, 30, 3, 0);
  src.fill(rng, 0, 256);
  const std::vector<Wyq8u> want = model(s, src);
  std::vector<Wyq8u> got(want.size());
  // The tile is one column wider than the destination. The surplus is dropped with a warning, and
  // the pixels that do exist must still be complete and exact.
  EXPECT_EQ(runTile(s, src, got, BorderRepl, 0, 0, 13, 10), WarnCropped);
  EXPECT_TRUE(same(got, want));
  std::fill(got.begin(), got.end(), 0);
  EXPECT_EQ(runTile(s, src, got, BorderRepl, 0, 0, 12, 11), WarnCropped);
  EXPECT_TRUE(same(got, want));
  // A tile at (10, 0) of the full width: clipped to two columns, no warning.
  std::fill(got.begin(), got.end(), 0);
  EXPECT_EQ(runTile(s, src, got, BorderRepl, 0, 0, 10, 10), StatusOk);
  // The width 12 does not exceed the destination's 12, so no warning is due although the tile
  // would run to column 22. The warning depends on the tile's size alone, not on offset plus size.
  EXPECT_EQ(runTile(s, src, got, BorderRepl, 10, 0, 12, 10), StatusOk);
  EXPECT_TRUE(same(got, want));
}

// Sources smaller than the filter (every position a head and a tail position), 1-row sources and tiles.
TEST(ResizeAntialiasing, SourcesSmallerThanTheFilter) {
  std::mt19937 rng(5);
  struct Small {
    F f;
    // The first case has radius 8, so 16 taps fall on 4 source pixels, and the last has radius 18
    // horizontally, 36 taps on 6 pixels. Clamping then repeats edge pixels on both sides of the
    // same window.
    int sw, sh, dw, dh;
  } cases[] = {{F::Cubic, 4, 4, 1, 1}, {F::Cubic, 4, 9, 1, 3}, {F::Linear, 2, 2, 1, 7}, {F::Lanczos3, 6, 6, 1, 2}};
  for (const Small& k : cases) {
    const Spec s = makeSpec(k.f, k.sw, k.sh, k.dw, k.dh);
    const Axis ax = axisOf(s.get(), true), ay = axisOf(s.get(), false);
    Source<Wyq16u> tight(k.sw, k.sh, 4, 0), padded(k.sw, k.sh, 4, std::max(ax.r, ay.r) + 1);
    tight.fill(rng, 0, 65536);
    for (int y = 0; y < k.sh; ++y) std::copy(tight.at(y, 0), tight.at(y, 0) + k.sw * 4, padded.at(y, 0));
    padded.replicate();
    const std::vector<Wyq16u> want = model(s, tight);
    std::vector<Wyq16u> got(want.size());
    EXPECT_EQ(runTile(s, tight, got, BorderRepl, 0, 0, k.dw, k.dh), StatusOk);
    EXPECT_TRUE(same(got, want));
    for (int border : {0x11, 0x21, 0x41, 0x81, 0x51, 0xA1}) {
      std::fill(got.begin(), got.end(), 0);
      EXPECT_EQ(runTile(s, padded, got, border, 0, 0, k.dw, k.dh), StatusOk);
      EXPECT_TRUE(same(got, want)) << border;
    }
    std::fill(got.begin(), got.end(), 0);
    // Each call gets a fresh work buffer, so no horizontally filtered row carries over from the
    // row above and each destination row must be built from the source alone.
    for (int y = 0; y < k.dh; ++y) EXPECT_EQ(runTile(s, tight, got, BorderRepl, 0, y, k.dw, 1), StatusOk);
    EXPECT_TRUE(same(got, want)) << "1-row tiles";
  }
}

// A constant image stays constant for every filter, ratio and type, strips included: the strips convert as
// the inner part does.
template <class T>
void constantStays(T value) {
  for (const Case& k : kCases) {
    const Spec s = makeSpec(k.f, k.sw, k.sh, k.dw, k.dh);
    for (int c : {1, 4}) {
      Source<T> src(k.sw, k.sh, c, 0);
      std::fill(src.px.begin(), src.px.end(), value);
      std::vector<T> got(static_cast<size_t>(k.dw) * k.dh * c);
      EXPECT_EQ(runTile(s, src, got, BorderRepl, 0, 0, k.dw, k.dh), StatusOk);
      for (size_t i = 0; i < got.size(); ++i) {
        // Integers must match exactly, while floats get a relative tolerance, because rounded
        // weights add up to 1 only approximately.
        if (std::is_floating_point_v<T> ? std::fabs(double(got[i]) - double(value)) > 1e-5 * std::fabs(double(value))
                                        : got[i] != value) {
          ADD_FAILURE() << "filter " << static_cast<int>(k.f) << " " << k.sw << "x" << k.sh << " C" << c << " element "
                        << i << " is " << +got[i];
          // One report per image is enough, since a wrong strip or weight would otherwise repeat
          // the message for many elements.
          break;
        }
      }
    }
  }
}
TEST(ResizeAntialiasing, ConstantImagesStayConstant) {
  // The ends of each range are included because a sum slightly past them has to saturate, and one
  // slightly inside has to round back. A negative value such as -3 would show a conversion that
  // truncates -2.9999 to -2.
  for (Wyq8u v : {Wyq8u{0}, Wyq8u{1}, Wyq8u{77}, Wyq8u{100}, Wyq8u{254}, Wyq8u{255}}) constantStays(v);
  for (Wyq16u v : {Wyq16u{1}, Wyq16u{999}, Wyq16u{65535}}) constantStays(v);
  for (Wyq16s v : {Wyq16s{-32768}, Wyq16s{-3}, Wyq16s{1000}, Wyq16s{32767}}) constantStays(v);
  for (Wyq32f v : {-1.5f, 100.0f}) constantStays(v);
}

// Within one unit (integers) or 1e-5 of the range (32f) of the filter evaluated in double precision.
TEST(ResizeAntialiasing, CloseToTheDoubleDefinition) {
  std::mt19937 rng(9);
  for (const Case& k : kCases) {
    const Spec s = makeSpec(k.f, k.sw, k.sh, k.dw, k.dh);
    const Axis ax = axisOf(s.get(), true), ay = axisOf(s.get(), false);
    Source<Wyq8u> src(k.sw, k.sh, 1, 0);
    src.fill(rng, 0, 256);
    std::vector<Wyq8u> got(static_cast<size_t>(k.dw) * k.dh);
    ASSERT_EQ(runTile(s, src, got, BorderRepl, 0, 0, k.dw, k.dh), StatusOk);
    for (int i = 0; i < k.dh; ++i)
      for (int j = 0; j < k.dw; ++j) {
        // All products of both axes are added in double without an intermediate row result, so the
        // comparison does not depend on the addition orders that rowModel and colModel prescribe.
        double v = 0;
        for (int a = 0; a < 2 * ay.r; ++a)
          for (int b = 0; b < 2 * ax.r; ++b)
            v += double(ay.w[2 * ay.r * i + a]) * ax.w[2 * ax.r * j + b] *
                 src.value(ay.index[i] - ay.r + 1 + a, ax.index[j] - ax.r + 1 + b, 0);
        // Cubic and Lanczos windows have negative weights and can overshoot the pixel range, so
        // the reference is clamped as the output is. It is not rounded, so the tolerance of 1 also
        // has to absorb the rounding of the result.
        const double want = std::clamp(v, 0.0, 255.0);
        EXPECT_NEAR(got[static_cast<size_t>(i) * k.dw + j], want, 1.0) << i << " " << j;
      }
  }
}

// Spec, initialisation buffer and work buffer of exactly the queried sizes against guard pages, and a
// source that ends at a guard page.
TEST(ResizeAntialiasing, StaysInsideItsBlocks) {
  std::mt19937 rng(11);
  for (const Case& k : kCases) {
    // Each case runs twice, with the guard page behind the blocks and then in front of them, to
    // catch accesses past either end.
    for (Guard side : {Guard::After, Guard::Before}) {
      int32_t specSize = 0, initSize = 0;
      ASSERT_EQ(wyqiResizeGetSize_8u(Size2D{k.sw, k.sh}, Size2D{k.dw, k.dh}, interpOf(k.f), 1, &specSize, &initSize),
                StatusOk);
      GuardedBuffer<uint8_t> spec(static_cast<size_t>(specSize), side), init(static_cast<size_t>(initSize), side);
      ASSERT_EQ(initInto(k.f, true, Size2D_L{k.sw, k.sh}, Size2D_L{k.dw, k.dh}, spec.data(), init.data()), StatusOk);
      const ResizeSpec* p = reinterpret_cast<const ResizeSpec*>(spec.data());
      int32_t bsize = 0;
      ASSERT_EQ(wyqiResizeGetBufferSize_32f(p, Size2D{k.dw, k.dh}, 3, &bsize), StatusOk);
      GuardedBuffer<uint8_t> buf(static_cast<size_t>(bsize), side);
      // The step is four bytes longer than a row of three-channel floats, so rows are not
      // contiguous while the step stays a multiple of the element size.
      GuardedImage<Wyq32f> src(k.sw * 3, k.sh, k.sw * 12 + 4, side);
      std::uniform_real_distribution<float> d(-1, 1);
      for (int y = 0; y < k.sh; ++y)
        for (int x = 0; x < k.sw * 3; ++x) src.row(y)[x] = d(rng);
      SentinelImage<Wyq32f> dst(k.dw * 3, k.dh, 20, 7);
      EXPECT_EQ(wyqiResizeAntialiasing_32f_C3R(src.data(), src.step(), dst.data(), dst.step(), Point2D{0, 0},
                                               Size2D{k.dw, k.dh}, BorderRepl, nullptr, p, buf.data()),
                StatusOk);
      EXPECT_TRUE(dst.intact());
      // The work buffer size depends on the channel count, so it is queried again for four
      // channels. The answer of the 32f query is then used for an 8u call.
      ASSERT_EQ(wyqiResizeGetBufferSize_32f(p, Size2D{k.dw, k.dh}, 4, &bsize), StatusOk);
      GuardedBuffer<uint8_t> buf4(static_cast<size_t>(bsize), side);
      SentinelImage<Wyq8u> dst4(k.dw * 4, k.dh, 3, 1);
      // The pixel values do not matter here; this call checks the memory it touches, with the spec
      // already used for 32f.
      std::vector<Wyq8u> src4(static_cast<size_t>(k.sw) * k.sh * 4, 9);
      EXPECT_EQ(wyqiResizeAntialiasing_8u_C4R(src4.data(), k.sw * 4, dst4.data(), dst4.step(), Point2D{0, 0},
                                              Size2D{k.dw, k.dh}, BorderRepl, nullptr, p, buf4.data()),
                StatusOk);
      EXPECT_TRUE(dst4.intact());
    }
  }
}

TEST(ResizeAntialiasing, BuildsAgree) {
  std::mt19937 rng(13);
  // Chosen by position in kCases: linear with radii 4 and 7, cubic with 5 and 5, Lanczos3 with 9
  // and 3. Inserting or reordering cases silently changes this selection.
  for (const Case& k : {kCases[2], kCases[5], kCases[9]}) {
    // The spec is built once, outside the callback, so the builds compared read identical indices
    // and weights and any difference comes from the resize passes.
    const Spec s = makeSpec(k.f, k.sw, k.sh, k.dw, k.dh, false);
    Source<Wyq16s> src(k.sw, k.sh, 3, 0);
    src.fill(rng, -32768, 32768);
    std::vector<uint8_t> buf(1 << 20);
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqiResizeAntialiasing_16s_C3R_L", static_cast<size_t>(k.dw) * k.dh * 3,
                            [&](FnL<Wyq16s> f, Wyq16s* out) {
                              // Both steps are in bytes: the source stride in elements times two,
                              // and three 2-byte channels per destination pixel, which matches the
                              // output length passed above.
                              return f(src.px.data(), src.stride * 2, out, k.dw * 6, Point2D_L{0, 0},
                                       Size2D_L{k.dw, k.dh}, BorderRepl, nullptr, s.get(), buf.data());
                            }));
  }
}

}  // namespace
