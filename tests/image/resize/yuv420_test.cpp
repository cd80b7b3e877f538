// Two-plane 4:2:0 resize: the queries and initialisations with their checks in order, the spec tables
// against their definitions, both planes of both methods against scalar models on the spec's tables (the
// super-sampling model also against the exact area mean), every even tiling equal to the one-tile image
// with work buffers of exactly the queried size against a guard page, refused specs of the other method,
// and agreement of every build.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "image/resize/resize_ref.h"
#include "support/buffers.h"
#include "support/crossbuild.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;
using namespace wyq::test::resize;

namespace {

// A spec in a block that never moves (it holds its own addresses).
struct Spec {
  // The spec stores absolute addresses into this heap storage. Returning a Spec from makeSpec
  // hands the same storage over, so those addresses stay valid; a copied vector would hold
  // addresses that still point into the old block.
  std::vector<uint8_t> mem;
  // Bytes skipped before the spec starts. A nonzero value, such as the 13 used for the
  // super-sampling tables below, checks that the spec copes with a start at an odd address.
  size_t offset = 0;
  StatusCode status = StatusOk;
  const uint8_t* base() const { return mem.data() + offset; }
  const ResizeYUV420Spec* get() const { return reinterpret_cast<const ResizeYUV420Spec*>(base()); }
};

// lobes 0: super-sampling.
Spec makeSpec(Size2D src, Size2D dst, int lobes, size_t offset = 0) {
  Spec s;
  s.offset = offset;
  int32_t size = 0, init = 0;
  // The size query is told the method but not the lobe count, so one reported size has to serve
  // both two and three lobes.
  const StatusCode q = wyqiResizeYUV420GetSize(src, dst, lobes ? ResizeLanczos : ResizeSuper, 0, &size, &init);
  // WarnCropped is accepted because odd lengths are legal input: they are rounded down to even and
  // a size is still reported.
  EXPECT_TRUE(q == StatusOk || q == WarnCropped) << q;
  // The block exactly as large as reported from its offset on: the spec's last byte is the block's.
  s.mem.assign(static_cast<size_t>(size) + offset, 0xEE);
  // Exactly the reported scratch size, used by the Lanczos initialisation alone. It dies with this
  // function, so the finished spec may not refer to it.
  std::vector<uint8_t> initBuf(static_cast<size_t>(init));
  auto* p = reinterpret_cast<ResizeYUV420Spec*>(s.mem.data() + offset);
  // The status is kept rather than checked here, since callers expect different results: StatusOk
  // for even sizes, WarnCropped for odd ones.
  s.status = lobes ? wyqiResizeYUV420LanczosInit(src, dst, lobes, p, initBuf.data())
                   : wyqiResizeYUV420SuperInit(src, dst, p);
  return s;
}

// A view of one axis inside a spec: sp source pixels correspond to pc destination pixels, in
// lowest terms. idx and w point into the spec's own block, so the Spec must outlive the Axis.
struct Axis {
  int32_t srcLen, dstLen, sp, pc, lead, trail;
  const int32_t* idx;
  const float* w;
  // Table entries per destination pixel when super-sampling; Lanczos uses 2 * lobes instead.
  // Destination pixels start at multiples of 1/pc, so a remainder of 1 spills into one further
  // source pixel at most, while a larger one can straddle both ends. Thus 5:2 gives 2 + 1 = 3, and
  // 5:3 gives 1 + 2 = 3, since pixel 1 spans 1.67 to 3.33 and touches sources 1, 2 and 3.
  int taps() const { return sp / pc + (sp % pc == 0 ? 0 : sp % pc == 1 ? 1 : 2); }
};
// `at` is the byte position of the axis record in the spec, kAxisX or kAxisY. The lengths read
// back are the cropped, even ones, so 61 source pixels show up as 60.
Axis axisOf(const void* spec, int at) {
  Axis a;
  a.srcLen = word(spec, at + SrcLen);
  a.dstLen = word(spec, at + DstLen);
  a.sp = word(spec, at + SrcPeriod);
  a.pc = word(spec, at + DstPeriod);
  a.idx = reinterpret_cast<const int32_t*>(address(spec, at + axisPtr(0)));
  a.w = reinterpret_cast<const float*>(address(spec, at + axisPtr(1)));
  a.lead = word(spec, at + leadAt());
  a.trail = word(spec, at + leadAt() + 4);
  return a;
}

// A plane: width positions of P bytes.
struct Plane {
  // P is 1 for luma and 2 for interleaved chroma, where one position holds a pair of samples.
  // Width counts positions, so a chroma row takes width * 2 bytes.
  int width, height, P;
  std::vector<uint8_t> px;
  uint8_t at(int x, int y, int c) const { return px[(static_cast<size_t>(y) * width + x) * P + c]; }
};
// The standard fixes the output sequence of mt19937, so a given seed yields the same plane on any
// platform and a failure can be reproduced.
Plane randomPlane(int w, int h, int P, uint32_t seed) {
  Plane q{w, h, P, std::vector<uint8_t>(static_cast<size_t>(w) * h * P)};
  std::mt19937 rng(seed);
  for (auto& v : q.px) v = static_cast<uint8_t>(rng());
  return q;
}
// Rounds in the current mode, by default ties to even, so 2.5 becomes 2 and 3.5 becomes 4. The
// clamp is needed for Lanczos, whose negative weights can push a sum below 0 or above 255.
uint8_t to8u(float v) {
  const float r = std::nearbyint(v);
  return static_cast<uint8_t>(r < 0 ? 0 : r > 255 ? 255 : r);
}

// Super-sampling of plane position (j, i), channel c, from the definition: the rows of the vertical period
// weighted in table order into an accumulator, the column products added (one channel left to right at
// four taps, else even taps and odd taps apart; even-odd whenever the rows keep their number), one product
// by the area factor.
uint8_t superModel(const Plane& s, const Axis& ax, const Axis& ay, int j, int i, int c) {
  // Equal periods mean a 1:1 axis, as lengths are reduced to lowest terms. Which axes are kept
  // decides both the summation order and the final factor below.
  const bool keepRows = ay.sp == ay.pc, keepCols = ax.sp == ax.pc;
  const int tV = ay.taps(), tH = ax.taps();
  // The vertical pass for one source column: the weighted sum of the rows under destination row i,
  // not yet divided by the area.
  auto column = [&](int x) -> float {
    float a = 0.0f;
    // The table covers a single period, so i splits into a phase and whole periods. At 5:2, row 3
    // has phase 1 and base 5, and its indices count from source row 5.
    const int ph = i % ay.pc, base = (i / ay.pc) * ay.sp;
    for (int k = 0; k < tV; ++k) {
      const float w = ay.w[ph * tV + k];
      // A phase may cover fewer pixels than taps() allows: at 5:3, destination pixel 0 spans 0 to
      // 1.67 and touches two sources out of three slots. The spare slot has weight 0 and adds
      // nothing.
      if (w == 0.0f) continue;
      const float prod = static_cast<float>(s.at(x, base + ay.idx[ph * tV + k], c)) * w;
      // The order of additions matters throughout this model: float addition is not associative,
      // and results are compared byte for byte, so a last-bit difference near a rounding tie could
      // change the pixel.
      a = prod + a;
    }
    return a;
  };
  // Weights are overlap lengths that add up to sp / pc, so multiplying by pc / sp turns the sum
  // into a mean. At 2:1 the two weights of 1 add up to 2 and the factor is 0.5.
  const float fV = static_cast<float>(ay.pc) / static_cast<float>(ay.sp);
  // With columns kept, a destination column is its source column, and the horizontal tables and
  // factor are left out.
  if (keepCols) return to8u(column(j) * fV);
  const int ph = j % ax.pc, base = (j / ax.pc) * ax.sp;
  auto p = [&](int k) { return column(base + ax.idx[ph * tH + k]) * ax.w[ph * tH + k]; };
  float sum;
  if (s.P == 1 && !keepRows && tH == 4) {
    sum = ((p(0) + p(1)) + p(2)) + p(3);
  } else {
    float e = 0.0f, o = 0.0f;
    for (int k = 0; k + 1 < tH; k += 2) {
      e = e + p(k);
      o = o + p(k + 1);
    }
    sum = e + o;
    // An odd tap count leaves one product without a partner; it is added after the two halves are
    // joined. Three taps therefore give (p0 + p1) + p2.
    if (tH & 1) sum = sum + p(tH - 1);
  }
  const float ratio = static_cast<float>(ax.pc) / static_cast<float>(ax.sp);
  // For 3:1 columns with scaled rows the factor is divided by 3 instead of multiplied by a rounded
  // 1/3. The two can differ in the last bit, so this case has to be kept apart for exact
  // agreement.
  const float f = (!keepRows && ax.pc == 1 && ax.sp == 3) ? fV / 3.0f : fV * ratio;
  return to8u(sum * f);
}

// The exact area mean of plane position (j, i), channel c.
double areaMean(const Plane& s, int dw, int dh, int j, int i, int c) {
  // Length of source pixel k that lies under destination pixel d, or 0 when they do not meet. For
  // 5 to 2, d = 1 spans 2.5 to 5, so k = 2 contributes 0.5 and k = 3 contributes 1.
  auto overlap = [](int k, int d, int src, int dst) {
    const double lo = static_cast<double>(d) * src / dst, hi = static_cast<double>(d + 1) * src / dst;
    return std::fmax(0.0, std::fmin(hi, k + 1.0) - std::fmax(lo, static_cast<double>(k)));
  };
  double sum = 0;
  for (int y = 0; y < s.height; ++y) {
    const double wy = overlap(y, i, s.height, dh);
    if (wy == 0) continue;
    for (int x = 0; x < s.width; ++x) sum += wy * overlap(x, j, s.width, dw) * s.at(x, y, c);
  }
  // Divides by the source area under one destination pixel. For 40 x 24 to 20 x 12 the factor is
  // 240 / 960, a quarter, matching four source pixels per result.
  return sum * dw * dh / (static_cast<double>(s.width) * s.height);
}

// Lanczos of plane position (j, i), channel c, edges replicated: K taps around the base indices, each row
// filtered in the channel count's order, the rows combined (t4 + t5) + ((t0 + t1) + (t2 + t3)) for six
// taps, (t0 + t1) + (t2 + t3) for four.
uint8_t lanczosModel(const Plane& s, const Axis& ax, const Axis& ay, int lobes, int j, int i, int c) {
  // The taps run from base - lead to base + lobes. With three lobes and base index 10 they are
  // source pixels 8 to 13.
  const int K = 2 * lobes, lead = lobes - 1;
  // Unlike super-sampling, each destination index has its own K weights. Chroma reads the first
  // half of the same table: its ratio equals luma's, and neither index nor weight formula depends
  // on the plane's length.
  const float* xw = ax.w + K * j;
  const float* yw = ay.w + K * i;
  float h[6];
  for (int m = 0; m < K; ++m) {
    int y = ay.idx[i] - lead + m;
    // The clamp uses the height of the plane at hand, so chroma replicates its own last row, at
    // half the luma height. Base indices may be -1, which lands on row 0 here.
    y = y < 0 ? 0 : y >= s.height ? s.height - 1 : y;
    float t[6];
    for (int n = 0; n < K; ++n) {
      int x = ax.idx[j] - lead + n;
      x = x < 0 ? 0 : x >= s.width ? s.width - 1 : x;
      t[n] = xw[n] * static_cast<float>(s.at(x, y, c));
    }
    // Luma and chroma add the same products in different orders, and the four-tap and six-tap
    // orders differ again. Regrouping any of these sums may change a rounded byte and break the
    // exact comparison.
    if (K == 4) h[m] = s.P == 1 ? (t[0] + t[1]) + (t[2] + t[3]) : (t[0] + t[2]) + (t[1] + t[3]);
    else if (s.P == 1) h[m] = ((t[0] + t[4]) + (t[1] + t[5])) + (t[2] + t[3]);
    else h[m] = (t[4] + (t[0] + t[2])) + (t[5] + (t[1] + t[3]));
  }
  float t[6];
  for (int n = 0; n < K; ++n) t[n] = yw[n] * h[n];
  const float v = K == 4 ? (t[0] + t[1]) + (t[2] + t[3]) : (t[4] + t[5]) + ((t[0] + t[1]) + (t[2] + t[3]));
  return to8u(v);
}

// Source planes in memory: each row padded by `pad` replicated pixels on both sides, `pad` replicated
// rows above and below, and the whole against a guard page on the given side.
struct Memory {
  // Members are initialised in declaration order, and img is built from step, so step must stay
  // declared before img.
  int pad, step;
  GuardedImage<uint8_t> img;
  Memory(const Plane& q, int pad_, Guard side)
      : pad(pad_), step((q.width + 2 * pad_) * q.P), img((q.width + 2 * pad_) * q.P, q.height + 2 * pad_, step, side) {
    // Coordinates are those of the plane, negative ones lying in the padding. A 24 x 20 luma plane
    // with pad 4 fills 32 x 28 bytes, and its pixel (0, 0) sits in row 4 at byte 4.
    for (int y = -pad; y < q.height + pad; ++y)
      for (int x = -pad; x < q.width + pad; ++x)
        for (int c = 0; c < q.P; ++c) {
          // Clamping the coordinates gives the padding the nearest edge pixel, which is what
          // BorderRepl would produce. That lets runs with either border be compared for equality.
          const int cy = y < 0 ? 0 : y >= q.height ? q.height - 1 : y, cx = x < 0 ? 0 : x >= q.width ? q.width - 1 : x;
          img.row(y + pad)[(x + pad) * q.P + c] = q.at(cx, cy, c);
        }
  }
  // Address of plane position (x, y), past any padding. With pad 0 the corner pixels touch the
  // ends of the image.
  const uint8_t* at(int x, int y, int P) { return img.row(y + pad) + (x + pad) * P; }
};

// Both planes packed without row padding, dw * dh bytes of luma and half as many of chroma, so
// that two runs can be compared with ==.
struct Output {
  std::vector<uint8_t> y, uv;
};

// Runs the destination as tiles of tw x th (luma) and returns both planes; every tile with a work buffer
// of exactly its queried size against a guard page, destinations checked for writes outside the tiles.
// Only an all-in-memory border has pixels around the source; otherwise the planes lie against the guard
// page, so that a read beyond either end faults.
Output runTiles(const Spec& spec, int lobes, const Plane& sy, const Plane& suv, int dw, int dh, int tw, int th,
                int border = BorderRepl, Guard side = Guard::After) {
  // Four pixels are enough for the widest border needed here, three on each side for three lobes.
  // Super-sampling reads no border and gets no padding.
  const int pad = lobes && border == BorderAllInMem ? 4 : 0;
  Memory my(sy, pad, side), muv(suv, pad, side);
  SentinelImage<uint8_t> oy(dw, dh, 8), ouv(dw, dh / 2, 8);
  for (int y = 0; y < dh; y += th)
    for (int x = 0; x < dw; x += tw) {
      // The last tile of a row or column is cut to what remains. As image and tile sizes are even,
      // the remainder is even too: 38 columns in tiles of 4 end with a tile of 2.
      const Size2D t{tw < dw - x ? tw : dw - x, th < dh - y ? th : dh - y};
      Point2D so;
      // Source pointers passed below belong to the tile, not to the image. The offset must be
      // even, because it is halved to find the matching chroma position.
      EXPECT_EQ(wyqiResizeYUV420GetSrcOffset(spec.get(), {x, y}, &so), StatusOk);
      int32_t bs = 0;
      EXPECT_EQ(wyqiResizeYUV420GetBufferSize(spec.get(), t, &bs), StatusOk);
      GuardedBuffer<uint8_t> buf(static_cast<size_t>(bs), Guard::After);
      // The chroma destination advances by x bytes, not x / 2: luma column 6 corresponds to pair
      // 3, and pairs are two bytes each. The source side halves the offset and lets Memory::at
      // multiply by two.
      const StatusCode st =
          lobes ? wyqiResizeYUV420Lanczos_8u_P2R(my.at(so.x, so.y, 1), my.step, muv.at(so.x / 2, so.y / 2, 2),
                                                 muv.step, oy.row(y) + x, oy.step(), ouv.row(y / 2) + x, ouv.step(),
                                                 {x, y}, t, border, nullptr, spec.get(), buf.data())
                : wyqiResizeYUV420Super_8u_P2R(my.at(so.x, so.y, 1), my.step, muv.at(so.x / 2, so.y / 2, 2), muv.step,
                                               oy.row(y) + x, oy.step(), ouv.row(y / 2) + x, ouv.step(), {x, y}, t,
                                               spec.get(), buf.data());
      EXPECT_EQ(st, StatusOk) << x << "," << y;
    }
  EXPECT_TRUE(oy.intact());
  EXPECT_TRUE(ouv.intact());
  Output o;
  // Rows are copied one at a time so that any bytes between them in the sentinel image stay out of
  // the comparison.
  for (int i = 0; i < dh; ++i) o.y.insert(o.y.end(), oy.row(i), oy.row(i) + dw);
  for (int i = 0; i < dh / 2; ++i) o.uv.insert(o.uv.end(), ouv.row(i), ouv.row(i) + dw);
  return o;
}

// Every model value of one output; the count of mismatches, the first reported.
template <class Model>
int compare(const std::vector<uint8_t>& got, int w, int h, int P, Model model, const char* what) {
  int bad = 0;
  for (int i = 0; i < h; ++i)
    for (int j = 0; j < w; ++j)
      for (int c = 0; c < P; ++c) {
        const int want = model(j, i, c), g = got[(static_cast<size_t>(i) * w + j) * P + c];
        // The counter rises only on a mismatch, so just the first one is printed while the rest
        // are still counted. ADD_FAILURE marks the test as failed but lets it run on. A model may
        // return -1 to force a mismatch, as no byte equals it.
        if (g != want && bad++ == 0) ADD_FAILURE() << what << " (" << j << "," << i << ") ch " << c << ": " << g << " want " << want;
      }
  return bad;
}

TEST(ResizeYUV420, SizeQueryChecksAndSizes) {
  int32_t s = -1, n = -1;
  struct Case {
    Size2D src, dst;
    int32_t interp;
    uint32_t aa;
    StatusCode want;
  };
  // Some rows pin precedence or limits. A 6-pixel source is too short for Lanczos, and
  // super-sampling refuses to enlarge 8 to 9. Antialiasing is an error for Lanczos but only a
  // warning for super-sampling, and cropping 9 to 8 outranks that warning.
  const Case cases[] = {
      {{0, 8}, {4, 4}, 16, 0, WarnNothingDone}, {{1, 8}, {4, 4}, 16, 0, ErrSize},
      {{8, 8}, {4, -2}, 16, 0, ErrSize},         {{8, 8}, {4, 4}, 3, 0, ErrInterpolation},
      {{8, 8}, {4, 4}, 16, 1, ErrMode},          {{6, 8}, {4, 4}, 16, 0, ErrSize},
      {{8, 8}, {4, 4}, 1, 0, ErrMode},           {{8, 8}, {4, 4}, 2, 0, ErrMode},
      {{8, 8}, {4, 4}, 6, 0, ErrMode},           {{8, 8}, {4, 4}, 0, 0, ErrMode},
      {{8, 8}, {9, 4}, 8, 0, ErrSize},           {{8, 8}, {4, 4}, 8, 1, WarnAntialiasIgnored},
      {{9, 8}, {4, 4}, 8, 1, WarnCropped},       {{8, 8}, {4, 5}, 16, 0, WarnCropped},
      {{8, 8}, {4, 4}, 8, 0, StatusOk},
  };
  for (const Case& c : cases) {
    // Reset before each call, so that a value left by an earlier case cannot pass for output of
    // this one.
    s = n = -1;
    EXPECT_EQ(wyqiResizeYUV420GetSize(c.src, c.dst, c.interp, c.aa, &s, &n), c.want)
        << c.src.width << "x" << c.src.height << " -> " << c.dst.width << "x" << c.dst.height << " " << c.interp;
    // Errors, which are negative, and WarnNothingDone must leave the output at -1. The other
    // warnings still have to deliver a usable size.
    if (c.want < 0 || c.want == WarnNothingDone) EXPECT_EQ(s, -1);
    else EXPECT_GT(s, 0);
  }
  EXPECT_EQ(wyqiResizeYUV420GetSize({8, 8}, {4, 4}, 16, 0, nullptr, &n), ErrNullPointer);
  // The source is empty as well, yet the null pointer wins: pointers are checked before sizes in
  // this query.
  EXPECT_EQ(wyqiResizeYUV420GetSize({0, 8}, {4, 4}, 16, 0, &s, nullptr), ErrNullPointer);
  // Lanczos: base 4 (A(dW) + A(dH)) and the weights; 64 more for alignment (x86-64 its wider head too).
  const int32_t extra = kX64 ? 64 : 0;
  // The destination width 41 is cropped to 40, hence the 40 in the expected size.
  ASSERT_EQ(wyqiResizeYUV420GetSize({100, 60}, {41, 30}, 16, 0, &s, &n), WarnCropped);
  // A() rounds up to a multiple of 32, so 40 gives 64 and 30 gives 32. The weights take (433 / 32)
  // * 32 = 416 and (373 / 32) * 32 = 352 floats. In bytes that is 384 + 3072 + 64 = 3520, plus
  // extra.
  EXPECT_EQ(s, 4 * (64 + 32) + 4 * ((6 * 40 + 193) / 32 * 32 + (6 * 30 + 193) / 32 * 32) + 64 + extra);
  EXPECT_EQ(n, 4 * (64 + 32) + 64);
  // Super-sampling 100 x 60 -> 40 x 30: 5:2 (3 taps, 6 entries), 2:1 (2 taps, 2 entries).
  ASSERT_EQ(wyqiResizeYUV420GetSize({100, 60}, {40, 30}, 8, 0, &s, &n), StatusOk);
  // The weight part covers one period per axis, not the whole length: 384 + 4 * 72 + 64 = 736
  // bytes, plus extra.
  EXPECT_EQ(s, 4 * (64 + 32) + 4 * (6 + 32 + 2 + 32) + 64 + extra);
  EXPECT_EQ(n, 64);
  // A spec of 0x7FFFFFBF or more cannot be reported.
  EXPECT_EQ(wyqiResizeYUV420GetSize({0x7FFFFFFE, 8}, {0x7FFFFFF0, 8}, 16, 0, &s, &n), ErrSizeOverflow);
  // The weights are few at 2:1, but the index part alone needs 4 * 0x20000000 = 0x80000000 bytes,
  // one more than int32_t can hold.
  EXPECT_EQ(wyqiResizeYUV420GetSize({0x40000000, 8}, {0x20000000, 8}, 8, 0, &s, &n), ErrSizeOverflow);
}

TEST(ResizeYUV420, InitialisationChecksAndTables) {
  std::vector<uint8_t> block(8192, 0xEE), init(1024);
  auto* p = reinterpret_cast<ResizeYUV420Spec*>(block.data());
  EXPECT_EQ(wyqiResizeYUV420LanczosInit({16, 16}, {8, 8}, 2, nullptr, init.data()), ErrNullPointer);
  EXPECT_EQ(wyqiResizeYUV420LanczosInit({16, 16}, {8, 8}, 2, p, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiResizeYUV420LanczosInit({16, 0}, {8, 8}, 2, p, init.data()), WarnNothingDone);
  EXPECT_EQ(wyqiResizeYUV420LanczosInit({16, 1}, {8, 8}, 2, p, init.data()), ErrSize);
  EXPECT_EQ(wyqiResizeYUV420LanczosInit({16, 16}, {8, 8}, 4, p, init.data()), ErrMode);
  // A source too small for the lobes is refused before anything is written.
  EXPECT_EQ(wyqiResizeYUV420LanczosInit({8, 8}, {16, 16}, 3, p, init.data()), ErrSize);
  // Height 11 is cropped to 10, which leaves five chroma rows for the six taps of three lobes. In
  // the next call, width 7 becomes 6 and leaves three chroma columns for four taps.
  EXPECT_EQ(wyqiResizeYUV420LanczosInit({12, 11}, {16, 16}, 3, p, init.data()), ErrSize);
  EXPECT_EQ(wyqiResizeYUV420LanczosInit({7, 8}, {16, 16}, 2, p, init.data()), ErrSize);
  // The fill pattern must survive the refused calls so far, which shows that they return before
  // touching the block.
  for (uint8_t b : block) ASSERT_EQ(b, 0xEE);
  EXPECT_EQ(wyqiResizeYUV420SuperInit({16, 16}, {8, 8}, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiResizeYUV420SuperInit({16, 16}, {0, 8}, p), WarnNothingDone);
  EXPECT_EQ(wyqiResizeYUV420SuperInit({16, 16}, {17, 8}, p), ErrSize);
  EXPECT_EQ(wyqiResizeYUV420SuperInit({16, 16}, {8, 17}, p), ErrSize);
  for (uint8_t b : block) ASSERT_EQ(b, 0xEE);
  // The smallest source accepted for two lobes: its chroma plane has four pixels per axis, exactly
  // the tap count.
  EXPECT_EQ(wyqiResizeYUV420LanczosInit({8, 8}, {16, 16}, 2, p, init.data()), StatusOk);

  // Lanczos tables: base indices floor(r (i + 0.5) - 0.5), the lead count and the trail count covering
  // the half-size chroma axis too, weights summing to 1.
  for (int lobes : {2, 3}) {
    for (Size2D src : {Size2D{27, 40}, Size2D{40, 14}}) {
      // Swapping width and height makes each run enlarge one axis and shrink the other, so both
      // directions are covered for each lobe count.
      const Size2D dst{src.height, src.width};
      Spec s = makeSpec(src, dst, lobes, 0);
      EXPECT_EQ(s.status, (src.width & 1) ? WarnCropped : StatusOk);
      EXPECT_EQ(word(s.base(), 0), TagResizeYUV420);
      EXPECT_EQ(word(s.base(), 8), ResizeLanczos);
      EXPECT_EQ(word(s.base(), 12), lobes);
      for (int at : {kAxisY, kAxisX}) {
        const Axis a = axisOf(s.base(), at);
        EXPECT_EQ(a.srcLen % 2, 0);
        int lead = 0, trail = 0, trailC = 0;
        for (int i = 0; i < a.dstLen; ++i) {
          const double r = static_cast<double>(a.sp) / a.pc;
          // The floor matters for enlargement. From 26 to 40, r is 0.65 and index 0 gives 0.325 -
          // 0.5 = -0.175, so the base index is -1; a plain cast would give 0.
          const int want = static_cast<int>(std::floor((i + 0.5) * r - 0.5));
          ASSERT_EQ(a.idx[i], want) << i;
          // Counts destination pixels whose first tap, base - (lobes - 1), falls before pixel 0.
          lead += want < lobes - 1;
          // Counts those whose last tap, base + lobes, falls past the end. With 26 pixels and
          // three lobes this starts at base 23, whose last tap is 26.
          trail += want >= a.srcLen - lobes;
          // Chroma uses the first half of the table against half the source length, so it reaches
          // its end at other entries than luma does. The stored count is the larger of the two, so
          // it covers both planes.
          if (i < a.dstLen / 2) trailC += want >= a.srcLen / 2 - lobes;
          float sum = 0;
          for (int k = 0; k < 2 * lobes; ++k) sum += a.w[2 * lobes * i + k];
          EXPECT_NEAR(sum, 1.0f, 1e-5f);
        }
        EXPECT_EQ(a.lead, lead);
        EXPECT_EQ(a.trail, std::max(trail, trailC));
        // The weights must start on a 32-byte boundary, whatever address the block itself was
        // given.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(a.w) % 32, 0u);
      }
      BorderSize b;
      EXPECT_EQ(wyqiResizeYUV420GetBorderSize(s.get(), &b), StatusOk);
      EXPECT_TRUE(b.left == lobes && b.top == lobes && b.right == lobes && b.bottom == lobes);
    }
  }
  // Super-sampling tables: one period of each axis, the overlaps summing to the period's ratio.
  Spec s = makeSpec({61, 40}, {22, 40}, 0, 13);
  EXPECT_EQ(s.status, WarnCropped);
  const Axis ax = axisOf(s.base(), kAxisX), ay = axisOf(s.base(), kAxisY);
  EXPECT_EQ(ax.srcLen, 60);
  // The cropped lengths 60 and 22 share the factor 2, so the stored period is 30 source pixels to
  // 11 destination pixels.
  EXPECT_EQ(ax.sp, 30);
  EXPECT_EQ(ax.pc, 11);
  EXPECT_TRUE(ay.idx[0] == 0 && ay.w[0] == 1.0f && ay.sp == 1 && ay.pc == 1);
  for (int j = 0; j < ax.pc; ++j) {
    double sum = 0;
    for (int k = 0; k < ax.taps(); ++k) sum += ax.w[j * ax.taps() + k];
    // The weights are plain overlap lengths and are not normalised to 1, unlike the Lanczos ones;
    // the division by the area comes later, as in superModel.
    EXPECT_NEAR(sum, 30.0 / 11, 1e-5);
  }
  BorderSize b;
  EXPECT_EQ(wyqiResizeYUV420GetBorderSize(s.get(), &b), StatusOk);
  EXPECT_TRUE(b.left == 0 && b.top == 0 && b.right == 0 && b.bottom == 0);
  EXPECT_EQ(wyqiResizeYUV420GetBorderSize(s.get(), nullptr), ErrNullPointer);
}

TEST(ResizeYUV420, OffsetRegionAndBufferQueries) {
  Spec sup = makeSpec({100, 60}, {30, 24}, 0), lan = makeSpec({40, 30}, {70, 50}, 3);
  Point2D o;
  Size2D z;
  EXPECT_EQ(wyqiResizeYUV420GetSrcOffset(nullptr, {0, 0}, &o), ErrNullPointer);
  EXPECT_EQ(wyqiResizeYUV420GetSrcOffset(sup.get(), {30, 0}, &o), ErrOutOfRange);
  EXPECT_EQ(wyqiResizeYUV420GetSrcOffset(sup.get(), {-2, 0}, &o), ErrOutOfRange);
  EXPECT_EQ(wyqiResizeYUV420GetSrcOffset(sup.get(), {3, 0}, &o), ErrChromaAlign);
  EXPECT_EQ(wyqiResizeYUV420GetSrcOffset(sup.get(), {2, 5}, &o), ErrChromaAlign);
  std::vector<uint8_t> wrong(sup.mem);
  // Flips one bit at the first 64-byte boundary of the copy. If its storage starts 48 bytes past
  // such a boundary, the index is 16. The original spec stays intact for the checks that follow.
  wrong[((64 - reinterpret_cast<uintptr_t>(wrong.data()) % 64) % 64)] ^= 1;
  EXPECT_EQ(wyqiResizeYUV420GetSrcOffset(reinterpret_cast<ResizeYUV420Spec*>(wrong.data()), {0, 0}, &o),
            ErrSpecMismatch);
  for (const Spec* s : {&sup, &lan}) {
    const Axis ax = axisOf(s->base(), kAxisX), ay = axisOf(s->base(), kAxisY);
    const bool super = s == &sup;
    for (int x = 0; x < ax.dstLen; x += 2)
      for (int y = 0; y < ay.dstLen; y += 6) {
        ASSERT_EQ(wyqiResizeYUV420GetSrcOffset(s->get(), {x, y}, &o), StatusOk);
        // Super-sampling starts at the first covered pixel, Lanczos at floor(x * sp / pc) rather
        // than at its base index. At 10:3, x = 4 is phase 1 of the second period: 10 + 3 = 13,
        // which is then rounded down to 12 so that chroma can start at 6.
        const int fx = super ? (x / ax.pc) * ax.sp + ax.idx[(x % ax.pc) * ax.taps()]
                             : static_cast<int>(std::floor(x * static_cast<double>(ax.sp) / ax.pc));
        const int fy = super ? (y / ay.pc) * ay.sp + ay.idx[(y % ay.pc) * ay.taps()]
                             : static_cast<int>(std::floor(y * static_cast<double>(ay.sp) / ay.pc));
        EXPECT_EQ(o.x, fx & ~1);
        EXPECT_EQ(o.y, fy & ~1);
        for (int w : {2, 5, 8}) {
          const StatusCode st = wyqiResizeYUV420GetSrcRoi(s->get(), {x, y}, {w, 4}, &o, &z);
          EXPECT_EQ(st, w == 5 ? WarnCropped : StatusOk);
          // The OR has its low bit set if any of the four values is odd, so one test covers them
          // together.
          EXPECT_EQ((o.x | o.y | z.width | z.height) & 1, 0);
          EXPECT_EQ(o.x, fx & ~1);
          // The region reaches every base index (Lanczos) or covered pixel (super-sampling) of the ROI.
          const int end = x + w < ax.dstLen ? x + w : ax.dstLen;
          // The last entry of the final pixel's phase, or the end of the period when `end` falls
          // on one. At 10:3 with end 8, two periods give 20 and phase 1 ends at 6, so the last
          // source pixel is 26.
          const int lastSrc = super ? ((end - 1) / ax.pc) * ax.sp +
                                          ([&] { const int c = end % ax.pc; return c ? ax.idx[c * ax.taps() - 1] : ax.sp - 1; })()
                                    : ax.idx[end - 1];
          EXPECT_GE(o.x + z.width, lastSrc + 1);
          // Keeping the region even can add one pixel beyond the last one needed, and no more than
          // that.
          EXPECT_LE(o.x + z.width, lastSrc + 2);
        }
      }
  }
  EXPECT_EQ(wyqiResizeYUV420GetSrcRoi(sup.get(), {0, 0}, {1, 4}, &o, &z), ErrSize);
  EXPECT_EQ(wyqiResizeYUV420GetSrcRoi(sup.get(), {1, 0}, {4, 4}, &o, &z), ErrChromaAlign);
  EXPECT_EQ(wyqiResizeYUV420GetSrcRoi(sup.get(), {0, 24}, {4, 4}, &o, &z), ErrOutOfRange);
  // One column more than the destination has is clipped with a warning, whereas an offset at the
  // far edge, as in the call before, is an error.
  EXPECT_EQ(wyqiResizeYUV420GetSrcRoi(sup.get(), {0, 0}, {31, 4}, &o, &z), WarnCropped);
  EXPECT_EQ(wyqiResizeYUV420GetSrcRoi(sup.get(), {0, 0}, {4, 4}, &o, nullptr), ErrNullPointer);

  int32_t n = 0;
  EXPECT_EQ(wyqiResizeYUV420GetBufferSize(sup.get(), {0, 4}, &n), WarnNothingDone);
  EXPECT_EQ(wyqiResizeYUV420GetBufferSize(sup.get(), {1, 4}, &n), ErrSize);
  EXPECT_EQ(wyqiResizeYUV420GetBufferSize(sup.get(), {4, 4}, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiResizeYUV420GetBufferSize(sup.get(), {5, 4}, &n), WarnCropped);
  EXPECT_EQ(wyqiResizeYUV420GetBufferSize(sup.get(), {32, 4}, &n), WarnCropped);
  EXPECT_EQ(wyqiResizeYUV420GetBufferSize(lan.get(), {8, 8}, &n), StatusOk);
  // Worked out: 256 bytes, then (239 / 32) * 32 = 224 floats or 896 bytes, then 64, which makes
  // 1216.
  EXPECT_EQ(n, 4 * (32 + 32) + 4 * ((6 * 8 + 191) / 32 * 32) + 64);
}

// Both planes of every dispatch case against the models, in one tile and in tiles of several even sizes.
TEST(ResizeYUV420, SuperSamplingAgainstTheModelAndEveryTiling) {
  struct Case {
    Size2D src, dst;
  };
  const Case cases[] = {
      {{32, 24}, {32, 24}},  // copy
      {{32, 24}, {32, 12}},  // rows only
      {{48, 20}, {16, 20}},  // columns only
      {{40, 24}, {20, 12}},  // 2:1 both planes
      {{48, 24}, {16, 12}},  {{64, 16}, {16, 8}},   {{64, 32}, {8, 16}},   // 3:1, 4:1, 8:1
      {{40, 20}, {8, 12}},   {{36, 18}, {24, 12}},  {{40, 18}, {16, 12}},  // 5:1, 3:2 and 9:6 rows, 5:2
      {{28, 16}, {8, 10}},   {{32, 24}, {24, 14}},  {{30, 20}, {18, 16}},  // 7:2, 4:3, 5:3
      {{28, 18}, {12, 16}},  {{48, 24}, {18, 24}},  {{40, 20}, {32, 18}},  // 7:3, 8:3, 5:4
      {{36, 16}, {16, 12}},  {{36, 30}, {30, 30}},  {{40, 14}, {28, 14}},  // 9:4, 6:5, 10:7
      {{36, 24}, {32, 14}},  {{38, 26}, {22, 14}},  {{33, 25}, {15, 11}},  // 9:8, 19:11 with 13:7, odd sizes
  };
  uint32_t seed = 1;
  for (const Case& c : cases) {
    Spec spec = makeSpec(c.src, c.dst, 0);
    // Same rounding as the library's: the 33 x 25 to 15 x 11 case really runs as 32 x 24 to 14 x
    // 10, and planes and models must use those sizes.
    const int sw = c.src.width & ~1, sh = c.src.height & ~1, dw = c.dst.width & ~1, dh = c.dst.height & ~1;
    const Plane y = randomPlane(sw, sh, 1, seed++), uv = randomPlane(sw / 2, sh / 2, 2, seed++);
    const Axis ax = axisOf(spec.base(), kAxisX), ay = axisOf(spec.base(), kAxisY);
    SCOPED_TRACE(testing::Message() << c.src.width << "x" << c.src.height << " -> " << c.dst.width << "x"
                                    << c.dst.height);
    // The one-tile result is checked against the models first and then serves as the reference for
    // the tilings.
    const Output one = runTiles(spec, 0, y, uv, dw, dh, dw, dh);
    compare(one.y, dw, dh, 1, [&](int j, int i, int ch) { return superModel(y, ax, ay, j, i, ch); }, "luma");
    compare(one.uv, dw / 2, dh / 2, 2, [&](int j, int i, int ch) { return superModel(uv, ax, ay, j, i, ch); },
            "chroma");
    compare(one.y, dw, dh, 1, [&](int j, int i, int ch) {
      const double m = areaMean(y, dw, dh, j, i, ch);
      const int g = one.y[static_cast<size_t>(i) * dw + j];
      // Accepts the output's own value when it is within 1 of the exact mean and otherwise returns
      // -1, which compare() reports. The margin allows for rounding to a byte plus small float
      // errors. This check does not rely on the spec's tables, so wrong tables cannot hide here.
      return std::fabs(g - m) <= 1.0 ? g : -1;
    }, "luma area mean");
    // Small tiles start at many different phases of the period. The 2 x 2 run has the guard page
    // before the planes, the others after, so reads past either end are caught.
    for (Size2D t : {Size2D{2, 2}, Size2D{4, 6}, Size2D{6, 4}, Size2D{10, 2}}) {
      const Output tiled = runTiles(spec, 0, y, uv, dw, dh, t.width, t.height, BorderRepl,
                                    t.width == 2 ? Guard::Before : Guard::After);
      EXPECT_TRUE(tiled.y == one.y && tiled.uv == one.uv) << "tiles " << t.width << "x" << t.height;
    }
  }
}

TEST(ResizeYUV420, LanczosAgainstTheModelBordersAndEveryTiling) {
  struct Case {
    Size2D src, dst;
    int lobes;
  };
  // The 8 x 8 and 12 x 12 sources are the smallest for their lobe counts, with chroma planes as
  // long as the filter. Equal source and destination sizes are included too, and the last case
  // crops all four lengths.
  const Case cases[] = {
      {{24, 20}, {38, 30}, 2}, {{24, 20}, {38, 30}, 3}, {{40, 36}, {22, 18}, 2},
      {{40, 36}, {22, 18}, 3}, {{8, 8}, {16, 12}, 2},   {{12, 12}, {12, 12}, 3},
      {{27, 21}, {13, 41}, 3},
  };
  uint32_t seed = 50;
  for (const Case& c : cases) {
    Spec spec = makeSpec(c.src, c.dst, c.lobes);
    const int sw = c.src.width & ~1, sh = c.src.height & ~1, dw = c.dst.width & ~1, dh = c.dst.height & ~1;
    const Plane y = randomPlane(sw, sh, 1, seed++), uv = randomPlane(sw / 2, sh / 2, 2, seed++);
    const Axis ax = axisOf(spec.base(), kAxisX), ay = axisOf(spec.base(), kAxisY);
    SCOPED_TRACE(testing::Message() << c.src.width << "x" << c.src.height << " -> " << c.dst.width << "x"
                                    << c.dst.height << " lobes " << c.lobes);
    const Output one = runTiles(spec, c.lobes, y, uv, dw, dh, dw, dh);
    compare(one.y, dw, dh, 1, [&](int j, int i, int ch) { return lanczosModel(y, ax, ay, c.lobes, j, i, ch); },
            "luma");
    compare(one.uv, dw / 2, dh / 2, 2,
            [&](int j, int i, int ch) { return lanczosModel(uv, ax, ay, c.lobes, j, i, ch); }, "chroma");
    // The same pixels read from memory around the source.
    const Output mem = runTiles(spec, c.lobes, y, uv, dw, dh, dw, dh, BorderAllInMem);
    // The padding holds replicated edge pixels, so reading them from memory must give the same
    // bytes as replicating them inside the library.
    EXPECT_TRUE(mem.y == one.y && mem.uv == one.uv);
    // Guards the front of the planes, where taps left of pixel 0 would fault if they were read
    // instead of replicated.
    const Output before = runTiles(spec, c.lobes, y, uv, dw, dh, 4, 4, BorderRepl, Guard::Before);
    EXPECT_TRUE(before.y == one.y && before.uv == one.uv);
    for (Size2D t : {Size2D{2, 2}, Size2D{4, 6}, Size2D{8, 4}}) {
      const Output tiled = runTiles(spec, c.lobes, y, uv, dw, dh, t.width, t.height);
      EXPECT_TRUE(tiled.y == one.y && tiled.uv == one.uv) << "tiles " << t.width << "x" << t.height;
    }
  }
}

TEST(ResizeYUV420, ProcessingChecksInOrderAndTheOtherMethodsSpec) {
  Spec sup = makeSpec({16, 16}, {8, 8}, 0), lan = makeSpec({16, 16}, {8, 8}, 2);
  std::vector<uint8_t> src(32 * 32, 7), buf(1 << 14);
  SentinelImage<uint8_t> dy(8, 8), duv(8, 4);
  // Both lambdas fix the arguments that do not matter to a check and use one source buffer for
  // both planes; only offset, size, spec and, for Lanczos, border vary.
  auto L = [&](const Spec& s, Point2D o, Size2D z, int border, const uint8_t* sy = nullptr) {
    return wyqiResizeYUV420Lanczos_8u_P2R(sy ? sy : src.data(), 16, src.data(), 16, dy.data(), dy.step(), duv.data(),
                                          duv.step(), o, z, border, nullptr, s.get(), buf.data());
  };
  auto S = [&](const Spec& s, Point2D o, Size2D z, const uint8_t* sy = nullptr) {
    return wyqiResizeYUV420Super_8u_P2R(sy ? sy : src.data(), 16, src.data(), 16, dy.data(), dy.step(), duv.data(),
                                        duv.step(), o, z, s.get(), buf.data());
  };
  // Border 3 is refused with ErrBorder further down. Passing it here shows that the size is
  // checked before the border; the range and alignment checks below use it for the same purpose.
  EXPECT_EQ(L(lan, {0, 0}, {0, 8}, 3), WarnNothingDone);
  EXPECT_EQ(L(lan, {0, 0}, {1, 8}, 3), ErrSize);
  // Every pointer is null, yet the empty size decides the result, so sizes come before pointers
  // here, the reverse of the size query.
  EXPECT_EQ(wyqiResizeYUV420Super_8u_P2R(nullptr, 16, nullptr, 16, nullptr, 8, nullptr, 8, {0, 0}, {8, 0}, nullptr,
                                         nullptr),
            WarnNothingDone);
  EXPECT_EQ(wyqiResizeYUV420Lanczos_8u_P2R(src.data(), 16, src.data(), 16, dy.data(), 8, nullptr, 8, {0, 0}, {8, 8},
                                           1, nullptr, lan.get(), buf.data()),
            ErrNullPointer);
  EXPECT_EQ(wyqiResizeYUV420Super_8u_P2R(src.data(), 16, src.data(), 16, dy.data(), 8, duv.data(), 8, {0, 0}, {8, 8},
                                         sup.get(), nullptr),
            ErrNullPointer);
  // Each method must refuse the other's spec, as the two kinds hold different tables.
  EXPECT_EQ(L(sup, {0, 0}, {8, 8}, 1), ErrSpecMismatch);
  EXPECT_EQ(S(lan, {0, 0}, {8, 8}), ErrSpecMismatch);
  EXPECT_EQ(L(lan, {8, 0}, {8, 8}, 3), ErrOutOfRange);
  EXPECT_EQ(S(sup, {0, -2}, {8, 8}), ErrOutOfRange);
  EXPECT_EQ(L(lan, {1, 0}, {8, 8}, 3), ErrChromaAlign);
  EXPECT_EQ(S(sup, {0, 3}, {8, 8}), ErrChromaAlign);
  // Offset, size and spec are valid here, so the border is the only reason left for refusal.
  for (int b : {0x10, 3, 0x1F0, 0xF1, 0x11})
    EXPECT_EQ(L(lan, {0, 0}, {8, 8}, b), ErrBorder) << b;
  EXPECT_TRUE(dy.intact() && duv.intact());
  // The refused calls must not have written a single luma byte; the processing calls below then
  // start from zeros.
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j) ASSERT_EQ(dy.row(i)[j], 0);
  // Odd sizes lose a column; clipped by the offset alone: StatusOk; by the size: WarnCropped.
  EXPECT_EQ(S(sup, {0, 0}, {7, 8}), WarnCropped);
  // Width 7 is processed as 6, so column 5 is the last one written. The source is constant, and
  // its mean stays 7: 28 * 0.25.
  EXPECT_EQ(dy.row(0)[5], 7);
  EXPECT_EQ(dy.row(0)[6], 0);
  // Only 6 x 6 pixels remain from (2, 2), and the tile is cut to them without a warning.
  EXPECT_EQ(S(sup, {2, 2}, {8, 8}), StatusOk);
  EXPECT_EQ(S(sup, {0, 0}, {9, 8}), WarnCropped);
  EXPECT_EQ(L(lan, {0, 0}, {8, 10}, 1), WarnCropped);
  EXPECT_TRUE(dy.intact() && duv.intact());
}

TEST(ResizeYUV420, BuildsAgree) {
  // One round per method, 0 lobes standing for super-sampling, with a spec made once and handed to
  // each build under comparison.
  for (int lobes : {0, 3}) {
    Spec spec = makeSpec({44, 30}, {26, 18}, lobes);
    const Plane y = randomPlane(44, 30, 1, 9), uv = randomPlane(22, 15, 2, 10);
    // Luma takes 26 * 18 = 468 bytes and chroma follows directly at out + ny with 234 more, so a
    // single comparison over 702 bytes covers both planes.
    const size_t ny = 26 * 18;
    static uint8_t buf[1 << 16];
    const char* name = lobes ? "wyqiResizeYUV420Lanczos_8u_P2R" : "wyqiResizeYUV420Super_8u_P2R";
    if (lobes) {
      EXPECT_TRUE(buildsAgree("wyqimage", name, ny + ny / 2,
                              [&](decltype(&wyqiResizeYUV420Lanczos_8u_P2R) f, Wyq8u* out) {
                                // Both source planes have a step of 44 bytes: 44 luma pixels, or
                                // 22 chroma pairs of two bytes. The destination steps agree at 26
                                // for the same reason.
                                return f(y.px.data(), 44, uv.px.data(), 44, out, 26, out + ny, 26, {0, 0}, {26, 18},
                                         BorderRepl, nullptr, spec.get(), buf);
                              }));
    } else {
      EXPECT_TRUE(buildsAgree("wyqimage", name, ny + ny / 2,
                              [&](decltype(&wyqiResizeYUV420Super_8u_P2R) f, Wyq8u* out) {
                                return f(y.px.data(), 44, uv.px.data(), 44, out, 26, out + ny, 26, {0, 0}, {26, 18},
                                         spec.get(), buf);
                              }));
    }
  }
}

}  // namespace
